#include "Impuestos.h"

#include "Db.h"
#include "Fechas.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "TablasLegales.h"
#include "ValoresMes.h"

namespace {
constexpr int kWarn = 48;
}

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
  if (ultima + 1 <= 10) tabla[ultima + 1] = {0, -1, 0, 0};
}

void GenImpuestosMes(int32_t anoMes, double utm) {
  if (utm < 0) {
    RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT ValorUTM FROM UF WHERE AnoMes=?"), {anoMes});
    if (rs && !rs->Eof()) {
      utm = FldVal(rs, 0).toDouble();
    } else {
      MsgAviso(QStringLiteral("No se ha ingresado la UTM del mes."), kWarn);
      utm = 0;
    }
    if (rs) CloseRs(rs);
  }
  ExecDelete(gDbConn, QStringLiteral("Impuestos"), QStringLiteral(" WHERE AnoMes=") + QString::number(anoMes), true);
  if (utm <= 0) return;
  TablaFactoresImpto t{};
  FactoresImpuestoPeriodo(t, anoMes);
  for (int r = 1; r <= 10 && t[r][1] >= 0; ++r) {
    const double desde = r == 1 ? 0 : utm * t[r][0] + 0.01;
    ExecSqlParams(gDbConn,
                  QStringLiteral("INSERT INTO Impuestos (AnoMes, Desde, Hasta, Factor, Rebajar) VALUES (?, ?, ?, ?, ?)"),
                  {anoMes, desde, utm * t[r][1], t[r][2], utm * t[r][3]});
  }
}

int32_t CalcImpuestoUnico(double base, int32_t anoMes) {
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Factor, Rebajar FROM Impuestos WHERE AnoMes = ? AND (? BETWEEN Desde "
                                         "AND Hasta)"),
                          {anoMes, RedondeaDec(base, 0)});
  if (!rs || rs->Eof()) {
    if (rs) CloseRs(rs);
    MsgAviso(QStringLiteral("Advertencia\r\nNo se puede calcular liquidación, porque falta el rango de impuesto para "
                            "un monto $") +
                 FmtMontoPayroll(base, 0) + QStringLiteral(" del período ") + FmtAnoMes(anoMes, 0),
             kWarn);
    return -1;
  }
  const double factor = FldVal(rs, QStringLiteral("Factor")).toDouble();
  const double rebajar = FldVal(rs, QStringLiteral("Rebajar")).toDouble();
  CloseRs(rs);
  return APesos(RedondeaDec(factor * base, 3) - rebajar);
}
