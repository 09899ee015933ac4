#include "FrmPorcCuenta2.h"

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

MesAhorroCfg CfgCuenta2() {
  MesAhorroCfg c;
  c.nombre = QStringLiteral("FrmPorcCuenta2");
  c.titulo = QStringLiteral("Cuenta de Ahorro Voluntario AFP (Cuenta 2)");
  c.tabla = &TablaCuenta2Emp();
  c.valores = {{C2_VALOR, C2_TIPOCOD, 5}};
  c.colIdEmpl = C2_IDEMPL;
  c.colKey = C2_ID;
  c.colFlag = C2_FLAG;
  c.primeraOculta = C2_IDEMPL;
  c.notas = {QStringLiteral("NOTA: el porcentaje se calcula sobre el Sueldo Base del empleado")};
  c.msgCerrado = U("No puede modificar el valor de Ahorro Voluntario, porque ya ha sido utilizado para la emisión de "
                   "sueldos o el período aún no ha sido creado.");
  c.msgEliminaCerrado = U("No puede eliminar el valor de Ahorro Voluntario, porque ya ha sido utilizado para la "
                          "emisión de sueldos o el período aún no ha sido creado.");
  c.preguntaElimina = U("¿Esta seguro de eliminar los ahorros seleccionados?");
  return c;
}
}  // namespace

long AfpPorIdEmpl(long idEmpl, QString& nombre) {
  if (idEmpl <= 0) return 0;
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Empleados.idAFP, AFP FROM Empleados LEFT JOIN AFP ON Empleados.IdAFP = "
                                         "AFP.IdAFP WHERE IdEmpl=?"),
                          {V(idEmpl)});
  long id = 0;
  if (rs && !rs->Eof()) {
    id = FldVal(rs, 0).toLongLong();
    nombre = id > 0 ? FldVal(rs, 1).toString().trimmed() : QString();
  }
  CloseRs(rs);
  return id;
}

FrmPorcCuenta2::FrmPorcCuenta2(QWidget* parent, long idEmpl, int mes, int ano) : MesAhorro(parent, CfgCuenta2()) {
  mg_->OrdenColumnas = true;
  mg_->FiltroTecla(C2_VALOR, KeyFiltDecimal);
  resize(1000, 520);
  Abre(idEmpl, mes, ano);
}

int FrmPorcCuenta2::FEdit(long idEmpl, int mes, int ano, QWidget* parent) {
  FrmPorcCuenta2 f(parent, idEmpl, mes, ano);
  f.exec();
  return 0;
}

void FrmPorcCuenta2::SetUpGrid() {
  using C = MesGridCol;
  std::vector<C> cols = {
      {.titulo = QStringLiteral("Empleado"), .ancho = 3000, .alinea = 1, .editor = C::Lista},
      {.titulo = QStringLiteral("RUT"), .ancho = AnchoRutTwips(this), .alinea = 7, .bloqueada = true},
      {.titulo = QStringLiteral("Entidad Financiera"), .ancho = 1500, .alinea = 1, .editor = C::Lista},
      {.titulo = QStringLiteral("Tipo "), .ancho = 1000, .alinea = 1, .editor = C::Lista},
      ColAhorroValor("Valor", 1300, QStringLiteral("ValorCuenta2")),
      ColAhorroContrato("N° Contrato", 2000),
  };
  cols.resize(C2_NCOLS);
  cols[C2_IDEMPL] = ColMesIdEmpl();
  cols[C2_IDAFP] = ColMesCodigo(QStringLiteral("idAFP"));
  cols[C2_TIPOCOD] = ColMesCodigo(QStringLiteral("TipoCuenta2"));
  mg_->DefineColumnas(cols);
  FillListRs(Grid->ColList(C2_AFP), gDbConn, QStringLiteral("SELECT AFP, idAFP FROM AFP ORDER BY AFP"), -1, false);
  for (int t = 1; t <= 3; ++t) LstAddItem(Grid->ColList(C2_TIPO), TxtTipoValor[static_cast<size_t>(t)], t, t == 1);
}

void FrmPorcCuenta2::Carga(bool copia) {
  QVariantList vals{V(MesLeido(copia)), V(gIdEmpresa)};
  QString sql = QStringLiteral("SELECT idCuenta2Emp, c2.idEmpl, c2.AnoMes, ValorCuenta2, Empleados.Rut, ") +
                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", c2.IdAFP, AFP, TipoCuenta2, Regimen, NumContrato "
                               " FROM ((Cuenta2Emp c2 INNER JOIN Empleados ON c2.idEmpresa=Empleados.idEmpresa And "
                               "c2.idEmpl=Empleados.idEmpl) INNER JOIN AFP ON c2.IdAFP = AFP.IdAFP) LEFT JOIN Sueldos "
                               "ON c2.idEmpresa=Sueldos.idEmpresa AND c2.idEmpl=Sueldos.idEmpl AND "
                               "c2.AnoMes=Sueldos.AnoMes WHERE c2.AnoMes=? AND c2.idEmpresa=?");
  sql += Filtros(copia, true, vals) +
         QStringLiteral(" ORDER BY ApPaterno, Nombres, ApMaterno, Empleados.RUT, AFP, idCuenta2Emp");
  CargaFilas(sql, vals, copia, [this](int r, const RsPtr& rs) {
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    set(C2_EMPL, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    set(C2_RUT, FmtRut(FldVal(rs, QStringLiteral("Rut")).toDouble()));
    set(C2_AFP, FmtNombrePropio(FldVal(rs, QStringLiteral("AFP")).toString()));
    set(C2_TIPO, TxtTipoValorCod(FldVal(rs, QStringLiteral("TipoCuenta2")).toLongLong()));
    set(C2_AFPLIBRE, QString::number(FldVal(rs, QStringLiteral("Regimen")).toLongLong()));
  });
}

int FrmPorcCuenta2::AntesEditar(int r, int c, int& maxLen) {
  switch (c) {
    case C2_EMPL:
      // A new row only under a complete one (the heading counts as one).
      if (r > mg_->FirstRow() && Grid->RowHeight(r - 1) > 0 && T(r - 1, C2_VALOR).isEmpty()) return FEd3Grid::EditNone;
      return ChkCambioEmplGenerado(T(r, C2_ID));
    case C2_AFP:
      return T(r, C2_AFPLIBRE) == QLatin1String("1") ? FEd3Grid::EditList : FEd3Grid::EditNone;
    case C2_TIPO:
      return FEd3Grid::EditList;
    case C2_VALOR:
      Grid->SetTextMatrix(r, c, TxtMontoPlano(TxtToDbl(T(r, c))));
      return FEd3Grid::EditText;
    case C2_CONTRATO:
      maxLen = 20;
      return FEd3Grid::EditText;
    default:
      return FEd3Grid::EditNone;
  }
}

bool FrmPorcCuenta2::ValidaEdit(int r, int c, QString& text) {
  auto set = [&](int col, const QString& t) { Grid->SetTextMatrix(r, col, t); };
  switch (c) {
    case C2_EMPL: {
      if (EmpleadoRepetido(r, text)) {
        MsgAviso(QStringLiteral("Ya existe este empleado en la lista"), MsgStyle::Exclamation);
        return false;
      }
      const long idEmpl = EmplElegido();
      QString afp;
      const long idAfp = AfpPorIdEmpl(idEmpl, afp);
      set(C2_AFPLIBRE, QStringLiteral("0"));
      if (idAfp < 0) {
        MsgAviso(U("Este empleado no tiene AFP asignada. Debe seleccionar la AFP para la Cuenta de Ahorro Voluntario."),
                 MsgStyle::Exclamation);
        set(C2_AFPLIBRE, QStringLiteral("1"));
      }
      set(C2_IDEMPL, QString::number(idEmpl));
      set(C2_IDAFP, QString::number(idAfp));
      set(C2_AFP, idAfp > 0 ? FmtNombrePropio(afp) : QString());
      set(C2_RUT, FmtRut(EmplRutPorId(idEmpl)));
      break;
    }
    case C2_AFP:
      set(C2_IDAFP, QString::number(LstCurItemDataDef(Grid->ColList(C2_AFP), -1)));
      break;
    case C2_TIPO:
      set(C2_TIPOCOD, QString::number(LstCurItemDataDef(Grid->ColList(C2_TIPO), -1)));
      break;
    case C2_VALOR:
      text = text.trimmed();
      if (!text.isEmpty()) text = FmtValorTipeado(static_cast<int>(N(r, C2_TIPOCOD)), text, 5);
      break;
    default:
      break;
  }
  return true;
}

bool FrmPorcCuenta2::Valida() {
  const int r0 = mg_->FirstRow();
  for (int r = r0; r < Grid->Rows(); ++r) {
    if (!FilaConEmpleado(r)) continue;
    const double v = TxtToDbl(T(r, C2_VALOR));
    if (T(r, C2_TIPO).isEmpty()) return Falla(r, C2_TIPO, QStringLiteral("Debe seleccionar un tipo de valor."));
    if (v <= 0) return Falla(r, C2_VALOR, QStringLiteral("Debe ingresar un valor positivo."));
    if (N(r, C2_TIPOCOD) == 1 && v > 200) return Falla(r, C2_VALOR, QStringLiteral("El porcentaje es demasiado grande."));
    if (N(r, C2_TIPOCOD) == 3 && v > 2000)
      return Falla(r, C2_VALOR, QStringLiteral("La cantidad de UF es demasiado grande."));
  }
  for (int i = r0; i < Grid->Rows() && !T(i, C2_EMPL).isEmpty(); ++i)
    for (int j = i + 1; j < Grid->Rows() && !T(j, C2_EMPL).isEmpty(); ++j)
      if (Grid->RowHeight(i) > 0 && Grid->RowHeight(j) > 0 && T(i, C2_EMPL) == T(j, C2_EMPL) &&
          T(i, C2_AFP) == T(j, C2_AFP) && T(i, C2_CONTRATO) == T(j, C2_CONTRATO))
        return Falla(j, C2_AFP, U("La AFP del empleado '") + T(i, C2_EMPL) + U("' está repetida."));
  return true;
}

int ShowFrmPorcCuenta2(QWidget* parent) {
  FrmPorcCuenta2 f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
