/*
 * Edits one month's split of each employee's share among advanced cost centres. Each grid row is
 * an employee with up to ten blocks of six columns (centre id, centre text, picker, percentage,
 * flag, stored line id). MesGrid handles the store, flags and versions, and MesVentana handles the
 * month search, closure and deletion; this class supplies their callbacks. LoadPartCC fills the
 * rows from the month, or from the previous one for a copy, and records each employee's stored
 * line ids. AntesEditar and ValidaEdit control editing, setting block flags and the row total.
 * SavePartCC checks totals and hidden lines, then MesGrid's Graba writes changed rows through
 * GrabaFila and runs the setting update and the replacement deletions.
 */
#include "FrmPartCCostos.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "BorraLiq.h"
#include "CCostosAdvCfg.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "FEd3Grid.h"
#include "Fechas.h"
#include "FrmTrCCostosAdv.h"
#include "GrabaTx.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "MesVentana.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PrintSurface.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "TxtCtl.h"

namespace {
const QString kTitulo = QStringLiteral("Ingreso de Participaciones por Centro de Costo");
// Ten blocks per employee. The same limit appears in HayDemasiadasLineas' Count(*) > ? and in its
// message.
constexpr int kBloques = 10;
constexpr long kAzul = 0xFF0000;  // RGB 0, 0, 255
}  // namespace

FrmPartCCostos::FrmPartCCostos(QWidget* parent) : QDialog(parent) {
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmPartCCostos"), kTitulo, true,
      {{QStringLiteral("Bt_Copy"), QStringLiteral("&Copiar mes anterior")},
       {QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")},
       {QStringLiteral("Bt_CCostos"), QStringLiteral("Centros de Costo")},
       {QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir")},
       {QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar")}},
      {{QStringLiteral("bt_Aceptar"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}},
      MesBusquedaOpc{.conCalculadora = true}, false, true);
  // The indexes into arriba and abajo follow the order of the button lists passed above.
  // Reordering either list means changing these assignments.
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Bt_Copy = w.arriba[0];
  bt_Del = w.arriba[1];
  Bt_CCostos = w.arriba[2];
  bt_Prt = w.arriba[3];
  Bt_CopyExcel = w.arriba[4];
  bt_Aceptar = w.abajo[0];
  bt_Cerrar = w.abajo[1];
  bt_Del->setToolTip(QStringLiteral("Eliminar registro seleccionado"));
  Bt_CopyExcel->setToolTip(QStringLiteral("Copiar Excel"));
  // The name and position filters, before the search button.
  auto* fl = qobject_cast<QHBoxLayout*>(w.barra.marco->layout());
  // Every insertWidget uses the same pos, so each insert pushes the earlier ones right. The bar
  // ends up as Nombre label, Nombre box, Cargo label, Cargo box, then the search button.
  const int pos = fl->indexOf(bt_Buscar);
  Tx_Nombre = new TextBox(QStringLiteral("Tx_Nombre"), w.barra.marco);
  Tx_Nombre->setToolTip(QStringLiteral("Para buscar ingrese apellido(s), nombre(s) o parte de ellos. Dejar en blanco para "
                                       "listar todos."));
  Tx_Nombre->setMinimumWidth(TwipsToPx(2000));
  Tx_Cargo = new TextBox(QStringLiteral("Tx_Cargo"), w.barra.marco);
  Tx_Cargo->setToolTip(QStringLiteral("Para buscar ingrese cargo o parte de él. Dejar en blanco para listar todos."));
  Tx_Cargo->setMinimumWidth(TwipsToPx(1500));
  fl->insertWidget(pos, Tx_Cargo);
  fl->insertWidget(pos, new Label(QStringLiteral("Label_Cargo"), QStringLiteral("Cargo:"), w.barra.marco));
  fl->insertWidget(pos, Tx_Nombre);
  fl->insertWidget(pos, new Label(QStringLiteral("Label_Nombre"), QStringLiteral("Nombre:"), w.barra.marco));
  // Under the grid: the current cell's whole text and the number of blocks.
  auto* pie = new QHBoxLayout;
  Tx_CurrCell = new TextBox(QStringLiteral("Tx_CurrCell"), this);
  pie->addWidget(Tx_CurrCell, 1);
  pie->addWidget(new Label(QStringLiteral("Lb_NCCostos(0)"), QStringLiteral("Ver "), this));
  Cb_NCCostos = new ComboBox(QStringLiteral("Cb_NCCostos"), this);
  pie->addWidget(Cb_NCCostos);
  pie->addWidget(new Label(QStringLiteral("Lb_NCCostos(1)"), QStringLiteral("centros de costo por empleado"), this));
  w.columnaGrid->addLayout(pie);
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.botones->addWidget(La_nRec);
  w.botones->addSpacing(Tx_CurrCell->sizeHint().height() + w.columnaGrid->spacing());
  Grid->setMinimumHeight(TwipsToPx(2500));
  resize(1150, 600);

  // The MesGrid is keyed by the employee id column PC_IDEMPL and keeps the row flag in PC_FLAG.
  mg_ = std::make_unique<MesGrid>(Grid, PC_IDEMPL, PC_FLAG);
  // A grid row is an employee; each of its blocks is a stored line of the
  // store, written by GrabaFila (the frame's row writer takes one line a row).
  mg_->DefineAlmacen({.tabla = &TablaEmplCCostosAdv(), .origen = kTitulo});
  mg_->MsgCerrado = QString::fromUtf8("No puede modificar participaciones, porque ya han sido utilizadas para la emisión "
                                      "de reportes o el período aún no ha sido creado.");
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  // Any accepted edit fixes the filters, so a new search cannot replace rows that hold pending
  // changes.
  mg_->EditAceptado = [this](int, int) { LockFiltros(); };
  mg_->LlenaAlCrecer(3);
  // A copy's replaced employees lose the month's lines first, in the save's transaction.
  mg_->BorraReemplazo = [this](const QList<long>& ids) { return BorraLineasLeidas(ids); };
  for (int k = 0; k < kBloques; ++k) {
    // The key is lowered, passed through the code filter, then upper-cased. Whatever case is typed
    // ends up upper-case, which suits the Upper(Nombre) lookup in ValidaEdit.
    mg_->FiltroTecla(Col(k, B_CCOSTO), [](int& key) {
      key = KeyCodeOf(KeyCharOf(key).toLower());
      KeyFilterCodigo(key);
      KeyMayuscula(key);
    });
    mg_->FiltroTecla(Col(k, B_PORC), KeyFiltDecimal);
  }

  MesVentanaOpc opc;
  opc.colEmpl = PC_EMPL;
  opc.colTest = PC_EMPL;
  opc.botonesEscritura = {QStringLiteral("bt_Aceptar"), QStringLiteral("Bt_Copy"), QStringLiteral("bt_Del")};
  opc.botonesLibres = {QStringLiteral("bt_Prt"), QStringLiteral("bt_Calculadora")};
  opc.eliminaCerradoPrimero = true;
  opc.msgEliminaCerrado = QString::fromUtf8("No puede eliminar registros de participación, porque ya han sido utilizados "
                                            "para la emisión de reportes o el período aún no ha sido creado.");
  // The question lists the non-empty employee names among the selected rows, stopping at the
  // grid's last row.
  opc.pregunta = [this](int primera, int n) {
    QStringList nombres;
    for (int r = primera; r < primera + n && r < Grid->Rows(); ++r)
      if (!Grid->TextMatrix(r, PC_EMPL).trimmed().isEmpty()) nombres << Grid->TextMatrix(r, PC_EMPL);
    return QString::fromUtf8("¿Está seguro de eliminar el detalle de participación por centro de costo de ") +
           nombres.join(QStringLiteral(", ")) + QStringLiteral(" ?");
  };
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  // A month in which some employee has more than ten lines is refused before loading. The grid is
  // cut to its fixed rows and the frame is told not to load.
  mv_->AntesDeCargar = [this](long anoMes) {
    if (HayDemasiadasLineas(anoMes, false)) {
      Grid->SetRows(mg_->FirstRow());
      GridFillRows(Grid, 0);
      return false;
    }
    return true;
  };
  mv_->Carga = [this](bool copia) { LoadPartCC(copia); };
  // The search and the print are this window's own (filters, orientation).
  disconnect(bt_Buscar, &QPushButton::clicked, this, nullptr);
  disconnect(bt_Prt, &QPushButton::clicked, this, nullptr);
  connect(bt_Buscar, &QPushButton::clicked, this, [this] { Buscar(); });
  connect(bt_Prt, &QPushButton::clicked, this, [this] {
    // Printing is skipped when the first data row has no employee, and when the printer dialog
    // returns anything other than 0.
    if (Grid->TextMatrix(mg_->FirstRow(), PC_IDEMPL).trimmed().isEmpty()) return;
    if (ShowPrinterDlg() != 0) return;
    Imprime(Printer());
  });
  connect(Bt_Copy, &QPushButton::clicked, this, [this] { CopiarMesAnterior(); });
  connect(bt_Del, &QPushButton::clicked, this, [this] {
    // Filters are fixed only when the frame reports the deletion done.
    if (mv_->Elimina()) LockFiltros();
  });
  connect(Bt_CCostos, &QPushButton::clicked, this, [this] { FrmTrCCostosAdv::FView(this); });
  connect(bt_Aceptar, &QPushButton::clicked, this, [this] {
    // The window closes only after a successful save and stays open with its edits otherwise.
    if (SavePartCC()) accept();
  });
  connect(Cb_NCCostos, &ComboBox::Click, this, [this] { SetColsPartCC(); });
  // Tx_CurrCell mirrors the current cell. The bounds test guards against a current row or column
  // past the grid's end.
  connect(Grid, &FEd3Grid::RowColChange, this, [this] {
    if (Grid->Row() < Grid->Rows() && Grid->Col() < Grid->Cols())
      Tx_CurrCell->SetText(Grid->TextMatrix(Grid->Row(), Grid->Col()));
  });
  // A filter typed anew may be searched again (until a change fixes them).
  for (TextBox* t : {Tx_Nombre, Tx_Cargo})
    connect(t, &TextBox::Change, this, [this] {
      if (!fijado_) bt_Buscar->setEnabled(true);
    });
  // Changing year or month reopens the filters unless a change already fixed them.
  for (ComboBox* cb : {cb_Ano, cb_Mes})
    connect(cb, &ComboBox::Click, this, [this] { AbreFiltros(); });
  // FSelect also returns code and short name, but only the id and the description reach Picker.
  ElegirCCosto = [this](int32_t& id, QString& descrip) {
    QString codigo, nombre;
    return FrmTrCCostosAdv::FSelect(id, codigo, descrip, nombre, true, this);
  };

  // The form's load.
  mv_->Abre();
  // Choices run from 2 to 10 blocks, with the number as item data.
  for (int n = 2; n <= kBloques; ++n) LstAddItem(Cb_NCCostos, QString::number(n), n);
  {
    // The blocker keeps this selection from firing Click, and so SetColsPartCC, before SetupGrid
    // has defined the columns.
    const QSignalBlocker b(Cb_NCCostos);
    LstSelItemData(Cb_NCCostos, gCCostosAdvCfg.VerNCCostosPorEmpl);
  }
  SetupGrid();
  // The window starts as not loaded; Buscar then runs the first search with the empty filters.
  mv_->SetCargado(false);
  Buscar();
}

FrmPartCCostos::~FrmPartCCostos() = default;

void FrmPartCCostos::SetupGrid() {
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  // Every column starts locked. Only Empleado and each block's centre and percentage columns get
  // an editor below.
  std::vector<MesGridCol> cols(PC_NCOLS, MesGridCol{.bloqueada = true});
  cols[PC_EMPL] = MesGridCol{.titulo = QStringLiteral("Empleado"), .ancho = 3000, .alinea = 1, .editor = MesGridCol::Lista};
  // 100,00 in the grid's font needs a little more than the classic 600 twips.
  cols[PC_TOTAL] = MesGridCol{.titulo = QStringLiteral("% Total"), .ancho = 750, .alinea = 7, .bloqueada = true};
  for (int k = 0; k < kBloques; ++k) {
    cols[Col(k, B_CCOSTO)] = MesGridCol{.titulo = QStringLiteral("C. Costo %1").arg(k + 1), .ancho = 1500, .alinea = 1,
                                        .editor = MesGridCol::Texto};
    // The picker column has no title; its cells show ">>".
    cols[Col(k, B_SEL)] = MesGridCol{.ancho = 250, .alinea = 4};
    // A share is the store's Porcentaje: the frame checks what is typed
    // against it when the cell is left, and every share at the save.
    cols[Col(k, B_PORC)] = MesGridCol{.titulo = QStringLiteral("%"), .ancho = 600, .alinea = 7, .editor = MesGridCol::Texto,
                                      .campo = QStringLiteral("Porcentaje")};
  }
  mg_->DefineColumnas(cols);
  SetColsBloques();
}

void FrmPartCCostos::SetColsBloques() {
  for (int k = 0; k < kBloques; ++k) {
    // The block's id, flag and line-id columns have zero width. AntesEditar refuses any zero-width
    // column, so these cannot be edited.
    Grid->SetColWidth(Col(k, B_ID), 0);
    Grid->SetColWidth(Col(k, B_CCOSTO), 1500);
    Grid->SetColAlignment(Col(k, B_CCOSTO), 1);
    Grid->SetTextMatrix(0, Col(k, B_CCOSTO), QStringLiteral("C. Costo %1").arg(k + 1));
    Grid->SetColWidth(Col(k, B_SEL), 250);
    Grid->SetColAlignment(Col(k, B_SEL), 4);
    Grid->SetColWidth(Col(k, B_PORC), 600);
    Grid->SetColAlignment(Col(k, B_PORC), 7);
    Grid->SetTextMatrix(0, Col(k, B_PORC), QStringLiteral("%"));
    Grid->SetColWidth(Col(k, B_FLAG), 0);
    Grid->SetColWidth(Col(k, B_IDLINEA), 0);
  }
  // The ">>" markers are rewritten on rows up to the first one without an employee id.
  for (int r = mg_->FirstRow(); r < Grid->Rows() && !Grid->TextMatrix(r, PC_IDEMPL).isEmpty(); ++r)
    for (int k = 0; k < kBloques; ++k) Grid->SetTextMatrix(r, Col(k, B_SEL), QStringLiteral(">>"));
}

// Groups the month's lines by employee and keeps those with more than kBloques lines; only the
// first such employee is named. soloActivos limits the check to active employees, the only ones a
// copy loads.
bool FrmPartCCostos::HayDemasiadasLineas(long anoMes, bool soloActivos) {
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT e.idEmpl FROM EmplCCostosAdv e INNER JOIN Empleados ON e.IdEmpresa = "
                                         "Empleados.idEmpresa AND e.idEmpl = Empleados.idEmpl WHERE e.IdEmpresa=? AND "
                                         "e.AnoMes=?") +
                              (soloActivos ? QStringLiteral(" AND Empleados.Activo=1") : QString()) +
                              QStringLiteral(" GROUP BY e.idEmpl HAVING Count(*) > ?"),
                          {V(gIdEmpresa), V(anoMes), V(kBloques)});
  // With no such employee, or no result, id is 0 and the month may be shown.
  const long id = rs && !rs->Eof() ? static_cast<long>(FldVal(rs, 0).toLongLong()) : 0;
  CloseRs(rs);
  if (id <= 0) return false;
  MsgAviso(FmtNombrePropio(NombreEmplPorId(id).trimmed()) + QString::fromUtf8(" tiene más de 10 centros de costo en ") +
               FmtAnoMes(anoMes, 0) + QString::fromUtf8("; la ventana no puede mostrar ese mes."),
           MsgStyle::Exclamation);
  return true;
}

void FrmPartCCostos::Buscar() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The filters are captured here. LoadPartCC reads filtroNombre_ and filtroCargo_, not the boxes,
  // so text typed after a search matters only at the next Buscar.
  filtroNombre_ = Tx_Nombre->Text().trimmed();
  filtroCargo_ = Tx_Cargo->Text().trimmed();
  mv_->Buscar();
  AbreFiltros();
  QApplication::restoreOverrideCursor();
}

void FrmPartCCostos::AbreFiltros() {
  // Whatever the privilege the filters stay free until a change fixes them.
  if (fijado_) return;
  TxtSetLocked(Tx_Nombre, false);
  TxtSetLocked(Tx_Cargo, false);
  Tx_Nombre->setEnabled(true);
  Tx_Cargo->setEnabled(true);
}

void FrmPartCCostos::LockFiltros() {
  // Once fijado_ is set, AbreFiltros returns at once and the boxes' Change handler no longer
  // re-enables the search.
  fijado_ = true;
  mv_->FijaFiltro();
  TxtSetLocked(Tx_Nombre, true);
  TxtSetLocked(Tx_Cargo, true);
  bt_Buscar->setEnabled(false);
}

void FrmPartCCostos::LoadPartCC(bool copia) {
  const long mes = mg_->AnoMesBuscado;
  // The key is split into year and month, mes / 100 and mes % 100, to ask for the previous month:
  // Y*100 + 3 gives (Y, 3).
  const long origen = copia ? AnoMesPrevio(static_cast<int16_t>(mes / 100), static_cast<int16_t>(mes % 100)) : mes;
  const QString nombreExpr = SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
  QString sql = QStringLiteral("SELECT Empleados.IdEmpl, ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", IdEmplCCostoAdv, EmplCCostosAdv.IdCCostoAdv, Porcentaje, CCostosAdv.Descripcion FROM "
                               "(EmplCCostosAdv INNER JOIN Empleados ON EmplCCostosAdv.idEmpresa = Empleados.idEmpresa And "
                               "EmplCCostosAdv.IdEmpl = Empleados.IdEmpl) INNER JOIN CCostosAdv ON "
                               "EmplCCostosAdv.idEmpresa = CCostosAdv.idEmpresa And EmplCCostosAdv.IdCCostoAdv = "
                               "CCostosAdv.IdCCostoAdv WHERE Empleados.idEmpresa=? AND EmplCCostosAdv.AnoMes=?");
  // A copy takes only active employees' lines.
  if (copia) sql += QStringLiteral(" AND Activo=1");
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  if (!filtroNombre_.isEmpty()) sql += QStringLiteral(" AND ") + SqlLikeWords(gDbConn, filtroNombre_, nombreExpr, 3);
  if (!filtroCargo_.isEmpty()) sql += QStringLiteral(" AND ") + SqlLikeWords(gDbConn, filtroCargo_, QStringLiteral("Cargo"), 3);
  // Ordering by employee id keeps each employee's lines consecutive. The loop depends on this,
  // starting a new row only when the id changes; IdEmplCCostoAdv keeps the block order stable
  // between loads.
  sql += QStringLiteral(" ORDER BY ApPaterno, Nombres, ApMaterno, Empleados.IdEmpl, IdEmplCCostoAdv");

  // The previous Cargando value is saved and restored at the end, so a call made during another
  // load leaves the outer state as it was.
  const bool cargando = mg_->Cargando;
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  Grid->SetRows(mg_->FirstRow());
  // A copy keeps lineasLeidas_ from the last normal search. Those are the replaced employees'
  // lines that BorraLineasLeidas deletes at the save.
  if (!copia) lineasLeidas_.clear();
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(gIdEmpresa), V(origen)});
  // fila starts before the first data row, so cierra does nothing until the first employee has
  // been written.
  int fila = mg_->FirstRow() - 1, bloque = 0, n = 0;
  long empl = -1;
  // cierra totals the finished row and raises maxLineas_ to the number of blocks that row filled.
  auto cierra = [&] {
    if (fila >= mg_->FirstRow()) {
      TotalFila(fila);
      maxLineas_ = std::max(maxLineas_, bloque);
    }
  };
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const long id = static_cast<long>(FldVal(rs, 0).toLongLong());
    if (id != empl) {
      cierra();
      empl = id;
      fila = Grid->Rows();
      Grid->SetRows(fila + 1);
      ++n;
      bloque = 0;
      Grid->SetTextMatrix(fila, PC_IDEMPL, QString::number(id));
      Grid->SetTextMatrix(fila, PC_EMPL, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString().trimmed()));
      for (int k = 0; k < kBloques; ++k) Grid->SetTextMatrix(fila, Col(k, B_SEL), QStringLiteral(">>"));
      // A copied row is flagged "U" and each of its blocks "I" without a line id, so the save
      // inserts them as new lines of the current month.
      if (copia) Grid->SetTextMatrix(fila, PC_FLAG, QStringLiteral("U"));
    }
    if (bloque >= kBloques) continue;  // the search refused such a month already
    Grid->SetTextMatrix(fila, Col(bloque, B_ID), QString::number(FldVal(rs, QStringLiteral("IdCCostoAdv")).toLongLong()));
    Grid->SetTextMatrix(fila, Col(bloque, B_CCOSTO), FldVal(rs, QStringLiteral("Descripcion")).toString().trimmed());
    Grid->SetTextMatrix(fila, Col(bloque, B_PORC), FmtMontoRegional(FldVal(rs, QStringLiteral("Porcentaje")).toDouble(), 2));
    if (copia) {
      Grid->SetTextMatrix(fila, Col(bloque, B_FLAG), QStringLiteral("I"));
    } else {
      const long linea = FldVal(rs, QStringLiteral("IdEmplCCostoAdv")).toLongLong();
      Grid->SetTextMatrix(fila, Col(bloque, B_IDLINEA), QString::number(linea));
      // The line's version is recorded so the later write or deletion can require the line to be
      // unchanged.
      mg_->LeeVersionId(linea, rs);
      lineasLeidas_[id] << linea;
    }
    ++bloque;
  }
  CloseRs(rs);
  cierra();
  // The label shows the number of employees loaded, not the number of lines.
  La_nRec->setText(QLatin1Char(' ') + FmtMontoRegional(n, 0));
  GridFillRows(Grid, mv_->FilasVacias());
  SetColsPartCC();
  Grid->SetRedraw(true);
  mg_->Cargando = cargando;
}

void FrmPartCCostos::SetColsPartCC() {
  const int n = static_cast<int>(LstCurItemDataDef(Cb_NCCostos, kBloques));
  // When fewer blocks are chosen than an employee fills, the choice is refused and moved to
  // maxLineas_. For example, with 3 chosen and an employee holding 5 lines, the message shows and
  // the combo moves to 5. The recursive call runs only when the selection actually changed, so it
  // cannot repeat.
  if (n < maxLineas_) {
    MsgAviso(QString::fromUtf8("Cantidad de centros de costo inválido. Hay más de ") + QString::number(n) +
                 QString::fromUtf8(" centros de costo ingresados por empleado."),
             MsgStyle::Exclamation);
    LstSelItemData(Cb_NCCostos, maxLineas_);
    if (LstCurItemDataDef(Cb_NCCostos, kBloques) != n) SetColsPartCC();
    return;
  }
  const bool redraw = Grid->Redraw();
  Grid->SetRedraw(false);
  SetColsBloques();
  // Every column from PC_BLOQUE + 6n to the end is hidden and emptied, header included. With n =
  // 4, the columns of blocks 5 to 10 are hidden and emptied.
  for (int c = PC_BLOQUE + 6 * n; c < PC_NCOLS; ++c) {
    Grid->SetColWidth(c, 0);
    for (int r = 0; r < Grid->Rows(); ++r) Grid->SetTextMatrix(r, c, QString());
  }
  Grid->SetRedraw(redraw);
}

// Block ids are compared as integers. A block cleared by ValidaEdit holds "0", so it never matches
// the positive ids passed in.
bool FrmPartCCostos::OtroBloqueTiene(int r, int bloque, long idCC) const {
  for (int k = 0; k < kBloques; ++k)
    if (k != bloque && EnteroTxt(Grid->TextMatrix(r, Col(k, B_ID))) == idCC) return true;
  return false;
}

int FrmPartCCostos::AntesEditar(int r, int c, int& maxLen) {
  // No editing in a closed month, in the fixed rows, or in a hidden column.
  if (mg_->MesCerrado || r < mg_->FirstRow() || Grid->ColWidth(c) == 0) return FEd3Grid::EditNone;
  if (c == PC_EMPL) {
    // A new employee row is refused while the row above has no employee or no first centre.
    if (r > mg_->FirstRow() && (Grid->TextMatrix(r - 1, PC_EMPL).isEmpty() ||
                                Grid->TextMatrix(r - 1, Col(0, B_CCOSTO)).trimmed().isEmpty())) {
      MsgAviso(QStringLiteral("Registro anterior incompleto."), MsgStyle::Exclamation);
      return FEd3Grid::EditNone;
    }
    return FEd3Grid::EditList;
  }
  // Block columns, and any column before PC_BLOQUE, are closed until the row has an employee id.
  if (c < PC_BLOQUE || Grid->TextMatrix(r, PC_IDEMPL).trimmed().isEmpty()) return FEd3Grid::EditNone;
  // Splits the column into a block and a place within it. Column PC_BLOQUE + 13 gives block 2,
  // place 1.
  const int bloque = (c - PC_BLOQUE) / 6, lugar = (c - PC_BLOQUE) % 6;
  // Blocks fill from the left: a centre needs the block before complete, a
  // percentage its own centre.
  const bool previo = bloque == 0 || !Grid->TextMatrix(r, Col(bloque - 1, B_PORC)).trimmed().isEmpty();
  switch (lugar) {
    case B_CCOSTO:
      if (!previo) return FEd3Grid::EditNone;
      return FEd3Grid::EditText;
    case B_SEL:
      // The picker cell opens the selection at once and never enters edit mode.
      if (previo) Picker(r, bloque);
      return FEd3Grid::EditNone;
    case B_PORC:
      if (Grid->TextMatrix(r, Col(bloque, B_CCOSTO)).trimmed().isEmpty()) return FEd3Grid::EditNone;
      // A percentage takes at most six characters, such as "100,00".
      maxLen = 6;
      return FEd3Grid::EditText;
    default:
      return FEd3Grid::EditNone;
  }
}

void FrmPartCCostos::Picker(int r, int bloque) {
  int32_t id = 0;
  QString descrip;
  // A cancelled choice, a result other than 1, or a non-positive id leaves the block unchanged.
  if (!ElegirCCosto || ElegirCCosto(id, descrip) != 1 || id <= 0) return;
  if (OtroBloqueTiene(r, bloque, id)) {
    MsgAviso(QString::fromUtf8("Este centro de costo ya está ingresado en esta línea."), MsgStyle::Exclamation);
    return;
  }
  Grid->SetTextMatrix(r, Col(bloque, B_CCOSTO), descrip);
  Grid->SetTextMatrix(r, Col(bloque, B_ID), QString::number(id));
  // The block is flagged "U" and MarcaFila marks the employee row, so the save visits it through
  // GrabaFila.
  GridRowFlag(Grid, r, QStringLiteral("U"), Col(bloque, B_IDLINEA), Col(bloque, B_FLAG), false);
  mg_->MarcaFila(r);
  LockFiltros();
}

void FrmPartCCostos::TotalFila(int r, int col, const QString& nuevo) {
  // The shares are summed as floats and compared after rounding to hundredths. 33,33 + 33,33 +
  // 33,34 gives 100,00, which rounds to 10000, so the total shows black.
  float suma = 0;
  for (int k = 0; k < kBloques; ++k) {
    const int c = Col(k, B_PORC);
    // For the column being edited the new text is used, because ValidaEdit runs before the cell
    // takes it.
    suma += static_cast<float>(TxtToDbl((c == col ? nuevo : Grid->TextMatrix(r, c)).trimmed()));
  }
  Grid->SetTextMatrix(r, PC_TOTAL, FmtMontoRegional(suma, 2));
  // Black at 100 as shown (two decimals), blue otherwise.
  const bool cien = std::lround(static_cast<double>(suma) * 100) == 10000;
  GridCellStyle(Grid, r, QStringLiteral("FC"), cien ? 0 : kAzul, PC_TOTAL, PC_TOTAL);
}

bool FrmPartCCostos::ValidaEdit(int r, int c, QString& text) {
  if (c == PC_EMPL) {
    text = text.trimmed();
    // Duplicates are found by comparing the displayed names of visible rows.
    for (int i = mg_->FirstRow(); i < Grid->Rows(); ++i)
      if (i != r && mg_->FilaVisible(i) && Grid->TextMatrix(i, PC_EMPL).trimmed() == text) {
        MsgAviso(QStringLiteral("Ya existe este empleado en la lista"), MsgStyle::Exclamation);
        return false;
      }
    // The id is taken from the list editor's current item, the employee just chosen.
    Grid->SetTextMatrix(r, PC_IDEMPL, QString::number(LstCurItemDataDef(Grid->ColList(PC_EMPL), -1)));
    for (int k = 0; k < kBloques; ++k) {
      if (Grid->ColWidth(Col(k, B_SEL)) > 0) Grid->SetTextMatrix(r, Col(k, B_SEL), QStringLiteral(">>"));
      // Stored lines move to the new employee; a cleared one is still deleted.
      if (EnteroTxt(Grid->TextMatrix(r, Col(k, B_ID))) > 0 &&
          EnteroTxt(Grid->TextMatrix(r, Col(k, B_IDLINEA))) > 0 &&
          Grid->TextMatrix(r, Col(k, B_FLAG)) != QLatin1String("D"))
        GridRowFlag(Grid, r, QStringLiteral("U"), Col(k, B_IDLINEA), Col(k, B_FLAG), false);
    }
    return true;
  }
  const int bloque = (c - PC_BLOQUE) / 6, lugar = (c - PC_BLOQUE) % 6;
  // Clearing a block sets its id to "0", empties its partner cell and flags the block "D".
  // GrabaFila then deletes a stored line, and writes nothing for a block that was never stored.
  auto limpia = [&](int otra) {
    Grid->SetTextMatrix(r, Col(bloque, B_ID), QStringLiteral("0"));
    Grid->SetTextMatrix(r, otra, QString());
    GridRowFlag(Grid, r, QStringLiteral("D"), Col(bloque, B_IDLINEA), Col(bloque, B_FLAG), false);
  };
  text = text.trimmed();
  if (lugar == B_CCOSTO) {
    if (text.isEmpty()) {
      limpia(Col(bloque, B_PORC));
      TotalFila(r);
      return true;
    }
    // The typed short name is looked up without regard to case, and only among centres at the
    // level NivMax.
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT IdCCostoAdv, Descripcion FROM CCostosAdv WHERE Upper(Nombre) = ? AND "
                                           "Nivel=? AND IdEmpresa=?"),
                            {text.toUpper(), V(gCCostosAdvCfg.NivMax), V(gIdEmpresa)});
    const bool hay = rs && !rs->Eof();
    const long id = hay ? static_cast<long>(FldVal(rs, 0).toLongLong()) : 0;
    const QString descrip = hay ? FldVal(rs, 1).toString().trimmed() : QString();
    CloseRs(rs);
    if (!hay) {
      MsgAviso(QString::fromUtf8("Nombre de Centro de Costo inválido."), MsgStyle::Exclamation);
      return false;
    }
    if (OtroBloqueTiene(r, bloque, id)) {
      MsgAviso(QString::fromUtf8("Este centro de costo ya está ingresado en esta línea."), MsgStyle::Exclamation);
      return false;
    }
    // The cell shows the centre's description, as loaded rows do, rather than the short name
    // typed.
    text = descrip;
    Grid->SetTextMatrix(r, Col(bloque, B_ID), QString::number(id));
    GridRowFlag(Grid, r, QStringLiteral("U"), Col(bloque, B_IDLINEA), Col(bloque, B_FLAG), false);
    return true;
  }
  if (text.isEmpty()) {
    limpia(Col(bloque, B_CCOSTO));
  } else {
    // A typed share is rewritten with two regional decimals and the block is flagged for writing.
    text = FmtMontoRegional(TxtToDbl(text), 2);
    GridRowFlag(Grid, r, QStringLiteral("U"), Col(bloque, B_IDLINEA), Col(bloque, B_FLAG), false);
  }
  TotalFila(r, c, text);
  return true;
}

bool FrmPartCCostos::ChkPorc100() {
  for (int r = mg_->FirstRow(); r < Grid->Rows() && !Grid->TextMatrix(r, PC_EMPL).isEmpty(); ++r) {
    // Only rows with a flag other than "D" are checked, so unchanged rows may keep any total.
    const QString f = mg_->Flag(r);
    if (f.isEmpty() || f == QLatin1String("D")) continue;
    const double total = TxtToDbl(Grid->TextMatrix(r, PC_TOTAL).trimmed());
    QString msg;
    // Totals below and above 100 both stop the save, even though the second message is worded as a
    // warning. The number shown is the grid row index.
    if (total < 100)
      msg = QStringLiteral("En el registro ") + QString::number(r) + QStringLiteral(" el porcentaje es inferior a 100%");
    else if (total > 100)
      msg = QStringLiteral("ADVERTENCIA: En el registro ") + QString::number(r) +
            QStringLiteral(" el porcentaje excede el 100%");
    if (msg.isEmpty()) continue;
    MsgAviso(msg, MsgStyle::Exclamation);
    GridSelRow(Grid, r, true);
    return false;
  }
  return true;
}

bool FrmPartCCostos::ChkMesGuardado() {
  // An employee whose lines a filter hid must not get a second split.
  QSet<long> conocidas;
  QSet<long> borrados(mg_->Reemplazo.begin(), mg_->Reemplazo.end());
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    for (int k = 0; k < kBloques; ++k) {
      const long l = EnteroTxt(Grid->TextMatrix(r, Col(k, B_IDLINEA)));
      if (l > 0) conocidas.insert(l);
    }
    if (mg_->Flag(r) == QLatin1String("D")) borrados.insert(EnteroTxt(Grid->TextMatrix(r, PC_IDEMPL)));
  }
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    const long e = EnteroTxt(Grid->TextMatrix(r, PC_IDEMPL));
    // Only "U" rows of employees not being replaced are checked. Any stored line of that employee
    // and month missing from the grid refuses the save, whether a filter hid it or another
    // workstation added it.
    if (mg_->Flag(r) != QLatin1String("U") || e <= 0 || borrados.contains(e)) continue;
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT IdEmplCCostoAdv FROM EmplCCostosAdv WHERE IdEmpresa=? AND AnoMes=? AND "
                                           "idEmpl=?"),
                            {V(gIdEmpresa), V(mg_->AnoMesBuscado), V(e)});
    // A query that cannot be opened refuses the save.
    if (!rs) return false;
    bool otra = false;
    for (; !rs->Eof(); rs->MoveNext())
      if (!conocidas.contains(static_cast<long>(FldVal(rs, 0).toLongLong()))) otra = true;
    CloseRs(rs);
    if (otra) {
      MsgAviso(Grid->TextMatrix(r, PC_EMPL) +
                   QString::fromUtf8(" ya tiene participaciones en este mes que la búsqueda no muestra. Búsquelo sin "
                                     "filtros para modificarlas."),
               MsgStyle::Exclamation);
      GridSelRow(Grid, r, true);
      return false;
    }
  }
  return true;
}

bool FrmPartCCostos::GrabaFila(int r) {
  const long e = EnteroTxt(Grid->TextMatrix(r, PC_IDEMPL));
  const long mes = mg_->AnoMesBuscado;
  for (int k = 0; k < kBloques; ++k) {
    const QString marca = Grid->TextMatrix(r, Col(k, B_FLAG));
    // Blocks without a flag were not touched since the load and are skipped.
    if (marca.isEmpty()) continue;
    const long cc = EnteroTxt(Grid->TextMatrix(r, Col(k, B_ID)));
    // The action follows the flag. "I" inserts when the block has a centre and otherwise writes
    // nothing. "U" with a centre updates. Any other case deletes the stored line when there is
    // one. For example, a block flagged "D" with line id 57 is deleted, while a "D" block without
    // a line id is skipped.
    const long linea = EnteroTxt(Grid->TextMatrix(r, Col(k, B_IDLINEA)));
    const FilaMes f{linea, {{QStringLiteral("idEmpl"), V(e)},
                            {QStringLiteral("IdCCostoAdv"), V(cc)},
                            {QStringLiteral("Porcentaje"), TxtToDbl(Grid->TextMatrix(r, Col(k, B_PORC)).trimmed())}}};
    // An update must find its line (another user may have deleted it); a
    // line already gone is deleted all the same.
    const QString accion = marca == QLatin1String("I") ? (cc > 0 ? QStringLiteral("I") : QString())
                           : marca == QLatin1String("U") && cc > 0 ? QStringLiteral("U")
                           : linea > 0 ? QStringLiteral("D")  // "D", or a line whose centre was cleared
                                       : QString();
    // A loaded line is rewritten or deleted only while it holds what the
    // search read (another user may have changed or deleted it).
    if (!TablaMesGraba(TablaEmplCCostosAdv(), accion, gIdEmpresa, mes, f, mg_->Ejecutor())) return false;
  }
  return true;
}

// For each replaced employee, the lines the last search read are deleted, each only if unchanged,
// and the employee's remaining lines for the month are then counted.
bool FrmPartCCostos::BorraLineasLeidas(const QList<long>& empleados) {
  const long mes = mg_->AnoMesBuscado;
  for (long e : empleados) {
    // The lines the search showed go, each only while it holds what was
    // read; a line another workstation added since makes the copy's split
    // a second one: the save is refused, nothing replaced.
    const auto it = lineasLeidas_.find(e);
    if (it != lineasLeidas_.end())
      for (long linea : it->second)
        if (!TablaMesGraba(TablaEmplCCostosAdv(), QStringLiteral("D"), gIdEmpresa, mes, FilaMes{.id = linea},
                           mg_->Ejecutor()))
          return false;
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT Count(*) FROM EmplCCostosAdv WHERE IdEmpresa=? AND AnoMes=? AND idEmpl=?"),
                            {V(gIdEmpresa), V(mes), V(e)}, false);
    // The count allows the copy only at 0. A positive count means lines the search did not read,
    // reported as a modified row. -1, when the count cannot be read, reports the database error
    // text.
    const long quedan = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : -1;
    CloseRs(rs);
    if (quedan != 0) {
      mg_->Falla = quedan > 0 ? MsgFilaModificada() : gDbErrDesc.trimmed();
      return false;
    }
  }
  return true;
}

bool FrmPartCCostos::SavePartCC() {
  // Nothing is saved in a closed month.
  if (!mv_->PuedeEscribir(mg_->MsgCerrado)) return false;
  // A cell still being edited is committed first, so its ValidaEdit runs and its value counts in
  // the checks.
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  if (!mg_->CeldasDentro() || !ChkPorc100() || !ChkMesGuardado()) return false;
  // The chosen block count is stored for the company in the same save.
  const long n = LstCurItemDataDef(Cb_NCCostos, kBloques);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = mg_->Graba(
      PC_EMPL,
      [&](int r, const QString& flag, long&) { return flag != QLatin1String("U") || GrabaFila(r); },
      [&] {
        return mg_->Ejecuta(QStringLiteral("UPDATE Empresas SET VerNCCostosPorEmpl = ? WHERE IdEmpresa = ?"),
                            {V(n), V(gIdEmpresa)});
      },
      [&] {
        // The month may have been closed since the search.
        GrabaTx sigue(gDbConn, QStringLiteral("part_mes"));
        FallaLecturaMes lectura = FallaLecturaMes::Ninguna;
        if (MesCerradoEnTx(sigue, gIdEmpresa, mg_->AnoMesBuscado, true, &lectura)) {
          sigue.Rollback();
          // The failure text is the closed-month message, or the read failure's own message when
          // the closure could not be read.
          mg_->Falla = lectura == FallaLecturaMes::Ninguna ? mg_->MsgCerrado
                                                          : MsgFallaLecturaMes(lectura, mg_->AnoMesBuscado);
          return false;
        }
        sigue.Commit();
        // The deleted rows first: an employee entered again below gets his new lines.
        QList<long> borrados;
        for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r)
          if (mg_->Flag(r) == QLatin1String("D") && !Grid->TextMatrix(r, PC_IDEMPL).trimmed().isEmpty())
            borrados << EnteroTxt(Grid->TextMatrix(r, PC_IDEMPL));
        return BorraLineasLeidas(borrados);
      });
  QApplication::restoreOverrideCursor();
  if (!ok) {
    mg_->MuestraFalla();
    return false;
  }
  // The in-memory block count changes only after a successful save.
  gCCostosAdvCfg.VerNCCostosPorEmpl = static_cast<int16_t>(n);
  return true;
}

void FrmPartCCostos::CopiarMesAnterior() {
  const QString msgCerrado = QString::fromUtf8("No puede copiar participaciones en centros de costo anteriores al mes "
                                               "actual, ya fueron utilizadas en algún proceso o no se ha creado período.");
  if (!mv_->PuedeEscribir(msgCerrado)) return;
  // A month the window cannot show is not copied either (a month without
  // lines has none too many: the copy then says there is nothing to copy).
  const long mes = mg_->AnoMesBuscado;
  // The previous month is checked for active employees only, the same ones the copy loads.
  if (HayDemasiadasLineas(AnoMesPrevio(static_cast<int16_t>(mes / 100), static_cast<int16_t>(mes % 100)), true)) return;
  // The month's employees shown (deleted rows too) give way to the copy; the
  // copy needs no right beyond the window's.
  mv_->CopiaMesAnterior({.msgCerrado = msgCerrado, .colTest = PC_IDEMPL, .sinPrivilegio = true, .carga = [this](int) {
                           // After the copy loads the previous month, the filters are fixed so a
                           // new search cannot discard the copied rows before saving.
                           LoadPartCC(true);
                           LockFiltros();
                         }});
}

int FrmPartCCostos::Imprime(PrintTarget& target) {
  if (!gPrtGrid) InitPrtObjects();
  ClsPrtFlxGrid& p = *gPrtGrid;
  // Fewer than four blocks print in portrait, more in landscape. The previous orientation returned
  // here is restored after printing.
  const short antes = LstCurItemDataDef(Cb_NCCostos, kBloques) < 4 ? SetPrtPortrait() : SetPrtLandscape();
  p.SetGrid(PrtGridOf(Grid));
  p.Titulos({windowTitle(), cb_Mes->currentText() + QLatin1Char(' ') + cb_Ano->currentText()});
  std::vector<double> wi;
  QStringList tot;
  for (int c = 0; c < PC_NCOLS; ++c) {
    wi.push_back(Grid->ColWidth(c));
    tot << QString();
  }
  tot << QString();
  p.ColWi(wi);
  p.Total(tot);
  p.NTotLines = 0;
  p.FixedCols = 2;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int r = p.PrtFlexGrid(target);
  QApplication::restoreOverrideCursor();
  PrtGridDefaults(p);
  // Only a previous value of 1 or 2 is restored; any other value leaves the orientation set above.
  if (antes == 1)
    SetPrtPortrait();
  else if (antes == 2)
    SetPrtLandscape();
  return r;
}

int ShowFrmPartCCostos(QWidget* parent) {
  FrmPartCCostos f(parent);
  f.exec();
  // Returns 1 when the window closed after a successful save, 2 otherwise.
  return f.result() == QDialog::Accepted ? 1 : 2;
}
