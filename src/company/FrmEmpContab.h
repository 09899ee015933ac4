#pragma once
// "Empresas en ZD Contabilidad que no están en DA Vevovazavevode": the
// companies of the accounting product that this database lacks (compared by
// RUT number), read from the product's folder: its Access-kind files
// ("Datos/DiZivovi.mdb" and one "Datos/Empresas/<year>/<RUT>.mdb" per company
// and year) or its server database named by "DiZivovi.cfg". "Seleccionar"
// reads the chosen company (its latest year) and, when asked, its cost
// centres into an EmpresaDatosRec that the company window then completes and
// saves (FrmEmpresa::FNewFromContab). The window writes no database; it
// remembers the folder in the user INI file ("Config", "DiZivovi").

#include <QDialog>
#include <QString>
#include <vector>

#include "Dao.h"
#include "FrmEmpresa.h"

class CheckBox;
class ComboBox;
class CommandButton;
class ListBox;
class TextBox;

// One listed company of the accounting product.
struct EmpresaContabRec {
  long IdEmpresa = 0;
  long Rut = 0;
  QString NombreCorto;
  int MxAno = 0;  // its latest year
};

class FrmEmpContab : public QDialog {
  Q_OBJECT
 public:
  enum TipoBase { BaseAccess = 1, BaseSql = 2 };

  // Shows the window modally; 1 and the chosen company in datos, or 2 (datos
  // untouched). Needs the right to define companies (2).
  static int FGetEmprContab(EmpresaDatosRec& datos, QWidget* parent = nullptr);

  explicit FrmEmpContab(QWidget* parent = nullptr);
  ~FrmEmpContab() override;

  bool OpenDbAccess();
  bool OpenDbSQL();
  bool OpenDbEmprAno(int i);
  bool FillEmpresas(int tipo);
  bool LoadEmprContab(int tipo, int i);

  // Control events (public so that a test can run them as the user would).
  void CbTBaseClick();
  void BtFilesClick();
  void BtImportClick();

  int Resultado() const { return resultado_; }
  const EmpresaDatosRec& Datos() const { return datos_; }
  const QString& CarpetaContab() const { return carpeta_; }
  const std::vector<EmpresaContabRec>& EmpresasContab() const { return empresas_; }

  ComboBox* cb_TBase = nullptr;
  ListBox* Ls_Empr = nullptr;
  CheckBox* ck_CCosto = nullptr;
  TextBox* tx_DiZivovi = nullptr;
  CommandButton* bt_Files = nullptr;
  CommandButton* Bt_Import = nullptr;
  CommandButton* Bt_Cancel = nullptr;

 private:
  void CerrarBases();

  QString carpeta_;
  DaoDatabase dbContab_;
  QString dbContabPath_;  // the main file (Access)
  DaoDatabase dbEmprAno_;
  std::vector<EmpresaContabRec> empresas_;
  EmpresaDatosRec datos_;
  int resultado_ = 2;
};

// The password of the product's connection file: "Pswk" unscrambled, the
// text after its first "#" trimmed, or the whole text without "#".
QString ContabCfgPassword(const QString& pswk);
