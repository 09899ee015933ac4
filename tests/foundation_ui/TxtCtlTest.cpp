// Hint boxes, number and amount boxes, name checks and the small button and
// form routines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <vector>

#include "Controls.h"
#include "KovEnv.h"
#include "MainLink.h"
#include "TestSupport.h"
#include "TxtCtl.h"

namespace {
// Fixture: a form with one hint box; the comma is the decimal separator so amounts read 1.234,50,
// and the flag starts false.
class TxtCtlTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    KovEnv.SepDecimal = QStringLiteral(",");
    form_.resize(300, 200);
    tx_ = new TextBox(QStringLiteral("tx_Servidor"), &form_);
    // The #PH tag makes the box a hint box; the tooltip text is the hint it shows.
    tx_->SetTag(QStringLiteral("#PH"));
    tx_->SetToolTipText(QStringLiteral("smtp.ejemplo.cl"));
    tx_->SetDataChanged(false);
  }
  QWidget form_;
  TextBox* tx_ = nullptr;
};
}  // namespace

TEST_F(TxtCtlTest, HintShowsOnLeavingAnEmptyBoxWithoutCountingAsAnEdit) {
  // Leaving an empty hint box writes the hint in gray, yet DataChanged stays false and TxtValSinPH
  // reads it as empty.
  TxtPlaceholder(tx_, false);
  EXPECT_EQ(tx_->Text(), "smtp.ejemplo.cl");
  EXPECT_EQ(VbColor(tx_->ForeColor()), VbColor(VbColors::GrayText));
  EXPECT_FALSE(tx_->DataChanged());
  EXPECT_EQ(TxtValSinPH(tx_), "");

  // Entering removes the hint and restores the normal text colour, still without counting as an
  // edit.
  TxtSelectAll(tx_);  // entering
  EXPECT_EQ(tx_->Text(), "");
  EXPECT_EQ(VbColor(tx_->ForeColor()), VbColor(VbColors::WindowText));
  EXPECT_FALSE(tx_->DataChanged());

  // Real text sets DataChanged and is not replaced by the hint on leaving.
  tx_->SetText(QStringLiteral("mail.empresa.cl"));
  TxtPlaceholder(tx_, false);
  EXPECT_EQ(tx_->Text(), "mail.empresa.cl");
  EXPECT_EQ(TxtValSinPH(tx_), "mail.empresa.cl");
  EXPECT_TRUE(tx_->DataChanged());

  // A box that is no hint box is left alone and reads as typed.
  auto* plain = new TextBox(QStringLiteral("tx_Cuenta"), &form_);
  // No #PH tag: the empty box gets no hint.
  TxtPlaceholder(plain, false);
  EXPECT_EQ(plain->Text(), "");
  plain->SetText(QStringLiteral("juan"));
  EXPECT_EQ(TxtValSinPH(plain), "juan");
}

// Cases: 1234,5 with 2 decimals gets dots every three digits and a padded 50; -1500,4 with 0
// decimals drops the fraction; blanks become empty; 0,004 rounds to 0,00.
TEST_F(TxtCtlTest, AmountAndNumberBoxesReformatKeepingTheEditedFlag) {
  struct Case {
    const char* typed;
    int decimals;
    const char* shown;
  } cases[] = {
      {"1234,5", 2, "1.234,50"},
      {"1234567", 0, "1.234.567"},
      {"-1500,4", 0, "-1.500"},
      {"   ", 2, ""},
      {"0,004", 2, "0,00"},
  };
  for (const auto& c : cases) {
    // The tag is cleared so the box is no hint box while formatting.
    tx_->SetTag(QString());
    tx_->SetText(QString::fromUtf8(c.typed));
    // Cleared after SetText, so the check shows that formatting alone never sets the flag.
    tx_->SetDataChanged(false);
    TxtFmtMonto(tx_, c.decimals);
    EXPECT_EQ(tx_->Text(), QString::fromUtf8(c.shown)) << c.typed;
    EXPECT_FALSE(tx_->DataChanged()) << c.typed;
  }
  tx_->SetText(QStringLiteral("1.234,50"));
  // TxtFmtNum undoes the amount format: the dots and the trailing zero go, and the text is
  // selected for editing.
  TxtFmtNum(tx_);
  EXPECT_EQ(tx_->Text(), "1234,5");
  EXPECT_EQ(tx_->SelText(), "1234,5");

  // A locked box keeps its text; a locked box of blanks is emptied.
  tx_->SetLocked(true);
  tx_->SetText(QStringLiteral("12,5"));
  // Neither formatter changes a locked box's non-blank text.
  TxtFmtMonto(tx_, 2);
  TxtFmtNum(tx_);
  EXPECT_EQ(tx_->Text(), "12,5");
  tx_->SetText(QStringLiteral("  "));
  TxtFmtMonto(tx_, 2);
  EXPECT_EQ(tx_->Text(), "");
}

TEST_F(TxtCtlTest, NameCheck) {
  // With ask true each message ends with this question, so the user may keep the name anyway.
  const QString confirm = QStringLiteral("\r\n\r\n¿Está seguro que desea grabar?");
  struct Case {
    const char* name;
    bool ask;
    bool edited;
    std::vector<int> answers;  // to the questions, in order
    bool ok;
    const char* msg;  // start of the first message shown, "" for none
  } cases[] = {
      {"Ñuñoa", false, true, {}, true, ""},
      {"  Érica ", false, true, {}, true, ""},
      {"3Pedro", false, true, {}, false, "El primer caracter de Nombre debe ser alfabético."},
      {"A", false, true, {}, false, "El largo de Nombre debe ser mayor o igual que 2."},
      {"A", true, false, {}, true, ""},
      {"", true, true, {6}, true, "El largo de Nombre debe ser mayor o igual que 2."},
      {"A", true, true, {7}, false, "El largo de Nombre debe ser mayor o igual que 2."},
      // Yes to the length, then No to the first character.
      {"-", true, true, {6, 7}, false, "El largo de Nombre debe ser mayor o igual que 2."},
      {"'Hara", true, true, {6}, true, "El primer caracter de Nombre debe ser alfabético."},
  };
  // With auto OK, cases that only show a message need no queued answer; only questions use the
  // queue.
  TestDialogs().setAutoOk(true);
  for (const auto& c : cases) {
    TestDialogs().clearShown();
    tx_->SetTag(QString());
    tx_->SetText(QString::fromUtf8(c.name));
    tx_->SetDataChanged(c.edited);
    for (int a : c.answers) TestDialogs().answer(a);
    EXPECT_EQ(TxtValidaNombre(tx_, QStringLiteral("Nombre"), c.ask), c.ok) << c.name;
    const QStringList shown = TestDialogs().messages();
    // An empty msg means no message may be shown.
    if (*c.msg) {
      ASSERT_FALSE(shown.isEmpty()) << c.name;
      EXPECT_EQ(shown.first(), QString::fromUtf8(c.msg) + (c.ask ? confirm : QString())) << c.name;
    } else {
      EXPECT_TRUE(shown.isEmpty()) << c.name;
    }
    // Every queued answer must be used: a case expecting two questions fails if the check stops
    // after the first.
    EXPECT_EQ(TestDialogs().pending(), 0u) << c.name;
  }
  // A name accepted after a question stays in the box unchanged.
  EXPECT_EQ(tx_->Text(), "'Hara");
}

// The click is queued and happens only when the event loop runs; a disabled button is never
// clicked, and a hidden one is skipped when the second argument is true but clicked when it is
// false.
TEST_F(TxtCtlTest, PostBtnClickPressesLaterAndOnlyUsableButtons) {
  // The form is shown so the button can count as visible.
  form_.show();
  auto* bt = new CommandButton(QStringLiteral("bt_Copiar"), QStringLiteral("Copiar"), &form_);
  bt->show();
  int clicks = 0;
  QObject::connect(bt, &QPushButton::clicked, [&] { ++clicks; });
  PostBtnClick(bt, true);
  EXPECT_EQ(clicks, 0);  // not inside the calling event
  QApplication::processEvents();
  EXPECT_EQ(clicks, 1);
  bt->setEnabled(false);
  PostBtnClick(bt, true);
  QApplication::processEvents();
  EXPECT_EQ(clicks, 1);
  bt->setEnabled(true);
  bt->hide();
  PostBtnClick(bt, true);
  QApplication::processEvents();
  EXPECT_EQ(clicks, 1);
  PostBtnClick(bt, false);
  QApplication::processEvents();
  EXPECT_EQ(clicks, 2);
}

TEST_F(TxtCtlTest, ArrowPictureOnlyOnPictureButtons) {
  auto* graphic = new CommandButton(QStringLiteral("bt_Down"), QStringLiteral("Abajo"), &form_);
  // Only a button with this style receives the arrow picture.
  graphic->SetStyle(1);
  auto* normal = new CommandButton(QStringLiteral("bt_Otro"), QStringLiteral("Otro"), &form_);
  // gFrmMain is still unset here, so the call changes nothing.
  SetBtnImDown(graphic);  // no main window yet
  EXPECT_EQ(graphic->Caption(), "Abajo");

  QWidget main;
  auto* im = new PictureBox(QStringLiteral("Im_Down"), &main);
  QPixmap arrow(16, 16);
  arrow.fill(Qt::black);
  im->SetPicture(arrow);
  // The picture comes from the PictureBox named Im_Down on gFrmMain; the global is reset so later
  // tests see no main window.
  gFrmMain = &main;
  SetBtnImDown(graphic);
  SetBtnImDown(normal);
  gFrmMain = nullptr;
  EXPECT_EQ(graphic->Caption(), "");
  EXPECT_FALSE(graphic->Picture().isNull());
  EXPECT_EQ(normal->Caption(), "Otro");
  EXPECT_TRUE(normal->Picture().isNull());
}

TEST_F(TxtCtlTest, MarkColourAndClearDataChanged) {
  SetCtlMarkColor(tx_, true);
  EXPECT_EQ(VbColor(tx_->BackColor()), VbColor(VbColors::LightYellow));
  SetCtlMarkColor(tx_, false);
  EXPECT_EQ(VbColor(tx_->BackColor()), VbColor(VbColors::WindowBackground));

  auto* frame = new Frame(QStringLiteral("Fr_Datos"), QStringLiteral("Datos"), &form_);
  auto* inner = new TextBox(QStringLiteral("tx_Nombre"), frame);
  auto* cb = new ComboBox(QStringLiteral("cb_Afp"), &form_);
  auto* ck = new CheckBox(QStringLiteral("ck_Activo"), QStringLiteral("Activo"), &form_);
  inner->SetText(QStringLiteral("Ana"));
  cb->AddItem(QStringLiteral("Capital"));
  cb->SetListIndex(0);
  ck->SetValue(1);
  tx_->SetText(QStringLiteral("x"));
  ASSERT_TRUE(inner->DataChanged() && ck->DataChanged() && tx_->DataChanged());
  // Clears controls inside a frame as well as the form's direct children.
  ClearDataChanged(&form_);
  EXPECT_FALSE(inner->DataChanged());
  EXPECT_FALSE(cb->DataChanged());
  EXPECT_FALSE(ck->DataChanged());
  EXPECT_FALSE(tx_->DataChanged());
}

TEST_F(TxtCtlTest, LogLinesAppendAndReachTheLog) {
  auto* log = new TextBoxML(QStringLiteral("tx_Log"), &form_);
  // Only the line added with true reaches the log file; both go into the box, and the cursor ends
  // after the last line.
  AddTxtLogLine(log, QStringLiteral("Importando empleados"), false);
  AddTxtLogLine(log, QStringLiteral("Línea 3: RUT inválido"), true);
  EXPECT_EQ(log->Text().count(QStringLiteral("Importando empleados")), 1);
  EXPECT_TRUE(log->Text().endsWith(QStringLiteral("Línea 3: RUT inválido")));
  EXPECT_TRUE(log->textCursor().atEnd());
  EXPECT_TRUE(readLog().contains(QStringLiteral("Línea 3: RUT inválido")));
  EXPECT_FALSE(readLog().contains(QStringLiteral("Importando empleados")));
}
