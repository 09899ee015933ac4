#include "TablaMes.h"

#include "Conv.h"
#include "Db.h"
#include "GrabaTx.h"
#include "Log.h"
#include "SqlTexto.h"

namespace {
using C = CampoMes;
constexpr auto E = CampoMes::Entero;
constexpr auto R = CampoMes::Real;
constexpr auto T = CampoMes::Texto;

QString Nombre(const char* c) {
  return QString::fromLatin1(c);
}

// The placeholder of column c: a column that never holds NULL takes its
// blank text in the statement (a bound empty text is stored NULL).
QString Marca(const CampoMes* c) {
  if (!c || !c->siVacio) return QStringLiteral("?");
  return QStringLiteral("COALESCE(?,'") + QString::fromLatin1(c->siVacio) + QStringLiteral("')");
}
}  // namespace

QStringList TablaMes::Nombres() const {
  QStringList l;
  for (const CampoMes& c : campos) l << Nombre(c.nombre);
  return l;
}

const CampoMes* TablaMes::Campo(const QString& nombre) const {
  for (const CampoMes& c : campos)
    if (nombre.compare(QLatin1String(c.nombre), Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

EjecutaMes EjecutaMesEn(GrabaTx& tx) {
  return [&tx](const QString& sql, const QVariantList& v, long) {
    tx.Exec(sql, v);
    return !tx.Failed();
  };
}

EjecutaMes EjecutaMesEn(GrabaTx& tx, const TablaMes& t, long& idNuevo) {
  return [&tx, &idNuevo, id = Nombre(t.campoId), tabla = Nombre(t.tabla)](const QString& sql,
                                                                          const QVariantList& v, long fila) {
    if (fila > 0 || !sql.startsWith(QLatin1String("INSERT"))) {
      tx.Exec(sql, v);
      return !tx.Failed();
    }
    idNuevo = 0;
    const QString conId = SqlDevuelveId(gDbDialect, sql, id);
    if (RsPtr rs = conId.isEmpty() ? nullptr : tx.Open(conId, v)) {
      if (!rs->Eof()) idNuevo = FldVal(rs, 0).toLongLong();
      CloseRs(rs);
    }
    if (idNuevo <= 0 && !tx.Failed())
      tx.MarcaFalla(QStringLiteral("No se obtuvo el registro agregado en ") + tabla);
    return !tx.Failed();
  };
}

EjecutaMes EjecutaMesDirecto(bool bMsg) {
  return [bMsg](const QString& sql, const QVariantList& v, long) {
    return ExecSqlParams(gDbConn, sql, v, bMsg) >= 0;
  };
}

bool TablaMesGraba(const TablaMes& t, const QString& flag, long idEmpresa, long anoMes, const FilaMes& f,
                   const EjecutaMes& ejecuta) {
  const bool inserta = flag == QLatin1String("I"), actualiza = flag == QLatin1String("U"),
             borra = flag == QLatin1String("D");
  if (!inserta && !actualiza && !borra) return true;
  const QString tabla = Nombre(t.tabla), id = Nombre(t.campoId);
  const QString dondeId = QStringLiteral(" WHERE idEmpresa=? AND ") + id + QStringLiteral("=?");
  if (borra) {
    if (f.id <= 0) return true;
    return ejecuta(QStringLiteral("DELETE FROM ") + tabla + dondeId, {V(idEmpresa), V(f.id)}, f.id);
  }
  if (const QString fuera = TablaMesFilaFuera(t, f); !fuera.isEmpty()) {
    gDbErrNo = DbErr::Command;
    gDbErrDesc = fuera;
    WriteLogMes(QStringLiteral("TablaMesGraba: ") + tabla + QLatin1Char(' ') + QString::number(f.id) + QStringLiteral(": ") + fuera);
    return false;
  }
  QStringList cols, marcas;
  QVariantList vals;
  bool conMes = false;
  for (auto it = f.valores.cbegin(); it != f.valores.cend(); ++it) {
    const CampoMes* c = t.Campo(it.key());
    const bool esMes = t.conMes && it.key().compare(QLatin1String("AnoMes"), Qt::CaseInsensitive) == 0;
    if (!c && !esMes) {
      WriteLogMes(QStringLiteral("TablaMesGraba: ") + tabla + QStringLiteral(" has no column ") + it.key());
      return false;
    }
    conMes = conMes || esMes;
    cols << (c ? Nombre(c->nombre) : QStringLiteral("AnoMes"));
    marcas << Marca(c);
    vals << it.value();
  }
  if (inserta) {
    cols << QStringLiteral("idEmpresa");
    vals << V(idEmpresa);
    if (t.conMes && !conMes) {
      cols << QStringLiteral("AnoMes");
      vals << V(anoMes);
    }
    for (const auto& [c, v] : t.alInsertar) {
      if (cols.contains(Nombre(c), Qt::CaseInsensitive)) continue;
      cols << Nombre(c);
      vals << v;
    }
    while (marcas.size() < cols.size()) marcas << QStringLiteral("?");
    return ejecuta(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
                       cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                       marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                   vals, 0);
  }
  QStringList sets;
  for (int i = 0; i < cols.size(); ++i) sets << cols[i] + QLatin1Char('=') + marcas[i];
  for (const auto& [c, v] : t.alActualizar) {
    if (f.conservaCalculados) break;
    if (cols.contains(Nombre(c), Qt::CaseInsensitive)) continue;
    sets << Nombre(c) + QStringLiteral("=?");
    vals << v;
  }
  if (sets.isEmpty()) return true;
  return ejecuta(
      QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + dondeId,
      vals + QVariantList{V(idEmpresa), V(f.id)}, f.id);
}

QString TablaMesFilaFuera(const TablaMes& t, const FilaMes& f, QString* columna) {
  for (const ReglaFilaMes regla : t.reglasFila)
    if (const QString fuera = regla(f.valores, columna); !fuera.isEmpty()) return fuera;
  return QString();
}

QString PrestamoCuotasFuera(const QVariantMap& valores, QString* columna) {
  // The column names as the row gives them, in any case.
  const QVariant* n = nullptr;
  const QVariant* c = nullptr;
  for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
    if (it.key().compare(QLatin1String("NCuotas"), Qt::CaseInsensitive) == 0) n = &it.value();
    if (it.key().compare(QLatin1String("CuotaActual"), Qt::CaseInsensitive) == 0) c = &it.value();
  }
  if (!n || !c) return QString();
  const double cuotas = n->toDouble(), cuota = c->toDouble();
  auto en = [columna](const char* col, const char* msg) {
    if (columna) *columna = Nombre(col);
    return QString::fromUtf8(msg);
  };
  if (cuota > cuotas) return en("NCuotas", "La cantidad de cuotas no puede ser inferior al número de la cuota actual.");
  if (cuota <= 0 && cuotas > 0) return en("CuotaActual", "Debe ingresar el número de la cuota actual.");
  return QString();
}

QString TablaMesSelect(const TablaMes& t, const QString& alias) {
  const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  QStringList l{a + Nombre(t.campoId)};
  for (const CampoMes& c : t.campos) l << a + Nombre(c.nombre);
  return l.join(QStringLiteral(", "));
}

// ---- The month tables ----

const TablaMes& TablaAnticipos() {
  static const TablaMes t{.tabla = "Anticipos",
                          .campoId = "idAnticip",
                          .campos = {C{"Monto", R}, C{"idEmpl"}, C{"Descrip", T}, C{"Dia"}},
                          .copia = TablaMes::Copia::Reemplaza};
  return t;
}

const TablaMes& TablaBonos() {
  static const TablaMes t{.tabla = "Bonos",
                          .campoId = "idBono",
                          .campos = {C{"TipoValor"}, C{"Monto", R}, C{"idEmpl"}, C{"Descrip", T, " "},
                                     C{"Imponible"}, C{"SemCorrida"}, C{"Gratif"}, C{"HExtra"}, C{"Proporc"},
                                     C{"CodLRE"}, C{"Cuota"}, C{"bInverso"}, C{"Valor", E, nullptr, true}},
                          .alInsertar = {{"bInverso", 0}},
                          .alActualizar = {{"Valor", QVariant()}},
                          .copia = TablaMes::Copia::Reemplaza};
  return t;
}

const TablaMes& TablaBonosAdm() {
  static const TablaMes t{.tabla = "BonosAdm",
                          .campoId = "idBonoAdm",
                          .campos = {C{"idEmpl"}, C{"idTBono"}, C{"TipoValor"}, C{"Monto", R}, C{"Cuota"},
                                     C{"Valor", R, nullptr, true}},
                          .alActualizar = {{"Valor", QVariant()}},
                          .copia = TablaMes::Copia::Reemplaza};
  return t;
}

const TablaMes& TablaPrestamos() {
  static const TablaMes t{.tabla = "Prestamos",
                          .campoId = "idPrestamo",
                          .campos = {C{"TipoValor"}, C{"Monto", R}, C{"NCuotas"}, C{"CuotaActual"},
                                     C{"idEmpl"}, C{"Descrip", T}, C{"Valor", R, nullptr, true}},
                          .copia = TablaMes::Copia::Agrega,
                          .reglasFila = {PrestamoCuotasFuera}};
  return t;
}

const TablaMes& TablaDescuentos() {
  static const TablaMes t{.tabla = "Descuentos",
                          .campoId = "idDescuento",
                          .campos = {C{"Monto", R}, C{"TipoValor"}, C{"idEmpl"}, C{"Descrip", T}, C{"CodLRE"},
                                     C{"Proporc"}, C{"Valor", R, nullptr, true}},
                          .copia = TablaMes::Copia::Agrega};
  return t;
}

const TablaMes& TablaIsapreEmp() {
  static const TablaMes t{.tabla = "IsapreEmp",
                          .campoId = "idIsapreEmp",
                          .campos = {C{"ValorUf", R}, C{"AdicSalud", R}, C{"monAdicSalud", R}, C{"Valor", R},
                                     C{"TipoValor"}, C{"idEmpl"}, C{"idIsapre"}, C{"NumContrato", T}},
                          .copia = TablaMes::Copia::Propia};
  return t;
}

const TablaMes& TablaCargasRetroactivas() {
  static const TablaMes t{.tabla = "CargasRetroactivas",
                          .campoId = "idCargaRetroactiva",
                          .campos = {C{"NumCargas", R}, C{"Monto", R}, C{"idEmpl"}, C{"Descrip", T}}};
  return t;
}

const TablaMes& TablaHorasDomingo() {
  static const TablaMes t{
      .tabla = "HorasDomingo",
      .campoId = "idHrsDomingo",
      .campos = {C{"idEmpl"}, C{"Dia"}, C{"Horas", R}, C{"HrsExtra", R}, C{"PorcAdic", R}, C{"PorcExtra", R}},
      .copia = TablaMes::Copia::Reemplaza};
  return t;
}

const TablaMes& TablaAlertas() {
  static const TablaMes t{
      .tabla = "Alertas", .campoId = "idAlerta", .campos = {C{"idEmpl"}, C{"Mensaje", T}}};
  return t;
}

const TablaMes& TablaLicencias() {
  static const TablaMes t{.tabla = "Licencias",
                          .campoId = "idLicencia",
                          .campos = {C{"DiaInicio"}, C{"nDias", R}, C{"AccidenteTrabajo"}, C{"Parcial"},
                                     C{"NumLicencia", T, " "}, C{"idEmpl"}, C{"IdMovPersonal"}}};
  return t;
}

const TablaMes& TablaDiasLibres() {
  static const TablaMes t{.tabla = "DiasLibres",
                          .campoId = "idDia",
                          .campos = {C{"DiaInicio"}, C{"nDias", R}, C{"nHabiles", R}, C{"nHoras", R},
                                     C{"idEmpl"}, C{"Tipo"}, C{"Ano"}, C{"IdMovPersonal"}, C{"IdInicio"}}};
  return t;
}

const TablaMes& TablaCredCaja() {
  static const TablaMes t{
      .tabla = "CredCaja",
      .campoId = "idCredCaja",
      .campos = {C{"idEmpl"}, C{"idCaja"}, C{"ValorCuota", R}, C{"TipoValor"}, C{"NCuotas"}, C{"CuotaActual"},
                 C{"TipoDesc"}, C{"Obs", T}, C{"ValorCuotaPs", R, nullptr, true}},
      .copia = TablaMes::Copia::Agrega};
  return t;
}

const TablaMes& TablaAPVEmp() {
  static const TablaMes t{
      .tabla = "APVEmp",
      .campoId = "idAPVEmp",
      .campos = {C{"idEmpl"}, C{"idAPV"}, C{"idRegimen"}, C{"ValorAPV", R}, C{"TipoAPV"},
                 C{"NumContrato", T, ""}, C{"FormaPago"}, C{"TipoDepConv"}, C{"ValorDepConv", R},
                 C{"ValorAPVPs", E, nullptr, true}, C{"ValorDepConvPs", E, nullptr, true}},
      .copia = TablaMes::Copia::PorEmpleado};
  return t;
}

const TablaMes& TablaAPVCEmp() {
  static const TablaMes t{
      .tabla = "APVCEmp",
      .campoId = "idAPVCEmp",
      .campos = {C{"idEmpl"}, C{"idAPV"}, C{"idRegimen"}, C{"TipoAPV"}, C{"ValorEmpleado", R},
                 C{"ValorEmpresa", R}, C{"NumContrato", T, " "}, C{"FormaPago"},
                 C{"ValorPsEmpleado", E, nullptr, true}, C{"ValorPsEmpresa", E, nullptr, true}},
      .copia = TablaMes::Copia::PorEmpleado};
  return t;
}

const TablaMes& TablaCuenta2Emp() {
  static const TablaMes t{.tabla = "Cuenta2Emp",
                          .campoId = "idCuenta2Emp",
                          .campos = {C{"idEmpl"}, C{"idAFP"}, C{"TipoCuenta2"}, C{"ValorCuenta2", R},
                                     C{"NumContrato", T, ""}, C{"ValorCuenta2Ps", R, nullptr, true}},
                          .alActualizar = {{"ValorCuenta2Ps", 0}},
                          .copia = TablaMes::Copia::PorEmpleado};
  return t;
}

const TablaMes& TablaAfiliadoVoluntario() {
  static const TablaMes t{.tabla = "AfiliadoVoluntario",
                          .campoId = "idAfVol",
                          .campos = {C{"idEmpl"}, C{"idAFP"}, C{"TipoAfVol"}, C{"ValorCapVol", R},
                                     C{"ValorAhorroVol", R}, C{"UltimaCotizacion"}},
                          .copia = TablaMes::Copia::PorEmpleado};
  return t;
}

const TablaMes& TablaEmplCCostosAdv() {
  static const TablaMes t{.tabla = "EmplCCostosAdv",
                          .campoId = "IdEmplCCostoAdv",
                          .campos = {C{"idEmpl"}, C{"IdCCostoAdv"}, C{"Porcentaje", R}},
                          .copia = TablaMes::Copia::PorEmpleado};
  return t;
}

const TablaMes& TablaReliquidacion() {
  static const TablaMes t{.tabla = "Reliquidacion",
                          .campoId = "idReliq",
                          .campos = {C{"Monto"},
                                     C{"ImpTrib"},
                                     C{"idEmpl"},
                                     C{"AnoMesInicio"},
                                     C{"AnoMesTermino"},
                                     C{"Descrip", T},
                                     C{"UTMsMes", R, nullptr, true},
                                     C{"FijoMes", E, nullptr, true},
                                     C{"DifImpuesto", E, nullptr, true},
                                     C{"DifAFP", E, nullptr, true},
                                     C{"DifIsapre", E, nullptr, true},
                                     C{"DifCCAF", E, nullptr, true},
                                     C{"DifSegCesEmpl", E, nullptr, true},
                                     C{"DifSegCesEmpr", E, nullptr, true},
                                     C{"DifSISEmpr", E, nullptr, true},
                                     C{"DifSegAcc", E, nullptr, true},
                                     C{"DifRetenc3P", E, nullptr, true},
                                     C{"Saldo", E, nullptr, true},
                                     C{"Fecha", E, nullptr, true},
                                     C{"FVersion", E, nullptr, true}},
                          // A new one counts as not calculated (no CCAF difference).
                          .alInsertar = {{"UTMsMes", 0},
                                         {"FijoMes", 0},
                                         {"DifImpuesto", 0},
                                         {"DifAFP", 0},
                                         {"DifIsapre", 0},
                                         {"DifCCAF", QVariant()},
                                         {"DifSegCesEmpl", 0},
                                         {"DifSegCesEmpr", 0},
                                         {"DifSISEmpr", 0},
                                         {"DifSegAcc", 0},
                                         {"DifRetenc3P", 0},
                                         {"Saldo", 0}}};
  return t;
}

const TablaMes& TablaDetReliq() {
  static const TablaMes t{
      .tabla = "DetReliq",
      .campoId = "idDetRel",
      .campos = {C{"idReliq"}, C{"idEmpl"}, C{"TotTrib"}, C{"ImponPrev"}, C{"Afp"}, C{"Salud"},
                 C{"ImptoCert"}, C{"Impto"}, C{"SisEmpr"}, C{"SisEmpl"}, C{"SegCesEmpr"}, C{"SegCesEmpl"},
                 C{"BaseImpto"}, C{"RebZona"}, C{"SegAcc"}, C{"CCAF"}, C{"Retenc3P"}}};
  return t;
}

const TablaMes& TablaAsistDiario() {
  static const TablaMes t{.tabla = "AsistDiario",
                          .campoId = "idAsist",
                          .campos = {C{"idEmpl"}, C{"DiasTrab", R}, C{"DiasFest", R}, C{"Diario"}}};
  return t;
}

const TablaMes& TablaMovPersonal() {
  static const TablaMes t{
      .tabla = "MovPersonal",
      .campoId = "idMovPersonal",
      .campos = {C{"idEmpl"}, C{"TipoMov"}, C{"Desde"}, C{"Hasta"}, C{"Reduc21227", R}, C{"ImponPactado"},
                 C{"PRenta21227", R}, C{"PlanUF21227", R}, C{"PagoAFC21227"}}};
  return t;
}
