#pragma once
// The program's main window: company header, twelve command buttons, the
// menu tree, opening and closing companies, the recent companies, the month
// close, the company export, printer set-up, the about box and the backup
// reminder. Menu entries are QActions and buttons CommandButtons, each
// carrying its control name (e.g. "ME_New", "bt_Sueldos", "ME_LastOpen(2)").

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <array>
#include <functional>

class QAction;
class QMenu;
class CommandButton;
class Label;
class Frame;
class CommonDialog;

// The program's title: caption without a company and the banner.
extern const QString kProgramTitle;

// Today as the shell sees it (working-month warnings, backup reminder,
// default export name); tests replace it.
extern std::function<QDate()> gShellToday;
// Seconds since the start of the run (the backup reminder waits a minute); tests replace it.
extern std::function<double()> gShellSecondsSinceStart;

class FrmMain : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the window and runs its load: no company open, the recent list
  // filled and, when the database holds exactly one company, that company open.
  explicit FrmMain(QWidget* parent = nullptr);
  ~FrmMain() override;

  // Companies.
  void OpenEmpresa(long idEmpresa);
  void ShowEmprHeader();
  void SetMainCaption();
  void CloseEmpresa();
  void OpenUnicaEmpresa();

  // Enabling.
  void EnableMainButtons(bool companyOpen);
  void EnableMenusPriv();

  // Recent companies.
  void FillLastOpenMenu();
  void AddLastOpenEmpr(int16_t mode);
  struct LastOpenSlot {
    QString name;
    long id = 0;
  };
  const std::array<LastOpenSlot, 6>& LastOpenSlots() const { return lastOpen_; }

  // Runs the entry's handler as a click would (the entry's rule is checked
  // first: a disabled entry does nothing).
  void Click(const QString& entry);

  // Handlers told in full.
  void ME_LastOpen_Click(int index);
  void MP_CierreMes_Click();
  void MH_Export_Click();
  void MC_PrepPrt_Click();
  void MH_DownLast_Click();
  void ChkMsgBackup();

  QAction* Entry(const QString& name) const { return actions_.value(name); }
  // Whether the entry can be used now: its own rule and its menus'.
  bool EntryUsable(const QString& name) const;

  // Builds the zip archive of one file; the archive path, or "" on failure
  // (after its message).
  static QString GenMsDbZip(const QString& file, const QString& zipPath);
  // Default name of the company export archive.
  static QString DefaultExportName();

 protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildMenus();
  void BuildBody();
  void Dispatch(const QString& entry);
  bool RuleHolds(const QString& entry) const;
  void RunRoute(const QString& entry, const std::function<bool()>& before = {},
                const std::function<void(int)>& after = {});
  void NotAvailable();
  void LayoutNotice();
  void RemoveLastOpen(int index);
  void SetLastOpenEntry(int i);
  void OpenDoc(int index);
  void FormActivate();
  void FormUnload();
  void ME_Open_Click();
  void ME_New_Click();
  void ME_Mod_Click();
  void ME_Del_Click();

  QHash<QString, QAction*> actions_;
  QHash<QString, QMenu*> menus_;
  QHash<QString, CommandButton*> buttons_;
  QMenu* empresasMenu_ = nullptr;
  QAction* lastOpenSep_ = nullptr;
  Label* lbEmpresa_ = nullptr;
  Label* lbAnoMes_ = nullptr;
  std::array<Label*, 2> lbRut_{};
  std::array<Label*, 2> lbDir_{};
  std::array<Label*, 2> lbTel_{};
  Label* lbTessaly_ = nullptr;
  Label* laVersion_ = nullptr;
  Frame* frDownload_ = nullptr;
  CommonDialog* cmPrtDlg_ = nullptr;
  std::array<LastOpenSlot, 6> lastOpen_{};
  bool companyOpen_ = false;
  bool busyExport_ = false;
  bool busyDownload_ = false;
  bool backupChecked_ = false;
  bool unloaded_ = false;
};
