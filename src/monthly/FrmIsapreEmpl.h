#pragma once
// "Imposiciones en Salud": each employee's health plan of one month of the
// open company (table IsapreEmp, one row per employee): the insurer (an
// Isapre, or FONASA), the plan value (0 the legal 7 %, below 100 UF, from 100
// up pesos), the GES value and an additional amount with their units, and
// the FUN contract number. Built on the month-grid frame (MesGrid,
// MesVentana): the menu opens it for all employees of the working month, the
// monthly salary sheet for one employee and month (FEdit).
//
// The load corrects a FONASA row that carries a plan value, warns when the
// insurer differs from the personal file and offers the active employees
// still without a row. Aceptar checks the rows and stores them in one
// transaction with the deletion of each changed employee-month's stored
// payslip. Rights are checked in the actions (privilege 16, an open month).
#include <QDialog>
#include <QString>
#include <memory>

class ClsCombo;
class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;

enum ColIsapreEmp {
  CI_EMPL = 0, CI_RUT, CI_ISAPRE, CI_PLAN, CI_ADIC, CI_ADICTIPO, CI_GES, CI_GESTIPO, CI_FUN,
  // hidden
  CI_IDISAPRE, CI_IDISAPREO, CI_IDEMPL, CI_MONADIC, CI_TIPOVALOR, CI_ID, CI_FLAG, CI_NCOLS
};

class FrmIsapreEmpl : public QDialog {
  Q_OBJECT
 public:
  // idEmpl, mes, ano: one employee in that month (FEdit); 0: all employees
  // of the working month.
  explicit FrmIsapreEmpl(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  ~FrmIsapreEmpl() override;

  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

  void Buscar();
  // The month's rows, or (copia) the month before's as new rows; desde: the
  // first grid row the load fills (the rows above it stay).
  void LoadIsapreEmp(bool copia, int desde = -1);
  bool ValidaIsapreEmp();
  // Aceptar without closing: true when everything was stored.
  bool SaveIsapreEmp();
  // Bt_Copy.
  void CopiarMesAnterior();

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  Label* La_Info = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* Bt_Copy = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 private:
  void SetupGrid();
  void FillCbEmpl(long anoMes);
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  std::unique_ptr<ClsCombo> cbEmpl_, cbIsapre_;
};

// The menu entry "Cotizaciones de Salud...".
int ShowFrmIsapreEmpl(QWidget* parent);
