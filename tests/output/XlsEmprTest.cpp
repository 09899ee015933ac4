// The company block of a payment spreadsheet: a template made here with
// libxlsxwriter (ten defined names on the sheet "Resumen") is filled, saved
// and read back on both engines; a template without "Ciudad" is left
// byte-identical.
#include <gtest/gtest.h>

#include <QFile>
#include <xlsxwriter.h>

#include "DbTestSupport.h"
#include "XlsEmpr.h"

namespace {

// A template: titles and a number outside the block, the ten names pointing
// at B2..B11 (the cell of "Rut" holds an old value), less the names left out.
void MakeTemplate(const QString& path, const QStringList& leaveOut = {}) {
  lxw_workbook* wb = workbook_new(path.toUtf8().constData());
  lxw_worksheet* other = workbook_add_worksheet(wb, "Datos");
  worksheet_write_string(other, 0, 0, "Hoja de datos", nullptr);
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Resumen");
  worksheet_write_string(ws, 0, 0, "Planilla de pago de cotizaciones", nullptr);
  worksheet_write_number(ws, 20, 2, 42, nullptr);  // C21
  worksheet_write_string(ws, 5, 1, "antiguo", nullptr);  // B6, the cell of "MesAno"
  for (int i = 0; i < 10; ++i) {
    const QString name = QString::fromLatin1(kXlsEmprNames[i]);
    worksheet_write_string(ws, 1 + i, 0, name.toUtf8().constData(), nullptr);
    if (leaveOut.contains(name)) continue;
    const QString ref = QString("=Resumen!$B$%1").arg(2 + i);
    workbook_define_name(wb, name.toUtf8().constData(), ref.toUtf8().constData());
  }
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class XlsEmprTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_GE(ExecSql(conn(), "CREATE TABLE Empresas (idEmpresa INTEGER, RutRep VARCHAR(20), NomRep VARCHAR(50), "
                              "Telefono VARCHAR(50), CodRegion INTEGER)"), 0);
    ASSERT_GE(ExecSql(conn(), "CREATE TABLE Regiones (CodRegion INTEGER, Region VARCHAR(60))"), 0);
    ASSERT_GE(ExecSql(conn(), "INSERT INTO Regiones (CodRegion, Region) VALUES (16, 'Región de Ñuble')"), 0);
    ASSERT_GE(ExecSql(conn(), "INSERT INTO Empresas (idEmpresa, RutRep, NomRep, Telefono, CodRegion) VALUES "
                              "(7, '12345678', 'María Núñez', '22 333 4444', 16)"), 0);
    ASSERT_GE(ExecSql(conn(), "INSERT INTO Empresas (idEmpresa, RutRep, NomRep, Telefono, CodRegion) VALUES "
                              "(8, NULL, NULL, NULL, 99)"), 0);
    empr.IdEmpresa = 7;
    empr.RazonSoc = "Comercial Ñandú Ltda.";
    empr.Rut = 76123456;
    empr.Direccion = "Av. Grecia 1234 of. 5";
    empr.Comuna = "Ñuñoa";
    empr.Ciudad = "Santiago";
    path = root() + "/planilla.xlsx";
  }
  QString Cell(const QString& ref, const QString& sheet = "Resumen") {
    XlsxBook b;
    EXPECT_TRUE(b.Open(path));
    return b.CellText(sheet, ref);
  }
  XlsEmprData empr;
  QString path;
};

TEST_P(XlsEmprTest, FillsTheTenNamedCellsAndNothingElse) {
  MakeTemplate(path);
  XlsxBook book;
  ASSERT_TRUE(book.Open(path)) << book.ErrText().toStdString();
  ASSERT_TRUE(XlsEmprHeader(book, "Resumen", 202212, empr));
  ASSERT_TRUE(book.Save()) << book.ErrText().toStdString();
  // RUT check digits worked by hand: 76123456 -> sum 110, 11 - 0 = 11 -> "0";
  // 12345678 -> sum 138, 138 mod 11 = 6, 11 - 6 = 5.
  const struct {
    const char* cell;
    const char* value;
  } cases[] = {{"B2", "Santiago"},      {"B3", "Ñuñoa"},           {"B4", "Av. Grecia 1234 of. 5"},
               {"B5", "Comercial Ñandú Ltda."}, {"B6", "76.123.456-0"}, {"B7", "Dic 2022"},
               {"B8", "María Núñez"},   {"B9", "12.345.678-5"},    {"B10", "Región de Ñuble"},
               {"B11", "22 333 4444"}};
  for (const auto& c : cases) EXPECT_EQ(Cell(c.cell), QString(c.value)) << c.cell;
  // Other cells keep their values.
  EXPECT_EQ(Cell("A1"), "Planilla de pago de cotizaciones");
  EXPECT_EQ(Cell("A2"), "Ciudad");
  EXPECT_EQ(Cell("C21"), "42");
  EXPECT_EQ(Cell("A1", "Datos"), "Hoja de datos");
  // The open company's state holds what the database holds.
  EXPECT_EQ(empr.NomRep, "María Núñez");
  EXPECT_EQ(empr.RutRep, 12345678);
  EXPECT_EQ(empr.Region, "Región de Ñuble");
  EXPECT_EQ(empr.Telefono, "22 333 4444");
}

TEST_P(XlsEmprTest, CompanyRowMissingOrWithoutRegion) {
  MakeTemplate(path);
  // No row for the id: the reloaded fields keep their values, all cells written.
  empr.IdEmpresa = 55;
  empr.NomRep = "Anterior";
  empr.Region = "Antigua";
  {
    XlsxBook book;
    ASSERT_TRUE(book.Open(path));
    ASSERT_TRUE(XlsEmprHeader(book, "Resumen", 202309, empr));
    ASSERT_TRUE(book.Save());
  }
  EXPECT_EQ(Cell("B8"), "Anterior");
  EXPECT_EQ(Cell("B10"), "Antigua");
  EXPECT_EQ(Cell("B7"), "Sep 2023");
  // A region code without a region row and an empty RUT: "" and FmtRut(0).
  empr.IdEmpresa = 8;
  {
    XlsxBook book;
    ASSERT_TRUE(book.Open(path));
    ASSERT_TRUE(XlsEmprHeader(book, "Resumen", 202301, empr));
    ASSERT_TRUE(book.Save());
  }
  EXPECT_EQ(empr.Region, "");
  EXPECT_EQ(Cell("B10"), "");
  EXPECT_EQ(Cell("B9"), "0-0");
  EXPECT_EQ(Cell("B8"), "");
}

TEST_P(XlsEmprTest, MissingNameIsToldAndTheFileStaysAsItWas) {
  MakeTemplate(path, {"Ciudad"});
  const QByteArray before = Bytes(path);
  empr.NomRep = "Sin cambio";
  XlsxBook book;
  ASSERT_TRUE(book.Open(path));
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(XlsEmprHeader(book, "Resumen", 202212, empr));
  ASSERT_EQ(TestDialogs().messages().size(), 1u);
  EXPECT_TRUE(TestDialogs().messages()[0].contains("\"Ciudad\""));
  EXPECT_TRUE(book.Save());
  EXPECT_EQ(Bytes(path), before);
  EXPECT_EQ(empr.NomRep, "Sin cambio");
}

ZDR_INSTANTIATE_DB_ENGINES(XlsEmprTest);

}  // namespace
