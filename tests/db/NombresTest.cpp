// Names in proper case, keyed digests and form centring.
#include <gtest/gtest.h>

#include <QWidget>

#include "Err.h"
#include "KovEnv.h"
#include "Nombres.h"
#include "TestSupport.h"

namespace {
class NombresTest : public DataRootTest {};

TEST_F(NombresTest, ProperCaseOfNames) {
  // Particles stay lower case inside a name but not at its start, and a word after one ending in a
  // period takes a capital. II and IVA stay in capitals while a lower-case ii stays lower case.
  // Single letters and the part after an apostrophe take a capital, and the text is trimmed.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"JUAN PEREZ DE LA FUENTE", "Juan Perez de la Fuente"},
      {"DE LA FUENTE JUAN", "De la Fuente Juan"},
      {"COMERCIAL LOS ANDES S.A.", "Comercial los Andes S.A."},
      {"SOC. DE INVERSIONES", "Soc. De Inversiones"},
      {"CARLOS II", "Carlos II"},
      {"carlos ii", "Carlos ii"},
      {"IVA", "IVA"},
      {"O'HIGGINS", "O'Higgins"},
      {"JUAN A", "Juan A"},
      {"  josé muñoz  ", "José Muñoz"},
      {"ÑUÑOA ÁLVAREZ", "Ñuñoa Álvarez"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FmtNombrePropio(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The lists of particles and of words kept as typed come from the settings
// and may change between two names; only the words between two commas count.
TEST_F(NombresTest, ProperCaseFollowsTheListsInForce) {
  // The setting is saved and restored after the loop, so later tests see the list as it was.
  const QString antes = KovEnv.ListaParticulas;
  const struct {
    const char* lista;
    const char* in;
    const char* out;
  } cases[] = {
      {"", "JUAN Y PEDRO DE ROKHA", "Juan y Pedro de Rokha"},
      {",de,", "JUAN Y PEDRO DE ROKHA", "Juan Y Pedro de Rokha"},
      {"y,de", "JUAN Y PEDRO DE ROKHA", "Juan Y Pedro De Rokha"},
      {",VAN,DER,", "ANA VAN DER BERG", "Ana van der Berg"},
      {"", "ANA VAN DER BERG", "Ana Van Der Berg"},
  };
  for (const auto& c : cases) {
    KovEnv.ListaParticulas = QString::fromUtf8(c.lista);
    EXPECT_EQ(FmtNombrePropio(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.lista << " " << c.in;
  }
  KovEnv.ListaParticulas = antes;
}

TEST_F(NombresTest, DigestsAreStableAndSensitive) {
  const QString t = QStringLiteral("clave123");
  // The same text and key give the same digest, and changing one character or the key changes it.
  EXPECT_EQ(CalcHashClave(t, 77), CalcHashClave(t, 77));
  EXPECT_EQ(CalcHashLog(t, 77), CalcHashLog(t, 77));
  EXPECT_NE(CalcHashClave(t, 77), CalcHashClave(QStringLiteral("clave124"), 77));
  EXPECT_NE(CalcHashClave(t, 77), CalcHashClave(t, 78));
  EXPECT_NE(CalcHashLog(t, 77), CalcHashLog(QStringLiteral("clave124"), 77));
  EXPECT_NE(CalcHashLog(t, 77), CalcHashLog(t, 79));
  // Range for keys of 0 and above: 0 .. length * K4 + K5 - 1.
  for (int key : {0, 1, 1000, 2000000000}) {
    // Even a key of two billion gives a value of 0 or above.
    const int32_t h = CalcHashClave(t, key);
    EXPECT_GE(h, 0);
  }
  // Stored user passwords and PDF owner passwords depend on these exact values.
  EXPECT_EQ(CalcHashClave(QString(), 0), 18181);
  EXPECT_EQ(CalcHashClave(t, 77), 45794);
  EXPECT_EQ(CalcHashLog(t, 77), 516002);
  EXPECT_EQ(CalcHashLog(QString::fromUtf8("Ñandú"), 5000), 958894);
}

TEST_F(NombresTest, DigestErrorsAreReportedNotCrashed) {
  // Err is cleared before each call, so the number read afterwards comes from that call alone.
  Err.Clear();
  // An empty text or a negative key makes CalcHashLog return 0 and set Err.Number 5. The largest
  // int key makes CalcHashClave set 6.
  EXPECT_EQ(CalcHashLog(QString(), 10), 0);
  EXPECT_EQ(Err.Number, 5);
  Err.Clear();
  EXPECT_EQ(CalcHashLog(QStringLiteral("ab"), -2), 0);
  EXPECT_EQ(Err.Number, 5);
  Err.Clear();
  CalcHashClave(QStringLiteral("x"), 2147483647);
  EXPECT_EQ(Err.Number, 6);
  Err.Clear();
}

TEST_F(NombresTest, CentraFormCentresWithModeMinus555) {
  QWidget w;
  w.resize(200, 100);
  // The window starts off-screen, at -500, -500.
  w.move(-500, -500);
  int16_t mode = -555;
  // Mode -555 centres the window and is rewritten through the reference as 2. The frame ends up at
  // non-negative coordinates.
  CentraForm(&w, mode);
  EXPECT_EQ(mode, 2);
  EXPECT_GE(w.frameGeometry().left(), 0);
  EXPECT_GE(w.frameGeometry().top(), 0);
}
}  // namespace
