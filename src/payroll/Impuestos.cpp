/*
 * Builds and reads the monthly income-tax brackets. FactoresImpuestoPeriodo picks the factor table
 * of the period in force, TramosDeUtm turns its UTM rows into peso brackets, and GenImpuestosMes
 * replaces the month's rows of Impuestos with them in one transaction; GenImpuestosIniciales and
 * AseguraImpuestosMes call it for months still lacking rows. CalcImpuestoUnico finds the base's
 * bracket in the run's snapshot, in the table or in brackets made in memory, and applies factor
 * and rebate through ImptoTramo.
 */
#include "Impuestos.h"

#include <utility>
#include <vector>

#include "Db.h"
#include "Fechas.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "GrabaTx.h"
#include "TablasLegales.h"
#include "ValoresMes.h"

namespace {
// The month's brackets from the factor table of its period and its UTM (none
// for a UTM of 0 or less).
std::vector<ValoresMesLiq::Tramo> TramosDeUtm(int32_t anoMes, double utm) {
  std::vector<ValoresMesLiq::Tramo> tramos;
  if (utm <= 0) return tramos;
  TablaFactoresImpto t{};
  FactoresImpuestoPeriodo(t, anoMes);
  // Rows are read from 1 up to the one whose HastaUTM is negative, at most 10. The first bracket
  // starts at 0 and each later one 0.01 above its UTM start, so with a UTM of 50000 a row starting
  // at 10 UTM starts at 500000.01 pesos; end and rebate are scaled by the UTM too.
  for (int r = 1; r <= 10 && t[r][1] >= 0; ++r)
    tramos.push_back({r == 1 ? 0 : utm * t[r][0] + 0.01, utm * t[r][1], t[r][2], utm * t[r][3]});
  return tramos;
}

// The statement's test: the base in pesos between the bracket's ends.
const ValoresMesLiq::Tramo* TramoDe(const std::vector<ValoresMesLiq::Tramo>& tramos, double base) {
  // Rounded to whole pesos as TramoImpuesto does in SQL, so the snapshot and the table pick the
  // same bracket; the first bracket holding the base wins.
  const double b = RedondeaDec(base, 0);
  for (const ValoresMesLiq::Tramo& t : tramos)
    if (t.Desde <= b && b <= t.Hasta) return &t;
  return nullptr;
}

// The tax of a base in a bracket, in whole pesos.
int32_t ImptoTramo(double base, double factor, double rebajar) {
  // The product is rounded to 3 decimals before the rebate is taken off: a base of 1000000 with
  // factor 0.04 and rebate 27000 gives 13000.
  return APesos(RedondeaDec(factor * base, 3) - rebajar);
}
}  // namespace

void FactoresImpuestoPeriodo(TablaFactoresImpto& tabla, int32_t anoMes) {
  const std::vector<FilaTablaLegal>& filas = TablaLegalFilas(TablaLegal::FactorImpto);
  // The period: the latest first month not after anoMes.
  int32_t periodo = -1;
  for (const FilaTablaLegal& f : filas)
    if (f.desde <= anoMes && f.desde > periodo) periodo = f.desde;
  if (periodo < 0) return;
  int ultima = 0;
  for (const FilaTablaLegal& f : filas) {
    if (f.desde != periodo || f.fila < 1 || f.fila > 10) continue;
    tabla[f.fila] = f.v;
    if (f.fila > ultima) ultima = f.fila;
  }
  // Marks the row after the highest one read with HastaUTM -1, where TramosDeUtm stops; with all
  // 10 rows read no marker is needed.
  if (ultima + 1 <= 10) tabla[ultima + 1] = {0, -1, 0, 0};
}

void GenImpuestosMes(int32_t anoMes, double utm) {
  if (utm < 0) {
    RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT ValorUTM FROM UF WHERE AnoMes=?"), {anoMes});
    if (rs && !rs->Eof()) {
      utm = FldVal(rs, 0).toDouble();
    } else {
      MsgAviso(QStringLiteral("No se ha ingresado la UTM del mes."), MsgStyle::Exclamation);
      utm = 0;
    }
    if (rs) CloseRs(rs);
  }
  // The month's brackets are replaced as a whole: a failing statement (shown
  // by the database layer) leaves the previous brackets.
  GrabaTx tx(gDbConn, QStringLiteral("sp_impuestos"));
  if (!tx.Started()) return;
  if (tx.Exec(QStringLiteral("DELETE FROM Impuestos WHERE AnoMes=?"), {anoMes}) < 0) {
    tx.Rollback();
    tx.ShowFailureSql();
    return;
  }
  // With a UTM of 0 or less nothing is inserted, so the month ends with its brackets deleted.
  for (const ValoresMesLiq::Tramo& t : TramosDeUtm(anoMes, utm)) {
    if (tx.Exec(QStringLiteral("INSERT INTO Impuestos (AnoMes, Desde, Hasta, Factor, Rebajar) VALUES (?, ?, ?, ?, ?)"),
                {anoMes, t.Desde, t.Hasta, t.Factor, t.Rebajar}) < 0) {
      tx.Rollback();
      tx.ShowFailureSql();
      return;
    }
  }
  if (!tx.Commit()) tx.ShowFailureSql();
}

bool GenImpuestosMesTx(GrabaTx& tx, int32_t anoMes, double utm) {
  // A group already failed is left alone. After GenImpuestosMes the UTM and the month's row count
  // are read again through tx; a month with a UTM above 0 but no row marks the group failed, while
  // a month without UTM may stay empty.
  if (tx.Failed()) return false;
  GenImpuestosMes(anoMes, utm);
  const QVariant mes(static_cast<qlonglong>(anoMes));
  if (utm < 0) {
    RsPtr rs = tx.Open(QStringLiteral("SELECT ValorUTM FROM UF WHERE AnoMes=?"), {mes});
    utm = rs && !rs->Eof() ? FldVal(rs, 0).toDouble() : 0;
    if (rs) CloseRs(rs);
  }
  RsPtr rs = tx.Open(QStringLiteral("SELECT Count(*) FROM Impuestos WHERE AnoMes=?"), {mes});
  const long long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  if (rs) CloseRs(rs);
  if (utm > 0 && n <= 0 && !tx.Failed())
    tx.MarcaFalla(QStringLiteral("No se pudieron generar los tramos de impuesto de ") + FmtAnoMes(anoMes, 1) +
                  QLatin1Char('.'));
  return !tx.Failed();
}

int GenImpuestosIniciales() {
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Count(*) FROM Impuestos"));
  const bool vacia = rs && !rs->Eof() && FldVal(rs, 0).toLongLong() == 0;
  if (rs) CloseRs(rs);
  // Only a table with no row at all is filled; a count that cannot be read counts as not empty.
  if (!vacia) return 0;
  std::vector<std::pair<int32_t, double>> meses;
  rs = OpenRs(gDbConn, QStringLiteral("SELECT AnoMes, ValorUTM FROM UF WHERE ValorUTM > 0 ORDER BY AnoMes"));
  for (; rs && !rs->Eof(); rs->MoveNext())
    meses.emplace_back(static_cast<int32_t>(FldVal(rs, 0).toLongLong()), FldVal(rs, 1).toDouble());
  if (rs) CloseRs(rs);
  for (const auto& [anoMes, utm] : meses) GenImpuestosMes(anoMes, utm);
  return static_cast<int>(meses.size());
}

namespace {
int32_t CuentaImpuestosMes(int32_t anoMes) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Count(*) FROM Impuestos WHERE AnoMes=?"), {anoMes});
  // -1 when the count cannot be read, which callers keep apart from 0.
  int32_t n = -1;
  if (rs && !rs->Eof()) n = FldVal(rs, 0).toInt();
  if (rs) CloseRs(rs);
  return n;
}

RsPtr TramoImpuesto(double base, int32_t anoMes) {
  return OpenRsParams(gDbConn,
                      QStringLiteral("SELECT Factor, Rebajar FROM Impuestos WHERE AnoMes = ? AND (? BETWEEN Desde AND Hasta)"),
                      {anoMes, RedondeaDec(base, 0)});
}
}  // namespace

bool AseguraImpuestosMes(int32_t anoMes) {
  const int32_t n = CuentaImpuestosMes(anoMes);
  if (n != 0) return n > 0;
  const double utm = ValorUTMMes(anoMes, 0);
  if (utm <= 0) return false;
  GenImpuestosMes(anoMes, utm);
  return CuentaImpuestosMes(anoMes) > 0;
}

int32_t CalcImpuestoUnico(double base, int32_t anoMes, const ValoresMesLiq* mes, bool guardaTramos) {
  // The snapshot serves only the same month; a base it does not hold falls through to the table.
  if (mes && mes->anoMes == anoMes)
    if (const ValoresMesLiq::Tramo* t = TramoDe(mes->tramos, base)) return ImptoTramo(base, t->Factor, t->Rebajar);
  RsPtr rs = TramoImpuesto(base, anoMes);
  // A month with no bracket at all gets its brackets from its UTM first:
  // stored, or, where nothing may be written, made for this tax only.
  if (rs && rs->Eof() && CuentaImpuestosMes(anoMes) == 0) {
    if (!guardaTramos) {
      CloseRs(rs);
      rs = nullptr;
      const double utm = ValorUTMMes(anoMes, 0);
      if (const ValoresMesLiq::Tramo* t = TramoDe(TramosDeUtm(anoMes, utm), base))
        return ImptoTramo(base, t->Factor, t->Rebajar);
    } else if (AseguraImpuestosMes(anoMes)) {
      // Queried again once the brackets exist; if they could not be made rs stays the empty result
      // and the warning follows.
      CloseRs(rs);
      rs = TramoImpuesto(base, anoMes);
    }
  }
  // Also reached when the month has brackets but none holds the base.
  if (!rs || rs->Eof()) {
    if (rs) CloseRs(rs);
    MsgAviso(QStringLiteral("Advertencia\r\nNo se puede calcular liquidación, porque falta el rango de impuesto para "
                            "un monto $") +
                 FmtMontoPayroll(base, 0) + QStringLiteral(" del período ") + FmtAnoMes(anoMes, 0),
             MsgStyle::Exclamation);
    return -1;
  }
  const double factor = FldVal(rs, QStringLiteral("Factor")).toDouble();
  const double rebajar = FldVal(rs, QStringLiteral("Rebajar")).toDouble();
  CloseRs(rs);
  return ImptoTramo(base, factor, rebajar);
}
