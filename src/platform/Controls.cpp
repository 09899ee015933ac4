/*
 * Wraps Qt widgets as form controls, each tagged with a vbTypeName property, with plain getters
 * and setters and signals such as Click, Change, GotFocus and LostFocus. A key press goes through
 * KeyDown (RunKeyDown) first and then through the key code handlers (KeyHandlers::press), which
 * can swallow it or replace it. In TextBox, pasted, dropped and input-method text passes the
 * TextBoxPasteGuard validator, which reads state the box keeps: userInput_, ownInsert_, lastText_
 * and the selection when input began. FocusNotice hides the focus changes that come from popups
 * and other windows. A cancel button clicks on Esc through a window shortcut, and an
 * application-wide event filter tells it when that Esc was meant for an open list.
 */
#include "Controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QFile>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QPainter>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QValidator>
#include <utility>

#include "DialogService.h"

namespace {
// The form's Esc shortcut also sees the Esc that closes a list opened in
// the form, and sees it after the list has closed: whether a list was open
// is noted when the key goes down and kept until it comes up.
class EscPopupWatch : public QObject {
 public:
  // True from the first Esc press or shortcut-override event that found a popup open, until the
  // Esc key is released. EscClosesPopup reads it.
  bool popupAtEsc = false;

 protected:
  // Installed on the application, so it sees every object's events. It looks only at Esc
  // shortcut-override, press and release events, and it never consumes one: each path returns
  // false.
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::ShortcutOverride && t != QEvent::KeyPress && t != QEvent::KeyRelease) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Escape) return false;
    if (t == QEvent::KeyRelease) {
      popupAtEsc = false;
    } else {
      // The events of one key press share its time stamp.
      const bool open = QApplication::activePopupWidget() != nullptr;
      // Example: a ShortcutOverride at time T with a list open sets true. The KeyPress with the
      // same T, arriving after the list closed, keeps true. A press at a new time stamp takes only
      // the current popup state.
      popupAtEsc = k->timestamp() == pressTime_ ? (popupAtEsc || open) : open;
      pressTime_ = k->timestamp();
    }
    return false;
  }

 private:
  // Time stamp of the last Esc press or override seen; zero before the first.
  quint64 pressTime_ = 0;
};

// The one watch of the program, set up by the first cancel button.
EscPopupWatch* EscWatch() {
  // Created once, on the first call that finds an application object, and parented to qApp so it
  // is deleted with it. It stays null when called before the QApplication exists.
  static EscPopupWatch* watch = nullptr;
  if (!watch && qApp) {
    watch = new EscPopupWatch;
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
  }
  return watch;
}

// True when the Esc being handled was meant for an open list.
bool EscClosesPopup() {
  const EscPopupWatch* w = EscWatch();
  // Also true while a popup is still open now, which covers a watch that could not be installed.
  return (w && w->popupAtEsc) || QApplication::activePopupWidget();
}

// Focus moves caused by window activation or by a popup opening or closing, as opposed to moves
// inside the form.
bool IsWindowFocusChange(const QFocusEvent* e) {
  return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

// Runs the KeyDown handler; true when it swallowed the key.
bool RunKeyDown(const KeyHandlers& keys, const QKeyEvent* e) {
  if (!keys.onKeyDown) return false;
  // A zero code means the key has no KeyDown code, and the handler is not run.
  int kc = VbKeyCode(e);
  if (kc == 0) return false;
  keys.onKeyDown(kc, VbShift(e->modifiers()));
  // Compares the code with zero after the handler has run. The key counts as swallowed only when
  // the code is zero at that point.
  return kc == 0;
}

// Text inserted between the old and the new text: common head and tail.
struct TextDiff {
  // head counts equal leading characters. tail counts equal trailing characters, never overlapping
  // head.
  int head = 0;
  int tail = 0;
};
// Example: old "abc" and new "abXc" give head 2 and tail 1, so the inserted text is new.mid(2, 4 -
// 2 - 1) = "X".
TextDiff Diff(const QString& oldText, const QString& newText) {
  TextDiff d;
  const int no = oldText.size(), nn = newText.size();
  while (d.head < no && d.head < nn && oldText.at(d.head) == newText.at(d.head)) ++d.head;
  // The no - d.head and nn - d.head limits keep the tail from reusing head characters. For old
  // "aa" and new "aaa" that gives head 2, tail 0 and an inserted "a".
  while (d.tail < no - d.head && d.tail < nn - d.head &&
         oldText.at(no - 1 - d.tail) == newText.at(nn - 1 - d.tail))
    ++d.tail;
  return d;
}

// Drops each single & marker and turns "&&" into one literal &: "Save && &Exit" becomes "Save &
// Exit". A lone trailing & is dropped.
QString StripMnemonic(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (int i = 0; i < s.size(); ++i) {
    if (s.at(i) == QLatin1Char('&')) {
      if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('&')) {
        out.append(QLatin1Char('&'));
        ++i;
      }
      continue;
    }
    out.append(s.at(i));
  }
  return out;
}
}  // namespace

// Returns whether GotFocus should fire. The one case that returns false is a window or popup
// focus-in following an out() that was itself hidden as a window change. Every call clears away_.
bool FocusNotice::in(const QFocusEvent* e) {
  if (IsWindowFocusChange(e) && away_) {
    away_ = false;
    return false;  // back from another window, a message box or a popup
  }
  away_ = false;
  return true;
}

// Returns whether LostFocus should fire. A window or popup focus-out sets away_ and is hidden, and
// while away_ is set any further focus-out is hidden as well.
bool FocusNotice::out(const QFocusEvent* e) {
  // A list that opens takes the focus twice: for the popup window, then for
  // the list inside it; neither is the user leaving the control.
  if (away_) return false;
  if (IsWindowFocusChange(e)) {
    away_ = true;
    return false;
  }
  return true;
}

void KeyHandlers::press(int& key) const {
  // keyFilter runs first. onKeyPress runs only if the code is still nonzero after it, and a zero
  // code runs neither.
  if (keyFilter && key) keyFilter(key);
  if (onKeyPress && key) onKeyPress(key);
}

// ---------------------------------------------------------------- TextCtl

QString TextCtl::ToolTipText() const { return widget()->toolTip(); }
void TextCtl::SetToolTipText(const QString& text) { widget()->setToolTip(text); }
bool TextCtl::Enabled() const { return widget()->isEnabled(); }
void TextCtl::SetEnabled(bool on) { widget()->setEnabled(on); }

// Null when o is not a TextCtl, or when o is null.
TextCtl* AsTextCtl(QObject* o) { return dynamic_cast<TextCtl*>(o); }

// ---------------------------------------------------------------- TextBox

namespace {
// The cells of a pasted text: a spreadsheet separates them by tabs and line
// breaks, and a copied cell ends with one line break ("\n" or "\r\n"), which
// belongs to no cell. One element for a single cell.
QStringList PastedCells(const QString& text) {
  // Only one trailing line break is cut. "1\t2\r\n" gives ["1","2"] and "5\n" gives ["5"], but
  // "a\n\n" gives ["a",""], which is two cells. Empty text gives one empty cell.
  QString t = text;
  if (t.endsWith(QLatin1String("\r\n"))) t.chop(2);
  else if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
  static const QRegularExpression sep(QStringLiteral("\t|\r\n|\r|\n"));
  return t.split(sep);
}

// What the user is told when several cells were pasted into one box: the
// first cells as pasted.
QString SeveralCellsMessage(const QStringList& cells) {
  // Shows up to three cells, each trimmed and cut to 20 characters plus an ellipsis. An empty cell
  // is shown as a placeholder word, and a final ellipsis entry marks that there were more cells.
  constexpr int kShown = 3, kLength = 20;
  QStringList shown;
  for (int i = 0; i < cells.size() && i < kShown; ++i) {
    QString c = cells.at(i).trimmed();
    if (c.size() > kLength) c = c.left(kLength) + QChar(0x2026);
    shown << (c.isEmpty() ? QStringLiteral("vacía") : c);
  }
  if (cells.size() > kShown) shown << QString(QChar(0x2026));
  return QStringLiteral("Se pegaron varias celdas (") + shown.join(QStringLiteral(" | ")) +
         QStringLiteral("); pegue un solo valor.");
}

// What the user is told when the one value pasted does not fit the box.
QString TooLongMessage(const QString& cell, int maxLength) {
  // The cell is trimmed and cut to 40 characters plus an ellipsis.
  constexpr int kLength = 40;
  QString c = cell.trimmed();
  if (c.size() > kLength) c = c.left(kLength) + QChar(0x2026);
  return QStringLiteral("El valor pegado (") + c + QStringLiteral(") no cabe en la casilla: admite ") +
         QString::number(maxLength) + QStringLiteral(" caracteres.");
}

// The whole of what the user inserted, of which the box received ins: a box
// with a maximum length cuts what is pasted before it is checked, and the
// clipboard still holds what that was.
QString WholePaste(const QLineEdit* box, const QString& input, const QString& ins) {
  // 32767 is the box's no-limit value, set by the constructor and SetMaxLength. Only an input that
  // has reached the limit can have been cut, so any shorter input returns ins at once.
  if (box->maxLength() >= 32767 || input.size() < box->maxLength()) return ins;
  const QClipboard* clip = QGuiApplication::clipboard();
  // Tries the clipboard, then the selection clipboard, for a longer text that starts with what the
  // box received. Example: maxLength 5, empty box and clipboard "123456" give input "12345", and
  // "123456" is returned here, so the length check refuses the paste.
  for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
    QString whole = clip->text(mode);
    // NULs are removed as validate removes them from the input, so the startsWith check compares
    // like text.
    whole.remove(QChar(0));
    if (whole.size() > ins.size() && whole.startsWith(ins)) return whole;
  }
  return ins;
}

// Where the text the user inserts went: the selection (or caret) when his
// input began, as long as the new text keeps what lay around it; else the
// common head and tail.
TextDiff Inserted(const QString& oldText, const QString& newText, int selFrom, int selTo) {
  // Example: old "abcd" with selection 1..3 ("bc") and new "aXd" give tail 1. The heads "a" and
  // tails "d" match, so the result is head 1, tail 1, and the inserted text is "X". When the new
  // text does not keep what surrounded the selection, the common head and tail are used instead.
  const int tail = int(oldText.size()) - selTo;
  if (selFrom >= 0 && selFrom <= selTo && tail >= 0 && newText.size() >= selFrom + tail &&
      QStringView(newText).left(selFrom) == QStringView(oldText).left(selFrom) &&
      QStringView(newText).right(tail) == QStringView(oldText).right(tail))
    return TextDiff{selFrom, tail};
  return Diff(oldText, newText);
}
}  // namespace

// Every change the user makes to a TextBox (typing aside, which the key
// handlers have already seen) passes here: the inserted characters go
// through the key handlers as if typed. Program changes (SetText) do not.
// A box with key handlers takes one value: a paste of several cells is
// refused whole (the handlers would glue them into one) and the user told
// once his input ends; one copied cell goes in without its line break.
class TextBoxPasteGuard : public QValidator {
 public:
  // Parented to the box, so it is deleted with it.
  explicit TextBoxPasteGuard(TextBox* box) : QValidator(box), box_(box) {}
  State validate(QString& input, int& pos) const override {
    const KeyHandlers& keys = box_->handlers();
    // Program inserts (ownInsert_) and changes made outside a user event (userInput_ zero) are
    // accepted untouched.
    if (box_->ownInsert_ || box_->userInput_ == 0) return Acceptable;
    // A NUL character (pasted from a binary source) can never be stored.
    if (input.contains(QChar(0))) {
      // The caret moves back by the number of NULs before it, so it stays after the same
      // character.
      const int before = static_cast<int>(input.left(pos).count(QChar(0)));
      input.remove(QChar(0));
      pos -= before;
    }
    if (!keys.any()) return Acceptable;
    // passed_ is the text this validator produced by rewriting the input the last time. When the
    // same text comes back it is accepted once without being filtered again, and then forgotten.
    if (!passed_.isNull() && input == passed_) {
      passed_ = QString();
      return Acceptable;
    }
    const QString& old = box_->lastText_;
    // An unchanged text, such as after a caret move, inserted nothing.
    if (input == old) return Acceptable;
    const TextDiff d = Inserted(old, input, box_->selFrom_, box_->selTo_);
    const QString ins = input.mid(d.head, input.size() - d.head - d.tail);
    // A pure deletion inserts nothing and is accepted.
    if (ins.isEmpty()) return Acceptable;
    const QStringList cells = PastedCells(WholePaste(box_, input, ins));
    if (cells.size() > 1) {
      box_->refusedPaste_ = SeveralCellsMessage(cells);
      return Invalid;  // the box goes back to its text before the paste
    }
    // The single cell, its trailing line break already cut, goes through the key filter and the
    // KeyPress handler as if typed. The result may be shorter than the cell or different from it.
    const QString ok = FilterTextByKeys(cells.constFirst(), keys.keyFilter, &keys.onKeyPress);
    // A value longer than the box holds would be cut to its first digits:
    // another figure. Refused whole, as several cells are.
    if (box_->maxLength() < 32767 && d.head + ok.size() + d.tail > box_->maxLength()) {
      box_->refusedPaste_ = TooLongMessage(cells.constFirst(), box_->maxLength());
      return Invalid;
    }
    // The handlers changed nothing, so the input and the caret stay as QLineEdit made them.
    if (ok == ins) return Acceptable;
    // Example: old "12" with the caret at the end, a paste of "3a4" and a filter that drops
    // letters give ok "34", input "1234" and pos 4.
    input = input.left(d.head) + ok + input.right(d.tail);
    pos = d.head + ok.size();
    passed_ = input;
    return Acceptable;
  }

 private:
  TextBox* box_;
  mutable QString passed_;
};

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  setProperty("vbTypeName", QStringLiteral("TextBox"));
  // 32767 stands for no limit throughout this file: MaxLength reports it as 0 and the guard skips
  // its length checks.
  setMaxLength(32767);
  setValidator(new TextBoxPasteGuard(this));
  // lastText_ follows every change, so the guard compares each edit with the text just before it.
  connect(this, &QLineEdit::textChanged, this, &TextBox::onTextChanged);
}

TextBox::TextBox(const QString& name, QWidget* parent) : TextBox(parent) { setObjectName(name); }

bool TextBox::event(QEvent* e) {
  // Only what the user does is filtered: keys, input methods, drops, mouse
  // pastes and the context menu's Paste run inside these events.
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::ContextMenu:
    case QEvent::ShortcutOverride: {
      // The selection is captured only at the outermost user event, so events nested inside it
      // keep the selection from when the input began.
      if (userInput_ == 0) {
        selFrom_ = hasSelectedText() ? selectionStart() : cursorPosition();
        selTo_ = hasSelectedText() ? selectionEnd() : selFrom_;
      }
      ++userInput_;
      const bool r = QLineEdit::event(e);
      --userInput_;
      // A refused paste is reported only when the outermost user event ends, so the message box
      // never opens in the middle of an edit.
      if (userInput_ == 0) tellRefusedPaste();
      return r;
    }
    default:
      return QLineEdit::event(e);
  }
}

// The menu is deleted on close. userInput_ stays raised for its whole lifetime and is lowered in
// destroyed, and the message is shown when the count reaches zero.
void TextBox::contextMenuEvent(QContextMenuEvent* e) {
  // The menu stays open after this event and its Paste runs later: while the
  // menu lives, changes of the text count as the user's input.
  QMenu* menu = createStandardContextMenu();
  if (!menu) return;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  ++userInput_;
  connect(menu, &QObject::destroyed, this, [this] {
    if (--userInput_ == 0) tellRefusedPaste();
  });
  menu->popup(e->globalPos());
}

void TextBox::tellRefusedPaste() {
  if (refusedPaste_.isEmpty()) return;
  // std::exchange clears the pending message before the modal box opens, so a nested call cannot
  // show it again.
  const QString text = std::exchange(refusedPaste_, QString());
  Dialogs().beep(MsgStyle::Exclamation);
  Dialogs().messageBox(text, MsgStyle::Exclamation, QString());
}

void TextBox::onTextChanged(const QString& t) {
  lastText_ = t;
  // Also runs for SetText, so program changes set dataChanged_ and emit Change too.
  dataChanged_ = true;
  emit Change();
}

void TextBox::SetText(const QString& t) {
  // ownInsert_ makes the guard accept the program's text unfiltered.
  ownInsert_ = true;
  setText(t);
  ownInsert_ = false;
}

// 0 means no limit.
int TextBox::MaxLength() const { return maxLength() >= 32767 ? 0 : maxLength(); }
// Zero or a negative value removes the limit.
void TextBox::SetMaxLength(int n) { setMaxLength(n <= 0 ? 32767 : n); }

int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
void TextBox::SetSelStart(int start) {
  // Clamped to the text; setting the caret also clears any selection.
  setCursorPosition(qBound(0, start, int(text().size())));
}
int TextBox::SelLength() const { return int(selectedText().size()); }
void TextBox::SetSelLength(int length) {
  const int start = SelStart();
  // The length is clamped to the text after the start. Example: "hello", start 3 and length 10
  // select 2 characters.
  const int n = qBound(0, length, int(text().size()) - start);
  if (n == 0) setCursorPosition(start);
  else setSelection(start, n);
}

void TextBox::SetSelText(const QString& t) {
  // Replaces the selection, or inserts at the caret, without passing the guard.
  ownInsert_ = true;
  insert(t);
  ownInsert_ = false;
}

int TextBox::Alignment() const {
  // 1 is right and 2 is centre, with right tested first; anything else reports 0, left.
  if (alignment() & Qt::AlignRight) return 1;
  if (alignment() & Qt::AlignHCenter) return 2;
  return 0;
}
QString TextBox::PasswordChar() const {
  // Any non-empty character turns on Password echo, and the getter reports "*" whatever character
  // was set.
  return echoMode() == QLineEdit::Normal ? QString() : QStringLiteral("*");
}

void TextBox::SetPasswordChar(const QString& c) {
  setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

void TextBox::SetAlignment(int a) {
  // The vertical centring is kept for every alignment.
  setAlignment((a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

namespace {
// The window's default button, when one is shown and enabled: Enter in a
// text box is its click, before any key handler of the box.
bool HayBotonPorDefecto(const QWidget* w) {
  const QWidget* win = w->window();
  if (!win) return false;
  // Searches every QPushButton under the box's top-level window.
  for (const QPushButton* b : win->findChildren<QPushButton*>())
    if (b->isDefault() && b->isVisible() && b->isEnabled()) return true;
  return false;
}
bool EsEnter(const QKeyEvent* e) {
  // Return or keypad Enter with no Ctrl, Alt or Shift.
  return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
         !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}
}  // namespace

void TextBox::keyPressEvent(QKeyEvent* e) {
  // Ctrl+A selects the text, whatever the box's key filter.
  if (e == QKeySequence::SelectAll) {
    selectAll();
    e->accept();
    return;
  }
  // Enter goes to the default button (the line edit passes it on).
  if (EsEnter(e) && HayBotonPorDefecto(this)) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  // A shared set belongs to the owner (a combo box), which ran KeyDown.
  const KeyHandlers& keys = handlers();
  if (!shared_ && RunKeyDown(keys, e)) {
    e->accept();
    return;
  }
  // Keys with no character code, and boxes with no handlers, go straight to QLineEdit. Text they
  // bring in still passes the guard.
  const int ka = KeyAsciiOf(e);
  if (ka == 0 || !keys.any()) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  // press leaves the code as it was, changes it to another character, or zeroes it to swallow the
  // key.
  int k = ka;
  keys.press(k);
  if (k == 0) {
    e->accept();
    return;
  }
  if (k == ka) {
    // Ctrl+V pastes through the paste guard; every other key (undo included,
    // which only brings back what was there) is already handled.
    const bool guarded = ka != 22;
    // With ownInsert_ true the guard passes the keystroke's text, which the handlers have already
    // seen. Only code 22 leaves it false, so that pasted text is checked.
    ownInsert_ = guarded;
    QLineEdit::keyPressEvent(e);
    ownInsert_ = false;
    return;
  }
  // A replaced printable code (32 or more) is inserted as its character, bypassing the guard. A
  // replaced 13 fires returnPressed, because the original key never reaches the line edit. Any
  // other control code is dropped.
  if (k >= 32 && !isReadOnly()) {
    ownInsert_ = true;
    insert(QString(KeyCharOf(k)));
    ownInsert_ = false;
  } else if (k == 13) {
    emit returnPressed();
  }
  e->accept();
}

void TextBox::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // focus_ decides whether this focus-in is reported; see FocusNotice::in.
  if (focus_.in(e)) emit GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (focus_.out(e)) emit LostFocus();
}

// ---------------------------------------------------------------- TextBoxML

TextBoxML::TextBoxML(QWidget* parent) : QPlainTextEdit(parent) {
  // Tagged with the same type name as the single-line box.
  setProperty("vbTypeName", QStringLiteral("TextBox"));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The vertical bar is always shown, and Tab moves the focus instead of inserting a tab.
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    const QString t = toPlainText();
    // Change fires only when the plain text differs from the last text seen, so a textChanged that
    // leaves the text as it was emits nothing.
    if (t == lastText_) return;
    lastText_ = t;
    dataChanged_ = true;
    emit Change();
  });
}

TextBoxML::TextBoxML(const QString& name, QWidget* parent) : TextBoxML(parent) { setObjectName(name); }

QString TextBoxML::Text() const {
  QString t = toPlainText();
  // Kept internally with "\n"; Text reports "\r\n" line breaks, so "a\nb" comes out as "a\r\nb".
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return t;
}

void TextBoxML::SetText(const QString& text) {
  QString t = text;
  // Example: "a\r\nb\rc" is stored as "a\nb\nc". An equal text is not set again, so no textChanged
  // is emitted and the cursor stays where it is.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (t == toPlainText()) return;
  setPlainText(t);
}

// Positions count in the "\n" text, where a line break is one character, while Text() counts it as
// two.
int TextBoxML::SelStart() const { return textCursor().selectionStart(); }
void TextBoxML::SetSelStart(int start) {
  QTextCursor c = textCursor();
  c.setPosition(qBound(0, start, int(toPlainText().size())));
  setTextCursor(c);
}
int TextBoxML::SelLength() const {
  const QTextCursor c = textCursor();
  return c.selectionEnd() - c.selectionStart();
}
void TextBoxML::SetSelLength(int length) {
  QTextCursor c = textCursor();
  const int start = c.selectionStart();
  // A negative length clamps to zero, and the selection is anchored at its start and extends to
  // the right.
  const int end = qBound(start, start + length, int(toPlainText().size()));
  c.setPosition(start);
  c.setPosition(end, QTextCursor::KeepAnchor);
  setTextCursor(c);
}
QString TextBoxML::SelText() const {
  QString t = textCursor().selectedText();
  // QTextCursor::selectedText marks line breaks with U+2029, which is turned back into "\r\n".
  t.replace(QChar(0x2029), QStringLiteral("\r\n"));
  return t;
}
void TextBoxML::SetSelText(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Bypasses the key handlers and the maximum length.
  textCursor().insertText(t);
}

// The path for pasted, dropped and committed input-method text: it is filtered as typed keys,
// cleared of NULs, given "\n" line breaks and then cut to the room left.
void TextBoxML::insertUserText(const QString& text) {
  if (isReadOnly()) return;
  QString t = FilterTextByKeys(text, keys.keyFilter, &keys.onKeyPress);
  t.remove(QChar(0));  // a NUL character can never be stored
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (maxLength_ > 0) {
    // Example: maxLength_ 10, Text() of 8 and a selection of 2 leave room 4. A zero maxLength_
    // means no limit.
    const int room = maxLength_ - int(Text().size()) + int(SelText().size());
    if (room <= 0) return;
    t = t.left(room);
  }
  if (!t.isEmpty()) textCursor().insertText(t);
}

void TextBoxML::keyPressEvent(QKeyEvent* e) {
  if (e == QKeySequence::SelectAll) {
    selectAll();
    e->accept();
    return;
  }
  // KeyDown runs first and may swallow the key.
  if (RunKeyDown(keys, e)) {
    e->accept();
    return;
  }
  const int ka = KeyAsciiOf(e);
  if (ka == 0) {
    QPlainTextEdit::keyPressEvent(e);
    return;
  }
  int k = ka;
  keys.press(k);
  if (k == 0) {
    e->accept();
    return;
  }
  // A read-only box swallows printable keys and Enter. The length check counts Enter as 2, as a
  // line break counts in Text().
  if (k >= 32 || k == 13) {
    if (isReadOnly()) {
      e->accept();
      return;
    }
    if (maxLength_ > 0 && int(Text().size()) - int(SelText().size()) + (k == 13 ? 2 : 1) > maxLength_) {
      e->accept();
      return;
    }
    // An unchanged key goes to the base class; a replaced code is inserted as its character.
    if (k == ka) QPlainTextEdit::keyPressEvent(e);
    else textCursor().insertText(QString(KeyCharOf(k)));
    e->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(e);  // editing keys: paste goes through insertFromMimeData
}

void TextBoxML::insertFromMimeData(const QMimeData* source) {
  // Every paste and drop into the box comes here; data without text is ignored.
  if (source && source->hasText()) insertUserText(source->text());
}

void TextBoxML::inputMethodEvent(QInputMethodEvent* e) {
  // With no handlers and no limit the event passes untouched. Otherwise the commit string is taken
  // out and inserted through insertUserText, while the preedit text still shows.
  if (e->commitString().isEmpty() || (!keys.any() && maxLength_ == 0)) {
    QPlainTextEdit::inputMethodEvent(e);
    return;
  }
  QInputMethodEvent stripped(e->preeditString(), e->attributes());
  QPlainTextEdit::inputMethodEvent(&stripped);
  insertUserText(e->commitString());
}

void TextBoxML::focusInEvent(QFocusEvent* e) {
  QPlainTextEdit::focusInEvent(e);
  if (focus_.in(e)) emit GotFocus();
}

void TextBoxML::focusOutEvent(QFocusEvent* e) {
  QPlainTextEdit::focusOutEvent(e);
  if (focus_.out(e)) emit LostFocus();
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(QWidget* parent, int style) : QComboBox(parent) {
  setProperty("vbTypeName", QStringLiteral("ComboBox"));
  // NoInsert: Enter in the edit field adds no item.
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(16);
  SetStyle(style);
  connect(this, &QComboBox::currentIndexChanged, this, &ComboBox::onIndexChanged);
}

ComboBox::ComboBox(const QString& name, QWidget* parent, int style) : ComboBox(parent, style) {
  setObjectName(name);
}

void ComboBox::SetStyle(int style) {
  style_ = style;
  // DropdownList is the one style without an edit field.
  const bool editable = style != DropdownList;
  // When editability does not change, nothing is rebuilt and the current edit field stays.
  if (editable == isEditable()) return;
  setEditable(editable);
  if (editable) {
    // The typed text passes the combo's key handlers, pasted text included.
    auto* box = new TextBox(this);
    box->ShareKeys(&keys);
    setLineEdit(box);
    // The locked state carries over to the new edit field.
    lineEdit()->setReadOnly(locked_);
    // textEdited fires only on user edits; SetText emits Change itself.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
      dataChanged_ = true;
      emit Change();
    });
  }
}

void ComboBox::onIndexChanged(int) {
  // adding_ keeps the index moves made by AddItem, RemoveItem and Clear from firing Click.
  if (adding_) return;
  dataChanged_ = true;
  emit Click();
}

void ComboBox::AddItem(const QString& text, int index) {
  const int cur = currentIndex();
  const QString edit = isEditable() ? currentText() : QString();
  // A negative or too large index appends.
  int pos = index < 0 || index > count() ? count() : index;
  // A sorted list ignores index and inserts before the first item that compares greater,
  // case-insensitively. Example: "apple", "Cherry" plus "banana" gives pos 1; an equal item goes
  // after the existing ones.
  if (sorted_) {
    pos = count();
    for (int i = 0; i < count(); ++i)
      if (QString::compare(itemText(i), text, Qt::CaseInsensitive) > 0) {
        pos = i;
        break;
      }
  }
  adding_ = true;
  insertItem(pos, text, QVariant(0));
  // Inserting into an empty combo makes the first item current, so the earlier lack of selection
  // and the edit text are put back.
  if (cur == -1 && currentIndex() != -1) setCurrentIndex(-1);
  if (isEditable() && currentText() != edit) setEditText(edit);
  adding_ = false;
  // newIndex_ records where the last item went.
  newIndex_ = pos;
}

void ComboBox::RemoveItem(int index) {
  if (index < 0 || index >= count()) return;
  const int cur = currentIndex();
  adding_ = true;
  removeItem(index);
  // Removing the current item leaves nothing selected, not the neighbour Qt would pick.
  if (cur == index) setCurrentIndex(-1);
  adding_ = false;
  // -1 after a removal or Clear.
  newIndex_ = -1;
}

void ComboBox::Clear() {
  adding_ = true;
  clear();
  adding_ = false;
  newIndex_ = -1;
}

QString ComboBox::List(int index) const {
  // Out-of-range indexes give an empty string; ItemData gives 0 the same way.
  return index >= 0 && index < count() ? itemText(index) : QString();
}

void ComboBox::SetList(int index, const QString& text) {
  if (index >= 0 && index < count()) setItemText(index, text);
}

int ComboBox::ItemData(int index) const {
  return index >= 0 && index < count() ? itemData(index).toInt() : 0;
}

void ComboBox::SetItemData(int index, int value) {
  if (index >= 0 && index < count()) setItemData(index, value);
}

void ComboBox::SetListIndex(int index) {
  // -1 clears the selection; other out-of-range values are ignored.
  if (index < -1 || index >= count()) return;
  setCurrentIndex(index);
}

QString ComboBox::Text() const {
  // In an editable combo this is the edit's text, which may match no item.
  if (isEditable()) return lineEdit()->text();
  return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void ComboBox::SetText(const QString& text) {
  if (isEditable()) {
    if (lineEdit()->text() == text) return;
    setEditText(text);
    // Emitted here because textEdited does not fire for program text.
    dataChanged_ = true;
    emit Change();
    return;
  }
  // A non-editable combo selects the first case-insensitive match, and Click follows through
  // onIndexChanged. With no match the selection stays.
  for (int i = 0; i < count(); ++i)
    if (QString::compare(itemText(i), text, Qt::CaseInsensitive) == 0) {
      setCurrentIndex(i);
      return;
    }
}

void ComboBox::SetLocked(bool on) {
  locked_ = on;
  if (isEditable()) lineEdit()->setReadOnly(on);
}

void ComboBox::keyPressEvent(QKeyEvent* e) {
  // KeyDown runs even on a locked combo.
  if (RunKeyDown(keys, e)) {
    e->accept();
    return;
  }
  if (locked_) {
    // Only moving the focus away works on a locked list.
    e->ignore();
    return;
  }
  const int ka = KeyAsciiOf(e);
  // In a non-editable combo only a zero result matters: the key is swallowed. Otherwise the
  // original event goes on to QComboBox.
  if (ka != 0 && keys.any() && !isEditable()) {
    int k = ka;
    keys.press(k);
    if (k == 0) {
      e->accept();
      return;
    }
  }
  // An editable combo hands typed keys to its text box, which runs the handlers.
  QComboBox::keyPressEvent(e);
}

void ComboBox::mousePressEvent(QMouseEvent* e) {
  // A click on a locked combo only takes the focus and opens no list.
  if (locked_) {
    setFocus(Qt::MouseFocusReason);
    e->accept();
    return;
  }
  QComboBox::mousePressEvent(e);
}

void ComboBox::wheelEvent(QWheelEvent* e) {
  if (locked_) {
    // Ignored, so the wheel event goes on to the parent.
    e->ignore();
    return;
  }
  QComboBox::wheelEvent(e);
}

void ComboBox::showPopup() {
  // Also stops lists opened from the keyboard or by code.
  if (!locked_) QComboBox::showPopup();
}

void ComboBox::focusInEvent(QFocusEvent* e) {
  QComboBox::focusInEvent(e);
  if (focus_.in(e)) emit GotFocus();
}

void ComboBox::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  if (focus_.out(e)) emit LostFocus();
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(QWidget* parent, int multiSelect, bool checkBoxes)
    : QListWidget(parent), checkBoxes_(checkBoxes) {
  setProperty("vbTypeName", QStringLiteral("ListBox"));
  SetMultiSelect(multiSelect);
  // Single-select and check box lists fire Click on a current-row change; other multi-select lists
  // fire it on a selection change. quiet_ is a nesting count raised by AddItem, RemoveItem and
  // Clear.
  connect(this, &QListWidget::currentRowChanged, this, [this] {
    if (quiet_) return;
    dataChanged_ = true;
    if (multiSelect_ == 0 || checkBoxes_) emit Click();
  });
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (quiet_) return;
    dataChanged_ = true;
    if (multiSelect_ != 0 && !checkBoxes_) emit Click();
  });
  // ItemCheck is emitted only by check box lists, with the item's row.
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
    if (quiet_ || !checkBoxes_) return;
    dataChanged_ = true;
    emit ItemCheck(row(it));
  });
}

ListBox::ListBox(const QString& name, QWidget* parent, int multiSelect, bool checkBoxes)
    : ListBox(parent, multiSelect, checkBoxes) {
  setObjectName(name);
}

void ListBox::SetMultiSelect(int mode) {
  multiSelect_ = mode;
  // Check box lists always use single selection. Mode 1 toggles items on click; any other nonzero
  // mode is extended selection.
  if (checkBoxes_ || mode == 0) setSelectionMode(QAbstractItemView::SingleSelection);
  else if (mode == 1) setSelectionMode(QAbstractItemView::MultiSelection);
  else setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void ListBox::AddItem(const QString& text, int index) {
  int pos = index < 0 || index > count() ? count() : index;
  if (sorted_) {
    pos = count();
    for (int i = 0; i < count(); ++i)
      if (QString::compare(item(i)->text(), text, Qt::CaseInsensitive) > 0) {
        pos = i;
        break;
      }
  }
  // Adding the item and setting its check box stays quiet. Item data starts at 0, and the sorted
  // rule is the one ComboBox::AddItem uses.
  ++quiet_;
  auto* it = new QListWidgetItem(text);
  it->setData(Qt::UserRole, 0);
  if (checkBoxes_) {
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  insertItem(pos, it);
  --quiet_;
  newIndex_ = pos;
}

void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= count()) return;
  ++quiet_;
  // takeItem detaches the item from the list, and delete frees it.
  delete takeItem(index);
  --quiet_;
  newIndex_ = -1;
}

void ListBox::Clear() {
  ++quiet_;
  clear();
  --quiet_;
  newIndex_ = -1;
}

QString ListBox::List(int index) const {
  return index >= 0 && index < count() ? item(index)->text() : QString();
}

void ListBox::SetList(int index, const QString& text) {
  if (index >= 0 && index < count()) item(index)->setText(text);
}

int ListBox::ItemData(int index) const {
  return index >= 0 && index < count() ? item(index)->data(Qt::UserRole).toInt() : 0;
}

void ListBox::SetItemData(int index, int value) {
  if (index >= 0 && index < count()) item(index)->setData(Qt::UserRole, value);
}

int ListBox::ListIndex() const { return currentRow(); }

void ListBox::SetListIndex(int index) {
  if (index < -1 || index >= count()) return;
  // In a single-select list the current row is also the selection, and -1 clears both.
  if (multiSelect_ == 0 && !checkBoxes_) {
    if (index < 0) {
      setCurrentRow(-1);
      clearSelection();
    } else {
      setCurrentRow(index);
    }
    return;
  }
  // Other lists move only the current item. NoUpdate leaves the selection and the checks as they
  // are.
  selectionModel()->setCurrentIndex(index < 0 ? QModelIndex() : model()->index(index, 0),
                                    QItemSelectionModel::NoUpdate);
}

bool ListBox::Selected(int index) const {
  if (index < 0 || index >= count()) return false;
  // In a check box list, selected means checked.
  if (checkBoxes_) return item(index)->checkState() == Qt::Checked;
  return item(index)->isSelected();
}

void ListBox::SetSelected(int index, bool on) {
  if (index < 0 || index >= count()) return;
  if (checkBoxes_) {
    item(index)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return;
  }
  if (multiSelect_ == 0) {
    // Turning an item on makes it current; turning it off deselects only that item.
    if (on) setCurrentRow(index);
    else item(index)->setSelected(false);
    return;
  }
  item(index)->setSelected(on);
}

void ListBox::SetSelectedRows(const std::vector<bool>& on) {
  const int n = count();
  // Entries missing at the end of on count as false, and extra entries are ignored.
  if (checkBoxes_) {
    for (int i = 0; i < n; ++i) item(i)->setCheckState(i < static_cast<int>(on.size()) && on[i] ? Qt::Checked : Qt::Unchecked);
    return;
  }
  if (multiSelect_ == 0) {
    // One item at most: the first one marked.
    for (int i = 0; i < n && i < static_cast<int>(on.size()); ++i)
      if (on[i]) {
        setCurrentRow(i);
        return;
      }
    // No item marked clears the selection.
    clearSelection();
    return;
  }
  // Each run of marked items is one range of the selection.
  QItemSelection sel;
  for (int i = 0; i < n && i < static_cast<int>(on.size());) {
    if (!on[i]) {
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 < n && j + 1 < static_cast<int>(on.size()) && on[j + 1]) ++j;
    // Example: on = {1,1,0,1} gives ranges 0..1 and 3..3. ClearAndSelect replaces the old
    // selection.
    sel.select(model()->index(i, 0), model()->index(j, 0));
    i = j + 1;
  }
  selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

int ListBox::SelCount() const {
  if (checkBoxes_ || multiSelect_ == 0) {
    int n = 0;
    for (int i = 0; i < count(); ++i)
      if (Selected(i)) ++n;
    return n;
  }
  // Over the selection's ranges (they may overlap), not item by item.
  std::vector<char> marked(static_cast<std::size_t>(count()), 0);
  int n = 0;
  for (const QItemSelectionRange& r : selectionModel()->selection())
    for (int i = std::max(0, r.top()); i <= r.bottom() && i < count(); ++i)
      if (!marked[i]) {
        marked[i] = 1;
        ++n;
      }
  return n;
}

int ListBox::TopIndex() const {
  // The item under point (2,2) of the viewport is the first one shown. An empty list gives -1;
  // items but none at that point give 0.
  const QModelIndex i = indexAt(QPoint(2, 2));
  return i.isValid() ? i.row() : (count() ? 0 : -1);
}

void ListBox::SetTopIndex(int index) {
  if (index >= 0 && index < count()) scrollToItem(item(index), QAbstractItemView::PositionAtTop);
}

QString ListBox::Text() const {
  // The current row's text, which in a multi-select list may not be selected.
  return currentRow() >= 0 ? item(currentRow())->text() : QString();
}

// Read by the key, mouse and double-click handlers.
void ListBox::SetLocked(bool on) { locked_ = on; }

void ListBox::keyPressEvent(QKeyEvent* e) {
  // KeyDown runs even on a locked list.
  if (RunKeyDown(keys, e)) {
    e->accept();
    return;
  }
  if (locked_) {
    e->ignore();
    return;
  }
  const int ka = KeyAsciiOf(e);
  if (ka != 0 && keys.any()) {
    int k = ka;
    keys.press(k);
    // A KeyPress handler can only swallow the key here; otherwise the original event goes on.
    if (k == 0) {
      e->accept();
      return;
    }
  }
  QListWidget::keyPressEvent(e);
}

void ListBox::mousePressEvent(QMouseEvent* e) {
  // A click on a locked list only takes the focus.
  if (locked_) {
    setFocus(Qt::MouseFocusReason);
    e->accept();
    return;
  }
  QListWidget::mousePressEvent(e);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* e) {
  if (locked_) return;
  QListWidget::mouseDoubleClickEvent(e);
  // DblClick fires only over an item.
  if (itemAt(e->position().toPoint())) emit DblClick();
}

void ListBox::focusInEvent(QFocusEvent* e) {
  QListWidget::focusInEvent(e);
  if (focus_.in(e)) emit GotFocus();
}

void ListBox::focusOutEvent(QFocusEvent* e) {
  QListWidget::focusOutEvent(e);
  if (focus_.out(e)) emit LostFocus();
}

// ---------------------------------------------------------------- CheckBox

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
  setProperty("vbTypeName", QStringLiteral("CheckBox"));
  connect(this, &QCheckBox::stateChanged, this, [this](int) {
    // stateChanged fires for user clicks and for SetValue. Leaving the grayed state turns tristate
    // off, so a click can no longer bring it back. Click is emitted either way.
    if (checkState() != Qt::PartiallyChecked) setTristate(false);
    dataChanged_ = true;
    emit Click();
  });
}

CheckBox::CheckBox(const QString& name, const QString& caption, QWidget* parent) : CheckBox(parent) {
  setObjectName(name);
  setText(caption);
}

int CheckBox::Value() const {
  switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

void CheckBox::nextCheckState() {
  // A grayed box becomes checked on a click; the user never makes it grayed.
  const bool check = checkState() != Qt::Checked;
  setTristate(false);
  setCheckState(check ? Qt::Checked : Qt::Unchecked);
}

void CheckBox::SetValue(int v) {
  // Tristate must be on before PartiallyChecked can be set. Any other nonzero value checks the
  // box.
  if (v == 2) {
    setTristate(true);
    setCheckState(Qt::PartiallyChecked);
  } else {
    setCheckState(v ? Qt::Checked : Qt::Unchecked);
  }
}

// ---------------------------------------------------------------- OptionButton

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent) {
  setProperty("vbTypeName", QStringLiteral("OptionButton"));
  connect(this, &QRadioButton::toggled, this, [this](bool on) {
    dataChanged_ = true;
    // toggled fires for the button turned off as well: both buttons set dataChanged_, but only the
    // one turned on emits Click.
    if (on) emit Click();
  });
}

OptionButton::OptionButton(const QString& name, const QString& caption, QWidget* parent)
    : OptionButton(parent) {
  setObjectName(name);
  setText(caption);
}

// ---------------------------------------------------------------- Frame, Label

Frame::Frame(QWidget* parent) : QGroupBox(parent) { setProperty("vbTypeName", QStringLiteral("Frame")); }

Frame::Frame(const QString& name, const QString& caption, QWidget* parent) : Frame(parent) {
  setObjectName(name);
  setTitle(caption);
}

Label::Label(QWidget* parent) : QLabel(parent) {
  setProperty("vbTypeName", QStringLiteral("Label"));
  // Plain text, so a caption is never shown as rich text.
  setTextFormat(Qt::PlainText);
}

Label::Label(const QString& name, const QString& caption, QWidget* parent) : Label(parent) {
  setObjectName(name);
  SetCaption(caption);
}

QString Label::Caption() const {
  const QVariant v = property("vbCaption");
  // The caption as set, & markers included. When none was set, the text shown.
  return v.isValid() ? v.toString() : text();
}

void Label::SetCaption(const QString& c) {
  setProperty("vbCaption", c);
  // The shown text has the markers taken out; Caption still returns them.
  setText(StripMnemonic(c));
}

int Label::Alignment() const {
  if (alignment() & Qt::AlignRight) return 1;
  if (alignment() & Qt::AlignHCenter) return 2;
  return 0;
}

void Label::SetAlignment(int a) {
  setAlignment((a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  // Click fires only when the left button is released inside the label.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* e) {
  QLabel::mouseDoubleClickEvent(e);
  // DblClick fires for any button.
  emit DblClick();
}

// ---------------------------------------------------------------- PictureBox

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  setProperty("vbTypeName", QStringLiteral("PictureBox"));
}

PictureBox::PictureBox(const QString& name, QWidget* parent) : PictureBox(parent) { setObjectName(name); }

void PictureBox::SetPicture(const QPixmap& p) {
  picture_ = p;
  // AutoSize resizes to the picture, and a null picture keeps the current size. updateGeometry is
  // needed because sizeHint depends on the picture.
  if (autoSize_ && !p.isNull()) resize(p.size());
  updateGeometry();
  update();
}

bool PictureBox::LoadPicture(const QString& path) {
  QImageReader reader(path);
  // Applies the orientation stored in the image file.
  reader.setAutoTransform(true);
  QImage img = reader.read();
  if (img.isNull()) {
    // A suffix that misleads the readers (a ".dib" written as a whole bitmap
    // file): by content only.
    QFile f(path);
    // QImage::fromData picks the format from the file's content.
    if (f.open(QIODevice::ReadOnly)) img = QImage::fromData(f.readAll());
  }
  if (img.isNull()) return false;
  SetPicture(QPixmap::fromImage(img));
  return true;
}

void PictureBox::SetAutoSize(bool on) {
  autoSize_ = on;
  if (on && !picture_.isNull()) resize(picture_.size());
}

void PictureBox::SetStretch(bool on) {
  stretch_ = on;
  update();
}

QSize PictureBox::sizeHint() const {
  // The picture's own size, unless it is stretched without AutoSize; 64x64 otherwise.
  if (!picture_.isNull() && (autoSize_ || !stretch_)) return picture_.size();
  return QSize(64, 64);
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (autoFillBackground()) p.fillRect(rect(), palette().color(QPalette::Window));
  if (picture_.isNull()) return;
  // Stretch scales the picture to the whole widget. Otherwise it is drawn at its own size at the
  // top left, clipped.
  if (stretch_) p.drawPixmap(rect(), picture_);
  else p.drawPixmap(0, 0, picture_);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
}

// ---------------------------------------------------------------- Timer

Timer::Timer(QObject* parent) : QObject(parent) {
  setProperty("vbTypeName", QStringLiteral("Timer"));
  // Each timeout of the inner QTimer emits Tick.
  connect(&timer_, &QTimer::timeout, this, &Timer::Tick);
}

Timer::Timer(const QString& name, int intervalMs, QObject* parent) : Timer(parent) {
  setObjectName(name);
  SetInterval(intervalMs);
}

void Timer::SetInterval(int ms) {
  // A negative interval becomes 0, which stops the timer.
  interval_ = ms < 0 ? 0 : ms;
  apply();
}

void Timer::SetEnabled(bool on) {
  enabled_ = on;
  apply();
}

void Timer::apply() {
  // QTimer::start restarts the count, so every call while enabled starts a full interval again.
  if (enabled_ && interval_ > 0) timer_.start(interval_);
  else timer_.stop();
}

// ---------------------------------------------------------------- TabStrip

TabStrip::TabStrip(QWidget* parent) : QTabWidget(parent) {
  setProperty("vbTypeName", QStringLiteral("TabStrip"));
  // Click fires on every change of the current page, program changes included.
  connect(this, &QTabWidget::currentChanged, this, [this] { emit Click(); });
}

TabStrip::TabStrip(const QString& name, QWidget* parent) : TabStrip(parent) { setObjectName(name); }

QWidget* TabStrip::AddTab(const QString& caption) {
  // addTab gives the tab widget ownership of the page, which is returned so that controls can be
  // placed on it.
  auto* page = new QWidget;
  addTab(page, caption);
  return page;
}

// ---------------------------------------------------------------- TreeView

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
  setProperty("vbTypeName", QStringLiteral("TreeView"));
  setHeaderHidden(true);
  setColumnCount(1);
  connect(this, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* it, int) { emit NodeClick(NodeKey(it)); });
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int) {
    // NodeCheck is emitted only in trees with check boxes.
    if (checkBoxes_) emit NodeCheck(NodeKey(it));
  });
}

TreeView::TreeView(const QString& name, QWidget* parent) : TreeView(parent) { setObjectName(name); }

QTreeWidgetItem* TreeView::AddNode(const QString& parentKey, const QString& key, const QString& text) {
  // A key already in use gives null and adds no node. An unknown parent key also gives null, and
  // an empty parent key means top level. A node with an empty key is allowed but cannot be found
  // through byKey_.
  if (!key.isEmpty() && byKey_.contains(key)) return nullptr;
  QTreeWidgetItem* parent = nullptr;
  if (!parentKey.isEmpty()) {
    parent = byKey_.value(parentKey);
    if (!parent) return nullptr;
  }
  auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  it->setText(0, text);
  it->setData(0, Qt::UserRole, key);
  // Giving the item a check state shows its check box.
  if (checkBoxes_) it->setCheckState(0, Qt::Unchecked);
  if (!key.isEmpty()) byKey_.insert(key, it);
  return it;
}

QTreeWidgetItem* TreeView::Node(const QString& key) const { return byKey_.value(key); }

QString TreeView::NodeKey(const QTreeWidgetItem* node) {
  return node ? node->data(0, Qt::UserRole).toString() : QString();
}

void TreeView::RemoveNode(const QString& key) {
  QTreeWidgetItem* it = byKey_.value(key);
  if (!it) return;
  // Every key of the subtree is forgotten before the delete, which frees the node's children too,
  // so byKey_ never holds a freed item.
  std::function<void(QTreeWidgetItem*)> forget = [&](QTreeWidgetItem* n) {
    byKey_.remove(NodeKey(n));
    for (int i = 0; i < n->childCount(); ++i) forget(n->child(i));
  };
  forget(it);
  delete it;
}

void TreeView::Clear() {
  // The key map is emptied along with the items.
  byKey_.clear();
  clear();
}

int TreeView::NodeCount() const {
  int n = 0;
  // The iterator visits every node at every depth. Its constructor takes a non-const tree, hence
  // the const_cast.
  for (QTreeWidgetItemIterator it(const_cast<TreeView*>(this)); *it; ++it) ++n;
  return n;
}

QString TreeView::SelectedKey() const { return NodeKey(currentItem()); }

void TreeView::SetSelectedKey(const QString& key) {
  // An unknown key is ignored, as in SetChecked.
  if (QTreeWidgetItem* it = byKey_.value(key)) setCurrentItem(it);
}

bool TreeView::Checked(const QString& key) const {
  QTreeWidgetItem* it = byKey_.value(key);
  return it && it->checkState(0) == Qt::Checked;
}

void TreeView::SetChecked(const QString& key, bool on) {
  if (QTreeWidgetItem* it = byKey_.value(key)) it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// ---------------------------------------------------------------- ProgressBar

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
  setProperty("vbTypeName", QStringLiteral("ProgressBar"));
  setTextVisible(false);
  // Runs from 0 to 100 with no text shown.
  setRange(0, 100);
  setValue(0);
}

ProgressBar::ProgressBar(const QString& name, QWidget* parent) : ProgressBar(parent) { setObjectName(name); }

// ---------------------------------------------------------------- CommandButton

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent) {
  setProperty("vbTypeName", QStringLiteral("CommandButton"));
  // A click() from the Esc shortcut also emits Click here.
  connect(this, &QPushButton::clicked, this, [this] { emit Click(); });
}

CommandButton::CommandButton(const QString& name, const QString& caption, QWidget* parent)
    : CommandButton(parent) {
  setObjectName(name);
  setText(caption);
}

void CommandButton::SetCancel(bool on) {
  cancel_ = on;
  // The Esc shortcut is created once. EscWatch is called first so the filter sees Esc before the
  // shortcut does; later calls only enable or disable it.
  if (on && !escape_) {
    EscWatch();
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // WindowShortcut: Esc anywhere in the button's window.
    escape_->setContext(Qt::WindowShortcut);
    connect(escape_, &QShortcut::activated, this, [this] {
      // An Esc meant for a list closes the list if it is still open and clicks nothing.
      if (EscClosesPopup()) {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        return;
      }
      // A hidden or disabled cancel button ignores Esc.
      if (isVisible() && isEnabled()) click();
    });
  }
  if (escape_) escape_->setEnabled(on);
}

void CommandButton::SetPicture(const QPixmap& p) {
  picture_ = p;
  setIcon(p.isNull() ? QIcon() : QIcon(p));
  // The icon is drawn at the picture's own size.
  if (!p.isNull()) setIconSize(p.size());
}

CommandButton* FormCancelButton(QWidget* form) {
  if (!form) return nullptr;
  // The first CommandButton under the form that reports Cancel. A null form, or none set, gives
  // null.
  for (CommandButton* b : form->findChildren<CommandButton*>())
    if (b->Cancel()) return b;
  return nullptr;
}
