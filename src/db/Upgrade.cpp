// The start-up schema upgrade: version row in Param, steps 1000 to 1041
// written for SQLite and PostgreSQL, each step one transaction.
#include "Upgrade.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QSqlDatabase>
#include <cerrno>
#include <cstdlib>
#include <functional>

#include "AppState.h"
#include "ArchivoNuevo.h"
#include "Db.h"
#include "KovEnv.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "Schema.h"

short gVersionBD = 0;
std::function<void(const QString&)> gUpgradeMsg;
std::function<bool(long, long, long)> gUpgRecalcLiq21227;
std::function<void(int)> gUpgradeExit = [](int code) { std::exit(code); };

namespace {

const QString kSelVersion = QStringLiteral("SELECT Codigo FROM Param WHERE Tipo='VERSIONBD'");

// A column that a step adds: name, portable type, default ("" = none).
struct Col {
  QString name;
  QString type;
  QString def;
};

// One step in the making: its statements run in order on gDbConn inside the
// step's transaction; after the first failure nothing else runs and the step
// is rolled back.
class Step {
 public:
  explicit Step(int number) : number_(number) {
    pg_ = gDbConn->Engine() == DbEngine::PostgreSQL;
  }
  bool pg() const { return pg_; }
  bool ok() const { return ok_; }
  int number() const { return number_; }
  void fail(const QString& why) {
    if (ok_) WriteLogMes(QStringLiteral("CorrigeBaseMsSQL: paso ") + QString::number(number_) + QStringLiteral(": ") + why);
    ok_ = false;
  }

  // Runs a statement (portable DDL tokens allowed); shown = errors also in a box.
  Step& x(const QString& sql, bool shown = false) {
    if (!ok_) return *this;
    const QString text = SchemaDdl(sql, pg_ ? SchemaEngine::Postgres : SchemaEngine::Sqlite);
    if (ExecSql(gDbConn, text, shown || gEnIde) < 0) fail(QStringLiteral("falló [") + text + QLatin1Char(']'));
    return *this;
  }
  // The same statement written once per engine.
  Step& x2(const QString& sqlite, const QString& pgsql, bool shown = false) { return x(pg_ ? pgsql : sqlite, shown); }

  // A statement whose failure the step survives (logged, and shown when asked):
  // it runs under a savepoint so that a failure leaves the rest of the step intact.
  Step& tolerate(const QString& sql, bool shown = false) {
    if (!ok_) return *this;
    if (ExecSql(gDbConn, QStringLiteral("SAVEPOINT upg_stmt"), true) < 0) {
      fail(QStringLiteral("SAVEPOINT"));
      return *this;
    }
    const QString text = SchemaDdl(sql, pg_ ? SchemaEngine::Postgres : SchemaEngine::Sqlite);
    if (ExecSql(gDbConn, text, shown || gEnIde) < 0)
      ExecSql(gDbConn, QStringLiteral("ROLLBACK TO SAVEPOINT upg_stmt"), true);
    if (ExecSql(gDbConn, QStringLiteral("RELEASE SAVEPOINT upg_stmt"), true) < 0) fail(QStringLiteral("RELEASE"));
    return *this;
  }

  // ALTER TABLE ... ADD of columns "NULL Default(x)": rows that exist keep
  // NULL, rows added later take the default.
  Step& add(const QString& table, std::initializer_list<Col> cols) {
    for (const Col& c : cols) {
      if (c.def.isEmpty()) {
        x(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, c.name, c.type));
      } else if (pg_) {
        x(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, c.name, c.type));
        x(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3").arg(table, c.name, c.def));
      } else {
        x(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3 DEFAULT %4").arg(table, c.name, c.type, c.def));
        x(QStringLiteral("UPDATE %1 SET %2=NULL").arg(table, c.name));
      }
    }
    return *this;
  }

  // A line for the monthly log once the step is stored.
  void report(const QString& line) { reports_ << line; }
  const QStringList& reports() const { return reports_; }

  // Rows of a query (fields read with FldVal); an empty list and a failed step
  // when the query fails.
  QList<QVariantList> rows(const QString& sql, bool shown) {
    QList<QVariantList> out;
    if (!ok_) return out;
    RsPtr rs = OpenRs(gDbConn, sql, shown || gEnIde);
    if (!rs) {
      fail(QStringLiteral("falló [") + sql + QLatin1Char(']'));
      return out;
    }
    while (!rs->Eof()) {
      QVariantList r;
      for (int i = 0; i < rs->FieldCount(); ++i) r << FldVal(rs, i);
      out << r;
      rs->MoveNext();
    }
    CloseRs(rs);
    return out;
  }

 private:
  int number_;
  bool pg_ = false;
  bool ok_ = true;
  QStringList reports_;
};

// ------------------------------------------------------------------ views

QString QLastReliqSql(char form) {
  QString s = QStringLiteral(
      "CREATE VIEW QLastReliq AS"
      " SELECT QLastIdReliq.idEmpresa, Reliquidacion.AnoMes AS AnoMesRel, Reliquidacion.Monto AS RelMonto, "
      "Reliquidacion.UTMsMes, Reliquidacion.FijoMes, DetReliq.idDetRel, DetReliq.idReliq"
      ",DetReliq.AnoMes, DetReliq.idEmpl, DetReliq.TotTrib AS RelTotTrib, DetReliq.ImponPrev AS RelImponPrev, "
      "DetReliq.Afp AS RelAfp, DetReliq.Salud AS RelSalud, DetReliq.Impto AS RelImpto"
      ",DetReliq.ImptoCert AS RelImptoCert, DetReliq.SisEmpr AS RelSisEmpr, DetReliq.SisEmpl AS RelSisEmpl, "
      "DetReliq.SegCesEmpr AS RelSegCesEmpr, DetReliq.SegCesEmpl AS RelSegCesEmpl");
  s += form == 'C' ? QStringLiteral(",DetReliq.BaseImpto AS RelBaseImpto, DetReliq.RebZona AS RelRebZona, DetReliq.SegAcc as RelSegAcc")
                   : QStringLiteral(",DetReliq.BaseImpto AS RelBaseImpto, DetReliq.RebZona AS RelRebZona");
  s += QStringLiteral(
      " FROM (QLastIdReliq INNER JOIN DetReliq ON QLastIdReliq.AnoMes = DetReliq.AnoMes AND QLastIdReliq.idReliq = "
      "DetReliq.idReliq AND QLastIdReliq.idEmpl = DetReliq.idEmpl AND QLastIdReliq.idEmpresa = DetReliq.idEmpresa)");
  s += form == 'A' ? QStringLiteral(
                         " INNER JOIN Reliquidacion ON DetReliq.idReliq = Reliquidacion.IdReliq And DetReliq.idEmpresa = "
                         "Reliquidacion.idEmpresa And DetReliq.AnoMes = Reliquidacion.AnoMes And DetReliq.idEmpl = "
                         "Reliquidacion.idEmpl")
                   : QStringLiteral(
                         " INNER JOIN Reliquidacion ON DetReliq.idReliq = Reliquidacion.IdReliq And DetReliq.idEmpresa = "
                         "Reliquidacion.idEmpresa And DetReliq.idEmpl = Reliquidacion.idEmpl");
  return s;
}

// The bonus sums by class over Bonos and BonosAdm (the view QBonos of 1033,
// QUnBonos from 1034 on). UNION ALL: a month whose bonuses and managed
// bonuses give the same sums keeps both rows, so QBonos adds them up.
QString UnBonosBody() {
  auto sums = [](const QString& cls, const QString& val) {
    return QStringLiteral(
               "Sum(CASE WHEN %1=1 THEN %2 ELSE 0 END) AS BImpTrib, Sum(CASE WHEN %1=2 THEN %2 ELSE 0 END) AS "
               "BNoImpNoTrib, Sum(CASE WHEN %1=3 THEN %2 ELSE 0 END) AS BNoImpTrib, Sum(CASE WHEN %1=4 THEN %2 ELSE 0 "
               "END) AS BImpNoTrib")
        .arg(cls, val);
  };
  return QStringLiteral("SELECT b.idEmpresa, b.AnoMes, b.idEmpl, ") + sums(QStringLiteral("b.Imponible"), QStringLiteral("b.Valor")) +
         QStringLiteral(" FROM Bonos b GROUP BY b.idEmpresa, b.AnoMes, b.idEmpl UNION ALL SELECT ba.idEmpresa, ba.AnoMes, ba.idEmpl, ") +
         sums(QStringLiteral("tb.ImponTrib"), QStringLiteral("ba.Valor")) +
         QStringLiteral(" FROM BonosAdm ba INNER JOIN TiposBono tb ON ba.idEmpresa = tb.idEmpresa AND ba.idTBono = tb.idTBono"
                        " GROUP BY ba.idEmpresa, ba.AnoMes, ba.idEmpl");
}

// ------------------------------------------------------------------ steps

// Maps an ARTICFIN article number to its termination-cause code (0 = none).
int ArticToCausal(int code) {
  if (code >= 1 && code <= 6) return code + 2;
  if (code >= 7 && code <= 12) return code + 17;
  if (code == 13 || code == 14) return code - 2;
  if (code == 15 || code == 16) return 13;
  if (code >= 17 && code <= 19) return code - 3;
  if (code == 20) return 18;
  return 0;
}

struct ComunaFix {
  int codComuna;
  int codDT;
  const char* name;
};

const ComunaFix kComunaFix[] = {
    {1401, 1106, nullptr},  {1402, 1102, nullptr},  {1403, 1103, nullptr},  {1404, 1104, nullptr},
    {1405, 1105, nullptr},  {2302, 2105, nullptr},  {4105, 0, "Paihuano"},  {5703, 0, "Llay llay"},
    {5801, 5106, nullptr},  {5802, 5505, nullptr},  {5803, 5507, nullptr},  {5804, 5108, nullptr},
    {8112, 8208, nullptr},  {8314, 0, "Alto Bio Bio"}, {14101, 10501, nullptr}, {14102, 10502, nullptr},
    {14103, 10506, nullptr}, {14104, 10507, nullptr}, {14105, 10508, nullptr}, {14106, 10509, nullptr},
    {14107, 10510, nullptr}, {14108, 10511, nullptr}, {14201, 10504, nullptr}, {14202, 10503, nullptr},
    {14203, 10505, nullptr}, {14204, 10512, nullptr}, {15102, 1202, nullptr},  {15201, 1301, nullptr},
    {15202, 1302, nullptr},  {16102, 8402, nullptr},  {16103, 8406, nullptr},  {16104, 8407, nullptr},
    {16105, 8410, nullptr},  {16106, 8411, nullptr},  {16107, 8413, nullptr},  {16108, 8418, nullptr},
    {16109, 8421, nullptr},  {16201, 8414, nullptr},  {16202, 8403, nullptr},  {16203, 8404, nullptr},
    {16204, 8408, nullptr},  {16205, 8412, nullptr},  {16206, 8415, nullptr},  {16207, 8420, nullptr},
    {16301, 8416, nullptr},  {16302, 8405, nullptr},  {16303, 8409, nullptr},  {16304, 8417, nullptr},
    {16305, 8419, nullptr},
};

const char* const kTiposBonoIdx = "CREATE UNIQUE INDEX %1 @IDX(TiposBono,idx_CodTBono) ON TiposBono ( idEmpresa, CodTBono)";

// Payslips of months with a reduced-hours movement and a licence or an
// absence, stored before their amount of days not worked had a column.
const char* const kSelRecalc21227 =
    "SELECT DISTINCT m.idEmpresa, m.AnoMes, m.idEmpl"
    " FROM ((MovPersonal as m INNER JOIN Resumen as r ON m.IdEmpresa = r.IdEmpresa And m.AnoMes = r.AnoMes And "
    "m.idEmpl = r.idEmpl)"
    " LEFT JOIN Licencias as l ON m.IdEmpresa = l.IdEmpresa And m.AnoMes = l.AnoMes And m.idEmpl = l.idEmpl)"
    " LEFT JOIN DiasLibres as d ON m.IdEmpresa = d.IdEmpresa And m.AnoMes = d.AnoMes And m.idEmpl = d.idEmpl"
    " WHERE r.ValNoTrab21227 is NULL And m.TipoMov = 15 And (Not l.idEmpl Is NULL Or d.Tipo IN (4,6) )"
    " ORDER BY m.idEmpresa, m.AnoMes, m.idEmpl";
// The Param row that marks the recomputation as pending.
const char* const kTipoRecalc21227 = "RECALC21227";

// The calculation reads tables and columns of later steps, so the payslips
// are recomputed once the schema is complete (RecalcPendiente21227); the
// step leaves a mark that survives a stop before then.
void Step1017(Step& s) {
  s.add(QStringLiteral("Resumen"), {{"ValNoTrab21227", "INTEGER", ""}});
  const auto rows = s.rows(QLatin1String(kSelRecalc21227), true);
  if (!s.ok() || rows.isEmpty()) return;
  if (!gUpgRecalcLiq21227) {
    // The payroll engine is not part of this build: leave the step undone
    // rather than skip payslips that need their new amount.
    s.fail(QStringLiteral("hay ") + StrNum(rows.size()) +
           QStringLiteral(" liquidaciones que recalcular y el cálculo de liquidaciones no está disponible"));
    return;
  }
  s.x(QStringLiteral("INSERT INTO Param (idEmpresa,Tipo,Codigo,Valor) VALUES (-1,'%1',0,'Recálculo de liquidaciones "
                     "pendiente')")
          .arg(QLatin1String(kTipoRecalc21227)));
}

// Recomputes the payslips step 1017 left pending, with the complete schema;
// one that fails is logged and keeps its row. The mark goes when every
// payslip has been tried.
void RecalcPendiente21227() {
  RsPtr rs = OpenRs(gDbConn,
                    QStringLiteral("SELECT Codigo FROM Param WHERE idEmpresa=-1 AND Tipo='%1'")
                        .arg(QLatin1String(kTipoRecalc21227)),
                    false);
  if (!rs) return;
  const bool pendiente = !rs->Eof();
  CloseRs(rs);
  if (!pendiente) return;
  if (!gUpgRecalcLiq21227) {
    WriteLogMes(QStringLiteral("CorrigeBaseMsSQL: recálculo del paso 1017 pendiente, el cálculo de liquidaciones no "
                               "está disponible"));
    return;
  }
  rs = OpenRs(gDbConn, QLatin1String(kSelRecalc21227), false);
  if (!rs) return;
  QList<QVariantList> rows;
  for (; !rs->Eof(); rs->MoveNext()) rows << QVariantList{FldVal(rs, 0), FldVal(rs, 1), FldVal(rs, 2)};
  CloseRs(rs);
  const long keep = gIdEmpresa;
  for (const QVariantList& r : rows) {
    if (gDbConn->Lost()) return;
    const long emp = r.value(0).toLongLong(), am = r.value(1).toLongLong(), empl = r.value(2).toLongLong();
    gIdEmpresa = emp;
    if (!gUpgRecalcLiq21227(emp, am, empl))
      WriteLogMes(QStringLiteral("CorrigeBaseMsSQL: paso 1017 sin recálculo para ") + StrNum(emp) + QLatin1Char('/') + StrNum(am) +
                  QLatin1Char('/') + StrNum(empl));
  }
  gIdEmpresa = keep;
  ExecSql(gDbConn,
          QStringLiteral("DELETE FROM Param WHERE idEmpresa=-1 AND Tipo='%1'").arg(QLatin1String(kTipoRecalc21227)),
          false);
}

// One attendance row per employee and month, kept by a unique key: two saves
// at the same instant can no longer both insert. Rows an employee-month holds
// twice already are merged first into the latest (the highest id), each
// dropped row logged with its values.
void Step1038(Step& s) {
  const QString igual = QStringLiteral("d.idEmpresa=AsistDiario.idEmpresa AND d.AnoMes=AsistDiario.AnoMes AND "
                                       "d.idEmpl=AsistDiario.idEmpl AND d.idAsist>AsistDiario.idAsist");
  const auto sobran = s.rows(QStringLiteral("SELECT idAsist, idEmpresa, AnoMes, idEmpl, DiasTrab, DiasFest, Diario FROM AsistDiario "
                                            "WHERE EXISTS (SELECT 1 FROM AsistDiario d WHERE ") +
                                 igual + QStringLiteral(") ORDER BY idEmpresa, AnoMes, idEmpl, idAsist"),
                             true);
  for (const QVariantList& r : sobran)
    WriteLogMes(QStringLiteral("CorrigeBaseMsSQL: paso 1038: asistencia repetida eliminada, se conserva la última: idAsist=") +
                r.value(0).toString() + QStringLiteral(", empresa ") + r.value(1).toString() + QStringLiteral(", mes ") +
                r.value(2).toString() + QStringLiteral(", empleado ") + r.value(3).toString() + QStringLiteral(", días ") +
                r.value(4).toString() + QStringLiteral(", festivos ") + r.value(5).toString() + QStringLiteral(", marcas ") +
                r.value(6).toString());
  if (!sobran.isEmpty())
    s.x(QStringLiteral("DELETE FROM AsistDiario WHERE EXISTS (SELECT 1 FROM AsistDiario d WHERE ") + igual + QStringLiteral(")"),
        true);
  s.x(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS @IDX(AsistDiario,ux_EmplMes) ON AsistDiario (idEmpresa, idEmpl, AnoMes)"), true);
}

// The text cut at a word so that it holds at most n characters.
QString CortaEnPalabra(const QString& t, int n) {
  if (t.size() <= n) return t;
  const int sp = t.lastIndexOf(QLatin1Char(' '), n);
  return (sp > 0 ? t.left(sp) : t.left(n)).trimmed();
}

// The catalogue of termination causes of data/seed/causales-termino.csv:
// every cause whose number the table lacks is added; the rows a database
// already holds keep their texts. One line may stand for two numbers
// ("15;16"): the letters a) and b) of one article, each a row of its own.
void Step1036(Step& s) {
  const QList<QStringList> csv = SchemaCsvRows(QStringLiteral(":/data/seed/causales-termino.csv"));
  if (csv.size() < 2) {
    s.fail(QStringLiteral("no se pudo leer causales-termino.csv"));
    return;
  }
  const QStringList head = csv.first();
  const int cCod = head.indexOf(QStringLiteral("codigo_programa")), cId = head.indexOf(QStringLiteral("idcausal_programa")),
            cRef = head.indexOf(QStringLiteral("referencia")), cLey = head.indexOf(QStringLiteral("causal_ley")),
            cCausa = head.indexOf(QStringLiteral("causa_programa")), cDesc = head.indexOf(QStringLiteral("descrip_programa"));
  if (cCod < 0 || cId < 0 || cRef < 0 || cLey < 0 || cCausa < 0 || cDesc < 0) {
    s.fail(QStringLiteral("faltan columnas en causales-termino.csv"));
    return;
  }
  QSet<int> hay;
  for (const QVariantList& r : s.rows(QStringLiteral("SELECT idCausal FROM CausalesFin"), true)) hay.insert(r.value(0).toInt());
  for (int i = 1; i < csv.size() && s.ok(); ++i) {
    const QStringList& r = csv[i];
    const auto f = [&](int c) { return c < r.size() ? r[c].trimmed() : QString(); };
    const QStringList ids = f(cId).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QString ley = f(cLey);
    for (int k = 0; k < ids.size(); ++k) {
      const int id = ids[k].trimmed().toInt();
      if (id <= 0 || hay.contains(id)) continue;
      QString causa = f(cCausa).isEmpty() ? f(cRef) : f(cCausa);
      QString descrip = f(cDesc).isEmpty() ? ley : f(cDesc);
      if (ids.size() > 1 && f(cDesc).isEmpty()) {
        // The article's opening words and the row's own letter.
        const QString letra = QString(QChar(u'a' + k)) + QStringLiteral(")");
        const int ini = ley.indexOf(QLatin1Char(' ') + letra);
        const int sig = ley.indexOf(QLatin1Char(' ') + QString(QChar(u'a' + k + 1)) + QStringLiteral(")"));
        if (ini > 0) {
          const int iniA = ley.indexOf(QStringLiteral(" a)"));
          QString parte = ley.mid(ini + 1, sig > ini ? sig - ini - 1 : -1).trimmed();
          if (parte.endsWith(QStringLiteral(", y"))) parte.chop(3);
          descrip = ley.left(iniA).trimmed() + QLatin1Char(' ') + parte;
        }
        if (f(cCausa).isEmpty()) causa += QStringLiteral(" letra ") + letra;
      }
      descrip = CortaEnPalabra(descrip, 200);
      s.x(QStringLiteral("INSERT INTO CausalesFin (idCausal, CodCausal, Causa, Descrip) VALUES (") + StrNum(id) +
              QStringLiteral(", ") + StrNum(f(cCod).toInt()) + QStringLiteral(", '") +
              SqlEncStr(causa.left(50), false, gDbConn->Dialect()) + QStringLiteral("', '") +
              SqlEncStr(descrip, false, gDbConn->Dialect()) + QStringLiteral("')"),
          true);
      hay.insert(id);
    }
  }
}

// A step that completes what the shipped seed gives (not in a base whose legal
// values are left to the user, as tests make it): completa's lines go to the
// monthly log after the commit, or `nada` (when given) if it filled nothing.
void PasoSemilla(Step& s, const std::function<bool(QSqlDatabase&, QStringList*, QString*)>& completa, const QString& nada) {
  if (!gSeedValoresLegales) return;
  QSqlDatabase db = gDbConn->Database();
  QStringList hechos;
  QString err;
  if (!completa(db, &hechos, &err)) {
    s.fail(err);
    return;
  }
  if (hechos.isEmpty() && !nada.isEmpty()) hechos << nada;
  for (const QString& h : hechos) s.report(h);
}

// The legal values a newer seed carries (monthly values with the minimums
// for workers under 18 and over 65 and the update factors, family-allowance
// brackets, SIS rates, APV institutions) where the database lacks them; a
// value it stores stays. The seed of the versions before held the brackets
// of July 2024 alone and carried them on: the months that still hold them are
// recorded as the seed's first, so that the set in force replaces them where
// no company closed the month, while a set the user typed stays. A base whose
// legal values are left to the user (tests) receives none, as when it was made.
void Step1037(Step& s) {
  PasoSemilla(
      s,
      [](QSqlDatabase& db, QStringList* hechos, QString* err) {
        return SchemaRegistraTramosSemillaAnterior(db, err) && SchemaCompletaValoresLegales(db, false, hechos, err);
      },
      QStringLiteral("ningún valor legal que completar"));
}

// The record of what the seed wrote into each month's family-allowance
// brackets, for a database made or upgraded before it existed: the months
// that hold the set in force as the seed writes it. A month holding other
// figures was typed by the user and stays out, so no later seed replaces it.
void Step1039(Step& s) {
  PasoSemilla(s, SchemaRegistraTramosSemilla, QString());
}

// The month-end UF and the UTM from January 2018 where a month's cell is
// empty or 0; a value stored or typed stays, and nothing else is completed.
void Step1040(Step& s) {
  PasoSemilla(s, SchemaCompletaUfUtm, QStringLiteral("ninguna UF ni UTM que completar"));
}

// Chile's national holidays in the years of the shipped file that hold no
// date; a year holding any date (one the user added, or the rest after he
// removed some) stays as it is.
void Step1041(Step& s) {
  PasoSemilla(s, SchemaCompletaFeriados, QStringLiteral("ningún año sin feriados que completar"));
}

void Step1018(Step& s) {
  for (const char* t : {"AFP", "Isapres", "Cajas", "ExCajasReg", "Mutual"}) {
    const QString table = QLatin1String(t);
    s.add(table, {{"CodDT", "INTEGER", "0"}});
    s.x(QStringLiteral("CREATE INDEX @IDX(%1,idx_CodDT) ON %1 (CodDT)").arg(table));
  }
  s.x(QStringLiteral("CREATE TABLE CausalesFin ( idCausal integer, CodCausal integer, Causa @TEXT(50), Descrip @TEXT(200) NULL, "
                     "CONSTRAINT idx_Id PRIMARY KEY (idCausal) )"));
  s.x(QStringLiteral("CREATE INDEX @IDX(CausalesFin,idx_Cod) ON CausalesFin (CodCausal) "));
  const auto rows = s.rows(QStringLiteral("SELECT Codigo, Valor FROM Param WHERE idEmpresa=-1 AND Tipo='ARTICFIN'"), true);
  for (const QVariantList& r : rows) {
    const int code = static_cast<short>(r.value(0).toInt());
    const int causal = ArticToCausal(code);
    if (causal == 0) continue;
    // A text without "##" is all cause, with an empty description.
    const QString valor = r.value(1).toString();
    const int sep = valor.indexOf(QLatin1String("##"));
    const QString causa = sep >= 0 ? valor.left(sep) : valor;
    const QString descrip = sep >= 0 ? valor.mid(sep + 2) : QString();
    s.x(QStringLiteral("INSERT INTO CausalesFin (idCausal, CodCausal, Causa, Descrip ) VALUES( ") + StrNum(code) +
            QStringLiteral(", ") + StrNum(causal) + QStringLiteral(",'") + SqlEncStr(causa, false, gDbConn->Dialect()) +
            QStringLiteral("','") + SqlEncStr(descrip, false, gDbConn->Dialect()) + QStringLiteral("')"),
        true);
  }
  s.x(QStringLiteral("INSERT INTO CausalesFin (idCausal, CodCausal, Causa, Descrip ) VALUES"
                     " (21,  19, 'Art. 161 Inciso Segundo', 'Desahucio Escrito del Empleador' )"),
      true);
  s.x(QStringLiteral("INSERT INTO CausalesFin (idCausal, CodCausal, Causa, Descrip ) VALUES (22,  20, 'Art. 163 Bis', '") +
          SqlEncStr(QStringLiteral("Procedimiento Concursal de Liquidación"), false, gDbConn->Dialect()) + QStringLiteral("' )"),
      true);
}

void Step1019(Step& s) {
  s.x(QStringLiteral("CREATE TABLE CiasCovid ( idCiaCovid @IDENTITY_PK(PK_CiasCovid), CiaCovid @TEXT(30), "
                     "CodPrevired integer NULL, CodDT integer NULL )"));
  s.x(QStringLiteral("CREATE UNIQUE INDEX @IDX(CiasCovid,idx_Nom) ON CiasCovid (CiaCovid) "));
  s.x(QStringLiteral("CREATE INDEX @IDX(CiasCovid,idx_CodPr) ON CiasCovid (CodPrevired)"));
  s.x(QStringLiteral("CREATE INDEX @IDX(CiasCovid,idx_CodDT) ON CiasCovid (CodDT)"));
  s.x(QStringLiteral("INSERT INTO CiasCovid (CiaCovid, CodPrevired, CodDT ) VALUES ('Consorcio Seguros', 111, NULL)"));
  s.x(QStringLiteral("INSERT INTO CiasCovid (CiaCovid, CodPrevired, CodDT ) VALUES ('Bci Seguros', 103, NULL)"));
  s.add(QStringLiteral("Empleados"), {{"TipoJorn", "SMALLINT", "0"},
                                      {"TipoDiscap", "SMALLINT", "0"},
                                      {"TasaIndemTE", "@REAL", "0"},
                                      {"CodSind", "SMALLINT", "0"}});
  s.add(QStringLiteral("Resumen"), {{"IndemTE", "INTEGER", "0"},
                                    {"CotAdicAfp", "INTEGER", "0"},
                                    {"ImponSIS", "INTEGER", "0"},
                                    {"MontoCovid", "INTEGER", "0"}});
  s.add(QStringLiteral("Bonos"), {{"CodLRE", "SMALLINT", "0"}});
  s.add(QStringLiteral("Descuentos"), {{"CodLRE", "SMALLINT", "0"}});
  s.x(QStringLiteral("CREATE TABLE Sindicatos (idSindic @IDENTITY_NOKEY, idEmpresa INTEGER NOT NULL, RutSind INTEGER NOT NULL, "
                     "CodSind SMALLINT NOT NULL, Sindicato @TEXT(30) NOT NULL, CONSTRAINT PK_Sindicatos @PK(idEmpresa, RutSind ) )"));
  s.x(QStringLiteral("CREATE UNIQUE INDEX @IDX(Sindicatos,idx_Rut) ON Sindicatos (idEmpresa, CodSind)"));
  s.x(QStringLiteral("CREATE UNIQUE INDEX @IDX(Sindicatos,idx_Corr) ON Sindicatos (idSindic)"));
  s.add(QStringLiteral("EmplHist"), {{"TasaIndemTE", "@REAL", "0"}, {"CodSind", "SMALLINT", "0"}});
  s.add(QStringLiteral("Sueldos"), {{"AdicAfp", "SMALLINT", "0"}, {"SegCovid", "SMALLINT", "0"}});
  s.add(QStringLiteral("AnoMesEmpr"), {{"idCiaCovid", "SMALLINT", "0"}, {"PrimaCovid", "@REAL", "0"}});
}

void Step1020(Step& s) {
  s.add(QStringLiteral("Sueldos"), {{"AFP_FCS", "SMALLINT", "0"}});
  s.add(QStringLiteral("Comunas"), {{"CodDT", "INTEGER", "0"}});
  s.x(QStringLiteral("UPDATE Comunas SET CodDT=CodComuna"));
  for (const ComunaFix& f : kComunaFix) {
    if (f.codComuna < 1) break;
    if (f.codDT > 0)
      s.x(QStringLiteral("UPDATE Comunas SET CodDT = ") + StrNum(f.codDT) + QStringLiteral(" WHERE CodComuna=") + StrNum(f.codComuna));
    else
      s.x(QStringLiteral("UPDATE Comunas SET Comuna = '") + SqlEncStr(QString::fromUtf8(f.name), false, gDbConn->Dialect()) +
          QStringLiteral("' WHERE CodComuna=") + StrNum(f.codComuna));
  }
}

void Step1027(Step& s) {
  s.add(QStringLiteral("Paises"), {{"Nacionalidad", "@TEXT(30)", ""}});
  const char* const paises[][3] = {{"Chile", "CL", "Chileno(a)"},        {"Argentina", "AR", "Argentino(a)"},
                                   {"Bolivia", "BO", "Boliviano(a)"},     {"Perú", "PE", "Peruano(a)"},
                                   {"Haití", "HT", "Haitiano(a)"},        {"Venezuela", "VE", "Venezolano(a)"},
                                   {"Colombia", "CO", "Colombiano(a)"},   {"España", "ES", "Español(a)"}};
  for (const auto& p : paises)
    s.x(QStringLiteral("INSERT INTO Paises (Pais, CodPais, Nacionalidad) VALUES ('%1', '%2', '%3')")
            .arg(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2])));
  // Step 1009 added idPais already; an older database may lack it.
  if (s.ok() && !SchemaHasColumn(gDbConn->Database(), QStringLiteral("Empleados"), QStringLiteral("idPais")))
    s.add(QStringLiteral("Empleados"), {{"idPais", "SMALLINT", ""}});
  const auto rows = s.rows(QStringLiteral("SELECT idPais FROM Paises WHERE CodPais='CL'"), true);
  const int idChile = rows.isEmpty() ? 0 : static_cast<short>(rows.first().value(0).toInt());
  if (idChile > 0)
    s.x(QStringLiteral("UPDATE Empleados SET idPais=") + StrNum(idChile) + QStringLiteral(" WHERE Nacional IN (0,16)"), true);
}

void Step1031(Step& s) {
  s.add(QStringLiteral("Comunas"), {{"CodDT2", "SMALLINT", ""}});
  s.add(QStringLiteral("Empresas"), {{"DirecNro", "@TEXT(15)", ""}, {"DirecOfi", "@TEXT(15)", ""}});
  s.add(QStringLiteral("Paises"), {{"CodDT", "SMALLINT", ""}});
  s.add(QStringLiteral("Empleados"), {{"DirecNro", "@TEXT(15)", ""}, {"DirecDpto", "@TEXT(15)", ""}});
  s.add(QStringLiteral("Descuentos"), {{"Proporc", "SMALLINT", ""}});
  s.x(QStringLiteral("CREATE TABLE TiposBono (idTBono @IDENTITY_NOKEY, idEmpresa INTEGER NOT NULL, CodTBono @TEXT(10), "
                     "Descrip @TEXT(50) NOT NULL, ImponTrib SMALLINT, SemCorrida SMALLINT, Gratif SMALLINT, HExtra SMALLINT"
                     ", Proporc SMALLINT, bInverso SMALLINT, CodLRE INTEGER, Finiq SMALLINT, Fijo SMALLINT, Vigente SMALLINT, "
                     "CONSTRAINT PK_TBono @PK(idEmpresa, idTBono) )"),
      true);
  s.x(QStringLiteral("INSERT INTO TiposBono (idEmpresa, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, Proporc, bInverso, CodLRE)"
                     " SELECT DISTINCT idEmpresa, Descrip, Imponible as ImponTrib, SemCorrida, Gratif, HExtra, Proporc, bInverso, CodLRE"
                     " FROM Bonos"),
      true);
  s.x2(QStringLiteral("UPDATE TiposBono SET CodTBono='Bono ' || substr('0000' || idTBono, -4)"),
       QStringLiteral("UPDATE TiposBono SET CodTBono='Bono ' || right('0000' || idTBono::text, 4)"), true);
  s.x(QStringLiteral("UPDATE TiposBono SET CodTBono='AJT_SLD' WHERE bInverso <> 0"), true);
  s.x(QStringLiteral("UPDATE TiposBono SET Vigente=1 FROM Bonos b WHERE TiposBono.idEmpresa=b.idEmpresa And "
                     "TiposBono.Descrip=b.Descrip AND b.AnoMes > ") +
          StrNum((QDate::currentDate().year() - 2) * 100L),
      true);
  s.x2(QStringLiteral("UPDATE TiposBono SET Descrip=Descrip || ' ' || idTBono"),
       QStringLiteral("UPDATE TiposBono SET Descrip=CAST(Descrip AS text) || ' ' || CAST(idTBono AS text)"), true);
  // Fails when a company has two net-pay adjustment types (both 'AJT_SLD');
  // the next step renames them and makes the index again.
  s.tolerate(QString::fromLatin1(kTiposBonoIdx).arg(QString()), true);
  s.x(QStringLiteral("CREATE TABLE BonosAdm ( idBonoAdm @IDENTITY_NOKEY, idEmpresa INTEGER NOT NULL, idEmpl INTEGER NOT NULL, "
                     "AnoMes INTEGER NOT NULL, idTBono INTEGER NOT NULL, TipoValor SMALLINT, Monto FLOAT, Valor FLOAT, Cuota SMALLINT"
                     ", CONSTRAINT PK_BonosAdm @PK(idEmpresa, idBonoAdm ) )"),
      true);
  s.x(QStringLiteral("CREATE INDEX @IDX(BonosAdm,idx_BonoAdm) ON BonosAdm ( idEmpresa, idEmpl, AnoMes )"), true);
  s.x(QStringLiteral(
          "CREATE TABLE ContrMasiv (idContr @IDENTITY_PK(PK_ContrMasiv), idEmpresa INTEGER NOT NULL, idEmpl INTEGER NOT NULL, "
          "CodCatContr SMALLINT, CodComuContr SMALLINT, DNI @TEXT(15), Calle @TEXT(80)"
          ", NroCalle @TEXT(8), Dpto @TEXT(8), CodDiscap SMALLINT, CodInval SMALLINT, Funciones @TEXT(300), CodSubContr SMALLINT, "
          "RutEmprPrin INTEGER, EmpServTrans SMALLINT"
          ", RutEmprUsuaria INTEGER, ComuFaena SMALLINT, CalleFaena @TEXT(80), NroCalleFaena @TEXT(8), DptoFaena @TEXT(8), "
          "ZonaGeo1 SMALLINT, ZonaGeo2 SMALLINT, ZonaGeo3 SMALLINT"
          ", ZonaGeo4 SMALLINT, ZonaGeo5 SMALLINT, MontoImpon INTEGER, CodHaber1 SMALLINT, Monto1 INTEGER, PerDeveng1 SMALLINT, "
          "CodHaber2 SMALLINT, Monto2 INTEGER, PerDeveng2 SMALLINT"
          ", CodHaber3 SMALLINT, Monto3 INTEGER, PerDeveng3 SMALLINT, CodHaber4 SMALLINT, Monto4 INTEGER, PerDeveng4 SMALLINT, "
          "CodHaber5 SMALLINT, Monto5 INTEGER, PerDeveng5 SMALLINT"
          ", GratifFPago SMALLINT, GratifMod @TEXT(2000), GratifPerPago SMALLINT, RemPrePago SMALLINT, RemDiaPago SMALLINT, "
          "RemFPago SMALLINT, RemAntic SMALLINT, RemuOtrosPact @TEXT(2000), CodTipoJorn SMALLINT"
          ", ResolJorn @TEXT(12), FecResol INTEGER, DurJorn SMALLINT, Turnos SMALLINT, TmColac SMALLINT, TmColacImp SMALLINT, "
          "TmColacNoImp SMALLINT, CodRotac SMALLINT"
          ", NroDiasJorn SMALLINT, LunIni SMALLINT, LunFin SMALLINT, MarIni SMALLINT, MarFin SMALLINT, MieIni SMALLINT, MieFin SMALLINT"
          ", JueIni SMALLINT, JueFin SMALLINT, VieIni SMALLINT, VieFin SMALLINT, SabIni SMALLINT, SabFin SMALLINT, DomIni SMALLINT, "
          "DomFin SMALLINT"
          ", OtroIndem SMALLINT, OtroFeria SMALLINT, OtroNegoc SMALLINT, OtroPropInt SMALLINT, OtroLicMed SMALLINT, OtroSalaCuna SMALLINT"
          ", OtroPermis SMALLINT, OtroCondEspec SMALLINT, OtroSegur SMALLINT, OtroStock SMALLINT, OtroIntrCol SMALLINT, "
          "Afecto_A SMALLINT, FecIniInstrCol INTEGER"
          ", FecFinInstrCol INTEGER ) "),
      true);
  s.x(QStringLiteral("CREATE UNIQUE INDEX @IDX(ContrMasiv,idx_Empl) ON ContrMasiv ( idEmpresa, idEmpl)  "), true);
}

void RunStepBody(int n, Step& s) {
  switch (n) {
    case 1000:
      s.add(QStringLiteral("Empleados"), {{"AjVacaProg", "SMALLINT", "0"}});
      break;
    case 1001:
      s.add(QStringLiteral("Sueldos"), {{"RebBImptoEx", "INTEGER", "0"}});
      s.add(QStringLiteral("RH_AdicEmpl"), {{"Pais", "@TEXT(25)", ""}, {"idPais", "SMALLINT", ""}, {"Pasaporte", "@TEXT(15)", ""}});
      s.add(QStringLiteral("Empleados"), {{"SinImpto", "SMALLINT", "0"}});
      s.x(QStringLiteral("CREATE TABLE Paises ( idPais @IDENTITY_PK(PK_Paises), Pais @TEXT(20) NULL, CodPais @TEXT(3) NULL )"));
      s.x(QStringLiteral("CREATE UNIQUE INDEX @IDX(Paises,idx_Cod) ON Paises (CodPais)"));
      break;
    case 1002:
      s.add(QStringLiteral("Reliquidacion"), {{"DifSegAcc", "INTEGER", "0"}});
      s.add(QStringLiteral("DetReliq"), {{"SegAcc", "INTEGER", "0"}});
      break;
    case 1003:
      s.x(QStringLiteral("DROP INDEX IF EXISTS @IDX(Sucursales,idxCSuc)"));
      break;
    case 1005:
      // CCostos grows to 150 characters: the column's text type has no length
      // limit on either engine, so only the new column is added.
      s.add(QStringLiteral("Resumen"), {{"DiasTrabLiq", "@REAL", "-1"}});
      break;
    case 1006:
      s.add(QStringLiteral("Empresas"), {{"Estado", "SMALLINT", "0"}});
      s.x(QStringLiteral("UPDATE Empresas SET Estado=0"));
      break;
    case 1007:
      s.add(QStringLiteral("RH_ExamenMutual"), {{"FechaVenc", "INTEGER", "0"}});
      s.x(QStringLiteral("UPDATE RH_ExamenMutual SET FechaVenc=0"));
      break;
    case 1008:
      s.add(QStringLiteral("Reliquidacion"), {{"DifSISEmpr", "INTEGER", "0"}});
      s.x(QStringLiteral("UPDATE Reliquidacion SET DifSISEmpr=0"));
      s.x(QStringLiteral("DROP TABLE IF EXISTS tmpReliq"));
      s.x(QStringLiteral("CREATE TABLE tmpReliq AS SELECT d.idReliq, d.idEmpresa, d.idEmpl, Sum(d.SisEmpr) - Sum(r.CotSisEmpr) as DifSIS, "
                         "Count(*) as N, Min(d.AnoMes) as nAnoMes, Max(d.AnoMes) as xAnoMes"
                         " FROM DetReliq as d INNER JOIN Resumen as r ON d.AnoMes = r.AnoMes AND d.idEmpl = r.idEmpl AND "
                         "d.idEmpresa = r.idEmpresa AND d.AnoMes = r.AnoMes"
                         " GROUP BY d.idReliq, d.idEmpresa, d.idEmpl"
                         " HAVING Sum(d.SisEmpr) - Sum(r.CotSISEmpr) <> 0"));
      s.x(QStringLiteral("UPDATE Reliquidacion SET DifSISEmpr=t.DifSIS FROM tmpReliq as t WHERE Reliquidacion.idReliq=t.idReliq "
                         "And Reliquidacion.idEmpresa=t.idEmpresa And Reliquidacion.idEmpl=t.idEmpl"));
      s.x(QStringLiteral("DROP TABLE tmpReliq"));
      break;
    case 1009:
      s.add(QStringLiteral("Empleados"), {{"SueldoBaseContr", "INTEGER", ""}, {"idPais", "SMALLINT", "0"}});
      break;
    case 1010:
      // SQLite keeps any integer in the column already.
      if (s.pg()) s.x(QStringLiteral("ALTER TABLE Bonos ALTER COLUMN bInverso TYPE SMALLINT"));
      break;
    case 1011:
      s.x(QStringLiteral("CREATE TABLE ParamEmp (idEmpresa SMALLINT NOT NULL, Tipo @TEXT(10) NOT NULL, Codigo INTEGER NOT NULL, "
                         "Valor @TEXT(50) NULL,CONSTRAINT PK_ParamEmp PRIMARY KEY ( idEmpresa, Tipo, Codigo ) )"));
      break;
    case 1012:
      s.add(QStringLiteral("EmplHist"), {{"SinImpto", "SMALLINT", "0"}});
      s.x(QStringLiteral("DROP VIEW IF EXISTS QLastReliq"));
      s.x(QLastReliqSql('A'));
      break;
    case 1013:
      s.add(QStringLiteral("Prestamos"), {{"Valor", "INTEGER", "0"}});
      s.add(QStringLiteral("Descuentos"), {{"Valor", "INTEGER", "0"}});
      s.add(QStringLiteral("Resumen"), {{"ImponPactado21227", "INTEGER", "0"},
                                        {"ImponAfp21227", "INTEGER", "0"},
                                        {"ImponSC21227", "INTEGER", "0"},
                                        {"CotAfp21227", "INTEGER", "0"},
                                        {"CotSIS21227", "INTEGER", "0"},
                                        {"CotSalud21227", "INTEGER", "0"},
                                        {"CotAcc21227", "INTEGER", "0"},
                                        {"CotCCAF21227", "INTEGER", "0"},
                                        {"CotSCesTrab21227", "INTEGER", "0"},
                                        {"CotSCesEmpr21227", "INTEGER", "0"}});
      s.add(QStringLiteral("MovPersonal"), {{"Reduc21227", "@REAL", "0"},
                                            {"ImponPactado", "INTEGER", "0"},
                                            {"PRenta21227", "@REAL", "0"},
                                            {"PlanUF21227", "@REAL", "0"},
                                            {"PagoAFC21227", "INTEGER", "0"}});
      s.x(QStringLiteral("CREATE VIEW QMov21227 AS SELECT IdMovPersonal, IdEmpl, AnoMes, TipoMov, Desde, Hasta, IdEmpresa, Reduc21227, "
                         "ImponPactado FROM MovPersonal WHERE TipoMov Between 13 And 15"));
      break;
    case 1014:
      s.x(QStringLiteral("DROP VIEW IF EXISTS QMov21227"));
      s.x(QStringLiteral("CREATE VIEW QMov21227 AS SELECT * FROM MovPersonal WHERE TipoMov Between 13 And 15"));
      break;
    case 1015:
      s.x(QStringLiteral("DROP VIEW IF EXISTS QLastReliq"));
      s.x(QLastReliqSql('B'));
      break;
    case 1016:
      s.x(QStringLiteral("DROP VIEW IF EXISTS QLastReliq"));
      s.x(QLastReliqSql('C'));
      s.add(QStringLiteral("Resumen"), {{"SubLiquido", "INTEGER", ""}});
      break;
    case 1017:
      Step1017(s);
      break;
    case 1018:
      Step1018(s);
      break;
    case 1019:
      Step1019(s);
      break;
    case 1020:
      Step1020(s);
      break;
    case 1021:
      s.add(QStringLiteral("Sucursales"), {{"CodComuna", "INTEGER", "0"}});
      // Every branch takes the code of its commune (UPDATE ... FROM on both engines).
      s.x(QStringLiteral("UPDATE Sucursales SET CodComuna=c.CodComuna FROM Comunas as c WHERE Sucursales.idComuna=c.idComuna"));
      break;
    case 1022:
      s.x(QStringLiteral("CREATE TABLE Email ( idEmail @IDENTITY_NOKEY, idUser integer NOT NULL, nFrom @TEXT(110), eFrom @TEXT(110), "
                         "eReplyTo @TEXT(110) NULL, Smtp @TEXT(110), Port smallint, SSL smallint, Autent smallint, Copy smallint, "
                         "Account @TEXT(110), Passw @TEXT(200) NULL, CONSTRAINT idx_User @PK(idUser) )"));
      break;
    case 1023:
      s.add(QStringLiteral("Sueldos"), {{"CodBonoLRE", "SMALLINT", "0"}});
      s.add(QStringLiteral("Sueldos"), {{"Retenc3P", "SMALLINT", "0"}});
      s.add(QStringLiteral("Resumen"), {{"Retenc3P", "INTEGER", "0"}});
      break;
    case 1024:
      s.add(QStringLiteral("Empleados"), {{"MesesPrevios", "SMALLINT", "0"}});
      break;
    case 1025:
      s.add(QStringLiteral("Empleados"), {{"BaseVacaAnual", "SMALLINT", "0"}});
      break;
    case 1026:
      s.add(QStringLiteral("Resumen"), {{"ImponAcc21227", "INTEGER", "0"}});
      break;
    case 1027:
      Step1027(s);
      break;
    case 1028:
      s.add(QStringLiteral("Reliquidacion"), {{"Retenc3P", "INTEGER", "0"}});
      s.add(QStringLiteral("Resumen"), {{"RelRetenc3P", "INTEGER", "0"}});
      break;
    case 1029:
      s.add(QStringLiteral("Reliquidacion"), {{"DifRetenc3P", "INTEGER", ""},
                                              {"ImpTrib", "SMALLINT", ""},
                                              {"Fecha", "INTEGER", ""},
                                              {"FVersion", "INTEGER", ""},
                                              {"DifCCAF", "INTEGER", ""}});
      // The column's default goes with the column on both engines: no
      // constraint name to look up.
      s.x(QStringLiteral("ALTER TABLE Reliquidacion DROP COLUMN Retenc3P"));
      s.x(QStringLiteral("UPDATE Reliquidacion SET ImpTrib=1 WHERE ImpTrib Is NULL OR ImpTrib = 0"), true);
      s.add(QStringLiteral("DetReliq"), {{"Retenc3P", "INTEGER", "0"}, {"CCAF", "INTEGER", "0"}});
      break;
    case 1030:
      s.add(QStringLiteral("Bonos"), {{"Cuota", "INTEGER", ""}});
      break;
    case 1031:
      Step1031(s);
      break;
    case 1032:
      s.x2(QStringLiteral("UPDATE TiposBono SET CodTBono='AJSLD ' || substr('0000' || idTBono, -4) WHERE bInverso <> 0"),
           QStringLiteral("UPDATE TiposBono SET CodTBono='AJSLD ' || right('0000' || idTBono::text, 4) WHERE bInverso <> 0"), true);
      s.tolerate(QString::fromLatin1(kTiposBonoIdx).arg(QStringLiteral("IF NOT EXISTS")));
      break;
    case 1033:
      s.x(QStringLiteral("UPDATE CausalesFin SET Causa='Art. 161 Inciso Primero' WHERE idCausal=20"), true);
      s.x(QStringLiteral("DROP VIEW IF EXISTS QBonos"));
      s.x(QStringLiteral("CREATE VIEW QBonos AS ") + UnBonosBody());
      break;
    case 1034:
      if (s.pg()) {
        s.x(QStringLiteral("ALTER VIEW QBonos RENAME TO QUnBonos"));
      } else {
        // SQLite cannot rename a view: make it again under the new name.
        s.x(QStringLiteral("DROP VIEW QBonos"));
        s.x(QStringLiteral("CREATE VIEW QUnBonos AS ") + UnBonosBody());
      }
      s.x(QStringLiteral("CREATE VIEW QBonos AS SELECT b.idEmpresa, b.AnoMes, b.idEmpl, Sum(b.BImpTrib) AS BImpTrib, Sum(b.BNoImpNoTrib) "
                         "AS BNoImpNoTrib, Sum(b.BNoImpTrib) AS BNoImpTrib, Sum(b.BImpNoTrib) AS BImpNoTrib"
                         " FROM QUnBonos b GROUP BY b.idEmpresa, b.AnoMes, b.idEmpl"));
      break;
    case 1035:
      s.add(QStringLiteral("CausaFiniq"), {{"AnoMes", "INTEGER", ""},     {"FCalc", "INTEGER", ""},
                                           {"Modif", "SMALLINT", "0"},    {"idUsuario", "INTEGER", ""},
                                           {"bVar", "SMALLINT", "0"},     {"UAnoMes", "INTEGER", ""},
                                           {"SBase", "INTEGER", ""},      {"BFijos", "INTEGER", ""},
                                           {"Gratif", "INTEGER", ""},     {"Colac", "INTEGER", ""},
                                           {"Moviliz", "INTEGER", ""},    {"BVariab", "INTEGER", ""},
                                           {"SemCorr", "INTEGER", ""},    {"TopeAnual", "INTEGER", ""},
                                           {"AnosIndem", "SMALLINT", ""}, {"DiasVacPagar", "@REAL", ""},
                                           {"AFC", "INTEGER", ""},        {"RetAlimentos", "INTEGER", ""},
                                           {"IndAviso", "INTEGER", ""},   {"IndAnos", "INTEGER", ""},
                                           {"IndFeriado", "INTEGER", ""}, {"Finiquito", "INTEGER", ""}});
      s.x(QStringLiteral("UPDATE CausaFiniq SET AnoMes=m.AnoMes FROM MovPersonal m WHERE CausaFiniq.idEmpresa=m.idEmpresa And "
                         "CausaFiniq.idEmpl=m.idEmpl And CausaFiniq.idMovPersonal=m.idMovPersonal"),
          true);
      // Only reached when the months were set: a failed update must not
      // delete every termination record.
      s.x(QStringLiteral("DELETE FROM CausaFiniq WHERE AnoMes IS NULL"), true);
      break;
    case 1036:
      Step1036(s);
      break;
    case 1037:
      Step1037(s);
      break;
    case 1038:
      Step1038(s);
      break;
    case 1039:
      Step1039(s);
      break;
    case 1040:
      Step1040(s);
      break;
    case 1041:
      Step1041(s);
      break;
    default:
      s.fail(QStringLiteral("paso desconocido"));
  }
}

// Runs step n in one transaction together with its version update. Returns
// the version the database holds afterwards (n, or what another workstation
// left), or 0 when the step failed and was rolled back.
int RunStep(int n) {
  if (!gDbConn->BeginTrans()) {
    WriteLogMes(QStringLiteral("CorrigeBaseMsSQL: paso ") + StrNum(n) + QStringLiteral(": no se pudo iniciar la transacción"));
    return 0;
  }
  Step s(n);
  // Another workstation may have run the step meanwhile: the version row,
  // locked for the rest of the transaction, says so.
  const auto cur = s.rows(kSelVersion + (s.pg() ? QStringLiteral(" FOR UPDATE") : QString()), true);
  if (s.ok() && !cur.isEmpty()) {
    const int stored = cur.first().value(0).toInt();
    if (stored >= n && stored != 999) {
      gDbConn->CommitTrans();
      return stored;
    }
  }
  RunStepBody(n, s);
  const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  s.x(QStringLiteral("UPDATE Param SET Codigo=") + StrNum(n) + QStringLiteral(", Valor='Upd: ") + when +
          QStringLiteral("' WHERE Tipo='VERSIONBD'"),
      n <= 1010);
  if (s.ok() && gDbConn->CommitTrans()) {
    for (const QString& line : s.reports())
      WriteLogMes(QStringLiteral("CorrigeBaseMsSQL: paso ") + StrNum(n) + QStringLiteral(": ") + line);
    return n;
  }
  gDbConn->RollbackTrans();
  if (s.ok()) WriteLogMes(QStringLiteral("CorrigeBaseMsSQL: paso ") + StrNum(n) + QStringLiteral(": no se pudo confirmar"));
  return 0;
}

void Progress(const QString& text) {
  if (gUpgradeMsg) gUpgradeMsg(text);
}

// A new database whose base could not be made: the engine's words, unless
// the system tells why its files could not be written (a full disk).
void AvisaBaseNoCreada(const QString& err) {
  const QString causa = gDbConn ? gDbConn->CausaEscritura() : QString();
  MsgAviso(causa.isEmpty() ? QStringLiteral("No se pudo crear la base de datos.") + KovEnv.CrLf + err
                           : QStringLiteral("No se pudo crear la base de datos: ") + causa + '.',
           MsgStyle::Critical);
}

}  // namespace

UpgradeRun CorrigeBaseMsSQL() { return CorrigeBaseVersion(kVersionBDLast); }

bool SchemaEnsureBase() {
  if (!gDbConn || !gDbConn->IsOpen()) return false;
  QSqlDatabase db = gDbConn->Database();
  if (!SchemaIsEmpty(db)) return true;
  QString err;
  if (SchemaCreateBase(db, &err)) return true;
  AvisaBaseNoCreada(err);
  return false;
}

UpgradeRun CorrigeBaseVersion(int last) {
  UpgradeRun run;
  Progress(QStringLiteral("Actualizando la base de datos "));
  if (!gDbConn || !gDbConn->IsOpen()) return run;

  QSqlDatabase db = gDbConn->Database();
  if (SchemaIsEmpty(db)) {
    QString err;
    if (!SchemaCreateBase(db, &err)) {
      AvisaBaseNoCreada(err);
      gDbConn->Close();
      gUpgradeExit(1);
      return run;
    }
    run.createdBase = true;
  }

  // Without the stored version no step can be chosen, and every form would
  // run on a schema of unknown age: the user is told and the run ends.
  auto versionUnknown = [&](const QString& what) {
    const QString reason = gDbErrDesc.trimmed();
    WriteLogMes(QStringLiteral("CorrigeBaseMsSQL: ") + what + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    MsgAviso(QStringLiteral("No se pudo ") + what + '.' + KovEnv.CrLf + reason + KovEnv.CrLf +
                 QStringLiteral("El programa se cerrará; el detalle está en el registro de errores."),
             MsgStyle::Critical);
    gUpgradeExit(1);
  };
  RsPtr rs = OpenRs(gDbConn, kSelVersion, false);
  if (!rs) {
    versionUnknown(QStringLiteral("leer la versión de la base de datos"));
    return run;
  }
  int stored = 0;
  if (rs->Eof()) {
    CloseRs(rs);
    if (ExecSql(gDbConn, QStringLiteral("INSERT INTO Param (idEmpresa,Tipo,Codigo,Valor) VALUES (-1,'VERSIONBD',0,'Versión B.D.')"),
                false) < 0) {
      versionUnknown(QStringLiteral("crear la fila de versión de la base de datos"));
      return run;
    }
    stored = 999;
  } else {
    stored = static_cast<short>(FldVal(rs, 0).toInt());
    CloseRs(rs);
  }
  run.oVersion = stored;
  int version = stored;
  // A step that meets a full disk is said so in words (the engine's report
  // goes to the log).
  const long llenoAntes = gDbConn->FallasDiscoLleno();

  auto runOne = [&](int n) {
    const int v = RunStep(n);
    if (v == 0) {
      run.failedStep = n;
      return false;
    }
    version = v;
    QCoreApplication::processEvents();
    return true;
  };

  bool going = true;
  if ((stored == 0 || stored == 999) && last >= 1000) going = runOne(1000);
  for (int n = 1001; going && n <= last; ++n) {
    if (n == 1004) continue;
    if (version == n - 1 || (n == 1005 && version == 1003)) going = runOne(n);
  }

  // The server went away during the run: the user has been told once; the
  // run ends and the next start goes on from the last step stored.
  if (gDbConn->Lost() || gDbConn->BrokenTrans()) {
    WriteLogMes(QStringLiteral("CorrigeBaseMsSQL: conexión perdida en el paso ") + StrNum(run.failedStep) +
                QStringLiteral(", oVersion=") + StrNum(stored) + QStringLiteral(", Version=") + StrNum(version));
    run.version = version;
    gUpgradeExit(1);
    return run;
  }
  if (!run.failedStep) SchemaEnsureIndexes(db);
  if (!run.failedStep && version == kVersionBDLast) RecalcPendiente21227();
  // The template database ships with the program and is made on first use.
  QDir().mkpath(gAppPath + QStringLiteral("/Datos"));
  QString tplErr;
  if (!SchemaBuildTemplate(TemplateDbPath(), &tplErr))
    WriteLogMes(QStringLiteral("CorrigeBaseMsSQL: no se pudo crear ") + TemplateDbPath() + QStringLiteral(": ") + tplErr);
  UpdCodigosDT();
  gVersionBD = static_cast<short>(version);
  run.version = version;
  WriteLogMes(QStringLiteral("CorrigeBaseMsSQL: oVersion=") + StrNum(stored) + QStringLiteral(", Version=") + StrNum(version) +
              QStringLiteral(", Last=") + StrNum(kVersionBDLast));

  if (run.failedStep) {
    // Every form assumes the program's schema: the run ends here and the next
    // start tries the step again.
    const bool lleno = gDbConn->FallasDiscoLleno() > llenoAntes;
    MsgAviso(QStringLiteral("No se pudo completar la actualización de la base de datos (paso ") + StrNum(run.failedStep) +
                 (lleno ? QStringLiteral("): ") + CausaErrorArchivo(ENOSPC) + QLatin1Char('.') : QStringLiteral(").")) +
                 KovEnv.CrLf + QStringLiteral("La base de datos quedó en la versión ") + StrNum(version) +
                 QStringLiteral("; el detalle está en el registro de errores.") + KovEnv.CrLf +
                 QStringLiteral("El programa se cerrará; la próxima vez que se inicie intentará de nuevo la actualización."),
             MsgStyle::Critical);
    gUpgradeExit(1);
    return run;
  }
  if (version > kVersionBDLast) {
    gDbConn->Close();
    gDbConn.reset();
    MsgAviso(QStringLiteral("¡ ATENCION !") + kCrLf + kCrLf + QStringLiteral("Debe bajar la última actualización de esta aplicación,") +
                 kCrLf + QStringLiteral("la versión de la base de datos (") + StrNum(version) +
                 QStringLiteral(") es superior a la que soporta este programa.") + kCrLf +
                 QStringLiteral("Si no lo hace puede dañar la información."),
             MsgStyle::Critical);
    gUpgradeExit(1);
  }
  return run;
}
