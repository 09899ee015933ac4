#pragma once
// "Parametros modificación masiva": asks the salary-detail window for a mass
// change of its month: a column (base salary, transport or meal allowance)
// raised by a percentage or a fixed amount, or the cost centres written into
// the earlier months that have none.
#include <QDialog>
#include <QString>
#include <functional>

class ComboBox;
class CommandButton;
class Frame;
class Label;
class OptionButton;
class TextBox;
class TextBoxML;

class FrmModMasiv : public QDialog {
  Q_OBJECT
 public:
  explicit FrmModMasiv(QWidget* parent = nullptr);

  // Shows the dialog modally for the month; 1 accepted, 2 cancelled. On 1
  // campo is 1 base salary, 2 transport, 3 meal allowance or 4 cost centres,
  // tipo 1 percentage or 2 fixed amount, valor the fraction (10 % is 0.1)
  // or the amount in pesos.
  int ModMasiv(long anoMes, int& campo, int& tipo, double& valor);

  // Runs once the dialog is shown (tests drive it by control name).
  static std::function<void(FrmModMasiv&)> gAlMostrar;

  TextBox* tx_Info = nullptr;
  Frame* Frame1 = nullptr;
  OptionButton* op_Mod0 = nullptr;  // op_Mod(0) "Valores"
  ComboBox* Cb_Campo = nullptr;
  ComboBox* cb_Tipo = nullptr;
  TextBox* Tx_Valor = nullptr;
  Label* La_Porc = nullptr;
  Frame* Frame2 = nullptr;
  OptionButton* op_Mod1 = nullptr;  // op_Mod(1) "Centros de Costo"
  TextBoxML* tx_CC = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cancel = nullptr;

  int mResultado = 2;
  int mCampo = 0;
  int mTipo = 1;
  double mValor = 0;
  QString mFmtValor;

 private:
  void TipoClick();
  void LeeValor();
  void Aceptar();
  long mAnoMes = 0;
};
