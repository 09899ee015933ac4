// The reliquidations window on both engines, driven by control name on the
// payroll tests' March 2026 month (company 3; 41 Ana Rojas, Habitat, private
// insurer; 42 Luis Soto, Modelo, FONASA; January and February stored).
//
// The calculation worked out by hand: 100,000 of kind 1 paid in March for
// January to March, March's UTM set to 60,000: UTMsMes 100,000 / 60,000 / 3 =
// 0.5556 -> 0.56, FijoMes 33,333.33 -> 33,333. Each month of 42, contribution
// base 800,000 -> 833,333: AFP 10.58 % 84,640 -> 88,166.6 = 88,167 (+3,527);
// health 7 % 56,000 -> 58,333.3 = 58,333 (+2,333), its fund share 6.45 %
// 51,600 -> 53,750.0 (+2,150); unemployment 0.6 % 4,800 -> 5,000 (+200), 2.4 %
// 19,200 -> 20,000 (+800); SIS 1.54 % 12,320 -> 12,833.3 = 12,833 (+513);
// accident 0.93 % 7,440 -> 7,750.0 (+310). The taxable base stays under 13.5
// UTM: no tax. Three months: AFP 10,581, health 6,999 (fund 6,450),
// unemployment 600 and 2,400, SIS 1,539, accident 930; Saldo 100,000 -
// 10,581 - 6,999 - 600 = 81,820.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <functional>
#include <memory>

#include "CertNum.h"
#include "Controls.h"
#include "DialogService.h"
#include "FEd3Grid.h"
#include "FrmReliquidaciones.h"
#include "GrabaTx.h"
#include "LstUtil.h"
#include "Marzo2026Fixture.h"
#include "MesGrid.h"
#include "Privilegios.h"
#include "Regional.h"
#include "Reliquidacion.h"
#include "ReliqFixture.h"
#include "ReliqReglas.h"

namespace {
using namespace reliqtest;

// The month typed in "Desde"/"Hasta" and the selection of the calculation,
// without a window.
TEST(ReliqReglasTest, MesesYSeleccion) {
  const struct {
    const char* texto;
    long mes;
  } meses[] = {{"03/2024", 202403}, {"3-2025", 202503}, {"3", 202603}, {"0", 202512}, {"12", 202612},
               {"13/2025", 0},      {"abc", 0},         {"", 0}};
  for (const auto& m : meses) EXPECT_EQ(LeeMesReliq(QString::fromLatin1(m.texto), 202603), m.mes) << m.texto;
  EXPECT_EQ(FmtMesMmAaaa(202403), QStringLiteral("03/2024"));
  for (int t : {0, 2, 5, -1}) EXPECT_EQ(TipoReliq(t), 1) << t;

  // Rows: id, employee, no result, marked. Passed over: unsaved rows; a
  // saved row left alone ends its employee's run.
  const std::vector<FilaCalcReliq> filas = {
      {1, 41, false, false},  // calculated, unmarked: left
      {2, 42, false, true},   // marked
      {3, 42, false, false},  // same employee as the last one recomputed
      {0, 42, true, true},    // not saved
      {4, 42, false, false},  // still 42's run
      {5, 43, true, false},   // no result
      {6, 44, false, false},  // ends the run
      {7, 43, false, false},  // 43 again, but after a row left alone
  };
  EXPECT_EQ(SeleccionCalculo(filas), (std::vector<int>{1, 2, 4, 5}));
}

// Two reliquidations of one employee by start month and id; kinds 0, 2 and
// NULL read as "Imp. y Trib."; a result without its fund or 3% share shows
// those cells empty; an empty month counts 0.
TEST_P(ReliqTest, CargaOrdenYFormatos) {
  if (IsSkipped()) return;
  const long b = Reliq(42, 202602, 202602, 50000, QStringLiteral("0"));
  const long a2 = Reliq(42, 202601, 202602, 70000, QStringLiteral("2"));
  const long a3 = Reliq(42, 202601, 202601, 30000, QStringLiteral("NULL"));
  const long c = Reliq(41, 202601, 202603, 100000, QStringLiteral("4"));
  ExecOk(QStringLiteral("UPDATE Reliquidacion SET UTMsMes=0.56, FijoMes=33333, DifImpuesto=1234, DifAFP=10581, "
                        "DifIsapre=6999, DifCCAF=6450, DifSegCesEmpl=600, DifRetenc3P=NULL, Saldo=81820, DifSISEmpr=1539, "
                        "DifSegAcc=930, DifSegCesEmpr=2400 WHERE idReliq=%1")
             .arg(a2));
  FrmReliquidaciones f;
  ASSERT_EQ(f.AnoMesPago(), 202603);
  EXPECT_EQ(f.La_nRec->text(), QStringLiteral("4 "));
  const long orden[] = {c, a2, a3, b};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(T(f, F0 + i, CRL_ID), QString::number(orden[i])) << i;
  EXPECT_EQ(T(f, F0, CRL_TIPO), QStringLiteral("Impon."));
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(T(f, F0 + i, CRL_TIPO), QStringLiteral("Imp. y Trib.")) << i;
    EXPECT_EQ(T(f, F0 + i, CRL_IMPTRIB), QStringLiteral("1")) << i;
  }
  const int r = F0 + 1;
  EXPECT_EQ(T(f, r, CRL_EMPL), QStringLiteral("Soto Diaz, Luis"));
  EXPECT_EQ(T(f, r, CRL_MONTO), QStringLiteral("70.000"));
  EXPECT_EQ(T(f, r, CRL_DESDE), QStringLiteral("Ene 2026"));
  EXPECT_EQ(T(f, r, CRL_HASTA), QStringLiteral("Feb 2026"));
  EXPECT_EQ(T(f, r, CRL_INICIO), QStringLiteral("202601"));
  EXPECT_EQ(T(f, r, CRL_UTMMES), QStringLiteral("0,56"));
  EXPECT_EQ(T(f, r, CRL_FIJOMES), QStringLiteral("33.333"));
  EXPECT_EQ(T(f, r, CRL_DIFIMPTO), QStringLiteral("1.234"));
  EXPECT_EQ(T(f, r, CRL_DIFSALUD), QStringLiteral("549"));
  EXPECT_EQ(T(f, r, CRL_DIFCCAF), QStringLiteral("6.450"));
  EXPECT_EQ(T(f, r, CRL_DIFRET3P), QString());
  EXPECT_EQ(T(f, r, CRL_SALDO), QStringLiteral("81.820"));
  EXPECT_EQ(T(f, r, CRL_DIFSEGCESEMPR), QStringLiteral("2.400"));
  EXPECT_EQ(T(f, F0 + 2, CRL_DIFCCAF), QString());  // never calculated
  EXPECT_EQ(T(f, F0 + 2, CRL_UTMMES), QStringLiteral("0,00"));

  LstSelItemData(f.cb_Mes, 2);
  emit f.cb_Mes->Click();
  EXPECT_TRUE(f.bt_Buscar->isEnabled());
  EXPECT_FALSE(f.bt_Ok->isEnabled());
  f.bt_Buscar->click();
  EXPECT_EQ(f.AnoMesPago(), 202602);
  EXPECT_EQ(f.La_nRec->text(), QStringLiteral("0 "));
  EXPECT_EQ(T(f, F0, CRL_ID), QString());
}

// The months typed: 24 months back accepted, 25 refused; the payment month
// refused as a start, accepted as an end; a bare number is a month of the
// payment year (0 the December before).
TEST_P(ReliqTest, MesesTecleados) {
  if (IsSkipped()) return;
  FrmReliquidaciones f;
  ASSERT_TRUE(Elige(f, F0, CRL_EMPL, 42));
  ASSERT_TRUE(Tipea(f, F0, CRL_DESCRIP, QStringLiteral("Bono")));
  ASSERT_TRUE(Tipea(f, F0, CRL_MONTO, QStringLiteral("1000")));
  EXPECT_EQ(T(f, F0, CRL_TIPO), QStringLiteral("Imp. y Trib."));  // the employee's default
  const QString pie = QStringLiteral("\r\nDebe ingresar mm/aaaa");
  const struct {
    int col;
    const char* texto;
    long mes;             // stored month, 0 refused
    const char* mensaje;  // the refusal
  } casos[] = {
      {CRL_DESDE, "03/2024", 202403, nullptr},
      {CRL_DESDE, "02/2024", 0, "El mes ingresado 02/2024 es muy antiguo."},
      {CRL_DESDE, "13/2025", 0, "El mes ingresado 13/2025 es muy antiguo."},
      {CRL_DESDE, "03/2026", 0, "El mes ingresado 03/2026 debe ser anterior al mes de reliquidación."},
      {CRL_DESDE, "3", 0, "El mes ingresado 03/2026 debe ser anterior al mes de reliquidación."},
      {CRL_DESDE, "", 0, "Debe ingresar un mes de inicio (mm/aaaa)."},
      {CRL_DESDE, "0", 202512, nullptr},
      {CRL_DESDE, "1", 202601, nullptr},
      {CRL_HASTA, "12/2025", 0, "El mes ingresado 12/2025 debe ser igual o posterior al mes inicial."},
      {CRL_HASTA, "", 0, "Debe ingresar un mes de término (mm/aaaa)."},
      {CRL_HASTA, "03/2026", 202603, nullptr},
      {CRL_HASTA, "2-2026", 202602, nullptr},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.texto);
    const int guarda = k.col == CRL_DESDE ? CRL_INICIO : CRL_TERMINO;
    const QString antes = T(f, F0, guarda);
    TestDialogs().clearShown();
    EXPECT_EQ(Tipea(f, F0, k.col, QString::fromLatin1(k.texto)), k.mes > 0);
    if (k.mes > 0) {
      EXPECT_EQ(T(f, F0, guarda), QString::number(k.mes));
      EXPECT_EQ(T(f, F0, k.col), FmtAnoMes(k.mes, 0));
      EXPECT_TRUE(TestDialogs().messages().isEmpty());
    } else {
      f.Grid->CancelEdit();
      EXPECT_EQ(T(f, F0, guarda), antes);
      const QString m = U(k.mensaje);
      EXPECT_EQ(TestDialogs().messages(), QStringList{m.startsWith(QStringLiteral("El mes")) ? m + pie : m});
      EXPECT_EQ(f.Grid->Col(), k.col);
    }
  }
  EXPECT_EQ(T(f, F0, CRL_FLAG), QStringLiteral("I"));
  EXPECT_EQ(T(f, F0, CRL_MARCA), QStringLiteral("M"));
}

// Cells are filled left to right; a new employee only below a row with its
// amount; a saved row keeps its employee.
TEST_P(ReliqTest, OrdenDeIngresoYEmpleadoFijo) {
  if (IsSkipped()) return;
  Reliq(42, 202601, 202602, 70000);
  FrmReliquidaciones f;
  const int nueva = F0 + 1;
  EXPECT_EQ(f.Grid->EditCell(nueva, CRL_DESDE), FEd3Grid::EditNone);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Debe ingresar ordenadamente por columna los datos"});
  TestDialogs().clearShown();
  EXPECT_EQ(f.Grid->EditCell(nueva + 1, CRL_EMPL), FEd3Grid::EditNone);  // the row above has no amount
  EXPECT_EQ(f.Grid->EditCell(nueva, CRL_EMPL), FEd3Grid::EditList);
  f.Grid->CancelEdit();
  EXPECT_EQ(f.Grid->EditCell(F0, CRL_RUT), FEd3Grid::EditNone);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(f.Grid->EditCell(F0, CRL_EMPL), FEd3Grid::EditNone);
  EXPECT_EQ(TestDialogs().messages(), QStringList{U("No puede cambiar el empleado de un dato ya generado, elimínelo y "
                                                    "agregue el nuevo empleado.")});
}

// Each check of the save: its message, its cell, and nothing written (a valid
// row above the faulty one stays unsaved too).
TEST_P(ReliqTest, ValidacionAntesDeGrabar) {
  if (IsSkipped()) return;
  const struct {
    int col;
    const char* texto;
    long oculto;  // the month behind a month cell (0: none)
    const char* mensaje;
    int celda;
  } casos[] = {
      {CRL_DESCRIP, "", 0, "Debe ingresar una descripción", CRL_DESCRIP},
      {CRL_MONTO, "0", 0, "Debe ingresar un monto.", CRL_MONTO},
      {CRL_DESDE, " ", 0, "Falta ingresar el mes de inicio (mm/aaaa).", CRL_DESDE},
      {CRL_HASTA, "", 0, "Falta ingresar el mes de término (mm/aaaa).", CRL_HASTA},
      {CRL_DESDE, "Feb 2024", 202402, "El mes de inicio es muy antiguo.", CRL_DESDE},
      {CRL_HASTA, "Dic 2025", 202512, "El mes de término es anterior al inicio.", CRL_HASTA},
      {CRL_HASTA, "Abr 2026", 202604, "El mes de término no puede ser posterior al mes de pago.", CRL_HASTA},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.mensaje);
    FrmReliquidaciones f;
    ASSERT_TRUE(Fila(f, F0, 41, QStringLiteral("Bono"), QStringLiteral("5000"), QStringLiteral("1"), QStringLiteral("2")));
    ASSERT_TRUE(Fila(f, F0 + 1, 42, QStringLiteral("Bono"), QStringLiteral("5000"), QStringLiteral("1"), QStringLiteral("2")));
    f.Grid->SetTextMatrix(F0 + 1, k.col, QString::fromLatin1(k.texto));
    if (k.oculto) f.Grid->SetTextMatrix(F0 + 1, k.col == CRL_DESDE ? CRL_INICIO : CRL_TERMINO, QString::number(k.oculto));
    TestDialogs().clearShown();
    f.bt_Ok->click();
    EXPECT_EQ(TestDialogs().messages(), QStringList{U(k.mensaje)});
    EXPECT_EQ(f.Grid->Row(), F0 + 1);
    EXPECT_EQ(f.Grid->Col(), k.celda);
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(Cuenta(QStringLiteral("Reliquidacion")), 0);
    EXPECT_EQ(T(f, F0, CRL_FLAG), QStringLiteral("I"));
  }
}

// A row typed and accepted: stored with its id read back, the payment month's
// payslip deleted with its notice, then calculated as worked out above.
TEST_P(ReliqTest, NuevaFilaGrabadaYCalculada) {
  if (IsSkipped()) return;
  SetUtmMarzo(60000);
  CalculaYGuarda(42);
  FrmReliquidaciones f;
  ASSERT_TRUE(Fila(f, F0, 42, QStringLiteral("Reajuste"), QStringLiteral("100000"), QStringLiteral("1"),
                   QStringLiteral("3")));
  f.bt_Ok->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_TRUE(TestDialogs().messages().value(0).startsWith(U("ATENCIÓN"))) << TestDialogs().messages().join('|').toStdString();
  ASSERT_EQ(Cuenta(QStringLiteral("Reliquidacion")), 1);
  const long id = static_cast<long>(ScalarDbl(QStringLiteral("SELECT idReliq FROM Reliquidacion")));
  EXPECT_EQ(T(f, F0, CRL_ID), QString::number(id));
  EXPECT_EQ(T(f, F0, CRL_MARCA), QString());
  EXPECT_EQ(Cuenta(QStringLiteral("Resumen WHERE idEmpl=42 AND AnoMes=202603")), 0);
  EXPECT_EQ(ScalarVar(QStringLiteral("SELECT Descrip FROM Reliquidacion")).toString(), QStringLiteral("Reajuste"));
  const struct {
    const char* col;
    double valor;
  } esperado[] = {{"Monto", 100000},        {"AnoMes", 202603},      {"AnoMesInicio", 202601}, {"AnoMesTermino", 202603},
                  {"ImpTrib", 1},           {"UTMsMes", 0.56},       {"FijoMes", 33333},       {"DifImpuesto", 0},
                  {"DifAFP", 10581},        {"DifIsapre", 6999},     {"DifCCAF", 6450},        {"DifSegCesEmpl", 600},
                  {"DifSegCesEmpr", 2400},  {"DifSISEmpr", 1539},    {"DifSegAcc", 930},       {"Saldo", 81820}};
  for (const auto& e : esperado) EXPECT_DOUBLE_EQ(R(id, e.col), e.valor) << e.col;
  EXPECT_EQ(Cuenta(QStringLiteral("DetReliq WHERE idReliq=%1").arg(id)), 3);
}

// Changing only the description keeps the results (no calculation); changing
// the amount resets every result and the month rows in the save, and the
// calculation writes them again.
TEST_P(ReliqTest, DescripcionYMontoCambiados) {
  if (IsSkipped()) return;
  const long id = Reliq(42, 202601, 202602, 300000, QStringLiteral("4"));
  ASSERT_TRUE(CalcReliquidacion(static_cast<int32_t>(id), 42, false, QStringLiteral("Luis Soto")));
  ExecOk(QStringLiteral("UPDATE Reliquidacion SET Fecha=1 WHERE idReliq=%1").arg(id));
  const double afp = R(id, "DifAFP");
  ASSERT_GT(afp, 0);
  {
    FrmReliquidaciones f;
    ASSERT_TRUE(Tipea(f, F0, CRL_DESCRIP, QStringLiteral("Reajuste IPC")));
    EXPECT_EQ(T(f, F0, CRL_FLAG), QStringLiteral("U"));
    EXPECT_EQ(T(f, F0, CRL_MARCA), QString());
    EXPECT_FALSE(f.cb_Mes->isEnabled());
    f.bt_Ok->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
  EXPECT_EQ(ScalarVar(QStringLiteral("SELECT Descrip FROM Reliquidacion")).toString(), QStringLiteral("Reajuste IPC"));
  EXPECT_EQ(R(id, "DifAFP"), afp);
  EXPECT_EQ(R(id, "Fecha"), 1);  // not calculated again
  EXPECT_EQ(Cuenta(QStringLiteral("DetReliq WHERE idReliq=%1").arg(id)), 2);

  FrmReliquidaciones f;
  ASSERT_TRUE(Tipea(f, F0, CRL_MONTO, QStringLiteral("150000")));
  EXPECT_EQ(T(f, F0, CRL_MARCA), QStringLiteral("M"));
  EXPECT_EQ(T(f, F0, CRL_DIFAFP), QString());
  ASSERT_TRUE(f.SaveGrid());
  for (const char* c : {"UTMsMes", "FijoMes", "DifImpuesto", "DifAFP", "DifIsapre", "DifSegCesEmpl", "DifSegCesEmpr",
                        "DifSISEmpr", "DifSegAcc", "DifRetenc3P", "Saldo"})
    EXPECT_EQ(R(id, c), 0) << c;
  EXPECT_EQ(Cuenta(QStringLiteral("Reliquidacion WHERE DifCCAF IS NULL")), 1);
  EXPECT_EQ(Cuenta(QStringLiteral("DetReliq WHERE idReliq=%1").arg(id)), 0);
  f.Calc(false);
  EXPECT_EQ(R(id, "FijoMes"), 75000);
  EXPECT_EQ(R(id, "DifAFP"), afp / 2);
  EXPECT_EQ(Cuenta(QStringLiteral("DetReliq WHERE idReliq=%1").arg(id)), 2);
  EXPECT_EQ(T(f, F0, CRL_MARCA), QString());
}

// Two workstations: B loaded a reliquidation of 310.000; A (a second real
// connection) makes it 320.000 before B's save. B's change and B's deletion
// are refused whole with the message; A's amount stays and nothing of B's is
// written. The calculation's results are no change of the row.
TEST_P(ReliqTest, OtroEquipoCambioLaReliquidacion) {
  if (IsSkipped()) return;
  const DbConn otro = openSecond();
  ASSERT_TRUE(otro);
  const struct {
    const char* nombre;
    const char* a;     // A's save
    bool eliminaB;     // B deletes the row, else changes its description
    bool rechaza;
  } casos[] = {
      {"cambiada", "UPDATE Reliquidacion SET Monto=320000", false, true},
      {"eliminada", "UPDATE Reliquidacion SET Monto=320000", true, true},
      {"calculada", "UPDATE Reliquidacion SET Saldo=5000, FijoMes=155000", false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ExecOk(QStringLiteral("DELETE FROM Reliquidacion"));
    const long id = Reliq(42, 202601, 202602, 310000);
    FrmReliquidaciones f;
    ASSERT_EQ(T(f, F0, CRL_ID), QString::number(id));
    if (c.eliminaB) {
      f.Grid->SelectCell(F0, CRL_DESCRIP);
      TestDialogs().answer(MsgResult::Yes);
      f.bt_Del->click();
      ASSERT_EQ(T(f, F0, CRL_FLAG), QStringLiteral("D"));
    } else {
      ASSERT_TRUE(Tipea(f, F0, CRL_DESCRIP, QStringLiteral("Reajuste IPC")));
    }
    ASSERT_GE(ExecSql(otro, QString::fromLatin1(c.a)), 0);
    TestDialogs().clearShown();
    EXPECT_EQ(f.SaveGrid(), !c.rechaza);
    if (!c.rechaza) {
      EXPECT_EQ(ScalarVar(QStringLiteral("SELECT Descrip FROM Reliquidacion")).toString(), QStringLiteral("Reajuste IPC"));
      continue;
    }
    EXPECT_TRUE(TestDialogs().messages().contains(
        QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.\r\n") + MsgFilaModificada()))
        << TestDialogs().messages().join('|').toStdString();
    EXPECT_EQ(R(id, "Monto"), 320000);
    EXPECT_EQ(ScalarVar(QStringLiteral("SELECT Descrip FROM Reliquidacion")).toString(), QStringLiteral("Reajuste"));
    EXPECT_FALSE(gDbConn->InTrans());
  }
}

// Two workstations: B's window is open on March, A (a second real
// connection) closes March, B changes a reliquidation and saves. Without the
// closed-month right the save is refused with the window's closed-month
// words, nothing is stored, B's typing stays and the window reads as on a
// closed month; with it (privileges 32 and 512) B is asked as a search of a
// closed month asks him, and Yes stores. Before, the change was stored into
// the closed month without a word.
TEST_P(ReliqTest, OtroEquipoCerroElMes) {
  if (IsSkipped()) return;
  const DbConn otro = openSecond();
  ASSERT_TRUE(otro);
  const QString pregunta = QStringLiteral("ATENCIÓN\r\n\r\nEste mes ya está cerrado");
  const struct {
    const char* nombre;
    long privilegios;
    bool graba;
  } casos[] = {
      {"sin el derecho", PrivVerRemun | PrivIngRemun, false},
      {"con el derecho", PrivVerRemun | PrivIngRemun | 32 | 512, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    gPrivilegios = c.privilegios;
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET Cierre=0 WHERE idEmpresa=3 AND AnoMes=202603"));
    ExecOk(QStringLiteral("DELETE FROM Reliquidacion"));
    Reliq(42, 202601, 202602, 310000);
    FrmReliquidaciones f;
    ASSERT_TRUE(Tipea(f, F0, CRL_DESCRIP, QStringLiteral("Reajuste IPC")));
    ASSERT_GE(ExecSql(otro, QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=3 AND AnoMes=202603")), 0);
    TestDialogs().clearShown();
    if (c.graba) TestDialogs().answer(MsgResult::Yes);
    EXPECT_EQ(f.SaveGrid(), c.graba) << TestDialogs().messages().join('|').toStdString();
    EXPECT_EQ(ScalarVar(QStringLiteral("SELECT Descrip FROM Reliquidacion")).toString(),
              c.graba ? QStringLiteral("Reajuste IPC") : QStringLiteral("Reajuste"));
    EXPECT_EQ(TestDialogs().messages().filter(pregunta).size(), c.graba ? 1 : 0)
        << TestDialogs().messages().join('|').toStdString();
    EXPECT_FALSE(gDbConn->InTrans());
    if (c.graba) continue;
    EXPECT_TRUE(TestDialogs().messages().contains(
        QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.\r\n") +
        U("No puede modificar reliquidaciones, porque ya han sido utilizados para la emisión de sueldos o el período "
          "aún no ha sido creado.")))
        << TestDialogs().messages().join('|').toStdString();
    EXPECT_EQ(T(f, F0, CRL_DESCRIP), QStringLiteral("Reajuste IPC"));
    EXPECT_FALSE(f.bt_Ok->isEnabled());
  }
}

// "&Eliminar" hides the row; the save deletes the header and its month rows
// and the payment month's payslip of the employee.
TEST_P(ReliqTest, EliminaFila) {
  if (IsSkipped()) return;
  const long id = Reliq(42, 202601, 202602, 300000);
  const long otra = Reliq(41, 202601, 202602, 300000);
  ASSERT_TRUE(CalcReliquidacion(static_cast<int32_t>(id), 42, false, QString()));
  CalculaYGuarda(42);
  FrmReliquidaciones f;
  ASSERT_EQ(T(f, F0 + 1, CRL_ID), QString::number(id));
  f.Grid->SelectCell(F0 + 1, CRL_DESCRIP);
  TestDialogs().answer(MsgResult::Yes);
  f.bt_Del->click();
  EXPECT_EQ(TestDialogs().messages().value(0), U("¿ Esta seguro de eliminar esta reliquidación ?"));
  EXPECT_EQ(T(f, F0 + 1, CRL_FLAG), QStringLiteral("D"));
  EXPECT_EQ(f.Grid->RowHeight(F0 + 1), 0);
  EXPECT_FALSE(f.cb_Ano->isEnabled());
  ASSERT_TRUE(f.SaveGrid());
  EXPECT_EQ(Cuenta(QStringLiteral("Reliquidacion WHERE idReliq=%1").arg(id)), 0);
  EXPECT_EQ(Cuenta(QStringLiteral("DetReliq WHERE idReliq=%1").arg(id)), 0);
  EXPECT_EQ(Cuenta(QStringLiteral("Reliquidacion WHERE idReliq=%1").arg(otra)), 1);
  EXPECT_EQ(Cuenta(QStringLiteral("Resumen WHERE idEmpl=42 AND AnoMes=202603")), 0);
  // The deleted row, hidden with its old key, is not calculated.
  TestDialogs().clearShown();
  f.Calc(false);
  EXPECT_EQ(R(otra, "FijoMes"), 150000);
}

// A numbered salary certificate of the start month's year is named after the
// save.
TEST_P(ReliqTest, AvisoDeCertificado) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (3, 42, 2026, 7)"));
  FrmReliquidaciones f;
  ASSERT_TRUE(Fila(f, F0, 42, QStringLiteral("Bono"), QStringLiteral("5000"), QStringLiteral("1"), QStringLiteral("2")));
  ASSERT_TRUE(Fila(f, F0 + 1, 41, QStringLiteral("Bono"), QStringLiteral("5000"), QStringLiteral("1"), QStringLiteral("2")));
  ASSERT_TRUE(f.SaveGrid());
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{U("Esta re-liquidación afecta el certificado n° 7 del año 2026 de Soto Diaz, Luis\r\nDebería "
                          "volver a emitirlo.")});
}

// A statement the database refuses: nothing of the save stays, the window
// says so and keeps its rows and marks.
TEST_P(ReliqTest, FallaDeshaceTodo) {
  if (IsSkipped()) return;
  const long id = Reliq(42, 202601, 202602, 300000);
  CalculaYGuarda(42);
  FrmReliquidaciones f;
  ASSERT_TRUE(Tipea(f, F0, CRL_DESCRIP, QStringLiteral("Cambiada")));
  ASSERT_TRUE(Fila(f, F0 + 1, 41, QStringLiteral("Bono"), QStringLiteral("5000"), QStringLiteral("1"), QStringLiteral("2")));
  RechazaInsert(QStringLiteral("Reliquidacion"), isPg());
  f.bt_Ok->click();
  EXPECT_NE(f.result(), QDialog::Accepted);
  EXPECT_TRUE(Ultimo().startsWith(U("No se pudieron grabar los cambios; no se guardó ninguno."))) << Ultimo().toStdString();
  EXPECT_EQ(ScalarVar(QStringLiteral("SELECT Descrip FROM Reliquidacion WHERE idReliq=%1").arg(id)).toString(),
            QStringLiteral("Reajuste"));
  EXPECT_EQ(Cuenta(QStringLiteral("Resumen WHERE idEmpl=42 AND AnoMes=202603")), 1);
  EXPECT_EQ(T(f, F0, CRL_FLAG), QStringLiteral("U"));
  EXPECT_EQ(T(f, F0 + 1, CRL_FLAG), QStringLiteral("I"));
  EXPECT_EQ(T(f, F0 + 1, CRL_ID), QString());
}

// An employee's first reliquidation recomputed recomputes his next ones (bForce
// recomputes what the rules pick even when calculated); another employee's
// calculated row is left alone.
TEST_P(ReliqTest, CalculoSeleccionYForzado) {
  if (IsSkipped()) return;
  const long a = Reliq(42, 202601, 202601, 30000);
  const long b = Reliq(42, 202602, 202602, 30000);
  const long c = Reliq(41, 202601, 202602, 30000);
  for (long id : {b, c}) {
    const int e = id == c ? 41 : 42;
    ASSERT_TRUE(CalcReliquidacion(static_cast<int32_t>(id), e, false, QString()));
    ExecOk(QStringLiteral("UPDATE Reliquidacion SET Fecha=1 WHERE idReliq=%1").arg(id));
  }
  FrmReliquidaciones f;
  f.Calc(false);  // a computed; b picked but already calculated
  EXPECT_GT(R(a, "FijoMes"), 0);
  EXPECT_EQ(R(b, "Fecha"), 1);
  EXPECT_EQ(R(c, "Fecha"), 1);
  f.Calc(true);  // a still shows no result: a and b again
  EXPECT_GT(R(b, "Fecha"), 1);
  EXPECT_EQ(R(c, "Fecha"), 1);
}

// While the calculation runs the window takes no clicks and shows its
// progress; afterwards its controls come back.
TEST_P(ReliqTest, CalculoBloqueaLaVentana) {
  if (IsSkipped()) return;
  Reliq(42, 202512, 202601, 20000);  // December has no payslip: a warning during the run
  FrmReliquidaciones f;
  struct Espia : ScriptedDialogs {
    std::function<void()> al;
    int messageBox(const QString& text, int style, const QString& title) override {
      if (al) al();
      return ScriptedDialogs::messageBox(text, style, title);
    }
  };
  auto espia = std::make_unique<Espia>();
  espia->setAutoOk(true);
  bool visto = false, alguno = true, progreso = false;
  espia->al = [&] {
    visto = true;
    alguno = f.bt_Calc->isEnabled() || f.bt_Ok->isEnabled() || f.bt_Cerrar->isEnabled() || f.Grid->isEnabled() ||
             f.cb_Mes->isEnabled();
    progreso = !f.Pb_Calc->isHidden();
  };
  auto previo = SetDialogService(std::move(espia));
  f.Calc(false);
  SetDialogService(std::move(previo));
  EXPECT_TRUE(visto);
  EXPECT_FALSE(alguno);
  EXPECT_TRUE(progreso);
  EXPECT_TRUE(f.bt_Calc->isEnabled());
  EXPECT_TRUE(f.bt_Cerrar->isEnabled());
  EXPECT_TRUE(f.Grid->isEnabled());
  EXPECT_TRUE(f.cb_Mes->isEnabled());
  EXPECT_TRUE(f.Pb_Calc->isHidden());
}

// Refusals of the calculation keep what is stored and leave the row without
// a result, so that the next run tries it again.
TEST_P(ReliqTest, RechazosSeReintentan) {
  if (IsSkipped()) return;
  const struct {
    const char* nombre;
    const char* rompe;
    const char* arregla;
    int respuesta;  // the answer to a question (0: none asked)
    const char* mensaje;
  } casos[] = {
      {"sin UTM", "UPDATE UF SET ValorUTM=0 WHERE AnoMes=202603", "UPDATE UF SET ValorUTM=69889 WHERE AnoMes=202603", 0,
       "Soto Diaz, Luis: Para reliquidar falta ingresar el valor de la UTM de Mar 2026"},
      {"sin sueldo", "UPDATE Sueldos SET AnoMes=202612 WHERE idEmpl=42 AND AnoMes=202603",
       "UPDATE Sueldos SET AnoMes=202603 WHERE idEmpl=42 AND AnoMes=202612", MsgResult::No,
       "Soto Diaz, Luis no tiene sueldo en este mes."},
      {"Fonasa y CCAF", "UPDATE AnoMesEmpr SET PorcCaja=0.04 WHERE idEmpresa=3 AND AnoMes=202601",
       "UPDATE AnoMesEmpr SET PorcCaja=0.0645 WHERE idEmpresa=3 AND AnoMes=202601", 0,
       "En la Reliquidación de Soto Diaz, Luis:  los meses tienen distinta distribución"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    ExecOk(QStringLiteral("DELETE FROM DetReliq"));
    ExecOk(QStringLiteral("DELETE FROM Reliquidacion"));
    const long id = Reliq(42, 202601, 202602, 300000);
    ExecOk(QString::fromLatin1(k.rompe));
    FrmReliquidaciones f;
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Yes);  // store before calculating
    if (k.respuesta) TestDialogs().answer(k.respuesta);
    f.bt_Calc->click();
    EXPECT_TRUE(TestDialogs().messages().join('|').contains(U(k.mensaje)))
        << TestDialogs().messages().join('|').toStdString();
    EXPECT_EQ(R(id, "FijoMes"), 0);
    EXPECT_EQ(T(f, F0, CRL_DIFCCAF), QString());
    EXPECT_TRUE(f.bt_Calc->isEnabled());
    ExecOk(QString::fromLatin1(k.arregla));
    TestDialogs().answer(MsgResult::Yes);
    f.bt_Calc->click();
    EXPECT_EQ(R(id, "FijoMes"), 150000);
    EXPECT_EQ(T(f, F0, CRL_DIFCCAF), QStringLiteral("19.350"));  // 6.45 % of 150,000, twice
  }
}

// "Aplicar" of the mass change: each refusal leaves the grid as it was.
TEST_P(ReliqTest, ModMasivaRechazos) {
  if (IsSkipped()) return;
  FrmReliquidaciones f;
  const struct {
    const char *monto, *descrip;
    int mesD, anoD, mesH, anoH;
    const char* mensaje;
  } casos[] = {
      {"", "Bono", 1, 2026, 2, 2026, "Ingrese un monto a aplicar."},
      {"1000", "Bono", 0, 2026, 2, 2026, "Debe ingresar el mes de inicio y mes de término."},
      {"1000", "Bono", 1, 2026, 0, 2026, "Debe ingresar el mes de inicio y mes de término."},
      {"1000", "Bono", 3, 2026, 2, 2026, "El orden de los meses es incorrecto."},
      {"1000", "Bono", 1, 2026, 4, 2026, "El mes final debe ser anterior o igual al mes de reliquidación."},
      {"1000", "  ", 1, 2026, 3, 2026, "Ingrese una descripción."},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.mensaje);
    f.Tx_Monto->SetText(QString::fromLatin1(k.monto));
    f.Tx_Descrip->SetText(QString::fromLatin1(k.descrip));
    auto pon = [](ComboBox* cb, int v) { v ? (void)LstSelItemData(cb, v) : cb->SetListIndex(-1); };
    pon(f.Cb_MesMD, k.mesD);
    pon(f.Cb_AnoMD, k.anoD);
    pon(f.Cb_MesMH, k.mesH);
    pon(f.Cb_AnoMH, k.anoH);
    TestDialogs().clearShown();
    f.Bt_AplicarMod->click();
    EXPECT_EQ(TestDialogs().messages(), QStringList{U(k.mensaje)});
    EXPECT_EQ(T(f, F0, CRL_IDEMPL), QString());
  }
}

// The mass change appends one row per employee the user may see (inactive
// ones too, never the private roll he may not see, only his cost centres),
// names that number in its question and silences the save's notices.
TEST_P(ReliqTest, ModMasivaAgregaFilas) {
  if (IsSkipped()) return;
  Empleado(43, QStringLiteral("PEDRO ARAYA"), 92, 1);
  Empleado(44, QStringLiteral("RAUL BRAVO"), 92, 1);
  ExecOk(QStringLiteral("UPDATE Empleados SET ApPaterno='ARAYA', Nombres='PEDRO', Activo=0 WHERE idEmpl=43"));
  ExecOk(QStringLiteral("UPDATE Empleados SET ApPaterno='BRAVO', Nombres='RAUL', Activo=1, RolPrivado=1 WHERE idEmpl=44"));
  Reliq(42, 202601, 202602, 70000);
  gVerRolPrivado = false;
  struct Caso {
    const char* ccostos;  // the user's cost centres
    std::vector<long> empleados;
  } casos[] = {{"", {43, 41, 42}}, {"5", {41}}};
  ExecOk(QStringLiteral("UPDATE Sueldos SET idCCosto=5 WHERE idEmpl=41"));
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.ccostos);
    gFiltroCCostoUsr = QString::fromLatin1(k.ccostos);
    FrmReliquidaciones f;
    f.Bt_ModMasiv->click();
    EXPECT_FALSE(f.Fr_ModMasiv->isHidden());
    f.Tx_Monto->SetText(QStringLiteral("50000"));
    f.Tx_Descrip->SetText(QStringLiteral(" Bono anual "));
    LstSelItemData(f.Cb_MesMD, 1);
    LstSelItemData(f.Cb_MesMH, 3);
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Yes);
    f.Bt_AplicarMod->click();
    EXPECT_EQ(TestDialogs().messages().value(0),
              U("Está seguro de aplicar este monto a los %1 empleados ?\r\nSe eliminarán del libro de remuneraciones "
                "aquellas que sean afectadas.")
                  .arg(k.empleados.size()));
    EXPECT_TRUE(f.Fr_ModMasiv->isHidden());
    EXPECT_FALSE(f.ConAviso());
    const int primera = k.ccostos[0] ? F0 : F0 + 1;  // the stored row of 42 is outside centre 5
    for (size_t i = 0; i < k.empleados.size(); ++i) {
      const int r = primera + static_cast<int>(i);
      EXPECT_EQ(T(f, r, CRL_IDEMPL), QString::number(k.empleados[i])) << i;
      EXPECT_EQ(T(f, r, CRL_FLAG), QStringLiteral("I"));
      EXPECT_EQ(T(f, r, CRL_MARCA), QStringLiteral("M"));
      EXPECT_EQ(T(f, r, CRL_DESCRIP), QStringLiteral("Bono anual"));
      EXPECT_EQ(T(f, r, CRL_MONTO), QStringLiteral("50.000"));
      EXPECT_EQ(T(f, r, CRL_DESDE), QStringLiteral("Ene 2026"));
      EXPECT_EQ(T(f, r, CRL_TERMINO), QStringLiteral("202603"));
    }
    EXPECT_EQ(T(f, primera + static_cast<int>(k.empleados.size()), CRL_IDEMPL), QString());
    if (k.ccostos[0]) {
      // No notice of the deleted payslip after the mass change.
      CalculaYGuarda(41);
      TestDialogs().clearShown();
      ASSERT_TRUE(f.SaveGrid());
      EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
      EXPECT_EQ(Cuenta(QStringLiteral("Resumen WHERE idEmpl=41 AND AnoMes=202603")), 0);
      EXPECT_EQ(Cuenta(QStringLiteral("Reliquidacion WHERE idEmpl=41 AND Monto=50000")), 1);
    }
  }
}

// Every writing action refuses by itself without privilege 16 and in a
// closed month, whatever its button shows; nothing is written.
TEST_P(ReliqTest, DerechosEnLasAcciones) {
  if (IsSkipped()) return;
  const long id = Reliq(42, 202601, 202602, 70000);
  const QString sinPriv = QString::fromUtf8(kMsgSinPrivGrabar);
  const QString cerrado = U("No puede modificar reliquidaciones, porque ya han sido utilizados para la emisión de "
                            "sueldos o el período aún no ha sido creado.");
  const QString eliminaCerrado = U("No puede eliminar esta Reliquidacion, porque ya han sido utilizados para la "
                                   "emisión de sueldos o el período aún no ha sido creado.");
  const struct {
    const char* accion;
    std::function<void(FrmReliquidaciones&)> hace;
    QString sinPriv, cerrado;
  } acciones[] = {
      {"Aceptar", [](FrmReliquidaciones& f) { f.SaveGrid(); }, sinPriv, cerrado},
      {"Eliminar", [](FrmReliquidaciones& f) { f.Elimina(); }, sinPriv, eliminaCerrado},
      {"Calcular Todas", [](FrmReliquidaciones& f) { f.CalcularTodas(); }, sinPriv, cerrado},
      {"Aplicar", [](FrmReliquidaciones& f) { f.AplicarModMasiva(); }, sinPriv, cerrado},
  };
  for (bool mesCerrado : {false, true}) {
    gPrivilegios = mesCerrado ? PrivVerRemun | PrivIngRemun : PrivVerRemun;
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET Cierre=%1 WHERE idEmpresa=3 AND AnoMes=202603").arg(mesCerrado ? 1 : 0));
    for (const auto& a : acciones) {
      SCOPED_TRACE(std::string(a.accion) + (mesCerrado ? " cerrado" : " sin privilegio"));
      FrmReliquidaciones f;
      EXPECT_FALSE(f.bt_Ok->isEnabled());
      EXPECT_FALSE(f.Bt_AplicarMod->isEnabled());
      f.Grid->SetTextMatrix(F0, CRL_DESCRIP, QStringLiteral("Cambiada"));
      f.Frame().MarcaFila(F0);
      f.Grid->SelectCell(F0, CRL_DESCRIP);
      TestDialogs().clearShown();
      a.hace(f);
      EXPECT_EQ(TestDialogs().messages(), QStringList{mesCerrado ? a.cerrado : a.sinPriv});
      EXPECT_EQ(ScalarVar(QStringLiteral("SELECT Descrip FROM Reliquidacion WHERE idReliq=%1").arg(id)).toString(),
                QStringLiteral("Reajuste"));
      EXPECT_EQ(T(f, F0, CRL_FLAG), QStringLiteral("U"));
    }
  }
}

// The window as the user sees it, for a look (ZDR_SCREENSHOT_DIR).
TEST_P(ReliqTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  SetUtmMarzo(60000);
  const long id = Reliq(42, 202601, 202603, 100000);
  ASSERT_TRUE(CalcReliquidacion(static_cast<int32_t>(id), 42, false, QStringLiteral("Soto Diaz, Luis")));
  Reliq(41, 202602, 202602, 40000, QStringLiteral("3"), QStringLiteral("Bono atrasado"));
  FrmReliquidaciones f;
  f.show();
  QApplication::processEvents();
  f.grab().save(QDir(dir).filePath(QStringLiteral("reliquidaciones.png")));
  f.Bt_ModMasiv->click();
  QApplication::processEvents();
  f.grab().save(QDir(dir).filePath(QStringLiteral("reliquidaciones-masiva.png")));
  f.hide();
}

ZDR_INSTANTIATE_DB_ENGINES(ReliqTest);

}  // namespace
