// Writes pictures of the main window with a company open (and of its menus)
// when ZDR_SCREENSHOT_DIR names a folder, to look at the header and menus.
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include "AppState.h"
#include "FrmAbout.h"
#include "FrmMain.h"
#include "MainTestSupport.h"

namespace {

// The fixture adds nothing to MainDbTest, and the macro at the end runs the test once per database
// engine, though it only proceeds on SQLite. It stores one company with one month, sets a
// privilege mask, then shows the main window, four of its menus, and the backup and about dialogs.
// Events are processed before each grab so the widget is painted.
class FrmMainShot : public MainDbTest {};

TEST_P(FrmMainShot, MainWindowWithACompany) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  if (engine() != DbEngine::SQLite) GTEST_SKIP() << "one picture is enough";
  // Fixed date in the same month as the 200909 period given to AddEmpresa and AddMes.
  today_ = QDate(2009, 9, 20);
  const long id = AddEmpresa(QStringLiteral("PANADERÍA Y PASTELERÍA ÑANDÚ LIMITADA"), QStringLiteral("76543210"), 200909);
  AddMes(id, 200909, 0);
  gPrivilegios = 24 | 32 | 64;
  FrmMain frm;
  frm.show();
  QCoreApplication::processEvents();
  frm.grab().save(dir + "/FrmMain.png");
  for (const char* m : {"ME__Empresa", "ML__Empleados", "MR__Reportes", "MH__Help"}) {
    auto* menu = frm.findChild<QMenu*>(m);
    // Each menu pops up at the window's top-left corner and is hidden before the next one opens,
    // so each picture shows one menu.
    menu->popup(frm.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::processEvents();
    menu->grab().save(dir + "/FrmMain-" + QString::fromLatin1(m) + ".png");
    menu->hide();
  }
  // Both dialogs take the main window as parent.
  FrmBackup backup(&frm);
  backup.show();
  QCoreApplication::processEvents();
  backup.grab().save(dir + "/FrmBackup.png");
  FrmAbout about(&frm);
  about.show();
  QCoreApplication::processEvents();
  about.grab().save(dir + "/FrmAbout.png");
}

ZDR_INSTANTIATE_DB_ENGINES(FrmMainShot);

}  // namespace
