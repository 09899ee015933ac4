#include "ResumenCols.h"

#include <QString>
#include <algorithm>
#include <limits>
#include <type_traits>

#include "PayrollNum.h"
#include "SaveLiq.h"

namespace {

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

}  // namespace

const std::vector<ColResumen>& ResumenColumnas() {
  // The columns of the law 21.227 suspension are read back only for a month
  // the employee had one.
  static const std::vector<ColResumen> cols = {
      {"SueldoBase", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.SueldoBase); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.SueldoBase, v.toDouble()); }},
      {"Fecha", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.Fecha); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.FechaLiq, v.toDouble()); }},
      {"Gratif", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Gratif); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.Gratif, v.toDouble()); }},
      {"TotTribut", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.TotTribut); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.TotTribut, v.toDouble()); }},
      {"Moviliz", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Moviliz); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.Moviliz, v.toDouble()); }},
      {"Colac", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Colac); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.Colac, v.toDouble()); }},
      {"TotNoTribut", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.TotNoTribut); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.TotNoTribut, v.toDouble()); }},
      {"ImponPrev", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.ImponPrev); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.ImponPrev, v.toDouble()); }},
      {"ImponSegCes", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.ImponSegCes); },
       [](RegLiqEmpl& r, const QVariant& v) {
         AsignaNum(r.ImpSegCes, v.toDouble());
         // Kept in its own field too, so that storing the reloaded payslip again
         // does not wipe the saved base.
         r.ImponSegCes = r.ImpSegCes;
       }},
      {"AFP", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.AFP); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.AFP, v.toDouble()); }},
      {"CotAdicAfp", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.CotAdicAfp); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.CotAdicAfp, v.toDouble()); }},
      {"Isapre", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Isapre); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.Isapre, v.toDouble()); }},
      {"AdicIsapre", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.AdicIsapre); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.AdicIsapre, v.toDouble()); }},
      {"BImponImpUnic", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.BImponImpUnic); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.BImponImpUnic, v.toDouble()); }},
      {"Liquido", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.Liquido); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.Liquido, v.toDouble()); }},
      {"SubLiquido", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.SubLiquido); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.SubLiquido, v.toDouble()); }},
      {"DiasTrab", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.DiasTrab); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.DiasTrab, v.toDouble()); }},
      {"DiasTrabLib", false, [](const RegLiqEmpl& r) -> QVariant { return Num(std::min(r.DiasTrabLib, 30.0f)); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.DiasTrabLib, v.toDouble()); }},
      {"DiasTrabLiq", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.DiasTrabLiq); },
       [](RegLiqEmpl& r, const QVariant& v) {
         if (v.toDouble() > 0) AsignaNum(r.DiasTrabLiq, v.toDouble());
       }},
      {"DiasNoTrab", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.DiasNoTrab); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.DiasNoTrab, v.toDouble()); }},
      {"DiasLic", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.DiasLic); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.DiasLic, v.toDouble()); }},
      {"Bono", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Bono); },
       nullptr},
      {"Comision", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Comision); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.Comision, v.toDouble()); }},
      {"Impto", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Impto); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.Impto, v.toDouble()); }},
      {"HorasExt", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.HorasExt); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.HorasExt, v.toDouble()); }},
      {"HorasExt100", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.HorasExt100); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.HorasExt100, v.toDouble()); }},
      {"OtrasHrsExt", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.OtrasHrsExt); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.OtrasHrsExt, v.toDouble()); }},
      {"Anticipo", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Anticipo); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.Anticipo, v.toDouble()); }},
      {"Prestamo", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.Prestamo); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.Prestamo, v.toDouble()); }},
      {"OtrosDesc", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.OtrosDesc); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.OtrosDesc, v.toDouble()); }},
      {"AsigFamiliar", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.AsigFamiliar); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.AsigFamiliar, v.toDouble()); }},
      {"APV", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.APV); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.APV, v.toDouble()); }},
      {"DepConv", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.DepConv); },
       nullptr},
      {"SegCes", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.SegCes); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.SegCes, v.toDouble()); }},
      {"SegCesEmpl", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.SegCesEmpl); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.SegCesEmpl, v.toDouble()); }},
      {"SegAcc", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.SegAcc); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.SegAcc, v.toDouble()); }},
      {"SegAccSanna", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.SegAccSanna); },
       nullptr},
      {"ImponSanna", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.ImponSanna); },
       nullptr},
      {"BonoNoImp", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.BonoNoImp); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.BonoNoImp, v.toDouble()); }},
      {"ValNoTrab", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ValNoTrab); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.ValNoTrab, v.toDouble()); }},
      {"DescAtraso", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.DescAtraso); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.DescAtraso, v.toDouble()); }},
      {"idCCosto", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.idCCosto); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.idCCosto, v.toDouble()); }},
      {"RebZona", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.RebZona); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.RebZona, v.toDouble()); }},
      {"ImponSIS", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ImponSIS); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.ImponSIS, v.toDouble()); }},
      {"CotSISEmpl", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.CotSISEmpl); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.CotSISEmpl, v.toDouble()); }},
      {"CotSISEmpr", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.CotSISEmpr); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.CotSISEmpr, v.toDouble()); }},
      {"APVCEmpr", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.APVCEmpr); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.APVCEmpr, v.toDouble()); }},
      {"APVCEmpl", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.APVCEmpl); },
       nullptr},
      {"AFPCuenta2", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.AFPCuenta2); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.AFPCuenta2, v.toDouble()); }},
      {"AfVolCodAFP", true, [](const RegLiqEmpl& r) -> QVariant { return r.AfVolCodAFP; },
       [](RegLiqEmpl& r, const QVariant& v) { r.AfVolCodAFP = v.toString(); }},
      {"AfVolCap", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.AfVolCap); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.AfVolCap, v.toDouble()); }},
      {"AfVolAhorro", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.AfVolAhorro); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.AfVolAhorro, v.toDouble()); }},
      {"AfVolUltCoti", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.AfVolUltCoti); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.AfVolUltCoti, v.toDouble()); }},
      {"CredCCAFValor", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.CredCCAFValor); },
       nullptr},
      {"CargasRetro", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.CargasRetro); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.CargasRetro, v.toDouble()); }},
      {"CCAF", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.CCAF); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.CCAF, v.toDouble()); }},
      {"idAFP", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.idAFP); },
       nullptr},
      {"Regimen", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.Regimen); },
       nullptr},
      {"ContrIndef", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.TipoPlazo); },
       nullptr},
      {"PorcRegAnt", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.PorcRegAnt); },
       nullptr},
      {"OptSegCes", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.OptSegCes); },
       nullptr},
      {"Pensionado", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.Pensionado); },
       nullptr},
      {"RelAfp", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.RelAfp); },
       nullptr},
      {"RelSalud", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.RelSalud); },
       nullptr},
      {"RelImpto", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.RelImpto); },
       nullptr},
      {"TotalHaberes", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.TotalHaberes); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.TotalHaberes, v.toDouble()); }},
      {"TotDescuentos", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.TotDescuentos); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.TotDescuentos, v.toDouble()); }},
      {"DiasTrabReal", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.DiasTrabReal); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.DiasTrabReal, v.toDouble()); }},
      {"ValSemCorr", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.ValSemCorr); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.ValSemCorr, v.toDouble()); }},
      {"ImponSegCesEmpl", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ImponSegCesEmpl); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.ImponSegCesEmpl, v.toDouble()); }},
      {"CotTPesado", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotTPesado); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.CotTPesado, v.toDouble()); }},
      {"SegAccEmpl", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.SegAccEmpl); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.SegAccEmpl, v.toDouble()); }},
      {"BonoDomingo", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.BonoDomingo); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.BonoDomingo, v.toDouble()); }},
      {"BonoDomingoEx", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.BonoDomingoEx); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.BonoDomingoEx, v.toDouble()); }},
      {"ImponAfp21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ImponAfp21227); },
       [](RegLiqEmpl& r, const QVariant& v) { if (r.DiaDesde21227 != 0) AsignaNum(r.ImponAfp21227, v.toDouble()); }},
      {"ImponSC21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ImponSC21227); },
       [](RegLiqEmpl& r, const QVariant& v) { if (r.DiaDesde21227 != 0) AsignaNum(r.ImponSC21227, v.toDouble()); }},
      {"CotAfp21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotAfp21227); },
       [](RegLiqEmpl& r, const QVariant& v) { if (r.DiaDesde21227 != 0) AsignaNum(r.CotAfp21227, v.toDouble()); }},
      {"CotSalud21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotSalud21227); },
       [](RegLiqEmpl& r, const QVariant& v) { if (r.DiaDesde21227 != 0) AsignaNum(r.CotSalud21227, v.toDouble()); }},
      {"CotSis21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotSis21227); },
       [](RegLiqEmpl& r, const QVariant& v) { if (r.DiaDesde21227 != 0) AsignaNum(r.CotSis21227, v.toDouble()); }},
      {"CotAcc21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotAcc21227); },
       [](RegLiqEmpl& r, const QVariant& v) { if (r.DiaDesde21227 != 0) AsignaNum(r.CotAcc21227, v.toDouble()); }},
      {"CotSCesTrab21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotSCesTrab21227); },
       [](RegLiqEmpl& r, const QVariant& v) { if (r.DiaDesde21227 != 0) AsignaNum(r.CotSCesTrab21227, v.toDouble()); }},
      {"CotSCesEmpr21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotSCesEmpr21227); },
       [](RegLiqEmpl& r, const QVariant& v) { if (r.DiaDesde21227 != 0) AsignaNum(r.CotSCesEmpr21227, v.toDouble()); }},
      {"CotCCAF21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CotCCAF21227); },
       [](RegLiqEmpl& r, const QVariant& v) { if (r.DiaDesde21227 != 0) AsignaNum(r.CotCCAF21227, v.toDouble()); }},
      {"ImponPactado21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ImponPactado21227); },
       [](RegLiqEmpl& r, const QVariant& v) {
         if (r.DiaDesde21227 != 0 && !r.ConImponPactado21227)
           r.ImponPactado21227 = APesos(std::max<double>(v.toDouble(), r.ImponSC21227));
       }},
      {"ImponAcc21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ImponAcc21227); },
       nullptr},
      {"ValNoTrab21227", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.ValNoTrab21227); },
       nullptr},
      {"IndemTE", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.IndemTE); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.IndemTE, v.toDouble()); }},
      {"MontoCovid", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.MontoCovid); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.MontoCovid, v.toDouble()); }},
      {"Retenc3P", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.Retenc3P); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.Retenc3P, v.toDouble()); }},
      {"RelRetenc3P", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.RelRetenc3P); },
       nullptr},
      {"FVersion", false, [](const RegLiqEmpl& r) -> QVariant { return VersionFecha(); },
       [](RegLiqEmpl& r, const QVariant& v) { AsignaNum(r.FVersion, v.toDouble()); }},
  };
  return cols;
}

const std::vector<ColResumen>& EmplHistColumnas() {
  // Read back by the employee loaders, not through this map.
  static const std::vector<ColResumen> cols = {
      {"idAFP", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.idAFP); }, nullptr},
      {"Regimen", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.Regimen); }, nullptr},
      {"IdExCajaReg", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.IdExCajaReg); }, nullptr},
      {"PorcRegAnt", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.PorcRegAnt); }, nullptr},
      {"OptSegCes", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.OptSegCes); }, nullptr},
      {"Pensionado", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.Pensionado); }, nullptr},
      {"Patronal", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.Patronal); }, nullptr},
      {"SegAccPat", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.SegAccPat); }, nullptr},
      {"idAFPSegCes", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.idAFPSegCes); }, nullptr},
      {"TipoPlazo", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.TipoPlazo); }, nullptr},
      {"ColMovFija", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.ColMovFija); }, nullptr},
      {"Finiquit", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(!r.Vigente); }, nullptr},
      {"FVersion", false, [](const RegLiqEmpl& r) -> QVariant { return VersionFecha(); }, nullptr},
      {"SubTrabJoven", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.SubTrabJoven); }, nullptr},
      {"SinImpto", false, [](const RegLiqEmpl& r) -> QVariant { return Flag(r.SinImpto); }, nullptr},
      {"TasaIndemTE", false, [](const RegLiqEmpl& r) -> QVariant { return Num(r.TasaIndemTE); }, nullptr},
      {"CodSind", false, [](const RegLiqEmpl& r) -> QVariant { return Int(r.CodSind); }, nullptr},
  };
  return cols;
}
