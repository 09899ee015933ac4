/*
 * Adapts the form's flex grid to PrtGridSrc for the report printers. Each read by row or column
 * checks the index and returns an empty string, 0 or false when it is out of range. The type name
 * is fixed at construction, and SetCurrentCell selects the cell only when it is in range. The grid
 * is held by raw pointer, so it must outlive the adapter.
 */
#include "PrtGridFlex.h"

#include "FEd3Grid.h"
#include "FlexGrid.h"

namespace {

class FlexGridSrc : public PrtGridSrc {
 public:
  FlexGridSrc(FlexGrid* g, QString type) : g_(g), type_(std::move(type)) {}
  QString TypeName() const override { return type_; }
  int Rows() const override { return g_->Rows(); }
  int Cols() const override { return g_->Cols(); }
  int FixedRows() const override { return g_->FixedRows(); }
  int FixedCols() const override { return g_->FixedCols(); }
  QString TextMatrix(int row, int col) const override {
    return In(row, col) ? g_->TextMatrix(row, col) : QString();
  }
  int ColWidth(int col) const override { return col >= 0 && col < Cols() ? g_->ColWidth(col) : 0; }
  int RowHeight(int row) const override { return row >= 0 && row < Rows() ? g_->RowHeight(row) : 0; }
  int FixedAlignment(int col) const override {
    return col >= 0 && col < Cols() ? g_->FixedAlignment(col) : 0;
  }
  int ColAlignment(int col) const override { return col >= 0 && col < Cols() ? g_->ColAlignment(col) : 0; }
  int CellAlignment(int row, int col) const override { return In(row, col) ? g_->CellAlign(row, col) : 0; }
  bool CellFontBold(int row, int col) const override { return In(row, col) && g_->CellBold(row, col); }
  long CellForeColor(int row, int col) const override { return In(row, col) ? g_->CellFore(row, col) : 0; }
  int GridLines() const override { return g_->GridLines(); }
  QString FontName() const override { return g_->font().family(); }
  double FontSize() const override { return g_->font().pointSizeF(); }
  void SetCurrentCell(int row, int col) override {
    if (In(row, col)) g_->SelectCell(row, col);
  }

 private:
  // Bounds check shared by every cell read and by SetCurrentCell.
  bool In(int row, int col) const { return row >= 0 && row < Rows() && col >= 0 && col < Cols(); }
  FlexGrid* g_;
  QString type_;
};

}  // namespace

std::shared_ptr<PrtGridSrc> PrtGridOf(FlexGrid* grid) {
  if (!grid) return nullptr;
  // A null grid gives nullptr instead of an adapter.
  return std::make_shared<FlexGridSrc>(grid, QStringLiteral("msflexgrid"));
}

std::shared_ptr<PrtGridSrc> PrtGridOf(FEd3Grid* grid) {
  // An editable grid with no inner flex grid also gives nullptr.
  if (!grid || !grid->FlxGrid()) return nullptr;
  return std::make_shared<FlexGridSrc>(grid->FlxGrid(), QStringLiteral("fed3grid"));
}
