#pragma once
// "Asistencia para sueldos diarios": the monthly attendance of the employees
// paid by the day (salary row of type 2), one row per employee and month of
// the open company (table AsistDiario): the days worked, the Sundays and
// holidays that count for the weekly-rest pay, and the days marked as
// worked (a set of bits, day 1 the lowest). The payslip of a daily-paid
// employee pays the days worked, capped at the agreed days, and takes the
// Sundays and holidays into the weekly-rest pay.
//
// Built on the month-grid frame (MesGrid, MesVentana): three heading rows,
// one column per day of the month (Sundays and holidays in red) whose edit
// gesture toggles the day's mark. Aceptar checks the rows and stores the
// changed ones in one transaction with the deletion of the stale payslips;
// an employee-month keeps one row even when another workstation stored one
// meanwhile. A failure rolls everything back and keeps the window.
#include <QDialog>
#include <QString>
#include <memory>
#include <set>

class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;

enum ColAsistencia {
  CAS_EMPL = 0, CAS_RUT, CAS_DIASMES, CAS_FEST, CAS_TRAB,
  // hidden
  CAS_IDEMPL, CAS_FESTCARGA, CAS_ID, CAS_FLAG,
  CAS_DIA1  // day d of the month in column CAS_DIA1 + d - 1
};

class FrmAsistencia : public QDialog {
  Q_OBJECT
 public:
  explicit FrmAsistencia(QWidget* parent = nullptr);
  ~FrmAsistencia() override;

  void Buscar();
  // The searched month's daily-paid employees into the grid. A failed read
  // (employees or holidays) leaves the grid empty.
  void LoadGrid();
  // The Sundays and holidays of the month within the employment dates (day
  // numbers; a termination of 1000 or less is none); each day counts once.
  // -1 when the holidays could not be read.
  int CuentaDomFestivos(long anoMes, long fIngreso, long fTermino);
  // The check of every employee row: false (with its message and the
  // cursor on the cell) when the grid may not be saved.
  bool ValidaGrid();
  // Aceptar without closing: true when everything was stored.
  bool SaveGrid();

  // State of the load: the month's days and its Sundays-and-holidays count.
  int DiasMes() const { return nDias_; }
  int CuentaMes() const { return cuentaMes_; }
  // The day column of day d (1 to the month's days).
  static int ColDia(int d) { return CAS_DIA1 + d - 1; }

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  Label* lb_Nota = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cancel = nullptr;

 private:
  void SetupGrid();
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  int MarcasFila(int row) const;
  bool GrabaFila(int row, const QString& flag, long mes);

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  long primero_ = 0, ultimo_ = 0;
  int nDias_ = 0;
  int cuentaMes_ = 0;
  // The days of the month found in Festivos by the last count.
  std::set<int> festivos_;
};

// The menu entry "Asistencia Sueldos Diarios...".
int ShowFrmAsistencia(QWidget* parent);
