#include "FrmPorcAfilVoluntario.h"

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

MesAhorroCfg CfgAfilVoluntario() {
  MesAhorroCfg c;
  c.nombre = QStringLiteral("FrmPorcAfilVoluntario");
  c.titulo = U("Afiliado Voluntario (Cónyugue)");
  c.tabla = &TablaAfiliadoVoluntario();
  c.valores = {{CV_CAPITALIZACION, CV_TIPOCOD, 2}, {CV_AHORRO, CV_TIPOCOD, 2}};
  c.colIdEmpl = CV_IDEMPL;
  c.colKey = CV_ID;
  c.colFlag = CV_FLAG;
  c.primeraOculta = CV_ULTIMA;
  c.copyExcel = false;
  c.filasVacias = 3;
  c.emplAlAbrir = true;
  c.soloAfVol = true;
  c.notas = {QStringLiteral("NOTA: el porcentaje se calcula sobre el Sueldo Base del empleado")};
  c.msgCerrado = U("No pueden modificar los valores para Afiliado Voluntario, porque ya han sido utilizados para la "
                   "emisión de sueldos o el período aún no ha sido creado.");
  c.msgEliminaCerrado = U("No pueden eliminar los valores para Afiliado Voluntario, porque ya han sido utilizados "
                          "para la emisión de sueldos o el período aún no ha sido creado.");
  c.preguntaElimina = U("¿Esta seguro de eliminar los registros seleccionados?");
  return c;
}
}  // namespace

FrmPorcAfilVoluntario::FrmPorcAfilVoluntario(QWidget* parent, long idEmpl, int mes, int ano)
    : MesAhorro(parent, CfgAfilVoluntario()) {
  mg_->OrdenColumnas = true;
  mg_->FiltroTecla(CV_CAPITALIZACION, KeyFiltDecimal);
  mg_->FiltroTecla(CV_AHORRO, KeyFiltDecimal);
  resize(1150, 520);
  Abre(idEmpl, mes, ano);
}

int FrmPorcAfilVoluntario::FEdit(long idEmpl, int mes, int ano, QWidget* parent) {
  FrmPorcAfilVoluntario f(parent, idEmpl, mes, ano);
  f.exec();
  return 0;
}

void FrmPorcAfilVoluntario::SetUpGrid() {
  using C = MesGridCol;
  std::vector<C> cols = {ColSimple("Empleado", 2750, 1, C::Lista),
                         ColSimple("Rut", AnchoRutTwips(this), 7, C::Ninguno),
                         ColSimple("Afiliado Voluntario", 2750, 1, C::Ninguno),
                         ColSimple("Entidad Financiera", 1500, 1, C::Lista),
                         ColSimple("Tipo Valor", 900, 1, C::Lista),
                         ColAhorroValor("Capitalización", 1200, QStringLiteral("ValorCapVol")),
                         ColAhorroValor("Ahorro", 1200, QStringLiteral("ValorAhorroVol"))};
  cols[CV_RUT].bloqueada = true;
  cols.resize(CV_NCOLS);
  // The mark of the affiliate's last contribution, copied with the row.
  cols[CV_ULTIMA] = C{.editor = C::SiNo, .campo = QStringLiteral("UltimaCotizacion")};
  cols[CV_IDAFP] = ColMesCodigo(QStringLiteral("idAFP"));
  cols[CV_IDEMPL] = ColMesIdEmpl();
  cols[CV_TIPOCOD] = ColMesCodigo(QStringLiteral("TipoAfVol"));
  mg_->DefineColumnas(cols);
  FillListRs(Grid->ColList(CV_AFP), gDbConn, QStringLiteral("SELECT AFP, idAFP FROM AFP ORDER BY AFP"), -1, false);
  for (int t = 1; t <= 3; ++t) LstAddItem(Grid->ColList(CV_TIPO), TxtTipoValor[static_cast<size_t>(t)], t, t == 1);
}

void FrmPorcAfilVoluntario::Carga(bool copia) {
  QVariantList vals{V(MesLeido(copia)), V(gIdEmpresa)};
  QString sql = QStringLiteral("SELECT idAfVol, av.idEmpl, av.AnoMes, av.idAFP, ValorCapVol, ValorAhorroVol, ") +
                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) + QStringLiteral(", AFP, TipoAfVol, Regimen, ") +
                SqlNombreAfVol() +
                QStringLiteral(", Empleados.Rut, UltimaCotizacion FROM ((AfiliadoVoluntario av INNER JOIN Empleados ON "
                               "av.idEmpresa=Empleados.idEmpresa And av.idEmpl=Empleados.idEmpl) INNER JOIN AFP ON "
                               "av.idAFP=AFP.idAFP) LEFT JOIN Sueldos ON av.idEmpresa=Sueldos.idEmpresa AND "
                               "av.idEmpl=Sueldos.idEmpl AND av.AnoMes=Sueldos.AnoMes WHERE av.AnoMes=? AND "
                               "av.idEmpresa=?");
  // A copy takes the active employees whose affiliate is still active.
  sql += Filtros(copia, false, vals, QStringLiteral(" AND Empleados.Activo=1 AND Empleados.AfVolActivo=1")) +
         QStringLiteral(" ORDER BY ApPaterno, Nombres, ApMaterno, Empleados.RUT");
  CargaFilas(sql, vals, copia, [this](int r, const RsPtr& rs) {
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    set(CV_EMPL, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    set(CV_RUT, FmtRut(FldVal(rs, QStringLiteral("Rut")).toDouble()));
    set(CV_AFILIADO, FmtNombrePropio(FldVal(rs, QStringLiteral("NombreAfVol")).toString()));
    set(CV_AFP, FldVal(rs, QStringLiteral("AFP")).toString().trimmed());
    set(CV_TIPO, TxtTipoValorCod(FldVal(rs, QStringLiteral("TipoAfVol")).toLongLong()));
  });
}

int FrmPorcAfilVoluntario::AntesEditar(int r, int c, int&) {
  switch (c) {
    case CV_EMPL:
      // A new row only under one with both values (the heading counts as one).
      if (r > mg_->FirstRow() && Grid->RowHeight(r - 1) > 0 &&
          (T(r - 1, CV_CAPITALIZACION).isEmpty() || T(r - 1, CV_AHORRO).isEmpty()))
        return FEd3Grid::EditNone;
      return ChkCambioEmplGenerado(T(r, CV_ID));
    case CV_CAPITALIZACION:
    case CV_AHORRO:
      Grid->SetTextMatrix(r, c, TxtMontoPlano(TxtToDbl(T(r, c))));
      return FEd3Grid::EditText;
    case CV_AFP:
    case CV_TIPO:
      return FEd3Grid::EditList;
    default:
      return FEd3Grid::EditNone;
  }
}

bool FrmPorcAfilVoluntario::ValidaEdit(int r, int c, QString& text) {
  auto set = [&](int col, const QString& t) { Grid->SetTextMatrix(r, col, t); };
  switch (c) {
    case CV_EMPL: {
      if (EmpleadoRepetido(r, text)) {
        MsgAviso(QStringLiteral("Ya existe este empleado en la lista"), MsgStyle::Exclamation);
        return false;
      }
      const long id = EmplElegido();
      int16_t activo = 0;
      const QString afiliado = NombreAfVolEmpl(id, activo);
      set(CV_AFILIADO, afiliado);
      if (afiliado.isEmpty() || activo == 0) {
        MsgAviso(U("Este empleado no tiene Afiliado Voluntario vigente. Regístrelo en la ventana de ingreso de datos "
                   "del empelado."),
                 MsgStyle::Exclamation);
        return false;
      }
      set(CV_IDEMPL, QString::number(id));
      set(CV_RUT, FmtRut(EmplRutPorId(id)));
      break;
    }
    case CV_AFP: set(CV_IDAFP, QString::number(LstCurItemDataDef(Grid->ColList(c), -1))); break;
    case CV_TIPO: set(CV_TIPOCOD, QString::number(LstCurItemDataDef(Grid->ColList(c), -1))); break;
    case CV_CAPITALIZACION:
    case CV_AHORRO:
      text = text.trimmed();
      if (!text.isEmpty()) text = FmtValorTipeado(static_cast<int>(N(r, CV_TIPOCOD)), text, 2);
      break;
    default:
      break;
  }
  return true;
}

bool FrmPorcAfilVoluntario::Valida() {
  const int r0 = mg_->FirstRow();
  for (int r = r0; r < Grid->Rows(); ++r) {
    if (!FilaConEmpleado(r)) continue;
    if (T(r, CV_AFILIADO).isEmpty())
      return Falla(r, CV_AFILIADO,
                   U("Debe registrar los datos del Afiliado Voluntario en la ventana de ingreso de datos del Empleado."));
    if (T(r, CV_AFP).isEmpty())
      return Falla(r, CV_AFP, U("Debe ingresar nombre de una entidad para el Afiliado Voluntario"));
    if (T(r, CV_TIPO).isEmpty()) return Falla(r, CV_TIPO, U("Debe ingresar el tipo de valor"));
    const double cap = TxtToDbl(T(r, CV_CAPITALIZACION)), ah = TxtToDbl(T(r, CV_AHORRO));
    if (cap == 0 && ah == 0)
      return Falla(r, CV_AHORRO, U("Debe ingresar un valor en la columna Capitalización o en la columna Ahorro."));
    if (N(r, CV_TIPOCOD) == 1) {
      if (cap > 200) return Falla(r, CV_CAPITALIZACION, U("El porcentaje es demasiado grande."));
      if (ah > 200) return Falla(r, CV_AHORRO, U("El porcentaje es demasiado grande."));
    }
  }
  for (int i = r0; i < Grid->Rows() && !T(i, CV_EMPL).isEmpty(); ++i)
    for (int j = i + 1; j < Grid->Rows() && !T(j, CV_EMPL).isEmpty(); ++j)
      if (Grid->RowHeight(i) > 0 && Grid->RowHeight(j) > 0 && T(i, CV_EMPL) == T(j, CV_EMPL) &&
          T(i, CV_AFP) == T(j, CV_AFP))
        return Falla(j, CV_CAPITALIZACION, U("El Afiliado Voluntario del empleado '") + T(i, CV_EMPL) + U("' está repetido."));
  return true;
}

void FrmPorcAfilVoluntario::ValoresFila(int, const QString& flag, FilaMes& f) {
  // The last-contribution mark is set when the row is created (or copied);
  // a change of the row leaves the stored one as it is.
  if (flag != QLatin1String("I")) f.valores.remove(QStringLiteral("UltimaCotizacion"));
}

int ShowFrmPorcAfilVoluntario(QWidget* parent) {
  FrmPorcAfilVoluntario f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
