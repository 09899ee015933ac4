/*
 * Edits the monthly values of one year in a 13-row grid: a header row and one row per month. The
 * hidden columns hold the serial of the month's last day, a change mark, the stored AnoMes and the
 * row's I/U flag. Changing the year clears the rows, relabels them and reloads them from table UF.
 * Each record is matched to its row through LastDia. Typing, "Obtener datos" and "Obtener
 * factores" fill cells and flag rows. "Aceptar" runs SaveValMens, which checks and asks everything
 * first, writes every flagged month in one GrabaTx and shows its notices only after the commit.
 */
#include "FrmValMens.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QMap>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "BorraLiq.h"
#include "BorraLiqMes.h"
#include "Db.h"
#include "DialogService.h"
#include "DocsPage.h"
#include "EmprActual.h"
#include "FrmAsigFam.h"
#include "EnlaceDocs.h"
#include "Indicadores.h"
#include "Fechas.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "Impuestos.h"
#include "AsigFam.h"
#include "KeyFilters.h"
#include "KovEnv.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "ParamWs.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "Topes.h"
#include "TxtCtl.h"

// Being a std::function, it can be swapped or cleared at run time, so ValorServicio tests it
// before every call.
std::function<double(const QString& param, int ano, int mes)> gGetParamWsValor = GetParamWsValor;

namespace {
double ValorServicio(const QString& param, int ano, int mes) {
  return gGetParamWsValor ? gGetParamWsValor(param, ano, mes) : -7777;
}

// The decimals shown per column are 2 for UF, 3 for the factor and 0 for the peso amounts. Loaded,
// fetched and validated values all go through Fmt, so comparing a formatted value with a cell's
// text, as GetFact and GetData do, compares like with like.
int Decimales(int col) {
  if (col == FrmValMens::cUF) return 2;
  if (col == FrmValMens::cFactor) return 3;
  return 0;
}
QString Fmt(double v, int col) { return FmtMontoRegional(v, Decimales(col)); }
// The plain number of a cell as typed: no thousands separators.
QString TxtCeldaValor(double v) { return StrNumPunto(v).replace(QLatin1Char('.'), KeyFiltDecimalSep()); }
}  // namespace

// Builds the layout and wires the grid callbacks and buttons. It then fills the year combo and
// loads that year, so the fixed size is taken from a grid that already holds data.
FrmValMens::FrmValMens(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmValMens"));
  setWindowTitle(QStringLiteral("Valores mensuales"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* fr = new Frame(QStringLiteral("Frame1"), QString(), this);
  auto* fl = new QHBoxLayout(fr);
  fl->addWidget(new Label(QStringLiteral("Label1_0"), QStringLiteral("Año:"), fr));
  cb_Ano = new ComboBox(QStringLiteral("cb_Ano"), fr);
  fl->addWidget(cb_Ano);
  top->addWidget(fr);
  top->addStretch();
  v->addLayout(top);
  auto* mid = new QHBoxLayout;
  Grid = new FEd3Grid(QStringLiteral("Grid"), this);
  // The width is 10300 twips (1300 + 3300 + 3000 + 2400 + 300), converted to pixels.
  Grid->setMinimumSize(TwipsToPx(1300 + 1100 * 3 + 1000 * 3 + 1200 * 2 + 300), TwipsToPx(3900));
  mid->addWidget(Grid, 1);
  auto* side = new QVBoxLayout;
  Bt_GetData = new CommandButton(QStringLiteral("Bt_GetData"), QStringLiteral("Obtener datos"), this);
  Bt_GetFact = new CommandButton(QStringLiteral("Bt_GetFact"), QStringLiteral("Obtener factores"), this);
  bt_Ok = new CommandButton(QStringLiteral("bt_Ok"), QStringLiteral("Aceptar"), this);
  bt_Cerrar = new CommandButton(QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar"), this);
  bt_Cerrar->SetCancel(true);
  side->addWidget(Bt_GetData);
  side->addWidget(Bt_GetFact);
  side->addStretch();
  side->addWidget(bt_Ok);
  side->addWidget(bt_Cerrar);
  mid->addLayout(side);
  v->addLayout(mid, 1);
  v->addWidget(new Label(QStringLiteral("Label3"),
                         QStringLiteral("Para encontrar el valor de la UTM y la última UF del mes, puede usar las "
                                        "páginas:"),
                         this));
  auto* links = new QHBoxLayout;
  // Each link has its caption and a function that builds its docs topic. Two of the topics embed
  // the year through Ano().
  const struct {
    const char* cap;
    std::function<QString()> clave;
  } enlaces[] = {{"www.sii.cl", [this] { return QStringLiteral("UF&a=") + QString::number(Ano()); }},
                 {"www.previred.com", [] { return QStringLiteral("VM"); }},
                 {"Factores", [this] { return QStringLiteral("FCORM&a=") + QString::number(Ano()); }},
                 {"www.dt.gob.cl", [] { return QStringLiteral("IMM2"); }}};
  for (int i = 0; i < 4; ++i) {
    // The topic depends on the year chosen when the link is clicked.
    auto* la = NuevoEnlaceDocs(this, QStringLiteral("La_Url(%1)").arg(i), QString::fromUtf8(enlaces[i].cap), QString());
    // The std::function is copied into the lambda because enlaces is a local array that ends with
    // the constructor, while the slot runs later.
    connect(la, &Label::Click, this, [f = enlaces[i].clave] { OpenDocsPage(f()); });
    if (i == 0) la->setVisible(false);
    links->addWidget(la);
  }
  links->addStretch();
  v->addLayout(links);

  SetupGrid();
  Grid->onBeforeEdit = [this](int r, int c, int& k) { BeforeEdit(r, c, k); };
  Grid->onValidateEdit = [this](int r, int c, QString& t, int& x) { ValidateEdit(r, c, t, x); };
  // Ctrl+C copies the whole grid, headed by the window title and the chosen year.
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift))
      GridToClipboard(Grid, windowTitle() + kCrLf + QStringLiteral("Año: \t") + cb_Ano->Text(), false, false);
  };
  connect(cb_Ano, &ComboBox::Click, this, [this] { CambiaAno(); });
  connect(Bt_GetData, &QPushButton::clicked, this, [this] { GetData(); });
  connect(Bt_GetFact, &QPushButton::clicked, this, [this] { GetFact(); });
  // The wait cursor is restored before the result is used. On failure the dialog stays open with
  // what the user typed, because SaveValMens has already shown its own message.
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = SaveValMens();
    QApplication::restoreOverrideCursor();
    if (ok) {
      gResForm = 1;
      accept();
    }
  });
  connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::reject);
  FillCbAnoEmpr(cb_Ano, -1, 1);
  // Loads the grid for the year the combo shows once it is filled.
  CambiaAno();
  adjustSize();
  setFixedSize(sizeHint());
}

// The year is the selected item's data, with the current calendar year as the fallback when
// nothing is selected.
int FrmValMens::Ano() const { return static_cast<int>(LstCurItemDataDef(cb_Ano, QDate::currentDate().year())); }

// Columns 8 to 11 get width 0, so cLastDia, cCambio, cAnoMes and cFlag stay hidden but keep their
// text for loading and saving. Only the first 8 columns get a heading.
void FrmValMens::SetupGrid() {
  Grid->SetCols(12);
  Grid->SetRows(13);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  const int w[] = {1300, 1100, 1000, 1000, 1100, 1100, 1200, 1200, 0, 0, 0, 0};
  const char* h[] = {"Día", "Última UF $", "UTM $", "IMM $", "IMM 18/65 $", "Factor Act.", "Tope AFP", "Tope AFC"};
  for (int c = 0; c < 12; ++c) {
    Grid->SetColWidth(c, w[c]);
    Grid->SetColAlignment(c, c == cDia ? 1 : 7);
    if (c < 8) Grid->SetTextMatrix(0, c, QString::fromUtf8(h[c]));
  }
}

// Every cell of the 12 month rows is cleared first, so values of the previous year cannot remain.
// Example: for 2024 and m = 2, 1 February plus one month minus one day is 29 February. The row
// then shows the month's name followed by 29, and cLastDia holds that day's serial.
void FrmValMens::CambiaAno() {
  const int ano = Ano();
  for (int m = 1; m <= 12; ++m) {
    for (int c = 0; c < 12; ++c) Grid->SetTextMatrix(m, c, QString());
    const QDate d = QDate(ano, m, 1).addMonths(1).addDays(-1);
    Grid->SetTextMatrix(m, cDia, KovEnv.NomMeses[m] + QLatin1Char(' ') + QString::number(d.day()));
    Grid->SetTextMatrix(m, cLastDia, QString::number(DiaSerial(ano, m, d.day())));
  }
  LoadValMens();
}

// Selects the year's records by the whole part of AnoMes/100 (202402 gives 2024). Redraw is off
// while the cells are written and on again at the end.
void FrmValMens::LoadValMens() {
  Grid->SetRedraw(false);
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT * FROM UF WHERE ") + SqlFloor(QStringLiteral("AnoMes/100")) +
                              QStringLiteral("=? ORDER BY AnoMes"),
                          {QVariant(Ano())});
  if (rs) {
    while (!rs->Eof()) {
      const QString ld = QString::number(FldVal(rs, QStringLiteral("LastDia")).toLongLong());
      int r = 1;
      while (r <= 12 && Grid->TextMatrix(r, cLastDia) != ld) ++r;
      if (r <= 12) {
        const long anoMes = FldVal(rs, QStringLiteral("AnoMes")).toLongLong();
        Grid->SetTextMatrix(r, cAnoMes, QString::number(anoMes));
        const char* campos[] = {"ValorUF", "ValorUTM", "IMM", "IMM18", "FactorAct"};
        for (int c = cUF; c <= cFactor; ++c) {
          const QVariant x = FldVal(rs, QString::fromLatin1(campos[c - cUF]));
          // A NULL field stays blank, which keeps "no value" apart from a stored zero.
          Grid->SetTextMatrix(r, c, x.isNull() ? QString() : Fmt(x.toDouble(), c));
        }
        const double uf = FldVal(rs, QStringLiteral("ValorUF")).toDouble();
        // The caps are shown only when the UF is above 100. Each cap is its factor from TopeImpAFP
        // or TopeImpAFC for that AnoMes multiplied by the UF, with no decimals.
        if (uf > 100) {
          Grid->SetTextMatrix(r, cTopeAFP, FmtMontoRegional(TopeImpAFP(anoMes, 0) * uf, 0));
          Grid->SetTextMatrix(r, cTopeAFC, FmtMontoRegional(TopeImpAFC(anoMes) * uf, 0));
        }
      }
      rs->MoveNext();
    }
    CloseRs(rs);
  }
  GridFillRows(Grid, 0);
  Grid->SetRedraw(true);
}

// kind is left untouched, which leaves the cell not editable, outside rows 1 to 12 and columns UF
// to factor. It is also left untouched when the month (for example 2024 * 100 + 3 = 202403) is
// closed for this action.
void FrmValMens::BeforeEdit(int row, int col, int& kind) {
  if (row < 1 || row > 12 || col < cUF || col > cFactor) return;
  // Without the right to change the values the grid is read-only, not only
  // refused at saving.
  if (!ChkPrivUsuario(PrivAdmDatosBasicos)) return;
  if (ChkMesCerradoAccion(Ano() * 100L + row, gIdEmpresa > 0)) return;
  kind = FEd3Grid::EditText;
  const QString t = Grid->TextMatrix(row, col);
  // The formatted text is replaced by the plain number, so the editor starts without thousands
  // separators and with the decimal separator that the key filter accepts.
  if (!t.trimmed().isEmpty()) Grid->SetTextMatrix(row, col, TxtCeldaValor(TxtToDbl(t)));
}

// The typed text is normalised through Fmt. Blank text, or a value equal to the cell's current
// one, returns before any flag is set.
void FrmValMens::ValidateEdit(int row, int col, QString& text, int& cancel) {
  text = text.trimmed();
  if (!text.isEmpty()) text = Fmt(TxtToDbl(text), col);
  if (text.isEmpty() || TxtToDbl(text) == TxtToDbl(Grid->TextMatrix(row, col))) return;
  const double v = TxtToDbl(text);
  // Even when the factor is refused, the row is flagged and the year locked. SaveValMens checks
  // every flagged row's factor again and refuses to save while one is above 3.
  if (col == cFactor && v > 3) {
    Dialogs().messageBox(QStringLiteral("Factor inválido."), MsgStyle::Exclamation, windowTitle());
    cancel = 4;
    GridRowFlag(Grid, row, QStringLiteral("U"), cAnoMes, cFlag, true);
    cb_Ano->setEnabled(false);
    return;
  }
  GridRowFlag(Grid, row, QStringLiteral("U"), cAnoMes, cFlag, true);
  cb_Ano->setEnabled(false);
  // Only UF, UTM, IMM and IMM18 set cCambio. That mark makes SaveValMens regenerate the month's
  // taxes and brackets and offer to delete its payslips. A change to the factor alone does
  // neither.
  if (col >= cUF && col <= cIMM18) {
    const long mes = Ano() * 100L + row;
    Grid->SetTextMatrix(row, cCambio, QStringLiteral("1"));
    ChkVariacionMes(mes, col, v);
    // Only the last warned month is kept. Editing March's UF and then March's UTM warns once, but
    // March, then April, then March warns three times.
    if (mes != mesAvisado_) {
      mesAvisado_ = mes;
      MsgAviso(QStringLiteral("Este cambio afecta a todas las liquidaciones emitidas para el mes modificado.") + kCrLf +
                   (gEmprSeparadas ? QStringLiteral("Debería volver a calcular las remuneraciones de ")
                                   : QStringLiteral("Al momento de aceptar en la ventana Datos Mensuales, se eliminarán "
                                                    "del Libro de Remuneraciones los registros de ")) +
                   FmtAnoMes(mes, 1),
               MsgStyle::Exclamation);
    }
  }
}

// Compares the new value with the newest earlier month whose same field is above zero. Example:
// previous 60000, new 73000 gives 13000 / 60000 ≈ 0.217, which is above 0.2, so the user is
// warned. With no earlier positive value prev stays 0 and nothing is checked.
void FrmValMens::ChkVariacionMes(long anoMes, int col, double valor) {
  const char* campos[] = {"ValorUF", "ValorUTM", "IMM", "IMM18", "FactorAct"};
  if (col < cUF || col > cFactor) return;
  const QString c = QString::fromLatin1(campos[col - cUF]);
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT ") + c + QStringLiteral(" FROM UF WHERE AnoMes < ? And ") + c +
                              QStringLiteral(" > 0 ORDER BY AnoMes Desc"),
                          {QVariant(static_cast<qlonglong>(anoMes))});
  double prev = 0;
  if (rs) {
    if (!rs->Eof()) prev = FldVal(rs, 0).toDouble();
    CloseRs(rs);
  }
  if (prev > 0 && std::fabs(valor - prev) / prev > 0.2)
    MsgAviso(QStringLiteral("Verifique el valor ingresado porque varía más de un 20% con respecto al mes anterior."), MsgStyle::Exclamation);
}

// Works on the current grid row, with the header row taken as January. ref is the serial of the
// 10th of that month.
void FrmValMens::GetData() {
  const int row = Grid->Row() < 1 ? 1 : Grid->Row();
  if (row > 12) {
    MsgAviso(QStringLiteral("Debe seleccionar un mes."), MsgStyle::Exclamation);
    return;
  }
  const int ano = Ano();
  const long mes = ano * 100L + row;
  const long ref = DiaSerial(ano, row, 10);
  // Any month other than gAnoMesActual needs the closed-months privilege.
  if (mes != gAnoMesActual && !ChkPrivUsuario(PrivMesesCerrados)) return;
  // Example: on 5 March, 10 April is 36 days ahead and is refused, while 10 March is 5 days ahead
  // and passes.
  if (ref > DiaSerial(QDate::currentDate().year(), QDate::currentDate().month(), QDate::currentDate().day()) + 30) {
    MsgAviso(QStringLiteral("Para obtener los datos, el mes debe haber terminado"), MsgStyle::Exclamation);
    return;
  }
  LecturaIndicadores lectura;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  bool cambio = false;
  const QString mesTxt = FmtMesAnoFecha(ref, 1);
  // Offers one fetched value for a column. Values of zero or less and values equal to the cell are
  // ignored. The cursor is dropped around every dialog and restored after it. Only a value that
  // replaces an earlier positive one asks first and colours the cell. Every value written sets
  // cCambio and cambio.
  auto pone = [&](int col, double v, const QString& nombre) {
    if (v <= 0) return;
    const double g = TxtToDbl(Grid->TextMatrix(row, col));
    if (g == v) return;
    // A value out of all proportion with the other months is not offered.
    const QString absurdo = ChkIndicadorWeb(nombre, QStringLiteral("Valor") + nombre, mes, v);
    if (!absurdo.isEmpty()) {
      QApplication::restoreOverrideCursor();
      MsgAviso(absurdo, MsgStyle::Exclamation);
      QApplication::setOverrideCursor(Qt::WaitCursor);
      return;
    }
    if (g > 0) {
      QApplication::restoreOverrideCursor();
      const bool si = MsgAviso(QStringLiteral("¿ Desea reemplazar el valor de la ") + nombre + QStringLiteral(" de ") +
                                   mesTxt + QStringLiteral(" ?") + kCrLf + kCrLf + QStringLiteral("Valor actual: ") +
                                   Grid->TextMatrix(row, col) + kCrLf + QStringLiteral("Valor obtenido: ") + Fmt(v, col),
                               MsgStyle::YesNo | MsgStyle::Question) == MsgResult::Yes;
      QApplication::setOverrideCursor(Qt::WaitCursor);
      if (!si) return;
      GridSetBackColor(Grid, row, col, VbColors::LightYellow);
    }
    Grid->SetTextMatrix(row, col, Fmt(v, col));
    Grid->SetTextMatrix(row, cCambio, QStringLiteral("1"));
    cambio = true;
  };
  // The service's value is tried first. When it is not above zero, the SII table of the year is
  // used, indexed by month.
  double utm = ValorServicio(QStringLiteral("UTM"), ano, row);
  if (!(utm > 0)) {
    UtmMesesArr meses{};
    if (SII_ValoresUTM(ano, meses) == kIndLeido && meses[row].Encontrado) utm = meses[row].UtmMes;
  }
  pone(cUTM, utm, QStringLiteral("UTM"));
  double uf = ValorServicio(QStringLiteral("UF"), ano, row);
  if (!(uf > 0)) {
    UfDiasArr dias{};
    // The UF taken is that of the month's last day, for example day 28 for row 2 of 2023.
    const int ultimo = QDate(ano, row, 1).daysInMonth();
    if (SII_ValoresUF(mes, dias) == kIndLeido && dias[ultimo].Encontrado) uf = dias[ultimo].ValorDia;
  }
  pone(cUF, uf, QStringLiteral("UF"));
  int32_t imm = 0, imm18 = 0;
  // IMM and IMM18 are written without a question, but only the cells whose formatted text differs
  // are written and coloured.
  if (Previred_RentasMinImp(static_cast<double>(ref), imm, imm18,
                            kCrLf + QStringLiteral("Puede ingresarlos directamente."), true)) {
    for (const auto& [c, x] : {std::pair{int(cIMM), imm}, std::pair{int(cIMM18), imm18}}) {
      const QString t = Fmt(x, c);
      if (t == Grid->TextMatrix(row, c)) continue;
      Grid->SetTextMatrix(row, c, t);
      Grid->SetTextMatrix(row, cCambio, QStringLiteral("1"));
      GridSetBackColor(Grid, row, c, VbColors::LightYellow);
      cambio = true;
    }
  }
  // Any change flags the row "U" and locks the year, so the flags cannot be lost by reloading.
  // Both paths restore the cursor.
  if (cambio) {
    GridRowFlag(Grid, row, QStringLiteral("U"), cAnoMes, cFlag, true);
    cb_Ano->setEnabled(false);
    bool seBorra = true;
    QApplication::restoreOverrideCursor();
    AvisoReGenerarLiq(ref, QString(), seBorra);
    return;
  }
  QApplication::restoreOverrideCursor();
}

// The warning for the current or a later year is only informative, and the read is still
// attempted.
void FrmValMens::GetFact() {
  const int ano = Ano();
  if (ano >= QDate::currentDate().year())
    MsgAviso(QStringLiteral("Los 'Factores de Actualización Directos' del año ") + QString::number(ano) +
                 QStringLiteral(" se publican a comienzos del año ") + QString::number(ano + 1) +
                 QStringLiteral(", es probable que aun no estén disponibles."),
             MsgStyle::Information);
  LecturaIndicadores lectura;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FactoresArr f{};
  const int16_t r = SII_FactoresAct(ano, f);
  QApplication::restoreOverrideCursor();
  if (r != kIndLeido) return;
  for (int m = 1; m <= 12; ++m) {
    // When the read gives November but not December, December's factor is set to 1.
    if (m == 12 && !f[12].Encontrado && f[11].Encontrado) {
      f[12].FactorAplicado = 1;
      f[12].Encontrado = true;
    }
    // Months not found are left as they are. A month whose formatted factor is unchanged is not
    // flagged. No cCambio mark is set, so saving writes the factor without regenerating taxes or
    // brackets.
    if (!f[m].Encontrado) continue;
    const QString t = Fmt(f[m].FactorAplicado, cFactor);
    if (t == Grid->TextMatrix(m, cFactor)) continue;
    Grid->SetTextMatrix(m, cFactor, t);
    GridRowFlag(Grid, m, QStringLiteral("U"), cAnoMes, cFlag, true);
    GridSetBackColor(Grid, m, cFactor, VbColors::LightYellow);
  }
}

// The steps run in order: privilege, pending editor, checks, questions, bracket reads, one
// transaction, then the notices. Any false return leaves the grid as typed.
bool FrmValMens::SaveValMens() {
  if (!ChkPrivUsuario(PrivAdmDatosBasicos)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  // The open editor is committed first, so its text goes through ValidateEdit and its flag is
  // counted.
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  // Every changed month is checked before anything is written.
  QList<int> meses;
  for (int m = 1; m <= 12; ++m) {
    if (Grid->TextMatrix(m, cFlag).isEmpty()) continue;
    // A single bad factor refuses the whole save and puts the cursor on that cell.
    if (std::fabs(TxtToDbl(Grid->TextMatrix(m, cFactor))) > 3) {
      MsgAviso(QStringLiteral("Factor inválido para ") + Grid->TextMatrix(m, cDia) + kCrLf +
                   QStringLiteral("Típicamente son valores cercanos a uno."),
               MsgStyle::Exclamation);
      GridGoCell(Grid, m, cFactor);
      return false;
    }
    meses << m;
  }
  const int ano = Ano();
  // The questions come before the transaction, so no lock is held while the user answers.
  QList<long> borrar;
  for (int m : meses) {
    const long mes = ano * 100L + m;
    // Deletion is offered only for months marked in cCambio and never with separate companies,
    // which get the notices after the commit instead. The second button is the default.
    if (Grid->TextMatrix(m, cCambio).isEmpty() || gEmprSeparadas) continue;
    if (MsgAviso(QStringLiteral("Atención") + kCrLf +
                     QStringLiteral("Los cambios pueden afectar las liquidaciones que ya estaban calculadas.") + kCrLf +
                     QStringLiteral("¿Desea eliminar las liquidaciones afectadas de ") + FmtAnoMes(mes, 1) +
                     QStringLiteral("?"),
                 MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) == MsgResult::Yes)
      borrar << mes;
  }
  // The family-allowance brackets of every changed month are read (pages,
  // the estimate's question for a month without its brackets) before the
  // transaction opens.
  QMap<long, QPair<int, TramosAsigFamArr>> tramos;
  // Maps AnoMes to the source and brackets that LeeTramosAsigFam gives. A source below zero means
  // no brackets to store and no notice.
  for (int m : meses) {
    if (Grid->TextMatrix(m, cCambio).isEmpty()) continue;
    const long mes = ano * 100L + m;
    TramosAsigFamArr t{};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int fuente =
        LeeTramosAsigFam(static_cast<int32_t>(mes), true, t, TxtToDbl(Grid->TextMatrix(m, cIMM)), EstimaTramos::SoloMesSinTramos);
    QApplication::restoreOverrideCursor();
    tramos.insert(mes, {fuente, t});
  }
  QList<long> regenerar;
  QList<QPair<long, QStringList>> cerradas;
  {
    // The transaction lives in this block. Leaving the block without a successful Commit rolls it
    // back in GrabaTx's destructor.
    GrabaTx tx;
    for (int m : meses) {
      if (tx.Failed()) break;
      const long mes = ano * 100L + m;
      QVariantList vals;
      for (int c = cUF; c <= cFactor; ++c) vals << TxtToDbl(Grid->TextMatrix(m, c));
      const QVariant lastDia(Grid->TextMatrix(m, cLastDia).toLongLong());
      const QString f = Grid->TextMatrix(m, cFlag);
      // "I" inserts with the month's AnoMes and LastDia. "U" updates by LastDia, the same key
      // LoadValMens uses to place rows.
      if (f == QLatin1String("I"))
        tx.Exec(QStringLiteral("INSERT INTO UF (AnoMes,ValorUF,LastDia, ValorUTM, IMM, IMM18, FactorAct) VALUES "
                               "(?,?,?,?,?,?,?)"),
                {QVariant(static_cast<qlonglong>(mes)), vals[0], lastDia, vals[1], vals[2], vals[3], vals[4]});
      else if (f == QLatin1String("U"))
        tx.Exec(QStringLiteral("UPDATE UF SET ValorUF=?, ValorUTM=?, IMM=?, IMM18=?, FactorAct=? WHERE LastDia=?"),
                {vals[0], vals[1], vals[2], vals[3], vals[4], lastDia});
      if (tx.Failed() || Grid->TextMatrix(m, cCambio).isEmpty()) continue;
      // The month's taxes are regenerated from the UTM value (vals[1]). A false result stops the
      // loop.
      if (!GenImpuestosMesTx(tx, static_cast<int32_t>(mes), vals[1].toDouble())) break;
      const auto tr = tramos.value(mes, {-1, TramosAsigFamArr{}});
      if (tr.first >= 0) GrabaTramosAsigFam(tx, mes, tr.second, tr.first);
      if (tx.Failed()) break;
      // The list that BorraLiqMesCompartido returns is kept and shown by AvisoLiqMesCerrado only
      // after the commit.
      if (borrar.contains(mes)) cerradas.append({mes, BorraLiqMesCompartido(tx, mes, QStringLiteral("1=1"))});
      regenerar << mes;
    }
    if (!tx.Commit()) {
      tx.ShowFailure();
      return false;
    }
  }
  // These notices run only after a successful commit, so no lock is held while they are on screen.
  for (long mes : regenerar)
    if (tramos.value(mes).first >= 0) AvisoTramosAsigFam(static_cast<int32_t>(mes), tramos.value(mes).first);
  for (const auto& c : cerradas) AvisoLiqMesCerrado(c.first, c.second);
  // With separate companies, months before gAnoMesActual ask for the payslips to be regenerated,
  // and the others ask for them to be viewed or printed again.
  if (gEmprSeparadas)
    for (long mes : regenerar)
      MsgAviso(QStringLiteral("ATENCIÓN") + kCrLf + kCrLf +
                   (mes < gAnoMesActual ? QStringLiteral("Debe re-generar las liquidaciones de ")
                                        : QStringLiteral("Debe volver a ver/imprimir las liquidaciones de ")) +
                   FmtAnoMes(mes, 1) + QStringLiteral(" para que usen estos nuevos valores."),
               MsgStyle::Information);
  return true;
}

// Returns 1 when the dialog was accepted and 2 otherwise.
int ShowFrmValMens(QWidget* parent) {
  FrmValMens f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
