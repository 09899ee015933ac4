// The mass-contract window on both engines, driven by control name with
// today fixed at 31 Mar 2024: the load of the last 30 days and of a range,
// where each shown cell comes from, the button states, the editing of each
// kind of cell, the save (insert, update, the meal-time check and a failing
// statement), the file against a golden file written by hand, the copy, the
// privilege 4 in the actions, and a picture (ZDR_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTimer>

#include "AppState.h"
#include "ContrMasiv.h"
#include "Controls.h"
#include "DbRefuse.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FrmCalendar.h"
#include "FrmContrMasiv.h"
#include "FrmInputText.h"
#include "FrmSelComuna.h"
#include "LstUtil.h"
#include "PayrollTestSupport.h"
#include "Privilegios.h"
#include "TestSupport.h"

namespace {

// Employees of company 3 (today 31 Mar 2024, so the window opens on 1 Mar to
// 31 Mar 2024):
//   61 ANA    hired 15/03/2024, female, mobile only, fixed term; payslips in
//             March (former fund -1, daily salary, branch in Valparaíso) and
//             April; no stored record
//   62 BRUNO  hired 01/03/2024, male, no payslip; a stored record (MontoImpon,
//             a yes/no of 7, no commune)
//   63 CARLA  hired 10/01/2024, per project, ends 31/12/2024; payslip in
//             January (no AFP -2, monthly salary, Isapre coded 4); a full
//             stored record (the file's golden line)
//   64 DIEGO  hired 20/03/2024, private roll
//   65 EMA    hired 10/02/2024, terminated 20/03/2024: before the range
class FrmContrMasivTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = kPrivAdministrador;
    gVerRolPrivado = false;
    gEmprRut = 76543210;
    gEmprDatosEncab = EmprDatosEncabRec{};
    gEmprDatosEncab.CodComuna = 13101;
    SetHoyDayNumPrueba(DiaSerial(2024, 3, 31));
    ExecOk(QStringLiteral("DELETE FROM Comunas WHERE CodComuna IN (13101, 13102, 5101)"));
    ExecOk(QStringLiteral("INSERT INTO Comunas (CodComuna, Comuna, CodCiudad, CodDT, CodDT2) VALUES (13101, 'Santiago', "
                          "131, 13101, 13101), (5101, 'Valparaíso', 51, 5101, 5101), (13102, 'Cerrillos', 131, 13102, "
                          "NULL)"));
    ExecOk(QStringLiteral("DELETE FROM Paises WHERE idPais=1"));
    ExecOk(QStringLiteral("INSERT INTO Paises (idPais, Pais, CodPais, Nacionalidad, CodDT) VALUES (1, 'Chile', 'CL', "
                          "'Chilena', 152)"));
    ExecOk(QStringLiteral("DELETE FROM AFP WHERE idAFP=91"));
    ExecOk(QStringLiteral("INSERT INTO AFP (idAFP, AFP, CodPrevired, CodDT) VALUES (91, 'Modelo', '34', 34)"));
    ExecOk(QStringLiteral("DELETE FROM Isapres WHERE idIsapre=3"));
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre, CodPrevired, CodDT) VALUES (3, 'Colmena', '02', 4)"));
    ExecOk(QStringLiteral("INSERT INTO Sucursales (idSucursal, idEmpresa, Sucursal, CodComuna, Tipo, Vigente) VALUES "
                          "(7, 3, 'Puerto', 5101, 2, 1)"));

    Empleado(61, "12345678", "ANA", "SOTO", "PEREZ", DiaSerial(2024, 3, 15), 0, 1, "", "987654321", 0, 5101,
             "Los Olmos", "Vendedora");
    Liquidacion(61, 202403, 500000, 520000, -1, 2, 7, 3);
    Liquidacion(61, 202404, 600000, 600000, 91, 1, 0, 3);
    Empleado(62, "9876543", "BRUNO", "DIAZ", "", DiaSerial(2024, 3, 1), 0, 0, "22334455", "999", 1, 13101, "Calle 1",
             "Bodeguero");
    ExecOk(QStringLiteral("INSERT INTO ContrMasiv (idEmpresa, idEmpl, MontoImpon, CodDiscap, TmColac) VALUES (3, 62, "
                          "450000, 7, 60)"));
    Empleado(63, "15222333", "CARLA", "ROJAS", "DIAZ", DiaSerial(2024, 1, 10), DiaSerial(2024, 12, 31), 1, "", "", 2,
             13101, "Av. Sur; 123", "Cajera");
    Liquidacion(63, 202401, 650000, 700000, -2, 1, 0, 3);
    ExecOk(QStringLiteral(
        "INSERT INTO ContrMasiv (idEmpresa, idEmpl, CodComuContr, CodDiscap, CodInval, Funciones, RutEmprPrin, "
        "EmpServTrans, ComuFaena, CalleFaena, NroCalleFaena, ZonaGeo1, CodHaber1, Monto1, PerDeveng1, GratifFPago, "
        "GratifMod, GratifPerPago, RemDiaPago, RemFPago, RemAntic, RemuOtrosPact, CodTipoJorn, FecResol, DurJorn, Turnos, "
        "NroDiasJorn, TmColac, TmColacImp, TmColacNoImp, CodRotac, LunIni, LunFin, MarIni, MarFin, MieIni, MieFin, "
        "JueIni, JueFin, VieIni, VieFin, OtroIndem) VALUES (3, 63, 5101, 1, 0, 'Atender público\r\nReponer', 76543210, "
        "5, 13101, 'Los Pinos', '100', 13101, 11, 50000, 5, 2, '25% anual; tope 4,75 IMM', 6, 30, 5, 1, 'Ninguno', 1, "
        "0, 44, 1, 5, 60, 30, 30, 1, 830, 1800, 830, 1800, 830, 1800, 830, 1800, 830, 1700, 0)"));
    Empleado(64, "11111111", "DIEGO", "PRIVADO", "", DiaSerial(2024, 3, 20), 0, 0, "", "", 1, 13101, "", "Gerente");
    ExecOk(QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=64"));
    Empleado(65, "22222222", "EMA", "ANTES", "", DiaSerial(2024, 2, 10), DiaSerial(2024, 3, 20), 1, "", "", 1, 13101,
             "", "Junior");
    TestDialogs().setAutoOk(true);
    TestDialogs().clearShown();
  }
  void TearDown() override {
    SetHoyDayNumPrueba(0);
    gPrivilegios = 0;
    gVerRolPrivado = false;
    gEmprRut = 0;
    gEmprDatosEncab = EmprDatosEncabRec{};
    PayrollFullDbTest::TearDown();
  }
  static void Empleado(int id, const char* rut, const char* nombres, const char* apPat, const char* apMat, long fIngreso,
                       long fTermino, int sexo, const char* tel, const char* cel, int indefinido, int comuna,
                       const char* direc, const char* cargo) {
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, ApPaterno, ApMaterno, Nombres, "
                          "FIngreso, FTermino, idAFP, idIsapre, Indefinido, Regimen, ConSegCes, Pensionado, FNacim, "
                          "Nacional, NoLibroRemu, RolPrivado, Patronal, TipoJorn, TipoDiscap, TipoTrab, Cargo, Sexo, Tel, "
                          "Cel, email, CodComuna, idPais, Direc, DirecNro, DirecDpto) VALUES (%1, 3, '%2', 'Sr.', '%3', "
                          "'%4', '%5', '%3', %6, %7, 91, 3, %8, 0, 1, 0, %9, 0, 0, 0, 0, 101, 0, 0, '%10', %11, '%12', "
                          "'%13', '%14', %15, 1, '%16', '45', '')")
               .arg(id)
               .arg(QString::fromUtf8(rut), QString::fromUtf8(nombres), QString::fromUtf8(apPat), QString::fromUtf8(apMat))
               .arg(fIngreso)
               .arg(fTermino)
               .arg(indefinido)
               .arg(DiaSerial(1985, 2, 28))
               .arg(QString::fromUtf8(cargo))
               .arg(sexo)
               .arg(QString::fromUtf8(tel), QString::fromUtf8(cel),
                    QString::fromUtf8(nombres).toLower() + QStringLiteral("@correo.cl"))
               .arg(comuna)
               .arg(QString::fromUtf8(direc)));
  }
  static void Liquidacion(int id, int anoMes, double sueldoBase, double imponPrev, int afp, int tSueldo, int sucursal,
                          int isapre) {
    ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Fecha, FVersion, SueldoBase, ImponPrev) VALUES "
                          "(3, %1, %2, 45000, 45000, %3, %4)")
               .arg(id)
               .arg(anoMes)
               .arg(sueldoBase, 0, 'f', 0)
               .arg(imponPrev, 0, 'f', 0));
    ExecOk(QStringLiteral("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP) VALUES (3, %1, %2, %3)")
               .arg(id)
               .arg(anoMes)
               .arg(afp));
    ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, idSucursal) VALUES (3, %1, "
                          "%2, %3, 0, %4)")
               .arg(anoMes)
               .arg(id)
               .arg(tSueldo)
               .arg(sucursal));
    ExecOk(QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor) VALUES "
                          "(3, %1, %2, %3, 0, 0, 0)")
               .arg(anoMes)
               .arg(id)
               .arg(isapre));
  }
  static void Foto(QWidget& w, const QString& nombre) {
    const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w.show();
    QApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + nombre);
  }
  static void Rango(FrmContrMasiv& f, long desde, long hasta) {
    SetDateTxt(f.Tx_Fecha[0], desde);
    SetDateTxt(f.Tx_Fecha[1], hasta);
    f.LoadGrid();
  }
  // The row of an employee in the grid (-1 when not listed).
  static int Fila(FrmContrMasiv& f, int idEmpl) {
    for (int r = 1; r < f.Grid->Rows(); ++r)
      if (f.Grid->TextMatrix(r, kCmColEmpl) == QString::number(idEmpl)) return r;
    return -1;
  }
  // Types text into a text cell as the user would; the cell afterwards, or
  // the message of the refusal ("<refused>" when refused silently).
  static QString Teclea(FrmContrMasiv& f, int r, int c, const QString& texto) {
    TestDialogs().clearShown();
    if (f.Grid->EditCell(r, c) != FEd3Grid::EditText) return QStringLiteral("<no editable>");
    f.Grid->EditBox()->SetText(texto);
    if (f.Grid->CommitEdit()) return f.Grid->TextMatrix(r, c);
    const QStringList m = TestDialogs().messages();
    return m.isEmpty() ? QStringLiteral("<refused>") : m.last();
  }
  static QString Db(const QString& sql) { return ScalarVar(sql).toString(); }
  static QByteArray Golden(const char* nombre) {
    QFile f(FixturePath(QStringLiteral("filings/") + QLatin1String(nombre)));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<no existe>");
    return f.readAll();
  }
};

// The window opens on the last 30 days: Ana and Bruno (by first names), not
// Carla (hired before), nor Diego (private roll), nor Ema (hired before the
// range, terminated within it). Every shown cell from its source.
TEST_P(FrmContrMasivTest, LoadsTheLast30DaysWithEachCellFromItsSource) {
  if (IsSkipped()) return;
  FrmContrMasiv f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Contratos Masivos para la DT"));
  EXPECT_EQ(f.Tx_Fecha[0]->Text(), FmtDatePattern(DiaSerial(2024, 3, 1), QStringLiteral("dd mmm yyyy")));
  EXPECT_EQ(f.Tx_Fecha[1]->Text(), FmtDatePattern(DiaSerial(2024, 3, 31), QStringLiteral("dd mmm yyyy")));
  FEd3Grid* g = f.Grid;
  ASSERT_EQ(g->Cols(), kCmColsGrid);
  EXPECT_EQ(g->TextMatrix(0, 0), QStringLiteral("RUT TRABAJADOR"));
  EXPECT_EQ(g->TextMatrix(0, 21), QStringLiteral("EMPRESA DE SERVICIO TRANSITORIO"));
  EXPECT_EQ(g->ColWidth(99), 1200);
  EXPECT_EQ(g->ColWidth(129), 0);
  EXPECT_EQ(Fila(f, 61), 1);
  EXPECT_EQ(Fila(f, 62), 2);
  EXPECT_EQ(g->TextMatrix(3, kCmColEmpl), QString());
  for (int id : {63, 64, 65}) EXPECT_EQ(Fila(f, id), -1) << id;
  EXPECT_TRUE(QDir(gAppPath + QStringLiteral("/ContrMasiv")).exists());

  struct Caso {
    int fila, col;
    const char* valor;
  };
  const Caso casos[] = {
      {1, 0, "12345678-5"},  {1, 1, "1"},          {1, 2, "5101"},  // the branch's commune in the first month
      {1, 3, "15/03/2024"},  {1, 5, "28/02/1985"}, {1, 6, "ANA"},          {1, 7, "SOTO PEREZ"},
      {1, 8, "1"},           {1, 9, "152"},        {1, 10, "ana@correo.cl"}, {1, 11, "987654321"},  // Cel
      {1, 12, "5101"},       {1, 13, "Los Olmos"}, {1, 14, "45"},          {1, 18, "Vendedora"},   // Cargo
      {1, 32, "500000"},     {1, 33, "520000"},    {1, 52, "4"},           // daily salary: "Diario"
      {1, 56, "101"},        {1, 57, "4"},         {1, 83, "2"},           {1, 84, "15/03/2024"},
      {1, 85, ""},           {1, kCmColId, ""},    {1, kCmColFlag, ""},
      {2, 2, "13101"},       {2, 7, "DIAZ "},      {2, 8, "2"},            {2, 11, "22334455"},
      {2, 16, "?"},          {2, 17, ""},          {2, 32, ""},            {2, 33, "450000"},
      {2, 52, ""},           {2, 56, ""},          {2, 57, ""},            {2, 65, "60"},
      {2, 83, "1"},
  };
  for (const Caso& c : casos) EXPECT_EQ(g->TextMatrix(c.fila, c.col), QString::fromUtf8(c.valor)) << c.fila << "," << c.col;
  EXPECT_EQ(g->TextMatrix(2, kCmColId), Db(QStringLiteral("SELECT idContr FROM ContrMasiv WHERE idEmpl=62")));
  // The information line: the current column's heading and the cell.
  g->SetRow(2);
  g->SetCol(33);
  EXPECT_EQ(f.tx_Info->Text(), QStringLiteral("MONTO IMPONIBLE: 450000"));

  // A range of one day: Carla, her stored commune, "104", "3" and her end.
  Rango(f, DiaSerial(2024, 1, 10), DiaSerial(2024, 1, 10));
  EXPECT_EQ(Fila(f, 63), 1);
  EXPECT_EQ(g->TextMatrix(2, kCmColEmpl), QString());
  const Caso carla[] = {{1, 2, "5101"}, {1, 52, "2"}, {1, 56, "104"}, {1, 83, "3"}, {1, 85, "31/12/2024"},
                        {1, 16, "Si"},  {1, 17, "No"}, {1, 21, "?"},   {1, 69, "08:30"}, {1, 20, "76543210-3"}};
  for (const Caso& c : carla) EXPECT_EQ(g->TextMatrix(c.fila, c.col), QString::fromUtf8(c.valor)) << c.col;

  // Diego with the private-roll right.
  gVerRolPrivado = true;
  Rango(f, DiaSerial(2024, 3, 1), DiaSerial(2024, 3, 31));
  EXPECT_EQ(Fila(f, 64), 3);

  // An empty box or a start after the end: the message, the grid as it was.
  for (int caso = 0; caso < 2; ++caso) {
    TestDialogs().clearShown();
    SetDateTxt(f.Tx_Fecha[0], DiaSerial(2024, 3, 2));
    SetDateTxt(f.Tx_Fecha[1], DiaSerial(2024, 3, 1));
    if (caso == 0) f.Tx_Fecha[0]->SetText(QString());
    f.LoadGrid();
    EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Fechas inválidas.")}) << caso;
    EXPECT_EQ(Fila(f, 64), 3);
  }
  Rango(f, DiaSerial(2024, 3, 1), DiaSerial(2024, 3, 31));
  Foto(f, QStringLiteral("frm-contr-masiv.png"));
}

// The buttons through the work: load, pick a date, edit, save.
TEST_P(FrmContrMasivTest, ButtonsFollowTheWork) {
  if (IsSkipped()) return;
  FrmContrMasiv f;
  auto estado = [&f] {
    return QString::fromLatin1("%1%2%3%4%5")
        .arg(f.bt_Buscar->isEnabled())
        .arg(f.bt_Export->isEnabled())
        .arg(f.bt_Save->isEnabled())
        .arg(f.Tx_Fecha[0]->Locked())
        .arg(f.Bt_Fecha[0]->isEnabled());
  };
  // Loaded: Exportar only.
  EXPECT_EQ(estado(), QStringLiteral("01001"));
  // A date chosen with the picker: Buscar, not Exportar; closed without a choice: the reverse.
  for (bool acepta : {true, false}) {
    AlAbrirse<FrmCalendar>(
        [acepta](FrmCalendar& cal) {
          if (acepta)
            cal.findChild<QPushButton*>(QStringLiteral("Bt_OK"))->click();
          else
            cal.reject();
        },
        [&] { f.Bt_Fecha[1]->click(); });
    EXPECT_EQ(estado(), acepta ? QStringLiteral("10001") : QStringLiteral("01001")) << acepta;
  }
  // A range picked, then an edit: Guardar; the dates locked; Buscar and
  // Exportar off while changes are pending.
  f.SetPendBuscar(true);
  EXPECT_EQ(Teclea(f, 1, 35, QStringLiteral("1500")), QStringLiteral("1500"));
  EXPECT_EQ(estado(), QStringLiteral("00110"));
  f.bt_Buscar->click();  // refused while pending: the change stays
  EXPECT_EQ(f.Grid->TextMatrix(1, 35), QStringLiteral("1500"));
  // Saved: the picked range may be searched again; Exportar waits for it.
  f.bt_Save->click();
  EXPECT_EQ(estado(), QStringLiteral("10001"));
  f.bt_Buscar->click();
  EXPECT_EQ(estado(), QStringLiteral("01001"));
  EXPECT_EQ(f.Grid->TextMatrix(1, 35), QStringLiteral("1500"));
}

// Each kind of cell as the user types or picks it: the cell, or the refusal.
TEST_P(FrmContrMasivTest, EditingNormalisesOrRefusesEachKindOfCell) {
  if (IsSkipped()) return;
  FrmContrMasiv f;
  FEd3Grid* g = f.Grid;
  struct Caso {
    int col;
    const char* tecleado;
    const char* resultado;
  };
  const Caso casos[] = {
      {4, "  AB-123  ", "AB-123"},
      {20, "12.345.678-5", "12345678-5"},
      {22, "76.543.210-3", "76543210-3"},
      {20, "12.345.678-6", "Rut inválido [12.345.678-6]."},
      {20, "", "<refused>"},
      {35, "1500", "1500"},
      {35, "", "0"},
      {61, "5/3/2021", "05/03/2021"},
      {98, "", "Fecha inválida."},
      {65, "29", "Valor inválido."},
      {65, "30", "30"},
      {65, "240", "240"},
      {65, "241", "Valor inválido."},
      {64, "26", "26"},
      {64, "27", "Valor inválido."},
      {62, "180", "180"},
      {62, "181", "Valor inválido."},
      {66, "240", "240"},
      {67, "241", "Valor inválido."},
      {69, "8:5", "08:05"},
      {70, "25:00", "01:00"},
      {71, "", "Hora inválida."},
      {7, "X", "<no editable>"},
      {32, "1", "<no editable>"},
      {83, "1", "<no editable>"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Teclea(f, 1, c.col, QString::fromUtf8(c.tecleado)), QString::fromUtf8(c.resultado)) << c.col << " "
                                                                                                 << c.tecleado;
  EXPECT_EQ(g->TextMatrix(1, kCmColFlag), QStringLiteral("I"));  // Ana has no stored record
  EXPECT_EQ(Teclea(f, 3, 35, QStringLiteral("5")), QStringLiteral("<no editable>"));  // a spare row

  // Yes/no: every edit gesture switches; "?" and "" give "Si".
  EXPECT_EQ(g->EditCell(2, 16), FEd3Grid::EditNone);
  EXPECT_EQ(g->TextMatrix(2, 16), QStringLiteral("Si"));
  g->EditCell(2, 16);
  EXPECT_EQ(g->TextMatrix(2, 16), QStringLiteral("No"));
  g->EditCell(2, 17);
  EXPECT_EQ(g->TextMatrix(2, 17), QStringLiteral("Si"));
  EXPECT_EQ(g->TextMatrix(2, kCmColFlag), QStringLiteral("U"));

  // A list: the item's code; left with no item, empty.
  ASSERT_EQ(g->EditCell(1, 34), FEd3Grid::EditList);
  ComboBox* lst = g->ColList(34);
  EXPECT_EQ(lst->ListIndex(), -1);
  lst->SetListIndex(LstFindItemData(lst, 11));
  EXPECT_TRUE(g->CommitEdit());
  EXPECT_EQ(g->TextMatrix(1, 34), QStringLiteral("11"));
  ASSERT_EQ(g->EditCell(1, 34), FEd3Grid::EditList);
  EXPECT_EQ(lst->ListIndex(), LstFindItemData(lst, 11));
  lst->SetListIndex(-1);
  g->CommitEdit();
  EXPECT_EQ(g->TextMatrix(1, 34), QString());
  EXPECT_EQ(g->ColList(53)->ListCount(), 30);
  EXPECT_EQ(g->ColList(34)->ListCount(), 45);

  // The commune picker: a commune without its code empties the cell.
  for (const char* comuna : {"Valparaíso", "Cerrillos"}) {
    TestDialogs().clearShown();
    AlAbrirse<FrmSelComuna>(
        [comuna](FrmSelComuna& s) {
          s.ls_Comuna->SetListIndex(LstFindText(s.ls_Comuna, QString::fromUtf8(comuna)));
          s.bt_Select->click();
        },
        [&] { g->EditCell(1, 23); });
  }
  EXPECT_EQ(g->TextMatrix(1, 23), QString());
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("Falta ingresar el código de la comuna seleccionada, debe ingresarlo en el menú "
                                       "Mantención.")});

  // The long text: the dialog titled with the heading.
  QString titulo;
  AlAbrirse<FrmInputText>(
      [&titulo](FrmInputText& d) {
        titulo = d.windowTitle();
        d.findChild<TextBoxML*>(QStringLiteral("Texto"))->SetText(QStringLiteral("Uno\nDos"));
        d.findChild<QPushButton*>(QStringLiteral("bt_Ok"))->click();
      },
      [&] { g->EditCell(1, 18); });
  EXPECT_EQ(titulo, QStringLiteral("Ingreso de Texto - FUNCIONES"));
  EXPECT_EQ(g->TextMatrix(1, 18), QStringLiteral("Uno\r\nDos"));
}

// "Guardar": a first change inserts the record and takes its id; a reload
// shows every stored column; the meal-time check refuses before anything is
// written; a failing statement keeps nothing and leaves the flags.
TEST_P(FrmContrMasivTest, SavesEveryChangedRowInOneTransaction) {
  if (IsSkipped()) return;
  FrmContrMasiv f;
  FEd3Grid* g = f.Grid;
  // Every stored column of Ana's row, typed or set as the editors leave it.
  QStringList antes;
  const auto& cols = ContrMasivCols();
  for (int c = 0; c < kCmCampos; ++c) {
    QString v = g->TextMatrix(1, c);
    switch (cols[c].tipo) {
      case CmTipo::Comuna: v = c == 2 ? QStringLiteral("13101") : QStringLiteral("5101"); break;
      case CmTipo::SiNo: v = c % 2 ? QStringLiteral("Si") : QStringLiteral("No"); break;
      case CmTipo::Largo: v = QStringLiteral("Texto\n") + QString::number(c) + QStringLiteral(" 'con' ; \"signos\""); break;
      case CmTipo::Texto: v = QStringLiteral("T") + QString::number(c); break;
      case CmTipo::Rut: v = c == 20 ? QStringLiteral("12345678-5") : QStringLiteral("76543210-3"); break;
      case CmTipo::Monto: v = QString::number(1000 * c); break;
      case CmTipo::Lista: v = QStringLiteral("2"); break;
      case CmTipo::Fecha: v = QStringLiteral("0%1/03/2021").arg(c % 9 + 1); break;
      case CmTipo::Numero: v = c == 65 ? QStringLiteral("60") : QStringLiteral("20"); break;
      case CmTipo::Hora: v = QString::asprintf("%02d:15", c - 60); break;
      case CmTipo::Vista: break;
    }
    g->SetTextMatrix(1, c, v);
    antes << v;
  }
  EXPECT_EQ(Teclea(f, 1, 35, QStringLiteral("35000")), QStringLiteral("35000"));
  antes[35] = QStringLiteral("35000");
  ASSERT_EQ(g->TextMatrix(1, kCmColFlag), QStringLiteral("I"));
  TestDialogs().clearShown();
  EXPECT_TRUE(f.SaveGrid());
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
  const QString id = Db(QStringLiteral("SELECT idContr FROM ContrMasiv WHERE idEmpresa=3 AND idEmpl=61"));
  EXPECT_FALSE(id.isEmpty());
  EXPECT_EQ(g->TextMatrix(1, kCmColId), id);
  EXPECT_EQ(g->TextMatrix(1, kCmColFlag), QString());
  EXPECT_EQ(Db(QStringLiteral("SELECT RutEmprPrin FROM ContrMasiv WHERE idEmpl=61")), QStringLiteral("12345678"));
  EXPECT_EQ(Db(QStringLiteral("SELECT LunIni FROM ContrMasiv WHERE idEmpl=61")), QStringLiteral("915"));
  EXPECT_EQ(Db(QStringLiteral("SELECT FecResol FROM ContrMasiv WHERE idEmpl=61")),
            QString::number(DiaSerial(2021, 3, 61 % 9 + 1)));
  f.SetPendBuscar(true);
  f.LoadGrid();
  for (int c = 0; c < kCmCampos; ++c) {
    if (cols[c].tipo != CmTipo::Vista) EXPECT_EQ(g->TextMatrix(1, c), antes[c]) << c;
  }
  EXPECT_EQ(g->TextMatrix(1, kCmColId), id);

  // Meal times 60 = 30 + 30 pass; 60 < 40 + 30 on Bruno's row refuses, and
  // Ana's change above it is not written either.
  EXPECT_EQ(Teclea(f, 1, 4, QStringLiteral("NUEVO")), QStringLiteral("NUEVO"));
  EXPECT_EQ(Teclea(f, 2, 66, QStringLiteral("40")), QStringLiteral("40"));
  EXPECT_EQ(Teclea(f, 2, 67, QStringLiteral("30")), QStringLiteral("30"));
  TestDialogs().clearShown();
  f.bt_Save->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("La suma de los tiempos de colación Imputable y No "
                                                                 "Imputable no puede ser mayor que el tiempo de colación.")});
  EXPECT_EQ(g->RowSel(), 2);
  EXPECT_EQ(Db(QStringLiteral("SELECT DNI FROM ContrMasiv WHERE idEmpl=61")), QStringLiteral("T4"));
  EXPECT_TRUE(f.bt_Save->isEnabled());
  EXPECT_EQ(Teclea(f, 2, 66, QStringLiteral("30")), QStringLiteral("30"));

  // A failing UPDATE: nothing stored, the message, flags and Guardar kept.
  ASSERT_TRUE(RefuseStatements(QStringLiteral("ContrMasiv"), QStringLiteral("UPDATE"), isPg(),
                               QStringLiteral("rechaza_cm"), QStringLiteral("tr_rechaza_cm"))
                  .isEmpty());
  TestDialogs().clearShown();
  f.bt_Save->click();
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.")));
  EXPECT_EQ(Db(QStringLiteral("SELECT DNI FROM ContrMasiv WHERE idEmpl=61")), QStringLiteral("T4"));
  EXPECT_EQ(g->TextMatrix(1, kCmColFlag), QStringLiteral("U"));
  EXPECT_EQ(g->TextMatrix(2, kCmColFlag), QStringLiteral("U"));
  EXPECT_TRUE(f.bt_Save->isEnabled());
  EXPECT_FALSE(f.bt_Export->isEnabled());
}

// A first save that fails leaves no record behind (the insert goes with the
// update) and keeps the row to be inserted again.
TEST_P(FrmContrMasivTest, AFailedFirstSaveLeavesNoRecord) {
  if (IsSkipped()) return;
  FrmContrMasiv f;
  ASSERT_TRUE(RefuseStatements(QStringLiteral("ContrMasiv"), QStringLiteral("UPDATE"), isPg(),
                               QStringLiteral("rechaza_cm"), QStringLiteral("tr_rechaza_cm"))
                  .isEmpty());
  EXPECT_EQ(Teclea(f, 1, 4, QStringLiteral("DNI1")), QStringLiteral("DNI1"));
  EXPECT_FALSE(f.SaveGrid());
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT COUNT(*) FROM ContrMasiv WHERE idEmpl=61")), 0);
  EXPECT_EQ(f.Grid->TextMatrix(1, kCmColFlag), QStringLiteral("I"));
  EXPECT_EQ(f.Grid->TextMatrix(1, kCmColId), QString());
}

// The file against the golden file laid out by hand from the field table
// (tests/fixtures/filings/contrmasiv-202401-notes.py), the question; a range
// without employees gives the header alone and no question; an empty
// from-date is refused.
TEST_P(FrmContrMasivTest, ExportWritesTheDirectorateFile) {
  if (IsSkipped()) return;
  FrmContrMasiv f;
  Rango(f, DiaSerial(2024, 1, 10), DiaSerial(2024, 1, 31));
  ASSERT_EQ(Fila(f, 63), 1);
  EXPECT_EQ(f.RutaArchivo(), gAppPath + QStringLiteral("/ContrMasiv/76543210_202401.csv"));
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::No);
  EXPECT_TRUE(f.ExportCsv());
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("Se generó el archivo\r\n") + QDir::toNativeSeparators(f.RutaArchivo()) +
                        QStringLiteral("\r\n¿Desea abrir la carpeta?")});
  QFile out(f.RutaArchivo());
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll(), Golden("contrmasiv-202401.csv"));
  out.close();

  // No employee in the range: the header alone, no question.
  Rango(f, DiaSerial(2023, 5, 1), DiaSerial(2023, 5, 2));
  TestDialogs().clearShown();
  EXPECT_TRUE(f.ExportCsv());
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  QFile vacio(gAppPath + QStringLiteral("/ContrMasiv/76543210_202305.csv"));
  ASSERT_TRUE(vacio.open(QIODevice::ReadOnly));
  EXPECT_EQ(vacio.readAll(), Golden("contrmasiv-202401.csv").split('\n').first() + '\n');

  // An empty from-date.
  f.Tx_Fecha[0]->SetText(QString());
  TestDialogs().clearShown();
  EXPECT_FALSE(f.ExportCsv());
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Fechas inválidas.")});
}

// "Copiar": the caption, "Contratos" and the range, then the shown columns.
TEST_P(FrmContrMasivTest, CopyHasTheTitleAndTheShownColumns) {
  if (IsSkipped()) return;
  FrmContrMasiv f;
  f.Bt_CopyExcel->click();
  const QString clip = QApplication::clipboard()->text();
  EXPECT_TRUE(clip.startsWith(QStringLiteral("Contratos Masivos para la DT\r\nContratos\t") + f.Tx_Fecha[0]->Text() +
                              QLatin1Char('\t') + f.Tx_Fecha[1]->Text() + QStringLiteral("\r\nRUT TRABAJADOR\t")))
      << clip.left(200).toStdString();
  const QStringList lineas = clip.split(QStringLiteral("\r\n"));
  ASSERT_GE(lineas.size(), 4);
  EXPECT_TRUE(lineas[3].startsWith(QStringLiteral("12345678-5\t1\t5101\t15/03/2024\t")));
  EXPECT_EQ(lineas[3].count(QLatin1Char('\t')), kCmCampos);  // no hidden column
}

// Without privilege 4 the records are only shown; saving and exporting are
// refused in the actions themselves.
TEST_P(FrmContrMasivTest, WritesNeedPrivilege4InTheAction) {
  if (IsSkipped()) return;
  FrmContrMasiv f;
  EXPECT_EQ(Teclea(f, 1, 35, QStringLiteral("10")), QStringLiteral("10"));
  gPrivilegios = kPrivAdministrador & ~static_cast<long>(PrivAdmEmpleados);
  TestDialogs().clearShown();
  EXPECT_FALSE(f.SaveGrid());
  EXPECT_FALSE(f.ExportCsv());
  EXPECT_EQ(TestDialogs().messages(),
            (QStringList{QStringLiteral("Este usuario no tiene privilegio para modificar estos datos."),
                         QStringLiteral("Este usuario no tiene privilegio para modificar estos datos.")}));
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT COUNT(*) FROM ContrMasiv WHERE idEmpl=61")), 0);
  EXPECT_FALSE(QFile::exists(f.RutaArchivo()));
  FrmContrMasiv g;
  EXPECT_EQ(Teclea(g, 1, 35, QStringLiteral("10")), QStringLiteral("<no editable>"));
}

ZDR_INSTANTIATE_DB_ENGINES(FrmContrMasivTest);

}  // namespace
