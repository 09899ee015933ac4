// The import of employees: what each column stores, what it refuses, the
// employees already stored and the right to create employees.
#include <QDir>
#include <map>

#include "Fechas.h"
#include "ImportTestSupport.h"

namespace {

// An employee line: RUT and the 38 columns after it, each as given or its
// default (no AFP, unemployment insurance 6: no collecting fund needed).
QString LineaEmpleado(long rut, const std::map<int, QString>& campos = {}) {
  // Entry c-1 holds column c's default, so entry 0 is never read: column 1 falls back to
  // RutDe(rut) instead. Column 5, for instance, defaults to 1 and column 22 to 0.
  static const char* const defecto[] = {"",  "Ana", "Rojas", "Soto", "1", "15/05/1980", "01/03/2020", "1", "", "Vendedora",
                                        "",  "",    "",      "",     "",  "6",          "0",          "",  "", "",
                                        "",  "0",   "0",     "",     "",  "",           "0",          "0", "", "0",
                                        "0", "",    "0",     "0",    "",  "",           "",           "",  ""};
  QStringList f;
  for (int c = 1; c <= 39; ++c) {
    const auto it = campos.find(c);
    // A value in campos wins over both fallbacks, which is how LineaEmpleado(0, {{1, "RUT"}})
    // makes a title line whose first column is the word RUT.
    f << (it != campos.end() ? it->second : c == 1 ? RutDe(rut) : QString::fromUtf8(defecto[c - 1]));
  }
  // Always 39 tab-separated fields, one per column, since the loop runs c from 1 to 39.
  return f.join('\t');
}

// Every run here imports the Empleados kind alone, for December 2022, from a file named
// Empleados.txt.
class ImpEmpleadosTest : public ImportTest {
 protected:
  QString Importa() { return ImportTest::Importa(202212, {ImpTipo::Empleados}); }
  void Escribe(const QStringList& lineas) { ImportTest::Archivo(QStringLiteral("Empleados.txt"), lineas); }
  // Reads one SQL expression over the employee whose Rut column holds the number as text without
  // its check digit, such as '10000001'.
  double Num(const QString& expr, long rut) {
    return Val(QStringLiteral("SELECT %1 FROM Empleados WHERE Rut='%2'").arg(expr).arg(rut)).toDouble();
  }
};

TEST_P(ImpEmpleadosTest, EachColumnStoresItsValue) {
  if (IsSkipped()) return;
  // A former fund whose CodPrevired is '0012', so that column 25 given as "12" must resolve to it.
  const long exCaja = InsertOutputId(conn(), "INSERT INTO ExCajasReg (ExCajaReg, CodPrevired) VALUES ('SSS', '0012')", "idExCajaReg");
  // Ids are looked up by code so the expected values follow the seeded tables: column 26 "08"
  // should store provida and column 11 "7" should store fonasa.
  const long provida = Scalar("SELECT idAFP FROM AFP WHERE CodPrevired='08'");
  const long fonasa = Scalar("SELECT idIsapre FROM Isapres WHERE CodPrevired='07'");
  struct Caso {
    std::map<int, QString> campos;
    const char* expr;
    double valor;
  };
  // One employee line per case: only the listed columns differ from LineaEmpleado's defaults, and
  // expr is read back over that employee. Column 24 is a percentage stored as a fraction, so
  // "12,5" becomes 0.125 and "0,5" becomes 0.005; column 6 "0" leaves FNacim null, which COALESCE
  // turns into -1.
  const Caso casos[] = {
      {{{18, "extnocot"}}, "Nacional", 2},
      {{{18, "Chilena"}}, "Nacional", 0},
      {{{18, "ChiNoCot"}}, "Nacional", 16},
      {{{19, "casada"}}, "EstCivil", 2},
      {{{19, "Separado"}}, "EstCivil", 0},
      {{{20, "femenino"}}, "Sexo", 1},
      {{{17, "5"}}, "TipoTrab", 0},
      {{{8, ""}}, "Indefinido", 0},
      {{{24, "12,5"}}, "PorcRegAnt", 0.125},
      {{{24, "0,5"}}, "PorcRegAnt", 0.005},
      {{{30, "23"}}, "AnosPrevios", 23},
      {{{31, "5"}}, "VacaUsadas", 5},
      {{{7, "09/01/2023"}}, "FIngreso", double(DiaSerial(2023, 1, 9))},
      {{{6, "0"}}, "COALESCE(FNacim, -1)", -1},
      {{{11, "7"}}, "idIsapre", double(fonasa)},
      {{{25, "12"}}, "idExCajaReg", double(exCaja)},
      {{{16, "1"}, {26, "08"}}, "idAFPRecSegCes", double(provida)},
      {{}, "COALESCE(idAFP, -1) + COALESCE(idAFPRecSegCes, -1)", -2},
      {{{36, "Providencia"}}, "CodComuna", 13123},
      {{{36, "Providencia"}}, "CodCiudad * 100 + CodRegion", 13100},
  };
  QStringList lineas;
  long rut = 10000000;
  // Pre-increment gives the first case RUT 10000001, so case i sits on line i with RUT 10000000 +
  // i.
  for (const Caso& c : casos) lineas << LineaEmpleado(++rut, c.campos);
  Escribe(lineas);
  EXPECT_EQ(Errores(Importa()), QStringList{});
  // Reset so the read-back loop walks the same RUTs in the same order as the writing loop.
  rut = 10000000;
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(Num(QString::fromLatin1(c.expr), ++rut), c.valor) << "line " << rut - 10000000 << " " << c.expr;
  // The count comes from the case table, 20 here, so adding a case changes the expected message
  // with it.
  EXPECT_TRUE(TestDialogs().messages().contains(QStringLiteral("Se importaron %1 empleados.").arg(std::size(casos))));
}

TEST_P(ImpEmpleadosTest, EachColumnRefusesWithItsText) {
  if (IsSkipped()) return;
  struct Caso {
    std::map<int, QString> campos;
    const char* error;  // after "línea n"
  };
  const Caso casos[] = {
      {{{2, ""}}, ": El nombre '' es inválido."},
      {{{3, ""}}, ": El apellido paterno '' es inválido."},
      {{{6, "01/01/2014"}}, ": La fecha de nacimiento '01/01/2014' es inválida."},
      {{{7, "10/01/2023"}}, ": La fecha de ingreso '10/01/2023' es inválida."},
      {{{8, "3"}}, ": El plazo de contrato '3' es inválido."},
      {{{9, "31/02/2023"}}, ": La fecha de término '31/02/2023' es inválida."},
      {{{10, ""}}, ": El cargo '' es muy corto."},
      {{{11, "Isapre Marte"}}, ": Falta agregar 'Isapre Marte' a la lista de Isapres del sistema."},
      {{{12, "99"}}, ": Falta agregar el código '99' a la lista de AFPs del sistema."},
      {{{16, ""}}, ": seguro de cesantía '' es inválida."},
      {{{24, "150"}}, ": Tasa Reg. Antig '150' es inválido: número."},
      {{{25, "99"}}, ": Falta agregar el código '99' a la lista de Ex Cajas del sistema."},
      {{{16, "1"}}, ": Si no tiene AFP, debe tener AFP Recaudadora de Seguro de Cesantía."},
      {{{12, "05"}, {26, "08"}}, ": Si tiene AFP no puede tener AFP Recaudadora de Seguro de Cesantía."},
      {{{29, "01/01/2023"}}, ": La fecha primera cotización '01/01/2023' es inválida."},
      {{{30, "123"}}, ": Años Anteriores Cotizando '123' es inválido: Número largo 2."},
      {{{31, "1005"}}, ": Días vacaciones Usados '1005' es inválido: Número largo 3."},
      // Whole columns never round a fraction: "12.5" days used were 12.
      {{{31, "12.5"}}, ", columna 31: Días vacaciones Usados ('12.5') no puede tener decimales."},
      {{{30, "1.500"}}, ", columna 30: Años Anteriores Cotizando ('1.500') parece tener separador de miles; escriba el número "
                        "sin separador de miles (sin decimales)."},
      {{{5, "1.5"}}, ", columna 5: Vigente ('1.5') no puede tener decimales."},
      {{{32, "x"}}, ": La fecha de reconocimiento de vacaciones 'x' es inválida."},
      // A yes/no column takes 0 or 1: "2" was stored as 2, "1E+15" overflowed.
      {{{22, "2"}}, ": Pensionado '2' es inválido: 0: No, 1: Si."},
      {{{33, "1E+15"}}, ": Libro de Remuneraciones '1E+15' es inválido: 0: incluir, 1: no incluir."},
      {{{37, "Atlantida"}}, ": La comuna '' o la ciudad 'Atlantida' no está registrada en el sistema."},
  };
  // A title line is passed over before the first employee only.
  QStringList lineas = {LineaEmpleado(0, {{1, "RUT"}}), LineaEmpleado(20000000)}, esperados;
  long rut = 30000000;
  for (const Caso& c : casos) {
    lineas << LineaEmpleado(++rut, c.campos);
    // lineas.size() right after the append is the 1-based line number of the case just added.
    esperados << QStringLiteral("línea %1").arg(lineas.size()) + QString::fromUtf8(c.error);
  }
  // After the cases come a bare "1-9" line, for which no error is expected, and a second title
  // line, which is no longer passed over and is refused as an invalid RUT.
  lineas << "1-9" << LineaEmpleado(0, {{1, "RUT"}});
  esperados << QStringLiteral("línea %1: El RUT RUT es inválido.").arg(lineas.size());
  Escribe(lineas);
  // Compared as whole lists, so both the order of the messages and the absence of any extra one
  // count.
  EXPECT_EQ(Errores(Importa()), esperados);
  // Only RUT 20000000 is stored: every case line is refused as a whole, not stored with its bad
  // column dropped.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empleados"), 1);
  EXPECT_TRUE(TestDialogs().messages().contains(QStringLiteral("Problemas al importar los Empleados por error en los datos.") +
                                                kCrLf + QStringLiteral("Los registros con errores no fueron importados.")));
}

TEST_P(ImpEmpleadosTest, StoredEmployeesAreNeverChanged) {
  if (IsSkipped()) return;
  Escribe({LineaEmpleado(11111111), LineaEmpleado(11111111, {{21, "A1"}}), LineaEmpleado(11111111),
           LineaEmpleado(22222222, {{5, "0"}})});
  QString nota = Importa();
  EXPECT_EQ(Errores(nota), (QStringList{"línea 3: El RUT 11.111.111-1 ya existe en la empresa actual.",
                                        "línea 4: El RUT 22.222.222-2 quedará como No Vigente."}));
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empleados"), 3);
  EXPECT_EQ(Scalar("SELECT Activo FROM Empleados WHERE Rut='22222222'"), 0);
  // The same file again: every line exists; a stored employee is not touched.
  ExecSql(conn(), "UPDATE Empleados SET Cargo='Jefa' WHERE Rut='11111111'");
  TestDialogs().clearShown();
  nota = Importa();
  EXPECT_EQ(Errores(nota),
            (QStringList{"línea 1: El RUT 11.111.111-1 ya existe en la empresa actual.",
                         "línea 2: El RUT 11.111.111-1, Código A1 ya existe en la empresa actual.",
                         "línea 3: El RUT 11.111.111-1 ya existe en la empresa actual.",
                         "línea 4: El RUT 22.222.222-2 ya existe en la empresa actual."}));
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empleados"), 3);
  // Both marked rows keep Jefa: a line whose employee exists is refused, never applied as an
  // update.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empleados WHERE Cargo='Jefa'"), 2);
  // One box for the whole run even though all four lines fail.
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Problemas al importar los Empleados por error en los datos.") +
                                                  kCrLf + QStringLiteral("Los registros con errores no fueron importados.")});
}

TEST_P(ImpEmpleadosTest, WithoutTheRightToCreateEmployeesNothingIsRead) {
  if (IsSkipped()) return;
  // Privileges limited to PrivIngRemun, with which the run stops before storing any line.
  gPrivilegios = PrivIngRemun;
  Escribe({LineaEmpleado(11111111)});
  const QString nota = Importa();
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Usted no tiene autorización para crear o modificar empleados.")});
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empleados"), 0);
  // The run's note carries the request to correct the files and import again.
  EXPECT_TRUE(nota.contains(QStringLiteral("Corrija estos errores en los archivos y vuelva a importar.")));
}

TEST_P(ImpEmpleadosTest, ARefusedInsertLeavesTheOtherLines) {
  if (IsSkipped()) return;
  Rechaza(QStringLiteral("Empleados"), QStringLiteral("NEW.Nombres='Malo'"));
  Escribe({LineaEmpleado(11111111), LineaEmpleado(22222222, {{2, "Malo"}}), LineaEmpleado(33333333)});
  // A refusal by the database carries the generic text rather than a column's own message.
  EXPECT_EQ(Errores(Importa()), QStringList{QStringLiteral("línea 2: Datos inválidos.")});
  // The lines before and after the refused one are stored, so each line is written on its own.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empleados WHERE Rut IN ('11111111', '33333333')"), 2);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empleados WHERE Rut='22222222'"), 0);
}

// When ZDR_SCREENSHOT_DIR names a folder: the window after a run with
// refused lines, as a PNG file to look at.
TEST_P(ImpEmpleadosTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // Checked before the variable, so a PostgreSQL run skips with this reason even when the folder
  // is set.
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  Escribe({LineaEmpleado(11111111), LineaEmpleado(22222222, {{7, "31/13/2020"}}),
           LineaEmpleado(33333333, {{2, "Pedro"}, {3, "Muñoz"}})});
  auto f = Ventana(202212, {ImpTipo::Empleados});
  f->show();
  f->Bt_Import->click();
  // Lets the window handle pending paint events before grab() copies it.
  QApplication::processEvents();
  EXPECT_TRUE(f->grab().save(dir + "/frm-import-empleados.png"));
}

// Each TEST_P above runs once per engine the macro registers; isPg() tells which one is current.
ZDR_INSTANTIATE_DB_ENGINES(ImpEmpleadosTest);

}  // namespace
