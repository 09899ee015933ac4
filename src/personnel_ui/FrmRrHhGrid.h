#pragma once
// The record form of the personnel records: one modal window over one table
// of the open company's employees (driving licences, work-accident leaves,
// health examinations ...), one grid line per record joined with its
// employee. Each record form is its settings (RrHhGridCfg: caption, table,
// columns, lists, range filter, long-text column, print question) and the
// rules of its own columns (the hooks below); the form does the rest alike:
//
//   - the grid: two heading lines; the record's Id, the employee's idEmpl and
//     his name (chosen in the employee list; columns 0, 1 and 2 unless the
//     settings say otherwise), the form's columns, and last the line's mark
//     ("I", "U", "D"), kept by the month-grid frame (MesGrid); a coded
//     column shows the text of its list with the code in a hidden column, a
//     date "dd/mm/yyyy" with its day number in a hidden column, a yes/no
//     column cycles "Si", "No", " ";
//   - two modes: list mode (employee 0: the search frame, name and range) and
//     one employee (FEdit with an id: that employee's records only, no search
//     frame; a one-record form shows his one line and edits the long text in
//     the box under the grid);
//   - the search (a question first when lines were changed; their save), the
//     line checks ("En el registro " + the count of visible lines + the
//     complaint, on the failing cell), "Aceptar" (checks, then every marked
//     line in ONE transaction: a failure rolls back, says so and keeps the
//     window, its lines and marks), "&Eliminar" (the line hidden, marked "D"),
//     "&Imprimir" (the shared grid printer, the form's orientation and
//     widths), "Copiar" and Ctrl+C (caption and company over the grid);
//   - the rights: reading and printing with 8192 (the menu's rule); editing,
//     searching, deleting and saving with 8192 and 16 (8208), checked in the
//     actions too.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "MesGrid.h"

class CommandButton;
class FEd3Grid;
class Frame;
class Label;
class PrintTarget;
class TextBox;

// Grid columns every record form has in the same place.
constexpr int kRhColId = 0;    // the record's Id (empty on a line never saved)
constexpr int kRhColEmpl = 1;  // the employee's idEmpl
constexpr int kRhColNom = 2;   // the employee's name

// The rights a user needs to edit the records: 8192 "Administrar Info.
// Recursos Humanos" and 16 "Ingresar y modificar información remuneraciones".
constexpr long kPrivEditaRrHh = 8208;

// The kinds of column of the record forms (titulo: the heading of line 0).
// A hidden column: the record's Id, idEmpl, a code or a day number, stored
// as a whole number (an empty cell, or one below 0, as 0).
MesGridCol RhColOculta(const QString& campo = QString());
// The employee's name (the load's "Nombre", in proper case; never written).
MesGridCol RhColEmpleado();
// A column shown from a list or from a hidden day number (not stored itself).
MesGridCol RhColVista(const QString& titulo, int ancho, int alinea, MesGridCol::Editor editor);
// A text typed in the grid (stored trimmed; empty as one blank).
MesGridCol RhColTexto(const QString& titulo, int ancho, int maxLen, const QString& campo);
// A yes/no column: 1 "Si", 0 "No", any other stored number " "; "Si" is
// stored 1, "No" and a blank 0.
MesGridCol RhColSiNo(const QString& titulo, int ancho, const QString& campo);

// The settings of one record form.
struct RrHhGridCfg {
  QString nombre;  // the form's name ("FrmAntecedConducir")
  QString titulo;  // its caption
  QString tabla;   // its table ("RH_AntecedConducir")
  // The grid's columns in order (see above); titulo is the heading of line 0,
  // titulos2 that of line 1. A column with a database column (campo) is read
  // by the load and written by the save unless graba is false; hidden
  // columns (width 0) are bloqueada. Texto, Fecha: the text box (maxLen).
  std::vector<MesGridCol> cols;
  QStringList titulos2;
  // The record's Id, the employee's idEmpl and his name (the mark column is
  // always the last).
  int colId = kRhColId, colEmpl = kRhColEmpl, colNom = kRhColNom;
  QString camposSel;           // the form's columns in the load's select list (", TipoLicencia, ...")
  bool unoPorEmpleado = true;  // one record per employee (a second line for him is refused)
  // The table holds one record per employee (a unique index): a chosen
  // employee whose record the grid does not show is refused as well.
  bool unicoEnTabla = false;
  int colLargo = -1;     // the long-text column, shown in the box under the grid
  QString lbLargo;       // the box's caption ("Restricciones:")
  QString campoRango;    // the column of the list mode's range ("" none)
  QString lbRango;       // the range's caption ("Vencimiento desde:")
  // The range holds years, not days: two boxes of four digits, preset to the
  // current year - 3 and the current year; typing in them counts as a change
  // (the search asks first), and the line checks rewrite them as years.
  bool rangoAnos = false;
  // Fixed lists: shown column -> (hidden code column, the list).
  std::map<int, std::pair<int, QStringList>> listas;
  // Lists read from the database: shown column -> (hidden code column, the
  // select of the text and the code; "" when the form's LlenaListasRh
  // fills it).
  std::map<int, std::pair<int, QString>> listasSql;
  // Free-text lists: column -> the table's column whose values typed before
  // are offered.
  std::map<int, QString> listasLibres;
  // Dates: shown column -> hidden day-number column.
  std::map<int, int> fechas;
  std::vector<int> colsSiNo;    // the yes/no columns
  std::vector<int> colsTip;     // columns whose tool tip is the date format
  // Before an employee is chosen on a line, the line above: with
  // msgIncompleto, any of these columns empty gives "Registro anterior
  // incompleto."; otherwise the line is refused without a word when all of
  // them are empty.
  std::vector<int> colsPrevia;
  bool msgIncompleto = true;
  QString prtPregunta;  // the orientation question of the print (Yes landscape, No portrait)
  // Without a question the print goes in this orientation (1 portrait, 2
  // landscape), every column this share of its width in the grid (rounded,
  // halves to the even number).
  int prtOrientacion = 1;
  double prtEscala = 1;
  QString joinMas;   // further joins of the load after the employee's (" LEFT JOIN CCostos ON ...")
  QString ordenMas;  // the load's order after the employee's (", FechaInicio")
};

class FrmRrHhGrid : public QDialog {
  Q_OBJECT
 public:
  ~FrmRrHhGrid() override;

  Frame* Fr_Buscar = nullptr;
  TextBox* Tx_Nombre = nullptr;
  TextBox* Tx_Desde = nullptr;
  TextBox* Tx_Hasta = nullptr;
  CommandButton* Bt_Buscar = nullptr;
  CommandButton* Bt_Fecha[2] = {nullptr, nullptr};
  FEd3Grid* Grid = nullptr;
  TextBox* Tx_CurrCell = nullptr;
  Label* Lb_CurrCell = nullptr;
  Label* La_nRec = nullptr;
  CommandButton* bt_Ok = nullptr;
  CommandButton* bt_Cerrar = nullptr;
  CommandButton* bt_Del = nullptr;
  CommandButton* bt_Prt = nullptr;
  CommandButton* Bt_CopyExcel = nullptr;

  const RrHhGridCfg& Cfg() const { return cfg_; }
  MesGrid& Mg() { return *mg_; }
  long IdEmplFiltro() const { return idEmpl_; }
  bool UnEmpleado() const { return idEmpl_ > 0; }
  // Some line was edited (or deleted) since the last load.
  bool Cambiado() const { return cambiado_; }
  int FirstRow() const;

  // The members every record form has.
  void SetGridRh();
  void LoadRh();
  bool ChkRowsRh();
  // The save: the rights (8208), the edit under way, the line checks, then
  // every marked line in one transaction. True when all was stored.
  bool SaveRh();
  void LockRh(bool enabled);
  void ApplyPrivRh(bool enabled);
  // The shared grid printer's settings: the caption, the widths (the form's
  // own for the orientation), no totals.
  void SetPrtRh(bool horizontal);

  // The actions of the buttons.
  void Buscar();       // "Buscar"
  bool Aceptar();      // "Aceptar": true when saved (the window then closes)
  void Eliminar();     // "&Eliminar"
  void Imprimir();     // "&Imprimir": printer dialog, question, print
  void Copiar();       // "Copiar"
  // The print on a target in the orientation chosen (no dialogs).
  int ImprimeEn(PrintTarget& target, bool horizontal);

 protected:
  FrmRrHhGrid(const RrHhGridCfg& cfg, long idEmpl, QWidget* parent);
  // The opening (lists, grid, mode, range, the first search): the derived
  // form calls it last in its constructor.
  void Abre();

  // The form's own rules.
  // The checks of one visible line (n its count): false after FallaFila.
  virtual bool ChkFilaRh(int row, int n) = 0;
  // Before a cell of a line with its employee opens its editor: false keeps
  // it closed.
  virtual bool PermiteEditarRh(int row, int col);
  // After the shared rules of an edit: may rewrite text; false refuses it.
  virtual bool DespuesEditarRh(int row, int col, QString& text);
  // After the shared lists are filled: the form's own lists.
  virtual void LlenaListasRh();
  // After the load filled a line: the form's own cells of it.
  virtual void FilaCargadaRh(int row);
  // The print widths for the orientation (the grid's widths come in).
  virtual void AnchosPrtRh(std::vector<double>& anchos, bool horizontal);

  // A failed check: its message, the cell made current, false.
  bool FallaFila(int row, int n, const QString& queja, int col);
  // The line counted as changed although its edit was refused (the mark, the
  // spare lines, the changed flag).
  void MarcaCambio(int row);
  QString Celda(int row, int col) const;
  bool Vacia(int row, int col) const;
  // The day number of a hidden date column (0 none).
  long Dia(int row, int col) const;

 private:
  void ArmaVentana();
  void LlenaListas();
  void ModoUnEmpleado();
  int AntesEditar(int row, int col, int& maxLen);
  bool DespuesEditar(int row, int col, QString& text);
  bool EmpleadoRepetido(int row, const QString& nombre);
  int ColCodigo(int col) const;  // the hidden code column of a list column (-1 none)
  void CeldaActual();
  void BoxEditado();
  void AjustaColEmpleado();
  bool Privilegio() const;
  MesGridEscritor Escritor() const;

  const RrHhGridCfg cfg_;
  long idEmpl_ = 0;
  bool cambiado_ = false;
  bool editable_ = false;
  bool preparando_ = false;  // the range being preset: no change
  std::unique_ptr<MesGrid> mg_;
};

// The free-text lists of a record form offer the values typed before in the
// companies the user may open: the condition on idEmpresa ("" when the user
// may open every company).
QString SqlEmpresasUsuario(const QString& campoEmpresa);
