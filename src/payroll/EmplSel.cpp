/*
 * Builds SQL fragments and full statements that list the open company's employees in the current
 * dialect (EsJet tests gDbDialect for 1), and reads single employee fields. ParteNombre and
 * ParteCodigo produce the name expressions used by SqlNombreEmpl, SqlNombreCodEmpl, SqlEmplSel and
 * SqlClsEmplSel. SqlEmplSel and SqlClsEmplSel also append SqlEmplVisibles. That filter hides
 * private-roll employees unless gVerRolPrivado is set and limits centres to the user's list in
 * gFiltroCCostoUsr. Ids enter the text through QString::number, while table and column names
 * passed in are inserted as given.
 */
#include "EmplSel.h"

#include <QDate>
#include <QStringList>
#include <cstdlib>

#include "AppState.h"
#include "Db.h"
#include "EmprActual.h"
#include "Nombres.h"

namespace {
bool EsJet() { return gDbDialect == 1; }

// natural gives "Nombres ApPaterno ApMaterno"; otherwise "ApPaterno ApMaterno, Nombres", the order
// the selection queries sort on.
QString ParteNombre(const QString& t, bool natural) {
  if (natural)
    return SqlConcat(gDbDialect, t + ".Nombres", "' '", t + ".ApPaterno", "' '", t + ".ApMaterno");
  return SqlConcat(gDbDialect, t + ".ApPaterno", "' '", t + ".ApMaterno", "', '", t + ".Nombres");
}

QString ParteCodigo(const QString& t, bool trimJet) {
  // On Jet only a code equal to a single blank shows no brackets. trimJet trims the code inside
  // the brackets.
  if (EsJet()) {
    if (trimJet) return " IIF(" + t + ".Codigo = ' ',' ',' (' & Trim(" + t + ".Codigo) & ')' )";
    return " IIF(" + t + ".Codigo = ' ', ' ', ' (' & " + t + ".Codigo & ')' )";
  }
  // No code is a blank or, in rows written with bound values, NULL: both show no brackets.
  return " CASE WHEN COALESCE(Length(RTrim(" + t + ".Codigo)), 0) = 0 THEN ' ' ELSE concat(' (',RTrim(" + t +
         ".Codigo) , ')' ) END";
}

// found tells a NULL first value apart from no row at all; a failed open also reports not found.
QVariant PrimerValor(const QString& sql, bool* found = nullptr) {
  RsPtr rs = OpenRs(gDbConn, sql);
  QVariant v;
  if (found) *found = false;
  if (rs && !rs->Eof()) {
    v = FldVal(rs, 0);
    if (found) *found = true;
  }
  if (rs) CloseRs(rs);
  return v;
}
}  // namespace

QString SqlNombreEmpl(bool conAlias, const QString& tabla, bool natural) {
  QString s = SqlConcat(gDbDialect, ParteNombre(tabla, natural), ParteCodigo(tabla, false));
  if (conAlias) s += " as Nombre";
  return s;
}

QString SqlNombreEmplNatural(bool conAlias) {
  QString s = SqlConcat(gDbDialect, "Empleados.Nombres", "' '", "Empleados.ApPaterno", "' '", "Empleados.ApMaterno");
  if (conAlias) s += " as Nombre";
  return s;
}

// With CodEmplSep set, the code comes back as its own column after the name, so the statement
// gains a column; otherwise it is appended in brackets.
QString SqlNombreCodEmpl(bool conAlias, const QString& tabla) {
  const QString nombre = ParteNombre(tabla, false);
  if (gEmprOpciones.CodEmplSep != 0) {
    QString s = nombre;
    if (conAlias) s += " As Nombre";
    return s + ", " + tabla + ".Codigo";
  }
  QString s = SqlConcat(gDbDialect, nombre, ParteCodigo(tabla, true));
  if (conAlias) s += " as Nombre";
  return s;
}

QString SqlNombreAfVol() {
  return SqlConcat(gDbDialect, "Empleados.ApPaternoAfVol", "' '", "Empleados.ApMaternoAfVol", "', '",
                   "Empleados.NombresAfVol") +
         " as NombreAfVol";
}

QString ArmaNombreEmpl(const QString& nombres, const QString& apPaterno, const QString& apMaterno, bool properCase) {
  // Empty parts drop out: only surnames "A B" give "A B" with no comma, and only given names "N"
  // give ", N".
  QString s = (apPaterno.trimmed() + " " + apMaterno.trimmed()).trimmed();
  if (!nombres.trimmed().isEmpty()) s += ", " + nombres.trimmed();
  return properCase ? FmtNombrePropio(s) : s;
}

// Keeps only entries that parse as whole numbers, rewritten from the parsed value: " 3, x,05"
// gives "3,5". Blank input means no restriction, while a non-blank list without a valid id gives
// "0", so the filter still applies and admits only centre 0.
QString CCostoIdsSql(const QString& lista) {
  if (lista.trimmed().isEmpty()) return QString();
  QStringList ids;
  for (const QString& part : lista.split(',')) {
    bool ok = false;
    const long v = part.trimmed().toLong(&ok);
    if (ok) ids << QString::number(v);
  }
  return ids.isEmpty() ? QStringLiteral("0") : ids.join(',');
}

bool CCostosRestringidos() { return !CCostoIdsSql(gFiltroCCostoUsr).isEmpty(); }

// The roll part, unless partes is CCostos or the user may see the private roll, keeps rows with
// RolPrivado 0 or NULL or rows matching salvo. The centre part runs unless partes is RolPrivado or
// the user has no centre list.
QString SqlEmplVisibles(const EmplVisibles& v) {
  QString s;
  if (v.partes != Visible::CCostos && !gVerRolPrivado) {
    const QString col = v.empl.isEmpty() ? QStringLiteral("RolPrivado") : v.empl + QStringLiteral(".RolPrivado");
    s += QStringLiteral(" AND (");
    if (!v.salvo.isEmpty()) s += v.salvo + QStringLiteral(" OR ");
    s += col + QStringLiteral(" = 0 OR ") + col + QStringLiteral(" IS NULL)");
  }
  if (v.partes == Visible::RolPrivado) return s;
  const QString ids = CCostoIdsSql(gFiltroCCostoUsr);
  if (ids.isEmpty()) return s;
  // With porSueldos the empl alias is required; mesSueldo limits the salary rows to one month.
  if (v.porSueldos) {
    // An employee with a salary row in one of the allowed centres.
    s += QStringLiteral(" AND EXISTS (SELECT 1 FROM Sueldos sf WHERE sf.idEmpresa=") + v.empl +
         QStringLiteral(".idEmpresa AND sf.idEmpl=") + v.empl + QStringLiteral(".idEmpl");
    if (!v.mesSueldo.isEmpty()) s += QStringLiteral(" AND sf.AnoMes=") + v.mesSueldo;
    return s + QStringLiteral(" AND sf.idCCosto IN ( ") + ids + QStringLiteral(" ))");
  }
  // Without porSueldos the caller must name the centre table in ccosto; Q_ASSERT checks this only
  // in debug builds.
  Q_ASSERT(!v.ccosto.isEmpty());
  return s + QStringLiteral(" AND ") + v.ccosto + QStringLiteral(".idCCosto IN ( ") + ids + QStringLiteral(" )");
}

QString SqlEmplSel(bool soloActivos, bool soloRegActual, bool ocultaRolPriv, long idEmpl, long idCCosto, long periodo,
                   bool inclNoLibro, bool soloAfVol, bool sinPatronal, bool sinChkSueldos) {
  const QString emp = QString::number(gIdEmpresa);
  // periodo is a year between 1001 and 2999, or yyyymm. With a period or centre and no single
  // employee, it first checks for salary rows of the period. With none, only active employees are
  // listed and the Sueldos join and period filter are dropped.
  const bool esAno = periodo > 1000 && periodo < 3000;
  bool conSueldos = false;
  if ((periodo > 1000 || idCCosto > 0) && !sinChkSueldos && idEmpl == 0) {
    QString q = "SELECT idEmpl FROM Sueldos WHERE idEmpresa=" + emp;
    if (esAno)
      q += " And AnoMes between " + QString::number(periodo) + "01 And " + QString::number(periodo) + "12";
    else
      q += " And AnoMes=" + QString::number(periodo);
    RsPtr rs = OpenRs(gDbConn, q);
    conSueldos = rs && !rs->Eof();
    if (rs) CloseRs(rs);
    if (!conSueldos) soloActivos = true;
  }
  const bool restringido = CCostosRestringidos();
  QString s = "SELECT " + SqlNombreEmpl(true, "Empleados", false) +
              ", Empleados.idEmpl, Empleados.RUT, Count(*) as N FROM Empleados";
  // A user centre list forces an inner join, so only employees with some salary row are listed.
  // Otherwise the left join is added only when salary rows were found.
  if (restringido)
    s += " INNER JOIN Sueldos ON Empleados.idEmpresa=Sueldos.idEmpresa And Empleados.idEmpl=Sueldos.idEmpl";
  else if (conSueldos && (periodo > 1000 || idCCosto > 0))
    s += " LEFT JOIN Sueldos ON Empleados.idEmpresa=Sueldos.idEmpresa And Empleados.idEmpl=Sueldos.idEmpl";
  s += " WHERE Empleados.idEmpresa=" + emp;
  if (idEmpl > 0) s += " AND Empleados.IdEmpl = " + QString::number(idEmpl);
  else if (soloActivos) s += " AND Empleados.Activo=1";
  if (soloRegActual) s += " AND Empleados.Regimen = 0";
  if (ocultaRolPriv) s += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = "Empleados"});
  if (soloAfVol)
    s += " AND Not Empleados.RutAfVol IS NULL And Empleados.RutAfVol <> ' ' And Empleados.RutAfVol <> '0'";
  // An explicit centre with salary rows replaces the user's list. Otherwise the list is tested on
  // Sueldos, which is joined whenever a list exists.
  if (idCCosto > 0 && conSueldos) s += " AND Sueldos.IdCCosto= " + QString::number(idCCosto);
  else s += SqlEmplVisibles({.partes = Visible::CCostos, .ccosto = "Sueldos"});
  if (sinPatronal) s += " And (Empleados.Patronal IS NULL Or Empleados.Patronal = 0)";
  if (conSueldos && periodo > 1000) {
    if (esAno)
      s += " AND (Sueldos.AnoMes BETWEEN " + QString::number(periodo) + "01 And " + QString::number(periodo) + "12)";
    else
      s += " AND (Sueldos.AnoMes IS NULL Or Sueldos.AnoMes = " + QString::number(periodo) + ")";
  }
  if (!inclNoLibro) s += " AND Empleados.NoLibroRemu=0";
  const QString nom = SqlNombreEmpl(false, "Empleados", false);
  // Grouping gives one row per employee, and Count(*) holds how many joined salary rows matched.
  s += " GROUP BY " + nom + ", Empleados.idEmpl, Empleados.RUT ORDER BY " + nom + ", RUT";
  return s;
}

QString SqlClsEmplSel(bool soloActivos, bool soloRegActual, bool ocultaRolPriv, long idEmpl, long idCCosto,
                      long periodo, bool inclNoLibro, const QString& extraCols) {
  const QString emp = QString::number(gIdEmpresa);
  QString extra = extraCols.trimmed();
  if (!extra.isEmpty() && !extra.startsWith(',')) extra = ", " + extra;
  // Below 3000 DISTINCT is added, since the join can return several salary rows per employee.
  QString s = "SELECT " + QString(periodo < 3000 ? "DISTINCT " : "") + SqlNombreEmpl(true, "Empleados", false) +
              ", Empleados.idEmpl, Empleados.Rut " + extra + " FROM Empleados";
  const bool conCC = idCCosto > 0 && periodo > 0;
  if (conCC) s += " LEFT JOIN Sueldos ON Empleados.idEmpresa=Sueldos.idEmpresa And Empleados.idEmpl=Sueldos.idEmpl";
  s += " WHERE Empleados.idEmpresa=" + emp;
  if (soloActivos) s += " AND Activo=1";
  if (soloRegActual) s += " AND Regimen = 0";
  if (ocultaRolPriv) s += SqlEmplVisibles({.partes = Visible::RolPrivado});
  if (idEmpl != 0) s += " AND Empleados.IdEmpl = " + QString::number(idEmpl);
  if (conCC) {
    if (periodo < 10000) {
      s += " AND (Sueldos.AnoMes between " + QString::number(periodo) + "01 And " + QString::number(periodo) + "12)";
    } else {
      // For a month the centre filter also accepts the previous month's salary rows; addMonths
      // makes a January period match December of the year before.
      const QDate d(int(periodo / 100), int(periodo % 100), 1);
      const QDate prev = d.addMonths(-1);
      s += " AND (Sueldos.AnoMes IN (" + QString::number(periodo) + "," +
           QString::number(prev.year() * 100 + prev.month()) + "))";
    }
    s += " AND Sueldos.IdCCosto= " + QString::number(idCCosto);
  }
  // The centre restriction here always goes through the employee's salary rows of any month.
  s += SqlEmplVisibles({.partes = Visible::CCostos, .empl = "Empleados", .porSueldos = true});
  if (!inclNoLibro) s += " AND Empleados.NoLibroRemu=0";
  s += " ORDER BY " + SqlNombreEmpl(false, "Empleados", false) + ", Empleados.idEmpl, Empleados.Rut ";
  return s;
}

QString NombreAfVolEmpl(long idEmpl, int16_t& activo) {
  // activo stays 0 unless a row is found; the name is built only when AfVolActivo is not 0 and is
  // empty otherwise.
  activo = 0;
  if (idEmpl <= 0) return QString();
  RsPtr rs = OpenRs(gDbConn, "SELECT AfVolActivo, NombresAfVol, ApPaternoAfVol, ApMaternoAfVol FROM Empleados "
                             "WHERE IdEmpl = " + QString::number(idEmpl));
  QString nombre;
  if (rs && !rs->Eof()) {
    activo = static_cast<int16_t>(FldVal(rs, "AfVolActivo").toInt());
    if (activo != 0) {
      nombre = (FldVal(rs, "ApPaternoAfVol").toString().trimmed() + " " +
                FldVal(rs, "ApMaternoAfVol").toString().trimmed())
                   .trimmed() +
               ", " + FldVal(rs, "NombresAfVol").toString().trimmed();
      nombre = FmtNombrePropio(nombre);
    }
  }
  if (rs) CloseRs(rs);
  return nombre;
}

QString NombreEmplPorId(long idEmpl) {
  if (idEmpl <= 0) return QString();
  return PrimerValor("SELECT " + SqlNombreEmpl(true, "Empleados", false) + " FROM Empleados WHERE IdEmpl = " +
                QString::number(idEmpl))
      .toString();
}

namespace {
QVariant EmplCampo(const QString& campo, long idEmpl) {
  // Filters by employee and open company. A missing row yields an invalid QVariant, which the
  // wrappers below turn into 0 or false.
  return PrimerValor("SELECT " + campo + " FROM Empleados WHERE IdEmpl=" + QString::number(idEmpl) +
                " And idEmpresa=" + QString::number(gIdEmpresa));
}
}  // namespace

long EmplFDesdeSindic(long idEmpl) { return static_cast<long>(EmplCampo("FDesdeSindic", idEmpl).toDouble()); }
long EmplRutPorId(long idEmpl) { return static_cast<long>(EmplCampo("RUT", idEmpl).toDouble()); }
bool EmplColMovFija(long idEmpl) { return EmplCampo("ColMovFija", idEmpl).toDouble() != 0; }
int16_t EmplPatronal(long idEmpl) {
  // The stored sign is dropped: -1 and 1 both give 1.
  return static_cast<int16_t>(std::abs(EmplCampo("Patronal", idEmpl).toInt()));
}
