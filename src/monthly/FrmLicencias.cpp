/*
 * Edits the medical leaves of one month of the open company, one grid row per leave: employee,
 * start day, number of days, the partial and work-accident flags and the licence number. MesGrid
 * holds the columns, the edit hooks and the store of table Licencias, while MesVentana handles the
 * month, employee and cost-center selection, loading, deletion and Aceptar. Each inserted or
 * updated leave first writes its personnel movement (code 3) in GrabaFila, and member movFila_
 * carries that movement's id into the store's value callback. Buscar sets diasMes_, the month's
 * day count that every day check compares against.
 */
#include "FrmLicencias.h"

#include <QApplication>
#include <QBoxLayout>
#include <cmath>

#include "AppState.h"
#include "Chequeos.h"
#include "Controls.h"
#include "Conv.h"
#include "Ctl.h"
#include "Db.h"
#include "EmplCombos.h"
#include "EmplCompartido.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "Fechas.h"
#include "GridLook.h"
#include "GridRows.h"
#include "BonosComun.h"
#include "KeyFilters.h"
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
#include "TxtCtl.h"

namespace {
const QString kTituloLicencias = QString::fromUtf8("Licencias Médicas");
// Rounds with the default rounding mode, so halves go to the even neighbour: "2.5" gives 2 and
// "3.5" gives 4. Every day, employee and id read from the grid passes through it.
long EnteroLicencia(const QString& t) { return static_cast<long>(std::nearbyint(TxtToDbl(t.trimmed()))); }
// Shared by the store, the delete action and Aceptar, so all three refuse a closed or not yet
// created month with the same text.
const QString kMsgCerradoLicencia = U("No puede eliminar licencia, porque ya han sido utilizados para la emisión de sueldos o el "
                              "período aún no ha sido creado.");
}  // namespace

FrmLicencias::FrmLicencias(QWidget* parent, long idEmpl, int mes, int ano) : QDialog(parent) {
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmLicencias"), kTituloLicencias, true,
      {{QStringLiteral("Bt_ViewMovPersonal"), QStringLiteral("Movimientos Personal...")},
       {QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir")},
       {QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")}},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}},
      MesBusquedaOpc{.conCCosto = true}, false, true);
  // Hands the built year, month, search and grid widgets to this dialog's members; the indexes
  // below follow the order of the button lists above.
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Cb_CCosto = w.barra.ccosto;
  Bt_ViewMovPersonal = w.arriba[0];
  bt_Prt = w.arriba[1];
  bt_Del = w.arriba[2];
  bt_Ok = w.abajo[0];
  bt_Cerrar = w.abajo[1];
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.botones->addWidget(La_nRec);
  Grid->setMinimumHeight(TwipsToPx(2000));
  resize(960, 520);

  // CL_ID holds the stored key and CL_FLAG each row's pending action ("I", "U", "D"), which
  // ValidaGrid and GrabaFila read.
  mg_ = std::make_unique<MesGrid>(Grid, CL_ID, CL_FLAG);
  // The row's Previred movement is written first (GrabaFila): the row
  // stores its id.
  mg_->DefineAlmacen({.tabla = &TablaLicencias(),
                      .origen = kTituloLicencias,
                      .colIdEmpl = CL_IDEMPL,
                      .colNombre = CL_EMPL,
                      .valores = [this](int, const QString&, FilaMes& f) { f.valores[QStringLiteral("IdMovPersonal")] = V(movFila_); }});
  mg_->PrimeraColOculta = CL_IDEMPL;
  mg_->MsgCerrado = kMsgCerradoLicencia;
  mg_->PuedeEditarFila = [this](int r, int c) { return PuedeEditarFila(r, c); };
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  // After each accepted cell edit the window's filter is applied again.
  mg_->EditAceptado = [this](int, int) { mv_->FijaFiltro(); };
  mg_->SetToggle(CL_PARCIAL, MesGrid::Toggle{.siNo = true});
  mg_->SetToggle(CL_ACCIDENTE, MesGrid::Toggle{.siNo = true});
  // Day cells accept only whole-number keys, and the licence number is typed in upper case.
  for (int c : {CL_DIAINI, CL_NDIAS}) mg_->FiltroTecla(c, KeyFiltEntero);
  mg_->FiltroTecla(CL_NUMLIC, KeyMayuscula);
  mg_->LlenaAlCrecer(3);

  MesVentanaOpc opc;
  opc.colEmpl = CL_EMPL;
  opc.colTest = CL_IDEMPL;
  opc.msgEliminaCerrado = kMsgCerradoLicencia;
  opc.preguntaElimina = U("¿Está seguro de eliminar las licencias seleccionada?");
  opc.botonesCargado = {QStringLiteral("Bt_ViewMovPersonal")};
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  mv_->LlenaEmpleados = [this](long anoMes) {
    // The employee list is rebuilt for each month searched, keeping the window's fixed employee
    // when one was given.
    FillCbEmplSel(Grid->ColList(CL_EMPL), true, false, true, mv_->IdEmpl(), 0, anoMes, true, false, false, false);
  };
  // The flag passed by the window is ignored; every load reads the month's stored leaves.
  mv_->Carga = [this](bool) { LoadGrid(); };

  connect(bt_Del, &QPushButton::clicked, this, [this] { mv_->Elimina(); });
  connect(Bt_ViewMovPersonal, &QPushButton::clicked, this, [this] {
    const int r = Grid->Row();
    // Header rows and positions past the last row open nothing; neither does a row without an
    // employee id.
    if (r < mg_->FirstRow() || r >= Grid->Rows()) return;
    const long e = EnteroLicencia(Grid->TextMatrix(r, CL_IDEMPL));
    if (e > 0) FrmMovPersonalFEdit(e, 0, false);
  });
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (SaveGrid()) accept();
  });

  // The columns are defined after the window opens, and Buscar then loads the first month.
  mv_->Abre(idEmpl, mes, ano);
  SetupGrid();
  Buscar();
}

FrmLicencias::~FrmLicencias() = default;

int FrmLicencias::FEdit(long idEmpl, int mes, int ano, QWidget* parent) {
  return FEditMesVentana<FrmLicencias>(idEmpl, mes, ano, parent);
}

void FrmLicencias::SetupGrid() {
  using C = MesGridCol;
  // A Yes/No stored 1/0; a third state read from the database ("?") keeps
  // its stored 2.
  auto siNo = [](const char* titulo, int ancho, const char* campo) {
    C c = ColSimple(titulo, ancho, 4);
    c.campo = QString::fromLatin1(campo);
    // SiNoToByte maps "Yes" and "No" to 1 and 0, and anything else to the default 2.
    c.aDb = [](const QString& t) { return V(SiNoToByte(t, 2)); };
    return c;
  };
  // Whole days, as the movement takes them (halves to the even neighbour).
  C dias = ColMesEntero("# Días", 1000, QStringLiteral("nDias"));
  dias.aDb = [](const QString& t) { return QVariant(static_cast<double>(EnteroLicencia(t))); };
  C numLic = ColSimple("Num. Licencia", 1900, 1, C::Texto);
  numLic.campo = QStringLiteral("NumLicencia");
  numLic.maxLen = 15;
  std::vector<C> cols = {ColSimple("Empleado", 3000, 1, C::Lista),
                         ColSimple("RUT", AnchoRutTwips(Grid), 7),
                         ColMesEntero("Día Inicio", 1100, QStringLiteral("DiaInicio")),
                         dias,
                         siNo("Parcial", 600, "Parcial"),
                         siNo("Acc. Trabajo", 1000, "AccidenteTrabajo"),
                         numLic};
  // The hidden columns start as default columns; only the employee-id column needs its own
  // definition.
  cols.resize(CL_NCOLS);
  cols[CL_IDEMPL] = ColMesIdEmpl();
  mg_->DefineGrilla(cols, CL_NCOLS);
}

void FrmLicencias::Buscar() {
  const long anoMes = mv_->AnoMesFiltro();
  const int y = static_cast<int>(anoMes / 100), m = static_cast<int>(anoMes % 100);
  // Subtracting the serial of the month's first day from the next month's first day gives its
  // length: for 202402 that is 29.
  diasMes_ = static_cast<int>(DiaSerial(y, m + 1, 1) - DiaSerial(y, m, 1));
  mv_->Buscar();
  // The movements window writes: for a user who may write (a closed month
  // still lets him see them).
  if (!mv_->Privilegio()) Bt_ViewMovPersonal->setEnabled(false);
}

void FrmLicencias::LoadGrid() {
  // The LEFT JOIN to Sueldos exists only so the cost-center filter can test the month's salary row
  // ("s").
  QString sql = QStringLiteral("SELECT l.idLicencia, Empleados.idEmpl, Empleados.Rut, l.AnoMes, DiaInicio, nDias, "
                               "IdMovPersonal, NumLicencia, AccidenteTrabajo, l.Parcial, ") +
                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(" FROM (Licencias l INNER JOIN Empleados ON l.idEmpresa=Empleados.idEmpresa AND "
                               "l.idEmpl=Empleados.idEmpl) LEFT JOIN Sueldos s ON l.idEmpresa=s.idEmpresa AND "
                               "l.idEmpl=s.idEmpl AND l.AnoMes=s.AnoMes WHERE l.AnoMes=? AND l.idEmpresa=?");
  QVariantList vals{V(mg_->AnoMesBuscado), V(gIdEmpresa)};
  if (mv_->IdEmpl() > 0) {
    sql += QStringLiteral(" AND Empleados.idEmpl = ?");
    vals << V(mv_->IdEmpl());
  }
  sql += SqlFiltroCCosto(mv_->CCostoFiltro(), QStringLiteral("s"));
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  // Leaves of one employee appear together, ordered by start day and then by id.
  sql += QStringLiteral(" ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.RUT, DiaInicio, idLicencia");

  // The previous Cargando value is restored at the end, so a load called from inside another load
  // leaves it set.
  const bool cargando = mg_->Cargando;
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  // Truncating to FirstRow drops every data row and keeps only the headers before the query
  // refills them.
  Grid->SetRows(mg_->FirstRow());
  RsPtr rs = OpenRsParams(gDbConn, sql, vals);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int r = Grid->Rows();
    Grid->SetRows(r + 1);
    auto f = [&](const char* c) { return FldVal(rs, QString::fromLatin1(c)); };
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    set(CL_EMPL, FmtNombrePropio(f("Nombre").toString()));
    set(CL_RUT, FmtRut(f("Rut").toDouble()));
    set(CL_DIAINI, QString::number(f("DiaInicio").toLongLong()));
    set(CL_NDIAS, QString::number(f("nDias").toDouble()));
    set(CL_ACCIDENTE, FlagToSiNo(static_cast<int16_t>(f("AccidenteTrabajo").toLongLong()), true));
    set(CL_PARCIAL, FlagToSiNo(static_cast<int16_t>(f("Parcial").toLongLong()), true));
    set(CL_NUMLIC, f("NumLicencia").toString());
    set(CL_IDEMPL, QString::number(f("idEmpl").toLongLong()));
    set(CL_ID, QString::number(f("idLicencia").toLongLong()));
    // Reads the row's stored version, presumably so the store can detect rows changed elsewhere.
    mg_->LeeVersion(r, rs);
    set(CL_IDMOV, QString::number(f("IdMovPersonal").toLongLong()));
  }
  CloseRs(rs);
  mv_->MuestraNRec(Grid->Rows() - mg_->FirstRow());
  // Empty rows are appended after the records so new leaves can be typed below them.
  GridFillRows(Grid, mv_->FilasVacias());
  Grid->SetRedraw(true);
  mg_->Cargando = cargando;
}

bool FrmLicencias::PuedeEditarFila(int r, int c) {
  if (mg_->MesCerrado || c == CL_RUT) return false;
  // The employee column opens only on the first data row or below a row that already has a start
  // day, so leaves are entered without gaps.
  if (c == CL_EMPL) return r <= mg_->FirstRow() || !Grid->TextMatrix(r - 1, CL_DIAINI).trimmed().isEmpty();
  // Every other column needs the column to its left filled; because the RUT is set by choosing the
  // employee, the start day waits for the employee.
  if (Grid->TextMatrix(r, c - 1).trimmed().isEmpty()) {
    MsgAviso(QString::fromUtf8(kMsgOrdenColumnas), MsgStyle::Exclamation);
    return false;
  }
  return true;
}

int FrmLicencias::AntesEditar(int r, int c, int& maxLen) {
  switch (c) {
    case CL_EMPL:
      // A zero from ChkCambioEmplGenerado locks the employee of an existing leave; otherwise the
      // employee list opens.
      return ChkCambioEmplGenerado(Grid->TextMatrix(r, CL_ID).trimmed()) == 0 ? FEd3Grid::EditNone : FEd3Grid::EditList;
    case CL_DIAINI:
    case CL_NDIAS:
      // Five characters are enough for a day count such as "30" or "12.5".
      maxLen = 5;
      return FEd3Grid::EditText;
    case CL_NUMLIC:
      maxLen = 15;
      return FEd3Grid::EditText;
    default:
      return FEd3Grid::EditNone;
  }
}

bool FrmLicencias::ValidaEdit(int r, int c, QString& text) {
  switch (c) {
    case CL_EMPL: {
      // The chosen item's data is the employee id, or -1 when nothing is selected. The RUT is
      // looked up from that id.
      const long e = LstCurItemDataDef(Grid->ColList(CL_EMPL), -1);
      Grid->SetTextMatrix(r, CL_IDEMPL, QString::number(e));
      Grid->SetTextMatrix(r, CL_RUT, FmtRut(static_cast<double>(EmplRutPorId(e))));
      for (int k : {CL_ACCIDENTE, CL_PARCIAL})
        if (Grid->TextMatrix(r, k).trimmed().isEmpty()) Grid->SetTextMatrix(r, k, QStringLiteral("No"));
      break;
    }
    case CL_DIAINI: {
      const long d = EnteroLicencia(text);
      // Day 0 passes here but fails the row check in ValidaGrid, which requires at least 1.
      if (d > diasMes_ || d < 0) return false;
      text = QString::number(d);
      break;
    }
    case CL_NDIAS: {
      // The days keep one decimal here, but the end check and GrabaFila round them to a whole
      // number later.
      const double n = RedondeaDec(TxtToDbl(text.trimmed()), 1);
      if (n < 0) return false;
      // Start 25 with 7 days ends on day 31, which is refused in a 30-day month.
      const double fin = EnteroLicencia(Grid->TextMatrix(r, CL_DIAINI)) + n - 1;
      if (fin > diasMes_) {
        MsgAviso(U("Atención") + kCrLf + U("El día de término (") + QString::number(fin) +
                     U(") supera a la cantidad de días del mes."),
                 MsgStyle::Exclamation);
        return false;
      }
      text = QString::number(n);
      break;
    }
    default:
      break;
  }
  return true;
}

bool FrmLicencias::ValidaGrid() {
  // A running total of days per employee id, using a vector searched linearly; it is filled before
  // the deleted rows are skipped.
  std::vector<std::pair<long, long>> totales;
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, CL_EMPL).trimmed().isEmpty() || !mg_->FilaVisible(r)) continue;
    auto t = [&](int c) { return Grid->TextMatrix(r, c); };
    const long s = EnteroLicencia(t(CL_DIAINI)), n = EnteroLicencia(t(CL_NDIAS)), e = EnteroLicencia(t(CL_IDEMPL));
    auto it = std::find_if(totales.begin(), totales.end(), [e](const auto& p) { return p.first == e; });
    if (it == totales.end()) it = totales.insert(totales.end(), {e, 0L});
    // The total is checked at each row, so with rows of 20 and 15 days in a 30-day month the error
    // points at the second row.
    it->second += n;
    if (mg_->Flag(r) == QLatin1String("D")) continue;
    // The reported row number is the grid row index, headers included.
    const QString fila = QStringLiteral("Fila ") + QString::number(r);
    auto falla = [&](const QString& msg, int c) {
      MsgAviso(fila + msg, MsgStyle::Exclamation);
      GridGoCell(Grid, r, c);
      return false;
    };
    if (t(CL_DIAINI).trimmed().isEmpty()) return falla(U(": Debe ingresar el día de inicio de la licencia."), CL_DIAINI);
    if (t(CL_NDIAS).trimmed().isEmpty())
      return falla(U(": Debe ingresar la cantidad de días de la licencia en el mes."), CL_NDIAS);
    if (s > diasMes_ || s < 1) return falla(U(": El día de inicio no es válido"), CL_DIAINI);
    // A leave is reported to Previred within one month: it may not end
    // after the month's last day.
    if (s + n - 1 > diasMes_) return falla(U(": La cantidad de días supera el número de días el mes."), CL_NDIAS);
    if (it->second > diasMes_)
      return falla(U(": La cantidad total de días de ") + t(CL_EMPL) + U(", supera el número de días el mes."), CL_NDIAS);
    // This check comes last, so a row of 0 days is reported only if it passes the range checks
    // above.
    if (n < 1) return falla(U(": La cantidad de días no puede ser menor que uno."), CL_NDIAS);
  }
  return true;
}

// The row goes through the store; beside it its Previred movement (code 3
// over the leave's days): written before the row, whose IdMovPersonal takes
// its id, and released after the row's deletion.
bool FrmLicencias::GrabaFila(int r, const QString& flag, long anoMes) {
  auto t = [&](int c) { return Grid->TextMatrix(r, c); };
  const long e = EnteroLicencia(t(CL_IDEMPL)), key = EnteroLicencia(t(CL_ID)), idMov = EnteroLicencia(t(CL_IDMOV));
  const QString nombre = t(CL_EMPL);
  const FilaMov fila{QStringLiteral("Licencias"), QStringLiteral("idLicencia"), flag == QLatin1String("I") ? 0 : key};
  if (flag == QLatin1String("D")) {
    // A deleted row that was never stored has nothing to remove.
    if (t(CL_ID).trimmed().isEmpty()) return true;
    // The row is deleted before its movement is released; a failed release reports the database
    // error.
    if (!mg_->EscribeFila(r, flag, anoMes)) return false;
    if (!SueltaMovFila(idMov, e, fila)) {
      mg_->Falla = gDbErrDesc.trimmed();
      return false;
    }
    return true;
  }
  // Rows with any other flag are left untouched.
  if (flag != QLatin1String("I") && flag != QLatin1String("U")) return true;
  const long desde = DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100),
                               static_cast<int>(EnteroLicencia(t(CL_DIAINI))));
  const long dias = EnteroLicencia(t(CL_NDIAS));
  // Example: anoMes 202403, day 10 and 5 days write a movement spanning 10 to 14 March. FilaMov
  // gets key 0 for a new leave.
  const long mov = GrabaMovFila(idMov, e, 3, desde, desde + dias - 1, fila);
  if (mov <= 0) {
    // -2 means the span leaves the month; any other non-positive result is reported as invalid
    // data, or, for an insert, as a failure to re-enter.
    mg_->Falla = flag == QLatin1String("I")
                     ? U("No se pudo registrar el movimiento de personal de la licencia de ") + nombre +
                           U(". Vuelva a ingresarla.")
                 : mov == -2 ? QStringLiteral("Fila ") + QString::number(r) + U(": Los datos del registro deben estar dentro de un mes.")
                             : U("Datos inválidos en línea ") + QString::number(r) + QStringLiteral(".");
    return false;
  }
  // Must be set before EscribeFila, whose value callback copies it into IdMovPersonal.
  movFila_ = mov;
  return mg_->EscribeFila(r, flag, anoMes);
}

bool FrmLicencias::SaveGrid() {
  // Acepta runs ValidaGrid first and then GrabaFila for each changed row, using the employee
  // column to find them.
  return mv_->Acepta(kMsgCerradoLicencia, [this] { return ValidaGrid(); }, CL_EMPL,
                     [this](int r, const QString& flag, long anoMes) { return GrabaFila(r, flag, anoMes); });
}

int ShowFrmLicencias(QWidget* parent) {
  FrmLicencias f(parent);
  f.exec();
  // 1 when Aceptar stored and closed the window, 2 for any other close.
  return f.result() == QDialog::Accepted ? 1 : 2;
}
