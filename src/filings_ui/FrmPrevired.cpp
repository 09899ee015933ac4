/*
 * Runs the dialog that writes the month's contribution file for Previred or for the Dirección del
 * Trabajo and lists the file's observations. Prepara sets the mode and folder, fills the year,
 * month and cost-centre lists, then applies the user's privilege. Generar takes the controls'
 * values from Seleccion, runs its checks and a confirmation, calls GenArchReliqGratif or
 * GenArchPrevired, and puts the returned observations in the grid. onVerArchivo and onCarpeta
 * build the same selection and ask NombreArchPrev for the file and folder, so they follow whatever
 * the combos show at that moment. event re-runs the shared-code check each time the window is
 * activated.
 */
#include "FrmPrevired.h"

#include <QApplication>

#include "AppState.h"
#include "Chequeos.h"
#include "GenReliqGratif.h"
#include "FrmPreviredView.h"
#include <QFileInfo>
#include "Controls.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "FormBuilder.h"
#include "GridClip.h"
#include "GridLook.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "Msg.h"
#include "PayrollCombos.h"
#include "PrevCodDup.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "ClsPrtFlxGrid.h"
#include "PrintSurface.h"
#include "PrtGridFlex.h"
#include "Privilegios.h"
#include "RegFiles.h"

namespace {

// The notes of the Previred kind; "$Tipo$" stands for the kind of upload.
QString NotasPrevired() {
  // This is the template for the Previred mode. onTipo fills in "$Tipo$" with the kind of upload
  // before the text is shown.
  return QStringLiteral(
      "Notas: \n"
      "- Los empleados que aparecen en este listado no serán incluidos en la exportación a Previred, a menos que diga "
      "Adv.\n"
      "- En el sitio de Previred debe ingresar en:\n"
      "\n"
      "     Radazo Trabajadores >> Ingreso de Trabajadores >> Radazo nueva >> Ingreso Electrónico\n"
      "\n"
      "    - El Tipo de Radazo debe ser \"$Tipo$\".\n"
      "    - El Tipo de Formato debe ser \"Estándar por Separador\".\n"
      "    - Use el botón \"Examinar\" para seleccionar el archivo generado.\n"
      "    - Si usa Centro de Costo, primero debe crearlo en Previred. El nombre debe ser exactamente igual.");
}

// The notes for the DT mode have no placeholder, so they are shown exactly as written.
QString NotasDT() {
  return QStringLiteral(
      "Notas: \n"
      "- Los empleados que aparecen en este listado no serán incluidos en la exportación a Previred, a menos que diga "
      "Adv.");
}
}  // namespace

// The grid starts with one fixed header row ("Trabajador", "Observación") and one blank data row.
// Observations replace that blank row when Generar runs.
FrmPrevired::FrmPrevired(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmGenFPrevired"));
  FormBuilder fb(this, QStringLiteral("Generar Archivo para Previred"), FormBuilder::ButtonsRight);
  fb.BeginRow();
  cbAno_ = fb.Combo(QStringLiteral("cb_Ano"), QStringLiteral("Año:"));
  cbMes_ = fb.Combo(QStringLiteral("cb_Mes"), QStringLiteral("Mes:"));
  cbCCosto_ = fb.Combo(QStringLiteral("Cb_CCosto"), QStringLiteral("C. Costo:"));
  fb.EndRow();
  chCCosto_ = fb.Check(QStringLiteral("Ch_CCosto"), QStringLiteral("Incluir Centros de Costo"));
  fb.BeginRow();
  laTipo_ = fb.Lbl(QStringLiteral("la_Tipo"), QStringLiteral("Tipo de archivo generado:"));
  opSueldos_ = fb.Option(QStringLiteral("op_Tipo(0)"), QStringLiteral("Sueldos"));
  opGratif_ = fb.Option(QStringLiteral("op_Tipo(1)"), QStringLiteral("Reliquid/ Gratific."));
  fb.EndRow();
  fb.BeginFrame(QStringLiteral("Fr_Nombre"), QStringLiteral("Nombre archivo generado:"));
  fb.BeginRow();
  opRut_ = fb.Option(QStringLiteral("Op_RUT"), QStringLiteral("Incluir RUT"));
  opRSocial_ = fb.Option(QStringLiteral("Op_RSocial"), QStringLiteral("Incluir Razón Social"));
  fb.EndRow();
  fb.EndFrame();
  grid_ = fb.Grid(QStringLiteral("Grid"));
  txInfo_ = fb.Text(QStringLiteral("tx_Info"), QString());
  txNotasPrevired_ = fb.Memo(QStringLiteral("Tx_InfoPrevired"), QString());
  txNotasDT_ = fb.Memo(QStringLiteral("Tx_InfoDT"), QString());
  btOk_ = fb.Button(QStringLiteral("Bt_OK"), QStringLiteral("Generar"), FormBuilder::Default);
  btView_ = fb.Button(QStringLiteral("Bt_ViewFile"), QStringLiteral("Ver archivo..."));
  btFolder_ = fb.Button(QStringLiteral("Bt_Folder"), QStringLiteral("Abrir carpeta"));
  btPrt_ = fb.Button(QStringLiteral("Bt_Prt"), QStringLiteral("Imprimir lista"));
  btCancel_ = fb.Button(QStringLiteral("Bt_Cancel"), QStringLiteral("Cerrar"), FormBuilder::Cancel);

  txNotasPrevired_->setPlainText(NotasPrevired());
  // The untouched text is kept in plantilla_ because onTipo always replaces from it. After the
  // first replacement, the shown text no longer contains "$Tipo$".
  plantilla_ = txNotasPrevired_->toPlainText();
  txNotasDT_->setPlainText(NotasDT());
  for (TextBoxML* m : {txNotasPrevired_, txNotasDT_}) {
    m->SetLocked(true);
    m->setMaximumHeight(150);
  }
  txInfo_->SetLocked(true);
  grid_->SetCols(2);
  grid_->SetRows(2);
  grid_->SetFixedRows(1);
  grid_->SetFixedCols(0);
  grid_->SetTextMatrix(0, 0, QStringLiteral("Trabajador"));
  grid_->SetTextMatrix(0, 1, QStringLiteral("Observación"));
  grid_->SetColWidth(0, 3000);
  grid_->SetColWidth(1, 8400);
  GridStdAlign(grid_, true);
  grid_->setMinimumHeight(200);
  resize(880, 600);

  connect(btOk_, &CommandButton::Click, this, &FrmPrevired::Generar);
  connect(btView_, &CommandButton::Click, this, &FrmPrevired::onVerArchivo);
  connect(btFolder_, &CommandButton::Click, this, &FrmPrevired::onCarpeta);
  connect(btPrt_, &CommandButton::Click, this, &FrmPrevired::ImprimirLista);
  connect(opSueldos_, &OptionButton::Click, this, [this] { onTipo(0); });
  connect(opGratif_, &OptionButton::Click, this, [this] { onTipo(1); });
  // Ctrl+C on the grid copies the observations with the title built by TituloCopia.
  grid_->keys.onKeyDown = [this](int& keyCode, int shift) {
    if (IsCtrlCopyKey(keyCode, shift)) CopiarLista();
  };
  connect(btCancel_, &CommandButton::Click, this, &QDialog::reject);
  connect(grid_, &FlexGrid::RowColChange, this, &FrmPrevired::onCelda);
}

// Sueldos is selected and onTipo(0) is called before the mode branch, so the Previred notes always
// start with "Remuneraciones". AplicaPriv comes last so it acts on controls that are already
// filled.
void FrmPrevired::Prepara(const QString& receptor) {
  modo_ = receptor;
  opSueldos_->SetValue(true);
  onTipo(0);
  const bool previred = modo_ == QStringLiteral("PREVIRED");
  if (previred) {
    laTipo_->SetCaption(QStringLiteral("Tipo de archivo generado:"));
    setWindowTitle(QStringLiteral("Generar Archivo para Previred"));
    // The working folder sits under the application path, with one folder per mode. It is passed
    // on through Seleccion to the writer and to NombreArchPrev.
    carpeta_ = gAppPath + QStringLiteral("/Previred");
  } else {
    laTipo_->SetCaption(QStringLiteral("Archivo para la Dirección del Trabajo"));
    // In DT mode the file type cannot be chosen, so only the Sueldos path is offered.
    opSueldos_->setVisible(false);
    opGratif_->setVisible(false);
    setWindowTitle(QStringLiteral("Generar Archivo para la Dirección del Trabajo"));
    carpeta_ = gAppPath + QStringLiteral("/DTrabajo");
  }
  txNotasPrevired_->setVisible(previred);
  txNotasDT_->setVisible(!previred);
  FillCbMesTrabajo(cbMes_);
  FillCbAnoEmpr(cbAno_, -1, 0);
  FillCbCCostoUsuario(cbCCosto_, true);
  chCCosto_->SetValue(1);
  opRut_->SetValue(true);
  AplicaPriv();
}

// All controls are enabled or disabled by the Previred export privilege. The period combos are
// then unlocked again so that a user without the right can still pick a month.
void FrmPrevired::AplicaPriv() {
  EnableFormCtrls(this, ChkPrivUsuario(PrivExpPrevired));
  // The period can always be changed; the information boxes are never edited.
  cbAno_->SetLocked(false);
  cbMes_->SetLocked(false);
  TxtSetLocked(txInfo_, true);
  TxtSetLocked(txNotasPrevired_, true);
  TxtSetLocked(txNotasDT_, true);
}

void FrmPrevired::onTipo(int index) {
  // The Gratificaciones text and the information message appear only when index 1 comes with the
  // option actually set. Every other call falls back to "Remuneraciones".
  if (index == 1 && opGratif_->Value()) {
    txNotasPrevired_->setPlainText(
        QString(plantilla_).replace(QStringLiteral("$Tipo$"), QStringLiteral("Gratificaciones"), Qt::CaseInsensitive));
    MsgAviso(QStringLiteral("Esta opción está recién implementada y ha sido probada con algunos datos con Previred, "
                            "pero Previred no ofrece un ambiente de pruebas para revisar todas las combinaciones, "
                            "por lo tanto por favor verifique los datos que muestre Previred después de importar el "
                            "archivo."),
             MsgStyle::Information);
  } else {
    txNotasPrevired_->setPlainText(
        QString(plantilla_).replace(QStringLiteral("$Tipo$"), QStringLiteral("Remuneraciones"), Qt::CaseInsensitive));
  }
}

QString FrmPrevired::TituloCopia() const {
  // The result is "Observaciones al " plus the window title, a line break, then "Mes:", a tab and
  // the month and year texts separated by a space.
  return QStringLiteral("Observaciones al ") + windowTitle() + QStringLiteral("\r\nMes:\t") + cbMes_->Text() +
         QLatin1Char(' ') + cbAno_->Text();
}

void FrmPrevired::CopiarLista() { GridToClipboard(grid_, TituloCopia(), false, false); }

void FrmPrevired::ImprimirLista() {
  if (!ChkPrivUsuario(PrivExpPrevired)) {
    MsgAviso(QStringLiteral("Este usuario no tiene privilegio para exportar a Previred."), MsgStyle::Exclamation);
    return;
  }
  // Nothing is printed when the grid holds only the header, or when the first data row is the
  // blank placeholder left by the constructor or by an empty run.
  if (grid_->Rows() <= grid_->FixedRows() || grid_->TextMatrix(grid_->FixedRows(), 0).trimmed().isEmpty()) return;
  // Any nonzero return from the printer dialog stops the print.
  if (ShowPrinterDlg(false, false) != 0) return;
  // The shared grid printer is created on first use.
  if (!gPrtGrid) InitPrtObjects();
  ClsPrtFlxGrid& p = *gPrtGrid;
  p.SetGrid(PrtGridOf(grid_));
  p.Titulos({windowTitle()});
  p.ColWi({double(grid_->ColWidth(0)), double(grid_->ColWidth(1))});
  // An empty total with zero total lines means no total line is printed under the list.
  p.Total({QString()});
  p.NTotLines = 0;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  p.PrtFlexGrid(Printer());
  PrtGridDefaults(p);
  QApplication::restoreOverrideCursor();
}

bool FrmPrevired::event(QEvent* e) {
  // Shared codes are reported each time the window comes to the front; the
  // activation that follows the warning itself is not a new one.
  if (e->type() == QEvent::WindowActivate && !avisando_) {
    avisando_ = true;
    ChkCodPreviredDup();
    QCoreApplication::processEvents();
    avisando_ = false;
  }
  return QDialog::event(e);
}

int FrmPrevired::FGenFile(const QString& receptor) {
  Prepara(receptor);
  return exec();
}

// When no item is selected, year and month come back as 0 and the cost centre as -1; the
// cost-centre text is empty in that case. The cost-centre filter is built from that id for the
// "Sueldos" table.
PrevSeleccion FrmPrevired::Seleccion() const {
  PrevSeleccion s;
  s.modo = modo_;
  s.carpetaTrabajo = carpeta_;
  s.ano = static_cast<int>(LstCurItemDataDef(cbAno_, 0));
  s.mes = static_cast<int>(LstCurItemDataDef(cbMes_, 0));
  s.idCCosto = LstCurItemDataDef(cbCCosto_, -1);
  s.textoCCosto = cbCCosto_->ListIndex() >= 0 ? cbCCosto_->List(cbCCosto_->ListIndex()) : QString();
  s.filtroCCosto = SqlFiltroCCosto(s.idCCosto, QStringLiteral("Sueldos"));
  s.incluirRut = opRut_->Value();
  s.conCCosto = chCCosto_->Value() != 0;
  s.itemsCCosto = cbCCosto_->ListCount();
  return s;
}

void FrmPrevired::Generar() {
  // The right is checked here too, not only by the disabled button.
  if (!ChkPrivUsuario(PrivExpPrevired)) {
    MsgAviso(QStringLiteral("Este usuario no tiene privilegio para exportar a Previred."), MsgStyle::Exclamation);
    return;
  }
  const PrevSeleccion sel = Seleccion();
  // This catches the 0 that Seleccion gives when the year or month combo has no selection.
  if (sel.ano <= 0 || sel.mes <= 0) {
    MsgAviso(QStringLiteral("Seleccione el año y el mes."), MsgStyle::Exclamation);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor restores the wait cursor on every return below, including the early ones.
  struct Cursor {
    ~Cursor() { QApplication::restoreOverrideCursor(); }
  } restaura;
  // When the count of pay slips does not match the pays, the run stops here. The grid and the info
  // box keep their previous content.
  if (!ChkCantLiqVsSueldos(static_cast<int16_t>(sel.ano), static_cast<int16_t>(sel.mes), sel.idCCosto)) return;
  if (MsgAviso(QStringLiteral("Sólo se exportarán los empleados cuyas liquidaciones del mes estén generadas y "
                              "actualizadas.\r\n\r\n¿Desea continuar?"),
               MsgStyle::Question + MsgStyle::YesNo) != MsgResult::Yes)
    return;
  const PrevResultado r = opGratif_->Value() ? GenArchReliqGratif(sel) : GenArchPrevired(sel);
  if (!r.iniciado) return;  // a check stopped the run: the grid keeps the previous rows
  grid_->SetRedraw(false);
  // The grid is cut back to the header and then grows by one row per observation. For example, 3
  // observations give 4 rows.
  grid_->SetRows(1);
  for (const PrevObs& o : r.obs) {
    const int fila = grid_->Rows();
    grid_->SetRows(fila + 1);
    grid_->SetTextMatrix(fila, 0, o.trabajador);
    grid_->SetTextMatrix(fila, 1, o.texto);
  }
  // With no observations, one blank data row is kept so the grid keeps the same shape as at start.
  if (grid_->Rows() < 2) grid_->SetRows(2);
  grid_->SetRedraw(true);
  grid_->SetCol(0);
  grid_->SetLeftCol(0);
  // On success the box shows the native path. Otherwise it shows only the error's first line, the
  // text before any '\r'; for example "Sin datos\r\n..." shows "Sin datos".
  if (r.generado)
    txInfo_->SetText(QStringLiteral("Archivo: ") + QDir::toNativeSeparators(r.ruta));
  else
    txInfo_->SetText(r.error.section(QLatin1Char('\r'), 0, 0));
}

// The gratification file name is asked for only when the type options are visible, that is in
// Previred mode with Gratif. chosen. Only the existence of that path is checked before it is
// opened in the viewer.
void FrmPrevired::onVerArchivo() {
  const PrevSeleccion s = Seleccion();
  QString carpeta;
  long id = 0;
  const QString ruta = NombreArchPrev(s, carpeta, id, opGratif_->isVisible() && opGratif_->Value());
  if (!QFileInfo::exists(ruta)) {
    MsgAviso(QStringLiteral("El archivo no ha sido generado."), MsgStyle::Exclamation);
    return;
  }
  FrmPreviredView(this).View(ruta, modo_);
}

void FrmPrevired::onNoDisponible() { MsgNoDisponible(); }

// Only the folder that NombreArchPrev fills in is used. The file type does not matter, so false is
// passed.
void FrmPrevired::onCarpeta() {
  const PrevSeleccion s = Seleccion();
  QString carpeta;
  long id = 0;
  NombreArchPrev(s, carpeta, id, false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  OpenFolderShell(this, carpeta, false);
  QApplication::restoreOverrideCursor();
}

// The box is updated only for a data cell inside the grid, so moving onto the header row leaves
// the box as it was.
void FrmPrevired::onCelda() {
  const int f = grid_->Row(), c = grid_->Col();
  if (f >= grid_->FixedRows() && f < grid_->Rows() && c >= 0 && c < grid_->Cols())
    txInfo_->SetText(grid_->TextMatrix(f, c));
}

// The return value is the dialog's exec result.
int ShowFrmPrevired(QWidget* parent, const QString& receptor) {
  FrmPrevired f(parent);
  return f.FGenFile(receptor);
}
