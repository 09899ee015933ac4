/*
 * Edits the open company's premises in a grid whose loading, row flags and saving are handled by
 * MesGrid: name, commune, head office or branch, active flag, and the appraisal and licence rolls.
 * BeforeEdit and ValidateEdit run around each cell edit, and a handled edit marks its row "U".
 * Eliminar only marks a row "D". Aceptar calls SaveSucursales, which passes ValidaSucursales and
 * the privilege to MesGrid::Guarda and closes the window only when the write succeeds. Nothing
 * reaches the table before Aceptar.
 */
#include "FrmSucursales.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppState.h"
#include "Db.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "GrabaTx.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "SisListas.h"
#include "TxtCtl.h"

namespace {
// Reads a cell as a number and drops any fraction through the cast to long.
long NumCelda(const QString& t) { return static_cast<long>(TxtToDbl(t.trimmed())); }

// Accepts 1 to 9 ASCII digits after trimming: "00123" passes, while "", "12a" and ten digits do
// not. Nine digits always fit in a long.
bool SoloDigitos(const QString& t) {
  const QString s = t.trimmed();
  if (s.isEmpty() || s.size() > 9) return false;
  for (const QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// The first three letters of the type's name ("Mat", "Suc"); "" for no type.
QString TipoCorto(long tipo) {
  // Fills the type names on first use.
  if (TxtTipoSucursal[1].isEmpty()) FillListasDocs();
  // Only types 1 and 2 have names.
  if (tipo < 1 || tipo > 2) return QString();
  return TxtTipoSucursal[static_cast<size_t>(tipo)].left(3);
}
}  // namespace

FrmSucursales::FrmSucursales(QWidget* parent) : QDialog(parent) {
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmSucursales"), QStringLiteral("Sucursales"), false,
      {{QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")}, {QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar")}},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar")}},
      {}, true);
  Grid = w.grid;
  bt_Del = w.arriba[0];
  Bt_CopyExcel = w.arriba[1];
  bt_Ok = w.abajo[0];
  bt_Cancel = w.abajo[1];
  bt_Del->setToolTip(QStringLiteral("Eliminar Empleado"));
  Bt_CopyExcel->setToolTip(QStringLiteral("Copiar Excel"));
  // The minimum width is the visible column widths in twips plus 400.
  Grid->setMinimumSize(TwipsToPx(1500 + 2500 + 600 + 600 + 1100 + 1100 + 400), TwipsToPx(3800));
  // Rolls, type and current flag keep the premises' own edit rules.
  mg_ = std::make_unique<MesGrid>(Grid, cKey, cFlag, false);

  SetupGrid();
  EnableFormCtrls(this, ChkPrivUsuario(PrivAdmDatosBasicos));
  LoadSucursales();

  // BeforeEdit chooses the editor for a cell; ValidateEdit checks the value and completes the row
  // after each edit.
  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  Grid->onValidateEdit = [this](int r, int c, QString& t, int& x) { ValidateEdit(r, c, t, x); };
  // Uses the editing column while an edit is open, or else the current column. Rol Aval. is then
  // limited by KeyFiltDecimal and Rol Pat. by KeyFiltAlfaNumMay.
  Grid->editKeys.onKeyPress = [this](int& k) {
    const int col = Grid->IsEditing() ? Grid->EditCol() : Grid->Col();
    if (col == cRolAval)
      KeyFiltDecimal(k);
    else if (col == cRolPat)
      KeyFiltAlfaNumMay(k);
  };
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    // Ctrl+C on the grid posts a click on Copiar rather than copying by itself.
    if (IsCtrlCopyKey(kc, shift)) PostBtnClick(Bt_CopyExcel, false);
  };
  connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { GridToClipboard(Grid, windowTitle(), false, false); });
  connect(bt_Del, &QPushButton::clicked, this, [this] { Eliminar(); });
  connect(bt_Ok, &QPushButton::clicked, this, [this] { SaveSucursales(); });
  adjustSize();
  setFixedSize(sizeHint());
}

FrmSucursales::~FrmSucursales() = default;

void FrmSucursales::SetupGrid() {
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  Grid->FlxGrid()->SetLeftCol(0);
  GridStdAlign(Grid, false);
  using C = MesGridCol;
  // Turns a hidden cell into an integer for the database.
  const auto numero = [](const QString& t) { return QVariant(static_cast<qlonglong>(NumCelda(t))); };
  // Comuna and the displayed Tipo are not written. The database gets CodComuna and the numeric
  // Tipo from the later columns, which ValidateEdit fills. Vig. is shown through FlagToSiNo and
  // saved through SiNoToByte.
  mg_->DefineColumnas(
      {C{.titulo = QStringLiteral("Comuna"), .ancho = 1500, .editor = C::Lista, .campo = QStringLiteral("Comuna"),
         .graba = false, .aTexto = [](const QVariant& v) { return v.toString(); }},
       C{.titulo = QStringLiteral("Sucursal"), .ancho = 2500, .editor = C::Texto, .maxLen = 50,
         .campo = QStringLiteral("Sucursal")},
       C{.titulo = QStringLiteral("Tipo"), .ancho = 600, .alinea = 4, .editor = C::Lista, .campo = QStringLiteral("Tipo"),
         .graba = false, .aTexto = [](const QVariant& v) { return TipoCorto(v.toLongLong()); }},
       C{.titulo = QStringLiteral("Vig."), .ancho = 600, .alinea = 4, .editor = C::SiNo, .campo = QStringLiteral("Vigente"),
         .aTexto = [](const QVariant& v) { return FlagToSiNo(static_cast<int16_t>(v.toInt())); },
         .aDb = [](const QString& t) { return QVariant(static_cast<int>(SiNoToByte(t, 2))); }},
       C{.titulo = QStringLiteral("Rol Aval."), .ancho = 1100, .editor = C::Texto, .maxLen = 9,
         .campo = QStringLiteral("RolAvaluo")},
       C{.titulo = QStringLiteral("Rol Pat."), .ancho = 1100, .editor = C::Texto, .maxLen = 25,
         .campo = QStringLiteral("RolPatente")},
       C{.alinea = 9, .campo = QStringLiteral("CodComuna"), .aDb = numero},
       C{.alinea = 9, .campo = QStringLiteral("Tipo"), .aDb = numero}, C{.alinea = 9}, C{.alinea = 9}});
  ComboBox* comunas = Grid->ColList(cComuna);
  FillListRs(comunas, gDbConn, QStringLiteral("SELECT Comuna, CodComuna FROM Comunas ORDER BY Comuna, CodComuna"), -2,
             false);
  ComboBox* tipos = Grid->ColList(cTipo);
  // An empty first entry with data 0 lets a type be cleared; ValidaSucursales then refuses that
  // row.
  LstAddItem(tipos, QString(), 0, true);
  LstAddItem(tipos, TipoCorto(1), 1);
  LstAddItem(tipos, TipoCorto(2), 2);
}

void FrmSucursales::LoadSucursales() {
  // Redraw is off while MesGrid::Carga fills the rows.
  Grid->SetRedraw(false);
  // Premises whose commune is no longer in Comunas are listed with an empty
  // commune: left out, a head office among them would be counted by nobody.
  mg_->Carga(QStringLiteral("SELECT s.idSucursal, s.Sucursal, s.CodComuna, s.RolAvaluo, s.RolPatente, "
                            "s.Tipo, s.Vigente, c.Comuna FROM Sucursales s LEFT JOIN Comunas c ON "
                            "s.CodComuna=c.CodComuna WHERE s.idEmpresa=? "
                            "ORDER BY COALESCE(c.Comuna,''), s.Sucursal, s.idSucursal"),
             {QVariant(static_cast<qlonglong>(gIdEmpresa))}, QStringLiteral("idSucursal"), false, -1);
  Grid->SetRows(GridFillRows(Grid, 3));
  Grid->SetRedraw(true);
}

void FrmSucursales::BeforeEdit(int row, int col, int& kind) {
  // Cells refused by GridCellEditable, and columns past Rol Pat., get no editor.
  if (!GridCellEditable(Grid, cSucursal, row, col)) return;
  if (col > cRolPat) return;
  // Vig. has no editor: each edit toggles it. Anything not read as 1 becomes FlagToSiNo(1), and
  // the row is marked "U".
  if (col == cVig) {
    Grid->SetTextMatrix(row, cVig, SiNoToByte(Grid->TextMatrix(row, cVig), 2) == 1 ? FlagToSiNo(0) : FlagToSiNo(1));
    GridRowFlag(Grid, row, QStringLiteral("U"), cKey, cFlag, true);
    return;
  }
  if (col == cComuna || col == cTipo) {
    kind = FEd3Grid::EditList;
    return;
  }
  // These limits match the columns' maxLen: 50 for the name, 9 for Rol Aval. and 25 for Rol Pat.
  Grid->SetEditMaxLength(col == cSucursal ? 50 : col == cRolAval ? 9 : 25);
  kind = FEd3Grid::EditText;
}

void FrmSucursales::ValidateEdit(int row, int col, QString& text, int& cancel) {
  (void)cancel;  // no edit is refused: a wrong roll stays in its cell to be corrected
  switch (col) {
    case cComuna:
      // Copies the chosen commune's code into its hidden column and gives Vig. the FlagToSiNo(1)
      // text while it is still empty.
      Grid->SetTextMatrix(row, cCodComuna, QString::number(LstCurItemDataDef(Grid->ColList(cComuna), -1)));
      if (Grid->TextMatrix(row, cVig).isEmpty()) Grid->SetTextMatrix(row, cVig, FlagToSiNo(1));
      break;
    case cSucursal:
      text = text.trimmed();
      break;
    case cTipo:
      // Stores the chosen type's data, which is 0 for the empty entry.
      Grid->SetTextMatrix(row, cTipoNum, QString::number(LstCurItemDataDef(Grid->ColList(cTipo), 0)));
      break;
    case cRolAval:
    case cRolPat: {
      text = text.trimmed();
      // A bad roll keeps its text and the cursor goes back to its cell; ValidaSucursales refuses
      // it at save.
      const bool ok = col == cRolAval ? ChkRolAvaluo(text) : ChkRolPatente(text);
      if (!ok) GridGoCell(Grid, row, col);
      break;
    }
    // Other columns change nothing and leave the row flag as it was.
    default:
      return;
  }
  // Every handled edit marks the row "U", even when the value did not change.
  GridRowFlag(Grid, row, QStringLiteral("U"), cKey, cFlag, true);
  GridGrowRows(Grid, row, 5);
}

// Accepts an empty roll, or two digit groups split at the first hyphen, which are padded on
// success: "123-45" becomes "00123-045". "12345-0" is out of range. "-12", or "12345" with no
// hyphen, falls through to the format message.
bool FrmSucursales::ChkRolAvaluo(QString& text) {
  if (text.isEmpty()) return true;
  const qsizetype p = text.indexOf(QLatin1Char('-'));
  if (p > 0) {
    const QString a = text.left(p), b = text.mid(p + 1);
    if (!SoloDigitos(a) || !SoloDigitos(b)) {
      MsgAviso(QStringLiteral("El Rol de Avalùo sòlo debe tener nùmeros, debe ser del tipo NNNNN-NNN."), MsgStyle::Exclamation);
      return false;
    }
    const long n1 = a.trimmed().toLong(), n2 = b.trimmed().toLong();
    if (n1 >= 1 && n1 <= 99999 && n2 >= 1 && n2 <= 999) {
      text = QStringLiteral("%1-%2").arg(n1, 5, 10, QLatin1Char('0')).arg(n2, 3, 10, QLatin1Char('0'));
      return true;
    }
  }
  MsgAviso(QStringLiteral("El Rol de Avalùo debe ser del tipo NNNNN-NNN."), MsgStyle::Exclamation);
  return false;
}

bool FrmSucursales::ChkRolPatente(QString& text) {
  text = text.toUpper();
  // A branch may have no trade licence of its own: an empty roll is valid.
  if (text.isEmpty()) return true;
  const qsizetype p = text.indexOf(QLatin1Char('-'));
  // Letters are uppercased first, so lowercase ones pass. A hyphen may not open or close the roll,
  // so "-AB" fails. A roll with only letters and digits passes with or without a hyphen, e.g.
  // "ABC123" or "ABCD-1234".
  bool ok = p != 0 && p != text.size() - 1;
  for (qsizetype i = 0; ok && i < text.size(); ++i) {
    const QChar c = text[i];
    ok = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
         c == QLatin1Char('-');
  }
  if (!ok)
    MsgAviso(QStringLiteral("El Rol de Patente sòlo debe tener letras o nùmeros y debe ser del tipo XXXX-XXXX."), MsgStyle::Exclamation);
  return ok;
}

bool FrmSucursales::ValidaSucursales() {
  // Row 0 is the title row, so data rows start at 1.
  const int rows = Grid->Rows();
  auto marcada = [this](int r) { return Grid->TextMatrix(r, cFlag) == QLatin1String("D"); };
  // Check pass. Rows marked for deletion take no part: their head office and
  // their names go with them.
  int matrices = 0;
  for (int r = 1; r < rows; ++r) {
    if (marcada(r)) continue;
    // Head offices are counted on every unmarked row, saved or not. The second one found stops the
    // check.
    if (NumCelda(Grid->TextMatrix(r, cTipoNum)) == 1 && ++matrices > 1) {
      MsgAviso(QStringLiteral("Debe haber sólo una casa matriz."), MsgStyle::Information);
      GridGoCell(Grid, r, cTipo);
      return false;
    }
    const QString flag = Grid->TextMatrix(r, cFlag);
    // Rows whose flag is neither "I" nor "U" skip the remaining checks.
    if (flag != QLatin1String("I") && flag != QLatin1String("U")) continue;
    const QString nombre = Grid->TextMatrix(r, cSucursal).trimmed();
    if (nombre.isEmpty() || Grid->TextMatrix(r, cTipo).trimmed().isEmpty()) {
      MsgAviso(QStringLiteral("Falta el nombre de la sucursal y/o el tipo."), MsgStyle::Exclamation);
      GridGoCell(Grid, r, cSucursal);
      return false;
    }
    QString aval = Grid->TextMatrix(r, cRolAval);
    // The rolls are checked on copies, so the cells keep the text as typed.
    if (!ChkRolAvaluo(aval)) {
      GridGoCell(Grid, r, cRolAval);
      return false;
    }
    QString pat = Grid->TextMatrix(r, cRolPat);
    if (!ChkRolPatente(pat)) {
      GridGoCell(Grid, r, cRolPat);
      return false;
    }
    const QString rAval = Grid->TextMatrix(r, cRolAval).trimmed(), rPat = Grid->TextMatrix(r, cRolPat).trimmed();
    // A name repeated in any other unmarked row blocks the save. Repeated rolls only inform, once
    // per matching row, and the check goes on.
    for (int k = 1; k < rows; ++k) {
      if (k == r || marcada(k)) continue;
      if (Grid->TextMatrix(k, cSucursal).trimmed().compare(nombre, Qt::CaseInsensitive) == 0) {
        MsgAviso(QStringLiteral("La sucursal '") + nombre + QStringLiteral("' está repetida."), MsgStyle::Exclamation);
        GridGoCell(Grid, r, cSucursal);
        return false;
      }
      if (!rAval.isEmpty() && Grid->TextMatrix(k, cRolAval).trimmed().compare(rAval, Qt::CaseInsensitive) == 0)
        MsgAviso(QStringLiteral("El Rol de Avalúo '") + rAval + QStringLiteral("' está repetido."), MsgStyle::Information);
      if (!rPat.isEmpty() && Grid->TextMatrix(k, cRolPat).trimmed().compare(rPat, Qt::CaseInsensitive) == 0)
        MsgAviso(QStringLiteral("El Rol de Patente '") + rPat + QStringLiteral("' está repetido."), MsgStyle::Information);
    }
  }
  // If no unmarked row has type 1, saving is refused.
  if (matrices == 0) {
    MsgAviso(QStringLiteral("Debe haber al menos una casa matriz."), MsgStyle::Information);
    return false;
  }

  return true;
}

bool FrmSucursales::SaveSucursales() {
  // The writer is given idEmpresa as a fixed field with the open company's id; idSucursal is the
  // key field.
  const MesGridEscritor e{.tabla = QStringLiteral("Sucursales"), .camposFijos = {QStringLiteral("idEmpresa")},
                          .valoresFijos = {QVariant(static_cast<qlonglong>(gIdEmpresa))},
                          .campoId = QStringLiteral("idSucursal")};
  // Guarda applies the privilege and ValidaSucursales. On false the window stays open with its
  // edits.
  if (!mg_->Guarda(e, {.privilegio = PrivAdmDatosBasicos, .valida = [this] { return ValidaSucursales(); }})) return false;
  accept();
  return true;
}

void FrmSucursales::Eliminar() {
  if (!ChkPrivUsuario(PrivAdmDatosBasicos)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  const int row = Grid->Row();
  // The title row has nothing to delete.
  if (row < Grid->FixedRows()) return;
  const long key = NumCelda(Grid->TextMatrix(row, cKey));
  // A row that was never saved has no key, so it cannot be marked here.
  if (key <= 0) return;
  // Any salary row that names this premises blocks the deletion. The month shown comes from the
  // first row returned.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT AnoMes FROM Sueldos WHERE idEmpresa=? And idSucursal=?"),
                          {QVariant(static_cast<qlonglong>(gIdEmpresa)), QVariant(static_cast<qlonglong>(key))});
  if (!rs) return;
  if (!rs->Eof()) {
    const long anoMes = FldVal(rs, 0).toLongLong();
    CloseRs(rs);
    MsgAviso(QStringLiteral("No es posible eliminar esta Sucursal. Hay sueldos asociados en ") + FmtAnoMes(anoMes, 0) +
                 QStringLiteral("."),
             MsgStyle::Exclamation);
    return;
  }
  CloseRs(rs);
  if (MsgAviso(QStringLiteral("¿Está seguro que desea elimnar esta sucursal?"), MsgStyle::YesNo + MsgStyle::Question + MsgStyle::DefaultButton2) != 6) return;
  // Only marks the row "D"; nothing is written until Aceptar saves.
  GridRowFlag(Grid, row, QStringLiteral("D"), cKey, cFlag, true);
}

int ShowFrmSucursales(QWidget* parent) {
  FrmSucursales f(parent);
  f.exec();
  // The result is QDialog::Accepted only after a successful save.
  return f.result();
}
