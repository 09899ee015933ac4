/*
 * A grid held in memory for the report printers. The constructor sets every column to 1000 twips
 * and left alignment, fixed headings to centred, and rows to 240 twips. Cell alignment, bold and
 * colour are kept in maps keyed by (row, col), and a missing cell reads as 0 or false. The setters
 * go through at() and throw std::out_of_range, while the readers return empty or 0 out of range.
 */
#include "PrtGridSrc.h"

PrtGridTable::PrtGridTable(int rows, int cols, int fixedRows, int fixedCols)
    : rows_(rows), cols_(cols), fixedRows_(fixedRows), fixedCols_(fixedCols) {
  text_.assign(rows, std::vector<QString>(cols));
  colWidth_.assign(cols, 1000);
  rowHeight_.assign(rows, 240);
  colAlign_.assign(cols, GridAlign::Left);
  fixedAlign_.assign(cols, GridAlign::Center);
}

void PrtGridTable::SetText(int row, int col, const QString& text) { text_.at(row).at(col) = text; }

void PrtGridTable::SetRow(int row, const std::vector<QString>& texts) {
  // Texts beyond the column count are ignored.
  for (size_t c = 0; c < texts.size() && int(c) < cols_; ++c) text_.at(row).at(c) = texts[c];
}

void PrtGridTable::AddRow() {
  text_.emplace_back(cols_);
  // A new row takes the last row's height, or 240 when there are no rows.
  rowHeight_.push_back(rowHeight_.empty() ? 240 : rowHeight_.back());
  ++rows_;
}

QString PrtGridTable::TextMatrix(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return QString();
  return text_[row][col];
}
int PrtGridTable::ColWidth(int col) const { return col >= 0 && col < cols_ ? colWidth_[col] : 0; }
int PrtGridTable::RowHeight(int row) const { return row >= 0 && row < rows_ ? rowHeight_[row] : 0; }
int PrtGridTable::FixedAlignment(int col) const { return col >= 0 && col < cols_ ? fixedAlign_[col] : 0; }
int PrtGridTable::ColAlignment(int col) const { return col >= 0 && col < cols_ ? colAlign_[col] : 0; }
// Any (row, col) can be looked up; a cell never set reads as 0, GridAlign::General.
int PrtGridTable::CellAlignment(int row, int col) const {
  auto it = cellAlign_.find({row, col});
  return it == cellAlign_.end() ? 0 : it->second;
}
bool PrtGridTable::CellFontBold(int row, int col) const {
  auto it = cellBold_.find({row, col});
  return it != cellBold_.end() && it->second;
}
long PrtGridTable::CellForeColor(int row, int col) const {
  auto it = cellColor_.find({row, col});
  return it == cellColor_.end() ? 0 : it->second;
}
