#pragma once
// The one way the program shows a message box, a question, an input box or a
// file dialog. The program installs the Qt service; tests install
// ScriptedDialogs, which answers from a queue and records every text shown.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;

// Message-box styles and results (the classic numeric codes).
namespace MsgStyle {
constexpr int OkOnly = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4;
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int DefaultButton2 = 256, DefaultButton3 = 512;
constexpr int IconMask = 112, ButtonMask = 15;
}  // namespace MsgStyle
namespace MsgResult {
constexpr int Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}

// What a dialog was asked to show, kept by the scripted service.
struct DialogRecord {
  enum Kind { Message, Input, OpenFile, SaveFile, Folder, Printer, Beep, Preview, Password } kind = Message;
  QString text;   // message text or prompt
  QString title;  // caption
  int style = 0;  // message style or beep icon
};

// What the printer dialog edits: the printer that prints and its orientation.
struct PrinterSetup {
  QString printerName;  // printer queue; empty = the system's default printer
  QString outputFile;   // a PDF file instead of a printer, when not empty
  int orientation = 1;  // 1 portrait, 2 landscape
  int copies = 1;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Modal message box; returns the button pressed (MsgResult).
  virtual int messageBox(const QString& text, int style, const QString& title) = 0;
  // Input box; nullopt when cancelled.
  virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                          const QString& defaultText) = 0;
  // Input box whose field masks what is typed (passwords); nullopt when
  // cancelled. The answer is never echoed nor kept by the service.
  virtual std::optional<QString> passwordBox(const QString& prompt, const QString& title) { return std::nullopt; }
  // File dialogs; empty text when cancelled. filter uses Qt's "Desc (*.ext)" form.
  virtual QString openFileName(const QString& title, const QString& dir, const QString& filter) = 0;
  virtual QString saveFileName(const QString& title, const QString& dir, const QString& filter) = 0;
  virtual QString folderName(const QString& title, const QString& dir) = 0;
  // Beep of a message-box icon (0 the default beep).
  virtual void beep(int icon) = 0;
  // Printer dialog: lets the user change setup; false when cancelled or when
  // no dialog can be shown.
  virtual bool printerDialog(PrinterSetup& setup, const QString& title) { return false; }
  // Print preview of a document: paint draws every page on the printer given.
  virtual void printPreview(const QString& title, const std::function<void(QPrinter*)>& paint) {}
};

// The service in force (the Qt one unless a test installed another).
DialogService& Dialogs();
// Installs a service; returns the previous one. Passing nullptr restores the Qt service.
std::unique_ptr<DialogService> SetDialogService(std::unique_ptr<DialogService> svc);

// Qt message boxes, input boxes and file dialogs.
class QtDialogService : public DialogService {
 public:
  int messageBox(const QString& text, int style, const QString& title) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText) override;
  std::optional<QString> passwordBox(const QString& prompt, const QString& title) override;
  QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
  QString saveFileName(const QString& title, const QString& dir, const QString& filter) override;
  QString folderName(const QString& title, const QString& dir) override;
  void beep(int icon) override;
  bool printerDialog(PrinterSetup& setup, const QString& title) override;
  void printPreview(const QString& title, const std::function<void(QPrinter*)>& paint) override;
};

// Answers dialogs from a queue and records everything shown. A dialog with no
// queued answer is "unexpected": it is recorded, reported through onUnexpected
// (tests make that a failure) and answered with Cancel / nothing.
class ScriptedDialogs : public DialogService {
 public:
  // Queue answers, consumed in order by the next dialogs of any kind.
  void answer(int msgResult);                    // for a message box
  void answerText(std::optional<QString> text);  // for an input or file/folder dialog
  // Let every message box with buttons OK (style & 15 == 0) pass without a queued answer.
  void setAutoOk(bool on) { autoOk_ = on; }

  const std::vector<DialogRecord>& shown() const { return shown_; }
  QStringList messages() const;  // texts of the message boxes shown, in order
  void clearShown() { shown_.clear(); }
  size_t pending() const { return answers_.size(); }

  std::function<void(const DialogRecord&)> onUnexpected;

  int messageBox(const QString& text, int style, const QString& title) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText) override;
  // Recorded as kind Password (the prompt as text); answered like an input box.
  std::optional<QString> passwordBox(const QString& prompt, const QString& title) override;
  QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
  QString saveFileName(const QString& title, const QString& dir, const QString& filter) override;
  QString folderName(const QString& title, const QString& dir) override;
  void beep(int icon) override;
  // Printer dialog: a queued text confirms with that printer name (empty keeps
  // the printer), a queued Ok or Yes confirms unchanged, anything else cancels.
  bool printerDialog(PrinterSetup& setup, const QString& title) override;
  // Preview: recorded (kind Preview, the title as text); needs no answer.
  void printPreview(const QString& title, const std::function<void(QPrinter*)>& paint) override;

 private:
  struct Answer {
    bool isText = false;
    int code = 0;
    std::optional<QString> text;
  };
  std::optional<Answer> take(const DialogRecord& rec);
  std::deque<Answer> answers_;
  std::vector<DialogRecord> shown_;
  bool autoOk_ = false;
};
