#pragma once
// The frame of the month windows: one editable grid of one month (or of no
// month: unions, cost centres, branches), with hidden key and flag columns,
// the month bar on top, the button column on the right. A window is its
// column table, its row source (one SQL), its row writer (derived from the
// column table) and its own rules in hooks. The frame keeps what every such
// window does alike:
//   - the skeleton (ArmaMesGridVentana): month bar, grid, buttons;
//   - the column table (MesGridCol): heading, width, alignment, editor kind,
//     display format, database column, blank-means-NULL, locked;
//   - the searched state: the month the rows belong to (Buscado,
//     AnoMesBuscado). Changing a filter marks the grid stale;
//   - the closed month: every edit is refused with the window's message;
//   - editing: hidden and locked columns never open; Yes/No toggle columns
//     switch without an editor; the window's hooks decide the rest; an
//     accepted edit of a number column is shown in the column's format and
//     flags the row ("I" without a key, "U" otherwise);
//   - the save (Guarda): the guards in the action (privilege, searched month,
//     closed month), the window's checks, then in ONE transaction the rows by
//     their flags (INSERT/UPDATE/DELETE built from the column table, bound
//     values) and the deletion of the payslips the change makes stale; the
//     notices follow the commit. A failure rolls everything back, says so
//     and leaves the window, the grid and its flags as they were;
//   - the item grids of the shared month tables (one row per item chosen in
//     a list column: AFP rates, zone rebates): copying the month before,
//     deleting a row, a repeated item;
//   - printing through the shared grid printer and copying to the clipboard
//     with a title block; hidden columns are left out of both.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "MesBusqueda.h"
#include "MesGridTabla.h"

class ComboBox;
class CommandButton;
class FEd3Grid;
class Label;
class TextBox;
class GrabaTx;
class PrintTarget;
class QDialog;
class QBoxLayout;
class QVBoxLayout;
class QWidget;
class MesGrid : public MesGridTabla {
 public:
  // conEdicion false: the window keeps the grid's edit hooks of its own
  // (the column table, row source, writer and save still serve it).
  MesGrid(FEd3Grid* grid, int keyCol, int flagCol, bool conEdicion = true);
  ~MesGrid();
  MesGrid(const MesGrid&) = delete;
  MesGrid& operator=(const MesGrid&) = delete;


  // Columns from this one on are hidden data: never edited, never printed.
  int PrimeraColOculta = 1 << 30;
  // Empty rows added when the last row is edited (0: the window grows it).
  int FilasNuevas = 5;
  // Columns whose edit gesture switches "Si" / "" (or "Si" / "No" when
  // SiNo is set) without an editor.
  struct Toggle {
    long desdeAnoMes = 0;  // months before it refuse with msgAntes
    QString msgAntes;
    bool siNo = false;     // "Si"/"No" alternate instead of "Si"/""
  };
  void SetToggle(int col, const Toggle& t) { toggles_[col] = t; }
  bool EsToggle(int col) const { return toggles_.count(col) > 0; }

  // Hooks of the window.
  // Before a column's edit (after the frame's own checks): the editor kind
  // (0 none, 1 text, 3 list) and the maximum length. Unset: the column
  // table's editor.
  std::function<int(int row, int col, int& maxLen)> AntesEditar;
  // Checks and rewrites the typed text; false refuses (the cell keeps its text).
  std::function<bool(int row, int col, QString& text)> ValidaEdit;
  // Checks common to every column before the window's rule; false refuses.
  // The frame runs it before the closed-month check.
  std::function<bool(int row, int col)> PuedeEditarFila;
  // After a toggle switched a cell.
  std::function<void(int row, int col)> ToggleHecho;
  // After an accepted edit (not a toggle).
  std::function<void(int row, int col)> EditAceptado;

  // Flags the row as changed ("I" when it has no key).
  void MarcaFila(int row);
  bool FilaVisible(int row) const;
  // The last data row holding text in column col, FirstRow()-1 when none.
  int UltimaFilaCon(int col) const;


  // Prints the shown columns on target, landscape, with the titles; the
  // first column repeats on every band. The grid keeps its current cell and
  // scrolling. Result of the grid printer.
  int Imprime(const QStringList& titulos, PrintTarget& target);
  // Copies the shown rows and columns after the title lines (CRLF-joined):
  // hidden columns (keys, flags) and deleted rows stay out.
  long Copia(const QStringList& titulo);


  // ---- A copy that replaces or appends (loans, and later grids) ----
  // "Copiar mes anterior" over rows of the month: with an empty first row
  // the copy starts at the first data row. Otherwise pregunta is asked (Yes,
  // No, Cancel; Cancel by default): Cancel gives -1 and changes nothing; Yes
  // marks every stored row "D" (hidden, the save deletes it), No keeps them;
  // both give the row below the last one with text in colTest (deleted rows
  // included), where the copied rows go. A second copy before the next search
  // is refused with msgCopiaHecha (-1): its rows would be appended again.
  int PreparaCopiaAgrega(const QString& pregunta, int colTest, const QString& msgCopiaHecha);
  // Set by a copy, cleared by a new search.
  bool CopiaHecha = false;

  // ---- A column that moves a row to the month after ("Mes Sig.") ----
  // The column's edit gesture switches its mark: a marked cell is emptied; an
  // empty one takes "Si" once the user answers Yes to pregunta() (No by
  // default). permitido(row) may refuse with its own message. The row is
  // flagged; the month list is not fixed. MesDestino gives the month a row is
  // written to: the searched month, or the one after it when marked.
  struct MueveMesSig {
    int col = -1;
    std::function<bool(int row)> permitido;
    std::function<QString()> pregunta;
    // After the mark was switched (the row already flagged).
    std::function<void(int row)> hecho;
  };
  void SetMueveMesSig(const MueveMesSig& m) { mueve_ = m; }
  bool EsMueveMesSig(int col) const { return mueve_.col >= 0 && col == mueve_.col; }
  long MesDestino(int row) const;
  // After a save: the moved rows belong to the next month now, every mark
  // is emptied (nothing without such a column).
  void LimpiaMueveMesSig();

  // ---- Rules of the employee-item windows (savings, deductions, leaves) ----
  // Cells are filled from left to right: with OrdenColumnas a column after
  // the first whose left neighbour is empty opens no editor and says "Debe
  // ingresar ordenadamente por columna los datos" (before the window's
  // AntesEditar). A window with an order of its own calls OrdenIzqDer.
  bool OrdenColumnas = false;
  bool OrdenIzqDer(int row, int col) const;
  // Opening an editor on the grid's last row adds one empty row under it
  // and scrolls that row to the top (instead of FilasNuevas after the edit).
  bool CreceAlAbrir = false;
  // A cell that opens no editor sounds the system beep.
  bool BeepSinEditor = false;
  // The "replace" copy of the month before in a window of employees' rows:
  // when the first data row shows an employee, the user must confirm that
  // the month's rows give way (false: nothing changes); then the employee
  // (column colIdEmpl) of every stored row, deleted ones included, joins
  // Reemplazo. With BorraFilasDeEmpleados(table, "idEmpl", origin) the save
  // deletes, first, every row of those employees in the searched month.
  bool PreparaCopiaReemplaza(int colIdEmpl);

  // ---- Keys and size ----
  // A key filter of one column (KeyFiltDecimalPos, KeyFiltEntero ...): keys
  // typed on the grid or in the cell's text box while that column is current
  // pass it; a filter may drop the key (0). Columns without one take any key.
  void FiltroTecla(int col, std::function<void(int& key)> filtro);
  // The layout that follows the window's size: whenever the grid grows, it is
  // filled out with empty rows (GridFillRows, at least minimo more), except
  // while its window is minimised or a load is filling it (Cargando).
  void LlenaAlCrecer(int minimo);
  bool Cargando = false;

  // ---- Item grids of the shared month tables (AFP rates, zone rebates) ----
  // One row per item chosen in the list column colItem; the item's key in
  // colItemKey; the typed columns follow the list column up to colUltima.
  void SetItems(const MesBusqueda& barra, const Items& it, QWidget* ventana);
  // The grid on and the search button off, or the other way round.
  void Activo(bool on);
  // From the first pending change on the bar stays on the month shown.
  void FijaMes();
  // The kind of edit of an item grid's cell: the list column once the row
  // above has its first value, a typed column once the one before it has a
  // value. Editing the last row adds one.
  bool ItemEditable(int row, int col) const;
  int ItemTipoEdicion(int row, int col);
  // A choice of the list column already on another row is refused with
  // msgRepetido (false); otherwise the row takes the item's key.
  bool ItemValidaNombre(int row, const QString& text, const QString& msgRepetido);
  // "Copiar mes anterior" before the rows of origen are loaded: false (with
  // its message) when origen has none or the user keeps the rows shown; the
  // items of the stored rows that give way to the copy join Reemplazo.
  bool ItemPreparaCopia(long origen);
  // "Copiar mes anterior" of a window of employees' rows: the month before
  // the one searched holds rows of the company's active employees in table;
  // otherwise "No existen datos en el mes anterior para copiar" is said and
  // the answer is false (also when the count cannot be read).
  bool HayMesAnteriorActivos(const QString& tabla) const;
  // "Eliminar": the current row, once the user confirms pregunta + its name +
  // " ?", marked for deletion and the month fixed; on a closed month MsgCerrado.
  void ItemEliminaFila(const QString& msgCerrado, const QString& pregunta);

 private:
  void onBeforeEdit(int row, int col, int& kind);
  void onValidate(int row, int col, QString& text, int& cancel);
  std::map<int, Toggle> toggles_;
  MueveMesSig mueve_;
  void CambiaMueveMesSig(int row);
  std::map<int, std::function<void(int&)>> filtros_;
  QPointer<QObject> llena_;  // the resize filter of LlenaAlCrecer
  MesBusqueda barra_;
  QWidget* ventana_ = nullptr;
};
