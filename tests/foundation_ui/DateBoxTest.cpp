// Date and month boxes driven through focus changes, and the picker writing
// into a box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "Controls.h"
#include "FechaTxt.h"
#include "FrmCalendar.h"
#include "Regional.h"
#include "TestSupport.h"

namespace {
// Converts a calendar date to the program's day number, the form stored in DataField.
long DiaNum(int y, int m, int d) { return DateToDayNum(QDate(y, m, d)); }

// A form with a date box, a month box and another box to move the focus to,
// wired as the forms wire them.
class DateBoxTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    form_.resize(400, 200);
    fecha_ = new TextBox(QStringLiteral("tx_FecIngreso"), &form_);
    mes_ = new TextBox(QStringLiteral("tx_MesDesde"), &form_);
    otro_ = new TextBox(QStringLiteral("tx_Nombre"), &form_);
    fecha_->move(10, 10);
    mes_->move(10, 50);
    otro_->move(10, 90);
    // Date boxes pass false and month boxes pass true to DateTxtLostFocus. The result is kept so
    // tests can check it.
    QObject::connect(fecha_, &TextBox::GotFocus, [this] { DateTxtGotFocus(fecha_); });
    QObject::connect(fecha_, &TextBox::LostFocus, [this] { lastResult_ = DateTxtLostFocus(fecha_, false); });
    QObject::connect(mes_, &TextBox::GotFocus, [this] { DateTxtGotFocus(mes_); });
    QObject::connect(mes_, &TextBox::LostFocus, [this] { lastResult_ = DateTxtLostFocus(mes_, true); });
    // The form must be shown and active so setFocus delivers the focus changes that fire these
    // signals.
    form_.show();
    QApplication::setActiveWindow(&form_);
    // Fails SetUp if no window manager activates the form, because focus tests can't run then.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  }
  void Enter(TextBox* box) {
    box->setFocus();
    // Lets the focus signals run before the caller asserts.
    QApplication::processEvents();
  }
  void Leave() {
    otro_->setFocus();
    QApplication::processEvents();
  }
  static QString Shown(long d) { return FmtDatePattern(d, "dd mmm yyyy"); }

  QWidget form_;
  TextBox* fecha_ = nullptr;
  TextBox* mes_ = nullptr;
  TextBox* otro_ = nullptr;
  // -99 marks that no LostFocus has run yet.
  long lastResult_ = -99;
};

// Runs call, which opens the picker; while it is shown, act() drives it. The
// test fails when the picker did not open.
short RunPickerOn(FrmCalendar& cal, const std::function<short()>& call, const std::function<void(FrmCalendar&)>& act,
                  std::source_location donde = std::source_location::current()) {
  // The call and the action are passed in the opposite order to RunPickerOn's own arguments.
  return AlAbrirseDialogo(cal, act, call, donde);
}
}  // namespace

TEST_F(DateBoxTest, TypedDateIsKeptAsNumberAndShownWithTheMonthName) {
  Enter(fecha_);
  QTest::keyClicks(fecha_, "05/03/2024");
  // Clears the flag that typing set, to check that leaving with an unchanged text does not set it
  // again.
  fecha_->SetDataChanged(false);  // what the form saw after loading; typing would set it
  Leave();
  EXPECT_EQ(lastResult_, DiaNum(2024, 3, 5));
  EXPECT_EQ(fecha_->DataField(), QString::number(DiaNum(2024, 3, 5)));
  // DataField holds the day number, and the text shows the abbreviated month. MaxLength becomes
  // 12.
  EXPECT_EQ(fecha_->Text(), "05 " + MonthAbbrev(3) + " 2024");
  EXPECT_EQ(fecha_->MaxLength(), 12);
  EXPECT_FALSE(fecha_->DataChanged());

  Enter(fecha_);
  // On focus, the box switches back to the dd/mm/yyyy form without marking a change.
  EXPECT_EQ(fecha_->Text(), "05/03/2024");
  EXPECT_FALSE(fecha_->DataChanged());
  EXPECT_EQ(GetDateTxt(fecha_, true), DiaNum(2024, 3, 5));

  // Typing keeps the flag set by the user.
  fecha_->selectAll();
  // "1503" with no year reads as 15 March of the current year.
  QTest::keyClicks(fecha_, "1503");
  ASSERT_TRUE(fecha_->DataChanged());
  Leave();
  EXPECT_EQ(fecha_->DataField(), QString::number(DiaNum(QDate::currentDate().year(), 3, 15)));
  EXPECT_TRUE(fecha_->DataChanged());
}

TEST_F(DateBoxTest, WrongOrEmptyTextEmptiesTheValue) {
  SetDateTxt(fecha_, DiaNum(2024, 3, 5));
  Enter(fecha_);
  // 31 February is not a date, so leaving gives a negative result and empties both the text and
  // DataField.
  fecha_->SetText("31/02/1899");
  Leave();
  EXPECT_LT(lastResult_, 0);
  EXPECT_EQ(fecha_->Text(), "");
  EXPECT_EQ(fecha_->DataField(), "");

  SetDateTxt(fecha_, DiaNum(2024, 3, 5));
  Enter(fecha_);
  // Blank text gives 0 and empties DataField but keeps the spaces.
  fecha_->SetText("   ");
  Leave();
  EXPECT_EQ(lastResult_, 0);
  EXPECT_EQ(fecha_->DataField(), "");
  EXPECT_EQ(fecha_->Text(), "   ");

  // An empty box reads as 0 and is marked when asked.
  fecha_->SetText("");
  // true paints an empty box light yellow, and false restores the window background.
  EXPECT_EQ(GetDateTxt(fecha_, true), 0);
  EXPECT_EQ(VbColor(fecha_->BackColor()), VbColor(VbColors::LightYellow));
  EXPECT_EQ(GetDateTxt(fecha_, false), 0);
  EXPECT_EQ(VbColor(fecha_->BackColor()), VbColor(VbColors::WindowBackground));
}

TEST_F(DateBoxTest, MonthBoxKeepsTheFirstDay) {
  Enter(mes_);
  QTest::keyClicks(mes_, "15/03/2024");
  Leave();
  // A month box stores day 1 of the typed month, shows "Mar 2024" and sets no length limit.
  EXPECT_EQ(mes_->DataField(), QString::number(DiaNum(2024, 3, 1)));
  EXPECT_EQ(mes_->Text(), MonthAbbrev(3) + " 2024");
  EXPECT_EQ(mes_->MaxLength(), 0);  // month boxes get no limit
}

TEST_F(DateBoxTest, ReadOnlyBoxIsNeverRewritten) {
  SetDateTxt(fecha_, DiaNum(2024, 3, 5));
  fecha_->SetLocked(true);
  fecha_->SetDataChanged(false);
  Enter(fecha_);
  // A locked box keeps its shown form on focus and is not switched to dd/mm/yyyy.
  EXPECT_EQ(fecha_->Text(), Shown(DiaNum(2024, 3, 5)));
  Leave();
  // Leaving returns the stored date without rewriting the box or its flag.
  EXPECT_EQ(lastResult_, DiaNum(2024, 3, 5));
  EXPECT_EQ(fecha_->Text(), Shown(DiaNum(2024, 3, 5)));
  EXPECT_FALSE(fecha_->DataChanged());
}

TEST_F(DateBoxTest, SetDateTxtLimitsOnlyEditableBoxes) {
  SetDateTxt(fecha_, 0);
  EXPECT_EQ(fecha_->Text(), "");
  EXPECT_EQ(fecha_->MaxLength(), 12);
  mes_->SetLocked(true);
  // Locked here, so SetDateTxt leaves MaxLength at 0.
  SetDateTxt(mes_, 0);
  EXPECT_EQ(mes_->MaxLength(), 0);
  // A box filled by program text alone is read from its text.
  otro_->SetText("05 " + MonthAbbrev(3) + " 2024");
  // otro_ has no DataField set, so GetDateTxt parses the visible text.
  EXPECT_EQ(GetDateTxt(otro_, false), DiaNum(2024, 3, 5));
  // The time fraction (.5) is dropped, and day 15 becomes day 1 of March.
  SetMonthTxt(otro_, DiaNum(2024, 3, 15) + 0.5);
  EXPECT_EQ(otro_->DataField(), QString::number(DiaNum(2024, 3, 1)));
}

TEST_F(DateBoxTest, PickerWritesTheBoxAndKeepsTheFlagOnTheSameDate) {
  SetDateTxt(fecha_, DiaNum(2024, 3, 5));
  fecha_->SetDataChanged(false);
  {
    FrmCalendar cal(&form_);
    const short r = RunPickerOn(cal, [&] { return cal.TxSelDate(fecha_, true, false); },
                                [](FrmCalendar& f) { f.findChild<QPushButton*>("Bt_OK")->click(); });
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(fecha_->DataChanged());
    EXPECT_EQ(fecha_->Text(), Shown(DiaNum(2024, 3, 5)));
  }
  {
    FrmCalendar cal(&form_);
    const short r = RunPickerOn(cal, [&] { return cal.TxSelDate(fecha_, false, false); },
                                [](FrmCalendar& f) {
                                  auto* sb = f.findChild<QScrollBar*>("Hs_Fecha");
                                  // One step of the scrollbar moves a month, from 5 Mar to 5 Apr,
                                  // which sets the flag and rewrites the box.
                                  sb->setValue(sb->value() + 1);
                                  f.findChild<QPushButton*>("Bt_OK")->click();
                                });
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(fecha_->DataChanged());
    EXPECT_EQ(fecha_->DataField(), QString::number(DiaNum(2024, 4, 5)));
    EXPECT_EQ(fecha_->Text(), Shown(DiaNum(2024, 4, 5)));
  }
}

TEST_F(DateBoxTest, PickerOnAnEmptyBoxOpensOnToday) {
  FrmCalendar cal(&form_);
  long seen = 0;
  const short r = RunPickerOn(cal, [&] { return cal.TxSelDate(fecha_, false, false); },
                              [&](FrmCalendar& f) {
                                seen = f.CursorDate();
                                f.findChild<QPushButton*>("Bt_Cancel")->click();
                              });
  // Cancel returns 2 and leaves the empty box empty.
  EXPECT_EQ(r, 2);
  // An empty box opens the picker on today.
  EXPECT_EQ(seen, HoyDayNum());
  EXPECT_EQ(fecha_->Text(), "");
  // The returned date (today) differs from the empty start: counted as edited.
  EXPECT_TRUE(fecha_->DataChanged());
}

TEST_F(DateBoxTest, MonthLockHidesScrollingAndMonthPickerGivesDayOne) {
  SetDateTxt(fecha_, DiaNum(2024, 3, 5));
  {
    FrmCalendar cal(&form_);
    // A third argument of true hides the scrollbar and the Today button.
    RunPickerOn(cal, [&] { return cal.TxSelDate(fecha_, false, true); }, [](FrmCalendar& f) {
      EXPECT_TRUE(f.findChild<QScrollBar*>("Hs_Fecha")->isHidden());
      EXPECT_TRUE(f.findChild<QPushButton*>("Bt_Today")->isHidden());
    });
  }
  mes_->SetText(MonthAbbrev(7) + " 2023");
  FrmCalendar cal(&form_);
  const short r = RunPickerOn(cal, [&] { return cal.TxSelMonth(mes_, false); }, [](FrmCalendar& f) {
    // A month box opens on day 1 of its month.
    EXPECT_EQ(f.CursorDate(), DiaNum(2023, 7, 1));
    // Clicking day 20 still stores day 1, because the month picker keeps only the month.
    QTest::mouseClick(f.findChild<QLineEdit*>("Tx_Dia(20)"), Qt::LeftButton);
    f.findChild<QPushButton*>("Bt_OK")->click();
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(mes_->DataField(), QString::number(DiaNum(2023, 7, 1)));
  EXPECT_EQ(mes_->Text(), MonthAbbrev(7) + " 2023");
}

TEST_F(DateBoxTest, PickerOpensUnderTheBox) {
  SetDateTxt(fecha_, DiaNum(2024, 3, 5));
  fecha_->move(250, 10);
  FrmCalendar cal(&form_);
  QPoint seen;
  RunPickerOn(cal, [&] { return cal.TxSelDate(fecha_, true, false); }, [&](FrmCalendar& f) { seen = f.pos(); });
  const QPoint boxBottomRight = fecha_->mapToGlobal(QPoint(fecha_->width(), fecha_->height()));
  // The picker's top sits one pixel below the box's bottom. Its right edge is within 40 pixels to
  // the right of the box's right edge.
  EXPECT_EQ(seen.y(), boxBottomRight.y() + 1);
  EXPECT_GT(seen.x() + cal.width(), boxBottomRight.x());  // right edges near each other
  EXPECT_LT(seen.x() + cal.width(), boxBottomRight.x() + 40);

  // Near the left edge of the screen the picker stays on the screen.
  fecha_->move(0, 10);
  FrmCalendar cal2(&form_);
  RunPickerOn(cal2, [&] { return cal2.TxSelDate(fecha_, true, false); }, [&](FrmCalendar& f) { seen = f.pos(); });
  // With the box at x 0, the picker is kept at x 0 or more.
  EXPECT_GE(seen.x(), 0);
}
