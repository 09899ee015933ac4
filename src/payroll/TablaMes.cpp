#include "TablaMes.h"

#include "Conv.h"
#include "Db.h"
#include "GrabaTx.h"
#include "Log.h"

namespace {
using C = CampoMes;
constexpr auto E = CampoMes::Entero;
constexpr auto R = CampoMes::Real;
constexpr auto T = CampoMes::Texto;

QString Nombre(const char* c) { return QString::fromLatin1(c); }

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

EjecutaMes EjecutaMesDirecto(bool bMsg) {
  return [bMsg](const QString& sql, const QVariantList& v, long) { return ExecSqlParams(gDbConn, sql, v, bMsg) >= 0; };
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
    return ejecuta(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                       QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                   vals, 0);
  }
  QStringList sets;
  for (int i = 0; i < cols.size(); ++i) sets << cols[i] + QLatin1Char('=') + marcas[i];
  for (const auto& [c, v] : t.alActualizar) {
    if (cols.contains(Nombre(c), Qt::CaseInsensitive)) continue;
    sets << Nombre(c) + QStringLiteral("=?");
    vals << v;
  }
  if (sets.isEmpty()) return true;
  return ejecuta(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + dondeId,
                 vals + QVariantList{V(idEmpresa), V(f.id)}, f.id);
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
                          .campos = {C{"TipoValor"}, C{"Monto", R}, C{"idEmpl"}, C{"Descrip", T}, C{"Imponible"},
                                     C{"SemCorrida"}, C{"Gratif"}, C{"HExtra"}, C{"Proporc"}, C{"CodLRE"}, C{"Cuota"},
                                     C{"bInverso"}, C{"Valor", R}},
                          .alInsertar = {{"bInverso", 0}},
                          .alActualizar = {{"Valor", QVariant()}},
                          .copia = TablaMes::Copia::Reemplaza};
  return t;
}

const TablaMes& TablaBonosAdm() {
  static const TablaMes t{.tabla = "BonosAdm",
                          .campoId = "idBonoAdm",
                          .campos = {C{"idEmpl"}, C{"idTBono"}, C{"TipoValor"}, C{"Monto", R}, C{"Cuota"}, C{"Valor", R}},
                          .copia = TablaMes::Copia::Reemplaza};
  return t;
}

const TablaMes& TablaPrestamos() {
  static const TablaMes t{.tabla = "Prestamos",
                          .campoId = "idPrestamo",
                          .campos = {C{"TipoValor"}, C{"Monto", R}, C{"NCuotas"}, C{"CuotaActual"}, C{"idEmpl"},
                                     C{"Descrip", T}, C{"Valor", R}},
                          .copia = TablaMes::Copia::Agrega};
  return t;
}

const TablaMes& TablaDescuentos() {
  static const TablaMes t{.tabla = "Descuentos",
                          .campoId = "idDescuento",
                          .campos = {C{"Monto", R}, C{"TipoValor"}, C{"idEmpl"}, C{"Descrip", T}, C{"CodLRE"},
                                     C{"Proporc"}, C{"Valor", R}},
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
                          .campos = {C{"NumCargas"}, C{"Monto", R}, C{"idEmpl"}, C{"Descrip", T}}};
  return t;
}

const TablaMes& TablaHorasDomingo() {
  static const TablaMes t{.tabla = "HorasDomingo",
                          .campoId = "idHrsDomingo",
                          .campos = {C{"idEmpl"}, C{"Dia"}, C{"Horas", R}, C{"HrsExtra", R}, C{"PorcAdic", R},
                                     C{"PorcExtra", R}},
                          .copia = TablaMes::Copia::Reemplaza};
  return t;
}

const TablaMes& TablaAlertas() {
  static const TablaMes t{.tabla = "Alertas", .campoId = "idAlerta", .campos = {C{"idEmpl"}, C{"Mensaje", T}}};
  return t;
}

const TablaMes& TablaLicencias() {
  static const TablaMes t{.tabla = "Licencias",
                          .campoId = "idLicencia",
                          .campos = {C{"DiaInicio"}, C{"nDias"}, C{"AccidenteTrabajo"}, C{"Parcial"},
                                     C{"NumLicencia", T, " "}, C{"idEmpl"}, C{"IdMovPersonal"}}};
  return t;
}

const TablaMes& TablaDiasLibres() {
  static const TablaMes t{.tabla = "DiasLibres",
                          .campoId = "idDia",
                          .campos = {C{"DiaInicio"}, C{"nDias", R}, C{"nHabiles", R}, C{"nHoras", R}, C{"idEmpl"},
                                     C{"Tipo"}, C{"Ano"}, C{"IdMovPersonal"}}};
  return t;
}

const TablaMes& TablaCredCaja() {
  static const TablaMes t{.tabla = "CredCaja",
                          .campoId = "idCredCaja",
                          .campos = {C{"idEmpl"}, C{"idCaja"}, C{"ValorCuota", R}, C{"TipoValor"}, C{"NCuotas"},
                                     C{"CuotaActual"}, C{"TipoDesc"}, C{"Obs", T}},
                          .copia = TablaMes::Copia::Agrega};
  return t;
}

const TablaMes& TablaAPVEmp() {
  static const TablaMes t{.tabla = "APVEmp",
                          .campoId = "idAPVEmp",
                          .campos = {C{"idEmpl"}, C{"idAPV"}, C{"idRegimen"}, C{"ValorAPV", R}, C{"TipoAPV"},
                                     C{"NumContrato", T, ""}, C{"FormaPago"}, C{"TipoDepConv"}, C{"ValorDepConv", R}},
                          .copia = TablaMes::Copia::PorEmpleado};
  return t;
}

const TablaMes& TablaAPVCEmp() {
  static const TablaMes t{.tabla = "APVCEmp",
                          .campoId = "idAPVCEmp",
                          .campos = {C{"idEmpl"}, C{"idAPV"}, C{"idRegimen"}, C{"TipoAPV"}, C{"ValorEmpleado", R},
                                     C{"ValorEmpresa", R}, C{"NumContrato", T, " "}, C{"FormaPago"}},
                          .copia = TablaMes::Copia::PorEmpleado};
  return t;
}

const TablaMes& TablaCuenta2Emp() {
  static const TablaMes t{.tabla = "Cuenta2Emp",
                          .campoId = "idCuenta2Emp",
                          .campos = {C{"idEmpl"}, C{"idAFP"}, C{"TipoCuenta2"}, C{"ValorCuenta2", R},
                                     C{"NumContrato", T, ""}},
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
