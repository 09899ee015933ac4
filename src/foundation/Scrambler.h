#pragma once
// Reversible mixing of a short text with an integer key into upper-case
// hexadecimal digits (two per character). It keeps a password out of plain
// sight in a settings file; it is not a cipher, so callers never log either
// form of a password.

#include <QString>
#include <cstdint>

// Key of the database password kept in the connection file "ZdRemu.cfg"
// (key "Pswk" of section "MS Sql").
constexpr int32_t kScrambleKeyCfg = 7919;
// Key of the fixed texts the program keeps in scrambled form.
constexpr int32_t kScrambleKeyTexto = 4507;

// The text (characters taken by their Windows-1252 code) as 2n hex digits,
// the last character's pair first. "" gives "".
QString ScrambleHex(const QString& text, int32_t key);
// Reverses ScrambleHex with the same key; odd or too short input gives "".
QString UnscrambleHex(const QString& scrambled, int32_t key);
