/*
 * Runs the open and save file dialogs from a DlgFileRec: builds the starting path from InitDir and
 * FileName, converts the filter to Qt's form, and on success stores the chosen file's name in
 * FileTitle.
 */
#include "DlgFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "DialogService.h"

int32_t DlgOpenFileFlags(const DlgFileRec& rec) { return rec.Flags == 0 ? kDlgOpenDefaultFlags : rec.Flags; }

// Pairs of label and pattern: "Text|*.txt;*.csv|All|*.*" gives "Text (*.txt *.csv);;All (*.*)". A
// trailing unpaired part is dropped.
QString DlgFilterToQt(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1].trimmed();
    pattern.replace(u';', u' ');
    out << parts[i].trimmed() + QStringLiteral(" (") + pattern + QStringLiteral(")");
  }
  return out.join(QStringLiteral(";;"));
}

QString DlgOpenFileRec(DlgFileRec& rec) {
  QString dir = rec.InitDir;
  // An absolute FileName is used as is; a relative one is joined to InitDir.
  if (!rec.FileName.isEmpty()) dir = QFileInfo(rec.FileName).isAbsolute() ? rec.FileName : QDir(rec.InitDir).filePath(rec.FileName);
  const QString chosen = Dialogs().openFileName(rec.DialogTitle, dir, DlgFilterToQt(rec.Filter));
  // An empty choice is a cancel; rec is left unchanged.
  if (chosen.isEmpty()) return QString();
  rec.FileTitle = QFileInfo(chosen).fileName();
  return chosen;
}

QString DlgSaveFileRec(DlgFileRec& rec) {
  const QString dir = rec.FileName.isEmpty() ? rec.InitDir : QDir(rec.InitDir).filePath(rec.FileName);
  const QString chosen = Dialogs().saveFileName(rec.DialogTitle, dir, DlgFilterToQt(rec.Filter));
  if (chosen.isEmpty()) return QString();
  rec.FileTitle = QFileInfo(chosen).fileName();
  return chosen;
}
