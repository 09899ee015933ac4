// The payroll-book window: its two states, the help line, the copy key only
// once the book is built, "Códigos Malos" on the built grid, the export from
// the window (the golden file), the right 128 checked in the actions, and a
// picture (ZDR_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>

#include "Controls.h"
#include "FlexGrid.h"
#include "FrmLreDT.h"
#include "LreFixture.h"
#include "Privilegios.h"

namespace {

class FrmLreDTTest : public Lre2022Test {
 protected:
  void SetUp() override {
    Lre2022Test::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = kPrivAdministrador;
  }
  void TearDown() override {
    gPrivilegios = 0;
    Lre2022Test::TearDown();
  }
  static void Foto(QWidget& w, const QString& nombre) {
    const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    const bool visible = w.isVisible();
    w.show();
    QApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + nombre);
    if (!visible) w.hide();
  }
  static void Tecla(QWidget* w, int key, Qt::KeyboardModifiers mod) {
    QKeyEvent ev(QEvent::KeyPress, key, mod);
    QApplication::sendEvent(w, &ev);
    QApplication::processEvents();
    QApplication::processEvents();
  }
};

TEST_P(FrmLreDTTest, StatesHelpLineCopyAndExport) {
  if (IsSkipped()) return;
  FrmLreDT f;
  f.show();  // the copy key clicks "Copiar" only while it can be seen
  auto* buscar = f.findChild<CommandButton*>(QStringLiteral("bt_Search"));
  auto* exportar = f.findChild<CommandButton*>(QStringLiteral("bt_Export"));
  auto* copiar = f.findChild<CommandButton*>(QStringLiteral("Bt_CopyExcel"));
  auto* grid = f.findChild<FlexGrid*>(QStringLiteral("Grid"));
  auto* info = f.findChild<TextBox*>(QStringLiteral("tx_Info"));
  auto* mes = f.findChild<ComboBox*>(QStringLiteral("cb_Mes"));
  ASSERT_TRUE(buscar && exportar && copiar && grid && info && mes);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Libro de Remuneraciones Electrónico para la DT"));
  // Choosing: the working month, only "Buscar".
  EXPECT_EQ(mes->Text(), QStringLiteral("Diciembre"));
  EXPECT_TRUE(buscar->isEnabled());
  EXPECT_FALSE(exportar->isEnabled());
  EXPECT_FALSE(copiar->isEnabled());
  EXPECT_EQ(grid->Cols(), kLreCols);
  EXPECT_EQ(grid->TextMatrix(1, 64), QStringLiteral("2161"));
  QApplication::clipboard()->setText(QStringLiteral("antes"));
  Tecla(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("antes"));
  Foto(f, QStringLiteral("frm-lre-dt-eligiendo.png"));

  buscar->click();
  EXPECT_FALSE(buscar->isEnabled());
  EXPECT_TRUE(exportar->isEnabled());
  EXPECT_TRUE(copiar->isEnabled());
  EXPECT_EQ(f.findChild<TextBox*>(QStringLiteral("tx_nReg"))->Text(), QStringLiteral("3"));
  // Help line: employee 53's salary.
  grid->SetRow(4);
  grid->SetCol(40);
  EXPECT_EQ(info->Text(), QStringLiteral("Sueldo [2101] = 900000"));
  grid->SetRow(20);
  EXPECT_EQ(info->Text(), QStringLiteral("Sueldo [2101] = "));
  Foto(f, QStringLiteral("frm-lre-dt-construido.png"));

  // Ctrl+Shift+C does not copy; Ctrl+Insert does.
  Tecla(grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("antes"));
  Tecla(grid, Qt::Key_Insert, Qt::ControlModifier);
  const QString clip = QApplication::clipboard()->text();
  EXPECT_TRUE(clip.startsWith(QStringLiteral("Libro de Remuneraciones Electrónico para la DT\r\nMes\tDiciembre 2022\r\n")))
      << clip.left(120).toStdString();
  EXPECT_TRUE(clip.contains(QStringLiteral("15222333-1\t04/01/2021\t")));

  // The export writes the golden file; the question opens nothing on No.
  TestDialogs().setAutoOk(false);
  TestDialogs().answer(MsgResult::No);
  EXPECT_TRUE(f.Exportar());
  QFile out(f.RutaArchivo());
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll(), Golden("lre-202212.csv"));
  EXPECT_TRUE(TestDialogs().messages().last().startsWith(
      QStringLiteral("Se generó el LRE con la información disponible en el sistema en\r\n")));

  // "Códigos Malos" changes the code row at once, without a new search.
  auto* parche = f.findChild<CheckBox*>(QStringLiteral("ck_Parche1"));
  parche->SetValue(1);
  EXPECT_EQ(grid->TextMatrix(1, 64), QStringLiteral("2134"));
  EXPECT_EQ(f.Libro().Encabezado()[64], QStringLiteral("Sueldo empresarial (2134)"));
  EXPECT_EQ(grid->TextMatrix(2, 64), QStringLiteral("800000"));
  parche->SetValue(0);
  EXPECT_EQ(grid->TextMatrix(1, 105), QStringLiteral("3167"));

  // Another month: back to choosing, the old rows still shown.
  mes->SetListIndex(10);
  EXPECT_TRUE(buscar->isEnabled());
  EXPECT_FALSE(exportar->isEnabled());
  EXPECT_FALSE(copiar->isEnabled());
  EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("8765432-K"));
}

// A user who sees the private roll: employee 54 (9876543-3) gets his row,
// in RUT order, and the help line shows his salary.
TEST_P(FrmLreDTTest, PrivateRollRowAndItsSalary) {
  if (IsSkipped()) return;
  gVerRolPrivado = true;
  FrmLreDT f;
  f.Buscar();
  auto* grid = f.findChild<FlexGrid*>(QStringLiteral("Grid"));
  ASSERT_EQ(f.Libro().Filas(), kLreFijas + 4);
  EXPECT_EQ(grid->TextMatrix(3, 0), QStringLiteral("9876543-3"));
  grid->SetRow(3);
  grid->SetCol(40);
  EXPECT_EQ(f.findChild<TextBox*>(QStringLiteral("tx_Info"))->Text(), QStringLiteral("Sueldo [2101] = 500000"));
  EXPECT_FALSE(TestDialogs().messages().join(QLatin1Char('|')).contains(QStringLiteral("Rol Privado")));
}

TEST_P(FrmLreDTTest, ActionsNeedTheExportRight) {
  if (IsSkipped()) return;
  gPrivilegios = PrivVerReportes;
  FrmLreDT f;
  EXPECT_FALSE(f.findChild<CommandButton*>(QStringLiteral("bt_Search"))->isEnabled());
  EXPECT_TRUE(f.findChild<CommandButton*>(QStringLiteral("bt_Close"))->isEnabled());
  TestDialogs().clearShown();
  f.Buscar();
  EXPECT_FALSE(f.Exportar());
  EXPECT_EQ(f.Libro().Filas(), kLreFijas);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList(2, QStringLiteral("Este usuario no tiene privilegio para exportar a Previred.")));
  EXPECT_FALSE(QFile::exists(f.RutaArchivo()));
}

TEST_P(FrmLreDTTest, MissingPayslipBlocksTheExport) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("UPDATE Empleados SET Sexo=300 WHERE idEmpl=53"));
  FrmLreDT f;
  f.Buscar();
  EXPECT_EQ(f.Libro().Filas(), kLreFijas + 2);
  EXPECT_TRUE(TestDialogs().messages().last().startsWith(QStringLiteral("No se pudo cargar la liquidación guardada de:")));
  EXPECT_FALSE(f.Exportar());
  EXPECT_TRUE(TestDialogs().messages().last().startsWith(QStringLiteral("No se puede exportar el LRE")));
  EXPECT_FALSE(QFile::exists(f.RutaArchivo()));
}

ZDR_INSTANTIATE_DB_ENGINES(FrmLreDTTest);

}  // namespace
