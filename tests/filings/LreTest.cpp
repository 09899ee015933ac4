// The Labour Directorate's payroll book: the column table and its header,
// the rows of December 2022 against a golden file written by hand, the
// warnings and notices of a run, a payslip that does not load, and the
// record writer's other shapes (any separator, fixed width).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "LreFixture.h"
#include "LreLibro.h"
#include "PrevArchivo.h"
#include "Rut.h"

namespace {

QByteArray LeeLre(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<no existe>");
  return f.readAll();
}

int Cuenta(const QStringList& mensajes, const QString& inicio) {
  int n = 0;
  for (const QString& m : mensajes)
    if (m.startsWith(inicio)) ++n;
  return n;
}

TEST(LreColumnas, TableHeaderAndLookup) {
  const LreColTabla t = LreColTable();
  EXPECT_EQ(t[0].codigo, QStringLiteral("1101"));
  EXPECT_EQ(t[21].caption, QStringLiteral("Rut org sindical 1"));
  EXPECT_EQ(t[30].codigo, QStringLiteral("1180"));
  EXPECT_EQ(t[106].caption, QStringLiteral("Cuota sindical 1"));
  EXPECT_EQ(t[115].codigo, QStringLiteral("3180"));
  EXPECT_EQ(t[146].codigo, QStringLiteral("5565"));

  struct Caso {
    const char* caption;
    const char* nombre;
  };
  const Caso casos[] = {
      {"Org. administrador ley 16.744 {Mutual}", "Org. administrador ley 16.744"},
      {"Gastos por causa del trabajo {Art 41 CdT} y gastos de representación (Art. 42 Nº1 LIR)",
       "Gastos por causa del trabajo"},
      {"Sueldo empresarial ", "Sueldo empresarial "},
      {" {x}", " {x}"},  // " {" at the first character is kept
      {"a/b   c", "a-b  c"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(LreCleanCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.nombre)) << c.caption;

  LreLibro l;
  QStringList h = l.Encabezado();
  ASSERT_EQ(h.size(), kLreCols);
  EXPECT_EQ(h[0], QStringLiteral("Rut trabajador(1101)"));
  EXPECT_EQ(h[16], QStringLiteral("Org. administrador ley 16.744(1152)"));
  EXPECT_EQ(h[64], QStringLiteral("Sueldo empresarial (2161)"));
  EXPECT_EQ(h[146], QStringLiteral("Total indemnizaciones no tributables(5565)"));
  EXPECT_EQ(l.FindColByCode(2347, 40), 79);
  EXPECT_EQ(l.FindColByCode(3110, 40), 116);
  EXPECT_EQ(l.FindColByCode(3110, 117), 0);
  EXPECT_EQ(l.FindColByCode(3186, 40, 88), 0);

  l.SetCodigosMalos(true);
  h = l.Encabezado();
  EXPECT_EQ(h[64], QStringLiteral("Sueldo empresarial (2134)"));
  EXPECT_EQ(h[104], QStringLiteral("Retención préstamo clase media 2020 (Ley 21.252) (3170)"));
  EXPECT_EQ(h[105], QStringLiteral("Rebaja zona extrema DL 889 (3190)"));
  EXPECT_EQ(l.FindColByCode(2161, 40), 0);
  EXPECT_EQ(l.FindColByCode(2134, 40), 64);
  l.SetCodigosMalos(false);
  EXPECT_EQ(l.Encabezado()[64], QStringLiteral("Sueldo empresarial (2161)"));

  EXPECT_EQ(LreRutaArchivo(QStringLiteral("/r"), 76543210, 2022, 12), QStringLiteral("/r/LRE_DT/2022-12/765432103_202212.csv"));
  EXPECT_EQ(LreRutaArchivo(QStringLiteral("/r"), 76543212, 2023, 1), QStringLiteral("/r/LRE_DT/2023-01/76543212K_202301.csv"));
}

TEST(LreColumnas, CellArithmetic) {
  EXPECT_EQ(LreValor(QStringLiteral("  1500abc")), 1500);
  EXPECT_EQ(LreValor(QStringLiteral("1,11")), 1.11);
  EXPECT_EQ(LreValor(QString()), 0);
  EXPECT_EQ(LreValor(QStringLiteral("x12")), 0);
  EXPECT_EQ(LreNum(1800000), QStringLiteral("1800000"));
  EXPECT_EQ(LreNum(-5), QStringLiteral("-5"));
  EXPECT_EQ(LreNum(2.5), QStringLiteral("2,50"));
}

// Records of any field count and separator, and fixed-width lines: CR LF,
// 1252, a separator or line break inside a field turned into a blank.
TEST(PrevArchivoFormas, FieldsAndFixedWidth) {
  QTemporaryDir dir;
  const QString ruta = dir.path() + QStringLiteral("/x.txt");
  PrevArchivo a(ruta);
  ASSERT_TRUE(a.Abre());
  EXPECT_TRUE(a.EscribeCampos({QStringLiteral("a|b"), QString(), QStringLiteral("ñ\r\nz")}, QLatin1Char('|')));
  EXPECT_TRUE(a.EscribeLinea(QStringLiteral("0012AB\nC  ")));
  EXPECT_EQ(LeeLre(ruta), QByteArray("<no existe>"));  // nothing in place before Graba
  ASSERT_TRUE(a.Graba());
  EXPECT_EQ(LeeLre(ruta), QByteArray("a b||\xf1  z\r\n0012AB C  \r\n"));
}

class LreTest : public Lre2022Test {};

TEST_P(LreTest, December2022MatchesTheGoldenFile) {
  if (IsSkipped()) return;
  LreLibro libro;
  std::vector<int> progreso;
  const LreResultado r = LreBuildRows(libro, 2022, 12, [&progreso](int n) { progreso.push_back(n); });
  EXPECT_EQ(r.filas, 3);
  EXPECT_TRUE(r.sinLiquidacion.isEmpty()) << r.sinLiquidacion.join(QLatin1Char(',')).toStdString();
  const QStringList m = TestDialogs().messages();
  EXPECT_EQ(Cuenta(m, QStringLiteral("Hay empleados que están clasificados como Rol Privado")), 1);
  EXPECT_EQ(Cuenta(m, QStringLiteral("Hay bonos no clasificados")), 3);
  EXPECT_EQ(Cuenta(m, QStringLiteral("Hay descuentos no clasificados")), 2);
  EXPECT_EQ(m.size(), 6) << m.join(QStringLiteral(" | ")).toStdString();
  const QString ruta = LreRutaArchivo(gAppPath, gEmprRut, 2022, 12);
  QString error;
  ASSERT_TRUE(LreEscribeArchivo(libro, ruta, error)) << error.toStdString();
  EXPECT_TRUE(ruta.endsWith(QStringLiteral("/LRE_DT/2022-12/765432103_202212.csv")));
  const QByteArray escrito = LeeLre(ruta);
  const QByteArray golden = Golden("lre-202212.csv");
  EXPECT_EQ(escrito, golden);
  if (escrito != golden) {
    const QList<QByteArray> a = escrito.split('\n'), b = golden.split('\n');
    for (int i = 0; i < std::max(a.size(), b.size()); ++i) {
      const QList<QByteArray> fa = i < a.size() ? a[i].split(';') : QList<QByteArray>();
      const QList<QByteArray> fb = i < b.size() ? b[i].split(';') : QList<QByteArray>();
      for (int k = 0; k < std::max(fa.size(), fb.size()); ++k)
        if (fa.value(k) != fb.value(k))
          ADD_FAILURE() << "line " << i << " field " << k << ": written '" << fa.value(k).toStdString() << "' golden '"
                        << fb.value(k).toStdString() << "'";
    }
  }
  // A second export replaces the file; the user who may see the private
  // roll gets its row too.
  gVerRolPrivado = true;
  EXPECT_EQ(LreBuildRows(libro, 2022, 12).filas, 4);
}

TEST_P(LreTest, WarningsAreCappedPerRun) {
  if (IsSkipped()) return;
  // Seven employees without a working-day code: six warnings.
  ExecOk(QStringLiteral("UPDATE Empleados SET TipoJorn=0, RolPrivado=0 WHERE idEmpresa=3"));
  for (int id = 60; id < 63; ++id) {
    Empleado(id, QString::number(20000000 + id), QStringLiteral("OTRO EMPLEADO"), DiaSerial(2020, 1, 1), 0, 91, 1);
    ExecOk(QStringLiteral("UPDATE Empleados SET TipoJorn=0 WHERE idEmpl=%1").arg(id));
    Hist(id, 91, 0, 0, 0, 1, 0, 0, 0);
    Sueldo(id, 1, 0, 0, 0);
    Resumen(id, {{"SueldoBase", 500000}, {"TotTribut", 500000}, {"ImponPrev", 500000}, {"ImponSegCesEmpl", 500000}});
  }
  // A fourth unclassified bonus: still three notices.
  Bono(51, 0, 1, 1000);
  LreLibro libro;
  EXPECT_EQ(LreBuildRows(libro, 2022, 12).filas, 7);
  const QStringList m = TestDialogs().messages();
  EXPECT_EQ(Cuenta(m, QStringLiteral("Falta definir el Tipo de Jornada para ")), 6);
  EXPECT_EQ(Cuenta(m, QStringLiteral("Hay bonos no clasificados")), 3);
  for (int f = kLreFijas; f < libro.Filas(); ++f) EXPECT_EQ(libro.Texto(f, 8), QStringLiteral("0"));
}

// A family allowance and a gratification reach their own cells and the net
// total. Worked by hand for 51 (base 800.000, deductions 144.000): with a
// gratification of 100.000 his earnings are 900.000 (TotalHaberes, without the
// allowance in rows of this version); the allowance 19.142 goes to 2311 and
// the net total 5501 is 900.000 + 19.142 - 144.000 = 775.142; 2106 is the
// gratification, 100.000.
TEST_P(LreTest, FamilyAllowanceAndGratificationReachTheirCellsAndTheNet) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("UPDATE Resumen SET AsigFamiliar=19142, Gratif=100000, TotTribut=900000, TotalHaberes=900000, "
                        "Liquido=775142 WHERE idEmpl=51 AND AnoMes=202212"));
  LreLibro libro;
  LreBuildRows(libro, 2022, 12);
  int fila = -1;
  for (int i = 0; i < libro.Filas(); ++i)
    if (libro.Texto(i, 0) == QStringLiteral("8765432-") + RutDigito(8765432)) fila = i;
  ASSERT_GE(fila, 0);
  const std::pair<int, const char*> celdas[] = {{2311, "19142"}, {2106, "100000"}, {5501, "775142"}};
  for (const auto& [codigo, valor] : celdas) {
    const int col = libro.FindColByCode(codigo, 40);
    ASSERT_GT(col, 0) << codigo;
    EXPECT_EQ(libro.Texto(fila, col), QString::fromLatin1(valor)) << codigo;
  }
}

// The LRE of one month leaves the working month's company record as it was
// (the insurer and fund that the annex menus then read are the working
// month's), while its own rows still reload against December's record.
TEST_P(LreTest, WorkingMonthRecordUnchangedAfterAnotherMonthsLre) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
                        "AsigFamPorTramo, RangoSIS, idZona) VALUES (3, 202301, 0, 1, 0.017, 0, 0.0, 0, 2, 0)"));
  ASSERT_TRUE(LoadAnoMesEmpr(202301, gRegAnoMesEmpr));
  const RegAnoMesEmprT antes = gRegAnoMesEmpr;
  LreLibro libro;
  EXPECT_EQ(LreBuildRows(libro, 2022, 12).filas, 3);
  EXPECT_EQ(gRegAnoMesEmpr.AnoMes, 202301);
  EXPECT_EQ(gRegAnoMesEmpr.idMutual, antes.idMutual);
  EXPECT_EQ(gRegAnoMesEmpr.Mutual, antes.Mutual);
  EXPECT_EQ(gRegAnoMesEmpr.idCCAF, antes.idCCAF);
  EXPECT_EQ(gRegAnoMesEmpr.PorcSeguro, antes.PorcSeguro);
  EXPECT_EQ(gRegAnoMesEmpr.DiasMes, antes.DiasMes);
}

// The LRE of a closed month reads its stored payslips and rewrites none: a
// worker outside the unemployment insurance keeps the 0 stored as his base
// of it, and a row an older version stored without the base keeps it empty.
TEST_P(LreTest, TheLreOfAClosedMonthRewritesNoStoredPayslip) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("UPDATE Empleados SET ConSegCes=0 WHERE idEmpl=53"));
  ExecOk(QStringLiteral("UPDATE EmplHist SET OptSegCes=0 WHERE idEmpl=53"));
  ExecOk(QStringLiteral("UPDATE Resumen SET ImponSegCesEmpl=0, ValSemCorr=0 WHERE AnoMes=202212"));
  ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=3 AND AnoMes=202212"));
  const std::map<QString, QStringList> antes = VolcadoBase();
  LreLibro libro;
  EXPECT_EQ(LreBuildRows(libro, 2022, 12).filas, 3);
  EXPECT_TRUE(MismaBase(antes));
}

TEST_P(LreTest, PayslipThatDoesNotLoadGivesNoRowAndIsNamed) {
  if (IsSkipped()) return;
  // A value the loader refuses: employee 53's stored payslip does not load.
  ExecOk(QStringLiteral("UPDATE Empleados SET Sexo=300 WHERE idEmpl=53"));
  LreLibro libro;
  const LreResultado r = LreBuildRows(libro, 2022, 12);
  EXPECT_EQ(r.filas, 2);
  ASSERT_EQ(r.sinLiquidacion.size(), 1);
  EXPECT_TRUE(r.sinLiquidacion[0].contains(QStringLiteral("LUIS BONOS"))) << r.sinLiquidacion[0].toStdString();
  EXPECT_EQ(libro.Filas(), kLreFijas + 2);
  for (int f = kLreFijas; f < libro.Filas(); ++f) EXPECT_NE(libro.Texto(f, 0), QStringLiteral("15222333-1"));
}

TEST_P(LreTest, UnwritableFolderKeepsTheEarlierFile) {
  if (IsSkipped()) return;
  LreLibro libro;
  LreBuildRows(libro, 2022, 12);
  const QString ruta = LreRutaArchivo(gAppPath, gEmprRut, 2022, 12);
  QString error;
  ASSERT_TRUE(LreEscribeArchivo(libro, ruta, error));
  const QByteArray antes = LeeLre(ruta);
  const QString carpeta = QFileInfo(ruta).absolutePath();
  if (!BloqueaCarpeta(carpeta, true)) GTEST_SKIP() << "no se puede bloquear una carpeta aquí";
  libro.Vacia();
  const bool ok = LreEscribeArchivo(libro, ruta, error);
  BloqueaCarpeta(carpeta, false);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(error.contains(QStringLiteral("765432103_202212.csv"))) << error.toStdString();
  EXPECT_EQ(LeeLre(ruta), antes);
}

ZDR_INSTANTIATE_DB_ENGINES(LreTest);

}  // namespace
