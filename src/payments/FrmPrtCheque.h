#pragma once
// "Imprimir Cheque": the modal dialog that shows one cheque's data, lets the
// user complete or correct them, chooses the paper type and prints the cheque
// through the shared cheque printer gPrtCheque. A caller makes a new dialog
// for each cheque:
//
//   FrmPrtCheque dlg(this);
//   const long n = dlg.FPrint(true, nullptr, nextNum, HoyDayNum(), nombre, ref, QString(), liquido, 0,
//                             false, false);
//   if (n <= 0) ...  // not printed: cancelled, closed, or the print failed
//
// The result is the number of the cheque printed (the typed number, leading
// zeros dropped), or 0 when no cheque was printed. After a refused or failed
// print the dialog stays open with the message, and nothing is stored.

#include <QDialog>
#include <QString>

class CheckBox;
class ClsPrtFlxGrid;
class ComboBox;
class CommandButton;
class TextBox;

class FrmPrtCheque : public QDialog {
  Q_OBJECT
 public:
  explicit FrmPrtCheque(QWidget* parent = nullptr);

  // Shows the dialog with the proposed data (Fecha a day number, 0 or less
  // for none; NumCheque and NumEgreso 0 or less for none). PrtGrid is a grid
  // printer prepared with the voucher's detail, or nullptr. With
  // RelBancoNumCheque a change of the bank empties the cheque number; with
  // SelPrt the printer set-up dialog comes before printing.
  long FPrint(bool Editable, ClsPrtFlxGrid* PrtGrid, long NumCheque, long Fecha, const QString& Nombre,
              const QString& Ref, const QString& Banco, double Valor, long NumEgreso, bool RelBancoNumCheque,
              bool SelPrt);

 private:
  void FormLoad();
  void SetEditable();
  bool ValidaDatos();
  void BtPrtClick();
  void TxFechaChange();

  ComboBox* cbTipo_ = nullptr;
  TextBox* txFecha_ = nullptr;
  CommandButton* btSelFecha_ = nullptr;
  TextBox* txNombre_ = nullptr;
  TextBox* txRef_ = nullptr;
  TextBox* txNumCheque_ = nullptr;
  TextBox* txBanco_ = nullptr;
  TextBox* txValor_ = nullptr;
  TextBox* txCiudad_ = nullptr;
  TextBox* txNumEgreso_ = nullptr;
  CheckBox* chPrtComp_ = nullptr;
  CommandButton* btPrt_ = nullptr;
  CommandButton* btCancel_ = nullptr;

  bool editable_ = true;
  ClsPrtFlxGrid* prtGrid_ = nullptr;
  long numCheque_ = 0;
  long fecha_ = 0;
  QString nombre_, ref_, banco_;
  double valor_ = 0;
  long numEgreso_ = 0;
  bool relBancoNumCheque_ = false;
  bool selPrt_ = false;
  bool loading_ = false;
  long result_ = 0;
};
