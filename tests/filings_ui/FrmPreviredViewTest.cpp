// The declaration file viewer offscreen: headings, rows, worker count, the
// field description, the copy and a file that cannot be opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Controls.h"
#include "DialogService.h"
#include "FlexGrid.h"
#include "FrmPreviredView.h"
#include "PrevLine.h"
#include "TestSupport.h"

namespace {

// A line of n fields: the RUT first, field i holds "f<i>" otherwise.
QByteArray Linea(const char* rut, int n, const char* mov = "0") {
  // Builds one semicolon-separated line ending in CRLF: the RUT, then fields 2 to n as "f2", "f3"
  // and so on, except field 15, which takes the mov argument; for example Linea("1", 3) gives
  // "1;f2;f3\r\n".
  QByteArray l(rut);
  for (int i = 2; i <= n; ++i) l += ';' + (i == 15 ? QByteArray(mov) : "f" + QByteArray::number(i));
  return l + "\r\n";
}

// Before each test the fixture calls PrevLineTitulos and clears the recorded test dialogs, so
// message counts start from zero; files go into a temporary folder owned by the fixture.
class FrmPreviredViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrevLineTitulos();
    TestDialogs().clearShown();
  }
  // Every call writes to the same "archivo.txt" with truncation, so each case of a loop replaces
  // the previous content. A failed open is recorded as a non-fatal expectation, and the path is
  // still returned.
  QString Archivo(const QByteArray& contenido) {
    const QString ruta = dir.path() + QStringLiteral("/archivo.txt");
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
    return ruta;
  }
  // Finds the TextBox child by its object name and dereferences it unchecked, so the named control
  // must exist in the viewer.
  static QString Texto(FrmPreviredView& v, const char* nombre) {
    return v.findChild<TextBox*>(QString::fromLatin1(nombre))->Text();
  }
  QTemporaryDir dir;
};

TEST_F(FrmPreviredViewTest, LayoutsRowsAndWorkerCount) {
  // Three lines of one worker, one of another; then the same as a Labour
  // Directorate file with its 106th field.
  const QByteArray previred = Linea("12345678", 105) + Linea("12345678", 105, "3") + Linea("12345678", 105, "11") +
                              Linea("9876543", 105);
  // cols counts grid columns including the row-number column 0, so 105 fields give 106 columns and
  // the DT receiver's 106 fields give 107. The "as Previred" case expects a 106-field line read
  // for PREVIRED to show 106 columns ending at "f105".
  struct Caso {
    const char* nombre;
    QByteArray contenido;
    const char* receptor;
    int cols;
    int filas;  // numbered rows
    const char* trabajadores;
    const char* ultimaCelda;  // last column of row 1
  } casos[] = {
      {"Previred", previred, "PREVIRED", 106, 4, "2", "f105"},
      {"Labour Directorate", Linea("12345678", 106) + Linea("5555555", 106), "DT", 107, 2, "2", "f106"},
      {"Labour Directorate file as Previred", Linea("12345678", 106), "PREVIRED", 106, 1, "1", "f105"},
      {"short line", QByteArray("12345678;5;ROJAS\r\n"), "PREVIRED", 106, 1, "1", ""},
      {"empty first field after a worker", Linea("12345678", 105) + QByteArray(";x\r\n"), "PREVIRED", 106, 2, "2",
       "f105"},
      {"empty file", QByteArray(), "PREVIRED", 106, 0, "0", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    FrmPreviredView v;
    const QString ruta = Archivo(c.contenido);
    v.Carga(ruta, QString::fromLatin1(c.receptor));
    FlexGrid* g = v.Grid();
    // The heading checks apply to every case, including the empty file, so headings are set up
    // even when no row is loaded. Column 26 is expected bold and column 27 not.
    EXPECT_EQ(g->Cols(), c.cols);
    EXPECT_EQ(g->TextMatrix(0, 1), QStringLiteral("1: Rut Trab"));
    EXPECT_EQ(g->TextMatrix(0, 105), QStringLiteral("105: C. Costos"));
    EXPECT_TRUE(g->CellBold(0, 26));
    EXPECT_FALSE(g->CellBold(0, 27));
    if (c.cols == 107) EXPECT_EQ(g->TextMatrix(0, 106), QStringLiteral("106: Tot Haberes"));
    for (int r = 1; r <= c.filas; ++r) EXPECT_EQ(g->TextMatrix(r, 0), QString::number(r));
    // The row after the last numbered one must be blank, so the grid shows no extra numbered row.
    EXPECT_TRUE(g->TextMatrix(c.filas + 1, 0).isEmpty());
    // For the short line "12345678;5;ROJAS" the last column of row 1 is expected empty, because
    // the line has fewer fields than there are columns.
    if (c.filas > 0) EXPECT_EQ(g->TextMatrix(1, c.cols - 1), QString::fromLatin1(c.ultimaCelda));
    EXPECT_EQ(Texto(v, "tx_nTrab"), QString::fromLatin1(c.trabajadores));
    EXPECT_EQ(Texto(v, "tx_FName"), ruta);
    // The title depends only on the receiver argument: "DT" picks the Labour Directorate title,
    // and any other value picks the Previred one.
    EXPECT_EQ(v.windowTitle(), QString::fromLatin1(c.receptor) == QStringLiteral("DT")
                                   ? QStringLiteral("Visor archivo para la Dirección del Trabajo")
                                   : QStringLiteral("Visor archivo para Previred"));
  }
}

TEST_F(FrmPreviredViewTest, DescriptionAndCopy) {
  FrmPreviredView v;
  const QString ruta = Archivo(Linea("12345678", 105) + Linea("12345678", 105, "3"));
  v.Carga(ruta, QStringLiteral("PREVIRED"));
  FlexGrid* g = v.Grid();
  // Row 2 is the line built with mov "3", so column 15 holds "3". The description box shows the
  // field number and text, then that value in brackets.
  g->SelectCell(2, 15);
  EXPECT_EQ(Texto(v, "Tx_Info"),
            QStringLiteral("15: Código de movimiento de personal Obligatorio - Ver Tabla N° 7 - [3]"));

  // Ctrl+C and Ctrl+Insert are expected to copy; a plain C must leave the clipboard untouched.
  struct Tecla {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool copia;
  } teclas[] = {{Qt::Key_C, Qt::ControlModifier, true},
                {Qt::Key_Insert, Qt::ControlModifier, true},
                {Qt::Key_C, Qt::NoModifier, false}};
  v.show();
  for (const Tecla& t : teclas) {
    // Seeding the clipboard with "nada" lets a key that does not copy be detected: the split
    // result must then be exactly that one line.
    QApplication::clipboard()->setText(QStringLiteral("nada"));
    QKeyEvent ev(QEvent::KeyPress, t.key, t.mods);
    QApplication::sendEvent(g, &ev);
    QApplication::processEvents();
    // The split accepts CRLF, CR or LF, so the checks do not depend on the line ending the copy
    // uses.
    const QStringList l = QApplication::clipboard()->text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!t.copia) {
      EXPECT_EQ(l, QStringList{QStringLiteral("nada")});
      continue;
    }
    // The expected copy layout is the window title, the file path, a tab-separated heading row,
    // then one line per row beginning with its row number.
    ASSERT_GE(l.size(), 5) << QApplication::clipboard()->text().left(300).toStdString();
    EXPECT_EQ(l[0], QStringLiteral("Visor archivo para Previred"));
    EXPECT_EQ(l[1], ruta);
    EXPECT_TRUE(l[2].contains(QStringLiteral("1: Rut Trab\t2: DV"))) << l[2].toStdString();
    EXPECT_TRUE(l[3].startsWith(QStringLiteral("1\t12345678\tf2"))) << l[3].toStdString();
    EXPECT_TRUE(l[4].startsWith(QStringLiteral("2\t12345678\tf2"))) << l[4].toStdString();
  }
  // A screenshot is saved only when the environment variable names a folder; otherwise this step
  // is skipped.
  const QString fotos = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (!fotos.isEmpty()) {
    QApplication::processEvents();
    v.grab().save(fotos + QStringLiteral("/frm-previred-view.png"));
  }
  v.hide();
}

TEST_F(FrmPreviredViewTest, FileThatCannotBeOpened) {
  FrmPreviredView v;
  // Auto-OK answers the error box that Carga raises. It is turned off right after so that later
  // dialogs are not answered silently.
  TestDialogs().setAutoOk(true);
  v.Carga(dir.path() + QStringLiteral("/no-existe.txt"), QStringLiteral("PREVIRED"));
  TestDialogs().setAutoOk(false);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  // Exactly one message is expected, and it names the missing file. The name and worker boxes stay
  // empty, the headings are still set up, and row 1 stays blank.
  EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("no-existe.txt")));
  EXPECT_TRUE(Texto(v, "tx_FName").isEmpty());
  EXPECT_TRUE(Texto(v, "tx_nTrab").isEmpty());
  EXPECT_EQ(v.Grid()->TextMatrix(0, 1), QStringLiteral("1: Rut Trab"));
  EXPECT_TRUE(v.Grid()->TextMatrix(1, 0).isEmpty());
}

}  // namespace
