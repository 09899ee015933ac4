#include "Log.h"

#include <QDir>
#include <QFile>

#include "AppState.h"
#include "Err.h"
#include "KovEnv.h"

QString LogMesPathFor(const QDate& day) {
  return gAppPath + QStringLiteral("/Log/ZDR") + day.toString(QStringLiteral("yyyyMM")) +
         QStringLiteral(".log");
}

QString LogMesPath() {
  return LogMesPathFor(QDate::currentDate());
}

QString LogLineText(const QDateTime& when, const QString& text) {
  return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + '\t' + KovEnv.NomPc.left(50) + '\t' +
         gNomUsuario + '\t' + QString::number(gIdEmpresa) + '\t' + text + QStringLiteral("\r\n");
}

void WriteLogMesAt(const QDateTime& when, const QString& text) {
  if (gAppPath.isEmpty()) return;  // no data root yet
  const ErrObject saved = Err;
  QFile f(LogMesPathFor(when.date()));
  if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
    f.write(LogLineText(when, text).toUtf8());
    f.close();
  }
  Err = saved;
}

void WriteLogMes(const QString& text) {
  WriteLogMesAt(QDateTime::currentDateTime(), text);
}

void DbgTrace(const QString& text) {
  if (gTraceOn) WriteLogMes(text);
}
