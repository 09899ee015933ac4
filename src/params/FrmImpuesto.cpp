/*
 * Builds the income-tax bracket window from a standard month-and-grid layout and shows the
 * brackets that table Impuestos holds for the selected year and month, through the MesGrid helper.
 * The grid is read-only. Picking another year or month only enables Buscar, and the rows stay
 * those of the last load until Buscar or Actualizar reloads them. Actualizar regenerates the
 * combos' month with GenImpuestosMes and then reloads it. Aceptar only checks that each filled row
 * has its values and closes the window; it writes nothing.
 */
#include "FrmImpuesto.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "BorraLiq.h"
#include "Db.h"
#include "EmprActual.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "Impuestos.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "Msg.h"
#include "Privilegios.h"
#include "TxtCtl.h"

FrmImpuesto::FrmImpuesto(QWidget* parent) : QDialog(parent) {
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmImpuesto"), QStringLiteral("Tabla de Impuestos 2da Categoría"), true,
      {{QStringLiteral("Bt_Upd"), QStringLiteral("Actualizar")}},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cerrar"), QStringLiteral("Cerrar")}});
  setWindowFlags(Qt::Dialog);  // this one may be resized
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  bt_Buscar->setToolTip(QString());
  Bt_Upd = w.arriba[0];
  bt_Ok = w.abajo[0];
  bt_Cerrar = w.abajo[1];
  // The minimum width covers the four bracket columns, 1500 + 1500 + 1200 + 1200 twips, plus 400
  // for margins, and 3000 twips of height.
  Grid->setMinimumSize(TwipsToPx(1500 * 2 + 1200 * 2 + 400), TwipsToPx(3000));
  QVBoxLayout* v = w.columna;
  mg_ = std::make_unique<MesGrid>(Grid, 4, 5, false);
  auto* nota = new Label(QStringLiteral("Label3_1"),
                         QStringLiteral("Estos valores se calculan en base a la UTM del mes, vea el menú correspondiente."),
                         this);
  nota->setWordWrap(true);
  v->addWidget(nota);

  const QDate hoy = QDate::currentDate();
  FillCbMesTrabajo(cb_Mes);
  // The year comes from gAnoMesActual when it is set (for example 202405 gives 2024); otherwise
  // today's year is used.
  short ano = static_cast<short>(gAnoMesActual ? gAnoMesActual / 100 : hoy.year());
  FillYearCombo(cb_Ano, ano, 5);
  SetupGrid();
  Grid->SetReadOnly(true);
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift))
      GridToClipboard(Grid,
                      QStringLiteral("Rango Impuestos 2da Categoría - ") + cb_Mes->Text() + QLatin1Char(' ') +
                          cb_Ano->Text(),
                      false, false);
  };
  // A change of month or year does not reload. It only turns Buscar back on, to show that the rows
  // no longer match the combos.
  connect(cb_Ano, &ComboBox::Click, this, [this] { SetGridActivo(false); });
  connect(cb_Mes, &ComboBox::Click, this, [this] { SetGridActivo(false); });
  connect(bt_Buscar, &QPushButton::clicked, this, [this] { Buscar(); });
  connect(Bt_Upd, &QPushButton::clicked, this, [this] { Actualizar(); });
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (ValidaImpuestos()) accept();
  });
  Buscar();
  adjustSize();
}

// Year times 100 plus month, for example 2013 and 1 give 201301. With no selection in either combo
// the result is -101.
long FrmImpuesto::AnoMes() const { return LstCurItemDataDef(cb_Ano, -1) * 100 + LstCurItemDataDef(cb_Mes, -1); }

FrmImpuesto::~FrmImpuesto() = default;

void FrmImpuesto::SetupGrid() {
  Grid->SetRows(1);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  using C = MesGridCol;
  const C pesos{.ancho = 1500, .alinea = 7, .editor = C::Numero, .decimales = 2, .bloqueada = true};
  C rebajar = pesos.Como(QStringLiteral("Rebajar ($)"), QStringLiteral("Rebajar"));
  rebajar.ancho = 1200;
  // Factors have three decimals from 2013 on.
  C factor = rebajar.Como(QStringLiteral("Factor"), QStringLiteral("Factor"));
  // The number of decimals depends on the month selected when the cell is drawn, not on the month
  // that was loaded: three from 201301, two before.
  factor.aTexto = [this](const QVariant& v) { return FmtMontoRegional(v.toDouble(), AnoMes() >= 201301 ? 3 : 2); };
  mg_->DefineColumnas({pesos.Como(QStringLiteral("Desde ($)"), QStringLiteral("Desde")),
                       pesos.Como(QStringLiteral("Hasta ($)"), QStringLiteral("Hasta")), factor, rebajar,
                       C{.alinea = 7}, C{.alinea = 7}});
}

void FrmImpuesto::Buscar() {
  LoadImpuestos();
  SetGridActivo(true);
}

void FrmImpuesto::LoadImpuestos() {
  Grid->SetRedraw(false);
  mg_->Carga(QStringLiteral("SELECT * FROM Impuestos WHERE AnoMes=? ORDER BY Desde"),
             {QVariant(static_cast<qlonglong>(AnoMes()))}, QStringLiteral("idImp"), false, -1);
  // A grid with only its header row means the month has no brackets yet.
  const bool vacio = Grid->Rows() == 1;
  GridFillRows(Grid, 0);
  Grid->SetRedraw(true);
  if (vacio) MsgAviso(QStringLiteral("Si ya ingresó la UTM del mes, presione Actualizar."), MsgStyle::Information);
}

void FrmImpuesto::SetGridActivo(bool cargado) {
  // Every control follows the privilege first. The combos, the grid and Cerrar are then forced on,
  // so a user without the right can still browse months.
  EnableFormCtrls(this, ChkPrivUsuario(PrivAdmDatosBasicos));
  bt_Buscar->setEnabled(!cargado);
  cb_Ano->setEnabled(true);
  cb_Mes->setEnabled(true);
  Grid->setEnabled(true);
  bt_Cerrar->setEnabled(true);
}

void FrmImpuesto::Actualizar() {
  if (!ChkPrivUsuario(PrivAdmDatosBasicos)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  const long anoMes = AnoMes();
  // Payslips of a closed month were computed with the brackets it has.
  if (ChkMesCerradoAccion(anoMes, false)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The rows shown may belong to an earlier search, but the regeneration acts on the month in the
  // combos. The reload that follows shows that month.
  GenImpuestosMes(static_cast<int32_t>(anoMes), -2);  // one transaction: a failure keeps the old brackets
  QApplication::restoreOverrideCursor();
  LoadImpuestos();
  SetGridActivo(true);
}

bool FrmImpuesto::ValidaImpuestos() {
  const char* msgs[] = {"", "Debe ingresar la columna hasta", "Debe ingresar la columna factor",
                        "Debe ingresar la columna rebajar"};
  for (int r = 1; r < Grid->Rows(); ++r) {
    // Rows with an empty first column are skipped. Each other row must have columns 1 to 3 filled,
    // and msgs[c] names the first missing one.
    if (Grid->TextMatrix(r, 0).isEmpty()) continue;
    for (int c = 1; c <= 3; ++c)
      if (Grid->TextMatrix(r, c).isEmpty()) {
        MsgAviso(QString::fromUtf8(msgs[c]), MsgStyle::Exclamation);
        GridGoCell(Grid, r, c);
        return false;
      }
  }
  return true;
}

int ShowFrmImpuesto(QWidget* parent) {
  FrmImpuesto f(parent);
  f.exec();
  // Returns 1 when the window was accepted with Aceptar, and 2 for any other way of closing it.
  return f.result() == QDialog::Accepted ? 1 : 2;
}
