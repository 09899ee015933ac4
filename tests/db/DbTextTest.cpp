// Stored-text markers, connection-string reading and the SQL texts of the
// dialect and value builders (no database needed).
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "Db.h"
#include "DbInternal.h"
#include "Regional.h"
#include "TestSupport.h"

namespace {
// Fixture that fixes the regional separators and restores gDbDialect afterwards, because some
// tests assign the global dialect and later tests must not inherit it.
class DbTextTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    // Pinned separators make SqlNumTxt read "1.234,5" as 1234.5 whatever the machine's locale is.
    SetRegionalSettingsOverride(RegionalSeps{",", ".", ",", "."});
    savedDialect_ = gDbDialect;
  }
  void TearDown() override {
    SetRegionalSettingsOverride(std::nullopt);
    gDbDialect = savedDialect_;
    DataRootTest::TearDown();
  }
  int savedDialect_ = 0;
};

// The marker SqlEncStr writes in place of an apostrophe, as the O'Brien case shows.
const QChar kApos(164);

TEST_F(DbTextTest, EveryPrintableCharacterSurvivesTheStoredForm) {
  QString all;
  // Starts at the blank (32), so the decoded text is compared with all.trimmed(): TxtDesdeDb
  // trims, dropping that leading space.
  for (int c = 32; c <= 0x17F; ++c) all += QChar(c);
  all += QStringLiteral("\t\r\n|'\" ÑñÁéÍóÚü ½ ¼ £ ¥ ¤ ÿ Ÿ ý Ý þ Þ ø Ø ÷ € ™ “quoted” …");
  for (int d : {DbDialectId::SqlServer, DbDialectId::SQLite, DbDialectId::PostgreSql}) {
    // false keeps a blank-only text as one space (true would make it empty); either way no
    // apostrophe may remain in the encoded form, whatever the dialect.
    const QString enc = SqlEncStr(all, false, d);
    EXPECT_FALSE(enc.contains('\'')) << d;
    // Stored as ExecSql stores it (apostrophe marker back to an apostrophe) and as OpenRs used to (marker kept).
    QString viaExec = enc;
    // Decoding must give the same text whether the apostrophe marker was turned back into an
    // apostrophe before storing or kept as is.
    viaExec.replace(kApos, '\'');
    EXPECT_EQ(TxtDesdeDb(viaExec), all.trimmed()) << d;
    EXPECT_EQ(TxtDesdeDb(enc), all.trimmed()) << d;
  }
}

TEST_F(DbTextTest, MarkersAndTheEarlierScheme) {
  EXPECT_EQ(SqlEncStr("O'Brien", false, 2), QStringLiteral("O") + kApos + "Brien");
  // The pipe also gets a marker of its own.
  EXPECT_EQ(SqlEncStr("a|b", false, 2), QStringLiteral("a") + QChar(255) + "b");
  EXPECT_EQ(SqlEncStr("   ", false, 2), " ");
  EXPECT_EQ(SqlEncStr("   ", true, 2), "");
  // Dialect 3 escapes backslash and apostrophe with a backslash instead of using markers.
  EXPECT_EQ(SqlEncStr("a\\b'c", false, 3), "a\\\\b\\'c");
  // Code points of the earlier scheme still decode, to an apostrophe and a double quote here and
  // to a newline and carriage return below.
  EXPECT_EQ(TxtDesdeDb(QStringLiteral("O") + QChar(253) + "Brien " + QChar(254) + "x" + QChar(254)), "O'Brien \"x\"");
  EXPECT_EQ(TxtDesdeDb(QStringLiteral("a") + QChar(248) + "b" + QChar(247)), "a\nb\r");
  // Both current markers decode, and the blanks around them are trimmed.
  EXPECT_EQ(TxtDesdeDb(QStringLiteral("  ") + QChar(164) + QChar(165) + "  "), "'\"");
  // Capital letters are never markers: a stored Ý or Ø is the letter itself.
  EXPECT_EQ(TxtDesdeDb(QString::fromUtf8("ÝØÞ")), QString::fromUtf8("ÝØÞ"));
}

TEST_F(DbTextTest, ConnectionStringsAndDialects) {
  const QString cs = QStringLiteral("Driver={SQL Server};Server=srv\\Sql;Database=db;UID= joe ;PWD=x");
  // Keys match regardless of case, and values are trimmed, so " joe " gives "joe".
  EXPECT_EQ(ConnStrKey(cs, "server"), "srv\\Sql");
  EXPECT_EQ(ConnStrKey(cs, "uid"), "joe");
  EXPECT_EQ(ConnStrKey(cs, "PWD"), "x");
  EXPECT_EQ(ConnStrKey(cs, "Driver"), "");  // opens the string: not found
  EXPECT_EQ(ConnStrKey(cs, "Port"), "");
  const struct {
    const char* cs;
    int dialect;
  } cases[] = {{"Provider=MSDASQL;DSN=x", 2},
               {"Driver={SQL Server};Server=a", 2},
               {"Provider=SQLOLEDB;Data Source=a", 2},
               {"Driver={MySQL ODBC 8.0};Server=a", 3},
               {"Driver={SQL Server};Desc=MySQL", 2},
               {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb", 1},
               {"Provider=SQLite;Data Source=/home/ana/Coraje/Sql Server.db;", 4},
               {"Provider=PostgreSQL;Server=h;Port=5432;Database=d;", 5}};
  // The classification follows the provider or driver: MySQL only in Desc still gives 2, and a
  // SQLite path containing "Sql Server" still gives 4.
  for (const auto& c : cases) EXPECT_EQ(DbDialect(QString(c.cs)), c.dialect) << c.cs;
}

TEST_F(DbTextTest, FragmentBuildersPerDialect) {
  // Dialect 1 gets IIF; every other dialect gets CASE WHEN.
  EXPECT_EQ(SqlIif(1, "c", "a", "b"), " IIF( c , a , b ) ");
  for (int d : {2, 3, 4, 5}) EXPECT_EQ(SqlIif(d, "c", "a", "b"), " CASE WHEN c THEN a ELSE b END ") << d;
  EXPECT_EQ(SqlConcat(1, "a", "b", "c"), "a & b & c");
  for (int d : {2, 4, 5}) {
    // Empty arguments are dropped from Concat, so four arguments with two empty ones yield Concat(
    // a, b ).
    EXPECT_EQ(SqlConcat(d, "a", "b", "", ""), "Concat( a, b )") << d;
    EXPECT_EQ(SqlConcat(d, "a", "b", "c", "", "e"), "Concat( a, b, c, e )") << d;
  }
  EXPECT_EQ(SqlFloor("x", 1), "Int(x)");
  for (int d : {2, 4, 5}) EXPECT_EQ(SqlFloor("x", d), "Floor(x)");
  // SQLite has no Left/Right; the right part is taken with a negative start in substr.
  EXPECT_EQ(SqlLeft(4, "x", 3), "substr(x, 1, 3)");
  EXPECT_EQ(SqlRight(4, "x", 12), "substr(x, -12)");
  for (int d : {1, 2, 5}) {
    EXPECT_EQ(SqlLeft(d, "x", 3), "Left(x, 3)") << d;
    EXPECT_EQ(SqlRight(d, "x", 12), "Right(x, 12)") << d;
  }
  // SqlTrim takes the dialect by reference; with 0 it uses gDbDialect and writes it back, so d
  // becomes 5 below.
  int d = 1;
  EXPECT_EQ(SqlTrim("x", d), "Trim(x)");
  d = 2;
  EXPECT_EQ(SqlTrim("x", d), "LTrim(Rtrim(x))");
  gDbDialect = 5;
  d = 0;
  EXPECT_EQ(SqlTrim("x", d), "Trim(x)");
  EXPECT_EQ(d, 5);
  // Case-insensitive text columns: a NOCASE collation on SQLite, citext on PostgreSQL.
  EXPECT_EQ(SqlTextType(20, 4), "VARCHAR(20) COLLATE NOCASE");
  EXPECT_EQ(SqlTextType(20, 5), "citext");
}

TEST_F(DbTextTest, DeleteAndUpdateOverJoins) {
  const QString join = QStringLiteral(" INNER JOIN X ON T.id = X.id WHERE X.b = 2");
  const struct {
    int d;
    const char* rest;
    const char* want;
  } del[] = {
      {2, "WHERE a=1", "DELETE FROM T WHERE a=1"},
      {2, " INNER JOIN X ON T.id = X.id WHERE X.b = 2", "DELETE T FROM T  INNER JOIN X ON T.id = X.id WHERE X.b = 2"},
      {1, "WHERE a=1", "DELETE * FROM T WHERE a=1"},
      {1, " INNER JOIN X ON T.id = X.id", "DELETE T.* FROM T  INNER JOIN X ON T.id = X.id"},
      {4, "WHERE a=1", "DELETE FROM T WHERE a=1"},
      {4, " INNER JOIN X ON T.id = X.id WHERE X.b = 2",
       "DELETE FROM T WHERE rowid IN (SELECT T.rowid FROM T  INNER JOIN X ON T.id = X.id WHERE X.b = 2)"},
      {5, " LEFT JOIN X ON T.id = X.id WHERE X.id IS NULL",
       "DELETE FROM T WHERE ctid IN (SELECT T.ctid FROM T  LEFT JOIN X ON T.id = X.id WHERE X.id IS NULL)"},
  };
  // When rest is a join, dialect 2 names the target before FROM, dialect 1 deletes T.*, and
  // dialects 4 and 5 rewrite it as an IN over rowid or ctid; rest's leading blank gives the double
  // space.
  for (const auto& c : del) EXPECT_EQ(SqlDeleteText(c.d, "T", c.rest), QString(c.want)) << c.d << c.rest;
  (void)join;
  const QString j = QStringLiteral("T INNER JOIN X ON T.id = X.id INNER JOIN Y ON Y.k = X.k");
  // Dialect 2 puts the whole join after FROM; dialect 1 puts it after UPDATE.
  EXPECT_EQ(SqlUpdJoinText(2, "T", "T.a = X.c", j, "WHERE Y.b = 2"),
            "UPDATE T SET T.a = X.c FROM " + j + " WHERE Y.b = 2");
  EXPECT_EQ(SqlUpdJoinText(1, "T", "T.a = X.c", j, "WHERE Y.b = 2"),
            "UPDATE " + j + " SET T.a = X.c WHERE Y.b = 2");
  // For 4 and 5 the first table leaves the join, its ON condition moves into WHERE ANDed with the
  // original condition, and "T." is stripped from the SET target: "T.a = X.c" becomes "a = X.c".
  for (int dd : {4, 5})
    EXPECT_EQ(SqlUpdJoinText(dd, "T", "T.a = X.c, b = 1", j, "WHERE Y.b = 2"),
              "UPDATE T SET a = X.c, b = 1 FROM X INNER JOIN Y ON Y.k = X.k WHERE (T.id = X.id) AND (Y.b = 2)");
  // The updated table under an alias, named by the alias or by itself.
  EXPECT_EQ(SqlUpdJoinText(5, "E", "E.a = X.c", "Empl E INNER JOIN X ON E.id = X.id", ""),
            "UPDATE Empl AS E SET a = X.c FROM X WHERE (E.id = X.id)");
  // The alias is kept with AS and the SET target loses its alias prefix, whether the table is
  // given as the alias or by name.
  EXPECT_EQ(SqlUpdJoinText(4, "Empl", "E.a = X.c", "Empl AS E JOIN X ON E.id = X.id", "WHERE X.b = 1"),
            "UPDATE Empl AS E SET a = X.c FROM X WHERE (E.id = X.id) AND (X.b = 1)");
  // A join that does not start with the updated table cannot be rewritten: no statement.
  for (int dd : {4, 5}) {
    EXPECT_EQ(SqlUpdJoinText(dd, "T", "T.a = X.c", "X INNER JOIN T ON T.id = X.id", ""), "") << dd;
    // A bare table with no join gives no statement either, as does a LEFT JOIN.
    EXPECT_EQ(SqlUpdJoinText(dd, "T", "T.a = 1", "T", "WHERE a = 2"), "") << dd;
    EXPECT_EQ(SqlUpdJoinText(dd, "T", "T.a = X.c", "T LEFT JOIN X ON T.id = X.id", ""), "") << dd;
  }
}

// The SQLite LIKE of our connections (texts already folded by the caller).
TEST_F(DbTextTest, LikeMatcherCases) {
  const struct {
    const char* pat;
    const char* text;
    bool want;
  } cases[] = {
      {"", "", true},          {"", "a", false},         {"%", "", true},          {"%%", "abc", true},
      {"_", "", false},        {"_", "a", true},         {"a_c", "abc", true},     {"a_c", "ac", false},
      {"%a", "bba", true},     {"%a", "ab", false},      {"a%", "abc", true},      {"%b%", "abc", true},
      {"a%c%e", "abcde", true}, {"a%c%e", "abcd", false}, {"%aab", "aaab", true},  {"%ab%ab", "abxab", true},
      {"%a%a%b", "aaaa", false}, {"50\\%", "50%", true},  {"50\\%", "500", false}, {"\\_x", "_x", true},
      {"\\_x", "ax", false}, {"a\\", "a\\", true},     {"\\\\", "\\", true},  {"%\\%%", "x%y", true},
  };
  // With backslash as escape: % matches any run, _ exactly one character, and an escape at the end
  // of the pattern matches itself.
  for (const auto& c : cases)
    EXPECT_EQ(DbLikeMatch(QString::fromUtf8(c.pat), QString::fromUtf8(c.text), QChar('\\'), true), c.want)
        << c.pat << " ~ " << c.text;
  // With no escape character, the % in "50%" matches the final 0.
  EXPECT_TRUE(DbLikeMatch("50%", "500", QChar(), false));  // no escape: % is a wildcard
  // Many runs over a long text that never matches: ends at once, not after
  // a back-track per combination of positions.
  const QString longText(20000, QChar('a'));
  QElapsedTimer t;
  t.start();
  // 20000 letters against a pattern needing a final b: the time limit below makes the test fail if
  // matching back-tracks over combinations of positions.
  EXPECT_FALSE(DbLikeMatch(QStringLiteral("%a%a%a%a%a%a%a%a%b"), longText, QChar(), false));
  EXPECT_TRUE(DbLikeMatch(QStringLiteral("%a%a%a%a%a%a%a%a%"), longText, QChar(), false));
  EXPECT_LT(t.elapsed(), 2000);
}

TEST_F(DbTextTest, NulCharactersAreNeverStored) {
  const QString withNul = QStringLiteral("Ana") + QChar(0) + QStringLiteral("Bea") + QChar(0);
  // NUL characters are removed, not encoded; a text of NULs only becomes empty with the
  // blank-to-empty flag.
  EXPECT_EQ(SqlEncStr(withNul), "AnaBea");
  EXPECT_EQ(SqlEncStr(QString(QChar(0)), true), "");
  EXPECT_EQ(DbBindText(withNul, DbDialectId::PostgreSql).toString(), "AnaBea");
  // Once its NULs are removed, a text of NULs only is bound as null on SQLite.
  EXPECT_TRUE(DbBindText(QString(2, QChar(0)), DbDialectId::SQLite).isNull());
}

TEST_F(DbTextTest, LikeWordsQuoteAndEscapeWhatWasTyped) {
  const struct {
    int d;
    const char* search;
    int flags;
    const char* want;
  } cases[] = {
      {2, "juan perez", 3, "( Nombre LIKE '%juan%' AND Nombre LIKE '%perez%' )"},
      {2, "juan perez", 11, "( Nombre LIKE '%juan%' OR Nombre LIKE '%perez%' )"},
      {2, "juan perez", 0, "( Nombre LIKE 'juan' AND Nombre LIKE 'perez' )"},
      {2, "juan", 3, "( Nombre LIKE '%juan%' )"},
      // Blanks only separate words: no empty word (with OR it would match every row).
      {2, "juan  perez", 3, "( Nombre LIKE '%juan%' AND Nombre LIKE '%perez%' )"},
      {4, " juan   perez ", 11, "( Nombre LIKE '%juan%' ESCAPE '\\' OR Nombre LIKE '%perez%' ESCAPE '\\' )"},
      {5, "  ", 11, "( Nombre ILIKE '%%' ESCAPE '\\' )"},
      {1, "juan", 2, "( Nombre LIKE 'juan*' )"},
      {2, "50%_[x]", 2, "( Nombre LIKE '50[%][_][[]x]%' )"},
      {1, "a*b?", 0, "( Nombre LIKE 'a[*]b[?]' )"},
      {4, "50%", 3, "( Nombre LIKE '%50\\%%' ESCAPE '\\' )"},
      {5, "a_b c", 2, "( Nombre ILIKE 'a\\_b%' ESCAPE '\\' AND Nombre ILIKE 'c%' ESCAPE '\\' )"},
  };
  // Judging by the cases, flag 1 adds a leading %, 2 a trailing one (* on dialect 1), and 8 joins
  // words with OR; wildcards typed by the user are bracketed on 1 and 2 and backslash-escaped with
  // ESCAPE on 4 and 5, and 5 uses ILIKE.
  for (const auto& c : cases) EXPECT_EQ(SqlLikeWords(c.d, c.search, "Nombre", c.flags), QString(c.want)) << c.search;
  // An apostrophe can never close the literal.
  const QString w = SqlLikeWords(5, "O'Brien'; DROP TABLE x; --", "Nombre", 3);
  // The words are O'Brien';, DROP, TABLE, x; and --; each gives a pattern and an escape literal
  // with two apostrophes each, so 20, any typed apostrophe having become kApos.
  EXPECT_EQ(w.count(QChar(39)), 5 * 4);  // five words, two literals each (pattern and escape)
  EXPECT_TRUE(w.contains(QStringLiteral("O") + kApos + "Brien"));
}

TEST_F(DbTextTest, ValueBuilders) {
  const QString N = QStringLiteral(" NULL ");
  // Thousands dots are dropped and the comma becomes the decimal point; a blank text gives " NULL
  // ".
  EXPECT_EQ(SqlNumTxt("1.234,5"), "1234.5");
  EXPECT_EQ(SqlNumTxt("  "), N);
  // 12,5 over 100 gives 0.125; text that is not a number, or a zero base, gives "0".
  EXPECT_EQ(SqlPctTxt("12,5", 100), "0.125");
  EXPECT_EQ(SqlPctTxt("abc", 100), "0");
  EXPECT_EQ(SqlPctTxt("5", 0), "0");
  EXPECT_EQ(SqlValTxt("12abc"), "12");
  EXPECT_EQ(SqlSiNoTxt("Si"), "1");
  EXPECT_EQ(SqlSiNoTxt("No"), "0");
  EXPECT_EQ(SqlSiNoTxt("xyz"), "0");
  // A number whose part after the dash does not agree gives "0".
  EXPECT_EQ(SqlRutTxt("12.345.678-5"), "12345678");
  EXPECT_EQ(SqlRutTxt("12.345.678-4"), "0");
  EXPECT_EQ(SqlHHMMTxt("8:30"), "830");
  EXPECT_EQ(SqlHHMMTxt(""), N);
  EXPECT_EQ(SqlDateTxt("15/03/2023"), "45000");
  EXPECT_EQ(SqlDateTxt("abc"), N);
  EXPECT_EQ(SqlDateTxt(""), N);
  // SqlQuoteOrNull takes no dialect argument, so the global is set first; an empty text gives
  // unquoted NULL and a blank one a single quoted space.
  gDbDialect = 2;
  EXPECT_EQ(SqlQuoteOrNull(""), "NULL");
  EXPECT_EQ(SqlQuoteOrNull("O'Brien"), QStringLiteral("'O") + kApos + "Brien'");
  EXPECT_EQ(SqlQuoteOrNull("   "), "' '");
}
}  // namespace
