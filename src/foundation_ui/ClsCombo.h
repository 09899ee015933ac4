#pragma once
// Binds one combo box or list box to a table of extra text values: every item
// carries, besides its visible text, NumList value columns (column 1 its key,
// columns 2 and 3 the values List2/List3 read, any column through Matrix).
// The control's own item data of an item holds the item's row in the table,
// so sorted controls work. Fill it from a query whose fields are: visible
// text, key, further columns.
//
//   ClsCombo afp;
//   afp.SetControl(cb_Afp);
//   afp.FillCombo(gDbConn, "SELECT Nombre, idAfp, Codigo FROM Afp ORDER BY Nombre", "5", false, 0);
//   long id = afp.ItemData().toLong();
//
// Positions are 0-based; -1 as a position means the current item. A position
// or column outside the items or the table reads as "" (or false) and is
// ignored when written.

#include <QPointer>
#include <QString>
#include <vector>

#include "Db.h"

class ComboBox;
class ListBox;
class QObject;
class QWidget;

class ClsCombo {
 public:
  ClsCombo();

  // Binds a ComboBox or ListBox (and empties it); any other control shows
  // "Tipo de objeto '<type>' no soportado." and leaves the binding as it was.
  void SetControl(QObject* ctl);
  QWidget* Control() const;

  // Adds an item with its key and columns 2 and 3; its position, -1 (and a
  // beep) when no control is bound.
  int AddItem(const QString& text, const QString& key = QString(), const QString& col2 = QString(),
              const QString& col3 = QString(), bool select = false);
  // Removes the item; the rows of the other items keep their values.
  void RemoveItem(int pos);
  void Clear();

  QString List(int pos) const;
  void SetList(int pos, const QString& text);
  // Column 1; with -1 and no current item "-1".
  QString ItemData(int pos = -1) const;
  void SetItemData(int pos, const QString& key);
  QString List2(int pos = -1) const;
  void SetList2(int pos, const QString& v);
  QString List3(int pos = -1) const;
  void SetList3(int pos, const QString& v);
  // Column 0 is the visible text; 1..NumList the table.
  QString Matrix(int col, int pos = -1) const;
  void SetMatrix(int col, int pos, const QString& v);

  int ListCount() const;
  bool DataChanged() const;
  long SelCount() const;
  int NewIndex() const;
  int ListIndex() const;
  void SetListIndex(int pos);
  // Visible text of the current item, "" when none.
  QString Valor() const;

  // Adds the rows of a query after the items already there. The item whose
  // key equals wantedKey becomes current (the last such row); a wantedKey of
  // -1 makes the first item current when none is. Stops with -3 once the
  // control holds more than maxCount items (maxCount > 0). 0 when done, -1 no
  // control bound, -2 the query failed (already reported).
  long FillCombo(const DbConn& conn, const QString& sql, const QString& wantedKey, bool properCase,
                 int maxCount);
  // The item with the key made current; its position or -1 (none current).
  int SelItem(const QString& key);
  // First position whose column (1..NumList) equals value, trimmed and
  // without regard to case; -1 when none.
  int FindItem(const QString& value, int col) const;
  // First position whose visible text equals text without regard to case.
  int FindText(const QString& text) const;

  int NumList() const { return numList_; }
  // Sets the number of columns and empties the table (all values are lost).
  void SetNumList(int n);

  // Selection state of an item of a multi-select list box.
  bool Selected(int pos = -1) const;
  void SetSelected(int pos, bool on);
  // For multi-select lists whose item 0 is an "all" entry: "*" selects item
  // 0; "" deselects every other item and leaves none current; "3,7,12"
  // selects the items with those keys (the last one found becomes current).
  void SetSel(const QString& keys);

  bool Locked() const;
  void SetLocked(bool on);
  // True when an item with a key is current; otherwise shows msg and returns false.
  bool IsSelected(const QString& msg) const;

 private:
  int RowOf(int pos) const;       // row in the table of the item at pos, -1 when none
  int Resolve(int pos) const;     // -1 -> current item
  QString Cell(int col, int pos) const;
  void SetCell(int col, int pos, const QString& v);
  void ResetTable();

  QPointer<ComboBox> combo_;
  QPointer<ListBox> list_;
  int numList_ = 10;
  int lastRow_ = 10;
  std::vector<std::vector<QString>> table_;  // [row][column 1..]
  // While the control holds rowsCount_ items whose rows are 0..rowsCount_-1
  // (filled here, nothing removed), the next item's row is the item count
  // without looking at the items.
  int rowsCount_ = 0;
  bool rowsInOrder_ = true;
};
