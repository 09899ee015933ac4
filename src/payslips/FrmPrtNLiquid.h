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
