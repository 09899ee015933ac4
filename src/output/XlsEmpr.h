#pragma once
// Named cells of a spreadsheet template (.xlsx) and the company block of the
// payment spreadsheets. The workbook is a zip of XML parts: the defined names
// of its workbook part lead to a sheet and a cell, whose value is set in that
// sheet's part; nothing else of the file is touched, and the file is only
// rewritten by Save (through a temporary file, by libzip).

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>

struct zip;

class XlsxBook {
 public:
  XlsxBook();
  ~XlsxBook();
  XlsxBook(const XlsxBook&) = delete;
  XlsxBook& operator=(const XlsxBook&) = delete;

  // Opens a workbook; false (ErrText says why) when it cannot be read.
  bool Open(const QString& path);
  QString ErrText() const { return err_; }
  // The sheet and cell ("B2") a defined name points at; false when the
  // workbook does not define it (a name local to sheet counts first).
  bool FindName(const QString& name, const QString& sheet, QString* sheetName, QString* cellRef) const;
  // Sets a cell's value as text, keeping its style; false when the sheet is
  // missing.
  bool SetCellText(const QString& sheet, const QString& cellRef, const QString& text);
  // Sets a cell's value as a number, keeping its style; false when the sheet
  // is missing.
  bool SetCellNumber(const QString& sheet, const QString& cellRef, double value);
  // Sets the cell a defined name points at.
  bool SetNamedText(const QString& name, const QString& text, const QString& sheet = QString());
  // The cell of the r-th row (from 1) of a defined name's range: its first
  // column, r - 1 rows below its first cell, whatever rows the name covers.
  bool NamedRowCell(const QString& name, int r, QString* sheetName, QString* cellRef) const;
  bool HasSheet(const QString& sheet) const { return sheetFiles_.count(sheet) != 0; }
  // Marks the workbook to be recalculated whole when it is opened, and drops
  // the cached results of the formulas of the sheets written so far.
  bool SetRecalcOnOpen();
  // The text of a cell (shared, inline or plain value); "" when empty.
  QString CellText(const QString& sheet, const QString& cellRef) const;
  // Writes the changed parts back; with no change the file is left alone.
  bool Save();

 private:
  struct Part;
  Part* SheetPart(const QString& sheet) const;
  bool ReadEntry(const QString& name, QByteArray& out) const;
  zip* za_ = nullptr;
  QString path_, err_;
  std::map<QString, QString> sheetFiles_;  // sheet name -> part name
  mutable std::map<QString, std::unique_ptr<Part>> parts_;
  struct Name {
    QString name, sheet, cell;
    int localSheet = -1;
  };
  std::vector<Name> names_;
  std::vector<QString> sheetOrder_;
  std::vector<QByteArray> keep_;  // buffers handed to libzip until Save ends
};

// What the company block shows; the four fields after Ciudad are reloaded
// from the database by XlsEmprHeader.
struct XlsEmprData {
  long IdEmpresa = 0;
  QString RazonSoc;
  double Rut = 0;
  QString Direccion;
  QString Comuna;
  QString Ciudad;
  QString NomRep;    // reloaded
  double RutRep = 0; // reloaded
  QString Region;    // reloaded
  QString Telefono;  // reloaded
};

// The ten names of the company block, in the order they are written.
extern const char* const kXlsEmprNames[10];

// Fills the company block of sheet in book: reloads the legal
// representative, region and phone of empr from the database, then writes
// "Ciudad", "Comuna", "Direcc", "RazonSoc", "Rut", "MesAno" ("Dic 2022" for
// 202212), "RepLegal", "RutRepLegal", "Region" and "Telefono". All ten names
// are checked first: when one is missing the user is told which, nothing is
// written and the result is false; likewise when the company cannot be read.
// With skipMissing a name the template lacks is only logged and skipped.
bool XlsEmprHeader(XlsxBook& book, const QString& sheet, long AnoMes, XlsEmprData& empr, bool skipMissing = false);
