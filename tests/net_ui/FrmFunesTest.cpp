// The FUN notices window, driven offscreen by control name against a fixture
// notice service: the period's notices with their colours and proposals, the
// refused edits, accepting every pending notice, and "Procesar..." writing
// the accepted plans in one transaction.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "AppState.h"
#include "DbRefuse.h"
#include "FrmFunes.h"
#include "GridTestSupport.h"
#include "HttpTestServer.h"
#include "Ini.h"
#include "LstUtil.h"
#include "PayrollTestSupport.h"
#include "Privilegios.h"
#include "TestSupport.h"
#include "XDataFixture.h"

namespace {

const QString kIsapresMsg = QStringLiteral(
    "Desde agosto 2019 las isapres Banmédica y Vida Tres ya no informan los FUNes en forma electrónica.\r\nPruebe a "
    "buscarlos en Previred.");

// Chooses a reason of the cell's list (an editable list); true when taken.
bool EligeCausa(FEd3Grid* g, int row, const QString& item) {
  // The grid's window is shown and the target cell made current before the edit is opened.
  ShowWindowOf(g);
  g->SetRow(row);
  g->SetCol(FrmFunes::kColCausa);
  // Any cell that does not open as a list, or opens with no list box, counts as refused, so the
  // helper returns false.
  if (g->EditCell(row, FrmFunes::kColCausa) != FEd3Grid::EditCombo || !g->EditListBox()) return false;
  ComboBox* l = g->EditListBox();
  l->SetListIndex(l->findText(item));
  // If the editor is still open, the commit's own result decides. If choosing the item already
  // ended the edit, success means the cell now shows the item; a reason the window refused leaves
  // other text there, so this gives false.
  return g->IsEditing() ? g->CommitEdit() : g->TextMatrix(row, FrmFunes::kColCausa) == item;
}

// Each test runs once per database engine on a full payroll database, with a local HTTP server
// standing in for the notice service. Setup leaves two open months and three employees whose
// insurer is the second one.
class FrmFunesTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    // The base fixture can skip the engine; every test repeats this check before touching the
    // database or the server.
    if (IsSkipped()) return;
    // The server must be up before the company is prepared, because its base address is handed to
    // XdtPreparaEmpresa. The insurer id that call returns is the one the processed plans are
    // expected to carry.
    ASSERT_TRUE(srv_.Start());
    idIsapre_ = XdtPreparaEmpresa(srv_.Base());
    // Administrator rights let the search and processing run; the privilege test lowers them only
    // after the search, and TearDown resets them to 0.
    gPrivilegios = kPrivAdministrador;
    // February and March 2024 are both open (Cierre 0), so Busca(2) and Busca(3) each find an open
    // month.
    for (long mes : {202402, 202403})
      ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (%1, %2, 0)").arg(gIdEmpresa).arg(mes));
    ExecOk(QStringLiteral("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Otra Isapre', 'T2')"));
    // The second insurer's id is read back by its code. Every employee is then moved to it, so a
    // changed Empleados.idIsapre shows that processing wrote the notice's insurer.
    otra_ = static_cast<int>(ScalarDbl(QStringLiteral("SELECT idIsapre FROM Isapres WHERE CodPrevired='T2'")));
    ana_ = XdtEmpleado(11111111, DiaSerial(2020, 1, 1));
    luis_ = XdtEmpleado(12345678, DiaSerial(2020, 1, 1));
    nuevo_ = XdtEmpleado(15000000, DiaSerial(2024, 4, 2));  // hired after March
    ExecOk(QStringLiteral("UPDATE Empleados SET idIsapre=%1").arg(otra_));
    // Ana's March plan: 3.5 UF at the other insurer.
    ExecOk(QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF, AdicSalud, monAdicSalud) "
                          "VALUES (%1, 202403, %2, %3, 3.5, 0, 2)")
               .arg(gIdEmpresa)
               .arg(ana_)
               .arg(otra_));
    // Every test gets an approved answer when decisions are sent; only the period query differs
    // between tests.
    srv_.SetPostPage(QStringLiteral("/notificacion.asmx"), "EnviarNotificacionesEmpleador", Resp("Aprobado"));
  }
  void TearDown() override {
    gPrivilegios = 0;
    XdtLimpiaEmpresa();
    PayrollFullDbTest::TearDown();
  }
  // The period's notices: Ana 7 % (pending), Luis 2.8 UF + 1500 (pending),
  // the new hire (pending, proposed), a stranger (pending, proposed).
  void Avisos() {
    // The order here is the order of FrmFunes::Avisos(): index 0 is Ana (501), 1 Luis (502), 2 the
    // new hire (503) and 3 the stranger (504), whose RUT matches no employee.
    QByteArray t = Tabla(AvisoFun{501, 11111111, "1", "PE", 7}) + Tabla(AvisoFun{502, 12345678, "5", "PE", 0, 2.8, 1500, "T1", "WEBSERVICE"}) +
                   Tabla(AvisoFun{503, 15000000, "9", "PE", 7, 0.5}) + Tabla(AvisoFun{504, 10000013, "K", "PE", 7});
    srv_.SetPostPage(QStringLiteral("/notificacion.asmx"), "ObtenerNotificacionesPeriodo", Resp("Aprobado", "", "", t));
  }
  // Opens the window on the month and searches; the messages shown are
  // answered with OK.
  std::unique_ptr<FrmFunes> Busca(int mes = 3) {
    auto f = std::make_unique<FrmFunes>();
    // The month is picked by its item data, so 3 selects March of the prepared year.
    LstSelItemData(f->cb_Mes, mes);
    // With auto-OK, every message the search raises is answered and recorded for the tests to
    // read.
    TestDialogs().setAutoOk(true);
    f->bt_Buscar->click();
    return f;
  }
  int Fila(FrmFunes* f, int folio) {
    // Data rows start at kFila0; a folio not in the grid gives -1, which the tests catch with
    // ASSERT_GT before using the row.
    for (int r = FrmFunes::kFila0; r < f->Grid->Rows(); ++r)
      if (f->Grid->TextMatrix(r, FrmFunes::kColFolio) == QString::number(folio)) return r;
    return -1;
  }
  long Color(FrmFunes* f, int folio, int col) { return f->Grid->FlxGrid()->CellBack(Fila(f, folio), col); }
  // Yes answers the confirmation that processing asks first. The helper always returns true, so
  // each outcome is judged from the messages, the database and the server's requests.
  bool Procesa(FrmFunes* f) {
    TestDialogs().answer(MsgResult::Yes);
    f->bt_Proc->click();
    return true;
  }
  HttpTestServer srv_;
  int idIsapre_ = 0, otra_ = 0;
  long ana_ = 0, luis_ = 0, nuevo_ = 0;
};

TEST_P(FrmFunesTest, NoticesWithTheirColoursAndProposals) {
  if (IsSkipped()) return;
  Avisos();
  auto f = Busca();
  const QStringList m = TestDialogs().messages();
  // Exactly two messages: the count of notices proposed for rejection (503 and 504), then the
  // insurers notice.
  ASSERT_EQ(m.size(), 2);
  EXPECT_EQ(m[0], QStringLiteral("Hay 2 FUNes pendientes que el sistema determinó que deberían rechazarse (en rojo "
                                 "claro).\r\nVerifique que sea lo correcto y presione el botón Procesar. Tiene hasta el "
                                 "25 de este mes para procesarlos, de lo contrario se entienden como Aprobados."));
  EXPECT_EQ(m[1], kIsapresMsg);
  FEd3Grid* g = f->Grid;
  const int ana = Fila(f.get(), 501), luis = Fila(f.get(), 502), extrano = Fila(f.get(), 504);
  ASSERT_GT(ana, 0);
  EXPECT_EQ(g->TextMatrix(ana, FrmFunes::kColRut), QStringLiteral("11111111-1"));
  EXPECT_EQ(g->TextMatrix(ana, FrmFunes::kColNombre), QStringLiteral("Ana Muñoz Perez"));
  ASSERT_GT(luis, 0);
  EXPECT_EQ(g->TextMatrix(luis, FrmFunes::kColRut), QStringLiteral("12345678-5"));
  EXPECT_EQ(g->TextMatrix(luis, FrmFunes::kColNombre), QStringLiteral("Luis Soto Diaz"));
  EXPECT_EQ(g->TextMatrix(ana, FrmFunes::kColEstado), QStringLiteral("Pendiente"));
  EXPECT_EQ(g->TextMatrix(ana, FrmFunes::kColIsapre), QStringLiteral("Isapre Prueba"));
  // 7 % on a plan of 3.5 UF: the UF cell is marked though it shows nothing.
  EXPECT_TRUE(g->TextMatrix(ana, FrmFunes::kColUF).isEmpty());
  EXPECT_EQ(Color(f.get(), 501, FrmFunes::kColUF), FrmFunes::kAmarillo);
  EXPECT_EQ(Color(f.get(), 501, FrmFunes::kColIsapre), FrmFunes::kAmarillo);
  EXPECT_EQ(Color(f.get(), 503, FrmFunes::kColEstado), FrmFunes::kRojo);
  // The new hire joined on 2 April 2024, after the searched March, so the window proposes
  // rejecting the notice, shown in red.
  EXPECT_EQ(g->TextMatrix(Fila(f.get(), 503), FrmFunes::kColEstado), QStringLiteral("Rechazado"));
  // The stranger is shown with its proposal, not hidden.
  ASSERT_GT(extrano, 0);
  EXPECT_GT(g->RowHeight(extrano), 0);
  EXPECT_EQ(g->TextMatrix(extrano, FrmFunes::kColCausa), QStringLiteral("No existe en la empresa."));
  EXPECT_EQ(Color(f.get(), 504, FrmFunes::kColEstado), FrmFunes::kRojo);
  // Separators are stripped so the check ignores locale: 2.8 UF shown as "2,8000" or "2.8000"
  // becomes "28000".
  EXPECT_EQ(g->TextMatrix(luis, FrmFunes::kColUF).remove(QRegularExpression(QStringLiteral("[.,]"))),
            QStringLiteral("28000"));
  // After a successful search the period can be processed but not searched again.
  EXPECT_TRUE(f->bt_Proc->isEnabled());
  EXPECT_FALSE(f->bt_Buscar->isEnabled());
}

TEST_P(FrmFunesTest, RefusedEdits) {
  if (IsSkipped()) return;
  Avisos();
  auto f = Busca();
  // With earlier messages cleared, index 0 is the refusal raised by the stranger's edit.
  TestDialogs().clearShown();
  FEd3Grid* g = f->Grid;
  // A stranger cannot be accepted.
  EXPECT_FALSE(GridChoose(g, Fila(f.get(), 504), FrmFunes::kColEstado, QStringLiteral("Aceptado")));
  EXPECT_EQ(TestDialogs().messages().value(0),
            QStringLiteral("No puede aceptar un FUN de un empleado que no está registrado en la empresa."));
  // Index 3 is the stranger; the refused acceptance leaves its proposed rejection in place.
  EXPECT_EQ(f->Avisos()[3].Estado, kXdtRechazado);
  // Rejecting Ana, then her reasons.
  const int ana = Fila(f.get(), 501);
  ASSERT_TRUE(GridChoose(g, ana, FrmFunes::kColEstado, QStringLiteral("Rechazado")));
  EXPECT_EQ(f->Avisos()[0].Estado, kXdtRechazado);
  EXPECT_TRUE(f->Avisos()[0].Decidido);
  // A rejection the user decided is yellow, unlike the red of a proposed one.
  EXPECT_EQ(Color(f.get(), 501, FrmFunes::kColEstado), FrmFunes::kAmarillo);
  // The period is locked after a decision.
  EXPECT_FALSE(f->bt_Buscar->isVisible());
  EXPECT_TRUE(f->cb_Mes->Locked());
  // Both reasons are refused, since Ana has no termination date and is registered. mid(1) skips
  // the stranger's earlier refusal.
  EXPECT_FALSE(EligeCausa(g, ana, QStringLiteral("Finiquitado")));
  EXPECT_FALSE(EligeCausa(g, ana, QStringLiteral("No existe en la empresa.")));
  EXPECT_EQ(TestDialogs().messages().mid(1),
            QStringList({QStringLiteral("El empleado no tiene fecha de finiquito."),
                         QStringLiteral("El empleado está registrado en la empresa.")}));
  // A typed reason is a free one.
  ASSERT_EQ(g->EditCell(ana, FrmFunes::kColCausa), FEd3Grid::EditCombo);
  g->EditListBox()->setEditText(QStringLiteral("Cambio de empleador"));
  ASSERT_TRUE(g->CommitEdit());
  EXPECT_EQ(f->Avisos()[0].MotivoCod, -1);
  EXPECT_EQ(f->Avisos()[0].MotivoTxt, QStringLiteral("Cambio de empleador"));
  // The image cell of a notice without a document kind.
  TestDialogs().clearShown();
  // None of these fixture notices carries a document kind, so opening the image cell only reports
  // the unsupported type.
  g->EditCell(ana, FrmFunes::kColImagen);
  EXPECT_EQ(TestDialogs().messages(), QStringList({QStringLiteral("Tipo no soportado.")}));
}

TEST_P(FrmFunesTest, AcceptAllLeavesTheProposals) {
  if (IsSkipped()) return;
  Avisos();
  auto f = Busca();
  TestDialogs().clearShown();
  // Yes answers accept-all's confirmation.
  TestDialogs().answer(MsgResult::Yes);
  f->bt_AcepFunes->click();
  EXPECT_EQ(f->Avisos()[0].Estado, kXdtAceptado);
  EXPECT_EQ(f->Avisos()[1].Estado, kXdtAceptado);
  // The new hire's proposed rejection survives accept-all; only plain pending notices (Ana, Luis)
  // become accepted.
  EXPECT_EQ(f->Avisos()[2].Estado, kXdtRechazado);
  EXPECT_EQ(f->Grid->TextMatrix(Fila(f.get(), 501), FrmFunes::kColEstado), QStringLiteral("Aceptado"));
  EXPECT_EQ(Color(f.get(), 502, FrmFunes::kColEstado), FrmFunes::kVerde);
  // Nothing pending any more.
  TestDialogs().answer(MsgResult::Yes);
  f->bt_AcepFunes->click();
  EXPECT_EQ(TestDialogs().messages().last(), QStringLiteral("No hay FUNes pendientes."));
}

TEST_P(FrmFunesTest, ProcessWritesThePlansOfTheWorkingMonth) {
  if (IsSkipped()) return;
  Avisos();
  auto f = Busca();
  TestDialogs().answer(MsgResult::Yes);
  f->bt_AcepFunes->click();
  TestDialogs().clearShown();
  Procesa(f.get());
  // Two plans are written: Ana's and Luis's. The stranger and the new hire stay rejected.
  EXPECT_EQ(TestDialogs().messages().last(), QStringLiteral("Se actualizaron los planes de 2 empleados."));
  // %1 takes the column or aggregate, then company and employee, all for March 2024.
  const QString plan = QStringLiteral("SELECT %1 FROM IsapreEmp WHERE idEmpresa=%2 AND AnoMes=202403 AND idEmpl=%3");
  // Ana: 7 % (her row updated); Luis: 2.8 UF + 1500 pesos (a new row).
  EXPECT_EQ(ScalarDbl(plan.arg(QStringLiteral("Count(*)")).arg(gIdEmpresa).arg(ana_)), 1);
  EXPECT_EQ(ScalarDbl(plan.arg(QStringLiteral("ValorUF")).arg(gIdEmpresa).arg(ana_)), 0);
  EXPECT_EQ(ScalarDbl(plan.arg(QStringLiteral("idIsapre")).arg(gIdEmpresa).arg(ana_)), idIsapre_);
  EXPECT_EQ(ScalarVar(plan.arg(QStringLiteral("NumContrato")).arg(gIdEmpresa).arg(ana_)).toString(),
            QStringLiteral("501"));
  EXPECT_DOUBLE_EQ(ScalarDbl(plan.arg(QStringLiteral("ValorUF")).arg(gIdEmpresa).arg(luis_)), 2.8);
  EXPECT_EQ(ScalarDbl(plan.arg(QStringLiteral("AdicSalud")).arg(gIdEmpresa).arg(luis_)), 1500);
  EXPECT_EQ(ScalarDbl(plan.arg(QStringLiteral("monAdicSalud")).arg(gIdEmpresa).arg(luis_)), 2);
  // The working month: the employees' insurer too; not the proposed one.
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT idIsapre FROM Empleados WHERE idEmpl=%1").arg(ana_)), idIsapre_);
  // The new hire's rejected notice changes neither his insurer nor his plans.
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT idIsapre FROM Empleados WHERE idEmpl=%1").arg(nuevo_)), otra_);
  EXPECT_EQ(ScalarDbl(plan.arg(QStringLiteral("Count(*)")).arg(gIdEmpresa).arg(nuevo_)), 0);
  // The decisions went out: both acceptances and the two rejections.
  int envios = 0;
  for (const auto& r : srv_.ReceivedRequests())
    if (r.body.contains("EnviarNotificacionesEmpleador")) {
      ++envios;
      EXPECT_EQ(r.body.count("<tem:TrabajadoresBE>"), 4);
    }
  EXPECT_EQ(envios, 1);
  // Once processed, the period cannot be processed again from this window.
  EXPECT_FALSE(f->bt_Proc->isEnabled());
}

// An accepted plan of 100 UF or more without a percentage, or of an insurer
// not in the table, is not applied and the closing message names it.
TEST_P(FrmFunesTest, PlansThatCannotBeKeptAreNamed) {
  if (IsSkipped()) return;
  // Ana's notice names insurer code ZZ, absent from the table; Luis's asks for 120 UF with no
  // percentage.
  srv_.SetPostPage(QStringLiteral("/notificacion.asmx"), "ObtenerNotificacionesPeriodo",
                   Resp("Aprobado", "", "",
                        Tabla(AvisoFun{501, 11111111, "1", "PE", 7, 0, 0, "ZZ"}) +
                            Tabla(AvisoFun{502, 12345678, "5", "PE", 0, 120})));
  auto f = Busca();
  TestDialogs().answer(MsgResult::Yes);
  f->bt_AcepFunes->click();
  TestDialogs().clearShown();
  Procesa(f.get());
  EXPECT_EQ(TestDialogs().messages().last(),
            QStringLiteral("No se actualizaron planes en el sistema, sólo se informaron los rechazos.\r\n\r\nNo se "
                           "actualizó el plan de estos empleados (plan no soportado o Isapre no encontrada):\r\n"
                           "11111111-1 Ana Muñoz Perez\r\n12345678-5 Luis Soto Diaz"));
  // Neither plan is applied: Ana's 3.5 UF row stays and Luis gets no row.
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT ValorUF FROM IsapreEmp WHERE idEmpl=%1").arg(ana_)), 3.5);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT Count(*) FROM IsapreEmp WHERE idEmpl=%1").arg(luis_)), 0);
}

TEST_P(FrmFunesTest, AnotherMonthLeavesTheEmployeesInsurer) {
  if (IsSkipped()) return;
  Avisos();
  // Processing February writes February's plan but, per this test, not the employee's insurer.
  auto f = Busca(2);
  TestDialogs().answer(MsgResult::Yes);
  f->bt_AcepFunes->click();
  Procesa(f.get());
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT idIsapre FROM IsapreEmp WHERE AnoMes=202402 AND idEmpl=%1").arg(ana_)),
            idIsapre_);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT idIsapre FROM Empleados WHERE idEmpl=%1").arg(ana_)), otra_);
}

TEST_P(FrmFunesTest, AFailedWriteChangesNothing) {
  if (IsSkipped()) return;
  // Inserts into IsapreEmp are made to fail. The flag selects the PostgreSQL form and the two
  // names are given for the objects it creates; an empty result means the refusal is in place.
  ASSERT_TRUE(RefuseStatements(QStringLiteral("IsapreEmp"), QStringLiteral("INSERT"), GetParam() == DbEngine::PostgreSQL,
                               QStringLiteral("funes_rechaza"), QStringLiteral("funes_rechaza_t"))
                  .isEmpty());
  Avisos();
  auto f = Busca();
  TestDialogs().answer(MsgResult::Yes);
  f->bt_AcepFunes->click();
  TestDialogs().clearShown();
  Procesa(f.get());
  EXPECT_TRUE(TestDialogs().messages().last().startsWith(
      QStringLiteral("No se pudieron actualizar los planes de salud; no se guardó ningún cambio.")));
  // Ana's update came first and was rolled back with Luis's insert.
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT ValorUF FROM IsapreEmp WHERE idEmpl=%1").arg(ana_)), 3.5);
  EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT idIsapre FROM Empleados WHERE idEmpl=%1").arg(ana_)), otra_);
  // After the failure Procesar stays enabled, so the period can be processed again.
  EXPECT_TRUE(f->bt_Proc->isEnabled());
}

// Without the right to enter pay data, or on a month closed to a user
// without the closed-month right: nothing is written or sent, and the
// refusal says why (the closed month said nothing).
TEST_P(FrmFunesTest, WithoutThePrivilegeNothingIsWrittenOrSent) {
  if (IsSkipped()) return;
  // Each case names the trace label, the privileges and month closure applied just before
  // processing, and the expected refusal.
  const struct {
    const char* que;
    long privilegios;
    int cierre;
    QString mensaje;
  } casos[] = {
      {"without privilege 16", PrivVerRemun, 0, QStringLiteral("Este usuario no tiene privilegio para modificar estos datos.")},
      {"closed month", kPrivAdministrador & ~PrivMesesCerrados, 1, QStringLiteral("El mes Marzo de 2024 está cerrado.")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    // Each case searches and accepts as administrator on an open March, so only the processing
    // step meets the restriction.
    gPrivilegios = kPrivAdministrador;
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET Cierre=0 WHERE AnoMes=202403"));
    Avisos();
    auto f = Busca();
    TestDialogs().answer(MsgResult::Yes);
    f->bt_AcepFunes->click();
    gPrivilegios = c.privilegios;
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET Cierre=%1 WHERE AnoMes=202403").arg(c.cierre));
    TestDialogs().clearShown();
    Procesa(f.get());
    // Exactly two messages, the confirmation and the refusal, so nothing further was shown.
    EXPECT_EQ(TestDialogs().messages(), (QStringList{QStringLiteral("¿ Está seguro de informar las Aceptaciones y Rechazos ?"), c.mensaje}));
    EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT ValorUF FROM IsapreEmp WHERE idEmpl=%1").arg(ana_)), 3.5);
    // No decisions were sent, checked across every request the server has received.
    for (const auto& r : srv_.ReceivedRequests()) EXPECT_FALSE(r.body.contains("EnviarNotificacionesEmpleador"));
  }
}

// Without the agreement, or without the service's address (the first thing
// missing on a new installation), the search asks nothing and says which.
TEST_P(FrmFunesTest, WithoutAgreementOrAddressNothingIsAsked) {
  if (IsSkipped()) return;
  // The window treats the convenio "AB" as no agreement.
  const QString sinConvenio = QStringLiteral(
      "Falta ingresar el código de convenio de la empresa con X-Data o Portal Isapres en los datos de la empresa.");
  const QString sinDireccion = QStringLiteral("No hay dirección configurada para el servicio de FUNes: indíquela en la "
                                              "clave Host de la sección [XData] del archivo ") +
                               QDir::toNativeSeparators(QFileInfo(gCfgFile).absoluteFilePath()) + QStringLiteral(".");
  struct Caso {
    const char* que;
    QString convenio;
    bool conHost;
    QString mensaje;
  };
  const Caso casos[] = {
      {"no agreement", QStringLiteral("AB"), true, sinConvenio},
      {"no address", QStringLiteral("CNV123"), false, sinDireccion},
      {"neither", QStringLiteral("AB"), false, sinDireccion},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    gEmprDatosEncab.xdtConvenio = c.convenio;
    // An empty value leaves the Host key with no address for the window to use.
    WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Host"), c.conHost ? srv_.Base() : QString());
    FrmFunes f;
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    f.bt_Buscar->click();
    EXPECT_EQ(TestDialogs().messages(), QStringList{c.mensaje});
  }
  // No search reached the server in any case.
  EXPECT_TRUE(srv_.ReceivedRequests().isEmpty());
}

// When ZDR_SCREENSHOT_DIR names a folder: the window with the notices, as a
// PNG file to look at.
TEST_P(FrmFunesTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // The image is taken only when a folder is given and not in the PostgreSQL run.
  if (IsSkipped() || dir.isEmpty() || GetParam() == DbEngine::PostgreSQL) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  Avisos();
  auto f = Busca();
  f->show();
  // Pending events are processed so the shown window is laid out and painted before it is grabbed.
  QApplication::processEvents();
  EXPECT_TRUE(f->grab().save(dir + QStringLiteral("/frm-funes.png")));
}

// Registers every test above once for each supported database engine, which GetParam() reports.
ZDR_INSTANTIATE_DB_ENGINES(FrmFunesTest);

}  // namespace
