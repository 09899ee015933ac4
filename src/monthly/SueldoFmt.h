#pragma once
// Number texts shared by the salary windows (the month grid and the monthly
// sheet): amounts in the regional signs and the plain number at the start of
// a text.
#include <QString>

// "#,##0" with dec decimals ("#,##0.00" for 2), regional signs.
QString FmtMontoMes(double v, int dec);
// "#,###" / "#,###.##" masks: zero shows empty; up to maxDec decimals, with
// trailing zeros (and a bare decimal sign) dropped.
QString FmtMontoOpt(double v, int maxDec);
// The number at the start of the text: an optional sign, then digits and
// points; any other character (a decimal comma included) ends it. 0 when
// there is none.
double NumInicial(const QString& t);
