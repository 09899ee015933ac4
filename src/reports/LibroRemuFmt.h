#pragma once
// Number texts of the salary book: "#,##0" (zero shows "0") and "#,###"
// (zero leaves the cell empty), both rounded to whole pesos with thousands
// grouped by the regional sign and a minus sign before negative amounts.
#include <QString>

QString Fmt0(double value);
QString FmtN(double value);
