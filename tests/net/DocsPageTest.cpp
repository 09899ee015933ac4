// The documentation links: the redirect page's address comes from the cfg
// file; without a host (or with one that is not a plain web server) nothing
// is opened and the user is told which setting to fix.
#include <gtest/gtest.h>

#include <QUrl>

#include "AppState.h"
#include "Archivos.h"
#include "DocsPage.h"
#include "Ini.h"
#include "TestSupport.h"

class DocsPageTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    SetShellOpenHandler([this](const QUrl& u) {
      opened << u.toString();
      return true;
    });
  }
  void TearDown() override {
    SetShellOpenHandler({});
    DataRootTest::TearDown();
  }
  QStringList opened;
};

TEST_F(DocsPageTest, OpensTheRedirectPageOfTheTopic) {
  struct Caso {
    QString host, path, key, url;  // url "" : nothing opens
  } casos[] = {
      {"", "", "LAFP", ""},
      {"docs.example.cl", "", "LAFP", "http://docs.example.cl/DocsRemu.asp?d=LAFP"},
      {"https://docs.example.cl/", "", "UF&a=2022", "https://docs.example.cl/DocsRemu.asp?d=UF&a=2022"},
      {"docs.example.cl:8080", "/ayuda/Docs.asp", "COMU", "http://docs.example.cl:8080/ayuda/Docs.asp?d=COMU"},
      {"docs.example.cl/otra?x=1", "", "COMU", ""},
      {"file:///etc", "", "COMU", ""},
      {"usuario:clave@docs.example.cl", "", "COMU", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.host.toStdString());
    opened.clear();
    WriteIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Host"), c.host);
    WriteIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Path"), c.path.isEmpty() ? QStringLiteral("/DocsRemu.asp") : c.path);
    TestDialogs().clearShown();
    if (c.url.isEmpty()) TestDialogs().answer(MsgResult::Ok);  // the missing or unusable address is told
    const long r = OpenDocsPage(c.key);
    if (c.url.isEmpty()) {
      EXPECT_EQ(r, 1111);
      EXPECT_TRUE(opened.isEmpty());
      ASSERT_EQ(TestDialogs().messages().size(), 1);
      EXPECT_TRUE(TestDialogs().messages()[0].contains("la sección [Docs]")) << TestDialogs().messages()[0].toStdString();
    } else {
      EXPECT_GT(r, 32);
      EXPECT_EQ(opened, QStringList{c.url});
      EXPECT_TRUE(TestDialogs().messages().isEmpty());
    }
  }
}
