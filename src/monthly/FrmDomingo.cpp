/*
 * Shows and stores the Sunday hours of a month on the shared month-grid frame. MesGrid holds the
 * column definitions, the cell-editing hooks and the store into HorasDomingo. MesVentana holds the
 * month bar, search, deletion, copy and Aceptar. The constructor hands AntesEditar and ValidaEdit
 * to the grid and LoadGrid to the window as its loader, then opens the month, defines the columns
 * and searches. Buscar runs last because the load fills the columns SetColsDomingo defines. Each
 * load rebuilds the Sunday list of the "Día" column first, so the offered days always belong to
 * the searched month.
 */
#include "FrmDomingo.h"

#include <QApplication>
#include <QDate>
#include <cmath>

#include "AppState.h"
#include "BonosComun.h"
#include "BorraLiq.h"
#include "Chequeos.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "FechaTxt.h"
#include "Fechas.h"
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
#include "Privilegios.h"
#include "Rut.h"
#include "TxtCtl.h"

namespace {
// The title also names the store's origin and the deletion of employees' rows, so all three use
// the same text.
const QString kTituloDomingo = QStringLiteral("Horas en Domingo (Ley 20.823)");
// Typed values are kept in single precision, as the limits are checked.
float F(const QString& t) { return static_cast<float>(TxtToDbl(t.trimmed())); }
}  // namespace

FrmDomingo::FrmDomingo(QWidget* parent, long idEmpl, int mes, int ano) : QDialog(parent) {
  MesItemBotones b;
  // The builder creates the month bar, the grid and the buttons; the Toma calls copy those widgets
  // into this dialog's members.
  MesGridVentana w = ArmaMesItemVentana(this, QStringLiteral("FrmDomingo"), kTituloDomingo, {}, b);
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Cb_CCosto = w.barra.ccosto;
  Cb_CCosto->setToolTip(QStringLiteral("Centro de Costo asignado en el Sueldo del mes seleccionado"));
  b.Toma(Bt_Copy, bt_Del, bt_Prt, Bt_CopyExcel, bt_Ok, bt_Cerrar);
  Bt_CopyExcel->setToolTip(QStringLiteral("Copiar para pegar en Excel"));
  const MesGridPie pie = ArmaMesGridPie(this, w);
  tx_Info = pie.info;
  La_nRec = pie.cuenta;
  tx_Info->SetText(U("Las horas extra aquí declaradas, no deben incluirse en la ventana de sueldos."));
  Grid->setMinimumHeight(TwipsToPx(2500));
  resize(780, 520);

  // The id column holds a row's idHrsDomingo and the flag column its state; ValidaGrid reads "I"
  // and "U" from the flag to tell new and changed rows.
  mg_ = std::make_unique<MesGrid>(Grid, CD_ID, CD_FLAG);
  mg_->DefineAlmacen({.tabla = &TablaHorasDomingo(), .origen = kTituloDomingo, .colIdEmpl = CD_IDEMPL, .colNombre = CD_EMPL});
  mg_->PrimeraColOculta = CD_IDEMPL;
  mg_->MsgCerrado = U("No puede modificar horas, porque ya han sido utilizados para la emisión de sueldos o el "
                      "período aún no ha sido creado.");
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  mg_->EditAceptado = [this](int, int) { mv_->FijaFiltro(); };
  // Deleting an employee's rows works on HorasDomingo keyed by idHrsDomingo.
  mg_->BorraFilasDeEmpleados(QStringLiteral("HorasDomingo"), QStringLiteral("idHrsDomingo"), kTituloDomingo);
  // The day takes whole numbers only. The other listed columns take positive decimals, so a
  // negative can't be typed; ValidaEdit still checks the ranges.
  mg_->FiltroTecla(CD_DIA, KeyFiltEntero);
  for (int c : {CD_EMPL, CD_RUT, CD_PORCADIC, CD_HORAS, CD_HRSEXTRA, CD_PORCEXTRA})
    mg_->FiltroTecla(c, KeyFiltDecimalPos);
  mg_->LlenaAlCrecer(3);

  // Employees are tested on the idEmpl column. The cost centre is neither fixed on nor copied into
  // the rows.
  MesVentanaOpc opc;
  opc.colEmpl = CD_EMPL;
  opc.colTest = CD_IDEMPL;
  opc.fijaCCosto = false;
  opc.copiaCCosto = false;
  opc.msgEliminaCerrado = U("No puede eliminar horas, porque ya han sido utilizados para la emisión de sueldos o el "
                            "período aún no ha sido creado.");
  opc.preguntaElimina = U("¿Está seguro de eliminar las horas en domingo seleccionadas?");
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  // The window's loader: the flag is false for a search and true to read the month before as new
  // rows.
  mv_->Carga = [this](bool copia) { LoadGrid(copia); };

  connect(Bt_Copy, &QPushButton::clicked, this, &FrmDomingo::CopiarMesAnterior);
  connect(bt_Del, &QPushButton::clicked, this, [this] { mv_->Elimina(); });
  // Aceptar closes only when SaveGrid stored everything; otherwise the dialog stays open with the
  // typed rows.
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (SaveGrid()) accept();
  });

  // With idEmpl 0 the window opens on the working month for all employees; otherwise it opens on
  // that employee in that month.
  mv_->Abre(idEmpl, mes, ano);
  SetColsDomingo();
  Buscar();
}

FrmDomingo::~FrmDomingo() = default;

// Returns 0 whether the user saved or cancelled.
int FrmDomingo::FEdit(long idEmpl, int mes, int ano, QWidget* parent) {
  FrmDomingo f(parent, idEmpl, mes, ano);
  f.exec();
  return 0;
}

void FrmDomingo::SetColsDomingo() {
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  using C = MesGridCol;
  // The percentage columns carry a scale of 100 and the hour columns a scale of 1. A refused edit
  // divides the cell's number by this scale before re-formatting it.
  auto num = [](const char* t, int ancho, int dec, double escala, const char* campo) {
    return C{.titulo = QString::fromUtf8(t), .ancho = ancho, .alinea = 7, .editor = C::Numero, .maxLen = 5,
             .decimales = dec, .escala = escala, .campo = QString::fromLatin1(campo), .vacioNull = false};
  };
  // The day is chosen from the month's Sundays and stored as its number.
  C dia = ColMesEntero("Día", 700, QStringLiteral("Dia"));
  // The editor is a list, filled by LoadGrid with the month's Sundays only.
  dia.editor = C::Lista;
  std::vector<C> cols = {
      C{.titulo = QStringLiteral("Empleado"), .ancho = 3000, .alinea = 1, .editor = C::Lista},
      C{.titulo = QStringLiteral("Rut"), .ancho = AnchoRutTwips(this), .alinea = 7, .bloqueada = true},
      dia,
      num("% Adicional", 1000, 1, 100, "PorcAdic"),
      num("Horas", 1050, 2, 1, "Horas"),
      num("Hrs. Extra", 1050, 2, 1, "HrsExtra"),
      num("% Hr. Extra", 1000, 1, 100, "PorcExtra"),
      ColMesIdEmpl(),
  };
  // The list has eight entries in enum order, up to idEmpl. Resizing to CD_NCOLS (10) gives CD_ID
  // and CD_FLAG default definitions.
  cols.resize(CD_NCOLS);
  mg_->DefineColumnas(cols);
}

void FrmDomingo::Buscar() { mv_->Buscar(); }

// Takes the month as yyyymm. For 202403, day 3 gives 2024-03-03, a Sunday, so true; day 32 is
// beyond the month's 31 days, so false.
bool FrmDomingo::EsDomingoDelMes(long dia) const {
  const long mes = mg_->AnoMesBuscado;
  if (dia < 1 || dia > DiasDelAnoMes(mes)) return false;
  return DayNumToDate(DiaSerial(static_cast<int>(mes / 100), static_cast<int>(mes % 100), static_cast<int>(dia)))
             .dayOfWeek() == Qt::Sunday;
}

void FrmDomingo::LoadGrid(bool copia) {
  const long mes = mg_->AnoMesBuscado;
  // The Sundays of the month, the only days offered.
  ComboBox* dias = Grid->ColList(CD_DIA);
  dias->clear();
  for (long d = 1; d <= DiasDelAnoMes(mes); ++d)
    if (EsDomingoDelMes(d)) LstAddItem(dias, QString::number(d), d);
  // A copy reads the rows of the month before and loads them as new rows of the searched month.
  const long leido = copia ? AnoMesPrevio(static_cast<int16_t>(mes / 100), static_cast<int16_t>(mes % 100)) : mes;
  QString sql = QStringLiteral("SELECT h.idHrsDomingo, h.idEmpl, h.AnoMes, h.Dia, h.Horas, h.HrsExtra, h.PorcAdic, "
                               "h.PorcExtra, ") +
                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", Empleados.Rut FROM (HorasDomingo as h INNER JOIN Empleados ON h.idEmpl=Empleados.idEmpl "
                               "And h.idEmpresa=Empleados.idEmpresa) LEFT JOIN Sueldos ON h.idEmpl=Sueldos.idEmpl AND "
                               "h.AnoMes=Sueldos.AnoMes And h.idEmpresa=Sueldos.idEmpresa WHERE h.AnoMes=? AND "
                               "h.idEmpresa=?");
  QVariantList vals{V(leido), V(gIdEmpresa)};
  // An employee-bound window reads that employee alone.
  if (mv_->IdEmpl() > 0) {
    sql += QStringLiteral(" AND h.idEmpl = ?");
    vals << V(mv_->IdEmpl());
  }
  sql += SqlFiltroCCosto(mv_->CCostoFiltro());
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  // A copy takes only active employees.
  if (copia) sql += QStringLiteral(" AND Empleados.Activo=1");
  // Sorting by name, then Rut, then id keeps each employee's Sundays together in stored order.
  sql += QStringLiteral(" ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.Rut, "
                        "h.idHrsDomingo");
  // The loading flag is saved and restored rather than cleared, so a load inside another load
  // leaves the outer flag set.
  const bool cargando = mg_->Cargando;
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  int n = 0;
  // The grid fills its columns from the row; the callback adds the joined name and Rut and counts
  // the rows for the record label.
  mg_->Carga(sql, vals, QStringLiteral("idHrsDomingo"), copia, -1, [&](int r, const RsPtr& rs) {
    ++n;
    Grid->SetTextMatrix(r, CD_EMPL, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    Grid->SetTextMatrix(r, CD_RUT, FmtRut(FldVal(rs, QStringLiteral("Rut")).toDouble()));
  });
  mv_->MuestraNRec(n);
  GridFillRows(Grid, 3);
  Grid->SetRedraw(true);
  mg_->Cargando = cargando;
}

int FrmDomingo::AntesEditar(int r, int c, int& maxLen) {
  // Rut and the hidden columns never open. Every other column except the employee needs an
  // employee first. The four number columns also need a day.
  if (c == CD_RUT || c >= CD_IDEMPL) return FEd3Grid::EditNone;
  if (c != CD_EMPL && Grid->TextMatrix(r, CD_IDEMPL).trimmed().isEmpty()) return FEd3Grid::EditNone;
  if (c >= CD_PORCADIC && EnteroTxt(Grid->TextMatrix(r, CD_DIA)) <= 0) return FEd3Grid::EditNone;
  // The employee can be changed only when ChkCambioEmplGenerado returns nonzero for the row's id.
  if (c == CD_EMPL)
    return ChkCambioEmplGenerado(Grid->TextMatrix(r, CD_ID).trimmed()) == 0 ? FEd3Grid::EditNone : FEd3Grid::EditList;
  if (c == CD_DIA) return FEd3Grid::EditList;
  // The number columns open on the plain number.
  const QString t = Grid->TextMatrix(r, c).trimmed();
  // The editor opens on the unformatted number; ValidaEdit formats it again on acceptance.
  if (!t.isEmpty()) Grid->SetTextMatrix(r, c, TxtMontoPlano(TxtToDbl(t)));
  maxLen = 5;
  return FEd3Grid::EditText;
}

bool FrmDomingo::ValidaEdit(int r, int c, QString& text) {
  // Computed for every column but used only by the number cases.
  const float v = F(text);
  // A refused value leaves the cell as it was shown before the editor
  // opened on its plain number.
  auto rechaza = [&](const char* msg) {
    if (msg) MsgAviso(U(msg), MsgStyle::Exclamation);
    const QString antes = Grid->TextMatrix(r, c).trimmed();
    // The cell still holds the plain number AntesEditar wrote. With "% Adicional", "30" becomes
    // 0.3 before Texto formats it back.
    if (!antes.isEmpty()) Grid->SetTextMatrix(r, c, mg_->Texto(c, TxtToDbl(antes) / mg_->Columnas()[c].escala));
    return false;
  };
  switch (c) {
    // Writes the employee's id (-1 when the list has no current item) and Rut. The defaults 30 and
    // 50 go only into empty cells, so picking another employee keeps typed percentages.
    case CD_EMPL: {
      const long id = LstCurItemDataDef(Grid->ColList(c), -1);
      Grid->SetTextMatrix(r, CD_IDEMPL, QString::number(id));
      Grid->SetTextMatrix(r, CD_RUT, FmtRut(static_cast<double>(EmplRutPorId(id))));
      if (Grid->TextMatrix(r, CD_PORCADIC).trimmed().isEmpty()) Grid->SetTextMatrix(r, CD_PORCADIC, QStringLiteral("30"));
      if (Grid->TextMatrix(r, CD_PORCEXTRA).trimmed().isEmpty()) Grid->SetTextMatrix(r, CD_PORCEXTRA, QStringLiteral("50"));
      return true;
    }
    case CD_PORCADIC:
      // Both ends are allowed: 29.5 is refused and 300 is accepted.
      if (v < 30) return rechaza("El porcentaje adicional por horas en domingo no puede ser menor que 30%.");
      if (v > 300) return rechaza("El porcentaje adicional por horas en domingo no puede ser mayor que 300%.");
      text = FmtMontoRegional(v, 1);
      return true;
    case CD_HORAS:
    case CD_HRSEXTRA:
      // Hours from 0 up to, but not including, 24; a refused value gives no message.
      if (v < 0 || v >= 24) return rechaza(nullptr);
      text = FmtMontoRegional(v, 2);
      return true;
    case CD_PORCEXTRA:
      // 50 is allowed but 200 is refused.
      if (v < 50) return rechaza("El porcentaje de hora extra no puede ser menor que 50%.");
      if (v >= 200) return rechaza("El porcentaje de hora extra debe ser menor que 200%.");
      text = FmtMontoRegional(v, 1);
      return true;
    default:
      return true;
  }
}

bool FrmDomingo::ValidaGrid() {
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    // Hidden rows and rows without an employee are skipped. The first failure moves the cursor to
    // the offending cell.
    if (!mg_->FilaVisible(r) || Grid->TextMatrix(r, CD_EMPL).trimmed().isEmpty()) continue;
    auto falla = [&](const QString& msg, int c) {
      MsgAviso(msg, MsgStyle::Exclamation);
      GridGoCell(Grid, r, c);
      return false;
    };
    const long dia = EnteroTxt(Grid->TextMatrix(r, CD_DIA));
    if (dia <= 0) return falla(U("Debe ingresar un día."), CD_DIA);
    // A new or changed row (a copied one included) must fall on a Sunday of
    // the month: a copied day may be a weekday here.
    const QString flag = mg_->Flag(r);
    if ((flag == QLatin1String("I") || flag == QLatin1String("U")) && !EsDomingoDelMes(dia))
      return falla(U("El día ") + QString::number(dia) + U(" no es domingo en este mes."), CD_DIA);
    // A row needs ordinary or overtime hours: 0 and 0 is refused.
    if (!(F(Grid->TextMatrix(r, CD_HORAS)) > 0 || F(Grid->TextMatrix(r, CD_HRSEXTRA)) > 0))
      return falla(U("Debe ingresar una cantidad de horas."), CD_HORAS);
    // The percentages are checked again because ValidaEdit only sees edited cells; copied rows
    // keep their stored values.
    if (F(Grid->TextMatrix(r, CD_PORCADIC)) < 30)
      return falla(U("El porcentaje adicional debe ser al menos 30%."), CD_PORCADIC);
    if (F(Grid->TextMatrix(r, CD_PORCEXTRA)) < 50)
      return falla(U("El porcentaje de hora extra debe ser al menos 50%."), CD_PORCEXTRA);
  }
  return true;
}

bool FrmDomingo::SaveGrid() {
  return mv_->Acepta(mg_->MsgCerrado, [this] { return ValidaGrid(); }, CD_EMPL);
}

void FrmDomingo::CopiarMesAnterior() {
  // A copy uses its own loader, which always reads the month before.
  mv_->CopiaMesAnterior({.msgCerrado = U("No puede copiar horas, porque el período está cerrado."),
                         .colTest = CD_EMPL,
                         .sinPrivilegio = true,
                         .carga = [this](int) { LoadGrid(true); }});
}

int ShowFrmDomingo(QWidget* parent) {
  FrmDomingo f(parent);
  f.exec();
  // Returns 1 when Aceptar closed the dialog, and 2 otherwise.
  return f.result() == QDialog::Accepted ? 1 : 2;
}
