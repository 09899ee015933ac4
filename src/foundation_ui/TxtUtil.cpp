/*
 * Text helpers: word-wrapping into lines of a fixed width, taking a file name's extension,
 * repeating a string, and starting a calculator found on the path, with failures reported through
 * Err and MsgErrorVB.
 */
#include "TxtUtil.h"

#include <QProcess>
#include <QStandardPaths>

#include "Err.h"
#include "Msg.h"

short WrapTextLines(const QString& text, short width, QStringList& lines) {
  lines.clear();
  const int n = width < 1 ? 1 : width;
  // The added blank ends the last word like the others; an empty text still yields one line, " ".
  QString s = text + QLatin1Char(' ');
  if (!s.trimmed().isEmpty()) {
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.remove(QLatin1Char('\r'));
  }
  while (!s.isEmpty()) {
    if (s.size() < n) {
      lines << s;
      s.clear();
    } else {
      // One character past the width is examined, so a blank right after the fitting part can end
      // the line. Example, width 6, "hola mundo ": "hola " then "mundo ".
      const int b = s.left(n + 1).lastIndexOf(QLatin1Char(' ')) + 1;  // 1-based, 0 when none
      // With no blank the text is cut at exactly n characters.
      const int take = b > 0 ? b : n;
      lines << s.left(take);
      s = s.mid(take);
    }
  }
  return static_cast<short>(lines.size());
}

QString FileExtOf(const QString& fileName) {
  const int p = fileName.lastIndexOf(QLatin1Char('.'));
  // The last dot counts, so "a.tar.gz" gives ".gz".
  return p < 0 ? QString() : fileName.mid(p);
}

QString RepeatStr(long count, const QString& text) {
  if (count <= 0) return {};
  return text.repeated(static_cast<int>(count));
}

void RunCalculator() {
  // Tried in list order; the first found is started, and a failed start is reported without trying
  // the rest.
  static const char* const kCalcs[] = {"gnome-calculator", "kcalc", "mate-calc", "galculator",
                                       "qalculate-gtk", "xcalc"};
  QString cmd = QString::fromLatin1(kCalcs[0]);
  for (const char* c : kCalcs) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(c));
    if (!path.isEmpty()) {
      cmd = QString::fromLatin1(c);
      if (QProcess::startDetached(path, {})) return;
      Err.Set(75, QStringLiteral("No se pudo iniciar el programa"));
      MsgErrorVB(cmd, MsgStyle::Exclamation);
      return;
    }
  }
  // When none is found, the message names the first program of the list.
  Err.Set(53, QStringLiteral("No se encontró el archivo"));
  MsgErrorVB(cmd, MsgStyle::Exclamation);
}
