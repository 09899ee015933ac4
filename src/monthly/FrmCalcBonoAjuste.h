#pragma once
// "Cálculo Bono ajuste para Líquido Esperado": for chosen employees of one
// month, the taxable bonus that brings the net pay to an expected amount
// ("Sueldo": the net pay wanted; "Bono": the net pay without the bonus plus
// the amount typed). "Calcular" runs the payroll engine's own calculation in
// simulation (nothing stored) with the bonus as an earning, and searches the
// bonus; Aceptar stores the options, the expected and obtained net pay in the
// salary row and the bonus as an adjustment row of Bonos (bInverso 1 or 2,
// LRE 2111), in one transaction.
#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "RegLiqEmpl.h"
#include "VersionMes.h"

class CheckBox;
class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class MesGrid;
class MesVentana;
class TextBox;
class TextBoxML;

enum ColBonoAjuste {
  CJ_EMPL = 0, CJ_RUT, CJ_TIPO, CJ_ESPERADO, CJ_SEL, CJ_BONO, CJ_LIQUIDO,
  // hidden
  CJ_ESPCARGADO, CJ_BONOCARGADO, CJ_IDEMPL, CJ_TIPOCOD, CJ_IDBONO, CJ_FLAG, CJ_NCOLS
};

// One payslip calculation of the search: r holds idEmpl, AnoMes and the bonus
// in OtroHaberGratif; false when the calculation failed (it said why).
using CalcLiqAjuste = std::function<bool(RegLiqEmpl& r, bool sinSegCes, bool sinBonos)>;

// The bonus search of one employee-month (r cleared, idEmpl and AnoMes set):
// the number of calculations when the net pay reached the target (1 to 21),
// 0 when it did not. r.OtroHaberGratif ends as the bonus, r.Liquido as its
// net pay. calc defaults to the payroll engine in simulation.
int IterBonoAjuste(RegLiqEmpl& r, int tipo, long esperado, long maxDif, bool noSegCes, bool noBonos, bool noDias,
                   const CalcLiqAjuste& calc = {});

class FrmCalcBonoAjuste : public QDialog {
  Q_OBJECT
 public:
  explicit FrmCalcBonoAjuste(QWidget* parent = nullptr);
  ~FrmCalcBonoAjuste() override;

  void Buscar();
  void LoadBonoAjuste();
  // "Calcular".
  void Calcular();
  // The search over the marked rows.
  void CalcBonosAjuste(long maxDif);
  // "Aceptar": the closing questions, then the save.
  bool Aceptar();
  bool SaveBonoAjuste();

  MesGrid& Frame() { return *mg_; }
  MesVentana& Ventana() { return *mv_; }
  // The engine the search runs (tests put a stand-in).
  CalcLiqAjuste Calc;

  ComboBox* cb_Ano = nullptr;
  ComboBox* cb_Mes = nullptr;
  ComboBox* Cb_CCosto = nullptr;
  CommandButton* bt_Buscar = nullptr;
  FEd3Grid* Grid = nullptr;
  TextBoxML* Text1 = nullptr;
  CheckBox* ck_DiasNoTrab = nullptr;
  CheckBox* Ck_NoBonos = nullptr;
  CheckBox* Ck_NoSegCes = nullptr;
  TextBox* Tx_MaxDif = nullptr;
  TextBox* Tx_Descrip = nullptr;
  Label* La_Progreso = nullptr;
  CommandButton* Bt_Calc = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cancel = nullptr;

 private:
  void SetupGrid();
  void LeeOpciones();
  bool PuedeEditarFila(int row, int col);
  int AntesEditar(int row, int col, int& maxLen);
  bool ValidaEdit(int row, int col, QString& text);
  bool SueldosDefinidos();
  bool GrabaFila(int row, const QString& flag, long mes);
  bool GrabaOpciones();

  std::unique_ptr<MesGrid> mg_;
  std::unique_ptr<MesVentana> mv_;
  QList<int> sinSueldo_;  // rows whose employee has no salary row in the month
  // The salary rows' expected and obtained net pay as the search read them
  // (the row's identity by employee): rewritten only while they hold those.
  VersionMes sueldos_;
  std::map<long, long> idSueldos_;
};

// The menu entry "Calcular Bono Ajuste...".
int ShowFrmCalcBonoAjuste(QWidget* parent);
