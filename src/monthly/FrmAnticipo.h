#pragma once
// "Anticipos": the salary advances handed to the employees during one month
// of the open company (table Anticipos), one row per advance: employee,
// description, day of the month and amount in pesos. Built on the
// month-grid frame (MesGrid, MesVentana): the menu opens it for all
// employees of the working month, the monthly salary sheet for one employee
// and month (FEdit).
//
// Aceptar checks the rows and stores them in one transaction: the rows a
// copy of the month before replaced, then each flagged row, and the deletion
// of the stale payslip of every employee-month touched. "Efectivo..." shows
// the notes and coins that pay the listed advances in cash.
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;

enum ColAnticipo { CA_EMPL = 0, CA_RUT, CA_DESCRIP, CA_DIA, CA_MONTO, CA_IDEMPL, CA_ID, CA_FLAG, CA_NCOLS };

// The cash window of the payslips: shows the breakdown of these amounts
// (each split by itself) with the motive in its caption. Set by the main
// window; unset, "Efectivo..." says the option is not available.
extern std::function<void(const QList<qint64>& montos, const QString& motivo, QWidget* parent)> gVerEfectivo;

class FrmAnticipo : public QDialog {
  Q_OBJECT
 public:
  // idEmpl, mes, ano: one employee in that month (FEdit); 0: all employees
  // of the working month.
  explicit FrmAnticipo(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  ~FrmAnticipo() override;

  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

  void Buscar();
  void LoadAnticipos(bool copia);
  bool ValidaAnticipos();
  // Aceptar without closing: true when everything was stored.
  bool SaveAnticipos();
  void CopiarMesAnterior();
  // "Efectivo...": the amounts of the live rows that name an employee.
  QList<qint64> MontosEfectivo() const;
  void Efectivo();

  // ---- Advance certificates ("Cerificado Anticipo") ----
  // The advance fields of a certificate, taken from a row.
  struct CamposAnticipo {
    long dia = 0;
    QString descrip, monto;
  };
  CamposAnticipo CamposFila(int row) const;
  // Clears the merge fields and sets "<fecha>", "<descrip>", "<monto>" and
  // "<txmonto>" for an advance of anoMes.
  static void SetCamposCertAntic(const CamposAnticipo& c, long anoMes);
  // The button: the current row's certificate through the template dialog,
  // or one file per listed advance (all, or those of one description).
  void CertAnticipo();
  // One certificate file per row (from the first, up to the first row
  // without an employee) whose description is descrip (all with
  // todas): "<data root>/Certific/<company RUT>/<yyyy-mm>/An_<RUT>_<row>.doc",
  // RTF inside, each written whole or not at all. Returns the files written
  // (the count is shown); -1 when the folder or the template failed.
  int GenCertAnticipos(long anoMes, long idTipoDoc, bool empresa, bool todas, const QString& descrip);

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* Bt_Copy = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* Bt_Efectivo = nullptr;
  CommandButton* Bt_CertAntic = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 private:
  void SetupGrid();
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  bool DiaValido(long dia) const;

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
};

// The menu entry "&Anticipos...".
int ShowFrmAnticipo(QWidget* parent);
