/*
 * Builds the main window: a menu bar from the kMenus table, a body of company labels, two columns
 * of shortcut buttons, and hidden helper pictures that other modules reach through gFrmMain. Every
 * menu entry and button goes through Click. Click asks EntryUsable, which weighs the entry's Rule
 * from Rules(), whether a company is open, the user's privileges and the rules of the enclosing
 * menus. It then calls Dispatch, which handles special cases or runs the route registered under
 * the entry name. EnableMainButtons records whether a company is open and reapplies the rules to
 * enabling. Closing the window runs FormUnload once, which closes the database connection and
 * clears the globals that point at this window.
 */
#include "FrmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPolygon>
#include <QUrl>
#include <QVBoxLayout>

#include "AnoMesEmpr.h"
#include "Chequeos.h"
#include "AppState.h"
#include "Controls.h"
#include "CursorEspera.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "ExtInfo.h"
#include "FrmAbout.h"
#include "KovEnv.h"
#include "MainLink.h"
#include "MainRoutes.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "PrtObjects.h"
#include "PrtWrap.h"
#include "Archivos.h"

// Used as the window title, in the title label and in the about and backup dialogs.
const QString kProgramTitle = QStringLiteral("DA Vevovazavevode");
// Filled in the constructor with the .xls information, or the .xlsx information when that fails.
ExtInfoRec gExtInfoXls;

// Returns the window without a parent; the caller owns it.
QWidget* CreateMainWindow() { return new FrmMain; }

// Replaceable, so tests can fix today's date; FrmBackup's text uses it.
std::function<QDate()> gShellToday = [] { return QDate::currentDate(); };
namespace {
// Taken during static initialization, so the seconds count from program load, not from window
// creation.
const QDateTime kRunStart = QDateTime::currentDateTime();
}
// Elapsed milliseconds divided by 1000, so 2500 ms gives 2.5.
std::function<double()> gShellSecondsSinceStart = [] {
  return kRunStart.msecsTo(QDateTime::currentDateTime()) / 1000.0;
};

namespace {
// When an entry (or a menu, or a button) may be used.
enum class Rule { Always, Company, P2, CP24, CNot8192, CP32, CP128, CP64, CP1, CP8192, CP1024, Never };

// The menu tree: level 0 a menu of the bar, 1 its entries, 2 the entries of
// the last submenu; "-" a separator; kind 'S' a submenu.
struct MenuDef {
  // 0 starts a new menu on the bar, 1 goes into the last such menu, and 2 goes into the last 'S'
  // submenu created. A level-2 row must therefore follow its submenu row.
  int level;
  char kind;  // 'M' menu, 'S' submenu, 'E' entry, '-' separator
  // The object name of the menu or action. It is also the key into Rules() and Dispatch. Names
  // ending in "(n)" carry a number that Dispatch parses. The one named separator becomes
  // lastOpenSep_.
  const char* name;
  const char* caption;
};

// BuildMenus reads these rows in order, so moving a row moves the entry in the menus. A level-2
// row attaches to whichever submenu came last before it.
const MenuDef kMenus[] = {
    {0, 'M', "ME__Empresa", "&Empresas"},
    {1, 'E', "ME_New", "&Nueva..."},
    {1, 'E', "ME_Open", "&Abrir..."},
    {1, 'E', "ME_Contab", "Empresas en DAVizozezidoda..."},
    {1, 'E', "ME_EmpVK", "Empresas Vaskel Renta..."},
    {1, 'E', "ME_ListEmp", "Lista de Empresas..."},
    {1, '-', "", ""},
    {1, 'E', "ME_Mod", "&Datos Empresa..."},
    {1, 'E', "ME_Config", "Confi&gurar..."},
    {1, 'E', "ME_InfoMens", "Parámetros mensuales..."},
    {1, 'E', "ME_CCostos", "Centros de Costo..."},
    {1, 'E', "ME_Sucursales", "Sucursales..."},
    {1, 'E', "ME_Sindicatos", "Sindicatos..."},
    {1, '-', "", ""},
    {1, 'E', "ME_Alertas", "Alertas..."},
    {1, '-', "", ""},
    {1, 'E', "ME_ImportEmpr", "Importar desde archivo..."},
    {1, 'E', "ME_ImportEmprAcc", "Importar desde versión Access..."},
    {1, 'E', "ME_Del", "&Eliminar..."},
    {1, 'E', "ME_Cerrar", "&Cerrar"},
    {1, '-', "ME_LastOpenSep", ""},  // the recent companies follow
    {1, '-', "", ""},
    {1, 'E', "ME_Salir", "&Salir"},

    {0, 'M', "ML__Empleados", "Emplea&dos"},
    {1, 'E', "MD_FichaMensual", "&Ficha Mensual de Sueldos..."},
    {1, '-', "", ""},
    {1, 'E', "MD_Sueldo", "&Detalle de Sueldos..."},
    {1, 'E', "MD_DetIsapre", "Cotizaciones de Salud..."},
    {1, 'E', "MD_CalcBonoAjuste", "Calcular Bono Ajuste..."},
    {1, 'E', "MD_Anticipos", "&Anticipos..."},
    {1, 'E', "MD_Prestamos", "&Préstamos..."},
    {1, 'E', "MD_BonosAdm", "Bonos Centralizados..."},
    {1, 'E', "MD_Bonos", "&Bonos No Centralizados..."},
    {1, 'E', "MD_HrsDomingo", "Horas en Domingo..."},
    {1, 'E', "MD_Descuentos", "Descuentos &Varios..."},
    {1, 'E', "MD_CargasRetroactivas", "Cargas &Retroactivas..."},
    {1, 'E', "ML_Reliqus", "Reliquidaciones..."},
    {1, '-', "", ""},
    {1, 'E', "MD_PorcCuenta2", "Ahorro Voluntario AFP (Cuenta &2)..."},
    {1, 'E', "MD_PorcAPV", "APVI y Depósito Convenido..."},
    {1, 'E', "MD_PorcAPVC", "Ahorro Previsional Voluntario &Colectivo..."},
    {1, 'E', "MD_PorcAfVol", "&Afiliado Voluntario (cónyuge)..."},
    {1, 'E', "MD_CredCaja", "Descuentos Caja Compensación..."},
    {1, '-', "", ""},
    {1, 'E', "MD_Asistencia", "Asistencia Sueldos Diarios..."},
    {1, 'E', "MD_Licencias", "Licencias Médicas..."},
    {1, 'E', "MD_Vacac", "Días no trabajados..."},
    {1, 'E', "MD_MovPersonal", "Movimientos de Personal (Previred)..."},
    {1, '-', "", ""},
    {1, 'E', "MD_Empleados", "Mantención de Trabajadores..."},
    {1, 'E', "MD_PrtCertificados", "Imprimir Certificados..."},

    {0, 'M', "MP__Procesos", "&Procesos"},
    {1, 'E', "M_Test(1)", "Test 1"},
    {1, 'E', "MP_Preparar", "Revisar datos previo a emisión de liquidación..."},
    {1, 'E', "MP_EmitirLiq", "Emitir Liquidaciones..."},
    {1, '-', "", ""},
    {1, 'S', "MP_ExpData", "Generar Archivo"},
    {2, 'E', "MP_ExpPrevired", "Previred..."},
    {2, 'E', "MP_ExpDT", "Dirección del Trabajo..."},
    {2, 'E', "MP_ExpLRE", "LRE para DT..."},
    {2, 'E', "MP_ExpCAndes", "Caja Los Andes..."},
    {2, 'E', "MP_ExpCAraucana", "Caja La Araucana..."},
    {2, 'E', "MP_IngresoMin", "Ingreso Mínimo Garantizado..."},
    {1, 'E', "MP_Export2VKCert", "Exportar a RA Vavudivurare..."},
    {1, '-', "", ""},
    {1, 'E', "MP_ProcFunes", "Procesar FUNes..."},
    {1, 'E', "MP_Foliador", "Imprimir Folios..."},
    {1, '-', "", ""},
    {1, 'E', "MP_ContrMasiv", "Contratos Masivos DT..."},
    {1, '-', "", ""},
    {1, 'E', "MP_Importar", "Importar..."},
    {1, 'E', "MP_ImportTratos", "Importar Tratos..."},
    {1, '-', "", ""},
    {1, 'E', "MP_CierreMes", "Cierre &mes..."},
    {1, 'E', "MP_ReOpenMes", "Re abrir mes..."},

    {0, 'M', "MR__Reportes", "&Reportes"},
    {1, 'E', "MR_ResAFPIsapre", "Resumen Cotizaciones..."},
    {1, '-', "", ""},
    {1, 'E', "MR_PlanAFP", "Planillas AFP..."},
    {1, 'E', "MR_PlanIsapre", "Planillas Isapre..."},
    {1, '-', "", ""},
    {1, 'E', "MR_Empleados", "Listado de Trabajadores..."},
    {1, 'E', "MR_Finiquitados", "Finiquitados o Contratados..."},
    {1, 'E', "MR_FecVenc", "Fechas por Vencer..."},
    {1, 'E', "MR_Filtros", "Filtro Trabajadores..."},
    {1, '-', "", ""},
    {1, 'E', "MR_LRemu", "Libro de Remuneraciones..."},
    {1, 'E', "MR_LRemuRes", "Resumen anual Libro de Remuneraciones..."},
    {1, '-', "", ""},
    {1, 'E', "MR_PlanillaMes", "Planilla Mensual de Sueldos..."},
    {1, 'E', "MR_DifReliq", "Diferencias Reliquidaciones..."},
    {1, 'E', "MR_DifGratif", "Diferencias Gratificaciones..."},
    {1, 'E', "MR_RepRentas", "Listado de Rentas..."},
    {1, 'E', "MR_Nomina", "Nómina de Sueldos..."},
    {1, 'E', "MR_Banco", "Listado para Banco..."},
    {1, 'E', "MR_Bonos", "Bonos..."},
    {1, 'E', "MR_Desctos", "Descuentos Varios..."},
    {1, '-', "", ""},
    {1, 'E', "MR_ResSueldos", "Remuneraciones mensuales..."},
    {1, 'E', "MR_CertSueldos", "Certificado de Sueldos... "},
    {1, 'E', "MR_RentaAct", "Rentas Actualizadas según Factor..."},
    {1, 'E', "MR_DJ1802", "Empleados por Sucursal..."},
    {1, 'E', "MR_DiasNoTrab", "Días No Trabajados..."},
    {1, 'E', "MR_Vacaciones", "Vacaciones..."},
    {1, 'E', "MR_Dias", "Licencias y Ausencias..."},
    {1, '-', "", ""},
    {1, 'E', "MR_AsientoRem", "Asiento de Remuneraciones..."},
    {1, '-', "", ""},
    {1, 'E', "MR_AnexoINP", "Anexo IPS..."},
    {1, 'E', "MR_AnexoMutual", "Anexo Mutual..."},
    {1, 'E', "MR_AnexoCaja", "Anexo Caja Compensación..."},
    {1, 'E', "MR_AnexoAPV", "Anexo APV..."},

    {0, 'M', "MCA_CCostosAdv", "C. Costos Avanzado"},
    {1, 'E', "MCA_DiagCCostosAdv", "Diagrama de Centros de Costo Avanzado..."},
    {1, 'E', "MCA_PartCCostosAdv", "Ingreso de Participaciones en C. Costos..."},
    {1, 'E', "MCA_RepCCostos", "Reporte por Centro de Costos..."},
    {1, 'E', "MCA_RepEmpleados", "Reporte por Empleados..."},

    {0, 'M', "MH_RrHh", "Recursos &Humanos"},
    {1, 'E', "MH_AdicEmpl", "Información Complementaria Empleado..."},
    {1, '-', "", ""},
    {1, 'E', "MH_AntecedConducir", "Antecedentes de Conducir..."},
    {1, 'E', "MH_AccidentesTrabajo", "Accidentes de Trabajo..."},
    {1, 'E', "MH_ExamenMutual", "Exámenes Mutual..."},
    {1, '-', "", ""},
    {1, 'E', "MH_NivelEstudios", "Nivel de Estudios..."},
    {1, 'E', "MH_Capacitacion", "Capacitación..."},
    {1, '-', "", ""},
    {1, 'E', "MH_HistorialEmpresa", "Historial en la Empresa..."},
    {1, '-', "", ""},
    {1, 'E', "MH_GrupoFamiliar", "&Grupo Familiar..."},

    {0, 'M', "MM__Mantencion", "&Mantención"},
    {1, 'E', "MD_ComisionAFP", "&Tasas Cotización AFP y SIS..."},
    {1, 'E', "MM_UF", "&Valores mensuales..."},
    {1, 'E', "MD_Impuesto", "&Impuestos..."},
    {1, 'E', "MM_AsigFam", "Tramos Asignación Familiar..."},
    {1, 'E', "MM_Festivos", "Festivos..."},
    {1, 'E', "MM_ParamZonas", "Parámetros de Rebaja por Zona..."},
    {1, 'E', "MM_TiposBono", "Tipos de Bono..."},
    {1, '-', "", ""},
    {1, 'E', "MM_AFP", "A.F.P..."},
    {1, 'E', "MM_Isapre", "Isapres..."},
    {1, 'E', "MM_Cajas", "Ca&jas de Compensación..."},
    {1, 'E', "MM_APV", "&Entidades Financieras APV..."},
    {1, 'E', "MM_Mutual", "Mutuales de Seguridad..."},
    {1, 'E', "MM_ExCajaReg", "Cajas ex Régimen..."},
    {1, 'E', "MM_SegCovid", "Seguros Covid..."},
    {1, 'E', "MM_Bancos", "Bancos..."},
    {1, '-', "", ""},
    {1, 'E', "MM_Zonas", "Zonas..."},
    {1, 'E', "MM_Regiones", "Regiones, Provincias y Comunas..."},
    {1, 'E', "MM_Paises", "Paises..."},

    {0, 'M', "MC__Config", "&Configuración"},
    {1, 'S', "MC_Docs", "&Documentos"},
    {2, 'E', "MC_CamposDocs", "&Campos documentos..."},
    {2, 'E', "MC_PlantillasDocs(0)", "&Plantillas documentos..."},
    {2, 'E', "MC_PlantillasDocs(1)", "Plantillas Empresa..."},
    {2, 'E', "MC_ProcTexto", "Definir procesador de texto..."},
    {1, 'E', "MC_PrepPrt", "Preparar &Impresora..."},
    {1, 'E', "MC_PrtCheque", "&Impresión de Cheques..."},
    {1, '-', "", ""},
    {1, 'E', "MC_Usuarios", "Usu&arios..."},
    {1, 'E', "MC_CompactDb", "Compactar base de datos..."},
    {1, 'E', "MC_Mail", "Cuenta Correo..."},

    {0, 'M', "MH__Help", "Ayuda"},
    {1, 'E', "MH_Help", "Contenido..."},
    {1, 'E', "MH_Respaldo", "Ayuda respaldo..."},
    {1, 'S', "MH_Docs", "Documentos"},
    {2, 'E', "MH_DOC(1)", "SIS y Seguro Cesantía"},
    {2, 'E', "MH_DOC(2)", "Semana Corrida"},
    {2, 'E', "MH_DOC(3)", "Fracción de Mes"},
    {2, 'E', "MH_DOC(4)", "Gratificación"},
    {2, 'E', "MH_DOC(5)", "Ley 21227"},
    {1, '-', "", ""},
    {1, 'E', "MH_RepErr", "&Reporte Problema..."},
    {1, 'E', "MH_Export", "Exportar empresa..."},
    {1, '-', "", ""},
    {1, 'E', "MH_DownLast", "Descargar actualización..."},
    {1, 'E', "MH_Acerca", "&Acerca de..."},
    {1, 'S', "MH__Test", "Test"},
    {2, 'E', "MH_Test", "Limpia Base..."},
};

// Built once, on first use. Any name that is not listed has Rule::Always. Menu names and button
// names share the table, so a menu's rule also governs every entry under it through EntryUsable.
const QHash<QString, Rule>& Rules() {
  static const QHash<QString, Rule> rules = [] {
    QHash<QString, Rule> r;
    // A name given twice keeps its last rule, because insert replaces the earlier one.
    auto set = [&r](Rule rule, std::initializer_list<const char*> names) {
      for (const char* n : names) r.insert(QString::fromLatin1(n), rule);
    };
    set(Rule::P2, {"ME_New", "ME_Contab", "ME_EmpVK", "ME_Del", "ME_ImportEmprAcc"});
    set(Rule::Company, {"ME_Mod", "ME_Config", "ME_InfoMens", "ME_CCostos", "ME_Sucursales", "ME_Sindicatos",
                        "ME_Alertas", "ME_Cerrar", "ML__Empleados", "MP__Procesos", "MR__Reportes", "MD_BonosAdm",
                        "MP_ExpLRE", "MP_IngresoMin", "MP_Export2VKCert", "MP_ProcFunes", "MP_Foliador",
                        "MP_ContrMasiv", "MR_FecVenc", "MR_Filtros", "MR_DifReliq", "MR_Bonos",
                        "MR_Desctos", "MR_DJ1802", "MR_Dias", "MM_TiposBono", "MC_PlantillasDocs(1)", "bt_Empresa",
                        "Bt_InfoMens"});
    set(Rule::CP24, {"MD_FichaMensual", "MD_Sueldo", "MD_DetIsapre", "MD_CalcBonoAjuste", "MD_Anticipos",
                     "MD_Prestamos", "MD_Bonos", "MD_HrsDomingo", "MD_Descuentos", "MD_CargasRetroactivas",
                     "ML_Reliqus", "MD_PorcCuenta2", "MD_PorcAPV", "MD_PorcAPVC", "MD_PorcAfVol", "MD_CredCaja",
                     "MD_Asistencia", "MD_Licencias", "MD_Vacac", "MD_MovPersonal", "MD_PrtCertificados",
                     "MP_Importar", "bt_Sueldos", "bt_Bonos", "Bt_Licencias"});
    set(Rule::CNot8192, {"MD_Empleados", "bt_Empleados", "MCA_CCostosAdv"});
    set(Rule::CP32, {"MP_Preparar", "MP_EmitirLiq", "bt_Preparar", "Bt_EmitirLiq"});
    set(Rule::CP128, {"MP_ExpPrevired", "MP_ExpDT", "MP_ExpCAndes", "MP_ExpCAraucana", "Bt_ExpPrevired"});
    set(Rule::CP64, {"MR_ResAFPIsapre", "MR_PlanAFP", "MR_PlanIsapre", "MR_Empleados", "MR_Finiquitados",
                     "MR_LRemu", "MR_LRemuRes", "MR_PlanillaMes", "MR_RepRentas", "MR_Nomina", "MR_Banco",
                     "MR_ResSueldos", "MR_CertSueldos", "MR_RentaAct", "MR_DiasNoTrab", "MR_Vacaciones",
                     "MR_AsientoRem", "MR_AnexoINP", "MR_AnexoMutual", "MR_AnexoCaja", "MR_AnexoAPV",
                     "Bt_LibroRem", "Bt_ResSueldos", "MR_DifGratif"});
    set(Rule::CP1, {"MH_Export"});
    set(Rule::CP8192, {"MH_RrHh"});
    set(Rule::CP1024, {"MP_CierreMes", "MP_ReOpenMes"});
    set(Rule::Never, {"M_Test(1)", "MP_ImportTratos", "MH__Test", "MH_Test"});
    return r;
  }();
  return rules;
}

// Buttons and the entry each one runs.
struct ButtonDef {
  const char* name;
  const char* caption;
  // The menu entry the button runs. Click then checks that entry's own rule, and its menus' rules,
  // as well.
  const char* entry;
};
// Six rows, the count passed to addButtons for this frame.
const ButtonDef kRightButtons[] = {
    {"bt_Empresa", "Empresa", "ME_Mod"},          {"bt_Empleados", "Empleados", "MD_Empleados"},
    {"bt_Sueldos", "&Sueldos", "MD_Sueldo"},      {"bt_Bonos", "&Bonos", "MD_BonosAdm"},
    {"Bt_InfoMens", "Parám. Mes", "ME_InfoMens"}, {"Bt_Licencias", "Licencias", "MD_Licencias"},
};
// Six rows here too. bt_UF and MM_UF have no rule, so that button works even with no company open.
const ButtonDef kFrame4Buttons[] = {
    {"bt_Preparar", "Re&visar datos", "MP_Preparar"}, {"Bt_EmitirLiq", "&Liquidaciones", "MP_EmitirLiq"},
    {"bt_UF", "&U.F.", "MM_UF"},                        {"Bt_LibroRem", "Libro Remun.", "MR_LRemu"},
    {"Bt_ResSueldos", "Planilla Mes", "MR_PlanillaMes"}, {"Bt_ExpPrevired", "Previred", "MP_ExpPrevired"},
};

// Entries that ask nothing and need nothing: they do nothing.
bool DoesNothing(const QString& entry) {
  // Dispatch returns on these before looking for a route, so they never show NotAvailable.
  return entry == QLatin1String("MC_CompactDb") || entry == QLatin1String("MP_ImportTratos");
}

// Entries whose form first shows the layout notice (payslip not extended).
bool HasLayoutNotice(const QString& entry) {
  // Built once; the contains check is an exact, case-sensitive string match.
  static const QStringList names = {QStringLiteral("MD_Bonos"),      QStringLiteral("MD_Descuentos"),
                                    QStringLiteral("ML_Reliqus"),    QStringLiteral("MD_PorcCuenta2"),
                                    QStringLiteral("MD_PorcAPVC"),   QStringLiteral("MD_PorcAfVol"),
                                    QStringLiteral("MD_CredCaja")};
  return names.contains(entry);
}

}  // namespace

// Menus and body must exist before the load steps, because lbTessaly_ is set and EnableMainButtons
// walks actions_ and buttons_.
FrmMain::FrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FrmMain"));
  // The window is not deleted when it closes; FormUnload and the destructor each clear the globals
  // that point here.
  setAttribute(Qt::WA_DeleteOnClose, false);
  InstallCompanyWindowHooks();
  InstallEmployeeForms();
  BuildMenus();
  BuildBody();

  // Load.
  setWindowTitle(kProgramTitle);
  lbTessaly_->SetCaption(kProgramTitle);
  gFrmMain = this;
  gPrtDlg = cmPrtDlg_;
  gChkPkSueldos = [] { ChkPkSueldos(); };
  // The window starts with no company open: the company labels are hidden and each entry is
  // enabled by its rule.
  EnableMainButtons(false);
  FillLastOpenMenu();
  // .xlsx is tried only when .xls gives nothing.
  if (!GetExtInfoDefault(QStringLiteral(".xls"), gExtInfoXls)) GetExtInfoDefault(QStringLiteral(".xlsx"), gExtInfoXls);
  // Runs last, once the window is built and published in gFrmMain.
  OpenUnicaEmpresa();
}

FrmMain::~FrmMain() {
  // A window destroyed without being closed (tests) leaves the connection open.
  if (gFrmMain == this) gFrmMain = nullptr;
  if (gPrtDlg == cmPrtDlg_) gPrtDlg = nullptr;
}

void FrmMain::BuildMenus() {
  QMenu* top = nullptr;
  QMenu* sub = nullptr;
  for (const MenuDef& d : kMenus) {
    const QString name = QString::fromLatin1(d.name);
    const QString caption = QString::fromUtf8(d.caption);
    // Level-2 rows go into the last submenu; every other row goes into the last menu of the bar.
    QMenu* into = d.level == 2 ? sub : top;
    switch (d.kind) {
      case 'M':
        top = menuBar()->addMenu(caption);
        top->setObjectName(name);
        // The object name is set on both the QMenu and its action, so actions_ holds the bar entry
        // under the same name as the menu and its rule applies to it.
        top->menuAction()->setObjectName(name);
        menus_.insert(name, top);
        actions_.insert(name, top->menuAction());
        if (name == QLatin1String("ME__Empresa")) empresasMenu_ = top;
        break;
      case 'S':
        sub = into->addMenu(caption);
        sub->setObjectName(name);
        sub->menuAction()->setObjectName(name);
        menus_.insert(name, sub);
        actions_.insert(name, sub->menuAction());
        break;
      case '-': {
        QAction* sep = into->addSeparator();
        if (!name.isEmpty()) {
          sep->setObjectName(name);
          // Only a named separator is kept, as the place the recent-company entries go.
          lastOpenSep_ = sep;
        }
        break;
      }
      default: {
        QAction* a = into->addAction(caption);
        a->setObjectName(name);
        actions_.insert(name, a);
        // Triggered entries go through Click, which checks usability again at that moment.
        connect(a, &QAction::triggered, this, [this, name] { Click(name); });
        break;
      }
    }
  }
  actions_.value(QStringLiteral("MH_Help"))->setShortcut(QKeySequence(Qt::Key_F1));
  // Hidden, and skipped by EnableMenusPriv, so they stay out of sight.
  for (const QString& n : {QStringLiteral("M_Test(1)"), QStringLiteral("MP_ImportTratos"), QStringLiteral("MH__Test")})
    actions_.value(n)->setVisible(false);
}

void FrmMain::BuildBody() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Pc_Main"));
  auto* outer = new QHBoxLayout(central);

  auto* left = new QVBoxLayout;
  auto* frMain = new Frame(QStringLiteral("Fr_Main"), QString(), central);
  auto* grid = new QGridLayout(frMain);
  lbTessaly_ = new Label(QStringLiteral("Lb_Tessaly"), QString(), frMain);
  QFont big = lbTessaly_->font();
  big.setPointSize(big.pointSize() + 8);
  big.setBold(true);
  lbTessaly_->setFont(big);
  grid->addWidget(lbTessaly_, 0, 0, 1, 2);
  lbEmpresa_ = new Label(QStringLiteral("Lb_Empresa"), QString(), frMain);
  QFont name = lbEmpresa_->font();
  name.setPointSize(name.pointSize() + 6);
  name.setBold(true);
  lbEmpresa_->setFont(name);
  grid->addWidget(lbEmpresa_, 1, 0, 1, 2);
  const char* caps[3] = {"Rut:", "Dirección:", "Teléfonos:"};
  const char* names[3] = {"Lb_RUT", "Lb_Dir", "Lb_Tel"};
  // Each of the three rows has two labels, the caption in column 0 and the value in column 1,
  // named like "Lb_RUT(0)" and "Lb_RUT(1)". They fill grid rows 2 to 4.
  std::array<Label*, 2>* arrs[3] = {&lbRut_, &lbDir_, &lbTel_};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 2; ++k) {
      (*arrs[i])[k] = new Label(QStringLiteral("%1(%2)").arg(QString::fromLatin1(names[i])).arg(k),
                                k == 0 ? QString::fromUtf8(caps[i]) : QString(), frMain);
      grid->addWidget((*arrs[i])[k], 2 + i, k);
    }
  }
  // The month label starts as "0" until a company is loaded.
  lbAnoMes_ = new Label(QStringLiteral("lb_AnoMes"), QStringLiteral("0"), frMain);
  QFont month = lbAnoMes_->font();
  month.setPointSize(month.pointSize() + 4);
  month.setBold(true);
  lbAnoMes_->setFont(month);
  grid->addWidget(lbAnoMes_, 5, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  left->addWidget(frMain);
  auto* imMain = new PictureBox(QStringLiteral("Im_Main"), central);
  imMain->setVisible(false);
  left->addWidget(imMain);
  left->addStretch(1);
  laVersion_ = new Label(QStringLiteral("la_Version"), QString(), central);
  left->addWidget(laVersion_);

  frDownload_ = new Frame(QStringLiteral("Fr_Download"), QString(), central);
  auto* dl = new QVBoxLayout(frDownload_);
  auto* dl1 = new Label(QStringLiteral("Label_Download(0)"), QStringLiteral("Descargando actualizador..."), frDownload_);
  auto* dl2 = new Label(QStringLiteral("Label_Download(1)"),
                        QStringLiteral("Una vez que termine la descarga, cierre este programa y ejecute el "
                                       "actualizador. Antes de ejecutar el actualizador asegúrese que no hayan otros "
                                       "usuarios usando el sistema."),
                        frDownload_);
  dl2->SetWordWrap(true);
  dl->addWidget(dl1);
  dl->addWidget(dl2);
  // The download notice stays hidden until it is shown elsewhere.
  frDownload_->setVisible(false);
  left->addWidget(frDownload_);
  outer->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  // Each button checks its own rule before calling Click on its entry, which then checks the
  // entry's rule and those of its menus. For example, bt_Sueldos needs CP24 for itself and for
  // MD_Sueldo, plus Company for ML__Empleados.
  auto addButtons = [this, central, right](const QString& frameName, const ButtonDef* defs, int n) {
    auto* fr = new Frame(frameName, QString(), central);
    auto* lay = new QVBoxLayout(fr);
    for (int i = 0; i < n; ++i) {
      const QString bname = QString::fromLatin1(defs[i].name);
      const QString entry = QString::fromLatin1(defs[i].entry);
      auto* b = new CommandButton(bname, QString::fromUtf8(defs[i].caption), fr);
      b->setMinimumWidth(130);
      lay->addWidget(b);
      // Keyed by button name; EnableMenusPriv and EntryUsable look the buttons up here.
      buttons_.insert(bname, b);
      connect(b, &QPushButton::clicked, this, [this, bname, entry] {
        if (RuleHolds(bname)) Click(entry);
      });
    }
    right->addWidget(fr);
  };
  addButtons(QStringLiteral("Fr_Right"), kRightButtons, 6);
  addButtons(QStringLiteral("Frame4"), kFrame4Buttons, 6);
  right->addStretch(1);
  outer->addLayout(right);

  // Hidden helpers other modules reach through gFrmMain.
  auto* frInv = new Frame(QStringLiteral("Fr_Invisible"), QString(), central);
  auto* inv = new QHBoxLayout(frInv);
  // These pictures sit in a hidden frame and are found by object name.
  for (const char* n : {"pc_Check", "Pc_Sel"}) inv->addWidget(new PictureBox(QString::fromLatin1(n), frInv));
  // The arrow of graphical buttons (a black triangle on white; white is masked out).
  auto* imDown = new PictureBox(QStringLiteral("Im_Down"), frInv);
  QPixmap arrow(12, 12);
  arrow.fill(Qt::white);
  {
    QPainter p(&arrow);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The points (1,3), (11,3) and (6,9) form a triangle pointing down across the 12 by 12 pixmap.
    p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(11, 3), QPoint(6, 9)}));
  }
  imDown->SetPicture(arrow);
  inv->addWidget(imDown);
  frInv->setVisible(false);
  outer->addWidget(frInv);
  // The printer dialog is parented to the window; the constructor publishes it as gPrtDlg.
  cmPrtDlg_ = new CommonDialog(this);
  cmPrtDlg_->setObjectName(QStringLiteral("Cm_PrtDlg"));

  setCentralWidget(central);
  resize(980, 640);
}

// c is companyOpen_ as last set by EnableMainButtons. CNot8192 compares gPrivilegios with 8192 for
// equality, while the other privilege rules ask ChkPrivUsuario; a value of 8193, for example, is
// not blocked by it.
bool FrmMain::RuleHolds(const QString& name) const {
  const Rule rule = Rules().value(name, Rule::Always);
  const bool c = companyOpen_;
  const bool m8192 = gPrivilegios == 8192;
  switch (rule) {
    case Rule::Always: return true;
    case Rule::Company: return c;
    case Rule::P2: return ChkPrivUsuario(2);
    case Rule::CP24: return c && ChkPrivUsuario(24);
    case Rule::CNot8192: return c && !m8192;
    case Rule::CP32: return c && ChkPrivUsuario(32);
    case Rule::CP128: return c && ChkPrivUsuario(128);
    case Rule::CP64: return c && ChkPrivUsuario(64);
    case Rule::CP1: return c && ChkPrivUsuario(1);
    case Rule::CP8192: return c && ChkPrivUsuario(8192);
    case Rule::CP1024: return c && ChkPrivUsuario(1024);
    case Rule::Never: return false;
  }
  // Reached only for a value outside the enum; it gives false.
  return false;
}

bool FrmMain::EntryUsable(const QString& name) const {
  // Recent-company entries have no rule. Their state comes from the recent list, so being enabled
  // and visible is what counts.
  if (name.startsWith(QLatin1String("ME_LastOpen("))) {
    const QAction* a = actions_.value(name);
    return a && a->isEnabled() && a->isVisible();
  }
  // A button is judged by its own rule only; its entry is checked again when Click runs.
  if (buttons_.contains(name)) return RuleHolds(name);
  QAction* a = actions_.value(name);
  if (!a) return false;
  if (!RuleHolds(name)) return false;
  // Its menus must be usable too.
  for (QObject* p = a->parent(); p; p = p->parent()) {
    auto* menu = qobject_cast<QMenu*>(p);
    if (!menu) continue;
    if (!RuleHolds(menu->objectName())) return false;
  }
  return true;
}

void FrmMain::EnableMainButtons(bool e) {
  // Stored first, because EnableMenusPriv reads it through RuleHolds. The company labels and the
  // title label swap visibility.
  companyOpen_ = e;
  for (QWidget* w : {static_cast<QWidget*>(lbEmpresa_), static_cast<QWidget*>(lbAnoMes_)}) w->setVisible(e);
  for (auto* arr : {&lbRut_, &lbDir_, &lbTel_})
    for (Label* l : *arr) l->setVisible(e);
  lbTessaly_->setVisible(!e);
  EnableMenusPriv();
}

void FrmMain::EnableMenusPriv() {
  for (auto it = actions_.begin(); it != actions_.end(); ++it) {
    // The recent list also keeps Never entries as they are; RuleHolds still blocks them in Click.
    if (it.key().startsWith(QLatin1String("ME_LastOpen("))) continue;  // set by the recent list
    if (Rules().value(it.key(), Rule::Always) == Rule::Never) continue;
    it.value()->setEnabled(RuleHolds(it.key()));
  }
  for (auto it = buttons_.begin(); it != buttons_.end(); ++it) it.value()->setEnabled(RuleHolds(it.key()));
}

void FrmMain::NotAvailable() {
  MsgNoDisponible();
}

void FrmMain::LayoutNotice() {
  // PrtLiq 1 skips the notice; any other value shows it.
  if (gEmprOpciones.PrtLiq == 1) return;
  MsgAviso(QStringLiteral("Si ingresa datos en esta opción, recuerde configurar la impresión de la liquidación tipo "
                          "Extendida.") +
               kCrLf + QStringLiteral("Esto debe hacerlo en el menú Empresa >> Configurar."),
           MsgStyle::Information);
}

void FrmMain::RunRoute(const QString& entry, const std::function<bool()>& before,
                       const std::function<void(int)>& after) {
  // An entry with no registered route shows NotAvailable and runs nothing.
  const MainRoute route = MainRouteOf(entry);
  if (!route) {
    NotAvailable();
    return;
  }
  // A before step that returns false cancels the route.
  if (before && !before()) return;
  // Reset so that after() sees only what this route sets in gResForm. after also receives the
  // route's return value.
  gResForm = 0;
  const int r = route();
  if (after) after(r);
}

void FrmMain::Click(const QString& entry) {
  // The same gate serves menus, buttons and any other caller.
  if (!EntryUsable(entry)) return;
  Dispatch(entry);
}

void FrmMain::Dispatch(const QString& e) {
  if (e.startsWith(QLatin1String("ME_LastOpen("))) {
    // "ME_LastOpen(3)" has 14 characters, so mid(12, 1) is "3". Text that is not a number gives 0
    // from toInt.
    ME_LastOpen_Click(e.mid(12, e.size() - 13).toInt());
    return;
  }
  if (e.startsWith(QLatin1String("MH_DOC("))) {
    // "MH_DOC(4)" has 9 characters, so mid(7, 1) is "4". OpenDoc ignores numbers outside 1..5.
    OpenDoc(e.mid(7, e.size() - 8).toInt());
    return;
  }
  if (DoesNothing(e)) return;
  if (e == QLatin1String("ME_New")) return ME_New_Click();
  if (e == QLatin1String("ME_Open")) return ME_Open_Click();
  if (e == QLatin1String("ME_Mod")) return ME_Mod_Click();
  if (e == QLatin1String("ME_Del")) return ME_Del_Click();
  if (e == QLatin1String("ME_Cerrar")) return CloseEmpresa();
  if (e == QLatin1String("ME_Salir")) {
    close();
    return;
  }
  if (e == QLatin1String("MP_CierreMes")) return MP_CierreMes_Click();
  if (e == QLatin1String("MH_Export")) return MH_Export_Click();
  if (e == QLatin1String("MC_PrepPrt")) return MC_PrepPrt_Click();
  if (e == QLatin1String("MH_DownLast")) return MH_DownLast_Click();
  if (e == QLatin1String("MH_Acerca")) {
    // A modal dialog on the stack, destroyed when Dispatch returns.
    FrmAbout f(this);
    f.exec();
    return;
  }
  if (e == QLatin1String("MH_Respaldo")) {
    FrmBackup f(this);
    f.exec();
    return;
  }
  if (e == QLatin1String("MH_Help")) {
    ShowHelpHH(this, QString(), QString());
    return;
  }
  if (e == QLatin1String("ME_Contab") || e == QLatin1String("ME_EmpVK")) {
    // A company taken from the accounting or the tax product and saved opens like a new one.
    RunRoute(e, {}, [this](int r) {
      // Only a result of 1 opens the company. The recent list is updated only when gIdEmpresa is
      // still non-zero after OpenEmpresa.
      if (r != 1) return;
      OpenEmpresa(gIdEmpresa);
      if (gIdEmpresa != 0) AddLastOpenEmpr(1);
    });
    return;
  }
  if (e == QLatin1String("ME_InfoMens")) {
    RunRoute(e, {}, [](int r) {
      // Either gResForm or the return value being 1 counts as a change. idEmpresa is set to -1,
      // then LoadAnoMesEmpr reloads the record for gAnoMesActual.
      if (gResForm == 1 || r == 1) {
        gRegAnoMesEmpr.idEmpresa = -1;
        LoadAnoMesEmpr(gAnoMesActual, gRegAnoMesEmpr);
      }
    });
    return;
  }
  if (e == QLatin1String("MD_Sueldo")) {
    RunRoute(e, {}, [](int r) {
      if (gResForm == 1 || r == 1) LoadTramosAsigFam(gRegAnoMesEmpr);
    });
    return;
  }
  if (e == QLatin1String("MD_FichaMensual")) {
    RunRoute(e, {}, [](int r) {
      if (r == 1) LoadTramosAsigFam(gRegAnoMesEmpr);
    });
    return;
  }
  if (e == QLatin1String("MP_EmitirLiq")) {
    // The wait cursor lasts for the route and the reload, and ends at the return.
    CursorEspera wait(CursorEspera::Pinta::Eventos);
    // The reload runs whatever the route returns.
    RunRoute(e, {}, [](int) { LoadAnoMesEmpr(gAnoMesActual, gRegAnoMesEmpr); });
    return;
  }
  if (e == QLatin1String("MP_Preparar") || e == QLatin1String("MR_LRemu") || e == QLatin1String("MR_PlanillaMes") ||
      e == QLatin1String("MC_CamposDocs") || e.startsWith(QLatin1String("MC_PlantillasDocs("))) {
    CursorEspera wait(CursorEspera::Pinta::Eventos);
    RunRoute(e);
    return;
  }
  if (HasLayoutNotice(e)) {
    // The notice comes first, and the route always follows because this step returns true.
    RunRoute(e, [this] {
      LayoutNotice();
      return true;
    });
    return;
  }
  if (e == QLatin1String("MR_PlanAFP") || e == QLatin1String("MR_PlanIsapre")) {
    // Only Yes goes on; any other answer cancels the route.
    RunRoute(e, [] {
      return MsgAviso(QStringLiteral("¡ADVERTENCIA!\n\nEsta opción necesita un programa de planillas (LibreOffice Calc o Excel).") + kCrLf +
                          QStringLiteral("Hay datos que no se incluyen en estas planillas y que sólo se incluyen en "
                                         "la generación de archivos.") +
                          kCrLf + kCrLf + QStringLiteral("¿ Desea continuar ?"),
                      MsgStyle::YesNo | MsgStyle::Question) == MsgResult::Yes;
    });
    return;
  }
  if (e == QLatin1String("MR_AnexoMutual")) {
    // With a mutual the annex itself runs. Without one, the INP annex takes its place after a
    // notice, if it has a route; otherwise NotAvailable is shown.
    if (gRegAnoMesEmpr.idMutual != 0) {
      RunRoute(e);
    } else if (MainRouteOf(QStringLiteral("MR_AnexoINP"))) {
      MsgAviso(QStringLiteral("La empresa ") + gEmprRazonSoc +
                   QStringLiteral(" no tiene Mutual, a continuación verá el Anexo INP."),
               MsgStyle::Exclamation);
      RunRoute(QStringLiteral("MR_AnexoINP"));
    } else {
      NotAvailable();
    }
    return;
  }
  if (e == QLatin1String("MR_AnexoCaja")) {
    // With a compensation fund set it goes straight on. Otherwise it asks, with the second button
    // as the default.
    RunRoute(e, [] {
      if (gRegAnoMesEmpr.idCCAF != 0) return true;
      return MsgAviso(QStringLiteral("La empresa ") + gEmprRazonSoc +
                          QStringLiteral(" no tiene Caja de Compensación para imprimir este listado.") + kCrLf +
                          QStringLiteral("¿ Desea continuar ?"),
                      MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) == MsgResult::Yes;
    });
    return;
  }
  // Every other entry goes straight to its route, or to NotAvailable when it has none.
  RunRoute(e);
}

void FrmMain::OpenDoc(int index) {
  // Slot 0 is empty, so the number in MH_DOC(n) indexes the list directly.
  static const char* files[6] = {"",
                                 "DA Vevovazavevode_2017 SIS_y_Seg_Cesantia.pdf",
                                 "DA Vevovazavevode_2017 Semana_corrida.pdf",
                                 "DA Vevovazavevode_2017 Fraccion_de_mes.pdf",
                                 "DA Vevovazavevode_2017 Gratificacion.pdf",
                                 "DA Vevovazavevode_2020 Ley_21227.pdf"};
  if (index < 1 || index > 5) return;
  const QString path = gAppPath + QStringLiteral("/") + QString::fromLatin1(files[index]);
  if (!ExisteArchivo(path)) {
    // The message names the document by its menu text, or leaves the name empty if no entry is
    // found.
    const QAction* a = Entry(QStringLiteral("MH_DOC(%1)").arg(index));
    MsgAviso(QStringLiteral("El documento \"") + (a ? a->text() : QString()) +
                 QStringLiteral("\" no está instalado en este equipo (falta el archivo ") + path + QStringLiteral(")."),
             MsgStyle::Exclamation);
    return;
  }
  ShellOpen(QUrl::fromLocalFile(path));
}

void FrmMain::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  FormActivate();
}

void FrmMain::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // Every activation, not only the first show, refreshes the version text and runs ChkMsgBackup.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void FrmMain::FormActivate() {
  laVersion_->SetCaption(QStringLiteral("Versión ") + KovEnv.Version);
  ChkMsgBackup();
}

void FrmMain::closeEvent(QCloseEvent* e) {
  QMainWindow::closeEvent(e);
  // Runs after the base handler, which leaves the close accepted.
  FormUnload();
}

void FrmMain::FormUnload() {
  // close can arrive more than once; every call after the first does nothing.
  if (unloaded_) return;
  unloaded_ = true;
  if (gDbConn) {
    gDbConn->Close();
    gDbConn.reset();
  }
  // Runs after the connection has been closed and released.
  ChkOpenRsLeaks(true);
  if (gFrmMain == this) gFrmMain = nullptr;
  if (gPrtDlg == cmPrtDlg_) gPrtDlg = nullptr;
}
