/*
 * Lists, edits and stores one month's personnel movements of the current company, and imports Law
 * 21.227 movements from a tab-separated file. The constructor builds the window, then wires a
 * MesGrid (editing hooks AntesEditar, ValidaEdit, EditAceptado) and a MesVentana that owns search,
 * accept and delete; its AntesDeCargar hook works out the pension cap and its Carga hook fills the
 * grid through LoadGrid. Aceptar hands ValidaGrid and GrabaFila to MesVentana::Acepta, and the log
 * lines GrabaFila collects are written only once the whole save succeeds. Rows carry their state
 * in hidden columns (employee id, type code, day serials, stored id, change flag), which loading,
 * editing, checks, import and save all read and write.
 */
#include "FrmMovPersonal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "BonosComun.h"
#include "BorraLiq.h"
#include "Chequeos.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DiasTrab.h"
#include "DlgFile.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "EnvUtil.h"
#include "FEd3Grid.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FrmCausalFin.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "ImpFormato.h"
#include "ImpTexto.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Log.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "MesVentana.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "RegFiles.h"
#include "Rut.h"
#include "SisListas.h"
#include "SueldoFmt.h"
#include "Topes.h"
#include "TxtCtl.h"
#include "ValoresMes.h"

namespace {
// Both the window title and the name passed to InvalidaEmpleado at each saved row.
const QString kTitulo = QStringLiteral("Movimiento de Personal (Previred)");
// Pattern for every date shown; typed and imported dates are parsed separately with the "dmy"
// order.
const QString kFmtDia = QStringLiteral("dd/mm/yyyy");
// Months are compared as year*100+month (anoMes/100 is the year, anoMes%100 the month), so the law
// columns apply from this month on.
constexpr long kDesdeLey21227 = 202004;  // the first month of the Law 21.227 movements
// Only these two codes get the fund's payment (CM_AFC) and the share of the taxable pay
// (CM_PRENTA).
bool EsSuspension(int code) { return code == 13 || code == 14; }
// Codes 13 to 15 are the law's movements; 15 is the one with the working-day reduction column.
bool EsLeyCodigo(int code) { return code >= 13 && code <= 15; }
// Prefixes a message with its 1-based file line: Linea(4, ": faltan columnas.") gives "Línea 4:
// faltan columnas.".
QString Linea(int n, const QString& texto) { return QStringLiteral("Línea ") + QString::number(n) + texto; }
}  // namespace

// The order is needed: MesVentana takes the MesGrid by reference, so mg_ exists first; Abre runs
// before the columns are defined and the first search.
FrmMovPersonal::FrmMovPersonal(QWidget* parent, long idEmpl, long selMes, bool regMsg)
    : QDialog(parent), regMsg_(regMsg) {
  // The four upper buttons and the two lower ones come back in w.arriba and w.abajo in the order
  // listed here, which the index reads below rely on.
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmMovPersonal"), kTitulo, true,
      {{QStringLiteral("bt_Imp21227"), QStringLiteral("Importar L.21227")},
       {QStringLiteral("bt_Causal"), U("Ingreso Causal de Término...")},
       {QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir")},
       {QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")}},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}},
      MesBusquedaOpc{.conCCosto = true}, false, true);
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Cb_CCosto = w.barra.ccosto;
  bt_Imp21227 = w.arriba[0];
  bt_Causal = w.arriba[1];
  bt_Prt = w.arriba[2];
  bt_Del = w.arriba[3];
  bt_Ok = w.abajo[0];
  bt_Cerrar = w.abajo[1];
  // Read-only help text under the grid, 900 twips high.
  tx_Info = new TextBoxML(QStringLiteral("tx_Info"), this);
  tx_Info->setFixedHeight(TwipsToPx(900));
  w.columnaGrid->addWidget(tx_Info);
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.botones->addWidget(La_nRec);
  // Reserves in the button column the same height as the info box plus one layout gap.
  w.botones->addSpacing(TwipsToPx(900) + w.columnaGrid->spacing());
  Grid->setMinimumHeight(TwipsToPx(3000));
  resize(1250, 560);

  // CM_ID holds the stored row's id and CM_FLAG its change flag ("I", "U" or "D", as GrabaFila
  // reads it).
  mg_ = std::make_unique<MesGrid>(Grid, CM_ID, CM_FLAG);
  // A stored movement is rewritten or deleted only while it holds what the
  // search read.
  mg_->VersionaTabla(TablaMovPersonal());
  mg_->PrimeraColOculta = CM_IDEMPL;
  mg_->MsgCerrado = U("No puede modificar los movimientos de personal de un mes cerrado.");
  // Rows can be edited only while the searched month is not closed.
  mg_->PuedeEditarFila = [this](int, int) { return !mg_->MesCerrado; };
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  // After an accepted edit the month is fixed; CausalFin later reads a disabled month combo as
  // unsaved changes.
  mg_->EditAceptado = [this](int, int) { mv_->FijaFiltro(); };
  mg_->FiltroTecla(CM_DESDE, KeyFiltFecha);
  mg_->FiltroTecla(CM_HASTA, KeyFiltFecha);
  // Columns CM_REDUC to CM_PRENTA (reduction, agreed taxable pay, fund's payment, taxable share)
  // take whole numbers only; the plan cap takes positive decimals.
  for (int c = CM_REDUC; c <= CM_PRENTA; ++c) mg_->FiltroTecla(c, KeyFiltEntero);
  mg_->FiltroTecla(CM_PLANUF, KeyFiltDecimalPos);
  mg_->LlenaAlCrecer(3);

  MesVentanaOpc opc;
  // Buttons that change stored data, handed to MesVentana by name.
  opc.botonesEscritura = {QStringLiteral("bt_Ok"), QStringLiteral("bt_Del"), QStringLiteral("bt_Imp21227"),
                          QStringLiteral("bt_Causal")};
  opc.grillaInactivaSinBuscar = true;
  opc.colEmpl = CM_EMPL;
  opc.colTest = CM_IDEMPL;
  opc.msgEliminaCerrado = U("No puede eliminar los movimientos de personal de un mes cerrado.");
  opc.preguntaElimina = U("¿Está seguro de eliminar los movimiento de personal seleccionados?");
  opc.fijaCCosto = false;
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  // The cap is the previous month's AFP cap times that month's UF: a cap of 80 and a UF of 30,000
  // give 2,400,000. The warning flag is reset so a missing UF is told once per search; the hook
  // always returns true.
  mv_->AntesDeCargar = [this](long anoMes) {
    // The pension cap of the month before, in pesos (negative without its UF).
    const long previo = AnoMesAddMeses(anoMes, -1);
    topeImponible_ = std::lround(TopeImpAFP(static_cast<int32_t>(previo), 0) * ValorUFMes(static_cast<int32_t>(previo), 0));
    avisoSinUF_ = false;
    return true;
  };
  // The flag passed in is ignored: every load rebuilds the grid from the store.
  mv_->Carga = [this](bool) { LoadGrid(); };
  // Ctrl+C and Ctrl+Insert copy the month searched.
  Grid->gridKeys.onKeyDown = [this](int& kc, int shift) {
    // Copy works only while the search button is disabled, the state after a search.
    if (IsCtrlCopyKey(kc, shift) && !bt_Buscar->isEnabled()) CopiaGrilla();
  };

  connect(bt_Del, &QPushButton::clicked, this, [this] { Eliminar(); });
  connect(bt_Causal, &QPushButton::clicked, this, [this] { CausalFin(); });
  // Wait cursor for the whole import, including its dialogs.
  connect(bt_Imp21227, &QPushButton::clicked, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImportLey21227();
    QApplication::restoreOverrideCursor();
  });
  connect(bt_Ok, &QPushButton::clicked, this, [this] { Aceptar(); });
  // After Aceptar has closed this dialog it is no longer visible, so the cause window opens over
  // the dialog's parent instead. FEdit's result is returned but CausalFin ignores it.
  AbreCausal = [this](long anoMes, long idEmpl) {
    FrmCausalFin f(isVisible() ? static_cast<QWidget*>(this) : parentWidget());
    return f.FEdit(anoMes, idEmpl);
  };

  // selMes is a day serial whose year and month choose the month to open; 0 passes month and year
  // 0 to Abre.
  int mes = 0, ano = 0;
  if (selMes != 0) {
    int d = 0;
    SerialYmd(static_cast<double>(selMes), &ano, &mes, &d);
  }
  mv_->Abre(idEmpl, mes, ano);
  SetupGrid();
  Buscar();
}

FrmMovPersonal::~FrmMovPersonal() = default;

// Modal edit for one employee and month, with the optional notice of showEvent.
void FrmMovPersonal::FEdit(long idEmpl, long selMes, bool regMsg, QWidget* parent) {
  FrmMovPersonal f(parent, idEmpl, selMes, regMsg);
  f.exec();
}

// Returns 1 when the dialog was accepted (saved), 2 otherwise.
int ShowFrmMovPersonal(QWidget* parent) {
  FrmMovPersonal f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}

// The notice is given once, on the first show only; singleShot(0) defers it until the window is on
// screen.
void FrmMovPersonal::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!regMsg_) return;
  regMsg_ = false;
  QTimer::singleShot(0, this, [] {
    MsgAviso(U("No se puede determinar el tipo de movimiento que necesita agregar.") + kCrLf +
                 U("Por favor, agregue el movimiento que corresponda."),
             MsgStyle::Information);
  });
}

long FrmMovPersonal::IdEmpl() const { return mv_->IdEmpl(); }
long FrmMovPersonal::AnoMes() const { return mv_->AnoMesFiltro(); }

QString FrmMovPersonal::T(int r, int c) const { return Grid->TextMatrix(r, c).trimmed(); }
// The type code kept in hidden CM_CODIGO, written at load, on a type choice and on import.
int FrmMovPersonal::Codigo(int r) const { return static_cast<int>(EnteroTxt(Grid->TextMatrix(r, CM_CODIGO))); }
// A code 14 row searched in 202003 is treated as an ordinary movement: the law columns stay
// read-only and unchecked.
bool FrmMovPersonal::EsLey21227(int r) const { return EsLeyCodigo(Codigo(r)) && mg_->AnoMesBuscado >= kDesdeLey21227; }

void FrmMovPersonal::SetupGrid() {
  // RUT, "% Red. Jorn." and "UF a pagar" take a little more than their
  // classic widths: drawn in Arial they would lose their first characters.
  std::vector<MesGridCol> cols = {ColSimple("Empleado", 3300, 1),        ColSimple("RUT", AnchoRutTwips(this), 7),
                                  ColSimple("Tipo Movimiento", 3400, 1), ColSimple("Desde", 1000, 7),
                                  ColSimple("Hasta", 1000, 7),           ColSimple("% Red. Jorn.", 1150, 7),
                                  ColSimple("Imponible", 1100, 7),       ColSimple("por AFC", 1000, 7),
                                  ColSimple("a usar", 1000, 7),          ColSimple("UF a pagar", 1000, 7)};
  // Pads the visible columns with default entries for the hidden ones up to CM_NCOLS.
  cols.resize(CM_NCOLS);
  // The headers take the first two rows: row 1 holds the titles above, row 0 the group titles
  // written below.
  mg_->DefineGrilla(cols, CM_NCOLS, 2);
  // Group titles of CM_REDUC to CM_PLANUF, indexed c - CM_REDUC, so the columns read "Pagado por
  // AFC", "% Imponible a usar" and so on.
  const char* arriba[] = {"Ley. 21.227", "Ley. 21.227", "Pagado", "% Imponible", "Tope Plan"};
  for (int c = 0; c < CM_NCOLS; ++c) {
    Grid->SetTextMatrix(1, c, cols[static_cast<size_t>(c)].titulo);
    Grid->SetTextMatrix(0, c, c >= CM_REDUC && c <= CM_PLANUF ? U(arriba[c - CM_REDUC]) : QString());
  }
  // The movement codes offered: those with a caption but the ones other
  // windows own (leaves, days off) and the payments after a termination.
  ComboBox* tipos = Grid->ColList(CM_TIPO);
  // True only for the first item added.
  bool primero = true;
  // Code 0 is never offered; 15 is the highest code, the same range LoadGrid and ValidaGrid read
  // from MovPersTipos.
  for (int t = 1; t <= 15; ++t) {
    if (t == 3 || t == 4 || t == 6 || t == 11 || t == 12 || MovPersTipos[static_cast<size_t>(t)].Nombre.isEmpty()) continue;
    LstAddItem(tipos, MovPersTipos[static_cast<size_t>(t)].Nombre, t, primero);
    primero = false;
  }
  // $AFC$ is replaced by the two header words of the CM_AFC column, so the text follows its
  // titles.
  QString info = U("Si en la columna $AFC$ se ingresa un valor menor que 100, se asume que es el porcentaje del "
                   "promedio de los últimos 3 meses que se debe usar. Una vez calculado se almacena en la misma "
                   "columna.Esta es una estimación, sería preferible ingresar el dato de la AFC. Las licencias "
                   "durante la Suspensión deben moverse al inicio de la Suspensión y el inicio de la Suspensión se "
                   "debe mover justo después de estas licencias.") +
                 kCrLf;
  info.replace(QStringLiteral("$AFC$"), Grid->TextMatrix(0, CM_AFC) + QLatin1Char(' ') + Grid->TextMatrix(1, CM_AFC));
  tx_Info->SetText(info);
  TxtSetLocked(tx_Info, true);
}

void FrmMovPersonal::Buscar() {
  mv_->Buscar();
  TxtSetLocked(tx_Info, true);
}

void FrmMovPersonal::LoadGrid() {
  const long anoMes = mg_->AnoMesBuscado;
  QString sql = QStringLiteral("SELECT idMovPersonal, mp.idEmpl, mp.AnoMes, mp.Desde, mp.Hasta, ") +
                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", mp.TipoMov, Empleados.Regimen, Empleados.Nacional, Empleados.Rut, mp.Reduc21227, "
                               "mp.ImponPactado, mp.PRenta21227, mp.PlanUF21227, mp.PagoAFC21227 FROM (MovPersonal mp "
                               "INNER JOIN Empleados ON mp.idEmpresa=Empleados.idEmpresa AND mp.idEmpl=Empleados.idEmpl) "
                               "LEFT JOIN Sueldos ON mp.idEmpresa=Sueldos.idEmpresa AND mp.idEmpl=Sueldos.idEmpl AND "
                               "mp.AnoMes=Sueldos.AnoMes WHERE mp.AnoMes=? AND mp.idEmpresa=?") +
                SqlFiltroCCosto(mv_->CCostoFiltro());
  // Parameters follow the placeholders in order: month, company, then the employee when one is
  // chosen.
  QVariantList vals{V(anoMes), V(gIdEmpresa)};
  if (mv_->IdEmpl() != 0) {
    sql += QStringLiteral(" AND mp.idEmpl=?");
    vals << V(mv_->IdEmpl());
  }
  // Private-roll employees only for the users who may see them.
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  // An employee's movements come together, ordered by start day.
  sql += QStringLiteral(" ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.Rut, mp.Desde");

  // The flag is saved and restored at the end, so a load inside another leaves it as it was.
  const bool cargando = mg_->Cargando;
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  // Cuts the grid back to its header rows before refilling.
  Grid->SetRows(mg_->FirstRow());
  RsPtr rs = OpenRsParams(gDbConn, sql, vals);
  // With no recordset the loop does not run and the grid stays empty.
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int r = Grid->Rows();
    Grid->SetRows(r + 1);
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    auto num = [&](const char* f) { return FldVal(rs, QString::fromLatin1(f)).toDouble(); };
    const int code = static_cast<int>(num("TipoMov"));
    // Dates are day serials; a 0 shows an empty cell while the hidden serial column keeps the 0.
    const long desde = std::lround(num("Desde")), hasta = std::lround(num("Hasta"));
    set(CM_EMPL, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    set(CM_RUT, FmtRut(num("Rut")));
    set(CM_TIPO, code >= 0 && code <= 15 ? MovPersTipos[static_cast<size_t>(code)].Nombre : QString());
    set(CM_DESDE, desde > 0 ? FmtDatePattern(desde, kFmtDia) : QString());
    set(CM_HASTA, hasta > 0 ? FmtDatePattern(hasta, kFmtDia) : QString());
    set(CM_SDESDE, QString::number(desde));
    set(CM_SHASTA, QString::number(hasta));
    // Percentages are stored as fractions: a Reduc21227 of 0.29 times 100 is 28.999999999999996,
    // which floors to 28 without the 1e-7 and to 29 with it.
    if (EsLeyCodigo(code) && anoMes >= kDesdeLey21227) {
      if (code == 15) set(CM_REDUC, QString::number(static_cast<long>(std::floor(num("Reduc21227") * 100 + 1e-7))));
      // A stored PRenta21227 of 0.7 shows as 70.
      if (EsSuspension(code)) set(CM_PRENTA, FmtMontoOpt(num("PRenta21227") * 100, 0));
      // The plan cap shows with four decimals, and nothing when it is 0.
      const double plan = num("PlanUF21227");
      set(CM_PLANUF, plan > 0 ? FmtMontoRegional(plan, 4) : QString());
      set(CM_IMPON, code == 15 ? FmtMontoRegional(num("ImponPactado"), 0) : FmtMontoOpt(num("ImponPactado"), 0));
      set(CM_AFC, FmtMontoOpt(num("PagoAFC21227"), 0));
    }
    set(CM_IDEMPL, QString::number(FldVal(rs, QStringLiteral("idEmpl")).toLongLong()));
    set(CM_CODIGO, QString::number(code));
    set(CM_ID, QString::number(FldVal(rs, QStringLiteral("idMovPersonal")).toLongLong()));
    // Records what the search read, for the version check of rewrites and deletes in GrabaFila.
    mg_->LeeVersion(r, rs);
    set(CM_NACIONAL, QString::number(static_cast<long>(num("Nacional"))));
  }
  CloseRs(rs);
  // The count excludes the header rows.
  mv_->MuestraNRec(Grid->Rows() - mg_->FirstRow());
  GridFillRows(Grid, mv_->FilasVacias());
  // Scrolls to the first data row only when there is one.
  if (Grid->Rows() > mg_->FirstRow()) Grid->SetTopRow(mg_->FirstRow());
  Grid->SetRedraw(true);
  mg_->Cargando = cargando;
}

// ---- Editing ----

int FrmMovPersonal::AntesEditar(int r, int c, int& maxLen) {
  // A new row only right under a row that shows its dates.
  if (c == CM_EMPL && r > mg_->FirstRow() && mg_->FilaVisible(r - 1) && T(r - 1, CM_DESDE).isEmpty() &&
      T(r - 1, CM_HASTA).isEmpty())
    return FEd3Grid::EditNone;
  // Codes 1 to 12 are ordinary movements; 3 and 6 belong to the licences window, 4 and 11 to the
  // days-off window.
  const int code = Codigo(r);
  if (code >= 1 && code <= 12) {
    if (code == 3 || code == 6) {
      MsgAviso(U("Debe usar la ventana de Licencias para modificar estos datos."), MsgStyle::Exclamation);
      return FEd3Grid::EditNone;
    }
    if (code == 4 || code == 11) {
      MsgAviso(U("Debe usar la ventana de Días no Trabajados para modificar estos datos."), MsgStyle::Exclamation);
      return FEd3Grid::EditNone;
    }
    // The date reminder is shown on edits 1, 6, 11 and so on: the counter is 0, then 5, then 10.
    if (nAvisoFechas_ % 5 == 0)
      MsgAviso(U("Atención") + kCrLf +
                   U("Las fechas deben ser consistentes con lo indicado en la ficha de sueldos para que el cálculo sea "
                     "correcto."),
               MsgStyle::Information);
    ++nAvisoFechas_;
  }
  // Ordinary rows are filled left to right: a column opens only when the one to its left holds
  // text, except Hasta for types that take no start date. Law rows skip this rule.
  const bool ley = EsLey21227(r);
  const bool sinDesde = code >= 0 && code <= 15 && MovPersTipos[static_cast<size_t>(code)].SinDesde;
  if (c != CM_EMPL && !ley && T(r, c - 1).isEmpty() && !(c == CM_HASTA && sinDesde)) {
    MsgAviso(QString::fromUtf8(kMsgOrdenColumnas), MsgStyle::Exclamation);
    return FEd3Grid::EditNone;
  }
  switch (c) {
    case CM_EMPL:
      // When ChkCambioEmplGenerado returns 0 for the row's stored id, the employee stays fixed;
      // otherwise it is chosen from a list.
      return ChkCambioEmplGenerado(T(r, CM_ID)) == 0 ? FEd3Grid::EditNone : FEd3Grid::EditList;
    case CM_TIPO:
      return FEd3Grid::EditList;
    case CM_DESDE:
    case CM_HASTA: {
      // Types without a start date never edit Desde.
      if (c == CM_DESDE && sinDesde) return FEd3Grid::EditNone;
      // A filled date is edited as text of up to 11 characters.
      if (!T(r, c).isEmpty()) {
        maxLen = 11;
        return FEd3Grid::EditText;
      }
      // An empty date takes its default; the next try edits it.
      const long anoMes = mg_->AnoMesBuscado;
      const long hoy = HoyDayNum();
      long dia = 0;
      if (AnoMesDeFecha(hoy) == anoMes) {
        dia = hoy;
      } else {
        long ini = 0, fin = 0;
        MesIniFin(DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), 1), ini, fin);
        dia = c == CM_DESDE ? ini : fin;
      }
      Grid->SetTextMatrix(r, c, FmtDatePattern(dia, kFmtDia));
      Grid->SetTextMatrix(r, c == CM_DESDE ? CM_SDESDE : CM_SHASTA, QString::number(dia));
      // Type 2 lasts one day: setting its Hasta also sets Desde to the same day.
      if (c == CM_HASTA && code == 2) {
        Grid->SetTextMatrix(r, CM_DESDE, FmtDatePattern(dia, kFmtDia));
        Grid->SetTextMatrix(r, CM_SDESDE, QString::number(dia));
      }
      return FEd3Grid::EditNone;
    }
    default:
      break;
  }
  // On ordinary rows the remaining columns are read-only.
  if (!ley) return FEd3Grid::EditNone;
  switch (c) {
    case CM_REDUC:
      // Only the reduced working day takes a reduction, two digits at most.
      if (code != 15) return FEd3Grid::EditNone;
      maxLen = 2;
      return FEd3Grid::EditText;
    // Only suspensions edit the fund's payment; it then shares the taxable pay's handling.
    case CM_AFC:
      if (!EsSuspension(code)) return FEd3Grid::EditNone;
      [[fallthrough]];
    case CM_IMPON:
      // A formatted amount is rewritten as a plain whole number before editing.
      if (!T(r, c).isEmpty()) Grid->SetTextMatrix(r, c, QString::number(std::llround(TxtToDbl(T(r, c)))));
      maxLen = 8;
      return FEd3Grid::EditText;
    // Only suspensions edit the taxable share, three digits at most so 100 fits.
    case CM_PRENTA:
      if (!EsSuspension(code)) return FEd3Grid::EditNone;
      maxLen = 3;
      return FEd3Grid::EditText;
    // The plan cap is editable for every law code.
    case CM_PLANUF:
      maxLen = 7;
      return FEd3Grid::EditText;
    default:
      return FEd3Grid::EditNone;
  }
}

// The cap of the agreed pay and of the fund's payment: the previous month's
// AFP cap. Without that month's UF it is unknown: said once, nothing checked.
bool FrmMovPersonal::AvisoTope(double valor, const char* que) {
  // A zero or negative cap means the previous month's UF is missing.
  if (topeImponible_ <= 0) {
    if (!avisoSinUF_)
      MsgAviso(U("No se encontró el valor de la UF de ") + FmtAnoMes(AnoMesAddMeses(mg_->AnoMesBuscado, -1), 0) +
                   U(", no se puede verificar el tope imponible."),
               MsgStyle::Exclamation);
    avisoSinUF_ = true;
    return false;
  }
  // Returns true only above the cap: with a cap of 2,400,000, a value of 2,400,000 passes and
  // 2,500,000 is warned.
  if (valor <= topeImponible_) return false;
  MsgAviso(U("ATENCIÓN") + kCrLf + U(que) + FmtMontoRegional(topeImponible_, 0) +
               U(", por favor verifique que esté correcto."),
           MsgStyle::Exclamation);
  return true;
}

// Returns false to refuse the edit; otherwise it may rewrite text and fill hidden columns.
bool FrmMovPersonal::ValidaEdit(int r, int c, QString& text) {
  const QString t = text.trimmed();
  switch (c) {
    case CM_EMPL: {
      // Nothing chosen gives -1. When no employee row is found, RUT and CM_NACIONAL keep their
      // previous values.
      const long id = LstCurItemDataDef(Grid->ColList(CM_EMPL), -1);
      Grid->SetTextMatrix(r, CM_IDEMPL, QString::number(id));
      RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Rut, Nacional FROM Empleados WHERE idEmpresa=? AND idEmpl=?"),
                              {V(gIdEmpresa), V(id)});
      if (rs && !rs->Eof()) {
        Grid->SetTextMatrix(r, CM_RUT, FmtRut(FldVal(rs, 0).toDouble()));
        Grid->SetTextMatrix(r, CM_NACIONAL, QString::number(FldVal(rs, 1).toLongLong()));
      }
      CloseRs(rs);
      break;
    }
    case CM_TIPO: {
      // The chosen type's code goes to CM_CODIGO; law codes bring their notices.
      const int code = static_cast<int>(LstCurItemDataDef(Grid->ColList(CM_TIPO), -1));
      Grid->SetTextMatrix(r, CM_CODIGO, QString::number(code));
      if (EsLeyCodigo(code)) AvisosLey21227(r, code);
      break;
    }
    case CM_DESDE:
    case CM_HASTA: {
      // The serial is stored even when parsing gives 0 or less; the text is reformatted only for a
      // valid day.
      const double d = ParseFechaTxt(t, QStringLiteral("dmy"), false);
      const QString serial = QString::number(std::lround(d));
      Grid->SetTextMatrix(r, c == CM_DESDE ? CM_SDESDE : CM_SHASTA, serial);
      if (d > 0) text = FmtDatePattern(d, kFmtDia);
      // Type 2 keeps both dates equal, as in AntesEditar.
      if (c == CM_HASTA && Codigo(r) == 2) {
        Grid->SetTextMatrix(r, CM_SDESDE, serial);
        Grid->SetTextMatrix(r, CM_DESDE, text);
      }
      break;
    }
    case CM_REDUC:
      // Above 50 is warned and kept; above 80 it becomes 80: 60 stays, 90 becomes "80".
      if (TxtToDbl(t) > 50) {
        MsgAviso(U("La reducción no debería ser superior al 50%, pero puede que la ley haya cambiado."),
                 MsgStyle::Exclamation);
        if (TxtToDbl(t) > 80) text = QStringLiteral("80");
      }
      break;
    case CM_IMPON:
      if (!t.isEmpty()) {
        const double v = TxtToDbl(t);
        AvisoTope(v, "El imponible no debería ser más de ");
        // Amounts under 10,000 are cleared: 9,999 leaves the cell empty.
        text = v >= 10000 ? FmtMontoRegional(v, 0) : QString();
      }
      break;
    case CM_AFC:
      if (!t.isEmpty()) {
        const double v = TxtToDbl(t);
        AvisoTope(v, "Lo pagado por la AFP no debería ser más de ");
        text = FmtMontoRegional(v, 0);
      }
      break;
    case CM_PRENTA:
      if (!t.isEmpty()) {
        // Below 50 becomes 0 and above 100 becomes 100: 40 gives 0, 120 gives 100, 70 stays.
        double v = TxtToDbl(t);
        if (v < 50) v = 0;
        if (v > 100) v = 100;
        text = FmtMontoOpt(v, 0);
      }
      break;
    case CM_PLANUF:
      if (!t.isEmpty()) text = FmtMontoRegional(TxtToDbl(t), 4);
      break;
    default:
      break;
  }
  // The Law 21.227 values as corrected above must be what the store's
  // columns may hold: told now, with the store's words, not at the save.
  static const std::pair<int, const char*> ley[] = {
      {CM_REDUC, "Reduc21227"}, {CM_IMPON, "ImponPactado"}, {CM_PRENTA, "PRenta21227"}, {CM_PLANUF, "PlanUF21227"}};
  // Only the edited column's field is checked; a non-empty message from TablaMesCampoTexto refuses
  // the edit. The fund's payment is not in this list.
  for (const auto& [col, campo] : ley) {
    if (col != c) continue;
    double valor = 0;
    const QString fuera =
        TablaMesCampoTexto(TablaMovPersonal(), QLatin1String(campo), text, kTipoDesconocido, valor);
    if (fuera.isEmpty()) break;
    MsgAviso(fuera, MsgStyle::Exclamation);
    return false;
  }
  return true;
}

void FrmMovPersonal::AvisosLey21227(int r, int code) {
  // Suspensions after the law's first month get the notice about the taxable share column.
  if (EsSuspension(code) && mg_->AnoMesBuscado > kDesdeLey21227)
    MsgAviso(U("ATENCIÓN") + kCrLf +
                 U("Por defecto el sistema hace el cálculo sobre el 100% del imponible del mes anterior, pero usted "
                   "puede cambiar este porcentaje en la columna '") +
                 Grid->TextMatrix(0, CM_PRENTA) + QLatin1Char(' ') + Grid->TextMatrix(1, CM_PRENTA) + QStringLiteral("'."),
             MsgStyle::Information);
  QStringList l;
  // Any of bits 1, 2 or 16 of the row's CM_NACIONAL value brings the warning about foreigners or
  // non-contributors.
  if ((EnteroTxt(Grid->TextMatrix(r, CM_NACIONAL)) & (1 | 2 | 16)) != 0)
    l << U("Este trabajador está clasificado como extranjero o chileno que no cotiza, probablemente no cumple con los "
           "requisitos para esta ley.");
  l << U("Con esta opción sólo se pagaran las cotizaciones, con un tope del 7% en salud para los días asociados a esta "
         "ley.");
  if (code == 15) {
    l << U("Según el artículo 9, es necesario que el trabajador registre entre 5 y 10 cotizaciones, dependiendo del "
           "tipo de contrato, verifique que cumpla con este requisito.")
      << U("Las cotizaciones del período se calculan sobre el imponible de la columna ") + Grid->TextMatrix(0, CM_IMPON) +
             QStringLiteral(".");
  } else {
    l << U("Según el artículo 2, es necesario que el trabajador registre entre 3 y 6 cotizaciones, verifique que "
           "cumpla con este requisito.")
      << U("Las cotizaciones del período se calculan sobre el 100% del imponible del último mes completo.")
      << U("Debe inscribir estos trabajadores en www.afc.cl, ellos envían un correo indicando quienes fueron "
           "aceptados.");
  }
  l << U("Estos días no debe declararlos en la ventana de días no trabajados.");
  // All notices are shown together in one message, joined with CR LF.
  MsgAviso(l.join(kCrLf), MsgStyle::Information);
}

// ---- Checks ----

bool FrmMovPersonal::ValidaLicSuspension(int r) {
  // Returns true when a licence of the employee overlaps the suspension, after warning and moving
  // to the row.
  if (!EsSuspension(Codigo(r))) return false;
  const long empl = EnteroTxt(Grid->TextMatrix(r, CM_IDEMPL));
  const long ini = EnteroTxt(Grid->TextMatrix(r, CM_SDESDE)), fin = EnteroTxt(Grid->TextMatrix(r, CM_SHASTA));
  for (int i = mg_->FirstRow(); i < Grid->Rows(); ++i) {
    if (i == r) continue;
    // The first row without an employee id ends the data.
    if (T(i, CM_IDEMPL).isEmpty()) break;
    if (!mg_->FilaVisible(i) || EnteroTxt(Grid->TextMatrix(i, CM_IDEMPL)) != empl || Codigo(i) != 3) continue;
    const long d = EnteroTxt(Grid->TextMatrix(i, CM_SDESDE)), h = EnteroTxt(Grid->TextMatrix(i, CM_SHASTA));
    // Tests whether the licence's start day or its end day lies within the suspension's days.
    if ((d >= ini && d <= fin) || (h >= ini && h <= fin)) {
      MsgAviso(U("No se puede poner licencias dentro de una Suspensión.") + kCrLf +
                   U("Ponga las licencias a principio de la Suspensión y ponga la Suspención a continuación"),
               MsgStyle::Exclamation);
      GridGoCell(Grid, r, CM_DESDE);
      return true;
    }
  }
  return false;
}

// Returns false at the first failing row, with a message and the cursor on the cell; some cases
// only warn and let the save go on.
bool FrmMovPersonal::ValidaGrid() {
  const long anoMes = mg_->AnoMesBuscado;
  long ini = 0, fin = 0;
  MesIniFin(DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), 1), ini, fin);
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    if (T(r, CM_IDEMPL).isEmpty() || !mg_->FilaVisible(r)) continue;
    auto falla = [&](const QString& msg, int c) {
      MsgAviso(msg, MsgStyle::Exclamation);
      GridGoCell(Grid, r, c);
      return false;
    };
    if (T(r, CM_TIPO).isEmpty()) return falla(QStringLiteral("Debe ingresar tipo de movimiento"), CM_TIPO);
    const int code = Codigo(r);
    if (EsLeyCodigo(code)) {
      // Suspensions are checked against the employee's licences.
      if (ValidaLicSuspension(r)) return false;
      if (code == 15 && (TxtToDbl(T(r, CM_REDUC)) <= 0 || TxtToDbl(T(r, CM_IMPON)) <= 0))
        return falla(U("Falta el porcentaje de reducción de jornada y/o el Imponible Pactado."), CM_REDUC);
      // A missing fund's payment only warns; the save goes on.
      if (EsSuspension(code) && TxtToDbl(T(r, CM_AFC)) <= 0 && anoMes > kDesdeLey21227)
        MsgAviso(U("Falta el monto pagado por la AFC a ") + T(r, CM_EMPL) +
                     U(", este es requerido para la declaración en Previred.") + kCrLf +
                     U("Si es una Suspensión Total, el sistema puede hacer una estimación tomando el 70% del promedio del "
                       "imponible de los 3 meses anteriores, pero es preferible ingresar el dato entregado por la AFC."),
                 MsgStyle::Exclamation);
      const long empl = EnteroTxt(Grid->TextMatrix(r, CM_IDEMPL));
      // Looks for another law movement of the same employee only in later rows, up to the first
      // empty or hidden one, and moves to that later row.
      for (int i = r + 1; i < Grid->Rows(); ++i) {
        if (T(i, CM_IDEMPL).isEmpty() || !mg_->FilaVisible(i)) break;
        if (EnteroTxt(Grid->TextMatrix(i, CM_IDEMPL)) == empl && EsLeyCodigo(Codigo(i))) {
          MsgAviso(T(r, CM_EMPL) + U(" ya tiene otro movimiento asociado a la ley 21.227 este mes."), MsgStyle::Exclamation);
          GridGoCell(Grid, i, CM_TIPO);
          return false;
        }
      }
    }
    // Codes outside 0 to 15 are checked with entry 0's rules.
    const MovPersTipo& tipo = MovPersTipos[static_cast<size_t>(code >= 0 && code <= 15 ? code : 0)];
    const long desde = EnteroTxt(Grid->TextMatrix(r, CM_SDESDE)), hasta = EnteroTxt(Grid->TextMatrix(r, CM_SHASTA));
    // Serials under 1000 count as no date, which covers the 0 of an empty cell.
    if (desde < 1000 && !tipo.SinDesde) return falla(U("Debe ingresar la fecha inicial del movimiento."), CM_DESDE);
    if (hasta < 1000) {
      if (tipo.ConHasta) return falla(U("Debe ingresar la fecha de término del movimiento."), CM_HASTA);
      // Type 7 (fixed-term and project contracts, per the message) may lack an end date with just
      // a warning.
      if (code == 7)
        MsgAviso(U("Los Contratos a Plazo Fijo deberían tener fecha de término (Hasta) y un período no superior a un "
                   "año. En el caso de gerentes, profesionales o técnicos de una institución reconocida por el estado el "
                   "periodo puede ser de hasta dos años.") +
                     kCrLf +
                     U("En el caso de Contratos por Proyecto puede no indicar la fecha de término, pero bajo su "
                       "responsabilidad."),
                 MsgStyle::Exclamation);
    }
    if (desde > 1000) {
      if (desde < ini || desde > fin) return falla(U("La fecha de inicio no está dentro del mes."), CM_DESDE);
      if (hasta > 1000 && hasta < desde) return falla(U("El orden de las fechas es incorrecto."), CM_DESDE);
    }
    // Type 7 may end after the month; any other end date must fall inside it.
    if (hasta >= 1001 && code != 7 && (hasta < ini || hasta > fin))
      return falla(U("La fecha final del movimiento está fuera del mes seleccionado."), CM_HASTA);
  }
  return true;
}

// ---- Save ----

bool FrmMovPersonal::GrabaFila(int r, const QString& flag, long anoMes, QStringList& log) {
  const long idEmpl = EnteroTxt(Grid->TextMatrix(r, CM_IDEMPL));
  const int code = Codigo(r);
  const long id = EnteroTxt(Grid->TextMatrix(r, CM_ID));
  // Rows without one of these flags are left as they are and count as saved.
  if (flag != QLatin1String("I") && flag != QLatin1String("U") && flag != QLatin1String("D")) return true;
  // A changed or deleted movement must still hold what the search read
  // (another user may have changed or deleted it).
  const EjecutaMes ejecuta = mg_->Ejecutor();
  if (flag == QLatin1String("D")) {
    // A deleted row that was never stored has nothing to delete.
    if (T(r, CM_ID).isEmpty()) return true;
    if (!TablaMesGraba(TablaMovPersonal(), flag, gIdEmpresa, anoMes, {id, {}}, ejecuta)) return false;
    // The termination causes of a termination movement go with it.
    if (code == 2 && !mg_->Ejecuta(QStringLiteral("DELETE FROM CausaFiniq WHERE idEmpresa=? AND idMovPersonal=? AND idEmpl=?"),
                                   {V(gIdEmpresa), V(id), V(idEmpl)}))
      return false;
    // Collected here, written by Aceptar only after every row has been saved.
    log << QStringLiteral("FrmModPersonal: Se elimina movimiento: idEmpr=") + QString::number(gIdEmpresa) +
               QStringLiteral(", AnoMes=") + QString::number(anoMes) + QStringLiteral(", idEmpl=") +
               QString::number(idEmpl) + QStringLiteral(", TipoMov=") + QString::number(code);
  } else {
    const bool susp = EsSuspension(code);
    // Percentages are stored as fractions ("30" becomes 0.3, undone by LoadGrid's *100); the
    // agreed taxable pay is truncated (1234567.8 gives 1234567); the fund's payment is rounded and
    // 0 for non-suspensions.
    const FilaMes f{id,
                    {{QStringLiteral("idEmpl"), V(idEmpl)},
                     {QStringLiteral("TipoMov"), V(code)},
                     {QStringLiteral("Desde"), V(EnteroTxt(Grid->TextMatrix(r, CM_SDESDE)))},
                     {QStringLiteral("Hasta"), V(EnteroTxt(Grid->TextMatrix(r, CM_SHASTA)))},
                     {QStringLiteral("Reduc21227"), TxtToDbl(T(r, CM_REDUC)) / 100},
                     {QStringLiteral("ImponPactado"), V(static_cast<long>(std::trunc(TxtToDbl(T(r, CM_IMPON)))))},
                     {QStringLiteral("PRenta21227"), TxtToDbl(T(r, CM_PRENTA)) / 100},
                     {QStringLiteral("PlanUF21227"), TxtToDbl(T(r, CM_PLANUF))},
                     {QStringLiteral("PagoAFC21227"), V(susp ? std::lround(TxtToDbl(T(r, CM_AFC))) : 0)}}};
    if (!TablaMesGraba(TablaMovPersonal(), flag, gIdEmpresa, anoMes, f, ejecuta)) return false;
  }
  return mg_->InvalidaEmpleado(kTitulo, idEmpl, anoMes, Grid->TextMatrix(r, CM_EMPL));
}

bool FrmMovPersonal::Aceptar() {
  QStringList log;
  // Acepta receives the check and the per-row save; a false return keeps the dialog open with
  // nothing logged.
  if (!mv_->Acepta(mg_->MsgCerrado, [this] { return ValidaGrid(); }, CM_EMPL,
                   [&](int r, const QString& flag, long anoMes) { return GrabaFila(r, flag, anoMes, log); }))
    return false;
  for (const QString& l : log) WriteLogMes(l);
  // Closing by accept() is also what lets CausalFin open the cause window after saving.
  accept();
  return true;
}

// ---- Buttons ----

bool FrmMovPersonal::Eliminar() { return mv_->Elimina(); }

void FrmMovPersonal::CausalFin() {
  // Nothing happens when the month cannot be written; PuedeEscribir is given the closed-month
  // message.
  if (!mv_->PuedeEscribir(mg_->MsgCerrado)) return;
  const int r = Grid->Row();
  const long idEmpl = r >= mg_->FirstRow() && r < Grid->Rows() ? EnteroTxt(Grid->TextMatrix(r, CM_IDEMPL)) : 0;
  // The selected row must be a stored-or-new type 2 row with an employee.
  if (idEmpl <= 0 || Codigo(r) != 2) {
    MsgAviso(QStringLiteral("Debe seleccionar un movimiento de tipo Finiquito/ Retiro."), MsgStyle::Exclamation);
    return;
  }
  const long anoMes = mg_->AnoMesBuscado;
  // A disabled month combo means unsaved changes: the movement must be saved, which also closes
  // this dialog, before its cause can be entered.
  if (!cb_Mes->isEnabled()) {
    // Unsaved changes: the cause needs the movement stored.
    if (MsgAviso(U("Antes de continuar se debe grabar la información.") + kCrLf + U("¿ Desea continuar ?"),
                 MsgStyle::YesNo | MsgStyle::Question) != MsgResult::Yes)
      return;
    if (!Aceptar()) return;
  }
  if (AbreCausal) AbreCausal(anoMes, idEmpl);
}

// Three lines above the copied grid: window title, company name and the month shown in the combos.
QStringList FrmMovPersonal::TituloCopia() const {
  return {windowTitle(), gEmprRazonSoc,
          QStringLiteral("Mes: \t") + cb_Mes->currentText() + QLatin1Char(' ') + cb_Ano->currentText()};
}

void FrmMovPersonal::CopiaGrilla() { mg_->Copia(TituloCopia()); }

int FrmMovPersonal::ImprimeEn(PrintTarget& target) { return mv_->ImprimeEn(target); }

// ---- Import of Law 21.227 movements ----

namespace {
// The refusal of a field of the Law 21.227 file that its column refuses as
// a figure (a thousands sign, more decimals than it keeps), naming it as
// written: ": Pago AFC ('15.500') parece tener separador de miles; ...".
QString MsgCifraLey21227(int c, const QStringList& f) {
  // c is the 1-based file column; the layout's column list is 0-based.
  const ImpFormato& fmt = ImpFormatoLey21227();
  const FmtImpCol& col = fmt.Cols[static_cast<size_t>(c - 1)];
  return QStringLiteral(": ") + ImpMsgNum(col.Campo, f.value(c - 1), col.Num, ImpDecCol(fmt, c, f));
}
}  // namespace

// Returns the day serial, or 0 after telling the problem: "15" in a 30-day month gives day 15 of
// that month, "31" there is refused, and text such as "15/04/2020" must fall in the month.
long FrmMovPersonal::GetFechaLinea(int n, int c, const QStringList& f, long anoMes, int ultDia) {
  // A day of the month is a whole number ("1.5" is no day, never the 2nd);
  // any other text of more than two characters is a date.
  const ImpFormato& fmt = ImpFormatoLey21227();
  const QString campo = f.value(c - 1).trimmed();
  // A figure the column refuses is told as written and never read as a day.
  if (ImpCifraRechazada(fmt, c, f)) {
    MsgAviso(Linea(n, MsgCifraLey21227(c, f)), MsgStyle::Exclamation);
    return 0;
  }
  double v = 0;
  const ImpLeido leido = ImpLeeCol(fmt, c, f, v);
  if (leido == ImpLeido::NoNumero && campo.size() > 2) {
    const double d = ParseFechaTxt(campo, QStringLiteral("dmy"), false);
    if (d > 0 && AnoMesDeFecha(static_cast<long>(d)) == anoMes) return static_cast<long>(d);
    MsgAviso(Linea(n, QStringLiteral(": la fecha '") + campo + U("' no está dentro del mes.")), MsgStyle::Exclamation);
    return 0;
  }
  int32_t dia = 0;
  if (leido == ImpLeido::Numero && ImpEnteroPar(v, dia) && dia >= 1 && dia <= ultDia)
    return DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), dia);
  // Also reached by one- or two-character text that is not a number, such as "ab".
  MsgAviso(Linea(n, QStringLiteral(": el día '") + campo + U("' es inválido.")), MsgStyle::Exclamation);
  return 0;
}

// Returns false only when the user cancels a refusal; a refused line on OK and an accepted line
// both return true, the latter after adding a row at fila and advancing it.
bool FrmMovPersonal::ImportaLinea(int n, const QString& linea, int& fila, long anoMes, int ultDia) {
  // A refused line: OK goes on with the next one, Cancel stops.
  auto rechaza = [&](const QString& texto) {
    return MsgAviso(Linea(n, texto), MsgStyle::Exclamation | MsgStyle::OkCancel) != MsgResult::Cancel;
  };
  QStringList f = linea.split(QLatin1Char('\t'));
  // Tabs past the 20th field stay inside it: 22 fields become the first 19 plus one field joining
  // the last three.
  if (f.size() > 20) f = f.mid(0, 19) << f.mid(19).join(QLatin1Char('\t'));
  if (f.size() < 6) return rechaza(QStringLiteral(": faltan columnas."));
  // Every number is read as the file's layout writes and keeps it: a
  // figure it refuses ("13.6" as the type, "15.500" as a payment in pesos)
  // is told as written, never rounded nor read as another.
  const ImpFormato& fmt = ImpFormatoLey21227();
  double v = 0;
  int32_t code = 0;
  if (ImpCifraRechazada(fmt, 2, f)) return rechaza(MsgCifraLey21227(2, f));
  // The type must be a whole 13, 14 or 15: "13.6" is refused.
  if (ImpLeeCol(fmt, 2, f, v) != ImpLeido::Numero || !ImpEnteroPar(v, code) || code < 13 || code > 15)
    return rechaza(U(": tipo inválido, debe estar entre 13 y 15"));
  // The employee: an active one of the company that the window's list offers
  // (the user's cost centres, the private roll).
  const int32_t rut = RutNumero(f[0]);
  long idEmpl = 0;
  QString nombre;
  if (rut > 0) {
    ComboBox* lista = Grid->ColList(CM_EMPL);
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT idEmpl, idAFP, Nombre FROM Empleados WHERE Rut=? AND idEmpresa=? AND "
                                           "Activo=1 ORDER BY idEmpl"),
                            {QString::number(rut), V(gIdEmpresa)});
    // The first active employee with that RUT, by id, that the grid's employee list holds; the
    // others are passed over.
    for (; rs && !rs->Eof() && idEmpl == 0; rs->MoveNext()) {
      const long id = FldVal(rs, 0).toLongLong();
      if (LstFindItemData(lista, id) < 0) continue;
      idEmpl = id;
      nombre = FldVal(rs, 2).toString();
    }
    CloseRs(rs);
  }
  if (idEmpl == 0) return rechaza(QStringLiteral(": el RUT '") + f[0] + QStringLiteral("' no existe en la empresa actual."));
  // A law movement already in the rows above, shown or imported, counts as a duplicate unless it
  // is flagged for deletion.
  for (int i = mg_->FirstRow(); i < fila; ++i)
    if (EnteroTxt(Grid->TextMatrix(i, CM_IDEMPL)) == idEmpl && EsLeyCodigo(Codigo(i)) && Grid->TextMatrix(i, CM_FLAG) != QLatin1String("D"))
      return rechaza(QStringLiteral(":  el RUT '") + f[0] + QStringLiteral("' ya tiene un movimiento para la ley 21227."));
  const long desde = GetFechaLinea(n, 3, f, anoMes, ultDia);
  const long hasta = GetFechaLinea(n, 4, f, anoMes, ultDia);
  // GetFechaLinea has already told the bad date; the line is skipped without an OK/Cancel choice.
  if (desde < 1 || hasta < 1) return true;
  if (desde > hasta) return rechaza(U(": las fechas no están en orden."));
  // Amounts: a field must be wholly a number (an empty one is 0); "1.234.567"
  // is refused, never read as its first digits.
  const QString msgReduc = U(": falta el porcentaje de reduccion o es más de 50%.");
  const QString msgImpon = U(": falta el imponible pactado o es muy pequeño ");
  // A column past the end of the line counts as a number 0; any read other than NoNumero is
  // accepted.
  auto numero = [&](int c, double& out) {
    out = 0;
    return c > f.size() || ImpLeeCol(fmt, c, f, out) != ImpLeido::NoNumero;
  };
  // A figure its column refuses ("30.000", "500.000", "15.500") is no figure
  // of its own: told so before any other word about the line. A reduction
  // (column 5) belongs to type 15; the taxable share, the plan's cap and the
  // fund's payment (columns 7 to 9) to the others.
  for (int c = 5; c <= 9 && c <= f.size(); ++c)
    if ((c == 6 || (c == 5) == (code == 15)) && ImpCifraRechazada(fmt, c, f)) return rechaza(MsgCifraLey21227(c, f));
  double reduc = 0, impon = 0;
  // Type 15 needs a reduction above 0 and at most 50.
  if (code == 15 && (!numero(5, reduc) || reduc == 0 || reduc > 50)) return rechaza(msgReduc);
  // Type 15 needs at least 10,000; the others may leave it at 0 or give at least 10,000.
  if (!numero(6, impon) || (code == 15 && impon < 10000) || (impon != 0 && impon < 10000)) return rechaza(msgImpon);
  double extra[3] = {0, 0, 0};  // fields 7 to 9: taxable share, plan cap, fund's payment
  if (code != 15)
    for (int i = 0; i < 3; ++i)
      if (!numero(7 + i, extra[i]))
        return rechaza(QStringLiteral(": el valor '") + f[6 + i] + U("' no es un número."));

  // The grid grows ten rows at a time when the import passes its last row.
  if (fila >= Grid->Rows()) Grid->SetRows(Grid->Rows() + 10);
  auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(fila, c, t); };
  set(CM_EMPL, FmtNombrePropio(nombre));
  set(CM_TIPO, MovPersTipos[static_cast<size_t>(code)].Nombre);
  set(CM_DESDE, FmtDatePattern(desde, kFmtDia));
  set(CM_HASTA, FmtDatePattern(hasta, kFmtDia));
  if (code == 15) set(CM_REDUC, TxtMontoPlano(reduc));
  set(CM_IMPON, code == 15 ? FmtMontoRegional(impon, 0) : FmtMontoOpt(impon, 0));
  // Columns 7, 8 and 9 go to the taxable share, the plan cap and the fund's payment, and only when
  // the field is present and not blank.
  if (code != 15) {
    const int cols[3] = {CM_PRENTA, CM_PLANUF, CM_AFC};
    for (int i = 0; i < 3; ++i)
      if (6 + i < f.size() && !f[6 + i].trimmed().isEmpty()) set(cols[i], TxtMontoPlano(extra[i]));
  }
  set(CM_IDEMPL, QString::number(idEmpl));
  set(CM_CODIGO, QString::number(code));
  set(CM_SDESDE, QString::number(desde));
  set(CM_SHASTA, QString::number(hasta));
  set(CM_CONHASTA, MovPersTipos[static_cast<size_t>(code)].ConHasta ? QStringLiteral("1") : QStringLiteral("0"));
  // Imported rows show in blue and are flagged "I", so the save inserts them.
  GridSetForeColor(Grid, fila, -1, VbColors::Blue);
  GridRowFlag(Grid, fila, QStringLiteral("I"), CM_ID, CM_FLAG);
  ++fila;
  return true;
}

void FrmMovPersonal::ImportLey21227() {
  // Nothing is imported into a month that cannot be written.
  if (!mv_->PuedeEscribir(mg_->MsgCerrado)) return;
  const long anoMes = mv_->AnoMesFiltro();
  long ini = 0, fin = 0;
  MesIniFin(DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), 1), ini, fin);
  int y = 0, m = 0, ultDia = 0;
  // The day of the month's last serial is its number of days, used to check imported days.
  SerialYmd(static_cast<double>(fin), &y, &m, &ultDia);
  // The dialog opens in a folder named by the company's RUT, created when missing, proposing
  // "L21227_" plus the month, as "L21227_202004.txt".
  const QString dir = QDir(gDirImport).filePath(QString::number(gEmprRut));
  MakeDirSafe(dir, true);
  DlgFileRec rec;
  rec.DialogTitle = QStringLiteral("Datos para Ley 21.227");
  rec.Filter = QStringLiteral("Separado por tabulaciones|*.txt|Todos|*.*");
  rec.InitDir = dir;
  rec.FileName = QDir(dir).filePath(QStringLiteral("L21227_") + QString::number(anoMes) + QStringLiteral(".txt"));
  const QString path = DlgOpenFileRec(rec);
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    MsgErrorVB(QStringLiteral("No se pudo abrir el archivo ") + path + QStringLiteral(": ") + file.errorString());
    return;
  }
  QString texto = zdrenv::DecodeText(file.readAll());
  file.close();
  // A leading byte order mark is dropped so the first field starts with the RUT.
  if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
  // Lines end with CR LF (or CR alone); a line feed alone is no line end.
  QStringList lineas;
  QString cur;
  for (int i = 0; i < texto.size(); ++i) {
    if (texto[i] == QLatin1Char('\r')) {
      lineas << cur;
      cur.clear();
      if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n')) ++i;
    } else {
      cur += texto[i];
    }
  }
  // A last line without CR is kept when it is not empty.
  if (!cur.isEmpty()) lineas << cur;

  // New rows go after the last row with an employee.
  int fila = mg_->FirstRow();
  while (fila < Grid->Rows() && !T(fila, CM_EMPL).isEmpty()) ++fila;
  Grid->SetRedraw(false);
  const int antes = fila;
  for (int i = 0; i < lineas.size(); ++i) {
    const QString l = ImpTrimBlancos(lineas[i]);
    // A line feed left inside a line means the file uses LF line ends: the import stops there with
    // a message.
    if (l.contains(QLatin1Char('\n'))) {
      MsgAviso(U("El archivo no está grabado en formato PC, las lineas deben terminar con Carriage return y Line feed."),
               MsgStyle::Exclamation);
      break;
    }
    // Lines starting with '#' and lines shorter than 5 characters are skipped.
    if (l.startsWith(QLatin1Char('#')) || l.size() < 5) continue;
    // File lines are numbered from 1 in messages; a cancel stops the import, keeping the rows
    // already added.
    if (!ImportaLinea(i + 1, l, fila, anoMes, ultDia)) break;
  }
  GridFillRows(Grid, 0);
  Grid->SetRedraw(true);
  // Rows to save in the month shown: the month stays until the next search.
  if (fila > antes) mv_->FijaFiltro();
}
