/*
 * Collects a workbook in memory and writes it with libxlsxwriter only in xlsSave. Each xlsCreate
 * adds one Hoja, whose cells are keyed by (row, column) counted from 1. xlsWrite and Cell always
 * write into the last sheet created: xlsWrite advances row_ while Cell does not. xlsSave builds
 * the file under a hidden temporary name in the target folder and then hands it to ColocaArchivo
 * to take the target's place. Falla records, logs and optionally shows every failure, and every
 * return from xlsSave leaves no sheets behind, so the next workbook begins with xlsCreate.
 */
#include "ArchivoNuevo.h"
#include "ClsExcel.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <tuple>

#include "Err.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"

namespace {
// The longest text a cell holds.
constexpr int kMaxTexto = 32767;
// Error numbers of a failed save: the file could not be written, the
// format asked for is not one this writer makes, nothing to save.
constexpr long kErrArchivo = 75;
// Cells are capped at kMaxTexto characters; xlsWrite reports a cut by returning false, while Cell
// cuts silently.
constexpr long kErrFormato = 5;
}  // namespace

bool ClsExcel::xlsCreate(const QString& sheetName, int nCols) {
  Hoja h;
  h.name = sheetName;
  sheets_.push_back(std::move(h));
  row_ = 0;
  nCols_ = std::max(nCols, 0);
  // One slot more than nCols_, so the 1-based column numbers index types_ directly. A negative
  // nCols is taken as 0, which makes every column text. Earlier sheets are kept, but the column
  // types start again for the new sheet.
  types_.assign(static_cast<size_t>(nCols_) + 1, 0);
  return true;
}

uint8_t ClsExcel::TypeCol(int index) const {
  // Accepted indexes run from 0 to nCols_ inclusive.
  if (index < 0 || index > nCols_) throw std::out_of_range("ClsExcel::TypeCol");
  return types_[static_cast<size_t>(index)];
}

void ClsExcel::SetTypeCol(int index, uint8_t tCol) {
  if (index < 0 || index > nCols_) throw std::out_of_range("ClsExcel::TypeCol");
  types_[static_cast<size_t>(index)] = tCol;
}

bool ClsExcel::xlsWrite(const QString& buf, bool bTitle) {
  // With no sheet nothing is written and the result is false, the same result as a cut text.
  if (sheets_.empty()) return false;
  // The row advances even for an empty buf, so a blank line leaves an empty row in the sheet.
  ++row_;
  bool ok = true;
  int col = 0;
  int pos = 0;
  // Fields are split on TAB and trimmed. In "a\t\tb" the empty middle field is skipped but still
  // counts, so "b" lands in column 3. A trailing TAB adds no extra field.
  while (pos < buf.size()) {
    int tab = buf.indexOf(QLatin1Char('\t'), pos);
    if (tab < 0) tab = buf.size();
    QString campo = buf.mid(pos, tab - pos).trimmed();
    pos = tab + 1;
    ++col;
    Celda c;
    // The length is checked before the emptiness and the column type, so a long field is wrapped
    // text even in a number column or a title line.
    if (campo.size() > 250) {
      c.kind = Celda::Wrap;
      if (campo.size() > kMaxTexto) {
        campo.truncate(kMaxTexto);
        ok = false;
      }
      c.text = campo;
    } else if (campo.isEmpty()) {
      continue;  // an empty text: the cell stays empty
    } else if (bTitle || nCols_ == 0 || TypeCol(col) == 0) {
      c.kind = Celda::TextFmt;
      c.text = campo;
    } else {
      c.kind = Celda::Number;
      c.number = TxtToDbl(campo);
    }
    // Writing the same row and column again replaces the earlier cell.
    Actual().cells[{row_, col}] = c;
  }
  return ok;
}

void ClsExcel::Cell(int row, int col, const QString& text, bool bBold, uint8_t size, int width, bool bBorder) {
  // A row or column below 1, or a call made before any xlsCreate, is ignored.
  if (sheets_.empty() || row < 1 || col < 1) return;
  Celda c;
  // The kind stays Text, so these cells get no "@" format. A cut text is not reported.
  c.text = text.left(kMaxTexto);
  c.bold = bBold;
  c.size = size;
  c.border = bBorder;
  Actual().cells[{row, col}] = c;
  // The width applies to the whole column, and the last call for that column wins.
  if (width > 0) Actual().widths[col] = width;
}

long ClsExcel::Falla(long n, const QString& d, const QString& ruta, bool bMsg) {
  // The reason is stored and the log line written even when bMsg is false; only the message boxes
  // depend on bMsg.
  error_ = d;
  WriteLogMes(QStringLiteral("xlsSave: Error1 ") + QString::number(n) + QStringLiteral(", ") + d + QStringLiteral(", ") +
              ruta);
  if (bMsg) {
    Err.Set(n, d);
    // A file that could not be written is told with its name and the cause
    // (a full disk, no permission), as every other file.
    if (n == kErrArchivo)
      AvisaArchivoNoGrabado(ruta, d);
    else
      MsgErrorVB(QDir::toNativeSeparators(ruta), MsgStyle::Exclamation);
  }
  return n;
}

long ClsExcel::xlsSave(QString& fName, bool bMsg, int verExcel) {
  error_.clear();
  // An empty workbook is reported as a file that could not be written.
  if (sheets_.empty()) return Falla(kErrArchivo, QStringLiteral("no hay planilla que grabar"), fName, bMsg);
  // Any format other than 51 is refused, and the sheets waiting to be written are discarded.
  if (verExcel != 51) {
    sheets_.clear();
    return Falla(kErrFormato, QStringLiteral("Formato de archivo no soportado: ") + QString::number(verExcel), fName,
                 bMsg);
  }
  const QFileInfo destino(fName);
  // A name beside the target, so that the finished file is renamed over it.
  QString tmp;
  {
    QTemporaryFile t(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QStringLiteral(".XXXXXX"));
    if (!t.open()) {
      // errno is read at once, before any later call can overwrite it.
      const int e = errno;
      sheets_.clear();
      const QString causa = CausaFallaEscritura(destino.absolutePath(), e);
      return Falla(kErrArchivo,
                   causa.isEmpty() ? QStringLiteral("no se puede escribir en la carpeta: ") + t.errorString() : causa,
                   fName, bMsg);
    }
    tmp = t.fileName();
    // Turning auto-remove off keeps the empty file, and its name, once t goes out of scope at the
    // closing brace, so libxlsxwriter can write to that path.
    t.setAutoRemove(false);
  }
  const QByteArray tmpName = QFile::encodeName(tmp);
  lxw_workbook* wb = workbook_new(tmpName.constData());
  if (!wb) {
    QFile::remove(tmp);
    sheets_.clear();
    return Falla(kErrArchivo, QStringLiteral("no se pudo crear la planilla"), fName, bMsg);
  }
  // Formats by (text format, wrap, bold, size, border).
  std::map<std::tuple<bool, bool, bool, int, bool>, lxw_format*> formatos;
  // Cells with no format of their own get nullptr, the library default. Each distinct combination
  // creates one format, which the map then shares among all the cells that use it.
  const auto formato = [&](bool arroba, bool wrap, bool bold, int size, bool border) -> lxw_format* {
    if (!arroba && !wrap && !bold && size == 0 && !border) return nullptr;
    auto& f = formatos[{arroba, wrap, bold, size, border}];
    if (!f) {
      f = workbook_add_format(wb);
      if (arroba) format_set_num_format_index(f, 49);  // the built-in text format "@"
      if (wrap) format_set_text_wrap(f);
      if (bold) format_set_bold(f);
      if (size > 0) format_set_font_size(f, size);
      if (border) format_set_border(f, LXW_BORDER_THIN);
    }
    return f;
  };
  for (const Hoja& h : sheets_) {
    const QByteArray nombre = h.name.toUtf8();
    // An empty name, or one the library rejects, is replaced by nullptr, so the library gives the
    // sheet its default name.
    const bool nombreOk = !h.name.isEmpty() && workbook_validate_sheet_name(wb, nombre.constData()) == LXW_NO_ERROR;
    lxw_worksheet* ws = workbook_add_worksheet(wb, nombreOk ? nombre.constData() : nullptr);
    // A sheet the library cannot add is skipped, and the rest of the workbook is still written.
    if (!ws) continue;
    for (const auto& [col, ancho] : h.widths)
      worksheet_set_column(ws, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1), ancho, nullptr);
    for (const auto& [rc, c] : h.cells) {
      const auto fila = static_cast<lxw_row_t>(rc.first - 1);
      const auto col = static_cast<lxw_col_t>(rc.second - 1);
      // Number cells never get "@" or wrapping; only bold, size and border apply to them.
      if (c.kind == Celda::Number) {
        worksheet_write_number(ws, fila, col, c.number, formato(false, false, c.bold, c.size, c.border));
      } else {
        lxw_format* f = formato(c.kind == Celda::TextFmt, c.kind == Celda::Wrap, c.bold, c.size, c.border);
        const QByteArray t = c.text.toUtf8();
        // An empty text becomes a blank cell that still carries its format, for example a bordered
        // cell set through Cell with "".
        if (t.isEmpty())
          worksheet_write_blank(ws, fila, col, f);
        else
          worksheet_write_string(ws, fila, col, t.constData(), f);
      }
    }
  }
  // The writing state is cleared before closing, so a failure reported after this point also
  // leaves nothing pending.
  sheets_.clear();
  row_ = nCols_ = 0;
  types_.clear();
  // errno is reset so that any value found after workbook_close comes from the close itself.
  errno = 0;
  // workbook_close writes the whole file to the temporary path and frees wb.
  const lxw_error e = workbook_close(wb);
  if (e != LXW_NO_ERROR) {
    // The cause is asked before the partial file gives its room back.
    const QString causa = CausaFallaEscritura(destino.absolutePath(), errno);
    QFile::remove(tmp);
    return Falla(kErrArchivo,
                 causa.isEmpty() ? QStringLiteral("no se pudo escribir (") + QString::fromUtf8(lxw_strerror(e)) + ')'
                                 : causa,
                 fName, bMsg);
  }
  // Synced and renamed over the earlier file in one step.
  QString motivo;
  // The target is replaced only after the complete file has been written.
  if (!ColocaArchivo(tmp, destino.absoluteFilePath(), &motivo)) return Falla(kErrArchivo, motivo, fName, bMsg);
  return 0;
}
