/*
 * Edits each employee's collective voluntary savings for one month through the MesAhorro frame,
 * configured by CfgAPVC with the table, the value columns, the hidden key and flag columns, the
 * notes and the messages. The constructor sets the grid options and calls Abre for the given
 * employee and month. The overrides define the columns and lists (SetUpGrid), read the month's
 * rows (Carga), decide whether and how each cell is edited (AntesEditar), check each typed value
 * (ValidaEdit) and check the whole grid (Valida). uf_, read in Carga, lets ValidaEdit express
 * pesos in UF for the 50 UF reminder.
 */
#include "FrmPorcAPVC.h"

#include "AppState.h"
#include "BonosComun.h"
#include "Chequeos.h"
#include "Controls.h"
#include "Conv.h"
#include "EmplSel.h"
#include "FEd3Grid.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Rut.h"
#include "SisListas.h"

namespace {
constexpr double kTopeAPVC = 50;  // UF a month under regime B

MesAhorroCfg CfgAPVC() {
  MesAhorroCfg c;
  c.nombre = QStringLiteral("FrmPorcAPVC");
  c.titulo = QStringLiteral("Ahorro Previsional Voluntario Colectivo  (APVC)");
  c.tabla = &TablaAPVCEmp();
  // Both amount columns take their unit from the same hidden AC_TIPOCOD column, so one unit
  // applies to both the employee's and the employer's amount of a row.
  c.valores = {{AC_VALOREMPL, AC_TIPOCOD, 2}, {AC_VALOREMPR, AC_TIPOCOD, 2}};
  c.colIdEmpl = AC_IDEMPL;
  c.colKey = AC_ID;
  c.colFlag = AC_FLAG;
  // Columns from AC_FORMAPAGOCOD onward are the hidden ones, matching the order of ColAPVC.
  c.primeraOculta = AC_FORMAPAGOCOD;
  c.sinPatronal = true;
  c.notas = {U("NOTA: El porcentaje se calcula sobre el Sueldo Base del empleado. Régimen: indica si rebaja el monto "
               "del APV de la base para el impuesto único."),
             U("Forma de pago: indica si el pago va directamente a la institución seleccionada (directa) o bien ésta "
               "una vez recibido el pago, lo redirige a la administradora correspodendiente (indirecta). No afecta la "
               "forma de cálculo.")};
  c.msgCerrado = U("No puede modificar los valores de APV Colectivo, porque ya ha sido utilizado para la emisión de "
                   "sueldos o el período aún no ha sido creado.");
  c.msgEliminaCerrado = U("No puede eliminar los valores de APV Colectivo, porque ya ha sido utilizado para la "
                          "emisión de sueldos o el período aún no ha sido creado.");
  c.preguntaElimina = U("¿Está seguro de eliminar los registros seleccionados?");
  return c;
}
}  // namespace

FrmPorcAPVC::FrmPorcAPVC(QWidget* parent, long idEmpl, int mes, int ano) : MesAhorro(parent, CfgAPVC()) {
  mg_->OrdenColumnas = true;
  mg_->CreceAlAbrir = true;
  mg_->FilasNuevas = 0;
  mg_->BeepSinEditor = true;
  mg_->FiltroTecla(AC_VALOREMPL, KeyFiltDecimal);
  mg_->FiltroTecla(AC_VALOREMPR, KeyFiltDecimal);
  resize(1150, 560);
  Abre(idEmpl, mes, ano);
}

int FrmPorcAPVC::FEdit(long idEmpl, int mes, int ano, QWidget* parent) {
  FrmPorcAPVC f(parent, idEmpl, mes, ano);
  f.exec();
  return 0;
}

void FrmPorcAPVC::SetUpGrid() {
  using C = MesGridCol;
  // The vector is built in the visible order of ColAPVC, from AC_EMPL to AC_CONTRATO. The resize
  // to AC_NCOLS adds default entries for the hidden columns, and the code columns among them are
  // then named by their fields. AC_ID and AC_FLAG keep the defaults.
  std::vector<C> cols = {
      ColSimple("Empleado", 3000, 1, C::Lista),           ColSimple("Rut", AnchoRutTwips(this), 7, C::Ninguno),
      ColSimple("Entidad Financiera", 1500, 1, C::Lista), ColSimple("Régimen", 850, 4, C::Lista),
      ColSimple("Tipo Valor", 900, 1, C::Lista),
      ColAhorroValor("Valor Empleado", 1200, QStringLiteral("ValorEmpleado")),
      ColAhorroValor("Valor Empresa", 1200, QStringLiteral("ValorEmpresa")),
      ColSimple("Forma de Pago", 1200, 1, C::Lista),
      ColAhorroContrato("N° Contrato", 1000)};
  cols[AC_RUT].bloqueada = true;
  cols.resize(AC_NCOLS);
  cols[AC_FORMAPAGOCOD] = ColMesCodigo(QStringLiteral("FormaPago"));
  cols[AC_IDAPV] = ColMesCodigo(QStringLiteral("idAPV"));
  cols[AC_IDEMPL] = ColMesIdEmpl();
  cols[AC_TIPOCOD] = ColMesCodigo(QStringLiteral("TipoAPV"));
  cols[AC_REGIMENCOD] = ColMesCodigo(QStringLiteral("idRegimen"));
  mg_->DefineColumnas(cols);
  FillListRs(Grid->ColList(AC_APV), gDbConn, QStringLiteral("SELECT APV, idAPV FROM NombresAPV ORDER BY APV"), -1, false);
  // The last argument marks one item per list: regime 2, type 2 and payment form 1. Only type
  // codes 2 and 3 are offered. ValidaEdit treats code 2 as pesos, to be divided by the UF, and any
  // other code as UF already.
  for (int t = 1; t <= 2; ++t) LstAddItem(Grid->ColList(AC_REGIMEN), TxtRegimenAPV[static_cast<size_t>(t)], t, t == 2);
  for (int t = 2; t <= 3; ++t) LstAddItem(Grid->ColList(AC_TIPO), TxtTipoValor[static_cast<size_t>(t)], t, t == 2);
  for (int t = 1; t <= 2; ++t) LstAddItem(Grid->ColList(AC_FORMAPAGO), TxtTipoAPV[static_cast<size_t>(t)], t, t == 1);
}

void FrmPorcAPVC::Carga(bool copia) {
  // The UF is that of the month actually read, which MesLeido picks according to copia. A value of
  // zero or less means no UF is known for that month.
  const long leido = MesLeido(copia);
  uf_ = UFMesAhorro(leido);
  QVariantList vals{V(leido), V(gIdEmpresa)};
  QString sql = QStringLiteral("SELECT idAPVCEmp, APVCEmp.idEmpl, APVCEmp.AnoMes, APVCEmp.idAPV, APVCEmp.idRegimen, "
                               "ValorEmpleado, ValorEmpresa, Empleados.Rut, ") +
                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", APV, TipoAPV, Regimen, NumContrato, FormaPago, Patronal FROM ((APVCEmp INNER JOIN "
                               "Empleados ON APVCEmp.idEmpresa=Empleados.idEmpresa And "
                               "APVCEmp.idEmpl=Empleados.idEmpl) INNER JOIN NombresAPV ON "
                               "APVCEmp.idAPV=NombresAPV.idAPV) LEFT JOIN Sueldos ON "
                               "APVCEmp.idEmpresa=Sueldos.idEmpresa AND APVCEmp.idEmpl=Sueldos.idEmpl AND "
                               "APVCEmp.AnoMes=Sueldos.AnoMes WHERE APVCEmp.AnoMes=? AND APVCEmp.idEmpresa=?");
  // The copy takes every active employee's rows, whatever the termination date.
  sql += Filtros(copia, false, vals) + QStringLiteral(" ORDER BY ApPaterno, Nombres, ApMaterno, Empleados.RUT");
  // For each row read, the callback writes the display texts: the name, the formatted RUT, the
  // institution, and the regime, type and payment-form names decoded from their codes.
  CargaFilas(sql, vals, copia, [this](int r, const RsPtr& rs) {
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    auto num = [&](const char* f) { return FldVal(rs, QString::fromLatin1(f)).toLongLong(); };
    set(AC_EMPL, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    set(AC_RUT, FmtRut(FldVal(rs, QStringLiteral("Rut")).toDouble()));
    set(AC_APV, FldVal(rs, QStringLiteral("APV")).toString().trimmed());
    set(AC_REGIMEN, TxtRegimenCod(num("idRegimen")));
    set(AC_TIPO, TxtTipoValorCod(num("TipoAPV")));
    set(AC_FORMAPAGO, TxtFormaPagoCod(num("FormaPago")));
  });
}

int FrmPorcAPVC::AntesEditar(int r, int c, int& maxLen) {
  switch (c) {
    // Rows above with height 0 are hidden and do not block a new row. Otherwise
    // ChkCambioEmplGenerado decides on the row's key whether its employee may change.
    case AC_EMPL:
      // A new row only under one with both amounts (the heading counts as one).
      if (r > mg_->FirstRow() && Grid->RowHeight(r - 1) > 0 &&
          (T(r - 1, AC_VALOREMPL).isEmpty() || T(r - 1, AC_VALOREMPR).isEmpty()))
        return FEd3Grid::EditNone;
      return ChkCambioEmplGenerado(T(r, AC_ID));
    case AC_VALOREMPL:
    case AC_VALOREMPR:
      // Before editing, the cell is rewritten as a plain amount without grouping, so the editor
      // starts from a number that TxtToDbl reads back.
      Grid->SetTextMatrix(r, c, TxtMontoPlano(TxtToDbl(T(r, c))));
      return FEd3Grid::EditText;
    case AC_CONTRATO:
      // The contract number is limited to 20 characters.
      maxLen = 20;
      return FEd3Grid::EditText;
    case AC_APV:
    case AC_REGIMEN:
    case AC_TIPO:
    case AC_FORMAPAGO:
      return FEd3Grid::EditList;
    default:
      return FEd3Grid::EditNone;
  }
}

bool FrmPorcAPVC::ValidaEdit(int r, int c, QString& text) {
  auto set = [&](int col, const QString& t) { Grid->SetTextMatrix(r, col, t); };
  // The code of the item chosen in the column's list, or -1 when no item is chosen.
  auto elegido = [&] { return QString::number(LstCurItemDataDef(Grid->ColList(c), -1)); };
  switch (c) {
    case AC_EMPL: {
      // An employee may have several rows (institutions, contracts).
      const long id = EmplElegido();
      set(AC_IDEMPL, QString::number(id));
      set(AC_RUT, FmtRut(EmplRutPorId(id)));
      break;
    }
    case AC_APV: set(AC_IDAPV, elegido()); break;
    case AC_REGIMEN: set(AC_REGIMENCOD, elegido()); break;
    case AC_TIPO: set(AC_TIPOCOD, elegido()); break;
    case AC_FORMAPAGO: set(AC_FORMAPAGOCOD, elegido()); break;
    case AC_VALOREMPL:
    case AC_VALOREMPR: {
      text = text.trimmed();
      if (text.isEmpty()) break;
      // u is the row's unit code. FmtValorTipeado reformats the typed text for that unit before it
      // is stored.
      const int u = static_cast<int>(N(r, AC_TIPOCOD));
      const double n = TxtToDbl(text);
      text = FmtValorTipeado(u, text, 2);
      // The monthly cap under regime B is a reminder only.
      double s = n + TxtToDbl(T(r, c == AC_VALOREMPL ? AC_VALOREMPR : AC_VALOREMPL));
      if (u == 2) {
        if (uf_ <= 0) break;  // no UF this month: pesos are not compared
        s = RedondeaDec(s / uf_, 2);
      }
      if (s > kTopeAPVC && N(r, AC_REGIMENCOD) == 2)
        MsgAviso(QStringLiteral("Recuerde que el tope mensual del APV es de ") + QStringLiteral("50") +
                     QStringLiteral(" UF."),
                 MsgStyle::Exclamation);
      break;
    }
    default:
      break;
  }
  // Every edit is accepted. The cap only produces a message.
  return true;
}

bool FrmPorcAPVC::Valida() {
  const int r0 = mg_->FirstRow();
  // Rows are checked in order, and the first missing field, or a zero amount, ends the check
  // through Falla on that row and column. Rows without an employee are skipped.
  for (int r = r0; r < Grid->Rows(); ++r) {
    if (!FilaConEmpleado(r)) continue;
    if (T(r, AC_APV).isEmpty()) return Falla(r, AC_APV, U("Debe ingresar nombre de una entidad para el APV Colectivo"));
    if (T(r, AC_REGIMEN).isEmpty())
      return Falla(r, AC_REGIMEN,
                   U("Debe seleccionar regimen de APV.") + kCrLf +
                       U("El regimen A (No rebaja) es aconsejable para rentas medias y bajas."));
    if (T(r, AC_TIPO).isEmpty()) return Falla(r, AC_TIPO, U("Debe ingresar tipo de APV Colectivo"));
    if (T(r, AC_FORMAPAGO).isEmpty()) return Falla(r, AC_FORMAPAGO, U("Debe ingresar una forma de pago del APV Colectivo"));
    if (TxtToDbl(T(r, AC_VALOREMPL)) == 0)
      return Falla(r, AC_VALOREMPL, U("Debe ingresar valor de la cotización aportada por empleado"));
    if (TxtToDbl(T(r, AC_VALOREMPR)) == 0)
      return Falla(r, AC_VALOREMPR, U("Debe ingresar valor de la cotización aportada por la empresa"));
  }
  // Each pair of visible rows is compared until the first row with an empty employee. The same
  // employee text, the same institution and the same contract ignoring case (ABC-1 against abc-1)
  // are a repeat, and the check fails on the later row.
  for (int i = r0; i < Grid->Rows() && !T(i, AC_EMPL).isEmpty(); ++i)
    for (int j = i + 1; j < Grid->Rows() && !T(j, AC_EMPL).isEmpty(); ++j)
      if (Grid->RowHeight(i) > 0 && Grid->RowHeight(j) > 0 && T(i, AC_EMPL) == T(j, AC_EMPL) &&
          T(i, AC_APV) == T(j, AC_APV) && T(i, AC_CONTRATO).compare(T(j, AC_CONTRATO), Qt::CaseInsensitive) == 0)
        return Falla(j, AC_APV, U("El APV Colectivo del empleado '") + T(i, AC_EMPL) + U("' está repetido."));
  return true;
}

int ShowFrmPorcAPVC(QWidget* parent) {
  FrmPorcAPVC f(parent);
  f.exec();
  // 1 when the dialog was accepted, otherwise 2.
  return f.result() == QDialog::Accepted ? 1 : 2;
}
