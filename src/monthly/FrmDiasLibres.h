#pragma once
// "Días no trabajados": the days on which the open company's employees did
// not work, one row per period of one employee within the month (table
// DiasLibres): vacations, permits with and without pay, absences without
// permission. The working days of a row are proposed from its start and its
// days (Monday to Friday less the holidays of Festivos) until the user fixes
// them. An unpaid permit or an absence keeps a Previred movement (code 4 or
// 11) beside the row. Built on the month-grid frame (MesGrid, MesVentana):
// the menu opens it on the working month, the monthly salary sheet on one
// employee and month (FEdit).
//
// Aceptar checks the rows and stores them, their movements and the stale
// payslips in one transaction. "Certificado Vacaciones" issues the vacation
// certificate of the current row with the employee's vacation balance.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;

enum ColDiasLibres {
  DL_EMPL = 0, DL_RUT, DL_DIAINI, DL_NDIAS, DL_HABILES, DL_HORAS, DL_TIPO,
  DL_TIPOCOD,   // hidden: the kind's code
  DL_ANO,       // "Año Vac."
  DL_HABFIJO,   // hidden: working days fixed by the user (empty or 0: proposed)
  DL_LIBRE,     // hidden, unused
  DL_IDEMPL, DL_IDMOV, DL_IDINICIO, DL_FINGRESO, DL_ID, DL_FLAG, DL_NCOLS
};

// The vacation balance of an employee of the open company on a date, in
// days: accrued (from FRecVacac when set, else from the hire date; to the
// end of the contract when it ended before the date, after telling the user)
// plus progressive days, less the days taken before the program
// (VacaUsadas) and the vacation working days recorded up to the date. 0 for
// an employee the company does not hold or without a hire date.
double CalcSaldoVacac(long idEmpl, long fecha);

class FrmDiasLibres : public QDialog {
  Q_OBJECT
 public:
  explicit FrmDiasLibres(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  ~FrmDiasLibres() override;

  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

  void Buscar();
  void LoadGrid();
  bool ValidaGrid();
  // Aceptar's save (the window stays open); false when nothing was stored.
  bool SaveGrid();
  // "Certificado Vacaciones".
  void CertVacaciones();
  // A vacation row as the certificate takes it (read before a save reloads
  // the grid).
  struct FilaVacac {
    long idEmpl = 0, anoMes = 0;
    int dia = 0;
    double dias = 0, habiles = 0;
    QString ano;
  };
  FilaVacac LeeFilaVacac(int row) const;
  // The vacation section of the merge fields for a vacation row, with the
  // balance after the vacation on fechaSaldo.
  static void SetCertVacacFields(const FilaVacac& f, long fechaSaldo);
  int DiasMes() const { return diasMes_; }

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* bt_CertVacaciones = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;

 private:
  void SetupGrid();
  bool PuedeEditarFila(int row, int col);
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  long FechaDia(int row) const;
  bool GrabaFila(int row, const QString& flag, long anoMes);

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  int diasMes_ = 31;
  bool avisoHabiles_ = false;
  long movFila_ = 0;  // the movement of the row being written
  QStringList logs_;  // the deletions' log lines, written after the commit
};

// The menu entry "Días no trabajados...".
int ShowFrmDiasLibres(QWidget* parent);
