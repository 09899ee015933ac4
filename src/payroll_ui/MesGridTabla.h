#pragma once
// The column table of the month-grid frame and what it stores: the columns
// (MesGridCol), the row filler from a query, the searched and closed state,
// and the one save path of a window's rows: its table's store (TablaMes.h)
// or the column table's writer, the comparison with what the load read
// (rows another workstation changed), the rows a copy of the month before
// replaces and the payslips the change makes stale, all in one transaction.
// MesGrid adds the editing of the grid on top of it.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "Db.h"
#include "TablaMes.h"
#include "VersionMes.h"

class FEd3Grid;
class GrabaTx;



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
// A text typed up to maxLen characters (longer pasted ones cut); a blank
// cell stored NULL unless vacioNull is false (then one blank).
MesGridCol ColMesTexto(const char* titulo, int ancho, const QString& campo, int maxLen, bool vacioNull = true);
// What a stored code shows (a unit, a kind, an item of a list), read from
// campo and never written: the code itself is a hidden ColMesCodigo column.
MesGridCol ColMesMuestra(const char* titulo, int ancho, int alinea, const QString& campo,
                         const std::function<QString(const QVariant&)>& texto);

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

class MesGridTabla {
 public:
  MesGridTabla(FEd3Grid* grid, int keyCol, int flagCol) : grid_(grid), keyCol_(keyCol), flagCol_(flagCol) {}
  MesGridTabla(const MesGridTabla&) = delete;
  MesGridTabla& operator=(const MesGridTabla&) = delete;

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
  // The rows are inputs of the open company's month AnoMesBuscado, which a
  // close holds back (the month windows, MesVentana); false: rows of no
  // month, or of none a close holds (the alerts).
  bool MesDeEmpresa = false;
  // The month was closed when searched and the guard released it (a user
  // with privileges 32 and 512 who answered Yes): the save may write it.
  bool MesLiberado = false;
  // After a save found the month closed since the search (MesCerrado now
  // set): the window's controls as on a closed month (MesVentana's).
  std::function<void()> AlCerrarse;

  // The flag of a row ("I", "U", "D" or empty) and whether any row or a copy
  // waits to be stored.
  QString Flag(int row) const;
  bool HayCambios() const;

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

  // Saving with the window's own statements: opens a transaction; with
  // MesDeEmpresa, first checks the month inside it (MesCerradoEnTx, released
  // only with MesLiberado): a month closed since the search (another
  // workstation's close) stores nothing and the save fails with MsgCerrado;
  // a user whom the closed-month guard may release is then asked as a search
  // of a closed month asks him (ChkMesCerradoAlGrabar, which logs the
  // outcome): Yes saves (MesLiberado), No, or a user without the right,
  // leaves the window as on a closed month (MesCerrado), what was typed still
  // shown. A check whose read of the month failed fails the save with what
  // happened (MsgFallaLecturaMes), never as a close. Then it runs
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
  // An INSERT ... VALUES of one row inside Graba: the new row's identity
  // (column campoId), 0 on failure (Falla keeps the cause).
  long EjecutaNuevo(const QString& sql, const QVariantList& values, const QString& campoId);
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
  // Why text, typed or pasted whole in the cell (row, col), is outside the
  // domain of the store's column the grid column writes (a number, read under
  // the regional signs; the row's code of its kind from the column that
  // writes it): the store's wording, "" when it may be stored or the column
  // writes no number of the store. The frame asks it at each edit and of
  // each written cell at the save (EscribeFila), so no window lets a cell
  // through that the store refuses.
  QString CeldaFuera(int row, int col, const QString& text) const;
  // Every cell of the rows to write (flagged, not deleted) by CeldaFuera: the
  // first refusal is shown, the cell selected, and false; nothing is written.
  bool CeldasDentro() const;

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
  // With a store (DefineAlmacen) the marked row's month goes with the row
  // (AnoMes, versioned too), and the stored payslip of its employee in the
  // month after goes as well.
  void SetMueveMesSig(const MueveMesSig& m);
  bool EsMueveMesSig(int col) const { return mueve_.col >= 0 && col == mueve_.col; }
  long MesDestino(int row) const;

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
  // The same with the columns of store t (VersionMes::CamposDe): a window
  // that writes its rows through the store with a writer of its own.
  void VersionaTabla(const TablaMes& t);
  // Keeps the versioned columns of the record loaded into row (Carga does
  // it; a window that fills its rows itself calls it for each record).
  void LeeVersion(int row, const RsPtr& rs);
  // The same for the stored row id (a window whose grid row holds several
  // stored rows, or whose key column is not the row's identity).
  void LeeVersionId(long id, const RsPtr& rs);
  // Whether the stored row id was loaded (LeeVersion) and is compared.
  bool Leida(long id) const { return version_.Leida(id); }
  // A window's own UPDATE or DELETE of the stored row of row inside Graba:
  // sql ends with its WHERE, to which the comparison is added. A DELETE of
  // a row already gone passes.
  bool EjecutaFila(int row, const QString& sql, const QVariantList& values);
  // The same for the stored row of key id (a row the grid no longer shows:
  // one a copy of the month before replaces).
  bool EjecutaId(long id, const QString& sql, const QVariantList& values);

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
  // versioned identity; when campoId is "idEmpl", only the rows
  // ReemplazaFilaDe kept for each employee (a row another workstation added
  // to the employee's month after the load stays).
  void BorraFilasDeEmpleados(const QString& tabla, const QString& campoId, const QString& origen);
  // A stored row (key idFila) of employee idEmpl giving way to a copy: the
  // employee joins Reemplazo and the row's key is kept, so that its deletion
  // compares the row with what the load read. The first one after a search
  // or a save forgets those kept before.
  void ReemplazaFilaDe(long idEmpl, long idFila);
  // The kept keys of employee idEmpl's rows (ReemplazaFilaDe).
  QList<long> FilasReemplazadas(long idEmpl) const;

  // ---- Item grids of the shared month tables (AFP rates, zone rebates) ----
  // One row per item chosen in the list column colItem; the item's key in
  // colItemKey; the typed columns follow the list column up to colUltima.
  struct Items {
    int colItem = 0, colUltima = 0, colItemKey = 0;
    QString tabla, campoItem;  // e.g. ComisAfp, idAfp
  };

 protected:
  FEd3Grid* grid_;
  MueveMesSig mueve_;
  int keyCol_, flagCol_;
  Items items_;
  std::vector<MesGridCol> cols_;

 private:
  // Versioned rows: what the load read, by the row's key; what this save's
  // own writes left in them (kept once the save commits).
  VersionMes version_;
  std::map<long, QList<long>> filasReemplazo_;  // employee: keys of its replaced rows
  // The one transaction of every save of the rows (Graba, Guarda): under
  // tx, the rows a copy replaced (BorraReemplazo), then escribe; committed
  // when both passed and tx holds no failure, otherwise rolled back with
  // the cause in Falla (the failed statement's, or tx's). After the commit
  // hecho updates the grid (flags, new keys), the copy's list is emptied and
  // the notices of the stale payslips shown; after a failure they are
  // dropped. cerrado: the failure was the month closed (MesDeEmpresa).
  // The versioned columns of the store: its own but the computed ones, and
  // the month when a row can move to the next one.
  void VersionaAlmacen();
  bool Transaccion(GrabaTx& tx, const std::function<bool()>& escribe, const std::function<void()>& hecho,
                   bool* cerrado = nullptr);
  // The stored payslips of the employees whose rows a copy replaced.
  bool InvalidaReemplazados(const std::vector<std::pair<long, QString>>& empleados, const QString& origen);
  Almacen almacen_;
};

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
