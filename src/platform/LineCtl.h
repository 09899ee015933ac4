#pragma once
// The line control of the forms, and the few classic control settings that
// only the form printers and the PDF writer read (a label's AutoSize, the
// BorderStyle of text boxes, frames and picture boxes, the side of a check
// box's box).

#include <QWidget>

#include "Ctl.h"

// A straight line drawn on its container. Its end points (X1, Y1) and
// (X2, Y2) are twips in the container; the widget covers the line's box.
class Line : public QWidget {
  Q_OBJECT
 public:
  explicit Line(QWidget* parent = nullptr);
  Line(const QString& name, QWidget* parent, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0);
  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int X2() const { return x2_; }
  int Y2() const { return y2_; }
  void SetX1(int v) { x1_ = v; place(); }
  void SetY1(int v) { y1_ = v; place(); }
  void SetX2(int v) { x2_ = v; place(); }
  void SetY2(int v) { y2_ = v; place(); }
  void SetEnds(int x1, int y1, int x2, int y2);
  // Width in pixels (at least 1).
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int px);
  long BorderColor() const { return borderColor_; }
  void SetBorderColor(long c);
  QString Tag() const { return CtlTag(this); }
  void SetTag(const QString& tag) { SetCtlTag(this, tag); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void place();
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  int borderWidth_ = 1;
  long borderColor_ = 0;
};

// BorderStyle: 0 none, 1 fixed single. Text boxes follow their frame; frames
// have a border and picture boxes none until set.
int CtlBorderStyle(const QWidget* w);
void SetCtlBorderStyle(QWidget* w, int style);
// A label's AutoSize: its caption stays on one line (false by default).
bool CtlAutoSize(const QWidget* w);
void SetCtlAutoSize(QWidget* w, bool on);
// The side of a check box's or option button's box: 0 left, 1 right.
int CtlBoxAlignment(const QWidget* w);
void SetCtlBoxAlignment(QWidget* w, int a);
