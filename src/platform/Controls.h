#pragma once
// The form controls with the behaviour the forms rely on: text boxes with an
// edited flag, key filters and a data field; combo and list boxes with item
// data, the current position and multi-select; check boxes and option buttons
// with their value; frames, labels, pictures, timers, tab strips, tree views,
// progress bars and command buttons.
//
// Every control carries its name as objectName, so forms and tests find it
// with findChild<TextBox*>("tx_Rut"). Positions are 0-based, -1 meaning none.
// Events that hand a key code by reference are std::function members; the
// other events are Qt signals named as the classic events (Click, Change,
// GotFocus, LostFocus).

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "Ctl.h"

class QFocusEvent;
#include "KeyFilters.h"

// Key handlers of a control. The filter runs first, then onKeyPress (when the
// code is still not 0); either may change the code or set it to 0 to drop the
// key. onKeyDown sees every key first (code and shift state) and may set the
// code to 0 to swallow it.
struct KeyHandlers {
  KeyFilterFn keyFilter = nullptr;
  std::function<void(int& keyAscii)> onKeyPress;
  std::function<void(int& keyCode, int shift)> onKeyDown;
  // Runs the filter and onKeyPress on one code.
  void press(int& key) const;
  bool any() const { return keyFilter || onKeyPress; }
};

// When a control's focus events are GotFocus/LostFocus: moving between the
// program's controls and the first focus of a shown form are; the focus
// leaving for another window, a message box or a popup, and coming back,
// are not.
class FocusNotice {
 public:
  bool in(const QFocusEvent* e);
  bool out(const QFocusEvent* e);

 private:
  bool away_ = false;
};

// What both kinds of text box offer (single line: TextBox; multi-line:
// TextBoxML).
class TextCtl : public DataChangedFlag {
 public:
  virtual QWidget* widget() = 0;
  virtual const QWidget* widget() const = 0;
  virtual QString Text() const = 0;
  // Sets the text by program (counts as a change: DataChanged is set when the
  // text differs).
  virtual void SetText(const QString& text) = 0;
  virtual bool Locked() const = 0;
  virtual void SetLocked(bool on) = 0;
  // Maximum length in characters, 0 for none (a line break counts as two).
  virtual int MaxLength() const = 0;
  virtual void SetMaxLength(int n) = 0;
  virtual int SelStart() const = 0;
  virtual void SetSelStart(int start) = 0;
  virtual int SelLength() const = 0;
  virtual void SetSelLength(int length) = 0;
  virtual QString SelText() const = 0;
  // Replaces the selection (or inserts at the caret) by program.
  virtual void SetSelText(const QString& text) = 0;

  QString Tag() const { return CtlTag(widget()); }
  void SetTag(const QString& tag) { SetCtlTag(widget(), tag); }
  QString ToolTipText() const;
  void SetToolTipText(const QString& text);
  // A free text the program keeps with the box (the date boxes keep their
  // date number here).
  QString DataField() const { return dataField_; }
  void SetDataField(const QString& v) { dataField_ = v; }
  long BackColor() const { return CtlBackColor(widget()); }
  void SetBackColor(long c) { SetCtlBackColor(widget(), c); }
  long ForeColor() const { return CtlForeColor(widget()); }
  void SetForeColor(long c) { SetCtlForeColor(widget(), c); }
  bool Enabled() const;
  void SetEnabled(bool on);

  // Typed keys and every pasted or dropped character pass the key handlers.
  KeyHandlers keys;
  void SetKeyFilter(KeyFilterFn f) { keys.keyFilter = f; }

 protected:
  QString dataField_;
};

// Single-line text box.
class TextBox : public QLineEdit, public TextCtl {
  Q_OBJECT
 public:
  explicit TextBox(QWidget* parent = nullptr);
  TextBox(const QString& name, QWidget* parent);

  QWidget* widget() override { return this; }
  const QWidget* widget() const override { return this; }
  QString Text() const override { return text(); }
  void SetText(const QString& text) override;
  bool Locked() const override { return isReadOnly(); }
  void SetLocked(bool on) override { setReadOnly(on); }
  int MaxLength() const override;
  void SetMaxLength(int n) override;
  int SelStart() const override;
  void SetSelStart(int start) override;
  int SelLength() const override;
  void SetSelLength(int length) override;
  QString SelText() const override { return selectedText(); }
  void SetSelText(const QString& text) override;
  // 0 left, 1 right, 2 centred.
  int Alignment() const;
  void SetAlignment(int a);
  // A password box shows its characters masked ("" shows them).
  QString PasswordChar() const;
  void SetPasswordChar(const QString& c);
  // Uses another control's key handlers (the box inside a combo box) instead
  // of its own; that control runs KeyDown itself.
  void ShareKeys(const KeyHandlers* k) { shared_ = k; }

 signals:
  void Change();
  void GotFocus();
  void LostFocus();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  friend class TextBoxPasteGuard;
  void onTextChanged(const QString& t);
  // Shows the refusal of a paste of several cells, once the input that made
  // it has ended.
  void tellRefusedPaste();
  QString lastText_;   // the text after the last change
  bool ownInsert_ = false;  // a typed key the handlers have already seen
  int userInput_ = 0;       // inside an input event of the user
  int selFrom_ = 0, selTo_ = 0;  // the selection (or caret) when that input began
  QString refusedPaste_;    // what to tell of a refused paste
  const KeyHandlers* shared_ = nullptr;
  FocusNotice focus_;
  const KeyHandlers& handlers() const { return shared_ ? *shared_ : keys; }
};

// Multi-line text box (with a vertical scroll bar).
class TextBoxML : public QPlainTextEdit, public TextCtl {
  Q_OBJECT
 public:
  explicit TextBoxML(QWidget* parent = nullptr);
  TextBoxML(const QString& name, QWidget* parent);

  QWidget* widget() override { return this; }
  const QWidget* widget() const override { return this; }
  QString Text() const override;
  void SetText(const QString& text) override;
  bool Locked() const override { return isReadOnly(); }
  void SetLocked(bool on) override { setReadOnly(on); }
  int MaxLength() const override { return maxLength_; }
  void SetMaxLength(int n) override { maxLength_ = n < 0 ? 0 : n; }
  int SelStart() const override;
  void SetSelStart(int start) override;
  int SelLength() const override;
  void SetSelLength(int length) override;
  QString SelText() const override;
  void SetSelText(const QString& text) override;

 signals:
  void Change();
  void GotFocus();
  void LostFocus();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  void inputMethodEvent(QInputMethodEvent* e) override;

 private:
  // Inserts user text at the caret after the key handlers and the length limit.
  void insertUserText(const QString& text);
  int maxLength_ = 0;
  QString lastText_;
  FocusNotice focus_;
};

// The text box of any widget that is one, else nullptr.
TextCtl* AsTextCtl(QObject* o);

// Combo box. Style 0: drop-down combo (editable), 2: drop-down list.
class ComboBox : public QComboBox, public DataChangedFlag {
  Q_OBJECT
 public:
  enum { DropdownCombo = 0, SimpleCombo = 1, DropdownList = 2 };
  explicit ComboBox(QWidget* parent = nullptr, int style = DropdownList);
  ComboBox(const QString& name, QWidget* parent, int style = DropdownList);

  int Style() const { return style_; }
  void SetStyle(int style);
  // Adds an item at the end (or at index; sorted boxes place it themselves).
  // Nothing becomes current by adding.
  void AddItem(const QString& text, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return count(); }
  QString List(int index) const;
  void SetList(int index, const QString& text);
  int ItemData(int index) const;
  void SetItemData(int index, int value);
  int ListIndex() const { return currentIndex(); }
  void SetListIndex(int index);
  // Position of the item most recently added, -1 before any.
  int NewIndex() const { return newIndex_; }
  bool Sorted() const { return sorted_; }
  void SetSorted(bool on) { sorted_ = on; }
  // The current item's text (drop-down list) or the typed text (combo).
  QString Text() const;
  void SetText(const QString& text);
  bool Locked() const { return locked_; }
  void SetLocked(bool on);
  QString Tag() const { return CtlTag(this); }
  void SetTag(const QString& tag) { SetCtlTag(this, tag); }
  long BackColor() const { return CtlBackColor(this); }
  void SetBackColor(long c) { SetCtlBackColor(this, c); }

  KeyHandlers keys;

  void showPopup() override;

 signals:
  void Click();   // the current item changed, by the user or by program
  void Change();  // the typed text of a drop-down combo changed
  void GotFocus();
  void LostFocus();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void onIndexChanged(int i);
  int style_ = DropdownList;
  int newIndex_ = -1;
  bool sorted_ = false;
  bool locked_ = false;
  bool adding_ = false;
  FocusNotice focus_;
};

// List box. MultiSelect 0 none, 1 simple (click toggles), 2 extended.
// With check boxes, an item's check box is its selection.
class ListBox : public QListWidget, public DataChangedFlag {
  Q_OBJECT
 public:
  explicit ListBox(QWidget* parent = nullptr, int multiSelect = 0, bool checkBoxes = false);
  ListBox(const QString& name, QWidget* parent, int multiSelect = 0, bool checkBoxes = false);

  void AddItem(const QString& text, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return count(); }
  QString List(int index) const;
  void SetList(int index, const QString& text);
  int ItemData(int index) const;
  void SetItemData(int index, int value);
  // The current (focused) item; setting it selects the item too.
  int ListIndex() const;
  void SetListIndex(int index);
  int NewIndex() const { return newIndex_; }
  bool Sorted() const { return sorted_; }
  void SetSorted(bool on) { sorted_ = on; }
  bool Selected(int index) const;
  void SetSelected(int index, bool on);
  // Selects the items whose entry is true and no other (check boxes: checks
  // them), in one change of the selection (one Click); entries past the items
  // are ignored, items past the entries are left unselected.
  void SetSelectedRows(const std::vector<bool>& on);
  int SelCount() const;
  int MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(int mode);
  bool CheckBoxes() const { return checkBoxes_; }
  int TopIndex() const;
  void SetTopIndex(int index);
  QString Text() const;
  bool Locked() const { return locked_; }
  void SetLocked(bool on);
  QString Tag() const { return CtlTag(this); }
  void SetTag(const QString& tag) { SetCtlTag(this, tag); }

  KeyHandlers keys;

 signals:
  void Click();     // the current item or the selection changed
  void DblClick();
  void ItemCheck(int index);  // a check box was clicked
  void GotFocus();
  void LostFocus();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  int multiSelect_ = 0;
  bool checkBoxes_ = false;
  int newIndex_ = -1;
  bool sorted_ = false;
  bool locked_ = false;
  int quiet_ = 0;
  FocusNotice focus_;
};

// Check box; Value 0 unchecked, 1 checked, 2 grayed.
class CheckBox : public QCheckBox, public DataChangedFlag {
  Q_OBJECT
 public:
  explicit CheckBox(QWidget* parent = nullptr);
  CheckBox(const QString& name, const QString& caption, QWidget* parent);
  int Value() const;
  void SetValue(int v);
  QString Caption() const { return text(); }
  void SetCaption(const QString& c) { setText(c); }
  QString Tag() const { return CtlTag(this); }
  void SetTag(const QString& tag) { SetCtlTag(this, tag); }
 signals:
  void Click();  // the value changed, by the user or by program

 protected:
  void nextCheckState() override;
};

// Option button; buttons with the same parent exclude each other.
class OptionButton : public QRadioButton, public DataChangedFlag {
  Q_OBJECT
 public:
  explicit OptionButton(QWidget* parent = nullptr);
  OptionButton(const QString& name, const QString& caption, QWidget* parent);
  bool Value() const { return isChecked(); }
  void SetValue(bool on) { setChecked(on); }
  QString Caption() const { return text(); }
  void SetCaption(const QString& c) { setText(c); }
  QString Tag() const { return CtlTag(this); }
  void SetTag(const QString& tag) { SetCtlTag(this, tag); }
 signals:
  void Click();  // it became the chosen one
};

class Frame : public QGroupBox {
  Q_OBJECT
 public:
  explicit Frame(QWidget* parent = nullptr);
  Frame(const QString& name, const QString& caption, QWidget* parent);
  QString Caption() const { return title(); }
  void SetCaption(const QString& c) { setTitle(c); }
};

class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(QWidget* parent = nullptr);
  Label(const QString& name, const QString& caption, QWidget* parent);
  // The caption as given; a single "&" marks an access key and is not shown.
  QString Caption() const;
  void SetCaption(const QString& c);
  // 0 left, 1 right, 2 centred.
  int Alignment() const;
  void SetAlignment(int a);
  bool WordWrap() const { return wordWrap(); }
  void SetWordWrap(bool on) { setWordWrap(on); }
  long BackColor() const { return CtlBackColor(this); }
  void SetBackColor(long c) { SetCtlBackColor(this, c); }
  long ForeColor() const { return CtlForeColor(this); }
  void SetForeColor(long c) { SetCtlForeColor(this, c); }
 signals:
  void Click();
  void DblClick();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// Picture box (and image control): shows one picture, at its own size
// (AutoSize) or stretched over the box (Stretch).
class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  PictureBox(const QString& name, QWidget* parent);
  QPixmap Picture() const { return picture_; }
  bool HasPicture() const { return !picture_.isNull(); }
  void SetPicture(const QPixmap& p);
  void ClearPicture() { SetPicture(QPixmap()); }
  // Loads an image file as the picture; false (picture unchanged) when the
  // file is missing or is not an image.
  bool LoadPicture(const QString& path);
  // The box takes the picture's size when a picture is set.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  // The picture is drawn over the whole box; otherwise at its size, top left.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool on);
  long BackColor() const { return CtlBackColor(this); }
  void SetBackColor(long c) { SetCtlBackColor(this, c); }
  QString Tag() const { return CtlTag(this); }
  void SetTag(const QString& tag) { SetCtlTag(this, tag); }
  QSize sizeHint() const override;
 signals:
  void Click();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QPixmap picture_;
  bool autoSize_ = false;
  bool stretch_ = false;
};

// Timer: Tick() fires every Interval milliseconds while Enabled (an interval
// of 0 stops it).
class Timer : public QObject {
  Q_OBJECT
 public:
  explicit Timer(QObject* parent = nullptr);
  Timer(const QString& name, int intervalMs, QObject* parent);
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
 signals:
  void Tick();  // the timer event

 private:
  void apply();
  QTimer timer_;
  int interval_ = 0;
  bool enabled_ = true;
};

// Tab strip with a page per tab; Tab is the current tab, from 0.
class TabStrip : public QTabWidget {
  Q_OBJECT
 public:
  explicit TabStrip(QWidget* parent = nullptr);
  TabStrip(const QString& name, QWidget* parent);
  // Adds a tab and returns its page (a plain widget to put controls on).
  QWidget* AddTab(const QString& caption);
  int Tab() const { return currentIndex(); }
  void SetTab(int index) { setCurrentIndex(index); }
  int Tabs() const { return count(); }
  QString TabCaption(int index) const { return tabText(index); }
  void SetTabCaption(int index, const QString& c) { setTabText(index, c); }
  bool TabEnabled(int index) const { return isTabEnabled(index); }
  void SetTabEnabled(int index, bool on) { setTabEnabled(index, on); }
 signals:
  void Click();  // the current tab changed
};

// Tree view whose nodes carry a key text.
class TreeView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TreeView(QWidget* parent = nullptr);
  TreeView(const QString& name, QWidget* parent);
  // Adds a node under the node with parentKey ("" for a root node); nullptr
  // when the key is taken or the parent is missing.
  QTreeWidgetItem* AddNode(const QString& parentKey, const QString& key, const QString& text);
  QTreeWidgetItem* Node(const QString& key) const;
  static QString NodeKey(const QTreeWidgetItem* node);
  void RemoveNode(const QString& key);
  void Clear();
  int NodeCount() const;
  QString SelectedKey() const;
  void SetSelectedKey(const QString& key);
  bool CheckBoxes() const { return checkBoxes_; }
  void SetCheckBoxes(bool on) { checkBoxes_ = on; }
  bool Checked(const QString& key) const;
  void SetChecked(const QString& key, bool on);
 signals:
  void NodeClick(const QString& key);
  void NodeCheck(const QString& key);

 private:
  QHash<QString, QTreeWidgetItem*> byKey_;
  bool checkBoxes_ = false;
};

class ProgressBar : public QProgressBar {
  Q_OBJECT
 public:
  explicit ProgressBar(QWidget* parent = nullptr);
  ProgressBar(const QString& name, QWidget* parent);
  int Min() const { return minimum(); }
  void SetMin(int v) { setMinimum(v); }
  int Max() const { return maximum(); }
  void SetMax(int v) { setMaximum(v); }
  int Value() const { return value(); }
  void SetValue(int v) { setValue(v); }
};

// Command button. Default: Enter presses it (in a dialog, Enter presses the
// focused button instead); Cancel: Esc presses it (the form's cancel
// button). Style 1 is a picture button.
class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CommandButton(QWidget* parent = nullptr);
  CommandButton(const QString& name, const QString& caption, QWidget* parent);
  QString Caption() const { return text(); }
  void SetCaption(const QString& c) { setText(c); }
  bool Default() const { return isDefault(); }
  void SetDefault(bool on) { setDefault(on); }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool on);
  int Style() const { return style_; }
  void SetStyle(int s) { style_ = s; }
  QPixmap Picture() const { return picture_; }
  void SetPicture(const QPixmap& p);
  QString Tag() const { return CtlTag(this); }
  void SetTag(const QString& tag) { SetCtlTag(this, tag); }
  // Presses the button by program (the classic Value = True).
  void Press() { click(); }
 signals:
  void Click();

 private:
  bool cancel_ = false;
  int style_ = 0;
  QPixmap picture_;
  class QShortcut* escape_ = nullptr;
};

// The form's cancel button (the one whose Cancel is set), nullptr when none.
CommandButton* FormCancelButton(QWidget* form);
