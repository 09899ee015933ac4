// "Exportar empresa...": the archive holds the open company's rows only and
// no password; a cancelled dialog writes nothing; a second click while the
// export runs starts nothing.
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "AppState.h"
#include "Dao.h"
#include "EmprActual.h"
#include "FrmMain.h"
#include "KovEnv.h"
#include "MainTestSupport.h"
#include "TestSupport.h"

namespace {

// Extracts the one file of an archive; "" when the archive is not readable.
QString Unzip(const QString& zipPath, const QString& intoDir, QString* entryName) {
  // err receives libzip's open error code, but only the null check on z is used, so any open
  // failure returns an empty string.
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
  if (!z) return {};
  QString out;
  // Only an archive with exactly one entry is extracted; zero or several entries leave out empty,
  // and the archive is still closed below.
  if (zip_get_num_entries(z, 0) == 1) {
    zip_stat_t st;
    zip_stat_index(z, 0, 0, &st);
    *entryName = QString::fromUtf8(st.name);
    zip_file_t* f = zip_fopen_index(z, 0, 0);
    // The buffer is sized from the entry's uncompressed size reported by zip_stat_index, so the
    // whole entry is read in one zip_fread.
    QByteArray data(static_cast<int>(st.size), '\0');
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    // The entry is always written under this fixed name in intoDir; its name inside the archive
    // goes back to the caller through entryName.
    out = intoDir + "/extracted.db";
    QFile file(out);
    file.open(QIODevice::WriteOnly);
    file.write(data);
  }
  zip_close(z);
  return out;
}

// Fixture with two companies of one month each and three employees, two in mine_ and one in
// other_. Every user has a password hash and a mail account holds a password, so the export's row
// filter and dropped columns can be checked against the source.
class ExportEmpresaTest : public MainDbTest {
 protected:
  void SetUp() override {
    MainDbTest::SetUp();
    if (IsSkipped()) return;
    savedTemp_ = KovEnv.TempDir;
    // TempDir points under the test root so the intermediate ZDRemu.mdb lands where the tests can
    // check it is gone; TearDown restores the saved value.
    KovEnv.TempDir = root() + "/tmp";
    QDir().mkpath(KovEnv.TempDir);
    mine_ = AddEmpresa(QStringLiteral("Exporta"), QStringLiteral("76543210"), 202403);
    other_ = AddEmpresa(QStringLiteral("Otra"), QStringLiteral("11111111"), 202403);
    AddMes(mine_, 202403, 0);
    AddMes(other_, 202403, 0);
    // Two employees go to mine_ and one to other_, so a correct filter keeps 2 of the 3 rows.
    for (long id : {mine_, mine_, other_})
      ExecSql(gDbConn, QStringLiteral("INSERT INTO Empleados (idEmpresa, Rut, Activo) VALUES (%1, '1', 1)").arg(id));
    // Every user gets the same hash text so the raw bytes of the exported file can be searched for
    // it.
    ExecSql(gDbConn, "UPDATE Usuarios SET Clave='pbkdf2$secreto'");
    ExecSql(gDbConn, "INSERT INTO Email (idUser, nFrom, eFrom, Smtp, Port, SSL, Autent, Copy, Account, Passw) VALUES "
                     "(1, 'Yo', 'yo@example.cl', 'smtp.example.cl', 587, 1, 1, 0, 'yo', 'A1B2C3')");
  }
  void TearDown() override {
    KovEnv.TempDir = savedTemp_;
    MainDbTest::TearDown();
  }
  QString savedTemp_;
  long mine_ = 0, other_ = 0;
};

TEST_P(ExportEmpresaTest, ArchiveHoldsTheOpenCompanyWithoutSecrets) {
  if (IsSkipped()) return;
  FrmMain frm;  // two companies: none opens by itself
  frm.OpenEmpresa(mine_);
  frm.EnableMainButtons(true);
  // The path follows DefaultExportName's pattern of RUT then yymmdd, but it matters here only
  // because the save dialog returns it.
  const QString zipPath = root() + "/ZdRemu_76543210_240315.zip";
  TestDialogs().clearShown();
  // The scripted path answers the save dialog; the MsgResult::No queued next answers the closing
  // question about opening the folder.
  TestDialogs().answerText(zipPath);
  TestDialogs().answer(MsgResult::No);  // do not open the folder
  frm.Click("MH_Export");
  ASSERT_TRUE(QFile::exists(zipPath));
  EXPECT_FALSE(QFile::exists(KovEnv.TempDir + "/ZDRemu.mdb")) << "the intermediate file is deleted";
  // A leftover ".part" file would mean the archive was written under a temporary name and never
  // moved into place.
  EXPECT_FALSE(QFile::exists(zipPath + ".part"));
  // Exactly one box is expected: the closing notice that both warns and asks. Any error box would
  // raise the count.
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(
      "ATENCIÓN\r\nEsta base sólo es para fines de análisis de datos y no puede ser devuelta al cliente"));
  EXPECT_TRUE(TestDialogs().messages()[0].endsWith(zipPath + "\r\n\r\n¿ Desea abrir la carpeta del archivo ?"));

  QString entry;
  const QString db = Unzip(zipPath, root(), &entry);
  ASSERT_FALSE(db.isEmpty());
  EXPECT_EQ(entry, "ZDRemu.mdb");
  DaoDatabase out = DaoOpenDatabase(db);
  ASSERT_TRUE(out);
  // scalar gives -1 when the query fails or yields no row, so a missing table reads as -1 rather
  // than 0.
  auto scalar = [&out](const QString& sql) {
    RsPtr rs = KovDbDao::OpenRs(out, sql, false);
    long v = -1;
    if (rs && !rs->Eof()) v = static_cast<long>(FldVal(rs, 0).toLongLong());
    CloseRs(rs);
    return v;
  };
  // The total equals the count filtered on mine_, so other_'s employee was not copied.
  EXPECT_EQ(scalar("SELECT Count(*) FROM Empleados"), 2);
  EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Empleados WHERE idEmpresa=%1").arg(mine_)), 2);
  EXPECT_EQ(scalar("SELECT Count(*) FROM Empresas"), 1);
  EXPECT_EQ(scalar("SELECT Count(*) FROM AnoMesEmpr"), 1);
  EXPECT_GE(scalar("SELECT Count(*) FROM Regiones"), 16) << "tables without a company column go whole";
  EXPECT_EQ(scalar("SELECT Count(*) FROM Usuarios"), 1);
  EXPECT_EQ(scalar("SELECT Count(*) FROM Email"), 1);
  // No password hash, no mail password: the columns are not there.
  EXPECT_EQ(KovDbDao::OpenRs(out, "SELECT Clave FROM Usuarios", false), nullptr);
  EXPECT_EQ(KovDbDao::OpenRs(out, "SELECT Passw FROM Email", false), nullptr);
  // The database is closed before its bytes are read, so the file on disk is complete.
  out->Close();
  QFile f(db);
  f.open(QIODevice::ReadOnly);
  const QByteArray bytes = f.readAll();
  // The byte search also finds the secrets if they survive anywhere in the file that SQL cannot
  // reach.
  EXPECT_FALSE(bytes.contains("pbkdf2$secreto"));
  EXPECT_FALSE(bytes.contains("A1B2C3"));
  // gIdEmpresa is global and set by OpenEmpresa; each test zeroes it so the next FrmMain starts
  // with no company open.
  gIdEmpresa = 0;
}

TEST_P(ExportEmpresaTest, CancelWritesNothing) {
  if (IsSkipped()) return;
  FrmMain frm;
  frm.OpenEmpresa(mine_);
  // nullopt makes the save dialog come back cancelled; the test then expects no file in TempDir
  // and no message at all.
  TestDialogs().answerText(std::nullopt);
  frm.MH_Export_Click();
  // Only files are listed, so the directory created in SetUp does not count.
  EXPECT_TRUE(QDir(KovEnv.TempDir).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  gIdEmpresa = 0;
}

// Forwards to the test's scripted dialogs; the save dialog lets a second
// click arrive while it is open.
class ClickDuringDialog : public DialogService {
 public:
  ClickDuringDialog(ScriptedDialogs& inner, FrmMain& frm) : inner_(inner), frm_(frm) {}
  int messageBox(const QString& t, int s, const QString& c) override { return inner_.messageBox(t, s, c); }
  std::optional<QString> inputBox(const QString& p, const QString& t, const QString& d) override {
    return inner_.inputBox(p, t, d);
  }
  QString openFileName(const QString& t, const QString& d, const QString& f) override {
    return inner_.openFileName(t, d, f);
  }
  // Calling MH_Export_Click before forwarding makes the second click arrive while the first export
  // is inside its save dialog; the scripted dialogs still record and answer the outer one.
  QString saveFileName(const QString& t, const QString& d, const QString& f) override {
    frm_.MH_Export_Click();
    return inner_.saveFileName(t, d, f);
  }
  QString folderName(const QString& t, const QString& d) override { return inner_.folderName(t, d); }
  void beep(int icon) override { inner_.beep(icon); }

 private:
  ScriptedDialogs& inner_;
  FrmMain& frm_;
};

TEST_P(ExportEmpresaTest, SecondClickDuringTheExportStartsNothing) {
  if (IsSkipped()) return;
  FrmMain frm;
  frm.OpenEmpresa(mine_);
  ScriptedDialogs& scripted = TestDialogs();
  // SetDialogService returns the service it replaces; putting it back afterwards hands the wrapper
  // to mine, which keeps it alive until the test ends.
  auto previous = SetDialogService(std::make_unique<ClickDuringDialog>(scripted, frm));
  scripted.answerText(root() + "/una.zip");
  scripted.answer(MsgResult::No);
  frm.MH_Export_Click();
  auto mine = SetDialogService(std::move(previous));
  int saveDialogs = 0;
  // A nested export that reached its own save dialog would make this count 2.
  for (const DialogRecord& r : scripted.shown()) saveDialogs += r.kind == DialogRecord::SaveFile;
  EXPECT_EQ(saveDialogs, 1);
  EXPECT_TRUE(QFile::exists(root() + "/una.zip"));
  gIdEmpresa = 0;
}

// The file keeps the source's indexes and views in its own form, the
// installation-wide parameters and the mark of where it came from.
TEST_P(ExportEmpresaTest, FileKeepsIndexesViewsAndGlobalParameters) {
  if (IsSkipped()) return;
  // A two-column unique index with one descending column checks that both uniqueness and sort
  // order reach the file.
  ASSERT_GE(ExecSql(gDbConn, "CREATE TABLE PruebaIx (a INTEGER, b INTEGER)"), 0);
  ASSERT_GE(ExecSql(gDbConn, "CREATE UNIQUE INDEX ux_prueba ON PruebaIx (a, b DESC)"), 0);
  // The idEmpresa -1 row must be copied whatever company is open, while the PROPIO and AJENO rows
  // follow the company filter.
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, 'GLOBAL', 7, 'g')"));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (%1, 'PROPIO', 1, 'p')").arg(mine_));
  ExecSql(gDbConn, QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (%1, 'AJENO', 1, 'x')").arg(other_));
  FrmMain frm;
  frm.OpenEmpresa(mine_);
  const QString zipPath = root() + "/con_indices.zip";
  TestDialogs().answerText(zipPath);
  TestDialogs().answer(MsgResult::No);
  frm.Click("MH_Export");
  QString entry;
  const QString db = Unzip(zipPath, root(), &entry);
  ASSERT_FALSE(db.isEmpty());
  DaoDatabase out = DaoOpenDatabase(db);
  ASSERT_TRUE(out);
  auto texto = [&out](const QString& sql) {
    RsPtr rs = KovDbDao::OpenRs(out, sql, false);
    QString v = QStringLiteral("<none>");
    if (rs && !rs->Eof()) v = FldVal(rs, 0).toString();
    CloseRs(rs);
    return v;
  };
  EXPECT_EQ(texto("SELECT Count(*) FROM Param WHERE Tipo='GLOBAL' AND idEmpresa=-1"), "1");
  EXPECT_EQ(texto("SELECT Count(*) FROM Param WHERE Tipo='PROPIO'"), "1");
  EXPECT_EQ(texto("SELECT Count(*) FROM Param WHERE Tipo='AJENO'"), "0");
  // The test inserts no FROMSQL row, yet the file must hold one at Codigo 1 with a non-null Valor.
  EXPECT_EQ(texto("SELECT Count(*) FROM Param WHERE Tipo='FROMSQL' AND idEmpresa=-1 AND Codigo=1 AND Valor IS NOT NULL"), "1");
  EXPECT_EQ(texto("SELECT il.\"unique\" FROM pragma_index_list('PruebaIx') il WHERE il.name='ux_prueba'"), "1");
  EXPECT_EQ(texto("SELECT group_concat(name || ':' || \"desc\", ',') FROM pragma_index_xinfo('ux_prueba') WHERE key=1"),
            "a:0,b:1");
  // The view must run in the file and give the month added in SetUp, 202403, for mine_.
  EXPECT_EQ(texto(QStringLiteral("SELECT MaxAnoMes FROM QryMaxAnoMes WHERE idEmpresa=%1").arg(mine_)), "202403");
  EXPECT_NE(texto("SELECT Count(*) FROM sqlite_master WHERE type='view'"), "0");
  out->Close();
  gIdEmpresa = 0;
}

// An index or a view the file cannot hold (here: over the password column,
// which stays behind) leaves no archive, and the message names it.
TEST_P(ExportEmpresaTest, AnIndexOrViewThatFailsLeavesNoArchiveAndIsNamed) {
  if (IsSkipped()) return;
  // Each case adds an index or a view over Clave, which the export leaves out, paired with the
  // expected start of the message naming its kind.
  const std::pair<const char*, const char*> casos[] = {
      {"CREATE INDEX ix_clave ON Usuarios (Clave)", "Índice ix_clave de la tabla "},
      {"CREATE VIEW QClaves AS SELECT Nombre, Clave FROM Usuarios", "Vista "},
  };
  for (const auto& [sql, nombre] : casos) {
    ASSERT_GE(ExecSql(gDbConn, QString::fromUtf8(sql)), 0) << sql;
    FrmMain frm;
    frm.OpenEmpresa(mine_);
    const QString zipPath = root() + "/falla.zip";
    TestDialogs().clearShown();
    TestDialogs().answerText(zipPath);
    // setAutoOk lets the error box close without a queued answer.
    TestDialogs().setAutoOk(true);
    frm.Click("MH_Export");
    EXPECT_FALSE(QFile::exists(zipPath)) << sql;
    EXPECT_FALSE(QFile::exists(KovEnv.TempDir + "/ZDRemu.mdb")) << sql;
    ASSERT_EQ(TestDialogs().messages().size(), 1) << sql;
    const QString m = TestDialogs().messages()[0];
    EXPECT_TRUE(m.startsWith("No se pudo generar el archivo " + KovEnv.TempDir + "/ZDRemu.mdb\r\n" + QString::fromUtf8(nombre)))
        << m.toStdString();
    // Either name is accepted in any letter case, so both cases of the loop share this check.
    EXPECT_TRUE(m.contains(QStringLiteral("ix_clave"), Qt::CaseInsensitive) || m.contains(QStringLiteral("qclaves"), Qt::CaseInsensitive))
        << m.toStdString();
    // Both drops run on every turn; the one for the object not created fails, and the next case
    // starts from a source with neither object.
    ExecSql(gDbConn, QStringLiteral("DROP INDEX ix_clave"), false);
    ExecSql(gDbConn, QStringLiteral("DROP VIEW QClaves"), false);
  }
  gIdEmpresa = 0;
}

TEST(ExportName, RutAndDate) {
  gEmprRut = 76543210;
  // With 2022-12-30 the date part is 221230, and gEmprRut supplies the middle part 76543210.
  gShellToday = [] { return QDate(2022, 12, 30); };
  EXPECT_EQ(FrmMain::DefaultExportName(), "ZdRemu_76543210_221230.zip");
  // Both globals are restored so later tests see today's date and no RUT.
  gShellToday = [] { return QDate::currentDate(); };
  gEmprRut = 0;
}

// An archive that does not fit on the disk names the file and the cause
// (not a bare error number) and leaves nothing behind.
TEST(ExportZip, AFullDiskIsToldWithTheFile) {
  DiscoPequeno disco;
  // When the small disk cannot be prepared the test is skipped with the reason DiscoPequeno gives.
  if (!disco.Listo()) GTEST_SKIP() << disco.Motivo().toStdString();
  QTemporaryDir fuente;
  const QString mdb = fuente.path() + "/ZDRemu.mdb";
  {
    // Bytes that do not compress: the archive takes far more than the disk holds.
    QFile f(mdb);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 256 KiB of pseudo-random bytes, each taken from bits 16 to 23 of a linear congruential
    // state, so compression cannot shrink them.
    QByteArray b(256 * 1024, '\0');
    quint32 semilla = 777;
    for (char& c : b) {
      semilla = semilla * 1103515245u + 12345u;
      c = static_cast<char>(semilla >> 16);
    }
    f.write(b);
  }
  const QString zip = disco.path() + "/ZdRemu_1_260101.zip";
  TestDialogs().answer(MsgResult::Ok);
  // GenMsDbZip returns an empty string on failure; here it must fail and report through a single
  // box answered Ok.
  EXPECT_EQ(FrmMain::GenMsDbZip(mdb, zip), QString());
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 1) << m.join('\n').toStdString();
  // The path is shown with native separators, followed by the cause in words.
  EXPECT_EQ(m[0].toStdString(), ("No se pudo generar el archivo " + QDir::toNativeSeparators(zip) +
                                  QString::fromUtf8(": el disco está lleno (no queda espacio).")).toStdString());
  // Hidden files are listed too, so a leftover temporary archive would also fail the check.
  EXPECT_TRUE(QDir(disco.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// Runs every test of the fixture once for each database engine the macro instantiates.
ZDR_INSTANTIATE_DB_ENGINES(ExportEmpresaTest);

}  // namespace
