#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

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

// The program's own boxes: a long list (a batch's payslips not mailed) stays
// on a 1280x800 screen with its button, and every line is still there in
// the box's details; a short text is shown as it is.
TEST(QtDialogs, ALongMessageKeepsTheBoxOnTheScreenAndEveryLine) {
  for (const int n : {3, 1000}) {
    SCOPED_TRACE(n);
    QStringList lineas;
    for (int i = 1; i <= n; ++i) lineas << QStringLiteral("Liquidación de Mar 2026 no enviada a Empleado %1.").arg(i);
    const QString texto = lineas.join(QStringLiteral("\r\n"));
    QString visto, detalle;
    int alto = 0;
    bool conBoton = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        visto = box->text();
        detalle = box->detailedText();
        alto = box->sizeHint().height();
        for (QAbstractButton* b : box->buttons()) conBoton = conBoton || b->text() == QStringLiteral("Aceptar");
        box->accept();
      }
    });
    QtDialogService svc;
    EXPECT_EQ(svc.messageBox(texto, MsgStyle::Information, QStringLiteral("Correos")), MsgResult::Ok);
    EXPECT_TRUE(conBoton);
    EXPECT_LE(alto, 800);
    if (n == 3) {
      EXPECT_EQ(visto, texto);
      EXPECT_TRUE(detalle.isEmpty());
    } else {
      EXPECT_TRUE(visto.startsWith(QStringLiteral("Liquidación de Mar 2026 no enviada a Empleado 1.\n")));
      EXPECT_TRUE(visto.endsWith(QStringLiteral("(977 líneas más en los detalles)"))) << visto.toStdString();
      EXPECT_EQ(detalle, QString(texto).remove(QLatin1Char('\r')));
    }
  }
}
