#pragma once
// "Importar Empresa desde versión Access" (menu "&Empresas" > "Importar desde
// versión Access...", ME_ImportEmprAcc): one company of the Access edition,
// with its employees, their months and records, and the code tables it
// uses, copied into the program's database in one transaction. The edition's
// files (its main database "ZDRemu.mdb" and the company's
// "Empresas/<RUT>_<id>.mdb" in its data folder) are only read. A table an
// older edition lacks is skipped and listed; any other failure rolls the
// whole copy back and names the step. Needs the privilege to define
// companies, checked by the import itself.
#include <QDialog>
#include <QString>
#include <memory>

#include "Dao.h"

class ClsCombo;
class ComboBox;
class CommandButton;
class Label;
class TextBoxML;

class FrmImpEmpresaAcc : public QDialog {
  Q_OBJECT
 public:
  // dataDir: the edition's data folder, ending in "/" ("" : the switch "Dir"
  // of the command line, else "Datos/" under the data root).
  explicit FrmImpEmpresaAcc(QWidget* parent = nullptr, const QString& dataDir = QString());
  ~FrmImpEmpresaAcc() override;

  // "Importar": the copy of the chosen company. True when it was committed.
  bool Importar();
  QString DataDir() const { return dataDir_; }

  ComboBox* cb_Empr = nullptr;
  Label* la_Rut = nullptr;
  CommandButton* bt_Import = nullptr;
  TextBoxML* tx_Info = nullptr;

 private:
  bool OpenMdbMain();
  void FillEmpresasMdb();
  void Info(const QString& linea);

  QString dataDir_;
  DaoDatabase main_;
  std::unique_ptr<ClsCombo> lista_;
};

// ME_ImportEmprAcc: the window, modal. 0 when shown.
int ShowFrmImpEmpresaAcc(QWidget* parent);
