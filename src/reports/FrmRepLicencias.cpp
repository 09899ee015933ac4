/*
 * Builds the days report on the report frame. The constructor swaps the month choosers for two
 * date boxes with calendar buttons and a list of kinds, moves the search button after them and
 * adds three total boxes. SetupGrid lays out five columns, sets the period to the current month
 * and fills the kind list. LoadRepDias, reached through Cargar, checks the dates, builds one
 * parameterised query over Licencias or DiasLibres, and fills one row per record while adding up
 * the totals. Any edit to a date or the kind calls SetEstado(false), and CopyText titles the
 * clipboard with the kind and the period.
 */
#include "FrmRepLicencias.h"

#include <QDate>
#include <QLayout>

#include "AppState.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DiasTrab.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FrmCalendar.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"
#include "SisListas.h"

namespace {

constexpr int kColsLicencias = 5;
// Item data of the Licencias entry, kept apart from the day-off kinds 4 to 6 so one list can hold
// both; it is also the default when nothing is selected.
constexpr int kListaLicencias = 10;

// A read-only total box at most 900 twips wide.
TextBox* CajaTotal(const char* nombre, QWidget* parent) {
  auto* t = new TextBox(QString::fromLatin1(nombre), parent);
  t->SetLocked(true);
  t->setMaximumWidth(TwipsToPx(900));
  return t;
}

}  // namespace

FrmRepLicencias::FrmRepLicencias(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmRepLicencias"),
                 [] {
                   ReporteDef d;
                   // Frame settings: no company in the caption, no cost-centre chooser, no search
                   // when the window opens, and copy mode P.
                   d.caption = QStringLiteral("Reporte de Días");
                   d.captionEmpresa = false;
                   d.conCCosto = false;
                   d.colClave = -1;
                   d.ctrlC = CtrlCopia::P;
                   d.buscaAlAbrir = false;
                   return d;
                 }(),
                 parent) {
  // Totals go to the three boxes, not to the totals grid.
  gridTot_->hide();
  // A period of two dates instead of a month; no print; closed by its close box.
  for (QWidget* w : {static_cast<QWidget*>(cbAno_), static_cast<QWidget*>(cbMes_), static_cast<QWidget*>(btPrt_),
                     static_cast<QWidget*>(btClose_)})
    w->hide();
  for (const char* l : {"Label1_0", "Label1_1"})
    if (auto* w = findChild<QWidget*>(QString::fromLatin1(l))) w->hide();
  AddSelector(new Label(QStringLiteral("Label2"), QStringLiteral("Período:"), this));
  // Two date boxes, From and To, each with a calendar button. Typing is limited by KeyFiltFecha,
  // and focus changes go through DateTxtGotFocus and DateTxtLostFocus.
  for (int i = 0; i < 2; ++i) {
    TextBox* t = tx_Fecha[i] = new TextBox(QStringLiteral("tx_Fecha(%1)").arg(i), this);
    t->SetKeyFilter(KeyFiltFecha);
    t->setMinimumWidth(TwipsToPx(1300));
    t->setMaximumWidth(TwipsToPx(1500));
    AddSelector(t);
    Bt_Fecha[i] = new CommandButton(QStringLiteral("Bt_Fecha(%1)").arg(i), QStringLiteral("v"), this);
    Bt_Fecha[i]->setFixedWidth(22);
    Bt_Fecha[i]->setAutoDefault(false);
    AddSelector(Bt_Fecha[i]);
    connect(t, &TextBox::GotFocus, this, [t] { DateTxtGotFocus(t); });
    connect(t, &TextBox::LostFocus, this, [t] { DateTxtLostFocus(t, false); });
    connect(t, &TextBox::Change, this, [this] { SetEstado(false); });
    // The calendar writes the picked date into its own box.
    connect(Bt_Fecha[i], &QPushButton::clicked, this, [this, t] {
      FrmCalendar cal(this);
      cal.TxSelDate(t, true, false);
    });
  }
  cb_TList = new ComboBox(QStringLiteral("cb_TList"), this);
  AddSelector(cb_TList);
  connect(cb_TList, &ComboBox::Click, this, [this] { SetEstado(false); });
  // The search button after the choices.
  frame1_->layout()->removeWidget(btBuscar_);
  AddSelector(btBuscar_);
  AddSelector(new Label(QStringLiteral("Label3"), QStringLiteral("Empleados:"), this));
  AddSelector(tx_nEmpl = CajaTotal("tx_nEmpl", this));
  AddSelector(new Label(QStringLiteral("Label4"), QStringLiteral("Días:"), this));
  AddSelector(tx_nDias = CajaTotal("tx_nDias", this));
  AddSelector(new Label(QStringLiteral("Label5"), QStringLiteral("Hábiles:"), this));
  AddSelector(tx_nHab = CajaTotal("tx_nHab", this));
  resize(TwipsToPx(12000), TwipsToPx(6600));
}

int ShowFrmRepLicencias(QWidget* parent) { return AbreReporteEmpresa<FrmRepLicencias>(parent); }

void FrmRepLicencias::SetupGrid() {
  grid_->SetCols(kColsLicencias);
  GridStdAlign(GridRef(grid_), false);
  const struct {
    const char* titulo;
    int ancho, alin;
  } cols[kColsLicencias] = {
      {"Empleado", 3500, 1}, {"Rut", -1, 7}, {"Desde", 1050, 7}, {"Días", 700, 7}, {"Hábiles", 700, 7}};
  for (int c = 0; c < kColsLicencias; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].titulo));
    grid_->SetColWidth(c, cols[c].ancho < 0 ? AnchoRutTwips(grid_) : cols[c].ancho);  // -1: the RUTs
    grid_->SetColAlignment(c, cols[c].alin);
  }
  // The calendar month of today.
  const QDate hoy = DayNumToDate(HoyDayNum());
  // First day of today's month; To gets the day before the first of next month. On 15 Mar 2024
  // this gives 1 Mar to 31 Mar 2024.
  const QDate primero(hoy.year(), hoy.month(), 1);
  SetDateTxt(tx_Fecha[0], DateToDayNum(primero));
  SetDateTxt(tx_Fecha[1], DateToDayNum(primero.addMonths(1)) - 1);
  cb_TList->Clear();
  LstAddItem(cb_TList, QStringLiteral("Licencias"), kListaLicencias, true);
  // Day-off kinds 4, 5 and 6 of TxtTipoDiaLibre, each with its index as item data.
  for (int k = 4; k <= 6; ++k) LstAddItem(cb_TList, TxtTipoDiaLibre[static_cast<size_t>(k)], k);
}

void FrmRepLicencias::LoadRepDias() {
  const long desde = GetDateTxt(tx_Fecha[0], false);
  const long hasta = GetDateTxt(tx_Fecha[1], false);
  // Reversed dates give a warning, set sinResultado_ and run no query.
  if (desde > hasta) {
    MsgAviso(QStringLiteral("El orden de las fechas es incorrecto."), MsgStyle::Exclamation);
    sinResultado_ = true;
    return;
  }
  const int tipo = static_cast<int>(LstCurItemDataDef(cb_TList, kListaLicencias));
  // lic picks the table; the other kinds also filter DiasLibres by Tipo.
  const bool lic = tipo == kListaLicencias;
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("e"), false);
  QString sql = QStringLiteral("SELECT ") + nombre + QStringLiteral(" as Nombre, e.Rut, l.AnoMes, l.DiaInicio, l.nDias");
  // Stored working days are read only for days off; for leaves they are worked out per row.
  if (!lic) sql += QStringLiteral(", l.nHabiles");
  sql += QStringLiteral(" FROM (") + (lic ? QStringLiteral("Licencias") : QStringLiteral("DiasLibres")) +
         QStringLiteral(" as l INNER JOIN Empleados as e ON l.idEmpresa=e.idEmpresa And l.idEmpl=e.idEmpl)"
                        " LEFT JOIN Sueldos as s ON l.idEmpresa=s.idEmpresa AND l.idEmpl=s.idEmpl AND "
                        "l.AnoMes=s.AnoMes"
                        " WHERE l.idEmpresa = ?");
  // Parameters follow the order of the ? marks: the company, the kind for a day-off, then the six
  // period bounds.
  QVariantList val{V(gIdEmpresa)};
  if (!lic) {
    sql += QStringLiteral(" And l.Tipo = ?");
    val << V(tipo);
  }
  // Whole rows within the period: the first day on or after From, the last
  // day on or before To.
  const QDate d = DayNumToDate(desde), h = DayNumToDate(hasta);
  // Dates are split into year-month and day to match the stored AnoMes and DiaInicio. From 10 Mar
  // 2024 gives 202403 and 10. A From of 0 or less gives 0 and 0, which lets every row pass the
  // lower bound.
  const long mesD = desde > 0 ? d.year() * 100 + d.month() : 0, diaD = desde > 0 ? d.day() : 0;
  const long mesH = hasta > 0 ? h.year() * 100 + h.month() : 0, diaH = hasta > 0 ? h.day() : 0;
  // With From 10 Mar, a 202403 row starting on day 12 passes. With To 20 Apr, a 202404 row from
  // day 18 for 5 days ends on day 22 and is dropped. The end check applies only to rows that start
  // in To's month.
  sql += QStringLiteral(" And (l.AnoMes > ? Or (l.AnoMes = ? And l.DiaInicio >= ?))"
                        " And (l.AnoMes < ? Or (l.AnoMes = ? And l.DiaInicio + l.nDias - 1 <= ?))");
  val << V(mesD) << V(mesD) << V(diaD) << V(mesH) << V(mesH) << V(diaH);
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("e")});
  // Cost-centre restriction through the salary row of the record's month, with -1 for no chosen
  // centre.
  sql += SqlFiltroCCosto(-1, QStringLiteral("s"));
  // Ordered by name, so the rows of one employee sit together for the count below.
  sql += QStringLiteral(" ORDER BY ") + nombre + QStringLiteral(", l.AnoMes, l.DiaInicio");

  grid_->SetRedraw(false);
  grid_->SetRows(grid_->FixedRows() + 1);
  for (int c = 0; c < kColsLicencias; ++c) grid_->SetTextMatrix(grid_->FixedRows(), c, QString());
  int r = grid_->FixedRows();
  // Running sums of employees, days and working days.
  int32_t nEmpl = 0, nDias = 0, nHab = 0;
  QString rutAnt;
  if (RsPtr rs = OpenRsParams(gDbConn, sql, val)) {
    for (; !rs->Eof(); rs->MoveNext(), ++r) {
      // The grid grows five rows at a time whenever a record would land on its last row.
      if (r >= grid_->Rows() - 1) grid_->SetRows(r + 5);
      const long anoMes = FldVal(rs, QStringLiteral("AnoMes")).toLongLong();
      const long dia = FldVal(rs, QStringLiteral("DiaInicio")).toLongLong();
      const auto dias = static_cast<int32_t>(FldVal(rs, QStringLiteral("nDias")).toDouble());
      // Serial of the first day: AnoMes 202403 and DiaInicio 12 give 12 Mar 2024.
      const long primero = DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), static_cast<int>(dia));
      // Leaves count working days from the first to the last day, both included; a 5-day leave
      // from 12 Mar 2024 spans 12 to 16 Mar.
      const int32_t hab = lic ? DiasHabilesEntre(static_cast<int32_t>(primero), static_cast<int32_t>(primero + dias - 1))
                              : static_cast<int32_t>(FldVal(rs, QStringLiteral("nHabiles")).toDouble());
      const QString rut = FldVal(rs, QStringLiteral("Rut")).toString().trimmed();
      grid_->SetTextMatrix(r, 0, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
      grid_->SetTextMatrix(r, 1, FmtRut(rut.toDouble()));
      grid_->SetTextMatrix(r, 2, FmtDateOrEmpty(primero, QStringLiteral("dd mmm yyyy")));
      grid_->SetTextMatrix(r, 3, QString::number(dias));
      grid_->SetTextMatrix(r, 4, QString::number(hab));
      // One employee for the rows of one RUT next to one another.
      if (r == grid_->FixedRows() || rut != rutAnt) ++nEmpl;
      // Rows A, A, B count 2 employees; A, B, A would count 3.
      rutAnt = rut;
      nDias += dias;
      nHab += hab;
    }
    CloseRs(rs);
  }
  GridFillRows(GridRef(grid_), 0);
  // Scrolls back to the first data row after a reload.
  grid_->SetTopRow(grid_->FixedRows());
  grid_->SetRedraw(true);
  tx_nEmpl->SetText(QString::number(nEmpl));
  tx_nDias->SetText(QString::number(nDias));
  tx_nHab->SetText(QString::number(nHab));
}

QString FrmRepLicencias::CopyText() const {
  // Title: the caption and kind, then on a second line the two dates as typed, separated by a tab.
  const QString titulo = def_.caption + QLatin1Char(' ') + cb_TList->Text() + QStringLiteral("\r\nPeríodo\t") +
                         tx_Fecha[0]->Text() + QLatin1Char('\t') + tx_Fecha[1]->Text();
  return GridClipText(GridRef(grid_), titulo, false, -1, false, false);
}
