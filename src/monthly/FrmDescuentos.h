#pragma once
// "Descuentos Varios": the miscellaneous deductions of each employee and
// month of the open company (table Descuentos): any number of rows per
// employee, each with a description, an amount in pesos or UF, an optional
// LRE deduction code (the open company's unions among them), "Proporc." (the
// amount prorated by the days worked) and "Mes Sig." (the row moves to the
// next month). Built on the month-grid frame (MesGrid, MesVentana): the menu
// opens it for the working month, the monthly salary sheet for one employee
// and month (FEdit).
//
// A hidden recalculation mark decides which stored payslips the save drops:
// a change of the description or the LRE code alone keeps them.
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

enum ColDescuento {
  DV_EMPL = 0, DV_RUT, DV_DESCRIP, DV_TIPO, DV_MONTO, DV_LRE, DV_CODLRE, DV_MESSIG, DV_PROPORC,
  // hidden
  DV_RECALC, DV_IDEMPL, DV_TIPOVALOR, DV_ID, DV_FLAG, DV_NCOLS
};

class FrmDescuentos : public QDialog {
  Q_OBJECT
 public:
  explicit FrmDescuentos(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  ~FrmDescuentos() override;

  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

  void Buscar();
  // The month's rows; with copia the month before's, written from desde on
  // as new rows.
  void LoadDescuentos(bool copia, int desde = -1);
  bool ValidaDescuentos();
  bool SaveDescuentos();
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
  Label* Label3 = nullptr;
  CommandButton* Bt_Copy = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 private:
  void SetupGrid();
  void LlenaDescripciones();
  void LlenaLre();
  bool PuedeEditarFila(int row, int col);
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  void InfoCelda();

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
};

// The menu entry "Descuentos &Varios...".
int ShowFrmDescuentos(QWidget* parent);
