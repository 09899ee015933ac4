#pragma once
// "Cuenta de Ahorro Voluntario AFP (Cuenta 2)": each employee's savings in the
// second account of an AFP for one month of the open company (table
// Cuenta2Emp): the AFP, the kind of value (percentage of the base salary,
// pesos, UF), the value and the contract number. An employee without AFP
// gets the AFP chosen here. The payroll calculation turns the rows into pesos.
#include "MesAhorro.h"

enum ColCuenta2 {
  C2_EMPL = 0, C2_RUT, C2_AFP, C2_TIPO, C2_VALOR, C2_CONTRATO,
  // hidden
  C2_IDEMPL, C2_IDAFP, C2_TIPOCOD, C2_ID, C2_AFPLIBRE, C2_FLAG, C2_NCOLS
};

class FrmPorcCuenta2 : public MesAhorro {
  Q_OBJECT
 public:
  // idEmpl, mes, ano: one employee in that month (FEdit); 0: the menu.
  explicit FrmPorcCuenta2(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

 protected:
  void SetUpGrid() override;
  void Carga(bool copia) override;
  bool Valida() override;
  int AntesEditar(int row, int col, int& maxLen) override;
  bool ValidaEdit(int row, int col, QString& text) override;
};

// The employee's AFP (0 when none is recorded or the employee is unknown; an
// employee recorded without AFP has a negative one); nombre takes its name.
long AfpPorIdEmpl(long idEmpl, QString& nombre);

// "Ahorro Voluntario AFP (Cuenta &2)...".
int ShowFrmPorcCuenta2(QWidget* parent);
