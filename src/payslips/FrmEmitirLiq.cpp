#include "FrmEmitirLiq.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHBoxLayout>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BorraLiq.h"
#include "CalcEtapas.h"
#include "ClsCombo.h"
#include "Controls.h"
#include "Ctl.h"
#include "CursorEspera.h"
#include "Db.h"
#include "DialogService.h"
#include "EmitirLiqAcciones.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FormBuilder.h"
#include "Liquidacion.h"
#include "ListasForm.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "GrabaTx.h"
#include "ReEmision.h"
#include "Privilegios.h"
#include "RegLiqEmpl.h"
#include "Rut.h"
#include "TxtPayroll.h"
#include "ValoresMes.h"

namespace {
const QString kCaptionEmitir = QStringLiteral("Emisión de Liquidaciones de Sueldos");

// The RUT right-aligned in ten characters, so that the text sorts by number
// (SQLite has no right(): a negative start of substr counts from the end).
QString RutOrden() {
  const QString x = SqlConcat(gDbDialect, QStringLiteral("'          '"), QStringLiteral("Empleados.Rut"));
  if (gDbDialect == DbDialectId::SQLite) return QStringLiteral("substr(") + x + QStringLiteral(", -10)");
  return QStringLiteral("right(") + x + QStringLiteral(", 10)");
}
}  // namespace

std::function<void(FrmEmitirLiq&)> FrmEmitirLiq::gVerLiq = AccionVerLiq;
std::function<void(FrmEmitirLiq&)> FrmEmitirLiq::gPrtSeleccion = AccionPrtSeleccion;
std::function<void(FrmEmitirLiq&)> FrmEmitirLiq::gPrtCheques = AccionPrtCheques;
std::function<void(FrmEmitirLiq&)> FrmEmitirLiq::gEfectivo = AccionEfectivo;

FrmEmitirLiq::FrmEmitirLiq(QWidget* parent) : QDialog(parent), cls_(std::make_unique<ClsCombo>()) {
  setObjectName(QStringLiteral("FrmEmitirLiq"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  FormBuilder fb(this, kCaptionEmitir, FormBuilder::ButtonsRight);
  fb.BeginRow();
  fb.Lbl(QStringLiteral("Label1(1)"), QStringLiteral("Mes:"));
  cbMes_ = fb.Combo(QStringLiteral("cb_Mes"), QString());
  cbAno_ = fb.Combo(QStringLiteral("cb_Ano"), QString());
  fb.Lbl(QStringLiteral("Label1(2)"), QStringLiteral("C. Costo:"));
  cbCCosto_ = fb.Combo(QStringLiteral("Cb_CCosto"), QString());
  fb.EndRow();
  fb.BeginRow();
  fb.Lbl(QStringLiteral("Label1(3)"), QStringLiteral("Ordenar:"));
  cbOrd_ = fb.Combo(QStringLiteral("cb_Ord"), QString());
  ckReliq_ = fb.Check(QStringLiteral("ck_Reliq"), QStringLiteral("Reliquid."));
  btBuscar_ = fb.InlineButton(QStringLiteral("bt_Buscar"), QString());
  fb.Stretch();
  fb.EndRow();
  lsEmpl_ = fb.List(QStringLiteral("Ls_Empl"), QString(), 2);
  laNRec_ = fb.Lbl(QStringLiteral("La_nRec"), QString());
  auto* leyenda = fb.Lbl(QStringLiteral("Label1(0)"),
                         QStringLiteral("(*) No se ha generado la liquidación: no aparecerá en el libro, archivo de "
                                        "Previred, resumen de remuneraciones o planillas de AFP/ Isapre/ INP, etc."));
  leyenda->setWordWrap(true);
  btSel_ = fb.Button(QStringLiteral("bt_Sel"), QStringLiteral("Seleccionar todas"));
  btGenLiq_ = fb.Button(QStringLiteral("Bt_GenLiq"), QStringLiteral("Calcular liquidaciones"));
  btPrt_ = fb.Button(QStringLiteral("bt_Prt"), QStringLiteral("Ver e Imprimir..."));
  btPrtAll_ = fb.Button(QStringLiteral("bt_PrtAll"), QStringLiteral("PDF - mail selección..."));
  btPrtCheque_ = fb.Button(QStringLiteral("Bt_PrtCheque"), QStringLiteral("Imprimir cheque..."));
  btEfectivo_ = fb.Button(QStringLiteral("Bt_Efectivo"), QStringLiteral("Efectivo..."));
  btCerrar_ = fb.Button(QStringLiteral("bt_Cerrar"), QStringLiteral("Cerrar"), FormBuilder::Cancel);

  btBuscar_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  btBuscar_->setToolTip(QStringLiteral("Buscar"));
  for (CommandButton* b : {btBuscar_, btSel_, btGenLiq_, btPrt_, btPrtAll_, btPrtCheque_, btEfectivo_, btCerrar_})
    b->setAutoDefault(false);
  // The RUT column is right-aligned in blanks: a fixed-pitch font keeps it so.
  lsEmpl_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  lsEmpl_->setMinimumHeight(TwipsToPx(4200));
  // One line of one font per employee: every row is as high as the first, so
  // a change of selection or a scroll over thousands of rows measures none.
  lsEmpl_->setUniformItemSizes(true);
  setMinimumWidth(TwipsToPx(9600));

  for (ComboBox* cb : {cbAno_, cbMes_, cbCCosto_, cbOrd_})
    connect(cb, &ComboBox::Click, this, [this] {
      if (!cargando_) HabilitaBuscar(true);
    });
  connect(ckReliq_, &CheckBox::Click, this, [this] {
    if (!cargando_) HabilitaBuscar(true);
  });
  connect(btBuscar_, &QPushButton::clicked, this, [this] { Buscar(); });
  connect(btSel_, &QPushButton::clicked, this, [this] { SelTodas(); });
  connect(btGenLiq_, &QPushButton::clicked, this, [this] { GenLiq(); });
  connect(btPrt_, &QPushButton::clicked, this, [this] { Accion(gVerLiq); });
  connect(btPrtAll_, &QPushButton::clicked, this, [this] { Accion(gPrtSeleccion); });
  connect(btPrtCheque_, &QPushButton::clicked, this, [this] { Accion(gPrtCheques); });
  connect(btEfectivo_, &QPushButton::clicked, this, [this] { Accion(gEfectivo); });
  connect(btCerrar_, &QPushButton::clicked, this, [this] { reject(); });
  FormLoad();
}

FrmEmitirLiq::~FrmEmitirLiq() = default;

void FrmEmitirLiq::FormLoad() {
  cargando_ = true;
  FillCbMeses(cbMes_, static_cast<int16_t>(gAnoMesActual % 100));
  FillCbAnoEmpr(cbAno_, -1, 1);
  LstAddItem(cbOrd_, QStringLiteral("Apellido"), 0, true);
  LstAddItem(cbOrd_, QStringLiteral("RUT"), 1);
  LstAddItem(cbOrd_, QStringLiteral("Nombre"), 2);
  FillCbCCostoUsuario(cbCCosto_, true);
  if (gEmprOpciones.PrtLiq == 1) setWindowTitle(QStringLiteral("Emisión de Remuneraciones Impresión con Grilla "));
  cls_->SetControl(lsEmpl_);
  cargando_ = false;
  Buscar();
  HabilitaPorPriv();
  HabilitaBuscar(false);
  gNAvisoIMM = 3;
}

long FrmEmitirLiq::AnoMesSel() const {
  return LstCurItemData(cbAno_) * 100 + LstCurItemData(cbMes_);
}

bool FrmEmitirLiq::Reliq() const { return ckReliq_->Value() != 0; }

void FrmEmitirLiq::HabilitaPorPriv() {
  priv32_ = ChkPrivUsuario(PrivEmitirLiq);
  EnableFormCtrls(this, priv32_);
  btBuscar_->setEnabled(true);
  cbAno_->SetLocked(false);
  cbMes_->SetLocked(false);
  cbCCosto_->SetLocked(false);
  lsEmpl_->setEnabled(true);
}

void FrmEmitirLiq::HabilitaBuscar(bool pendiente) {
  btBuscar_->setEnabled(pendiente);
  lsEmpl_->setEnabled(!pendiente);
  // Without the privilege to issue payslips the actions stay disabled
  // whatever the state of the search.
  const bool acciones = !pendiente && priv32_;
  for (CommandButton* b : {btSel_, btPrt_, btPrtAll_, btPrtCheque_}) b->setEnabled(acciones);
  btGenLiq_->setEnabled(acciones && !Reliq());
  btEfectivo_->setEnabled(acciones && !Reliq());
  btGenLiq_->SetCaption(AnoMesSel() < gAnoMesActual ? QStringLiteral("Re-Generar liquidaciones")
                                                    : QStringLiteral("Generar liquidaciones"));
}

void FrmEmitirLiq::Buscar() {
  {
    CursorEspera reloj;
    QCoreApplication::processEvents();
    if (Reliq())
      FillLstEmplReliq();
    else
      FillLstEmplMes();
    for (int i = 0; i < cls_->ListCount(); ++i)
      cls_->SetList(i, RutTabNombre(static_cast<long>(cls_->Matrix(7, i).trimmed().toDouble()), cls_->List(i)));
  }
  if (cls_->ListCount() == 0)
    MsgAviso(QStringLiteral("No se han ingresado detalles de sueldo para el mes y centro de costo indicado."),
             MsgStyle::Information);
}

void FrmEmitirLiq::FillLstEmplMes() {
  const long mes = AnoMesSel();
  const long ord = LstCurItemData(cbOrd_);
  QString sql = QStringLiteral("SELECT ") +
                SqlConcat(gDbDialect, SqlNombreEmpl(false, QStringLiteral("Empleados"), ord == 2),
                          SqlIif(gDbDialect, QStringLiteral("Resumen.AnoMes IS NULL"), "'" + kMarcaSinLiq + "'",
                                 QStringLiteral("''"))) +
                QStringLiteral(" as ApNombre, Empleados.idEmpl");
  sql += QStringLiteral(", Empleados.Regimen,Empleados.PorcRegAnt, Empleados.Activo, Resumen.AnoMes, ") +
         SqlNombreEmplNatural(false) + QStringLiteral(" as Nombre, Empleados.Rut");
  sql += QStringLiteral(
      " FROM ((Sueldos INNER JOIN Empleados ON Sueldos.idEmpl = Empleados.idEmpl And  Sueldos.idEmpresa = "
      "Empleados.idEmpresa)"
      " LEFT JOIN Resumen ON Sueldos.idEmpresa = Resumen.idEmpresa And Sueldos.idEmpl = Resumen.idEmpl AND "
      "Sueldos.AnoMes = Resumen.AnoMes)"
      " LEFT JOIN CCostos ON Sueldos.idEmpresa = CCostos.idEmpresa And Sueldos.idCCosto = CCostos.idCCosto");
  sql += QStringLiteral(" WHERE Sueldos.idEmpresa=") + QString::number(gIdEmpresa) +
         QStringLiteral(" AND Sueldos.AnoMes=") + QString::number(mes);
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  sql += SqlFiltroCCosto(LstCurItemData(cbCCosto_), QString());
  if (ord == 1)
    sql += QStringLiteral(" ORDER BY ") +
           RutOrden() +
           QStringLiteral(", ApPaterno, Nombres, ApMaterno, Sueldos.idEmpl");
  else if (ord == 2)
    sql += QStringLiteral(" ORDER BY Nombres, ApPaterno, ApMaterno, Empleados.Rut, Sueldos.idEmpl");
  else
    sql += QStringLiteral(" ORDER BY ApPaterno, Nombres, ApMaterno, Empleados.Rut, Sueldos.idEmpl");
  FillLista(sql);
}

void FrmEmitirLiq::FillLstEmplReliq() {
  const long mes = AnoMesSel();
  const long ord = LstCurItemData(cbOrd_);
  QString sql = QStringLiteral("SELECT ") + SqlNombreEmpl(false, QStringLiteral("Empleados"), ord == 2) +
                QStringLiteral(" as ApNombre, Empleados.idEmpl");
  sql += QStringLiteral(", Empleados.Regimen,Empleados.PorcRegAnt, Empleados.Activo, Resumen.AnoMes, ") +
         SqlNombreEmplNatural(false) + QStringLiteral(" as Nombre, Empleados.Rut");
  sql += QStringLiteral(
      " FROM (Reliquidacion as s INNER JOIN Empleados ON s.idEmpl = Empleados.idEmpl And  s.idEmpresa = "
      "Empleados.idEmpresa)"
      " LEFT JOIN Resumen ON s.idEmpresa = Resumen.idEmpresa And s.idEmpl = Resumen.idEmpl AND s.AnoMes = "
      "Resumen.AnoMes");
  sql += QStringLiteral(" WHERE s.idEmpresa=") + QString::number(gIdEmpresa) + QStringLiteral(" AND s.AnoMes=") +
         QString::number(mes) + QStringLiteral(" And s.FijoMes > 0");
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  if (ord == 1)
    sql += QStringLiteral(" ORDER BY ") +
           RutOrden() +
           QStringLiteral(", ApPaterno, Nombres, ApMaterno, s.idEmpl");
  else if (ord == 2)
    sql += QStringLiteral(" ORDER BY Nombres, ApPaterno, ApMaterno, Empleados.Rut, s.idEmpl");
  else
    sql += QStringLiteral(" ORDER BY ApPaterno, Nombres, ApMaterno, Empleados.Rut, s.idEmpl");
  FillLista(sql);
}

void FrmEmitirLiq::FillLista(const QString& sql) {
  cls_->Clear();
  cls_->FillCombo(gDbConn, sql, QStringLiteral("-1"), true, 0);
  LoadTramosAsigFam(gRegAnoMesEmpr);
  HabilitaBuscar(false);
  laNRec_->SetCaption(QString::number(cls_->ListCount()) + ' ');
}

void FrmEmitirLiq::SelTodas() {
  if (cls_->ListCount() == 0) return;
  const int r = MsgAviso(QStringLiteral("¿Desea seleccionar sólo las no generadas?"),
                         MsgStyle::YesNo | MsgStyle::Question);
  std::vector<bool> marcas(static_cast<std::size_t>(cls_->ListCount()), true);
  if (r == MsgResult::Yes) {
    int n = 0;
    for (int i = 0; i < cls_->ListCount(); ++i) {
      marcas[i] = cls_->List(i).endsWith(kMarcaSinLiq);
      if (marcas[i]) ++n;
    }
    lsEmpl_->SetSelectedRows(marcas);
    MsgAviso(QStringLiteral("Se seleccionaron ") + QString::number(n) + QStringLiteral(" trabajadores."),
             MsgStyle::Information);
  } else {
    lsEmpl_->SetSelectedRows(marcas);
  }
}

void FrmEmitirLiq::Accion(const std::function<void(FrmEmitirLiq&)>& hook) {
  if (!hook) {
    MsgNoDisponible();
    return;
  }
  hook(*this);
}

QString FrmEmitirLiq::LabelEmpl(int idx) const {
  return FmtNombrePropio(cls_->Matrix(6, idx)) + QStringLiteral(" (") +
         FmtRut(cls_->Matrix(7, idx).trimmed().toDouble()) + ')';
}

void FrmEmitirLiq::PreparaRegistro(int idx) {
  RegLiqEmpl& r = gRegLiqEmpl;
  r.idEmpl = static_cast<int32_t>(cls_->ItemData(idx).toLong());
  r.AnoMes = static_cast<int32_t>(AnoMesSel());
  r.GrabaResumen = true;
  r.Regimen = static_cast<uint8_t>(cls_->Matrix(2, idx).toInt());
  r.PorcRegAnt = TxtToDbl(cls_->Matrix(3, idx));
  r.EmplVigente = static_cast<uint8_t>(cls_->Matrix(4, idx).toInt());
}

bool FrmEmitirLiq::PrepLiqEmpl(int idx, const QHash<long, QStringList>* alertasMes) {
  if (cls_->ListCount() == 0) return false;
  const QString label = LabelEmpl(idx);
  gRegLiqEmpl.Nombre = label;
  PreparaRegistro(idx);
  if (gRegLiqEmpl.EmplVigente == 0) {
    const int r = MsgAviso(QStringLiteral("El empleado(a) ") + label + QStringLiteral(" no está vigente.") + kCrLf +
                               QStringLiteral("¿Desea continuar?"),
                           MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2);
    if (r != MsgResult::Yes) return false;
  }
  if (alertasMes) {
    MuestraAlertasEmpl(gRegLiqEmpl.idEmpl, alertasMes->value(gRegLiqEmpl.idEmpl));
    return true;
  }
  LoadAnoMesEmpr(AnoMesSel(), gRegAnoMesEmpr);
  if (!VaidaDatosGen()) return false;
  return ValidaDatosEmpl(gRegLiqEmpl.idEmpl, label, true);
}

bool FrmEmitirLiq::ValidaSeleccion() {
  if (cls_->ListCount() == 0) return false;
  const int cur = lsEmpl_->ListIndex() >= 0 ? lsEmpl_->ListIndex() : 0;
  PreparaRegistro(cur);
  LoadAnoMesEmpr(AnoMesSel(), gRegAnoMesEmpr);
  if (!VaidaDatosGen()) return false;
  // Every employee's data read at once, not three reads per employee.
  const auto datos = LeeChequeosMes(gRegLiqEmpl.AnoMes);
  for (int i = 0; i < cls_->ListCount(); ++i) {
    if (!lsEmpl_->Selected(i)) continue;
    const QString label = LabelEmpl(i);
    gRegLiqEmpl.idEmpl = static_cast<int32_t>(cls_->ItemData(i).toLong());
    gRegLiqEmpl.Nombre = label;
    const auto d = datos.find(gRegLiqEmpl.idEmpl);
    if (!ValidaDatosEmpl(gRegLiqEmpl.idEmpl, label, false,
                         d != datos.end() ? d->second : DatosChequeoEmpl{})) {
      lsEmpl_->SetListIndex(i);
      lsEmpl_->scrollToItem(lsEmpl_->item(i));
      return false;
    }
  }
  return true;
}

void FrmEmitirLiq::PoneEnCurso(bool enCurso) {
  enCurso_ = enCurso;
  for (QWidget* w : std::initializer_list<QWidget*>{cbAno_, cbMes_, cbCCosto_, cbOrd_, ckReliq_, btBuscar_, lsEmpl_,
                                                    btSel_, btGenLiq_, btPrt_, btPrtAll_, btPrtCheque_, btEfectivo_,
                                                    btCerrar_})
    w->setEnabled(!enCurso);
  if (!enCurso) HabilitaBuscar(false);
}

void FrmEmitirLiq::reject() {
  if (enCurso_) return;
  QDialog::reject();
}

void FrmEmitirLiq::closeEvent(QCloseEvent* e) {
  if (enCurso_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void FrmEmitirLiq::GenLiq() {
  // The button is disabled without the privilege; the run checks it itself.
  if (!ChkPrivUsuario(PrivEmitirLiq)) {
    MsgAviso(QStringLiteral("Este usuario no tiene privilegio para emitir liquidaciones de sueldo."),
             MsgStyle::Exclamation);
    return;
  }
  const long mes = AnoMesSel();
  // A closed month is changed only by a user the closed-month guard releases.
  if (ChkMesCerradoEmpr(gIdEmpresa, mes, false)) {
    MsgAviso(QStringLiteral("El mes ") + FmtAnoMes(mes, 1) +
                 QStringLiteral(" está cerrado: para re-generar sus liquidaciones se necesita el privilegio \"") +
                 PrivUsuarioCaption(PrivMesesCerrados).trimmed() + QStringLiteral("\"."),
             MsgStyle::Exclamation);
    return;
  }
  // Closed now (the user may re-issue it): the warning about closed months
  // is asked whatever the month, and only then may the run rewrite it. A
  // close after this point stops the run.
  const bool cerrado = MesEstaCerrado(gIdEmpresa, mes);
  // A lost connection was told once by the database layer; the month's state
  // could not be read, so nothing is asked.
  if (ConexionPerdida()) return;
  int r;
  if (mes >= gAnoMesActual && !cerrado)
    r = MsgAviso(QStringLiteral("¿ Desea generar las liquidaciones de sueldo para todos los empleados seleccionados, "
                                "sin imprimirlas ?"),
                 MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2);
  else
    r = PreguntaReGenerarLiq() ? MsgResult::Yes : MsgResult::No;
  if (r != MsgResult::Yes) return;
  if (lsEmpl_->SelCount() == 0) {
    MsgAviso(QStringLiteral("Debe seleccionar al menos un trabajador."), MsgStyle::Information);
    return;
  }
  PoneEnCurso(true);
  auto progresoAnt = gLiqProgreso;
  // The window is repainted and answers ten times a second, between
  // employees or inside a long calculation (many reliquidations); not after
  // every employee: a repaint costs as much as a payslip.
  QElapsedTimer desdeCede;
  desdeCede.start();
  const auto cedeCada = [&desdeCede] {
    if (desdeCede.elapsed() < 100) return;
    QCoreApplication::processEvents();
    desdeCede.restart();
  };
  gLiqProgreso = cedeCada;
  int procesadas = 0, fallidas = 0, hechas = 0;
  {
    CursorEspera reloj;
    QCoreApplication::processEvents();
    if (ValidaSeleccion()) {
      AvisoSinFeriadosAno(mes / 100);
      const int n = cls_->ListCount();
      // Every failed employee counts; every fifth the user chooses whether to go on.
      auto falla = [&fallidas] {
        ++fallidas;
        if (fallidas % 5 != 0) return true;
        return MsgAviso(QStringLiteral("Lleva ") + QString::number(fallidas) +
                            QStringLiteral(" liquidaciones con errores.") + kCrLf +
                            QStringLiteral("¿ Desea continuar el proceso ?"),
                        MsgStyle::YesNo | MsgStyle::Question) == MsgResult::Yes;
      };
      // A month closed meanwhile, a lost connection, a month whose state
      // could not be read or a full disk ends the run (ReEmisionCorta): the
      // remaining employees would fail alike, one box each.
      ReEmisionFalla corte = ReEmisionFalla::Ninguna;
      // The month's values are read once for the run (the checks above made
      // sure the month has them).
      ValoresMesLiq valores;
      const ValoresMesLiq* vm = LeeValoresMesLiq(static_cast<int32_t>(mes), valores) ? &valores : nullptr;
      const QHash<long, QStringList> alertas = LeeAlertasMes(mes);
      // Next month's payslips that the carry of a negative net pay deleted:
      // said once at the end, with their count.
      AvisoArrastreRun borradas;
      // The current row follows the run ten times a second (moving it for every
      // employee would repaint the list each time); a failed employee and the
      // last one processed are made current.
      QElapsedTimer desdeFila;
      int ultima = -1;
      for (int i = 0; i < n; ++i) {
        if (!lsEmpl_->Selected(i)) continue;
        if (ultima < 0 || desdeFila.elapsed() >= 100) {
          lsEmpl_->SetListIndex(i);
          desdeFila.start();
        }
        ultima = i;
        ++procesadas;
        bool sigue = true;
        ReEmisionFalla motivo = ReEmisionFalla::Otra;
        if (!PrepLiqEmpl(i, &alertas)) {
          if (ConexionPerdida()) motivo = ReEmisionFalla::SinConexion;
        } else if (ReEmiteLiqEmpl(gRegLiqEmpl, windowTitle(), &motivo, vm, cerrado)) {
          ++hechas;
          lsEmpl_->SetSelected(i, false);
          QString t = cls_->List(i);
          if (t.endsWith(kMarcaSinLiq)) cls_->SetList(i, t.left(t.size() - kMarcaSinLiq.size()));
        }
        // What the carry deleted counts once the employee is stored; else it
        // was rolled back with him.
        if (motivo == ReEmisionFalla::Ninguna)
          borradas.Confirma();
        else
          borradas.Descarta();
        if (ReEmisionCorta(motivo)) {
          corte = motivo;
          break;
        }
        if (motivo != ReEmisionFalla::Ninguna) {
          lsEmpl_->SetListIndex(i);
          sigue = falla();
        }
        laNRec_->SetCaption(QString::number(i + 1) + QStringLiteral("/ ") + QString::number(n));
        cedeCada();
        if (!sigue) break;
      }
      QCoreApplication::processEvents();
      if (ultima >= 0) lsEmpl_->SetListIndex(ultima);
      if (corte != ReEmisionFalla::Ninguna) {
        MsgAviso(MsgCorteLiq(corte, mes, hechas), MsgStyle::Exclamation);
        borradas.Muestra();
      } else {
        laNRec_->SetCaption(QString::number(n));
        if (fallidas > 0)
          MsgAviso(fallidas == 1 ? QStringLiteral("Se detectó 1 liquidación con observaciones.")
                                 : QStringLiteral("Se detectaron ") + QString::number(fallidas) +
                                       QStringLiteral(" liquidaciones con observaciones."),
                   MsgStyle::Information);
        borradas.Muestra();
        if (hechas > 0)
          MsgAviso(QStringLiteral("Recuerde que debe imprimir las liquidaciones generadas."), MsgStyle::Information);
        else if (procesadas == 0)
          MsgAviso(QStringLiteral("No hay empleados seleccionados."), MsgStyle::Exclamation);
      }
    }
  }
  gLiqProgreso = progresoAnt;
  PoneEnCurso(false);
}

int ShowFrmEmitirLiq(QWidget* parent) {
  FrmEmitirLiq f(parent);
  return f.exec();
}

QString FrmEmitirLiq::TextoMes() const { return cbMes_->Text() + ' ' + cbAno_->Text(); }
