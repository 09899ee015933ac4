/*
 * Builds a bare QMainWindow named FrmMain, sized 1024 by 700, whose one menu offers only the user
 * list, opened through ShowFrmUsuarios with the window as parent.
 */
#include "FrmMainStandIn.h"

#include <QMainWindow>
#include <QMenuBar>

#include "FrmUsuarios.h"

QWidget* CreateMainWindow() {
  auto* w = new QMainWindow;
  w->setObjectName(QStringLiteral("FrmMain"));
  w->setWindowTitle(QStringLiteral("ZdRemu"));
  w->resize(1024, 700);
  QMenu* config = w->menuBar()->addMenu(QStringLiteral("&Configuración"));
  QAction* usuarios = config->addAction(QStringLiteral("Usu&arios..."));
  usuarios->setObjectName(QStringLiteral("MC_Usuarios"));
  QObject::connect(usuarios, &QAction::triggered, w, [w] { ShowFrmUsuarios(w); });
  return w;
}
