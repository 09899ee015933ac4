#pragma once
// "Licencias Médicas": the medical leaves of the open company's employees,
// one row per leave within one month (table Licencias), each with the
// Previred movement that reports it (code 3, from its first to its last
// day, within the month). Built on the month-grid frame (MesGrid,
// MesVentana): the menu and the toolbar's "Licencias" open it on the working
// month, the monthly salary sheet on one employee and month (FEdit).
//
// Aceptar checks the rows (a leave ends within its month; one employee's
// leaves fit in the month) and stores them, their movements and the stale
// payslips in one transaction. "Movimientos Personal..." opens the
// personnel movements of the current row's employee.
#include <QDialog>
#include <memory>

class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;

enum ColLicencias {
  CL_EMPL = 0, CL_RUT, CL_DIAINI, CL_NDIAS, CL_PARCIAL, CL_ACCIDENTE, CL_NUMLIC,
  // hidden
  CL_IDEMPL, CL_ID, CL_IDMOV, CL_FLAG, CL_NCOLS
};

class FrmLicencias : public QDialog {
  Q_OBJECT
 public:
  explicit FrmLicencias(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  ~FrmLicencias() override;

  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

  void Buscar();
  void LoadGrid();
  bool ValidaGrid();
  bool SaveGrid();
  int DiasMes() const { return diasMes_; }

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* Bt_ViewMovPersonal = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 private:
  void SetupGrid();
  bool PuedeEditarFila(int row, int col);
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  bool GrabaFila(int row, const QString& flag, long anoMes);

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  int diasMes_ = 31;
  long movFila_ = 0;  // the movement of the row being written
};

// The menu entry "Licencias Médicas..." and the toolbar's "Licencias".
int ShowFrmLicencias(QWidget* parent);
