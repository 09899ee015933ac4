/*
 * Searches, for each chosen employee of one month, the adjustment bonus that brings the payslip's
 * net pay to an expected figure, and stores it. IterBonoAjuste reruns a payslip calculation,
 * moving the bonus in OtroHaberGratif until the net pay lands at or just above the target. The
 * dialog loads one row per employee from Sueldos joined to its adjustment Bonos rows. It keeps the
 * loaded bonus and expected amounts in hidden columns, and the salary and bonus versions for the
 * save. Calcular fills the Ajuste and Obtenido columns of the marked rows. Aceptar asks about
 * pending rows, then MesVentana::Acepta runs SueldosDefinidos, GrabaFila for each row and
 * GrabaOpciones.
 */
#include "FrmCalcBonoAjuste.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BonosComun.h"
#include "Chequeos.h"
#include "Controls.h"
#include "Conv.h"
#include "Ctl.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "Fechas.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "Liquidacion.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "MesVentana.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "ParamEmpr.h"
#include "Privilegios.h"
#include "Rut.h"
#include "SueldoMes.h"
#include "TablaMes.h"
#include "TxtCtl.h"

namespace {
// The dialog title, also used as the title of the search warning and as the origin passed to
// InvalidaEmpleado.
const QString kTituloBonoAjuste = QString::fromUtf8("Cálculo Bono ajuste para Líquido Esperado");
// Whole pesos, halves to the even neighbour.
long Pesos(double v) { return static_cast<long>(std::nearbyint(v)); }
// Reads a grid or text-box value as whole pesos: trimmed, parsed by TxtToDbl, then rounded by
// Pesos.
long N(const QString& t) { return Pesos(TxtToDbl(t.trimmed())); }
// Amounts are shown with no decimals in the regional format. The loaded copies in the hidden
// columns go through the same function, so text comparisons with them hold.
QString FmtPesos(double v) { return FmtMontoRegional(v, 0); }
// Cap on payslip calculations per employee in the bonus loop. When the 21st run misses the window,
// the search ends with the warning.
constexpr int kMaxPruebas = 21;
}  // namespace

// Trace with maxDif 100 and target t = 500000. A first run without a bonus gives 400000, so the
// bonus becomes (500000-400000)*1.2 = 120000. If that yields 505000 (over by 5000, not under 100),
// the bonus drops by 5000*0.8 to 116000. A run yielding 499000 would instead add
// (500000+100-499000)*1.2 = 1320. A result is accepted once the net pay is in [t, t+maxDif).
int IterBonoAjuste(RegLiqEmpl& r, int tipo, long esperado, long maxDif, bool noSegCes, bool noBonos, bool noDias,
                   const CalcLiqAjuste& calc) {
  // An empty calc selects CalcLiquidacion, passing the same two flags. CalcBonosAjuste passes the
  // dialog's Calc member, which stays empty unless something assigns it.
  const CalcLiqAjuste corre = calc ? calc : [](RegLiqEmpl& x, bool sinSegCes, bool sinBonos) {
    return CalcLiquidacion(x, 0, true, sinSegCes, sinBonos);
  };
  // The first run is made with no bonus. Its net pay is the base for tipo 2 and the starting gap
  // for the first bonus guess.
  r.OtroHaberGratif = 0;
  // A failed first calculation returns 0 with no further message here.
  if (!corre(r, noSegCes, noBonos)) return 0;
  // Tipo 2 ("Bono") aims at the bonus-free net pay plus the typed amount; any other tipo aims at
  // the typed amount itself.
  double meta = tipo == 2 ? static_cast<double>(r.Liquido) + esperado : static_cast<double>(esperado);
  // Unless days not worked are ignored, the target is prorated by days worked. For example, 600000
  // expected with 30 monthly days and 15 worked gives 300000. A DiasMensuales below 1 is taken as
  // 30.
  if (!noDias) {
    const double diasMes = r.DiasMensuales < 1 ? 30.0 : r.DiasMensuales;
    meta = meta / diasMes * r.DiasTrab;
  }
  const long t = Pesos(meta);
  long bono = 0;
  for (int k = 1; k <= kMaxPruebas; ++k) {
    const long liq = r.Liquido;
    // Accepts when the net pay is at or above the target by less than maxDif; k is the number of
    // calculations made so far.
    if (t <= liq && liq - t < maxDif) return k;
    // Without any bonus the net pay is already above the target.
    if (k == 1 && liq >= t) return 1;
    // The last allowed calculation has just been checked and missed, so no new bonus is tried.
    if (k == kMaxPruebas) break;
    // The first guess scales the shortfall by 1.2. Later undershoots add 1.2 times the gap to
    // target plus maxDif, aiming into the upper part of the window. Overshoots remove 0.8 of the
    // excess, so the steps shrink toward the window.
    if (k == 1)
      bono = Pesos((t - liq) * 1.2);
    else if (liq < t)
      bono = Pesos(bono + (t + maxDif - liq) * 1.2);
    else
      bono = Pesos(bono - (liq - t) * 0.8);
    // The calculation reads the bonus from OtroHaberGratif, so it is set before each rerun. On
    // return it holds the bonus of the last calculation.
    r.OtroHaberGratif = static_cast<int32_t>(bono);
    // A failed rerun leaves the loop and reaches the same warning as a search that did not
    // converge.
    if (!corre(r, noSegCes, noBonos)) break;
  }
  // After this warning, CalcBonosAjuste asks whether to go on with the next employee.
  Dialogs().messageBox(QStringLiteral("Para '") + r.Nombre + U("' la Diferencia Máxima de $") + FmtPesos(maxDif) +
                           U(" es muy pequeña, no se logra alcanzar.") + QStringLiteral("\n") +
                           U("Pruebe aumentando la diferencia."),
                       MsgStyle::Exclamation, kTituloBonoAjuste);
  return 0;
}

// Builds the window, then wires MesGrid and MesVentana. The grid columns are defined before
// Buscar, whose load writes into them by column index.
FrmCalcBonoAjuste::FrmCalcBonoAjuste(QWidget* parent) : QDialog(parent) {
  // One top button (Calcular) and two bottom ones (Aceptar, Cancelar). The lines below read them
  // from arriba and abajo by the order given here; conCCosto supplies the cost-center combo taken
  // from the bar.
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmCalcBonoAjuste"), kTituloBonoAjuste, true, {{QStringLiteral("Bt_Calc"), QStringLiteral("Calcular")}},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar")}},
      MesBusquedaOpc{.conCCosto = true}, false, true);
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Cb_CCosto = w.barra.ccosto;
  Bt_Calc = w.arriba[0];
  bt_Ok = w.abajo[0];
  bt_Cancel = w.abajo[1];
  // Progress text for CalcBonosAjuste, placed on the button row and cleared when Calcular ends.
  La_Progreso = new Label(QStringLiteral("La_Progreso"), QString(), this);
  La_Progreso->setWordWrap(true);
  w.botones->addWidget(La_Progreso);

  auto* opciones = new QGridLayout();
  ck_DiasNoTrab = new CheckBox(QStringLiteral("ck_DiasNoTrab"), U("No considerar días no trabajados."), this);
  Ck_NoBonos = new CheckBox(QStringLiteral("Ck_NoBonos"), U("No incluir otros bonos."), this);
  Ck_NoBonos->setToolTip(U("Al marcar esto, al líquido se sumarán los otros bonos."));
  Ck_NoSegCes = new CheckBox(QStringLiteral("Ck_NoSegCes"), U("No incluir Seg. Cesantía"), this);
  Ck_NoSegCes->setToolTip(U("Al marcar esto, al líquido se descontará el Seguro de Cesantía."));
  // Maximum difference field; Calcular raises any value below 10 to 10.
  Tx_MaxDif = new TextBox(QStringLiteral("Tx_MaxDif"), this);
  Tx_MaxDif->setMaxLength(7);
  Tx_MaxDif->setMaximumWidth(90);
  // Bonus description, stored with every bonus saved. Editing it makes each recalculated row count
  // as changed.
  Tx_Descrip = new TextBox(QStringLiteral("Tx_Descrip"), this);
  Tx_Descrip->setMaxLength(50);
  auto* dif = new QHBoxLayout();
  dif->addWidget(new Label(QStringLiteral("Label2"), U("Diferencia máxima:"), this));
  dif->addWidget(new Label(QStringLiteral("Label4"), QStringLiteral("$"), this));
  dif->addWidget(Tx_MaxDif);
  dif->addStretch();
  auto* txt = new QHBoxLayout();
  txt->addWidget(new Label(QStringLiteral("Label3"), U("Texto Bono:"), this));
  txt->addWidget(Tx_Descrip, 1);
  opciones->addWidget(ck_DiasNoTrab, 0, 0);
  opciones->addWidget(Ck_NoBonos, 1, 0);
  opciones->addWidget(Ck_NoSegCes, 2, 0);
  opciones->addLayout(dif, 0, 1);
  opciones->addLayout(txt, 1, 1);
  w.columnaGrid->insertLayout(0, opciones);
  // The explanation, read-only.
  auto* texto1 = new Label(
      QStringLiteral("Text1"),
      U("Para el cálculo del bono no se consideran los siguientes conceptos: adicional de salud, otros bonos, "
        "anticipos, prestamos, \r\ndescuentos varios, ahorro voluntario, APVI, APVC, afiliado voluntario, descuentos "
        "por la caja de compensación. Luego el Líquido \r\nObtenido puede ser diferente del que aparece en la "
        "liquidación al incorporar estos conceptos.\r\nCon Tipo=Bono, el sistema calcula el bono para obtener un "
        "líquido igual al líquido actual más el monto ingresado.\r\n"),
      this);
  texto1->setWordWrap(true);
  texto1->setFrameShape(QFrame::StyledPanel);
  w.columnaGrid->addWidget(texto1);
  Grid->setMinimumHeight(TwipsToPx(2200));
  resize(1000, 600);

  mg_ = std::make_unique<MesGrid>(Grid, CJ_IDBONO, CJ_FLAG);
  // An adjustment bonus another workstation changed since the load refuses the save.
  mg_->Versiona(QStringLiteral("Bonos"), QStringLiteral("idBono"),
                {QStringLiteral("Descrip"), QStringLiteral("Monto"), QStringLiteral("bInverso")});
  // So does a salary row whose expected or obtained net pay it changed.
  sueldos_.Define(QStringLiteral("Sueldos"), QStringLiteral("idSueldos"),
                  {QStringLiteral("LiquidoEsp"), QStringLiteral("LiquidoObt")});
  mg_->PrimeraColOculta = CJ_BONO;
  mg_->MsgCerrado = U("No puede modificar el bono de ajuste, porque el mes ya fue utilizado para la emisión de sueldos "
                      "o el período aún no ha sido creado.");
  // Edit hooks: PuedeEditarFila gates a cell, AntesEditar picks the editor, and ValidaEdit checks
  // and normalizes the value typed.
  mg_->PuedeEditarFila = [this](int r, int c) { return PuedeEditarFila(r, c); };
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  mg_->EditAceptado = [this](int, int) { mv_->FijaFiltro(); };
  mg_->FiltroTecla(CJ_ESPERADO, KeyFiltDecimalPos);
  mg_->LlenaAlCrecer(5);

  MesVentanaOpc opc;
  opc.colEmpl = CJ_EMPL;
  opc.emplSinFiltro = false;
  opc.cerradoTrasCarga = true;
  opc.ccostoLibre = true;
  // Aceptar and Calcular are listed as writing buttons. After each run, Calcular re-enables itself
  // from the loaded, privilege and closed-month state.
  opc.botonesEscritura = {QStringLiteral("bt_Ok"), QStringLiteral("Bt_Calc")};
  opc.botonesLibres = {};
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  // A month is loaded only if ChkAnoMesEmpr accepts it.
  mv_->AntesDeCargar = [](long anoMes) { return ChkAnoMesEmpr(anoMes); };
  // Every search reloads the rows through LoadBonoAjuste, whatever flag MesVentana passes.
  mv_->Carga = [this](bool) { LoadBonoAjuste(); };

  connect(Bt_Calc, &QPushButton::clicked, this, &FrmCalcBonoAjuste::Calcular);
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (Aceptar()) accept();
  });

  // Abre comes first, then the columns, the saved options, and finally the load of the current
  // month.
  mv_->Abre();
  SetupGrid();
  LeeOpciones();
  Buscar();
}

FrmCalcBonoAjuste::~FrmCalcBonoAjuste() = default;

// Two fixed heading rows and no fixed column.
void FrmCalcBonoAjuste::SetupGrid() {
  Grid->SetFixedRows(2);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  using C = MesGridCol;
  std::vector<C> cols = {ColSimple("Empleado", 3000, 1), ColSimple("Rut", 1050, 7),
                         ColSimple("Tipo", 800, 1),      ColSimple("Esperado", 1200, 7),
                         ColSimple("Sel", 400, 4),       ColSimple("Ajuste", 1200, 7),
                         ColSimple("Obtenido", 1200, 7)};
  // The Rut width comes from AnchoRutTwips, replacing the 1050 above.
  cols[CJ_RUT].ancho = AnchoRutTwips(Grid);
  // Seven visible columns are given. Resizing to CJ_NCOLS appends default columns for the hidden
  // ones, which are reached by their enum index.
  cols.resize(CJ_NCOLS);
  mg_->DefineColumnas(cols);
  // Two heading rows: the first word of the two-word headings above.
  for (int c = 0; c < CJ_NCOLS; ++c) {
    // Row 1 gets the titles of the visible columns only (those before CJ_ESPCARGADO); row 0 starts
    // blank.
    Grid->SetTextMatrix(1, c, c < CJ_ESPCARGADO ? cols[static_cast<size_t>(c)].titulo : QString());
    Grid->SetTextMatrix(0, c, QString());
  }
  Grid->SetTextMatrix(0, CJ_ESPERADO, U("Líquido"));
  Grid->SetTextMatrix(0, CJ_BONO, QStringLiteral("Bono"));
  Grid->SetTextMatrix(0, CJ_LIQUIDO, U("Líquido"));
  // Item data 1 and 2 are the codes copied into CJ_TIPOCOD and saved as bInverso.
  LstAddItem(Grid->ColList(CJ_TIPO), QStringLiteral("Sueldo"), 1, true);
  LstAddItem(Grid->ColList(CJ_TIPO), QStringLiteral("Bono"), 2, false);
}

// The BONOAJ parameter holds the description as text and the maximum difference as its number.
void FrmCalcBonoAjuste::LeeOpciones() {
  long maxDif = 0;
  QString descrip = LeeParamEmpr(gIdEmpresa, QStringLiteral("BONOAJ"), maxDif).trimmed();
  // With no saved description, the field shows "Bono ajuste".
  if (descrip.isEmpty()) descrip = QStringLiteral("Bono ajuste");
  Tx_Descrip->SetText(descrip);
  // The default shown is not a user change, so CalcBonosAjuste does not mark every row for it.
  Tx_Descrip->SetDataChanged(false);
  // A saved maximum difference of 9 or less shows 100.
  Tx_MaxDif->SetText(maxDif > 9 ? QString::number(maxDif) : QStringLiteral("100"));
  // The call may write uno, as it does maxDif, so uno is set to 1 again before the second read.
  // The returned text, read as a number and nonzero, checks the box.
  long uno = 1;
  Ck_NoSegCes->SetValue(std::abs(N(LeeParamEmpr(gIdEmpresa, QStringLiteral("BONOAJCS"), uno))) != 0 ? 1 : 0);
  uno = 1;
  Ck_NoBonos->SetValue(std::abs(N(LeeParamEmpr(gIdEmpresa, QStringLiteral("BONOAJBN"), uno))) != 0 ? 1 : 0);
}

void FrmCalcBonoAjuste::Buscar() { mv_->Buscar(); }

// Only adjustment bonuses (bInverso > 0) of employees with a salary row that month are read,
// filtered by cost center and visible employees. Sorting by name, RUT and bInverso keeps an
// employee's rows together, lowest kind first.
void FrmCalcBonoAjuste::LoadBonoAjuste() {
  const long mes = mg_->AnoMesBuscado;
  QString sql = QStringLiteral("SELECT ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", Empleados.RUT, Sueldos.idSueldos, Sueldos.idEmpl, Sueldos.LiquidoEsp, Sueldos.LiquidoObt, Bonos.idBono, "
                               "Bonos.Descrip, Bonos.Monto, Bonos.bInverso FROM (Sueldos INNER JOIN Empleados ON "
                               "Sueldos.idEmpresa=Empleados.idEmpresa AND Sueldos.idEmpl=Empleados.idEmpl) INNER JOIN "
                               "Bonos ON Sueldos.AnoMes=Bonos.AnoMes AND Sueldos.idEmpresa=Bonos.idEmpresa AND "
                               "Sueldos.idEmpl=Bonos.idEmpl WHERE Sueldos.idEmpresa=? AND Sueldos.AnoMes=?") +
                SqlFiltroCCosto(mv_->CCostoFiltro(), QStringLiteral("Sueldos")) + QStringLiteral(" AND Bonos.bInverso > 0");
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  sql += QStringLiteral(" ORDER BY ") + SqlNombreEmpl(false, QStringLiteral("Empleados"), false) +
         QStringLiteral(", Empleados.RUT, Bonos.bInverso");
  Grid->SetRedraw(false);
  // Cutting back to FirstRow drops the rows of the previous search.
  Grid->SetRows(mg_->FirstRow());
  long anterior = -1;
  // The versions and salary ids of a former load are forgotten, so GrabaFila never checks against
  // them.
  sueldos_.Olvida();
  idSueldos_.clear();
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(gIdEmpresa), V(mes)});
  while (rs && !rs->Eof()) {
    const long idEmpl = FldVal(rs, QStringLiteral("idEmpl")).toLongLong();
    // One row per employee: the "Sueldo" row before the "Bono" one.
    if (idEmpl == anterior) {
      rs->MoveNext();
      continue;
    }
    anterior = idEmpl;
    const int r = Grid->Rows();
    Grid->SetRows(r + 1);
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    const long tipo = FldVal(rs, QStringLiteral("bInverso")).toLongLong();
    const QVariant esp = FldVal(rs, QStringLiteral("LiquidoEsp"));
    set(CJ_IDEMPL, QString::number(idEmpl));
    set(CJ_EMPL, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    set(CJ_RUT, FmtRut(FldVal(rs, QStringLiteral("RUT")).toDouble()));
    set(CJ_ESPERADO, esp.isNull() ? QString() : FmtPesos(esp.toDouble()));
    set(CJ_ESPCARGADO, Grid->TextMatrix(r, CJ_ESPERADO));
    set(CJ_TIPOCOD, QString::number(tipo));
    set(CJ_TIPO, tipo == 1 ? QStringLiteral("Sueldo") : QStringLiteral("Bono"));
    set(CJ_IDBONO, QString::number(FldVal(rs, QStringLiteral("idBono")).toLongLong()));
    // The version of the bonus row, checked when the save writes it.
    mg_->LeeVersion(r, rs);
    const long idSueldo = FldVal(rs, QStringLiteral("idSueldos")).toLongLong();
    // The salary row's expected and obtained net pay as read here. GrabaFila writes through
    // sueldos_ against these values.
    sueldos_.Lee(idSueldo, rs);
    // Lets GrabaFila find the salary row by employee id.
    idSueldos_[idEmpl] = idSueldo;
    set(CJ_BONO, FmtPesos(FldVal(rs, QStringLiteral("Monto")).toDouble()));
    set(CJ_BONOCARGADO, Grid->TextMatrix(r, CJ_BONO));
    set(CJ_LIQUIDO, FmtPesos(FldVal(rs, QStringLiteral("LiquidoObt")).toDouble()));
    rs->MoveNext();
  }
  CloseRs(rs);
  // Pads the grid with empty rows for new entries.
  GridFillRows(Grid, 5);
  Grid->SetRedraw(true);
}

bool FrmCalcBonoAjuste::PuedeEditarFila(int r, int c) {
  if (mg_->MesCerrado || c == CJ_RUT) return false;
  // An employee may be entered only in the first data row or right after a row that has one, so
  // filled rows stay packed. ValidaEdit's duplicate scan stops at the first empty employee.
  if (c == CJ_EMPL) return r <= mg_->FirstRow() || !Grid->TextMatrix(r - 1, CJ_IDEMPL).trimmed().isEmpty();
  // Tipo, Esperado and Sel need the cell to their left filled. Tipo needs the RUT set with the
  // employee, Esperado needs a Tipo, and Sel needs an Esperado. The cursor goes back to that cell.
  if (c >= CJ_TIPO && c <= CJ_SEL && Grid->TextMatrix(r, c - 1).trimmed().isEmpty()) {
    MsgAviso(QString::fromUtf8(kMsgOrdenColumnas), MsgStyle::Exclamation);
    GridGoCell(Grid, r, c - 1);
    return false;
  }
  return true;
}

int FrmCalcBonoAjuste::AntesEditar(int r, int c, int& maxLen) {
  switch (c) {
    case CJ_SEL:
      // The mark for "Calcular": no editor, the gesture switches it.
      Grid->SetTextMatrix(r, c, Grid->TextMatrix(r, c).isEmpty() ? QStringLiteral("x") : QString());
      return FEd3Grid::EditNone;
    case CJ_EMPL:
      // A row whose bonus is already stored keeps its employee. Setting Esperado to zero removes
      // that bonus on save through GrabaFila.
      if (N(Grid->TextMatrix(r, CJ_IDBONO)) > 0) {
        MsgAviso(U("No puede cambiar el empleado de un bono ya calculado, deje el esperado en cero y agregue el nuevo "
                   "empleado."),
                 MsgStyle::Information);
        return FEd3Grid::EditNone;
      }
      return FEd3Grid::EditList;
    case CJ_ESPERADO:
      // The shown amount is replaced by its plain form before editing; ValidaEdit formats it
      // again.
      Grid->SetTextMatrix(r, c, TxtMontoPlano(TxtToDbl(Grid->TextMatrix(r, c).trimmed())));
      maxLen = 10;
      return FEd3Grid::EditText;
    case CJ_TIPO:
      return FEd3Grid::EditList;
    // Rut, Ajuste and Obtenido get no editor; the last two are filled only by Calcular.
    default:
      return FEd3Grid::EditNone;
  }
}

bool FrmCalcBonoAjuste::ValidaEdit(int r, int c, QString& text) {
  bool cambio = false;
  switch (c) {
    case CJ_EMPL: {
      // The data of the chosen list item, with -1 as the default.
      const long id = LstCurItemDataDef(Grid->ColList(c), -1);
      for (int i = mg_->FirstRow(); i < Grid->Rows(); ++i) {
        const QString otro = Grid->TextMatrix(i, CJ_IDEMPL).trimmed();
        if (otro.isEmpty()) break;
        // Each employee has one condition. The message gives the other row's 1-based position; for
        // example, the third data row is row 3.
        if (i != r && N(otro) == id) {
          MsgAviso(U("Este empleado ya está en la lista en la fila ") + QString::number(i - mg_->FirstRow() + 1) +
                       U(". No se pueden poner las dos condiciones al mismo tiempo."),
                   MsgStyle::Exclamation);
          return false;
        }
      }
      Grid->SetTextMatrix(r, CJ_IDEMPL, QString::number(id));
      Grid->SetTextMatrix(r, CJ_RUT, FmtRut(static_cast<double>(EmplRutPorId(id))));
      break;
    }
    case CJ_TIPO: {
      const QString cod = QString::number(LstCurItemDataDef(Grid->ColList(c), -1));
      // Only a different kind counts as a change.
      cambio = cod != Grid->TextMatrix(r, CJ_TIPOCOD);
      Grid->SetTextMatrix(r, CJ_TIPOCOD, cod);
      break;
    }
    case CJ_ESPERADO:
      text = FmtPesos(TxtToDbl(text.trimmed()));
      // Compared with the loaded expected amount, not the previous edit, so typing back the loaded
      // value keeps the computed bonus.
      cambio = text != Grid->TextMatrix(r, CJ_ESPCARGADO);
      break;
    default:
      break;
  }
  // A new condition: the bonus and net pay are those of the next calculation.
  if (cambio) {
    // A blank Obtenido makes Aceptar count the row as not calculated, and makes GrabaFila leave
    // its stored values.
    Grid->SetTextMatrix(r, CJ_BONO, QString());
    Grid->SetTextMatrix(r, CJ_LIQUIDO, QString());
  }
  return true;
}

void FrmCalcBonoAjuste::Calcular() {
  if (!mv_->PuedeEscribir(mg_->MsgCerrado)) return;
  // A pending cell edit is committed first so the run sees it; a refused value stops here.
  if (Grid->IsEditing() && !Grid->CommitEdit()) return;
  long maxDif = N(Tx_MaxDif->Text());
  // Values below 10 are raised to 10: "5" or an empty field becomes 10, and the box shows it.
  if (maxDif < 10) {
    maxDif = 10;
    Tx_MaxDif->SetText(QStringLiteral("10"));
  }
  Bt_Calc->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CalcBonosAjuste(maxDif);
  QApplication::restoreOverrideCursor();
  La_Progreso->setText(QString());
  // Re-enabled only while the month is loaded, the user has the privilege and the month is open.
  Bt_Calc->setEnabled(mv_->Cargado() && mv_->Privilegio() && !mg_->MesCerrado);
}

void FrmCalcBonoAjuste::CalcBonosAjuste(long maxDif) {
  const long mes = mg_->AnoMesBuscado;
  QList<int> filas;
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    // A row runs only when it is marked and has an employee, a tipo code and a nonzero expected
    // amount.
    if (Grid->TextMatrix(r, CJ_SEL).isEmpty() || N(Grid->TextMatrix(r, CJ_IDEMPL)) <= 0 ||
        N(Grid->TextMatrix(r, CJ_TIPOCOD)) == 0 || TxtToDbl(Grid->TextMatrix(r, CJ_ESPERADO).trimmed()) == 0)
      continue;
    filas << r;
  }
  if (filas.isEmpty()) {
    MsgAviso(U("No hay seleccionados o el líquido esperado es cero."), MsgStyle::Exclamation);
    return;
  }
  const bool noSegCes = Ck_NoSegCes->Value() == 1, noBonos = Ck_NoBonos->Value() == 1,
             noDias = ck_DiasNoTrab->Value() == 1;
  int n = 0;
  for (int r : filas) {
    // repaint draws the label at once, since the loop runs without returning to the event loop.
    La_Progreso->setText(QStringLiteral("Calculando %1 de %2...").arg(++n).arg(filas.size()));
    La_Progreso->repaint();
    RegLiqEmpl reg;
    // Each employee starts from a cleared record holding only the month, the employee and a zero
    // bonus.
    ClearRegLiq(reg, 0);
    reg.OtroHaberGratif = 0;
    reg.AnoMes = static_cast<int32_t>(mes);
    reg.idEmpl = static_cast<int32_t>(N(Grid->TextMatrix(r, CJ_IDEMPL)));
    const int pruebas = IterBonoAjuste(reg, static_cast<int>(N(Grid->TextMatrix(r, CJ_TIPOCOD))),
                                       N(Grid->TextMatrix(r, CJ_ESPERADO)), maxDif, noSegCes, noBonos, noDias, Calc);
    // When the search fails, the user may stop the whole run; rows already done keep their
    // results.
    if (pruebas == 0) {
      if (MsgAviso(U("¿Desea continuar el cálculo del siguiente bono?"), MsgStyle::YesNo | MsgStyle::Question) !=
          MsgResult::Yes)
        break;
      continue;
    }
    Grid->SetTextMatrix(r, CJ_BONO, FmtPesos(reg.OtroHaberGratif));
    Grid->SetTextMatrix(r, CJ_LIQUIDO, FmtPesos(reg.Liquido));
    // A computed row loses its mark, so Aceptar does not count it as pending.
    Grid->SetTextMatrix(r, CJ_SEL, QString());
    // The row is marked for saving when the bonus differs from the loaded one or the description
    // was edited, since the description is written into the bonus row.
    if (Grid->TextMatrix(r, CJ_BONO) != Grid->TextMatrix(r, CJ_BONOCARGADO) || Tx_Descrip->DataChanged())
      mg_->MarcaFila(r);
  }
}

bool FrmCalcBonoAjuste::Aceptar() {
  if (!mv_->PuedeEscribir(mg_->MsgCerrado)) return false;
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  int marcados = 0, sinCalculo = 0;
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    // Pending rows are those marked but not run, or those with an expected amount but no obtained
    // net pay (blanked by ValidaEdit on a change).
    if (!Grid->TextMatrix(r, CJ_SEL).isEmpty()) ++marcados;
    if (!Grid->TextMatrix(r, CJ_ESPERADO).trimmed().isEmpty() && Grid->TextMatrix(r, CJ_LIQUIDO).trimmed().isEmpty())
      ++sinCalculo;
  }
  // A zero count passes. Otherwise the question defaults to No, and only Yes goes on to the save.
  auto sigue = [](int n, const char* que) {
    return n == 0 || MsgAviso(QStringLiteral("Hay %1 ").arg(n) + U(que) + QStringLiteral("\n") +
                                  U("¿ Desea salir sin calcular ?"),
                              MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) == MsgResult::Yes;
  };
  if (!sigue(marcados, "registros marcados para calcular.") || !sigue(sinCalculo, "registros no calculados."))
    return false;
  return SaveBonoAjuste();
}

bool FrmCalcBonoAjuste::SueldosDefinidos() {
  // An employee without a salary row in the month gets no adjustment; the
  // other rows are still saved.
  sinSueldo_.clear();
  const long mes = mg_->AnoMesBuscado;
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    const QString flag = mg_->Flag(r);
    const long id = N(Grid->TextMatrix(r, CJ_IDEMPL));
    // Only new or changed rows (flags I, U) with an employee and a positive expected amount are
    // checked.
    if ((flag != QLatin1String("I") && flag != QLatin1String("U")) || id < 1 || N(Grid->TextMatrix(r, CJ_ESPERADO)) < 1)
      continue;
    RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idEmpresa=? AND idEmpl=? AND AnoMes=?"),
                            {V(gIdEmpresa), V(id), V(mes)});
    // When no record is read, the count is taken as zero salary rows.
    const long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
    CloseRs(rs);
    if (n > 0) continue;
    sinSueldo_ << r;
    MsgAviso(QStringLiteral("El empleado ") + Grid->TextMatrix(r, CJ_EMPL) + QStringLiteral(" no tiene un sueldo definido para ") +
                 FmtAnoMes(mes, 0),
             MsgStyle::Exclamation);
  }
  // Always true. Missing salaries are warned about and skipped by GrabaFila through sinSueldo_,
  // without stopping the save.
  return true;
}

// The parameters are written in turn, and the first negative result ends the chain with false.
// BONOAJ keeps the maximum difference with the description; the two flags are stored as the texts
// "1" and "0" that LeeOpciones reads back.
bool FrmCalcBonoAjuste::GrabaOpciones() {
  const long id = gIdEmpresa;
  return GrabaParamEmpr(id, QStringLiteral("BONOAJ"), N(Tx_MaxDif->Text()), Tx_Descrip->Text().trimmed(), true) >= 0 &&
         GrabaParamEmpr(id, QStringLiteral("BONOAJCS"), 1, Ck_NoSegCes->Value() == 1 ? "1" : "0", true) >= 0 &&
         GrabaParamEmpr(id, QStringLiteral("BONOAJBN"), 1, Ck_NoBonos->Value() == 1 ? "1" : "0", true) >= 0;
}

bool FrmCalcBonoAjuste::GrabaFila(int r, const QString& flag, long mes) {
  // Rows neither inserted nor updated need no writing.
  if (flag != QLatin1String("I") && flag != QLatin1String("U")) return true;
  auto t = [&](int c) { return Grid->TextMatrix(r, c).trimmed(); };
  const long id = N(t(CJ_IDEMPL));
  // A row with no employee, or with no salary row that month (per SueldosDefinidos), is skipped
  // without failing the save.
  if (id < 1 || sinSueldo_.contains(r)) return true;
  const long esperado = N(t(CJ_ESPERADO));
  const QString nombre = Grid->TextMatrix(r, CJ_EMPL);
  // The expected and obtained net pay of the employee's salary row.
  // The loaded salary row is rewritten only while it holds what the search
  // read; a row the search did not show is written as it stands.
  const auto cargado = idSueldos_.find(id);
  // 0 when the search did not show this employee's salary row.
  const long idSueldo = cargado == idSueldos_.end() ? 0 : cargado->second;
  const auto liquidos = [&](std::optional<long> esp, long obt) {
    return SueldoMes{
        .idSueldos = idSueldo, .idEmpresa = gIdEmpresa, .AnoMes = mes, .idEmpl = id, .LiquidoEsp = esp, .LiquidoObt = obt};
  };
  // A salary row that was shown is written through sueldos_, whose version check reports into
  // mg_->Falla; an empty text means success.
  const SueldoEjecuta ejecuta = [this, idSueldo](const QString& sql, const QVariantList& v) {
    if (idSueldo <= 0) return mg_->Ejecuta(sql, v);
    mg_->Falla = sueldos_.Ejecuta(idSueldo, sql, v);
    return mg_->Falla.isEmpty();
  };
  if (esperado < 1) {
    // The bonus the row shows goes only while it holds what the load read;
    // then the employee's other adjustment bonuses of the month.
    const long idBono = N(t(CJ_IDBONO));
    // LiquidoEsp becomes NULL. Only that field is listed, so LiquidoObt stays as stored.
    if ((idBono > 0 &&
         !TablaMesGraba(TablaBonos(), QStringLiteral("D"), gIdEmpresa, mes, FilaMes{.id = idBono}, mg_->Ejecutor())) ||
        !SueldoMesActualizaCampos(liquidos(std::nullopt, 0), {QStringLiteral("LiquidoEsp")}, ejecuta) ||
        !mg_->Ejecuta(QStringLiteral("DELETE FROM Bonos WHERE idEmpresa=? AND idEmpl=? AND AnoMes=? AND bInverso<>0"),
                      {V(gIdEmpresa), V(id), V(mes)}))
      return false;
  } else {
    // A row not recalculated keeps what is stored.
    if (t(CJ_LIQUIDO).isEmpty()) return true;
    const long bono = N(t(CJ_BONO)), tipo = N(t(CJ_TIPOCOD));
    const QString descrip = Tx_Descrip->Text();
    // The salary row gets the expected amount and the net pay from the last calculation.
    if (!SueldoMesActualizaCampos(liquidos(esperado, N(t(CJ_LIQUIDO))),
                                  {QStringLiteral("LiquidoEsp"), QStringLiteral("LiquidoObt")}, ejecuta))
      return false;
    // The bonus row: an imponible bonus in pesos of LRE item 2111, marked by
    // its kind of adjustment (1 "Sueldo", 2 "Bono"). What the run computed
    // for it stays: the payslip goes below when the amount changed.
    const long idBono = N(t(CJ_IDBONO));
    FilaMes f{.id = idBono,
              .valores = {{QStringLiteral("Descrip"), descrip},
                          {QStringLiteral("Monto"), V(bono)},
                          {QStringLiteral("bInverso"), V(tipo)}},
              .conservaCalculados = true};
    QString accion;
    // A new positive bonus is inserted with these fixed fields; a stored bonus is updated whatever
    // its new amount.
    if (bono > 0 && idBono <= 0) {
      accion = QStringLiteral("I");
      const std::pair<const char*, long> fijos[] = {{"idEmpl", id},   {"Imponible", 1}, {"TipoValor", 2},
                                                    {"SemCorrida", 0}, {"Gratif", 1},    {"HExtra", 0},
                                                    {"Proporc", 0},    {"CodLRE", 2111}};
      for (const auto& [c, v] : fijos) f.valores[QString::fromLatin1(c)] = V(v);
    } else if (idBono > 0) {
      accion = QStringLiteral("U");
    }
    if (!TablaMesGraba(TablaBonos(), accion, gIdEmpresa, mes, f, mg_->Ejecutor())) return false;
  }
  // Removal always reaches InvalidaEmpleado. A kept expected amount reaches it only when the bonus
  // text differs from the loaded one.
  if (t(CJ_BONO) == t(CJ_BONOCARGADO) && esperado >= 1) return true;
  return mg_->InvalidaEmpleado(kTituloBonoAjuste, id, mes, nombre);
}

// Acepta runs SueldosDefinidos, then GrabaFila for each row, then GrabaOpciones. sueldos_ is then
// told the outcome through Confirma.
bool FrmCalcBonoAjuste::SaveBonoAjuste() {
  const bool ok = mv_->Acepta(mg_->MsgCerrado, [this] { return SueldosDefinidos(); }, CJ_EMPL,
                              [this](int r, const QString& flag, long anoMes) { return GrabaFila(r, flag, anoMes); },
                              [this] { return GrabaOpciones(); });
  sueldos_.Confirma(ok);
  return ok;
}

// Returns 1 when Aceptar closed the dialog and 2 otherwise.
int ShowFrmCalcBonoAjuste(QWidget* parent) {
  FrmCalcBonoAjuste f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
