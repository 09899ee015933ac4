// The minimum-income application: the candidates of December 2022 against
// the maximum and the weekly hours, a refused maximum, the private roll, a
// change that disables export and copy, the workbook read back (and by
// LibreOffice: a test of its own, skipped with the reason where it is not
// installed), a save that fails keeping the earlier workbook, and a picture
// (ZDR_SCREENSHOT_DIR).
#include <gtest/gtest.h>
#include <zip.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>
#include <pugixml.hpp>

#include "AppState.h"
#include "ClsExcel.h"
#include "Controls.h"
#include "EmprActual.h"
#include "EmprLink.h"
#include "FlexGrid.h"
#include "FrmIngresoMin.h"
#include "LreFixture.h"
#include "PayrollTestSupport.h"
#include "SisListas.h"
#include "TestSupport.h"

namespace {

// The cells of the first sheet of an .xlsx: "A1" -> value, with the type
// ("s" text, "n" number) and whether the cell carries the text format "@".
struct CeldaXlsx {
  // The cell's text; for type "s" it is the shared string that the cell's index points at.
  QString valor;
  // The cell's "t" attribute, stored as "n" when the cell has none.
  QString tipo;
  // True when the cell's style uses number format 49, the built-in text format "@" of the xlsx
  // standard.
  bool arroba = false;
};
// The name of the first sheet and its cells, keyed by references such as "B2".
struct LibroXlsx {
  QString hoja;
  std::map<QString, CeldaXlsx> celdas;
};

// Reads one entry of the archive whole, in 4096-byte chunks; an entry that is not there gives an
// empty array, and zip_fread returning 0 at the end or -1 on a failed read stops the loop.
QByteArray LeeZip(zip_t* z, const char* nombre) {
  zip_file_t* f = zip_fopen(z, nombre, 0);
  if (!f) return {};
  QByteArray out;
  char buf[4096];
  zip_int64_t n;
  while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<int>(n));
  zip_fclose(f);
  return out;
}

// Reads the workbook back with libzip and pugixml: four parts are pulled out and parsed, and a
// file that cannot be opened gives an empty book; a missing part parses as an empty document,
// leaving its fields empty.
LibroXlsx LeeXlsx(const QString& ruta) {
  LibroXlsx l;
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &err);
  if (!z) return l;
  pugi::xml_document wb, ss, st, sh;
  const QByteArray wbx = LeeZip(z, "xl/workbook.xml"), ssx = LeeZip(z, "xl/sharedStrings.xml"),
                   stx = LeeZip(z, "xl/styles.xml"), shx = LeeZip(z, "xl/worksheets/sheet1.xml");
  // The archive is closed once the four parts are copied into QByteArrays, since the parsing below
  // works only on those copies.
  zip_close(z);
  wb.load_buffer(wbx.constData(), wbx.size());
  ss.load_buffer(ssx.constData(), ssx.size());
  st.load_buffer(stx.constData(), stx.size());
  sh.load_buffer(shx.constData(), shx.size());
  // Only the first sheet element's name is taken.
  l.hoja = QString::fromUtf8(wb.child("workbook").child("sheets").child("sheet").attribute("name").value());
  QStringList compartidas;
  // Shared strings are kept in file order, so a cell's value indexes this list; only an si with a
  // direct t child gives text, others give an empty string.
  for (pugi::xml_node si : ss.child("sst").children("si")) compartidas << QString::fromUtf8(si.child("t").text().get());
  std::vector<int> formatos;
  for (pugi::xml_node xf : st.child("styleSheet").child("cellXfs").children("xf"))
    formatos.push_back(xf.attribute("numFmtId").as_int());
  for (pugi::xml_node row : sh.child("worksheet").child("sheetData").children("row"))
    for (pugi::xml_node c : row.children("c")) {
      CeldaXlsx x;
      x.tipo = QString::fromUtf8(c.attribute("t").value());
      const QString v = QString::fromUtf8(c.child("v").text().get());
      // For example a type "s" cell with v "3" takes the fourth shared string; an index past the
      // end gives an empty string through value().
      x.valor = x.tipo == QStringLiteral("s") ? compartidas.value(v.toInt()) : v;
      // A cell without an "s" attribute reads as 0, so the first style decides its format.
      const int s = c.attribute("s").as_int();
      // The bounds check keeps a style index outside the list from being read; such a cell counts
      // as not text-formatted.
      x.arroba = s >= 0 && s < static_cast<int>(formatos.size()) && formatos[static_cast<size_t>(s)] == 49;
      // Number cells usually carry no "t" attribute, so an empty type is counted as a number.
      if (x.tipo.isEmpty()) x.tipo = QStringLiteral("n");
      // A second cell with the same reference replaces the first.
      l.celdas[QString::fromUtf8(c.attribute("r").value())] = x;
    }
  return l;
}

// Fixture for December 2022 in company 3: company RUT 76543212, the private roll hidden, bank 5
// named, and six employees placed on each side of the limits the search applies.
class FrmIngresoMinTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    gAnoMesActual = 202212;
    // The company's range is all of 2022, so December is the last month that can be picked.
    gEmprRangoAnoMes = EmprRangoAnoMesRec{202201, 202212};
    gEmprRut = 76543212;
    gVerRolPrivado = false;
    FillListasDocs();
    // Bank 5 is deleted before it is inserted, so it has this name whatever the base data held.
    ExecOk(QStringLiteral("DELETE FROM Bancos WHERE idBanco=5"));
    ExecOk(QStringLiteral("INSERT INTO Bancos (idBanco, Banco) VALUES (5, 'Banco del Sur')"));
    // id, RUT, surname, taxable total, value not worked, weekly hours, bank.
    Empleado(71, 10111222, "ALVAREZ", 400000, 52477, 40, 0);  // equal to the maximum
    // 30 weekly hours, the lowest that is listed; the only employee with a bank, so the account
    // data is checked on this row.
    Empleado(72, 11222333, "BRAVO", 400000, 0, 30, 5);
    // 45 hours, the highest that is listed; 300000 plus 100000 makes 400000, under the maximum.
    Empleado(73, 12333444, "CASTRO", 300000, 100000, 45, 0);
    // 29 hours, one under the lowest that is listed.
    Empleado(74, 13444555, "DIAZ", 300000, 0, 29, 0);
    // 46 hours, one over the highest that is listed.
    Empleado(75, 14555666, "ESPINOZA", 300000, 0, 46, 0);
    // Would be listed on pay and hours, but is put on the private roll below and shows only to a
    // user who sees it.
    Empleado(76, 15666777, "FUENTES", 300000, 0, 40, 0);
    // The phone and the account number with leading zeros must reach the workbook as text.
    ExecOk(QStringLiteral("UPDATE Empleados SET Tel='0991234567', TipoCta=2, NroCta='000123' WHERE idEmpl=72"));
    ExecOk(QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=76"));
    // Messages close by themselves unless a test asks for a given answer.
    TestDialogs().setAutoOk(true);
    TestDialogs().clearShown();
  }
  void TearDown() override {
    gAnoMesActual = 0;
    gEmprRangoAnoMes = EmprRangoAnoMesRec{};
    gEmprRut = 0;
    gVerRolPrivado = false;
    PayrollFullDbTest::TearDown();
  }
  // Inserts the employee with an email built from the id, a December salary row holding the weekly
  // hours with totTribut as base pay, and a December summary with the taxable total and the value
  // not worked.
  static void Empleado(int id, long rut, const char* apellido, int totTribut, int valNoTrab, int horas, int banco) {
    ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, ApPaterno, ApMaterno, Nombres, "
                          "RolPrivado, idBanco, TipoCta, NroCta, Email) VALUES (%1, 3, '%2', 'Sr.', 'X', '%3', 'PEREZ', "
                          "'JUAN', 0, %4, 0, '', 'x%1@correo.cl')")
               .arg(id)
               .arg(rut)
               .arg(QLatin1String(apellido))
               .arg(banco));
    ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, HorasSem) VALUES (3, 202212, "
                          "%1, 1, %2, %3)")
               .arg(id)
               .arg(totTribut)
               .arg(horas));
    ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, TotTribut, ValNoTrab, DiasLic, DiasNoTrab) VALUES "
                          "(3, %1, 202212, %2, %3, 0, 0)")
               .arg(id)
               .arg(totTribut)
               .arg(valNoTrab));
  }
  // Reads column 10 of each row, which holds the employee id, and stops at the first row where it
  // is empty.
  static QStringList Listados(FlexGrid* g) {
    QStringList r;
    for (int f = 1; f < g->Rows() && !g->TextMatrix(f, 10).isEmpty(); ++f) r << g->TextMatrix(f, 10);
    return r;
  }
  // The workbook of the search shown (not opened after).
  static QString Libro(FrmIngresoMin& f) {
    // Auto-answer is turned off so the No below is used; it declines the question asked after the
    // save, and the workbook path is returned.
    TestDialogs().setAutoOk(false);
    TestDialogs().answer(MsgResult::No);
    return f.GenPlanilla();
  }
  static void Foto(QWidget& w, const QString& nombre) {
    const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w.show();
    QApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + nombre);
    w.hide();
  }
};

TEST_P(FrmIngresoMinTest, CandidatesAndTheWorkbook) {
  if (IsSkipped()) return;
  FrmIngresoMin f;
  auto* grid = f.findChild<FlexGrid*>(QStringLiteral("Grid"));
  auto* max = f.findChild<TextBox*>(QStringLiteral("tx_SBrutoMax"));
  auto* exportar = f.findChild<CommandButton*>(QStringLiteral("bt_Export"));
  auto* copiar = f.findChild<CommandButton*>(QStringLiteral("Bt_CopyExcel"));
  auto* buscar = f.findChild<CommandButton*>(QStringLiteral("bt_Search"));
  auto* info = f.findChild<TextBox*>(QStringLiteral("tx_Info"));
  // Stops the test when any control is missing, since all of them are used below.
  ASSERT_TRUE(grid && max && exportar && copiar && buscar && info);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Ingreso Mínimo Garantizado"));
  EXPECT_FALSE(exportar->isEnabled());

  // 999 is refused.
  max->SetText(QStringLiteral("999"));
  // A maximum of 999 is refused with a message, and export stays off.
  f.Buscar();
  EXPECT_EQ(TestDialogs().messages().value(0),
            QStringLiteral("Debe ingresar el Sueldo Bruto máximo que puede tener el trabajador para postular."));
  EXPECT_FALSE(exportar->isEnabled());

  // 452477: equal not listed, 30 and 45 hours listed, 29 and 46 not, the
  // private roll not for this user.
  max->SetText(QStringLiteral("452477"));
  // Only 72 and 73 remain: 71 equals the maximum, 74 and 75 fall outside 30 to 45 hours, and 76 is
  // on the private roll.
  f.Buscar();
  EXPECT_EQ(Listados(grid), (QStringList{QStringLiteral("72"), QStringLiteral("73")}));
  EXPECT_EQ(info->Text(), QStringLiteral("Sólo incluye trabajadores con Sueldo Bruto menor que 452477 y que dos meses "
                                         "antes hayan tenido una jornada de entre 30 y 45 horas semanales."));
  // Column 1 holds the RUN and column 2 its check digit.
  EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("11222333"));
  EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("9"));
  // The employee with a bank is paid by deposit with bank and account type shown; the one without
  // is paid in person with no bank.
  EXPECT_EQ(grid->TextMatrix(1, 6), QStringLiteral("Depósito en cuenta bancaria"));
  EXPECT_EQ(grid->TextMatrix(1, 7), QStringLiteral("Banco del Sur"));
  EXPECT_EQ(grid->TextMatrix(1, 8), QStringLiteral("Cta. Vista"));
  EXPECT_EQ(grid->TextMatrix(2, 6), QStringLiteral("Presencial"));
  EXPECT_EQ(grid->TextMatrix(2, 7), QString());
  // A search that lists candidates enables both export and copy.
  EXPECT_TRUE(exportar->isEnabled());
  EXPECT_TRUE(copiar->isEnabled());
  Foto(f, QStringLiteral("frm-ingreso-min.png"));

  // The workbook.
  const QString ruta = Libro(f);
  ASSERT_FALSE(ruta.isEmpty());
  // The file goes to an IngrMinGar folder per year-month, named after the company RUT with its
  // check digit and the period.
  EXPECT_TRUE(ruta.endsWith(QStringLiteral("/IngrMinGar/2022-12/76543212K_202212.xlsx"))) << ruta.toStdString();
  const LibroXlsx l = LeeXlsx(ruta);
  EXPECT_EQ(l.hoja, QStringLiteral("Postulacion"));
  // A missing reference gives an empty, unformatted cell instead of adding it to the map.
  const auto celda = [&l](const char* ref) { return l.celdas.count(QLatin1String(ref)) ? l.celdas.at(QLatin1String(ref)) : CeldaXlsx{}; };
  EXPECT_EQ(celda("A1").valor, QStringLiteral("RUN"));
  // The header row is text-formatted.
  EXPECT_TRUE(celda("A1").arroba);
  EXPECT_EQ(celda("C1").valor, QStringLiteral("Teléfono"));
  // The RUN is stored as a number, while the check digit is text-formatted.
  EXPECT_EQ(celda("A2").valor, QStringLiteral("11222333"));
  EXPECT_EQ(celda("A2").tipo, QStringLiteral("n"));
  EXPECT_EQ(celda("E2").valor, QStringLiteral("30"));
  EXPECT_EQ(celda("E2").tipo, QStringLiteral("n"));
  EXPECT_EQ(celda("B2").valor, QStringLiteral("9"));
  EXPECT_TRUE(celda("B2").arroba);
  EXPECT_EQ(celda("C2").valor, QStringLiteral("0991234567"));
  EXPECT_EQ(celda("I2").valor, QStringLiteral("000123"));
  // The account number is text with "@", so its leading zeros stay.
  EXPECT_EQ(celda("I2").tipo, QStringLiteral("s"));
  EXPECT_TRUE(celda("I2").arroba);
  EXPECT_EQ(celda("F3").valor, QStringLiteral("Presencial"));
  // Two data rows under the header, nothing on row 4.
  EXPECT_EQ(l.celdas.count(QStringLiteral("A4")), 0u);

  // A change of the maximum: export and copy wait for a new search.
  max->SetText(QStringLiteral("500000"));
  // A change to the maximum disables export and copy at once, until a new search.
  EXPECT_FALSE(exportar->isEnabled());
  EXPECT_FALSE(copiar->isEnabled());
  EXPECT_TRUE(buscar->isEnabled());
  // Auto-answer is turned back on for the messages of the next search.
  TestDialogs().setAutoOk(true);
  f.Buscar();
  // The note follows the new maximum.
  EXPECT_TRUE(info->Text().contains(QStringLiteral("menor que 500000 ")));

  // A user who sees the private roll gets employee 76 too.
  gVerRolPrivado = true;
  max->SetText(QStringLiteral("452477"));
  f.Buscar();
  // Employee 76 now appears after 73.
  EXPECT_EQ(Listados(grid), (QStringList{QStringLiteral("72"), QStringLiteral("73"), QStringLiteral("76")}));
}

// LibreOffice reads the workbook as the same table.
TEST_P(FrmIngresoMinTest, LibreOfficeReadsTheWorkbookAsTheSameTable) {
  if (IsSkipped()) return;
  // Looks for soffice on the PATH; without it the test is skipped with the reason.
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty())
    GTEST_SKIP() << "LibreOffice is not installed (no soffice on the PATH) to read the workbook back";
  FrmIngresoMin f;
  f.findChild<TextBox*>(QStringLiteral("tx_SBrutoMax"))->SetText(QStringLiteral("452477"));
  f.Buscar();
  const QString ruta = Libro(f);
  ASSERT_FALSE(ruta.isEmpty());
  QTemporaryDir out;
  QProcess p;
  // A profile in the temporary directory keeps the conversion from using the user's own; the
  // headless run writes a CSV, named after the workbook, into that directory.
  p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + out.path() + QStringLiteral("/perfil"),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                    out.path(), ruta});
  // The conversion has up to 120 seconds.
  ASSERT_TRUE(p.waitForFinished(120000));
  QFile csv(out.path() + QStringLiteral("/76543212K_202212.csv"));
  // When the CSV is missing, LibreOffice's error output is shown.
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << p.readAllStandardError().toStdString();
  const QString texto = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(
      texto.startsWith(QStringLiteral("RUN,DV,Teléfono,email,Horas,T. de Pago,Banco,T. Cuenta,Nro. Cta.")))
      << texto.toStdString();
  // Employee 72's row as LibreOffice reads it, with the account number's leading zeros kept.
  EXPECT_TRUE(texto.contains(
      QStringLiteral("11222333,9,0991234567,x72@correo.cl,30,Depósito en cuenta bancaria,Banco del "
                     "Sur,Cta. Vista,000123")))
      << texto.toStdString();
}

TEST_P(FrmIngresoMinTest, FailedSaveKeepsTheEarlierWorkbook) {
  if (IsSkipped()) return;
  FrmIngresoMin f;
  // The search runs with the maximum the window starts with.
  f.Buscar();
  TestDialogs().setAutoOk(false);
  TestDialogs().answer(MsgResult::No);
  // The first save writes the workbook whose bytes are kept for comparison.
  const QString ruta = f.GenPlanilla();
  ASSERT_FALSE(ruta.isEmpty());
  QFile antes(ruta);
  ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
  const QByteArray bytes = antes.readAll();
  antes.close();
  const QString carpeta = QFileInfo(ruta).absolutePath();
  // Where the folder cannot be made read-only, the test is skipped.
  if (!BloqueaCarpeta(carpeta, true)) GTEST_SKIP() << "no se puede bloquear una carpeta aquí";
  // The error message closes by itself, but is still recorded.
  TestDialogs().setAutoOk(true);
  TestDialogs().clearShown();
  const QString escrito = f.GenPlanilla();
  // The folder is unlocked before the checks, so it is done even when an assertion ends the test.
  BloqueaCarpeta(carpeta, false);
  EXPECT_TRUE(escrito.isEmpty());
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("No se pudo grabar la planilla ")));
  QFile despues(ruta);
  ASSERT_TRUE(despues.open(QIODevice::ReadOnly));
  // The earlier workbook keeps the same bytes.
  EXPECT_EQ(despues.readAll(), bytes);
}

ZDR_INSTANTIATE_DB_ENGINES(FrmIngresoMinTest);

// The writer's line rules: fields cut at TABs, an empty field between two
// TABs, a TAB at the end adding nothing, number columns, 250 characters.
TEST(ClsExcelTest, LinesColumnsAndSave) {
  QTemporaryDir dir;
  ClsExcel x;
  // A writer is "not created" before xlsCreate and again after a save.
  EXPECT_TRUE(x.NotCreated());
  // A sheet named "Hoja" with three columns.
  ASSERT_TRUE(x.xlsCreate(QStringLiteral("Hoja"), 3));
  EXPECT_FALSE(x.NotCreated());
  // Column 2 becomes a number column: "00123" in it is stored as 123.
  x.SetTypeCol(2, 1);
  // Asking for column 4 of three throws out_of_range.
  EXPECT_THROW(x.TypeCol(4), std::out_of_range);
  // "X\t\tY\t" fills A1 and C1, leaves B1 empty, and the final TAB adds no D1.
  EXPECT_TRUE(x.xlsWrite(QStringLiteral("X\t\tY\t"), false));
  // An empty line still takes a row, so row 2 has no cells.
  EXPECT_TRUE(x.xlsWrite(QString(), false));
  EXPECT_TRUE(x.xlsWrite(QStringLiteral("a\t00123\tb"), false));
  // With true the same line keeps "00123" as text with "@" in B4.
  EXPECT_TRUE(x.xlsWrite(QStringLiteral("a\t00123\tb"), true));
  // A 250-character field in A5 comes out with "@"; the 251-character field in C5 keeps all 251
  // characters without it.
  EXPECT_TRUE(x.xlsWrite(QString(250, QLatin1Char('x')) + QLatin1Char('\t') + QStringLiteral("z") + QLatin1Char('\t') +
                             QString(251, QLatin1Char('y')),
                         false));
  // Column 28 is AB, after A..Z (26) and AA (27), so the cell lands in AB7.
  x.Cell(7, 28, QStringLiteral("AB"), true, 12, 20, true);
  QString ruta = dir.path() + QStringLiteral("/l.xlsx");
  // 0 means success; on failure the writer's error text is shown.
  ASSERT_EQ(x.xlsSave(ruta, false), 0) << x.ErrorText().toStdString();
  EXPECT_TRUE(x.NotCreated());
  const LibroXlsx l = LeeXlsx(ruta);
  EXPECT_EQ(l.hoja, QStringLiteral("Hoja"));
  // A missing cell reads as "<nada>", so it is told apart from an empty one.
  const auto v = [&l](const char* ref) { return l.celdas.count(QLatin1String(ref)) ? l.celdas.at(QLatin1String(ref)).valor : QStringLiteral("<nada>"); };
  EXPECT_EQ(v("A1"), QStringLiteral("X"));
  EXPECT_EQ(v("B1"), QStringLiteral("<nada>"));
  EXPECT_EQ(v("C1"), QStringLiteral("Y"));
  EXPECT_EQ(v("D1"), QStringLiteral("<nada>"));
  EXPECT_EQ(v("A2"), QStringLiteral("<nada>"));
  EXPECT_EQ(v("B3"), QStringLiteral("123"));
  EXPECT_EQ(l.celdas.at(QStringLiteral("B3")).tipo, QStringLiteral("n"));
  EXPECT_EQ(v("B4"), QStringLiteral("00123"));
  EXPECT_TRUE(l.celdas.at(QStringLiteral("B4")).arroba);
  EXPECT_TRUE(l.celdas.at(QStringLiteral("A5")).arroba);
  EXPECT_FALSE(l.celdas.at(QStringLiteral("C5")).arroba);
  EXPECT_EQ(v("C5").size(), 251);
  EXPECT_EQ(v("AB7"), QStringLiteral("AB"));
  // Nothing to save, and a folder that does not exist: an error, no file.
  EXPECT_NE(x.xlsSave(ruta, false), 0);
  ClsExcel y;
  // A writer with no columns, saved into a folder that does not exist, returns an error and leaves
  // no file.
  y.xlsCreate(QStringLiteral("Hoja"), 0);
  QString mala = dir.path() + QStringLiteral("/no/existe.xlsx");
  EXPECT_NE(y.xlsSave(mala, false), 0);
  EXPECT_FALSE(QFile::exists(mala));
}

// A workbook that does not fit on the disk names the file and the cause, and
// leaves nothing behind.
TEST(ClsExcelTest, AFullDiskIsToldWithTheFile) {
  // A small disk is prepared; where that is not possible, the test is skipped with its reason.
  DiscoPequeno disco;
  if (!disco.Listo()) GTEST_SKIP() << disco.Motivo().toStdString();
  ClsExcel x;
  ASSERT_TRUE(x.xlsCreate(QStringLiteral("Hoja"), 2));
  // Texts that do not compress: the workbook takes far more than the disk holds.
  quint32 semilla = 12345;
  for (int fila = 0; fila < 4000; ++fila) {
    QString t;
    for (int i = 0; i < 24; ++i) {
      semilla = semilla * 1103515245u + 12345u;
      t += QLatin1Char('A' + (semilla >> 16) % 26);
    }
    // 4000 rows of 24 random letters and a number, which compress poorly.
    x.xlsWrite(t + QLatin1Char('\t') + QString::number(semilla), false);
  }
  QString ruta = disco.path() + QStringLiteral("/planilla.xlsx");
  // With true, xlsSave shows its error in a message box, answered with Ok here.
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_NE(x.xlsSave(ruta, true), 0);
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 1) << m.join('\n').toStdString();
  // The message gives the native path, the cause, and that an earlier file was not modified.
  EXPECT_EQ(m[0].toStdString(), (QStringLiteral("No se pudo grabar el archivo ") + QDir::toNativeSeparators(ruta) +
                                  QStringLiteral(": el disco está lleno (no queda espacio).\r\nEl archivo anterior, si "
                                                 "existía, no fue modificado."))
                                     .toStdString());
  // No file, not even a hidden one, is left on the disk.
  EXPECT_TRUE(QDir(disco.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
