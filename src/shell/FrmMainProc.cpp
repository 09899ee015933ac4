// Month close, company export, printer set-up, update download and the
// backup reminder of the main window.
#include <zip.h>

#include <QApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "ArchivoNuevo.h"
#include "AnoMesEmpr.h"
#include "AppState.h"
#include "Archivos.h"
#include "Controls.h"
#include "CursorEspera.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "ExportMdb.h"
#include "Fechas.h"
#include "FrmAbout.h"
#include "FrmMain.h"
#include "Ini.h"
#include "KovEnv.h"
#include "Log.h"
#include "MainLink.h"
#include "MainRoutes.h"
#include "Msg.h"
#include "Numeros.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "Tasas.h"
#include "PrtUtil.h"
#include "RegFiles.h"

namespace {
// Counts days from a fixed base day, so consecutive days differ by 1 and the value stored under
// MsgBackup can be compared directly.
long DayNumber(const QDate& d) { return static_cast<long>(QDate(1899, 12, 30).daysTo(d)); }
}  // namespace

// ---------------------------------------------------------------- month close

void FrmMain::MP_CierreMes_Click() {
  // Without the privilege or an open company nothing happens, not even a message.
  if (!ChkPrivUsuario(1024) || gIdEmpresa == 0) return;
  const long old = gAnoMesActual;
  const int mes = static_cast<int>(old % 100);
  // A month outside 1..12 gets no name in the prompt or in the error text.
  const QString mesTxt = (mes >= 1 && mes <= 12 ? KovEnv.NomMeses[mes] : QString()) + ' ' + QString::number(old / 100);
  // The second button, No, is the default, and any answer but Yes leaves the month open.
  if (MsgAviso(QStringLiteral("¡ADVERTENCIA!") + kCrLf + kCrLf + QStringLiteral("Usted esta cerrando el período ") +
                   mesTxt + QStringLiteral(" para generar el siguiente período.") + kCrLf + kCrLf +
                   QStringLiteral("Ya no debería modificar valores de los meses cerrados.") + kCrLf + kCrLf +
                   QStringLiteral("¿ Desea continuar ?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return;

  CursorEspera wait(CursorEspera::Pinta::Eventos);
  // The next working month and the rate PorcCCAFEsperado gives for it; StrNumPunto formats the
  // rate for the SQL text.
  const long nuevo = AnoMesAddMeses(old, 1);
  const QString rate = StrNumPunto(PorcCCAFEsperado(nuevo));

  // The close, the next month's row and the inactive employees are stored
  // together or not at all.
  bool ok = gDbConn->BeginTrans();
  if (ok)
    ok = ExecSql(gDbConn,
                 QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=%1 AND idEmpresa=%2").arg(old).arg(gIdEmpresa),
                 false) >= 0;
  if (ok) {
    // A reopened month keeps the parameters its successor already has.
    RsPtr rs = OpenRs(gDbConn,
                      QStringLiteral("SELECT idAnoMesEmp FROM AnoMesEmpr WHERE idEmpresa=%1 AND AnoMes=%2")
                          .arg(gIdEmpresa)
                          .arg(nuevo),
                      false, QStringLiteral("MP_CierreMes"));
    // A query that could not run fails the close instead of counting as no row.
    ok = rs != nullptr;
    const bool exists = rs && !rs->Eof();
    CloseRs(rs);
    // The new month row copies every parameter of the closed month except Cierre, which starts at
    // 0, and PorcCaja, which takes the rate.
    if (ok && !exists) {
      ok = ExecSql(gDbConn,
                   QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, "
                                  "PorcCaja, Mutual, TxBono, DescZona, FactorZona, TopeZona, AsigFamPorTramo, RangoSIS, "
                                  "idZona, idCiaCovid, PrimaCovid ) SELECT idEmpresa,%1 AS AnoMes,0 as Cierre,Seguro, "
                                  "PorcSeguro,idCaja,%2,Mutual,TxBono, DescZona, FactorZona, TopeZona, AsigFamPorTramo, "
                                  "%3 RangoSIS, idZona, idCiaCovid, PrimaCovid FROM AnoMesEmpr WHERE idEmpresa=%4 AND "
                                  "AnoMes=%5")
                       .arg(nuevo)
                       .arg(rate)
                       .arg(nuevo >= 201107 ? QStringLiteral("2 as") : QString())
                       .arg(gIdEmpresa)
                       .arg(old),
                   false) >= 0;
    }
  }
  // With NoVigAuto set, employees still active who have a TipoMov 2 movement in the closed month
  // are made inactive within the same transaction.
  if (ok && gEmprOpciones.NoVigAuto) {
    ok = ExecUpdJoin(gDbConn, QStringLiteral("e"), QStringLiteral("e.Activo=0"),
                     QStringLiteral("Empleados as e INNER JOIN MovPersonal as s ON e.idEmpresa = s.idEmpresa AND "
                                    "e.idEmpl = s.idEmpl"),
                     QStringLiteral(" WHERE e.idEmpresa=%1 And s.AnoMes=%2 And e.Activo=1 And s.TipoMov=2")
                         .arg(gIdEmpresa)
                         .arg(old),
                     false) >= 0;
  }
  // The error text is kept before CommitTrans or RollbackTrans can run more database calls.
  const QString why = gDbErrDesc;
  if (ok) ok = gDbConn->CommitTrans();
  if (!ok) {
    // Rolls back only while the transaction is still open, since a failed commit may already have
    // ended it.
    if (gDbConn->InTrans()) gDbConn->RollbackTrans();
    // Logged and shown with the kept reason; the message that nothing changed relies on the
    // rollback.
    WriteLogMes(QStringLiteral("MP_CierreMes: no se cerró el mes ") + QString::number(old) + QStringLiteral(": ") + why);
    MsgAviso(QStringLiteral("No se pudo cerrar el período ") + mesTxt + '.' + kCrLf + why + kCrLf + kCrLf +
                 QStringLiteral("No se realizó ningún cambio."),
             MsgStyle::Critical);
    return;
  }

  // The working month moves on only after the commit succeeded.
  gAnoMesActual = nuevo;
  // A one-off notice when the new month is exactly that threshold month.
  if (nuevo == 201107) {
    MsgAviso(QStringLiteral("Atención") + kCrLf + kCrLf + QStringLiteral("A contar de ") + FmtAnoMes(nuevo, 0) +
                 QStringLiteral(" todo el costo del SIS pasa a ser de cargo del Empleador."),
             MsgStyle::Information);
  }
  QCoreApplication::processEvents();
  // The optional indicator update gets the new month; the processEvents calls around it keep the
  // window painting.
  if (gUpdIndicadoresWeb) gUpdIndicadoresWeb(nuevo);
  QCoreApplication::processEvents();
  // The header now shows the new month.
  ShowEmprHeader();
  QCoreApplication::processEvents();

  MsgAviso(QStringLiteral("El cierre de mes ya fue realizado.") + kCrLf + kCrLf +
               QStringLiteral("Recuerde que para los sueldos, salud, préstamos y otros, puede usar el botón Copiar Mes "
                              "Anterior.") +
               kCrLf + kCrLf +
               QStringLiteral("También puede actualizar los datos de mantención y parámetros de la empresa."),
           MsgStyle::Information);
}

// ---------------------------------------------------------------- company export

QString FrmMain::DefaultExportName() {
  // Gives ZdRemu_<Rut>_<yyMMdd>.zip for the open company and the shell's today.
  return QStringLiteral("ZdRemu_") + QString::number(gEmprRut) + '_' + gShellToday().toString(QStringLiteral("yyMMdd")) +
         QStringLiteral(".zip");
}

// Zips the single file file into zipPath; it returns zipPath on success and an empty text after
// showing the error, so callers test isEmpty.
QString FrmMain::GenMsDbZip(const QString& file, const QString& zipPath) {
  // The archive is written beside its final name and moved there when
  // complete, so a failure never leaves a broken archive under that name.
  const QString tmp = zipPath + QStringLiteral(".part");
  // A .part left by an earlier failure is removed; ZIP_TRUNCATE would empty it as well.
  QFile::remove(tmp);
  int zerr = 0;
  zip_t* z = zip_open(QFile::encodeName(tmp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
  int code = 0;
  int sysErr = 0;
  // Keeps the libzip error code and, when libzip reports a system error, the system errno it
  // carries.
  auto falla = [&](zip_error_t* e) {
    code = zip_error_code_zip(e);
    if (zip_error_system_type(e) == ZIP_ET_SYS) sysErr = zip_error_code_system(e);
  };
  if (!z) {
    // If zip_open left zerr at 0, ZIP_ER_OPEN is used; errno is read at once, before other calls
    // can change it.
    code = zerr ? zerr : ZIP_ER_OPEN;
    sysErr = errno;
  } else {
    // Offset 0 and length -1 take the whole file; nothing is read before zip_close.
    zip_source_t* src = zip_source_file(z, QFile::encodeName(file).constData(), 0, -1);
    zip_int64_t idx = -1;
    if (src) {
      // The entry gets the file's bare name, flagged as UTF-8; on success the archive owns src.
      idx = zip_file_add(z, QFileInfo(file).fileName().toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
      // A failed add leaves src with the caller, so it is freed here.
      if (idx < 0) zip_source_free(src);
    }
    if (idx < 0) {
      falla(zip_get_error(z));
      // zip_discard closes without writing; the .part is then removed below.
      zip_discard(z);
    } else {
      // Deflate at level 9; zip_close is where the data is actually compressed and written.
      zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9);
      // A failed zip_close leaves the archive open, and zip_discard then frees it.
      if (zip_close(z) != 0) {
        falla(zip_get_error(z));
        zip_discard(z);
      }
    }
  }
  // The cause in the user's words (a full disk, no permission), asked before
  // the partial archive gives its room back.
  QString causa = code != 0 ? CausaFallaEscritura(QFileInfo(zipPath).absolutePath(), sysErr) : QString();
  // Only a complete archive is moved to zipPath; a failed move counts as ZIP_ER_RENAME, and
  // ColocaArchivo gets causa to report its own reason.
  if (code == 0 && !ColocaArchivo(tmp, zipPath, &causa)) code = ZIP_ER_RENAME;
  if (code != 0) {
    // On any failure the partial archive is deleted, so this method never leaves zipPath half
    // written.
    QFile::remove(tmp);
    WriteLogMes(QStringLiteral("GenMsDbZip: Error ") + QString::number(code) + QStringLiteral(" al generar el archivo ") +
                zipPath + QStringLiteral(", DLL_Err=") + QString::number(sysErr) +
                (causa.isEmpty() ? QString() : QStringLiteral(", ") + causa));
    // Without a worded cause, libzip's own text for the code is used.
    if (causa.isEmpty()) {
      zip_error_t e;
      zip_error_init_with_code(&e, code);
      causa = QStringLiteral("no se pudo escribir el archivo (") + QString::fromLocal8Bit(zip_error_strerror(&e)) + ')';
      zip_error_fini(&e);
    }
    MsgAviso(QStringLiteral("No se pudo generar el archivo ") + QDir::toNativeSeparators(zipPath) +
                 QStringLiteral(": ") + causa + '.',
             MsgStyle::Critical);
    return QString();
  }
  return zipPath;
}

void FrmMain::MH_Export_Click() {
  // busyExport_ stops a second export while the processEvents calls below let more clicks through;
  // it is cleared on every exit after it is set.
  if (busyExport_) return;
  // These checks run before the flag is set, so their returns need no clearing.
  if (!ChkPrivUsuario(1) || gIdEmpresa == 0) return;
  busyExport_ = true;
  CursorEspera wait(CursorEspera::Pinta::Eventos);
  // The dialog proposes DefaultExportName in the temporary folder.
  const QString zipPath = Dialogs().saveFileName(QStringLiteral("Exportar empresa"),
                                                 KovEnv.TempDir + '/' + DefaultExportName(),
                                                 QStringLiteral("Archivos zip (*.zip)"));
  if (zipPath.isEmpty()) {
    busyExport_ = false;
    return;
  }
  QCoreApplication::processEvents();
  const QString mdb = KovEnv.TempDir + QStringLiteral("/ZDRemu.mdb");
  QCoreApplication::processEvents();
  // A result of 0 from ExportSqlToMdb means the database file was written; any other result ends
  // this method without a message of its own.
  if (ExportSqlToMdb(mdb) == 0) {
    const QString done = GenMsDbZip(mdb, zipPath);
    if (!done.isEmpty()) {
      // The temporary database is deleted only after the zip succeeded; if zipping fails it stays
      // in TempDir.
      BorraArchivo(mdb);
      if (MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf +
                       QStringLiteral("Esta base sólo es para fines de análisis de datos y no puede ser devuelta al "
                                      "cliente ya que no le será de ninguna utilidad.") +
                       kCrLf + QStringLiteral("Se generó el archivo") + kCrLf + done + kCrLf + kCrLf +
                       QStringLiteral("¿ Desea abrir la carpeta del archivo ?"),
                   MsgStyle::YesNo | MsgStyle::Information) == MsgResult::Yes)
        OpenFolderShell(this, done, true);
    }
  }
  busyExport_ = false;
}

// ---------------------------------------------------------------- printer set-up

void FrmMain::MC_PrepPrt_Click() {
  if (!gPrtDlg) return;
  if (!ShowPrtSetupDlg(*gPrtDlg)) return;  // cancelled, or the error was shown
  const PrintSurface& prt = Printer();
  // The set-up's own printer name comes first, and the device name is used when it is empty; both
  // KovEnv.PrinterInicio and the INI key Config/Printer keep the result.
  const QString name = prt.Setup().printerName.isEmpty() ? prt.DeviceName() : prt.Setup().printerName;
  KovEnv.PrinterInicio = name;
  WriteIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("Printer"), name);
  QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- update download

void FrmMain::MH_DownLast_Click() {
  // busyDownload_ stops a second click, delivered while events are processed, from starting
  // another download.
  if (busyDownload_) return;
  if (!gDownLastInstaller) {
    NotAvailable();
    return;
  }
  busyDownload_ = true;
  {
    // The inner scope ends the wait cursor and hides the progress frame before the flag is
    // cleared.
    CursorEspera wait(CursorEspera::Pinta::Eventos);
    frDownload_->setVisible(true);
    QCoreApplication::processEvents();
    gDownLastInstaller();
    frDownload_->setVisible(false);
  }
  busyDownload_ = false;
}

// ---------------------------------------------------------------- backup reminder

std::function<void()> gShowFrmBackup = [] {
  // The default reminder is a modal FrmBackup on the main window; ChkMsgBackup calls it only when
  // it is set.
  FrmBackup f(gFrmMain);
  f.exec();
};

void FrmMain::ChkMsgBackup() {
  // The check runs at most once per run.
  if (backupChecked_) return;
  if (gShellSecondsSinceStart() < 60) return;  // a later activation tries again
  // The last reminder day is kept as a day number in Config/MsgBackup; the default 0 makes the
  // first check show the reminder.
  const long last = static_cast<long>(
      TxtToDbl(ReadIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("MsgBackup"), QStringLiteral("0"))));
  const QDate todayDate = gShellToday();
  const long today = DayNumber(todayDate);
  // Days more than 14 apart in either direction show the reminder, so a stored day in the future
  // also counts; otherwise a Friday (Qt's day 5) at least 6 days after the last one does: with
  // last at 1000, a Friday at 1006 shows it and one at 1005 does not.
  bool show = std::labs(last - today) > 14;
  if (!show) show = todayDate.dayOfWeek() == 5 && today > last + 5;
  // Marked as done before the dialog, so an activation during it does not start a second check.
  backupChecked_ = true;
  if (show) {
    if (gShowFrmBackup) gShowFrmBackup();
    // The day is stored only when the reminder was due, so the count starts again from the day it
    // was shown.
    WriteIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("MsgBackup"), QString::number(today));
  }
}
