/*
 * Shows an import file's layout as a two-column grid of field name and format, with one row per
 * column of the file under a fixed header row. The read-only box below shows the full text of the
 * current cell. Prepara sets the title and file name, keeps a copy of the columns and rebuilds the
 * rows. FShowFmt does the same, then queues a second filling with empty rows and runs the dialog
 * modally. CopiaExcel marks the first data row with "# " only for the length of the copy, so the
 * grid itself never keeps the mark.
 */
#include "FrmFmtImpEnt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "Controls.h"
#include "FlexGrid.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"

FrmFmtImpEnt::FrmFmtImpEnt(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmFmtImpEnt"));
  setWindowTitle(QStringLiteral("Formato de Importación de Entidades"));
  auto* v = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  arriba->addWidget(new Label(QStringLiteral("Label1"), QStringLiteral("Columnas o campos del archivo:"), this));
  la_FName = new Label(QStringLiteral("la_FName"), QString(), this);
  QFont negrita = la_FName->font();
  negrita.setBold(true);
  la_FName->setFont(negrita);
  arriba->addWidget(la_FName, 1);
  Bt_CopyExcel = new CommandButton(QStringLiteral("Bt_CopyExcel"), QString(), this);
  Bt_CopyExcel->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  Bt_CopyExcel->setToolTip(QStringLiteral("Copiar a Excel"));
  arriba->addWidget(Bt_CopyExcel);
  v->addLayout(arriba);
  Grid = new FlexGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  v->addWidget(Grid, 1);
  tx_Info = new TextBoxML(QStringLiteral("tx_Info"), this);
  tx_Info->setReadOnly(true);
  tx_Info->setFixedHeight(TwipsToPx(700));
  v->addWidget(tx_Info);
  auto* notas = new Label(
      QStringLiteral("Label2"),
      QStringLiteral("NOTAS:\n") +
          QStringLiteral("La  importación  se hace a través de un  archivo de texto, con  columnas o campos separados por "
                         "tabulaciones.   Este archivo se puede  preparar en  Excel, grabándolo  en formato \"texto "
                         "separado por tabulaciones\". Los registros que comienzan con # se consideran comentarios y no "
                         "se consideran.\n") +
          QStringLiteral("El formato del archivo es posicional, por lo que se deben incluir  TODOS los campos, aunque "
                         "vayan en blanco. \n") +
          QStringLiteral("* Indica los campos que deben tener un valor válido (distinto de blanco)"),
      this);
  notas->setWordWrap(true);
  v->addWidget(notas);
  auto* abajo = new QHBoxLayout;
  abajo->addStretch(1);
  Bt_Close = new CommandButton(QStringLiteral("Bt_Close"), QStringLiteral("Cerrar"), this);
  Bt_Close->SetCancel(true);
  abajo->addWidget(Bt_Close);
  v->addLayout(abajo);
  for (CommandButton* b : {Bt_CopyExcel, Bt_Close}) b->setAutoDefault(false);
  resize(TwipsToPx(11800), TwipsToPx(7800));

  InitGrid();
  // Every move of the cursor echoes the cell's whole text, the header row included, since the grid
  // columns may be too narrow to show it.
  connect(Grid, &FlexGrid::RowColChange, this,
          [this] { tx_Info->SetText(Grid->TextMatrix(Grid->Row(), Grid->Col())); });
  Grid->keys.onKeyDown = [this](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift)) GridToClipboard(Grid, windowTitle(), false, false);
  };
  connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { CopiaExcel(); });
  connect(Bt_Close, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmFmtImpEnt::InitGrid() {
  Grid->SetRows(1);
  Grid->SetCols(2);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  Grid->SetColWidth(0, 3500);
  Grid->SetColWidth(1, 7500);
  Grid->SetColAlignment(0, 1);
  Grid->SetColAlignment(1, 1);
  Grid->SetTextMatrix(0, 0, QStringLiteral("Campo de Información"));
  Grid->SetTextMatrix(0, 1, QStringLiteral("Formato"));
}

void FrmFmtImpEnt::FillGrid() {
  // Shrinking back to the header row first means a second Prepara replaces the rows instead of
  // appending to them. Each column then adds row r, the current count, so the first column lands
  // in row 1.
  Grid->SetRows(1);
  for (const FmtImpCol& c : cols_) {
    const int r = Grid->Rows();
    Grid->SetRows(r + 1);
    Grid->SetTextMatrix(r, 0, c.Campo);
    Grid->SetTextMatrix(r, 1, c.Formato);
  }
  // The grid may not have its final height yet, which is why FShowFmt pads again once the dialog
  // is shown.
  GridFillRows(Grid, 0);
}

void FrmFmtImpEnt::Prepara(const QString& titulo, const QString& archivo, const std::vector<FmtImpCol>& cols) {
  setWindowTitle(titulo);
  la_FName->SetCaption(archivo);
  cols_ = cols;
  FillGrid();
}

void FrmFmtImpEnt::FShowFmt(const QString& titulo, const QString& archivo, const std::vector<FmtImpCol>& cols) {
  Prepara(titulo, archivo, cols);
  // Once shown the grid has its height: empty rows fill it.
  QTimer::singleShot(0, this, [this] { GridFillRows(Grid, 0); });
  // The timer has to be queued before exec, because exec blocks. Its zero delay makes it run from
  // exec's own event loop.
  exec();
}

void FrmFmtImpEnt::CopiaExcel() {
  // With only the header row there is no column to copy.
  if (Grid->Rows() < 2) return;
  // Redraw stays off so the temporary "# " texts are never painted.
  Grid->SetRedraw(false);
  const QString a = Grid->TextMatrix(1, 0), b = Grid->TextMatrix(1, 1);
  // The two cells of row 1 are the first data cells of the two grid columns. Prefixing them makes
  // each copied column begin with the comment mark, and the importers skip lines starting with
  // '#'.
  Grid->SetTextMatrix(1, 0, QStringLiteral("# ") + a);
  Grid->SetTextMatrix(1, 1, QStringLiteral("# ") + b);
  GridToClipboardCols(Grid, QStringLiteral("# ") + windowTitle(), false, false);
  // The saved texts a and b are put back, so the copy leaves the grid as it was.
  Grid->SetTextMatrix(1, 0, a);
  Grid->SetTextMatrix(1, 1, b);
  Grid->SetRedraw(true);
}
