#pragma once
// "Diferencias Reliquidaciones": the reliquidations paid in one month of the
// open company with their stored differences of tax and contributions, the
// totals of each amount column ("Detalle"), and the same differences
// gathered by institution ("Resumen"): what is deducted from the employees
// (pension funds, health insurers, unemployment insurance, the 3%
// withholding, the tax, the compensation fund) and what the employer bears
// (SIS, the employer's unemployment insurance, the accident insurer). The
// institutions are those of the payment month. It stands on the report
// frame (src/reports/FrmReporte.h) and writes nothing.
//
// Menu "&Reportes" > "Diferencias Reliquidaciones..." (MR_DifReliq).
#include <QString>
#include <cstdint>
#include <vector>

#include "FrmReporte.h"

class TabStrip;
class TextBoxML;

// One institution of the summary: kind code (2 AFP, 3 SIS, 4 health, 5 the
// 3% withholding, 6/7 unemployment insurance of worker/employer, 8 accident
// insurer, 9 compensation fund, 10 tax), its identity and name, how many
// amounts it gathered and their sum.
struct TotInstReliq {
  int32_t id = 0;
  uint8_t tipo = 0;
  QString nombre;
  int cantidad = 0;
  int64_t total = 0;
};

class FrmRepDifReliq : public FrmReporte {
  Q_OBJECT
 public:
  explicit FrmRepDifReliq(QWidget* parent = nullptr);

  void LoadReport();
  // Adds an amount to its (kind, identity) pair; 0 adds nothing. Every pair
  // is kept, in the order of its first amount.
  void AddTotInst(uint8_t tipo, int32_t id, const QString& nombre, int64_t monto);
  const std::vector<TotInstReliq>& TotInst() const { return totInst_; }
  QString CopyText() const override;
  static QString NomTipoInst(int tipo);

  TabStrip* SSTab1 = nullptr;
  FlexGrid* GridR = nullptr;
  TextBoxML* tx_Info = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void SetupGrid() override;
  void Cargar() override { LoadReport(); }

 private:
  void Resumen(int nFilas);
  std::vector<TotInstReliq> totInst_;
  int64_t totCol_[18] = {};
};

int ShowFrmRepDifReliq(QWidget* parent);
