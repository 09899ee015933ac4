#pragma once
// The payslip grid printer: the grid of the grid-layout payslip as a framed,
// paged table on the printer, with the title on every page, "Continua >>>"
// at the foot of every page but the last, and the employee's signature block
// (rule, name, receipt text, signature picture) after the table.

#include <QString>
#include <cstdint>
#include <vector>

class FlexGrid;
class PictureBox;

// The signature picture's offsets in twips from the table's bottom-left
// corner: the first two fields of the open company's option "FIRMA"
// (gEmprOpciones.FirmaX, FirmaY; 0 while no company has set them).
struct PrtFirmaPos {
  double x = 0, y = 0;
};
PrtFirmaPos PrtFirmaOffsets();

// Prints Grid on the printer below PosY (the end of the payslip's header).
//  - Titulo: centred at the top of each page when PrintHeader is -1;
//  - PrintFecha: today's date under the title, at the right;
//  - ColWi receives the printed column widths (ColWidth x "PrtFactX" of
//    section "Opciones" of the user INI file, 1 unless strictly between 0 and 2);
//  - ColObligatoria: rows with an empty cell in this column are not printed;
//  - the column headed ".FMT" holds each row's format codes: "L" a rule
//    above the row, "T" the same dashed, "B" bold, "S" bold 10 points,
//    "U" underlined, "C<n>" text colour n; each lasts its row;
//  - NomEmpleado not empty: the signature block follows, with TextoRecibo
//    word-wrapped under the name and PicFirma's picture at the "FIRMA"
//    offsets from the table's bottom-left corner; NTotLines reserves room;
//  - CallEndDoc -1 ends the document, -2 prints "Continua >>>" and ends it,
//    other values leave it open;
//  - GrFontName/GrFontSize: the printing font ("" / -1: the grid's).
// PosY and PosX receive the printer's final position. Returns the table's
// width; 0 for an empty grid ("Listado vacío.") or one with no printable
// width; PrtResult::Failed (document dropped, one message) when the printer
// fails.
int PrtLiqGridFlex(FlexGrid* Grid, const QString& Titulo, long& PosY, long& PosX, bool PrintFecha,
                   std::vector<int16_t>& ColWi, int ColObligatoria, const QString& TextoRecibo,
                   const QString& NomEmpleado, int CallEndDoc, int NTotLines, int PrintHeader,
                   const QString& GrFontName, double GrFontSize, PictureBox* PicFirma);

// Prints text at (x, page height - 1500) in "Times New Roman" 8, with a line
// end, and puts the font back.
void PrtFootText(const QString& text, int x);
