// Deductions and net pay of a payslip, and the carry of a negative net pay
// to the next month.
#include <algorithm>
#include <cmath>
#include <utility>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BorraLiq.h"
#include "CalcEtapas.h"
#include "Chequeos.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "DiasTrab.h"
#include "Fechas.h"
#include "Liquidacion.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "GrabaTx.h"
#include "TablaMes.h"
#include "Tasas.h"
#include "Topes.h"
#include "ValoresMes.h"

namespace {

// The peso value of a loan or deduction row: UF (type 3) at the record's UF,
// otherwise the amount itself. False when the UF value is too large.
bool ValorItem(const RegLiqEmpl& r, const QString& concepto, int tipo, double monto, int32_t& valor) {
  // UF rows (type 3) are converted with the record's UF and checked for size, which can stop the
  // payslip. Any other type is the amount itself, passed through APesos.
  if (tipo == 3) return ChkValorMuyGrande(concepto, monto, r.ValorUFAnt, valor, r.Nombre);
  valor = APesos(monto);
  return true;
}

void AvisoLimite(const RegLiqEmpl& r, const QString& que, double porc) {
  // porc is shown with no decimals: 0.15 gives "15%". que ends in "de ", so the employee's name
  // follows it.
  MsgAviso(QStringLiteral("Advertencia") + kCrLf + kCrLf + que + FmtNombrePropio(r.Nombre) + QStringLiteral(" superan el ") +
               QString::number(porc * 100, 'f', 0) + QStringLiteral("% de su Remuneración Total de ") +
               FmtAnoMes(r.AnoMes, 0) + QStringLiteral(".") + kCrLf +
               QStringLiteral("Esto contraviene el artículo 58 del código del trabajo. Puede corregir los datos y volver a "
                              "generar la liquidación."),
           MsgStyle::Exclamation);
}

// Advances, loans and other deductions of the month, each peso value written
// back into its row by the calculation's runner (none: nothing written).
bool CargaDescuentosMes(RegLiqEmpl& r, const EjecutaMes* escribe) {
  // The advances are summed in SQL. A failed query, or a month without advances (a NULL sum),
  // leaves Anticipo at 0 and does not stop the payslip, unlike the loan and deduction queries
  // below.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Sum(Monto) as Anticip FROM Anticipos WHERE idEmpresa=? And idEmpl=? AND AnoMes=?"),
                          {V(gIdEmpresa), r.idEmpl, r.AnoMes});
  r.Anticipo = 0;
  if (rs) {
    if (!rs->Eof()) r.Anticipo = APesos(FldVal(rs, QStringLiteral("Anticip")).toDouble());
    CloseRs(rs);
  }

  // Each row's id is kept with its peso value so the writes can happen after the recordset is
  // closed.
  struct Fila {
    qlonglong id;
    int32_t valor;
  };
  std::vector<Fila> filas;
  r.Prestamo = 0;
  // Only loans with an instalment still due, or with no instalment count (NCuotas 0), are charged.
  rs = OpenRsParams(gDbConn,
                    QStringLiteral("SELECT idPrestamo, TipoValor, Monto FROM Prestamos WHERE idEmpresa=? And idEmpl=? AND AnoMes=? "
                                   "And (CuotaActual <= NCuotas or NCuotas = 0)"),
                    {V(gIdEmpresa), r.idEmpl, r.AnoMes});
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    int32_t v = 0;
    if (!ValorItem(r, QStringLiteral("Prestamos"), FldVal(rs, QStringLiteral("TipoValor")).toInt(),
                   FldVal(rs, QStringLiteral("Monto")).toDouble(), v)) {
      CloseRs(rs);
      return false;
    }
    r.Prestamo += v;
    filas.push_back({FldVal(rs, QStringLiteral("idPrestamo")).toLongLong(), v});
  }
  CloseRs(rs);
  // Rows are written only after the recordset is closed. With no runner, the values stay in r and
  // the rows keep their stored Valor.
  for (const Fila& f : filas)
    if (escribe)
      TablaMesGraba(TablaPrestamos(), QStringLiteral("U"), gIdEmpresa, r.AnoMes,
                    FilaMes{static_cast<long>(f.id), {{QStringLiteral("Valor"), f.valor}}}, *escribe);

  filas.clear();
  r.OtrosDesc = 0;
  rs = OpenRsParams(gDbConn,
                    QStringLiteral("SELECT idDescuento, TipoValor, Monto, Proporc FROM Descuentos WHERE idEmpresa=? And idEmpl=? AND AnoMes=?"),
                    {V(gIdEmpresa), r.idEmpl, r.AnoMes});
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    int32_t v = 0;
    if (!ValorItem(r, QStringLiteral("Otros descuentos"), FldVal(rs, QStringLiteral("TipoValor")).toInt(),
                   FldVal(rs, QStringLiteral("Monto")).toDouble(), v)) {
      CloseRs(rs);
      return false;
    }
    int16_t dias = 0;
    // Proporc is clamped to 0–255 to fit the 8-bit parameter (300 becomes 255). The value is
    // prorated before it is added and before it is written back.
    v = MontoPropDias(r, v, dias, static_cast<uint8_t>(std::clamp(FldVal(rs, QStringLiteral("Proporc")).toInt(), 0, 255)));
    r.OtrosDesc += v;
    filas.push_back({FldVal(rs, QStringLiteral("idDescuento")).toLongLong(), v});
  }
  CloseRs(rs);
  for (const Fila& f : filas)
    if (escribe)
      TablaMesGraba(TablaDescuentos(), QStringLiteral("U"), gIdEmpresa, r.AnoMes,
                    FilaMes{static_cast<long>(f.id), {{QStringLiteral("Valor"), f.valor}}}, *escribe);
  return true;
}

// The carry pair is found by these descriptions and by the fixed attributes in kCondBono and
// kCondPrest, the same values ArrastreSaldoNegativo inserts. The bind order of company, month,
// employee and description is the order of the kBono and kPrest lists.
const QString kDescBono = QStringLiteral("(Bono por saldo negativo.)");
const QString kDescPrest = QStringLiteral("(Descuento por saldo negativo en mes anterior.)");
const QString kCondBono = QStringLiteral(
    " WHERE idEmpresa=? And AnoMes=? And idEmpl=? And Imponible=2 And Cuota IS NULL And TipoValor=2 And Descrip=?");
const QString kCondPrest = QStringLiteral(
    " WHERE idEmpresa=? And AnoMes=? And idEmpl=? And NCuotas=1 And CuotaActual=1 And TipoValor=2 And Descrip=?");
}  // namespace

namespace {
// Innermost live AvisoArrastreRun. Each constructor pushes itself and each destructor restores the
// one before, so nested runs stack.
AvisoArrastreRun* gAvisoArrastreRun = nullptr;
}

AvisoArrastreRun::AvisoArrastreRun() : previo_(gAvisoArrastreRun) { gAvisoArrastreRun = this; }

AvisoArrastreRun::~AvisoArrastreRun() { gAvisoArrastreRun = previo_; }

AvisoArrastreRun* AvisoArrastreRun::Activo() { return gAvisoArrastreRun; }

void AvisoArrastreRun::Confirma() {
  // Pending counts are added to those already confirmed, month by month.
  for (const auto& [mes, n] : pendientes_) borradas_[mes] += n;
  pendientes_.clear();
}

void AvisoArrastreRun::Descarta() { pendientes_.clear(); }

void AvisoArrastreRun::Muestra() {
  // borradas_ is emptied before any message is shown, so a second call shows nothing. The map
  // shows the months in ascending order, one message each.
  const std::map<int32_t, int> borradas = std::exchange(borradas_, {});
  for (const auto& [mes, n] : borradas) MsgAviso(MsgLiqBorradaArrastre(mes, n), MsgStyle::Information);
}

QString MsgLiqBorradaArrastre(int32_t anoMes, int n) {
  // One deletion takes the singular form; n of 3 gives "Se eliminaron 3 liquidaciones de …".
  const QString cuales = n == 1 ? QStringLiteral("Se eliminó la liquidación de ")
                                : QStringLiteral("Se eliminaron ") + QString::number(n) +
                                      QStringLiteral(" liquidaciones de ");
  return cuales + FmtAnoMes(anoMes, 0) + QStringLiteral(" porque cambió en monto de la diferencia.");
}

bool ArrastreSaldoNegativo(RegLiqEmpl& r, bool arrastrar) {
  // The loan lives in the next month, the bonus in this one.
  const int32_t sig = AnoMesAddMeses(r.AnoMes, 1);
  const QVariantList kPrest{V(gIdEmpresa), sig, r.idEmpl, kDescPrest};
  const QVariantList kBono{V(gIdEmpresa), r.AnoMes, r.idEmpl, kDescBono};
  // The carry may delete the next month's payslip: not in a closed month
  // that the guard does not release.
  if (arrastrar && ChkMesCerradoEmpr(gIdEmpresa, sig, true)) return false;
  // One transaction holds every statement, so the loan, the bonus and the deleted payslip stand or
  // fall together.
  GrabaTx tx(gDbConn, QStringLiteral("arrastre_saldo"));
  if (!tx.Started()) return false;
  // Without a carry, the next month's loan and this month's bonus are deleted. Finding neither is
  // not a failure, and no closed-month check is made on this path.
  if (!arrastrar) {
    // The carried loan goes by its identity, as every loan is written.
    std::vector<long> ids;
    RsPtr rs = tx.Open(QStringLiteral("SELECT idPrestamo FROM Prestamos") + kCondPrest, kPrest);
    for (; rs && !rs->Eof(); rs->MoveNext()) ids.push_back(static_cast<long>(FldVal(rs, 0).toLongLong()));
    if (rs) CloseRs(rs);
    for (const long id : ids)
      TablaMesGraba(TablaPrestamos(), QStringLiteral("D"), gIdEmpresa, sig, FilaMes{id, {}}, EjecutaMesEn(tx));
    tx.Exec(QStringLiteral("DELETE FROM Bonos") + kCondBono, kBono);
    if (tx.Failed() || !tx.Commit()) {
      tx.Rollback();
      tx.ShowFailureSql();
      return false;
    }
    return true;
  }
  // The carried amount is positive: a SubLiquido of -12.500 gives 12.500 for both the bonus and
  // the loan.
  const int32_t monto = -r.SubLiquido;
  long n = 0;
  // The loan's statement counts its rows as the bonus's do.
  const EjecutaMes cuenta = [&tx, &n](const QString& sql, const QVariantList& v, long) {
    n += tx.Exec(sql, v);
    return !tx.Failed();
  };
  // A new loan counts as a change. An existing one changes only when its stored Valor differs from
  // the new amount.
  bool cambio = true;
  RsPtr rs = tx.Open(QStringLiteral("SELECT idPrestamo, Valor FROM Prestamos") + kCondPrest, kPrest);
  if (rs && !rs->Eof()) {
    const qlonglong id = FldVal(rs, QStringLiteral("idPrestamo")).toLongLong();
    cambio = APesos(FldVal(rs, QStringLiteral("Valor")).toDouble()) != monto;
    CloseRs(rs);
    TablaMesGraba(TablaPrestamos(), QStringLiteral("U"), gIdEmpresa, sig,
                  FilaMes{static_cast<long>(id), {{QStringLiteral("Monto"), monto}, {QStringLiteral("Valor"), monto}}},
                  cuenta);
  } else {
    if (rs) CloseRs(rs);
    TablaMesGraba(TablaPrestamos(), QStringLiteral("I"), gIdEmpresa, sig,
                  FilaMes{0,
                          {{QStringLiteral("idEmpl"), r.idEmpl},
                           {QStringLiteral("Descrip"), kDescPrest},
                           {QStringLiteral("TipoValor"), 2},
                           {QStringLiteral("Monto"), monto},
                           {QStringLiteral("Valor"), monto},
                           {QStringLiteral("NCuotas"), 1},
                           {QStringLiteral("CuotaActual"), 1}}},
                  cuenta);
  }
  // Whether a payslip was there to delete: only then is it said.
  long borradas = 0;
  // The next month's payslip was computed with the old loan, so it is deleted; borradas counts the
  // Resumen rows removed.
  if (cambio)
    borradas = tx.Exec(QStringLiteral("DELETE FROM Resumen WHERE idEmpresa=? AND AnoMes=? AND idEmpl=?"),
                       {V(gIdEmpresa), sig, r.idEmpl});
  // The month's bonus row through its store; n counts the rows written.
  const EjecutaMes cuentaBono = [&](const QString& sql, const QVariantList& v, long) {
    n += tx.Exec(sql, v);
    return !tx.Failed();
  };
  FilaMes bono{.valores = {{QStringLiteral("Monto"), monto}, {QStringLiteral("Valor"), monto}}};
  rs = tx.Open(QStringLiteral("SELECT idBono FROM Bonos") + kCondBono, kBono);
  if (rs && !rs->Eof()) {
    bono.id = static_cast<long>(FldVal(rs, QStringLiteral("idBono")).toLongLong());
    CloseRs(rs);
    TablaMesGraba(TablaBonos(), QStringLiteral("U"), gIdEmpresa, r.AnoMes, bono, cuentaBono);
  } else {
    if (rs) CloseRs(rs);
    // A non-imponible bonus in pesos; the adjustment mark is left unset.
    bono.valores[QStringLiteral("idEmpl")] = r.idEmpl;
    bono.valores[QStringLiteral("Descrip")] = kDescBono;
    bono.valores[QStringLiteral("Imponible")] = 2;
    bono.valores[QStringLiteral("TipoValor")] = 2;
    bono.valores[QStringLiteral("bInverso")] = QVariant();
    TablaMesGraba(TablaBonos(), QStringLiteral("I"), gIdEmpresa, r.AnoMes, bono, cuentaBono);
  }
  // Both rows or neither: a failed statement, or one that touched no row or
  // more than one, leaves the month as it was.
  if (tx.Failed() || n != 2 || !tx.Commit()) {
    // The failed state is read before the rollback. A wrong row count rolls back without showing
    // SQL and returns false.
    const bool fallo = tx.Failed();
    tx.Rollback();
    if (fallo) tx.ShowFailureSql();
    return false;
  }
  // Inside a run, the deletion is noted for its later Muestra; otherwise it is told at once.
  if (borradas > 0) {
    if (AvisoArrastreRun* run = AvisoArrastreRun::Activo())
      run->Anota(sig);
    else
      MsgAviso(MsgLiqBorradaArrastre(sig, 1), MsgStyle::Information);
  }
  // The bonus enters the earnings and non-taxable totals, and SubLiquido becomes 0. Liquido is
  // recomputed by CalcDescuentosLiquido after this returns.
  r.TotalHaberes += monto;
  r.TotNoTribut += monto;
  r.SubLiquido = 0;
  return true;
}

bool CalcDescuentosLiquido(RegLiqEmpl& r, const OpcLiq& opc) {
  const int32_t idReliq = opc.idReliq;
  // A total the 32-bit fields cannot hold (or one held at their end by the
  // sums before) stops the payslip: it would be stored cut or wrapped.
  const struct {
    const char* campo;
    double valor;
  } totales[] = {{"el total imponible", double(r.TotTribut)},
                 {"el total no imponible", double(r.TotNoTribut)},
                 {"el total de haberes", double(r.TotTribut) + r.TotNoTribut + r.BonoImpNoTrib}};
  // The first total at or above kMaxEnteroDb shows its message and stops; the totals below it are
  // not checked.
  for (const auto& t : totales) {
    if (std::fabs(t.valor) < kMaxEnteroDb) continue;
    // The sums before were held at the 32-bit end: the value itself is not
    // known here, only that it does not fit.
    MsgAviso(QStringLiteral("No se puede calcular la liquidación de ") + FmtNombrePropio(r.Nombre) +
                 QStringLiteral(" para ") + FmtAnoMes(r.AnoMes, 1) + QStringLiteral(": ") +
                 QString::fromUtf8(t.campo) + QStringLiteral(" supera el máximo que se puede guardar (") +
                 StrNum(static_cast<long long>(kMaxEnteroDb)) + QStringLiteral(")."),
             MsgStyle::Exclamation);
    return false;
  }
  r.TotalHaberes = r.TotTribut + r.TotNoTribut + r.BonoImpNoTrib;
  // A simulation loads no advances, loans or deductions, so those fields keep the values already
  // in r, and it shows no limit warnings.
  if (!opc.Simulacion) {
    if (!CargaDescuentosMes(r, EjecutaMesLiq(opc))) return false;
    // With earnings of 800.000 the limit is 120.000; other deductions and loans of 130.000 warn.
    // Only in an ordinary run without SinAvisos, and the warning does not stop the payslip.
    if (RedondeaEntero(r.TotalHaberes * 0.15) < static_cast<double>(r.OtrosDesc) + r.Prestamo &&
        idReliq == 0 && !r.SinAvisos)
      AvisoLimite(r, QStringLiteral("Los Otros Descuentos y Préstamos de "), 0.15);
    // The CCAF check uses 30% of the taxable total only. It is also made in reliquidations and
    // ignores SinAvisos.
    if (RedondeaEntero(r.TotTribut * 0.3) < r.CredCCAFValor)
      AvisoLimite(r, QStringLiteral("Los Créditos CCAF de "), 0.3);
  }
  // The same for the deductions: a sum held at the 32-bit end (an advance of
  // 3.000.000.000 read as 2.147.483.647) would wrap the net pay.
  const double otros = double(r.Prestamo) + r.Anticipo + r.OtrosDesc + r.AFPCuenta2 + r.AfVolAhorro + r.AfVolCap +
                       r.CredCCAFValor + r.DepConv;
  if (std::fabs(otros) >= kMaxEnteroDb) {
    MsgAviso(QStringLiteral("No se puede calcular la liquidación de ") + FmtNombrePropio(r.Nombre) +
                 QStringLiteral(" para ") + FmtAnoMes(r.AnoMes, 1) +
                 QStringLiteral(": el total de anticipos, préstamos y otros descuentos supera el máximo que se puede "
                                "guardar (") +
                 StrNum(static_cast<long long>(kMaxEnteroDb)) + QStringLiteral(")."),
             MsgStyle::Exclamation);
    return false;
  }
  r.OtrosDescTotal = r.Prestamo + r.Anticipo + r.OtrosDesc + r.AFPCuenta2 + r.AfVolAhorro + r.AfVolCap + r.CredCCAFValor +
                     r.DepConv;
  // The total deductions add the taxes, the contributions and the reliquidation shares to the
  // other deductions.
  r.TotDescuentos = r.OtrosDescTotal + r.RelImpto + r.Impto + r.CotizTotal + r.MayorRet + r.RelAfp + r.RelSalud +
                    r.RelSegCesEmpl + r.RelRetenc3P + r.Retenc3P;

  const double porcSeguro = gRegAnoMesEmpr.PorcSeguro;
  // For a non-employer record, SegAcc is ImponPrev at the month's rate. From 201801, licence days
  // add the SANNA share, counted as 30 days when the licence covers the calendar month, otherwise
  // up to 30. Ten days give 10/30 of ImponSanna at TasaSanna. The share is held to the 16-bit
  // range, and the sum is capped at the rate on TopeImpAFPPs.
  if (!r.Patronal) {
    r.SegAcc = APesos(RedondeaEntero(r.ImponPrev * porcSeguro));
    if (r.DiasLic > 0 && r.AnoMes > 201800) {
      const int32_t dias = r.DiasLic >= r.DiasCalend ? 30 : APesos(std::min<double>(r.DiasLic, 30));
      r.SegAccSanna = static_cast<int16_t>(
          std::clamp(RedondeaEntero(dias / 30.0 * r.ImponSanna * TasaSanna(r.AnoMes)), -32768.0, 32767.0));
      r.SegAcc = APesos(std::min(static_cast<double>(r.SegAccSanna) + r.SegAcc,
                                 RedondeaEntero(porcSeguro * r.TopeImpAFPPs)));
    }
  } else if (r.SegAccPat) {
    if (r.AnoMes < 201701) {
      r.SegAccEmpl = APesos(RedondeaEntero(porcSeguro * r.ImponPrev));
      r.TotDescuentos += r.SegAccEmpl;
    } else {
      r.SegAcc = APesos(RedondeaEntero(r.ImponPrev * porcSeguro));
      if (r.DiasLic > 0) {
        const int32_t dias = APesos(std::min<double>(30, r.DiasLic));
        r.SegAccSanna = static_cast<int16_t>(
            std::clamp(RedondeaEntero(dias / 30.0 * r.ImponSanna * TasaSanna(r.AnoMes)), -32768.0, 32767.0));
      }
    }
  }
  ChkSTJ(r, idReliq == 0);

  r.SubLiquido = r.TotalHaberes - r.TotDescuentos;
  r.Liquido = r.SubLiquido + r.AsigFamiliar + r.CargasRetro;

  // A negative SubLiquido with Isapre7 at 0 and an additional health amount reduces that amount.
  // With SubLiquido -3.000 and an additional of 10.000, queda is 7.000 and 3.000 is cut, leaving
  // SubLiquido at 0. If the family allowances reach queda (say 8.000), the whole 10.000 is cut and
  // SubLiquido becomes 7.000.
  if (r.SubLiquido < 0 && r.Isapre7 == 0 && r.AdicIsapre > 0) {
    int32_t queda = std::max(0, r.SubLiquido + r.AdicIsapre);
    if (r.CargasRetro + r.AsigFamiliar >= queda) queda = 0;
    const int32_t corte = r.AdicIsapre - queda;
    r.AdicIsapreRebajado = corte;
    r.CotizTotal -= corte;
    r.TotDescuentos -= corte;
    r.Isapre -= corte;
    r.AdicIsapre = queda;
    r.SubLiquido = r.TotalHaberes - r.TotDescuentos;
    r.Liquido = r.SubLiquido + r.AsigFamiliar + r.CargasRetro;
    r.Observ += QStringLiteral("Se rebaja Adicional Isapre para que el Líquido no sea menor que cero.") + kCrLf;
    MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf +
                 QStringLiteral("Como el líquido sería negativo por lo tanto se rebaja el Adicional Salud, que el trabajador "
                                "deberá pagar directamente en la Isapre"),
             MsgStyle::Information);
  }

  // The Law 21.227 health top-up is held so that Isapre plus the top-up does not exceed the
  // month's plan, or, when the net pay is not positive, the plan in pesos. The totals above are
  // not recomputed after it.
  if (r.TipoMov21227 != 0) {
    if (r.Liquido != 0 && r.SubLiquido > 0) {
      if (r.SaludPlanMes < r.Isapre + r.CotSalud21227 && r.Isapre > 0) r.CotSalud21227 = std::max(0, r.SaludPlanMes - r.Isapre);
    } else if (r.PlanUF21227 > 0 && r.Isapre > 0 && r.PlanPs21227 < r.Isapre + r.CotSalud21227) {
      r.CotSalud21227 = std::max(0, r.PlanPs21227 - r.Isapre);
    }
  }

  // The carry-over is an ordinary run's own that stores: a reliquidation, a
  // trial calculation or one made only to show must not change the inputs of
  // this month or the next, nor ask about it.
  if (LiqArrastraSaldo(opc)) {
    bool arrastrar = false;
    // The question defaults to No. A negative SubLiquido with SinAvisos set, or with the answer
    // No, carries nothing.
    if (r.SubLiquido < 0 && !r.SinAvisos)
      arrastrar = MsgAviso(QStringLiteral("El Sub Total Líquido de esta remuneración es negativo ( ") +
                               FmtMontoPayroll(r.SubLiquido, 0) + QStringLiteral(" ).") + kCrLf +
                               QStringLiteral("¿ Desea dejar esta liquidación en cero, agregando la diferencia como un bono no "
                                              "imponible en este mes y un prestamo a pagar en el mes siguiente?"),
                           MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) == MsgResult::Yes;
    // Called in every storing ordinary run, so a carry pair left by an earlier calculation is
    // deleted when nothing is carried now.
    ArrastreSaldoNegativo(r, arrastrar);
  }

  // A negative SubLiquido is not taken from positive family allowances. SubLiquido -5.000 with
  // allowances of 20.000 gives a Liquido of 20.000, and a carried payslip gets the allowances
  // alone.
  if (r.AsigFamiliar + r.CargasRetro > 0 && r.SubLiquido < 0)
    r.Liquido = r.AsigFamiliar + r.CargasRetro;
  else
    r.Liquido = r.AsigFamiliar + r.CargasRetro + r.SubLiquido;
  return true;
}
