#pragma once
// Editable grid: a flex grid (FlxGrid) with in-cell editors.
//
// Editing a cell starts on a double click, Enter or F2, or when a character
// is typed on it (after the grid's KeyPress handlers, which may drop it).
// The form's BeforeEdit handler answers which editor opens:
//   0 (or no answer): the cell stays closed;
//   1: the text box, whose maximum length EditMaxLength the handler sets;
//   3: the column's drop-down list (ColList), choose-only;
//   4: the column's list as an editable list, whose text may also be typed.
// Enter, Tab, a click elsewhere or the end of a list choice commits; Esc
// cancels without asking. On commit the form's ValidateEdit handler gets the
// new text (which it may rewrite) and a refusal code: 0 takes the text into
// the cell; any other code refuses it and the cell keeps its former text.
// After a list choice, the column's list has the chosen item as ListIndex, so
// the handler reads the chosen item's ItemData there.
//
// Keys typed in the text editor pass EditKeys (EditKeyPress / EditKeyDown),
// pasted text included; keys on the grid pass GridKeys.

#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "Controls.h"
#include "FlexGrid.h"

class FEd3Grid : public QWidget {
  Q_OBJECT
 public:
  enum EditKind { EditNone = 0, EditText = 1, EditList = 3, EditCombo = 4 };

  explicit FEd3Grid(QWidget* parent = nullptr);
  FEd3Grid(const QString& name, QWidget* parent);
  ~FEd3Grid() override;

  FlexGrid* FlxGrid() const { return grid_; }

  // The members of the inner grid the forms use, forwarded.
  int Rows() const { return grid_->Rows(); }
  void SetRows(int n) { grid_->SetRows(n); }
  int Cols() const { return grid_->Cols(); }
  void SetCols(int n) { grid_->SetCols(n); }
  int FixedRows() const { return grid_->FixedRows(); }
  void SetFixedRows(int n) { grid_->SetFixedRows(n); }
  int FixedCols() const { return grid_->FixedCols(); }
  void SetFixedCols(int n) { grid_->SetFixedCols(n); }
  QString TextMatrix(int r, int c) const { return grid_->TextMatrix(r, c); }
  void SetTextMatrix(int r, int c, const QString& t) { grid_->SetTextMatrix(r, c, t); }
  QString Text() const { return grid_->Text(); }
  void SetText(const QString& t) { grid_->SetText(t); }
  int ColWidth(int c) const { return grid_->ColWidth(c); }
  void SetColWidth(int c, int twips) { grid_->SetColWidth(c, twips); }
  int ColAlignment(int c) const { return grid_->ColAlignment(c); }
  void SetColAlignment(int c, int a) { grid_->SetColAlignment(c, a); }
  int RowHeight(int r) const { return grid_->RowHeight(r); }
  void SetRowHeight(int r, int twips) { grid_->SetRowHeight(r, twips); }
  void RemoveItem(int r) { grid_->RemoveItem(r); }
  int Row() const { return grid_->Row(); }
  void SetRow(int r) { grid_->SetRow(r); }
  int Col() const { return grid_->Col(); }
  void SetCol(int c) { grid_->SetCol(c); }
  int RowSel() const { return grid_->RowSel(); }
  void SetRowSel(int r) { grid_->SetRowSel(r); }
  int ColSel() const { return grid_->ColSel(); }
  void SetColSel(int c) { grid_->SetColSel(c); }
  void SelectCell(int r, int c) { grid_->SelectCell(r, c); }
  int TopRow() const { return grid_->TopRow(); }
  void SetTopRow(int r) { grid_->SetTopRow(r); }
  int MouseRow() const { return grid_->MouseRow(); }
  int MouseCol() const { return grid_->MouseCol(); }
  bool Redraw() const { return grid_->Redraw(); }
  void SetRedraw(bool on) { grid_->SetRedraw(on); }
  QString ToolTipText() const { return grid_->ToolTipText(); }
  void SetToolTipText(const QString& t) { grid_->SetToolTipText(t); }
  long CellBackColor() const { return grid_->CellBackColor(); }
  void SetCellBackColor(long c) { grid_->SetCellBackColor(c); }
  QString Tag() const { return CtlTag(this); }
  void SetTag(const QString& tag) { SetCtlTag(this, tag); }

  // No cell can be edited (BeforeEdit is not asked).
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on);
  // Maximum length of the text editor, 0 for none; set by BeforeEdit.
  int EditMaxLength() const { return editMaxLength_; }
  void SetEditMaxLength(int n) { editMaxLength_ = n < 0 ? 0 : n; }
  // The drop-down list of a column (made on first use; the form fills it,
  // directly or through a list class bound to it).
  ComboBox* ColList(int col);
  bool HasColList(int col) const;
  // On: the list editor opens on the item the BeforeEdit handler selected in
  // ColList (cells that hold an item's code, not its text). Off (default): on
  // the item whose text equals the cell.
  void SetListKeepsSelection(bool on) { listKeepsSelection_ = on; }

  // Starts editing the current cell (or the given one) as the user would:
  // BeforeEdit decides. initialKey: a typed character that replaces the text.
  // Returns the editor kind that opened (0 none).
  int EditCell(int row = -1, int col = -1, int initialKey = 0);
  bool IsEditing() const { return editKind_ != EditNone; }
  int EditingKind() const { return editKind_; }
  int EditRow() const { return editRow_; }
  int EditCol() const { return editCol_; }
  // The open editors (nullptr when closed).
  TextBox* EditBox() const;
  ComboBox* EditListBox() const;
  // Ends the edit: commit asks ValidateEdit; returns true when the text was
  // taken into the cell. Cancel closes the editor and keeps the cell.
  bool CommitEdit();
  void CancelEdit();

  // Events.
  std::function<void(int row, int col, int& kind)> onBeforeEdit;
  std::function<void(int row, int col, QString& text, int& cancel)> onValidateEdit;
  KeyHandlers gridKeys;  // GridKeyPress / GridKeyDown
  KeyHandlers editKeys;  // EditKeyPress / EditKeyDown

 signals:
  void Click();
  void DblClick();
  void EnterCell();
  void RowColChange();
  void Scroll();
  void MouseMove(int button, int shift, int x, int y);
  // A cell took a new text through the editor (after ValidateEdit accepted it).
  void AfterEdit(int row, int col);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void placeEditor();
  void closeEditor();
  void onListActivated(int index);
  FlexGrid* grid_ = nullptr;
  TextBox* textEditor_ = nullptr;
  std::map<int, ComboBox*> lists_;
  bool readOnly_ = false;
  bool listKeepsSelection_ = false;
  int editMaxLength_ = 0;
  int editKind_ = EditNone;
  int editRow_ = -1, editCol_ = -1;
  ComboBox* activeList_ = nullptr;
  bool closing_ = false;
};

// Either kind of grid, as the grid helpers take it: the control as passed and
// the inner flex grid (the grid itself for a flex grid, FlxGrid otherwise).
class GridRef {
 public:
  GridRef(FlexGrid* g) : inner_(g), control_(g) {}
  GridRef(FEd3Grid* g) : inner_(g ? g->FlxGrid() : nullptr), control_(g), ed_(g) {}
  FlexGrid* operator->() const { return inner_; }
  FlexGrid* inner() const { return inner_; }
  QWidget* control() const { return control_; }
  FEd3Grid* editable() const { return ed_; }
  explicit operator bool() const { return inner_ != nullptr; }

 private:
  FlexGrid* inner_ = nullptr;
  QWidget* control_ = nullptr;
  FEd3Grid* ed_ = nullptr;
};
