/*
 * Turns one computed payslip record (RegLiqEmpl) into the text rows of the grid layout.
 * LiqGridLineas fills a LiqGridBuilder in a fixed order, Encabezado then Haberes then Descuentos.
 * Each step appends (text, value, format) rows, where the format "B" marks headings and totals.
 * Most amounts come from the record. Bonuses, advances, loans, stored deductions, the Sueldos
 * bonus and the bank account are read from the open connection with the record's month and
 * employee. FmtPat formats every amount from a small pattern language: thousands groups, decimals,
 * percent, parentheses and a separate section for negatives. The company option CeroLiq makes many
 * rows drop out when their value reads as zero.
 */
#include "LiqGridRows.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BorraLiq.h"
#include "LiqGuardada.h"
#include "SaveLiq.h"
#include "Db.h"
#include "DiasTrab.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Ley21227.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Palabras.h"
#include "Regional.h"
#include "Rut.h"
#include "Tasas.h"
#include "TxtPayroll.h"

// Declared ahead because Descuentos uses it and its definition comes after the anonymous
// namespace.
QString TxtCargasFam(const RegLiqEmpl& r);

namespace {
// Indentation by spaces: 12 for item rows, 8 for section totals, 4 for the health plan heading.
QString B(int n) { return QString(n, QLatin1Char(' ')); }
QString Proper(const QString& t) { return FmtNombrePropio(t); }
QString Dec(long v) { return QString::number(v); }
// The UF that converts UF amounts: the month's, or the previous month's for the former regime.
double UFTope(const RegLiqEmpl& r) { return r.Regimen == 1 && r.ValorUFAnt > 0 ? r.ValorUFAnt : r.ValorUF; }

// An empty regional thousands separator falls back to ".".
QString Miles() {
  const QString th = RegionalSettings().Thousand;
  return th.isEmpty() ? QStringLiteral(".") : th;
}

// One section of a pattern (no ";"), applied to a value that is not negative
// unless the section is the only one.
QString FmtSeccion(double value, QString pat) {
  QString pre, post;
  if (pat.startsWith(QLatin1Char('(')) && pat.endsWith(QLatin1Char(')'))) {
    pre = QStringLiteral("(");
    post = QStringLiteral(")");
    pat = pat.mid(1, pat.size() - 2);
  }
  // A trailing % multiplies by 100 before rounding, so 0.07 with "0%" gives "7%".
  const bool pct = pat.endsWith(QLatin1Char('%'));
  if (pct) {
    pat.chop(1);
    value *= 100;
  }
  const int dot = pat.indexOf(QLatin1Char('.'));
  // Decimals are the characters after the point. "#,##0.00" gives 2 and "#,###" gives 0.
  const int decs = dot < 0 ? 0 : static_cast<int>(pat.size()) - dot - 1;
  const QString ent = dot < 0 ? pat : pat.left(dot);
  // Any comma in the integer part turns on grouping by threes. Its position in the pattern is not
  // looked at.
  const bool agrupa = ent.contains(QLatin1Char(','));
  const bool ceroEnt = ent.contains(QLatin1Char('0'));
  const double r = RedondeaDec(std::fabs(value), decs);
  // The sign depends on the rounded value, so -0.4 with "#,###" prints nothing rather than "-".
  const bool neg = value < 0 && r != 0;
  QString txt = QString::number(r, 'f', decs);
  QString entTxt = decs > 0 ? txt.left(txt.indexOf(QLatin1Char('.'))) : txt;
  const QString decTxt = decs > 0 ? txt.mid(txt.indexOf(QLatin1Char('.')) + 1) : QString();
  // Without a '0' in the integer part a zero integer vanishes. With "#,###" a value of 0 gives an
  // empty string, while "#,##0" gives "0".
  if (!ceroEnt && entTxt == QStringLiteral("0")) entTxt.clear();
  // Example: 1234567 gives "1.234.567" with "." as separator. A separator goes before each digit
  // whose remaining count is a multiple of three.
  if (agrupa && entTxt.size() > 3) {
    QString g;
    for (int i = 0; i < entTxt.size(); ++i) {
      if (i > 0 && (entTxt.size() - i) % 3 == 0) g += Miles();
      g += entTxt[i];
    }
    entTxt = g;
  }
  QString out = entTxt;
  // QString::number always writes '.', which is why the text is split there. The regional decimal
  // separator is put in only when joining.
  if (decs > 0) out += QString(SepDecimalActual()) + decTxt;
  if (pct) out += QLatin1Char('%');
  if (out.isEmpty()) return QString();
  return (neg ? QStringLiteral("-") : QString()) + pre + out + post;
}
}  // namespace

// Only negative values use the section after ';', and they pass with the sign removed. Example:
// -1500 with "#,###;(#,###)" gives "(1.500)". Zero and positive values use the first section. A
// negative with a one-section pattern gets a leading "-".
QString FmtPat(double value, const QString& pattern) {
  const int sc = pattern.indexOf(QLatin1Char(';'));
  if (sc >= 0 && value < 0) return FmtSeccion(-value, pattern.mid(sc + 1));
  return FmtSeccion(value, sc >= 0 ? pattern.left(sc) : pattern);
}

// Prints up to 15 significant digits. A non-whole value that equals its float form is printed
// again with 7 digits, so 0.1f widened to double shows "0.1" instead of its long tail. The point
// then becomes the regional decimal separator.
QString NumTxt(double value) {
  QString t = QString::number(value, 'g', 15);
  if (std::fabs(value - static_cast<float>(value)) < 1e-9 && value != std::round(value))
    t = QString::number(static_cast<float>(value), 'g', 7);
  return t.replace(QLatin1Char('.'), SepDecimalActual());
}

// omit drops the row when the value text, as read by TxtToDbl, is zero. Callers pass CeroLiq here,
// or true to always drop zeros.
void LiqGridBuilder::AddLinea(const QString& texto, const QString& valor, const QString& fmt, bool omit) {
  if (omit && TxtToDbl(valor) == 0) return;
  lineas_.push_back({texto, valor, fmt});
}

// Reads two sources in turn, Bonos filtered by Imponible and BonosAdm joined to TiposBono filtered
// by ImponTrib, both against the same clase. n counts the rows of both and is returned, so callers
// add a section total only when some bonus appeared.
int LiqGridBuilder::AddLineasBonos(const RegLiqEmpl& r, int clase, double valorUF, const QString& encab) {
  int n = 0;
  // QString::arg fills the lowest placeholder first. Both %2 become empty, so the condition reads
  // "idEmpl=… And idEmpresa=…" without a table prefix.
  const QString where = QStringLiteral(" AnoMes=%1 AND %2idEmpl=%3 And %2idEmpresa=%4 AND ")
                            .arg(r.AnoMes)
                            .arg(QString())
                            .arg(r.idEmpl)
                            .arg(gIdEmpresa);
  const QString sqls[2] = {
      QStringLiteral("SELECT idBono, Descrip, TipoValor, Monto, Valor, Proporc, SemCorrida FROM Bonos WHERE") + where +
          QStringLiteral("Imponible=%1 AND Monto<>0 ORDER BY idBono").arg(clase),
      QStringLiteral("SELECT b.idBonoAdm, tb.Descrip, b.TipoValor, b.Monto, b.Valor, tb.Proporc, tb.SemCorrida "
                     "FROM BonosAdm as b INNER JOIN TiposBono tb ON b.idEmpresa=tb.idEmpresa And b.idTBono=tb.idTBono "
                     "WHERE b.AnoMes=%1 AND b.idEmpl=%2 And b.idEmpresa=%3 AND tb.ImponTrib=%4 AND b.Monto<>0 "
                     "ORDER BY b.idBonoAdm")
          .arg(r.AnoMes)
          .arg(r.idEmpl)
          .arg(gIdEmpresa)
          .arg(clase)};
  // A source that cannot be opened is skipped, and the other one is still listed.
  for (const QString& sql : sqls) {
    RsPtr rs = OpenRs(gDbConn, sql);
    if (!rs) continue;
    for (; !rs->Eof(); rs->MoveNext()) {
      // The heading goes in once, just before the first row of either source, and only when encab
      // is longer than two characters. Callers pass "" to list the bonuses with no heading.
      if (encab.size() > 2 && n == 0) AddLinea(encab, QString(), QStringLiteral("B"));
      double monto = FldVal(rs, QStringLiteral("Monto")).toDouble();
      QString nota;
      // TipoValor 3 is an amount in UF. The row notes the UF figure and shows pesos rounded to the
      // unit. Example: 1.5 UF at 36000 gives 54000.
      if (FldVal(rs, QStringLiteral("TipoValor")).toInt() == 3) {
        nota = QStringLiteral(" (UF ") + FmtPat(monto, QStringLiteral("#,##0.00")) + QLatin1Char(')');
        monto = RedondeaDec(monto * valorUF, 0);
      }
      const QVariant semCorr = rs->Fields(QStringLiteral("SemCorrida")).Value;
      const QVariant proporc = rs->Fields(QStringLiteral("Proporc")).Value;
      // For a daily wage (TSueldo 2) a week-corrida bonus is per day, so 5000 with 22 days worked
      // gives 110000. Other bonuses flagged Proporc go through MontoPropDias, and its out value in
      // scratch is discarded.
      if (r.TSueldo == 2 && !semCorr.isNull() && semCorr.toInt() != 0) {
        if (!nota.isEmpty()) nota += QLatin1Char(',');
        nota += QStringLiteral(" ($") + NumTxt(monto) + QStringLiteral(" diario)");
        monto = RedondeaDec(r.DiasTrab * monto, 0);
      } else if (!proporc.isNull() && proporc.toInt() != 0) {
        int16_t scratch = 0;
        monto = MontoPropDias(r, monto, scratch, static_cast<uint8_t>(proporc.toInt()));
      }
      const QVariant valor = rs->Fields(QStringLiteral("Valor")).Value;
      // A stored Valor replaces the amount worked out above, and the UF or daily note stays in the
      // text.
      if (!valor.isNull()) monto = valor.toDouble();
      AddLinea(B(12) + DescripSinArroba(FldVal(rs, QStringLiteral("Descrip")).toString()) + QLatin1Char(':') + nota,
               FmtPat(monto, QStringLiteral("#,###")));
      ++n;
    }
    CloseRs(rs);
  }
  return n;
}

namespace {
// Header rows are the name with the RUT and the job, then optional rows switched on by company
// options. They end with the days worked or not worked and, for a daily wage, the agreed daily
// amount.
void Encabezado(LiqGridBuilder& g, const RegLiqEmpl& r) {
  const EmprOpcionesRec& o = gEmprOpciones;
  g.AddLinea(r.Nombre, QStringLiteral("RUT: ") + FmtRut(r.RUT), QStringLiteral("B"));
  g.AddLinea(B(12) + QStringLiteral("Cargo: ") + r.Cargo + (r.Patronal ? QStringLiteral(" (patronal)") : QString()),
             NacionalExtranjero(r.Nacional) ? QStringLiteral("(extranjero)") : QString());
  if (!r.CCosto.isEmpty())
    g.AddLinea(B(12) + QStringLiteral("Centro de Costo: ") + r.CCosto +
               (r.Descrip.isEmpty() ? QString() : QStringLiteral(" - ") + r.Descrip), QString());
  if (o.FechaIngr) g.AddLinea(B(12) + QStringLiteral("Fecha Ingreso: ") + FmtFechaLarga(r.FIngreso, 1), QString());
  if (o.ContrLiq)
    g.AddLinea(B(12) + QStringLiteral("Contrato: ") + NumTxt(r.DiasMensuales) + QStringLiteral(" días mensuales y ") +
                   FmtPat(r.HorasSem, QStringLiteral("0.0")) + QStringLiteral(" horas semanales."),
               QString());
  if (o.FechaTerm && r.FTermino >= 1)
    g.AddLinea(B(12) + QStringLiteral("Fecha Término: ") + FmtFechaLarga(r.FTermino, 1), QString());
  QString dias = QStringLiteral("Días no Trabajados:   con licencia: ") + NumTxt(r.DiasLicOrig);
  // When both licence counts are set, the smaller one follows the original licence days, after a
  // dash.
  if (r.DiasLic > 0 && r.DiasLicenc >= 1) dias += QStringLiteral(" - ") + NumTxt(MinOfDbl(r.DiasLic, r.DiasLicenc));
  dias += QStringLiteral(" - sin licencia: ") + NumTxt(r.DiasNoTrab);
  if (r.HorasNoTrab > 0) dias += QStringLiteral(" (+") + NumTxt(r.HorasNoTrab) + QStringLiteral(" hr)");
  // Vacation days inside a reduction of hours are counted apart by the engine.
  dias += QStringLiteral(" - vacaciones: ") + NumTxt(static_cast<double>(r.DiasVacac21227) + r.DiasVacac) +
          QStringLiteral("/ ") + NumTxt(static_cast<double>(r.DiasVacacHab21227) + r.DiasVacacHab);
  g.AddLinea(B(12) + dias, QString());
  // Any one of three company options shows the worked days, and the value always comes from
  // DiasTrabLiq.
  if (o.DiasTrabLib || o.DiasTrab30 || o.DiasTrabS)
    g.AddLinea(B(12) + QStringLiteral("Días Trabajados: ") + NumTxt(r.DiasTrabLiq), QString());
  g.AddLinea(QString(), QString());
  // A daily wage shows its agreed amount and the days it was paid, for example "20 de 30", with
  // holiday, weekday and weekly-hour counts in the text.
  if (r.TSueldo == 2) {
    g.AddLinea(QStringLiteral("Sueldo Diario Pactado:"), FmtPat(r.SueldoDiario, QStringLiteral("#,###")));
    g.AddLinea(B(12) + QStringLiteral("Días trabajados: (Fest.: ") + NumTxt(r.DiasFest) + QStringLiteral(", Días Sem.: ") +
                   NumTxt(r.DiasSemana) + QStringLiteral(", Hrs Sem.: ") + NumTxt(r.HorasSem) + QLatin1Char(')'),
               NumTxt(r.DiasTrabLib) + QStringLiteral(" de ") + NumTxt(r.DiasMes));
  }
}

// Sums the month's DiasLibres rows of types 4 and 6. Example: 2 days and 3.5 hours give "(2 días y
// 3,5 hrs)" with a comma separator. Zero for both gives "".
QString TxtDiasNoTrab(const RegLiqEmpl& r) {
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Sum(nDias) as N, Sum(nHoras) as nHora FROM DiasLibres WHERE "
                                            "idEmpl=%1 AND AnoMes=%2 And Tipo IN (4,6)")
                                 .arg(r.idEmpl)
                                 .arg(r.AnoMes));
  QString t;
  if (rs && !rs->Eof()) {
    const double n = FldVal(rs, QStringLiteral("N")).toDouble();
    const double h = FldVal(rs, QStringLiteral("nHora")).toDouble();
    if (n > 0) t = NumTxt(RedondeaDec(n, 2)) + QStringLiteral(" días");
    if (h > 0) t += (t.isEmpty() ? QString() : QStringLiteral(" y ")) + NumTxt(RedondeaDec(h, 1)) + QStringLiteral(" hrs");
    if (!t.isEmpty()) t = QLatin1Char('(') + t + QLatin1Char(')');
  }
  if (rs) CloseRs(rs);
  return t;
}

void Haberes(LiqGridBuilder& g, const RegLiqEmpl& r, bool verReliq) {
  const EmprOpcionesRec& o = gEmprOpciones;
  // CeroLiq is passed as omit to the rows whose zero values can be dropped. The rows passed
  // without it always show.
  const bool cero = o.CeroLiq != 0;
  const QString N = QStringLiteral("#,###"), N0 = QStringLiteral("#,##0"), NP = QStringLiteral("#,###;(#,###)");
  g.AddLinea(Proper(QStringLiteral("HABERES TRIBUTABLES E IMPONIBLES")), QString(), QStringLiteral("B"));
  // With a minimum-wage adjustment the base salary row splits in three. Example: SueldoBase 500000
  // and aj 40000 give pactado 460000, the adjustment 40000, and the minimum wage 500000.
  const int32_t aj = r.AjusteSueldoMin;
  if (aj != 0) {
    g.AddLinea(B(12) + QStringLiteral("Sueldo Base pactado:"), FmtPat(r.SueldoBase - aj, N));
    g.AddLinea(B(12) + QStringLiteral("Ajuste Ley 20281 sueldo base:"), FmtPat(aj, N));
    g.AddLinea(B(12) + QStringLiteral("Ingreso mínimo:"), FmtPat(r.SueldoBase, N));
  } else {
    g.AddLinea(B(12) + (r.TipoTrab == 2 ? o.TxtSueldoBase : QStringLiteral("Sueldo Base")) + QLatin1Char(':'),
               FmtPat(r.SueldoBase, N0));
  }
  if (r.ValNoTrab >= 1)
    g.AddLinea(B(12) + QStringLiteral("Descto días no trabajados: ") + TxtDiasNoTrab(r), FmtPat(-r.ValNoTrab, NP),
               QString(), cero);
  g.AddLinea(B(12) + QStringLiteral("Descto atrasos: (") + NumTxt(r.MinAtrasos) + QStringLiteral(" min)"),
             FmtPat(-r.DescAtraso, NP), QString(), cero);
  g.AddLinea(B(12) + QStringLiteral("Comisión Ventas:"), FmtPat(r.Comision, N), QString(), cero);
  // The Sueldos bonus of the month shows only when it is nonzero, labelled with the month's
  // TxBono.
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Bono FROM Sueldos WHERE AnoMes=%1 AND idEmpl=%2")
                                 .arg(r.AnoMes)
                                 .arg(r.idEmpl));
  if (rs && !rs->Eof()) {
    const double bono = FldVal(rs, QStringLiteral("Bono")).toDouble();
    if (bono != 0) g.AddLinea(B(12) + QStringLiteral("Bono ") + gRegAnoMesEmpr.TxBono + QLatin1Char(':'), FmtPat(bono, N));
  }
  if (rs) CloseRs(rs);
  const double uf = UFTope(r);
  // Class 1 lists the taxable and imponible bonuses inside this section, with no heading of their
  // own.
  g.AddLineasBonos(r, 1, uf, QString());
  g.AddLinea(B(12) + QStringLiteral("Horas Extras 50% ") + MinutosTxtHoras(r.nHorasExt, o.HHMM), FmtPat(r.HorasExt, N),
             QString(), cero);
  g.AddLinea(B(12) + QStringLiteral("Horas Extras 100% ") + MinutosTxtHoras(r.nHorasExt100, o.HHMM),
             FmtPat(r.HorasExt100, N), QString(), cero);
  g.AddLinea(B(12) + QStringLiteral("Valor Otras Horas Extras") + MinutosTxtHoras(r.nOtrasHrsExt, o.HHMM),
             FmtPat(r.OtrasHrsExt, N), QString(), cero);
  if (aj >= 1) {
    g.AddLinea(B(12) + Proper(QStringLiteral("Comisión Total")), FmtPat(r.Bono, N0));
    g.AddLinea(B(12) + Proper(QStringLiteral("Ajuste Ley 20281 Sueldo base")), FmtPat(r.BonoAjusteSueldoMin, N0));
    g.AddLinea(B(12) + Proper(QStringLiteral("Comisión Efectiva")), FmtPat(r.Bono - r.BonoAjusteSueldoMin, N0));
  }
  g.AddLinea(B(12) + QStringLiteral("Semana Corrida:"), FmtPat(r.ValSemCorr, N), QString(), cero);
  g.AddLinea(B(12) + QStringLiteral("Horas Domingo (") + NumTxt(r.HorasDomingo) + QStringLiteral("):"),
             FmtPat(r.BonoDomingo, N), QString(), cero);
  g.AddLinea(B(12) + QStringLiteral("Horas Extra Domingo (") + NumTxt(r.HorasDomingoEx) + QStringLiteral("):"),
             FmtPat(r.BonoDomingoEx, N), QString(), cero);
  g.AddLinea(B(12) + QStringLiteral("Gratificación:"), FmtPat(r.Gratif, N), QString(), cero);
  if (r.TipoMov21227 == 15) {
    g.AddLinea(B(12) + QStringLiteral("Ley 21.227, Imponible Pactado:"), FmtPat(ValorLey21227(r, QStringLiteral("Impon")), N),
               QString(), cero);
    g.AddLinea(B(12) + QStringLiteral("Ley 21.227, Días No Trabajados:") +
                   (r.DiasLic21227 > 0 ? QStringLiteral(" (licencia ") + NumTxt(r.DiasLic21227) + QStringLiteral(" días)")
                                       : QString()),
               FmtPat(-ValorLey21227(r, QStringLiteral("ValNoTrab")), N), QString(), cero);
  }
  // The taxable but not imponible bonuses are left out of this total, because they get their own
  // section and total next.
  g.AddLinea(B(8) + Proper(QStringLiteral("TOTAL HABERES TRIBUTABLES E IMPONIBLES")),
             FmtPat(r.TotTribut - r.BonoTribNoImp, N0), QStringLiteral("B"));
  // Classes 3 and 4 get their own heading, and get a total only when at least one bonus row was
  // added.
  if (g.AddLineasBonos(r, 3, uf, Proper(QStringLiteral("HABERES TRIBUTABLES Y NO IMPONIBLES"))) > 0)
    g.AddLinea(B(8) + Proper(QStringLiteral("TOTAL HABERES TRIBUTABLES Y NO IMPONIBLES")), FmtPat(r.BonoTribNoImp, N0),
               QStringLiteral("B"));
  if (g.AddLineasBonos(r, 4, uf, Proper(QStringLiteral("HABERES IMPONIBLES y NO TRIBUTABLES"))) > 0)
    g.AddLinea(B(8) + Proper(QStringLiteral("TOTAL HABERES IMPONIBLES y NO TRIBUTABLES")), FmtPat(r.BonoImpNoTrib, N0),
               QStringLiteral("B"));
  // The reliquidation amount is inside TotNoTribut but is shown apart. The section appears only
  // when at least 1 peso remains without it.
  if (r.TotNoTribut - r.RelMonto >= 1) {
    g.AddLinea(Proper(QStringLiteral("HABERES NO IMPONIBLES NI TRIBUTABLES")), QString(), QStringLiteral("B"));
    g.AddLinea(B(12) + QStringLiteral("Asignación Colación:"), FmtPat(r.Colac, N), QString(), cero);
    g.AddLinea(B(12) + QStringLiteral("Asignación Movilización:"), FmtPat(r.Moviliz, N), QString(), cero);
    g.AddLinea(B(12) + QStringLiteral("Depósito Convenido:"), FmtPat(r.DepConv, N), QString(), cero);
    g.AddLineasBonos(r, 2, uf, QString());
    g.AddLinea(B(8) + Proper(QStringLiteral("TOTAL HABERES NO IMPONIBLES NI TRIBUTABLES")),
               FmtPat(r.TotNoTribut - r.RelMonto, N), QStringLiteral("B"));
  }
  // NReliq 1 gives the singular label, and any other count shows the number, for example
  // "Reliquidaciones (3):".
  if (verReliq)
    g.AddLinea(r.NReliq == 1 ? QStringLiteral("Reliquidación:")
                             : QStringLiteral("Reliquidaciones (") + NumTxt(r.NReliq) + QStringLiteral("):"),
               FmtPat(r.RelMonto, N), QStringLiteral("B"), cero);
  g.AddLinea(QString(), QString());
  // The zone rebate carries its amount in the text; the omission looks at the rebate itself.
  if (r.RebZona != 0) {
    const QString t = QStringLiteral("Descuento zona $ ") + FmtPat(r.RebZona, N);
    // With CeroLiq, a rebate that rounds to 0 pesos is dropped even though it is nonzero.
    if (!cero || RedondeaDec(r.RebZona, 0) != 0) g.AddLinea(t, QString());
  }
}

// These lists are read by code as an index. The CCAF types start at code 0, while APV regime and
// account type leave code 0 empty.
const QStringList kTipoDescCaja = {QStringLiteral("Créd. Pers."), QStringLiteral("Dental"), QStringLiteral("Leasing"),
                                   QStringLiteral("Seg. Vida"), QStringLiteral("Otros")};
const QStringList kRegimenAPV = {QString(), QStringLiteral("No rebaja"), QStringLiteral("Rebaja")};
const QStringList kTipoCtaBco = {QString(), QStringLiteral("Cta. Corriente"), QStringLiteral("Cta. Vista")};
// A name of a list by its code; a code outside the list shows as its number.
QString NomLista(const QStringList& l, int i) { return i >= 0 && i < l.size() ? l[i] : QString::number(i); }

// The items of a list the calculation loaded: the count, never beyond what the list holds.
template <typename F>
void CadaItem(const std::vector<RegItemLiq>& v, int n, F f) {
  const int m = std::min<int>(n, static_cast<int>(v.size()));
  for (int i = 0; i < m; ++i) f(v[static_cast<size_t>(i)]);
}

// Type 1 is a rate ("5,00%" for 0.05), 2 is pesos, and 3 is UF with two decimals. Any other type
// gives "".
QString TxtMontoAPV(int tipo, double valor) {
  if (tipo == 1) return FmtPat(valor, QStringLiteral("#,##0.00%"));
  if (tipo == 2) return QStringLiteral("$") + FmtPat(valor, QStringLiteral("#,##0"));
  if (tipo == 3) return FmtPat(valor, QStringLiteral("#,##0.00")) + QStringLiteral(" UF");
  return QString();
}

// The reliquidation deductions as one sum. With verReliq they are added to the legal total, and
// without it they are taken out of the grand totals.
int32_t RelDescuentos(const RegLiqEmpl& r) { return r.RelSalud + r.RelAfp + r.RelSegCesEmpl + r.RelImpto + r.RelRetenc3P; }

// Three parts in order: miscellaneous deductions (advances, loans, stored deductions, items loaded
// by the calculation), legal deductions (pension, health, insurance, tax), then totals and closing
// notes.
void Descuentos(LiqGridBuilder& g, const RegLiqEmpl& r, bool verReliq) {
  const EmprOpcionesRec& o = gEmprOpciones;
  const bool cero = o.CeroLiq != 0;
  const QString N = QStringLiteral("#,###"), N0 = QStringLiteral("#,##0"), NP = QStringLiteral("#,###;(#,###)"),
                N0P = QStringLiteral("#,##0;(#,##0)"), BB = QStringLiteral("B");
  const double uf = UFTope(r);
  // Miscellaneous deductions
  g.AddLinea(Proper(QStringLiteral("DESCUENTOS VARIOS")), QString(), BB);
  const int inicio = g.Count();
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Descrip, Monto FROM Anticipos WHERE AnoMes=%1 AND idEmpl=%2 AND Monto<>0")
                                 .arg(r.AnoMes)
                                 .arg(r.idEmpl));
  for (; rs && !rs->Eof(); rs->MoveNext())
    g.AddLinea(B(12) +
                   ConPalabra(QStringLiteral("Anticipo"), DescripSinArroba(FldVal(rs, QStringLiteral("Descrip")).toString())) +
                   QLatin1Char(':'),
               FmtPat(FldVal(rs, QStringLiteral("Monto")).toDouble(), N));
  if (rs) CloseRs(rs);
  // A loan is listed while its current instalment is within its count, or always when NCuotas is
  // 0.
  rs = OpenRs(gDbConn, QStringLiteral("SELECT idPrestamo, Descrip, TipoValor, Monto, NCuotas, CuotaActual FROM Prestamos "
                                      "WHERE AnoMes=%1 AND idEmpl=%2 AND Monto<>0 And (CuotaActual <= NCuotas or NCuotas = 0) "
                                      "ORDER BY idPrestamo")
                           .arg(r.AnoMes)
                           .arg(r.idEmpl));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    double monto = FldVal(rs, QStringLiteral("Monto")).toDouble();
    QString txUf;
    if (FldVal(rs, QStringLiteral("TipoValor")).toInt() == 3) {
      txUf = QStringLiteral(" (UF ") + FmtPat(monto, QStringLiteral("#,##0.00")) + QLatin1Char(')');
      monto = RedondeaDec(monto * uf, 0);
    }
    QString cuotas;
    // Example: instalment 3 of 12 shows "(3 de 12)". With NCuotas 0 only "(3)" appears.
    if (o.CuotasPrestLiq) {
      const long nc = FldVal(rs, QStringLiteral("NCuotas")).toLongLong();
      cuotas = QStringLiteral(" (") + Dec(FldVal(rs, QStringLiteral("CuotaActual")).toLongLong()) +
               (nc > 0 ? QStringLiteral(" de ") + Dec(nc) : QString()) + QLatin1Char(')');
    }
    g.AddLinea(B(12) + QStringLiteral("Préstamo ") + DescripSinArroba(FldVal(rs, QStringLiteral("Descrip")).toString()) +
                   cuotas + QLatin1Char(':') + txUf,
               FmtPat(monto, N));
  }
  if (rs) CloseRs(rs);
  rs = OpenRs(gDbConn, QStringLiteral("SELECT idDescuento, TipoValor, Descrip, Monto, Valor FROM Descuentos "
                                      "WHERE AnoMes=%1 AND idEmpl=%2 AND Monto<>0 ORDER BY idDescuento")
                           .arg(r.AnoMes)
                           .arg(r.idEmpl));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    QString txUf;
    // The UF note shows the entered Monto, while the amount column shows the stored Valor, so no
    // conversion is done here.
    if (FldVal(rs, QStringLiteral("TipoValor")).toInt() == 3)
      txUf = QStringLiteral(" (UF ") + FmtPat(FldVal(rs, QStringLiteral("Monto")).toDouble(), QStringLiteral("#,##0.00")) +
             QLatin1Char(')');
    g.AddLinea(B(12) + QStringLiteral("Descuento ") + DescripSinArroba(FldVal(rs, QStringLiteral("Descrip")).toString()) +
                   QLatin1Char(':') + txUf,
               FmtPat(FldVal(rs, QStringLiteral("Valor")).toDouble(), N));
  }
  if (rs) CloseRs(rs);
  CadaItem(r.ItemsCta2, r.NItemsCta2, [&](const RegItemLiq& it) {
    g.AddLinea(B(12) + QStringLiteral("Cuenta Ahorro AFP") + SufijoTipoValor(QString::number(it.Tipo), it.Valor, QString()),
               FmtPat(it.ValorPs, N));
  });
  CadaItem(r.ItemsCredCCAF, r.NItemsCredCCAF, [&](const RegItemLiq& it) {
    // The instalment text needs both numbers at least 1 and the current one not past the total.
    // Otherwise the row shows without it.
    const QString cuota = it.CuotaActual >= 1 && it.NCuotas >= 1 && it.NCuotas >= it.CuotaActual
                              ? QStringLiteral(" (Cuota ") + Dec(it.CuotaActual) + QStringLiteral(" de ") + Dec(it.NCuotas) +
                                    QStringLiteral(") ")
                              : QString();
    g.AddLinea(B(12) + QStringLiteral("CCAF ") + NomLista(kTipoDescCaja, it.TipoDesc) +
                   SufijoTipoValor(QString::number(it.Tipo), it.Valor, QString()) + cuota,
               FmtPat(it.ValorPs, N));
  });
  g.AddLinea(B(12) + QStringLiteral("Afiliado Voluntario Capitalización"), FmtPat(r.AfVolCap, N), QString(), cero);
  g.AddLinea(B(12) + QStringLiteral("Afiliado Voluntario Ahorro"), FmtPat(r.AfVolAhorro, N), QString(), cero);
  CadaItem(r.ItemsAPV, r.NItemsAPV, [&](const RegItemLiq& it) {
    // Only APV items with at least 1 peso of agreed deposit add a row here. Their APVI rows come
    // later under the legal deductions.
    if (it.ValorDepConvPs >= 1)
      g.AddLinea(B(12) + QStringLiteral("Depósito Convenido") +
                     SufijoTipoValor(QString::number(it.TipoDepConv), it.ValorDepConv, it.Nombre),
                 FmtPat(it.ValorDepConvPs, N));
  });
  if (g.Count() == inicio)
    g.Truncate(inicio - 1);  // an empty section leaves not even its heading
  else
    g.AddLinea(B(8) + Proper(QStringLiteral("TOTAL DESCUENTOS VARIOS")), FmtPat(-r.OtrosDescTotal, N0P), BB);

  // Legal deductions
  const int32_t l21227Afp = r.TipoMov21227 == 15 ? ValorLey21227(r, QStringLiteral("Afp")) : 0;
  // The Law 21.227 amounts are read only for movement type 15. Otherwise they are 0, so the sums
  // below stay unchanged.
  const int32_t l21227Salud = r.TipoMov21227 == 15 ? ValorLey21227(r, QStringLiteral("Salud")) : 0;
  g.AddLinea(Proper(QStringLiteral("DESCUENTOS LEGALES")), QString(), BB);
  g.AddLinea(B(12) + QStringLiteral("Imponible Previsional: $") + FmtPat(r.ImponPrev, N0), QString());
  const QString plan = r.GES >= 1 ? (r.TValGes == 3 ? QStringLiteral(" + UF ") + FmtPat(r.ValGes, QStringLiteral("#,##0.0000"))
                                                   : QStringLiteral(" + $") + FmtPat(r.ValGes, N0))
                                  : QString();
  // A nonzero Regimen takes the former-regime block, with its commission and one line for health.
  // Zero takes the AFP and health blocks below.
  if (r.Regimen != 0) {
    g.AddLinea(B(12) + QStringLiteral("Regimen Antiguo: (Com. ") + NumTxt(RedondeaDec(r.PorcRegAnt * 100, 4)) +
                   QStringLiteral("% ") + r.ExCajaReg + QLatin1Char(')'),
               FmtPat(r.ComisAFPPs, N));
    if (r.TipoMov21227 == 15) g.AddLinea(B(12) + QStringLiteral("Ley 21.227, IPS:"), FmtPat(l21227Afp, N), QString(), cero);
    g.AddLinea(B(8) + QStringLiteral("Total Previsión"), FmtPat(-(r.AFP + l21227Afp), NP), BB);
    g.AddLinea(B(12) + (r.idIsapre == 1 ? QStringLiteral("FONASA")
                                        : ConPalabra(QStringLiteral("Isapre"), r.NomIsapre) + QLatin1Char(' ') +
                                              FmtPat(r.IsapreUf, QStringLiteral("#,##0.0000")) + QStringLiteral(" UF")) +
                   plan,
               QString());
    // 0.07 with "0%" prints "7%". The rate is fixed text, and the amount comes from Isapre7.
    g.AddLinea(B(12) + QStringLiteral("Salud ") + FmtPat(0.07, QStringLiteral("0%")), FmtPat(r.Isapre7, N));
    g.AddLinea(B(12) + QStringLiteral("Adicional Salud"), FmtPat(r.AdicIsapre, N));
    if (r.TipoMov21227 == 15)
      g.AddLinea(B(12) + QStringLiteral("Ley 21.227, Salud (7%):"), FmtPat(l21227Salud, N), QString(), cero);
    g.AddLinea(B(8) + QStringLiteral("Total Salud"), FmtPat(-(r.Isapre + l21227Salud), NP), BB);
  } else {
    // idAFP -2 leaves out the whole AFP block, its total included.
    if (r.idAFP != -2) {
      g.AddLinea(B(12) + QStringLiteral("AFP ") + r.NomAFP + QStringLiteral(" 10%:"), FmtPat(r.CotAFP10, N));
      if (r.CotAdicAfp >= 1) g.AddLinea(B(12) + QStringLiteral("Adicional AFP 1%:"), FmtPat(r.CotAdicAfp, N));
      g.AddLinea(B(12) + QStringLiteral("Comisión AFP ") + r.NomAFP + QLatin1Char(' ') +
                     FmtPat(r.ComisAFP, QStringLiteral("0.00%")) + QLatin1Char(':'),
                 FmtPat(r.ComisAFPPs, N));
      // The SIS row shows for months up to 201107 and, after that, only when the employee paid
      // SIS.
      if (r.AnoMes <= 201107 || r.CotSISEmpl != 0)
        g.AddLinea(B(12) + QStringLiteral("Comisión SIS ") + FmtPat(r.ComSIS, QStringLiteral("0.00%")) + QLatin1Char(':'),
                   FmtPat(r.CotSISEmpl, N), QString(), cero);
      if (verReliq && r.RelAfp != 0)
        g.AddLinea(B(12) + QStringLiteral("Reliquidación AFP:"), FmtPat(r.RelAfp, N), QString(), cero);
      if (r.TipoMov21227 == 15) g.AddLinea(B(12) + QStringLiteral("Ley 21.227, AFP:"), FmtPat(l21227Afp, N), QString(), cero);
      g.AddLinea(B(8) + QStringLiteral("Total AFP"), FmtPat(-(r.AFP + l21227Afp + (verReliq ? r.RelAfp : 0)), N0P), BB);
    }
    if (r.idIsapre >= 0) {
      // The share of the month's plan charged, after the plan and the GES texts.
      const QString propPlan = r.PropPlanSalud < 1
                                   ? QStringLiteral("  [") + FmtPat(r.PropPlanSalud, QStringLiteral("0.0%")) + QLatin1Char(']')
                                   : QString();
      if (r.idIsapre == 1) {
        g.AddLinea(B(4) + Proper(QStringLiteral("FONASA")), QString(), BB);
      } else {
        // The plan value is read by size. 0 or less shows the legal "7%", 100 or more is taken as
        // pesos ("$85.000"), and anything between is UF with four decimals ("UF 3,5000").
        QString p = r.IsapreUf <= 0    ? QStringLiteral("7%")
                    : r.IsapreUf >= 100 ? QStringLiteral("$") + FmtPat(r.IsapreUf, N0)
                                        : QStringLiteral("UF ") + FmtPat(r.IsapreUf, QStringLiteral("#,##0.0000"));
        if (r.AdicSalud > 0)
          p += r.monAdicSalud == 3 ? QStringLiteral(" + UF ") + FmtPat(r.AdicSalud, QStringLiteral("#,##0.0000"))
                                   : QStringLiteral(" + $") + FmtPat(r.AdicSalud, N0);
        p += propPlan;
        g.AddLinea(B(4) + ConPalabra(QStringLiteral("Isapre"), r.NomIsapre) + QStringLiteral(" (") + p + QLatin1Char(')'),
                   QString(), BB);
      }
      g.AddLinea(B(12) + QStringLiteral("Salud ") + FmtPat(0.07, QStringLiteral("0%")) +
                     (r.CCAF >= 1 ? QStringLiteral(" ($") + FmtPat(r.CCAF, N0) + QStringLiteral(" a CCAF)") : QString()),
                 FmtPat(r.Isapre7, N));
      if (r.AdicIsapre >= 1) {
        QString nota = r.IsapreDif >= 1 && r.IsapreDif < r.AdicIsapre
                           ? QStringLiteral(" (rebaja adicional base impto hasta $") + FmtPat(r.IsapreDif, N0) + QLatin1Char(')')
                           : QString();
        if (r.AdicIsapreRebajado >= 1)
          nota += QStringLiteral(" ($") + FmtPat(r.AdicIsapreRebajado, N0) + QStringLiteral(" a pagar en Isapre)");
        // The GES amount has its own row, so it is taken out here. The row is always dropped when
        // that difference reads as zero.
        g.AddLinea(B(12) + QStringLiteral("Adicional Salud") + nota, FmtPat(r.AdicIsapre - r.GES, N), QString(), true);
      }
      if (r.ValGes > 0)
        g.AddLinea(B(12) + QStringLiteral("Ges: ") +
                       (r.TValGes == 3 ? QStringLiteral(" UF ") + FmtPat(r.ValGes, QStringLiteral("#,##0.0000"))
                                       : QStringLiteral(" $") + FmtPat(r.ValGes, N0)) +
                       propPlan,
                   FmtPat(r.GES, N));
      if (verReliq && r.RelSalud != 0)
        g.AddLinea(B(12) + QStringLiteral("Reliquidación Salud"), FmtPat(r.RelSalud, N), QString(), cero);
      if (r.TipoMov21227 == 15)
        g.AddLinea(B(12) + QStringLiteral("Ley 21.227, Salud ") +
                       (r.CotCCAF21227 >= 1 ? QStringLiteral(" ($") + FmtPat(r.CotCCAF21227, N0) + QStringLiteral(" a CCAF)")
                                            : QString()),
                   FmtPat(l21227Salud, N), QString(), cero);
      g.AddLinea(B(8) + QStringLiteral("Total Salud"), FmtPat(-(r.Isapre + l21227Salud + (verReliq ? r.RelSalud : 0)), N0P),
                 BB);
    }
  }
  g.AddLinea(QString(), QString());
  CadaItem(r.ItemsAPV, r.NItemsAPV, [&](const RegItemLiq& it) {
    if (it.ValorPs != 0)
      g.AddLinea(B(12) + QStringLiteral("APVI ") + it.Nombre + QStringLiteral(" (") + TxtMontoAPV(it.Tipo, it.Valor) +
                     QStringLiteral(" reg. ") + NomLista(kRegimenAPV, it.idRegimen) + QLatin1Char(')'),
                 FmtPat(-it.ValorPs, NP));
  });
  CadaItem(r.ItemsAPVC, r.NItemsAPVC, [&](const RegItemLiq& it) {
    g.AddLinea(B(12) + it.Nombre + QStringLiteral(" (") + TxtMontoAPV(it.Tipo, it.Valor) + QStringLiteral(" reg. ") +
                   NomLista(kRegimenAPV, it.idRegimen) + QLatin1Char(')'),
               FmtPat(-it.ValorPs, NP));
  });
  if (r.TasaSegCesEmpl > 0)
    g.AddLinea(B(12) + QStringLiteral("Seguro de Cesantía ") + FmtPat(r.TasaSegCesEmpl, QStringLiteral("0.0%")) +
                   QStringLiteral(" (Imponible: ") + FmtPat(r.ImponSegCesEmpl, N0) + QLatin1Char(')'),
               FmtPat(-r.SegCes, N0P));
  if (verReliq && r.RelSegCesEmpl != 0)
    g.AddLinea(B(12) + QStringLiteral("Reliquidación Seguro Cesantía:"), FmtPat(-r.RelSegCesEmpl, NP), QString(), cero);
  if (r.TipoMov21227 == 15)
    g.AddLinea(B(12) + QStringLiteral("Ley 21.227, Seguro Cesantía:"), FmtPat(-ValorLey21227(r, QStringLiteral("SCTrab")), NP),
               QString(), cero);
  // The row shows half of PTPesado as its rate. For example 0.04 prints "2,0%" with a comma
  // separator.
  g.AddLinea(B(12) + QStringLiteral("Trabajo Pesado ") + FmtPat(r.PTPesado / 2, QStringLiteral("0.0%")),
             FmtPat(-r.CotTPesado, NP), QString(), cero);
  g.AddLinea(B(12) + QStringLiteral("Mayor Retención:"), FmtPat(-r.MayorRet, NP), QString(), true);
  // Only an employee flagged SinImpto with no tax amount gets the Easter Island text. Any tax
  // amount still prints the tax row.
  if (!r.SinImpto || r.Impto != 0) {
    QString reb = r.RebZona > 0 ? QStringLiteral(", Reb. zona: $") + FmtPat(r.RebZona, N) : QString();
    if (r.RebBImptoEx >= 1) reb += QStringLiteral(", Reb. cot. ext.: $") + FmtPat(r.RebBImptoEx, N);
    g.AddLinea(B(12) + QStringLiteral("Impuesto Unico: (Base: $") + FmtPat(r.BImponImpUnic, N0) + reb +
                   (r.TipoTrab == 1 ? QStringLiteral(" agr") : QString()) + QLatin1Char(')'),
               FmtPat(-r.Impto, N0P));
  } else {
    g.AddLinea(B(12) + QStringLiteral("Impuesto Unico: no aplica por ser residente Isla de Pascua"), QString());
  }
  if (verReliq && r.RelImpto != 0)
    g.AddLinea(B(12) + QStringLiteral("Reliquidación Impuesto:"), FmtPat(-r.RelImpto, NP), QString(), cero);
  if (r.Retenc3P >= 1)
    g.AddLinea(B(12) + QStringLiteral("Retención Adicional del 3% (Préstamo tasa cero)"), FmtPat(-r.Retenc3P, N0P));
  if (r.RelRetenc3P >= 1 && verReliq)
    g.AddLinea(B(12) + QStringLiteral("Reliquidación Retención Adicional del 3%"), FmtPat(-r.RelRetenc3P, NP));
  const int32_t relDesc = RelDescuentos(r);
  // The legal total is contributions plus tax, greater withholding and the 3% withholding, with
  // the reliquidation deductions when verReliq is on. The accident insurance is added below only
  // when it is nonzero.
  double legal = static_cast<double>(r.CotizTotal) + r.Impto + r.MayorRet + r.Retenc3P + (verReliq ? relDesc : 0);
  if (r.SegAccEmpl != 0) {
    g.AddLinea(B(12) + QStringLiteral("Seguro Accidentes:"), FmtPat(r.SegAccEmpl, N), QString(), true);
    legal += r.SegAccEmpl;
  }
  g.AddLinea(Proper(QStringLiteral("TOTAL DESCUENTOS LEGALES")), FmtPat(-legal, N0P), BB);
  g.AddLinea(QString(), QString());

  // Totals
  const double e = static_cast<double>(r.TotalHaberes) - (verReliq ? 0 : r.RelMonto);
  // Without verReliq the reliquidation is taken out of both sides. Example: TotalHaberes 900000
  // and RelMonto 50000 show 850000.
  const double d = static_cast<double>(r.TotDescuentos) - (verReliq ? 0 : relDesc);
  g.AddLinea(QStringLiteral("Total Haberes"), FmtPat(e, N0), BB);
  g.AddLinea(QStringLiteral("Total Descuentos"), FmtPat(-d, N0P), BB);
  // The subtotal and allowance rows appear only when there is a family allowance or retroactive
  // family charges.
  if (r.CargasRetro != 0 || r.AsigFamiliar != 0) {
    g.AddLinea(QStringLiteral("Sub Total"), FmtPat(e - d, N0P), BB);
    g.AddLinea(QStringLiteral("Asignación Familiar: ") + TxtCargasFam(r), FmtPat(r.AsigFamiliar, N), QString(), cero);
    g.AddLinea(QStringLiteral("Cargas Familiares Retroactivas: "), FmtPat(r.CargasRetro, N), QString(), cero);
  }
  // Without verReliq the net is Liquido minus RelMonto plus relDesc. Example: 700000, 50000 and
  // 8000 give 658000.
  g.AddLinea(QStringLiteral("Total Líquido"),
             FmtPat(static_cast<double>(r.Liquido) - (verReliq ? 0 : static_cast<double>(r.RelMonto) - relDesc), N0P), BB);

  // Law 21.227 notes and the employer's contributions
  if (r.TipoMov21227 != 0 && r.AnoMes >= 202004) {
    // The Law 21.227 block appears only for a nonzero movement in months from 202004 onward. Types
    // 13 and 14 are suspensions and 15 is a reduced day.
    g.AddLinea(QString(), QString());
    g.AddLinea(QStringLiteral("Acogido a Ley 21.227 desde el día ") + Dec(r.DiaDesde21227) + QStringLiteral(" al día ") +
                   Dec(r.DiaHasta21227) + QLatin1Char('.'),
               QString(), BB);
    QString ant = r.ImponAntManual ? QStringLiteral("Imponible mes anterior (ingresado) ")
                                   : QStringLiteral("Imponible mes anterior");
    if (r.DiasLic21227 > 0) ant += QStringLiteral(" menos ") + NumTxt(r.DiasLic21227) + QStringLiteral(" días Lic.");
    if (r.TipoMov21227 == 13 || r.TipoMov21227 == 14) {
      g.AddLinea(B(12) + QStringLiteral("Suspensión por ") +
                     (r.TipoMov21227 == 13 ? QStringLiteral("acto de autoridad.") : QStringLiteral("pacto.")) + B(10) + ant,
                 FmtPat(r.ImponSC21227, N0));
      if (r.AnoMes >= 202005)
        g.AddLinea(B(12) + QStringLiteral("Pagado por la AFC al trabajador."), FmtPat(r.PagoAFC21227, N0));
    } else if (r.TipoMov21227 == 15) {
      g.AddLinea(B(12) + QStringLiteral("Reducción de jornada laboral un ") + FmtPat(r.Reduc21227, QStringLiteral("0%")) +
                     QStringLiteral(".  Imponible pactado"),
                 FmtPat(r.ImponPactado21227, N0));
    }
    if (r.TipoMov21227 != 15) {
      g.AddLinea(B(12) + (r.Regimen == 0 ? QStringLiteral("AFP:") : QStringLiteral("IPS:")), FmtPat(r.CotAfp21227, N0));
      g.AddLinea(B(12) + QStringLiteral("Salud ") + FmtPat(0.07, QStringLiteral("0%")) +
                     (r.CotCCAF21227 >= 1 ? QStringLiteral(" ($") + FmtPat(r.CotCCAF21227, N0) + QStringLiteral(" a CCAF)")
                                          : QString()),
                 FmtPat(r.CotSalud21227, N0));
    }
    if (r.CotizaSIS) g.AddLinea(B(12) + QStringLiteral("SIS:"), FmtPat(r.CotSis21227, N0));
    if (r.TipoMov21227 == 15) {
      g.AddLinea(B(12) + QStringLiteral("Seg Accidente + Ley Sanna:"), FmtPat(r.CotAcc21227, N0));
    } else {
      g.AddLinea(B(12) + QStringLiteral("Ley Sanna:"), FmtPat(r.CotAcc21227, N0));
      g.AddLinea(B(12) + QStringLiteral("Seguro Cesantía Trabajador:"), FmtPat(r.CotSCesTrab21227, N0));
    }
    g.AddLinea(B(12) + QStringLiteral("Seguro Cesantía Empresa:"), FmtPat(r.CotSCesEmpr21227, N0));
  }

  // Closing rows
  if (r.DiaIngresoMes != 0) {
    g.AddLinea(QString(), QString());
    g.AddLinea(QStringLiteral("Cambio Tipo Contrato de Fijo a Indefinido el día ") + Dec(r.DiaIngresoMes), QString());
  }
  g.AddLinea(QString(), QString());
  // The bank row needs the CtaBco option and an account type above 0. The inner join gives no row
  // when the employee's bank is not in Bancos.
  if (o.CtaBco) {
    rs = OpenRs(gDbConn, QStringLiteral("SELECT e.idBanco, b.Banco, e.TipoCta, e.NroCta FROM Empleados as e INNER JOIN "
                                        "Bancos as b ON e.idBanco = b.idBanco WHERE e.idEmpresa=%1 And e.idEmpl=%2")
                             .arg(gIdEmpresa)
                             .arg(r.idEmpl));
    if (rs && !rs->Eof() && FldVal(rs, QStringLiteral("TipoCta")).toInt() > 0)
      g.AddLinea(QStringLiteral("Depositado en ") + NomLista(kTipoCtaBco, FldVal(rs, QStringLiteral("TipoCta")).toInt()) +
                     QStringLiteral(" N° ") + FldVal(rs, QStringLiteral("NroCta")).toString() + QStringLiteral(" del banco ") +
                     FldVal(rs, QStringLiteral("Banco")).toString(),
                 QString());
    if (rs) CloseRs(rs);
  }
  const QString P2 = QStringLiteral("#,##0.00");
  // The former regime shows both UFs, this month's and the one UFTope uses. The current regime
  // shows only the UF that UFTope gives.
  g.AddLinea(QStringLiteral("UF del mes: $") +
                 (r.Regimen == 1 ? FmtPat(r.ValorUF, P2) + QStringLiteral(", UF mes anterior: $") + FmtPat(uf, P2)
                                 : FmtPat(uf, P2)) +
                 QStringLiteral(", UTM del mes: $") + FmtPat(r.ValorUTM, N0),
             QString());
}
}  // namespace

// Empty when there is no allowance bracket or when nothing non-taxable is left once the
// reliquidation is removed.
QString TxtCargasFam(const RegLiqEmpl& r) {
  if (r.TramoAsigFam == 0 || r.TotNoTribut - r.RelMonto < 1) return QString();
  QString t;
  if (r.NCargasFam) t += QStringLiteral(", F: ") + Dec(r.NCargasFam);
  if (r.NCargasInv) t += QStringLiteral(", I: ") + Dec(r.NCargasInv);
  if (r.NCargasMat) t += QStringLiteral(", M: ") + Dec(r.NCargasMat);
  // Each count adds ", X: n", and mid(2) drops the first separator. Example: 2 family and 1
  // disabled give "F: 2, I: 1".
  return t.mid(2);
}

// The three steps only append rows, so their call order is the order of the printed payslip.
std::vector<LiqGridLinea> LiqGridLineas(const RegLiqEmpl& r, bool verReliq) {
  LiqGridBuilder g;
  Encabezado(g, r);
  Haberes(g, r, verReliq);
  Descuentos(g, r, verReliq);
  return g.Lineas();
}

// A value of 0 gives "". Type "1" gives " (prefix 5,00%)", type "3" gives " (prefix 1,50 UF)", and
// type "2" gives only the prefix and a space, without the amount.
QString SufijoTipoValor(const QString& tipo, double valor, const QString& prefijo) {
  if (valor == 0) return QString();
  const QString p = prefijo.isEmpty() ? QString() : prefijo + QLatin1Char(' ');
  if (tipo == QStringLiteral("1")) return QStringLiteral(" (") + p + FmtPat(valor, QStringLiteral("#,##0.00%")) + QLatin1Char(')');
  if (tipo == QStringLiteral("2")) return p;
  if (tipo == QStringLiteral("3")) return QStringLiteral(" (") + p + FmtPat(valor, QStringLiteral("#,##0.00")) + QStringLiteral(" UF)");
  return QString();
}

// The company's footer with every %liquido% replaced by the net amount in words, compared with
// kCompareText. A net of 0 or less gives "".
QString TxtRecibi(const RegLiqEmpl& r) {
  if (r.Liquido <= 0) return QString();
  return StrReemplaza(gEmprOpciones.PieLiq, QStringLiteral("%liquido%"), NumEnPalabras(r.Liquido, false, 0).trimmed(),
                      kCompareText);
}
