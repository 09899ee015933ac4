/*
 * Formats numbers and percentages with the regional decimal sign, and works out from plain inputs
 * the old-regime contribution rate and the contract movements that a change of contract implies;
 * nothing here reads or writes the database. CalcTasaRegAnt subtracts each deduction from a fixed
 * total, records each step with FmtPctRegional and formats what is left with FmtNumRegional.
 * PlanMovContrato only returns a plan for the caller to carry out.
 */
#include "RegAntiguo.h"

#include <cmath>

#include "Fechas.h"
#include "Numeros.h"

// Rounds first, then strips trailing zeros only when there is a decimal point, so 1200 keeps its
// zeros. The thousands sign is whichever of "." and "," is not the decimal sign. Example with a
// comma decimal sign: 1234.5 with 2 decimals gives "1234.50", then "1234.5", then "1.234,5".
QString FmtNumRegional(double value, int decimals, bool thousands) {
  QString s = QString::number(RedondeaDec(value, decimals), 'f', decimals);
  if (s.contains('.')) {
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
  }
  const QString dec = QString(SepDecimalActual());
  const QString mil = dec == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
  QString ent = s.section('.', 0, 0), frac = s.contains('.') ? s.section('.', 1) : QString();
  const bool neg = ent.startsWith('-');
  if (neg) ent.remove(0, 1);
  if (thousands)
    for (int i = ent.size() - 3; i > 0; i -= 3) ent.insert(i, mil);
  if (ent == QStringLiteral("0") && value != 0 && std::fabs(value) < 1) ent.clear();  // "#,###" shows no lone 0
  return (neg ? QStringLiteral("-") : QString()) + ent + (frac.isEmpty() ? QString() : dec + frac);
}

QString FmtPctRegional(double fraction, int decimals) {
  QString s = QString::number(RedondeaDec(fraction * 100, decimals), 'f', decimals);
  s.replace('.', SepDecimalActual());
  return s + QStringLiteral("%");
}

TasaRegAnt CalcTasaRegAnt(const QString& key, const QString& codPrevired, long idMutual, long idCCAF, double porcCaja) {
  TasaRegAnt t;
  // Example: key "0", Previred code "0901", an insurer, and a fund with porcCaja 0.006. Then
  // 0.2979 - 0.03 - 0.0095 - 0.064 - 0.006 leaves 0.1884, and texto is "18,84" with a comma
  // decimal sign.
  const bool sss = key.trimmed() == QStringLiteral("-2");
  const double total = sss ? 0.2679 : 0.2979;
  double resto = total;
  t.resumen = QStringLiteral("Total : ") + FmtPctRegional(total, 3);
  auto menos = [&](double v, const char* label) {
    resto -= v;
    t.resumen += QStringLiteral("\r\nmenos: ") + FmtPctRegional(v, 3) + QString::fromUtf8(label);
  };
  const QString cod = codPrevired.trimmed();
  if (sss || cod == QStringLiteral("0901") || cod == QStringLiteral("0902")) menos(0.03, " Seg. Ces.");
  if (idMutual != 0) menos(0.0095, " Seg. Acc.");
  double salud = 0.07;
  // With a fund, health and the fund's share together make 7 %. When the share alone exceeds 7 %,
  // health stays at 7 % and the share is still subtracted in full.
  if (idCCAF > 0) {
    salud = RedondeaDec(0.07 - porcCaja, 5);
    if (salud < 0) {
      t.cajaExcede = true;
      salud = 0.07;
    }
  }
  menos(salud, " Salud");
  if (idCCAF > 0) menos(porcCaja, " CCAF");
  t.resto = resto;
  t.texto = FmtNumRegional(RedondeaDec(resto * 100, 4), 4, false);
  return t;
}

MovContratoPlan PlanMovContrato(const MovContratoIn& in) {
  MovContratoPlan p;
  p.regContrato = in.regContrato;
  // Without the hiring flag, an unchanged type, start and end return the empty plan (Nada). A
  // change of end date alone goes on without setting the flag.
  if (!p.regContrato) {
    p.regContrato = in.tipoNuevo != in.tipoOrig || in.fIngNuevo != in.fIngOrig;
    if (in.tipoNuevo == in.tipoOrig && in.fIngNuevo == in.fIngOrig && in.fTerNuevo == in.fTerOrig) return p;
  }
  p.fin = MovContratoPlan::Abre;
  // A new employee, or one without a stored start date, gets one opening movement.
  if (in.modo == 1 || in.fIngOrig <= 0) {
    if (in.tipoNuevo == 1)
      p.agrega.push_back({1, in.fIngNuevo, 0});
    else
      p.agrega.push_back({7, in.fIngNuevo, in.fTerNuevo});
    p.fechaVentana = in.fIngNuevo;
    return p;
  }
  // The refusals apply only when a row was loaded. Once past them, an indefinite original always
  // has an indefinite new type.
  if (in.tipoOrig != -1) {
    const QString fin = QStringLiteral("\r\nno tienen un tipo de movimiento para esto.");
    if (in.tipoOrig == 1 && in.tipoNuevo != 1) {
      p.fin = MovContratoPlan::Rechazo;
      p.rechazo = QStringLiteral("A Previred no se le puede informar un cambio de contrato de Plazo Indefinido a uno de "
                                 "Plazo Fijo o Por Proyecto,") + fin;
      return p;
    }
    if ((in.tipoOrig == 0 || in.tipoOrig == 2) && in.tipoNuevo != 1 && in.tipoNuevo != in.tipoOrig) {
      p.fin = MovContratoPlan::Rechazo;
      p.rechazo = QStringLiteral("A Previred no se le puede informar un cambio de contrato entre uno de Plazo Fijo a Por "
                                 "Proyecto, o viceversa,") + fin;
      return p;
    }
  }
  const long primerDia = DiaSerial(static_cast<int>(in.anoMesActual / 100), static_cast<int>(in.anoMesActual % 100), 1);
  if (in.tipoOrig == 1) {
    if (in.fTerNuevo > 0) {
      p.agrega.push_back({2, in.fTerNuevo, in.fTerNuevo});
      p.fechaVentana = in.fTerNuevo;
    } else {
      p.fechaVentana = in.fIngNuevo;
    }
  } else if (in.tipoNuevo == in.tipoOrig) {
    p.fechaVentana = primerDia;
    p.aviso = true;
  } else if (in.tipoNuevo == 1) {
    p.agrega.push_back({8, primerDia, 0});
    const long sig = DiaSerial(static_cast<int>(in.anoMesActual / 100), static_cast<int>(in.anoMesActual % 100) + 1, 1);
    // anoMesActual is yyyymm, e.g. 202212. Type-7 rows are deleted, from the next month's first
    // day to the old end date, only when that end date reaches that first day.
    if (in.fTerOrig >= sig) {
      p.delDesde = sig;
      p.delHasta = in.fTerOrig;
    }
    p.fechaVentana = primerDia;
  } else {
    p.fechaVentana = in.fIngNuevo;
  }
  return p;
}
