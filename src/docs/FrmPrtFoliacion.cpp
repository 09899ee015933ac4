/*
 * Prints numbered blank sheets (folios) for stamping, one page per folio, each carrying the open
 * company's header. LoadFolios shows the last printed, stamped and used folios from RegTimbraje
 * and proposes the next one. Imprimir runs ValidaFolios, then PrtFolios, and only after a
 * successful print, if "Actualizar último impreso" is checked, writes the new last printed folio
 * to the Timbraje table in a transaction and mirrors it in RegTimbraje. "Modificar..." opens
 * FrmFoliacion and reloads the numbers when that window returns 1.
 */
#include "FrmPrtFoliacion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "CertNum.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "FrmFoliacion.h"
#include "GrabaTx.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtUtil.h"
#include "Rut.h"

namespace {
// Read-only display box for the folio numbers and dates shown in "Rango de Folios".
TextBox* CajaLectura(const QString& name, QWidget* parent) {
  auto* t = new TextBox(name, parent);
  t->SetLocked(true);
  return t;
}
// Turns a box's text into a whole folio number; the fraction is truncated by the cast.
long PrtNum(const TextBox* t) { return static_cast<long>(TxtToDbl(t->Text())); }

void FuenteArial(PrintSurface& p, double size) {
  p.SetFontName(QStringLiteral("Arial"));
  p.SetFontSize(size);
  p.SetFontBold(false);
}

// Prints one header row: the label at tab 10 and the value at tab 28, then ends the line.
void Linea(PrintSurface& p, const QString& rotulo, const QString& valor) {
  p.PrintTab(10);
  p.Print(rotulo, false);
  p.PrintTab(28);
  p.Print(valor, true);
}
}  // namespace

void PrtHojaFolio(PrintSurface& p, long folio) {
  FuenteArial(p, 9);
  // The blank line comes first. The saved y is then the row where the company name and the folio
  // number share a line.
  p.Print(QString(), true);
  const double y = p.CurrentY();
  p.PrintTab(10);
  p.Print(QStringLiteral("Razón Social: "), false);
  p.PrintTab(28);
  p.Print(gEmprRazonSoc, false);
  FuenteArial(p, 11);
  // The number is zero-padded to 8 digits: folio 42 prints as "Folio: 00000042".
  const QString txt = QStringLiteral("Folio: ") + QStringLiteral("%1").arg(folio, 8, 10, QLatin1Char('0'));
  // Right-aligns the folio 1000 units from the right edge. It is measured in 11 pt, after the font
  // change, and placed back at the saved y.
  p.SetCurrentX(p.ScaleWidth() - 1000 - p.TextWidth(txt));
  p.SetCurrentY(y);
  p.Print(txt, true);
  FuenteArial(p, 9);
  Linea(p, QStringLiteral("RUT:"), gEmprRut > 0 ? FmtRut(gEmprRut) : QString());
  QStringList dir;
  // Blank address or commune parts are skipped, so the join never leaves a stray ", ".
  for (const QString& s : {gEmprDatosEncab.Direccion, gEmprDatosEncab.Comuna})
    if (!s.trimmed().isEmpty()) dir << FmtNombrePropio(s);
  Linea(p, QStringLiteral("Dirección:"), dir.join(QStringLiteral(", ")));
  Linea(p, QStringLiteral("Giro:"), gEmprDatosEncab.Giro);
  // The two legal-representative rows are printed only when a representative's name is set.
  if (!gEmprDatosEncab.NomRep.trimmed().isEmpty()) {
    Linea(p, QStringLiteral("Rep. Legal:"), gEmprDatosEncab.NomRep);
    Linea(p, QStringLiteral("RUT Rep. Legal:"), gEmprDatosEncab.RutRep > 0 ? FmtRut(gEmprDatosEncab.RutRep) : QString());
  }
}

FrmPrtFoliacion::FrmPrtFoliacion(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmPrtFoliacion"));
  setWindowTitle(QStringLiteral("Foliar Hojas para Timbraje"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  auto* frO = new Frame(QStringLiteral("Fr_Orientacion"), QStringLiteral("Orientación Papel"), this);
  auto* lo = new QVBoxLayout(frO);
  Op_Orientacion1 = new OptionButton(QStringLiteral("Op_Orientacion(1)"), QStringLiteral("Vertical"), frO);
  Op_Orientacion2 = new OptionButton(QStringLiteral("Op_Orientacion(2)"), QStringLiteral("Horizontal"), frO);
  lo->addWidget(Op_Orientacion1);
  lo->addWidget(Op_Orientacion2);
  arriba->addWidget(frO);
  auto* frI = new Frame(QStringLiteral("Fr_Imprimir"), QStringLiteral("Imprimir"), this);
  auto* gi = new QGridLayout(frI);
  Tx_Desde = new TextBox(QStringLiteral("Tx_Desde"), frI);
  Tx_Hasta = new TextBox(QStringLiteral("Tx_Hasta"), frI);
  for (TextBox* t : {Tx_Desde, Tx_Hasta}) {
    t->SetMaxLength(8);
    t->SetKeyFilter(KeyFiltEntero);
    t->SetAlignment(1);
  }
  gi->addWidget(new Label(QStringLiteral("La_Desde"), QStringLiteral("Folio desde:"), frI), 0, 0);
  gi->addWidget(Tx_Desde, 0, 1);
  gi->addWidget(new Label(QStringLiteral("La_Hasta"), QStringLiteral("Folio hasta:"), frI), 1, 0);
  gi->addWidget(Tx_Hasta, 1, 1);
  Ch_Prt = new CheckBox(QStringLiteral("Ch_Prt"), QStringLiteral("Actualizar último impreso"), frI);
  gi->addWidget(Ch_Prt, 2, 0, 1, 2);
  arriba->addWidget(frI);
  v->addLayout(arriba);

  auto* frR = new Frame(QStringLiteral("Fr_Rango"), QStringLiteral("Rango de Folios"), this);
  auto* gr = new QGridLayout(frR);
  Tx_UltImpreso = CajaLectura(QStringLiteral("Tx_UltImpreso"), frR);
  Tx_FUltImpreso = CajaLectura(QStringLiteral("Tx_FUltImpreso"), frR);
  Tx_UltTimbrado = CajaLectura(QStringLiteral("Tx_UltTimbrado"), frR);
  Tx_FUltTimbrado = CajaLectura(QStringLiteral("Tx_FUltTimbrado"), frR);
  Tx_UltUsado = CajaLectura(QStringLiteral("Tx_UltUsado"), frR);
  Tx_FUltUsado = CajaLectura(QStringLiteral("Tx_FUltUsado"), frR);
  const char* nums[] = {"Último impreso:", "Último timbrado:", "Último usado:"};
  const char* fechas[] = {"Fecha último impreso:", "Fecha último timbrado:", "Fecha último usado:"};
  TextBox* const cajas[] = {Tx_UltImpreso, Tx_UltTimbrado, Tx_UltUsado};
  TextBox* const cajasF[] = {Tx_FUltImpreso, Tx_FUltTimbrado, Tx_FUltUsado};
  for (int i = 0; i < 3; ++i) {
    gr->addWidget(new Label(QStringLiteral("LabelN%1").arg(i), QString::fromUtf8(nums[i]), frR), i, 0);
    gr->addWidget(cajas[i], i, 1);
    gr->addWidget(new Label(QStringLiteral("LabelF%1").arg(i), QString::fromUtf8(fechas[i]), frR), i, 2);
    gr->addWidget(cajasF[i], i, 3);
  }
  Bt_Mod = new CommandButton(QStringLiteral("Bt_Mod"), QStringLiteral("Modificar..."), frR);
  gr->addWidget(Bt_Mod, 3, 3);
  v->addWidget(frR);
  auto* b = new QHBoxLayout;
  Bt_Print = new CommandButton(QStringLiteral("Bt_Print"), QStringLiteral("&Imprimir"), this);
  Bt_Cancel = new CommandButton(QStringLiteral("Bt_Cancel"), QStringLiteral("Cerrar"), this);
  Bt_Cancel->SetCancel(true);
  b->addStretch();
  b->addWidget(Bt_Print);
  b->addWidget(Bt_Cancel);
  v->addLayout(b);

  Op_Orientacion1->SetValue(true);
  // New dialogs default to recording the last printed folio.
  Ch_Prt->SetValue(1);
  LoadFolios();
  // Without PrivIngRemun every control on the form is disabled, so the dialog can only be viewed.
  if (!ChkPrivUsuario(PrivIngRemun)) EnableFormCtrls(this, false);

  connect(Op_Orientacion1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) orientacion_ = 1;
  });
  connect(Op_Orientacion2, &QRadioButton::toggled, this, [this](bool on) {
    if (on) orientacion_ = 2;
  });
  connect(Bt_Mod, &QPushButton::clicked, this, [this] { Modificar(); });
  connect(Bt_Print, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(Bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
}

void FrmPrtFoliacion::LoadFolios() {
  // Reloads RegTimbraje first, so the boxes show current stored values rather than an earlier
  // copy.
  LoadTimbraje();
  const RegTimbrajeRec& r = RegTimbraje;
  // A zero is shown as an empty box rather than "0".
  const auto num = [](TextBox* t, long v) { t->SetText(v != 0 ? QString::number(v) : QString()); };
  num(Tx_UltImpreso, r.UltImpreso);
  num(Tx_UltTimbrado, r.UltTimbrado);
  num(Tx_UltUsado, r.UltUsado);
  SetDateTxt(Tx_FUltImpreso, r.FUltImpreso);
  SetDateTxt(Tx_FUltTimbrado, r.FUltTimbrado);
  SetDateTxt(Tx_FUltUsado, r.FUltUsado);
  // Both limits default to the folio after the last printed one. With UltImpreso 120 both boxes
  // show 121, which prints a single sheet.
  const QString sig = QString::number(static_cast<long>(r.UltImpreso) + 1);
  Tx_Desde->SetText(sig);
  Tx_Hasta->SetText(sig);
}

bool FrmPrtFoliacion::ValidaFolios() {
  const long desde = PrtNum(Tx_Desde), hasta = PrtNum(Tx_Hasta);
  const long tim = PrtNum(Tx_UltTimbrado), uso = PrtNum(Tx_UltUsado);
  // A zero "hasta" (an empty box, as LoadFolios leaves zeros) counts as not entered.
  if (hasta == 0) {
    MsgAviso(QStringLiteral("Debe ingresar el folio hasta el cual desea imprimir."), MsgStyle::Exclamation);
    if (Tx_Hasta->isVisible()) Tx_Hasta->setFocus();
    return false;
  }
  // Reprinting at or below the last stamped folio only asks for confirmation, with "No" as the
  // default. With last stamped 50, a range of 51–60 passes and 45–60 asks.
  if (tim >= desde || tim >= hasta) {
    if (MsgAviso(QStringLiteral("¡ATENCION! Usted está indicando un número de folio menor o igual a un folio ya "
                                "timbrado. ¿Está seguro de continuar?"),
                 MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
      return false;
  }
  // Reaching the last used folio is a hard stop with no override. With last used 50, a range
  // starting at 45 is refused.
  if (uso >= desde || uso >= hasta) {
    MsgAviso(QStringLiteral("No puede volver a imprimir folio ya usados."), MsgStyle::Exclamation);
    return false;
  }
  // The order check comes last, so the stamped and used warnings can appear before it for a
  // reversed range.
  if (hasta < desde) {
    MsgAviso(QStringLiteral("Folio inicio no puede ser mayor al folio de término."), MsgStyle::Exclamation);
    if (Tx_Hasta->isVisible()) Tx_Hasta->setFocus();
    return false;
  }
  return true;
}

bool FrmPrtFoliacion::PrtFolios() {
  // A non-zero answer from the printer dialog ends the print with false, and Imprimir then records
  // nothing.
  if (ShowPrinterDlg(false) != 0) return false;
  PrintSurface& p = Printer();
  p.ClearError();
  // Setting the font first exposes a printer error early. It is reported and cleared, and printing
  // still continues.
  FuenteArial(p, 9);
  if (p.Failed()) {
    MsgAviso(QStringLiteral("Error ") + QString::number(p.ErrNumber()) + QStringLiteral(", ") + p.ErrDescription(),
             MsgStyle::Exclamation);
    p.ClearError();
  }
  // The current font and orientation are saved so they can be restored on the shared printer
  // afterwards, whether printing succeeds or fails.
  const PrtFontState fuente = p.Font();
  const int orient = p.Orientation();
  p.SetOrientation(orientacion_);
  FuenteArial(p, 9);
  const long desde = PrtNum(Tx_Desde), hasta = PrtNum(Tx_Hasta);
  for (long f = desde; f <= hasta; ++f) {
    PrtHojaFolio(p, f);
    // A page break goes between folios but not after the last, so N folios give N pages.
    if (f < hasta) p.NewPage();
  }
  // EndDoc is called only when nothing failed. On failure, a document still open is discarded with
  // KillDoc.
  const bool ok = !p.Failed() && p.EndDoc();
  if (!ok) {
    if (p.DocOpen()) p.KillDoc();
    MsgAviso(QStringLiteral("Error ") + QString::number(p.ErrNumber()) + QStringLiteral(", ") + p.ErrDescription(),
             MsgStyle::Exclamation);
  }
  p.ClearError();
  p.SetFont(fuente);
  p.SetOrientation(orient);
  return ok;
}

bool FrmPrtFoliacion::Imprimir() {
  if (!ValidaFolios()) return false;
  if (!PrtFolios()) return false;
  if (Ch_Prt->Value() == 1) {
    const long hasta = PrtNum(Tx_Hasta);
    const long hoy = HoyDayNum();
    const QVariant emp(static_cast<qlonglong>(gIdEmpresa));
    // The last printed folio only moves forward.
    GrabaTx tx;
    // Runs inside the same transaction, before the UPDATE that targets the company's Timbraje row.
    TimbrajeAseguraFila(tx);
    tx.Exec(QStringLiteral("UPDATE Timbraje SET UltImpreso=?, FUltImpreso=? WHERE idEmpresa=? AND (UltImpreso IS NULL "
                           "OR UltImpreso < ?)"),
            {static_cast<qlonglong>(hasta), static_cast<qlonglong>(hoy), emp, static_cast<qlonglong>(hasta)});
    // If the commit fails, the dialog stays open and RegTimbraje is left unchanged.
    if (!tx.CommitVentana()) return false;
    // Applies the same forward-only rule to the in-memory copy as the UPDATE's WHERE clause does.
    if (hasta > RegTimbraje.UltImpreso) {
      RegTimbraje.UltImpreso = static_cast<int32_t>(hasta);
      RegTimbraje.FUltImpreso = static_cast<int32_t>(hoy);
    }
    RegTimbraje.Estado = 1;
  }
  accept();
  return true;
}

void FrmPrtFoliacion::Modificar() {
  FrmFoliacion f(this);
  // The numbers are reloaded only when FrmFoliacion returns 1.
  if (f.FEdit() == 1) LoadFolios();
}

// Runs the dialog modally and returns 0 however it was closed.
int ShowFrmPrtFoliacion(QWidget* parent) {
  FrmPrtFoliacion f(parent);
  f.exec();
  return 0;
}
