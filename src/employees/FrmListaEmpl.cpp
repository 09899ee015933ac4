/*
 * Lists the employees of the open company in a grid and is the starting point for each action on
 * one of them: a new file, editing or viewing a file, the monthly salary, the severance proposal,
 * duplicating, deleting, printing and copying. LoadListaEmpl builds a WHERE clause from the filter
 * boxes, appends it to the shared SELECT of SqlFilas and fills one grid row per record through
 * LlenaFila. The hidden last column holds each row's idEmpl, and every action reads it back
 * through IdFila. After FrmEmpleado stores a file, UpdFilaEmpl rewrites only that row from the
 * database, and AnchosYCuenta refits the widths and the count. ShowFrmListaEmpl calls FormLoad
 * before the window is shown.
 */
#include "FrmListaEmpl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "Archivos.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "CursorEspera.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplCompartido.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FrmEmpleado.h"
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
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "RegAntiguo.h"
#include "Regional.h"
#include "Rut.h"

namespace {
// Default button 2: Enter answers No to the questions whose Yes duplicates or deletes a file.
constexpr int kAskNo = MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2;
// Yes is the default: for questions that only lead on to another window.
constexpr int kAskSi = MsgStyle::YesNo | MsgStyle::Question;
constexpr int kAlignLeft = 1, kAlignCenter = 4, kAlignRight = 7;
const QString kSinPersona = QStringLiteral("No hay una persona seleccionada.");
// Columns a duplicate does not take from its original.
const QStringList kNoCopiar = {QStringLiteral("idEmpl"),   QStringLiteral("FIngreso"),   QStringLiteral("FTermino"),
                               QStringLiteral("FFiniquito"), QStringLiteral("FRecVacac"), QStringLiteral("VacaUsadas"),
                               QStringLiteral("AnosPrevios"), QStringLiteral("MesesPrevios")};

// The right a button needs; false after telling the user.
bool TienePriv(long bits) {
  if (ChkPrivUsuario(bits)) return true;
  QString nombres;
  for (long b = 1; b <= bits; b <<= 1)
    if ((bits & b) && !ChkPrivUsuario(b)) nombres += (nombres.isEmpty() ? "\"" : ", \"") + PrivUsuarioCaption(b) + "\"";
  MsgAviso(QStringLiteral("Este usuario no tiene el privilegio ") + nombres +
               QStringLiteral(" que se necesita para esta opción."),
           MsgStyle::Exclamation);
  return false;
}
}  // namespace

// mRnd keeps the generator that CodigoDupl draws from.
FrmListaEmpl::FrmListaEmpl(QWidget* parent) : QDialog(parent), mRnd(Rnd) {
  setObjectName(QStringLiteral("FrmListaEmpl"));
  setWindowTitle(QStringLiteral("Mantención de Trabajadores"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  auto* top = new QVBoxLayout(this);

  auto* filtros = new Frame(QStringLiteral("Frame1"), QString(), this);
  auto* g = new QGridLayout(filtros);
  Cb_NomRut = new ComboBox(QStringLiteral("Cb_NomRut"), filtros);
  tx_Nombre = new TextBox(QStringLiteral("tx_Nombre"), filtros);
  tx_Nombre->setMinimumWidth(220);
  Cb_Regimen = new ComboBox(QStringLiteral("Cb_Regimen"), filtros);
  Cb_Contrato = new ComboBox(QStringLiteral("Cb_Contrato"), filtros);
  Tx_Cargo = new TextBox(QStringLiteral("Tx_Cargo"), filtros);
  Tx_Cargo->SetMaxLength(30);
  Cb_CCosto = new ComboBox(QStringLiteral("Cb_CCosto"), filtros);
  Cb_CCosto->setMinimumWidth(220);
  ch_Inactivos = new CheckBox(QStringLiteral("ch_Inactivos"), QStringLiteral("Incluir trabajadores no vigentes"), filtros);
  bt_Buscar = new CommandButton(QStringLiteral("bt_Buscar"), QStringLiteral("Buscar"), filtros);
  auto lbl = [filtros](const char* name, const QString& caption) {
    return new Label(QString::fromLatin1(name), caption, filtros);
  };
  g->addWidget(Cb_NomRut, 0, 0);
  g->addWidget(tx_Nombre, 0, 1);
  g->addWidget(lbl("Label2", QStringLiteral("Régimen:")), 0, 2, Qt::AlignRight);
  g->addWidget(Cb_Regimen, 0, 3);
  g->addWidget(lbl("Label3", QStringLiteral("Contrato:")), 0, 4, Qt::AlignRight);
  g->addWidget(Cb_Contrato, 0, 5);
  g->addWidget(lbl("Label4", QStringLiteral("Cargo:")), 1, 0, Qt::AlignRight);
  g->addWidget(Tx_Cargo, 1, 1);
  g->addWidget(lbl("Label5", QStringLiteral("C. Costo:")), 1, 2, Qt::AlignRight);
  g->addWidget(Cb_CCosto, 1, 3, 1, 3);
  g->addWidget(ch_Inactivos, 2, 1, 1, 3);
  g->addWidget(bt_Buscar, 2, 5);
  top->addWidget(filtros);

  auto* centro = new QHBoxLayout;
  top->addLayout(centro, 1);
  Grid = new FlexGrid(QStringLiteral("Grid"), this);
  Grid->setMinimumSize(940, 360);
  centro->addWidget(Grid, 1);
  auto* botones = new QVBoxLayout;
  centro->addLayout(botones);
  auto btn = [this, botones](const char* name, const QString& caption) {
    auto* b = new CommandButton(QString::fromLatin1(name), caption, this);
    b->setAutoDefault(false);
    botones->addWidget(b);
    return b;
  };
  Bt_New = btn("Bt_New", QStringLiteral("Nuevo"));
  Bt_Edit = btn("Bt_Edit", QStringLiteral("Ficha Personal"));
  bt_Sueldos = btn("bt_Sueldos", QStringLiteral("Sueldo Mensual"));
  bt_Finiquito = btn("bt_Finiquito", QStringLiteral("Finiquito"));
  bt_Dupl = btn("bt_Dupl", QStringLiteral("Duplicar"));
  bt_Del = btn("bt_Del", QStringLiteral("&Eliminar"));
  botones->addSpacing(12);
  bt_Prt = btn("bt_Prt", QStringLiteral("&Imprimir"));
  Bt_CopyExcel = btn("Bt_CopyExcel", QStringLiteral("Copiar"));
  Bt_CopyExcel->setToolTip(QStringLiteral("Copiar Excel"));
  botones->addStretch();
  bt_Cerrar = btn("bt_Cerrar", QStringLiteral("Cerrar"));
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  top->addWidget(La_nRec);
  bt_Buscar->SetDefault(true);

  connect(bt_Buscar, &QPushButton::clicked, this, [this] {
    CursorEspera wait(CursorEspera::Pinta::Eventos);
    LoadListaEmpl();
  });
  connect(Bt_New, &QPushButton::clicked, this, [this] { Nuevo(); });
  connect(Bt_Edit, &QPushButton::clicked, this, [this] { Editar(); });
  connect(bt_Sueldos, &QPushButton::clicked, this, [this] { Sueldos(); });
  connect(bt_Finiquito, &QPushButton::clicked, this, [this] { Finiquito(); });
  connect(bt_Dupl, &QPushButton::clicked, this, [this] { Duplicar(); });
  connect(bt_Del, &QPushButton::clicked, this, [this] { Eliminar(); });
  connect(bt_Prt, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Copiar(false); });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::reject);
  connect(Cb_NomRut, &ComboBox::Click, this, [this] { NomRutClick(); });
  // A row with an employee id opens that file. The header or an empty filler row (IdFila 0) opens
  // a new file instead.
  connect(Grid, &FlexGrid::DblClick, this, [this] {
    if (IdFila(Grid->Row()) > 0)
      Editar();
    else
      Nuevo();
  });
  // Ctrl+C copies with the company and filter lines. The Copiar button copies with the title
  // alone.
  Grid->keys.onKeyDown = [this](int& keyCode, int shift) {
    if (IsCtrlCopyKey(keyCode, shift)) Copiar(true);
  };
  // Typed characters jump to the matching row in the current column.
  Grid->keys.onKeyPress = [this](int& key) { GridTypeAhead(GridRef(Grid), key, Grid->Col()); };
}

void FrmListaEmpl::keyPressEvent(QKeyEvent* e) {
  // Escape does not close the window: "Cerrar" does.
  if (e->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(e);
}

void FrmListaEmpl::FormLoad() {
  bt_Finiquito->setVisible(true);
  // The bare title is kept so that each LoadListaEmpl can prefix the company name without
  // repeating it.
  mCaptionOrig = windowTitle();
  SetUpGrid();
  Cb_NomRut->Clear();
  // Item data 0 searches by name and 1 by RUT. Name is selected first, and NomRutClick fits the
  // box to it before the first search.
  LstAddItem(Cb_NomRut, QStringLiteral("Nombre:"), 0, true);
  LstAddItem(Cb_NomRut, QStringLiteral("RUT:"), 1);
  NomRutClick();
  Cb_Regimen->Clear();
  LstAddItem(Cb_Regimen, QStringLiteral("(todos)"), -1, true);
  LstAddItem(Cb_Regimen, QStringLiteral("AFP"), 0);
  LstAddItem(Cb_Regimen, QStringLiteral("IPS"), 1);
  Cb_Contrato->Clear();
  LstAddItem(Cb_Contrato, QStringLiteral("(todos)"), -1, true);
  LstAddItem(Cb_Contrato, QStringLiteral("Fijo"), 0);
  LstAddItem(Cb_Contrato, QStringLiteral("Indefinido"), 1);
  LstAddItem(Cb_Contrato, QStringLiteral("Por Proyecto"), 2);
  Cb_CCosto->Clear();
  FillCbCCostoUsuario(Cb_CCosto, true);
  ch_Inactivos->SetValue(0);
  // The list is loaded before EnabCtrls so that the rights are applied to a filled window.
  LoadListaEmpl();
  EnabCtrls();
}

void FrmListaEmpl::NomRutClick() {
  if (LstCurItemDataDef(Cb_NomRut, 0) == 1) {
    tx_Nombre->SetToolTipText(QString());
    // A RUT with dots and dash fits in 12 characters. A search by name words allows 25.
    tx_Nombre->SetMaxLength(12);
  } else {
    tx_Nombre->SetToolTipText(QStringLiteral(
        "Para buscar ingrese apellido(s), nombre(s) o parte de ellos. Dejar en blanco para listar todos."));
    tx_Nombre->SetMaxLength(25);
  }
}

// Resets the columns and headers without loading rows. LoadListaEmpl calls it again before each
// fill, so widths widened by AnchosYCuenta return to the designed minimum.
void FrmListaEmpl::SetUpGrid() {
  const bool codSep = gEmprOpciones.CodEmplSep != 0;
  Grid->SetCols(kNCols);
  Grid->SetFixedCols(0);
  Grid->SetRows(2);
  Grid->SetFixedRows(1);
  Grid->SetSelectionMode(1);
  GridStdAlign(GridRef(Grid), false);
  // Widths are in twips. With separate employee codes the name column gives 1000 twips to the code
  // column. Without them the code column has width 0 and stays hidden, as does C_ID, the last
  // column, which carries the id.
  const int anchos[kNCols] = {codSep ? 2800 : 3800, AnchoRutTwips(Grid), codSep ? 1000 : 0, 1050, 2000, 1300, 1300, 500, 1050, 0};
  const char* titulos[kNCols] = {"Nombre", "RUT", "", "Fec. Ingr.", "Cargo", "Salud", "A.F.P.", "Sexo", "Fec. Term.", ""};
  for (int c = 0; c < kNCols; ++c) {
    Grid->SetColWidth(c, anchos[c]);
    Grid->SetColAlignment(c, kAlignLeft);
    Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
  }
  if (codSep) Grid->SetTextMatrix(0, C_CODIGO, QStringLiteral("Cod. Empl."));
  for (int c : {C_RUT, C_FINGRESO, C_FTERMINO}) Grid->SetColAlignment(c, kAlignRight);
  Grid->SetColAlignment(C_SEXO, kAlignCenter);
}

// 0 for the header, for a row out of range, or for a cell whose text is not a number, as in the
// empty filler rows. Callers treat any id below 1 as "no employee".
long FrmListaEmpl::IdFila(int row) const {
  if (row < Grid->FixedRows() || row >= Grid->Rows()) return 0;
  return Grid->TextMatrix(row, C_ID).trimmed().toLong();
}

// Rewrites as plain numbers the RUTs stored with a dash, in both Rut and RutAfVol, before each
// search. The search by RUT compares that numeric text.
void FrmListaEmpl::NormalizaRuts() {
  RsPtr rs = OpenRs(gDbConn,
                    QStringLiteral("SELECT idEmpl, RUT, RutAfVol FROM Empleados WHERE idEmpresa=") + StrNum(gIdEmpresa) +
                        QStringLiteral(" And (") + SqlLikeWords(gDbConn, QStringLiteral("-"), QStringLiteral("Rut"), 3) +
                        QStringLiteral(" Or ") +
                        SqlLikeWords(gDbConn, QStringLiteral("-"), QStringLiteral("RutAfVol"), 3) + QStringLiteral(")"),
                    true, QStringLiteral("FrmListaEmpl"));
  if (!rs || rs->Eof()) {
    CloseRs(rs);
    return;
  }
  // All statements are built first and the recordset is closed before any UPDATE runs, so reading
  // and writing never overlap.
  QStringList sqls;
  for (; !rs->Eof(); rs->MoveNext()) {
    QString sql = QStringLiteral("UPDATE Empleados SET Rut='%1', RutAfVol='%2' WHERE idEmpresa=%3 And idEmpl=%4")
                      .arg(RutTextoNumero(FldVal(rs, QStringLiteral("RUT")).toString()))
                      .arg(RutTextoNumero(FldVal(rs, QStringLiteral("RutAfVol")).toString()))
                      .arg(gIdEmpresa)
                      .arg(FldLng(rs, QStringLiteral("idEmpl")));
    // A voluntary-affiliate RUT that converts to 0 is stored as NULL, not as '0'.
    sqls << sql.replace(QStringLiteral("RutAfVol='0'"), QStringLiteral("RutAfVol=NULL"));
  }
  CloseRs(rs);
  // All the rows or none: a failed statement leaves every text as it was.
  if (!gDbConn->BeginTrans()) return;
  for (const QString& sql : sqls)
    if (ExecSql(gDbConn, sql, true) < 0) {
      gDbConn->RollbackTrans();
      return;
    }
  if (!gDbConn->CommitTrans()) gDbConn->RollbackTrans();
}

void FrmListaEmpl::LoadListaEmpl() {
  // The title is rebuilt on each search because the open company can change while the window
  // exists.
  setWindowTitle(gEmprRazonSoc + QStringLiteral(" - ") + mCaptionOrig);
  QCoreApplication::processEvents();
  NormalizaRuts();

  QString where = QStringLiteral(" WHERE Empleados.idEmpresa=") + StrNum(gIdEmpresa);
  // Without "Incluir trabajadores no vigentes" only rows marked Activo and still current from the
  // first day of the working month are listed. SqlEmplVisibles leaves out the private roll for
  // users who may not see it.
  if (ch_Inactivos->Value() != 1)
    where += QStringLiteral(" And Empleados.Activo=1") + SqlFiltroVigentes(PrimerDiaVigente(), QStringLiteral("Empleados"));
  where += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  // The trimmed text is put back in the box, so the user sees exactly what was searched.
  tx_Nombre->SetText(tx_Nombre->Text().trimmed());
  const QString busca = tx_Nombre->Text();
  if (!busca.isEmpty()) {
    if (LstCurItemDataDef(Cb_NomRut, 0) == 1) {
      // A RUT that fails the check stops the search and leaves the grid as it was.
      if (!ValidaRutOpc(busca)) {
        MsgAviso(QStringLiteral("RUT inválido."), MsgStyle::Exclamation);
        tx_Nombre->setFocus();
        return;
      }
      where += QStringLiteral(" And Empleados.Rut='") + StrNum(RutNumero(busca)) + QStringLiteral("'");
    } else {
      where += QStringLiteral(" And ") +
               SqlLikeWords(gDbConn, busca, SqlNombreEmpl(false, QStringLiteral("Empleados"), false), 3);
    }
  }
  Tx_Cargo->SetText(Tx_Cargo->Text().trimmed());
  if (!Tx_Cargo->Text().isEmpty())
    where += QStringLiteral(" And ") + SqlLikeWords(gDbConn, Tx_Cargo->Text(), QStringLiteral("Empleados.Cargo"), 3);
  where += SqlFiltroCCosto(LstCurItemDataDef(Cb_CCosto, -1), QStringLiteral("s"));
  const long contrato = LstCurItemDataDef(Cb_Contrato, -1);
  if (contrato >= 0) where += QStringLiteral(" And Empleados.Indefinido=") + StrNum(contrato);
  const long regimen = LstCurItemDataDef(Cb_Regimen, -1);
  if (regimen >= 0) where += QStringLiteral(" And Empleados.Regimen=") + StrNum(regimen);

  const QString sql =
      SqlFilas() + where +
      QStringLiteral(" ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.RUT, "
                     "Empleados.idEmpl DESC, Empleados.Codigo");

  // Redraw stays off while rows are added one by one and widths change. It is turned back on only
  // at the end.
  Grid->SetRedraw(false);
  SetUpGrid();
  // All data rows are dropped, leaving the header, before the new result is appended.
  Grid->SetRows(Grid->FixedRows());
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("FrmListaEmpl"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int r = Grid->Rows();
    Grid->SetRows(r + 1);
    LlenaFila(r, rs);
  }
  CloseRs(rs);
  AnchosYCuenta();
  // Pads the grid with empty rows. IdFila gives 0 for them, so they count as "no employee".
  GridFillRows(GridRef(Grid), 0);
  Grid->SetLeftCol(0);
  // The first data row is selected only when the search found someone.
  if (Grid->Rows() > Grid->FixedRows()) {
    Grid->SetTopRow(Grid->FixedRows());
    Grid->SetRow(Grid->FixedRows());
  }
  Grid->SetRedraw(true);
}

// The same SELECT serves the full list and the single-row refresh in UpdFilaEmpl, so both show a
// row identically.
QString FrmListaEmpl::SqlFilas() {
  // l: each employee's last month with a salary row.
  return QStringLiteral("SELECT Empleados.Rut, ") + SqlNombreCodEmpl(true, QStringLiteral("Empleados")) +
         QStringLiteral(", Empleados.FIngreso, Empleados.FTermino, Empleados.Cargo, Isapres.Isapre, AFP.AFP as Afp, "
                        "Empleados.idEmpl, Empleados.idAFP, Empleados.Sexo, Empleados.Activo"
                        " FROM Empleados"
                        " LEFT JOIN (SELECT idEmpresa, idEmpl, MAX(AnoMes) AS AnoMes FROM Sueldos"
                        " GROUP BY idEmpresa, idEmpl) l ON Empleados.idEmpresa=l.idEmpresa AND Empleados.idEmpl=l.idEmpl"
                        " LEFT JOIN Sueldos s ON l.idEmpresa=s.idEmpresa AND l.idEmpl=s.idEmpl AND l.AnoMes=s.AnoMes"
                        " LEFT JOIN Isapres ON Empleados.idIsapre=Isapres.idIsapre"
                        " LEFT JOIN AFP ON Empleados.idAFP=AFP.idAFP");
}

long FrmListaEmpl::PrimerDiaVigente() {
  // Not current: unmarked "Vigente", or terminated before the working month
  // (the month of the termination is closed).
  return gAnoMesActual > 0 ? PrimerDiaAnoMes(gAnoMesActual) : 0;
}

void FrmListaEmpl::LlenaFila(int r, const RsPtr& rs) {
  const bool codSep = gEmprOpciones.CodEmplSep != 0;
  Grid->SetTextMatrix(r, C_NOMBRE, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString().trimmed()));
  const long rut = FldVal(rs, QStringLiteral("Rut")).toString().trimmed().toLong();
  const long fTer = FldLng(rs, QStringLiteral("FTermino"));
  // A FTermino below 1000 is taken as no termination date. With a working month whose first day
  // is, say, 20240301, a termination on 20240229 marks the row as not current and its RUT gets "*
  // ". Duplicar strips that prefix again.
  const bool activo = FldLng(rs, QStringLiteral("Activo")) == 1 && (fTer < 1000 || fTer >= PrimerDiaVigente());
  Grid->SetTextMatrix(r, C_RUT, (activo ? QString() : QStringLiteral("* ")) + FmtRut(rut));
  Grid->SetTextMatrix(r, C_CODIGO, codSep ? FldVal(rs, QStringLiteral("Codigo")).toString().trimmed() : QString());
  Grid->SetTextMatrix(r, C_FINGRESO, FmtFechaLarga(FldLng(rs, QStringLiteral("FIngreso")), 0));
  Grid->SetTextMatrix(r, C_CARGO, FmtNombrePropio(FldVal(rs, QStringLiteral("Cargo")).toString().trimmed()));
  const QString isapre = FldVal(rs, QStringLiteral("Isapre")).toString().trimmed();
  Grid->SetTextMatrix(r, C_SALUD, isapre.isEmpty() ? QStringLiteral("Sin Isapre") : isapre);
  const long idAfp = FldLng(rs, QStringLiteral("idAFP"));
  // idAFP -1 and -2 are shown by their captions instead of a joined AFP name.
  Grid->SetTextMatrix(r, C_AFP, idAfp == -1   ? QStringLiteral("Regimen Antiguo")
                                : idAfp == -2 ? QStringLiteral("SIN AFP")
                                              : FldVal(rs, QStringLiteral("Afp")).toString().trimmed());
  const QVariant sexo = FldVal(rs, QStringLiteral("Sexo"));
  // Sexo 0 shows M and 1 shows F. NULL or any other value leaves the cell blank.
  const long sx = sexo.isNull() ? -1 : sexo.toLongLong();
  Grid->SetTextMatrix(r, C_SEXO, sx == 0 ? QStringLiteral("M") : sx == 1 ? QStringLiteral("F") : QString());
  Grid->SetTextMatrix(r, C_FTERMINO, fTer > 1000 ? FmtFechaLarga(fTer, 0) : QString());
  Grid->SetTextMatrix(r, C_ID, StrNum(FldLng(rs, QStringLiteral("idEmpl"))));
}

// Widens columns to fit the loaded text, then shows the number of listed employees in La_nRec.
void FrmListaEmpl::AnchosYCuenta() {
  // The designed widths are the least; a text wider in this font widens its column.
  const QFontMetrics fm(Grid->font());
  for (int c = 0; c < C_ID; ++c) {
    // Hidden columns (width 0) stay hidden. The loop also stops before C_ID, which is never
    // widened.
    if (Grid->ColWidth(c) <= 0) continue;
    int ancho = 0;
    for (int r = 0; r < Grid->Rows(); ++r) ancho = std::max(ancho, fm.horizontalAdvance(Grid->TextMatrix(r, c)));
    // The text width in pixels, plus 10 of margin, is turned into twips at 15 per pixel. A
    // 200-pixel name gives (200 + 10) × 15 = 3150 twips, which widens a 2800-twip column and
    // leaves a 3800-twip one alone.
    const int twips = (ancho + 10) * 15;
    if (twips > Grid->ColWidth(c)) Grid->SetColWidth(c, twips);
  }
  long n = 0;
  for (int r = Grid->FixedRows(); r < Grid->Rows(); ++r)
    if (IdFila(r) > 0) ++n;
  La_nRec->SetCaption(QStringLiteral(" ") + FmtNumRegional(n, 0));
}

void FrmListaEmpl::UpdFilaEmpl(int r, long idEmpl) {
  // The row the search would show for this employee, read back from what
  // was stored.
  RsPtr rs = OpenRsParams(gDbConn,
                          SqlFilas() + QStringLiteral(" WHERE Empleados.idEmpresa=? AND Empleados.idEmpl=?"),
                          {QVariant::fromValue<qlonglong>(gIdEmpresa), QVariant::fromValue<qlonglong>(idEmpl)});
  // The row is filled only when the employee was found and the row index is a data row of the
  // grid. Widths and count are refit either way.
  if (rs && !rs->Eof() && r >= Grid->FixedRows() && r < Grid->Rows()) LlenaFila(r, rs);
  CloseRs(rs);
  AnchosYCuenta();
}

void FrmListaEmpl::EnabCtrls() {
  // EnableFormCtrls switches every control by the right to manage employees. Close and Copy get
  // back the state they had before the call.
  const bool cerrar = bt_Cerrar->isEnabled(), copiar = Bt_CopyExcel->isEnabled();
  EnableFormCtrls(this, ChkPrivUsuario(PrivAdmEmpleados));
  bt_Cerrar->setEnabled(cerrar);
  Bt_CopyExcel->setEnabled(copiar);
  // Without that right the file button stays usable as "Ver", to open files for viewing.
  if (!Bt_Edit->isEnabled()) {
    Bt_Edit->setEnabled(true);
    Bt_Edit->SetCaption(QStringLiteral("Ver"));
  }
  bt_Sueldos->setEnabled(ChkPrivUsuario(PrivVerRemun | PrivIngRemun));
  // Filters, search, printing and the grid are re-enabled in every case, so a user without the
  // right can still search and list.
  for (ComboBox* cb : {Cb_NomRut, Cb_Regimen, Cb_Contrato, Cb_CCosto}) cb->SetLocked(false);
  for (TextBox* t : {tx_Nombre, Tx_Cargo}) TxtSetLocked(t, false);
  for (QWidget* w : std::initializer_list<QWidget*>{ch_Inactivos, bt_Buscar, bt_Prt, Grid}) w->setEnabled(true);
}

void FrmListaEmpl::Nuevo() {
  if (!TienePriv(PrivAdmEmpleados)) return;
  // ClearLastEmplSaved runs before the file window opens. On a save, the new employee goes into
  // the first empty row of the name column rather than into a new search.
  ClearLastEmplSaved();
  FrmEmpleado f(this);
  if (f.FNew() == 1) UpdFilaEmpl(GridFirstFreeRow(GridRef(Grid), C_NOMBRE, false), f.IdEmpl());
}

void FrmListaEmpl::Editar() {
  const long id = IdFila(Grid->Row());
  if (id <= 0) return;
  ClearLastEmplSaved();
  FrmEmpleado f(this);
  if (f.FEdit(id) == 1) {
    // After a save only the edited row is reread, then LoadTramosAsigFam runs for gRegAnoMesEmpr.
    // A cancelled window changes nothing.
    UpdFilaEmpl(Grid->Row(), id);
    LoadTramosAsigFam(gRegAnoMesEmpr);
  }
}

void FrmListaEmpl::Sueldos() {
  const long id = IdFila(Grid->Row());
  if (id <= 0) return;
  // Needs either of the salary rights, matching the test in EnabCtrls.
  if (!TienePriv(PrivVerRemun | PrivIngRemun)) return;
  FrmFichaSueldoFEdit(id);
}

void FrmListaEmpl::Finiquito() {
  const long id = IdFila(Grid->Row());
  if (id <= 0) return;
  if (!TienePriv(PrivAdmEmpleados)) return;
  if (MsgAviso(QStringLiteral("La siguiente ventana permite calcular una propuesta de finiquito utilizando los datos "
                              "ingresados en el sistema, de acuerdo al Art. 9 del Código del Trabajo.") +
                   kCrLf + QStringLiteral("¿Desea continuar?"),
               kAskSi) != MsgResult::Yes)
    return;
  // The severance window receives the employee id as text.
  FrmFiniquitoFView(StrNum(id));
}

// Builds a code for a duplicate: "D_" plus the random draw times 100000000, with the regional
// decimal separator, cut to 10 characters. A draw of 0.5 gives "D_50000000". A fraction that
// survives the cut carries the regional separator.
QString FrmListaEmpl::CodigoDupl() {
  QString num = QString::number(mRnd() * 100000000.0, 'g', 15);
  num.replace('.', SepDecimalActual());
  return (QStringLiteral("D_") + num).left(10);
}

void FrmListaEmpl::Duplicar() {
  const int r = Grid->Row();
  const long id = IdFila(r);
  // The RUT is read from the grid cell, and the "* " of a non-current employee is removed before
  // it is converted.
  QString rutTxt = r >= Grid->FixedRows() && r < Grid->Rows() ? Grid->TextMatrix(r, C_RUT).trimmed() : QString();
  if (rutTxt.startsWith(QStringLiteral("* "))) rutTxt = rutTxt.mid(2);
  const long rut = RutNumero(rutTxt);
  if (rut < 1 || id < 1) {
    MsgAviso(kSinPersona, MsgStyle::Exclamation);
    return;
  }
  if (!TienePriv(PrivAdmEmpleados)) return;
  if (MsgAviso(QStringLiteral("¿Está seguro que desea duplicar la ficha personal de ") +
                   Grid->TextMatrix(r, C_NOMBRE) + QStringLiteral(" ?") + kCrLf +
                   QStringLiteral("Se le asignará un código diferente"),
               kAskNo) != MsgResult::Yes)
    return;
  {
    CursorEspera wait(CursorEspera::Pinta::Eventos);
    bool creado = false, falla = false;
    // Up to 11 codes are tried. A code already used by this RUT leads to another draw, and a query
    // that cannot be opened ends the attempts.
    for (int intento = 0; intento < 11 && !creado && !falla; ++intento) {
      const QString codigo = CodigoDupl();
      // Besides telling whether the code is taken, this SELECT * supplies the table's field names
      // even when it returns no rows. They are used to build the copy.
      RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT * FROM Empleados WHERE idEmpresa=") + StrNum(gIdEmpresa) +
                                     QStringLiteral(" And Rut='") + StrNum(rut) + QStringLiteral("' And Codigo='") +
                                     SqlEncStr(codigo) + QStringLiteral("'"));
      if (!rs) {
        falla = true;  // told by the database helpers
        break;
      }
      if (!rs->Eof()) {
        CloseRs(rs);
        continue;
      }
      // The INSERT copies every column except those in kNoCopiar, reading them from the original
      // row. Codigo is replaced by the new code as a literal.
      QStringList cols, sel;
      for (int i = 0; i < rs->FieldCount(); ++i) {
        const QString nombre = rs->FieldName(i);
        if (kNoCopiar.contains(nombre, Qt::CaseInsensitive)) continue;
        cols << nombre;
        sel << (nombre.compare(QStringLiteral("Codigo"), Qt::CaseInsensitive) == 0
                    ? QStringLiteral("'") + SqlEncStr(codigo) + QStringLiteral("' as ") + nombre
                    : nombre);
      }
      CloseRs(rs);
      ExecSql(gDbConn, QStringLiteral("INSERT INTO Empleados (") + cols.join(',') + QStringLiteral(") SELECT ") +
                           sel.join(',') + QStringLiteral(" FROM Empleados WHERE idEmpresa=") + StrNum(gIdEmpresa) +
                           QStringLiteral(" And idEmpl=") + StrNum(id),
              true);
      creado = true;
    }
    if (!creado && !falla)
      MsgAviso(QStringLiteral("No se pudo duplicar la ficha personal: los códigos generados ya existen para este RUT. "
                              "Intente nuevamente."),
               MsgStyle::Exclamation);
    // The list is reloaded after every attempt, failed or not, so the grid shows what is stored.
    LoadListaEmpl();
  }
  // Selects the row just below the one the duplicate was made from, when the reloaded grid has
  // one.
  if (r + 1 < Grid->Rows()) {
    GridScrollToRow(GridRef(Grid), r + 1);
    GridSelRow(GridRef(Grid), r + 1, true);
  }
}

void FrmListaEmpl::Eliminar() {
  const int r = Grid->Row();
  // The RUT cell must hold text: a filler row gives the "no person" message rather than a
  // question.
  if (r < Grid->FixedRows() || r >= Grid->Rows() || Grid->TextMatrix(r, C_RUT).trimmed().isEmpty()) {
    MsgAviso(kSinPersona, MsgStyle::Exclamation);
    return;
  }
  if (!TienePriv(PrivAdmEmpleados)) return;
  const long id = IdFila(r);
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Count(*) as n FROM Sueldos WHERE idEmpl= ") + StrNum(id));
  if (!rs) return;
  const long n = rs->Eof() ? 0 : FldVal(rs, 0).toLongLong();
  CloseRs(rs);
  const QString nombre = Grid->TextMatrix(r, C_NOMBRE);
  // An employee with any salary row is never deleted. That is told before the confirmation.
  if (n > 0) {
    MsgAviso(QStringLiteral("No es posible eliminar a ") + nombre +
                 QStringLiteral(", existen sueldos asociados a este trabajador(a)."),
             MsgStyle::Exclamation);
    return;
  }
  if (MsgAviso(QStringLiteral("¿Está seguro que desea eliminar a ") + nombre + QStringLiteral(" ?") + kCrLf +
                   QStringLiteral("Esto no se puede deshacer."),
               kAskNo) != MsgResult::Yes)
    return;
  CursorEspera wait(CursorEspera::Pinta::Eventos);
  // The salary rows are checked again in the statement itself: one added
  // since the question keeps the employee.
  const long borrados = ExecDelete(gDbConn, QStringLiteral("Empleados"),
                                   QStringLiteral(" WHERE idEmpresa=") + StrNum(gIdEmpresa) + QStringLiteral(" And idEmpl=") +
                                       StrNum(id) + QStringLiteral(" And NOT EXISTS (SELECT 1 FROM Sueldos WHERE idEmpl=") +
                                       StrNum(id) + QStringLiteral(")"));
  // 0 means a salary row appeared after the question and the guard kept the employee. A negative
  // count ends without a message here.
  if (borrados < 1) {
    if (borrados == 0)
      MsgAviso(QStringLiteral("No es posible eliminar a ") + nombre +
                   QStringLiteral(", existen sueldos asociados a este trabajador(a)."),
               MsgStyle::Exclamation);
    return;
  }
  // The deleted row is hidden with height 0 instead of removed, so the indexes of the other rows
  // stay as they were.
  Grid->SetRowHeight(r, 0);
  Grid->SetRows(Grid->Rows() + 1);
}

void FrmListaEmpl::Imprimir() {
  // Nothing is printed when the first data row has no name, which is the case when the search
  // found nobody.
  if (Grid->Rows() <= Grid->FixedRows() || Grid->TextMatrix(Grid->FixedRows(), C_NOMBRE).trimmed().isEmpty()) return;
  if (ShowPrinterDlg(false) != 0) return;
  if (!gPrtGrid) return;
  ClsPrtFlxGrid& p = *gPrtGrid;
  p.SetGrid(PrtGridOf(Grid));
  p.Titulos({windowTitle()});
  std::vector<double> wi;
  for (int c = 0; c < kNCols; ++c) wi.push_back(Grid->ColWidth(c));
  // The printed widths copy the screen widths, with 100 twips less in the name column.
  wi[0] -= 100;
  p.ColWi(wi);
  p.Total({QString()});
  p.NTotLines = 0;
  {
    CursorEspera wait(CursorEspera::Pinta::Eventos);
    p.PrtFlexGrid(Printer());
  }
  // Runs after printing on the shared gPrtGrid so that the next report starts from its defaults.
  PrtGridDefaults(p);
}

void FrmListaEmpl::Copiar(bool conEmpresa) {
  QString titulo = windowTitle();
  // The copy made with Ctrl+C adds the company name and whether inactive employees were included.
  if (conEmpresa)
    titulo += kCrLf + gEmprRazonSoc + kCrLf +
              (ch_Inactivos->Value() == 1 ? QStringLiteral("Incluye inactivos") : QStringLiteral("Sólo activos"));
  GridToClipboard(GridRef(Grid), titulo, true, false);
}

// The list is loaded by FormLoad before the modal loop starts. The result is 1 however the window
// is closed.
int ShowFrmListaEmpl(QWidget* parent) {
  FrmListaEmpl f(parent);
  f.FormLoad();
  f.exec();
  return 1;
}
