/*
 * Lists the open company's advanced cost centres down to the level chosen in Cb_Nivel. The
 * constructor builds the toolbar and grid, fills the level list from 1 to 5, preselects
 * gCCostosAdvCfg.NivMax and loads; each Click on the list reloads. LoadLstCCostosAdv writes
 * visible columns for code, short name and indented description, plus hidden ones for identity,
 * level and a bold marker. It inserts a separator row when the first-level prefix of the code
 * changes. Imprime sets up the shared gPrtGrid through SetPrtLstCC, prints, then restores the
 * printer's defaults.
 */
#include "FrmLstCCostosAdv.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "AppState.h"
#include "CCostosAdvCfg.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "FlexGrid.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LstUtil.h"
#include "ModCCostosAdv.h"
#include "Nombres.h"
#include "PrintSurface.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "PrtUtil.h"


FrmLstCCostosAdv::FrmLstCCostosAdv(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmLstCCostosAdv"));
  setWindowTitle(QStringLiteral("Listado de Centros de Costo Avanzados"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::CustomizeWindowHint);
  resize(TwipsToPx(9540), TwipsToPx(7485));
  auto* col = new QVBoxLayout(this);
  auto* fr = new Frame(QStringLiteral("Frame1"), QString(), this);
  auto* fl = new QHBoxLayout(fr);
  Bt_Print = new CommandButton(QStringLiteral("Bt_Print"), QStringLiteral("&Imprimir"), fr);
  Bt_Print->setToolTip(QStringLiteral("Imprimir"));
  Bt_CopyExcel = new CommandButton(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"), fr);
  Bt_CopyExcel->setToolTip(QStringLiteral("Copiar Excel"));
  fl->addWidget(Bt_Print);
  fl->addWidget(Bt_CopyExcel);
  fl->addSpacing(TwipsToPx(400));
  fl->addWidget(new Label(QStringLiteral("label1(0)"), QStringLiteral("Nivel de detalle:"), fr));
  Cb_Nivel = new ComboBox(QStringLiteral("Cb_Nivel"), fr);
  fl->addWidget(Cb_Nivel);
  fl->addStretch();
  Bt_Cancel = new CommandButton(QStringLiteral("Bt_Cancel"), QStringLiteral("Cerrar"), fr);
  Bt_Cancel->SetCancel(true);
  fl->addWidget(Bt_Cancel);
  col->addWidget(fr);
  Grid = new FlexGrid(QStringLiteral("Grid"), this);
  col->addWidget(Grid, 1);
  connect(Bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Copies the whole grid to the clipboard through GridToClipboard.
  connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { GridToClipboard(Grid, QString(), false, false); });
  connect(Bt_Print, &QPushButton::clicked, this, [this] { Imprime(Printer()); });
  connect(Cb_Nivel, &ComboBox::Click, this, [this] { LoadLstCCostosAdv(); });

  SetupGrid();
  // The item data equals the level number, so LstSelItemData can select NivMax directly.
  for (int n = 1; n <= 5; ++n) LstAddItem(Cb_Nivel, QString::number(n), n);
  LstSelItemData(Cb_Nivel, gCCostosAdvCfg.NivMax);
  LoadLstCCostosAdv();
}

void FrmLstCCostosAdv::SetupGrid() {
  Grid->SetAllowUserResizing(true);
  Grid->SetCols(6);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  // Columns 3 to 5 have zero width and hold the identity, the level and the bold marker.
  // SetPrtLstCC points ColObligatoria at column 3 and FmtCol at column 5.
  const int anchos[] = {2000, 2000, 5000, 0, 0, 0};
  const char* titulos[] = {"C. Costo", "Nombre", "Descripción", "", "", ""};
  for (int c = 0; c < 6; ++c) {
    Grid->SetColWidth(c, anchos[c]);
    Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
  }
  Grid->SetColAlignment(0, 1);
  Grid->SetColAlignment(2, 1);
}

void FrmLstCCostosAdv::LoadLstCCostosAdv() {
  Grid->SetRedraw(false);
  // NivMax is the fallback when no level is selected.
  const long n = LstCurItemDataDef(Cb_Nivel, gCCostosAdvCfg.NivMax);
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT DISTINCT CCostosAdv.IdCCostoAdv, CCostosAdv.Codigo, CCostosAdv.Nombre, "
                                         "CCostosAdv.Nivel, CCostosAdv.Descripcion FROM CCostosAdv WHERE CCostosAdv.Nivel "
                                         "<= ? AND idEmpresa=? ORDER BY CCostosAdv.Codigo"),
                          {V(n), V(gIdEmpresa)});
  // The grid is cut back to its header row before refilling. Rows are then added one by one.
  Grid->SetRows(1);
  int fila = 1;
  QString grupo;
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const QString codigo = FldVal(rs, QStringLiteral("Codigo")).toString().trimmed();
    const int nivel = static_cast<int>(FldVal(rs, QStringLiteral("Nivel")).toLongLong());
    // The first LenNiv[1] characters of the code are the grouping key. With LenNiv[1] = 2, codes
    // "0101" and "0201" fall in groups "01" and "02", so a separator row goes between them.
    const QString g = codigo.left(gCCostosAdvCfg.LenNiv[1]);
    // The fila != 1 test keeps a separator from preceding the first centre.
    if (g != grupo && fila != 1) {
      Grid->SetRows(fila + 1);
      // The separator is blank in the visible columns; its only text is the asterisks in hidden
      // column 3.
      Grid->SetTextMatrix(fila, 3, QStringLiteral("*******"));
      ++fila;
    }
    grupo = g;
    Grid->SetRows(fila + 1);
    Grid->SetTextMatrix(fila, 0, FmtCodCCostoAdv(codigo));
    Grid->SetTextMatrix(fila, 1, FldVal(rs, QStringLiteral("Nombre")).toString().trimmed());
    // Three spaces per level below the first, so level 3 gets six spaces. std::max keeps a level
    // of 0 or less unindented.
    Grid->SetTextMatrix(fila, 2, QString(3 * std::max(0, nivel - 1), QLatin1Char(' ')) +
                                     FmtNombrePropio(FldVal(rs, QStringLiteral("Descripcion")).toString().trimmed()));
    Grid->SetTextMatrix(fila, 3, QString::number(FldVal(rs, QStringLiteral("IdCCostoAdv")).toLongLong()));
    Grid->SetTextMatrix(fila, 4, QString::number(nivel));
    if (nivel == 1) {
      GridSetBold(Grid, fila, -1, true);
      // The "B" goes in column 5, the column SetPrtLstCC hands to the printer as FmtCol.
      Grid->SetTextMatrix(fila, 5, QStringLiteral("B"));
    }
    ++fila;
  }
  CloseRs(rs);
  GridFillRows(Grid, 0);
  Grid->SetRedraw(true);
}

void FrmLstCCostosAdv::SetPrtLstCC() {
  // gPrtGrid must exist here; Imprime creates it first when needed.
  ClsPrtFlxGrid& p = *gPrtGrid;
  p.SetGrid(PrtGridOf(Grid));
  p.Titulos({windowTitle()});
  PrtFontSpec negrita;
  negrita.FontBold = true;
  p.FntTitulos({negrita});
  // Only four header strings are passed, all empty, against the grid's six columns.
  p.Encabezados({QString(), QString(), QString(), QString()});
  std::vector<double> wi;
  QStringList tot;
  for (int c = 0; c < 6; ++c) {
    // The printed widths are the grid's current ones, so columns the user resized print resized.
    wi.push_back(Grid->ColWidth(c));
    tot << QString();
  }
  p.ColWi(wi);
  p.Total(tot);
  // Column 3 is the one holding the identity in data rows and the asterisks in separator rows.
  p.ColObligatoria = 3;
  p.FmtCol = 5;
  p.NTotLines = 0;
}

int FrmLstCCostosAdv::Imprime(PrintTarget& target) {
  // The shared printer objects are created on first use.
  if (!gPrtGrid) InitPrtObjects();
  SetPrtLstCC();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int r = gPrtGrid->PrtFlexGrid(target);
  QApplication::restoreOverrideCursor();
  // The shared printer is reset so the next window's print starts from its defaults.
  PrtGridDefaults(*gPrtGrid);
  return r;
}

void FrmLstCCostosAdv::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Rows are refilled to the new height, skipped while the window is minimized.
  if (!isMinimized()) GridFillRows(Grid, 0);
}
