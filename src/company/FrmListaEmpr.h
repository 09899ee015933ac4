#pragma once
// "Lista de Empresas": the companies the logged-in user may see, active or
// not, filtered by RUT or by words of the name, ordered by name or by RUT.
// Pick mode (FSelect) chooses the company to open; delete mode (FDel) deletes
// one with every row it owns (one transaction, after two questions). Each
// fill rewrites RUT texts stored in the formatted form to their digits.

#include <QDialog>
#include <QString>
#include <cstdint>

class CheckBox;
class CommandButton;
class Label;
class ListBox;
class TextBox;

class FrmListaEmpr : public QDialog {
  Q_OBJECT
 public:
  enum Modo { ModoSelect = 0, ModoDel = 4 };

  // Pick mode: 1 and the chosen id, or 2 (id 0) when closed without a choice.
  static int FSelect(long& idEmpresa, QWidget* parent = nullptr);
  // Delete mode; its end code (the caller ignores it).
  static int FDel(QWidget* parent = nullptr);

  explicit FrmListaEmpr(Modo modo, QWidget* parent = nullptr);

  int Result() const { return result_; }
  long IdEmpresa() const { return idEmpresa_; }

  void FillListaEmpr();
  void EnableCtrls();

  // Control events (public so that a test can run them as the user would).
  void BtBuscarClick();
  void BtOkClick();
  void BtDelClick();
  void TxRutLostFocus();

 private:
  void NormalizaRuts();

  Modo modo_;
  int result_ = 2;
  long idEmpresa_ = 0;
  uint8_t avisosVacia_ = 0;  // warnings about an empty list shown by this window

  Label* Label1 = nullptr;
  ListBox* ls_Empresas = nullptr;
  TextBox* tx_Rut = nullptr;
  TextBox* tx_Empr = nullptr;
  CommandButton* bt_Buscar = nullptr;
  CheckBox* ck_NoVig = nullptr;
  CheckBox* Ck_OrdRut = nullptr;
  TextBox* Tx_nEmpr = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Cancel = nullptr;
};
