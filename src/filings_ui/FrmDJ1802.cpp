/*
 * Lists, for the year chosen in the combo, how many employees of the open company count at each
 * commune, one grid row per commune. LoadGrid runs one grouped query over the year's salary rows
 * joined to branches and communes. The query is ordered so that each employee's first row is his
 * main branch, and only that row is kept and merged into entradas_ by commune id through
 * AddComunaEntry. The entries are then sorted by branch name and written to the grid, and CopyText
 * turns the grid into clipboard text under a title and year heading. FormLoad must run before
 * exec, since LoadGrid needs the grid's columns and the filled year combo.
 */
#include "FrmDJ1802.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "AppState.h"
#include "Archivos.h"
#include "Controls.h"
#include "CursorEspera.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "SisListas.h"
#include "TxtCtl.h"

namespace {

// Window title; CopyText also puts it at the head of the copied text through windowTitle().
const char* const kCaption = "Empleados por Sucursal";

}  // namespace

FrmDJ1802::FrmDJ1802(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmDJ1802"));
  setWindowTitle(QString::fromUtf8(kCaption));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  auto* col = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new Label(QStringLiteral("Label1"), QStringLiteral("Año:"), this));
  cbAno_ = new ComboBox(QStringLiteral("Cb_Ano"), this);
  cbAno_->setMinimumWidth(TwipsToPx(1100));
  top->addWidget(cbAno_);
  btBuscar_ = new CommandButton(QStringLiteral("bt_Buscar"), QString(), this);
  btBuscar_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  btBuscar_->setToolTip(QStringLiteral("Buscar"));
  top->addWidget(btBuscar_);
  top->addStretch(1);
  btCopy_ = new CommandButton(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"), this);
  btCopy_->setToolTip(QStringLiteral("Copiar Excel"));
  top->addWidget(btCopy_);
  btClose_ = new CommandButton(QStringLiteral("bt_Close"), QStringLiteral("Cerrar"), this);
  top->addWidget(btClose_);
  col->addLayout(top);
  grid_ = new FlexGrid(QStringLiteral("Grid"), this);
  col->addWidget(grid_, 1);
  // Without auto-default, pressing Enter does not click whichever of these buttons has focus.
  for (CommandButton* b : {btBuscar_, btCopy_, btClose_}) b->setAutoDefault(false);
  connect(btBuscar_, &QPushButton::clicked, this, [this] { BtBuscarClick(); });
  connect(btCopy_, &QPushButton::clicked, this, [this] { BtCopyExcelClick(); });
  // ShowFrmDJ1802 ignores exec's result, so closing needs nothing beyond reject.
  connect(btClose_, &QPushButton::clicked, this, [this] { reject(); });
  GridCtrlCPulsa(grid_, btCopy_);
  setFixedSize(TwipsToPx(6300), TwipsToPx(5400));
}

// Order matters: LoadGrid reads FixedRows and Cols, which SetupGrid sets, and the year from
// cbAno_, which must be filled first.
void FrmDJ1802::FormLoad() {
  SetupGrid();
  cbAno_->Clear();
  FillCbAnoEmpr(cbAno_, -1, 0);
  LoadGrid();
}

void FrmDJ1802::SetupGrid() {
  // Five columns, no fixed column, one header row and one data row to start with.
  grid_->SetCols(5);
  grid_->SetFixedCols(0);
  grid_->SetRows(2);
  grid_->SetFixedRows(1);
  GridStdAlign(grid_, false);
  // The three arrays are indexed by column in title order; a new column needs an entry in each,
  // plus the count 5 here, in SetCols and in LoadGrid's cells.
  const int anchos[] = {500, 700, 2000, 1500, 900};
  const int alin[] = {7, 4, 1, 1, 7};
  const char* const titulos[] = {"N°", "Tipo", "Sucursal", "Comuna", "N° Trab."};
  for (int c = 0; c < 5; ++c) {
    grid_->SetColWidth(c, anchos[c]);
    grid_->SetColAlignment(c, alin[c]);
    grid_->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
  }
}

// Linear search by idComuna. The first employee to reach a commune fixes its branch, type and
// roles, and later ones only raise N. Example: employees 10 and 12 both at commune 5 give one
// entry with N = 2 holding employee 10's branch, because rows arrive ordered by idEmpl.
void FrmDJ1802::AddComunaEntry(const RegComunaSuc& fila) {
  for (RegComunaSuc& e : entradas_)
    if (e.idComuna == fila.idComuna) {
      ++e.N;
      return;
    }
  // N from the incoming row is ignored; a new commune starts at 1.
  RegComunaSuc e = fila;
  e.N = 1;
  entradas_.push_back(e);
}

void FrmDJ1802::LoadGrid() {
  // LstCurItemDataDef falls back to 0 here. For a year Y, AnoMes runs from Y*100+1 to Y*100+12,
  // that is YYYY01 to YYYY12.
  const long y = LstCurItemDataDef(cbAno_, 0);
  QString sql = QStringLiteral(
      "SELECT c.idComuna, c.CodComuna, c.Comuna, suc.Tipo, suc.Sucursal, suc.RolAvaluo, suc.RolPatente, "
      "Sueldos.idEmpl, Count(*) AS N, Max(Sueldos.AnoMes) AS AnoMes FROM (Sueldos INNER JOIN Sucursales as suc ON "
      "Sueldos.idEmpresa = suc.idEmpresa AND Sueldos.idSucursal = suc.idSucursal) INNER JOIN Comunas as c ON "
      "suc.CodComuna = c.CodComuna WHERE Sueldos.idEmpresa=%1 And Sueldos.AnoMes BETWEEN %2 And %3 And "
      "Sueldos.idSucursal > 0")
                    .arg(gIdEmpresa)
                    .arg(y * 100 + 1)
                    .arg(y * 100 + 12);
  // Appended after the WHERE conditions and before GROUP BY, so SqlEmplVisibles' text has to
  // continue the WHERE clause, with Sueldos named as the table for cost centres.
  sql += SqlEmplVisibles({.partes = Visible::CCostos, .ccosto = QStringLiteral("Sueldos")});
  // Each group is one employee at one branch, and N is its number of salary rows. Within an
  // employee, the branch with most rows comes first and the later AnoMes breaks a tie; the loop
  // below depends on this order.
  sql += QStringLiteral(
      " GROUP BY c.idComuna, c.CodComuna, c.Comuna, suc.Tipo, suc.Sucursal, suc.RolAvaluo, suc.RolPatente, "
      "Sueldos.idEmpl ORDER BY Sueldos.idEmpl, Count(*) Desc, Max(Sueldos.AnoMes) Desc");

  // AddComunaEntry merges into what is already there, so a reload must start empty or it would add
  // to the old counts.
  entradas_.clear();
  grid_->SetRedraw(false);
  // Cut back to one blank data row, so a year with no rows shows an empty grid.
  grid_->SetRows(grid_->FixedRows() + 1);
  for (int c = 0; c < grid_->Cols(); ++c) grid_->SetTextMatrix(grid_->FixedRows(), c, QString());
  // With no recordset, entradas_ stays empty and the grid keeps its blank row.
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("FrmDJ1802.LoadGrid"));
  if (rs) {
    // -1 makes the first row count as a new employee, provided no idEmpl is -1.
    long ultimo = -1;
    for (; !rs->Eof(); rs->MoveNext()) {
      const long idEmpl = FldVal(rs, QStringLiteral("idEmpl")).toLongLong();
      if (idEmpl == ultimo) continue;  // the employee's first row is his main branch
      ultimo = idEmpl;
      RegComunaSuc f;
      f.idComuna = FldVal(rs, QStringLiteral("idComuna")).toLongLong();
      f.Tipo = FldVal(rs, QStringLiteral("Tipo")).toInt();
      f.CodComuna = FldVal(rs, QStringLiteral("CodComuna")).toLongLong();
      f.Sucursal = FldVal(rs, QStringLiteral("Sucursal")).toString();
      f.Comuna = FldVal(rs, QStringLiteral("Comuna")).toString();
      f.RolAvaluo = FldVal(rs, QStringLiteral("RolAvaluo")).toString();
      f.RolPatente = FldVal(rs, QStringLiteral("RolPatente")).toString();
      AddComunaEntry(f);
    }
    CloseRs(rs);
  }
  // By branch name, case ignored; equal names keep the order they came in.
  std::stable_sort(entradas_.begin(), entradas_.end(), [](const RegComunaSuc& a, const RegComunaSuc& b) {
    return QString::compare(a.Sucursal, b.Sucursal, Qt::CaseInsensitive) < 0;
  });
  // Data starts below the header; the grid grows by one row for each entry.
  int r = grid_->FixedRows();
  for (size_t i = 0; i < entradas_.size(); ++i, ++r) {
    const RegComunaSuc& e = entradas_[i];
    grid_->SetRows(r + 1);
    // A Tipo outside 0..2 leaves the cell empty; otherwise the first three characters of its
    // TxtTipoSucursal text are shown.
    const QString tipo = e.Tipo >= 0 && e.Tipo <= 2 ? TxtTipoSucursal[static_cast<size_t>(e.Tipo)].left(3) : QString();
    // The number column is the position after sorting, starting at 1.
    const QString celdas[] = {QString::number(i + 1), tipo, e.Sucursal, e.Comuna, QString::number(e.N)};
    for (int c = 0; c < 5; ++c) grid_->SetTextMatrix(r, c, celdas[c]);
  }
  GridFillRows(grid_, 0);
  grid_->SetRedraw(true);
}

// The wait cursor lasts for this scope, which covers the whole reload.
void FrmDJ1802::BtBuscarClick() {
  CursorEspera wait(CursorEspera::Pinta::SinEntrada);
  LoadGrid();
}

QString FrmDJ1802::CopyText() const {
  // Heading: the window title, a CRLF, then "Año", a tab and the combo's text, ahead of the grid's
  // contents.
  return GridClipText(grid_, windowTitle() + kCrLf + QStringLiteral("Año\t") + cbAno_->Text(), false, -1, false, false);
}

void FrmDJ1802::BtCopyExcelClick() { CopyToClipbrd(CopyText()); }

// Returns -1 without opening anything when no company is open; otherwise 0 whatever exec returns.
int ShowFrmDJ1802(QWidget* parent) {
  if (gIdEmpresa <= 0) {
    MsgAviso(QStringLiteral("Debe abrir una empresa."), MsgStyle::Exclamation);
    return -1;
  }
  FrmDJ1802 f(parent);
  f.FormLoad();
  f.exec();
  return 0;
}
