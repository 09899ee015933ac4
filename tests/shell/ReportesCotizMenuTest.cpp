// "&Reportes" > "Resumen Cotizaciones...", "Planillas Isapre..." as a user
// reaches them: the main window with a company open, its menu entries, the
// windows they open, and the workbook that "Ver" makes and opens.
#include <QApplication>
#include <QFile>
#include <QTimer>

#include "AppState.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmMain.h"
#include "MainTestSupport.h"
#include "PlanillaXls.h"

namespace {

class ReportesCotizMenuTest : public MainDbTest {
 protected:
  // The test sets PlanillaAbrir and gXlsExtInfo, so both are reset before the base TearDown clears
  // the rest.
  void TearDown() override {
    PlanillaAbrir = nullptr;
    gXlsExtInfo = ExtInfoRec{};
    MainDbTest::TearDown();
  }
  // Runs entry; while its window is up, act on it, then close it.
  static QString Abre(FrmMain& frm, const char* entry, const std::function<void(QWidget*)>& act) {
    QString opened;
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        t.stop();
        opened = w->objectName();
        act(w);
        // The window is closed after act in every case, even when act did not close it.
        w->close();
      }
    });
    t.start();
    frm.Click(entry);
    t.stop();
    return opened;
  }
};

// The test uses a company with month 202403, a test Isapre 3, employee 501 on that Isapre, and a
// Resumen row whose Isapre amount is 90000.
TEST_P(ReportesCotizMenuTest, SummaryAndIsapreSpreadsheetFromTheMenu) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  auto exec = [](const QString& sql) { ASSERT_GE(ExecSql(gDbConn, sql, false), 0) << sql.toStdString(); };
  // Row 3 is deleted first, so the insert with that id cannot collide with a row the schema may
  // already hold.
  exec("DELETE FROM Isapres WHERE idIsapre=3");
  exec("INSERT INTO Isapres (idIsapre, Isapre, Archivo) VALUES (3, 'Isapre Prueba', '')");
  exec(QString("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, NoLibroRemu) VALUES "
               "(501, %1, '12345678', 'A1', 'ANA', 'ROJAS', 'SOTO', 0)")
           .arg(id));
  exec(QString("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre) VALUES (%1, 202403, 501, 3)").arg(id));
  exec(QString("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, ImponPrev, Isapre, AdicIsapre, CotSalud21227, CCAF) VALUES "
               "(%1, 501, 202403, 1000000, 90000, 20000, 0, 0)")
           .arg(id));
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);

  QString salud;
  EXPECT_EQ(Abre(frm, "MR_ResAFPIsapre",
                 [&](QWidget* w) {
                   if (auto* g = w->findChild<FlexGrid*>("Grid")) salud = g->TextMatrix(1, 0) + "|" + g->TextMatrix(1, 1);
                 }),
            "FrmResIsapAFP");
  // The 90000 stored is expected to show as "90.000", with a dot between thousands.
  EXPECT_EQ(salud, "Isapre Prueba|90.000");

  // With Found and OpenCmd set, a spreadsheet program counts as available. PlanillaAbrir records
  // the path instead of opening the file.
  gXlsExtInfo.Found = true;
  gXlsExtInfo.OpenCmd = "planilla %1";
  QStringList abierto;
  PlanillaAbrir = [&abierto](const QString& f, int) { abierto << f; };
  TestDialogs().setAutoOk(true);
  // The program asks whether to continue before making the workbook, and this answer is Yes.
  TestDialogs().answer(MsgResult::Yes);  // "¿ Desea continuar ?"
  EXPECT_EQ(Abre(frm, "MR_PlanIsapre", [](QWidget* w) { w->findChild<CommandButton*>("bt_Ok")->click(); }),
            "FrmPlanillaIsapres");
  // The expected path is Declarac/<company RUT>/<Isapre name>_<month>.xlsx, for example "Isapre
  // Prueba_202403.xlsx". gEmprRut is read after the window ran, from the open company.
  const QString out = gAppPath + "/Declarac/" + QString::number(gEmprRut) + "/Isapre Prueba_202403.xlsx";
  EXPECT_EQ(abierto, QStringList{out});
  EXPECT_TRUE(QFile::exists(out));
}

ZDR_INSTANTIATE_DB_ENGINES(ReportesCotizMenuTest);

}  // namespace
