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

namespace {
// A message longer than this many lines (a batch's list of payslips not
// mailed) shows its first lines and keeps the whole text in the box's
// scrolling details, so the box and its buttons stay on the screen.
constexpr int kLineasCaja = 25;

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
  const QString plano = QString(text).remove(QLatin1Char('\r'));
  const QStringList lineas = plano.split(QLatin1Char('\n'));
  if (lineas.size() > kLineasCaja) {
    const int vistas = kLineasCaja - 2;
    box.setText(lineas.mid(0, vistas).join(QLatin1Char('\n')) + QStringLiteral("\n…\n(") +
                QString::number(lineas.size() - vistas) + QStringLiteral(" líneas más en los detalles)"));
    box.setDetailedText(plano);
  } else {
    box.setText(text);
  }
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
