/*
 * Edits each employee's individual voluntary savings and agreed deposit for one month through the
 * MesAhorro frame, configured by CfgAPVI with two fixed heading rows. Each row carries separate
 * unit codes for the APVI and the deposit. Carga reads the month's UF and the partners' cap into
 * uf_ and topePatronal_ and marks partners in AI_PATRONAL. AntesEditar makes cells be filled left
 * to right. ValidaEdit sends regime, unit and amount changes through ChkTopeAPV, which may warn,
 * ask or refuse. Valida checks every row and repeated entries before saving.
 */
#include "FrmPorcAPVI.h"

#include "AppState.h"
#include "BonosComun.h"
#include "Chequeos.h"
#include "Controls.h"
#include "Conv.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Rut.h"
#include "SisListas.h"
#include "Topes.h"
#include "ValoresMes.h"

namespace {
constexpr double kTopeAPV = 50;  // UF a month, regime B
constexpr double kTopeDC = 75;   // UF a month of the agreed deposit (900 a year)

MesAhorroCfg CfgAPVI() {
  MesAhorroCfg c;
  c.nombre = QStringLiteral("FrmPorcAPVI");
  c.titulo = U("Ahorro Previsional Voluntario Individual (APVI) y Depósito Convenido");
  c.tabla = &TablaAPVEmp();
  // Unlike the collective window, each amount has its own unit-code column, so the APVI and the
  // deposit of one row may use different units.
  c.valores = {{AI_VALORAPV, AI_TIPOAPVCOD, 5}, {AI_VALORDC, AI_TIPODCCOD, 5}};
  c.colIdEmpl = AI_IDEMPL;
  c.colKey = AI_ID;
  c.colFlag = AI_FLAG;
  c.primeraOculta = AI_FORMAPAGOCOD;
  // Two fixed rows: the headings and a second heading line that SetUpGrid writes into row 1.
  c.fixedRows = 2;
  c.emplAlAbrir = true;
  c.notas = {U("Notas:  - El porcentaje se calcula sobre las remuneraciones del empleado. Régimen: indica si rebaja el "
               "monto del APV de la base para el impuesto único."),
             U("- Forma de pago: indica si el pago va directamente a la institución seleccionada (directa) o bien ésta "
               "una vez recibido el pago, lo redirige a la administradora correspodendiente (indirecta). No afecta la "
               "forma de cálculo.")};
  c.msgCerrado = U("No puede modificar el valor de APV, porque ya ha sido utilizado para la emisión de sueldos o el "
                   "período aún no ha sido creado.");
  c.msgEliminaCerrado = U("No puede eliminar el valor de APV, porque ya ha sido utilizado para la emisión de sueldos o "
                          "el período aún no ha sido creado.");
  c.preguntaElimina = U("¿Está seguro de eliminar los registros seleccionados?");
  return c;
}
}  // namespace

FrmPorcAPVI::FrmPorcAPVI(QWidget* parent, long idEmpl, int mes, int ano) : MesAhorro(parent, CfgAPVI()) {
  mg_->FiltroTecla(AI_VALORAPV, KeyFiltDecimal);
  resize(1150, 560);
  Abre(idEmpl, mes, ano);
}

int FrmPorcAPVI::FEdit(long idEmpl, int mes, int ano, QWidget* parent) {
  FrmPorcAPVI f(parent, idEmpl, mes, ano);
  f.exec();
  return 0;
}

void FrmPorcAPVI::SetUpGrid() {
  using C = MesGridCol;
  std::vector<C> cols = {
      ColSimple("Empleado", 3000, 1, C::Lista), ColSimple("Rut", AnchoRutTwips(this), 7, C::Ninguno),
      ColSimple("Entidad", 1500, 1, C::Lista),  ColSimple("Forma", 900, 1, C::Lista),
      ColSimple("Régimen", 850, 1, C::Lista),   ColSimple("Tipo", 900, 1, C::Lista),
      ColAhorroValor("Valor", 1000, QStringLiteral("ValorAPV")), ColAhorroContrato("N° Contrato", 1100),
      ColSimple("Tipo", 1000, 1, C::Lista),     ColAhorroValor("Valor", 1000, QStringLiteral("ValorDepConv"))};
  cols[AI_RUT].bloqueada = true;
  cols.resize(AI_NCOLS);
  cols[AI_FORMAPAGOCOD] = ColMesCodigo(QStringLiteral("FormaPago"));
  cols[AI_REGIMENCOD] = ColMesCodigo(QStringLiteral("idRegimen"));
  cols[AI_IDAPV] = ColMesCodigo(QStringLiteral("idAPV"));
  cols[AI_IDEMPL] = ColMesIdEmpl();
  cols[AI_TIPOAPVCOD] = ColMesCodigo(QStringLiteral("TipoAPV"));
  cols[AI_TIPODCCOD] = ColMesCodigo(QStringLiteral("TipoDepConv"));
  mg_->DefineColumnas(cols);
  // A second heading line for row 1, one entry per visible column in the order of the vector
  // above. It tells the APVI's type and value apart from the deposit's.
  const char* const linea2[] = {"", "", "Financiera", "de Pago", "", "APVI", "APVI", "", "Dep. Conv", "Dep. Conv."};
  for (int c = 0; c < AI_FORMAPAGOCOD; ++c) Grid->SetTextMatrix(1, c, QString::fromUtf8(linea2[c]));
  FillListRs(Grid->ColList(AI_APV), gDbConn, QStringLiteral("SELECT APV, idAPV FROM NombresAPV ORDER BY APV"), -1, false);
  for (int t = 1; t <= 2; ++t) LstAddItem(Grid->ColList(AI_FORMAPAGO), TxtTipoAPV[static_cast<size_t>(t)], t, t == 1);
  // Codes 1 and 2 are shown with "-A" and "-B". Code 2 is the regime under which ChkTopeAPV
  // applies the APVI caps.
  LstAddItem(Grid->ColList(AI_REGIMEN), TxtRegimenAPV[1] + QStringLiteral("-A"), 1);
  LstAddItem(Grid->ColList(AI_REGIMEN), TxtRegimenAPV[2] + QStringLiteral("-B"), 2, true);
  // Both type lists offer codes 1 to 3. ChkTopeAPV treats 1 as a percentage, 2 as pesos converted
  // with the UF, and 3 as UF.
  for (int c : {AI_TIPOAPV, AI_TIPODC})
    for (int t = 1; t <= 3; ++t) LstAddItem(Grid->ColList(c), TxtTipoValor[static_cast<size_t>(t)], t, t == 1);
}

void FrmPorcAPVI::Carga(bool copia) {
  const long leido = MesLeido(copia);
  // The partners' cap is taken for the month actually read and is compared in UF in ChkTopeAPV.
  topePatronal_ = TopeAFP10UF(static_cast<int32_t>(leido));
  uf_ = UFMesAhorro(leido);
  QVariantList vals{V(leido), V(gIdEmpresa)};
  QString sql = QStringLiteral("SELECT idAPVEmp, APVEmp.idEmpl, APVEmp.AnoMes, APVEmp.idAPV, APVEmp.idRegimen, ValorAPV, ") +
                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", NombresAPV.APV, TipoAPV, Regimen, NumContrato, FormaPago, Empleados.Patronal, "
                               "Empleados.Rut, TipoDepConv, ValorDepConv FROM ((APVEmp INNER JOIN Empleados ON "
                               "APVEmp.idEmpresa=Empleados.idEmpresa And APVEmp.idEmpl=Empleados.idEmpl) INNER JOIN "
                               "NombresAPV ON APVEmp.idAPV=NombresAPV.idAPV) LEFT JOIN Sueldos ON "
                               "APVEmp.idEmpresa=Sueldos.idEmpresa AND APVEmp.idEmpl=Sueldos.idEmpl AND "
                               "APVEmp.AnoMes=Sueldos.AnoMes WHERE APVEmp.AnoMes=? AND APVEmp.idEmpresa=?");
  sql += Filtros(copia, true, vals) +
         QStringLiteral(" ORDER BY ApPaterno, Nombres, ApMaterno, Empleados.RUT, NombresAPV.APV, idAPVEmp");
  CargaFilas(sql, vals, copia, [this](int r, const RsPtr& rs) {
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    auto num = [&](const char* f) { return FldVal(rs, QString::fromLatin1(f)).toLongLong(); };
    set(AI_EMPL, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    set(AI_RUT, FmtRut(FldVal(rs, QStringLiteral("Rut")).toDouble()));
    set(AI_APV, FldVal(rs, QStringLiteral("APV")).toString().trimmed());
    set(AI_REGIMEN, TxtRegimenCod(num("idRegimen")));
    set(AI_PATRONAL, QString::number(std::abs(num("Patronal"))));
    set(AI_TIPOAPV, TxtTipoValorCod(num("TipoAPV")));
    set(AI_FORMAPAGO, TxtFormaPagoCod(num("FormaPago")));
    set(AI_TIPODC, TxtTipoValorCod(num("TipoDepConv")));
  });
}

int FrmPorcAPVI::AntesEditar(int r, int c, int& maxLen) {
  auto aviso = [&](const char* msg, int irA) {
    MsgAviso(U(msg), MsgStyle::Exclamation);
    if (irA >= 0) GridGoCell(Grid, r, irA);
    return FEd3Grid::EditNone;
  };
  // A new employee may go below a visible row only when that row has an APVI value. A deposit
  // alone does not open the next row.
  if (c == AI_EMPL && r > mg_->FirstRow() && Grid->RowHeight(r - 1) > 0 && T(r - 1, AI_VALORAPV).isEmpty())
    return FEd3Grid::EditNone;
  // From the regime to the contract, a cell needs the institution and the column to its left. For
  // example, editing the regime with the payment form empty moves to the payment form, and the
  // contract also needs a positive APVI value.
  if (c >= AI_REGIMEN && c <= AI_CONTRATO) {
    if (T(r, AI_APV).isEmpty()) return aviso("Debe seleccionar la Entidad Financiera.", -1);
    if ((c == AI_VALORAPV || c == AI_CONTRATO) && T(r, AI_TIPOAPV).isEmpty())
      return aviso("Debe seleccionar el Tipo APV.", AI_TIPOAPV);
    if (c == AI_CONTRATO && TxtToDbl(T(r, AI_VALORAPV)) <= 0) return aviso("Debe ingresar un valor para el APVI..", -1);
    if (T(r, c - 1).isEmpty()) return aviso("Debe ingresar ordenadamente por columna los datos.", c - 1);
  }
  if (c == AI_TIPODC || c == AI_VALORDC) {
    // The deposit cells stay closed for partners and until an institution is chosen. aviso always
    // returns EditNone.
    if (N(r, AI_PATRONAL) != 0) return aviso("El Depósito Convenido sólo aplica para trabajadores, no a los socios.", -1);
    if (T(r, AI_APV).isEmpty()) return aviso("Debe seleccionar la Entidad Financiera.", -1);
    if (c == AI_VALORDC && T(r, AI_TIPODC).isEmpty()) return aviso("Debe seleccionar el Tipo D. C.", AI_TIPODC);
  }
  switch (c) {
    case AI_EMPL:
      return ChkCambioEmplGenerado(T(r, AI_ID));
    case AI_VALORAPV:
    case AI_VALORDC:
      // As in the collective window, the amount is opened as a plain number without grouping.
      Grid->SetTextMatrix(r, c, TxtMontoPlano(TxtToDbl(T(r, c))));
      return FEd3Grid::EditText;
    case AI_CONTRATO:
      maxLen = 20;
      return FEd3Grid::EditText;
    case AI_APV:
    case AI_FORMAPAGO:
    case AI_REGIMEN:
    case AI_TIPOAPV:
    case AI_TIPODC:
      return FEd3Grid::EditList;
    default:
      return FEd3Grid::EditNone;
  }
}

bool FrmPorcAPVI::ValidaEdit(int r, int c, QString& text) {
  auto set = [&](int col, const QString& t) { Grid->SetTextMatrix(r, col, t); };
  const bool patronal = N(r, AI_PATRONAL) != 0;
  auto elegido = [&] { return LstCurItemDataDef(Grid->ColList(c), -1); };
  switch (c) {
    case AI_EMPL: {
      // A second row for the same employee is refused unless PrtLiq is 1. Returning false rejects
      // the chosen employee.
      if (gEmprOpciones.PrtLiq != 1 && EmpleadoRepetido(r, text)) {
        MsgAviso(QStringLiteral("Ya existe este empleado en la lista."), MsgStyle::Exclamation);
        MsgAviso(U("Para asignar más de un APV a un empleado, debe configurar la impresión de la liquidación tipo "
                   "Extendida."),
                 MsgStyle::Information);
        return false;
      }
      const long id = EmplElegido();
      set(AI_IDEMPL, QString::number(id));
      set(AI_RUT, FmtRut(EmplRutPorId(id)));
      set(AI_PATRONAL, QString::number(EmplPatronal(id)));
      break;
    }
    case AI_APV: set(AI_IDAPV, QString::number(elegido())); break;
    case AI_FORMAPAGO: set(AI_FORMAPAGOCOD, QString::number(elegido())); break;
    case AI_REGIMEN: {
      // A new regime rechecks the current APVI value. If the user declines to keep it, false is
      // returned and the regime code is left as it was.
      const long g = elegido();
      if (!ChkTopeAPV(static_cast<int>(N(r, AI_TIPOAPVCOD)), TxtToDbl(T(r, AI_VALORAPV)), g, patronal, true))
        return false;
      set(AI_REGIMENCOD, QString::number(g));
      break;
    }
    case AI_TIPOAPV:
    case AI_TIPODC: {
      const bool apv = c == AI_TIPOAPV;
      const int colValor = apv ? AI_VALORAPV : AI_VALORDC;
      // A change of unit rechecks any value already typed, reading it in the new unit, and
      // reformats it. The deposit passes regime -1, which ChkTopeAPV ignores when apv is false.
      const int k = static_cast<int>(elegido());
      if (!T(r, colValor).isEmpty()) {
        const double v = TxtToDbl(T(r, colValor));
        if (!ChkTopeAPV(k, v, apv ? N(r, AI_REGIMENCOD) : -1, patronal, apv)) return false;
        set(colValor, FmtValorTipo(static_cast<int16_t>(k), v, 5));
      }
      set(apv ? AI_TIPOAPVCOD : AI_TIPODCCOD, QString::number(k));
      break;
    }
    case AI_VALORAPV:
    case AI_VALORDC: {
      const bool apv = c == AI_VALORAPV;
      text = text.trimmed();
      if (text.isEmpty()) break;
      const int k = static_cast<int>(N(r, apv ? AI_TIPOAPVCOD : AI_TIPODCCOD));
      const double v = TxtToDbl(text);
      // The typed amount is checked against the row's current unit and regime. A refusal leaves
      // the cell unchanged.
      if (!ChkTopeAPV(k, v, apv ? N(r, AI_REGIMENCOD) : -1, patronal, apv)) return false;
      text = FmtValorTipeado(k, text, 5);
      break;
    }
    default:
      break;
  }
  return true;
}

// Returns false only for a percentage above 100, or when the user will not keep an APVI above its
// cap. For example, 60 UF under regime 2 for a worker asks the question. 2,000,000 pesos with a UF
// of 40,000 gives 50.00 UF and passes. A deposit above 75 UF only informs and returns true.
bool FrmPorcAPVI::ChkTopeAPV(int tipo, double valor, long idRegimen, bool patronal, bool apv) {
  if (tipo == 1 && valor > 100) {
    MsgAviso(U("El porcentaje no puede ser más del 100%."), MsgStyle::Exclamation);
    return false;
  }
  // Only an APVI in pesos or UF under regime B, and an agreed deposit in
  // pesos or UF, meet a cap (a percentage cannot be compared with UF).
  if (apv && !((tipo == 2 || tipo == 3) && idRegimen == 2)) return true;
  // A percentage deposit is not compared with any cap.
  if (tipo != 2 && tipo != 3) return true;
  if (tipo == 2) {
    if (uf_ <= 0) return true;  // no UF this month: pesos are not converted
    valor = RedondeaDec(valor / uf_, 2);
  }
  if (apv) {
    QString t;
    // Workers are compared with the fixed 50 UF and partners with topePatronal_. Any answer but
    // Yes refuses the value.
    if (!patronal && valor > kTopeAPV)
      t = U("El tope mensual del APV para la Rebaja de la base de impuesto es de UF ") + QStringLiteral("50") +
          QStringLiteral(".");
    else if (patronal && valor > topePatronal_)
      t = U("El tope mensual del APV patronal para la Rebaja de la base de impuesto es de UF ") +
          FmtMontoPayroll(topePatronal_, 2) + QStringLiteral(".");
    if (!t.isEmpty() && MsgAviso(t + kCrLf + U("¿Desea mantener este monto?"), MsgStyle::YesNo | MsgStyle::Question) !=
                            MsgResult::Yes)
      return false;
  } else if (!patronal && valor > kTopeDC) {
    MsgAviso(U("Recuerde que el tope anual de Depósito Convenido exento de impuesto es de UF ") +
                 QStringLiteral("900 (UF 75 mensual)."),
             MsgStyle::Information);
  }
  return true;
}

bool FrmPorcAPVI::Valida() {
  const int r0 = mg_->FirstRow();
  // Each row with an employee needs an institution, a payment form and an APVI or a deposit
  // amount. Regime and type are required only with an APVI. As a sanity limit, a percentage above
  // 200 or more than 2000 UF fails.
  for (int r = r0; r < Grid->Rows(); ++r) {
    if (!FilaConEmpleado(r)) continue;
    const double apv = TxtToDbl(T(r, AI_VALORAPV)), dc = TxtToDbl(T(r, AI_VALORDC));
    if (T(r, AI_APV).isEmpty()) return Falla(r, AI_APV, QStringLiteral("Debe ingresar nombre de una entidad para el APV."));
    if (apv == 0 && dc == 0) return Falla(r, AI_VALORAPV, U("Debe ingresar un valor para APV o Depósito Convenido."));
    if (T(r, AI_FORMAPAGO).isEmpty()) return Falla(r, AI_FORMAPAGO, U("Debe ingresar una Forma de Pago del APV."));
    if (apv != 0) {
      if (T(r, AI_REGIMEN).isEmpty())
        return Falla(r, AI_REGIMEN,
                     U("Debe seleccionar Regimen de APV.") + kCrLf +
                         U("El regimen A (No rebaja) es aconsejable para rentas medias y bajas."));
      if (T(r, AI_TIPOAPV).isEmpty()) return Falla(r, AI_TIPOAPV, U("Debe seleccionar Tipo de APV."));
      if (N(r, AI_TIPOAPVCOD) == 1 && apv > 200) return Falla(r, AI_VALORAPV, U("El porcentaje es demasiado grande."));
      if (N(r, AI_TIPOAPVCOD) == 3 && apv > 2000)
        return Falla(r, AI_VALORAPV, U("La cantidad de UF es demasiado grande."));
    }
    if (dc != 0 && T(r, AI_TIPODC).isEmpty()) return Falla(r, AI_TIPODC, U("Debe seleccionar Tipo de D. C."));
  }
  // The repeat check is the same as in the collective window: the same employee text, institution
  // and contract (ignoring case) among visible rows. Here the failure is placed on the APVI value.
  for (int i = r0; i < Grid->Rows() && !T(i, AI_EMPL).isEmpty(); ++i)
    for (int j = i + 1; j < Grid->Rows() && !T(j, AI_EMPL).isEmpty(); ++j)
      if (Grid->RowHeight(i) > 0 && Grid->RowHeight(j) > 0 && T(i, AI_EMPL) == T(j, AI_EMPL) &&
          T(i, AI_APV) == T(j, AI_APV) && T(i, AI_CONTRATO).compare(T(j, AI_CONTRATO), Qt::CaseInsensitive) == 0)
        return Falla(j, AI_VALORAPV,
                     U("El APVI del empleado '") + T(i, AI_EMPL) +
                         U("' está repetido para la misma entidad financiera y número de contrato."));
  return true;
}

int ShowFrmPorcAPVI(QWidget* parent) {
  FrmPorcAPVI f(parent);
  f.exec();
  // 1 when the dialog was accepted, otherwise 2.
  return f.result() == QDialog::Accepted ? 1 : 2;
}
