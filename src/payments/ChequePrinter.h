#pragma once
// The cheque printer: fills in the blanks of a pre-printed cheque with the
// data and the offsets kept by a ClsPrtCheque (the shared gPrtCheque), on the
// letter-sheet disbursement voucher (TipoPapel 1) or on continuous paper (any
// other TipoPapel).
//
// Positions are twips from the top left corner of the printable page; a text
// is printed with its top left corner at the position. The page is the print
// surface given (the program's printer, a PDF file, a preview surface, or a
// recording surface in tests).

#include <QString>

#include "ClsPrtCheque.h"

class PrintSurface;

// Pages taller than this (legal and longer sheets) are refused for the
// letter-sheet cheque and for the test mark.
constexpr double kChequeMaxPageHeight = 17964;

// Widths of the two lines of the amount in words.
constexpr double kSumaLetterL1 = 7500, kSumaLetterL2 = 7600;
constexpr double kSumaPContL1 = 7370, kSumaPContL2 = 7370;

// The amount in figures on continuous paper is printed right-aligned in a
// field of 17 characters ending in two asterisks: at most 15 characters of
// amount.
constexpr int kValDigPContChars = 15;

// Prints one cheque with the current data and settings and ends the document.
// Returns true when the cheque went to the printer whole. It returns false,
// having told the user why and printed nothing, when:
//  - the letter sheet is chosen and the page is not letter-sized;
//  - the amount in words needs more than its two lines, or the amount in
//    figures does not fit its continuous-paper field;
//  - the voucher's detail grid or the printer failed (the document is dropped);
//  - the user declined the detail grid at its width question.
bool PrintCheque(ClsPrtCheque& c, PrintSurface& prtObj);

// Parts of the cheque (each saves and restores the page's font).
// Letter sheet: the signature lines and the stub.
void PrtFooter(const ClsPrtCheque& c, PrintSurface& page);
// Continuous paper: the stub's values.
void PrtFooterPapelContinuo(const ClsPrtCheque& c, PrintSurface& page);
// Letter sheet: the cheque face.
void PrtCheque(const ClsPrtCheque& c, PrintSurface& page);
// Continuous paper: the cheque face.
void PrtChequePapelContinuo(const ClsPrtCheque& c, PrintSurface& page);

// One line of a header block: with a tab and tabTxt not 0, the label and the
// value at curX + tabTxt; a text with CR LF word-wrapped between curX and
// rightX; otherwise the text. semiCol stays on the line after it.
void PrtTxtTabs(PrintSurface& page, const QString& txt, bool semiCol, int tabTxt, double curX, double rightX);

// Prints "+" at the letter-sheet cheque's top left corner (BordeIzqCheque,
// page height - AlturaCheque), whatever the paper type, and ends the
// document. False (with a message) when the page is not letter-sized or the
// printer failed.
bool PrtMarca(const ClsPrtCheque& c, PrintSurface& prtObj);

// The amount in words cut into its two lines of at most l1 and l2 twips in
// the page's current font: the words, " pesos " and dashes ("- ") to fill
// both lines. fits is false when the words and "pesos" need more than the
// two lines (the printed lines would cut them). msg lets the first
// measurement of each cut show the printer warnings.
struct SumaLines {
  QString line1, line2;
  bool fits = true;
};
SumaLines ChequeSumaLines(double valor, PrintSurface& page, double l1, double l2, bool msg);

// Texts of the cheque face.
QString ChequeValDig(double valor);                          // letter sheet: "***1.234.567***"
QString ChequeValDigPCont(double valor);                     // continuous paper: "******1.234.567**"
QString ChequeLugarFecha(const QString& lugar, long fecha);  // "Santiago, 05 03"
QString ChequeAno(long fecha, bool dosDigitos);              // "2024" or "24"
