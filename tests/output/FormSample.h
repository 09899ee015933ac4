#pragma once
// A sample form with every kind of control the form printers and the PDF
// writer draw, laid out in twips; it stands in for the employee card and the
// payslip views in the tests.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <memory>

#include "Controls.h"
#include "Ctl.h"
#include "FlexGrid.h"
#include "LineCtl.h"

struct SampleForm {
  std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
  QWidget* f = form.get();

  template <class T>
  T* Put(T* w, int l, int t, int wd, int h, const QString& tag = QString()) {
    CtlMove(w, l, t, wd, h);
    if (!tag.isEmpty()) SetCtlTag(w, tag);
    return w;
  }

  // A picture of a red disc on a transparent ground.
  static QPixmap Disc(int w, int h, QColor c = Qt::red) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(2, 2, w - 4, h - 4);
    return QPixmap::fromImage(img);
  }

  static void Font(QWidget* w, double size = 8, bool bold = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(size);
    f.setBold(bold);
    w->setFont(f);
  }
};

#include "PrintSurface.h"

// With ZDR_SHOT_DIR set, a recorded page is saved there as a PNG (one pixel
// per 10 twips) to be looked at.
inline void ShotPrtPage(const PrtDoc& doc, int page, const QString& name) {
  const QString dir = qEnvironmentVariable("ZDR_SHOT_DIR");
  if (dir.isEmpty()) return;
  QImage img(int(doc.width / 10), int(doc.height / 10), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.scale(0.1, 0.1);
  PaintPrtPage(p, doc, page);
  p.end();
  img.save(dir + "/" + name + ".png");
}
