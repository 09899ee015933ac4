// The concept summary: from the salary book's "&Resumen" (its table made of
// the book's headings and totals) and on its own (period, cost centre, copy,
// print).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTimer>

#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "FrmLRemuneraciones.h"
#include "FrmResLibRemu.h"
#include "LibroRemuTestSupport.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "PrintSurface.h"
#include "PrtObjects.h"

namespace {

// Fixture for the concept summary, built on the salary book fixture; its helpers read the
// summary's grid and its text boxes by object name.
class ResLibRemuTest : public LibroRemuFixture {
 protected:
  // Lists each non-fixed row as "caption=value" from columns 0 and 1, skipping rows with an empty
  // caption, so blank spare rows below the table never show up in the comparisons.
  static QStringList Filas(FlexGrid* g) {
    QStringList l;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (!g->TextMatrix(r, 0).isEmpty()) l << g->TextMatrix(r, 0) + "=" + g->TextMatrix(r, 1);
    return l;
  }
  // Finds a TextBox child by object name; Qt's findChild gives null when no child has that name,
  // so it is only used with names the window has.
  static TextBox* Tx(QWidget* f, const char* n) { return f->findChild<TextBox*>(n); }
};

TEST_P(ResLibRemuTest, SummaryOfTheBook) {
  if (IsSkipped()) return;
  FrmLRemuneraciones f;
  f.Prepare(false);
  ComboBox* ano = f.findChild<ComboBox*>("cb_Ano");
  ano->SetListIndex(LstFindItemData(ano, 2026));
  if (f.findChild<CommandButton*>("bt_Buscar")->isEnabled()) f.findChild<CommandButton*>("bt_Buscar")->click();
  // Clears the recorded dialogs so the later messages() check sees only what appears while the
  // summary opens.
  TestDialogs().clearShown();
  QStringList filas;
  QString caption, mes, cc;
  // Queued before the click so that it fires once the summary window is up; it takes the grid
  // rows, title and text boxes, then closes the window through bt_Close.
  QTimer::singleShot(0, [&] {
    // Lets pending events run so the window's grid and text boxes are filled before they are read.
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* r = qobject_cast<FrmResLibRemu*>(w)) {
        filas = Filas(r->findChild<FlexGrid*>("Grid"));
        caption = r->windowTitle();
        mes = Tx(r, "Tx_Mes")->Text();
        cc = Tx(r, "Tx_CCosto")->Text();
        r->findChild<CommandButton*>("bt_Close")->click();
      }
  });
  f.findChild<CommandButton*>("Bt_Resumen")->click();
  EXPECT_EQ(caption, "Resumen Libro de Remuneraciones - Comercial Andes Ltda");
  EXPECT_EQ(mes, "Marzo 2026");
  EXPECT_EQ(cc, "(todos)");
  // Row 0, then columns 7 to 35 by their headings (hidden ones included:
  // 8, 19, 23, 28, 32, 35), the totals as shown; column 35's total is empty.
  ASSERT_EQ(filas.size(), 30) << filas.join('|').toStdString();
  EXPECT_EQ(filas.mid(0, 4),
            (QStringList{"Número de empleados=4", " Sueldo Base=3.900.000", "Valor Días No Trabaj.=100.000",
                         "Horas Extras=0"}));
  for (const char* l : {"Otros Imponible=-25.000", "Trabajo Pesado=0", "Asignación Familiar=20.000",
                        "Sueldo Líquido=3.183.616", "Aporte Empleador=175.846"})
    EXPECT_TRUE(filas.contains(l)) << l;
  EXPECT_EQ(filas.last(), "Base Impuesto=");
  // The reliquidation paid in March is announced when the summary shows.
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"Hay Reliquidaciones que afectan este mes, no se incluyen en este reporte.\r\nVer menú Empleados "
                        ">> Reliquidación"});
}

// Printing fixture: installs a RecordingSurface that keeps every printed document and points the
// global print dialog at a local one; printer stays valid only while that surface is installed.
class ResLibRemuPrtTest : public ResLibRemuTest {
 protected:
  void SetUp() override {
    ResLibRemuTest::SetUp();
    if (IsSkipped()) return;
    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    // SetPrinter hands back the surface it replaces, kept so TearDown can put it back.
    oldPrinter = SetPrinter(std::move(rec));
    gPrtDlg = &dlg;
  }
  void TearDown() override {
    // Cleared first because dlg is a member and the global would otherwise point at a destroyed
    // object.
    gPrtDlg = nullptr;
    // Restored only when one was saved; a skipped run returns from SetUp early and leaves
    // oldPrinter empty.
    if (oldPrinter) SetPrinter(std::move(oldPrinter));
    ResLibRemuTest::TearDown();
  }
  // Collects the text of each text item of a recorded document, for contains() checks.
  static QStringList Textos(const PrtDoc& d) {
    QStringList l;
    for (const PrtItem* i : RecordingSurface::Texts(d)) l << i->text;
    return l;
  }
  CommonDialog dlg;
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
};

TEST_P(ResLibRemuPrtTest, PeriodCopyAndPrint) {
  if (IsSkipped()) return;
  // The fourth pair has an empty caption, so the fifth pair, "Oculta", must not reach the grid.
  const ResLibConceptos tabla{{"Número de empleados", "2"}, {" Sueldo Base", "1.000"}, {"Sin valor", ""},
                              {"", ""},                     {"Oculta", "9"}};
  struct Caso {
    int16_t mes, ano;
    QString cc;
    QString label, txMes, tercerTitulo;
  };
  // Months 0 and -1 both give the "Año:" label and the bare year; month 3 gives "Mes:" with the
  // month's name, and its named cost centre adds a third printed title.
  const Caso casos[] = {
      {0, 2022, "(TODOS)", "Año:", "2022", ""},
      {3, 2026, "Adm - Administración", "Mes:", "Marzo 2026", "Centro de Costo: Adm - Administración"},
      {-1, 2025, "", "Año:", "2025", ""},
  };
  for (const Caso& c : casos) {
    FrmResLibRemu f;
    f.Prepare(c.mes, c.ano, -1, c.cc, "Resumen Libro", tabla);
    EXPECT_EQ(f.windowTitle(), "Resumen Libro");
    EXPECT_EQ(f.findChild<Label*>("La_Mes")->Caption(), c.label);
    EXPECT_EQ(Tx(&f, "Tx_Mes")->Text(), c.txMes);
    FlexGrid* g = f.findChild<FlexGrid*>("Grid");
    // The empty caption ends the table.
    EXPECT_EQ(Filas(g), (QStringList{"Número de empleados=2", " Sueldo Base=1.000", "Sin valor="}));
    // Beyond the three filled rows the grid keeps at least four more.
    EXPECT_GE(g->Rows() - g->FixedRows(), 3 + 4);
    const QStringList copia = f.CopyText().split("\r\n");
    EXPECT_EQ(copia.mid(0, 6), (QStringList{"Resumen Libro", "COMERCIAL ANDES LTDA", "Mes: \t" + c.txMes,
                                            // the heading is trimmed as a whole: an empty name loses its tab
                                            ("C. Costo: \t" + c.cc).trimmed(), "Concepto\tValor\t",
                                            "Número de empleados\t2\t"}));
    // Documents counted before the click; printing must add exactly one.
    const size_t antes = printer->Documents().size();
    // Queued answer for the printer dialog that bt_Prt opens.
    TestDialogs().answer(MsgResult::Ok);
    f.findChild<CommandButton*>("bt_Prt")->click();
    ASSERT_EQ(printer->Documents().size(), antes + 1);
    const QStringList t = Textos(printer->Documents().back());
    EXPECT_TRUE(t.contains("Resumen Libro"));
    EXPECT_TRUE(t.contains(c.txMes));
    EXPECT_EQ(t.contains("Centro de Costo: Adm - Administración"), !c.tercerTitulo.isEmpty());
    EXPECT_TRUE(t.contains("1.000"));
    EXPECT_FALSE(t.contains("Sin valor")) << "an empty value is not printed";
  }
  // An empty first caption: nothing shown, print only beeps, copy gives the
  // headings.
  FrmResLibRemu v;
  v.Prepare(1, 2026, -1, "(todos)", "Resumen X", ResLibConceptos(101));
  EXPECT_TRUE(Filas(v.findChild<FlexGrid*>("Grid")).isEmpty());
  TestDialogs().clearShown();
  const size_t antes = printer->Documents().size();
  v.findChild<CommandButton*>("bt_Prt")->click();
  // No document is recorded, and the beep below is the only dialog.
  EXPECT_EQ(printer->Documents().size(), antes);
  ASSERT_EQ(TestDialogs().shown().size(), 1u);
  EXPECT_EQ(TestDialogs().shown()[0].kind, DialogRecord::Beep);
  EXPECT_EQ(v.CopyText().split("\r\n").mid(0, 5),
            (QStringList{"Resumen X", "COMERCIAL ANDES LTDA", "Mes: \tEnero 2026", "C. Costo: \t(todos)", "Concepto\tValor\t"}));
}

// Runs this fixture's tests once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(ResLibRemuTest);
// The printing fixture needs its own instantiation: gtest instantiates parameterised tests per
// fixture class, so the base's instantiation does not cover these.
ZDR_INSTANTIATE_DB_ENGINES(ResLibRemuPrtTest);

}  // namespace
