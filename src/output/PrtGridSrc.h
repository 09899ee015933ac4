#pragma once
// What the report printers read of a grid: its size, texts, widths, heights,
// alignments, cell bold and colour, grid lines and font, and the current cell
// they move while printing. The read-only flex grid and the editable grid are
// adapted to it (PrtGridOf); PrtGridTable is a plain table of the same shape.

#include <QString>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class FlexGrid;
class FEd3Grid;

// Alignments of the flex grid: 0 left-top (for a cell: not set), 1 left,
// 4 centred, 7 right, each vertically centred; 9 the flex grid's general
// one (texts left, numbers right).
namespace GridAlign {
constexpr int General = 0, Left = 1, Center = 4, Right = 7, TextoNumero = 9;
}

class PrtGridSrc {
 public:
  virtual ~PrtGridSrc() = default;
  // The grid's type name in lower case: "msflexgrid" for the flex grid,
  // "fedgrid" for the editable grid.
  virtual QString TypeName() const = 0;
  virtual int Rows() const = 0;
  virtual int Cols() const = 0;
  virtual int FixedRows() const = 0;
  virtual int FixedCols() const = 0;
  virtual QString TextMatrix(int row, int col) const = 0;
  virtual int ColWidth(int col) const = 0;   // twips
  virtual int RowHeight(int row) const = 0;  // twips; 0 = hidden
  virtual int FixedAlignment(int col) const = 0;
  virtual int ColAlignment(int col) const = 0;
  virtual int CellAlignment(int row, int col) const = 0;  // 0 = not set for the cell
  virtual bool CellFontBold(int row, int col) const = 0;
  virtual long CellForeColor(int row, int col) const = 0;
  virtual int GridLines() const = 0;
  virtual QString FontName() const = 0;
  virtual double FontSize() const = 0;
  // Makes (row, col) the grid's current cell.
  virtual void SetCurrentCell(int row, int col) = 0;
};

// A grid held in memory.
class PrtGridTable : public PrtGridSrc {
 public:
  PrtGridTable(int rows, int cols, int fixedRows = 1, int fixedCols = 0);
  QString typeName = QStringLiteral("msflexgrid");
  int gridLines = 1;
  QString fontName = QStringLiteral("Arial");
  double fontSize = 8;
  int curRow = 0, curCol = 0;

  void SetText(int row, int col, const QString& text);
  // Sets a whole row from its first column on.
  void SetRow(int row, const std::vector<QString>& texts);
  void SetColWidth(int col, int twips) { colWidth_.at(col) = twips; }
  void SetRowHeight(int row, int twips) { rowHeight_.at(row) = twips; }
  void SetColAlignment(int col, int align) { colAlign_.at(col) = align; }
  void SetFixedAlignment(int col, int align) { fixedAlign_.at(col) = align; }
  void SetCellAlignment(int row, int col, int align) { cellAlign_[{row, col}] = align; }
  void SetCellFontBold(int row, int col, bool bold) { cellBold_[{row, col}] = bold; }
  void SetCellForeColor(int row, int col, long color) { cellColor_[{row, col}] = color; }
  // Adds an empty row at the end.
  void AddRow();

  QString TypeName() const override { return typeName; }
  int Rows() const override { return rows_; }
  int Cols() const override { return cols_; }
  int FixedRows() const override { return fixedRows_; }
  int FixedCols() const override { return fixedCols_; }
  QString TextMatrix(int row, int col) const override;
  int ColWidth(int col) const override;
  int RowHeight(int row) const override;
  int FixedAlignment(int col) const override;
  int ColAlignment(int col) const override;
  int CellAlignment(int row, int col) const override;
  bool CellFontBold(int row, int col) const override;
  long CellForeColor(int row, int col) const override;
  int GridLines() const override { return gridLines; }
  QString FontName() const override { return fontName; }
  double FontSize() const override { return fontSize; }
  void SetCurrentCell(int row, int col) override { curRow = row; curCol = col; }

 private:
  int rows_, cols_, fixedRows_, fixedCols_;
  std::vector<std::vector<QString>> text_;
  std::vector<int> colWidth_, rowHeight_, colAlign_, fixedAlign_;
  std::map<std::pair<int, int>, int> cellAlign_;
  std::map<std::pair<int, int>, bool> cellBold_;
  std::map<std::pair<int, int>, long> cellColor_;
};
