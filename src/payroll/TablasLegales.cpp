/*
 * Supplies the legal tables (contribution caps, SANNA rate, expected CCAF rate, tax factors) from
 * a CSV resource built into the program and from Param rows of company -1. On each new connection,
 * TablaLegalFilas first calls SyncTablasLegales to insert shipped rows missing from Param, then
 * LeeDeBase reads and sorts every table into one static cache. The cache is tied to the connection
 * it was read on and keeps a generation counter that grows on each re-read or drop. When there is
 * no connection, or a read fails, lookups fall back to the shipped rows.
 */
#include "TablasLegales.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "Db.h"
#include "Log.h"
#include "Numeros.h"
#include "GrabaTx.h"

namespace {

// Lists all five tables; Idx turns the enum into the 0-4 index of the filas arrays, so this order
// and the enum must keep matching.
constexpr TablaLegal kTablas[] = {TablaLegal::TopeAFP, TablaLegal::TopeAFC, TablaLegal::Sanna,
                                  TablaLegal::CCAFEsperado, TablaLegal::FactorImpto};

int Idx(TablaLegal t) { return static_cast<int>(t); }

bool EsImpto(TablaLegal t) { return t == TablaLegal::FactorImpto; }

// Tax rows share a first month, so the bracket row is folded into the code: desde 202401 with fila
// 3 gives 20240103. Other tables use desde alone.
int32_t CodigoDe(TablaLegal t, const FilaTablaLegal& f) { return EsImpto(t) ? f.desde * 100 + f.fila : f.desde; }

// Inverse of FilaDeParam: tax rows write their four values, and the other tables write
// "hasta|v[0]", with numbers formatted with a point.
QString ValorDe(TablaLegal t, const FilaTablaLegal& f) {
  if (EsImpto(t))
    return StrNumPunto(f.v[0]) + QLatin1Char('|') + StrNumPunto(f.v[1]) + QLatin1Char('|') + StrNumPunto(f.v[2]) +
           QLatin1Char('|') + StrNumPunto(f.v[3]);
  return QString::number(f.hasta) + QLatin1Char('|') + StrNumPunto(f.v[0]);
}

double NumPunto(const QString& s, bool* ok) { return s.trimmed().toDouble(ok); }

// A Param row back into a table row; false when its text cannot be read.
bool FilaDeParam(TablaLegal t, int32_t codigo, const QString& valor, FilaTablaLegal* f) {
  const QStringList p = valor.split(QLatin1Char('|'));
  bool ok = true;
  if (EsImpto(t)) {
    if (p.size() != 4) return false;
    f->desde = codigo / 100;
    f->fila = static_cast<int16_t>(codigo % 100);
    f->hasta = 0;
    // The loop stops at the first value that does not parse, and ok stays false.
    for (int i = 0; i < 4 && ok; ++i) f->v[i] = NumPunto(p[i], &ok);
    // The bracket row comes from the last two digits of the code, so a code whose remainder is 0
    // or above 10 is rejected.
    return ok && f->fila >= 1 && f->fila <= 10;
  }
  if (p.size() != 2) return false;
  f->desde = codigo;
  f->hasta = p[0].trimmed().toInt(&ok);
  if (!ok) return false;
  f->v[0] = NumPunto(p[1], &ok);
  return ok;
}

// One vector per table, indexed by Idx.
struct Envio {
  std::vector<FilaTablaLegal> filas[5];
};

const Envio& EnvioTablas() {
  // Built once on first use. If the resource cannot be opened, every table stays empty.
  static const Envio envio = [] {
    Envio e;
    QFile f(QStringLiteral(":/data/payroll/tablas-legales.csv"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return e;
    QTextStream in(&f);
    in.readLine();  // header
    while (!in.atEnd()) {
      const QStringList c = in.readLine().split(QLatin1Char(','));
      // A row needs tipo, desde, hasta, fila and four values. Shorter lines are skipped, and a
      // field that fails to parse becomes 0.
      if (c.size() < 9) continue;
      // The type names differ, so a line lands in at most one table. A line with an unknown type
      // is dropped.
      for (TablaLegal t : kTablas) {
        if (c[0] != TablaLegalTipo(t)) continue;
        FilaTablaLegal r;
        r.desde = c[1].toInt();
        r.hasta = c[2].toInt();
        r.fila = static_cast<int16_t>(c[3].toInt());
        for (int i = 0; i < 4; ++i) r.v[i] = c[4 + i].toDouble();
        e.filas[Idx(t)].push_back(r);
      }
    }
    return e;
  }();
  return envio;
}

// gen counts re-reads, conn is the connection the rows were read on, and listas tells whether
// filas may be returned.
struct Leidas {
  int gen = 0;
  std::weak_ptr<DbConnection> conn;
  bool listas = false;
  std::vector<FilaTablaLegal> filas[5];
};

Leidas& Cache() {
  static Leidas c;
  return c;
}

// TablaLegalValor scans from the end and relies on this order, so the last row not after a month
// is the latest period in force.
void Ordena(std::vector<FilaTablaLegal>& v) {
  std::stable_sort(v.begin(), v.end(), [](const FilaTablaLegal& a, const FilaTablaLegal& b) {
    return a.desde != b.desde ? a.desde < b.desde : a.fila < b.fila;
  });
}

// Reads every table from Param; false when a query fails.
bool LeeDeBase(Leidas& c) {
  for (TablaLegal t : kTablas) {
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT Codigo, Valor FROM Param WHERE idEmpresa=-1 AND Tipo=? "
                                           "ORDER BY Codigo"),
                            {TablaLegalTipo(t)}, false);
    // Tables already read stay in c.filas, but the caller leaves listas false, so they are not
    // served.
    if (!rs) return false;
    std::vector<FilaTablaLegal> v;
    for (; !rs->Eof(); rs->MoveNext()) {
      FilaTablaLegal f;
      const int32_t codigo = static_cast<int32_t>(FldVal(rs, QStringLiteral("Codigo")).toLongLong());
      const QString valor = FldVal(rs, QStringLiteral("Valor")).toString();
      if (FilaDeParam(t, codigo, valor, &f))
        v.push_back(f);
      else
        WriteLogMes(QStringLiteral("TablaLegal: fila ilegible ") + TablaLegalTipo(t) + QLatin1Char(' ') +
                    QString::number(codigo) + QStringLiteral("=") + valor);
    }
    CloseRs(rs);
    Ordena(v);
    // A copy of the shipped rows is taken for this one table only; the other tables still use what
    // Param holds.
    if (v.empty()) {
      // Rows that could not be added (a read-only database) leave the shipped ones in force.
      WriteLogMes(QStringLiteral("TablaLegal: sin filas ") + TablaLegalTipo(t) + QStringLiteral(", se usan las del programa"));
      v = TablaLegalEnvio(t);
    }
    c.filas[Idx(t)] = std::move(v);
  }
  return true;
}

}  // namespace

QString TablaLegalTipo(TablaLegal t) {
  switch (t) {
    case TablaLegal::TopeAFP: return QStringLiteral("TOPEAFP");
    case TablaLegal::TopeAFC: return QStringLiteral("TOPEAFC");
    case TablaLegal::Sanna: return QStringLiteral("TASASANNA");
    case TablaLegal::CCAFEsperado: return QStringLiteral("PORCCCAF");
    case TablaLegal::FactorImpto: return QStringLiteral("FACTIMPTO");
  }
  return QString();
}

const std::vector<FilaTablaLegal>& TablaLegalEnvio(TablaLegal t) { return EnvioTablas().filas[Idx(t)]; }

// The returned reference points into static storage that a later re-read replaces, so callers
// should not keep it across a reset or a connection change.
const std::vector<FilaTablaLegal>& TablaLegalFilas(TablaLegal t) {
  Leidas& c = Cache();
  if (!gDbConn || !gDbConn->IsOpen()) {
    // gen grows only when a database read is dropped, so repeated calls without a connection do
    // not force caches to refill each time.
    if (c.listas) {
      c.listas = false;
      ++c.gen;
    }
    return TablaLegalEnvio(t);
  }
  // The weak pointer does not keep a closed connection alive; a new connection object compares
  // unequal and forces a re-read.
  if (c.listas && c.conn.lock() == gDbConn) return c.filas[Idx(t)];
  c.listas = false;
  // Missing shipped rows are added before reading so that Param holds them. The sync result is not
  // checked, and the read goes ahead either way.
  SyncTablasLegales();
  if (!LeeDeBase(c)) {
    WriteLogMes(QStringLiteral("TablaLegal: no se pudo leer Param, se usan las tablas del programa"));
    // gen grows here too, so caches built from database rows refill from the shipped ones.
    ++c.gen;
    return TablaLegalEnvio(t);
  }
  c.conn = gDbConn;
  c.listas = true;
  ++c.gen;
  return c.filas[Idx(t)];
}

// Rows with desde 202301 and 202401: anoMes 202406 returns the 202401 value, while 202212 finds
// nothing, sets found false and returns 0. hasta is never checked.
double TablaLegalValor(TablaLegal t, int32_t anoMes, bool* found, int32_t minDesde) {
  const std::vector<FilaTablaLegal>& v = TablaLegalFilas(t);
  for (auto it = v.rbegin(); it != v.rend(); ++it) {
    if (it->desde > minDesde && it->desde <= anoMes) {
      if (found) *found = true;
      return it->v[0];
    }
  }
  if (found) *found = false;
  return 0;
}

int SyncTablasLegales() {
  if (!gDbConn || !gDbConn->IsOpen()) return -1;
  if (!DbTableExists(gDbConn, QStringLiteral("Param"))) return -1;
  // Types are uppercased, so a row stored in lowercase counts as present and is not inserted
  // again.
  std::set<std::pair<QString, int32_t>> hay;
  RsPtr rs = OpenRs(gDbConn,
                    QStringLiteral("SELECT Tipo, Codigo FROM Param WHERE idEmpresa=-1 AND Tipo IN "
                                   "('TOPEAFP','TOPEAFC','TASASANNA','PORCCCAF','FACTIMPTO')"),
                    false);
  if (!rs) return -1;
  for (; !rs->Eof(); rs->MoveNext())
    hay.insert({FldVal(rs, QStringLiteral("Tipo")).toString().toUpper(),
                static_cast<int32_t>(FldVal(rs, QStringLiteral("Codigo")).toLongLong())});
  CloseRs(rs);

  std::vector<std::pair<TablaLegal, const FilaTablaLegal*>> faltan;
  for (TablaLegal t : kTablas)
    for (const FilaTablaLegal& f : TablaLegalEnvio(t))
      if (!hay.count({TablaLegalTipo(t), CodigoDe(t, f)})) faltan.push_back({t, &f});
  if (faltan.empty()) return 0;

  GrabaTx tx(gDbConn, QStringLiteral("sp_tablaslegales"));
  if (!tx.Started()) return -1;
  for (const auto& [t, f] : faltan) {
    if (ExecSqlParams(gDbConn, QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, ?, ?, ?)"),
                      {TablaLegalTipo(t), CodigoDe(t, *f), ValorDe(t, *f)}, false) < 0) {
      // One failed insert rolls back the rows already inserted, so the table is never left half
      // filled.
      tx.Rollback();
      WriteLogMes(QStringLiteral("SyncTablasLegales: error ") + gDbErrDesc);
      return -1;
    }
  }
  if (!tx.Commit()) return -1;
  WriteLogMes(QStringLiteral("SyncTablasLegales: ") + QString::number(faltan.size()) + QStringLiteral(" filas agregadas"));
  return static_cast<int>(faltan.size());
}

// The next TablaLegalFilas call syncs and reads Param again, even on the same connection.
void TablasLegalesReset() {
  Cache().listas = false;
  ++Cache().gen;
}

int TablasLegalesGen() { return Cache().gen; }
