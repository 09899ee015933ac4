/*
 * Writes one fund's files for a chosen month, with the fund fixed when the window is built.
 * Prepara fills the period and defaults and disables the controls when the export right is
 * missing. Generar checks the right and the period and asks for confirmation. It then records the
 * month's fixed-term movements and runs the fund's generators through a shared lambda that shows
 * progress and appends each result's observations to the grid. corriendo_, set through Corriendo,
 * locks the buttons and closing while a run is in progress. AbrirCarpeta and ImprimirLista act on
 * the current selection and on the grid.
 */
#include "FrmGenFCaja.h"

#include <QApplication>
#include <QDir>

#include "AppState.h"
#include "Chequeos.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "FormBuilder.h"
#include "GridLook.h"
#include "GridRows.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "MovPersonal.h"
#include "Msg.h"
#include "PayrollCombos.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "RegFiles.h"

namespace {

QString NombreFondo(FondoCaja f) {
  // Only LosAndes gives the first name; any other value gives La Araucana.
  return f == FondoCaja::LosAndes ? QStringLiteral("Caja Los Andes") : QStringLiteral("Caja La Araucana");
}

// Shared by Generar, AbrirCarpeta and ImprimirLista; it warns the user and returns false when the
// right is missing.
bool ChkPrivCaja() {
  if (ChkPrivUsuario(PrivExpPrevired)) return true;
  MsgAviso(QStringLiteral("Este usuario no tiene privilegio para exportar a Previred."), MsgStyle::Exclamation);
  return false;
}

}  // namespace

// fondo_ never changes after construction; the object name, the title, the note and the folders
// all depend on it.
FrmGenFCaja::FrmGenFCaja(FondoCaja fondo, QWidget* parent) : QDialog(parent), fondo_(fondo) {
  const bool andes = fondo == FondoCaja::LosAndes;
  setObjectName(andes ? QStringLiteral("FrmGenFCajaAndes") : QStringLiteral("FrmGenFCajaAraucana"));
  FormBuilder fb(this, QStringLiteral("Generar Archivos para ") + NombreFondo(fondo), FormBuilder::ButtonsRight);
  fb.BeginFrame(QStringLiteral("Frame1(0)"), QString());
  fb.BeginRow();
  cbMes_ = fb.Combo(QStringLiteral("cb_Mes"), QStringLiteral("Mes:"));
  cbAno_ = fb.Combo(QStringLiteral("cb_Ano"), QStringLiteral("Año:"));
  chCCosto_ = fb.Check(QStringLiteral("Ch_CCosto"), QStringLiteral("Incluir Centros de Costo"));
  fb.EndRow();
  fb.EndFrame();
  fb.BeginFrame(QStringLiteral("Frame2"), QString());
  fb.BeginRow();
  fb.Lbl(QStringLiteral("Label3"), QStringLiteral("Nombre archivo generado:"));
  // Seleccion reads only opRut_, as incluirRut.
  opRut_ = fb.Option(QStringLiteral("Op_RUT"), QStringLiteral("Incluir RUT"));
  opRSocial_ = fb.Option(QStringLiteral("Op_RSocial"), QStringLiteral("Incluir Razón Social"));
  fb.EndRow();
  fb.EndFrame();
  grid_ = fb.Grid(QStringLiteral("Grid"));
  laNota_ = fb.Lbl(QStringLiteral("Label2"), QStringLiteral("Nota: los empleados detallados en este listado no serán "
                                                            "incluidos en la exportación a ") +
                                                 NombreFondo(fondo));
  laNota_->SetForeColor(VbColors::Blue);
  laAvance_ = fb.Lbl(QStringLiteral("la_Avance"), QString());
  btOk_ = fb.Button(QStringLiteral("Bt_OK"), QStringLiteral("Generar"), FormBuilder::Default);
  btCancel_ = fb.Button(QStringLiteral("Bt_Cancel"), QStringLiteral("Cerrar"), FormBuilder::Cancel);
  btFolder_ = fb.Button(QStringLiteral("Bt_Folder"), QStringLiteral("Abrir carpeta"));
  btPrt_ = fb.Button(QStringLiteral("Bt_Prt"), QStringLiteral("Imprimir lista"));

  // Two columns, employee and observation, under one header row, filled by Resultado.
  grid_->SetCols(2);
  grid_->SetRows(2);
  grid_->SetFixedRows(1);
  grid_->SetFixedCols(0);
  GridStdAlign(grid_, false);
  grid_->SetColWidth(0, 3000);
  grid_->SetColWidth(1, 6700);
  grid_->SetColAlignment(-1, 1);
  grid_->SetTextMatrix(0, 0, QStringLiteral("Empleado"));
  grid_->SetTextMatrix(0, 1, QStringLiteral("Observación"));
  grid_->setMinimumHeight(180);
  resize(800, 400);

  // All four buttons use CommandButton::Click; Cancel goes through the overridden reject, so it is
  // ignored during a run.
  connect(btOk_, &CommandButton::Click, this, &FrmGenFCaja::Generar);
  connect(btFolder_, &CommandButton::Click, this, &FrmGenFCaja::AbrirCarpeta);
  connect(btPrt_, &CommandButton::Click, this, &FrmGenFCaja::ImprimirLista);
  connect(btCancel_, &CommandButton::Click, this, &QDialog::reject);
}

// Must run before exec; ShowFrmGenFCaja calls it. The defaults are cost centres on and the RUT
// option chosen.
void FrmGenFCaja::Prepara() {
  FillCbMesTrabajo(cbMes_);
  FillCbAnoEmpr(cbAno_, -1, 0);
  chCCosto_->SetValue(1);
  opRut_->SetValue(true);
  // Without the right only the period and "Cerrar" stay usable.
  EnableFormCtrls(this, ChkPrivUsuario(PrivExpPrevired));
  // These run after the blanket EnableFormCtrls call, so they undo it for the period combos only.
  cbAno_->SetLocked(false);
  cbMes_->SetLocked(false);
  GridFillRows(grid_, 0);
}

// Each fund has its own subfolder under gAppPath.
QString FrmGenFCaja::CarpetaFondo() const {
  return gAppPath + (fondo_ == FondoCaja::LosAndes ? QStringLiteral("/CajaLosAndes") : QStringLiteral("/CajaLaAraucana"));
}

// Year and month fall back to -1 when nothing is chosen, and Generar rejects those. avance is left
// empty here; Generar's lambda sets it for each step.
CajaSeleccion FrmGenFCaja::Seleccion() const {
  CajaSeleccion s;
  s.carpetaFondo = CarpetaFondo();
  s.ano = static_cast<int>(LstCurItemDataDef(cbAno_, -1));
  s.mes = static_cast<int>(LstCurItemDataDef(cbMes_, -1));
  s.incluirRut = opRut_->Value();
  s.conCCosto = chCCosto_->Value() != 0;
  return s;
}

// Los Andes opens the whole fund folder. La Araucana opens the month's folder built by
// CarpetaMesCaja with '-' as separator.
QString FrmGenFCaja::CarpetaAbrir() const {
  if (fondo_ == FondoCaja::LosAndes) return CarpetaFondo();
  const CajaSeleccion s = Seleccion();
  return CarpetaMesCaja(s.carpetaFondo, s.ano, s.mes, QLatin1Char('-'));
}

// Cancel and the period are locked as well, so neither the selection nor the window can change
// under a running generator. Ending a run clears the progress label.
void FrmGenFCaja::Corriendo(bool on) {
  corriendo_ = on;
  for (CommandButton* b : {btOk_, btCancel_, btFolder_, btPrt_}) b->setEnabled(!on);
  cbAno_->setEnabled(!on);
  cbMes_->setEnabled(!on);
  if (!on) laAvance_->SetCaption(QString());
}

// QDialog's close event and Escape both go through reject, so this override blocks them while
// processEvents keeps the window live.
void FrmGenFCaja::reject() {
  // A run in progress finishes before the window closes.
  if (!corriendo_) QDialog::reject();
}

// Appends after the existing rows. Generar cuts the grid to its header once before the generators
// run, so the observations of every step pile up in one list.
void FrmGenFCaja::Resultado(const CajaResultado& r) {
  for (const CajaObs& o : r.obs) {
    const int fila = grid_->Rows();
    grid_->SetRows(fila + 1);
    grid_->SetTextMatrix(fila, 0, o.empleado);
    grid_->SetTextMatrix(fila, 1, o.texto);
  }
}

void FrmGenFCaja::Generar() {
  // processEvents during a run can deliver a second click; corriendo_ turns that click away.
  if (corriendo_ || !ChkPrivCaja()) return;
  CajaSeleccion sel = Seleccion();
  if (sel.ano <= 0 || sel.mes <= 0) {
    MsgAviso(QStringLiteral("Seleccione el año y el mes."), MsgStyle::Exclamation);
    return;
  }
  // The local struct's destructor restores the cursor on every return below, including the early
  // ones after the checks and the question.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct Cursor {
    ~Cursor() { QApplication::restoreOverrideCursor(); }
  } restaura;
  QApplication::processEvents();
  if (!ChkCantLiqVsSueldos(static_cast<int16_t>(sel.ano), static_cast<int16_t>(sel.mes), -1)) return;
  if (MsgAviso(QStringLiteral("ATENCIÓN: Sólo se exportarán los empleados cuyas liquidaciones del mes estén generadas "
                              "y actualizadas.\r\n\r\n¿Desea continuar?"),
               MsgStyle::Question + MsgStyle::YesNo) != MsgResult::Yes)
    return;
  // Fin is declared after restaura, so it is destroyed first: the running state ends, then the
  // cursor comes back, on every exit path.
  Corriendo(true);
  struct Fin {
    FrmGenFCaja* f;
    ~Fin() { f->Corriendo(false); }
  } fin{this};
  laAvance_->SetCaption(QStringLiteral("Agregando los movimientos de contratos a plazo fijo..."));
  QApplication::processEvents();
  // The month's fixed-term movements go in first, in their own transaction,
  // so the files carry them.
  if (GenMovPlazoFijoMes(sel.ano * 100L + sel.mes) < 0) return;
  grid_->SetRedraw(false);
  // Only the header row remains; the observations of this run follow it.
  grid_->SetRows(1);
  // sel is captured by reference, so each generator receives the avance callback set for its own
  // step. Example: the callback shows "Remuneraciones: 25 empleados" as employee counts come in.
  // The step's generado flag is returned.
  auto corre = [&](const QString& que, CajaResultado (*gen)(const CajaSeleccion&)) {
    sel.avance = [this, que](int n) {
      laAvance_->SetCaption(que + QStringLiteral(": ") + QString::number(n) + QStringLiteral(" empleados"));
      QApplication::processEvents();
    };
    laAvance_->SetCaption(que + QStringLiteral("..."));
    QApplication::processEvents();
    const CajaResultado r = gen(sel);
    Resultado(r);
    return r.generado;
  };
  // For Los Andes, the deposit and APV files are written only if the pay file reports it was
  // generated.
  if (fondo_ == FondoCaja::LosAndes) {
    if (corre(QStringLiteral("Remuneraciones"), &GenArchRemu)) {
      corre(QStringLiteral("Depósitos Convenidos"), &GenArchDepConv);
      corre(QStringLiteral("APV Colectivo"), &GenArchAPVC);
    }
  } else {
    corre(QStringLiteral("Remuneraciones"), &GenArchAraucana);
  }
  GridFillRows(grid_, 1);
  grid_->SetRedraw(true);
}

// No guard object here, so the cursor is restored only because OpenFolderShell returns normally.
void FrmGenFCaja::AbrirCarpeta() {
  if (!ChkPrivCaja()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  OpenFolderShell(this, CarpetaAbrir(), false);
  QApplication::restoreOverrideCursor();
}

void FrmGenFCaja::ImprimirLista() {
  if (!ChkPrivCaja()) return;
  // Nothing is printed when there is no data row or when the first data row's employee cell is
  // blank. A run with no observations, or the blank row left by Prepara, both give this case.
  if (grid_->Rows() <= grid_->FixedRows() || grid_->TextMatrix(grid_->FixedRows(), 0).trimmed().isEmpty()) return;
  // Any nonzero result from the printer dialog stops the print.
  if (ShowPrinterDlg(false, false) != 0) return;
  // gPrtGrid is created on first use by InitPrtObjects.
  if (!gPrtGrid) InitPrtObjects();
  ClsPrtFlxGrid& p = *gPrtGrid;
  p.SetGrid(PrtGridOf(grid_));
  p.Titulos({windowTitle()});
  // The printed column widths copy the grid's own.
  p.ColWi({double(grid_->ColWidth(0)), double(grid_->ColWidth(1))});
  p.Total({QString()});
  p.NTotLines = 0;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  p.PrtFlexGrid(Printer());
  PrtGridDefaults(p);
  QApplication::restoreOverrideCursor();
}

// Returns whatever exec returns.
int ShowFrmGenFCaja(QWidget* parent, FondoCaja fondo) {
  FrmGenFCaja f(fondo, parent);
  f.Prepara();
  return f.exec();
}
