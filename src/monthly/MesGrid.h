#pragma once
// The frame shared by the month grids: one editable grid of one month of the
// open company, one row per employee (or item), with hidden key and flag
// columns. The window that owns it supplies the per-column rules; the frame
// keeps what every such window does alike:
//   - the searched state: the month and filter the rows belong to. Changing
//     a filter control marks the grid stale; writing is refused until the
//     next search (Buscado, AnoMesBuscado);
//   - the closed month: every edit is refused with the window's message;
//   - editing: hidden and fixed columns never open; Yes/No toggle columns
//     switch without an editor; the window's before-edit and validate hooks
//     decide the rest; an accepted edit flags the row ("I" without a key,
//     "U" otherwise), grows the grid at its last row and calls EditAceptado;
//   - saving by flags in one transaction (Graba): the window's statement per
//     row; the flags and new keys reach the grid only after the commit, so a
//     failure leaves the grid, its flags and the database as they were;
//   - printing through the shared grid printer and copying to the clipboard
//     with a title block; columns of width 0 are left out of both.
#include <QString>
#include <QStringList>
#include <functional>
#include <set>
#include <vector>

class FEd3Grid;
class PrintTarget;

class MesGrid {
 public:
  MesGrid(FEd3Grid* grid, int keyCol, int flagCol);

  FEd3Grid* Grid() const { return grid_; }
  int KeyCol() const { return keyCol_; }
  int FlagCol() const { return flagCol_; }
  int FirstRow() const;

  // State of the rows shown.
  bool MesCerrado = false;
  QString MsgCerrado;  // shown when an edit is refused in a closed month
  bool Buscado = false;
  long AnoMesBuscado = 0;
  // Columns from this one on are hidden data: never edited, never printed.
  int PrimeraColOculta = 1 << 30;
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
  // (0 none, 1 text, 3 list) and the maximum length.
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
  QString Flag(int row) const;
  bool FilaVisible(int row) const;
  // The last data row holding text in column col, FirstRow()-1 when none.
  int UltimaFilaCon(int col) const;

  // Saving: opens a transaction, runs antes() (may be empty: deletions that
  // must precede the rows), calls escribe(row, flag, newKey) for every
  // flagged row with text in column testCol from the top (it writes the
  // row; it returns false on failure and may set newKey to the key of a
  // row it inserted), then extra() (may be empty) and commits. After the
  // commit the flags are cleared and new keys written; on any failure
  // everything is rolled back and the grid is untouched. The deletion
  // notices of stale payslips follow the commit (or are dropped).
  bool Graba(int testCol, const std::function<bool(int row, const QString& flag, long& newKey)>& escribe,
             const std::function<bool()>& extra, const std::function<bool()>& antes = {});

  // Prints the shown columns on target, landscape, with the titles; the
  // first column repeats on every band. The grid keeps its current cell and
  // scrolling. Result of the grid printer.
  int Imprime(const QStringList& titulos, PrintTarget& target);
  // Copies the shown rows and columns after the title lines (CRLF-joined).
  long Copia(const QStringList& titulo);

 private:
  void onBeforeEdit(int row, int col, int& kind);
  void onValidate(int row, int col, QString& text, int& cancel);
  FEd3Grid* grid_;
  int keyCol_, flagCol_;
  std::map<int, Toggle> toggles_;
};
