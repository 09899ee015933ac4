/*
 * Builds an employee's yearly salary certificate. The grid has 18 columns, three header rows and
 * one row per month (rows 3–14). CalcCertSueldos finds the employee either from a typed RUT or
 * from the list. With "Por Rut" it gathers every record under that RUT paid in the year. It then
 * reads the year's update factors and fills each paid month from one query row. Optional column
 * groups with no data are hidden, and the totals are summed from the cells. The search sets
 * idEmplCert_ and anoCert_, which copy and print use; both get a number from GenNumCert first.
 * ocupado_ keeps the list and RUT handlers from reacting to changes the code makes itself.
 */
#include "FrmCertifSueldos.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "AhorroRegB.h"
#include "AppState.h"
#include "CertNum.h"
#include "Chequeos.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplCombos.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "KovEnv.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "PayrollNum.h"
#include "PrintSurface.h"
#include "PrtGridFlex.h"
#include "PrtGridSrc.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "Rut.h"
#include "Tasas.h"
#include "Topes.h"
#include "ValoresMes.h"

namespace {

const QString kCaptionCertif = QStringLiteral("Certificado sobre Sueldos");
// Three header rows come before January, so month m sits in row m+2.
constexpr int kColsCertif = 18, kFilaEneCertif = 3;

struct ColDefCertif {
  const char *h0, *h1, *h2;
  int width;
};
// Columns are referred to by index in CalcCertSueldos: for example, 9 is the factor, 10–15 are the
// updated amounts, 16 is the 3% retention and 17 is the working-day type.
const ColDefCertif kColDefsCertif[kColsCertif] = {
    {"Períodos", "", "", 1100},           {"Sueldo", "Bruto", "", 1100},
    {"Cotización", "Previsional", "y de Salud", 1100}, {"Renta Afecta", "al Impuesto", "Único", 1100},
    {"Impuesto", "Unico", "Retenido", 900},          {"Mayor Ret.", "Impto", "Solicitada", 1000},
    {"Renta", "Total", "Exenta", 1100},              {"Renta", "Total", "No Gravada", 1100},
    {"Rebaja", "Zonas", "Extremas", 900},            {"Factor", "de", "Actualiz.", 800},
    {"Renta Afecta", "Imp. Único", "Actualizada", 1100}, {"Imp. Único", "Retenido", "Actualizado", 1100},
    {"May Ret. Imp", "Solicitada", "Actualizado", 1000}, {"Renta Total", "Exenta", "Actualizada", 1100},
    {"Renta Total", "No Gravada", "Actualizada", 1100}, {"Rebaja", "Zonas Ext.", "Actualiz.", 900},
    {"Retención", "3%", "", 1100},                   {"Tipo", "Jornada", "", 650},
};
// Optional groups: hidden together when their first column holds no data.
const std::vector<std::vector<int>> kGrupos = {{5, 12}, {6, 13}, {8, 15}, {16}};

}  // namespace

FrmCertifSueldos::FrmCertifSueldos(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmCertifSueldos"),
                 [] {
                   ReporteDef d;
                   d.caption = kCaptionCertif;
                   d.conCCosto = false;
                   // No key column; printed landscape, with three fixed header rows and the month
                   // column fixed.
                   d.colClave = -1;
                   d.ctrlC = CtrlCopia::P;
                   d.apaisado = true;
                   d.fixedRows = 3;
                   d.fixedCols = 1;
                   return d;
                 }(),
                 parent) {
  // The month selector and its label are hidden because the certificate covers a whole year.
  cbMes_->hide();
  if (auto* l = findChild<QWidget*>(QStringLiteral("Label1_1"))) l->hide();
  AddSelector(new Label(QStringLiteral("Label2"), QStringLiteral("Empleado:"), this));
  cb_Empleados = new ComboBox(QStringLiteral("cb_Empleados"), this);
  cb_Empleados->setMinimumWidth(TwipsToPx(3500));
  AddSelector(cb_Empleados);
  AddSelector(new Label(QStringLiteral("Label3"), QStringLiteral("RUT:"), this));
  tx_Rut = new TextBox(QStringLiteral("tx_Rut"), this);
  tx_Rut->setMinimumWidth(TwipsToPx(1400));
  tx_Rut->SetKeyFilter(KeyFiltRut);
  AddSelector(tx_Rut);
  Ck_Activos = new CheckBox(QStringLiteral("Ck_Activos"), QStringLiteral("Vigentes"), this);
  Ck_RUT = new CheckBox(QStringLiteral("Ck_RUT"), QStringLiteral("Por Rut"), this);
  Ck_RUT->setToolTip(QStringLiteral("Un certificado por RUT"));
  // "Por Rut" and "Sin Datos" both start ticked.
  Ck_RUT->SetValue(1);
  Ck_SinDatos = new CheckBox(QStringLiteral("Ck_SinDatos"), QStringLiteral("Sin Datos"), this);
  Ck_SinDatos->setToolTip(QStringLiteral("Mostrar columnas aunque no tengan datos."));
  Ck_SinDatos->SetValue(1);
  for (CheckBox* c : {Ck_Activos, Ck_RUT, Ck_SinDatos}) AddSelector(c);
  La_Fact = new Label(QStringLiteral("La_Fact"), QStringLiteral("Hay factores en cero."), this);
  La_Fact->setStyleSheet(QStringLiteral("color: red;"));
  La_Fact->hide();
  AddSelector(La_Fact);
  if (auto* col = qobject_cast<QVBoxLayout*>(layout())) {
    col->addWidget(new Label(QStringLiteral("Label4"),
                             QStringLiteral("La columna cotización sólo incluye los APVs que rebajan la base del "
                                            "impuesto único."),
                             this));
    col->addWidget(new Label(QStringLiteral("Label5"),
                             QStringLiteral("En amarillo indica que se aplicó tope en Salud del 7% del Tope Imponible."),
                             this));
  }
  btCopy_->setToolTip(QStringLiteral("Copiar a Excel"));
  for (CheckBox* c : {Ck_RUT, Ck_SinDatos}) connect(c, &CheckBox::Click, this, [this] { SetEstado(false); });
  // A change in "Vigentes" refills the list. This refill passes true for inclNoLibro, whereas
  // SetupGrid passes false.
  connect(Ck_Activos, &CheckBox::Click, this, [this] { FillEmpleados(true); });
  // Choosing from the list empties the typed RUT and marks it unchanged, so the next search uses
  // the list. ocupado_ stops the RUT box's Change handler from clearing the choice in turn.
  connect(cb_Empleados, &ComboBox::Click, this, [this] {
    SetEstado(false);
    if (ocupado_) return;
    ocupado_ = true;
    tx_Rut->SetText(QString());
    tx_Rut->SetDataChanged(false);
    idEmplCert_ = 0;
    ocupado_ = false;
  });
  // A RUT typed by the user clears the list choice and zeroes idEmplCert_, so the shown
  // certificate can no longer be copied or printed.
  connect(tx_Rut, &TextBox::Change, this, [this] {
    if (!ocupado_) {
      idEmplCert_ = 0;
      if (cb_Empleados->ListIndex() >= 0) {
        ocupado_ = true;
        cb_Empleados->SetListIndex(-1);
        ocupado_ = false;
      }
    }
    SetEstado(false);
  });
  // Adds the check digit on entry but keeps the previous changed flag, so formatting alone does
  // not count as an edit.
  connect(tx_Rut, &TextBox::GotFocus, this, [this] {
    ocupado_ = true;
    const bool cambiado = tx_Rut->DataChanged();
    TxtRutConDv(tx_Rut);
    tx_Rut->SetDataChanged(cambiado);
    ocupado_ = false;
  });
  connect(tx_Rut, &TextBox::LostFocus, this, [this] {
    ocupado_ = true;
    const bool cambiado = tx_Rut->DataChanged();
    // An empty box is not validated, which lets the user leave it blank.
    if (!tx_Rut->Text().trimmed().isEmpty()) TxtValidaRut(tx_Rut, false);
    tx_Rut->SetDataChanged(cambiado);
    ocupado_ = false;
  });
  // The frame's print and copy handlers are replaced by the certificate's own.
  btPrt_->disconnect();
  btCopy_->disconnect();
  connect(btPrt_, &QPushButton::clicked, this, [this] { BtPrtClick(); });
  connect(btCopy_, &QPushButton::clicked, this, [this] { BtCopyClick(); });
}

int ShowFrmCertifSueldos(QWidget* parent) { return AbreReporte<FrmCertifSueldos>(parent); }

// The employees the user may see: the private roll only with that right, the
// restricted cost centres only through salary rows in them.
QString FrmCertifSueldos::FiltroLista(const QString& a) const {
  return SqlEmplVisibles({.empl = a, .porSueldos = true});
}

void FrmCertifSueldos::FillEmpleados(bool inclNoLibro) {
  // ocupado_ keeps the list's Click handler from clearing the RUT while the list is refilled. The
  // year used is the combo's, defaulting to 0.
  ocupado_ = true;
  FillCbEmplSel(cb_Empleados, Ck_Activos->Value() == 1, false, true, 0, -1, LstCurItemDataDef(cbAno_, 0), inclNoLibro,
                false, false, false);
  ocupado_ = false;
}

void FrmCertifSueldos::SetupGrid() {
  if (gAnoMesActual > 0) {
    // A working month of 4 or earlier defaults to the year before. Months 1–4 give year−1; month 5
    // gives the same year.
    const int ano = static_cast<int>(gAnoMesActual / 100) - (gAnoMesActual % 100 <= 4 ? 1 : 0);
    // When the year cannot be selected, the combo is refilled with that year chosen.
    if (LstSelItemData(cbAno_, ano) < 0) {
      cbAno_->Clear();
      FillCbAnoEmpr(cbAno_, static_cast<int16_t>(ano), 0);
    }
  }
  FillEmpleados(false);
  SetGridCertif();
}

void FrmCertifSueldos::SetGridCertif() {
  grid_->SetCols(kColsCertif);
  // 15 rows: three header rows and twelve months.
  grid_->SetRows(15);
  gridTot_->SetCols(kColsCertif);
  GridStdAlign(grid_, false);
  for (int c = 0; c < kColsCertif; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(kColDefsCertif[c].h0));
    grid_->SetTextMatrix(1, c, QString::fromUtf8(kColDefsCertif[c].h1));
    grid_->SetTextMatrix(2, c, QString::fromUtf8(kColDefsCertif[c].h2));
    grid_->SetColWidth(c, kColDefsCertif[c].width);
    // The period column is left-aligned, the working-day type is centred and the amounts are
    // right-aligned.
    grid_->SetColAlignment(c, c == 0 ? GridAlign::Left : (c == 17 ? GridAlign::Center : GridAlign::Right));
  }
  grid_->SetFixedAlignment(0, GridAlign::Left);
  for (int m = 1; m <= 12; ++m) grid_->SetTextMatrix(m + 2, 0, KovEnv.NomMeses[static_cast<size_t>(m)]);
  LayoutTot();
}

void FrmCertifSueldos::CalcCertSueldos() {
  // ocupado_ stays true for the whole search; Fin's destructor clears it on every return path.
  ocupado_ = true;
  struct Fin {
    FrmCertifSueldos* f;
    ~Fin() { f->ocupado_ = false; }
  } fin{this};
  // Every search starts from the full set of columns and empty months: a
  // column hidden for having no data in the last certificate may have some now.
  for (const auto& g : kGrupos)
    for (int c : g) {
      grid_->SetColWidth(c, kColDefsCertif[c].width);
      grid_->SetTextMatrix(0, c, QString::fromUtf8(kColDefsCertif[c].h0));
      grid_->SetTextMatrix(1, c, QString::fromUtf8(kColDefsCertif[c].h1));
      grid_->SetTextMatrix(2, c, QString::fromUtf8(kColDefsCertif[c].h2));
    }
  // Shrinking to the header rows and growing back to 15 drops the old month rows and adds twelve
  // new ones.
  grid_->SetRows(kFilaEneCertif);
  grid_->SetRows(15);
  for (int c = 0; c < kColsCertif; ++c) gridTot_->SetTextMatrix(0, c, QString());
  // colConDatos_ records which optional columns got a non-zero value; it decides the hiding
  // further down.
  colConDatos_.fill(false);
  for (int m = 1; m <= 12; ++m) grid_->SetTextMatrix(m + 2, 0, KovEnv.NomMeses[static_cast<size_t>(m)]);
  // A search that finds no certificate leaves none to print or copy.
  idEmplCert_ = 0;

  // A typed RUT that was not chosen from the list wins over the list.
  const long id = LstCurItemDataDef(cb_Empleados, -1);
  const QString emp = StrNum(gIdEmpresa);
  RsPtr re;
  // The typed RUT is used when it is not empty and either nothing is chosen in the list or the RUT
  // was edited after the choice.
  if (!tx_Rut->Text().trimmed().isEmpty() && (cb_Empleados->ListIndex() < 0 || tx_Rut->DataChanged())) {
    if (!RutEsValido(tx_Rut->Text())) {
      MsgAviso(QStringLiteral("RUT Inválido."), MsgStyle::Exclamation);
      tx_Rut->widget()->setFocus();
      return;
    }
    // The RUT is matched by its number. Both lookups are filtered by visibility and take the first
    // row, the lowest idEmpl.
    re = OpenRsParams(gDbConn,
                      QStringLiteral("SELECT e.idEmpl, e.RUT FROM Empleados e WHERE e.idEmpresa=? AND e.Rut=?") +
                          FiltroLista(QStringLiteral("e")) + QStringLiteral(" ORDER BY e.idEmpl"),
                      {V(gIdEmpresa), QString::number(RutNumero(tx_Rut->Text()))});
  } else {
    re = OpenRsParams(gDbConn,
                      QStringLiteral("SELECT e.idEmpl, e.RUT FROM Empleados e WHERE e.idEmpresa=? AND e.idEmpl=?") +
                          FiltroLista(QStringLiteral("e")) + QStringLiteral(" ORDER BY e.idEmpl"),
                      {V(gIdEmpresa), V(id)});
  }
  const int ano = static_cast<int>(LstCurItemDataDef(cbAno_, 0));
  anoCert_ = static_cast<int16_t>(ano);
  // If the query cannot be opened, the search ends silently with no certificate.
  if (!re) return;
  if (re->Eof()) {
    CloseRs(re);
    MsgAviso(QStringLiteral("RUT no encontrado."), MsgStyle::Exclamation);
    return;
  }
  const long idEmpl = static_cast<long>(FldNum(re, "idEmpl"));
  const QString rutTxt = FldVal(re, "RUT").toString().trimmed();
  const double rut = rutTxt.toDouble();
  CloseRs(re);
  // The list and the RUT box are set to the employee found; the changed flag is cleared, so the
  // next search goes through the list.
  LstSelItemData(cb_Empleados, idEmpl);
  tx_Rut->SetText(FmtRut(rut));
  tx_Rut->SetDataChanged(false);

  // With "Por Rut" every record of the person in the company (a rehire is a
  // new record) adds to the same certificate, the newest record naming it.
  QStringList ids;
  long idCert = 0;
  // Records are read in descending id order and idCert keeps the last one read, so it ends as the
  // lowest idEmpl among them.
  if (Ck_RUT->Value() == 1) {
    RsPtr rl = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT DISTINCT e.idEmpl FROM Empleados e INNER JOIN Sueldos s ON "
                                           "e.idEmpresa=s.idEmpresa AND e.idEmpl=s.idEmpl WHERE e.idEmpresa=? AND e.Rut=? "
                                           "AND s.AnoMes BETWEEN ? AND ?") +
                                FiltroLista(QStringLiteral("e")) + QStringLiteral(" ORDER BY e.idEmpl DESC"),
                            {V(gIdEmpresa), rutTxt, V(ano * 100L + 1), V(ano * 100L + 12)});
    for (; rl && !rl->Eof(); rl->MoveNext()) {
      idCert = static_cast<long>(FldNum(rl, "idEmpl"));
      ids << StrNum(idCert);
    }
    if (rl) CloseRs(rl);
  } else {
    idCert = idEmpl;
    ids << StrNum(idEmpl);
  }
  // With "Por Rut" and no salary in the year, the search ends with empty months and no
  // certificate.
  if (ids.isEmpty()) return;

  // Each month's amounts are brought up to the year's end by its factor; a
  // month without one is pointed out.
  std::array<double, 13> factor{};
  // Factors are read for months 1–12 of the year; a month with no row keeps factor 0.
  RsPtr rf = OpenRs(gDbConn, QStringLiteral("SELECT AnoMes, FactorAct FROM UF WHERE AnoMes BETWEEN ") + StrNum(ano) +
                                 QStringLiteral("01 AND ") + StrNum(ano) + QStringLiteral("12 ORDER BY AnoMes"));
  for (; rf && !rf->Eof(); rf->MoveNext()) {
    const int m = static_cast<int>(static_cast<long>(FldNum(rf, "AnoMes")) % 100);
    if (m < 1 || m > 12) continue;
    factor[static_cast<size_t>(m)] = FldNum(rf, "FactorAct");
    ChkFactorActualiz(static_cast<int16_t>(m), factor[static_cast<size_t>(m)]);
  }
  if (rf) CloseRs(rf);
  La_Fact->hide();

  // One row per month paid.
  const QString sql =
      QStringLiteral(
          "SELECT r.idEmpl, r.AnoMes, r.SueldoBase, r.TotTribut, (COALESCE(r.AFP,0)+COALESCE(r.SegCes,0)+"
          "COALESCE(r.CotTPesado,0)) as Cotiz, (COALESCE(r.CotAfp21227,0)+COALESCE(r.CotSCesTrab21227,0)) as Cotiz21227,r.Isapre,r.CotSalud21227,r.Impto,r.BImponImpUnic,"
          "r.TotNoTribut, r.ImponPrev, RebZona, r.APV, r.APVCEmpl, r.Regimen , d.AnoMesRel, d.RelMonto, d.RelTotTrib, "
          "d.RelImponPrev, COALESCE(d.RelAfp,0) + COALESCE(d.RelSegCesEmpl,0) as RelCotiz, d.RelSalud, d.RelImptoCert, d.RelImpto, "
          "d.RelBaseImpto, d.RelRebZona, s.MayorRet, s.HorasSem, s.RebBImptoEx, h.SinImpto, e.TipoTrab, "
          "r.AsigFamiliar, r.CargasRetro, r.SubLiquido, r.FVersion, r.Retenc3P"
          " FROM (((Resumen as r INNER JOIN Sueldos s ON r.idEmpl=s.idEmpl AND r.AnoMes=s.AnoMes AND "
          "r.idEmpresa=s.idEmpresa) INNER JOIN Empleados as e ON r.idEmpl=e.idEmpl And r.idEmpresa=e.idEmpresa)"
          " LEFT JOIN EmplHist as h ON r.idEmpresa=h.idEmpresa AND r.idEmpl=h.idEmpl AND r.AnoMes=h.AnoMes)"
          " LEFT JOIN QLastReliq as d ON r.idEmpresa=d.idEmpresa AND r.idEmpl=d.idEmpl AND r.AnoMes=d.AnoMes"
          " WHERE r.idEmpl IN (") +
      ids.join(QLatin1Char(',')) + QStringLiteral(") AND ") + SqlFloor(QStringLiteral("r.AnoMes / 100"), gDbDialect) +
      QStringLiteral(" = ") + StrNum(ano) + QStringLiteral(" And r.idEmpresa=") + emp + QStringLiteral(" ORDER BY r.AnoMes");
  RsPtr rs = OpenRs(gDbConn, sql);
  long mesAnt = 0;
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const long am = static_cast<long>(FldNum(rs, "AnoMes"));
    const int m = static_cast<int>(am % 100);
    if (m < 1 || m > 12) continue;
    const int row = m + 2;
    // Rows come ordered by AnoMes, so two records paid in the same month arrive one after the
    // other. The loop stops at the second one.
    if (am == mesAnt) {
      MsgAviso(QStringLiteral("El RUT ") + FmtRut(rut) + QStringLiteral(" tiene dos o más sueldos en ") +
                   FmtAnoMes(am, 0) +
                   QStringLiteral(", no se puede generar el certificado. Desmarque la casilla 'Por Rut' y obtenga los "
                                  "certificados por separado."),
               MsgStyle::Exclamation);
      break;
    }
    mesAnt = am;
    // u is the month's UF and p the previous month's; a negative value means missing. Regimen 1
    // needs p as well.
    const double u = ValorUFMes(static_cast<int32_t>(am), 0), p = ValorUFMes(static_cast<int32_t>(am), -1);
    const int regimen = static_cast<int>(FldNum(rs, "Regimen"));
    if (u < 0) {
      MsgAviso(QStringLiteral("Falta la UF de ") + FmtAnoMes(am, 0) + QStringLiteral("."), MsgStyle::Exclamation);
      break;
    }
    if (regimen == 1 && p < 0) {
      MsgAviso(QStringLiteral("Falta la UF de ") + FmtAnoMes(AnoMesAddMeses(am, -1), 0) + QStringLiteral("."),
               MsgStyle::Exclamation);
      break;
    }
    const long idR = static_cast<long>(FldNum(rs, "idEmpl"));
    // Positive APV amounts are replaced by their regime-B parts. The deduction is capped at 50 UF:
    // with u = 30000 and a+c = 2,000,000, it becomes 1,500,000.
    double a = FldNum(rs, "APV"), c = FldNum(rs, "APVCEmpl");
    if (a > 0) a = ApvRegBEmplMes(gIdEmpresa, idR, am);
    if (c > 0) c = ApvcRegBEmplMes(gIdEmpresa, idR, am);
    const double ded = APesos(std::min(a + c, 50 * u));
    double cotiz, salud, base, tax, zona, bruto, rebEx, relMonto = 0;
    // A reliquidation with a positive taxable total replaces the summary's figures. Its amount is
    // subtracted from the non-taxable pay only when the reliquidation is for this same month.
    if (FldNum(rs, "RelTotTrib") > 0) {
      cotiz = FldNum(rs, "RelCotiz") + ded;
      salud = FldNum(rs, "RelSalud");
      base = FldNum(rs, "RelBaseImpto");
      tax = FldNulo(rs, "RelImptoCert") ? FldNum(rs, "RelImpto") : FldNum(rs, "RelImptoCert");
      zona = FldNum(rs, "RelRebZona");
      bruto = FldNum(rs, "RelTotTrib");
      rebEx = 0;
      if (static_cast<long>(FldNum(rs, "AnoMesRel")) == am) relMonto = FldNum(rs, "RelMonto");
    } else {
      cotiz = FldNum(rs, "Cotiz") + FldNum(rs, "Cotiz21227") + ded;
      salud = FldNum(rs, "Isapre") + FldNum(rs, "CotSalud21227");
      base = FldNum(rs, "BImponImpUnic");
      tax = FldNum(rs, "Impto");
      zona = FldNum(rs, "RebZona");
      bruto = FldNum(rs, "TotTribut");
      rebEx = FldNum(rs, "RebBImptoEx");
    }
    // A month marked without tax shows gross pay 0 and tax base 0, and its base moves into the
    // non-taxable pay.
    const bool sinImpto = FldNum(rs, "SinImpto") != 0;
    if (sinImpto) bruto = 0;
    grid_->SetTextMatrix(row, 1, Fmt0(bruto));
    // The cap is the month's taxable ceiling times the UF (the previous month's UF for Regimen 1),
    // rounded to pesos. For example, a 2,500,000 ceiling caps health at 175,000, so 180,000
    // becomes 175,000 and the cell turns yellow.
    const double tope = RedondeaDec(TopeImpAFP(static_cast<int32_t>(am), static_cast<int16_t>(regimen)) *
                                        (regimen == 1 ? p : u),
                                    0);
    const double capped = APesos(std::min(tope * 0.07, salud));
    // Selects the cell that SetCellBackColor paints.
    grid_->SetRow(row);
    grid_->SetCol(2);
    if (capped != salud) {
      grid_->SetCellBackColor(VbColors::LightYellow);
      salud = capped;
    }
    grid_->SetTextMatrix(row, 2, Fmt0(salud + cotiz + rebEx));
    grid_->SetTextMatrix(row, 3, sinImpto ? QStringLiteral("0") : Fmt0(base));
    grid_->SetTextMatrix(row, 4, Fmt0(tax));
    const double mayorRet = FldNum(rs, "MayorRet");
    grid_->SetTextMatrix(row, 5, Fmt0(mayorRet));
    grid_->SetTextMatrix(row, 8, Fmt0(zona));
    const double ret3 = FldNum(rs, "Retenc3P");
    grid_->SetTextMatrix(row, 16, Fmt0(ret3));
    double noGrav = FldNum(rs, "TotNoTribut") - relMonto;
    if (sinImpto) noGrav += base;
    // For rows whose FVersion is above 44119, current and retroactive family allowances are added
    // to the non-taxable pay.
    if (FldNum(rs, "FVersion") > 44119) noGrav += FldNum(rs, "AsigFamiliar") + FldNum(rs, "CargasRetro");
    grid_->SetTextMatrix(row, 7, Fmt0(noGrav));
    // Exempt income is always 0, so its group shows only when "Sin Datos" is ticked.
    const double exenta = 0;
    grid_->SetTextMatrix(row, 6, Fmt0(exenta));
    if (mayorRet != 0) colConDatos_[5] = true;
    if (exenta != 0) colConDatos_[6] = true;
    if (zona != 0) colConDatos_[8] = true;
    if (ret3 != 0) colConDatos_[16] = true;
    double f = factor[static_cast<size_t>(m)];
    // The warning appears once per month for the life of the form, since avisoFactorCero_ is not
    // reset between searches; the month is then updated with factor 1.
    if (f <= 0) {
      if (!avisoFactorCero_[static_cast<size_t>(m)]) {
        MsgAviso(QStringLiteral("El factor para ") + KovEnv.NomMeses[static_cast<size_t>(m)] + QLatin1Char(' ') +
                     cbAno_->Text() + QStringLiteral(" es cero, se asumirá uno.") + kCrLf + kCrLf +
                     QStringLiteral("Puede ingresarlo en el menú Mantención >> Valores mensuales."),
                 MsgStyle::Exclamation);
        avisoFactorCero_[static_cast<size_t>(m)] = true;
      }
      La_Fact->show();
      f = 1;
    }
    // The factor is shown with three decimals; the updated amounts are rounded to whole pesos.
    grid_->SetTextMatrix(row, 9, FmtMontoPayroll(f, 3));
    grid_->SetTextMatrix(row, 10, Fmt0(RedondeaDec((sinImpto ? 0 : base) * f, 0)));
    grid_->SetTextMatrix(row, 11, Fmt0(RedondeaDec(tax * f, 0)));
    grid_->SetTextMatrix(row, 12, Fmt0(RedondeaDec(mayorRet * f, 0)));
    grid_->SetTextMatrix(row, 13, Fmt0(RedondeaDec(exenta * f, 0)));
    grid_->SetTextMatrix(row, 14, Fmt0(RedondeaDec(noGrav * f, 0)));
    grid_->SetTextMatrix(row, 15, Fmt0(RedondeaDec(zona * f, 0)));
    grid_->SetTextMatrix(row, 17, LetraJornada(FldNum(rs, "TipoTrab"), FldNum(rs, "HorasSem"), static_cast<int32_t>(am)));
  }
  if (rs) CloseRs(rs);
  // The certificate is named by idCert: the lowest id with "Por Rut", otherwise the employee
  // found.
  idEmplCert_ = static_cast<int32_t>(idCert);

  // Groups of columns with no data in the year are hidden (unless asked to
  // show them); a month without pay shows no factor; then the totals.
  if (Ck_SinDatos->Value() != 1)
    for (const auto& g : kGrupos)
      if (!colConDatos_[static_cast<size_t>(g.front())])
        for (int c : g) {
          grid_->SetColWidth(c, 0);
          for (int r = 0; r < 3; ++r) grid_->SetTextMatrix(r, c, QString());
        }
  // Months without gross pay show no factor.
  for (int m = 1; m <= 12; ++m)
    if (grid_->TextMatrix(m + 2, 1).isEmpty()) grid_->SetTextMatrix(m + 2, 9, QString());
  gridTot_->SetTextMatrix(0, 0, QStringLiteral("Totales"));
  // Sums columns 1–16 except the factor; hidden columns get a blank total.
  for (int c = 1; c <= 16; ++c) {
    if (c == 9) continue;
    double s = 0;
    for (int m = 1; m <= 12; ++m) s += TxtToDbl(grid_->TextMatrix(m + 2, c));
    gridTot_->SetTextMatrix(0, c, grid_->ColWidth(c) == 0 ? QString() : Fmt0(s));
  }
  LayoutTot();
}

// ---------------------------------------------------------------- print and copy

QString FrmCertifSueldos::BuffEncCert(const QString& nombre, const QString& sr, double rut) const {
  // A title containing an "a" in either case takes "a la", so "Sra." gives "a la" and "Sr." gives
  // "al".
  const QString trato = sr.toLower().contains(QLatin1Char('a')) ? QStringLiteral("a la ") : QStringLiteral("al ");
  return QStringLiteral("El Empleador, Habilitado o Pagador ") + gEmprRazonSoc + QStringLiteral(" certifica que ") +
         trato + sr + QLatin1Char(' ') + nombre + QStringLiteral(" RUT N° ") + FmtRut(rut) + QStringLiteral(",") +
         QStringLiteral(" en su calidad de empleado dependiente, durante el año ") + cbAno_->Text() +
         QStringLiteral(" se le han pagado las rentas que se indican y sobre las cuales se le practican las retenciones "
                        "de impuestos que se señalan:");
}

QString FrmCertifSueldos::ObsCert() {
  const QString s160(160, QLatin1Char(' ')), s180(180, QLatin1Char(' '));
  QString o = QStringLiteral(
      "Se extiende el presente certificado en cumplimiento a lo establecido en la Resolución Ex. 6509 del Servicio de "
      "Impuestos Internos, publicada en el Diario Oficial de la fecha 20 de Diciembre de 1993, y sus modificaciones "
      "posteriores.");
  // Six line breaks leave room above the signature line, which is indented 160 spaces.
  for (int i = 0; i < 6; ++i) o += kCrLf;
  o += s160 + QStringLiteral(" ") + QString(41, QLatin1Char('_')) + QStringLiteral(" ") + kCrLf;
  const QString& nomRep = gEmprDatosEncab.NomRep;
  // When both the representative's name and RUT are known, they are printed at 180 spaces.
  // Otherwise a generic two-line caption is printed at 160.
  if (!nomRep.trimmed().isEmpty() && gEmprDatosEncab.RutRep != 0)
    o += s180 + nomRep + kCrLf + s180 + QStringLiteral("RUT: ") + FmtRut(gEmprDatosEncab.RutRep);
  else
    o += s160 + QStringLiteral("Nombre, RUT y Firma del Empleador, Habilitado o") + kCrLf + s160 +
         QStringLiteral("Pagador o del Representante Legal en su caso");
  return o;
}

QString FrmCertifSueldos::TextoCopia(int32_t numero) const {
  // A title block of number, company, employee, RUT and year, followed by the grid and the totals
  // row as tab-separated text.
  const QString titulo = windowTitle() + QStringLiteral(" N° ") + StrNum(numero) + kCrLf + gEmprRazonSoc + kCrLf +
                         QStringLiteral("Empleado: \t") + cb_Empleados->Text() + QStringLiteral("\tRUT: ") +
                         tx_Rut->Text() + kCrLf + QStringLiteral("Año: \t") + cbAno_->Text();
  return GridClipText(grid_, titulo, false, -1, false, false) + GridClipText(gridTot_, QString(), false, -1, false, false);
}

void FrmCertifSueldos::BtCopyClick() {
  // With no certificate shown, copying does nothing.
  if (idEmplCert_ <= 0) return;
  const int32_t n = GenNumCert(idEmplCert_, anoCert_, true);
  // Without a number, the clipboard is left as it was.
  if (n <= 0) {
    MsgAviso(QStringLiteral("No se pudo obtener el número del certificado; no se copió."), MsgStyle::Exclamation);
    return;
  }
  QClipboard* cb = QGuiApplication::clipboard();
  cb->clear();
  cb->setText(TextoCopia(n));
}

void FrmCertifSueldos::BtPrtClick() {
  // Printing needs a certificate and a filled period column.
  if (idEmplCert_ <= 0 || grid_->TextMatrix(kFilaEneCertif, 0).trimmed().isEmpty()) return;
  // A non-zero result from the printer dialog cancels the print.
  if (ShowPrinterDlg(false, false) != 0) return;
  // The employee as he stands now.
  RsPtr re = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT ") + SqlNombreEmplNatural(true) +
                              QStringLiteral(", Sr, RUT FROM Empleados WHERE IdEmpl = ? AND idEmpresa = ?"),
                          {V(idEmplCert_), V(gIdEmpresa)});
  if (!re || re->Eof()) {
    if (re) CloseRs(re);
    MsgAviso(QStringLiteral("El empleado del certificado ya no existe; vuelva a buscar."), MsgStyle::Exclamation);
    return;
  }
  // Name, title and RUT are read from the employee's current record, not from the form.
  const QString nombre = FldVal(re, "Nombre").toString().trimmed(), sr = FldVal(re, "Sr").toString().trimmed();
  const double rut = FldVal(re, "RUT").toString().trimmed().toDouble();
  CloseRs(re);
  // The number is asked for only after the employee has been found.
  const int32_t n = GenNumCert(idEmplCert_, anoCert_, true);
  if (n <= 0) {
    MsgAviso(QStringLiteral("No se pudo obtener el número del certificado; no se imprimió."), MsgStyle::Exclamation);
    return;
  }
  if (!gPrtGrid) InitPrtObjects();
  // The current orientation is saved and restored after the landscape print.
  const int orientacion = Printer().Orientation();
  SetPrtLandscape();
  ClsPrtFlxGrid& p = *gPrtGrid;
  p.SetGrid(PrtGridOf(grid_));
  p.Titulos({windowTitle() + QStringLiteral(" N° ") + StrNum(n), QStringLiteral("Año ") + StrNum(anoCert_)});
  p.BuffEnc = BuffEncCert(nombre, sr, rut);
  p.Obs = ObsCert();
  // Hidden columns carry width 0 into the print; the single totals line opens with "Totales".
  std::vector<double> wi(kColsCertif);
  QStringList tot;
  for (int c = 0; c < kColsCertif; ++c) {
    wi[static_cast<size_t>(c)] = grid_->ColWidth(c);
    tot << (c == 0 ? QStringLiteral("Totales") : gridTot_->TextMatrix(0, c));
  }
  p.ColWi(wi);
  p.Total(tot);
  p.NTotLines = 1;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  p.PrtFlexGrid(Printer());
  QApplication::restoreOverrideCursor();
  Printer().SetOrientation(orientacion);
  // gPrtGrid is a global, so the certificate's header text, observations and settings are cleared
  // for whatever prints next.
  p.BuffEnc.clear();
  p.Obs.clear();
  PrtGridDefaults(p);
}
