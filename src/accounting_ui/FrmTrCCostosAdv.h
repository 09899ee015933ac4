#pragma once
// "Diagrama de Centros de Costo Avanzado": the open company's advanced
// cost-centre tree, each level read when its parent is first opened. Four
// ways in: editing the tree (FEdit, the main menu), looking at it (FView),
// picking a centre (FSelect) and picking with the edit buttons (FSelEdit).
// It searches by code, short name or description, opens the editor
// (FrmCCostoAdv), moves a centre among its siblings by exchanging the code
// prefixes of the two branches (identities, and so the participations, stay),
// deletes a centre with its branch, and opens the list of centres and the
// depth dialog.
//
// Every write checks the privilege 2048 in the action and runs in one
// transaction; a failure rolls back, says so and leaves the tree as stored.
#include <QDialog>
#include <QList>
#include <cstdint>

#include "ModCCostosAdv.h"

class CheckBox;
class ComboBox;
class CommandButton;
class Frame;
class QTreeWidgetItem;
class TextBox;
class TreeView;

class FrmTrCCostosAdv : public QDialog {
  Q_OBJECT
 public:
  enum Modo { ModoEdit = 2, ModoView = 3, ModoSelect = 6, ModoSelEdit = 7 };
  // anyLevel: a centre of any level may be selected (FSelect with
  // SelUltNivel false).
  FrmTrCCostosAdv(int modo, bool btDelEnabled, bool anyLevel, QWidget* parent = nullptr);

  static void FEdit(bool btDelEnabled, QWidget* parent = nullptr);
  static void FView(QWidget* parent = nullptr);
  // 1 with the selected centre in the four arguments (Codigo without
  // separators), 2 after "Cerrar", 0 when closed otherwise.
  static int FSelect(int32_t& idCCostoAdv, QString& codigo, QString& descrip, QString& nombre, bool selUltNivel,
                     QWidget* parent = nullptr);
  static int FSelEdit(int32_t& idCCostoAdv, QString& codigo, QString& descrip, QString& nombre, bool btDelEnabled,
                      QWidget* parent = nullptr);

  int Resultado() const { return resultado_; }
  const RegCCostoAdv& Reg() const { return reg_; }

  // The actions of the buttons.
  void LoadTrCCostos();
  void Refrescar();
  void Buscar();
  void Agregar();
  void Editar();
  void Eliminar();
  void Mover(bool abajo);
  void Seleccionar();
  void CambiarNivMax();
  void Listar();
  // The node of a code (without separators) below start, opening the levels
  // on the way; selected and brought into view, or painted blue when of the
  // last level, as asked. nullptr when not found.
  QTreeWidgetItem* FindNodeCod(const QString& codigo, QTreeWidgetItem* start, bool seleccionar, bool pintar);
  static int NivelDe(const QTreeWidgetItem* n);
  static long IdDe(const QTreeWidgetItem* n);

  TreeView* Tr_CCostos = nullptr;
  ComboBox* Cb_Buscar = nullptr;
  TextBox* Tx_Item = nullptr;
  CommandButton* Bt_Search = nullptr;
  CheckBox* Ch_VerNombCorto = nullptr;
  TextBox* Tx_NivMax = nullptr;
  CommandButton* Bt_NivMax = nullptr;
  CommandButton* Bt_Cancel = nullptr;
  Frame* Fr_Edit = nullptr;
  Frame* Fr_Sel = nullptr;
  Frame* Fr_SelEdit = nullptr;
  CommandButton* Bt_BajarCCosto = nullptr;
  CommandButton* Bt_SubirCCosto = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void OnExpand(QTreeWidgetItem* n);
  void SetPriv();
  QTreeWidgetItem* AddCentro(QTreeWidgetItem* padre, const QString& codigo, const QString& nombre,
                             const QString& descrip, long id, int nivel, const QString& tagFin);
  QString TextoNodo(int nivel, const QString& nombre, const QString& descrip) const;
  CommandButton* Boton(Frame* fr, const QString& nombre, const QString& texto, const QString& tip);
  QList<CommandButton*> Botones(const QString& prefijo) const;

  int modo_;
  bool delEnabled_;
  bool anyLevel_;
  int resultado_ = 0;
  bool avisado_ = false;
  RegCCostoAdv reg_;
};
