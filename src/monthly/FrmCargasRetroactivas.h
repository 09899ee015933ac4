#pragma once
// "Cargas Retroactivas": the retroactive family-allowance payments of one
// month of the open company (table CargasRetroactivas), at most one row per
// employee: description, number of dependants and amount in pesos, which by
// default follows from the employee's allowance bracket of the month. Built
// on the month-grid frame (MesGrid, MesVentana): the menu opens it for all
// employees of the working month, the monthly salary sheet for one employee
// and month (FEdit). No copy of the month before.
//
// Aceptar checks the rows and stores them in one transaction with the
// deletion of each changed employee-month's stored payslip.
#include <QDialog>
#include <QString>
#include <memory>

class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;

enum ColCargasRetro { CR_EMPL = 0, CR_RUT, CR_DESCRIP, CR_NCARGAS, CR_MONTO, CR_IDEMPL, CR_ID, CR_FLAG, CR_NCOLS };

class FrmCargasRetroactivas : public QDialog {
  Q_OBJECT
 public:
  explicit FrmCargasRetroactivas(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  ~FrmCargasRetroactivas() override;

  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

  void Buscar();
  void LoadCargasRetro();
  bool ValidaCargasRetro();
  bool SaveCargasRetro();

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 private:
  void SetupGrid();
  bool PuedeEditarFila(int row, int col);
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
};

// The menu entry "Cargas &Retroactivas...".
int ShowFrmCargasRetroactivas(QWidget* parent);
