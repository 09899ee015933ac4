// Removing one key of an INI section (a password that is no longer kept).
#include <gtest/gtest.h>

#include <QFile>

#include "Ini.h"
#include "TestSupport.h"

namespace {
class IniDeleteKeyTest : public DataRootTest {
 protected:
  QString ini() const { return root() + "/d.ini"; }
  void write(const QByteArray& bytes) {
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray bytes() const {
    QFile f(ini());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};
}  // namespace

TEST_F(IniDeleteKeyTest, RemovesOnlyThatKeyOfThatSection) {
  write("[ana-email]\r\nsmtp=a\r\nPassw=ABC\r\nport=25\r\n\r\n[beto-email]\r\npassw=DEF\r\n");
  EXPECT_TRUE(DeleteIniKey(ini(), QStringLiteral("ANA-email"), QStringLiteral("passw")));
  EXPECT_EQ(bytes(), QByteArray("[ana-email]\r\nsmtp=a\r\nport=25\r\n\r\n[beto-email]\r\npassw=DEF\r\n"));
  // Absent key, absent section, absent file: nothing to do, and no file made.
  EXPECT_TRUE(DeleteIniKey(ini(), QStringLiteral("ana-email"), QStringLiteral("passw")));
  EXPECT_TRUE(DeleteIniKey(ini(), QStringLiteral("otro"), QStringLiteral("passw")));
  EXPECT_EQ(ReadIniKey(ini(), QStringLiteral("beto-email"), QStringLiteral("passw"), QString()),
            QStringLiteral("DEF"));
  const QString missing = root() + "/no.ini";
  EXPECT_TRUE(DeleteIniKey(missing, QStringLiteral("s"), QStringLiteral("k")));
  EXPECT_FALSE(QFile::exists(missing));
  EXPECT_FALSE(DeleteIniKey(ini(), QString(), QStringLiteral("k")));
}
