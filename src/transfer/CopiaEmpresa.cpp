/*
 * Copies one table's rows from the Access source into the program's database inside the caller's
 * transaction, and lists the tables in the order the copy must take them. CopyTablaMdb drops the
 * identity column and lets the destination give a new id, which UltimoId reads back and records in
 * st.mapa. Later rows then rewrite their references through RemapCodigos. Both plans list every
 * referenced table before the tables that point into it, because RemapCodigos can only rewrite an
 * id whose table was copied earlier. A failure is recorded in st.falla and returns false, and the
 * caller rolls the transaction back.
 */
#include "CopiaEmpresa.h"

#include <QSet>

#include "Db.h"
#include "GrabaTx.h"

namespace {
// Names the failing table, with the database's text when there is one: "Sueldos: text", or just
// "Sueldos" when the text is empty.
QString Falla(const QString& tabla, const QString& texto) {
  return tabla + (texto.isEmpty() ? QString() : QStringLiteral(": ") + texto);
}

// The id the last insert of this session gave.
long UltimoId(GrabaTx& tx) {
  // lastval() on PostgreSQL and last_insert_rowid() on SQLite both give the id that this
  // connection last generated, so this must run straight after the INSERT. It returns 0 when the
  // query gives no row, and the caller treats that as a failure.
  const bool pg = gDbConn->Engine() == DbEngine::PostgreSQL;
  RsPtr rs = tx.Open(pg ? QStringLiteral("SELECT lastval()") : QStringLiteral("SELECT last_insert_rowid()"));
  const long id = rs && !rs->Eof() ? static_cast<long>(FldVal(rs, 0).toLongLong()) : 0;
  CloseRs(rs);
  return id;
}
}  // namespace

QVariant RemapCodigos(const CopiaEstado& st, const QString& tabla, const QVariant& idOrigen) {
  // NULL, text that is not a number, and ids of 0 or below come back as given. For example, AFP
  // source id 7 mapped to 31 gives 31, and id 0 stays 0.
  if (idOrigen.isNull()) return idOrigen;
  bool ok = false;
  const qint64 v = idOrigen.toLongLong(&ok);
  if (!ok || v <= 0) return idOrigen;
  // The map is keyed by lower-case table name, so "AFP" and "afp" find the same entry. A table or
  // id that is not in the map keeps its source value.
  const auto t = st.mapa.constFind(tabla.toLower());
  if (t == st.mapa.cend()) return idOrigen;
  const auto n = t->constFind(v);
  return n == t->cend() ? idOrigen : QVariant::fromValue<qlonglong>(*n);
}

bool CopyTablaMdb(CopiaEstado& st, const CopiaTabla& t, long& nuevoId, bool& faltante, const QString& sqlOrigen) {
  faltante = false;
  // A table the Access source lacks is not an error: the copy goes on and the caller learns of it
  // through faltante.
  if (!DbTableExists(st.origen, t.tabla)) {
    faltante = true;
    if (st.progreso) st.progreso(t.tabla + QStringLiteral(": no existe en la versión Access, se omite"));
    return true;
  }
  // The columns both sides have, in the destination's spelling.
  QHash<QString, QString> destino;
  {
    // An empty result (WHERE 1=0) gives the destination's column names without reading rows. They
    // are keyed in lower case so that source columns match whatever their spelling.
    RsPtr d = OpenRs(gDbConn, QStringLiteral("SELECT * FROM ") + t.tabla + QStringLiteral(" WHERE 1=0"), false);
    if (!d) {
      st.falla = Falla(t.tabla, gDbErrDesc);
      return false;
    }
    for (int i = 0; i < d->FieldCount(); ++i) destino.insert(d->FieldName(i).toLower(), d->FieldName(i));
    CloseRs(d);
  }
  QHash<QString, QString> refs;
  // Each "column=table" entry is split at the first '='. For example, "idAFP=AFP" gives key
  // "idafp" and table "AFP".
  for (const QString& r : t.refs) refs.insert(r.section('=', 0, 0).toLower(), r.section('=', 1));
  // A reference into the table itself (a parent, a first row) may name a row
  // copied later: it is rewritten once the whole table is in.
  struct Propia {
    QString col;
    qint64 id;
    QVariant origen;
  };
  std::vector<Propia> propias;
  QVector<std::pair<QString, QVariant>> propiasFila;
  // The caller's own query wins; otherwise only the source company's rows are read, or the whole
  // table for shared tables.
  const QString sql = !sqlOrigen.isEmpty() ? sqlOrigen
                      : t.soloEmpresa      ? QStringLiteral("SELECT * FROM ") + t.tabla + QStringLiteral(" WHERE idEmpresa=") +
                                            QString::number(st.idEmprOrigen)
                                           : QStringLiteral("SELECT * FROM ") + t.tabla;
  // The identity column is never copied, so the destination assigns a new id to each inserted row.
  RsPtr rs = KovDbDao::OpenRs(st.origen, sql, false, 4, QStringLiteral("CopyTablaMdb"), 0, false);
  if (!rs) {
    st.falla = Falla(t.tabla, gDbErrDesc);
    return false;
  }
  const QString idLower = t.idCol.toLower();
  const bool esResumen = t.tabla.compare(QLatin1String("Resumen"), Qt::CaseInsensitive) == 0;
  // operator[] creates the table's (possibly empty) map, so later tables find it even when no row
  // was mapped.
  QHash<qint64, qint64>& mapa = st.mapa[t.tabla.toLower()];
  long n = 0;
  bool ok = true;
  // A break exits before MoveNext, so the failing row is the last one read.
  for (; ok && !rs->Eof(); rs->MoveNext()) {
    QStringList cols;
    QVariantList vals;
    QHash<QString, QVariant> porCol;
    qint64 idOrigen = 0;
    propiasFila.clear();
    for (int i = 0; i < rs->FieldCount(); ++i) {
      const Field f = rs->Fields(i);
      const QString lower = rs->FieldName(i).toLower();
      if (!idLower.isEmpty() && lower == idLower) {
        idOrigen = f.Value.toLongLong();
        continue;
      }
      // Resumen's credccafcodcaja column is never copied.
      if (esResumen && lower == QLatin1String("credccafcodcaja")) continue;
      // Source columns the destination lacks are dropped.
      if (!destino.contains(lower)) continue;
      QVariant v = f.IsNull() ? QVariant() : DaoFldVal(f, true);
      // idEmpresa is replaced once the new company row exists (idEmprNuevo >= 1); before that the
      // source value goes in.
      if (lower == QLatin1String("idempresa") && st.idEmprNuevo >= 1) {
        v = QVariant::fromValue<qlonglong>(st.idEmprNuevo);
      } else if (refs.contains(lower) && refs.value(lower).compare(t.tabla, Qt::CaseInsensitive) == 0) {
        // A reference into the table itself is inserted with its source value and is only queued
        // here. The UPDATE loop after the table rewrites it, once every row's new id is known.
        if (!v.isNull() && v.toLongLong() > 0) propiasFila.push_back({destino.value(lower), v});
      } else if (refs.contains(lower)) {
        v = RemapCodigos(st, refs.value(lower), v);
      }
      cols << destino.value(lower);
      vals << v;
      porCol.insert(lower, v);
    }
    // A shared row the database already holds is used, not added again.
    if (!t.clave.isEmpty()) {
      QStringList donde;
      QVariantList claves;
      for (const QString& k : t.clave) {
        const QVariant v = porCol.value(k.toLower());
        // An empty or NULL key column stops the key. donde is then shorter than clave, so the row
        // is inserted rather than looked up.
        if (v.isNull() || v.toString().trimmed().isEmpty()) break;
        donde << k + QStringLiteral("=?");
        claves << v;
      }
      if (donde.size() == t.clave.size()) {
        RsPtr e = st.tx->Open(QStringLiteral("SELECT ") + (t.idCol.isEmpty() ? QStringLiteral("1") : t.idCol) +
                                  QStringLiteral(" FROM ") + t.tabla + QStringLiteral(" WHERE ") +
                                  donde.join(QStringLiteral(" AND ")),
                              claves);
        const bool hay = e && !e->Eof();
        // A found row maps the source id to the existing row's id, so later references point at
        // it. Example: source AFP 7 found as row 12 maps 7 to 12.
        if (hay && !t.idCol.isEmpty() && idOrigen > 0) mapa.insert(idOrigen, FldVal(e, 0).toLongLong());
        CloseRs(e);
        if (st.tx->Failed()) {
          ok = false;
          break;
        }
        // A reused row is not inserted and is not counted in n.
        if (hay) continue;
      }
    }
    QStringList marcas;
    for (int i = 0; i < cols.size(); ++i) marcas << QStringLiteral("?");
    st.tx->Exec(QStringLiteral("INSERT INTO ") + t.tabla + QStringLiteral(" (") + cols.join(',') +
                    QStringLiteral(") VALUES (") + marcas.join(',') + ')',
                vals);
    if (st.tx->Failed()) {
      ok = false;
      break;
    }
    if (!t.idCol.isEmpty()) {
      const long id = UltimoId(*st.tx);
      // No id read back means later references could not be mapped, so the copy stops.
      if (id < 1) {
        ok = false;
        break;
      }
      if (idOrigen > 0) mapa.insert(idOrigen, id);
      // nuevoId keeps the caller's value when no row of this table is inserted.
      nuevoId = id;
      // The queued self-references are bound to the new id of the row that holds them.
      for (const auto& [col, v] : propiasFila) propias.push_back({col, id, v});
    }
    ++n;
  }
  CloseRs(rs);
  // Runs only after the whole table is in, so a parent copied after its child still maps. Example:
  // DiasLibres row new id 40 with IdInicio 5 becomes IdInicio = map[5].
  for (const Propia& p : propias) {
    if (!ok) break;
    st.tx->Exec(QStringLiteral("UPDATE ") + t.tabla + QStringLiteral(" SET ") + p.col + QStringLiteral("=? WHERE ") + t.idCol +
                    QStringLiteral("=?"),
                {RemapCodigos(st, t.tabla, p.origen), QVariant::fromValue<qlonglong>(p.id)});
    ok = !st.tx->Failed();
  }
  if (!ok) {
    st.falla = Falla(t.tabla, st.tx->FailText());
    return false;
  }
  // The count covers inserted rows only, not rows reused through the natural key.
  if (st.progreso) st.progreso(t.tabla + QStringLiteral(": ") + QString::number(n));
  return true;
}

namespace {
// The reference every employee table carries: idEmpl rewritten through the Empleados map.
const QString kE = QStringLiteral("idEmpl=Empleados");
}

const std::vector<CopiaTabla>& CopiaPlanPrincipal() {
  // Each entry gives the table, identity column, company-only flag, references and natural key.
  // Shared tables have a natural key, so rows already present are reused. ComisAFP follows AFP
  // because it points into it. Param has neither an id nor a key, so its rows are always inserted.
  static const std::vector<CopiaTabla> plan = {
      {"Param", "", true, {}, {}},
      {"AFP", "idAFP", false, {}, {"CodPrevired"}},
      {"ComisAFP", "idComisAFP", false, {"idAFP=AFP"}, {"AnoMes", "idAFP"}},
      {"Isapres", "idIsapre", false, {}, {"CodPrevired"}},
      {"Mutual", "idMutual", false, {}, {"CodPrevired"}},
      {"NombresAPV", "idAPV", false, {}, {"CodPrevired"}},
      {"Cajas", "idCaja", false, {}, {"CodPrevired"}},
      {"Zonas", "idZona", false, {}, {"Zona"}},
      {"ExCajasReg", "idExCajaReg", false, {}, {"CodPrevired"}},
      {"Ciudades", "idCiudad", false, {}, {"CodCiudad"}},
      {"Comunas", "idComuna", false, {}, {"CodComuna"}},
      {"Regiones", "idRegion", false, {}, {"CodRegion"}},
      {"Festivos", "", false, {}, {"Fecha"}},
      {"TramosAsigFam", "idTramo", false, {}, {"AnoMes", "NumTramo"}},
      {"UF", "", false, {}, {"AnoMes"}},
      {"Impuestos", "idImp", false, {}, {"AnoMes", "Desde"}},
      {"Paises", "idPais", false, {}, {"CodPais"}},
  };
  return plan;
}

const std::vector<CopiaTabla>& CopiaPlanEmpresa() {
  // The lambda builds the list once, the first time the function is called.
  static const std::vector<CopiaTabla> plan = [] {
    std::vector<CopiaTabla> p = {
        {"ParamEmp", "", true, {}, {}},
        {"CCostos", "idCCosto", true, {}, {}},
        {"EmpresaAno", "idEmpresaAno", true, {}, {}},
        {"Timbraje", "", true, {}, {}},
        {"TipoDocEmp", "idTipoDoc", true, {}, {}},
        {"AnoMesEmpr", "idAnoMesEmp", true, {"idCaja=Cajas", "Seguro=Mutual", "idZona=Zonas"}, {}},
        {"Sucursales", "idSucursal", true, {"idComuna=Comunas"}, {}},
        {"Empleados", "idEmpl", true,
         {"idIsapre=Isapres", "idAFP=AFP", "idExCajaReg=ExCajasReg", "idAFPRecSegCes=AFP", "idBanco=Bancos", "idPais=Paises"},
         {}},
        {"Alertas", "idAlerta", true, {kE}, {}},
        {"Sueldos", "idSueldos", true,
         {kE, "idAFP=AFP", "idCCosto=CCostos", "idZona=Zonas", "idSucursal=Sucursales", "IdCajaEmpl=Cajas"}, {}},
    };
    // Each employee's rows, with what else they point to; the movements
    // before the leaves and days off that report them.
    const std::pair<const char*, const char*> porEmpleado[] = {
        {"Anticipos", "idAnticip"},       {"Prestamos", "idPrestamo"},
        {"Bonos", "idBono"},              {"HorasDomingo", "idHrsDomingo"},
        {"Descuentos", "idDescuento"},    {"CargasRetroactivas", "IdCargaRetroactiva"},
        {"AsistDiario", "idAsist"},       {"CertifEmpl", "IdCertifEmpl"},
        {"MovPersonal", "IdMovPersonal"},
    };
    // Each of these tables gets the same shape: its own id, the company's rows only, and the
    // idEmpl reference.
    for (const auto& [t, id] : porEmpleado) p.push_back({t, id, true, {kE}, {}});
    p.push_back({"IsapreEmp", "idIsapreEmp", true, {kE, "idIsapre=Isapres"}, {}});
    p.push_back({"Cuenta2Emp", "IdCuenta2Emp", true, {kE, "idAFP=AFP"}, {}});
    p.push_back({"APVEmp", "idAPVEmp", true, {kE, "idAPV=NombresAPV"}, {}});
    p.push_back({"APVCEmp", "IdAPVCEmp", true, {kE, "idAPV=NombresAPV"}, {}});
    p.push_back({"AfiliadoVoluntario", "IdAfVol", true, {kE, "idAFP=AFP"}, {}});
    p.push_back({"CredCaja", "IdCredCaja", true, {kE, "idCaja=Cajas"}, {}});
    // Licencias follows MovPersonal so that IdMovPersonal finds its mapped row.
    p.push_back({"Licencias", "idLicencia", true, {kE, "IdMovPersonal=MovPersonal"}, {}});
    // A vacation over several months: the later months' rows name the first.
    p.push_back({"DiasLibres", "idDia", true, {kE, "IdMovPersonal=MovPersonal", "IdInicio=DiasLibres"}, {}});
    p.push_back({"CausaFiniq", "idCausa", true, {"idMovPersonal=MovPersonal", kE}, {}});
    // idPadre is another self-reference, rewritten after the table is in, so parent cost centres
    // may come after their children.
    p.push_back({"CCostosAdv", "IdCCostoAdv", true, {"idPadre=CCostosAdv"}, {}});
    p.push_back({"EmplCCostosAdv", "IdEmplCCostoAdv", true, {"IdCCostoAdv=CCostosAdv", kE}, {}});
    p.push_back({"Reliquidacion", "idReliq", true, {kE}, {}});
    p.push_back({"DetReliq", "IdDetRel", true, {"idReliq=Reliquidacion", kE}, {}});
    for (const char* t : {"RH_AccidenteTrabajo", "RH_AdicEmpl", "RH_AntecedConducir", "RH_Capacitacion", "RH_ExamenMutual",
                          "RH_GrupoFamiliar", "RH_HistorialEmpresa", "RH_NivelEstudios"})
      p.push_back({t, "Id", true, {kE}, {}});
    // The cost centre of a post in the employee's history; a foreigner's country.
    for (CopiaTabla& t : p) {
      // These two tables were added by the loop above with only kE, so their extra references are
      // appended here.
      if (t.tabla == QLatin1String("RH_HistorialEmpresa")) t.refs << QStringLiteral("IdCCosto=CCostos");
      if (t.tabla == QLatin1String("RH_AdicEmpl")) t.refs << QStringLiteral("idPais=Paises");
    }
    // EmplHist and Resumen have no identity column, so nothing maps to their rows and they can
    // come last.
    p.push_back({"EmplHist", "", true, {kE, "idAFP=AFP", "IdExCajaReg=ExCajasReg", "idAFPSegCes=AFP"}, {}});
    p.push_back({"Resumen", "", true, {kE, "idCCosto=CCostos", "idAFP=AFP"}, {}});
    return p;
  }();
  return plan;
}
