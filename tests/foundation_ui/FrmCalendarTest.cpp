// The date picker, driven by its control names while it is shown modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "FechaTxt.h"
#include "FrmCalendar.h"
#include "TestSupport.h"

namespace {
// Every expected date is written as a day number from DateToDayNum, so it compares directly with
// CursorDate() and with the value SelDate leaves in date.
long D(int y, int m, int d) { return DateToDayNum(QDate(y, m, d)); }

// The grid holds 42 cells named Tx_Dia(0) to Tx_Dia(41), six rows of seven starting on Monday.
// findChild gives nullptr for an index outside that range.
QLineEdit* Dia(QWidget* f, int i) { return f->findChild<QLineEdit*>(QStringLiteral("Tx_Dia(%1)").arg(i)); }
QScrollBar* Scroll(QWidget* f) { return f->findChild<QScrollBar*>("Hs_Fecha"); }
QPushButton* Btn(QWidget* f, const char* name) { return f->findChild<QPushButton*>(name); }
QString AnoMes(QWidget* f) { return f->findChild<QLineEdit*>("Tx_AnoMes")->text(); }

// Runs the picker on date; while it is shown, act() drives it and must close
// it. The test fails when the picker did not open.
short RunPicker(FrmCalendar& cal, long& date, const std::function<void(FrmCalendar&)>& act,
                std::source_location donde = std::source_location::current()) {
  // The short returned is SelDate's result: the tests expect 1 when the dialog is accepted and 2
  // when it is cancelled.
  return AlAbrirseDialogo(cal, act, [&] { return cal.SelDate(date); }, donde);
}

// This checks each cell's own hidden flag, so a cell counts as shown only when it was not
// explicitly hidden. The result is -1 when every cell is hidden.
int FirstVisibleCell(QWidget* f) {
  for (int i = 0; i < 42; ++i)
    if (!Dia(f, i)->isHidden()) return i;
  return -1;
}
int LastVisibleCell(QWidget* f) {
  for (int i = 41; i >= 0; --i)
    if (!Dia(f, i)->isHidden()) return i;
  return -1;
}

class FrmCalendarTest : public DataRootTest {};
}  // namespace

// The column is the weekday with Monday as 0, so day 1 sits in cell weekday and the last day sits
// in cell weekday + days - 1. For October 2023 that is 6 + 31 - 1 = 36, which lies in the sixth
// row (cells 35 to 41).
TEST_F(FrmCalendarTest, DrawsMonthsMondayFirst) {
  struct Case {
    long date;
    const char* caption;
    int first, last;
  } cases[] = {
      {D(2024, 1, 10), "Enero 2024", 0, 30},      // 1 Jan 2024 is a Monday
      {D(2023, 10, 10), "Octubre 2023", 6, 36},  // 1 Oct 2023 is a Sunday: 31 days need the sixth row
      {D(2021, 2, 3), "Febrero 2021", 0, 27},     // four full weeks
  };
  for (const auto& c : cases) {
    FrmCalendar cal;
    long date = c.date;
    RunPicker(cal, date, [&](FrmCalendar& f) {
      EXPECT_EQ(AnoMes(&f), QString::fromUtf8(c.caption));
      EXPECT_EQ(FirstVisibleCell(&f), c.first);
      EXPECT_EQ(LastVisibleCell(&f), c.last);
      // Cell first showing "1" shows that the hidden cells before it hold no day of the month.
      EXPECT_EQ(Dia(&f, c.first)->text(), "1");
    });
  }
}

// The cases show that each unit of the scroll bar is one month. The day is kept when the target
// month has it. Otherwise the target month's last day is taken, and a month-end start stays at
// month end. A negative step crosses into the previous year.
TEST_F(FrmCalendarTest, ScrollingKeepsTheDayOrTakesTheLastDay) {
  struct Case {
    long from;
    int step;
    long to;
  } cases[] = {
      {D(2024, 1, 31), 1, D(2024, 2, 29)},
      {D(2023, 1, 31), 1, D(2023, 2, 28)},
      {D(2024, 4, 30), 1, D(2024, 5, 31)},  // 30 April is its month's last day
      {D(2024, 1, 15), 1, D(2024, 2, 15)},
      {D(2024, 3, 15), -3, D(2023, 12, 15)},
  };
  for (const auto& c : cases) {
    FrmCalendar cal;
    long date = c.from;
    long seen = 0;
    RunPicker(cal, date, [&](FrmCalendar& f) {
      Scroll(&f)->setValue(Scroll(&f)->value() + c.step);
      // The cursor is read before OK so that both the grid's cursor and the date handed back are
      // checked.
      seen = f.CursorDate();
      Btn(&f, "Bt_OK")->click();
    });
    EXPECT_EQ(seen, c.to);
    EXPECT_EQ(date, c.to);
  }
}

// With 1 March in cell 4, day d sits in cell d + 3. Day 20 is cell 23; Down moves to 27 (cell 30)
// and Right moves to 28 (cell 31), which OK returns with result 1.
TEST_F(FrmCalendarTest, AcceptReturnsThePickedDayAndCancelTheStart) {
  FrmCalendar cal;
  long date = D(2024, 3, 5);
  EXPECT_EQ(RunPicker(cal, date, [](FrmCalendar& f) {
              // 1 March 2024 is a Friday: cell 4; the 20th is cell 23.
              QTest::mouseClick(Dia(&f, 23), Qt::LeftButton);
              EXPECT_EQ(Dia(&f, 23)->text(), "20");
              QTest::keyClick(Dia(&f, 23), Qt::Key_Down);  // a week later
              // Right goes to whichever cell has the focus after Down, not to cell 23.
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
              Btn(&f, "Bt_OK")->click();
            }),
            1);
  EXPECT_EQ(date, D(2024, 3, 28));

  // Cancelling after moving two months returns 2 and leaves date at its starting value.
  FrmCalendar cal2;
  date = D(2024, 3, 5);
  EXPECT_EQ(RunPicker(cal2, date, [](FrmCalendar& f) {
              Scroll(&f)->setValue(Scroll(&f)->value() + 2);
              Btn(&f, "Bt_Cancel")->click();
            }),
            2);
  EXPECT_EQ(date, D(2024, 3, 5));

  FrmCalendar cal3;
  // Escape gives the same cancel result, 2, as the Cancel button.
  EXPECT_EQ(RunPicker(cal3, date, [](FrmCalendar& f) { QTest::keyClick(&f, Qt::Key_Escape); }), 2);
}

// Cell 0 is 1 January 2024 and cell 30 is 31 January. Keys that would leave the shown days (cell
// -1, cell -7, hidden cell 31, cell 37) leave the cursor and the caption where they were.
TEST_F(FrmCalendarTest, ArrowsStopAtTheGridAndNeverChangeTheMonth) {
  FrmCalendar cal;
  long date = D(2024, 1, 1);  // cell 0
  RunPicker(cal, date, [](FrmCalendar& f) {
    Dia(&f, 0)->setFocus();
    QTest::keyClick(Dia(&f, 0), Qt::Key_Left);
    QTest::keyClick(Dia(&f, 0), Qt::Key_Up);
    EXPECT_EQ(f.CursorDate(), D(2024, 1, 1));
    Dia(&f, 30)->setFocus();  // 31 January
    QTest::keyClick(Dia(&f, 30), Qt::Key_Right);  // cell 31 is hidden
    QTest::keyClick(Dia(&f, 30), Qt::Key_Down);
    EXPECT_EQ(f.CursorDate(), D(2024, 1, 31));
    EXPECT_EQ(AnoMes(&f), "Enero 2024");
  });
}

TEST_F(FrmCalendarTest, DoubleClickAcceptsTheDay) {
  FrmCalendar cal;
  long date = D(2024, 1, 1);
  EXPECT_EQ(RunPicker(cal, date, [](FrmCalendar& f) {
              QTest::mouseClick(Dia(&f, 9), Qt::LeftButton);
              // Cell 9 of January 2024 is the 10th. The first click puts the cursor there, and the
              // double click accepts it with result 1.
              QTest::mouseDClick(Dia(&f, 9), Qt::LeftButton);
              // The click on "Aceptar" is posted: let it run.
              QTest::qWait(20);
            }),
            1);
  EXPECT_EQ(date, D(2024, 1, 10));
}

TEST_F(FrmCalendarTest, TodayButtonAndFarDates) {
  const long today = HoyDayNum();
  FrmCalendar cal;
  long date = D(2024, 1, 20);
  RunPicker(cal, date, [&](FrmCalendar& f) {
    Btn(&f, "Bt_Today")->click();
    // Scroll value 0 is the current month, so Today both resets the bar and moves the cursor to
    // today.
    EXPECT_EQ(Scroll(&f)->value(), 0);
    EXPECT_EQ(f.CursorDate(), today);
    Btn(&f, "Bt_OK")->click();
  });
  EXPECT_EQ(date, today);

  // More than 70 years back: today's month with the given day number.
  FrmCalendar cal2;
  const QDate t = QDate::currentDate();
  date = D(1900, 5, 1);
  RunPicker(cal2, date, [&](FrmCalendar& f) {
    EXPECT_EQ(Scroll(&f)->value(), 0);
    EXPECT_EQ(f.CursorDate(), D(t.year(), t.month(), 1));
    // The bar spans 840 months back (70 years) and 240 forward (20 years) from the current month.
    EXPECT_EQ(Scroll(&f)->minimum(), -840);
    EXPECT_EQ(Scroll(&f)->maximum(), 240);
  });
}

TEST_F(FrmCalendarTest, PickerOpenOneSecondLogsOnce) {
  FrmCalendar cal;
  long date = D(2024, 1, 20);
  RunPicker(cal, date, [](FrmCalendar& f) {
    // After more than a second open, the title gains a trailing dot and one "Calendar: " line is
    // written to the log.
    QTest::qWait(1300);
    EXPECT_EQ(f.windowTitle(), "Calendario.");
  });
  EXPECT_TRUE(readLog().contains("Calendar: Hs_Fecha.visible=True, bLockMonth=False, x=120, y=2280, w=2055, h=255"))
      << readLog().toStdString();

  FrmCalendar quick;
  RunPicker(quick, date, [](FrmCalendar& f) { EXPECT_EQ(f.windowTitle(), "Calendario"); });
  // Over both runs the log holds exactly one line, so the quick run wrote none.
  EXPECT_EQ(readLog().count("Calendar: "), 1);
}

TEST_F(FrmCalendarTest, EnterInADayAccepts) {
  FrmCalendar cal;
  long date = D(2024, 1, 1);
  EXPECT_EQ(RunPicker(cal, date, [](FrmCalendar& f) {
              QTest::mouseClick(Dia(&f, 2), Qt::LeftButton);
              // Cell 2 of January 2024 is the 3rd; Enter in that cell accepts it as OK would.
              QTest::keyClick(Dia(&f, 2), Qt::Key_Return);
            }),
            1);
  EXPECT_EQ(date, D(2024, 1, 3));
}
