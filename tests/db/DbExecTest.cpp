// OpenRs / ExecSql on every engine: errors, the NULL rule, row counts,
// case-insensitive texts, builders run for real, lock retries, transactions,
// bound values and the table of open recordsets.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <functional>

#include "AppState.h"
#include "Db.h"
#include "DbStats.h"
#include "DbTestSupport.h"
#include "GrabaTx.h"
#include "Ini.h"
#include "KovEnv.h"
#include "SqlTexto.h"

namespace {
// Fixture for every case below: each case starts from a fresh Personas table with an identity key,
// a text of 60, a double and an integer column. The helpers return "<error>" or -1 on failure, so
// a failing query shows up as a mismatch rather than as a crash.
class DbExecTest : public DbEngineTest {
 protected:
  // Runs after the base setup; it stops early when that setup skipped the engine or failed
  // fatally, so a table is never created on a missing connection.
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // bMsg is false so a failure only logs; the assertion then prints the engine's error text.
    ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE TABLE Personas (idPers ") + idType() + QStringLiteral(", Nombre ") +
                                  SqlTextType(60) + QStringLiteral(", Sueldo DOUBLE PRECISION, Hijos INTEGER)"),
                      false),
              0)
        << gDbErrDesc.toStdString();
  }

  // PostgreSQL and SQLite spell an auto-numbered key differently; Marcas in IdentityInserts uses
  // the same text.
  QString idType() const {
    return isPg() ? QStringLiteral("SERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
  }

  // Inserts one person and returns the new idPers through InsertOutputId; the name goes through
  // SqlQuoteOrNull and the numbers through QString::number.
  long add(const QString& nombre, double sueldo = 0, int hijos = 0) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO Personas (Nombre, Sueldo, Hijos) VALUES (") + SqlQuoteOrNull(nombre) +
                              ", " + QString::number(sueldo) + ", " + QString::number(hijos) + ")",
                          QStringLiteral("idPers"));
  }

  // Values of the first column of a query, as texts.
  QStringList column(const QString& sql) {
    // A failed open gives a one-item list "<error>", which never equals an expected list, so the
    // calling EXPECT fails and shows why.
    QStringList out;
    RsPtr rs = OpenRs(conn(), sql);
    if (!rs) return {QStringLiteral("<error>")};
    // Reads column 0 by index, so an unnamed expression in the select list works as well.
    for (; !rs->Eof(); rs->MoveNext()) out << FldVal(rs, 0).toString();
    CloseRs(rs);
    return out;
  }

  // Counts the rows that match a WHERE text given as is; -1 means the query could not open.
  long count(const QString& where) {
    RsPtr rs = OpenRs(conn(), QStringLiteral("SELECT COUNT(*) AS n FROM Personas WHERE ") + where);
    if (!rs) return -1;
    const long n = FldLng(rs, QStringLiteral("n"));
    CloseRs(rs);
    return n;
  }

  // Counts the occurrences of a piece of text in the whole log, so callers compare a count taken
  // before and after a call.
  int logCount(const QString& piece) const { return readLog().count(piece); }
};

TEST_P(DbExecTest, FailingStatementIsLoggedAndNeverThrows) {
  const QString bad = QStringLiteral("UPDATE NoExiste SET a = 1");
  // With bMsg false the failure returns -1, sets gDbErrNo and gDbErrDesc, and writes a log line,
  // but shows no dialog.
  EXPECT_EQ(ExecSql(conn(), bad, false), -1);
  EXPECT_NE(gDbErrNo, 0);
  EXPECT_FALSE(gDbErrDesc.isEmpty());
  const QString log = readLog();
  // The log line names the routine, the bMsg flag and the error number; the next line holds the
  // statement in brackets followed by the decimal-format tag.
  EXPECT_TRUE(log.contains(QStringLiteral("ExecSql: bMsg=False, ; Error ") + QString::number(gDbErrNo) + ", "));
  EXPECT_TRUE(log.contains("[" + bad + "] [Dec=1.234,56-True]")) << log.toStdString();
  EXPECT_TRUE(TestDialogs().shown().empty());

  // With bMsg the user sees the error and the statement.
  TestDialogs().answer(1);
  EXPECT_EQ(ExecSql(conn(), bad, true), -1);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].contains("[" + bad + "]"));

  // A query that fails gives no recordset and its own log line.
  EXPECT_EQ(OpenRs(conn(), QStringLiteral("SELECT x FROM NoExiste"), false), nullptr);
  EXPECT_NE(gDbErrNo, 0);
  EXPECT_TRUE(readLog().contains(QStringLiteral("OpenRs: Error ")));
  EXPECT_EQ(RsOpenCount(), 0);
}

TEST_P(DbExecTest, DropOfMissingTableIsSilent) {
  // Counts ExecSql log lines before the DROP, so the check below proves none was added.
  const int before = logCount(QStringLiteral("ExecSql: bMsg="));
  // Even with bMsg true, dropping a table that does not exist returns -1 and sets the error
  // number, yet writes no log line and shows no dialog.
  EXPECT_EQ(ExecSql(conn(), QStringLiteral("DROP TABLE NoExiste"), true), -1);
  EXPECT_NE(gDbErrNo, 0);
  EXPECT_EQ(logCount(QStringLiteral("ExecSql: bMsg=")), before);
  EXPECT_TRUE(TestDialogs().shown().empty());
}

TEST_P(DbExecTest, EmptyInputsAndClosedConnection) {
  // Sentinel value: a blank statement must return -1 without touching gDbErrNo.
  gDbErrNo = 12345;
  EXPECT_EQ(ExecSql(conn(), QStringLiteral("   "), true), -1);
  EXPECT_EQ(gDbErrNo, 12345);
  EXPECT_EQ(OpenRs(conn(), QStringLiteral("  ")), nullptr);
  // A default DbConn is empty; ExecSql returns -1 on it.
  EXPECT_EQ(ExecSql(DbConn(), QStringLiteral("SELECT 1"), true), -1);
  // A connection object that was never opened: OpenRs returns nullptr and sets an error number.
  DbConn closed = std::make_shared<DbConnection>();
  EXPECT_EQ(OpenRs(closed, QStringLiteral("SELECT 1"), false), nullptr);
  EXPECT_NE(gDbErrNo, 0);
}

TEST_P(DbExecTest, TwoStatementsInOneCallNeverPassSilently) {
  const QString two = QStringLiteral("INSERT INTO Personas (Nombre) VALUES ('a'); INSERT INTO Personas (Nombre) VALUES ('b')");
  // PostgreSQL runs both inserts in one call; the call reports 1, while the table gets both rows.
  if (isPg()) {
    EXPECT_EQ(ExecSql(conn(), two, false), 1);
    EXPECT_EQ(count(QStringLiteral("1=1")), 2);
  } else {
    // SQLite runs one statement per call: the call fails and says why.
    EXPECT_EQ(ExecSql(conn(), two, false), -1);
    // The error text says why SQLite refused, and the first insert did not run either, so the
    // table stays empty.
    EXPECT_TRUE(gDbErrDesc.contains(QStringLiteral("multiple statements"))) << gDbErrDesc.toStdString();
    EXPECT_EQ(count(QStringLiteral("1=1")), 0);
  }
}

TEST_P(DbExecTest, RowCountsAndTheNullRule) {
  add("Ana", 100);
  add("Berta", 200);
  add("Carla", 300);
  // Two of the three rows have Sueldo of 200 or more, so both the return value and gDbRowsAff are
  // 2.
  EXPECT_EQ(ExecSql(conn(), QStringLiteral("UPDATE Personas SET Hijos = 2 WHERE Sueldo >= 200")), 2);
  EXPECT_EQ(gDbRowsAff, 2);
  // A statement that changes no rows returns 1 on success, while gDbRowsAff is -1.
  EXPECT_EQ(ExecSql(conn(), QStringLiteral("CREATE TABLE Otra (a INTEGER)")), 1);
  EXPECT_EQ(gDbRowsAff, -1);

  // An empty literal is stored as NULL; a blank text keeps a value.
  ExecSql(conn(), QStringLiteral("UPDATE Personas SET Nombre = '' WHERE Sueldo = 100"));
  ExecSql(conn(), QStringLiteral("UPDATE Personas SET Nombre = '") + SqlEncStr("   ") + "' WHERE Sueldo = 200");
  EXPECT_EQ(count(QStringLiteral("Nombre IS NULL")), 1);
  EXPECT_EQ(count(QStringLiteral("Nombre IS NOT NULL")), 2);
  // Ana's row now holds NULL in all three columns; the reads below show what NULL turns into.
  ExecSql(conn(), QStringLiteral("UPDATE Personas SET Sueldo = NULL, Hijos = NULL WHERE Sueldo = 100"));

  RsPtr rs = OpenRs(conn(), QStringLiteral("SELECT Nombre, Sueldo, Hijos FROM Personas ORDER BY idPers"));
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->RecordCount(), 3);
  // Field names are looked up without regard to case.
  const QVariant n = FldVal(rs, "NOMBRE"), s = FldVal(rs, "sueldo"), h = FldVal(rs, "Hijos");
  // A NULL text reads as an empty QString; a NULL number reads as 0 and keeps a non-text type.
  EXPECT_EQ(n.typeId(), QMetaType::QString);
  EXPECT_EQ(n.toString(), "");
  EXPECT_EQ(s.toInt(), 0);
  EXPECT_NE(s.typeId(), QMetaType::QString);
  EXPECT_EQ(h.toInt(), 0);
  rs->MoveNext();
  EXPECT_EQ(FldVal(rs, "Nombre").toString(), "");            // one blank, trimmed on reading
  EXPECT_EQ(FldVal(rs, "Nombre", false).toString(), " ");    // kept without decoding
  EXPECT_DOUBLE_EQ(FldDbl(rs, "Sueldo"), 200);
  // MoveLast lands on Carla; a MoveNext past the last row gives Eof, and a MovePrevious before the
  // first row gives Bof.
  rs->MoveLast();
  EXPECT_EQ(FldStr(rs, "Nombre"), "Carla");
  rs->MoveNext();
  EXPECT_TRUE(rs->Eof());
  rs->MoveFirst();
  EXPECT_FALSE(rs->Bof());
  rs->MovePrevious();
  EXPECT_TRUE(rs->Bof());
  // A column the query does not have: no crash, an empty field, a log line.
  EXPECT_FALSE(rs->Fields("NoHay").Exists);
  // CloseRs also sets the caller's pointer to nullptr.
  CloseRs(rs);
  EXPECT_EQ(rs, nullptr);
  EXPECT_TRUE(readLog().contains(QStringLiteral("no existe el campo NoHay")));
}

TEST_P(DbExecTest, TextsCompareWithoutRegardToCase) {
  // Six names: two spell José Muñoz with accents in different cases, one spells it without
  // accents, and the other three are different names.
  for (const char* n : {"JOSÉ MUÑOZ", "josé muñoz", "Jose Munoz", "ÑANDÚ", "ana", "Beto"}) add(QString::fromUtf8(n));
  // Equality ignores case, even on accented letters, so the search finds the upper-case and the
  // lower-case spellings.
  EXPECT_EQ(count(QStringLiteral("Nombre = '") + SqlEncStr(QString::fromUtf8("José Muñoz")) + "'"), 2);
  // LIKE ignores case in the same way: "MUÑ" finds both accented spellings, and not "Munoz".
  EXPECT_EQ(count(QStringLiteral("Nombre LIKE '%") + SqlEncStr(QString::fromUtf8("MUÑ")) + "%'"), 2);
  EXPECT_EQ(count(QStringLiteral("Nombre = 'jose munoz'")), 1);  // accents still count
  EXPECT_EQ(count(QStringLiteral("Nombre = '") + SqlEncStr(QString::fromUtf8("ñandú")) + "'"), 1);
  // The words may come in any order and in any case, and they find the same two rows.
  EXPECT_EQ(count(SqlLikeWords(conn(), QString::fromUtf8("muñoz JOSÉ"), "Nombre", 3)), 2);
  // "Nombre < 'C'" keeps only ana and Beto, and the ordering puts the lower-case ana first.
  EXPECT_EQ(column(QStringLiteral("SELECT Nombre FROM Personas WHERE Nombre < 'C' ORDER BY Nombre")),
            QStringList({"ana", "Beto"}));
  // lower() also turns accented capitals to lower case, so ÑANDÚ comes back as ñandú.
  EXPECT_EQ(column(QStringLiteral("SELECT lower(Nombre) FROM Personas WHERE Nombre = 'ñandú'")),
            QStringList({QString::fromUtf8("ñandú")}));
}

TEST_P(DbExecTest, AccentedNamesSortAmongTheirLetters) {
  if (isPg()) GTEST_SKIP() << "PostgreSQL orders texts by the collation of the database";
  // ÁLVAREZ is inserted last, so the tie-break on idPers puts it after Álvarez in the expected
  // order.
  for (const char* n : {"Zúñiga", "Álvarez", "avila", "Ñancupil", "Nuñez", "Órdenes", "Ortiz", "Beto", "ÁLVAREZ"})
    add(QString::fromUtf8(n));
  // The index makes the ORDER BY and the comparisons below also run through an index on Nombre.
  ExecSql(conn(), QStringLiteral("CREATE INDEX ixNombre ON Personas (Nombre)"));
  QStringList want;
  for (const char* n : {"Álvarez", "ÁLVAREZ", "avila", "Beto", "Nuñez", "Ñancupil", "Órdenes", "Ortiz", "Zúñiga"})
    want << QString::fromUtf8(n);
  // Á sorts among the A's and Ñ between N and O, whatever the case of the letter.
  EXPECT_EQ(column(QStringLiteral("SELECT Nombre FROM Personas ORDER BY Nombre, idPers")), want);
  // Equality still keeps accents apart and ignores case, through the index too.
  EXPECT_EQ(count(QStringLiteral("Nombre = '") + SqlEncStr(QString::fromUtf8("álvarez")) + "'"), 2);
  EXPECT_EQ(count(QStringLiteral("Nombre = 'alvarez'")), 0);
  // Only Ñancupil lies between 'Nz' and 'O', since Ñ sorts after every N.
  EXPECT_EQ(count(QStringLiteral("Nombre > 'Nz' AND Nombre < 'O'")), 1);  // Ñ between N and O
}

TEST_P(DbExecTest, LikeWordsFindTypedWildcardsAndApostrophesLiterally) {
  add("50% descuento");
  add("500 descuento");
  add("O'Brien");
  add("Juan_Perez");
  add("JuanXPerez");
  // The % that was typed is matched as itself, so "50%" finds "50% descuento" and not "500
  // descuento".
  EXPECT_EQ(count(SqlLikeWords(DbDialect(conn()), "50%", "Nombre", 3)), 1);
  // The apostrophe is escaped, and case is ignored.
  EXPECT_EQ(count(SqlLikeWords(DbDialect(conn()), "o'brien", "Nombre", 3)), 1);
  // The typed _ matches only an underscore, so JuanXPerez does not match.
  EXPECT_EQ(count(SqlLikeWords(DbDialect(conn()), "juan_", "Nombre", 2)), 1);
  // An injection attempt is searched as plain text: it matches nothing, and all five rows are
  // still there afterwards.
  EXPECT_EQ(count(SqlLikeWords(DbDialect(conn()), "'; DELETE FROM Personas; --", "Nombre", 3)), 0);
  EXPECT_EQ(count(QStringLiteral("1=1")), 5);
}

TEST_P(DbExecTest, LikeWordsSkipEmptyWordsAndLikeEndsOnLongTexts) {
  add("Ana");
  add("Beto");
  add("Carla");
  // The doubled blank between the words yields no empty word that could match every row; the two
  // words find Ana and Beto.
  EXPECT_EQ(count(SqlLikeWords(conn(), "ana  beto", "Nombre", 11)), 2);
  // Blanks at either end are dropped, leaving the single word ana.
  EXPECT_EQ(count(SqlLikeWords(conn(), " ana ", "Nombre", 3)), 1);
  // A pattern of many runs over long texts that never match ends in time.
  add(QString(200, QChar('a')));
  add(QString(4000, QChar('a')));
  QElapsedTimer t;
  t.start();
  // The pattern needs a final b, so no row matches, and the matcher must give up on the long texts
  // without trying every split.
  EXPECT_EQ(count(QStringLiteral("Nombre LIKE '%a%a%a%a%a%a%a%a%b'")), 0);
  // Nine a's are needed; the short names have at most two, so only the two long texts match.
  EXPECT_EQ(count(QStringLiteral("Nombre LIKE '%a%a%a%a%a%a%a%a%a'")), 2);
  // The whole budget for both queries is three seconds.
  EXPECT_LT(t.elapsed(), 3000);
}

// A NUL character in a typed text: the save works on every engine and the
// text comes back without it, whichever way it was written.
TEST_P(DbExecTest, NulCharacterDoesNotBreakASave) {
  // A NUL sits between "Ana" and " María"; the expected value on read-back is "Ana María".
  const QString typed = QStringLiteral("Ana") + QChar(0) + QStringLiteral(" María");
  // The first way in: a literal built with SqlEncStr and run through ExecSql.
  ASSERT_GE(ExecSql(conn(), QStringLiteral("INSERT INTO Personas (Nombre, Hijos) VALUES ('") + SqlEncStr(typed) + "', 1)",
                    false),
            0)
      << gDbErrDesc.toStdString();
  // The second way in: a bound value through ExecSqlParams.
  ASSERT_EQ(ExecSqlParams(conn(), QStringLiteral("INSERT INTO Personas (Nombre, Hijos) VALUES (?, 2)"), {typed}, false), 1)
      << gDbErrDesc.toStdString();
  // The third way in: add(), which inserts with SqlQuoteOrNull and returns the identity.
  EXPECT_GT(add(typed), 0);
  EXPECT_EQ(column(QStringLiteral("SELECT Nombre FROM Personas ORDER BY idPers")),
            QStringList({QString::fromUtf8("Ana María"), QString::fromUtf8("Ana María"), QString::fromUtf8("Ana María")}));
}

TEST_P(DbExecTest, UpdateOverAJoinNotStartingWithTheTableIsRefused) {
  // Bonos has no key; it only supplies the join partner for the UPDATE.
  ExecSql(conn(), QStringLiteral("CREATE TABLE Bonos (idPers INTEGER, Monto DOUBLE PRECISION)"));
  const long a = add("Ana", 10);
  add("Bea", 20);
  ExecSql(conn(), QStringLiteral("INSERT INTO Bonos VALUES (%1, 50)").arg(a));
  TestDialogs().answer(1);
  // The join starts with Bonos rather than Personas, the table being updated, so ExecUpdJoin
  // refuses it before anything changes.
  EXPECT_EQ(ExecUpdJoin(conn(), "Personas", "Personas.Sueldo = Bonos.Monto",
                        "Bonos INNER JOIN Personas ON Personas.idPers = Bonos.idPers", ""),
            -1);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].contains("debe empezar la unión por esa tabla"));
  EXPECT_NE(gDbErrNo, 0);
  // Both salaries keep their values of 10 and 20, so nothing was written.
  EXPECT_EQ(column(QStringLiteral("SELECT Sueldo FROM Personas ORDER BY idPers")), QStringList({"10", "20"}));
  EXPECT_TRUE(readLog().contains("ExecUpdJoin: Error"));
}

// A recordset dropped without CloseRs leaves its slot (a leak to report);
// when its memory goes, a later recordset may get the same address. Closing
// the later one frees its own slot only. (Recordsets made apart from their
// count block, so the address can come back while the slot remembers it.)
TEST_P(DbExecTest, SlotOfAReusedAddressIsNotFreedTwice) {
  const int before = RsOpenCount();
  // Registers a slot by hand for a recordset, then drops it without CloseRs, which frees its
  // memory while its slot stays.
  RsPtr lost(new Recordset);
  RsSlotAdd(lost, QStringLiteral("SELECT perdido"), QString());
  const Recordset* address = lost.get();
  lost.reset();
  RsPtr again;
  std::vector<RsPtr> others;
  // Keeps every non-matching recordset alive in others, so each new allocation gets a fresh block;
  // the loop stops at the first one that lands on the freed address, or after 50 tries.
  for (int i = 0; i < 50 && !again; ++i) {
    RsPtr rs(new Recordset);
    if (rs.get() == address) again = rs;
    else others.push_back(rs);
  }
  if (!again) GTEST_SKIP() << "the allocator gave no recordset the same address";
  RsSlotAdd(again, QStringLiteral("SELECT otro"), QString());
  // Two slots for one address: the leaked one and the new one.
  EXPECT_EQ(RsOpenCount(), before + 2);
  // Closing the new recordset removes only its own slot; the leaked slot stays and is still
  // listed.
  CloseRs(again);
  EXPECT_EQ(RsOpenCount(), before + 1);
  const QStringList open = RsOpenSources();
  EXPECT_EQ(open.filter("perdido").size(), 1);  // the leak is still reported
  EXPECT_TRUE(open.filter("otro").isEmpty());
  RsSlotsForget();  // the cases after this one count from an empty table
}

TEST_P(DbExecTest, TextWrittenByEitherRoutineIsFoundByTheOther) {
  // Through ExecSql (apostrophe marker turned into an escaped apostrophe) ...
  ExecSql(conn(), QStringLiteral("INSERT INTO Personas (Nombre) VALUES ('") + SqlEncStr("D'Agostino") + "')");
  // ... through an identity insert (OpenRs) and through bound values.
  add("O'Higgins");
  // A bound value carries the apostrophe as is, without escaping.
  ExecSqlParams(conn(), QStringLiteral("INSERT INTO Personas (Nombre) VALUES (?)"), {QStringLiteral("L'Amour")});
  for (const char* n : {"D'Agostino", "O'Higgins", "L'Amour"}) {
    // Each name, however it was written, is found both by a literal built with SqlEncStr and by a
    // bound parameter.
    EXPECT_EQ(count(QStringLiteral("Nombre = '") + SqlEncStr(n) + "'"), 1) << n;
    RsPtr rs = OpenRsParams(conn(), QStringLiteral("SELECT Nombre FROM Personas WHERE Nombre = ?"), {QString(n)});
    ASSERT_TRUE(rs);
    ASSERT_FALSE(rs->Eof()) << n;
    EXPECT_EQ(FldStr(rs, "Nombre"), QString(n));
    CloseRs(rs);
  }
}

TEST_P(DbExecTest, BoundStatementsArePreparedOnceAndStoreTextsLikeExecSql) {
  // The same statement text runs 50 times; the text holds a quote, a tab and a bar, and Hijos gets
  // a null QVariant of type Int.
  for (int i = 0; i < 50; ++i)
    ASSERT_EQ(ExecSqlParams(conn(), QStringLiteral("INSERT INTO Personas (Nombre, Sueldo, Hijos) VALUES (?, ?, ?)"),
                            {QStringLiteral("P%1 \"x\"\t|").arg(i), 1.5 * i, QVariant(QMetaType(QMetaType::Int))}),
              1)
        << gDbErrDesc.toStdString();
  // A bound text of only blanks is stored as NULL.
  ExecSqlParams(conn(), QStringLiteral("INSERT INTO Personas (Nombre) VALUES (?)"), {QStringLiteral("  ")});
  EXPECT_EQ(count(QStringLiteral("Nombre IS NULL")), 1);
  // The 50 null integers, plus the blank-text row that sets no Hijos, give 51 NULLs.
  EXPECT_EQ(count(QStringLiteral("Hijos IS NULL")), 51);
  // Sueldo is 1.5 × i, so 3 picks i = 2, and the text comes back with its quote, tab and bar
  // intact.
  EXPECT_EQ(column(QStringLiteral("SELECT Nombre FROM Personas WHERE Sueldo = 3")), QStringList({"P2 \"x\"\t|"}));
  // A flag binds as 1 or 0 on every engine (PostgreSQL refuses a Boolean for an integer column).
  ASSERT_EQ(ExecSqlParams(conn(), QStringLiteral("INSERT INTO Personas (Nombre, Hijos) VALUES (?, ?)"),
                          {QStringLiteral("flag"), true}, false),
            1)
      << gDbErrDesc.toStdString();
  // true is stored and read back as 1.
  EXPECT_EQ(column(QStringLiteral("SELECT Hijos FROM Personas WHERE Nombre = 'flag'")), QStringList({"1"}));
  EXPECT_EQ(ExecSqlParams(conn(), QStringLiteral("UPDATE NoExiste SET a = ?"), {1}, false), -1);
  // A failed bound statement logs its text followed by its values in parentheses.
  EXPECT_TRUE(readLog().contains(QStringLiteral("[UPDATE NoExiste SET a = ?] (1)")));
}

// A field is found by its name whatever its case, the first of two columns of
// one name first, among few columns or many; a bound query run again keeps
// finding its fields while its columns change with the table or its values.
TEST_P(DbExecTest, FieldsAreFoundByNameWhateverTheCase) {
  add("Ana", 100, 2);
  QStringList exprs;
  // Adds forty expression columns c0..c39, so the lookup below also runs on a wide row.
  for (int i = 0; i < 40; ++i) exprs << QString::number(i) + QStringLiteral(" AS c") + QString::number(i);
  // Two columns share the name nombre (Nombre and the Sueldo alias); the names Año and ÑANDÚ test
  // case folding on accented letters.
  RsPtr rs = OpenRs(conn(), QStringLiteral("SELECT Nombre, Sueldo AS nombre, Hijos AS \"Año\", Hijos AS \"ÑANDÚ\", ") +
                                exprs.join(QStringLiteral(", ")) + QStringLiteral(" FROM Personas"));
  ASSERT_TRUE(rs);
  const struct {
    const char* name;
    int index;
  } casos[] = {{"Nombre", 0}, {"NOMBRE", 0}, {"nombre", 0}, {"año", 2}, {"AÑO", 2}, {"ñandú", 3},
               {"Ñandu", -1}, {"Nada", -1}, {"", -1},      {"C0", 4},  {"c39", 43}, {"C40", -1}};
  for (const auto& c : casos) EXPECT_EQ(rs->FieldIndex(QString::fromUtf8(c.name)), c.index) << c.name;
  for (int i = 0; i < 40; ++i) EXPECT_EQ(FldLng(rs, QStringLiteral("C") + QString::number(i)), i);
  EXPECT_EQ(FldStr(rs, "nombre"), QStringLiteral("Ana"));
  CloseRs(rs);

  const QString porHijos = QStringLiteral("SELECT * FROM Personas WHERE Hijos = ?");
  const QString maximo = QStringLiteral("SELECT Max(Sueldo) AS m FROM Personas WHERE Hijos = ?");
  // Opens a bound query and lists each column as lower-case name=value, with empty values when
  // there is no row; "<error>" marks a failed open.
  auto campos = [&](const QString& sql, int hijos) {
    QStringList out;
    RsPtr r = OpenRsParams(conn(), sql, {hijos}, false);
    if (!r) return QStringList{QStringLiteral("<error>")};
    for (int i = 0; i < r->FieldCount(); ++i)
      out << r->FieldName(i).toLower() + '=' + (r->Eof() ? QString() : FldVal(r, r->FieldName(i)).toString());
    CloseRs(r);
    return out;
  };
  EXPECT_EQ(campos(porHijos, 2), QStringList({"idpers=1", "nombre=Ana", "sueldo=100", "hijos=2"}));
  // With no row for Hijos = 9, Max returns one row holding NULL, which reads as 0.
  EXPECT_EQ(campos(maximo, 9), QStringList({"m=0"}));  // no rows: NULL
  EXPECT_EQ(campos(maximo, 2), QStringList({"m=100"}));
  RsPtr m = OpenRsParams(conn(), maximo, {2}, false);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Fields(QStringLiteral("M")).Type, AdType::Double);  // from its value, as on its first run
  CloseRs(m);
  // A new column is added between two runs of the same bound query text; the next run must also
  // list cargas=3.
  ASSERT_GE(ExecSql(conn(), QStringLiteral("ALTER TABLE Personas ADD COLUMN Cargas INTEGER"), false), 0);
  ASSERT_EQ(ExecSql(conn(), QStringLiteral("UPDATE Personas SET Cargas = 3"), false), 1) << gDbErrDesc.toStdString();
  EXPECT_EQ(campos(porHijos, 2), QStringList({"idpers=1", "nombre=Ana", "sueldo=100", "hijos=2", "cargas=3"}));
}

// Every way a statement reaches the engine counts once; the clock runs only
// while timing is on.
TEST_P(DbExecTest, StatementStatisticsCountEveryStatement) {
  // Each case must send exactly one statement to the engine; the last one checks that a failed
  // statement counts too.
  const struct {
    const char* what;
    std::function<bool()> run;
  } casos[] = {
      {"ExecSql", [&] { return ExecSql(conn(), QStringLiteral("UPDATE Personas SET Hijos = 1"), false) >= 0; }},
      {"OpenRs",
       [&] {
         RsPtr rs = OpenRs(conn(), QStringLiteral("SELECT * FROM Personas"), false);
         const bool ok = rs != nullptr;
         CloseRs(rs);
         return ok;
       }},
      {"ExecSqlParams",
       [&] {
         return ExecSqlParams(conn(), QStringLiteral("INSERT INTO Personas (Nombre) VALUES (?)"), {QStringLiteral("a")},
                              false) == 1;
       }},
      {"OpenRsParams",
       [&] {
         RsPtr rs = OpenRsParams(conn(), QStringLiteral("SELECT * FROM Personas WHERE Hijos = ?"), {1}, false);
         const bool ok = rs != nullptr;
         CloseRs(rs);
         return ok;
       }},
      {"BeginTrans", [&] { return conn()->BeginTrans(); }},
      {"CommitTrans", [&] { return conn()->CommitTrans(); }},
      {"failing ExecSql", [&] { return ExecSql(conn(), QStringLiteral("UPDATE NoExiste SET a = 1"), false) < 0; }},
  };
  // Runs every case twice: with timing off, the recorded time must stay 0; with timing on, it must
  // be above 0.
  for (const bool timing : {false, true}) {
    DbStatsTiming(timing);
    for (const auto& c : casos) {
      // Reset before each case, so the count covers only that case.
      DbStatsReset();
      EXPECT_TRUE(c.run()) << c.what;
      const DbStats st = DbStatsRead();
      EXPECT_EQ(st.statements, 1u) << c.what;
      if (timing)
        EXPECT_GT(st.nanos, 0) << c.what;
      else
        EXPECT_EQ(st.nanos, 0) << c.what;
    }
  }
  // Timing is turned off again, so the cases that follow run with it off.
  DbStatsTiming(false);
}

TEST_P(DbExecTest, BuildersRunOnTheEngine) {
  // A date serial counts days from 1899-12-30, so today's serial is the number of days from that
  // date to today.
  const long today = QDate(1899, 12, 30).daysTo(QDate::currentDate());
  EXPECT_EQ(column(QStringLiteral("SELECT ") + SqlTodayNum(conn())), QStringList({QString::number(today)}));
  const double now = DbServerNow(conn());
  const QDateTime local = QDateTime::currentDateTime();
  // Adds the fraction of the day that has passed: milliseconds since midnight divided by
  // 86,400,000.
  const double localSerial = today + local.time().msecsSinceStartOfDay() / 86400000.0;
  // The server's time may differ from the local clock by up to two minutes (2/1440 of a day).
  EXPECT_NEAR(now, localSerial, 2.0 / 1440);
  const int d = DbDialect(conn());
  add("Ana", 10.7, 1);
  // Bea has blanks on both sides and Hijos 0; the Sueldo of -2.5 tests rounding toward minus
  // infinity.
  add("  Bea  ", -2.5, 0);
  EXPECT_EQ(column(QStringLiteral("SELECT ") + SqlIif(d, "Hijos > 0", "'con'", "'sin'") +
                   QStringLiteral(" FROM Personas ORDER BY idPers")),
            QStringList({"con", "sin"}));
  // A NULL argument adds nothing to the concatenation, rather than making the whole result NULL.
  EXPECT_EQ(column(QStringLiteral("SELECT ") + SqlConcat(d, "Nombre", "'-'", "NULL") + QStringLiteral(" FROM Personas ORDER BY idPers")),
            QStringList({"Ana-", "Bea-"}));
  // SqlFloor rounds down, so 10.7 gives 10 and -2.5 gives -3, not -2.
  EXPECT_EQ(column(QStringLiteral("SELECT ") + SqlFloor("Sueldo", d) + QStringLiteral(" FROM Personas ORDER BY idPers")),
            QStringList({"10", "-3"}));
  int dd = d;
  EXPECT_EQ(column(QStringLiteral("SELECT ") + SqlTrim("' x '", dd)), QStringList({"x"}));
  EXPECT_EQ(column(QStringLiteral("SELECT ") + SqlLeft(d, "'@Fin mes'", 3)), QStringList({"@Fi"}));
  // SqlRight keeps the last 12 characters of twelve zeros followed by 9876543, which pads the
  // number to 000009876543.
  EXPECT_EQ(column(QStringLiteral("SELECT ") + SqlRight(d, SqlConcat(d, "'000000000000'", "'9876543'"), 12)),
            QStringList({"000009876543"}));
  // Asking for more characters than the text has returns the whole text.
  EXPECT_EQ(column(QStringLiteral("SELECT ") + SqlRight(d, "'ab'", 5)), QStringList({"ab"}));
  // A count given as an expression, down to none.
  EXPECT_EQ(column(QStringLiteral("SELECT ") + SqlRight(d, "'0102000000'", SqlLen(d, "'0102000000'") + " - 2")),
            QStringList({"02000000"}));
  // Length 4 minus 4 asks for zero characters, which gives an empty text, so the concatenation is
  // just x.
  EXPECT_EQ(column(QStringLiteral("SELECT ") + SqlConcat(d, "'x'", SqlRight(d, "'0102'", SqlLen(d, "'0102'") + " - 4"))),
            QStringList({"x"}));
  EXPECT_FALSE(DbServerVersion(conn()).isEmpty());
}

TEST_P(DbExecTest, UpdateAndDeleteOverJoinsTouchOnlyJoinedRows) {
  // Three bonus rows: Ana has type 1 and Bea has type 2; Caro has none.
  ExecSql(conn(), QStringLiteral("CREATE TABLE Bonos (idPers INTEGER, Monto DOUBLE PRECISION, Tipo INTEGER)"));
  const long a = add("Ana"), b = add("Bea"), c = add("Caro");
  ExecSql(conn(), QStringLiteral("INSERT INTO Bonos VALUES (%1, 50, 1)").arg(a));
  ExecSql(conn(), QStringLiteral("INSERT INTO Bonos VALUES (%1, 70, 2)").arg(b));
  // Only Ana has a type-1 bonus, so one row gets Sueldo 50 and Hijos 9; Bea and Caro keep 0.
  EXPECT_EQ(ExecUpdJoin(conn(), "Personas", "Personas.Sueldo = Bonos.Monto, Hijos = 9",
                        "Personas INNER JOIN Bonos ON Personas.idPers = Bonos.idPers", "WHERE Bonos.Tipo = 1"),
            1);
  EXPECT_EQ(column(QStringLiteral("SELECT Sueldo FROM Personas ORDER BY idPers")), QStringList({"50", "0", "0"}));
  EXPECT_EQ(count(QStringLiteral("Hijos = 9")), 1);
  // The join uses aliases, and the target table is named by its alias P.
  EXPECT_EQ(ExecUpdJoin(conn(), "P", "P.Hijos = 7", "Personas P INNER JOIN Bonos B ON P.idPers = B.idPers",
                        "WHERE B.Tipo = 2"),
            1);
  EXPECT_EQ(count(QStringLiteral("Hijos = 7 AND idPers = %1").arg(b)), 1);
  // The clause given to ExecDelete is a join followed by a WHERE; only Bea has a type-2 bonus, so
  // only she is deleted.
  EXPECT_EQ(ExecDelete(conn(), "Personas", " INNER JOIN Bonos ON Personas.idPers = Bonos.idPers WHERE Bonos.Tipo = 2"), 1);
  EXPECT_EQ(count(QStringLiteral("idPers = %1").arg(b)), 0);
  // ExecDelete also takes a plain WHERE clause.
  EXPECT_EQ(ExecDelete(conn(), "Personas", QStringLiteral("WHERE idPers = %1").arg(c)), 1);
  EXPECT_EQ(column(QStringLiteral("SELECT Nombre FROM Personas")), QStringList({"Ana"}));
}

TEST_P(DbExecTest, IdentityInserts) {
  const long first = add("Ana");
  EXPECT_GT(first, 0);
  // Lower-case "values" still returns the identity.
  const long second = InsertOutputId(conn(), QStringLiteral("insert into Personas (Nombre) values ('Bea')"), "idPers");
  // Identities are consecutive in this fresh table, so the second insert gets first + 1.
  EXPECT_EQ(second, first + 1);
  // INSERT ... SELECT runs unchanged and gives 0.
  EXPECT_EQ(InsertOutputId(conn(), QStringLiteral("INSERT INTO Personas (Nombre) SELECT Nombre FROM Personas WHERE 1=0"),
                           "idPers"),
            0);
  // InsertOneColId sets one column and returns the next identity, second + 1.
  EXPECT_EQ(InsertOneColId(conn(), "Personas", "idPers", "Hijos", "4"), second + 1);
  // A text value cannot break out of its literal.
  const long third = InsertOneColId(conn(), "Personas", "idPers", "Nombre", "x'); DELETE FROM Personas; --");
  EXPECT_EQ(third, second + 2);
  EXPECT_EQ(column(QStringLiteral("SELECT Nombre FROM Personas WHERE idPers = %1").arg(third)),
            QStringList({"x'); DELETE FROM Personas; --"}));
  // The last argument is false, so the failed insert shows no dialog; its returned id is 0.
  EXPECT_EQ(InsertOutputId(conn(), QStringLiteral("INSERT INTO NoExiste (a) VALUES (1)"), "id", false), 0);

  ExecSql(conn(), QStringLiteral("CREATE TABLE Marcas (id ") + idType() +
                      QStringLiteral(", Marca VARCHAR(11), NumMarca DOUBLE PRECISION)"));
  // Each call fills one marker column and leaves the other empty: the text marker first, then the
  // numeric one.
  const long m1 = InsertMarkerId(conn(), "Marcas", "id", "Marca", "");
  const long m2 = InsertMarkerId(conn(), "Marcas", "id", "", "NumMarca");
  EXPECT_GT(m1, 0);
  EXPECT_EQ(m2, m1 + 1);
  RsPtr rs = OpenRs(conn(), QStringLiteral("SELECT Marca, NumMarca FROM Marcas ORDER BY id"));
  ASSERT_TRUE(rs);
  const QString txt = FldStr(rs, "Marca");
  // The text marker begins with '[' and ends with '$', and it is 9 to 11 characters long, which
  // fits the column's VARCHAR(11).
  EXPECT_TRUE(txt.startsWith('[') && txt.endsWith('$'));
  EXPECT_GE(txt.size(), 9);
  EXPECT_LE(txt.size(), 11);
  rs->MoveNext();
  const double n = FldDbl(rs, "NumMarca");
  EXPECT_GE(n, 1000000);
  EXPECT_LT(n, 146000000);
  CloseRs(rs);
  // TbAddNew returns the next identity, second + 3, and returns -1 on a table that does not exist.
  EXPECT_EQ(TbAddNew(conn(), "Personas", "idPers", "Nombre", "Dora"), second + 3);
  EXPECT_EQ(TbAddNew(conn(), "NoExiste", "id", "", ""), -1);
}

TEST_P(DbExecTest, FieldFormattersAndSizes) {
  // One row filled with values and one row of all NULLs, to check the formatters on both.
  ExecSql(conn(), QStringLiteral("CREATE TABLE F (t VARCHAR(20), hhmm INTEGER, fecha INTEGER, rut INTEGER, flag INTEGER, b BOOLEAN)"));
  ExecSql(conn(), QStringLiteral("INSERT INTO F VALUES ('x', 1275, 1001, 12345678, 1, TRUE)"));
  ExecSql(conn(), QStringLiteral("INSERT INTO F VALUES (NULL, NULL, NULL, NULL, NULL, NULL)"));
  RsPtr rs = OpenRs(conn(), QStringLiteral("SELECT t, hhmm, fecha, rut, flag, b FROM F ORDER BY hhmm"));
  ASSERT_TRUE(rs);
  // SQLite sorts NULL first, PostgreSQL last: find the filled row.
  if (FldVal(rs, "hhmm").toInt() == 0) rs->MoveNext();
  // 1275 is read as 12 hours and 75 minutes, which carries over to 13:15.
  EXPECT_EQ(FmtFldHHMM(rs->Fields("hhmm")), "13:15");
  // Serial 1001, counted from 1899-12-30, is 27 September 1902.
  EXPECT_EQ(FmtFldDate(rs->Fields("fecha"), "dd\\/mm\\/yyyy"), "27/09/1902");
  // The number comes back with a dash and a check digit.
  EXPECT_EQ(FmtFldRut(rs->Fields("rut")), "12345678-5");
  EXPECT_EQ(FmtFldSiNo(rs->Fields("flag")), "Si");
  EXPECT_EQ(FmtFldNum(rs->Fields("flag"), "00"), "01");
  EXPECT_EQ(FldVal(rs, "b").toInt(), 1);
  // A VARCHAR(20) column reports 20; the integer column below reports the default passed in, 50.
  EXPECT_EQ(FldMaxLen(rs->Fields("t"), 50), isPg() ? 20 : 20);
  EXPECT_EQ(FldMaxLen(rs->Fields("rut"), 50), 50);
  rs->MoveFirst();
  // Moves to the all-NULL row, whichever end the engine sorted it to.
  if (FldVal(rs, "hhmm").toInt() != 0) rs->MoveNext();
  // Every NULL field formats as an empty text, and a NULL boolean reads as 0.
  for (const char* f : {"hhmm", "fecha", "rut", "flag"}) EXPECT_EQ(FmtFldVal(rs->Fields(f), ""), "") << f;
  EXPECT_EQ(FmtFldHHMM(rs->Fields("hhmm")), "");
  EXPECT_EQ(FldVal(rs, "b").toInt(), 0);
  CloseRs(rs);
  const struct {
    int v;
    const char* want;
  } hh[] = {{0, "00:00"}, {830, "08:30"}, {2400, ""}, {-1, ""}, {2359, "23:59"}};
  for (const auto& c : hh) {
    Field f;
    f.Type = AdType::Integer;
    f.Value = c.v;
    EXPECT_EQ(FmtFldHHMM(f), QString(c.want)) << c.v;
  }
  Field fd;
  fd.Type = AdType::Integer;
  fd.Value = 1000;
  // Serial 1000 formats as empty, while 1001 above gives a date.
  EXPECT_EQ(FmtFldDate(fd, "dd\\/mm\\/yyyy"), "");
  // The only-positive flag and the factor of FmtFldVal.
  const struct {
    double v;
    const char* mask;
    bool onlyPositive;
    double factor;
    const char* want;
  } fv[] = {{5, "#", false, 1, "5"}, {0, "#", false, 1, ""},       {3, "0", true, 1, "3"},
            {0, "0", true, 1, ""},   {-2, "0", true, 1, ""},       {-2, "0", false, 1, "-2"},
            {0.25, "0", false, 100, "25"}, {1234, "#,##0", false, 1, "1.234"}};
  for (const auto& c : fv) {
    Field f;
    f.Type = AdType::Double;
    f.Value = c.v;
    EXPECT_EQ(FmtFldVal(f, c.mask, c.onlyPositive, c.factor), QString(c.want)) << c.v << " " << c.mask;
  }
}

TEST_P(DbExecTest, DatesAndTimesComeBackAsDateSerials) {
  // Our schema keeps dates as day numbers; values the engine computes as dates still read as serials.
  const QString sql = isPg() ? QStringLiteral("SELECT DATE '2023-03-15' AS d, TIMESTAMP '2023-03-15 18:00:00' AS t, "
                                              "TIME '06:00:00' AS h")
                             : QStringLiteral("SELECT 45000 AS d, 45000.75 AS t, 0.25 AS h");
  RsPtr rs = OpenRs(conn(), sql);
  ASSERT_TRUE(rs);
  // 18:00 is 0.75 of a day and 06:00 is 0.25, so the timestamp reads as 45000.75 and the time as
  // 0.25.
  EXPECT_DOUBLE_EQ(FldDbl(rs, "d"), 45000);
  EXPECT_DOUBLE_EQ(FldDbl(rs, "t"), 45000.75);
  EXPECT_DOUBLE_EQ(FldDbl(rs, "h"), 0.25);
  CloseRs(rs);
}

TEST_P(DbExecTest, TransactionsAreAllOrNothing) {
  ASSERT_TRUE(conn()->BeginTrans());
  add("Ana");
  add("Bea");
  // After the rollback, neither insert remains.
  ASSERT_TRUE(conn()->RollbackTrans());
  EXPECT_EQ(count(QStringLiteral("1=1")), 0);
  ASSERT_TRUE(conn()->BeginTrans());
  add("Ana");
  ASSERT_TRUE(conn()->CommitTrans());
  EXPECT_EQ(count(QStringLiteral("1=1")), 1);
}

TEST_P(DbExecTest, OpenRecordsetsAreCountedAndReported) {
  // The IDE flag is saved here and restored before the case ends.
  const bool savedIde = gEnIde;
  std::vector<RsPtr> open;
  // Opens 32 recordsets, each tagged with the source "Prueba", and leaves them all open.
  for (int i = 0; i < 32; ++i) open.push_back(OpenRs(conn(), QStringLiteral("SELECT %1 AS n").arg(i), true, "Prueba"));
  EXPECT_EQ(RsOpenCount(), 32);  // the 32nd stands in no slot but counts
  EXPECT_EQ(RsOpenSources().size(), 31);
  // Each listed source starts with its tag followed by the query.
  EXPECT_TRUE(RsOpenSources()[0].startsWith("Prueba: SELECT 0"));
  for (auto& rs : open) CloseRs(rs);
  EXPECT_EQ(RsOpenCount(), 0);

  // Leaves one recordset open for the leak check.
  RsPtr leaked = OpenRs(conn(), QStringLiteral("SELECT 1 AS n"));
  gEnIde = false;
  // With gEnIde false the leak check shows nothing.
  ChkOpenRsLeaks(true);
  EXPECT_TRUE(TestDialogs().shown().empty());
  gEnIde = true;
  TestDialogs().answer(1);
  // With gEnIde true the leak check shows a message with the count of open recordsets.
  ChkOpenRsLeaks(true);
  EXPECT_EQ(TestDialogs().messages(), QStringList({"Quedaron 1 recordsets abiertos"}));
  gEnIde = savedIde;
  CloseRs(leaked);
  EXPECT_EQ(RsOpenCount(), 0);
}

TEST_P(DbExecTest, LockedTableIsRetriedThenAsked) {
  // One retry setting and a wait of 0 seconds are written while the two connections are opened and
  // the holder takes its lock.
  WriteIniKey(gCfgFile, "Config", "nLockTry", "1");
  WriteIniKey(gCfgFile, "Config", "nLockSec", "0");
  // The holder takes and keeps a lock in an open transaction; the waiter runs into it.
  DbConn holder = openSecond();
  ASSERT_TRUE(holder);
  DbConn waiter = openSecond(150);
  ASSERT_TRUE(waiter);
  ASSERT_TRUE(holder->BeginTrans());
  // On PostgreSQL the lock is explicit; on SQLite the holder's pending insert keeps the write
  // lock.
  ASSERT_GE(ExecSql(holder, isPg() ? QStringLiteral("LOCK TABLE Personas IN ACCESS EXCLUSIVE MODE")
                                   : QStringLiteral("INSERT INTO Personas (Nombre) VALUES ('x')")),
            0);
  const QString stmt = QStringLiteral("UPDATE Personas SET Hijos = 1 WHERE Nombre = '") + SqlEncStr("O'Neil") + "'";
  const int before = logCount(QStringLiteral("ExecSql: bMsg="));
  QStringList waits;
  // Collects every text the wait notice is given, including the empty ones.
  gDbWaitMsg = [&](const QString& t) { waits << t; };
  // A wait of 1 second from here on, which applies to the statement under test.
  WriteIniKey(gCfgFile, "Config", "nLockSec", "1");
  // The answers are queued in the order the dialogs appear: first No to the retry question, then
  // OK on the error.
  TestDialogs().answer(7);  // No to "¿Desea re-intentar la consulta?"
  TestDialogs().answer(1);  // the error message
  int ticks = 0;  // a timer of the window keeps running during the waits
  QTimer timer;
  // Counts timer ticks at 100 ms; at least 5 ticks means events were processed while the call
  // waited.
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(100);
  EXPECT_EQ(ExecSql(waiter, stmt, true), -1);
  timer.stop();
  EXPECT_GE(ticks, 5);
  // nLockTry 1: the first run and two retries, then the question.
  EXPECT_EQ(logCount(QStringLiteral("ExecSql: bMsg=")) - before, 3);
  // The same text each time: converted once, not again on a retry.
  EXPECT_EQ(logCount(QStringLiteral("[UPDATE Personas SET Hijos = 1 WHERE Nombre = 'O''Neil'] [Dec=")), 3);
  ASSERT_GE(TestDialogs().messages().size(), 1);
  // The question names the database in use.
  const QString dbName = isPg() ? QStringLiteral("\"%1\" (PostgreSQL en ").arg(params().database)
                                : QStringLiteral("\"test.db\" (SQLite)");
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("La base de datos ") + dbName))
      << TestDialogs().messages()[0].toStdString();
  EXPECT_TRUE(TestDialogs().messages()[0].endsWith(QStringLiteral("¿Desea re-intentar la consulta?")));
  // Each wait showed its text (the window kept painting meanwhile) and ended it.
  ASSERT_GE(waits.size(), 4);
  EXPECT_TRUE(waits[0].startsWith(QStringLiteral("Esperando que se libere la base de datos ") + dbName)) << waits[0].toStdString();
  EXPECT_TRUE(waits[0].endsWith(QStringLiteral("reintento 1 de 2 en 1 s"))) << waits[0].toStdString();
  // Two waits, each closed by an empty notice.
  EXPECT_EQ(waits.count(QString()), 2);
  // Puts the default wait notice back for the cases that follow.
  gDbWaitMsg = DbDefaultWaitNotice;
  holder->RollbackTrans();
  // With the lock released the update runs; no row is named O'Neil, so it returns 0.
  EXPECT_EQ(ExecSql(waiter, stmt, false), 0);  // runs now; no row matches
}

// A write transaction meets another workstation's lock: it fails at once and
// is undone, with one message; nothing is retried where no retry can work.
TEST_P(DbExecTest, LockInsideATransactionFailsAtOnceRolledBack) {
  // Three retries of 5 seconds each; the 4-second bound below proves none of them ran.
  WriteIniKey(gCfgFile, "Config", "nLockTry", "3");
  WriteIniKey(gCfgFile, "Config", "nLockSec", "5");
  // Ana gives the update at the end exactly one row to change.
  add("Ana");
  DbConn holder = openSecond();
  DbConn waiter = openSecond(150);
  ASSERT_TRUE(holder && waiter);
  ASSERT_TRUE(holder->BeginTrans());
  ASSERT_GE(ExecSql(holder, isPg() ? QStringLiteral("LOCK TABLE Personas IN ACCESS EXCLUSIVE MODE")
                                   : QStringLiteral("INSERT INTO Personas (Nombre) VALUES ('x')")),
            0);
  QElapsedTimer t;
  t.start();
  if (isPg()) {
    // The transaction starts; its first statement on the locked table fails
    // and the whole transaction is undone at once.
    ASSERT_TRUE(waiter->BeginTrans());
    // The CREATE TABLE succeeds inside the transaction, so the rollback has something to undo.
    ASSERT_GE(ExecSql(waiter, QStringLiteral("CREATE TABLE Otra (a INTEGER)")), 0);
    TestDialogs().answer(1);
    // On the locked table the update fails; the whole transaction is rolled back, with one message
    // saying so.
    EXPECT_EQ(ExecSql(waiter, QStringLiteral("UPDATE Personas SET Hijos = 3")), -1);
    EXPECT_FALSE(waiter->InTrans());
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("La operación se deshizo")));
    // Otra is gone, so the earlier statement in the transaction was undone too.
    EXPECT_FALSE(DbTableExists(waiter, "Otra"));
  } else {
    // SQLite takes the write lock when the transaction begins: it cannot
    // begin while another workstation writes.
    EXPECT_FALSE(waiter->BeginTrans());
    ASSERT_FALSE(waiter->Errors().empty());
    // The error recorded on the connection is the locked error.
    EXPECT_EQ(waiter->Errors().front().Number, DbErr::Locked);
    EXPECT_FALSE(waiter->InTrans());
  }
  EXPECT_LT(t.elapsed(), 4000);  // no nLockSec wait
  // Only PostgreSQL reached ExecSql with bMsg true; on SQLite the failure came at BeginTrans.
  EXPECT_EQ(logCount(QStringLiteral("ExecSql: bMsg=True")), isPg() ? 1 : 0);
  holder->RollbackTrans();
  ASSERT_TRUE(waiter->BeginTrans());
  // Once the holder lets go, the same transaction goes through and changes Ana's row.
  EXPECT_EQ(ExecSql(waiter, QStringLiteral("UPDATE Personas SET Hijos = 3")), 1);
  EXPECT_TRUE(waiter->CommitTrans());
  EXPECT_EQ(count(QStringLiteral("Hijos = 3")), 1);
}

// Groups opened inside a transaction its owner stores whole take no
// savepoints; a failed group, or one rolled back after writing, tells the
// owner, who rolls back. Without the owner's mark a group keeps its savepoint.
TEST_P(DbExecTest, GroupsOfAnAllOrNothingTransactionTakeNoSavepoints) {
  // Stops at once when setup skipped the engine.
  if (IsSkipped()) return;
  QStringList enviadas;
  // Records every statement text sent to the engine, so the check can prove no SAVEPOINT was sent.
  DbStatsTrace([&](const QString& sql) { enviadas << sql; });
  ASSERT_TRUE(conn()->BeginTrans());
  {
    // While this mark lives, groups take no savepoints and report a failure to it instead.
    GrabaTxTodoONada todo;
    {
      GrabaTx g(conn(), QStringLiteral("uno"));
      EXPECT_EQ(g.Exec(QStringLiteral("INSERT INTO Personas (Nombre) VALUES (?)"), {QStringLiteral("Ana")}),
                1);
      EXPECT_TRUE(g.Commit());
    }
    {
      // A rollback that sent nothing does not set the failure flag.
      GrabaTx g(conn(), QStringLiteral("vacio"));  // rolled back with nothing sent
      g.Rollback();
    }
    EXPECT_FALSE(todo.Fallo());
    EXPECT_EQ(count(QStringLiteral("Nombre='Ana'")), 1);
    {
      GrabaTx g(conn(), QStringLiteral("dos"));
      // A failing statement makes the group's Commit fail and sets the failure on the mark.
      EXPECT_LT(g.Exec(QStringLiteral("INSERT INTO NoExiste (x) VALUES (1)")), 0);
      EXPECT_FALSE(g.Commit());
    }
    EXPECT_TRUE(todo.Fallo());
  }
  // The owner rolls back the whole transaction, which also removes Ana.
  conn()->RollbackTrans();
  EXPECT_FALSE(enviadas.join(QStringLiteral("\n")).contains(QStringLiteral("SAVEPOINT"), Qt::CaseInsensitive))
      << enviadas.join(QStringLiteral("\n")).toStdString();
  EXPECT_EQ(count(QStringLiteral("Nombre='Ana'")), 0);
  // A group that wrote and is then rolled back can't be undone apart.
  ASSERT_TRUE(conn()->BeginTrans());
  {
    GrabaTxTodoONada todo;
    // The group writes and then rolls back; with no savepoint it cannot undo its own write, so it
    // reports a failure.
    GrabaTx g(conn(), QStringLiteral("tres"));
    EXPECT_EQ(g.Exec(QStringLiteral("INSERT INTO Personas (Nombre) VALUES (?)"), {QStringLiteral("Bea")}), 1);
    g.Rollback();
    EXPECT_TRUE(todo.Fallo());
  }
  conn()->RollbackTrans();
  // No mark: the group's savepoint undoes it alone and the transaction goes on.
  enviadas.clear();
  ASSERT_TRUE(conn()->BeginTrans());
  {
    // With no mark, the group takes its own savepoint; its rollback removes Bea while the
    // transaction goes on.
    GrabaTx g(conn(), QStringLiteral("cuatro"));
    EXPECT_EQ(g.Exec(QStringLiteral("INSERT INTO Personas (Nombre) VALUES (?)"), {QStringLiteral("Bea")}), 1);
    g.Rollback();
  }
  EXPECT_EQ(ExecSql(conn(), QStringLiteral("INSERT INTO Personas (Nombre) VALUES ('Carla')"), false), 1);
  ASSERT_TRUE(conn()->CommitTrans());
  // Tracing is turned off before the collected texts are checked, and the cases that follow run
  // untraced.
  DbStatsTrace(nullptr);
  EXPECT_TRUE(enviadas.join(QStringLiteral("\n")).contains(QStringLiteral("SAVEPOINT cuatro")));
  EXPECT_EQ(count(QStringLiteral("Nombre='Bea'")), 0);
  EXPECT_EQ(count(QStringLiteral("Nombre='Carla'")), 1);
}

// Each TEST_P above runs once for every engine this macro supplies.
ZDR_INSTANTIATE_DB_ENGINES(DbExecTest);
}  // namespace
