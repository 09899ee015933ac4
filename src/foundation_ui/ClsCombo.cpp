/*
 * Wraps one ComboBox or ListBox and keeps extra text columns for each item in table_, tying each
 * item to its row through the item's integer ItemData. Column 0 is the item's text, column 1 its
 * key, and columns 2 and up hold extra values. A pos is an item index, and -1 means the current
 * selection in most accessors. SetControl must come first: without a control, AddItem and
 * FillCombo beep and return -1, and the getters return empty values. rowsCount_ and rowsInOrder_
 * let AddItem skip scanning the items while they have only been added here.
 */
#include "ClsCombo.h"

#include <QRegularExpression>

#include "Controls.h"
#include "DialogService.h"
#include "Msg.h"
#include "Nombres.h"

namespace {
// Leading number of a text (blanks skipped, reading stops at the first
// character that is not part of a number), as the classic Val.
double LeadingNumber(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*([-+]?\\d*\\.?\\d*)"));
  const auto m = re.match(text);
  bool ok = false;
  const double v = m.captured(1).toDouble(&ok);
  return ok ? v : 0;
}
}  // namespace

ClsCombo::ClsCombo() { ResetTable(); }

void ClsCombo::ResetTable() {
  lastRow_ = 10;
  // Rows 0..10 with at least columns 0..3, so AddItem's key and two extra columns always fit;
  // stored values are discarded.
  const int cols = std::max(numList_, 3) + 1;
  table_.assign(lastRow_ + 1, std::vector<QString>(cols));
}

void ClsCombo::SetNumList(int n) {
  numList_ = n < 0 ? 0 : n;
  ResetTable();
}

QWidget* ClsCombo::Control() const {
  if (combo_) return combo_.data();
  if (list_) return list_.data();
  return nullptr;
}

void ClsCombo::SetControl(QObject* ctl) {
  // Both casts are tried and at most one succeeds; a matching name whose cast fails leaves both
  // null, while an unsupported type keeps the previous control.
  const QString type = CtlTypeName(ctl).toLower();
  if (type == QLatin1String("combobox") || type == QLatin1String("listbox")) {
    combo_ = qobject_cast<ComboBox*>(ctl);
    list_ = qobject_cast<ListBox*>(ctl);
    if (combo_ || list_) {
      Clear();
      return;
    }
  }
  MsgAviso(QStringLiteral("Tipo de objeto '") + type + QStringLiteral("' no soportado."), MsgStyle::Exclamation);
}

void ClsCombo::Clear() {
  if (combo_) combo_->Clear();
  else if (list_) list_->Clear();
  // Resetting the counters lets the next AddItem take the row without scanning.
  rowsCount_ = 0;
  rowsInOrder_ = true;
}

int ClsCombo::ListCount() const {
  if (combo_) return combo_->ListCount();
  if (list_) return list_->ListCount();
  return 0;
}

int ClsCombo::ListIndex() const {
  if (combo_) return combo_->ListIndex();
  if (list_) return list_->ListIndex();
  return -1;
}

void ClsCombo::SetListIndex(int pos) {
  // -1 clears the selection; other out-of-range positions are ignored.
  if (pos < -1 || pos >= ListCount()) return;
  if (combo_) combo_->SetListIndex(pos);
  else if (list_) list_->SetListIndex(pos);
}

int ClsCombo::NewIndex() const {
  if (combo_) return combo_->NewIndex();
  if (list_) return list_->NewIndex();
  return -1;
}

bool ClsCombo::DataChanged() const {
  if (combo_) return combo_->DataChanged();
  if (list_) return list_->DataChanged();
  return false;
}

long ClsCombo::SelCount() const {
  if (list_) return list_->SelCount();
  if (combo_) return combo_->ListIndex() >= 0 ? 1 : 0;
  return 0;
}

bool ClsCombo::Locked() const {
  if (combo_) return combo_->Locked();
  if (list_) return list_->Locked();
  return false;
}

void ClsCombo::SetLocked(bool on) {
  if (combo_) combo_->SetLocked(on);
  else if (list_) list_->SetLocked(on);
}

int ClsCombo::Resolve(int pos) const { return pos == -1 ? ListIndex() : pos; }

int ClsCombo::RowOf(int pos) const {
  if (pos < 0 || pos >= ListCount()) return -1;
  // ListCount is 0 without a control, so here one is set, and list_ is used only when combo_ is
  // null; data that names no table row reads as -1.
  const int row = combo_ ? combo_->ItemData(pos) : list_->ItemData(pos);
  return row >= 0 && row < static_cast<int>(table_.size()) ? row : -1;
}

QString ClsCombo::Cell(int col, int pos) const {
  const int row = RowOf(pos);
  // Reads stop at numList_ while SetCell writes up to the row width (at least 3), so with numList_
  // below 3, columns 2 and 3 are stored but read back as "".
  if (row < 0 || col < 1 || col > numList_ || col >= static_cast<int>(table_[row].size())) return {};
  return table_[row][col];
}

void ClsCombo::SetCell(int col, int pos, const QString& v) {
  const int row = RowOf(pos);
  if (row < 0 || col < 1 || col >= static_cast<int>(table_[row].size())) return;
  table_[row][col] = v;
}

int ClsCombo::AddItem(const QString& text, const QString& key, const QString& col2, const QString& col3,
                      bool select) {
  if (!combo_ && !list_) {
    Dialogs().beep(MsgStyle::Exclamation);
    return -1;
  }
  // The new item's row is the item count, unless an item removed from the
  // middle left that row to a remaining item: then the row after the last used.
  const int count = ListCount();
  int row = count;
  // Scans only when an item was removed or the control's count no longer matches what was added
  // here.
  if (!rowsInOrder_ || count != rowsCount_) {
    // The items changed other than by adding here: their rows are looked at.
    int maxUsed = -1;
    bool taken = false;
    std::vector<char> seen(static_cast<std::size_t>(count), 0);
    int distinct = 0;
    for (int p = 0; p < count; ++p) {
      const int r = combo_ ? combo_->ItemData(p) : list_->ItemData(p);
      maxUsed = std::max(maxUsed, r);
      taken = taken || r == row;
      if (r >= 0 && r < count && !seen[r]) {
        seen[r] = 1;
        ++distinct;
      }
    }
    // Rows 0,1,2 with pos 1 removed leave rows 0,2 and count 2; row 2 is taken, so the new row is
    // 3, and distinct is 1, so order is lost. Removing the last item instead leaves 0,1, which
    // gives row 2 and restores order.
    if (taken) row = maxUsed + 1;
    rowsInOrder_ = distinct == count;
  }
  rowsCount_ = count + 1;
  rowsInOrder_ = rowsInOrder_ && row == count;
  // Grows in steps of 10: row 10 sets lastRow_ to 20, making 21 rows; existing rows keep their
  // width.
  if (row + 1 > lastRow_) {
    lastRow_ = row + 10;
    table_.resize(lastRow_ + 1, std::vector<QString>(std::max(numList_, 3) + 1));
  }
  auto& r = table_[row];
  // Clears values left by an earlier item that used this row.
  std::fill(r.begin(), r.end(), QString());
  r[1] = key;
  r[2] = col2;
  r[3] = col3;
  int pos;
  if (combo_) {
    combo_->AddItem(text);
    pos = combo_->NewIndex();
    combo_->SetItemData(pos, row);
  } else {
    list_->AddItem(text);
    pos = list_->NewIndex();
    list_->SetItemData(pos, row);
  }
  if (select) SetListIndex(pos);
  return pos;
}

void ClsCombo::RemoveItem(int pos) {
  if (pos < 0 || pos >= ListCount()) return;
  // The row stays in the table; marking rows out of order makes the next AddItem scan.
  rowsInOrder_ = false;
  if (combo_) combo_->RemoveItem(pos);
  else if (list_) list_->RemoveItem(pos);
}

QString ClsCombo::List(int pos) const {
  if (pos < 0 || pos >= ListCount()) return {};
  return combo_ ? combo_->List(pos) : list_->List(pos);
}

void ClsCombo::SetList(int pos, const QString& text) {
  if (pos < 0 || pos >= ListCount()) return;
  if (combo_) combo_->SetList(pos, text);
  else list_->SetList(pos, text);
}

QString ClsCombo::ItemData(int pos) const {
  // With no selection the key reads "-1" rather than "".
  if (pos == -1 && ListIndex() < 0) return QStringLiteral("-1");
  return Cell(1, Resolve(pos));
}
void ClsCombo::SetItemData(int pos, const QString& key) { SetCell(1, Resolve(pos), key); }
QString ClsCombo::List2(int pos) const { return Cell(2, Resolve(pos)); }
void ClsCombo::SetList2(int pos, const QString& v) { SetCell(2, Resolve(pos), v); }
QString ClsCombo::List3(int pos) const { return Cell(3, Resolve(pos)); }
void ClsCombo::SetList3(int pos, const QString& v) { SetCell(3, Resolve(pos), v); }

QString ClsCombo::Matrix(int col, int pos) const {
  const int p = Resolve(pos);
  if (p < 0) return {};
  if (col == 0) return List(p);
  return Cell(col, p);
}

void ClsCombo::SetMatrix(int col, int pos, const QString& v) {
  const int p = Resolve(pos);
  if (col == 0) SetList(p, v);
  else SetCell(col, p, v);
}

QString ClsCombo::Valor() const {
  const int p = ListIndex();
  return p < 0 ? QString() : List(p);
}

long ClsCombo::FillCombo(const DbConn& conn, const QString& sql, const QString& wantedKey, bool properCase,
                         int maxCount) {
  if (!combo_ && !list_) {
    Dialogs().beep(MsgStyle::Exclamation);
    return -1;
  }
  RsPtr rs = OpenRs(conn, sql);
  if (!rs) return -2;
  // Field 0 gives the text, field 1 the key and fields 2 to numList_ the extra columns; further
  // fields are ignored.
  const int columns = std::min(rs->FieldCount(), numList_ + 1);
  long code = 0;
  int found = -1;
  for (; !rs->Eof(); rs->MoveNext()) {
    // Checked before each add and counting items already present: with maxCount 5 a sixth item is
    // added (5 is not above 5), and the seventh record stops with -3.
    if (maxCount > 0 && ListCount() > maxCount) {
      code = -3;
      break;
    }
    QString text = VarToTxt(FldVal(rs, 0));
    if (properCase) text = FmtNombrePropio(text);
    const QString key = columns > 1 ? VarToTxt(FldVal(rs, 1)) : QString();
    const int pos = AddItem(text, key);
    for (int i = 2; i < columns; ++i) SetCell(i, pos, VarToTxt(FldVal(rs, i)));
    // Items are appended to any already listed; with duplicate keys the last match is selected.
    if (!wantedKey.isEmpty() && key == wantedKey) found = pos;
  }
  CloseRs(rs);
  if (!wantedKey.isEmpty() && found >= 0) SetListIndex(found);
  else if (LeadingNumber(wantedKey) == -1 && ListCount() > 0 && ListIndex() < 0) SetListIndex(0);
  return code;
}

int ClsCombo::FindItem(const QString& value, int col) const {
  if (col < 1 || col > numList_) return -1;
  const QString v = value.trimmed();
  for (int p = 0; p < ListCount(); ++p)
    if (Cell(col, p).trimmed().compare(v, Qt::CaseInsensitive) == 0) return p;
  return -1;
}

int ClsCombo::SelItem(const QString& key) {
  const int p = FindItem(key, 1);
  // A key not found gives -1, which clears the selection.
  SetListIndex(p);
  return p;
}

int ClsCombo::FindText(const QString& text) const {
  for (int p = 0; p < ListCount(); ++p)
    if (List(p).compare(text, Qt::CaseInsensitive) == 0) return p;
  return -1;
}

bool ClsCombo::Selected(int pos) const {
  const int p = Resolve(pos);
  if (p < 0 || p >= ListCount()) return false;
  if (list_) return list_->Selected(p);
  return combo_ && combo_->ListIndex() == p;
}

void ClsCombo::SetSelected(int pos, bool on) {
  const int p = Resolve(pos);
  if (p < 0 || p >= ListCount()) return;
  if (list_) list_->SetSelected(p, on);
  else if (combo_ && on) combo_->SetListIndex(p);
}

void ClsCombo::SetSel(const QString& keys) {
  const int n = ListCount();
  if (keys == QLatin1String("*")) {
    if (n == 0) return;
    SetSelected(0, true);
    SetListIndex(0);
    return;
  }
  if (keys.isEmpty()) {
    // Loops start at 1, so the empty list and the key list never touch item 0; only "*" reaches
    // it.
    for (int p = 1; p < n; ++p) SetSelected(p, false);
    SetListIndex(-1);
    return;
  }
  // Commas around both sides make whole-key matches: "1,12" matches key 12 but not 2. The match is
  // case-sensitive, a blank after a comma stops it from matching, and the last match becomes
  // current.
  const QString list = QLatin1Char(',') + keys + QLatin1Char(',');
  for (int p = 1; p < n; ++p) {
    if (list.contains(QLatin1Char(',') + ItemData(p) + QLatin1Char(','))) {
      SetSelected(p, true);
      SetListIndex(p);
    }
  }
}

bool ClsCombo::IsSelected(const QString& msg) const {
  // Needs a selected item whose key is not empty; otherwise msg is shown and the result is false.
  if (ListIndex() >= 0 && !ItemData(ListIndex()).isEmpty()) return true;
  MsgAviso(msg, MsgStyle::Exclamation);
  return false;
}
