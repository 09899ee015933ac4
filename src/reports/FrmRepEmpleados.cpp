/*
 * Builds the employee list report on the shared report frame. The constructor hides the period
 * choosers, adds the inactive-employees box, a row counter and an info box, and wires their
 * events. SetupGrid lays out the 26 columns, and LoadRepEmpl, reached through Cargar, assembles
 * one SQL query and fills one grid row per record. GridSelChange shows the chosen cell in the info
 * box, while CopyText, TitulosPrt and AjustaPrt shape the clipboard text and the printout. The
 * cost-centre combo and the inactive box reset each other, and the box only counts at load time if
 * SetupGrid enabled it.
 */
#include "FrmRepEmpleados.h"

#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "PrtGridSrc.h"
#include "Rut.h"
#include "SisListas.h"
#include "Tasas.h"

namespace {

// Columns of the grid; the last one has an empty title and width 0, so it takes no room on screen.
constexpr int kColsRepEmpl = 26;
// Columns 0 to 3 are the RUT and the three name parts. A click on them shows the row's fixed text
// rather than the cell, and the frame receives this count as its fixed columns.
constexpr int kFixedCols = 3;

}  // namespace

FrmRepEmpleados::FrmRepEmpleados(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmRepEmpleados"),
                 [] {
                   // Frame settings: landscape printing, no search when the window opens, and copy
                   // mode A.
                   ReporteDef d;
                   d.caption = QStringLiteral("Listado de trabajadores");
                   d.colClave = -1;
                   d.ctrlC = CtrlCopia::A;
                   d.apaisado = true;
                   d.buscaAlAbrir = false;
                   d.fixedCols = kFixedCols;
                   return d;
                 }(),
                 parent) {
  // No totals grid; the employee count goes to la_nEmpl instead.
  gridTot_->hide();
  // No period: the latest salary month of each employee.
  for (QWidget* w : {static_cast<QWidget*>(cbAno_), static_cast<QWidget*>(cbMes_)}) w->hide();
  // The captions of the hidden year and month lists go too, when the frame has them.
  for (const char* l : {"Label1_0", "Label1_1"})
    if (auto* w = findChild<QWidget*>(QString::fromLatin1(l))) w->hide();
  ck_Todos = new CheckBox(QStringLiteral("ck_Todos"), QStringLiteral("No Activos"), this);
  ck_Todos->setToolTip(QStringLiteral("Incluir no activos"));
  AddSelector(ck_Todos);
  la_nEmpl = new Label(QStringLiteral("la_nEmpl"), QStringLiteral("."), this);
  AddSelector(la_nEmpl);
  tx_Info = new TextBox(QStringLiteral("tx_Info"), this);
  tx_Info->SetLocked(true);
  // The info box goes right below the hidden totals grid in the window's vertical layout; with
  // another layout it is not placed.
  if (auto* col = qobject_cast<QVBoxLayout*>(layout())) col->insertWidget(col->indexOf(gridTot_) + 1, tx_Info);

  // The two filters exclude each other: inactive employees are listed over
  // every cost centre only.
  connect(cbCCosto_, &ComboBox::Click, this, [this] {
    if (cbCCosto_->ListIndex() > 0) ck_Todos->SetValue(0);
  });
  connect(ck_Todos, &CheckBox::Click, this, [this] {
    if (ck_Todos->Value() == 1 && cbCCosto_->ListCount() > 0) cbCCosto_->SetListIndex(0);
    SetEstado(false);
  });
  connect(grid_, &FlexGrid::SelChange, this, [this] { GridSelChange(); });
  resize(TwipsToPx(11865), TwipsToPx(8175));
}

// Groups salary rows by company and employee and keeps the highest AnoMes: rows 202401 and 202403
// of one employee give 202403.
QString SqlUltMesSueldo() {
  return QStringLiteral("(SELECT idEmpresa, idEmpl, Max(AnoMes) as AnoMes FROM Sueldos GROUP BY idEmpresa, idEmpl)");
}

int ShowFrmRepEmpleados(QWidget* parent) { return AbreReporte<FrmRepEmpleados>(parent); }

void FrmRepEmpleados::SetupGrid() {
  // Inactive employees only for a user who sees every cost centre.
  ck_Todos->setEnabled(gFiltroCCostoUsr.trimmed().isEmpty());
  grid_->SetCols(kColsRepEmpl);
  grid_->SetFixedCols(0);
  GridStdAlign(GridRef(grid_), false);
  const struct {
    const char* titulo;
    int ancho, alin;
  } cols[kColsRepEmpl] = {{"RUT", -2, GridAlign::Right},         {"Nombres", 1100, GridAlign::Left},
                          {"A. Paterno", 1100, GridAlign::Left}, {"A. Materno", 1100, GridAlign::Left},
                          {"Código", 800, GridAlign::Left},      {"Cargo", 1500, GridAlign::Left},
                          {"Ingreso", 1100, GridAlign::Right},   {"Término", 1100, GridAlign::Right},
                          {"T. Contr.", 1000, GridAlign::Left},  {"Dirección", 2400, GridAlign::Left},
                          {"Comuna", 1100, GridAlign::Left},     {"Provincia", 1100, GridAlign::Left},
                          {"email", 2000, GridAlign::Left},      {"Teléfono", -1, GridAlign::Left},
                          {"Celular", -1, GridAlign::Left},      {"F. Nacim", 1100, GridAlign::Right},
                          {"Nacion.", 900, GridAlign::Left},     {"País", 1100, GridAlign::Left},
                          {"Salud", 1200, GridAlign::Left},      {"A.F.P.", 1200, GridAlign::Left},
                          {"F. Sindic", 1100, GridAlign::Right}, {"S. Base", 1100, GridAlign::Right},
                          {"Colación", 900, GridAlign::Right},   {"Moviliz", 900, GridAlign::Right},
                          {"C. Costo", 1000, GridAlign::Left},   {"", 0, GridAlign::Left}};
  for (int c = 0; c < kColsRepEmpl; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].titulo));
    // Width codes: -2 takes the RUT width, -1 keeps the grid's default width, and 0 or more sets
    // twips; the last column gets 0.
    if (cols[c].ancho == -2)
      grid_->SetColWidth(c, AnchoRutTwips(grid_));  // the RUTs
    else if (cols[c].ancho >= 0)
      grid_->SetColWidth(c, cols[c].ancho);
    grid_->SetColAlignment(c, cols[c].alin);
  }
}

void FrmRepEmpleados::LoadRepEmpl() {
  // -1 when no cost-centre item is selected.
  const long idCC = LstCurItemDataDef(cbCCosto_, -1);
  // A ticked but disabled box, as for a user with a cost-centre restriction, still loads active
  // employees only.
  const bool todos = ck_Todos->Value() == 1 && ck_Todos->isEnabled();
  QString sql = QStringLiteral(
      "SELECT e.Rut, e.Nombres, e.ApPaterno, e.ApMaterno, e.Cargo, e.idAFP, e.Nacional, e.Indefinido"
      ",Isapres.Isapre,AFP.Afp, e.Direc, e.DirecNro, e.DirecDpto, e.Tel, e.Cel, e.Codigo, e.Email, pa.Pais"
      ",e.FIngreso,e.FTermino, e.FNacim, co.Comuna, ci.Ciudad, e.FDesdeSindic");
  // The first four joins each close one parenthesis, so every caller opens them first. The
  // inactive branch opens four; the active one opens seven, because it adds three joins of its
  // own.
  const QString joins = QStringLiteral(
      "Empleados as e LEFT JOIN Isapres ON e.idIsapre=Isapres.idIsapre)"
      " LEFT JOIN AFP ON e.idAFP=AFP.idAFP)"
      " LEFT JOIN Ciudades as ci ON e.CodCiudad=ci.CodCiudad)"
      " LEFT JOIN Comunas as co ON e.CodComuna=co.CodComuna)"
      " LEFT JOIN Paises as pa ON e.idPais=pa.idPais");
  // Active employees only, each joined to the salary row of their latest month, with the
  // cost-centre filter applied to that row.
  if (!todos) {
    // Each employee's latest salary month.
    sql += QStringLiteral(", s.AnoMes, s.SueldoBase, s.Colac, s.Moviliz, cc.CCosto FROM (((((((") + joins +
           QStringLiteral(") LEFT JOIN ") + SqlUltMesSueldo() +
           QStringLiteral(" as u ON e.idEmpresa=u.idEmpresa AND e.idEmpl=u.idEmpl)"
                          " LEFT JOIN Sueldos as s ON u.idEmpresa=s.idEmpresa AND u.idEmpl=s.idEmpl AND "
                          "u.AnoMes=s.AnoMes)"
                          " LEFT JOIN CCostos as cc ON s.idEmpresa=cc.idEmpresa AND s.idCCosto=cc.idCCosto"
                          " WHERE e.idEmpresa=") +
           StrNum(gIdEmpresa) + QStringLiteral(" AND e.Activo=1") + SqlFiltroCCosto(idCC, QStringLiteral("s"));
  } else {
    // With the box on, the list holds every employee of the company, active or not, with no salary
    // joins and no cost-centre filter.
    sql += QStringLiteral(" FROM ((((") + joins + QStringLiteral(" WHERE e.idEmpresa=") + StrNum(gIdEmpresa);
  }
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("e")});
  sql += QStringLiteral(" ORDER BY e.ApPaterno, e.Nombres, e.ApMaterno, e.RUT");

  grid_->SetRedraw(false);
  // Back to one blank data row, so an empty result still shows one empty line; rows are then added
  // one by one as records come.
  grid_->SetRows(grid_->FixedRows() + 1);
  for (int c = 0; c < kColsRepEmpl; ++c) grid_->SetTextMatrix(grid_->FixedRows(), c, QString());
  int r = grid_->FixedRows();
  // When the query cannot be opened, the grid keeps that blank row and the count shows 0.
  if (RsPtr rs = OpenRs(gDbConn, sql)) {
    for (; !rs->Eof(); rs->MoveNext(), ++r) {
      if (r >= grid_->Rows()) grid_->SetRows(r + 1);
      const auto t = [&](const char* f) { return FldVal(rs, QString::fromLatin1(f)).toString(); };
      const auto n = [&](const char* f) { return FldVal(rs, QString::fromLatin1(f)).toDouble(); };
      const auto set = [&](int c, const QString& v) { grid_->SetTextMatrix(r, c, v); };
      set(0, FmtRut(t("Rut").toDouble()));
      set(1, FmtNombrePropio(t("Nombres")));
      set(2, FmtNombrePropio(t("ApPaterno")));
      set(3, FmtNombrePropio(t("ApMaterno")));
      set(4, FmtNombrePropio(t("Codigo")));
      set(5, FmtNombrePropio(t("Cargo")));
      set(6, FmtDateOrEmpty(n("FIngreso"), QStringLiteral("dd mmm yyyy")));
      // Only end dates above 10000 are shown; smaller values, such as 0, leave the cell empty.
      if (n("FTermino") > 10000) set(7, FmtDateOrEmpty(n("FTermino"), QStringLiteral("dd mmm yyyy")));
      // Contract kinds 0 to 2 index TxtTipoPlazo; any other value leaves the cell blank.
      const long indef = static_cast<long>(n("Indefinido"));
      set(8, indef >= 0 && indef <= 2 ? TxtTipoPlazo[static_cast<size_t>(indef)] : QString());
      set(9, (FmtNombrePropio(t("Direc")) + QLatin1Char(' ') + t("DirecNro") + QLatin1Char(' ') + t("DirecDpto"))
                 .trimmed());
      set(10, FmtNombrePropio(t("Comuna")));
      set(11, FmtNombrePropio(t("Ciudad")));
      set(12, t("Email"));
      set(13, t("Tel"));
      set(14, t("Cel"));
      set(15, FmtFechaLarga(n("FNacim")));
      set(16, NacionalExtranjero(static_cast<uint8_t>(n("Nacional"))) ? QStringLiteral("Extranjero")
                                                                        : QStringLiteral("Chileno"));
      set(17, t("Pais"));
      // An empty insurer name, as the LEFT JOIN gives when there is no match, shows as Sin Isapre.
      const QString isapre = t("Isapre");
      set(18, isapre.isEmpty() ? QStringLiteral("Sin Isapre") : isapre);
      // idAFP -1 and -2 get fixed captions; any other id shows the joined fund name, which is
      // empty if none matches.
      const long afp = static_cast<long>(n("idAFP"));
      set(19, afp == -1 ? QStringLiteral("Regimen Antiguo") : afp == -2 ? QStringLiteral("SIN AFP") : t("Afp"));
      set(20, FmtFechaLarga(n("FDesdeSindic")));
      // The salary columns of an employee with a salary row (FldVal reads a
      // missing one as 0).
      if (!todos && n("AnoMes") > 0) {
        // Amounts go through Fmt0 into the salary columns 21 to 23.
        const auto monto = [&](int c, const char* f) { set(c, Fmt0(n(f))); };
        monto(21, "SueldoBase");
        monto(22, "Colac");
        monto(23, "Moviliz");
        set(24, t("CCosto"));
      }
      // Each row overwrites the box, so it ends showing the month of the last row listed; a row
      // without a salary gives AnoMes 0.
      if (!todos) tx_Info->SetText(QStringLiteral("Sueldos de ") + FmtAnoMes(static_cast<long>(n("AnoMes"))));
    }
    CloseRs(rs);
  }
  // r starts at the first data row and rises once per record, so r minus the fixed rows is the
  // record count: three records give 3.
  la_nEmpl->setText(QString::number(r - grid_->FixedRows()));
  GridFillRows(GridRef(grid_), 0);
  grid_->SetRedraw(true);
}

void FrmRepEmpleados::GridSelChange() {
  const int row = grid_->Row();
  // Clicks on the header row change nothing.
  if (row < grid_->FixedRows()) return;
  // Columns beyond the first four show the cell text; the first four show the row's fixed text
  // from GridRowFixedText.
  tx_Info->SetText(grid_->Col() > kFixedCols ? grid_->TextMatrix(row, grid_->Col())
                                              : GridRowFixedText(GridRef(grid_), row));
}

QString FrmRepEmpleados::CopyText() const {
  // Two tab-separated title lines: the company name, then the cost centre as shown in its list.
  const QString titulo = QStringLiteral("Empleados\t") + gEmprRazonSoc + QStringLiteral("\r\nC. Costo\t") +
                         cbCCosto_->Text();
  return GridClipText(GridRef(grid_), titulo, false, -1, false, false);
}

QStringList FrmRepEmpleados::TitulosPrt() const {
  // The cost centre's line for a real centre only.
  return {windowTitle(), LstCurItemDataDef(cbCCosto_, -1) > 0 ? cbCCosto_->Text() : QString()};
}

void FrmRepEmpleados::AjustaPrt(ClsPrtFlxGrid& prt) {
  // Print widths are the screen widths times 1.3, rounded: 1100 twips print as 1430.
  std::vector<double> wi(static_cast<size_t>(grid_->Cols()));
  for (int c = 0; c < grid_->Cols(); ++c) wi[static_cast<size_t>(c)] = std::round(grid_->ColWidth(c) * 1.3);
  prt.ColWi(wi);
  // An empty total line and NTotLines 0, so the printout carries no totals.
  prt.Total({QString()});
  prt.NTotLines = 0;
}
