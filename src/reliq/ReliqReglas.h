#pragma once
// The rules of the reliquidation window that need no window: reading a typed
// month, the kind of an amount, and which rows a calculation recomputes.
#include <QString>
#include <vector>

// A month typed in the "Desde"/"Hasta" cells: a number up to 12 is that month
// of the payment month's year (0 the December before it); any other text is
// month and year ("03/2026", "3-2026"). yyyymm, or 0 when the text is no month.
long LeeMesReliq(const QString& texto, long anoMesPago);
// A month as the messages show it: "03/2026".
QString FmtMesMmAaaa(long anoMes);

// The kind of a reliquidation amount: 1 "Imp. y Trib.", 3 "Tribut", 4
// "Impon."; any other stored value is read as 1.
int TipoReliq(int guardado);
QString TxtTipoReliq(int tipo);

// One grid row as the calculation sees it.
struct FilaCalcReliq {
  long idReliq = 0;    // 0: not saved (passed over)
  long idEmpl = 0;
  bool ccafVacio = false;  // no calculated result shown
  bool marcada = false;    // the row must be recalculated
};
// The rows a calculation recomputes, in grid order: a saved row without a
// result, a marked one, or one of the employee of the last row recomputed
// (his later reliquidations include the earlier ones). A saved row left alone
// ends that employee's run.
std::vector<int> SeleccionCalculo(const std::vector<FilaCalcReliq>& filas);
