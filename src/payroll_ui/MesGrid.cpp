/*
 * Implements the month-grid frame on top of MesGridTabla. It handles the grid's before-edit and
 * validate events to decide, cell by cell, whether an editor opens. Yes/No and next-month columns
 * are switched in place, and changed rows are flagged for the save. The window's hooks are called
 * at fixed points inside these handlers, so their order matters to a window. The copy and item
 * helpers work on the grid's key and flag columns: rows flagged "D" and keys gathered in Reemplazo
 * are what a later save acts on. Printing, clipboard copy, per-column key filters and the resize
 * filler complete the frame.
 */
#include "MesGrid.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "BorraLiq.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "KovEnv.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "Regional.h"
#include "SisListas.h"
#include "TxtCtl.h"

MesGrid::MesGrid(FEd3Grid* grid, int keyCol, int flagCol, bool conEdicion) : MesGridTabla(grid, keyCol, flagCol) {
  // Without conEdicion, none of the frame's edit rules run (toggles, closed month, number
  // formatting).
  if (!conEdicion) return;
  grid_->onBeforeEdit = [this](int r, int c, int& kind) { onBeforeEdit(r, c, kind); };
  grid_->onValidateEdit = [this](int r, int c, QString& t, int& cancel) { onValidate(r, c, t, cancel); };
}

bool MesGrid::FilaVisible(int row) const { return grid_->RowHeight(row) != 0; }

int MesGrid::UltimaFilaCon(int col) const {
  // The scan runs upward, so the first hit is the lowest filled row. With none filled the result
  // is FirstRow()-1, for example 0 when data starts at row 1.
  for (int r = grid_->Rows() - 1; r >= FirstRow(); --r)
    if (!grid_->TextMatrix(r, col).trimmed().isEmpty()) return r;
  return FirstRow() - 1;
}

void MesGrid::MarcaFila(int row) { GridRowFlag(grid_, row, QStringLiteral("U"), keyCol_, flagCol_); }

void MesGrid::onBeforeEdit(int row, int col, int& kind) {
  // kind starts at 0 (no editor), so every early return below refuses the edit.
  kind = 0;
  // Header rows and hidden data columns are refused before any hook or message.
  if (row < FirstRow() || col >= PrimeraColOculta) return;
  if (col < static_cast<int>(cols_.size()) && cols_[col].bloqueada) return;
  // The window's row check comes before the closed-month notice, so a row it refuses shows no
  // closed-month message.
  if (PuedeEditarFila && !PuedeEditarFila(row, col)) return;
  if (MesCerrado) {
    MsgAviso(MsgCerrado, MsgStyle::Exclamation);
    return;
  }
  if (EsMueveMesSig(col)) {
    CambiaMueveMesSig(row);
    return;
  }
  auto t = toggles_.find(col);
  if (t != toggles_.end()) {
    // Without a row hook, a toggle on a row whose first column is blank does nothing.
    if (PuedeEditarFila == nullptr && grid_->TextMatrix(row, 0).trimmed().isEmpty()) return;
    // With desdeAnoMes 202001 and 201912 searched, the toggle only shows msgAntes.
    if (AnoMesBuscado < t->second.desdeAnoMes) {
      MsgAviso(t->second.msgAntes, MsgStyle::Information);
      return;
    }
    const QString cur = grid_->TextMatrix(row, col);
    const QString si = KovEnv.TxtNoSi[1];
    QString nuevo;
    // A plain toggle turns empty into "Si" and any other text into empty.
    if (t->second.siNo)
      nuevo = ToggleSiNo(cur);
    else
      nuevo = cur.isEmpty() ? si : QString();
    grid_->SetTextMatrix(row, col, nuevo);
    // A toggle never passes through onValidate, so the row is flagged here.
    MarcaFila(row);
    if (ToggleHecho) ToggleHecho(row, col);
    return;
  }
  if (OrdenColumnas && col > 0 && !OrdenIzqDer(row, col)) return;
  int maxLen = 0;
  if (AntesEditar) {
    // A window's AntesEditar replaces the column table's choice entirely.
    kind = AntesEditar(row, col, maxLen);
  } else if (col < static_cast<int>(cols_.size()) && !cols_[col].bloqueada) {
    const MesGridCol& c = cols_[col];
    maxLen = c.maxLen;
    // Number and date columns open the same text editor as text columns.
    kind = c.editor == MesGridCol::Lista ? FEd3Grid::EditList
           : c.editor == MesGridCol::Texto || c.editor == MesGridCol::Numero || c.editor == MesGridCol::Fecha
               ? FEd3Grid::EditText
               : FEd3Grid::EditNone;
  }
  if (kind == FEd3Grid::EditText) grid_->SetEditMaxLength(maxLen);
  // The new row goes under the edited one, and the edited row is scrolled to the top.
  if (kind != FEd3Grid::EditNone && CreceAlAbrir && row == grid_->Rows() - 1) {
    grid_->SetRows(grid_->Rows() + 1);
    grid_->SetTopRow(row);
  }
  if (kind == FEd3Grid::EditNone && BeepSinEditor) Dialogs().beep(0);
}

bool MesGrid::OrdenIzqDer(int row, int col) const {
  if (col <= 0 || !grid_->TextMatrix(row, col - 1).trimmed().isEmpty()) return true;
  MsgAviso(QStringLiteral("Debe ingresar ordenadamente por columna los datos"), MsgStyle::Exclamation);
  return false;
}

bool MesGrid::PreparaCopiaReemplaza(int colIdEmpl) {
  const int r0 = FirstRow();
  // The warning is asked only when the first data row has text in column 0. Any answer but Yes
  // leaves everything unchanged.
  if (grid_->Rows() > r0 && !grid_->TextMatrix(r0, 0).trimmed().isEmpty() &&
      MsgAviso(QStringLiteral("¡ATENCION! Existen datos en este período, al copiar éstos se perderán.") + kCrLf +
                   QStringLiteral("¿Desea continuar?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return false;
  // What an earlier copy since the search put in the list stays there.
  for (int r = r0; r < grid_->Rows(); ++r) {
    // Rows without a key were never stored, so they give nothing to replace.
    if (grid_->TextMatrix(r, keyCol_).trimmed().isEmpty()) continue;
    const long e = EnteroTxt(grid_->TextMatrix(r, colIdEmpl));
    if (e > 0) ReemplazaFilaDe(e, EnteroTxt(grid_->TextMatrix(r, keyCol_)));
  }
  return true;
}

void MesGrid::onValidate(int row, int col, QString& text, int& cancel) {
  cancel = 0;
  // What the store's column may hold, whatever the window checks besides.
  if (const QString fuera = CeldaFuera(row, col, text); !fuera.isEmpty()) {
    MsgAviso(fuera, MsgStyle::Exclamation);
    cancel = 2;
    return;
  }
  if (ValidaEdit && !ValidaEdit(row, col, text)) {
    cancel = 2;
    return;
  }
  // A negative decimales leaves the typed text as it is. Otherwise 1234.5 with 2 decimals is shown
  // as 1234.50 in the regional format.
  if (col < static_cast<int>(cols_.size()) && cols_[col].editor == MesGridCol::Numero && cols_[col].decimales >= 0 &&
      !text.trimmed().isEmpty())
    text = FmtMontoRegional(TxtToDbl(text.trimmed()), cols_[col].decimales);
  MarcaFila(row);
  // Editing the last row appends FilasNuevas empty rows with redraw off, then puts back the
  // earlier redraw state rather than forcing it on.
  if (FilasNuevas > 0 && row == grid_->Rows() - 1) {
    const bool redraw = grid_->Redraw();
    grid_->SetRedraw(false);
    GridGrowRows(grid_, row, FilasNuevas);
    grid_->SetRedraw(redraw);
  }
  if (EditAceptado) EditAceptado(row, col);
}

int MesGrid::Imprime(const QStringList& titulos, PrintTarget& target) {
  if (!gPrtGrid) InitPrtObjects();
  ClsPrtFlxGrid& p = *gPrtGrid;
  // The printer walks the cells as the current cell; the user's place comes back.
  FlexGrid* g = grid_->FlxGrid();
  const int row = g->Row(), col = g->Col(), rowSel = g->RowSel(), colSel = g->ColSel();
  const int top = g->TopRow(), left = g->LeftCol();
  p.SetGrid(PrtGridOf(grid_));
  p.Titulos(titulos);
  std::vector<double> wi;
  QStringList tot;
  for (int c = 0; c < grid_->Cols(); ++c) {
    // Hidden columns get width 0, which keeps them off the page; every total cell is empty.
    wi.push_back(c >= PrimeraColOculta ? 0 : grid_->ColWidth(c));
    tot << QString();
  }
  p.ColWi(wi);
  p.Total(tot);
  p.NTotLines = 0;
  p.FixedCols = 1;
  const int r = p.PrtFlexGrid(target);
  PrtGridDefaults(p);
  // Each saved position is restored only while it still lies inside the grid.
  if (row < g->Rows() && col < g->Cols()) {
    g->SelectCell(row, col);
    if (rowSel < g->Rows()) g->SetRowSel(rowSel);
    if (colSel < g->Cols()) g->SetColSel(colSel);
  }
  if (top < g->Rows()) g->SetTopRow(top);
  if (left < g->Cols()) g->SetLeftCol(left);
  return r;
}

long MesGrid::Copia(const QStringList& titulo) {
  return GridToClipboard(grid_, titulo.join(kCrLf), false, false);
}

void MesGrid::FiltroTecla(int col, std::function<void(int&)> filtro) {
  // The grid's key handlers are installed once, on the first filter. Later calls only add or
  // replace a column's entry, which is looked up at key time.
  if (filtros_.empty()) {
    // The current column: the one being edited, else the grid's.
    auto porColumna = [this](int& k) {
      const auto f = filtros_.find(grid_->IsEditing() ? grid_->EditCol() : grid_->Col());
      if (f != filtros_.end() && f->second) f->second(k);
    };
    grid_->gridKeys.onKeyPress = porColumna;
    grid_->editKeys.onKeyPress = porColumna;
  }
  filtros_[col] = std::move(filtro);
}

namespace {
// Fills the grid out with rows as it grows (MesGrid::LlenaAlCrecer).
class LlenaFilas : public QObject {
 public:
  // The filter is a child of the grid, so Qt destroys it with the grid if the frame has not
  // deleted it first.
  LlenaFilas(FEd3Grid* g, const MesGrid* mg, int minimo) : QObject(g), g_(g), mg_(mg), minimo_(minimo) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    // The grid grew, or its window came back from the task bar at a new size.
    const bool crece = (o == g_ && e->type() == QEvent::Resize) ||
                       (o == g_->window() && e->type() == QEvent::WindowStateChange);
    // Returning false never swallows the event.
    if (crece && !mg_->Cargando && !g_->window()->isMinimized()) GridFillRows(g_, minimo_);
    return false;
  }

 private:
  FEd3Grid* g_;
  const MesGrid* mg_;
  int minimo_;
};
}  // namespace

void MesGrid::LlenaAlCrecer(int minimo) {
  // A second call replaces the earlier filter. llena_ is a QPointer, so it is already null if the
  // grid destroyed the filter.
  delete llena_;
  llena_ = new LlenaFilas(grid_, this, minimo);
  // Resizes are seen on the grid and restores on its window, so both are watched.
  grid_->installEventFilter(llena_);
  grid_->window()->installEventFilter(llena_);
}

MesGrid::~MesGrid() { delete llena_; }

// ---- Column table, row source, row writer, save ----

// ---- Item grids ----

void MesGrid::SetItems(const MesBusqueda& barra, const Items& it, QWidget* ventana) {
  // SetItems replaces PuedeEditarFila and EditAceptado and sets FilasNuevas to 0, so a window must
  // not set those itself after calling it.
  barra_ = barra;
  items_ = it;
  ventana_ = ventana;
  FilasNuevas = 0;
  PuedeEditarFila = [this](int r, int c) { return ItemEditable(r, c); };
  EditAceptado = [this](int, int) { FijaMes(); };
  // Ctrl+C copies the grid with the window title and the shown month and year as its title. This
  // takes over the grid's key-down handler.
  grid_->gridKeys.onKeyDown = [this](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift))
      GridToClipboard(grid_, ventana_->windowTitle() + QStringLiteral("\r\n") + barra_.mes->Text() + QLatin1Char(' ') +
                                 barra_.ano->Text(),
                      false, false);
  };
  // Choosing another year or month disables the grid until a new search.
  QObject::connect(barra_.ano, &ComboBox::Click, ventana, [this] { Activo(false); });
  QObject::connect(barra_.mes, &ComboBox::Click, ventana, [this] { Activo(false); });
}

void MesGrid::Activo(bool on) {
  grid_->setEnabled(on);
  barra_.buscar->setEnabled(!on);
}

void MesGrid::FijaMes() {
  {
    // The blockers keep any signal this selection emits from reaching the bar's handlers, which
    // would disable the grid.
    QSignalBlocker b1(barra_.ano), b2(barra_.mes);
    // AnoMesBuscado is yyyymm: 202403 selects year 2024 and month 3.
    LstSelItemData(barra_.ano, AnoMesBuscado / 100);
    LstSelItemData(barra_.mes, AnoMesBuscado % 100);
  }
  barra_.ano->setEnabled(false);
  barra_.mes->setEnabled(false);
  Activo(true);
}

bool MesGrid::ItemEditable(int row, int col) const {
  if (row < 1 || col < items_.colItem || col > items_.colUltima) return false;
  // Below row 1, the list column opens only when the row above has text in the column after the
  // list: row 3 needs row 2's colItem+1.
  return !(col == items_.colItem && row > 1 && grid_->TextMatrix(row - 1, items_.colItem + 1).isEmpty());
}

int MesGrid::ItemTipoEdicion(int row, int col) {
  int kind = FEd3Grid::EditList;
  if (col != items_.colItem) {
    // A typed column opens only when its left neighbour holds text.
    if (grid_->TextMatrix(row, col - 1).isEmpty()) {
      MsgAviso(QStringLiteral("Debe ingresar ordenadamente por columna los datos"), 48);
      return FEd3Grid::EditNone;
    }
    kind = FEd3Grid::EditText;
  }
  if (row == grid_->Rows() - 1) {
    grid_->SetRows(grid_->Rows() + 1);
    grid_->SetTopRow(row);
  }
  return kind;
}

bool MesGrid::ItemValidaNombre(int row, const QString& text, const QString& msgRepetido) {
  // Row 0 and the edited row are not compared, and an empty choice is never a repeat.
  for (int r = 1; r < grid_->Rows(); ++r)
    if (r != row && !text.isEmpty() && grid_->TextMatrix(r, items_.colItem) == text) {
      MsgAviso(msgRepetido, 48);
      return false;
    }
  // The key is the list column's current item data, or -1 when no item is selected.
  grid_->SetTextMatrix(row, items_.colItemKey, QString::number(LstCurItemDataDef(grid_->ColList(items_.colItem), -1)));
  return true;
}

bool MesGrid::HayMesAnteriorActivos(const QString& tabla) const {
  const long previo = AnoMesPrevio(static_cast<int16_t>(AnoMesBuscado / 100), static_cast<int16_t>(AnoMesBuscado % 100));
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Count(*) as n FROM %1 INNER JOIN Empleados ON %1.idEmpresa=Empleados.idEmpresa "
                                         "AND %1.idEmpl=Empleados.idEmpl WHERE AnoMes=? AND %1.idEmpresa=? AND Activo=1")
                              .arg(tabla),
                          {V(previo), V(gIdEmpresa)});
  // A failed query counts as zero, so it reports that there is no data.
  const long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  if (n > 0) return true;
  Dialogs().messageBox(QStringLiteral("No existen datos en el mes anterior para copiar"), MsgStyle::Exclamation,
                       ventana_ ? ventana_->windowTitle() : QString());
  return false;
}

bool MesGrid::ItemPreparaCopia(long origen) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Count(*) as n FROM ") + items_.tabla + QStringLiteral(" WHERE AnoMes=?"),
                          {V(origen)});
  const long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  if (n == 0) {
    // ventana_ is used here without a null check, so SetItems must have run first.
    Dialogs().messageBox(QStringLiteral("No existen datos en el mes anterior para copiar"), MsgStyle::Exclamation,
                         ventana_->windowTitle());
    return false;
  }
  // An empty first item row has nothing to lose: no question is asked and Reemplazo is unchanged.
  if (grid_->TextMatrix(1, items_.colItem).isEmpty()) return true;
  if (MsgAviso(QStringLiteral("¡ATENCION! Existen datos en este período, al copiar éstos se perderán.") +
                   QStringLiteral("\r\n") + QStringLiteral("¿Desea continuar?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return false;
  // The month's stored rows (hidden deleted ones included) give way to the
  // copy; those of an earlier copy not yet saved are still in the list.
  for (int r = 1; r < grid_->Rows(); ++r) {
    // Only rows with both an item key and a stored key give way, and each item joins Reemplazo
    // once.
    if (grid_->TextMatrix(r, items_.colItemKey).isEmpty() || grid_->TextMatrix(r, keyCol_).isEmpty()) continue;
    const long k = EnteroTxt(grid_->TextMatrix(r, items_.colItemKey));
    if (!Reemplazo.contains(k)) Reemplazo << k;
  }
  return true;
}

void MesGrid::ItemEliminaFila(const QString& msgCerrado, const QString& pregunta) {
  const int row = grid_->Row();
  if (row < 1 || row >= grid_->Rows() || grid_->TextMatrix(row, items_.colItem).isEmpty()) return;
  if (MesCerrado) {
    MsgAviso(msgCerrado, 48);
    return;
  }
  if (MsgAviso(pregunta + grid_->TextMatrix(row, items_.colItem) + QStringLiteral(" ?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return;
  // FijaMes then locks the month bar while the deletion is pending.
  GridRowFlag(grid_, row, QStringLiteral("D"), keyCol_, flagCol_, true);
  FijaMes();
}

// ---- Skeleton ----

void MesGrid::LimpiaMueveMesSig() {
  if (mueve_.col < 0) return;
  for (int r = FirstRow(); r < grid_->Rows(); ++r) grid_->SetTextMatrix(r, mueve_.col, QString());
}

int MesGrid::PreparaCopiaAgrega(const QString& pregunta, int colTest, const QString& msgCopiaHecha) {
  if (CopiaHecha) {
    MsgAviso(msgCopiaHecha, MsgStyle::Information);
    return -1;
  }
  FEd3Grid* g = grid_;
  // With no data rows, or an empty colTest in the first one, the copy starts at FirstRow() without
  // asking.
  if (g->Rows() <= FirstRow() || g->TextMatrix(FirstRow(), colTest).trimmed().isEmpty()) return FirstRow();
  const int r = MsgAviso(pregunta, MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton3);
  // Any answer other than Yes or No gives -1.
  if (r != MsgResult::Yes && r != MsgResult::No) return -1;
  int desde = FirstRow();
  // desde ends one past the last row with text in colTest, hidden rows included: with FirstRow() 1
  // and text in rows 1 to 4, desde is 5.
  for (int i = FirstRow(); i < g->Rows(); ++i)
    if (!g->TextMatrix(i, colTest).trimmed().isEmpty()) desde = i + 1;
  if (r == MsgResult::Yes) {
    // Hiding a row adds an empty one at the end: the rows above desde stay put.
    for (int i = FirstRow(); i < desde; ++i)
      if (!g->TextMatrix(i, keyCol_).trimmed().isEmpty()) GridRowFlag(g, i, QStringLiteral("D"), keyCol_, flagCol_);
  }
  return desde;
}

void MesGrid::CambiaMueveMesSig(int row) {
  if (mueve_.permitido && !mueve_.permitido(row)) return;
  // permitido has already been checked, so emptying a mark asks nothing more.
  if (!grid_->TextMatrix(row, mueve_.col).trimmed().isEmpty()) {
    grid_->SetTextMatrix(row, mueve_.col, QString());
  } else {
    const QString q = mueve_.pregunta ? mueve_.pregunta() : QString();
    // Without a pregunta hook, the question is asked with an empty text.
    if (MsgAviso(q, MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes) return;
    grid_->SetTextMatrix(row, mueve_.col, KovEnv.TxtNoSi[1]);
  }
  MarcaFila(row);
  if (mueve_.hecho) mueve_.hecho(row);
}

