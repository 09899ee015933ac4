#pragma once
// A workbook of texts and numbers written sheet by sheet and saved as an
// .xlsx file (libxlsxwriter). The caller creates a sheet, says which columns
// hold numbers, writes it row by row from TAB-separated lines (or sets single
// cells with a format) and saves once:
//
//   ClsExcel x;
//   x.xlsCreate(QStringLiteral("Postulacion"), 9);
//   x.SetTypeCol(1, 1);                    // column 1 holds numbers
//   x.xlsWrite(QStringLiteral("RUN\tDV"), true);
//   QString ruta = ...; if (x.xlsSave(ruta, false) != 0) ...
//
// Nothing reaches the disk before xlsSave; the file is written beside the
// target and put in its place only when complete, so a failed save keeps an
// earlier file of that name.
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

class ClsExcel {
 public:
  // Adds a sheet named sheetName with nCols typed columns (all text) and
  // makes it the current one; the row count starts again at 0.
  bool xlsCreate(const QString& sheetName, int nCols);
  // Writes the TAB-separated fields of buf, trimmed, into the next row from
  // column 1: an empty field an empty text, a title line or a text column
  // text cells with the format "@", a number column the number (TxtToDbl).
  // A field longer than 250 characters is written wrapped, without "@".
  // False when a text had to be cut (longer than a cell holds).
  bool xlsWrite(const QString& buf, bool bTitle);
  // Saves the workbook (format 51, the Open XML workbook, is the only one
  // written) and ends the writing state. 0 on success; otherwise an error
  // number, the reason in ErrorText(), the log line "xlsSave: Error1 n, d,
  // path" and, with bMsg, the message naming the file and the cause (a full
  // disk, no permission) of a file not written, or the error box of another
  // failure. An earlier file of the same name stays when the save fails.
  long xlsSave(QString& fName, bool bMsg, int verExcel = 51);
  bool NotCreated() const { return sheets_.empty(); }
  // The type of a column (0 text, other number); an index outside 0 to the
  // column count throws std::out_of_range.
  uint8_t TypeCol(int index) const;
  void SetTypeCol(int index, uint8_t tCol);
  // Writes and formats one cell (row and column from 1); does not move the
  // row count. width > 0 sets the width of the whole column.
  void Cell(int row, int col, const QString& text, bool bBold = false, uint8_t size = 0, int width = 0,
            bool bBorder = false);
  const QString& ErrorText() const { return error_; }

 private:
  struct Celda {
    enum Kind { Text, TextFmt, Wrap, Number } kind = Text;
    QString text;
    double number = 0;
    bool bold = false;
    uint8_t size = 0;
    bool border = false;
  };
  struct Hoja {
    QString name;
    std::map<std::pair<int, int>, Celda> cells;  // (row, column), both from 1
    std::map<int, double> widths;                 // column from 1
  };
  Hoja& Actual() { return sheets_.back(); }
  long Falla(long n, const QString& d, const QString& ruta, bool bMsg);

  std::vector<Hoja> sheets_;
  int row_ = 0;
  int nCols_ = 0;
  std::vector<uint8_t> types_;
  QString error_;
};
