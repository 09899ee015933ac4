/*
 * Prints text wrapped between two margins. PrtLineaWrap prints the part of the text before its
 * first line break, shortened to fit, and reports how many characters it used. PrtWrapTexto
 * repeats it on the rest of the text, dropping leading blanks and ending every line but the last.
 */
#include "PrtWrap.h"

#include "PrintSurface.h"

int PrtLineaWrap(int align, long left, long right, const QString& text, bool noWordBreak, PrintSurface* target) {
  PrintSurface& s = target ? *target : Printer();
  if (right == -1) right = long(s.Width() - 900);
  if (left == -1) left = 0;
  const double room = right - left;

  const int lf = text.indexOf('\n');
  QString line = lf < 0 ? text : text.left(lf);
  int ends = lf < 0 ? 0 : 1;
  // A "\r" is dropped only when it stands right before the "\n"; both then count as used.
  if (lf > 0 && line.endsWith('\r')) {
    line.chop(1);
    ends = 2;
  }
  int used = line.size() + ends;
  if (s.TextWidth(line) > room) {
    int fit = 0;
    while (fit < line.size() && s.TextWidth(line.left(fit + 1)) <= room) ++fit;
    if (fit == 0) fit = 1;  // not even one character fits: print it anyway, so the text moves on
    int cut = fit;
    if (!noWordBreak) {
      // Searches back from the fitting length for a blank, point or comma, and cuts after it, so
      // that character stays on this line. If "uno dos tres" fits 9 characters, the cut falls
      // after "uno dos " at 8.
      for (int p = fit; p >= 1; --p) {
        const QChar c = line[p - 1];
        if (c == ' ' || c == '.' || c == ',') {
          cut = p;
          break;
        }
      }
    }
    line = line.left(cut);
    // When the line is cut, the line break is not counted; it is left for a later call.
    used = cut;
  }
  const double w = s.TextWidth(line);
  if (align == 1) s.SetCurrentX(right - w);
  else if (align == 2) s.SetCurrentX((room - w) / 2 + left);
  else s.SetCurrentX(left);
  s.Print(line, false);
  return used;
}

int PrtWrapTexto(int align, long left, long right, QString text, PrintSurface* target, long bottom) {
  PrintSurface& s = target ? *target : Printer();
  int lines = 0;
  while (!text.isEmpty()) {
    const int used = PrtLineaWrap(align, left, right, text, false, &s);
    text = text.mid(used);
    int k = 0;
    while (k < text.size() && text[k] == ' ') ++k;
    text = text.mid(k);
    if (!text.isEmpty()) s.Print();
    ++lines;
    // The check follows the printing, so the line that crosses bottom is still printed.
    if (bottom > 0 && s.CurrentY() > bottom) break;
  }
  return lines;
}
