#pragma once
// "Ahorro Previsional Voluntario Individual (APVI) y Depósito Convenido": each
// employee's individual voluntary savings and agreed deposits for one month
// of the open company (table APVEmp): the institution, the payment form, the
// tax regime, the kind and value of the APVI, the contract, and the kind and
// value of the agreed deposit. Values are checked against the percentage
// limit and the monthly caps in UF (50 UF under regime B, a tenth of the AFP
// taxable cap for a partner, the agreed deposit's 75 UF reminder). Two
// heading rows.
#include "MesAhorro.h"

enum ColAPVI {
  AI_EMPL = 0, AI_RUT, AI_APV, AI_FORMAPAGO, AI_REGIMEN, AI_TIPOAPV, AI_VALORAPV, AI_CONTRATO, AI_TIPODC, AI_VALORDC,
  // hidden
  AI_FORMAPAGOCOD, AI_REGIMENCOD, AI_PATRONAL, AI_IDAPV, AI_IDEMPL, AI_TIPOAPVCOD, AI_TIPODCCOD, AI_ID, AI_FLAG,
  AI_NCOLS
};

class FrmPorcAPVI : public MesAhorro {
  Q_OBJECT
 public:
  explicit FrmPorcAPVI(QWidget* parent = nullptr, long idEmpl = 0, int mes = 0, int ano = 0);
  static int FEdit(long idEmpl, int mes, int ano, QWidget* parent = nullptr);

  // The cell check of a value against the percentage limit and the caps
  // (idRegimen -1 for an agreed deposit); false refuses the value.
  bool ChkTopeAPV(int tipo, double valor, long idRegimen, bool patronal, bool apv);
  double UF() const { return uf_; }
  double TopePatronal() const { return topePatronal_; }

 protected:
  void SetUpGrid() override;
  void Carga(bool copia) override;
  bool Valida() override;
  int AntesEditar(int row, int col, int& maxLen) override;
  bool ValidaEdit(int row, int col, QString& text) override;

 private:
  double uf_ = -1, topePatronal_ = 0;
};

// "APVI y Depósito Convenido...".
int ShowFrmPorcAPVI(QWidget* parent);
