// An import cut by a failure every later line would meet too: a full disk at
// a line's save stops the run there, as a closed month does, in its own
// words and once; a line refused for its own data lets the run go on.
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

  // A kind and the table its line writes, with the statement that writes it.
  struct Tipo {
    ImpTipo tipo;
    const char* tabla;
    const char* evento;  // INSERT or UPDATE
    const char* etiqueta;  // the counting line
    QString (*linea)(long rut);
  };
  static std::vector<Tipo> Tipos() {
    return {
        {ImpTipo::Bonos, "Bonos", "INSERT", "Registros Importados: ",
         [](long rut) { return RutDe(rut) + "\tTurno\t1000\t1\t2\t0\t0\t0\t1\t2101\t0"; }},
        {ImpTipo::Reloj, "Sueldos", "UPDATE", "Registros Importados: ",
         [](long rut) { return LineaMes(rut, 11, {{7, QStringLiteral("15000")}}); }},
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
  // What the third line stored: Bonos rows or the time clock's amount.
  long Tercera(const Tipo& t) {
    return t.tipo == ImpTipo::Bonos
               ? Scalar(QStringLiteral("SELECT Count(*) FROM Bonos WHERE idEmpl=%1").arg(ids_[2]))
               : Scalar(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idEmpl=%1 AND OtrasHrsExt=15000").arg(ids_[2]));
  }
  long Primera(const Tipo& t) {
    return t.tipo == ImpTipo::Bonos
               ? Scalar(QStringLiteral("SELECT Count(*) FROM Bonos WHERE idEmpl=%1").arg(ids_[0]))
               : Scalar(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idEmpl=%1 AND OtrasHrsExt=15000").arg(ids_[0]));
  }
  QString Importa(const Tipo& t) {
    Archivo(ImpArchivoDefecto(t.tipo, 202212), {t.linea(kRut1), t.linea(kRut2), t.linea(kRut3)});
    TestDialogs().clearShown();
    return ImportTest::Importa(202212, {t.tipo});
  }
  // The run stopped at line 2 in the words of why, once, with the count.
  void EsperaCorte(const Tipo& t, const QString& nota, const QString& porque) {
    EXPECT_EQ(Errores(nota), QStringList{"línea 2: " + porque}) << nota.toStdString();
    const QString corte = porque + QStringLiteral("\r\nSe detuvo la importación; las líneas grabadas antes quedaron "
                                                  "como estaban, las demás no se importaron.\r\n") +
                          QString::fromLatin1(t.etiqueta) + QStringLiteral("1 de 2");
    EXPECT_TRUE(nota.contains(corte)) << nota.toStdString();
    // No kind's box about errors in the data: the one box is the stop.
    EXPECT_EQ(TestDialogs().messages(), QStringList{corte}) << TestDialogs().messages().join("\n|").toStdString();
  }
};

const QString kLleno = QStringLiteral("No se pudo grabar: el disco está lleno (no queda espacio).");

// Before, the run went on: every later line failed the same way (on a truly
// full disk) and the kind said "Problemas al importar … por error en los
// datos".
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

ZDR_INSTANTIATE_DB_ENGINES(ImpCorteTest);

}  // namespace
