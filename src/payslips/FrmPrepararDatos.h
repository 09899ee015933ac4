#pragma once
// "Revisar datos para liquidación": what is missing or inconsistent in one
// month of the open company before its payslips are issued (legal values,
// base salaries, AFP rates, what the payslip run will refuse of an employee
// by the run's own rules: a daily wage without attendance, a health row the
// emission will not add; loans, credits and savings that stopped, alerts,
// monthly rows without salary detail), one grid row per finding, ending with
// "Los datos están listos para emitir liquidaciones." when nothing blocks
// the payslips. It only reads. Opened from "Procesos > Revisar datos previo
// a emisión de liquidación...".

#include <QDialog>
#include <QString>

class ComboBox;
class CommandButton;
class FlexGrid;
class TextBoxML;

class FrmPrepararDatos : public QDialog {
  Q_OBJECT
 public:
  explicit FrmPrepararDatos(QWidget* parent = nullptr);

  long AnoMesRev = 0;  // the month under review

  void RevisarDatosMes();
  FlexGrid* Grid() const { return grid_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void InitGrid();
  void AddLinea(const QString& text);
  // Widens the column and the window to the widest line.
  void AnchoLineas();
  void ChkSinSueldo(const QString& tabla, long anoMes, const QString& label);
  bool ChkSinDatosMes(const QString& tabla, long anoMes, const QString& label);
  void Imprimir();
  void MuestraCelda();

  ComboBox* cbMes_ = nullptr;
  ComboBox* cbAno_ = nullptr;
  CommandButton* btBuscar_ = nullptr;
  FlexGrid* grid_ = nullptr;
  TextBoxML* txInfo_ = nullptr;
  CommandButton* btCerrar_ = nullptr;
  CommandButton* btPrt_ = nullptr;
  CommandButton* btCopy_ = nullptr;
};

int ShowFrmPrepararDatos(QWidget* parent);
