#pragma once
// "Campos para plantillas en formato RTF": the merge fields a template may
// hold, grouped under their section heads; a click copies the field's tag.
#include <QDialog>

#include "Controls.h"
#include "FlexGrid.h"

class FrmFieldDocum : public QDialog {
  Q_OBJECT
 public:
  explicit FrmFieldDocum(QWidget* parent = nullptr);

  FlexGrid* Grid = nullptr;
  CheckBox* Ck_Copy = nullptr;
  CommandButton* bt_Copy = nullptr;
  CommandButton* bt_Cerrar = nullptr;
  TextBoxML* tx_Info = nullptr;

  void FillGrid();
  // A click on a row: its tag to the clipboard (fields only, Ck_Copy checked).
  void ClickFila(int row);
};

// The menu entry "&Campos documentos...".
int ShowFrmFieldDocum(QWidget* parent);
