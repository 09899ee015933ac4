#pragma once
// "Centro de Costo Avanzado": creates one advanced cost centre under a
// parent (FNew: the code is proposed, never typed) or edits the description
// and short name of one (FEdit). Only the tree window opens it.
//
// Aceptar checks the privilege 2048 and the texts and stores the centre in
// one transaction; a failure rolls back, says so and keeps the dialog with
// what was typed. A code that another user took meanwhile is never taken
// over: the dialog proposes the next free one instead.
#include <QDialog>

#include "ModCCostosAdv.h"

class CommandButton;
class Frame;
class Label;
class TextBox;

class FrmCCostoAdv : public QDialog {
  Q_OBJECT
 public:
  // Mode 1 new centre, 2 edit.
  FrmCCostoAdv(int modo, const RegCCostoAdv& reg, QWidget* parent = nullptr);

  // The caller fills Codigo (the parent's, without separators; "*" for the
  // root), Nivel, idPadre and NivelPadre. 1 when a centre was stored (the
  // record then holds its identity, shown code, description and short name),
  // 2 otherwise (the record as it was).
  static int FNew(RegCCostoAdv& reg, QWidget* parent = nullptr);
  // The caller fills IdCCostoAdv, Nivel, Codigo and NivelPadre.
  static int FEdit(RegCCostoAdv& reg, QWidget* parent = nullptr);

  int Resultado() const { return resultado_; }
  const RegCCostoAdv& Reg() const { return reg_; }
  // Aceptar: checks, saves and closes; false (dialog open) on a refusal or failure.
  bool Aceptar();
  bool ChkCCostoAdv();
  bool SaveCCostoAdv();

  Label* Lb_TitCCostoPadre = nullptr;
  TextBox* Tx_CCostoPadre = nullptr;
  Frame* Fr_CCosto = nullptr;
  TextBox* Tx_Codigo = nullptr;
  TextBox* Tx_Descripcion = nullptr;
  TextBox* Tx_NombreCorto = nullptr;
  CommandButton* Bt_OK = nullptr;
  CommandButton* Bt_Cancel = nullptr;

 private:
  void SinCodigo();
  int modo_;
  RegCCostoAdv reg_;
  int resultado_ = 2;
};
