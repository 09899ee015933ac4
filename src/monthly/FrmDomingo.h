#pragma once
// "Horas en Domingo (Ley 20.823)": the hours the employees of the open
// company worked on Sundays in one month (table HorasDomingo), one row per
// employee and Sunday: the ordinary hours with their additional percentage
// and the overtime hours with their overtime percentage, which the payslip
// turns into the Sunday surcharge and the Sunday overtime pay. Built on the
// month-grid frame (MesGrid, MesVentana): the menu opens it for all
// employees of the working month, the monthly salary sheet for one employee
// and month (FEdit).
//
// Aceptar checks the rows and stores them in one transaction: the rows a
// copy of the month before replaces, then each flagged row, and the
// deletion of the stale payslip of every employee-month touched; a failure
// rolls everything back and keeps the window.
#include <QDialog>
#include <QString>
#include <memory>

class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;
class TextBox;

enum ColDomingo {
  CD_EMPL = 0, CD_RUT, CD_DIA, CD_PORCADIC, CD_HORAS, CD_HRSEXTRA, CD_PORCEXTRA,
  // hidden
  CD_IDEMPL, CD_ID, CD_FLAG, CD_NCOLS
};

class FrmDomingo : public QDialog {
  Q_OBJECT
 public:
  // idEmpl, mes, ano: one employee in that month (FEdit); 0: all employees
  // of the working month.
  explicit FrmDomingo(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  ~FrmDomingo() override;

  // The monthly salary sheet's "Horas en Domingo...": that employee alone,
  // opened on that month. Returns 0 (no result).
  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

  void Buscar();
  // The searched month's rows (copia: the month before's rows of active
  // employees as new rows); the Sunday list of the "Día" column is rebuilt.
  void LoadGrid(bool copia);
  // The check of every shown row with an employee: the first failure is
  // said, gets the cursor and gives false.
  bool ValidaGrid();
  // Aceptar without closing: true when everything was stored.
  bool SaveGrid();
  void CopiarMesAnterior();
  // The day is a Sunday of the searched month.
  bool EsDomingoDelMes(long dia) const;

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  TextBox* tx_Info = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* Bt_Copy = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 private:
  void SetColsDomingo();
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
};

// The menu entry "Horas en Domingo...".
int ShowFrmDomingo(QWidget* parent);
