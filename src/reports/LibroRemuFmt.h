#pragma once
// Number texts of the salary book: "#,##0" (zero shows "0") and "#,###"
// (zero leaves the cell empty), both rounded to whole pesos with thousands
// grouped by the regional sign and a minus sign before negative amounts.
#include <QString>

QString Fmt0(double value);
QString FmtN(double value);

// The same texts for a fill of many cells: the regional thousands sign is read
// once, when the formatter is made.
class FmtMiles {
 public:
  FmtMiles();
  QString Fmt0(double value) const;
  QString FmtN(double value) const;

 private:
  QString miles_;
};
