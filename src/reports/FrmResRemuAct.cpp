/*
 * Builds the yearly report of updated incomes per worker on top of FrmReporte, with a year and
 * cost-centre selection and an optional grouping by RUT. Each grid row holds a worker's annual
 * sums, the same sums multiplied by each month's update factor, a LetraJornada code and a net
 * figure for each month, and the days off. CalcRentasAct does the work in three passes: first the
 * monthly factors and UF-based caps, then the year's payslips with their last reliquidation, then
 * the days off. Totals go to the base class's gridTot_, and printing first asks the user to
 * confirm legal-size paper.
 */
#include "FrmResRemuAct.h"

#include <QHash>
#include <array>
#include <cmath>
#include <vector>

#include "AhorroRegB.h"
#include "AppState.h"
#include "Chequeos.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KovEnv.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollNum.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "PrtGridSrc.h"
#include "Rut.h"
#include "Tasas.h"
#include "Topes.h"
#include "Fechas.h"

namespace {

const QString kCaptionRentasAct = QStringLiteral("Resumen Rentas Actualizadas (F 1887)");
// Columns 21 to 32 are kColTipoMes plus the month and columns 34 to 45 are kColNetoMes plus the
// month. Column 33, shared by kColDias and kColNetoMes, is never a month and holds the days off.
// Column 46 holds the employee id with width 0.
constexpr int kColsRentasAct = 47, kColIdRentasAct = 46, kColTipoMes = 20, kColDias = 33, kColNetoMes = 33;

int32_t W(double v) { return APesos(v); }          // halves to even

}  // namespace

FrmResRemuAct::FrmResRemuAct(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmResRemuAct"),
                 [] {
                   // fixedRows 2 gives each column a two-line heading, and fixedCols 1 keeps the
                   // RUT column fixed while scrolling.
                   ReporteDef d;
                   d.caption = kCaptionRentasAct;
                   d.colClave = 0;
                   d.ctrlC = CtrlCopia::P;
                   d.apaisado = true;
                   d.fixedRows = 2;
                   d.fixedCols = 1;
                   return d;
                 }(),
                 parent) {
  // A year report: no month list.
  cbMes_->hide();
  if (auto* l = findChild<QWidget*>(QStringLiteral("Label1_1"))) l->hide();
  ck_AgrupRut = new CheckBox(QStringLiteral("ck_AgrupRut"), QStringLiteral("Agrupar RUT"), this);
  ck_AgrupRut->setToolTip(QStringLiteral("Para trabajadores con distintos códigos"));
  AddSelector(ck_AgrupRut);
  La_Fact = new Label(QStringLiteral("La_Fact"), QStringLiteral("Hay factores en cero."), this);
  La_Fact->setStyleSheet(QStringLiteral("color: red;"));
  La_Fact->hide();
  AddSelector(La_Fact);
  // Changing the grouping calls SetEstado(false), because grouping changes how payslips fall into
  // rows.
  connect(ck_AgrupRut, &CheckBox::Click, this, [this] { SetEstado(false); });
  // Print asks for legal-size paper first.
  btPrt_->disconnect();
  // disconnect() with no arguments drops every connection of the button, including the base
  // class's print handler, so only ImprimirOficio runs.
  connect(btPrt_, &QPushButton::clicked, this, [this] { ImprimirOficio(); });
}

int ShowFrmResRemuAct(QWidget* parent) { return AbreReporte<FrmResRemuAct>(parent); }

void FrmResRemuAct::SetupGrid() {
  // The default year: the working month's, the year before from January to April.
  if (gAnoMesActual > 0) {
    // For 202403 the default is 2024 - 1 = 2023; for 202405 it stays 2024.
    const int ano = static_cast<int>(gAnoMesActual / 100) - (gAnoMesActual % 100 <= 4 ? 1 : 0);
    // When that year is not among the list's item data, the list is cleared and refilled by
    // FillCbAnoEmpr with that year passed in.
    if (LstSelItemData(cbAno_, ano) < 0) {
      cbAno_->Clear();
      FillCbAnoEmpr(cbAno_, static_cast<int16_t>(ano), 0);
    }
  }
  grid_->SetCols(kColsRentasAct);
  GridStdAlign(grid_, false);
  const struct {
    int col;
    const char *h0, *h1;
    int width, align;
  } cols[] = {
      {0, "RUT", "", AnchoRutTwips(grid_), GridAlign::Right},
      {1, "Nombre", "", 2200, GridAlign::Left},
      {2, "Renta Neta", "Anual", 1100, GridAlign::Right},
      {3, "Renta Neta", "Actualizada", 1200, GridAlign::Right},
      {4, "Impuesto", "Anual", 1000, GridAlign::Right},
      {5, "Impuesto", "Actualizado", 1000, GridAlign::Right},
      {6, "Mayor", "Retención", -1, GridAlign::Right},
      {7, "May. Ret.", "Actualizada", -1, GridAlign::Right},
      {8, "Renta Imp.Prev.", "Anual", 1250, GridAlign::Right},
      {9, "Renta Imp.Prev.", "Actualizada", 1250, GridAlign::Right},
      {10, "Cotización", "Previsional", 1100, GridAlign::Right},
      {11, "Aportes", "Patronales", 1100, GridAlign::Right},
      {12, "Aporte Tot.", "Lic y Susp", 1100, GridAlign::Right},
      {13, "Rta Exenta", "Anual", -1, GridAlign::Right},
      {14, "Rta Exenta", "Actualizada", -1, GridAlign::Right},
      {15, "R. No Grav.", "Anual", -1, GridAlign::Right},
      {16, "R. No Grav.", "Actualizada", -1, GridAlign::Right},
      {17, "Rebaja", "Zona", 1000, GridAlign::Right},
      {18, "Rebaja", "Zona Act.", 1000, GridAlign::Right},
      {19, "Retenc.", "3%", -1, GridAlign::Right},
      {20, "Retenc.", "3% Act.", -1, GridAlign::Right},
      {33, "Días", "Libres", 600, GridAlign::Right},
      {kColIdRentasAct, "", "", 0, GridAlign::Right},
  };
  for (const auto& c : cols) {
    grid_->SetTextMatrix(0, c.col, QString::fromUtf8(c.h0));
    grid_->SetTextMatrix(1, c.col, QString::fromUtf8(c.h1));
    // A width of -1 keeps the grid's own width, so those columns are not resized here.
    if (c.width >= 0) grid_->SetColWidth(c.col, c.width);
    grid_->SetColAlignment(c.col, c.align);
  }
  // Each month gets a three-letter heading twice: in columns 21 to 32, narrow and centred, for the
  // code letter, and in columns 34 to 45, right-aligned, for that month's net income.
  for (int m = 1; m <= 12; ++m) {
    const QString mes = KovEnv.NomMeses[static_cast<size_t>(m)].left(3);
    grid_->SetTextMatrix(0, kColTipoMes + m, mes);
    grid_->SetColWidth(kColTipoMes + m, 450);
    grid_->SetColAlignment(kColTipoMes + m, GridAlign::Center);
    grid_->SetTextMatrix(0, kColNetoMes + m, mes);
    grid_->SetColAlignment(kColNetoMes + m, GridAlign::Right);
  }
  LayoutTot();
}

QStringList FrmResRemuAct::LineasCopia() const {
  return {QStringLiteral("Año: \t") + cbAno_->Text() + QStringLiteral("\tC. Costo: \t") + cbCCosto_->Text()};
}

QStringList FrmResRemuAct::TitulosPrt() const { return {windowTitle(), cbAno_->Text()}; }

void FrmResRemuAct::ImprimirOficio() {
  // SinDatos or Pendiente stops printing before the paper question is asked.
  if (SinDatos() || Pendiente()) return;
  // Only a Yes answer goes on to the base class's Imprimir.
  if (MsgAviso(QStringLiteral("Este informe debe imprimirse en hoja oficio. Asegúrese de tener configurada la impresora "
                              "para tal efecto.") +
                   kCrLf + kCrLf + QStringLiteral("¿Desea continuar?"),
               MsgStyle::Question | MsgStyle::YesNo) != MsgResult::Yes)
    return;
  Imprimir();
}

void FrmResRemuAct::AjustaPrt(ClsPrtFlxGrid& prt) {
  std::vector<double> wi(static_cast<size_t>(grid_->Cols()));
  // Print widths start at 90 percent of the screen widths, truncated: the name column's 2200
  // becomes 1980, then 2280 with the 300 added below.
  for (int c = 0; c < grid_->Cols(); ++c) wi[static_cast<size_t>(c)] = std::trunc(grid_->ColWidth(c) * 0.9);
  wi[1] += 300;
  wi[8] += 60;
  wi[9] += 60;
  wi[17] -= 100;
  wi[18] -= 100;
  // The monthly code columns shrink further, to 75 percent, so 450 becomes 337.
  for (int c = 21; c <= 32; ++c) wi[static_cast<size_t>(c)] = std::trunc(grid_->ColWidth(c) * 0.75);
  prt.ColWi(wi);
  QStringList tot;
  // The printed total line copies the first row of gridTot_, with a single space in place of the
  // first cell.
  for (int c = 0; c < gridTot_->Cols(); ++c) tot << (c == 0 ? QStringLiteral(" ") : gridTot_->TextMatrix(0, c));
  prt.Total(tot);
}

void FrmResRemuAct::CalcRentasAct() {
  const QString y = cbAno_->Text().trimmed();
  const long idCC = LstCurItemDataDef(cbCCosto_, -1);
  const bool agrupa = ck_AgrupRut->Value() == 1;
  grid_->SetRedraw(false);
  // The grid is cut back to one cleared data row, and the totals and the zero-factor label are
  // reset, so a stopped or empty search shows nothing from the previous one.
  grid_->SetRows(grid_->FixedRows() + 1);
  GridClearRows(grid_, false);
  for (int c = 0; c < gridTot_->Cols(); ++c) gridTot_->SetTextMatrix(0, c, QString());
  La_Fact->hide();
  La_Fact->SetCaption(QStringLiteral("Hay factores en cero."));
  nFilas_ = 0;

  // Monthly parameters.
  std::array<double, 13> factor{}, topeSalud{}, topeApv{};
  std::array<bool, 13> conUF{};
  QString faltan;
  int nCero = 0;
  // The year text goes straight into the period range, so 2024 gives AnoMes BETWEEN 202401 AND
  // 202412.
  RsPtr ru = OpenRs(gDbConn, QStringLiteral("SELECT AnoMes, FactorAct, ValorUF FROM UF WHERE AnoMes BETWEEN ") + y +
                                 QStringLiteral("01 AND ") + y + QStringLiteral("12 ORDER BY AnoMes"));
  for (; ru && !ru->Eof(); ru->MoveNext()) {
    const int32_t am = static_cast<int32_t>(FldNum(ru, "AnoMes"));
    const int m = am % 100;
    // m indexes slots 1 to 12 of the 13-slot arrays; slot 0 stays unused, and rows with any other
    // month are skipped.
    if (m < 1 || m > 12) continue;
    conUF[m] = true;
    factor[m] = FldNum(ru, "FactorAct");
    // The health cap is 7 percent of the month's taxable cap in pesos: if TopeImpAFP gives 80 and
    // the UF is 36000, it is W(80 * 36000 * 0.07) = 201600. The savings cap is 50 UF, which is
    // 1800000 at that UF.
    topeSalud[m] = W(TopeImpAFP(am, 0) * FldNum(ru, "ValorUF") * 0.07);
    topeApv[m] = FldNum(ru, "ValorUF") * 50;
    // A zero factor is named in the warning, shows La_Fact, counts in nCero and is replaced by 1,
    // so that month's figures pass into the updated columns unchanged.
    if (factor[m] != 0) {
      ChkFactorActualiz(static_cast<int16_t>(m), factor[m]);
    } else {
      faltan += kCrLf + KovEnv.NomMeses[static_cast<size_t>(m)];
      La_Fact->show();
      factor[m] = 1;
      ++nCero;
    }
  }
  if (ru) CloseRs(ru);
  if (!faltan.isEmpty())
    MsgAviso(QStringLiteral("Faltan los factores de:") + faltan + kCrLf + kCrLf +
                 QStringLiteral("Se asumirá uno para el cálculo de estos meses.") + kCrLf + kCrLf +
                 QStringLiteral("Los factores debe ingresarlos en el menú Mantención >> Valores mensuales."),
             MsgStyle::Exclamation);

  // The payslips of the year.
  const QString emp = StrNum(gIdEmpresa);
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
  // Returns one row per payslip of the year for the company, leaving out workers with NoLibroRemu
  // set and filtering by cost centre and visible employees. The LEFT JOIN adds the month's last
  // reliquidation where there is one, and the subquery adds the lowest movement type of that
  // month.
  QString sql =
      QStringLiteral("SELECT ") + nombre +
      QStringLiteral(
          " as Nombre, Empleados.Rut, Empleados.SinImpto, Empleados.TipoTrab, r.AnoMes, r.idEmpl, r.ImponPrev, "
          "r.BImponImpUnic, r.Impto, r.TotNoTribut, r.TotTribut, r.AsigFamiliar, r.CargasRetro, r.FVersion, r.AFP, "
          "r.APV, r.APVCEmpl, r.SegCes, r.CotTPesado, r.Isapre, r.RebZona, r.Retenc3P, r.DiasTrab, r.DiasLic, "
          "r.CotSisEmpr, r.SegAcc, r.SegCesEmpl as SegCesEmpr, r.APVCEmpr, r.CotAFP21227, r.CotSalud21227, "
          "r.CotSIS21227, r.CotAcc21227, r.CotSCesTrab21227, r.CotSCesEmpr21227, s.HorasSem, s.MayorRet, "
          "d.RelTotTrib, d.RelImponPrev, d.RelAfp, d.RelSegCesEmpl, d.RelSalud, d.RelImpto, d.RelBaseImpto, "
          "d.AnoMesRel, d.RelMonto, (SELECT Min(m.TipoMov) FROM QMov21227 m WHERE m.idEmpresa=r.idEmpresa AND "
          "m.idEmpl=r.idEmpl AND m.AnoMes=r.AnoMes) AS TipoMov"
          " FROM ((Resumen as r INNER JOIN Empleados ON r.idEmpl=Empleados.idEmpl AND r.idEmpresa=Empleados.idEmpresa)"
          " INNER JOIN Sueldos as s ON r.idEmpresa=s.idEmpresa AND r.idEmpl=s.idEmpl AND r.AnoMes=s.AnoMes)"
          " LEFT JOIN QLastReliq as d ON r.idEmpresa=d.idEmpresa AND r.idEmpl=d.idEmpl AND r.AnoMes=d.AnoMes"
          " WHERE r.AnoMes BETWEEN ") +
      y + QStringLiteral("01 AND ") + y + QStringLiteral("12 AND Empleados.idEmpresa=") + emp +
      QStringLiteral(" AND r.idEmpresa=") + emp + QStringLiteral(" AND Empleados.NoLibroRemu=0") +
      SqlFiltroCCosto(idCC, QStringLiteral("r"));
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  // Ordering by name, RUT and month puts each worker's payslips together, which the row-break test
  // below depends on.
  sql += QStringLiteral(" ORDER BY ") + nombre + QStringLiteral(", Empleados.RUT, r.AnoMes");
  RsPtr rs = OpenRs(gDbConn, sql);

  std::vector<double> tot(static_cast<size_t>(kColsRentasAct), 0.0);
  QString rutIni, rutAviso;
  long mesIni = 0, emplIni = 0;
  // row starts one above the first data row, so the first payslip always opens a row.
  int row = grid_->FixedRows() - 1;
  // suma1 adds to what the cell already holds, so a row accumulates its months, and it adds the
  // same amount to the column total.
  auto suma1 = [&](int col, double v) {
    grid_->SetTextMatrix(row, col, Fmt0(TxtToDbl(grid_->TextMatrix(row, col)) + v));
    tot[static_cast<size_t>(col)] += v;
  };
  bool sinUF = false;
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const QString rut = FldVal(rs, "Rut").toString().trimmed();
    const long am = static_cast<long>(FldNum(rs, "AnoMes"));
    const long idEmpl = static_cast<long>(FldNum(rs, "idEmpl"));
    const int m = static_cast<int>(am % 100);
    if (m < 1 || m > 12) continue;
    if (!conUF[m]) {
      // A month without its UF row has no factor and no caps: the figures
      // would come out wrong, so the search stops there.
      MsgAviso(QStringLiteral("Falta la UF de ") + FmtAnoMes(am, 0) + QStringLiteral("."), MsgStyle::Exclamation);
      sinUF = true;
      break;
    }
    // A new row opens on the first payslip, on a change of RUT, or, without grouping, when the
    // same month comes up again with a different employee id. Example: one RUT with codes 10 and
    // 11 in January gives two rows and the warning below; with grouping, both go on one row.
    if (row < grid_->FixedRows() || rut != rutIni || (!agrupa && am == mesIni && idEmpl != emplIni)) {
      ++row;
      ++nFilas_;
      if (row >= grid_->Rows()) grid_->SetRows(row + 1);
      const QString fmt = FmtRut(rut.toDouble());
      grid_->SetTextMatrix(row, 0, fmt);
      grid_->SetTextMatrix(row, 1, FmtNombrePropio(FldVal(rs, "Nombre").toString().trimmed()));
      grid_->SetTextMatrix(row, kColIdRentasAct, StrNum(idEmpl));
      // The warning fires when the new row repeats the previous row's RUT in the same month, and
      // rutAviso limits it to once per RUT.
      if (row > grid_->FixedRows() && grid_->TextMatrix(row - 1, 0) == fmt && am == mesIni && rutAviso != rut) {
        rutAviso = rut;
        MsgAviso(QStringLiteral("ATENCIÓN:") + kCrLf + QStringLiteral("El RUT ") + fmt +
                     QStringLiteral(" aparece más de una vez porque tiene más un código en el mismo mes ") +
                     FmtAnoMes(am, 0) + QStringLiteral(".") + kCrLf +
                     QStringLiteral("El sistema no reliquida este tipo de situaciones."),
                 MsgStyle::Exclamation);
      }
      rutIni = rut;
      mesIni = am;
      emplIni = idEmpl;
    }
    const double f = factor[m];
    // When RelTotTrib is positive, the reliquidated figures replace the payslip figures, and the
    // 21227 part is taken as 0.
    const bool reliq = FldNum(rs, "RelTotTrib") > 0;
    const double tipoMov = FldNum(rs, "TipoMov");
    // Movement types 13 and 14 set susp, which affects both the net contribution and the leave and
    // suspension column.
    const bool susp = tipoMov == 13 || tipoMov == 14;
    double trib, tax, impon, salud, prev, ley21227, base, relMonto = 0;
    if (reliq) {
      trib = RedondeaEntero(FldNum(rs, "RelTotTrib"));
      tax = FldNum(rs, "RelImpto");
      impon = RedondeaEntero(FldNum(rs, "RelImponPrev"));
      salud = W(FldNum(rs, "RelSalud"));
      prev = W(RedondeaEntero(FldNum(rs, "RelAfp")) + RedondeaEntero(FldNum(rs, "RelSegCesEmpl")));
      ley21227 = 0;
      base = RedondeaEntero(FldNum(rs, "RelBaseImpto"));
      // RelMonto counts only when the reliquidation's AnoMesRel is this same month; it is later
      // subtracted from the non-taxed income.
      if (static_cast<long>(FldNum(rs, "AnoMesRel")) == am) relMonto = W(FldNum(rs, "RelMonto"));
    } else {
      trib = RedondeaEntero(FldNum(rs, "TotTribut"));
      tax = FldNum(rs, "Impto");
      impon = RedondeaEntero(FldNum(rs, "ImponPrev"));
      // Without a reliquidation, the 21227 health and pension amounts are added into salud and
      // prev, and ley21227 keeps their sum.
      salud = W(FldNum(rs, "Isapre") + FldNum(rs, "CotSalud21227"));
      prev = W(FldNum(rs, "AFP") + FldNum(rs, "SegCes") + FldNum(rs, "CotAFP21227") + FldNum(rs, "CotSCesTrab21227"));
      ley21227 = W(FldNum(rs, "CotAFP21227") + FldNum(rs, "CotSalud21227") + FldNum(rs, "CotSCesTrab21227"));
      base = RedondeaEntero(FldNum(rs, "BImponImpUnic"));
    }
    // Health is capped per month at topeSalud: for example, a 250000 contribution against a 201600
    // cap counts as 201600.
    salud = W(std::min(topeSalud[m], salud));
    double a = W(FldNum(rs, "APV"));
    // A nonzero APV or APVC amount is replaced by that month's figure from ApvRegBEmplMes or
    // ApvcRegBEmplMes, and their sum is then capped at 50 UF.
    if (a > 0) a = W(ApvRegBEmplMes(gIdEmpresa, idEmpl, am));
    double b = W(FldNum(rs, "APVCEmpl"));
    if (b > 0) b = W(ApvcRegBEmplMes(gIdEmpresa, idEmpl, am));
    const double ahorro = W(std::min(a + b, topeApv[m]));
    const double cotiz = W(salud + prev + ahorro + RedondeaEntero(FldNum(rs, "CotTPesado")));
    // In a suspended month with 21227 amounts, those amounts are taken back out of the
    // contribution before the net income is computed.
    const double cotizNeta = (ley21227 > 0 && susp) ? cotiz - ley21227 : cotiz;
    // Example: taxable income of 1000000, with health 70000, pension 120000 and no savings or
    // heavy-work contribution, gives cotiz 190000 and neto 810000; a factor of 1.02 then puts
    // 826200 in column 3.
    const double neto = trib - cotizNeta;
    const double patron = W(FldNum(rs, "SegAcc") + FldNum(rs, "SegCesEmpr") + FldNum(rs, "CotSisEmpr") +
                            FldNum(rs, "APVCEmpr"));
    double licSusp = 0;
    // The leave and suspension column is filled only for months with no days worked and either
    // leave days or a suspension. It takes the employer contributions without APVC, plus the 21227
    // amounts.
    if (FldNum(rs, "DiasTrab") == 0 && (FldNum(rs, "DiasLic") > 0 || susp))
      licSusp = W((patron - FldNum(rs, "APVCEmpr")) +
                  W(ley21227 + FldNum(rs, "CotSIS21227") + FldNum(rs, "CotAcc21227") + FldNum(rs, "CotSCesEmpr21227")));
    const double mayorRet = FldNum(rs, "MayorRet");
    double noGrav = RedondeaEntero(FldNum(rs, "TotNoTribut")) - relMonto;
    // When FVersion is above 44119, the family allowance and retroactive loads also count as
    // non-taxed income.
    if (FldNum(rs, "FVersion") > 44119) noGrav += FldNum(rs, "AsigFamiliar") + FldNum(rs, "CargasRetro");
    const double zona = W(RedondeaEntero(FldNum(rs, "RebZona")));
    const double ret3 = W(FldNum(rs, "Retenc3P"));

    suma1(2, neto);
    suma1(3, RedondeaEntero(neto * f));
    suma1(4, tax);
    suma1(5, RedondeaEntero(tax * f));
    suma1(6, mayorRet);
    suma1(7, RedondeaEntero(mayorRet * f));
    suma1(8, impon);
    suma1(9, RedondeaEntero(impon * f));
    suma1(10, cotiz);
    suma1(11, patron);
    suma1(12, licSusp);
    // Exempt income, in columns 13 and 14, is summed only for workers whose SinImpto is nonzero.
    if (FldNum(rs, "SinImpto") != 0) {
      suma1(13, base);
      suma1(14, RedondeaEntero(base * f));
    }
    suma1(15, noGrav);
    suma1(16, RedondeaEntero(noGrav * f));
    suma1(17, zona);
    suma1(18, RedondeaEntero(zona * f));
    suma1(19, ret3);
    suma1(20, RedondeaEntero(ret3 * f));
    // The monthly net is written, not added, and the month's code letter appears only when that
    // net is nonzero.
    grid_->SetTextMatrix(row, kColNetoMes + m, Fmt0(neto));
    tot[static_cast<size_t>(kColNetoMes + m)] += neto;
    if (neto != 0)
      grid_->SetTextMatrix(row, kColTipoMes + m, LetraJornada(FldNum(rs, "TipoTrab"), FldNum(rs, "HorasSem"), static_cast<int32_t>(am)));
  }
  if (rs) CloseRs(rs);
  if (sinUF) {
    // A stopped search shows nothing: the months before the missing one
    // would otherwise be printed or copied as if they were the year.
    grid_->SetRows(grid_->FixedRows() + 1);
    GridClearRows(grid_, false);
    for (int c = 0; c < gridTot_->Cols(); ++c) gridTot_->SetTextMatrix(0, c, QString());
    nFilas_ = 0;
    sinResultado_ = true;
    grid_->SetRows(std::max(grid_->Rows(), GridFillRows(grid_, 1)));
    grid_->SetRedraw(true);
    LayoutTot();
    return;
  }

  // Totals.
  gridTot_->SetTextMatrix(0, 1, QStringLiteral("TOTAL (") + StrNum(nFilas_) + QStringLiteral(")"));
  for (int c = 2; c <= 20; ++c) gridTot_->SetTextMatrix(0, c, FmtN(tot[static_cast<size_t>(c)]));
  // Monthly net totals fill columns 34 to 45; the code letters and column 33 get no total.
  for (int c = 34; c <= 45; ++c) gridTot_->SetTextMatrix(0, c, FmtN(tot[static_cast<size_t>(c)]));

  // Days off of the year, on the first row of each employee.
  RsPtr rd = OpenRs(gDbConn, QStringLiteral("SELECT idEmpl, Sum(DiasLibres.nDias) AS nDias FROM DiasLibres WHERE AnoMes "
                                            "BETWEEN ") +
                                 y + QStringLiteral("01 AND ") + y + QStringLiteral("12 AND idEmpresa=") + emp +
                                 QStringLiteral(" GROUP BY idEmpl"));
  // Each employee's summed days off go on the first row holding that id in column 46, found by a
  // linear scan of the nFilas_ data rows.
  for (; rd && !rd->Eof(); rd->MoveNext()) {
    const QString id = StrNum(static_cast<long>(FldNum(rd, "idEmpl")));
    for (int r = grid_->FixedRows(); r < grid_->FixedRows() + nFilas_; ++r)
      if (grid_->TextMatrix(r, kColIdRentasAct) == id) {
        grid_->SetTextMatrix(r, kColDias, Fmt0(FldNum(rd, "nDias")));
        break;
      }
  }
  if (rd) CloseRs(rd);
  grid_->SetRows(std::max(grid_->Rows(), GridFillRows(grid_, 1)));
  grid_->SetRedraw(true);
  // With two zero factors the label reads "Hay 2 factores en cero."; it stays hidden when nCero is
  // 0.
  if (nCero > 0) La_Fact->SetCaption(QStringLiteral("Hay ") + StrNum(nCero) + QStringLiteral(" factores en cero."));
  LayoutTot();
}
