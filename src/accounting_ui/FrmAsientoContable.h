#pragma once
// "Reporte para Asiento Contable de Remuneraciones": the payroll journal
// entry of the open company for a month or a year, for every cost centre, one
// or those without one. GenAsiento adds the stored payslips up in one
// aggregate query and writes one line per concept (AsientoConceptos) on the
// debit ("Debe") or credit ("Haber") side, closed by "Remuneraciones a
// Pagar", which takes whatever balance is left, so the entry always balances;
// the detail options replace a line by lines per institution or employee
// (GenDetAfp, GenDetIsapre, GenDetApv, GenDetPrestAnt, GenAsientoEmpl) while
// the totals row keeps the summary figures. The grid is printed through the
// shared grid printer and copied for a spreadsheet; nothing is written.
//
// The main window's item "&Reportes" > "Asiento de Remuneraciones..."
// (MR_AsientoRem) calls ShowFrmAsientoContable.

#include <QDialog>
#include <QString>

class CheckBox;
class ComboBox;
class CommandButton;
class FlexGrid;

class FrmAsientoContable : public QDialog {
  Q_OBJECT
 public:
  explicit FrmAsientoContable(QWidget* parent = nullptr);
  // The form's load: layout, choices at their defaults, one generation, and
  // the current state whatever it gave.
  void FormLoad();
  // Produces the entry for the choices on the window. False when the user
  // declined at the opening check (nothing changed) or a query failed (the
  // grid is emptied; OpenRs has told the user).
  bool GenAsiento();

 private:
  void SetColsAsiento();
  void EnabBotones(bool actual);
  void SetPrtAsiento();
  void SetCkRut();
  void SelMesActual();

  // Detail generators: each appends its lines from row fila on and leaves
  // fila on the row after its last line. They stop at the grid's cell limit.
  void GenDetAfp(const QString& periodo, int& fila);
  void GenDetIsapre(const QString& periodo, bool fonasa, int& fila);
  void GenDetApv(const QString& periodo, int concepto, int& fila);
  void GenDetPrestAnt(const QString& periodo, int concepto, int& fila);
  void GenAsientoEmpl(const QString& periodo, int fila);

  // Appends one journal line at row fila (growing the grid), adds it to the
  // run's debit or credit sum and moves fila on.
  void Linea(int& fila, int concepto, const QString& texto, double monto, bool debe, const QString& rut = QString(),
             const QString& anoMes = QString());
  // Settlement deductions ("@Fi") of the period; false when its query failed.
  bool DesctosFiniquito(const QString& periodo, int ano, bool anual, double& monto);
  // " - Mar 2026" in the annual view ("(todos)"), else "".
  QString SufijoMes(long anoMes) const;
  // The chosen cost centre on the payslip (Resumen r) of every part of the entry.
  QString CCostoFiltro() const;
  long CCosto() const;

  void BtBuscarClick();
  void BtPrtClick();
  void BtCopyExcelClick();

  bool fallo_ = false;      // a query of this run failed
  // The lines written by this run, added up: the totals row shows these, so
  // an entry whose lines do not balance never shows balanced figures.
  double debeLineas_ = 0, haberLineas_ = 0;
  bool enMesAnual_ = false;  // keeping the month list and the annual box in step

  ComboBox* cbMes_ = nullptr;
  ComboBox* cbAno_ = nullptr;
  ComboBox* cbCCosto_ = nullptr;
  CommandButton* btBuscar_ = nullptr;
  CheckBox* ckAPV_ = nullptr;
  CheckBox* ckDesctos_ = nullptr;
  CheckBox* ckDetIsapre_ = nullptr;
  CheckBox* ckDetAfp_ = nullptr;
  CheckBox* ckRUT_ = nullptr;
  CheckBox* chDetEmpl_ = nullptr;
  CheckBox* chResAnual_ = nullptr;
  FlexGrid* grid_ = nullptr;
  FlexGrid* gridTot_ = nullptr;
  CommandButton* btPrt_ = nullptr;
  CommandButton* btCopy_ = nullptr;
  CommandButton* btClose_ = nullptr;
};

// MR_AsientoRem: checks the open company and the reports privilege (64),
// makes the window and shows it modally; 0 when it may not open.
int ShowFrmAsientoContable(QWidget* parent = nullptr);
