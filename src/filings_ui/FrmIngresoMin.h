#pragma once
// "Ingreso Mínimo Garantizado": the month's candidates (IngresoMinCandidatos)
// below a maximum gross pay, copied to the clipboard or written into the
// application workbook (sheet "Postulacion") under <data root>/IngrMinGar.
//
//   ShowFrmIngresoMin(parent);
#include <QDialog>

class ComboBox;
class CommandButton;
class FlexGrid;
class Label;
class TextBox;

class FrmIngresoMin : public QDialog {
  Q_OBJECT
 public:
  explicit FrmIngresoMin(QWidget* parent = nullptr);

  // "Buscar": checks the month and lists the candidates.
  void Buscar();
  // "Exportar": writes the workbook of the grid; the path written, or "".
  QString GenPlanilla();
  void Copiar();
  QString TituloCopia() const;
  QString RutaPlanilla() const;

 protected:
  // The grid keeps filling the window with empty rows as it grows.
  void resizeEvent(QResizeEvent* e) override;

 private:
  void SetupGrid();
  void LoadCandidatos();
  void Cambio();
  void onCelda();

  ComboBox* cbAno_ = nullptr;
  ComboBox* cbMes_ = nullptr;
  TextBox* txMax_ = nullptr;
  CommandButton* btSearch_ = nullptr;
  TextBox* txNReg_ = nullptr;
  FlexGrid* grid_ = nullptr;
  TextBox* txInfo_ = nullptr;
  CommandButton* btCopy_ = nullptr;
  CommandButton* btExport_ = nullptr;
  CommandButton* btClose_ = nullptr;
  Label* laLink_ = nullptr;
};

// The main window's "Ingreso Mínimo Garantizado...".
int ShowFrmIngresoMin(QWidget* parent);
