/*
 * Formats personal names, finds and places top-level windows, and computes two integer digests of
 * a text under a key. FmtNombrePropio walks the trimmed text word by word. It looks each word up
 * in the particle and keep lists through cached PalabrasLista sets kept for each thread. Both
 * digests read each character as its Windows-1252 code. When a step goes out of range they set Err
 * and return 0.
 */
#include "Nombres.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QWidget>
#include <QApplication>
#include <cmath>
#include <limits>

#include "Err.h"
#include "KovEnv.h"

namespace {
// Digest constants. Stored user passwords depend on them: never change them.
constexpr int64_t K1 = 18181, K2 = 37, K3 = 65521, K4 = 1999, K5 = 104729;
constexpr double L1 = 0.731, L2 = 1.618, L3 = 7919.0, L4 = 1000000.0;

// Windows-1252 code of a character (63 "?" for characters the code page lacks).
int Cp1252Code(QChar c) {
  const ushort u = c.unicode();
  // ASCII and the Latin-1 range keep their own code.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  static const ushort high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  for (int i = 0; i < 32; ++i)
    if (high[i] == u && u != 0) return 0x80 + i;
  return 63;
}

// A character counts as part of a word when it has distinct upper and lower case forms, or is a
// point. Digits, hyphens and apostrophes separate words.
bool IsWordChar(QChar c) { return c == '.' || c.toUpper() != c.toLower(); }

// "dE" becomes "De".
QString Capitalised(const QString& w) { return w.left(1).toUpper() + w.mid(1).toLower(); }

bool InList(const QString& list, const QString& word) {
  // Wrapping the word in commas keeps "de" from matching inside ",del,".
  return list.contains(',' + word + ',', Qt::CaseInsensitive);
}

// The words of a comma list that stand between two commas, case-folded: a
// word is in the list as InList finds it. Made again only when the list
// changes (names are formatted for every row of a grid).
class PalabrasLista {
 public:
  bool Tiene(const QString& list, const QString& word) {
    // A word containing a comma cannot be in the cached set, so it falls back to a plain text
    // search.
    if (word.contains(',')) return InList(list, word);
    if (list != list_) {
      list_ = list;
      words_.clear();
      const QStringList parts = list.split(',');
      // The first and last pieces lie outside any comma pair and are skipped: ",a,b," splits into
      // "", "a", "b", "" and yields a and b.
      for (qsizetype i = 1; i + 1 < parts.size(); ++i) words_.insert(parts[i].toCaseFolded());
    }
    return words_.contains(word.toCaseFolded());
  }

 private:
  QString list_;
  QSet<QString> words_;
};

QString DefaultList(const QString& list, const char* def) { return list.isEmpty() ? QString::fromLatin1(def) : list; }
}  // namespace

QString FmtNombrePropio(const QString& textIn, const QString&) {
  QString t = textIn.trimmed();
  if (t.isEmpty()) return t;
  const QString particulas = DefaultList(KovEnv.ListaParticulas, ",el,la,los,las,de,del,y,a,o,e,u,en,por,para,");
  const QString mantener = DefaultList(KovEnv.ListaMantener, ",i,ii,iii,iv,v,x,sa,iva,rut,");
  thread_local PalabrasLista enParticulas, enMantener;
  int start = -1;
  int counter = 0;
  const int n = t.size();
  for (int i = 0; i < n; ++i) {
    const bool last = i == n - 1;
    const bool wordChar = IsWordChar(t[i]);
    // The last character always goes to the flush below, so a word that runs to the end of the
    // text is still processed.
    if (wordChar && !last) {
      if (start < 0) start = i;
      continue;
    }
    if (start < 0) continue;
    const int end = last ? i : i - 1;  // inclusive
    const QString w = t.mid(start, end - start + 1);
    QString out = w;
    const int innerPoint = w.indexOf('.');
    if (enParticulas.Tiene(particulas, w)) {
      // A particle is capitalised only at the start of the name, or right after a word ending in a
      // point. "DE LA CRUZ" becomes "De la Cruz".
      out = counter == 0 ? Capitalised(w) : w.toLower();
      ++counter;
    } else if (enMantener.Tiene(mantener, w) || (innerPoint >= 0 && innerPoint < w.size() - 1)) {
      // left as typed
    } else {
      out = Capitalised(w);
      ++counter;
      // A word ending in a point resets the count, so in "sr. de" the particle becomes "De".
      if (w.endsWith('.')) counter = 0;
    }
    t.replace(start, w.size(), out);
    start = -1;
  }
  return t;
}

long FindWindowTitulo(const QString& search) {
  const QString s = search.toUpper();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const QString title = w->windowTitle();
    if (title.isEmpty() || !w->isVisible()) continue;
    // Matching is a case-insensitive substring search. The first visible top-level window with a
    // non-empty title that matches wins, and 0 means none did.
    if (title.toUpper().contains(s)) return static_cast<long>(w->winId());
  }
  return 0;
}

void CentraForm(QWidget* form, int16_t& mode) {
  if (!form) return;
  // -555 is turned into 2, and since mode is passed by reference the caller sees the change.
  if (mode == -555) mode = 2;
  QScreen* scr = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!scr) return;
  const QRect avail = scr->availableGeometry();
  const QRect frame = form->frameGeometry();
  if (mode == 2) {
    form->move(avail.left() + (avail.width() - frame.width()) / 2, avail.top() + (avail.height() - frame.height()) / 2);
    return;
  }
  int left = frame.left(), top = frame.top();
  // QRect's bottom() is inclusive, hence the +1. With an available height of 1080 and a 300-high
  // frame at top 900, the frame sticks out, so top becomes 780.
  if (top < avail.top() || top + frame.height() > avail.bottom() + 1) top = avail.bottom() + 1 - frame.height();
  if (left < avail.left() || left + frame.width() > avail.right() + 1) left = avail.right() + 1 - frame.width();
  // A form larger than the available area is pinned to its top-left corner after the alignment
  // above.
  if (top < avail.top()) top = avail.top();
  if (left < avail.left()) left = avail.left();
  if (left != frame.left() || top != frame.top()) form->move(left, top);
}

int32_t CalcHashClave(const QString& text, int32_t key) {
  int64_t acc = int64_t(key) + K1;
  const int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  for (int i = 0; i < text.size(); ++i) {
    // Codes range from 0 to 255, so the short cast leaves them unchanged.
    const int64_t c = static_cast<int16_t>(Cp1252Code(text[i]));
    const int64_t prod = c * (i + 1 + K2);
    // The sums run in 64 bits so that leaving the 32-bit range can be detected. That sets error 6
    // and returns 0 instead of wrapping.
    if (prod < lo || prod > hi) {
      Err.Set(6, QStringLiteral("Desbordamiento"));
      return 0;
    }
    // Each product is reduced by K3 before it is added.
    acc += prod % K3;
    if (acc < lo || acc > hi) {
      Err.Set(6, QStringLiteral("Desbordamiento"));
      return 0;
    }
  }
  // The final modulus grows with the text length; empty text uses K5 alone. A negative running sum
  // gives a negative result, as C++ % keeps the dividend's sign.
  const int64_t m = int64_t(text.size()) * K4 + K5;
  return static_cast<int32_t>(acc % m);
}

int32_t CalcHashLog(const QString& text, int32_t key) {
  const int n = text.size();
  double s = 0;
  for (int i = 1; i <= n; ++i) {
    const int64_t c = Cp1252Code(text[i - 1]);
    const int64_t arg = c * (n + i);
    // n + i is always positive, so this fails only for a character whose code is 0.
    if (arg <= 0) {
      Err.Set(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
      return 0;
    }
    s += i * std::log(static_cast<double>(arg)) * L1;
  }
  const int64_t kn = int64_t(key) + n;
  // Empty text leaves s at 0, so it always ends in error 5. So does a key of -n or less.
  if (kn <= 0 || s <= 0) {
    Err.Set(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
    return 0;
  }
  s = s * L2 * std::log(static_cast<double>(kn));
  // log(kn) is 0 when kn is 1, which makes s 0 and gives the error.
  if (s <= 0) {
    Err.Set(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
    return 0;
  }
  const double b = std::log(s) * L3;
  // The fractional part of b, scaled to 0..999999, is added to half the key.
  const double v = key / 2.0 + std::floor((b - std::floor(b)) * L4);
  // nearbyint rounds halves to even under the default rounding mode.
  return static_cast<int32_t>(std::nearbyint(v));
}
