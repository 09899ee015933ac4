/*
 * Exercises the INI helpers against real files under the test data root. WriteIniKey, ReadIniKey
 * and DeleteIniKey each work on one file per test, while the fixture's write and bytes helpers set
 * up raw contents and check the exact bytes that result. The cases cover several rules: section
 * and key names match without regard to case, values and defaults come back trimmed, long values
 * are cut, and files from other editors are read with CR LF breaks and Windows-1252 lines. They
 * also cover failures reported through TestDialogs, the folder GetIniPath creates, and the
 * per-system-user last-user section.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "AppState.h"
#include "Ini.h"
#include "KovEnv.h"
#include "TestSupport.h"

namespace {
// Every test uses t.ini inside the data root. write replaces the whole file with raw bytes, so a
// test can set exact encodings and line breaks. bytes returns an empty array when the file cannot
// be opened, so a missing file reads the same as an empty one.
class IniTest : public DataRootTest {
 protected:
  QString ini() const { return root() + "/t.ini"; }
  void write(const QByteArray& bytes) {
    QFile f(ini());
    // A failed ASSERT here ends only this helper, not the calling test, which then goes on and
    // fails on the empty contents.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray bytes() const {
    QFile f(ini());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};
}  // namespace

TEST_F(IniTest, RoundTripOfValues) {
  // readBack differs from value where reading changes the text: "  abc  " reads back as "abc"
  // because values are trimmed, and "uno\r\ndos" reads back as "uno  dos" because each break
  // becomes a blank.
  struct Case {
    QString section, key, value, readBack;
  } cases[] = {
      {"Config", "Word", "/usr/bin/lowriter", "/usr/bin/lowriter"},
      {"Config", "Blancos", "  abc  ", "abc"},
      {"Opt-Su-76543210", "Orden", "1", "1"},
      {"Config", "Acentos", QString::fromUtf8("Ñuñoa, José"), QString::fromUtf8("Ñuñoa, José")},
      {"Config", "Igual", "a=b=c", "a=b=c"},
      {"Config", "Vacio", "", ""},
      {"Config", "Lineas", "uno\r\ndos", "uno  dos"},
  };
  // Each value is read back right after it is written, with "def" as the default. The empty
  // "Vacio" value must read as "" and not "def", which tells a present empty key apart from an
  // absent one.
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteIniKey(ini(), c.section, c.key, c.value)) << c.key.toStdString();
    EXPECT_EQ(ReadIniKey(ini(), c.section, c.key, "def"), c.readBack) << c.key.toStdString();
  }
  // Every key is still there after the later writes.
  EXPECT_EQ(ReadIniKey(ini(), "Config", "Word", ""), "/usr/bin/lowriter");
  // The section and key are looked up in a different case from how they were written
  // ("Opt-Su-76543210", "Orden"), so the lookup itself ignores case.
  EXPECT_EQ(ReadIniKey(ini(), "opt-su-76543210", "ORDEN", ""), "1");
}

TEST_F(IniTest, NamesIgnoreCaseAndAReplacedKeyStaysOnce) {
  ASSERT_TRUE(WriteIniKey(ini(), "Config", "LastUser", "ana"));
  ASSERT_TRUE(WriteIniKey(ini(), "CONFIG", "lastuser", "pedro"));
  EXPECT_EQ(ReadIniKey(ini(), "config", "LASTUSER", ""), "pedro");
  // "astuser=" matches both "LastUser=" and "lastuser=", so a count of one shows the second write
  // replaced the line whatever case it used. The header keeps the spelling of the first write,
  // "[Config]".
  EXPECT_EQ(bytes().count("astuser="), 1) << bytes().toStdString();
  EXPECT_EQ(bytes().count("[Config]"), 1);
}

TEST_F(IniTest, MissingFileSectionOrKeyGivesTheTrimmedDefault) {
  // The default is trimmed as well, and this holds even when the file does not exist.
  EXPECT_EQ(ReadIniKey(root() + "/none.ini", "Config", "X", "  d  "), "d");
  write("[Config]\nA=1\n");
  EXPECT_EQ(ReadIniKey(ini(), "Otra", "A", "d"), "d");
  EXPECT_EQ(ReadIniKey(ini(), "Config", "B", "d"), "d");
  EXPECT_EQ(ReadIniKey(ini(), "Config", "A", "d"), "1");
}

// 6000 characters go in and the first 4998 come back. The test shows only what reading returns,
// not at which step the cut is made.
TEST_F(IniTest, LongValuesAreCutAt4998) {
  const QString big(6000, 'x');
  ASSERT_TRUE(WriteIniKey(ini(), "Config", "Big", big));
  EXPECT_EQ(ReadIniKey(ini(), "Config", "Big", ""), big.left(4998));
}

TEST_F(IniTest, ReadsFilesOfOtherEditors) {
  // CR LF lines, blanks around names, comments, a key of another section with
  // the same name, and Windows-1252 text.
  write(
      "; comentario\r\n[ Config ]\r\n  Host = srv1 \r\n\r\n[Otra]\r\nHost=srv2\r\n[MS Sql]\r\nDB=Pe\xF1"
      "alol\r\n");
  // The blanks inside "[ Config ]" and around "Host = srv1" are ignored, and the Host key of
  // section Otra stays separate from this one.
  EXPECT_EQ(ReadIniKey(ini(), "Config", "Host", ""), "srv1");
  EXPECT_EQ(ReadIniKey(ini(), "Otra", "host", ""), "srv2");
  // This line holds a single byte that is not valid UTF-8. It is read as Windows-1252, which gives
  // "Peñalol".
  EXPECT_EQ(ReadIniKey(ini(), "MS Sql", "DB", ""), QString::fromUtf8("Peñalol"));
  // Writing keeps the other lines and the CR LF breaks.
  ASSERT_TRUE(WriteIniKey(ini(), "Otra", "Nuevo", "1"));
  const QByteArray b = bytes();
  // The lines before the changed section, including the comment and the header written with
  // blanks, come through unchanged.
  EXPECT_TRUE(b.startsWith("; comentario\r\n[ Config ]\r\n")) << b.toStdString();
  EXPECT_TRUE(b.contains("Host=srv2\r\nNuevo=1\r\n[MS Sql]")) << b.toStdString();
  // The Windows-1252 line must still read the same after the file has been rewritten.
  EXPECT_EQ(ReadIniKey(ini(), "MS Sql", "DB", ""), QString::fromUtf8("Peñalol"));
}

// A UTF-8 file edited by hand in a Windows-1252 editor: each line is read in
// its own encoding, and a write keeps every accent as it was (all UTF-8).
TEST_F(IniTest, OneWindows1252LineLeavesTheUtf8LinesAlone) {
  // UTF-8 lines and Windows-1252 lines sit in the same file. Each line is decoded on its own, so
  // the single bytes in Ciudad and Simbolo do not spoil Nombre.
  write("[Config]\r\nNombre=Jos\xC3\xA9 Mu\xC3\xB1oz\r\nCiudad=Concepci\xF3n\r\nSimbolo=\x80 5\r\n");
  EXPECT_EQ(ReadIniKey(ini(), "Config", "Nombre", ""), QString::fromUtf8("José Muñoz"));
  EXPECT_EQ(ReadIniKey(ini(), "Config", "Ciudad", ""), QString::fromUtf8("Concepción"));
  EXPECT_EQ(ReadIniKey(ini(), "Config", "Simbolo", ""), QString::fromUtf8("€ 5"));
  ASSERT_TRUE(WriteIniKey(ini(), "Config", "Otro", QString::fromUtf8("Ñuñoa")));
  // After one write the whole file is UTF-8. Nombre keeps its bytes, Ciudad and Simbolo are
  // re-encoded, and Otro is added at the end of the section, which here is the end of the file.
  EXPECT_EQ(bytes(), QByteArray("[Config]\r\nNombre=Jos\xC3\xA9 Mu\xC3\xB1oz\r\nCiudad=Concepci\xC3\xB3n\r\n"
                                "Simbolo=\xE2\x82\xAC 5\r\nOtro=\xC3\x91u\xC3\xB1oa\r\n"));
  // Further writes must not re-encode lines that are already UTF-8; doing so would double-encode
  // the accents.
  for (int i = 0; i < 2; ++i) {  // and stays so through further writes
    ASSERT_TRUE(WriteIniKey(ini(), "Config", "Otro", "x"));
    EXPECT_EQ(ReadIniKey(ini(), "Config", "Nombre", ""), QString::fromUtf8("José Muñoz"));
    EXPECT_EQ(ReadIniKey(ini(), "Config", "Ciudad", ""), QString::fromUtf8("Concepción"));
  }
}

TEST_F(IniTest, WriteFailsWithoutFolderOrNames) {
  // A file that cannot be written is told, with its cause.
  TestDialogs().answer(MsgResult::Ok);
  // The parent folder does not exist. With the dialog answer primed, the call must return false
  // and show exactly one message naming that cause.
  EXPECT_FALSE(WriteIniKey(root() + "/no/such/folder/t.ini", "Config", "A", "1"));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].contains(QString::fromUtf8("la carpeta no existe")))
      << TestDialogs().messages()[0].toStdString();
  // An empty section or key name is refused. Neither call creates the file, as the check below
  // confirms.
  EXPECT_FALSE(WriteIniKey(ini(), "", "A", "1"));
  EXPECT_FALSE(WriteIniKey(ini(), "Config", "", "1"));
  EXPECT_FALSE(QFileInfo::exists(ini()));
}

// GetIniPath puts the file under config/Quorvel in the data root and creates that folder if it is
// missing, so callers can write to the path at once.
TEST_F(IniTest, IniPathFollowsTheConfigFolder) {
  const QString path = GetIniPath("ZdRemu");
  EXPECT_EQ(path, root() + "/config/Quorvel/ZdRemu.ini");
  QDir(root() + "/config/Quorvel").removeRecursively();
  GetIniPath("ZdRemu");
  EXPECT_TRUE(QFileInfo(root() + "/config/Quorvel").isDir());
}

TEST_F(IniTest, LastUserSectionOfTheSystemUser) {
  // KovEnv is global, so the system user name is saved here and put back at the end.
  const QString saved = KovEnv.NomUsuarioWin;
  KovEnv.NomUsuarioWin = "ana";
  QString section;
  // SetLastUser writes under "Config-" plus the system user and returns that section name through
  // its out-parameter.
  SetLastUser(ini(), "Pedro", section);
  EXPECT_EQ(section, "Config-ana");
  section.clear();
  // Given an empty section, GetLastUser fills in the same per-user name. Given a section it uses
  // that section as is, and the missing key there gives the default.
  EXPECT_EQ(GetLastUser(ini(), "x", section), "Pedro");
  EXPECT_EQ(section, "Config-ana");
  QString other = "Config-luis";
  EXPECT_EQ(GetLastUser(ini(), "x", other), "x");
  EXPECT_EQ(other, "Config-luis");

  TestDialogs().answer(MsgResult::Ok);
  section.clear();
  // With no INI path it shows "Falta definir el .INI" and returns the default trimmed, here "def".
  EXPECT_EQ(GetLastUser("", " def ", section), "def");
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages().first(), "Falta definir el .INI");
  KovEnv.NomUsuarioWin = saved;
}

// The real variables are saved first and written back after the loop. In the cases, a trailing
// slash is dropped and a relative ZDREMU_HOME is resolved against the current folder. A relative
// XDG_CONFIG_HOME is ignored in favour of ~/.config, and with both empty the defaults under the
// home folder apply.
TEST(SettingsFolders, FollowTheEnvironment) {
  const QByteArray home = qgetenv("ZDREMU_HOME"), cfg = qgetenv("XDG_CONFIG_HOME");
  struct Case {
    QByteArray zdremuHome, xdgConfig;
    QString root, iniFolder;
  } cases[] = {
      {"/srv/zd/", "/etc/xdg-a", "/srv/zd", "/etc/xdg-a/Quorvel"},
      {"rel/zd", "rel-cfg", QDir::currentPath() + "/rel/zd", QDir::homePath() + "/.config/Quorvel"},
      {"", "", QDir::homePath() + "/.local/share/zdremu", QDir::homePath() + "/.config/Quorvel"},
  };
  for (const auto& c : cases) {
    qputenv("ZDREMU_HOME", c.zdremuHome);
    qputenv("XDG_CONFIG_HOME", c.xdgConfig);
    EXPECT_EQ(DefaultDataRoot(), c.root) << c.zdremuHome.toStdString();
    EXPECT_EQ(DefaultIniFolder(), c.iniFolder) << c.xdgConfig.toStdString();
  }
  qputenv("ZDREMU_HOME", home);
  qputenv("XDG_CONFIG_HOME", cfg);
}

// Removing one key of an INI section (a password that is no longer kept).
TEST_F(IniTest, DeleteKeyRemovesOnlyThatKeyOfThatSection) {
  // "Passw" in ana-email is the target, asked for as "ANA-email"/"passw", so both names match
  // without regard to case. The beto-email key of the same name must stay.
  write("[ana-email]\r\nsmtp=a\r\nPassw=ABC\r\nport=25\r\n\r\n[beto-email]\r\npassw=DEF\r\n");
  EXPECT_TRUE(DeleteIniKey(ini(), QStringLiteral("ANA-email"), QStringLiteral("passw")));
  // Only that line goes away; the blank line, the CR LF breaks and the other section keep their
  // exact bytes.
  EXPECT_EQ(bytes(), QByteArray("[ana-email]\r\nsmtp=a\r\nport=25\r\n\r\n[beto-email]\r\npassw=DEF\r\n"));
  // Absent key, absent section, absent file: nothing to do, and no file made.
  EXPECT_TRUE(DeleteIniKey(ini(), QStringLiteral("ana-email"), QStringLiteral("passw")));
  // An absent key or section counts as success, since nothing needs removing.
  EXPECT_TRUE(DeleteIniKey(ini(), QStringLiteral("otro"), QStringLiteral("passw")));
  EXPECT_EQ(ReadIniKey(ini(), QStringLiteral("beto-email"), QStringLiteral("passw"), QString()),
            QStringLiteral("DEF"));
  const QString missing = root() + "/no.ini";
  // A missing file also counts as success, and the call must not create the file.
  EXPECT_TRUE(DeleteIniKey(missing, QStringLiteral("s"), QStringLiteral("k")));
  EXPECT_FALSE(QFile::exists(missing));
  // An empty section name is refused.
  EXPECT_FALSE(DeleteIniKey(ini(), QString(), QStringLiteral("k")));
}
