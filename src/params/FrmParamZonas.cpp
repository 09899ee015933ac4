#include "FrmParamZonas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QDate>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "BorraLiq.h"
#include "BorraLiqMes.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "FrmListaCodigos.h"
#include "GrabaTx.h"
#include "GridMesParam.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "MesBusqueda.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "TxtCtl.h"

namespace {
constexpr int cZona = 0, cNombre = 1, cPorc = 2, cTope = 3, cId = 4, cFlag = 5;

QString Fmt0(double v) { return FmtMontoRegional(v, 0); }
long Entero(const QString& t) { return static_cast<long>(std::trunc(TxtToDbl(t.trimmed()))); }
}  // namespace

FrmParamZonas::FrmParamZonas(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmParamZonas"));
  setWindowTitle(QStringLiteral("Parámetros de Rebaja por Zonas Extremas"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  const MesBusqueda mb = AgregaMesBusqueda(this, v);
  cb_Ano = mb.ano;
  cb_Mes = mb.mes;
  bt_Buscar = mb.buscar;
  bt_Buscar->setToolTip(QStringLiteral("Buscar"));

  auto* mid = new QHBoxLayout;
  Grid = new FEd3Grid(QStringLiteral("Grid"), this);
  Grid->setMinimumSize(TwipsToPx(2650 + 1100 + 1100 + 600), TwipsToPx(3600));
  mid->addWidget(Grid, 1);
  auto* side = new QVBoxLayout;
  Bt_Zonas = new CommandButton(QStringLiteral("Bt_Zonas"), QStringLiteral("Zonas..."), this);
  bt_Del = new CommandButton(QStringLiteral("bt_Del"), QStringLiteral("&Eliminar"), this);
  Bt_Copy = new CommandButton(QStringLiteral("Bt_Copy"), QStringLiteral("Copiar mes anterior"), this);
  side->addWidget(Bt_Zonas);
  side->addWidget(bt_Del);
  side->addWidget(Bt_Copy);
  side->addStretch();
  bt_Ok = new CommandButton(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"), this);
  bt_Cerrar = new CommandButton(QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar"), this);
  bt_Cerrar->SetCancel(true);
  side->addWidget(bt_Ok);
  side->addWidget(bt_Cerrar);
  mid->addLayout(side);
  v->addLayout(mid, 1);

  LoadZonas();
  FillCbMeses(cb_Mes, static_cast<int16_t>(gAnoMesActual ? gAnoMesActual % 100 : QDate::currentDate().month()));
  FillCbAnoEmpr(cb_Ano, -1, 1);
  SetupGrid();
  gm_ = GridMesDef{Grid, cb_Ano, cb_Mes, bt_Buscar, cNombre, cTope, cZona, cId, cFlag,
                   QStringLiteral("ParamZonas"), QStringLiteral("idParamZona"), QStringLiteral("idZona")};
  GridMesConecta(gm_, this);
  bt_Ok->setEnabled(ChkPrivUsuario(PrivMesesCerrados));
  Grid->SetReadOnly(!ChkPrivUsuario(PrivMesesCerrados));

  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  Grid->onValidateEdit = [this](int r, int c, QString& t, int& x) { ValidateEdit(r, c, t, x); };
  Grid->editKeys.onKeyPress = [this](int& k) {
    const int c = Grid->IsEditing() ? Grid->EditCol() : Grid->Col();
    if (c == cPorc || c == cTope) KeyFiltEntero(k);
  };
  Grid->gridKeys.onKeyPress = Grid->editKeys.onKeyPress;
  connect(bt_Buscar, &QPushButton::clicked, this, [this] { Buscar(); });
  connect(Bt_Copy, &QPushButton::clicked, this, [this] { Copiar(); });
  connect(bt_Del, &QPushButton::clicked, this, [this] { Eliminar(); });
  connect(bt_Ok, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::reject);
  connect(Bt_Zonas, &QPushButton::clicked, this, [this] {
    if (ShowFrmLista(CatLista::Zonas, this) == 1) LoadZonas();
  });
  Buscar();
  adjustSize();
  setFixedSize(sizeHint());
}

void FrmParamZonas::LoadZonas() {
  ComboBox* l = Grid->ColList(cNombre);
  l->Clear();
  FillListRs(l, gDbConn, QStringLiteral("SELECT Zona,idZona FROM Zonas ORDER BY Zona"), -2, false);
}

void FrmParamZonas::SetupGrid() {
  Grid->SetCols(6);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  const int w[] = {0, 2650, 1100, 1100, 0, 0};
  for (int c = 0; c < 6; ++c) Grid->SetColWidth(c, w[c]);
  Grid->SetColAlignment(cNombre, 1);
  Grid->SetColAlignment(cPorc, 7);
  Grid->SetColAlignment(cTope, 7);
  Grid->SetTextMatrix(0, cNombre, QStringLiteral("Zona"));
  Grid->SetTextMatrix(0, cPorc, QStringLiteral("% Rebaja"));
  Grid->SetTextMatrix(0, cTope, QStringLiteral("Tope"));
}

void FrmParamZonas::Buscar() {
  zonasBorrar_.clear();
  LoadMes();
  GridMesActivo(gm_, true);
}

void FrmParamZonas::LoadMes() {
  anoMes_ = LstCurItemDataDef(cb_Ano, -1) * 100 + LstCurItemDataDef(cb_Mes, -1);
  LoadParamZonas(false, anoMes_);
  Grid->setEnabled(true);
  mesCerrado_ = ChkMesCerrado(anoMes_, false);
}

void FrmParamZonas::LoadParamZonas(bool copia, long anoMes) {
  GridMesCarga(gm_,
               QStringLiteral("SELECT ParamZonas.idParamZona, ParamZonas.idZona, ParamZonas.Porc, ParamZonas.Tope, "
                              "Zona, AnoMes FROM ParamZonas INNER JOIN Zonas ON ParamZonas.idZona=Zonas.idZona WHERE "
                              "AnoMes=? ORDER BY Zona"),
               anoMes, copia, [this](int r, const RsPtr& rs) {
                 Grid->SetTextMatrix(r, cNombre, FldVal(rs, QStringLiteral("Zona")).toString());
                 Grid->SetTextMatrix(r, cPorc, Fmt0(FldVal(rs, QStringLiteral("Porc")).toDouble() * 100));
                 Grid->SetTextMatrix(r, cTope, Fmt0(FldVal(rs, QStringLiteral("Tope")).toDouble()));
               });
}

void FrmParamZonas::FijaMes() { GridMesFija(gm_, anoMes_); }

void FrmParamZonas::BeforeEdit(int row, int col, int& kind) {
  kind = GridMesTipoEdicion(gm_, row, col, mesCerrado_,
                            QStringLiteral("No puede modificar parámetros, porque existen empresas que lo han "
                                           "utilizado para la emisión de sueldos o el período aún no ha sido creado."));
  if (kind != FEd3Grid::EditText) return;
  Grid->SetTextMatrix(row, col, QString::number(Entero(Grid->TextMatrix(row, col))));
  Grid->SetEditMaxLength(col == cPorc ? 4 : 8);
}

void FrmParamZonas::ValidateEdit(int row, int col, QString& text, int& cancel) {
  if (col == cNombre) {
    if (!GridMesValidaNombre(gm_, row, text, QStringLiteral("Esta zona ya está en la lista."))) {
      cancel = 2;
      return;
    }
  } else if ((col == cPorc || col == cTope) && !text.trimmed().isEmpty()) {
    text = Fmt0(TxtToDbl(text.trimmed()));
    if (!Grid->TextMatrix(row, cId).isEmpty())
      MsgAviso(QStringLiteral("Al Aceptar se eliminará el Libro de Remuneraciones los cálculos de los empleados que "
                              "tengan esta Zona."),
               MsgStyle::Information);
  }
  GridMesMarcaCambio(gm_, row, anoMes_);
}

void FrmParamZonas::Copiar() {
  if (mesCerrado_) {
    MsgAviso(QStringLiteral("No puede copiar parámetros de zona anteriores al mes actual, ya fueron utilizados en "
                            "algún proceso o no se ha creado período."),
             MsgStyle::Exclamation);
    return;
  }
  const long origen = AnoMesPrevio(static_cast<int16_t>(anoMes_ / 100), static_cast<int16_t>(anoMes_ % 100));
  if (!GridMesPreparaCopia(gm_, this, origen, zonasBorrar_)) return;
  LoadParamZonas(true, origen);
  FijaMes();
}

void FrmParamZonas::Eliminar() {
  GridMesEliminaFila(gm_, anoMes_, mesCerrado_,
                     QStringLiteral("No puede eliminar parámetros de zona, porque ya han sido utilizados para la "
                                    "emisión de sueldos o el período aún no ha sido creado."),
                     QStringLiteral("¿Está seguro de eliminar los parámetros de la zona "));
}

bool FrmParamZonas::ValidaGrid() {
  for (int r = 1; r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, cNombre).isEmpty() || Grid->TextMatrix(r, cFlag) == QLatin1String("D")) continue;
    for (int c : {cPorc, cTope})
      if (Grid->TextMatrix(r, c).trimmed().isEmpty()) {
        MsgAviso(c == cPorc ? QStringLiteral("Debe ingresar el porcentaje de asignación de zona.")
                            : QStringLiteral("Debe ingresar el tope de asignación de zona."),
                 MsgStyle::Exclamation);
        GridGoCell(Grid, r, c);
        return false;
      }
  }
  return true;
}

bool FrmParamZonas::Aceptar() {
  if (!ChkPrivUsuario(PrivMesesCerrados)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  if (!ValidaGrid()) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  GrabaTx tx;
  // The zones touched, the one a changed row had before included, lose their payslips.
  const QList<long> zonas =
      GridMesGraba(tx, gm_, anoMes_, zonasBorrar_, {QStringLiteral("Porc"), QStringLiteral("Tope")},
                   [this](int r) -> QVariantList {
                     return {TxtToDbl(Grid->TextMatrix(r, cPorc)) / 100, TxtToDbl(Grid->TextMatrix(r, cTope))};
                   });
  QStringList cerradas;
  if (!zonas.isEmpty() && !tx.Failed()) cerradas = BorraLiqMesCompartido(tx, anoMes_, CondLiqZonas(zonas));
  if (!tx.CommitVentana()) return false;
  AvisoLiqMesCerrado(anoMes_, cerradas);
  gResForm = 1;
  accept();
  return true;
}

int ShowFrmParamZonas(QWidget* parent) {
  FrmParamZonas f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
