/*
 * Removes the stored payslips (Resumen rows) of a month that a shared-parameter change has made
 * stale, but spares companies that have closed that month and reports which of them were spared.
 * BorraLiqMesCompartido runs inside the caller's GrabaTx. It first reads the names of closed
 * companies that hold matching rows, then deletes the matching rows of every other company, and
 * both statements take one parameter list. CondLiqZonas builds one such condition, and
 * AvisoLiqMesCerrado shows the returned names.
 */
#include "BorraLiqMes.h"

#include "Fechas.h"
#include "GrabaTx.h"
#include "Log.h"
#include "Msg.h"

namespace {
// Subquery of the companies that closed the month. Its one ? takes the month, so every statement
// that embeds it needs the month again after the condition's values.
const QString kCerradas = QStringLiteral("SELECT idEmpresa FROM AnoMesEmpr WHERE AnoMes=? AND Cierre=1");
}

QStringList BorraLiqMesCompartido(GrabaTx& tx, long anoMes, const QString& condResumen,
                                  const QVariantList& condValues) {
  QStringList cerradas;
  const QVariant mes(static_cast<qlonglong>(anoMes));
  QVariantList v;
  // The order follows the placeholders: the Resumen month, then condResumen's own ?s, then the
  // month inside kCerradas. The SELECT and the DELETE place them the same way, so one list serves
  // both.
  v << mes << condValues << mes;
  RsPtr rs = tx.Open(QStringLiteral("SELECT RazonSoc FROM Empresas WHERE idEmpresa IN (SELECT Resumen.idEmpresa FROM "
                                    "Resumen WHERE Resumen.AnoMes=? AND (") +
                         condResumen + QStringLiteral(")) AND idEmpresa IN (") + kCerradas +
                         QStringLiteral(") ORDER BY RazonSoc"),
                     v);
  if (!rs) return cerradas;
  while (!rs->Eof()) {
    cerradas << FldVal(rs, 0).toString().trimmed();
    rs->MoveNext();
  }
  CloseRs(rs);
  const long n = tx.Exec(QStringLiteral("DELETE FROM Resumen WHERE Resumen.AnoMes=? AND (") + condResumen +
                             QStringLiteral(") AND Resumen.idEmpresa NOT IN (") + kCerradas + QLatin1Char(')'),
                         v);
  if (n > 0)
    WriteLogMes(QStringLiteral("Se eliminan ") + QString::number(n) + QStringLiteral(" liquidaciones de ") +
                QString::number(anoMes) + QStringLiteral(" por cambio de parámetros compartidos"));
  return cerradas;
}

QString CondLiqZonas(const QList<long>& idZonas) {
  QStringList ids;
  for (long z : idZonas) ids << QString::number(z);
  // An empty zone list becomes IN (-1), which keeps the IN list non-empty so the SQL stays valid.
  if (ids.isEmpty()) ids << QStringLiteral("-1");
  return QStringLiteral("EXISTS (SELECT 1 FROM Sueldos s WHERE s.idEmpresa=Resumen.idEmpresa AND s.AnoMes=Resumen.AnoMes "
                        "AND s.idEmpl=Resumen.idEmpl AND s.idZona IN (") +
         ids.join(QLatin1Char(',')) + QStringLiteral("))");
}

void AvisoLiqMesCerrado(long anoMes, const QStringList& empresas) {
  if (empresas.isEmpty()) return;
  MsgAviso(QStringLiteral("Las siguientes empresas tienen cerrado el mes de ") + FmtAnoMes(anoMes, 1) +
               QStringLiteral(" y conservan sus liquidaciones, que no reflejan este cambio:") + QStringLiteral("\r\n") +
               empresas.join(QStringLiteral("\r\n")),
           MsgStyle::Exclamation);
}
