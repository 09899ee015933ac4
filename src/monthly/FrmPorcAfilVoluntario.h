#pragma once
// "Afiliado Voluntario (Cónyugue)": the pension contributions an employee pays
// through the payroll for a voluntary affiliate (the spouse) in one month of
// the open company (table AfiliadoVoluntario): the affiliate's AFP, the kind
// of value and the amounts for the capitalization account and for voluntary
// savings. The affiliate is kept on the employee's record; an employee
// without an active affiliate is refused.
#include "MesAhorro.h"

enum ColAfVol {
  CV_EMPL = 0, CV_RUT, CV_AFILIADO, CV_AFP, CV_TIPO, CV_CAPITALIZACION, CV_AHORRO,
  // hidden
  CV_ULTIMA, CV_IDAFP, CV_IDEMPL, CV_TIPOCOD, CV_ID, CV_FLAG, CV_NCOLS
};

class FrmPorcAfilVoluntario : public MesAhorro {
  Q_OBJECT
 public:
  explicit FrmPorcAfilVoluntario(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

 protected:
  void SetUpGrid() override;
  void Carga(bool copia) override;
  bool Valida() override;
  void ValoresFila(int row, const QString& flag, FilaMes& f) override;
  int AntesEditar(int row, int col, int& maxLen) override;
  bool ValidaEdit(int row, int col, QString& text) override;
};

// "&Afiliado Voluntario (cónyuge)...".
int ShowFrmPorcAfilVoluntario(QWidget* parent);
