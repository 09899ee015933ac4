#pragma once
// The lines of the grid payslip, built without any window: each line is a
// text, a value text and a format code ("B" bold, "" plain). FrmLiqGrid
// copies them into its grid; tests compare them with lists written by hand.

#include <QString>
#include <vector>

#include "RegLiqEmpl.h"

struct LiqGridLinea {
  QString Texto;
  QString Valor;
  QString Fmt;
  bool operator==(const LiqGridLinea& o) const { return Texto == o.Texto && Valor == o.Valor && Fmt == o.Fmt; }
};

// The running list of lines with the omission rule of the payslip.
class LiqGridBuilder {
 public:
  // Adds a line unless omit is set and the value reads as zero.
  void AddLinea(const QString& texto, const QString& valor, const QString& fmt = QString(), bool omit = false);
  // Bonus lines of one earnings class (1, 3, 4, 2): the month's Bonos and the
  // central bonuses, with the heading written before the first one when it is
  // longer than 2 characters. Returns the lines written, the heading not counted.
  int AddLineasBonos(const RegLiqEmpl& r, int clase, double valorUF, const QString& encab);
  int Count() const { return static_cast<int>(lineas_.size()); }
  void Truncate(int n) { lineas_.resize(static_cast<size_t>(n)); }
  const std::vector<LiqGridLinea>& Lineas() const { return lineas_; }

 private:
  std::vector<LiqGridLinea> lineas_;
};

// Number texts with the patterns of the payslip under the regional signs:
// "#,###", "#,##0", "#,###;(#,###)", "#,##0;(#,##0)", "#,##0.00",
// "#,##0.0000", "0.0", "0%", "0.0%", "0.00%", "#,##0.00%".
QString FmtPat(double value, const QString& pattern);
// The plain text of a number: no grouping, decimals only when not whole.
QString NumTxt(double value);

// Every line of the payslip of r (header, earnings, deductions, totals and
// footer). verReliq: "Normal" (true) or "Sin Reliquid." (false).
std::vector<LiqGridLinea> LiqGridLineas(const RegLiqEmpl& r, bool verReliq);
// " (12,50%)", the prefix, " (2,50 UF)": how an amount was entered (types 1, 2, 3); "" for 0.
QString SufijoTipoValor(const QString& tipo, double valor, const QString& prefijo);
// The family charges of the payslip, such as "F: 2, M: 1"; "" without a non-taxable section.
QString TxtCargasFam(const RegLiqEmpl& r);
// The receipt text with the net pay in words; "" when the net pay is 0 or less.
QString TxtRecibi(const RegLiqEmpl& r);

