// The salary-detail window: loading, cell editing, validation and saving,
// printing and copying, on both engines, driven by control name.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "SueldosTestSupport.h"
#include "FEd3Grid.h"
#include "ClsCombo.h"
#include "Fechas.h"
#include "FrmSueldos.h"
#include "GridRows.h"
#include "Ini.h"
#include "KovEnv.h"
#include "MesGrid.h"
#include "OpcionesVer.h"
#include "PrintSurface.h"
#include "Numeros.h"
#include "Regional.h"
#include "LstUtil.h"
#include "FlexGrid.h"
#include "Ctl.h"
#include "AnoMesEmpr.h"

namespace {
TEST_P(SueldosTest, LaBusquedaMuestraLasFilasConSusFormatosClavesYMarcas) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo"), c = NuevoEmp("33333333", "Cruz"),
             d = NuevoEmp("44444444", "Diaz");
  const long sa = Sueldo(a, "SueldoBase, ImpSIS", "2999, NULL");
  Sueldo(b, "SueldoBase, HorasExt, Colac", "3000, 1.5, 12345");
  ExecSql(conn(), QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo) VALUES (1, %1, %2, 1)").arg(kMes).arg(c));
  Sueldo(d, "SueldoBase, TramoAsigFam", "500000, 5");
  ExecSql(conn(), QStringLiteral("UPDATE Sueldos SET DiasMensuales=NULL, HorasSem=NULL, DiasSemana=NULL WHERE idEmpl=%1")
                      .arg(c));
  FrmSueldos f;
  FEd3Grid* g = f.findChild<FEd3Grid*>("Grid");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->TextMatrix(R0, C_SUELDOBASE), "2.999,00");
  EXPECT_EQ(g->TextMatrix(R0, C_DIASMES), "30");
  EXPECT_EQ(g->TextMatrix(R0, C_HORASSEM), "45,0");
  EXPECT_EQ(g->TextMatrix(R0, C_DIASSEM), "5");
  // Contract figures stored empty show empty, not 0.
  for (const int col : {C_DIASMES, C_HORASSEM, C_DIASSEM}) EXPECT_EQ(g->TextMatrix(R0 + 2, col), "") << col;
  EXPECT_EQ(g->TextMatrix(R0, C_IMPSIS), "");
  EXPECT_EQ(g->TextMatrix(R0, C_IDSUELDOS), QString::number(sa));
  EXPECT_EQ(g->TextMatrix(R0, C_IDEMPL), QString::number(a));
  EXPECT_EQ(g->TextMatrix(R0, C_FLAG), "");
  EXPECT_EQ(g->TextMatrix(R0, C_RUT), "11.111.111-1");
  EXPECT_EQ(g->TextMatrix(R0 + 1, C_SUELDOBASE), "3.000");
  EXPECT_EQ(g->TextMatrix(R0 + 1, C_HEXT50), "1,5");
  EXPECT_EQ(g->TextMatrix(R0 + 1, C_COLAC), "12.345");
  EXPECT_EQ(g->TextMatrix(R0 + 2, C_SUELDOBASE), "0,00");
  EXPECT_EQ(g->TextMatrix(R0 + 2, C_COLAC), "");
  // Bracket 5 is out of bounds: 0, no text, flagged for the next save.
  EXPECT_EQ(g->TextMatrix(R0 + 3, C_TRAMOCOD), "0");
  EXPECT_EQ(g->TextMatrix(R0 + 3, C_TRAMO), "");
  EXPECT_EQ(g->TextMatrix(R0 + 3, C_FLAG), "U");
  EXPECT_EQ(f.findChild<Label*>("La_nRec")->text(), "4 ");
  // The month pays by amount: the amount column shows, the bracket ones not.
  EXPECT_EQ(g->ColWidth(C_ASIGFAM), 1100);
  EXPECT_EQ(g->ColWidth(C_TRAMO), 0);
  EXPECT_EQ(g->TextMatrix(0, C_NCARGASFAM), "");
  EXPECT_GE(g->Rows(), R0 + 4 + 5);
  EXPECT_TRUE(f.findChild<CommandButton*>("bt_Ok")->isEnabled());
}

TEST_P(SueldosTest, SinSeccionDeOpcionesLasColumnasPorDefectoSeEscribenDeVuelta) {
  if (IsSkipped()) return;
  FrmSueldos f;
  for (int c : {C_CCOSTO, C_SUCURSAL, C_DIASSEM, C_HEXT100, C_MINATRASOS, C_ZONA}) EXPECT_GT(f.Grid->ColWidth(c), 0) << c;
  for (int c : {C_NOTRASHEXT, C_OTRASHEXT}) EXPECT_EQ(f.Grid->ColWidth(c), 0) << c;
  EXPECT_EQ(f.Grid->FixedCols(), 0);
  const QString sec = QStringLiteral("Opt-Su-76123456");
  const std::pair<const char*, const char*> claves[] = {
      {"VerMinAtrasos", "1"}, {"VerHorasExtra100", "1"}, {"VerOtrasHorasExtra", "0"}, {"VerDiasSemanales", "1"},
      {"VerZona", "1"},       {"FixNombre", "0"},        {"VerCCosto", "1"},          {"VerSucursal", "1"}};
  for (const auto& [k, v] : claves)
    EXPECT_EQ(ReadIniKey(gIniFile, sec, QString::fromLatin1(k), QStringLiteral("?")), QString::fromLatin1(v)) << k;
  // Ticking "Otras Horas Extra" shows both columns 900 wide.
  f.Ch_VerOtrasHorasExtra->click();
  EXPECT_EQ(f.Grid->ColWidth(C_NOTRASHEXT), 900);
  EXPECT_EQ(f.Grid->ColWidth(C_OTRASHEXT), 900);
  EXPECT_EQ(gOptSueldos.VerOtrasHorasExtra, 1);
}

TEST_P(SueldosTest, PorTramoLasColumnasDeCargasSeMuestran) {
  if (IsSkipped()) return;
  ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET AsigFamPorTramo=1 WHERE AnoMes=%1").arg(kMes));
  FrmSueldos f;
  EXPECT_EQ(f.Grid->ColWidth(C_ASIGFAM), 0);
  EXPECT_EQ(f.Grid->ColWidth(C_TRAMO), 900);
  EXPECT_EQ(f.Grid->TextMatrix(1, C_NCARGASMAT), "Matern.");
}

// One edit of the first row of a saved employee: the text typed, the answer
// to a question (0 none), and the cell afterwards (the former text when refused).
TEST_P(SueldosTest, EdicionDeCeldas) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  Sueldo(a, "SueldoBase, HorasExt", "500000, 2");
  struct Caso {
    int col;
    const char* typed;
    int answer;
    bool taken;
    const char* shown;
  } casos[] = {
      {C_HEXT50, "1:30", 0, true, "1,50"},    {C_HEXT50, "2:75", 0, true, "3,25"},
      {C_HEXT50, "0:45", 0, true, "0,75"},    {C_HEXT50, "2,5", 0, true, "2,50"},
      {C_MINATRASOS, "1:05", 0, true, "65"},  {C_MINATRASOS, "130", 0, true, "130"},
      {C_DIASMES, "31", 0, false, "30"},      {C_DIASMES, "28", 0, true, "28"},
      {C_HORASSEM, "45", 0, true, "45,0"},    {C_HORASSEM, "45,1", MsgResult::No, false, "45,0"},
      {C_HORASSEM, "46", MsgResult::Yes, true, "46,0"}, {C_HORASSEM, "-1", 0, false, "45,0"},
      {C_DIASSEM, "6,5", 0, true, "6,5"},     {C_DIASSEM, "7,1", 0, false, "5"},
      {C_DIASLIC, "31", 0, true, "31"},       {C_DIASLIC, "32", 0, false, ""},
      {C_SUELDOBASE, "3000", 0, true, "3.000"}, {C_SUELDOBASE, "-1", 0, true, "-1,00"},
      {C_COLAC, "15000", 0, true, "15.000"},  {C_COLAC, "", 0, true, ""},
  };
  for (const Caso& k : casos) {
    FrmSueldos f;
    const QString antes = f.Grid->TextMatrix(R0, k.col);
    if (k.answer) Dlg().Regla(QStringLiteral("La cantidad de horas supera"), k.answer);
    const bool took = Escribe(f, R0, k.col, QString::fromUtf8(k.typed));
    EXPECT_EQ(took, k.taken) << k.col << " " << k.typed;
    EXPECT_EQ(f.Grid->TextMatrix(R0, k.col), k.taken ? QString::fromUtf8(k.shown) : antes) << k.col << " " << k.typed;
    if (!k.taken) EXPECT_EQ(antes, QString::fromUtf8(k.shown)) << k.col << " " << k.typed;
    EXPECT_EQ(f.Grid->TextMatrix(R0, C_FLAG), k.taken ? "U" : "") << k.col << " " << k.typed;
    // An accepted edit locks the month filter.
    EXPECT_EQ(f.cb_Mes->isEnabled(), !k.taken) << k.col << " " << k.typed;
    Dlg().Limpia();
  }
  EXPECT_FALSE(Dlg().Vio("pregunta sin respuesta"));
}

TEST_P(SueldosTest, NuevaFilaDuplicadoYMesCerrado) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo");
  Sueldo(a, "SueldoBase", "500000");
  {
    FrmSueldos f;
    // A duplicate employee names the row that holds it.
    EXPECT_FALSE(EligeEmpl(f, R0 + 1, a)) << Dlg().textos.join("|").toStdString() << f.mCbEmpl->ListCount();
    EXPECT_TRUE(Dlg().Vio("Ya existe este empleado en la fila 1."));
    // A new row's defaults.
    ASSERT_TRUE(EligeEmpl(f, R0 + 1, b));
    EXPECT_EQ(f.Grid->TextMatrix(R0 + 1, C_HORASSEM), "44");  // the legal week of March 2025
    EXPECT_EQ(f.Grid->TextMatrix(R0 + 1, C_DIASMES), "30");
    EXPECT_EQ(f.Grid->TextMatrix(R0 + 1, C_DIASSEM), "5");
    EXPECT_EQ(f.Grid->TextMatrix(R0 + 1, C_TSUELDO), "Mensual");
    EXPECT_EQ(f.Grid->TextMatrix(R0 + 1, C_TSUELDOCOD), "1");
    EXPECT_EQ(f.Grid->TextMatrix(R0 + 1, C_GRATIF), "-1");
    EXPECT_EQ(f.Grid->TextMatrix(R0 + 1, C_FLAG), "I");
    EXPECT_EQ(f.Grid->TextMatrix(R0 + 1, C_RUT), "22.222.222-2");
    // Below an empty row the employee cell does not open.
    EXPECT_EQ(f.Grid->EditCell(R0 + 3, C_EMPL), 0);
  }
  // Toggles around their first months.
  struct Toggle {
    long mes;
    int col;
    const char* first;
    const char* second;
    const char* msg;
  } toggles[] = {
      {202105, C_ADICAFP, "", "", "Esto aplica desde junio 2021."},
      {202106, C_ADICAFP, "Si", "", nullptr},
      {202106, C_SEGCOVID, "Si", "", nullptr},
      {202108, C_RETENC3P, "", "", "Esto aplica desde septiembre 2021."},
      {202109, C_RETENC3P, "Si", "No", nullptr},
  };
  for (const Toggle& t : toggles) {
    FrmSueldos f;
    f.Frame().AnoMesBuscado = t.mes;
    Dlg().Limpia();
    f.Grid->EditCell(R0, t.col);
    EXPECT_EQ(f.Grid->TextMatrix(R0, t.col), QString::fromLatin1(t.first)) << t.mes << " " << t.col;
    f.Grid->EditCell(R0, t.col);
    EXPECT_EQ(f.Grid->TextMatrix(R0, t.col), QString::fromLatin1(t.second)) << t.mes << " " << t.col;
    if (t.msg) EXPECT_TRUE(Dlg().Vio(QString::fromUtf8(t.msg)));
  }
  // A closed month refuses every edit, the toggles and Aceptar included.
  ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=%1").arg(kMes));
  gPrivilegios = 16;
  FrmSueldos f;
  EXPECT_TRUE(f.Frame().MesCerrado);
  Dlg().Limpia();
  for (int c : {C_EMPL, C_SUELDOBASE, C_ADICAFP, C_RETENC3P}) EXPECT_EQ(f.Grid->EditCell(R0, c), 0) << c;
  EXPECT_EQ(Dlg().textos.size(), 4);
  EXPECT_TRUE(Dlg().Vio("No puede modificar sueldos"));
  EXPECT_FALSE(f.bt_Ok->isEnabled());
  f.Grid->SetTextMatrix(R0, C_FLAG, "U");
  EXPECT_FALSE(f.SaveSueldos());
}

TEST_P(SueldosTest, AceptarEscribeLasColumnasBorraLiquidacionYRegistraMovimientos) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET FTermino=%1 WHERE idEmpl=%2").arg(Dia(2025, 2, 15)).arg(b));
  const long sa = Sueldo(a, "SueldoBase, ImpSIS, Comision", "500000, 600000, 1000");
  ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(kMes).arg(a));
  FrmSueldos f;
  ASSERT_TRUE(Escribe(f, R0, C_SUELDOBASE, "650000"));
  ASSERT_TRUE(Escribe(f, R0, C_IMPSIS, ""));
  ASSERT_TRUE(Escribe(f, R0, C_COLAC, "20000"));
  ASSERT_TRUE(Escribe(f, R0, C_HEXT50, "1:30"));
  ASSERT_TRUE(Escribe(f, R0, C_COMISION, ""));
  // Days not worked are typed elsewhere after May 2018; the row's cell
  // carries them as a copy or an older month would.
  f.Grid->SetTextMatrix(R0, C_DIASNOTRAB, "3");
  ASSERT_TRUE(EligeEmpl(f, R0 + 1, b));
  ASSERT_TRUE(Escribe(f, R0 + 1, C_SUELDOBASE, "400000"));
  ASSERT_TRUE(f.SaveSueldos());
  EXPECT_EQ(gResForm, 1);
  RsPtr rs = OpenRs(conn(), QStringLiteral("SELECT SueldoBase, ImpSIS, Colac, HorasExt, Comision, DiasNoTrab, Gratific "
                                           "FROM Sueldos WHERE idSueldos=%1").arg(sa));
  ASSERT_TRUE(rs && !rs->Eof());
  EXPECT_EQ(FldVal(rs, 0).toDouble(), 650000);
  EXPECT_TRUE(rs->Fields(1).Value.isNull());
  EXPECT_EQ(FldVal(rs, 2).toDouble(), 20000);
  EXPECT_EQ(FldVal(rs, 3).toDouble(), 1.5);
  EXPECT_TRUE(rs->Fields(4).Value.isNull());
  EXPECT_EQ(FldVal(rs, 5).toDouble(), 3);
  CloseRs(rs);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(a)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Gratific FROM Sueldos WHERE idEmpl=%1 AND AnoMes=%2").arg(b).arg(kMes)), -1);
  const long d1 = Dia(2025, 3, 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MovPersonal WHERE idEmpl=%1 AND TipoMov=11 AND Desde=%2 AND "
                                  "Hasta=%3").arg(a).arg(d1).arg(Dia(2025, 3, 3))), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MovPersonal WHERE idEmpl=%1 AND TipoMov=12 AND Desde=%2 AND "
                                  "Hasta=%2").arg(b).arg(d1)), 1);
  EXPECT_EQ(f.Grid->TextMatrix(R0 + 1, C_FLAG), "");
  EXPECT_NE(f.Grid->TextMatrix(R0 + 1, C_IDSUELDOS), "");
  // Saving the rows again adds no second movement.
  GridRowFlag(f.Grid, R0, "U", C_IDSUELDOS, C_FLAG);
  GridRowFlag(f.Grid, R0 + 1, "U", C_IDSUELDOS, C_FLAG);
  ASSERT_TRUE(f.SaveSueldos());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MovPersonal WHERE TipoMov IN (11, 12)")), 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE AnoMes=%1").arg(kMes)), 2);
}

// Trial: "1.000.000.000.000" pasted in the base salary was cut to 1.000.000,
// "abc" in the meal allowance stored as 0, a negative base or meal allowance
// stored. Each is refused at the cell, naming the field; -1 and -2 are the
// base salary's codes and stay.
TEST_P(SueldosTest, UnMontoQueNoSePuedeGuardarSeRechazaEnLaCelda) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  Sueldo(a, "SueldoBase, Colac", "500000, 20000");
  const struct {
    int col;
    const char* tipeado;
    const char* msg;  // "" when taken
  } casos[] = {
      {C_SUELDOBASE, "1.000.000.000.000",
       "El valor de Sueldo base (1000000000000) supera el máximo que se puede guardar (2147483647)."},
      {C_COLAC, "99999999999", "El valor de Colación (99999999999) supera el máximo que se puede guardar (2147483647)."},
      {C_COLAC, "abc", "El valor de Asignación Colación ('abc') no es un número."},
      {C_COMISION, "12x", "El valor de Comisión ('12x') no es un número."},
      {C_SUELDOBASE, "-5", "El valor de Sueldo base no puede ser negativo."},
      {C_COLAC, "-100", "El valor de Colación no puede ser negativo."},
      {C_MOVILIZ, "-1", "El valor de Movilización no puede ser negativo."},
      {C_SUELDOBASE, "-1", ""},
      {C_SUELDOBASE, "-2", ""},
      {C_COLAC, "2.147.483.647", ""},
  };
  for (const auto& k : casos) {
    FrmSueldos f;
    const QString antes = f.Grid->TextMatrix(R0, k.col);
    Dlg().Limpia();
    EXPECT_EQ(Escribe(f, R0, k.col, QString::fromUtf8(k.tipeado)), !*k.msg) << k.tipeado;
    if (*k.msg) {
      EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8(k.msg)}) << k.tipeado;
      EXPECT_EQ(TxtToDbl(f.Grid->TextMatrix(R0, k.col)), TxtToDbl(antes)) << k.tipeado;
    }
  }
}

TEST_P(SueldosTest, ValidacionDetieneSinEscribir) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  const long sa = Sueldo(a, "SueldoBase", "500000");
  struct Caso {
    int col;
    const char* cell;
    const char* msg;
  } casos[] = {
      {C_SUELDOBASE, "", "Debe ingresar algún valor para "},
      {C_GRATIF, "-2", "Valor de gratificación inválido."},
      {C_DIASMES, "0", "Debe ingresar la cantidad de días mensuales según contrato para "},
      {C_DIASMES, "31", "La cantidad de días mensuales supera a los 30 para "},
      {C_HORASSEM, "0", "Debe ingresar la cantidad de horas semanales según contrato para "},
      {C_DIASSEM, "8", "La cantidad de días semanales es mayor que siete."},
      {C_HEXT50, "361", "La cantidad de horas extras supera a las del mes de "},
  };
  for (const Caso& k : casos) {
    FrmSueldos f;
    f.Grid->SetTextMatrix(R0, k.col, QString::fromUtf8(k.cell));
    f.Grid->SetTextMatrix(R0, C_COLAC, "777");
    GridRowFlag(f.Grid, R0, "U", C_IDSUELDOS, C_FLAG);
    Dlg().Limpia();
    EXPECT_FALSE(f.SaveSueldos()) << k.msg;
    EXPECT_TRUE(Dlg().Vio(QString::fromUtf8(k.msg))) << k.msg;
    EXPECT_EQ(f.Grid->TextMatrix(R0, C_FLAG), "U");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(Colac, 0) FROM Sueldos WHERE idSueldos=%1").arg(sa)), 0);
  }
  // 46 weekly hours warn and the save goes on; 360 overtime hours pass.
  FrmSueldos f;
  f.Grid->SetTextMatrix(R0, C_HORASSEM, "46");
  f.Grid->SetTextMatrix(R0, C_HEXT50, "360");
  GridRowFlag(f.Grid, R0, "U", C_IDSUELDOS, C_FLAG);
  Dlg().Limpia();
  EXPECT_TRUE(f.SaveSueldos());
  EXPECT_TRUE(Dlg().Vio("Advertencia"));
}

TEST_P(SueldosTest, UnaFallaDeshaceTodoYConservaLaGrilla) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo");
  Sueldo(a, "SueldoBase", "500000");
  const long sb = Sueldo(b, "SueldoBase", "400000");
  FrmSueldos f;
  ASSERT_TRUE(Escribe(f, R0, C_SUELDOBASE, "650000"));
  ASSERT_TRUE(Escribe(f, R0 + 1, C_SUELDOBASE, "450000"));
  // The second row's stored row vanished meanwhile: its UPDATE touches nothing.
  ExecSql(conn(), QStringLiteral("DELETE FROM Sueldos WHERE idSueldos=%1").arg(sb));
  gResForm = 2;
  EXPECT_FALSE(f.SaveSueldos());
  EXPECT_TRUE(Dlg().Vio("No se pudo grabar el detalle de sueldos"));
  EXPECT_EQ(gResForm, 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SueldoBase FROM Sueldos WHERE idEmpl=%1").arg(a)), 500000);
  EXPECT_EQ(f.Grid->TextMatrix(R0, C_FLAG), "U");
  EXPECT_EQ(f.Grid->TextMatrix(R0 + 1, C_FLAG), "U");
}

// The name column's list is built when a name is first edited, and again
// after each search: an employee added meanwhile appears once searched.
TEST_P(SueldosTest, ListaDeEmpleadosDeLaBusqueda) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  Sueldo(a, "SueldoBase", "500000");
  FrmSueldos f;
  auto enLista = [&f](long id) {
    int kind = 0;
    f.Grid->onBeforeEdit(R0 + 1, C_EMPL, kind);
    EXPECT_EQ(kind, FEd3Grid::EditList);
    for (int i = 0; i < f.mCbEmpl->ListCount(); ++i)
      if (f.mCbEmpl->ItemData(i).toLong() == id) return true;
    return false;
  };
  EXPECT_TRUE(enLista(a));
  const long b = NuevoEmp("22222222", "Bravo");
  EXPECT_FALSE(enLista(b));
  f.Buscar();
  EXPECT_TRUE(enLista(b));
  EXPECT_TRUE(enLista(a));
}

// A search shows the stored rows afresh: a cell the new rows leave empty
// keeps nothing of the rows shown before.
TEST_P(SueldosTest, BuscarDeNuevoNoDejaCeldasAnteriores) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  Sueldo(a, "SueldoBase, PTPesado", "500000, 0.02");
  FrmSueldos f;
  EXPECT_EQ(f.Grid->TextMatrix(R0, C_TPESADO), " 2%");
  ExecSql(conn(), QStringLiteral("UPDATE Sueldos SET PTPesado=0 WHERE idEmpl=%1").arg(a));
  f.Buscar();
  EXPECT_EQ(f.Grid->TextMatrix(R0, C_TPESADO), "");
  EXPECT_EQ(f.Grid->TextMatrix(R0, C_PTPESADOPCT), "");
}

TEST_P(SueldosTest, CambiarElFiltroImpideGrabarHastaBuscar) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  Sueldo(a, "SueldoBase", "500000");
  FrmSueldos f;
  ASSERT_TRUE(f.bt_Ok->isEnabled());
  f.cb_Mes->setCurrentIndex(f.cb_Mes->currentIndex() == 0 ? 1 : 0);
  emit f.cb_Mes->Click();
  EXPECT_FALSE(f.bt_Ok->isEnabled());
  EXPECT_FALSE(f.Bt_CopyExcel->isEnabled());
  EXPECT_TRUE(f.bt_Buscar->isEnabled());
  GridRowFlag(f.Grid, R0, "U", C_IDSUELDOS, C_FLAG);
  EXPECT_FALSE(f.SaveSueldos());
  EXPECT_FALSE(f.CopySueldos());
  // Without privilege 16 Aceptar refuses even when called.
  gPrivilegios = 1;
  FrmSueldos g;
  EXPECT_FALSE(g.bt_Ok->isEnabled());
  GridRowFlag(g.Grid, R0, "U", C_IDSUELDOS, C_FLAG);
  EXPECT_FALSE(g.SaveSueldos());
}

TEST_P(SueldosTest, ImprimeYCopia) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  Sueldo(a, "SueldoBase", "500000");
  gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
  FrmSueldos f;
  f.Ch_VerZona->click();  // hides the zone column
  auto rec = std::make_unique<RecordingSurface>();
  RecordingSurface* prt = rec.get();
  auto antes = SetPrinter(std::move(rec));
  Dlg().Regla(QStringLiteral("El listado es más ancho"), MsgResult::Yes);
  Dlg().Regla(QStringLiteral("¿Desea mantener algunas columnas fijas"), MsgResult::Yes);
  EXPECT_GT(f.PrtSueldos(Printer()), 0);
  const PrtDoc doc = prt->LastDoc();
  SetPrinter(std::move(antes));
  EXPECT_GT(doc.width, doc.height);  // landscape
  QStringList textos;
  for (const PrtItem* it : RecordingSurface::Texts(doc)) textos << it->text;
  const QString todo = textos.join('|');
  EXPECT_TRUE(todo.contains(f.windowTitle()));
  EXPECT_TRUE(todo.contains(f.cb_Mes->currentText() + " " + f.cb_Ano->currentText()));
  EXPECT_FALSE(todo.contains("Extrema"));
  EXPECT_TRUE(todo.contains("Alba Vera, Ana"));
  ASSERT_TRUE(f.CopySueldos());
  const QStringList lineas = QGuiApplication::clipboard()->text().split("\r\n");
  ASSERT_GE(lineas.size(), 5);
  EXPECT_EQ(lineas[0], f.windowTitle());
  EXPECT_EQ(lineas[1], "Comercial Sur Ltda");
  EXPECT_EQ(lineas[2], "Mes: \t" + f.cb_Mes->currentText() + " " + f.cb_Ano->currentText());
  EXPECT_EQ(lineas[3], "C. Costo: \t(todos)");
}

// The copy of the previous month raises salaries equal to last month's IMM,
// or between the two IMMs, to this month's; without last month's UF row
// (its IMM unknown) it raises none.
TEST_P(SueldosTest, CopiaDelMesAnteriorActualizaElIMM) {
  if (IsSkipped()) return;
  struct Caso {
    double base;
    double conUfPrevio;
    double sinUfPrevio;
  } casos[] = {{500000, 510000, 500000}, {505000, 510000, 505000}, {510000, 510000, 510000},
               {600000, 600000, 600000}, {2999, 2999, 2999}};
  std::vector<long> ids;
  for (const Caso& k : casos) {
    const long e = NuevoEmp(QString::number(10000000 + static_cast<long>(k.base)), QStringLiteral("E%1").arg(ids.size()));
    Sueldo(e, "SueldoBase", StrNumPunto(k.base), 202502);
    ids.push_back(e);
  }
  ExecSql(conn(), "DELETE FROM UF WHERE AnoMes IN (202502, 202503)");
  ExecSql(conn(), "INSERT INTO UF (AnoMes, ValorUF, IMM) VALUES (202503, 38500, 510000)");
  for (bool conPrevio : {true, false}) {
    if (conPrevio) ExecSql(conn(), "INSERT INTO UF (AnoMes, ValorUF, IMM) VALUES (202502, 38400, 500000)");
    else ExecSql(conn(), "DELETE FROM UF WHERE AnoMes=202502");
    FrmSueldos f;
    f.LoadSueldos(true, false);
    for (size_t i = 0; i < ids.size(); ++i) {
      int r = R0;
      while (r < f.Grid->Rows() && f.Grid->TextMatrix(r, C_IDEMPL) != QString::number(ids[i])) ++r;
      ASSERT_LT(r, f.Grid->Rows());
      const double esperado = conPrevio ? casos[i].conUfPrevio : casos[i].sinUfPrevio;
      EXPECT_EQ(TxtToDbl(f.Grid->TextMatrix(r, C_SUELDOBASE)), esperado) << casos[i].base << " " << conPrevio;
      EXPECT_EQ(f.Grid->TextMatrix(r, C_FLAG), "I");
      EXPECT_EQ(f.Grid->TextMatrix(r, C_IDSUELDOS), "");
    }
    EXPECT_EQ(Dlg().Vio("Se actualizaron 2 remuneraciones de IMM."), conPrevio);
    Dlg().Limpia();
  }
}

// The copy of the previous month leaves out an employee whose termination
// falls before the new month (the last day of February included), as it
// leaves out one no longer marked current; one terminated during the new
// month, or never, is copied.
TEST_P(SueldosTest, CopiaSinLosTerminadosAntesDelMes) {
  if (IsSkipped()) return;
  struct Caso {
    const char* ap;
    long termino;  // day number; 0: none
    int activo;
    bool copiado;
  } casos[] = {
      {"Alba", 0, 1, true},
      {"Bravo", DiaSerial(2025, 2, 28), 1, false},
      {"Cano", DiaSerial(2025, 1, 31), 1, false},
      {"Dura", DiaSerial(2025, 3, 1), 1, true},
      {"Eliz", DiaSerial(2025, 3, 31), 1, true},
      {"Faro", 0, 0, false},
  };
  std::vector<long> ids;
  for (const Caso& k : casos) {
    const long e = NuevoEmp(QString::number(11111111 + static_cast<long>(ids.size())), QString::fromUtf8(k.ap));
    ExecSql(conn(), QStringLiteral("UPDATE Empleados SET FTermino=%1, Activo=%2 WHERE idEmpl=%3").arg(k.termino).arg(k.activo).arg(e));
    Sueldo(e, "SueldoBase", "600000", 202502);
    ids.push_back(e);
  }
  FrmSueldos f;
  f.LoadSueldos(true, false);
  for (size_t i = 0; i < ids.size(); ++i) {
    bool hay = false;
    for (int r = R0; r < f.Grid->Rows(); ++r) hay = hay || f.Grid->TextMatrix(r, C_IDEMPL) == QString::number(ids[i]);
    EXPECT_EQ(hay, casos[i].copiado) << casos[i].ap;
  }
}

// The copy leaves the bonus amounts behind after a month whose bonus text is
// a one-off bonus (in any case of letters), when this month also has one.
TEST_P(SueldosTest, CopiaSinBonoTrasUnBonoUnico) {
  if (IsSkipped()) return;
  gEmprOpciones.PrtLiq = 0;  // the bonus columns show
  const long a = NuevoEmp("11111111", "Alba");
  Sueldo(a, "SueldoBase, Bono", "500000, 40000", 202502);
  Mes(202502, false, 0);
  struct Caso {
    const char* previo;
    const char* actual;
    bool copiaBono;
  } casos[] = {
      {"Navidad", "Producción", false}, {"NAVIDAD", "Producción", false}, {"septiembre", "Vacaciones", false},
      {"Producción", "Producción", true}, {"Vacaciones", "Navidad", true}, {"Navidad", "", true},
      {"", "Producción", true},
  };
  for (const Caso& k : casos) {
    ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET TxBono='%1' WHERE AnoMes=202502").arg(QString::fromUtf8(k.previo)));
    ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET TxBono='%1' WHERE AnoMes=%2").arg(QString::fromUtf8(k.actual)).arg(kMes));
    // The open company's month, as the main window holds it.
    gRegAnoMesEmpr = RegAnoMesEmprT();
    ASSERT_TRUE(LoadAnoMesEmpr(kMes, gRegAnoMesEmpr));
    FrmSueldos f;
    EXPECT_EQ(f.Grid->TextMatrix(1, C_BONO), QString::fromUtf8(k.actual));
    f.LoadSueldos(true, false);
    EXPECT_EQ(f.Grid->TextMatrix(R0, C_IDEMPL), QString::number(a));
    EXPECT_EQ(f.Grid->TextMatrix(R0, C_BONO), k.copiaBono ? "40.000" : "") << k.previo << " / " << k.actual;
    EXPECT_EQ(f.Grid->TextMatrix(1, C_BONO), k.copiaBono ? QString::fromUtf8(k.actual) : QString()) << k.previo;
    // The month's stored text stays.
    EXPECT_EQ(Val(QStringLiteral("SELECT TxBono FROM AnoMesEmpr WHERE AnoMes=%1").arg(kMes)).toString(),
              QString::fromUtf8(k.actual));
  }
}

// Owners paid the AFP cap: a salary in pesos equal to last month's cap at
// last month's UF becomes this month's cap at this month's UF (both UFs
// needed); one in UF equal to last month's cap becomes this month's. The old
// pension regime's cap is 60 UF in every month.
TEST_P(SueldosTest, CopiaActualizaElSueldoEmpresarial) {
  if (IsSkipped()) return;
  struct Caso {
    bool patronal;
    double base;
    double conUf;  // this month's UF known
    double sinUf;  // this month without UF
  } casos[] = {
      {true, 2304000, 2310000, 2304000},   // 60 x 38.400 -> 60 x 38.500
      {true, 2304001, 2304001, 2304001},   // one peso away
      {false, 2304000, 2304000, 2304000},  // not an owner
      {true, 60, 60, 60},                  // in UF: counted, the cap is the same
      {true, 59.5, 59.5, 59.5},
  };
  std::vector<long> ids;
  for (const Caso& k : casos) {
    const long e = NuevoEmp(QString::number(20000000 + static_cast<long>(ids.size())), QStringLiteral("P%1").arg(ids.size()));
    ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Patronal=%1, Regimen=1 WHERE idEmpl=%2").arg(k.patronal ? 1 : 0).arg(e));
    Sueldo(e, "SueldoBase", StrNumPunto(k.base), 202502);
    ids.push_back(e);
  }
  ExecSql(conn(), "DELETE FROM UF WHERE AnoMes IN (202502, 202503)");
  ExecSql(conn(), "INSERT INTO UF (AnoMes, ValorUF, IMM) VALUES (202502, 38400, 500000)");
  for (bool conUf : {true, false}) {
    ExecSql(conn(), "DELETE FROM UF WHERE AnoMes=202503");
    ExecSql(conn(), QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, IMM) VALUES (202503, %1, 500000)").arg(conUf ? 38500 : 0));
    Dlg().Limpia();
    FrmSueldos f;
    f.LoadSueldos(true, false);
    for (size_t i = 0; i < ids.size(); ++i) {
      int r = R0;
      while (r < f.Grid->Rows() && f.Grid->TextMatrix(r, C_IDEMPL) != QString::number(ids[i])) ++r;
      ASSERT_LT(r, f.Grid->Rows());
      EXPECT_EQ(TxtToDbl(f.Grid->TextMatrix(r, C_SUELDOBASE)), conUf ? casos[i].conUf : casos[i].sinUf)
          << casos[i].base << " " << conUf;
    }
    EXPECT_TRUE(Dlg().Vio(QStringLiteral("Se actualizaron %1 remuneraciones de Sueldo Empresarial.").arg(conUf ? 2 : 1)))
        << Dlg().textos.join(" | ").toStdString();
    EXPECT_EQ(Dlg().Vio(QString::fromUtf8("¡¡ATENCION!!\nNo se ha ingresado el valor de la UF para este mes.")), !conUf);
  }
}

// Filtering one cost centre, an employee chosen for a row may not have a
// saved row of the month in the row's cost centre: a row deleted and not yet
// saved still holds the employee there.
TEST_P(SueldosTest, EmpleadoConSueldoEnElCentroDeCostoDeLaFila) {
  if (IsSkipped()) return;
  const long cc1 = InsertOutputId(conn(), "INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (1, 'ADM', 'Adm', 1)", "idCCosto");
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo");
  Sueldo(a, "SueldoBase, idCCosto", QStringLiteral("500000, %1").arg(cc1));
  Sueldo(b, "SueldoBase, idCCosto", QStringLiteral("400000, %1").arg(cc1));
  struct Caso {
    long ccFila;      // cost centre of the row that gets a
    const char* msg;  // nullptr: accepted
  } casos[] = {
      {cc1, "El empleado Alba Vera, Ana ya tiene un sueldo asignado en el Centro de Costo ADM"},
      {0, nullptr},
  };
  for (const Caso& k : casos) {
    FrmSueldos f;
    LstSelItemData(f.Cb_CCosto, cc1);
    f.Buscar();
    ASSERT_EQ(f.Grid->TextMatrix(R0, C_IDEMPL), QString::number(a));
    f.Grid->FlxGrid()->SelectCell(R0, C_EMPL);
    Dlg().Regla(QString::fromUtf8("¿Está seguro"), MsgResult::Yes);
    f.bt_Del->click();
    ASSERT_EQ(f.Grid->TextMatrix(R0, C_FLAG), "D");
    f.Grid->SetTextMatrix(R0 + 2, C_IDCCOSTO, k.ccFila ? QString::number(k.ccFila) : QString());
    Dlg().Limpia();
    EXPECT_EQ(EligeEmpl(f, R0 + 2, a), k.msg == nullptr) << k.ccFila;
    if (k.msg) EXPECT_TRUE(Dlg().Vio(QString::fromUtf8(k.msg))) << Dlg().textos.join(" | ").toStdString();
    else EXPECT_TRUE(Dlg().textos.isEmpty()) << Dlg().textos.join(" | ").toStdString();
  }
}

// The window fills the grid's height with rows as it grows, hides the view
// options and gives the note half its height when maximised; the name
// column is in view from the start and after printing.
TEST_P(SueldosTest, AlCambiarDeTamanoLasFilasLlenanLaGrilla) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  Sueldo(a, "SueldoBase", "500000");
  FrmSueldos f;
  f.resize(1000, 500);
  f.show();
  QApplication::processEvents();
  EXPECT_EQ(f.Grid->FlxGrid()->LeftCol(), 0);
  const int antes = f.Grid->Rows();
  f.Fr_OptVista->setVisible(true);
  f.resize(1000, 900);
  QApplication::processEvents();
  EXPECT_GT(f.Grid->Rows(), antes);
  FlexGrid* g = f.Grid->FlxGrid();
  const int ultima = g->Rows() - 1;
  EXPECT_GE(g->RowPos(ultima) + g->RowHeight(ultima), PxToTwips(g->viewport()->height()));
  EXPECT_FALSE(f.Fr_OptVista->isVisible());
  EXPECT_EQ(f.Tx_Nota->height(), f.mAltoNota);
  f.showMaximized();
  QApplication::processEvents();
  EXPECT_TRUE(f.isMaximized());
  EXPECT_EQ(f.Tx_Nota->height(), f.mAltoNota / 2);
  // Printing walks the cells; the user's cell and view come back.
  g->SelectCell(R0, C_SUELDOBASE);
  auto antesPrt = SetPrinter(std::make_unique<RecordingSurface>());
  Dlg().Regla(QStringLiteral("El listado es más ancho"), MsgResult::Yes);
  Dlg().Regla(QStringLiteral("¿Desea mantener algunas columnas fijas"), MsgResult::Yes);
  EXPECT_GT(f.PrtSueldos(Printer()), 0);
  SetPrinter(std::move(antesPrt));
  EXPECT_EQ(g->Row(), R0);
  EXPECT_EQ(g->Col(), C_SUELDOBASE);
  EXPECT_EQ(g->LeftCol(), 0);
  f.hide();
}

// The window as a user sees it, at the size it opens and with the view
// options open (ZDR_SCREENSHOT_DIR).
TEST_P(SueldosTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  Sueldo(NuevoEmp("11111111", "Alba"), "SueldoBase, Colac, HorasExt", "650000, 40000, 2.5");
  Sueldo(NuevoEmp("22222222", "Bravo"), "SueldoBase, Gratific, AdicAfp", "2.5, -1, 1");
  Sueldo(NuevoEmp("33333333", "Cruz"), "SueldoBase, DiasLicenc, Moviliz", "25000, 3, 15000");
  FrmSueldos f;
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/FrmSueldos.png"));
  f.Bt_OptVista->click();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/FrmSueldos-opciones.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(SueldosTest);
}  // namespace
