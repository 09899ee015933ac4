#pragma once
// Keyed company settings in Param (idEmpresa, Tipo, Codigo, Valor; company -1
// for rows that hold for all companies) and the open company's bank
// agreement code.

#include <QString>
#include <cstdint>

// Valor of the first row of the company and type (a type that starts with an
// apostrophe is taken as a ready SQL literal), with the code when code > 0;
// "" when none. With code <= 0 the row's Codigo is written back into code.
QString LeeParamEmpr(long idEmpresa, const QString& tipo, long& code);
// Inserts or updates the row of the company and type (and code, unless
// codeNotInKey). Returns the rows affected, -1 on error. An empty value is
// stored as one blank.
long GrabaParamEmpr(long idEmpresa, const QString& tipo, long code, const QString& valor, bool codeNotInKey);
// gConvBanco from the open company's "CONVBCO" row (ParamEmp when companies
// are kept apart); inserts the row with 0 when missing.
void LoadParamConvBco();
