// The problem report: its text, the numbers under the regional settings, the
// copy and the mail link to the support address of the installation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "AppState.h"
#include "Archivos.h"
#include "Controls.h"
#include "FrmRepError.h"
#include "Ini.h"
#include "Regional.h"
#include "TestSupport.h"

namespace {

// Each test gets its own config file in a temporary folder, and every URL the form asks the shell
// to open is collected instead of being opened.
class FrmRepErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The previous gCfgFile is kept so that TearDown can restore it and later tests in the same
    // process see the original path.
    cfgAntes_ = gCfgFile;
    gCfgFile = dir_.filePath(QStringLiteral("ZdRemu.cfg"));
    // The handler only records the URL and returns true, so Send can succeed while the test counts
    // and inspects the mailto link in abiertos_.
    SetShellOpenHandler([this](const QUrl& u) {
      abiertos_ << u;
      return true;
    });
    // Message boxes are answered automatically, so a click that shows a message does not stop the
    // test.
    TestDialogs().setAutoOk(true);
  }
  void TearDown() override {
    // Clears the shell handler and any regional override a test set, so neither carries into the
    // next test.
    SetShellOpenHandler({});
    SetRegionalSettingsOverride(std::nullopt);
    gCfgFile = cfgAntes_;
  }
  // Deleted with the fixture, together with the config file and any report saved into it.
  QTemporaryDir dir_;
  QString cfgAntes_;
  QList<QUrl> abiertos_;
};

TEST_F(FrmRepErrorTest, TheReportIsTheQuestionnaireALineOfEqualsAndTheFacts) {
  FrmRepError f;
  const QString r = f.GetRepText();
  EXPECT_TRUE(r.startsWith(QStringLiteral("Identificación del Cliente:\r\n\r\n\r\nNombre del reportante:")));
  // Blanks are trimmed, line breaks stay: empty lines before the equals line.
  const QString igual = QStringLiteral("\r\n\r\n\r\n\r\n") + QString(30, QLatin1Char('=')) + QStringLiteral("\r\nFecha reporte: ");
  // The questionnaire's last line must be followed by exactly four CRLFs, then the 30 equals
  // signs, then the date line.
  EXPECT_TRUE(r.contains(QStringLiteral("los últimos días.") + igual)) << r.toStdString();
  EXPECT_FALSE(r.contains(QString(31, QLatin1Char('='))));
  // The report ends with exactly one blank line: two CRLFs, but not three.
  EXPECT_TRUE(r.endsWith(QStringLiteral("\r\n\r\n")));
  EXPECT_FALSE(r.endsWith(QStringLiteral("\r\n\r\n\r\n")));
  EXPECT_TRUE(r.contains(QStringLiteral("\r\n   Versión: ")));
  EXPECT_TRUE(r.contains(QStringLiteral(" - SQL\r\n")));
  // What the user writes goes in as written.
  f.tx_Info->SetText(QStringLiteral("  Identificación del Cliente: Panadería & Cía  "));
  EXPECT_TRUE(f.GetRepText().startsWith(QStringLiteral("Identificación del Cliente: Panadería & Cía\r\n=====")));
}

TEST_F(FrmRepErrorTest, NumbersShowTheRegionalSigns) {
  struct Caso {
    RegionalSeps seps;
    const char* numero;
    const char* moneda;
  };
  // The first case expects a period between thousands and a comma before decimals (12.345,6789).
  // The second expects the reverse (12,345.6789), with the same $ prefix on the currency line.
  const Caso casos[] = {
      {{",", ".", ",", "."}, "   Formato de número: 12.345,6789\r\n", "   Formato de moneda: $12.345,6789\r\n"},
      {{".", ",", ".", ","}, "   Formato de número: 12,345.6789\r\n", "   Formato de moneda: $12,345.6789\r\n"},
  };
  for (const Caso& c : casos) {
    // The override stays in force for the next iteration until it is replaced, and TearDown clears
    // it.
    SetRegionalSettingsOverride(c.seps);
    // A fixed date and time keeps the output comparable. The day is written without a leading zero
    // ("5 ").
    const QString b = RepErrorBasico(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_TRUE(b.contains(QString::fromUtf8(c.numero))) << b.toStdString();
    EXPECT_TRUE(b.contains(QString::fromUtf8(c.moneda))) << b.toStdString();
    EXPECT_TRUE(b.startsWith(QStringLiteral("Fecha reporte: 5 "))) << b.toStdString();
  }
}

// A new installation has no support address: the window says so and where to
// set it, "Enviar" says the same instead of doing nothing, and "Copiar" and
// "Guardar..." still give the report.
TEST_F(FrmRepErrorTest, WithoutAUsableAddressItSaysWhereAndWhatStillWorks) {
  // The hint names the config file by its absolute path in native separators, so the user can find
  // the exact file to edit.
  const QString donde = QStringLiteral("la clave Email de la sección [Soporte] del archivo ") +
                        QDir::toNativeSeparators(QFileInfo(gCfgFile).absoluteFilePath()) + QStringLiteral(".");
  const QString sigue = QStringLiteral(
      "Utilice el botón COPIAR para copiar el texto del mensaje, o GUARDAR para grabarlo en un archivo, y hágalo "
      "llegar a soporte.");
  struct Caso {
    QString email, falta;
  };
  // Two cases: no address at all, and an address the form rejects, which is quoted back in the
  // message.
  const Caso casos[] = {
      {QString(), QStringLiteral("No hay dirección configurada para el correo de soporte: indíquela en ") + donde},
      {QStringLiteral("soporte"),
       QStringLiteral("La dirección configurada para el correo de soporte (\"soporte\") no es válida: corríjala en ") +
           donde},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.email.toStdString());
    // The key is written before the form is built, and the hint in Text1 reflects it right after
    // construction.
    WriteIniKey(gCfgFile, QStringLiteral("Soporte"), QStringLiteral("Email"), c.email);
    FrmRepError f;
    // Text1 holds the missing-address line and then the line about Copy and Save, each ended by
    // CRLF.
    EXPECT_EQ(f.Text1->Text(), c.falta + QStringLiteral("\r\n") + sigue + QStringLiteral("\r\n"));
    // The whole hint is in view.
    f.show();
    // Lets the window lay out so the editor's viewport has its real size before the end of the
    // text is measured.
    QApplication::processEvents();
    // The cursor goes to the end of the last non-empty block. The bottom of its rectangle must be
    // inside the viewport, so no part of the hint is cut off.
    QTextCursor fin(f.Text1->document());
    fin.movePosition(QTextCursor::End);
    fin.movePosition(QTextCursor::PreviousBlock);  // the hint ends with a line break
    fin.movePosition(QTextCursor::EndOfBlock);
    EXPECT_FALSE(fin.block().text().isEmpty());
    EXPECT_LE(f.Text1->cursorRect(fin).bottom(), f.Text1->viewport()->height());
    TestDialogs().clearShown();
    // Send opens nothing here. It shows the same two parts, separated by a blank line instead of a
    // single CRLF.
    f.Bt_Send->click();
    EXPECT_TRUE(abiertos_.isEmpty());
    EXPECT_EQ(TestDialogs().messages(), QStringList{c.falta + QStringLiteral("\r\n\r\n") + sigue});
    TestDialogs().clearShown();
    // Copy still works. With no address, the message says "soporte" instead of naming an address.
    f.Bt_Copy->click();
    EXPECT_EQ(TestDialogs().messages(),
              QStringList{QStringLiteral("Los datos ya fueron copiados, ahora debe pegarlos en un mail dirigido a soporte.")});
    const QString ruta = dir_.filePath(QStringLiteral("reporte.txt"));
    // Removes any file left by the previous case, so the open below proves that this Save wrote
    // it.
    QFile::remove(ruta);
    TestDialogs().clearShown();
    // The scripted dialog answers the file-name request with ruta.
    TestDialogs().answerText(ruta);
    f.Bt_Save->click();
    QFile g(ruta);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // The saved file, read as UTF-8, must equal the report text exactly.
    EXPECT_EQ(QString::fromUtf8(g.readAll()), f.GetRepText());
    EXPECT_EQ(TestDialogs().messages(),
              QStringList{QStringLiteral("El reporte quedó grabado en ") + QDir::toNativeSeparators(ruta) + "."});
  }
}

// With a valid address, the hint names it, Send opens exactly one mailto URL, and Copy's message
// names the address.
TEST_F(FrmRepErrorTest, SendOpensAMailToTheSupportAddressAndCopyNamesIt) {
  WriteIniKey(gCfgFile, QStringLiteral("Soporte"), QStringLiteral("Email"), QStringLiteral("soporte@ejemplo.cl"));
  FrmRepError f;
  EXPECT_TRUE(f.Text1->Text().contains(QStringLiteral("envíelo a soporte@ejemplo.cl.")));
  f.tx_Info->SetText(QStringLiteral("Falla & sale\r\nOtra línea"));
  f.Bt_Send->click();
  ASSERT_EQ(abiertos_.size(), 1);
  // Both forms are accepted, with the angle brackets around the address either percent-encoded or
  // left as they are.
  const QString url = abiertos_[0].toString(QUrl::FullyEncoded);
  EXPECT_TRUE(url.startsWith(QStringLiteral("mailto:Soporte%20Quorvel%3Csoporte@ejemplo.cl%3E?Subject=Reporte%20de%20")) ||
              url.startsWith(QStringLiteral("mailto:Soporte%20Quorvel<soporte@ejemplo.cl>?Subject=Reporte%20de%20")))
      << url.toStdString();
  // The entered text goes into Body with & as %26 and CRLF as %0D%0A; spaces may appear encoded or
  // plain.
  EXPECT_TRUE(url.contains(QStringLiteral("Body=Falla%20%26%20sale%0D%0AOtra")) ||
              url.contains(QStringLiteral("Body=Falla %26 sale%0D%0AOtra")))
      << url.toStdString();
  TestDialogs().clearShown();
  f.Bt_Copy->click();
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("Los datos ya fueron copiados, ahora debe pegarlos en un mail dirigido a soporte@ejemplo.cl.")});
  // Line ends are normalised on both sides, so the comparison does not depend on how the clipboard
  // stores them.
  EXPECT_EQ(QApplication::clipboard()->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
            f.GetRepText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// When ZDR_SCREENSHOT_DIR names a folder: the window as a PNG file to look at.
TEST_F(FrmRepErrorTest, Screenshot) {
  // Without the variable the test is skipped, so normal runs write no files.
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  WriteIniKey(gCfgFile, QStringLiteral("Soporte"), QStringLiteral("Email"), QStringLiteral("soporte@ejemplo.cl"));
  {
    FrmRepError f;
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(dir + "/frm-rep-error.png"));
  }
  WriteIniKey(gCfgFile, QStringLiteral("Soporte"), QStringLiteral("Email"), QString());
  FrmRepError f;
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/frm-rep-error-sin-direccion.png"));
}

}  // namespace
