#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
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

// The program's own boxes on a 1280x800 screen: a long list (a batch's
// payslips not mailed, a server's refusal of every recipient, lines that
// wrap into several rows, one line longer than the screen) keeps the box
// and its buttons within the screen, with the details closed and opened;
// what the box shows is its first lines, every line is in the details, which
// scroll inside the box; a short text is shown as it is. The offscreen
// screen of the test run is smaller, so the test runs again in a process of
// its own whose screen is 1280x800.
TEST(QtDialogs, ALongMessageKeepsTheBoxOnTheScreenAndEveryLine) {
  if (!qEnvironmentVariableIsSet("ZDR_TEST_PANTALLA_1280")) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString conf = dir.filePath(QStringLiteral("pantalla.json"));
    QFile f(conf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"screens": [{"name": "pantalla", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "dpr": 1}]})");
    f.close();
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + conf);
    env.insert(QStringLiteral("ZDR_TEST_PANTALLA_1280"), QStringLiteral("1"));
    hijo.setProcessEnvironment(env);
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=QtDialogs.ALongMessageKeepsTheBoxOnTheScreenAndEveryLine")});
    ASSERT_TRUE(hijo.waitForFinished(300000));
    const QString salida = QString::fromUtf8(hijo.readAll());
    EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
    return;
  }
  const QScreen* pantalla = QGuiApplication::primaryScreen();
  ASSERT_NE(pantalla, nullptr);
  ASSERT_EQ(pantalla->geometry(), QRect(0, 0, 1280, 800));
  const QRect disponible = pantalla->availableGeometry();
  const struct {
    int lineas;
    int largo;  // characters of each line, about
  } casos[] = {{3, 50}, {1000, 50}, {1000, 200}, {40, 120}, {24, 200}, {1, 20000}};
  for (const auto& k : casos) {
    SCOPED_TRACE(QStringLiteral("%1 lines of %2").arg(k.lineas).arg(k.largo).toStdString());
    QStringList lineas;
    for (int i = 1; i <= k.lineas; ++i) {
      QString l = QStringLiteral("Liquidación de Mar 2026 de Empleado %1 no enviada: ").arg(i);
      while (l.size() < k.largo) l += QStringLiteral("550 5.1.1 <empleado%1@ejemplo.cl>: Recipient address rejected; ").arg(i);
      lineas << l.left(k.largo);
    }
    const QString texto = lineas.join(QStringLiteral("\r\n"));
    const QString plano = lineas.join(QLatin1Char('\n'));
    QString visto, detalle;
    int vistas = 0;  // how often the box was seen within the screen, details closed and open
    QTimer::singleShot(0, [&] {
      QMessageBox* box = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible()) box = qobject_cast<QMessageBox*>(w);
      if (!box) return;
      visto = box->text();
      detalle = box->detailedText();
      QAbstractButton* aceptar = nullptr;
      QAbstractButton* detalles = nullptr;
      for (QAbstractButton* b : box->buttons()) {
        if (b->text() == QStringLiteral("Aceptar")) aceptar = b;
        if (box->buttonRole(b) == QMessageBox::ActionRole) detalles = b;
      }
      if (!aceptar) {
        ADD_FAILURE() << "the box has no Aceptar";
        box->reject();
        return;
      }
      auto enPantalla = [&](const char* como) {
        QCoreApplication::processEvents();
        SCOPED_TRACE(como);
        EXPECT_TRUE(disponible.contains(box->frameGeometry())) << box->frameGeometry().height();
        EXPECT_TRUE(aceptar->isVisible());
        EXPECT_TRUE(disponible.contains(QRect(aceptar->mapToGlobal(QPoint(0, 0)), aceptar->size())));
        ++vistas;
      };
      enPantalla("details closed");
      if (detalles) {
        detalles->click();
        enPantalla("details open");
        auto* pane = box->findChild<QTextEdit*>();
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->isVisible());
        EXPECT_TRUE(box->rect().contains(QRect(pane->mapTo(box, QPoint(0, 0)), pane->size())));
        EXPECT_EQ(pane->toPlainText(), plano);
        detalles->click();
        enPantalla("details closed again");
      }
      aceptar->click();
    });
    QtDialogService svc;
    EXPECT_EQ(svc.messageBox(texto, MsgStyle::Information, QStringLiteral("Correos")), MsgResult::Ok);
    if (k.lineas == 3) {
      EXPECT_EQ(vistas, 1);
      EXPECT_EQ(visto, texto);
      EXPECT_TRUE(detalle.isEmpty());
      continue;
    }
    EXPECT_EQ(vistas, 3);
    EXPECT_EQ(detalle, plano);
    // The first lines shown whole, then how many more the details hold; a
    // line taller than the box by itself is shown as far as it fits.
    static const QRegularExpression mas(QStringLiteral("\n…\n\\((\\d+) l[íi]neas? más en los detalles\\)$"));
    const QRegularExpressionMatch m = mas.match(visto);
    ASSERT_TRUE(m.hasMatch()) << visto.toStdString();
    const int faltan = m.captured(1).toInt();
    const QString vista = visto.left(m.capturedStart());
    if (k.lineas == 1) {
      EXPECT_EQ(faltan, 1);
      EXPECT_TRUE(lineas[0].startsWith(vista));
      EXPECT_GT(vista.size(), 100);
    } else {
      ASSERT_GT(faltan, 0);
      ASSERT_LT(faltan, k.lineas);
      EXPECT_EQ(vista, lineas.mid(0, k.lineas - faltan).join(QLatin1Char('\n')));
      EXPECT_EQ(m.captured(0).contains(QStringLiteral("líneas")), faltan > 1);
    }
  }
}

TEST(QtDialogs, AShortMessageIsCentredOverItsWindow) {
  // The box is measured before it is shown: it must not keep the place of
  // that first, unseen showing (the screen's corner).
  QWidget ventana;
  ventana.setGeometry(150, 120, 500, 360);
  ventana.show();
  QApplication::setActiveWindow(&ventana);
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &ventana);
  const QPoint centro = ventana.frameGeometry().center();
  int vistas = 0;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      ++vistas;
      const QPoint c = box->frameGeometry().center();
      EXPECT_LE(std::abs(c.x() - centro.x()), 2) << c.x() << " " << centro.x();
      // Within a title bar of the centre: the box leaves room for its frame.
      EXPECT_LE(std::abs(c.y() - centro.y()), 40) << c.y() << " " << centro.y();
      box->accept();
    }
  });
  QtDialogService svc;
  svc.messageBox(QStringLiteral("No existen empresas."), MsgStyle::Exclamation, QString());
  EXPECT_EQ(vistas, 1);
}
