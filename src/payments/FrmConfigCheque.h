#pragma once
// "Configuración Impresión de Cheques": where the cheque printer writes each
// element of a cheque, for one paper type at a time ("Hoja carta" or "Papel
// continuo"). "Aceptar" stores the chosen paper type's offsets in the section
// "Cheques" of the user INI file and hands them at once to gPrtCheque;
// "Imprimir marca" prints a test mark at the accepted position of the cheque's
// top left corner; "Cancelar" changes nothing.
//
// The main window's item "&Configuración" > "&Impresión de Cheques..."
// (MC_PrtCheque) calls ShowFrmConfigCheque.

#include <QDialog>
#include <QString>

class CheckBox;
class ComboBox;
class CommandButton;
class TextBox;

class FrmConfigCheque : public QDialog {
  Q_OBJECT
 public:
  explicit FrmConfigCheque(QWidget* parent = nullptr);

  // Fills the dialog from gPrtCheque and the INI file (the form's load).
  void FormLoad();

 private:
  void CbTipoClick();
  void LoadConfig();
  void BtOkClick();
  void BtTestClick();
  void LockTipo();

  ComboBox* cbTipo_ = nullptr;
  TextBox* txSup_ = nullptr;
  TextBox* txIzq_ = nullptr;
  TextBox* txValDig_ = nullptr;
  TextBox* txValDigMove_ = nullptr;
  TextBox* txFecha_ = nullptr;
  TextBox* txFechaMove_ = nullptr;
  TextBox* txAnoMove_ = nullptr;
  TextBox* txOrdenDe_ = nullptr;
  TextBox* txOrdenDeMove_ = nullptr;
  TextBox* txLaSuma_ = nullptr;
  TextBox* txLaSumaMove_ = nullptr;
  CheckBox* chOmitir2DigAno_ = nullptr;
  CheckBox* chBorrarAlaOrden_ = nullptr;
  CheckBox* chBorrarAlPortador_ = nullptr;
  CommandButton* btOk_ = nullptr;
  CommandButton* btCancel_ = nullptr;
  CommandButton* btTest_ = nullptr;
};

// MC_PrtCheque: makes a new FrmConfigCheque and shows it modally; 1 after
// "Aceptar", 2 after "Cancelar" or the close box.
int ShowFrmConfigCheque(QWidget* parent = nullptr);
