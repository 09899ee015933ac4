#pragma once
// "Propuesta Finiquito": the settlement proposal of one employee who has a
// termination date, as the lines of an editable grid. "Calcular" computes it
// from the stored data (fixed or variable salary), "Obtener" computes it and
// puts back the values the user changed and saved; the yellow lines can be
// changed (a changed value is bold and is the only kind the save stores);
// "Guardar" writes the proposal into the termination's cause row in one
// transaction; "Imprimir Finiquito" opens the settlement document, which
// reads the saved row.
#include <QDialog>
#include <functional>
#include <map>

#include "Controls.h"
#include "FEd3Grid.h"
#include "FiniquitoCalc.h"
#include "RegLiqEmpl.h"

class FrmFiniquito : public QDialog {
  Q_OBJECT
 public:
  explicit FrmFiniquito(QWidget* parent = nullptr);

  // Shows the window modally for the employee (the id as text); 2.
  int FView(const QString& idEmpl);
  // The load of FView without showing the window (tests drive it then).
  void Prepara(const QString& idEmpl);

  void Calcular();
  void Obtener();
  // "Guardar": false when nothing was stored (refused, declined or failed).
  bool Guardar();
  void Copiar();
  void ImprimirFiniquito();

  // The value to store for a line: its number when the user changed it
  // (bold), else NULL.
  QVariant QSave(int key) const;
  const RegPropFiniq& Propuesta() const { return prop_; }
  // The grid row of a line key, 0 when the line is not shown.
  int FilaLinea(int key) const;

  // The cause editor, opened when the termination has no cause yet
  // (anoMes, employee) → its result. The window sets it to FrmCausalFin.
  std::function<int(long anoMes, long idEmpl)> AbreCausas;

  TextBox* tx_Nombre = nullptr;
  CheckBox* ck_Variable = nullptr;
  CommandButton* bt_Calc = nullptr;
  CommandButton* bt_Load = nullptr;
  CommandButton* bt_Save = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;
  CommandButton* Bt_PrtFiniq = nullptr;
  CommandButton* bt_Close = nullptr;
  FEd3Grid* Grid = nullptr;
  TextBox* tx_Info = nullptr;
  Label* la_Mod = nullptr;

 private:
  void SetupGrid();
  int AddLinea(const QString& titulo, const QString& valor, int key = 0);
  bool CalcPropuesta(bool calcular);
  void CalcTotales();
  bool SaveCalc();
  void SetValor(int key, const QString& texto);
  void BeforeEdit(int row, int col, int& kind);
  void ValidateEdit(int row, int col, QString& text, int& cancel);
  int KeyFila(int row) const;

  RegLiqEmpl emp_;
  RegPropFiniq prop_;
  std::map<int, int> filaLinea_;
  int filaSig_ = 1;
};

// The employee list's "Finiquito": a new window for the employee.
void ShowFrmFiniquito(const QString& idEmpl);
