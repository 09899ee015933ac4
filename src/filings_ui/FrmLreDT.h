#pragma once
// "Libro de Remuneraciones Electrónico para la DT": the user picks a month,
// "Buscar" builds the book (LreBuildRows) into the grid, "Copiar" puts it on
// the clipboard, "Exportar" writes the LRE file, "Códigos Malos" swaps three
// column codes. Export and copy need privilege 128, checked in the actions.
//
//   ShowFrmLreDT(parent);
#include <QDialog>
#include <QStringList>

#include "LreLibro.h"

class CheckBox;
class ComboBox;
class CommandButton;
class FlexGrid;
class Label;
class TextBox;

class FrmLreDT : public QDialog {
  Q_OBJECT
 public:
  explicit FrmLreDT(QWidget* parent = nullptr);

  // "Buscar": checks the month's payslips and builds the rows.
  void Buscar();
  // "Exportar": writes the file of the chosen month; false when nothing was
  // written (no right, a payslip missing, a write failure).
  bool Exportar();
  // "Copiar": the grid with its title on the clipboard.
  void Copiar();
  // The state "choosing" (true) or "built" (false).
  void EnableSearch(bool on);
  QString TituloCopia() const;
  const LreLibro& Libro() const { return libro_; }
  QString RutaArchivo() const;

 protected:
  // The grid keeps filling the window with empty rows as it grows.
  void resizeEvent(QResizeEvent* e) override;

 private:
  void SetupGrid();
  void MuestraLibro();
  void onCelda();
  void onParche();

  LreLibro libro_;
  QStringList sinLiquidacion_;
  ComboBox* cbMes_ = nullptr;
  ComboBox* cbAno_ = nullptr;
  CommandButton* btSearch_ = nullptr;
  TextBox* txNReg_ = nullptr;
  CommandButton* btCopy_ = nullptr;
  CheckBox* ckParche_ = nullptr;
  Label* laLink_ = nullptr;
  CommandButton* btExport_ = nullptr;
  CommandButton* btClose_ = nullptr;
  FlexGrid* grid_ = nullptr;
  TextBox* txInfo_ = nullptr;
};

// The main window's "LRE para DT...".
int ShowFrmLreDT(QWidget* parent);
