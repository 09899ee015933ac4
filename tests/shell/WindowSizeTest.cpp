// Every window a clerk reaches from the menu, the toolbar and the monthly
// salary sheet fits a 1280 x 800 screen with its title bar at the program's
// font, or scrolls: neither the size it opens at nor the smallest size its
// layout allows is wider or taller than the screen, so no button is cut off;
// every RUT column in them shows the widest RUT whole; and every label, box and
// button shows its text whole.
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <map>
#include <set>

#include "AppState.h"
#include "DetalleMes.h"
#include "Ctl.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "Fechas.h"
#include "FrmEmpresa.h"
#include "FrmMain.h"
#include "FrmPrtNLiquid.h"
#include "Impuestos.h"
#include "MainRoutes.h"
#include "MainTestSupport.h"
#include "TextosTestSupport.h"

namespace {

constexpr int kAnchoPantalla = 1280;
constexpr int kAltoPantalla = 800;
constexpr int kBarraTitulo = 30;  // the window manager's title bar

struct Medida {
  QString ventana;
  QSize abre;    // the size it opens at
  QSize minimo;  // the smallest size its layout allows
  QStringList rutCortado;  // its grids' RUT columns narrower than the widest RUT
  QStringList textoCortado;  // its labels, boxes and buttons whose text is cut
  int rutVistas = 0;       // its grids' shown RUT columns, measured or not wide enough
  int textosVistos = 0;    // its shown labels, boxes and buttons with a text, measured
};

// The grid columns headed "RUT" (in any heading row) that cannot show the
// widest RUT, "99.999.999-K", whole at the grid's font with the cell's margins;
// vistas counts the shown RUT columns examined.
QStringList RutCortados(const QWidget* w, int& vistas) {
  QStringList cortados;
  for (const FlexGrid* g : w->findChildren<FlexGrid*>()) {
    const int necesario = PxToTwips(QFontMetrics(g->font()).horizontalAdvance(QStringLiteral("99.999.999-K"))) + 60;
    for (int c = 0; c < g->Cols(); ++c) {
      bool rut = false;
      for (int r = 0; r < std::max(1, g->FixedRows()); ++r)
        rut = rut || g->TextMatrix(r, c).trimmed().compare(QLatin1String("RUT"), Qt::CaseInsensitive) == 0;
      if (rut && g->ColWidth(c) > 0) ++vistas;
      if (rut && g->ColWidth(c) > 0 && g->ColWidth(c) < necesario)
        cortados << QStringLiteral("%1 column %2: %3 twips, needs %4")
                        .arg(g->objectName())
                        .arg(c)
                        .arg(g->ColWidth(c))
                        .arg(necesario);
    }
  }
  return cortados;
}

// Runs an action and measures every window that comes up meanwhile (modal or
// not), closing each as soon as it is measured.
std::vector<Medida> Mide(QWidget* principal, const std::function<void()>& accion) {
  std::vector<Medida> vistas;
  std::set<QWidget*> medidas;
  auto revisa = [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == principal || !w->isVisible() || w->isHidden() || medidas.count(w)) continue;
      if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
      medidas.insert(w);
      if (w->layout()) w->layout()->activate();
      const QSize minimo = w->minimumSize().expandedTo(w->minimumSizeHint());
      Medida m{w->objectName(), w->size(), minimo};
      m.textoCortado = TextosCortados(w, &m.textosVistos);
      m.rutCortado = RutCortados(w, m.rutVistas);
      vistas.push_back(m);
      QPointer<QWidget> target(w);
      QTimer::singleShot(0, [target] {
        if (!target) return;
        if (auto* d = qobject_cast<QDialog*>(target.data()))
          d->done(QDialog::Rejected);
        else
          target->close();
      });
    }
  };
  QTimer t;
  t.setInterval(10);
  QObject::connect(&t, &QTimer::timeout, revisa);
  t.start();
  accion();
  QApplication::processEvents();
  revisa();
  QApplication::processEvents();
  t.stop();
  return vistas;
}

class WindowSizeTest : public MainDbTest {
 protected:
  // Opens, one by one, every window of the menu's and toolbar's entries, the
  // company window and the salary sheet's windows for its employee and month,
  // and hands each entry's measures to mira.
  void AbreTodas(const std::function<void(const QString&, const std::vector<Medida>&)>& mira) {
    const long id = AbreEmpresa();
    FrmMain frm;
    ASSERT_EQ(gIdEmpresa, id);
    InstallEmployeeForms();
    // Questions, file pickers and printers are answered with Cancel: only the
    // windows matter here.
    TestDialogs().setAutoOk(true);
    const auto antes = TestDialogs().onUnexpected;
    TestDialogs().onUnexpected = [](const DialogRecord&) {};

    std::map<QString, std::function<void()>> acciones;
    for (const QString& e : MainRouteEntries()) {
      MainRoute r = MainRouteOf(e);
      acciones[e] = [r] { r(); };
    }
    acciones["ME_Mod"] = [&] { FrmEmpresa::FEdit(&frm); };
    // The options of a batch of payslips, opened from the emission's
    // "Imprimir Selección".
    acciones["MP_EmitirLiq:FrmPrtNLiquid"] = [&] {
      FrmPrtNLiquid d(&frm);
      d.exec();
    };
    for (const QString& v : VentanasDetalleMes()) {
      acciones["FichaSueldo:" + v] = [v] {
        if (v == QLatin1String("FrmMovPersonal"))
          FEditDetalleMes(v, 7, DiaSerial(2024, 3, 1), 0);
        else if (v == QLatin1String("FrmEmpleado"))
          FEditDetalleMes(v, 7, 0, 0);
        else
          FEditDetalleMes(v, 7, 3, 2024);
      };
    }
    for (const auto& [que, accion] : acciones) {
      gIdEmpresa = id;
      mira(que, Mide(&frm, accion));
    }
    TestDialogs().onUnexpected = antes;
  }
  // An open company with its working month and one employee whose month has
  // its salary row, legal values and health plan.
  long AbreEmpresa() {
    const long id = AddEmpresa(QStringLiteral("Panadería La Espiga"));
    AddMes(id, 202403, 0);
    AddEmpleadaDelMes(id);
    GenImpuestosMes(202403, 64793);
    return id;
  }
};

TEST_P(WindowSizeTest, EveryWindowFitsTheScreen) {
  if (IsSkipped()) return;
  if (isPg()) GTEST_SKIP() << "a window's size does not depend on the database engine: measured on SQLite";
  QStringList sinVentana, noCaben;
  AbreTodas([&](const QString& que, const std::vector<Medida>& vistas) {
    if (vistas.empty()) sinVentana << que;
    for (const Medida& m : vistas) {
      const bool cabe = m.abre.width() <= kAnchoPantalla && m.abre.height() + kBarraTitulo <= kAltoPantalla &&
                        m.minimo.width() <= kAnchoPantalla && m.minimo.height() + kBarraTitulo <= kAltoPantalla;
      if (!cabe)
        noCaben << QStringLiteral("%1 (%2): opens %3x%4, at least %5x%6")
                       .arg(m.ventana, que)
                       .arg(m.abre.width())
                       .arg(m.abre.height())
                       .arg(m.minimo.width())
                       .arg(m.minimo.height());
    }
  });
  EXPECT_TRUE(noCaben.isEmpty()) << noCaben.join("\n").toStdString();
  // Entries that open no window of their own, and why.
  const std::map<QString, const char*> sinVentanaPropia = {
      {"MC_ProcTexto", "the word processor is chosen in the desktop's file dialog"},
  };
  QStringList esperadas;
  for (const auto& [e, porque] : sinVentanaPropia) esperadas << e;
  sinVentana.sort();
  EXPECT_EQ(sinVentana, esperadas);
}

// Every RUT column of those windows shows the widest RUT whole: neither its
// first digit nor its check digit is cut off. Windows that open with a RUT
// column must have been measured, or nothing was checked.
TEST_P(WindowSizeTest, EveryRutColumnShowsTheWidestRut) {
  if (IsSkipped()) return;
  if (isPg()) GTEST_SKIP() << "a column's width does not depend on the database engine: measured on SQLite";
  QStringList cortados;
  int examinadas = 0;
  AbreTodas([&](const QString& que, const std::vector<Medida>& vistas) {
    for (const Medida& m : vistas) {
      examinadas += m.rutVistas;
      for (const QString& c : m.rutCortado) cortados << QStringLiteral("%1 (%2): %3").arg(m.ventana, que, c);
    }
  });
  EXPECT_GT(examinadas, 0) << "no window showed a column headed RUT: nothing was checked";
  EXPECT_TRUE(cortados.isEmpty()) << cortados.join("\n").toStdString();
}

// Every label, check box, option button and button of those windows shows
// its text whole at the program's font. Every window measured must have shown
// texts, or nothing was checked.
TEST_P(WindowSizeTest, EveryTextShowsWhole) {
  if (IsSkipped()) return;
  if (isPg()) GTEST_SKIP() << "a text's room does not depend on the database engine: measured on SQLite";
  QStringList cortados, sinTextos;
  int ventanas = 0;
  AbreTodas([&](const QString& que, const std::vector<Medida>& vistas) {
    for (const Medida& m : vistas) {
      ++ventanas;
      if (m.textosVistos == 0) sinTextos << QStringLiteral("%1 (%2)").arg(m.ventana, que);
      for (const QString& c : m.textoCortado) cortados << QStringLiteral("%1 (%2): %3").arg(m.ventana, que, c);
    }
  });
  EXPECT_GT(ventanas, 0) << "no window was measured: nothing was checked";
  EXPECT_TRUE(sinTextos.isEmpty()) << "windows where no text was examined:\n" << sinTextos.join("\n").toStdString();
  EXPECT_TRUE(cortados.isEmpty()) << cortados.size() << " cut:\n" << cortados.join("\n").toStdString();
}

ZDR_INSTANTIATE_DB_ENGINES(WindowSizeTest);

}  // namespace
