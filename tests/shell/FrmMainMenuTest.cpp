// The main window's entries and buttons: which a user can use, by privilege
// mask and open company, and what an entry without its form does.
#include <functional>
#include <QTimer>
#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "AccountingInit.h"
#include "AnoMesEmpr.h"
#include "AppState.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmAbout.h"
#include "FrmMain.h"
#include "MainRoutes.h"
#include "EmplCompartido.h"
#include "FrmEmpresa.h"
#include "FrmEmpleado.h"
#include "DetalleMes.h"
#include "FrmBonos.h"
#include "FrmBonosCentr.h"
#include "FrmIsapreEmpl.h"
#include "FrmAnticipo.h"
#include "FrmPrestamo.h"
#include "FrmCargasRetroactivas.h"
#include "FrmMovPersonal.h"
#include "MesVentana.h"
#include "MainTestSupport.h"
#include "HttpTestServer.h"
#include "Ini.h"
#include "Fechas.h"
#include "Impuestos.h"
#include "Privilegios.h"
#include "SisListas.h"

namespace {

const QString kNoDisponible = QStringLiteral("Esta opción aún no está disponible.");

// Entries and buttons that tell the rules apart.
const QStringList kProbe = {
    "ME_New",        "ME_Open",       "ME_Del",         "ME_Mod",           "ME_Cerrar",
    "ME_InfoMens",   "MD_Sueldo",     "MD_BonosAdm",    "MD_Empleados",     "MP_CierreMes",
    "MP_ReOpenMes",  "MP_EmitirLiq",  "MP_ExpPrevired", "MP_ExpLRE",        "MP_Importar",
    "MR_LRemu",      "MR_FecVenc",    "MCA_DiagCCostosAdv", "MH_AdicEmpl",  "MM_UF",
    "MM_TiposBono",  "MC_PlantillasDocs(1)", "MC_Usuarios", "MH_Export",    "MH_Acerca",
    "bt_Empresa",    "bt_Empleados",  "bt_Sueldos",     "bt_Bonos",         "Bt_InfoMens",
    "Bt_Licencias",  "bt_Preparar",   "Bt_EmitirLiq",   "bt_UF",            "Bt_LibroRem",
    "Bt_ResSueldos", "Bt_ExpPrevired"};

// Usable everywhere, and with a company alone.
const QStringList kAlways = {"ME_Open", "MM_UF", "MC_Usuarios", "MH_Acerca", "bt_UF"};
const QStringList kCompany = {"ME_Mod",       "ME_Cerrar",  "ME_InfoMens",           "MD_BonosAdm",
                              "MP_ExpLRE",    "MR_FecVenc", "MM_TiposBono",          "MC_PlantillasDocs(1)",
                              "bt_Empresa",   "Bt_InfoMens"};
const QStringList kNot8192 = {"MD_Empleados", "MCA_DiagCCostosAdv", "bt_Empleados"};

struct EnableCase {
  const char* what;
  long mask;
  bool company;
  QStringList usable;
};

class FrmMainMenuTest : public MainDbTest {};

TEST_P(FrmMainMenuTest, EntriesAndButtonsFollowTheCompanyAndThePrivileges) {
  if (IsSkipped()) return;
  const std::vector<EnableCase> cases = {
      {"no company, administrator", kPrivAdministrador, false, kAlways + QStringList{"ME_New", "ME_Del"}},
      {"human resources only", 8192, true, kAlways + kCompany + QStringList{"MH_AdicEmpl"}},
      {"view pay without entering it", 8, true, kAlways + kCompany + kNot8192},
      {"view and enter pay", 24, true,
       kAlways + kCompany + kNot8192 + QStringList{"MD_Sueldo", "MP_Importar", "bt_Sueldos", "bt_Bonos", "Bt_Licencias"}},
      {"close month without 512", 1024, true, kAlways + kCompany + kNot8192 + QStringList{"MP_CierreMes", "MP_ReOpenMes"}},
      {"system administration", 1, true, kAlways + kCompany + kNot8192 + QStringList{"MH_Export"}},
      {"administrator", kPrivAdministrador, true, kProbe},
  };
  for (const EnableCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh database per case: one company opens by itself at load.
    ExecSql(gDbConn, QStringLiteral("DELETE FROM Empresas"));
    ExecSql(gDbConn, QStringLiteral("DELETE FROM AnoMesEmpr"));
    if (c.company) {
      const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
      AddMes(id, 202403, 0);
    }
    gPrivilegios = c.mask;
    FrmMain frm;
    EXPECT_EQ(gIdEmpresa != 0, c.company);
    QStringList got;
    for (const QString& n : kProbe)
      if (frm.EntryUsable(n)) got << n;
    QStringList want = c.usable;
    want.sort();
    got.sort();
    EXPECT_EQ(got.join(' ').toStdString(), want.join(' ').toStdString());
    // What a user sees: the widgets' own enabled state agrees.
    for (const QString& n : kProbe) {
      if (auto* b = frm.findChild<CommandButton*>(n)) EXPECT_EQ(b->isEnabled(), got.contains(n)) << n.toStdString();
    }
    EXPECT_EQ(frm.Entry("ML__Empleados")->isEnabled(), c.company);
    EXPECT_EQ(frm.findChild<QWidget*>("Lb_Empresa")->isVisibleTo(&frm), c.company);
    EXPECT_EQ(frm.findChild<QWidget*>("Lb_Tessaly")->isVisibleTo(&frm), !c.company);
    gIdEmpresa = 0;
  }
}

TEST_P(FrmMainMenuTest, MenusCaptionsAndHiddenEntries) {
  if (IsSkipped()) return;
  FrmMain frm;
  QStringList tops;
  for (QAction* a : frm.menuBar()->actions()) tops << a->text();
  EXPECT_EQ(tops, (QStringList{"&Empresas", "Emplea&dos", "&Procesos", "&Reportes", "C. Costos Avanzado",
                               "Recursos &Humanos", "&Mantención", "&Configuración", "Ayuda"}));
  EXPECT_EQ(frm.Entry("MH_Help")->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(frm.Entry("MP_CierreMes")->text(), "Cierre &mes...");
  EXPECT_EQ(frm.Entry("MR_CertSueldos")->text(), "Certificado de Sueldos... ");
  EXPECT_EQ(frm.Entry("MD_PorcAfVol")->text(), "&Afiliado Voluntario (cónyuge)...");
  EXPECT_EQ(frm.Entry("MH_DOC(5)")->text(), "Ley 21227");
  for (const char* hidden : {"M_Test(1)", "MP_ImportTratos", "MH__Test"})
    EXPECT_FALSE(frm.Entry(hidden)->isVisible()) << hidden;
  // No recent company: one disabled "&0".
  EXPECT_EQ(frm.Entry("ME_LastOpen(0)")->text(), "&0");
  EXPECT_FALSE(frm.Entry("ME_LastOpen(0)")->isEnabled());
  EXPECT_TRUE(frm.Entry("ME_LastOpen(0)")->isVisible());
  EXPECT_FALSE(frm.Entry("ME_LastOpen(1)")->isVisible());
  EXPECT_EQ(frm.windowTitle(), "DA Vevovazavevode");
  // Each Alt+letter of the window (menus and its buttons) reaches one thing only.
  QMap<QChar, QStringList> porLetra;
  auto letra = [](const QString& t) {
    const int i = t.indexOf('&');
    return i >= 0 && i + 1 < t.size() ? t.at(i + 1).toLower() : QChar();
  };
  for (QAction* a : frm.menuBar()->actions())
    if (!letra(a->text()).isNull()) porLetra[letra(a->text())] << a->text();
  for (CommandButton* b : frm.findChildren<CommandButton*>())
    if (!letra(b->text()).isNull()) porLetra[letra(b->text())] << b->objectName();
  for (auto it = porLetra.cbegin(); it != porLetra.cend(); ++it)
    EXPECT_EQ(it.value().size(), 1) << "Alt+" << QString(it.key()).toStdString() << ": "
                                    << it.value().join(", ").toStdString();
}

// A help document that is not installed: said plainly, with the file missing,
// from the menu's entries and from the "Acerca de" window's help link.
TEST_P(FrmMainMenuTest, HelpDocumentNotInstalled) {
  if (IsSkipped()) return;
  const QString antes = gHelpFile;
  gHelpFile = gAppPath + "/ZdRemu.chm";
  FrmMain frm;
  const QString sinAyuda =
      "La ayuda del programa no está instalada en este equipo (falta el archivo " + gHelpFile + ").";
  const std::pair<std::function<void()>, QString> casos[] = {
      {[&frm] { frm.Entry("MH_DOC(2)")->trigger(); },
       "El documento \"Semana Corrida\" no está instalado en este equipo (falta el archivo " + gAppPath +
           "/DA Vevovazavevode_2017 Semana_corrida.pdf)."},
      {[&frm] { frm.Entry("MH_Help")->trigger(); }, sinAyuda},
      {[&frm] { FrmAbout(&frm).la_Link_Click(0); }, sinAyuda},
  };
  for (const auto& [accion, mensaje] : casos) {
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    accion();
    EXPECT_EQ(TestDialogs().messages(), QStringList{mensaje});
  }
  gHelpFile = antes;
}

TEST_P(FrmMainMenuTest, EntriesWithoutTheirFormGiveTheSharedMessage) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  EXPECT_TRUE(MainRouteOf("MC_Usuarios")) << "the users form is wired";
  for (const char* entry : {"MR_ResAFPIsapre", "MR_PlanAFP", "MR_PlanIsapre", "MR_AsientoRem", "MD_Sueldo", "MD_Empleados"}) EXPECT_TRUE(MainRouteOf(entry)) << entry;
  for (const char* entry : {"ME_Open", "ME_Mod", "ME_New"}) {
    TestDialogs().clearShown();
    frm.Click(entry);
    EXPECT_EQ(TestDialogs().messages(), QStringList{kNoDisponible}) << entry;
  }
  // Entries that do nothing.
  TestDialogs().clearShown();
  frm.Click("MC_CompactDb");
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  // "&Eliminar..." with a company open never reaches the picker.
  bool picker = false;
  gFrmListaEmprDel = [&picker] {
    picker = true;
    return 1;
  };
  TestDialogs().clearShown();
  frm.Click("ME_Del");
  EXPECT_FALSE(picker);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"Para usar la opción eliminar no deben haber empresas abiertas."});
}

// The name of the modal window an action brings up (closed at once).
static QString OpenedBy(const std::function<void()>& action) {
  QString opened;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&opened, &closer] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      opened = w->objectName();
      closer.stop();
      w->close();
    }
  });
  closer.start();
  action();
  closer.stop();
  return opened;
}
static QString OpenedBy(FrmMain& frm, const char* entry) {
  return OpenedBy([&frm, entry] { frm.Click(entry); });
}

// The entries whose windows exist open them: the window that comes up modal
// is the one the entry names.
TEST_P(FrmMainMenuTest, WiredConfigurationEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  FrmMain frm;
  const std::pair<const char*, const char*> cases[] = {
      {"MC_Mail", "FrmEmailAccount"},        {"MC_PrtCheque", "FrmConfigCheque"},
      {"MM_AFP", "FrmListaAfp"},             {"MM_Isapre", "FrmListaIsapre"},
      {"MM_Cajas", "FrmListaCajas"},         {"MM_APV", "FrmListaAPV"},
      {"MM_Mutual", "FrmListaMutual"},       {"MM_ExCajaReg", "FrmListaExCajaReg"},
      {"MM_SegCovid", "FrmListaSegsCovid"},  {"MM_Bancos", "FrmListaBancos"},
      {"MM_Zonas", "FrmListaZonas"},         {"MM_Paises", "FrmListaPaises"},
      {"MM_Regiones", "FrmRegiones"},        {"MM_ParamZonas", "FrmParamZonas"},
      {"ME_ListEmp", "FrmEmpresas"},         {"ME_Contab", "FrmEmpContab"},
  };
  for (const auto& [entry, form] : cases) {
    ASSERT_TRUE(MainRouteOf(entry)) << entry;
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
  }
}

// The windows written on the month-grid frame open from their entries on the
// open company.
TEST_P(FrmMainMenuTest, MonthGridEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);  // an empty month says how to fill it
  const std::pair<const char*, const char*> cases[] = {
      {"ME_CCostos", "FrmCCostos"},        {"ME_Sindicatos", "FrmSindicat"}, {"ME_Sucursales", "FrmSucursales"},
      {"MD_Impuesto", "FrmImpuesto"},      {"MM_AsigFam", "FrmAsigFam"},     {"MD_ComisionAFP", "FrmComiAFP"},
      {"MM_ParamZonas", "FrmParamZonas"},  {"MM_Zonas", "FrmListaZonas"},
  };
  for (const auto& [entry, form] : cases) {
    ASSERT_TRUE(MainRouteOf(entry)) << entry;
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
  }
}

// The personnel-record entries open their forms on the open company.
TEST_P(FrmMainMenuTest, PersonnelRecordEntriesOpenTheirForms) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  const std::pair<const char*, const char*> cases[] = {
      {"MH_AntecedConducir", "FrmAntecedConducir"},
      {"MH_AccidentesTrabajo", "FrmAccidenteTrab"},
      {"MH_ExamenMutual", "FrmExamenMutual"},
      {"MH_Capacitacion", "FrmCapacitacion"},
      {"MH_HistorialEmpresa", "FrmHistorialEmpresa"},
      {"MH_GrupoFamiliar", "FrmGrupoFamiliar"},
      {"MH_AdicEmpl", "FrmAdicEmpl"},
      {"MH_NivelEstudios", "FrmNivelEstudios"},
  };
  for (const auto& [entry, form] : cases) {
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
  }
  // The personal file's "Info. RRHH" reaches the complementary information
  // through the hook the main window installs.
  TestDialogs().clearShown();
  EXPECT_EQ(OpenedBy([] { FrmAdicEmplFEdit(1); }), QStringLiteral("FrmAdicEmpl"));
  EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible));
}

// The vacation, termination and gratification reports open from their
// entries; each checks the reports privilege itself. The personal file's
// "V.P." opens the proportional-vacation breakdown.
TEST_P(FrmMainMenuTest, VacationAndTerminationReportsOpenFromTheirEntries) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  const std::pair<const char*, const char*> cases[] = {
      {"MR_Finiquitados", "FrmFiniquitados"}, {"MR_Vacaciones", "FrmVacaciones"},
      {"MR_DiasNoTrab", "FrmRepNoTrab"},      {"MR_DifGratif", "FrmDiferGratif"},
  };
  for (const auto& [entry, form] : cases) {
    ASSERT_TRUE(MainRouteOf(entry)) << entry;
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_TRUE(TestDialogs().messages().isEmpty()) << entry;
  }
  EXPECT_EQ(OpenedBy([] { FrmVacaPropFView(1, DiaSerial(2024, 3, 15)); }), QStringLiteral("FrmVacaProp"));
  // Without privilege 64 the window itself refuses, whatever the menu shows.
  const long priv = gPrivilegios;
  gPrivilegios = priv & ~64L;
  for (const auto& [entry, form] : cases) {
    TestDialogs().clearShown();
    EXPECT_EQ(MainRouteOf(entry)(), -1) << entry;
    EXPECT_EQ(TestDialogs().messages(),
              QStringList{"Este usuario no tiene privilegio para ver reportes y planillas."})
        << entry;
  }
  gPrivilegios = priv;
}

// The bonus windows open from their entries and the toolbar's "&Bonos"; the
// monthly salary sheet reaches the two month windows for its employee.
TEST_P(FrmMainMenuTest, BonusEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  const std::pair<const char*, const char*> cases[] = {
      {"MD_Bonos", "FrmBonos"},
      {"MD_BonosAdm", "FrmBonosCentr"},
      {"bt_Bonos", "FrmBonosCentr"},
      {"MM_TiposBono", "FrmTiposBono"},
  };
  for (const auto& [entry, form] : cases) {
    TestDialogs().clearShown();
    const QString opened = OpenedBy([&frm, entry] {
      if (QString::fromLatin1(entry).startsWith(QLatin1String("bt_")))
        frm.findChild<CommandButton*>(entry)->click();
      else
        frm.Click(entry);
    });
    EXPECT_EQ(opened, QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
  }
  for (const char* form : {"FrmBonos", "FrmBonosCentr"}) {
    ASSERT_TRUE(HayFEditDetalleMes(QString::fromLatin1(form))) << form;
    long empleado = -1;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      if (auto* b = qobject_cast<FrmBonos*>(w)) empleado = b->Ventana().IdEmpl();
      if (auto* c = qobject_cast<FrmBonosCentr*>(w)) empleado = c->Ventana().IdEmpl();
      closer.stop();
      w->close();
    });
    closer.start();
    FEditDetalleMes(QString::fromLatin1(form), 7, 3, 2024);
    EXPECT_EQ(empleado, 7) << form;
  }
}

// The month windows of health plans, loans, advances and retroactive
// allowances open from their entries, and from the salary sheet's buttons
// for the sheet's employee.
TEST_P(FrmMainMenuTest, PayInputEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  const std::pair<const char*, const char*> cases[] = {
      {"MD_DetIsapre", "FrmIsapreEmpl"},
      {"MD_Anticipos", "FrmAnticipo"},
      {"MD_Prestamos", "FrmPrestamo"},
      {"MD_CargasRetroactivas", "FrmCargasRetroactivas"},
  };
  for (const auto& [entry, form] : cases) {
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
    ASSERT_TRUE(HayFEditDetalleMes(QString::fromLatin1(form))) << form;
    long empleado = -1;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      if (auto* f = qobject_cast<FrmIsapreEmpl*>(w)) empleado = f->Ventana().IdEmpl();
      if (auto* f = qobject_cast<FrmAnticipo*>(w)) empleado = f->Ventana().IdEmpl();
      if (auto* f = qobject_cast<FrmPrestamo*>(w)) empleado = f->Ventana().IdEmpl();
      if (auto* f = qobject_cast<FrmCargasRetroactivas*>(w)) empleado = f->Ventana().IdEmpl();
      closer.stop();
      w->close();
    });
    closer.start();
    FEditDetalleMes(QString::fromLatin1(form), 7, 3, 2024);
    EXPECT_EQ(empleado, 7) << form;
  }
  // The advances' "Efectivo..." reaches the payslips' cash window: each
  // advance split by itself (38.765 and two of 15.000).
  ASSERT_TRUE(gVerEfectivo);
  QString titulo;
  QStringList cantidades;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    titulo = w->windowTitle();
    if (auto* g = w->findChild<FlexGrid*>())
      for (int r = 1; r <= 11; ++r) cantidades << g->TextMatrix(r, 0);
    closer.stop();
    w->close();
  });
  closer.start();
  gVerEfectivo({38765, 15000, 15000}, QStringLiteral("Anticipos"), &frm);
  EXPECT_EQ(titulo, QStringLiteral("Detalle Efectivo para pago de Anticipos"));
  EXPECT_EQ(cantidades, (QStringList{"1", "3", "3", "1", "1", "1", "2", "1", "1", "1", ""}));
}

// The payslip entries of "Procesos" and their toolbar buttons open their
// windows on the open company.
TEST_P(FrmMainMenuTest, PayslipEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  const std::pair<const char*, const char*> cases[] = {
      {"MP_EmitirLiq", "FrmEmitirLiq"},
      {"Bt_EmitirLiq", "FrmEmitirLiq"},
      {"MP_Preparar", "FrmPrepararDatos"},
      {"bt_Preparar", "FrmPrepararDatos"},
      {"MP_ExpLRE", "FrmLreDT"},
      {"MP_IngresoMin", "FrmIngresoMin"},
  };
  for (const auto& [entry, form] : cases) {
    TestDialogs().clearShown();
    const bool boton = QString::fromLatin1(entry).startsWith('B') || QString::fromLatin1(entry).startsWith('b');
    const QString opened = OpenedBy([&frm, entry, boton] {
      if (boton)
        frm.findChild<CommandButton*>(entry)->click();
      else
        frm.Click(entry);
    });
    EXPECT_EQ(opened, QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
  }
}

// "Planilla Mensual de Sueldos..." and the toolbar's "Planilla Mes" open the
// monthly payroll sheet on the open company.
TEST_P(FrmMainMenuTest, PayrollSheetOpensFromTheMenuAndTheToolbar) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  ASSERT_TRUE(MainRouteOf("MR_PlanillaMes"));
  TestDialogs().clearShown();
  EXPECT_EQ(OpenedBy(frm, "MR_PlanillaMes"), QStringLiteral("FrmPlanillaMensual"));
  EXPECT_EQ(OpenedBy([&frm] { frm.findChild<CommandButton*>("Bt_ResSueldos")->click(); }),
            QStringLiteral("FrmPlanillaMensual"));
  EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible));
}

// The pay lists, the workers per branch, the annual declarations and the tax
// product's entries open their windows on the open company (the pay lists say
// once that the month has no payslips; the tax product's database is missing).
TEST_P(FrmMainMenuTest, ListAndDeclarationEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  const std::pair<const char*, const char*> cases[] = {
      {"MR_Nomina", "FrmNomina"},           {"MR_Banco", "FrmNomina"},         {"MR_DJ1802", "FrmDJ1802"},
      {"MR_CertSueldos", "FrmCertifSueldos"}, {"MR_RentaAct", "FrmResRemuAct"}, {"MP_Export2VKCert", "FrmVKCertif"},
      {"ME_EmpVK", "FrmEmpVK"},             {"MP_Importar", "FrmImport"}};
  for (const auto& [entry, form] : cases) {
    ASSERT_TRUE(MainRouteOf(entry)) << entry;
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
  }
}

// "&Ficha Mensual de Sueldos..." opens the monthly sheet for any employee;
// the employee list reaches it, tied to one employee, through its hook.
TEST_P(FrmMainMenuTest, MonthlySheetOpensFromTheMenuAndTheEmployeeHook) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().clearShown();
  EXPECT_EQ(OpenedBy(frm, "MD_FichaMensual"), QStringLiteral("FrmFichaSueldo"));
  EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible));
  ASSERT_TRUE(gFrmFichaSueldoEdit);
  EXPECT_EQ(OpenedBy([] { gFrmFichaSueldoEdit(7); }), QStringLiteral("FrmFichaSueldo"));
}

// The company window's "Inst. Benéficas y Otros..." and "Provincias y
// Comunas..." reach their windows in the program, where nothing but the main
// window sets their hooks.
TEST_P(FrmMainMenuTest, CompanyWindowHooksSetByTheMainWindow) {
  if (IsSkipped()) return;
  gFrmEmpresaInstBen = nullptr;
  gFrmEmpresaComunas = nullptr;
  FrmMain frm;
  EXPECT_TRUE(gFrmEmpresaInstBen);
  EXPECT_TRUE(gFrmEmpresaComunas);
}

// As a user: the toolbar's "&Liquidaciones" on a company whose month has
// its legal values and salary detail, "Seleccionar todas", "Generar
// liquidaciones": the markers go and the reminder shows.
TEST_P(FrmMainMenuTest, PayslipsIssuedFromTheToolbar) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  AddEmpleadaDelMes(id);
  for (int t = 1; t <= 4; ++t)
    ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, "
                                               "RentaHasta) VALUES (202403, %1, 1000, 0, 0)")
                                   .arg(t)),
              0);
  GenImpuestosMes(202403, 64793);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  QStringList antes, despues;
  bool hecho = false;
  QTimer usuario;
  usuario.setInterval(20);
  QObject::connect(&usuario, &QTimer::timeout, [&] {
    auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!w || w->objectName() != QLatin1String("FrmEmitirLiq") || hecho) return;
    hecho = true;
    usuario.stop();
    auto* ls = w->findChild<ListBox*>("Ls_Empl");
    for (int i = 0; i < ls->ListCount(); ++i) antes << ls->List(i);
    TestDialogs().answer(MsgResult::No);  // every row, not only those without payslip
    w->findChild<CommandButton*>("bt_Sel")->click();
    TestDialogs().answer(MsgResult::Yes);  // generate
    w->findChild<CommandButton*>("Bt_GenLiq")->click();
    for (int i = 0; i < ls->ListCount(); ++i) despues << ls->List(i);
    w->findChild<CommandButton*>("bt_Cerrar")->click();
  });
  usuario.start();
  TestDialogs().clearShown();
  frm.findChild<CommandButton*>("Bt_EmitirLiq")->click();
  usuario.stop();
  ASSERT_TRUE(hecho);
  EXPECT_EQ(antes, QStringList{"  9.000.000-4\tRojas Diaz, Ana  (*)"});
  EXPECT_EQ(despues, QStringList{"  9.000.000-4\tRojas Diaz, Ana "});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=7 AND AnoMes=202403")), 1);
  EXPECT_EQ(TestDialogs().messages().last(), "Recuerde que debe imprimir las liquidaciones generadas.");
}

// "&Reportes" > "Asiento de Remuneraciones..." opens the journal entry on the
// open company; without privilege 64 it says so and opens nothing.
TEST_P(FrmMainMenuTest, JournalEntryOpensFromTheReportsMenu) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  // One stored payslip of the working month: base 500,000, AFP 50,000,
  // health 35,000 and tax 5,000.
  for (const QString& sql :
       {QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase) VALUES (%1, 202403, 7, 1, 500000)"),
        QStringLiteral("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, idAFP) VALUES (%1, 7, 202403, 91)"),
        QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, AFP, CotSisEmpl, AFPCuenta2, AfVolCap, "
                       "AfVolAhorro, Isapre, Impto) VALUES (%1, 7, 202403, 500000, 50000, 0, 0, 0, 0, 35000, 5000)")})
    ASSERT_GE(ExecSql(gDbConn, sql.arg(id), false), 0) << sql.toStdString();
  InitAsientoConceptos();  // as the start-up does
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().clearShown();
  QStringList entry;
  QTimer poll;  // until the modal entry shows
  QObject::connect(&poll, &QTimer::timeout, [&entry, &poll] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w->objectName() != "FrmAsientoContable") return;
    poll.stop();
    auto* g = w->findChild<FlexGrid*>("Grid");
    auto* t = w->findChild<FlexGrid*>("GridTot");
    for (int r = 1; r < g->Rows() && !g->TextMatrix(r, 0).isEmpty(); ++r)
      entry << g->TextMatrix(r, 1) + "=" + g->TextMatrix(r, 2) + "/" + g->TextMatrix(r, 3);
    entry << "Total=" + t->TextMatrix(0, 2) + "/" + t->TextMatrix(0, 3);
    w->close();
  });
  poll.start(20);
  frm.Click("MR_AsientoRem");
  poll.stop();
  EXPECT_EQ(entry, (QStringList{"Sueldo Base=500.000/0", "AFP=0/50.000", "Fonasa=0/35.000", "Impuesto Único=0/5.000",
                                "Remuneraciones a Pagar=0/410.000", "Total=500.000/500.000"}));
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
  gPrivilegios = 24;
  TestDialogs().clearShown();
  EXPECT_EQ(OpenedBy([] { MainRouteOf("MR_AsientoRem")(); }), QString());
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages()[0], "Este usuario no tiene privilegio para ver reportes y planillas.");
}

TEST_P(FrmMainMenuTest, CompanyMonthEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  EXPECT_EQ(OpenedBy(frm, "ME_InfoMens"), QStringLiteral("FrmEmpresaMes"));
  EXPECT_EQ(OpenedBy(frm, "MP_ReOpenMes"), QStringLiteral("FrmReOpen"));
}

TEST_P(FrmMainMenuTest, HandlersCheckTheirRuleThemselves) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  gPrivilegios = 24;
  FrmMain frm;
  bool opened = false;
  const MainRoute wired = MainRouteOf("MR_LRemu");
  SetMainRoute("MR_LRemu", [&opened] {
    opened = true;
    return 1;
  });
  // Even when the privileges change after the enabling, the action checks.
  frm.Click("MP_CierreMes");
  frm.Click("MR_LRemu");
  frm.MP_CierreMes_Click();
  frm.MH_Export_Click();
  EXPECT_FALSE(opened);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(Scalar("SELECT Cierre FROM AnoMesEmpr WHERE AnoMes=202403"), 0);
  gPrivilegios = 64;
  frm.EnableMainButtons(true);
  frm.Click("MR_LRemu");
  EXPECT_TRUE(opened);
  SetMainRoute("MR_LRemu", wired);
}

TEST_P(FrmMainMenuTest, SalaryBookEntriesOpenTheBook) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  for (const char* entry : {"MR_LRemu", "MR_LRemuRes"}) {
    QString caption;
    QTimer poll;  // until the modal book shows
    QObject::connect(&poll, &QTimer::timeout, [&caption, &poll] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FrmLRemuneraciones" && w->isVisible()) {
          caption = w->windowTitle();
          poll.stop();
          w->findChild<CommandButton*>("bt_Close")->click();
        }
    });
    poll.start(20);
    TestDialogs().clearShown();
    frm.Click(entry);
    EXPECT_TRUE(caption.contains("Libro de Remuneraciones - Panadería la Espiga")) << entry << caption.toStdString();
    // No payslips yet: the empty book says so.
    EXPECT_EQ(TestDialogs().messages(),
              QStringList{"No se han emitido las remuneraciones para el filtro seleccionado.\r\nEmita las remuneraciones e "
                          "intente nuevamente."});
  }
}

// The document entries open their windows; "Definir procesador de texto..."
// asks for the program; the personal file's "Imprimir Contrato" reaches the
// document dialog on the contract kind through its hook.
TEST_P(FrmMainMenuTest, DocumentEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  const std::pair<const char*, const char*> cases[] = {
      {"MC_PlantillasDocs(0)", "FrmPlantillasDocs"}, {"MC_PlantillasDocs(1)", "FrmPlantillasDocs"},
      {"MC_CamposDocs", "FrmFieldDocum"},            {"MD_PrtCertificados", "FrmCertificados"},
      {"MP_Foliador", "FrmPrtFoliacion"},
  };
  for (const auto& [entry, form] : cases) {
    ASSERT_TRUE(MainRouteOf(entry)) << entry;
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
  }
  TestDialogs().clearShown();
  TestDialogs().answerText(std::nullopt);
  frm.Click("MC_ProcTexto");
  ASSERT_FALSE(TestDialogs().shown().empty());
  EXPECT_EQ(TestDialogs().shown().back().kind, DialogRecord::OpenFile);
  EXPECT_EQ(TestDialogs().shown().back().title, "Seleccionar Procesador de Texto");

  ASSERT_TRUE(gFrmPrtDocEdit);
  FillListasDocs();  // the kinds' captions, as start-up fills them
  ASSERT_GE(ExecSql(gDbConn,
                    QStringLiteral("INSERT INTO AFP (idAFP, AFP, CodPrevired) VALUES (91, 'Habitat', '14')"), false),
            0);
  ASSERT_GE(ExecSql(gDbConn,
                    QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, "
                                   "Nombre, Sexo, Nacional, FNacim, Cargo, FIngreso, Indefinido, FTermino, Activo, "
                                   "Regimen, idAFP, PorcRegAnt, IdExCajaReg, ConSegCes, idIsapre, BaseVacaAnual) VALUES "
                                   "(77, %1, '11111111', ' ', 'Ana', 'Rojas', 'Vera', 'Rojas Vera, Ana', 1, 0, 31199, "
                                   "'Cajera', 43891, 1, 0, 1, 0, 91, 0, 0, 1, 1, 15)")
                        .arg(id),
                    false),
            0);
  QString titulo;
  int paso = 0;  // 0 the file is up, 1 the button pressed, 2 the dialog seen
  QTimer t;
  t.setInterval(20);
  QObject::connect(&t, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    if (w->objectName() == "FrmEmpleado") {
      if (paso == 0) {
        paso = 1;
        // Without the start-up lists the loaded file counts as changed (also
        // when a late fill of the form marks it): the flag is cleared just
        // before the press, in the same step; the hook is what is looked at.
        auto* fe = static_cast<FrmEmpleado*>(w);
        QTimer::singleShot(0, fe, [fe, &paso] {
          fe->mModificado = false;
          if (auto* b = fe->findChild<CommandButton*>("Bt_PrtContr")) b->click();
          paso = 2;  // printed or refused: the file closes at the next tick, never left open
        });
      } else if (paso == 2) {
        w->close();
      }
    } else if (w->objectName() == "FrmPrtDoc") {
      titulo = w->windowTitle();
      paso = 2;
      w->close();
    }
  });
  t.start();
  {
    FrmEmpleado f(&frm);
    f.FEdit(77);
  }
  t.stop();
  EXPECT_EQ(titulo, "Imprimir Contrato");
}

TEST_P(FrmMainMenuTest, LayoutNoticeOnlyForReducedPayslips) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  int opens = 0;
  SetMainRoute("MD_Bonos", [&opens] {
    ++opens;
    return 2;
  });
  const QString notice = QStringLiteral(
      "Si ingresa datos en esta opción, recuerde configurar la impresión de la liquidación tipo Extendida.\r\n"
      "Esto debe hacerlo en el menú Empresa >> Configurar.");
  ASSERT_EQ(gEmprOpciones.PrtLiq, 1);
  frm.Click("MD_Bonos");
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  gEmprOpciones.PrtLiq = 0;
  frm.Click("MD_Bonos");
  EXPECT_EQ(TestDialogs().messages(), QStringList{notice});
  EXPECT_EQ(opens, 2);
  SetMainRoute("MD_Bonos", {});
}

// The annexes from "&Reportes": without a Mutual the notice and the IPS
// annex; without a fund the question, the annex only on Yes; without the
// reports privilege no window.
TEST_P(FrmMainMenuTest, AnnexEntriesFollowTheWorkingMonthsMutualAndFund) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);  // no Mutual, no fund
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  TestDialogs().clearShown();
  EXPECT_EQ(OpenedBy(frm, "MR_AnexoMutual"), QStringLiteral("FrmAnexoINP"));
  EXPECT_EQ(TestDialogs().messages().value(0),
            QStringLiteral("La empresa ") + gEmprRazonSoc +
                QStringLiteral(" no tiene Mutual, a continuación verá el Anexo INP."));
  TestDialogs().answer(MsgResult::No);
  EXPECT_EQ(OpenedBy(frm, "MR_AnexoCaja"), QString());
  TestDialogs().answer(MsgResult::Yes);
  EXPECT_EQ(OpenedBy(frm, "MR_AnexoCaja"), QStringLiteral("FrmAnexoCaja"));
  for (const char* e : {"MR_AnexoINP", "MR_AnexoAPV", "MR_RepRentas", "MR_ResSueldos"})
    EXPECT_FALSE(OpenedBy(frm, e).isEmpty()) << e;
  // A month with a Mutual opens its annex.
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("UPDATE AnoMesEmpr SET Seguro=1")), 0);
  gRegAnoMesEmpr = RegAnoMesEmprT{};
  LoadAnoMesEmpr(202403, gRegAnoMesEmpr);
  EXPECT_EQ(OpenedBy(frm, "MR_AnexoMutual"), QStringLiteral("FrmAnexoMutual"));
  // Without privilege 64 nothing opens, even when the action is reached.
  gPrivilegios = PrivVerRemun;
  TestDialogs().clearShown();
  EXPECT_EQ(OpenedBy([] { MainRouteOf("MR_AnexoINP")(); }), QString());
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"Este usuario no tiene privilegio para ver reportes y planillas."});
}

// The personnel movements: from their entry, and on an employee and month
// through the calls of the personal file's buttons and of the salary sheet's
// "Movs. Personal..." (the first day of its month).
TEST_P(FrmMainMenuTest, MovPersonalFromItsEntryAndForAnEmployee) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  EXPECT_EQ(OpenedBy(frm, "MD_MovPersonal"), QStringLiteral("FrmMovPersonal"));
  const long e = InsertOutputId(gDbConn,
                                QStringLiteral("INSERT INTO Empleados (idEmpresa, Rut, Nombre, ApPaterno, Nombres, Activo, "
                                               "NoLibroRemu) VALUES (%1, '11111111', 'Rojas, Ana', 'Rojas', 'Ana', 1, 0)")
                                    .arg(id),
                                QStringLiteral("idEmpl"));
  auto abre = [](const std::function<void()>& accion) {
    std::pair<long, long> visto{-1, -1};
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* f = qobject_cast<FrmMovPersonal*>(QApplication::activeModalWidget())) {
        visto = {f->IdEmpl(), f->AnoMes()};
        closer.stop();
        f->close();
      }
    });
    closer.start();
    accion();
    closer.stop();
    return visto;
  };
  EXPECT_EQ(abre([e] { FrmMovPersonalFEdit(e, DiaSerial(2024, 3, 15), false); }), std::make_pair(e, 202403L));
  EXPECT_EQ(abre([e] { FEditDetalleMes(QStringLiteral("FrmMovPersonal"), e, DiaSerial(2024, 3, 1), 0); }),
            std::make_pair(e, 202403L));
}

// Daily attendance and Sunday hours open from their entries; the salary
// sheet's "Horas en Domingo..." reaches the Sunday hours through its hook.
TEST_P(FrmMainMenuTest, AttendanceAndSundayHoursOpenFromTheirEntries) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  const std::pair<const char*, const char*> cases[] = {{"MD_Asistencia", "FrmAsistencia"},
                                                       {"MD_HrsDomingo", "FrmDomingo"}};
  for (const auto& [entry, form] : cases) {
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_TRUE(TestDialogs().messages().isEmpty()) << entry;
  }
  EXPECT_EQ(OpenedBy([] { FEditDetalleMes(QStringLiteral("FrmDomingo"), 1, 3, 2024); }), QStringLiteral("FrmDomingo"));
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

// "Contratos Masivos DT..." opens the mass-contract window on the open company.
TEST_P(FrmMainMenuTest, MassContractEntryOpensItsWindow) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  EXPECT_EQ(OpenedBy(frm, "MP_ContrMasiv"), QStringLiteral("FrmContrMasiv"));
  EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible));
}

// "C. Costos Avanzado": the tree and the participations open from their entries.
TEST_P(FrmMainMenuTest, AdvancedCostCentreEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Ferretería El Clavo"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  const std::pair<const char*, const char*> cases[] = {{"MCA_DiagCCostosAdv", "FrmTrCCostosAdv"},
                                                       {"MCA_PartCCostosAdv", "FrmPartCCostos"}};
  for (const auto& [entry, form] : cases) {
    ASSERT_TRUE(MainRouteOf(entry)) << entry;
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
  }
}

// The voluntary-savings windows open from their entries on the open company
// (after the notice that their data are not in the payroll sheets).
TEST_P(FrmMainMenuTest, SavingsEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  const std::pair<const char*, const char*> cases[] = {
      {"MD_PorcCuenta2", "FrmPorcCuenta2"},
      {"MD_PorcAPV", "FrmPorcAPVI"},
      {"MD_PorcAPVC", "FrmPorcAPVC"},
      {"MD_PorcAfVol", "FrmPorcAfilVoluntario"},
  };
  for (const auto& [entry, form] : cases) {
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
    // The monthly salary sheet's button opens the same window by its name.
    EXPECT_EQ(OpenedBy([form] { FEditDetalleMes(QString::fromLatin1(form), 0, 3, 2024); }), QString::fromLatin1(form))
        << form;
  }
}

// "Reliquidaciones..." opens the reliquidations of the working month, after
// the layout notice when the payslip is not the extended one.
TEST_P(FrmMainMenuTest, ReliquidationsEntryOpensItsWindow) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  gEmprOpciones.PrtLiq = 0;
  TestDialogs().clearShown();
  EXPECT_EQ(OpenedBy(frm, "ML_Reliqus"), QStringLiteral("FrmReliquidaciones"));
  EXPECT_TRUE(TestDialogs().messages().value(0).startsWith(
      QStringLiteral("Si ingresa datos en esta opción, recuerde configurar la impresión de la liquidación tipo Extendida.")));
}

// "Caja Los Andes..." and "Caja La Araucana..." open the compensation-fund
// windows on the open company.
TEST_P(FrmMainMenuTest, CompensationFundEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  const std::pair<const char*, const char*> cases[] = {
      {"MP_ExpCAndes", "FrmGenFCajaAndes"},
      {"MP_ExpCAraucana", "FrmGenFCajaAraucana"},
  };
  for (const auto& [entry, form] : cases) {
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
  }
}

// "Procesar FUNes..." opens the notices window; opening a company with an
// agreement reminds of its pending notices, and opens it with the notice
// service down.
TEST_P(FrmMainMenuTest, FunNoticesEntryAndReminder) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("UPDATE Empresas SET xdtConvenio='CNV1' WHERE idEmpresa=%1").arg(id), false), 0);
  HttpTestServer srv;
  ASSERT_TRUE(srv.Start());
  srv.SetPostPage(QStringLiteral("/notificacion.asmx"), "ObtenerNotificacionesPeriodo",
                  "<estado><estado>Aprobado</estado></estado><Table><FunFolFun_nn>1</FunFolFun_nn>"
                  "<FunEstNot_re>PE</FunEstNot_re></Table>");
  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Host"), HttpClosedAddress());
  TestDialogs().setAutoOk(true);
  {
    FrmMain down;
    EXPECT_EQ(gIdEmpresa, id);
    EXPECT_FALSE(TestDialogs().messages().join(QString()).contains(QStringLiteral("FUNes pendientes")));
  }
  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Host"), srv.Base());
  TestDialogs().clearShown();
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  EXPECT_TRUE(TestDialogs().messages().join(QString()).contains(QStringLiteral("Esta empresa tiene 1 FUNes pendientes")));
  EXPECT_EQ(OpenedBy(frm, "MP_ProcFunes"), QStringLiteral("FrmFunes"));
}

// The company imports and the help menu's report and download.
TEST_P(FrmMainMenuTest, TransferAndSupportEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  FrmMain frm;
  TestDialogs().setAutoOk(true);
  const std::pair<const char*, const char*> cases[] = {
      {"ME_ImportEmpr", "FrmImpEmpresa"}, {"ME_ImportEmprAcc", "FrmImpEmpresaAcc"}, {"MH_RepErr", "FrmRepError"}};
  for (const auto& [entry, form] : cases) {
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
  }
  // Without an update address the download asks nothing and says so.
  TestDialogs().clearShown();
  frm.Click("MH_DownLast");
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("No se puede descargar la actualización, inténtelo desde el sitio web.")});
}

// "Diferencias Reliquidaciones..." opens the report of the month's
// reliquidation differences.
TEST_P(FrmMainMenuTest, ReliquidationDifferencesEntryOpensItsWindow) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  gPrivilegios |= PrivVerReportes;
  EXPECT_EQ(OpenedBy(frm, "MR_DifReliq"), QStringLiteral("FrmRepDifReliq"));
}

// The listing reports and the reports by advanced cost centre open from
// their entries on the open company.
TEST_P(FrmMainMenuTest, ListingReportEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Ferretería El Clavo"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  const std::pair<const char*, const char*> cases[] = {
      {"MR_Bonos", "FrmRepBonos"},          {"MR_Desctos", "FrmRepDesctos"},
      {"MR_Empleados", "FrmRepEmpleados"},  {"MR_Filtros", "FrmFiltroEmpleados"},
      {"MR_FecVenc", "FrmFecVenc"},         {"MR_Dias", "FrmRepLicencias"},
      {"MCA_RepCCostos", "FrmRepCCostosAdv"}, {"MCA_RepEmpleados", "FrmEmplCCAdv"},
  };
  for (const auto& [entry, form] : cases) {
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
  }
}

// The deductions, compensation-fund credits, alerts and adjustment-bonus
// windows open from their entries; the salary sheet's "Descuentos..." and
// "Desctos. CCAF..." open theirs by name.
TEST_P(FrmMainMenuTest, DeductionEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  const std::pair<const char*, const char*> cases[] = {
      {"MD_Descuentos", "FrmDescuentos"},
      {"MD_CredCaja", "FrmCredCajaComp"},
      {"ME_Alertas", "FrmAlertas"},
      {"MD_CalcBonoAjuste", "FrmCalcBonoAjuste"},
  };
  for (const auto& [entry, form] : cases) {
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
  }
  for (const char* form : {"FrmDescuentos", "FrmCredCajaComp"})
    EXPECT_EQ(OpenedBy([form] { FEditDetalleMes(QString::fromLatin1(form), 0, 3, 2024); }), QString::fromLatin1(form))
        << form;
}

ZDR_INSTANTIATE_DB_ENGINES(FrmMainMenuTest);

}  // namespace

namespace {
// "Días no trabajados..." and "Licencias Médicas..." open their windows, the
// toolbar's "Licencias" runs its entry, and the monthly salary sheet's
// buttons open the same windows by name.
TEST_P(FrmMainMenuTest, AbsenceEntriesOpenTheirWindows) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  TestDialogs().setAutoOk(true);
  const std::pair<const char*, const char*> cases[] = {{"MD_Vacac", "FrmDiasLibres"}, {"MD_Licencias", "FrmLicencias"}};
  for (const auto& [entry, form] : cases) {
    TestDialogs().clearShown();
    EXPECT_EQ(OpenedBy(frm, entry), QString::fromLatin1(form)) << entry;
    EXPECT_FALSE(TestDialogs().messages().contains(kNoDisponible)) << entry;
    EXPECT_EQ(OpenedBy([form] { FEditDetalleMes(QString::fromLatin1(form), 0, 3, 2024); }), QString::fromLatin1(form))
        << form;
  }
  EXPECT_EQ(OpenedBy([&frm] { frm.findChild<CommandButton*>("Bt_Licencias")->click(); }), QStringLiteral("FrmLicencias"));
}
}  // namespace
