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

#include "Db.h"
#include "MesBusqueda.h"
#include "TablaMes.h"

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

// One column of the column table.
struct MesGridCol {
  enum Editor { Ninguno, Texto, Numero, Lista, SiNo, Fecha };
  QString titulo{};
  int ancho = 0;        // twips; 0 hides the column
  int alinea = 1;       // flex alignment (1 left, 4 centre, 7 right)
  Editor editor = Ninguno;
  int maxLen = 0;       // Texto/Numero/Fecha: longest text typed
  int decimales = -1;   // Numero: shown with that many decimals, regional signs (-1: as stored)
  double escala = 1;    // Numero: shown = stored × escala (a rate stored as a fraction shows ×100)
  QString campo{};      // database column the row source reads and the writer stores ("" none)
  bool vacioNull = true;  // a blank cell is stored NULL; false: one blank (text) or 0 (number)
  bool bloqueada = false; // never edited
  bool graba = true;      // false: read only (a name joined from another table)
  QString valorSql{};     // the value in the statements ("" a plain ?): "COALESCE(?,' ')"
  // Instead of the editor kind's own conversions (a RUT shown formatted,
  // stored as its number).
  std::function<QString(const QVariant&)> aTexto{};
  std::function<QVariant(const QString&)> aDb{};
  // This column's kind under another heading and database column (columns
  // alike but for those).
  MesGridCol Como(const QString& t, const QString& c) const {
    MesGridCol x = *this;
    x.titulo = t;
    x.campo = c;
    return x;
  }
};

// A plain column: heading (UTF-8), width in twips, flex alignment.
inline MesGridCol ColSimple(const char* titulo, int ancho, int alinea,
                            MesGridCol::Editor editor = MesGridCol::Ninguno) {
  return MesGridCol{.titulo = QString::fromUtf8(titulo), .ancho = ancho, .alinea = alinea, .editor = editor};
}

// The kinds of column the month windows share. Each names the database
// column it reads and writes (the store's, TablaMes.h).
// An amount typed in the regional format and shown with decimales decimals
// (pesos: 0); a blank cell is stored 0 unless vacioNull.
MesGridCol ColMesMonto(const char* titulo, int ancho, const QString& campo, int decimales = 0, bool vacioNull = false);
// A whole number (a day of the month, a count of instalments): shown as
// stored, a typed one rounded; a blank cell stored 0 unless vacioNull.
MesGridCol ColMesEntero(const char* titulo, int ancho, const QString& campo, bool vacioNull = false);
// A hidden code: the employee's id, the chosen item of a list column
// (an institution, a type), a Yes/No stored as 1/0 beside its shown text.
// Read and written as a whole number; blank stored as 0 unless vacioNull.
MesGridCol ColMesCodigo(const QString& campo, bool vacioNull = false);
inline MesGridCol ColMesIdEmpl() { return ColMesCodigo(QStringLiteral("idEmpl")); }

// The row writer: which table, which fixed columns every statement binds,
// which column holds the stored row's identity.
struct MesGridEscritor {
  QString tabla{};
  QStringList camposFijos{};   // bound first in INSERT and in every WHERE (AnoMes, idEmpresa ...)
  QVariantList valoresFijos{};
  QString campoId{};           // the stored row's identity, in the frame's key column
  bool borradosPrimero = false;  // "D" rows before the others
  int colPrueba = -1;          // rows empty in this column are skipped (-1: none)
  // Values no column shows: (database column, value of a row).
  std::vector<std::pair<QString, std::function<QVariant(int row)>>> extra{};
  // The column whose values the change touches (an employee, a zone): for
  // "U" and "D" rows the stored row's value is read first, so the one it had
  // before the change is touched too ("" none).
  QString campoTocado{};
  int colTocado = -1;
};

// The guards and hooks of a save.
struct MesGridGuarda {
  long privilegio = 0;         // checked in the action (0: none)
  QString msgNoBuscado{};      // shown when the rows are not those of the month in the bar
  bool cerradoSiempre = false; // a closed month refuses even without changes
  std::function<bool()> valida{};  // the window's checks of every row
  // Inside the transaction, after the rows: the payslips the change makes
  // stale (tocados: the values of colTocado the rows had or got).
  std::function<void(GrabaTx& tx, const QList<long>& tocados)> invalida{};
  // After the commit (notices).
  std::function<void()> avisos{};
};

// The invalidation of a month window whose rows are employees: inside tx,
// the stored payslip of each employee-month touched goes (BorraLiqPorCambio,
// its notice waiting for the commit); a deletion that fails marks tx failed.
// nombre gives the employee's name for the notice.
void InvalidaEmpleadosMes(GrabaTx& tx, const QString& origen, long idEmpresa, long anoMes,
                          const QList<long>& empleados, const std::function<QString(long idEmpl)>& nombre);

class MesGrid {
 public:
  // conEdicion false: the window keeps the grid's edit hooks of its own
  // (the column table, row source, writer and save still serve it).
  MesGrid(FEd3Grid* grid, int keyCol, int flagCol, bool conEdicion = true);
  ~MesGrid();
  MesGrid(const MesGrid&) = delete;
  MesGrid& operator=(const MesGrid&) = delete;

  FEd3Grid* Grid() const { return grid_; }
  int KeyCol() const { return keyCol_; }
  int FlagCol() const { return flagCol_; }
  int FirstRow() const;

  // The column table: columns, widths, headings, alignments and list columns.
  void DefineColumnas(const std::vector<MesGridCol>& cols);
  // The usual grid of a month window: filasFijas heading rows, no fixed
  // column, the standard alignments, then cols (up to nCols, hidden after
  // those given) as the column table.
  void DefineGrilla(std::vector<MesGridCol> cols, int nCols, int filasFijas = 1);
  const std::vector<MesGridCol>& Columnas() const { return cols_; }
  // A cell's text from a stored value and back, by the column table.
  QString Texto(int col, const QVariant& v) const;
  QVariant Valor(int row, int col) const;

  // State of the rows shown.
  bool MesCerrado = false;
  QString MsgCerrado;  // shown when an edit is refused in a closed month
  bool Buscado = false;
  long AnoMesBuscado = 0;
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
  QString Flag(int row) const;
  bool FilaVisible(int row) const;
  bool HayCambios() const;
  // The last data row holding text in column col, FirstRow()-1 when none.
  int UltimaFilaCon(int col) const;

  // The row source: the rows of sql (bound values) one per record, each
  // column with a database column filled through the column table, the key
  // column from the writer's identity column; with copia the rows have no
  // key and are flagged "I". llena (may be empty) fills the rest. At least
  // filasVacias empty rows follow (GridFillRows; -1: the window fills it).
  void Carga(const QString& sql, const QVariantList& values, const QString& campoId, bool copia, int filasVacias,
             const std::function<void(int row, const RsPtr& rs)>& llena = {});
  // One record into one row by the column table.
  void LlenaFila(int row, const RsPtr& rs);

  // The row writer inside tx: every flagged row (with text in colPrueba) by
  // its flag, in row order ("D" first with borradosPrimero). Returns the
  // values of the writer's colTocado the rows had or got.
  QList<long> Escribe(GrabaTx& tx, const MesGridEscritor& e);
  // The save of a window's "Aceptar": the guards (privilege with
  // kMsgSinPrivGrabar; with changes to write, the searched month and the
  // closed month), the edit under way committed, g.valida, then under the
  // wait cursor and in one transaction the replaced items (item grids), the
  // rows and g.invalida; after the commit the flags are cleared and g.avisos
  // runs. True when everything was stored; on failure the message of the
  // failed save and the grid as it was.
  bool Guarda(const MesGridEscritor& e, const MesGridGuarda& g);

  // Saving with the window's own statements: opens a transaction, runs
  // BorraReemplazo(Reemplazo) when a copy left stored rows to delete, then
  // antes() (may be empty: deletions that must precede the rows), calls
  // escribe(row, flag, newKey) for every flagged row with text in column
  // testCol from the top (it writes the row; it returns false on failure
  // and may set newKey to the key of a row it inserted), then extra() (may
  // be empty) and commits. After the commit the flags are cleared and new
  // keys written; on any failure everything is rolled back and the grid is
  // untouched. The deletion notices of stale payslips follow the commit (or
  // are dropped). After the commit Reemplazo is empty.
  bool Graba(int testCol, const std::function<bool(int row, const QString& flag, long& newKey)>& escribe,
             const std::function<bool()>& extra, const std::function<bool()>& antes = {});
  // Steps of a window's statements inside Graba: a statement with bound
  // values (debeTocar: one that finds no row fails too, another user deleted
  // it), and the deletion of an employee-month's stored payslip
  // (BorraLiqPorCambio, its notice after the commit). On failure Falla keeps
  // the cause and MuestraFalla shows it after the rollback: "No se pudieron
  // grabar los cambios; no se guardó ninguno." and the cause.
  bool Ejecuta(const QString& sql, const QVariantList& values, bool debeTocar = false);
  bool InvalidaEmpleado(const QString& origen, long idEmpl, long anoMes, const QString& nombre);
  // The same with the notice of the deletion only when conAviso (a window
  // that silences it for the rest of its life).
  bool InvalidaEmpleadoAviso(const QString& origen, long idEmpl, long anoMes, const QString& nombre, bool conAviso);
  QString Falla;
  void MuestraFalla() const;

  // ---- The row written by its table's store ----
  // A window whose rows are rows of one month table (TablaMes.h) names the
  // store once: the versioned columns become the table's (less those the
  // payroll run computes, TablaMes::alActualizar), and EscribeFila
  // writes a row from its cells. Each column of the column table whose
  // database column belongs to the table (or is its month) gives its value
  // (Valor, so the column's conversions hold), the key column the stored
  // identity; valores may add what the cells don't show or change what they
  // give (a value written on insert only). After a write the stored payslip
  // of the row's employee (colIdEmpl) in the month goes, unless invalida says
  // the change leaves it as it was; the notice names the employee of
  // colNombre and the window origen.
  struct Almacen {
    const TablaMes* tabla = nullptr;
    QString origen;
    int colIdEmpl = -1;  // -1: the rows are no employee's (no payslip goes)
    int colNombre = -1;
    std::function<void(int row, const QString& flag, FilaMes& f)> valores{};
    std::function<bool(int row, const QString& flag)> invalida{};
  };
  void DefineAlmacen(const Almacen& a);
  const TablaMes* Tabla() const { return almacen_.tabla; }
  // The row's write inside Graba (the writer Acepta derives when a window
  // passes none): the row as a store row, written by its flag into month
  // anoMes, then its payslip.
  bool EscribeFila(int row, const QString& flag, long anoMes);
  // The runner of a store's statements inside Graba: an UPDATE or DELETE of
  // a loaded row (id > 0) with the version check, an INSERT as it stands.
  EjecutaMes Ejecutor();
  // The store row the cells of row give (flag as EscribeFila's).
  FilaMes FilaDe(int row, const QString& flag) const;

  // ---- Rows another workstation changed meanwhile ----
  // A save writes over a loaded row only while the row still holds what the
  // load read: the UPDATE or DELETE of a "U" or "D" row also compares the
  // row's versioned columns with the values read, NULL-safe and as stored
  // (no text re-encoded, no number re-parsed from the cell), so it finds no
  // row once another workstation changed the row since the load, at the same
  // instant included (the statement waits for the other's commit and then
  // compares). The save then fails whole with MsgFilaModificada(), or with
  // the deletion's message when the row is gone. tabla and campoId name the
  // written table and its identity; campos its columns, as the row source
  // reads them under the same names. Set before the first load.
  void Versiona(const QString& tabla, const QString& campoId, const QStringList& campos);
  // Keeps the versioned columns of the record loaded into row (Carga does
  // it; a window that fills its rows itself calls it for each record).
  void LeeVersion(int row, const RsPtr& rs);
  // A window's own UPDATE or DELETE of the stored row of row inside Graba:
  // sql ends with its WHERE, to which the comparison is added. A DELETE of
  // a row already gone passes.
  bool EjecutaFila(int row, const QString& sql, const QVariantList& values);
  // The same for the stored row of key id (a row the grid no longer shows:
  // one a copy of the month before replaces).
  bool EjecutaId(long id, const QString& sql, const QVariantList& values);

  // Prints the shown columns on target, landscape, with the titles; the
  // first column repeats on every band. The grid keeps its current cell and
  // scrolling. Result of the grid printer.
  int Imprime(const QStringList& titulos, PrintTarget& target);
  // Copies the shown rows and columns after the title lines (CRLF-joined):
  // hidden columns (keys, flags) and deleted rows stay out.
  long Copia(const QStringList& titulo);

  // ---- Copies of the month before ----
  // The stored rows that give way to a copy of the month before, deleted at
  // the save: the item grids keep their items here (deleted by the writer of
  // Guarda); the other windows keep what BorraReemplazo deletes (the rows'
  // keys, or the employees whose rows go). A later copy adds to the list; a
  // new search must clear it (the rows shown are the stored ones again).
  QList<long> Reemplazo;
  // Inside Graba's transaction, before anything else: deletes the rows of
  // Reemplazo (and the payslips they make stale); false fails the save.
  std::function<bool(const QList<long>& reemplazo)> BorraReemplazo;
  // The BorraReemplazo of a window whose rows are employees' items with a key
  // of their own (bonuses, loans ...): the rows of those keys in the open
  // company's searched month go from tabla, and so does the stored payslip of
  // each of their employees (origen names the window in the notice and log).
  // With tabla the versioned one, each loaded row goes only while it holds
  // what the load read (as EjecutaId): by its key when campoId is the
  // versioned identity; when campoId is "idEmpl", the rows ReemplazaFilaDe
  // kept for each employee first, then any other row of the employee.
  void BorraFilasDeEmpleados(const QString& tabla, const QString& campoId, const QString& origen);
  // A stored row (key idFila) of employee idEmpl giving way to a copy: the
  // employee joins Reemplazo and the row's key is kept, so that its deletion
  // compares the row with what the load read. The first one after a search
  // or a save forgets those kept before.
  void ReemplazaFilaDe(long idEmpl, long idFila);
  // The kept keys of employee idEmpl's rows (ReemplazaFilaDe).
  QList<long> FilasReemplazadas(long idEmpl) const;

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
  struct Items {
    int colItem = 0, colUltima = 0, colItemKey = 0;
    QString tabla, campoItem;  // e.g. ComisAfp, idAfp
  };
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
  FEd3Grid* grid_;
  int keyCol_, flagCol_;
  std::map<int, Toggle> toggles_;
  MueveMesSig mueve_;
  void CambiaMueveMesSig(int row);
  std::map<int, std::function<void(int&)>> filtros_;
  QPointer<QObject> llena_;  // the resize filter of LlenaAlCrecer
  // Versioned rows: what the load read, by the row's key; what this save's
  // own writes left in them (kept once the save commits).
  struct Version {
    QString tabla, campoId;
    QStringList campos;
  } version_;
  std::map<long, QVariantList> leidos_, releidos_;
  std::map<long, QList<long>> filasReemplazo_;  // employee: keys of its replaced rows
  // The comparison of the stored row id with what was read (empty when the
  // row was never read), its values appended to vals.
  QString DondeSinCambio(long id, QVariantList& vals) const;
  // After an UPDATE or DELETE of the stored row id that touched n rows: a
  // row not found fails (tx or Falla) unless a deletion finds it gone; an
  // updated row's new values are read for the next save.
  QString FaltaFila(long id, long n, bool borra, const std::function<RsPtr(const QString&, const QVariantList&)>& abre);
  void ConfirmaVersiones(bool ok);
  // The stored payslips of the employees whose rows a copy replaced.
  bool InvalidaReemplazados(const std::vector<std::pair<long, QString>>& empleados, const QString& origen);
  std::vector<MesGridCol> cols_;
  Almacen almacen_;
  MesBusqueda barra_;
  Items items_;
  QWidget* ventana_ = nullptr;
};

// The window skeleton: the dialog's name, title and fixed frame, the month
// bar on top (when barra), the grid ("Grid") with the button column on its
// right: arriba's buttons from the top, abajo's at the foot (the last one is
// the cancel button, which closes the window). With botonesAbajo the buttons
// stand in a row under the grid instead, arriba's on the left and abajo's on
// the right. Returns the main column, for what goes above or under the
// grid; columnaGrid holds the grid alone (what goes under the grid but not
// under the buttons), botones the button column (or row). With
// redimensionable the window may be resized and maximised (the layout
// follows; MesGrid::LlenaAlCrecer fills the grid with rows); otherwise its
// size is fixed.
struct MesGridBoton {
  QString nombre, texto;
};
struct MesGridVentana {
  QVBoxLayout* columna = nullptr;
  QVBoxLayout* columnaGrid = nullptr;
  QBoxLayout* botones = nullptr;
  MesBusqueda barra;
  FEd3Grid* grid = nullptr;
  std::vector<CommandButton*> arriba, abajo;
  // The window's own members for the month bar and the grid.
  void Toma(ComboBox*& ano, ComboBox*& mes, CommandButton*& buscar, FEd3Grid*& g) const {
    ano = barra.ano;
    mes = barra.mes;
    buscar = barra.buscar;
    g = grid;
  }
};
MesGridVentana ArmaMesGridVentana(QDialog* dlg, const QString& nombre, const QString& titulo, bool barra,
                                  const std::vector<MesGridBoton>& arriba, const std::vector<MesGridBoton>& abajo,
                                  const MesBusquedaOpc& opc = {}, bool botonesAbajo = false,
                                  bool redimensionable = false);

// The skeleton of a window of employees' month items: the month bar with
// the cost centre (and the calculator when asked), then "&Copiar mes
// anterior" (unless sinCopia), "&Eliminar", "&Imprimir", "Copiar", the
// window's own buttons (w.arriba after those), "Aceptar" and "Cancelar";
// resizable. Toma hands the standard buttons to the window's members.
struct MesItemBotones {
  CommandButton *copia = nullptr, *elimina = nullptr, *imprime = nullptr, *copiaExcel = nullptr;
  CommandButton *acepta = nullptr, *cancela = nullptr;
  std::vector<CommandButton*> propios;
  void Toma(CommandButton*& copy, CommandButton*& del, CommandButton*& prt, CommandButton*& copyExcel,
            CommandButton*& ok, CommandButton*& cerrar) const {
    copy = copia;
    del = elimina;
    prt = imprime;
    copyExcel = copiaExcel;
    ok = acepta;
    cerrar = cancela;
  }
};
MesGridVentana ArmaMesItemVentana(QDialog* dlg, const QString& nombre, const QString& titulo,
                                  const std::vector<MesGridBoton>& propios, MesItemBotones& b,
                                  bool sinCopia = false, bool conCalculadora = false);

// The foot several month windows put on the skeleton: the info line
// ("tx_Info") under the grid and the row count ("La_nRec") at the foot of the
// buttons, level with the grid's bottom.
struct MesGridPie {
  TextBox* info = nullptr;
  Label* cuenta = nullptr;
};
MesGridPie ArmaMesGridPie(QDialog* dlg, MesGridVentana& w);

// The save of a maintenance grid's marked rows with the window's own
// statement per row: under the wait cursor and in one transaction, each row
// whose flag column holds "I", "U" or "D" gets the statement sentencia(row,
// flag) gives, in row order (the "D" rows first when borradosPrimero), until
// one fails; the end as GrabaTx::CommitVentana. True when all was stored.
struct SqlFila {
  QString sql;
  QVariantList values;
};
bool GrabaFilasMarcadas(FEd3Grid* grid, int colFlag, bool borradosPrimero,
                        const std::function<SqlFila(int row, const QString& flag)>& sentencia);
