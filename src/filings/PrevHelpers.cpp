/*
 * Builds the path of the monthly contribution file from the window's selection and runs the day
 * lookups of personnel movements and medical leave for the current company (gIdEmpresa, gDbConn).
 * PrevPorEmpleado reads a month's rows once and hands each employee's slice out as its own small
 * recordset. The text helpers format single fields, and the line helpers work in place on a
 * PrevLineas array. LineaTieneCotiz marks a row as a side effect, and KeyOrdenLinea relies on that
 * mark when it picks the date part.
 */
#include "PrevHelpers.h"

#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "EmprActual.h"
#include "Db.h"
#include "EnvUtil.h"
#include "Fechas.h"
#include "Numeros.h"

// The folder is year-month with the month zero-padded: ano 2024, mes 3 gives
// <carpetaTrabajo>/2024-03. The name is the RUT or company name, then "_Gratif" for the bonus
// file, then the centre code if any, then the period ano*100+mes, for example
// <rut>_Gratif_202403.txt.
QString NombreArchPrev(const PrevSeleccion& sel, QString& carpeta, long& idCCosto, bool gratif) {
  idCCosto = sel.idCCosto;
  carpeta = sel.carpetaTrabajo + QLatin1Char('/') + QString::number(sel.ano) + QLatin1Char('-') +
            QStringLiteral("%1").arg(sel.mes, 2, 10, QLatin1Char('0'));
  QString nombre = sel.incluirRut ? QString::number(gEmprRut) : gEmprRazonSoc;
  if (gratif) nombre += QStringLiteral("_Gratif");
  // Only a real centre (above 0) adds a code, so -1 and -2 add nothing. The code is the list text
  // up to its first '-', so "A12 - Ventas" adds "_A12".
  if (idCCosto > 0) {
    QString cc = sel.textoCCosto.trimmed();
    const int guion = cc.indexOf(QLatin1Char('-'));
    if (guion >= 0) cc = cc.left(guion).trimmed();
    nombre += QLatin1Char('_') + cc;
  }
  nombre += QLatin1Char('_') + QString::number(sel.ano * 100 + sel.mes);
  // Any mode other than "PREVIRED" gets .csv.
  nombre += sel.modo == QStringLiteral("PREVIRED") ? QStringLiteral(".txt") : QStringLiteral(".csv");
  // Only the name part passes through CleanFileNameChars; the folder is joined unchanged.
  return carpeta + QLatin1Char('/') + CleanFileNameChars(nombre);
}

// The company and the period are written into the SQL as numbers, so nothing is bound for this
// part. The alias lets the outer query name the columns as IsapreEmp.x.
QString SqlIsapreEmpMes(long anoMes) {
  return QStringLiteral("(SELECT idIsapreEmp, IdEmpresa, AnoMes, IdEmpl, IdIsapre, NumContrato, ValorUF FROM "
                        "IsapreEmp WHERE IdEmpresa = ") +
         QString::number(gIdEmpresa) + QStringLiteral(" AND AnoMes = ") + QString::number(anoMes) +
         QStringLiteral(") as IsapreEmp");
}

// Earlier results are dropped first, so a failed call leaves the object empty. Each row is stored
// under the employee id from its first column, with its values appended in column order. An
// employee with k rows therefore gets k*FieldCount values in one flat vector.
bool PrevPorEmpleado::Lee(const QString& sql, const QVariantList& valores) {
  filas_.clear();
  cols_.reset();
  sql_ = sql;
  RsPtr rs = OpenRsParams(gDbConn, sql, valores, false);
  if (!rs) return false;
  cols_ = rs->ColumnMap();
  for (; !rs->Eof(); rs->MoveNext()) {
    // operator[] creates the employee's entry on his first row. A first column that does not
    // convert to a number gives 0, and those rows gather under key 0.
    auto& fila = filas_[static_cast<long>(FldVal(rs, 0).toLongLong())];
    for (int i = 0; i < rs->FieldCount(); ++i) fila.push_back(rs->Fields(i).Value);
  }
  CloseRs(rs);
  return true;
}

// The recordset is built from the stored SQL, the column map and the employee's flat values. An
// unknown employee gets an empty vector, that is, a recordset with no rows.
RsPtr PrevPorEmpleado::De(long idEmpl) const {
  auto rs = std::make_shared<Recordset>();
  const auto it = filas_.constFind(idEmpl);
  rs->Init(sql_, cols_, it == filas_.cend() ? std::vector<QVariant>{} : *it);
  return rs;
}

namespace {
// Day of the month of a date serial.
int DiaDe(double serial) {
  int y = 0, m = 0, d = 0;
  SerialYmd(serial, &y, &m, &d);
  return d;
}
}  // namespace

std::optional<int> GetMovsPersonal(long idEmpl, long anoMes, int ultDiaMes) {
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT TipoMov, Desde, Hasta FROM MovPersonal WHERE idEmpresa=? And idEmpl=? "
                                         "And AnoMes=? ORDER BY Desde"),
                          {QVariant::fromValue(gIdEmpresa), QVariant::fromValue(idEmpl), QVariant::fromValue(anoMes)});
  if (!rs) return std::nullopt;
  // DiasMovsPersonal restarts the recordset at its first row and sums independently of the row
  // order.
  const int dias = DiasMovsPersonal(*rs, anoMes, ultDiaMes);
  CloseRs(rs);
  return dias;
}

int DiasMovsPersonal(Recordset& rs, long anoMes, int ultDiaMes) {
  // The month counts 30 days, except February, which uses ultDiaMes.
  const int len = anoMes % 100 == 2 ? ultDiaMes : 30;
  long total = 0;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    const long tipo = FldVal(rs.Fields(QStringLiteral("TipoMov"))).toLongLong();
    const double desde = FldVal(rs.Fields(QStringLiteral("Desde"))).toDouble();
    const double hasta = FldVal(rs.Fields(QStringLiteral("Hasta"))).toDouble();
    // floor drops any time fraction, so the span counts whole days inclusively: Desde on day 5 and
    // Hasta on day 9 give 5.
    const long dias = static_cast<long>(std::floor(hasta)) - static_cast<long>(std::floor(desde)) + 1;
    switch (tipo) {
      // Type 1 adds the days before the start: a start on day 10 adds 9, and a start on day 1 adds
      // 0. Type 2 adds the days after the start: day 20 of a 30-day month adds 10. Type 7 adds the
      // month length minus the span, never below 0. Types 3, 4, 6 and 11 add the span itself. Any
      // other type adds nothing.
      case 1: total += DiaDe(desde) - 1; break;
      case 2: total += std::max(0, len - DiaDe(desde)); break;
      case 7: total += std::max<long>(0, len - dias); break;
      case 3: case 4: case 6: case 11: total += dias; break;
      default: break;
    }
  }
  // The total is capped at 30 even when the month has 31 days.
  return static_cast<int>(std::min<long>(total, 30));
}

std::optional<int> GetDiasLicencia(long idEmpl, long anoMes, int desde, int hasta) {
  // SqlIif gives each partial leave a weight of 0.5 per day. Only leaves whose DiaInicio lies in
  // desde..hasta count.
  const QString sql = QStringLiteral("SELECT count(*) as nLic, Sum(nDias * ") +
                      SqlIif(-1, QStringLiteral("Parcial<>0"), QStringLiteral("0.5"), QStringLiteral("1")) +
                      QStringLiteral(") as N FROM Licencias WHERE idEmpresa=? And idEmpl=? AND AnoMes=? "
                                     "And ( DiaInicio BETWEEN ? And ? )");
  RsPtr rs = OpenRsParams(gDbConn, sql,
                          {QVariant::fromValue(gIdEmpresa), QVariant::fromValue(idEmpl), QVariant::fromValue(anoMes),
                           desde, hasta});
  if (!rs) return std::nullopt;
  int dias = 0;
  // The aggregate query returns a single row even when no leave matches.
  if (!rs->Eof()) {
    // Three partial leaves of 3 days give 4.5, which is written as 4.
    const double n = RedondeaDec(FldVal(rs, QStringLiteral("N")).toDouble(), 1);
    dias = static_cast<int>(std::nearbyint(n));  // halves to the even day
  }
  CloseRs(rs);
  return dias;
}

QString PrevCampoTxt(const QString& text, int maxLen) {
  QString t = text;
  // Separators are replaced before trimming, so a trailing newline is removed as well.
  for (QChar& c : t)
    if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
      c = QLatin1Char(' ');
  t = t.trimmed();
  // A single blank keeps every field non-empty between separators.
  if (t.isEmpty()) return QStringLiteral(" ");
  return t.left(maxLen);
}

QString FmtNumComa(double value, const QString& mask) {
  // Digits before '.' in the mask set the minimum integer width, and digits after it set the
  // decimals. A wider integer part is not cut: 123.4 with "00.0" gives 123,4.
  const int punto = mask.indexOf(QLatin1Char('.'));
  const int enteros = punto < 0 ? mask.size() : punto;
  const int decimales = punto < 0 ? 0 : mask.size() - punto - 1;
  // The absolute value is rounded so the padding comes before the sign. -0.004 with "0.00" rounds
  // to 0, so it is written without a minus, as 0,00.
  const double r = RedondeaDec(std::fabs(value), decimales);
  QString s = QString::number(r, 'f', decimales);
  // Without decimals the whole string is the integer part.
  const int largoEnt = decimales > 0 ? s.indexOf(QLatin1Char('.')) : s.size();
  if (largoEnt < enteros) s.prepend(QString(enteros - largoEnt, QLatin1Char('0')));
  if (value < 0 && r != 0) s.prepend(QLatin1Char('-'));
  return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

int NextLineaNo02(const PrevLineas& lines, int start) {
  // A negative start counts as 0, and a start of 16 or more finds nothing and returns 0.
  for (int i = std::max(start, 0); i < kPrevFilas; ++i)
    if (lines[i][14] != QStringLiteral("02")) return i;
  return 0;
}

double PrevVal(const QString& text) { return zdrenv::ValNum(text.trimmed()); }

bool LineaTieneCotiz(PrevLineas& lines, int row) {
  // The fields are tested in the listed order, and the first positive one ends the search. A row
  // with no contribution keeps its element 0 unchanged.
  for (int f : {28, 29, 98, 71, 101, 102, 65, 70, 80, 81, 90, 39})
    if (PrevVal(lines.at(row)[f]) > 0) {
      lines[row][0] = QStringLiteral("P");
      return true;
    }
  return false;
}

QString KeyOrdenLinea(PrevLineas& lines, int row, int first) {
  // This call goes first because it may set element 0 to "P", which the date choice below reads.
  const bool cotiz = LineaTieneCotiz(lines, row);
  int digito = 0;
  if (first > 0) digito = row == first ? 0 : 1;
  const PrevLinea& l = lines[row];
  const QString desde = l[16].trimmed();
  QString fecha;
  // A row without a start date sorts first ("00000000") when it has a marker and either field 13
  // is above 0 or it has a contribution. Otherwise it sorts last ("30001212"). A date text shaped
  // dd?mm?yyyy is turned around: "05/03/2024" gives 20240305.
  if (desde.isEmpty() && !l[0].isEmpty() && (PrevVal(l[13]) > 0 || cotiz))
    fecha = QStringLiteral("00000000");
  else if (desde.isEmpty())
    fecha = QStringLiteral("30001212");
  else
    fecha = l[16].right(4) + l[16].mid(3, 2) + l[16].left(2);
  // For example, date 20240305, a row other than first and row 3 give "202403051_03". The
  // two-digit row keeps rows 0 to 15 in numeric order.
  return fecha + QString::number(digito) + QStringLiteral("_%1").arg(row, 2, 10, QLatin1Char('0'));
}

int EdadPrev(double nacim, double ref) {
  // A serial below 1 means no birth date.
  if (nacim < 1) return 0;
  int ny = 0, nm = 0, nd = 0, ry = 0, rm = 0, rd = 0;
  SerialYmd(nacim, &ny, &nm, &nd);
  SerialYmd(ref, &ry, &rm, &rd);
  int e = ry - ny;
  // One year is taken off when the birthday has not yet come: born 15 Mar 1990, reference 14 Mar
  // 2024 gives 33. A reference date before the birth gives 0.
  if (rm < nm || (rm == nm && rd < nd)) --e;
  return std::max(e, 0);
}
