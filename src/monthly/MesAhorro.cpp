/*
 * Base of the voluntary-savings month windows. The constructor builds the window through
 * ArmaMesGridVentana, takes its controls and creates the MesGrid frame and the MesVentana
 * controller, routing their hooks to the subclass's virtual methods. Abre finishes the opening and
 * runs the first search. Loads go through Filtros and CargaFilas. Graba writes the flagged rows
 * through GrabaFila and invalidates each touched employee-month inside MesVentana::Acepta. Free
 * helpers convert savings values by kind: 1 percentage, 2 pesos, 3 UF.
 */
#include "MesAhorro.h"

#include <QApplication>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "BonosComun.h"
#include "BorraLiq.h"
#include "ChequeosUi.h"
#include "Controls.h"
#include "Conv.h"
#include "DialogService.h"
#include "EmplCombos.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "Fechas.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "MesVentana.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "SisListas.h"
#include "ValoresMes.h"

namespace {
const char* const kMsgCopiaCerrado =
    "No puede copiar valores anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha creado "
    "período.";
}  // namespace

MesAhorro::MesAhorro(QWidget* parent, const MesAhorroCfg& cfg) : QDialog(parent), cfg_(cfg) {
  // These buttons are picked up by position below, so their order fixes which index of w.arriba is
  // which button. The optional "Copiar" button goes last so the other indices never shift.
  std::vector<MesGridBoton> arriba = {{QStringLiteral("Bt_Copy"), QStringLiteral("&Copiar mes anterior")},
                                      {QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")},
                                      {QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir")}};
  if (cfg_.copyExcel) arriba.push_back({QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar")});
  MesGridVentana w = ArmaMesGridVentana(
      this, cfg_.nombre, cfg_.titulo, true, arriba,
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}},
      MesBusquedaOpc{.conCCosto = true}, false, true);
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Cb_CCosto = w.barra.ccosto;
  Cb_CCosto->setToolTip(QStringLiteral("Centro de Costo asignado en el Sueldo del mes seleccionado"));
  Bt_Copy = w.arriba[0];
  bt_Del = w.arriba[1];
  bt_Prt = w.arriba[2];
  if (cfg_.copyExcel) Bt_CopyExcel = w.arriba[3];
  bt_Ok = w.abajo[0];
  bt_Cerrar = w.abajo[1];
  for (int i = 0; i < cfg_.notas.size(); ++i) {
    // A single note is named Label2; several are named La_Msg(1) to La_Msg(n).
    auto* l = new Label(cfg_.notas.size() == 1 ? QStringLiteral("Label2") : QStringLiteral("La_Msg(%1)").arg(i + 1), cfg_.notas[i], this);
    l->setWordWrap(true);
    w.columnaGrid->addWidget(l);
  }
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.botones->addWidget(La_nRec);
  Grid->setMinimumHeight(TwipsToPx(2400));

  mg_ = std::make_unique<MesGrid>(Grid, cfg_.colKey, cfg_.colFlag);
  mg_->PrimeraColOculta = cfg_.primeraOculta;
  mg_->MsgCerrado = cfg_.msgCerrado;
  // The frame's edit hooks go to the subclass's rules. Every accepted edit runs FijaFiltro, as the
  // copy of the previous month does.
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  mg_->EditAceptado = [this](int, int) { mv_->FijaFiltro(); };
  mg_->BorraFilasDeEmpleados(cfg_.tabla, QStringLiteral("idEmpl"), cfg_.titulo);
  // A filasVacias of -1 in the configuration means 5 rows here.
  mg_->LlenaAlCrecer(cfg_.filasVacias >= 0 ? cfg_.filasVacias : 5);

  MesVentanaOpc opc;
  opc.colEmpl = 0;
  // Rows are tested for content in the employee-id column, and the employee itself sits in column
  // 0.
  opc.colTest = cfg_.colIdEmpl;
  opc.msgEliminaCerrado = cfg_.msgEliminaCerrado;
  opc.preguntaElimina = cfg_.preguntaElimina;
  opc.fijaCCosto = false;
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  mv_->LlenaEmpleados = [this](long anoMes) { LlenaEmpleados(anoMes); };
  mv_->Carga = [this](bool copia) { Carga(copia); };
  // Ctrl+C and Ctrl+Insert copy the grid of the month searched (not after a
  // change of the filter), with or without a "Copiar" button.
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift) && !bt_Buscar->isEnabled()) mg_->Copia(mv_->TituloCopia());
  };

  connect(Bt_Copy, &QPushButton::clicked, this, &MesAhorro::CopiarMesAnterior);
  connect(bt_Del, &QPushButton::clicked, this, [this] { mv_->Elimina(); });
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (Graba()) accept();
  });
}

MesAhorro::~MesAhorro() = default;

void MesAhorro::Abre(long idEmpl, int mes, int ano) {
  AvisoNoIncluidoPrevired(false);
  mv_->Abre(idEmpl, mes, ano);
  // The fixed rows and alignment are set after mv_->Abre and before the subclass builds its
  // columns in SetUpGrid.
  Grid->SetFixedRows(cfg_.fixedRows);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  SetUpGrid();
  // The window takes the grid's width (the button column beside it).
  resize(TwipsToPx(GridTotalWidth(Grid)) + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
             Bt_Copy->sizeHint().width() + 80,
         height());
  Buscar();
}

void MesAhorro::Buscar() {
  mv_->Buscar();
  // Scrolls to the first data row only when at least one row lies below the fixed rows.
  if (Grid->Rows() > mg_->FirstRow()) Grid->SetTopRow(mg_->FirstRow());
}

void MesAhorro::LlenaEmpleados(long anoMes) {
  // With emplAlAbrir the list is filled on the first call only. Otherwise it is refilled on every
  // call with the month passed in.
  if (cfg_.emplAlAbrir && emplLleno_) return;
  emplLleno_ = true;
  FillCbEmplSel(Grid->ColList(0), true, false, true, mv_->IdEmpl(), 0, anoMes, true, cfg_.soloAfVol, cfg_.sinPatronal,
                false);
}

QString MesAhorro::T(int r, int c) const { return Grid->TextMatrix(r, c).trimmed(); }

// Rounds the trimmed cell's number with lround, so 12.6 gives 13 and 2.5 gives 3.
long MesAhorro::N(int r, int c) const { return std::lround(TxtToDbl(T(r, c))); }

long MesAhorro::MesLeido(bool copia) const {
  const long m = mg_->AnoMesBuscado;
  // AnoMesBuscado holds the year times 100 plus the month: m/100 is the year and m%100 the month.
  // A copy reads the month that AnoMesPrevio gives for them.
  return copia ? AnoMesPrevio(static_cast<int16_t>(m / 100), static_cast<int16_t>(m % 100)) : m;
}

// Each condition begins with " AND", so the caller's statement must already end in a WHERE clause.
// Only the employee id is added to vals, after the caller's own parameters.
QString MesAhorro::Filtros(bool copia, bool vigentes, QVariantList& vals, const QString& copiaExtra) const {
  QString s;
  if (mv_->IdEmpl() > 0) {
    s += QStringLiteral(" AND Empleados.idEmpl=?");
    vals << V(mv_->IdEmpl());
  }
  s += SqlEmplVisibles({.partes = Visible::RolPrivado});
  s += SqlFiltroCCosto(mv_->CCostoFiltro(), QString());
  if (copia) {
    // A non-empty copiaExtra replaces both the Activo=1 test and the vigentes test.
    if (!copiaExtra.isEmpty()) {
      s += copiaExtra;
    } else {
      s += QStringLiteral(" AND Empleados.Activo=1");
      const long m = mg_->AnoMesBuscado;
      if (vigentes)
        s += SqlFiltroVigentes(DiaSerial(static_cast<int>(m / 100), static_cast<int>(m % 100), 1),
                               QStringLiteral("Empleados"));
    }
  }
  return s;
}

void MesAhorro::CargaFilas(const QString& sql, const QVariantList& vals, bool copia,
                           const std::function<void(int, const RsPtr&)>& llena) {
  // The previous Cargando value is restored at the end, so a load started inside another load
  // keeps the outer flag.
  const bool cargando = mg_->Cargando;
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  mg_->Carga(sql, vals, cfg_.campoId, copia, -1, llena);
  // The count is taken before GridFillRows adds the empty rows, so it covers the loaded rows only.
  mv_->MuestraNRec(Grid->Rows() - mg_->FirstRow());
  GridFillRows(Grid, cfg_.filasVacias >= 0 ? cfg_.filasVacias : mv_->FilasVacias());
  Grid->SetRedraw(true);
  mg_->Cargando = cargando;
}

bool MesAhorro::Falla(int r, int c, const QString& msg) {
  MsgAviso(msg, MsgStyle::Exclamation);
  GridGoCell(Grid, r, c);
  // Returns false so that a check can end with "return Falla(...)".
  return false;
}

bool MesAhorro::EmpleadoRepetido(int r, const QString& text) const {
  for (int i = mg_->FirstRow(); i < Grid->Rows(); ++i)
    if (i != r && Grid->RowHeight(i) > 0 && !text.isEmpty() && Grid->TextMatrix(i, 0) == text) return true;
  return false;
}

long MesAhorro::EmplElegido() { return LstCurItemDataDef(Grid->ColList(0), -1); }

bool MesAhorro::FilaConEmpleado(int r) const { return Grid->RowHeight(r) > 0 && !T(r, 0).isEmpty(); }

void MesAhorro::CopiarMesAnterior() {
  // Each guard shows its own refusal. The previous month is loaded only after all four pass, and
  // PreparaCopiaReemplaza marks the replaced employees for deletion at the save.
  if (!mv_->PuedeEscribir(QString::fromUtf8(kMsgCopiaCerrado))) return;
  if (!ChkCopiaMesPriv()) return;
  if (!mg_->HayMesAnteriorActivos(cfg_.tabla)) return;
  if (!mg_->PreparaCopiaReemplaza(cfg_.colIdEmpl)) return;
  Carga(true);
  mv_->FijaFiltro();
}

bool MesAhorro::Graba() {
  return mv_->Acepta(cfg_.msgCerrado, [this] { return Valida(); }, 0, [this](int r, const QString& flag, long anoMes) {
    // Rows with any other flag, or none, are skipped while the save goes on.
    if (flag != QLatin1String("I") && flag != QLatin1String("U") && flag != QLatin1String("D")) return true;
    // A deleted row without a key was never stored, so it has nothing to delete.
    if (flag == QLatin1String("D") && T(r, cfg_.colKey).isEmpty()) return true;
    // Thanks to the short-circuit, the employee-month is invalidated only after its row was
    // written. It uses the id in colIdEmpl and the name in column 0.
    return GrabaFila(r, flag, anoMes) && mg_->InvalidaEmpleado(cfg_.titulo, N(r, cfg_.colIdEmpl), anoMes, T(r, 0));
  });
}

double UFMesAhorro(long anoMes) {
  const double uf = ValorUFMes(static_cast<int32_t>(anoMes), 0);
  // A UF of 0 or less counts as missing.
  if (uf > 0) return uf;
  MsgAviso(QStringLiteral("Falta la UF de ") + FmtAnoMes(anoMes, 0) + QStringLiteral("."), MsgStyle::Exclamation);
  return -1;
}

QString FmtValorGuardado(int tipo, double v, int dec) {
  // A percentage is stored as a fraction, so 0.05 is shown as 5 with two decimals. Every other
  // kind goes to FmtValorTipo unchanged.
  if (tipo == 1) return FmtMontoPayroll(v * 100, 2);
  return FmtValorTipo(static_cast<int16_t>(tipo), v, static_cast<int16_t>(dec));
}

QString FmtValorTipeado(int tipo, const QString& text, int dec) {
  // Unlike FmtValorGuardado, nothing is multiplied here: the typed number reaches FmtValorTipo as
  // it is.
  return FmtValorTipo(static_cast<int16_t>(tipo), TxtToDbl(text), static_cast<int16_t>(dec));
}

double ValorAhorroDb(int tipo, const QString& text) {
  const double v = TxtToDbl(text.trimmed());
  // The inverse of FmtValorGuardado for percentages: a shown 5 is stored as 0.05.
  return tipo == 1 ? v / 100 : v;
}

// Trims the text and cuts it to at most n characters.
QVariant TxtAhorroDb(const QString& text, int n) { return text.trimmed().left(n); }

QString TxtTipoValorCod(long t) { return t >= 1 && t <= 4 ? TxtTipoValor[static_cast<size_t>(t)] : QString(); }
QString TxtFormaPagoCod(long t) { return t >= 1 && t <= 2 ? TxtTipoAPV[static_cast<size_t>(t)] : QString(); }
QString TxtRegimenCod(long t) { return t >= 1 && t <= 2 ? TxtRegimenAPV[static_cast<size_t>(t)] : QString(); }
