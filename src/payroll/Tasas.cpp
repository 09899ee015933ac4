/*
 * Computes per-month contribution rates and eligibility flags for one employee record, and shows
 * advisory messages. SANNA and CCAF rates come from the legal tables by month. SetCotizaSIS must
 * run before TasaSISEmpl, which reads CotizaSIS. The SIS 2021 warning keeps its count in the
 * shared CacheTopesLiq.
 */
#include "Tasas.h"

#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "Db.h"
#include "Fechas.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "TablasLegales.h"
#include "Topes.h"

// A month earlier than every row gives 0, since the lookup returns 0 when nothing is found.
double TasaSanna(int32_t anoMes) { return TablaLegalValor(TablaLegal::Sanna, anoMes); }

double PorcCCAFEsperado(int32_t anoMes) { return TablaLegalValor(TablaLegal::CCAFEsperado, anoMes); }

bool NacionalNoCotiza(int16_t nacional) { return nacional == 2 || nacional == 3 || nacional == 16; }

bool SinSISPorNacional(int16_t nacional, int16_t idAFP) {
  return (nacional == 3 || nacional == 16) && idAFP <= 0;
}

// Tests only the low four bits: codes 1, 2 and 3 are foreign, and 0 and 16 are not.
bool NacionalExtranjero(uint8_t nacional) { return (nacional & 15) != 0; }

bool ExtranjeroNoCotiza(int16_t nacional) { return nacional == 2 || nacional == 3; }

// Rounding to whole units first means any amount that RedondeaDec rounds to -1 or -2 counts as the
// marker.
bool EsMarcaMenos1o2(double monto) {
  const double r = RedondeaDec(monto, 0);
  return r == -1.0 || r == -2.0;
}

void AvisoTasaSIS2021(int32_t anoMes, double tasaSIS) {
  CacheTopesLiqRec& c = CacheTopesLiq();
  // The cap is checked first, so once five warnings have been shown nothing else is evaluated.
  if (c.NAvisoSIS2021 >= 5) return;
  if (RedondeaDec(tasaSIS, 4) == 0.023) return;
  if (anoMes != 202101 && anoMes != 202102 && anoMes != 202103) return;
  ++c.NAvisoSIS2021;
  MsgAviso(QStringLiteral("Atención\r\nDesde enero 2021 la tasa del Seguro de Invalidez y Sobrevivencia cambió de "
                          "1.99% a 2.3%, corrija esto en el menú Mantención >> Tasas Cotización AFP y SIS."),
           MsgStyle::Exclamation);
}

bool TieneSegCes(int32_t optSegCes) { return optSegCes == 1 || optSegCes == 7; }

double HorasSemLegal(int32_t anoMes) {
  // Thresholds go from the latest down: 202606 returns 42, and 202404 returns 45.
  if (anoMes >= 202805) return 40;
  if (anoMes >= 202605) return 42;
  if (anoMes >= 202405) return 44;
  return 45;
}

QString LetraJornada(double tipoTrab, double horasSem, int32_t anoMes) {
  const double legal = HorasSemLegal(anoMes);
  const double horas = horasSem > 0 ? horasSem : legal;
  // Full time means more than two thirds of the legal week. With a 45-hour week, 30 hours gives 90
  // > 90, which is false, so the week is part time, while 31 hours is full time.
  const bool completa = horas * 3 > legal * 2;  // whole hours: no rounding in the comparison
  if (tipoTrab == 1) return completa ? QStringLiteral("A") : QStringLiteral("B");
  return completa ? QStringLiteral("C") : QStringLiteral("P");
}

void ChkSegCovid12Meses(int32_t idEmpl, int32_t anoMes, int32_t, const QString& nombre, bool conSeguro) {
  if (idEmpl <= 0) return;
  // In yyyymm form, subtracting 100 goes back one year: 202208 gives 202108, but never earlier
  // than 202106.
  const int32_t cota = std::max<int32_t>(202106, anoMes - 100);
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Max(AnoMes) as AM FROM Resumen WHERE idEmpresa=? And idEmpl=? "
                                         "And AnoMes >= ? And MontoCovid > 0"),
                          {QVariant::fromValue<qlonglong>(gIdEmpresa), idEmpl, cota});
  int32_t c = 0;
  if (rs) {
    if (!rs->Eof()) c = static_cast<int32_t>(FldVal(rs, QStringLiteral("AM")).toLongLong());
    CloseRs(rs);
  }
  // Max over no rows is null and reads as 0, so an employee never paid gets no message.
  if (c == 0) return;
  const QString inicio = QStringLiteral("En ") + FmtAnoMes(c, 0) + QStringLiteral(" se pagó el seguro Covid para ") + nombre;
  // Also in yyyymm arithmetic, 202208 - 202110 = 98 is under a year, and a difference of exactly
  // 100 is the same month one year later.
  if (conSeguro && anoMes - c < 100)
    MsgAviso(inicio + QStringLiteral(", este seguro sólo se paga cada 12 meses."), MsgStyle::Information);
  else if (!conSeguro && anoMes - c == 100)
    MsgAviso(inicio + QStringLiteral(", verifique si corresponde pagarlo nuevamente."), MsgStyle::Information);
}

void SetCotizaSIS(RegLiqEmpl& r) {
  // idAFP is clamped to the int16 range so that a large id stays positive instead of wrapping into
  // a value that reads as no AFP.
  r.CotizaSIS = !(SinSISPorNacional(r.Nacional, static_cast<int16_t>(std::clamp<int32_t>(r.idAFP, -32768, 32767))) ||
                  r.AnoMes < 200907 || r.Regimen != 0 || r.Edad >= 65 || r.Pensionado || r.SubTrabJoven);
  if (r.SubTrabJoven) r.Observ += QStringLiteral("No tiene SIS porque está acogido al STJ.\r\n");
}

double TasaSISEmpl(const RegLiqEmpl& r, double tasa) { return r.CotizaSIS ? RedondeaDec(tasa, 6) : 0; }

void SetTasasSegCes(RegLiqEmpl& r) {
  r.ConSegCes = TieneSegCes(r.OptSegCes);
  // Both rates are cleared first, so a record without the insurance never keeps rates from an
  // earlier call.
  r.TasaSegCesEmpr = 0;
  r.TasaSegCesEmpl = 0;
  if (!r.ConSegCes) return;
  // Option 7 before 201310 falls through to the general rates below.
  if (r.OptSegCes == 7 && r.AnoMes >= 201310) {
    r.TasaSegCesEmpr = 0.008;
    return;
  }
  r.TasaSegCesEmpr = 0.024;
  // For a fixed term (TipoPlazo 1), the employer pays 0.03 when TasaIndemTE is set; otherwise the
  // worker pays 0.006 on top of the employer's 0.024. On other terms, option 1 gives the employer
  // 0.03 with no worker share.
  if (r.TipoPlazo == 1) {
    if (r.TasaIndemTE > 0)
      r.TasaSegCesEmpr = 0.03;
    else
      r.TasaSegCesEmpl = 0.006;
  } else if (r.OptSegCes == 1) {
    r.TasaSegCesEmpr = 0.03;
  }
}

bool ChkSTJ(const RegLiqEmpl& r, bool mostrar) {
  if (!r.SubTrabJoven) return false;
  const QString nombre = FmtNombrePropio(r.Nombre);
  // Checks run in order and stop at the first one that fails, so at most one warning is shown.
  if (r.Edad < 18 || r.Edad > 35) {
    if (mostrar)
      MsgAviso(QStringLiteral("El trabajador ") + nombre + QStringLiteral(" no tiene la edad (") + QString::number(r.Edad) +
                   QStringLiteral(") para estar en el Subsidio al Trabajador Joven (STJ)."),
               MsgStyle::Exclamation);
    return false;
  }
  if (1.5 * r.IMM < r.TotTribut) {
    if (mostrar)
      MsgAviso(QStringLiteral("La remuneración de ") + nombre +
                   QStringLiteral(" está sobre los 1.5 IMM, no debería estar en el Subsidio al Trabajador Joven (STJ)."),
               MsgStyle::Exclamation);
    return false;
  }
  // Years count as twelve months each: AnosPrevios 1, AnosServicio 0 and MesesPrevios 3 give 15,
  // under 24.
  const double cotiz = (static_cast<double>(r.AnosPrevios) + r.AnosServicio) * 12.0 + static_cast<double>(r.MesesPrevios);
  if (cotiz >= 24) {
    if (mostrar)
      MsgAviso(QStringLiteral("El trabajador ") + nombre +
                   QStringLiteral(" tiene más de 24 cotizaciones, no debería estar en el Subsidio al Trabajador Joven (STJ)."),
               MsgStyle::Exclamation);
    return false;
  }
  return true;
}
