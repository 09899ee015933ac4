/*
 * Lists companies in a read-only grid. "No Vigentes" switches between current companies (Estado=0)
 * and the rest, and gFiltroEmpresa limits the list to the companies the user is granted in
 * PrivEmpresa. The constructor builds the controls, SetupGrid defines the columns, and
 * LoadListaEmpresas fills one row per company, storing idEmpresa in a column of its own. "Otros
 * datos" then reads that id on each row and adds the fund and accident insurance of the company's
 * latest month. Copy sends the grid to the clipboard, and tx_Info shows the text of the current
 * cell.
 */
#include "FrmEmpresas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "AppState.h"
#include "Controls.h"
#include "CursorEspera.h"
#include "Db.h"
#include "FlexGrid.h"
#include "Fechas.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Rut.h"
#include "TxtCtl.h"

namespace {
// Field text by name. Propio also passes it through FmtNombrePropio for names and addresses.
QString Txt(const RsPtr& rs, const char* name) { return FldVal(rs, QString::fromLatin1(name)).toString(); }
QString Propio(const RsPtr& rs, const char* name) { return FmtNombrePropio(Txt(rs, name)); }
}  // namespace

QString FmtPorc3(double fraction) {
  QString s = QString::number(fraction * 100.0, 'f', 3);
  s.replace(QLatin1Char('.'), SepDecimalActual());
  return s + QLatin1Char('%');
}

FrmEmpresas::FrmEmpresas(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmEmpresas"));
  setWindowTitle(QStringLiteral("Lista de Empresas"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::CustomizeWindowHint);
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Label1 = new Label(QStringLiteral("Label1"), QStringLiteral("Lista de Empresas"), this);
  QFont f = Label1->font();
  f.setBold(true);
  Label1->setFont(f);
  top->addWidget(Label1);
  top->addSpacing(TwipsToPx(300));
  ck_NoVig = new CheckBox(QStringLiteral("ck_NoVig"), QStringLiteral("No Vigentes"), this);
  top->addWidget(ck_NoVig);
  tx_nEmpr = new TextBox(QStringLiteral("tx_nEmpr"), this);
  tx_nEmpr->SetAlignment(2);
  tx_nEmpr->setFixedWidth(TwipsToPx(700));
  TxtSetLocked(tx_nEmpr, true);
  top->addWidget(tx_nEmpr);
  top->addStretch();
  bt_DatEmpr = new CommandButton(QStringLiteral("bt_DatEmpr"), QStringLiteral("Otros datos"), this);
  bt_DatEmpr->setToolTip(QStringLiteral("Obtener CCAF y Mutual"));
  Bt_Copy = new CommandButton(QStringLiteral("Bt_Copy"), QStringLiteral("Copiar"), this);
  bt_Close = new CommandButton(QStringLiteral("bt_Close"), QStringLiteral("Cerrar"), this);
  for (CommandButton* b : {bt_DatEmpr, Bt_Copy, bt_Close}) {
    b->setAutoDefault(false);
    top->addWidget(b);
  }
  v->addLayout(top);
  Grid = new FlexGrid(QStringLiteral("Grid"), this);
  Grid->setMinimumSize(TwipsToPx(11500), TwipsToPx(5000));
  v->addWidget(Grid, 1);
  tx_Info = new TextBox(QStringLiteral("tx_Info"), this);
  TxtSetLocked(tx_Info, true);
  v->addWidget(tx_Info);

  connect(ck_NoVig, &CheckBox::Click, this, [this] {
    CursorEspera wait(CursorEspera::Pinta::Eventos);
    LoadListaEmpresas();
  });
  connect(bt_DatEmpr, &QPushButton::clicked, this, [this] {
    CursorEspera wait(CursorEspera::Pinta::Eventos);
    LoadSegurosEmpr();
  });
  connect(Bt_Copy, &QPushButton::clicked, this, [this] { BtCopyClick(); });
  connect(bt_Close, &QPushButton::clicked, this, &QDialog::reject);
  GridCtrlCPulsa(Grid, Bt_Copy);
  // Copies the text only when the current row and column fall inside the grid.
  auto info = [this] {
    if (Grid->Row() < Grid->Rows() && Grid->Col() < Grid->Cols())
      tx_Info->SetText(Grid->TextMatrix(Grid->Row(), Grid->Col()));
  };
  connect(Grid, &FlexGrid::SelChange, this, info);
  connect(Grid, &FlexGrid::RowColChange, this, info);

  SetupGrid();
  LoadListaEmpresas();
  resize(TwipsToPx(12300), TwipsToPx(7400));
}

void FrmEmpresas::SetupGrid() {
  Grid->SetCols(kNCols);
  Grid->SetRows(2);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  Grid->SetLeftCol(0);  // the RUT column first in view
  GridStdAlign(GridRef(Grid), false);
  // RUTs follow the grid's font; months are a little wider than on the
  // classic screen font, so that "Ene 2024" shows whole.
  constexpr int kRut = -2;
  struct ColDef {
    const char* header;
    int width;  // twips; -1 the grid's default, kRut as wide as the widest RUT
    int align;
  };
  // One entry per column, in column order. The last entry has an empty header and width 0, so that
  // column does not show.
  static const ColDef kCols[kNCols] = {
      {"RUT", kRut, 7},           {"Razón Social", 2500, 1}, {"Inicio", 1100, 7},   {"Giro", 1700, 1},
      {"Dirección", 2000, 1},     {"Comuna", 1200, 9},       {"Provincia", 1200, 9}, {"Región", 1200, 9},
      {"Teléfono", 1200, 9},      {"Fax", 1200, 9},          {"Mail", 1500, 9},    {"Web", 1500, 9},
      {"Rut Rep.", kRut, 7},      {"Nombre Representante", 2000, 9}, {"Seg. Acc.", -1, 9}, {"% Seg.", -1, 7},
      {"CCAF", -1, 9},            {"% CCAF", -1, 7},         {"", 0, 9},
  };
  for (int c = 0; c < kNCols; ++c) {
    // -1 keeps the grid's default width; kRut is replaced by the width of the widest RUT.
    if (kCols[c].width != -1) Grid->SetColWidth(c, kCols[c].width == kRut ? AnchoRutTwips(Grid) : kCols[c].width);
    Grid->SetColAlignment(c, kCols[c].align);
    Grid->SetTextMatrix(0, c, QString::fromUtf8(kCols[c].header));
  }
}

void FrmEmpresas::LoadListaEmpresas() {
  // The companies the user may open, as the company picker lists them.
  QString sql = QStringLiteral(
      "SELECT e.idEmpresa, e.Rut, e.RazonSoc, e.Giro, e.AnoMes, e.Direccion, e.Telefono, e.Fax, ci.Ciudad, "
      "co.Comuna, r.Region, e.email, e.Web, e.RutRep, e.NomRep FROM Empresas e"
      " LEFT JOIN Regiones r ON e.CodRegion=r.CodRegion"
      " LEFT JOIN Ciudades ci ON e.CodCiudad=ci.CodCiudad"
      " LEFT JOIN Comunas co ON e.CodComuna=co.CodComuna");
  QVariantList params;
  // With the filter on, an inner join on PrivEmpresa takes the user id as the only parameter. Both
  // branches end in a dangling WHERE or AND, which the Estado condition below completes.
  if (gFiltroEmpresa) {
    sql += QStringLiteral(" INNER JOIN PrivEmpresa p ON e.idEmpresa=p.idEmpresa WHERE p.idUsuario=? AND");
    params << QVariant(static_cast<qlonglong>(gIdUsuario));
  } else {
    sql += QStringLiteral(" WHERE");
  }
  // Checked shows the companies whose Estado is not 0; unchecked shows those with Estado 0.
  sql += QStringLiteral(" e.Estado") + (ck_NoVig->Value() == 1 ? QStringLiteral("<>0") : QStringLiteral("=0")) +
         QStringLiteral(" ORDER BY e.RazonSoc, e.Rut, e.idEmpresa");

  Grid->SetRedraw(false);
  // Shrinks the grid to one blank data row, so an empty result still shows a row and no text is
  // left over from the previous load. The loop then adds rows in steps of 10.
  Grid->SetRows(Grid->FixedRows() + 1);
  for (int c = 0; c < Grid->Cols(); ++c) Grid->SetTextMatrix(Grid->FixedRows(), c, QString());
  int r = Grid->FixedRows();
  RsPtr rs = OpenRsParams(gDbConn, sql, params, true, QStringLiteral("FrmEmpresas"));
  for (; rs && !rs->Eof(); rs->MoveNext(), ++r) {
    if (r >= Grid->Rows()) Grid->SetRows(r + 10);
    // The stored RUT text is turned into a number and then formatted. RutRep is handled the same
    // way.
    Grid->SetTextMatrix(r, cRut, FmtRut(RutTextoNumero(Txt(rs, "Rut"))));
    Grid->SetTextMatrix(r, cRazonSoc, Propio(rs, "RazonSoc"));
    Grid->SetTextMatrix(r, cInicio, FmtAnoMes(FldLng(rs, QStringLiteral("AnoMes")), 0));
    Grid->SetTextMatrix(r, cGiro, Propio(rs, "Giro"));
    Grid->SetTextMatrix(r, cDireccion, Propio(rs, "Direccion"));
    Grid->SetTextMatrix(r, cComuna, Propio(rs, "Comuna"));
    Grid->SetTextMatrix(r, cProvincia, Propio(rs, "Ciudad"));
    Grid->SetTextMatrix(r, cRegion, Propio(rs, "Region"));
    Grid->SetTextMatrix(r, cTelefono, Txt(rs, "Telefono"));
    Grid->SetTextMatrix(r, cFax, Txt(rs, "Fax"));
    Grid->SetTextMatrix(r, cMail, Txt(rs, "email"));
    Grid->SetTextMatrix(r, cWeb, Txt(rs, "Web"));
    Grid->SetTextMatrix(r, cRutRep, FmtRut(RutTextoNumero(Txt(rs, "RutRep"))));
    Grid->SetTextMatrix(r, cNomRep, Propio(rs, "NomRep"));
    Grid->SetTextMatrix(r, cIdEmpresa, QString::number(FldLng(rs, QStringLiteral("idEmpresa"))));
  }
  CloseRs(rs);
  // r ends one past the last row written, so r minus the fixed rows is the number of companies
  // read.
  tx_nEmpr->SetText(QString::number(r - Grid->FixedRows()));
  GridFillRows(GridRef(Grid), 1);
  Grid->SetTopRow(Grid->FixedRows());
  Grid->SelectCell(Grid->FixedRows(), 0);
  Grid->SetRedraw(true);
}

// For each row, the query sorts the company's months newest first, and only the first record is
// used. The loop stops at the first row with no idEmpresa, the blank filler rows. A row whose
// company has no months keeps its cells as they were.
void FrmEmpresas::LoadSegurosEmpr() {
  // In the separate-companies mode the company-month rows stay in the shared
  // table as well, so one source serves both modes.
  const QString sql = QStringLiteral(
      "SELECT Cajas.Caja, a.PorcCaja, a.Seguro, Mutual.Mutual, a.PorcSeguro FROM AnoMesEmpr a"
      " LEFT JOIN Cajas ON a.idCaja=Cajas.idCaja LEFT JOIN Mutual ON a.Seguro=Mutual.idMutual"
      " WHERE a.idEmpresa=? ORDER BY a.AnoMes DESC");
  Grid->SetRedraw(false);
  for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
    const QString id = Grid->TextMatrix(r, cIdEmpresa);
    if (id.isEmpty()) break;
    RsPtr rs = OpenRsParams(gDbConn, sql, {QVariant(id.toLongLong())}, true, QStringLiteral("FrmEmpresas"));
    if (!rs) break;  // reported; the rows below keep what they show
    if (!rs->Eof()) {
      Grid->SetTextMatrix(r, cCCAF, Txt(rs, "Caja"));
      const double porcCaja = FldDbl(rs, QStringLiteral("PorcCaja"));
      // A fund rate of 0 leaves the cell empty. A Seguro above 0 shows the mutual's name;
      // otherwise the cell shows ISL.
      Grid->SetTextMatrix(r, cPorcCCAF, porcCaja != 0 ? FmtPorc3(porcCaja) : QString());
      Grid->SetTextMatrix(r, cSegAcc, FldLng(rs, QStringLiteral("Seguro")) > 0 ? Txt(rs, "Mutual") : QStringLiteral("ISL"));
      Grid->SetTextMatrix(r, cPorcSeg, FmtPorc3(FldDbl(rs, QStringLiteral("PorcSeguro"))));
    }
    CloseRs(rs);
  }
  Grid->SetRedraw(true);
}

void FrmEmpresas::BtCopyClick() { GridToClipboard(GridRef(Grid), windowTitle(), false, false); }

void FrmEmpresas::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (Grid) GridFillRows(GridRef(Grid), 0);
}

// The list changes no data, so this always returns 0.
int ShowFrmEmpresas(QWidget* parent) {
  FrmEmpresas f(parent);
  f.exec();
  return 0;
}
