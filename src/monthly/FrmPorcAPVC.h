#pragma once
// "Ahorro Previsional Voluntario Colectivo  (APVC)": each employee's collective
// voluntary savings for one month of the open company (table APVCEmp): the
// institution, the tax regime, the unit (pesos or UF), the employee's and the
// employer's amounts, the payment form and the contract. Under regime B a sum
// above 50 UF is reminded (never refused). Partners are not offered.
#include "MesAhorro.h"

enum ColAPVC {
  AC_EMPL = 0, AC_RUT, AC_APV, AC_REGIMEN, AC_TIPO, AC_VALOREMPL, AC_VALOREMPR, AC_FORMAPAGO, AC_CONTRATO,
  // hidden
  AC_FORMAPAGOCOD, AC_IDAPV, AC_IDEMPL, AC_TIPOCOD, AC_REGIMENCOD, AC_ID, AC_FLAG, AC_NCOLS
};

class FrmPorcAPVC : public MesAhorro {
  Q_OBJECT
 public:
  explicit FrmPorcAPVC(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);
  double UF() const { return uf_; }

 protected:
  void SetUpGrid() override;
  void Carga(bool copia) override;
  bool Valida() override;
  int AntesEditar(int row, int col, int& maxLen) override;
  bool ValidaEdit(int row, int col, QString& text) override;

 private:
  double uf_ = -1;
};

// "Ahorro Previsional Voluntario &Colectivo...".
int ShowFrmPorcAPVC(QWidget* parent);
