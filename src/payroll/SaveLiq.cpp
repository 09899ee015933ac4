#include "SaveLiq.h"

#include <QStringList>
#include <algorithm>
#include <functional>

#include "AppState.h"
#include "Db.h"
#include "KovEnv.h"
#include "Log.h"
#include "Msg.h"
#include "Nombres.h"
#include "GrabaTx.h"

namespace {

constexpr int kWarn = 48;

// A single-precision field as the decimal number it was typed as (0.1884f is
// stored as 0.1884, not 0.188400000333786).
QVariant Num(float v) { return QString::number(static_cast<double>(v), 'g', 7).toDouble(); }
QVariant Num(double v) { return v; }
QVariant Num(int32_t v) { return static_cast<double>(v); }
QVariant Num(int16_t v) { return static_cast<double>(v); }
template <typename T>
QVariant Int(T v) {
  return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(v));
}
QVariant Flag(bool b) { return b ? 1 : 0; }

struct Columna {
  const char* col;
  bool texto;  // an empty text is stored as one blank
  std::function<QVariant(const RegLiqEmpl&)> valor;
};

const std::vector<Columna>& ResumenCols() {
  static const std::vector<Columna> cols = {
      {"SueldoBase", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.SueldoBase); }},
      {"Fecha", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.Fecha); }},
      {"Gratif", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Gratif); }},
      {"TotTribut", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.TotTribut); }},
      {"Moviliz", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Moviliz); }},
      {"Colac", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Colac); }},
      {"TotNoTribut", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.TotNoTribut); }},
      {"ImponPrev", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.ImponPrev); }},
      {"ImponSegCes", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.ImponSegCes); }},
      {"AFP", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.AFP); }},
      {"CotAdicAfp", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.CotAdicAfp); }},
      {"Isapre", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Isapre); }},
      {"AdicIsapre", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.AdicIsapre); }},
      {"BImponImpUnic", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.BImponImpUnic); }},
      {"Liquido", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.Liquido); }},
      {"SubLiquido", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.SubLiquido); }},
      {"DiasTrab", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.DiasTrab); }},
      {"DiasTrabLib", false, [](const RegLiqEmpl& r) -> QVariant { return Num(std::min(r.DiasTrabLib, 30.0f)); }},
      {"DiasTrabLiq", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.DiasTrabLiq); }},
      {"DiasNoTrab", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.DiasNoTrab); }},
      {"DiasLic", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.DiasLic); }},
      {"Bono", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Bono); }},
      {"Comision", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Comision); }},
      {"Impto", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Impto); }},
      {"HorasExt", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.HorasExt); }},
      {"HorasExt100", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.HorasExt100); }},
      {"OtrasHrsExt", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.OtrasHrsExt); }},
      {"Anticipo", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Anticipo); }},
      {"Prestamo", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Prestamo); }},
      {"OtrosDesc", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.OtrosDesc); }},
      {"AsigFamiliar", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.AsigFamiliar); }},
      {"APV", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.APV); }},
      {"DepConv", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.DepConv); }},
      {"SegCes", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.SegCes); }},
      {"SegCesEmpl", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.SegCesEmpl); }},
      {"SegAcc", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.SegAcc); }},
      {"SegAccSanna", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.SegAccSanna); }},
      {"ImponSanna", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.ImponSanna); }},
      {"BonoNoImp", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.BonoNoImp); }},
      {"ValNoTrab", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ValNoTrab); }},
      {"DescAtraso", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.DescAtraso); }},
      {"idCCosto", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.idCCosto); }},
      {"RebZona", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.RebZona); }},
      {"ImponSIS", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ImponSIS); }},
      {"CotSISEmpl", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.CotSISEmpl); }},
      {"CotSISEmpr", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.CotSISEmpr); }},
      {"APVCEmpr", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.APVCEmpr); }},
      {"APVCEmpl", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.APVCEmpl); }},
      {"AFPCuenta2", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.AFPCuenta2); }},
      {"AfVolCodAFP", true, [](const RegLiqEmpl& r) -> QVariant { return r.AfVolCodAFP; }},
      {"AfVolCap", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.AfVolCap); }},
      {"AfVolAhorro", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.AfVolAhorro); }},
      {"AfVolUltCoti", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.AfVolUltCoti); }},
      {"CredCCAFValor", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.CredCCAFValor); }},
      {"CargasRetro", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.CargasRetro); }},
      {"CCAF", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.CCAF); }},
      {"idAFP", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.idAFP); }},
      {"Regimen", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.Regimen); }},
      {"ContrIndef", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.TipoPlazo); }},
      {"PorcRegAnt", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.PorcRegAnt); }},
      {"OptSegCes", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.OptSegCes); }},
      {"Pensionado", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.Pensionado); }},
      {"RelAfp", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.RelAfp); }},
      {"RelSalud", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.RelSalud); }},
      {"RelImpto", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.RelImpto); }},
      {"TotalHaberes", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.TotalHaberes); }},
      {"TotDescuentos", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.TotDescuentos); }},
      {"DiasTrabReal", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.DiasTrabReal); }},
      {"ValSemCorr", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.ValSemCorr); }},
      {"ImponSegCesEmpl", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ImponSegCesEmpl); }},
      {"CotTPesado", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotTPesado); }},
      {"SegAccEmpl", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.SegAccEmpl); }},
      {"BonoDomingo", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.BonoDomingo); }},
      {"BonoDomingoEx", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.BonoDomingoEx); }},
      {"ImponAfp21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ImponAfp21227); }},
      {"ImponSC21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ImponSC21227); }},
      {"CotAfp21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotAfp21227); }},
      {"CotSalud21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotSalud21227); }},
      {"CotSis21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotSis21227); }},
      {"CotAcc21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotAcc21227); }},
      {"CotSCesTrab21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotSCesTrab21227); }},
      {"CotSCesEmpr21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotSCesEmpr21227); }},
      {"CotCCAF21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotCCAF21227); }},
      {"ImponPactado21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ImponPactado21227); }},
      {"ImponAcc21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ImponAcc21227); }},
      {"ValNoTrab21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ValNoTrab21227); }},
      {"IndemTE", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.IndemTE); }},
      {"MontoCovid", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.MontoCovid); }},
      {"Retenc3P", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.Retenc3P); }},
      {"RelRetenc3P", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.RelRetenc3P); }},
      {"FVersion", false, [](const RegLiqEmpl& r) -> QVariant { return VersionFecha(); }},
  };
  return cols;
}

const std::vector<Columna>& EmplHistCols() {
  static const std::vector<Columna> cols = {
      {"idAFP", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.idAFP); }},
      {"Regimen", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.Regimen); }},
      {"IdExCajaReg", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.IdExCajaReg); }},
      {"PorcRegAnt", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.PorcRegAnt); }},
      {"OptSegCes", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.OptSegCes); }},
      {"Pensionado", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.Pensionado); }},
      {"Patronal", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.Patronal); }},
      {"SegAccPat", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.SegAccPat); }},
      {"idAFPSegCes", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.idAFPSegCes); }},
      {"TipoPlazo", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.TipoPlazo); }},
      {"ColMovFija", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.ColMovFija); }},
      {"Finiquit", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(!r.Vigente); }},
      {"FVersion", false, [](const RegLiqEmpl& r) -> QVariant { return VersionFecha(); }},
      {"SubTrabJoven", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.SubTrabJoven); }},
      {"SinImpto", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.SinImpto); }},
      {"TasaIndemTE", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.TasaIndemTE); }},
      {"CodSind", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CodSind); }},
  };
  return cols;
}

QString UpdateSql(const QString& tabla, const std::vector<Columna>& cols) {
  QStringList set;
  for (const Columna& c : cols)
    set << QLatin1String(c.col) + (c.texto ? QStringLiteral("=COALESCE(?, ' ')") : QStringLiteral("=?"));
  return QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + set.join(QStringLiteral(", ")) +
         QStringLiteral(" WHERE idEmpresa=? AND idEmpl=? AND AnoMes=?");
}

QVariantList Valores(const RegLiqEmpl& r, const std::vector<Columna>& cols, const QVariantList& claves) {
  QVariantList v;
  v.reserve(static_cast<int>(cols.size()) + 3);
  for (const Columna& c : cols) v << c.valor(r);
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
             kWarn);
  if (!r.GrabaResumen) return false;

  const QVariantList claves = {QVariant::fromValue<qlonglong>(gIdEmpresa), r.idEmpl, r.AnoMes};
  GrabaTx tx(gDbConn, QStringLiteral("sp_saveliq"));
  if (!tx.Started()) {
    WriteLogMes(QStringLiteral("SaveLiqResumen: no se pudo iniciar la transacción ") + gDbErrDesc);
    return false;
  }
  bool ok = AseguraFila(tx, QStringLiteral("Resumen"), claves);
  if (ok) {
    static const QString sqlRes = UpdateSql(QStringLiteral("Resumen"), ResumenCols());
    ok = tx.Exec(sqlRes, Valores(r, ResumenCols(), claves)) >= 1;
  }
  if (ok) ok = AseguraFila(tx, QStringLiteral("EmplHist"), claves);
  if (ok) {
    static const QString sqlHist = UpdateSql(QStringLiteral("EmplHist"), EmplHistCols());
    ok = tx.Exec(sqlHist, Valores(r, EmplHistCols(), claves)) >= 1;
  }
  if (!ok || !tx.Commit()) {
    tx.Rollback();
    tx.ShowFailureSql();
    WriteLogMes(QStringLiteral("SaveLiqResumen: no se grabó idEmpl=") + QString::number(r.idEmpl) +
                QStringLiteral(" AnoMes=") + QString::number(r.AnoMes) + QStringLiteral(" ") + gDbErrDesc);
    return false;
  }
  r.ResumenGrabado = true;
  return true;
}
