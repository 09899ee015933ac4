/*
 * Converts between characters and integer key codes, turns Qt key events into classic key-press,
 * key-down and shift codes, and implements the character filters. A code equals the Windows-1252
 * value for characters of that code page and is 0x10000 plus a UTF-16 unit for the rest. Each
 * filter takes the code by reference and leaves it, rewrites it through CharOf and KeyCodeOf, or
 * refuses it through Refuse. FilterTextByKeys runs a filter over a whole text with gBeepMute
 * raised, so refusals only set gBeepPending and one beep follows at the end.
 */
#include "KeyFilters.h"

#include <QKeyEvent>

#include "DialogService.h"

namespace {
// Unicode of the Windows-1252 codes 0x80..0x9F (0 where the code page has none).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Codes at or above this hold 0x10000 plus a UTF-16 unit: U+0100, which the code page lacks, gets
// 0x10100.
constexpr int kOutside = 0x10000;  // codes of characters outside the code page

QChar gDecimalSep = QLatin1Char(',');

// Beeps of a refused key; a paste beeps once for all its characters.
int gBeepMute = 0;
// Set by a refusal while muted; the outermost FilterTextByKeys beeps once and clears it.
bool gBeepPending = false;

void Refuse(int& key) {
  if (gBeepMute > 0) gBeepPending = true;
  else Dialogs().beep(0);
  // 0 is the cancelled key for every caller.
  key = 0;
}

QChar CharOf(int key) { return KeyCharOf(key); }
bool IsDigit(int key) { return key >= '0' && key <= '9'; }
bool IsAsciiLower(int key) { return key >= 'a' && key <= 'z'; }

int CaseCode(int key, bool upper) {
  if (key <= 0) return key;
  const QChar ch = CharOf(key);
  if (ch.isNull()) return key;
  const QChar to = upper ? ch.toUpper() : ch.toLower();
  const int code = KeyCodeOf(to);
  // A case partner outside the code page (µ and its Greek capital) keeps the key.
  if (key < kOutside && code >= kOutside) return key;
  return code;
}

int LowerCode(int key) { return CaseCode(key, false); }
int UpperCode(int key) { return CaseCode(key, true); }

// The common shape of the simple filters: editing keys pass, then the test.
template <class Pass>
void Simple(int& key, Pass pass) {
  if (IsEditCtrlKey(key)) return;
  if (!pass(key)) Refuse(key);
}
}  // namespace

int KeyCodeOf(QChar ch) {
  const char16_t u = ch.unicode();
  // Below 0x80 and from 0xA0 to 0xFF the Unicode value is the code itself (é, U+00E9, gives 0xE9);
  // only 0x80..0x9F needs the table.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] && kCp1252High[i] == u) return 0x80 + i;
  return kOutside + u;
}

QChar KeyCharOf(int code) {
  if (code < 0) return QChar();
  // Reverses KeyCodeOf: 0x10100 gives U+0100.
  if (code >= kOutside) return QChar(char16_t(code - kOutside));
  if (code >= 0x80 && code < 0xA0) return QChar(kCp1252High[code - 0x80]);
  // Codes from 0x100 up to kOutside come from no character, so they give a null QChar.
  if (code > 0xFF) return QChar();
  return QChar(char16_t(code));
}

int KeyAsciiOf(const QKeyEvent* e) {
  const int k = e->key();
  const auto mods = e->modifiers();
  // Ctrl with a letter gives 1..26 (Ctrl+C is 3, Ctrl+V 22); Ctrl together with Alt falls through
  // to the event's text.
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k - Qt::Key_A + 1;
    return 0;
  }
  switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Delete: return 0;
    default: break;
  }
  const QString t = e->text();
  if (t.isEmpty()) return 0;
  // A character beyond the BMP keeps only the low 16 bits of its code point: U+1F600 gives 0x10000
  // + 0xF600.
  if (t.size() == 2 && t.at(0).isHighSurrogate()) return kOutside + int(t.toUcs4().value(0) & 0xFFFF);
  if (t.size() != 1) return 0;
  const QChar ch = t.at(0);
  // Control characters and DEL give no key-press code.
  if (ch.unicode() < 32 || ch.unicode() == 127) return 0;
  return KeyCodeOf(ch);
}

int VbKeyCode(const QKeyEvent* e) {
  const int k = e->key();
  // Qt's codes for digits and capital letters equal their ASCII values, which are also the classic
  // codes: Qt::Key_A is 65.
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
  // F1 is 112, so F5 gives 116.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    default: return 0;
  }
}

int VbShift(Qt::KeyboardModifiers mods) {
  int s = 0;
  if (mods & Qt::ShiftModifier) s |= 1;
  if (mods & Qt::ControlModifier) s |= 2;
  if (mods & Qt::AltModifier) s |= 4;
  // Shift with Ctrl gives 3.
  return s;
}

void SetKeyFiltDecimalSep(QChar sep) {
  if (!sep.isNull()) gDecimalSep = sep;
}
QChar KeyFiltDecimalSep() { return gDecimalSep; }

bool IsStoredTextMarker(int code) {
  return code == 255 || code == 188 || code == 189 || code == 163 || code == 164 || code == 165;
}

bool IsEditCtrlKey(int key) {
  return key == 3 || key == 8 || key == 22 || key == 24 || key == 26;
}

bool IsCtrlCopyKey(int keyCode, int shift) {
  // Exactly Ctrl: Ctrl+Shift+C (shift 3) is not a copy key.
  if (shift != 2) return false;
  return keyCode == 45 || keyCode == 67 || keyCode == 99;
}

void KeyFiltAlfaNum(int& key) {
  Simple(key, [](int k) {
    // Only keys of the ASCII range: some letters outside it lower-case to one
    // (the Kelvin sign to k, the dotted capital I to i).
    const int c = k < 128 ? LowerCode(k) : 0;
    // c is 0 for codes of 128 and up, which fails every test, so the key is refused.
    return IsAsciiLower(c) || IsDigit(c) || c == '-' || c == '_';
  });
}

void KeyFiltAlfaNumMay(int& key) {
  KeyFiltAlfaNum(key);
  // Upper-cased only after passing, so 'a' becomes 'A' while a refused key stays 0.
  if (key != 0) key = UpperCode(key);
}

void KeyFilterCodigo(int& key) {
  if (IsEditCtrlKey(key)) return;
  // Lower-cased before the test, so 'A' passes as 'a'; Enter (13) passes as well.
  KeyMinuscula(key);
  const int c = key;
  if (!(IsAsciiLower(c) || IsDigit(c) || c == '_' || c == '-' || c == 13)) Refuse(key);
}

void KeyFiltFecha(int& key) {
  Simple(key, [](int k) { return IsDigit(k) || k == '/'; });
}

void KeyFiltDecimal(int& key) {
  Simple(key, [](int k) { return IsDigit(k) || k == '-' || k == KeyCodeOf(gDecimalSep); });
}

void KeyFiltDecimalPos(int& key) {
  Simple(key, [](int k) { return IsDigit(k) || k == KeyCodeOf(gDecimalSep); });
}

void KeyFiltEnteroNeg(int& key) {
  Simple(key, [](int k) { return IsDigit(k) || k == '-'; });
}

void KeyFiltEntero(int& key) {
  Simple(key, [](int k) { return IsDigit(k); });
}

void KeyFiltRut(int& key) {
  if (IsEditCtrlKey(key)) return;
  const int c = UpperCode(key);
  // The upper-cased code is kept, so 'k' is stored as 'K'.
  if (IsDigit(c) || c == '.' || c == '-' || c == 'K') key = c;
  else Refuse(key);
}

void KeyFiltHora(int& key) {
  Simple(key, [](int k) { return IsDigit(k) || k == ':'; });
}

void KeyFiltFono(int& key) {
  Simple(key, [](int k) {
    return IsDigit(k) || k == ' ' || k == '(' || k == ')' || k == ',' || k == '+' || k == '-';
  });
}

void KeyFiltTexto(int& key) {
  if (IsEditCtrlKey(key)) return;
  // 32..127 pass unchanged; codes of 128 and above, those outside the code page included, pass
  // unless they are stored-text markers.
  if (key >= 32 && key <= 127) return;
  if (key >= 128) {
    if (IsStoredTextMarker(key)) Refuse(key);
    return;
  }
  // The remaining codes below 32, such as Enter (13) and Tab (9), are refused with a beep.
  Refuse(key);
}

void KeyFiltLetraMay(int& key) {
  if (IsEditCtrlKey(key)) return;
  const QChar ch = CharOf(key);
  // A letter is a character whose upper and lower forms differ; digits and signs fail this and
  // vanish without a beep.
  if (!ch.isNull() && ch.toUpper() != ch.toLower()) key = UpperCode(key);
  else key = 0;  // silently
}

void KeyMayuscula(int& key) { key = UpperCode(key); }
void KeyMinuscula(int& key) { key = LowerCode(key); }

QString FilterTextByKeys(const QString& text, KeyFilterFn filter,
                         const std::function<void(int&)>* extra) {
  // With nothing to run, the text comes back unchanged.
  if (!filter && !(extra && *extra)) return text;
  ++gBeepMute;
  QString out;
  out.reserve(text.size());
  const QList<uint> ucs = text.toUcs4();
  for (uint u : ucs) {
    int key;
    if (u > 0xFFFF) key = kOutside + int(u & 0xFFFF);
    else key = KeyCodeOf(QChar(char16_t(u)));
    // A line feed is offered to the filters as Enter (13); a carriage return already has code 13.
    if (u == '\n') key = 13;
    if (filter && key) filter(key);
    // The extra handler sees the code as the filter left it and is skipped once that code is 0.
    if (extra && *extra && key) (*extra)(key);
    if (key == 0) continue;
    // An untouched character beyond the BMP is appended whole, since its code kept only the low 16
    // bits.
    if (u > 0xFFFF && key == kOutside + int(u & 0xFFFF)) {
      out.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&u), 1));
    } else if (key == 13 && u == '\n') {
      out.append(QLatin1Char('\n'));
    } else {
      const QChar c = KeyCharOf(key);
      if (!c.isNull()) out.append(c);
    }
  }
  --gBeepMute;
  // Only the outermost call beeps, and once for all its refusals.
  if (gBeepMute == 0 && gBeepPending) {
    gBeepPending = false;
    Dialogs().beep(0);
  }
  return out;
}
