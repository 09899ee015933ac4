// Word-wrapped printing between margins and opening the help file.
#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include "AppState.h"
#include "Archivos.h"
#include "KovEnv.h"
#include "PrintSurface.h"
#include "PrtWrap.h"
#include "TestSupport.h"

namespace {
class PrtWrapTest : public DataRootTest {
 protected:
  // Records what is printed and gives the text widths used to place the margins.
  RecordingSurface rec;
  PrintSurface* target = &rec;
  // Right edge where exactly the given text fits from left margin 1000.
  long rightFor(const QString& s) { return 1000 + static_cast<long>(rec.TextWidth(s) + 0.5); }
  QStringList printed() {
    QStringList out;
    // The texts of the recorded document, in print order.
    for (const PrtItem* it : RecordingSurface::Texts(rec.Doc())) out << it->text;
    return out;
  }
};

TEST_F(PrtWrapTest, OneLineBetweenMargins) {
  // consumed counts the characters used, line break included: "uno\r\n" is 5 and "uno\n" is 4. A
  // break at a space keeps the space in the printed text, and a comma is a break point too. With
  // noBreak the line is cut at the last character that fits.
  const struct {
    const char* text;
    const char* fits;  // text that fits exactly between the margins
    bool noBreak;
    int consumed;
    const char* printed;
  } cases[] = {
      {"hola", "hola mundo", false, 4, "hola"},
      {"uno\r\ndos", "uno dos tres", false, 5, "uno"},
      {"uno\ndos", "uno dos tres", false, 4, "uno"},
      {"hola mundo cruel", "hola mundo c", false, 11, "hola mundo "},
      {"hola mundo cruel", "hola mundo c", true, 12, "hola mundo c"},
      {"abcdefghij", "abcd", false, 4, "abcd"},
      {"uno,dos tres", "uno,do", false, 4, "uno,"},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty document, so printed() holds only its own line.
    rec.KillDoc();
    const long right = rightFor(c.fits);
    EXPECT_EQ(PrtLineaWrap(0, 1000, right, c.text, c.noBreak, target), c.consumed) << c.text;
    EXPECT_EQ(printed(), QStringList({c.printed})) << c.text;
  }
  // Nothing fits: one character still goes, so a caller's loop moves on.
  rec.KillDoc();
  EXPECT_EQ(PrtLineaWrap(0, 1000, 1000, "abc", false, target), 1);
}

TEST_F(PrtWrapTest, AlignmentSetsTheStartOfTheLine) {
  const long right = 5000;
  const double w = rec.TextWidth("abc");
  PrtLineaWrap(1, 1000, right, "abc", false, target);
  // Alignment 1 puts the end of the text at the right margin, so the text starts at right minus
  // its width.
  EXPECT_NEAR(RecordingSurface::Texts(rec.Doc()).back()->x, right - w, 0.5);
  PrtLineaWrap(2, 1000, right, "abc", false, target);
  // Alignment 2 centres it: half the free width (4000 - w) past the left margin of 1000.
  EXPECT_NEAR(RecordingSurface::Texts(rec.Doc()).back()->x, (4000 - w) / 2 + 1000, 0.5);
}

TEST_F(PrtWrapTest, WholeTextStopsPastTheBottom) {
  const long right = rightFor("palabra otra ");
  long noLimit = 0;
  // With a bottom of 0 there is no limit, and the call returns the number of lines printed, three
  // here.
  EXPECT_EQ(PrtWrapTexto(0, 1000, right, "palabra otra palabra otra palabra otra", target, noLimit), 3);
  EXPECT_EQ(printed(), QStringList({"palabra otra ", "palabra otra ", "palabra otra"}));
  rec.KillDoc();
  // With the current line at 0 and a bottom of 1, only the first line is printed before the text
  // stops.
  rec.SetCurrentY(0);
  long bottom = 1;
  EXPECT_EQ(PrtWrapTexto(0, 1000, right, "palabra otra palabra otra palabra otra", target, bottom), 1);
}

TEST_F(PrtWrapTest, HelpFile) {
  QList<QUrl> opened;
  // The handler replaces the shell, recording each URL opened and reporting success.
  SetShellOpenHandler([&](const QUrl& u) {
    opened << u;
    return true;
  });
  const QString saved = gHelpFile;
  gHelpFile.clear();
  // With no help file named, ShowHelpHH returns -1 and shows nothing.
  EXPECT_EQ(ShowHelpHH(nullptr, "", ""), -1);
  // A window's help key with no help file named still says there is none.
  TestDialogs().answer(1);
  EXPECT_EQ(ShowHelpTopic(nullptr, "x"), -2);
  EXPECT_EQ(TestDialogs().messages(), QStringList({"La ayuda del programa no está instalada en este equipo."}));
  TestDialogs().clearShown();
  gHelpFile = root() + "/ZdRemu.chm";
  TestDialogs().answer(1);
  // A named file that is absent gives -2 and a message naming the path and, when one is given,
  // where to get the file.
  EXPECT_EQ(ShowHelpHH(nullptr, "", "www.ejemplo.cl"), -2);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList({"La ayuda del programa no está instalada en este equipo (falta el archivo " + gHelpFile + ")." +
                         KovEnv.CrLf + "Puede obtenerlo en www.ejemplo.cl"}));
  QFile f(gHelpFile);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();
  // Once the file exists the call returns 0, and a topic returns 1 and is opened as the URL's
  // fragment.
  EXPECT_EQ(ShowHelpHH(nullptr, "", ""), 0);
  EXPECT_EQ(ShowHelpTopic(nullptr, "sueldos"), 1);
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[1].fragment(), "sueldos");
  // The handler and the help file name are restored for later tests.
  SetShellOpenHandler({});
  gHelpFile = saved;
}
}  // namespace
