#pragma once
// Key filters of text boxes and grid cells, and the key codes of key events.
//
// A key-press code is the character's code in Windows-1252 (the code page of
// the stored texts): 8 Backspace, 13 Enter, 3/22/24/26 Ctrl+C/V/X/Z, 32..255
// the printable characters. A character outside that code page gets a code
// above 255 (0x10000 + its Unicode value). 0 cancels the key.
//
// A filter takes the code by reference and lets it through, changes it (case)
// or refuses it: it beeps and sets the code to 0. TextBox runs its filter on
// every typed key and on every character that reaches it by pasting or
// dropping, so a filter cannot be bypassed.

#include <QChar>
#include <QString>
#include <Qt>
#include <functional>

class QKeyEvent;

using KeyFilterFn = void (*)(int& key);

// Key code of a character (its Windows-1252 code, see above) and the
// character of a key code.
int KeyCodeOf(QChar ch);
QChar KeyCharOf(int code);

// The key-press code of a key event: the code of its single character, or 0
// when the event carries no character (arrows, function keys, Delete).
int KeyAsciiOf(const QKeyEvent* e);
// The key-down code of a key event (classic virtual key codes: 8 Backspace,
// 9 Tab, 13 Enter, 27 Esc, 33..40 paging and arrows, 45 Insert, 46 Delete,
// 48..57 digits, 65..90 letters, 112.. F1..). 0 for a key without one.
int VbKeyCode(const QKeyEvent* e);
// Shift state: 1 Shift, 2 Ctrl, 4 Alt, summed.
int VbShift(Qt::KeyboardModifiers mods);
// Key code constants used by the forms.
namespace VbKey {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Escape = 27;
constexpr int Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46;
constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116;
}  // namespace VbKey

// The decimal sign that KeyFiltDecimal and KeyFiltDecimalPos accept ("," by
// default; start-up sets the regional one).
void SetKeyFiltDecimalSep(QChar sep);
QChar KeyFiltDecimalSep();
// The six marker characters that stored texts reserve (codes 255, 188, 189,
// 163, 164, 165); KeyFiltTexto refuses them.
bool IsStoredTextMarker(int code);

// The editing keys: 3 (Ctrl+C), 8 (Backspace), 22 (Ctrl+V), 24 (Ctrl+X), 26 (Ctrl+Z).
bool IsEditCtrlKey(int key);
// Ctrl alone with Insert (45) or C (67 or 99).
bool IsCtrlCopyKey(int keyCode, int shift);

void KeyFiltAlfaNum(int& key);     // ASCII letters, digits, "-", "_"
void KeyFiltAlfaNumMay(int& key);  // the same, letters upper-cased
void KeyFilterCodigo(int& key);    // lower-cased letters, digits, "_", "-", Enter
void KeyFiltFecha(int& key);       // digits and "/"
void KeyFiltDecimal(int& key);     // digits, the decimal sign and "-"
void KeyFiltDecimalPos(int& key);  // digits and the decimal sign
void KeyFiltEnteroNeg(int& key);   // digits and "-"
void KeyFiltEntero(int& key);      // digits
void KeyFiltRut(int& key);         // digits, ".", "-", K (k upper-cased)
void KeyFiltHora(int& key);        // digits and ":"
void KeyFiltFono(int& key);        // digits and " (),+-"
void KeyFiltTexto(int& key);       // printable characters except the stored-text markers
void KeyFiltLetraMay(int& key);    // letters upper-cased; anything else dropped silently
void KeyMayuscula(int& key);       // upper-cases every key
void KeyMinuscula(int& key);       // lower-cases every key

// Runs a filter (and then an extra handler) over a text, character by
// character, as if each had been typed: refused characters are left out,
// changed ones replaced. Beeps at most once (through the dialog service).
// Returns the text that passes.
QString FilterTextByKeys(const QString& text, KeyFilterFn filter,
                         const std::function<void(int&)>* extra = nullptr);
