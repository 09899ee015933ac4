#pragma once
// "Bonos No Centralizados": the free bonuses of one month of the open
// company (table Bonos), one row per bonus of an employee, each with its own
// description, value type, amount, LRE item, class, calculation flags and
// remaining instalments. Built on the month-grid frame (MesGrid, MesVentana):
// the menu opens it for all employees of the working month, the monthly
// salary sheet for one employee and month (FEdit).
//
// Aceptar checks the rows and stores them in one transaction: the rows a
// copy of the month before replaced, then each flagged row, and the deletion
// of the stale payslip of every employee-month whose pay the change reaches.
// Rights are checked in the actions (privilege 16, an open month).
#include <QDialog>
#include <QString>
#include <memory>

struct FilaMes;
class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;
class TextBox;

enum ColBonos {
  CB_EMPL = 0, CB_RUT, CB_SINDIC, CB_DESCRIP, CB_TIPO, CB_MONTO, CB_TIPOLRE, CB_TIPOBONO, CB_SEMCORR, CB_GRATIF,
  CB_VALHORA, CB_PROPORC, CB_CUOTAS,
  // hidden
  CB_IDEMPL, CB_IMPON, CB_SEMCORRV, CB_GRATIFV, CB_HEXTRAV, CB_PROPORCV, CB_TIPOVALOR, CB_AJUSTE, CB_TSUELDO,
  CB_FINIQ, CB_CODLRE, CB_CAMBIO, CB_ID, CB_FLAG, CB_NCOLS
};

class FrmBonos : public QDialog {
  Q_OBJECT
 public:
  // idEmpl, mes, ano: one employee in that month (FEdit); 0: all employees
  // of the working month.
  explicit FrmBonos(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  ~FrmBonos() override;

  // Opens the window for one employee and month, modally.
  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

  void Buscar();
  // The rows of the month (or, copia, the month before as new rows).
  void LoadBonos(bool copia);
  bool ValidaBonos();
  // Aceptar without closing: true when everything was stored.
  bool SaveBonos();
  // Bt_Copy.
  void CopiarMesAnterior();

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
  void SetupGrid();
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  void Toggle(int row, int col);
  void InfoCelda();
  void TipOf(int col, int row);
  // The values of row's store row its cells don't give as they stand.
  void ValoresFila(int row, FilaMes& f) const;

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  long mesCarga_ = 0;  // the month of the last load
};

// The menu entry "&Bonos No Centralizados...".
int ShowFrmBonos(QWidget* parent);
