/*
 * Describes the month input tables of the payroll. Each TablaMes names a table, its id column and
 * its columns, with the domain each value must stay in and the defaults written on insert or
 * update. Validation builds up from one value (TablaMesCampoFuera, TablaMesCampoTexto) to a whole
 * row (TablaMesFuera, then the table's row rules) and then to every stored row of a month
 * (FilasFuera). TablaMesGraba turns a row and its flag into one INSERT, UPDATE or DELETE and hands
 * it to an EjecutaMes. That runner executes it inside a GrabaTx, directly, or, for an insert, also
 * reads back the new id. A closed month or an out-of-domain value refuses the write before any
 * statement is sent.
 */
#include "TablaMes.h"

#include "BorraLiq.h"
#include "Conv.h"
#include "Db.h"
#include "GrabaTx.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "SqlTexto.h"

namespace {
using C = CampoMes;
constexpr auto E = CampoMes::Entero;
constexpr auto R = CampoMes::Real;
constexpr auto T = CampoMes::Texto;

// The domains the columns declare.
C D(const char* n, CampoMes::Tipo t, Dominio d) {
  return C{.nombre = n, .tipo = t, .dominio = d};
}
Dominio Pesos(const char* texto) {
  return {.clase = Dominio::Pesos, .texto = texto};
}
Dominio Uf(const char* texto) {
  return {.clase = Dominio::Uf, .texto = texto};
}
// Without a cap, a count may reach kMaxEnteroDb, the largest value an integer column holds; the
// cuota counts below pass 99 or 999 instead.
Dominio Cuenta(const char* texto, double tope = kMaxEnteroDb) {
  return {.clase = Dominio::Cuenta, .texto = texto, .tope = tope};
}
Dominio Dias(const char* texto, double tope, int decimales) {
  return {.clase = Dominio::Dias, .texto = texto, .tope = tope, .decimales = decimales};
}
Dominio Porc(const char* texto, double tope, double escala) {
  return {.clase = Dominio::Porcentaje, .texto = texto, .tope = tope, .escala = escala};
}
Dominio Item(ItemMes item, const char* texto, const char* tipo) {
  return {.clase = Dominio::Item, .texto = texto, .tipo = tipo, .item = item};
}
// The domain is not fixed here: porTipo is kept together with the name of the row's column that
// picks it, and that column's value reaches DominioFuera as tipo (see TablaMesFuera).
Dominio PorTipo(const char* texto, const char* tipo, Dominio (*porTipo)(long)) {
  return {.clase = Dominio::PorTipo, .texto = texto, .tipo = tipo, .porTipo = porTipo};
}
Dominio Calc() {
  return {.clase = Dominio::Calculado};
}

QString Nombre(const char* c) {
  return QString::fromLatin1(c);
}

// The placeholder of column c: a column that never holds NULL takes its
// blank text in the statement (a bound empty text is stored NULL).
QString Marca(const CampoMes* c) {
  // Bonos' Descrip declares " " as its blank text, so it binds as COALESCE(?,' ') and a blank
  // description is stored as a space. A column without blank text, or no column at all (an AnoMes
  // key with no CampoMes), takes a plain ?.
  if (!c || !c->siVacio) return QStringLiteral("?");
  return QStringLiteral("COALESCE(?,'") + QString::fromLatin1(c->siVacio) + QStringLiteral("')");
}
}  // namespace

QStringList TablaMes::Nombres() const {
  QStringList l;
  // The names follow the declaration order of campos; the id column is not among them, and
  // TablaMesSelect adds it separately.
  for (const CampoMes& c : campos) l << Nombre(c.nombre);
  return l;
}

const CampoMes* TablaMes::Campo(const QString& nombre) const {
  for (const CampoMes& c : campos)
    if (nombre.compare(QLatin1String(c.nombre), Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

Dominio TablaMes::DominioDe(const CampoMes& c) {
  // A declared domain always wins. Otherwise computed and real columns accept any figure (Calc),
  // integer columns get Entero, and any other column (text) gets an empty Dominio.
  if (c.dominio.clase != Dominio::Ninguno) return c.dominio;
  if (c.calculado || c.tipo == CampoMes::Real) return Calc();
  if (c.tipo == CampoMes::Entero) return {.clase = Dominio::Entero};
  return {};
}

const char* TablaMesColTipo(const TablaMes& t, const QString& campo) {
  const CampoMes* c = t.Campo(campo);
  // Returns nullptr both for a column the table lacks and for a column whose domain names no type
  // column.
  return c ? TablaMes::DominioDe(*c).tipo : nullptr;
}

QString TablaMesCampoFuera(const TablaMes& t, const QString& campo, const QVariant& v, long tipo) {
  const CampoMes* c = t.Campo(campo);
  // A column the table does not have is never reported as out of range: the result is "".
  return c ? DominioFuera(TablaMes::DominioDe(*c), Nombre(c->nombre), v, tipo) : QString();
}

QString TablaMesCampoTexto(const TablaMes& t, const QString& campo, const QString& texto, long tipo, double& valor) {
  const CampoMes* c = t.Campo(campo);
  // For an unknown column the text is read as a plain number, with no check and no message.
  if (!c) {
    valor = TxtToDbl(texto);
    return QString();
  }
  return DominioTexto(TablaMes::DominioDe(*c), Nombre(c->nombre), texto, tipo, valor);
}

QString TablaMesFuera(const TablaMes& t, const QVariantMap& valores) {
  // QVariantMap iterates in key order, so with several bad values the message comes from the first
  // key in that order, not from the first column in campos. Keys that are not columns of t
  // (AnoMes, for instance) are skipped.
  for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
    const CampoMes* c = t.Campo(it.key());
    if (!c) continue;
    const Dominio d = TablaMes::DominioDe(*c);
    long tipo = kTipoDesconocido;
    // The type is taken from the same row: the key naming d.tipo, compared in any case, and only
    // when it is not null. Without such a key the value is judged with kTipoDesconocido; if two
    // keys match in different case, the later one in key order wins.
    if (d.tipo) {
      for (auto k = valores.cbegin(); k != valores.cend(); ++k)
        if (k.key().compare(QLatin1String(d.tipo), Qt::CaseInsensitive) == 0 && !k.value().isNull())
          tipo = k.value().toLongLong();
    }
    const QString fuera = DominioFuera(d, Nombre(c->nombre), it.value(), tipo);
    if (!fuera.isEmpty()) return fuera;
  }
  return QString();
}

namespace {
// The first row outside its domains of each employee's month inputs, in the
// order of the tables below and, within a table, of the rows' identity; of
// one employee when idEmpl > 0, else of all. False when a read failed.
bool FilasFuera(long idEmpresa, long anoMes, long idEmpl, std::map<long, QString>& fuera) {
  // The order of this list decides which message an employee gets: the one from the first table
  // holding an out-of-domain row of theirs.
  static const TablaMes* const tablas[] = {
      &TablaAnticipos(),   &TablaBonos(),           &TablaBonosAdm(),      &TablaPrestamos(),
      &TablaDescuentos(),  &TablaIsapreEmp(),       &TablaCargasRetroactivas(), &TablaHorasDomingo(),
      &TablaLicencias(),   &TablaDiasLibres(),      &TablaCredCaja(),      &TablaAPVEmp(),
      &TablaAPVCEmp(),     &TablaCuenta2Emp(),      &TablaAfiliadoVoluntario(), &TablaEmplCCostosAdv(),
      &TablaReliquidacion(), &TablaAsistDiario(),   &TablaMovPersonal()};
  for (const TablaMes* t : tablas) {
    // Tables without a month are skipped, because the query below filters on AnoMes.
    if (!t->conMes) continue;
    QStringList cols;
    // Text and computed columns are never checked. The rest, type columns included, are read so
    // that TablaMesFuera can find each value's type in the same row.
    for (const CampoMes& c : t->campos)
      if (!c.calculado && c.tipo != CampoMes::Texto) cols << Nombre(c.nombre);
    QVariantList params{V(idEmpresa), V(anoMes)};
    // idEmpl is bound only when the query adds its placeholder, so the parameters always match the
    // statement.
    if (idEmpl > 0) params << V(idEmpl);
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT idEmpl, ") + Nombre(t->campoId) + QStringLiteral(", ") +
                                cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + Nombre(t->tabla) +
                                QStringLiteral(" WHERE idEmpresa=? AND AnoMes=?") +
                                (idEmpl > 0 ? QStringLiteral(" AND idEmpl=?") : QString()) +
                                QStringLiteral(" ORDER BY ") + Nombre(t->campoId),
                            params);
    // A failed open ends the scan with false; messages already found in earlier tables stay in
    // fuera.
    if (!rs) return false;
    for (; !rs->Eof(); rs->MoveNext()) {
      const long empl = FldVal(rs, 0).toLongLong();
      // Once an employee has a message, their later rows and tables are skipped, so each employee
      // keeps only the first problem found.
      if (fuera.count(empl)) continue;
      QVariantMap fila;
      for (int i = 0; i < cols.size(); ++i) fila[cols[i]] = FldVal(rs, i + 2);
      const QString motivo = TablaMesFuera(*t, fila);
      if (!motivo.isEmpty())
        fuera[empl] = Nombre(t->tabla) + QStringLiteral(", registro ") + FldVal(rs, 1).toString() + QStringLiteral(": ") + motivo;
    }
    CloseRs(rs);
    // For one employee the scan stops after the first table that flagged them; for the whole month
    // every table is read.
    if (idEmpl > 0 && fuera.count(idEmpl)) break;
  }
  return true;
}
}  // namespace

QString TablaMesEmpleadoFuera(long idEmpresa, long anoMes, long idEmpl) {
  std::map<long, QString> fuera;
  // A failed read is not told apart from a clean one: the employee gets "" as if every row were in
  // range.
  FilasFuera(idEmpresa, anoMes, idEmpl, fuera);
  return fuera.count(idEmpl) ? fuera.at(idEmpl) : QString();
}

bool TablaMesMesFuera(long idEmpresa, long anoMes, std::map<long, QString>& fuera) {
  // fuera is cleared first, so every entry in it comes from this month's scan.
  fuera.clear();
  return FilasFuera(idEmpresa, anoMes, 0, fuera);
}

EjecutaMes EjecutaMesEn(GrabaTx& tx) {
  return EjecutaMes(
      [&tx](const QString& sql, const QVariantList& v, long) {
        // Success means the transaction has not failed so far, so a failure earlier in the same
        // GrabaTx makes every later call false too. The row argument is ignored.
        tx.Exec(sql, v);
        return !tx.Failed();
      },
      [&tx](const QString& motivo) { tx.MarcaFalla(motivo); });
}

EjecutaMes EjecutaMesEn(GrabaTx& tx, const TablaMes& t, long& idNuevo) {
  return EjecutaMes([&tx, &idNuevo, id = Nombre(t.campoId), tabla = Nombre(t.tabla)](const QString& sql,
                                                                          const QVariantList& v, long fila) {
    // Only an INSERT of a new row (fila 0) takes the id path; updates, deletes and any statement
    // for a stored row run as a plain Exec.
    if (fila > 0 || !sql.startsWith(QLatin1String("INSERT"))) {
      tx.Exec(sql, v);
      return !tx.Failed();
    }
    idNuevo = 0;
    // SqlDevuelveId rewrites the INSERT so that, in this dialect, it yields the new id column. An
    // empty rewrite leaves idNuevo 0, which fails the transaction below.
    const QString conId = SqlDevuelveId(gDbDialect, sql, id);
    if (RsPtr rs = conId.isEmpty() ? nullptr : tx.Open(conId, v)) {
      if (!rs->Eof()) idNuevo = FldVal(rs, 0).toLongLong();
      CloseRs(rs);
    }
    // A statement that ran but gave no positive id still fails the transaction, with a message
    // naming the table, so the caller never keeps a row it cannot address.
    if (idNuevo <= 0 && !tx.Failed())
      tx.MarcaFalla(QStringLiteral("No se obtuvo el registro agregado en ") + tabla);
    return !tx.Failed();
  }, [&tx](const QString& motivo) { tx.MarcaFalla(motivo); });
}

EjecutaMes EjecutaMesDirecto(bool bMsg) {
  return EjecutaMes(
      [bMsg](const QString& sql, const QVariantList& v, long) { return ExecSqlParams(gDbConn, sql, v, bMsg) >= 0; },
      [bMsg](const QString& motivo) {
        if (bMsg) MsgAviso(motivo, MsgStyle::Exclamation);
      });
}

namespace {
// Whether the write of row f by its flag into month anoMes is held back by a
// closed month (the month, and the month the row moves to): false for a
// table a close does not hold, and for an update of only what the payroll
// run computes from the row.
bool CierreRetiene(const TablaMes& t, const QString& flag, long idEmpresa, long anoMes, const FilaMes& f) {
  // Tables a close does not hold (cierre false, such as Alertas and DetReliq) and tables without a
  // month are never held back.
  if (!t.cierre || !t.conMes) return false;
  if (flag == QLatin1String("U")) {
    // An update whose values are all computed columns (a Bonos Valor the run stores, say) goes
    // ahead in a closed month. An update with no values at all is not exempt.
    bool calculados = !f.valores.isEmpty();
    for (auto it = f.valores.cbegin(); calculados && it != f.valores.cend(); ++it) {
      const CampoMes* c = t.Campo(it.key());
      calculados = c && c->calculado;
    }
    if (calculados) return false;
  }
  // A row moving to another month (an AnoMes value different from anoMes) is held when that target
  // month is closed. Moving from 202403 to a closed 202402 is refused even while 202403 is open.
  for (auto it = f.valores.cbegin(); it != f.valores.cend(); ++it)
    if (it.key().compare(QLatin1String("AnoMes"), Qt::CaseInsensitive) == 0 && !it.value().isNull() &&
        it.value().toLongLong() != anoMes && MesCerradoEnGrabacion(idEmpresa, static_cast<long>(it.value().toLongLong())))
      return true;
  return MesCerradoEnGrabacion(idEmpresa, anoMes);
}
}  // namespace

bool TablaMesGraba(const TablaMes& t, const QString& flag, long idEmpresa, long anoMes, const FilaMes& f,
                   const EjecutaMes& ejecuta) {
  const bool inserta = flag == QLatin1String("I"), actualiza = flag == QLatin1String("U"),
             borra = flag == QLatin1String("D");
  // Any flag other than I, U or D writes nothing and counts as success.
  if (!inserta && !actualiza && !borra) return true;
  const QString tabla = Nombre(t.tabla), id = Nombre(t.campoId);
  const QString dondeId = QStringLiteral(" WHERE idEmpresa=? AND ") + id + QStringLiteral("=?");
  // Deleting a row that was never stored (id 0 or below) needs no statement and succeeds.
  if (borra && f.id <= 0) return true;
  // A month closed meanwhile (another workstation's close) holds its inputs.
  if (CierreRetiene(t, flag, idEmpresa, anoMes, f)) {
    // The reason handed on is gDbErrDesc, as the closed-month check left it.
    if (ejecuta.rechaza) ejecuta.rechaza(gDbErrDesc);
    return false;
  }
  // A delete skips the domain checks, so an out-of-range row can always be removed.
  if (borra) return ejecuta(QStringLiteral("DELETE FROM ") + tabla + dondeId, {V(idEmpresa), V(f.id)}, f.id);
  // What no column may hold, or no row, is refused before any statement.
  QString fuera = TablaMesFuera(t, f.valores);
  // Row rules run only when every value is within its domain, so a single message describes the
  // first problem found.
  if (fuera.isEmpty()) fuera = TablaMesFilaFuera(t, f);
  if (!fuera.isEmpty()) {
    // The refusal goes to gDbErrDesc with DbErr::Command and to the log, and also to rechaza when
    // it is set, so a caller running a transaction fails that transaction.
    gDbErrNo = DbErr::Command;
    gDbErrDesc = fuera;
    WriteLogMes(QStringLiteral("TablaMesGraba: ") + tabla + QLatin1Char(' ') + QString::number(f.id) + QStringLiteral(": ") + fuera);
    if (ejecuta.rechaza) ejecuta.rechaza(fuera);
    return false;
  }
  QStringList cols, marcas;
  QVariantList vals;
  bool conMes = false;
  for (auto it = f.valores.cbegin(); it != f.valores.cend(); ++it) {
    const CampoMes* c = t.Campo(it.key());
    const bool esMes = t.conMes && it.key().compare(QLatin1String("AnoMes"), Qt::CaseInsensitive) == 0;
    // A key that is not a column of t (apart from AnoMes for a table with a month) refuses the
    // whole row. Only the log says why; gDbErrDesc and rechaza are not touched.
    if (!c && !esMes) {
      WriteLogMes(QStringLiteral("TablaMesGraba: ") + tabla + QStringLiteral(" has no column ") + it.key());
      return false;
    }
    conMes = conMes || esMes;
    // The statement uses the spelling declared in campos, not the case the key arrived in.
    cols << (c ? Nombre(c->nombre) : QStringLiteral("AnoMes"));
    marcas << Marca(c);
    vals << it.value();
  }
  // An insert appends the company, the month (unless the row gave one) and each alInsertar default
  // for a column the row left out; a Bonos row without bInverso gets bInverso 0.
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
  // For a Bonos update of {Descrip, Monto} this gives SET Descrip=COALESCE(?,' '), Monto=?,
  // followed by Valor=? from alActualizar, bound NULL.
  for (int i = 0; i < cols.size(); ++i) sets << cols[i] + QLatin1Char('=') + marcas[i];
  for (const auto& [c, v] : t.alActualizar) {
    // conservaCalculados skips every alActualizar reset. Otherwise each update clears what the run
    // computes from the row, unless the row sets that column itself.
    if (f.conservaCalculados) break;
    if (cols.contains(Nombre(c), Qt::CaseInsensitive)) continue;
    sets << Nombre(c) + QStringLiteral("=?");
    vals << v;
  }
  // An update with no values and no resets has nothing to send and succeeds.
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
  // Unless both columns are in the row there is nothing to compare, as in an update of Monto
  // alone; a null value reads as 0.
  if (!n || !c) return QString();
  const double cuotas = n->toDouble(), cuota = c->toDouble();
  auto en = [columna](const char* col, const char* msg) {
    if (columna) *columna = Nombre(col);
    return QString::fromUtf8(msg);
  };
  // With NCuotas 6 and CuotaActual 7 the first message points at NCuotas; with 6 and 0 the second
  // points at CuotaActual; 0 and 0 passes.
  if (cuota > cuotas) return en("NCuotas", "La cantidad de cuotas no puede ser inferior al número de la cuota actual.");
  if (cuota <= 0 && cuotas > 0) return en("CuotaActual", "Debe ingresar el número de la cuota actual.");
  return QString();
}

QString TablaMesSelect(const TablaMes& t, const QString& alias) {
  // The id column comes first, then the columns in campos order: TablaMesSelect(TablaAlertas(),
  // "a") gives "a.idAlerta, a.idEmpl, a.Mensaje".
  const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  QStringList l{a + Nombre(t.campoId)};
  for (const CampoMes& c : t.campos) l << a + Nombre(c.nombre);
  return l.join(QStringLiteral(", "));
}

// ---- The month tables ----

const TablaMes& TablaAnticipos() {
  // Each table is a function-local static built on its first call, so references and the CampoMes
  // pointers from Campo stay valid. Anticipos judges Monto by its item with no type column.
  static const TablaMes t{.tabla = "Anticipos",
                          .campoId = "idAnticip",
                          .campos = {D("Monto", R, Item(ItemMes::Anticipo, "Monto ($)", nullptr)), C{"idEmpl"}, C{"Descrip", T},
                                     D("Dia", E, Dias("Día", 31, 0))},
                          .copia = TablaMes::Copia::Reemplaza};
  return t;
}

const TablaMes& TablaBonos() {
  // The domain of Monto depends on the row's TipoValor. New rows get bInverso 0, and every update
  // that does not keep computed values clears Valor to NULL.
  static const TablaMes t{.tabla = "Bonos",
                          .campoId = "idBono",
                          .campos = {C{"TipoValor"}, D("Monto", R, Item(ItemMes::Bono, "Monto", "TipoValor")), C{"idEmpl"},
                                     C{"Descrip", T, " "}, C{"Imponible"}, C{"SemCorrida"}, C{"Gratif"}, C{"HExtra"},
                                     C{"Proporc"}, C{"CodLRE"}, D("Cuota", E, Cuenta("Cuotas", 99)), C{"bInverso"},
                                     C{"Valor", E, nullptr, true}},
                          .alInsertar = {{"bInverso", 0}},
                          .alActualizar = {{"Valor", QVariant()}},
                          .copia = TablaMes::Copia::Reemplaza};
  return t;
}

const TablaMes& TablaBonosAdm() {
  static const TablaMes t{.tabla = "BonosAdm",
                          .campoId = "idBonoAdm",
                          .campos = {C{"idEmpl"}, C{"idTBono"}, C{"TipoValor"},
                                     D("Monto", R, Item(ItemMes::Bono, "Monto", "TipoValor")),
                                     D("Cuota", E, Cuenta("Cuotas", 99)), C{"Valor", R, nullptr, true}},
                          .alActualizar = {{"Valor", QVariant()}},
                          .copia = TablaMes::Copia::Reemplaza};
  return t;
}

const TablaMes& TablaPrestamos() {
  // After the domain checks, PrestamoCuotasFuera checks NCuotas and CuotaActual against each
  // other.
  static const TablaMes t{.tabla = "Prestamos",
                          .campoId = "idPrestamo",
                          .campos = {C{"TipoValor"}, D("Monto", R, Item(ItemMes::Prestamo, "Valor Cuota", "TipoValor")),
                                     D("NCuotas", E, {.clase = Dominio::Entero, .texto = "Cant. Cuotas"}),
                                     D("CuotaActual", E, {.clase = Dominio::Entero, .texto = "N° Cuota"}), C{"idEmpl"},
                                     C{"Descrip", T},
                                     C{"Valor", R, nullptr, true}},
                          .copia = TablaMes::Copia::Agrega,
                          .reglasFila = {PrestamoCuotasFuera}};
  return t;
}

const TablaMes& TablaDescuentos() {
  static const TablaMes t{.tabla = "Descuentos",
                          .campoId = "idDescuento",
                          .campos = {D("Monto", R, Item(ItemMes::Descuento, "Monto", "TipoValor")), C{"TipoValor"}, C{"idEmpl"},
                                     C{"Descrip", T}, C{"CodLRE"}, C{"Proporc"}, C{"Valor", R, nullptr, true}},
                          .copia = TablaMes::Copia::Agrega};
  return t;
}

const TablaMes& TablaIsapreEmp() {
  // IsapreEmp holds three UF amounts, while monAdicSalud is a plain integer.
  static const TablaMes t{.tabla = "IsapreEmp",
                          .campoId = "idIsapreEmp",
                          .campos = {D("ValorUf", R, Uf("Plan en UF")), D("AdicSalud", R, Uf("Adicional")),
                                     D("monAdicSalud", R, {.clase = Dominio::Entero}), D("Valor", R, Uf("GES")),
                                     C{"TipoValor"}, C{"idEmpl"}, C{"idIsapre"}, C{"NumContrato", T}},
                          .copia = TablaMes::Copia::Propia};
  return t;
}

const TablaMes& TablaCargasRetroactivas() {
  static const TablaMes t{.tabla = "CargasRetroactivas",
                          .campoId = "idCargaRetroactiva",
                          .campos = {D("NumCargas", R, Cuenta("Núm. Cargas")), D("Monto", R, Pesos("Monto ($)")),
                                     C{"idEmpl"}, C{"Descrip", T}}};
  return t;
}

const TablaMes& TablaHorasDomingo() {
  // The two percentage caps carry their own messages instead of the generic ones.
  static const TablaMes t{
      .tabla = "HorasDomingo",
      .campoId = "idHrsDomingo",
      .campos = {C{"idEmpl"}, D("Dia", E, Dias("Día", 31, 0)), D("Horas", R, Dias("Horas", 24, 2)),
                 D("HrsExtra", R, Dias("Hrs. Extra", 24, 2)), D("PorcAdic", R,
                   {.clase = Dominio::Porcentaje, .texto = "% Adicional", .tope = 300, .escala = 100,
                    .msgTope = "El porcentaje adicional por horas en domingo no puede ser mayor que 300%."}),
                 D("PorcExtra", R,
                   {.clase = Dominio::Porcentaje, .texto = "% Hr. Extra", .tope = 200, .escala = 100,
                    .msgTope = "El porcentaje de hora extra debe ser menor que 200%."})},
      .copia = TablaMes::Copia::Reemplaza};
  return t;
}

const TablaMes& TablaAlertas() {
  // Alertas has cierre false, so CierreRetiene never holds its rows, even in a closed month.
  static const TablaMes t{
      .tabla = "Alertas", .campoId = "idAlerta", .campos = {C{"idEmpl"}, C{"Mensaje", T}}, .cierre = false};
  return t;
}

const TablaMes& TablaLicencias() {
  // nDias is capped only by what an integer column holds, while DiaInicio stays within 1 to 31.
  static const TablaMes t{.tabla = "Licencias",
                          .campoId = "idLicencia",
                          .campos = {D("DiaInicio", E, Dias("Día Inicio", 31, 0)), D("nDias", R, Dias("# Días", kMaxEnteroDb, 0)),
                                     C{"AccidenteTrabajo"}, C{"Parcial"},
                                     C{"NumLicencia", T, " "}, C{"idEmpl"}, C{"IdMovPersonal"}}};
  return t;
}

const TablaMes& TablaDiasLibres() {
  static const TablaMes t{.tabla = "DiasLibres",
                          .campoId = "idDia",
                          .campos = {D("DiaInicio", E, Dias("Día inicio", 31, 0)), D("nDias", R, Dias("# Días", kMaxEnteroDb, -1)),
                                     D("nHabiles", R, Dias("Hábiles", kMaxEnteroDb, -1)),
                                     D("nHoras", R, Dias("Horas", kMaxEnteroDb, -1)), C{"idEmpl"}, C{"Tipo"}, C{"Ano"},
                                     C{"IdMovPersonal"}, C{"IdInicio"}}};
  return t;
}

const TablaMes& TablaCredCaja() {
  // ValorCuota's domain comes from DominioCredCaja by the row's TipoValor; both cuota counts stop
  // at 999.
  static const TablaMes t{
      .tabla = "CredCaja",
      .campoId = "idCredCaja",
      .campos = {C{"idEmpl"}, C{"idCaja"}, D("ValorCuota", R, PorTipo("Valor", "TipoValor", DominioCredCaja)),
                 C{"TipoValor"}, D("NCuotas", E, Cuenta("Cuotas", 999)), D("CuotaActual", E, Cuenta("Cuota N°", 999)),
                 C{"TipoDesc"}, C{"Obs", T}, C{"ValorCuotaPs", R, nullptr, true}},
      .copia = TablaMes::Copia::Agrega};
  return t;
}

const TablaMes& TablaAPVEmp() {
  static const TablaMes t{
      .tabla = "APVEmp",
      .campoId = "idAPVEmp",
      .campos = {C{"idEmpl"}, C{"idAPV"}, C{"idRegimen"}, D("ValorAPV", R, PorTipo("Valor", "TipoAPV", DominioAhorro)),
                 C{"TipoAPV"}, C{"NumContrato", T, ""}, C{"FormaPago"}, C{"TipoDepConv"},
                 D("ValorDepConv", R, PorTipo("Depósito convenido", "TipoDepConv", DominioAhorro)),
                 C{"ValorAPVPs", E, nullptr, true}, C{"ValorDepConvPs", E, nullptr, true}},
      .copia = TablaMes::Copia::PorEmpleado};
  return t;
}

const TablaMes& TablaAPVCEmp() {
  static const TablaMes t{
      .tabla = "APVCEmp",
      .campoId = "idAPVCEmp",
      .campos = {C{"idEmpl"}, C{"idAPV"}, C{"idRegimen"}, C{"TipoAPV"},
                 D("ValorEmpleado", R, PorTipo("Aporte trabajador", "TipoAPV", DominioAhorro)),
                 D("ValorEmpresa", R, PorTipo("Aporte empleador", "TipoAPV", DominioAhorro)), C{"NumContrato", T, " "}, C{"FormaPago"},
                 C{"ValorPsEmpleado", E, nullptr, true}, C{"ValorPsEmpresa", E, nullptr, true}},
      .copia = TablaMes::Copia::PorEmpleado};
  return t;
}

const TablaMes& TablaCuenta2Emp() {
  // Every update that does not keep computed values resets ValorCuenta2Ps to 0.
  static const TablaMes t{.tabla = "Cuenta2Emp",
                          .campoId = "idCuenta2Emp",
                          .campos = {C{"idEmpl"}, C{"idAFP"}, C{"TipoCuenta2"},
                                     D("ValorCuenta2", R, PorTipo("Valor", "TipoCuenta2", DominioAhorro)),
                                     C{"NumContrato", T, ""}, C{"ValorCuenta2Ps", R, nullptr, true}},
                          .alActualizar = {{"ValorCuenta2Ps", 0}},
                          .copia = TablaMes::Copia::PorEmpleado};
  return t;
}

const TablaMes& TablaAfiliadoVoluntario() {
  static const TablaMes t{.tabla = "AfiliadoVoluntario",
                          .campoId = "idAfVol",
                          .campos = {C{"idEmpl"}, C{"idAFP"}, C{"TipoAfVol"},
                                     D("ValorCapVol", R, PorTipo("Capitalización", "TipoAfVol", DominioAhorro)),
                                     D("ValorAhorroVol", R, PorTipo("Ahorro", "TipoAfVol", DominioAhorro)),
                                     C{"UltimaCotizacion"}},
                          .copia = TablaMes::Copia::PorEmpleado};
  return t;
}

const TablaMes& TablaEmplCCostosAdv() {
  static const TablaMes t{.tabla = "EmplCCostosAdv",
                          .campoId = "IdEmplCCostoAdv",
                          .campos = {C{"idEmpl"}, C{"IdCCostoAdv"}, D("Porcentaje", R, Porc("Porcentaje", 100, 1))},
                          .copia = TablaMes::Copia::PorEmpleado};
  return t;
}

const TablaMes& TablaReliquidacion() {
  // Monto and ImpTrib declare no domain, so DominioDe judges them by their type. A new row starts
  // with every difference at 0 except DifCCAF, which is NULL.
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
  // DetReliq has cierre false, so its rows are written in a closed month too. Every figure takes
  // Calc, which accepts any value the database holds.
  static const TablaMes t{
      .tabla = "DetReliq",
      .campoId = "idDetRel",
      // What the calculation computes, month by month: any figure the database holds.
      .campos = {C{"idReliq"}, C{"idEmpl"}, D("TotTrib", E, Calc()), D("ImponPrev", E, Calc()),
                 D("Afp", E, Calc()), D("Salud", E, Calc()), D("ImptoCert", E, Calc()), D("Impto", E, Calc()),
                 D("SisEmpr", E, Calc()), D("SisEmpl", E, Calc()), D("SegCesEmpr", E, Calc()),
                 D("SegCesEmpl", E, Calc()), D("BaseImpto", E, Calc()), D("RebZona", E, Calc()),
                 D("SegAcc", E, Calc()), D("CCAF", E, Calc()), D("Retenc3P", E, Calc())},
      .cierre = false};
  return t;
}

const TablaMes& TablaAsistDiario() {
  // Days worked and Sundays and holidays are whole numbers up to 31.
  static const TablaMes t{.tabla = "AsistDiario",
                          .campoId = "idAsist",
                          .campos = {C{"idEmpl"}, D("DiasTrab", R, Dias("Días trabajados", 31, 0)),
                                     D("DiasFest", R, Dias("Domingos y festivos", 31, 0)), C{"Diario"}}};
  return t;
}

const TablaMes& TablaMovPersonal() {
  static const TablaMes t{
      .tabla = "MovPersonal",
      .campoId = "idMovPersonal",
      .campos = {C{"idEmpl"}, C{"TipoMov"}, C{"Desde"}, C{"Hasta"}, D("Reduc21227", R, Porc("Reducción", 100, 100)),
                 D("ImponPactado", E, Pesos("Imponible pactado")), D("PRenta21227", R, Porc("% Renta", 100, 100)),
                 D("PlanUF21227", R, Uf("Plan UF")), C{"PagoAFC21227"}}};
  return t;
}
