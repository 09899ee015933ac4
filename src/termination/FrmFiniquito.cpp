/*
 * Shows and edits a settlement proposal for one terminated employee as a list of labelled lines.
 * Prepara loads the employee. "Calcular" recomputes from payroll data and "Obtener" also lays the
 * saved values over it; both go through CalcPropuesta. CalcPropuesta checks dates, base month, UF
 * value, termination movement and cause (offering the cause window through AbreCausas), fills
 * DatosFiniquito, calls CalcPropuestaFiniq and writes the lines into prop_ and the grid. Each
 * editable line keeps its key in hidden column 3 and its computed value in column 2, and
 * filaLinea_ maps key to row. Edits change prop_ and CalcTotales rewrites the derived lines.
 * Guardar stores the bold values and the totals in the cause's CausaFiniq row.
 */
#include "FrmFiniquito.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "DiasTrab.h"
#include "EmplCompartido.h"
#include "EmplSel.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FrmCausalFin.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LiqGuardada.h"
#include "Loaders.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "Privilegios.h"
#include "Rut.h"
#include "SisListas.h"
#include "TxtCtl.h"
#include "Vacaciones.h"
#include "ValoresMes.h"

namespace {
// Back colour of the keyed lines with keys 1 to 12, the same range BeforeEdit lets the user edit.
constexpr long kAmarillo = 0xC0FFFF;
constexpr int kAvisoSiNo = MsgStyle::YesNo | MsgStyle::Question;
const QString kDeseaContinuar = QStringLiteral("¿Desea continuar?");

// Monto shows whole amounts and Dec2 shows two decimals, both in the regional format.
QString Monto(double v) { return FmtMontoRegional(v, 0); }
QString Dec2(double v) { return FmtMontoRegional(v, 2); }
// A number as typed: no thousands sign, the regional decimal sign.
QString Plano(double v) {
  // Example: 1234.5 gives "1234.50", the trailing zero is dropped to "1234.5", then the dot
  // becomes the regional separator; 1500.0 is printed with no decimals and left as "1500".
  QString s = QString::number(v, 'f', std::fabs(v - std::round(v)) < 1e-9 ? 0 : 2);
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  return s.replace(QLatin1Char('.'), SepDecimalActual());
}
// Day numbers up to 1000 count as no date and give empty text.
QString Fecha(long d) { return d > 1000 ? FmtFechaLarga(d, 0) : QString(); }
}  // namespace

FrmFiniquito::FrmFiniquito(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmFiniquito"));
  setWindowTitle(QStringLiteral("Propuesta Finiquito"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  auto* col = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  tx_Nombre = new TextBox(QStringLiteral("tx_Nombre"), this);
  TxtSetLocked(tx_Nombre, true);
  ck_Variable = new CheckBox(QStringLiteral("ck_Variable"), QStringLiteral("Variable"), this);
  // The three-state box starts in the middle state, meaning undecided; Calcular refuses until the
  // user picks fixed or variable.
  ck_Variable->setTristate(true);
  ck_Variable->SetValue(2);
  ck_Variable->setToolTip(QStringLiteral("Sueldo Fijo o Variable"));
  top->addWidget(tx_Nombre, 1);
  top->addWidget(ck_Variable);
  col->addLayout(top);
  auto* mid = new QHBoxLayout;
  Grid = new FEd3Grid(QStringLiteral("Grid"), this);
  Grid->setMinimumSize(TwipsToPx(3300 + 4000 + 400), TwipsToPx(9000));
  mid->addWidget(Grid, 1);
  auto* side = new QVBoxLayout;
  bt_Calc = new CommandButton(QStringLiteral("bt_Calc"), QStringLiteral("Calcular"), this);
  bt_Load = new CommandButton(QStringLiteral("bt_Load"), QStringLiteral("Obtener"), this);
  bt_Save = new CommandButton(QStringLiteral("bt_Save"), QStringLiteral("Guardar"), this);
  Bt_CopyExcel = new CommandButton(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"), this);
  Bt_CopyExcel->setToolTip(QStringLiteral("Copiar Excel"));
  Bt_PrtFiniq = new CommandButton(QStringLiteral("Bt_PrtFiniq"), QStringLiteral("Imprimir Finiquito"), this);
  bt_Close = new CommandButton(QStringLiteral("bt_Close"), QStringLiteral("Cerrar"), this);
  bt_Close->SetCancel(true);
  for (QWidget* b : {static_cast<QWidget*>(bt_Calc), static_cast<QWidget*>(bt_Load), static_cast<QWidget*>(bt_Save),
                     static_cast<QWidget*>(Bt_CopyExcel), static_cast<QWidget*>(Bt_PrtFiniq)})
    side->addWidget(b);
  side->addStretch();
  side->addWidget(bt_Close);
  mid->addLayout(side);
  col->addLayout(mid, 1);
  la_Mod = new Label(QStringLiteral("la_Mod"), QStringLiteral("Propuesta Modificada por el Usuario"), this);
  la_Mod->setStyleSheet(QStringLiteral("color: #800000;"));
  la_Mod->setVisible(false);
  col->addWidget(la_Mod);
  tx_Info = new TextBox(QStringLiteral("tx_Info"), this);
  TxtSetLocked(tx_Info, true);
  col->addWidget(tx_Info);
  // Saving, copying and printing stay off until a proposal has been shown.
  bt_Save->setEnabled(false);
  Bt_CopyExcel->setEnabled(false);
  Bt_PrtFiniq->setEnabled(false);
  SetupGrid();

  // By default the cause window opens modally; its result 1 means the cause rows were stored, and
  // CalcPropuesta only rereads the cause then.
  AbreCausas = [this](long anoMes, long idEmpl) { return FrmCausalFin(this).FEdit(anoMes, idEmpl); };
  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  Grid->onValidateEdit = [this](int r, int c, QString& t, int& x) { ValidateEdit(r, c, t, x); };
  // The key filter depends on the edited line's key: 10 (vacation days) takes decimals, 11 and 12
  // take negative integers, and every other line takes plain integers.
  Grid->editKeys.onKeyPress = [this](int& k) {
    const int key = KeyFila(Grid->EditRow());
    if (key == 10) KeyFiltDecimalPos(k);
    else if (key == 11 || key == 12) KeyFiltEnteroNeg(k);
    else KeyFiltEntero(k);
  };
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    // Ctrl+C in the grid posts a click on the copy button.
    if (IsCtrlCopyKey(kc, shift)) PostBtnClick(Bt_CopyExcel, true);
  };
  // The footer shows the full text of the current cell; the bounds check skips positions outside
  // the grid.
  connect(Grid->FlxGrid(), &FlexGrid::RowColChange, this, [this] {
    if (Grid->Row() < Grid->Rows() && Grid->Col() < Grid->Cols()) tx_Info->SetText(Grid->TextMatrix(Grid->Row(), Grid->Col()));
  });
  connect(bt_Calc, &QPushButton::clicked, this, [this] { Calcular(); });
  connect(bt_Load, &QPushButton::clicked, this, [this] { Obtener(); });
  connect(bt_Save, &QPushButton::clicked, this, [this] { Guardar(); });
  connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Copiar(); });
  connect(Bt_PrtFiniq, &QPushButton::clicked, this, [this] { ImprimirFiniquito(); });
  // "Cerrar" rejects the dialog; Cancel (Escape) does the same through SetCancel.
  connect(bt_Close, &QPushButton::clicked, this, &QDialog::reject);
}

// Columns 2 and 3 get width 0: column 2 holds a line's computed value in plain form, column 3 its
// key.
void FrmFiniquito::SetupGrid() {
  Grid->SetCols(4);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(1);
  Grid->SetRows(2);
  GridStdAlign(Grid, false);
  // The titles take a little more than their classic 2800 twips: drawn in
  // Arial, "Indemnización mes de aviso previo" would lose its last letters.
  const int anchos[] = {3300, 4000, 0, 0};
  for (int c = 0; c < 4; ++c) Grid->SetColWidth(c, anchos[c]);
  // General alignment: texts to the left, numbers to the right.
  Grid->SetColAlignment(0, 9);
  Grid->SetColAlignment(1, 9);
  Grid->SetRows(GridFillRows(Grid, 2));
}

// Resets the result and the employee record before loading; text that is not a number gives id 0.
void FrmFiniquito::Prepara(const QString& idEmpl) {
  setResult(2);
  emp_ = RegLiqEmpl{};
  emp_.idEmpl = static_cast<int32_t>(idEmpl.trimmed().toLong());
  LoadEmplLiq(emp_);
  tx_Nombre->SetText(FmtNombrePropio(emp_.Nombre));
}

// Returns 2 whatever happened in the window.
int FrmFiniquito::FView(const QString& idEmpl) {
  Prepara(idEmpl);
  exec();
  return 2;
}

// 0 means the line is not on screen; row 0 is the title row, so no line ever maps there.
int FrmFiniquito::FilaLinea(int key) const {
  const auto it = filaLinea_.find(key);
  return it == filaLinea_.end() ? 0 : it->second;
}

// 0 for the title row, for rows outside the grid and for lines without a key, since an empty
// column 3 converts to 0.
int FrmFiniquito::KeyFila(int row) const {
  if (row < 1 || row >= Grid->Rows()) return 0;
  return Grid->TextMatrix(row, 3).toInt();
}

// Appends a line at filaSig_, adding five rows at a time when the grid is full. Keys 1 to 12 mark
// editable lines and keys 13 to 20 mark the lines CalcTotales rewrites. Lines without a key are
// labels, headers or blank separators. Returns the row used.
int FrmFiniquito::AddLinea(const QString& titulo, const QString& valor, int key) {
  const int r = filaSig_;
  if (r >= Grid->Rows()) Grid->SetRows(r + 5);
  Grid->SetTextMatrix(r, 0, titulo);
  Grid->SetTextMatrix(r, 1, valor);
  if (key > 0) {
    Grid->SetTextMatrix(r, 3, QString::number(key));
    // The computed value is stored only for lines that show a value, so an empty line leaves
    // column 2 empty; ValidateEdit treats that case apart.
    if (!valor.isEmpty()) Grid->SetTextMatrix(r, 2, Plano(TxtToDbl(valor)));
    filaLinea_[key] = r;
    if (key <= 12) GridSetBackColor(Grid, r, 1, kAmarillo);
  }
  ++filaSig_;
  return r;
}

// Does nothing when the line is absent, for example key 16 when there are no vacations or key 11
// without the AFC discount.
void FrmFiniquito::SetValor(int key, const QString& texto) {
  const int r = FilaLinea(key);
  if (r > 0) Grid->SetTextMatrix(r, 1, texto);
}

// With calcular true the proposal is computed fresh; with false the saved values are also read and
// laid over it. Any refusal returns false and leaves the grid and prop_ as they were.
bool FrmFiniquito::CalcPropuesta(bool calcular) {
  DatosFiniquito d;
  d.bVar = ck_Variable->Value() != 0;
  // A termination date below 1000 means the employee has none.
  if (emp_.FTermino < 1000) {
    MsgAviso(QStringLiteral("Este trabajador no está finiquitado."), MsgStyle::Exclamation);
    return false;
  }
  // With the dates in the wrong order every figure would be nonsense (a
  // negative length of service, a notice indemnity nobody owes).
  if (emp_.FTermino < emp_.FIngreso) {
    MsgAviso(QStringLiteral("La fecha de término (") + FmtFechaLarga(emp_.FTermino, 0) +
                 QStringLiteral(") es anterior a la fecha de ingreso (") + FmtFechaLarga(emp_.FIngreso, 0) +
                 QStringLiteral("). Corrija las fechas en la ficha del empleado para calcular el finiquito."),
             MsgStyle::Exclamation);
    return false;
  }
  RegPropFiniq p;
  p.AnoMesRetiro = AnoMesDeFecha(emp_.FTermino);
  const long dias = FinTiempoServido(emp_.FTermino) - emp_.FIngreso;  // the days served
  // With less service than the days of the hire month, it warns and uses the retirement month as
  // the base month.
  if (dias < DiasDelMesAny(emp_.FIngreso)) {
    MsgAviso(QStringLiteral("Atención") + kCrLf + QStringLiteral("El trabajador lleva menos de un mes en la empresa (") +
                 StrNum(dias) + QStringLiteral(" días), no le correspondería un finiquito."),
             MsgStyle::Exclamation);
    d.UAnoMes = p.AnoMesRetiro;
  } else {
    // Otherwise it uses the last complete month; a value below 1000 means none was found, and then
    // the retirement month is used, with a warning only when calculating.
    d.UAnoMes = FiniqUltimoMesCompleto(emp_.idEmpl, emp_.FIngreso, emp_.FTermino);
    if (d.UAnoMes < 1000) {
      if (calcular)
        MsgAviso(QStringLiteral("No hay un mes completo para obtener los datos para el cálculo del finiquito, se usará el mes actual."),
                 MsgStyle::Exclamation);
      d.UAnoMes = p.AnoMesRetiro;
    }
  }
  // The payslip of the month used: its gratification cap and cost centre.
  RegLiqEmpl liq = emp_;
  liq.AnoMes = d.UAnoMes;
  // The global month record is saved and restored, so loading the base month does not change it
  // for the rest of the program. The restore comes before the check, so a failure restores it too.
  const RegAnoMesEmprT mesAntes = gRegAnoMesEmpr;
  // The payslip is only read when the month record loaded.
  const bool cargada = LoadAnoMesEmpr(d.UAnoMes, gRegAnoMesEmpr) && LoadLiqGuardada(liq, true);
  gRegAnoMesEmpr = mesAntes;
  if (!cargada) {
    MsgAviso(QStringLiteral("No se pudo obtener la liquidación de ") + FmtAnoMes(d.UAnoMes, 0) +
                 QStringLiteral(", verifique que esté calculada."),
             MsgStyle::Exclamation);
    return false;
  }
  // The "modified" label is hidden here; load mode shows it again when the saved proposal was
  // modified.
  la_Mod->setVisible(false);
  // The UF of the month before the retirement month is used.
  const long mesUF = AnoMesAddMeses(p.AnoMesRetiro, -1);
  d.ValorUF = ValorUFMes(static_cast<int32_t>(mesUF), 0);
  if (d.ValorUF <= 0) {
    // Without it every cap would turn negative.
    MsgAviso(QStringLiteral("Falta el valor de la UF de ") + FmtAnoMes(mesUF, 0) + QStringLiteral("."), MsgStyle::Exclamation);
    return false;
  }
  int32_t mesMov = 0;
  // Also returns in mesMov the month handed to the cause window.
  p.idMovPersonal = FiniqMovRetiro(emp_.idEmpl, emp_.FTermino, &mesMov);
  if (p.idMovPersonal <= 0) {
    MsgAviso(QStringLiteral("Falta el movimiento de Retiro, debe haber sido eliminado por error. Para ingresarlo puede usar "
                            "el menú Empleados >> Movimiento Personal."),
             MsgStyle::Exclamation);
    return false;
  }
  CausaFiniqFila c = FiniqCausa(emp_.idEmpl, p.idMovPersonal);
  // Repeats until a cause exists: any "No", or a cause window closed without storing, ends the
  // calculation; after a store the cause is read again.
  while (!c.hay) {
    if (MsgAviso(QStringLiteral("Falta indicar la causal de término de contrato.") + kCrLf +
                     QStringLiteral("¿Desea ingresarla?"),
                 MsgStyle::YesNo | MsgStyle::Exclamation) != MsgResult::Yes)
      return false;
    if (!AbreCausas || AbreCausas(mesMov, emp_.idEmpl) != 1) return false;
    c = FiniqCausa(emp_.idEmpl, p.idMovPersonal);
  }
  p.idCausa = c.idCausa;
  p.Causal = c.Descrip;
  p.AnoMesCausa = c.AnoMes;
  // Load mode needs a stored calculation and takes its fixed or variable choice, overriding the
  // box.
  if (!calcular) {
    if (!c.calculada) {
      MsgAviso(QStringLiteral("No se encontró el cálculo de finiquito, recuerde que debe guardarlo después de calcular o "
                              "hacer modificaciones."),
               MsgStyle::Exclamation);
      return false;
    }
    d.bVar = c.bVar;
    ck_Variable->SetValue(c.bVar ? 1 : 0);
  }
  // Only a warning; the calculation goes on with the cause found.
  if (c.AnoMes != p.AnoMesRetiro)
    MsgAviso(QStringLiteral("El año-mes de retiro no calza con la fecha de retiro."), MsgStyle::Exclamation);

  d.FIngreso = emp_.FIngreso;
  d.FTermino = emp_.FTermino;
  d.Indefinido = emp_.TipoPlazo;
  d.CodArtic = c.CodArtic;
  d.FAvisoEscr = c.FAvisoEscr;
  d.TopeGratif = liq.TopeGratif;
  FiniqSueldoMes(emp_.idEmpl, d.UAnoMes, d);
  // A daily rate is a day's pay: the month's is what the payslip of the month
  // holds, the days paid at the rate and the weekly rest they earned.
  if (liq.TSueldo == 2) {
    d.Diario = true;
    d.SBase = APesos(liq.SueldoBase);
    d.SemCorrMes = liq.ValSemCorr;
  }
  // Variable pay: the last three calendar months (the termination month alone
  // for a fixed salary).
  const int32_t desde = static_cast<int32_t>(d.bVar ? AnoMesAddMeses(p.AnoMesRetiro, -2) : p.AnoMesRetiro);
  int nVar = 0;
  d.SumaVariables = FiniqBonosVariables(emp_.idEmpl, desde, p.AnoMesRetiro, &nVar);
  // Both messages only inform; the choice in the box still decides.
  if (d.bVar && nVar == 0) MsgAviso(QStringLiteral("No hay bonos variables."), MsgStyle::Information);
  if (!d.bVar && nVar > 0)
    MsgAviso(QStringLiteral("Hay ") + StrNum(nVar) + QStringLiteral(" bonos variables."), MsgStyle::Information);
  d.SumaSemCorr = d.bVar ? FiniqSemanaCorrida(emp_.idEmpl, desde, p.AnoMesRetiro) : 0;
  if (c.CodArtic == 18 || c.CodArtic == 19)
    d.AportesCuentaIndividual = FiniqAportesCuentaIndividual(emp_.idEmpl, AnoMesDeFecha(emp_.FIngreso), p.AnoMesRetiro);
  RegVacaProp vp;
  if (!CalcVacacionesProp(emp_, vp)) {
    d.ConVacaciones = true;
    d.DiasAdeudados = std::round(static_cast<double>(vp.Saldo));
    d.TopeDias = vp.Tope;
    d.DiasPagar = vp.nPagar;
  }
  // Movement id and retirement month are saved around CalcPropuestaFiniq and written back, so
  // whatever it writes to these two fields is undone.
  const int32_t idMov = p.idMovPersonal, retiro = p.AnoMesRetiro;
  CalcPropuestaFiniq(d, p);
  p.idMovPersonal = idMov;
  p.AnoMesRetiro = retiro;
  // Copy of the computed proposal before any saved value replaces a field; column 2 and the daily
  // vacation value use it.
  const RegPropFiniq calculada = p;

  // Load mode: the values the user changed and saved replace the computed ones.
  FiniqGuardado g;
  if (!calcular) {
    g = FiniqLeeGuardado(p.idCausa);
    if (g.hay) {
      if (g.Modif) la_Mod->setVisible(true);
      // A field is replaced only when a saved value exists, converted by APesos and cast to the
      // field's own type.
      const auto pon = [](const std::optional<double>& v, auto& campo) {
        if (v) campo = static_cast<std::remove_reference_t<decltype(campo)>>(APesos(*v));
      };
      pon(g.SBase, p.SBase);
      pon(g.BFijos, p.BFijos);
      pon(g.Gratif, p.Gratif);
      pon(g.Colac, p.Colac);
      pon(g.Moviliz, p.Moviliz);
      pon(g.BVariab, p.BVariab);
      pon(g.SemCorr, p.SemCorr);
      pon(g.TopeAnual, p.TopeAnual);
      pon(g.AnosIndem, p.AnosIndem);
      pon(g.AFC, p.AFCAportes);
      pon(g.RetAlimentos, p.RetAlimentos);
      // Saved vacation days apply only when this proposal includes vacations.
      if (g.DiasVacPagar && p.ConVacaciones) p.DiasVacPagar = *g.DiasVacPagar;
      CalcTotalesFiniq(p);
    }
  }

  // The lines.
  Grid->SetRedraw(false);
  // Row 1 is reused, so its text, bold and colour from an earlier proposal are cleared; the map
  // and the next-row counter start over.
  Grid->SetRows(2);
  for (int cc = 0; cc < 4; ++cc) Grid->SetTextMatrix(1, cc, QString());
  GridSetBold(Grid, 1, 1, false);
  GridSetBackColor(Grid, 1, 1, VbColors::White);
  filaLinea_.clear();
  filaSig_ = 1;
  AddLinea(QStringLiteral("RUT"), FmtRut(emp_.RUT));
  AddLinea(QStringLiteral("Cargo"), emp_.Cargo);
  AddLinea(QStringLiteral("C.Costo"), FiniqCCostoDescrip(liq.idCCosto));
  AddLinea(QStringLiteral("Fecha Ingreso"), Fecha(emp_.FIngreso));
  AddLinea(QStringLiteral("Fecha Término"), Fecha(emp_.FTermino));
  AddLinea(QStringLiteral("Plazo Contrato"), emp_.TipoPlazo <= 2 ? TxtTipoPlazo[emp_.TipoPlazo] : QString());
  AddLinea(QStringLiteral("Fecha Aviso"), Fecha(p.FAvisoEscr));
  // Shown only when the base month is earlier than the retirement month.
  if (p.UAnoMes > 1000 && p.UAnoMes < p.AnoMesRetiro) AddLinea(QStringLiteral("Mes completo"), FmtAnoMes(p.UAnoMes, 0));
  AddLinea(QStringLiteral("Sueldo Base"), Monto(p.SBase), 1);
  AddLinea(QStringLiteral("Bonos fijos"), Monto(p.BFijos), 2);
  AddLinea(QStringLiteral("Gratificación"), Monto(p.Gratif), 3);
  AddLinea(QStringLiteral("Colación"), Monto(p.Colac), 4);
  AddLinea(QStringLiteral("Movilización"), Monto(p.Moviliz), 5);
  // Keys 6 and 7 exist only with variable pay, or with a daily rate for key 7; otherwise SetValor,
  // QSave and marca skip them.
  if (p.bVar)
    AddLinea(QStringLiteral("Promedio Variable (") + QString::number(p.MesesVar) + QStringLiteral(" meses)"), Monto(p.BVariab), 6);
  if (p.bVar || p.Diario) AddLinea(QStringLiteral("Semana Corrida"), Monto(p.SemCorr), 7);
  AddLinea(QString(), QString());
  // Section header rows, made bold at the end of the layout.
  const int tIndem = AddLinea(QStringLiteral("Indemnización"), QString());
  AddLinea(QStringLiteral("Salario Indemnizaciones"), Monto(p.SalIndem), 13);
  AddLinea(QStringLiteral("Salario Vacaciones"), Monto(p.SalVacac), 14);
  AddLinea(QStringLiteral("Años de Servicio"),
           QString::number(RedondeaDec(p.AnosServ, 3), 'f', 3).replace(QLatin1Char('.'), SepDecimalActual()));
  AddLinea(QStringLiteral("Tope anual indemnización"), Monto(p.TopeAnual), 9);
  AddLinea(QStringLiteral("Años indemnización"), QString::number(p.AnosIndem), 8);
  AddLinea(QStringLiteral("Indemnización años de servicio"), Monto(p.IndAnosCalc), 15);
  AddLinea(QString(), QString());
  const int tVac = AddLinea(QStringLiteral("Vacaciones"), QString());
  if (p.ConVacaciones) {
    if (emp_.FRecVacac > 1000 && emp_.FRecVacac < emp_.FIngreso)
      AddLinea(QStringLiteral("Reconocimiento Vacaciones"), Fecha(emp_.FRecVacac));
    AddLinea(QStringLiteral("Días adeudados"), Dec2(p.DiasAdeudados));
    if (p.TopeDias > 0) AddLinea(QStringLiteral("Tope Dias Vacaciones"), QString::number(p.TopeDias));
    AddLinea(QStringLiteral("Pagar desde"), Fecha(emp_.FTermino + 1));
    AddLinea(QStringLiteral("Días a pagar"), Dec2(p.DiasVacPagar), 10);
    // Computed vacation salary divided by 30, so an edited salary does not change this line.
    AddLinea(QStringLiteral("Valor día vacaciones"), Dec2(calculada.SalVacac / 30.0));
    AddLinea(QStringLiteral("Indemnización por Feriado Legal"), Monto(p.IndFeriado), 16);
  }
  AddLinea(QString(), QString());
  const int tFin = AddLinea(QStringLiteral("Finiquito"), QString());
  AddLinea(QStringLiteral("Causal"), p.Causal);
  // Empty when no notice indemnity applies.
  AddLinea(QStringLiteral("Indemnización mes de aviso previo"), p.ConAviso ? Monto(p.IndAviso) : QString(), 17);
  AddLinea(QStringLiteral("Indemnización años de servicio"), Monto(p.IndAnos), 18);
  AddLinea(QStringLiteral("Indemnización por Feriado Legal"), Monto(p.IndFeriado), 19);
  if (p.ConAFC) AddLinea(QStringLiteral("Descuento AFC aporte Empleador"), Monto(p.AFC), 11);
  // Has a value only when a saved retention exists, and g is only read in load mode; after
  // "Calcular" the line is blank.
  AddLinea(QStringLiteral("Retención Alimentos"), g.RetAlimentos ? Monto(p.RetAlimentos) : QString(), 12);
  AddLinea(QStringLiteral("Finiquito a Pagar"), Monto(p.Finiquito), 20);
  for (int r : {tIndem, tVac, tFin}) GridSetBold(Grid, r, 0, true);
  // The row count never drops below the lines just written.
  Grid->SetRows(std::max(filaSig_, GridFillRows(Grid, 0)));
  Grid->SetTopRow(1);
  Grid->SetRedraw(true);

  // Saved changes stay marked, so that a later save keeps them; the first
  // value of each line stays the computed one.
  if (g.hay) {
    // Puts the computed value back in column 2, since AddLinea stored the saved one, and bolds the
    // line. For the AFC discount (11) the line is bold only when the saved value differs from the
    // computed one by more than 0.5; every other saved line is bold. Bold is what QSave reads, so
    // saved values are stored again on the next save.
    const auto marca = [&](int key, const std::optional<double>& v, double computado) {
      const int r = FilaLinea(key);
      if (r <= 0 || !v) return;
      Grid->SetTextMatrix(r, 2, Plano(computado));
      if (key != 11 || std::fabs(*v - computado) > 0.5) GridSetBold(Grid, r, 1, true);
    };
    marca(1, g.SBase, calculada.SBase);
    marca(2, g.BFijos, calculada.BFijos);
    marca(3, g.Gratif, calculada.Gratif);
    marca(4, g.Colac, calculada.Colac);
    marca(5, g.Moviliz, calculada.Moviliz);
    marca(6, g.BVariab, calculada.BVariab);
    marca(7, g.SemCorr, calculada.SemCorr);
    marca(9, g.TopeAnual, calculada.TopeAnual);
    marca(8, g.AnosIndem, calculada.AnosIndem);
    marca(10, g.DiasVacPagar, calculada.DiasVacPagar);
    marca(11, g.AFC, calculada.AFC);
    // The retention has no computed counterpart and is bold whenever a saved value exists.
    if (g.RetAlimentos) {
      const int r = FilaLinea(12);
      if (r > 0) GridSetBold(Grid, r, 1, true);
    }
  }
  prop_ = p;
  // Rewrites the derived lines from prop_ and enables saving.
  CalcTotales();
  return true;
}

void FrmFiniquito::CalcTotales() {
  // On invalid values it warns but still writes the lines and enables saving. Keys 16 and 19 both
  // show IndFeriado.
  if (!CalcTotalesFiniq(prop_)) MsgAviso(QStringLiteral("Valor inválidos"), MsgStyle::Exclamation);
  SetValor(13, Monto(prop_.SalIndem));
  SetValor(14, Monto(prop_.SalVacac));
  SetValor(15, Monto(prop_.IndAnosCalc));
  SetValor(16, Monto(prop_.IndFeriado));
  SetValor(17, prop_.ConAviso ? Monto(prop_.IndAviso) : QString());
  SetValor(18, Monto(prop_.IndAnos));
  SetValor(19, Monto(prop_.IndFeriado));
  // The discount never goes beyond the years-of-service indemnity.
  SetValor(11, Monto(prop_.AFC));
  SetValor(20, Monto(prop_.Finiquito));
  bt_Save->setEnabled(true);
}

void FrmFiniquito::Calcular() {
  if (emp_.FTermino < 1000) {
    MsgAviso(QStringLiteral("Este trabajador no está finiquitado."), MsgStyle::Exclamation);
    return;
  }
  // Value 2 is the undecided middle state set in the constructor.
  if (ck_Variable->Value() == 2) {
    MsgAviso(QStringLiteral("Seleccione si es un finiquito con sueldo Fijo o Variable."), MsgStyle::Exclamation);
    ck_Variable->setFocus();
    return;
  }
  // The label is shown only after edits or after loading a modified proposal; recomputing would
  // replace those values.
  if (!la_Mod->isHidden() &&
      MsgAviso(QStringLiteral("Al recalcular se perderán los cambios hechos.") + kCrLf + kDeseaContinuar, kAvisoSiNo) !=
          MsgResult::Yes)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CalcPropuesta(true);
  Bt_CopyExcel->setEnabled(true);
  Bt_PrtFiniq->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

void FrmFiniquito::Obtener() {
  if (emp_.FTermino < 1000) {
    MsgAviso(QStringLiteral("Este trabajador no está finiquitado."), MsgStyle::Exclamation);
    return;
  }
  if (!la_Mod->isHidden() &&
      MsgAviso(QStringLiteral("Al cargar se perderán los cambios hechos.") + kCrLf + kDeseaContinuar, kAvisoSiNo) !=
          MsgResult::Yes)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CalcPropuesta(false);
  Bt_CopyExcel->setEnabled(true);
  // CalcTotales enabled saving, but the loaded values are the stored ones, so "Guardar" is turned
  // off again and a print right after a load does not ask to save.
  bt_Save->setEnabled(false);
  Bt_PrtFiniq->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

// Only bold lines are stored; an unchanged or empty line gives a null value, so its column holds
// no value.
QVariant FrmFiniquito::QSave(int key) const {
  const int r = FilaLinea(key);
  if (r <= 0 || !GridGetBold(Grid, r, 1)) return QVariant();
  const QString t = Grid->TextMatrix(r, 1).trimmed();
  if (t.isEmpty()) return QVariant();
  return QVariant(TxtToDbl(t));
}

bool FrmFiniquito::SaveCalc() {
  if (!ChkPrivUsuario(PrivIngRemun)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  const RegPropFiniq& p = prop_;
  // Values follow the placeholders: calculation day, modified flag, user, fixed or variable. Then
  // the eleven keyed values in the order SBase to RetAlimentos (key 9 before 8, as TopeAnual
  // before AnosIndem), then the totals, and last the three WHERE ids.
  QVariantList v{QVariant(static_cast<qlonglong>(HoyDayNum())), QVariant(!la_Mod->isHidden() ? 1 : 0),
                 QVariant(static_cast<qlonglong>(gIdUsuario)), QVariant(ck_Variable->Value() == 1 ? 1 : 0)};
  for (int key : {1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 12}) v << QSave(key);
  for (qlonglong x : {qlonglong(p.AFC), qlonglong(p.UAnoMes), qlonglong(p.IndAviso), qlonglong(p.IndAnos),
                      qlonglong(p.IndFeriado), qlonglong(p.Finiquito), qlonglong(gIdEmpresa), qlonglong(emp_.idEmpl),
                      qlonglong(p.idCausa)})
    v << QVariant(x);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  GrabaTx tx;
  const long n = tx.Exec(QStringLiteral("UPDATE CausaFiniq SET FCalc=?, Modif=?, idUsuario=?, bVar=?, SBase=?, BFijos=?, "
                                        "Gratif=?, Colac=?, Moviliz=?, BVariab=?, SemCorr=?, TopeAnual=?, AnosIndem=?, "
                                        "DiasVacPagar=?, RetAlimentos=?, AFC=?, UAnoMes=?, IndAviso=?, IndAnos=?, "
                                        "IndFeriado=?, Finiquito=? WHERE idEmpresa=? AND idEmpl=? AND idCausa=?"),
                         v);
  // The update must touch exactly one row; no row means the cause was not found, and the
  // transaction is marked failed.
  if (!tx.Failed() && n != 1) tx.MarcaFalla(QStringLiteral("No se encontró la causal de término de este finiquito."));
  // On failure saving stays enabled so the user can try again.
  if (!tx.CommitVentana()) return false;
  bt_Save->setEnabled(false);
  return true;
}

bool FrmFiniquito::Guardar() {
  // An empty first line means no proposal has been shown yet.
  if (Grid->TextMatrix(1, 0).isEmpty()) return false;
  if (!ChkPrivUsuario(PrivIngRemun)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  if (!la_Mod->isHidden() &&
      MsgAviso(QStringLiteral("Se guardarán los valores de la propuesta indicando que alguno de ellos fue modificado por "
                              "usted.") +
                   kCrLf + kDeseaContinuar,
               kAvisoSiNo) != MsgResult::Yes)
    return false;
  return SaveCalc();
}

void FrmFiniquito::Copiar() {
  if (Grid->TextMatrix(1, 0).isEmpty()) return;
  QString t = windowTitle();
  // The copy starts with the title, the "modified" note when shown and the employee name.
  if (!la_Mod->isHidden()) t += kCrLf + la_Mod->text();
  t += kCrLf + tx_Nombre->Text();
  GridToClipboard(Grid, t, true, false);
}

void FrmFiniquito::ImprimirFiniquito() {
  // An enabled "Guardar" means the shown proposal is not stored; the print needs it stored, so it
  // saves first or stops.
  if (bt_Save->isEnabled()) {
    if (MsgAviso(QStringLiteral("Antes de imprimir el finiquito, es necesario grabar los datos.") + kCrLf + kCrLf +
                     kDeseaContinuar,
                 kAvisoSiNo) != MsgResult::Yes)
      return;
    if (!SaveCalc()) return;
  }
  FrmPrtDocFEdit(ArmaNombreEmpl(emp_.Nombres, emp_.ApPaterno, emp_.ApMaterno, true), emp_.idEmpl, prop_.AnoMesRetiro, 2,
                 true, QString());
}

void FrmFiniquito::BeforeEdit(int row, int col, int& kind) {
  const int key = KeyFila(row);
  // Only column 1 of lines with keys 1 to 12 is editable; other cells keep the kind set by the
  // grid.
  if (col != 1 || key < 1 || key > 12) return;
  // Length limits: 2 characters for the years, 6 for vacation days and 9 for amounts.
  Grid->SetEditMaxLength(key == 8 ? 2 : key == 10 ? 6 : 9);
  const QString t = Grid->TextMatrix(row, 1).trimmed();
  // The editor starts from the plain number, without thousands signs, so TxtToDbl reads back what
  // was typed.
  if (!t.isEmpty()) Grid->SetTextMatrix(row, 1, Plano(TxtToDbl(t)));
  kind = FEd3Grid::EditText;
}

void FrmFiniquito::ValidateEdit(int row, int col, QString& text, int& cancel) {
  (void)cancel;
  const int key = KeyFila(row);
  if (col != 1 || key < 1 || key > 12) return;
  const QString t = text.trimmed();
  const double n = TxtToDbl(t);
  const QString primero = Grid->TextMatrix(row, 2);
  // The line turns bold when the new value differs from the computed one in column 2. When column
  // 2 is empty, it turns bold as soon as any text is typed.
  const bool negrita = primero.isEmpty() ? !t.isEmpty() : n != TxtToDbl(primero);
  GridSetBold(Grid, row, 1, negrita);
  // Compared with the value before the edit, so typing the same number again does not recompute or
  // mark the proposal modified.
  const bool cambio = n != TxtToDbl(Grid->TextMatrix(row, 1));
  RegPropFiniq& p = prop_;
  switch (key) {
    case 1: p.SBase = APesos(n); break;
    case 2: p.BFijos = APesos(n); break;
    case 3: p.Gratif = APesos(n); break;
    case 4: p.Colac = APesos(n); break;
    case 5: p.Moviliz = APesos(n); break;
    case 6: p.BVariab = APesos(n); break;
    case 7: p.SemCorr = APesos(n); break;
    case 9: p.TopeAnual = APesos(n); break;
    case 8:
      // Years are capped at 40 and rounded by APesos; more than the years of service only brings a
      // warning.
      p.AnosIndem = static_cast<int16_t>(APesos(std::min(n, 40.0)));
      if (p.AnosIndem > p.AnosServ)
        MsgAviso(QStringLiteral("Atención") + kCrLf +
                     QStringLiteral("Los años de indemnización ingresados son más que los años de servicio."),
                 MsgStyle::Information);
      break;
    case 10:
      // Days are capped at 400.
      p.DiasVacPagar = std::min(n, 400.0);
      if (p.DiasVacPagar > 2 * p.DiasAdeudados)
        MsgAviso(QStringLiteral("Atención") + kCrLf +
                     QStringLiteral("Los días de vacaciones a pagar ingresados son más del doble de los días adeudados."),
                 MsgStyle::Information);
      break;
    // Discount and retention are always stored as negative: 5000 and -5000 both become -5000.
    case 11: p.AFCAportes = APesos(-std::fabs(n)); break;
    case 12: p.RetAlimentos = APesos(-std::fabs(n)); break;
    default: break;
  }
  switch (key) {
    case 8: text = QString::number(p.AnosIndem); break;
    case 10: text = Dec2(p.DiasVacPagar); break;
    case 11: text = Monto(p.AFCAportes); break;
    // An empty retention stays empty instead of showing zero.
    case 12: text = t.isEmpty() ? QString() : Monto(p.RetAlimentos); break;
    default: text = Monto(APesos(n)); break;
  }
  if (cambio) {
    la_Mod->setVisible(true);
    // The edited text must be in the cell before the totals rewrite the lines.
    Grid->SetTextMatrix(row, 1, text);
    CalcTotales();
    if (key == 11) text = Grid->TextMatrix(row, 1);
  }
}

// The window opens over the active modal window, or over the main window when there is none, and
// lives only for the call.
void ShowFrmFiniquito(const QString& idEmpl) {
  QWidget* parent = QApplication::activeModalWidget();
  if (!parent) parent = gFrmMain;
  FrmFiniquito f(parent);
  f.FView(idEmpl);
}
