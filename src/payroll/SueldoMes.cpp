/*
 * Reads and writes an employee's salary detail for a month, the Sueldos row keyed by company,
 * month and employee. kCols sets one column order that the SELECT, the INSERT and both UPDATEs
 * share, and ValoresSueldo yields its values in that same order, so value i always belongs to
 * kCols[i]. Each writer first refuses values the columns cannot hold (FueraDeRango) and a closed
 * month (MesCerradoEnGrabacion), and only then runs a statement. Most writers accept a
 * SueldoEjecuta that runs the statement in place of gDbConn. A grid insert stores the bare key,
 * reads the new idSueldos back, and then updates the row by that id.
 */
#include "SueldoMes.h"

#include <QVariantList>
#include <cmath>

#include "BorraLiq.h"
#include "Conv.h"
#include "Db.h"
#include "GrabaTx.h"
#include "Log.h"
#include "Numeros.h"

namespace {
// The columns after the key, in one order for reading and writing; the
// salary grid writes all but the last two.
const char* const kCols[] = {"TSueldo",     "SueldoBase",  "ImpSegCes",     "ImpSIS",     "AdicAfp",   "AsigFamiliar",
                             "TramoAsigFam", "NCargasFam",  "NCargasMat",    "NCargasInv", "Colac",     "Moviliz",
                             "Gratific",     "Bono",        "CodBonoLRE",    "Comision",   "MayorRet",  "RebBImptoEx",
                             "DiasMensuales", "HorasSem",   "DiasSemana",    "HorasExt",   "HorasExt100", "nOtrasHrsExt",
                             "OtrasHrsExt",  "DiasNoTrab",  "MinAtrasos",    "DiasLicenc", "idCCosto",  "idSucursal",
                             "idZona",       "PTPesado",    "SegCovid",      "AFP_FCS",    "Retenc3P",  "LiquidoEsp",
                             "LiquidoObt",   "IdCajaEmpl",  "SueldoUF"};

// Counted from the array itself, so adding a name to kCols is enough here, but ValoresSueldo must
// gain the matching value at the same position.
constexpr int kNCols = sizeof(kCols) / sizeof(kCols[0]);
// The grid's columns are a prefix of kCols, so IdCajaEmpl and SueldoUF must stay the last two
// entries both here and in ValoresSueldo.
constexpr int kNColsGrilla = kNCols - 2;  // without IdCajaEmpl and SueldoUF

// An empty optional becomes a null QVariant, so the column stores NULL and not 0; LeeOpt turns
// that NULL back into nullopt.
QVariant Opt(const std::optional<long>& v) { return v ? QVariant::fromValue<qlonglong>(*v) : QVariant(); }

// Must follow kCols element by element. SueldoMesActualiza takes a leading slice of this list and
// SueldoMesActualizaCampos picks values by the column's index in kCols, so a reorder made in only
// one of the two writes values into the wrong columns.
QVariantList ValoresSueldo(const SueldoMes& s) {
  return {s.TSueldo,     s.SueldoBase,     Opt(s.ImpSegCes), Opt(s.ImpSIS),   s.AdicAfp,        Opt(s.AsigFamiliar),
          s.TramoAsigFam, s.NCargasFam,    s.NCargasMat,     s.NCargasInv,    Opt(s.Colac),     Opt(s.Moviliz),
          Opt(s.Gratific), Opt(s.Bono),    s.CodBonoLRE,     Opt(s.Comision), Opt(s.MayorRet),  Opt(s.RebBImptoEx),
          s.DiasMensuales, s.HorasSem,     s.DiasSemana,     s.HorasExt,      s.HorasExt100,    s.nOtrasHrsExt,
          V(s.OtrasHrsExt), s.DiasNoTrab,  V(s.MinAtrasos),  V(s.DiasLicenc), V(s.idCCosto),    V(s.idSucursal),
          s.idZona,       s.PTPesado,      s.SegCovid,       s.AFP_FCS,       s.Retenc3P,       Opt(s.LiquidoEsp),
          Opt(s.LiquidoObt), Opt(s.IdCajaEmpl), s.SueldoUF};
}

// Tells a NULL column (nullopt) apart from a stored 0, which the optional fields need in order to
// round-trip through Opt.
std::optional<long> LeeOpt(const RsPtr& rs, const char* col) {
  const Field f = rs->Fields(QString::fromLatin1(col));
  if (f.IsNull()) return std::nullopt;
  return static_cast<long>(FldVal(f).toLongLong());
}
long Lng(const RsPtr& rs, const char* col) { return FldVal(rs, QString::fromLatin1(col)).toLongLong(); }
}  // namespace

namespace {
// Why the row's values cannot be stored: of every column, or (campos) of
// the columns a writer writes only.
QString FueraDeRango(const SueldoMes& s, const QStringList* campos) {
  // Each checked column with the label the message shows. Absent optionals count as 0 here, so a
  // NULL never fails the check.
  const struct {
    const char* col;
    const char* campo;
    double valor;
    bool negativoNo;  // the law allows no negative value
  } montos[] = {
      {"SueldoBase", "Sueldo base", s.SueldoBase, false},
      {"ImpSegCes", "Imponible seguro de cesantía", double(s.ImpSegCes.value_or(0)), false},
      {"ImpSIS", "Imponible SIS", double(s.ImpSIS.value_or(0)), false},
      {"AsigFamiliar", "Asignación familiar", double(s.AsigFamiliar.value_or(0)), true},
      {"Colac", "Colación", double(s.Colac.value_or(0)), true},
      {"Moviliz", "Movilización", double(s.Moviliz.value_or(0)), true},
      {"Gratific", "Gratificación", double(s.Gratific.value_or(0)), false},
      {"Bono", "Bono", double(s.Bono.value_or(0)), false},
      {"Comision", "Comisión", double(s.Comision.value_or(0)), false},
      {"MayorRet", "Mayor retención", double(s.MayorRet.value_or(0)), false},
      {"RebBImptoEx", "Rebaja base imponible", double(s.RebBImptoEx.value_or(0)), false},
      {"HorasExt", "Horas extras 50%", s.HorasExt, true},
      {"HorasExt100", "Horas extras 100%", s.HorasExt100, true},
      {"nOtrasHrsExt", "Otras horas extras (horas)", s.nOtrasHrsExt, true},
      {"OtrasHrsExt", "Otras horas extras (monto)", double(s.OtrasHrsExt), true},
      {"MinAtrasos", "Minutos de atraso", double(s.MinAtrasos), false},
      {"NCargasFam", "Cargas familiares", double(s.NCargasFam), true},
      {"NCargasMat", "Cargas maternales", double(s.NCargasMat), true},
      {"NCargasInv", "Cargas inválidas", double(s.NCargasInv), true},
      {"DiasNoTrab", "Días no trabajados", s.DiasNoTrab, true},
      {"DiasLicenc", "Días de licencia", double(s.DiasLicenc), true},
      {"LiquidoEsp", "Líquido esperado", double(s.LiquidoEsp.value_or(0)), false},
      {"LiquidoObt", "Líquido obtenido", double(s.LiquidoObt.value_or(0)), false},
  };
  // With campos null every column is checked. Otherwise only the listed ones are, so a partial
  // update is not refused over a column it does not write.
  const auto escrita = [campos](const char* col) { return !campos || campos->contains(QLatin1String(col)); };
  // Below 0 the base salary is only a code: -1 the minimum income, -2 the
  // pension fund's cap.
  if (escrita("SueldoBase") && s.SueldoBase < 0 && s.SueldoBase != -1 && s.SueldoBase != -2)
    return QStringLiteral("El valor de Sueldo base no puede ser negativo.");
  // The first failing entry decides the message, so the table's order sets which fault is
  // reported. The size test comes before the sign test. Example: Colac -5 gives "El valor de
  // Colación no puede ser negativo."
  for (const auto& m : montos) {
    if (!escrita(m.col)) continue;
    const QString campo = QString::fromUtf8(m.campo);
    if (std::fabs(m.valor) > kMaxEnteroDb) return MsgExcedeMaxDb(campo, m.valor);
    if (m.negativoNo && m.valor < 0) return QStringLiteral("El valor de ") + campo + QStringLiteral(" no puede ser negativo.");
  }
  return QString();
}

// A row the columns cannot hold is refused before any statement, its reason
// where a failed statement leaves its own.
bool RechazaFueraDeRango(const SueldoMes& s, const QStringList* campos = nullptr) {
  // The reason goes into gDbErrNo/gDbErrDesc, the same place a failed statement leaves its error,
  // and is logged with the row's employee and month.
  const QString fuera = FueraDeRango(s, campos);
  if (fuera.isEmpty()) return false;
  gDbErrNo = DbErr::Command;
  gDbErrDesc = fuera;
  WriteLogMes(QStringLiteral("SueldoMes: idEmpl ") + QString::number(s.idEmpl) + QStringLiteral(", AnoMes ") +
              QString::number(s.AnoMes) + QStringLiteral(": ") + fuera);
  return true;
}
}  // namespace

// Checks every column, as a full insert or update does.
QString SueldoMesFueraDeRango(const SueldoMes& s) { return FueraDeRango(s, nullptr); }

QString MsgSueldoMesCerrado() {
  return QStringLiteral("No puede modificar sueldos, porque ya han sido utilizados para la emisión de sueldos o el "
                        "período aún no ha sido creado.");
}

// A small base is read as an amount in UF. With TSueldo 2 the limit is 100; otherwise the limit is
// 3000, and the codes -1 and -2 are excluded. Example: TSueldo 1 with base 45.5 is true, base -1
// is false, and 250000 is false.
bool SueldoMes::SueldoEnUF() const {
  if (TSueldo == 2) return SueldoBase < 100;
  return SueldoBase < 3000 && SueldoBase != -1 && SueldoBase != -2;
}

// Selects idSueldos plus every kCols column. Returns false when the query fails or no row matches,
// and s is then left untouched.
bool SueldoMesLee(long idEmpresa, long anoMes, long idEmpl, SueldoMes& s) {
  QString sql = QStringLiteral("SELECT idSueldos");
  for (const char* c : kCols) sql += QStringLiteral(", ") + QString::fromLatin1(c);
  sql += QStringLiteral(" FROM Sueldos WHERE idEmpresa=? AND AnoMes=? AND idEmpl=?");
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(idEmpresa), V(anoMes), V(idEmpl)});
  if (!rs || rs->Eof()) {
    CloseRs(rs);
    return false;
  }
  // Reset first, so no field of a previously read row survives into this one.
  s = SueldoMes();
  s.idSueldos = Lng(rs, "idSueldos");
  s.idEmpresa = idEmpresa;
  s.AnoMes = anoMes;
  s.idEmpl = idEmpl;
  s.TSueldo = Lng(rs, "TSueldo");
  s.SueldoBase = FldNum(rs, "SueldoBase");
  s.ImpSegCes = LeeOpt(rs, "ImpSegCes");
  s.ImpSIS = LeeOpt(rs, "ImpSIS");
  s.AdicAfp = Lng(rs, "AdicAfp");
  s.AsigFamiliar = LeeOpt(rs, "AsigFamiliar");
  s.TramoAsigFam = Lng(rs, "TramoAsigFam");
  s.NCargasFam = Lng(rs, "NCargasFam");
  s.NCargasMat = Lng(rs, "NCargasMat");
  s.NCargasInv = Lng(rs, "NCargasInv");
  s.Colac = LeeOpt(rs, "Colac");
  s.Moviliz = LeeOpt(rs, "Moviliz");
  s.Gratific = LeeOpt(rs, "Gratific");
  s.Bono = LeeOpt(rs, "Bono");
  s.CodBonoLRE = Lng(rs, "CodBonoLRE");
  s.Comision = LeeOpt(rs, "Comision");
  s.MayorRet = LeeOpt(rs, "MayorRet");
  s.RebBImptoEx = LeeOpt(rs, "RebBImptoEx");
  s.DiasMensuales = Lng(rs, "DiasMensuales");
  s.HorasSem = FldNum(rs, "HorasSem");
  s.DiasSemana = FldNum(rs, "DiasSemana");
  s.HorasExt = FldNum(rs, "HorasExt");
  s.HorasExt100 = FldNum(rs, "HorasExt100");
  s.nOtrasHrsExt = FldNum(rs, "nOtrasHrsExt");
  s.OtrasHrsExt = Lng(rs, "OtrasHrsExt");
  s.DiasNoTrab = FldNum(rs, "DiasNoTrab");
  s.MinAtrasos = Lng(rs, "MinAtrasos");
  s.DiasLicenc = Lng(rs, "DiasLicenc");
  s.idCCosto = Lng(rs, "idCCosto");
  s.idSucursal = Lng(rs, "idSucursal");
  s.idZona = Lng(rs, "idZona");
  s.PTPesado = FldNum(rs, "PTPesado");
  s.SegCovid = Lng(rs, "SegCovid");
  s.AFP_FCS = Lng(rs, "AFP_FCS");
  s.Retenc3P = Lng(rs, "Retenc3P");
  s.LiquidoEsp = LeeOpt(rs, "LiquidoEsp");
  s.LiquidoObt = LeeOpt(rs, "LiquidoObt");
  s.IdCajaEmpl = LeeOpt(rs, "IdCajaEmpl");
  s.SueldoUF = FldNum(rs, "SueldoUF");
  CloseRs(rs);
  return true;
}

// Returns the new idSueldos, or 0 when the row is refused, already exists or cannot be inserted.
// Unlike SueldoMesGrabaFila, it writes every column in a single INSERT.
long SueldoMesInserta(SueldoMes& s, bool bMsg) {
  if (RechazaFueraDeRango(s) || MesCerradoEnGrabacion(s.idEmpresa, s.AnoMes)) return 0;
  // The unique index (idEmpresa, AnoMes, idEmpl) is the last word; the check
  // first keeps the refusal quiet.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idSueldos FROM Sueldos WHERE idEmpresa=? AND AnoMes=? AND idEmpl=?"),
                          {V(s.idEmpresa), V(s.AnoMes), V(s.idEmpl)}, bMsg);
  // A failed lookup counts as an existing row, so nothing is inserted without the check.
  const bool existe = !rs || !rs->Eof();
  CloseRs(rs);
  if (existe) return 0;
  QString cols = QStringLiteral("idEmpresa, AnoMes, idEmpl"), marks = QStringLiteral("?, ?, ?");
  for (const char* c : kCols) {
    cols += QStringLiteral(", ") + QString::fromLatin1(c);
    marks += QStringLiteral(", ?");
  }
  QVariantList vals = {V(s.idEmpresa), V(s.AnoMes), V(s.idEmpl)};
  vals += ValoresSueldo(s);
  if (ExecSqlParams(gDbConn, QStringLiteral("INSERT INTO Sueldos (") + cols + QStringLiteral(") VALUES (") + marks + ")",
                    vals, bMsg) < 0)
    return 0;
  // The id is read back by the key. It is 0 if that read finds nothing, and the caller then sees 0
  // even though the insert ran.
  rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idSueldos FROM Sueldos WHERE idEmpresa=? AND AnoMes=? AND idEmpl=?"),
                    {V(s.idEmpresa), V(s.AnoMes), V(s.idEmpl)}, bMsg);
  s.idSueldos = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  return s.idSueldos;
}

// Grilla gives the first kNColsGrilla names; Todas gives all of kCols.
QStringList SueldoMesColumnas(SueldoCols cols) {
  const int n = cols == SueldoCols::Grilla ? kNColsGrilla : kNCols;
  QStringList l;
  for (int i = 0; i < n; ++i) l << QString::fromLatin1(kCols[i]);
  return l;
}

// Needs an idSueldos read or inserted before. The WHERE clause matches the id together with the
// full key. Without ejecuta, success means exactly one row changed, so a row deleted in the
// meantime counts as a failure.
bool SueldoMesActualiza(const SueldoMes& s, SueldoCols cols, const SueldoEjecuta& ejecuta) {
  if (s.idSueldos <= 0) return false;
  if (RechazaFueraDeRango(s) || MesCerradoEnGrabacion(s.idEmpresa, s.AnoMes)) return false;
  const QStringList campos = SueldoMesColumnas(cols);
  const QString sql = QStringLiteral("UPDATE Sueldos SET ") + campos.join(QStringLiteral("=?, ")) +
                      QStringLiteral("=? WHERE idSueldos=? AND idEmpresa=? AND AnoMes=? AND idEmpl=?");
  // Works only because the chosen columns are a leading slice of kCols, in the same order as
  // ValoresSueldo.
  QVariantList vals = ValoresSueldo(s).mid(0, campos.size());
  vals << V(s.idSueldos) << V(s.idEmpresa) << V(s.AnoMes) << V(s.idEmpl);
  if (ejecuta) return ejecuta(sql, vals);
  return ExecSqlParams(gDbConn, sql, vals) == 1;
}

// Writes only the named columns. An unknown name is logged and fails before any check or
// statement.
bool SueldoMesActualizaCampos(const SueldoMes& s, const QStringList& campos, const SueldoEjecuta& ejecuta) {
  if (campos.isEmpty()) return false;
  const QStringList todas = SueldoMesColumnas(SueldoCols::Todas);
  const QVariantList valores = ValoresSueldo(s);
  QStringList sets;
  QVariantList vals;
  for (const QString& c : campos) {
    const int i = todas.indexOf(c);
    if (i < 0) {
      WriteLogMes(QStringLiteral("SueldoMes: columna desconocida ") + c);
      return false;
    }
    sets << c + QStringLiteral("=?");
    vals << valores.at(i);
  }
  // The range check covers only the columns being written.
  if (RechazaFueraDeRango(s, &campos) || MesCerradoEnGrabacion(s.idEmpresa, s.AnoMes)) return false;
  QString sql = QStringLiteral("UPDATE Sueldos SET ") + sets.join(QStringLiteral(", ")) +
                QStringLiteral(" WHERE idEmpresa=? AND AnoMes=? AND idEmpl=?");
  vals << V(s.idEmpresa) << V(s.AnoMes) << V(s.idEmpl);
  // When the id is known it is matched as well; otherwise the key alone picks the row.
  if (s.idSueldos > 0) {
    sql += QStringLiteral(" AND idSueldos=?");
    vals << V(s.idSueldos);
  }
  if (ejecuta) return ejecuta(sql, vals);
  // Here any non-negative count succeeds, so an update that matches no row still returns true,
  // unlike SueldoMesActualiza.
  return ExecSqlParams(gDbConn, sql, vals) >= 0;
}

namespace {
// The new row's key (company, month, employee) inserted: the unique key
// allows one row, so a row another window or workstation stored meanwhile
// refuses the insert with MsgFilaModificada() in gDbErrDesc (its values are
// seen before being replaced), whether it is found first or the key refuses
// the statement at the same instant; never the engine's raw message.
bool SueldoMesInsertaClave(const QVariantList& k) {
  // The lookup runs without messages. If it fails, false is returned and MsgFilaModificada is not
  // set.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idSueldos FROM Sueldos WHERE idEmpresa=? AND AnoMes=? AND idEmpl=?"), k,
                          false);
  const bool leido = rs != nullptr, existe = rs && !rs->Eof();
  CloseRs(rs);
  if (!leido) return false;
  if (!existe &&
      ExecSqlParams(gDbConn, QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl) VALUES (?, ?, ?)"), k, false) >= 0)
    return true;
  // A row found first and a duplicate-key refusal both end with the same MsgFilaModificada text.
  // Other insert failures return false without it.
  if (existe || DbClaveRepetida(gDbConn)) {
    gDbErrNo = DbErr::Command;
    gDbErrDesc = MsgFilaModificada();
  }
  return false;
}
}  // namespace

// The flag picks the action. "I" inserts the key and then updates the new row through
// SueldoMesActualiza without ejecuta, so that path always runs on gDbConn. "U" updates through
// ejecuta. "D" deletes the row, then the month's EmplHist and AsistDiario rows, stopping at the
// first failure.
bool SueldoMesGrabaFila(const QString& flag, SueldoMes& s, SueldoCols cols, const SueldoEjecuta& ejecuta) {
  const QVariantList k = {V(s.idEmpresa), V(s.AnoMes), V(s.idEmpl)};
  if (flag == QLatin1String("I")) {
    if (RechazaFueraDeRango(s) || MesCerradoEnGrabacion(s.idEmpresa, s.AnoMes)) return false;
    const auto leeId = [&] {
      RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idSueldos FROM Sueldos WHERE idEmpresa=? AND AnoMes=? AND idEmpl=?"), k);
      const long id = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
      CloseRs(rs);
      return id;
    };
    if (!SueldoMesInsertaClave(k)) return false;
    const long id = leeId();
    if (id <= 0) return false;
    s.idSueldos = id;
    return SueldoMesActualiza(s, cols);
  }
  if (flag == QLatin1String("U")) return SueldoMesActualiza(s, cols, ejecuta);
  if (flag == QLatin1String("D") && s.idSueldos > 0) {
    if (MesCerradoEnGrabacion(s.idEmpresa, s.AnoMes)) return false;
    // Both lists follow the placeholder order of their own WHERE clause (AnoMes first), not the
    // key's order.
    const QVariantList m = {V(s.AnoMes), V(s.idEmpl), V(s.idEmpresa)};
    const QString borra = QStringLiteral("DELETE FROM Sueldos WHERE AnoMes=? AND idSueldos=? AND idEmpresa=? AND idEmpl=?");
    const QVariantList k = {V(s.AnoMes), V(s.idSueldos), V(s.idEmpresa), V(s.idEmpl)};
    return (ejecuta ? ejecuta(borra, k) : ExecSqlParams(gDbConn, borra, k) >= 0) &&
           ExecSqlParams(gDbConn, QStringLiteral("DELETE FROM EmplHist WHERE AnoMes=? AND idEmpl=? AND idEmpresa=?"), m) >= 0 &&
           ExecSqlParams(gDbConn, QStringLiteral("DELETE FROM AsistDiario WHERE AnoMes=? AND idEmpl=? AND idEmpresa=?"), m) >= 0;
  }
  // Any other flag, or "D" on a row without an id, does nothing and reports success.
  return true;
}

// Deletes the employee's Sueldos row or rows for the month. Unlike "D" in SueldoMesGrabaFila, it
// leaves the EmplHist and AsistDiario rows in place.
bool SueldoMesBorraEmpl(long idEmpresa, long anoMes, long idEmpl, const SueldoEjecuta& ejecuta) {
  if (MesCerradoEnGrabacion(idEmpresa, anoMes)) return false;
  const QString sql = QStringLiteral("DELETE FROM Sueldos WHERE AnoMes=? AND idEmpresa=? AND idEmpl=?");
  const QVariantList vals = {V(anoMes), V(idEmpresa), V(idEmpl)};
  if (ejecuta) return ejecuta(sql, vals);
  return ExecSqlParams(gDbConn, sql, vals) >= 0;
}

// Fills the cost centre only in months before anoMes whose idCCosto is NULL or at most 0. Later
// months and ones already set are left as they are.
bool SueldoCCostoMesesAnteriores(long idEmpresa, long anoMes, long idEmpl, long idCCosto) {
  return ExecSqlParams(gDbConn,
                       QStringLiteral("UPDATE Sueldos SET idCCosto=? WHERE idEmpresa=? AND AnoMes < ? AND idEmpl=? AND "
                                      "(idCCosto IS NULL OR idCCosto <= 0)"),
                       {V(idCCosto), V(idEmpresa), V(anoMes), V(idEmpl)}) >= 0;
}

// Deletes the months strictly after anoMes: with 202403, from 202404 onward. Sueldos goes first,
// and if that delete fails Resumen is not touched. The WHERE clause is built as text from the
// numbers.
bool BorraSueldosDespuesDe(long idEmpresa, long idEmpl, long anoMes) {
  const QString w = QStringLiteral("WHERE idEmpresa=") + StrNum(idEmpresa) + QStringLiteral(" AND idEmpl=") + StrNum(idEmpl) +
                    QStringLiteral(" AND AnoMes>") + StrNum(anoMes);
  if (ExecDelete(gDbConn, QStringLiteral("Sueldos"), w) < 0) return false;
  return ExecDelete(gDbConn, QStringLiteral("Resumen"), w) >= 0;
}
