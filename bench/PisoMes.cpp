// The floor of the month's benchmark: what the database itself costs for the
// reads and writes of a month's run, without the program around them. On the
// raw sqlite3 C API or libpq, every statement prepared once and bound:
//
//   piso_mes sqlite <file>|pg <conninfo> liq <idEmpresa> <anoMes> <firstId> <n>
//     per employee, in one transaction: the closed-month check, the rows a
//     payslip's calculation reads (employee, salary with health contract, and
//     every per-employee table of the month), the writes the save makes (the
//     values of bonuses and loans, the negative-balance bonus deleted, the
//     payslip and employee data deleted and written again, the
//     reliquidation detail deleted); the month's values read once per run.
//   piso_mes ... previred <idEmpresa> <anoMes> <file>
//     the month's rows of the Previred file (salary, payslip, employee,
//     health contract, employee data; movements, savings, fund credits) read
//     in one pass, one text line per employee written to the file.
//
// Prints "floor <what> <rows> rows <wall> s wall <cpu> s CPU".
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Tagged value: `t` says which one of `i`, `d` or `s` holds the value, and a default-constructed
// Val is `Nulo`. `E` builds an integer, and `Liq` brace-initialises a text value as {Txt, 0, 0,
// text}.
struct Val {
  enum Tipo { Nulo, Ent, Real, Txt } t = Nulo;
  long long i = 0;
  double d = 0;
  std::string s;
  static Val E(long long v) {
    Val x;
    x.t = Ent;
    x.i = v;
    return x;
  }
  // Text form of the value. On PostgreSQL it is what gets sent for each parameter. `Real` uses
  // %.17g so a double comes back unchanged when parsed. `Nulo` gives "", but `MotorPg::Corre`
  // sends a null pointer for it, never this empty text.
  std::string Texto() const {
    switch (t) {
      case Ent: return std::to_string(i);
      case Real: {
        char b[40];
        std::snprintf(b, sizeof b, "%.17g", d);
        return b;
      }
      case Txt: return s;
      default: return {};
    }
  }
};
using Fila = std::vector<Val>;
// Result of one statement. `cols` is filled only while empty, so a Res reused for the same
// statement keeps its column list and just has `filas` replaced.
struct Res {
  std::vector<std::string> cols;
  std::vector<Fila> filas;
  int Col(const char* nombre) const {
    for (size_t c = 0; c < cols.size(); ++c) {
      const std::string& n = cols[c];
      size_t k = 0;
      // Compares character by character, ignoring ASCII case, until a mismatch or the end of
      // either name. A match needs both names to end together, so "idEmpl" matches "IDEMPL" but
      // not "idEmplHist". It returns the first matching column and -1 if there is none.
      while (k < n.size() && nombre[k] && std::tolower(static_cast<unsigned char>(n[k])) ==
                                              std::tolower(static_cast<unsigned char>(nombre[k])))
        ++k;
      if (k == n.size() && !nombre[k]) return static_cast<int>(c);
    }
    return -1;
  }
};

// Every error in this program ends here: the message goes to stderr, which CorridaMes prints when
// the exit code is nonzero, and the process exits with 1. Automatic objects are not destroyed, so
// an open transaction is never committed.
[[noreturn]] void Muere(const std::string& m) {
  std::fprintf(stderr, "piso_mes: %s\n", m.c_str());
  std::exit(1);
}

// One connection behind both engines. `Corre` binds `p` to the placeholders in order and, when
// `out` is null, steps through the rows without keeping them. `Directo` runs parameterless text
// such as BEGIN and COMMIT. `Pg` picks the SQL dialect in `Liq`.
class Motor {
 public:
  virtual ~Motor() = default;
  // sql with '?' placeholders; prepared once under its text.
  virtual void Corre(const std::string& sql, const std::vector<Val>& p, Res* out) = 0;
  virtual void Directo(const char* sql) = 0;
  virtual bool Pg() const = 0;
};

class MotorSqlite : public Motor {
 public:
  explicit MotorSqlite(const char* archivo) {
    // Opens without SQLITE_OPEN_CREATE, so a missing file is an error rather than a new empty
    // database.
    if (sqlite3_open_v2(archivo, &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) Muere(sqlite3_errmsg(db_));
    // The program's own settings for a file in use.
    Directo("PRAGMA journal_mode=WAL");
    Directo("PRAGMA synchronous=NORMAL");
    // Waits up to 10 s for a lock held by another connection instead of failing at once with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 10000);
  }
  ~MotorSqlite() override {
    // Every cached statement is finalized before the close, since sqlite3_close refuses to close a
    // connection that still has unfinalized statements.
    for (auto& [k, st] : st_) sqlite3_finalize(st);
    sqlite3_close(db_);
  }
  void Corre(const std::string& sql, const std::vector<Val>& p, Res* out) override {
    // The reference into `st_` inserts a null entry the first time a text is seen, and the prepare
    // writes straight into it. Each later call with the same text reuses the prepared statement.
    sqlite3_stmt*& st = st_[sql];
    if (!st && sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
      Muere(sql + ": " + sqlite3_errmsg(db_));
    for (size_t k = 0; k < p.size(); ++k) {
      const int n = static_cast<int>(k) + 1;
      switch (p[k].t) {
        case Val::Ent: sqlite3_bind_int64(st, n, p[k].i); break;
        case Val::Real: sqlite3_bind_double(st, n, p[k].d); break;
        case Val::Txt: sqlite3_bind_text(st, n, p[k].s.data(), static_cast<int>(p[k].s.size()), SQLITE_STATIC); break;
        default: sqlite3_bind_null(st, n);
      }
    }
    if (out) {
      out->filas.clear();
      if (out->cols.empty())
        for (int c = 0; c < sqlite3_column_count(st); ++c) out->cols.emplace_back(sqlite3_column_name(st, c));
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      if (!out) continue;
      Fila f(out->cols.size());
      for (size_t c = 0; c < f.size(); ++c) {
        const int ci = static_cast<int>(c);
        // Each value is read by its stored type. Integers and floats keep their kind, and anything
        // else, text or blob, is copied as bytes into `Txt`. NULL leaves the value `Nulo`.
        switch (sqlite3_column_type(st, ci)) {
          case SQLITE_INTEGER: f[c] = Val::E(sqlite3_column_int64(st, ci)); break;
          case SQLITE_FLOAT:
            f[c].t = Val::Real;
            f[c].d = sqlite3_column_double(st, ci);
            break;
          case SQLITE_NULL: break;
          default:
            f[c].t = Val::Txt;
            f[c].s.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, ci)), sqlite3_column_bytes(st, ci));
        }
      }
      out->filas.push_back(std::move(f));
    }
    // Any result other than SQLITE_DONE, for example a constraint failure on an INSERT, is fatal.
    if (rc != SQLITE_DONE) Muere(sql + ": " + sqlite3_errmsg(db_));
    // Reset and cleared bindings leave the cached statement ready for the next call with fresh
    // parameters.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  void Directo(const char* sql) override {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) Muere(std::string(sql) + ": " + (err ? err : ""));
  }
  bool Pg() const override { return false; }

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> st_;
};

class MotorPg : public Motor {
 public:
  explicit MotorPg(const char* conninfo) : cn_(PQconnectdb(conninfo)) {
    if (PQstatus(cn_) != CONNECTION_OK) Muere(PQerrorMessage(cn_));
  }
  ~MotorPg() override { PQfinish(cn_); }
  void Corre(const std::string& sql, const std::vector<Val>& p, Res* out) override {
    // Prepared statements are keyed by the original '?' text, so callers use the same SQL for both
    // engines.
    auto it = nombres_.find(sql);
    if (it == nombres_.end()) {
      std::string pg;
      int n = 0;
      // Each '?' becomes $1, $2… in order of appearance. For example, "a=? AND b=?" becomes "a=$1
      // AND b=$2".
      for (char ch : sql) pg += ch == '?' ? "$" + std::to_string(++n) : std::string(1, ch);
      // Names are s0, s1… from the map's size before insertion, so each new text gets a fresh
      // name.
      const std::string nombre = "s" + std::to_string(nombres_.size());
      PGresult* r = PQprepare(cn_, nombre.c_str(), pg.c_str(), 0, nullptr);
      if (PQresultStatus(r) != PGRES_COMMAND_OK) Muere(sql + ": " + PQerrorMessage(cn_));
      PQclear(r);
      it = nombres_.emplace(sql, nombre).first;
    }
    // Every parameter goes as text, with its type left to the server. `txt` keeps the strings
    // alive until PQexecPrepared returns.
    std::vector<std::string> txt(p.size());
    std::vector<const char*> vals(p.size());
    for (size_t k = 0; k < p.size(); ++k) {
      txt[k] = p[k].Texto();
      vals[k] = p[k].t == Val::Nulo ? nullptr : txt[k].c_str();
    }
    // The last argument 0 asks for text results.
    PGresult* r = PQexecPrepared(cn_, it->second.c_str(), static_cast<int>(p.size()), vals.data(), nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) Muere(sql + ": " + PQerrorMessage(cn_));
    if (out) {
      out->filas.clear();
      if (out->cols.empty())
        for (int c = 0; c < PQnfields(r); ++c) out->cols.emplace_back(PQfname(r, c));
      for (int i = 0; i < PQntuples(r); ++i) {
        Fila f(out->cols.size());
        for (size_t c = 0; c < f.size(); ++c) {
          if (PQgetisnull(r, i, static_cast<int>(c))) continue;
          f[c].t = Val::Txt;
          f[c].s.assign(PQgetvalue(r, i, static_cast<int>(c)), PQgetlength(r, i, static_cast<int>(c)));
        }
        out->filas.push_back(std::move(f));
      }
    }
    PQclear(r);
  }
  void Directo(const char* sql) override {
    PGresult* r = PQexec(cn_, sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) Muere(std::string(sql) + ": " + PQerrorMessage(cn_));
    PQclear(r);
  }
  bool Pg() const override { return true; }

 private:
  PGconn* cn_;
  std::map<std::string, std::string> nombres_;
};

double Cpu() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The per-employee tables of the month a calculation reads.
const char* const kTablasEmpl[] = {"Bonos",       "Prestamos",  "Descuentos",         "Anticipos",          "MovPersonal",
                                   "Licencias",   "DiasLibres", "APVEmp",             "APVCEmp",            "CredCaja",
                                   "HorasDomingo", "Cuenta2Emp", "CargasRetroactivas", "AfiliadoVoluntario", "Reliquidacion",
                                   "AsistDiario"};

// Writes the rows of `r` back into `tabla` (the columns as read).
void Reinserta(Motor& m, const char* tabla, const Res& r) {
  // With no rows nothing is built or run.
  if (r.filas.empty()) return;
  std::string sql = std::string("INSERT INTO ") + tabla + " (";
  std::string qs;
  for (size_t c = 0; c < r.cols.size(); ++c) {
    sql += (c ? ", " : "") + r.cols[c];
    qs += c ? ", ?" : "?";
  }
  sql += ") VALUES (" + qs + ")";
  // One INSERT text for every row, so it is prepared once and only re-bound. The columns are
  // exactly those `SELECT *` returned.
  for (const Fila& f : r.filas) m.Corre(sql, f, nullptr);
}

// Reads the month-wide tables once, then runs one transaction per employee with idEmpl >= `desde`,
// in idEmpl order, stopping after `n` employees or at the end of the list. It prints the "s wall"
// figure that CorridaMes divides by `n`.
void Liq(Motor& m, long long emp, long long mes, long long desde, long long n) {
  const double c0 = Cpu();
  const auto t0 = std::chrono::steady_clock::now();
  Res uf, comis, impto, ame, ids;
  m.Corre("SELECT * FROM UF WHERE AnoMes=?", {Val::E(mes)}, &uf);
  m.Corre("SELECT * FROM ComisAFP WHERE AnoMes=?", {Val::E(mes)}, &comis);
  m.Corre("SELECT * FROM Impuestos WHERE AnoMes=?", {Val::E(mes)}, &impto);
  m.Corre("SELECT * FROM AnoMesEmpr WHERE idEmpresa=? AND AnoMes=?", {Val::E(emp), Val::E(mes)}, &ame);
  m.Corre("SELECT idEmpl FROM Sueldos WHERE idEmpresa=? AND AnoMes=? AND idEmpl>=? ORDER BY idEmpl",
          {Val::E(emp), Val::E(mes), Val::E(desde)}, &ids);
  const std::string cierre = std::string("SELECT Cierre FROM AnoMesEmpr WHERE idEmpresa=? AND AnoMes=?") +
                             (m.Pg() ? " FOR SHARE" : "");
  // One Res per table, reused for every employee, so each statement's columns are read once and
  // its rows replaced each time.
  std::map<std::string, Res> lee;
  long long hechos = 0;
  // Example: with n=1000 and 1003 ids at or above `desde`, the loop stops after 1000 and `hechos`
  // is 1000.
  for (size_t e = 0; e < ids.filas.size() && hechos < n; ++e, ++hechos) {
    // SQLite gives the id as an integer, PostgreSQL as text. Both end up as `Ent` here.
    const Val id = ids.filas[e][0].t == Val::Txt ? Val::E(std::atoll(ids.filas[e][0].s.c_str())) : ids.filas[e][0];
    const std::vector<Val> em{id, Val::E(mes), Val::E(emp)};
    m.Directo(m.Pg() ? "BEGIN" : "BEGIN IMMEDIATE");
    Res c;
    m.Corre(cierre, {Val::E(emp), Val::E(mes)}, &c);
    m.Corre("SELECT * FROM Empleados WHERE idEmpl=? AND idEmpresa=?", {id, Val::E(emp)}, &lee["Empleados"]);
    m.Corre("SELECT * FROM Sueldos s LEFT JOIN IsapreEmp i ON s.idEmpresa=i.idEmpresa AND s.AnoMes=i.AnoMes AND "
            "s.idEmpl=i.idEmpl WHERE s.idEmpl=? AND s.AnoMes=? AND s.idEmpresa=?",
            em, &lee["Sueldos"]);
    for (const char* t : kTablasEmpl)
      m.Corre(std::string("SELECT * FROM ") + t + " WHERE idEmpl=? AND AnoMes=? AND idEmpresa=?", em, &lee[t]);
    // References into a std::map stay valid as entries are added, so `resumen` and `hist` still
    // hold this employee's rows at the reinsert.
    Res& resumen = lee["Resumen"];
    Res& hist = lee["EmplHist"];
    m.Corre("SELECT * FROM Resumen WHERE idEmpl=? AND AnoMes=? AND idEmpresa=?", em, &resumen);
    m.Corre("SELECT * FROM EmplHist WHERE idEmpl=? AND AnoMes=? AND idEmpresa=?", em, &hist);
    // The save: values of the month's bonuses and loans, the payslip again.
    for (const char* t : {"Bonos", "Prestamos"}) {
      const Res& r = lee[t];
      const std::string idc = std::string(t) == "Bonos" ? "idBono" : "idPrestamo";
      // Column positions are looked up by name in the `Res` read above, so they follow whatever
      // column order the table has.
      const int ci = r.Col(idc.c_str()), cm = r.Col("Monto");
      for (const Fila& f : r.filas)
        m.Corre(std::string("UPDATE ") + t + " SET Valor=? WHERE idEmpresa=? AND " + idc + "=? AND idEmpl=? AND AnoMes=?",
                {f[cm], Val::E(emp), f[ci], id, Val::E(mes)}, nullptr);
    }
    m.Corre("DELETE FROM Bonos WHERE idEmpresa=? AND idEmpl=? AND AnoMes=? AND Imponible=2 AND Descrip=?",
            {Val::E(emp), id, Val::E(mes), Val{Val::Txt, 0, 0, "(Bono por saldo negativo.)"}}, nullptr);
    const std::vector<Val> eem{Val::E(emp), id, Val::E(mes)};
    m.Corre("DELETE FROM Resumen WHERE idEmpresa=? AND idEmpl=? AND AnoMes=?", eem, nullptr);
    m.Corre("DELETE FROM EmplHist WHERE idEmpresa=? AND idEmpl=? AND AnoMes=?", eem, nullptr);
    m.Corre("DELETE FROM DetReliq WHERE idEmpresa=? AND idEmpl=? AND AnoMes=?", eem, nullptr);
    Reinserta(m, "Resumen", resumen);
    Reinserta(m, "EmplHist", hist);
    m.Directo("COMMIT");
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // The rows figure counts employees, not statements.
  std::printf("floor payslips %lld rows %.3f s wall %.3f s CPU\n", hechos, wall, Cpu() - c0);
}

void Previred(Motor& m, long long emp, long long mes, const char* archivo) {
  const double c0 = Cpu();
  const auto t0 = std::chrono::steady_clock::now();
  // Mode "w" empties any existing file first.
  std::FILE* out = std::fopen(archivo, "w");
  if (!out) Muere(std::string("no se puede escribir ") + archivo);
  const std::vector<Val> em{Val::E(emp), Val::E(mes)};
  // The month's per-employee rows, read whole and looked up by employee.
  std::map<std::string, std::multimap<std::string, const Fila*>> porEmpl;
  std::map<std::string, Res> tablas;
  // Each table is read whole for the month, once, instead of once per employee.
  for (const char* t : {"MovPersonal", "APVEmp", "APVCEmp", "CredCaja", "AfiliadoVoluntario"}) {
    Res& r = tablas[t];
    m.Corre(std::string("SELECT * FROM ") + t + " WHERE idEmpresa=? AND AnoMes=? ORDER BY idEmpl", em, &r);
    const int ce = r.Col("idEmpl");
    for (const Fila& f : r.filas) porEmpl[t].emplace(f[ce].Texto(), &f);
  }
  Res r;
  // A single joined pass over the month. The LEFT JOINs keep employees with no health contract or
  // EmplHist row, and idEmpl breaks ties between identical names.
  m.Corre("SELECT * FROM Sueldos s INNER JOIN Resumen r ON s.idEmpresa=r.idEmpresa AND s.idEmpl=r.idEmpl AND "
          "s.AnoMes=r.AnoMes INNER JOIN Empleados e ON s.idEmpresa=e.idEmpresa AND s.idEmpl=e.idEmpl LEFT JOIN IsapreEmp "
          "i ON s.idEmpresa=i.idEmpresa AND s.idEmpl=i.idEmpl AND s.AnoMes=i.AnoMes LEFT JOIN EmplHist eh ON "
          "s.idEmpresa=eh.idEmpresa AND s.AnoMes=eh.AnoMes AND s.idEmpl=eh.idEmpl WHERE s.idEmpresa=? AND s.AnoMes=? "
          "ORDER BY e.ApPaterno, e.ApMaterno, e.Nombres, s.idEmpl",
          em, &r);
  // The join repeats idEmpl across tables. `Col` returns the first one, which comes from Sueldos
  // because its columns come first in `SELECT *`.
  const int ce = r.Col("idEmpl");
  std::string linea;
  for (const Fila& f : r.filas) {
    linea.clear();
    // Every value is followed by ';', so each line also ends with one before the CRLF.
    for (const Val& v : f) {
      linea += v.Texto();
      linea += ';';
    }
    const std::string id = f[ce].Texto();
    // Matching rows are appended table by table in std::map key order, byte-wise: APVCEmp, APVEmp,
    // AfiliadoVoluntario, CredCaja, MovPersonal. A table with no rows for the month has no entry
    // at all.
    for (auto& [t, mm] : porEmpl) {
      const auto [a, b] = mm.equal_range(id);
      for (auto it = a; it != b; ++it)
        for (const Val& v : *it->second) {
          linea += v.Texto();
          linea += ';';
        }
    }
    linea += "\r\n";
    std::fwrite(linea.data(), 1, linea.size(), out);
  }
  std::fclose(out);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // The row count is the joined query's, one per salary row with a payslip and an employee.
  std::printf("floor previred %zu rows %.3f s wall %.3f s CPU\n", r.filas.size(), wall, Cpu() - c0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) Muere("uso: piso_mes sqlite <archivo>|pg <conninfo> liq|previred <idEmpresa> <anoMes> ...");
  std::unique_ptr<Motor> m;
  // Any first argument other than "sqlite" selects PostgreSQL.
  if (std::string(argv[1]) == "sqlite")
    m = std::make_unique<MotorSqlite>(argv[2]);
  else
    m = std::make_unique<MotorPg>(argv[2]);
  const std::string que = argv[3];
  // std::atoll gives 0 for non-numeric text. The `liq` mode needs eight arguments and `previred`
  // seven.
  const long long emp = std::atoll(argv[4]), mes = std::atoll(argv[5]);
  if (que == "liq" && argc >= 8)
    Liq(*m, emp, mes, std::atoll(argv[6]), std::atoll(argv[7]));
  else if (que == "previred" && argc >= 7)
    Previred(*m, emp, mes, argv[6]);
  else
    Muere("argumentos");
  return 0;
}
