#pragma once
// "Empresas en Vaskel Renta": the taxpayers of the tax product's
// administration database ("PAR/BD_VK_admin.mdb" in the folder above the data
// root, read only through DaoOpenDatabase); "Seleccionar" reads the chosen one
// into an EmpresaDatosRec that the company window then completes and saves
// (FrmEmpresa::FNewFromVk). Menu "&Empresas" > "Empresas Vaskel Renta..."
// (ME_EmpVK). It writes nothing.
#include <QDialog>
#include <QString>

#include "Dao.h"
#include "FrmEmpresa.h"

class CommandButton;
class ListBox;
class TextBox;

class FrmEmpVK : public QDialog {
  Q_OBJECT
 public:
  // Shows the window modally; 1 and the chosen company in datos, or 2 (datos
  // untouched). Needs the right to define companies (2).
  static int FGetEmpresa(EmpresaDatosRec& datos, QWidget* parent = nullptr);

  explicit FrmEmpVK(QWidget* parent = nullptr);
  ~FrmEmpVK() override;

  // Opens the database and lists its taxpayers; true when one was listed.
  bool FillEmpVK();
  // Reads the selected taxpayer into the window's record.
  bool LoadEmpresaVk();
  void BtImportClick();

  int Resultado() const { return resultado_; }
  const EmpresaDatosRec& Datos() const { return datos_; }

  ListBox* Ls_Emp = nullptr;
  TextBox* tx_VK = nullptr;
  CommandButton* Bt_Import = nullptr;
  CommandButton* Bt_Cancel = nullptr;

 private:
  DaoDatabase db_;
  QStringList claves_;  // NC_Rut of each listed item
  EmpresaDatosRec datos_;
  int resultado_ = 2;
};
