#pragma once
// "Descuentos Caja Compensación": the deductions employees owe to a
// compensation fund (CCAF), one row per deduction and month of the open
// company (table CredCaja): fund, kind (personal credit, dental, leasing,
// life insurance, other), unit, value of one instalment, this month's
// instalment and the number of instalments (0: every month without end).
// Built on the month-grid frame (MesGrid, MesVentana): the menu opens it for
// the working month, the monthly salary sheet for one employee and month
// (FEdit).
//
// "&Copiar mes anterior" carries the credits forward with the instalment
// advanced, leaving out the complete ones; "Mes Sig." moves a row to the next
// month unchanged. The payroll fills the pesos of each row; this window never
// writes them.
#include <QDialog>
#include <QString>
#include <memory>

class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;

enum ColCredCaja {
  CK_EMPL = 0, CK_RUT, CK_CAJA, CK_TIPODESC, CK_TIPO, CK_VALOR, CK_CUOTA, CK_NCUOTAS, CK_OBS, CK_MESSIG,
  // hidden
  CK_IDCAJA, CK_IDEMPL, CK_TIPOVALOR, CK_CODDESC, CK_ID, CK_FLAG, CK_NCOLS
};

class FrmCredCajaComp : public QDialog {
  Q_OBJECT
 public:
  explicit FrmCredCajaComp(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  ~FrmCredCajaComp() override;

  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

  void Buscar();
  void LoadCredCaja(bool copia, int desde = -1);
  bool ValidaCredCaja();
  bool SaveCredCaja();
  void CopiarMesAnterior();
  // The notice when the company's fund does not necessarily take that kind
  // of deduction through Previred.
  void ChkTipoDescCaja(long tipoDesc, int row);
  // Whether a fund of that Previred code takes that kind through Previred.
  static bool CajaAceptaTipo(const QString& codPrevired, long tipoDesc);

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  Label* La_nRec = nullptr;
  Label* la_Info = nullptr;
  Label* la_LinkPrevired2 = nullptr;
  CommandButton* Bt_Copy = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 private:
  void SetupGrid();
  void LlenaCajas();
  bool PuedeEditarFila(int row, int col);
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  long idCajaEmpr_ = 0;     // the company's fund of the month read
  QString codCajaEmpr_;     // its Previred code
  int nAvisoCaja_ = 0;      // other-fund warnings shown since the window opened
};

// The menu entry "Descuentos Caja Compensación...".
int ShowFrmCredCajaComp(QWidget* parent);
