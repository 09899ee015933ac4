/*
 * Runs consistency checks over the open company's salary rows (Sueldos), stored payslips (Resumen)
 * and reliquidations, plus three checks on values in memory. A check reads a count or the first
 * row of one parameterised query and, when its condition holds, shows a message through MsgAviso.
 * Counts go through Cuenta, which gives 0 when the query cannot be opened or returns no row, so a
 * database failure reads as nothing to report. A16 narrows counts to 16 bits. Every check except
 * ChkLiqSinGenerarExport reads the company from gIdEmpresa.
 */
#include "Chequeos.h"

#include <cmath>

#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplSel.h"
#include "Fechas.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "ValoresMes.h"

namespace {

// Products above this ceiling are refused even though they would still fit in int32_t, whose
// maximum is about twice as large.
constexpr double kMaxValorChequeo = 1073741824.0;  // 2^30

// First column of the first row as a number; 0 without a row or on error.
double Cuenta(const QString& sql, const QVariantList& values, const QString& ctx) {
  RsPtr rs = OpenRsParams(gDbConn, sql, values, true, ctx);
  // A failed open returns 0, so callers treat it the same as no offending rows.
  if (!rs) return 0;
  double n = 0;
  if (!rs->Eof()) n = FldVal(rs, 0).toDouble();
  CloseRs(rs);
  return n;
}

// Saturates instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768. The cast drops any
// fraction toward zero.
int16_t A16(double v) { return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)); }

}  // namespace

int16_t ChkLiqSinGenerarExport(int32_t idEmpresa, int32_t anoMes, int16_t idCCosto, bool conAviso) {
  // The LEFT JOIN keeps every salary row, and a row with no Resumen row for the same company,
  // month and employee has a NULL Resumen.idEmpl. Only those rows are counted. The centre filter
  // tests the salary row's own centre.
  QString sql = QStringLiteral(
      "SELECT Count(*) as N FROM Sueldos LEFT JOIN Resumen ON Sueldos.AnoMes = Resumen.AnoMes AND Sueldos.idEmpl = "
      "Resumen.idEmpl AND Sueldos.idEmpresa = Resumen.idEmpresa WHERE Sueldos.idEmpresa=? And Sueldos.AnoMes=?");
  QVariantList v{idEmpresa, anoMes};
  if (idCCosto > 0) {
    // Placeholders are positional, so each value is appended to v in the same order its ? enters
    // the text.
    sql += QStringLiteral(" And Sueldos.idCCosto=?");
    v << idCCosto;
  }
  sql += QStringLiteral(" And Resumen.idEmpl Is NULL");
  const int16_t n = A16(Cuenta(sql, v, QStringLiteral("ChkLiqSinGenerarExport")));
  // The count is returned whether or not the warning is shown, so a caller passing conAviso false
  // can decide for itself.
  if (conAviso && n > 0)
    MsgAviso(QStringLiteral("Hay ") + QString::number(n) +
                 QStringLiteral(" empleados que no tienen generada la liquidación y no serán incluidos en la "
                                "exportación.") +
                 kCrLf + QStringLiteral("Genere estas liquidaciones y vuelva a exportar el archivo."),
             MsgStyle::Exclamation);
  return n;
}

bool ChkCantLiqVsSueldos(int16_t ano, int16_t mes, int32_t idCCosto) {
  QVariantList v{V(gIdEmpresa), static_cast<int32_t>(ano) * 100 + mes};
  // A salary row counts in the centre of its payslip when it has one: the
  // salary grid can move a past month's salary rows to another centre after
  // their payslips were issued, and that is no missing payslip.
  QString cs = QStringLiteral(
      "SELECT Count(*) as N FROM Sueldos s LEFT JOIN Resumen r ON r.idEmpresa=s.idEmpresa And r.AnoMes=s.AnoMes And "
      "r.idEmpl=s.idEmpl WHERE s.idEmpresa=? And s.AnoMes=?");
  QString cl = QStringLiteral("SELECT Count(*) as N FROM Resumen WHERE idEmpresa=? And AnoMes=?");
  // Each optional filter adds exactly one ? to each query, so the same parameter list serves both.
  if (idCCosto > 0) {
    cs += QStringLiteral(" And (CASE WHEN r.idEmpl IS NULL THEN s.idCCosto ELSE r.idCCosto END)=?");
    cl += QStringLiteral(" And idCCosto=?");
    v << idCCosto;
  }
  const double s = Cuenta(cs, v, QStringLiteral("ChkCantLiqVsSueldos"));
  const double l = Cuenta(cl, v, QStringLiteral("ChkCantLiqVsSueldos"));
  // Both values are whole counts from Count(*), so exact comparison holds. Equal counts pass
  // without a message.
  if (s == l) return true;
  QString m = QStringLiteral("ATENCIÓN") + kCrLf + kCrLf + QStringLiteral("La cantidad de sueldos declarados (") +
              QString::number(s, 'f', 0) +
              QStringLiteral(") no corresponde a la cantidad de liquidaciones generadas (") +
              QString::number(l, 'f', 0) + QStringLiteral(").");
  // Only a shortage adds the extra line. More payslips than salary rows shows the counts and the
  // question alone. A difference of exactly 1 takes the singular wording.
  if (l < s)
    m += kCrLf + (s - l == 1 ? QStringLiteral("Debería revisar por qué falta 1 liquidación, la que no será incluida.")
                             : QStringLiteral("Debería revisar por qué faltan ") + QString::number(s - l, 'f', 0) +
                                   QStringLiteral(" liquidaciones, las que no serán incluidas."));
  // DefaultButton2 makes No, the second button of YesNo, the default, so pressing Enter stops the
  // caller.
  return MsgAviso(m + kCrLf + kCrLf + QStringLiteral("¿ Desea continuar ?"),
                  MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2) == MsgResult::Yes;
}

int16_t ChkLiqFaltantesReporte(int32_t anoMes, int32_t anoMesHasta, int16_t idCCosto) {
  // Employees flagged NoLibroRemu are left out. With anoMesHasta above 0 the months anoMes through
  // anoMesHasta are checked inclusively; otherwise only anoMes.
  QString sql = QStringLiteral(
      "SELECT Count(*) as N FROM (Sueldos s LEFT JOIN Resumen r ON r.idEmpl=s.idEmpl AND r.AnoMes=s.AnoMes AND "
      "r.idEmpresa=s.idEmpresa) LEFT JOIN Empleados ON s.idEmpresa=Empleados.idEmpresa And "
      "s.idEmpl=Empleados.idEmpl WHERE s.idEmpresa=? And r.idEmpl IS NULL AND Empleados.NoLibroRemu=0");
  QVariantList v{V(gIdEmpresa)};
  if (anoMesHasta > 0) {
    sql += QStringLiteral(" AND (s.AnoMes Between ? And ?)");
    v << anoMes << anoMesHasta;
  } else {
    sql += QStringLiteral(" AND s.AnoMes=?");
    v << anoMes;
  }
  // Only -1 means every centre; 0 is sent as a filter and matches salary rows of centre 0.
  if (idCCosto != -1) {
    sql += QStringLiteral(" AND s.idCCosto=?");
    v << idCCosto;
  }
  // Only the private-roll part of the visibility filter is added. It references the Empleados
  // table joined above, and the user's centre list is not applied here.
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  const int16_t n = A16(Cuenta(sql, v, QStringLiteral("ChkLiqFaltantesReporte")));
  if (n > 0)
    MsgAviso(QStringLiteral("Falta calcular ") + QString::number(n) +
                 QStringLiteral(" liquidaciones de sueldos para el mes y centro de costo seleccionado.") + kCrLf +
                 QStringLiteral("Estos empleados no se incluyen en el listado."),
             MsgStyle::Exclamation);
  return n;
}

bool AvisoReliqEnPeriodo(int32_t periodo, int32_t idCCosto) {
  QString sql = QStringLiteral(
      "SELECT d.idDetRel FROM (Reliquidacion as r INNER JOIN DetReliq as d ON r.idReliq = d.idReliq and "
      "r.idEmpresa=d.idEmpresa and r.idEmpl=d.idEmpl)");
  // The Sueldos join is added only for a centre filter. It matches the salary row of each detail
  // month, so the centre is tested on the recomputed months, not on the month the reliquidation is
  // paid in.
  if (idCCosto > 0)
    sql += QStringLiteral(" INNER JOIN Sueldos as s ON r.idEmpresa=s.idEmpresa And r.idEmpl=s.idEmpl And d.AnoMes=s.AnoMes");
  sql += QStringLiteral(" WHERE r.idEmpresa=?");
  QVariantList v{V(gIdEmpresa)};
  // A period of 10000 or more is treated as yyyymm and anything smaller as a year Y, which expands
  // to months Y*100+1 through Y*100+12.
  const bool mes = periodo >= 10000;
  if (mes) {
    sql += QStringLiteral(" And (r.AnoMes=? OR d.AnoMes=?)");
    v << periodo << periodo;
  } else {
    sql += QStringLiteral(" And ((r.AnoMes BETWEEN ? And ?) OR (d.AnoMes BETWEEN ? And ?))");
    v << periodo * 100 + 1 << periodo * 100 + 12 << periodo * 100 + 1 << periodo * 100 + 12;
  }
  if (idCCosto > 0) {
    sql += QStringLiteral(" And s.idCCosto=?");
    v << idCCosto;
  }
  RsPtr rs = OpenRsParams(gDbConn, sql, v, true, QStringLiteral("AvisoReliqEnPeriodo"));
  // Only existence matters and no field is read. A failed open counts as no reliquidation.
  const bool hay = rs && !rs->Eof();
  if (rs) CloseRs(rs);
  if (!hay) return false;
  MsgAviso(QStringLiteral("Hay Reliquidaciones que afectan este ") + (mes ? QStringLiteral("mes") : QStringLiteral("año")) +
               QStringLiteral(", no se incluyen en este reporte.") + kCrLf +
               QStringLiteral("Ver menú Empleados >> Reliquidación"),
           MsgStyle::Information);
  return true;
}

int32_t CuentaLiqEmplMes(int32_t anoMes, int16_t idEmpresa, int32_t idEmpl) {
  QString sql = QStringLiteral("SELECT Count(*) as N FROM Resumen WHERE AnoMes=?");
  QVariantList v{anoMes};
  // Each filter is skipped when its id is 0 or below, so CuentaLiqEmplMes(m, 0, 0) counts every
  // company's payslips of month m.
  if (idEmpresa > 0) {
    sql += QStringLiteral(" And idEmpresa=?");
    v << idEmpresa;
  }
  if (idEmpl > 0) {
    sql += QStringLiteral(" And idEmpl=?");
    v << idEmpl;
  }
  return static_cast<int32_t>(Cuenta(sql, v, QStringLiteral("CuentaLiqEmplMes")));
}

int16_t ChkCambioEmplGenerado(const QString& idTexto) {
  bool ok = false;
  // Parses the trimmed text: " 12 " gives 12 and mode 0. Blank or non-numeric text fails ok, and 0
  // or a negative number is not an id, so all of these give mode 3.
  const double id = idTexto.trimmed().toDouble(&ok);
  if (ok && id > 0) {
    MsgAviso(QStringLiteral("No puede cambiar el empleado de un dato ya generado, elimínelo y agregue el nuevo "
                            "empleado."),
             MsgStyle::Information);
    return 0;
  }
  return 3;
}

void ChkFactorActualiz(int16_t mes, double factor) {
  // A factor from 0 up to 1 also passes without a message. A month outside 1 to 12 leaves the
  // month name empty in the text.
  if (factor >= 0 && factor <= 2) return;  // NaN fails both tests
  static const char* const kMeses[] = {"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                       "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  const QString nom = mes >= 1 && mes <= 12 ? QString::fromUtf8(kMeses[mes - 1]) : QString();
  MsgAviso(QStringLiteral("El factor de ") + nom +
               QStringLiteral(" está fuera del rango esperado, normalmente está entre 1 y 2.") + kCrLf +
               QStringLiteral("Verifique antes de continuar."),
           MsgStyle::Exclamation);
}

bool ChkValorMuyGrande(const QString& concepto, double cantidad, double valor, int32_t& resultado,
                       const QString& contexto) {
  // The limit applies to the rounded product. Negative products always pass and are floored at the
  // int32_t minimum so the cast stays in range: -3e9 yields -2147483648.
  const double v = RedondeaDec(cantidad * valor, 0);
  if (v <= kMaxValorChequeo) {
    resultado = static_cast<int32_t>(std::max(v, -2147483648.0));
    return true;
  }
  // A refused product zeroes resultado, so the caller never keeps a value from an earlier call.
  resultado = 0;
  // The default text of a number, with the regional decimal sign.
  const auto num = [](double x) { return StrNumPunto(x).replace(QLatin1Char('.'), SepDecimalActual()); };
  MsgAviso((contexto.isEmpty() ? QString() : contexto + QStringLiteral(": ")) + QStringLiteral("Valor muy grande en ") +
               concepto + kCrLf + QStringLiteral("(") + num(cantidad) + QStringLiteral(" * ") +
               num(valor) + QStringLiteral(" = $") + FmtMontoPayroll(v, 0) +
               QStringLiteral("), corrija y vuelva a intentar."),
           MsgStyle::Exclamation);
  return false;
}

int16_t ChkPkSueldos() {
  // Groups the company's salary rows by month and employee and keeps the groups with more than one
  // row. d sums the rows of those groups: one pair with 3 rows and another with 2 give 5.
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT AnoMes, idEmpl, Count(*) as N FROM Sueldos WHERE idEmpresa=? GROUP BY "
                                         "AnoMes, idEmpl HAVING Count(*) > 1 ORDER BY AnoMes, idEmpl"),
                          {V(gIdEmpresa)}, true, QStringLiteral("ChkPkSueldos"));
  if (!rs) return 0;
  double d = 0;
  QStringList meses;
  for (; !rs->Eof(); rs->MoveNext()) {
    const double n = FldVal(rs, QStringLiteral("N")).toDouble();
    // Repeats the HAVING condition on the client.
    if (n <= 1) continue;
    d += n;
    // Only the first 10 pairs, in month and employee order, are named in the message, while d
    // still counts every duplicated row.
    if (meses.size() < 10)
      meses << FmtAnoMes(FldVal(rs, QStringLiteral("AnoMes")).toLongLong(), 0) + QStringLiteral(", empleado ") +
                   QString::number(FldVal(rs, QStringLiteral("idEmpl")).toLongLong());
  }
  CloseRs(rs);
  const int16_t dd = A16(d);
  if (dd > 0) {
    // The company id and the total are logged before the dialog is shown.
    WriteLogMes(QStringLiteral("Error: La Primary Key de la tabla Sueldos está dañada. ") + QString::number(gIdEmpresa) +
                QLatin1Char('-') + QString::number(dd));
    MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf + QStringLiteral("Hay ") + QString::number(dd) +
                 QStringLiteral(" fichas de sueldo repetidas para un mismo empleado y mes (") + meses.join(QStringLiteral("; ")) +
                 QStringLiteral("). El cálculo de esos meses usaría sólo una de ellas; elimine las repetidas en la "
                                "ficha mensual de sueldos."),
             MsgStyle::Exclamation);
  }
  return dd;
}
