/*
 * Lists the reliquidations paid in one searched month, one grid row each, and lets the user add,
 * edit, mass-add, delete, calculate, print and open them in detail. The constructor builds the
 * window and hands the grid to a MesGrid (editing, flags, versioned writes) and a MesVentana
 * (search, filter, rights). MesVentana's search calls LoadGrid, which also sets mesMin_, the
 * earliest start month that ValidaEdit and ValidaRow accept. Any edit that makes a row's results
 * stale puts "M" in CRL_MARCA through MarcaRecalculo. SaveGrid then writes the flagged rows
 * through GrabaFila, and Calc recalculates the marked or chosen rows. The ticks in the selection
 * column choose which rows ImprimirInformes prints through a hidden FrmReliq, and Detalle opens
 * one row in FrmReliq and writes back what it returns.
 */
#include "FrmReliquidaciones.h"

#include <QApplication>
#include <QDate>
#include <QPainter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "AppState.h"
#include "BonosComun.h"
#include "BorraLiq.h"
#include "CertNum.h"
#include "Chequeos.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "EmplCombos.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "ClsPrtFlxGrid.h"
#include "FEd3Grid.h"
#include "FrmReliq.h"
#include "Fechas.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "MesVentana.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "Reliquidacion.h"
#include "ReliqReglas.h"
#include "Rut.h"
#include "TxtCtl.h"

namespace {
const QString kTitulo = QStringLiteral("Reliquidaciones");
// Shown as the last line of every month message in ValidaEdit, after a line break.
const char* const kDebeIngresarMes = "Debe ingresar mm/aaaa";

// The pictures of the selection column: a tick for a chosen row (and on the
// second heading row when the header click chose them all), an empty box on
// the first heading row, where the click chooses all.
QPixmap PicMarca(bool tick) {
  QPixmap p(14, 14);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(90, 90, 90), 1));
  // An 11-pixel box with a one-pixel margin inside the 14-pixel transparent picture; the green
  // tick is drawn over it only when tick is true.
  g.drawRect(1, 1, 11, 11);
  if (tick) {
    g.setPen(QPen(QColor(0, 110, 0), 2));
    g.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(6, 10), QPointF(11, 3.5)}));
  }
  return p;
}

// While a long run goes on the window takes no clicks: its enabled controls
// are switched off and come back at the end.
class Bloqueo {
 public:
  explicit Bloqueo(const QList<QWidget*>& controles) {
    for (QWidget* w : controles) {
      // Controls that were already off are left out, so the destructor does not switch on anything
      // that was disabled before the block started.
      if (!w->isEnabled()) continue;
      w->setEnabled(false);
      apagados_ << w;
    }
  }
  // Runs when the object leaves scope or when the std::optional holding it is reset, which gives
  // the controls back even on an early return.
  ~Bloqueo() {
    for (const QPointer<QWidget>& w : apagados_)
      if (w) w->setEnabled(true);
  }

 private:
  // QPointer turns null when its widget is deleted during the run, so the destructor skips such
  // widgets instead of touching freed memory.
  QList<QPointer<QWidget>> apagados_;
};
}  // namespace

FrmReliquidaciones::FrmReliquidaciones(QWidget* parent) : QDialog(parent) {
  // Builds the month frame, the grid, four top buttons and two bottom buttons. The lines below
  // take them back by index, so these lists must keep their order.
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmReliquidaciones"), kTitulo, true,
      {{QStringLiteral("bt_Calc"), QStringLiteral("Calcular Todas...")},
       {QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")},
       {QStringLiteral("Bt_ModMasiv"), U("Modificación masiva...")},
       {QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar")}},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}},
      MesBusquedaOpc{.conCCosto = true}, false, true);
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Cb_CCosto = w.barra.ccosto;
  marcoMes_ = w.barra.marco;
  marcoMes_->SetCaption(U(" Mes de Reliquidación "));
  ck_SinSueldo = new CheckBox(QStringLiteral("ck_SinSueldo"), QStringLiteral("Sin Sueldo"), marcoMes_);
  // The "Sin Sueldo" box goes into the month frame's row just before the search button, and only
  // when that row is a QHBoxLayout.
  if (auto* fl = qobject_cast<QHBoxLayout*>(marcoMes_->layout())) fl->insertWidget(fl->indexOf(bt_Buscar), ck_SinSueldo);
  bt_Calc = w.arriba[0];
  bt_Del = w.arriba[1];
  Bt_ModMasiv = w.arriba[2];
  Bt_CopyExcel = w.arriba[3];
  bt_Ok = w.abajo[0];
  bt_Cerrar = w.abajo[1];
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.botones->addWidget(La_nRec);
  Pb_Calc = new ProgressBar(QStringLiteral("Pb_Calc"), this);
  Pb_Calc->setVisible(false);
  w.columnaGrid->addWidget(Pb_Calc);
  Grid->setMinimumHeight(TwipsToPx(2500));
  resize(1200, 560);
  // Must come before the connects below, because it creates Bt_AplicarMod and Bt_CancelMod, which
  // those connects use.
  ArmaModMasiva();

  // Rows are identified by the key in CRL_ID, and their edit state is kept in CRL_FLAG.
  mg_ = std::make_unique<MesGrid>(Grid, CRL_ID, CRL_FLAG);
  // A stored row is rewritten or deleted only while it holds what the search
  // read (the calculation's results aside).
  mg_->VersionaTabla(TablaReliquidacion());
  mg_->PrimeraColOculta = CRL_IDEMPL;
  mg_->MsgCerrado = U("No puede modificar reliquidaciones, porque ya han sido utilizados para la emisión de sueldos o "
                      "el período aún no ha sido creado.");
  // The three callbacks decide whether a cell may be edited, how its editor opens, and what an
  // accepted value becomes; all three are defined further down in this file.
  mg_->PuedeEditarFila = [this](int r, int c) { return PuedeEditarFila(r, c); };
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  mg_->EditAceptado = [this](int, int) { mv_->FijaFiltro(); };
  // Key filters: digits for the amount, and date keys for the start month.
  mg_->FiltroTecla(CRL_MONTO, KeyFiltEntero);
  mg_->FiltroTecla(CRL_DESDE, KeyFiltFecha);
  mg_->LlenaAlCrecer(5);

  MesVentanaOpc opc;
  opc.botonesEscritura = {QStringLiteral("bt_Ok"), QStringLiteral("bt_Del"), QStringLiteral("bt_Calc"),
                          QStringLiteral("Bt_ModMasiv"), QStringLiteral("Bt_AplicarMod")};
  opc.botonesLibres = {QStringLiteral("bt_Prt"), QStringLiteral("Bt_Detalle")};
  opc.botonesCargado = {QStringLiteral("Bt_CopyExcel")};
  opc.copiaCCosto = false;
  opc.colEmpl = CRL_EMPL;
  opc.colTest = CRL_EMPL;
  opc.eliminaCerradoPrimero = true;
  opc.msgEliminaCerrado = U("No puede eliminar esta Reliquidacion, porque ya han sido utilizados para la emisión de "
                            "sueldos o el período aún no ha sido creado.");
  opc.pregunta = [](int, int) { return U("¿ Esta seguro de eliminar esta reliquidación ?"); };
  // Only the payment month stays fixed while edits are pending.
  opc.fijaCCosto = false;
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  // Fills the employee column's drop-down for the given month; the last argument follows the "Sin
  // Sueldo" box, so its state is read again on every fill.
  mv_->LlenaEmpleados = [this](long anoMes) {
    FillCbEmplSel(Grid->ColList(CRL_EMPL), true, false, true, 0, 0, anoMes, true, false, false,
                  ck_SinSueldo->Value() != 0);
  };
  // The flag is ignored; every load reads the grid again from the database.
  mv_->Carga = [this](bool) { LoadGrid(); };
  // The list's own print (with its totals line) rather than the frame's,
  // which takes a bt_Prt it finds when it is made: these come after it.
  {
    // The three buttons go right after "Copiar", in the order Imprimir, Imprimir Informes,
    // Detalle. With autoDefault off, none of them becomes the dialog's default button when it
    // takes focus.
    int at = w.botones->indexOf(Bt_CopyExcel) + 1;
    bt_Prt = new CommandButton(QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir"), this);
    bt_PrtDetalles = new CommandButton(QStringLiteral("bt_PrtDetalles"), QStringLiteral("Imprimir Informes"), this);
    Bt_Detalle = new CommandButton(QStringLiteral("Bt_Detalle"), QStringLiteral("Detalle..."), this);
    for (CommandButton* b : {bt_Prt, bt_PrtDetalles, Bt_Detalle}) {
      b->setAutoDefault(false);
      w.botones->insertWidget(at++, b);
    }
  }
  connect(bt_Prt, &QPushButton::clicked, this, &FrmReliquidaciones::Imprimir);
  connect(bt_PrtDetalles, &QPushButton::clicked, this, &FrmReliquidaciones::ImprimirInformes);
  connect(Bt_Detalle, &QPushButton::clicked, this, &FrmReliquidaciones::Detalle);
  // A click on a heading row of the selection column toggles every row; a click on a data cell of
  // that column reaches MarcaSel through PuedeEditarFila instead.
  connect(Grid, &FEd3Grid::Click, this, [this] {
    if (Grid->MouseRow() < mg_->FirstRow() && Grid->MouseCol() == CRL_SEL) MarcaTodas();
  });
  // A change of the box changes the filter, so the employee list and the rows follow it.
  connect(ck_SinSueldo, &CheckBox::Click, this, [this] { mv_->CambioFiltro(); });

  connect(bt_Del, &QPushButton::clicked, this, &FrmReliquidaciones::Elimina);
  connect(bt_Calc, &QPushButton::clicked, this, &FrmReliquidaciones::CalcularTodas);
  connect(Bt_ModMasiv, &QPushButton::clicked, this, &FrmReliquidaciones::MuestraModMasiva);
  connect(Bt_AplicarMod, &QPushButton::clicked, this, &FrmReliquidaciones::AplicarModMasiva);
  connect(Bt_CancelMod, &QPushButton::clicked, this, [this] { Fr_ModMasiv->hide(); });
  // Aceptar saves first; if the save is refused or fails, the window stays open. Otherwise the
  // marked rows are recalculated without forcing, and then the window closes as accepted.
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (!SaveGrid()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Calc(false);
    QApplication::restoreOverrideCursor();
    accept();
  });

  // The columns must be defined before the first search, because that search runs LoadGrid. aviso_
  // is switched on only after this first load.
  mv_->Abre();
  SetupGrid();
  mv_->Buscar();
  aviso_ = true;
}

FrmReliquidaciones::~FrmReliquidaciones() = default;

void FrmReliquidaciones::ArmaModMasiva() {
  // Builds the hidden mass-change panel: amount, description, from and to month/year pairs, and
  // Aplicar/Cancelar. MuestraModMasiva places it over the grid.
  Fr_ModMasiv = new ::Frame(QStringLiteral("Fr_ModMasiv"), U(" Modificación masiva "), this);
  Fr_ModMasiv->setAutoFillBackground(true);  // it stands over the grid and the buttons
  auto* g = new QGridLayout(Fr_ModMasiv);
  auto etiqueta = [&](const char* nombre, const char* texto, int fila) {
    g->addWidget(new Label(QString::fromLatin1(nombre), QString::fromUtf8(texto), Fr_ModMasiv), fila, 0);
  };
  etiqueta("La_Monto", "Monto:", 0);
  Tx_Monto = new TextBox(QStringLiteral("Tx_Monto"), Fr_ModMasiv);
  Tx_Monto->keys.onKeyPress = KeyFiltEntero;
  g->addWidget(Tx_Monto, 0, 1, 1, 2);
  etiqueta("La_Descrip", "Descrip:", 1);
  Tx_Descrip = new TextBox(QStringLiteral("Tx_Descrip"), Fr_ModMasiv);
  // Fifty characters, the same limit the save applies to Descrip with left(50).
  Tx_Descrip->SetMaxLength(50);
  g->addWidget(Tx_Descrip, 1, 1, 1, 2);
  etiqueta("La_Desde", "Desde:", 2);
  Cb_MesMD = new ComboBox(QStringLiteral("Cb_MesMD"), Fr_ModMasiv);
  Cb_AnoMD = new ComboBox(QStringLiteral("Cb_AnoMD"), Fr_ModMasiv);
  g->addWidget(Cb_MesMD, 2, 1);
  g->addWidget(Cb_AnoMD, 2, 2);
  etiqueta("La_Hasta", "Hasta:", 3);
  Cb_MesMH = new ComboBox(QStringLiteral("Cb_MesMH"), Fr_ModMasiv);
  Cb_AnoMH = new ComboBox(QStringLiteral("Cb_AnoMH"), Fr_ModMasiv);
  g->addWidget(Cb_MesMH, 3, 1);
  g->addWidget(Cb_AnoMH, 3, 2);
  Bt_AplicarMod = new CommandButton(QStringLiteral("Bt_AplicarMod"), QStringLiteral("Aplicar"), Fr_ModMasiv);
  Bt_CancelMod = new CommandButton(QStringLiteral("Bt_CancelMod"), QStringLiteral("Cancelar"), Fr_ModMasiv);
  g->addWidget(Bt_AplicarMod, 4, 1);
  g->addWidget(Bt_CancelMod, 4, 2);
  // Months with none chosen; years from this year (or the working month's,
  // when later) down to two before the working month's, that one chosen.
  const int16_t anoTrabajo = static_cast<int16_t>(gAnoMesActual > 0 ? gAnoMesActual / 100 : QDate::currentDate().year());
  for (ComboBox* cb : {Cb_MesMD, Cb_MesMH}) {
    FillCbMeses(cb, 0);
    // With no month chosen, AplicarModMasiva's lookup returns 0 and the apply is refused until the
    // user picks both months.
    cb->SetListIndex(-1);
  }
  for (ComboBox* cb : {Cb_AnoMD, Cb_AnoMH}) {
    int16_t sel = anoTrabajo;
    // sel is the year chosen on entry; the list runs from anoTrabajo minus 2 up to the current
    // calendar year.
    FillCbAnos(cb, sel, static_cast<int16_t>(anoTrabajo - 2), static_cast<int16_t>(QDate::currentDate().year()));
  }
  Fr_ModMasiv->adjustSize();
  Fr_ModMasiv->hide();
}

void FrmReliquidaciones::MuestraModMasiva() {
  // Its left at the button's, its top at the month frame's (kept inside the window).
  const QPoint b = Bt_ModMasiv->mapTo(this, QPoint(0, 0));
  const QPoint m = marcoMes_->mapTo(this, QPoint(0, 0));
  Fr_ModMasiv->adjustSize();
  // The left edge is clamped so that the right edge stays 4 px inside the window, and never below
  // 0. For example, with a 1200-px window, a 400-px panel and the button at x 1000, min(1000, 796)
  // places the panel at 796.
  const int x = std::max(0, std::min(b.x(), width() - Fr_ModMasiv->width() - 4));
  Fr_ModMasiv->move(x, m.y());
  Fr_ModMasiv->show();
  Fr_ModMasiv->raise();
}

void FrmReliquidaciones::SetupGrid() {
  // Two heading rows: row 0 holds the upper titles handed to DefineColumnas, and row 1 holds the
  // lower titles written below.
  Grid->SetFixedRows(2);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  struct Cab {
    const char *arriba, *abajo;
    int ancho, alinea;
  };
  // Each entry gives the upper title, the lower title, the width in twips and the alignment, in
  // the order of the grid's first columns.
  static const Cab cabs[] = {{"", "", 300, 4},
                             {"", "Empleado", 2500, 1},
                             {"", "Rut", 1050, 7},
                             {"", "Descripción", 2000, 1},
                             {"", "Monto", 1050, 7},
                             {"Impon.", "Trib.", 1100, 1},
                             {"", "Desde", 900, 7},
                             {"", "Hasta", 900, 7},
                             {"", "UTM/Mes", 900, 7},
                             {"", "$/Mes", 900, 7},
                             {"Difer.", "Impto.", 900, 7},
                             {"Difer.", "AFP", 900, 7},
                             {"Difer.", "Salud", 900, 7},
                             {"Difer.", "CCAF", 900, 7},
                             {"Dif. Trab.", "Seg Ces", 1000, 7},
                             {"Difer.", "Retenc 3%", 1000, 7},
                             {"", "Saldo", 1050, 7},
                             {"Difer", "SIS", 1000, 7},
                             {"Difer.", "Seg. Acc.", 1000, 7},
                             {"Difer. Empr", "Seg Ces.", 1000, 7}};
  std::vector<MesGridCol> cols;
  for (const Cab& c : cabs)
    cols.push_back(MesGridCol{.titulo = QString::fromUtf8(c.arriba), .ancho = c.ancho, .alinea = c.alinea});
  // Columns past this table get a default MesGridCol; only the Rut width is computed, from the
  // grid's font.
  cols.resize(CRL_NCOLS);
  cols[CRL_RUT].ancho = AnchoRutTwips(Grid);
  mg_->DefineColumnas(cols);
  // Written after DefineColumnas, which receives only the upper titles.
  for (int c = 0; c < static_cast<int>(std::size(cabs)); ++c) Grid->SetTextMatrix(1, c, QString::fromUtf8(cabs[c].abajo));
  // The type list offers 1, 4 and 3, in that order, with 1 as the default item.
  for (int t : {1, 4, 3}) LstAddItem(Grid->ColList(CRL_TIPO), TxtTipoReliq(t), t, t == 1);
  long fondo = 0;
  // The empty box on heading row 0 marks where a click chooses all rows; MarcaTodas keeps its tick
  // on row FirstRow()-1.
  GridSetCellPic(Grid, 0, CRL_SEL, PicMarca(false), fondo, 4);
}

long FrmReliquidaciones::AnoMesPago() const { return mg_->AnoMesBuscado; }

void FrmReliquidaciones::LoadGrid() {
  const long pago = mg_->AnoMesBuscado;
  // The earliest start month allowed: 24 months before the payment month, in yyyymm.
  mesMin_ = AnoMesAddMeses(pago, -24);
  // Sueldos comes in by LEFT JOIN on the same employee and month, and the cost-centre filter below
  // uses its columns. The order groups each employee's rows by start month.
  QString sql =
      QStringLiteral("SELECT re.idReliq, re.idEmpl, re.AnoMesInicio, re.AnoMesTermino, re.Descrip, re.ImpTrib, re.Monto, "
                     "re.UTMsMes, re.FijoMes, re.DifImpuesto, re.DifAFP, re.DifIsapre, re.DifSegCesEmpl, re.DifRetenc3P, "
                     "re.Saldo, re.DifSegCesEmpr, re.DifSegAcc, re.DifSISEmpr, re.DifCCAF, Empleados.Rut, ") +
      SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
      QStringLiteral(" FROM (Reliquidacion re INNER JOIN Empleados ON re.idEmpresa=Empleados.idEmpresa AND "
                     "re.idEmpl=Empleados.idEmpl) LEFT JOIN Sueldos ON re.idEmpresa=Sueldos.idEmpresa AND "
                     "re.idEmpl=Sueldos.idEmpl AND re.AnoMes=Sueldos.AnoMes WHERE re.AnoMes=? AND re.idEmpresa=?");
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  sql += SqlFiltroCCosto(mv_->CCostoFiltro(), QStringLiteral("Sueldos"));
  sql += QStringLiteral(" ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, re.idEmpl, "
                        "re.AnoMesInicio, re.idReliq");

  // Cargando is held true while the rows are written and is then put back to what it was, so a
  // load started inside another keeps the caller's state.
  const bool cargando = mg_->Cargando;
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  // Cuts the grid down to its heading rows; a load always starts from an empty list.
  Grid->SetRows(mg_->FirstRow());
  PoneMarca(mg_->FirstRow() - 1, false);  // a load starts with nothing chosen
  // When the query cannot be opened, rs is null, the loop is skipped and the grid stays empty.
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(pago), V(gIdEmpresa)});
  while (rs && !rs->Eof()) {
    const int r = Grid->Rows();
    Grid->SetRows(r + 1);
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    auto num = [&](const char* f) { return FldVal(rs, QString::fromLatin1(f)).toDouble(); };
    auto nulo = [&](const char* f) { return rs->Fields(QString::fromLatin1(f)).IsNull(); };
    set(CRL_EMPL, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    set(CRL_RUT, FmtRut(num("Rut")));
    set(CRL_DESCRIP, FldVal(rs, QStringLiteral("Descrip")).toString());
    set(CRL_MONTO, FmtMontoEntero(num("Monto")));
    const int tipo = TipoReliq(static_cast<int>(num("ImpTrib")));
    set(CRL_IMPTRIB, QString::number(tipo));
    set(CRL_TIPO, TxtTipoReliq(tipo));
    // The raw yyyymm values go to CRL_INICIO and CRL_TERMINO for the checks, and the formatted
    // ones to Desde and Hasta. Below, Salud shows DifIsapre minus DifCCAF (10000 and 1500 give
    // 8500). A null CCAF or 3% difference is shown empty, and Calc reads an empty CCAF cell as
    // ccafVacio.
    const long ini = std::lround(num("AnoMesInicio")), fin = std::lround(num("AnoMesTermino"));
    set(CRL_INICIO, QString::number(ini));
    set(CRL_DESDE, FmtAnoMes(ini, 0));
    set(CRL_TERMINO, QString::number(fin));
    set(CRL_HASTA, FmtAnoMes(fin, 0));
    set(CRL_UTMMES, FmtMontoRegional(num("UTMsMes"), 2));
    set(CRL_FIJOMES, FmtMontoEntero(num("FijoMes")));
    set(CRL_DIFIMPTO, FmtMontoEntero(num("DifImpuesto")));
    set(CRL_DIFAFP, FmtMontoEntero(num("DifAFP")));
    set(CRL_DIFSALUD, FmtMontoEntero(num("DifIsapre") - num("DifCCAF")));
    set(CRL_DIFCCAF, nulo("DifCCAF") ? QString() : FmtMontoEntero(num("DifCCAF")));
    set(CRL_DIFSEGCES, FmtMontoEntero(num("DifSegCesEmpl")));
    set(CRL_DIFRET3P, nulo("DifRetenc3P") ? QString() : FmtMontoEntero(num("DifRetenc3P")));
    set(CRL_SALDO, FmtMontoEntero(num("Saldo")));
    set(CRL_DIFSIS, FmtMontoEntero(num("DifSISEmpr")));
    set(CRL_DIFSEGACC, FmtMontoEntero(num("DifSegAcc")));
    set(CRL_DIFSEGCESEMPR, FmtMontoEntero(num("DifSegCesEmpr")));
    set(CRL_IDEMPL, QString::number(std::lround(num("idEmpl"))));
    set(CRL_ID, QString::number(std::lround(num("idReliq"))));
    // Keeps what the search read for this row, which the versioned update and delete in the save
    // compare against.
    mg_->LeeVersion(r, rs);
    rs->MoveNext();
  }
  CloseRs(rs);
  // The count covers only the data rows, after the headings; the empty rows added next are not
  // counted.
  mv_->MuestraNRec(Grid->Rows() - mg_->FirstRow());
  GridFillRows(Grid, mv_->FilasVacias());
  Grid->SetRedraw(true);
  mg_->Cargando = cargando;
}

// ---- Editing ----

bool FrmReliquidaciones::PuedeEditarFila(int r, int c) {
  // Nothing is editable in a closed month, and the Rut is never editable, since ValidaEdit fills
  // it from the employee.
  if (mg_->MesCerrado || c == CRL_RUT) return false;
  if (c == CRL_SEL) {
    // A click on the selection cell toggles the tick rather than opening an editor.
    MarcaSel(r);
    return false;
  }
  // A new employee only below a row with its amount (the heading holds "Monto").
  if (c == CRL_EMPL) return !Grid->TextMatrix(r - 1, CRL_MONTO).trimmed().isEmpty();
  // Cells are filled from left to right: a cell opens only when the cell to its left holds text.
  if (Grid->TextMatrix(r, c - 1).trimmed().isEmpty()) {
    MsgAviso(QString::fromUtf8(kMsgOrdenColumnas), MsgStyle::Exclamation);
    return false;
  }
  return true;
}

int FrmReliquidaciones::AntesEditar(int r, int c, int& maxLen) {
  switch (c) {
    case CRL_EMPL:
      // The employee may be changed only when ChkCambioEmplGenerado returns nonzero for the row's
      // key; when it returns 0, no editor opens.
      return ChkCambioEmplGenerado(Grid->TextMatrix(r, CRL_ID)) == 0 ? FEd3Grid::EditNone : FEd3Grid::EditList;
    case CRL_DESCRIP:
      maxLen = 50;
      return FEd3Grid::EditText;
    case CRL_MONTO:
      // The formatted amount is replaced by its plain number text, so the editor shows digits
      // only; at most 10 characters.
      if (!Grid->TextMatrix(r, c).trimmed().isEmpty())
        Grid->SetTextMatrix(r, c, TxtMontoPlano(TxtToDbl(Grid->TextMatrix(r, c).trimmed())));
      maxLen = 10;
      return FEd3Grid::EditText;
    case CRL_TIPO:
      return FEd3Grid::EditList;
    case CRL_DESDE:
    case CRL_HASTA: {
      // The editor shows the raw yyyymm from the hidden column as mm/aaaa, which is why 7
      // characters are enough; a row without a month keeps its text.
      const long mes = EnteroTxt(Grid->TextMatrix(r, c == CRL_DESDE ? CRL_INICIO : CRL_TERMINO));
      if (mes > 0) Grid->SetTextMatrix(r, c, FmtMesMmAaaa(mes));
      maxLen = 7;
      return FEd3Grid::EditText;
    }
    default:
      return FEd3Grid::EditNone;
  }
}

// Always returns false, so that callers can return its result directly, after showing the message
// and moving to the offending cell.
bool FrmReliquidaciones::Refusa(int r, int c, const QString& msg) {
  MsgAviso(msg, MsgStyle::Exclamation);
  GridGoCell(Grid, r, c);
  return false;
}

// "M" in CRL_MARCA means the stored results are stale: Calc recalculates the row, and GrabaFila
// resets its results and deletes its month rows. The tick is removed, and the columns from
// CRL_UTMMES to CRL_SALDO are blanked, so MarcaSel cannot choose the row again until it is
// calculated.
void FrmReliquidaciones::MarcaRecalculo(int r) {
  Grid->SetTextMatrix(r, CRL_MARCA, QStringLiteral("M"));
  PoneMarca(r, false);
  for (int c = CRL_UTMMES; c <= CRL_SALDO; ++c) Grid->SetTextMatrix(r, c, QString());
}

bool FrmReliquidaciones::ValidaEdit(int r, int c, QString& text) {
  text = text.trimmed();
  const long pago = mg_->AnoMesBuscado;
  switch (c) {
    case CRL_MONTO:
      if (!text.isEmpty()) {
        // A non-empty amount is shown as a whole number, and the row is marked; an emptied amount
        // is accepted without marking.
        text = FmtMontoEntero(EnteroTxt(text));
        MarcaRecalculo(r);
      }
      break;
    case CRL_EMPL: {
      // -1 when the list has no current item.
      const long id = LstCurItemDataDef(Grid->ColList(c), -1);
      const long antes = EnteroTxt(Grid->TextMatrix(r, CRL_IDEMPL));
      Grid->SetTextMatrix(r, CRL_IDEMPL, QString::number(id));
      Grid->SetTextMatrix(r, CRL_RUT, FmtRut(static_cast<double>(EmplRutPorId(id))));
      // A row that gets its first employee also gets type 1, the list's default.
      if (EnteroTxt(Grid->TextMatrix(r, CRL_IMPTRIB)) == 0) {
        Grid->SetTextMatrix(r, CRL_IMPTRIB, QStringLiteral("1"));
        Grid->SetTextMatrix(r, CRL_TIPO, TxtTipoReliq(1));
      }
      // Choosing the same employee again keeps the row's results.
      if (id != antes) MarcaRecalculo(r);
      break;
    }
    case CRL_TIPO:
      Grid->SetTextMatrix(r, CRL_IMPTRIB, QString::number(TipoReliq(LstCurItemDataDef(Grid->ColList(c), 1))));
      MarcaRecalculo(r);
      break;
    case CRL_DESDE:
    case CRL_HASTA: {
      const bool desde = c == CRL_DESDE;
      if (text.isEmpty())
        return Refusa(r, c, desde ? U("Debe ingresar un mes de inicio (mm/aaaa).") : U("Debe ingresar un mes de término (mm/aaaa)."));
      // The text is read against the payment month; 0 or less means it could not be read, and the
      // typed text is then quoted back unchanged.
      const long mes = LeeMesReliq(text, pago);
      const QString txtMes = mes > 0 ? FmtMesMmAaaa(mes) : text;
      const QString pie = kCrLf + QString::fromUtf8(kDebeIngresarMes);
      if (desde) {
        // A start month must lie between mesMin_ and the month before payment. An end month may
        // equal the payment month, and must not come before the raw start month in CRL_INICIO.
        if (mes <= 0 || mes < mesMin_) return Refusa(r, c, U("El mes ingresado ") + txtMes + U(" es muy antiguo.") + pie);
        if (mes >= pago)
          return Refusa(r, c, U("El mes ingresado ") + txtMes + U(" debe ser anterior al mes de reliquidación.") + pie);
      } else if (mes <= 0 || mes < EnteroTxt(Grid->TextMatrix(r, CRL_INICIO))) {
        return Refusa(r, c, U("El mes ingresado ") + txtMes + U(" debe ser igual o posterior al mes inicial.") + pie);
      }
      // The raw yyyymm goes to the hidden column, and the cell shows the formatted month.
      Grid->SetTextMatrix(r, desde ? CRL_INICIO : CRL_TERMINO, QString::number(mes));
      text = FmtAnoMes(mes, 0);
      MarcaRecalculo(r);
      break;
    }
    default:
      break;
  }
  return true;
}

// ---- Checks and the save ----

bool FrmReliquidaciones::ValidaRow() {
  const long pago = mg_->AnoMesBuscado;
  // Rows that are hidden, flagged "D" or without an employee are skipped; the first failing check
  // moves to its cell and stops the save.
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    if (!mg_->FilaVisible(r) || mg_->Flag(r) == QLatin1String("D") || Grid->TextMatrix(r, CRL_EMPL).trimmed().isEmpty())
      continue;
    auto t = [&](int c) { return Grid->TextMatrix(r, c).trimmed(); };
    if (t(CRL_DESCRIP).isEmpty()) return Refusa(r, CRL_DESCRIP, U("Debe ingresar una descripción"));
    if (TxtToDbl(t(CRL_MONTO)) <= 0) return Refusa(r, CRL_MONTO, U("Debe ingresar un monto."));
    if (t(CRL_DESDE).isEmpty()) return Refusa(r, CRL_DESDE, U("Falta ingresar el mes de inicio (mm/aaaa)."));
    if (t(CRL_HASTA).isEmpty()) return Refusa(r, CRL_HASTA, U("Falta ingresar el mes de término (mm/aaaa)."));
    const long ini = EnteroTxt(t(CRL_INICIO)), fin = EnteroTxt(t(CRL_TERMINO));
    // mesMin_ comes from the last LoadGrid, so these checks follow the month that was searched.
    if (ini < mesMin_) return Refusa(r, CRL_DESDE, U("El mes de inicio es muy antiguo."));
    if (ini > fin) return Refusa(r, CRL_HASTA, U("El mes de término es anterior al inicio."));
    if (fin > pago) return Refusa(r, CRL_HASTA, U("El mes de término no puede ser posterior al mes de pago."));
  }
  return true;
}

bool FrmReliquidaciones::GrabaFila(int r, const QString& flag, long& newKey, long mes, QList<long>& empleados) {
  auto t = [&](int c) { return Grid->TextMatrix(r, c).trimmed(); };
  const long idEmpl = EnteroTxt(t(CRL_IDEMPL));
  const long id = EnteroTxt(t(CRL_ID));
  // Only rows flagged I, U or D are written; any other flag counts as done.
  if (flag != QLatin1String("I") && flag != QLatin1String("U") && flag != QLatin1String("D")) return true;
  // Deleting a row that was never stored needs no write.
  if (flag == QLatin1String("D") && id <= 0) return true;
  // The detail of a reliquidation (one row per month covered) is its
  // calculation's: it goes with the row, or when a change makes it stale.
  auto borraDetalle = [&] {
    return mg_->Ejecuta(QStringLiteral("DELETE FROM DetReliq WHERE idReliq=? AND idEmpresa=?"), {V(id), V(gIdEmpresa)});
  };
  const bool marcada = !t(CRL_MARCA).isEmpty();
  // Descrip is cut to 50 characters; ImpTrib is stored as TipoReliq's value of the row's type.
  FilaMes f{id,
            {{QStringLiteral("Monto"), V(EnteroTxt(t(CRL_MONTO)))},
             {QStringLiteral("ImpTrib"), V(TipoReliq(static_cast<int>(EnteroTxt(t(CRL_IMPTRIB)))))},
             {QStringLiteral("idEmpl"), V(idEmpl)},
             {QStringLiteral("AnoMesInicio"), V(EnteroTxt(t(CRL_INICIO)))},
             {QStringLiteral("AnoMesTermino"), V(EnteroTxt(t(CRL_TERMINO)))},
             {QStringLiteral("AnoMes"), V(mes)},
             {QStringLiteral("Descrip"), t(CRL_DESCRIP).left(50)}}};
  if (flag == QLatin1String("U") && marcada)
    // The results a change makes stale: counted as not calculated (no CCAF
    // difference) until the calculation writes them again.
    for (const auto& [c, v] : TablaReliquidacion().alInsertar) f.valores[QString::fromLatin1(c)] = v;
  // On a delete, the month rows go first; if that fails, the row itself is not touched.
  if (flag == QLatin1String("D") && !borraDetalle()) return false;
  // A new row's identity comes back for the calculation after the save; a
  // changed or deleted row must still hold what the search read (another
  // user may have changed or deleted it).
  const EjecutaMes compara = mg_->Ejecutor();
  const bool ok = TablaMesGraba(TablaReliquidacion(), flag, gIdEmpresa, mes, f,
                                [&](const QString& sql, const QVariantList& vals, long idFila) {
                                  // An existing row is written through the versioned executor. A
                                  // new row is inserted instead, and its new idReliq comes back in
                                  // newKey, where 0 or less counts as failure.
                                  if (idFila > 0) return compara(sql, vals, idFila);
                                  newKey = mg_->EjecutaNuevo(sql, vals, QStringLiteral("idReliq"));
                                  return newKey > 0;
                                });
  // For a marked update, the month rows are deleted after the row has been written; a failure in
  // either step fails the whole save.
  if (!ok || (flag == QLatin1String("U") && marcada && !borraDetalle())) return false;
  // Each employee is listed once; the save's last step invalidates each one's payslip for the
  // month.
  if (idEmpl > 0 && !empleados.contains(idEmpl)) empleados << idEmpl;
  return true;
}

bool FrmReliquidaciones::SaveGrid() {
  // Refused when the month is closed or the user may not write.
  if (!mv_->PuedeEscribir(mg_->MsgCerrado)) return false;
  // An open cell editor is committed first; if it is refused, nothing is saved.
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  if (!ValidaRow()) return false;
  const long mes = mg_->AnoMesBuscado;
  // The salary certificates already numbered that a row touches: told after the save.
  QStringList certificados;
  QMap<long, QString> nombres;
  QList<QPair<long, long>> vistos;
  // Each flagged row with an employee is checked once per employee and start year. Only the year
  // of CRL_INICIO is looked at, and an n above 0 adds a notice.
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    if (mg_->Flag(r).isEmpty() || Grid->TextMatrix(r, CRL_EMPL).trimmed().isEmpty()) continue;
    const long idEmpl = EnteroTxt(Grid->TextMatrix(r, CRL_IDEMPL));
    nombres.insert(idEmpl, Grid->TextMatrix(r, CRL_EMPL).trimmed());
    const long ano = EnteroTxt(Grid->TextMatrix(r, CRL_INICIO)) / 100;
    if (vistos.contains({idEmpl, ano})) continue;
    vistos.append({idEmpl, ano});
    const int32_t n = GenNumCert(static_cast<int32_t>(idEmpl), static_cast<int16_t>(ano), false);
    if (n > 0)
      certificados << U("Esta re-liquidación afecta el certificado n° ") + QString::number(n) + U(" del año ") +
                          QString::number(ano) + U(" de ") + Grid->TextMatrix(r, CRL_EMPL).trimmed() + kCrLf +
                          U("Debería volver a emitirlo.");
  }
  QList<long> empleados;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Lets the wait cursor appear before the writes begin.
  QApplication::processEvents();
  // Writes the flagged rows, one call of GrabaFila per row, and then runs the closing step. aviso_
  // decides whether InvalidaEmpleadoAviso tells the user, and a false from any step fails the
  // save.
  const bool ok = mg_->Graba(
      CRL_EMPL, [&](int r, const QString& flag, long& newKey) { return GrabaFila(r, flag, newKey, mes, empleados); },
      [&] {
        // The payment month's stored payslip of each employee touched.
        for (long e : empleados)
          if (!mg_->InvalidaEmpleadoAviso(kTitulo, e, mes, nombres.value(e), aviso_)) return false;
        return true;
      });
  QApplication::restoreOverrideCursor();
  if (!ok) {
    mg_->MuestraFalla();
    return false;
  }
  // The certificate notices are shown only after a successful save.
  for (const QString& c : certificados) MsgAviso(c, MsgStyle::Information);
  return true;
}

// ---- The calculation ----

void FrmReliquidaciones::Calc(bool bForce) {
  // Refreshes the server date as a whole day number before any calculation.
  if (gDbConn) gFechaServidor = static_cast<long>(std::floor(DbServerNow(gDbConn)));
  std::vector<FilaCalcReliq> filas;
  // One entry per grid row, with hidden rows left default-built, so that each index in elegidas is
  // an offset from FirstRow() (used at the loop below).
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    FilaCalcReliq f;
    // Rows deleted by the save stay hidden with their old key: passed over.
    if (mg_->FilaVisible(r)) {
      f.idReliq = EnteroTxt(Grid->TextMatrix(r, CRL_ID));
      f.idEmpl = EnteroTxt(Grid->TextMatrix(r, CRL_IDEMPL));
      f.ccafVacio = Grid->TextMatrix(r, CRL_DIFCCAF).trimmed().isEmpty();
      f.marcada = !Grid->TextMatrix(r, CRL_MARCA).trimmed().isEmpty();
    }
    filas.push_back(f);
  }
  const std::vector<int> elegidas = SeleccionCalculo(filas);
  // Clicks are ignored while it runs: the controls are off, the progress shows.
  QList<QWidget*> controles{Grid, marcoMes_, Fr_ModMasiv};
  for (CommandButton* b : findChildren<CommandButton*>()) controles << b;
  // Held in std::optional so it can be reset, which switches the controls back on before the month
  // and year combos are switched on below.
  std::optional<Bloqueo> bloqueo(std::in_place, controles);
  Pb_Calc->setRange(0, static_cast<int>(elegidas.size()));
  Pb_Calc->setValue(0);
  // The progress bar shows only when at least one row was chosen.
  Pb_Calc->setVisible(!elegidas.empty());
  for (size_t i = 0; i < elegidas.size(); ++i) {
    const int r = mg_->FirstRow() + elegidas[i];
    // When the calculation succeeds, the M is cleared; a failed row keeps its mark for the next
    // run.
    if (CalcReliquidacion(static_cast<int32_t>(EnteroTxt(Grid->TextMatrix(r, CRL_ID))),
                          static_cast<int32_t>(EnteroTxt(Grid->TextMatrix(r, CRL_IDEMPL))), bForce,
                          Grid->TextMatrix(r, CRL_EMPL).trimmed()))
      Grid->SetTextMatrix(r, CRL_MARCA, QString());
    Pb_Calc->setValue(static_cast<int>(i + 1));
    QApplication::processEvents();
  }
  Pb_Calc->setVisible(false);
  bloqueo.reset();
  // After the reset, both combos are switched on whatever their state was before the run.
  cb_Mes->setEnabled(true);
  cb_Ano->setEnabled(true);
}

void FrmReliquidaciones::CalcularTodas() {
  if (!mv_->PuedeEscribir(mg_->MsgCerrado)) return;
  // The calculation needs the stored rows, so it runs only when the user agrees to save and the
  // save succeeds.
  if (MsgAviso(U("Antes de calcular se grabará la información.") + kCrLf + U("¿ Desea continuar ?"),
               MsgStyle::YesNo | MsgStyle::Question) != MsgResult::Yes)
    return;
  if (!SaveGrid()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  Calc(false);
  QApplication::processEvents();
  // Reloads the rows so that the recalculated results show.
  LoadGrid();
  QApplication::restoreOverrideCursor();
}

// ---- Mass change and deletion ----

void FrmReliquidaciones::AplicarModMasiva() {
  if (!mv_->PuedeEscribir(mg_->MsgCerrado)) return;
  const long monto = EnteroTxt(Tx_Monto->Text());
  const long pago = mg_->AnoMesBuscado;
  auto mes = [](ComboBox* cbMes, ComboBox* cbAno) {
    // Gives yyyymm from the chosen month and year (month 3 of year Y gives Y*100+3), or 0 when
    // either combo has nothing chosen.
    const long m = LstCurItemDataDef(cbMes, -1), a = LstCurItemDataDef(cbAno, -1);
    return m > 0 && a > 0 ? a * 100 + m : 0;
  };
  const long desde = mes(Cb_MesMD, Cb_AnoMD), hasta = mes(Cb_MesMH, Cb_AnoMH);
  const QString descrip = Tx_Descrip->Text().trimmed();
  // The checks run in this order, and the first one that fails gives the single message shown.
  const char* refusa = monto <= 0                  ? "Ingrese un monto a aplicar."
                       : desde == 0 || hasta == 0  ? "Debe ingresar el mes de inicio y mes de término."
                       : hasta < desde             ? "El orden de los meses es incorrecto."
                       : hasta > pago              ? "El mes final debe ser anterior o igual al mes de reliquidación."
                       : descrip.isEmpty()         ? "Ingrese una descripción."
                                                   : nullptr;
  if (refusa) {
    MsgAviso(U(refusa), MsgStyle::Exclamation);
    return;
  }
  // Every employee of the company the user may see, active or not.
  QString sql = QStringLiteral("SELECT Empleados.idEmpl, ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(" FROM Empleados WHERE Empleados.idEmpresa=?");
  sql += SqlEmplVisibles({.empl = QStringLiteral("Empleados"), .porSueldos = true});
  sql += QStringLiteral(" ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.idEmpl");
  std::vector<std::pair<long, QString>> empl;
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(gIdEmpresa)});
  // When the query fails, nothing is added.
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext())
    empl.emplace_back(FldVal(rs, 0).toLongLong(), FmtNombrePropio(FldVal(rs, 1).toString()));
  CloseRs(rs);
  if (MsgAviso(U("Está seguro de aplicar este monto a los ") + QString::number(empl.size()) + U(" empleados ?") + kCrLf +
                   U("Se eliminarán del libro de remuneraciones aquellas que sean afectadas."),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return;
  Grid->SetRedraw(false);
  // The new rows go after the last row with an employee id, one per employee, in name order.
  int r = mg_->UltimaFilaCon(CRL_IDEMPL) + 1;
  for (const auto& [id, nombre] : empl) {
    Grid->SetRows(r + 1);
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    set(CRL_EMPL, nombre);
    set(CRL_IDEMPL, QString::number(id));
    set(CRL_INICIO, QString::number(desde));
    set(CRL_DESDE, FmtAnoMes(desde, 0));
    set(CRL_TERMINO, QString::number(hasta));
    set(CRL_HASTA, FmtAnoMes(hasta, 0));
    set(CRL_MONTO, FmtMontoEntero(monto));
    set(CRL_DESCRIP, descrip);
    set(CRL_MARCA, QStringLiteral("M"));
    mg_->MarcaFila(r);
    ++r;
  }
  GridFillRows(Grid, mv_->FilasVacias());
  Grid->SetRedraw(true);
  Fr_ModMasiv->hide();
  // The rows of every employee would each bring their notice.
  aviso_ = false;
}

void FrmReliquidaciones::Elimina() {
  // The current row alone.
  Grid->SetRowSel(Grid->Row());
  mv_->Elimina();
}

// ---- Selection, printing and the detail ----

bool FrmReliquidaciones::Seleccionada(int r) const { return !Grid->FlxGrid()->CellPic(r, CRL_SEL).isNull(); }

void FrmReliquidaciones::PoneMarca(int r, bool on) {
  // With on, the row gets the tick picture; otherwise its picture is cleared, and Seleccionada
  // then reads the row as not chosen.
  long fondo = 0;
  if (on)
    GridSetCellPic(Grid, r, CRL_SEL, PicMarca(true), fondo, 4);
  else
    GridClearCellPic(Grid, r, CRL_SEL);
}

void FrmReliquidaciones::MarcaSel(int r) {
  // A second click removes the tick.
  if (Seleccionada(r)) {
    PoneMarca(r, false);
    return;
  }
  // Only a calculated row (its monthly pesos) of an employee.
  if (TxtToDbl(Grid->TextMatrix(r, CRL_FIJOMES).trimmed()) != 0 && !Grid->TextMatrix(r, CRL_IDEMPL).trimmed().isEmpty())
    PoneMarca(r, true);
}

void FrmReliquidaciones::MarcaTodas() {
  const int fila = Grid->Row(), col = Grid->Col();
  Grid->SetRedraw(false);
  const int cab = mg_->FirstRow() - 1;
  // The tick on heading row FirstRow()-1 tells the current state. If it is ticked, every tick is
  // removed; if not, each calculated row is ticked.
  const bool quita = Seleccionada(cab);
  PoneMarca(cab, !quita);
  // Stops at the first row without an employee id.
  for (int r = mg_->FirstRow(); r < Grid->Rows() && !Grid->TextMatrix(r, CRL_IDEMPL).trimmed().isEmpty(); ++r) {
    if (quita)
      PoneMarca(r, false);
    else if (!Seleccionada(r) && TxtToDbl(Grid->TextMatrix(r, CRL_FIJOMES).trimmed()) != 0)
      PoneMarca(r, true);
  }
  // Puts back the current cell, which the tick changes may have moved.
  Grid->SelectCell(fila, col);
  Grid->SetRedraw(true);
}

QStringList FrmReliquidaciones::TotalesLista() const {
  QStringList t;
  // One string per column: the label goes in the selection column, and each difference column from
  // CRL_DIFIMPTO to CRL_DIFSEGCESEMPR gets the sum of every row from the first data row.
  for (int c = 0; c < CRL_NCOLS; ++c) t << QString();
  t[CRL_SEL] = QStringLiteral("Totales");
  for (int c = CRL_DIFIMPTO; c <= CRL_DIFSEGCESEMPR; ++c) {
    double suma = 0;
    for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) suma += TxtToDbl(Grid->TextMatrix(r, c).trimmed());
    t[c] = FmtMontoEntero(suma);
  }
  return t;
}

void FrmReliquidaciones::SetPrtGrid() {
  // The shared print object is created on first use.
  if (!gPrtGrid) InitPrtObjects();
  ClsPrtFlxGrid& p = *gPrtGrid;
  p.SetGrid(PrtGridOf(Grid));
  // Two title lines: the window's title, then the month and year shown in the combos.
  p.Titulos({windowTitle(), cb_Mes->currentText() + QStringLiteral(" ") + cb_Ano->currentText()});
  std::vector<double> wi(CRL_NCOLS);
  for (int c = 0; c < CRL_NCOLS; ++c) wi[c] = Grid->ColWidth(c);
  p.ColWi(wi);
  // Starts with no totals line; Imprimir sets its own totals after this call.
  p.Total(QStringList());
  p.NTotLines = 0;
}

void FrmReliquidaciones::Imprimir() {
  // Nothing is printed when the first data row has no employee.
  if (Grid->Rows() <= mg_->FirstRow() || Grid->TextMatrix(mg_->FirstRow(), CRL_EMPL).trimmed().isEmpty()) return;
  // A nonzero result means the printer dialog was not confirmed.
  if (ShowPrinterDlg(false, false) != 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QStringList tot = TotalesLista();
  SetPrtGrid();
  gPrtGrid->Total(tot);
  gPrtGrid->NTotLines = 1;
  gPrtGrid->PrtFlexGrid(Printer());
  // Puts the shared print object back to its defaults for its other users.
  PrtGridDefaults(*gPrtGrid);
  QApplication::restoreOverrideCursor();
}

void FrmReliquidaciones::ImprimirInformes() {
  // The printer is chosen first; only then are the ticked rows gathered, up to the first row
  // without an employee.
  if (ShowPrinterDlg(false, false) != 0) return;
  std::vector<int> filas;
  for (int r = mg_->FirstRow(); r < Grid->Rows() && EnteroTxt(Grid->TextMatrix(r, CRL_IDEMPL)) != 0; ++r)
    if (Seleccionada(r)) filas.push_back(r);
  if (filas.empty()) {
    MsgAviso(U("Debe seleccionar al menos una reliquidación."), MsgStyle::Exclamation);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  {
    QList<QWidget*> controles{Grid, marcoMes_, Fr_ModMasiv};
    for (CommandButton* b : findChildren<CommandButton*>()) controles << b;
    Bloqueo bloqueo(controles);
    Grid->SetRedraw(false);
    Pb_Calc->setRange(0, static_cast<int>(filas.size()));
    Pb_Calc->setValue(0);
    Pb_Calc->setVisible(true);
    // FrmReliq works in day numbers, so the payment month and each row's months are turned into
    // the day numbers of their first days.
    const long pago = PrimerDiaAnoMes(mg_->AnoMesBuscado);
    for (size_t i = 0; i < filas.size(); ++i) {
      const int r = filas[i];
      long desde = PrimerDiaAnoMes(EnteroTxt(Grid->TextMatrix(r, CRL_INICIO))),
           hasta = PrimerDiaAnoMes(EnteroTxt(Grid->TextMatrix(r, CRL_TERMINO)));
      long monto = EnteroTxt(Grid->TextMatrix(r, CRL_MONTO));
      uint8_t tipo = static_cast<uint8_t>(TipoReliq(static_cast<int>(EnteroTxt(Grid->TextMatrix(r, CRL_IMPTRIB)))));
      FrmReliq det(this);
      // FindCierre and bPrt are both true, so each detail prints on the chosen printer without
      // showing. The values it returns are dropped with the locals.
      det.Edit(EnteroTxt(Grid->TextMatrix(r, CRL_ID)), EnteroTxt(Grid->TextMatrix(r, CRL_IDEMPL)), pago,
               desde, hasta, monto, tipo, true, true);
      Pb_Calc->setValue(static_cast<int>(i + 1));
      QApplication::processEvents();
    }
    Pb_Calc->setVisible(false);
    Grid->SetRedraw(true);
  }
  QApplication::restoreOverrideCursor();
}

void FrmReliquidaciones::Detalle() {
  const int r = Grid->Row();
  // Does nothing on a heading row or on a row without an employee.
  if (r < mg_->FirstRow() || r >= Grid->Rows() || EnteroTxt(Grid->TextMatrix(r, CRL_IDEMPL)) == 0) return;
  // Without the right to write the detail only shows: nothing comes back.
  const bool soloVer = mg_->MesCerrado || !mv_->Privilegio();
  long desde = PrimerDiaAnoMes(EnteroTxt(Grid->TextMatrix(r, CRL_INICIO))),
       hasta = PrimerDiaAnoMes(EnteroTxt(Grid->TextMatrix(r, CRL_TERMINO)));
  long monto = EnteroTxt(Grid->TextMatrix(r, CRL_MONTO));
  uint8_t tipo = static_cast<uint8_t>(TipoReliq(static_cast<int>(EnteroTxt(Grid->TextMatrix(r, CRL_IMPTRIB)))));
  int res = 2;
  {
    FrmReliq det(this);
    // The FrmReliq is destroyed when this block ends, before any grid change.
    res = det.Edit(EnteroTxt(Grid->TextMatrix(r, CRL_ID)), EnteroTxt(Grid->TextMatrix(r, CRL_IDEMPL)),
                   PrimerDiaAnoMes(mg_->AnoMesBuscado), desde, hasta, monto, tipo, soloVer, false);
  }
  // Only an accepted change from a window that could write goes further.
  if (res != 1 || soloVer) return;
  // The write checks its right itself (the save, then the recalculation).
  if (!mv_->PuedeEscribir(mg_->MsgCerrado)) return;
  // Turns the returned day numbers back into yyyymm: year*100 plus month.
  int y = 0, m = 0, d = 0;
  SerialYmd(static_cast<double>(desde), &y, &m, &d);
  const long ini = y * 100L + m;
  SerialYmd(static_cast<double>(hasta), &y, &m, &d);
  const long fin = y * 100L + m;
  Grid->SetTextMatrix(r, CRL_MONTO, FmtMontoEntero(static_cast<double>(monto)));
  Grid->SetTextMatrix(r, CRL_INICIO, QString::number(ini));
  Grid->SetTextMatrix(r, CRL_DESDE, FmtAnoMes(ini, 0));
  Grid->SetTextMatrix(r, CRL_TERMINO, QString::number(fin));
  Grid->SetTextMatrix(r, CRL_HASTA, FmtAnoMes(fin, 0));
  Grid->SetTextMatrix(r, CRL_IMPTRIB, QString::number(TipoReliq(tipo)));
  Grid->SetTextMatrix(r, CRL_TIPO, TxtTipoReliq(TipoReliq(tipo)));
  // Its stored results are stale: the save clears them with its month rows.
  MarcaRecalculo(r);
  // Flags the row to be updated, and fixes the filter while the edit is pending.
  mg_->MarcaFila(r);
  mv_->FijaFiltro();
  // The changed row is saved, then recalculated with bForce true, then reloaded; if the save
  // fails, the row stays as edited.
  if (!SaveGrid()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  Calc(true);
  QApplication::processEvents();
  LoadGrid();
  QApplication::restoreOverrideCursor();
}

int ShowFrmReliquidaciones(QWidget* parent) {
  FrmReliquidaciones f(parent);
  f.exec();
  // Returns 1 only when the window was accepted (through Aceptar's successful save), and 2
  // otherwise.
  return f.result() == QDialog::Accepted ? 1 : 2;
}
