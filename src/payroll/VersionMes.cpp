#include "VersionMes.h"

#include "Conv.h"
#include "GrabaTx.h"
#include "TablaMes.h"

void VersionMes::Define(const QString& tabla, const QString& campoId, const QStringList& campos) {
  tabla_ = tabla;
  campoId_ = campoId;
  campos_ = campos;
  leidos_.clear();
  releidos_.clear();
}

QStringList VersionMes::CamposDe(const TablaMes& t) {
  QStringList campos;
  for (const CampoMes& c : t.campos)
    if (!c.calculado) campos << QString::fromLatin1(c.nombre);
  return campos;
}

void VersionMes::Lee(long id, const RsPtr& rs) {
  if (campos_.isEmpty() || !rs || id <= 0) return;
  QVariantList v;
  // The engine's values themselves: what the save compares them with is
  // the stored row, not what the window shows.
  for (const QString& c : campos_) v << rs->Fields(c).Value;
  leidos_[id] = v;
}

void VersionMes::Relee(long id) {
  Relee(id, [](const QString& q, const QVariantList& v) { return OpenRsParams(gDbConn, q, v, false); });
}

void VersionMes::Relee(long id, const Abre& abre) {
  if (campos_.isEmpty() || id <= 0) return;
  RsPtr rs = abre(QStringLiteral("SELECT ") + campos_.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabla_ +
                      QStringLiteral(" WHERE ") + campoId_ + QStringLiteral("=?"),
                  {V(id)});
  if (rs && !rs->Eof()) {
    QVariantList v;
    for (int i = 0; i < campos_.size(); ++i) v << rs->Fields(i).Value;
    releidos_[id] = v;
  }
  CloseRs(rs);
}

QString VersionMes::Ejecuta(long id, const QString& sql, const QVariantList& values, const Exec& ejecuta,
                            const Abre& abre) {
  const bool borra = sql.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
  QVariantList vals = values;
  QString donde;
  if (const auto it = leidos_.find(id); it != leidos_.end()) donde = SqlIgualLeido(campos_, it->second, vals);
  const long n = ejecuta(sql + donde, vals);
  if (n < 0) {
    const QString t = gDbErrDesc.trimmed();
    return t.isEmpty() ? QStringLiteral("Error de base de datos.") : t;
  }
  if (n > 0) {
    // What this save left in the row is what the next save compares with.
    if (!borra) Relee(id, abre);
    return {};
  }
  RsPtr rs = abre(QStringLiteral("SELECT ") + campoId_ + QStringLiteral(" FROM ") + tabla_ + QStringLiteral(" WHERE ") +
                      campoId_ + QStringLiteral("=?"),
                  {V(id)});
  const bool sigue = rs && !rs->Eof();
  CloseRs(rs);
  if (sigue) return MsgFilaModificada();
  return borra ? QString() : QStringLiteral("Otro usuario eliminó un registro que se estaba modificando.");
}

QString VersionMes::Ejecuta(long id, const QString& sql, const QVariantList& vals) {
  return Ejecuta(
      id, sql, vals, [](const QString& q, const QVariantList& v) { return ExecSqlParams(gDbConn, q, v, false); },
      [](const QString& q, const QVariantList& v) { return OpenRsParams(gDbConn, q, v, false); });
}

void VersionMes::Confirma(bool ok) {
  if (ok)
    for (auto& [id, v] : releidos_) leidos_[id] = std::move(v);
  releidos_.clear();
}
