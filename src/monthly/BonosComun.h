#pragma once
// What the three bonus windows (non-centralised bonuses, centralised
// bonuses, bonus types) show alike: the tax and contribution classes, the LRE
// earnings items, the amounts by value type and the words of their columns.
#include <QString>

class ComboBox;
class FEd3Grid;
struct MesGridCol;

// Classes 1 "Imp. y Trib." ... 4 "Imp. y no Trib." (short, in the grids) and
// their long texts (tool tips); "" for 0 or a code out of range.
QString TxtClaseBono(int clase);
QString TxtClaseBonoLarga(int clase);
// The list of the "Tipo bono" column: the four short texts, valued 1 to 4.
void FillListaClases(ComboBox* cb);
// The list of the "Tipo LRE" column: an empty item (0), "(ninguno)" (-1),
// then every LRE earnings item by its code.
void FillListaLre(ComboBox* cb);
// The text of an LRE code: the item's text, "(ninguno)" below 0, "" for 0.
QString TxtCodLre(int codLre);
// An amount as the grids show it: "% SB" (4) as a percentage with two
// decimals, pesos (2) without decimals, other types with two decimals.
QString FmtMontoBono(double monto, int tipoValor);
// The typed amount as stored: a percentage of "% SB" as a fraction.
double MontoBonoDb(const QString& texto, int tipoValor);
// An amount as it is typed again: no thousands signs, the regional decimal sign.
QString TxtMontoPlano(double v);
// The text of a proportionality code: "No", "Si", "Sin Vacac." (other codes as numbers).
QString TxtProporc(long v);
// A hidden code column of the bonus grids (a class, a value type): shown as
// stored, NULL as 0, so a row never looks as if it had none.
MesGridCol ColBonoCodigo(const char* campo);
// The info line of the current cell: its column caption, and the LRE code
// after the "Tipo LRE" column's caption.
QString InfoCeldaBono(FEd3Grid* grid, int colTipoLre, int colCodLre);
// Tool tips of the flag columns.
extern const char* const kTipSemCorrida;
extern const char* const kTipGratif;
extern const char* const kTipHExtra;
extern const char* const kTipProporc;
// The mark of the net-pay adjustment bonus after its description.
extern const char* const kMarcaAjuste;
extern const char* const kMsgOrdenColumnas;  // "Debe ingresar ordenadamente por columna los datos"
