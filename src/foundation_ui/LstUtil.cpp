/*
 * Gives list operations that work on a ComboBox or a ListBox through the Lst wrapper. Lst casts
 * the object once and forwards each call to whichever cast succeeded; any other object counts 0
 * items, has index -1 and adds nothing. On top of it the file finds and selects items by data or
 * text, adds items, and reads the current data. It also locks text boxes, fills year, month, query
 * and date lists, loads a field into a text box, and handles RUT entry and validation in text
 * boxes.
 */
#include "LstUtil.h"

#include <QDate>
#include <QWidget>
#include <cmath>

#include "Controls.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "KovEnv.h"
#include "Msg.h"
#include "Nombres.h"
#include "Rut.h"

namespace {
// The members every list control shares.
struct Lst {
  ComboBox* cb = nullptr;
  ListBox* lb = nullptr;
  explicit Lst(QObject* o) : cb(qobject_cast<ComboBox*>(o)), lb(qobject_cast<ListBox*>(o)) {}
  bool ok() const { return cb || lb; }
  int count() const { return cb ? cb->ListCount() : lb ? lb->ListCount() : 0; }
  QString text(int i) const { return cb ? cb->List(i) : lb ? lb->List(i) : QString(); }
  long data(int i) const { return cb ? cb->ItemData(i) : lb ? lb->ItemData(i) : 0; }
  int index() const { return cb ? cb->ListIndex() : lb ? lb->ListIndex() : -1; }
  void select(int i) {
    if (cb) cb->SetListIndex(i);
    if (lb) lb->SetListIndex(i);
  }
  int add(const QString& t, long d) {
    if (cb) {
      cb->AddItem(t);
      // The long item data is narrowed to int when stored.
      cb->SetItemData(cb->NewIndex(), static_cast<int>(d));
      return cb->NewIndex();
    }
    if (lb) {
      lb->AddItem(t);
      lb->SetItemData(lb->NewIndex(), static_cast<int>(d));
      return lb->NewIndex();
    }
    return -1;
  }
};
}  // namespace

int LstFindItemData(QObject* lst, long value) {
  Lst l(lst);
  // With duplicate data the first matching item wins.
  for (int i = 0; i < l.count(); ++i)
    if (l.data(i) == value) return i;
  return -1;
}

int LstSelItemData(QObject* lst, long value) {
  Lst l(lst);
  const int pos = LstFindItemData(lst, value);
  // A pos of -1 is passed through and clears the selection.
  l.select(pos);
  // Only for list boxes past the first row: the item at pos 4 puts row 3 on top, so one row of
  // context shows above it.
  if (l.lb && pos > 0) l.lb->SetTopIndex(pos - 1);
  return pos;
}

int CbSelItemData(QObject* lst, long value) { return LstSelItemData(lst, value); }

int LstFindText(QObject* lst, const QString& text) {
  Lst l(lst);
  // The first item equal without regard to case wins.
  for (int i = 0; i < l.count(); ++i)
    if (l.text(i).compare(text, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int LstSelText(QObject* lst, const QString& text) {
  Lst l(lst);
  const int pos = LstFindText(lst, text);
  l.select(pos);
  return pos;
}

int LstAddItem(QObject* lst, const QString& text, long itemData, bool select) {
  Lst l(lst);
  const int pos = l.add(text, itemData);
  // pos is -1 for an object that is not a list, and then nothing is selected.
  if (select && pos >= 0) l.select(pos);
  return pos;
}

int LstAddItemRef(QObject* lst, const QString& text, long itemData, bool& select) {
  return LstAddItem(lst, text, itemData, select);
}

long LstCurItemDataDef(QObject* lst, int16_t def) {
  Lst l(lst);
  const int i = l.index();
  // def is returned when nothing is current or the index is out of range.
  return i < 0 || i >= l.count() ? def : l.data(i);
}

long LstCurItemData(QObject* lst) { return LstCurItemDataDef(lst, -1); }

void TxtSetLocked(TextCtl* box, bool locked) {
  if (!box) return;
  box->SetLocked(locked);
  QWidget* w = box->widget();
  box->SetBackColor(locked ? VbColors::ButtonFace : VbColors::WindowBackground);
  // ClickFocus takes a locked box out of the Tab order, but a click can still focus it.
  w->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
  if (locked)
    w->setCursor(Qt::ArrowCursor);
  else
    w->unsetCursor();
}

void TxtLock(TextCtl* box, bool locked) { TxtSetLocked(box, locked); }

void FillCbAnos(QObject* cb, int16_t& sel, int16_t first, int16_t last) {
  const int cur = QDate::currentDate().year();
  // last below 0 means next year, below 100 an offset from this year, otherwise a year as given.
  // For example, with this year Y and last 2, lastYear is Y+2.
  const int lastYear = last < 0 ? cur + 1 : last < 100 ? cur + last : last;
  int start;
  // When sel is later than lastYear, the list starts at sel so that sel is still listed.
  if (sel > lastYear) {
    start = sel;
  } else {
    start = lastYear;
    if (sel < first) sel = first;
  }
  // first follows the same rules: with first 3 the list ends at Y-3, and with a negative first it
  // ends five years below start.
  const int firstYear = first < 0 ? start - 5 : first < 100 ? cur - first : first;
  for (int y = start; y >= firstYear; --y) LstAddItem(cb, QString::number(y), y, y == sel);
  Lst l(cb);
  // With sel -1 and nothing current, the first item (the latest year) is selected.
  if (sel == -1 && l.index() < 0 && l.count() > 0) l.select(0);
}

void FillCbMeses(QObject* lst, int16_t month) {
  // Month names are read from positions 1 to 12 of KovEnv.NomMeses.
  for (int m = 1; m <= 12; ++m) LstAddItem(lst, KovEnv.NomMeses[m], m, m == month);
}

void FillCbMesTrabajo(QObject* lst) {
  // The last two digits of gAnoMesActual give the month; when it is 0 or less, today's month is
  // used.
  FillCbMeses(lst, static_cast<int16_t>(gAnoMesActual > 0 ? gAnoMesActual % 100 : QDate::currentDate().month()));
}

// The last two parameters are unnamed and have no effect.
short FillListRs(QObject* lst, const DbConn& conn, const QString& sql, long sel, bool properCase, long, const QString&) {
  RsPtr rs = OpenRs(conn, sql);
  if (!rs) return -2;
  Lst l(lst);
  int found = -1;
  for (; !rs->Eof(); rs->MoveNext()) {
    QString text = VarToTxt(FldVal(rs, 0));
    if (properCase) text = FmtNombrePropio(text);
    long data = 0;
    // The second column is rounded to the nearest whole number; a one-column query gives data 0.
    if (rs->FieldCount() > 1) data = static_cast<long>(std::llround(FldVal(rs, 1).toDouble()));
    const int pos = l.add(text, data);
    // found is overwritten on each match, so the last matching row is selected.
    if (rs->FieldCount() > 1 && data == sel && sel >= 0) found = pos;
  }
  CloseRs(rs);
  // A sel such as -2 matches nothing and leaves the selection as it was.
  if (found >= 0)
    l.select(found);
  else if (l.count() > 0 && l.index() < 0 && sel == -1)
    l.select(0);
  // Returns 0 even when the query gave no rows.
  return 0;
}

void FillListDates(QObject* lst, const DbConn& conn, const QString& sql, long sel, bool monthOnly) {
  RsPtr rs = OpenRs(conn, sql);
  if (!rs) return;
  Lst l(lst);
  for (; !rs->Eof(); rs->MoveNext()) {
    const double date = FldVal(rs, 0).toDouble();
    QString text = monthOnly ? FmtMesAnoFecha(date, 0) : FmtFechaLarga(date, 0);
    if (rs->FieldCount() >= 3) text += QStringLiteral("  (") + VarToTxt(FldVal(rs, 2)) + ')';
    const long data = static_cast<long>(std::llround(FldVal(rs, 1).toDouble()));
    const int pos = l.add(text, data);
    // Each matching row is selected as it is added, so the last match stays selected.
    if (data == sel && sel >= 0) l.select(pos);
  }
  CloseRs(rs);
  // Unlike FillListRs, sel -1 selects the first item even when another was current.
  if (l.count() > 0 && sel == -1) l.select(0);
}

void FldToTextBox(TextCtl* box, const Field& f) {
  if (!box) return;
  // A DefinedSize outside 1 to 32767 gives 0, which means no limit.
  box->SetMaxLength(f.DefinedSize >= 1 && f.DefinedSize <= 32767 ? f.DefinedSize : 0);
  box->SetText(f.Value.isNull() ? QString() : VarToTxt(FldVal(f)));
}

void TxtRutConDv(TextCtl* box) {
  // Locked or blank boxes are left as they are.
  if (!box || box->Locked() || box->Text().trimmed().isEmpty()) return;
  // The DataChanged flag is saved here and restored after the text is rewritten, so reformatting
  // does not mark the box as edited.
  const bool edited = box->DataChanged();
  const int32_t n = RutNumero(box->Text());
  if (n <= 0) return;
  box->SetText(QString::number(n) + '-' + RutDigito(n));
  box->SetSelStart(0);
  // 32000 is enough to select the whole text.
  box->SetSelLength(32000);
  box->SetDataChanged(edited);
}

bool TxtValidaRut(TextCtl* box, bool focusOnError) {
  if (!box) return true;
  box->SetText(box->Text().trimmed());
  if (box->Text().isEmpty() || box->Locked()) return true;
  const bool edited = box->DataChanged();
  const int32_t n = RutNumero(box->Text());
  bool ok = true;
  // An invalid RUT keeps the typed text, so the user can correct it.
  if (n <= 0) {
    MsgAviso(QStringLiteral("El Rut ingresado es inválido."), MsgStyle::Exclamation);
    if (focusOnError) box->widget()->setFocus();
    ok = false;
  } else {
    box->SetText(FmtRut(n));
  }
  box->SetDataChanged(edited);
  return ok;
}
