// "Emplea&dos" > "Mantención de Trabajadores..." and the toolbar button
// "Empleados" as a user reaches them: the main window with a company open
// opens the employee list, which lists the company's employees.
#include <QApplication>
#include <QTimer>

#include "AppState.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmMain.h"
#include "MainTestSupport.h"

namespace {

class ListaEmplMenuTest : public MainDbTest {};

// The company, its open month 202403 and one active employee are inserted before FrmMain is built,
// so the window opens with that company current, as the gIdEmpresa check confirms.
TEST_P(ListaEmplMenuTest, EntradaYBotonAbrenLaLista) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
  AddMes(id, 202403, 0);
  ASSERT_GE(ExecSql(gDbConn,
                    QString("INSERT INTO Empleados (idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, Activo) "
                            "VALUES (%1, '12345678', ' ', 'ANA', 'ROJAS', 'SOTO', 1)")
                        .arg(id),
                    false),
            0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  // Both routes run on the same main window, and SCOPED_TRACE tags any failure with the route that
  // made it.
  for (const char* via : {"MD_Empleados", "bt_Empleados"}) {
    SCOPED_TRACE(via);
    QString abierta, primera;
    // The timer fires every 20 ms, also inside the list's modal loop. It records the modal
    // window's name and its first grid cell, then clicks bt_Cerrar, which ends the modal loop and
    // lets the click below return.
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        t.stop();
        abierta = w->objectName();
        if (auto* g = w->findChild<FlexGrid*>("Grid")) primera = g->TextMatrix(1, 0);
        w->findChild<CommandButton*>("bt_Cerrar")->click();
      }
    });
    t.start();
    if (QString(via) == "MD_Empleados")
      frm.Click(via);
    else
      frm.findChild<CommandButton*>(via)->click();
    t.stop();
    EXPECT_EQ(abierta, "FrmListaEmpl");
    // The employee was stored as 'ANA', 'ROJAS', 'SOTO'. The grid is expected to show surnames
    // first, capitalised, then the given name.
    EXPECT_EQ(primera, "Rojas Soto, Ana");
  }
}

ZDR_INSTANTIATE_DB_ENGINES(ListaEmplMenuTest);

}  // namespace
