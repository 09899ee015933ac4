/*
 * Line is a widget that ignores the mouse, covers the pixel box of its two end points widened by
 * the border width, and repaints the segment after each change. The other functions keep classic
 * control settings in dynamic properties and mirror them onto the matching Qt widgets.
 */
#include "LineCtl.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <algorithm>

Line::Line(QWidget* parent) : QWidget(parent) {
  setProperty("vbTypeName", QStringLiteral("Line"));
  // Clicks pass through to the controls underneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  place();
}

Line::Line(const QString& name, QWidget* parent, int x1, int y1, int x2, int y2) : Line(parent) {
  setObjectName(name);
  SetEnds(x1, y1, x2, y2);
}

void Line::SetEnds(int x1, int y1, int x2, int y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  place();
}

void Line::SetBorderWidth(int px) {
  borderWidth_ = std::max(1, px);
  place();
}

void Line::SetBorderColor(long c) {
  borderColor_ = c;
  update();
}

void Line::place() {
  const int pad = borderWidth_;
  const int l = TwipsToPx(std::min(x1_, x2_)) - pad, t = TwipsToPx(std::min(y1_, y2_)) - pad;
  const int r = TwipsToPx(std::max(x1_, x2_)) + pad, b = TwipsToPx(std::max(y1_, y2_)) + pad;
  // Ends at pixels (10,20) and (50,20) with width 1 give geometry (9,19) of 43 by 3; the +1 keeps
  // the end pixels inside.
  setGeometry(l, t, r - l + 1, b - t + 1);
  update();
}

void Line::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(VbColor(borderColor_), borderWidth_));
  // The ends are in container coordinates; subtracting the widget's top-left corner draws them in
  // its own.
  const QPoint o = geometry().topLeft();
  p.drawLine(QPoint(TwipsToPx(x1_), TwipsToPx(y1_)) - o, QPoint(TwipsToPx(x2_), TwipsToPx(y2_)) - o);
}

int CtlBorderStyle(const QWidget* w) {
  if (!w) return 0;
  const QVariant v = w->property("BorderStyle");
  // A property set earlier wins; otherwise the style is read from the widget's frame.
  if (v.isValid()) return v.toInt();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->hasFrame() ? 1 : 0;
  if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return e->frameShape() == QFrame::NoFrame ? 0 : 1;
  if (qobject_cast<const QGroupBox*>(w)) return 1;
  return 0;
}

void SetCtlBorderStyle(QWidget* w, int style) {
  if (!w) return;
  w->setProperty("BorderStyle", style);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setFrame(style != 0);
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setFrameShape(style != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
  if (auto* g = qobject_cast<QGroupBox*>(w)) g->setFlat(style == 0);
  w->update();
}

bool CtlAutoSize(const QWidget* w) { return w && w->property("AutoSize").toBool(); }

void SetCtlAutoSize(QWidget* w, bool on) {
  if (!w) return;
  w->setProperty("AutoSize", on);
  // Turning it off leaves the current size.
  if (on) w->adjustSize();
}

int CtlBoxAlignment(const QWidget* w) {
  // Only buttons report 1; the right side is stored as the right-to-left layout direction.
  return w && qobject_cast<const QAbstractButton*>(w) && w->layoutDirection() == Qt::RightToLeft ? 1 : 0;
}

void SetCtlBoxAlignment(QWidget* w, int a) {
  if (w) w->setLayoutDirection(a == 1 ? Qt::RightToLeft : Qt::LeftToRight);
}
