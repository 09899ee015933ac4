/*
 * Lays a form out as a stack of levels, each a container widget with its own two-column grid:
 * column 0 holds labels, column 1 holds fields, and unlabelled controls span both. The constructor
 * builds an outer box layout holding the form's grid and a separate button row or column, and
 * pushes the form as the bottom level, which End calls never pop. Each control method creates its
 * widget under the top level's container and hands it to place. place puts it in that level's grid
 * or, between BeginRow/BeginFieldRow and EndRow, in the open horizontal row. Begin calls push a
 * level and the matching End pops it, so they must nest.
 */
#include "FormBuilder.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Scrolls up and down only: as wide as its content (with room for the scroll
// bar), as tall as the content when there is room, a few lines when not.
class ScrollVertical : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  // The height is the content's full height plus the frame, so the area asks for no scrolling when
  // the screen has room.
  QSize sizeHint() const override {
    const int alto = widget() ? widget()->sizeHint().height() : 0;
    return QSize(Ancho(), alto + 2 * frameWidth());
  }
  // A minimum of six text lines lets the window shrink below the content, and then the vertical
  // bar appears; the width never shrinks.
  QSize minimumSizeHint() const override { return QSize(Ancho(), 6 * fontMetrics().height()); }

 private:
  // Reserves the vertical scroll bar's width even while the bar is hidden, so showing it never
  // squeezes the content.
  int Ancho() const {
    const int w = widget() ? widget()->sizeHint().width() : 0;
    return w + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
  }
};
}  // namespace

FormBuilder::FormBuilder(QWidget* form, const QString& caption, ButtonPlace place) : form_(form) {
  if (!caption.isNull()) form->setWindowTitle(caption);
  QBoxLayout* outer = place == ButtonsRight ? static_cast<QBoxLayout*>(new QHBoxLayout(form))
                                            : static_cast<QBoxLayout*>(new QVBoxLayout(form));
  auto* content = new QGridLayout;
  content->setColumnStretch(1, 1);
  outer->addLayout(content, 1);
  if (place == ButtonsRight) {
    buttons_ = new QVBoxLayout;
    outer->addLayout(buttons_);
    // A zero stretch after the buttons of a right-hand column pushes them to the top; Button
    // inserts before this last item, so it always stays last.
    buttons_->addStretch(0);
  } else {
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    outer->addLayout(buttons_);
  }
  // Kept on the layout so Button can tell which end of buttons_ takes new buttons.
  buttons_->setProperty("atRight", place == ButtonsRight);
  levels_.push_back({form, content});
}

Qt::Alignment FormBuilder::labelAlignment(bool wide) const {
  // With labelsFill_ set, the label of a non-wide row gets no alignment and so fills its grid
  // cell.
  if (labelsFill_ && !wide) return {};
  return Qt::AlignLeft | (wide ? Qt::AlignTop : Qt::AlignVCenter);
}

void FormBuilder::place(QWidget* w, const QString& label, bool wide, bool natural) {
  Level& lv = levels_.back();
  Label* la = nullptr;
  if (!label.isEmpty()) {
    la = new Label(QString(), label, lv.box);
    la->setBuddy(w);
  }
  // Inside an open row the control joins the row and lv.row does not advance; EndRow advances it
  // once for the whole row.
  if (lv.line) {
    // The field-row label waits for the row's first control to become its buddy, then is cleared
    // so later controls don't take it.
    if (lv.lineLabel) {
      lv.lineLabel->setBuddy(w);
      lv.lineLabel = nullptr;
    }
    if (la) lv.line->addWidget(la);
    lv.line->addWidget(w, wide ? 1 : 0);
    return;
  }
  if (la) {
    lv.grid->addWidget(la, lv.row, 0, labelAlignment(wide));
    lv.grid->addWidget(w, lv.row, 1);
  } else if (natural) {
    // natural: left-aligned at its own size instead of stretched across both columns.
    lv.grid->addWidget(w, lv.row, 0, 1, 2, Qt::AlignLeft);
  } else {
    lv.grid->addWidget(w, lv.row, 0, 1, 2);
  }
  // A wide control's row takes the spare height; hasWide tells EndTop not to add a stretch row
  // below.
  if (wide) {
    lv.grid->setRowStretch(lv.row, 1);
    lv.hasWide = true;
  }
  ++lv.row;
}

TextBox* FormBuilder::Text(const QString& name, const QString& label, int maxLength) {
  auto* t = new TextBox(name, parentNow());
  t->SetMaxLength(maxLength);
  place(t, label, false);
  return t;
}

TextBoxML* FormBuilder::Memo(const QString& name, const QString& label, int maxLength) {
  auto* t = new TextBoxML(name, parentNow());
  t->SetMaxLength(maxLength);
  place(t, label, true);
  return t;
}

ComboBox* FormBuilder::Combo(const QString& name, const QString& label, int style) {
  auto* c = new ComboBox(name, parentNow(), style);
  place(c, label, false);
  return c;
}

ListBox* FormBuilder::List(const QString& name, const QString& label, int multiSelect, bool checkBoxes) {
  auto* l = new ListBox(name, parentNow(), multiSelect, checkBoxes);
  place(l, label, true);
  return l;
}

CheckBox* FormBuilder::Check(const QString& name, const QString& caption) {
  auto* c = new CheckBox(name, caption, parentNow());
  place(c, QString(), false);
  return c;
}

OptionButton* FormBuilder::Option(const QString& name, const QString& caption) {
  auto* o = new OptionButton(name, caption, parentNow());
  place(o, QString(), false);
  return o;
}

Label* FormBuilder::Lbl(const QString& name, const QString& caption) {
  auto* l = new Label(name, caption, parentNow());
  place(l, QString(), false);
  return l;
}

void FormBuilder::setupButton(CommandButton* b, ButtonRole role) {
  if (role == Default) b->SetDefault(true);
  if (role == Cancel) b->SetCancel(true);
}

CommandButton* FormBuilder::Button(const QString& name, const QString& caption, ButtonRole role) {
  auto* b = new CommandButton(name, caption, form_);
  setupButton(b, role);
  // For a right-hand column, count()-1 is the trailing stretch: with two buttons present the
  // stretch is item 2, so the third button goes to index 2 and the stretch moves to 3.
  if (buttons_->property("atRight").toBool()) buttons_->insertWidget(buttons_->count() - 1, b);
  else buttons_->addWidget(b);
  return b;
}

CommandButton* FormBuilder::LeadButton(const QString& name, const QString& caption, ButtonRole role) {
  auto* b = new CommandButton(name, caption, form_);
  setupButton(b, role);
  // leadButtons_ counts the lead buttons so each lands after the previous ones (index 0, then 1,
  // and so on), before a bottom row's stretch or a right column's Button buttons.
  buttons_->insertWidget(leadButtons_++, b);
  return b;
}

CommandButton* FormBuilder::InlineButton(const QString& name, const QString& caption, ButtonRole role) {
  auto* b = new CommandButton(name, caption, parentNow());
  setupButton(b, role);
  place(b, QString(), false, true);
  return b;
}

FlexGrid* FormBuilder::Grid(const QString& name) {
  auto* g = new FlexGrid(name, parentNow());
  place(g, QString(), true);
  return g;
}

FEd3Grid* FormBuilder::EdGrid(const QString& name) {
  auto* g = new FEd3Grid(name, parentNow());
  place(g, QString(), true);
  return g;
}

PictureBox* FormBuilder::Picture(const QString& name) {
  auto* p = new PictureBox(name, parentNow());
  place(p, QString(), false);
  return p;
}

ProgressBar* FormBuilder::Progress(const QString& name) {
  auto* p = new ProgressBar(name, parentNow());
  place(p, QString(), false);
  return p;
}

TreeView* FormBuilder::Tree(const QString& name, const QString& label) {
  auto* t = new TreeView(name, parentNow());
  place(t, label, true);
  return t;
}

TabStrip* FormBuilder::Tabs(const QString& name) {
  auto* t = new TabStrip(name, parentNow());
  place(t, QString(), true);
  return t;
}

Timer* FormBuilder::AddTimer(const QString& name, int intervalMs) {
  return new Timer(name, intervalMs, form_);
}

QWidget* FormBuilder::Add(QWidget* w, const QString& label) {
  // A widget that already has a parent keeps it; otherwise it joins the current container.
  if (!w->parentWidget()) w->setParent(parentNow());
  place(w, label, false);
  return w;
}

Frame* FormBuilder::BeginFrame(const QString& name, const QString& caption) {
  auto* f = new Frame(name, caption, parentNow());
  place(f, QString(), false);
  auto* g = new QGridLayout(f);
  g->setColumnStretch(1, 1);
  levels_.push_back({f, g});
  return f;
}

void FormBuilder::EndFrame() {
  // The bottom level (the form) is never popped, so an extra End call does nothing; unlike EndTop,
  // no stretch row is added.
  if (levels_.size() > 1) levels_.pop_back();
}

QWidget* FormBuilder::BeginTab(TabStrip* tabs, const QString& caption) {
  QWidget* page = tabs->AddTab(caption);
  auto* g = new QGridLayout(page);
  g->setColumnStretch(1, 1);
  levels_.push_back({page, g});
  return page;
}

void FormBuilder::EndTab() { EndTop(); }

void FormBuilder::EndTop() {
  if (levels_.size() > 1) {
    // Keep the controls at the top, unless one takes the height.
    Level& lv = levels_.back();
    // lv.row is the first empty row, so stretching it pushes the placed rows up.
    if (!lv.hasWide) lv.grid->setRowStretch(lv.row, 1);
    levels_.pop_back();
  }
}

QWidget* FormBuilder::BeginScroll(const QString& name) {
  auto* sc = new ScrollVertical(parentNow());
  sc->setObjectName(name);
  sc->setFrameShape(QFrame::NoFrame);
  sc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The inner widget follows the viewport's size, so its grid's column stretch still applies.
  sc->setWidgetResizable(true);
  auto* inner = new QWidget;
  auto* g = new QGridLayout(inner);
  g->setContentsMargins(0, 0, 0, 0);
  g->setColumnStretch(1, 1);
  sc->setWidget(inner);
  place(sc, QString(), true);
  levels_.push_back({inner, g});
  return inner;
}

void FormBuilder::EndScroll() { EndTop(); }

void FormBuilder::BeginRow() {
  Level& lv = levels_.back();
  // A second BeginRow while a row is open is ignored; the row keeps collecting until EndRow.
  if (lv.line) return;
  lv.line = new QHBoxLayout;
  lv.grid->addLayout(lv.line, lv.row, 0, 1, 2);
}

void FormBuilder::BeginFieldRow(const QString& label) {
  Level& lv = levels_.back();
  if (lv.line) return;
  if (!label.isEmpty()) {
    lv.lineLabel = new Label(QString(), label, lv.box);
    lv.grid->addWidget(lv.lineLabel, lv.row, 0, labelAlignment(false));
  }
  lv.line = new QHBoxLayout;
  // The row sits in column 1 only, so its first control starts where the single fields above and
  // below start.
  lv.grid->addLayout(lv.line, lv.row, 1);
}

void FormBuilder::EndRow() {
  Level& lv = levels_.back();
  if (!lv.line) return;
  lv.line = nullptr;
  lv.lineLabel = nullptr;
  ++lv.row;
}

void FormBuilder::Stretch(int factor) {
  Level& lv = levels_.back();
  if (lv.line) {
    lv.line->addStretch(factor);
    return;
  }
  // Outside a row the stretch takes a grid row of its own: after controls in rows 0 to 2,
  // Stretch(2) gives row 3 a stretch of 2 and the next control goes to row 4.
  lv.grid->setRowStretch(lv.row, factor);
  ++lv.row;
}
