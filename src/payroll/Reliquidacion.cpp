#include "Reliquidacion.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "Db.h"
#include "DialogService.h"
#include "Fechas.h"
#include "Liquidacion.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "GrabaTx.h"
#include "SaveLiq.h"
#include "TablaMes.h"

namespace {
double RD(double x, int n) { return RedondeaDec(x, n); }

// The DetReliq row of one recomputed month.
struct FilaDet {
  int32_t AnoMes = 0;
  double v[15] = {};
};
}  // namespace

SumaReliq& SumaReliq::operator+=(const SumaReliq& o) {
  n += o.n;
  monto += o.monto;
  impto += o.impto;
  afp += o.afp;
  sis += o.sis;
  salud += o.salud;
  segCesEmpl += o.segCesEmpl;
  segCesEmpr += o.segCesEmpr;
  segAcc += o.segAcc;
  ccaf += o.ccaf;
  retenc3P += o.retenc3P;
  return *this;
}

void AsignaSumaReliq(RegLiqEmpl& r, const SumaReliq& s) {
  r.NReliq = static_cast<uint8_t>(std::clamp(s.n, 0, 255));
  r.RelMonto = APesos(s.monto);
  r.RelImpto = APesos(s.impto);
  r.RelAfp = APesos(s.afp);
  r.RelSIS = APesos(s.sis);
  r.RelSalud = APesos(s.salud);
  r.RelSegCesEmpl = APesos(s.segCesEmpl);
  r.RelSegCesEmpr = APesos(s.segCesEmpr);
  r.RelSegAcc = APesos(s.segAcc);
  r.RelCCAF = APesos(s.ccaf);
  r.RelRetenc3P = APesos(s.retenc3P);
}

bool CalcMesReliqSinGrabar(RegLiqEmpl& r, int32_t idReliq) {
  OpcLiq o = OpcLiqSinGrabar();
  o.idReliq = idReliq;
  return CalcLiquidacion(r, o);
}

std::optional<SumaReliq> LeeSumaReliq(const QString& filtro, const QVariantList& valores, const QString& origen) {
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Count(*) as N, Sum(Monto) as RMonto, Sum(DifImpuesto) as Impto, "
                                         "Sum(DifAfp) as Afp, Sum(DifSisEmpr) as SIS, Sum(DifIsapre) as Salud, "
                                         "Sum(DifSegCesEmpl) as SegCesEmpl, Sum(DifSegCesEmpr) as SegCesEmpr, "
                                         "Sum(DifSegAcc) as SegAcc, Sum(DifCCAF) as CCAF, Sum(DifRetenc3P) as Retenc3P "
                                         "FROM Reliquidacion WHERE idEmpresa=? And ") +
                              filtro,
                          QVariantList{QVariant::fromValue<qlonglong>(gIdEmpresa)} + valores, true, origen);
  if (!rs) return std::nullopt;
  SumaReliq s;
  if (!rs->Eof()) {
    const auto d = [&rs](const char* c) { return FldNum(rs, c); };
    s = SumaReliq{static_cast<int>(std::min(d("N"), 255.0)), d("RMonto"), d("Impto"), d("Afp"), d("SIS"), d("Salud"),
                  d("SegCesEmpl"), d("SegCesEmpr"), d("SegAcc"), d("CCAF"), d("Retenc3P")};
  }
  CloseRs(rs);
  return s;
}

bool CalcReliquidacion(int32_t idReliq, int32_t idEmpl, bool recalcular, const QString& nombreEmpl,
                       SumaReliq* enMemoria) {
  const QVariant emp = QVariant::fromValue<qlonglong>(gIdEmpresa);
  RsPtr rs = OpenRsParams(
      gDbConn,
      QStringLiteral("SELECT r.Monto, r.AnoMes, r.AnoMesInicio, r.AnoMesTermino, r.ImpTrib, r.FijoMes, r.DifCCAF, s.Retenc3P, "
                     "s.idEmpl FROM Reliquidacion r LEFT JOIN Sueldos s ON r.idEmpresa = s.idEmpresa AND r.AnoMes = s.AnoMes "
                     "AND r.idEmpl = s.idEmpl WHERE r.idEmpresa=? And r.idReliq=? AND r.idEmpl=?"),
      {emp, idReliq, idEmpl});
  if (!rs) return false;
  if (rs->Eof()) {
    CloseRs(rs);
    return false;
  }
  if (FldVal(rs, QStringLiteral("idEmpl")).toDouble() <= 0 &&
      MsgAviso(nombreEmpl + QStringLiteral(" no tiene sueldo en este mes.") + kCrLf + QStringLiteral("¿Desea continuar?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes) {
    CloseRs(rs);
    return false;
  }
  const bool difCCAFNulo = rs->Fields(QStringLiteral("DifCCAF")).IsNull();
  if (FldVal(rs, QStringLiteral("FijoMes")).toDouble() > 0 && !recalcular && !difCCAFNulo) {
    CloseRs(rs);
    if (enMemoria)
      *enMemoria = LeeSumaReliq(QStringLiteral("idReliq=? AND idEmpl=?"), {idReliq, idEmpl}, QStringLiteral("CalcReliquidacion"))
                       .value_or(SumaReliq{});
    return true;
  }
  const int32_t monto = APesos(FldVal(rs, QStringLiteral("Monto")).toDouble());
  if (monto <= 0) {
    CloseRs(rs);
    MsgAviso(QStringLiteral("Reliquidación con monto Cero."), MsgStyle::Exclamation);
    return false;
  }
  const int32_t fin = FldVal(rs, QStringLiteral("AnoMesTermino")).toInt();
  const int32_t ini = FldVal(rs, QStringLiteral("AnoMesInicio")).toInt();
  const int32_t pago = FldVal(rs, QStringLiteral("AnoMes")).toInt();
  int tipo = FldVal(rs, QStringLiteral("ImpTrib")).toInt();
  if (tipo != 3 && tipo != 4) tipo = 1;
  const bool retenc = Retenc3PReliq(pago, FldVal(rs, QStringLiteral("Retenc3P")).toDouble());
  CloseRs(rs);

  const int n = AnoMesNumMeses(fin, ini);
  const QString etiqueta = nombreEmpl.isEmpty() ? QString() : nombreEmpl + QStringLiteral(": ");
  const QDate dIni(ini / 100, std::max(1, ini % 100), 1);
  if (ini > fin || !dIni.isValid() || ini / 100 < 1900 || n < 1) {
    MsgAviso(etiqueta + kCrLf + QStringLiteral("Orden de meses no corresponde en la reliquidación (") + FmtAnoMes(pago, 0) +
                 QStringLiteral(")."),
             MsgStyle::Exclamation);
    return false;
  }
  if (fin > pago) {
    MsgAviso(etiqueta + kCrLf + QStringLiteral("El mes final no debe ser mayor que el mes de reliquidación (") +
                 FmtAnoMes(pago, 0) + QStringLiteral(")."),
             MsgStyle::Exclamation);
    return false;
  }
  rs = OpenRsParams(gDbConn,
                    QStringLiteral("SELECT Count(*) as N FROM Resumen WHERE idEmpresa=? AND idEmpl=? And (AnoMes BETWEEN ? And ?)"),
                    {emp, idEmpl, ini, fin});
  int guardadas = 0;
  if (rs) {
    if (!rs->Eof()) guardadas = FldVal(rs, QStringLiteral("N")).toInt();
    CloseRs(rs);
  }
  if (fin == pago) {
    rs = OpenRsParams(gDbConn, QStringLiteral("SELECT AnoMes FROM Resumen WHERE idEmpresa=? AND idEmpl=? And AnoMes=?"),
                      {emp, idEmpl, pago});
    if (rs) {
      if (rs->Eof()) ++guardadas;
      CloseRs(rs);
    }
  }
  if (guardadas < n)
    MsgAviso(QStringLiteral("Atención") + kCrLf + QStringLiteral("La reliquidación ") +
                 (nombreEmpl.isEmpty() ? QString() : QStringLiteral("de ") + nombreEmpl + QLatin1Char(' ')) +
                 QStringLiteral("abarca meses que no tienen liquidación."),
             MsgStyle::Exclamation);

  const double utmPago = UtmPagoReliq(pago);
  if (utmPago < 1) {
    MsgAviso(etiqueta + QStringLiteral("Para reliquidar falta ingresar el valor de la UTM de ") +
                 FmtAnoMes(pago, 0) + kCrLf + QStringLiteral("Actualice la UTM y vuelva a calcular."),
             MsgStyle::Exclamation);
    return false;
  }
  const CuotasReliq cuotas = CuotasDeReliq(monto, utmPago, ini, fin);
  const double utmsMes = cuotas.utmsMes;
  const double fijoMes = cuotas.fijoMes;
  int32_t difImpto = 0, difAfp = 0, difIsapre = 0, difCCAF = 0, difSCEmpr = 0, difSCEmpl = 0, difAcc = 0, difSIS = 0,
          difRet = 0;
  double tasaCaja = 0;
  std::vector<FilaDet> filas;
  const QString condDet = QStringLiteral(" WHERE idEmpresa=? And idEmpl=? And idReliq=?");

  for (int i = 0; i < n; ++i) {
    const int32_t mes = static_cast<int32_t>(AnoMesAddMeses(ini, i));
    RegLiqEmpl base, rel;
    // A month that cannot be computed with the reliquidation fails it: its
    // figures would be those of an incomplete payslip.
    if (CalcMesReliq(idReliq, idEmpl, mes, tipo, cuotas, retenc, base, rel,
                     enMemoria ? CalcMesLiq(CalcMesReliqSinGrabar) : CalcMesLiq{}) < 2)
      return false;
    if (base.idIsapre == 1) {
      const double tasa = RD(gRegAnoMesEmpr.PorcCaja, 5);
      if (tasaCaja == 0) {
        tasaCaja = tasa;
      } else if (tasa != tasaCaja) {
        MsgAviso(QStringLiteral("En la Reliquidación de ") + etiqueta +
                     QStringLiteral(" los meses tienen distinta distribución de cotización Fonasa y CCAF, Previred no lo "
                                    "permite. Separe la reliquidación en dos o más, de modo que cada reliquidación sólo "
                                    "tenga una distribución."),
                 MsgStyle::Exclamation);
        if (enMemoria) return false;
        GrabaTx tx(gDbConn, QStringLiteral("reliq_m7"));
        if (!tx.Started()) return false;
        tx.Exec(QStringLiteral("DELETE FROM DetReliq") + condDet, {emp, idEmpl, idReliq});
        const bool ok = TablaMesGraba(TablaReliquidacion(), QStringLiteral("U"), gIdEmpresa, pago,
                                      {idReliq, {{QStringLiteral("DifIsapre"), QVariant()},
                                                 {QStringLiteral("DifCCAF"), QVariant()}}},
                                      EjecutaMesEn(tx));
        if (!ok || tx.Failed() || !tx.Commit()) {
          tx.Rollback();
          tx.ShowFailureSql();
        }
        return false;
      }
    }
    const double difUtm = DifImptoUtmReliq(base, rel);
    const int32_t difImptoMes = APesos(RD(utmPago * difUtm, 0));
    FilaDet f;
    f.AnoMes = mes;
    const double v[15] = {rel.TotTribut + rel.ReliqBonoUtm, static_cast<double>(rel.ImponPrev), static_cast<double>(rel.AFP),
                          static_cast<double>(rel.Isapre), static_cast<double>(rel.Impto),
                          static_cast<double>(base.Impto + difImptoMes), static_cast<double>(rel.CotSISEmpr),
                          static_cast<double>(rel.CotSISEmpl), static_cast<double>(rel.SegCesEmpl),
                          static_cast<double>(rel.SegCes), static_cast<double>(rel.BImponImpUnic), rel.RebZona,
                          static_cast<double>(rel.SegAcc), static_cast<double>(rel.CCAF), static_cast<double>(rel.Retenc3P)};
    std::copy(std::begin(v), std::end(v), f.v);
    filas.push_back(f);
    difImpto += difImptoMes;
    difAfp += rel.AFP - base.AFP;
    difIsapre += rel.Isapre - base.Isapre;
    difCCAF += rel.CCAF - base.CCAF;
    difAcc += rel.SegAcc - base.SegAcc;
    difSCEmpr += rel.SegCesEmpl - base.SegCesEmpl;
    difSCEmpl += rel.SegCes - base.SegCes;
    difSIS += rel.CotSISEmpr - base.CotSISEmpr;
    difRet += rel.Retenc3P - base.Retenc3P;
  }
  const int32_t saldo = monto - difImpto - difAfp - difIsapre - difSCEmpl - difRet;
  if (enMemoria) {
    *enMemoria = SumaReliq{1, double(monto), double(difImpto), double(difAfp), double(difSIS), double(difIsapre),
                           double(difSCEmpl), double(difSCEmpr), double(difAcc), double(difCCAF), double(difRet)};
    return true;
  }

  GrabaTx tx(gDbConn, QStringLiteral("reliquidacion"));
  if (!tx.Started()) return false;
  // The reliquidation's detail is rewritten whole: one row per month covered.
  tx.Exec(QStringLiteral("DELETE FROM DetReliq") + condDet, {emp, idEmpl, idReliq});
  // The detail's figures, in the order of FilaDet::v.
  static const char* const kDet[15] = {"TotTrib",    "ImponPrev",  "Afp",       "Salud",  "ImptoCert",
                                       "Impto",      "SisEmpr",    "SisEmpl",   "SegCesEmpr", "SegCesEmpl",
                                       "BaseImpto",  "RebZona",    "SegAcc",    "CCAF",   "Retenc3P"};
  bool ok = true;
  for (const FilaDet& f : filas) {
    FilaMes d{0, {{QStringLiteral("idReliq"), idReliq}, {QStringLiteral("idEmpl"), idEmpl}}};
    for (int i = 0; i < 15; ++i) d.valores[QString::fromLatin1(kDet[i])] = APesos(f.v[i]);
    ok = ok && TablaMesGraba(TablaDetReliq(), QStringLiteral("I"), gIdEmpresa, f.AnoMes, d, EjecutaMesEn(tx));
  }
  const FilaMes res{idReliq,
                    {{QStringLiteral("DifImpuesto"), difImpto},
                     {QStringLiteral("DifAFP"), difAfp},
                     {QStringLiteral("DifIsapre"), difIsapre},
                     {QStringLiteral("DifCCAF"), difCCAF},
                     {QStringLiteral("DifSegCesEmpr"), difSCEmpr},
                     {QStringLiteral("DifSegCesEmpl"), difSCEmpl},
                     {QStringLiteral("DifSegAcc"), difAcc},
                     {QStringLiteral("DifSISEmpr"), difSIS},
                     {QStringLiteral("DifRetenc3P"), difRet},
                     {QStringLiteral("Saldo"), saldo},
                     {QStringLiteral("UTMsMes"), utmsMes},
                     {QStringLiteral("FijoMes"), fijoMes},
                     {QStringLiteral("Fecha"), QVariant::fromValue<qlonglong>(gFechaServidor)},
                     {QStringLiteral("FVersion"), VersionFecha()}}};
  ok = ok && TablaMesGraba(TablaReliquidacion(), QStringLiteral("U"), gIdEmpresa, pago, res, EjecutaMesEn(tx));
  if (!ok || tx.Failed() || !tx.Commit()) {
    tx.Rollback();
    tx.ShowFailureSql();
    return false;
  }
  return true;
}

CuotasReliq CuotasDeReliq(int32_t monto, double utmPago, int32_t anoMesIni, int32_t anoMesFin) {
  CuotasReliq c;
  c.n = AnoMesNumMeses(anoMesFin, anoMesIni);
  if (c.n < 1) return c;
  c.utmsMes = utmPago > 0 ? RD(monto / utmPago / c.n, 2) : 0;
  c.fijoMes = RD(static_cast<double>(monto) / c.n, 0);
  return c;
}

double UtmPagoReliq(int32_t anoMesPago) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT ValorUTM From UF WHERE AnoMes=?"), {anoMesPago});
  double utm = 0;
  if (rs) {
    if (!rs->Eof()) utm = APesos(FldVal(rs, QStringLiteral("ValorUTM")).toDouble());
    CloseRs(rs);
  }
  return utm > 0 ? utm : 0;
}

bool Retenc3PReliq(int32_t anoMesPago, double retenc3PSueldoPago) { return anoMesPago > 202108 && retenc3PSueldoPago != 0; }

bool Retenc3PReliq(int32_t idEmpl, int32_t anoMesPago) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Retenc3P FROM Sueldos WHERE idEmpresa=? AND idEmpl=? AND AnoMes=?"),
                          {QVariant::fromValue<qlonglong>(gIdEmpresa), idEmpl, anoMesPago});
  double v = 0;
  if (rs) {
    if (!rs->Eof()) v = FldVal(rs, QStringLiteral("Retenc3P")).toDouble();
    CloseRs(rs);
  }
  return Retenc3PReliq(anoMesPago, v);
}

int CalcMesReliq(int32_t idReliq, int32_t idEmpl, int32_t anoMes, int tipo, const CuotasReliq& c, bool retenc,
                 RegLiqEmpl& base, RegLiqEmpl& rel, const CalcMesLiq& calc) {
  const CalcMesLiq liq = calc ? calc : [](RegLiqEmpl& r, int32_t id) { return CalcLiquidacion(r, id, false, false, false); };
  if (tipo != 3 && tipo != 4) tipo = 1;
  base = RegLiqEmpl{};
  base.idEmpl = idEmpl;
  base.AnoMes = anoMes;
  base.AplicaRetenc3P = retenc;
  if (!liq(base, idReliq)) return 0;
  rel = RegLiqEmpl{};
  rel.idEmpl = idEmpl;
  rel.AnoMes = anoMes;
  rel.AplicaRetenc3P = retenc;
  rel.ReliqBonoUtm = (tipo == 1 || tipo == 3) ? c.utmsMes : 0;
  rel.ReliqFijo = (tipo == 1 || tipo == 4) ? c.fijoMes : 0;
  return liq(rel, idReliq) ? 2 : 1;
}

double DifImptoUtmReliq(const RegLiqEmpl& base, const RegLiqEmpl& rel) {
  return rel.ValorUTM != 0 ? RD((rel.Impto - base.Impto) / rel.ValorUTM, 2) : 0;
}
