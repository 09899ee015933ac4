/*
 * Checks the message helpers against the recording TestDialogs, where MsgErrorVB builds its text
 * from the global Err state and MsgAviso returns the button the test primed.
 */
#include <gtest/gtest.h>

#include "Err.h"
#include "Msg.h"
#include "TestSupport.h"

TEST(MsgErrorVB, BuildsErrorLineDllCodeAndAdvice) {
  struct Case {
    long number;
    QString description;
    long dll;
    QString advice;
    QString expected;
  } cases[] = {
      {70, "Permission denied", 0, "/tmp/x.txt", "Error 70, Permiso denegado\n/tmp/x.txt"},
      {70, "Permission denied", 0, "", "Error 70, Permiso denegado"},
      {0, "", 0, "", "Error 0, "},
      {5, "Invalid procedure call", 0, "", "Error 5, Invalid procedure call"},
      {-2147217900, "Syntax error", 0, "x", "Error -2147217900, Syntax error\nx"},
      {53, "File not found", 2, "a", "Error 53, Archivo no encontrado\r\n (DllErr=2)\na"},
  };
  // The recorder is cleared and primed before each case. Errors 70 and 53 get Spanish text while
  // other numbers keep the description. A nonzero LastDllError adds "\r\n (DllErr=n)", and advice
  // that is not empty follows after "\n".
  for (const auto& c : cases) {
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    Err.Set(c.number, c.description, c.dll);
    MsgErrorVB(c.advice, 48);
    ASSERT_EQ(TestDialogs().messages().size(), 1);
    EXPECT_EQ(TestDialogs().messages().first(), c.expected) << c.number;
    EXPECT_EQ(Err.Number, c.number) << "error state must be left as it was";
  }
  Err.Clear();
}

TEST(MsgAviso, ReturnsButtonAndBeepsIcon) {
  TestDialogs().answer(MsgResult::No);
  // A beep with style 32 comes first, then the box with the full style 292, and the primed No is
  // returned.
  EXPECT_EQ(MsgAviso("¿Borrar?", 292), MsgResult::No);
  const auto& shown = TestDialogs().shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, DialogRecord::Beep);
  EXPECT_EQ(shown[0].style, 32);
  EXPECT_EQ(shown[1].style, 292);
}
