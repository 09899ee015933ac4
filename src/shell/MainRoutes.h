#pragma once
// Which form each entry of the main window opens. The main window looks an
// entry up here when the user chooses it; an entry without a route gives the
// shared "Esta opción aún no está disponible." message. Wiring a finished
// form to its menu entry is one line in the table of MainRoutes.cpp:
//
//   {"MC_Usuarios", [] { return FrmUsuarios().exec(); }},
//
// The opener shows the form modally and returns its end code (1 accepted,
// 2 cancelled; forms that leave gResForm may return 0). What the main window
// does before and after the form (notices, reloads) stays in FrmMain.

#include <QString>
#include <QStringList>
#include <functional>

using MainRoute = std::function<int()>;

// The opener of an entry (by control name, e.g. "MD_Sueldo", "MH_DOC(1)"),
// or an empty function when its form is not built yet.
MainRoute MainRouteOf(const QString& entry);
// Installs (or, with an empty function, removes) a route at run time; tests
// use it to stand in for a form.
void SetMainRoute(const QString& entry, MainRoute route);
// Every entry that has a route, in no particular order.
QStringList MainRouteEntries();

// The company forms that opening and closing companies call. While one is
// empty its entry gives the shared message.
// FrmListaEmpr.FSelect: 1 with the chosen id.
extern std::function<int(long& idEmpresa)> gFrmListaEmprSelect;
// FrmListaEmpr.FDel: the picker in delete mode.
extern std::function<int()> gFrmListaEmprDel;
// FrmEmpresa.FNew: 1 when saved (gIdEmpresa then holds the new id).
extern std::function<int()> gFrmEmpresaNew;
// FrmEmpresa.FEdit on the open company: 1 when saved.
extern std::function<int()> gFrmEmpresaEdit;
// Points the four hooks above at the company forms (done at start; tests
// that stand in for the forms clear or replace them).
void InstallCompanyForms();
void InstallCompanyWindowHooks();
void InstallEmployeeForms();
// The web indicator readers: the engine's family-allowance readers and the
// month close's indicator update.
void InstallIndicadoresHooks();

// Calls into later subsystems; skipped while empty.
extern std::function<void()> gChkPkSueldos;                           // duplicate keys of salary rows
extern std::function<int(QString& convenio, int force)> gXdtGetConv;  // notice-service agreement
extern std::function<void(const QString& what, const QString& convenio)> gAvisoXData;
extern std::function<void(long anoMes)> gXdtCheck;
extern std::function<void(long anoMes)> gUpdIndicadoresWeb;           // month's indicators from the web
extern std::function<void()> gDownLastInstaller;                      // newest installer download
