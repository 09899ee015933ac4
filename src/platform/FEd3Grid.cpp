/*
 * Edits the cells of a FlexGrid in place, one at a time, with a text box or a per-column list laid
 * over the cell inside the grid's viewport. EditCell asks onBeforeEdit which editor to use, fills
 * it from the cell and places it. CommitEdit runs onValidateEdit, writes the text back unless
 * cancelled and emits AfterEdit. CancelEdit drops the text. The event filter on the grid, its
 * viewport and the editors turns keys, double clicks, clicks elsewhere and focus loss into these
 * calls, and closing_ keeps hiding an editor from starting a second commit.
 */
#include "FEd3Grid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

// The grid fills the widget with no margins and takes its focus. Filters on the grid and its
// viewport route keys and double clicks to eventFilter. A scroll re-places the editor, which
// commits the edit if its cell scrolled out of view.
FEd3Grid::FEd3Grid(QWidget* parent) : QWidget(parent) {
  setProperty("vbTypeName", QStringLiteral("FEd3Grid"));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  grid_ = new FlexGrid(this);
  grid_->setObjectName(QStringLiteral("FlxGrid"));
  lay->addWidget(grid_);
  setFocusProxy(grid_);
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);
  connect(grid_, &FlexGrid::Click, this, &FEd3Grid::Click);
  connect(grid_, &FlexGrid::DblClick, this, &FEd3Grid::DblClick);
  connect(grid_, &FlexGrid::EnterCell, this, &FEd3Grid::EnterCell);
  connect(grid_, &FlexGrid::RowColChange, this, &FEd3Grid::RowColChange);
  connect(grid_, &FlexGrid::MouseMove, this, &FEd3Grid::MouseMove);
  connect(grid_, &FlexGrid::Scroll, this, [this] {
    if (IsEditing()) placeEditor();
    emit Scroll();
  });
}

FEd3Grid::FEd3Grid(const QString& name, QWidget* parent) : FEd3Grid(parent) { setObjectName(name); }

// With closing_ set, CommitEdit, placeEditor, the focus-out handling and onListActivated do
// nothing while the editors are torn down.
FEd3Grid::~FEd3Grid() {
  closing_ = true;
}

// Turning read-only on ends a running edit without writing its text.
void FEd3Grid::SetReadOnly(bool on) {
  readOnly_ = on;
  if (on && IsEditing()) CancelEdit();
}

// A column's list is made on first request and kept. It is a hidden child of the viewport until
// edited, and choosing an item in it commits the edit.
ComboBox* FEd3Grid::ColList(int col) {
  auto it = lists_.find(col);
  if (it != lists_.end()) return it->second;
  auto* cb = new ComboBox(grid_->viewport(), ComboBox::DropdownList);
  cb->setObjectName(QStringLiteral("ColList%1").arg(col));
  cb->hide();
  cb->installEventFilter(this);
  connect(cb, &QComboBox::activated, this, &FEd3Grid::onListActivated);
  lists_[col] = cb;
  return cb;
}

bool FEd3Grid::HasColList(int col) const { return lists_.count(col) > 0; }

TextBox* FEd3Grid::EditBox() const { return editKind_ == EditText ? textEditor_ : nullptr; }

ComboBox* FEd3Grid::EditListBox() const {
  return (editKind_ == EditList || editKind_ == EditCombo) ? activeList_ : nullptr;
}

// Returns the editor kind started, or EditNone. A negative row or column means the current one,
// and fixed or out-of-range cells are never edited. kind starts as EditNone, so without an
// onBeforeEdit handler nothing is edited. The handler may also set editMaxLength_, which is reset
// to 0 each time.
int FEd3Grid::EditCell(int row, int col, int initialKey) {
  if (readOnly_ || !isEnabled()) return EditNone;
  if (IsEditing()) CommitEdit();
  const int r = row < 0 ? grid_->Row() : row;
  const int c = col < 0 ? grid_->Col() : col;
  if (r < grid_->FixedRows() || c < grid_->FixedCols() || r >= grid_->Rows() || c >= grid_->Cols())
    return EditNone;
  if (r != grid_->Row() || c != grid_->Col()) grid_->SelectCell(r, c);
  int kind = EditNone;
  editMaxLength_ = 0;
  if (onBeforeEdit) onBeforeEdit(r, c, kind);
  if (kind != EditText && kind != EditList && kind != EditCombo) return EditNone;
  // The handler may have moved things; the cell must still exist.
  if (r >= grid_->Rows() || c >= grid_->Cols()) return EditNone;
  editRow_ = r;
  editCol_ = c;
  const QString cellText = grid_->TextMatrix(r, c);
  if (kind == EditText) {
    if (!textEditor_) {
      textEditor_ = new TextBox(grid_->viewport());
      textEditor_->setObjectName(QStringLiteral("EditBox"));
      textEditor_->setFrame(false);
      textEditor_->installEventFilter(this);
    }
    textEditor_->keys = editKeys;
    textEditor_->SetMaxLength(editMaxLength_);
    // A printable key goes through editKeys.press first. If it is still printable, the editor
    // starts with just that character and the cursor at its end: typing 7 on a cell holding 125
    // starts with "7". Otherwise the cell text is shown selected.
    int k = initialKey;
    if (k) editKeys.press(k);
    textEditor_->setText(k >= 32 ? QString(KeyCharOf(k)) : cellText);
    editKind_ = EditText;
    placeEditor();
    textEditor_->show();
    textEditor_->setFocus(Qt::OtherFocusReason);
    if (k >= 32) textEditor_->setCursorPosition(int(textEditor_->text().size()));
    else textEditor_->selectAll();
    return editKind_;
  }
  ComboBox* list = ColList(c);
  list->SetStyle(kind == EditCombo ? ComboBox::DropdownCombo : ComboBox::DropdownList);
  // Without listKeepsSelection_, the item whose text equals the cell text is chosen, or -1 (no
  // item) when none matches.
  int found = listKeepsSelection_ ? list->currentIndex() : -1;
  for (int i = 0; !listKeepsSelection_ && i < list->count(); ++i)
    if (list->itemText(i) == cellText) {
      found = i;
      break;
    }
  {
    // Blocked so that setting the index does not fire activated and commit at once.
    QSignalBlocker block(list);
    list->setCurrentIndex(found);
    if (kind == EditCombo)
      list->setEditText(initialKey >= 32 ? QString(KeyCharOf(initialKey)) : cellText);
  }
  // The popup is at least as wide as its widest item plus 8 pixels.
  list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 8);
  // Kept so that a focus-out can tell a changed choice from an untouched one.
  list->setProperty("editStartIndex", found);
  list->setProperty("editStartText", list->Text());
  activeList_ = list;
  editKind_ = kind;
  placeEditor();
  list->show();
  list->setFocus(Qt::OtherFocusReason);
  if (kind == EditList && grid_->isVisible() && QApplication::platformName() != QLatin1String("offscreen"))
    list->showPopup();
  // The key that opened the list starts the type-ahead search, so the letters
  // typed after it go on with the same name ("Cu" finds "Cuprum").
  if (kind == EditList && initialKey >= 32) {
    QAbstractItemView* v = list->view();
    v->setCurrentIndex(QModelIndex());  // from the first item
    v->keyboardSearch(QString(KeyCharOf(initialKey)));
    if (v->currentIndex().isValid()) list->setCurrentIndex(v->currentIndex().row());
  }
  return editKind_;
}

// The editor covers the cell grown by one pixel right and down. A list is never lower than its own
// size hint.
void FEd3Grid::placeEditor() {
  QWidget* ed = editKind_ == EditText ? static_cast<QWidget*>(textEditor_) : activeList_;
  if (!ed) return;
  const QRect rc = grid_->CellRect(editRow_, editCol_);
  if (rc.isEmpty()) {
    // Scrolled out of view: the edit ends.
    if (!closing_) CommitEdit();
    return;
  }
  QRect g = rc.adjusted(0, 0, 1, 1);
  if (ed == activeList_) g.setHeight(qMax(g.height(), ed->sizeHint().height()));
  ed->setGeometry(g);
}

// Returns false when nothing was being edited or the handler cancelled. A nonzero cancel keeps the
// cell's text, but the editor closes either way. Bounds are checked again because the handler may
// have removed rows or columns.
bool FEd3Grid::CommitEdit() {
  if (!IsEditing() || closing_) return false;
  const int r = editRow_, c = editCol_;
  QString text;
  if (editKind_ == EditText) {
    text = textEditor_->text();
  } else {
    text = activeList_->Text();
    if (editKind_ == EditCombo) {
      // A typed text that names an item makes that item the chosen one.
      int found = -1;
      for (int i = 0; i < activeList_->count(); ++i)
        if (activeList_->itemText(i) == text) {
          found = i;
          break;
        }
      // A typed text that names no item leaves the index at -1 and keeps the text.
      if (found != activeList_->currentIndex()) {
        QSignalBlocker block(activeList_);
        activeList_->setCurrentIndex(found);
        activeList_->setEditText(text);
      }
    }
  }
  // Set before validation and closing, so a focus-out caused by hiding the editor does not commit
  // again.
  closing_ = true;
  int cancel = 0;
  if (onValidateEdit) onValidateEdit(r, c, text, cancel);
  const bool ok = cancel == 0;
  if (ok && r < grid_->Rows() && c < grid_->Cols()) grid_->SetTextMatrix(r, c, text);
  closeEditor();
  closing_ = false;
  if (isVisible()) grid_->setFocus(Qt::OtherFocusReason);
  if (ok) emit AfterEdit(r, c);
  return ok;
}

void FEd3Grid::CancelEdit() {
  if (!IsEditing()) return;
  closing_ = true;
  closeEditor();
  closing_ = false;
  if (isVisible()) grid_->setFocus(Qt::OtherFocusReason);
}

// The text editor is only hidden and is reused by the next text edit.
void FEd3Grid::closeEditor() {
  if (textEditor_) textEditor_->hide();
  if (activeList_) {
    activeList_->hidePopup();
    activeList_->hide();
  }
  activeList_ = nullptr;
  editKind_ = EditNone;
  editRow_ = editCol_ = -1;
}

void FEd3Grid::onListActivated(int) {
  if (!IsEditing() || closing_ || sender() != activeList_) return;
  CommitEdit();
}

void FEd3Grid::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (IsEditing()) placeEditor();
}

bool FEd3Grid::eventFilter(QObject* o, QEvent* e) {
  // The grid: keys and double clicks start an edit.
  if (o == grid_ && e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    // A handler that sets the key code to 0 swallows the key.
    if (gridKeys.onKeyDown) {
      int kc = VbKeyCode(ke);
      if (kc) {
        gridKeys.onKeyDown(kc, VbShift(ke->modifiers()));
        if (kc == 0) return true;
      }
    }
    if (ke->key() == Qt::Key_F2 || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
      EditCell();
      return true;
    }
    // Printable keys and Backspace go through gridKeys.press. A key still printable after it
    // starts an edit with that key. Backspace is consumed without editing.
    const int ka = KeyAsciiOf(ke);
    if (ka >= 32 || ka == 8) {
      int k = ka;
      gridKeys.press(k);
      if (k >= 32) EditCell(-1, -1, k);
      return true;
    }
    // Any other ASCII key is swallowed only if press set it to 0.
    if (ka != 0) {
      int k = ka;
      gridKeys.press(k);
      return k == 0;
    }
    return false;
  }
  if (o == grid_->viewport()) {
    if (e->type() == QEvent::MouseButtonDblClick) {
      auto* me = static_cast<QMouseEvent*>(e);
      int r, c;
      if (me->button() == Qt::LeftButton && grid_->CellAt(me->position().toPoint(), &r, &c)) {
        emit DblClick();
        EditCell(r, c);
        return true;
      }
    } else if (e->type() == QEvent::MouseButtonPress && IsEditing()) {
      CommitEdit();
    }
    return false;
  }
  // The editors.
  const bool isText = textEditor_ && o == textEditor_;
  const bool isList = activeList_ && o == activeList_;
  if (!isText && !isList) return false;
  if (e->type() == QEvent::ShortcutOverride) {
    // Esc in a cell being edited ends that edit: it comes to the editor as a
    // key instead of pressing the form's cancel button (an open list's popup
    // takes its own Esc before this).
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() == Qt::Key_Escape && IsEditing()) {
      ke->accept();
      return true;
    }
    return false;
  }
  if (e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    const int key = ke->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Escape ||
        key == Qt::Key_Backtab) {
      // editKeys.onKeyDown can swallow Enter, Tab or Esc before the editor acts on them.
      if (editKeys.onKeyDown) {
        int kc = VbKeyCode(ke);
        editKeys.onKeyDown(kc, VbShift(ke->modifiers()));
        if (kc == 0) return true;
      }
      if (isList && activeList_->view()->isVisible()) return false;  // the popup handles it
      if (key == Qt::Key_Escape) CancelEdit();
      else CommitEdit();
      return true;
    }
    // Arrows in a closed list move through its items; the choice is made
    // with Enter, Tab or leaving the cell.
    if (isList && !activeList_->view()->isVisible() && !(ke->modifiers() & Qt::AltModifier) &&
        (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
      const int n = activeList_->count();
      if (n > 0) {
        // Steps are 1 for the arrows and 10 for the page keys, clamped to the list. With 8 items,
        // PageDown from index 3 gives 7, and Down from -1 gives 0.
        const int step = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : key == Qt::Key_PageUp ? -10 : 10;
        const int i = qBound(0, activeList_->currentIndex() + step, n - 1);
        activeList_->setCurrentIndex(i);
      }
      return true;
    }
  } else if (e->type() == QEvent::FocusOut) {
    auto* fe = static_cast<QFocusEvent*>(e);
    // Focus moving to a popup or another window leaves the edit open.
    if (closing_ || fe->reason() == Qt::PopupFocusReason || fe->reason() == Qt::ActiveWindowFocusReason)
      return false;
    // Opening the list moves the focus into its popup a second time, with
    // another reason: the cell is still being edited there.
    if (isList && activeList_->view()->isVisible()) return false;
    if (isText) {
      CommitEdit();
    } else {
      // A list commits only if its index or text changed since the edit began. Otherwise the edit
      // is cancelled, with no validation and no AfterEdit.
      const bool changed = activeList_->currentIndex() != activeList_->property("editStartIndex").toInt() ||
                           activeList_->Text() != activeList_->property("editStartText").toString();
      if (changed) CommitEdit();
      else CancelEdit();
    }
  }
  return false;
}
