// "Imprimir Cheque" offscreen: what it proposes, its checks, printing, what it
// stores, and what it returns when no cheque was printed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <functional>

#include "AppState.h"
#include "ChequeTestSupport.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "FrmCalendar.h"
#include "FrmPrtCheque.h"
#include "Ini.h"
#include "LstUtil.h"
#include "MainLink.h"

namespace {

// The arguments of FPrint, as the payslip emission passes them.
struct Args {
  // When false, FPrint locks the date, name, number, bank, amount and disbursement boxes and
  // disables the date button; reference, place, paper type and voucher option stay open.
  bool editable = true;
  // Null leaves the voucher checkbox disabled; a grid enables it, ticked.
  ClsPrtFlxGrid* grid = nullptr;
  // 0 is shown as a single space in Tx_NumCheque, which the number check treats as missing.
  long numCheque = 0;
  long fecha = 0;
  QString nombre = QStringLiteral("María José Ñúñez Soto");
  QString ref = QStringLiteral("Sueldo mes de Marzo 2024");
  // Left empty, the bank stored under the Cheques key Banco is proposed instead.
  QString banco;
  double valor = 0;
  // 0 makes the dialog propose the stored NumEgreso plus one, or 1 when the stored text is not a
  // number.
  long numEgreso = 0;
  // When true, typing in the bank box empties the cheque number.
  bool relBanco = false;
  // When true, the first print press opens the printer dialog before anything is printed.
  bool selPrt = false;
};

using AccionPrt = std::function<void(FrmPrtCheque&)>;

// The printer, UsePrinter and the dialog recorder come from ChequeTest; the helpers look controls
// up by object name, so a renamed control makes findChild return null and the dereference crash.
class FrmPrtChequeTest : public ChequeTest {
 protected:
  // Opens the dialog; act() drives it while it is shown; a dialog still open
  // afterwards is closed by its close box. The test fails when the dialog
  // did not open.
  long Run(const Args& a, const AccionPrt& act, std::source_location donde = std::source_location::current()) {
    // The dialog outlives the call: AlAbrirseDialogo runs act while FPrint is showing it, and Run
    // returns what FPrint returned.
    FrmPrtCheque f;
    return AlAbrirseDialogo(
        f, act,
        [&] {
          return f.FPrint(a.editable, a.grid, a.numCheque, a.fecha, a.nombre, a.ref, a.banco, a.valor, a.numEgreso,
                          a.relBanco, a.selPrt);
        },
        donde);
  }
  static TextBox* Tx(QWidget* f, const char* name) { return f->findChild<TextBox*>(name); }
  static ComboBox* Tipo(QWidget* f) { return f->findChild<ComboBox*>("Cb_Tipo"); }
  static void Press(QWidget* f, const char* name) { f->findChild<CommandButton*>(name)->click(); }
  static QString Ini(const char* key) { return ReadIniKey(gIniFile, "Cheques", key, "<none>"); }
  static void Store(const char* key, const char* value) { WriteIniKey(gIniFile, "Cheques", key, value); }
  // A complete cheque, ready to print.
  Args Full() {
    Args a;
    a.numCheque = 41;
    a.fecha = Day(2024, 3, 5);
    a.banco = QStringLiteral("Banco del Estado");
    a.valor = 1234567;
    return a;
  }
};

// With no stored TipoPapel, paper type 1 is selected; a stored 7 matches no item, so nothing is
// selected.
TEST_F(FrmPrtChequeTest, WhatItProposes) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> stored;
    std::function<void(Args&)> args;
    std::vector<std::pair<const char*, QString>> shows;
    int tipo;  // item data selected, -1 none
  } cases[] = {
      {"nothing given or stored",
       {},
       [](Args&) {},
       {{"Tx_NumCheque", " "},
        {"Tx_Fecha", ""},
        {"Tx_Valor", ""},
        {"Tx_NumEgreso", ""},
        {"Tx_Banco", ""},
        {"Tx_Ciudad", ""},
        {"Tx_Nombre", "María José Ñúñez Soto"},
        {"Tx_Ref", "Sueldo mes de Marzo 2024"}},
       1},
      {"values given",
       {{"NumEgreso", "15"}, {"Banco", "BCI"}, {"TipoPapel", "2"}, {"Ciudad", "Viña del Mar"}},
       [](Args& a) {
         a.numCheque = 55;
         a.fecha = Day(2024, 3, 5);
         a.valor = 1234567;
         a.numEgreso = 7;
         a.banco = "Banco de Chile";
       },
       {{"Tx_NumCheque", "55"},
        {"Tx_Fecha", "05 mar 2024"},
        {"Tx_Valor", "1.234.567"},
        {"Tx_NumEgreso", "7"},
        {"Tx_Banco", "Banco de Chile"},
        {"Tx_Ciudad", "Viña del Mar"}},
       2},
      {"next disbursement number and the stored bank",
       {{"NumEgreso", "15"}, {"Banco", "BCI"}},
       [](Args&) {},
       {{"Tx_NumEgreso", "16"}, {"Tx_Banco", "BCI"}},
       1},
      {"a stored number that is not one",
       {{"NumEgreso", "abc"}, {"TipoPapel", "7"}},
       [](Args&) {},
       {{"Tx_NumEgreso", "1"}},
       -1},
  };
  // Each case starts from a removed ini file so keys from the previous case are not proposed;
  // numbers given to FPrint win over stored ones (NumEgreso 7 over the stored 15), while Ciudad
  // and TipoPapel come only from the ini; 1234567 is shown as 1.234.567 and the date as 05 mar
  // 2024.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QFile::remove(gIniFile);
    for (const auto& [key, value] : k.stored) Store(key, value);
    Args a;
    k.args(a);
    // Every case is ended by the close box, so FPrint returns 0.
    EXPECT_EQ(Run(a,
                  [&](FrmPrtCheque& f) {
                    EXPECT_EQ(f.windowTitle(), "Imprimir Cheque");
                    for (const auto& [name, text] : k.shows) EXPECT_EQ(Tx(&f, name)->Text(), text) << name;
                    EXPECT_EQ(LstCurItemDataDef(Tipo(&f), -1), k.tipo);
                    auto* comp = f.findChild<CheckBox*>("Ch_PrtComp");
                    EXPECT_FALSE(comp->isEnabled());  // no voucher grid
                  }),
              0);
  }
  // With a voucher grid the option is ticked.
  ClsPrtFlxGrid grid;
  // This run keeps the ini left by the last case; only the voucher checkbox is checked, and the
  // returned number is ignored.
  Args a;
  a.grid = &grid;
  Run(a, [](FrmPrtCheque& f) {
    auto* comp = f.findChild<CheckBox*>("Ch_PrtComp");
    EXPECT_TRUE(comp->isEnabled());
    EXPECT_EQ(comp->Value(), 1);
  });
}

TEST_F(FrmPrtChequeTest, ChecksInOrderAndNothingStoredUntilPrinted) {
  // Each refusal shows an exclamation box; auto OK answers it so Press returns and the next step
  // can run.
  TestDialogs().setAutoOk(true);
  const long r = Run(Args(), [&](FrmPrtCheque& f) {
    const struct {
      const char* box;
      const char* msg;
      const char* fill;
    } steps[] = {
        {"Tx_Fecha", "Falta ingresar la fecha de emisión del cheque.", "05/03/2024"},
        {"Tx_Nombre", "Falta ingresar a nombre de quién debe ser emitido el cheque.", "Ana Pérez"},
        // A number that rounds to 0 (0,4) or below (-2) names no cheque.
        {"Tx_NumCheque", "Falta ingresar el número o serie del cheque.", "0,4"},
        {"Tx_NumCheque", "Falta ingresar el número o serie del cheque.", "-2"},
        {"Tx_NumCheque", "Falta ingresar el número o serie del cheque.", "000123"},
        {"Tx_Banco", "Falta ingresar el nombre del banco.", "Banco Santander"},
        {"Tx_Valor", "Falta ingresar el valor del cheque.", "250000"},
    };
    // The default name is not empty, so it is blanked to reach the name check; three spaces count
    // as missing.
    Tx(&f, "Tx_Nombre")->SetText("   ");
    // Each press stops at the first failing check, in the order date, name, number, bank, amount:
    // step n expects its box's message and focus, then fills that box so the next press reaches
    // the next check; the number box fails three times (empty, 0,4, -2) before 000123 passes.
    for (const auto& s : steps) {
      SCOPED_TRACE(s.box);
      TestDialogs().clearShown();
      Press(&f, "Bt_Prt");
      EXPECT_EQ(TestDialogs().messages(), QStringList{QString::fromUtf8(s.msg)});
      EXPECT_EQ(TestDialogs().shown().back().style, MsgStyle::Exclamation);
      EXPECT_EQ(f.focusWidget(), Tx(&f, s.box));
      EXPECT_TRUE(f.isVisible());
      EXPECT_TRUE(printer->Documents().empty());
      // While any check fails, no key is written and nothing is printed.
      EXPECT_EQ(Ini("Ciudad"), "<none>");
      Tx(&f, s.box)->SetText(s.fill);
    }
    // The padding is trimmed: both Lugar and the Ciudad key end up as Temuco.
    Tx(&f, "Tx_Ciudad")->SetText("  Temuco ");
    Tx(&f, "Tx_NumEgreso")->SetText("88");
    TestDialogs().clearShown();
    Press(&f, "Bt_Prt");
    EXPECT_TRUE(TestDialogs().messages().isEmpty());
    // A successful print hides the dialog, so FPrint returns without the close box.
    EXPECT_FALSE(f.isVisible());
  });
  // 000123 is printed and returned as 123.
  EXPECT_EQ(r, 123);
  ASSERT_EQ(printer->Documents().size(), 1u);
  const PrtDoc& d = printer->LastDoc();
  // The number is printed without its leading zeros.
  EXPECT_NE(RecordingSurface::FindText(d, "123"), nullptr);
  EXPECT_EQ(RecordingSurface::FindText(d, "000123"), nullptr);
  EXPECT_NE(RecordingSurface::FindText(d, "EGRESO N° 88"), nullptr);
  // Place and date appear as the place followed by day and month digits.
  EXPECT_NE(RecordingSurface::FindText(d, "Temuco, 05 03"), nullptr);
  const ClsPrtCheque& c = *gPrtCheque;
  EXPECT_EQ(c.NumCheque, "123");
  EXPECT_EQ(c.NominativoA, "Ana Pérez");
  EXPECT_EQ(c.Lugar, "Temuco");
  EXPECT_EQ(c.Valor, 250000);
  EXPECT_EQ(c.Fecha, Day(2024, 3, 5));
  // Nothing stored and nothing chosen leaves paper type 1, as WhatItProposes shows.
  EXPECT_EQ(c.TipoPapel, 1);
  // No grid was passed, so no voucher is attached.
  EXPECT_EQ(c.PrtGrid, nullptr);
  // The keys are written after the print, the texts as they stand.
  EXPECT_EQ(Ini("Ciudad"), "Temuco");
  EXPECT_EQ(Ini("Banco"), "Banco Santander");
  EXPECT_EQ(Ini("NumEgreso"), "88");
  EXPECT_EQ(Ini("TipoPapel"), "1");
}

// Paper type 2 and a type matching no item both print the amount padded with asterisks; the value
// chosen, 2 or -1, is what gets stored.
TEST_F(FrmPrtChequeTest, ContinuousPaperAndNoPaperTypeChosen) {
  // Chosen by the user.
  EXPECT_EQ(Run(Full(),
                [](FrmPrtCheque& f) {
                  LstSelItemData(Tipo(&f), 2);
                  Press(&f, "Bt_Prt");
                }),
            41);
  EXPECT_EQ(Ini("TipoPapel"), "2");
  EXPECT_NE(RecordingSurface::FindText(printer->LastDoc(), "******1.234.567**"), nullptr);
  // A stored type that is neither: none selected, continuous paper, stored as -1.
  Store("TipoPapel", "7");
  EXPECT_EQ(Run(Full(), [](FrmPrtCheque& f) { Press(&f, "Bt_Prt"); }), 41);
  EXPECT_EQ(gPrtCheque->TipoPapel, -1);
  EXPECT_EQ(Ini("TipoPapel"), "-1");
  EXPECT_NE(RecordingSurface::FindText(printer->LastDoc(), "******1.234.567**"), nullptr);
}

// Neither way out prints or writes any key, and both make FPrint return 0.
TEST_F(FrmPrtChequeTest, CancelAndCloseBoxReturnNoNumber) {
  EXPECT_EQ(Run(Full(), [](FrmPrtCheque& f) { Press(&f, "Bt_Cancel"); }), 0);
  EXPECT_EQ(Run(Full(), [](FrmPrtCheque& f) { f.close(); }), 0);
  EXPECT_TRUE(printer->Documents().empty());
  EXPECT_EQ(Ini("TipoPapel"), "<none>");
}

// A refused or failed print: the message, the dialog stays open, nothing is
// stored, and closing it returns no number.
TEST_F(FrmPrtChequeTest, RefusedOrFailedPrintKeepsTheDialogOpen) {
  TestDialogs().setAutoOk(true);
  struct Case {
    const char* name;
    std::function<void()> prepare;
    QString msg;
  } cases[] = {
      {"legal paper", [this] { UsePrinter(std::make_unique<LegalSurface>()); },
       "Debe seleccionar tamaño carta en la impresora."},
      {"printer failure",
       [this] {
         // FailFrom(3) makes this recording printer fail during the print, which FPrint reports as
         // the printer error below.
         UsePrinter(std::make_unique<RecordingSurface>());
         printer->FailFrom(3);
       },
       "Error 482, Error de impresora"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // UsePrinter swaps the fixture's printer, so printer below is the one each case installed.
    k.prepare();
    TestDialogs().clearShown();
    const long r = Run(Full(), [&](FrmPrtCheque& f) {
      Press(&f, "Bt_Prt");
      EXPECT_EQ(TestDialogs().messages(), QStringList{k.msg});
      EXPECT_TRUE(f.isVisible());
      // A refusal does not end the dialog; the same press is refused again.
      Press(&f, "Bt_Prt");  // still refused
      EXPECT_TRUE(f.isVisible());
    });
    // The dialog was left open, so Run's close box ends it and FPrint returns 0.
    EXPECT_EQ(r, 0);
    // A refused or failed print leaves no document behind.
    EXPECT_TRUE(printer->Documents().empty());
    for (const char* key : {"Ciudad", "Banco", "NumEgreso", "TipoPapel"})
      EXPECT_EQ(Ini(key), "<none>") << key;
  }
}

TEST_F(FrmPrtChequeTest, PrinterDialogFirstWhenAsked) {
  CommonDialog dlg;
  // gPrtDlg points at this stack object only for this test and is reset before dlg is destroyed,
  // so later tests never see a dangling pointer.
  gPrtDlg = &dlg;
  Args a = Full();
  a.selPrt = true;
  // Answers are used in order: the first press cancels the printer dialog and prints nothing, the
  // second chooses Oficina and prints.
  TestDialogs().answer(MsgResult::Cancel);              // the printer dialog is cancelled
  TestDialogs().answerText(QStringLiteral("Oficina"));  // then a printer is chosen
  const long r = Run(a, [&](FrmPrtCheque& f) {
    Press(&f, "Bt_Prt");
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(printer->Documents().empty());
    EXPECT_EQ(Ini("Banco"), "<none>");
    Press(&f, "Bt_Prt");
    EXPECT_FALSE(f.isVisible());
  });
  gPrtDlg = nullptr;
  EXPECT_EQ(r, 41);
  EXPECT_EQ(printer->DeviceName(), "Oficina");
  EXPECT_EQ(printer->Documents().size(), 1u);
  EXPECT_EQ(Ini("Banco"), "Banco del Estado");
}

TEST_F(FrmPrtChequeTest, BankChangeEmptiesTheNumberWhenTheyGoTogether) {
  // The stored bank is proposed when the dialog loads.
  Store("Banco", "BCI");
  for (const bool rel : {true, false}) {
    SCOPED_TRACE(rel);
    Args a;
    a.numCheque = 55;
    a.relBanco = rel;
    Run(a, [&](FrmPrtCheque& f) {
      // Filling the bank while loading does not clear the number, even when relBanco is true.
      EXPECT_EQ(Tx(&f, "Tx_Banco")->Text(), "BCI");  // filled while loading: the number stays
      EXPECT_EQ(Tx(&f, "Tx_NumCheque")->Text(), "55");
      auto* banco = Tx(&f, "Tx_Banco");
      banco->setFocus();
      banco->selectAll();
      // Typing replaces the selected text; only with relBanco does this edit empty the number.
      QTest::keyClicks(banco, "Scotiabank");
      EXPECT_EQ(Tx(&f, "Tx_NumCheque")->Text(), rel ? "" : "55");
    });
  }
}

TEST_F(FrmPrtChequeTest, NotEditableLeavesReferencePlacePaperAndVoucher) {
  ClsPrtFlxGrid grid;
  Args a = Full();
  a.editable = false;
  a.grid = &grid;
  Run(a, [](FrmPrtCheque& f) {
    for (const char* name : {"Tx_Fecha", "Tx_Nombre", "Tx_NumCheque", "Tx_Banco", "Tx_Valor", "Tx_NumEgreso"})
      EXPECT_TRUE(Tx(&f, name)->Locked()) << name;
    // Reference and place stay editable even for a fixed cheque.
    for (const char* name : {"Tx_Ref", "Tx_Ciudad"}) EXPECT_FALSE(Tx(&f, name)->Locked()) << name;
    EXPECT_FALSE(f.findChild<CommandButton*>("Bt_SelFecha")->isEnabled());
    // The paper type stays choosable, and the voucher option is enabled because a grid was given.
    EXPECT_TRUE(Tipo(&f)->isEnabled());
    EXPECT_FALSE(Tipo(&f)->Locked());
    EXPECT_TRUE(f.findChild<CheckBox*>("Ch_PrtComp")->isEnabled());
  });
  // The same grid with editable true unlocks the six boxes and the date button.
  a.editable = true;
  Run(a, [](FrmPrtCheque& f) {
    for (const char* name : {"Tx_Fecha", "Tx_Nombre", "Tx_NumCheque", "Tx_Banco", "Tx_Valor", "Tx_NumEgreso"})
      EXPECT_FALSE(Tx(&f, name)->Locked()) << name;
    EXPECT_TRUE(f.findChild<CommandButton*>("Bt_SelFecha")->isEnabled());
  });
}

TEST_F(FrmPrtChequeTest, AmountTakesDigitsOnlyAndATypedDateReplacesTheProposedOne) {
  EXPECT_EQ(Run(Full(),
                [](FrmPrtCheque& f) {
                  auto* valor = Tx(&f, "Tx_Valor");
                  valor->setFocus();
                  valor->selectAll();
                  // Keys other than digits are dropped as they are typed: 98a7-6,5 leaves 98765.
                  QTest::keyClicks(valor, "98a7-6,5");
                  EXPECT_EQ(valor->Text(), "98765");
                  auto* fecha = Tx(&f, "Tx_Fecha");
                  fecha->setFocus();
                  fecha->selectAll();
                  // A typed date is read day first, so 10/04/2024 replaces 5 March with 10 April.
                  QTest::keyClicks(fecha, "10/04/2024");
                  Press(&f, "Bt_Prt");
                }),
            41);
  EXPECT_EQ(gPrtCheque->Fecha, Day(2024, 4, 10));
  EXPECT_EQ(gPrtCheque->Valor, 98765);
}

TEST_F(FrmPrtChequeTest, DateButtonOpensTheCalendar) {
  Run(Full(), [](FrmPrtCheque& f) {
    // AlAbrirse waits for the calendar opened by the date button and runs the first lambda on it.
    AlAbrirse<FrmCalendar>(
        [](FrmCalendar& cal) {
          cal.findChild<QPushButton*>("Bt_Today")->click();
          // Bt_Today may close the calendar itself; OK is pressed only if it is still shown.
          if (cal.isVisible()) cal.findChild<QPushButton*>("Bt_OK")->click();
        },
        [&] { Press(&f, "Bt_SelFecha"); });
    // The chosen day is written back in the same dd mmm yyyy form used when the dialog loads a
    // date.
    EXPECT_EQ(Tx(&f, "Tx_Fecha")->Text(), FmtDatePattern(HoyDayNum(), "dd mmm yyyy"));
  });
}

}  // namespace
