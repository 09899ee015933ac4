#include "FrmAlertas.h"

#include <QApplication>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "MesVentana.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "TxtCtl.h"

namespace {
const QString kTituloAlertas = QStringLiteral("Alertas");
const QString kTodos = QStringLiteral("(todos)");
}  // namespace

FrmAlertas::FrmAlertas(QWidget* parent) : QDialog(parent) {
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmAlertas"), kTituloAlertas, true,
      {{QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir")}, {QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")}},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}},
      MesBusquedaOpc{}, false, true);
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  bt_Prt = w.arriba[0];
  bt_Del = w.arriba[1];
  bt_Ok = w.abajo[0];
  bt_Cerrar = w.abajo[1];
  auto* nota = new Label(QStringLiteral("Label1"),
                         U("Mensajes a ser mostrados al momento de calcular la remuneración del empleado en el mes "
                           "indicado."),
                         this);
  nota->setWordWrap(true);
  w.columnaGrid->addWidget(nota);
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.botones->addWidget(La_nRec);
  Grid->setMinimumHeight(TwipsToPx(2000));
  resize(820, 480);

  mg_ = std::make_unique<MesGrid>(Grid, AL_ID, AL_FLAG);
  // Alerts belong to no payslip: no payslip goes with their change.
  mg_->DefineAlmacen({.tabla = &TablaAlertas(), .origen = kTituloAlertas});
  mg_->PrimeraColOculta = AL_IDEMPL;
  mg_->FilasNuevas = 0;
  mg_->CreceAlAbrir = true;
  mg_->PuedeEditarFila = [this](int r, int c) { return PuedeEditarFila(r, c); };
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  mg_->EditAceptado = [this](int, int) { mv_->FijaFiltro(); };

  MesVentanaOpc opc;
  opc.colEmpl = -1;
  opc.colTest = AL_IDEMPL;
  opc.copiaCCosto = false;
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  // Alerts belong to no payslip run: a close does not hold them back.
  mg_->MesDeEmpresa = false;
  mv_->Carga = [this](bool) {
    // Alerts belong to no payslip run: a closed month is edited as any other.
    mg_->MesCerrado = false;
    LoadAlertas();
  };

  connect(bt_Del, &QPushButton::clicked, this, &FrmAlertas::EliminaAlerta);
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (SaveAlertas()) accept();
  });

  mv_->Abre();
  SetupGrid();
  LlenaEmpleados();
  Buscar();
}

FrmAlertas::~FrmAlertas() = default;

void FrmAlertas::SetupGrid() {
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  using C = MesGridCol;
  std::vector<C> cols = {C{.titulo = QStringLiteral("Nombre"), .ancho = 3000, .alinea = 1},
                         C{.titulo = QStringLiteral("Mensaje"), .ancho = 6000, .alinea = 1, .editor = C::Texto,
                           .campo = QStringLiteral("Mensaje")},
                         ColMesIdEmpl()};
  cols.resize(AL_NCOLS);
  mg_->DefineColumnas(cols);
}

void FrmAlertas::LlenaEmpleados() {
  // Every active employee of the company; private-roll ones only for users
  // who may see them.
  ComboBox* cb = Grid->ColList(AL_NOMBRE);
  cb->clear();
  LstAddItem(cb, kTodos, 0, true);
  QString sql = QStringLiteral("SELECT ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", idEmpl FROM Empleados WHERE idEmpresa=? AND Activo=1");
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  sql += QStringLiteral(" ORDER BY ApPaterno, Nombres, ApMaterno, RUT");
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(gIdEmpresa)});
  while (rs && !rs->Eof()) {
    LstAddItem(cb, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()),
               FldVal(rs, QStringLiteral("idEmpl")).toLongLong(), false);
    rs->MoveNext();
  }
  CloseRs(rs);
}

void FrmAlertas::Buscar() { mv_->Buscar(); }

void FrmAlertas::LoadAlertas() {
  const long mes = mg_->AnoMesBuscado;
  QString sql = QStringLiteral("SELECT a.idAlerta, a.idEmpl, a.Mensaje, ") +
                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(" FROM Alertas a LEFT JOIN Empleados ON a.idEmpresa=Empleados.idEmpresa AND "
                               "a.idEmpl=Empleados.idEmpl WHERE a.idEmpresa=? AND a.AnoMes=?");
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .salvo = QStringLiteral("a.idEmpl=0")});
  // The alerts for every employee first, on either engine.
  sql += QStringLiteral(" ORDER BY CASE WHEN a.idEmpl=0 THEN 0 ELSE 1 END, Empleados.ApPaterno, Empleados.Nombres, "
                        "Empleados.ApMaterno, a.idAlerta");
  Grid->SetRows(mg_->FirstRow());
  RsPtr rs = OpenRsParams(gDbConn, sql, {V(gIdEmpresa), V(mes)});
  if (rs) maxMensaje_ = FldMaxLen(rs->Fields(QStringLiteral("Mensaje")), 150);
  while (rs && !rs->Eof()) {
    const int r = Grid->Rows();
    Grid->SetRows(r + 1);
    const long idEmpl = FldVal(rs, QStringLiteral("idEmpl")).toLongLong();
    Grid->SetTextMatrix(r, AL_ID, QString::number(FldVal(rs, QStringLiteral("idAlerta")).toLongLong()));
    mg_->LeeVersion(r, rs);
    mg_->LlenaFila(r, rs);
    Grid->SetTextMatrix(r, AL_NOMBRE,
                        idEmpl == 0 ? kTodos : FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    rs->MoveNext();
  }
  CloseRs(rs);
  mv_->MuestraNRec(Grid->Rows() - mg_->FirstRow());
  GridFillRows(Grid, 5);
}

bool FrmAlertas::PuedeEditarFila(int r, int c) {
  if (c == AL_NOMBRE)
    return r <= mg_->FirstRow() || !Grid->TextMatrix(r - 1, AL_MENSAJE).trimmed().isEmpty();
  return true;
}

int FrmAlertas::AntesEditar(int, int c, int& maxLen) {
  if (c == AL_NOMBRE) return FEd3Grid::EditList;
  maxLen = maxMensaje_;
  return FEd3Grid::EditText;
}

bool FrmAlertas::ValidaEdit(int r, int c, QString&) {
  if (c == AL_NOMBRE)
    Grid->SetTextMatrix(r, AL_IDEMPL, QString::number(LstCurItemDataDef(Grid->ColList(c), -1)));
  return true;
}

void FrmAlertas::EliminaAlerta() {
  const int r = Grid->Row();
  if (r < mg_->FirstRow() || r >= Grid->Rows() || Grid->TextMatrix(r, AL_IDEMPL).trimmed().isEmpty()) return;
  if (!mv_->PuedeEscribir(QString())) return;
  if (MsgAviso(U("¿Esta seguro de eliminar esta alerta isapre para ") + Grid->TextMatrix(r, AL_NOMBRE) +
                   QStringLiteral("?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return;
  GridRowFlag(Grid, r, QStringLiteral("D"), AL_ID, AL_FLAG);
  mv_->FijaFiltro();
}

bool FrmAlertas::ValidaAlertas() {
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, AL_IDEMPL).trimmed().isEmpty() || mg_->Flag(r) == QLatin1String("D")) continue;
    if (!Grid->TextMatrix(r, AL_MENSAJE).trimmed().isEmpty()) continue;
    MsgAviso(U("Debe ingresar un mensaje para ") + Grid->TextMatrix(r, AL_NOMBRE), MsgStyle::Exclamation);
    GridGoCell(Grid, r, AL_MENSAJE);
    Grid->SetTopRow(r);
    return false;
  }
  return true;
}

bool FrmAlertas::SaveAlertas() {
  return mv_->Acepta(QString(), [this] { return ValidaAlertas(); }, AL_NOMBRE);
}

int ShowFrmAlertas(QWidget* parent) {
  FrmAlertas f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
