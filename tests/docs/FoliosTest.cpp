// Folio counters and folio sheets: the rules of both windows, one transaction
// per save with privilege 16, the sheets on the recording surface (one page a
// folio, the folio ending 1000 twips before the right edge), and the last
// printed folio recorded only after a print, never lowered.
#include <gtest/gtest.h>

#include "CertNum.h"
#include "DocsTestSupport.h"
#include "Fechas.h"
#include "FechaTxt.h"
#include "FrmFoliacion.h"
#include "FrmPrtFoliacion.h"
#include "GrabaTx.h"
#include "MainLink.h"
#include "PrintSurface.h"

namespace {

// Every test prints to a RecordingSurface that keeps the pages, answers the printer dialog through
// gPrtDlg, and starts with a blank RegTimbraje; TearDown clears gPrtDlg and puts the previous
// surface back.
class FoliosTest : public DocsDbTest {
 protected:
  void SetUp() override {
    DocsDbTest::SetUp();
    if (IsSkipped()) return;
    auto p = std::make_unique<RecordingSurface>();
    // The raw pointer is taken before the move, since p is empty afterwards; ownership passes to
    // SetPrinter, which returns the surface it replaces.
    printer = p.get();
    oldPrinter = SetPrinter(std::move(p));
    gPrtDlg = &prtDlg;
    // The global is reset because the tests compare it and an earlier test may have filled it.
    RegTimbraje = RegTimbrajeRec();
  }
  void TearDown() override {
    gPrtDlg = nullptr;
    // Only a surface that SetPrinter returned is put back.
    if (oldPrinter) SetPrinter(std::move(oldPrinter));
    DocsDbTest::TearDown();
  }
  // Replaces company 3's counters; a date is written only for a non-zero counter and is 0
  // otherwise, and the dates are the ones the tests type as "10 ene 2026", "20 ene 2026" and "01
  // feb 2026".
  static void Timbraje(long imp, long tim, long uso) {
    ExecOk("DELETE FROM Timbraje");
    ExecOk(QStringLiteral("INSERT INTO Timbraje (idEmpresa, UltImpreso, FUltImpreso, UltTimbrado, FUltTimbrado, "
                          "UltUsado, FUltUsado) VALUES (3, %1, %2, %3, %4, %5, %6)")
               .arg(imp)
               .arg(imp ? DiaSerial(2026, 1, 10) : 0)
               .arg(tim)
               .arg(tim ? DiaSerial(2026, 1, 20) : 0)
               .arg(uso)
               .arg(uso ? DiaSerial(2026, 2, 1) : 0));
  }
  // Reads one column of company 3's row as a number.
  static double Col(const char* c) { return ScalarDbl(QStringLiteral("SELECT %1 FROM Timbraje WHERE idEmpresa=3").arg(c)); }
  CommonDialog prtDlg;
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
};

TEST_P(FoliosTest, CounterRules) {
  if (IsSkipped()) return;
  const QString f1 = "10 ene 2026", f2 = "20 ene 2026", f3 = "01 feb 2026";
  // The cases follow the rules in turn: a printed folio needs its date; a stamped folio needs
  // printed folios and its own date, and may not exceed the printed one; a used folio needs
  // stamped folios, may not exceed them (120 appears in the message) and needs a date unless it is
  // 0.
  struct Caso {
    QString imp, fImp, tim, fTim, uso, fUso;
    QString mensaje;  // "" accepted
  } casos[] = {
      {"100", "", "", "", "", "", "No ha ingresado la fecha para el último folio impreso."},
      {"100", f1, "120", f2, "", "", "El último folio timbrado no puede ser mayor al último folio impreso."},
      {"100", f1, "100", f2, "", "", ""},
      {"", "", "5", "", "", "",
       "No existen folios impresos para poder agregarlos como timbrados, debe imprimir o actualizar folios impresos."},
      {"100", f1, "90", "", "", "", "No ha ingresado la fecha para el último folio timbrado."},
      {"100", f1, "", "", "3", f3,
       "No ha ingresado folios timbrados para poder agregarlos como usados, debe actualizar los folios timbrados "},
      {"150", f1, "120", f2, "130", f3, "Ha ingresado último folio usado mayor al último folio timbrado 120"},
      {"150", f1, "120", f2, "0", "", ""},
      {"150", f1, "120", f2, "10", "", "No ha ingresado la fecha para el folio último usado."},
      {"150", f1, "120", f2, "10", f3, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE((c.imp + "/" + c.tim + "/" + c.uso).toStdString());
    Timbraje(7, 0, 0);  // a stored value differing from what is typed
    FrmFoliacion f;
    f.Tx_UltImpreso->SetText(c.imp);
    f.Tx_UltTimbrado->SetText(c.tim);
    f.Tx_UltUsado->SetText(c.uso);
    SetDateTxt(f.Tx_FUltImpreso, TxtToDateNum(c.fImp));
    SetDateTxt(f.Tx_FUltTimbrado, TxtToDateNum(c.fTim));
    SetDateTxt(f.Tx_FUltUsado, TxtToDateNum(c.fUso));
    TestDialogs().clearShown();
    // The answer is queued only when a message is expected, and the next lines check that exactly
    // that message appeared.
    if (!c.mensaje.isEmpty()) TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(f.Aceptar(), c.mensaje.isEmpty());
    EXPECT_EQ(TestDialogs().messages(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
    // An accepted save writes the typed value ("" reads as 0); a refused one leaves the 7 stored
    // above.
    EXPECT_EQ(Col("UltImpreso"), c.mensaje.isEmpty() ? c.imp.toDouble() : 7);
    if (c.mensaje.isEmpty()) {
      // An accepted window reports result 1, and RegTimbraje holds the saved values with Estado 1.
      EXPECT_EQ(f.Resultado(), 1);
      EXPECT_EQ(Col("UltUsado"), c.uso.toDouble());
      EXPECT_EQ(RegTimbraje.UltTimbrado, c.tim.toLong());
      EXPECT_EQ(RegTimbraje.Estado, 1);
    }
  }
}

TEST_P(FoliosTest, CounterSaveClearingPrivilegeAndFailure) {
  if (IsSkipped()) return;
  // No row yet: six empty boxes; the save makes the row.
  {
    FrmFoliacion f;
    EXPECT_EQ(f.Tx_UltImpreso->Text(), "");
    EXPECT_EQ(f.Tx_FUltImpreso->Text(), "");
    // With no row, RegTimbraje.Estado is 2 and the boxes are empty.
    EXPECT_EQ(RegTimbraje.Estado, 2);
    f.Tx_UltImpreso->SetText("40");
    SetDateTxt(f.Tx_FUltImpreso, DiaSerial(2026, 3, 2));
    ASSERT_TRUE(f.Aceptar());
    EXPECT_EQ(Col("UltImpreso"), 40);
    EXPECT_EQ(Col("FUltImpreso"), DiaSerial(2026, 3, 2));
    // The save inserted exactly one row.
    EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM Timbraje"), 1);
  }
  Timbraje(150, 120, 100);
  {
    // Cleared: six zeros are written without any rule.
    FrmFoliacion f;
    EXPECT_EQ(f.Tx_UltTimbrado->Text(), "120");
    EXPECT_EQ(f.Tx_FUltTimbrado->Text(), "20 ene 2026");
    // Answering No to the button's question keeps the values.
    TestDialogs().answer(MsgResult::No);
    f.Bt_Clear->click();
    EXPECT_EQ(f.Tx_UltImpreso->Text(), "150");
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Yes);
    // Limpiar asks first; Yes empties all six boxes.
    f.Limpiar();
    EXPECT_EQ(TestDialogs().messages(), QStringList{"¿Está seguro que desea dejar en cero todos los folios?"});
    EXPECT_EQ(f.Tx_UltImpreso->Text(), "");
    // A value typed after the clearing is still checked.
    f.Tx_UltTimbrado->SetText("5");
    TestDialogs().answer(MsgResult::Ok);
    // A stamped folio with no printed folio is refused, as in the rule table.
    EXPECT_FALSE(f.Aceptar());
    f.Tx_UltTimbrado->SetText("");
    ASSERT_TRUE(f.Aceptar());
    for (const char* c : {"UltImpreso", "FUltImpreso", "UltTimbrado", "FUltTimbrado", "UltUsado", "FUltUsado"})
      EXPECT_EQ(Col(c), 0) << c;
  }
  Timbraje(150, 120, 100);
  {
    // A failing statement: nothing written, message, window open, counters kept.
    DocsRechaza("Timbraje", "UPDATE", isPg());
    FrmFoliacion f;
    f.Tx_UltUsado->SetText("110");
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.Aceptar());
    EXPECT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_EQ(f.Resultado(), 0);
    // Both the column and RegTimbraje keep 100.
    EXPECT_EQ(Col("UltUsado"), 100);
    EXPECT_EQ(RegTimbraje.UltUsado, 100);
  }
  {
    // Without privilege 16 the boxes are locked and the save refused.
    gPrivilegios = PrivVerRemun;
    FrmFoliacion f;
    EXPECT_TRUE(f.Tx_UltImpreso->Locked());
    // Ok is disabled while Cancel and Clear stay usable.
    EXPECT_FALSE(f.Bt_Ok->isEnabled());
    EXPECT_TRUE(f.Bt_Cancel->isEnabled());
    EXPECT_TRUE(f.Bt_Clear->isEnabled());
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    // Calling Aceptar directly is still refused, with the privilege message.
    EXPECT_FALSE(f.Aceptar());
    EXPECT_EQ(TestDialogs().messages(), QStringList{QString::fromUtf8(kMsgSinPrivGrabar)});
  }
}

TEST_P(FoliosTest, PrintRangeRules) {
  if (IsSkipped()) return;
  // Each case gives the counters, the range typed, the answers to queue and the messages expected:
  // an empty end folio is refused; a start at or below the last stamped folio (50, or 30) asks for
  // confirmation; a start at or below the last used folio (30) is then refused; a start above both
  // passes silently; a start above the end is refused.
  struct Caso {
    long imp, tim, uso;
    QString desde, hasta;
    std::vector<int> respuestas;
    QStringList mensajes;
    bool pasa;
  } casos[] = {
      {0, 0, 0, "1", "", {MsgResult::Ok}, {"Debe ingresar el folio hasta el cual desea imprimir."}, false},
      {60, 50, 0, "45", "60", {MsgResult::No},
       {"¡ATENCION! Usted está indicando un número de folio menor o igual a un folio ya timbrado. ¿Está seguro de "
        "continuar?"},
       false},
      {60, 50, 0, "45", "60", {MsgResult::Yes},
       {"¡ATENCION! Usted está indicando un número de folio menor o igual a un folio ya timbrado. ¿Está seguro de "
        "continuar?"},
       true},
      {40, 30, 30, "30", "35", {MsgResult::Yes, MsgResult::Ok},
       {"¡ATENCION! Usted está indicando un número de folio menor o igual a un folio ya timbrado. ¿Está seguro de "
        "continuar?",
        "No puede volver a imprimir folio ya usados."},
       false},
      {40, 30, 30, "31", "35", {}, {}, true},
      {40, 30, 30, "60", "55", {MsgResult::Ok}, {"Folio inicio no puede ser mayor al folio de término."}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE((c.desde + "-" + c.hasta).toStdString());
    Timbraje(c.imp, c.tim, c.uso);
    FrmPrtFoliacion f;
    f.Tx_Desde->SetText(c.desde);
    f.Tx_Hasta->SetText(c.hasta);
    TestDialogs().clearShown();
    // The answers are queued in the order the dialogs appear.
    for (int r : c.respuestas) TestDialogs().answer(r);
    EXPECT_EQ(f.ValidaFolios(), c.pasa);
    EXPECT_EQ(TestDialogs().messages(), c.mensajes);
  }
  // The proposal: the next folio, 1 without counters.
  Timbraje(40, 0, 0);
  {
    FrmPrtFoliacion f;
    // Both ends propose the folio after UltImpreso (40 + 1), with the printed date shown, the
    // first orientation chosen and the record box ticked.
    EXPECT_EQ(f.Tx_Desde->Text(), "41");
    EXPECT_EQ(f.Tx_Hasta->Text(), "41");
    EXPECT_EQ(f.Tx_FUltImpreso->Text(), "10 ene 2026");
    EXPECT_TRUE(f.Op_Orientacion1->isChecked());
    EXPECT_EQ(f.Ch_Prt->Value(), 1);
  }
  ExecOk("DELETE FROM Timbraje");
  FrmPrtFoliacion f;
  // With no row, the proposal starts at 1.
  EXPECT_EQ(f.Tx_Desde->Text(), "1");
}

TEST_P(FoliosTest, SheetsOnTheRecordingSurfaceAndTheRecord) {
  if (IsSkipped()) return;
  // The last printed folio is 4, so printing 5 to 7 gives three pages, one per folio.
  Timbraje(4, 0, 0);
  {
    FrmPrtFoliacion f;
    f.Tx_Desde->SetText("5");
    f.Tx_Hasta->SetText("7");
    TestDialogs().answer(MsgResult::Ok);  // the printer dialog
    ASSERT_TRUE(f.Imprimir());
  }
  ASSERT_EQ(printer->Documents().size(), 1u);
  const PrtDoc& d = printer->Documents().back();
  EXPECT_EQ(d.pages, 3);
  // The folio number is padded to eight digits, and the last one is on page 3.
  const PrtItem* folio = RecordingSurface::FindText(d, "Folio: 00000007", 3);
  ASSERT_NE(folio, nullptr);
  PrtFontState fuente = folio->font;
  EXPECT_EQ(fuente.size, 11);
  // Measuring with the folio's own font gives its width, so x plus the width must land 1000 twips
  // before the printable width, within one twip.
  PrintSurface& p = *printer;
  p.SetFont(fuente);
  EXPECT_NEAR(folio->x + p.TextWidth("Folio: 00000007"), d.printWidth - 1000, 1);
  const PrtItem* razon = RecordingSurface::FindText(d, "Razón Social: ", 3);
  ASSERT_NE(razon, nullptr);
  // The company heading starts on the folio's line, in a smaller font.
  EXPECT_EQ(razon->y, folio->y);
  EXPECT_EQ(razon->font.size, 9);
  // The RUTs are printed with dots and a check digit, and the address joins street and town with a
  // comma, in mixed case.
  for (const char* t : {"Panadería La Espiga", "RUT:", "76.543.210-3", "Dirección:", "Avenida Matta 1234, Santiago",
                        "Giro:", "Rep. Legal:", "Rosa Pérez Díaz", "RUT Rep. Legal:", "9.876.543-3"})
    EXPECT_NE(RecordingSurface::FindText(d, t, 1), nullptr) << t;
  EXPECT_NE(RecordingSurface::FindText(d, "Folio: 00000005", 1), nullptr);
  // After the print, the record holds 7 with today's date, both in the table and in RegTimbraje.
  EXPECT_EQ(Col("UltImpreso"), 7);
  EXPECT_EQ(Col("FUltImpreso"), HoyDayNum());
  EXPECT_EQ(RegTimbraje.UltImpreso, 7);

  // A cancelled printer dialog prints and records nothing; the window stays.
  {
    FrmPrtFoliacion f;
    // The next proposal starts after the recorded 7.
    EXPECT_EQ(f.Tx_Desde->Text(), "8");
    TestDialogs().answer(MsgResult::Cancel);
    EXPECT_FALSE(f.Imprimir());
    EXPECT_EQ(Col("UltImpreso"), 7);
  }
  // A range below the last printed folio never lowers it; unticked, nothing is written.
  ExecOk("UPDATE Timbraje SET FUltImpreso=1000");
  {
    FrmPrtFoliacion f;
    f.Tx_Desde->SetText("2");
    f.Tx_Hasta->SetText("3");
    TestDialogs().answer(MsgResult::Ok);
    ASSERT_TRUE(f.Imprimir());
    // Printing 2 to 3 keeps both the 7 and the hand-set date.
    EXPECT_EQ(Col("UltImpreso"), 7);
    EXPECT_EQ(Col("FUltImpreso"), 1000);
  }
  {
    FrmPrtFoliacion f;
    // With the record box unticked, the print runs up to 9 but writes nothing.
    f.Ch_Prt->SetValue(0);
    f.Tx_Hasta->SetText("9");
    TestDialogs().answer(MsgResult::Ok);
    ASSERT_TRUE(f.Imprimir());
    EXPECT_EQ(Col("UltImpreso"), 7);
  }
  // Without a legal representative: four lines after the empty one.
  gEmprDatosEncab.NomRep.clear();
  {
    FrmPrtFoliacion f;
    f.Ch_Prt->SetValue(0);
    TestDialogs().answer(MsgResult::Ok);
    ASSERT_TRUE(f.Imprimir());
    const PrtDoc& u = printer->Documents().back();
    // The representative's line is gone entirely, while Giro is still printed.
    EXPECT_EQ(RecordingSurface::FindText(u, "Rep. Legal:"), nullptr);
    EXPECT_NE(RecordingSurface::FindText(u, "Giro:"), nullptr);
  }
}

TEST_P(FoliosTest, APrintUpdateThatFailsSaysSoAndRecordsNothing) {
  if (IsSkipped()) return;
  // A company without counters: the first print makes the row.
  {
    // The first print uses the proposed folio 1 and inserts the row.
    FrmPrtFoliacion f;
    TestDialogs().answer(MsgResult::Ok);
    ASSERT_TRUE(f.Imprimir());
    EXPECT_EQ(Col("UltImpreso"), 1);
  }
  // From here every UPDATE on Timbraje fails.
  DocsRechaza("Timbraje", "UPDATE", isPg());
  FrmPrtFoliacion f;
  TestDialogs().answer(MsgResult::Ok);  // printer
  // The second Ok closes the failure message.
  TestDialogs().answer(MsgResult::Ok);  // the failure
  EXPECT_FALSE(f.Imprimir());
  EXPECT_EQ(Col("UltImpreso"), 1);
  // Neither the table nor RegTimbraje moves past 1.
  EXPECT_EQ(RegTimbraje.UltImpreso, 1);
}

ZDR_INSTANTIATE_DB_ENGINES(FoliosTest);

}  // namespace
