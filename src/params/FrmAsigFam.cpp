/*
 * Edits the four family-allowance brackets of one month, kept in table TramosAsigFam, in a grid
 * with a header row and one row per bracket. LoadGridTramos fills the grid for the combos' month
 * and sets bloqueado_. SetEstadoMes then enables the controls from bloqueado_, the loaded flag and
 * the privilege. Typed values pass through BeforeEdit and ValidateEdit and are saved by Aceptar
 * through MesGrid, while ObtenerDatos fetches the brackets and writes them itself with
 * GrabaTramosAsigFam. Either save may delete the month's payslips that carry an allowance.
 */
#include "FrmAsigFam.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "AsigFam.h"
#include "BorraLiq.h"
#include "BorraLiqMes.h"
#include "Db.h"
#include "EmprActual.h"
#include "EnlaceDocs.h"
#include "Fechas.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "Indicadores.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "TxtCtl.h"

namespace {
// Column indexes; the list given to DefineColumnas must keep this order. cAsigId holds the row's
// id and cAsigFlag the mark that GridRowFlag sets.
constexpr int cAsigId = 0, cNum = 1, cAsigNombre = 2, cMonto = 3, cDesde = 4, cHasta = 5, cAsigFlag = 6;
// Indexed by bracket number, so row r shows kNombres[r]; entry 0 is never used.
const char* const kNombres[] = {"", "Primer Tramo (A)", "Segundo Tramo (B)", "Tercer Tramo (C)", "Cuarto Tramo (D)"};
}  // namespace

// Sets up the window and its wiring, then loads the month the combos start on.
FrmAsigFam::FrmAsigFam(QWidget* parent) : QDialog(parent) {
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmAsigFam"), QStringLiteral("Monto Tramos Asignación Familiar"), true,
      {{QStringLiteral("bt_Update"), QStringLiteral("Obtener datos")}},
      {{QStringLiteral("bt_Aceptar"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cancelar"), QStringLiteral("Cancelar")}});
  setWindowFlags(Qt::Dialog);  // this one may be resized
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  bt_Buscar->setToolTip(QString());
  bt_Update = w.arriba[0];
  bt_Aceptar = w.abajo[0];
  bt_Cancelar = w.abajo[1];
  // The caption column plus the three amount columns plus a margin: 2000 + 3 × 1200 + 200 = 5800
  // twips.
  Grid->setMinimumSize(TwipsToPx(2000 + 1200 * 3 + 200), TwipsToPx(1700));
  QVBoxLayout* v = w.columna;
  // The four brackets keep their own edit rules (a bracket's top is the next one's floor).
  mg_ = std::make_unique<MesGrid>(Grid, cAsigId, cAsigFlag, false);
  mg_->MsgCerrado = QString::fromUtf8(kMsgSinPrivGrabar);
  auto* links = new QHBoxLayout;
  links->addWidget(new Label(QStringLiteral("Label1(2)"), QStringLiteral("Los valores puede encontrarlos en "), this));
  links->addWidget(NuevoEnlaceDocs(this, QStringLiteral("La_Url(1)"), QStringLiteral("www.previred.com"),
                                   QStringLiteral("AFAM")));
  links->addWidget(new Label(QStringLiteral("Label1(3)"), QStringLiteral("o en"), this));
  links->addWidget(NuevoEnlaceDocs(this, QStringLiteral("La_Url(2)"), QStringLiteral("www.suseso.cl"),
                                   QStringLiteral("AFAM2")));
  links->addStretch();
  v->addLayout(links);

  FillCbMesTrabajo(cb_Mes);
  FillCbAnoEmpr(cb_Ano, -1, 1);
  SetupGrid();
  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  Grid->onValidateEdit = [this](int r, int c, QString& t, int& x) { ValidateEdit(r, c, t, x); };
  // The cell editor and the grid both filter keys as whole numbers.
  Grid->editKeys.onKeyPress = [](int& k) { KeyFiltEntero(k); };
  Grid->gridKeys.onKeyPress = Grid->editKeys.onKeyPress;
  // Copies the grid under the title and the month, but only while a month is loaded.
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    if (cargado_ && IsCtrlCopyKey(kc, shift))
      GridToClipboard(Grid, windowTitle() + QStringLiteral("\r\nMes:\t") + cb_Mes->Text() + QLatin1Char(' ') + cb_Ano->Text(),
                      false, false);
  };
  // Another year or month leaves the old month on screen, so the grid counts as not loaded until
  // Buscar reloads, which also recomputes bloqueado_.
  auto cambio = [this] {
    bloqueado_ = false;
    SetEstadoMes(false);
  };
  connect(cb_Ano, &ComboBox::Click, this, cambio);
  connect(cb_Mes, &ComboBox::Click, this, cambio);
  connect(bt_Buscar, &QPushButton::clicked, this, [this] {
    LoadGridTramos();
    SetEstadoMes(true);
  });
  connect(bt_Update, &QPushButton::clicked, this, [this] { ObtenerDatos(); });
  connect(bt_Aceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  LoadGridTramos();
  SetEstadoMes(true);
  adjustSize();
}

// Year × 100 + month, from the combos' item data: 2023 and 5 give 202305.
long FrmAsigFam::AnoMes() const { return LstCurItemDataDef(cb_Ano, -1) * 100 + LstCurItemDataDef(cb_Mes, -1); }

FrmAsigFam::~FrmAsigFam() = default;

// pesos is the template for the three amount columns; Como gives each its title and field. The
// numbers and captions set here survive LoadGridTramos.
void FrmAsigFam::SetupGrid() {
  Grid->SetRows(5);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  using C = MesGridCol;
  const C pesos{.ancho = 1200, .alinea = 7, .editor = C::Numero, .decimales = 0, .vacioNull = false};
  mg_->DefineColumnas({C{.alinea = 7}, C{.alinea = 7, .campo = QStringLiteral("NumTramo")},
                       C{.titulo = QStringLiteral("Tramo"), .ancho = 2000},
                       pesos.Como(QStringLiteral("Monto"), QStringLiteral("Monto")),
                       pesos.Como(QStringLiteral("Renta >"), QStringLiteral("RentaDesde")),
                       pesos.Como(QStringLiteral("Renta <="), QStringLiteral("RentaHasta")), C{.alinea = 7}});
  for (int r = 1; r <= 4; ++r) {
    Grid->SetTextMatrix(r, cNum, QString::number(r));
    Grid->SetTextMatrix(r, cAsigNombre, QString::fromUtf8(kNombres[r]));
  }
}

// Blanks each bracket's id, amounts and flag, then fills rows by NumTramo. Stored numbers outside
// 1 to 4 are ignored, and brackets that are not stored stay blank. Bracket 1 never shows a lower
// bound and bracket 4 never an upper one.
void FrmAsigFam::LoadGridTramos() {
  const long anoMes = AnoMes();
  for (int r = 1; r <= 4; ++r) {
    for (int c : {cAsigId, cMonto, cDesde, cHasta, cAsigFlag}) Grid->SetTextMatrix(r, c, QString());
    Grid->SetTextMatrix(r, cNum, QString::number(r));
  }
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT idTramo, NumTramo, Monto, RentaDesde, RentaHasta FROM TramosAsigFam "
                                         "WHERE AnoMes = ? ORDER BY NumTramo"),
                          {QVariant(static_cast<qlonglong>(anoMes))});
  if (rs) {
    while (!rs->Eof()) {
      const int r = FldVal(rs, QStringLiteral("NumTramo")).toInt();
      if (r >= 1 && r <= 4) {
        Grid->SetTextMatrix(r, cAsigId, QString::number(FldVal(rs, QStringLiteral("idTramo")).toLongLong()));
        Grid->SetTextMatrix(r, cMonto, FmtMontoEntero(FldVal(rs, QStringLiteral("Monto")).toDouble()));
        if (r > 1) Grid->SetTextMatrix(r, cDesde, FmtMontoEntero(FldVal(rs, QStringLiteral("RentaDesde")).toDouble()));
        if (r < 4) Grid->SetTextMatrix(r, cHasta, FmtMontoEntero(FldVal(rs, QStringLiteral("RentaHasta")).toDouble()));
      }
      rs->MoveNext();
    }
    CloseRs(rs);
  }
  bloqueado_ = ChkMesCerrado(anoMes, false);
}

// The grid is editable only when loaded, open and privileged. Update skips the privilege check
// because ObtenerDatos checks it itself and shows a message.
void FrmAsigFam::SetEstadoMes(bool cargado) {
  cargado_ = cargado;
  const bool priv = ChkPrivUsuario(PrivMesesCerrados);
  bt_Buscar->setEnabled(!cargado);
  Grid->SetReadOnly(!cargado || bloqueado_ || !priv);
  bt_Update->setEnabled(cargado && !bloqueado_);
  bt_Aceptar->setEnabled(cargado && !bloqueado_ && priv);
}

// Only Monto of rows 1–4 and Hasta of rows 1–3 can be edited; Desde follows the previous bracket's
// Hasta. For any other cell, or without the privilege, it returns without setting kind.
void FrmAsigFam::BeforeEdit(int row, int col, int& kind) {
  if (!ChkPrivUsuario(PrivMesesCerrados) || row < 1 || row > 4 || (col != cMonto && col != cHasta) ||
      (col == cHasta && row == 4))
    return;
  if (col == cHasta && Grid->TextMatrix(row, cMonto).trimmed().isEmpty()) {
    MsgAviso(QStringLiteral("Ingrese los datos ordenadamente por columna."), MsgStyle::Exclamation);
    return;
  }
  if (bloqueado_) {
    MsgAviso(QStringLiteral("No puede modificar tramos de asignación familiar, porque existen empresas que lo han "
                            "utilizado para la emisión de sueldos o el período aún no ha sido creado."),
             MsgStyle::Exclamation);
    return;
  }
  // The formatted amount is swapped for its plain number before the text editor opens.
  Grid->SetTextMatrix(row, col, StrNumPunto(TxtToDbl(Grid->TextMatrix(row, col))));
  kind = FEd3Grid::EditText;
}

// Negative values are refused through cancel. A Hasta is copied into the next row's Desde and both
// rows are marked, so 600000 typed in row 2 becomes row 3's Renta >. The month controls are then
// locked so unsaved edits cannot be switched away.
void FrmAsigFam::ValidateEdit(int row, int col, QString& text, int& cancel) {
  const double v = TxtToDbl(text);
  if (v < 0) {
    cancel = 4;
    return;
  }
  text = FmtMontoEntero(v);
  GridRowFlag(Grid, row, QStringLiteral("U"), cAsigId, cAsigFlag, true);
  if (col == cHasta && row < 4) {
    Grid->SetTextMatrix(row + 1, cDesde, text);
    GridRowFlag(Grid, row + 1, QStringLiteral("U"), cAsigId, cAsigFlag, true);
  }
  cb_Ano->setEnabled(false);
  cb_Mes->setEnabled(false);
  bt_Buscar->setEnabled(false);
  // Shown once per dialog, dated on the month's first day: 202305 gives DiaSerial(2023, 5, 1).
  if (!avisado_) {
    avisado_ = true;
    bool seBorra = true;
    AvisoReGenerarLiq(DiaSerial(static_cast<int>(AnoMes() / 100), static_cast<int>(AnoMes() % 100), 1), QString(), seBorra);
  }
}

// Writes only when LeeTramosAsigFam returns 0 or more. Payslips are deleted only when the brackets
// changed and nothing has failed yet, and not when gEmprSeparadas is set with gIdEmpresa at 0 or
// below. The grid is reloaded in every case, which drops typed edits.
void FrmAsigFam::ObtenerDatos() {
  if (!ChkPrivUsuario(PrivMesesCerrados)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  if (bloqueado_) return;
  const long anoMes = AnoMes();
  // The pages are read (and the estimate asked for) before anything is locked.
  LecturaIndicadores lectura;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Indexed by bracket number 1 to 4.
  TramosAsigFamArr t{};
  const int fuente = LeeTramosAsigFam(static_cast<int32_t>(anoMes), true, t);
  QApplication::restoreOverrideCursor();
  if (fuente >= 0) {
    QStringList cerradas;
    bool ok;
    {
      GrabaTx tx;
      const bool difiere = GrabaTramosAsigFam(tx, anoMes, t, fuente);
      // Brackets that changed make the month's payslips with an allowance stale.
      if (difiere && !tx.Failed() && !(gEmprSeparadas && gIdEmpresa <= 0))
        cerradas = BorraLiqMesCompartido(tx, anoMes, QStringLiteral("Resumen.AsigFamiliar <> 0"));
      // Commit is tried even after a failed step; the notices follow only when it succeeds.
      ok = tx.Commit();
      if (!ok) tx.ShowFailure();
    }
    if (ok) {
      AvisoTramosAsigFam(static_cast<int32_t>(anoMes), fuente);
      AvisoLiqMesCerrado(anoMes, cerradas);
    }
  }
  LoadGridTramos();
  SetEstadoMes(true);
}

// Stored amounts are rounded before comparing, so 15000.4 matches 15000. A number outside 1–4, any
// differing amount, or a count other than 4 marks a difference; two rows for one bracket give a
// count of 5. The rows are replaced either way, each with Estado set to fuente, and the inserts
// stop once the transaction has failed.
bool GrabaTramosAsigFam(GrabaTx& tx, long anoMes, const TramosAsigFamArr& t, int fuente) {
  const QVariant mes(static_cast<qlonglong>(anoMes));
  bool difiere = false;
  RsPtr rs = tx.Open(QStringLiteral("SELECT NumTramo, Monto, RentaDesde, RentaHasta FROM TramosAsigFam WHERE AnoMes=?"),
                     {mes});
  int n = 0;
  while (rs && !rs->Eof()) {
    const int i = FldVal(rs, 0).toInt();
    ++n;
    if (i < 1 || i > 4 || std::llround(FldVal(rs, 1).toDouble()) != t[i].Monto ||
        std::llround(FldVal(rs, 2).toDouble()) != t[i].RentaDesde || std::llround(FldVal(rs, 3).toDouble()) != t[i].RentaHasta)
      difiere = true;
    rs->MoveNext();
  }
  CloseRs(rs);
  if (n != 4) difiere = true;
  tx.Exec(QStringLiteral("DELETE FROM TramosAsigFam WHERE AnoMes=?"), {mes});
  for (int i = 1; i <= 4 && !tx.Failed(); ++i)
    tx.Exec(QStringLiteral("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) VALUES "
                           "(?,?,?,?,?,?)"),
            {mes, t[i].NumTramo, t[i].Monto, t[i].RentaDesde, t[i].RentaHasta, fuente});
  return difiere;
}

// Saves through MesGrid::Guarda with valida, invalida (given the save's transaction) and avisos;
// cerradas carries invalida's result to avisos. Typed rows get Estado 0, whereas ObtenerDatos
// stores its source. Success sets gResForm to 1 and closes the dialog.
bool FrmAsigFam::Aceptar() {
  const long anoMes = AnoMes();
  mg_->MesCerrado = bloqueado_;
  const MesGridEscritor e{.tabla = QStringLiteral("TramosAsigFam"), .camposFijos = {QStringLiteral("AnoMes")},
                          .valoresFijos = {QVariant(static_cast<qlonglong>(anoMes))}, .campoId = QStringLiteral("IdTramo"),
                          .extra = {{QStringLiteral("Estado"), [](int) { return QVariant(0); }}}};
  QStringList cerradas;
  MesGridGuarda g{.privilegio = PrivMesesCerrados, .cerradoSiempre = true};
  // Bracket 1 needs no Desde and bracket 4 no Hasta, matching what LoadGridTramos shows.
  g.valida = [this] {
    for (int r = 1; r <= 4; ++r)
      if (Grid->TextMatrix(r, cMonto).trimmed().isEmpty() || (r > 1 && Grid->TextMatrix(r, cDesde).trimmed().isEmpty()) ||
          (r < 4 && Grid->TextMatrix(r, cHasta).trimmed().isEmpty())) {
        MsgAviso(QStringLiteral("Debe completar los datos de todos los tramos."), 48);
        return false;
      }
    return true;
  };
  // Changed brackets make the month's payslips with an allowance stale.
  g.invalida = [&](GrabaTx& tx, const QList<long>&) {
    if (mg_->HayCambios() && !(gEmprSeparadas && gIdEmpresa <= 0))
      cerradas = BorraLiqMesCompartido(tx, anoMes, QStringLiteral("Resumen.AsigFamiliar <> 0"));
  };
  g.avisos = [&] { AvisoLiqMesCerrado(anoMes, cerradas); };
  if (!mg_->Guarda(e, g)) return false;
  gResForm = 1;
  accept();
  return true;
}

// Modal; returns 1 when accepted and 2 otherwise.
int ShowFrmAsigFam(QWidget* parent) {
  FrmAsigFam f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
