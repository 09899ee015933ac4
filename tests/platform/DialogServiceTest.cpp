#include <gtest/gtest.h>

#include "DialogService.h"
#include "TestSupport.h"

TEST(ScriptedDialogs, AnswersInOrderAndRecordsTexts) {
  ScriptedDialogs d;
  d.answer(MsgResult::Yes);
  d.answerText(QStringLiteral("typed"));
  d.answerText(std::nullopt);
  EXPECT_EQ(d.messageBox("¿Continuar?", 36, "t"), MsgResult::Yes);
  EXPECT_EQ(d.inputBox("Nombre", "t", ""), std::optional<QString>("typed"));
  EXPECT_EQ(d.openFileName("Abrir", "/tmp", "*.txt"), QString());
  ASSERT_EQ(d.shown().size(), 3u);
  EXPECT_EQ(d.messages(), QStringList{"¿Continuar?"});
  EXPECT_EQ(d.pending(), 0u);
}

TEST(ScriptedDialogs, UnexpectedDialogIsReportedAndCancelled) {
  ScriptedDialogs d;
  int unexpected = 0;
  d.onUnexpected = [&](const DialogRecord&) { ++unexpected; };
  EXPECT_EQ(d.messageBox("pregunta", 36, "t"), MsgResult::Cancel);
  EXPECT_EQ(d.messageBox("aviso", 48, "t"), MsgResult::Ok);
  EXPECT_EQ(unexpected, 2);
  d.setAutoOk(true);
  EXPECT_EQ(d.messageBox("aviso", 64, "t"), MsgResult::Ok);
  EXPECT_EQ(unexpected, 2);
  EXPECT_EQ(d.messageBox("pregunta", 4, "t"), MsgResult::Cancel);
  EXPECT_EQ(unexpected, 3);
}
