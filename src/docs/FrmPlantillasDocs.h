#pragma once
// "Plantillas de documentos (RTF)": the catalogue of RTF templates, general
// (TipoDoc) or the open company's own (TipoDocEmp): description, kind and the
// template's file, which is copied into the templates folder (PlantillasDir).
// Rows are typed column by column; "Aceptar" writes every change in one
// transaction, with privilege 1.
#include <QDialog>

#include "Controls.h"
#include "FEd3Grid.h"

class FrmPlantillasDocs : public QDialog {
  Q_OBJECT
 public:
  FrmPlantillasDocs(bool empresa, QWidget* parent = nullptr);

  // Shows the window modally: 1 saved with "Aceptar", 2 otherwise.
  int FEdit();

  static constexpr int kColNombre = 0, kColTipo = 1, kColArchivo = 2, kColCodTipo = 3, kColId = 4, kColFlag = 5;

  FEd3Grid* Grid = nullptr;
  TextBox* tx_Info = nullptr;
  Label* Label1 = nullptr;
  CommandButton* bt_Aceptar = nullptr;
  CommandButton* bt_Cancelar = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* Bt_EditDoc = nullptr;
  CommandButton* Bt_ViewDoc = nullptr;

  // "Aceptar": checks, writes and closes; false when the window stays open.
  bool Aceptar();
  bool ValidaGrid();
  void Eliminar();
  void EditarOriginal();
  void VerDocumento();
  QString Carpeta() const { return carpeta_; }
  QString Tabla() const { return tabla_; }

 private:
  void SetupGrid();
  void LoadGrid();
  void EnableByPriv();
  void BeforeEdit(int row, int col, int& kind);
  void AfterEdit(int row, int col);
  void ElegirArchivo(int row);
  bool empresa_ = false;
  QString tabla_;
  QString carpeta_;
  int maxArchivo_ = 0;
  int resultado_ = 2;
};

// The menu entries "&Plantillas documentos..." (index 0) and "Plantillas
// Empresa..." (index 1).
int ShowFrmPlantillasDocs(int index, QWidget* parent);
