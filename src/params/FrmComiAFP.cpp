#include "FrmComiAFP.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "AppState.h"
#include "BorraLiq.h"
#include "BorraLiqMes.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "EnlaceDocs.h"
#include "Fechas.h"
#include "FrmListaCodigos.h"
#include "GrabaTx.h"
#include "GridMesParam.h"
#include "GridLook.h"
#include "GridRows.h"
#include "Indicadores.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "MesBusqueda.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "TxtCtl.h"

namespace {
constexpr long kAmarillo = 0xC0FFFF;  // red 255, green 255, blue 192 (BGR)

QString Fmt2(double v) { return FmtMontoRegional(v, 2); }
const char* const kMsgNoModifica =
    "No puede modificar comisiones, porque existen empresas que lo han utilizado para la emisión de sueldos o el "
    "período aún no ha sido creado.";

QString Plano(double v) { return StrNumPunto(v).replace(QLatin1Char('.'), KeyFiltDecimalSep()); }

// The payslips whose employee had one of the AFPs in the payslip's month.
QString CondLiqAfps(const QList<long>& ids) {
  QStringList t;
  for (long id : ids) t << QString::number(id);
  return QStringLiteral("EXISTS (SELECT 1 FROM EmplHist h WHERE h.idEmpresa=Resumen.idEmpresa AND h.idEmpl=Resumen.idEmpl "
                        "AND h.AnoMes=Resumen.AnoMes AND h.idAFP IN (") +
         t.join(QLatin1Char(',')) + QStringLiteral("))");
}
// The last month before anoMes with AFP rates; 0 when there is none.
long MesConTasasAnterior(long anoMes) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Max(AnoMes) FROM ComisAfp WHERE AnoMes < ?"),
                          {QVariant(static_cast<qlonglong>(anoMes))});
  const long m = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  if (rs) CloseRs(rs);
  return m;
}
}  // namespace

FrmComiAFP::FrmComiAFP(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmComiAFP"));
  setWindowTitle(QStringLiteral("Tasas de Cotización de las AFP y SIS"));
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
  Grid->setMinimumSize(TwipsToPx(3650 + 1100 + 1100 + 400), TwipsToPx(3600));
  mid->addWidget(Grid, 1);
  auto* side = new QVBoxLayout;
  Bt_GetData = new CommandButton(QStringLiteral("Bt_GetData"), QStringLiteral("Actualizar datos"), this);
  Bt_Copy = new CommandButton(QStringLiteral("Bt_Copy"), QStringLiteral("Copiar mes anterior"), this);
  bt_Del = new CommandButton(QStringLiteral("bt_Del"), QStringLiteral("&Eliminar"), this);
  Bt_AFPs = new CommandButton(QStringLiteral("Bt_AFPs"), QStringLiteral("Lista de AFPs..."), this);
  bt_Ok = new CommandButton(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"), this);
  bt_Cerrar = new CommandButton(QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar"), this);
  bt_Cerrar->SetCancel(true);
  for (CommandButton* b : {Bt_GetData, Bt_Copy, bt_Del, Bt_AFPs}) side->addWidget(b);
  side->addStretch();
  side->addWidget(bt_Ok);
  side->addWidget(bt_Cerrar);
  mid->addLayout(side);
  v->addLayout(mid, 1);
  tx_Info = new TextBoxML(QStringLiteral("tx_Info"), this);
  tx_Info->setFixedHeight(TwipsToPx(1000));
  v->addWidget(tx_Info);
  auto* links = new QHBoxLayout;
  links->addWidget(NuevoEnlaceDocs(this, QStringLiteral("La_Url(1)"), QStringLiteral("www.previred.com"),
                                   QStringLiteral("CAFP")));
  links->addStretch();
  v->addLayout(links);

  LoadListaAfp(false);
  FillCbMeses(cb_Mes, static_cast<int16_t>(gAnoMesActual ? gAnoMesActual % 100 : QDate::currentDate().month()));
  FillCbAnoEmpr(cb_Ano, -1, 1);
  SetupGrid();
  gm_ = GridMesDef{Grid, cb_Ano, cb_Mes, bt_Buscar, cNombre, cSis, cIdAfp, cId, cFlag,
                   QStringLiteral("ComisAfp"), QStringLiteral("idComisAFP"), QStringLiteral("idAfp")};
  GridMesConecta(gm_, this);
  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  Grid->onValidateEdit = [this](int r, int c, QString& t, int& x) { ValidateEdit(r, c, t, x); };
  Grid->editKeys.onKeyPress = [this](int& k) {
    const int c = Grid->IsEditing() ? Grid->EditCol() : Grid->Col();
    if (c == cComision || c == cSis) KeyFiltDecimal(k);
  };
  connect(bt_Buscar, &QPushButton::clicked, this, [this] {
    BuscarMes();
    OfreceCopia();
  });
  connect(Bt_GetData, &QPushButton::clicked, this, [this] { GetTasasPrevired(); });
  connect(Bt_Copy, &QPushButton::clicked, this, [this] { Copiar(); });
  connect(bt_Del, &QPushButton::clicked, this, [this] { Eliminar(); });
  connect(Bt_AFPs, &QPushButton::clicked, this, [this] {
    if (ShowFrmLista(CatLista::Afp, this) == 1) LoadListaAfp(true);
  });
  connect(bt_Ok, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::reject);
  BuscarMes();
  tx_Info->SetText(QStringLiteral("Para todas las AFP la Tasa de Cotización Obligatoria es 10%, en la columna '") +
                   Grid->TextMatrix(0, cComision) + QStringLiteral("' sólo debe ingresar el adicional.") +
                   QStringLiteral(" El botón '") + Bt_GetData->text() +
                   QStringLiteral("' sólo funciona si el nombre de la AFP es igual al definido en la página Indicadores "
                                  "Previsionales de Previred. Los valores actuales puede encontrarlos en el sitio de "
                                  "Previred."));
  TxtSetLocked(tx_Info, true);
  if (!ChkPrivUsuario(PrivMesesCerrados)) {
    bt_Ok->setEnabled(false);
    Grid->SetReadOnly(true);
  }
  adjustSize();
  setFixedSize(sizeHint());
  Grid->FlxGrid()->SetLeftCol(0);
  QTimer::singleShot(0, this, [this] { OfreceCopia(); });
}

void FrmComiAFP::LoadListaAfp(bool refresca) {
  ComboBox* l = Grid->ColList(cNombre);
  l->Clear();
  FillListRs(l, gDbConn, QStringLiteral("SELECT Afp,idAfp FROM Afp ORDER BY Afp"), -2, false);
  if (!refresca) return;
  // An AFP renamed in its list shows its new name.
  for (int i = 0; i < l->count(); ++i) {
    const QString id = QString::number(l->itemData(i).toLongLong());
    for (int r = 1; r < Grid->Rows() && !Grid->TextMatrix(r, cIdAfp).isEmpty(); ++r)
      if (Grid->TextMatrix(r, cIdAfp) == id) {
        Grid->SetTextMatrix(r, cNombre, l->itemText(i));
        break;
      }
  }
}

void FrmComiAFP::SetupGrid() {
  Grid->SetCols(6);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  Grid->FlxGrid()->SetLeftCol(0);
  GridStdAlign(Grid, false);
  const int w[] = {3650, 1100, 1100, 0, 0, 0};
  const char* h[] = {"A.F.P.", "% Activos", "% SIS", "", "", ""};
  for (int c = 0; c < 6; ++c) {
    Grid->SetColWidth(c, w[c]);
    Grid->SetColAlignment(c, c == cNombre ? 1 : 7);
    Grid->SetTextMatrix(0, c, QString::fromUtf8(h[c]));
  }
}

void FrmComiAFP::BuscarMes() {
  reemplazo_.clear();
  anoMes_ = LstCurItemDataDef(cb_Ano, -1) * 100 + LstCurItemDataDef(cb_Mes, -1);
  LoadComisAfp(false, anoMes_);
  mesCerrado_ = ChkMesCerrado(anoMes_, false);
  for (CommandButton* b : {bt_Del, Bt_Copy, Bt_GetData}) b->setEnabled(!mesCerrado_);
  Grid->SetReadOnly(mesCerrado_ || !ChkPrivUsuario(PrivMesesCerrados));
  GridMesActivo(gm_, true);
}

void FrmComiAFP::LoadComisAfp(bool nuevas, long anoMes) {
  Grid->SetRedraw(false);
  GridMesCarga(gm_,
               QStringLiteral("SELECT ComisAfp.idComisAFP, ComisAfp.idAfp, Comision, ComPens, ComSIS, Afp, AnoMes FROM "
                              "ComisAfp INNER JOIN Afp ON ComisAfp.idAfp=Afp.idAfp WHERE AnoMes=? ORDER BY Afp"),
               anoMes, nuevas, [this](int r, const RsPtr& rs) {
                 Grid->SetTextMatrix(r, cNombre, FldVal(rs, QStringLiteral("Afp")).toString().trimmed());
                 Grid->SetTextMatrix(r, cComision, Fmt2(100 * FldVal(rs, QStringLiteral("Comision")).toDouble()));
                 Grid->SetTextMatrix(r, cSis, Fmt2(100 * FldVal(rs, QStringLiteral("ComSIS")).toDouble()));
               });
  Grid->FlxGrid()->SetLeftCol(0);
  Grid->SetRedraw(true);
}

void FrmComiAFP::FijaMes() { GridMesFija(gm_, anoMes_); }

void FrmComiAFP::BeforeEdit(int row, int col, int& kind) {
  if (!ChkPrivUsuario(PrivMesesCerrados)) return;
  kind = GridMesTipoEdicion(gm_, row, col, mesCerrado_, QString::fromUtf8(kMsgNoModifica));
  if (kind == FEd3Grid::EditText) Grid->SetTextMatrix(row, col, Plano(TxtToDbl(Grid->TextMatrix(row, col))));
}

void FrmComiAFP::ValidateEdit(int row, int col, QString& text, int& cancel) {
  if (col == cNombre) {
    if (!GridMesValidaNombre(gm_, row, text, QStringLiteral("Esta AFP ya está en la lista."))) {
      cancel = 2;
      return;
    }
  } else if ((col == cComision || col == cSis) && !text.trimmed().isEmpty()) {
    const double v = TxtToDbl(text.trimmed());
    text = Fmt2(v);
    if (v > 100)
      Dialogs().messageBox(QStringLiteral("Atención") + kCrLf + QStringLiteral("El valor ingresado supera el 100%."),
                           MsgStyle::Exclamation, windowTitle());
    if (!Grid->TextMatrix(row, cId).isEmpty() && !avisado_) {
      avisado_ = true;
      bool seBorra = true;
      AvisoReGenerarLiq(DiaSerial(static_cast<int>(anoMes_ / 100), static_cast<int>(anoMes_ % 100), 1),
                        kCrLf + QStringLiteral("de los empleados que tengan esta AFP"), seBorra);
    }
  }
  GridMesMarcaCambio(gm_, row, anoMes_);
}

void FrmComiAFP::GetTasasPrevired(bool desdeCopia) {
  if (!desdeCopia && Grid->TextMatrix(1, cIdAfp).isEmpty()) {
    MsgAviso(QStringLiteral("Primero agregue las AFP que desea consultar o presione 'Copiar mes anterior'."), MsgStyle::Information);
    return;
  }
  if (mesCerrado_) return;
  LecturaIndicadores lectura;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<TasaAfpPrevRec> tasas(21);
  const bool ok =
      Previred_TasasAFP(static_cast<double>(DiaSerial(static_cast<int>(anoMes_ / 100), static_cast<int>(anoMes_ % 100), 1)),
                        tasas, kCrLf + QStringLiteral("Puede ingresarlos directamente."), true);
  QApplication::restoreOverrideCursor();
  if (!ok) return;
  bool cambio = false;
  for (int r = 1; r < Grid->Rows(); ++r) {
    const QString nombre = Grid->TextMatrix(r, cNombre);
    if (nombre.size() <= 1 || Grid->TextMatrix(r, cFlag) == QLatin1String("D")) continue;
    const TasaAfpPrevRec* e = nullptr;
    for (const TasaAfpPrevRec& t : tasas) {
      if (t.NombreAfp.isEmpty()) break;
      if (t.NombreAfp.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) {
        e = &t;
        break;
      }
    }
    if (!e) {
      MsgAviso(QStringLiteral("El nombre de la AFP '") + nombre +
                   QStringLiteral("' no se encontró entre las definidas en la página Indicadores Previsionales de Previred, "
                                  "por lo tanto no se actualizaron sus tasas de cotización."),
               MsgStyle::Exclamation);
      continue;
    }
    const QString com = Fmt2((static_cast<double>(e->TasaTotal) - 0.1) * 100);
    const QString sis = Fmt2(static_cast<double>(e->TasaSis) * 100);
    for (const auto& [c, t] : {std::pair{int(cComision), com}, std::pair{int(cSis), sis}}) {
      if (Grid->TextMatrix(r, c) == t) continue;
      Grid->SetTextMatrix(r, c, t);
      GridRowFlag(Grid, r, QStringLiteral("U"), cId, cFlag, true);
      GridSetBackColor(Grid, r, c, kAmarillo);
      cambio = true;
    }
  }
  if (cambio) {
    FijaMes();
    bool seBorra = true;
    AvisoReGenerarLiq(DiaSerial(static_cast<int>(anoMes_ / 100), static_cast<int>(anoMes_ % 100), 1), QString(), seBorra);
  }
}

void FrmComiAFP::Copiar() {
  if (mesCerrado_) {
    MsgAviso(QStringLiteral("No puede copiar comisiones anteriores al mes actual, ya fueron utilizados en algún proceso o "
                            "no se ha creado período."),
             MsgStyle::Exclamation);
    return;
  }
  long origen = MesConTasasAnterior(anoMes_);
  if (origen <= 0) origen = AnoMesPrevio(static_cast<int16_t>(anoMes_ / 100), static_cast<int16_t>(anoMes_ % 100));
  if (!GridMesPreparaCopia(gm_, this, origen, reemplazo_)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LoadComisAfp(true, origen);
  QApplication::restoreOverrideCursor();
  FijaMes();
  GetTasasPrevired(true);
}

void FrmComiAFP::OfreceCopia() {
  if (mesCerrado_ || !ChkPrivUsuario(PrivMesesCerrados) || !Grid->TextMatrix(1, cNombre).isEmpty()) return;
  const long origen = MesConTasasAnterior(anoMes_);
  if (origen <= 0) return;
  if (MsgAviso(FmtAnoMes(anoMes_, 1) + QStringLiteral(" no tiene tasas de AFP.") + kCrLf +
                   QStringLiteral("¿Desea copiar las de ") + FmtAnoMes(origen, 1) +
                   QStringLiteral(", el último mes anterior que las tiene?"),
               MsgStyle::YesNo | MsgStyle::Question) == MsgResult::Yes)
    Copiar();
}

void FrmComiAFP::Eliminar() {
  GridMesEliminaFila(gm_, anoMes_, mesCerrado_,
                     QStringLiteral("No puede eliminar comisión AFP, porque ya han sido utilizados para la emisión de "
                                    "sueldos o el período aún no ha sido creado."),
                     QStringLiteral("¿Está seguro de eliminar la comisión de "));
}

bool FrmComiAFP::ValidaComisAfp() {
  for (int r = 1; r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, cNombre).isEmpty() || Grid->TextMatrix(r, cFlag) == QLatin1String("D")) continue;
    if (Grid->TextMatrix(r, cComision).trimmed().isEmpty()) {
      MsgAviso(QStringLiteral("Debe ingresar la comisión"), MsgStyle::Exclamation);
      GridGoCell(Grid, r, cComision);
      return false;
    }
    if (anoMes_ > 201106 && !(TxtToDbl(Grid->TextMatrix(r, cSis)) > 0)) {
      MsgAviso(QStringLiteral("AFP ") + Grid->TextMatrix(r, cNombre) + QStringLiteral(": desde ") + FmtAnoMes(201107, 0) +
                   QStringLiteral(" debe ingresar la comisión SIS en forma separada, sin incluirla en la comisión de la "
                                  "AFP."),
               MsgStyle::Exclamation);
      GridGoCell(Grid, r, cSis);
      return false;
    }
  }
  return true;
}

bool FrmComiAFP::Aceptar() {
  if (!ChkPrivUsuario(PrivMesesCerrados)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  if (mesCerrado_) {
    MsgAviso(QString::fromUtf8(kMsgNoModifica), MsgStyle::Exclamation);
    return false;
  }
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  if (!ValidaComisAfp()) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  GrabaTx tx;
  // The AFPs touched, the one a changed row had before included, lose their payslips.
  const QList<long> afps = GridMesGraba(
      tx, gm_, anoMes_, reemplazo_, {QStringLiteral("Comision"), QStringLiteral("ComPens"), QStringLiteral("ComSIS")},
      [this](int r) -> QVariantList {
        const double com = TxtToDbl(Grid->TextMatrix(r, cComision)) / 100;
        return {com, com, TxtToDbl(Grid->TextMatrix(r, cSis)) / 100};
      });
  QStringList cerradas;
  if (!afps.isEmpty() && !tx.Failed()) cerradas = BorraLiqMesCompartido(tx, anoMes_, CondLiqAfps(afps));
  if (!tx.CommitVentana()) return false;
  AvisoLiqMesCerrado(anoMes_, cerradas);
  gResForm = 1;
  accept();
  return true;
}

int ShowFrmComiAFP(QWidget* parent) {
  FrmComiAFP f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
