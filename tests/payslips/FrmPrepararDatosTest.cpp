// The review of a month's data before emission: its rows for the fixture
// month, the single findings, the months compared, printing and copying.
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>

#include "Ctl.h"
#include "EmisionFixture.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FrmEmitirLiq.h"
#include "FrmPrepararDatos.h"
#include "FrmPrtNLiquid.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "PrintSurface.h"
#include "TextosTestSupport.h"

namespace {

// The closing row of the review; its presence in the grid is how these tests tell that no finding
// blocks the emission of payslips.
const QString kListos = QStringLiteral("Los datos están listos para emitir liquidaciones.");

// Adds to EmisionTest the March 2026 company-month record, four family-allowance brackets for that
// month and employee 44, who has no salary row there; several findings below are built on that
// missing row.
class FrmPrepararDatosTest : public EmisionTest {
 protected:
  void SetUp() override {
    EmisionTest::SetUp();
    if (IsSkipped()) return;
    // The company id is cleared before the record is loaded again for 202603; SingleFindings
    // repeats this pair after each case's SQL, so the global record reflects changes such as a new
    // PorcSeguro.
    gRegAnoMesEmpr.idEmpresa = -1;
    LoadAnoMesEmpr(202603, gRegAnoMesEmpr);
    // Brackets 1 to 4 with amounts 1000, 2000, 3000 and 4000, and both income bounds 0.
    for (int t = 1; t <= 4; ++t)
      ExecOk(QStringLiteral("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES "
                            "(202603, %1, %2, 0, 0)")
                 .arg(t)
                 .arg(1000 * t));
    // Employee 44 starts without a salary row in March; setting Activo to 1 turns that into a
    // missing base salary, and a bonus or health row for the employee becomes an orphan row.
    Empleado(44, QStringLiteral("PEDRO MORA"), 91, 1);
  }
  // The grid's rows below the heading, without the empty rows that fill it.
  static QStringList Filas(FrmPrepararDatos& f) {
    // Only column 0 is read, from the first row under the fixed heading rows.
    QStringList r;
    FlexGrid* g = f.Grid();
    // FixedRows is the start, so heading rows are never returned, whatever their count.
    for (int i = g->FixedRows(); i < g->Rows(); ++i) r << g->TextMatrix(i, 0);
    while (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    // Only trailing empty rows are dropped; the blank separator after the heading block stays, as
    // the expected lists show.
    return r;
  }
  // Opens a review form and, for a month other than the fixture's, picks it in the combos and
  // searches. For 201801 the month combo gets 201801 % 100 = 1 and the year combo 201801 / 100 =
  // 2018.
  static QStringList Revisa(long anoMes) {
    FrmPrepararDatos f;
    // The form reviews 202603 as soon as it is built, so no search is needed for that month.
    if (anoMes != 202603) {
      LstSelItemData(f.findChild<ComboBox*>("cb_Mes"), anoMes % 100);
      LstSelItemData(f.findChild<ComboBox*>("cb_Ano"), anoMes / 100);
      f.findChild<CommandButton*>("bt_Buscar")->click();
    }
    // Confirms which month the rows belong to before they are returned.
    EXPECT_EQ(f.AnoMesRev, anoMes);
    return Filas(f);
  }
};

// The fixture month with a notice of each kind: every step in its order,
// and the month is ready because none of them blocks the payslips.
TEST_P(FrmPrepararDatosTest, FixtureMonthListsEachStepInOrder) {
  // Every test of these fixtures returns here when its database engine is skipped.
  if (IsSkipped()) return;
  // Two February loans, both at installment 1 of 3 and of 10; the fixture's March data carries one
  // loan, hence "hay 2 ... sólo hay 1".
  ExecOk("INSERT INTO Prestamos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, NCuotas, CuotaActual) VALUES "
         "(3, 41, 202602, 'P', 2, 1000, 3, 1), (3, 42, 202602, 'P', 2, 50000, 10, 1)");
  // Savings defined in February for employee 41 but not in March produce the "pagos APV" row.
  ExecOk("INSERT INTO APVEmp (idEmpresa, AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV) VALUES (3, 202602, 41, 1, 2, 10000)");
  // An alert for one employee, inserted before the general one below.
  ExecOk("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (3, 202603, 42, 'Anticipo pendiente')");
  ExecOk("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (3, 202603, 0, 'Revisar bonos')");
  // Employee 44 has no salary row, so this bonus is an orphan.
  ExecOk("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, Monto) VALUES (3, 202603, 44, 'Bono', 1000)");
  FrmPrepararDatos f;
  EXPECT_EQ(f.windowTitle(), "Revisar datos para liquidación");
  EXPECT_EQ(Filas(f), (QStringList{
                          "Mes: Marzo de 2026",
                          "Tope Imponible AFP:  UF 90,00  -  $3.585.755",
                          "Tope Imponible Seguro Cesantía:  UF 135,20  -  $5.386.601",
                          "Cotizización Ley Sanna: 0,030%",
                          "",
                          "Prestamos: hay 2 prestamos del mes pasado que deberían estar y pero sólo hay 1.",
                          "Para Rojas Diaz, Ana no se han definido los pagos APV para este mes.",
                          "Alerta (todos): Revisar bonos",
                          "Alerta Soto Perez, Bruno: Anticipo pendiente",
                          "Para Pedro Mora hay Bonos que no están asociados a un Sueldo.",
                          "En este mes no se registran datos en Anticipos.",
                          "En este mes no se registran datos en Descuentos Varios.",
                          "En este mes no se registran datos en Créditos CCAF.",
                          "En este mes no se registran datos en Cuenta2 AFP.",
                          "En este mes no se registran datos en Cargas Retroactivas.",
                          "En este mes no se registran datos en Afiliado Voluntario.",
                          kListos,
                      }));
  // The search button starts disabled on the month already shown.
  EXPECT_FALSE(f.findChild<CommandButton*>("bt_Buscar")->isEnabled());
  // The grid fills its height with empty rows.
  EXPECT_GT(f.Grid()->Rows(), 1 + Filas(f).size());
}

// One finding each: whether its row appears, and whether it blocks the
// payslips (the closing line then missing).
TEST_P(FrmPrepararDatosTest, SingleFindings) {
  if (IsSkipped()) return;
  // One finding: the SQL that causes it, the month reviewed, the row expected and whether
  // readiness is lost.
  struct Caso {
    const char* what;
    QStringList sql;
    long mes;
    QString fila;  // expected row; empty: none of the kind
    QString clase;  // text that rows of the kind contain
    bool bloquea;
  };
  // Each case runs in its own transaction, so none sees another's changes.
  const Caso casos[] = {
      {"month without UF row: one problem, not three",
       {"DELETE FROM UF WHERE AnoMes=202603"}, 202603, "Falta ingresar última UF, UTM e IMM del mes.", "Falta ingresar",
       true},
      {"UTM missing", {"UPDATE UF SET ValorUTM=0 WHERE AnoMes=202603"}, 202603, "Falta ingresar la UTM del mes.",
       "Falta ingresar", true},
      {"IMM18 missing", {"UPDATE UF SET IMM18=0 WHERE AnoMes=202603"}, 202603,
       "Falta ingresar el Ingreso Mínimo Mensual (IMM) del mes.", "Falta ingresar", true},
      {"no AFP rates", {"DELETE FROM ComisAFP WHERE AnoMes=202603"}, 202603, "Falta ingresar comisión de AFP.",
       "Falta ingresar comisión", true},
      {"no tax brackets", {"DELETE FROM Impuestos WHERE AnoMes=202603"}, 202603, "Falta ingresar rangos de impuesto.",
       "rangos", true},
      {"base salary -1 accepted", {"UPDATE Sueldos SET SueldoBase=-1 WHERE idEmpl=42 AND AnoMes=202603"}, 202603, "",
       "falta sueldo base", false},
      {"base salary -2 reported", {"UPDATE Sueldos SET SueldoBase=-2 WHERE idEmpl=42 AND AnoMes=202603"}, 202603,
       "Para Luis Soto (Vigente) falta sueldo base en detalle de Sueldos.", "falta sueldo base", true},
      {"active without salary row", {"UPDATE Empleados SET Activo=1 WHERE idEmpl=44"}, 202603,
       "Para Pedro Mora (Vigente) falta sueldo base en detalle de Sueldos.", "falta sueldo base", true},
      // Only the employees current in the month: one terminated before it
      // (still marked "Vigente") is not asked for anything of it; one
      // terminated within it is.
      {"terminated the month before: no base salary asked",
       {"UPDATE Empleados SET Activo=1, FTermino=" + QString::number(PrimerDiaAnoMes(202603) - 1) + " WHERE idEmpl=44"},
       202603, "", "falta sueldo base", false},
      {"terminated on the month's last day: still asked",
       {"UPDATE Empleados SET Activo=1, FTermino=" + QString::number(PrimerDiaAnoMes(202604) - 1) + " WHERE idEmpl=44"},
       202603, "Para Pedro Mora (Vigente) falta sueldo base en detalle de Sueldos.", "falta sueldo base", true},
      {"terminated the month before: no AFP rate asked",
       {"INSERT INTO AFP (idAFP, AFP) VALUES (93, 'Uno')",
        "UPDATE Empleados SET idAFP=93, FTermino=" + QString::number(PrimerDiaAnoMes(202603) - 1) + " WHERE idEmpl=43"},
       202603, "", "no existe porcentaje", false},
      {"terminated the month before: last month's savings not missed",
       {"INSERT INTO APVEmp (idEmpresa, AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV) VALUES (3, 202602, 41, 1, 2, 10000)",
        "UPDATE Empleados SET FTermino=" + QString::number(PrimerDiaAnoMes(202603) - 1) + " WHERE idEmpl=41"},
       202603, "", "pagos APV", false},
      {"closed month: base salaries not listed",
       {"UPDATE Sueldos SET SueldoBase=-2 WHERE idEmpl=42 AND AnoMes=202602",
        "INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES (202602, 1, 1, 0, 0)"},
       202602, "", "falta sueldo base", false},
      {"AFP without rate",
       {"INSERT INTO AFP (idAFP, AFP) VALUES (93, 'Uno')", "UPDATE Empleados SET idAFP=93 WHERE idEmpl=43"}, 202603,
       "Para Alvarez Mena, Carla no existe porcentaje para calcular imposición de AFP Uno.", "no existe porcentaje",
       true},
      {"former regime skipped",
       {"INSERT INTO AFP (idAFP, AFP) VALUES (93, 'Uno')", "UPDATE Empleados SET idAFP=93, Regimen=1 WHERE idEmpl=43"},
       202603, "", "no existe porcentaje", false},
      {"without AFP skipped", {"UPDATE Empleados SET idAFP=-2 WHERE idEmpl=43"}, 202603, "", "no existe porcentaje",
       false},
      {"employer's own salary without accident insurance", {"UPDATE Empleados SET Patronal=1 WHERE idEmpl=43"}, 202603,
       "Para Alvarez Mena, Carla Ley 20894. Art. trigesimo. ( a partir del año 2018 obligatorio, para trabajadores "
       "independientes del art.89 DL 3500).",
       "Ley 20894", true},
      // What the payslip run refuses, by its rules: the review says so and
      // the month is not ready; what the emission adds itself is not missing.
      {"public fund without its row: the emission adds it", {"DELETE FROM IsapreEmp WHERE idEmpl=43"}, 202603, "",
       "Para Carla Alvarez falta", false},
      {"private insurer without the month's plan", {"DELETE FROM IsapreEmp WHERE idEmpl=41 AND AnoMes=202603"}, 202603,
       "Para Ana Rojas falta el valor del plan de su Isapre para el mes en Empleados >> Imposiciones de Salud.",
       "Para Ana Rojas falta", true},
      {"no insurer in the file and no row",
       {"DELETE FROM IsapreEmp WHERE idEmpl=43", "UPDATE Empleados SET idIsapre=0 WHERE idEmpl=43"}, 202603,
       "Para Carla Alvarez falta ingresar la institución de salud (Isapre o FONASA) del mes en Empleados >> "
       "Imposiciones de Salud.",
       "Para Carla Alvarez falta", true},
      {"daily wage without attendance", {"UPDATE Sueldos SET TSueldo=2, SueldoBase=27000 WHERE idEmpl=43"}, 202603,
       "Para Carla Alvarez (sueldo diario) falta ingresar la asistencia del mes en Empleados >> Asistencia Sueldos "
       "Diarios.",
       "sueldo diario", true},
      {"daily wage with an attendance lacking its Sundays",
       {"UPDATE Sueldos SET TSueldo=2, SueldoBase=27000 WHERE idEmpl=43",
        "INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES (202603, 43, 3, 20, NULL, 0)"},
       202603,
       "Para Carla Alvarez (sueldo diario) falta ingresar la asistencia del mes en Empleados >> Asistencia Sueldos "
       "Diarios.",
       "sueldo diario", true},
      {"daily wage with its attendance",
       {"UPDATE Sueldos SET TSueldo=2, SueldoBase=27000 WHERE idEmpl=43",
        "INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES (202603, 43, 3, 20, 5, 0)"},
       202603, "", "sueldo diario", false},
      {"health row without salary row",
       {"INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf) VALUES (3, 202603, 44, 1, 0)"}, 202603,
       "Para Pedro Mora hay Cotizaciones Salud que no están asociados a un Sueldo.", "Cotizaciones Salud", false},
      {"compensation-fund credits that stopped",
       {"INSERT INTO CredCaja (idEmpresa, AnoMes, idEmpl, NCuotas, CuotaActual) VALUES (3, 202602, 41, 5, 2)"}, 202603,
       "Descuentos CCAF: hay 1 descuentos del mes pasado que deberían estar y pero no hay ninguno.", "Descuentos CCAF",
       false},
      {"accident rate below the basic one", {"UPDATE AnoMesEmpr SET PorcSeguro=0.009 WHERE AnoMes=202603"}, 202603,
       "La tasa del Seguro de Accidentes accidente no debería ser inferior a 0,93%, verifique.", "Seguro de Accidentes",
       false},
      // January and February 2018 remind of the basic rate going from 0.95 % to 0.93 %; no other month does.
      {"2018 note: January above the new basic rate", {"UPDATE AnoMesEmpr SET PorcSeguro=0.0095 WHERE AnoMes=202603"},
       201801, "En enero 2018 la tasa del Seguro de Accidente básica bajó de 0,95% a 0,93%, corrija si es necesario.",
       "En enero 2018", true},
      {"2018 note: February above the new basic rate", {"UPDATE AnoMesEmpr SET PorcSeguro=0.0095 WHERE AnoMes=202603"},
       201802, "En enero 2018 la tasa del Seguro de Accidente básica bajó de 0,95% a 0,93%, corrija si es necesario.",
       "En enero 2018", true},
      {"2018 note: January at the new basic rate", {"UPDATE AnoMesEmpr SET PorcSeguro=0.0093 WHERE AnoMes=202603"},
       201801, "", "En enero 2018", true},
      {"2018 note: March 2018 above it", {"UPDATE AnoMesEmpr SET PorcSeguro=0.0095 WHERE AnoMes=202603"}, 201803, "",
       "En enero 2018", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    // Rolled back at the end of the loop; without it, a deleted UF row, for example, would block
    // every later case.
    ASSERT_TRUE(gDbConn->BeginTrans());
    for (const QString& s : c.sql) ExecOk(s);
    gRegAnoMesEmpr.idEmpresa = -1;
    // The reload follows the SQL, so an update to AnoMesEmpr is in the global record before the
    // review reads it.
    LoadAnoMesEmpr(202603, gRegAnoMesEmpr);
    const QStringList filas = Revisa(c.mes);
    // Filtering by the kind's text, not by the whole row, also catches extra rows of the kind, for
    // example three "Falta ingresar" rows where one is expected.
    const QStringList deLaClase = filas.filter(c.clase);
    if (c.fila.isEmpty())
      EXPECT_TRUE(deLaClase.isEmpty()) << deLaClase.join('|').toStdString();
    else
      EXPECT_EQ(deLaClase, QStringList{c.fila});
    // A blocking case must lose the closing row, and a non-blocking case must keep it.
    EXPECT_EQ(filas.contains(kListos), !c.bloquea);
    gDbConn->RollbackTrans();
  }
}

// Every line shows whole in its column, and the window that shows it fits a
// 1280-pixel screen.
TEST_P(FrmPrepararDatosTest, EveryLineShowsWhole) {
  if (IsSkipped()) return;
  // A daily wage without attendance gives the row that holds the employee's name twice over in
  // length.
  ExecOk("UPDATE Sueldos SET TSueldo=2, SueldoBase=27000 WHERE idEmpl=43");
  // The long name makes that row the widest one in the grid.
  ExecOk("UPDATE Empleados SET Nombre='ALVAREZ MENA DE LA FUENTE, CARLA ANDREA' WHERE idEmpl=43");
  FrmPrepararDatos f;
  // The form is shown and events are processed so that column widths and the viewport have their
  // final sizes before they are measured.
  f.show();
  QApplication::processEvents();
  const QFontMetrics fm(f.Grid()->font());
  QString larga;
  for (const QString& l : Filas(f))
    if (fm.horizontalAdvance(l) > fm.horizontalAdvance(larga)) larga = l;
  // If another row were wider, the check would no longer measure the long-name row it was set up
  // for.
  ASSERT_TRUE(larga.contains("(sueldo diario)")) << larga.toStdString();
  // ColWidth is in twips; after conversion it must leave at least 8 pixels beyond the text.
  EXPECT_GE(TwipsToPx(f.Grid()->ColWidth(0)), fm.horizontalAdvance(larga) + 8);
  EXPECT_LE(TwipsToPx(f.Grid()->ColWidth(0)), f.Grid()->viewport()->width());  // no part scrolled out of view
  EXPECT_LE(f.width(), 1280);
  int examinados = 0;
  // Returns the texts that do not fit and counts how many were looked at, so an empty list alone
  // cannot pass.
  const QStringList cortados = TextosCortados(&f, &examinados);
  EXPECT_GT(examinados, 0) << "no text of the window was examined";
  EXPECT_TRUE(cortados.isEmpty()) << cortados.join("|").toStdString();
}

// Seven employees with a bonus and no salary row in March give only six rows of that kind.
TEST_P(FrmPrepararDatosTest, SevenOrphanBonusRowsGiveSix) {
  if (IsSkipped()) return;
  for (int id = 61; id <= 67; ++id) {
    Empleado(id, QStringLiteral("HUERFANO %1").arg(id), 91, 1);
    ExecOk(QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, Monto) VALUES (3, 202603, %1, 'B', 1)")
               .arg(id));
  }
  // Employees 61 to 67 each have one orphan bonus, and only six are reported.
  EXPECT_EQ(Revisa(202603).filter("hay Bonos que no están asociados").size(), 6);
}

// January compares loans, credits and savings with December of the year before.
TEST_P(FrmPrepararDatosTest, JanuaryComparesWithDecember) {
  if (IsSkipped()) return;
  // A December 2025 loan with none in January 2026 gives "no hay ninguno".
  ExecOk("INSERT INTO Prestamos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, NCuotas, CuotaActual) VALUES "
         "(3, 41, 202512, 'P', 2, 1000, 3, 1)");
  // December savings for employee 42 with none in January give the "pagos APV" row for Bruno.
  ExecOk("INSERT INTO APVEmp (idEmpresa, AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV) VALUES (3, 202512, 42, 1, 2, 10000)");
  // 202601 selects month 1 and year 2026.
  const QStringList filas = Revisa(202601);
  EXPECT_TRUE(filas.contains("Prestamos: hay 1 prestamos del mes pasado que deberían estar y pero no hay ninguno."));
  EXPECT_TRUE(filas.contains("Para Soto Perez, Bruno no se han definido los pagos APV para este mes."));
  EXPECT_EQ(filas.first(), "Mes: Enero de 2026");
}

TEST_P(FrmPrepararDatosTest, PrintsAndCopiesTheGrid) {
  if (IsSkipped()) return;
  // Printing goes to a surface that records its documents; the previous printer is kept in antes
  // and put back at the end.
  auto rec = std::make_unique<RecordingSurface>();
  RecordingSurface* prt = rec.get();
  auto antes = SetPrinter(std::move(rec));
  CommonDialog dlg;
  // The global dialog pointer refers to a local object; it is cleared before dlg leaves scope.
  gPrtDlg = &dlg;
  {
    FrmPrepararDatos f;
    // A cancelled printer dialog prints nothing.
    TestDialogs().answer(MsgResult::Cancel);
    f.findChild<CommandButton*>("bt_Prt")->click();
    EXPECT_TRUE(prt->Documents().empty());
    TestDialogs().answer(MsgResult::Ok);
    f.findChild<CommandButton*>("bt_Prt")->click();
    ASSERT_EQ(prt->Documents().size(), 1u);
    // The title and the period are separate texts of the printed page.
    const PrtDoc& doc = prt->Documents().back();
    EXPECT_NE(RecordingSurface::FindText(doc, "Resultado de Revisión"), nullptr);
    EXPECT_NE(RecordingSurface::FindText(doc, "Período: Marzo 2026"), nullptr);
    // Rows of a left-aligned column are indented by two blanks.
    EXPECT_NE(RecordingSurface::FindText(doc, "  Mes: Marzo de 2026"), nullptr);
    EXPECT_NE(RecordingSurface::FindText(doc, "  " + kListos), nullptr);

    // Ctrl+C in the grid copies it whole under the window caption.
    QApplication::clipboard()->clear();
    QKeyEvent k(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    // The key event is sent to the grid itself, where the copy shortcut is handled.
    QApplication::sendEvent(f.Grid(), &k);
    QApplication::processEvents();
    const QString copia = QApplication::clipboard()->text();
    // Lines are separated by CR LF, and the window caption is the first line.
    EXPECT_TRUE(copia.startsWith("Revisar datos para liquidación\r\n")) << copia.left(80).toStdString();
    EXPECT_TRUE(copia.contains("\r\nMes: Marzo de 2026")) << copia.toStdString();
    EXPECT_TRUE(copia.contains(kListos));
  }
  gPrtDlg = nullptr;
  SetPrinter(std::move(antes));
}

// The fixture's tests run once for each database engine.
ZDR_INSTANTIATE_DB_ENGINES(FrmPrepararDatosTest);

}  // namespace

// With ZDR_SCREENSHOT_DIR set, both windows over the fixture month are saved
// there as pictures (to look at the layout).
namespace {
// Same fixture as the emission tests, with no additions.
class EmisionShot : public EmisionTest {};

TEST_P(EmisionShot, WindowsAsPictures) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // Without the directory there is nothing to save, so the test is skipped, not failed.
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  // Employee 41's March payslip is stored before the windows open.
  Guarda(41, 202603);
  ExecOk("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (3, 202603, 0, 'Revisar bonos')");
  {
    FrmEmitirLiq f;
    // The first and third employees of the list are selected.
    f.LsEmpl()->SetSelected(0, true);
    f.LsEmpl()->SetSelected(2, true);
    f.show();
    QApplication::processEvents();
    ASSERT_TRUE(f.grab().save(dir + "/emitir-liq.png"));
  }
  {
    FrmPrepararDatos f;
    // Moves the grid's current row to the third row before the picture is taken.
    f.Grid()->SetRow(2);
    f.show();
    QApplication::processEvents();
    ASSERT_TRUE(f.grab().save(dir + "/revisar-datos.png"));
  }
}

// The review of a month whose employee was terminated the month before
// (still marked "Vigente"), and the options of a batch of payslips.
TEST_P(EmisionShot, RevisarTrasUnTerminoYOpcionesDeImpresion) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  // Employee 44 is marked active but terminated on the last day of February.
  ExecOk("UPDATE Empleados SET Activo=1, FTermino=" + QString::number(PrimerDiaAnoMes(202603) - 1) +
         " WHERE idEmpl=44");
  {
    FrmPrepararDatos f;
    f.show();
    QApplication::processEvents();
    // EXPECT, not ASSERT, so the print-options pictures are still taken if this one fails.
    EXPECT_TRUE(GuardaPantalla(dir + "/revisar-datos-tras-termino.png"));
  }
  // Layout 0 shows "Dos por página" and layout 1 shows the copies box.
  for (int prtLiq : {0, 1}) {
    gEmprOpciones.PrtLiq = static_cast<int16_t>(prtLiq);
    FrmPrtNLiquid d;
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(GuardaPantalla(dir + QStringLiteral("/imprimir-seleccion-%1.png").arg(prtLiq)));
  }
  // PrtLiq is a global option; it is set back to 0 so later tests start with the first layout.
  gEmprOpciones.PrtLiq = 0;
}

// Screenshot tests also run once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(EmisionShot);
}  // namespace
