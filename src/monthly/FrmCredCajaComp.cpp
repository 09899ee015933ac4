#include "FrmCredCajaComp.h"

#include <QVBoxLayout>
#include <cmath>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BonosComun.h"
#include "BorraLiq.h"
#include "Chequeos.h"
#include "ChequeosUi.h"
#include "Controls.h"
#include "Conv.h"
#include "Ctl.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "EnlaceDocs.h"
#include "FEd3Grid.h"
#include "Fechas.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "KovEnv.h"
#include "LstUtil.h"
#include "MesAhorro.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "MesVentana.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"
#include "SisListas.h"
#include "TxtCtl.h"
#include "ValoresMes.h"

namespace {
const QString kTituloCredCaja = QString::fromUtf8("Descuentos Caja Compensación");
long EnteroCaja(const QString& t) { return static_cast<long>(std::fabs(std::trunc(TxtToDbl(t.trimmed())))); }
QString TxtTipoDesc(long v) { return v >= 0 && v <= 4 ? TxtTipoCredCaja[static_cast<size_t>(v)] : QString(); }
}  // namespace

FrmCredCajaComp::FrmCredCajaComp(QWidget* parent, long idEmpl, int mes, int ano) : QDialog(parent) {
  MesItemBotones b;
  MesGridVentana w = ArmaMesItemVentana(this, QStringLiteral("FrmCredCajaComp"), kTituloCredCaja, {}, b);
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Cb_CCosto = w.barra.ccosto;
  b.Toma(Bt_Copy, bt_Del, bt_Prt, Bt_CopyExcel, bt_Ok, bt_Cerrar);
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.botones->addWidget(La_nRec);
  la_Info = new Label(QStringLiteral("la_Info"), QString(), this);
  la_Info->setWordWrap(true);
  w.columnaGrid->addWidget(la_Info);
  la_LinkPrevired2 = NuevoEnlaceDocs(this, QStringLiteral("la_LinkPrevired2"), QStringLiteral("https://www.previred.com"),
                                     QStringLiteral("LCCAF"));
  w.columnaGrid->addWidget(la_LinkPrevired2);
  Grid->setMinimumHeight(TwipsToPx(2000));
  resize(1100, 560);

  mg_ = std::make_unique<MesGrid>(Grid, CK_ID, CK_FLAG);
  // A percentage is stored as a fraction.
  mg_->DefineAlmacen({.tabla = &TablaCredCaja(),
                      .origen = kTituloCredCaja,
                      .colIdEmpl = CK_IDEMPL,
                      .colNombre = CK_EMPL,
                      .valores = [this](int r, const QString&, FilaMes& f) {
                        if (EnteroTxt(Grid->TextMatrix(r, CK_TIPOVALOR)) == 1)
                          f.valores[QStringLiteral("ValorCuota")] = TxtToDbl(Grid->TextMatrix(r, CK_VALOR).trimmed()) / 100;
                      }});
  mg_->PrimeraColOculta = CK_IDCAJA;
  mg_->MsgCerrado = U("No puede modificar el valor de Crédito Personal, porque ya ha sido utilizado para la emisión de "
                      "sueldos o el período aún no ha sido creado.");
  mg_->PuedeEditarFila = [this](int r, int c) { return PuedeEditarFila(r, c); };
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  mg_->EditAceptado = [this](int, int) { mv_->FijaFiltro(); };
  mg_->SetMueveMesSig(MesGrid::MueveMesSig{
      .col = CK_MESSIG,
      .permitido = {},
      .pregunta =
          [this] {
            return U("¿Está seguro que desea mover este registro para ") +
                   FmtAnoMes(AnoMesAddMeses(mg_->AnoMesBuscado, 1), 2) + QStringLiteral("?") + kCrLf +
                   U("Este cambio afectará el cálculo de este mes y el siguiente.");
          },
      .hecho = {}});
  mg_->FiltroTecla(CK_VALOR, KeyFiltDecimal);
  mg_->FiltroTecla(CK_CUOTA, KeyFiltEntero);
  mg_->FiltroTecla(CK_NCUOTAS, KeyFiltEntero);
  mg_->LlenaAlCrecer(3);

  MesVentanaOpc opc;
  opc.colEmpl = CK_EMPL;
  opc.colTest = CK_IDEMPL;
  opc.msgEliminaCerrado = U("No puede eliminar el valor de Crédito Personal, porque ya ha sido utilizado para la "
                            "emisión de sueldos o el período aún no ha sido creado.");
  opc.preguntaElimina = U("¿Está seguro de eliminar los registros seleccionados?");
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  mv_->Carga = [this](bool copia) { LoadCredCaja(copia); };

  connect(Bt_Copy, &QPushButton::clicked, this, &FrmCredCajaComp::CopiarMesAnterior);
  connect(bt_Del, &QPushButton::clicked, this, [this] { mv_->Elimina(); });
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (SaveCredCaja()) accept();
  });

  AvisoNoIncluidoPrevired(false);
  mv_->Abre(idEmpl, mes, ano);
  SetupGrid();
  Buscar();
  la_Info->setText(U("Nota: Si la cantidad de cuotas es cero, se cobra en forma indefinida.") + kCrLf +
                   U("Recuerde que Previred no recibe todos los descuentos para todas las CCAF.") +
                   U(" El siguiente link permite ver el documento de Previred, revise la sección de Cajas de "
                     "Compensación."));
}

FrmCredCajaComp::~FrmCredCajaComp() = default;

int FrmCredCajaComp::FEdit(long idEmpl, int mes, int ano, QWidget* parent) {
  return FEditMesVentana<FrmCredCajaComp>(idEmpl, mes, ano, parent);
}

void FrmCredCajaComp::SetupGrid() {
  // The kind of deduction and the unit shown; their codes are the hidden
  // columns written.
  auto muestra = [](const char* titulo, int ancho, int alinea, const char* campo, QString (*texto)(long)) {
    return ColMesMuestra(titulo, ancho, alinea, QString::fromLatin1(campo),
                         [texto](const QVariant& v) { return texto(static_cast<long>(v.toLongLong())); });
  };
  auto codigo = [](const char* campo) {
    MesGridCol c = ColMesCodigo(QString::fromLatin1(campo));
    c.aTexto = [](const QVariant& v) { return QString::number(v.toLongLong()); };
    return c;
  };
  std::vector<MesGridCol> cols = {ColSimple("Empleado", 2900, 1),
                                  ColSimple("Rut", 1050, 7),
                                  ColSimple("Caja de Compensación", 2700, 1),
                                  muestra("Descuento", 1000, 1, "TipoDesc", TxtTipoDesc),
                                  muestra("$ / UF", 550, 4, "TipoValor", TxtTipoValorCod),
                                  ColMesMonto("Valor", 1000, QStringLiteral("ValorCuota"), 2),
                                  ColMesEntero("Cuota N°", 800, QStringLiteral("CuotaActual")),
                                  ColMesEntero("Cuotas", 700, QStringLiteral("NCuotas")),
                                  ColMesTexto("Observaciones", 1550, QStringLiteral("Obs"), 20),
                                  ColSimple("Mes Sig.", 800, 4),
                                  ColMesCodigo(QStringLiteral("idCaja")),
                                  ColMesIdEmpl(),
                                  codigo("TipoValor"),
                                  codigo("TipoDesc")};
  cols[CK_RUT].ancho = AnchoRutTwips(Grid);
  mg_->DefineGrilla(cols, CK_NCOLS);
  for (int t = 0; t <= 4; ++t) LstAddItem(Grid->ColList(CK_TIPODESC), TxtTipoCredCaja[static_cast<size_t>(t)], t, t == 0);
  for (int t = 2; t <= 3; ++t) LstAddItem(Grid->ColList(CK_TIPO), TxtTipoValor[static_cast<size_t>(t)], t, t == 2);
}

void FrmCredCajaComp::LlenaCajas() {
  ComboBox* cb = Grid->ColList(CK_CAJA);
  cb->clear();
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Caja, idCaja FROM Cajas ORDER BY Caja"));
  while (rs && !rs->Eof()) {
    const long id = FldVal(rs, 1).toLongLong();
    LstAddItem(cb, FldVal(rs, 0).toString(), id, id == idCajaEmpr_);
    rs->MoveNext();
  }
  CloseRs(rs);
}

void FrmCredCajaComp::Buscar() { mv_->Buscar(); }

void FrmCredCajaComp::LoadCredCaja(bool copia, int desde) {
  const long mes = mg_->AnoMesBuscado;
  const long leido = copia ? AnoMesPrevio(static_cast<int16_t>(mes / 100), static_cast<int16_t>(mes % 100)) : mes;
  // The company's fund of the month read.
  idCajaEmpr_ = 0;
  codCajaEmpr_.clear();
  {
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT AnoMesEmpr.idCaja, Cajas.CodPrevired FROM AnoMesEmpr LEFT JOIN Cajas ON "
                                           "AnoMesEmpr.idCaja=Cajas.idCaja WHERE AnoMesEmpr.idEmpresa=? AND AnoMesEmpr.AnoMes=?"),
                            {V(gIdEmpresa), V(leido)});
    if (rs && !rs->Eof()) {
      idCajaEmpr_ = FldVal(rs, 0).toLongLong();
      codCajaEmpr_ = FldVal(rs, 1).toString().trimmed();
    }
    CloseRs(rs);
  }
  LlenaCajas();
  QString sql = QStringLiteral("SELECT ") + TablaMesSelect(TablaCredCaja(), QStringLiteral("cc")) +
                QStringLiteral(", cc.AnoMes, ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", Empleados.Rut, Caja FROM ((CredCaja cc INNER JOIN "
                               "Empleados ON cc.idEmpresa=Empleados.idEmpresa AND cc.idEmpl=Empleados.idEmpl) INNER JOIN "
                               "Cajas ON cc.idCaja=Cajas.idCaja) LEFT JOIN Sueldos ON cc.idEmpresa=Sueldos.idEmpresa AND "
                               "cc.idEmpl=Sueldos.idEmpl AND cc.AnoMes=Sueldos.AnoMes WHERE cc.AnoMes=? AND cc.idEmpresa=?");
  QVariantList vals{V(leido), V(gIdEmpresa)};
  sql += mv_->FiltroEmpleados(vals, copia, mes);
  if (copia) sql += QStringLiteral(" AND (NCuotas = 0 OR (NCuotas > 0 AND CuotaActual < NCuotas))");
  sql += QStringLiteral(" ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.RUT, Cajas.Caja, "
                        "cc.TipoDesc, idCredCaja");

  const bool cargando = mg_->Cargando;
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  Grid->SetRows(std::max(desde, mg_->FirstRow()));
  ComboBox* cajas = Grid->ColList(CK_CAJA);
  RsPtr rs = OpenRsParams(gDbConn, sql, vals);
  while (rs && !rs->Eof()) {
    const int r = Grid->Rows();
    Grid->SetRows(r + 1);
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    auto num = [&](const char* f) { return FldVal(rs, QString::fromLatin1(f)).toLongLong(); };
    if (copia) {
      set(CK_FLAG, QStringLiteral("I"));
    } else {
      set(CK_ID, QString::number(num("idCredCaja")));
      mg_->LeeVersion(r, rs);
    }
    mg_->LlenaFila(r, rs);
    const long tv = num("TipoValor"), ncuotas = num("NCuotas"), cuota = num("CuotaActual");
    set(CK_EMPL, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    set(CK_RUT, FmtRut(FldVal(rs, QStringLiteral("Rut")).toDouble()));
    // The copy brings the next instalment.
    if (copia && ncuotas > 0) set(CK_CUOTA, QString::number(cuota + 1));
    // A percentage is stored as a fraction.
    if (tv == 1) set(CK_VALOR, FmtMontoRegional(FldVal(rs, QStringLiteral("ValorCuota")).toDouble() * 100, 2));
    // A fund no longer listed is chosen again.
    const long idCaja = num("idCaja");
    const bool hay = LstFindItemData(cajas, idCaja) >= 0;
    set(CK_CAJA, hay ? FldVal(rs, QStringLiteral("Caja")).toString() : QString());
    set(CK_IDCAJA, hay ? QString::number(idCaja) : QStringLiteral("0"));
    rs->MoveNext();
  }
  CloseRs(rs);
  mv_->MuestraNRec(Grid->Rows() - mg_->FirstRow());
  GridFillRows(Grid, mv_->FilasVacias());
  Grid->SetRedraw(true);
  mg_->Cargando = cargando;
}

bool FrmCredCajaComp::PuedeEditarFila(int r, int c) {
  if (mg_->MesCerrado || c == CK_RUT) return false;
  if (c == CK_EMPL)
    return r <= mg_->FirstRow() || !mg_->FilaVisible(r - 1) || !Grid->TextMatrix(r - 1, CK_VALOR).trimmed().isEmpty();
  if (c == CK_MESSIG) return !Grid->TextMatrix(r, CK_IDEMPL).trimmed().isEmpty();
  if (Grid->TextMatrix(r, c - 1).trimmed().isEmpty()) {
    MsgAviso(QString::fromUtf8(kMsgOrdenColumnas), MsgStyle::Exclamation);
    return false;
  }
  return true;
}

int FrmCredCajaComp::AntesEditar(int r, int c, int& maxLen) {
  switch (c) {
    case CK_EMPL:
      return ChkCambioEmplGenerado(Grid->TextMatrix(r, CK_ID).trimmed()) == 0 ? FEd3Grid::EditNone : FEd3Grid::EditList;
    case CK_CAJA:
    case CK_TIPODESC:
    case CK_TIPO:
      return FEd3Grid::EditList;
    case CK_VALOR:
      // No length: a pasted number is taken whole and refused whole by the
      // store's rule (MesGrid), never cut.
      Grid->SetTextMatrix(r, c, TxtMontoPlano(TxtToDbl(Grid->TextMatrix(r, c).trimmed())));
      maxLen = 0;
      return FEd3Grid::EditText;
    case CK_CUOTA:
    case CK_NCUOTAS:
      maxLen = 0;
      return FEd3Grid::EditText;
    case CK_OBS:
      maxLen = 20;
      return FEd3Grid::EditText;
    default:
      return FEd3Grid::EditNone;
  }
}

bool FrmCredCajaComp::CajaAceptaTipo(const QString& cod, long tipoDesc) {
  QStringList acepta;
  switch (tipoDesc) {
    case 0:
    case 2:
      acepta = {"01", "02", "03", "05", "06"};
      break;
    case 1:
    case 4:
      acepta = {"03", "05"};
      break;
    case 3:
      acepta = {"01", "03", "05", "06"};
      break;
    default:
      break;
  }
  return acepta.contains(cod.trimmed());
}

void FrmCredCajaComp::ChkTipoDescCaja(long tipoDesc, int row) {
  if (CajaAceptaTipo(codCajaEmpr_, tipoDesc)) return;
  MsgAviso(U("ATENCIÓN") + kCrLf +
               U("La Caja de Compensación de esta empresa no necesariamente acepta este tipo de descuento a través de "
                 "Previred, verifíquelo directamente con Previred.") +
               kCrLf + Grid->TextMatrix(row, CK_CAJA),
           MsgStyle::Information);
}

bool FrmCredCajaComp::ValidaEdit(int r, int c, QString& text) {
  switch (c) {
    case CK_VALOR:
      if (!text.trimmed().isEmpty()) text = FmtMontoRegional(TxtToDbl(text.trimmed()), 2);
      break;
    case CK_EMPL: {
      const long id = LstCurItemDataDef(Grid->ColList(c), -1);
      Grid->SetTextMatrix(r, CK_IDEMPL, QString::number(id));
      Grid->SetTextMatrix(r, CK_RUT, FmtRut(static_cast<double>(EmplRutPorId(id))));
      break;
    }
    case CK_CAJA: {
      const long id = LstCurItemDataDef(Grid->ColList(c), 0);
      Grid->SetTextMatrix(r, CK_IDCAJA, QString::number(id));
      if (id != idCajaEmpr_ && nAvisoCaja_ < 3) {
        ++nAvisoCaja_;
        MsgAviso(U("ATENCIÓN") + kCrLf +
                     U("Previred no necesariamente acepta descuentos de otras CCAF que no sean la de la empresa.") +
                     kCrLf +
                     U("Verifique directamente con Previred si tiene convenio con esta CCAF y si acepta el tipo de "
                       "descuento que necesita. Si no es así, deberá cancelarlo directamente en la CCAF."),
                 MsgStyle::Exclamation);
      }
      break;
    }
    case CK_TIPODESC: {
      const long td = LstCurItemDataDef(Grid->ColList(c), -1);
      Grid->SetTextMatrix(r, CK_CODDESC, QString::number(td));
      ChkTipoDescCaja(td, r);
      break;
    }
    case CK_TIPO:
      Grid->SetTextMatrix(r, CK_TIPOVALOR, QString::number(LstCurItemDataDef(Grid->ColList(c), -1)));
      break;
    case CK_CUOTA: {
      const long n = EnteroCaja(text), m = EnteroCaja(Grid->TextMatrix(r, CK_NCUOTAS));
      if (m > 0 && n > m) {
        MsgAviso(U("El número de la cuota actual no puede mayor la cantidad de cuotas."), MsgStyle::Exclamation);
        GridGoCell(Grid, r, c);
        return false;
      }
      text = QString::number(n);
      break;
    }
    case CK_NCUOTAS: {
      const long m = EnteroCaja(text), n = EnteroCaja(Grid->TextMatrix(r, CK_CUOTA));
      if (m > 0 && m < n) {
        MsgAviso(U("La cantidad de cuotas no puede ser inferior al número de la cuota actual."), MsgStyle::Exclamation);
        GridGoCell(Grid, r, c);
        return false;
      }
      text = QString::number(m);
      break;
    }
    default:
      break;
  }
  return true;
}

bool FrmCredCajaComp::ValidaCredCaja() {
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, CK_EMPL).trimmed().isEmpty() || !mg_->FilaVisible(r)) continue;
    auto falla = [&](const char* msg, int c) {
      MsgAviso(U(msg), MsgStyle::Exclamation);
      GridGoCell(Grid, r, c);
      return false;
    };
    auto t = [&](int c) { return Grid->TextMatrix(r, c).trimmed(); };
    if (t(CK_CAJA).isEmpty())
      return falla("Debe ingresar nombre de Caja de Compensación para el Crédito Personal.", CK_CAJA);
    if (t(CK_TIPO).isEmpty()) return falla("Debe seleccionar el tipo de valor.", CK_TIPO);
    if (TxtToDbl(t(CK_VALOR)) == 0) return falla("Debe ingresar valor.", CK_VALOR);
    const double cuota = TxtToDbl(t(CK_CUOTA)), ncuotas = TxtToDbl(t(CK_NCUOTAS));
    if (cuota == 0 && ncuotas > 0) return falla("Debe ingresar el número de la cuota actual.", CK_CUOTA);
    if (cuota > ncuotas)
      return falla("La cantidad de cuotas no puede ser inferior al número de la cuota actual.", CK_NCUOTAS);
  }
  return true;
}

bool FrmCredCajaComp::SaveCredCaja() {
  return mv_->Acepta(mg_->MsgCerrado, [this] { return ValidaCredCaja(); }, CK_EMPL);
}

void FrmCredCajaComp::CopiarMesAnterior() {
  mv_->CopiaMesAnterior({.msgCerrado = U("No puede copiar valores anteriores al mes actual, ya fueron utilizados en "
                                         "algún proceso o no se ha creado período."),
                         .colTest = CK_IDEMPL,
                         .carga = [this](int desde) { LoadCredCaja(true, desde); }});
}

int ShowFrmCredCajaComp(QWidget* parent) {
  FrmCredCajaComp f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
