/*
 * Builds and drives the "Contratos Masivos" dialog: a grid of contract rows for the employees
 * hired between two dates, edited through a MesGrid frame whose hooks (AntesEditar, ValidaEdit,
 * ToggleHecho) route each column to a picker, a dialog, a list, a toggle or a typed check
 * according to its kind in ContrMasivCols. LoadGrid fills the grid from ContrMasivCarga, SaveGrid
 * checks the flagged rows and writes them through MesGrid::Graba, and ExportCsv writes the file
 * from the visible cells. The shared state is two flags, pendBuscar_ and pendGuardar_, changed
 * only through SetPendBuscar and SetPendGuardar, which both call Botones to enable Buscar, Guardar
 * and Exportar and to lock the dates.
 */
#include "FrmContrMasiv.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "ContrMasiv.h"
#include "Controls.h"
#include "CursorEspera.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "FechaTxt.h"
#include "FrmCalendar.h"
#include "FrmInputText.h"
#include "FrmSelComuna.h"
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
#include "RegFiles.h"

namespace {
const QString kFechasInvalidas = QStringLiteral("Fechas inválidas.");

}  // namespace

FrmContrMasiv::FrmContrMasiv(QWidget* parent) : QDialog(parent) {
  MesGridVentana w = ArmaMesGridVentana(this, QStringLiteral("FrmContrMasiv"), QStringLiteral("Contratos Masivos para la DT"),
                                        false, {{"bt_Save", "Guardar"}, {"bt_Export", "Exportar"}},
                                        {{"bt_Close", "Cerrar"}}, {}, false, true);
  Grid = w.grid;
  bt_Save = w.arriba[0];
  bt_Export = w.arriba[1];
  bt_Close = w.abajo[0];

  // The range of hire dates, "Buscar" and "Copiar" above the grid.
  auto* fila = new QHBoxLayout;
  // Two identical groups, index 0 for the start of the range and 1 for its end; each box's focus
  // handlers run only while it is not locked, and Botones locks it while changes are pending.
  for (int i = 0; i < 2; ++i) {
    fila->addWidget(new Label(QStringLiteral("Label1(%1)").arg(i), i == 0 ? QStringLiteral("Fecha Contrato:")
                                                                          : QStringLiteral("hasta:"),
                              this));
    Tx_Fecha[i] = new TextBox(QStringLiteral("Tx_Fecha(%1)").arg(i), this);
    Tx_Fecha[i]->SetKeyFilter(KeyFiltFecha);
    Tx_Fecha[i]->setMaximumWidth(TwipsToPx(1400));
    fila->addWidget(Tx_Fecha[i]);
    Bt_Fecha[i] = new CommandButton(QStringLiteral("Bt_Fecha(%1)").arg(i), QStringLiteral("v"), this);
    Bt_Fecha[i]->SetStyle(1);
    Bt_Fecha[i]->setFixedWidth(22);
    fila->addWidget(Bt_Fecha[i]);
    fila->addSpacing(12);
    TextBox* t = Tx_Fecha[i];
    connect(t, &TextBox::GotFocus, this, [t] {
      if (!t->Locked()) DateTxtGotFocus(t);
    });
    connect(t, &TextBox::LostFocus, this, [t] {
      if (!t->Locked()) DateTxtLostFocus(t, false);
    });
    connect(Bt_Fecha[i], &QPushButton::clicked, this, [this, i] {
      FrmCalendar cal(this);
      // A date picked in the calendar (result 1) marks a new search pending so Buscar is enabled;
      // any other result clears that mark.
      SetPendBuscar(cal.TxSelDate(Tx_Fecha[i], true, false) == 1);
    });
  }
  bt_Buscar = new CommandButton(QStringLiteral("bt_Buscar"), QStringLiteral("Buscar"), this);
  fila->addWidget(bt_Buscar);
  fila->addStretch();
  Bt_CopyExcel = new CommandButton(QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar"), this);
  Bt_CopyExcel->setToolTip(QStringLiteral("Copiar Excel"));
  fila->addWidget(Bt_CopyExcel);
  w.columna->insertLayout(0, fila);
  tx_Info = new TextBox(QStringLiteral("tx_Info"), this);
  tx_Info->SetLocked(true);
  w.columnaGrid->addWidget(tx_Info);
  Grid->setMinimumHeight(TwipsToPx(3000));
  resize(1100, 600);

  connect(bt_Buscar, &QPushButton::clicked, this, [this] {
    if (pendGuardar_) return;  // a load would drop the pending changes
    CursorEspera reloj;
    // Lets the wait cursor appear before the load starts.
    QCoreApplication::processEvents();
    LoadGrid();
  });
  connect(bt_Save, &QPushButton::clicked, this, [this] {
    if (SaveGrid()) SetPendGuardar(false);
  });
  connect(bt_Export, &QPushButton::clicked, this, [this] {
    if (pendGuardar_ || pendBuscar_) return;
    // The button stays off while exporting; once the wait cursor's scope closes, Botones sets it
    // again from the two flags.
    bt_Export->setEnabled(false);
    {
      CursorEspera reloj;
      QCoreApplication::processEvents();
      ExportCsv();
    }
    Botones();
  });
  connect(Bt_CopyExcel, &QPushButton::clicked, this, &FrmContrMasiv::Copiar);
  connect(Grid, &FEd3Grid::RowColChange, this, [this] { tx_Info->SetText(GridCellCaption(Grid)); });

  // Load.
  SetupGrid();
  // The window opens on the last 30 days, from today minus 30 to today.
  const long hoy = HoyDayNum();
  SetDateTxt(Tx_Fecha[0], hoy - 30, QStringLiteral("dd mmm yyyy"));
  SetDateTxt(Tx_Fecha[1], hoy, QStringLiteral("dd mmm yyyy"));
  // This value is handed to ContrMasivCarga on every load.
  codDT2Empresa_ = -222;
  Botones();
  LoadGrid();
  MakeDirSafe(gAppPath + QStringLiteral("/ContrMasiv"), true);
}

FrmContrMasiv::~FrmContrMasiv() = default;

void FrmContrMasiv::SetupGrid() {
  Grid->SetCols(kCmColsGrid);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(1);
  Grid->SetRows(30);
  GridStdAlign(Grid, false);
  // The header row is three times the normal height so wrapped column names fit.
  Grid->SetRowHeight(0, Grid->RowHeight(0) * 3);
  Grid->FlxGrid()->SetWordWrap(true);
  // Only the first kCmCampos columns are shown, 1200 twips wide; every later column gets width 0.
  for (int c = 0; c < kCmColsGrid; ++c) Grid->SetColWidth(c, c < kCmCampos ? 1200 : 0);
  FileCols();
  // These lists, like those of the loop below, are filled from ContrMasivLista of their column,
  // keeping each item's code with its text.
  for (int c : {34, 37, 40, 43, 46}) HaberesList(c);
  for (int c : {36, 39, 42, 45, 48}) PeriodosList(c);
  for (int c : {49, 51, 52, 54, 53, 55, 59, 63, 68, 97})
    for (const CmItem& it : ContrMasivLista(c)) LstAddItem(Grid->ColList(c), it.texto, it.codigo, false);

  // Editing: the frame keeps the row flags and the toggles; the columns'
  // own editors and checks are the hooks below.
  mg_ = std::make_unique<MesGrid>(Grid, kCmColId, kCmColFlag);
  mg_->PrimeraColOculta = kCmCampos;
  mg_->FilasNuevas = 0;
  // Columns 0 and 1 and any row without an employee are never editable, so the blank row of an
  // empty load stays untouched.
  mg_->PuedeEditarFila = [this](int row, int col) {
    return col >= 2 && col < kCmCampos && !Grid->TextMatrix(row, kCmColEmpl).trimmed().isEmpty();
  };
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  mg_->ToggleHecho = [this](int, int) { SetPendGuardar(true); };
  const auto& cols = ContrMasivCols();
  for (int c = 0; c < kCmCampos; ++c) {
    switch (cols[c].tipo) {
      case CmTipo::SiNo: mg_->SetToggle(c, MesGrid::Toggle{0, QString(), true}); break;
      case CmTipo::Rut: mg_->FiltroTecla(c, KeyFiltRut); break;
      case CmTipo::Monto: mg_->FiltroTecla(c, KeyFiltEntero); break;
      case CmTipo::Fecha: mg_->FiltroTecla(c, KeyFiltFecha); break;
      case CmTipo::Hora: mg_->FiltroTecla(c, KeyFiltHora); break;
      default: break;
    }
  }
  // Column 62 takes only integers as well, whatever its kind in the table.
  mg_->FiltroTecla(62, KeyFiltEntero);
  mg_->LlenaAlCrecer(0);
  Grid->SetListKeepsSelection(true);  // list cells hold the item's code
  // Without the right to change personal data the records are only shown.
  Grid->SetReadOnly(!ChkPrivUsuario(PrivAdmEmpleados));
}

void FrmContrMasiv::FileCols() {
  fileCols_.clear();
  for (const CmCol& c : ContrMasivCols()) fileCols_ << c.nombre;
  // fileCols_ keeps the names as given; the header shows them with '_' turned into spaces, e.g.
  // "A_B" as "A B", and ExportCsv takes its headings from this row.
  for (int c = 0; c < kCmCampos; ++c) Grid->SetTextMatrix(0, c, QString(fileCols_[c]).replace(QLatin1Char('_'), QLatin1Char(' ')));
}

void FrmContrMasiv::HaberesList(int col) {
  for (const CmItem& it : ContrMasivLista(col)) LstAddItem(Grid->ColList(col), it.texto, it.codigo, false);
}

void FrmContrMasiv::PeriodosList(int col) {
  for (const CmItem& it : ContrMasivLista(col)) LstAddItem(Grid->ColList(col), it.texto, it.codigo, false);
}

void FrmContrMasiv::Botones() {
  // Buscar needs a new range and no unsaved changes; Exportar needs a loaded grid and no unsaved
  // changes, so the file always reflects stored data.
  bt_Buscar->setEnabled(pendBuscar_ && !pendGuardar_);
  bt_Export->setEnabled(!pendBuscar_ && !pendGuardar_);
  bt_Save->setEnabled(pendGuardar_);
  for (int i = 0; i < 2; ++i) {
    TxtSetLocked(Tx_Fecha[i], pendGuardar_);
    Bt_Fecha[i]->setEnabled(!pendGuardar_);
  }
}

void FrmContrMasiv::SetPendBuscar(bool on) {
  pendBuscar_ = on;
  Botones();
}

void FrmContrMasiv::SetPendGuardar(bool on) {
  pendGuardar_ = on;
  Botones();
}

// Returns how the grid edits the cell: EditNone when the change was made here in a dialog,
// otherwise the list or text editor with maxLen set.
int FrmContrMasiv::AntesEditar(int row, int col, int& maxLen) {
  const CmCol& c = ContrMasivCols()[col];
  switch (c.tipo) {
    case CmTipo::Comuna: {
      FrmSelComuna sel(this);
      int32_t codComuna = 0, codDT = 0;
      // The cell holds the commune's DT code, passed to the picker as its starting value.
      int16_t codDT2 = static_cast<int16_t>(EnteroTxt(Grid->TextMatrix(row, col)));
      if (sel.FSelect(codComuna, codDT, codDT2) == 1) {
        if (codDT2 > 0) {
          Grid->SetTextMatrix(row, col, QString::number(codDT2));
        } else {
          MsgAviso(QStringLiteral("Falta ingresar el código de la comuna seleccionada, debe ingresarlo en el menú "
                                  "Mantención."),
                   MsgStyle::Exclamation);
          Grid->SetTextMatrix(row, col, QString());
          GridGoCell(Grid, row, col);
        }
        // Both outcomes, a code or a cleared cell, mark the row changed and saving pending.
        mg_->MarcaFila(row);
        SetPendGuardar(true);
      }
      return FEd3Grid::EditNone;
    }
    case CmTipo::Largo: {
      FrmInputText dlg(this);
      QString texto = Grid->TextMatrix(row, col);
      // Titled by the column heading and limited to the column's length; only an accepted dialog
      // (1) changes the cell.
      if (dlg.FEdit(Grid->TextMatrix(0, col), texto, c.maxLen) == 1) {
        Grid->SetTextMatrix(row, col, texto);
        mg_->MarcaFila(row);
        SetPendGuardar(true);
      }
      return FEd3Grid::EditNone;
    }
    case CmTipo::Lista: {
      const QString cel = Grid->TextMatrix(row, col).trimmed();
      // Preselects the item whose code the cell holds; an empty cell selects nothing (-1).
      LstSelItemData(Grid->ColList(col), cel.isEmpty() ? -1 : EnteroTxt(cel));
      return FEd3Grid::EditList;
    }
    case CmTipo::Texto:
      // A length obtained by the last load in colMaxLen_ wins over the table's.
      maxLen = colMaxLen_.count(col) ? colMaxLen_[col] : c.maxLen;
      return FEd3Grid::EditText;
    case CmTipo::Rut:
    case CmTipo::Monto:
    case CmTipo::Fecha:
    case CmTipo::Numero:
    case CmTipo::Hora: maxLen = c.maxLen; return FEd3Grid::EditText;
    default: return FEd3Grid::EditNone;
  }
}

bool FrmContrMasiv::ValidaEdit(int row, int col, QString& text) {
  // Set before the check, so even a rejected edit leaves Guardar enabled.
  SetPendGuardar(true);
  if (ContrMasivCols()[col].tipo == CmTipo::Lista) {
    ComboBox* lst = Grid->ColList(col);
    // List cells store the item's code, not its text; nothing selected leaves the cell empty.
    text = lst->ListIndex() >= 0 ? QString::number(LstCurItemDataDef(lst, 0)) : QString();
    return true;
  }
  QString msg;
  // A refusal shows its message only when ContrMasivValida supplied one.
  if (ContrMasivValida(col, text, msg)) return true;
  if (!msg.isEmpty()) MsgAviso(msg, MsgStyle::Exclamation);
  // Rut columns are refused without moving the cursor back to the cell.
  if (ContrMasivCols()[col].tipo != CmTipo::Rut) GridGoCell(Grid, row, col);
  return false;
}

// The visible cells of a row in column order, the shape taken by ContrMasivValores,
// ContrMasivColacionOk and ContrMasivEscribe.
QStringList FrmContrMasiv::Celdas(int row) const {
  QStringList c;
  for (int i = 0; i < kCmCampos; ++i) c << Grid->TextMatrix(row, i);
  return c;
}

void FrmContrMasiv::LoadGrid() {
  const long desde = GetDateTxt(Tx_Fecha[0], false);
  const long hasta = GetDateTxt(Tx_Fecha[1], false);
  // A value under 1000 means an empty or unreadable box; a start after the end is refused too, and
  // the grid is left as it was.
  if (desde < 1000 || hasta < 1000 || desde > hasta) {
    MsgAviso(kFechasInvalidas, MsgStyle::Exclamation);
    Tx_Fecha[0]->setFocus();
    return;
  }
  std::vector<CmFila> filas;
  // Also refreshes colMaxLen_. The grid is rebuilt from whatever rows came back even when the load
  // fails.
  const bool ok = ContrMasivCarga(desde, hasta, codDT2Empresa_, filas, colMaxLen_);
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  const int primera = Grid->FixedRows();
  // Shrinking to the header first drops every old row, then one row per record is added with at
  // least one: 3 records give rows 1 to 3, none gives a single blank row 1.
  Grid->SetRows(primera);
  Grid->SetRows(primera + std::max<int>(1, static_cast<int>(filas.size())));
  // The first data row is cleared in every column, hidden ones too, so an empty result keeps no
  // stale ids.
  for (int c = 0; c < kCmColsGrid; ++c) Grid->SetTextMatrix(primera, c, QString());
  for (std::size_t i = 0; i < filas.size(); ++i) {
    const int r = primera + static_cast<int>(i);
    for (int c = 0; c < kCmCampos; ++c) Grid->SetTextMatrix(r, c, filas[i].celdas[c]);
    Grid->SetTextMatrix(r, kCmColEmpl, filas[i].idEmpl);
    Grid->SetTextMatrix(r, kCmColId, filas[i].idContr);
    // An empty flag means no freshly loaded row counts as changed.
    Grid->SetTextMatrix(r, kCmColFlag, QString());
  }
  GridFillRows(Grid, 0);
  Grid->SetTopRow(primera);
  Grid->SetRow(primera);
  Grid->SetRedraw(true);
  mg_->Cargando = false;
  // After a failed load the search stays pending, so Buscar remains available.
  if (ok) SetPendBuscar(false);
}

bool FrmContrMasiv::SaveGrid() {
  if (!ChkPrivUsuario(PrivAdmEmpleados)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  // An open edit is committed first so its value is saved; a refused commit stops the save.
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  // Every changed row is checked before anything is written.
  int marcadas = 0;
  for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
    // Only flagged rows with a positive employee id are saved.
    if (mg_->Flag(r).isEmpty() || EnteroTxt(Grid->TextMatrix(r, kCmColEmpl)) <= 0) continue;
    ++marcadas;
    // Every flagged row is checked before any write; the first failing row is selected and nothing
    // is stored.
    if (!ContrMasivColacionOk(Celdas(r))) {
      MsgAviso(QStringLiteral("La suma de los tiempos de colación Imputable y No Imputable no puede ser mayor que el "
                              "tiempo de colación."),
               MsgStyle::Exclamation);
      GridSelRow(Grid, r, true);
      return false;
    }
  }
  // Nothing flagged counts as success, so the caller clears the pending state.
  if (marcadas == 0) return true;
  const QString update = ContrMasivSqlUpdate();
  bool ok = false;
  {
    CursorEspera reloj;
    ok = mg_->Graba(
        kCmColEmpl,
        [this, &update](int r, const QString& flag, long& nueva) {
          const long e = EnteroTxt(Grid->TextMatrix(r, kCmColEmpl));
          if (e <= 0) return true;
          long id = EnteroTxt(Grid->TextMatrix(r, kCmColId));
          // An "I" row first gets a ContrMasiv record for the company and employee, whose idContr
          // then keys the update; a failed insert stores the database error, or a generic text, in
          // Falla and stops.
          if (flag == QLatin1String("I")) {
            id = InsertOutputId(gDbConn,
                                QStringLiteral("INSERT INTO ContrMasiv ( idEmpresa, idEmpl ) VALUES (") +
                                    QString::number(gIdEmpresa) + QLatin1Char(',') + QString::number(e) +
                                    QLatin1Char(')'),
                                QStringLiteral("idContr"), false);
            if (id <= 0) {
              mg_->Falla = gDbErrDesc.trimmed().isEmpty() ? QStringLiteral("Error de base de datos.") : gDbErrDesc.trimmed();
              return false;
            }
            nueva = id;
          }
          QVariantList v = ContrMasivValores(Celdas(r));
          // Contract id, company and employee follow the cell values in this order, matching the
          // update's parameters.
          v << QVariant(static_cast<qlonglong>(id)) << QVariant(static_cast<qlonglong>(gIdEmpresa))
            << QVariant(static_cast<qlonglong>(e));
          return mg_->Ejecuta(update, v, true);
        },
        {});
  }
  // Shows the failure text that the callback or Graba stored.
  if (!ok) mg_->MuestraFalla();
  return ok;
}

QString FrmContrMasiv::RutaArchivo() const {
  // The path depends on the company RUT and the start date only; the end date plays no part.
  return ContrMasivRuta(gAppPath, gEmprRut, GetDateTxt(Tx_Fecha[0], false));
}

bool FrmContrMasiv::ExportCsv() {
  if (!ChkPrivUsuario(PrivAdmEmpleados)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  // Only the start date is checked, since only it shapes the path.
  if (GetDateTxt(Tx_Fecha[0], false) < 1000) {
    MsgAviso(kFechasInvalidas, MsgStyle::Exclamation);
    Tx_Fecha[0]->setFocus();
    return false;
  }
  const QString ruta = RutaArchivo();
  MakeDirSafe(QFileInfo(ruta).absolutePath(), true);
  QStringList encabezados;
  for (int c = 0; c < kCmCampos; ++c) encabezados << Grid->TextMatrix(0, c);
  std::vector<QStringList> filas;
  for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
    // Rows are taken up to the first one without an employee, so an empty load passes no rows.
    if (Grid->TextMatrix(r, kCmColEmpl).trimmed().isEmpty()) break;
    filas.push_back(Celdas(r));
  }
  QString error;
  if (!ContrMasivEscribe(ruta, encabezados, filas, error)) {
    MsgAviso(error, MsgStyle::Exclamation);
    return false;
  }
  // With no rows the call reports success without offering to open the folder.
  if (filas.empty()) return true;
  if (MsgAviso(QStringLiteral("Se generó el archivo\r\n") + QDir::toNativeSeparators(ruta) +
                   QStringLiteral("\r\n¿Desea abrir la carpeta?"),
               MsgStyle::YesNo + MsgStyle::Question) == MsgResult::Yes)
    OpenFolderShell(this, ruta, true);
  return true;
}

QString FrmContrMasiv::TituloCopia() const {
  // The window title, then a line "Contratos" with the two date texts, separated by tabs.
  return windowTitle() + QStringLiteral("\r\nContratos\t") + Tx_Fecha[0]->Text() + QLatin1Char('\t') +
         Tx_Fecha[1]->Text();
}

void FrmContrMasiv::Copiar() { GridToClipboard(Grid, TituloCopia(), false, false); }

// Runs the dialog modally and returns its exec result.
int ShowFrmContrMasiv(QWidget* parent) {
  FrmContrMasiv f(parent);
  return f.exec();
}
