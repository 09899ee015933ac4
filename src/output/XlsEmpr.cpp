/*
 * Edits an .xlsx workbook in place through libzip and pugixml, and fills a sheet's company header
 * cells. XlsxBook::Open reads the workbook's sheet list, the file of each sheet and the defined
 * names. A sheet's XML is parsed on first use and cached in parts_; edits mark a part as changed,
 * and Save writes the changed parts back into the zip, closes it and reopens the file.
 * XlsEmprHeader reads the legal representative, region and phone from the database and writes ten
 * values into the cells named in kXlsEmprNames.
 */
#include "XlsEmpr.h"

#include <zip.h>

#include <QFile>
#include <QRegularExpression>
#include <pugixml.hpp>
#include <sstream>

#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "EnvUtil.h"
#include "KovEnv.h"
#include "Log.h"
#include "Msg.h"
#include "Rut.h"

// Defined names of the ten header cells; XlsEmprHeader builds its values in this same order.
const char* const kXlsEmprNames[10] = {"Ciudad", "Comuna", "Direcc", "RazonSoc", "Rut",
                                       "MesAno", "RepLegal", "RutRepLegal", "Region", "Telefono"};

// One cached XML part of the zip: its entry name, the parsed document, and whether Save must write
// it back.
struct XlsxBook::Part {
  QString name;
  pugi::xml_document doc;
  bool changed = false;
};

namespace {

// "$B$2" -> "B2"; "Resumen!$B$2" splits into sheet and cell.
bool SplitRef(const QString& ref, QString* sheet, QString* cell) {
  // The last "!" separates sheet and cell. A reference with no "!" has no sheet and the name is
  // not kept.
  const int bang = ref.lastIndexOf(u'!');
  if (bang < 0) return false;
  QString s = ref.left(bang);
  // A quoted sheet name loses its quotes and doubled quotes become single: 'It''s' becomes It's.
  if (s.startsWith(u'\'') && s.endsWith(u'\'')) s = s.mid(1, s.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
  QString c = ref.mid(bang + 1).remove(u'$');
  static const QRegularExpression one(QStringLiteral("^[A-Za-z]{1,3}[0-9]+$"));
  if (c.contains(u':')) {
    // A range: its first cell stands for it.
    const QStringList ends = c.split(u':');
    // A range such as B2:D9 is reduced to B2; any other shape fails the pattern below.
    if (ends.size() == 2) c = ends[0];
  }
  // Only one to three letters followed by digits is accepted; names that point anywhere else are
  // dropped.
  if (!one.match(c).hasMatch()) return false;
  *sheet = s;
  *cell = c.toUpper();
  return true;
}

int ColNumber(const QString& cell) {
  int n = 0;
  for (QChar ch : cell) {
    if (!ch.isLetter()) break;
    // Base 26 with no zero digit: A = 1, Z = 26, AA = 27, and "AB" = 1 * 26 + 2 = 28.
    n = n * 26 + (ch.toUpper().unicode() - 'A' + 1);
  }
  return n;
}

long RowNumber(const QString& cell) {
  int i = 0;
  while (i < cell.size() && cell[i].isLetter()) ++i;
  // The digits after the letters: "B12" gives 12.
  return cell.mid(i).toLong();
}


}  // namespace

XlsxBook::XlsxBook() = default;

XlsxBook::~XlsxBook() {
  // zip_discard closes without writing, so a book that was never saved leaves the file as it was.
  if (za_) zip_discard(za_);
}

bool XlsxBook::ReadEntry(const QString& name, QByteArray& out) const {
  zip_stat_t st;
  zip_stat_init(&st);
  const QByteArray n = name.toUtf8();
  // zip_stat gives the entry's size, which sizes the buffer; a short read returns false.
  if (zip_stat(za_, n.constData(), 0, &st) != 0) return false;
  zip_file_t* f = zip_fopen(za_, n.constData(), 0);
  if (!f) return false;
  out.resize(qsizetype(st.size));
  const zip_int64_t got = zip_fread(f, out.data(), st.size);
  zip_fclose(f);
  return got == zip_int64_t(st.size);
}

bool XlsxBook::Open(const QString& path) {
  // Opening again drops the old archive unsaved, along with every cached part and name.
  if (za_) {
    zip_discard(za_);
    za_ = nullptr;
  }
  parts_.clear();
  names_.clear();
  sheetFiles_.clear();
  sheetOrder_.clear();
  path_ = path;
  int zerr = 0;
  za_ = zip_open(QFile::encodeName(path).constData(), 0, &zerr);
  if (!za_) {
    err_ = QStringLiteral("No se pudo abrir la planilla ") + path;
    return false;
  }
  QByteArray wb, rels;
  pugi::xml_document wdoc, rdoc;
  if (!ReadEntry(QStringLiteral("xl/workbook.xml"), wb) || !ReadEntry(QStringLiteral("xl/_rels/workbook.xml.rels"), rels) ||
      !wdoc.load_buffer(wb.constData(), size_t(wb.size())) || !rdoc.load_buffer(rels.constData(), size_t(rels.size()))) {
    err_ = QStringLiteral("El archivo no es una planilla Excel (.xlsx): ") + path;
    zip_discard(za_);
    za_ = nullptr;
    return false;
  }
  std::map<QString, QString> relTarget;
  for (pugi::xml_node r : rdoc.child("Relationships").children("Relationship")) {
    QString t = U(r.attribute("Target").value());
    // A relationship target is relative to xl/ unless it starts with "/", which makes it relative
    // to the package root.
    if (t.startsWith(u'/'))
      t = t.mid(1);
    else
      t = QStringLiteral("xl/") + t;
    relTarget[U(r.attribute("Id").value())] = t;
  }
  pugi::xml_node book = wdoc.child("workbook");
  for (pugi::xml_node s : book.child("sheets").children("sheet")) {
    const QString name = U(s.attribute("name").value());
    sheetOrder_.push_back(name);
    // A sheet whose r:id has no relationship gets an empty path here, so SheetPart cannot load it
    // later.
    sheetFiles_[name] = relTarget[U(s.attribute("r:id").value())];
  }
  for (pugi::xml_node d : book.child("definedNames").children("definedName")) {
    Name n;
    n.name = U(d.attribute("name").value());
    // localSheetId is the sheet's position in sheetOrder_; -1 marks a name that applies to the
    // whole workbook.
    n.localSheet = d.attribute("localSheetId") ? d.attribute("localSheetId").as_int() : -1;
    if (SplitRef(U(d.child_value()).trimmed(), &n.sheet, &n.cell)) names_.push_back(n);
  }
  err_.clear();
  return true;
}

bool XlsxBook::FindName(const QString& name, const QString& sheet, QString* sheetName, QString* cellRef) const {
  const Name* found = nullptr;
  for (const Name& n : names_) {
    // Names match without regard to case. A name local to the requested sheet is taken at once;
    // otherwise the first workbook-wide name is kept. Names local to other sheets are ignored.
    if (n.name.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (n.localSheet >= 0) {
      if (n.localSheet < int(sheetOrder_.size()) && sheetOrder_[size_t(n.localSheet)] == sheet) {
        found = &n;
        break;
      }
    } else if (!found) {
      found = &n;
    }
  }
  if (!found) return false;
  if (sheetName) *sheetName = found->sheet;
  if (cellRef) *cellRef = found->cell;
  return true;
}

XlsxBook::Part* XlsxBook::SheetPart(const QString& sheet) const {
  auto f = sheetFiles_.find(sheet);
  if (!za_ || f == sheetFiles_.end()) return nullptr;
  // operator[] creates an empty slot, which is filled only when the part parses. A failed load
  // leaves the slot null, so a later call tries again.
  auto& slot = parts_[f->second];
  if (!slot) {
    QByteArray data;
    // The parse keeps the XML declaration, and whitespace-only text that is an element's only
    // child, so a part written back keeps both.
    auto p = std::make_unique<Part>();
    p->name = f->second;
    if (!ReadEntry(f->second, data) ||
        !p->doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_declaration |
                                                                    pugi::parse_ws_pcdata_single))
      return nullptr;
    slot = std::move(p);
  }
  return slot.get();
}

namespace {

QString CellName(int col, long row) {
  QString letters;
  // Reverse of ColNumber: 28 gives (27 % 26) = 1, "B", then n = 27 / 26 = 1 gives "A" in front, so
  // "AB".
  for (int n = col; n > 0; n = (n - 1) / 26) letters.prepend(QChar(u'A' + (n - 1) % 26));
  return letters + QString::number(row);
}

// The <c> element of a cell of a sheet's data, made when missing; emptied of
// its value, keeping its style.
pugi::xml_node CellNode(pugi::xml_node data, const QString& cellRef) {
  const QString ref = cellRef.toUpper();
  const long rowNo = RowNumber(ref);
  const int colNo = ColNumber(ref);
  pugi::xml_node row;
  // Rows stay sorted by r: the row is either found, inserted before the first higher one, or
  // appended after all of them.
  for (pugi::xml_node r : data.children("row")) {
    const long n = r.attribute("r").as_llong();
    if (n == rowNo) {
      row = r;
      break;
    }
    if (n > rowNo) {
      row = data.insert_child_before("row", r);
      break;
    }
  }
  if (!row) row = data.append_child("row");
  // The r attribute is added only when the row has none.
  if (!row.attribute("r")) row.append_attribute("r") = QByteArray::number(qlonglong(rowNo)).constData();
  pugi::xml_node cell;
  for (pugi::xml_node c : row.children("c")) {
    const QString r = U(c.attribute("r").value());
    if (r == ref) {
      cell = c;
      break;
    }
    // Cells also keep column order within their row: writing C5 into a row holding B5 and D5
    // inserts the new cell before D5.
    if (ColNumber(r) > colNo) {
      cell = row.insert_child_before("c", c);
      break;
    }
  }
  if (!cell) cell = row.append_child("c");
  if (!cell.attribute("r")) cell.append_attribute("r") = ref.toUtf8().constData();
  while (pugi::xml_node ch = cell.first_child()) cell.remove_child(ch);
  // The cell comes back emptied of its children (value, formula or inline string). Attributes such
  // as the style s stay, so the caller only has to set t and the value.
  return cell;
}

}  // namespace

bool XlsxBook::SetCellNumber(const QString& sheet, const QString& cellRef, double value) {
  Part* p = SheetPart(sheet);
  if (!p) return false;
  pugi::xml_node data = p->doc.child("worksheet").child("sheetData");
  if (!data) return false;
  pugi::xml_node cell = CellNode(data, cellRef);
  // Removing t makes the cell numeric; 17 significant digits are enough to read back any double
  // exactly.
  cell.remove_attribute("t");
  cell.append_child("v").text().set(QByteArray::number(value, 'g', 17).constData());
  p->changed = true;
  return true;
}

bool XlsxBook::NamedRowCell(const QString& name, int r, QString* sheetName, QString* cellRef) const {
  QString s, c;
  if (r < 1 || !FindName(name, QString(), &s, &c)) return false;
  if (sheetName) *sheetName = s;
  // The named cell counts as row 1: with r = 3 and the name at B10, the result is B12. Only
  // workbook-wide names can match, because the sheet asked for is empty.
  if (cellRef) *cellRef = CellName(ColNumber(c), RowNumber(c) + r - 1);
  return true;
}

bool XlsxBook::SetRecalcOnOpen() {
  if (!za_) return false;
  // The workbook part is cached like the sheets, under its entry name.
  auto& slot = parts_[QStringLiteral("xl/workbook.xml")];
  if (!slot) {
    QByteArray data;
    auto p = std::make_unique<Part>();
    p->name = QStringLiteral("xl/workbook.xml");
    if (!ReadEntry(p->name, data) ||
        !p->doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_declaration))
      return false;
    slot = std::move(p);
  }
  pugi::xml_node book = slot->doc.child("workbook");
  pugi::xml_node calc = book.child("calcPr");
  // fullCalcOnLoad="1" asks the spreadsheet program to recompute every formula when it opens the
  // file.
  if (!calc) {
    // calcPr stands after definedNames (and before the later parts).
    pugi::xml_node after = book.child("definedNames");
    if (!after) after = book.child("sheets");
    calc = after ? book.insert_child_after("calcPr", after) : book.append_child("calcPr");
  }
  if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad");
  calc.attribute("fullCalcOnLoad") = "1";
  slot->changed = true;
  // The cached result of every formula cell in every sheet is removed too, so no cell keeps an old
  // value. This loads every sheet part.
  for (const auto& [sheet, file] : sheetFiles_) {
    Part* part = SheetPart(sheet);
    if (!part) continue;
    for (pugi::xpath_node f : part->doc.select_nodes("/worksheet/sheetData/row/c[f]")) {
      pugi::xml_node c = f.node();
      if (pugi::xml_node v = c.child("v")) c.remove_child(v);
      part->changed = true;
    }
  }
  return true;
}

bool XlsxBook::SetCellText(const QString& sheet, const QString& cellRef, const QString& text) {
  Part* p = SheetPart(sheet);
  if (!p) return false;
  pugi::xml_node data = p->doc.child("worksheet").child("sheetData");
  if (!data) return false;
  pugi::xml_node cell = CellNode(data, cellRef);
  // Any existing type, such as s for a shared string, becomes inlineStr, so the text is stored in
  // the cell and sharedStrings.xml is left as it is.
  if (pugi::xml_attribute t = cell.attribute("t"))
    t = "inlineStr";
  else
    cell.append_attribute("t") = "inlineStr";
  pugi::xml_node tn = cell.append_child("is").append_child("t");
  // Leading or trailing whitespace needs xml:space="preserve" to be kept.
  if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
    tn.append_attribute("xml:space") = "preserve";
  tn.text().set(text.toUtf8().constData());
  p->changed = true;
  return true;
}

bool XlsxBook::SetNamedText(const QString& name, const QString& text, const QString& sheet) {
  QString s, c;
  // The name is looked up for sheet, but the text goes to the sheet the name points to, which can
  // differ from sheet when the name applies to the whole workbook.
  return FindName(name, sheet, &s, &c) && SetCellText(s, c, text);
}

QString XlsxBook::CellText(const QString& sheet, const QString& cellRef) const {
  Part* p = SheetPart(sheet);
  if (!p) return QString();
  const QString ref = cellRef.toUpper();
  for (pugi::xml_node r : p->doc.child("worksheet").child("sheetData").children("row")) {
    for (pugi::xml_node c : r.children("c")) {
      if (U(c.attribute("r").value()) != ref) continue;
      const QString t = U(c.attribute("t").value());
      if (t == QLatin1String("inlineStr")) {
        QString s;
        // All t elements under the cell are joined, so rich text runs come back as one string.
        for (pugi::xpath_node tn : c.child("is").select_nodes(".//t")) s += U(tn.node().child_value());
        return s;
      }
      const QString v = U(c.child_value("v"));
      if (t == QLatin1String("s")) {
        QByteArray ss;
        pugi::xml_document sdoc;
        // Shared strings are read from the archive on every call and are not cached.
        if (!ReadEntry(QStringLiteral("xl/sharedStrings.xml"), ss) || !sdoc.load_buffer(ss.constData(), size_t(ss.size())))
          return QString();
        int i = 0;
        // v is the zero-based position of the string among the si elements.
        const int want = v.toInt();
        for (pugi::xml_node si : sdoc.child("sst").children("si")) {
          if (i++ != want) continue;
          QString s;
          for (pugi::xpath_node tn : si.select_nodes(".//t")) s += U(tn.node().child_value());
          return s;
        }
        return QString();
      }
      // Numbers, booleans and formula results come back as their raw v text.
      return v;
    }
  }
  return QString();
}

bool XlsxBook::Save() {
  if (!za_) return false;
  bool any = false;
  for (auto& [name, part] : parts_) {
    if (!part || !part->changed) continue;
    std::ostringstream os;
    part->doc.save(os, "", pugi::format_raw);
    // The buffers are kept in keep_ because zip_source_buffer with freep 0 neither copies nor
    // frees the data, and libzip reads it only at zip_close.
    keep_.emplace_back(QByteArray::fromStdString(os.str()));
    const QByteArray& buf = keep_.back();
    zip_source_t* src = zip_source_buffer(za_, buf.constData(), zip_uint64_t(buf.size()), 0);
    if (!src || zip_file_add(za_, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      // zip_file_add takes ownership of the source only when it succeeds, so a failed source is
      // freed here.
      if (src) zip_source_free(src);
      err_ = QStringLiteral("No se pudo escribir la planilla ") + path_;
      return false;
    }
    any = true;
  }
  // When nothing changed, the archive stays open and is not rewritten.
  if (!any) return true;
  // zip_close writes every added entry to the file. If it fails, the archive is discarded and the
  // book has no open file until Open is called again.
  if (zip_close(za_) != 0) {
    err_ = QStringLiteral("No se pudo grabar la planilla ") + path_ + QStringLiteral(": ") +
           QString::fromLocal8Bit(zip_strerror(za_));
    zip_discard(za_);
    za_ = nullptr;
    keep_.clear();
    return false;
  }
  za_ = nullptr;
  keep_.clear();
  const QString p = path_;
  // Opening the written file again brings the cached parts and names in line with it; path_ is
  // copied first because Open assigns path_ from its argument.
  return Open(p);
}

bool XlsEmprHeader(XlsxBook& book, const QString& sheet, long AnoMes, XlsEmprData& empr, bool skipMissing) {
  for (const char* n : kXlsEmprNames) {
    // With skipMissing this check is skipped; otherwise all ten names must exist for sheet before
    // anything is written.
    if (skipMissing) break;
    if (!book.FindName(QString::fromLatin1(n), sheet, nullptr, nullptr)) {
      MsgAviso(QStringLiteral("La planilla no tiene definida la celda de nombre \"") + QString::fromLatin1(n) +
                   QStringLiteral("\".\nNo se escribieron los datos de la empresa."),
               MsgStyle::Exclamation);
      return false;
    }
  }
  RsPtr rs = OpenRs(gDbConn,
                    QStringLiteral("SELECT e.RutRep,e.NomRep,re.Region,e.Telefono") +
                        QStringLiteral(" FROM Empresas as e LEFT JOIN Regiones re ON e.CodRegion=re.CodRegion WHERE e.idEmpresa=") +
                        QString::number(empr.IdEmpresa),
                    true, QStringLiteral("XlsEmprHeader"));
  // If the query fails, nothing is written and false is returned.
  if (!rs) return false;
  // When no company row matches, those four fields of empr keep their values.
  if (!rs->Eof()) {
    empr.NomRep = FldVal(rs, QStringLiteral("NomRep"), true).toString();
    // RutRep is parsed from text and rounded to a whole number.
    empr.RutRep = std::nearbyint(zdrenv::ValNum(FldVal(rs, QStringLiteral("RutRep"), true).toString()));
    empr.Region = FldVal(rs, QStringLiteral("Region"), true).toString();
    empr.Telefono = FldVal(rs, QStringLiteral("Telefono"), true).toString();
  }
  CloseRs(rs);
  const int m = int(AnoMes % 100);
  // AnoMes % 100 is the month and AnoMes / 100 the year; a value ending in 07 uses the first three
  // letters of month 7's name. A month outside 1 to 12 leaves only a blank and the year.
  const QString mes = (m >= 1 && m <= 12 ? KovEnv.NomMeses[size_t(m)].left(3) : QString()) + QStringLiteral(" ") +
                      QString::number(AnoMes / 100);
  const QString values[10] = {empr.Ciudad,   empr.Comuna, empr.Direccion,      empr.RazonSoc, FmtRut(empr.Rut),
                              mes,           empr.NomRep, FmtRut(empr.RutRep), empr.Region,   empr.Telefono};
  for (int i = 0; i < 10; ++i) {
    const QString n = QString::fromLatin1(kXlsEmprNames[i]);
    // With skipMissing a missing cell is only logged and the remaining values are still written.
    // Without it every name was checked above, and the result of the write is not looked at.
    if (!book.SetNamedText(n, values[i], sheet) && skipMissing)
      WriteLogMes(QStringLiteral("XlsEmprHeader: la planilla no tiene la celda \"") + n + QStringLiteral("\""));
  }
  return true;
}
