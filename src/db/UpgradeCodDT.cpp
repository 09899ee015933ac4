// Labour-authority codes (CodDT) of the institution tables, refreshed from the
// template database whenever its file is newer than the last copy.
#include <QDateTime>
#include <QFileInfo>

#include "AppState.h"
#include "Dao.h"
#include "Ini.h"
#include "KovEnv.h"
#include "Log.h"
#include "Numeros.h"
#include "Schema.h"
#include "Upgrade.h"

namespace {

// Last-modified moment of a file as a date serial, -1 when it cannot be read.
double FileDateSerial(const QString& path) {
  const QFileInfo fi(path);
  if (!fi.isFile()) return -1;
  const QDateTime t = fi.lastModified();
  if (!t.isValid()) return -1;
  const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
  return base.msecsTo(QDateTime(t.date(), t.time())) / 86400000.0;
}

void UpdCodDTTable(const DaoDatabase& tpl, const QString& table) {
  RsPtr rs = KovDbDao::OpenRs(tpl, QStringLiteral("SELECT CodPrevired, CodDT FROM ") + table, true, 4);
  if (!rs) return;
  while (!rs->Eof()) {
    const long codDT = DaoFldVal(rs->Fields(QStringLiteral("CodDT"))).toLongLong();
    const QString codPrevired = DaoFldVal(rs->Fields(QStringLiteral("CodPrevired"))).toString();
    // The code comes from a file outside the database: it enters the
    // statement quoted like any other text.
    ExecSql(gDbConn,
            QStringLiteral("UPDATE ") + table + QStringLiteral(" SET CodDT=") + QString::number(codDT) +
                QStringLiteral(" WHERE CodPrevired='") + SqlEncStr(codPrevired, true) + QLatin1Char('\''),
            gEnIde);
    rs->MoveNext();
  }
  CloseRs(rs);
}

}  // namespace

QString TemplateDbPath() { return gAppPath + QStringLiteral("/Datos/Tess2ComVacia.mdb"); }

void UpdCodigosDT() {
  if (!gDbConn) return;
  const QString path = TemplateDbPath();
  const double last = ReadIniKey(gCfgFile, QStringLiteral("Config"), QStringLiteral("UpdDT"), QString()).toDouble();
  const double fileTime = FileDateSerial(path);
  if (!(RedondeaDec(fileTime, 6) > RedondeaDec(last, 6) && fileTime > 1000)) return;

  DaoDatabase tpl = DaoOpenDatabase(path);
  if (!tpl) return;
  for (const char* t : {"AFP", "Cajas", "ExCajasReg", "Isapres", "Mutual"}) UpdCodDTTable(tpl, QLatin1String(t));
  WriteIniKey(gCfgFile, QStringLiteral("Config"), QStringLiteral("UpdDT"), StrNumPunto(fileTime));
  WriteLogMes(QStringLiteral("UpdCodigosDT: se actualizan código de la DT."));
  tpl->Close();
}
