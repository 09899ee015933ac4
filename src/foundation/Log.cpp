#include "Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "AppState.h"
#include "Err.h"
#include "KovEnv.h"

QString LogMesPath() {
  return gAppPath + QStringLiteral("/Log/ZDR") + QDate::currentDate().toString(QStringLiteral("yyyyMM")) +
         QStringLiteral(".log");
}

void WriteLogMes(const QString& text) {
  const ErrObject saved = Err;
  QFile f(LogMesPath());
  if (f.open(QIODevice::Append | QIODevice::Text)) {
    QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + '\t' +
                   KovEnv.NomPc + '\t' + gNomUsuario + '\t' + QString::number(gIdEmpresa) + '\t' + text + '\n';
    f.write(line.toUtf8());
  }
  Err = saved;
}

void DbgTrace(const QString& text) {
  if (gTraceOn) WriteLogMes(text);
}
