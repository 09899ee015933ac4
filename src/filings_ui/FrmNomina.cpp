/*
 * Lists, for one month, each employee's net pay (from Resumen) or advances (from Anticipos) with
 * their total and count, and in bank mode also writes the payment file for one of four banks.
 * SetupGrid fills the selectors and the column layout, and Cargar runs the query that fills the
 * grid, anoMesTxt_ and mesAnoTxt_. Exportar checks the inputs, asks for a path and passes it to
 * one Export* method. Each of those turns the grid's visible texts into a BancoNomina through
 * Nomina and writes it through Genera, which leaves sinCuenta_ for Exportar's final message. Banco
 * de Chile files also draw a payroll number, inside a transaction that commits during the file
 * write.
 */
#include "FrmNomina.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Db.h"
#include "DialogService.h"
#include "DlgFile.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "FlexGrid.h"
#include "GrabaTx.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "Log.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "RegFiles.h"
#include "Rut.h"
#include "SisListas.h"
#include "TxtCtl.h"

namespace {

// The two modes differ in caption, orientation and where the buttons go; both key rows on the RUT
// column and use the same Ctrl+C copy.
ReporteDef DefNomina(bool banco) {
  ReporteDef d;
  d.caption = banco ? QStringLiteral("Listado para el Banco") : QStringLiteral("Radazo de Sueldos");
  d.colClave = FrmNomina::ColRut;
  d.ctrlC = CtrlCopia::G;
  d.apaisado = banco;  // 12150 twips of columns
  d.botonesAbajo = banco;  // the bank's selectors fill the top row
  d.empresaTrasPrt = true;
  return d;
}

// The list and the files check the open company and the reports right
// themselves, whatever the buttons show.
bool ChkPrivNomina() { return ChkAbreReporte(); }

// Bank files go in one subfolder per month below this folder, named by anoMesTxt_.
QString CarpetaNominas() { return QDir(gAppPath).filePath(QStringLiteral("Nominas")); }

// Keeps only the whole-day part of the server's time. The default pay date, the file name and the
// Banco de Chile payroll number are all taken from gFechaServidor.
void RefrescaFechaServidor() {
  if (gDbConn) gFechaServidor = static_cast<long>(std::floor(DbServerNow(gDbConn)));
}

}  // namespace

// Every bank-only widget is created in both modes; SetupGrid hides them outside bank mode. The
// footer is inserted into the base's vertical layout right after gridTot_, so it relies on that
// layout and on gridTot_ being in it.
FrmNomina::FrmNomina(QWidget* parent, bool banco)
    : FrmReporte(QStringLiteral("FrmNomina"), DefNomina(banco), parent), banco_(banco) {
  cbTNomina_ = new ComboBox(QStringLiteral("cb_TNomina"), this);
  AddSelector(cbTNomina_);
  laBanco_ = new Label(QStringLiteral("La_Banco"), QStringLiteral("Banco:"), this);
  AddSelector(laBanco_);
  cbBanco_ = new ComboBox(QStringLiteral("Cb_Banco"), this);
  cbBanco_->setMinimumWidth(TwipsToPx(2000));
  AddSelector(cbBanco_);
  ckSinFmt_ = new CheckBox(QStringLiteral("Ck_SinFmt"), QStringLiteral("Sin formato"), this);
  ckSinFmt_->setToolTip(QStringLiteral("Deja sin formato: RUT, Monto y Nro Cta"));
  AddSelector(ckSinFmt_);
  btExport_ = new CommandButton(QStringLiteral("Bt_Export"), QStringLiteral("Exportar..."), this);
  AddBotonEstado(btExport_);

  // Under the grid: the total under the amounts and the count, then the file
  // choice of the bank list.
  gridTot_->hide();
  auto* col = qobject_cast<QVBoxLayout*>(layout());
  pie_ = new QWidget(this);
  pie_->setObjectName(QStringLiteral("Pie"));
  pie_->setFixedHeight(TwipsToPx(360));
  laTotal_ = new Label(QStringLiteral("La_Total"), QStringLiteral("Total:"), pie_);
  txTotal_ = new TextBox(QStringLiteral("Tx_Total"), pie_);
  txTotal_->SetLocked(true);
  txTotal_->SetAlignment(1);
  txN_ = new TextBox(QStringLiteral("Tx_N"), pie_);
  txN_->SetLocked(true);
  txN_->SetAlignment(1);
  txN_->setToolTip(QStringLiteral("Cantidad en el listado"));
  auto* fila = new QHBoxLayout;
  cbXBanco_ = new ComboBox(QStringLiteral("cb_XBanco"), this);
  cbXBanco_->setToolTip(QStringLiteral("Formato del archivo a generar"));
  cbXBanco_->setMinimumWidth(TwipsToPx(1600));
  laFPago_ = new Label(QStringLiteral("La_FPago"), QStringLiteral("Fecha Pago:"), this);
  txFPago_ = new TextBox(QStringLiteral("tx_FPago"), this);
  txFPago_->setToolTip(QStringLiteral("Fecha de pago"));
  txFPago_->setFixedWidth(TwipsToPx(1400));
  txFPago_->SetKeyFilter(KeyFiltFecha);
  laConvenio_ = new Label(QStringLiteral("La_Convenio"), QStringLiteral("Convenio:"), this);
  txConvenio_ = new TextBox(QStringLiteral("tx_Convenio"), this);
  txConvenio_->setToolTip(QStringLiteral("N° Convenio"));
  txConvenio_->setFixedWidth(TwipsToPx(900));
  txConvenio_->SetKeyFilter(KeyFiltEnteroNeg);
  for (QWidget* w : std::initializer_list<QWidget*>{cbXBanco_, laFPago_, txFPago_, laConvenio_, txConvenio_})
    fila->addWidget(w);
  fila->addStretch(1);
  // The footer with total and count goes first, then the row with the file format, pay date and
  // agreement.
  const int at = col->indexOf(gridTot_) + 1;
  col->insertWidget(at, pie_);
  col->insertLayout(at + 1, fila);

  // Changing what the list is built from calls SetEstado(false), the same as the no-format box,
  // because the loaded rows no longer match the selectors. The file-format combo below only
  // relocks the date and agreement boxes.
  for (QObject* o : std::initializer_list<QObject*>{cbTNomina_, cbBanco_})
    connect(static_cast<ComboBox*>(o), &ComboBox::Click, this, [this] { SetEstado(false); });
  connect(ckSinFmt_, &CheckBox::Click, this, [this] { SetEstado(false); });
  connect(cbXBanco_, &ComboBox::Click, this, [this] { BancoElegido(); });
  connect(txFPago_, &TextBox::GotFocus, this, [this] { DateTxtGotFocus(txFPago_); });
  connect(txFPago_, &TextBox::LostFocus, this, [this] { DateTxtLostFocus(txFPago_, false); });
  connect(btExport_, &QPushButton::clicked, this, [this] { Exportar(); });
}

// Opens the window in bank mode. It returns -1 when ChkAbreReporte refuses and 0 otherwise.
int FrmNomina::FBanco(QWidget* parent) {
  if (!ChkAbreReporte()) return -1;
  FrmNomina f(parent, true);
  f.Mostrar();
  return 0;
}

int ShowFrmNomina(QWidget* parent) {
  if (!ChkAbreReporte()) return -1;
  FrmNomina f(parent, false);
  f.Mostrar();
  return 0;
}

// ---------------------------------------------------------------- load

void FrmNomina::SetupGrid() {
  // The server date is refreshed before BancoElegido computes the default pay date from it.
  RefrescaFechaServidor();
  MakeDirSafe(CarpetaNominas(), true);
  cbXBanco_->Clear();
  // The format list only exists in bank mode. Index 0 selects BCI, and BancoElegido then sets the
  // date and agreement locks to match.
  if (banco_) {
    LstAddItem(cbXBanco_, QStringLiteral("BCI"), kBancoBCI, false);
    LstAddItem(cbXBanco_, QStringLiteral("Chile"), kBancoChile, false);
    LstAddItem(cbXBanco_, QStringLiteral("Santander"), kBancoSantander, false);
    LstAddItem(cbXBanco_, QStringLiteral("Scotiabank"), kBancoScotia, false);
    cbXBanco_->SetListIndex(0);
    BancoElegido();
  }
  cbTNomina_->Clear();
  LstAddItem(cbTNomina_, QStringLiteral("Sueldos"), 1, true);
  LstAddItem(cbTNomina_, QStringLiteral("Anticipos"), 2, false);
  cbBanco_->Clear();
  LstAddItem(cbBanco_, QStringLiteral("(todos)"), -1, true);
  if (banco_) {
    FillListRs(cbBanco_, gDbConn, QStringLiteral("SELECT Banco, idBanco FROM Bancos ORDER BY Banco"), -1, true);
    cbBanco_->SetListIndex(0);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{btExport_, ckSinFmt_, cbXBanco_, txFPago_, txConvenio_, laFPago_,
                                                    laConvenio_, cbBanco_, laBanco_})
    w->setVisible(banco_);

  grid_->SetCols(kCols);
  GridStdAlign(grid_, false);
  // The last three columns have empty titles and width 0, so they stay hidden. Outside bank mode
  // every bank column is also width 0, and column 3 becomes a 4500-twip column titled "Firma".
  const char* const titulos[kCols] = {"Nombre", "RUT", "Líquido", "", "Cód Banco", "Tipo Cta.", "Nro. Cta.", "email",
                                      "", "", ""};
  // The bank code's three digits are narrower than its heading: the heading sets the width.
  const int anchoCod = AnchoTextoTwips(grid_, QString::fromUtf8(titulos[ColCodBanco]), 900);
  const int anchos[kCols] = {2800, AnchoRutTwips(grid_), 1200, banco_ ? 1200 : 4500, banco_ ? anchoCod : 0,
                             banco_ ? 1200 : 0, banco_ ? 1800 : 0, banco_ ? 2000 : 0, 0, 0, 0};
  for (int c = 0; c < kCols; ++c) {
    grid_->SetColWidth(c, anchos[c]);
    grid_->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    // The bank code column keeps the alignment set by GridStdAlign. RUT and amount use alignment
    // 7; every other column uses 1.
    if (c != ColCodBanco) grid_->SetColAlignment(c, c == ColRut || c == ColMonto ? 7 : 1);
  }
  grid_->SetTextMatrix(0, ColBanco, banco_ ? QStringLiteral("Banco") : QStringLiteral("Firma"));
  UbicaTotal();
}

// Places the total box over the amount column, its label 60 twips to its left and the count box
// 120 twips to its right. It is redone on each resize because the column's position changes.
void FrmNomina::UbicaTotal() {
  bool derecha = false;
  GridPlaceOverCol(grid_, txTotal_, ColMonto, derecha);
  txTotal_->setGeometry(txTotal_->x(), 0, txTotal_->width(), pie_->height());
  const int w = laTotal_->sizeHint().width();
  laTotal_->setGeometry(txTotal_->x() - TwipsToPx(60) - w, 0, w, pie_->height());
  txN_->setGeometry(txTotal_->x() + txTotal_->width() + TwipsToPx(120), 0, TwipsToPx(900), pie_->height());
}

void FrmNomina::resizeEvent(QResizeEvent* e) {
  FrmReporte::resizeEvent(e);
  if (txTotal_) UbicaTotal();
}

// The grid is emptied first and left with one blank row, so a refused privilege check shows an
// empty list.
void FrmNomina::Cargar() {
  txTotal_->SetText(QString());
  txN_->SetText(QString());
  grid_->SetRows(grid_->FixedRows());
  grid_->SetRows(grid_->FixedRows() + 1);
  if (!ChkPrivNomina()) return;
  // anoMesTxt_ is year times 100 plus month, so month 7 gives the year's digits followed by "07".
  // Nomina, the export folder and the file name all read it.
  const long ano = LstCurItemDataDef(cbAno_, 0), mes = LstCurItemDataDef(cbMes_, 0);
  anoMesTxt_ = QString::number(ano * 100 + mes);
  mesAnoTxt_ = cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text();
  // Salaries sum Resumen.Liquido. Advances sum Anticipos.Monto and join Sueldos of the same month
  // as s, because the cost-center filter then reads s.
  const bool sueldos = LstCurItemDataDef(cbTNomina_, 1) == 1;
  const QString monto = sueldos ? QStringLiteral("r.Liquido") : QStringLiteral("r.Monto");
  const QString cols = QStringLiteral(", Empleados.Banco, r.idEmpl, RUT, Bancos.Banco, Bancos.CodSBIF, TipoCta, NroCta, "
                                      "Empleados.Email");
  // Sum together with GROUP BY merges several rows of one employee in the month into one line.
  // Only employees with NoLibroRemu=0 and a positive amount are kept.
  QString sql = QStringLiteral("SELECT ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", Empleados.Banco as EBanco, r.idEmpl, RUT, Bancos.Banco, Bancos.CodSBIF, TipoCta, NroCta, "
                               "Empleados.Email, Sum(") +
                monto + QStringLiteral(") as Liquido FROM (( ") +
                (sueldos ? QStringLiteral("Resumen") : QStringLiteral("Anticipos")) +
                QStringLiteral(" as r INNER JOIN Empleados ON r.idEmpl=Empleados.idEmpl AND r.idEmpresa=Empleados.idEmpresa)") +
                (sueldos ? QStringLiteral(" )")
                         : QStringLiteral(" LEFT JOIN Sueldos as s ON r.idEmpl=s.idEmpl AND r.idEmpresa=s.idEmpresa AND "
                                          "r.AnoMes=s.AnoMes)")) +
                QStringLiteral(" LEFT JOIN Bancos ON Empleados.idBanco = Bancos.idBanco WHERE r.idEmpresa=") +
                QString::number(gIdEmpresa) + QStringLiteral(" AND r.AnoMes=") + anoMesTxt_ +
                QStringLiteral(" AND Empleados.NoLibroRemu=0 And ") + monto + QStringLiteral(" > 0");
  // Bank mode drops employees who have no bank assigned.
  if (banco_) sql += QStringLiteral(" AND Empleados.idBanco > 0");
  sql += SqlFiltroCCosto(LstCurItemDataDef(cbCCosto_, -1), sueldos ? QStringLiteral("r") : QStringLiteral("s"));
  const long idBanco = LstCurItemDataDef(cbBanco_, -1);
  if (idBanco != -1) sql += QStringLiteral(" AND Empleados.idBanco=") + QString::number(idBanco);
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
  // The GROUP BY repeats every selected column except the sum. Empleados.Banco appears there
  // without its EBanco alias.
  sql += QStringLiteral(" GROUP BY ") + nombre + cols + QStringLiteral(" ORDER BY ") + nombre + QStringLiteral(",RUT");

  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("FrmNomina.LoadGrid"));
  // If the query cannot be opened, the blank row left above stays.
  if (!rs) {
    GridFillRows(grid_, 0);
    return;
  }
  grid_->SetRedraw(false);
  grid_->SetRows(grid_->FixedRows());
  if (rs->Eof())
    MsgAviso(QStringLiteral("No se han emitido las remuneraciones para el filtro seleccionado o no tienen un banco "
                            "asignado.") +
                 kCrLf + QStringLiteral("Emita las remuneraciones e intente nuevamente."),
             MsgStyle::Information);
  const bool sinFmt = ckSinFmt_->Value() == 1;
  double total = 0;
  // r starts one row above the first data row. With no records it ends at FixedRows-1, which makes
  // n 0 below.
  int r = grid_->FixedRows() - 1;
  for (; !rs->Eof(); rs->MoveNext()) {
    ++r;
    grid_->SetRows(r + 1);
    grid_->SetTextMatrix(r, ColIdEmpl, FldVal(rs, QStringLiteral("idEmpl")).toString());
    grid_->SetTextMatrix(r, ColNombre, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    const QString rutTxt = FldVal(rs, QStringLiteral("RUT")).toString();
    const long rut = RutTextoNumero(rutTxt);
    const double liquido = FldVal(rs, QStringLiteral("Liquido")).toDouble();
    // Without format, the RUT is rebuilt as number, dash and computed check digit when OptValidRut
    // is nonzero, and is otherwise kept as stored. The amount is rounded with no separators:
    // 1234567.6 gives "1234568".
    if (sinFmt) {
      grid_->SetTextMatrix(r, ColRut,
                           OptValidRut != 0 ? QString::number(rut) + QLatin1Char('-') + RutDigito(rut) : rutTxt);
      grid_->SetTextMatrix(r, ColMonto, QString::number(std::llround(liquido)));
    } else {
      grid_->SetTextMatrix(r, ColRut, FmtRut(rut));
      grid_->SetTextMatrix(r, ColMonto, FmtMontoRegional(liquido, 0));
    }
    total += liquido;
    if (banco_) {
      // Bank columns are filled only when the bank's CodSBIF is positive. The code is zero-padded
      // to three digits, so 12 becomes "012".
      if (FldVal(rs, QStringLiteral("CodSBIF")).toLongLong() > 0) {
        grid_->SetTextMatrix(r, ColBanco, FmtNombrePropio(FldVal(rs, QStringLiteral("Banco")).toString()));
        grid_->SetTextMatrix(r, ColCodBanco,
                             QStringLiteral("%1").arg(FldVal(rs, QStringLiteral("CodSBIF")).toLongLong(), 3, 10, QLatin1Char('0')));
        const long tipo = FldVal(rs, QStringLiteral("TipoCta")).toLongLong();
        // A TipoCta outside 0..2 leaves both type columns empty and keeps the TxtTipoCuenta index
        // in range.
        if (tipo >= 0 && tipo <= 2) {
          grid_->SetTextMatrix(r, ColTipoCta, QString::number(tipo));
          grid_->SetTextMatrix(r, ColNomTipoCta, TxtTipoCuenta[static_cast<size_t>(tipo)]);
        }
        QString cta = FldVal(rs, QStringLiteral("NroCta")).toString();
        // Without format, dashes and spaces are removed from the account number, so "12-345 6"
        // becomes "123456".
        if (sinFmt) cta.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
        grid_->SetTextMatrix(r, ColNroCta, cta);
      }
      grid_->SetTextMatrix(r, ColEmail, FldVal(rs, QStringLiteral("Email")).toString());
      // A non-empty Empleados.Banco text raises a warning for that row on every load, asking to
      // reselect the bank in the employee's file.
      const QString eBanco = FldVal(rs, QStringLiteral("EBanco")).toString();
      if (!eBanco.isEmpty())
        MsgAviso(QStringLiteral("Verifique que el banco de '") + grid_->TextMatrix(r, ColNombre) +
                     QStringLiteral("' sea '") + eBanco +
                     QStringLiteral("', debe volver a seleccionarlo en la ficha del empleado."),
                 MsgStyle::Exclamation);
    }
    // ColFmt gets "L" on every row outside bank mode and on rows whose grid index is a multiple of
    // 5 in bank mode. AjustaPrt hands this column to the printer as FmtCol.
    if (!banco_ || r % 5 == 0) grid_->SetTextMatrix(r, ColFmt, QStringLiteral("L"));
  }
  CloseRs(rs);
  const int n = r - grid_->FixedRows() + 1;
  txTotal_->SetText(FmtMontoRegional(total, 0));
  txN_->SetText(FmtMontoRegional(n, 0));
  // An empty result still leaves one blank row.
  if (grid_->Rows() == grid_->FixedRows()) grid_->SetRows(grid_->FixedRows() + 1);
  GridFillRows(grid_, 0);
  grid_->SetRedraw(true);
}

// ---------------------------------------------------------------- copy, print

QString FrmNomina::TituloCtrlC() const {
  return windowTitle() + QStringLiteral(" - ") + cbMes_->Text() + QLatin1Char(' ') + cbAno_->Text();
}

// Prints one total line, with "Total:" under the RUT and the shown total under the amount.
void FrmNomina::AjustaPrt(ClsPrtFlxGrid& prt) {
  QStringList tot;
  for (int c = 0; c < kCols; ++c) tot << QString();
  tot[ColRut] = QStringLiteral("Total:");
  tot[ColMonto] = txTotal_->Text();
  prt.Total(tot);
  prt.NTotLines = 1;
  prt.FmtCol = ColFmt;
}

// ---------------------------------------------------------------- bank files

void FrmNomina::BancoElegido() {
  // Scotiabank and Banco de Chile need a pay date, which defaults to NextDiaHabil of the server
  // date; for the other banks it is cleared and locked. Only Banco de Chile takes an agreement
  // number, prefilled from gConvBanco when it is positive.
  const long b = LstCurItemDataDef(cbXBanco_, 0);
  const bool fecha = b == kBancoScotia || b == kBancoChile;
  TxtSetLocked(txFPago_, !fecha);
  if (fecha) {
    SetDateTxt(txFPago_, NextDiaHabil(static_cast<int32_t>(gFechaServidor)));
  } else {
    txFPago_->SetText(QString());
    txFPago_->SetDataField(QString());
  }
  TxtSetLocked(txConvenio_, b != kBancoChile);
  txConvenio_->SetText(b == kBancoChile && gConvBanco > 0 ? QString::number(gConvBanco) : QString());
}

// Copies the grid texts exactly as shown, so "Sin formato" at load time decides the RUT, amount
// and account texts in the file. Rows without idEmpl, such as the blank filler row, are skipped.
BancoNomina FrmNomina::Nomina(int banco) const {
  BancoNomina nom;
  nom.banco = banco;
  nom.tipo = static_cast<int>(LstCurItemDataDef(cbTNomina_, 1));
  nom.anoMes = anoMesTxt_.toLong();
  nom.mesAno = mesAnoTxt_;
  nom.empRut = gEmprRut;
  nom.empRazonSoc = gEmprRazonSoc;
  nom.ctaCargo = gEmprDatosEncab.CtaBanco;
  for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r) {
    if (grid_->TextMatrix(r, ColIdEmpl).isEmpty()) continue;
    NominaFila f;
    f.nombre = grid_->TextMatrix(r, ColNombre);
    f.rut = grid_->TextMatrix(r, ColRut);
    f.monto = grid_->TextMatrix(r, ColMonto);
    f.codBanco = grid_->TextMatrix(r, ColCodBanco);
    f.nomTipoCta = grid_->TextMatrix(r, ColNomTipoCta);
    f.nroCta = grid_->TextMatrix(r, ColNroCta);
    f.email = grid_->TextMatrix(r, ColEmail);
    f.tipoCta = grid_->TextMatrix(r, ColTipoCta);
    nom.filas.push_back(f);
  }
  return nom;
}

int FrmNomina::Genera(BancoNomina nom, const QString& ruta) {
  // sinCuenta_ is cleared first, so a failure leaves no list from an earlier export for Exportar
  // to show.
  sinCuenta_.clear();
  const BancoRegistros regs = ArmaArchivoBanco(nom);
  // Any rejected field stops the file before anything is written. Notices are only shown and do
  // not stop it.
  if (!regs.rechazos.isEmpty()) {
    MsgAviso(QStringLiteral("No se generó el archivo; estos datos no caben en sus campos o no son válidos:") + kCrLf +
                 regs.rechazos.join(kCrLf) + kCrLf + kCrLf +
                 QStringLiteral("Corrija los datos en la ficha del empleado o de la empresa e intente nuevamente."),
             MsgStyle::Exclamation);
    return 0;
  }
  for (const QString& a : regs.avisos) MsgAviso(a, MsgStyle::Exclamation);
  if (regs.n < 1) {
    MsgAviso(QStringLiteral("No hay trabajadores con cuenta bancaria."), MsgStyle::Exclamation);
    return 0;
  }
  QString error;
  if (!GrabaArchivoBanco(ruta, regs, error)) {
    MsgAviso(error, MsgStyle::Exclamation);
    return 0;
  }
  sinCuenta_ = regs.sinCuenta;
  return regs.n;
}

int FrmNomina::ExportBCI(const QString& ruta) { return Genera(Nomina(kBancoBCI), ruta); }

int FrmNomina::ExportSantander(const QString& ruta) { return Genera(Nomina(kBancoSantander), ruta); }

int FrmNomina::ExportScotia(const QString& ruta, long fechaPago) {
  BancoNomina nom = Nomina(kBancoScotia);
  nom.fechaPago = fechaPago;
  return Genera(nom, ruta);
}

// Builds once with payroll number 1 to check the rows first. On rejections or no rows, Genera
// shows the same message and returns 0 without drawing a number or writing a file.
int FrmNomina::ExportBancoChile(const QString& ruta, long fechaPago, long convenio) {
  sinCuenta_.clear();
  if (!ChkPrivNomina()) return 0;
  BancoNomina nom = Nomina(kBancoChile);
  nom.fechaPago = fechaPago;
  nom.convenio = convenio;
  // The rows are checked before a payroll number is drawn.
  nom.nroNomina = 1;
  const BancoRegistros prueba = ArmaArchivoBanco(nom);
  if (!prueba.rechazos.isEmpty() || prueba.n < 1) return Genera(nom, ruta);

  // The payroll number, the agreement and the file: all or nothing. The
  // transaction commits before the file is put in place, so a number that
  // reached a file is always recorded.
  GrabaTx tx;
  // A number of 0 or less means none could be drawn, and the transaction is rolled back.
  nom.nroNomina = NewNominaBcoId(tx, gFechaServidor);
  if (nom.nroNomina <= 0) {
    tx.Rollback();
    MsgAviso(QStringLiteral("No se pudo obtener el número de nómina; no se generó el archivo.") + kCrLf + tx.FailText(),
             MsgStyle::Exclamation);
    return 0;
  }
  // The agreement is saved in the same transaction as the number.
  GrabaConvenioBco(tx, convenio);
  const BancoRegistros regs = ArmaArchivoBanco(nom);
  QString error;
  bool txOk = true, grabado = false;
  // The callback commits the transaction, and grabado records that the commit succeeded. txOk
  // false means the commit failed. ok false with grabado false means the write failed before the
  // commit, so everything rolls back. ok false with grabado true means the number is stored but
  // the file was not written.
  const bool ok = GrabaArchivoBanco(ruta, regs, error, [&tx, &txOk, &grabado] { return grabado = txOk = tx.Commit(); });
  if (!txOk) {
    tx.ShowFailure();
    return 0;
  }
  if (!ok && !grabado) {
    tx.Rollback();
    MsgAviso(error, MsgStyle::Exclamation);
    return 0;
  }
  if (!ok) {
    // The number is recorded already (the commit came first): say it was
    // used, so the next file's number does not look like a gap.
    const QString usado = QStringLiteral("Se usó el número de nómina ") + QString::number(nom.nroNomina) +
                          QStringLiteral(" y no se generó el archivo.");
    WriteLogMes(QStringLiteral("Nómina Banco de Chile: ") + usado + QLatin1Char(' ') + error);
    // The agreement was committed together with the number, so it is kept as the default here as
    // well.
    gConvBanco = convenio;
    MsgAviso(error + kCrLf + kCrLf + usado, MsgStyle::Exclamation);
    return 0;
  }
  // The file carries the number's last digits only: the log keeps both.
  WriteLogMes(QStringLiteral("Nómina Banco de Chile: número de nómina ") + QString::number(nom.nroNomina) +
              QStringLiteral(", en el archivo ") + NroNominaArchivo(nom.nroNomina) + QStringLiteral(": ") +
              QDir::toNativeSeparators(ruta));
  gConvBanco = convenio;
  sinCuenta_ = regs.sinCuenta;
  return regs.n;
}

int FrmNomina::Exportar() {
  if (!ChkPrivNomina()) return 0;
  // Nothing is exported while the count is empty or zero or while Pendiente() is true.
  if (txN_->Text().trimmed().isEmpty() || TxtToDbl(txN_->Text()) <= 0 || Pendiente()) return 0;
  const int r0 = grid_->FixedRows();
  // Only the first data row is checked for an employee id and an account number.
  if (grid_->Rows() <= r0 || grid_->TextMatrix(r0, ColIdEmpl).isEmpty() || grid_->TextMatrix(r0, ColNroCta).isEmpty()) {
    MsgAviso(QStringLiteral("No hay datos para exportar."), MsgStyle::Exclamation);
    return 0;
  }
  const QString carpeta = QDir(CarpetaNominas()).filePath(anoMesTxt_);
  MakeDirSafe(CarpetaNominas(), true);
  MakeDirSafe(carpeta, true);
  RefrescaFechaServidor();
  // BCI is assumed when no format is selected.
  const int banco = static_cast<int>(LstCurItemDataDef(cbXBanco_, kBancoBCI));
  const int tipo = static_cast<int>(LstCurItemDataDef(cbTNomina_, 1));
  long fechaPago = 0, convenio = 0;
  // BCI needs the company's charge account, at least three characters long.
  if (banco == kBancoBCI && gEmprDatosEncab.CtaBanco.size() < 3) {
    MsgAviso(QStringLiteral("Falta ingresar el número de cuenta de cargo en los datos de la empresa."),
             MsgStyle::Exclamation);
    return 0;
  }
  // Both banks that need a date check it with FechaPagoValida against the server date.
  if (banco == kBancoScotia || banco == kBancoChile) {
    fechaPago = GetDateTxt(txFPago_, false);
    if (!FechaPagoValida(fechaPago, gFechaServidor)) {
      MsgAviso(QStringLiteral("La fecha de pago es inválida."), MsgStyle::Exclamation);
      if (banco == kBancoChile) txFPago_->setFocus();
      return 0;
    }
  }
  // The agreement must be positive and must pass RechazoConvenio, which returns empty text when it
  // accepts.
  if (banco == kBancoChile) {
    convenio = ConvenioDeTexto(txConvenio_->Text());
    if (convenio <= 0) {
      MsgAviso(QStringLiteral("Falta el número de convenio."), MsgStyle::Exclamation);
      txConvenio_->setFocus();
      return 0;
    }
    const QString rechazo = RechazoConvenio(convenio);
    if (!rechazo.isEmpty()) {
      MsgAviso(QStringLiteral("No se generó el archivo; ") + rechazo + QStringLiteral("."), MsgStyle::Exclamation);
      txConvenio_->setFocus();
      return 0;
    }
  }
  DlgFileRec dlg;
  dlg.DialogTitle = QStringLiteral("Exportar para ") + TituloArchBanco(banco);
  // The folder of the last export in this window is reused; the first export starts in the month's
  // folder.
  dlg.InitDir = dirExport_.isEmpty() ? carpeta : dirExport_;
  dlg.FileName = NombreArchBanco(banco, gEmprRut, tipo, anoMesTxt_.toLong(), gFechaServidor);
  dlg.Filter = QStringLiteral("Archivos de texto (*.txt)|*.txt");
  const QString ruta = DlgSaveFileRec(dlg);
  if (ruta.isEmpty()) return 0;
  dirExport_ = QFileInfo(ruta).absolutePath();
  int n = 0;
  switch (banco) {
    case kBancoBCI:
      n = ExportBCI(ruta);
      break;
    case kBancoSantander:
      n = ExportSantander(ruta);
      break;
    case kBancoScotia:
      n = ExportScotia(ruta, fechaPago);
      break;
    // Banco de Chile is the fourth and only remaining format in the list.
    default:
      n = ExportBancoChile(ruta, fechaPago, convenio);
  }
  // The Export* methods have already shown why nothing was written.
  if (n < 1) return 0;
  QString msg = QStringLiteral("Se generó el archivo") + kCrLf + QDir::toNativeSeparators(ruta) + kCrLf;
  // Workers left out for lacking an account number are listed before the offer to open the folder.
  if (!sinCuenta_.isEmpty())
    msg += kCrLf + QStringLiteral("No se incluyeron, por no tener número de cuenta:") + kCrLf + sinCuenta_.join(kCrLf) +
           kCrLf + kCrLf;
  msg += QStringLiteral("¿Desea abrir la carpeta?");
  if (MsgAviso(msg, MsgStyle::Question | MsgStyle::YesNo) == MsgResult::Yes) OpenFolderShell(this, ruta, true);
  return n;
}
