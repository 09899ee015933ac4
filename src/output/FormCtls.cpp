/*
 * Walks a form's widget tree into the list of controls the printers read, and reads classic
 * control properties from whichever class a control turns out to be. Collect recurses depth-first,
 * so a container's inner controls come straight after the container itself. The property readers
 * try the project's control classes before the plain Qt classes, and the first cast that matches
 * decides which property is read.
 */
#include "FormCtls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

#include "Controls.h"
#include "FEd3Grid.h"
#include "FlexGrid.h"
#include "LineCtl.h"

namespace {

// The four listed classes, and their subclasses, are containers. Otherwise the exact class name
// must be QWidget or QFrame, so a widget derived from either of those (a QLabel, for one) is not
// entered.
bool IsContainer(const QWidget* w) {
  if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const PictureBox*>(w) ||
      qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w))
    return true;
  const QString cls = QString::fromLatin1(w->metaObject()->className());
  return cls == QLatin1String("QWidget") || cls == QLatin1String("QFrame");
}

void Collect(QWidget* parent, std::vector<QWidget*>& out) {
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // Top-level windows parented to the form are skipped along with their contents. Non-widget
    // children, such as layouts, fail the cast and are passed over.
    if (!w || w->isWindow()) continue;
    out.push_back(w);
    if (IsContainer(w)) Collect(w, out);
  }
}

}  // namespace

std::vector<QWidget*> FormControls(QWidget* form) {
  std::vector<QWidget*> out;
  if (form) Collect(form, out);
  return out;
}

QString CtlTypeLower(const QWidget* w) { return CtlTypeName(w).toLower(); }

QString CtlCaptionText(const QWidget* w) {
  // The order matters: Label and ComboBox are tried before QLabel and QComboBox, so a widget that
  // casts to both answers through the project accessor.
  if (auto* l = qobject_cast<const Label*>(w)) return l->Caption();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* t = dynamic_cast<const TextCtl*>(w)) return t->Text();
  if (auto* c = qobject_cast<const ComboBox*>(w)) return c->Text();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  return QString();
}

int CtlAlignmentOf(const QWidget* w) {
  if (auto* l = qobject_cast<const Label*>(w)) return l->Alignment();
  if (auto* t = qobject_cast<const TextBox*>(w)) return t->Alignment();
  if (qobject_cast<const QAbstractButton*>(w)) return CtlBoxAlignment(w);
  return 0;
}

bool CtlIsMultiLine(const QWidget* w) { return qobject_cast<const TextBoxML*>(w) != nullptr; }

int CtlValueOf(const QWidget* w) {
  if (auto* c = qobject_cast<const CheckBox*>(w)) return c->Value();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->isChecked() ? 1 : 0;
  return 0;
}

int CtlListIndex(const QWidget* w) {
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentIndex();
  return -1;
}

long CtlForeColorOf(const QWidget* w) {
  if (!w) return 0;
  const long c = CtlForeColor(w);
  // A value with the high bit set goes through VbColor and VbColorOf to become a plain colour. Any
  // other value is returned as it is.
  return (c & 0x80000000L) ? VbColorOf(VbColor(c)) : c;
}

FlexGrid* CtlFlexGrid(QWidget* w) {
  if (auto* g = qobject_cast<FlexGrid*>(w)) return g;
  if (auto* e = qobject_cast<FEd3Grid*>(w)) return e->FlxGrid();
  return nullptr;
}

bool CtlContainerOffsets(const QWidget* ctl, const QWidget* form, bool tagH, bool hiddenSkips, long& dx,
                         long& dy) {
  dx = dy = 0;
  // The walk starts at the parent, so the control's own Left and Top are not added. It stops
  // before the form, so the form's own offset is not counted either.
  for (const QWidget* c = ctl ? ctl->parentWidget() : nullptr; c && c != form; c = c->parentWidget()) {
    if (tagH && CtlTag(c) == QLatin1String("h")) return false;
    if (hiddenSkips && c->isHidden()) return false;
    dx += CtlLeft(c);
    dy += CtlTop(c);
  }
  return true;
}

void GridSetCellKeepView(FlexGrid* g, int row, int col) {
  const int top = g->TopRow(), left = g->LeftCol();
  g->SetRow(row);
  if (col >= 0) g->SetCol(col);
  // SetRow and SetCol may scroll the grid. TopRow and LeftCol are put back only when they actually
  // moved.
  if (g->TopRow() != top) g->SetTopRow(top);
  if (g->LeftCol() != left) g->SetLeftCol(left);
}
