/*
 * Carries out the emission window's output actions on its employee list: viewing one payslip,
 * printing a batch for the selection, printing cheques and counting cash. Each action first checks
 * the emission privilege itself; the others also need a selection and the window's own check of it
 * (ValidaSeleccion). Viewing and batch printing use the grid-layout hooks when
 * gEmprOpciones.PrtLiq is non-zero, else FrmLiquid, and afterwards drop the kMarcaSinLiq marker of
 * rows whose payslip is now stored. Cheques and cash build one record per selected row and use a
 * stored net pay, or one computed without writing.
 */
#include "EmitirLiqAcciones.h"

#include <QApplication>
#include <QDate>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BorraLiq.h"
#include "ClsCombo.h"
#include "Controls.h"
#include "CursorEspera.h"
#include "Err.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FrmEmitirLiq.h"
#include "FrmLiqGrid.h"
#include "FrmLiquid.h"
#include "FrmPrtCheque.h"
#include "FrmPrtNLiquid.h"
#include "Ini.h"
#include "Liquidacion.h"
#include "LiqGridHooks.h"
#include "LiqGridRows.h"
#include "LiqGuardada.h"
#include "MainLink.h"
#include "Msg.h"
#include "Numeros.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtUtil.h"
#include "RegLiqEmpl.h"
#include "Tasas.h"

// The grid layout's window; both work on the shared record that the emission
// window has set to the chosen employee and month.
LiqGridVerFn gLiqGridVer = [](QWidget* parent, int32_t, int32_t, bool bReliq) {
  // The employee and month arguments are not used; FEdit receives only bReliq.
  FrmLiqGrid w(parent);
  w.FEdit(bReliq);
};
LiqGridLoteFn gLiqGridLote = [](QWidget* parent, const QString& StidEmpl, int NMeses, bool bPrint, bool bGenPdf,
                                bool bSendMail, uint8_t nCopias, bool bReliq) {
  // bReliq is passed to FPrtAll as the integer 1 or 0, with the parent last.
  FrmLiqGrid::FPrtAll(StidEmpl, NMeses, bPrint, bGenPdf, bSendMail, nCopias, bReliq ? 1 : 0, parent);
};

ChequeDlgFn gChequeDlg = [](QWidget* parent, long numCheque, long fecha, const QString& nombre, const QString& ref,
                            double valor) {
  FrmPrtCheque dlg(parent);
  // FPrint's result is returned as the cheque number; AccionPrtCheques treats 0 or less as no
  // cheque printed.
  return dlg.FPrint(true, nullptr, numCheque, fecha, nombre, ref, QString(), valor, 0, false, false);
};

namespace {
const QString kSinSeleccion = QStringLiteral("Debe seleccionar al menos un trabajador.");
// The lowest accident-insurance rate expected, as a fraction; AccionVerLiq warns below it and
// words its notice by whether the rate is above it.
constexpr double kTasaBase = 0.0093;

// Every action checks the privilege itself, not only through its button.
bool PuedeEmitir() {
  if (ChkPrivUsuario(PrivEmitirLiq)) return true;
  MsgAviso(QStringLiteral("Este usuario no tiene privilegio para emitir liquidaciones de sueldo."),
           MsgStyle::Exclamation);
  return false;
}

bool HaySeleccion(FrmEmitirLiq& f) {
  if (f.LsEmpl()->SelCount() > 0) return true;
  MsgAviso(kSinSeleccion, MsgStyle::Information);
  return false;
}

// A fresh calculation record for list row i of the chosen month.
RegLiqEmpl RegistroFila(FrmEmitirLiq& f, int i) {
  RegLiqEmpl r;
  // The row's item data holds the employee id; list column 6 holds the name and column 2 the
  // regime, narrowed to 8 bits.
  r.idEmpl = static_cast<int32_t>(f.Lista().ItemData(i).toLong());
  r.AnoMes = static_cast<int32_t>(f.AnoMesSel());
  r.Nombre = f.Lista().Matrix(6, i);
  r.Regimen = static_cast<uint8_t>(f.Lista().Matrix(2, i).toInt());
  return r;
}

// The rows whose payslip of the month is now stored lose their marker " (*)".
void QuitaMarcasGuardadas(FrmEmitirLiq& f, const QList<int>& filas, long mes) {
  for (int i : filas) {
    const QString t = f.Lista().List(i);
    // Only marked rows are looked up, and the marker is cut from the end only when the stored
    // payslip has its summary (hayResum).
    if (!t.endsWith(kMarcaSinLiq)) continue;
    if (LiqGuardadaBusca(gIdEmpresa, f.Lista().ItemData(i).toLong(), mes).hayResum)
      f.Lista().SetList(i, t.left(t.size() - kMarcaSinLiq.size()));
  }
}

}  // namespace

void AccionVerLiq(FrmEmitirLiq& f) {
  if (!PuedeEmitir()) return;
  CursorEspera reloj;
  // Lets the wait cursor appear before the work starts.
  QCoreApplication::processEvents();
  if (f.Lista().ListCount() == 0) return;
  // The current row, or the first when none is current; an empty list has already returned, so row
  // 0 exists.
  const int cur = f.LsEmpl()->ListIndex() >= 0 ? f.LsEmpl()->ListIndex() : 0;
  // PrepLiqEmpl prepares the shared gRegLiqEmpl for the row; its employee id is read below for the
  // view.
  if (!f.PrepLiqEmpl(cur)) return;
  const long mes = f.AnoMesSel();
  // The rate as typed (a percentage over 100 may sit a hair off the decimal).
  const double porc = RedondeaDec(gRegAnoMesEmpr.PorcSeguro, 6);
  // Each notice is shown once per window, tracked by its flag on the form.
  if (!f.AvisoSannaMostrado && (mes == 201801 || mes == 201802)) {
    const QString tasa = FmtPat(TasaSanna(static_cast<int32_t>(mes)), QStringLiteral("0.000%"));
    if (porc > kTasaBase)
      MsgAviso(QStringLiteral("Recuerde que en Enero 2018 la tasa base disminuyó a 0,93% (antes 0,95%), de ser "
                              "necesario revise su información. También se incluye el pago por Ley Sanna en caso de "
                              "licencias (") +
                   tasa + QStringLiteral(")."),
               MsgStyle::Information);
    else
      MsgAviso(QStringLiteral("Se incluye el pago por ley Sanna en caso de licencias (") + tasa + QStringLiteral(")."),
               MsgStyle::Information);
    f.AvisoSannaMostrado = true;
  }
  // Example: a typed rate of 0.009 is below the base, so the message shows 0.9 (the rate times
  // 100, rounded to 4 decimals) and asks the user to verify it.
  if (!f.AvisoTasaMostrado && porc < kTasaBase) {
    MsgAviso(QStringLiteral("Verifique que la tasa del Seguro de Accidentes ") +
                 NumTxt(RedondeaDec(porc * 100, 4)) +
                 QStringLiteral("% sea la correcta. No debería ser inferior a ") +
                 FmtPat(kTasaBase, QStringLiteral("0.00%")) + QStringLiteral("."),
             MsgStyle::Information);
    f.AvisoTasaMostrado = true;
  }
  const int32_t idEmpl = gRegLiqEmpl.idEmpl;
  // Without the hook installed, the action reports itself unavailable and leaves every marker as
  // it is.
  if (gEmprOpciones.PrtLiq != 0) {
    if (!gLiqGridVer) {
      MsgNoDisponible();
      return;
    }
    gLiqGridVer(&f, idEmpl, static_cast<int32_t>(mes), f.Reliq());
  } else {
    FrmLiquid w(&f);
    w.FEdit();
  }
  // Only the row that was viewed is checked for a newly stored payslip.
  QuitaMarcasGuardadas(f, {cur}, mes);
}

void AccionPrtSeleccion(FrmEmitirLiq& f) {
  if (!PuedeEmitir()) return;
  if (!HaySeleccion(f)) return;
  int nMeses = 0;
  bool doble = false, print = false, pdf = false, mail = false;
  uint8_t copias = 0;
  int res;
  {
    FrmPrtNLiquid dlg(&f);
    res = dlg.FEdit(nMeses, doble, print, pdf, mail, copias);
  }
  // Closed without "Aceptar" (also by its close box after a refusal) starts nothing.
  if (res != 1 || nMeses == 0) return;
  CursorEspera reloj;
  QCoreApplication::processEvents();
  // The selection is checked after the dialog closes, under the wait cursor.
  if (!f.ValidaSeleccion()) return;
  QStringList ids;
  QList<int> filas;
  // Collects the selected ids as a comma-separated list (ids 12 and 40 give "12,40") and keeps
  // their row numbers for the marker update.
  for (int i = 0; i < f.Lista().ListCount(); ++i)
    if (f.LsEmpl()->Selected(i)) {
      ids << QString::number(f.Lista().ItemData(i).toLong());
      filas << i;
    }
  const QString st = ids.join(QLatin1Char(','));
  const long mes = f.AnoMesSel();
  gRegLiqEmpl.AnoMes = static_cast<int32_t>(mes);
  // doble is used only by FrmLiquid and copias only by the grid hook.
  if (gEmprOpciones.PrtLiq != 0) {
    if (!gLiqGridLote) {
      MsgNoDisponible();
      return;
    }
    gLiqGridLote(&f, st, nMeses, print, pdf, mail, copias, f.Reliq());
  } else {
    FrmLiquid w(&f);
    w.FPrtAll(st, nMeses, doble, print, pdf, mail);
  }
  // The batch stores the payslips of a month it may store.
  QuitaMarcasGuardadas(f, filas, mes);
}

long SelImpresora() {
  CommonDialog local;
  // Uses the shared print dialog when one exists, else a local one.
  CommonDialog& dlg = gPrtDlg ? *gPrtDlg : local;
  dlg.Flags = 64;
  dlg.CancelError = true;
  dlg.PrinterDefault = true;
  // Err is cleared so that the description shown belongs to this call's failure.
  Err.Clear();
  const long r = dlg.ShowPrinter();
  if (r == 32755) return r;
  // Any other non-zero result is shown with Err's description and returned, so the caller stops.
  if (r != 0) {
    MsgAviso(QStringLiteral("Error ") + QString::number(r) + QStringLiteral(", ") + Err.Description,
             MsgStyle::Exclamation);
    return r;
  }
  WriteIniKey(gIniFile, QStringLiteral("Config"), QStringLiteral("Printer"), Printer().DeviceName());
  return 0;
}

void AccionPrtCheques(FrmEmitirLiq& f) {
  if (!PuedeEmitir()) return;
  if (!HaySeleccion(f)) return;
  CursorEspera reloj;
  if (!f.ValidaSeleccion()) return;
  // The printer is chosen once, before the loop; any non-zero result ends the action.
  if (SelImpresora() != 0) return;
  const QString ref = QStringLiteral("Sueldo mes de ") + f.TextoMes();
  const QDate hoy = QDate::currentDate();
  // DiaSerial turns today's date into the day number that the cheque dialog takes.
  const long fecha = DiaSerial(hoy.year(), hoy.month(), hoy.day());
  bool alguno = false;
  for (int i = 0; i < f.Lista().ListCount(); ++i) {
    if (!f.LsEmpl()->Selected(i)) continue;
    RegLiqEmpl r = RegistroFila(f, i);
    bool guardada = false;
    // A payslip not stored is computed for the cheque only: it writes nothing.
    if (!LiqCargaOCalcula(r, f.objectName(), guardada, false)) continue;
    // alguno is set for any row whose payslip could be loaded or computed, even one with no
    // positive net pay, so the closing message shows only when no row could be.
    alguno = true;
    // A net pay of zero or less gets no cheque, and its row stays selected.
    if (r.Liquido <= 0) continue;
    const long n = gChequeDlg(&f, f.NumChequeSig, fecha, f.Lista().Matrix(6, i), ref, r.Liquido);
    // A dialog that printed nothing stops the whole run and leaves this and later rows selected;
    // after a printed cheque the row is unselected and the next number follows, so printing cheque
    // 1050 makes 1051 the next.
    if (n <= 0) break;
    f.NumChequeSig = n + 1;
    f.LsEmpl()->SetSelected(i, false);
  }
  if (!alguno)
    MsgAviso(QStringLiteral("Seleccione los empleados para los cuales desea imprimir el cheque"),
             MsgStyle::Exclamation);
}

bool EfectivoSeleccion(FrmEmitirLiq& f, CantEfectivo& cant) {
  // cant is zeroed first, so a false return leaves an empty breakdown.
  cant.fill(0);
  if (!PuedeEmitir()) return false;
  if (!HaySeleccion(f)) return false;
  if (!f.ValidaSeleccion()) return false;
  for (int i = 0; i < f.Lista().ListCount(); ++i) {
    if (!f.LsEmpl()->Selected(i)) continue;
    RegLiqEmpl r = RegistroFila(f, i);
    // Only a value below -1 leads to a computation; -1 and any higher value are summed as
    // returned.
    int64_t monto = LiquidoGuardado(r);
    // Without a stored payslip the net pay is computed for the count only:
    // the calculation writes nothing (no carry of a negative net pay, no
    // question, the month's rows as they were).
    if (monto < -1 && CalcLiquidacion(r, OpcLiqSinGrabar())) monto = r.Liquido;
    SumaDesgloseEfectivo(cant, monto);
  }
  return true;
}

void AccionEfectivo(FrmEmitirLiq& f) {
  CantEfectivo cant{};
  {
    // The wait cursor's scope ends before the breakdown window opens, so that window is not shown
    // under it.
    CursorEspera reloj;
    QCoreApplication::processEvents();
    if (!EfectivoSeleccion(f, cant)) return;
  }
  FrmEfectivo w(&f);
  w.View(cant, QStringLiteral("Sueldos"));
}
