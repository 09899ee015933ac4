// "Configuración Impresión de Cheques" offscreen: defaults, what "Aceptar"
// writes and hands to the printer, the paper-type lock, "Imprimir marca" and
// "Cancelar".
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <functional>

#include "AppState.h"
#include "ChequeTestSupport.h"
#include "Controls.h"
#include "FrmConfigCheque.h"
#include "Ini.h"
#include "LstUtil.h"
#include "MainLink.h"

namespace {

using Act = std::function<void(FrmConfigCheque&)>;

// The nine offset boxes; each shows an empty text when its value is 0.
const char* const kOffsetBoxes[] = {"Tx_ValDig",  "Tx_ValDigMove",  "Tx_Fecha",  "Tx_FechaMove", "Tx_AnoMove",
                                    "Tx_OrdenDe", "Tx_OrdenDeMove", "Tx_LaSuma", "Tx_LaSumaMove"};
const char* const kChecks[] = {"Ch_Omitir2DigAno", "Ch_BorrarAlaOrden", "Ch_BorrarAlPortador"};

class FrmConfigChequeTest : public ChequeTest {
 protected:
  // Opens the dialog as its menu item does; act() drives it while it is
  // shown. The test fails when the dialog did not open.
  void Run(const Act& act, std::source_location donde = std::source_location::current()) {
    // A fresh dialog on each call, so state such as the paper-type lock starts over.
    FrmConfigCheque f;
    AlAbrirseDialogo(
        f, act,
        [&] {
          // FormLoad fills the dialog from the shared printer before exec shows it modally.
          f.FormLoad();
          f.exec();
        },
        donde);
  }
  // Controls are found by their object names.
  static TextBox* Tx(QWidget* f, const char* name) { return f->findChild<TextBox*>(name); }
  static CheckBox* Ch(QWidget* f, const char* name) { return f->findChild<CheckBox*>(name); }
  static ComboBox* Tipo(QWidget* f) { return f->findChild<ComboBox*>("Cb_Tipo"); }
  static void Press(QWidget* f, const char* name) { f->findChild<CommandButton*>(name)->click(); }
  static QString Ini(const QString& key) { return ReadIniKey(gIniFile, "Cheques", key, "<none>"); }
  // Focusing and selecting all makes the typed keys replace the box's text and go through its key
  // filter, as a user's typing would.
  static void Type(TextBox* t, const QString& text) {
    t->setFocus();
    t->selectAll();
    QTest::keyClicks(t, text);
  }
  // The shared printer as a new start reads it.
  static void Restart() {
    // Resetting and making the objects again reads the INI file afresh.
    gPrtCheque.reset();
    InitPrtObjects();
  }
};

TEST_F(FrmConfigChequeTest, DefaultsOfBothPaperTypes) {
  Run([](FrmConfigCheque& f) {
    EXPECT_EQ(f.windowTitle(), "Configuración Impresión de Cheques");
    ASSERT_EQ(Tipo(&f)->ListCount(), 2);
    EXPECT_EQ(Tipo(&f)->List(0), "Hoja carta");
    EXPECT_EQ(Tipo(&f)->List(1), "Papel continuo");
    // Item data 1 is the letter sheet and 2 continuous paper; the dialog opens on 1.
    EXPECT_EQ(LstCurItemDataDef(Tipo(&f), -1), 1);
    // Letter-sheet defaults 4400 and 2930 are the y0 and x0 the printer tests use.
    EXPECT_EQ(Tx(&f, "Tx_Sup")->Text(), "4400");
    EXPECT_EQ(Tx(&f, "Tx_Izq")->Text(), "2930");
    EXPECT_EQ(Tx(&f, "Tx_Sup")->ToolTipText(), "Distancia en Twips desde el borde inferior de la hoja");
    for (const char* b : kOffsetBoxes) EXPECT_EQ(Tx(&f, b)->Text(), "") << b;
    for (const char* c : kChecks) EXPECT_EQ(Ch(&f, c)->Value(), 0) << c;
    EXPECT_FALSE(Tipo(&f)->Locked());

    // Choosing continuous paper swaps the boxes to its own defaults and tooltip.
    LstSelItemData(Tipo(&f), 2);
    EXPECT_EQ(Tx(&f, "Tx_Sup")->Text(), "0");
    EXPECT_EQ(Tx(&f, "Tx_Izq")->Text(), "3119");
    EXPECT_EQ(Tx(&f, "Tx_Sup")->ToolTipText(), "Distancia en Twips desde el borde superior del cheque");
    for (const char* b : kOffsetBoxes) EXPECT_EQ(Tx(&f, b)->Text(), "") << b;
    // Changing the paper type does not lock the combo; only an edit does.
    EXPECT_FALSE(Tipo(&f)->Locked());
    Press(&f, "Bt_Cancel");
  });
}

TEST_F(FrmConfigChequeTest, AcceptLetterSheetWritesItsKeysAndThePrinter) {
  Run([](FrmConfigCheque& f) {
    const std::pair<const char*, const char*> typed[] = {
        {"Tx_Sup", "4500"},        {"Tx_Izq", "-120"},     {"Tx_ValDig", "10"},     {"Tx_ValDigMove", "-20"},
        {"Tx_Fecha", "30"},        {"Tx_FechaMove", "40"}, {"Tx_AnoMove", "50"},    {"Tx_OrdenDe", ""},
        {"Tx_OrdenDeMove", "-70"}, {"Tx_LaSuma", "80"},    {"Tx_LaSumaMove", "-90"}};
    for (const auto& [box, text] : typed) {
      // The empty entry is cleared directly, since typing nothing would leave the old text.
      if (*text)
        Type(Tx(&f, box), text);
      else
        Tx(&f, box)->SetText(QString());
    }
    // Each click turns its box from 0 to 1.
    Ch(&f, "Ch_BorrarAlaOrden")->click();
    Ch(&f, "Ch_Omitir2DigAno")->click();
    Press(&f, "Bt_Ok");
    // "Aceptar" closes the dialog.
    EXPECT_FALSE(f.isVisible());
  });
  // The accepted values reach the shared printer as well as the INI file.
  const ClsPrtCheque& c = *gPrtCheque;
  EXPECT_EQ(c.TipoPapel, 1);
  EXPECT_EQ(c.AlturaCheque, 4500);
  EXPECT_EQ(c.BordeIzqCheque, -120);
  EXPECT_EQ(c.BajarValDig, 10);
  EXPECT_EQ(c.MoverValDig, -20);
  EXPECT_EQ(c.BajarFecha, 30);
  EXPECT_EQ(c.MoverFecha, 40);
  EXPECT_EQ(c.MoverAno, 50);
  // An empty box is taken as 0.
  EXPECT_EQ(c.BajarOrdenDe, 0);
  EXPECT_EQ(c.MoverOrdenDe, -70);
  EXPECT_EQ(c.BajarLaSuma, 80);
  EXPECT_EQ(c.MoverLaSuma, -90);
  EXPECT_TRUE(c.BorrarALaOrden);
  EXPECT_FALSE(c.BorrarAlPortador);
  EXPECT_TRUE(c.Omitir2DigAno);

  // Keys under "Cheques"; booleans are written as "1" or "0" and an empty box as "0".
  const std::pair<const char*, const char*> keys[] = {
      {"TipoPapel", "1"},     {"Altura", "4500"},      {"BordeIzq", "-120"},  {"BajarValDig", "10"},
      {"MoverValDig", "-20"}, {"BajarFecha", "30"},    {"MoverFecha", "40"},  {"MoverAno", "50"},
      {"BajarOrdenDe", "0"},  {"MoverOrdenDe", "-70"}, {"BajarLaSuma", "80"}, {"MoverLaSuma", "-90"},
      {"BorrarOrden", "1"},   {"BorrarPortador", "0"}, {"Omitir2DigAno", "1"}};
  for (const auto& [key, value] : keys) EXPECT_EQ(Ini(key), value) << key;
  // The continuous paper's keys are left alone.
  for (const char* key :
       {"PCont-BordeSup", "PCont-BordeIzq", "PCont-BajarValDig", "PCont-BorrarOrden", "PCont-Omitir2DigAno"})
    EXPECT_EQ(Ini(key), "<none>") << key;

  // A new start reads them back; the next opening shows them (0 as an empty box).
  Restart();
  // Negative values survive the round trip through the INI file.
  EXPECT_EQ(gPrtCheque->BordeIzqCheque, -120);
  EXPECT_EQ(gPrtCheque->MoverLaSuma, -90);
  EXPECT_TRUE(gPrtCheque->BorrarALaOrden);
  Run([](FrmConfigCheque& f) {
    EXPECT_EQ(Tx(&f, "Tx_Sup")->Text(), "4500");
    EXPECT_EQ(Tx(&f, "Tx_Izq")->Text(), "-120");
    EXPECT_EQ(Tx(&f, "Tx_ValDigMove")->Text(), "-20");
    // 0 is shown as an empty box.
    EXPECT_EQ(Tx(&f, "Tx_OrdenDe")->Text(), "");
    EXPECT_EQ(Tx(&f, "Tx_LaSumaMove")->Text(), "-90");
    EXPECT_EQ(Ch(&f, "Ch_BorrarAlaOrden")->Value(), 1);
    EXPECT_EQ(Ch(&f, "Ch_BorrarAlPortador")->Value(), 0);
    EXPECT_EQ(Ch(&f, "Ch_Omitir2DigAno")->Value(), 1);
    Press(&f, "Bt_Cancel");
  });
}

TEST_F(FrmConfigChequeTest, AcceptContinuousPaperWritesOnlyItsKeys) {
  // Letter-sheet keys are preset and read in, so the test can show that accepting continuous paper
  // leaves them alone.
  WriteIniKey(gIniFile, "Cheques", "Altura", "4321");
  WriteIniKey(gIniFile, "Cheques", "BorrarOrden", "1");
  Restart();
  Run([](FrmConfigCheque& f) {
    // Item data 2 selects continuous paper.
    LstSelItemData(Tipo(&f), 2);
    Type(Tx(&f, "Tx_Sup"), "250");
    Type(Tx(&f, "Tx_Izq"), "3000");
    Type(Tx(&f, "Tx_AnoMove"), "-35");
    Type(Tx(&f, "Tx_LaSuma"), "12");
    Ch(&f, "Ch_BorrarAlPortador")->click();
    Press(&f, "Bt_Ok");
  });
  const ClsPrtCheque& c = *gPrtCheque;
  EXPECT_EQ(c.TipoPapel, 2);
  EXPECT_EQ(c.BordeSuperiorPCont, 250);
  EXPECT_EQ(c.BordeIzqChequePCont, 3000);
  EXPECT_EQ(c.MoverAnoPCont, -35);
  EXPECT_EQ(c.BajarLaSumaPCont, 12);
  EXPECT_TRUE(c.BorrarAlPortadorPCont);
  EXPECT_FALSE(c.BorrarALaOrdenPCont);
  EXPECT_EQ(c.AlturaCheque, 4321);  // the letter sheet's values stay
  EXPECT_TRUE(c.BorrarALaOrden);

  // Every continuous-paper key is written, zeros included; the preset letter-sheet keys keep their
  // values and the other letter-sheet keys stay absent.
  const std::pair<const char*, const char*> keys[] = {
      {"TipoPapel", "2"},          {"PCont-BordeSup", "250"},
      {"PCont-BordeIzq", "3000"},  {"PCont-MoverAno", "-35"},
      {"PCont-BajarLaSuma", "12"}, {"PCont-BajarValDig", "0"},
      {"PCont-MoverLaSuma", "0"},  {"PCont-BorrarPortador", "1"},
      {"PCont-BorrarOrden", "0"},  {"PCont-Omitir2DigAno", "0"},
      {"Altura", "4321"},          {"BorrarOrden", "1"},
      {"BordeIzq", "<none>"},      {"MoverAno", "<none>"}};
  for (const auto& [key, value] : keys) EXPECT_EQ(Ini(key), value) << key;
  // The next opening starts on the paper type accepted last.
  Run([](FrmConfigCheque& f) {
    // The dialog reopens on the paper type accepted last.
    EXPECT_EQ(LstCurItemDataDef(Tipo(&f), -1), 2);
    EXPECT_EQ(Tx(&f, "Tx_Sup")->Text(), "250");
    EXPECT_EQ(Tx(&f, "Tx_AnoMove")->Text(), "-35");
    EXPECT_EQ(Tx(&f, "Tx_ValDig")->Text(), "");
    EXPECT_EQ(Ch(&f, "Ch_BorrarAlPortador")->Value(), 1);
  });
  // A new start reads them back.
  Restart();
  EXPECT_EQ(gPrtCheque->BordeSuperiorPCont, 250);
  EXPECT_EQ(gPrtCheque->MoverAnoPCont, -35);
  EXPECT_TRUE(gPrtCheque->BorrarAlPortadorPCont);
}

TEST_F(FrmConfigChequeTest, AnEditLocksThePaperTypeAndCancelWritesNothing) {
  const struct {
    const char* what;
    std::function<void(FrmConfigCheque&)> edit;
  } edits[] = {
      {"Tx_Izq", [](FrmConfigCheque& f) { Type(Tx(&f, "Tx_Izq"), "1"); }},
      {"Tx_LaSuma", [](FrmConfigCheque& f) { Type(Tx(&f, "Tx_LaSuma"), "5"); }},
      {"Tx_LaSumaMove", [](FrmConfigCheque& f) { Type(Tx(&f, "Tx_LaSumaMove"), "5"); }},
      {"Ch_BorrarAlPortador", [](FrmConfigCheque& f) { Ch(&f, "Ch_BorrarAlPortador")->click(); }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.what);
    // Each edit gets a fresh dialog, so the lock starts off every time.
    Run([&](FrmConfigCheque& f) {
      EXPECT_FALSE(Tipo(&f)->Locked());
      e.edit(f);
      EXPECT_TRUE(Tipo(&f)->Locked());
      Press(&f, "Bt_Cancel");
      EXPECT_FALSE(f.isVisible());
    });
  }
  // Cancelling never creates the INI file, and the shared printer keeps its default left edge and
  // strike-out.
  EXPECT_FALSE(QFile::exists(gIniFile));
  EXPECT_EQ(gPrtCheque->BordeIzqCheque, 2930);
  EXPECT_FALSE(gPrtCheque->BorrarAlPortador);
  // The offset boxes take digits and "-" only.
  Run([](FrmConfigCheque& f) {
    for (const char* b : {"Tx_ValDig", "Tx_LaSuma", "Tx_LaSumaMove"}) {
      // Letters and dots are dropped: "-1a2.3" becomes "-123".
      Type(Tx(&f, b), "-1a2.3");
      EXPECT_EQ(Tx(&f, b)->Text(), "-123") << b;
    }
  });
}

TEST_F(FrmConfigChequeTest, TestMarkAfterThePrinterDialogAtTheAcceptedPosition) {
  CommonDialog dlg;
  // The printer dialog is a local object, so the pointer is cleared before it goes out of scope.
  gPrtDlg = &dlg;
  // Answers are used in order: the first printer dialog is cancelled and the second accepted.
  TestDialogs().answer(MsgResult::Cancel);  // the printer dialog cancelled: no mark
  TestDialogs().answer(MsgResult::Ok);
  Run([&](FrmConfigCheque& f) {
    // Typed values are not yet accepted, so the mark must use the shared printer's 2930 and 4400,
    // not these.
    Type(Tx(&f, "Tx_Sup"), "5000");  // not accepted yet
    Type(Tx(&f, "Tx_Izq"), "100");
    // The cancelled printer dialog prints nothing.
    Press(&f, "Bt_Test");
    EXPECT_TRUE(printer->Documents().empty());
    Press(&f, "Bt_Test");
    // Printing the mark leaves the configuration dialog open.
    EXPECT_TRUE(f.isVisible());
  });
  gPrtDlg = nullptr;
  ASSERT_EQ(printer->Documents().size(), 1u);
  const auto texts = RecordingSurface::Texts(printer->LastDoc());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "+");
  EXPECT_EQ(texts[0]->x, 2930);
  // 15840 - 4400 = 11440, the default letter-sheet position.
  EXPECT_EQ(texts[0]->y, 15840 - 4400);
  EXPECT_EQ(TestDialogs().shown().size(), 2u);  // the two printer dialogs, no message
}

}  // namespace
