/*
 * Shows, for one employee and a calendar year or all years, the days not worked (medical leaves
 * and the kinds of days off), with the vacation account under the list. The constructor replaces
 * the month chooser with an employee list, an active-only box, a vacation-year list and a kind
 * list, and builds the account frame. SetupGrid fills those lists, sets finMes_ to the last day of
 * the working month and lays out seven columns. LoadReport first runs LoadCuenta, which reads the
 * employee row, fills the account boxes and returns VacaUsadas. It then queries Licencias and
 * DiasLibres, lists the rows and sums the vacation working days. SetupGrid must run before
 * LoadCuenta, which reads finMes_.
 */
#include "FrmRepNoTrab.h"

#include <QDate>
#include <QGridLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplCombos.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LstUtil.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "PrtGridSrc.h"
#include "SisListas.h"
#include "Vacaciones.h"
#include "ValoresMes.h"

namespace {

constexpr int kColsNoTrab = 7;
// Item data of the Licencias entry in Cb_Tipo; only this choice reads Licencias alone.
constexpr int kTipoLicencias = 0;
constexpr int kTodos = -1;
// Day-off kind for vacations: only these rows fill the year column and add to the used vacation
// days.
constexpr int kVacaciones = 1;

// "0.##": at most two decimals, none when whole.
QString Dec2(double v) { return StrNumRegional(RedondeaDec(v, 2)); }

// Caption of a row's kind: -1 for leaves, otherwise the named TxtTipoDiaLibre entry, or the bare
// code when the index is out of range or has no name.
QString NombreTipo(int tipo) {
  if (tipo == kTodos) return QStringLiteral("Licencia médica");
  if (tipo >= 0 && tipo < static_cast<int>(TxtTipoDiaLibre.size()) && !TxtTipoDiaLibre[size_t(tipo)].isEmpty())
    return TxtTipoDiaLibre[size_t(tipo)];
  return StrNum(tipo);  // a kind without a name shows its code
}

}  // namespace

FrmRepNoTrab::FrmRepNoTrab(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmRepNoTrab"),
                 [] {
                   ReporteDef d;
                   d.caption = QStringLiteral("Reporte de Días No Trabajados");
                   d.captionEmpresa = false;
                   d.conCCosto = false;
                   d.colClave = -1;
                   d.ctrlC = CtrlCopia::P;
                   return d;
                 }(),
                 parent) {
  // A year report of one employee: no month list.
  cbMes_->hide();
  // Label1_1 belonged to the month list; Label1_0 now names the calendar year.
  if (auto* l = findChild<QWidget*>(QStringLiteral("Label1_1"))) l->hide();
  if (auto* l = findChild<Label*>(QStringLiteral("Label1_0"))) l->setText(QStringLiteral("Año Calend:"));
  gridTot_->hide();
  auto* fl = frame1_->layout();
  auto* lEmpl = new Label(QStringLiteral("Label2"), QStringLiteral("Empleado:"), frame1_);
  Cb_Empleados = new ComboBox(QStringLiteral("Cb_Empleados"), frame1_);
  Cb_Empleados->setMinimumWidth(TwipsToPx(3500));
  Ck_Activos = new CheckBox(QStringLiteral("Ck_Activos"), QStringLiteral("Vigentes"), frame1_);
  Ck_Activos->setLayoutDirection(Qt::RightToLeft);  // the caption left of the box
  // Active employees by default.
  Ck_Activos->SetValue(1);
  // Employee caption, list and box go to the front of the frame's row; with a layout that is not a
  // box layout they are created but not placed.
  if (auto* hl = qobject_cast<QBoxLayout*>(fl)) {
    hl->insertWidget(0, lEmpl);
    hl->insertWidget(1, Cb_Empleados);
    hl->insertWidget(2, Ck_Activos);
  }
  AddSelector(new Label(QStringLiteral("Label3"), QStringLiteral("Año Vacac.:"), this));
  Cb_AnoVac = new ComboBox(QStringLiteral("Cb_AnoVac"), this);
  AddSelector(Cb_AnoVac);
  AddSelector(new Label(QStringLiteral("Label4"), QStringLiteral("Tipo:"), this));
  Cb_Tipo = new ComboBox(QStringLiteral("Cb_Tipo"), this);
  Cb_Tipo->setMinimumWidth(TwipsToPx(1900));
  AddSelector(Cb_Tipo);
  // The search button last.
  if (auto* hl = qobject_cast<QBoxLayout*>(fl)) {
    hl->removeWidget(btBuscar_);
    hl->addWidget(btBuscar_);
  }

  // The vacation account under the list.
  auto* fr = new Frame(QStringLiteral("Frame2"), QStringLiteral("Vacaciones"), this);
  auto* g = new QGridLayout(fr);
  // Read-only box with alignment code 1, at most 1600 twips wide.
  auto caja = [fr](const char* nombre) {
    auto* t = new TextBox(QString::fromLatin1(nombre), fr);
    t->SetLocked(true);
    t->SetAlignment(1);
    t->setMaximumWidth(TwipsToPx(1600));
    return t;
  };
  Tx_Vac = caja("Tx_Vac");
  Tx_UsadoDev = caja("Tx_UsadoDev");
  Tx_Saldo = caja("Tx_Saldo");
  // LoadCuenta replaces this text with the date the account runs to.
  La_Hasta = new Label(QStringLiteral("La_Hasta"), QStringLiteral("total hasta fin del mes actual."), fr);
  g->addWidget(new Label(QStringLiteral("Label5"), QStringLiteral("Días hábiles usados:"), fr), 0, 0);
  g->addWidget(Tx_Vac, 0, 1);
  g->addWidget(new Label(QStringLiteral("Label6"), QStringLiteral("según filtro seleccionado."), fr), 0, 2);
  g->addWidget(new Label(QStringLiteral("Label7"), QStringLiteral("Usado/ Devengado:"), fr), 1, 0);
  g->addWidget(Tx_UsadoDev, 1, 1);
  g->addWidget(La_Hasta, 1, 2);
  g->addWidget(new Label(QStringLiteral("Label8"), QStringLiteral("Saldo:"), fr), 1, 3);
  g->addWidget(Tx_Saldo, 1, 4);
  Tx_Info = new TextBoxML(QStringLiteral("Tx_Info"), fr);
  Tx_Info->SetLocked(true);
  Tx_Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Tx_Info->setMaximumHeight(TwipsToPx(1300));
  // The info box spans all five grid columns, and column 2 takes the spare width.
  g->addWidget(Tx_Info, 2, 0, 1, 5);
  g->setColumnStretch(2, 1);
  if (auto* col = qobject_cast<QVBoxLayout*>(layout())) col->addWidget(fr);

  for (ComboBox* cb : {Cb_Empleados, Cb_AnoVac}) connect(cb, &ComboBox::Click, this, [this] { SetEstado(false); });
  connect(Cb_Tipo, &ComboBox::Click, this, [this] {
    SetEstado(false);
    const long t = LstCurItemDataDef(Cb_Tipo, kTodos);
    Cb_AnoVac->setEnabled(t == kTodos || t == kVacaciones);
  });
  // Ticking rebuilds the employee list, passing the new tick value to FillCbEmplSel.
  connect(Ck_Activos, &CheckBox::Click, this, [this] {
    FillEmpleados();
    SetEstado(false);
  });
  resize(TwipsToPx(11400), TwipsToPx(8400));
}

int ShowFrmRepNoTrab(QWidget* parent) { return AbreReporte<FrmRepNoTrab>(parent); }

void FrmRepNoTrab::FillEmpleados() {
  Cb_Empleados->Clear();
  // The employees the user may see: the private roll only with that right,
  // restricted cost centres through their salary rows.
  FillCbEmplSel(Cb_Empleados, Ck_Activos->Value(), false, true, 0, 0, LstCurItemDataDef(cbAno_, -1), true, false,
                false, false);
}

void FrmRepNoTrab::SetupGrid() {
  // The load's lists (the frame filled the month and the calendar years).
  const long actual = gAnoMesActual != 0 ? gAnoMesActual : QDate::currentDate().year() * 100L + QDate::currentDate().month();
  // Proposed calendar year is the previous one in January, otherwise the current one: 202401 gives
  // 2023, and 202405 gives 2024.
  const int16_t anoProp = static_cast<int16_t>(actual % 100 == 1 ? actual / 100 - 1 : actual / 100);
  // The month after: 202412 gives 202501, and 202405 gives 202406.
  const long sig = actual % 100 == 12 ? (actual / 100 + 1) * 100 + 1 : actual + 1;
  // The day before the first of the next month, i.e. the last day of the working month: 31 May
  // 2024 for 202405.
  finMes_ = DiaSerial(static_cast<int>(sig / 100), static_cast<int>(sig % 100), 1) - 1;
  cbAno_->Clear();
  LstAddItem(cbAno_, QStringLiteral("(todos)"), -1, false);
  FillCbAnoEmpr(cbAno_, anoProp, 1);
  Cb_AnoVac->Clear();
  LstAddItem(Cb_AnoVac, QStringLiteral("(todos)"), -1, false);
  FillCbAnoEmpr(Cb_AnoVac, -1, 1);
  // All vacation years by default.
  LstSelItemData(Cb_AnoVac, -1);
  FillEmpleados();
  Cb_Tipo->Clear();
  LstAddItem(Cb_Tipo, QStringLiteral("(todos)"), kTodos, true);
  LstAddItem(Cb_Tipo, QStringLiteral("Licencias"), kTipoLicencias, false);
  // Named day-off kinds from index 1, each with its index as item data.
  for (size_t i = 1; i < TxtTipoDiaLibre.size(); ++i)
    if (!TxtTipoDiaLibre[i].isEmpty()) LstAddItem(Cb_Tipo, TxtTipoDiaLibre[i], static_cast<long>(i), false);

  grid_->SetCols(kColsNoTrab);
  GridStdAlign(GridRef(grid_), false);
  const struct {
    const char* titulo;
    int ancho, alin;
  } cols[kColsNoTrab] = {{"Desde", 1200, GridAlign::Right}, {"Hasta", 1200, GridAlign::Right},
                         {"Días", 900, GridAlign::Right},   {"Hábiles", 900, GridAlign::Right},
                         {"Tipo", 1900, GridAlign::Left},   {"Año", 700, GridAlign::Right},
                         {"", 0, GridAlign::Right}};
  for (int c = 0; c < kColsNoTrab; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].titulo));
    grid_->SetColWidth(c, cols[c].ancho);
    grid_->SetColAlignment(c, cols[c].alin);
  }
}

// The vacation account of the employee up to the working month's end.
void FrmRepNoTrab::LoadCuenta(long idEmpl, int16_t& vacaUsadas) {
  // Zero before the read, so a failed query leaves the caller with 0.
  vacaUsadas = 0;
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT FIngreso, AnosPrevios, MesesPrevios, VacaUsadas, FRecVacac, AjVacaProg, "
                                         "BaseVacaAnual, FTermino FROM Empleados WHERE idEmpresa=? AND idEmpl=?"),
                          {QVariant::fromValue<qlonglong>(gIdEmpresa), QVariant::fromValue<qlonglong>(idEmpl)});
  if (!rs) return;
  // All eight stay 0 when no employee row is found, so ingreso is 0 and the account stops there.
  double v[8] = {};
  const char* const nombres[8] = {"FIngreso",  "AnosPrevios", "MesesPrevios",  "VacaUsadas",
                                  "FRecVacac", "AjVacaProg",  "BaseVacaAnual", "FTermino"};
  if (!rs->Eof())
    for (int i = 0; i < 8; ++i) v[i] = FldVal(rs, QString::fromLatin1(nombres[i])).toDouble();
  CloseRs(rs);
  const long ingreso = static_cast<long>(v[0]), rec = static_cast<long>(v[4]), termino = static_cast<long>(v[7]);
  const auto anosPrev = static_cast<uint8_t>(v[1]), mesesPrev = static_cast<uint8_t>(v[2]),
             base = static_cast<uint8_t>(v[6]);
  vacaUsadas = static_cast<int16_t>(v[3]);
  const auto ajuste = static_cast<int16_t>(v[5]);
  // With no hire date, the account boxes are not touched.
  if (ingreso <= 0) return;
  // Working days used from hire up to the working month's end.
  const double usados = DiasVacacionesUsados(static_cast<int32_t>(idEmpl), static_cast<int32_t>(ingreso),
                                             static_cast<int32_t>(finMes_));
  const double total = vacaUsadas + usados;
  // The account ends at the termination date when that date is above 100 and not after finMes_;
  // otherwise it ends at finMes_.
  const long hasta = termino > 100 && termino <= finMes_ ? termino : finMes_;
  La_Hasta->setText(QStringLiteral("total hasta ") + FmtFechaLarga(hasta, 0) + QLatin1Char('.'));
  int16_t prog = 0, progUlt = 0;
  // Accrued days count from FRecVacac when it is above 1000, otherwise from hire. prog and progUlt
  // come back as the progressive days in total and in the last year.
  const double dev = DiasVacacionesDevengados(static_cast<int32_t>(rec > 1000 ? rec : ingreso), anosPrev, mesesPrev,
                                              static_cast<int32_t>(hasta), ajuste, base, prog, progUlt);
  QString info;
  // Each line starts with kCrLf; bases of 15 and 0 add no line.
  if (base != 15 && base != 0)
    info += kCrLf + QStringLiteral("Base de ") + StrNum(base) + QStringLiteral(" días de vacaciones anuales.");
  if (vacaUsadas > 0) {
    info += kCrLf + StrNum(vacaUsadas) + QStringLiteral(" días usados antes de ") + FmtFechaLarga(ingreso, 0);
    info += kCrLf + StrNumRegional(usados) + QStringLiteral(" días usados después de ") + FmtFechaLarga(ingreso, 0);
  }
  info += kCrLf + Dec2(dev) + QStringLiteral(" días de vacaciones devengados.");
  if (prog > 0) {
    if (anosPrev > 0) {
      info += kCrLf + StrNum(anosPrev) + QStringLiteral(" años cotizando antes de ingresar a la empresa.");
      // Only ten prior years count, so more than ten adds this note.
      if (anosPrev > 10) info += QStringLiteral(" Sólo se consideran ") + StrNum(10) + QStringLiteral(" años.");
    }
    info += kCrLf + StrNum(prog) + QStringLiteral(" días progresivos acumulados desde el año ") + StrNum(13) +
            QStringLiteral(" en la empresa.");
    info += kCrLf + QStringLiteral("El último año acumuló ") + StrNum(progUlt) + QStringLiteral(" días progresivos.");
  }
  // Drops the leading kCrLf.
  Tx_Info->SetText(info.mid(kCrLf.size()));
  // Used over accrued: 15 used, 18.75 accrued and 2 progressive show 15/ (18.75+2); with no
  // progressive days, 15/ 18.75.
  Tx_UsadoDev->SetText(prog > 0 ? StrNumRegional(total) + QStringLiteral("/ (") + Dec2(dev) +
                                      QLatin1Char('+') + StrNum(prog) + QLatin1Char(')')
                                : StrNumRegional(total) + QStringLiteral("/ ") + Dec2(dev));
  // Balance = progressive + accrued − used: 2 + 18.75 − 15 gives 5.75.
  Tx_Saldo->SetText(FmtMontoPayroll(prog + dev - total, 2));
}

void FrmRepNoTrab::LoadReport() {
  const long ano = LstCurItemDataDef(cbAno_, -1);
  const long idEmpl = LstCurItemDataDef(Cb_Empleados, -1);
  const long tipo = LstCurItemDataDef(Cb_Tipo, kTodos);
  const long anoVac = LstCurItemDataDef(Cb_AnoVac, -1);
  const QString calend = ano >= 1 ? QStringLiteral(" AND AnoMes BETWEEN ") + StrNum(ano) + QStringLiteral("01 AND ") +
                                        StrNum(ano) + QStringLiteral("12")
                                  : QString();
  int16_t vacaUsadas = 0;
  // The account runs first; it also returns VacaUsadas, which starts the vacation sum.
  LoadCuenta(idEmpl, vacaUsadas);

  // Company and employee filter shared by both tables, plus the calendar year when one is chosen.
  const QString emp = QStringLiteral(" WHERE idEmpresa=") + StrNum(gIdEmpresa) + QStringLiteral(" AND idEmpl=") +
                      StrNum(idEmpl) + calend;
  // Licences are shaped as DiasLibres rows, with 0 stored working days, Tipo -1 and the year taken
  // from AnoMes, so the two tables can be combined by UNION.
  const QString licencias = QStringLiteral(" SELECT AnoMes, DiaInicio, nDias, 0 as nHabiles, -1 as Tipo, ") +
                            SqlFloor(QStringLiteral("AnoMes/100"), gDbDialect) + QStringLiteral(" as Ano FROM Licencias") +
                            emp;
  QString sql;
  // Licencias alone; any other choice reads DiasLibres, restricted to one kind when tipo is above
  // 0.
  if (tipo == kTipoLicencias) {
    sql = licencias;
  } else {
    sql = QStringLiteral("SELECT AnoMes, DiaInicio, nDias, nHabiles, Tipo, Ano FROM DiasLibres") + emp;
    if (tipo > 0) sql += QStringLiteral(" AND Tipo = ") + StrNum(tipo);
    if ((tipo == kVacaciones || tipo == kTodos) && anoVac > 0) sql += QStringLiteral(" AND Ano=") + StrNum(anoVac);
    // UNION also drops identical rows from the combined list.
    if (tipo == kTodos) sql += QStringLiteral(" UNION") + licencias;
  }
  sql += QStringLiteral(" ORDER BY AnoMes, DiaInicio");

  // One blank data row before filling; rows are then added one by one.
  grid_->SetRows(grid_->FixedRows() + 1);
  for (int c = 0; c < kColsNoTrab; ++c) grid_->SetTextMatrix(grid_->FixedRows(), c, QString());
  int fila = grid_->FixedRows();
  // The vacation total starts from VacaUsadas.
  double sumaVac = vacaUsadas;
  RsPtr rs = OpenRs(gDbConn, sql);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const auto n = [&rs](const char* c) { return FldVal(rs, QString::fromLatin1(c)).toDouble(); };
    const long anoMes = static_cast<long>(n("AnoMes"));
    const int t = static_cast<int>(n("Tipo"));
    const long desde = DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100),
                                 static_cast<int>(n("DiaInicio")));
    if (fila >= grid_->Rows()) grid_->SetRows(fila + 1);
    grid_->SetTextMatrix(fila, 0, FmtFechaLarga(desde, 0));
    // Last day = first day + nDias − 1: 10 Mar for 5 days ends on 14 Mar.
    grid_->SetTextMatrix(fila, 1, FmtFechaLarga(desde + static_cast<long>(n("nDias")) - 1, 0));
    grid_->SetTextMatrix(fila, 2, StrNumRegional(n("nDias")));
    grid_->SetTextMatrix(fila, 3, StrNumRegional(n("nHabiles")));
    grid_->SetTextMatrix(fila, 4, NombreTipo(t));
    // The year column is filled only for vacations with a year above 0.
    grid_->SetTextMatrix(fila, 5, t == kVacaciones && n("Ano") > 0 ? StrNum(static_cast<long>(n("Ano"))) : QString());
    if (t == kVacaciones) sumaVac += n("nHabiles");
    ++fila;
  }
  if (rs) CloseRs(rs);
  // VacaUsadas plus the working days of the listed vacation rows, e.g. 3 + 5 + 2 = 10.
  Tx_Vac->SetText(FmtMontoPayroll(sumaVac, 2));
  GridFillRows(GridRef(grid_), 1);
}

// Copy lines: the employee, then the calendar year after a tab.
QStringList FrmRepNoTrab::LineasCopia() const {
  return {Cb_Empleados->Text(), QStringLiteral("Año\t") + cbAno_->Text()};
}

QStringList FrmRepNoTrab::TitulosPrt() const {
  QString anos = QStringLiteral("Año calendario: ") + cbAno_->Text();
  // The vacation year is added only when a specific year is chosen.
  if (LstCurItemDataDef(Cb_AnoVac, -1) > 0) anos += QStringLiteral(" - Año vacaciones: ") + Cb_AnoVac->Text();
  return {def_.caption, Cb_Empleados->Text(), anos};
}

void FrmRepNoTrab::AjustaPrt(ClsPrtFlxGrid& prt) {
  // Seven empty totals and no total lines, so the printout has no totals row.
  prt.Total(QStringList(kColsNoTrab, QString()));
  prt.NTotLines = 0;
}
