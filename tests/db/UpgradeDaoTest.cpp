// Helpers for foreign database files (the template database and transfer
// files): same conversions, log lines and results as the main connection.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "Dao.h"
#include "TestSupport.h"

namespace {

class UpgradeDaoTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    // The foreign file lives in the data root's Datos folder, which is created first.
    path_ = root() + QStringLiteral("/Datos/ajeno.mdb");
    QDir().mkpath(root() + QStringLiteral("/Datos"));
    {
      // A separate named connection builds the table and row. Its scope ends before
      // removeDatabase, since Qt warns when a connection still in use is removed.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dao_setup"));
      db.setDatabaseName(path_);
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Nombre TEXT, Nota TEXT, Monto INTEGER, Activo BOOLEAN)")));
      // One row with NULL in Nota and Monto and a true flag, read by the defaults test.
      ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO T (Id, Nombre, Nota, Monto, Activo) VALUES (1, 'uno', NULL, NULL, 1)")));
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dao_setup"));
    // The file is then opened through the helper under test, and each test starts from that
    // handle.
    db_ = DaoOpenDatabase(path_);
    ASSERT_TRUE(db_);
  }
  void TearDown() override {
    // The handle is closed, then released, before the base teardown runs.
    if (db_) db_->Close();
    db_.reset();
    DataRootTest::TearDown();
  }
  QString one(const QString& sql) {
    RsPtr rs = KovDbDao::OpenRs(db_, sql, false);
    if (!rs || rs->Eof()) return QStringLiteral("<none>");
    const QString v = DaoFldVal(rs->Fields(0)).toString();
    CloseRs(rs);
    return v;
  }
  QString path_;
  DaoDatabase db_;
};

TEST_F(UpgradeDaoTest, BlankTextDoesNothing) {
  const QString before = readLog();
  gDbErrNo = 77;
  // Blank SQL returns no recordset, or -1, without touching the error number or the log.
  EXPECT_FALSE(KovDbDao::OpenRs(db_, QStringLiteral("   "), true));
  EXPECT_EQ(KovDbDao::ExecSql(db_, QStringLiteral(" "), true), -1);
  EXPECT_EQ(gDbErrNo, 77);
  EXPECT_EQ(readLog(), before) << readLog().toStdString();
  gDbErrNo = 0;
}

TEST_F(UpgradeDaoTest, EmptyLiteralsBecomeNullAndApostrophesArrive) {
  // An empty string literal is stored as NULL, so the count of NULL names becomes 1.
  EXPECT_EQ(KovDbDao::ExecSql(db_, QStringLiteral("UPDATE T SET Nombre='' WHERE Id=1"), true), 1);
  EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM T WHERE Nombre IS NULL")), QStringLiteral("1"));
  // With the name passed through SqlEncStr, the apostrophe reaches the row intact.
  EXPECT_EQ(KovDbDao::ExecSql(db_, QStringLiteral("UPDATE T SET Nombre='") + SqlEncStr(QStringLiteral("O'Brien")) +
                                       QStringLiteral("' WHERE Id=1"),
                              true),
            1);
  EXPECT_EQ(one(QStringLiteral("SELECT Nombre FROM T WHERE Nombre LIKE 'O%'")), QStringLiteral("O'Brien"));
}

TEST_F(UpgradeDaoTest, NullsAndFlagsReadAsTheirDefaults) {
  RsPtr rs = KovDbDao::OpenRs(db_, QStringLiteral("SELECT Nota, Monto, Activo FROM T"), true);
  ASSERT_TRUE(rs && !rs->Eof());
  // NULL text reads as empty, NULL number as 0, and the boolean as 1.
  EXPECT_EQ(DaoFldVal(rs->Fields(QStringLiteral("Nota"))).toString(), QString());
  EXPECT_EQ(DaoFldVal(rs->Fields(QStringLiteral("Monto"))).toInt(), 0);
  EXPECT_EQ(DaoFldVal(rs->Fields(QStringLiteral("Activo"))).toInt(), 1);
  // The open-recordset count shows the recordset is tracked until CloseRs.
  EXPECT_EQ(RsOpenCount(), 1);
  CloseRs(rs);
  EXPECT_EQ(RsOpenCount(), 0);
}

TEST_F(UpgradeDaoTest, FailuresAreLoggedButAFailingDropIsSilent) {
  const QString before = readLog();
  // A failing drop returns -1 and writes nothing to the log.
  EXPECT_EQ(KovDbDao::ExecSql(db_, QStringLiteral("drop table NoExiste"), true), -1);
  EXPECT_EQ(readLog(), before);
  // Other failures are logged with their message flag, and a failing query also sets gDbErrNo.
  EXPECT_EQ(KovDbDao::ExecSql(db_, QStringLiteral("ALTER TABLE T DROP COLUMN NoExiste"), false), -1);
  EXPECT_TRUE(readLog().contains(QStringLiteral("ExecSql: bMsg=False")));
  EXPECT_FALSE(KovDbDao::OpenRs(db_, QStringLiteral("SELECT x FROM NoExiste"), false));
  EXPECT_TRUE(readLog().contains(QStringLiteral("OpenRs: Error ")));
  EXPECT_NE(gDbErrNo, 0);
}

// Reading a foreign file leaves it as it was: no journal files beside it and
// the same modification time (the template's date decides whether its codes
// are copied).
TEST_F(UpgradeDaoTest, ReadingLeavesTheFileAsItWas) {
  // The handle is closed first, so the modification time is set on the file alone.
  db_->Close();
  db_.reset();
  QFile f(path_);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const QDateTime when = QDateTime::currentDateTime().addDays(-2);
  // Two days back, so a write made by reading would move the time visibly.
  f.setFileTime(when, QFileDevice::FileModificationTime);
  f.close();
  db_ = DaoOpenDatabase(path_);
  ASSERT_TRUE(db_);
  EXPECT_EQ(one(QStringLiteral("SELECT Nombre FROM T")), QStringLiteral("uno"));
  db_->Close();
  db_.reset();
  // No SQLite write-ahead journal is left beside the file, and the time matches to the second.
  EXPECT_FALSE(QFileInfo::exists(path_ + QStringLiteral("-wal")));
  EXPECT_EQ(QFileInfo(path_).lastModified().toSecsSinceEpoch(), when.toSecsSinceEpoch());
}

TEST_F(UpgradeDaoTest, MissingOrDamagedFilesDoNotOpen) {
  QString err;
  // A missing file fails to open and fills the error text.
  EXPECT_FALSE(DaoOpenDatabase(root() + QStringLiteral("/nada.mdb"), &err));
  EXPECT_FALSE(err.isEmpty());
  // Starts like an Access file but holds nothing readable.
  const QString bad = root() + QStringLiteral("/malo.mdb");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Four zero bytes, the text, then padding make a header that DaoIsAccessFile accepts, though
  // nothing after it can be read.
  QByteArray head(4, '\0');
  head += "Standard Jet DB";
  head += QByteArray(64, '\0');
  f.write(head);
  f.close();
  EXPECT_TRUE(DaoIsAccessFile(bad));
  err.clear();
  EXPECT_FALSE(DaoOpenDatabase(bad, &err));
  EXPECT_FALSE(err.isEmpty());
}

}  // namespace
