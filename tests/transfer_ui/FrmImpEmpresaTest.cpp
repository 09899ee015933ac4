// New companies from a text file: the lines refused and why, the rows of the
// companies created, the file's limits and the privilege the run needs.
#include <QFileInfo>

#include "FrmImpEmpresa.h"
#include "GrabaTx.h"
#include "ImportTestSupport.h"

namespace {

// The test's year for the year range: mid 2020.
QDateTime Hoy2020() { return QDateTime(QDate(2020, 6, 15), QTime(9, 0, 0)); }

// A company line: fields 1 to 19, the ones not given empty.
QString LineaEmpresa(std::initializer_list<std::pair<int, QString>> campos) {
  // Nineteen empty fields, one per column; field n goes to index n-1, so every number given must
  // lie between 1 and 19.
  QStringList f(19);
  for (const auto& [n, v] : campos) f[n - 1] = v;
  while (!f.isEmpty() && f.last().isEmpty()) f.removeLast();
  // Trailing empty fields were dropped just above, so the line ends at its last field given:
  // fields 1 to 3 only give "a\tb\tc", with no trailing tabs.
  return f.join('\t');
}
// The least a line needs: RUT, name, month, insurer rate.
QString Minima(long rut, const QString& nombre, const QString& mes = QStringLiteral("2020-03"),
               std::initializer_list<std::pair<int, QString>> mas = {}) {
  // Same layout as LineaEmpresa: fields 1 to 3 and the insurer rate in field 17 (index 16) are
  // always set.
  QStringList f(19);
  f[0] = RutDe(rut);
  f[1] = nombre;
  f[2] = mes;
  // The default rate uses a comma as its decimal sign; it is a percent, stored later as 0.0093.
  f[16] = QStringLiteral("0,93");
  // Applied after the defaults, so a test can replace or blank any of them, e.g. {17, "0"} for a
  // zero rate or {2, ""} for an empty name.
  for (const auto& [n, v] : mas) f[n - 1] = v;
  while (!f.isEmpty() && f.last().isEmpty()) f.removeLast();
  return f.join('\t');
}

// Fixture for the company import window; each test runs once per database engine and returns at
// once when the base setup marks the run skipped.
class FrmImpEmpresaTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    // Stops before any SQL when the base setup skipped this run.
    if (IsSkipped()) return;
    // Code tables as the seed fills them (a bare test database may lack them).
    // No company yet: the months of the import window's fixture go.
    for (const char* sql : {"DELETE FROM AnoMesEmpr", "DELETE FROM Regiones", "DELETE FROM Ciudades", "DELETE FROM Comunas", "DELETE FROM Mutual",
                            "DELETE FROM Cajas",
                            "INSERT INTO Regiones (CodRegion, Region) VALUES (5, 'Valparaíso')",
                            "INSERT INTO Regiones (CodRegion, Region) VALUES (6, 'Libertador General Bernardo O''Higgins')",
                            "INSERT INTO Regiones (CodRegion, Region) VALUES (13, 'Metropolitana de Santiago')",
                            "INSERT INTO Ciudades (CodCiudad, Ciudad, CodRegion) VALUES (51, 'Valparaíso', 5)",
                            "INSERT INTO Ciudades (CodCiudad, Ciudad, CodRegion) VALUES (131, 'Santiago', 13)",
                            "INSERT INTO Comunas (CodComuna, Comuna, CodCiudad) VALUES (13101, 'Santiago', 131)",
                            "INSERT INTO Comunas (CodComuna, Comuna, CodCiudad) VALUES (5101, 'Valparaíso', 51)",
                            // Ids that are not the codes.
                            "INSERT INTO Mutual (Mutual, CodPrevired) VALUES ('Instituto de Seguridad del Trabajo (IST)', '03')",
                            "INSERT INTO Mutual (Mutual, CodPrevired) VALUES ('Asociación Chilena de Seguridad (ACHS)', '01')",
                            "INSERT INTO Cajas (Caja, CodPrevired) VALUES ('CCAF Los Héroes', '03')",
                            "INSERT INTO Cajas (Caja, CodPrevired) VALUES ('CCAF Los Andes', '01')"})
      ASSERT_GE(ExecSql(conn(), QString::fromUtf8(sql)), 0) << sql;
    // Every run starts with the company-administration privilege; the privilege test overwrites it
    // case by case.
    gPrivilegios = PrivAdmEmpresas;
  }
  std::unique_ptr<FrmImpEmpresa> Ventana() {
    auto f = std::make_unique<FrmImpEmpresa>();
    // Fixes the window's clock at 2020-06-15 09:00:00, so the accepted year range and the log's
    // timestamps do not depend on the real date.
    f->SetReloj([] { return Hoy2020(); });
    return f;
  }
  // A file changed an hour before the test's now.
  QString Empresas(const QStringList& lineas, const QString& nombre = QStringLiteral("Empresas.txt")) {
    const QString path = Carpeta() + '/' + nombre;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Each line, the last one included, ends in CRLF; the cut-line test relies on this when it
    // removes the final two bytes.
    f.write((lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    f.close();
    // The modification time is set on an open file, so the file is opened again after its contents
    // are written.
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    // One hour before the fixed clock's now, so the file is older than the window's "now".
    EXPECT_TRUE(f.setFileTime(Hoy2020().addSecs(-3600), QFileDevice::FileModificationTime));
    f.close();
    return path;
  }
  // Overload with no arguments: the number of company rows, used to prove that refused lines leave
  // nothing.
  long Empresas() { return Scalar("SELECT Count(*) FROM Empresas"); }
  QString Texto(const QString& sql) { return Val(sql).toString(); }
};

TEST_P(FrmImpEmpresaTest, EachLineIsCheckedInFieldOrderAndReportedByItsNumber) {
  if (IsSkipped()) return;
  // Only these two RUTs belong to lines that pass; every 77000xxx line carries exactly one fault.
  const long a = 76111111, b = 76222222;
  // Line numbers are 1-based and count every line: the heading at 1 is skipped only because no
  // company came before it, and the comment and blank lines at 2 and 3 are passed over with no
  // message.
  const QStringList lineas = {
      QStringLiteral("RUT\tRazón Social\tPrimer Año-Mes"),  // 1 heading: passed over
      QStringLiteral("# empresas del grupo"),                // 2
      QString(),                                             // 3
      Minima(a, QStringLiteral("Alfa Ltda")),                // 4 created
      Minima(a, QStringLiteral("Alfa Dos")),                 // 5 the same RUT
      QStringLiteral("RUT\tRazón Social\tPrimer Año-Mes"),  // 6 a heading after a company: data
      Minima(77000001, QStringLiteral("Mes trece"), QStringLiteral("2019-13")),
      Minima(77000002, QStringLiteral("Seis cifras"), QStringLiteral("201901")),
      Minima(77000003, QStringLiteral("Año lejano"), QStringLiteral("2017-01")),
      Minima(77000004, QString()),
      Minima(77000005, QStringLiteral("Región que no hay"), QStringLiteral("2020-01"), {{7, QStringLiteral("Narnia")}}),
      Minima(77000006, QStringLiteral("Ciudad de otra región"), QStringLiteral("2020-01"),
             {{7, QStringLiteral("13")}, {8, QStringLiteral("Valparaíso")}}),
      Minima(77000007, QStringLiteral("Código de región que no hay"), QStringLiteral("2020-01"), {{7, QStringLiteral("99")}}),
      Minima(77000008, QStringLiteral("Correo malo"), QStringLiteral("2020-01"), {{10, QStringLiteral("ana@@x")}}),
      Minima(77000009, QStringLiteral("Representante malo"), QStringLiteral("2020-01"), {{12, QStringLiteral("1-1")}}),
      Minima(77000010, QStringLiteral("Mutual que no hay"), QStringLiteral("2020-01"), {{16, QStringLiteral("Mutual X")}}),
      Minima(77000011, QStringLiteral("Tasa cero"), QStringLiteral("2020-01"), {{17, QStringLiteral("0")}}),
      RutDe(77000012) + QStringLiteral("\tSin tasa\t2020-01"),
      Minima(77000013, QStringLiteral("Caja sin tasa"), QStringLiteral("2020-01"), {{18, QStringLiteral("01")}}),
      Minima(77000014, QStringLiteral("Caja que no hay"), QStringLiteral("2020-01"),
             {{18, QStringLiteral("77")}, {19, QStringLiteral("1")}}),
      // "1.000" was a rate of 1 %: a thousands sign is no rate.
      Minima(77000015, QStringLiteral("Tasa con miles"), QStringLiteral("2020-01"), {{17, QStringLiteral("1.000")}}),
      Minima(77000016, QStringLiteral("Caja con miles"), QStringLiteral("2020-01"),
             {{18, QStringLiteral("01")}, {19, QStringLiteral("2,000")}}),
      // A rate keeps the four decimals of the company's month window.
      Minima(77000017, QStringLiteral("Tasa con cinco decimales"), QStringLiteral("2020-01"), {{17, QStringLiteral("0.93125")}}),
      Minima(b, QStringLiteral("Beta S.A."), QStringLiteral("2020-02"), {{8, QStringLiteral("Valparaíso")}}),
  };
  auto f = Ventana();
  // Returns the number of companies created: the lines at 4 and 24.
  EXPECT_EQ(f->ImpEmpresas(Empresas(lineas)), 2);
  const QString ra = RutDe(a);
  // One message per refused line, in line order; where a line could fail several checks, the
  // message is from the first field checked.
  const QStringList esperado = {
      "línea 5: El RUT '" + ra + "' ya está asociado a 'Alfa Ltda'.",
      QStringLiteral("línea 6: El RUT RUT es inválido."),
      QStringLiteral("línea 7: Mes inválido '13'."),
      QStringLiteral("línea 8: Año-Mes inválido '201901'."),
      QStringLiteral("línea 9: Año inválido '2017'."),
      QStringLiteral("línea 10: La Razón Social '' es muy corta."),
      QStringLiteral("línea 11: El nombre 'Narnia' no existe en 'Regiones'."),
      QStringLiteral("línea 12: El nombre 'Valparaíso' no existe en 'Provincias'."),
      QStringLiteral("línea 13: El código '99' no existe en 'Regiones'."),
      QStringLiteral("línea 14: email inválido 'ana@@x'."),
      QStringLiteral("línea 15: El RUT 1-1 es inválido."),
      QStringLiteral("línea 16: El nombre 'Mutual X' no existe en 'Mutuales'."),
      QStringLiteral("línea 17: El porcentaje del seguro '0' es inválido."),
      QStringLiteral("línea 18: El porcentaje del seguro '' es inválido."),
      QStringLiteral("línea 19: El porcentaje de '' es inválido."),
      QStringLiteral("línea 20: El código '77' no existe en 'CCAF'."),
      QStringLiteral("línea 21: El porcentaje del seguro ('1.000') tiene separador de miles; escriba el número sin "
                     "separador de miles (con punto o coma como símbolo decimal y a lo más 4 decimales)."),
      QStringLiteral("línea 22: El porcentaje de la caja ('2,000') tiene separador de miles; escriba el número sin "
                     "separador de miles (con punto o coma como símbolo decimal y a lo más 4 decimales)."),
      QStringLiteral("línea 23: El porcentaje del seguro ('0.93125') no puede tener más de 4 decimales."),
  };
  const QString nota = f->tx_Nota->Text();
  // Errores takes the error lines out of the note, so the summary line is checked separately
  // below.
  EXPECT_EQ(ImportTest::Errores(nota), esperado) << nota.toStdString();
  EXPECT_TRUE(nota.endsWith(QStringLiteral("Se importaron 2 empresas."))) << nota.toStdString();
  EXPECT_EQ(Empresas(), 2) << "a refused line leaves no company behind";
  // SetUp emptied AnoMesEmpr, so exactly one month row per created company is expected.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM AnoMesEmpr"), 2);
  // The same lines in the import log, each with time, computer and user.
  QFile log(FrmImport::ImpLogPath(QStringLiteral("Empresas")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString textoLog = QString::fromUtf8(log.readAll());
  // The timestamp comes from the fixed clock and is followed by a tab.
  EXPECT_TRUE(textoLog.contains(QStringLiteral("2020-06-15 09:00:00\t")));
  // Fields are tab-separated, the user comes just before the message, and each entry ends in CRLF.
  EXPECT_TRUE(textoLog.contains(QStringLiteral("\tana\tlínea 9: Año inválido '2017'.\r\n")));
  // A city found in another region when no region is given.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CodCiudad FROM Empresas WHERE Rut='%1'").arg(b)), 51);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CodRegion FROM Empresas WHERE Rut='%1'").arg(b)), 0);
}

TEST_P(FrmImpEmpresaTest, ACompanyLineFillsItsRowAndItsFirstMonth) {
  if (IsSkipped()) return;
  const long a = 76111111, b = 76333333, c = 76444444;
  // All 19 fields, with region, city and comuna given as codes or names that match the seeded
  // tables.
  const QString todo = LineaEmpresa({{1, RutDe(a)},
                              {2, QStringLiteral("Panadería O'Higgins")},
                              {3, QStringLiteral("2020-03")},
                              {4, QStringLiteral("Av. Uno 123")},
                              {5, QStringLiteral("22334455")},
                              {6, QStringLiteral("22334456")},
                              {7, QStringLiteral("13")},
                              {8, QStringLiteral("Santiago")},
                              {9, QStringLiteral("13101")},
                              {10, QStringLiteral("ana@panaderia.cl")},
                              {11, QStringLiteral("www.panaderia.cl")},
                              {12, RutDe(12345678)},
                              {13, QStringLiteral("Ana Rojas")},
                              {14, QStringLiteral("Panadería")},
                              {15, QStringLiteral("00-123-45")},
                              {16, QStringLiteral("Asociación Chilena de Seguridad (ACHS)")},
                              {17, QStringLiteral("0,93")},
                              {18, QStringLiteral("CCAF Los Héroes")},
                              {19, QStringLiteral("0,6")}});
  // Line b names the mutual "isl" and a fund rate with no fund; line c gives the mutual and the
  // fund as codes rather than names.
  const QStringList lineas = {todo,
                              Minima(b, QStringLiteral("Solo lo mínimo"), QStringLiteral("2021-12"),
                                     {{16, QStringLiteral("isl")}, {19, QStringLiteral("5")}}),
                              Minima(c, QStringLiteral("Mutual por código"), QStringLiteral("2020-01"),
                                     {{16, QStringLiteral("03")}, {18, QStringLiteral("01")}, {19, QStringLiteral("1.5")}})};
  auto f = Ventana();
  // All three lines must pass; the note is printed only when they do not.
  EXPECT_EQ(f->ImpEmpresas(Empresas(lineas)), 3) << f->tx_Nota->Text().toStdString();
  const QString de = QStringLiteral(" FROM Empresas WHERE Rut='%1'").arg(a);
  EXPECT_EQ(Texto("SELECT RazonSoc" + de), QStringLiteral("Panadería O'Higgins"));
  // "2020-03" is stored as the number 202003.
  EXPECT_EQ(Scalar("SELECT AnoMes" + de), 202003);
  EXPECT_EQ(Scalar("SELECT CodRegion" + de), 13);
  EXPECT_EQ(Scalar("SELECT CodCiudad" + de), 131);
  EXPECT_EQ(Scalar("SELECT CodComuna" + de), 13101);
  // The representative is stored as the number 12345678, whatever form RutDe gives it in the line.
  EXPECT_EQ(Texto("SELECT RutRep" + de), QStringLiteral("12345678"));
  EXPECT_EQ(Texto("SELECT Giro" + de), QStringLiteral("Panadería"));
  EXPECT_EQ(Texto("SELECT CtaBanco" + de), QStringLiteral("00-123-45"));
  EXPECT_EQ(Texto("SELECT email" + de), QStringLiteral("ana@panaderia.cl"));
  const QString mes = QStringLiteral(" FROM AnoMesEmpr m INNER JOIN Empresas e ON m.idEmpresa=e.idEmpresa WHERE e.Rut='%1'");
  // The month holds the insurer's and the fund's row ids, as every reader
  // joins them; the fixture's ids are not their codes.
  for (const char* t : {"Mutual", "Cajas"}) {
    // The id column's name differs between the two tables.
    const QString id = QString::fromUtf8(t) == QLatin1String("Mutual") ? QStringLiteral("idMutual") : QStringLiteral("idCaja");
    // For both codes, the row's id must not equal its code, so the joins below prove that ids were
    // stored and not codes.
    for (long cod : {1L, 3L})
      ASSERT_NE(Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE CodPrevired='0%3'").arg(id, QString::fromUtf8(t)).arg(cod)), cod) << t;
  }
  // The month row's Seguro holds the mutual's idMutual; the join maps it back to its CodPrevired.
  const QString seguro = QStringLiteral(
      "SELECT u.CodPrevired FROM AnoMesEmpr m INNER JOIN Empresas e ON m.idEmpresa=e.idEmpresa INNER JOIN Mutual u "
      "ON m.Seguro=u.idMutual WHERE e.Rut='%1'");
  const QString caja = QStringLiteral(
      "SELECT c.CodPrevired FROM AnoMesEmpr m INNER JOIN Empresas e ON m.idEmpresa=e.idEmpresa INNER JOIN Cajas c "
      "ON m.idCaja=c.idCaja WHERE e.Rut='%1'");
  EXPECT_EQ(Scalar("SELECT m.AnoMes" + mes.arg(a)), 202003);
  EXPECT_EQ(Texto(seguro.arg(a)), QStringLiteral("01"));
  // The percent "0,93" is stored as a fraction: 0.93 / 100 = 0.0093.
  EXPECT_NEAR(Val("SELECT m.PorcSeguro" + mes.arg(a)).toDouble(), 0.0093, 1e-12);
  // The fund was named, "CCAF Los Héroes", and its code is 03.
  EXPECT_EQ(Texto(caja.arg(a)), QStringLiteral("03"));
  // "0,6" percent gives 0.006.
  EXPECT_NEAR(Val("SELECT m.PorcCaja" + mes.arg(a)).toDouble(), 0.006, 1e-12);
  // Neither value comes from the line; the import sets them on the first month.
  EXPECT_EQ(Scalar("SELECT m.AsigFamPorTramo" + mes.arg(a)), 1);
  EXPECT_EQ(Scalar("SELECT m.RangoSIS" + mes.arg(a)), 2);
  // The least a line needs: texts stored as one blank, no representative,
  // no place, the state insurer, and no fund whatever its rate says.
  const QString deB = QStringLiteral(" FROM Empresas WHERE Rut='%1'").arg(b);
  // An address left empty is stored as one blank, not as an empty text.
  EXPECT_EQ(Texto("SELECT Direccion" + deB), QStringLiteral(" "));
  EXPECT_TRUE(Val("SELECT RutRep" + deB).isNull());
  // The region, city and comuna codes together sum to 0.
  EXPECT_EQ(Scalar("SELECT CodRegion" + deB) + Scalar("SELECT CodCiudad" + deB) + Scalar("SELECT CodComuna" + deB), 0);
  // "isl" gives Seguro 0, not the id of any seeded mutual row.
  EXPECT_EQ(Scalar("SELECT m.Seguro" + mes.arg(b)), 0);
  // Field 19 said 5, but with no fund in field 18 both the fund and its rate stay null.
  EXPECT_TRUE(Val("SELECT m.idCaja" + mes.arg(b)).isNull());
  EXPECT_TRUE(Val("SELECT m.PorcCaja" + mes.arg(b)).isNull());
  // Codes 03 and 01 are looked up by CodPrevired, the reverse of the fixture's names for line a.
  EXPECT_EQ(Texto(seguro.arg(c)), QStringLiteral("03"));
  EXPECT_EQ(Texto(caja.arg(c)), QStringLiteral("01"));
}

// The company file is read as the other import files are: a line too long to
// read and a last line without its line end are refused by their numbers,
// and a UTF-16 file is named before anything is read.
TEST_P(FrmImpEmpresaTest, LinesTooLongOrCutAndUtf16FilesAreTold) {
  if (IsSkipped()) return;
  // A 70 KB company name makes the line longer than the 64 KB the reader accepts.
  const QString larga = Minima(77000020, QString(70 * 1024, QLatin1Char('x')));
  const QString path = Empresas({Minima(76111111, QStringLiteral("Alfa")), larga, Minima(76222222, QStringLiteral("Beta"))});
  {
    // The last line loses its line end, as a copy cut mid-write leaves it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Drops the final CRLF, so Beta's line has no line end.
    f.resize(f.size() - 2);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Resizing wrote to the file, so its modification time is set back to one hour before the
    // fixed now.
    ASSERT_TRUE(f.setFileTime(Hoy2020().addSecs(-3600), QFileDevice::FileModificationTime));
  }
  auto f = Ventana();
  // One company: the long line is refused, and so is the unterminated last line, however complete
  // it looks.
  EXPECT_EQ(f->ImpEmpresas(path), 1);
  const QString nota = f->tx_Nota->Text();
  EXPECT_EQ(ImportTest::Errores(nota),
            QStringList({QStringLiteral("línea 2: la línea es demasiado larga (más de 64 KB); no se lee. Revise que el archivo "
                                        "sea texto separado por tabulaciones."),
                         QStringLiteral("línea 3: la última línea no termina con un fin de línea y puede estar cortada. Si está "
                                        "completa, agregue un fin de línea al final del archivo y vuelva a importar.")}))
      << nota.toStdString();
  EXPECT_EQ(Empresas(), 1);

  const QString texto = Minima(76333333, QStringLiteral("Gama")) + QStringLiteral("\r\n");
  // FF FE is the UTF-16 little-endian byte order mark; each QChar's two bytes follow as they lie
  // in memory.
  QByteArray utf16("\xFF\xFE");
  for (QChar ch : texto) utf16 += QByteArray(reinterpret_cast<const char*>(&ch), 2);
  const QString pathU = Carpeta() + QStringLiteral("/Unicode.txt");
  {
    QFile u(pathU);
    ASSERT_TRUE(u.open(QIODevice::WriteOnly));
    u.write(utf16);
    u.close();
    ASSERT_TRUE(u.open(QIODevice::ReadWrite));
    ASSERT_TRUE(u.setFileTime(Hoy2020().addSecs(-3600), QFileDevice::FileModificationTime));
  }
  // Clears earlier dialogs, so the first message checked belongs to this run.
  TestDialogs().clearShown();
  // -1 means the run stopped before reading any line; the format is named in a message box, not in
  // the note.
  EXPECT_EQ(f->ImpEmpresas(pathU), -1);
  ASSERT_FALSE(TestDialogs().messages().isEmpty());
  EXPECT_TRUE(TestDialogs().messages().first().contains(QStringLiteral("texto Unicode (UTF-16)")))
      << TestDialogs().messages().first().toStdString();
  // Still the one company from the first run.
  EXPECT_EQ(Empresas(), 1);
}

TEST_P(FrmImpEmpresaTest, AMonthRowRefusedTakesItsCompanyBack) {
  if (IsSkipped()) return;
  // Inserts into AnoMesEmpr with AnoMes 202004 are made to fail, which hits Alfa's first month
  // only.
  Rechaza(QStringLiteral("AnoMesEmpr"), QStringLiteral("NEW.AnoMes=202004"));
  auto f = Ventana();
  EXPECT_EQ(f->ImpEmpresas(Empresas({Minima(76111111, QStringLiteral("Alfa"), QStringLiteral("2020-04")),
                                     Minima(76222222, QStringLiteral("Beta"), QStringLiteral("2020-05"))})),
            1);
  // The month's failure is reported as a failure to create the company, under the RUT's number.
  EXPECT_EQ(ImportTest::Errores(f->tx_Nota->Text()),
            QStringList{"línea 1: No se pudo crear la empresa " + RutDe(76111111) + "."});
  // Alfa's company row is gone, so the company and its first month stand or fall together.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empresas WHERE Rut='76111111'"), 0);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empresas WHERE Rut='76222222'"), 1);
}

TEST_P(FrmImpEmpresaTest, TheRunStopsBeforeAnyLineWhenItMayNotRun) {
  if (IsSkipped()) return;
  // One company line plus 499 comment lines: 500 lines, though only one is a company.
  QStringList quinientas(499, QStringLiteral("# relleno"));
  quinientas.prepend(Minima(76111111, QStringLiteral("Alfa")));
  QStringList quinientasUna = quinientas;
  // A 501st line that is only a comment still breaks the limit, so the limit counts lines, not
  // companies.
  quinientasUna.append(QStringLiteral("# una más"));
  struct Caso {
    const char* what;
    long privilegios;
    QStringList lineas;
    int creadas;
    QStringList mensajes;
  };
  // The order matters: only the last case creates a company, so the count of 0 checked in the
  // first two would fail if it came earlier.
  const Caso casos[] = {
      {"501 lines", PrivAdmEmpresas, quinientasUna, -1, {QStringLiteral("El archivo no debe tener más de 500 registros.")}},
      {"without privilege 2", PrivIngRemun, quinientas, -1, {QString::fromUtf8(kMsgSinPrivGrabar)}},
      {"500 lines", PrivAdmEmpresas, quinientas, 1, {}},
  };
  for (const Caso& c : casos) {
    // Set before the window is built, for each case in turn.
    gPrivilegios = c.privilegios;
    TestDialogs().clearShown();
    auto f = Ventana();
    EXPECT_EQ(f->ImpEmpresas(Empresas(c.lineas)), c.creadas) << c.what;
    EXPECT_EQ(TestDialogs().messages(), c.mensajes) << c.what;
    // A stopped run (-1) must leave no companies.
    EXPECT_EQ(Empresas(), c.creadas > 0 ? c.creadas : 0) << c.what;
  }
}

TEST_P(FrmImpEmpresaTest, ExaminarRunsTheChosenFileAndDescriptionShowsTheBankAccount) {
  if (IsSkipped()) return;
  auto f = Ventana();
  // The next text dialog answers with this file's path, as if the user had chosen it.
  TestDialogs().answerText(Empresas({Minima(76111111, QStringLiteral("Alfa"))}, QStringLiteral("dos.txt")));
  // The click opens the chooser and imports the chosen file at once.
  f->Bt_Examinar->click();
  EXPECT_EQ(Empresas(), 1);
  // The button is enabled again once the run ends.
  EXPECT_TRUE(f->Bt_Examinar->isEnabled());
  f->FillFmtArray();
  // One description per field of the line format.
  ASSERT_EQ(f->m_FmtCols.size(), 19u);
  // Indices are 0-based: fields 14, 15 and 16 of the line.
  EXPECT_EQ(f->m_FmtCols[13].Campo, QStringLiteral("Giro"));
  EXPECT_EQ(f->m_FmtCols[14].Campo, QStringLiteral("Cuenta Banco"));
  EXPECT_EQ(f->m_FmtCols[15].Campo, QStringLiteral("Seguro*"));
  // The sample file's name is fixed, whatever file was imported.
  EXPECT_EQ(f->m_FmtArchivo, QStringLiteral("Empresas.txt"));
}

// When ZDR_SCREENSHOT_DIR names a folder: the window after a run, as a PNG file to look at.
TEST_P(FrmImpEmpresaTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // On PostgreSQL the test is skipped, even with the folder set.
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  auto f = Ventana();
  // The third line's month 13 leaves one refused line in the note, so the picture shows an error
  // and the summary.
  f->ImpEmpresas(Empresas({Minima(76111111, QStringLiteral("Alfa")), Minima(76222222, QStringLiteral("Beta")),
                           Minima(76333333, QStringLiteral("Gamma"), QStringLiteral("2019-13"))}));
  f->show();
  // Lets the shown window lay out and paint before it is grabbed.
  QApplication::processEvents();
  EXPECT_TRUE(f->grab().save(dir + "/frm-imp-empresa.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(FrmImpEmpresaTest);

}  // namespace
