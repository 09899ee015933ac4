/*
 * Maps menu entry names to functions that open the matching window and return its result. It also
 * installs the std::function hooks through which windows of other layers reach the windows reached
 * from here. RouteTable holds the fixed pairs, and Routes copies them once into a hash that
 * MainRouteOf reads and SetMainRoute changes at run time. The Install functions assign the hooks,
 * and two of them also run during static start-up through the kCompanyForms and kIndicadoresHooks
 * initialisers. Each hook those two assign that is defined in this file is defined above its
 * initialiser, so it is already constructed when assigned. Every route in the table passes
 * gFrmMain to the window it opens.
 */
#include "MainRoutes.h"

#include <QApplication>
#include <QHash>
#include <utility>
#include <vector>

#include "FrmAsientoContable.h"
#include "FrmTrCCostosAdv.h"
#include "FrmPartCCostos.h"
#include "FrmCCostos.h"
#include "FrmConfigCheque.h"
#include "FrmConfigEmpr.h"
#include "FrmEmpContab.h"
#include "FrmEmpVK.h"
#include "FrmVKCertif.h"
#include "FrmEmpresa.h"
#include "FrmListaEmpl.h"
#include "FrmEmpresas.h"
#include "FrmListaEmpr.h"
#include "FrmEmailAccount.h"
#include "FrmFunes.h"
#include "XData.h"
#include "FrmRepError.h"
#include "DownLast.h"
#include "FrmLRemuneraciones.h"
#include "FrmEmitirLiq.h"
#include "FrmPrepararDatos.h"
#include "FrmIngresoMin.h"
#include "FrmImport.h"
#include "FrmImpEmpresa.h"
#include "FrmImpEmpresaAcc.h"
#include "FrmLreDT.h"
#include "FrmContrMasiv.h"
#include "FrmPrevired.h"
#include "FrmGenFCaja.h"
#include "FrmMovPersonal.h"
#include "FrmNomina.h"
#include "FrmDJ1802.h"
#include "FrmEmpresaMes.h"
#include "FrmListaCodigos.h"
#include "FrmParamZonas.h"
#include "FrmReOpen.h"
#include "FrmRegiones.h"
#include "FrmValMens.h"
#include "FrmImpuesto.h"
#include "FrmAsigFam.h"
#include "FrmComiAFP.h"
#include "Indicadores.h"
#include "FrmPlanillas.h"
#include "FrmPlanillaMensual.h"
#include "FrmCertifSueldos.h"
#include "FrmResIsapAFP.h"
#include "FrmResRemuAct.h"
#include "FrmVacaciones.h"
#include "FrmRepNoTrab.h"
#include "FrmDiferGratif.h"
#include "FrmRepBonos.h"
#include "FrmRepEmpleados.h"
#include "FrmFiltroEmpleados.h"
#include "FrmFecVenc.h"
#include "FrmRepLicencias.h"
#include "FrmRepCCostosAdv.h"
#include "FrmEmplCCAdv.h"
#include "FrmFiniquitados.h"
#include "FrmAnexoAPV.h"
#include "FrmAnexoCaja.h"
#include "FrmAnexoINP.h"
#include "FrmAnexoMutual.h"
#include "FrmRepRenta.h"
#include "FrmResumenSueldos.h"
#include "FrmSueldos.h"
#include "FrmBonos.h"
#include "FrmBonosCentr.h"
#include "FrmIsapreEmpl.h"
#include "FrmAnticipo.h"
#include "FrmPrestamo.h"
#include "FrmDiasLibres.h"
#include "FrmLicencias.h"
#include "FrmCargasRetroactivas.h"
#include "FrmAsistencia.h"
#include "FrmDomingo.h"
#include "FrmPorcAPVC.h"
#include "FrmPorcAPVI.h"
#include "FrmPorcAfilVoluntario.h"
#include "FrmPorcCuenta2.h"
#include "FrmDescuentos.h"
#include "FrmCredCajaComp.h"
#include "FrmAlertas.h"
#include "FrmCalcBonoAjuste.h"
#include "FrmReliquidaciones.h"
#include "FrmRepDifReliq.h"
#include "FrmEfectivo.h"
#include "FrmTiposBono.h"
#include "DetalleMes.h"
#include "EmplCompartido.h"
#include "FrmFichaSueldo.h"
#include "FrmVacaProp.h"
#include "FrmFiniquito.h"
#include "FrmSindicat.h"
#include "FrmSucursales.h"
#include "FrmFestivos.h"
#include "FrmUsuarios.h"
#include "FrmAntecedConducir.h"
#include "FrmAccidenteTrab.h"
#include "FrmExamenMutual.h"
#include "FrmCapacitacion.h"
#include "FrmHistorialEmpresa.h"
#include "FrmGrupoFamiliar.h"
#include "FrmAdicEmpl.h"
#include "FrmNivelEstudios.h"
#include "DocRtf.h"
#include "FrmCertificados.h"
#include "FrmFieldDocum.h"
#include "FrmPlantillasDocs.h"
#include "FrmPrtDoc.h"
#include "FrmPrtFoliacion.h"
#include "MainLink.h"

namespace {
// Entry -> form. Add one line per form as it is built.
const std::vector<std::pair<const char*, MainRoute>>& RouteTable() {
  // The function-local static is built on the first call only. Lookups compare names exactly, so a
  // name must match the entry name callers use, including suffixes such as "(0)" and "(1)" that
  // pick a variant of one window.
  static const std::vector<std::pair<const char*, MainRoute>> table = {
      {"MC_Usuarios",
       [] {
         // ShowFrmUsuarios returns nothing, so this route always reports 0.
         ShowFrmUsuarios(gFrmMain);
         return 0;
       }},
      {"MC_Mail", [] { return static_cast<int>(OpenMailAccountWindow(gFrmMain)); }},
      {"MC_PrtCheque", [] { return ShowFrmConfigCheque(gFrmMain); }},
      {"MR_LRemu", [] { return OpenLibroRemu(gFrmMain, false); }},
      {"MR_LRemuRes", [] { return OpenLibroRemu(gFrmMain, true); }},
      {"MR_PlanillaMes", [] { return ShowFrmPlanillaMensual(gFrmMain); }},
      {"ME_Config", [] { return ShowFrmConfigEmpr(gFrmMain); }},
      {"ME_CCostos", [] { return ShowFrmCCostos(gFrmMain); }},
      {"ME_ListEmp", [] { return ShowFrmEmpresas(gFrmMain); }},
      {"ME_Contab",
       [] {
         // A company is created from accounting data only when FGetEmprContab returns 1. Any other
         // result makes the route return 2 without opening FrmEmpresa.
         EmpresaDatosRec datos;
         if (FrmEmpContab::FGetEmprContab(datos, gFrmMain) != 1) return 2;
         int r = 2;
         FrmEmpresa::FNewFromContab(datos, r, gFrmMain);
         return r;
       }},
      {"ME_EmpVK",
       [] {
         // Follows the same two-step flow as ME_Contab, with the company picked by
         // FrmEmpVK::FGetEmpresa and built by FNewFromVk.
         EmpresaDatosRec datos;
         if (FrmEmpVK::FGetEmpresa(datos, gFrmMain) != 1) return 2;
         int r = 2;
         FrmEmpresa::FNewFromVk(datos, r, gFrmMain);
         return r;
       }},
      {"MP_Export2VKCert", [] { return ShowFrmVKCertif(gFrmMain); }},
      {"MP_ProcFunes", [] { return FrmFunes(gFrmMain).exec(); }},
      {"ME_Sindicatos", [] { return ShowFrmSindicat(gFrmMain); }},
      {"ME_Sucursales", [] { return ShowFrmSucursales(gFrmMain); }},
      {"MM_Festivos", [] { return ShowFrmFestivos(gFrmMain); }},
      {"MP_EmitirLiq", [] { return ShowFrmEmitirLiq(gFrmMain); }},
      {"MP_Preparar", [] { return ShowFrmPrepararDatos(gFrmMain); }},
      {"MP_ExpPrevired", [] { return ShowFrmPrevired(gFrmMain, QStringLiteral("PREVIRED")); }},
      {"MP_ExpDT", [] { return ShowFrmPrevired(gFrmMain, QStringLiteral("DT")); }},
      {"MP_ExpCAndes", [] { return ShowFrmGenFCaja(gFrmMain, FondoCaja::LosAndes); }},
      {"MP_ExpCAraucana", [] { return ShowFrmGenFCaja(gFrmMain, FondoCaja::LaAraucana); }},
      {"MP_ExpLRE", [] { return ShowFrmLreDT(gFrmMain); }},
      {"MP_IngresoMin", [] { return ShowFrmIngresoMin(gFrmMain); }},
      {"MP_ContrMasiv", [] { return ShowFrmContrMasiv(gFrmMain); }},
      {"MP_Importar", [] { return ShowFrmImport(gFrmMain); }},
      {"ME_ImportEmpr", [] { return ShowFrmImpEmpresa(gFrmMain); }},
      {"ME_ImportEmprAcc", [] { return ShowFrmImpEmpresaAcc(gFrmMain); }},
      {"MH_RepErr", [] { return ShowFrmRepError(gFrmMain); }},
      {"MM_AFP", [] { return ShowFrmLista(CatLista::Afp, gFrmMain); }},
      {"MM_Isapre", [] { return ShowFrmLista(CatLista::Isapre, gFrmMain); }},
      {"MM_Cajas", [] { return ShowFrmLista(CatLista::Cajas, gFrmMain); }},
      {"MM_APV", [] { return ShowFrmLista(CatLista::APV, gFrmMain); }},
      {"MM_Mutual", [] { return ShowFrmLista(CatLista::Mutual, gFrmMain); }},
      {"MM_ExCajaReg", [] { return ShowFrmLista(CatLista::ExCajaReg, gFrmMain); }},
      {"MM_SegCovid", [] { return ShowFrmLista(CatLista::SegsCovid, gFrmMain); }},
      {"MM_Bancos", [] { return ShowFrmLista(CatLista::Bancos, gFrmMain); }},
      {"MM_Zonas", [] { return ShowFrmLista(CatLista::Zonas, gFrmMain); }},
      {"MM_Paises", [] { return ShowFrmLista(CatLista::Paises, gFrmMain); }},
      {"MM_Regiones", [] { return ShowFrmRegiones(gFrmMain); }},
      {"MM_ParamZonas", [] { return ShowFrmParamZonas(gFrmMain); }},
      {"MM_UF", [] { return ShowFrmValMens(gFrmMain); }},
      {"MD_Impuesto", [] { return ShowFrmImpuesto(gFrmMain); }},
      {"MM_AsigFam", [] { return ShowFrmAsigFam(gFrmMain); }},
      {"MD_ComisionAFP", [] { return ShowFrmComiAFP(gFrmMain); }},
      {"ME_InfoMens", [] { return ShowFrmEmpresaMes(gFrmMain); }},
      {"MP_ReOpenMes", [] { return ShowFrmReOpen(gFrmMain); }},
      {"MR_CertSueldos", [] { return ShowFrmCertifSueldos(gFrmMain); }},
      {"MR_RentaAct", [] { return ShowFrmResRemuAct(gFrmMain); }},
      {"MR_AnexoINP", [] { return ShowFrmAnexoINP(gFrmMain); }},
      {"MR_AnexoMutual", [] { return ShowFrmAnexoMutual(gFrmMain); }},
      {"MR_AnexoCaja", [] { return ShowFrmAnexoCaja(gFrmMain); }},
      {"MR_AnexoAPV", [] { return ShowFrmAnexoAPV(gFrmMain); }},
      {"MR_RepRentas", [] { return ShowFrmRepRenta(gFrmMain); }},
      {"MR_ResSueldos", [] { return ShowFrmResumenSueldos(gFrmMain); }},
      {"MR_ResAFPIsapre", [] { return ShowFrmResIsapAFP(gFrmMain); }},
      {"MR_PlanAFP", [] { return ShowFrmPlanillaAFP(gFrmMain); }},
      {"MR_PlanIsapre", [] { return ShowFrmPlanillaIsapres(gFrmMain); }},
      {"MR_AsientoRem", [] { return ShowFrmAsientoContable(gFrmMain); }},
      {"MCA_DiagCCostosAdv",
       [] {
         // FEdit's outcome is not used; the route reports 1 once FEdit returns.
         FrmTrCCostosAdv::FEdit(true, gFrmMain);
         return 1;
       }},
      {"MCA_PartCCostosAdv", [] { return ShowFrmPartCCostos(gFrmMain); }},
      {"MR_Nomina", [] { return ShowFrmNomina(gFrmMain); }},
      {"MR_Banco", [] { return FrmNomina::FBanco(gFrmMain); }},
      {"MR_DJ1802", [] { return ShowFrmDJ1802(gFrmMain); }},
      {"MR_Finiquitados", [] { return ShowFrmFiniquitados(gFrmMain); }},
      {"MR_Vacaciones", [] { return ShowFrmVacaciones(gFrmMain); }},
      {"MR_DiasNoTrab", [] { return ShowFrmRepNoTrab(gFrmMain); }},
      {"MR_DifGratif", [] { return ShowFrmDiferGratif(gFrmMain); }},
      {"MR_Bonos", [] { return ShowFrmRepBonos(gFrmMain); }},
      {"MR_Desctos", [] { return ShowFrmRepDesctos(gFrmMain); }},
      {"MR_Empleados", [] { return ShowFrmRepEmpleados(gFrmMain); }},
      {"MR_Filtros", [] { return ShowFrmFiltroEmpleados(gFrmMain); }},
      {"MR_FecVenc", [] { return ShowFrmFecVenc(gFrmMain); }},
      {"MR_Dias", [] { return ShowFrmRepLicencias(gFrmMain); }},
      {"MCA_RepCCostos", [] { return ShowFrmRepCCostosAdv(gFrmMain); }},
      {"MCA_RepEmpleados", [] { return ShowFrmEmplCCAdv(gFrmMain); }},
      {"MD_Sueldo", [] { return ShowFrmSueldos(gFrmMain); }},
      {"MD_Bonos", [] { return ShowFrmBonos(gFrmMain); }},
      {"MD_BonosAdm", [] { return ShowFrmBonosCentr(gFrmMain); }},
      {"MD_DetIsapre", [] { return ShowFrmIsapreEmpl(gFrmMain); }},
      {"MD_Anticipos", [] { return ShowFrmAnticipo(gFrmMain); }},
      {"MD_Prestamos", [] { return ShowFrmPrestamo(gFrmMain); }},
      {"MD_Vacac", [] { return ShowFrmDiasLibres(gFrmMain); }},
      {"MD_Licencias", [] { return ShowFrmLicencias(gFrmMain); }},
      {"MD_CargasRetroactivas", [] { return ShowFrmCargasRetroactivas(gFrmMain); }},
      {"MD_MovPersonal", [] { return ShowFrmMovPersonal(gFrmMain); }},
      {"MD_Asistencia", [] { return ShowFrmAsistencia(gFrmMain); }},
      {"MD_HrsDomingo", [] { return ShowFrmDomingo(gFrmMain); }},
      {"MD_PorcCuenta2", [] { return ShowFrmPorcCuenta2(gFrmMain); }},
      {"MD_PorcAPV", [] { return ShowFrmPorcAPVI(gFrmMain); }},
      {"MD_PorcAPVC", [] { return ShowFrmPorcAPVC(gFrmMain); }},
      {"MD_PorcAfVol", [] { return ShowFrmPorcAfilVoluntario(gFrmMain); }},
      {"MD_Descuentos", [] { return ShowFrmDescuentos(gFrmMain); }},
      {"MD_CredCaja", [] { return ShowFrmCredCajaComp(gFrmMain); }},
      {"MD_CalcBonoAjuste", [] { return ShowFrmCalcBonoAjuste(gFrmMain); }},
      {"ME_Alertas", [] { return ShowFrmAlertas(gFrmMain); }},
      {"ML_Reliqus", [] { return ShowFrmReliquidaciones(gFrmMain); }},
      {"MR_DifReliq", [] { return ShowFrmRepDifReliq(gFrmMain); }},
      {"MM_TiposBono", [] { return ShowFrmTiposBono(gFrmMain); }},
      {"MD_FichaMensual", [] { return FrmFichaSueldo(gFrmMain).FEdit(0); }},
      {"MD_Empleados", [] { return ShowFrmListaEmpl(gFrmMain); }},
      {"MC_PlantillasDocs(0)", [] { return ShowFrmPlantillasDocs(0, gFrmMain); }},
      {"MC_PlantillasDocs(1)", [] { return ShowFrmPlantillasDocs(1, gFrmMain); }},
      {"MC_CamposDocs", [] { return ShowFrmFieldDocum(gFrmMain); }},
      {"MC_ProcTexto", [] { return SelWordProcessor(gFrmMain) ? 1 : 0; }},
      {"MD_PrtCertificados", [] { return ShowFrmCertificados(gFrmMain); }},
      {"MP_Foliador", [] { return ShowFrmPrtFoliacion(gFrmMain); }},
      {"MH_AntecedConducir", [] { return ShowFrmAntecedConducir(gFrmMain); }},
      {"MH_AccidentesTrabajo", [] { return ShowFrmAccidenteTrab(gFrmMain); }},
      {"MH_ExamenMutual", [] { return ShowFrmExamenMutual(gFrmMain); }},
      {"MH_Capacitacion", [] { return ShowFrmCapacitacion(gFrmMain); }},
      {"MH_HistorialEmpresa", [] { return ShowFrmHistorialEmpresa(gFrmMain); }},
      {"MH_GrupoFamiliar", [] { return ShowFrmGrupoFamiliar(gFrmMain); }},
      {"MH_AdicEmpl", [] { return ShowFrmAdicEmpl(gFrmMain); }},
      {"MH_NivelEstudios", [] { return ShowFrmNivelEstudios(gFrmMain); }},
  };
  // A reference to the static is returned, so the table is not copied on each lookup.
  return table;
}

QHash<QString, MainRoute>& Routes() {
  // The lambda runs once, on the first call, and C++ makes that first initialisation thread-safe.
  // Later changes made through SetMainRoute edit this same hash for the rest of the run.
  static QHash<QString, MainRoute> routes = [] {
    QHash<QString, MainRoute> h;
    // QHash::insert replaces an existing key, so if a name appeared twice in the table the later
    // pair would win.
    for (const auto& [name, fn] : RouteTable()) h.insert(QString::fromLatin1(name), fn);
    return h;
  }();
  // It is returned by reference so that changes made by SetMainRoute reach every later caller.
  return routes;
}
}  // namespace

// An unknown entry, or one removed through SetMainRoute, yields a default-constructed MainRoute.
MainRoute MainRouteOf(const QString& entry) { return Routes().value(entry); }

// Keys come in QHash order, which is unspecified and is not the table's order; sort them if a
// stable listing is needed.
QStringList MainRouteEntries() { return Routes().keys(); }

// A route that tests true adds the entry or replaces it. An empty one deletes it, so later
// MainRouteOf calls for that name find nothing.
void SetMainRoute(const QString& entry, MainRoute route) {
  if (route)
    Routes().insert(entry, std::move(route));
  else
    Routes().remove(entry);
}

// These company-list and company-window hooks stay empty until InstallCompanyForms assigns them.
// They are defined before kCompanyForms below, so they are constructed by the time it runs.
std::function<int(long&)> gFrmListaEmprSelect;
std::function<int()> gFrmListaEmprDel;
std::function<int()> gFrmEmpresaNew;
std::function<int()> gFrmEmpresaEdit;

// Hooks of the employee windows into windows of later layers. Set when the
// main window is made, not during static start-up: the hooks live in another
// library, whose own start-up could otherwise clear them again.
void InstallEmployeeForms() {
  // The employee list opens the monthly salary sheet through its hook.
  gFrmFichaSueldoEdit = [](long idEmpl) { return FrmFichaSueldo(gFrmMain).FEdit(idEmpl); };
  // The monthly salary sheet's "Bonos..." and "Bonos Centralizados...".
  auto padre = [] {
    // Detail windows take the active modal window as parent, so they stay above the sheet or
    // dialog that opened them. They fall back to gFrmMain when no modal window is active.
    QWidget* p = QApplication::activeModalWidget();
    return p ? p : static_cast<QWidget*>(gFrmMain);
  };
  // Each window is registered under its class name. Month and year arrive as long and are narrowed
  // to int for FEdit.
  SetFEditDetalleMes(QStringLiteral("FrmBonos"), [padre](long idEmpl, long mes, long ano) {
    return FrmBonos::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  // Uses the same month and year conversion and the same parent choice as FrmBonos above.
  SetFEditDetalleMes(QStringLiteral("FrmBonosCentr"), [padre](long idEmpl, long mes, long ano) {
    return FrmBonosCentr::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  // The personal file's "Info. RRHH": the employee's complementary information.
  gFrmAdicEmplEdit = [padre](long idEmpl) { return FrmAdicEmpl::FEdit(idEmpl, padre()); };
  // padre is evaluated each time the window opens, not when the hook is installed, so the parent
  // reflects the modal window active at that moment.
  SetFEditDetalleMes(QStringLiteral("FrmIsapreEmpl"), [padre](long idEmpl, long mes, long ano) {
    return FrmIsapreEmpl::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  SetFEditDetalleMes(QStringLiteral("FrmAnticipo"), [padre](long idEmpl, long mes, long ano) {
    return FrmAnticipo::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  SetFEditDetalleMes(QStringLiteral("FrmPrestamo"), [padre](long idEmpl, long mes, long ano) {
    return FrmPrestamo::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  SetFEditDetalleMes(QStringLiteral("FrmCargasRetroactivas"), [padre](long idEmpl, long mes, long ano) {
    return FrmCargasRetroactivas::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  SetFEditDetalleMes(QStringLiteral("FrmDomingo"), [padre](long idEmpl, long mes, long ano) {
    return FrmDomingo::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  // The salary sheet's voluntary-savings buttons.
  // The salary sheet's "Descuentos..." and "Desctos. CCAF...".
  SetFEditDetalleMes(QStringLiteral("FrmDescuentos"), [padre](long idEmpl, long mes, long ano) {
    return FrmDescuentos::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  SetFEditDetalleMes(QStringLiteral("FrmCredCajaComp"), [padre](long idEmpl, long mes, long ano) {
    return FrmCredCajaComp::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  SetFEditDetalleMes(QStringLiteral("FrmPorcCuenta2"), [padre](long idEmpl, long mes, long ano) {
    return FrmPorcCuenta2::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  SetFEditDetalleMes(QStringLiteral("FrmPorcAPVI"), [padre](long idEmpl, long mes, long ano) {
    return FrmPorcAPVI::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  SetFEditDetalleMes(QStringLiteral("FrmPorcAPVC"), [padre](long idEmpl, long mes, long ano) {
    return FrmPorcAPVC::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  SetFEditDetalleMes(QStringLiteral("FrmPorcAfilVoluntario"), [padre](long idEmpl, long mes, long ano) {
    return FrmPorcAfilVoluntario::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  // The salary sheet's "Días Libres..." and "Licencias Médicas...".
  SetFEditDetalleMes(QStringLiteral("FrmDiasLibres"), [padre](long idEmpl, long mes, long ano) {
    return FrmDiasLibres::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  SetFEditDetalleMes(QStringLiteral("FrmLicencias"), [padre](long idEmpl, long mes, long ano) {
    return FrmLicencias::FEdit(idEmpl, static_cast<int>(mes), static_cast<int>(ano), padre());
  });
  // The advances' "Efectivo..." shows the payslips' cash window.
  gVerEfectivo = [](const QList<qint64>& montos, const QString& motivo, QWidget* parent) {
    // cant starts value-initialised, so the breakdown holds only the amounts passed in;
    // SumaDesgloseEfectivo adds each amount into it in turn.
    CantEfectivo cant{};
    for (qint64 m : montos) SumaDesgloseEfectivo(cant, m);
    // View shows the summed breakdown with motivo. The window is a temporary that is destroyed
    // when the statement ends.
    FrmEfectivo(parent).View(cant, motivo);
  };
  // "Imprimir Contrato" and "Imprimir Finiquito" open the document dialog.
  gFrmPrtDocEdit = [](const QString& nombre, long idEmpl, long anoMes, int tipoDoc, bool limpia, const QString& descr) {
    // Applies the same parent rule as padre, written out because this lambda captures nothing.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = gFrmMain;
    return FrmPrtDocEdit(parent, nombre, idEmpl, anoMes, tipoDoc, limpia, descr);
  };
  // The employee list's "Finiquito" opens the settlement proposal.
  gFrmFiniquitoView = ShowFrmFiniquito;
  // The personnel movements of an employee and month: the personal file's
  // buttons, the salary sheet's "Movs. Personal..." and the leaves window.
  gFrmMovPersonalEdit = [](long idEmpl, long fecha, bool aviso) {
    // The hook returns nothing, so its caller gets no result from FEdit.
    QWidget* parent = QApplication::activeModalWidget();
    FrmMovPersonal::FEdit(idEmpl, fecha, aviso, parent ? parent : static_cast<QWidget*>(gFrmMain));
  };
  // The personal file's "V.P." opens the proportional-vacation breakdown.
  gFrmVacaPropView = [](long idEmpl, long fTermino) {
    // FView is called on a temporary window, which is destroyed as soon as FView returns.
    QWidget* parent = QApplication::activeModalWidget();
    FrmVacaProp(parent ? parent : static_cast<QWidget*>(gFrmMain)).FView(idEmpl, fTermino);
  };
}

void InstallCompanyForms() {
  // Each hook forwards to a static entry point with gFrmMain as parent. The id argument is passed
  // through by reference, so FSelect can write back to the caller's variable.
  gFrmListaEmprSelect = [](long& id) { return FrmListaEmpr::FSelect(id, gFrmMain); };
  gFrmListaEmprDel = [] { return FrmListaEmpr::FDel(gFrmMain); };
  gFrmEmpresaNew = [] { return FrmEmpresa::FNew(gFrmMain); };
  // FEdit receives no company argument, only the parent window.
  gFrmEmpresaEdit = [] { return FrmEmpresa::FEdit(gFrmMain); };
  // Calling it from here also sets the company-window hooks during static start-up.
  InstallCompanyWindowHooks();
}

// The company window's "Inst. Benéficas y Otros..." and "Provincias y
// Comunas...". Their hooks live in the company library, whose own start-up may
// run after ours and clear them: the main window sets them again when it is made.
void InstallCompanyWindowHooks() {
  gFrmEmpresaInstBen = ShowFrmEmpresaMes;
  gFrmEmpresaComunas = ShowFrmRegiones;
}

namespace {
// The company forms are in place from the start.
[[maybe_unused]] const bool kCompanyForms = (InstallCompanyForms(), true);
}  // namespace

// These are defined before kIndicadoresHooks below, so they are already constructed when it
// assigns them.
std::function<void()> gChkPkSueldos;
std::function<int(QString&, int)> gXdtGetConv;
std::function<void(const QString&, const QString&)> gAvisoXData;
std::function<void(long)> gXdtCheck;
std::function<void(long)> gUpdIndicadoresWeb;
std::function<void()> gDownLastInstaller;

void InstallIndicadoresHooks() {
  // Runs before any of the hook assignments below.
  InstallIndicadoresWeb();
  gUpdIndicadoresWeb = [](long anoMes) { UpdIndicadoresWeb(anoMes); };
  // The health-insurer notice service when a company opens.
  gXdtGetConv = [](QString& conv, int force) { return static_cast<int>(xdtGetConv(conv, force != 0)); };
  gAvisoXData = [](const QString& origen, const QString& conv) { AvisoXData(origen, conv); };
  // The year-month arrives as long and is narrowed to int32_t for xdtCheck.
  gXdtCheck = [](long anoMes) { xdtCheck(static_cast<int32_t>(anoMes)); };
  // gFrmMain is read when the hook is called, not when it is installed, so the download uses the
  // main window as it stands at that moment.
  gDownLastInstaller = [] { DownLastInstaller(gFrmMain); };
}

namespace {
// After the hooks above exist; the start routine installs them again once
// every library's globals are made.
[[maybe_unused]] const bool kIndicadoresHooks = (InstallIndicadoresHooks(), true);
}  // namespace
