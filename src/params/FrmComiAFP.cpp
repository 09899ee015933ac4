/*
 * Edits each AFP's contribution rates for one month (table ComisAfp): one grid row per AFP, with
 * the additional rate and the SIS rate in percent. MesGrid loads, tracks and saves the rows.
 * mg_->AnoMesBuscado and mg_->MesCerrado, set by BuscarMes, are the month and its closed state
 * that the other steps read. Rates can be typed, fetched from Previred into the rows present, or
 * copied from the last earlier month that has any, and a copy also fetches. Saving deletes the
 * month's payslips of employees in the AFPs touched.
 */
#include "FrmComiAFP.h"
#include "MesGridVentana.h"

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
#include "GridLook.h"
#include "GridRows.h"
#include "Indicadores.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "TxtCtl.h"

namespace {

// Rates are shown with two decimals in the regional format.
QString Fmt2(double v) { return FmtMontoRegional(v, 2); }
const char* const kMsgNoModifica =
    "No puede modificar comisiones, porque existen empresas que lo han utilizado para la emisión de sueldos o el "
    "período aún no ha sido creado.";

// StrNumPunto's point becomes the separator KeyFiltDecimalSep returns, so the editor starts with
// text the decimal key filter accepts; for example, 1.27 shows as "1,27" where that separator is a
// comma.
QString TxtCeldaTasa(double v) { return StrNumPunto(v).replace(QLatin1Char('.'), KeyFiltDecimalSep()); }

// The payslips whose employee had one of the AFPs in the payslip's month.
QString CondLiqAfps(const QList<long>& ids) {
  // ids {3, 7} give "… h.idAFP IN (3,7))"; Aceptar calls this only with a non-empty list.
  QStringList t;
  for (long id : ids) t << QString::number(id);
  return QStringLiteral("EXISTS (SELECT 1 FROM EmplHist h WHERE h.idEmpresa=Resumen.idEmpresa AND h.idEmpl=Resumen.idEmpl "
                        "AND h.AnoMes=Resumen.AnoMes AND h.idAFP IN (") +
         t.join(QLatin1Char(',')) + QStringLiteral("))");
}
// The last month before anoMes with AFP rates; 0 when there is none.
long MesConTasasAnterior(long anoMes) {
  // Max over no rows is NULL, which reads as 0.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Max(AnoMes) FROM ComisAfp WHERE AnoMes < ?"),
                          {QVariant(static_cast<qlonglong>(anoMes))});
  const long m = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  if (rs) CloseRs(rs);
  return m;
}
}  // namespace

// Four top buttons and two bottom ones. The month is loaded before the info text and the privilege
// checks, and the copy offer waits for the event loop.
FrmComiAFP::FrmComiAFP(QWidget* parent) : QDialog(parent) {
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmComiAFP"), QStringLiteral("Tasas de Cotización de las AFP y SIS"), true,
      {{QStringLiteral("Bt_GetData"), QStringLiteral("Actualizar datos")},
       {QStringLiteral("Bt_Copy"), QStringLiteral("Copiar mes anterior")},
       {QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")},
       {QStringLiteral("Bt_AFPs"), QStringLiteral("Lista de AFPs...")}},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}});
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Bt_GetData = w.arriba[0];
  Bt_Copy = w.arriba[1];
  bt_Del = w.arriba[2];
  Bt_AFPs = w.arriba[3];
  bt_Ok = w.abajo[0];
  bt_Cerrar = w.abajo[1];
  // The AFP column plus two rate columns plus a margin: 3650 + 1100 + 1100 + 400 = 6250 twips.
  Grid->setMinimumSize(TwipsToPx(3650 + 1100 + 1100 + 400), TwipsToPx(3600));
  tx_Info = new TextBoxML(QStringLiteral("tx_Info"), this);
  tx_Info->setFixedHeight(TwipsToPx(1000));
  w.columna->addWidget(tx_Info);
  auto* links = new QHBoxLayout;
  links->addWidget(NuevoEnlaceDocs(this, QStringLiteral("La_Url(1)"), QStringLiteral("www.previred.com"),
                                   QStringLiteral("CAFP")));
  links->addStretch();
  w.columna->addLayout(links);

  mg_ = std::make_unique<MesGrid>(Grid, cId, cFlag);
  LoadListaAfp(false);
  FillCbMesTrabajo(cb_Mes);
  FillCbAnoEmpr(cb_Ano, -1, 1);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  Grid->FlxGrid()->SetLeftCol(0);
  GridStdAlign(Grid, false);
  using C = MesGridCol;
  const C tasa{.ancho = 1100, .alinea = 7, .editor = C::Numero, .decimales = 2, .escala = 100};
  // The AFP name is picked from a list and is not written itself; idAfp carries the key.
  mg_->DefineColumnas({C{.titulo = QStringLiteral("A.F.P."), .ancho = 3650, .editor = C::Lista,
                         .campo = QStringLiteral("Afp"), .graba = false},
                       tasa.Como(QStringLiteral("% Activos"), QStringLiteral("Comision")),
                       tasa.Como(QStringLiteral("% SIS"), QStringLiteral("ComSIS")),
                       C{.alinea = 7, .campo = QStringLiteral("idAfp")}, C{.alinea = 7}, C{.alinea = 7}});
  mg_->MsgCerrado = QString::fromUtf8(kMsgNoModifica);
  mg_->SetItems(w.barra, {cNombre, cSis, cIdAfp, QStringLiteral("ComisAfp"), QStringLiteral("idAfp")}, this);
  // Editing needs the privilege as well as MesGrid's own rule for the cell.
  mg_->PuedeEditarFila = [this](int r, int c) { return ChkPrivUsuario(PrivMesesCerrados) && mg_->ItemEditable(r, c); };
  // A cell about to be edited as text gets its value in TxtCeldaTasa form.
  mg_->AntesEditar = [this](int row, int col, int&) {
    const int kind = mg_->ItemTipoEdicion(row, col);
    if (kind == FEd3Grid::EditText) Grid->SetTextMatrix(row, col, TxtCeldaTasa(TxtToDbl(Grid->TextMatrix(row, col))));
    return kind;
  };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  // Only the two rate columns filter keys as decimals; the column checked is the editor's while
  // editing, else the current one.
  Grid->editKeys.onKeyPress = [this](int& k) {
    const int c = Grid->IsEditing() ? Grid->EditCol() : Grid->Col();
    if (c == cComision || c == cSis) KeyFiltDecimal(k);
  };
  // A fresh search offers to copy when the month is empty.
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
  BuscarMes();
  // The column title and the button caption are read from the controls, so the text follows them.
  tx_Info->SetText(QStringLiteral("Para todas las AFP la Tasa de Cotización Obligatoria es 10%, en la columna '") +
                   Grid->TextMatrix(0, cComision) + QStringLiteral("' sólo debe ingresar el adicional.") +
                   QStringLiteral(" El botón '") + Bt_GetData->text() +
                   QStringLiteral("' sólo funciona si el nombre de la AFP es igual al definido en la página Indicadores "
                                  "Previsionales de Previred. Los valores actuales puede encontrarlos en el sitio de "
                                  "Previred."));
  TxtSetLocked(tx_Info, true);
  // BuscarMes also makes the grid read-only without the privilege; Ok stays disabled here.
  if (!ChkPrivUsuario(PrivMesesCerrados)) {
    bt_Ok->setEnabled(false);
    Grid->SetReadOnly(true);
  }
  adjustSize();
  setFixedSize(sizeHint());
  Grid->FlxGrid()->SetLeftCol(0);
  // Deferred to the event loop, so the question appears once exec has shown the dialog.
  QTimer::singleShot(0, this, [this] { OfreceCopia(); });
}

FrmComiAFP::~FrmComiAFP() = default;

bool FrmComiAFP::MesCerrado() const { return mg_->MesCerrado; }
long FrmComiAFP::AnoMesCargado() const { return mg_->AnoMesBuscado; }

// Refills the AFP list from table Afp. With refresca, each AFP's current name is copied to the
// first row holding its id; the row scan stops at the first row without an id.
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

// Clears Reemplazo, stores the month, loads it, then reads its closed state. A closed month
// disables Del, Copy and GetData, and the grid is read-only when the month is closed or the
// privilege is missing.
void FrmComiAFP::BuscarMes() {
  mg_->Reemplazo.clear();
  mg_->AnoMesBuscado = LstCurItemDataDef(cb_Ano, -1) * 100 + LstCurItemDataDef(cb_Mes, -1);
  mg_->Buscado = true;
  LoadComisAfp(false, mg_->AnoMesBuscado);
  mg_->MesCerrado = ChkMesCerrado(mg_->AnoMesBuscado, false);
  for (CommandButton* b : {bt_Del, Bt_Copy, Bt_GetData}) b->setEnabled(!mg_->MesCerrado);
  Grid->SetReadOnly(mg_->MesCerrado || !ChkPrivUsuario(PrivMesesCerrados));
  mg_->Activo(true);
}

// BuscarMes passes false with the month searched; Copiar passes true with the source month. Redraw
// is off during the load.
void FrmComiAFP::LoadComisAfp(bool nuevas, long anoMes) {
  Grid->SetRedraw(false);
  mg_->Carga(QStringLiteral("SELECT ComisAfp.idComisAFP, ComisAfp.idAfp, Comision, ComPens, ComSIS, Afp, AnoMes FROM "
                            "ComisAfp INNER JOIN Afp ON ComisAfp.idAfp=Afp.idAfp WHERE AnoMes=? ORDER BY Afp"),
             {QVariant(static_cast<qlonglong>(anoMes))}, QStringLiteral("idComisAFP"), nuevas, 3);
  Grid->FlxGrid()->SetLeftCol(0);
  Grid->SetRedraw(true);
}

// The name column is only checked for duplicates, and an empty rate is accepted unchanged. Other
// values are reformatted to two decimals; values above 100 only draw a warning. The regeneration
// notice is shown once per dialog, and only for rows already stored (cId filled).
bool FrmComiAFP::ValidaEdit(int row, int col, QString& text) {
  const long anoMes = mg_->AnoMesBuscado;
  if (col == cNombre) return mg_->ItemValidaNombre(row, text, QStringLiteral("Esta AFP ya está en la lista."));
  if (text.trimmed().isEmpty()) return true;
  const double v = TxtToDbl(text.trimmed());
  text = Fmt2(v);
  if (v > 100)
    Dialogs().messageBox(QStringLiteral("Atención") + kCrLf + QStringLiteral("El valor ingresado supera el 100%."),
                         MsgStyle::Exclamation, windowTitle());
  if (!Grid->TextMatrix(row, cId).isEmpty() && !avisado_) {
    avisado_ = true;
    bool seBorra = true;
    AvisoReGenerarLiq(DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), 1),
                      kCrLf + QStringLiteral("de los empleados que tengan esta AFP"), seBorra);
  }
  return true;
}

// Without desdeCopia at least one row is required, and a closed month returns silently.
// Previred_TasasAFP fills up to 21 entries, and the first empty name ends the search. Rows with a
// name of one character or less, or marked D, are skipped. Names match case-insensitively against
// the grid's trimmed text.
void FrmComiAFP::GetTasasPrevired(bool desdeCopia) {
  if (!desdeCopia && Grid->TextMatrix(1, cIdAfp).isEmpty()) {
    MsgAviso(QStringLiteral("Primero agregue las AFP que desea consultar o presione 'Copiar mes anterior'."), MsgStyle::Information);
    return;
  }
  if (mg_->MesCerrado) return;
  const long anoMes_ = mg_->AnoMesBuscado;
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
    // The grid holds only the part above the mandatory 10%, and both rates as percent: TasaTotal
    // 0.1127 gives 1.27, and TasaSis 0.0154 gives 1.54.
    const QString com = Fmt2((static_cast<double>(e->TasaTotal) - 0.1) * 100);
    const QString sis = Fmt2(static_cast<double>(e->TasaSis) * 100);
    // Only differing cells are written, marked U and tinted, so a second fetch with equal rates
    // changes nothing.
    for (const auto& [c, t] : {std::pair{int(cComision), com}, std::pair{int(cSis), sis}}) {
      if (Grid->TextMatrix(r, c) == t) continue;
      Grid->SetTextMatrix(r, c, t);
      GridRowFlag(Grid, r, QStringLiteral("U"), cId, cFlag, true);
      GridSetBackColor(Grid, r, c, VbColors::LightYellow);
      cambio = true;
    }
  }
  // Any change calls FijaMes and shows the regeneration notice, which is not limited by avisado_.
  if (cambio) {
    mg_->FijaMes();
    bool seBorra = true;
    AvisoReGenerarLiq(DiaSerial(static_cast<int>(anoMes_ / 100), static_cast<int>(anoMes_ % 100), 1), QString(), seBorra);
  }
}

// The source is the last earlier month with rates, or else the calendar month before;
// ItemPreparaCopia may refuse the copy. After loading, FijaMes is called and the rates are
// refreshed from Previred, with desdeCopia set so the empty-grid check is skipped.
void FrmComiAFP::Copiar() {
  if (mg_->MesCerrado) {
    MsgAviso(QStringLiteral("No puede copiar comisiones anteriores al mes actual, ya fueron utilizados en algún proceso o "
                            "no se ha creado período."),
             MsgStyle::Exclamation);
    return;
  }
  const long mes = mg_->AnoMesBuscado;
  long origen = MesConTasasAnterior(mes);
  if (origen <= 0) origen = AnoMesPrevio(static_cast<int16_t>(mes / 100), static_cast<int16_t>(mes % 100));
  if (!mg_->ItemPreparaCopia(origen)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LoadComisAfp(true, origen);
  QApplication::restoreOverrideCursor();
  mg_->FijaMes();
  GetTasasPrevired(true);
}

// Asks only for an open month, with the privilege, an empty grid and an earlier month that has
// rates; Yes runs Copiar.
void FrmComiAFP::OfreceCopia() {
  const long anoMes_ = mg_->AnoMesBuscado;
  if (mg_->MesCerrado || !ChkPrivUsuario(PrivMesesCerrados) || !Grid->TextMatrix(1, cNombre).isEmpty()) return;
  const long origen = MesConTasasAnterior(anoMes_);
  if (origen <= 0) return;
  if (MsgAviso(FmtAnoMes(anoMes_, 1) + QStringLiteral(" no tiene tasas de AFP.") + kCrLf +
                   QStringLiteral("¿Desea copiar las de ") + FmtAnoMes(origen, 1) +
                   QStringLiteral(", el último mes anterior que las tiene?"),
               MsgStyle::YesNo | MsgStyle::Question) == MsgResult::Yes)
    Copiar();
}

// Delegates to MesGrid with the closed-month message and the start of the confirmation question.
void FrmComiAFP::Eliminar() {
  mg_->ItemEliminaFila(QStringLiteral("No puede eliminar comisión AFP, porque ya han sido utilizados para la emisión de "
                                      "sueldos o el período aún no ha sido creado."),
                       QStringLiteral("¿Está seguro de eliminar la comisión de "));
}

// Skips unnamed and D-marked rows. Each remaining row needs a commission, and from 201107 a SIS
// above 0: 201106 passes with SIS 0, 201107 does not. The first failing cell gets the focus.
bool FrmComiAFP::ValidaComisAfp() {
  for (int r = 1; r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, cNombre).isEmpty() || Grid->TextMatrix(r, cFlag) == QLatin1String("D")) continue;
    if (Grid->TextMatrix(r, cComision).trimmed().isEmpty()) {
      MsgAviso(QStringLiteral("Debe ingresar la comisión"), MsgStyle::Exclamation);
      GridGoCell(Grid, r, cComision);
      return false;
    }
    if (mg_->AnoMesBuscado > 201106 && !(TxtToDbl(Grid->TextMatrix(r, cSis)) > 0)) {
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

// ComPens is written with the Comision value. The idAfp column tells MesGrid which AFPs were
// touched, and invalida deletes their payslips in the save's transaction when there are any.
// Success sets gResForm to 1 and closes the dialog.
bool FrmComiAFP::Aceptar() {
  const long mes = mg_->AnoMesBuscado;
  MesGridEscritor e{.tabla = QStringLiteral("ComisAfp"), .camposFijos = {QStringLiteral("AnoMes")},
                    .valoresFijos = {QVariant(static_cast<qlonglong>(mes))}, .campoId = QStringLiteral("idComisAFP"),
                    .colPrueba = cNombre,
                    .extra = {{QStringLiteral("ComPens"), [this](int r) { return mg_->Valor(r, cComision); }}},
                    .campoTocado = QStringLiteral("idAfp"), .colTocado = cIdAfp};
  QStringList cerradas;
  MesGridGuarda g{.privilegio = PrivMesesCerrados, .cerradoSiempre = true, .valida = [this] { return ValidaComisAfp(); }};
  // The AFPs touched, the one a changed row had before included, lose their payslips.
  g.invalida = [&](GrabaTx& tx, const QList<long>& afps) {
    if (!afps.isEmpty()) cerradas = BorraLiqMesCompartido(tx, mes, CondLiqAfps(afps));
  };
  g.avisos = [&] { AvisoLiqMesCerrado(mes, cerradas); };
  if (!mg_->Guarda(e, g)) return false;
  gResForm = 1;
  accept();
  return true;
}

// Modal; returns 1 when accepted and 2 otherwise.
int ShowFrmComiAFP(QWidget* parent) {
  FrmComiAFP f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
