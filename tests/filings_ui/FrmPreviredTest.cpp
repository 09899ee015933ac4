// The contribution-file window: its two modes, the right checked in
// "Generar" itself, a run from the window with its observations, and (with
// ZDR_SCREENSHOT_DIR set) a picture of each mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QDir>
#include <QFile>

#include <QUrl>

#include "AppState.h"
#include "Archivos.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmPrevired.h"
#include "FrmPreviredView.h"
#include <QTimer>
#include "Marzo2026Fixture.h"
#include "PrevLine.h"
#include "MainLink.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "Privilegios.h"

namespace {

// Fixture for the contribution-file window: it prepares a company whose March 2026 pay is computed
// for employees 41 and 42, with FONASA carrying a Previred code and Colmena an empty one, so that
// a run leaves Ana out.
class FrmPreviredTest : public Marzo2026Test {
 protected:
  void SetUp() override {
    Marzo2026Test::SetUp();
    // A skipped engine returns before any SQL runs, and every test body repeats the same check
    // before touching the window.
    if (IsSkipped()) return;
    PrevLineDefaults();
    // Each test starts as administrator; tests that need fewer rights lower gPrivilegios
    // themselves, either before or after Prepara.
    gPrivilegios = kPrivAdministrador;
    gEmprRut = 76543210;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET AsigFamPorTramo=1 WHERE idEmpresa=3"));
    ExecOk(QStringLiteral("DELETE FROM Isapres WHERE idIsapre IN (1, 3)"));
    // Colmena gets an empty CodPrevired, and that empty code is what produces Ana's observation in
    // the first test.
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre, CodPrevired) VALUES (1, 'FONASA', '07'), (3, 'Colmena', '')"));
    ExecOk(QStringLiteral("DELETE FROM Cajas WHERE idCaja=1"));
    ExecOk(QStringLiteral("INSERT INTO Cajas (idCaja, Caja, CodPrevired) VALUES (1, 'Los Andes', '02')"));
    ExecOk(QStringLiteral("UPDATE Empleados SET ApPaterno='ROJAS', ApMaterno='PEREZ', Nombres='ANA' WHERE idEmpl=41"));
    CalculaYGuarda(41);
    CalculaYGuarda(42);
    // This runs after CalculaYGuarda, so it overrides whatever that call stored for the month.
    ExecOk(QStringLiteral("UPDATE Sueldos SET DiasMensuales=30 WHERE idEmpresa=3"));
    // The output folders are created up front; the DT mode expects CarpetaTrabajo to point at
    // DTrabajo.
    QDir().mkpath(gAppPath + QStringLiteral("/Previred"));
    QDir().mkpath(gAppPath + QStringLiteral("/DTrabajo"));
    TestDialogs().clearShown();
  }
  // Resets every global that SetUp changed, so nothing leaks into the run for the next database
  // engine.
  void TearDown() override {
    gPrivilegios = 0;
    gEmprRut = 0;
    gEmprRazonSoc.clear();
    Marzo2026Test::TearDown();
  }
  // Does nothing unless ZDR_SCREENSHOT_DIR is set; otherwise it shows the widget and processes
  // events so the layout is settled before grab, then hides it again.
  static void Foto(QWidget& w, const QString& nombre) {
    const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w.show();
    QApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + nombre);
    w.hide();
  }
};

TEST_P(FrmPreviredTest, ModesAndRunFromTheWindow) {
  if (IsSkipped()) return;
  // In DT mode the window has its own title and folder, and the file-kind options are hidden.
  FrmPrevired dt;
  dt.Prepara(QStringLiteral("DT"));
  EXPECT_EQ(dt.windowTitle(), QStringLiteral("Generar Archivo para la Dirección del Trabajo"));
  EXPECT_EQ(dt.CarpetaTrabajo(), gAppPath + QStringLiteral("/DTrabajo"));
  EXPECT_FALSE(dt.findChild<OptionButton*>(QStringLiteral("op_Tipo(0)"))->isVisibleTo(&dt));
  Foto(dt, QStringLiteral("frm-previred-dt.png"));

  FrmPrevired f;
  f.Prepara(QStringLiteral("PREVIRED"));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Generar Archivo para Previred"));
  const PrevSeleccion s = f.Seleccion();
  // The period is packed as ano*100+mes, so 2026*100+3 gives 202603, the fixture's month.
  EXPECT_EQ(s.ano * 100 + s.mes, 202603);
  EXPECT_EQ(s.idCCosto, -1);
  EXPECT_TRUE(s.incluirRut);
  EXPECT_TRUE(s.conCCosto);

  // Colmena has no Previred code: Ana is left out with an observation.
  TestDialogs().answer(MsgResult::Yes);
  f.Generar();
  // The path is built as the month folder plus RUT_yyyymm.txt, so 76543210 and 202603 give
  // 76543210_202603.txt under Previred/2026-03.
  const QString ruta = gAppPath + QStringLiteral("/Previred/2026-03/76543210_202603.txt");
  ASSERT_TRUE(QFile::exists(ruta));
  EXPECT_EQ(f.Info()->Text(), QStringLiteral("Archivo: ") + QDir::toNativeSeparators(ruta));
  // Row 0 is the heading, so two rows means exactly one observation.
  ASSERT_EQ(f.Grid()->Rows(), 2);
  // Only the start of the cell is checked; the fixture stored ROJAS PEREZ ANA, and the grid shows
  // it as "Rojas Perez, Ana".
  EXPECT_TRUE(f.Grid()->TextMatrix(1, 0).startsWith(QStringLiteral("Rojas Perez, Ana"))) << f.Grid()->TextMatrix(1, 0).toStdString();
  EXPECT_EQ(f.Grid()->TextMatrix(1, 1), QStringLiteral("Falta ingresar el código Previred de una Isapre (Colmena)."));
  EXPECT_TRUE(TestDialogs().messages().contains(QStringLiteral("No se agregaron 1 registros, revise las observaciones.")));
  QFile arch(ruta);
  ASSERT_TRUE(arch.open(QIODevice::ReadOnly));
  // Each record ends in a newline, so a count of one means only one employee was written.
  EXPECT_EQ(arch.readAll().count('\n'), 1);  // only Luis
  Foto(f, QStringLiteral("frm-previred.png"));

  // "Abrir carpeta" opens the month's folder; "Ver archivo..." shows the file.
  QUrl abierta;
  // The handler records the URL instead of opening a shell; it is reset to nullptr right after the
  // click so later code gets the default again.
  SetShellOpenHandler([&abierta](const QUrl& u) {
    abierta = u;
    return true;
  });
  f.findChild<CommandButton*>(QStringLiteral("Bt_Folder"))->click();
  SetShellOpenHandler(nullptr);
  EXPECT_EQ(abierta.toLocalFile(), gAppPath + QStringLiteral("/Previred/2026-03"));
  TestDialogs().clearShown();
  QString visto;
  // The click on Bt_ViewFile blocks inside the modal view, so this zero timer fires from within
  // that loop, reads row 1, columns 1 and 2, and accepts the view.
  QTimer::singleShot(0, [&visto] {
    if (auto* v = qobject_cast<FrmPreviredView*>(QApplication::activeModalWidget())) {
      visto = v->Grid()->TextMatrix(1, 1) + QLatin1Char(';') + v->Grid()->TextMatrix(1, 2);
      v->accept();
    }
  });
  f.findChild<CommandButton*>(QStringLiteral("Bt_ViewFile"))->click();
  QFile leido(ruta);
  ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
  // The file's first line must begin with the two fields the view showed, each followed by ';'.
  EXPECT_TRUE(QString::fromLatin1(leido.readAll()).startsWith(visto + QLatin1Char(';'))) << visto.toStdString();
  leido.close();
  // A month without a file says so.
  QFile::remove(ruta);
  f.findChild<CommandButton*>(QStringLiteral("Bt_ViewFile"))->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("El archivo no ha sido generado.")});
}

TEST_P(FrmPreviredTest, GenerateChecksTheRightItself) {
  if (IsSkipped()) return;
  FrmPrevired f;
  f.Prepara(QStringLiteral("PREVIRED"));
  // Rights are lowered after Prepara, so the refusal has to come from Generar itself rather than
  // from a disabled button.
  gPrivilegios = PrivVerRemun | PrivEmitirLiq;
  f.Generar();
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Este usuario no tiene privilegio para exportar a Previred.")});
  // The month folder is not created, which shows that Generar stops before producing any output.
  EXPECT_FALSE(QFileInfo::exists(gAppPath + QStringLiteral("/Previred/2026-03")));
  FrmPrevired g;
  g.Prepara(QStringLiteral("PREVIRED"));
  // A window prepared under the reduced rights disables Bt_OK but still lets the user close it.
  EXPECT_FALSE(g.findChild<CommandButton*>(QStringLiteral("Bt_OK"))->isEnabled());
  EXPECT_TRUE(g.findChild<CommandButton*>(QStringLiteral("Bt_Cancel"))->isEnabled());
}

// Adds a recording print surface and a print dialog, so printing can be checked without a real
// device.
class FrmPreviredListaTest : public FrmPreviredTest {
 protected:
  void SetUp() override {
    FrmPreviredTest::SetUp();
    if (IsSkipped()) return;
    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    // SetPrinter hands back the previous surface, which is kept for TearDown; the raw pointer
    // stays valid only while the recorder is installed.
    oldPrinter = SetPrinter(std::move(rec));
    gPrtDlg = &dlg;
  }
  void TearDown() override {
    gPrtDlg = nullptr;
    // Restores the previous surface only when one was replaced; this also frees the recorder.
    if (oldPrinter) SetPrinter(std::move(oldPrinter));
    FrmPreviredTest::TearDown();
  }
  // Writes the rows straight into the grid, one per pair below the heading, so copying and
  // printing are tested without running Generar.
  static void Observaciones(FrmPrevired& f, const QList<QStringList>& filas) {
    FlexGrid* g = f.Grid();
    g->SetRows(1 + filas.size());
    for (int i = 0; i < filas.size(); ++i)
      for (int c = 0; c < 2; ++c) g->SetTextMatrix(i + 1, c, filas[i][c]);
  }
  // Seeds the clipboard with "nada", so a key that copies nothing leaves exactly that single item
  // after the split on CRLF.
  static QStringList Copia(FrmPrevired& f, Qt::Key key, Qt::KeyboardModifiers mods) {
    QApplication::clipboard()->setText(QStringLiteral("nada"));
    QKeyEvent ev(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(f.Grid(), &ev);
    return QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
  }
  CommonDialog dlg;
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
};

TEST_P(FrmPreviredListaTest, CopyAndPrintTheObservations) {
  if (IsSkipped()) return;
  FrmPrevired f;
  f.Prepara(QStringLiteral("PREVIRED"));
  const QStringList titulo{QStringLiteral("Observaciones al Generar Archivo para Previred"),
                           QStringLiteral("Mes:\tMarzo 2026")};
  // An empty list: the copy still has its titles and heading; printing shows
  // not even the printer dialog.
  EXPECT_EQ(Copia(f, Qt::Key_C, Qt::ControlModifier).mid(0, 3), (titulo + QStringList{"Trabajador\tObservación\t"}));
  f.findChild<CommandButton*>(QStringLiteral("Bt_Prt"))->click();
  // With no observations, Bt_Prt shows no dialog and sends no document.
  EXPECT_TRUE(TestDialogs().shown().empty());
  EXPECT_TRUE(printer->Documents().empty());

  Observaciones(f, {{"Rojas Perez, Ana", "Falta ingresar el código Previred de una Isapre (Colmena)."},
                    {"Soto Diaz, Luis", "Adv: revise sus movimientos de personal."}});
  // Ctrl+C and Ctrl+Insert must copy, while Shift+Insert and a plain C must leave the clipboard
  // untouched.
  struct Caso {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool copia;
  } casos[] = {{Qt::Key_C, Qt::ControlModifier, true},
               {Qt::Key_Insert, Qt::ControlModifier, true},
               {Qt::Key_Insert, Qt::ShiftModifier, false},
               {Qt::Key_C, Qt::NoModifier, false}};
  for (const Caso& c : casos) {
    const QStringList l = Copia(f, c.key, c.mods);
    if (!c.copia) {
      EXPECT_EQ(l, QStringList{"nada"}) << int(c.key);
      continue;
    }
    EXPECT_EQ(l.mid(0, 5),
              (titulo + QStringList{"Trabajador\tObservación\t",
                                    "Rojas Perez, Ana\tFalta ingresar el código Previred de una Isapre (Colmena).\t",
                                    "Soto Diaz, Luis\tAdv: revise sus movimientos de personal.\t"}))
        << int(c.key);
  }
  // Selecting a cell shows its whole text.
  f.Grid()->SetRow(2);
  // Selecting row 2, column 1 picks Luis's observation, and Info must then show that cell's whole
  // text.
  f.Grid()->SetCol(1);
  EXPECT_EQ(f.Info()->Text(), QStringLiteral("Adv: revise sus movimientos de personal."));

  // A cancelled printer dialog prints nothing; accepted, the list is printed
  // under the caption.
  TestDialogs().answer(MsgResult::Cancel);
  // The queued Cancel answers the printer dialog, so no document may reach the recorder.
  f.findChild<CommandButton*>(QStringLiteral("Bt_Prt"))->click();
  EXPECT_TRUE(printer->Documents().empty());
  TestDialogs().answer(MsgResult::Ok);
  f.findChild<CommandButton*>(QStringLiteral("Bt_Prt"))->click();
  ASSERT_EQ(printer->Documents().size(), 1u);
  QStringList t;
  // Text items are trimmed before comparison, so padding in printed cells does not matter.
  for (const PrtItem* i : RecordingSurface::Texts(printer->Documents().back())) t << i->text.trimmed();
  for (const char* s : {"Generar Archivo para Previred", "Trabajador", "Observación", "Rojas Perez, Ana",
                        "Adv: revise sus movimientos de personal."})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << " in " << t.join(QLatin1Char('|')).toStdString();

  // The Labour Directorate kind: its caption heads the copy.
  FrmPrevired dt;
  dt.Prepara(QStringLiteral("DT"));
  EXPECT_EQ(Copia(dt, Qt::Key_C, Qt::ControlModifier)[0],
            QStringLiteral("Observaciones al Generar Archivo para la Dirección del Trabajo"));
}

TEST_P(FrmPreviredListaTest, FileKindNotesAndRights) {
  if (IsSkipped()) return;
  FrmPrevired f;
  f.Prepara(QStringLiteral("PREVIRED"));
  auto* notas = f.findChild<TextBoxML*>(QStringLiteral("Tx_InfoPrevired"));
  auto* op0 = f.findChild<OptionButton*>(QStringLiteral("op_Tipo(0)"));
  auto* op1 = f.findChild<OptionButton*>(QStringLiteral("op_Tipo(1)"));
  const QString aviso = QStringLiteral(
      "Esta opción está recién implementada y ha sido probada con algunos datos con Previred, pero Previred no "
      "ofrece un ambiente de pruebas para revisar todas las combinaciones, por lo tanto por favor verifique los datos "
      "que muestre Previred después de importar el archivo.");
  // Preparing the default kind, Remuneraciones, shows no dialog.
  EXPECT_TRUE(TestDialogs().shown().empty());
  EXPECT_TRUE(notas->Text().contains(QStringLiteral("Tipo de Radazo debe ser \"Remuneraciones\".")));
  // Choosing Gratificaciones warns on every selection, not only the first, and returning to
  // Remuneraciones warns nothing; each time the notes get the kind in place of $Tipo$.
  struct Paso {
    OptionButton* op;
    const char* tipo;
    bool aviso;
  } pasos[] = {{op1, "Gratificaciones", true}, {op0, "Remuneraciones", false}, {op1, "Gratificaciones", true}};
  for (const Paso& p : pasos) {
    TestDialogs().clearShown();
    // A warning is expected only for Gratificaciones, so an Ok answer is queued only for those
    // steps.
    if (p.aviso) TestDialogs().answer(MsgResult::Ok);
    p.op->click();
    EXPECT_TRUE(notas->Text().contains(QStringLiteral("Tipo de Radazo debe ser \"%1\".").arg(p.tipo))) << p.tipo;
    EXPECT_FALSE(notas->Text().contains(QStringLiteral("$Tipo$")));
    EXPECT_EQ(TestDialogs().messages(), (p.aviso ? QStringList{aviso} : QStringList())) << p.tipo;
  }

  FrmPrevired dt;
  dt.Prepara(QStringLiteral("DT"));
  // DT mode hides the file-kind choice, and its notes never mention Radazo.
  EXPECT_FALSE(dt.findChild<OptionButton*>(QStringLiteral("op_Tipo(1)"))->isVisibleTo(&dt));
  const QString notasDT = dt.findChild<TextBoxML*>(QStringLiteral("Tx_InfoDT"))->Text();
  EXPECT_FALSE(notasDT.contains(QStringLiteral("Radazo")));

  // Without "Exportar a Previred" only the period and "Cerrar" can be used;
  // the notes are read-only for every user.
  for (const long priv : {kPrivAdministrador, long(PrivVerRemun | PrivEmitirLiq)}) {
    // Runs once as administrator and once with only the view and payslip rights.
    gPrivilegios = priv;
    FrmPrevired g;
    g.Prepara(QStringLiteral("PREVIRED"));
    // Only the administrator counts as having the export right in this loop.
    const bool puede = priv == kPrivAdministrador;
    for (const char* b : {"Bt_OK", "Bt_ViewFile", "Bt_Folder", "Bt_Prt"})
      EXPECT_EQ(g.findChild<CommandButton*>(QString::fromLatin1(b))->isEnabled(), puede) << b;
    EXPECT_EQ(g.findChild<OptionButton*>(QStringLiteral("op_Tipo(1)"))->isEnabled(), puede);
    EXPECT_TRUE(g.findChild<CommandButton*>(QStringLiteral("Bt_Cancel"))->isEnabled());
    // The period combos stay usable for both users.
    for (const char* c : {"cb_Ano", "cb_Mes"}) {
      auto* cb = g.findChild<ComboBox*>(QString::fromLatin1(c));
      EXPECT_TRUE(cb->isEnabled() && !cb->Locked()) << c;
    }
    // Without the right, the centre-cost combo is locked rather than disabled.
    EXPECT_EQ(g.findChild<ComboBox*>(QStringLiteral("Cb_CCosto"))->Locked(), !puede);
    for (const char* n : {"Tx_InfoPrevired", "Tx_InfoDT"})
      EXPECT_TRUE(g.findChild<TextBoxML*>(QString::fromLatin1(n))->Locked()) << n;
    EXPECT_TRUE(g.Info()->Locked());
  }

  // Each activation of the window warns of shared codes again.
  ExecOk(QStringLiteral("UPDATE Isapres SET CodPrevired='07' WHERE idIsapre=3"));
  TestDialogs().clearShown();
  // Two WindowActivate events must each produce the warning; each needs its own queued Ok.
  for (int i = 0; i < 2; ++i) {
    TestDialogs().answer(MsgResult::Ok);
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activa);
  }
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 2);
  EXPECT_EQ(m[0], m[1]);
  // The message lists each shared code and how many times it occurs, for example code 07 twice.
  EXPECT_TRUE(m[0].startsWith(QStringLiteral("Hay códigos de Previred duplicados.\r\nIsapres:  código 07,  2 veces.\r\n")))
      << m[0].toStdString();
}

// These instantiate the parameterised suites; without them the TEST_P bodies would never run.
ZDR_INSTANTIATE_DB_ENGINES(FrmPreviredTest);
ZDR_INSTANTIATE_DB_ENGINES(FrmPreviredListaTest);

}  // namespace
