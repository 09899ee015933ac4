/*
 * Shows the merge fields of gCamposDoc in a two-column grid. Section heads (tag "#") appear shaded
 * with only their description, and field rows show both tag and description. While Ck_Copy is
 * checked, a click on a field row copies its tag to the clipboard. Copiar or the copy key puts the
 * whole grid on the clipboard.
 */
#include "FrmFieldDocum.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Archivos.h"
#include "CamposDoc.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "Msg.h"
#include "TxtCtl.h"

FrmFieldDocum::FrmFieldDocum(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmFieldDocum"));
  setWindowTitle(QStringLiteral("Campos para plantillas en formato RTF"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  Grid = new FlexGrid(QStringLiteral("Grid"), this);
  Grid->setMinimumSize(TwipsToPx(1500 + 3650 + 400), TwipsToPx(5000));
  v->addWidget(Grid, 1);
  tx_Info = new TextBoxML(QStringLiteral("tx_Info"), this);
  tx_Info->SetText(QStringLiteral("Los procesadores de texto pueden insertar caracteres no visibles que hacen que el "
                                  "programa no encuentre un campo, por esto es mejor usar la opción 'Copiar campo "
                                  "seleccionado' para luego pegarlo en el documento. \r\n"));
  tx_Info->SetLocked(true);
  tx_Info->SetForeColor(VbColors::Blue);
  tx_Info->SetBackColor(VbColors::ButtonFace);
  tx_Info->setFixedHeight(TwipsToPx(900));
  v->addWidget(tx_Info);
  auto* b = new QHBoxLayout;
  Ck_Copy = new CheckBox(QStringLiteral("Ck_Copy"), QStringLiteral("Copiar campo seleccionado."), this);
  Ck_Copy->setToolTip(QStringLiteral("Para pegarlo en la plantilla."));
  // Checked from the start, so a click copies a tag with no further step.
  Ck_Copy->SetValue(1);
  bt_Copy = new CommandButton(QStringLiteral("bt_Copy"), QStringLiteral("Copiar"), this);
  bt_Copy->setToolTip(QStringLiteral("Toda la grilla"));
  bt_Cerrar = new CommandButton(QStringLiteral("bt_Cerrar"), QStringLiteral("Cerrar"), this);
  bt_Cerrar->SetCancel(true);
  b->addWidget(Ck_Copy);
  b->addStretch();
  b->addWidget(bt_Copy);
  b->addWidget(bt_Cerrar);
  v->addLayout(b);

  Grid->SetCols(2);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(1);
  Grid->SetColWidth(0, 1500);
  Grid->SetColWidth(1, 3650);
  Grid->SetTextMatrix(0, 0, QStringLiteral("Campo"));
  Grid->SetTextMatrix(0, 1, QStringLiteral("Descripción"));
  GridStdAlign(Grid, false);
  Grid->SetColAlignment(0, 1);
  Grid->SetColAlignment(1, 1);
  FillGrid();

  connect(Grid, &FlexGrid::Click, this, [this] { ClickFila(Grid->Row()); });
  connect(Ck_Copy, &CheckBox::Click, this, [this] {
    if (Ck_Copy->Value() == 1)
      MsgAviso(QStringLiteral("Haga clic sobre el campo deseado y péguelo en el documento."), MsgStyle::Information);
  });
  Grid->keys.onKeyDown = [this](int& kc, int shift) {
    // The key posts a click on bt_Copy, so the keyboard and the button share one copy path.
    if (IsCtrlCopyKey(kc, shift)) PostBtnClick(bt_Copy, false);
  };
  connect(bt_Copy, &QPushButton::clicked, this,
          [this] { GridToClipboard(Grid, QStringLiteral("Campos del Contrato"), false, false); });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
}

void FrmFieldDocum::FillGrid() {
  Grid->SetRedraw(false);
  Grid->SetRows(1);
  // gCamposDocN is treated as the last used index, since the loop below is inclusive, and is
  // clamped to the array's last index. With 401 slots and gCamposDocN at 450, n is 400.
  const int n = std::min<int>(gCamposDocN, static_cast<int>(gCamposDoc.size()) - 1);
  for (int i = 0; i <= n; ++i) {
    const CampoDoc& c = gCamposDoc[static_cast<size_t>(i)];
    // Empty slots are skipped and produce no grid row.
    if (c.Tag.isEmpty()) continue;
    const int r = Grid->Rows();
    Grid->SetRows(r + 1);
    // Heads leave column 0 empty, which is what makes ClickFila pass over them.
    if (c.Tag == QLatin1String("#")) {
      Grid->SetTextMatrix(r, 1, c.Descrip);
      GridSetBackColor(Grid, r, -1, VbColors::ButtonFace);
    } else {
      Grid->SetTextMatrix(r, 0, c.Tag);
      Grid->SetTextMatrix(r, 1, c.Descrip);
    }
  }
  Grid->SetRows(std::max(GridFillRows(Grid, 0), Grid->Rows()));
  Grid->SetRedraw(true);
}

void FrmFieldDocum::ClickFila(int row) {
  if (Ck_Copy->Value() != 1 || row < 1 || row >= Grid->Rows()) return;
  const QString tag = Grid->TextMatrix(row, 0);
  // Only text starting with "<" is copied. Heads and padding rows have an empty column 0 and are
  // ignored.
  if (!tag.startsWith(QLatin1Char('<'))) return;
  CopyToClipbrd(tag);
}

int ShowFrmFieldDocum(QWidget* parent) {
  FrmFieldDocum f(parent);
  f.exec();
  return 0;
}
