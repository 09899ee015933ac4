// "¿ Desea reemplazar los datos ?" answered Yes, at every kind that asks it:
// the month's rows and the stored payslips computed from them go only with
// the first line of the file that is stored, in that line's transaction.
#include <QProgressBar>

#include "ImportTestSupport.h"

namespace {

constexpr long kRut = 11111111;
constexpr long kSinEmpleado = 99999999;  // no employee of the company has it
constexpr long kMes = 202211;

class ImpReemplazoTest : public ImportTest {
 protected:
  // A kind that asks the question: the table it replaces and a line of the
  // employee that it stores. A second line equal to the first stores one row
  // more where a row of the employee's month may repeat, or refuses it as
  // already there.
  struct Tipo {
    ImpTipo tipo;
    const char* tabla;
    QString (*linea)(long rut);
  };
  static std::vector<Tipo> Tipos() {
    return {
        {ImpTipo::Bonos, "Bonos", [](long r) { return RutDe(r) + "\tTurno\t1000\t1\t2\t0\t0\t0\t1\t2101\t0"; }},
        {ImpTipo::Anticipos, "Anticipos", [](long r) { return RutDe(r) + "\tAnticipo\t50000\t15"; }},
        {ImpTipo::Descuentos, "Descuentos", [](long r) { return RutDe(r) + "\tCasino\t100\t2\t3101"; }},
        {ImpTipo::Prestamos, "Prestamos", [](long r) { return RutDe(r) + "\tPréstamo\t100\t6\t1\t2"; }},
        {ImpTipo::Sueldos, "Sueldos", [](long r) { return LineaSueldo(RutDe(r)); }},
        {ImpTipo::Ausencias, "DiasLibres", [](long r) { return LineaMes(r, 6, {{2, "PCS"}, {3, "10"}, {4, "1"}}); }},
        {ImpTipo::Licencias, "Licencias", [](long r) { return LineaMes(r, 6, {{2, "25"}, {3, "2"}}); }},
        {ImpTipo::Salud, "IsapreEmp", [](long r) { return LineaMes(r, 8, {{2, "7"}, {3, "0"}}); }},
        {ImpTipo::BonosCentr, "BonosAdm", [](long r) { return RutDe(r) + "\tPROD\t1000\t2"; }},
    };
  }
  void SetUp() override {
    ImportTest::SetUp();
    if (IsSkipped()) return;
    id_ = Empleado(kRut);
    ASSERT_GE(ExecSql(conn(), QStringLiteral("INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip) VALUES (1, 'PROD', "
                                             "'Producción')")),
              0);
  }
  long id_ = 0;

  QString Importa(const Tipo& t, const QStringList& lineas) {
    Archivo(ImpArchivoDefecto(t.tipo, kMes), lineas);
    TestDialogs().clearShown();
    return ImportTest::Importa(kMes, {t.tipo});
  }
  long Filas(const Tipo& t) {
    return Scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE AnoMes=%2").arg(QString::fromLatin1(t.tabla)).arg(kMes));
  }
  long Liquidaciones() { return Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE AnoMes=%1").arg(kMes)); }
  // The whole database as it was, table by table.
  static void SinCambios(const std::map<QString, QStringList>& antes) {
    const std::map<QString, QStringList> despues = VolcadoBase();
    ASSERT_GT(antes.size(), 10u);
    EXPECT_EQ(despues.size(), antes.size());
    for (const auto& [tabla, filas] : antes) {
      const auto it = despues.find(tabla);
      ASSERT_NE(it, despues.end()) << tabla.toStdString();
      EXPECT_EQ(it->second, filas) << tabla.toStdString();
    }
  }
};

// The month holds the employee's row and his stored payslip. A file whose
// every line is refused leaves the whole database as it was, and the note
// says the month was not replaced; before, the month's rows were deleted and
// the payslip taken out of the book before any line was read (Descuentos
// 1 -> 0 rows for a file of one refused line). A file that brings a line
// stored replaces them, the employee's own row included.
TEST_P(ImpReemplazoTest, TheMonthIsReplacedOnlyByALineThatIsStored) {
  if (IsSkipped()) return;
  for (const Tipo& t : Tipos()) {
    SCOPED_TRACE(t.tabla);
    EXPECT_EQ(Errores(Importa(t, {t.linea(kRut)})), QStringList{});
    ASSERT_EQ(Filas(t), 1);
    ASSERT_GE(ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)")
                                  .arg(kMes)
                                  .arg(id_)),
              0);

    const std::map<QString, QStringList> antes = VolcadoBase();
    TestDialogs().answer(MsgResult::Yes);
    const QString nota = Importa(t, {t.linea(kSinEmpleado)});
    ASSERT_TRUE(TestDialogs().messages().first().startsWith(QStringLiteral("Ya hay 1 registros de ")))
        << TestDialogs().messages().join("\n|").toStdString();
    EXPECT_EQ(Errores(nota).size(), 1) << nota.toStdString();
    SinCambios(antes);
    EXPECT_EQ(Filas(t), 1);
    EXPECT_EQ(Liquidaciones(), 1);
    EXPECT_FALSE(nota.contains(QStringLiteral("Se eliminan"))) << nota.toStdString();
    EXPECT_TRUE(nota.contains(QStringLiteral("Import ") + QString::fromLatin1(t.tabla) +
                              QStringLiteral(": no se reemplazaron los registros de Nov 2022; ninguna línea del "
                                             "archivo se grabó.")))
        << nota.toStdString();

    // The refused line first: the replacement goes with the second.
    TestDialogs().answer(MsgResult::Yes);
    const QString otra = Importa(t, {t.linea(kSinEmpleado), t.linea(kRut)});
    EXPECT_EQ(Errores(otra).size(), 1) << otra.toStdString();
    EXPECT_TRUE(otra.contains(QStringLiteral("Import ") + QString::fromLatin1(t.tabla) +
                              QStringLiteral(": Se eliminan 1 registros de Nov 2022")))
        << otra.toStdString();
    EXPECT_EQ(Filas(t), 1);
    EXPECT_EQ(Liquidaciones(), 0);
    ExecSql(conn(), QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t.tabla)));
    ExecSql(conn(), QStringLiteral("DELETE FROM MovPersonal"));
  }
}

// A replacing run stopped at its first line (the month closed meanwhile from
// another workstation) deletes nothing either; before, the month's rows were
// gone.
TEST_P(ImpReemplazoTest, AReplacingRunStoppedBeforeAnyLineLeavesTheMonth) {
  if (IsSkipped()) return;
  const Tipo t = Tipos()[2];  // Descuentos
  Importa(t, {t.linea(kRut)});
  ASSERT_EQ(Filas(t), 1);
  const std::map<QString, QStringList> antes = VolcadoBase();
  auto f = Ventana(kMes, {t.tipo});
  TestDialogs().answer(MsgResult::Yes);
  bool cerrado = false;
  QObject::connect(f->ProgressBar1, &QProgressBar::valueChanged, f.get(), [&](int v) {
    if (v == 1 && !cerrado)
      cerrado = ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=%1").arg(kMes)) >= 0;
  });
  f->Bt_Import->click();
  ASSERT_TRUE(cerrado);
  EXPECT_TRUE(f->Tx_Nota->Text().contains(QStringLiteral("fue cerrado durante la importación")))
      << f->Tx_Nota->Text().toStdString();
  ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=0 WHERE AnoMes=%1").arg(kMes));
  SinCambios(antes);
}

ZDR_INSTANTIATE_DB_ENGINES(ImpReemplazoTest);

}  // namespace
