// Word wrapping and the small text helpers.
#include <gtest/gtest.h>

#include "TxtUtil.h"

// Each line ends with a blank; a word longer than the width is cut, CR LF becomes a blank, and
// empty text gives one blank line.
TEST(TxtUtilTest, WrapTextLinesBreaksAfterBlanksAndCutsLongWords) {
  struct Case {
    QString text;
    short width;
    QStringList lines;
  } cases[] = {
      {"uno dos tres", 5, {"uno ", "dos ", "tres "}},
      {"abcdefgh", 5, {"abcde", "fgh "}},
      {"", 5, {" "}},
      {"uno\r\ndos", 16, {"uno dos "}},
      {"cien mil pesos", 16, {"cien mil pesos "}},
      {"ab", 0, {"a", "b "}},  // a width below 1 still makes progress
  };
  for (const auto& c : cases) {
    // Seeded with a stale entry to show the list is emptied before it is filled.
    QStringList lines{"left over"};
    EXPECT_EQ(WrapTextLines(c.text, c.width, lines), c.lines.size()) << c.text.toStdString();
    EXPECT_EQ(lines, c.lines) << c.text.toStdString();
  }
}

// The extension runs from the last dot to the end, even across a slash.
TEST(TxtUtilTest, FileExtOfKeepsTheDot) {
  EXPECT_EQ(FileExtOf("informe.txt"), ".txt");
  EXPECT_EQ(FileExtOf("libro.2024.xlsx"), ".xlsx");
  EXPECT_EQ(FileExtOf("LEEME"), "");
  EXPECT_EQ(FileExtOf("datos.v1/LEEME"), ".v1/LEEME");  // folders are not considered
}

// Zero and negative counts both give an empty string.
TEST(TxtUtilTest, RepeatStr) {
  EXPECT_EQ(RepeatStr(3, "ab"), "ababab");
  EXPECT_EQ(RepeatStr(0, "ab"), "");
  EXPECT_EQ(RepeatStr(-2, "ab"), "");
}
