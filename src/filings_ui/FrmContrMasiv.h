#pragma once
// "Contratos Masivos para la DT": the contract records of the employees hired
// in a range of dates (the last 30 days when the window opens), one grid row
// each (src/filings/ContrMasiv.h). The user completes them in the grid
// (commune picker, text dialog, lists, yes/no toggles, checked typed cells),
// "Guardar" writes the changed rows in one transaction and "Exportar" writes
// the Directorate's file from the grid. Saving and exporting need privilege 4
// (checked in the actions); without the private-roll right those employees
// are not listed. While changes are pending, the range cannot be changed nor
// searched again, and the file cannot be written.
//
//   ShowFrmContrMasiv(parent);
#include <QDialog>
#include <QStringList>
#include <map>
#include <memory>

class CommandButton;
class FEd3Grid;
class MesGrid;
class TextBox;

class FrmContrMasiv : public QDialog {
 public:
  explicit FrmContrMasiv(QWidget* parent = nullptr);
  ~FrmContrMasiv() override;

  // Loads the grid for the range of the two date boxes; "Fechas inválidas."
  // for an empty box or a start after the end.
  void LoadGrid();
  // "Guardar": checks every changed row, then writes them all in one
  // transaction. True when stored (or nothing was changed).
  bool SaveGrid();
  // "Exportar": writes the file from the grid and offers to open its folder.
  // True when the file was written.
  bool ExportCsv();
  // A new range picked (on) or the grid loaded (off).
  void SetPendBuscar(bool on);
  // Changes pending (on) or saved (off).
  void SetPendGuardar(bool on);
  // "Copiar": the grid with its title on the clipboard.
  void Copiar();
  QString TituloCopia() const;
  // The file "Exportar" writes for the range shown.
  QString RutaArchivo() const;

  TextBox* Tx_Fecha[2] = {nullptr, nullptr};
  CommandButton* Bt_Fecha[2] = {nullptr, nullptr};
  CommandButton* bt_Buscar = nullptr;
  CommandButton* bt_Save = nullptr;
  CommandButton* bt_Export = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_Close = nullptr;
  TextBox* tx_Info = nullptr;
  FEd3Grid* Grid = nullptr;

 private:
  void SetupGrid();
  void FileCols();
  void HaberesList(int col);
  void PeriodosList(int col);
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  void Botones();
  QStringList Celdas(int row) const;

  std::unique_ptr<MesGrid> mg_;
  QStringList fileCols_;
  std::map<int, int> colMaxLen_;
  int codDT2Empresa_ = -222;
  bool pendBuscar_ = true;
  bool pendGuardar_ = false;
};

// The main window's "Contratos Masivos DT...".
int ShowFrmContrMasiv(QWidget* parent);
