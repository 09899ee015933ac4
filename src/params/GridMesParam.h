#pragma once
// The month grids of the shared parameter windows ("Tasas de Cotización de
// las AFP y SIS", "Parámetros de Rebaja por Zonas Extremas"): one row per
// item chosen in the list column, typed columns after it, and in hidden
// columns the item's key, the stored row's id and the row's change flag; the
// month is chosen in two lists and loaded with the search button. Editing,
// copying the month before, deleting and saving work alike in both.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "Db.h"

class ComboBox;
class CommandButton;
class FEd3Grid;
class GrabaTx;
class QWidget;

struct GridMesDef {
  FEd3Grid* grid = nullptr;
  ComboBox* ano = nullptr;
  ComboBox* mes = nullptr;
  CommandButton* buscar = nullptr;
  int colNombre = 0;  // the list column; the typed ones follow it up to colUltima
  int colUltima = 0;
  int colKey = 0, colId = 0, colFlag = 0;
  QString tabla, campoId, campoKey;  // e.g. ComisAfp, idComisAFP, idAfp
};

// Ctrl+C copies the grid under the window's title and the month; choosing
// another year or month turns the grid off until the search.
void GridMesConecta(const GridMesDef& d, QWidget* ventana);
// The grid on and the search button off, or the other way round.
void GridMesActivo(const GridMesDef& d, bool on);
// From the first pending change on the lists stay on the month shown.
void GridMesFija(const GridMesDef& d, long anoMes);
// The rows of anoMes from sql (one ? for the month): a row per record with the
// stored id, or marked "I" when copia; llena fills the columns besides the
// key, id and flag. Three empty rows follow.
void GridMesCarga(const GridMesDef& d, const QString& sql, long anoMes, bool copia,
                  const std::function<void(int row, const RsPtr& rs)>& llena);
// The kind of edit a cell gets (FEd3Grid::EditNone, EditList, EditText): the
// list column once the row above has its first value, a typed column once the
// one before it has a value; on a closed month none, with msgCerrado. Editing
// the last row adds one.
int GridMesTipoEdicion(const GridMesDef& d, int row, int col, bool mesCerrado, const QString& msgCerrado);
// A choice of the list column already on another row is refused with
// msgRepetido (false); otherwise the row takes the item's key.
bool GridMesValidaNombre(const GridMesDef& d, int row, const QString& text, const QString& msgRepetido);
// After an edit: the row marked changed and the month fixed.
void GridMesMarcaCambio(const GridMesDef& d, int row, long anoMes);
// "Copiar mes anterior" before the rows of origen are loaded: false (with its
// message) when origen has none or the user keeps the rows shown; the keys of
// the stored rows that give way to the copy join reemplazo.
bool GridMesPreparaCopia(const GridMesDef& d, QWidget* ventana, long origen, QList<long>& reemplazo);
// "Eliminar": the current row, once the user confirms pregunta + its name +
// " ?", marked for deletion and the month fixed; on a closed month msgCerrado.
void GridMesEliminaFila(const GridMesDef& d, long anoMes, bool mesCerrado, const QString& msgCerrado,
                        const QString& pregunta);
// The changes of anoMes written in tx: the month's rows of the replaced keys
// go, then each row marked "I" is inserted, "U" updated and "D" deleted;
// campos are the table's columns besides AnoMes and the key, valores(row)
// their values. Returns the keys touched: the replaced ones, each changed
// row's and the one its stored row had before.
QList<long> GridMesGraba(GrabaTx& tx, const GridMesDef& d, long anoMes, const QList<long>& reemplazo,
                         const QStringList& campos, const std::function<QVariantList(int row)>& valores);
