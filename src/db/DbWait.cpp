// The waiting text of a lock wait: a small window over the active one, so
// the user sees why the program does not answer for a while.
#include <QApplication>
#include <QLabel>
#include <QPointer>

#include "Db.h"

void DbDefaultWaitNotice(const QString& text) {
  static QPointer<QLabel> notice;
  if (text.isEmpty()) {
    if (notice) notice->hide();
    return;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (!notice) {
    notice = new QLabel;
    notice->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    notice->setAttribute(Qt::WA_ShowWithoutActivating);
    notice->setFrameStyle(QFrame::Box | QFrame::Plain);
    notice->setMargin(12);
    notice->setObjectName(QStringLiteral("DbWaitNotice"));
  }
  notice->setText(text);
  notice->adjustSize();
  if (QWidget* over = QApplication::activeWindow()) {
    const QRect r = over->frameGeometry();
    notice->move(r.center() - QPoint(notice->width() / 2, notice->height() / 2));
  }
  notice->show();
  notice->raise();
}
