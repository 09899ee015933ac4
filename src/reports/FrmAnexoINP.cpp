/*
 * Builds the IPS annex for one month. LoadAnexoIps first reads the month's company parameters into
 * a local record. From that record, an idMutual of 0 (no Mutual) and an idCCAF of 0 (no fund)
 * decide which columns get filled. One joined query over employees, their monthly summary, salary
 * row, health-insurer row and retroactive allowances then fills one grid row per employee, while a
 * per-column array collects the sums. The sums go into the totals row and into seven locked boxes
 * under the grid, the last of which is the balance. The search also sets hayCargasRetro_, and that
 * flag decides both the printed width (columns 0–11 or 0–13) and the landscape prompt in
 * BtPrtClick.
 */
#include "FrmAnexoINP.h"

#include <algorithm>
#include <QGridLayout>
#include <QVBoxLayout>
#include <vector>

#include "AnexosComun.h"
#include "AnoMesEmpr.h"
#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DiasTrab.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "KovEnv.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "PrtGridSrc.h"
#include "Rut.h"

namespace {

const QString kCaptionIps = QStringLiteral("Anexo IPS");
constexpr int kColsIps = 14;

// Each column has two header lines; a width of -1 asks for the RUT width that AnchoRutTwips
// measures on the grid.
struct ColDefIps {
  const char *h0, *h1;
  int width, align;
};
// The order is fixed by the indices LoadAnexoIps writes and sums: 3 taxable pay, 5 pension, 6
// health, 7–8 accident insurance, 9–11 current allowance, 12–13 retroactive allowance.
// SetPrtAnexoIps cuts the print after 11 or 13.
const ColDefIps kColDefsIps[kColsIps] = {
    {"Nombre", "", 2800, GridAlign::Left},     {"RUT", "", -1, GridAlign::Right},
    {"Días", "Trab.", 500, GridAlign::Right},      {"Remunerac", "Imponible", 1000, GridAlign::Right},
    {"Imponible", "L. Sanna", 1000, GridAlign::Right}, {"Cotización", "IPS", 900, GridAlign::Right},
    {"Cotización", "FONASA", 900, GridAlign::Right}, {"Seg. Acc.", "Trabajo", 800, GridAlign::Right},
    {"Ley", "Sanna", 800, GridAlign::Right},       {"Tramo", "Asig. Fam.", 900, GridAlign::Center},
    {"Cargas", "", 600, GridAlign::Right},         {"Asignac.", "Familiar", 900, GridAlign::Right},
    {"Cargas", "Retro.", 600, GridAlign::Right},   {"Asignac.", "Retroac.", 800, GridAlign::Right},
};
const char* const kTitulos[7] = {"Total Imponible:",           "Total Cotizaciones:",
                                 "Total FONASA:",              "Total Seguro Accidentes (ISL):",
                                 "Total Asignación Familiar:", "Total Asignación Familiar Retroactiva:",
                                 "Saldo Total IPS:"};

}  // namespace

FrmAnexoINP::FrmAnexoINP(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmAnexoINP"),
                 [] {
                   // RUT is the key column; two header rows and the name column are fixed.
                   ReporteDef d;
                   d.caption = kCaptionIps;
                   d.captionEmpresa = false;
                   d.colClave = 1;
                   d.ctrlC = CtrlCopia::A;
                   d.fixedRows = 2;
                   d.fixedCols = 1;
                   return d;
                 }(),
                 parent) {
  AddSelector(new Label(QStringLiteral("Label3"), QStringLiteral("Folio:"), this));
  Tx_Folio = new TextBox(QStringLiteral("Tx_Folio"), this);
  // The folio holds up to 10 characters, upper-cased as typed; it only reaches the print titles.
  Tx_Folio->SetMaxLength(10);
  Tx_Folio->setMinimumWidth(TwipsToPx(1300));
  Tx_Folio->SetKeyFilter(KeyMayuscula);
  AddSelector(Tx_Folio);
  // On two lines, so that the selector row fits a 1280-pixel screen.
  auto* nota = new Label(QStringLiteral("Label4"), QStringLiteral("Este folio no se almacena, sólo se usa en la impresión."), this);
  nota->setWordWrap(true);
  nota->setFixedWidth(TwipsToPx(3000));
  AddSelector(nota);
  // The seven totals, one under the other: the label over the name column,
  // the amount over the RUT column.
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Fr_Totales"));
  auto* gl = new QGridLayout(panel);
  gl->setContentsMargins(0, 0, 0, 0);
  gl->setVerticalSpacing(1);
  // Each label goes in layout column 0 and its box in column 1.
  for (int k = 0; k < 7; ++k) {
    La_Titulos[k] = new Label(QStringLiteral("La_Titulos_%1").arg(k), QString::fromUtf8(kTitulos[k]), panel);
    Tx_Totales[k] = new TextBox(QStringLiteral("Tx_Totales_%1").arg(k), panel);
    Tx_Totales[k]->SetLocked(true);
    Tx_Totales[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Tx_Totales[k]->setFixedWidth(TwipsToPx(1500));
    gl->addWidget(La_Titulos[k], k, 0);
    gl->addWidget(Tx_Totales[k], k, 1);
  }
  // 2800 twips is the name column's width in kColDefsIps, so the amounts line up with the RUT
  // column.
  gl->setColumnMinimumWidth(0, TwipsToPx(2800));
  // Column 2 takes all the stretch, which keeps the labels and boxes at the left edge.
  gl->setColumnStretch(2, 1);
  // The panel is placed only when the frame's layout is a QVBoxLayout.
  if (auto* col = qobject_cast<QVBoxLayout*>(layout())) col->addWidget(panel);
  // The frame's own print handler is dropped so that BtPrtClick can ask about landscape and set it
  // before printing.
  btPrt_->disconnect();
  connect(btPrt_, &QPushButton::clicked, this, [this] { BtPrtClick(); });
  resize(TwipsToPx(15000), TwipsToPx(9500));
}

int ShowFrmAnexoINP(QWidget* parent) { return AbreReporte<FrmAnexoINP>(parent); }

void FrmAnexoINP::SetupGrid() {
  grid_->SetCols(kColsIps);
  GridStdAlign(grid_, false);
  for (int c = 0; c < kColsIps; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(kColDefsIps[c].h0));
    grid_->SetTextMatrix(1, c, QString::fromUtf8(kColDefsIps[c].h1));
    grid_->SetColWidth(c, kColDefsIps[c].width < 0 ? AnchoRutTwips(grid_) : kColDefsIps[c].width);  // -1: the RUTs
    grid_->SetColAlignment(c, kColDefsIps[c].align);
  }
  grid_->SetFixedAlignment(0, GridAlign::Left);  // the fixed name column reads left
  // The totals grid gets the same column count, so LayoutTot can lay its cells under grid_'s
  // columns.
  gridTot_->SetCols(kColsIps);
  LayoutTot();
}

// Leaves one empty body row and blanks the totals row, the seven boxes and the retroactive flag,
// so a failed search shows nothing from the previous one.
void FrmAnexoINP::Vacia() {
  grid_->SetRows(grid_->FixedRows() + 1);
  GridClearRows(grid_, false);
  for (int c = 0; c < gridTot_->Cols(); ++c) gridTot_->SetTextMatrix(0, c, QString());
  for (TextBox* t : Tx_Totales) t->SetText(QString());
  hayCargasRetro_ = false;
}

void FrmAnexoINP::LoadAnexoIps() {
  // The period is year*100+month. With nothing selected, both default to -1 and give -101, which
  // matches no month.
  const long anoMes = LstCurItemDataDef(cbAno_, -1) * 100 + LstCurItemDataDef(cbMes_, -1);
  const long idCC = LstCurItemDataDef(cbCCosto_, -1);
  Vacia();
  // The month's own parameters; without them the selection and the columns
  // would follow another month's insurer and fund.
  RegAnoMesEmprT mes;
  // Without the month's record, the search is marked as having no result and the grid is padded
  // with empty rows.
  if (!LoadAnoMesEmpr(anoMes, mes)) {
    sinResultado_ = true;
    GridFillRows(grid_, 1);
    return;
  }
  const bool sinMutual = mes.idMutual == 0;
  const bool sinCaja = mes.idCCAF == 0;

  const QString nombre = SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
  QString sql =
      QStringLiteral("SELECT ") + nombre +
      QStringLiteral(
          " as Nombre, Empleados.Rut, Empleados.idEmpl, Resumen.ImponPrev, Resumen.Isapre as CotiSalud, Resumen.AFP as "
          "CotiRegAnt, Resumen.CCAF, Resumen.CotAFP21227, Resumen.CotSalud21227, Resumen.CotCCAF21227, Resumen.SegAcc, "
          "Resumen.SegAccEmpl, Resumen.SegAccSanna, Resumen.ImponSanna, Resumen.CotAcc21227, Resumen.Regimen, "
          "Resumen.AsigFamiliar, Resumen.DiasTrabLib, s.TramoAsigFam, s.NCargasFam + s.NCargasMat + s.NCargasInv as "
          "nCargas, i.idIsapre, c.NumCargas as nRetro, c.Monto as ARetro"
          " FROM (((Empleados INNER JOIN Resumen ON Empleados.idEmpresa=Resumen.idEmpresa AND "
          "Empleados.idEmpl=Resumen.idEmpl)"
          " INNER JOIN Sueldos as s ON s.idEmpresa=Resumen.idEmpresa AND s.idEmpl=Resumen.idEmpl AND "
          "s.AnoMes=Resumen.AnoMes)"
          " LEFT JOIN IsapreEmp as i ON i.idEmpresa=Resumen.idEmpresa AND i.idEmpl=Resumen.idEmpl AND "
          "i.AnoMes=Resumen.AnoMes)"
          " LEFT JOIN CargasRetroactivas as c ON c.idEmpresa=Resumen.idEmpresa AND c.idEmpl=Resumen.idEmpl AND "
          "c.AnoMes=Resumen.AnoMes"
          " WHERE Resumen.AnoMes=? AND Empleados.idEmpresa=? AND Empleados.NoLibroRemu=0");
  // Only with a Mutual is the list narrowed, to employees whose insurer id is 1 or who have no
  // insurer row. When there is also no fund, anyone with a family allowance is kept as well.
  // Employees with NoLibroRemu set are always left out.
  if (!sinMutual)
    sql += QStringLiteral(" AND (i.idIsapre = 1 OR i.idIsapre IS NULL") +
           (sinCaja ? QStringLiteral(" Or Resumen.AsigFamiliar > 0 )") : QStringLiteral(" )"));
  sql += SqlFiltroCCosto(idCC, QStringLiteral("Resumen"));
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  sql += QStringLiteral(" ORDER BY ") + nombre + QStringLiteral(", Empleados.Rut");
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(anoMes), V(gIdEmpresa)});

  // Indexed by grid column; only columns 3, 5, 6, 7, 8, 10, 11, 12 and 13 are summed.
  std::array<double, kColsIps> tot{};
  // row starts one above the first body row and moves down before each write. The count n below
  // therefore comes out as 0 when nothing was read.
  int row = grid_->FixedRows() - 1;
  grid_->SetRedraw(false);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    ++row;
    if (row >= grid_->Rows()) grid_->SetRows(row + 1);
    auto cell = [&](int col, const QString& t) { grid_->SetTextMatrix(row, col, t); };
    cell(0, FmtNombrePropio(FldVal(rs, "Nombre").toString().trimmed()));
    cell(1, FmtRut(FldVal(rs, "Rut").toString().trimmed().toDouble()));
    const long idEmpl = static_cast<long>(FldNum(rs, "idEmpl"));
    // Uses the stored days when DiasTrabLib is present; otherwise the days are computed for this
    // employee and month.
    cell(2, FldNulo(rs, "DiasTrabLib") ? QString::number(DiasTrabajadosEmplMes(static_cast<int32_t>(anoMes),
                                                                             static_cast<int32_t>(idEmpl)))
                                    : QString::number(static_cast<long long>(FldNum(rs, "DiasTrabLib"))));
    const double impon = FldNum(rs, "ImponPrev");
    cell(3, Fmt0(impon));
    tot[3] += impon;
    cell(4, FmtN(FldNum(rs, "ImponSanna")));
    // Only Regimen 1 fills column 5: the former-regime contribution plus its Law 21.227 part.
    if (static_cast<long>(FldNum(rs, "Regimen")) == 1) {
      const double v = FldNum(rs, "CotiRegAnt") + FldNum(rs, "CotAFP21227");
      cell(5, Fmt0(v));
      tot[5] += RedondeaEntero(v);
    }
    // Only insurer id 1 fills column 6: health contribution minus the fund's share, plus the
    // 21.227 health part minus its fund part.
    if (static_cast<long>(FldNum(rs, "idIsapre")) == 1) {
      cell(6, Fmt0(FldNum(rs, "CotiSalud") - FldNum(rs, "CCAF") + FldNum(rs, "CotSalud21227") -
                   FldNum(rs, "CotCCAF21227")));
      // Here only the first difference is rounded to whole pesos; the two 21.227 parts are added
      // as they are.
      tot[6] += RedondeaEntero(FldNum(rs, "CotiSalud") - FldNum(rs, "CCAF")) + FldNum(rs, "CotSalud21227") -
                FldNum(rs, "CotCCAF21227");
    }
    // Without a Mutual, column 7 is the employer plus employee insurance minus the Sanna part plus
    // the 21.227 part. Example: 1000, 0, 30 and 0 give 970 in column 7 and 30 in column 8.
    if (sinMutual) {
      const double v = FldNum(rs, "SegAcc") + FldNum(rs, "SegAccEmpl") - FldNum(rs, "SegAccSanna") +
                       FldNum(rs, "CotAcc21227");
      cell(7, Fmt0(v));
      tot[7] += RedondeaEntero(v);
      cell(8, FmtN(FldNum(rs, "SegAccSanna")));
      tot[8] += RedondeaEntero(FldNum(rs, "SegAccSanna"));
    }
    // Allowance columns are filled only when there is no fund and the dependant count is present
    // and above zero.
    if (sinCaja && !FldNulo(rs, "nCargas") && FldNum(rs, "nCargas") > 0) {
      cell(9, LetraTramo(static_cast<long>(FldNum(rs, "TramoAsigFam"))));
      cell(10, Fmt0(FldNum(rs, "nCargas")));
      cell(11, Fmt0(FldNum(rs, "AsigFamiliar")));
      tot[10] += RedondeaEntero(FldNum(rs, "nCargas"));
      tot[11] += RedondeaEntero(FldNum(rs, "AsigFamiliar"));
    }
    if (sinCaja && FldNum(rs, "nRetro") > 0) {
      cell(12, Fmt0(FldNum(rs, "nRetro")));
      cell(13, Fmt0(FldNum(rs, "ARetro")));
      tot[12] += RedondeaEntero(FldNum(rs, "nRetro"));
      tot[13] += RedondeaEntero(FldNum(rs, "ARetro"));
    }
  }
  if (rs) CloseRs(rs);
  const int n = row - grid_->FixedRows() + 1;

  // Any retroactive count or amount turns on the wider print.
  hayCargasRetro_ = tot[12] > 0 || tot[13] > 0;
  gridTot_->SetTextMatrix(0, 0, QStringLiteral("TOTAL"));
  // Column 1 of the totals row holds the number of employees listed.
  gridTot_->SetTextMatrix(0, 1, Fmt0(n) + QLatin1Char(' '));
  for (int c : {3, 5, 6, 7, 8, 10, 11, 12, 13}) gridTot_->SetTextMatrix(0, c, Fmt0(tot[static_cast<size_t>(c)]));
  Tx_Totales[0]->SetText(gridTot_->TextMatrix(0, 3));
  Tx_Totales[1]->SetText(gridTot_->TextMatrix(0, 5));
  Tx_Totales[2]->SetText(gridTot_->TextMatrix(0, 6));
  // The accident-insurance box adds the Sanna total back: 970 plus 30 shows 1000.
  Tx_Totales[3]->SetText(Fmt0(tot[7] + tot[8]));
  Tx_Totales[4]->SetText(gridTot_->TextMatrix(0, 11));
  Tx_Totales[5]->SetText(gridTot_->TextMatrix(0, 13));
  // Balance: pension, health, accident and Sanna totals minus both allowance totals. Example:
  // 60000 + 40000 + 9000 + 300 − 20000 − 0 = 89300.
  Tx_Totales[6]->SetText(Fmt0(tot[6] + tot[5] + tot[7] - tot[11] - tot[13] + tot[8]));
  // GridFillRows pads the grid to fill the view; taking the max never drops a filled row.
  grid_->SetRows(std::max(grid_->Rows(), GridFillRows(grid_, 1)));
  grid_->SetRedraw(true);
}

// Header lines for the copy: month and year, then the cost centre, tab-separated.
QStringList FrmAnexoINP::LineasCopia() const {
  return {QStringLiteral("Mes: \t") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text(),
          QStringLiteral("C. Costo:\t") + cbCCosto_->Text()};
}

QStringList FrmAnexoINP::TitulosPrt() const {
  QStringList t{windowTitle(),
                QStringLiteral("Remuneraciones mes de ") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text()};
  // The folio line appears only when the folio is not empty.
  if (!Tx_Folio->Text().isEmpty()) t << QStringLiteral("Folio ") + Tx_Folio->Text();
  return t;
}

// Columns after ultima keep width 0 in wi, so they are left out of the print.
int FrmAnexoINP::SetPrtAnexoIps(ClsPrtFlxGrid& prt) {
  prt.Titulos(TitulosPrt());
  const int ultima = hayCargasRetro_ ? 13 : 11;
  std::vector<double> wi(kColsIps, 0.0);
  int ancho = 0;
  for (int c = 0; c <= ultima; ++c) {
    wi[static_cast<size_t>(c)] = grid_->ColWidth(c);
    ancho += grid_->ColWidth(c);
  }
  // The two allowance columns print a little narrower.
  for (int c : {11, 13})
    if (c <= ultima) wi[static_cast<size_t>(c)] -= 10;
  prt.ColWi(wi);
  QStringList tot;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < kColsIps; ++c) {
      QString t;
      if (l == 0 && c <= ultima) t = gridTot_->TextMatrix(0, c);
      if (l >= 2 && c == 0) t = La_Titulos[static_cast<size_t>(l - 2)]->Caption();
      if (l >= 2 && c == 1) t = Tx_Totales[static_cast<size_t>(l - 2)]->Text();
      tot << t;
    }
  prt.Total(tot);
  prt.NTotLines = 9;
  // Returns the summed width of the printed columns less 20 twips.
  return ancho - 20;
}

void FrmAnexoINP::BtPrtClick() {
  if (SinDatos()) return;
  // The prompt appears only when there are retroactive allowances; any answer other than Yes stops
  // the print.
  if (hayCargasRetro_ &&
      MsgAviso(QStringLiteral("Debido a que hay Cargas Retroactivas, este reporte se imprimirá en forma horizontal.") +
                   kCrLf + QStringLiteral("¿ Desea continuar ?"),
               MsgStyle::YesNo | MsgStyle::Question) != MsgResult::Yes)
    return;
  // Trimming means a folio of only spaces prints no folio line.
  Tx_Folio->SetText(Tx_Folio->Text().trimmed());
  // Wide enough (the retroactive columns printed): landscape, put back after.
  int ancho = -20;
  for (int c = 0; c <= (hayCargasRetro_ ? 13 : 11); ++c) ancho += grid_->ColWidth(c);
  // Columns 0–11 sum to 11100 twips plus the RUT width, minus 20, so they go landscape only when
  // the RUT column is at least 920. With 12 and 13 added, the width rises by 1400 and is always at
  // least 12000.
  def_.apaisado = ancho >= 12000;
  Imprimir();
}
