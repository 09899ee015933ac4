// The layouts of the import files and the layout window ("Detalle").
#include <QClipboard>
#include <QGuiApplication>

#include "FlexGrid.h"
#include "FrmFmtImpEnt.h"
#include "ImportTestSupport.h"

namespace {

TEST(ImpFormato, EveryKindHasItsTitleFileAndColumns) {
  struct Caso {
    ImpTipo tipo;
    const char* titulo;
    const char* archivo;
    size_t columnas;
  };
  const Caso casos[] = {
      {ImpTipo::Sueldos, "Sueldos", "SueldosAAAAMM.txt", 25},
      {ImpTipo::Bonos, "Bonos", "BonosAAAAMM.txt", 11},
      {ImpTipo::BonosCentr, "Bonos Centralizados", "BonosCentrAAAAMM.txt", 5},
      {ImpTipo::Anticipos, "Anticipos", "AnticiposAAAAMM.txt", 4},
      {ImpTipo::Salud, "Salud", "SaludAAAAMM.txt", 8},
      {ImpTipo::Descuentos, "Descuentos Varios", "DescuentosAAAAMM.txt", 5},
      {ImpTipo::Prestamos, "Prestamos", "PrestamosAAAAMM.txt", 6},
      {ImpTipo::Reloj, "Reloj Control", "RelojAAAAMM.txt", 11},
      {ImpTipo::Licencias, "Licencias Médicas", "LicenciasAAAAMM.txt", 6},
      {ImpTipo::Ausencias, "Ausencias", "AusenciasAAAAMM.txt", 6},
      {ImpTipo::Empleados, "Empleados", "Empleados.txt", 39},
      {ImpTipo::Vacaciones, "Vacaciones", "Vacaciones.txt", 3},
      {ImpTipo::Cuentas, "Cuentas", "Cuentas.txt", 4},
  };
  for (const Caso& c : casos) {
    const ImpFormato& f = ImpFormatoDe(c.tipo);
    EXPECT_EQ(f.Titulo, QString::fromUtf8(c.titulo));
    EXPECT_EQ(f.Archivo, QString::fromUtf8(c.archivo));
    EXPECT_EQ(f.Cols.size(), c.columnas) << c.titulo;
    ASSERT_FALSE(f.Cols.empty());
    EXPECT_TRUE(f.Cols[0].Campo.startsWith(QStringLiteral("RUT"))) << c.titulo;
  }
  EXPECT_EQ(ImpFormatoDe(ImpTipo::Prestamos).Cols.back().Formato, QStringLiteral("Pesos: 2, UF: 3"));
  EXPECT_EQ(ImpFormatoDe(ImpTipo::Empleados).Cols.back().Campo, QStringLiteral("Número del departamento para la Dirección"));
  EXPECT_EQ(ImpArchivoDefecto(ImpTipo::Bonos, 202212), QStringLiteral("Bonos202212.txt"));
  EXPECT_EQ(ImpArchivoDefecto(ImpTipo::Empleados, 202212), QStringLiteral("Empleados.txt"));
}

class FrmFmtImpEntTest : public ImportTest {};

// With both Empleados and Bonos ticked, Detalle refuses and shows one message. Unticking Bonos
// leaves a single kind, so FillFmtArray fills the title, file and columns from it. The window is
// then fed those values through Prepara, as Detalle would.
TEST_P(FrmFmtImpEntTest, DetalleShowsTheLayoutOfTheOneTickedKind) {
  if (IsSkipped()) return;
  auto f = Ventana(202212, {ImpTipo::Empleados, ImpTipo::Bonos});
  f->bt_Descrip->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Debe seleccionar un tipo de dato para el archivo a importar.")});
  f->Ck_Bonos->SetValue(0);
  f->FillFmtArray();
  EXPECT_EQ(f->m_FmtTitulo, QStringLiteral("Empleados"));
  // The layout window is built and prepared directly, so no dialog has to be opened or closed.
  FrmFmtImpEnt w;
  w.Prepara(f->m_FmtTitulo, f->m_FmtArchivo, f->m_FmtCols);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Empleados"));
  EXPECT_EQ(w.la_FName->Caption(), QStringLiteral("Empleados.txt"));
  // Row 0 of the grid is the header, so column k of the layout lands in row k+1. RUT* is Cols[0]
  // in row 1, and the 39th and last Empleados column is in row 39.
  EXPECT_EQ(w.Grid->TextMatrix(1, 0), QStringLiteral("RUT*"));
  EXPECT_EQ(w.Grid->TextMatrix(39, 0), QStringLiteral("Número del departamento para la Dirección"));
  // The grid may carry spare rows past the 40 it needs. When it does, the first spare row must be
  // blank and hold nothing left over from another layout.
  EXPECT_GE(w.Grid->Rows(), 40);
  if (w.Grid->Rows() > 40) {
    EXPECT_EQ(w.Grid->TextMatrix(40, 0), QString());
  }
  // Choosing a cell shows its whole text.
  w.Grid->SelectCell(18, 1);
  // Cell (18, 1) is row 18, which is Cols[17] by the row = index + 1 rule, and column 1 is its
  // format. The info box must show that format in full, even where the cell cuts it short.
  EXPECT_EQ(w.tx_Info->Text(), ImpFormatoDe(ImpTipo::Empleados).Cols[17].Formato);
}

// Anticipos has four columns. The clipboard text is split on CRLF or a lone CR with blank lines
// dropped, giving the title, the transposed field names and the transposed formats. The last two
// checks show that the "# " marks put into the copy are not left in the grid.
TEST_P(FrmFmtImpEntTest, CopyForASpreadsheetIsTransposedAndLeavesTheGridAsItWas) {
  if (IsSkipped()) return;
  FrmFmtImpEnt w;
  const ImpFormato& fmt = ImpFormatoDe(ImpTipo::Anticipos);
  w.Prepara(fmt.Titulo, fmt.Archivo, fmt.Cols);
  w.Bt_CopyExcel->click();
  const QString t = QGuiApplication::clipboard()->text();
  // The expression takes "\r\n" first and a lone "\r" otherwise, so either line ending gives the
  // same list.
  const QStringList lineas = t.split(QRegularExpression(QStringLiteral("\r\n?")), Qt::SkipEmptyParts);
  ASSERT_GE(lineas.size(), 3) << t.toStdString();
  EXPECT_EQ(lineas[0], QStringLiteral("# Anticipos"));
  EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("Campo de Información\t# RUT*\tDescripción\tMonto*\tDía*\t")))
      << lineas[1].toStdString();
  EXPECT_TRUE(lineas[2].startsWith(QStringLiteral("Formato\t# nnnnnnn-v\ttexto largo 50.\t"))) << lineas[2].toStdString();
  EXPECT_EQ(w.Grid->TextMatrix(1, 0), QStringLiteral("RUT*"));
  EXPECT_EQ(w.Grid->TextMatrix(1, 1), QStringLiteral("nnnnnnn-v"));
}

TEST_P(FrmFmtImpEntTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  // The screenshot is written only when ZDR_SCREENSHOT_DIR is set; the skip on an engine check
  // comes before that.
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  FrmFmtImpEnt w;
  const ImpFormato& fmt = ImpFormatoDe(ImpTipo::Bonos);
  w.Prepara(fmt.Titulo, fmt.Archivo, fmt.Cols);
  w.show();
  // Selecting row 4 fills the info box, so the picture shows it with text.
  w.Grid->SelectCell(4, 1);
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(dir + "/frm-fmt-imp-ent.png"));
}

// Runs every TEST_P of the fixture once for each database engine, which is why the tests check
// isPg.
ZDR_INSTANTIATE_DB_ENGINES(FrmFmtImpEntTest);

}  // namespace
