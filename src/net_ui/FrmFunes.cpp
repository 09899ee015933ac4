/*
 * Lists the FUN notifications that xdtGetNotif returns for the chosen year-month, lets the user
 * accept or reject the pending ones in the grid, and on Procesar sends the decisions with
 * xdtSendNotif and writes the accepted plans into the month's IsapreEmp rows in one transaction.
 * Data flows from bt_Buscar_Click through LoadFunes into avisos_ and the grid. Each grid row
 * reaches its avisos_ entry through the index stored in column kColIndice. BeforeEdit,
 * ValidateEdit and bt_AcepFunes_Click change an entry's Estado and set Decidido, and SaveFunes
 * acts only on decided entries. Editing a decision locks the period until the next search, so
 * decisions cannot be carried over to another month.
 */
#include "FrmFunes.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "BorraLiq.h"
#include "Conv.h"
#include "Ctl.h"
#include "Db.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "Log.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "MesVentana.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "Regional.h"
#include "RegFiles.h"
#include "TablaMes.h"

namespace {

// A number in the regional signs with thousands groups.
QString FmtMilesRegional(double value, int decimals) {
  // Formats the absolute value with QString::number, which always writes a '.' point, then splits
  // it into whole and fractional parts. It inserts the thousands sign every three digits, moving
  // leftward from the right so earlier positions never shift, and adds the sign back. For example,
  // -1234567.891 with 2 decimals gives "1234567.89", then "1234.567" and "1.234.567", then
  // "-1.234.567,89" when the regional signs are '.' and ','.
  const RegionalSeps s = RegionalSettings();
  QString t = QString::number(std::fabs(value), 'f', decimals);
  QString ent = t.section(QLatin1Char('.'), 0, 0), dec = t.section(QLatin1Char('.'), 1, 1);
  for (int i = static_cast<int>(ent.size()) - 3; i > 0; i -= 3) ent.insert(i, s.Thousand);
  return (value < 0 ? QStringLiteral("-") : QString()) + ent + (decimals > 0 ? s.Decimal + dec : QString());
}

// Each part is trimmed and simplified() collapses the double spaces that an empty surname would
// leave, before the proper-name casing is applied.
QString NombreAviso(const XdtNotifRec& n) {
  return FmtNombrePropio((n.NomAfi.trimmed() + QLatin1Char(' ') + n.ApePat.trimmed() + QLatin1Char(' ') +
                          n.ApeMat.trimmed())
                             .simplified());
}
}  // namespace

FrmFunes::FrmFunes(QWidget* parent) : QDialog(parent) {
  MesBusquedaOpc opc;
  opc.conCCosto = true;
  MesGridVentana w = ArmaMesGridVentana(this, QStringLiteral("FrmFunes"), QStringLiteral("Procesar FUNes"), true,
                                        {{QStringLiteral("bt_Proc"), QStringLiteral("Procesar...")},
                                         {QStringLiteral("bt_AcepFunes"), QStringLiteral("Aceptar FUNes Pendientes...")},
                                         {QStringLiteral("bt_OpenDir"), QStringLiteral("Abrir Carpeta")}},
                                        {{QStringLiteral("bt_Close"), QStringLiteral("Cerrar")}}, opc);
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Cb_CCosto = w.barra.ccosto;
  bt_Proc = w.arriba[0];
  bt_AcepFunes = w.arriba[1];
  bt_OpenDir = w.arriba[2];
  bt_Close = w.abajo[0];

  auto* info = new QHBoxLayout;
  info->addWidget(new Label(QStringLiteral("la_Motivo"), QStringLiteral("Información:"), this));
  cb_Motivo = new ComboBox(QStringLiteral("cb_Motivo"), this);
  info->addWidget(cb_Motivo, 1);
  w.columnaGrid->addLayout(info);
  // Im_Down never shows; it only holds the arrow picture that LoadFunes draws in the Imagen cells.
  Im_Down = new PictureBox(QStringLiteral("Im_Down"), this);
  Im_Down->SetPicture(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(16, 16));
  Im_Down->setVisible(false);

  SetGridFunes();
  // Every column in view, within a 1280-pixel screen.
  Grid->setMinimumSize(std::min(TwipsToPx(GridTotalWidth(Grid)) + 4, 1000), TwipsToPx(4500));

  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  Grid->onValidateEdit = [this](int r, int c, QString& t, int& x) { ValidateEdit(r, c, t, x); };
  // Ctrl+C copies the grid headed by the window title and the loaded period, so the copy names the
  // month that the rows belong to.
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift))
      GridToClipboard(Grid,
                      windowTitle() + kCrLf + QStringLiteral("Año-Mes") + QLatin1Char('\t') + FmtAnoMes(periodo_, 0),
                      true, false);
  };
  connect(bt_Buscar, &QPushButton::clicked, this, [this] { bt_Buscar_Click(); });
  connect(bt_Proc, &QPushButton::clicked, this, [this] { bt_Proc_Click(); });
  connect(bt_AcepFunes, &QPushButton::clicked, this, [this] { bt_AcepFunes_Click(); });
  connect(bt_OpenDir, &QPushButton::clicked, this, [this] { OpenFolderShell(this, carpeta_, false); });
  connect(bt_Close, &QPushButton::clicked, this, &QDialog::reject);
  // Any change of year, month or cost centre means the grid no longer matches the filter, see
  // FiltroCambia.
  for (ComboBox* cb : {cb_Ano, cb_Mes, Cb_CCosto}) connect(cb, &ComboBox::Click, this, [this] { FiltroCambia(); });

  // The documents' folder.
  const QString raiz = gAppPath + QStringLiteral("/FUNes");
  // The documents go to a folder per company RUT under the application folder, and xdtOpenDoc
  // later receives this path. A failure to create it only warns, and the window stays usable.
  carpeta_ = raiz + QLatin1Char('/') + QString::number(gEmprRut);
  if (MakeDirSafe(raiz, true) != 0 || MakeDirSafe(carpeta_, true) != 0)
    MsgErrorVB(QStringLiteral("No se pueden descargar las imágenes."), MsgStyle::Exclamation);
  FillCbCCostoUsuario(Cb_CCosto, true);
  // Nothing can be processed or accepted until a search has loaded avisos_.
  bt_Proc->setEnabled(false);
  bt_AcepFunes->setEnabled(false);
  bt_Buscar->setEnabled(true);
}

FrmFunes::~FrmFunes() = default;

void FrmFunes::SetGridFunes() {
  struct Col {
    int ancho, alinea;
    const char* titulo;
  };
  // Widths are in twips. The four last columns have width 0 and no title, so they hold row data
  // without showing.
  static const Col cols[kCols] = {{1000, 7, "RUT"},   {2900, 1, "Empleado"}, {1000, 7, "Folio"}, {700, 4, "Motivo"},
                                  {800, 7, "Cot %"},  {800, 7, "Cot UF"},    {1000, 7, "Cot $"}, {1600, 1, "Isapre"},
                                  {1000, 1, "Estado"}, {2000, 1, "Causa"},   {700, 4, "Imagen"}, {0, 1, ""},
                                  {0, 1, ""},          {0, 1, ""},           {0, 1, ""}};
  Grid->SetCols(kCols);
  Grid->SetFixedCols(0);
  Grid->SetRows(kFila0 + 1);
  Grid->SetFixedRows(kFila0);
  for (int c = 0; c < kCols; ++c) {
    // The RUT column is widened to at least what AnchoRutTwips asks for this grid.
    Grid->SetColWidth(c, c == kColRut ? std::max(cols[c].ancho, AnchoRutTwips(Grid)) : cols[c].ancho);
    Grid->SetColAlignment(c, cols[c].alinea);
    Grid->SetTextMatrix(0, c, QString::fromUtf8(cols[c].titulo));
  }
  GridStdAlign(Grid, false);

  // The period starts at gAnoMesActual when set, read as year*100+month, so its last two digits
  // are the month; otherwise it starts at today's month and year.
  const int16_t mes = static_cast<int16_t>(gAnoMesActual > 0 ? gAnoMesActual % 100 : QDate::currentDate().month());
  const int16_t ano = static_cast<int16_t>(gAnoMesActual > 0 ? gAnoMesActual / 100 : QDate::currentDate().year());
  FillCbMeses(cb_Mes, mes);
  FillCbAnoEmpr(cb_Ano, ano, 0);

  ComboBox* estados = Grid->ColList(kColEstado);
  estados->Clear();
  // Item data 1 to 3 are the states; ValidateEdit reads the chosen state back through this data,
  // and the first item is preselected.
  for (int i = 1; i <= 3; ++i) LstAddItem(estados, XdtEstadoTxt(i), i, i == 1);
  ComboBox* razones = Grid->ColList(kColCausa);
  razones->Clear();
  // The data codes 1 and 3 are the ones ValidateEdit checks: 1 needs an end-of-contract date, and
  // 3 needs an employee who is not registered.
  LstAddItem(razones, QStringLiteral("Finiquitado"), 1);
  LstAddItem(razones, QStringLiteral("No existe en la empresa."), 3);

  cb_Motivo->Clear();
  const char* motivos[] = {"Lista de Motivos posibles.",
                           "1. Suscripción de Contrato",
                           "2. Termino por parte de la Isapre",
                           "3. Situaciones Especiales",
                           "4. Sustitución, adición o eliminación de Empleador. Cambio situación laboral o previsional "
                           "del cotizante",
                           "5. Cambio de fecha para contabilizar periodos anuales",
                           "6. Variación del precio por cambiar tramo de edad",
                           "7. Cambio en el número o modificación del tipo de beneficiario",
                           "8. Modificación de la cotización pactada",
                           "9. Cambio de plan"};
  // Item 0 is only a heading line, and items 1 to 9 carry their own number as data.
  for (int i = 0; i < 10; ++i) LstAddItem(cb_Motivo, QString::fromUtf8(motivos[i]), i, i == 0);
}

// Procesar goes off because the rows shown belong to the previous filter.
void FrmFunes::FiltroCambia() {
  bt_Buscar->setEnabled(true);
  bt_Proc->setEnabled(false);
}

// Locking the year and month and hiding Buscar keeps decided rows tied to periodo_.
void FrmFunes::EnablePeriodo(bool open) {
  cb_Ano->SetLocked(!open);
  cb_Mes->SetLocked(!open);
  bt_Buscar->setVisible(open);
}

// Returns -1 for header rows, rows past the end, filler rows whose index cell is blank, and any
// index outside 0..count_-1.
int FrmFunes::Indice(int row) const {
  if (row < kFila0 || row >= Grid->Rows()) return -1;
  const QString t = Grid->TextMatrix(row, kColIndice).trimmed();
  if (t.isEmpty()) return -1;
  const int i = t.toInt();
  return i >= 0 && i < count_ ? i : -1;
}

// The service address and a company agreement code longer than 2 characters after trimming are
// both needed before any request.
void FrmFunes::bt_Buscar_Click() {
  // Nothing can be asked of a service without its address.
  if (!XdtNotifUrl().isValid()) {
    MsgAviso(xdtSinDireccion(), MsgStyle::Exclamation);
    return;
  }
  if (gEmprDatosEncab.xdtConvenio.trimmed().size() <= 2) {
    MsgAviso(QStringLiteral("Falta ingresar el código de convenio de la empresa con X-Data o Portal Isapres en los "
                            "datos de la empresa."),
             MsgStyle::Exclamation);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Lets the wait cursor paint before the blocking fetch.
  QApplication::processEvents();
  LoadFunes();
  // The notice about insurers that stopped reporting is shown once per window.
  if (!avisoIsapres_) {
    avisoIsapres_ = true;
    MsgAviso(QStringLiteral("Desde agosto 2019 las isapres Banmédica y Vida Tres ya no informan los FUNes en forma "
                            "electrónica.") +
                 kCrLf + QStringLiteral("Pruebe a buscarlos en Previred."),
             MsgStyle::Information);
  }
  QApplication::restoreOverrideCursor();
}

void FrmFunes::LoadFunes() {
  trabajo_ = 0;
  // The period is the year's data times 100 plus the month's data, so month 7 gives a value ending
  // in 07; an unselected combo counts as 0.
  periodo_ = static_cast<int32_t>(LstCurItemDataDef(cb_Ano, 0) * 100 + LstCurItemDataDef(cb_Mes, 0));
  int16_t count = 0, pend = 0;
  // On any error the list and the count are reset, so the grid stays empty and count_ is 0.
  const int16_t rc = xdtGetNotif(periodo_, avisos_, true, count, pend);
  if (rc != 0) {
    count = 0;
    avisos_.clear();
  }
  count_ = count;
  // trabajo_ starts at the pending count that xdtGetNotif returns and grows in the loop below;
  // Procesar is enabled only when it ends above 0.
  trabajo_ = pend;
  Grid->SetRedraw(false);
  // Dropping to the header rows clears the previous search.
  Grid->SetRows(kFila0);
  int propuestas = 0;
  if (rc != 0) {
    MsgAviso(xdtErrMsg(), MsgStyle::Exclamation);
  } else if (count_ == 0) {
    MsgAviso(QStringLiteral("No hay notificaciones de FUNes."), MsgStyle::Information);
  } else {
    Grid->SetRows(kFila0 + count_);
    for (int j = 0; j < count_; ++j) {
      XdtNotifRec& n = avisos_[static_cast<size_t>(j)];
      const int r = kFila0 + j;
      // The index is written even for hidden rows, so Indice still resolves them, and the loops
      // below skip them through Oculto.
      Grid->SetTextMatrix(r, kColIndice, QString::number(j));
      if (n.Oculto) {
        // An employee outside the user's cost centres.
        Grid->SetRowHeight(r, 0);
        continue;
      }
      Grid->SetTextMatrix(r, kColRut, QString::number(n.RutAfi) + QLatin1Char('-') + n.DvAfi);
      Grid->SetTextMatrix(r, kColNombre, NombreAviso(n));
      Grid->SetTextMatrix(r, kColFolio, QString::number(n.Folio));
      Grid->SetTextMatrix(r, kColMotivo, n.OriFun);
      Grid->SetTextMatrix(r, kColPor, n.MonPor != 0 ? FmtMilesRegional(n.MonPor, 2) + QLatin1Char('%') : QString());
      Grid->SetTextMatrix(r, kColUF, n.MonCotUF != 0 ? FmtMilesRegional(n.MonCotUF, 4) : QString());
      // Pesos show only when nonzero and either a UF amount exists or the amount is at least 100.
      // For example, 80 pesos with no UF leaves the cell blank.
      Grid->SetTextMatrix(r, kColPesos, n.MonCotPesos != 0 && (n.MonCotUF != 0 || n.MonCotPesos >= 100)
                                            ? FmtMilesRegional(n.MonCotPesos, 0)
                                            : QString());
      Grid->SetTextMatrix(r, kColIsapre, n.Isapre);
      Grid->SetTextMatrix(r, kColCausa, n.MotivoTxt);
      // For notifications still pending at the source, yellow marks where the notice differs from
      // the employee's current data: the insurer id, the UF value and the additional pesos.
      if (n.EstadoOrig == kXdtPendiente) {
        Grid->SetTextMatrix(r, kColEstadoAct, QString::number(n.Estado));
        Grid->SetTextMatrix(r, kColEstado, XdtEstadoTxt(n.Estado));
        if (n.Estado == kXdtPendiente) {
          if (n.idIsapre != n.idIsapreAct) GridSetBackColor(Grid, r, kColIsapre, kAmarillo);
          // When the percent rounds to 7, any nonzero current UF counts as different; otherwise
          // both UF values are compared after rounding to 4 decimals.
          const bool ufDistinta = RedondeaDec(n.MonPor, 4) == 7 ? n.ValorUFAct != 0
                                                                 : RedondeaDec(n.ValorUFAct, 4) != RedondeaDec(n.MonCotUF, 4);
          if (ufDistinta) GridSetBackColor(Grid, r, kColUF, kAmarillo);
          // The pesos check reads the displayed text back, so a blank cell compares as 0 against
          // AdicPesosAct.
          if (static_cast<long>(TxtToDbl(Grid->TextMatrix(r, kColPesos))) != n.AdicPesosAct)
            GridSetBackColor(Grid, r, kColPesos, kAmarillo);
        } else {
          // A state already different from pending on load is a proposal made by the system. It is
          // counted as decided and reported in the message after the loop.
          Grid->SetTextMatrix(r, kColMotivoCod, QString::number(n.MotivoCod));
          Grid->SetTextMatrix(r, kColCausa, n.MotivoTxt);
          GridSetBackColor(Grid, r, kColEstado, n.Estado == kXdtRechazado ? kRojo : kVerde);
          n.Decidido = true;
          ++propuestas;
        }
      } else {
        // Rows no longer pending at the source are greyed, and BeforeEdit keeps them read-only.
        // When their UF differs from the current one, they are marked decided and add to trabajo_
        // so SaveFunes can apply the plan.
        GridSetBackColor(Grid, r, -1, VbColors::ButtonFace);
        Grid->SetTextMatrix(r, kColEstadoAct, QString::number(n.EstadoOrig));
        Grid->SetTextMatrix(r, kColEstado, XdtEstadoTxt(n.EstadoOrig));
        if (n.MonCotUF != n.ValorUFAct) {
          n.Decidido = true;
          ++trabajo_;
        }
      }
      // The download icon appears when the image comes from the web service or is already held in
      // ImgFun.
      if (n.DescTipoImagen.trimmed().compare(QStringLiteral("WEBSERVICE"), Qt::CaseInsensitive) == 0 ||
          !n.ImgFun.isEmpty()) {
        long back = 0;
        GridSetCellPic(Grid, r, kColImagen, Im_Down->Picture(), back, 4);
      }
    }
  }
  // Filler rows pad the grid to its visible height; Indice reads them as -1.
  Grid->SetRows(std::max(Grid->Rows(), GridFillRows(Grid, 0)));
  Grid->SetRedraw(true);
  EnablePeriodo(true);
  bt_Proc->setEnabled(trabajo_ > 0);
  bt_Buscar->setEnabled(false);
  bt_AcepFunes->setEnabled(true);
  if (propuestas > 0)
    MsgAviso(QStringLiteral("Hay ") + QString::number(propuestas) +
                 QStringLiteral(" FUNes pendientes que el sistema determinó que deberían rechazarse (en rojo claro).") +
                 kCrLf + QStringLiteral("Verifique que sea lo correcto y presione el botón Procesar.") +
                 (trabajo_ > 0 ? QStringLiteral(" Tiene hasta el 25 de este mes para procesarlos, de lo contrario se "
                                                "entienden como Aprobados.")
                               : QString()),
             MsgStyle::Information);
}

// Leaving kind unchanged rejects the edit for filler rows, hidden rows, and the data columns up to
// kColCausa of rows not pending at the source.
void FrmFunes::BeforeEdit(int row, int col, int& kind) {
  const int i = Indice(row);
  if (i < 0 || Grid->TextMatrix(row, kColRut).size() < 4) return;
  const XdtNotifRec& n = avisos_[static_cast<size_t>(i)];
  if (col <= kColCausa && n.EstadoOrig != kXdtPendiente) return;
  if (col == kColEstado) {
    // The state list is preselected with the row's current state from the stored state column.
    LstSelItemData(Grid->ColList(kColEstado), Grid->TextMatrix(row, kColEstadoAct).toInt());
    kind = FEd3Grid::EditList;
  } else if (col == kColCausa) {
    // A reason can be chosen or typed only while the row's current state is rejected.
    if (Grid->TextMatrix(row, kColEstadoAct).toInt() == kXdtRechazado) kind = FEd3Grid::EditCombo;
  } else if (col == kColImagen) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Clicking the image cell fetches and opens the document into carpeta_, showing the service's
    // error message on failure.
    const int32_t rc = xdtOpenDoc(n, periodo_, carpeta_);
    QApplication::restoreOverrideCursor();
    if (rc != 0) MsgAviso(xdtErrMsg(), MsgStyle::Exclamation);
  }
}

void FrmFunes::ValidateEdit(int row, int col, QString& text, int& cancel) {
  const int i = Indice(row);
  if (i < 0) return;
  XdtNotifRec& n = avisos_[static_cast<size_t>(i)];
  text = text.trimmed();
  if (col == kColEstado) {
    // The chosen state comes from the list's item data, or -1 when nothing is selected.
    const int s = static_cast<int>(LstCurItemDataDef(Grid->ColList(kColEstado), -1));
    // Setting cancel to 1 keeps the edit from being applied to the cell.
    if (s == kXdtAceptado && n.idEmpl < 1) {
      MsgAviso(QStringLiteral("No puede aceptar un FUN de un empleado que no está registrado en la empresa."),
               MsgStyle::Exclamation);
      cancel = 1;
      return;
    }
    // Only a real change marks the entry decided and locks the period.
    if (s != Grid->TextMatrix(row, kColEstadoAct).toInt()) {
      n.Decidido = true;
      n.Estado = static_cast<int16_t>(s);
      Grid->SetTextMatrix(row, kColEstadoAct, QString::number(s));
      EnablePeriodo(false);
    }
    GridSetBackColor(Grid, row, kColEstado,
                     s == kXdtRechazado ? kAmarillo : (s == kXdtAceptado ? kVerde : VbColors::WindowBackground));
  } else if (col == kColCausa) {
    // Unchanged text leaves the entry untouched, so the period stays open.
    if (text == Grid->TextMatrix(row, kColCausa)) return;
    // A typed text is a free reason.
    ComboBox* razones = Grid->ColList(kColCausa);
    int r = -1;
    // The last list item whose text matches gives the code; text that matches nothing keeps -1.
    for (int k = 0; k < razones->ListCount(); ++k)
      if (razones->List(k) == text) r = razones->ItemData(k);
    // A date below 100 counts as having no end-of-contract date.
    if (r == 1 && n.FTermino < 100) {
      MsgAviso(QStringLiteral("El empleado no tiene fecha de finiquito."), MsgStyle::Exclamation);
      cancel = 1;
      return;
    }
    if (r == 3 && n.idEmpl >= 1) {
      MsgAviso(QStringLiteral("El empleado está registrado en la empresa."), MsgStyle::Exclamation);
      cancel = 1;
      return;
    }
    n.Decidido = true;
    n.MotivoCod = static_cast<int16_t>(r);
    n.MotivoTxt = text;
    Grid->SetTextMatrix(row, kColMotivoCod, QString::number(r));
    EnablePeriodo(false);
  }
}

// Only visible rows that are pending both at the source and in the grid are switched to accepted,
// and their reason is cleared.
void FrmFunes::bt_AcepFunes_Click() {
  if (count_ < 1) return;
  if (MsgAviso(QStringLiteral("¿ Desea marcar como Aceptados los FUNes que están Pendientes ?"),
               MsgStyle::YesNo | MsgStyle::Question) != MsgResult::Yes)
    return;
  Grid->SetRedraw(false);
  int cambiados = 0;
  for (int r = kFila0; r < Grid->Rows(); ++r) {
    const int i = Indice(r);
    if (i < 0) continue;
    XdtNotifRec& n = avisos_[static_cast<size_t>(i)];
    if (n.Oculto || n.EstadoOrig != kXdtPendiente || n.Estado != kXdtPendiente) continue;
    n.Estado = kXdtAceptado;
    n.Decidido = true;
    Grid->SetTextMatrix(r, kColEstadoAct, QString::number(kXdtAceptado));
    Grid->SetTextMatrix(r, kColEstado, XdtEstadoTxt(kXdtAceptado));
    GridSetBackColor(Grid, r, kColEstado, kVerde);
    Grid->SetTextMatrix(r, kColCausa, QString());
    ++cambiados;
  }
  Grid->SetRedraw(true);
  if (cambiados == 0) MsgAviso(QStringLiteral("No hay FUNes pendientes."), MsgStyle::Information);
}

void FrmFunes::bt_Proc_Click() {
  if (MsgAviso(QStringLiteral("¿ Está seguro de informar las Aceptaciones y Rechazos ?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return;
  // A cell still being edited is committed first so its value reaches avisos_. If the commit is
  // refused, nothing is sent.
  if (Grid->IsEditing() && !Grid->CommitEdit()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SaveFunes();
  QApplication::restoreOverrideCursor();
}

bool FrmFunes::SaveFunes() {
  // The rights and the month are checked here, not only by the button.
  if (!ChkPrivUsuario(PrivIngRemun)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  // A closed month blocks processing only when some decided acceptance is for a registered
  // employee, since only those change stored plans.
  bool hayPlanes = false;
  for (int i = 0; i < count_; ++i) {
    const XdtNotifRec& n = avisos_[static_cast<size_t>(i)];
    hayPlanes = hayPlanes || (n.Decidido && n.Estado == kXdtAceptado && n.idEmpl > 0);
  }
  if (hayPlanes && ChkMesCerradoAccion(periodo_, true)) return false;

  // When sending fails, it stops only if trabajo_ is below 1; otherwise the local plans are still
  // applied.
  if (xdtSendNotif(periodo_, avisos_, static_cast<int16_t>(count_)) != 0) {
    MsgAviso(xdtErrMsg(), MsgStyle::Exclamation);
    if (trabajo_ < 1) return false;
  }
  bt_Proc->setEnabled(false);

  // The accepted plans, all or nothing.
  int aplicados = 0, rechazados = 0;
  QStringList sinPlan;
  // Every write below runs in this transaction; a failure anywhere rolls all of them back.
  GrabaTx tx;
  bool ok = tx.Started();
  // The closed month is checked again inside the transaction, because the earlier check ran before
  // the send.
  if (ok && hayPlanes && MesCerradoEnTx(tx, gIdEmpresa, periodo_)) {
    tx.MarcaFalla(QStringLiteral("El mes está cerrado."));
    ok = false;
  }
  for (int i = 0; ok && i < count_; ++i) {
    XdtNotifRec& n = avisos_[static_cast<size_t>(i)];
    if (!n.Decidido) continue;
    if (n.Estado == kXdtRechazado) {
      ++rechazados;
      continue;
    }
    if (n.Estado != kXdtAceptado || n.idEmpl <= 0) continue;
    double v = 0, a = 0;
    int m = 0;
    // Entries with no plan values or no insurer id are listed for the final message and skipped,
    // without failing the transaction.
    if (!xdtPlanValores(n, v, a, m) || n.idIsapre <= 0) {
      sinPlan << QString::number(n.RutAfi) + QLatin1Char('-') + n.DvAfi + QLatin1Char(' ') + NombreAviso(n);
      continue;
    }
    // The employee's rows of the month take the plan; none, a new row.
    QList<long> ids;
    // Every IsapreEmp row of the employee in this month gets the plan, and when there is none, a
    // new row is inserted with zero value fields.
    RsPtr rs = tx.Open(QStringLiteral("SELECT IdIsapreEmp FROM IsapreEmp WHERE idEmpresa=? And AnoMes=? And idEmpl=?"),
                       {V(gIdEmpresa), V(periodo_), V(n.idEmpl)});
    if (!rs) {
      ok = false;
      break;
    }
    for (; !rs->Eof(); rs->MoveNext()) ids << FldLng(rs, QStringLiteral("IdIsapreEmp"));
    CloseRs(rs);
    const long id = ids.isEmpty() ? 0 : ids.first();
    long rc = 0;
    // Adds the rows touched by each statement to rc for the log line, and reports whether the
    // transaction is still good.
    const EjecutaMes ejecuta = [&](const QString& sql, const QVariantList& vals, long) {
      const long k = tx.Exec(sql, vals);
      if (k > 0) rc += k;
      return !tx.Failed();
    };
    FilaMes f{0, {{QStringLiteral("ValorUf"), v},
                  {QStringLiteral("AdicSalud"), a},
                  {QStringLiteral("monAdicSalud"), V(m)},
                  {QStringLiteral("NumContrato"), QString::number(n.Folio)},
                  {QStringLiteral("idIsapre"), V(n.idIsapre)}}};
    if (ids.isEmpty()) {
      f.valores[QStringLiteral("idEmpl")] = V(n.idEmpl);
      f.valores[QStringLiteral("TipoValor")] = 0;
      f.valores[QStringLiteral("Valor")] = 0;
      TablaMesGraba(TablaIsapreEmp(), QStringLiteral("I"), gIdEmpresa, periodo_, f, ejecuta);
    }
    for (long i : ids) {
      f.id = i;
      // Updating stops at the first row that fails to save; the tx.Failed check below then ends
      // the loop.
      if (!TablaMesGraba(TablaIsapreEmp(), QStringLiteral("U"), gIdEmpresa, periodo_, f, ejecuta)) break;
    }
    // Rc is logged as -1 when the transaction has failed.
    WriteLogMes(QStringLiteral("Funes Proc: Rut:") + QString::number(n.RutAfi) + QStringLiteral(", IdIsapreEmp=") +
                QString::number(id) + QStringLiteral(", Rc=") + QString::number(tx.Failed() ? -1 : rc));
    if (tx.Failed()) {
      ok = false;
      break;
    }
    // Only when processing the current month does the employee's own insurer change as well.
    if (periodo_ == gAnoMesActual) {
      tx.Exec(QStringLiteral("UPDATE Empleados SET idIsapre=? WHERE idEmpresa=? And idEmpl=?"),
              {V(n.idIsapre), V(gIdEmpresa), V(n.idEmpl)});
      if (tx.Failed()) {
        ok = false;
        break;
      }
    }
    // The employee's liquidation for the month is discarded because the plan changed; a failure
    // here fails the whole transaction.
    if (!BorraLiqPorCambio(windowTitle(), gIdEmpresa, n.idEmpl, periodo_, NombreAviso(n), true, true, false)) {
      tx.MarcaFalla(QStringLiteral("No se pudo descartar la liquidación de ") + NombreAviso(n) + QLatin1Char('.'));
      ok = false;
      break;
    }
    ++aplicados;
  }
  // The cause shown is the transaction's failure text, or the global database error when that text
  // is empty.
  const QString causa = tx.FailText().trimmed().isEmpty() ? gDbErrDesc.trimmed() : tx.FailText().trimmed();
  // On rollback the queued liquidation notices are discarded and Procesar is enabled again, so the
  // user can retry.
  if (!ok || !tx.Commit()) {
    tx.Rollback();
    BorraLiqDescartarAvisos();
    bt_Proc->setEnabled(true);
    MsgAviso(QStringLiteral("No se pudieron actualizar los planes de salud; no se guardó ningún cambio.") +
                 (causa.isEmpty() ? QString() : kCrLf + QStringLiteral("Causa: ") + causa),
             MsgStyle::Exclamation);
    return false;
  }
  // The liquidation notices show only once the commit has succeeded.
  BorraLiqMostrarAvisos();
  if (aplicados > 0 || rechazados > 0)
    WriteLogMes(QStringLiteral("Procesar FUNes: nFunes=") + QString::number(count_) + QStringLiteral(", nAct=") +
                QString::number(aplicados) + QStringLiteral(", nRec=") + QString::number(rechazados));
  // The message tells the user whether plans were updated or only rejections were reported, and
  // lists the employees left without a plan.
  QString msg = aplicados == 0
                    ? QStringLiteral("No se actualizaron planes en el sistema, sólo se informaron los rechazos.")
                    : QStringLiteral("Se actualizaron los planes de ") + QString::number(aplicados) +
                          QStringLiteral(" empleados.");
  if (!sinPlan.isEmpty())
    msg += kCrLf + kCrLf +
           QStringLiteral("No se actualizó el plan de estos empleados (plan no soportado o Isapre no encontrada):") +
           kCrLf + sinPlan.join(kCrLf);
  MsgAviso(msg, MsgStyle::Information);
  return true;
}
