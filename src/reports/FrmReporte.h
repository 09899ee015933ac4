#pragma once
// The frame of the report windows: a modal window with a row of selectors
// (year, month, cost centre and the window's own options) and the search
// button in "Frame1", a read-only grid "Grid" with a one-row totals grid
// "GridTot" under it, and the buttons "Copiar" (Bt_CopyExcel), "&Imprimir"
// (bt_Prt) and "Cerrar" (bt_Close), to the right of the selectors or, for a
// window whose selectors fill that row, under the grid.
//
// A report window derives from FrmReporte, gives its description
// (ReporteDef), lays its columns out (SetupGrid) and loads them (Cargar); it
// may add selectors (AddSelector), buttons that follow the button-state rule
// (AddBotonEstado), copy and print title lines of its own and corrections of
// the printed column widths. Everything else is the frame's:
//   - load: caption (+ " - " + company name), month, year and cost-centre
//     lists, SetupGrid, the totals grid laid under the grid, a first search;
//   - the button-state rule: after a search the result is *shown* (copy,
//     print and the window's buttons enabled, search disabled); a change of
//     any selector makes it *pending* (the reverse), the old rows staying in
//     view until the next search;
//   - copy: title lines and the grid's text by its key column, then the
//     totals grid; Ctrl+C / Ctrl+Insert in the grid by the window's mode;
//   - print through the shared grid printer, in landscape when asked (the
//     printer's orientation put back after), gPrtGrid reset after;
//   - resize: the grid takes the room, keeps 1000 twips of height and is
//     filled with rows; the totals grid stays under its columns when the grid
//     scrolls (and, with a timer, every two seconds).
// The menu entries open the windows through AbreReporte, which checks the
// open company and the reports privilege (64) first.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class CheckBox;
class ClsPrtFlxGrid;
class ComboBox;
class CommandButton;
class FlexGrid;
class Frame;
class QHBoxLayout;
class QVBoxLayout;
class Timer;

// What Ctrl+C (or Ctrl+Insert) does in the grid.
enum class CtrlCopia {
  A,         // runs the Copy button's handler
  AEnBusca,  // runs it only while the search button is disabled
  P,         // clicks the Copy button (only when it is enabled and visible)
  G,         // copies the grid alone with the window's own title (only while Copy is enabled)
};

// What departs from one window to the next at the frame's level.
struct ReporteDef {
  QString caption;              // designed caption
  bool captionEmpresa = true;   // appends " - " and the company's name in proper case
  bool mesTodos = false;        // "(todos)" (item data 0) first in the month list
  bool conCCosto = true;        // the cost-centre list with "(todos)" and "(sin Centro de Costo)"
  int colClave = 1;             // key column of the copy (-1: none)
  CtrlCopia ctrlC = CtrlCopia::A;
  bool apaisado = false;        // prints in landscape, the orientation put back after
  bool oficio = false;          // asks for legal-size paper (PreguntaOficio) before the printer dialog
  bool beepSinDatos = false;    // print beeps on an empty grid, and while the result is pending
  bool empresaTrasPrt = false;  // sets the printer's company header lines again after printing
  bool timerTot = false;        // lays the totals grid out again every 2000 ms after a search
  bool buscaAlAbrir = true;     // the first search at load; without it the window opens pending
  bool botonesAbajo = false;    // the buttons under the grid, for windows whose selectors fill the top row
  int fixedRows = 1;
  int fixedCols = 0;
};

class FrmReporte : public QDialog {
  Q_OBJECT
 public:
  // The load: caption, lists, columns, first search (the window is not shown).
  void FormLoad();
  // Loads and shows the window modally.
  void Mostrar();

  // The text "Copiar" puts on the clipboard.
  virtual QString CopyText() const;
  // The text Ctrl+C puts on the clipboard in mode G.
  QString CtrlCText() const;
  // True while a selector changed since the last search.
  bool Pendiente() const;
  const QString& BaseCaption() const { return def_.caption; }

 protected:
  FrmReporte(const QString& name, const ReporteDef& def, QWidget* parent);

  // The window's grid set-up (columns, widths, alignments, headings), run once
  // at load before the first search.
  virtual void SetupGrid() = 0;
  // The window's loader: fills Grid and GridTot for the selectors.
  virtual void Cargar() = 0;
  // Copy title lines after the caption and company lines; by default the
  // month ("Mes: " tab month year) and, with the list, the cost centre.
  virtual QStringList LineasCopia() const;
  // Print title lines; by default the caption, then month and year.
  virtual QStringList TitulosPrt() const;
  // The one-line title of mode G; by default the caption.
  virtual QString TituloCtrlC() const;
  // The window's corrections of gPrtGrid after the frame's set-up.
  virtual void AjustaPrt(ClsPrtFlxGrid& prt) { (void)prt; }

  // A selector or option of the window's own, put in Frame1; its change makes
  // the result pending when the window connects it to SetEstado(false).
  void AddSelector(QWidget* w);
  // A button that follows "Copiar" and "Imprimir" in the button-state rule,
  // put beside them.
  void AddBotonEstado(CommandButton* b);
  // The button-state rule.
  void SetEstado(bool shown);
  // Hourglass, the loader, the state shown.
  void Buscar();
  void Copiar();
  void CopiarGrid();
  void Imprimir();
  // Lays GridTot out under Grid, with its column widths and first column.
  void LayoutTot();
  // True when the first data row's first cell is empty.
  bool SinDatos() const;
  static void Beep();

  void resizeEvent(QResizeEvent* e) override;

  ReporteDef def_;
  Frame* frame1_ = nullptr;
  ComboBox* cbAno_ = nullptr;
  ComboBox* cbMes_ = nullptr;
  ComboBox* cbCCosto_ = nullptr;
  CommandButton* btBuscar_ = nullptr;
  CommandButton* btCopy_ = nullptr;
  CommandButton* btPrt_ = nullptr;
  CommandButton* btClose_ = nullptr;
  FlexGrid* grid_ = nullptr;
  FlexGrid* gridTot_ = nullptr;
  Timer* timer1_ = nullptr;
  // Set by a loader that stopped without a result (its grids emptied): the
  // search ends with copy and print off and the search button on.
  bool sinResultado_ = false;

 private:
  QHBoxLayout* botones_ = nullptr;
  std::vector<CommandButton*> botonesEstado_;
};

// "Este informe debe imprimirse en hoja oficio. ..." with "¿Desea continuar?":
// true when the user answers Yes.
bool PreguntaOficio();

// The open company and the reports privilege (64) of every report window,
// checked when it opens: false after telling the user which is missing.
bool ChkAbreReporte();

// The open company alone, for the listings every user of the company may
// open: false after "Debe abrir una empresa.".
bool ChkEmpresaReporte();

// The menu entry of a report window: the checks, then a new window shown
// modally. 0 when shown, -1 when refused.
template <class F>
int AbreReporte(QWidget* parent) {
  if (!ChkAbreReporte()) return -1;
  F f(parent);
  f.Mostrar();
  return 0;
}

// The same for the listings that need an open company only.
template <class F>
int AbreReporteEmpresa(QWidget* parent) {
  if (!ChkEmpresaReporte()) return -1;
  F f(parent);
  f.Mostrar();
  return 0;
}
