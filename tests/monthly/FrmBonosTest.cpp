// The bonus windows on the month-grid frame: non-centralised bonuses, bonus
// types and centralised bonuses; the frame's states, delete, copy, print and
// size; the save in one transaction with the stale payslips. Both engines,
// driven by control name.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "SueldosTestSupport.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "FrmBonos.h"
#include "FrmBonosCentr.h"
#include "FrmTiposBono.h"
#include "GrabaTx.h"
#include "GridTestSupport.h"
#include "MesVentana.h"
#include "PrintSurface.h"

namespace {
class BonosTest : public SueldosTest {
 protected:
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    FillListasValor();
    gPrivilegios = 16;  // enters pay data; no release of closed months
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
  }
  long Bono(long idEmpl, const QString& descrip, int tipoValor, double monto, int clase, int codLre,
            const QString& cuota = QStringLiteral("NULL"), int inverso = 0, long mes = kMes) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, "
                                         "Imponible, SemCorrida, Gratif, HExtra, Proporc, bInverso, CodLRE, Cuota) VALUES "
                                         "(1, %1, %2, '%3', %4, %5, %6, 0, 1, 0, 0, %7, %8, %9)")
                              .arg(mes)
                              .arg(idEmpl)
                              .arg(descrip)
                              .arg(tipoValor)
                              .arg(StrNumPunto(monto))
                              .arg(clase)
                              .arg(inverso)
                              .arg(codLre)
                              .arg(cuota),
                          "idBono");
  }
  long Tipo(const QString& cod, const QString& descrip, const QString& vigente = QStringLiteral("1"), int codLre = 2110) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip, ImponTrib, SemCorrida, "
                                         "Gratif, HExtra, Proporc, bInverso, CodLRE, Finiq, Fijo, Vigente) VALUES (1, "
                                         "'%1', '%2', 1, 0, 1, 0, 0, 0, %3, 0, 1, %4)")
                              .arg(cod, descrip)
                              .arg(codLre)
                              .arg(vigente),
                          "idTBono");
  }
  void Resumen(long idEmpl, long mes = kMes) {
    ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(mes).arg(idEmpl));
  }
  long Resumenes(long idEmpl) { return Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(idEmpl)); }
  static bool Tipea(FEd3Grid* g, int r, int c, const QString& t) {
    if (g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  }
  // A choice in the cell's list by the item's number, as the user makes it.
  static bool Elige(FEd3Grid* g, int r, int c, long itemData) {
    const int k = g->EditCell(r, c);
    if (k != FEd3Grid::EditList && k != FEd3Grid::EditCombo) return false;
    g->EditListBox()->setCurrentIndex(LstFindItemData(g->EditListBox(), itemData));
    return g->CommitEdit();
  }
  static bool Describe(FEd3Grid* g, int r, const QString& t) {
    if (g->EditCell(r, CB_DESCRIP) != FEd3Grid::EditCombo) return false;
    g->EditListBox()->setEditText(t);
    return g->CommitEdit();
  }
  static QString T(FrmBonos& f, int r, int c) { return f.Grid->TextMatrix(r, c); }
};
constexpr int F0Bonos = 1;  // first data row of the bonus grids

// The states of the non-centralised bonuses by privilege, closed month and
// a changed filter: what may be searched, written, copied and printed.
TEST_P(BonosTest, EstadosPorPrivilegioMesCerradoYFiltro) {
  if (IsSkipped()) return;
  struct Caso {
    long priv;
    bool cerrado, filtro;
    bool buscar, escribe, copiaExcel;
  } casos[] = {
      {16, false, false, false, true, true},  {16, true, false, false, false, true},
      {8, false, false, false, false, true},  {8, true, false, false, false, true},
      {16, false, true, true, false, false},  {8, true, true, true, false, false},
  };
  for (const Caso& k : casos) {
    ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=%1 WHERE AnoMes=%2").arg(k.cerrado ? 1 : 0).arg(kMes));
    gPrivilegios = k.priv;
    FrmBonos f;
    if (k.filtro) {
      f.cb_Mes->setCurrentIndex(f.cb_Mes->currentIndex() == 0 ? 1 : 0);
      emit f.cb_Mes->Click();
    }
    const std::string c = std::to_string(k.priv) + (k.cerrado ? " cerrado" : " abierto") + (k.filtro ? " filtro" : "");
    EXPECT_EQ(f.bt_Buscar->isEnabled(), k.buscar) << c;
    for (CommandButton* b : {f.bt_Ok, f.Bt_Copy, f.bt_Del}) EXPECT_EQ(b->isEnabled(), k.escribe) << c;
    EXPECT_EQ(f.Grid->ReadOnly(), !k.escribe) << c;
    EXPECT_EQ(f.Bt_CopyExcel->isEnabled(), k.copiaExcel) << c;
    EXPECT_TRUE(f.bt_Prt->isEnabled()) << c;
    for (ComboBox* cb : {f.cb_Ano, f.cb_Mes, f.Cb_CCosto}) EXPECT_FALSE(cb->Locked()) << c;
  }
}

// "% SB" is typed and shown as a percentage and stored as a fraction; the
// LRE item sets the class; a new row takes its defaults from the salary type.
TEST_P(BonosTest, MontosClasesYValoresPorDefecto) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo");
  Sueldo(a, "SueldoBase", "500000");
  Sueldo(b, "SueldoBase", "20000");
  ExecSql(conn(), QStringLiteral("UPDATE Sueldos SET TSueldo=2 WHERE idEmpl=%1").arg(b));
  const long ba = Bono(a, "Produccion", 4, 0.15, 1, 2110);
  FrmBonos f;
  EXPECT_EQ(T(f, F0Bonos, CB_MONTO), "15,00");
  EXPECT_EQ(T(f, F0Bonos, CB_ID), QString::number(ba));
  EXPECT_EQ(T(f, F0Bonos, CB_TIPO), "% SB");
  // Typed 15 stores 0.15; 120 is refused at the cell, and pasted by the check.
  EXPECT_FALSE(Tipea(f.Grid, F0Bonos, CB_MONTO, "120"));
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("El porcentaje no puede ser más de 100%.")));
  EXPECT_EQ(TxtToDbl(T(f, F0Bonos, CB_MONTO)), 15);
  f.Grid->SetTextMatrix(F0Bonos, CB_MONTO, "120");
  f.Frame().MarcaFila(F0Bonos);
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveBonos());
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("El porcentaje no puede ser más de 100%.")));
  ASSERT_TRUE(Tipea(f.Grid, F0Bonos, CB_MONTO, "15"));
  EXPECT_EQ(T(f, F0Bonos, CB_MONTO), "15,00");
  // LRE 2104 sets class 1 and "Sem corrid."; 23xx on class 1 colours the class and says why.
  ASSERT_TRUE(Elige(f.Grid, F0Bonos, CB_TIPOLRE, 2104));
  EXPECT_EQ(T(f, F0Bonos, CB_TIPOBONO), "Imp. y Trib.");
  EXPECT_EQ(T(f, F0Bonos, CB_SEMCORR), "Si");
  Dlg().Limpia();
  ASSERT_TRUE(Elige(f.Grid, F0Bonos, CB_TIPOLRE, 2302));
  EXPECT_EQ(T(f, F0Bonos, CB_IMPON), "2");
  EXPECT_EQ(T(f, F0Bonos, CB_TIPOBONO), "No Trib. ni Imp.");
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("Atención\r\nEsta selección cambia el 'Tipo bono' lo que obliga a re liquidar.")));
  f.Grid->FlxGrid()->SelectCell(F0Bonos, CB_TIPOBONO);
  EXPECT_EQ(f.Grid->CellBackColor(), 12648447);
  // A new row of a daily-paid employee: "Val. Hora" Si; "Gratific." Si; the rest No.
  ASSERT_TRUE(Elige(f.Grid, F0Bonos + 1, CB_EMPL, b));
  EXPECT_EQ(T(f, F0Bonos + 1, CB_RUT), "22.222.222-2");
  EXPECT_EQ(T(f, F0Bonos + 1, CB_VALHORA), "Si");
  EXPECT_EQ(T(f, F0Bonos + 1, CB_GRATIF), "Si");
  EXPECT_EQ(T(f, F0Bonos + 1, CB_SEMCORR), "No");
  EXPECT_EQ(T(f, F0Bonos + 1, CB_PROPORC), "No");
  EXPECT_EQ(T(f, F0Bonos + 1, CB_FLAG), "I");
  ASSERT_TRUE(Describe(f.Grid, F0Bonos + 1, "Aguinaldo"));
  ASSERT_TRUE(Elige(f.Grid, F0Bonos + 1, CB_TIPO, 2));
  ASSERT_TRUE(Tipea(f.Grid, F0Bonos + 1, CB_MONTO, "50000"));
  ASSERT_TRUE(Elige(f.Grid, F0Bonos + 1, CB_TIPOLRE, 2110));
  Dlg().Limpia();
  ASSERT_TRUE(f.SaveBonos());
  EXPECT_EQ(Val(QStringLiteral("SELECT Monto FROM Bonos WHERE idBono=%1").arg(ba)).toDouble(), 0.15);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Imponible FROM Bonos WHERE idBono=%1").arg(ba)), 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT HExtra FROM Bonos WHERE idEmpl=%1 AND Descrip='Aguinaldo'").arg(b)), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Monto FROM Bonos WHERE idEmpl=%1").arg(b)), 50000);
}

// A terminated employee's bonus cannot be proportional nor enter the weekly
// rest pay; the check's messages come in order and stop on the cell.
TEST_P(BonosTest, FiniquitadosYMensajesDelChequeo) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET FTermino=%1 WHERE idEmpl=%2").arg(Dia(2025, 2, 10)).arg(a));
  Bono(a, "Turno", 2, 10000, 1, 2110);
  FrmBonos f;
  EXPECT_EQ(T(f, F0Bonos, CB_FINIQ), "1");
  Dlg().Limpia();
  f.Grid->EditCell(F0Bonos, CB_SEMCORR);
  EXPECT_EQ(T(f, F0Bonos, CB_SEMCORR), "No");
  EXPECT_TRUE(Dlg().Vio("Para el caso de un empleado Finiquitado, el bono no puede afectar la semana corrida."));
  ASSERT_TRUE(Elige(f.Grid, F0Bonos, CB_PROPORC, 1));
  EXPECT_EQ(T(f, F0Bonos, CB_PROPORC), "No");
  EXPECT_TRUE(Dlg().Vio("Para el caso de un empleado Finiquitado, el bono no puede ser proporcional."));
  struct Caso {
    int col;
    const char* celda;
    const char* msg;
  } casos[] = {
      {CB_DESCRIP, "", "Debe ingresar una descripción."},
      {CB_TIPOVALOR, "", "Debe seleccionar un tipo para el monto."},
      {CB_MONTO, "", "Debe ingresar un monto para el bono."},
      {CB_MONTO, "-5", "Debe ingresar un monto positivo para el bono, mayor que cero."},
      {CB_IMPON, "3", "El tipo de bono no corresponde al tipo del bono para el LRE."},
      {CB_CODLRE, "0", "Falta seleccionar el tipo de bono."},
  };
  for (const Caso& k : casos) {
    FrmBonos g;
    g.Grid->SetTextMatrix(F0Bonos, k.col, QString::fromUtf8(k.celda));
    if (k.col == CB_CODLRE) g.Grid->SetTextMatrix(F0Bonos, CB_IMPON, "0");
    g.Frame().MarcaFila(F0Bonos);
    Dlg().Limpia();
    // As "Aceptar" checks a changed row: the store's check of each cell, then the window's.
    EXPECT_FALSE(g.Frame().CeldasDentro() && g.ValidaBonos()) << k.msg;
    EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8(k.msg)});
  }
  // Without LRE item it warns and goes on; zero amounts are counted.
  FrmBonos g;
  g.Grid->SetTextMatrix(F0Bonos, CB_CODLRE, "0");
  Dlg().Limpia();
  EXPECT_TRUE(g.ValidaBonos());
  EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("El bono 'Turno' de Alba Vera, Ana no será incluido en el LRE.")});
  g.Grid->SetTextMatrix(F0Bonos, CB_MONTO, "0");
  Dlg().Limpia();
  EXPECT_TRUE(g.ValidaBonos());
  EXPECT_EQ(Dlg().textos, QStringList{"Hay 1 bonos con monto cero."});
}

// The adjustment bonus opens its description and LRE item only, keeps its
// stored description, and no copy brings it; the copy counts instalments
// down and invalidates what it replaces and inserts.
TEST_P(BonosTest, AjustesYCopiaDelMesAnterior) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo");
  const long aj = Bono(a, "Ajuste liquido", 2, 1234, 1, 2110, "NULL", 1);
  Bono(a, "Tres cuotas", 2, 1000, 1, 2110, "3", 0, kPrevio);
  Bono(a, "Ultima cuota", 2, 1000, 1, 2110, "1", 0, kPrevio);
  Bono(b, "Sin plazo", 2, 1000, 1, 2110, "NULL", 0, kPrevio);
  Bono(b, "Ajuste", 2, 1000, 1, 2110, "NULL", 1, kPrevio);
  Resumen(a);
  FrmBonos f;
  ASSERT_EQ(T(f, F0Bonos, CB_DESCRIP), "Ajuste liquido (ajuste)");
  EXPECT_EQ(f.Grid->EditCell(F0Bonos, CB_MONTO), 0);
  EXPECT_EQ(f.Grid->EditCell(F0Bonos, CB_GRATIF), 0);
  EXPECT_EQ(T(f, F0Bonos, CB_GRATIF), "Si");
  ASSERT_EQ(f.Grid->EditCell(F0Bonos, CB_DESCRIP), FEd3Grid::EditCombo);
  f.Grid->CancelEdit();
  // The copy replaces the month's rows: Cuota 3 arrives 2, 1 stays out, NULL 0, no adjustment.
  Dlg().Regla(QString::fromUtf8("¡ATENCION!"), MsgResult::Yes);
  f.Bt_Copy->click();
  EXPECT_FALSE(f.cb_Mes->isEnabled());
  QStringList filas;
  for (int r = F0Bonos; r < f.Grid->Rows() && !T(f, r, CB_EMPL).isEmpty(); ++r)
    filas << T(f, r, CB_DESCRIP) + "=" + T(f, r, CB_CUOTAS) + T(f, r, CB_FLAG);
  EXPECT_EQ(filas, (QStringList{"Tres cuotas=2I", "Sin plazo=0I"}));
  ASSERT_TRUE(f.SaveBonos());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Bonos WHERE idBono=%1").arg(aj)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Cuota FROM Bonos WHERE AnoMes=%1 AND Descrip='Tres cuotas'").arg(kMes)), 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Bonos WHERE AnoMes=%1").arg(kMes)), 2);
  EXPECT_EQ(Resumenes(a), 0);
  EXPECT_TRUE(readLog().contains("5553: Modificación de datos - Bonos No Centralizados, AnoMes: 202503"));
}

// Saving: a toggle alone makes the payslip stale; a failing statement
// changes nothing and keeps the window; no privilege, no write.
TEST_P(BonosTest, GrabarInvalidaEnUnaTransaccion) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo");
  const long ba = Bono(a, "Turno", 2, 10000, 1, 2110);
  const long bb = Bono(b, "Turno", 2, 20000, 1, 2110);
  Resumen(a);
  Resumen(b);
  {
    FrmBonos f;
    f.Grid->EditCell(F0Bonos, CB_GRATIF);
    EXPECT_EQ(T(f, F0Bonos, CB_GRATIF), "No");
    ASSERT_TRUE(Tipea(f.Grid, F0Bonos + 1, CB_MONTO, "25000"));
    // The second row vanished meanwhile: nothing of the save stays.
    ExecSql(conn(), QStringLiteral("DELETE FROM Bonos WHERE idBono=%1").arg(bb));
    Dlg().Limpia();
    EXPECT_FALSE(f.SaveBonos());
    EXPECT_TRUE(Dlg().Vio("No se pudieron grabar los cambios; no se guardó ninguno."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Gratif FROM Bonos WHERE idBono=%1").arg(ba)), 1);
    EXPECT_EQ(Resumenes(a), 1);
    EXPECT_EQ(T(f, F0Bonos, CB_FLAG), "U");
    // The row back, the same grid saves.
    Bono(b, "Turno", 2, 20000, 1, 2110);
    f.Grid->SetTextMatrix(F0Bonos + 1, CB_FLAG, "");
    ASSERT_TRUE(f.SaveBonos());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Gratif FROM Bonos WHERE idBono=%1").arg(ba)), 0);
    EXPECT_EQ(Resumenes(a), 0);
    EXPECT_EQ(Resumenes(b), 1);
  }
  // Without privilege 16 each write refuses in the action.
  gPrivilegios = 8;
  FrmBonos f;
  f.Grid->SetTextMatrix(F0Bonos, CB_FLAG, "U");
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveBonos());
  f.CopiarMesAnterior();
  f.Grid->FlxGrid()->SelectCell(F0Bonos, CB_DESCRIP);
  f.Ventana().Elimina();
  EXPECT_EQ(Dlg().textos, QStringList(3, QString::fromUtf8(kMsgSinPrivGrabar)));
  EXPECT_EQ(T(f, F0Bonos, CB_FLAG), "U");
}

// The frame's delete, copy, print and size on the bonus window.
TEST_P(BonosTest, EliminarCopiarImprimirYTamano) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo");
  Bono(a, "Turno", 2, 10000, 1, 2110);
  Bono(b, "Colacion", 2, 5000, 2, 2302);
  FrmBonos f;
  f.Grid->FlxGrid()->SelectCell(F0Bonos, CB_DESCRIP);
  Dlg().Regla(QString::fromUtf8("¿Está seguro de eliminar los bonos seleccionados?"), MsgResult::Yes);
  EXPECT_TRUE(f.Ventana().Elimina());
  EXPECT_EQ(Dlg().textos.last(), QString::fromUtf8("¿Está seguro de eliminar los bonos seleccionados?\r\n1 filas."));
  EXPECT_EQ(T(f, F0Bonos, CB_FLAG), "D");
  EXPECT_EQ(f.Grid->RowHeight(F0Bonos), 0);
  for (ComboBox* cb : {f.cb_Ano, f.cb_Mes, f.Cb_CCosto}) EXPECT_FALSE(cb->isEnabled());
  // The clipboard: four header lines, the titles, the shown row; no hidden columns or deleted rows.
  ASSERT_TRUE(f.Ventana().Copia());
  const QStringList lineas = QGuiApplication::clipboard()->text().split("\r\n");
  ASSERT_GE(lineas.size(), 6);
  EXPECT_EQ(lineas[0], "Bonos No Centralizados");
  EXPECT_EQ(lineas[1], "Comercial Sur Ltda");
  EXPECT_EQ(lineas[2], "Mes: \tMarzo 2025");
  EXPECT_EQ(lineas[3], "C. Costo: \t(todos)");
  EXPECT_TRUE(lineas[4].startsWith("Empleado\tRut\t"));
  EXPECT_EQ(lineas[4].count('\t'), CB_IDEMPL);
  EXPECT_TRUE(lineas[5].startsWith("Bravo Vera, Ana\t"));
  EXPECT_FALSE(QGuiApplication::clipboard()->text().contains("Turno"));
  // Printing: the caption and the month as titles, no totals.
  auto rec = std::make_unique<RecordingSurface>();
  RecordingSurface* prt = rec.get();
  auto antes = SetPrinter(std::move(rec));
  Dlg().Regla(QStringLiteral("El listado es más ancho"), MsgResult::Yes);
  Dlg().Regla(QStringLiteral("¿Desea mantener algunas columnas fijas"), MsgResult::Yes);
  EXPECT_GT(f.Ventana().ImprimeEn(Printer()), 0);
  const PrtDoc doc = prt->LastDoc();
  SetPrinter(std::move(antes));
  QStringList textos;
  for (const PrtItem* it : RecordingSurface::Texts(doc)) textos << it->text;
  EXPECT_TRUE(textos.contains("Bonos No Centralizados"));
  EXPECT_TRUE(textos.contains("Marzo 2025"));
  EXPECT_TRUE(textos.join('|').contains("Bravo Vera, Ana")) << textos.join('|').toStdString();
  // No totals row (the footer counts the pages).
  for (const QString& t : textos) EXPECT_TRUE(!t.startsWith("Total") || t.startsWith(QString::fromUtf8("Total Págs."))) << t.toStdString();
  // Growing fills the grid with rows, except while minimised.
  f.resize(900, 400);
  f.show();
  QApplication::processEvents();
  const int bajo = f.Grid->Rows();
  f.showMinimized();
  QApplication::processEvents();
  const int filas = f.Grid->Rows();
  f.resize(900, 900);
  QApplication::processEvents();
  EXPECT_TRUE(f.isMinimized());
  EXPECT_EQ(f.Grid->Rows(), filas);
  f.showNormal();
  QApplication::processEvents();
  EXPECT_GT(f.Grid->Rows(), bajo);
  f.hide();
  // A closed month refuses the delete even on an empty row.
  ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=%1").arg(kMes));
  FrmBonos g;
  g.Grid->FlxGrid()->SelectCell(g.Grid->Rows() - 1, CB_DESCRIP);
  Dlg().Limpia();
  EXPECT_FALSE(g.Ventana().Elimina());
  EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("No puede eliminar bonos, porque ya han sido utilizados para la "
                                                        "emisión de sueldos o el período aún no ha sido creado.")});
}

// One employee's window from the monthly salary sheet: its rows and list only.
TEST_P(BonosTest, UnEmpleadoDesdeLaFicha) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo");
  Bono(a, "Turno", 2, 10000, 1, 2110, "NULL", 0, 202502);
  Bono(b, "Turno", 2, 10000, 1, 2110, "NULL", 0, 202502);
  Mes(202502, false, 0);
  FrmBonos f(nullptr, b, 2, 2025);
  EXPECT_EQ(f.Frame().AnoMesBuscado, 202502);
  EXPECT_EQ(T(f, F0Bonos, CB_IDEMPL), QString::number(b));
  EXPECT_TRUE(T(f, F0Bonos + 1, CB_EMPL).isEmpty());
  EXPECT_EQ(f.Grid->ColList(CB_EMPL)->count(), 1);
}

// Bonus types: the defaults of a new code, codes unique without regard to
// case, a type in use stays, the log line of a change, the state filter.
TEST_P(BonosTest, TiposDeBono) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  const long adm = Tipo("ADM", "Administrativo");
  const long usado = Tipo("PROD", "Produccion");
  Tipo("VIEJO", "Viejo", "0");
  Tipo("NULO", "Nulo", "NULL");
  const long aj = Tipo("AJSLD", "Ajuste", "1");
  ExecSql(conn(), QStringLiteral("UPDATE TiposBono SET bInverso=1 WHERE idTBono=%1").arg(aj));
  for (long m : {201905L, 202312L})
    ExecSql(conn(), QStringLiteral("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto) VALUES "
                                   "(1, %1, %2, %3, 2, 1000)").arg(a).arg(m).arg(usado));
  FrmTiposBono f;
  FEd3Grid* g = f.Grid;
  QStringList codigos;
  for (int r = F0Bonos; r < g->Rows() && !g->TextMatrix(r, CT_COD).isEmpty(); ++r) codigos << g->TextMatrix(r, CT_COD);
  EXPECT_EQ(codigos, (QStringList{"ADM", "AJSLD", "PROD"}));
  EXPECT_EQ(g->TextMatrix(F0Bonos + 1, CT_DESCRIP), "Ajuste (ajuste)");
  // A new code: its defaults; "adm" after "ADM" is refused.
  Dlg().Limpia();
  EXPECT_FALSE(Tipea(g, F0Bonos + 3, CT_COD, "adm"));
  EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("Ya existe un bono con este código.")});
  ASSERT_TRUE(Tipea(g, F0Bonos + 3, CT_COD, "NUEVO"));
  const std::pair<int, const char*> defectos[] = {{CT_TIPOBONO, "Imp. y Trib."}, {CT_SEMCORR, "No"}, {CT_GRATIF, "Si"},
                                                  {CT_VALHORA, "Si"}, {CT_PROPORC, "No"}, {CT_FINIQ, "No"},
                                                  {CT_FIJO, "Si"}, {CT_VIGENTE, "Si"}, {CT_TIPOLRE, ""}};
  for (const auto& [c, v] : defectos) EXPECT_EQ(g->TextMatrix(F0Bonos + 3, c), QString::fromUtf8(v)) << c;
  EXPECT_FALSE(f.cb_Estado->isEnabled());
  // The check also refuses a repeated code typed past the first check.
  g->SetTextMatrix(F0Bonos + 3, CT_DESCRIP, "Nuevo");
  g->SetTextMatrix(F0Bonos + 3, CT_COD, "adm");
  g->SetTextMatrix(F0Bonos, CT_FLAG, "U");
  Dlg().Limpia();
  EXPECT_FALSE(f.ValidaTiposBono());
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("El código 'adm' ya existe y el código debe ser único.")));
  g->SetTextMatrix(F0Bonos + 3, CT_COD, "NUEVO");
  // The type used in 2019 and 2023 stays, named with its latest month.
  g->FlxGrid()->SelectCell(F0Bonos + 2, CT_DESCRIP);
  Dlg().Regla(QString::fromUtf8("¿Está seguro de eliminar el Tipo de Bono seleccionado?"), MsgResult::Yes);
  Dlg().Limpia();
  Dlg().Regla(QString::fromUtf8("¿Está seguro de eliminar el Tipo de Bono seleccionado?"), MsgResult::Yes);
  f.Eliminar();
  EXPECT_TRUE(Dlg().Vio("No se puede eliminar el Tipo de Bono 'PROD' porque es usado en Dic 2023"));
  EXPECT_EQ(g->TextMatrix(F0Bonos + 2, CT_FLAG), "");
  // A change of the adjustment type's flag logs its description without the mark.
  g->EditCell(F0Bonos + 1, CT_FIJO);
  EXPECT_EQ(g->TextMatrix(F0Bonos + 1, CT_FIJO), "No");
  ASSERT_TRUE(f.SaveTiposBono());
  EXPECT_EQ(Val(QStringLiteral("SELECT Descrip FROM TiposBono WHERE idTBono=%1").arg(aj)).toString(), "Ajuste");
  EXPECT_TRUE(readLog().contains(QStringLiteral("Se modifica el Tipo de Bono 'Ajuste' (AJSLD), idTBono=%1").arg(aj)));
  EXPECT_EQ(Scalar("SELECT Vigente FROM TiposBono WHERE CodTBono='NUEVO'"), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM TiposBono WHERE idTBono=%1").arg(adm)), 1);
  // "No Vigentes" lists those of 0 and NULL.
  FrmTiposBono h;
  LstSelItemData(h.cb_Estado, 2);
  codigos.clear();
  for (int r = F0Bonos; r < h.Grid->Rows() && !h.Grid->TextMatrix(r, CT_COD).isEmpty(); ++r)
    codigos << h.Grid->TextMatrix(r, CT_COD);
  EXPECT_EQ(codigos, (QStringList{"NULO", "VIEJO"}));
  // A type used after the delete was marked stays at the save; without privilege nothing writes.
  const long libre = Tipo("LIBRE", "Libre");
  FrmTiposBono k;
  int fila = F0Bonos;
  while (k.Grid->TextMatrix(fila, CT_COD) != "LIBRE") ++fila;
  k.Grid->FlxGrid()->SelectCell(fila, CT_DESCRIP);
  Dlg().Limpia();
  Dlg().Regla(QString::fromUtf8("¿Está seguro de eliminar el Tipo de Bono seleccionado?"), MsgResult::Yes);
  k.Eliminar();
  ASSERT_EQ(k.Grid->TextMatrix(fila, CT_FLAG), "D");
  ExecSql(conn(), QStringLiteral("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto) VALUES "
                                 "(1, %1, 202502, %2, 2, 1000)").arg(a).arg(libre));
  EXPECT_TRUE(k.SaveTiposBono());
  EXPECT_TRUE(Dlg().Vio("No se puede eliminar el Tipo de Bono 'LIBRE' porque es usado en Feb 2025"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM TiposBono WHERE idTBono=%1").arg(libre)), 1);
  gPrivilegios = 8;
  FrmTiposBono s;
  EXPECT_TRUE(s.Grid->ReadOnly());
  Dlg().Limpia();
  s.Eliminar();
  EXPECT_FALSE(s.SaveTiposBono());
  EXPECT_EQ(Dlg().textos, QStringList(2, QString::fromUtf8(kMsgSinPrivGrabar)));
}

// Centralised bonuses: a percentage of 12,5 stored 0.125; the copy from the
// month before, or from the non-centralised bonuses whose type matches.
TEST_P(BonosTest, BonosCentralizados) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  Resumen(a);
  const long t = Tipo("PROD", "Produccion");
  FrmBonosCentr f;
  FEd3Grid* g = f.Grid;
  ASSERT_TRUE(Elige(g, F0Bonos, CC_EMPL, a));
  ASSERT_TRUE(Elige(g, F0Bonos, CC_CODBONO, t));
  EXPECT_EQ(g->TextMatrix(F0Bonos, CC_DESCRIP), "Produccion");
  ASSERT_TRUE(Elige(g, F0Bonos, CC_TIPO, 4));
  ASSERT_TRUE(Tipea(g, F0Bonos, CC_MONTO, "12,5"));
  ASSERT_TRUE(f.SaveBonosAdm());
  EXPECT_EQ(Val("SELECT Monto FROM BonosAdm").toDouble(), 0.125);
  EXPECT_EQ(Resumenes(a), 0);
  // A search after a copy forgets the rows the copy would have deleted.
  ExecSql(conn(), QStringLiteral("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto, Cuota) "
                                 "VALUES (1, %1, %2, %3, 2, 3000, 3)").arg(a).arg(kPrevio).arg(t));
  {
    FrmBonosCentr h;
    Dlg().Regla(QString::fromUtf8("¡ATENCION!"), MsgResult::Yes);
    h.Bt_Copy->click();
    EXPECT_EQ(h.Grid->TextMatrix(F0Bonos, CC_CUOTAS), "2");
    EXPECT_EQ(h.Grid->TextMatrix(F0Bonos, CC_FLAG), "I");
    EXPECT_FALSE(h.Frame().Reemplazo.isEmpty());
    LstSelItemData(h.cb_TBono, t);
    h.Buscar();
    EXPECT_TRUE(h.Frame().Reemplazo.isEmpty());
    EXPECT_EQ(h.Grid->TextMatrix(F0Bonos, CC_MONTO), "12,50");
  }
  // No centralised bonus in the month before: the question, then the copy
  // from the non-centralised ones (description + " " + id, equal flags).
  ExecSql(conn(), "DELETE FROM BonosAdm");
  ExecSql(conn(), QStringLiteral("UPDATE TiposBono SET Descrip='Turno %1' WHERE idTBono=%1").arg(t));
  const long bb = Bono(a, "Turno", 2, 7000, 1, 2110, "NULL", 0, kPrevio);
  ExecSql(conn(), QStringLiteral("UPDATE Bonos SET Gratif=1, SemCorrida=0, HExtra=0, Proporc=0 WHERE idBono=%1").arg(bb));
  Bono(a, "Sin tipo", 2, 1000, 1, 2110, "NULL", 0, kPrevio);
  FrmBonosCentr h;
  Dlg().Limpia();
  Dlg().Regla(QStringLiteral("No hay Bonos Centralizados"), MsgResult::Yes);
  h.Bt_Copy->click();
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("No hay Bonos Centralizados en el mes anterior para copiar.\r\n¿Desea "
                                          "copiarlos desde los Bonos no centralizados desde Febrero 2025?\r\nSi cambió "
                                          "la descripción que tenían, no podrá reconocerlos.")));
  EXPECT_EQ(h.Grid->TextMatrix(F0Bonos, CC_DESCRIP), QStringLiteral("Turno %1").arg(t));
  EXPECT_EQ(h.Grid->TextMatrix(F0Bonos, CC_MONTO), "7.000");
  EXPECT_TRUE(h.Grid->TextMatrix(F0Bonos + 1, CC_EMPL).isEmpty());
  // With bonuses of its own in the month shown it refuses.
  Bono(a, "Turno", 2, 7000, 1, 2110);
  FrmBonosCentr k;
  Dlg().Limpia();
  k.Bt_Copy->click();
  EXPECT_EQ(Dlg().textos, QStringList{"No existen Bonos Centralizados en el mes anterior para copiar."});
}

// Esc in the cell being typed drops that cell's text: the row's employee and
// bonus stay and the window stays open; Esc outside an edit closes it.
TEST_P(BonosTest, EscEnUnaCeldaTerminaLaEdicionNoLaVentana) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  const long t = Tipo("PROD", "Produccion");
  FrmBonosCentr f;
  FEd3Grid* g = f.Grid;
  ASSERT_TRUE(Elige(g, F0Bonos, CC_EMPL, a));
  ASSERT_TRUE(Elige(g, F0Bonos, CC_CODBONO, t));
  ASSERT_TRUE(Elige(g, F0Bonos, CC_TIPO, 4));
  ASSERT_TRUE(Tipea(g, F0Bonos, CC_MONTO, "12,5"));
  const QString empleado = g->TextMatrix(F0Bonos, CC_EMPL);
  ASSERT_TRUE(GridTypeThenEsc(g, F0Bonos, CC_MONTO, "99"));
  EXPECT_FALSE(g->IsEditing());
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(TxtToDbl(g->TextMatrix(F0Bonos, CC_MONTO)), 12.5);
  EXPECT_EQ(g->TextMatrix(F0Bonos, CC_EMPL), empleado);
  EXPECT_EQ(g->TextMatrix(F0Bonos, CC_DESCRIP), "Produccion");
  PressEsc();
  EXPECT_FALSE(f.isVisible());
}

// The value the payroll run keeps in a bonus row is no input: a run between
// the load and the save refuses nothing, and the changed row drops the
// value, a non-centralised bonus and a centralised one alike.
TEST_P(BonosTest, ElValorDelCalculoNoEsUnCambioAjeno) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  const long b = Bono(a, "Turno", 2, 10000, 1, 2110);
  const long t = Tipo("PROD", "Produccion");
  const long c = InsertOutputId(conn(),
                                QStringLiteral("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto) "
                                               "VALUES (1, %1, %2, %3, 2, 3000)")
                                    .arg(a)
                                    .arg(kMes)
                                    .arg(t),
                                "idBonoAdm");
  FrmBonos f;
  FrmBonosCentr g;
  ExecSql(conn(), QStringLiteral("UPDATE Bonos SET Valor=10000 WHERE idBono=%1").arg(b));
  ExecSql(conn(), QStringLiteral("UPDATE BonosAdm SET Valor=3000 WHERE idBonoAdm=%1").arg(c));
  ASSERT_TRUE(Tipea(f.Grid, F0Bonos, CB_MONTO, "12000"));
  EXPECT_EQ(g.Grid->TextMatrix(F0Bonos, CC_CUOTAS), "") << "no instalments";
  ASSERT_TRUE(Tipea(g.Grid, F0Bonos, CC_MONTO, "4000"));
  Dlg().Limpia();
  ASSERT_TRUE(f.SaveBonos()) << Dlg().textos.join('|').toStdString();
  ASSERT_TRUE(g.SaveBonosAdm()) << Dlg().textos.join('|').toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Bonos WHERE Monto=12000 AND Valor IS NULL AND idBono=%1").arg(b)),
            1);
  EXPECT_EQ(
      Scalar(QStringLiteral("SELECT Count(*) FROM BonosAdm WHERE Monto=4000 AND Valor IS NULL AND Cuota IS NULL AND "
                            "idBonoAdm=%1")
                 .arg(c)),
      1);
}

// Renders the three windows into PNG files when ZDR_SCREENSHOT_DIR names a
// folder, to look at them.
TEST_P(BonosTest, Capturas) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  const char* nombres[] = {"Alba", "Bravo", "Cruz"};
  int i = 0;
  for (const char* n : nombres) {
    const long e = NuevoEmp(QString::number(11111111 * (i + 1)), QString::fromLatin1(n));
    Sueldo(e, "SueldoBase", "500000");
    Bono(e, "Bono de produccion", 2, 25000 + 5000 * i, 1, 2110, "3");
    Bono(e, "Asignacion de herramientas", 4, 0.05, 2, 2302);
    ++i;
  }
  const long t = Tipo("PROD", "Produccion");
  Tipo("HERR", "Herramientas", "1", 2302);
  ExecSql(conn(), QStringLiteral("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto) "
                                 "SELECT 1, idEmpl, %1, %2, 3, 1.5 FROM Empleados").arg(kMes).arg(t));
  auto captura = [&](QDialog& f, const QString& nombre) {
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(dir + "/" + nombre + ".png"));
    f.hide();
  };
  FrmBonos b;
  b.Grid->FlxGrid()->SelectCell(F0Bonos, CB_TIPOLRE);
  captura(b, "FrmBonos");
  FrmBonosCentr c;
  captura(c, "FrmBonosCentr");
  {
    // The screen while an amount is typed, after Esc in the cell (the window
    // open, the amount dropped) and after a second Esc (the window closed).
    FrmBonosCentr e;
    const long alba = Scalar("SELECT MIN(idEmpl) FROM Empleados");
    int r = F0Bonos;
    while (!e.Grid->TextMatrix(r, CC_EMPL).isEmpty()) ++r;
    ASSERT_TRUE(Elige(e.Grid, r, CC_EMPL, alba));
    ASSERT_TRUE(Elige(e.Grid, r, CC_CODBONO, t));
    ASSERT_TRUE(Elige(e.Grid, r, CC_TIPO, 4));
    ASSERT_TRUE(GridTypeOpen(e.Grid, r, CC_MONTO, "12500"));
    EXPECT_TRUE(GuardaPantalla(dir + "/bonoscentr-1-tecleando.png"));
    PressEsc();
    EXPECT_TRUE(GuardaPantalla(dir + "/bonoscentr-2-tras-esc.png"));
    PressEsc();
    EXPECT_TRUE(GuardaPantalla(dir + "/bonoscentr-3-segundo-esc.png"));
  }
  FrmTiposBono tb;
  captura(tb, "FrmTiposBono");
}

ZDR_INSTANTIATE_DB_ENGINES(BonosTest);
}  // namespace
