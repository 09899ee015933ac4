/*
 * Dialog that edits the termination causes (CausaFiniq rows) of one employee, one grid row per
 * cause. The user picks the termination movement from a date list and the causal article from
 * CausalesFin, and types the written-notice date. Each cell edit fills hidden columns and flags
 * the row. Aceptar checks the privilege, validates the flagged rows and writes them through
 * GrabaFilasMarcadas. Prepara must run before the dialog is shown; FEdit does both and returns 1
 * when saving succeeded, 2 otherwise.
 */
#include "FrmCausalFin.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"
#include "TxtCtl.h"

namespace {
// Reads a cell as a number and truncates it toward zero; used for the hidden id, code and date
// columns.
long CeldaNum(FEd3Grid* g, int r, int c) { return static_cast<long>(TxtToDbl(g->TextMatrix(r, c).trimmed())); }
}  // namespace

FrmCausalFin::FrmCausalFin(QWidget* parent) : QDialog(parent) {
  // The bottom buttons come back in the order given: abajo[0] is Aceptar and abajo[1] is Cancelar.
  MesGridVentana w = ArmaMesGridVentana(this, QStringLiteral("FrmCausalFin"), QStringLiteral("Detalle Término Relación Laboral"),
                                        false, {},
                                        {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")},
                                         {QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar")}});
  Grid = w.grid;
  bt_Ok = w.abajo[0];
  bt_Cancel = w.abajo[1];
  auto* top = new QHBoxLayout;
  tx_Rut = new TextBox(QStringLiteral("tx_Rut"), this);
  tx_Nombre = new TextBox(QStringLiteral("tx_Nombre"), this);
  TxtSetLocked(tx_Rut, true);
  TxtSetLocked(tx_Nombre, true);
  tx_Rut->setFixedWidth(TwipsToPx(1400));
  top->addWidget(tx_Rut);
  top->addWidget(tx_Nombre, 1);
  w.columna->insertLayout(0, top);
  tx_Info = new TextBoxML(QStringLiteral("tx_Info"), this);
  TxtSetLocked(tx_Info, true);
  tx_Info->setFixedHeight(TwipsToPx(600));
  w.columna->addWidget(tx_Info);
  Grid->setMinimumSize(TwipsToPx(9915), TwipsToPx(3435));
  // Aceptar stays disabled until a cell edit is accepted by a user with the payroll-entry
  // privilege.
  bt_Ok->setEnabled(false);
  SetupGrid();

  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  Grid->onValidateEdit = [this](int r, int c, QString& t, int& x) { ValidateEdit(r, c, t, x); };
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    // The copy keys put the grid on the clipboard, headed by the window title and the employee's
    // Rut and name.
    if (IsCtrlCopyKey(kc, shift))
      GridToClipboard(Grid, windowTitle() + kCrLf + tx_Rut->Text() + QLatin1Char('\t') + tx_Nombre->Text(), true, false);
  };
  connect(Grid->FlxGrid(), &FlexGrid::RowColChange, this, [this] {
    // The position is bounds-checked before reading so the info box never reads a cell outside the
    // grid.
    if (Grid->Row() < Grid->Rows() && Grid->Col() < Grid->Cols()) tx_Info->SetText(Grid->TextMatrix(Grid->Row(), Grid->Col()));
  });
  connect(bt_Ok, &QPushButton::clicked, this, [this] { Aceptar(); });
}

FrmCausalFin::~FrmCausalFin() = default;

void FrmCausalFin::SetupGrid() {
  mg_ = std::make_unique<MesGrid>(Grid, kColKey, kColFlag, false);
  Grid->SetFixedCols(0);
  // Two fixed rows: row 0 titles both date columns "Fecha" and row 1 tells them apart.
  Grid->SetFixedRows(2);
  GridStdAlign(Grid, false);
  using C = MesGridCol;
  // The dates take a little more than their classic 1100 twips: drawn in
  // Arial, "31 Dic 2026" would lose its first digit.
  mg_->DefineColumnas({C{.titulo = QStringLiteral("Fecha"), .ancho = 1250, .alinea = 7},
                       C{.titulo = QStringLiteral("Fecha"), .ancho = 1250, .alinea = 7},
                       C{.titulo = QStringLiteral("Artículo"), .ancho = 2000, .alinea = 1},
                       C{.titulo = QStringLiteral("Causal"), .ancho = 5000, .alinea = 1}, C{}, C{}, C{}, C{}, C{}});
  Grid->SetTextMatrix(1, kColTermino, QStringLiteral("Término"));
  Grid->SetTextMatrix(1, kColAviso, QStringLiteral("Aviso"));
  mg_->PrimeraColOculta = kColIdMov;
  // The article column's list shows Causa and carries CodCausal. ValidateEdit reads the code and
  // the description back from it.
  causas_.SetControl(Grid->ColList(kColArtic));
  causas_.FillCombo(gDbConn, QStringLiteral("SELECT Causa, CodCausal, Descrip FROM CausalesFin ORDER BY Causa"),
                    QStringLiteral("-1"), false, 0);
}

void FrmCausalFin::Prepara(long anoMes, long idEmpl) {
  anoMes_ = anoMes;
  idEmpl_ = idEmpl;
  // The result stays 2 unless Aceptar saves. anoMes_ becomes the AnoMes of every inserted row.
  resultado_ = 2;
  LoadGrid();
}

int FrmCausalFin::FEdit(long anoMes, long idEmpl) {
  Prepara(anoMes, idEmpl);
  exec();
  return resultado_;
}

void FrmCausalFin::LoadGrid() {
  long fIngreso = 0;
  tx_Rut->SetText(QString());
  tx_Nombre->SetText(QString());
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Rut, ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                              QStringLiteral(", FIngreso FROM Empleados WHERE idEmpresa=? AND idEmpl=?"),
                          {V(gIdEmpresa), V(idEmpl_)});
  if (rs) {
    if (!rs->Eof()) {
      tx_Rut->SetText(FmtRut(FldVal(rs, 0).toDouble()));
      tx_Nombre->SetText(FldVal(rs, 1).toString().trimmed());
      fIngreso = static_cast<long>(FldVal(rs, 2).toDouble());
    }
    CloseRs(rs);
  }
  ComboBox* movs = Grid->ColList(kColTermino);
  movs->clear();
  // Only termination movements ending on or after the hire date are offered, latest first. The ids
  // are concatenated into the SQL as numbers.
  FillListDates(movs, gDbConn,
                QStringLiteral("SELECT Hasta, idMovPersonal FROM MovPersonal WHERE idEmpresa=") + StrNum(gIdEmpresa) +
                    QStringLiteral(" AND idEmpl=") + StrNum(idEmpl_) + QStringLiteral(" AND TipoMov=2 AND Hasta>=") +
                    StrNum(fIngreso) + QStringLiteral(" ORDER BY Hasta DESC, idMovPersonal DESC"),
                -1, false);

  Grid->SetRedraw(false);
  // Cutting the grid back to kFila0 rows keeps the two header rows and drops all data rows before
  // reloading.
  Grid->SetRows(kFila0);
  // The inner join hides causes whose movement no longer exists. The left join keeps causes whose
  // code has no CausalesFin entry, showing them with an empty article.
  rs = OpenRsParams(gDbConn,
                    QStringLiteral("SELECT m.Hasta, f.FAvisoEscr, c.Causa, c.Descrip, f.idMovPersonal, f.CodArtic, f.idCausa "
                                   "FROM (CausaFiniq f INNER JOIN MovPersonal m ON f.idEmpresa=m.idEmpresa AND "
                                   "f.idEmpl=m.idEmpl AND f.idMovPersonal=m.idMovPersonal) LEFT JOIN CausalesFin c ON "
                                   "f.CodArtic=c.CodCausal WHERE f.idEmpresa=? AND f.idEmpl=? "
                                   "ORDER BY m.Hasta DESC, f.idCausa, c.idCausal"),
                    {V(gIdEmpresa), V(idEmpl_)});
  if (rs) {
    for (; !rs->Eof(); rs->MoveNext()) {
      const int r = Grid->Rows();
      Grid->SetRows(r + 1);
      Grid->SetTextMatrix(r, kColTermino, FmtFechaLarga(FldVal(rs, 0).toDouble(), 0));
      Grid->SetTextMatrix(r, kColIdMov, StrNum(FldVal(rs, 4).toLongLong()));
      const long aviso = static_cast<long>(FldVal(rs, 1).toDouble());
      // A notice value of 1000 or less is treated as no notice, so both notice cells stay empty.
      // ValidateEdit uses the same threshold.
      if (aviso > 1000) {
        Grid->SetTextMatrix(r, kColAviso, FmtFechaLarga(aviso, 0));
        Grid->SetTextMatrix(r, kColFAviso, StrNum(aviso));
      }
      Grid->SetTextMatrix(r, kColArtic, FldVal(rs, 2).toString().trimmed());
      Grid->SetTextMatrix(r, kColCausal, FldVal(rs, 3).toString().trimmed());
      Grid->SetTextMatrix(r, kColCod, StrNum(FldVal(rs, 5).toLongLong()));
      Grid->SetTextMatrix(r, kColKey, StrNum(FldVal(rs, 6).toLongLong()));
    }
    CloseRs(rs);
  }
  Grid->SetRows(GridFillRows(Grid, 2));
  Grid->SetRedraw(true);
}

void FrmCausalFin::BeforeEdit(int row, int col, int& kind) {
  // Header rows and the hidden columns are never edited.
  if (row < kFila0 || col > kColCausal) return;
  // A row without a termination date only lets that date be chosen. The next check only opens a
  // row when the row above has a date, so causes fill the grid without gaps.
  if (Grid->TextMatrix(row, kColTermino).isEmpty() && col != kColTermino) return;
  if (row > kFila0 && Grid->TextMatrix(row - 1, kColTermino).isEmpty()) return;
  if (col == kColTermino || col == kColArtic) {
    kind = FEd3Grid::EditList;
  } else if (col == kColAviso) {
    const long n = CeldaNum(Grid, row, kColFAviso);
    // The editor shows the stored date as dd/mm/yyyy instead of the long form, so it can be
    // retyped within 10 characters.
    if (n > 10) Grid->SetTextMatrix(row, kColAviso, FmtDatePattern(n, QStringLiteral("dd\\/mm\\/yyyy")));
    Grid->SetEditMaxLength(10);
    kind = FEd3Grid::EditText;
  }
}

void FrmCausalFin::ValidateEdit(int row, int col, QString& text, int& cancel) {
  if (row < kFila0) return;
  switch (col) {
    case kColTermino: {
      // The chosen movement's id, or -1 when nothing is selected. A movement already used by
      // another row is refused, so each movement has one cause.
      const long idMov = LstCurItemDataDef(Grid->ColList(kColTermino), -1);
      for (int r = kFila0; r < Grid->Rows(); ++r) {
        if (r != row && CeldaNum(Grid, r, kColIdMov) == idMov && !Grid->TextMatrix(r, kColIdMov).isEmpty()) {
          MsgAviso(QStringLiteral("Ya se ingresó la causa para esta fecha de término."), MsgStyle::Exclamation);
          cancel = 1;
          return;
        }
      }
      Grid->SetTextMatrix(row, kColIdMov, StrNum(idMov));
      break;
    }
    case kColAviso: {
      const QString t = text.trimmed();
      const long n = t.isEmpty() ? 0 : static_cast<long>(ParseFechaTxt(t, QStringLiteral("dmy"), false));
      // An empty text clears the notice (0). A non-empty text that parses to 1000 or less is
      // rejected.
      if (n != 0 && n <= 1000) {
        // A text that is no date would be stored as no notice at all.
        MsgAviso(QStringLiteral("La fecha de aviso no es válida."), MsgStyle::Exclamation);
        cancel = 1;
        return;
      }
      // The cell shows the long form while kColFAviso keeps the number that is saved.
      text = n > 1000 ? FmtFechaLarga(n, 0) : QString();
      Grid->SetTextMatrix(row, kColFAviso, StrNum(n));
      break;
    }
    case kColArtic:
      // The article's code and description are taken from the list's current item.
      Grid->SetTextMatrix(row, kColCod, causas_.ItemData());
      Grid->SetTextMatrix(row, kColCausal, causas_.List2());
      break;
    default:
      return;
  }
  // Only the three editable columns reach this point. The row is flagged for saving, and Aceptar
  // is enabled only for a user with the privilege.
  GridRowFlag(Grid, row, QStringLiteral("U"), kColKey, kColFlag, true);
  bt_Ok->setEnabled(ChkPrivUsuario(PrivIngRemun));
  // Editing the last row adds two empty rows, so there is always a row to continue on.
  if (row >= Grid->Rows() - 1) Grid->SetRows(Grid->Rows() + 2);
}

bool FrmCausalFin::ValidaGrid() {
  for (int r = kFila0; r < Grid->Rows(); ++r) {
    // Only flagged rows are checked. A row with a movement but no article stops the save, and that
    // row is selected.
    if (Grid->TextMatrix(r, kColFlag).isEmpty()) continue;
    if (CeldaNum(Grid, r, kColIdMov) > 0 && CeldaNum(Grid, r, kColCod) <= 0) {
      MsgAviso(QStringLiteral("Falta seleccionar el artículo."), MsgStyle::Exclamation);
      GridSelRow(Grid, r, true);
      return false;
    }
  }
  return true;
}

bool FrmCausalFin::SaveGrid() {
  return GrabaFilasMarcadas(Grid, kColFlag, false, [this](int r, const QString& flag) -> SqlFila {
    // Rows flagged "I" are inserted with anoMes_. Rows flagged "U" are updated by their idCausa
    // key and the employee. Any other flag yields an empty SqlFila.
    if (r < kFila0) return {};
    const QVariant mov = V(CeldaNum(Grid, r, kColIdMov)), aviso = V(CeldaNum(Grid, r, kColFAviso)),
                   cod = V(CeldaNum(Grid, r, kColCod));
    if (flag == QLatin1String("I"))
      return {QStringLiteral("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, FAvisoEscr, CodArtic, AnoMes) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {V(gIdEmpresa), V(idEmpl_), mov, aviso, cod, V(anoMes_)}};
    if (flag == QLatin1String("U"))
      return {QStringLiteral("UPDATE CausaFiniq SET idMovPersonal=?, FAvisoEscr=?, CodArtic=? WHERE idEmpresa=? AND "
                             "idCausa=? AND idEmpl=?"),
              {mov, aviso, cod, V(gIdEmpresa), V(CeldaNum(Grid, r, kColKey)), V(idEmpl_)}};
    return {};
  });
}

bool FrmCausalFin::Aceptar() {
  // The privilege is checked again here because the button state alone does not stop the save.
  if (!ChkPrivUsuario(PrivIngRemun)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  // An open editor is committed first, so its ValidateEdit runs before validation; a rejected edit
  // aborts the save.
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  QApplication::restoreOverrideCursor();
  if (!ValidaGrid()) return false;
  if (!SaveGrid()) return false;
  // resultado_ becomes 1 only after the save succeeded.
  resultado_ = 1;
  accept();
  return true;
}
