/*
 * Prints text word-wrapped between margins on a print surface and opens the program's help file in
 * the desktop's viewer. PrtWrapTexto calls PrtLineaWrap repeatedly: each call prints one line and
 * returns the characters it used, and the loop drops those and any leading blanks, ends the
 * printed line and continues. Both take the surface by reference, so a null target becomes the
 * printer for the caller as well. The help routines share one message for a missing help file and
 * one for a viewer failure.
 */
#include "PrtWrap.h"

#include <QUrl>

#include "AppState.h"
#include "Archivos.h"
#include "KovEnv.h"
#include "Msg.h"
#include "PrintSurface.h"

int16_t PrtLineaWrap(int16_t align, long left, long right, const QString& text, bool noWordBreak,
                     PrintSurface*& target) {
  if (!target) target = &Printer();
  // Example: on a page 12000 twips wide, right -1 becomes 11100.
  if (right == -1) right = static_cast<long>(target->Width()) - 900;
  if (left == -1) left = 0;
  const double w = right - left;
  QString line = text;
  int extra = 0;
  // Only the first line break counts; extra is its length (1 for "\n", 2 for "\r\n"), so the break
  // is consumed but never printed.
  const int lf = text.indexOf('\n');
  if (lf >= 0) {
    line = text.left(lf);
    extra = 1;
    if (line.endsWith('\r')) {
      line.chop(1);
      extra = 2;
    }
  }
  int consumed = line.size() + extra;
  if (target->TextWidth(line) > w) {
    int fit = 0;
    while (fit < line.size() && target->TextWidth(line.left(fit + 1)) <= w) ++fit;
    if (fit == 0) fit = 1;  // not even one character fits: print one anyway, so the text moves on
    int cut = fit;
    if (!noWordBreak) {
      // Searches back from the fit for a blank, point or comma, which stays on the line. Example:
      // if "hola mu" of "hola mundo" fits, the cut falls at 5, "hola " prints and "mundo" is left;
      // with no such sign the word is cut at the fit.
      for (int p = fit; p >= 1; --p) {
        const QChar c = line[p - 1];
        if (c == ' ' || c == '.' || c == ',') {
          cut = p;
          break;
        }
      }
    }
    line = line.left(cut);
    // The cut falls before any line break, so the break stays in the text for the next call.
    consumed = cut;
  }
  const double lw = target->TextWidth(line);
  // Right alignment ends the text at the right margin; centring splits the spare width equally on
  // both sides.
  if (align == 1)
    target->SetCurrentX(right - lw);
  else if (align == 2)
    target->SetCurrentX((w - lw) / 2 + left);
  else
    target->SetCurrentX(left);
  target->Print(line, false);
  return static_cast<int16_t>(consumed);
}

int16_t PrtWrapTexto(int16_t align, long left, long right, const QString& textIn, PrintSurface*& target,
                     long& bottom) {
  if (!target) target = &Printer();
  QString text = textIn;
  int16_t lines = 0;
  while (!text.isEmpty()) {
    const int n = PrtLineaWrap(align, left, right, text, false, target);
    text = text.mid(n);
    int k = 0;
    while (k < text.size() && text[k] == ' ') ++k;
    text = text.mid(k);
    // The line is ended only when more text follows, so after the last line the position stays on
    // that printed line.
    if (!text.isEmpty()) target->Print(QString(), true);
    ++lines;
    // The line that crosses bottom is printed and counted before the loop stops.
    if (bottom > 0 && target->CurrentY() > bottom) return lines;
  }
  return lines;
}

namespace {
QString AyudaNoInstalada() {
  // A blank help name gives the message without a file name.
  if (gHelpFile.trimmed().isEmpty()) return QStringLiteral("La ayuda del programa no está instalada en este equipo.");
  return QStringLiteral("La ayuda del programa no está instalada en este equipo (falta el archivo ") + gHelpFile +
         QStringLiteral(").");
}

void AvisaErrorAyuda(long r) {
  MsgAviso(QStringLiteral("Error ") + QString::number(r) + QStringLiteral(" al invocar la ayuda.") + KovEnv.CrLf +
               gHelpFile,
           MsgStyle::Information);
}
}  // namespace

int16_t ShowHelpHH(QWidget*, const QString&, const QString& whereToGet) {
  if (gHelpFile.isEmpty()) return -1;
  if (ExisteArchivo(gHelpFile)) {
    // A ShellOpen result of 32 or less is treated as failure and reported; the result is 0 either
    // way.
    const long r = ShellOpen(QUrl::fromLocalFile(gHelpFile));
    if (r <= 32) AvisaErrorAyuda(r);
    return 0;
  }
  QString msg = AyudaNoInstalada();
  if (!whereToGet.isEmpty()) msg += KovEnv.CrLf + QStringLiteral("Puede obtenerlo en ") + whereToGet;
  MsgAviso(msg, MsgStyle::Exclamation);
  return -2;
}

long ShowHelpTopic(QWidget*, const QString& topic, const QString& insteadText, const std::function<void()>& instead) {
  // With no help, the user is either told or offered the alternative; -2 is returned in both
  // cases.
  if (gHelpFile.trimmed().isEmpty() || !ExisteArchivo(gHelpFile)) {
    if (!instead) {
      MsgAviso(AyudaNoInstalada(), MsgStyle::Exclamation);
    } else if (MsgAviso(AyudaNoInstalada() + KovEnv.CrLf + KovEnv.CrLf + QStringLiteral("¿Desea ver en su lugar ") +
                            insteadText + QStringLiteral("?"),
                        MsgStyle::YesNo | MsgStyle::Question) == MsgResult::Yes) {
      instead();
    }
    return -2;
  }
  QUrl url = QUrl::fromLocalFile(gHelpFile);
  // The topic travels as the URL's fragment.
  if (!topic.isEmpty()) url.setFragment(topic);
  const long r = ShellOpen(url);
  if (r > 32) return 1;
  AvisaErrorAyuda(r);
  return 0;
}
