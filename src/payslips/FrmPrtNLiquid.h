#pragma once
// "Imprimir Selección": the options of a batch of payslips (months back per
// employee, print, PDF, mail; two per page in the fixed layout, copies in the
// grid layout). Mailing without a stored mailbox password asks for it in a
// masked field and keeps it in memory only.
#include <QDialog>
#include <cstdint>
#include <utility>
#include <vector>

class CheckBox;
class CommandButton;
class Label;
class TextBox;

// The (employee, month) pairs of a batch, in its order: for each id of
// stidEmpl (comma-separated; blanks skipped) the month anoMes and the
// nMeses - 1 months before it.
std::vector<std::pair<long, long>> LoteEmplMeses(const QString& stidEmpl, long anoMes, int nMeses);

class LiqMesesCerrados;
struct RegLiqEmpl;

// Why a batch of payslips (either layout) stops after the payslip r of its
// month, "" to go on: a failure every later payslip would meet too. The stop
// of the payslip's save (cierres.Corte(): a month closed meanwhile or not
// read, the lost connection; the emission's words, MsgCorteLiq); a full disk
// met by its save (the connection's full-disk failures grew past
// discoAntes) or by its PDF (causaPdf, the file writer's cause). A failure
// of the payslip's own data lets the batch go on.
QString LoteLiqCorte(const LiqMesesCerrados& cierres, const RegLiqEmpl& r, long discoAntes, const QString& causaPdf);
// The connection's full-disk failures so far, for LoteLiqCorte.
long LoteLiqDisco();
// The end of a batch of payslips, in one box: why it stopped (corte, "" when
// it went to its end) and how many payslips it did not try (sinIntentar),
// then the counting line (cuentas) and the mail's summary (resumenMail, each
// line after a CR LF). With PDFs made it asks whether to open their folder:
// true on Yes.
bool LoteLiqFin(const QString& corte, int sinIntentar, const QString& cuentas, const QString& resumenMail, bool hayPdf);

class FrmPrtNLiquid : public QDialog {
  Q_OBJECT
 public:
  explicit FrmPrtNLiquid(QWidget* parent = nullptr);
  // Shows the dialog modally and hands back its values; 1 accepted, 2 not
  // (NMeses is then 0).
  int FEdit(int& NMeses, bool& bDoble, bool& bPrint, bool& bGenPdf, bool& bSendMail, uint8_t& nCopias);

  // The handlers, also for tests that drive the dialog without showing it.
  void BtOkClick();
  void BtCancelClick();
  int ResultadoDlg() const { return resultado_; }

 private:
  void CkGenPdfClick();
  void CkSendMailClick();

  TextBox* txNMeses_ = nullptr;
  Label* laCopias_ = nullptr;
  TextBox* txCopias_ = nullptr;
  CheckBox* ckDoble_ = nullptr;
  CheckBox* ckPrint_ = nullptr;
  CheckBox* ckGenPdf_ = nullptr;
  CheckBox* ckSendMail_ = nullptr;
  CommandButton* btOk_ = nullptr;
  CommandButton* btCancel_ = nullptr;

  int resultado_ = 2;
  int nMeses_ = 0;
  bool doble_ = false, genPdf_ = false, print_ = false, sendMail_ = false;
  uint8_t nCopias_ = 0;
};
