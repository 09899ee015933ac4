// The shipped legal values a database lacks, completed from data/seed without
// touching what it stores: the same code serves a base being made and the
// upgrade of one made by an older program (or typed by hand).
#include <QDate>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "Schema.h"

#include "DbInternal.h"

namespace {

const QString kLegSeed = QStringLiteral(":/data/seed/");

// A CSV file of the seed as header -> column index and its records.
struct LegCsv {
  QStringList head;
  QList<QStringList> filas;
  int col(const char* name) const { return head.indexOf(QLatin1String(name)); }
  static QString campo(const QStringList& r, int c) { return c >= 0 && c < r.size() ? r[c].trimmed() : QString(); }
};

bool LegLeeCsv(const QString& file, const QStringList& columnas, LegCsv& out, QString* error) {
  QList<QStringList> rows = SchemaCsvRows(kLegSeed + file);
  if (rows.isEmpty()) {
    if (error) *error = QStringLiteral("No se pudo leer ") + file;
    return false;
  }
  out.head = rows.takeFirst();
  for (QString& h : out.head) h = h.trimmed();
  for (const QString& c : columnas)
    if (!out.head.contains(c)) {
      if (error) *error = file + QStringLiteral(": falta la columna ") + c;
      return false;
    }
  out.filas = rows;
  return true;
}

// "YYYY-MM" or "YYYY-MM-DD" as yyyymm; 0 when it is not a date.
int LegMes(const QString& t) {
  const QDate d = QDate::fromString(t.left(7) + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? d.year() * 100 + d.month() : 0;
}

int LegMesSig(int am) { return am % 100 == 12 ? (am / 100 + 1) * 100 + 1 : am + 1; }

// Months as "202501-202504, 202607" for the log.
QString LegRangos(QList<int> meses) {
  std::sort(meses.begin(), meses.end());
  QStringList out;
  for (int i = 0; i < meses.size();) {
    int j = i;
    while (j + 1 < meses.size() && meses[j + 1] == LegMesSig(meses[j])) ++j;
    out << (j == i ? QString::number(meses[i]) : QString::number(meses[i]) + QLatin1Char('-') + QString::number(meses[j]));
    i = j + 1;
  }
  return out.join(QStringLiteral(", "));
}

// Runs one statement with bound values; its affected rows, -1 on a failure.
int LegExec(QSqlDatabase& db, const QString& sql, const QVariantList& vals, QString* error) {
  QSqlQuery q(db);
  if (q.prepare(sql)) {
    for (const QVariant& v : vals) q.addBindValue(v);
    if (q.exec()) return q.numRowsAffected();
  }
  if (error) *error = DbTextoError(db, q.lastError()) + QStringLiteral(" [") + sql + QLatin1Char(']');
  return -1;
}

// The rows of a query with bound values; false on a failure.
bool LegRows(QSqlDatabase& db, const QString& sql, const QVariantList& vals, QList<QVariantList>& out, QString* error) {
  out.clear();
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (q.prepare(sql)) {
    for (const QVariant& v : vals) q.addBindValue(v);
    if (q.exec()) {
      while (q.next()) {
        QVariantList r;
        for (int i = 0; i < q.record().count(); ++i) r << q.value(i);
        out << r;
      }
      return true;
    }
  }
  if (error) *error = DbTextoError(db, q.lastError()) + QStringLiteral(" [") + sql + QLatin1Char(']');
  return false;
}

QVariant LegNum(const QString& t) {
  bool ok = false;
  const double x = t.toDouble(&ok);
  return ok && x != 0 ? QVariant(x) : QVariant();
}

// A cell of UF is empty when it is NULL or 0.
QString LegVacioUF(const char* col) { return QStringLiteral("(%1 IS NULL OR %1=0)").arg(QLatin1String(col)); }

struct LegHechos {
  QStringList* out;
  void add(const QString& que, const QList<int>& meses) {
    if (out && !meses.isEmpty()) out->append(que + QStringLiteral(": ") + LegRangos(meses));
  }
};

// The month's cells of UF that are empty, each with its value (a null value
// fills nothing); the months filled by column in *llenos.
bool LegLlenaMes(QSqlDatabase& db, int am, std::initializer_list<std::pair<const char*, QVariant>> celdas,
                 QMap<QString, QList<int>>& llenos, QString* error) {
  for (const auto& [col, v] : celdas) {
    if (v.isNull()) continue;
    const int n =
        LegExec(db, QStringLiteral("UPDATE UF SET %1=? WHERE AnoMes=? AND ").arg(QLatin1String(col)) + LegVacioUF(col), {v, am}, error);
    if (n < 0) return false;
    if (n > 0) llenos[QLatin1String(col)] << am;
  }
  return true;
}

// The month-end UF and the UTM of uf-utm-mensual-2018-2026.csv in the months
// the base holds, where their cell is empty; a month the file leaves empty
// stays so.
bool LegUfUtm(QSqlDatabase& db, LegHechos& h, QString* error) {
  LegCsv csv;
  if (!LegLeeCsv(QStringLiteral("uf-utm-mensual-2018-2026.csv"),
                 {QStringLiteral("periodo"), QStringLiteral("uf_ultimo_dia"), QStringLiteral("utm")}, csv, error))
    return false;
  const int cPer = csv.col("periodo"), cUF = csv.col("uf_ultimo_dia"), cUTM = csv.col("utm");
  QMap<QString, QList<int>> llenos;
  for (const QStringList& r : csv.filas) {
    const int am = LegMes(LegCsv::campo(r, cPer));
    if (am == 0) continue;
    if (!LegLlenaMes(db, am, {{"ValorUF", LegNum(LegCsv::campo(r, cUF))}, {"ValorUTM", LegNum(LegCsv::campo(r, cUTM))}}, llenos,
                     error))
      return false;
  }
  h.add(QStringLiteral("UF de fin de mes completada según la serie mensual"), llenos.value(QStringLiteral("ValorUF")));
  h.add(QStringLiteral("UTM completada según la serie mensual"), llenos.value(QStringLiteral("ValorUTM")));
  return true;
}

// The months of indicadores-mensuales.csv: a missing month is added, an empty
// UF, UTM or minimum income is filled.
bool LegMesesUF(QSqlDatabase& db, LegHechos& h, int& ultimo, QString* error) {
  LegCsv csv;
  if (!LegLeeCsv(QStringLiteral("indicadores-mensuales.csv"),
                 {QStringLiteral("periodo"), QStringLiteral("uf_ultimo_dia"), QStringLiteral("utm"),
                  QStringLiteral("ingreso_minimo_mensual")},
                 csv, error))
    return false;
  const int cPer = csv.col("periodo"), cUF = csv.col("uf_ultimo_dia"), cUTM = csv.col("utm"),
            cIMM = csv.col("ingreso_minimo_mensual");
  QList<int> nuevos;
  QMap<QString, QList<int>> llenos;
  for (const QStringList& r : csv.filas) {
    const int am = LegMes(LegCsv::campo(r, cPer));
    if (am == 0) continue;
    ultimo = std::max(ultimo, am);
    QList<QVariantList> hay;
    if (!LegRows(db, QStringLiteral("SELECT AnoMes FROM UF WHERE AnoMes=?"), {am}, hay, error)) return false;
    const QVariant uf = LegNum(LegCsv::campo(r, cUF)), utm = LegNum(LegCsv::campo(r, cUTM)),
                   imm = LegNum(LegCsv::campo(r, cIMM));
    if (hay.isEmpty()) {
      const QDate fin = QDate(am / 100, am % 100, 1).addMonths(1).addDays(-1);
      if (LegExec(db, QStringLiteral("INSERT INTO UF (AnoMes, LastDia, ValorUF, ValorUTM, IMM) VALUES (?,?,?,?,?)"),
                  {am, static_cast<int>(QDate(1899, 12, 30).daysTo(fin)), uf, utm, imm}, error) < 0)
        return false;
      nuevos << am;
      continue;
    }
    if (!LegLlenaMes(db, am, {{"ValorUF", uf}, {"ValorUTM", utm}, {"IMM", imm}}, llenos, error)) return false;
  }
  h.add(QStringLiteral("meses agregados a los valores mensuales"), nuevos);
  h.add(QStringLiteral("UF completada"), llenos.value(QStringLiteral("ValorUF")));
  h.add(QStringLiteral("UTM completada"), llenos.value(QStringLiteral("ValorUTM")));
  h.add(QStringLiteral("IMM completado"), llenos.value(QStringLiteral("IMM")));
  return true;
}

// The months of each row of a file that gives one value for a span of months
// (ingreso-minimo-tramos.csv) or for one month (factores-actualizacion-sii.csv)
// fill the column where it is empty.
bool LegColumnaUF(QSqlDatabase& db, const char* col, const QList<std::tuple<int, int, QVariant>>& tramos, const QString& que,
                  LegHechos& h, QString* error) {
  QList<int> llenos;
  for (const auto& [desde, hasta, v] : tramos) {
    if (v.isNull()) continue;
    QList<QVariantList> meses;
    if (!LegRows(db, QStringLiteral("SELECT AnoMes FROM UF WHERE AnoMes BETWEEN ? AND ? AND ") + LegVacioUF(col), {desde, hasta},
                 meses, error))
      return false;
    if (meses.isEmpty()) continue;
    if (LegExec(db, QStringLiteral("UPDATE UF SET %1=? WHERE AnoMes BETWEEN ? AND ? AND ").arg(QLatin1String(col)) + LegVacioUF(col),
                {v, desde, hasta}, error) < 0)
      return false;
    for (const QVariantList& m : meses) llenos << m.value(0).toInt();
  }
  h.add(que, llenos);
  return true;
}

bool LegMinimos(QSqlDatabase& db, int ultimo, LegHechos& h, QString* error) {
  LegCsv csv;
  if (!LegLeeCsv(QStringLiteral("ingreso-minimo-tramos.csv"),
                 {QStringLiteral("desde"), QStringLiteral("hasta"), QStringLiteral("imm_menores18_mayores65")}, csv, error))
    return false;
  const int cDesde = csv.col("desde"), cHasta = csv.col("hasta"), cImm18 = csv.col("imm_menores18_mayores65");
  QList<std::tuple<int, int, QVariant>> tramos;
  for (const QStringList& r : csv.filas) {
    const int desde = LegMes(LegCsv::campo(r, cDesde));
    const QString hasta = LegCsv::campo(r, cHasta);
    // An open tier holds through the last month the files give values for:
    // a later month may bring a new minimum.
    if (desde > 0) tramos.append({desde, hasta.isEmpty() ? ultimo : LegMes(hasta), LegNum(LegCsv::campo(r, cImm18))});
  }
  return LegColumnaUF(db, "IMM18", tramos, QStringLiteral("IMM 18/65 completado"), h, error);
}

bool LegFactores(QSqlDatabase& db, LegHechos& h, QString* error) {
  LegCsv csv;
  if (!LegLeeCsv(QStringLiteral("factores-actualizacion-sii.csv"),
                 {QStringLiteral("anio_rentas"), QStringLiteral("mes"), QStringLiteral("factor")}, csv, error))
    return false;
  const int cAno = csv.col("anio_rentas"), cMes = csv.col("mes"), cFactor = csv.col("factor");
  QList<std::tuple<int, int, QVariant>> meses;
  for (const QStringList& r : csv.filas) {
    const int am = LegCsv::campo(r, cAno).toInt() * 100 + LegCsv::campo(r, cMes).toInt();
    if (am > 100000) meses.append({am, am, LegNum(LegCsv::campo(r, cFactor))});
  }
  return LegColumnaUF(db, "FactorAct", meses, QStringLiteral("factor de actualización completado"), h, error);
}

// What the seed wrote into a month's brackets is kept as a Param row
// (idEmpresa -1, Tipo 'TRAMOSEMILLA', Codigo the month): the twelve figures of
// its four rows. Rows that still hold those figures are the seed's and a newer
// seed may replace them; rows that differ, or a month without the row, are
// the user's (the family-allowance window saves with Estado 0 too) and stay.
const QString kTipoSemilla = QStringLiteral("TRAMOSEMILLA");

// The figures of a set as the seed writes them.
QString LegHuellaJuego(const SchemaJuegoTramos& juego) {
  QStringList v;
  for (int n = 1; n <= 4; ++n)
    for (qlonglong x : SchemaFilaTramo(juego, n)) v << QString::number(x);
  return v.join(QLatin1Char(';'));
}

// The figures of a month's rows (NumTramo, Monto, RentaDesde, RentaHasta,
// Estado, ...), ordered by NumTramo; empty unless they are four brackets 1 to 4
// written as the seed writes them (Estado 0).
QString LegHuellaFilas(const QList<QVariantList>& filas) {
  if (filas.size() != 4) return QString();
  QStringList v;
  for (int i = 0; i < 4; ++i) {
    const QVariantList& f = filas[i];
    if (f.value(0).toInt() != i + 1 || f.value(4).toInt() != 0) return QString();
    for (int c = 1; c <= 3; ++c) v << QString::number(std::llround(f.value(c).toDouble()));
  }
  return v.join(QLatin1Char(';'));
}

bool LegFilasTramos(QSqlDatabase& db, int am, QList<QVariantList>& filas, QString* error) {
  return LegRows(db,
                 QStringLiteral("SELECT NumTramo, Monto, RentaDesde, RentaHasta, Estado, idTramo FROM TramosAsigFam "
                                "WHERE AnoMes=? ORDER BY NumTramo"),
                 {am}, filas, error);
}

// The months whose seeded brackets are recorded, with their figures.
bool LegLeeSemillas(QSqlDatabase& db, QMap<int, QString>& semillas, QString* error) {
  QList<QVariantList> filas;
  if (!LegRows(db, QStringLiteral("SELECT Codigo, Valor FROM Param WHERE idEmpresa=-1 AND Tipo=?"), {kTipoSemilla}, filas, error))
    return false;
  semillas.clear();
  for (const QVariantList& f : filas) semillas.insert(f.value(0).toInt(), f.value(1).toString().trimmed());
  return true;
}

bool LegGrabaSemilla(QSqlDatabase& db, int am, const QString& huella, QMap<int, QString>& semillas, QString* error) {
  const bool hay = semillas.contains(am);
  if (LegExec(db,
              hay ? QStringLiteral("UPDATE Param SET Valor=? WHERE idEmpresa=-1 AND Tipo=? AND Codigo=?")
                  : QStringLiteral("INSERT INTO Param (Valor, idEmpresa, Tipo, Codigo) VALUES (?,-1,?,?)"),
              {huella, kTipoSemilla, am}, error) < 0)
    return false;
  semillas.insert(am, huella);
  return true;
}

// The months closed in some company.
bool LegMesesCerrados(QSqlDatabase& db, QSet<int>& cerrados, QString* error) {
  QList<QVariantList> filas;
  if (!LegRows(db, QStringLiteral("SELECT DISTINCT AnoMes FROM AnoMesEmpr WHERE Cierre > 0"), {}, filas, error)) return false;
  for (const QVariantList& f : filas) cerrados.insert(f.value(0).toInt());
  return true;
}

// The bracket sets of the seed and the last month they reach: the last month
// the files give values for (a later month may bring new brackets).
bool LegJuegos(QMap<int, SchemaJuegoTramos>& juegos, QString* error) {
  return SchemaLeeTramosAsigFam(kLegSeed + QStringLiteral("asignacion-familiar.csv"), juegos, error);
}

// Each month from the first set through `ultimo` that holds, as the seed
// writes it, the set in force and no record of the seed's: the record.
bool LegRegistraVigentes(QSqlDatabase& db, const QMap<int, SchemaJuegoTramos>& juegos, int ultimo,
                         QMap<int, QString>& semillas, QList<int>& registrados, QString* error) {
  if (juegos.isEmpty()) return true;
  for (int am = juegos.firstKey(); am <= ultimo; am = LegMesSig(am)) {
    if (semillas.contains(am)) continue;
    auto vigente = juegos.upperBound(am);
    --vigente;
    QList<QVariantList> filas;
    if (!LegFilasTramos(db, am, filas, error)) return false;
    const QString huella = LegHuellaJuego(vigente.value());
    if (LegHuellaFilas(filas) != huella) continue;
    if (!LegGrabaSemilla(db, am, huella, semillas, error)) return false;
    registrados << am;
  }
  return true;
}

// The family-allowance brackets of every month from the first set of
// asignacion-familiar.csv through the last month the files give values for.
bool LegTramos(QSqlDatabase& db, int ultimoMes, LegHechos& h, QString* error) {
  QMap<int, SchemaJuegoTramos> juegos;
  if (!LegJuegos(juegos, error)) return false;
  if (juegos.isEmpty()) return true;
  const int ultimo = std::max(ultimoMes, juegos.lastKey());
  QMap<int, QString> semillas;
  QSet<int> cerrados;
  if (!LegLeeSemillas(db, semillas, error) || !LegMesesCerrados(db, cerrados, error)) return false;
  const QString ins = QStringLiteral(
      "INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) VALUES (?,?,?,?,?,0)");
  QList<int> agregados, reemplazados, completados, conservados;
  for (int am = juegos.firstKey(); am <= ultimo; am = LegMesSig(am)) {
    auto vigente = juegos.upperBound(am);
    --vigente;  // the last set that starts in or before the month
    const SchemaJuegoTramos& juego = vigente.value();
    QList<QVariantList> filas;
    if (!LegFilasTramos(db, am, filas, error)) return false;
    // The month holds, untouched, what a seed wrote, and that is not the set
    // in force (an older seed carried its last set on): the set in force
    // takes its place, unless some company closed the month, whose payslips
    // were made with those brackets.
    const QString huella = LegHuellaFilas(filas);
    bool anterior = !huella.isEmpty() && semillas.value(am) == huella && huella != LegHuellaJuego(juego);
    if (anterior && cerrados.contains(am)) {
      anterior = false;
      conservados << am;
    }
    if (anterior && LegExec(db, QStringLiteral("DELETE FROM TramosAsigFam WHERE AnoMes=?"), {am}, error) < 0) return false;
    bool completo = false;
    for (int n = 1; n <= 4; ++n) {
      const auto fila = SchemaFilaTramo(juego, n);
      const QVariantList* f = nullptr;
      if (!anterior)
        for (const QVariantList& x : filas)
          if (x.value(0).toInt() == n) f = &x;
      if (!f) {
        if (LegExec(db, ins, {am, n, fila[0], fila[1], fila[2]}, error) < 0) return false;
        continue;
      }
      // A bracket's empty cells; D pays nothing and has no ceiling.
      const char* cols[3] = {"Monto", "RentaDesde", "RentaHasta"};
      for (int c = 0; c < 3; ++c) {
        if ((c == 0 && n == 4) || (c == 1 && n == 1) || (c == 2 && n == 4) || f->value(1 + c).toLongLong() != 0) continue;
        if (LegExec(db, QStringLiteral("UPDATE TramosAsigFam SET %1=? WHERE idTramo=?").arg(QLatin1String(cols[c])),
                    {fila[c], f->value(5)}, error) < 0)
          return false;
        completo = true;
      }
    }
    if (anterior) {
      reemplazados << am;
      if (!LegGrabaSemilla(db, am, LegHuellaJuego(juego), semillas, error)) return false;
    } else if (filas.isEmpty()) {
      agregados << am;
      if (!LegGrabaSemilla(db, am, LegHuellaJuego(juego), semillas, error)) return false;
    } else if (completo || filas.size() < 4) {
      completados << am;
    }
  }
  // What the seed gives and the month holds is the seed's from now on.
  QList<int> registrados;
  if (!LegRegistraVigentes(db, juegos, ultimo, semillas, registrados, error)) return false;
  h.add(QStringLiteral("tramos de asignación familiar agregados"), agregados);
  h.add(QStringLiteral("tramos de asignación familiar de un juego anterior reemplazados"), reemplazados);
  h.add(QStringLiteral("tramos de asignación familiar de un juego anterior conservados en meses cerrados"), conservados);
  h.add(QStringLiteral("tramos de asignación familiar completados"), completados);
  return true;
}

// The SIS rate of a month's AFP rows, where empty; in a base being made, the
// months whose rate the sources dispute keep none.
bool LegSis(QSqlDatabase& db, bool nueva, LegHechos& h, QString* error) {
  LegCsv csv;
  if (!LegLeeCsv(QStringLiteral("sis-tasas-2025-2026.csv"),
                 {QStringLiteral("periodo"), QStringLiteral("sis_pct"), QStringLiteral("confianza")}, csv, error))
    return false;
  const int cPer = csv.col("periodo"), cSis = csv.col("sis_pct"), cConf = csv.col("confianza");
  QList<int> llenos;
  for (const QStringList& r : csv.filas) {
    const int am = LegMes(LegCsv::campo(r, cPer));
    const QVariant pct = LegNum(LegCsv::campo(r, cSis));
    if (am == 0) continue;
    if (nueva && pct.isNull() && LegCsv::campo(r, cConf).startsWith(QLatin1String("confl"))) {
      if (LegExec(db, QStringLiteral("UPDATE ComisAFP SET ComSIS=NULL WHERE AnoMes=?"), {am}, error) < 0) return false;
      continue;
    }
    if (pct.isNull()) continue;
    const int n = LegExec(db, QStringLiteral("UPDATE ComisAFP SET ComSIS=? WHERE AnoMes=? AND (ComSIS IS NULL OR ComSIS=0)"),
                          {std::round(pct.toDouble() * 100) / 10000, am}, error);
    if (n < 0) return false;
    if (n > 0) llenos << am;
  }
  h.add(QStringLiteral("tasa SIS completada"), llenos);
  return true;
}

// The APV institutions: one the catalogue lacks by name and by code is
// added; one it holds by name without a code receives the code. Rows whose
// name the sources dispute, and "000" ("No cotiza APV", no institution), are
// left out; of two rows with one name, the one more sources give.
bool LegApv(QSqlDatabase& db, LegHechos& h, QString* error) {
  LegCsv csv;
  if (!LegLeeCsv(QStringLiteral("apv-instituciones.csv"),
                 {QStringLiteral("codigo_previred"), QStringLiteral("nombre"), QStringLiteral("n_fuentes"),
                  QStringLiteral("confianza")},
                 csv, error))
    return false;
  const int cCod = csv.col("codigo_previred"), cNom = csv.col("nombre"), cN = csv.col("n_fuentes"),
            cConf = csv.col("confianza");
  QMap<QString, QStringList> porNombre;  // lower-case name -> the row kept
  QStringList orden;
  for (const QStringList& r : csv.filas) {
    const QString cod = LegCsv::campo(r, cCod), nom = LegCsv::campo(r, cNom);
    if (nom.isEmpty() || cod.toInt() == 0 || LegCsv::campo(r, cConf).startsWith(QLatin1String("confl"))) continue;
    const QString k = nom.toLower();
    if (!porNombre.contains(k)) orden << k;
    if (!porNombre.contains(k) || LegCsv::campo(r, cN).toInt() > LegCsv::campo(porNombre[k], cN).toInt()) porNombre[k] = r;
  }
  QList<QVariantList> hay;
  if (!LegRows(db, QStringLiteral("SELECT idAPV, APV, CodPrevired FROM NombresAPV"), {}, hay, error)) return false;
  QMap<QString, QVariantList> nombres;
  QSet<int> codigos;
  for (const QVariantList& x : hay) {
    nombres.insert(x.value(1).toString().trimmed().toLower(), x);
    if (x.value(2).toString().trimmed().toInt() > 0) codigos.insert(x.value(2).toString().trimmed().toInt());
  }
  int agregadas = 0, completadas = 0;
  for (const QString& k : orden) {
    const QStringList& r = porNombre[k];
    const QString cod = LegCsv::campo(r, cCod);
    if (codigos.contains(cod.toInt())) continue;
    if (nombres.contains(k)) {
      const QVariantList& x = nombres[k];
      if (!x.value(2).toString().trimmed().isEmpty()) continue;
      if (LegExec(db, QStringLiteral("UPDATE NombresAPV SET CodPrevired=? WHERE idAPV=?"), {cod, x.value(0)}, error) < 0) return false;
      ++completadas;
    } else {
      if (LegExec(db, QStringLiteral("INSERT INTO NombresAPV (APV, CodPrevired) VALUES (?,?)"), {LegCsv::campo(r, cNom), cod},
                  error) < 0)
        return false;
      ++agregadas;
    }
    codigos.insert(cod.toInt());
  }
  if (h.out && agregadas) h.out->append(QStringLiteral("instituciones APV agregadas: ") + QString::number(agregadas));
  if (h.out && completadas)
    h.out->append(QStringLiteral("código Previred de instituciones APV completado: ") + QString::number(completadas));
  return true;
}

}  // namespace

bool SchemaRegistraTramosSemilla(QSqlDatabase& db, QStringList* hechos, QString* error) {
  QMap<int, SchemaJuegoTramos> juegos;
  if (!LegJuegos(juegos, error)) return false;
  if (juegos.isEmpty()) return true;
  QMap<int, QString> semillas;
  LegCsv csv;
  if (!LegLeeSemillas(db, semillas, error) ||
      !LegLeeCsv(QStringLiteral("indicadores-mensuales.csv"), {QStringLiteral("periodo")}, csv, error))
    return false;
  int ultimo = juegos.lastKey();
  for (const QStringList& r : csv.filas) ultimo = std::max(ultimo, LegMes(LegCsv::campo(r, csv.col("periodo"))));
  QList<int> registrados;
  if (!LegRegistraVigentes(db, juegos, ultimo, semillas, registrados, error)) return false;
  LegHechos h{hechos};
  h.add(QStringLiteral("tramos de asignación familiar registrados como escritos por la semilla"), registrados);
  return true;
}

bool SchemaRegistraTramosSemillaAnterior(QSqlDatabase& db, QString* error) {
  QMap<int, SchemaJuegoTramos> juegos;
  QMap<int, QString> semillas;
  if (!LegJuegos(juegos, error)) return false;
  if (juegos.isEmpty()) return true;
  if (!LegLeeSemillas(db, semillas, error)) return false;
  const QString huella = LegHuellaJuego(juegos.first());
  QList<QVariantList> meses;
  if (!LegRows(db, QStringLiteral("SELECT DISTINCT AnoMes FROM TramosAsigFam WHERE AnoMes >= ? ORDER BY AnoMes"),
               {juegos.firstKey()}, meses, error))
    return false;
  for (const QVariantList& m : meses) {
    const int am = m.value(0).toInt();
    if (semillas.contains(am)) continue;
    QList<QVariantList> filas;
    if (!LegFilasTramos(db, am, filas, error)) return false;
    if (LegHuellaFilas(filas) == huella && !LegGrabaSemilla(db, am, huella, semillas, error)) return false;
  }
  return true;
}

bool SchemaCompletaUfUtm(QSqlDatabase& db, QStringList* hechos, QString* error) {
  LegHechos h{hechos};
  return LegUfUtm(db, h, error);
}

bool SchemaCompletaFeriados(QSqlDatabase& db, QStringList* hechos, QString* error) {
  LegCsv csv;
  if (!LegLeeCsv(QStringLiteral("feriados-chile-2018-2027.csv"), {QStringLiteral("fecha"), QStringLiteral("ambito")}, csv, error))
    return false;
  const int cFecha = csv.col("fecha"), cAmbito = csv.col("ambito");
  // Festivos holds no region: the national days only.
  QMap<int, QList<int>> porAno;  // year -> day numbers
  for (const QStringList& r : csv.filas) {
    const QDate d = QDate::fromString(LegCsv::campo(r, cFecha), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid() && LegCsv::campo(r, cAmbito) == QLatin1String("nacional"))
      porAno[d.year()] << static_cast<int>(QDate(1899, 12, 30).daysTo(d));
  }
  QStringList agregados;
  for (auto it = porAno.cbegin(); it != porAno.cend(); ++it) {
    const int desde = static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(it.key(), 1, 1)));
    const int hasta = static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(it.key(), 12, 31)));
    QList<QVariantList> hay;
    if (!LegRows(db, QStringLiteral("SELECT Count(*) FROM Festivos WHERE Fecha BETWEEN ? AND ?"), {desde, hasta}, hay, error))
      return false;
    // A year holding any date is the user's as it stands (a day removed stays removed).
    if (hay.value(0).value(0).toInt() > 0) continue;
    for (int dia : it.value())
      if (LegExec(db, QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (?)"), {dia}, error) < 0) return false;
    agregados << QString::number(it.key());
  }
  if (hechos && !agregados.isEmpty())
    hechos->append(QStringLiteral("feriados nacionales agregados en los años: ") + agregados.join(QStringLiteral(", ")));
  return true;
}

bool SchemaCompletaValoresLegales(QSqlDatabase& db, bool nueva, QStringList* hechos, QString* error) {
  LegHechos h{hechos};
  int ultimo = 0;  // the last month of the monthly values file
  return LegMesesUF(db, h, ultimo, error) && LegUfUtm(db, h, error) && LegMinimos(db, ultimo, h, error) &&
         LegFactores(db, h, error) && LegTramos(db, ultimo, h, error) && LegSis(db, nueva, h, error) && LegApv(db, h, error);
}
