// The documentation links of the legal-values and code windows: without the
// documentation page's address a click says which setting is missing and
// where; with it, the topic's page opens and nothing is said.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <functional>
#include <memory>

#include "AppState.h"
#include "Archivos.h"
#include "Controls.h"
#include "FrmAsigFam.h"
#include "FrmComiAFP.h"
#include "FrmListaCodigos.h"
#include "FrmRegiones.h"
#include "FrmValMens.h"
#include "Ini.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

// TearDown drops the shell-open handler because the test's handler captures a local list by
// reference. Left in place, a later test would call into a dead lambda.
class EnlacesDocsTest : public ParamsDbTest {
 protected:
  void TearDown() override {
    SetShellOpenHandler({});
    ParamsDbTest::TearDown();
  }
};

TEST_P(EnlacesDocsTest, ALinkWithoutTheDocsAddressSaysWhereToSetIt) {
  // Each entry gives a label for the trace, a factory that builds a fresh window of that kind, and
  // the object name of the link label to click.
  struct Ventana {
    const char* nombre;
    std::function<std::unique_ptr<QWidget>()> abre;
    const char* enlace;
  } ventanas[] = {
      {"FrmValMens", [] { return std::make_unique<FrmValMens>(); }, "La_Url(1)"},
      {"FrmComiAFP", [] { return std::make_unique<FrmComiAFP>(); }, "La_Url(1)"},
      {"FrmAsigFam", [] { return std::make_unique<FrmAsigFam>(); }, "La_Url(2)"},
      {"FrmRegiones", [] { return std::make_unique<FrmRegiones>(); }, "la_Link(1)"},
      {"FrmListaCajas", [] { return std::make_unique<FrmListaCodigos>(CatLista::Cajas); }, "la_Link(2)"},
  };
  // There are three hosts: an empty one, a file URL that is refused, and a bare host name. For the
  // first two, mensaje is the start of the expected dialog text.
  const struct Config {
    QString host;
    QString mensaje;  // "" : the page opens
  } configs[] = {
      {"", "No hay dirección configurada para las páginas de documentación: indíquela en la clave Host de la "
           "sección [Docs] del archivo "},
      {"file:///etc", "La dirección configurada para las páginas de documentación (\"file:///etc\") no es válida: "
                      "corríjala en la clave Host de la sección [Docs] del archivo "},
      {"docs.example.cl", ""},
  };
  QStringList abiertas;
  // Each URL the application hands to the shell is recorded instead of launching a browser.
  // Returning true reports that the page opened.
  SetShellOpenHandler([&abiertas](const QUrl& u) {
    abiertas << u.toString();
    return true;
  });
  for (const Ventana& v : ventanas) {
    for (const Config& c : configs) {
      SCOPED_TRACE(std::string(v.nombre) + " host=" + c.host.toStdString());
      // The key is written before each window is built, so every window and host pair starts from
      // that host.
      WriteIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Host"), c.host);
      std::unique_ptr<QWidget> w = v.abre();
      auto* la = w->findChild<Label*>(QString::fromLatin1(v.enlace));
      ASSERT_NE(la, nullptr);
      abiertas.clear();
      TestDialogs().clearShown();
      // Only the error cases show a dialog, so only they get an Ok answer queued.
      if (!c.mensaje.isEmpty()) TestDialogs().answer(MsgResult::Ok);
      emit la->Click();
      const QStringList m = TestDialogs().messages();
      if (c.mensaje.isEmpty()) {
        EXPECT_TRUE(m.isEmpty()) << m.join('|').toStdString();
        ASSERT_EQ(abiertas.size(), 1);
        EXPECT_TRUE(abiertas[0].startsWith("http://docs.example.cl/DocsRemu.asp?d=")) << abiertas[0].toStdString();
      } else {
        EXPECT_TRUE(abiertas.isEmpty());
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m[0].startsWith(c.mensaje)) << m[0].toStdString();
        // The message ends with the config file's absolute path, written with the platform's
        // separators, followed by a period.
        EXPECT_TRUE(m[0].endsWith(QDir::toNativeSeparators(QFileInfo(gCfgFile).absoluteFilePath()) + "."))
            << m[0].toStdString();
      }
    }
  }
  // The browser that cannot open the page is told too.
  SetShellOpenHandler([](const QUrl&) { return false; });
  WriteIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Host"), QStringLiteral("docs.example.cl"));
  FrmValMens f;
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  emit f.findChild<Label*>(QStringLiteral("La_Url(1)"))->Click();
  // When the handler returns false, one message names the full URL. Here the topic for the first
  // link of FrmValMens is VM.
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"No se pudo abrir la página http://docs.example.cl/DocsRemu.asp?d=VM en el navegador."});
}

ZDR_INSTANTIATE_DB_ENGINES(EnlacesDocsTest);
