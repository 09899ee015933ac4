/*
 * Prints a cheque onto a given print surface. PrintCheque first refuses what would come out cut: a
 * page too tall for the letter sheet, figures too wide for the continuous-paper field, or words
 * that overflow their two lines. It then prints either the letter-sheet voucher or the
 * continuous-paper stub and face. The voucher has a header, an optional detail grid, the signature
 * footer and the cheque face. Every part saves and restores the page's font through KeptFont, and
 * each document checks the surface's error state once, after printing, before ending it; PrtMarca
 * does the same for a one-character test mark.
 */
#include "ChequePrinter.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ClsPrtFlxGrid.h"
#include "DialogService.h"
#include "FechaTxt.h"
#include "Msg.h"
#include "Palabras.h"
#include "PrintSurface.h"
#include "PrtUtil.h"
#include "PrtWrap.h"
#include "TxtCtl.h"
#include "TxtUtil.h"

namespace {

const QString kMsgCarta = QStringLiteral("Debe seleccionar tamaño carta en la impresora.");
// Shown when ChequeSumaLines reports that the words and "pesos" do not fit in the two lines.
const QString kMsgSuma = QStringLiteral(
    "El valor del cheque escrito en palabras no cabe en las dos líneas del cheque.\r\n"
    "No se imprimió el cheque.");
// Shown on continuous paper when the formatted amount is longer than kValDigPContChars.
const QString kMsgValDig = QStringLiteral(
    "El valor del cheque en cifras no cabe en su espacio del cheque de papel continuo.\r\n"
    "No se imprimió el cheque.");

// For example ErrText(482, "Printer error") gives "Error 482, Printer error".
QString ErrText(int number, const QString& description) {
  return QStringLiteral("Error ") + QString::number(number) + QStringLiteral(", ") + description;
}

// The page's font, as the cheque's parts save and restore it.
struct KeptFont {
  // Captures the font at construction; underline is restored only when underline is true, as
  // PrintCheque asks for its whole printing block.
  explicit KeptFont(PrintSurface& p, bool underline = false)
      : page(p),
        name(p.FontName()),
        size(p.FontSize()),
        bold(p.FontBold()),
        under(p.FontUnderline()),
        withUnderline(underline) {}
  // Runs on every exit from the scope, including the early returns in PrintCheque, so a refused
  // cheque leaves the page's font as it found it.
  ~KeptFont() {
    page.SetFontName(name);
    page.SetFontBold(bold);
    page.SetFontSize(size);
    if (withUnderline) page.SetFontUnderline(under);
  }
  PrintSurface& page;
  QString name;
  double size;
  bool bold, under, withUnderline;
};

void SetArial10(PrintSurface& page) {
  page.SetFontName(QStringLiteral("Arial"));
  page.SetFontBold(false);
  page.SetFontSize(10);
}

// With stay true, Print gets false and the position stays after the text on the same line, which
// PrintFechaAno uses to place the year after the date.
void PrintAt(PrintSurface& page, double x, double y, const QString& text, bool stay = false) {
  page.SetCurrentX(x);
  page.SetCurrentY(y);
  page.Print(text, !stay);
}

// Text width on the page in its current font. On the program's printer it is
// GetPrtTextWidth, with its warnings (no printer, a printer in trouble).
double Measure(PrintSurface& page, const QString& text, bool msg) {
  // Identity of the surface, not its type, picks the program's printer; for any other surface msg
  // is ignored and the width is rounded to whole twips.
  if (&page == &Printer()) return GetPrtTextWidth(text, msg);
  return std::round(page.TextWidth(text));
}

// Whole pesos, grouped in the regional format.
QString Amount(double valor) {
  return FmtMontoRegional(valor, 0);
}

// The first two lines of the text cut at blanks into lines of 16
// characters, each at most 16 characters long.
QStringList Lines16(const QString& text) {
  QStringList lines;
  WrapTextLines(text, 16, lines);
  QStringList out;
  // Always two entries, padded with empty strings, so callers index [0] and [1] without checking;
  // left(16) trims a single word longer than 16 characters.
  for (int i = 0; i < 2; ++i) out << (i < lines.size() ? lines[i].left(16) : QString());
  return out;
}

// Place, date and year of the cheque face at (x, y).
void PrintFechaAno(const ClsPrtCheque& c, PrintSurface& page, double x, double y, long moverAno,
                   bool dosDig) {
  PrintAt(page, x, y, ChequeLugarFecha(c.Lugar, c.Fecha), true);
  // The year goes 100 twips plus moverAno right of where the place and date ended.
  PrintAt(page, page.CurrentX() + 100 + moverAno, y, ChequeAno(c.Fecha, dosDig));
}

void PrintSuma(const ClsPrtCheque& c, PrintSurface& page, double x1, double y1, double x2, double y2,
               double l1, double l2) {
  // No messages here: PrintCheque has already run the same cut with messages and refused a misfit.
  const SumaLines s = ChequeSumaLines(c.Valor, page, l1, l2, false);
  PrintAt(page, x1, y1, s.line1);
  if (!s.line2.isEmpty()) PrintAt(page, x2, y2, s.line2);
}

// Default fonts of the voucher's lines.
PrtFontSpec Arial(double size, bool bold = false) {
  PrtFontSpec f;
  f.FontName = QStringLiteral("Arial");
  f.FontSize = size;
  f.FontBold = bold;
  return f;
}

// Completes the font arrays of the cheque's lines: every line gets a font.
void FillDefaultFonts(ClsPrtCheque& c, int nombres, int titulos, int encabezados) {
  // An empty FontName marks an unset font. Entry 0 takes def and every later unset entry copies
  // entry 0, e.g. 3 lines with {unset, Courier} become {Arial 9, Courier, Arial 9}.
  auto fill = [](std::vector<PrtFontSpec> fonts, int lines, const PrtFontSpec& def) {
    fonts.resize(std::max(1, lines));
    if (fonts[0].FontName.isEmpty()) fonts[0] = def;
    for (size_t i = 1; i < fonts.size(); ++i)
      if (fonts[i].FontName.isEmpty()) fonts[i] = fonts[0];
    return fonts;
  };
  c.FntNombres(fill(c.FontsNombres(), nombres, Arial(9)));
  std::vector<PrtFontSpec> t = c.FontsTitulos();
  t.resize(std::max(1, titulos));
  // Titles get per-line defaults instead: first 14 bold, second 12, third and later 10, for lines
  // whose font is unset.
  const PrtFontSpec defs[4] = {Arial(14, true), Arial(12), Arial(10), Arial(10)};
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].FontName.isEmpty()) t[i] = defs[std::min<size_t>(i, 3)];
  c.FntTitulos(t);
  c.FntEncabezados(fill(c.FontsEncabezados(), encabezados, Arial(10)));
}

// The top of the letter sheet: company lines, the centred title, the
// headings with their values at the heading tab.
void PrtPageHeader(const ClsPrtCheque& c, PrintSurface& page, const QStringList& titulos,
                   const QStringList& encabezados, int tabEncabezados, double rightX) {
  // Two empty lines from the top of the page before the company lines.
  page.SetCurrentY(0);
  page.Print();
  page.Print();
  page.SetFontName(QStringLiteral("Arial"));
  page.SetFontSize(10);
  const QStringList& nombres = c.NombresLines();
  for (int i = 0; i < nombres.size(); ++i) {
    // Index clamped to the last font, so extra lines reuse it; FillDefaultFonts has made the array
    // at least one long.
    ClsPrtFlxGrid::ApplyFontSpec(page, c.FontsNombres()[std::min<size_t>(i, c.FontsNombres().size() - 1)]);
    page.SetCurrentX(0);
    if (!nombres[i].isEmpty()) PrtTxtTabs(page, nombres[i], false, c.TabNombres, 0, rightX);
  }
  page.Print();
  for (int i = 0; i < titulos.size(); ++i) {
    if (titulos[i].isEmpty()) continue;
    ClsPrtFlxGrid::ApplyFontSpec(page, c.FontsTitulos()[std::min<size_t>(i, c.FontsTitulos().size() - 1)]);
    // Centred with the surface's own TextWidth, not Measure, so no printer warning comes from
    // titles.
    page.SetCurrentX((page.Width() - page.TextWidth(titulos[i])) / 2);
    page.Print(titulos[i]);
  }
  page.Print();
  for (int i = 0; i < encabezados.size(); ++i) {
    if (encabezados[i].isEmpty()) continue;
    ClsPrtFlxGrid::ApplyFontSpec(page,
                                 c.FontsEncabezados()[std::min<size_t>(i, c.FontsEncabezados().size() - 1)]);
    PrtTxtTabs(page, encabezados[i], false, tabEncabezados, 0, rightX);
  }
  page.Print();
}

}  // namespace

// ---------------------------------------------------------------- texts

QString ChequeValDig(double valor) {
  return QStringLiteral("***") + Amount(valor) + QStringLiteral("***");
}

QString ChequeValDigPCont(double valor) {
  // 15 asterisks, the amount, "**", keeping the last 17: "1.234.567" (9 chars) gives 26 characters
  // cut to 6 asterisks, the amount and "**". A longer amount would lose its leading digits, which
  // PrintCheque refuses beforehand.
  return (QString(15, QLatin1Char('*')) + Amount(valor) + QStringLiteral("**")).right(17);
}

QString ChequeLugarFecha(const QString& lugar, long fecha) {
  // Only the first 10 characters of the place are printed.
  return lugar.left(10) + QStringLiteral(", ") + FmtDatePattern(fecha, QStringLiteral("dd mm"));
}

QString ChequeAno(long fecha, bool dosDigitos) {
  return FmtDatePattern(fecha, dosDigitos ? QStringLiteral("yy") : QStringLiteral("yyyy"));
}

SumaLines ChequeSumaLines(double valor, PrintSurface& page, double l1, double l2, bool msg) {
  const QString palabras = NumEnPalabras(valor, true, 0) + QStringLiteral(" pesos");
  const QString s = palabras + QLatin1Char(' ') + RepeatStr(150, QStringLiteral("- "));
  SumaLines out;
  QString line1 = s;
  QString rest;
  int n = int(s.size());
  bool first = true;
  while (Measure(page, line1, msg && first) > l1) {
    first = false;
    do {
      --n;
    } while (n > 0 && line1[n - 1] != QLatin1Char(' '));
    line1 = line1.left(n);
    rest = s.mid(n);
  }
  out.line1 = line1;
  if (!rest.isEmpty()) {
    first = true;
    while (!rest.isEmpty() && Measure(page, rest, msg && first) > l2) {
      first = false;
      rest.chop(1);
    }
    out.line2 = rest;
  }
  // line1 followed by line2 is always a prefix of s; when it is at least as long as the words plus
  // " pesos", nothing of them is cut.
  out.fits = out.line1.size() + out.line2.size() >= palabras.size();
  return out;
}

// ---------------------------------------------------------------- parts

void PrtTxtTabs(PrintSurface& page, const QString& txt, bool semiCol, int tabTxt, double curX,
                double rightX) {
  page.SetCurrentX(curX);
  const int tab = txt.indexOf(QLatin1Char('\t'));
  // Only the first tab splits; a tab with tabTxt 0 falls through to the other cases.
  if (tab >= 0 && tabTxt != 0) {
    page.Print(txt.left(tab), false);
    page.SetCurrentX(curX + tabTxt);
    page.Print(txt.mid(tab + 1), !semiCol);
  } else if (txt.contains(QStringLiteral("\r\n"))) {
    PrintSurface* target = &page;
    long noLimit = 0;
    // noLimit is passed by reference to PrtWrapTexto with 0.
    PrtWrapTexto(0, long(curX), long(rightX), txt, target, noLimit);
  } else {
    page.Print(txt, !semiCol);
  }
}

void PrtFooter(const ClsPrtCheque& c, PrintSurface& page) {
  KeptFont kept(page);
  SetArial10(page);
  // The cheque is the bottom AlturaCheque twips of the page; y0 is its top edge, and the signature
  // lines sit 1300 twips above it.
  const double y0 = page.Height() - c.AlturaCheque;
  // Signature lines and their captions.
  for (const double x : {1000.0, 5000.0, 9000.0}) page.Line(x, y0 - 1300, x + 1300, y0 - 1300);
  page.SetFontSize(10);
  PrintAt(page, 1350, y0 - 1240, QStringLiteral("Preparó"));
  PrintAt(page, 5350, y0 - 1240, QStringLiteral("Revisó"));
  PrintAt(page, 9400, y0 - 1240, QStringLiteral("Vo Bo"));

  // The stub at the cheque's left.
  page.SetFontSize(8);
  // The stub starts 550 twips below the cheque's top, labels at x 100 and values at x 900, rows
  // 200 twips apart with gaps where dy jumps by 400.
  const double ys = y0 + 550;
  const QString under(21, QLatin1Char('_'));
  const QStringList payee = Lines16(c.NominativoA);
  struct Row {
    double dy;
    QString label, value;
  };
  const Row rows[] = {
      {0, QStringLiteral("N° Egreso: "), c.NumEgreso},
      {200, QStringLiteral("Fecha:"), FmtDatePattern(c.Fecha, QStringLiteral("dd/mm/yyyy"))},
      {400, QStringLiteral("Valor:"), QStringLiteral("$ ") + Amount(c.Valor)},
      {600, QStringLiteral("Nombre:"), payee[0]},
      {800, QString(), payee[1]},
      {1200, QStringLiteral("Retiró Cheque:"), QString()},
      {1600, QStringLiteral("Nombre:"), under},
      {2000, QStringLiteral("RUT:"), under},
      {2400, QStringLiteral("Firma:"), under},
  };
  for (const Row& r : rows) {
    if (!r.label.isEmpty()) PrintAt(page, 100, ys + r.dy, r.label);
    if (!r.value.isEmpty()) PrintAt(page, 900, ys + r.dy, r.value);
  }
}

void PrtFooterPapelContinuo(const ClsPrtCheque& c, PrintSurface& page) {
  KeptFont kept(page);
  SetArial10(page);
  // Continuous-paper positions count from BordeSuperiorPCont, not from the page height.
  const double y0 = c.BordeSuperiorPCont;
  const QStringList payee = Lines16(c.NominativoA);
  const QStringList ref = Lines16(c.Ref);
  PrintAt(page, 1254, y0 + 1871, Amount(c.Valor));
  PrintAt(page, 1254, y0 + 2325, FmtDatePattern(c.Fecha, QStringLiteral("dd/mm/yyyy")));
  PrintAt(page, 964, y0 + 2778, payee[0]);
  PrintAt(page, 964, y0 + 3008, payee[1]);
  PrintAt(page, 964, y0 + 3289, ref[0]);
  PrintAt(page, 964, y0 + 3519, ref[1]);
}

void PrtCheque(const ClsPrtCheque& c, PrintSurface& page) {
  KeptFont kept(page);
  SetArial10(page);
  const double x0 = c.BordeIzqCheque;
  const double y0 = page.Height() - c.AlturaCheque;
  // The Mover and Bajar fields are user offsets in twips added to fixed positions measured from
  // BordeIzqCheque and the cheque's top.
  PrintAt(page, x0 + 6520 + c.MoverValDig, y0 + 250 + c.BajarValDig, ChequeValDig(c.Valor));
  PrintFechaAno(c, page, x0 + 4500 + c.MoverFecha, y0 + 1100 + c.BajarFecha, c.MoverAno, c.Omitir2DigAno);
  // These marks follow BajarOrdenDe down but take no sideways offset.
  if (c.BorrarALaOrden) PrintAt(page, x0 + 650, y0 + 1450 + c.BajarOrdenDe, QStringLiteral("xxxxxx"));
  if (c.BorrarAlPortador) PrintAt(page, x0 + 7850, y0 + 1550 + c.BajarOrdenDe, QStringLiteral("xxxxxxxx"));
  PrintAt(page, x0 + 1350 + c.MoverOrdenDe, y0 + 1450 + c.BajarOrdenDe, c.NominativoA);
  PrintSuma(c, page, x0 + 1500 + c.MoverLaSuma, y0 + 1920 + c.BajarLaSuma, x0 + 650 + c.MoverLaSuma,
            y0 + 2200 + c.BajarLaSuma, kSumaLetterL1, kSumaLetterL2);
}

void PrtChequePapelContinuo(const ClsPrtCheque& c, PrintSurface& page) {
  KeptFont kept(page);
  SetArial10(page);
  const double x0 = c.BordeIzqChequePCont;
  const double y0 = c.BordeSuperiorPCont;
  PrintAt(page, x0 + 6804 + c.MoverValDigPCont, y0 + 794 + c.BajarValDigPCont, ChequeValDigPCont(c.Valor));
  PrintFechaAno(c, page, x0 + 3402 + c.MoverFechaPCont, y0 + 1418 + c.BajarFechaPCont, c.MoverAnoPCont,
                c.Omitir2DigAnoPCont);
  PrintAt(page, x0 + 1417 + c.MoverOrdenDePCont, y0 + 1984 + c.BajarOrdenDePCont, c.NominativoA);
  PrintSuma(c, page, x0 + 1417 + c.MoverLaSumaPCont, y0 + 2438 + c.BajarLaSumaPCont,
            x0 + 567 + c.MoverLaSumaPCont, y0 + 2665 + c.BajarLaSumaPCont, kSumaPContL1, kSumaPContL2);
}

// ---------------------------------------------------------------- documents

bool PrintCheque(ClsPrtCheque& c, PrintSurface& prtObj) {
  // The page is fetched through PrtCurPage again after the grid, which may have moved printing to
  // a later page.
  PrintSurface& page = *PrtCurPage(prtObj);
  const bool carta = c.TipoPapel == 1;
  if (carta && page.Height() > kChequeMaxPageHeight) {
    MsgAviso(kMsgCarta, MsgStyle::Exclamation);
    return false;
  }
  const double rightX = page.Width() - 2000;
  // Clearing first makes the Failed checks below reflect only this cheque.
  page.ClearError();
  {
    KeptFont kept(page, true);
    page.SetFontName(QStringLiteral("Arial"));
    page.SetFontSize(10);
    page.SetFontBold(false);
    // A font error is reported but printing goes on.
    if (page.Failed()) {
      MsgAviso(ErrText(page.ErrNumber(), page.ErrDescription()), MsgStyle::Exclamation);
      page.ClearError();
    }

    // What would be printed cut is refused before anything is printed.
    if (!carta && Amount(c.Valor).size() > kValDigPContChars) {
      MsgAviso(kMsgValDig, MsgStyle::Exclamation);
      return false;
    }
    const SumaLines suma = carta ? ChequeSumaLines(c.Valor, page, kSumaLetterL1, kSumaLetterL2, true)
                                 : ChequeSumaLines(c.Valor, page, kSumaPContL1, kSumaPContL2, true);
    if (!suma.fits) {
      MsgAviso(kMsgSuma, MsgStyle::Exclamation);
      return false;
    }

    const QStringList titulos{c.NumEgreso.isEmpty() ? QStringLiteral("EGRESO")
                                                    : QStringLiteral("EGRESO N° ") + c.NumEgreso};
    const QStringList encabezados{
        QStringLiteral("N° Docto.:\t") + c.NumCheque,
        QStringLiteral("Fecha:\t") + FmtDatePattern(c.Fecha, QStringLiteral("dd mmm yyyy")),
        QStringLiteral("Nombre:\t") + c.NominativoA,
        QStringLiteral("Valor:\t$ ") + Amount(c.Valor),
        c.Ref.isEmpty() ? QString() : QStringLiteral("Ref.:\t") + c.Ref,
    };
    // The value column of the headings starts one label width plus "ww" from the left margin.
    const int tabEncabezados = int(Measure(page, QStringLiteral("N° Docto.:ww"), true));
    // Writes the completed font arrays back into c, which is why c is not const.
    FillDefaultFonts(c, int(c.NombresLines().size()), int(titulos.size()), int(encabezados.size()));

    if (carta) {
      PrtPageHeader(c, page, titulos, encabezados, tabEncabezados, rightX);
      page.Print();
      page.Print(QStringLiteral("."));
      if (c.PrtGrid) {
        ClsPrtFlxGrid& g = *c.PrtGrid;
        // The grid prints on this same document as a continuation, without its header and without
        // ending the document; the flags are put back afterwards for later grid prints.
        g.PrintHeader = false;
        g.EsContinuacion = true;
        g.CallEndDoc = 0;
        const int r = g.PrtFlexGrid(prtObj);
        g.PrintHeader = true;
        g.EsContinuacion = false;
        g.CallEndDoc = -1;
        // A failing grid has told the user; a declined one was the user's choice.
        if (r == PrtResult::Failed || r == PrtResult::Declined) {
          PrtCurPage(prtObj)->KillDoc();
          return false;
        }
      }
      // Footer and face go on the grid's last page, at the bottom.
      PrintSurface& last = *PrtCurPage(prtObj);
      PrtFooter(c, last);
      PrtCheque(c, last);
    } else {
      PrtFooterPapelContinuo(c, page);
      PrtChequePapelContinuo(c, page);
    }
  }
  // Reached after the scope closes, so the font is already restored when errors are checked.
  PrintSurface& last = *PrtCurPage(prtObj);
  if (last.Failed()) {
    // The message is taken from the page before KillDoc and shown after it.
    const QString m = ErrText(last.ErrNumber(), last.ErrDescription());
    last.KillDoc();
    MsgAviso(m, MsgStyle::Exclamation);
    return false;
  }
  if (!prtObj.EndDoc()) {
    MsgAviso(ErrText(prtObj.ErrNumber(), prtObj.ErrDescription()), MsgStyle::Exclamation);
    return false;
  }
  return true;
}

bool PrtMarca(const ClsPrtCheque& c, PrintSurface& prtObj) {
  PrintSurface& page = *PrtCurPage(prtObj);
  // Checked whatever TipoPapel is, since the mark is always placed at the letter-sheet cheque's
  // corner.
  if (page.Height() > kChequeMaxPageHeight) {
    MsgAviso(kMsgCarta, MsgStyle::Exclamation);
    return false;
  }
  page.ClearError();
  {
    KeptFont kept(page);
    SetArial10(page);
    PrintAt(page, c.BordeIzqCheque, page.Height() - c.AlturaCheque, QStringLiteral("+"));
  }
  if (page.Failed()) {
    const QString m = ErrText(page.ErrNumber(), page.ErrDescription());
    page.KillDoc();
    MsgAviso(m, MsgStyle::Exclamation);
    return false;
  }
  if (!prtObj.EndDoc()) {
    MsgAviso(ErrText(prtObj.ErrNumber(), prtObj.ErrDescription()), MsgStyle::Exclamation);
    return false;
  }
  return true;
}
