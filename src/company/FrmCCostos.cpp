/*
 * Edits the open company's cost centres in a grid with three visible columns: code, description
 * and the "si"/"no" current flag. The row id sits in column kColKey and a change mark in kColFlag.
 * LoadCCostos reads the rows. BeforeEdit and ValidateEdit mark edited rows "U", and Eliminar marks
 * a row "D" once no Sueldos row uses it. Nothing reaches the database until Aceptar hands the
 * marks to MesGrid::Guarda, naming the CCostos table, the fixed idEmpresa value and idCCosto as
 * the id field.
 */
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
#include "MesGrid.h"
#include "MesGridVentana.h"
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
// Shown locked above the grid. It says the code must match the one registered with Previred
// character for character.
const char* const kInfo =
    "El código debe ser exactamente igual que el ingresado en Previred, respetando mayúsculas y minúsculas, puntos y "
    "espacios.";
// Reads the id held in the key column as a number and truncates it to a long.
long Key(const QString& t) { return static_cast<long>(TxtToDbl(t.trimmed())); }
}  // namespace

FrmCCostos::FrmCCostos(QWidget* parent) : QDialog(parent) {
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmCCostos"), QStringLiteral("Centros de Costo"), false,
      {{QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")}, {QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar")}},
      {{QStringLiteral("bt_Aceptar"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}},
      {}, true);
  // The button lists come back in the order given: arriba holds Eliminar then Copiar, and abajo
  // holds Aceptar then Cancelar.
  Grid = w.grid;
  bt_Del = w.arriba[0];
  Bt_CopyExcel = w.arriba[1];
  bt_Aceptar = w.abajo[0];
  bt_Cerrar = w.abajo[1];
  auto* top = new QHBoxLayout;
  auto* im = new PictureBox(QStringLiteral("Image1"), this);
  im->SetPicture(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  im->setFixedSize(36, 36);
  top->addWidget(im, 0, Qt::AlignTop);
  tx_Info = new TextBoxML(QStringLiteral("tx_Info"), this);
  tx_Info->setFixedHeight(TwipsToPx(800));
  top->addWidget(tx_Info, 1);
  w.columna->insertLayout(0, top);
  // The width is the three column widths in twips plus 600: 1700 + 4000 + 400 + 600 = 6700 twips.
  Grid->setMinimumSize(TwipsToPx(1700 + 4000 + 400 + 600), TwipsToPx(4000));

  // The "Vig." column switches "si"/"no" with a click (the centre's own edit rules).
  mg_ = std::make_unique<MesGrid>(Grid, kColKey, kColFlag, false);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(1);
  GridStdAlign(Grid, false);
  using C = MesGridCol;
  // The two empty entries stand for columns 3 and 4, the id and the change mark. In the Vig.
  // column, "no" in any case is stored as 0 and any other text as 1.
  mg_->DefineColumnas(
      {C{.titulo = QStringLiteral("Código"), .ancho = 1700, .editor = C::Texto, .campo = QStringLiteral("CCosto")},
       C{.titulo = QStringLiteral("Descripción"), .ancho = 4000, .editor = C::Texto, .campo = QStringLiteral("Descrip")},
       C{.titulo = QStringLiteral("Vig."), .ancho = 400, .alinea = 4, .campo = QStringLiteral("Vigente"),
         .aDb = [](const QString& t) { return QVariant(t.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0 ? 0 : 1); }},
       C{}, C{}});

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
    // Ctrl+C on the grid goes through the Copiar button, so both ways copy identically.
    if (IsCtrlCopyKey(kc, shift)) PostBtnClick(Bt_CopyExcel, false);
  };
  connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { GridToClipboard(Grid, windowTitle(), false, false); });
  connect(bt_Del, &QPushButton::clicked, this, [this] { Eliminar(); });
  connect(bt_Aceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  adjustSize();
}

void FrmCCostos::LoadCCostos() {
  Grid->SetRedraw(false);
  FillGridRs(QStringLiteral("SELECT CCosto, Descrip, Vigente, idCCosto FROM CCostos WHERE idEmpresa=%1 "
                            "ORDER BY CCosto, idCCosto")
                 .arg(gIdEmpresa),
             Grid, kColKey, maxLens_);
  // Sets maxLens_ to exactly four entries, with new ones zero. This lets BeforeEdit index it by
  // columns 0 to 2 even when the query returned no rows.
  maxLens_.resize(4, 0);
  for (int r = 1; r < Grid->Rows(); ++r) {
    // Filler rows have no id, and their Vig. cell stays empty.
    if (Grid->TextMatrix(r, kColKey).isEmpty()) continue;
    // The stored Vigente number becomes text: 0 shows "no" and any other value shows "si".
    Grid->SetTextMatrix(r, 2, TxtToDbl(Grid->TextMatrix(r, 2)) != 0 ? QStringLiteral("si") : QStringLiteral("no"));
  }
  Grid->SetRows(GridFillRows(Grid, 5));
  Grid->SetRedraw(true);
}

void FrmCCostos::BeforeEdit(int row, int col, int& kind) {
  if (row < 1 || col < 0 || col > 2) return;
  // Rows are typed top-down. A row below one without a code cannot be edited, so no gaps appear
  // between rows.
  if (row > 1 && Grid->TextMatrix(row - 1, 0).isEmpty()) return;
  // The Vig. column never opens an editor. A click flips "si"/"no" and marks the row "U" at once.
  if (col == 2) {
    const bool si = Grid->TextMatrix(row, 2).compare(QLatin1String("si"), Qt::CaseInsensitive) == 0;
    Grid->SetTextMatrix(row, 2, si ? QStringLiteral("no") : QStringLiteral("si"));
    GridRowFlag(Grid, row, QStringLiteral("U"), kColKey, kColFlag, true);
    return;
  }
  kind = FEd3Grid::EditText;
  // The editor's length limit is the one recorded in maxLens_ for that column.
  Grid->SetEditMaxLength(maxLens_[static_cast<size_t>(col)]);
}

void FrmCCostos::ValidateEdit(int row, int col, QString& text, int& cancel) {
  if (col != 0 && col != 1) return;
  text = text.trimmed();
  if (col == 0) {
    // Every other row that has an id or a change mark takes part in the check, compared without
    // case, so "ab1" clashes with "AB1". Empty filler rows are skipped.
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
  // A new row given its first code or description starts as current ("si").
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
  // Rows without a positive id in the key column are left alone.
  if (key <= 0) return;
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT AnoMes FROM Sueldos WHERE idEmpresa=? And idCCosto=?"),
                          {QVariant(static_cast<qlonglong>(gIdEmpresa)), QVariant(static_cast<qlonglong>(key))}, true);
  if (!rs) return;
  // One salary row is enough to refuse. The AnoMes of the first row found is shown through
  // FmtAnoMes so the user can find it.
  if (!rs->Eof()) {
    const long anoMes = FldVal(rs, 0).toLongLong();
    CloseRs(rs);
    MsgAviso(QStringLiteral("No es posible eliminar este Centro de Costo. Hay sueldos asociados en ") +
                 FmtAnoMes(anoMes, 0) + QStringLiteral("."),
             MsgStyle::Exclamation);
    return;
  }
  CloseRs(rs);
  // Any answer other than 6 leaves the row as it was.
  if (MsgAviso(QStringLiteral("¿Está seguro que desea elimnar este centro de costo?"), MsgStyle::YesNo + MsgStyle::Question + MsgStyle::DefaultButton2) != 6) return;
  // The row is only marked "D" here; Aceptar carries out the delete together with the other
  // changes.
  GridRowFlag(Grid, row, QStringLiteral("D"), kColKey, kColFlag, true);
}

FrmCCostos::~FrmCCostos() = default;

bool FrmCCostos::Aceptar() {
  const MesGridEscritor e{.tabla = QStringLiteral("CCostos"), .camposFijos = {QStringLiteral("idEmpresa")},
                          .valoresFijos = {QVariant(static_cast<qlonglong>(gIdEmpresa))},
                          .campoId = QStringLiteral("idCCosto")};
  // When Guarda fails the window stays open with its marks, so the user can correct and try again
  // or cancel.
  if (!mg_->Guarda(e, {.privilegio = PrivAdmCCostos})) return false;
  accept();
  return true;
}

int ShowFrmCCostos(QWidget* parent) {
  // The dialog lives on the stack, and its result is read after exec returns.
  FrmCCostos f(parent);
  f.exec();
  return f.result();
}
