/*
 * Modal month calendar that lets the user move a cursor over the days and return one. The
 * constructor lays the controls out in twips converted to pixels. SelDate seeds the shared
 * cursorDate_ and the scroll position, then runs exec. The scroll value is a month offset from
 * today's month; OnScroll turns it into a cursor date and ShowMonth paints the 42 day cells.
 * eventFilter turns focus, arrow keys and double clicks on the cells into cursor moves or
 * acceptance. OnOk copies the cursor into returnedDate_, which SelDate hands back. lockMonth_ is
 * read only by the first FormLoad, so it must be set before that call, as TxSelDate does.
 */
#include "FrmCalendar.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include "Controls.h"
#include "Ctl.h"
#include "FechaTxt.h"
#include "KovEnv.h"
#include "Log.h"
#include "Nombres.h"
#include "TxtCtl.h"

namespace {
// Px and Tw convert between twips and pixels, both ways.
int Px(int twips) { return TwipsToPx(twips); }
int Tw(int px) { return PxToTwips(px); }

// Month index of a date: month + 12 × (year − 1950).
int MonthIndex(long dayNum) {
  const QDate d = DayNumToDate(dayNum);
  return d.month() + 12 * (d.year() - 1950);
}

QString MesNombre(int m) {
  const QString n = KovEnv.NomMeses[m];
  // Without a regional name, the month name comes from formatting a day of that month in 2000 with
  // "mmmm".
  return n.isEmpty() ? FmtDatePattern(DateToDayNum(QDate(2000, m, 1)), QStringLiteral("mmmm")) : n;
}

QString TrueFalse(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

void SetCellColours(QLineEdit* cell, const QColor& back, const QColor& fore) {
  QPalette p = cell->palette();
  p.setColor(QPalette::Base, back);
  p.setColor(QPalette::Text, fore);
  cell->setPalette(p);
}
}  // namespace

FrmCalendar::FrmCalendar(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmCalendar"));
  setWindowTitle(QStringLiteral("Calendario"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setFixedSize(Px(3255), Px(2685));

  const QColor buttonFace = palette().color(QPalette::Button);

  txAnoMes_ = new TextBox(QStringLiteral("Tx_AnoMes"), this);
  txAnoMes_->setGeometry(Px(120), Px(120), Px(2055), Px(315));
  txAnoMes_->setReadOnly(true);
  txAnoMes_->setFocusPolicy(Qt::NoFocus);
  txAnoMes_->setAlignment(Qt::AlignCenter);
  SetCellColours(txAnoMes_, buttonFace, palette().color(QPalette::WindowText));

  btOk_ = new CommandButton(QStringLiteral("Bt_OK"), QStringLiteral("Aceptar"), this);
  btOk_->setGeometry(Px(2280), Px(120), Px(855), Px(315));
  btOk_->setDefault(true);
  // Buttons do not become default when focused, so Enter always reaches "Aceptar" while the day
  // cells hold the focus.
  btOk_->setAutoDefault(false);
  connect(btOk_, &QPushButton::clicked, this, &FrmCalendar::OnOk);

  btCancel_ = new CommandButton(QStringLiteral("Bt_Cancel"), QStringLiteral("Cancelar"), this);
  static_cast<CommandButton*>(btCancel_)->SetCancel(true);
  btCancel_->setGeometry(Px(2280), Px(480), Px(855), Px(315));
  btCancel_->setAutoDefault(false);
  connect(btCancel_, &QPushButton::clicked, this, &QDialog::reject);

  static const char* const kDias[7] = {"Lu", "Ma", "Mi", "Ju", "Vi", "S\xc3\xa1", "Do"};
  for (int c = 0; c < 7; ++c) {
    auto* l = new Label(QStringLiteral("Label1(%1)").arg(c), QString::fromUtf8(kDias[c]), this);
    l->setGeometry(Px(120 + 300 * c), Px(540), Px(255), Px(255));
    l->setAlignment(Qt::AlignCenter);
    if (c == 6) {
      QPalette p = l->palette();
      p.setColor(QPalette::WindowText, Qt::red);
      l->setPalette(p);
    }
    label1_[c] = l;
  }

  // The 42 cells make six weeks: cell i sits in column i % 7 (6 is Sunday, red) and row i / 7. The
  // Index property is how eventFilter recognises a cell and finds its position.
  for (int i = 0; i < 42; ++i) {
    auto* t = new TextBox(QStringLiteral("Tx_Dia(%1)").arg(i), this);
    t->setText(QStringLiteral("00"));
    t->setGeometry(Px(120 + 300 * (i % 7)), Px(840 + 240 * (i / 7)), Px(255), Px(215));
    t->setReadOnly(true);
    t->setFrame(false);
    t->setAlignment(Qt::AlignCenter);
    t->setContextMenuPolicy(Qt::NoContextMenu);
    t->setTextMargins(0, 0, 0, 0);
    t->setProperty("Index", i);
    t->installEventFilter(this);
    SetCellColours(t, buttonFace, i % 7 == 6 ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    txDia_[i] = t;
  }

  hsFecha_ = new QScrollBar(Qt::Horizontal, this);
  hsFecha_->setObjectName(QStringLiteral("Hs_Fecha"));
  hsFecha_->setGeometry(Px(120), Px(2280), Px(2055), Px(255));
  hsFecha_->setSingleStep(1);
  // A page step of 12 moves one year at a time.
  hsFecha_->setPageStep(12);
  hsFecha_->setFocusPolicy(Qt::NoFocus);
  // SelDate and OnToday block this signal while they set the value and call OnScroll themselves,
  // so the month is painted once.
  connect(hsFecha_, &QScrollBar::valueChanged, this, &FrmCalendar::OnScroll);

  btToday_ = new CommandButton(QStringLiteral("Bt_Today"), QStringLiteral("&Hoy"), this);
  btToday_->setGeometry(Px(2280), Px(2220), Px(855), Px(315));
  btToday_->setAutoDefault(false);
  connect(btToday_, &QPushButton::clicked, this, &FrmCalendar::OnToday);

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, &FrmCalendar::OnTimer);

  today_ = HoyDayNum();
  cursorDate_ = startDate_ = returnedDate_ = today_;
}

void FrmCalendar::FormLoad() {
  // Runs once per instance: a locked month hides the scroll bar and "Hoy" and shortens the dialog
  // by the button's height.
  if (loaded_) return;
  loaded_ = true;
  result_ = 2;
  if (lockMonth_) {
    hsFecha_->hide();
    btToday_->hide();
    setFixedSize(width(), height() - btToday_->height());
  }
}

short FrmCalendar::SelDate(long& date, short yearsBefore, short yearsAfter) {
  FormLoad();
  today_ = HoyDayNum();
  // A date of 0 starts on today and is also handed back as today if the dialog is cancelled.
  if (date == 0) date = today_;
  startDate_ = cursorDate_ = returnedDate_ = date;

  int offset = MonthIndex(date) - MonthIndex(today_);
  // Offsets outside 840 months back or 240 ahead fall back to today's month. OnScroll then keeps
  // only the day of the month of date.
  if (offset < -840 || offset > 240) offset = 0;
  {
    const QSignalBlocker block(hsFecha_);
    // setValue clamps the offset to this range, so smaller yearsBefore or yearsAfter values than
    // 70 and 20 also narrow the start.
    hsFecha_->setRange(-12 * yearsBefore, 12 * yearsAfter);
    hsFecha_->setValue(offset);
  }
  OnScroll();

  timer1_->start();
  exec();
  timer1_->stop();

  // returnedDate_ changes only in OnOk, so a cancelled dialog hands back the start date.
  date = returnedDate_;
  return result_;
}

void FrmCalendar::OnScroll() {
  const QDate cur = DayNumToDate(cursorDate_);
  const int d = cur.day();
  const bool wasLast = d == cur.daysInMonth();
  const QDate t = DayNumToDate(today_);
  const QDate first = QDate(t.year(), t.month(), 1).addMonths(hsFecha_->value());
  const int n = first.daysInMonth();
  // The day of the month is kept, a last day stays a last day, and a day too large is clamped. 30
  // Jan stepped forward gives 29 Feb 2024, and stepping again gives 31 Mar, because 29 Feb was a
  // last day.
  cursorDate_ = DateToDayNum(first) + (wasLast ? n - 1 : (d <= n ? d - 1 : n - 1));
  ShowMonth(cursorDate_);
}

void FrmCalendar::ShowMonth(long date) {
  const QDate dd = DayNumToDate(date);
  const QDate firstD(dd.year(), dd.month(), 1);
  const long first = DateToDayNum(firstD);
  const long last = first + firstD.daysInMonth() - 1;

  const QPalette& pal = QApplication::palette();
  const QColor buttonFace = pal.color(QPalette::Button);
  const QColor windowText = pal.color(QPalette::WindowText);
  const QColor activeTitle = pal.color(QPalette::Active, QPalette::Highlight);

  const QString caption = MesNombre(dd.month()) + QLatin1Char(' ') + QString::number(dd.year());
  txAnoMes_->setText(caption);
  const QDate t = DayNumToDate(today_);
  // The month title is drawn in the highlight colour only when it shows today's month.
  const bool isTodayMonth = caption == MesNombre(t.month()) + QLatin1Char(' ') + QString::number(t.year());
  SetCellColours(txAnoMes_, buttonFace, isTodayMonth ? activeTitle : windowText);

  // Cells before day 1 are hidden. For a month starting on a Wednesday (3), cells 0 and 1 are
  // hidden and day k lands in cell w − 2 + k, so day 1 is in cell 2.
  const int w = firstD.dayOfWeek();  // Monday 1 .. Sunday 7
  for (int i = 0; i < w - 1; ++i) {
    txDia_[i]->hide();
    txDia_[i]->clear();
  }
  int lastCell = -1;
  for (long k = 1; first + k - 1 <= last; ++k) {
    const int idx = w - 2 + static_cast<int>(k);
    QLineEdit* cell = txDia_[idx];
    const bool sunday = idx % 7 == 6;
    const long day = first + k - 1;
    cell->setVisible(true);
    cell->setText(QString::number(k));
    cell->setFrame(false);
    SetCellColours(cell, buttonFace, sunday ? QColor(Qt::red) : windowText);
    if (day == date) {
      cursorCell_ = idx;
      cell->setFrame(true);
      // Before the dialog is visible, showEvent gives the focus to this cell instead.
      if (isVisible()) cell->setFocus();
    }
    // Today's cell is highlighted over the cursor frame: white text on red for a Sunday, on the
    // highlight colour otherwise.
    if (day == today_) SetCellColours(cell, sunday ? QColor(Qt::red) : activeTitle, Qt::white);
    lastCell = idx;
  }
  for (int i = lastCell + 1; i < 42; ++i) {
    txDia_[i]->hide();
    txDia_[i]->clear();
  }
}

void FrmCalendar::DiaGotFocus(int index) {
  QLineEdit* cell = txDia_[index];
  // Hidden or blank cells never move the cursor.
  if (cell->text().isEmpty()) return;
  SetCursorCell(index);
}

void FrmCalendar::SetCursorCell(int index) {
  if (cursorCell_ >= 0 && cursorCell_ < 42) txDia_[cursorCell_]->setFrame(false);
  cursorCell_ = index;
  txDia_[index]->setFrame(true);
  const QDate cur = DayNumToDate(cursorDate_);
  // The new cursor date is day 1 of the cursor's month plus the cell's day number minus 1.
  cursorDate_ = DateToDayNum(QDate(cur.year(), cur.month(), 1)) + txDia_[index]->text().toInt() - 1;
}

bool FrmCalendar::eventFilter(QObject* obj, QEvent* ev) {
  auto* cell = qobject_cast<QLineEdit*>(obj);
  if (!cell || !cell->property("Index").isValid()) return QDialog::eventFilter(obj, ev);
  const int index = cell->property("Index").toInt();
  switch (ev->type()) {
    case QEvent::FocusIn:
      DiaGotFocus(index);
      break;
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(ev);
      int target = -1;
      switch (ke->key()) {
        case Qt::Key_Left: target = index - 1; break;
        case Qt::Key_Up: target = index - 7; break;
        case Qt::Key_Right: target = index + 1; break;
        case Qt::Key_Down: target = index + 7; break;
        // Any other key is not filtered and goes to the read-only cell.
        default: return false;
      }
      // Moves past either end of the grid, or onto a hidden cell, are ignored, so the arrows never
      // leave the month shown.
      if (target >= 0 && target <= 41 && !txDia_[target]->isHidden()) txDia_[target]->setFocus();
      return true;  // the arrows move between days, never inside the cell
    }
    case QEvent::MouseButtonDblClick:
      // A double click on a day hands a click of "Aceptar" to PostBtnClick; one on an empty cell
      // does nothing.
      if (!cell->text().isEmpty()) PostBtnClick(btOk_, true);
      return true;
    default:
      break;
  }
  return QDialog::eventFilter(obj, ev);
}

void FrmCalendar::showEvent(QShowEvent* ev) {
  QDialog::showEvent(ev);
  if (cursorCell_ >= 0 && cursorCell_ < 42) {
    QLineEdit* cell = txDia_[cursorCell_];
    // The focus is set from the event loop, after the show has finished.
    QTimer::singleShot(0, cell, [cell] { cell->setFocus(); });
  }
}

void FrmCalendar::OnToday() {
  cursorDate_ = today_;
  {
    const QSignalBlocker block(hsFecha_);
    // Offset 0 is today's month, and OnScroll keeps today's day, so the cursor lands on today.
    hsFecha_->setValue(0);
  }
  OnScroll();
}

void FrmCalendar::OnOk() {
  returnedDate_ = cursorDate_;
  result_ = 1;
  accept();
}

// Runs once, a second after SelDate starts the timer. It logs the scroll bar's geometry in twips
// and aligns its bottom with the bottom of "Hoy". It appends a dot to the title and shows the bar
// unless the month is locked.
void FrmCalendar::OnTimer() {
  if (timerDone_) return;
  timerDone_ = true;
  timer1_->stop();
  WriteLogMes(QStringLiteral("Calendar: Hs_Fecha.visible=") + TrueFalse(!hsFecha_->isHidden()) +
              QStringLiteral(", bLockMonth=") + TrueFalse(lockMonth_) + QStringLiteral(", x=") +
              QString::number(Tw(hsFecha_->x())) + QStringLiteral(", y=") + QString::number(Tw(hsFecha_->y())) +
              QStringLiteral(", w=") + QString::number(Tw(hsFecha_->width())) + QStringLiteral(", h=") +
              QString::number(Tw(hsFecha_->height())));
  hsFecha_->move(txAnoMes_->x(), btToday_->y() + btToday_->height() - hsFecha_->height());
  setWindowTitle(windowTitle() + QLatin1Char('.'));
  if (!lockMonth_) hsFecha_->show();
}

void FrmCalendar::PlaceOnScreen(QPoint topLeft) {
  // A negative x is clamped to the left edge of the screen.
  if (topLeft.x() < 0) topLeft.setX(0);
  move(topLeft);
  int16_t mode = -1;
  CentraForm(this, mode);  // pulls the dialog back inside the screen
}

void FrmCalendar::LocateUnder(QWidget* box) {
  if (!box) return;
  const int v = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
  // Aligns the dialog's right edge a scroll-bar width plus two pixels past the box's right edge,
  // one pixel below the box, in the coordinates of the box's parent.
  const int px = box->width() + box->x() - width() + v;
  const int py = box->height() + box->y() + 1;
  QWidget* container = box->parentWidget() ? box->parentWidget() : box;
  PlaceOnScreen(container->mapToGlobal(QPoint(px, py)));
}

void FrmCalendar::Locate(QWidget* form, double x, double y) {
  if (!form) return;
  const int px = TwipsToPx(x);
  // x and y are in twips of the form; the dialog goes one pixel below y.
  const int py = TwipsToPx(y) + 1;
  PlaceOnScreen(form->mapToGlobal(QPoint(px, py)));
}

// ---------------------------------------------------------------- date boxes

short FrmCalendar::TxSelDate(TextBox* box, bool locate, bool monthLock) {
  // A null box returns 2, as a cancel would.
  if (!box) return 2;
  const bool changed = box->DataChanged();
  lockMonth_ = monthLock;
  // The returned number is not used; with mark false, an empty box only gets its normal background
  // back.
  GetDateTxt(box, false);
  long start = 0;
  // An empty text starts the calendar on today, whatever the DataField holds.
  if (!box->Text().trimmed().isEmpty())
    start = !box->DataField().isEmpty() ? box->DataField().trimmed().toLong() : TxtToDateNum(box->Text());
  FormLoad();
  if (locate) LocateUnder(box);
  long date = start;
  const short code = SelDate(date, 70, 20);
  if (code == 1) {
    box->SetText(FmtDatePattern(date, QStringLiteral("dd mmm yyyy")));
    box->SetDataField(QString::number(date));
  }
  // DataChanged is set whenever the returned date differs from start; otherwise the flag read on
  // entry is restored.
  box->SetDataChanged(date == start ? changed : true);
  return code == 1 ? 1 : 2;
}

short FrmCalendar::TxSelMonth(TextBox* box, bool locate) {
  if (!box) return 2;
  long start = 0;
  // The "01 " prefix turns a month box text such as "mar 2024" into a three-part date, 1 Mar 2024.
  if (!box->Text().trimmed().isEmpty()) start = TxtToDateNum(QStringLiteral("01 ") + box->Text());
  FormLoad();
  if (locate) LocateUnder(box);
  long date = start;
  const short code = SelDate(date, 70, 20);
  // A cancelled pick leaves a month box untouched.
  if (code != 1) return 2;
  const QDate d = DayNumToDate(date);
  // Whatever day was picked, the box stores day 1 of its month.
  date = DateToDayNum(QDate(d.year(), d.month(), 1));
  box->SetDataField(QString::number(date));
  box->SetText(FmtDatePattern(date, QStringLiteral("mmm yyyy")));
  return 1;
}
