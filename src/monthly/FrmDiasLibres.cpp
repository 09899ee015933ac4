/*
 * Edits the days not worked by each employee in one month of the open company (table DiasLibres):
 * start day, number of days, working days, hours, kind and, for vacations, the year they count
 * against. The constructor wires a MesGrid (cell rules and row storage) and a MesVentana (month
 * and employee filter, load, delete, accept) to this class through callbacks. Buscar loads the
 * grid through LoadGrid, the cell callbacks keep the derived working days in step, and Aceptar
 * runs ValidaGrid and then GrabaFila for each row. GrabaFila writes a personnel movement before
 * each stored row and hands its id to the row's storage through movFila_. A selected vacation row
 * can also print a certificate whose balances come from CalcSaldoVacac.
 */
#include "FrmDiasLibres.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDate>
#include <QVBoxLayout>
#include <cmath>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "CamposDoc.h"
#include "Chequeos.h"
#include "Controls.h"
#include "Conv.h"
#include "Ctl.h"
#include "Db.h"
#include "DiasTrab.h"
#include "EmplCombos.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "EnvUtil.h"
#include "FEd3Grid.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "FrmPrtDoc.h"
#include "GridLook.h"
#include "GridRows.h"
#include "BonosComun.h"
#include "KeyFilters.h"
#include "Log.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "MesVentana.h"
#include "MovAusencia.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"
#include "SisListas.h"
#include "TxtCtl.h"
#include "Vacaciones.h"

namespace {
const QString kTituloDiasLibres = QString::fromUtf8("Días no trabajados");
// The plain reading of a cell (a point as the only decimal sign) and the
// whole number of a value (halves to the even neighbour).
double PlanoDias(const QString& t) { return zdrenv::ValNum(t.trimmed()); }
long EnteroDias(double v) { return static_cast<long>(std::nearbyint(v)); }
// A number as the cells show it: the regional decimal sign, no zeros after it.
QString NumTxt(double v) {
  // One decimal first: 3 gives "3.0", which loses ".0" and shows "3"; 2.5 stays "2.5" and then
  // takes the regional sign, so a comma locale shows "2,5".
  QString t = QString::number(v, 'f', 1);
  if (t.endsWith(QLatin1String(".0"))) t.chop(2);
  return t.replace(QLatin1Char('.'), SepDecimalActual());
}
const QString kMsgCerradoDias = U("No puede modificar días no trabajados, porque ya han sido utilizados para la emisión de "
                              "sueldos o el período aún no ha sido creado.");
}  // namespace

FrmDiasLibres::FrmDiasLibres(QWidget* parent, long idEmpl, int mes, int ano) : QDialog(parent) {
  // The top buttons come back in w.arriba and the bottom ones in w.abajo, in the order listed
  // here. The pointers below are taken by index, so reordering either list means reordering those
  // assignments.
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmDiasLibres"), kTituloDiasLibres, true,
      {{QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar")},
       {QStringLiteral("bt_CertVacaciones"), QStringLiteral("Certificado Vacaciones")},
       {QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir")},
       {QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")}},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}},
      MesBusquedaOpc{.conCCosto = true}, false, true);
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Cb_CCosto = w.barra.ccosto;
  Bt_CopyExcel = w.arriba[0];
  bt_CertVacaciones = w.arriba[1];
  bt_Prt = w.arriba[2];
  bt_Del = w.arriba[3];
  bt_Ok = w.abajo[0];
  bt_Cerrar = w.abajo[1];
  // Fixed notes for the user, stacked under the grid in the grid's column.
  for (const char* nota : {"El cálculo de días hábiles considera sólo de lunes a viernes y descuenta los festivos "
                           "definidos en el sistema.",
                           "Los días hábiles se descuentan de las vacaciones pendientes.",
                           "Estos días afectan el cálculo de la semana corrida si tiene bonos para este concepto."}) {
    auto* l = new Label(QString(), U(nota), this);
    l->setWordWrap(true);
    w.columnaGrid->addWidget(l);
  }
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.botones->addWidget(La_nRec);
  Grid->setMinimumHeight(TwipsToPx(2000));
  resize(1000, 560);

  // The grid keeps each row's stored key in DL_ID and its pending change mark in DL_FLAG.
  // GrabaFila and ValidaGrid read both through mg_.
  mg_ = std::make_unique<MesGrid>(Grid, DL_ID, DL_FLAG);
  // The row's Previred movement is written first (GrabaFila): the row
  // stores its id.
  mg_->DefineAlmacen({.tabla = &TablaDiasLibres(),
                      .origen = kTituloDiasLibres,
                      .colIdEmpl = DL_IDEMPL,
                      .colNombre = DL_EMPL,
                      .valores = [this](int, const QString&, FilaMes& f) { f.valores[QStringLiteral("IdMovPersonal")] = V(movFila_); }});
  mg_->PrimeraColOculta = DL_HABFIJO;
  mg_->MsgCerrado = kMsgCerradoDias;
  mg_->PuedeEditarFila = [this](int r, int c) { return PuedeEditarFila(r, c); };
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  // After each accepted cell edit the window's filter is set again.
  mg_->EditAceptado = [this](int, int) { mv_->FijaFiltro(); };
  // Days, working days and hours accept decimals. The start day and the vacation year accept only
  // whole numbers.
  for (int c : {DL_NDIAS, DL_HABILES, DL_HORAS}) mg_->FiltroTecla(c, KeyFiltDecimal);
  for (int c : {DL_DIAINI, DL_ANO}) mg_->FiltroTecla(c, KeyFiltEntero);
  mg_->LlenaAlCrecer(3);

  MesVentanaOpc opc;
  opc.colEmpl = DL_EMPL;
  opc.colTest = DL_IDEMPL;
  opc.msgEliminaCerrado = kMsgCerradoDias;
  opc.preguntaElimina = U("¿ Está seguro de eliminar los días libres seleccionados ?");
  opc.botonesCargado = {QStringLiteral("bt_CertVacaciones")};
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  // The employee list is rebuilt for the month being shown, with the window's own employee passed
  // as the current one.
  mv_->LlenaEmpleados = [this](long anoMes) {
    FillCbEmplSel(Grid->ColList(DL_EMPL), true, false, true, mv_->IdEmpl(), 0, anoMes, true, false, false, false);
  };
  // Each load, whatever its argument, rebuilds the grid from the database.
  mv_->Carga = [this](bool) { LoadGrid(); };

  connect(bt_Del, &QPushButton::clicked, this, [this] { mv_->Elimina(); });
  connect(bt_CertVacaciones, &QPushButton::clicked, this, &FrmDiasLibres::CertVacaciones);
  // The dialog closes only when the whole save succeeds. A failed validation or write leaves it
  // open with the edits in place.
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (SaveGrid()) accept();
  });

  // The window must be opened with the employee and month before the columns are defined. Buscar
  // comes last so the first load sees both.
  mv_->Abre(idEmpl, mes, ano);
  SetupGrid();
  Buscar();
}

FrmDiasLibres::~FrmDiasLibres() = default;

int FrmDiasLibres::FEdit(long idEmpl, int mes, int ano, QWidget* parent) {
  // Opens the dialog for one employee and month through the shared month-window helper. The result
  // comes from that helper.
  return FEditMesVentana<FrmDiasLibres>(idEmpl, mes, ano, parent);
}

void FrmDiasLibres::SetupGrid() {
  using C = MesGridCol;
  // The cells as the row stores them: the day and the year read plainly and
  // whole, the days and hours as typed (a blank one 0).
  auto con = [](C c, const char* campo, std::function<QVariant(const QString&)> aDb) {
    c.campo = QString::fromLatin1(campo);
    c.aDb = std::move(aDb);
    return c;
  };
  auto numero = [&](const char* titulo, int ancho, const char* campo) {
    // Numeric columns are stored through TxtToDbl, so a blank cell is stored as 0.
    return con(ColSimple(titulo, ancho, 7, C::Texto), campo, [](const QString& t) { return QVariant(TxtToDbl(t)); });
  };
  std::vector<C> cols = {ColSimple("Empleado", 3100, 1, C::Lista),
                         ColSimple("Rut", 1050, 7),
                         con(ColSimple("Día inicio", 800, 7, C::Texto), "DiaInicio",
                             [](const QString& t) { return V(EnteroDias(PlanoDias(t))); }),
                         numero("# Días", 700, "nDias"),
                         numero("Hábiles", 700, "nHabiles"),
                         numero("Horas", 600, "nHoras"),
                         ColSimple("Tipo", 1700, 1, C::Lista),
                         ColMesCodigo(QStringLiteral("Tipo")),
                         con(ColSimple("Año Vac.", 900, 7, C::Texto), "Ano",
                             [](const QString& t) { return V(static_cast<long>(PlanoDias(t))); })};
  // Pads the list up to DL_NCOLS. The hidden columns keep default settings, except the employee
  // id, which gets the month grid's id column.
  cols.resize(DL_NCOLS);
  cols[DL_RUT].ancho = AnchoRutTwips(Grid);
  cols[DL_IDEMPL] = ColMesIdEmpl();
  mg_->DefineGrilla(cols, DL_NCOLS);
  // Only kinds 1 to 6 with a non-empty text are offered, each with its code as item data.
  // ValidaEdit copies that code into DL_TIPOCOD.
  for (int t = 1; t <= 6; ++t)
    if (!TxtTipoDiaLibre[static_cast<size_t>(t)].isEmpty())
      LstAddItem(Grid->ColList(DL_TIPO), TxtTipoDiaLibre[static_cast<size_t>(t)], t);
}

void FrmDiasLibres::Buscar() {
  const long anoMes = mv_->AnoMesFiltro();
  const int y = static_cast<int>(anoMes / 100), m = static_cast<int>(anoMes % 100);
  // The days of the searched month, taken as the distance to the first of the next month; for
  // example 202402 gives 29. ValidaEdit and ValidaGrid check day counts against diasMes_.
  diasMes_ = static_cast<int>(DiaSerial(y, m + 1, 1) - DiaSerial(y, m, 1));
  // diasMes_ must be set before this, because the reload and the later checks rely on it.
  mv_->Buscar();
  // The certificate issues for a user who may write (its save may run).
  if (!mv_->Privilegio()) bt_CertVacaciones->setEnabled(false);
}

void FrmDiasLibres::LoadGrid() {
  // The LEFT JOIN keeps days whose month has no salary row. The bound values follow the
  // placeholders: month, company and then, only when the window has one, the employee.
  QString sql = QStringLiteral("SELECT idDia, Empleados.idEmpl, DiasLibres.AnoMes, DiaInicio, nDias, ") +
                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", Empleados.Rut, Tipo, Ano, nHabiles, nHoras, IdMovPersonal, IdInicio, FIngreso"
                               " FROM (DiasLibres INNER JOIN Empleados ON DiasLibres.idEmpresa=Empleados.idEmpresa AND "
                               "DiasLibres.idEmpl=Empleados.idEmpl) LEFT JOIN Sueldos ON "
                               "DiasLibres.idEmpresa=Sueldos.idEmpresa AND DiasLibres.idEmpl=Sueldos.idEmpl AND "
                               "DiasLibres.AnoMes=Sueldos.AnoMes WHERE DiasLibres.AnoMes=? AND DiasLibres.idEmpresa=?");
  QVariantList vals{V(mg_->AnoMesBuscado), V(gIdEmpresa)};
  if (mv_->IdEmpl() > 0) {
    sql += QStringLiteral(" AND Empleados.idEmpl = ?");
    vals << V(mv_->IdEmpl());
  }
  sql += SqlFiltroCCosto(mv_->CCostoFiltro());
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  // The rows of one employee come together, ordered by start day and then by key. ValidaGrid's
  // running totals and the "continue?" prompt follow this order.
  sql += QStringLiteral(" ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.RUT, DiaInicio, idDia");

  // Cargando is raised during the fill so the grid callbacks treat the writes as a load, and is
  // then put back to whatever it was before.
  const bool cargando = mg_->Cargando;
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  // Truncating to FirstRow drops all data rows but keeps the header rows.
  Grid->SetRows(mg_->FirstRow());
  RsPtr rs = OpenRsParams(gDbConn, sql, vals);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int r = Grid->Rows();
    Grid->SetRows(r + 1);
    auto f = [&](const char* c) { return FldVal(rs, QString::fromLatin1(c)); };
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    // Kind codes outside 0 to 6 load with a blank description but keep their code in DL_TIPOCOD.
    const long tipo = f("Tipo").toLongLong();
    set(DL_EMPL, FmtNombrePropio(f("Nombre").toString()));
    set(DL_RUT, FmtRut(f("Rut").toDouble()));
    set(DL_DIAINI, QString::number(f("DiaInicio").toLongLong()));
    set(DL_NDIAS, NumTxt(f("nDias").toDouble()));
    set(DL_HABILES, NumTxt(f("nHabiles").toDouble()));
    set(DL_HABFIJO, NumTxt(f("nHabiles").toDouble()));
    set(DL_HORAS, NumTxt(RedondeaDec(f("nHoras").toDouble(), 1)));
    set(DL_IDEMPL, QString::number(f("idEmpl").toLongLong()));
    set(DL_TIPOCOD, QString::number(tipo));
    set(DL_IDINICIO, QString::number(f("IdInicio").toLongLong()));
    set(DL_FINGRESO, QString::number(static_cast<long>(f("FIngreso").toDouble())));
    // A year of 0 leaves the vacation-year cell blank rather than showing "0".
    if (f("Ano").toLongLong() != 0) set(DL_ANO, QString::number(f("Ano").toLongLong()));
    set(DL_TIPO, tipo >= 0 && tipo <= 6 ? TxtTipoDiaLibre[static_cast<size_t>(tipo)] : QString());
    set(DL_ID, QString::number(f("idDia").toLongLong()));
    // The row's version is read so that the save can compare against it.
    mg_->LeeVersion(r, rs);
    set(DL_IDMOV, QString::number(f("IdMovPersonal").toLongLong()));
  }
  CloseRs(rs);
  // The record count shown excludes the header rows. The padding rows added next are not counted.
  mv_->MuestraNRec(Grid->Rows() - mg_->FirstRow());
  GridFillRows(Grid, mv_->FilasVacias());
  Grid->SetRedraw(true);
  mg_->Cargando = cargando;
}

long FrmDiasLibres::FechaDia(int r) const {
  const long am = mg_->AnoMesBuscado;
  // Builds a date in the searched month from the start-day cell, rounded to a whole day. A blank
  // cell gives day 0.
  return DiaSerial(static_cast<int>(am / 100), static_cast<int>(am % 100),
                   static_cast<int>(EnteroDias(PlanoDias(Grid->TextMatrix(r, DL_DIAINI)))));
}

bool FrmDiasLibres::PuedeEditarFila(int r, int c) {
  if (mg_->MesCerrado || c == DL_RUT) return false;
  // Rows are filled top down: an employee can be chosen on the first data row, or below a row that
  // already has a start day.
  if (c == DL_EMPL) return r <= mg_->FirstRow() || !Grid->TextMatrix(r - 1, DL_DIAINI).trimmed().isEmpty();
  // Every column other than the kind needs the column to its left filled first, which fixes the
  // order of entry across a row.
  if (c != DL_TIPO && Grid->TextMatrix(r, c - 1).trimmed().isEmpty()) {
    MsgAviso(QString::fromUtf8(kMsgOrdenColumnas), MsgStyle::Exclamation);
    return false;
  }
  return true;
}

int FrmDiasLibres::AntesEditar(int r, int c, int& maxLen) {
  switch (c) {
    case DL_EMPL:
      // A row whose employee cannot be changed, as judged from its stored key, opens no editor.
      // Otherwise the employee list opens.
      return ChkCambioEmplGenerado(Grid->TextMatrix(r, DL_ID).trimmed()) == 0 ? FEd3Grid::EditNone : FEd3Grid::EditList;
    case DL_DIAINI:
      maxLen = 2;
      return FEd3Grid::EditText;
    case DL_NDIAS:
    case DL_HABILES:
    case DL_HORAS:
      maxLen = 4;
      return FEd3Grid::EditText;
    case DL_TIPO:
      return FEd3Grid::EditList;
    case DL_ANO:
      maxLen = 4;
      // The vacation year is editable only on rows of kind 1. ValidaEdit clears it whenever the
      // kind changes to anything else.
      return PlanoDias(Grid->TextMatrix(r, DL_TIPOCOD)) == 1 ? FEd3Grid::EditText : FEd3Grid::EditNone;
    default:
      return FEd3Grid::EditNone;
  }
}

bool FrmDiasLibres::ValidaEdit(int r, int c, QString& text) {
  auto t = [&](int col) { return Grid->TextMatrix(r, col); };
  // The working days from the start date d over n days (a fraction adds
  // its share of a day).
  auto habiles = [](long d, double n) { return static_cast<double>(DiasHabilesEntre(d, EnteroDias(d + n - 1))); };
  switch (c) {
    case DL_EMPL: {
      // Item data -1 when nothing is selected. The hire date is read again only when the employee
      // actually changes, and a missing employee leaves it blank.
      const long e = LstCurItemDataDef(Grid->ColList(DL_EMPL), -1);
      if (e != static_cast<long>(PlanoDias(t(DL_IDEMPL)))) {
        RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT FIngreso FROM Empleados WHERE idEmpresa=? AND idEmpl=?"),
                                {V(gIdEmpresa), V(e)});
        Grid->SetTextMatrix(r, DL_FINGRESO,
                            rs && !rs->Eof() ? QString::number(static_cast<long>(FldVal(rs, 0).toDouble())) : QString());
        CloseRs(rs);
      }
      Grid->SetTextMatrix(r, DL_IDEMPL, QString::number(e));
      Grid->SetTextMatrix(r, DL_RUT, FmtRut(static_cast<double>(EmplRutPorId(e))));
      break;
    }
    case DL_DIAINI:
    case DL_ANO:
      // Rewrites the typed text in its plain numeric form, so "05" is stored as "5".
      text = QString::number(PlanoDias(text));
      if (c == DL_DIAINI) {
        const long am = mg_->AnoMesBuscado;
        const long d = DiaSerial(static_cast<int>(am / 100), static_cast<int>(am % 100), static_cast<int>(EnteroDias(PlanoDias(text))));
        // A new start day recalculates the working days only while DL_HABFIJO is 0, that is, while
        // they have not been entered by hand or loaded.
        if (PlanoDias(t(DL_HABFIJO)) == 0) Grid->SetTextMatrix(r, DL_HABILES, NumTxt(habiles(d, PlanoDias(t(DL_NDIAS)))));
        // The hire-date check only warns: the start day is accepted even when it falls before the
        // hire date.
        if (!t(DL_FINGRESO).trimmed().isEmpty() && PlanoDias(t(DL_FINGRESO)) > d)
          MsgAviso(U("Atención") + kCrLf + U("La fecha de inicio del período es anterior a la fecha de ingreso."),
                   MsgStyle::Exclamation);
      }
      break;
    case DL_NDIAS:
    case DL_HABILES: {
      double n = RedondeaDec(TxtToDbl(text.trimmed()), 1);
      // Out of the month's range only warns. The value is rejected only below 0 or above 31, so 30
      // days typed in February are kept after the warning.
      if (n < 0 || n > diasMes_) {
        MsgAviso(U("Atención") + kCrLf + U("La cantidad de días no corresponde a la cantidad de días del mes."),
                 MsgStyle::Exclamation);
        if (n < 0 || n > 31) return false;
      }
      const long d = FechaDia(r);
      if (c == DL_NDIAS) {
        // The fraction of n is added back to the whole working days; for example 3.5 days shows
        // the working days of the range plus 0.5.
        if (PlanoDias(t(DL_HABFIJO)) == 0) Grid->SetTextMatrix(r, DL_HABILES, NumTxt(habiles(d, n) + FracOfDbl(n)));
      } else {
        // Clearing the working days takes them back from # Días. The value is then stored in
        // DL_HABFIJO as well, so later edits of the day or the count leave it alone.
        if (text.trimmed().isEmpty()) n = habiles(d, TxtToDbl(t(DL_NDIAS).trimmed()));
        Grid->SetTextMatrix(r, DL_HABFIJO, NumTxt(n));
      }
      text = NumTxt(n);
      // avisoHabiles_ limits this notice to the first working-days edit in the dialog.
      if (c == DL_HABILES && !avisoHabiles_) {
        avisoHabiles_ = true;
        MsgAviso(U("Los días hábiles sólo se usan en el cálculo de vacaciones."), MsgStyle::Information);
      }
      break;
    }
    case DL_HORAS: {
      const double n = RedondeaDec(TxtToDbl(text.trimmed()), 1);
      if (n < 0 || n > 24) {
        MsgAviso(U("Atención") + kCrLf + U("La cantidad de horas no puede ser más de 24."), MsgStyle::Exclamation);
        return false;
      }
      text = NumTxt(n);
      break;
    }
    case DL_TIPO: {
      const long k = std::max(0L, LstCurItemDataDef(Grid->ColList(DL_TIPO), -1));
      Grid->SetTextMatrix(r, DL_TIPOCOD, QString::number(k));
      // Any kind other than vacations (1) drops the vacation year.
      if (k != 1) Grid->SetTextMatrix(r, DL_ANO, QString());
      break;
    }
    default:
      break;
  }
  return true;
}

bool FrmDiasLibres::ValidaGrid() {
  std::vector<std::pair<long, double>> totales;
  // Vacation years are checked against the server date's year when one is known, and otherwise
  // against the local clock.
  int hoy = QDate::currentDate().year();
  if (gFechaServidor > 0) {
    int y = 0, m = 0, d = 0;
    SerialYmd(static_cast<double>(gFechaServidor), &y, &m, &d);
    hoy = y;
  }
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, DL_EMPL).trimmed().isEmpty() || !mg_->FilaVisible(r)) continue;
    auto t = [&](int c) { return Grid->TextMatrix(r, c); };
    const long s = EnteroDias(PlanoDias(t(DL_DIAINI)));
    const double n = TxtToDbl(t(DL_NDIAS).trimmed());
    const long e = static_cast<long>(PlanoDias(t(DL_IDEMPL)));
    // Running total of days per employee, added up in grid order. The prompt about the month's
    // days therefore appears on the first row where an employee's total goes past diasMes_.
    auto it = std::find_if(totales.begin(), totales.end(), [e](const auto& p) { return p.first == e; });
    if (it == totales.end()) it = totales.insert(totales.end(), {e, 0.0});
    it->second += n;
    // Rows marked for deletion skip the per-row checks below.
    if (mg_->Flag(r) == QLatin1String("D")) continue;
    const QString fila = QStringLiteral("Fila ") + QString::number(r);
    auto falla = [&](const char* msg, int c) {
      MsgAviso(fila + U(msg), MsgStyle::Exclamation);
      GridGoCell(Grid, r, c);
      return false;
    };
    if (PlanoDias(t(DL_DIAINI)) == 0) {
      MsgAviso(fila + U(": Debe ingresar el día de inicio de los días."), MsgStyle::Exclamation);
      GridSelRow(Grid, r, true);
      return false;
    }
    // A row with no days passes only if it has hours.
    if (n == 0 && TxtToDbl(t(DL_HORAS).trimmed()) == 0) return falla(": Debe ingresar la cantidad de días en el mes.", DL_NDIAS);
    if (s > diasMes_ || s < 1) return falla(": El día de inicio no es válido", DL_DIAINI);
    // The days must fit between the start day and the month's end: in a 30-day month, a start on
    // the 25th allows at most 6.
    if (n > diasMes_ - s + 1) return falla(": La cantidad de días supera el número de días el mes.", DL_NDIAS);
    // Going past the month in total needs the user's yes. The two checks in the else branch run
    // only while the running total is within the month.
    if (it->second > diasMes_) {
      if (MsgAviso(fila + U(": La cantidad total de días de ") + t(DL_EMPL) + U(", supera el número de días el mes.") +
                       kCrLf + U("¿ Desea continuar ?"),
                   MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2) != MsgResult::Yes) {
        GridGoCell(Grid, r, DL_NDIAS);
        return false;
      }
    } else {
      if (n < 0) return falla(": La cantidad de días no puede ser cero o inferior.", DL_NDIAS);
      if (TxtToDbl(t(DL_HABILES).trimmed()) > n)
        return falla(": La cantidad de días no puede ser menor que los días hábiles.", DL_NDIAS);
    }
    const long tipo = EnteroDias(PlanoDias(t(DL_TIPOCOD)));
    if (tipo <= 0) return falla(": Debe seleccionar un Tipo", DL_TIPO);
    if (tipo == 1) {
      const long y = static_cast<long>(PlanoDias(t(DL_ANO)));
      // A missing vacation year only warns. A year more than 10 away from the current year stops
      // the save.
      if (y == 0)
        MsgAviso(fila + U(": Falta ingresar el año al que deberían ser inputadas estas vacaciones."), MsgStyle::Exclamation);
      else if (y > 0 && std::labs(y - hoy) > 10)
        return falla(": El año de vacaciones asociado es inválido.", DL_ANO);
    }
  }
  return true;
}

bool FrmDiasLibres::GrabaFila(int r, const QString& flag, long anoMes) {
  auto t = [&](int c) { return Grid->TextMatrix(r, c); };
  const long tipo = EnteroDias(PlanoDias(t(DL_TIPOCOD)));
  const long e = static_cast<long>(PlanoDias(t(DL_IDEMPL)));
  const long key = static_cast<long>(PlanoDias(t(DL_ID)));
  const long idMov = static_cast<long>(PlanoDias(t(DL_IDMOV)));
  const QString nombre = t(DL_EMPL);
  // The movement is tied to this row's table and key. A new row ("I") has no key yet and passes 0.
  const FilaMov fila{QStringLiteral("DiasLibres"), QStringLiteral("idDia"), flag == QLatin1String("I") ? 0 : key};
  if (flag == QLatin1String("D")) {
    // A deleted row that was never stored needs no write.
    if (t(DL_ID).trimmed().isEmpty()) return true;
    // The row is removed before its movement is released. If the release fails, the error text is
    // left in mg_->Falla and the save stops.
    if (!mg_->EscribeFila(r, flag, anoMes)) return false;
    if (!SueltaMovFila(idMov, e, fila)) {
      mg_->Falla = gDbErrDesc.trimmed();
      return false;
    }
    logs_ << U("Elimina ") + t(DL_TIPO) + QStringLiteral(": ") + nombre + U(", días ") + t(DL_NDIAS) + QStringLiteral("/") +
                 t(DL_HABILES);
    return true;
  }
  // Flags other than I, U and D leave the row as it is.
  if (flag != QLatin1String("I") && flag != QLatin1String("U")) return true;
  // The Previred movement: an unpaid permit (4) or an absence (11) of at
  // least one whole day, from its start day on.
  const int16_t tipoMov = tipo == 4 ? 4 : tipo == 6 ? 11 : 0;
  const long dias = EnteroDias(PlanoDias(t(DL_NDIAS)));
  const long desde =
      DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), static_cast<int>(EnteroDias(PlanoDias(t(DL_DIAINI)))));
  // Start on the 10th with 3 days gives the 10th to the 12th. Under one whole day, the range is
  // the start day alone and the kind passed is 0.
  const long hasta = dias < 1 ? desde : desde + dias - 1;
  const long mov = GrabaMovFila(idMov, e, dias >= 1 ? tipoMov : int16_t{0}, desde, hasta, fila);
  if (mov < 0) {
    mg_->Falla = QStringLiteral("Fila ") + QString::number(r) +
                 U(": no se pudo registrar el movimiento de personal de ") + nombre + QStringLiteral(".");
    return false;
  }
  // Every kind changes the payslip: vacations too (weekly rest, bonuses
  // without vacation, meal and transport).
  movFila_ = mov;
  return mg_->EscribeFila(r, flag, anoMes);
}

bool FrmDiasLibres::SaveGrid() {
  logs_.clear();
  // Acepta runs the validation and then writes each row through GrabaFila.
  const bool ok = mv_->Acepta(kMsgCerradoDias, [this] { return ValidaGrid(); }, DL_EMPL,
                              [this](int r, const QString& flag, long anoMes) { return GrabaFila(r, flag, anoMes); });
  // The log lines gathered by GrabaFila are written only when the whole save succeeded. They are
  // dropped in either case.
  if (ok)
    for (const QString& l : logs_) WriteLogMes(l);
  logs_.clear();
  return ok;
}

FrmDiasLibres::FilaVacac FrmDiasLibres::LeeFilaVacac(int r) const {
  auto t = [&](int c) { return Grid->TextMatrix(r, c); };
  return {static_cast<long>(EnteroDias(PlanoDias(t(DL_IDEMPL)))), mg_->AnoMesBuscado,
          static_cast<int>(EnteroDias(PlanoDias(t(DL_DIAINI)))), PlanoDias(t(DL_NDIAS)), PlanoDias(t(DL_HABILES)), t(DL_ANO)};
}

void FrmDiasLibres::SetCertVacacFields(const FilaVacac& f, long fechaSaldo) {
  ClearDocFieldValues();
  const long d1 = DiaSerial(static_cast<int>(f.anoMes / 100), static_cast<int>(f.anoMes % 100), f.dia);
  // The end day of the row: 7 days from the 25th ends on the 31st.
  long d2 = d1 + EnteroDias(f.dias - 1);
  long t = EnteroDias(f.dias), u = EnteroDias(f.habiles);
  // A vacation that goes on from day 1 of the next month.
  int y = 0, m = 0, d = 0;
  SerialYmd(static_cast<double>(d2 + 1), &y, &m, &d);
  // Only the first such row of the next month, by key, is joined. For example, 25 to 31 January
  // plus a February vacation of 5 days from the 1st ends on 5 February with 12 days.
  if (d == 1) {
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT nDias, nHabiles FROM DiasLibres WHERE idEmpresa=? AND idEmpl=? AND "
                                           "AnoMes=? AND DiaInicio=1 AND Tipo=1 ORDER BY idDia"),
                            {V(gIdEmpresa), V(f.idEmpl), V(y * 100L + m)});
    if (rs && !rs->Eof()) {
      const double n = FldVal(rs, 0).toDouble();
      d2 = EnteroDias(d2 + n);
      t = EnteroDias(t + n);
      u = EnteroDias(u + FldVal(rs, 1).toDouble());
    }
    CloseRs(rs);
  }
  const QString fmt = QStringLiteral("dd mmm yyyy");
  SetDocField(QStringLiteral("<anovacaciones>"), f.ano);
  SetDocField(QStringLiteral("<periodovacaciones>"), FmtDatePattern(d1, fmt) + QStringLiteral(" al ") + FmtDatePattern(d2, fmt));
  SetDocField(QStringLiteral("<ndiasvacaciones>"), QString::number(t));
  SetDocField(QStringLiteral("<ndiashabiles>"), QString::number(u));
  // The holidays and weekend days of the period are its calendar days minus its working days.
  SetDocField(QStringLiteral("<ndiasferiados>"), QString::number(t - u));
  // The balance before the vacation is taken on the day before it starts. The simple balance
  // subtracts the working days from it, and the later balance is taken on the date chosen in
  // CertVacaciones.
  const double anterior = CalcSaldoVacac(f.idEmpl, d1 - 1);
  const double posterior = CalcSaldoVacac(f.idEmpl, fechaSaldo);
  SetDocField(QStringLiteral("<saldoantvacaciones>"), FmtMontoRegional(anterior, 2));
  SetDocField(QStringLiteral("<saldosimple>"), FmtMontoRegional(anterior - u, 2));
  SetDocField(QStringLiteral("<saldodiasvacaciones>"), FmtMontoRegional(posterior, 2));
  // The balance date printed is the vacation's end date, whatever fechaSaldo was.
  SetDocField(QStringLiteral("<fechasaldo>"), FmtDatePattern(d2, fmt));
}

void FrmDiasLibres::CertVacaciones() {
  const int r = Grid->Row();
  // Works on the current row; a header row or no row does nothing.
  if (r < mg_->FirstRow() || r >= Grid->Rows()) return;
  const FilaVacac fila = LeeFilaVacac(r);
  if (fila.idEmpl == 0) {
    MsgAviso(U("Debe seleccionar un registro con datos."), MsgStyle::Exclamation);
    return;
  }
  if (PlanoDias(Grid->TextMatrix(r, DL_TIPOCOD)) != 1) {
    MsgAviso(U("Para emitir el certificado de vacaciones debe seleccionar un registro de este tipo."),
             MsgStyle::Exclamation);
    return;
  }
  const QString nombre = Grid->TextMatrix(r, DL_EMPL);
  // The balance after the vacation: on the day after it, or on the working
  // month's last day.
  const long a = DiaSerial(static_cast<int>(fila.anoMes / 100), static_cast<int>(fila.anoMes % 100),
                           static_cast<int>(EnteroDias(PlanoDias(Grid->TextMatrix(r, DL_DIAINI)) + PlanoDias(Grid->TextMatrix(r, DL_NDIAS)))));
  const long mesTrab = gAnoMesActual > 0 ? gAnoMesActual : fila.anoMes;
  // Day 0 of the next month, i.e. the last day of the working month, or of the row's month when
  // there is no working month.
  const long b = DiaSerial(static_cast<int>(mesTrab / 100), static_cast<int>(mesTrab % 100) + 1, 0);
  long fechaSaldo = b;
  // When both dates match no question is asked. Otherwise Yes takes the day after the vacation, No
  // the month's end and Cancel stops.
  if (a != b) {
    const int resp = MsgAviso(U("Para el saldo posterior, ¿desea considerar los días devengados de vacaciones hasta el día ") +
                                  FmtFechaLarga(a, 0) + QStringLiteral(" ?") + kCrLf +
                                  U("Si elige NO, se consideran los días devengados hasta el día ") + FmtFechaLarga(b, 0) +
                                  QStringLiteral("."),
                              MsgStyle::YesNoCancel | MsgStyle::Question);
    if (resp == MsgResult::Cancel) return;
    if (resp == MsgResult::Yes) fechaSaldo = a;
  }
  // A disabled month selector calls for a save before printing. If the user declines or the save
  // fails, no certificate is made.
  if (!cb_Mes->isEnabled()) {
    if (MsgAviso(U("Antes de generar el certificado de vacaciones, es necesario grabar los datos.") + kCrLf + kCrLf +
                     U("¿Desea continuar?"),
                 MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
      return;
    if (!SaveGrid()) return;
    // The rows stored are shown with their keys (a later save updates them).
    mv_->Buscar();
  }
  // The row was read before any save, so the certificate uses the values shown when the button was
  // pressed.
  SetCertVacacFields(fila, fechaSaldo);
  FrmPrtDocEdit(this, nombre, fila.idEmpl, fila.anoMes, 3, false, QString());
}

double CalcSaldoVacac(long idEmpl, long fecha) {
  // Employee 0, or one not found (its hire date reads 0), gives a balance of 0.
  if (idEmpl == 0) return 0;
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT FIngreso, AnosPrevios, MesesPrevios, VacaUsadas, FRecVacac, AjVacaProg, "
                                         "BaseVacaAnual, FTermino FROM Empleados WHERE idEmpresa=? AND idEmpl=?"),
                          {V(gIdEmpresa), V(idEmpl)});
  double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  if (rs && !rs->Eof())
    for (int i = 0; i < 8; ++i) v[i] = FldVal(rs, i).toDouble();
  CloseRs(rs);
  const long fIngreso = static_cast<long>(v[0]), fRec = static_cast<long>(v[4]), fTermino = static_cast<long>(v[7]);
  if (fIngreso <= 0) return 0;
  // An FRecVacac above 1000 replaces the hire date as the start of the accrual.
  const long inicio = fRec > 1000 ? fRec : fIngreso;
  const double usados = RedondeaDec(DiasVacacionesUsados(idEmpl, fIngreso, fecha), 2);
  long fin = fecha;
  // A termination date above 100 that falls before the requested date caps the accrual at the
  // termination, with a notice to the user.
  if (fTermino > 100 && fTermino < fecha) {
    MsgAviso(U("Dado que está finiquitado, el cálculo se hace hasta el día ") + FmtFechaLarga(fTermino, 0),
             MsgStyle::Information);
    fin = fTermino;
  }
  int16_t prog = 0, progUlt = 0;
  // BaseVacaAnual is clamped to 0 to 255 before it is narrowed to a byte. prog and progUlt are
  // filled by the call.
  const double dev = DiasVacacionesDevengados(inicio, static_cast<uint8_t>(v[1]), static_cast<int16_t>(v[2]), fin,
                                              static_cast<int16_t>(v[5]), static_cast<uint8_t>(std::clamp(v[6], 0.0, 255.0)),
                                              prog, progUlt);
  // Balance = progressive days + accrued days − (days used before the system + days used up to the
  // requested date).
  return prog + dev - (v[3] + usados);
}

int ShowFrmDiasLibres(QWidget* parent) {
  FrmDiasLibres f(parent);
  f.exec();
  // Returns 1 when the dialog was accepted and 2 otherwise.
  return f.result() == QDialog::Accepted ? 1 : 2;
}
