// "&Empresas" > "Sucursales..." and "&Mantención" > "Festivos..." as a user
// reaches them: a new company gets its head office from the menu and finds it
// on reopening; the holidays window comes up from its entry.
#include <QApplication>
#include <QTimer>

#include "AppState.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "FrmMain.h"
#include "MainTestSupport.h"

namespace {

class PremisesMenuTest : public MainDbTest {
 protected:
  // Runs entry; while its window is up, act on it (the action closes it, or
  // it is closed after).
  static QString Abre(FrmMain& frm, const char* entry, const std::function<void(QWidget*)>& act) {
    QString opened;
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        t.stop();
        opened = w->objectName();
        act(w);
        if (w->isVisible()) w->close();
      }
    });
    t.start();
    frm.Click(entry);
    t.stop();
    return opened;
  }
  static bool Elige(FEd3Grid* g, int row, int col, const QString& item) {
    g->SetRow(row);
    g->SetCol(col);
    if (g->EditCell(row, col) != FEd3Grid::EditList) return false;
    ComboBox* l = g->EditListBox();
    const int i = l ? l->findText(item) : -1;
    if (i < 0) return false;
    l->SetListIndex(i);
    return g->IsEditing() ? g->CommitEdit() : g->TextMatrix(row, col) == item;
  }
  static bool Escribe(FEd3Grid* g, int row, int col, const QString& text) {
    g->SetRow(row);
    g->SetCol(col);
    if (g->EditCell(row, col) != FEd3Grid::EditText || !g->EditBox()) return false;
    g->EditBox()->SetText(text);
    return g->CommitEdit();
  }
};

TEST_P(PremisesMenuTest, ANewCompanysHeadOfficeFromTheMenu) {
  if (IsSkipped()) return;
  const long id = AddEmpresa(QStringLiteral("Ferretería El Clavo"));
  AddMes(id, 202403, 0);
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, id);
  bool tipeado = false;
  EXPECT_EQ(Abre(frm, "ME_Sucursales",
                 [&](QWidget* w) {
                   auto* g = w->findChild<FEd3Grid*>("Grid");
                   tipeado = Elige(g, 1, 0, "Providencia") && Escribe(g, 1, 1, "Casa Matriz") && Elige(g, 1, 2, "Mat");
                   w->findChild<CommandButton*>("bt_Ok")->click();
                 }),
            "FrmSucursales");
  ASSERT_TRUE(tipeado);
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Sucursales WHERE Tipo=1 AND idEmpresa=%1").arg(id)), 1);
  QString listado;
  Abre(frm, "ME_Sucursales", [&](QWidget* w) {
    auto* g = w->findChild<FEd3Grid*>("Grid");
    listado = g->TextMatrix(1, 0) + '|' + g->TextMatrix(1, 1) + '|' + g->TextMatrix(1, 2) + '|' + g->TextMatrix(1, 3);
  });
  EXPECT_EQ(listado, "Providencia|Casa Matriz|Mat|Si");
  EXPECT_EQ(Abre(frm, "MM_Festivos", [](QWidget*) {}), "FrmFestivos");
}

ZDR_INSTANTIATE_DB_ENGINES(PremisesMenuTest);

}  // namespace
