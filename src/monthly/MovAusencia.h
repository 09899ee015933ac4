#pragma once
// The Previred movement kept beside a row of days not worked (DiasLibres) or
// of a medical leave (Licencias): the row holds the movement's id in its
// IdMovPersonal. Two rows with the same employee, code and dates share one
// movement (the store never writes a second identical row), so a movement
// is rewritten or deleted only when no other row of the company refers to
// it. Both routines run inside the caller's save transaction.
#include <QString>
#include <cstdint>

// The row that refers to the movement: its table, its key column and its key
// (0 for a row not stored yet).
struct FilaMov {
  QString tabla;
  QString campoId;
  long id = 0;
};

// The movement the row must keep for (tipoMov, desde, hasta), tipoMov 0
// meaning none: the row's own movement rewritten when it refers to one that
// no other row shares, else the identical movement found or a new one; the
// movement it leaves is deleted when no other row refers to it. The id to
// store in the row (0 none); -1 when a statement failed or the store refused
// the movement, -2 when a code-3 movement would span two months.
long GrabaMovFila(long idMov, long idEmpl, int16_t tipoMov, long desde, long hasta, const FilaMov& fila);

// The row no longer refers to idMov (deleted, or its kind records none):
// the movement goes when no other row of the company refers to it. False
// when a statement failed.
bool SueltaMovFila(long idMov, long idEmpl, const FilaMov& fila);
