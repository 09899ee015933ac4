// The compensation-fund windows: defaults, the right checked in each action,
// "Generar" from the window (the chosen month's fixed-term movements reach
// its file), "Abrir carpeta", the printed list, and (with
// ZDR_SCREENSHOT_DIR set) a picture of each window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include "Archivos.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "FrmGenFCaja.h"
#include "GenPreviredFixture.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "Privilegios.h"

namespace {

// Fixture over the Previred generation fixture that grants administrator rights, makes both funds'
// output folders under gAppPath and puts a recording surface in place of the printer, so that
// prints can be read back as documents instead of being sent out.
class FrmGenFCajaTest : public GenPreviredTest {
 protected:
  void SetUp() override {
    // The base setup runs first; when it marks the engine as skipped nothing more is prepared,
    // which is why every test checks IsSkipped again before using the fixture.
    GenPreviredTest::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = kPrivAdministrador;
    // The folders must exist before "Abrir carpeta" can open the fund's folder; mkpath also
    // succeeds when they are already there.
    QDir().mkpath(gAppPath + QStringLiteral("/CajaLosAndes"));
    QDir().mkpath(gAppPath + QStringLiteral("/CajaLaAraucana"));
    // SetPrinter takes ownership of the recording surface, so printer keeps only a raw pointer for
    // reading its documents, and oldPrinter holds the surface it replaced so that TearDown can put
    // it back.
    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    oldPrinter = SetPrinter(std::move(rec));
    // gPrtDlg points at the fixture's own dialog member, so it must be cleared in TearDown before
    // that member is destroyed.
    gPrtDlg = &dlg;
    // The dialog log is emptied so that only messages raised by the test itself are counted.
    TestDialogs().clearShown();
  }
  void TearDown() override {
    gPrtDlg = nullptr;
    // The old printer is restored only when SetUp got as far as swapping it; on a skipped engine
    // oldPrinter stays empty.
    if (oldPrinter) SetPrinter(std::move(oldPrinter));
    gPrivilegios = 0;
    GenPreviredTest::TearDown();
  }
  // Saves a picture only when ZDR_SCREENSHOT_DIR is set; the window is shown and events are
  // processed so it paints before the grab, then hidden again so the test goes on with it as
  // before.
  static void Foto(QWidget& w, const QString& nombre) {
    const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w.show();
    QApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + nombre);
    w.hide();
  }
  template <class T>
  static T* Ctl(QWidget& f, const char* nombre) {
    T* c = f.findChild<T*>(QLatin1String(nombre));
    EXPECT_TRUE(c) << nombre;
    return c;
  }
  CommonDialog dlg;
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
};

TEST_P(FrmGenFCajaTest, DefaultsAndTheRightInEachAction) {
  if (IsSkipped()) return;
  for (FondoCaja fondo : {FondoCaja::LosAndes, FondoCaja::LaAraucana}) {
    FrmGenFCaja f(fondo);
    f.Prepara();
    const CajaSeleccion s = f.Seleccion();
    // The period is compared as ano*100+mes, so March 2026 gives 2026*100+3 = 202603.
    EXPECT_EQ(s.ano * 100 + s.mes, 202603);
    EXPECT_TRUE(s.incluirRut);
    EXPECT_TRUE(s.conCCosto);
    EXPECT_EQ(f.Grid()->TextMatrix(0, 0), QStringLiteral("Empleado"));
    EXPECT_EQ(f.Grid()->TextMatrix(0, 1), QStringLiteral("Observación"));
  }
  FrmGenFCaja andes(FondoCaja::LosAndes);
  EXPECT_EQ(andes.windowTitle(), QStringLiteral("Generar Archivos para Caja Los Andes"));
  EXPECT_EQ(andes.objectName(), QStringLiteral("FrmGenFCajaAndes"));
  FrmGenFCaja araucana(FondoCaja::LaAraucana);
  EXPECT_EQ(araucana.windowTitle(), QStringLiteral("Generar Archivos para Caja La Araucana"));
  EXPECT_EQ(araucana.objectName(), QStringLiteral("FrmGenFCajaAraucana"));

  // Without privilege 128 only the period and "Cerrar" stay usable, and each
  // action refuses by itself.
  gPrivilegios = PrivVerRemun | PrivEmitirLiq;
  // With only the viewing and issuing privileges, the window must lock everything except the
  // period combos and "Cerrar".
  FrmGenFCaja f(FondoCaja::LosAndes);
  f.Prepara();
  EXPECT_FALSE(Ctl<ComboBox>(f, "cb_Ano")->Locked());
  EXPECT_FALSE(Ctl<ComboBox>(f, "cb_Mes")->Locked());
  EXPECT_TRUE(Ctl<CommandButton>(f, "Bt_Cancel")->isEnabled());
  for (const char* b : {"Bt_OK", "Bt_Folder", "Bt_Prt"}) EXPECT_FALSE(Ctl<CommandButton>(f, b)->isEnabled()) << b;
  EXPECT_FALSE(Ctl<CheckBox>(f, "Ch_CCosto")->isEnabled());
  EXPECT_FALSE(Ctl<OptionButton>(f, "Op_RUT")->isEnabled());
  EXPECT_FALSE(Ctl<OptionButton>(f, "Op_RSocial")->isEnabled());
  // A row is put in the grid by hand, so the print refusal below comes from the privilege and not
  // from an empty list.
  f.Grid()->SetTextMatrix(1, 0, QStringLiteral("ROJAS PEREZ, ANA"));
  bool abierta = false;
  SetShellOpenHandler([&abierta](const QUrl&) {
    abierta = true;
    return true;
  });
  // The actions are called directly, past their disabled buttons, to show that each one checks the
  // privilege again by itself.
  f.Generar();
  f.AbrirCarpeta();
  f.ImprimirLista();
  SetShellOpenHandler(nullptr);
  const QString refusal = QStringLiteral("Este usuario no tiene privilegio para exportar a Previred.");
  // Exactly three refusals, one for each action, and no other message.
  EXPECT_EQ(TestDialogs().messages(), (QStringList{refusal, refusal, refusal}));
  EXPECT_FALSE(abierta);
  EXPECT_TRUE(printer->Documents().empty());
  EXPECT_FALSE(QFileInfo::exists(gAppPath + QStringLiteral("/CajaLosAndes/2026_03")));
}

// "Generar" on a month other than the working one: the by-project employee's
// type-7 movement is recorded for the chosen month and reaches its file; the
// left-out employee is listed, printed, and the folder opened.
TEST_P(FrmGenFCajaTest, GenerateFromTheWindow) {
  if (IsSkipped()) return;
  // The working month is April, so the March chosen below differs from it and the movement must be
  // recorded for the chosen month.
  gAnoMesActual = 202604;
  // Employee 42's March summary gets ContrIndef=2 and an end date on 20 March 2026, which sets up
  // the by-project case whose type-7 movement the file must show.
  ExecOk(QStringLiteral("UPDATE Resumen SET ContrIndef=2 WHERE idEmpresa=3 AND AnoMes=202603 AND idEmpl=42"));
  ExecOk(QStringLiteral("UPDATE Empleados SET FTermino=%1 WHERE idEmpl=42").arg(DiaSerial(2026, 3, 20)));
  FrmGenFCaja f(FondoCaja::LosAndes);
  f.Prepara();
  LstSelItemData(Ctl<ComboBox>(f, "cb_Mes"), 3);
  // The empty list prints nothing, not even the printer dialog.
  f.findChild<CommandButton*>(QStringLiteral("Bt_Prt"))->click();
  // No dialog at all was shown, not even the printer dialog.
  EXPECT_TRUE(TestDialogs().shown().empty());
  EXPECT_TRUE(printer->Documents().empty());

  // While it runs the count shows and the buttons stay off.
  QStringList visto;
  // The click runs the whole generation synchronously, so this zero-interval timer fires whenever
  // the event loop is processed during the run, sampling the progress label and whether OK or
  // Cancel is enabled.
  QTimer muestra;
  muestra.setInterval(0);
  QObject::connect(&muestra, &QTimer::timeout, [&f, &visto] {
    const QString c = f.findChild<Label*>(QStringLiteral("la_Avance"))->Caption();
    const bool on = f.findChild<CommandButton*>(QStringLiteral("Bt_OK"))->isEnabled() ||
                    f.findChild<CommandButton*>(QStringLiteral("Bt_Cancel"))->isEnabled();
    // Only changes are kept, each tagged " on" or " off", so the list stays a short trace of what
    // the user saw.
    if (!c.isEmpty() && (visto.isEmpty() || visto.last() != c + (on ? " on" : " off")))
      visto << c + (on ? QStringLiteral(" on") : QStringLiteral(" off"));
  });
  muestra.start();
  // Yes answers the warning that only generated, up-to-date payslips are exported.
  TestDialogs().answer(MsgResult::Yes);
  f.findChild<CommandButton*>(QStringLiteral("Bt_OK"))->click();
  muestra.stop();
  EXPECT_TRUE(visto.contains(QStringLiteral("Remuneraciones: 2 empleados off"))) << visto.join(QLatin1Char('|')).toStdString();
  // No sample may show either button enabled while the count was on screen.
  EXPECT_EQ(visto.filter(QStringLiteral(" on")), QStringList{}) << visto.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(TestDialogs().messages().value(0),
            QStringLiteral("ATENCIÓN: Sólo se exportarán los empleados cuyas liquidaciones del mes estén generadas y "
                           "actualizadas.\r\n\r\n¿Desea continuar?"));
  // Exactly one type-7 movement for employee 42 in March, recorded by the run itself.
  EXPECT_EQ(Col(QStringLiteral("MovPersonal"), QStringLiteral("Count(*)"),
                QStringLiteral("idEmpl=42 AND AnoMes=202603 AND TipoMov=7")),
            1);
  // Los Andes writes to a year_month folder with underscores, in a file named after the company
  // RUT and the period.
  const QString ruta = gAppPath + QStringLiteral("/CajaLosAndes/2026_03/76543210_Remu_202603.txt");
  const QByteArray remu = Lee(ruta);
  EXPECT_TRUE(remu.contains(";30;7;01/03/2026;;;")) << remu.constData();
  // Nobody has savings: no savings files, each run says so.
  EXPECT_FALSE(QFileInfo::exists(gAppPath + QStringLiteral("/CajaLosAndes/2026_03/76543210_DepConv_202603.txt")));
  EXPECT_FALSE(QFileInfo::exists(gAppPath + QStringLiteral("/CajaLosAndes/2026_03/76543210_APVC_202603.txt")));
  // Two messages, one for each savings file that was not written.
  EXPECT_EQ(TestDialogs().messages().filter(QStringLiteral("No hay información para generar el archivo.")).size(), 2);
  // Ana's plan has no contract number.
  EXPECT_TRUE(f.Grid()->TextMatrix(1, 0).startsWith(QStringLiteral("ROJAS PEREZ, ANA")));
  EXPECT_EQ(f.Grid()->TextMatrix(1, 1), QStringLiteral("Falta ingresar el N° de contrato de Isapre."));
  // When the run ends the OK button is usable again.
  EXPECT_TRUE(Ctl<CommandButton>(f, "Bt_OK")->isEnabled());
  Foto(f, QStringLiteral("frm-caja-andes.png"));

  // Ok answers the printer dialog that the print now raises, as the list is no longer empty.
  TestDialogs().answer(MsgResult::Ok);
  f.findChild<CommandButton*>(QStringLiteral("Bt_Prt"))->click();
  ASSERT_EQ(printer->Documents().size(), 1u);
  QStringList t;
  // Texts are trimmed before comparing, since printed items may carry padding.
  for (const PrtItem* i : RecordingSurface::Texts(printer->Documents().back())) t << i->text.trimmed();
  for (const char* s : {"Generar Archivos para Caja Los Andes", "Empleado", "Observación",
                        "Falta ingresar el N° de contrato de Isapre."})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << " in " << t.join(QLatin1Char('|')).toStdString();

  // "Abrir carpeta": Los Andes its fund's folder, La Araucana the month's.
  QUrl abierta;
  // The handler stores the URL instead of opening it, so the folder each window chose can be
  // checked.
  SetShellOpenHandler([&abierta](const QUrl& u) {
    abierta = u;
    return true;
  });
  f.findChild<CommandButton*>(QStringLiteral("Bt_Folder"))->click();
  EXPECT_EQ(abierta.toLocalFile(), gAppPath + QStringLiteral("/CajaLosAndes"));
  // La Araucana uses dashes in both the month folder and the file name, and the .R01 extension;
  // its line shows the movement type and the date padded with spaces instead of semicolons.
  FrmGenFCaja a(FondoCaja::LaAraucana);
  a.Prepara();
  LstSelItemData(Ctl<ComboBox>(a, "cb_Mes"), 3);
  TestDialogs().answer(MsgResult::Yes);
  a.Generar();
  EXPECT_TRUE(Lee(gAppPath + QStringLiteral("/CajaLaAraucana/2026-03/76543210-Remu-202603.R01")).contains("7   01/03/2026"));
  a.findChild<CommandButton*>(QStringLiteral("Bt_Folder"))->click();
  SetShellOpenHandler(nullptr);
  EXPECT_EQ(abierta.toLocalFile(), gAppPath + QStringLiteral("/CajaLaAraucana/2026-03"));
  Foto(a, QStringLiteral("frm-caja-araucana.png"));
}

// Each test runs once for every database engine.
ZDR_INSTANTIATE_DB_ENGINES(FrmGenFCajaTest);

}  // namespace
