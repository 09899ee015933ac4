/*
 * Builds the payroll sheet of the open company from the stored payslips (Resumen): for a single
 * month, or for a whole year when no month is chosen, with one row per employee and month. The
 * fixed columns come first, followed by one column for each distinct advance, loan, bonus,
 * administered bonus, discount or advanced cost centre found in the period. SetupGrid lays out the
 * fixed columns and applies the AFP/Isapre-names option. LoadPlanillaMes then rebuilds the dynamic
 * columns, fills each row, adds every shown amount into colTotals_ and writes those sums into
 * gridTot_'s single row. colDescrips_ links each dynamic column to its item description, so the
 * per-employee Sum* helpers find their cells through MatchCol.
 */
#include "FrmPlanillaMensual.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "Chequeos.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DiasTrab.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "GridFill.h"
#include "GridLook.h"
#include "GridRows.h"
#include "Ini.h"
#include "KovEnv.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "OpcionesVer.h"
#include "PayrollNum.h"
#include "Privilegios.h"
#include "PrtGridSrc.h"
#include "Regional.h"
#include "Rut.h"
#include "SisListas.h"
#include "ValoresMes.h"

namespace {

const QString kCaptionPlanilla = QStringLiteral("Planilla Mensual de Sueldos");
// Shown when GridCellLimit reports that the grid holds too many cells, either while dynamic
// columns are added or after a row is filled.
const QString kMsgCeldas = QStringLiteral(
    "La cantidad de celdas supera el máximo que soporta este objeto, seleccione un centro de costo y presione Buscar.");
constexpr int kAnchoDyn = 1200;  // as wide as ColSegCesEmpr

// Headings (upper, lower) of the fixed columns.
const char* const kEncPlanilla[kColsPlanilla][2] = {
    {"", "Nombre"},           {"", "RUT"},                {"", "Código"},           {"", "C. Costo"},
    {"", "Mes"},              {"Días", "Trab."},          {"Nombre", "AFP"},        {"Nombre", "Isapre"},
    {"", "Cargo"},            {"Sueldo", "Patronal"},     {"", "Sueldo Base"},      {"Valor Días", "No Trabajado"},
    {"", "Gratificación"},    {"Horas", "Extras 50%"},    {"Horas", "Extras 100%"}, {"Otras Hrs.", "Extras"},
    {"Horas", "Domingo"},     {"", "Comisión"},           {"Bonos", "Imponibles"},  {"Semana", "Corrida"},
    {"Total", "Tributable"},  {"", "Moviliz"},            {"", "Colac"},            {"Asign.", "Familiar"},
    {"Cargas", "Retro"},      {"Bonos No", "Imponibles"}, {"Total No", "Tributable"}, {"Total", "Haberes"},
    {"Cotización", "Previsional"}, {"Regimen", "Antiguo"}, {"Trabajo", "Pesado"},    {"Cotización", "Salud"},
    {"Adicional", "Isapre"},  {"", "APV"},                {"APVC", "Trabajador"},   {"Dep.", "Conv"},
    {"Imponible", "Previsional"}, {"Base Impon.", "Impto. Unico"}, {"Impuesto", "Unico"}, {"Retenc.", "3%"},
    {"AFP", "Cuenta2"},       {"CCAF", "Cotización"},     {"CCAF", "Tot Desctos"},  {"CCAF", "Créd. Pers."},
    {"CCAF", "Dental"},       {"CCAF", "Leasing"},        {"CCAF", "Seg. Vida"},    {"CCAF", "Otros"},
    {"Seguro", "Cesantía"},   {"SIS", "Patronal"},        {"Seguro", "Accidentes"}, {"Sueldo", "Líquido"},
    {"Seg. Cesantía", "Empleador"}, {"SIS", "Empleador"}, {"Seg. Acc", "Empleador"}, {"L. Sanna", "mes ant."},
    {"APVC", "Empresa"},      {"Tipo Mov.", "L. 21227"},  {"AFP", "L. 21227"},      {"SIS", "L. 21227"},
    {"Salud", "L. 21227"},    {"CCAF", "L. 21227"},       {"Acc.+Sanna", "L. 21227"}, {"S.C. Trab.", "L. 21227"},
    {"S.C. Empr.", "L. 21227"}, {"Indemniz.", "Todo Even."}, {"Costo", "Empresa"},  {"VK Leyes", "Sociales"},
    {"Fecha", "Nacim."},      {"", "Dirección"},          {"Fecha", "Cálculo"},     {"Fecha", "Versión"},
};

// The named field's value as trimmed text. It is used both for the cells and for the descriptions
// that MatchCol compares.
QString TextoCampo(const RsPtr& rs, const char* name) {
  return FldVal(rs, QString::fromLatin1(name)).toString().trimmed();
}
// An empty text for a null field or a value below 1; otherwise the stored day number formatted as
// day, month and year.
QString Fecha(const RsPtr& rs, const char* name) {
  const double d = FldNum(rs, name);
  return FldNulo(rs, name) || d < 1 ? QString() : FmtDiaMesAno(static_cast<long>(d));
}

// pon picks Amount0 for the calls that pass cero=true (base salary, tax, pension, health, net pay
// and the totals) and AmountN for every other amount.
QString Amount0(double v) { return Fmt0(v); }  // "#,##0"
QString AmountN(double v) { return FmtN(v); }  // "#,###"

// The month's Law 21.227 movements of the employee (codes 13 to 15, each once).
const QString kSqlMov = QStringLiteral(
    "SELECT DISTINCT TipoMov FROM QMov21227 WHERE idEmpresa=? AND idEmpl=? AND AnoMes=? ORDER BY TipoMov");
// The month's CCAF credit instalments summed per discount type 0 to 4. LoadPlanillaMes writes each
// type into one of the five CCAF columns that start at ColCCAFCredPers, so type 0 goes to "Créd.
// Pers." and type 4 to "Otros".
const QString kSqlCredCaja = QStringLiteral(
    "SELECT TipoDesc, Sum(ValorCuotaPs) as ValorCuota FROM CredCaja WHERE idEmpresa=? And idEmpl=? And AnoMes=? And "
    "TipoDesc IN (0,1,2,3,4) GROUP BY TipoDesc ORDER BY TipoDesc");

}  // namespace

// Describes the report to FrmReporte: the month selector also offers "all months", RUT is the key
// column, the page is printed in landscape, and there are two fixed heading rows and one fixed
// column holding the name. The form then adds the names check box and the Resumen button.
FrmPlanillaMensual::FrmPlanillaMensual(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmPlanillaMensual"),
                 [] {
                   ReporteDef d;
                   d.caption = kCaptionPlanilla;
                   d.mesTodos = true;
                   d.colClave = ColRut;
                   d.ctrlC = CtrlCopia::G;
                   d.apaisado = true;
                   d.beepSinDatos = true;
                   d.empresaTrasPrt = true;
                   d.timerTot = true;
                   d.fixedRows = 2;
                   d.fixedCols = 1;
                   return d;
                 }(),
                 parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
  btPrt_->setText(QStringLiteral("Imprimir"));
  chVerNomb_ = new CheckBox(QStringLiteral("ch_VerNombAFPIsapre"), QStringLiteral("Ver nombre AFP e Isapre"), this);
  chVerNomb_->setLayoutDirection(Qt::RightToLeft);  // caption left of the box
  AddSelector(chVerNomb_);
  btResumen_ = new CommandButton(QStringLiteral("Bt_Resumen"), QStringLiteral("&Resumen"), this);
  AddBotonEstado(btResumen_);
  // The cargando_ guard ignores any Click raised while SetupGrid restores the stored value into
  // the box. A real click applies the option at once.
  connect(chVerNomb_, &CheckBox::Click, this, [this] {
    if (!cargando_) OpcionNombres();
  });
  connect(btResumen_, &QPushButton::clicked, this, [this] { BtResumenClick(); });
}

// Opens the form through the shared AbreReporte helper and returns that helper's result.
int ShowFrmPlanillaMensual(QWidget* parent) { return AbreReporte<FrmPlanillaMensual>(parent); }

// ---------------------------------------------------------------- columns

void FrmPlanillaMensual::SetupGrid() {
  // The columns are built first. The stored option is then put in the box with cargando_ set, and
  // OpcionNombres runs once directly, which both persists the value and sizes the two name
  // columns.
  SetColsPlanilla();
  cargando_ = true;
  chVerNomb_->SetValue(gVerNombAFPIsapre != 0 ? 1 : 0);
  cargando_ = false;
  OpcionNombres();
}

// Sets up the fixed columns. Every column from ColSueldoBase onward first gets width 1050 and
// right alignment. The table below then overrides width and alignment for specific columns, and
// the headings are taken from kEncPlanilla.
void FrmPlanillaMensual::SetColsPlanilla() {
  grid_->SetCols(kColsPlanilla);
  GridStdAlign(grid_, false);
  // Counts the employee records per RUT, largest count first, so the first row alone tells whether
  // any RUT is shared. For example, two records with one RUT give N=2, so dupRut_ is true, the
  // Código column stays visible and rows show each record's code.
  RsPtr rs = OpenRs(gDbConn,
                    QStringLiteral("SELECT RUT, Count(*) as N FROM Empleados WHERE idEmpresa=") +
                        QString::number(gIdEmpresa) + QStringLiteral(" GROUP BY RUT ORDER BY Count(*) DESC"),
                    true);
  dupRut_ = rs && !rs->Eof() && FldNum(rs, "N") > 1;
  if (rs) CloseRs(rs);
  // The totals grid gets the same column count so that each total sits under its column.
  gridTot_->SetCols(grid_->Cols());

  for (int c = ColSueldoBase; c < kColsPlanilla; ++c) {
    grid_->SetColWidth(c, 1050);
    grid_->SetColAlignment(c, GridAlign::Right);
  }
  const struct {
    int col, width, align;
  } fijas[] = {
      {ColNombre, 2800, GridAlign::Left},         {ColRut, AnchoRutTwips(grid_), GridAlign::Right},
      {ColCodigo, 600, GridAlign::TextoNumero},   {ColCCosto, 900, GridAlign::TextoNumero},
      {ColMes, 400, GridAlign::TextoNumero},      {ColDiasTrab, 500, GridAlign::TextoNumero},
      {ColNombAFP, 1200, GridAlign::TextoNumero}, {ColNombIsapre, 1200, GridAlign::TextoNumero},
      {ColCargo, 1500, GridAlign::Left},          {ColPatronal, 700, GridAlign::Center},
      {ColMoviliz, 750, GridAlign::Right},        {ColColac, 750, GridAlign::Right},
      {ColAsigFam, 750, GridAlign::Right},        {ColCargasRetro, 800, GridAlign::Right},
      {ColTrabPesado, 800, GridAlign::Right},     {ColAdicIsapre, 900, GridAlign::Right},
      {ColSegCesEmpr, 1200, GridAlign::Right},    {ColSanna, 800, GridAlign::Right},
      {ColTipoMov21227, 1050, GridAlign::Left},   {ColFNacim, 1050, GridAlign::Center},
      {ColDireccion, 1500, GridAlign::Left},
  };
  for (const auto& f : fijas) {
    grid_->SetColWidth(f.col, f.width);
    grid_->SetColAlignment(f.col, f.align);
  }
  for (int c = 0; c < kColsPlanilla; ++c) {
    grid_->SetTextMatrix(0, c, U(kEncPlanilla[c][0]));
    grid_->SetTextMatrix(1, c, U(kEncPlanilla[c][1]));
  }
  grid_->SetFixedAlignment(ColNombre, GridAlign::Left);  // the names stay in view, to the left
  // With no shared RUT the code column is hidden (width 0), and its lower heading is cleared so
  // that Conceptos skips it.
  if (!dupRut_) {
    grid_->SetColWidth(ColCodigo, 0);
    grid_->SetTextMatrix(1, ColCodigo, QString());
  }
  // The name headings start empty. OpcionNombres restores them only while the option is on, and
  // Conceptos skips columns whose two headings are both empty.
  for (int c : {ColNombAFP, ColNombIsapre}) {
    grid_->SetTextMatrix(0, c, QString());
    grid_->SetTextMatrix(1, c, QString());
  }
  LayoutTot();
}

// The option "Ver nombre AFP e Isapre": kept in the INI file, shows or hides
// the two name columns; ticking it makes the result pending (the names and
// the summary are gathered by a search).
void FrmPlanillaMensual::OpcionNombres() {
  const bool on = chVerNomb_->Value() == 1;
  // The option persists both in the INI file and in the global gVerNombAFPIsapre, which SetupGrid
  // reads on the next opening.
  WriteIniKey(gIniFile, QStringLiteral("Opciones"), QStringLiteral("VerNombAFPIsapre"),
              on ? QStringLiteral("1") : QStringLiteral("0"));
  gVerNombAFPIsapre = on ? 1 : 0;
  // Redraw stays off while both widths and all four heading cells change, so the grid repaints
  // only once.
  grid_->SetRedraw(false);
  grid_->SetColWidth(ColNombAFP, on ? 1200 : 0);
  grid_->SetColWidth(ColNombIsapre, on ? 1200 : 0);
  grid_->SetTextMatrix(0, ColNombAFP, on ? QStringLiteral("Nombre") : QString());
  grid_->SetTextMatrix(1, ColNombAFP, on ? QStringLiteral("AFP") : QString());
  grid_->SetTextMatrix(0, ColNombIsapre, on ? QStringLiteral("Nombre") : QString());
  grid_->SetTextMatrix(1, ColNombIsapre, on ? QStringLiteral("Isapre") : QString());
  grid_->SetRedraw(true);
  LayoutTot();
  // Only switching the option on marks the result as pending. The names and the per-institution
  // tallies are gathered only by a search run with the option on, whereas switching it off just
  // hides columns.
  if (on) SetEstado(false);
}

// Adds one column per distinct description of the table's records that have a stored payslip in
// the period (and in the cost centre, when one is chosen). For BonosAdm the description comes from
// TiposBono. Returns the count added, 0 for an unlisted table or a failed query, and -1 after
// warning that the cell limit was reached.
int16_t FrmPlanillaMensual::AddCols(const QString& tabla, const QString& tit, int32_t anoMes, long idCCosto, int col) {
  const bool adm = tabla.compare(QLatin1String("BonosAdm"), Qt::CaseInsensitive) == 0;
  const QString descrip = adm ? QStringLiteral("tb.Descrip") : QStringLiteral("t.Descrip");
  QString fuente;
  if (adm)
    fuente = QStringLiteral(
        "(BonosAdm t INNER JOIN TiposBono tb ON t.idEmpresa=tb.idEmpresa And t.idTBono=tb.idTBono)");
  else if (tabla == QLatin1String("Anticipos") || tabla == QLatin1String("Prestamos") || tabla == QLatin1String("Bonos") ||
           tabla == QLatin1String("Descuentos"))
    fuente = tabla + QStringLiteral(" t ");
  else
    return 0;
  QString sql = QStringLiteral("SELECT DISTINCT ") + descrip + QStringLiteral(" FROM ") + fuente +
                QStringLiteral(" INNER JOIN Resumen r ON t.idEmpresa=r.idEmpresa And t.idEmpl=r.idEmpl And t.AnoMes=r.AnoMes") +
                QStringLiteral(" WHERE t.idEmpresa=") + QString::number(gIdEmpresa);
  // A value of 3000 or less is a bare year and covers months 01 to 12. For example, 2023 yields
  // "between 202301 And 202312", while 202305 is matched exactly.
  if (anoMes <= 3000)
    sql += QStringLiteral(" And (t.AnoMes between ") + QString::number(anoMes) + QStringLiteral("01 And ") +
           QString::number(anoMes) + QStringLiteral("12)");
  else
    sql += QStringLiteral(" And t.AnoMes=") + QString::number(anoMes);
  // A negative id (no cost centre selected) leaves every cost centre in.
  if (idCCosto >= 0) sql += QStringLiteral(" And r.idCCosto=") + QString::number(idCCosto);
  sql += QStringLiteral(" ORDER BY ") + descrip;
  RsPtr rs = OpenRs(gDbConn, sql, true);
  if (!rs) return 0;
  int i = col;
  for (; !rs->Eof(); rs->MoveNext(), ++i) {
    // The limit is checked before each new column. A -1 result makes LoadPlanillaMes abandon the
    // search and leave a single blank row.
    if (GridCellLimit(grid_, false)) {
      CloseRs(rs);
      MsgAviso(kMsgCeldas, MsgStyle::Exclamation);
      return -1;
    }
    PoneColDyn(i, tit, VarToTxt(FldVal(rs, 0)));
  }
  CloseRs(rs);
  return static_cast<int16_t>(i - col);
}

// One dynamic column: the group's title over the item's description (without
// the title when it starts with it), the description kept for the item sums.
void FrmPlanillaMensual::PoneColDyn(int i, const QString& tit, const QString& d) {
  // The grid grows by one column for each item, so column i exists before its cells and width are
  // set.
  grid_->SetCols(i + 1);
  grid_->SetColAlignment(i, GridAlign::Right);
  grid_->SetColWidth(i, kAnchoDyn);
  grid_->SetTextMatrix(0, i, tit);
  // colDescrips_ grows 20 slots past the index when needed. LoadPlanillaMes presizes it to 214
  // before the columns are added.
  if (i >= static_cast<int>(colDescrips_.size())) colDescrips_.resize(i + 20);
  colDescrips_[i] = d;
  QString t = d;
  // For example, title "Bono" with description "Bono Producción" gives the lower heading
  // "Producción". "Bonificación" is kept whole because it does not start with "Bono" followed by a
  // space.
  if (d.startsWith(tit + QLatin1Char(' '), Qt::CaseInsensitive)) t = d.mid(tit.size() + 1);
  grid_->SetTextMatrix(1, i, FmtNombrePropio(t.trimmed()));
}

// Same as AddCols, but for advanced cost centre descriptions. Resumen is joined only when a cost
// centre is chosen, because only then is r.idCCosto filtered. This function has no cell-limit
// check, so it returns either the count or 0.
int16_t FrmPlanillaMensual::AddColsCCAdv(const QString& tit, int32_t anoMes, long idCCosto, int col) {
  QString fuente = QStringLiteral("EmplCCostosAdv AS ec");
  if (idCCosto > 0)
    fuente = QStringLiteral("(") + fuente +
             QStringLiteral(" INNER JOIN Resumen AS r ON ec.AnoMes = r.AnoMes AND ec.IdEmpl = r.idEmpl AND ec.IdEmpresa = "
                            "r.idEmpresa)");
  QString sql = QStringLiteral("SELECT DISTINCT cc.Descripcion FROM ") + fuente +
                QStringLiteral(" INNER JOIN CCostosAdv AS cc ON ec.IdCCostoAdv = cc.IdCCostoAdv AND ec.IdEmpresa = "
                               "cc.IdEmpresa WHERE ec.IdEmpresa=") +
                QString::number(gIdEmpresa);
  // A bare year covers its months.
  if (anoMes <= 3000)
    sql += QStringLiteral(" And (ec.AnoMes between ") + QString::number(anoMes) + QStringLiteral("01 And ") +
           QString::number(anoMes) + QStringLiteral("12)");
  else
    sql += QStringLiteral(" And ec.AnoMes=") + QString::number(anoMes);
  if (idCCosto > 0) sql += QStringLiteral(" And r.idCCosto=") + QString::number(idCCosto);
  sql += QStringLiteral(" ORDER BY cc.Descripcion");
  RsPtr rs = OpenRs(gDbConn, sql, true);
  if (!rs) return 0;
  int i = col;
  for (; !rs->Eof(); rs->MoveNext(), ++i) {
    PoneColDyn(i, tit, VarToTxt(FldVal(rs, 0)));
  }
  CloseRs(rs);
  return static_cast<int16_t>(i - col);
}

// ---------------------------------------------------------------- item sums

int FrmPlanillaMensual::MatchCol(const QString& descrip, int firstCol, int nCols) const {
  // Returns the first column of the group's range whose stored description equals the given text,
  // ignoring case, or -1. The callers skip records that have no column in the range.
  for (int c = firstCol; c < firstCol + nCols && c < static_cast<int>(colDescrips_.size()); ++c)
    if (colDescrips_[c].compare(descrip, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

// Adds an amount to a dynamic cell of the row: records of one description
// that differ in their flags are shown as their sum, as the total counts them.
void FrmPlanillaMensual::PonMonto(int row, int col, double monto) {
  // fila_ holds the row's running sum per column and is reset for each row. Records of one
  // description that were grouped apart (for instance by TipoValor) therefore end up as one summed
  // cell. colTotals_ takes only this record's amount.
  if (col >= static_cast<int>(fila_.size())) fila_.resize(col + 1, 0.0);
  fila_[col] += monto;
  grid_->SetTextMatrix(row, col, AmountN(fila_[col]));
  colTotals_[col] += monto;
}

// Sums the employee's month for each description, grouped by TipoValor as well when a UF value is
// given. Type-3 amounts are UF quantities converted to pesos and rounded. For example, 2.5 at a UF
// value of 35000 becomes 87500. Anticipos are called with -1 and so are never converted.
void FrmPlanillaMensual::SumItemsEmpl(const QString& tabla, int32_t anoMes, int32_t idEmpl, int row, int firstCol, int nCols,
                                      double valorUF) {
  // When the group has no columns in this period there is nothing to match, and the query is
  // skipped.
  if (nCols < 1) return;
  const bool uf = valorUF > 0;
  const QString sql = QStringLiteral("SELECT Descrip") + (uf ? QStringLiteral(",TipoValor") : QString()) +
                      QStringLiteral(", sum(Monto) as Mnto FROM ") + tabla +
                      QStringLiteral(" WHERE idEmpresa=? And AnoMes=? And idEmpl=? GROUP BY Descrip") +
                      (uf ? QStringLiteral(",TipoValor") : QString()) + QStringLiteral(" ORDER BY Descrip");
  RsPtr rs = OpenRsParams(gDbConn, sql, {static_cast<int>(gIdEmpresa), anoMes, idEmpl}, true);
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext()) {
    const int c = MatchCol(TextoCampo(rs, "Descrip"), firstCol, nCols);
    if (c < 0) continue;
    double monto = FldNum(rs, "Mnto");
    if (uf && FldNum(rs, "TipoValor") == 3) monto = RedondeaDec(valorUF * monto, 0);
    PonMonto(row, c, monto);
  }
  CloseRs(rs);
}

// Sums kind 1 from Bonos, or any other kind from BonosAdm, taking the description and the
// SemCorrida/Proporc flags from TiposBono. The results are grouped per description and flag
// combination.
void FrmPlanillaMensual::SumBonosEmpl(int kind, int32_t anoMes, int32_t idEmpl, int row, int firstCol, int nCols,
                                      double valorUF, int diasTrab) {
  if (nCols < 1) return;
  const bool uf = valorUF > 0;
  const QString p = kind == 2 ? QStringLiteral("tb.") : QStringLiteral("b.");
  QString sql = QStringLiteral("SELECT ") + p + QStringLiteral("Descrip as Descrip") +
                (uf ? QStringLiteral(", b.TipoValor") : QString()) + QStringLiteral(", ") + p +
                QStringLiteral("SemCorrida as SemCorrida, ") + p +
                QStringLiteral("Proporc as Proporc, sum(b.Monto) as Mnto, sum(b.Valor) as Vlr");
  sql += kind == 2 ? QStringLiteral(" FROM BonosAdm as b INNER JOIN TiposBono tb ON b.idEmpresa=tb.idEmpresa And "
                                    "b.idTBono=tb.idTBono")
                   : QStringLiteral(" FROM Bonos as b");
  sql += QStringLiteral(" WHERE b.idEmpresa=? And b.AnoMes=? And b.idEmpl=? GROUP BY ") + p + QStringLiteral("Descrip") +
         (uf ? QStringLiteral(", b.TipoValor") : QString()) + QStringLiteral(", ") + p + QStringLiteral("SemCorrida, ") +
         p + QStringLiteral("Proporc ORDER BY ") + p + QStringLiteral("Descrip");
  RsPtr rs = OpenRsParams(gDbConn, sql, {static_cast<int>(gIdEmpresa), anoMes, idEmpl}, true);
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext()) {
    const int c = MatchCol(TextoCampo(rs, "Descrip"), firstCol, nCols);
    if (c < 0) continue;
    const double vlr = FldNum(rs, "Vlr");
    double monto;
    // For any month from 2014 on (AnoMes 201401 is above 201400), or when the stored Valor is
    // non-zero in pesos, the stored Valor is used as it is. Otherwise Monto is converted: UF items
    // by the month's value, SemCorrida items multiplied by the days, and Proporc items prorated
    // over 30. For example, 60000 at 20 days gives 40000.
    if (anoMes > 201400 || APesos(vlr) != 0) {
      monto = vlr;
    } else {
      monto = FldNum(rs, "Mnto");
      if (uf && FldNum(rs, "TipoValor") == 3) monto = RedondeaDec(monto * valorUF, 0);
      if (FldNum(rs, "SemCorrida") != 0 && diasTrab >= 0) monto = monto * diasTrab;
      // When the days are unknown (-1), SemCorrida is left unmultiplied and std::max turns a
      // proportional item into 0.
      if (FldNum(rs, "Proporc") != 0 && diasTrab < 30) monto = RedondeaDec(std::max(diasTrab, 0) * monto / 30, 0);
    }
    PonMonto(row, c, monto);
  }
  CloseRs(rs);
}

// Same rules as SumBonosEmpl, with two differences: the stored Valor applies from 2022 on (AnoMes
// above 202200), and there is no SemCorrida step.
void FrmPlanillaMensual::SumDescuentosEmpl(int32_t anoMes, int32_t idEmpl, int row, int firstCol, int nCols, double valorUF,
                                           int diasTrab) {
  if (nCols < 1) return;
  const bool uf = valorUF > 0;
  const QString sql = QStringLiteral("SELECT Descrip") + (uf ? QStringLiteral(", b.TipoValor") : QString()) +
                      QStringLiteral(", Proporc, sum(Monto) as Mnto, sum(Valor) as Vlr FROM Descuentos as b WHERE "
                                     "b.idEmpresa=? And b.AnoMes=? And b.idEmpl=? GROUP BY Descrip") +
                      (uf ? QStringLiteral(", b.TipoValor") : QString()) + QStringLiteral(", Proporc ORDER BY Descrip");
  RsPtr rs = OpenRsParams(gDbConn, sql, {static_cast<int>(gIdEmpresa), anoMes, idEmpl}, true);
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext()) {
    const int c = MatchCol(TextoCampo(rs, "Descrip"), firstCol, nCols);
    if (c < 0) continue;
    const double vlr = FldNum(rs, "Vlr");
    double monto;
    if (anoMes > 202200 || APesos(vlr) != 0) {
      monto = vlr;
    } else {
      monto = FldNum(rs, "Mnto");
      if (uf && FldNum(rs, "TipoValor") == 3) monto = RedondeaDec(monto * valorUF, 0);
      if (FldNum(rs, "Proporc") != 0 && diasTrab < 30) monto = RedondeaDec(std::max(diasTrab, 0) * monto / 30, 0);
    }
    PonMonto(row, c, monto);
  }
  CloseRs(rs);
}

void FrmPlanillaMensual::SumCCAdvEmpl(int32_t anoMes, int32_t idEmpl, int row, int firstCol, int nCols) {
  if (nCols < 1) return;
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT cc.Descripcion, e.Porcentaje FROM EmplCCostosAdv as e INNER JOIN CCostosAdv "
                                         "as cc ON e.IdEmpresa = cc.IdEmpresa AND e.IdCCostoAdv = cc.IdCCostoAdv WHERE "
                                         "e.AnoMes=? AND e.IdEmpl=? AND e.IdEmpresa=? ORDER BY cc.Descripcion"),
                          {anoMes, idEmpl, static_cast<int>(gIdEmpresa)}, true);
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext()) {
    const int c = MatchCol(TextoCampo(rs, "Descripcion"), firstCol, nCols);
    if (c < 0) continue;
    grid_->SetTextMatrix(row, c, QString::number(RedondeaDec(FldNum(rs, "Porcentaje"), 0), 'f', 0) + QLatin1Char('%'));
  }
  CloseRs(rs);
}

void FrmPlanillaMensual::AddInstResumen(std::vector<InstResumenRec>& acc, int32_t id, const QString& nombre, int64_t monto) {
  // Each accumulator is a zero-filled array used from its front. Id 0 marks the first free slot,
  // so records with id 0 or a zero amount are ignored.
  if (monto == 0 || id == 0) return;
  size_t i = 0;
  for (; i < acc.size(); ++i) {
    // An id already present adds its amount and counts one more employee-month. The entries stay
    // in the order in which the ids first appeared.
    if (acc[i].Id == id) {
      acc[i].Monto += monto;
      ++acc[i].Cantidad;
      return;
    }
    if (acc[i].Id == 0) break;
  }
  // When every slot is taken the array grows by 11. For example, with slots 0 to 10 all used, i is
  // 11 and the new size is 22.
  if (i >= acc.size()) acc.resize(i + 10 + 1);
  acc[i].Id = id;
  acc[i].Nombre = nombre;
  acc[i].Monto = monto;
  acc[i].Cantidad = 1;
}

// ---------------------------------------------------------------- the search

void FrmPlanillaMensual::LoadPlanillaMes() {
  // Missing selections read as -1. A month below 1 (the "all months" entry or none) selects the
  // whole year.
  const int32_t ano = static_cast<int32_t>(LstCurItemDataDef(cbAno_, -1));
  const int32_t mes = static_cast<int32_t>(LstCurItemDataDef(cbMes_, -1));
  const long idCC = LstCurItemDataDef(cbCCosto_, -1);
  const bool verNomb = chVerNomb_->Value() == 1;
  const bool anual = mes < 1;
  // For example, year 2023 and month 5 give 202305. In annual mode periodo is the bare year, so
  // AddCols and AddColsCCAdv cover months 01 to 12.
  const int32_t anoMes = ano * 100 + mes;
  const int32_t periodo = anual ? ano : anoMes;
  const bool todosCC = idCC < 1;
  // The movement-type table is filled on first use, with entry 15 checked as the sign that it is
  // loaded.
  if (MovPersTipos[15].NomCorto.isEmpty()) FillMovPersTipos();

  grid_->SetRedraw(false);
  // The rows of the last search go first, so that the cell limit counts the
  // rows of this one.
  grid_->SetRows(grid_->FixedRows());
  nEmpl_ = 0;
  // Empties the totals row, so an aborted search does not leave the previous totals behind.
  for (int c = 0; c < gridTot_->Cols(); ++c) gridTot_->SetTextMatrix(0, c, QString());
  accAFP_.clear();
  accIsapre_.clear();
  accCta2_.clear();
  QString filtroPeriodo;
  if (anual) {
    filtroPeriodo = QStringLiteral(" AND (r.AnoMes BETWEEN ") + QString::number(ano) + QStringLiteral("01 And ") +
                    QString::number(ano) + QStringLiteral("12)");
    // The month column is shown only in annual mode, where one employee can have up to twelve
    // rows.
    grid_->SetTextMatrix(1, ColMes, QStringLiteral("Mes"));
    grid_->SetColWidth(ColMes, 400);
  } else {
    filtroPeriodo = QStringLiteral(" AND r.AnoMes=") + QString::number(anoMes);
    grid_->SetTextMatrix(1, ColMes, QString());
    grid_->SetColWidth(ColMes, 0);
  }
  // The SIS column is the employer's from 2021 on. For example, 202012 is labelled "Trabajador"
  // and 202101 "Patronal".
  const bool sisPatronal = anual ? ano >= 2021 : anoMes >= 202101;
  grid_->SetTextMatrix(1, ColSIS, sisPatronal ? QStringLiteral("Patronal") : QStringLiteral("Trabajador"));
  ChkLiqFaltantesReporte(anual ? ano * 100 + 1 : anoMes, anual ? ano * 100 + 12 : 0, static_cast<int16_t>(idCC));
  // The cost-centre column is shown only when all cost centres are listed.
  grid_->SetTextMatrix(1, ColCCosto, todosCC ? QStringLiteral("C. Costo") : QString());
  grid_->SetColWidth(ColCCosto, todosCC ? 900 : 0);

  // Dynamic columns.
  colDescrips_.assign(214, QString());
  // Drops the previous search's dynamic columns before the new ones are appended after the fixed
  // ones.
  grid_->SetCols(kColsPlanilla);
  const struct {
    const char* tabla;
    const char* tit;
  } grupos[] = {{"Anticipos", "Anticipo"}, {"Prestamos", "Prestam."}, {"Bonos", "Bono"},
                {"BonosAdm", "Bono"},      {"Descuentos", "Otro Descto."}};
  // g holds the column count of each group. The first five entries follow the table groups in the
  // order above, and the sixth is the advanced cost centres.
  int g[6] = {0, 0, 0, 0, 0, 0};
  int col = kColsPlanilla;
  for (int k = 0; k < 5; ++k) {
    const int n = AddCols(QString::fromLatin1(grupos[k].tabla), U(grupos[k].tit), periodo, idCC, col);
    if (n < 0) {
      grid_->SetRows(grid_->FixedRows() + 1);
      GridFillRows(grid_, 1);
      grid_->SetRedraw(true);
      return;
    }
    g[k] = n;
    col += n;
  }
  g[5] = AddColsCCAdv(QStringLiteral("C.C. Avanc."), periodo, idCC, col);
  col += g[5];
  grid_->SetCols(col);
  GridStdAlign(grid_, false);
  grid_->SetFixedAlignment(ColNombre, GridAlign::Left);
  LayoutTot();
  // Totals are sized to the final column count, so every dynamic column has a slot for PonMonto.
  colTotals_.assign(grid_->Cols() + 1, 0.0);
  int inicio[6];
  inicio[0] = kColsPlanilla;
  // inicio holds each group's first column. For example, with 2 Anticipos and 0 Préstamos,
  // inicio[1] and inicio[2] are both kColsPlanilla+2, and since g[1] is 0 the loan sums are
  // skipped.
  for (int k = 1; k < 6; ++k) inicio[k] = inicio[k - 1] + g[k - 1];

  // Main query.
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("e"), false);
  QString sql = QStringLiteral("SELECT ") + nombre + QStringLiteral(" as Nombre");
  sql += QStringLiteral(
      ",e.RUT,e.Codigo, e.FNacim, e.Direc, e.DirecNro, e.DirecDpto, e.Patronal,r.AnoMes,r.SueldoBase,r.HorasExt100,"
      "r.HorasExt,r.TotTribut, r.idEmpl, r.idAFP, i.idIsapre, e.Cargo"
      ",r.TotNoTribut, r.ImponPrev, r.Impto, r.AFP, r.CotTPesado,r.Isapre,r.Anticipo,r.Liquido,r.TotalHaberes, "
      "r.ValSemCorr, r.Moviliz, r.Colac"
      ",r.Regimen,r.APV, r.ApvcEmpl, r.ApvcEmpr,r.SegCes, r.SegAcc,r.SegAccEmpl,r.Prestamo,r.OtrasHrsExt,r.Gratif,r.Bono,"
      "r.AsigFamiliar, r.CargasRetro"
      ",r.SegCesEmpl,r.Comision,r.AdicIsapre,r.BImponImpUnic,r.BononoImp,r.ValnoTrab,r.DescAtraso,r.BonoDomingo,"
      "r.BonoDomingoEx"
      ",r.CotSisEmpl, r.CotSisEmpr, r.CredCCAFValor, r.AFPCuenta2, r.CCAF, a.DiasTrab, r.DiasTrab as rDiasTrab, "
      "Isapres.Isapre as NombIsapre, AFP.AFP as NombAFP"
      ",r.DiasTrabLib, r.DiasTrabReal, e.FIngreso, e.FTermino, r.Fecha, r.FVersion, r.SegAccSanna");
  if (todosCC) sql += QStringLiteral(", cc.CCosto");
  sql += QStringLiteral(
      ",r.DepConv, r.CotAfp21227, r.CotSIS21227, r.CotSalud21227, r.CotAcc21227, r.CotSCesTrab21227, "
      "r.CotSCesEmpr21227, r.CotCCAF21227, r.IndemTE, r.Retenc3P");
  // The LEFT joins keep a payslip that has no Isapre, attendance or AFP row. Those cells just come
  // out empty.
  sql += QStringLiteral(
      " FROM (((((Empleados e INNER JOIN Resumen r ON e.idEmpl=r.idEmpl AND e.idEmpresa=r.idEmpresa)"
      " LEFT JOIN IsapreEmp i ON r.idEmpl=i.idEmpl AND r.idEmpresa=i.idEmpresa AND r.AnoMes=i.AnoMes)"
      " LEFT JOIN AsistDiario a ON r.idEmpl=a.idEmpl AND r.idEmpresa=a.idEmpresa AND r.AnoMes=a.AnoMes)"
      " LEFT JOIN Isapres ON i.IdIsapre=Isapres.IdIsapre )"
      " LEFT JOIN AFP ON r.IdAFP=AFP.IdAFP )");
  if (todosCC) sql += QStringLiteral(" LEFT JOIN CCostos cc ON r.idEmpresa=cc.idEmpresa And r.idCCosto=cc.idCCosto");
  sql += QStringLiteral(" WHERE e.idEmpresa=") + QString::number(gIdEmpresa) + filtroPeriodo +
         SqlFiltroCCosto(idCC, QStringLiteral("r"));
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("e")});
  // Sorting by name, RUT and code before the month keeps an employee's months on consecutive rows
  // in annual mode.
  sql += QStringLiteral(" ORDER BY ") + nombre + QStringLiteral(", e.RUT, e.Codigo, r.AnoMes");

  // With the names option off, each accumulator is a single empty slot and AddInstResumen is never
  // called on it.
  accAFP_.assign(verNomb ? 11 : 1, InstResumenRec{});
  accIsapre_.assign(verNomb ? 11 : 1, InstResumenRec{});
  accCta2_.assign(verNomb ? 11 : 1, InstResumenRec{});
  const bool descSis = gEmprOpciones.NoDescSisPat;
  // The text for "yes" in the Patronal column comes from the environment's yes/no texts, falling
  // back to "Si" when that entry is empty.
  const QString si = KovEnv.TxtNoSi[1].isEmpty() ? QStringLiteral("Si") : KovEnv.TxtNoSi[1];

  int row = grid_->FixedRows();
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("LoadPlanillaMes"));
  // The UF value is looked up again only when the row's month differs from the previous row's. In
  // monthly mode that happens once.
  int32_t ufMes = -1;
  double valorUF = 0;
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    grid_->SetRows(row + 1);
    fila_.assign(grid_->Cols(), 0.0);
    const int32_t am = static_cast<int32_t>(FldNum(rs, "AnoMes"));
    const int32_t idEmpl = static_cast<int32_t>(FldNum(rs, "idEmpl"));
    if (am != ufMes) {
      valorUF = ValorUFMes(am, 0);
      ufMes = am;
    }
    // Worked days come from attendance first, then from the payslip, and are -1 when neither is
    // present. The bonus and discount sums receive this value.
    const int dias = !FldNulo(rs, "DiasTrab") ? static_cast<int>(FldNum(rs, "DiasTrab"))
                     : !FldNulo(rs, "rDiasTrab") ? static_cast<int>(FldNum(rs, "rDiasTrab"))
                                              : -1;
    grid_->SetTextMatrix(row, ColNombre, FmtNombrePropio(TextoCampo(rs, "Nombre")));
    grid_->SetTextMatrix(row, ColRut, FmtRut(TextoCampo(rs, "RUT").toDouble()));
    if (dupRut_) grid_->SetTextMatrix(row, ColCodigo, TextoCampo(rs, "Codigo"));
    if (todosCC) grid_->SetTextMatrix(row, ColCCosto, TextoCampo(rs, "CCosto"));
    grid_->SetTextMatrix(row, ColMes, QString::number(am % 100));
    grid_->SetTextMatrix(row, ColFNacim, Fecha(rs, "FNacim"));
    grid_->SetTextMatrix(row, ColDireccion,
                         (TextoCampo(rs, "Direc") + QLatin1Char(' ') + TextoCampo(rs, "DirecNro") +
                          QLatin1Char(' ') + TextoCampo(rs, "DirecDpto"))
                             .trimmed());
    grid_->SetTextMatrix(row, ColFCalculo, Fecha(rs, "Fecha"));
    grid_->SetTextMatrix(row, ColFVersion, Fecha(rs, "FVersion"));
    grid_->SetTextMatrix(row, ColCargo, TextoCampo(rs, "Cargo"));
    const bool patronal = FldNum(rs, "Patronal") != 0;
    grid_->SetTextMatrix(row, ColPatronal, patronal ? si : QString());

    // Rows whose payslip has no base salary show only the identification columns and add nothing
    // to the totals.
    if (!FldNulo(rs, "SueldoBase")) {
      auto pon = [&](int c, double v, bool cero, bool total = true) {
        grid_->SetTextMatrix(row, c, cero ? Amount0(v) : AmountN(v));
        if (total) colTotals_[c] += v;
      };
      const double cotSisEmpl = FldNum(rs, "CotSisEmpl"), cotSisEmpr = FldNum(rs, "CotSisEmpr");
      const double afp21227 = FldNum(rs, "CotAfp21227"), sis21227 = FldNum(rs, "CotSIS21227"),
                   salud21227 = FldNum(rs, "CotSalud21227"), acc21227 = FldNum(rs, "CotAcc21227"),
                   scTrab21227 = FldNum(rs, "CotSCesTrab21227"), scEmpr21227 = FldNum(rs, "CotSCesEmpr21227"),
                   ccaf21227 = FldNum(rs, "CotCCAF21227");
      const int regimen = static_cast<int>(FldNum(rs, "Regimen"));
      // In regimen 0 the pension column excludes the employee's SIS and goes to ColCotPrev. Any
      // other regimen shows the full AFP amount under "Regimen Antiguo". For example, AFP 100000
      // with SIS 15000 and nothing from Law 21.227 gives 85000. Both cases add the Law 21.227 AFP
      // amount.
      const int32_t p = regimen == 0 ? APesos(FldNum(rs, "AFP") - cotSisEmpl + afp21227)
                                     : APesos(FldNum(rs, "AFP") + afp21227);

      pon(ColSueldoBase, FldNum(rs, "SueldoBase"), true);
      pon(ColHorasExt50, FldNum(rs, "HorasExt"), false);
      pon(ColHorasExt100, FldNum(rs, "HorasExt100"), false);
      pon(ColOtrasHrsExt, FldNum(rs, "OtrasHrsExt"), false);
      pon(ColHorasDomingo, FldNum(rs, "BonoDomingo") + FldNum(rs, "BonoDomingoEx"), false);
      pon(ColImpUnico, FldNum(rs, "Impto"), true);
      pon(ColGratif, FldNum(rs, "Gratif"), false);
      pon(ColBonosImpon, FldNum(rs, "Bono"), false);
      pon(ColSemCorrida, FldNum(rs, "ValSemCorr"), false);
      pon(ColBonosNoImpon, FldNum(rs, "BononoImp"), false);
      pon(regimen == 0 ? ColCotPrev : ColRegAntiguo, p, true);
      pon(ColTrabPesado, FldNum(rs, "CotTPesado"), false);
      // The days from the book field are used when stored. Otherwise they are computed for the
      // employee's month.
      grid_->SetTextMatrix(row, ColDiasTrab,
                           !FldNulo(rs, "DiasTrabLib") ? QString::number(static_cast<long>(FldNum(rs, "DiasTrabLib")))
                                                    : QString::number(DiasTrabajadosEmplMes(am, idEmpl)));
      pon(ColAFPCuenta2, FldNum(rs, "AFPCuenta2"), false);
      // Health excludes the additional Isapre amount, which has its own column. The Law 21.227
      // health amount is added.
      pon(ColCotSalud, FldNum(rs, "Isapre") - FldNum(rs, "AdicIsapre") + salud21227, true);
      pon(ColAdicIsapre, FldNum(rs, "AdicIsapre"), false);
      pon(ColLiquido, FldNum(rs, "Liquido"), true);
      pon(ColTotTribut, FldNum(rs, "TotTribut"), true);
      pon(ColMoviliz, FldNum(rs, "Moviliz"), false);
      pon(ColColac, FldNum(rs, "Colac"), false);
      pon(ColAsigFam, FldNum(rs, "AsigFamiliar"), false);
      pon(ColCargasRetro, FldNum(rs, "CargasRetro"), false);
      pon(ColTotNoTribut, FldNum(rs, "TotNoTribut"), true);
      pon(ColTotHaberes, FldNum(rs, "TotalHaberes"), true);
      pon(ColImponPrev, FldNum(rs, "ImponPrev"), true);
      pon(ColAPV, FldNum(rs, "APV"), false);
      pon(ColAPVCTrab, FldNum(rs, "ApvcEmpl"), false);
      pon(ColAPVCEmpr, FldNum(rs, "ApvcEmpr"), false);
      pon(ColDepConv, FldNum(rs, "DepConv"), false);
      pon(ColSegCesantia, FldNum(rs, "SegCes") + scTrab21227, false);
      pon(ColSegAcc, FldNum(rs, "SegAccEmpl"), false);
      const double segAcc = FldNum(rs, "SegAcc"), sanna = FldNum(rs, "SegAccSanna");
      // The employer's accident insurance is SegAcc less Sanna plus the Law 21.227 amount, and is
      // shown and totalled only when SegAcc covers Sanna plus that amount. For example, 9000 with
      // Sanna 300 gives 8700.
      if (segAcc >= sanna + acc21227) pon(ColSegAccEmpr, segAcc - sanna + acc21227, false);
      pon(ColSanna, sanna, false);
      pon(ColBaseImpUnico, FldNum(rs, "BImponImpUnic"), true);
      pon(ColComision, FldNum(rs, "Comision"), false);
      pon(ColSegCesEmpr, FldNum(rs, "SegCesEmpl") + scEmpr21227, true);
      pon(ColValNoTrab, FldNum(rs, "ValnoTrab") + FldNum(rs, "DescAtraso"), false);
      pon(ColSIS, cotSisEmpl, false);
      pon(ColSISEmpr, cotSisEmpr + sis21227, true);
      pon(ColRetenc3, FldNum(rs, "Retenc3P"), false);
      const int32_t idIsapre = static_cast<int32_t>(FldNum(rs, "idIsapre"));
      if (verNomb) {
        grid_->SetTextMatrix(row, ColNombAFP, TextoCampo(rs, "NombAFP"));
        grid_->SetTextMatrix(row, ColNombIsapre, TextoCampo(rs, "NombIsapre"));
      }
      // The fund's contribution on every row that has one, as the total counts it.
      const double ccaf = FldNum(rs, "CCAF") + ccaf21227;
      // Employees of Isapre 1 always get the cell, even with a zero amount. Other rows show it
      // only when non-zero.
      if (idIsapre == 1 || ccaf != 0)
        pon(ColCCAFCotiz, ccaf, true);
      else
        colTotals_[ColCCAFCotiz] += ccaf;
      pon(ColCCAFTotDesc, FldNum(rs, "CredCCAFValor"), false);

      // The month's Law 21.227 movements: one row however many there are.
      QStringList tipos;
      // soloReduccion stays true only if every movement found is type 15. The Leyes Sociales sum
      // below then leaves out the Law 21.227 health amount.
      bool soloReduccion = true;
      RsPtr rm = OpenRsParams(gDbConn, kSqlMov, {static_cast<int>(gIdEmpresa), idEmpl, am}, true);
      for (; rm && !rm->Eof(); rm->MoveNext()) {
        const int t = static_cast<int>(FldNum(rm, "TipoMov"));
        // Only types from 13 up to the table's size are shown, so any other code is skipped.
        if (t < 13 || t >= static_cast<int>(MovPersTipos.size())) continue;
        tipos << MovPersTipos[t].NomCorto;
        if (t != 15) soloReduccion = false;
      }
      if (rm) CloseRs(rm);
      // The seven Law 21.227 columns are filled only for employees with a movement that month. The
      // totals count the amounts either way.
      if (!tipos.isEmpty()) {
        grid_->SetTextMatrix(row, ColTipoMov21227, tipos.join(QStringLiteral(" / ")));
        const double v21227[] = {afp21227, sis21227, salud21227, ccaf21227, acc21227, scTrab21227, scEmpr21227};
        for (int k = 0; k < 7; ++k) pon(ColAFP21227 + k, v21227[k], false);
      } else {
        const double v21227[] = {afp21227, sis21227, salud21227, ccaf21227, acc21227, scTrab21227, scEmpr21227};
        for (int k = 0; k < 7; ++k) colTotals_[ColAFP21227 + k] += v21227[k];
      }
      pon(ColIndemTE, FldNum(rs, "IndemTE"), false);

      // Social-law charges L, whole at each step.
      int64_t l = APesos(segAcc + FldNum(rs, "SegCesEmpl"));
      l = APesos(static_cast<double>(l) + acc21227 + scEmpr21227);
      const int32_t a = APesos(FldNum(rs, "APV") + FldNum(rs, "ApvcEmpl"));
      // e is the part of APV plus employee APVC above 50 UF. For example, 2000000 at a UF value of
      // 35000 caps at 1750000, so e is 250000.
      const int32_t e = APesos(a - MinOfDbl(a, 50 * valorUF));
      // Both SIS contributions are charged unless the employee is patronal and the company's
      // NoDescSisPat option is off.
      if (!patronal || descSis) l = APesos(static_cast<double>(l) + cotSisEmpr + cotSisEmpl + sis21227);
      if (!tipos.isEmpty() && soloReduccion)
        l = APesos(static_cast<double>(l) + afp21227 + scTrab21227);
      else
        l = APesos(static_cast<double>(l) + afp21227 + salud21227 + scTrab21227);
      l = APesos(static_cast<double>(l) + FldNum(rs, "ApvcEmpr") + FldNum(rs, "DepConv") + e);
      pon(ColLeyesSociales, static_cast<double>(l), true);
      // Company cost is total earnings plus the employer's SIS, accident and unemployment
      // insurance, the heavy-work contribution and the all-event indemnity, including their Law
      // 21.227 amounts.
      const int32_t costo =
          APesos(FldNum(rs, "TotalHaberes") + cotSisEmpr + sis21227 + segAcc + acc21227 +
                 FldNum(rs, "SegCesEmpl") + scEmpr21227 + FldNum(rs, "CotTPesado") + FldNum(rs, "IndemTE"));
      pon(ColCostoEmpresa, costo, true);

      RsPtr rc = OpenRsParams(gDbConn, kSqlCredCaja, {static_cast<int>(gIdEmpresa), idEmpl, am}, true);
      for (; rc && !rc->Eof(); rc->MoveNext()) {
        const int t = static_cast<int>(FldNum(rc, "TipoDesc"));
        if (t < 0 || t > 4) continue;
        pon(ColCCAFCredPers + t, RedondeaDec(FldNum(rc, "ValorCuota"), 0), false);
      }
      if (rc) CloseRs(rc);

      if (verNomb) {
        // The AFP tally adds the same amount shown as the pension contribution, and Cuenta2 is
        // also keyed by AFP. The Isapre tally takes the full Isapre amount, additional included.
        AddInstResumen(accAFP_, static_cast<int32_t>(FldNum(rs, "idAFP")), TextoCampo(rs, "NombAFP"), p);
        AddInstResumen(accCta2_, static_cast<int32_t>(FldNum(rs, "idAFP")), TextoCampo(rs, "NombAFP"),
                       APesos(FldNum(rs, "AFPCuenta2")));
        AddInstResumen(accIsapre_, idIsapre, TextoCampo(rs, "NombIsapre"), APesos(FldNum(rs, "Isapre")));
      }

      // Anticipos are passed -1 as the UF value, so they are never converted. Loans, bonuses and
      // discounts use the month's UF, and the bonuses and discounts also receive the days for
      // their proportional rules.
      SumItemsEmpl(QStringLiteral("Anticipos"), am, idEmpl, row, inicio[0], g[0], -1);
      SumItemsEmpl(QStringLiteral("Prestamos"), am, idEmpl, row, inicio[1], g[1], valorUF);
      SumBonosEmpl(1, am, idEmpl, row, inicio[2], g[2], valorUF, dias);
      SumBonosEmpl(2, am, idEmpl, row, inicio[3], g[3], valorUF, dias);
      SumDescuentosEmpl(am, idEmpl, row, inicio[4], g[4], valorUF, dias);
      SumCCAdvEmpl(am, idEmpl, row, inicio[5], g[5]);
    }
    // The limit is checked after each filled row. That row is still counted, then the search stops
    // and keeps what is loaded.
    if (GridCellLimit(grid_, false)) {
      MsgAviso(kMsgCeldas, MsgStyle::Exclamation);
      ++row;
      break;
    }
    ++row;
  }
  if (rs) CloseRs(rs);

  // The count is of rows, which means employee-months in annual mode.
  nEmpl_ = row - grid_->FixedRows();
  for (int c = 0; c < gridTot_->Cols(); ++c) gridTot_->SetTextMatrix(0, c, QString());
  gridTot_->SetTextMatrix(0, ColNombre, QStringLiteral("Totales"));
  gridTot_->SetTextMatrix(0, ColRut, Amount0(nEmpl_) + QLatin1Char(' '));
  // Totals are written only for right-aligned columns from ColSueldoBase on, leaving out the two
  // date columns.
  for (int c = ColSueldoBase; c < gridTot_->Cols(); ++c)
    if (grid_->ColAlignment(c) == GridAlign::Right && c != ColFCalculo && c != ColFVersion)
      gridTot_->SetTextMatrix(0, c, Amount0(colTotals_[c]));
  // An empty result keeps one blank row under the headings.
  if (grid_->Rows() == grid_->FixedRows()) grid_->SetRows(grid_->FixedRows() + 1);
  GridFillRows(grid_, 1);
  grid_->SetTopRow(grid_->FixedRows());
  grid_->SetLeftCol(grid_->FixedCols());
  grid_->SetRedraw(true);
  LayoutTot();
}

// ---------------------------------------------------------------- summary, copy

QString FrmPlanillaMensual::TituloCtrlC() const {
  // The heading of the copied text: the caption, then the month with the year and the cost centre,
  // separated by tabs on a second line.
  return BaseCaption() + QStringLiteral("\r\n") + QStringLiteral("Mes:\t") + cbMes_->Text() + QLatin1Char(' ') +
         cbAno_->Text() + QStringLiteral("\t\tC. Costo:\t") + cbCCosto_->Text();
}

// Adds a spacer line, then one line per used slot up to the first Id 0, showing name, count and
// amount, for example "AFP <name>  (3)". The entry whose id equals excepcion (Isapre 1 in
// Conceptos) is shown without the label.
void FrmPlanillaMensual::PutInstResumen(ResLibConceptos& t, const std::vector<InstResumenRec>& acc, const QString& label,
                                        int32_t excepcion) {
  t.push_back({QStringLiteral("  "), QString()});
  for (const InstResumenRec& r : acc) {
    if (r.Id == 0) break;
    const QString pre = r.Id == excepcion ? QString() : label + QLatin1Char(' ');
    t.push_back({pre + r.Nombre + QStringLiteral("  (") + QString::number(r.Cantidad) + QStringLiteral(")"),
                 Amount0(static_cast<double>(r.Monto))});
  }
}

// Lists the employee count, then every column from ColSueldoBase on that has a heading and a
// non-empty total, so hidden name columns and the date columns are left out. With the names option
// on, the AFP, Isapre and Cuenta2 tallies follow, and a blank pair closes the list.
ResLibConceptos FrmPlanillaMensual::Conceptos() const {
  ResLibConceptos t;
  t.push_back({QStringLiteral("Número de empleados"), QString::number(nEmpl_)});
  for (int c = ColSueldoBase; c < grid_->Cols(); ++c) {
    const QString h0 = grid_->TextMatrix(0, c), h1 = grid_->TextMatrix(1, c);
    if (h0.isEmpty() && h1.isEmpty()) continue;
    if (c >= gridTot_->Cols() || gridTot_->TextMatrix(0, c).isEmpty()) continue;
    t.push_back({h0 + QLatin1Char(' ') + h1, gridTot_->TextMatrix(0, c)});
  }
  if (chVerNomb_->Value() == 1) {
    PutInstResumen(t, accAFP_, QStringLiteral("AFP"), 0);
    PutInstResumen(t, accIsapre_, QStringLiteral("Isapre"), 1);
    PutInstResumen(t, accCta2_, QStringLiteral("Cta2"), 0);
  }
  t.push_back({QString(), QString()});
  return t;
}

void FrmPlanillaMensual::BtResumenClick() {
  // Beeps instead of opening when there is no data, or when the shown result no longer matches the
  // selection (for example after switching the names option on).
  if (SinDatos() || Pendiente()) {
    Beep();
    return;
  }
  FrmResLibRemu f(this);
  f.FView(static_cast<int16_t>(LstCurItemDataDef(cbMes_, -1)), static_cast<int16_t>(LstCurItemDataDef(cbAno_, -1)),
          static_cast<int16_t>(LstCurItemDataDef(cbCCosto_, -1)), cbCCosto_->Text(),
          QStringLiteral("Resumen ") + windowTitle(), Conceptos());
}
