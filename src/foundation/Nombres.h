#pragma once
// Names in proper case, the program's own window search and centring, and the
// two keyed numeric digests of a text (user passwords are kept only as
// CalcHashClave values; PDF owner passwords come from CalcHashLog).

#include <QString>
#include <cstdint>

class QWidget;

// Names of people and companies in proper case: Spanish particles in lower
// case (but a first word), the words of KovEnv.ListaMantener and words with an
// inner point left as typed. "JUAN PEREZ DE LA FUENTE" -> "Juan Perez de la Fuente".
QString FmtNombrePropio(const QString& text, const QString& ignored = QString());

// First visible top-level window of the program whose title holds the text
// (case-insensitive): a non-zero handle, 0 when none.
long FindWindowTitulo(const QString& search);

// Centres the form on its screen (mode 2, or -555 which becomes 2), or with any
// other mode pulls a form that hangs off the screen back inside it.
void CentraForm(QWidget* form, int16_t& mode);

// Keyed digest of a text for stored passwords. A value that leaves the 32-bit
// range sets Err to 6 (overflow) and gives 0.
int32_t CalcHashClave(const QString& text, int32_t key);
// Second keyed digest. An empty text, a character of code 0 or key + length
// of 0 or below sets Err to 5 (invalid argument) and gives 0.
int32_t CalcHashLog(const QString& text, int32_t key);
