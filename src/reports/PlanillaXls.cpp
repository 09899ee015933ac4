/*
 * Builds an institution's monthly declaration workbook from an .xlsx template. GenPlanillaXls
 * prepares the company's output folder and chooses the institution's template or the base one. It
 * checks the month's UF value when required and fills a temporary copy with the company header,
 * the title and one row per record, page by page, through the member's EscribeFila. It then saves
 * the copy, moves it over the output with ColocaArchivo, and opens it through PlanillaAbrir. The
 * cell helpers write to named ranges "<col><page>" and log the missing ones instead of failing.
 * gXlsExtInfo, filled once by LoadXlsExtInfo, holds the program used to open the workbook.
 */
#include "ArchivoNuevo.h"
#include "PlanillaXls.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <cstdio>

#include "AppState.h"
#include "Archivos.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "EnvUtil.h"
#include "Ini.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "XlsEmpr.h"

namespace {

// InstalaPlanillasBase copies these base templates from the resources into the template folder.
const char* const kBases[] = {"PlanillaBaseAFP.xlsx", "NPPlanillaBaseAFP.xlsx", "PlanillaBaseIsapre.xlsx"};

// Worksheet of a page: Resumen, Detalle, Detalle1, Detalle2...
QString HojaDePagina(int page) {
  // Page 1 is "Resumen", page 2 is "Detalle", and page 3 onward is "Detalle" plus page - 2; for
  // example, page 4 is "Detalle2".
  if (page == 1) return QStringLiteral("Resumen");
  if (page == 2) return QStringLiteral("Detalle");
  return QStringLiteral("Detalle") + QString::number(page - 2);
}

void AbreConPrograma(const QString& file, int waitSec) {
  QStringList args;
  if (gXlsExtInfo.Found && !gXlsExtInfo.OpenCmd.trimmed().isEmpty())
    args = ExtInfoArgs(gXlsExtInfo, QStringLiteral("open"), file);
  // With no registered open command, the file goes to the system's default handler and nothing
  // waits.
  if (args.isEmpty()) {
    ShellOpen(QUrl::fromLocalFile(file));
    return;
  }
  // The program runs on its own; meanwhile the windows stay painted and the
  // wait ends when it does or when the time is up.
  auto* p = new QProcess;
  p->setProgram(args.takeFirst());
  p->setArguments(args);
  QEventLoop loop;
  QTimer t;
  t.setSingleShot(true);
  QObject::connect(&t, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(p, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
  p->start();
  t.start(waitSec * 1000);
  // Timers and painting keep running during the wait, while user input is held back.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // A process that ended within waitSec is deleted here; a crash or a start failure is logged.
  if (p->state() == QProcess::NotRunning) {
    if (p->exitStatus() != QProcess::NormalExit || p->error() == QProcess::FailedToStart)
      WriteLogMes(QStringLiteral("PlanillaAbrir: ") + p->program() + QStringLiteral(" ") + p->errorString());
    delete p;
  } else {
    // Still running (the spreadsheet program is open): it is freed when it ends.
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
  }
}

}  // namespace

// PlanillaAbrir can be replaced; GenPlanillaXls calls it only when it holds a target.
std::function<void(const QString& file, int waitSec)> PlanillaAbrir = AbreConPrograma;
ExtInfoRec gXlsExtInfo;

void LoadXlsExtInfo() {
  // Once a program is found it is kept. The sources are tried in the order default, user, general,
  // and ".xlsx" is tried before ".xls".
  if (gXlsExtInfo.Found) return;
  for (const QString ext : {QStringLiteral(".xlsx"), QStringLiteral(".xls")}) {
    ExtInfoRec r;
    if (GetExtInfoDefault(ext, r) || GetExtInfoUser(ext, r) || GetExtInfo(ext, r)) {
      gXlsExtInfo = r;
      return;
    }
  }
}

QString PlanillasDir() { return QDir(gAppPath).filePath(QStringLiteral("Planillas")) + QLatin1Char('/'); }
// The output goes to "Declarac/" followed by the open company's RUT under the application folder.
QString DeclaracDir() { return QDir(gAppPath).filePath(QStringLiteral("Declarac/")) + QString::number(gEmprRut); }

// Templates already in the folder are left untouched, so edited ones survive. New copies get owner
// write permission so they can be edited.
void InstalaPlanillasBase() {
  QDir().mkpath(PlanillasDir());
  for (const char* b : kBases) {
    const QString dest = PlanillasDir() + QString::fromLatin1(b);
    if (QFileInfo::exists(dest)) continue;
    if (!QFile::copy(QStringLiteral(":/data/planillas/") + QString::fromLatin1(b), dest))
      WriteLogMes(QStringLiteral("InstalaPlanillasBase: no se pudo copiar ") + dest);
    else
      QFile::setPermissions(dest, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
}

int TOutPlanilla() {
  // The wait in seconds comes from the ini file, and values outside 5 to 60 fall back to 5. For
  // example, "90" gives 5 and "12.7" gives 12.
  const QString v = ReadIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("TOutPlanilla"), QStringLiteral("5"));
  const double s = zdrenv::ValNum(v);
  if (s < 5 || s > 60) return 5;
  return int(s);
}

// Nine zeros are prefixed and the last nine characters kept, so "12345678" becomes "012345678" and
// RUTs sort as text in numeric order. Dialect 4 uses substr with a negative start instead of
// Right.
QString SqlRutOrden(const QString& rutExpr) {
  const QString pad = SqlConcat(gDbDialect, QStringLiteral("'000000000'"), rutExpr);
  if (gDbDialect == 4) return QStringLiteral("substr(") + pad + QStringLiteral(", -9)");
  return QStringLiteral("Right(") + pad + QStringLiteral(",9)");
}

// The range name is col followed by the page; for example, col "RUT" on page 2 is "RUT2". row
// counts within that range.
void PlanillaCeldaTxt(XlsxBook& book, const QString& col, int page, int row, const QString& text) {
  QString s, c;
  const QString name = col + QString::number(page);
  if (!book.NamedRowCell(name, row, &s, &c) || !book.SetCellText(s, c, text))
    WriteLogMes(QStringLiteral("Planilla: falta el rango \"") + name + QStringLiteral("\""));
}

void PlanillaCeldaNum(XlsxBook& book, const QString& col, int page, int row, double value) {
  QString s, c;
  const QString name = col + QString::number(page);
  if (!book.NamedRowCell(name, row, &s, &c) || !book.SetCellNumber(s, c, value))
    WriteLogMes(QStringLiteral("Planilla: falta el rango \"") + name + QStringLiteral("\""));
}

PlanillaRes GenPlanillaXls(const PlanillaMiembro& m, long anoMes, const std::function<void(const QString&)>& showPath) {
  // Output folder, made on demand.
  const QString dir = DeclaracDir();
  // The parent folder is created first and then the company folder, one level each. A file in the
  // way of either one stops the build.
  for (const QString& d : {QFileInfo(dir).path(), dir}) {
    const QFileInfo fi(d);
    if (fi.exists() ? !fi.isDir() : !QDir().mkdir(d)) {
      MsgAviso(QStringLiteral("No se pudo crear la carpeta ") + QDir::toNativeSeparators(d) + kCrLf +
                   (fi.exists() ? QStringLiteral("Hay un archivo con ese nombre.") : QStringLiteral("Acceso denegado.")),
               MsgStyle::Exclamation);
      return PlanillaRes::Fallo;
    }
  }
  // Template: the institution's own, else the base one.
  InstalaPlanillasBase();
  // Only a file of the template folder: a stored name with folders keeps
  // its last part.
  QString archivo = m.Archivo.trimmed();
  // Backslashes become slashes so that fileName also drops the folders of a Windows-style path.
  archivo = QFileInfo(archivo.replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
  // An empty or missing institution template shows the member's notice, and the base template is
  // used instead.
  if (archivo.isEmpty() || !QFileInfo::exists(PlanillasDir() + archivo)) {
    MsgAviso(m.Aviso, MsgStyle::Information);
    archivo = m.Base;
  }
  const QString plantilla = PlanillasDir() + archivo;
  const QString salida = dir + QLatin1Char('/') + m.Prefijo + CleanFileNameChars(m.Institucion) + QLatin1Char('_') +
                         QString::number(anoMes) + QStringLiteral(".xlsx");
  if (m.ExigePlantilla && !QFileInfo::exists(plantilla)) {
    MsgAviso(QStringLiteral("No existe la planilla base para hacer la declaración:") + kCrLf + plantilla,
             MsgStyle::Exclamation);
    return PlanillaRes::Fallo;
  }
  if (!archivo.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
    MsgAviso(QStringLiteral("La planilla '") + plantilla +
                 QStringLiteral("' no es un libro Excel .xlsx. Guárdela en ese formato con ese nombre terminado en "
                                "\".xlsx\" y corrija el nombre de la planilla de la institución."),
             MsgStyle::Exclamation);
    return PlanillaRes::Fallo;
  }
  // When the member requires it, the month must have a UF row before anything is written.
  if (m.ExigeUF) {
    RsPtr uf = OpenRs(gDbConn, QStringLiteral("SELECT ValorUF FROM UF WHERE AnoMes=") + QString::number(anoMes), true,
                      QStringLiteral("GenPlanillaXls"));
    if (!uf) return PlanillaRes::Fallo;
    const bool hay = !uf->Eof();
    CloseRs(uf);
    if (!hay) {
      MsgAviso(QStringLiteral("¡ADVERTENCIA! No se puede generar porque falta valor de la UF del último día del mes."),
               MsgStyle::Exclamation);
      return PlanillaRes::Fallo;
    }
    QCoreApplication::processEvents();
  }
  if (showPath) showPath(salida);
  RsPtr rs = OpenRs(gDbConn, m.Sql, true, QStringLiteral("GenPlanillaXls"));
  if (!rs) return PlanillaRes::Fallo;
  // No records gives SinDatos rather than Fallo, and nothing is written.
  if (rs->Eof()) {
    CloseRs(rs);
    MsgAviso(QStringLiteral("No se encontraron datos de empleados para esta planilla."), MsgStyle::Exclamation);
    return PlanillaRes::SinDatos;
  }
  // The copy of the template beside the output is filled and saved, then
  // takes the output's place.
  QString tmp;
  {
    // The temporary file sits in the output folder, so the final move stays inside that folder.
    // AutoRemove is off so the name outlives the object. The empty file is deleted before the
    // template is copied onto its name, because the copy does not overwrite an existing file.
    QTemporaryFile t(dir + QStringLiteral("/.~planilla-XXXXXX.xlsx"));
    t.setAutoRemove(false);
    if (t.open()) tmp = t.fileName();
  }
  XlsxBook book;
  // Every failure after this point closes the records and deletes the temporary file.
  auto falla = [&](const QString& texto) {
    CloseRs(rs);
    if (!tmp.isEmpty()) QFile::remove(tmp);
    MsgAviso(texto, MsgStyle::Exclamation);
    return PlanillaRes::Fallo;
  };
  if (tmp.isEmpty() || !QFile::remove(tmp) || !QFile::copy(plantilla, tmp))
    return falla(QStringLiteral("No se pudo leer la planilla ") + plantilla + QStringLiteral(" ni escribir en ") + dir +
                 QLatin1Char('.'));
  if (!book.Open(tmp)) return falla(QStringLiteral("No se pudo abrir la planilla ") + plantilla + QStringLiteral(": ") + book.ErrText());
  if (!book.HasSheet(QStringLiteral("Resumen")))
    return falla(QStringLiteral("No se pudo abrir la planilla ") + plantilla +
                 QStringLiteral(": no tiene la hoja \"Resumen\"."));

  // Header on Resumen.
  XlsEmprData empr;
  empr.IdEmpresa = gIdEmpresa;
  empr.RazonSoc = gEmprRazonSoc;
  empr.Rut = double(gEmprRut);
  empr.Direccion = gEmprDatosEncab.Direccion;
  empr.Comuna = gEmprDatosEncab.Comuna;
  empr.Ciudad = gEmprDatosEncab.Ciudad;
  auto titulo = [&] {
    if (!book.SetNamedText(m.CeldaTitulo, m.TextoTitulo, QStringLiteral("Resumen")))
      WriteLogMes(QStringLiteral("Planilla: falta la celda \"") + m.CeldaTitulo + QStringLiteral("\""));
  };
  // TituloPrimero decides whether the title is written before or after the company header.
  if (m.TituloPrimero) titulo();
  XlsEmprHeader(book, QStringLiteral("Resumen"), anoMes, empr, true);
  if (!m.TituloPrimero) titulo();

  // Rows, page by page.
  PlanillaRes res = PlanillaRes::Hecha;
  int row = 1, page = 1;
  for (; !rs->Eof(); rs->MoveNext()) {
    // Resumen holds 5 rows and each later sheet holds 20. For example, 30 records go 5 to Resumen,
    // 20 to Detalle and 5 to Detalle1. When the next sheet is missing, the message states the
    // capacity; a missing page 4 gives 5 + 20 * 2 = 45.
    if ((page == 1 && row > 5) || row > 20) {
      row = 1;
      ++page;
      if (!book.HasSheet(HojaDePagina(page))) {
        MsgAviso(QStringLiteral("Su información supera la cantidad máxima de ") + QString::number(5 + 20 * (page - 2)) +
                     QStringLiteral(" empleados que soporta la plantilla."),
                 MsgStyle::Exclamation);
        // On Capacidad the rows already written are still saved and opened, and that result is
        // returned.
        res = PlanillaRes::Capacidad;
        break;
      }
    }
    m.EscribeFila(book, rs, page, row);
    ++row;
  }
  CloseRs(rs);
  // The workbook is marked to recalculate on open so its formulas reflect the new cells.
  if (!book.SetRecalcOnOpen() || !book.Save()) {
    const QString e = book.ErrText();
    QFile::remove(tmp);
    MsgAviso(QStringLiteral("No se pudo grabar la planilla ") + salida + (e.isEmpty() ? QString() : QStringLiteral(": ") + e),
             MsgStyle::Exclamation);
    return PlanillaRes::Fallo;
  }
  // Replace the earlier workbook in one step.
  QString causa;
  if (!ColocaArchivo(tmp, salida, &causa)) {
    MsgAviso(QStringLiteral("No se pudo grabar la planilla ") + salida + QStringLiteral(": ") + causa + QLatin1Char('.') +
                 (m.AgregaAbierto ? kCrLf + QStringLiteral("Verifique que el archivo no esté abierto.") : QString()),
             MsgStyle::Exclamation);
    return PlanillaRes::Fallo;
  }
  QCoreApplication::processEvents();
  // The workbook opens with the wait set by TOutPlanilla, only after it is in place.
  if (PlanillaAbrir) PlanillaAbrir(salida, TOutPlanilla());
  return res;
}
