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

QVariantList Valores(const RegLiqEmpl& r, const std::vector<ColResumen>& cols, const QVariantList& claves) {
  QVariantList v;
  v.reserve(static_cast<int>(cols.size()) + 3);
  for (const ColResumen& c : cols) v << c.guarda(r);
  v << claves;
  return v;
}

// Inserts the key row of the table when it is missing; false on a failure.
bool AseguraFila(GrabaTx& tx, const QString& tabla, const QVariantList& claves) {
  RsPtr rs = tx.Open(QStringLiteral("SELECT AnoMes FROM ") + tabla +
                         QStringLiteral(" WHERE idEmpresa=? AND idEmpl=? AND AnoMes=?"),
                     claves);
  if (!rs) return false;
  const bool hay = !rs->Eof();
  CloseRs(rs);
  if (hay) return true;
  return tx.Exec(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (idEmpresa, idEmpl, AnoMes) VALUES (?, ?, ?)"),
                 claves) >= 0;
}

}  // namespace

int32_t VersionFecha() { return static_cast<int32_t>(KovEnv.VersionFecha); }

bool SaveLiqResumen(RegLiqEmpl& r) {
  if (r.GrabaResumen && r.Liquido < 1)
    MsgAviso(QStringLiteral("Atención\r\nEl monto líquido de ") + FmtNombrePropio(r.Nombre) +
                 QStringLiteral(" es menor o igual a cero."),
             MsgStyle::Exclamation);
  if (!r.GrabaResumen) return false;

  // A result the integer columns cannot hold (held at the end of the
  // engine's 32-bit fields) is never stored: refused naming the column,
  // shown here unless the caller holds a transaction (it shows the cause).
  for (const auto* cols : {&ResumenColumnas(), &EmplHistColumnas()}) {
    for (const ColResumen& c : *cols) {
      if (c.texto) continue;
      const QVariant v = c.guarda(r);
      if (v.isNull() || std::fabs(v.toDouble()) < kMaxEnteroDb) continue;
      gDbErrNo = DbErr::Command;
      gDbErrDesc = MsgExcedeMaxDb(QString::fromLatin1(c.col), v.toDouble());
      WriteLogMes(QStringLiteral("SaveLiqResumen: no se grabó idEmpl=") + QString::number(r.idEmpl) +
                  QStringLiteral(" AnoMes=") + QString::number(r.AnoMes) + QStringLiteral(" ") + gDbErrDesc);
      if (!gDbConn || !gDbConn->InTrans())
        MsgAviso(QStringLiteral("No se grabó la liquidación de ") + FmtNombrePropio(r.Nombre) + QStringLiteral(": ") +
                     gDbErrDesc,
                 MsgStyle::Exclamation);
      return false;
    }
  }
  const QVariantList claves = {QVariant::fromValue<qlonglong>(gIdEmpresa), r.idEmpl, r.AnoMes};
  GrabaTx tx(gDbConn, QStringLiteral("sp_saveliq"));
  if (!tx.Started()) {
    WriteLogMes(QStringLiteral("SaveLiqResumen: no se pudo iniciar la transacción ") + gDbErrDesc);
    return false;
  }
  bool ok = AseguraFila(tx, QStringLiteral("Resumen"), claves);
  if (ok) {
    static const QString sqlRes = UpdateSql(QStringLiteral("Resumen"), ResumenColumnas());
    ok = tx.Exec(sqlRes, Valores(r, ResumenColumnas(), claves)) >= 1;
  }
  if (ok) ok = AseguraFila(tx, QStringLiteral("EmplHist"), claves);
  if (ok) {
    static const QString sqlHist = UpdateSql(QStringLiteral("EmplHist"), EmplHistColumnas());
    ok = tx.Exec(sqlHist, Valores(r, EmplHistColumnas(), claves)) >= 1;
  }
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
