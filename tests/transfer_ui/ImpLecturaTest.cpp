// Reading an import file: its lines in pieces, a line too long to read, a
// last line without its line end and a file saved as UTF-16.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ImpTexto.h"

namespace {

QString Escribe(const QTemporaryDir& dir, const QByteArray& bytes) {
  const QString path = dir.filePath(QStringLiteral("f.txt"));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
  return path;
}

TEST(ImpLecturaTest, LinesLineEndsAndLongLines) {
  QTemporaryDir dir;
  const QByteArray largo(kImpMaxLinea + 1, 'x'), justo(kImpMaxLinea, 'y');
  // A CR LF whose two bytes fall in two pieces of the reading (the reader
  // reads 64 KiB at a time) is one line end.
  const QByteArray partido = QByteArray(65535, 'z') + "\r\nb\r\n";
  struct Caso {
    const char* nombre;
    QByteArray bytes;
    QStringList lineas;
    QList<long> largas;
    bool sinFin;
  } casos[] = {
      {"CR LF, LF and CR", "a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}, {}, false},
      {"empty lines kept", "a\r\n\r\n\nb\n", {"a", "", "", "b"}, {}, false},
      {"last line without end", "a\r\nb\tc", {"a", "b\tc"}, {}, true},
      {"UTF-8 mark dropped", "\xEF\xBB\xBF" "a\n", {"a"}, {}, false},
      {"longest line read", "a\n" + justo + "\nb\n", {"a", QString(justo), "b"}, {}, false},
      {"longer line skipped to its end", "a\n" + largo + "\r\nb\n", {"a", "", "b"}, {2}, false},
      {"longer last line without end", "a\n" + largo, {"a", ""}, {2}, true},
      {"CR LF split between pieces", partido, {QString(65535, 'z'), "b"}, {}, false},
  };
  for (const Caso& c : casos) {
    QStringList lineas;
    ImpLectura l;
    ASSERT_TRUE(ImpLeeLineas(Escribe(dir, c.bytes), lineas, &l)) << c.nombre;
    EXPECT_EQ(lineas, c.lineas) << c.nombre;
    EXPECT_EQ(l.largas, c.largas) << c.nombre;
    EXPECT_EQ(l.sinFin, c.sinFin) << c.nombre;
    EXPECT_FALSE(l.utf16) << c.nombre;
  }
}

TEST(ImpLecturaTest, Utf16IsToldNotRead) {
  QTemporaryDir dir;
  const QString texto = QStringLiteral("11111111-1\tBono\t1000\r\n22222222-2\tAño\t500\r\n");
  QByteArray le("\xFF\xFE"), be("\xFE\xFF"), sinMarcaLe, sinMarcaBe;
  for (QChar ch : texto) {
    const char alto = char(ch.unicode() >> 8), bajo = char(ch.unicode() & 0xFF);
    le += bajo;
    le += alto;
    sinMarcaLe += bajo;
    sinMarcaLe += alto;
    be += alto;
    be += bajo;
    sinMarcaBe += alto;
    sinMarcaBe += bajo;
  }
  for (const QByteArray& bytes : {le, be, sinMarcaLe, sinMarcaBe}) {
    QStringList lineas;
    ImpLectura l;
    EXPECT_FALSE(ImpLeeLineas(Escribe(dir, bytes), lineas, &l));
    EXPECT_TRUE(l.utf16);
    EXPECT_TRUE(lineas.isEmpty());
  }
}

// One NUL byte in a text file is no UTF-16 file: the file is read and the
// line that holds it is noted, to be refused by itself.
TEST(ImpLecturaTest, AStrayNulMarksItsLineNotTheFile) {
  QTemporaryDir dir;
  const QByteArray bytes = QByteArray("11111111-1\tBono\t1000\r\n22222222-2\tBono\t1") + '\0' +
                           QByteArray("00\r\n33333333-3\tBono\t300\r\n");
  QStringList lineas;
  ImpLectura l;
  ASSERT_TRUE(ImpLeeLineas(Escribe(dir, bytes), lineas, &l));
  EXPECT_FALSE(l.utf16);
  EXPECT_EQ(lineas.size(), 3);
  EXPECT_EQ(lineas[2], QStringLiteral("33333333-3\tBono\t300"));
  EXPECT_EQ(l.nulos, QList<long>{2});
}

}  // namespace
