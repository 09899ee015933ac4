/*
 * Loads query rows into a flex grid and enforces the report grids' cell limit. FillGridRs opens
 * the recordset, records field sizes and writes cell text row by row, growing the grid one row at
 * a time. It checks the limit after each row and finally pads the grid with empty rows through
 * GridFillRows.
 */
#include "GridFill.h"

#include "Db.h"
#include "GridRows.h"
#include "Msg.h"
#include "Numeros.h"

#include <cmath>

namespace {
// A field's value as the cell shows it: numbers with the regional decimal sign.
QString CellText(const QVariant& v) {
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
    const double d = v.toDouble();
    // Whole numbers below 1e15 print without decimals (3.0 gives "3"); the bound keeps the qint64
    // conversion in range. Other values keep 15 significant digits.
    if (d == std::floor(d) && std::abs(d) < 1e15) return QString::number(qint64(d));
    QString s = QString::number(d, 'g', 15);
    s.replace(QLatin1Char('.'), SepDecimalActual());
    return s;
  }
  return v.toString();
}
}  // namespace

void FillGridRs(const QString& sql, GridRef grid, int lastCol, std::vector<uint8_t>& maxLens) {
  QString text = sql;
  RsPtr rs = OpenRs(gDbConn, text, true, QString(), true);
  if (!rs) return;
  FlexGrid* g = grid.inner();
  int row = g->FixedRows();
  g->SetRedraw(false);
  // Cuts the grid back to its fixed rows before loading, so the headings stay and old data rows
  // go.
  g->SetRows(g->FixedRows());
  const int fields = std::min(lastCol + 1, rs->FieldCount());
  if (int(maxLens.size()) < lastCol + 1) maxLens.resize(size_t(lastCol + 1), 0);
  for (int i = 0; i < fields; ++i) {
    const short n = FldMaxLen(rs->Fields(i), 0);
    // Clamped to 0..255 to fit the byte element: a size of 300 stores 255, and -1 stores 0.
    maxLens[size_t(i)] = uint8_t(n < 0 ? 0 : n > 255 ? 255 : n);
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    g->SetRows(row + 1);
    for (int i = 0; i < fields; ++i) {
      const Field f = rs->Fields(i);
      if (f.IsNull()) continue;
      g->SetTextMatrix(row, i, CellText(FldVal(f, true)));
    }
    ++row;
    // The check runs after the row is written, so the row that passes the limit stays in the grid.
    if (GridCellLimit(grid, true)) break;
  }
  CloseRs(rs);
  GridFillRows(grid, 0);
  g->SetRedraw(true);
}

namespace {
long gMaxCells = kGridMaxCells;
}

long GridMaxCells() { return gMaxCells; }
void SetGridMaxCells(long cells) { gMaxCells = cells > 0 ? cells : kGridMaxCells; }

bool GridCellLimit(GridRef grid, bool showMsg) {
  const long cells = long(grid->Rows()) * grid->Cols();
  if (cells <= gMaxCells) return false;
  if (showMsg)
    MsgAviso(QStringLiteral("Esta consulta supera la cantidad máxima de celdas soportada por este objeto.\r\n"
                            "Si es posible aplique un filtro y consulte nuevamente."),
             MsgStyle::Exclamation);
  return true;
}
