// An import cut by a failure every later line would meet too: a full disk or
// the lost connection at a line's save stops the run there, as a closed
// month does, in its own words and once, counting the stored lines against
// the file's; a line refused for its own data lets the run go on.
#include <QProgressBar>
#include <QScopeGuard>

#include "ImportTestSupport.h"

namespace {

class ImpCorteTest : public ImportTest {
 protected:
  // Three employees with a salary row in December; the second one's line is
  // the one that fails.
  void SetUp() override {
    ImportTest::SetUp();
    if (IsSkipped()) return;
    for (long rut : {kRut1, kRut2, kRut3}) {
      const long id = Empleado(rut);
      ids_.push_back(id);
      ExecSql(conn(), QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase) VALUES (1, 202212, %1, "
                                     "500000)")
                          .arg(id));
    }
  }
  static constexpr long kRut1 = 11111111, kRut2 = 12222222, kRut3 = 13333333;
  std::vector<long> ids_;

  // A kind and the table its line writes, with the statement that writes it:
  // the month's items, the common procedure's kinds and the salary data each
  // write a line's group of their own.
  struct Tipo {
    ImpTipo tipo;
    long mes;
    const char* tabla;
    const char* evento;  // INSERT or UPDATE
    const char* etiqueta;  // the counting line
    QString (*linea)(long rut);
    const char* guardada;  // over the employee's rows of the table: what his line stored
  };
  static std::vector<Tipo> Tipos() {
    return {
        {ImpTipo::Bonos, 202212, "Bonos", "INSERT", "Registros Importados: ",
         [](long rut) { return RutDe(rut) + "\tTurno\t1000\t1\t2\t0\t0\t0\t1\t2101\t0"; }, "AnoMes=202212"},
        {ImpTipo::Reloj, 202212, "Sueldos", "UPDATE", "Registros Importados: ",
         [](long rut) { return LineaMes(rut, 11, {{7, QStringLiteral("15000")}}); }, "OtrasHrsExt=15000"},
        {ImpTipo::Sueldos, 202211, "Sueldos", "INSERT", "Sueldos Importados: ",
         [](long rut) { return LineaSueldo(RutDe(rut)); }, "AnoMes=202211"},
    };
  }
  // The save of the second employee's row in tabla meets what cuerpo does
  // (PostgreSQL: the body of a plpgsql IF; SQLite: a full disk).
  void Falla(const Tipo& t, const QString& cuerpoPg) {
    const QString id = QString::number(ids_[1]);
    if (isPg()) {
      ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE FUNCTION falla_linea() RETURNS trigger AS $$ BEGIN IF NEW.idEmpl = "
                                               "%1 THEN %2; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                                    .arg(id, cuerpoPg)),
                0);
      ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE TRIGGER tr_falla BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION "
                                               "falla_linea()")
                                    .arg(QString::fromLatin1(t.evento), QString::fromLatin1(t.tabla))),
                0);
    } else {
      // The file may grow by a few pages only: the second line's save writes more.
      ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE TABLE Relleno (b BLOB)")), 0);
      ASSERT_GE(ExecSql(conn(), QStringLiteral("CREATE TRIGGER tr_falla BEFORE %1 ON %2 WHEN NEW.idEmpl = %3 BEGIN "
                                               "INSERT INTO Relleno VALUES (zeroblob(4000000)); END")
                                    .arg(QString::fromLatin1(t.evento), QString::fromLatin1(t.tabla), id)),
                0);
      ASSERT_GE(ExecSql(conn(), QStringLiteral("PRAGMA max_page_count = %1").arg(Scalar("PRAGMA page_count") + 200)), 0);
    }
  }
  void SinFalla() {
    if (isPg()) {
      ExecSql(conn(), QStringLiteral("DROP TRIGGER IF EXISTS tr_falla ON Bonos"));
      ExecSql(conn(), QStringLiteral("DROP TRIGGER IF EXISTS tr_falla ON Sueldos"));
      ExecSql(conn(), QStringLiteral("DROP FUNCTION IF EXISTS falla_linea()"));
    } else {
      ExecSql(conn(), QStringLiteral("PRAGMA max_page_count = 1073741823"));
      ExecSql(conn(), QStringLiteral("DROP TRIGGER IF EXISTS tr_falla"));
      ExecSql(conn(), QStringLiteral("DROP TABLE IF EXISTS Relleno"));
    }
  }
  // What line n (1 to 3) stored (read on the program's connection).
  long Guardada(const Tipo& t, int n) {
    return SqlEntero(QStringLiteral("SELECT Count(*) FROM %1 WHERE idEmpl=%2 AND %3")
                      .arg(QString::fromLatin1(t.tabla))
                      .arg(ids_[n - 1])
                      .arg(QString::fromLatin1(t.guardada)));
  }
  long Primera(const Tipo& t) { return Guardada(t, 1); }
  long Tercera(const Tipo& t) { return Guardada(t, 3); }
  // The file: the three employees' lines and a comment line after them.
  QString Importa(const Tipo& t) {
    Archivo(ImpArchivoDefecto(t.tipo, t.mes), {t.linea(kRut1), t.linea(kRut2), t.linea(kRut3), "# fin"});
    TestDialogs().clearShown();
    return ImportTest::Importa(t.mes, {t.tipo});
  }
  // The run stopped at line 2 in the words of why, once, with the count of
  // the lines stored against the file's four: the one box about the run
  // after the boxes met before it (the database layer's, for a lost
  // connection).
  void EsperaCorte(const Tipo& t, const QString& nota, const QString& porque, int boxesAntes = 0) {
    EXPECT_EQ(Errores(nota), QStringList{"línea 2: " + porque}) << nota.toStdString();
    const QString corte = porque + QStringLiteral("\r\nSe detuvo la importación; las líneas grabadas antes quedaron "
                                                  "como estaban, las demás no se importaron.\r\n") +
                          QString::fromLatin1(t.etiqueta) + QStringLiteral("1 de 4");
    EXPECT_TRUE(nota.contains(corte)) << nota.toStdString();
    // No kind's box about errors in the data: the one box is the stop.
    const QStringList m = TestDialogs().messages();
    ASSERT_EQ(m.size(), boxesAntes + 1) << m.join("\n|").toStdString();
    EXPECT_EQ(m.back(), corte);
  }
};

const QString kLleno = QStringLiteral("No se pudo grabar: el disco está lleno (no queda espacio).");

// Before, the run went on: every later line failed the same way (on a truly
// full disk) and the kind said "Problemas al importar … por error en los
// datos". Then it stopped, but counted "1 de 2" for a file of four lines.
TEST_P(ImpCorteTest, AFullDiskStopsTheRunAtTheLineThatMeetsIt) {
  if (IsSkipped()) return;
  for (const Tipo& t : Tipos()) {
    SCOPED_TRACE(t.tabla);
    Falla(t, QStringLiteral("RAISE EXCEPTION 'could not extend file \"base/1/2\": No space left on device' USING "
                            "ERRCODE = 'disk_full'"));
    const QString nota = Importa(t);
    SinFalla();
    EXPECT_EQ(Primera(t), 1);
    EXPECT_EQ(Tercera(t), 0);  // not tried
    EsperaCorte(t, nota, kLleno);
    EXPECT_FALSE(gDbConn->InTrans());
  }
}

// A line refused for its own data (the database refuses its row) lets the
// run go on, and the kind's box says so.
TEST_P(ImpCorteTest, ALineRefusedForItsDataLetsTheRunGoOn) {
  if (IsSkipped()) return;
  const Tipo t = Tipos()[0];
  Rechaza(QStringLiteral("Bonos"), QStringLiteral("NEW.idEmpl = %1").arg(ids_[1]));
  const QString nota = Importa(t);
  EXPECT_EQ(Primera(t), 1);
  EXPECT_EQ(Tercera(t), 1);
  EXPECT_EQ(Errores(nota).size(), 1) << nota.toStdString();
  EXPECT_FALSE(nota.contains(QStringLiteral("Se detuvo")));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("Problemas al importar los Bonos")));
}

// The server ends the session at the second line's save. Before, the line
// was told "Datos inválidos." (the cause was read after the rollback had
// cleared it), the third line was stored on the reopened connection and the
// kind said "Problemas al importar … por error en los datos".
TEST_P(ImpCorteTest, ALostConnectionStopsTheRunAtTheLineThatMeetsIt) {
  if (IsSkipped()) return;
  if (!isPg()) GTEST_SKIP() << "a local SQLite file has no connection to lose";
  for (const Tipo& t : Tipos()) {
    SCOPED_TRACE(t.tabla);
    Falla(t, QStringLiteral("PERFORM pg_terminate_backend(pg_backend_pid())"));
    const QString nota = Importa(t);
    SinFalla();
    EXPECT_EQ(Primera(t), 1);
    EXPECT_EQ(Tercera(t), 0);  // not tried
    // The database layer's box, then the run's.
    EsperaCorte(t, nota, QStringLiteral("Se perdió la conexión con la base de datos."), 1);
    EXPECT_TRUE(TestDialogs().messages()[0].startsWith(QStringLiteral("Se perdió la conexión con la base de datos ")));
    EXPECT_FALSE(gDbConn->InTrans());
  }
}

// The server stops while the run is between its first and second line, on a
// cluster of the test's own: the reopening fails and the connection stays
// lost. Before, every later line was refused as if its data were wrong ("No
// existe un empleado con el RUT …", read on the lost connection) and the kind
// said "Problemas al importar … por error en los datos".
TEST_P(ImpCorteTest, AServerThatStopsMidRunStopsTheRunAtTheNextLine) {
  if (IsSkipped()) return;
  if (!isPg()) GTEST_SKIP() << "a local SQLite file has no server to stop";
  OwnPgCluster cluster;
  DbConnectParams p;
  QString why;
  if (!cluster.Start(QStringLiteral("C.UTF-8"), &p, &why)) GTEST_SKIP() << why.toStdString();
  const DbConn fixture = gDbConn;
  const auto vuelve = qScopeGuard([&] { gDbConn = fixture; });
  gDbConn = DbOpenConnection(p);
  ASSERT_TRUE(gDbConn);
  ASSERT_TRUE(SchemaEnsureBase());
  CorrigeBaseMsSQL();
  ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (1, 202211, 0), "
                                            "(1, 202212, 0)")),
            0);
  ids_.clear();
  for (long rut : {kRut1, kRut2, kRut3}) {
    ids_.push_back(InsertOutputId(
        gDbConn, QStringLiteral("INSERT INTO Empleados (idEmpresa, Rut, Nombre, Activo) VALUES (1, '%1', 'Rojas, Ana', 1)").arg(rut),
        "idEmpl"));
    ASSERT_GE(ExecSql(gDbConn, QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase) VALUES (1, "
                                              "202212, %1, 500000)")
                                   .arg(ids_.back())),
              0);
  }
  for (const Tipo& t : Tipos()) {
    SCOPED_TRACE(t.tabla);
    Archivo(ImpArchivoDefecto(t.tipo, t.mes), {t.linea(kRut1), t.linea(kRut2), t.linea(kRut3), "# fin"});
    TestDialogs().clearShown();
    auto f = Ventana(t.mes, {t.tipo});
    bool parado = false;
    QObject::connect(f->ProgressBar1, &QProgressBar::valueChanged, f.get(), [&](int v) {
      if (v == 2 && !parado) parado = cluster.StopServer();
    });
    f->Bt_Import->click();
    const QString nota = f->Tx_Nota->Text();
    ASSERT_TRUE(parado);
    EXPECT_TRUE(gDbConn->Lost());
    // The database layer's box, then the run's.
    EsperaCorte(t, nota, QStringLiteral("Se perdió la conexión con la base de datos."), 1);
    EXPECT_TRUE(TestDialogs().messages()[0].contains(QStringLiteral("no se pudo restablecer")));
    ASSERT_TRUE(cluster.RestartServer());
    gDbConn = DbOpenConnection(p);
    ASSERT_TRUE(gDbConn);
    EXPECT_EQ(Primera(t), 1);
    EXPECT_EQ(Tercera(t), 0);  // not tried
  }
}

ZDR_INSTANTIATE_DB_ENGINES(ImpCorteTest);

}  // namespace
