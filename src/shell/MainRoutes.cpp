#include "MainRoutes.h"

#include <QHash>
#include <utility>
#include <vector>

#include "FrmConfigCheque.h"
#include "FrmEmailAccount.h"
#include "FrmSueldos.h"
#include "FrmUsuarios.h"
#include "MainLink.h"

namespace {
// Entry -> form. Add one line per form as it is built.
const std::vector<std::pair<const char*, MainRoute>>& RouteTable() {
  static const std::vector<std::pair<const char*, MainRoute>> table = {
      {"MC_Usuarios",
       [] {
         ShowFrmUsuarios(gFrmMain);
         return 0;
       }},
      {"MC_Mail", [] { return static_cast<int>(OpenMailAccountWindow(gFrmMain)); }},
      {"MC_PrtCheque", [] { return ShowFrmConfigCheque(gFrmMain); }},
      {"MD_Sueldo", [] { return ShowFrmSueldos(gFrmMain); }},
  };
  return table;
}

QHash<QString, MainRoute>& Routes() {
  static QHash<QString, MainRoute> routes = [] {
    QHash<QString, MainRoute> h;
    for (const auto& [name, fn] : RouteTable()) h.insert(QString::fromLatin1(name), fn);
    return h;
  }();
  return routes;
}
}  // namespace

MainRoute MainRouteOf(const QString& entry) { return Routes().value(entry); }

void SetMainRoute(const QString& entry, MainRoute route) {
  if (route)
    Routes().insert(entry, std::move(route));
  else
    Routes().remove(entry);
}

std::function<int(long&)> gFrmListaEmprSelect;
std::function<int()> gFrmListaEmprDel;
std::function<int()> gFrmEmpresaNew;
std::function<int()> gFrmEmpresaEdit;

std::function<void()> gChkPkSueldos;
std::function<int(QString&, int)> gXdtGetConv;
std::function<void(const QString&, const QString&)> gAvisoXData;
std::function<void(long)> gXdtCheck;
std::function<void(long)> gUpdIndicadoresWeb;
std::function<void()> gDownLastInstaller;
