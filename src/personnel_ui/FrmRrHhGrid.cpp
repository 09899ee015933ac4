/*
 * Builds the shared dialog behind the personnel grids from an RrHhGridCfg naming the table,
 * columns and lists, then loads, edits, validates, saves and prints its rows. A derived
 * constructor sets its key filters and calls Abre, which fills the lists, shapes the grid, sets
 * the default range and runs the first search. Virtual hooks let each form add to list filling,
 * row loading, editing, checking and print widths. cambiado_ marks unsaved edits so a search asks
 * to save first, and editable_ together with the user's privilege decides whether the grid is
 * read-only.
 */
#include "FrmRrHhGrid.h"
#include "MesGridVentana.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Db.h"
#include "EmplCombos.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FrmCalendar.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "PrintSurface.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "RrHhListas.h"
#include "TxtCtl.h"

namespace {
// Format of the date cells' text, used whenever a loaded or edited day number is shown.
const QString kFmtDia = QStringLiteral("dd/mm/yyyy");

// The window-level resize of a one-employee form: the employee column fills
// the grid's width.
class AjusteUnEmpleado : public QObject {
 public:
  // Parented to the grid, so it is deleted along with it.
  AjusteUnEmpleado(QWidget* g, std::function<void()> f) : QObject(g), f_(std::move(f)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // Returns false so the grid still handles its own resize; f_ runs on each one.
    if (e->type() == QEvent::Resize) f_();
    return false;
  }

 private:
  std::function<void()> f_;
};
}  // namespace

MesGridCol RhColOculta(const QString& campo) {
  MesGridCol k;
  k.ancho = 0;
  k.bloqueada = true;
  k.campo = campo;
  // When written, a negative number is stored as 0.
  k.aDb = [](const QString& t) { return QVariant(static_cast<qlonglong>(std::max(0L, EnteroTxt(t)))); };
  return k;
}

// The employee column is read from the query's Nombre and never written. The employee is saved
// through the hidden idEmpl column, which the edit fills.
MesGridCol RhColEmpleado() {
  MesGridCol k;
  k.ancho = 3000;
  k.alinea = 1;
  k.editor = MesGridCol::Lista;
  k.campo = QStringLiteral("Nombre");
  k.graba = false;
  k.aTexto = [](const QVariant& v) { return FmtNombrePropio(v.toString()); };
  return k;
}

MesGridCol RhColVista(const QString& titulo, int ancho, int alinea, MesGridCol::Editor editor) {
  MesGridCol k;
  k.titulo = titulo;
  k.ancho = ancho;
  k.alinea = alinea;
  k.editor = editor;
  // A column with no field unless the caller sets one. A date editor is limited to 10 characters,
  // the length of dd/mm/yyyy.
  if (editor == MesGridCol::Fecha) k.maxLen = 10;
  return k;
}

MesGridCol RhColTexto(const QString& titulo, int ancho, int maxLen, const QString& campo) {
  MesGridCol k;
  k.titulo = titulo;
  k.ancho = ancho;
  k.alinea = 1;
  k.editor = MesGridCol::Texto;
  k.maxLen = maxLen;
  k.campo = campo;
  k.vacioNull = false;
  return k;
}

MesGridCol RhColSiNo(const QString& titulo, int ancho, const QString& campo) {
  MesGridCol k;
  k.titulo = titulo;
  k.ancho = ancho;
  k.alinea = 4;
  k.editor = MesGridCol::SiNo;
  k.campo = campo;
  // A null field shows as flag 0, with a blank text given to FlagToSiNo. The cell text is written
  // back through SiNoToByte with the same 2.
  k.aTexto = [](const QVariant& v) {
    return FlagToSiNo(static_cast<int16_t>(v.isNull() ? 0 : v.toLongLong()), true, QStringLiteral(" "));
  };
  k.aDb = [](const QString& t) { return QVariant(static_cast<int>(SiNoToByte(t, 2))); };
  return k;
}

// Returns an empty string when gFiltroEmpresa is off. Otherwise, for user 7 for example, it
// returns "IdEmpresa IN (SELECT idEmpresa FROM PrivEmpresa WHERE idUsuario=7)".
QString SqlEmpresasUsuario(const QString& campoEmpresa) {
  if (!gFiltroEmpresa) return QString();
  return campoEmpresa + QStringLiteral(" IN (SELECT idEmpresa FROM PrivEmpresa WHERE idUsuario=") + StrNum(gIdUsuario) +
         QLatin1Char(')');
}

// A zero or negative idEmpl becomes 0, the list mode of all employees. The window is built here,
// but nothing loads until the derived constructor calls Abre.
FrmRrHhGrid::FrmRrHhGrid(const RrHhGridCfg& cfg, long idEmpl, QWidget* parent)
    : QDialog(parent), cfg_(cfg), idEmpl_(idEmpl > 0 ? idEmpl : 0) {
  ArmaVentana();
}

FrmRrHhGrid::~FrmRrHhGrid() = default;

int FrmRrHhGrid::FirstRow() const { return Grid->FixedRows(); }

// A row outside the grid reads as empty, so checks on row - 1 or past the end need no bounds test.
QString FrmRrHhGrid::Celda(int row, int col) const {
  return row >= 0 && row < Grid->Rows() ? Grid->TextMatrix(row, col) : QString();
}

bool FrmRrHhGrid::Vacia(int row, int col) const { return Celda(row, col).trimmed().isEmpty(); }

// Used for day numbers and ids; any value not above 0 gives 0.
long FrmRrHhGrid::Dia(int row, int col) const {
  const long n = EnteroTxt(Celda(row, col));
  return n > 0 ? n : 0;
}

bool FrmRrHhGrid::Privilegio() const { return ChkPrivUsuario(kPrivEditaRrHh); }

void FrmRrHhGrid::ArmaVentana() {
  // The order of these button lists fixes the indexes read from w.arriba and w.abajo just below.
  MesGridVentana w = ArmaMesGridVentana(
      this, cfg_.nombre, cfg_.titulo, false,
      {{QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")},
       {QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir")},
       {QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar")}},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}},
      {}, false, true);
  Grid = w.grid;
  bt_Del = w.arriba[0];
  bt_Prt = w.arriba[1];
  Bt_CopyExcel = w.arriba[2];
  bt_Ok = w.abajo[0];
  bt_Cerrar = w.abajo[1];

  // The search frame: the range (when the form has one) and the name.
  Fr_Buscar = new Frame(QStringLiteral("Fr_Buscar"), QString(), this);
  auto* fila = new QHBoxLayout(Fr_Buscar);
  auto cajaFecha = [this](const char* nombre) {
    auto* t = new TextBox(QString::fromLatin1(nombre), Fr_Buscar);
    // Year boxes take four digits. A typed year also sets cambiado_, except while Abre is setting
    // the defaults (preparando_).
    if (cfg_.rangoAnos) {
      t->SetKeyFilter(KeyFiltEntero);
      t->setMaxLength(4);
      t->setAlignment(Qt::AlignRight);
      t->setMaximumWidth(TwipsToPx(700));
      connect(t, &TextBox::Change, this, [this] {
        Bt_Buscar->setEnabled(true);
        if (!preparando_) cambiado_ = true;
      });
      return t;
    }
    t->SetKeyFilter(KeyFiltFecha);
    t->setMaximumWidth(TwipsToPx(1400));
    connect(t, &TextBox::GotFocus, this, [t] { DateTxtGotFocus(t); });
    // Only a non-empty box goes through DateTxtLostFocus.
    connect(t, &TextBox::LostFocus, this, [t] {
      if (!t->Text().trimmed().isEmpty()) DateTxtLostFocus(t, false);
    });
    connect(t, &TextBox::Change, this, [this] { Bt_Buscar->setEnabled(true); });
    return t;
  };
  auto boton = [this](int i) {
    auto* b = new CommandButton(QStringLiteral("Bt_Fecha(%1)").arg(i), QStringLiteral("v"), Fr_Buscar);
    b->SetStyle(1);
    b->setFixedWidth(22);
    return b;
  };
  // The range boxes exist only when campoRango is set, and later code tests Tx_Desde for that.
  if (!cfg_.campoRango.isEmpty()) {
    fila->addWidget(new Label(QStringLiteral("Label1(6)"), cfg_.lbRango, Fr_Buscar));
    Tx_Desde = cajaFecha("Tx_Desde");
    fila->addWidget(Tx_Desde);
    if (!cfg_.rangoAnos) {
      Bt_Fecha[0] = boton(0);
      fila->addWidget(Bt_Fecha[0]);
    }
    fila->addSpacing(12);
    fila->addWidget(new Label(QStringLiteral("Label1(7)"), QStringLiteral("hasta:"), Fr_Buscar));
    Tx_Hasta = cajaFecha("Tx_Hasta");
    fila->addWidget(Tx_Hasta);
    if (!cfg_.rangoAnos) {
      Bt_Fecha[1] = boton(1);
      fila->addWidget(Bt_Fecha[1]);
    }
    fila->addSpacing(24);
  }
  fila->addWidget(new Label(cfg_.campoRango.isEmpty() ? QStringLiteral("Label1") : QStringLiteral("Label1(0)"),
                            QStringLiteral("Nombre:"), Fr_Buscar));
  Tx_Nombre = new TextBox(QStringLiteral("Tx_Nombre"), Fr_Buscar);
  Tx_Nombre->setMinimumWidth(TwipsToPx(2500));
  fila->addWidget(Tx_Nombre, 1);
  Bt_Buscar = new CommandButton(QStringLiteral("Bt_Buscar"), QStringLiteral("Buscar"), Fr_Buscar);
  fila->addWidget(Bt_Buscar);
  w.columna->insertWidget(0, Fr_Buscar);

  // The box of the long text under the grid, the count at the foot of the buttons.
  auto* caja = new QHBoxLayout;
  Lb_CurrCell = new Label(QStringLiteral("Lb_CurrCell"), cfg_.lbLargo, this);
  Tx_CurrCell = new TextBox(QStringLiteral("Tx_CurrCell"), this);
  caja->addWidget(Lb_CurrCell);
  caja->addWidget(Tx_CurrCell, 1);
  w.columnaGrid->addLayout(caja);
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.botones->addWidget(La_nRec);
  w.botones->addSpacing(Tx_CurrCell->sizeHint().height() + w.columnaGrid->spacing());
  Grid->setMinimumHeight(TwipsToPx(2400));
  resize(1080, 560);

  // The last configured column, which each form's enum names _FLAG, is handed to MesGrid along
  // with the Id column.
  mg_ = std::make_unique<MesGrid>(Grid, cfg_.colId, static_cast<int>(cfg_.cols.size()) - 1);
  // MesGrid calls back before an edit to pick the editor and after it to accept or refuse the
  // text. Any accepted edit sets cambiado_.
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return DespuesEditar(r, c, t); };
  mg_->EditAceptado = [this](int, int) { cambiado_ = true; };
  // Each date display column accepts only date keys.
  for (const auto& [c, n] : cfg_.fechas) mg_->FiltroTecla(c, KeyFiltFecha);

  connect(Tx_Nombre, &TextBox::Change, this, [this] { Bt_Buscar->setEnabled(true); });
  connect(Bt_Buscar, &QPushButton::clicked, this, &FrmRrHhGrid::Buscar);
  // Bt_Fecha buttons exist only for a date range, so the null check skips year ranges and forms
  // without a range.
  for (int i = 0; i < 2; ++i) {
    if (!Bt_Fecha[i]) continue;
    connect(Bt_Fecha[i], &QPushButton::clicked, this, [this, i] {
      FrmCalendar cal(this);
      cal.TxSelDate(i == 0 ? Tx_Desde : Tx_Hasta, true, false);
    });
  }
  // The dialog closes as accepted only when the save succeeds.
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (Aceptar()) accept();
  });
  connect(bt_Del, &QPushButton::clicked, this, &FrmRrHhGrid::Eliminar);
  connect(bt_Prt, &QPushButton::clicked, this, &FrmRrHhGrid::Imprimir);
  connect(Bt_CopyExcel, &QPushButton::clicked, this, &FrmRrHhGrid::Copiar);
  connect(Grid, &FEd3Grid::RowColChange, this, &FrmRrHhGrid::CeldaActual);
  // Typing in the box (only possible for one employee's one line).
  connect(Tx_CurrCell, &QLineEdit::textEdited, this, [this] { BoxEditado(); });
  // Ctrl+C (or Ctrl+Insert) copies the grid once it shows a search.
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    // A disabled Bt_Buscar means the grid shows the result of the current search criteria.
    if (IsCtrlCopyKey(kc, shift) && !Bt_Buscar->isEnabled()) GridToClipboard(Grid, windowTitle(), false, false);
  };
}

void FrmRrHhGrid::LlenaListas() {
  // The employees: the company's active ones, or the one of the filter.
  FillCbEmplSel(Grid->ColList(cfg_.colNom), !UnEmpleado(), false, true, idEmpl_, 0, 0, true, false, false, false);
  // Coded lists come from fixed arrays and SQL lists from their query; an empty query leaves its
  // list unfilled.
  for (const auto& [c, l] : cfg_.listas) FillComboFromArray(Grid->ColList(c), l.second, true, true);
  for (const auto& [c, l] : cfg_.listasSql)
    if (!l.second.isEmpty()) FillListRs(Grid->ColList(c), gDbConn, l.second, -1, true);
  // Free lists offer the distinct values already stored in the field. They cover every company in
  // the table, or only the user's companies when gFiltroEmpresa is on.
  for (const auto& [c, campo] : cfg_.listasLibres) {
    const QString donde = SqlEmpresasUsuario(QStringLiteral("IdEmpresa"));
    FillListRs(Grid->ColList(c), gDbConn,
               QStringLiteral("SELECT DISTINCT ") + campo + QStringLiteral(" FROM ") + cfg_.tabla +
                   (donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde) + QStringLiteral(" ORDER BY ") +
                   campo,
               -1, true);
  }
  // The hook runs last so a form can replace what the loops filled.
  LlenaListasRh();
}

void FrmRrHhGrid::LlenaListasRh() {}

void FrmRrHhGrid::FilaCargadaRh(int) {}

// The employee list must be filled before the search, which takes its first item for a prepared
// line. The grid must also be shaped before ModoUnEmpleado sizes it.
void FrmRrHhGrid::Abre() {
  LlenaListas();
  SetGridRh();
  if (UnEmpleado()) ModoUnEmpleado();
  else
    mg_->LlenaAlCrecer(0);
  // Year ranges run from three years back to this year. preparando_ keeps these settings from
  // marking the form changed.
  if (Tx_Desde && cfg_.rangoAnos) {
    const int ano = DayNumToDate(HoyDayNum()).year();
    preparando_ = true;
    Tx_Desde->SetText(QString::number(ano - 3));
    Tx_Hasta->SetText(QString::number(ano));
    preparando_ = false;
  } else if (Tx_Desde) {
    const long hoy = HoyDayNum();
    SetDateTxt(Tx_Desde, DateToDayNum(DayNumToDate(hoy).addMonths(-3)));
    SetDateTxt(Tx_Hasta, hoy);
  }
  // The first search runs with cambiado_ still false, so it never asks to save.
  Buscar();
}

void FrmRrHhGrid::SetGridRh() {
  Grid->SetRedraw(false);
  // Two fixed title rows, the second filled from titulos2 below, plus one data row to start.
  Grid->SetRows(3);
  Grid->SetFixedRows(2);
  Grid->SetFixedCols(0);
  mg_->DefineColumnas(cfg_.cols);
  GridStdAlign(Grid, true);
  for (int c = 0; c < Grid->Cols(); ++c) Grid->SetTextMatrix(1, c, c < cfg_.titulos2.size() ? cfg_.titulos2[c] : QString());
  GridFillRows(Grid, 0);
  Grid->SetRedraw(true);
}

void FrmRrHhGrid::ModoUnEmpleado() {
  // Called only with an employee; the search frame goes because every row belongs to that
  // employee.
  Fr_Buscar->hide();
  const int alto = Grid->RowHeight(0) > 0 ? Grid->RowHeight(0) : 240;
  if (cfg_.unoPorEmpleado) {
    // The employee's one line; the long text is typed in the box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Grid->setMinimumHeight(0);
    // Room for the two title rows and two rows more, at the first row's height or 240 twips, plus
    // 4 pixels.
    Grid->setFixedHeight(TwipsToPx((Grid->FixedRows() + 2) * alto) + 4);
    // The long text column is hidden and its titles cleared, because the box under the grid now
    // edits it.
    if (cfg_.colLargo >= 0) {
      Grid->SetTextMatrix(0, cfg_.colLargo, QString());
      Grid->SetTextMatrix(1, cfg_.colLargo, QString());
      Grid->SetColWidth(cfg_.colLargo, 0);
    }
    TxtSetLocked(Tx_CurrCell, false);
    for (QWidget* w : {static_cast<QWidget*>(bt_Del), static_cast<QWidget*>(Bt_CopyExcel),
                       static_cast<QWidget*>(bt_Prt), static_cast<QWidget*>(La_nRec)})
      w->hide();
    // From now on, each grid resize recomputes the employee column's width.
    Grid->installEventFilter(new AjusteUnEmpleado(Grid, [this] { AjustaColEmpleado(); }));
    resize(900, 10);
    adjustSize();
    // The window is fixed at no less than 900 wide and at its hinted height.
    setFixedSize(std::max(width(), 900), sizeHint().height());
  } else {
    // For several records, the grid keeps the full dialog and is at least 18 rows high.
    Grid->setMinimumHeight(TwipsToPx(18 * alto));
  }
}

void FrmRrHhGrid::AjustaColEmpleado() {
  // The employee column takes what the columns left of the long text leave
  // of the grid's width.
  const int fin = cfg_.colLargo >= 0 ? cfg_.colLargo : Grid->Cols();
  int suma = 0;
  for (int c = 0; c < fin; ++c)
    if (c != cfg_.colNom) suma += Grid->ColWidth(c);
  // Example at 15 twips per pixel: a grid 9000 twips wide with other columns totalling 4200 gives
  // 9000 - 4200 - 100 - 60 = 4640. The result is never below the column's configured width.
  const int ancho = PxToTwips(Grid->FlxGrid()->width()) - suma - 100 - PxToTwips(4);
  const int minimo = cfg_.cols[cfg_.colNom].ancho;
  Grid->SetColWidth(cfg_.colNom, std::max(ancho, minimo));
}

void FrmRrHhGrid::LoadRh() {
  // An open editor is cancelled first, so its text cannot land on a row the reload replaces.
  if (Grid->IsEditing()) Grid->CancelEdit();
  const QString t = cfg_.tabla;
  // Query columns are the Id, the employee id and the name expression, then camposSel, which
  // starts with a comma. joinMas and the company filter follow the Empleados join.
  QString sql = QStringLiteral("SELECT ") + t + QStringLiteral(".Id, ") + t + QStringLiteral(".IdEmpl,") +
                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) + cfg_.camposSel + QStringLiteral(" FROM ") + t +
                QStringLiteral(" INNER JOIN Empleados ON ") + t + QStringLiteral(".idEmpresa=Empleados.idEmpresa And ") + t +
                QStringLiteral(".idEmpl=Empleados.idEmpl") + cfg_.joinMas + QStringLiteral(" WHERE ") + t + QStringLiteral(".idEmpresa=") + StrNum(gIdEmpresa);
  // The range applies only in list mode with range boxes. Year boxes give whole years and date
  // boxes give day numbers, and BETWEEN includes both ends.
  if (!UnEmpleado() && Tx_Desde) {
    const auto extremo = [this](TextBox* t) {
      return cfg_.rangoAnos ? std::lround(TxtToDbl(t->Text())) : GetDateTxt(t, false);
    };
    sql += QStringLiteral(" AND ") + cfg_.campoRango + QStringLiteral(" BETWEEN ") + StrNum(extremo(Tx_Desde)) +
           QStringLiteral(" AND ") + StrNum(extremo(Tx_Hasta));
  }
  if (UnEmpleado()) sql += QStringLiteral(" AND Empleados.IdEmpl = ") + StrNum(idEmpl_);
  if (!Tx_Nombre->Text().trimmed().isEmpty())
    sql += QStringLiteral(" AND ") +
           SqlLikeWords(gDbConn, Tx_Nombre->Text(), SqlNombreEmpl(false, QStringLiteral("Empleados"), false), 3);
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  sql += QStringLiteral(" ORDER BY ApPaterno, Nombres, ApMaterno, RUT") + cfg_.ordenMas;

  // Cargando is raised while rows are filled and dropped only at the end, after the redraw.
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  Grid->SetRows(FirstRow());
  int n = 0;
  RsPtr rs = OpenRs(gDbConn, sql, true, cfg_.nombre);
  for (; rs && !rs->Eof(); rs->MoveNext(), ++n) {
    const int r = Grid->Rows();
    Grid->SetRows(r + 1);
    Grid->SetTextMatrix(r, cfg_.colId, QString::number(FldVal(rs, "Id").toLongLong()));
    mg_->LlenaFila(r, rs);
    // After a row is filled from the record, each coded list's text is derived from its code
    // column and each date's text from its day number. The form's hook then sees the finished row.
    for (const auto& [c, l] : cfg_.listas) Grid->SetTextMatrix(r, c, RrHhTexto(l.second, EnteroTxt(Celda(r, l.first))));
    for (const auto& [c, dia] : cfg_.fechas) Grid->SetTextMatrix(r, c, FmtDateOrEmpty(EnteroTxt(Celda(r, dia)), kFmtDia));
    FilaCargadaRh(r);
  }
  CloseRs(rs);
  // The count is of loaded records, taken before any prepared or blank line is added.
  La_nRec->setText(FmtMontoRegional(n, 0) + QStringLiteral(" "));
  // For one employee with one record per employee, a missing record becomes a single line with the
  // employee's name and id but no flag, so ChkRowsRh skips it.
  if (UnEmpleado() && cfg_.unoPorEmpleado) {
    if (n == 0) {
      // The employee's line, ready to be filled; unmarked until edited.
      Grid->SetRows(FirstRow() + 1);
      ComboBox* empl = Grid->ColList(cfg_.colNom);
      Grid->SetTextMatrix(FirstRow(), cfg_.colNom, empl->ListCount() > 0 ? empl->List(0) : QString());
      Grid->SetTextMatrix(FirstRow(), cfg_.colEmpl, StrNum(idEmpl_));
    }
  } else {
    GridFillRows(Grid, 3);
  }
  Grid->SelectCell(FirstRow(), cfg_.colNom);
  editable_ = true;
  Grid->SetRedraw(true);
  mg_->Cargando = false;
  // Cleared after the load, since filling rows is not a change.
  cambiado_ = false;
  CeldaActual();
}

void FrmRrHhGrid::Buscar() {
  // Answering No keeps the edits and the old rows, and a failed save also stops the search.
  if (cambiado_) {
    if (MsgAviso(QString::fromUtf8("Antes de realizar una búsqueda, es necesario grabar los datos ingresados.") +
                     kCrLf + kCrLf + QStringLiteral("¿Desea continuar?"),
                 MsgStyle::YesNo | MsgStyle::Question) != MsgResult::Yes)
      return;
    if (!SaveRh()) return;
  }
  LoadRh();
  // LockRh(true) disables Bt_Buscar until a criterion changes and reapplies the privilege to the
  // grid.
  LockRh(true);
}

void FrmRrHhGrid::LockRh(bool enabled) {
  editable_ = enabled;
  Bt_Buscar->setEnabled(!enabled);
  bt_Del->setEnabled(enabled);
  ApplyPrivRh(enabled);
}

void FrmRrHhGrid::ApplyPrivRh(bool enabled) {
  const bool priv = Privilegio();
  // Runs after EnableFormCtrls has switched every control by privilege. The lines after it
  // therefore restore print, copy and search whatever the privilege.
  EnableFormCtrls(this, priv);
  Grid->SetReadOnly(!(priv && editable_));
  Bt_Buscar->setEnabled(!enabled);
  bt_Prt->setEnabled(true);
  Bt_CopyExcel->setEnabled(true);
  TxtSetLocked(Tx_CurrCell, true);
  if (cfg_.unoPorEmpleado && priv && UnEmpleado()) TxtSetLocked(Tx_CurrCell, false);
}

// Returns the editor kind for the cell. Every refusal returns EditNone, and maxLen is set only for
// text editors.
int FrmRrHhGrid::AntesEditar(int row, int col, int& maxLen) {
  if (row < FirstRow() || col >= static_cast<int>(cfg_.cols.size())) return FEd3Grid::EditNone;
  if (col == cfg_.colNom) {
    // The one employee's single line cannot change its employee.
    if (UnEmpleado() && cfg_.unoPorEmpleado) return FEd3Grid::EditNone;
    // A new employee on a line below the first needs the previous line's colsPrevia cells filled.
    // With msgIncompleto, any empty one warns and refuses; otherwise only a line with all of them
    // empty refuses.
    if (row > FirstRow() && !cfg_.colsPrevia.empty()) {
      const int p = row - 1;
      const auto vacia = [&](int c) { return Vacia(p, c); };
      if (cfg_.msgIncompleto) {
        if (std::any_of(cfg_.colsPrevia.begin(), cfg_.colsPrevia.end(), vacia)) {
          MsgAviso(QStringLiteral("Registro anterior incompleto."), MsgStyle::Exclamation);
          return FEd3Grid::EditNone;
        }
      } else if (std::all_of(cfg_.colsPrevia.begin(), cfg_.colsPrevia.end(), vacia)) {
        return FEd3Grid::EditNone;
      }
    }
    return FEd3Grid::EditList;
  }
  // Any other cell waits for an employee (colEmpl set) and for the form's PermiteEditarRh.
  if (Vacia(row, cfg_.colEmpl) || !PermiteEditarRh(row, col)) return FEd3Grid::EditNone;
  if (std::find(cfg_.colsSiNo.begin(), cfg_.colsSiNo.end(), col) != cfg_.colsSiNo.end()) {
    // "Si", "No", " ", "Si" ... without an editor.
    const QString t = Celda(row, col).trimmed();
    QString nuevo;
    // Any other text leaves the cell as it is. The row is marked, but the grid does not grow.
    if (t == QLatin1String("Si"))
      nuevo = QStringLiteral("No");
    else if (t == QLatin1String("No"))
      nuevo = QStringLiteral(" ");
    else if (t.isEmpty())
      nuevo = QStringLiteral("Si");
    else
      return FEd3Grid::EditNone;
    Grid->SetTextMatrix(row, col, nuevo);
    mg_->MarcaFila(row);
    cambiado_ = true;
    return FEd3Grid::EditNone;
  }
  // Coded lists open a fixed dropdown. Free lists open a combo whose typed value DespuesEditar
  // adds to the list.
  if (cfg_.listas.count(col) || cfg_.listasSql.count(col)) return FEd3Grid::EditList;
  if (cfg_.listasLibres.count(col)) return FEd3Grid::EditCombo;
  const MesGridCol& k = cfg_.cols[static_cast<size_t>(col)];
  if (k.bloqueada) return FEd3Grid::EditNone;
  if (k.editor == MesGridCol::Texto || k.editor == MesGridCol::Numero || k.editor == MesGridCol::Fecha) {
    maxLen = k.maxLen;
    return FEd3Grid::EditText;
  }
  return FEd3Grid::EditNone;
}

// True when another shown line already has this employee's name. With unicoEnTabla, also true when
// the table holds a record of the employee, other than this line's own, that is not being deleted.
bool FrmRrHhGrid::EmpleadoRepetido(int row, const QString& nombre) {
  // Hidden lines (height 0) are deleted ones and do not count.
  for (int r = FirstRow(); r < Grid->Rows(); ++r)
    if (r != row && Grid->RowHeight(r) > 0 && !Vacia(r, cfg_.colNom) && Celda(r, cfg_.colNom) == nombre) return true;
  if (!cfg_.unicoEnTabla) return false;
  // A record of the employee that the search left out (or one the grid shows
  // on another line) would break the table's one record per employee; one
  // whose line is deleted goes before the new one is written.
  const long id = LstCurItemDataDef(Grid->ColList(cfg_.colNom), -1);
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Id FROM ") + cfg_.tabla + QStringLiteral(" WHERE IdEmpresa=? AND idEmpl=?"),
                          {QVariant(static_cast<qlonglong>(gIdEmpresa)), QVariant(static_cast<qlonglong>(id))});
  bool repetido = false;
  // Stops at the first repeat; a stored Id shown on a line flagged "D" clears the repeat again.
  for (; rs && !rs->Eof() && !repetido; rs->MoveNext()) {
    const QString guardado = QString::number(FldVal(rs, 0).toLongLong());
    if (Celda(row, cfg_.colId).trimmed() == guardado) continue;
    repetido = true;
    for (int r = FirstRow(); r < Grid->Rows(); ++r)
      if (Celda(r, cfg_.colId).trimmed() == guardado && mg_->Flag(r) == QLatin1String("D")) repetido = false;
  }
  CloseRs(rs);
  return repetido;
}

bool FrmRrHhGrid::DespuesEditar(int row, int col, QString& text) {
  if (col == cfg_.colNom) {
    // Returning false refuses the chosen employee. Otherwise the hidden id column takes the list
    // item's data, or -1 when nothing is selected.
    if (cfg_.unoPorEmpleado && EmpleadoRepetido(row, text)) {
      MsgAviso(QStringLiteral("Ya existe este empleado en la lista"), MsgStyle::Exclamation);
      return false;
    }
    Grid->SetTextMatrix(row, cfg_.colEmpl, QString::number(LstCurItemDataDef(Grid->ColList(cfg_.colNom), -1)));
  } else if (const int cc = ColCodigo(col); cc >= 0) {
    const long code = LstCurItemDataDef(Grid->ColList(col), -1);
    Grid->SetTextMatrix(row, cc, code < 0 ? QString() : QString::number(code));
  } else if (cfg_.listasLibres.count(col)) {
    // The trimmed value joins the dropdown, so later lines offer it.
    text = text.trimmed();
    LstAddIfMissing(Grid->ColList(col), text);
  } else if (const auto f = cfg_.fechas.find(col); f != cfg_.fechas.end()) {
    // A text that is not a date empties the cell and keeps no date.
    const QString t = text.trimmed();
    // The day number goes to the paired hidden column before the hook runs, 0 for an empty or
    // unreadable text. The cell then shows the date as dd/mm/yyyy.
    const long dia = t.isEmpty() ? 0 : std::lround(ParseFechaTxt(t, QStringLiteral("dmy"), false));
    Grid->SetTextMatrix(row, f->second, QString::number(dia > 0 ? dia : 0));
    text = FmtDateOrEmpty(dia, kFmtDia);
  } else if (col == cfg_.colLargo) {
    text = text.trimmed();
  }
  // The form's hook runs last and decides the result, except when an employee was refused.
  return DespuesEditarRh(row, col, text);
}

bool FrmRrHhGrid::DespuesEditarRh(int, int, QString&) { return true; }

bool FrmRrHhGrid::PermiteEditarRh(int, int) { return true; }

int FrmRrHhGrid::ColCodigo(int col) const {
  if (const auto l = cfg_.listas.find(col); l != cfg_.listas.end()) return l->second.first;
  if (const auto l = cfg_.listasSql.find(col); l != cfg_.listasSql.end()) return l->second.first;
  return -1;
}

// Marks the row for saving. When it is the grid's last row, it also grows the grid with
// GridGrowRows by mg_->FilasNuevas.
void FrmRrHhGrid::MarcaCambio(int row) {
  mg_->MarcaFila(row);
  if (row == Grid->Rows() - 1) GridGrowRows(Grid, row, mg_->FilasNuevas);
  cambiado_ = true;
}

// Keeps the box on the current line's long text, and shows the date-format tip only over the
// colsTip columns.
void FrmRrHhGrid::CeldaActual() {
  const int r = Grid->Row(), c = Grid->Col();
  if (cfg_.colLargo >= 0 && r >= FirstRow() && r < Grid->Rows()) Tx_CurrCell->SetText(Celda(r, cfg_.colLargo));
  const bool tip = std::find(cfg_.colsTip.begin(), cfg_.colsTip.end(), c) != cfg_.colsTip.end();
  Grid->SetToolTipText(tip ? QStringLiteral("Formato fecha: dd/mm/aaaa") : QString());
}

// Only the first data line is written, because the box is unlocked only for one employee's single
// record.
void FrmRrHhGrid::BoxEditado() {
  const int r = FirstRow();
  if (cfg_.colLargo < 0 || r >= Grid->Rows()) return;
  // The box is the line's long text: the save writes it from the line.
  Grid->SetTextMatrix(r, cfg_.colLargo, Tx_CurrCell->Text());
  mg_->MarcaFila(r);
  cambiado_ = true;
}

// n is the line's position among the shown lines. queja starts with a space, giving for example
// "En el registro 2 falta ingresar el cargo."
bool FrmRrHhGrid::FallaFila(int row, int n, const QString& queja, int col) {
  MsgAviso(QStringLiteral("En el registro ") + QString::number(n) + queja, MsgStyle::Exclamation);
  GridGoCell(Grid, row, col);
  return false;
}

// Run by the save before anything is written; any false result stops it.
bool FrmRrHhGrid::ChkRowsRh() {
  if (cfg_.rangoAnos && Tx_Desde) {
    // The years as read (two digits, an empty box ...); a wrong order only warns.
    for (TextBox* t : {Tx_Desde, Tx_Hasta}) t->SetText(QString::number(ParseAnoTxt(t->Text())));
    if (TxtToDbl(Tx_Hasta->Text()) < TxtToDbl(Tx_Desde->Text())) {
      MsgAviso(QString::fromUtf8("El orden de los años es inválido."), MsgStyle::Exclamation);
      Tx_Hasta->setFocus();
    }
  }
  int n = 0;
  for (int r = FirstRow(); r < Grid->Rows(); ++r) {
    // The first line without an employee ends the data.
    if (Vacia(r, cfg_.colEmpl)) break;
    // Deleted lines are neither numbered nor checked.
    if (Grid->RowHeight(r) == 0) continue;
    ++n;
    // The one employee's line prepared and never edited writes nothing.
    if (Vacia(r, cfg_.colId) && mg_->Flag(r).isEmpty()) continue;
    if (!ChkFilaRh(r, n)) return false;
  }
  return true;
}

// Every record is written with the open company's IdEmpresa and keyed by Id.
MesGridEscritor FrmRrHhGrid::Escritor() const {
  MesGridEscritor e;
  e.tabla = cfg_.tabla;
  e.camposFijos = {QStringLiteral("IdEmpresa")};
  e.valoresFijos = {QVariant(static_cast<qlonglong>(gIdEmpresa))};
  e.campoId = QStringLiteral("Id");
  // A deleted record goes before a new one of the same employee.
  e.borradosPrimero = true;
  e.colPrueba = cfg_.colNom;
  return e;
}

bool FrmRrHhGrid::SaveRh() {
  MesGridGuarda g;
  g.privilegio = kPrivEditaRrHh;
  g.valida = [this] { return ChkRowsRh(); };
  // Guarda checks the privilege and runs ChkRowsRh before writing. cambiado_ stays set when
  // anything fails.
  if (!mg_->Guarda(Escritor(), g)) return false;
  cambiado_ = false;
  return true;
}

bool FrmRrHhGrid::Aceptar() { return SaveRh(); }

void FrmRrHhGrid::Eliminar() {
  if (!Privilegio()) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  const int r = Grid->Row();
  // Nothing happens on a title row or on a line without an employee.
  if (r < FirstRow() || r >= Grid->Rows() || Vacia(r, cfg_.colEmpl)) return;
  // The default answer is No.
  if (MsgAviso(QString::fromUtf8("¿Está seguro de eliminar la información del empleado ") + Celda(r, cfg_.colNom) +
                   QStringLiteral("?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The line is only flagged "D" and hidden, and the record goes at the next save. A row is added
  // so the grid keeps its count of lines.
  Grid->SetTextMatrix(r, mg_->FlagCol(), QStringLiteral("D"));
  Grid->SetRowHeight(r, 0);
  Grid->SetRows(Grid->Rows() + 1);
  QApplication::restoreOverrideCursor();
  // A search now asks before it reloads the deleted line.
  cambiado_ = true;
}

void FrmRrHhGrid::AnchosPrtRh(std::vector<double>& anchos, bool horizontal) {
  // Without prtPregunta, every width is scaled and rounded; for example, 3000 at 0.87 prints at
  // 2610.
  if (cfg_.prtPregunta.isEmpty()) {
    for (double& w : anchos) w = std::nearbyint(w * cfg_.prtEscala);
    return;
  }
  if (cfg_.colLargo < 0) return;
  double& w = anchos[static_cast<size_t>(cfg_.colLargo)];
  // With prtPregunta, the long text column loses 2000 (not below 0) in landscape and is left out
  // at width 0 in portrait.
  w = horizontal ? std::max(0.0, w - 2000) : 0;
}

void FrmRrHhGrid::SetPrtRh(bool horizontal) {
  // gPrtGrid is shared and created on first use.
  if (!gPrtGrid) InitPrtObjects();
  ClsPrtFlxGrid& p = *gPrtGrid;
  p.SetGrid(PrtGridOf(Grid));
  p.Titulos({windowTitle()});
  std::vector<double> anchos;
  for (int c = 0; c < Grid->Cols(); ++c) anchos.push_back(Grid->ColWidth(c));
  // Widths start from the screen, and the form's AnchosPrtRh adjusts them.
  AnchosPrtRh(anchos, horizontal);
  p.ColWi(anchos);
  p.Total({QString()});
  p.NTotLines = 0;
}

int FrmRrHhGrid::ImprimeEn(PrintTarget& target, bool horizontal) {
  const int row = Grid->Row(), col = Grid->Col();
  SetPrtRh(horizontal);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int r = gPrtGrid->PrtFlexGrid(target);
  PrtGridDefaults(*gPrtGrid);
  QApplication::restoreOverrideCursor();
  // The selection saved before printing is restored if it still fits the grid.
  if (row < Grid->Rows() && col < Grid->Cols()) Grid->SelectCell(row, col);
  return r;
}

void FrmRrHhGrid::Imprimir() {
  // Nothing prints when the first line has no record Id, for example after an empty search or on
  // the one employee's prepared line.
  if (FirstRow() >= Grid->Rows() || Vacia(FirstRow(), cfg_.colId)) return;
  // A non-zero result from the printer dialog ends printing.
  if (ShowPrinterDlg(false, false) != 0) return;
  bool horizontal = cfg_.prtOrientacion == 2;
  // prtPregunta overrides prtOrientacion: Yes prints landscape, No prints portrait, and Cancel
  // (the default) prints nothing.
  if (!cfg_.prtPregunta.isEmpty()) {
    const int r = MsgAviso(cfg_.prtPregunta, MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton3);
    if (r != MsgResult::Yes && r != MsgResult::No) return;
    horizontal = r == MsgResult::Yes;
  }
  // The previous orientation (1 portrait, 2 landscape) is restored after printing.
  const short antes = horizontal ? SetPrtLandscape() : SetPrtPortrait();
  ImprimeEn(Printer(), horizontal);
  if (antes == 1)
    SetPrtPortrait();
  else if (antes == 2)
    SetPrtLandscape();
}

// Copies the grid together with the window title and the company name.
void FrmRrHhGrid::Copiar() { mg_->Copia({windowTitle(), gEmprRazonSoc}); }
