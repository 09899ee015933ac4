/*
 * Reports, for one month and one level of the advanced cost-centre tree, each centre's share of
 * the payslip amounts. The constructor adds level and centre selectors to the FrmReporte base.
 * Choosing a level refills the centre list through CbNivelClick, and any selector change calls
 * SetEstado(false). CalcTotCCostoAdv runs a single query, fills one grid row per centre and writes
 * the column sums into the totals grid. CopyText and AjustaPrt adapt copying and printing, and
 * ShowFrmRepCCostosAdv opens the form only after ChkAbreRepCCostosAdv passes.
 */
#include "FrmRepCCostosAdv.h"

#include <array>

#include "AppState.h"
#include "CCostosAdvCfg.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmTrCCostosAdv.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "PrtGridSrc.h"
#include "TxtUtil.h"

namespace {

// Eight columns: a hidden centre id, the description, then six amounts. This count sizes the
// column table in SetupGrid, the tot array and the loops over amount columns 2..7.
constexpr int kColsRepCC = 8;

}  // namespace

FrmRepCCostosAdv::FrmRepCCostosAdv(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmRepCCostosAdv"),
                 [] {
                   ReporteDef d;
                   d.caption = QStringLiteral("Reporte por Centro de Costo Avanzado");
                   d.captionEmpresa = false;
                   d.conCCosto = false;
                   // The description column, handed to GridClipText as the key column in CopyText.
                   d.colClave = 1;
                   d.ctrlC = CtrlCopia::A;
                   d.apaisado = true;
                   d.oficio = true;
                   return d;
                 }(),
                 parent) {
  AddSelector(new Label(QStringLiteral("Label3"), QStringLiteral("Nivel:"), this));
  Cb_Nivel = new ComboBox(QStringLiteral("Cb_Nivel"), this);
  AddSelector(Cb_Nivel);
  AddSelector(new Label(QStringLiteral("Label4"), QStringLiteral("Centro de Costo: "), this));
  Cb_CCosto = new ComboBox(QStringLiteral("Cb_CCosto"), this);
  Cb_CCosto->setMinimumWidth(TwipsToPx(3000));
  AddSelector(Cb_CCosto);
  bt_Calculadora = new CommandButton(QStringLiteral("bt_Calculadora"), QStringLiteral("Calc."), this);
  bt_Calculadora->setToolTip(QStringLiteral("Calculadora"));
  bt_Calculadora->setAutoDefault(false);
  AddSelector(bt_Calculadora);
  Bt_CCostos = new CommandButton(QStringLiteral("Bt_CCostos"), QStringLiteral("Centros de Costo"), this);
  Bt_CCostos->setAutoDefault(false);
  AddSelector(Bt_CCostos);
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  AddSelector(La_nRec);

  // The levels 1 to the tree's depth, the deepest selected with its centres.
  for (int n = 1; n <= gCCostosAdvCfg.NivMax; ++n) LstAddItem(Cb_Nivel, QString::number(n), n);
  // Starts on the deepest level, and the direct CbNivelClick call fills its centres before the
  // Click handlers are connected.
  LstSelItemData(Cb_Nivel, gCCostosAdvCfg.NivMax);
  CbNivelClick();
  connect(Cb_Nivel, &ComboBox::Click, this, [this] {
    CbNivelClick();
    SetEstado(false);
  });
  connect(Cb_CCosto, &ComboBox::Click, this, [this] { SetEstado(false); });
  connect(bt_Calculadora, &QPushButton::clicked, this, [] { RunCalculator(); });
  connect(Bt_CCostos, &QPushButton::clicked, this, [this] { FrmTrCCostosAdv::FView(this); });
}

bool ChkAbreRepCCostosAdv() {
  if (!ChkEmpresaReporte()) return false;
  // An exact match: only the PrivRecHumanos privilege value is refused here.
  if (gPrivilegios == PrivRecHumanos) {
    MsgAviso(QStringLiteral("Este usuario no tiene privilegio para ver reportes y planillas."), MsgStyle::Exclamation);
    return false;
  }
  return true;
}

int ShowFrmRepCCostosAdv(QWidget* parent) {
  if (!ChkAbreRepCCostosAdv()) return -1;
  FrmRepCCostosAdv f(parent);
  f.Mostrar();
  return 0;
}

void FrmRepCCostosAdv::CbNivelClick() {
  Cb_CCosto->Clear();
  LstAddItem(Cb_CCosto, QStringLiteral("(Todos)"), 0);
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Descripcion, IdCCostoAdv FROM CCostosAdv WHERE IdEmpresa = ? AND "
                                         "Nivel = ? ORDER BY Descripcion, IdCCostoAdv"),
                          {V(gIdEmpresa), V(LstCurItemDataDef(Cb_Nivel, -1))});
  if (rs) {
    for (; !rs->Eof(); rs->MoveNext())
      LstAddItem(Cb_CCosto, FldVal(rs, QStringLiteral("Descripcion")).toString(),
                 FldVal(rs, QStringLiteral("IdCCostoAdv")).toLongLong());
    CloseRs(rs);
  }
  LstSelItemData(Cb_CCosto, 0);
}

void FrmRepCCostosAdv::SetupGrid() {
  grid_->SetCols(kColsRepCC);
  GridStdAlign(GridRef(grid_), true);
  // The first column has width 0, so the centre id is loaded but not visible.
  const struct {
    const char* titulo;
    int ancho, alin;
  } cols[kColsRepCC] = {{"", 0, GridAlign::Left},
                        {"Centro de Costo", 3500, GridAlign::Left},
                        {"Sueldo Base", 1400, GridAlign::Right},
                        {"Variable", 1400, GridAlign::Right},
                        {"Haberes", 1400, GridAlign::Right},
                        {"Descuentos", 1400, GridAlign::Right},
                        {"Líquido", 1400, GridAlign::Right},
                        {"Total Empresa", 1400, GridAlign::Right}};
  for (int c = 0; c < kColsRepCC; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].titulo));
    grid_->SetColWidth(c, cols[c].ancho);
    grid_->SetColAlignment(c, cols[c].alin);
  }
}

void FrmRepCCostosAdv::CalcTotCCostoAdv() {
  const long ano = LstCurItemDataDef(cbAno_, -1);
  const long mes = LstCurItemDataDef(cbMes_, -1);
  // Month 7 of year A becomes A*100 + 7, so the last two digits are always the month 01..12.
  const long anoMes = ano * 100 + mes;
  const int nivel = static_cast<int>(LstCurItemDataDef(Cb_Nivel, -1));
  // The query groups by the first 2*nivel characters of Codigo. At level 3 it compares 6
  // characters, so deeper centres' lines add up under the level-3 centre whose code starts with
  // the same six.
  const int largo = 2 * nivel;
  const long idCC = LstCurItemDataDef(Cb_CCosto, 0);

  // Each employee's participations of the month summed under the level's
  // code prefix, then his payslip weighted by that share, centre by centre.
  // One statement: nothing is shared with another run or connection.
  QString sql =
      QStringLiteral("SELECT cc.IdCCostoAdv, cc.Descripcion AS CCDesc"
                     ", Sum(r.SueldoBase * ep.TotPje/100) AS SumSBase"
                     ", Sum(r.TotalHaberes * ep.TotPje/100) AS SumHaberes"
                     ", Sum(r.Liquido * ep.TotPje/100) AS SumLiquido"
                     ", Sum((r.SegCesEmpl+r.APVCEmpr+r.CotSisEmpr+r.SegAcc) * ep.TotPje/100) AS SumCtoEmpr"
                     ", Sum((r.TotalHaberes-(r.SueldoBase-r.ValNoTrab-r.DescAtraso)-r.TotNoTribut) * ep.TotPje/100) "
                     "AS SumVariable"
                     " FROM (((CCostosAdv as cc INNER JOIN (SELECT p.IdEmpresa, p.IdEmpl, p.AnoMes, ") +
      SqlLeft(gDbDialect, QStringLiteral("c.Codigo"), largo) +
      QStringLiteral(" AS LeftCod, Sum(p.Porcentaje) AS TotPje"
                     " FROM EmplCCostosAdv as p INNER JOIN CCostosAdv as c ON p.IdCCostoAdv = c.IdCCostoAdv"
                     " AND p.IdEmpresa = c.IdEmpresa"
                     " WHERE p.IdEmpresa = ? AND p.AnoMes = ?"
                     " GROUP BY p.IdEmpresa, p.IdEmpl, p.AnoMes, ") +
      SqlLeft(gDbDialect, QStringLiteral("c.Codigo"), largo) + QStringLiteral(") as ep ON ") +
      SqlLeft(gDbDialect, QStringLiteral("cc.Codigo"), largo) +
      QStringLiteral(" = ep.LeftCod AND cc.IdEmpresa = ep.IdEmpresa)"
                     " INNER JOIN Resumen as r ON ep.AnoMes = r.AnoMes AND ep.IdEmpl = r.IdEmpl"
                     " AND ep.IdEmpresa = r.idEmpresa)"
                     " INNER JOIN Empleados as e ON r.idEmpresa = e.idEmpresa AND r.idEmpl = e.idEmpl)"
                     " LEFT JOIN Sueldos as s ON r.idEmpresa = s.idEmpresa AND r.idEmpl = s.idEmpl"
                     " AND r.AnoMes = s.AnoMes"
                     " WHERE cc.IdEmpresa = ? AND cc.Nivel = ?");
  // Parameter order follows the placeholders: company and month for the inner subquery, then
  // company and level for the outer WHERE. The centre id is appended only when one centre is
  // chosen.
  QVariantList val{V(gIdEmpresa), V(anoMes), V(gIdEmpresa), V(nivel)};
  if (idCC > 0) {
    sql += QStringLiteral(" AND cc.IdCCostoAdv = ?");
    val << V(idCC);
  }
  // Appends the shared employee-visibility condition on alias e and the cost-centre filter on the
  // left-joined Sueldos alias s.
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("e")});
  sql += SqlFiltroCCosto(-1, QStringLiteral("s"));
  sql += QStringLiteral(" GROUP BY cc.IdCCostoAdv, cc.Descripcion ORDER BY cc.Descripcion, cc.IdCCostoAdv");

  grid_->SetRedraw(false);
  grid_->SetRows(grid_->FixedRows() + 1);
  for (int c = 0; c < kColsRepCC; ++c) grid_->SetTextMatrix(grid_->FixedRows(), c, QString());
  std::array<double, kColsRepCC> tot{};
  int fila = grid_->FixedRows();
  // If the query cannot be opened, the count shows 0 and every total stays 0.
  if (RsPtr rs = OpenRsParams(gDbConn, sql, val)) {
    for (; !rs->Eof(); rs->MoveNext(), ++fila) {
      if (fila >= grid_->Rows()) grid_->SetRows(fila + 1);
      const auto n = [&](const char* f) { return FldVal(rs, QString::fromLatin1(f)).toDouble(); };
      const double haberes = n("SumHaberes"), liquido = n("SumLiquido");
      grid_->SetTextMatrix(fila, 0, FldVal(rs, QStringLiteral("IdCCostoAdv")).toString());
      grid_->SetTextMatrix(fila, 1, FldVal(rs, QStringLiteral("CCDesc")).toString());
      // Descuentos is derived rather than summed: haberes 1000 and liquido 800 give 200. Total
      // Empresa adds the employer charges to haberes.
      const double v[] = {n("SumSBase"), n("SumVariable"), haberes, haberes - liquido, liquido,
                          haberes + n("SumCtoEmpr")};
      for (int c = 2; c < kColsRepCC; ++c) {
        grid_->SetTextMatrix(fila, c, Fmt0(v[c - 2]));
        // The totals add the cells as shown, in whole pesos.
        tot[static_cast<size_t>(c)] += TxtToDbl(grid_->TextMatrix(fila, c));
      }
    }
    CloseRs(rs);
  }
  // fila advanced once per record, so this is the number of centres read.
  const int nRec = fila - grid_->FixedRows();
  La_nRec->setText(Fmt0(nRec) + QLatin1Char(' '));
  GridFillRows(GridRef(grid_), 1);
  grid_->SetRedraw(true);
  // Only columns 1..7 of the totals row are written; the hidden id column's slot in tot stays
  // unused.
  gridTot_->SetTextMatrix(0, 1, QStringLiteral("TOTAL"));
  for (int c = 2; c < kColsRepCC; ++c) gridTot_->SetTextMatrix(0, c, Fmt0(tot[static_cast<size_t>(c)]));
}

// The heading is the caption, the company name and a "Mes:" line with month and year, joined by
// CRLF. The grid text after it uses colClave as key column.
QString FrmRepCCostosAdv::CopyText() const {
  // The grid alone: the totals row is not copied.
  const QString titulo = def_.caption + QStringLiteral("\r\n") + gEmprRazonSoc + QStringLiteral("\r\nMes: \t") +
                         cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text();
  return GridClipText(GridRef(grid_), titulo, false, def_.colClave, false, false);
}

// Marks the hidden id and the centre name, the first two columns, as fixed in the printed grid.
void FrmRepCCostosAdv::AjustaPrt(ClsPrtFlxGrid& prt) { prt.FixedCols = 2; }
