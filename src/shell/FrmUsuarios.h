#pragma once
// "Administración": the list of users (menu "Usu&arios..."). With privilege 1
// the list holds every user and "Nuevo" / "&Eliminar" work; without it the
// list holds only the logged-in user, who may change only his own password.
#include <QDialog>

class CommandButton;
class ListBox;

class FrmUsuarios : public QDialog {
  Q_OBJECT
 public:
  explicit FrmUsuarios(QWidget* parent = nullptr);

  ListBox* Ls_Usuario = nullptr;
  CommandButton* Bt_New = nullptr;
  CommandButton* Bt_Mod = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 private:
  void Nuevo();
  void Editar();
  void Eliminar();
};

// Shows FrmUsuarios modally (menu "Usu&arios...").
void ShowFrmUsuarios(QWidget* parent);

// Refusal of an action that needs privilege 1.
extern const char* const kMsgSinPrivUsuarios;
