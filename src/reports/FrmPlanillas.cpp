/*
 * Two modal windows, one for pension funds (AFP) and one for health institutions (Isapres), share
 * the frame built by FrmPlanillaBase: month and year combos, the institution list, "Ver", "Cerrar"
 * and a locked box for the output path. Choosing a month or year calls the subclass's FillLista,
 * which fills the list with the institutions of the open company that have employees in that
 * period. "Ver" asks the subclass for a PlanillaMiembro, which holds the template names, the
 * employee query and a per-row writer lambda, and hands it to GenPlanillaXls with the selected
 * yyyymm. FormLoad must run before exec so that the combos hold a period.
 */
#include "FrmPlanillas.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>

#include "AppState.h"
#include "Controls.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "EmplSel.h"
#include "FechaTxt.h"
#include "FormBuilder.h"
#include "FrmReporte.h"
#include "FrmResIsapAFP.h"
#include "LstUtil.h"
#include "Msg.h"
#include "PayrollCombos.h"
#include "Rut.h"
#include "TxtPayroll.h"
#include "XlsEmpr.h"

namespace {

// Shared by both windows' notes, so the wording is kept in one place.
const char* const kNotaSumas =
    "Las planillas incluyen sumas de datos, verifique que los rangos incluya todos los datos necesarios. Pueden haber "
    "datos que no se incluyen en estas planillas y que sólo se incluyen en la generación de archivos.";

// Turns a serial date into dd/mm/yyyy text; only the movement dates of the AFP rows use it.
QString FechaTxt(double serial) { return FmtDatePattern(serial, QStringLiteral("dd/mm/yyyy")); }

}  // namespace

FrmPlanillaBase::FrmPlanillaBase(QWidget* parent, const QString& name, const QString& caption, const QString& listName,
                                 const QStringList& notas, bool conNoPago)
    : QDialog(parent) {
  setObjectName(name);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  FormBuilder fb(this, caption, FormBuilder::ButtonsRight);
  fb.BeginFrame(QStringLiteral("Frame1"), QString());
  fb.BeginRow();
  cbMes_ = fb.Combo(QStringLiteral("cb_Mes"), QStringLiteral("Mes:"));
  cbAno_ = fb.Combo(QStringLiteral("cb_Ano"), QStringLiteral("Año:"));
  fb.EndRow();
  fb.EndFrame();
  lista_ = fb.List(listName, QString());
  // Only the AFP window passes conNoPago true, so chNoPago_ stays null in the Isapre window.
  // FrmPlanillaAFP::Miembro reads it without a null check and relies on this.
  if (conNoPago) chNoPago_ = fb.Check(QStringLiteral("Ch_DecNoPago"), QStringLiteral("Declaración y no pago"));
  for (const QString& n : notas) {
    Label* l = fb.Lbl(QString(), n);
    l->setWordWrap(true);
    l->SetForeColor(0x800000);  // dark blue (BGR)
  }
  txFn_ = fb.Text(QStringLiteral("tx_Fn"), QString());
  txFn_->SetLocked(true);
  btOk_ = fb.Button(QStringLiteral("bt_Ok"), QStringLiteral("Ver"), FormBuilder::Default);
  CommandButton* cerrar = fb.Button(QStringLiteral("bt_Cerrar"), QStringLiteral("Cerrar"), FormBuilder::Cancel);
  resize(520, 420);
  // Binds the ClsCombo wrapper to the list, so that FillCombo, ListIndex and ItemData work on
  // lista_.
  combo_.SetControl(lista_);
  connect(cbMes_, &ComboBox::Click, this, [this] { FillLista(); });
  connect(cbAno_, &ComboBox::Click, this, [this] { FillLista(); });
  connect(btOk_, &CommandButton::Click, this, [this] { BtOkClick(); });
  connect(cerrar, &CommandButton::Click, this, [this] { reject(); });
  // Any new choice of institution clears "Declaración y no pago", so the option has to be ticked
  // again for each institution.
  if (chNoPago_) connect(lista_, &ListBox::Click, this, [this] { chNoPago_->SetValue(0); });
}

void FrmPlanillaBase::FormLoad() {
  // The default month is the last two digits of the working period gAnoMesActual, and today's
  // month when that period is not set.
  FillCbMeses(cbMes_, int16_t(gAnoMesActual > 0 ? gAnoMesActual % 100 : QDate::currentDate().month()));
  FillCbAnoEmpr(cbAno_, -1, 0);
  LoadXlsExtInfo();
  // An open command of four characters or fewer counts as missing. "Ver" then stays disabled for
  // the life of the window, because nothing enables it again.
  if (gXlsExtInfo.OpenCmd.size() <= 4) {
    MsgAviso(QStringLiteral("No hay un programa definido para abrir archivos con extensión .xls o .xlsx."),
             MsgStyle::Exclamation);
    btOk_->setEnabled(false);
  }
}

// Builds yyyymm from the item data of both combos. Year Y with month 7 gives Y*100+7. With nothing
// selected, both default to -1 and the result is -101, which matches no period.
long FrmPlanillaBase::AnoMesSel() const { return LstCurItemDataDef(cbAno_, -1) * 100 + LstCurItemDataDef(cbMes_, -1); }

void FrmPlanillaBase::BtOkClick() {
  // The rights may have changed since the window opened: "Ver" writes the
  // workbook, so it checks them itself.
  if (!ChkAbreReporte()) return;
  // With no institution chosen, "Ver" does nothing.
  if (combo_.ListIndex() < 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The button is disabled and events are processed so that the wait cursor and the greyed button
  // paint before the long work starts. This also keeps a second click from starting a second
  // workbook.
  btOk_->setEnabled(false);
  QCoreApplication::processEvents();
  const PlanillaMiembro m = Miembro();
  // GenPlanillaXls reports the path of its output through the callback, which shows it in tx_Fn.
  // Its result is kept for UltimoResultado.
  ultimo_ = GenPlanillaXls(m, AnoMesSel(), [this](const QString& p) { txFn_->SetText(p); });
  btOk_->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- AFP

FrmPlanillaAFP::FrmPlanillaAFP(QWidget* parent)
    : FrmPlanillaBase(parent, QStringLiteral("FrmPlanillaAFP"), QStringLiteral("Planillas A.F.P."), QStringLiteral("Ls_Afp"),
                      {QStringLiteral("Sólo se incluyen los empleados que ya tienen emitida su liquidación."),
                       QString::fromUtf8(kNotaSumas),
                       QStringLiteral("En el caso de estar acogido a la ley 21227, se suma la cotización normal y la de la "
                                      "ley 21227, lo mismo se hace con los imponibles.")},
                      true) {}

// Lists each AFP at most once (DISTINCT) that appears in the company's EmplHist for the selected
// period, ordered by name. The item data is idAfp, which Miembro later uses as the key.
void FrmPlanillaAFP::FillLista() {
  combo_.Clear();
  combo_.FillCombo(gDbConn,
                   QStringLiteral("SELECT DISTINCT AFP.Afp as Afp, AFP.idAfp, AFP.ArchPago, AFP.ArchNoPago"
                                  " FROM AFP INNER JOIN EmplHist as eh ON AFP.idAFP=eh.idAFP WHERE eh.idEmpresa=") +
                       QString::number(gIdEmpresa) + QStringLiteral(" AND eh.AnoMes=") + QString::number(AnoMesSel()) +
                       QStringLiteral(" ORDER BY AFP.Afp"),
                   QStringLiteral("-1"), false, 0);
  // Refilling the list also clears the no-payment option, as a click on the list does.
  if (chNoPago_) chNoPago_->SetValue(0);
}

PlanillaMiembro FrmPlanillaAFP::Miembro() const {
  PlanillaMiembro m;
  // The no-payment choice changes the file, the base template and the "NP" prefix together, so the
  // three always describe the same kind of workbook.
  const bool noPago = chNoPago_->Value() != 0;
  const long anoMes = AnoMesSel();
  m.Institucion = combo_.List(combo_.ListIndex());
  m.Archivo = noPago ? combo_.Matrix(3) : combo_.List2();
  m.Base = noPago ? QStringLiteral("NPPlanillaBaseAFP.xlsx") : QStringLiteral("PlanillaBaseAFP.xlsx");
  m.Prefijo = noPago ? QStringLiteral("NP") : QString();
  m.Aviso = QStringLiteral("No existe una planilla específica para esta AFP, se usará la planilla base '") + m.Base +
            QStringLiteral("'.");
  m.ExigePlantilla = true;
  m.AgregaAbierto = true;
  m.ExigeUF = true;
  // The selected institution's id is read as a number and formatted back, so only digits enter the
  // SQL.
  const QString key = QString::number(combo_.ItemData().toLong());
  // Takes employees whose pension fund or unemployment-insurance fund (idAFPSegCes) is the chosen
  // AFP. Only employees with a Sueldos row for the month and NoLibroRemu=0 are included, in
  // surname order and then by RUT.
  m.Sql = QStringLiteral("SELECT Empleados.Rut, r.idEmpl, ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
          QStringLiteral(", r.ImponPrev as ImpAFP, r.AFP as CotObli, r.AFPCuenta2, r.SegCes, r.SegCesEmpl as SegCesEmpr, "
                         "r.CotSisEmpr, EmplHist.idAFP, r.ImponSegCes, r.ImponAfp21227, r.ImponSC21227, r.CotAfp21227, "
                         "r.CotSIS21227, r.CotSCesTrab21227, r.CotSCesEmpr21227"
                         " FROM ((Resumen as r INNER JOIN Sueldos ON r.idEmpl=Sueldos.idEmpl AND r.idEmpresa=Sueldos.idEmpresa "
                         "AND r.AnoMes=Sueldos.AnoMes)"
                         " INNER JOIN EmplHist ON r.idEmpl=EmplHist.idEmpl AND r.idEmpresa=EmplHist.idEmpresa AND "
                         "r.AnoMes=EmplHist.AnoMes)"
                         " INNER JOIN Empleados ON r.idEmpl=Empleados.idEmpl And r.idEmpresa=Empleados.idEmpresa"
                         " WHERE r.idEmpresa=") +
          QString::number(gIdEmpresa) + QStringLiteral(" AND r.AnoMes=") + QString::number(anoMes) +
          QStringLiteral(" AND (EmplHist.idAFP=") + key + QStringLiteral(" Or EmplHist.idAFPSegCes=") + key +
          QStringLiteral(") AND Empleados.NoLibroRemu=0") +
          SqlEmplVisibles({.empl = QStringLiteral("Empleados"), .ccosto = QStringLiteral("r")}) +
          QStringLiteral(" ORDER BY Empleados.ApPaterno,Empleados.ApMaterno,Empleados.Nombres, ") +
          SqlRutOrden(QStringLiteral("Empleados.Rut"));
  m.CeldaTitulo = QStringLiteral("NombreAFP");
  m.TextoTitulo = ConPalabra(QStringLiteral("AFP"), m.Institucion);
  m.TituloPrimero = true;
  // Called once per employee row of the query. anoMes is captured by value, so the lambda does not
  // depend on the window after Miembro returns.
  m.EscribeFila = [anoMes](XlsxBook& b, const RsPtr& rs, int page, int row) {
    PlanillaCeldaTxt(b, QStringLiteral("RutEmpl"), page, row, FmtRut(FldVal(rs, QStringLiteral("Rut")).toString().toDouble()));
    PlanillaCeldaTxt(b, QStringLiteral("NomEmpl"), page, row, FldVal(rs, QStringLiteral("Nombre")).toString());
    // Taxable pay and the mandatory contribution are written only when the row has a pension fund
    // id above 0. A row that matched only through the unemployment-insurance fund still gets its
    // SIS, savings and insurance cells.
    if (FldNum(rs, "idAFP") > 0) {
      // Each amount adds the normal figure and the one under law 21227. For example, ImpAFP 500000
      // with ImponAfp21227 100000 writes 600000.
      PlanillaCeldaNum(b, QStringLiteral("ImpRemu"), page, row, FldNum(rs, "ImpAFP") + FldNum(rs, "ImponAfp21227"));
      PlanillaCeldaNum(b, QStringLiteral("CotObli"), page, row, FldNum(rs, "CotObli") + FldNum(rs, "CotAfp21227"));
    }
    PlanillaCeldaNum(b, QStringLiteral("Sis"), page, row, FldNum(rs, "CotSisEmpr") + FldNum(rs, "CotSIS21227"));
    PlanillaCeldaNum(b, QStringLiteral("Ahorr"), page, row, FldNum(rs, "AFPCuenta2"));
    PlanillaCeldaNum(b, QStringLiteral("RemuImpCS"), page, row, FldNum(rs, "ImponSegCes") + FldNum(rs, "ImponSC21227"));
    PlanillaCeldaNum(b, QStringLiteral("SegCes"), page, row, FldNum(rs, "SegCes") + FldNum(rs, "CotSCesTrab21227"));
    PlanillaCeldaNum(b, QStringLiteral("CotiEmpl"), page, row,
                     FldNum(rs, "SegCesEmpr") + FldNum(rs, "CotSCesEmpr21227"));
    // The employee's latest movement of the month.
    RsPtr mv = OpenRs(gDbConn,
                      QStringLiteral("SELECT TipoMov, Desde, Hasta FROM MovPersonal WHERE idEmpl=") +
                          QString::number(long(FldNum(rs, "idEmpl"))) + QStringLiteral(" And idEmpresa=") +
                          QString::number(gIdEmpresa) + QStringLiteral(" And AnoMes=") + QString::number(anoMes) +
                          QStringLiteral(" ORDER BY Desde Desc"),
                      true, QStringLiteral("XlsMovPersonal"));
    // If the movement query cannot be opened, the row keeps its amounts and simply has no movement
    // cells.
    if (!mv) return;
    if (!mv->Eof()) {
      PlanillaCeldaTxt(b, QStringLiteral("CodMovPers"), page, row, QString::number(long(FldNum(mv, "TipoMov"))));
      PlanillaCeldaTxt(b, QStringLiteral("FIngreso"), page, row, FechaTxt(FldNum(mv, "Desde")));
      // A Hasta of 0 or below leaves the end date cell empty.
      if (FldNum(mv, "Hasta") > 0)
        PlanillaCeldaTxt(b, QStringLiteral("FTermino"), page, row, FechaTxt(FldNum(mv, "Hasta")));
    }
    CloseRs(mv);
  };
  return m;
}

// ---------------------------------------------------------------- Isapre

FrmPlanillaIsapres::FrmPlanillaIsapres(QWidget* parent)
    : FrmPlanillaBase(parent, QStringLiteral("FrmPlanillaIsapres"), QStringLiteral("Planillas Isapres"),
                      QStringLiteral("Ls_Isapres"),
                      {QStringLiteral("Sólo se incluyen los empleados que ya emitida su  liquidación."),
                       QString::fromUtf8(kNotaSumas)},
                      false) {}

// Isapres with rows in IsapreEmp for the company and period, ordered by name and id. idIsapre 1 is
// left out of the list.
void FrmPlanillaIsapres::FillLista() {
  combo_.Clear();
  combo_.FillCombo(gDbConn,
                   QStringLiteral("SELECT DISTINCT Isapres.Isapre, Isapres.idIsapre, Isapres.Archivo"
                                  " FROM Isapres INNER JOIN IsapreEmp ON Isapres.idIsapre=IsapreEmp.idIsapre"
                                  " WHERE IsapreEmp.idEmpresa=") +
                       QString::number(gIdEmpresa) + QStringLiteral(" AND Isapres.idIsapre<>1 AND IsapreEmp.AnoMes=") +
                       QString::number(AnoMesSel()) + QStringLiteral(" ORDER BY Isapres.Isapre, Isapres.idIsapre"),
                   QStringLiteral("-1"), false, 0);
}

PlanillaMiembro FrmPlanillaIsapres::Miembro() const {
  PlanillaMiembro m;
  m.Institucion = combo_.List(combo_.ListIndex());
  m.Archivo = combo_.List2();
  m.Base = QStringLiteral("PlanillaBaseIsapre.xlsx");
  m.Aviso = QStringLiteral("No existe una planilla específica para esta Isapre, se usará la planilla base '") + m.Base +
            QStringLiteral("'.");
  const QString key = QString::number(combo_.ItemData().toLong());
  // Employees linked to the chosen Isapre in IsapreEmp for the month, excluding those with
  // NoLibroRemu set. Unlike the AFP query there is no join to Sueldos.
  m.Sql = QStringLiteral("SELECT Rut,") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
          QStringLiteral(",Resumen.ImponPrev,Resumen.Isapre,Resumen.AdicIsapre, Resumen.CotSalud21227 "
                         " FROM ((Resumen"
                         " INNER JOIN IsapreEmp ON Resumen.idEmpresa=IsapreEmp.idEmpresa And Resumen.idEmpl=IsapreEmp.idEmpl "
                         "AND Resumen.AnoMes=IsapreEmp.AnoMes)"
                         " INNER JOIN Empleados ON Resumen.idEmpresa=Empleados.idEmpresa And Resumen.idEmpl=Empleados.idEmpl)"
                         " WHERE Resumen.idEmpresa=") +
          QString::number(gIdEmpresa) + QStringLiteral(" AND Resumen.AnoMes=") + QString::number(AnoMesSel()) +
          QStringLiteral(" AND IsapreEmp.idIsapre=") + key + QStringLiteral(" AND Empleados.NoLibroRemu=0") +
          SqlEmplVisibles({.empl = QStringLiteral("Empleados"), .ccosto = QStringLiteral("Resumen")}) +
          QStringLiteral(" ORDER BY ApPaterno,ApMaterno,Nombres, ") + SqlRutOrden(QStringLiteral("Empleados.Rut"));
  m.CeldaTitulo = QStringLiteral("NombreIsapre");
  m.TextoTitulo = ConPalabra(QStringLiteral("Isapre"), m.Institucion);
  m.TituloPrimero = false;
  m.EscribeFila = [](XlsxBook& b, const RsPtr& rs, int page, int row) {
    PlanillaCeldaTxt(b, QStringLiteral("RutEmpl"), page, row, FmtRut(FldVal(rs, QStringLiteral("Rut")).toString().toDouble()));
    PlanillaCeldaTxt(b, QStringLiteral("NomEmpl"), page, row, FldVal(rs, QStringLiteral("Nombre")).toString());
    PlanillaCeldaNum(b, QStringLiteral("ImpRemu"), page, row, FldNum(rs, "ImponPrev"));
    // The base contribution is the Isapre total without its additional part, plus the law 21227
    // amount. Isapre 100000, AdicIsapre 20000 and CotSalud21227 5000 write Coti 85000 and CotAdic
    // 20000, so the additional amount is not counted twice.
    PlanillaCeldaNum(b, QStringLiteral("Coti"), page, row,
                     FldNum(rs, "Isapre") - FldNum(rs, "AdicIsapre") + FldNum(rs, "CotSalud21227"));
    PlanillaCeldaNum(b, QStringLiteral("CotAdic"), page, row, FldNum(rs, "AdicIsapre"));
  };
  return m;
}

// Returns 0 when the reports privilege is refused. Otherwise it returns 1 after the modal window
// closes, whatever the user did in it.
int ShowFrmPlanillaAFP(QWidget* parent) {
  if (!ChkAbreReporte()) return 0;
  FrmPlanillaAFP f(parent);
  f.FormLoad();
  f.exec();
  return 1;
}

int ShowFrmPlanillaIsapres(QWidget* parent) {
  if (!ChkAbreReporte()) return 0;
  FrmPlanillaIsapres f(parent);
  f.FormLoad();
  f.exec();
  return 1;
}
