#pragma once
// "Sucursales": the open company's premises (its one head office and its
// branches) with commune, name, type, current flag and the two roll numbers.
// Rows are typed left to right and top-down; "Aceptar" checks every row and
// writes all changes in one transaction.
#include <QDialog>
#include <memory>

#include "Controls.h"
#include "FEd3Grid.h"

class MesGrid;

class FrmSucursales : public QDialog {
  Q_OBJECT
 public:
  explicit FrmSucursales(QWidget* parent = nullptr);
  ~FrmSucursales() override;

  FEd3Grid* Grid = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cancel = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;

  enum Col { cComuna = 0, cSucursal, cTipo, cVig, cRolAval, cRolPat, cCodComuna, cTipoNum, cKey, cFlag };

  // "Aceptar": checks, writes and closes; false when the save stopped (the
  // window stays open with every cell and flag as it was).
  bool SaveSucursales();
  // "&Eliminar" on the current row.
  void Eliminar();

  // The roll checks: true when the text is valid, which they may rewrite
  // (property roll to NNNNN-NNN, licence roll to capitals); an invalid text
  // is told with its message.
  static bool ChkRolAvaluo(QString& text);
  static bool ChkRolPatente(QString& text);

 private:
  void SetupGrid();
  void LoadSucursales();
  void BeforeEdit(int row, int col, int& kind);
  void ValidateEdit(int row, int col, QString& text, int& cancel);
  bool ValidaSucursales();
  std::unique_ptr<MesGrid> mg_;
};

// The menu entry "Sucursales...": opens the window modally.
int ShowFrmSucursales(QWidget* parent);
