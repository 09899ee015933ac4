/*
 * Turns the forms' classic measures into Qt ones: twips into pixels and back, classic colour
 * numbers into QColor, and classic type names from each widget's Qt class. A control's Tag and its
 * set back and fore colours are kept as dynamic properties on the widget. The getters read those
 * properties back, and fall back to defaults when a colour was never set. DataChanged and Locked
 * are reached by casting to the control classes of Controls.h and the grids. Controls that match
 * no class read as unchanged or unlocked, and ignore sets.
 */
#include "Ctl.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariant>
#include <QWidget>
#include <cmath>

#include "Controls.h"
#include "FEd3Grid.h"
#include "FlexGrid.h"

// std::lround rounds to the nearest pixel, with halves away from zero.
int TwipsToPx(double twips) {
  return int(std::lround(twips / kTwipsPerPixel));
}

// The pixel advance of the text in the widget's font (the application font when w is null), plus a
// 150-twip margin, and never below minTwips.
int AnchoTextoTwips(const QWidget* w, const QString& text, int minTwips) {
  const QFont f = w ? w->font() : QApplication::font();
  const int px = QFontMetrics(f).horizontalAdvance(text);
  return std::max(minTwips, PxToTwips(px) + 150);
}

// Sized for the widest form of that text, and at least 1050 twips.
int AnchoRutTwips(const QWidget* w) { return AnchoTextoTwips(w, QStringLiteral("99.999.999-K"), 1050); }

// With the high bit set, the low byte picks a palette role of the application palette, and unknown
// indexes fall back to Window. Otherwise the bytes are red, green and blue from the lowest up,
// e.g. 0x00FF8000 gives red 0, green 128, blue 255.
QColor VbColor(long c) {
  if (c & 0x80000000L) {
    const QPalette pal = QApplication::palette();
    switch (int(c & 0xFF)) {
      case 0x00: return pal.color(QPalette::Button);
      case 0x01: return pal.color(QPalette::Window);
      case 0x02: return pal.color(QPalette::Highlight);
      case 0x05: return pal.color(QPalette::Base);
      case 0x06: return pal.color(QPalette::Shadow);
      case 0x07: return pal.color(QPalette::WindowText);
      case 0x08: return pal.color(QPalette::Text);
      case 0x09: return pal.color(QPalette::HighlightedText);
      case 0x0D: return pal.color(QPalette::Highlight);
      case 0x0E: return pal.color(QPalette::HighlightedText);
      case 0x0F: return pal.color(QPalette::Button);
      case 0x10: return pal.color(QPalette::Mid);
      case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);
      case 0x12: return pal.color(QPalette::ButtonText);
      case 0x14: return pal.color(QPalette::Light);
      case 0x15: return pal.color(QPalette::Dark);
      case 0x17: return pal.color(QPalette::ToolTipText);
      case 0x18: return pal.color(QPalette::ToolTipBase);
      default: return pal.color(QPalette::Window);
    }
  }
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Always gives a plain RGB number, so a system colour comes back as its present colour and not as
// its index.
long VbColorOf(const QColor& c) {
  return VbRgb(c.red(), c.green(), c.blue());
}

// A "vbTypeName" property overrides the class tests, and a null control gives an empty string.
// Widgets of no listed kind give their Qt class name.
QString CtlTypeName(const QObject* ctl) {
  if (!ctl) return QString();
  const QVariant v = ctl->property("vbTypeName");
  if (v.isValid()) return v.toString();
  if (qobject_cast<const QLineEdit*>(ctl) || qobject_cast<const QPlainTextEdit*>(ctl) ||
      qobject_cast<const QTextEdit*>(ctl))
    return QStringLiteral("TextBox");
  if (qobject_cast<const QComboBox*>(ctl)) return QStringLiteral("ComboBox");
  if (qobject_cast<const QListWidget*>(ctl)) return QStringLiteral("ListBox");
  if (qobject_cast<const QCheckBox*>(ctl)) return QStringLiteral("CheckBox");
  if (qobject_cast<const QRadioButton*>(ctl)) return QStringLiteral("OptionButton");
  if (qobject_cast<const QPushButton*>(ctl) || qobject_cast<const QToolButton*>(ctl))
    return QStringLiteral("CommandButton");
  if (qobject_cast<const QGroupBox*>(ctl)) return QStringLiteral("Frame");
  if (qobject_cast<const QLabel*>(ctl)) return QStringLiteral("Label");
  if (qobject_cast<const QProgressBar*>(ctl)) return QStringLiteral("ProgressBar");
  if (qobject_cast<const QTabWidget*>(ctl)) return QStringLiteral("TabStrip");
  if (qobject_cast<const QTreeWidget*>(ctl)) return QStringLiteral("TreeView");
  if (qobject_cast<const QTimer*>(ctl)) return QStringLiteral("Timer");
  return QString::fromLatin1(ctl->metaObject()->className());
}

QString CtlTag(const QObject* ctl) {
  return ctl ? ctl->property("Tag").toString() : QString();
}

void SetCtlTag(QObject* ctl, const QString& tag) {
  if (ctl) ctl->setProperty("Tag", tag);
}

// True for any control deriving from DataChangedFlag, whatever its flag holds.
bool CtlHasDataChanged(const QObject* ctl) {
  return dynamic_cast<const DataChangedFlag*>(ctl) != nullptr;
}

bool CtlDataChanged(const QObject* ctl) {
  auto* f = dynamic_cast<const DataChangedFlag*>(ctl);
  return f && f->DataChanged();
}

void SetCtlDataChanged(QObject* ctl, bool on) {
  if (auto* f = dynamic_cast<DataChangedFlag*>(ctl)) f->SetDataChanged(on);
}

int CtlLeft(const QWidget* w) { return PxToTwips(w->x()); }
int CtlTop(const QWidget* w) { return PxToTwips(w->y()); }
int CtlWidth(const QWidget* w) { return PxToTwips(w->width()); }
int CtlHeight(const QWidget* w) { return PxToTwips(w->height()); }

// Left and top are always converted, while a negative width or height keeps the widget's current
// pixel size.
void CtlMove(QWidget* w, int left, int top, int width, int height) {
  const int wpx = width < 0 ? w->width() : TwipsToPx(width);
  const int hpx = height < 0 ? w->height() : TwipsToPx(height);
  w->setGeometry(TwipsToPx(left), TwipsToPx(top), wpx, hpx);
}

namespace {
// Widgets that paint their value on the Base role.
bool UsesBase(const QWidget* w) {
  // QAbstractScrollArea covers the list, tree, plain-text and grid views, which paint their
  // content on Base.
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
         qobject_cast<const QComboBox*>(w);
}
}  // namespace

// Returns the last colour set through SetCtlBackColor, not the palette's colour. Without one, it
// returns the default for the widget's kind.
long CtlBackColor(const QWidget* w) {
  const QVariant v = w->property("vbBackColor");
  if (v.isValid()) return long(v.toLongLong());
  return UsesBase(w) ? VbColors::WindowBackground : VbColors::ButtonFace;
}

// The property is stored before the grid branch, so CtlBackColor reads it for grids too. Grids
// paint the colour themselves and their palette is left alone.
void SetCtlBackColor(QWidget* w, long color) {
  w->setProperty("vbBackColor", qlonglong(color));
  if (auto* g = qobject_cast<FlexGrid*>(w)) {
    g->SetBackColor(color);
    return;
  }
  QPalette pal = w->palette();
  const QColor c = VbColor(color);
  if (UsesBase(w)) {
    pal.setColor(QPalette::Base, c);
  } else {
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    // Without auto-fill, a plain widget does not paint its Window colour, and the new colour would
    // not show.
    w->setAutoFillBackground(true);
  }
  w->setPalette(pal);
}

long CtlForeColor(const QWidget* w) {
  const QVariant v = w->property("vbForeColor");
  if (v.isValid()) return long(v.toLongLong());
  return qobject_cast<const QPushButton*>(w) ? VbColors::ButtonText : VbColors::WindowText;
}

// Only the Active and Inactive groups are set, so disabled controls keep the palette's disabled
// text colours.
void SetCtlForeColor(QWidget* w, long color) {
  w->setProperty("vbForeColor", qlonglong(color));
  if (auto* g = qobject_cast<FlexGrid*>(w)) {
    g->SetForeColor(color);
    return;
  }
  QPalette pal = w->palette();
  const QColor c = VbColor(color);
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::Text, c);
    pal.setColor(group, QPalette::WindowText, c);
    pal.setColor(group, QPalette::ButtonText, c);
  }
  w->setPalette(pal);
}

// TextCtl is not a QObject, so it needs dynamic_cast. It is tested before QLineEdit so that a
// TextBox answers through its own Locked. Any other control reads as unlocked.
bool CtlLocked(const QObject* ctl) {
  if (auto* t = dynamic_cast<const TextCtl*>(ctl)) return t->Locked();
  if (auto* c = qobject_cast<const ComboBox*>(ctl)) return c->Locked();
  if (auto* l = qobject_cast<const ListBox*>(ctl)) return l->Locked();
  if (auto* g = qobject_cast<const FEd3Grid*>(ctl)) return g->ReadOnly();
  if (auto* e = qobject_cast<const QLineEdit*>(ctl)) return e->isReadOnly();
  return false;
}

// Same order of tests as CtlLocked, and other controls are left as they are.
void SetCtlLocked(QObject* ctl, bool on) {
  if (auto* t = dynamic_cast<TextCtl*>(ctl)) t->SetLocked(on);
  else if (auto* c = qobject_cast<ComboBox*>(ctl)) c->SetLocked(on);
  else if (auto* l = qobject_cast<ListBox*>(ctl)) l->SetLocked(on);
  else if (auto* g = qobject_cast<FEd3Grid*>(ctl)) g->SetReadOnly(on);
  else if (auto* e = qobject_cast<QLineEdit*>(ctl)) e->setReadOnly(on);
}
