#pragma once
// Codes of the advanced cost centres (table CCostosAdv). A centre's code is
// one two-digit part per level from the top, then "00" for each deeper level
// of the tree ("0103000000": the third child of 01, shown 01-03-00-00-00).
// First-level parts are numbered over the whole database, so a code prefix
// belongs to one company: the proposal of a code, the test for a code in use
// and the renumbering of a move carry no company condition. Everything else
// works on the open company (gIdEmpresa) and its settings (gCCostosAdvCfg).
#include <QString>
#include <cstdint>

// One centre as the tree window and the editor exchange it.
struct RegCCostoAdv {
  int32_t IdCCostoAdv = 0;  // 0: not created yet
  QString Descripcion;
  // To the editor: the parent's (new) or the centre's (edit) code without
  // separators, "*" for the root; back from it: the code as shown.
  QString Codigo;
  QString Nombre;
  int16_t Nivel = 0;
  int32_t idPadre = 0;      // 0 under the root
  int32_t NivelPadre = 0;
};

// The next free code under the parent (Codigo = the parent's code without
// separators or "*", Nivel = the new level, idPadre = the parent), shown
// with the mask; "" after the message when the parent is full.
QString NextCodCCostoAdv(const RegCCostoAdv& r);
// A shown code or node key without its "-" and outer blanks ("*" stays).
QString StripCodCCostoAdv(const QString& codigo);
// A stored code shown in two-digit groups joined by "-".
QString FmtCodCCostoAdv(const QString& codigo);
// The stored code of a centre; "" when there is no such centre.
QString GetCodCCostoAdv(long idCCostoAdv);
// The condition that selects the centre of a shown code and every centre
// below it (its trailing zero groups dropped). An empty code selects nothing.
QString SqlRamaCCostoAdv(const QString& codigo);
// The code prefix SqlRamaCCostoAdv compares (digits only).
QString PrefijoRamaCCostoAdv(const QString& codigo);
// The descriptions from the first level down to the centre, proper-cased and
// joined by " / "; "" when the centre does not exist.
QString PathCCostoAdv(long idCCostoAdv);
// Typed codes: digits, "-" and the editing keys pass; any other key beeps
// and becomes 0.
void KeyFiltCodCCostoAdv(int& key);
