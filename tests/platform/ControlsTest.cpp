// Controls driven as the user drives them: typing, pasting, clicking.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>

#include "Controls.h"
#include "TestSupport.h"

namespace {

TEST(TextBoxKeys, TypedKeysPassTheFilter) {
  TextBox box(QStringLiteral("tx_Rut"), nullptr);
  box.SetKeyFilter(KeyFiltRut);
  QTest::keyClicks(&box, QStringLiteral("12.345x-k"));
  EXPECT_EQ(box.Text(), QStringLiteral("12.345-K"));
  EXPECT_EQ(TestBeeps(), 1);
}

TEST(TextBoxKeys, PasteCannotBypassTheFilter) {
  TextBox box;
  box.SetKeyFilter(KeyFiltEntero);
  box.SetText(QStringLiteral("10"));
  box.setCursorPosition(1);
  QGuiApplication::clipboard()->setText(QStringLiteral("2a3 4"));
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);  // Ctrl+V
  EXPECT_EQ(box.Text(), QStringLiteral("12340"));
  EXPECT_EQ(box.cursorPosition(), 4);
  EXPECT_EQ(TestBeeps(), 1);  // one beep for the whole paste
  box.selectAll();
  QInputMethodEvent ime;
  ime.setCommitString(QStringLiteral("x9"));
  QApplication::sendEvent(&box, &ime);  // text composed by an input method
  EXPECT_EQ(box.Text(), QStringLiteral("9"));
  QGuiApplication::clipboard()->setText(QStringLiteral("7"));
  QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);  // Shift+Insert
  EXPECT_EQ(box.Text(), QStringLiteral("97"));
}

TEST(TextBoxKeys, ContextMenuPasteIsFilteredToo) {
  TextBox box;
  box.SetKeyFilter(KeyFiltEntero);
  box.show();
  QGuiApplication::clipboard()->setText(QStringLiteral("4a5"));
  QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&box, &ev);
  QMenu* menu = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
  ASSERT_NE(menu, nullptr);
  QAction* paste = nullptr;
  for (QAction* a : menu->actions())
    if (a->text().contains(QStringLiteral("Ctrl+V"))) paste = a;
  ASSERT_NE(paste, nullptr);
  menu->close();
  paste->trigger();  // after the menu's event has returned and the menu closed
  EXPECT_EQ(box.Text(), QStringLiteral("45"));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  box.SetText(QStringLiteral("x"));  // the program's text again unfiltered
  EXPECT_EQ(box.Text(), QStringLiteral("x"));
}

// Several spreadsheet cells pasted into one number box (a tab, or a line
// break other than the one a copied cell ends with) are refused whole and
// named: the box keeps its text, unchanged. They were glued into one figure
// ("10000⇥20000" became 1000020000). One copied cell pastes without the line
// break it ends with, also inside the text.
TEST(TextBoxKeys, SeveralPastedCellsAreRefusedWhole) {
  TestDialogs().setAutoOk(true);
  const QString varias = QStringLiteral("Se pegaron varias celdas (%1); pegue un solo valor.");
  const struct Caso {
    const char* pegado;
    int cursor;  // -1: the whole text selected
    const char* queda;
    const char* celdas;  // named in the refusal; nullptr: taken
  } casos[] = {
      {"10000\t20000", -1, "5000", "10000 | 20000"},
      {"15000\n-5000\n", -1, "5000", "15000 | -5000"},
      {"15000\r\n-5000\r\n", -1, "5000", "15000 | -5000"},
      {"5000\t", -1, "5000", "5000 | vacía"},  // a row's cell and the empty one beside it
      {"\n15000", -1, "5000", "vacía | 15000"},
      {"1\t2\n3\t4\n", 2, "5000", "1 | 2 | 3 | \u2026"},
      {"15000\r\n", -1, "15000", nullptr},
      {"15000\n", -1, "15000", nullptr},
      {"-15000", -1, "-15000", nullptr},
      {"7\r\n", 1, "57000", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(QString::fromUtf8(c.pegado).toStdString());
    TextBox box;
    box.SetKeyFilter(KeyFiltDecimal);
    box.SetText(QStringLiteral("5000"));
    if (c.cursor < 0) box.selectAll();
    else box.setCursorPosition(c.cursor);
    box.SetDataChanged(false);
    TestDialogs().clearShown();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), QString::fromUtf8(c.queda));
    EXPECT_EQ(TestDialogs().messages(),
              c.celdas ? QStringList{varias.arg(QString::fromUtf8(c.celdas))} : QStringList());
    EXPECT_EQ(box.DataChanged(), c.celdas == nullptr);
    EXPECT_EQ(TestBeeps(), c.celdas ? 1 : 0);  // the message's, the line break's none
  }
  // A box with a maximum length cuts what is pasted before any check: the
  // cells beyond the cut are still seen.
  TextBox corta;
  corta.SetKeyFilter(KeyFiltEntero);
  corta.SetMaxLength(5);
  corta.SetText(QStringLiteral("5000"));
  corta.selectAll();
  TestDialogs().clearShown();
  QGuiApplication::clipboard()->setText(QStringLiteral("15000\t20000"));
  QTest::keyClick(&corta, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(corta.Text(), QStringLiteral("5000"));
  EXPECT_EQ(TestDialogs().messages(), QStringList{varias.arg(QStringLiteral("15000 | 20000"))});
  // One value longer than the box holds is refused whole, never cut to its
  // first digits; one the filter shortens to fit goes in.
  const struct {
    const char* pegado;
    const char* queda;
    bool rechazado;
  } largos[] = {{"123456", "5000", true}, {"123456\r\n", "5000", true}, {"12.345", "12345", false}};
  for (const auto& l : largos) {
    SCOPED_TRACE(l.pegado);
    corta.SetText(QStringLiteral("5000"));
    corta.selectAll();
    TestDialogs().clearShown();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(l.pegado));
    QTest::keyClick(&corta, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(corta.Text(), QString::fromUtf8(l.queda));
    EXPECT_EQ(TestDialogs().messages(),
              l.rechazado ? QStringList{QStringLiteral("El valor pegado (123456) no cabe en la casilla: admite 5 caracteres.")}
                          : QStringList());
  }
  // The context menu's Paste, which runs after the menu's own event: told
  // once the menu is gone.
  TextBox box;
  box.SetKeyFilter(KeyFiltEntero);
  box.SetText(QStringLiteral("10000"));
  box.show();
  box.selectAll();
  TestDialogs().clearShown();
  QGuiApplication::clipboard()->setText(QStringLiteral("10000\t20000"));
  QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&box, &ev);
  QMenu* menu = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
  ASSERT_NE(menu, nullptr);
  QAction* paste = nullptr;
  for (QAction* a : menu->actions())
    if (a->text().contains(QStringLiteral("Ctrl+V"))) paste = a;
  ASSERT_NE(paste, nullptr);
  menu->close();
  paste->trigger();
  EXPECT_EQ(box.Text(), QStringLiteral("10000"));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(TestDialogs().messages(), QStringList{varias.arg(QStringLiteral("10000 | 20000"))});
}

TEST(TextBoxKeys, PastedTextIsChangedLikeTypedText) {
  TextBox box;
  box.SetKeyFilter(KeyFiltAlfaNumMay);
  QGuiApplication::clipboard()->setText(QStringLiteral("ab-c_1"));
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.Text(), QStringLiteral("AB-C_1"));
}

TEST(TextBoxKeys, KeyPressHandlerRunsAfterTheFilterAndMayDrop) {
  TextBox box;
  box.SetKeyFilter(KeyFiltDecimal);
  QString seen;
  box.keys.onKeyPress = [&](int& k) {
    seen += KeyCharOf(k);
    if (k == '-') k = 0;  // the form forbids the sign
  };
  QTest::keyClicks(&box, QStringLiteral("-1x,5"));
  EXPECT_EQ(box.Text(), QStringLiteral("1,5"));
  EXPECT_EQ(seen, QStringLiteral("-1,5"));  // x never reached the handler
}

TEST(TextBoxKeys, UndoBringsBackWhatTheProgramWrote) {
  TextBox box;
  box.SetKeyFilter(KeyFiltEntero);
  box.SetText(QStringLiteral("12-3"));
  box.setCursorPosition(4);
  QTest::keyClick(&box, Qt::Key_Backspace);
  QTest::keyClick(&box, Qt::Key_Backspace);
  EXPECT_EQ(box.Text(), QStringLiteral("12"));
  QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box.Text(), QStringLiteral("12-3"));
}

TEST(TextBoxKeys, ProgramTextIsNotFiltered) {
  TextBox box;
  box.SetKeyFilter(KeyFiltEntero);
  box.SetText(QStringLiteral("abc"));
  box.SetSelStart(3);
  box.SetSelText(QStringLiteral("x"));
  EXPECT_EQ(box.Text(), QStringLiteral("abcx"));
  EXPECT_EQ(TestBeeps(), 0);
}

TEST(TextBoxKeys, MaxLengthStopsTypingAndPasting) {
  TextBox box;
  box.SetMaxLength(4);
  QTest::keyClicks(&box, QStringLiteral("123456"));
  EXPECT_EQ(box.Text(), QStringLiteral("1234"));
  EXPECT_EQ(box.MaxLength(), 4);
  box.SetMaxLength(0);
  EXPECT_EQ(box.MaxLength(), 0);
}

TEST(TextBoxState, DataChangedBySetTextAndTyping) {
  TextBox box;
  EXPECT_FALSE(box.DataChanged());
  box.SetText(QStringLiteral("A"));
  EXPECT_TRUE(box.DataChanged());
  box.SetDataChanged(false);
  box.SetText(QStringLiteral("A"));  // same text: no change
  EXPECT_FALSE(box.DataChanged());
  QTest::keyClicks(&box, QStringLiteral("b"));
  EXPECT_TRUE(box.DataChanged());
  EXPECT_TRUE(CtlHasDataChanged(&box));
  SetCtlDataChanged(&box, false);
  EXPECT_FALSE(CtlDataChanged(&box));
}

TEST(TextBoxState, LockedBoxRefusesTypingButNotProgram) {
  TextBox box;
  box.SetLocked(true);
  QTest::keyClicks(&box, QStringLiteral("12"));
  EXPECT_EQ(box.Text(), QString());
  box.SetText(QStringLiteral("12"));
  EXPECT_EQ(box.Text(), QStringLiteral("12"));
  EXPECT_TRUE(CtlLocked(&box));
}

TEST(TextBoxState, SelectionProperties) {
  TextBox box;
  box.SetText(QStringLiteral("Santiago"));
  box.SetSelStart(2);
  box.SetSelLength(64000);  // as the select-all routines ask
  EXPECT_EQ(box.SelStart(), 2);
  EXPECT_EQ(box.SelLength(), 6);
  EXPECT_EQ(box.SelText(), QStringLiteral("ntiago"));
  box.SetSelText(QStringLiteral("n"));
  EXPECT_EQ(box.Text(), QStringLiteral("San"));
}

TEST(TextBoxState, FocusEventsBetweenControls) {
  QDialog form;
  auto* a = new TextBox(QStringLiteral("tx_A"), &form);
  auto* b = new TextBox(QStringLiteral("tx_B"), &form);
  QStringList seen;
  QObject::connect(a, &TextBox::GotFocus, [&] { seen << "A+"; });
  QObject::connect(a, &TextBox::LostFocus, [&] { seen << "A-"; });
  QObject::connect(b, &TextBox::GotFocus, [&] { seen << "B+"; });
  QObject::connect(b, &TextBox::LostFocus, [&] { seen << "B-"; });
  form.show();
  QApplication::setActiveWindow(&form);  // the first control gets the focus
  b->setFocus();
  EXPECT_EQ(seen, QStringList({"A+", "A-", "B+"}));
  QDialog other;  // another window (a message box) and back: no events
  other.show();
  QApplication::setActiveWindow(&other);
  QApplication::setActiveWindow(&form);
  EXPECT_EQ(seen.size(), 3);
  EXPECT_TRUE(b->hasFocus());
  a->setFocus();
  EXPECT_EQ(seen, QStringList({"A+", "A-", "B+", "B-", "A+"}));
}

// A NUL character pasted from a binary source is left out, also in boxes
// without a key filter (it would make the save fail later).
TEST(TextBoxKeys, PastedNulCharacterIsLeftOut) {
  const QString withNul = QStringLiteral("Ana") + QChar(0) + QStringLiteral("Bea");
  TextBox box;
  box.SetText(QStringLiteral("xy"));
  box.setCursorPosition(1);
  QGuiApplication::clipboard()->setText(withNul);
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.Text(), QStringLiteral("xAnaBeay"));
  EXPECT_EQ(box.cursorPosition(), 7);
  TextBox filtered;
  filtered.SetKeyFilter(KeyFiltTexto);
  QGuiApplication::clipboard()->setText(withNul);
  QTest::keyClick(&filtered, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(filtered.Text(), QStringLiteral("AnaBea"));
  TextBoxML ml(QStringLiteral("Texto"), nullptr);
  QGuiApplication::clipboard()->setText(withNul);
  ml.paste();
  EXPECT_EQ(ml.Text(), QStringLiteral("AnaBea"));
}

TEST(TextBoxML, CrLfTextAndFilteredPaste) {
  TextBoxML box(QStringLiteral("Texto"), nullptr);
  box.SetText(QStringLiteral("uno\r\ndos"));
  EXPECT_EQ(box.Text(), QStringLiteral("uno\r\ndos"));
  box.SetMaxLength(10);
  box.SetSelStart(8);
  QGuiApplication::clipboard()->setText(QStringLiteral("tres"));
  box.paste();
  EXPECT_EQ(box.Text(), QStringLiteral("uno\r\ndostr"));  // 10 characters at most
  box.SetText(QString());
  box.SetMaxLength(0);
  box.SetKeyFilter(KeyFiltTexto);
  QGuiApplication::clipboard()->setText(QString::fromUtf8("a\xC2\xBC" "b"));  // ¼ is a stored-text marker
  box.paste();
  EXPECT_EQ(box.Text(), QStringLiteral("ab"));
}

TEST(ComboBoxItems, AddingSelectsNothingAndItemDataFollowsItems) {
  ComboBox cb(QStringLiteral("Cb_Region"), nullptr);
  int clicks = 0;
  QObject::connect(&cb, &ComboBox::Click, [&] { ++clicks; });
  cb.AddItem(QStringLiteral("Tarapacá"));
  cb.SetItemData(cb.NewIndex(), 1);
  cb.AddItem(QStringLiteral("Antofagasta"));
  cb.SetItemData(cb.NewIndex(), 2);
  EXPECT_EQ(cb.ListIndex(), -1);
  EXPECT_EQ(cb.Text(), QString());
  EXPECT_FALSE(cb.DataChanged());
  EXPECT_EQ(clicks, 0);
  cb.SetListIndex(1);
  EXPECT_EQ(cb.ItemData(cb.ListIndex()), 2);
  EXPECT_EQ(cb.Text(), QStringLiteral("Antofagasta"));
  EXPECT_TRUE(cb.DataChanged());
  EXPECT_EQ(clicks, 1);
  cb.RemoveItem(1);
  EXPECT_EQ(cb.ListIndex(), -1);
  EXPECT_EQ(cb.NewIndex(), -1);
  // Out-of-range positions read empty and are not written.
  EXPECT_EQ(cb.List(5), QString());
  EXPECT_EQ(cb.ItemData(-1), 0);
  cb.SetListIndex(7);
  EXPECT_EQ(cb.ListIndex(), -1);
}

// Opening a list with the mouse, choosing in it and closing it keep the focus
// on the list: it raises no LostFocus of its own (a check on leaving the list
// would stop the user before he could choose).
TEST(ComboBoxFocus, OpeningTheListWithTheMouseIsNoLostFocus) {
  QDialog form;
  auto* box = new TextBox(QStringLiteral("tx_A"), &form);
  auto* cb = new ComboBox(QStringLiteral("cb_B"), &form);
  cb->move(0, 40);
  cb->AddItem(QStringLiteral("uno"));
  cb->AddItem(QStringLiteral("dos"));
  QStringList seen;
  QObject::connect(cb, &ComboBox::GotFocus, [&] { seen << "B+"; });
  QObject::connect(cb, &ComboBox::LostFocus, [&] { seen << "B-"; });
  form.show();
  QApplication::setActiveWindow(&form);
  box->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::mouseClick(cb, Qt::LeftButton);
  QTest::qWait(50);
  EXPECT_EQ(seen, QStringList({"B+"}));
  cb->hidePopup();
  QTest::qWait(50);
  EXPECT_EQ(seen, QStringList({"B+"}));
  EXPECT_TRUE(cb->hasFocus());
  box->setFocus();
  EXPECT_EQ(seen, QStringList({"B+", "B-"}));
}

TEST(ComboBoxItems, SortedBoxPlacesNewItems) {
  ComboBox cb;
  cb.SetSorted(true);
  cb.AddItem(QStringLiteral("B"));
  cb.AddItem(QStringLiteral("a"));
  EXPECT_EQ(cb.NewIndex(), 0);
  cb.AddItem(QStringLiteral("C"));
  EXPECT_EQ(cb.NewIndex(), 2);
  EXPECT_EQ(cb.List(0), QStringLiteral("a"));
}

TEST(ComboBoxItems, LockedListIgnoresTheUserOnly) {
  ComboBox cb;
  cb.AddItem(QStringLiteral("uno"));
  cb.AddItem(QStringLiteral("dos"));
  cb.SetListIndex(0);
  cb.SetLocked(true);
  QTest::keyClick(&cb, Qt::Key_Down);
  EXPECT_EQ(cb.ListIndex(), 0);
  cb.SetListIndex(1);
  EXPECT_EQ(cb.ListIndex(), 1);
  cb.SetLocked(false);
  QTest::keyClick(&cb, Qt::Key_Up);
  EXPECT_EQ(cb.ListIndex(), 0);
}

TEST(ComboBoxItems, EditableComboKeepsTypedTextWhileFilling) {
  ComboBox cb(nullptr, ComboBox::DropdownCombo);
  cb.SetText(QStringLiteral("escrito"));
  cb.AddItem(QStringLiteral("uno"));
  EXPECT_EQ(cb.Text(), QStringLiteral("escrito"));
  EXPECT_EQ(cb.ListIndex(), -1);
}

TEST(ComboBoxItems, EditableComboFiltersTypedAndPastedText) {
  ComboBox cb(QStringLiteral("Cb_Ano"), nullptr, ComboBox::DropdownCombo);
  cb.keys.keyFilter = KeyFiltEntero;
  QTest::keyClicks(&cb, QStringLiteral("2a0"));
  QGuiApplication::clipboard()->setText(QStringLiteral("2-4"));
  QTest::keyClick(&cb, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(cb.Text(), QStringLiteral("2024"));
  EXPECT_TRUE(cb.DataChanged());
  EXPECT_EQ(TestBeeps(), 2);  // the letter, and once for the paste
}

TEST(ListBoxSelection, MultiSelectKeepsSelectionWhenNoItemIsCurrent) {
  ListBox ls(QStringLiteral("ls_Empl"), nullptr, 1);
  for (auto t : {"(todos)", "Ana", "Beto", "Carla"}) ls.AddItem(QString::fromUtf8(t));
  ls.SetSelected(1, true);
  ls.SetSelected(3, true);
  ls.SetListIndex(3);
  EXPECT_EQ(ls.SelCount(), 2);
  ls.SetListIndex(-1);
  EXPECT_EQ(ls.ListIndex(), -1);
  EXPECT_EQ(ls.SelCount(), 2);
  EXPECT_TRUE(ls.Selected(3));
  EXPECT_TRUE(ls.DataChanged());
}

TEST(ListBoxSelection, CheckBoxesAreTheSelection) {
  ListBox ls(nullptr, 1, true);
  ls.AddItem(QStringLiteral("a"));
  ls.AddItem(QStringLiteral("b"));
  ls.SetItemData(1, 42);
  ls.SetSelected(1, true);
  EXPECT_EQ(ls.SelCount(), 1);
  EXPECT_EQ(ls.item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(ls.ItemData(1), 42);
}

TEST(ListBoxSelection, SingleSelectFollowsListIndex) {
  ListBox ls;
  ls.AddItem(QStringLiteral("a"));
  ls.AddItem(QStringLiteral("b"));
  EXPECT_EQ(ls.ListIndex(), -1);
  ls.SetListIndex(1);
  EXPECT_TRUE(ls.Selected(1));
  EXPECT_EQ(ls.Text(), QStringLiteral("b"));
  ls.SetListIndex(-1);
  EXPECT_EQ(ls.SelCount(), 0);
}

// Marking many items at once gives what marking them one by one gives: the
// marked items and no other selected, with runs of them and single ones; the
// count of the selection follows, also where the user's ranges overlap.
TEST(ListBoxSelection, RowsSelectedAtOnceAsOneByOne) {
  const std::vector<bool> marcas = {true, true, false, true, false, false, true, true, true, false, true};
  const struct {
    const char* what;
    int multi;
    bool checks;
    int selected;  // how many end selected
  } casos[] = {{"multi", 1, false, 7}, {"extended", 2, false, 7}, {"check boxes", 1, true, 7}, {"single", 0, false, 1}};
  for (const auto& c : casos) {
    ListBox uno(nullptr, c.multi, c.checks), todos(nullptr, c.multi, c.checks);
    for (int i = 0; i < 12; ++i) {
      uno.AddItem(QString::number(i));
      todos.AddItem(QString::number(i));
    }
    todos.SetSelected(2, true);  // replaced by the marks
    int clicks = 0;
    QObject::connect(&todos, &ListBox::Click, [&] { ++clicks; });
    for (int i = 0; i < static_cast<int>(marcas.size()) && (c.multi != 0 || c.checks || i == 0); ++i)
      uno.SetSelected(i, marcas[i]);
    todos.SetSelectedRows(marcas);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(todos.Selected(i), uno.Selected(i)) << c.what << " item " << i;
    EXPECT_EQ(todos.SelCount(), c.selected) << c.what;
    EXPECT_EQ(uno.SelCount(), c.selected) << c.what;
    if (c.multi != 0 && !c.checks) EXPECT_EQ(clicks, 1) << c.what;
    todos.SetSelectedRows({});
    EXPECT_EQ(todos.SelCount(), 0) << c.what;
  }
  ListBox ls(nullptr, 1);
  for (int i = 0; i < 10; ++i) ls.AddItem(QString::number(i));
  ls.selectionModel()->select(QItemSelection(ls.model()->index(1, 0), ls.model()->index(5, 0)), QItemSelectionModel::Select);
  ls.selectionModel()->select(QItemSelection(ls.model()->index(4, 0), ls.model()->index(8, 0)), QItemSelectionModel::Select);
  EXPECT_EQ(ls.SelCount(), 8);
}

TEST(CheckAndOption, ValuesAndEditedFlags) {
  CheckBox ck(QStringLiteral("ck_Vigente"), QStringLiteral("Vigente"), nullptr);
  int clicks = 0;
  QObject::connect(&ck, &CheckBox::Click, [&] { ++clicks; });
  ck.SetValue(2);
  EXPECT_EQ(ck.Value(), 2);
  ck.click();  // a grayed box becomes checked
  EXPECT_EQ(ck.Value(), 1);
  ck.click();
  EXPECT_EQ(ck.Value(), 0);
  EXPECT_EQ(clicks, 3);
  EXPECT_TRUE(ck.DataChanged());

  QWidget frame;
  OptionButton a(QStringLiteral("op_A"), QStringLiteral("A"), &frame);
  OptionButton b(QStringLiteral("op_B"), QStringLiteral("B"), &frame);
  a.SetValue(true);
  b.click();
  EXPECT_FALSE(a.Value());
  EXPECT_TRUE(b.Value());
}

TEST(CommandButtons, EscPressesTheCancelButton) {
  QDialog form;
  auto* ok = new CommandButton(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"), &form);
  auto* cancel = new CommandButton(QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar"), &form);
  auto* box = new TextBox(QStringLiteral("tx_A"), &form);
  cancel->SetCancel(true);
  int pressed = 0;
  QObject::connect(cancel, &CommandButton::Click, [&] { ++pressed; });
  form.show();
  QApplication::setActiveWindow(&form);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(FormCancelButton(&form), cancel);
  EXPECT_NE(FormCancelButton(&form), ok);
  // Esc in an open list closes the list only: the form and what was typed stay.
  auto* list = new ComboBox(QStringLiteral("cb_A"), &form);
  list->AddItem(QStringLiteral("uno"));
  list->AddItem(QStringLiteral("dos"));
  list->show();
  list->setFocus();
  list->showPopup();
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_FALSE(popup->isVisible());
  QTest::keyClick(list, Qt::Key_Escape);  // the list closed: Esc is the form's again
  EXPECT_EQ(pressed, 2);
}

TEST(ControlTypes, ClassicTypeNames) {
  QWidget form;
  struct {
    QObject* ctl;
    const char* type;
  } cases[] = {
      {new TextBox(&form), "TextBox"},       {new TextBoxML(&form), "TextBox"},
      {new ComboBox(&form), "ComboBox"},     {new ListBox(&form), "ListBox"},
      {new CheckBox(&form), "CheckBox"},     {new OptionButton(&form), "OptionButton"},
      {new CommandButton(&form), "CommandButton"}, {new Label(&form), "Label"},
      {new Frame(&form), "Frame"},           {new PictureBox(&form), "PictureBox"},
      {new Timer(&form), "Timer"},           {new ProgressBar(&form), "ProgressBar"},
      {new TabStrip(&form), "TabStrip"},     {new TreeView(&form), "TreeView"},
  };
  for (auto& c : cases) EXPECT_EQ(CtlTypeName(c.ctl), QString::fromLatin1(c.type));
  EXPECT_FALSE(CtlHasDataChanged(cases[7].ctl));  // a button has no edited flag
}

TEST(ControlLook, TwipsAndColours) {
  QWidget w;
  CtlMove(&w, 1500, 300, 3000, 315);
  EXPECT_EQ(w.geometry(), QRect(100, 20, 200, 21));
  EXPECT_EQ(CtlWidth(&w), 3000);
  TextBox box;
  EXPECT_EQ(CtlBackColor(&box), VbColors::WindowBackground);
  SetCtlBackColor(&box, VbColors::LightYellow);
  EXPECT_EQ(CtlBackColor(&box), VbColors::LightYellow);
  EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 255, 192));
  EXPECT_EQ(VbColor(0xFF0000), QColor(0, 0, 255));  // blue is the high byte
}

TEST(Labels, AccessKeyMarkIsNotShown) {
  Label la(QStringLiteral("la_X"), QStringLiteral("&Hoy && mañana"), nullptr);
  EXPECT_EQ(la.text(), QStringLiteral("Hoy & mañana"));
  EXPECT_EQ(la.Caption(), QStringLiteral("&Hoy && mañana"));
}

TEST(TreeViews, KeyedNodes) {
  TreeView tv;
  ASSERT_NE(tv.AddNode(QString(), QStringLiteral("R"), QStringLiteral("Raíz")), nullptr);
  ASSERT_NE(tv.AddNode(QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("Hijo")), nullptr);
  EXPECT_EQ(tv.AddNode(QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("otro")), nullptr);
  EXPECT_EQ(tv.AddNode(QStringLiteral("X"), QStringLiteral("B"), QStringLiteral("huérfano")), nullptr);
  EXPECT_EQ(tv.NodeCount(), 2);
  tv.SetSelectedKey(QStringLiteral("A"));
  EXPECT_EQ(tv.SelectedKey(), QStringLiteral("A"));
  tv.RemoveNode(QStringLiteral("R"));
  EXPECT_EQ(tv.Node(QStringLiteral("A")), nullptr);
}

// Ctrl+A selects a box's text whatever its filter; Enter in a box whose
// filter refuses it (a password box) is the click of the default button.
TEST(TextBoxKeys, CtrlASelectsAndEnterClicksTheDefaultButton) {
  QDialog dlg;
  auto* box = new TextBox(QStringLiteral("Tx_Clave2"), &dlg);
  box->SetKeyFilter(KeyFiltTexto);
  box->setEchoMode(QLineEdit::Password);
  auto* ok = new CommandButton(QStringLiteral("bt_OK"), QStringLiteral("Aceptar"), &dlg);
  ok->SetDefault(true);
  int clicks = 0;
  QObject::connect(ok, &QPushButton::clicked, &dlg, [&] { ++clicks; });
  dlg.show();
  box->setFocus();
  QTest::keyClicks(box, QStringLiteral("clave"));
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(box->SelText(), QStringLiteral("clave"));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(TestBeeps(), 0);
  // Without a default button Enter stays the box's key (the filter refuses it).
  ok->SetDefault(false);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  TextBoxML ml(QStringLiteral("tx_Obs"), nullptr);
  ml.SetText(QStringLiteral("uno\r\ndos"));
  QTest::keyClick(&ml, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(ml.textCursor().selectedText().size(), 7);
}
}  // namespace
