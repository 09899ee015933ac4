#pragma once
// "Nuevo usuario" / "Editar usuario": one user's name, password, general
// rights (Ls_PrivGen, bits 1 and 2) and, in the lower frame "Privilegios ",
// the per-area rights (Ls_Priv) and, when the user's rights are per company,
// each company's access, rights and allowed cost centres (PrivEmpresa).
//
// Everything "Aceptar" writes (the user row, his PrivEmpresa rows) is stored
// in one transaction. Saving anything but one's own password needs privilege
// 1, checked when saving, not only by the form's state.
#include <QDialog>
#include <QString>

class CheckBox;
class ComboBox;
class CommandButton;
class Frame;
class Label;
class ListBox;
class TextBox;

class FrmMantUsuario : public QDialog {
  Q_OBJECT
 public:
  explicit FrmMantUsuario(QWidget* parent = nullptr);

  // Modal, for a new user: 1 when saved (nombre = the name box, id = the new
  // IdUsuario), 2 when cancelled (id = -1).
  int16_t NewUser(QString& nombre, long& id);
  // Modal, for user id: 1 when saved (nombre = the name box), else 2.
  int16_t EditUser(QString& nombre, long id);
  // True when the two masks share a bit.
  static bool TienePrivilegio(long priv, long privSet);

  TextBox* Tx_Usuario = nullptr;
  TextBox* Tx_Clave1 = nullptr;
  TextBox* Tx_Clave2 = nullptr;
  CheckBox* Ck_Clave = nullptr;
  CommandButton* bt_OK = nullptr;
  CommandButton* bt_Cancel = nullptr;
  Frame* Fr_PrivGen = nullptr;
  ListBox* Ls_PrivGen = nullptr;
  Frame* Frame1 = nullptr;
  ListBox* Ls_Priv = nullptr;
  CheckBox* Ch_FiltroEmpresa = nullptr;
  Label* Label2 = nullptr;
  ComboBox* Cb_Empresa = nullptr;
  CheckBox* Ch_TieneAccesoEmpresa = nullptr;
  CommandButton* Bt_Aplicar = nullptr;
  Label* Label1_3 = nullptr;  // Label1(3)
  ListBox* ls_CCosto = nullptr;
  Label* La_InfoCC = nullptr;
  CommandButton* bt_Help = nullptr;

  // The mask of the ticked entries of both lists.
  long GetPrivMask() const;
  // The ticked cost centres as stored in PrivEmpresa.CCostos.
  QString GetCCostosSel();

 private:
  void Load();
  void FillPrivList();
  void LoadUsuario();
  void ShowPrivMask();
  void ClearPrivSel();
  bool ChkDatosUsuario();
  bool SaveUsuario();
  bool Aplicar();
  bool AplicarEnTrans();
  void Aceptar();
  void PrivCheck(int index);
  void PrivGenCheck(int index);
  void FiltroEmpresaClick();
  void EmpresaClick();
  void TieneAccesoClick();
  bool EsAdmin() const;
  void Tick(ListBox* l, long bit, bool on);
  bool Ticked(const ListBox* l, long bit) const;

  int mode_ = 2;  // 1 new, 2 edit
  long idUser_ = -1;
  QString nombreCargado_;
  int16_t result_ = 2;
  QString nombreRet_;
  long privMask_ = 0;
  bool loading_ = false;
  bool cambios_ = false;
  long idEmpresaSel_ = -1;
  QString empresaSel_;
  QString ccostosRow_;
  int ccostosMaxLen_ = 0;
};
