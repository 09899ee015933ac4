#include "FrmCCostos.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "AppState.h"
#include "Db.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridFill.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "TxtCtl.h"

namespace {
const char* const kInfo =
    "El código debe ser exactamente igual que el ingresado en Previred, respetando mayúsculas y minúsculas, puntos y "
    "espacios.";
long Key(const QString& t) { return static_cast<long>(TxtToDbl(t.trimmed())); }
}  // namespace

FrmCCostos::FrmCCostos(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmCCostos"));
  setWindowTitle(QStringLiteral("Centros de Costo"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* im = new PictureBox(QStringLiteral("Image1"), this);
  im->SetPicture(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  im->setFixedSize(36, 36);
  top->addWidget(im, 0, Qt::AlignTop);
  tx_Info = new TextBoxML(QStringLiteral("tx_Info"), this);
  tx_Info->setFixedHeight(TwipsToPx(800));
  top->addWidget(tx_Info, 1);
  v->addLayout(top);

  Grid = new FEd3Grid(QStringLiteral("Grid"), this);
  Grid->setMinimumSize(TwipsToPx(1700 + 4000 + 400 + 600), TwipsToPx(4000));
  v->addWidget(Grid, 1);

  auto* buttons = new QHBoxLayout;
  bt_Del = new CommandButton(QStringLiteral("bt_Del"), QStringLiteral("&Eliminar"), this);
  Bt_CopyExcel = new CommandButton(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"), this);
  bt_Aceptar = new CommandButton(QStringLiteral("bt_Aceptar"), QStringLiteral("Aceptar"), this);
  bt_Cerrar = new CommandButton(QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar"), this);
  bt_Cerrar->SetCancel(true);
  buttons->addWidget(bt_Del);
  buttons->addWidget(Bt_CopyExcel);
  buttons->addStretch();
  buttons->addWidget(bt_Aceptar);
  buttons->addWidget(bt_Cerrar);
  v->addLayout(buttons);

  // Grid set-up.
  Grid->SetCols(5);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(1);
  const int widths[] = {1700, 4000, 400, 0, 0};
  const char* heads[] = {"Código", "Descripción", "Vig.", "", ""};
  for (int c = 0; c < 5; ++c) {
    Grid->SetColWidth(c, widths[c]);
    Grid->SetTextMatrix(0, c, QString::fromUtf8(heads[c]));
  }
  GridStdAlign(Grid, false);
  Grid->SetColAlignment(0, 1);
  Grid->SetColAlignment(1, 1);
  Grid->SetColAlignment(2, 4);

  LoadCCostos();
  EnableFormCtrls(this, ChkPrivUsuario(PrivAdmCCostos));
  tx_Info->SetText(QString::fromUtf8(kInfo));
  TxtSetLocked(tx_Info, true);

  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  Grid->onValidateEdit = [this](int r, int c, QString& t, int& x) { ValidateEdit(r, c, t, x); };
  Grid->editKeys.onKeyPress = [this](int& k) {
    // First-letter capital: only the first character of an empty editor.
    if (Grid->EditBox() && Grid->EditBox()->Text().isEmpty() && k >= 'a' && k <= 'z') k -= 32;
  };
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift)) PostBtnClick(Bt_CopyExcel, false);
  };
  connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { GridToClipboard(Grid, windowTitle(), false, false); });
  connect(bt_Del, &QPushButton::clicked, this, [this] { Eliminar(); });
  connect(bt_Aceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
}

void FrmCCostos::LoadCCostos() {
  Grid->SetRedraw(false);
  FillGridRs(QStringLiteral("SELECT CCosto, Descrip, Vigente, idCCosto FROM CCostos WHERE idEmpresa=%1 "
                            "ORDER BY CCosto, idCCosto")
                 .arg(gIdEmpresa),
             Grid, kColKey, maxLens_);
  maxLens_.resize(4, 0);
  for (int r = 1; r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, kColKey).isEmpty()) continue;
    Grid->SetTextMatrix(r, 2, TxtToDbl(Grid->TextMatrix(r, 2)) != 0 ? QStringLiteral("si") : QStringLiteral("no"));
  }
  Grid->SetRows(GridFillRows(Grid, 5));
  Grid->SetRedraw(true);
}

void FrmCCostos::BeforeEdit(int row, int col, int& kind) {
  if (row < 1 || col < 0 || col > 2) return;
  if (row > 1 && Grid->TextMatrix(row - 1, 0).isEmpty()) return;
  if (col == 2) {
    const bool si = Grid->TextMatrix(row, 2).compare(QLatin1String("si"), Qt::CaseInsensitive) == 0;
    Grid->SetTextMatrix(row, 2, si ? QStringLiteral("no") : QStringLiteral("si"));
    GridRowFlag(Grid, row, QStringLiteral("U"), kColKey, kColFlag, true);
    return;
  }
  kind = FEd3Grid::EditText;
  Grid->SetEditMaxLength(maxLens_[static_cast<size_t>(col)]);
}

void FrmCCostos::ValidateEdit(int row, int col, QString& text, int& cancel) {
  if (col != 0 && col != 1) return;
  text = text.trimmed();
  if (col == 0) {
    for (int r = 1; r < Grid->Rows(); ++r) {
      if (r == row) continue;
      if (Grid->TextMatrix(r, kColKey).isEmpty() && Grid->TextMatrix(r, kColFlag).isEmpty()) continue;
      if (Grid->TextMatrix(r, 0).compare(text, Qt::CaseInsensitive) == 0) {
        MsgAviso(QStringLiteral("Este Centro de Costo ya existe."), MsgStyle::Exclamation);
        GridSelRow(Grid, row, true);
        cancel = 4;
        return;
      }
    }
  }
  if (Grid->TextMatrix(row, 2).isEmpty()) Grid->SetTextMatrix(row, 2, QStringLiteral("si"));
  GridRowFlag(Grid, row, QStringLiteral("U"), kColKey, kColFlag, true);
  GridGrowRows(Grid, row, 5);
}

void FrmCCostos::Eliminar() {
  if (!ChkPrivUsuario(PrivAdmCCostos)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  const int row = Grid->Row();
  if (row < 1) return;
  const long key = Key(Grid->TextMatrix(row, kColKey));
  if (key <= 0) return;
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT AnoMes FROM Sueldos WHERE idEmpresa=? And idCCosto=?"),
                          {QVariant(static_cast<qlonglong>(gIdEmpresa)), QVariant(static_cast<qlonglong>(key))}, true);
  if (!rs) return;
  if (!rs->Eof()) {
    const long anoMes = FldVal(rs, 0).toLongLong();
    CloseRs(rs);
    MsgAviso(QStringLiteral("No es posible eliminar este Centro de Costo. Hay sueldos asociados en ") +
                 FmtAnoMes(anoMes, 0) + QStringLiteral("."),
             MsgStyle::Exclamation);
    return;
  }
  CloseRs(rs);
  if (MsgAviso(QStringLiteral("¿Está seguro que desea elimnar este centro de costo?"), MsgStyle::YesNo + MsgStyle::Question + MsgStyle::DefaultButton2) != 6) return;
  GridRowFlag(Grid, row, QStringLiteral("D"), kColKey, kColFlag, true);
}

bool FrmCCostos::Aceptar() {
  if (!ChkPrivUsuario(PrivAdmCCostos)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  const QVariant emp(static_cast<qlonglong>(gIdEmpresa));
  const bool ok = GrabaFilasMarcadas(Grid, kColFlag, false, [&](int r, const QString& flag) -> SqlFila {
    const QVariant vig(Grid->TextMatrix(r, 2).compare(QLatin1String("no"), Qt::CaseInsensitive) == 0 ? 0 : 1);
    const QVariant key(static_cast<qlonglong>(Key(Grid->TextMatrix(r, kColKey))));
    if (flag == QLatin1String("I"))
      return {QStringLiteral("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (?,?,?,?)"),
              {emp, Grid->TextMatrix(r, 0), Grid->TextMatrix(r, 1), vig}};
    if (flag == QLatin1String("U"))
      return {QStringLiteral("UPDATE CCostos SET CCosto=?, Descrip=?, Vigente=? WHERE idEmpresa=? And idCCosto=?"),
              {Grid->TextMatrix(r, 0), Grid->TextMatrix(r, 1), vig, emp, key}};
    return {QStringLiteral("DELETE FROM CCostos WHERE idEmpresa=? And idCCosto=?"), {emp, key}};
  });
  if (!ok) return false;
  accept();
  return true;
}

int ShowFrmCCostos(QWidget* parent) {
  FrmCCostos f(parent);
  f.exec();
  return f.result();
}
