// A sample payslip form written as a PDF: its text against a golden text
// written by hand, the fonts embedded, protection, the grid taller than its
// control moving the controls tagged "1" down, the tag rules of the passes,
// and the failures (unwritable path, missing font).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "FormSample.h"
#include "KovEnv.h"
#include "PdfForm.h"
#include "TestSupport.h"

namespace {

struct Payslip : SampleForm {
  FlexGrid* grid;
  Payslip() {
    CtlMove(f, 0, 0, 9000, 7005);
    Font(f);
    auto* logo = Put(new PictureBox("Im_Logo", f), 300, 195, 1200, 600);
    logo->SetPicture(Disc(80, 40));
    auto* razon = Put(new Label("La_Razon", "Razón Social: Comercial Ñandú Limitada", f), 1695, 195, 6000, 255);
    Font(razon, 10, true);
    Put(new Label("La_Comuna", "Comuna:", f), 1695, 600, 1200, 255);
    auto* comuna = Put(new TextBox("Tx_Comuna", f), 3000, 555, 1995, 300);
    comuna->SetText("Ñuñoa");
    auto* afc = Put(new CheckBox("Ch_AFC", "Afecto a seguro de cesantía", f), 5400, 555, 3000, 300);
    afc->SetValue(1);
    grid = Put(new FlexGrid("Grid", f), 300, 1005, 8400, 1500);
    Font(grid);
    grid->SetCols(4);
    grid->SetRows(13);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    const int w[4] = {6400, 1900, 0, 0};
    for (int c = 0; c < 4; ++c) grid->SetColWidth(c, w[c]);
    grid->SetColAlignment(1, 7);
    grid->SetTextMatrix(0, 0, "Concepto");
    grid->SetTextMatrix(0, 1, "Monto");
    grid->SetTextMatrix(0, 3, ".FMT");
    for (int r = 0; r < 13; ++r) grid->SetRowHeight(r, 240);
    for (int r = 1; r < 13; ++r) {
      grid->SetTextMatrix(r, 0, QString("Línea %1").arg(r));
      grid->SetTextMatrix(r, 1, QString("%1.000").arg(r));
      grid->SetTextMatrix(r, 2, "L");
    }
    // A grid that was never shown scrolled against its unsized viewport while
    // it was filled; the view starts at the top left as on screen.
    grid->SetTopRow(1);
    grid->SetLeftCol(0);
    Put(new Label("La_Liquido", "Líquido a pagar", f), 300, 2595, 3000, 255, "1");
    auto* liq = Put(new TextBox("Tx_Liquido", f), 5400, 2550, 2400, 300, "1");
    liq->SetText("1.234.567");
    liq->SetAlignment(1);
    auto* firma = Put(new PictureBox("Im_Firma", f), 5400, 3000, 1500, 600, "1");
    firma->SetPicture(Disc(100, 40, Qt::blue));
    new Line("Ln_Firma", f, 5400, 3705, 6900, 3705);
    SetCtlTag(f->findChild<Line*>("Ln_Firma"), "1");
    auto* cero = Put(new Label("La_Cero", "Oculto cero", f), 5400, 2595, 3000, 255, "0");
    cero->hide();
    Put(new Label("La_NoSale", "No sale", f), 300, 3300, 3000, 255, "h");
    Put(new Label("La_Dos", "Pasada dos", f), 300, 3600, 3000, 255, "2");
  }
};

QString CorreHerramienta(const QString& prog, const QStringList& args, int* code = nullptr) {
  QProcess p;
  p.start(prog, args);
  p.waitForFinished(30000);
  if (code) *code = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString ReadUtf8(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Words of `pdftotext -bbox` with their top edge (points from the page top).
std::vector<std::pair<QString, double>> Words(const QString& pdf) {
  const QString html = CorreHerramienta("pdftotext", {"-bbox", pdf, "-"});
  static const QRegularExpression re(R"re(<word xMin="[^"]+" yMin="([^"]+)" xMax="[^"]+" yMax="[^"]+">([^<]*)</word>)re");
  std::vector<std::pair<QString, double>> out;
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    out.emplace_back(m.captured(2), m.captured(1).toDouble());
  }
  return out;
}

double TopOf(const std::vector<std::pair<QString, double>>& words, const QString& w) {
  for (const auto& [t, y] : words)
    if (t == w) return y;
  return -1;
}

class PdfFormTest : public DataRootTest {};

TEST_F(PdfFormTest, PayslipTextFontsAndTheGridShift) {
  Payslip p;
  const QString pdf = root() + "/liq.pdf";
  ASSERT_EQ(FormToPdf(p.f, pdf, 1, 400, 500, 0, 1, p.grid->Rows() - 1, 0), 0);
  if (qEnvironmentVariableIsSet("ZDR_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("ZDR_KEEP_PDF"));
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_TRUE(QDir(root()).entryList({"liq.pdf.~*"}, QDir::Files | QDir::Hidden).isEmpty());

  // The text, in drawing order, against the golden text.
  QString text = CorreHerramienta("pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"});
  text.remove(u'\f');
  QStringList lines;
  for (const QString& l : text.split(u'\n'))
    if (!l.trimmed().isEmpty()) lines << l.trimmed();
  QStringList golden;
  for (const QString& l : ReadUtf8(FixturePath("payslip_pdf.txt")).split(u'\n'))
    if (!l.trimmed().isEmpty()) golden << l.trimmed();
  EXPECT_EQ(lines.join("\n").toStdString(), golden.join("\n").toStdString());

  // Every font embedded.
  const QString fonts = CorreHerramienta("pdffonts", {pdf});
  int faces = 0;
  static const QRegularExpression row(R"(\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)");
  for (const QString& l : fonts.split(u'\n')) {
    const auto m = row.match(l);
    if (!m.hasMatch()) continue;
    ++faces;
    EXPECT_EQ(m.captured(1), "yes") << l.toStdString();
  }
  EXPECT_GE(faces, 2);  // regular and bold at least

  // The grid draws all 12 lines although its control shows 5, and the
  // controls tagged "1" stand below its last line.
  const auto words = Words(pdf);
  const double lastLine = TopOf(words, "12.000");
  const double liquido = TopOf(words, "Líquido");
  ASSERT_GT(lastLine, 0);
  ASSERT_GT(liquido, 0);
  EXPECT_GT(liquido, lastLine);
  EXPECT_GT(TopOf(words, "1.234.567"), lastLine);

  // Not protected: no encryption.
  const QString info = CorreHerramienta("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(R"(Encrypted:\s+no)"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(R"(Pages:\s+1)")));
}

TEST_F(PdfFormTest, ProtectedFileOpensWithoutPasswordPrintsAndCopies) {
  Payslip p;
  const QString pdf = root() + "/liq-p.pdf";
  ASSERT_EQ(FormToPdf(p.f, pdf, 1, 400, 500, 0, 1, p.grid->Rows() - 1, 1), 0);
  int code = -1;
  const QString info = CorreHerramienta("pdfinfo", {pdf}, &code);
  EXPECT_EQ(code, 0);  // no user password
  EXPECT_TRUE(info.contains(QRegularExpression(R"(Encrypted:\s+yes \(print:yes copy:yes change:no addNotes:no)")))
      << info.toStdString();
  EXPECT_TRUE(CorreHerramienta("pdftotext", {pdf, "-"}).contains("Ñuñoa"));

  // The owner password changes with the day and the computer.
  const QString a = PdfOwnerPassword("ZdRemu", "PC1", 46000);
  EXPECT_NE(a, PdfOwnerPassword("ZdRemu", "PC1", 46001));
  EXPECT_NE(a, PdfOwnerPassword("ZdRemu", "PC2", 46000));
  EXPECT_TRUE(a.startsWith("ZdRemu|PC1|46000|"));
}

TEST_F(PdfFormTest, OnePassIgnoresTheDigitsOfTheTags) {
  Payslip p;
  p.f->show();
  const QString pdf = root() + "/fija.pdf";
  ASSERT_EQ(FormToPdf(p.f, pdf, 1, 400, 400, -1, -1, -1, 0), 0);
  const QString text = CorreHerramienta("pdftotext", {"-enc", "UTF-8", pdf, "-"});
  // Tagged "0" draws even when hidden; "1" and "2" draw when visible; "h" never.
  EXPECT_TRUE(text.contains("Oculto cero"));
  EXPECT_TRUE(text.contains("Pasada dos"));
  EXPECT_TRUE(text.contains("Líquido a pagar"));
  EXPECT_FALSE(text.contains("No sale"));
  // Rows that fit in the control only: row 12 is scrolled away.
  EXPECT_FALSE(text.contains("Línea 12"));
  EXPECT_TRUE(text.contains("Línea 1"));
}

TEST_F(PdfFormTest, FailuresLeaveNoFile) {
  Payslip p;
  // A folder that does not exist.
  const QString bad = root() + "/no/such/folder/liq.pdf";
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_NE(FormToPdf(p.f, bad, 1, 400, 500, 0, 1, -1, 0), 0);
  EXPECT_FALSE(QFile::exists(bad));
  ASSERT_EQ(TestDialogs().messages().size(), 1u);
  EXPECT_TRUE(TestDialogs().messages()[0].contains(", al grabar el archivo\n" + bad));

  // No font file: a message, no PDF.
  QTemporaryDir noFonts;
  SetPdfFontDir(noFonts.path());
  const QString pdf = root() + "/sin-fuente.pdf";
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(FormToPdf(p.f, pdf, 1, 400, 500, 0, 1, -1, 0), PdfResult::NoFont);
  SetPdfFontDir(QString());
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_TRUE(TestDialogs().messages().back().contains("LiberationSans-Regular.ttf"));

  // A form of no width: a message, no PDF.
  SampleForm zero;
  CtlMove(zero.f, 0, 0, 0, 0);
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(FormToPdf(zero.f, pdf, 1, 0, 0, 0, 1, -1, 0), PdfResult::NoDocument);
  EXPECT_FALSE(QFile::exists(pdf));

  // A picture that cannot be turned into JPEG (no temporary folder): the step
  // is named, no PDF, no temporary file.
  const QString keepTemp = KovEnv.TempDir;
  KovEnv.TempDir = root() + "/no-temp";
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_EQ(FormToPdf(p.f, pdf, 1, 400, 500, 0, 1, -1, 0), PdfResult::Picture);
  KovEnv.TempDir = keepTemp;
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_TRUE(TestDialogs().messages().back().contains("\"Im_Logo\""));

  // Save off: nothing written.
  EXPECT_EQ(FormToPdf(p.f, pdf, 0, 400, 500, 0, 1, -1, 0), 0);
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PdfFormTest, FillColourFromAColourLong) {
  // Worked by hand: white is (1, 1, 1), pure red (low byte) (1, 0, 0).
  Payslip p;
  const QString pdf = root() + "/rojo.pdf";
  p.f->findChild<Label*>("La_Comuna")->SetForeColor(0x0000FF);
  ASSERT_EQ(FormToPdf(p.f, pdf, 1, 400, 500, 0, 1, -1, 0), 0);
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // libharu writes fill colours as "r g b rg" in the (uncompressed) page stream.
  EXPECT_TRUE(f.readAll().contains("1 0 0 rg"));
}

}  // namespace
