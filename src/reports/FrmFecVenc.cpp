/*
 * Lists the dates falling due near the working month: contract ends, the end of family dependants,
 * driving licences and medical examinations. Each row says how many days remain or have passed
 * since today. FrmFecVenc sits on the report frame and hides its year, month, search and print
 * controls. The frame's Cargar calls LoadFecVenc, which builds one date window and runs four
 * queries that all share it. Their rows go into one grid, block after block. Moving to a cell
 * copies its text into tx_Info, so long descriptions can be read in full.
 */
#include "FrmFecVenc.h"

#include <QDate>
#include <QVBoxLayout>
#include <cstdlib>

#include "AppState.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FrmRepEmpleados.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"

namespace {

// Five grid columns: the fifth has width 0 and holds the employee's idEmpl.
constexpr int kColsFecVenc = 5;

}  // namespace

// Picks the wording from the sign of n and prints its absolute value. For example, prefix
// "Contrato " with n = -3 gives "Contrato venció hace 3 días.". A date due today (n = 0) reads
// "vence en 0 días.".
QString FraseVence(const QString& prefijo, long n) {
  return prefijo + (n >= 0 ? QStringLiteral("vence en ") : QStringLiteral("venció hace ")) +
         QString::number(std::labs(n)) + QStringLiteral(" días.");
}

// The report definition is built in place by a lambda: no company in the caption, no cost-centre
// choice, no key column (-1), and copy mode P.
FrmFecVenc::FrmFecVenc(QWidget* parent)
    : FrmReporte(QStringLiteral("FrmFecVenc"),
                 [] {
                   ReporteDef d;
                   d.caption = QStringLiteral("Fechas por Vencer");
                   d.captionEmpresa = false;
                   d.conCCosto = false;
                   d.colClave = -1;
                   d.ctrlC = CtrlCopia::P;
                   return d;
                 }(),
                 parent) {
  // Totals are not used; each row stands alone.
  gridTot_->hide();
  // No choices and no print: the window around the working month, copied.
  for (QWidget* w : {static_cast<QWidget*>(cbAno_), static_cast<QWidget*>(cbMes_),
                     static_cast<QWidget*>(btBuscar_), static_cast<QWidget*>(btPrt_)})
    w->hide();
  // The frame's year and month labels are looked up by object name, and a missing one is simply
  // skipped.
  for (const char* l : {"Label1_0", "Label1_1"})
    if (auto* w = findChild<QWidget*>(QString::fromLatin1(l))) w->hide();
  la_Fecha = new Label(QStringLiteral("la_Fecha"), QString(), this);
  AddSelector(la_Fecha);
  tx_Info = new TextBox(QStringLiteral("tx_Info"), this);
  tx_Info->SetLocked(true);
  // Puts tx_Info just below gridTot_ when the frame's layout is vertical. If gridTot_ were not in
  // it, indexOf gives -1 and the box lands at the top.
  if (auto* col = qobject_cast<QVBoxLayout*>(layout())) col->insertWidget(col->indexOf(gridTot_) + 1, tx_Info);
  // Shows the whole text of the current cell, which the narrow columns may cut off. Negative row
  // or column indexes (no current cell) are ignored.
  connect(grid_, &FlexGrid::RowColChange, this, [this] {
    if (grid_->Row() >= 0 && grid_->Col() >= 0) tx_Info->SetText(grid_->TextMatrix(grid_->Row(), grid_->Col()));
  });
  resize(TwipsToPx(10500), TwipsToPx(6800));
}

int ShowFrmFecVenc(QWidget* parent) { return AbreReporteEmpresa<FrmFecVenc>(parent); }

void FrmFecVenc::SetupGrid() {
  grid_->SetCols(kColsFecVenc);
  GridStdAlign(GridRef(grid_), false);
  const struct {
    const char* titulo;
    int ancho, alin;
  } cols[kColsFecVenc] = {
      {"Nombre", 3000, 0}, {"RUT", -1, 7}, {"Fecha", 1050, 7}, {"Descripción", 4200, 1}, {"", 0, 9}};
  for (int c = 0; c < kColsFecVenc; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(cols[c].titulo));
    // AnchoRutTwips sizes the RUT column from the grid itself. The hidden idEmpl column gets width
    // 0.
    grid_->SetColWidth(c, cols[c].ancho < 0 ? AnchoRutTwips(grid_) : cols[c].ancho);  // -1: the RUTs
    grid_->SetColAlignment(c, cols[c].alin);
  }
}

// Resets the grid to one blank data row, then appends each block's rows after the previous
// block's. Every query uses the same company, window and visibility filters.
void FrmFecVenc::LoadFecVenc() {
  grid_->SetRedraw(false);
  grid_->SetRows(grid_->FixedRows() + 1);
  // Blanks the remaining data row, so an empty result shows no text left over from the last load.
  for (int c = 0; c < kColsFecVenc; ++c) grid_->SetTextMatrix(grid_->FixedRows(), c, QString());

  const long hoy = HoyDayNum();
  // gAnoMesActual is yyyymm, so 202405 gives 1 May 2024. Without it, the first day of today's
  // month is reached by subtracting (day - 1) days.
  const QDate mesTrabajo = gAnoMesActual > 0 ? QDate(static_cast<int>(gAnoMesActual / 100),
                                                     static_cast<int>(gAnoMesActual % 100), 1)
                                             : DayNumToDate(hoy).addDays(1 - DayNumToDate(hoy).day());
  // For a working month of May 2024, desde is 1 March 2024 and hasta is 30 June 2024 (1 July minus
  // one day). Both bounds are excluded later by the strict > and < tests.
  const long desde = DateToDayNum(mesTrabajo.addMonths(-2));
  const long hasta = DateToDayNum(mesTrabajo.addMonths(2)) - 1;
  la_Fecha->setText(QStringLiteral("Fechas entre ") + FmtFechaLarga(desde) + QStringLiteral(" y ") +
                    FmtFechaLarga(hasta));

  // Active employees the user may see: the private roll with its right, the
  // user's cost centres through the latest salary month.
  const QString nombre = SqlNombreEmpl(true, QStringLiteral("e"), false);
  QString visibles = QStringLiteral(" AND e.Activo = 1");
  visibles += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("e")});
  // With a cost-centre filter, the employee is joined to the salary row of their latest salary
  // month, aliased s, so the filter on s has a row to test.
  const QString filtroCC = SqlFiltroCCosto(-1, QStringLiteral("s"));
  const QString ultSueldo = filtroCC.isEmpty()
                                ? QString()
                                : QStringLiteral(" LEFT JOIN ") + SqlUltMesSueldo() +
                                      QStringLiteral(" as u ON e.idEmpresa=u.idEmpresa AND e.idEmpl=u.idEmpl)"
                                                     " LEFT JOIN Sueldos as s ON u.idEmpresa=s.idEmpresa AND "
                                                     "u.idEmpl=s.idEmpl AND u.AnoMes=s.AnoMes");
  // Opens the parenthesis that is closed by the ")" at the end of ultSueldo's first LEFT JOIN.
  // Both are left out together when there is no filter.
  const QString abre = filtroCC.isEmpty() ? QString() : QStringLiteral("(");
  struct Bloque {
    // With no table, the date is read from Empleados; otherwise from that table joined to
    // Empleados and aliased g.
    const char* tabla;  // nullptr: the employee's own contract end
    const char* fecha;
    const char* extra;
    const char* prefijo;
  };
  const Bloque bloques[] = {{nullptr, "FTermino", "", "Contrato "},
                            {"RH_GrupoFamiliar", "FechaTermino", ", g.NombreCarga", "La carga "},
                            {"RH_AntecedConducir", "FechaVencim", "", "La licencia de conducir "},
                            {"RH_ExamenMutual", "FechaVenc", ", g.TipoExamen", "El examen '"}};
  // r is shared across the blocks, so all rows go into one list. Each block is sorted by date,
  // then by idEmpl.
  int r = grid_->FixedRows();
  for (const Bloque& b : bloques) {
    const QString t = b.tabla ? QStringLiteral("g") : QStringLiteral("e");
    const QString col = t + QLatin1Char('.') + QString::fromLatin1(b.fecha);
    QString sql = QStringLiteral("SELECT ") + nombre + QStringLiteral(", e.RUT, ") + col +
                  QStringLiteral(" as Fecha, e.idEmpl") + QString::fromLatin1(b.extra) + QStringLiteral(" FROM ") +
                  abre;
    if (b.tabla)
      sql += QStringLiteral("(") + QString::fromLatin1(b.tabla) +
             QStringLiteral(" as g INNER JOIN Empleados as e ON g.idEmpresa = e.idEmpresa And g.IdEmpl = e.idEmpl)");
    else
      sql += QStringLiteral("Empleados as e");
    // Parameters, in order: company, desde, hasta. The company test uses the alias that owns the
    // date column.
    sql += ultSueldo + QStringLiteral(" WHERE ") + t + QStringLiteral(".idEmpresa = ? AND ") + col +
           QStringLiteral(" > ? AND ") + col + QStringLiteral(" < ?") + visibles + filtroCC;
    // Contract ends are skipped for indefinite contracts; a null Indefinido counts as not
    // indefinite.
    if (!b.tabla) sql += QStringLiteral(" AND (e.Indefinido IS NULL OR e.Indefinido <> 1)");
    sql += QStringLiteral(" ORDER BY ") + col + QStringLiteral(", e.idEmpl");
    RsPtr rs = OpenRsParams(gDbConn, sql, {V(gIdEmpresa), V(desde), V(hasta)});
    // A query that fails to open skips only its own block.
    if (!rs) continue;
    for (; !rs->Eof(); rs->MoveNext(), ++r) {
      if (r >= grid_->Rows()) grid_->SetRows(r + 1);
      // The date is a day number on the same scale as hoy, so fecha - hoy is the day difference
      // passed to FraseVence.
      const long fecha = FldVal(rs, QStringLiteral("Fecha")).toLongLong();
      QString prefijo = QString::fromUtf8(b.prefijo);
      // The dependant's name or the exam type completes the prefix. The exam prefix's opening
      // quote is closed here, as in "El examen 'X' vence en 5 días.".
      if (b.tabla && QLatin1String(b.tabla) == QLatin1String("RH_GrupoFamiliar"))
        prefijo += FmtNombrePropio(FldVal(rs, QStringLiteral("NombreCarga")).toString()) + QLatin1Char(' ');
      else if (b.tabla && QLatin1String(b.tabla) == QLatin1String("RH_ExamenMutual"))
        prefijo += FldVal(rs, QStringLiteral("TipoExamen")).toString() + QStringLiteral("' ");
      grid_->SetTextMatrix(r, 0, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
      grid_->SetTextMatrix(r, 1, FmtRut(FldVal(rs, QStringLiteral("RUT")).toDouble()));
      grid_->SetTextMatrix(r, 2, FmtFechaLarga(fecha));
      grid_->SetTextMatrix(r, 3, FraseVence(prefijo, fecha - hoy));
      // The id goes to the hidden fifth column.
      grid_->SetTextMatrix(r, 4, FldVal(rs, QStringLiteral("idEmpl")).toString());
    }
    CloseRs(rs);
  }
  GridFillRows(GridRef(grid_), 2);
  grid_->SetRedraw(true);
}

QString FrmFecVenc::CopyText() const {
  // The copy's title is the caption plus the window line from la_Fecha.
  return GridClipText(GridRef(grid_), def_.caption + QStringLiteral("\r\n") + la_Fecha->text(), false, -1, false,
                      false);
}
