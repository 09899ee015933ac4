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
#include "MesBusqueda.h"
#include "Msg.h"
#include "Privilegios.h"
#include "TxtCtl.h"

FrmImpuesto::FrmImpuesto(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmImpuesto"));
  setWindowTitle(QStringLiteral("Tabla de Impuestos 2da Categoría"));
  auto* v = new QVBoxLayout(this);
  const MesBusqueda mb = AgregaMesBusqueda(this, v);
  cb_Ano = mb.ano;
  cb_Mes = mb.mes;
  bt_Buscar = mb.buscar;
  auto* mid = new QHBoxLayout;
  Grid = new FEd3Grid(QStringLiteral("Grid"), this);
  Grid->setMinimumSize(TwipsToPx(1500 * 2 + 1200 * 2 + 400), TwipsToPx(3000));
  mid->addWidget(Grid, 1);
  auto* side = new QVBoxLayout;
  Bt_Upd = new CommandButton(QStringLiteral("Bt_Upd"), QStringLiteral("Actualizar"), this);
  bt_Ok = new CommandButton(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"), this);
  bt_Cerrar = new CommandButton(QStringLiteral("bt_Cerrar"), QStringLiteral("Cerrar"), this);
  bt_Cerrar->SetCancel(true);
  side->addWidget(Bt_Upd);
  side->addStretch();
  side->addWidget(bt_Ok);
  side->addWidget(bt_Cerrar);
  mid->addLayout(side);
  v->addLayout(mid, 1);
  auto* nota = new Label(QStringLiteral("Label3_1"),
                         QStringLiteral("Estos valores se calculan en base a la UTM del mes, vea el menú correspondiente."),
                         this);
  nota->setWordWrap(true);
  v->addWidget(nota);

  const QDate hoy = QDate::currentDate();
  FillCbMeses(cb_Mes, static_cast<int16_t>(gAnoMesActual ? gAnoMesActual % 100 : hoy.month()));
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
  connect(cb_Ano, &ComboBox::Click, this, [this] { SetGridActivo(false); });
  connect(cb_Mes, &ComboBox::Click, this, [this] { SetGridActivo(false); });
  connect(bt_Buscar, &QPushButton::clicked, this, [this] { Buscar(); });
  connect(Bt_Upd, &QPushButton::clicked, this, [this] { Actualizar(); });
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (ValidaImpuestos()) accept();
  });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::reject);
  Buscar();
  adjustSize();
}

long FrmImpuesto::AnoMes() const { return LstCurItemDataDef(cb_Ano, -1) * 100 + LstCurItemDataDef(cb_Mes, -1); }

void FrmImpuesto::SetupGrid() {
  Grid->SetCols(6);
  Grid->SetRows(1);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  const int w[] = {1500, 1500, 1200, 1200, 0, 0};
  const char* h[] = {"Desde ($)", "Hasta ($)", "Factor", "Rebajar ($)", "", ""};
  for (int c = 0; c < 6; ++c) {
    Grid->SetColWidth(c, w[c]);
    Grid->SetColAlignment(c, 7);
    Grid->SetTextMatrix(0, c, QString::fromUtf8(h[c]));
  }
}

void FrmImpuesto::Buscar() {
  LoadImpuestos();
  SetGridActivo(true);
}

void FrmImpuesto::LoadImpuestos() {
  const long anoMes = AnoMes();
  Grid->SetRedraw(false);
  Grid->SetRows(1);
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT * FROM Impuestos WHERE AnoMes=? ORDER BY Desde"),
                          {QVariant(static_cast<qlonglong>(anoMes))});
  if (rs) {
    while (!rs->Eof()) {
      const int r = Grid->Rows();
      Grid->SetRows(r + 1);
      Grid->SetTextMatrix(r, 0, FmtMontoRegional(FldVal(rs, QStringLiteral("Desde")).toDouble(), 2));
      Grid->SetTextMatrix(r, 1, FmtMontoRegional(FldVal(rs, QStringLiteral("Hasta")).toDouble(), 2));
      Grid->SetTextMatrix(r, 2, FmtMontoRegional(FldVal(rs, QStringLiteral("Factor")).toDouble(), anoMes >= 201301 ? 3 : 2));
      Grid->SetTextMatrix(r, 3, FmtMontoRegional(FldVal(rs, QStringLiteral("Rebajar")).toDouble(), 2));
      Grid->SetTextMatrix(r, 4, QString::number(FldVal(rs, QStringLiteral("idImp")).toLongLong()));
      rs->MoveNext();
    }
    CloseRs(rs);
  }
  const bool vacio = Grid->Rows() == 1;
  GridFillRows(Grid, 0);
  Grid->SetRedraw(true);
  if (vacio) MsgAviso(QStringLiteral("Si ya ingresó la UTM del mes, presione Actualizar."), MsgStyle::Information);
}

void FrmImpuesto::SetGridActivo(bool cargado) {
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
  if (ChkMesCerrado(anoMes, false)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  GenImpuestosMes(static_cast<int32_t>(anoMes), -2);  // one transaction: a failure keeps the old brackets
  QApplication::restoreOverrideCursor();
  LoadImpuestos();
  SetGridActivo(true);
}

bool FrmImpuesto::ValidaImpuestos() {
  const char* msgs[] = {"", "Debe ingresar la columna hasta", "Debe ingresar la columna factor",
                        "Debe ingresar la columna rebajar"};
  for (int r = 1; r < Grid->Rows(); ++r) {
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
  return f.result() == QDialog::Accepted ? 1 : 2;
}
