#pragma once
// "Préstamos": the loans repaid by monthly deductions, one row per loan and
// month of the open company (table Prestamos): employee, description, unit
// (pesos or UF), amount of one instalment, this month's instalment and the
// number of instalments. Built on the month-grid frame (MesGrid,
// MesVentana): the menu opens it for all employees of the working month, the
// monthly salary sheet for one employee and month (FEdit).
//
// "&Copiar mes anterior" carries the previous month's loans over with the
// instalment advanced, leaving out the completed ones; "Mes Sig." moves a
// row's instalment to the next month. Aceptar checks the rows and stores
// them in one transaction with the deletion of the stale payslips (of both
// months for a moved instalment). "Certificado Préstamo" merges the loan
// certificate of the current row.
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

enum ColPrestamo {
  CP_EMPL = 0, CP_RUT, CP_DESCRIP, CP_TIPO, CP_MONTO, CP_CUOTA, CP_NCUOTAS, CP_MESSIG,
  // hidden
  CP_TIPOVALOR, CP_IDEMPL, CP_ID, CP_FLAG, CP_NCOLS
};

// The description of the payroll's own carry-over loan of a negative net pay.
extern const char* const kDescripSaldoNegativo;  // "(Descuento por saldo negativo en mes anterior.)"

class FrmPrestamo : public QDialog {
  Q_OBJECT
 public:
  explicit FrmPrestamo(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  ~FrmPrestamo() override;

  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

  void Buscar();
  // The month's loans; with copia the month before's, appended from desde as
  // new rows with the instalment advanced (completed loans left out).
  void LoadPrestamos(bool copia, int desde = -1);
  bool ValidaPrestamos();
  bool SavePrestamos();
  void CopiarMesAnterior();
  // "Certificado Préstamo".
  void CertPrestamo();
  // The loan's merge fields from a row's values.
  struct CamposPrestamo {
    QString descrip, monto, ncuotas, cuota, tipo;
  };
  CamposPrestamo CamposFila(int row) const;
  static void SetCamposCertPrest(const CamposPrestamo& c);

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
  CommandButton* Bt_CertPrest = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 private:
  void SetupGrid();
  bool PuedeEditarFila(int row, int col);
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  void InfoCelda();

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
};

// The menu entry "&Préstamos...".
int ShowFrmPrestamo(QWidget* parent);
