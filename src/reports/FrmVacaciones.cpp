/*
 * Lists the vacation balance of each employee on the selected month's payroll. The constructor
 * adds the "Vigentes" check and a label showing the cut-off date, and sends the print button to
 * BtPrtClick. LoadReport runs one query over Empleados joined to that month's Sueldos row. For
 * each employee it computes the accrued and progressive days and the days used, then writes the
 * balance. The label is cleared whenever the year, the month or the check changes, so it shows
 * only the cut-off of the last load.
 */
#include "FrmVacaciones.h"

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PrtGridSrc.h"
#include "Rut.h"
#include "Vacaciones.h"
#include "ValoresMes.h"

namespace {

constexpr int kColsVac = 11;
// Column 10 has an empty title and width 0. Alignment is set only for the columns before it, and
// AjustaPrt hands its index to the printer as FmtCol.
constexpr int kColFmtVac = 10;

}  // namespace

FrmVacaciones::FrmVacaciones(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmVacaciones"),
                 [] {
                   ReporteDef d;
                   d.caption = QStringLiteral("Vacaciones");
                   d.conCCosto = false;
                   d.colClave = -1;
                   d.ctrlC = CtrlCopia::P;
                   d.fixedCols = 1;
                   return d;
                 }(),
                 parent) {
  gridTot_->hide();  // no totals
  ck_Vig = new CheckBox(QStringLiteral("ck_Vig"), QStringLiteral("Vigentes"), this);
  ck_Vig->setToolTip(QStringLiteral("Sólo vigentes"));
  AddSelector(ck_Vig);
  La_Vacac = new Label(QStringLiteral("La_Vacac"), QString(), this);
  La_Vacac->SetForeColor(0xC00000);
  AddSelector(La_Vacac);
  connect(ck_Vig, &CheckBox::Click, this, [this] { SetEstado(false); });
  for (ComboBox* cb : {cbAno_, cbMes_}) connect(cb, &ComboBox::Click, this, [this] { La_Vacac->setText(QString()); });
  connect(ck_Vig, &CheckBox::Click, this, [this] { La_Vacac->setText(QString()); });
  // Print first asks for legal-size paper on a wide grid.
  btPrt_->disconnect();
  connect(btPrt_, &QPushButton::clicked, this, [this] { BtPrtClick(); });
}

int ShowFrmVacaciones(QWidget* parent) { return AbreReporte<FrmVacaciones>(parent); }

void FrmVacaciones::SetupGrid() {
  grid_->SetCols(kColsVac);
  GridStdAlign(GridRef(grid_), false);
  const struct {
    const char* titulo;
    int ancho, alin;
  } cols[kColsVac] = {{"Nombre", 2800, GridAlign::Left},
                      {"RUT", AnchoRutTwips(grid_), GridAlign::Right},
                      {"F. Rec. Vac.", 1100, GridAlign::Right},
                      {"F. Ingreso", 1100, GridAlign::Right},
                      {"F. Termino", 1100, GridAlign::Right},
                      {"+ Deveng.", -1, GridAlign::Right},
                      {"+ Progresiv.", -1, GridAlign::Right},
                      {"- Usa. Prev.", -1, GridAlign::Right},
                      {"- Usados", -1, GridAlign::Right},
                      {"= Saldo", -1, GridAlign::Right},
                      {"", 0, 0}};
  for (int c = 0; c < kColsVac; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].titulo));
    // A width of -1 leaves the column's current width as it is.
    if (cols[c].ancho >= 0) grid_->SetColWidth(c, cols[c].ancho);
    if (c < kColFmtVac) grid_->SetColAlignment(c, cols[c].alin);
  }
}

void FrmVacaciones::LoadReport() {
  const long ano = LstCurItemDataDef(cbAno_, -1), mes = LstCurItemDataDef(cbMes_, -1);
  // The cut-off is the last day of the month. For example, 2023 and 12 give mesSig 202401, and the
  // serial of 1 January 2024 minus one is 31 December 2023.
  const long mesSig = mes == 12 ? (ano + 1) * 100 + 1 : ano * 100 + mes + 1;
  const long finMes = DiaSerial(static_cast<int>(mesSig / 100), static_cast<int>(mesSig % 100), 1) - 1;
  La_Vacac->setText(QStringLiteral("Vacaciones hasta ") + FmtFechaLarga(finMes, 1));
  // Employees who ended before 1 January of the year are left out; those who ended during the year
  // stay.
  const long iniAno = DiaSerial(static_cast<int>(ano), 1, 1);
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
  // The s.AnoMes test in WHERE keeps only employees with a salary row for the month. FIngreso >
  // 100 drops those with no hire date.
  QString sql = QStringLiteral("SELECT Empleados.idEmpl, ") + nombre +
                QStringLiteral(" as Nombre, RUT, AnosPrevios, MesesPrevios, FIngreso, FTermino, FRecVacac, VacaUsadas, "
                               "AjVacaProg, BaseVacaAnual"
                               " FROM Empleados LEFT JOIN Sueldos as s ON Empleados.idEmpresa=s.idEmpresa And "
                               "Empleados.idEmpl=s.idEmpl"
                               " WHERE Empleados.idEmpresa=") +
                StrNum(gIdEmpresa) + QStringLiteral(" AND NoLibroRemu=0 And FIngreso > 100") +
                QStringLiteral(" And (FTermino IS NULL OR FTermino =0 OR FTermino >=") + StrNum(iniAno) +
                QStringLiteral(")") + QStringLiteral(" And s.AnoMes=") + StrNum(ano * 100 + mes);
  sql += SqlEmplVisibles({.ccosto = QStringLiteral("s")});
  if (ck_Vig->Value() != 0) sql += QStringLiteral(" AND Empleados.Activo <> 0");
  sql += QStringLiteral(" ORDER BY ") + nombre + QStringLiteral(", RUT");

  grid_->SetRedraw(false);
  // The grid goes back to its fixed rows, and each record appends one row.
  grid_->SetRows(grid_->FixedRows());
  RsPtr rs = OpenRs(gDbConn, sql);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const auto n = [&rs](const char* c) { return FldVal(rs, QString::fromLatin1(c)).toDouble(); };
    const int r = grid_->Rows();
    grid_->SetRows(r + 1);
    const long ingreso = static_cast<long>(n("FIngreso")), termino = static_cast<long>(n("FTermino")),
               rec = static_cast<long>(n("FRecVacac"));
    grid_->SetTextMatrix(r, 0, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    grid_->SetTextMatrix(r, 1, FmtRut(n("RUT")));
    grid_->SetTextMatrix(r, 2, FmtFechaLarga(rec, 0));
    grid_->SetTextMatrix(r, 3, FmtFechaLarga(ingreso, 0));
    grid_->SetTextMatrix(r, 4, FmtFechaLarga(termino, 0));
    const Field& usaPrev = rs->Fields(QStringLiteral("VacaUsadas"));
    grid_->SetTextMatrix(r, 7, usaPrev.IsNull() ? QString() : FmtFldVal(usaPrev, QString()));
    // Accrual counts from FRecVacac when it holds a date (above 1000), otherwise from the hire
    // date.
    const long desde = rec > 1000 ? rec : ingreso;
    // Accrual ends at the termination date when it is set and not after the cut-off, otherwise at
    // the cut-off.
    const long hasta = termino > 100 && termino <= finMes ? termino : finMes;
    // prog and ult are filled in by DiasVacacionesDevengados; prog goes into the progressive-days
    // column.
    int16_t prog = 0, ult = 0;
    const double dev =
        DiasVacacionesDevengados(static_cast<int32_t>(desde), static_cast<uint8_t>(n("AnosPrevios")),
                                 static_cast<int16_t>(n("MesesPrevios")), static_cast<int32_t>(hasta),
                                 static_cast<int16_t>(n("AjVacaProg")), static_cast<uint8_t>(n("BaseVacaAnual")), prog, ult);
    // Used days are counted from the hire date to the cut-off.
    const double usados = DiasVacacionesUsados(static_cast<int32_t>(n("idEmpl")), static_cast<int32_t>(ingreso),
                                               static_cast<int32_t>(finMes));
    grid_->SetTextMatrix(r, 5, FmtMontoPayroll(dev, 2));
    grid_->SetTextMatrix(r, 6, StrNum(prog));
    grid_->SetTextMatrix(r, 8, StrNumRegional(usados));
    // Balance = progressive + accrued - used before - used. For example, 2 + 15.5 - 3 - 10 = 4.5.
    // VacaUsadas is cut to whole days here, and a null value counts as 0.
    grid_->SetTextMatrix(r, 9, FmtMontoPayroll(prog + dev - static_cast<long>(n("VacaUsadas")) - usados, 2));
  }
  if (rs) CloseRs(rs);
  // When there are no employees, one empty row is kept below the headings.
  if (grid_->Rows() == grid_->FixedRows()) grid_->SetRows(grid_->FixedRows() + 1);
  GridFillRows(GridRef(grid_), 1);
  grid_->SetRedraw(true);
}

QStringList FrmVacaciones::LineasCopia() const { return {La_Vacac->text()}; }

void FrmVacaciones::AjustaPrt(ClsPrtFlxGrid& prt) { prt.FmtCol = kColFmtVac; }

// Printing stops when there is no data or a load is pending.
void FrmVacaciones::BtPrtClick() {
  if (SinDatos() || Pendiente()) return;
  int ancho = 0;
  for (int c = 0; c < grid_->Cols(); ++c) ancho += grid_->ColWidth(c);
  // A total column width of 15000 twips or more asks for legal-size paper, and the user can
  // cancel.
  if (ancho >= 15000 &&
      MsgAviso(QStringLiteral("Este informe debe imprimirse en hoja oficio. Asegúrese de tener configurada la impresora "
                              "para tal efecto.") +
                   kCrLf + kCrLf + QStringLiteral("¿Desea continuar?"),
               MsgStyle::Question | MsgStyle::YesNo) != MsgResult::Yes)
    return;
  // At 12000 twips or more the page is printed in landscape.
  def_.apaisado = ancho >= 12000;
  Imprimir();
}
