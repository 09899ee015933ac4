#include "FrmAsistencia.h"

#include <QApplication>
#include <QDate>
#include <QVBoxLayout>
#include <array>
#include <cmath>

#include "AppState.h"
#include "BonosComun.h"
#include "Controls.h"
#include "Conv.h"
#include "Ctl.h"
#include "Db.h"
#include "DiasTrab.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "GrabaTx.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "KovEnv.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "MesVentana.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"

namespace {
const QString kTituloAsistencia = QStringLiteral("Asistencia para sueldos diarios");
constexpr long kRojo = 255;
// A typed day count as stored: NULL when blank.
QVariant DiasDb(const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(static_cast<double>(EnteroTxt(t))); }
const QString kMarca = QStringLiteral("x");
}  // namespace

FrmAsistencia::FrmAsistencia(QWidget* parent) : QDialog(parent) {
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmAsistencia"), kTituloAsistencia, true, {},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar")}},
      MesBusquedaOpc{.conCCosto = true});
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Cb_CCosto = w.barra.ccosto;
  bt_Buscar->setDefault(true);
  bt_Ok = w.abajo[0];
  bt_Cancel = w.abajo[1];
  lb_Nota = new Label(QStringLiteral("lb_Nota"),
                      U("Los días hábiles de vacaciones hay que marcarlos como trabajados, sólo de lunes a viernes."), this);
  lb_Nota->setStyleSheet(QStringLiteral("color: #000080;"));
  w.columnaGrid->addWidget(lb_Nota);
  Grid->setMinimumSize(TwipsToPx(13800), TwipsToPx(4200));

  mg_ = std::make_unique<MesGrid>(Grid, CAS_ID, CAS_FLAG);
  mg_->FilasNuevas = 0;
  // A stored row is rewritten only while it holds what the search read.
  mg_->VersionaTabla(TablaAsistDiario());
  mg_->MsgCerrado = U("No puede modificar la asistencia, porque el período está cerrado.");
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  mg_->FiltroTecla(CAS_FEST, KeyFiltEntero);
  mg_->FiltroTecla(CAS_TRAB, KeyFiltEntero);

  MesVentanaOpc opc;
  opc.botonesEscritura = {QStringLiteral("bt_Ok")};
  opc.botonesLibres = {};
  opc.colEmpl = -1;
  opc.ccostoLibre = true;
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  mv_->Carga = [this](bool) { LoadGrid(); };

  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (SaveGrid()) accept();
  });

  mv_->Abre();
  SetupGrid();
  Buscar();
}

FrmAsistencia::~FrmAsistencia() = default;

void FrmAsistencia::SetupGrid() {
  Grid->SetFixedRows(3);
  Grid->SetFixedCols(1);
  using C = MesGridCol;
  std::vector<C> cols = {
      C{.ancho = 2500, .alinea = 1},
      C{.ancho = 1200, .alinea = 7},
      C{.ancho = 640, .alinea = 7},
      C{.ancho = 640, .alinea = 7, .editor = C::Numero, .maxLen = 2},
      C{.ancho = 640, .alinea = 7, .editor = C::Numero, .maxLen = 2},
  };
  cols.resize(CAS_DIA1);
  mg_->DefineColumnas(cols);
  GridStdAlign(Grid, false);
  // The names in the fixed column read from the left.
  Grid->FlxGrid()->SetFixedAlignment(CAS_EMPL, 1);
  const char* const cabeza[][3] = {{"", "", "Empleado"}, {"", "", "Rut"},    {"", "Días", "Labor."},
                                   {"Domin.", "y", "Festiv."}, {"", "Días", "Trab."}};
  for (int c = 0; c < 5; ++c)
    for (int f = 0; f < 3; ++f) Grid->SetTextMatrix(f, c, U(cabeza[c][f]));
}

void FrmAsistencia::Buscar() { mv_->Buscar(); }

int FrmAsistencia::CuentaDomFestivos(long anoMes, long fIngreso, long fTermino) {
  const int y = static_cast<int>(anoMes / 100), m = static_cast<int>(anoMes % 100);
  const long primero = DiaSerial(y, m, 1), ultimo = DiaSerial(y, m + 1, 0);
  const bool ingresoEnMes = AnoMesDeFecha(static_cast<double>(fIngreso)) == anoMes;
  const bool terminoEnMes = fTermino > 1000 && AnoMesDeFecha(static_cast<double>(fTermino)) == anoMes;
  if (!ingresoEnMes && !terminoEnMes && cuentaMes_ > 0) return cuentaMes_;
  const long desde = ingresoEnMes ? fIngreso : primero;
  const long hasta = terminoEnMes ? fTermino : ultimo;
  if (desde > hasta) return 0;
  std::array<bool, 32> dia{};
  std::set<int> festivos;
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Fecha FROM Festivos WHERE Fecha BETWEEN ? And ? ORDER BY Fecha"),
                          {V(desde), V(hasta)});
  if (!rs) return -1;
  for (; !rs->Eof(); rs->MoveNext()) {
    const long f = FldVal(rs, 0).toLongLong();
    if (f < desde || f > hasta) continue;
    dia[static_cast<size_t>(f - primero + 1)] = true;
    festivos.insert(static_cast<int>(f - primero + 1));
  }
  CloseRs(rs);
  int n = 0;
  for (long f = desde; f <= hasta; ++f) {
    bool& d = dia[static_cast<size_t>(f - primero + 1)];
    if (DayNumToDate(f).dayOfWeek() == Qt::Sunday) d = true;
    if (d) ++n;
  }
  if (desde == primero_ && hasta == ultimo_) festivos_ = festivos;
  return n;
}

void FrmAsistencia::LoadGrid() {
  const long mes = mg_->AnoMesBuscado;
  const int y = static_cast<int>(mes / 100), m = static_cast<int>(mes % 100);
  primero_ = DiaSerial(y, m, 1);
  ultimo_ = DiaSerial(y, m + 1, 0);
  nDias_ = static_cast<int>(ultimo_ - primero_ + 1);
  cuentaMes_ = 0;
  festivos_.clear();
  const bool cargando = mg_->Cargando;
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  Grid->SetRows(Grid->FixedRows());
  Grid->SetCols(CAS_DIA1);
  auto fin = [&] {
    GridFillRows(Grid, 0);
    // The heading colours moved the current cell: back to the first row.
    Grid->SelectCell(Grid->FixedRows(), CAS_TRAB);
    Grid->SetRedraw(true);
    mg_->Cargando = cargando;
  };
  // Nothing that was not read is shown or counted.
  const int cuenta = CuentaDomFestivos(mes, primero_, ultimo_);
  if (cuenta < 0) return fin();
  cuentaMes_ = cuenta;
  Grid->SetCols(CAS_DIA1 + nDias_);
  for (int d = 1; d <= nDias_; ++d) {
    const int c = ColDia(d);
    const int dow = DayNumToDate(primero_ + d - 1).dayOfWeek();
    Grid->SetColWidth(c, 220);
    Grid->SetColAlignment(c, 4);
    Grid->FlxGrid()->SetFixedAlignment(c, 4);
    Grid->SetTextMatrix(0, c, KovEnv.NomDiasLun[static_cast<size_t>(dow)].left(1));
    Grid->SetTextMatrix(1, c, d >= 10 ? QString::number(d / 10) : QString());
    Grid->SetTextMatrix(2, c, QString::number(d % 10));
    if (dow == Qt::Sunday || festivos_.count(d) > 0)
      for (int f = 0; f < 3; ++f) GridSetForeColor(Grid, f, c, kRojo);
  }
  QString sql = QStringLiteral("SELECT a.idAsist, Empleados.idEmpl, ") +
                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", Empleados.Rut, s.DiasMensuales, a.DiasTrab, a.DiasFest, a.Diario, Empleados.FIngreso, "
                               "Empleados.FTermino FROM (Sueldos as s INNER JOIN Empleados ON "
                               "s.idEmpresa=Empleados.idEmpresa AND s.idEmpl=Empleados.idEmpl) LEFT JOIN AsistDiario as a "
                               "ON s.AnoMes = a.AnoMes And s.idEmpl = a.idEmpl And s.idEmpresa = a.idEmpresa WHERE "
                               "s.AnoMes=? And s.TSueldo=2 AND s.idEmpresa=?") +
                SqlFiltroCCosto(mv_->CCostoFiltro(), QStringLiteral("s"));
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  sql += QStringLiteral(" ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.Rut, a.idAsist");
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(mes), V(gIdEmpresa)});
  if (!rs) return fin();
  bool leido = true;
  int fila = Grid->FixedRows();
  for (long anterior = 0; !rs->Eof(); rs->MoveNext()) {
    const long idEmpl = FldVal(rs, QStringLiteral("idEmpl")).toLongLong();
    // One row per employee-month: a second stored row of it is not shown
    // again (the save writes them all alike).
    if (idEmpl == anterior) continue;
    anterior = idEmpl;
    if (fila >= Grid->Rows() - 1) Grid->SetRows(fila + 5);
    const int r = fila++;
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    auto entero = [&](const char* campo) {
      const Field f = rs->Fields(QString::fromLatin1(campo));
      return f.IsNull() ? QString() : QString::number(std::lround(FldVal(f).toDouble()));
    };
    set(CAS_EMPL, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    set(CAS_RUT, FmtRut(FldVal(rs, QStringLiteral("Rut")).toDouble()));
    set(CAS_DIASMES, TxtMontoPlano(FldVal(rs, QStringLiteral("DiasMensuales")).toDouble()));
    set(CAS_IDEMPL, QString::number(idEmpl));
    set(CAS_ID, entero("idAsist"));
    mg_->LeeVersion(r, rs);
    QString fest = entero("DiasFest");
    if (fest.isEmpty()) {
      const int propuesta = CuentaDomFestivos(mes, FldVal(rs, QStringLiteral("FIngreso")).toLongLong(),
                                              FldVal(rs, QStringLiteral("FTermino")).toLongLong());
      if (propuesta < 0) {
        leido = false;
        break;
      }
      fest = QString::number(propuesta);
    }
    set(CAS_FEST, fest);
    set(CAS_FESTCARGA, fest);
    set(CAS_TRAB, entero("DiasTrab"));
    const qint64 diario = FldVal(rs, QStringLiteral("Diario")).toLongLong();
    for (int d = 1; d <= nDias_; ++d)
      if ((diario >> (d - 1)) & 1) set(ColDia(d), kMarca);
  }
  CloseRs(rs);
  Grid->SetRows(leido ? fila : Grid->FixedRows());
  fin();
}

int FrmAsistencia::MarcasFila(int r) const {
  int n = 0;
  for (int d = 1; d <= nDias_; ++d)
    if (!Grid->TextMatrix(r, ColDia(d)).isEmpty()) ++n;
  return n;
}

int FrmAsistencia::AntesEditar(int r, int c, int& maxLen) {
  if (r < Grid->FixedRows() || c < Grid->FixedCols() || c == CAS_RUT) return FEd3Grid::EditNone;
  // Filler rows and employees without agreed days stay closed.
  if (std::lround(TxtToDbl(Grid->TextMatrix(r, CAS_DIASMES).trimmed())) <= 0) return FEd3Grid::EditNone;
  if (c == CAS_FEST || c == CAS_TRAB) {
    maxLen = 2;
    return FEd3Grid::EditText;
  }
  if (c >= CAS_DIA1 && c < CAS_DIA1 + nDias_) {
    // The day's mark switches; the days worked follow the marks.
    Grid->SetTextMatrix(r, c, Grid->TextMatrix(r, c).isEmpty() ? kMarca : QString());
    Grid->SetTextMatrix(r, CAS_TRAB, QString::number(MarcasFila(r)));
    mg_->MarcaFila(r);
  }
  return FEd3Grid::EditNone;
}

bool FrmAsistencia::ValidaEdit(int r, int c, QString& text) {
  if (c != CAS_FEST && c != CAS_TRAB) return true;
  const QString nombre = Grid->TextMatrix(r, CAS_EMPL);
  if (c == CAS_FEST && text.trimmed().isEmpty()) {
    const QString carga = Grid->TextMatrix(r, CAS_FESTCARGA).trimmed();
    text = carga.isEmpty() ? QString::number(cuentaMes_) : carga;
  }
  const long v = EnteroTxt(text);
  if (v > 30)
    MsgAviso(U("La cantidad de días supera a los ") + QStringLiteral("30") + U(" para ") + nombre, MsgStyle::Exclamation);
  if (c == CAS_TRAB) {
    const int marcas = MarcasFila(r);
    if (marcas > 0 && marcas != v) {
      if (MsgAviso(U("La cantidad de días trabajados no calza con los días marcados como tales.") + kCrLf +
                       U("¿ Desea quitar las marcas ?"),
                   MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
        return false;
      for (int d = 1; d <= nDias_; ++d) Grid->SetTextMatrix(r, ColDia(d), QString());
    }
    const double pactados = TxtToDbl(Grid->TextMatrix(r, CAS_DIASMES).trimmed());
    if (pactados < v)
      MsgAviso(U("La cantidad de días supera a los ") + TxtMontoPlano(pactados) + U(" para ") + nombre +
                   U(", la diferencia debería ser cancelada como Horas Extra."),
               MsgStyle::Exclamation);
  }
  return true;
}

bool FrmAsistencia::ValidaGrid() {
  int faltan = 0;
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, CAS_IDEMPL).trimmed().isEmpty()) continue;
    auto falla = [&](const char* msg, int c) {
      MsgAviso(U(msg), MsgStyle::Exclamation);
      GridGoCell(Grid, r, c);
      return false;
    };
    const QString trab = Grid->TextMatrix(r, CAS_TRAB).trimmed();
    if (trab.isEmpty()) {
      ++faltan;
      continue;
    }
    const QString fest = Grid->TextMatrix(r, CAS_FEST).trimmed();
    if (fest.isEmpty())
      return falla("Falta ingresar los días domingo o festivos que le correspondan para el cálculo de la semana corrida.",
                   CAS_FEST);
    if (TxtToDbl(trab) > nDias_) return falla("La cantidad de días trabajados es inválida.", CAS_TRAB);
    if (TxtToDbl(fest) > cuentaMes_) return falla("La cantidad de días domingos y festivos es inválida.", CAS_FEST);
  }
  if (faltan == 0) return true;
  return MsgAviso(U("Falta ingresar los días trabajados de ") + QString::number(faltan) + U(" empleados.") + kCrLf +
                      U("Puede hacerlo marcando cada día o ingresando el valor.") + kCrLf +
                      U("¿ Desea ingresar los datos faltantes ahora ?"),
                  MsgStyle::YesNo | MsgStyle::Question) != MsgResult::Yes;
}

bool FrmAsistencia::GrabaFila(int r, const QString& flag, long mes) {
  const long idEmpl = EnteroTxt(Grid->TextMatrix(r, CAS_IDEMPL));
  qint64 diario = 0;
  for (int d = 1; d <= nDias_; ++d)
    if (!Grid->TextMatrix(r, ColDia(d)).trimmed().isEmpty()) diario += qint64{1} << (d - 1);
  // The window never deletes a row: the salary row's deletion takes it.
  const bool inserta = flag == QLatin1String("I");
  if (!inserta && flag != QLatin1String("U")) return true;
  FilaMes f{EnteroTxt(Grid->TextMatrix(r, CAS_ID)),
            {{QStringLiteral("DiasTrab"), DiasDb(Grid->TextMatrix(r, CAS_TRAB))},
             {QStringLiteral("DiasFest"), DiasDb(Grid->TextMatrix(r, CAS_FEST))},
             {QStringLiteral("Diario"), QVariant(diario)}}};
  if (inserta) f.valores[QStringLiteral("idEmpl")] = V(idEmpl);
  // One row per employee-month, kept by the table's unique key: a row
  // another workstation stored meanwhile refuses the whole save, so that
  // its values are seen before being replaced; a loaded row it changed or
  // deleted since refuses it too (the frame's comparison).
  const EjecutaMes compara = mg_->Ejecutor();
  if (!TablaMesGraba(TablaAsistDiario(), flag, gIdEmpresa, mes, f,
                     [&](const QString& sql, const QVariantList& vals, long id) {
                       if (compara(sql, vals, id)) return true;
                       if (inserta && DbClaveRepetida(gDbConn)) mg_->Falla = MsgFilaModificada();
                       return false;
                     }))
    return false;
  return mg_->InvalidaEmpleado(kTituloAsistencia, idEmpl, mes, Grid->TextMatrix(r, CAS_EMPL));
}

bool FrmAsistencia::SaveGrid() {
  return mv_->Acepta(mg_->MsgCerrado, [this] { return ValidaGrid(); }, CAS_IDEMPL,
                     [this](int r, const QString& flag, long anoMes) { return GrabaFila(r, flag, anoMes); });
}

int ShowFrmAsistencia(QWidget* parent) {
  FrmAsistencia f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
