#pragma once
// One-call paged report of a grid on the program's printer: company line,
// page number and date, title and subtitles, a heading block, the grid's
// fixed rows as headings, ruled columns, "Continua >>>" at page breaks, a
// totals block, a wrapped remark and "Total Págs. n" on the last page. One
// band of columns only (a grid wider than the page is not split).

#include <QString>
#include <QStringList>
#include <vector>

#include "PrtGridSrc.h"

// Result: the last page number printed; 0 for an empty grid ("Listado
// vacío."); -2 when the printer failed (the user was told). ColWi is filled
// with the grid's widths when its entry for ColObligatoria is 0. Total holds
// NTotLines lines of Cols texts; an empty first text prints no totals.
// PrintHeader and TituloBold: -1 true, anything else false.
int PrtGridReport(PrtGridSrc& Grid, const QString& NomEmpresa, const QString& Titulo, const QString& SubTitulo1,
                  const QString& Encabezado, std::vector<int>& ColWi, const QStringList& Total,
                  bool UseCourier = false, int ColObligatoria = 1, const QString& SubTitulo2 = QString(),
                  const QString& SubTitulo3 = QString(), int CallEndDoc = -1, int NTotLines = 1,
                  int PrintHeader = -1, const QString& GrFontName = QString(), double GrFontSize = -1,
                  const QString& Obs = QString(), int InitPag = -1, int TituloBold = 0);

// Totals line n (from 1) at x on the printer's current line.
void PrtGridReportTot(int x, const QStringList& Total, const std::vector<int>& ColWi, PrtGridSrc& Grid, int n);
// text at x, 1500 twips above the page's bottom edge, in Arial 8; the font is put back.
void PrtGridFooter(const QString& text, int x, const QString& fontName = QStringLiteral("Arial"));
