#include "DialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace {
// The height a window's frame adds on this desktop: that of the window the
// box belongs to, else (no window manager has framed one yet) a title bar.
int AltoMarco(const QWidget& box) {
  for (const QWidget* w : {QApplication::activeWindow(), box.parentWidget()})
    if (w && w->isVisible() && w->frameGeometry().height() > w->height()) return w->frameGeometry().height() - w->height();
  return box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
}

// "(N líneas más en los detalles)" after the lines a box shows.
QString Corte(const QString& vistas, qsizetype faltan) {
  return vistas + (vistas.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("…\n(") + QString::number(faltan) +
         (faltan == 1 ? QStringLiteral(" línea más en los detalles)") : QStringLiteral(" líneas más en los detalles)"));
}

// Keeps a message box within the available geometry of the screen that
// shows it. The box sizes itself to its text as it is shown (wrapped rows
// included, at the width it takes), so it is shown once off the screen and
// measured: a text that fits is shown whole; a longer one (a batch's list of
// payslips not mailed) shows as many of its first lines as fit with the
// details open, and every line is in the details, which scroll inside the
// box. A first line too tall by itself is cut within it.
void AjustaAPantalla(QMessageBox& box, const QString& texto) {
  const QString plano = QString(texto).remove(QLatin1Char('\r'));
  box.setAttribute(Qt::WA_DontShowOnScreen, true);
  box.show();
  const QScreen* pantalla = box.screen();
  const QRect disponible = pantalla ? pantalla->availableGeometry() : QRect();
  const int marco = AltoMarco(box);
  const int limite = pantalla ? disponible.height() - marco : QWIDGETSIZE_MAX;
  auto alto = [&](const QString& t) {
    box.setText(t);  // a shown box sizes itself again
    return box.height();
  };
  const QStringList lineas = plano.split(QLatin1Char('\n'));
  // No line takes less than a row: more than so many never fit.
  const qsizetype tope =
      std::min<qsizetype>(lineas.size(), limite / std::max(1, box.fontMetrics().lineSpacing()) + 1);
  int abierto = alto(texto);
  if (tope < lineas.size() || abierto > limite) {
    // With the details open: the box may not grow past the screen either.
    const QList<QAbstractButton*> antes = box.buttons();
    box.setDetailedText(plano);
    box.hide();
    box.show();  // the details' button is laid out as the box is shown
    QAbstractButton* detalles = nullptr;
    for (QAbstractButton* b : box.buttons())
      if (!antes.contains(b)) detalles = b;
    if (detalles) detalles->click();
    // The most lines that fit, then, with none, the most of the first line.
    qsizetype bien = 0, mal = std::min(tope, lineas.size() - 1) + 1;
    while (mal - bien > 1) {
      const qsizetype k = (bien + mal) / 2;
      (alto(Corte(lineas.mid(0, k).join(QLatin1Char('\n')), lineas.size() - k)) <= limite ? bien : mal) = k;
    }
    if (bien > 0) {
      box.setText(Corte(lineas.mid(0, bien).join(QLatin1Char('\n')), lineas.size() - bien));
    } else {
      const QString& primera = lineas.front();
      qsizetype cabe = 0, sobra = primera.size() + 1;
      while (sobra - cabe > 1) {
        const qsizetype c = (cabe + sobra) / 2;
        (alto(Corte(primera.left(c), lineas.size())) <= limite ? cabe : sobra) = c;
      }
      box.setText(Corte(primera.left(cabe), lineas.size()));
    }
    abierto = box.height();
    if (detalles) detalles->click();
  }
  // Placed where Qt would centre it (over its window, else on the screen):
  // shown once already, the box would keep the place of that first showing.
  // Opening the details grows the box downwards: a cut box is placed high
  // enough for the open box to fit.
  if (pantalla) {
    const QWidget* padre = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    const QPoint centro = padre && padre->isVisible() ? padre->frameGeometry().center() : disponible.center();
    const int x = std::clamp(centro.x() - box.width() / 2, disponible.left(),
                             std::max(disponible.left(), disponible.right() + 1 - box.width()));
    const int y = std::clamp(centro.y() - (box.height() + marco) / 2, disponible.top(),
                             std::max(disponible.top(), disponible.bottom() + 1 - abierto - marco));
    box.move(x, y);
  }
  box.hide();
  box.setAttribute(Qt::WA_DontShowOnScreen, false);
}

std::unique_ptr<DialogService>& current() {
  static std::unique_ptr<DialogService> svc = std::make_unique<QtDialogService>();
  return svc;
}
}  // namespace

DialogService& Dialogs() { return *current(); }

std::unique_ptr<DialogService> SetDialogService(std::unique_ptr<DialogService> svc) {
  auto old = std::move(current());
  current() = svc ? std::move(svc) : std::make_unique<QtDialogService>();
  return old;
}

// ---------------------------------------------------------------- Qt

int QtDialogService::messageBox(const QString& text, int style, const QString& title) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
  box.setText(text);
  switch (style & MsgStyle::IconMask) {
    case MsgStyle::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgStyle::Question: box.setIcon(QMessageBox::Question); break;
    case MsgStyle::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgStyle::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  auto add = [&](const QString& caption, QMessageBox::ButtonRole role, int code) {
    buttons.emplace_back(box.addButton(caption, role), code);
  };
  switch (style & MsgStyle::ButtonMask) {
    case MsgStyle::OkCancel:
      add(QStringLiteral("Aceptar"), QMessageBox::AcceptRole, MsgResult::Ok);
      add(QStringLiteral("Cancelar"), QMessageBox::RejectRole, MsgResult::Cancel);
      break;
    case 2:
      add(QStringLiteral("Anular"), QMessageBox::RejectRole, MsgResult::Abort);
      add(QStringLiteral("Reintentar"), QMessageBox::AcceptRole, MsgResult::Retry);
      add(QStringLiteral("Omitir"), QMessageBox::DestructiveRole, MsgResult::Ignore);
      break;
    case MsgStyle::YesNoCancel:
      add(QStringLiteral("Sí"), QMessageBox::YesRole, MsgResult::Yes);
      add(QStringLiteral("No"), QMessageBox::NoRole, MsgResult::No);
      add(QStringLiteral("Cancelar"), QMessageBox::RejectRole, MsgResult::Cancel);
      break;
    case MsgStyle::YesNo:
      add(QStringLiteral("Sí"), QMessageBox::YesRole, MsgResult::Yes);
      add(QStringLiteral("No"), QMessageBox::NoRole, MsgResult::No);
      break;
    case 5:
      add(QStringLiteral("Reintentar"), QMessageBox::AcceptRole, MsgResult::Retry);
      add(QStringLiteral("Cancelar"), QMessageBox::RejectRole, MsgResult::Cancel);
      break;
    default:
      add(QStringLiteral("Aceptar"), QMessageBox::AcceptRole, MsgResult::Ok);
      break;
  }
  size_t def = 0;
  if (style & MsgStyle::DefaultButton3) def = 2;
  else if (style & MsgStyle::DefaultButton2) def = 1;
  if (def < buttons.size()) box.setDefaultButton(qobject_cast<QPushButton*>(buttons[def].first));
  // Escape: Cancel when there is one, else No, else the only button.
  for (auto& [b, code] : buttons)
    if (code == MsgResult::Cancel) box.setEscapeButton(b);
  AjustaAPantalla(box, text);
  box.exec();
  for (auto& [b, code] : buttons)
    if (box.clickedButton() == b) return code;
  return buttons.size() == 1 ? buttons[0].second : MsgResult::Cancel;
}

std::optional<QString> QtDialogService::inputBox(const QString& prompt, const QString& title,
                                                 const QString& defaultText) {
  bool ok = false;
  QString t = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal,
                                    defaultText, &ok);
  if (!ok) return std::nullopt;
  return t;
}

std::optional<QString> QtDialogService::passwordBox(const QString& prompt, const QString& title) {
  bool ok = false;
  QString t = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Password, QString(), &ok);
  if (!ok) return std::nullopt;
  return t;
}

QString QtDialogService::openFileName(const QString& title, const QString& dir, const QString& filter) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, dir, filter);
}
QString QtDialogService::saveFileName(const QString& title, const QString& dir, const QString& filter) {
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, dir, filter);
}
QString QtDialogService::folderName(const QString& title, const QString& dir) {
  return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, dir);
}
void QtDialogService::beep(int) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

bool QtDialogService::printerDialog(PrinterSetup& setup, const QString& title) {
  QPrinter printer(QPrinter::HighResolution);
  if (!setup.printerName.isEmpty()) printer.setPrinterName(setup.printerName);
  if (!setup.outputFile.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(setup.outputFile);
  }
  printer.setPageOrientation(setup.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setCopyCount(setup.copies);
  QPrintDialog dlg(&printer, QApplication::activeWindow());
  if (!title.isEmpty()) dlg.setWindowTitle(title);
  if (dlg.exec() != QDialog::Accepted) return false;
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    setup.outputFile = printer.outputFileName();
  } else {
    setup.outputFile.clear();
    setup.printerName = printer.printerName();
  }
  setup.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
  setup.copies = printer.copyCount();
  return true;
}

void QtDialogService::printPreview(const QString& title, const std::function<void(QPrinter*)>& paint) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dlg(&printer, QApplication::activeWindow());
  if (!title.isEmpty()) dlg.setWindowTitle(title);
  QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) { paint(p); });
  dlg.exec();
}

// ---------------------------------------------------------------- scripted

void ScriptedDialogs::answer(int msgResult) { answers_.push_back({false, msgResult, std::nullopt}); }
void ScriptedDialogs::answerText(std::optional<QString> text) {
  answers_.push_back({true, 0, std::move(text)});
}

QStringList ScriptedDialogs::messages() const {
  QStringList out;
  for (const auto& r : shown_)
    if (r.kind == DialogRecord::Message) out << r.text;
  return out;
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(const DialogRecord& rec) {
  shown_.push_back(rec);
  if (answers_.empty()) {
    if (autoOk_ && rec.kind == DialogRecord::Message && (rec.style & MsgStyle::ButtonMask) == 0)
      return Answer{false, MsgResult::Ok, std::nullopt};
    if (onUnexpected) onUnexpected(rec);
    return std::nullopt;
  }
  Answer a = answers_.front();
  answers_.pop_front();
  return a;
}

int ScriptedDialogs::messageBox(const QString& text, int style, const QString& title) {
  auto a = take({DialogRecord::Message, text, title, style});
  if (!a || a->isText) return (style & MsgStyle::ButtonMask) == 0 ? MsgResult::Ok : MsgResult::Cancel;
  return a->code;
}

std::optional<QString> ScriptedDialogs::inputBox(const QString& prompt, const QString& title,
                                                 const QString& defaultText) {
  auto a = take({DialogRecord::Input, prompt, title, 0});
  if (!a || !a->isText) return std::nullopt;
  return a->text;
}

std::optional<QString> ScriptedDialogs::passwordBox(const QString& prompt, const QString& title) {
  auto a = take({DialogRecord::Password, prompt, title, 0});
  if (!a || !a->isText) return std::nullopt;
  return a->text;
}

QString ScriptedDialogs::openFileName(const QString& title, const QString& dir, const QString& filter) {
  auto a = take({DialogRecord::OpenFile, filter, title, 0});
  return (a && a->isText && a->text) ? *a->text : QString();
}
QString ScriptedDialogs::saveFileName(const QString& title, const QString& dir, const QString& filter) {
  auto a = take({DialogRecord::SaveFile, filter, title, 0});
  return (a && a->isText && a->text) ? *a->text : QString();
}
QString ScriptedDialogs::folderName(const QString& title, const QString& dir) {
  auto a = take({DialogRecord::Folder, dir, title, 0});
  return (a && a->isText && a->text) ? *a->text : QString();
}
void ScriptedDialogs::beep(int icon) {
  // Beeps are recorded but need no answer.
  shown_.push_back({DialogRecord::Beep, QString(), QString(), icon});
}

bool ScriptedDialogs::printerDialog(PrinterSetup& setup, const QString& title) {
  auto a = take({DialogRecord::Printer, setup.printerName, title, 0});
  if (!a) return false;
  if (a->isText) {
    if (!a->text) return false;
    if (!a->text->isEmpty()) setup.printerName = *a->text;
    return true;
  }
  return a->code == MsgResult::Ok || a->code == MsgResult::Yes;
}

void ScriptedDialogs::printPreview(const QString& title, const std::function<void(QPrinter*)>&) {
  shown_.push_back({DialogRecord::Preview, title, title, 0});
}
