/*
 * Drives a month window built around a MesGrid. The constructor finds the dialog's year, month and
 * cost-centre combos by object name and wires the search, print and copy buttons. Abre fills the
 * filters, and Buscar loads the month through the window's Carga hook, recording in the grid the
 * searched month and whether it is closed. SetCargado and LockCtrls enable controls according to
 * load state, privilege and close. A filter change marks the rows as not searched, so saves
 * (Acepta), copies of the month before and deletions, all of which pass through PuedeEscribir, run
 * only after a search; copies and deletions then freeze the month filter with FijaFiltro.
 */
#include "MesVentana.h"

#include <QApplication>
#include <QDate>
#include <QDialog>

#include "AppState.h"
#include "BorraLiq.h"
#include "ChequeosUi.h"
#include "Controls.h"
#include "EmplCombos.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "GrabaTx.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtUtil.h"
#include "TxtCtl.h"

// Looks up a control by object name and returns null when the dialog has none, which is why every
// use below checks the pointer.
template <class T>
T* MesVentana::Ctl(const char* nombre) const {
  return dlg_->findChild<T*>(QString::fromLatin1(nombre));
}

MesVentana::MesVentana(QDialog* dlg, MesGrid& mg, const MesVentanaOpc& opc)
    : dlg_(dlg), mg_(mg), opc_(opc), grid_(mg.Grid()) {
  // The rows are the month's inputs: a close holds the save back.
  mg_.MesDeEmpresa = true;
  // When a save finds the month closed since the search, the controls are locked again with the
  // current load state, so the write buttons and the grid follow MesCerrado.
  mg_.AlCerrarse = [this] { LockCtrls(cargado_); };
  ano_ = Ctl<ComboBox>("cb_Ano");
  mes_ = Ctl<ComboBox>("cb_Mes");
  ccosto_ = Ctl<ComboBox>("Cb_CCosto");
  // Ctrl+C and Ctrl+Insert on the grid copy it as "Copiar" does.
  grid_->gridKeys.onKeyDown = [this](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift)) Copia();
  };
  // Each of these buttons is optional; a dialog without one simply gets no handler.
  if (auto* b = Ctl<CommandButton>("bt_Buscar")) QObject::connect(b, &QPushButton::clicked, dlg_, [this] { Buscar(); });
  if (auto* b = Ctl<CommandButton>("bt_Prt")) QObject::connect(b, &QPushButton::clicked, dlg_, [this] { Imprime(); });
  if (auto* b = Ctl<CommandButton>("Bt_CopyExcel"))
    QObject::connect(b, &QPushButton::clicked, dlg_, [this] { Copia(); });
  // Year, month and cost centre all count as filters: a click on any of them voids the search
  // through CambioFiltro.
  for (ComboBox* cb : {ano_, mes_, ccosto_})
    if (cb) AgregaFiltro(cb);
}

void MesVentana::AgregaFiltro(ComboBox* cb) {
  filtros_ << cb;
  QObject::connect(cb, &ComboBox::Click, dlg_, [this] { CambioFiltro(); });
}

void MesVentana::Abre(long idEmpl, int mes, int ano) {
  // While abriendo_ is set, CambioFiltro ignores any Click the fills below raise, so opening the
  // window does not unload it.
  abriendo_ = true;
  idEmpl_ = idEmpl;
  if (mes_ && ano_) {
    // When both a month and a year are given, the combos are filled with those selected; otherwise
    // the working month is selected and the year fill gets -1.
    if (mes != 0 && ano != 0) {
      FillCbMeses(mes_, static_cast<int16_t>(mes));
      FillCbAnoEmpr(ano_, static_cast<int16_t>(ano), 1);
    } else {
      FillCbMesTrabajo(mes_);
      FillCbAnoEmpr(ano_, -1, 1);
    }
  }
  if (ccosto_) FillCbCCostoUsuario(ccosto_, true);
  abriendo_ = false;
}

// Year times 100 plus month, so the month occupies the last two digits and mes / 100 and mes % 100
// split it back apart, as FiltroEmpleados does.
long MesVentana::AnoMesFiltro() const { return LstCurItemDataDef(ano_, -1) * 100 + LstCurItemDataDef(mes_, -1); }

// Also returns -1 when the window has no cost-centre combo.
long MesVentana::CCostoFiltro() const { return ccosto_ ? LstCurItemDataDef(ccosto_, -1) : -1; }

// Builds AND clauses to append to a query's WHERE. Only the employee clause adds to vals here, so
// its value must line up with the caller's other placeholders.
QString MesVentana::FiltroEmpleados(QVariantList& vals, bool copia, long mes,
                                    const QString& tablaSueldos) const {
  QString w;
  if (idEmpl_ > 0) {
    w += QStringLiteral(" AND Empleados.idEmpl = ?");
    vals << QVariant::fromValue<qlonglong>(idEmpl_);
  }
  w += SqlFiltroCCosto(CCostoFiltro(), tablaSueldos);
  w += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  // A copy takes only active employees who are in force on the first day of month mes; that day is
  // built from the year and month split out of the year*100+month value.
  if (copia)
    w += QStringLiteral(" AND Empleados.Activo=1") +
         SqlFiltroVigentes(DiaSerial(static_cast<int>(mes / 100), static_cast<int>(mes % 100), 1),
                           QStringLiteral("Empleados"));
  return w;
}

// A closed month gets no blank rows to type into; an open month gets five.
int MesVentana::FilasVacias() const { return mg_.MesCerrado ? 0 : 5; }

void MesVentana::MuestraNRec(int n) {
  if (auto* l = Ctl<Label>("La_nRec")) l->setText(FmtMontoRegional(n, 0) + QStringLiteral(" "));
}

void MesVentana::Buscar() {
  const long anoMes = AnoMesFiltro();
  // When AntesDeCargar refuses, the previous rows stay, save and print are disabled, and the
  // method returns before anything is marked as searched.
  if (AntesDeCargar && !AntesDeCargar(anoMes)) {
    for (const char* n : {"bt_Ok", "bt_Prt"})
      if (auto* b = Ctl<CommandButton>(n)) b->setEnabled(false);
    return;
  }
  // The employee list column is refilled for the month, either by the window's own hook or through
  // colEmpl, filtered by cost centre and month unless emplSinFiltro is set.
  if (LlenaEmpleados) {
    LlenaEmpleados(anoMes);
  } else if (opc_.colEmpl >= 0) {
    const bool sinFiltro = opc_.emplSinFiltro;
    FillCbEmplSel(grid_->ColList(opc_.colEmpl), true, false, true, idEmpl_, sinFiltro ? 0 : CCostoFiltro(),
                  sinFiltro ? 0 : anoMes, true, false, false, false);
  }
  // The rows shown are the stored ones again: a copy's deletions are void.
  mg_.Reemplazo.clear();
  // Clearing CopiaHecha lets CopiaAgrega copy again after this search.
  mg_.CopiaHecha = false;
  // The closed check runs before the load, or after it with cerradoTrasCarga. Cargando is set
  // around Carga so that combo clicks during the load do not void the search.
  if (!opc_.cerradoTrasCarga) mg_.MesCerrado = ChkMesCerrado(anoMes, true);
  mg_.AnoMesBuscado = anoMes;
  mg_.Cargando = true;
  if (Carga) Carga(false);
  mg_.Cargando = false;
  if (opc_.cerradoTrasCarga) mg_.MesCerrado = ChkMesCerrado(anoMes, true);
  // A closed month the guard released may be saved; one open now is checked
  // again at the save.
  mg_.MesLiberado = !mg_.MesCerrado && MesEstaCerrado(gIdEmpresa, anoMes);
  // Buscado is set only after the load and the close checks, so a save cannot see half-loaded rows
  // as searched.
  mg_.Buscado = true;
  // The rows are the month's stored ones again: its filter may change.
  for (ComboBox* cb : filtros_) cb->setEnabled(true);
  SetCargado(true);
}

bool MesVentana::Privilegio() const { return ChkPrivUsuario(opc_.privilegio); }

// Unloading also clears Buscado, so no save runs until the next search. Buscar is enabled only
// while unloaded, and Copiar only while loaded.
void MesVentana::SetCargado(bool cargado) {
  cargado_ = cargado;
  if (!cargado) mg_.Buscado = false;
  if (auto* b = Ctl<CommandButton>("bt_Buscar")) b->setEnabled(!cargado);
  if (auto* b = Ctl<CommandButton>("Bt_CopyExcel")) b->setEnabled(cargado);
  if (opc_.grillaInactivaSinBuscar) grid_->setEnabled(cargado);
  LockCtrls(cargado);
}

// Order matters here: EnableFormCtrls first sets the whole form by privilege, and the lines below
// then re-enable what must stay usable and limit the write buttons to a loaded, privileged, open
// month.
void MesVentana::LockCtrls(bool cargado) {
  const bool priv = Privilegio();
  EnableFormCtrls(dlg_, priv);
  if (auto* b = Ctl<CommandButton>("bt_Buscar")) b->setEnabled(!cargado);
  for (const QString& n : opc_.botonesLibres)
    if (auto* b = dlg_->findChild<CommandButton*>(n)) b->setEnabled(true);
  for (ComboBox* cb : {ano_, mes_})
    if (cb) cb->SetLocked(false);
  if (ccosto_ && (priv || opc_.ccostoLibre)) ccosto_->SetLocked(false);
  const bool escribe = cargado && priv && !mg_.MesCerrado;
  for (const QString& n : opc_.botonesEscritura)
    if (auto* b = dlg_->findChild<CommandButton*>(n)) b->setEnabled(escribe);
  // With cerradoBloqueaGrilla, a closed month also makes the grid read-only; otherwise only the
  // load state and privilege count.
  grid_->SetReadOnly(!(opc_.cerradoBloqueaGrilla ? escribe : cargado && priv));
  for (const QString& n : opc_.botonesCargado)
    if (auto* b = dlg_->findChild<CommandButton*>(n)) b->setEnabled(cargado);
  // The info line is always locked, whatever the state.
  if (auto* t = Ctl<TextBox>("tx_Info")) TxtSetLocked(t, true);
}

void MesVentana::CambioFiltro() {
  // Filter clicks during Abre's fills or during a load are ignored.
  if (abriendo_ || mg_.Cargando) return;
  SetCargado(false);
}

// Called after a copy or a deletion, because the unsaved rows belong to the searched month; Buscar
// enables these combos again.
void MesVentana::FijaFiltro() {
  for (ComboBox* cb : {ano_, mes_})
    if (cb) cb->setEnabled(false);
  if (ccosto_ && opc_.fijaCCosto) ccosto_->setEnabled(false);
}

// A missing privilege or a closed month is refused with a message; a window that was not searched
// returns false without a message.
bool MesVentana::PuedeEscribir(const QString& msgCerrado) {
  if (!Privilegio()) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  if (mg_.MesCerrado) {
    MsgAviso(msgCerrado, MsgStyle::Exclamation);
    return false;
  }
  // The rows shown must be those of the month in the filter.
  return mg_.Buscado;
}

// The order is guards, then the commit of the cell under edit, the store's domain check and the
// window's checks, then the save under the wait cursor. The month comes from AnoMesBuscado, not
// from the filter, and the new key that Graba offers is ignored.
bool MesVentana::Acepta(const QString& msgCerrado, const std::function<bool()>& valida, int testCol,
                        const EscribeFila& escribe, const std::function<bool()>& extra,
                        const std::function<bool()>& antes) {
  if (!PuedeEscribir(msgCerrado)) return false;
  if (grid_->IsEditing() && !grid_->CommitEdit()) return false;
  // What the store's columns may hold first: a pasted value is refused whole
  // with the column's words before any check of the window's own.
  if (!mg_.CeldasDentro()) return false;
  if (valida && !valida()) return false;
  const long anoMes = mg_.AnoMesBuscado;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  const bool ok = mg_.Graba(testCol, [&](int r, const QString& flag, long&) { return escribe(r, flag, anoMes); }, extra,
                            antes);
  QApplication::restoreOverrideCursor();
  // On failure the grid keeps its flags, and the cause is shown once the cursor has been restored.
  if (!ok) {
    mg_.MuestraFalla();
    return false;
  }
  // Only a save that stored everything sets gResForm and clears the next-month marks.
  gResForm = 1;
  mg_.LimpiaMueveMesSig();
  return true;
}

// This overload writes each row through the store that DefineAlmacen named.
bool MesVentana::Acepta(const QString& msgCerrado, const std::function<bool()>& valida, int testCol) {
  return Acepta(msgCerrado, valida, testCol,
                [this](int r, const QString& flag, long anoMes) { return mg_.EscribeFila(r, flag, anoMes); });
}

// The store's copy mode chooses the path: Agrega goes to CopiaAgrega; Reemplaza and PorEmpleado
// replace the rows; any other mode, or a window with no store, does nothing.
void MesVentana::CopiaMesAnterior(const CopiaMes& c) {
  const TablaMes* t = mg_.Tabla();
  if (!t) return;
  const QString tabla = QString::fromLatin1(t->tabla);
  switch (t->copia) {
    case TablaMes::Copia::Agrega:
      CopiaAgrega(c.msgCerrado, tabla, c.colTest, c.carga);
      return;
    case TablaMes::Copia::Reemplaza:
    case TablaMes::Copia::PorEmpleado:
      break;
    default:
      return;
  }
  if (!PuedeEscribir(c.msgCerrado)) return;
  if (!c.sinPrivilegio && !ChkCopiaMesPriv()) return;
  // When hayOrigen is given, it replaces the check for active rows in the month before; a refusal
  // from either ends the copy.
  if (c.hayOrigen ? !c.hayOrigen() : !mg_.HayMesAnteriorActivos(tabla)) return;
  // PorEmpleado hands the replacement to PreparaCopiaReemplaza. Reemplaza asks before overwriting
  // only when the first data row has text in colTest.
  if (t->copia == TablaMes::Copia::PorEmpleado) {
    if (!mg_.PreparaCopiaReemplaza(c.colTest)) return;
  } else if (!grid_->TextMatrix(mg_.FirstRow(), c.colTest).trimmed().isEmpty()) {
    if (MsgAviso(QString::fromUtf8("¡ATENCION! Existen datos en este período, al copiar éstos se perderán.") + kCrLf +
                     QString::fromUtf8("¿Desea continuar?"),
                 MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
      return;
    // The month's stored rows (hidden deleted ones too) give way to the copy;
    // those an earlier copy replaced stay in the list.
    for (int r = mg_.FirstRow(); r < grid_->Rows(); ++r) {
      // A row with a blank or zero key was never stored, so it has nothing to delete; the contains
      // check keeps keys from being duplicated when the month is copied twice.
      const long id = EnteroTxt(grid_->TextMatrix(r, mg_.KeyCol()));
      if (id > 0 && !mg_.Reemplazo.contains(id)) mg_.Reemplazo << id;
    }
  }
  // Both replace paths load the copy starting at the first data row.
  c.carga(mg_.FirstRow());
  FijaFiltro();
}

void MesVentana::CopiaAgrega(const QString& msgCerrado, const QString& tabla, int colTest,
                             const std::function<void(int desde)>& carga) {
  if (!PuedeEscribir(msgCerrado)) return;
  if (!ChkCopiaMesPriv()) return;
  if (!mg_.HayMesAnteriorActivos(tabla)) return;
  const int desde = mg_.PreparaCopiaAgrega(
      QString::fromUtf8("¡ATENCION!") + kCrLf + QString::fromUtf8("Existen datos en este período.") + kCrLf +
          QString::fromUtf8("¿ Desea reemplazar los existentes ?") + kCrLf +
          QString::fromUtf8("Si elije No se agregarán a continuación de los existentes."),
      colTest, QString::fromUtf8("Ya se copió el mes anterior; presione Buscar para volver a copiarlo."));
  // A negative row from PreparaCopiaAgrega ends the copy with nothing loaded. Otherwise carga
  // fills from that row, and CopiaHecha records the copy until the next search.
  if (desde < 0) return;
  carga(desde);
  mg_.CopiaHecha = true;
  FijaFiltro();
}

bool MesVentana::Elimina() {
  // With eliminaCerradoPrimero, a closed month is reported before the cursor row is looked at, so
  // the message appears even on an empty row.
  if (opc_.eliminaCerradoPrimero && mg_.MesCerrado) {
    MsgAviso(opc_.msgEliminaCerrado, MsgStyle::Exclamation);
    return false;
  }
  const int fila = grid_->Row();
  // With the cursor above the data rows or on a row with no text in colTest, the method returns
  // false without any message.
  if (fila < mg_.FirstRow() || fila >= grid_->Rows() || grid_->TextMatrix(fila, opc_.colTest).trimmed().isEmpty())
    return false;
  if (!PuedeEscribir(opc_.msgEliminaCerrado)) return false;
  const int n = static_cast<int>(GridSelRange(grid_));
  // pregunta receives the top row of the selection and the selection's row count; the default
  // question ends with that count.
  const QString q = opc_.pregunta ? opc_.pregunta(std::min(grid_->Row(), grid_->RowSel()), n)
                                  : opc_.preguntaElimina + kCrLf + QString::number(n) + QStringLiteral(" filas.");
  if (MsgAviso(q, MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  // Elimina works on the grid only, given its key and flag columns; nothing reaches the database
  // until Acepta.
  GridDelSelRows(grid_, opc_.colTest, mg_.KeyCol(), mg_.FlagCol());
  QApplication::restoreOverrideCursor();
  FijaFiltro();
  return true;
}

QStringList MesVentana::TitulosImpresion() const {
  const QString mes = mes_ && ano_ ? mes_->currentText() + QStringLiteral(" ") + ano_->currentText() : QString();
  return {dlg_->windowTitle(), mes};
}

void MesVentana::Imprime() {
  // Without a data row that has text in column 0, nothing is printed and no printer dialog opens;
  // a nonzero result from ShowPrinterDlg also stops the print.
  if (grid_->Rows() <= mg_.FirstRow() || grid_->TextMatrix(mg_.FirstRow(), 0).trimmed().isEmpty()) return;
  if (ShowPrinterDlg() != 0) return;
  ImprimeEn(Printer());
}

int MesVentana::ImprimeEn(PrintTarget& target) {
  if (grid_->Rows() <= mg_.FirstRow() || grid_->TextMatrix(mg_.FirstRow(), 0).trimmed().isEmpty()) return 0;
  // Printing is done in landscape, and the orientation is set back to portrait afterwards only
  // when orient is 1.
  const short orient = SetPrtLandscape();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int r = mg_.Imprime(TitulosImpresion(), target);
  QApplication::restoreOverrideCursor();
  if (orient == 1) SetPrtPortrait();
  return r;
}

QStringList MesVentana::TituloCopia() const {
  // The copy's heading lines are the title, the company name, the month, and the cost centre only
  // with copiaCCosto; a tab separates each label from its value.
  QStringList t{dlg_->windowTitle(), gEmprRazonSoc};
  if (mes_ && ano_) t << QStringLiteral("Mes: \t") + mes_->currentText() + QStringLiteral(" ") + ano_->currentText();
  if (ccosto_ && opc_.copiaCCosto) t << QStringLiteral("C. Costo: \t") + ccosto_->currentText();
  return t;
}

bool MesVentana::Copia() {
  // Ctrl+C and Ctrl+Insert come through here too, so a disabled Copiar button (on an unloaded
  // window) also blocks the key copy.
  if (auto* b = Ctl<CommandButton>("Bt_CopyExcel"); b && !b->isEnabled()) return false;
  mg_.Copia(TituloCopia());
  return true;
}
