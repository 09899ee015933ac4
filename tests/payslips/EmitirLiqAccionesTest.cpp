// The emission window's output actions: the view in the company's layout,
// the batch handed to the layout's window, the cheque series, the cash
// breakdown, and privilege 32 checked by each action itself.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include "BorraLiq.h"
#include "ClsCombo.h"
#include "EmisionFixture.h"
#include "EmitirLiqAcciones.h"
#include "FlexGrid.h"
#include "FrmEfectivo.h"
#include "FrmEmitirLiq.h"
#include "FrmLiqGrid.h"
#include "FrmLiquid.h"
#include "FrmPrtNLiquid.h"
#include "Ini.h"
#include "LiqGridHooks.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "MailAccount.h"
#include "PrintSurface.h"
#include "SmtpTestServer.h"

namespace {

const QString kSinPriv = QStringLiteral("Este usuario no tiene privilegio para emitir liquidaciones de sueldo.");

class EmitirLiqAccionesTest : public EmisionTest {
 protected:
  void SetUp() override {
    EmisionTest::SetUp();
    if (IsSkipped()) return;
    gEmprDatosEncab.DirLiq = root() + QStringLiteral("/Liquidaciones/1");
  }
  void TearDown() override {
    gLiqGridVer = nullptr;
    gLiqGridLote = nullptr;
    gEmprOpciones = EmprOpcionesRec{};
    gEmprDatosEncab = EmprDatosEncabRec{};
    EmisionTest::TearDown();
  }
  // Selects the employees of ids (the others unselected).
  static void Selecciona(FrmEmitirLiq& f, const QList<long>& ids) {
    for (int i = 0; i < f.Lista().ListCount(); ++i)
      f.LsEmpl()->SetSelected(i, ids.contains(f.Lista().ItemData(i).toLong()));
  }
  static int Fila(FrmEmitirLiq& f, long id) {
    for (int i = 0; i < f.Lista().ListCount(); ++i)
      if (f.Lista().ItemData(i).toLong() == id) return i;
    return -1;
  }
  static QList<long> Seleccion(FrmEmitirLiq& f) {
    QList<long> ids;
    for (int i = 0; i < f.LsEmpl()->ListCount(); ++i)
      if (f.LsEmpl()->Selected(i)) ids << f.Lista().ItemData(i).toLong();
    return ids;
  }
  // Runs llamada, which opens a window of type T, and act on that window
  // once it is shown and ready, then closes it. The test fails at the line
  // that called this when the window did not open.
  template <class T>
  static void AlAbrir(
      const std::function<void(T&)>& act, const std::function<void()>& llamada,
      const std::function<bool(T&)>& listo = [](T&) { return true; },
      std::source_location donde = std::source_location::current()) {
    AlAbrirseVentana(
        [&listo](QWidget* w) {
          auto* v = qobject_cast<T*>(w);
          return v && listo(*v);
        },
        [&act](QWidget* w) {
          auto& v = *qobject_cast<T*>(w);
          act(v);
          if (v.isVisible()) v.close();
        },
        llamada, donde);
  }
};

// Without privilege 32 each action refuses when it is called directly.
TEST_P(EmitirLiqAccionesTest, EachActionChecksPrivilege32) {
  if (IsSkipped()) return;
  FrmEmitirLiq f;
  Selecciona(f, {41});
  gPrivilegios = kPrivAdministrador & ~PrivEmitirLiq;
  const std::pair<const char*, void (*)(FrmEmitirLiq&)> acciones[] = {
      {"view", AccionVerLiq}, {"batch", AccionPrtSeleccion}, {"cheques", AccionPrtCheques}, {"cash", AccionEfectivo}};
  for (const auto& [what, accion] : acciones) {
    SCOPED_TRACE(what);
    TestDialogs().clearShown();
    accion(f);
    EXPECT_EQ(TestDialogs().messages(), QStringList{kSinPriv});
  }
}

// "Ver e Imprimir..." opens the layout "PRTLIQ" chooses and drops " (*)" once
// the payslip is stored; the low-rate note shows once per window.
TEST_P(EmitirLiqAccionesTest, ViewOpensTheChosenLayout) {
  if (IsSkipped()) return;
  ExecOk("UPDATE AnoMesEmpr SET PorcSeguro=0.009 WHERE AnoMes=202603");
  const QString nota = QStringLiteral(
      "Verifique que la tasa del Seguro de Accidentes 0,9% sea la correcta. No debería ser inferior a 0,93%.");
  FrmEmitirLiq f;
  // Grid layout: the hook gets the current employee; a view that does not
  // store leaves the marker.
  gEmprOpciones.PrtLiq = 1;
  std::vector<std::tuple<int, int, bool>> vistas;
  gLiqGridVer = [&](QWidget*, int32_t id, int32_t mes, bool reliq) { vistas.emplace_back(id, mes, reliq); };
  const int fila42 = Fila(f, 42);
  f.LsEmpl()->SetListIndex(fila42);
  TestDialogs().clearShown();
  AccionVerLiq(f);
  ASSERT_EQ(vistas.size(), 1u);
  EXPECT_EQ(vistas[0], std::make_tuple(42, 202603, false));
  EXPECT_EQ(TestDialogs().messages().count(nota), 1);
  EXPECT_TRUE(f.Lista().List(fila42).endsWith(" (*)"));
  // A second view: no note again; this one stores, so the marker goes.
  gLiqGridVer = [&](QWidget*, int32_t id, int32_t mes, bool) { CalculaYGuarda(id, mes); };
  TestDialogs().clearShown();
  AccionVerLiq(f);
  EXPECT_EQ(TestDialogs().messages().count(nota), 0);
  EXPECT_FALSE(f.Lista().List(fila42).endsWith(" (*)"));

  // Fixed layout: FrmLiquid with the current employee's payslip, stored.
  gEmprOpciones.PrtLiq = 0;
  const int fila43 = Fila(f, 43);
  f.LsEmpl()->SetListIndex(fila43);
  QString titulo, nombre;
  AlAbrir<FrmLiquid>(
      [&](FrmLiquid& w) {
        titulo = w.windowTitle();
        nombre = w.findChild<Label*>("La_ENom")->Caption();
        EXPECT_FALSE(w.findChild<CommandButton*>("Bt_Print")->isHidden());
        if (const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR"); !dir.isEmpty())
          w.grab().save(dir + "/frmliquid-vista.png");
      },
      [&] { AccionVerLiq(f); },
      [](FrmLiquid& w) { return !w.findChild<TextBox*>("Tx_TLiq")->Text().isEmpty(); });
  EXPECT_EQ(titulo, "Liquidación");
  EXPECT_FALSE(nombre.isEmpty());
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Resumen WHERE idEmpl=43 AND AnoMes=202603"), 1);
  EXPECT_FALSE(f.Lista().List(fila43).endsWith(" (*)"));
  EXPECT_EQ(gRegLiqEmpl.idEmpl, 43);  // the window's copy went back to the shared record
}

// "PDF - mail selección...": the options dialog, then the selected ids in
// list order to the grid layout's batch; a cancelled dialog starts nothing.
// The rows whose payslip the batch stored lose their marker.
TEST_P(EmitirLiqAccionesTest, BatchHandsTheSelectionToTheLayout) {
  if (IsSkipped()) return;
  gEmprOpciones.PrtLiq = 1;
  FrmEmitirLiq f;
  QStringList lotes;
  gLiqGridLote = [&](QWidget*, const QString& st, int meses, bool print, bool pdf, bool mail, uint8_t copias,
                     bool reliq) {
    CalculaYGuarda(43, 202603);
    lotes << QStringLiteral("%1|%2|%3%4%5|%6|%7")
                 .arg(st)
                 .arg(meses)
                 .arg(print)
                 .arg(pdf)
                 .arg(mail)
                 .arg(copias)
                 .arg(reliq);
  };
  // No selection.
  Selecciona(f, {});
  TestDialogs().clearShown();
  AccionPrtSeleccion(f);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Debe seleccionar al menos un trabajador."});
  // Cancelled: nothing.
  Selecciona(f, {41, 43});
  AlAbrir<FrmPrtNLiquid>([](FrmPrtNLiquid& d) { d.findChild<CommandButton*>("bt_Cancel")->click(); },
                         [&] { AccionPrtSeleccion(f); });
  EXPECT_TRUE(lotes.isEmpty());
  // Accepted: Alvarez (43) before Rojas (41).
  AlAbrir<FrmPrtNLiquid>(
      [](FrmPrtNLiquid& d) {
        d.findChild<TextBox*>("Tx_NMeses")->SetText("2");
        d.findChild<TextBox*>("tx_Copias")->SetText("3");
        d.findChild<CommandButton*>("bt_Ok")->click();
      },
      [&] { AccionPrtSeleccion(f); });
  EXPECT_EQ(lotes, QStringList{"43,41|2|100|3|0"});
  EXPECT_EQ(gRegLiqEmpl.AnoMes, 202603);
  EXPECT_EQ(Seleccion(f), (QList<long>{43, 41}));  // the selection survives
  EXPECT_FALSE(f.Lista().List(Fila(f, 43)).endsWith(" (*)"));
  EXPECT_TRUE(f.Lista().List(Fila(f, 41)).endsWith(" (*)"));
}

// "PDF - mail selección..." in the grid layout, as the user runs it, against
// a mail server that refuses a recipient after the third payslip and then
// goes away: the summary names every payslip not mailed.
TEST_P(EmitirLiqAccionesTest, BatchByMailNamesEveryPayslipNotSent) {
  if (IsSkipped()) return;
  SmtpTestServer server(SmtpTestServer::None, QStringLiteral("rrhh@ejemplo.cl"), QStringLiteral("clave"), 3);
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  MailAccountAct = MailAccountCfg();
  MailAccountAct.Smtp = QStringLiteral("127.0.0.1");
  MailAccountAct.Port = server.Port();
  MailAccountAct.eFrom = QStringLiteral("rrhh@ejemplo.cl");
  MailAccountAct.Account = QStringLiteral("rrhh@ejemplo.cl");
  MailAccountAct.Passw = QStringLiteral("clave");
  MailAccountAct.Remember = true;
  ExecOk("UPDATE Empleados SET email='ana@ejemplo.cl' WHERE idEmpl=41");
  ExecOk("UPDATE Empleados SET email='bruno@ejemplo.cl' WHERE idEmpl=42");
  QDir().mkpath(root() + QStringLiteral("/Liquidaciones"));
  gEmprOpciones.PrtLiq = 1;
  gLiqGridLote = [](QWidget* parent, const QString& st, int meses, bool print, bool pdf, bool mail, uint8_t copias,
                    bool reliq) { FrmLiqGrid::FPrtAll(st, meses, print, pdf, mail, copias, reliq ? 1 : 0, parent); };
  FrmEmitirLiq f;
  Selecciona(f, {41, 42});
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::No);  // open the folder?
  AlAbrir<FrmPrtNLiquid>(
      [](FrmPrtNLiquid& d) {
        d.findChild<TextBox*>("Tx_NMeses")->SetText("3");
        for (const auto& [nombre, valor] : {std::pair{"Ck_Print", 0}, {"Ck_GenPdf", 1}, {"ck_SendMail", 1}}) {
          auto* c = d.findChild<CheckBox*>(nombre);
          if (c->Value() != valor) c->click();
        }
        d.findChild<CommandButton*>("bt_Ok")->click();
      },
      [&] { f.findChild<CommandButton*>("bt_PrtAll")->click(); });
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 1) << m.join('\n').toStdString();
  const QStringList l = m[0].split(QStringLiteral("\r\n"));
  ASSERT_EQ(l.size(), 7) << m[0].toStdString();
  EXPECT_EQ(l[1], QStringLiteral("Total: 6, PDFs Generados: 6, Correos Enviados: 3"));
  EXPECT_EQ(l[2], QStringLiteral("3 correos no enviados:"));
  const char* meses[] = {"Mar 2026: el servidor de correo rechazó el destinatario bruno@ejemplo.cl (550",
                         "Feb 2026: no se pudo conectar con el servidor de correo", "Ene 2026: no se intentó"};
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(l[3 + i].startsWith(QStringLiteral("Sr. LUIS SOTO (bruno@ejemplo.cl), ") + QString::fromUtf8(meses[i])))
        << l[3 + i].toStdString();
  EXPECT_TRUE(l[6].startsWith(QStringLiteral("Se dejó de enviar correos")));
  EXPECT_EQ(server.Count(), 3);
  // The summary as the box shows it (ZDR_SCREENSHOT_DIR).
  if (const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR"); !dir.isEmpty()) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("ZdRemu"), m[0], QMessageBox::Yes | QMessageBox::No);
    box.show();
    QApplication::processEvents();
    box.grab().save(dir + QStringLiteral("/lote-correo-resumen.png"));
  }
}

// "PDF - mail selección..." with an account that names no user, through a
// server that offers no authentication: no password is asked and every
// payslip goes out, in either layout and for a single payslip.
TEST_P(EmitirLiqAccionesTest, BatchByMailWithNoUserAsksNoPassword) {
  if (IsSkipped()) return;
  SmtpTestServer server;
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  ExecOk("UPDATE Empleados SET email='ana@ejemplo.cl' WHERE idEmpl=41");
  ExecOk("UPDATE Empleados SET email='bruno@ejemplo.cl' WHERE idEmpl=42");
  QDir().mkpath(root() + QStringLiteral("/Liquidaciones"));
  gLiqGridLote = [](QWidget* parent, const QString& st, int meses, bool print, bool pdf, bool mail, uint8_t copias,
                    bool reliq) { FrmLiqGrid::FPrtAll(st, meses, print, pdf, mail, copias, reliq ? 1 : 0, parent); };
  const struct {
    int layout;
    QList<long> ids;
    QString cuentas;
  } casos[] = {
      {0, {41, 42}, QStringLiteral("Total: 2, Generadas: 2, Enviadas: 2")},
      {1, {41, 42}, QStringLiteral("Total: 2, PDFs Generados: 2, Correos Enviados: 2")},
      {0, {42}, QStringLiteral("Total: 1, Generadas: 1, Enviadas: 1")},
  };
  int enviados = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cuentas.toStdString());
    MailAccountAct = MailAccountCfg();
    MailAccountAct.Smtp = QStringLiteral("127.0.0.1");
    MailAccountAct.Port = server.Port();
    MailAccountAct.eFrom = QStringLiteral("rrhh@ejemplo.cl");
    MailAccountAct.nFrom = QStringLiteral("RRHH");
    gEmprOpciones.PrtLiq = c.layout;
    FrmEmitirLiq f;
    Selecciona(f, c.ids);
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::No);  // open the folder?
    AlAbrir<FrmPrtNLiquid>(
        [](FrmPrtNLiquid& d) {
          d.findChild<TextBox*>("Tx_NMeses")->SetText("1");
          for (const auto& [nombre, valor] : {std::pair{"Ck_Print", 0}, {"Ck_GenPdf", 1}, {"ck_SendMail", 1}}) {
            auto* ck = d.findChild<CheckBox*>(nombre);
            if (ck->Value() != valor) ck->click();
          }
          d.findChild<CommandButton*>("bt_Ok")->click();
        },
        [&] { f.findChild<CommandButton*>("bt_PrtAll")->click(); });
    for (const DialogRecord& r : TestDialogs().shown())
      EXPECT_NE(r.kind, DialogRecord::Password) << r.text.toStdString();
    EXPECT_EQ(TestDialogs().messages(),
              QStringList{QStringLiteral("¿ Desea abrir la carpeta con las liquidaciones generadas ?\r\n") + c.cuentas});
    enviados += static_cast<int>(c.ids.size());
    EXPECT_EQ(server.Count(), enviados);
    EXPECT_TRUE(MailAccountAct.Passw.isEmpty());
  }
  EXPECT_FALSE(readLog().contains(QStringLiteral("Falta usuario y clave")));
}

// Cheques: the first number 0, then the last + 1; a cancelled dialog ends the
// series with the rest still selected; the printer goes to the INI.
TEST_P(EmitirLiqAccionesTest, ChequeSeries) {
  if (IsSkipped()) return;
  auto rec = std::make_unique<RecordingSurface>();
  auto antes = SetPrinter(std::move(rec));
  CommonDialog dlg;
  gPrtDlg = &dlg;
  const ChequeDlgFn original = gChequeDlg;
  QStringList llamadas;
  std::deque<long> respuestas{500, 0, 501, 502};
  gChequeDlg = [&](QWidget*, long num, long, const QString& nombre, const QString& ref, double valor) {
    llamadas << QStringLiteral("%1|%2|%3|%4").arg(num).arg(nombre, ref).arg(valor > 0);
    const long r = respuestas.front();
    respuestas.pop_front();
    return r;
  };
  {
    FrmEmitirLiq f;
    Selecciona(f, {41, 42, 43});
    // A cancelled printer set-up ends before any cheque.
    TestDialogs().answer(MsgResult::Cancel);
    AccionPrtCheques(f);
    EXPECT_TRUE(llamadas.isEmpty());
    // The first cheque 0 and printed as 500; the second cancelled.
    TestDialogs().answerText(QStringLiteral("Oficina"));
    AccionPrtCheques(f);
    EXPECT_EQ(ReadIniKey(gIniFile, "Config", "Printer", "<none>"), "Oficina");
    ASSERT_EQ(llamadas.size(), 2);
    EXPECT_EQ(llamadas[0], "0|CARLA ALVAREZ MENA|Sueldo mes de Marzo 2026|1");
    EXPECT_TRUE(llamadas[1].startsWith("501|ANA ROJAS DIAZ|"));
    EXPECT_EQ(Seleccion(f), (QList<long>{41, 42}));
    // The next series prints only the rest, from 501 on.
    TestDialogs().answer(MsgResult::Ok);
    AccionPrtCheques(f);
    ASSERT_EQ(llamadas.size(), 4);
    EXPECT_TRUE(llamadas[2].startsWith("501|ANA ROJAS DIAZ|"));
    EXPECT_TRUE(llamadas[3].startsWith("502|BRUNO SOTO PEREZ|"));
    EXPECT_TRUE(Seleccion(f).isEmpty());
    EXPECT_EQ(f.NumChequeSig, 503);
  }
  // Nobody with a positive net pay gets a cheque (a stored past payslip of 0).
  CalculaYGuarda(42, 202602);
  ExecOk("UPDATE Resumen SET Liquido=0 WHERE idEmpl=42 AND AnoMes=202602");
  llamadas.clear();
  {
    FrmEmitirLiq f;
    ASSERT_GE(LstSelItemData(f.findChild<ComboBox*>("cb_Mes"), 2), 0);
    f.Buscar();
    Selecciona(f, {42});
    TestDialogs().answer(MsgResult::Ok);
    AccionPrtCheques(f);
    EXPECT_TRUE(llamadas.isEmpty());
  }
  gChequeDlg = original;
  gPrtDlg = nullptr;
  SetPrinter(std::move(antes));
}

// The greedy split per amount, and the counts are the sum of each employee's.
TEST(DesgloseEfectivo, SplitsEachAmountAlone) {
  struct Caso {
    const char* what;
    std::vector<int64_t> montos;
    CantEfectivo cant;
  } casos[] = {
      {"987", {987}, {0, 0, 0, 0, 0, 1, 4, 1, 3, 1, 2}},
      {"20000", {20000}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"1", {1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"two of 15000", {15000, 15000}, {0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"zero and negative add nothing", {0, -10, -500}, {}},
      {"700.000.000", {700000000}, {35000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"beyond 16 bits", {700000000, 700000000, 9}, {70000, 0, 0, 0, 0, 0, 0, 0, 0, 1, 4}},
  };
  for (const Caso& c : casos) {
    CantEfectivo cant{};
    for (int64_t m : c.montos) SumaDesgloseEfectivo(cant, m);
    EXPECT_EQ(cant, c.cant) << c.what;
  }
}

// "Efectivo...": stored net pays, one computed without storing it; the window
// shows, prints with its ".FMT" total row and copies.
TEST_P(EmitirLiqAccionesTest, CashBreakdownOfTheSelection) {
  if (IsSkipped()) return;
  CalculaYGuarda(41);
  CalculaYGuarda(42);
  ExecOk("UPDATE Resumen SET Liquido=15000 WHERE AnoMes=202603");
  FrmEmitirLiq f;
  Selecciona(f, {41, 42});
  CantEfectivo cant{};
  ASSERT_TRUE(EfectivoSeleccion(f, cant));
  EXPECT_EQ(cant, (CantEfectivo{0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  // 43 has no stored payslip: computed for the count, still marked after.
  Selecciona(f, {43});
  ASSERT_TRUE(EfectivoSeleccion(f, cant));
  int64_t piezas = 0;
  for (int64_t n : cant) piezas += n;
  EXPECT_GT(piezas, 0);
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Resumen WHERE idEmpl=43"), 0);
  EXPECT_TRUE(f.Lista().List(Fila(f, 43)).endsWith(" (*)"));
  // A negative net pay computed for the count carries nothing into April:
  // no question, no loan, April's payslip kept (the count asked, and on No
  // still went through the carry's writes, before).
  ExecOk("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto) VALUES "
         "(3, 43, 202603, 'Descuento', 2, 5000000)");
  ExecOk("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido) VALUES (3, 43, 202604, 1)");
  TestDialogs().clearShown();
  ASSERT_TRUE(EfectivoSeleccion(f, cant));
  EXPECT_EQ(TestDialogs().messages().filter("Sub Total Líquido"), QStringList{});
  EXPECT_EQ(TestDialogs().messages().filter("Se eliminó"), QStringList{});
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Resumen WHERE idEmpl=43 AND AnoMes=202604"), 1);
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Prestamos WHERE idEmpl=43"), 0);
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Bonos WHERE idEmpl=43"), 0);

  // The window with 700.000.000 in cash.
  auto rec = std::make_unique<RecordingSurface>();
  RecordingSurface* prt = rec.get();
  auto antes = SetPrinter(std::move(rec));
  CommonDialog dlg;
  gPrtDlg = &dlg;
  {
    CantEfectivo grande{};
    SumaDesgloseEfectivo(grande, 700000987);
    FrmEfectivo w;
    w.Carga(grande, QStringLiteral("Anticipos"));
    EXPECT_EQ(w.windowTitle(), "Detalle Efectivo para pago de Anticipos");
    FlexGrid* g = w.Grid();
    ASSERT_EQ(g->Rows(), 13);
    const QStringList fila1{g->TextMatrix(1, 0), g->TextMatrix(1, 1), g->TextMatrix(1, 2)};
    EXPECT_EQ(fila1, (QStringList{"35.000", "$ 20.000", "$ 700.000.000"}));
    // A count of 0 keeps only the denomination.
    EXPECT_EQ((QStringList{g->TextMatrix(2, 0), g->TextMatrix(2, 1), g->TextMatrix(2, 2)}),
              (QStringList{"", "$ 10.000", ""}));
    EXPECT_EQ((QStringList{g->TextMatrix(7, 0), g->TextMatrix(7, 2)}), (QStringList{"4", "$ 400"}));
    EXPECT_EQ((QStringList{g->TextMatrix(12, 1), g->TextMatrix(12, 2), g->TextMatrix(12, 3)}),
              (QStringList{"Total: ", "$ 700.000.987", "L"}));
    EXPECT_EQ(g->ColWidth(3), 0);
    TestDialogs().answer(MsgResult::Ok);
    w.findChild<CommandButton*>("bt_Prt")->click();
    ASSERT_EQ(prt->Documents().size(), 1u) << TestDialogs().messages().join("|").toStdString();
    const PrtDoc& d = prt->Documents().back();
    EXPECT_NE(RecordingSurface::FindText(d, "Detalle Efectivo para pago de Anticipos"), nullptr);
    EXPECT_NE(RecordingSurface::FindText(d, "$ 700.000.987"), nullptr);
    EXPECT_EQ(RecordingSurface::FindText(d, ".FMT"), nullptr);
    EXPECT_EQ(g->TextMatrix(0, 3), "");
    QApplication::clipboard()->clear();
    w.findChild<CommandButton*>("Bt_CopyExcel")->click();
    const QString copia = QApplication::clipboard()->text();
    EXPECT_TRUE(copia.startsWith("Detalle Efectivo para pago de Anticipos")) << copia.toStdString();
    EXPECT_TRUE(copia.contains("35.000")) << copia.toStdString();
  }
  // Nothing positive: the window still opens, the total reads "$ " alone.
  {
    FrmEfectivo w;
    w.Carga(CantEfectivo{}, QString());
    EXPECT_EQ(w.windowTitle(), "Detalle Efectivo para pago de Sueldos");
    EXPECT_EQ(w.Grid()->TextMatrix(12, 2), "$ ");
    if (const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR"); !dir.isEmpty()) {
      CantEfectivo c{};
      SumaDesgloseEfectivo(c, 987654);
      SumaDesgloseEfectivo(c, 1234567);
      w.Carga(c, QStringLiteral("Sueldos"));
      w.grab().save(dir + "/frmefectivo.png");
    }
  }
  gPrtDlg = nullptr;
  SetPrinter(std::move(antes));
}

// A cash count and the cheques write nothing. Carla's March is negative and
// carried into April ("Sí"); a deduction changed then takes the payslip out
// of the book, the carry rows staying; a reliquidation of January paid in
// March is not computed yet. "Efectivo..." and "Cheques..." over her compute
// her net pay, ask nothing and leave every row of every table as it was: the
// month's carried bonus, the deduction's value in pesos, the reliquidation's
// detail and differences. An ordinary calculation after it still deletes and
// rebuilds the carry with the new amount.
TEST_P(EmitirLiqAccionesTest, ACashCountAndTheChequesWriteNothing) {
  if (IsSkipped()) return;
  const QString bono = QStringLiteral(
      "SELECT Valor FROM Bonos WHERE idEmpl=43 AND AnoMes=202603 AND Descrip='(Bono por saldo negativo.)'");
  const QString prestamo = QStringLiteral("SELECT Valor FROM Prestamos WHERE idEmpl=43 AND AnoMes=202604");
  ExecOk("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto) VALUES "
         "(3, 43, 202603, 'Descuento', 2, 800000)");
  TestDialogs().answer(MsgResult::Ok);   // the deductions above 15 % (art. 58)
  TestDialogs().answer(MsgResult::Yes);  // the carry
  Guarda(43, 202603);
  const long arrastre = Cuenta(bono);
  ASSERT_GT(arrastre, 0);
  ASSERT_EQ(Cuenta(prestamo), arrastre);
  ExecOk("UPDATE Descuentos SET Monto=900000 WHERE idEmpl=43");
  ASSERT_TRUE(BorraLiqPorCambio(QStringLiteral("Descuentos"), 3, 43, 202603, QStringLiteral("Carla"), false, false, false));
  ASSERT_EQ(Cuenta("SELECT COUNT(*) FROM Resumen WHERE idEmpl=43"), 0);
  ASSERT_EQ(Cuenta(bono), arrastre);
  // Bruno's reliquidation of January, paid in March, as its window stores it.
  ExecOk("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Descrip, Monto, AnoMesInicio, AnoMesTermino, ImpTrib, "
         "FijoMes, DifCCAF) VALUES (3, 42, 202603, 'Reajuste', 100000, 202601, 202601, 4, 0, NULL)");

  const std::map<QString, QStringList> antes = VolcadoBase();
  ASSERT_GT(antes.size(), 10u);
  FrmEmitirLiq f;
  Selecciona(f, {42, 43});
  bool contado = false;
  TestDialogs().clearShown();
  AlAbrir<FrmEfectivo>(
      [&](FrmEfectivo& w) {
        contado = true;
        EXPECT_EQ(w.windowTitle(), "Detalle Efectivo para pago de Sueldos");
      },
      [&] { f.findChild<CommandButton*>("Bt_Efectivo")->click(); });
  EXPECT_TRUE(contado);
  // The cheques: the printer set-up, then each cheque's dialog (cancelled).
  const ChequeDlgFn original = gChequeDlg;
  QStringList cheques;
  gChequeDlg = [&](QWidget*, long, long, const QString& nombre, const QString&, double valor) {
    cheques << QStringLiteral("%1|%2").arg(nombre).arg(valor);
    return 0L;
  };
  auto rec = std::make_unique<RecordingSurface>();
  auto impresora = SetPrinter(std::move(rec));
  CommonDialog dlg;
  gPrtDlg = &dlg;
  TestDialogs().answer(MsgResult::Ok);
  AccionPrtCheques(f);
  gChequeDlg = original;
  gPrtDlg = nullptr;
  SetPrinter(std::move(impresora));
  EXPECT_EQ(TestDialogs().pending(), 0u);
  ASSERT_EQ(cheques.size(), 1);
  EXPECT_TRUE(cheques[0].startsWith("BRUNO SOTO PEREZ|")) << cheques[0].toStdString();
  EXPECT_EQ(TestDialogs().messages().filter("Sub Total Líquido"), QStringList{});
  EXPECT_TRUE(MismaBase(antes));

  // The ordinary calculation: the carry asked again, both rows take the new amount.
  TestDialogs().answer(MsgResult::Ok);
  TestDialogs().answer(MsgResult::Yes);
  Guarda(43, 202603);
  EXPECT_EQ(Cuenta(bono), arrastre + 100000);
  EXPECT_EQ(Cuenta(prestamo), arrastre + 100000);
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Bonos WHERE idEmpl=43"), 1);
}

ZDR_INSTANTIATE_DB_ENGINES(EmitirLiqAccionesTest);

}  // namespace
