/*
 * Turns an RTF template into a merged document and opens it with the configured word processor.
 * PrtRTFDoc picks an unused file name in a per-user folder under the temp directory. PrtRTF checks
 * the program, merges the template with gCamposDoc through MergeRtfTemplate, and opens the result.
 * The template is read one byte per character and written back with toLatin1, so each value is
 * first turned into the same one-byte Windows-1252 form, with RTF escapes. Files marked for
 * deletion are removed when the application ends; BorraDocsAnteriores clears earlier ones on
 * request.
 */
#include "ArchivoNuevo.h"
#include "DocRtf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringConverter>
#include <QTime>
#include <QUrl>

#include <algorithm>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "AppState.h"
#include "Archivos.h"
#include "DialogService.h"
#include "EnvUtil.h"
#include "ExtInfo.h"
#include "Ini.h"
#include "KovEnv.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "OpcionesVer.h"
#include "SysInfo.h"

namespace {

// Every merged line is written ending with CR LF, whatever ending it had in the template.
const QString kCrLfTxt = QStringLiteral("\r\n");

// The text as Windows-1252 bytes held one per character (what the template's
// lines are read as), characters outside the code page written as RTF
// Unicode escapes.
QString BytesRtf(const QString& text) {
  // Each character is encoded alone. If the encoder gives a single byte, that byte becomes one
  // character. A single "?" produced by anything other than a "?" means the character is not in
  // the code page and is escaped instead.
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const QByteArray b = zdrenv::EncodeCp1252(QString(c));
    if (b.size() == 1 && (b[0] != '?' || c == QLatin1Char('?'))) {
      out += QChar(static_cast<uchar>(b[0]));
    } else {
      out += QStringLiteral("\\u") + QString::number(static_cast<int16_t>(c.unicode())) + QLatin1Char('?');
    }
  }
  return out;
}

// The message shows the numeric error, its description from VbErrDescription and the path on a
// second line.
void AvisoError(long n, const QString& path) {
  MsgAviso(QStringLiteral("Error ") + QString::number(n) + QStringLiteral(", ") + zdrenv::VbErrDescription(n) +
               QLatin1Char('\n') + path,
           MsgStyle::Exclamation);
}

// Maps the Qt file error to the numeric codes AvisoError describes. A failed open gives 75 when
// the file exists and 53 when it does not; permissions give 70, resources 61, and anything else
// 75.
long ErrDeArchivo(const QFile& f) {
  switch (f.error()) {
    case QFileDevice::OpenError:
      return QFileInfo::exists(f.fileName()) ? 75 : 53;
    case QFileDevice::PermissionsError:
      return 70;
    case QFileDevice::ResourceError:
      return 61;
    default:
      return 75;
  }
}

// Paths to remove when the application ends. The list is shared by BorraDocAlTerminar,
// BorraDocsAnteriores and the exit routine.
QStringList& DocsPorBorrar() {
  static QStringList list;
  return list;
}

// Removal failures are ignored; the list is emptied so a second call does nothing.
void BorraDocsDeEstaEjecucion() {
  for (const QString& p : DocsPorBorrar()) QFile::remove(p);
  DocsPorBorrar().clear();
}

}  // namespace

// A value starting with "||RTF||" is taken as RTF already: its 7-character prefix is dropped and
// nothing is escaped. Any other value gets backslashes escaped before braces, so the braces' own
// backslashes are not doubled.
QString RtfValor(const QString& value) {
  QString v = value;
  if (v.startsWith(QLatin1String("||RTF||"))) {
    v = v.mid(7);
  } else {
    v = StrReemplaza(v, QStringLiteral("\\"), QStringLiteral("\\\\"));
    v = StrReemplaza(v, QStringLiteral("{"), QStringLiteral("\\{"));
    v = StrReemplaza(v, QStringLiteral("}"), QStringLiteral("\\}"));
  }
  // Tabs and line breaks are turned into control words only after escaping, so their backslashes
  // stay live; "a{b}\r\nc" ends as "a\{b\}\r\n\par c".
  v = StrReemplaza(v, QStringLiteral("\t"), QStringLiteral("\\tab "));
  // One paragraph mark per line break, whether CR LF, a lone LF or a lone CR.
  QString lines;
  lines.reserve(v.size() + 16);
  for (int i = 0; i < v.size(); ++i) {
    const QChar c = v[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < v.size() && v[i + 1] == QLatin1Char('\n')) ++i;
      lines += QStringLiteral("\r\n\\par ");
    } else {
      lines += c;
    }
  }
  // A form feed becomes a page break.
  v = StrReemplaza(lines, QString(QChar(12)), QStringLiteral("\r\n\\page "));
  static const char* const marks[][2] = {{"<B>", "{\\b "}, {"<B.>", "}"}, {"<U>", "{\\ul "},
                                         {"<U.>", "}"},    {"<I>", "{\\i "}, {"<I.>", "}"}};
  // The <B>, <U> and <I> marks open and close RTF groups. They are applied after escaping, so the
  // braces they add stay real groups and are not printed.
  for (const auto& m : marks)
    v = StrReemplaza(v, QString::fromLatin1(m[0]), QString::fromLatin1(m[1]), kCompareText);
  return v;
}

// Rows are tried in table order and each tag is replaced regardless of case. A "<" inside an
// already inserted value can therefore be taken by a later row's tag. A tag split across lines or
// broken by RTF control words in the template is not matched. The loop stops once no "<" is left.
QString MergeRtfLinea(const QString& line, const std::array<CampoDoc, 401>& tabla, int nRows) {
  if (!line.contains(QLatin1Char('<'))) return line;
  QString l = line;
  const int n = std::min<int>(nRows, static_cast<int>(tabla.size()));
  for (int i = 0; i < n; ++i) {
    const QString& tag = tabla[static_cast<size_t>(i)].Tag;
    if (tag.isEmpty() || tag == QLatin1String("#")) continue;  // a section head is no field
    l.replace(tag, tabla[static_cast<size_t>(i)].Valor, Qt::CaseInsensitive);
    if (!l.contains(QLatin1Char('<'))) break;
  }
  return l;
}

void AddDocField(int& idx, const QString& tag, const QString& descrip, const QString& value) {
  // An index outside the table is ignored and not advanced, so the caller's count never goes past
  // the table size.
  if (idx < 0 || idx >= static_cast<int>(gCamposDoc.size())) return;
  CampoDoc& c = gCamposDoc[static_cast<size_t>(idx)];
  c.Tag = tag;
  c.Valor = value;
  c.Descrip = descrip;
  ++idx;
}

bool MergeRtfTemplate(const QString& templatePath, const QString& outPath, const std::array<CampoDoc, 401>& tabla,
                      int nRows) {
  // The values in their RTF form, in a copy: the table keeps what the caller set.
  const int n = std::min<int>(std::max(nRows, 0), static_cast<int>(tabla.size()));
  // The 401-row copy is built on the heap and converted there; rows past nRows stay empty and are
  // never read. A blank or whitespace-only value is kept as it is, without escaping.
  auto conv = std::make_unique<std::array<CampoDoc, 401>>();
  for (int i = 0; i < n; ++i) {
    const CampoDoc& c = tabla[static_cast<size_t>(i)];
    CampoDoc& d = (*conv)[static_cast<size_t>(i)];
    d.Tag = c.Tag;
    d.Valor = c.Valor.trimmed().isEmpty() ? c.Valor : BytesRtf(RtfValor(c.Valor));
  }

  ArchivoNuevo out(outPath);
  // The output is opened before the template; when it cannot be created the error is 75 if its
  // folder exists and 76 if it does not.
  if (!out.Abre()) {
    AvisoError(QFileInfo(QFileInfo(outPath).absolutePath()).isDir() ? 75 : 76, outPath);
    return false;
  }
  QFile in(templatePath);
  if (!in.open(QIODevice::ReadOnly)) {
    // When the template cannot be opened, the output already started is discarded.
    out.Descarta();
    AvisoError(ErrDeArchivo(in), templatePath);
    return false;
  }
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) {
    AvisoError(75, outPath);
    return false;
  }
  in.close();
  // Lines end at CR or CR LF; a lone LF stays in its line.
  const QString all = QString::fromLatin1(bytes);
  int pos = 0;
  bool first = true;
  // "A\r\nB\rC" gives the lines A, B and C. A final CR or CR LF adds no empty line, and a last
  // line without an ending still gets CR LF. An empty template never enters the loop, skips the
  // RTF check and is saved empty.
  while (pos < all.size()) {
    int end = all.indexOf(QLatin1Char('\r'), pos);
    const bool lastLine = end < 0;
    if (lastLine) end = all.size();
    const QString line = all.mid(pos, end - pos);
    pos = end + 1;
    if (!lastLine && pos < all.size() && all[pos] == QLatin1Char('\n')) ++pos;
    if (first) {
      first = false;
      // The first line must begin with "{\rtf" in any case; otherwise the output is discarded and
      // the user is told to save the template as RTF.
      if (line.left(5).toLower() != QLatin1String("{\\rtf")) {
        out.Descarta();
        MsgAviso(QStringLiteral("El formato del archivo ") + templatePath +
                     QStringLiteral(" debe ser RTF, ábralo con su procesador de texto y grábelo con formato RTF (Rich "
                                    "Text Format)"),
                 MsgStyle::Exclamation);
        return false;
      }
    }
    const QByteArray merged = (MergeRtfLinea(line, *conv, n) + kCrLfTxt).toLatin1();
    if (!out.Escribe(merged)) {
      AvisaArchivoNoGrabado(outPath, out.Error());
      return false;
    }
  }
  // The output is only kept once Graba succeeds.
  if (!out.Graba()) {
    AvisaArchivoNoGrabado(outPath, out.Error());
    return false;
  }
  return true;
}

QString DocsTmpDir() {
  // With no TempDir set, the system temp folder is used. Trailing slashes are removed but a lone
  // "/" is kept. The folder name carries the user id, so each user gets their own.
  QString base = KovEnv.TempDir.trimmed();
  if (base.isEmpty()) base = QDir::tempPath();
  while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QString dir = base + QStringLiteral("/zdremu-docs-") + QString::number(getuid());
  const QByteArray p = QFile::encodeName(dir);
  // An existing folder is accepted here and checked below.
  if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) {
    MsgAviso(QStringLiteral("No se pudo crear la carpeta de documentos ") + dir + QStringLiteral(": ") +
                 ApiErrorText(errno),
             MsgStyle::Exclamation);
    return QString();
  }
  struct stat st {};
  // Only a folder of our own that nobody else may enter: never a link, never shared.
  if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077) != 0) {
    MsgAviso(QStringLiteral("La carpeta de documentos ") + dir +
                 QStringLiteral(" no es privada del usuario; no se generó el documento."),
             MsgStyle::Exclamation);
    return QString();
  }
  return dir;
}

// Hours and minutes get two digits and the seconds only their first digit: 14:05:37 gives "14053",
// 14:05:07 gives "14050".
QString DocHoraTxt(const QTime& t) {
  return QStringLiteral("%1%2%3")
      .arg(t.hour(), 2, 10, QLatin1Char('0'))
      .arg(t.minute(), 2, 10, QLatin1Char('0'))
      .arg(QString::number(t.second()).left(1));
}

// An empty result means the folder could not be used. A name that cleans to nothing becomes the
// cleaned prefix plus the time. An existing "Contrato.rtf" leads to "Contrato-2.rtf", then "-3"
// and so on.
QString NombreDocMerge(const QString& prefix, const QString& name) {
  const QString dir = DocsTmpDir();
  if (dir.isEmpty()) return QString();
  QString base = CleanFileNameChars(name);
  if (base.isEmpty()) base = CleanFileNameChars(prefix) + DocHoraTxt(QTime::currentTime());
  QString path = dir + QLatin1Char('/') + base + QStringLiteral(".rtf");
  for (int k = 2; QFileInfo::exists(path); ++k)
    path = dir + QLatin1Char('/') + base + QLatin1Char('-') + QString::number(k) + QStringLiteral(".rtf");
  return path;
}

void BorraDocAlTerminar(const QString& path) {
  // The exit routine is registered only once, by the static initializer; the same path is never
  // listed twice.
  static const bool registered = [] {
    qAddPostRoutine(BorraDocsDeEstaEjecucion);
    return true;
  }();
  (void)registered;
  if (!DocsPorBorrar().contains(path)) DocsPorBorrar() << path;
}

void BorraDocsAnteriores() {
  // Config/DelFile defaults to "1"; a value of 0 keeps old documents.
  if (OpcionIniNum(ReadIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("DelFile"), QStringLiteral("1"))) == 0)
    return;
  const QString dir = DocsTmpDir();
  if (dir.isEmpty()) return;
  // Only files matching ~CN*.rtf, hidden ones included, are removed, and never one listed for
  // deletion in this run.
  const QStringList viejos = QDir(dir).entryList({QStringLiteral("~CN*.rtf")}, QDir::Files | QDir::Hidden);
  for (const QString& f : viejos) {
    const QString p = dir + QLatin1Char('/') + f;
    if (!DocsPorBorrar().contains(p)) QFile::remove(p);
  }
}

QString ProgramaProcesadorTexto() {
  // The program is the first word of the "open" command for ".rtf". A bare name is looked up on
  // PATH and returned bare when not found, which then fails ChkWordProcessor.
  const QStringList args = ExtInfoArgs(gExtInfoRtf, QStringLiteral("open"), QString());
  if (args.isEmpty()) return QString();
  const QString prog = args.first();
  if (prog.contains(QLatin1Char('/'))) return prog;
  const QString found = QStandardPaths::findExecutable(prog);
  return found.isEmpty() ? prog : found;
}

bool ChkWordProcessor(const QString& program) {
  const QFileInfo fi(program);
  // A blank name, a missing file or a file that cannot be executed all ask the user to choose the
  // program from the menu.
  if (!program.trimmed().isEmpty() && fi.isFile() && fi.isExecutable()) return true;
  MsgAviso(QStringLiteral("Defina el procesador de texto, utilizando el ítem del menú."), MsgStyle::Exclamation);
  return false;
}

void PrtRTFDoc(QWidget* form, const QString& folder, const QString& file, const QString& prefix,
               const QString& name) {
  QString dir = folder;
  // The folder gets a trailing "/" before the template name is added; PrtRTF's result is not used.
  if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  const QString out = NombreDocMerge(prefix, name);
  if (out.isEmpty()) return;
  DbgTrace(QStringLiteral("PrtRTFDoc: MergeDoc:[ ") + out + QLatin1Char(']'));
  const bool borrar =
      OpcionIniNum(ReadIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("DelFile"), QStringLiteral("1"))) != 0;
  PrtRTF(form, dir + file, out, borrar);
}

bool PrtRTF(QWidget* form, const QString& templatePath, const QString& outPath, bool borrar) {
  if (gTraceOn) WriteLogMes(QStringLiteral("PrtRTF bDel=") + (borrar ? QStringLiteral("True") : QStringLiteral("False")));
  if (!ChkWordProcessor(ProgramaProcesadorTexto())) {
    // The program chosen is gone: the desktop's program for ".rtf", if any.
    GetExtInfoDefault(QStringLiteral(".rtf"), gExtInfoRtf);
    if (!ChkWordProcessor(ProgramaProcesadorTexto())) return false;
  }
  QCoreApplication::processEvents();
  if (!MergeRtfTemplate(templatePath, outPath, gCamposDoc, gCamposDocN)) return false;
  // The file is marked for deletion at exit only after a successful merge, and only when borrar is
  // set.
  if (borrar) BorraDocAlTerminar(outPath);

  QStringList args = ExtInfoArgs(gExtInfoRtf, QStringLiteral("open"), outPath);
  if (!args.isEmpty()) {
    const QString prog = ProgramaProcesadorTexto();
    // The first argument is replaced by the resolved program path, so the program found on PATH is
    // the one started.
    if (!prog.isEmpty()) args.first() = prog;
  }
  // With no open command, rc is 2. Any nonzero rc is logged with the command line before the
  // desktop's "open" is tried; a result above 32 from ShellOpen counts as success.
  const long rc = args.isEmpty() ? 2 : ExecCmd(args.first(), args.mid(1), 3, 0, 0);
  if (rc == 0) return true;
  const QString cmd = args.isEmpty() ? outPath : CmdLineOf(args.first(), args.mid(1));
  if (gTraceOn)
    WriteLogMes(QStringLiteral("PrtRTF: OpenFile Rc=") + QString::number(rc) + QStringLiteral(", MergedRtf=[") + outPath +
                QLatin1Char(']'));
  WriteLogMes(QStringLiteral("Shell: Error ") + QString::number(rc) + QStringLiteral(", ") + ApiErrorText(rc) +
              QStringLiteral(", ") + cmd);
  // The desktop's "open" as the last resort.
  if (ShellOpen(QUrl::fromLocalFile(outPath)) > 32) return true;
  MsgAviso(QStringLiteral("Error ") + QString::number(rc) + QStringLiteral(", ") + ApiErrorText(rc) + kCrLfTxt + cmd,
           MsgStyle::Exclamation);
  return false;
}

bool SelWordProcessor(QWidget* parent) {
  (void)parent;
  const QString actual = ProgramaProcesadorTexto();
  // The dialog starts at the current program, or at /usr/bin when none is set; parent is not used.
  const QString dir = actual.isEmpty() ? QStringLiteral("/usr/bin") : actual;
  const QString elegido =
      Dialogs().openFileName(QStringLiteral("Seleccionar Procesador de Texto"), dir, QStringLiteral("Ejecutables (*)"));
  if (elegido.isEmpty()) return false;
  const QFileInfo fi(elegido);
  if (!fi.isFile() || !fi.isExecutable()) {
    MsgAviso(QStringLiteral("El archivo ") + elegido + QStringLiteral(" no es un programa ejecutable."),
             MsgStyle::Exclamation);
    return false;
  }
  // The absolute path becomes the open command and is saved as Config/Word in the ini file.
  gExtInfoRtf.OpenCmd = fi.absoluteFilePath();
  gExtInfoRtf.Ext = QStringLiteral(".rtf");
  WriteIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("Word"), gExtInfoRtf.OpenCmd);
  return true;
}
