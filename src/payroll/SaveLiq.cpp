#include "SaveLiq.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "Db.h"
#include "KovEnv.h"
#include "Log.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "GrabaTx.h"
#include "ResumenCols.h"

namespace {

QString UpdateSql(const QString& tabla, const std::vector<ColResumen>& cols) {
  QStringList set;
  for (const ColResumen& c : cols)
    set << QLatin1String(c.col) + (c.texto ? QStringLiteral("=COALESCE(?, ' ')") : QStringLiteral("=?"));
  return QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + set.join(QStringLiteral(", ")) +
         QStringLiteral(" WHERE idEmpresa=? AND idEmpl=? AND AnoMes=?");
}

QVariantList ValoresLiq(const RegLiqEmpl& r, const std::vector<ColResumen>& cols, const QVariantList& claves) {
  QVariantList v;
  v.reserve(static_cast<int>(cols.size()) + 3);
  for (const ColResumen& c : cols) v << c.guarda(r);
  v << claves;
  return v;
}

// The same values as UpdateSql's (columns, then the keys), for a row that is
// not there yet.
QString InsertSql(const QString& tabla, const std::vector<ColResumen>& cols) {
  QStringList nombres, marcas;
  for (const ColResumen& c : cols) {
    nombres << QLatin1String(c.col);
    marcas << (c.texto ? QStringLiteral("COALESCE(?, ' ')") : QStringLiteral("?"));
  }
  nombres << QStringLiteral("idEmpresa") << QStringLiteral("idEmpl") << QStringLiteral("AnoMes");
  marcas << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
  return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + nombres.join(QStringLiteral(", ")) +
         QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The payslip's row of the table: updated where it is, inserted whole where it
// is not (a re-issue has just deleted it); false on a failure.
bool GrabaFila(GrabaTx& tx, const QString& update, const QString& insert, const QVariantList& valores) {
  const long n = tx.Exec(update, valores);
  if (n < 0) return false;
  return n >= 1 || tx.Exec(insert, valores) >= 1;
}

}  // namespace

int32_t VersionFecha() { return static_cast<int32_t>(KovEnv.VersionFecha); }

QString SaveLiqFueraDeRango(const RegLiqEmpl& r) {
  for (const auto* cols : {&ResumenColumnas(), &EmplHistColumnas()}) {
    for (const ColResumen& c : *cols) {
      if (c.texto) continue;
      const QVariant v = c.guarda(r);
      if (v.isNull() || std::fabs(v.toDouble()) < kMaxEnteroDb) continue;
      return MsgExcedeMaxDb(QString::fromLatin1(c.col), v.toDouble());
    }
  }
  return QString();
}

bool SaveLiqResumen(RegLiqEmpl& r) {
  if (r.GrabaResumen && r.Liquido < 1)
    MsgAviso(QStringLiteral("Atención\r\nEl monto líquido de ") + FmtNombrePropio(r.Nombre) +
                 QStringLiteral(" es menor o igual a cero."),
             MsgStyle::Exclamation);
  if (!r.GrabaResumen) return false;

  // A result the integer columns cannot hold (held at the end of the
  // engine's 32-bit fields) is never stored: refused naming the column,
  // shown here unless the caller holds a transaction (it shows the cause).
  const QString fuera = SaveLiqFueraDeRango(r);
  if (!fuera.isEmpty()) {
    gDbErrNo = DbErr::Command;
    gDbErrDesc = fuera;
    WriteLogMes(QStringLiteral("SaveLiqResumen: no se grabó idEmpl=") + QString::number(r.idEmpl) +
                QStringLiteral(" AnoMes=") + QString::number(r.AnoMes) + QStringLiteral(" ") + gDbErrDesc);
    if (!gDbConn || !gDbConn->InTrans())
      MsgAviso(QStringLiteral("No se grabó la liquidación de ") + FmtNombrePropio(r.Nombre) + QStringLiteral(": ") +
                   gDbErrDesc,
               MsgStyle::Exclamation);
    return false;
  }
  const QVariantList claves = {QVariant::fromValue<qlonglong>(gIdEmpresa), r.idEmpl, r.AnoMes};
  GrabaTx tx(gDbConn, QStringLiteral("sp_saveliq"));
  if (!tx.Started()) {
    WriteLogMes(QStringLiteral("SaveLiqResumen: no se pudo iniciar la transacción ") + gDbErrDesc);
    return false;
  }
  static const QString updRes = UpdateSql(QStringLiteral("Resumen"), ResumenColumnas());
  static const QString insRes = InsertSql(QStringLiteral("Resumen"), ResumenColumnas());
  static const QString updHist = UpdateSql(QStringLiteral("EmplHist"), EmplHistColumnas());
  static const QString insHist = InsertSql(QStringLiteral("EmplHist"), EmplHistColumnas());
  bool ok = GrabaFila(tx, updRes, insRes, ValoresLiq(r, ResumenColumnas(), claves));
  if (ok) ok = GrabaFila(tx, updHist, insHist, ValoresLiq(r, EmplHistColumnas(), claves));
  if (!ok || !tx.Commit()) {
    tx.Rollback();
    tx.ShowFailureSql();
    // The cause stays for the caller (the rollback's own statements clear it).
    if (!tx.FailText().trimmed().isEmpty()) gDbErrDesc = tx.FailText().trimmed();
    WriteLogMes(QStringLiteral("SaveLiqResumen: no se grabó idEmpl=") + QString::number(r.idEmpl) +
                QStringLiteral(" AnoMes=") + QString::number(r.AnoMes) + QStringLiteral(" ") + gDbErrDesc);
    return false;
  }
  r.ResumenGrabado = true;
  return true;
}
