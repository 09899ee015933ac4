// The education levels: several records per employee, a range of years of
// completion, cells that open by level. Both engines, by control name.
#include <QDir>
#include <gtest/gtest.h>

#include "FrmNivelEstudios.h"
#include "RrHhTestSupport.h"

namespace {
class NivelEstudiosTest : public RrHhTest {
 protected:
  void SetUp() override {
    RrHhTest::SetUp();
    if (IsSkipped()) return;
    alba = Empleado(QStringLiteral("Alba"), QStringLiteral("Rosa"), 11111111);
  }
  void Estudio(long empl, int nivel, long termino, const QString& carrera) {
    Exec(QStringLiteral("INSERT INTO RH_NivelEstudios (IdEmpresa, idEmpl, NivelEstudios, Completo, UltCurso, Carrera, "
                        "AnosCursados, AnoTermino, CertifEstudios) VALUES (1, %1, %2, 1, ' ', '%3', 5, %4, 0)")
             .arg(empl)
             .arg(nivel)
             .arg(carrera)
             .arg(termino));
  }
  long alba = 0;
};

// The range is preset to this year - 3 and this year and loads at once; a
// typed year makes the search ask first, and Yes rewrites it as a year.
TEST_P(NivelEstudiosTest, RangoDeAnos) {
  if (IsSkipped()) return;
  Estudio(alba, 3, 2023, QStringLiteral("Contador"));
  Estudio(alba, 2, 2010, QString());
  FrmNivelEstudios f;
  EXPECT_EQ(f.Tx_Desde->Text(), "2022");
  EXPECT_EQ(f.Tx_Hasta->Text(), "2025");
  EXPECT_FALSE(f.Cambiado());
  EXPECT_EQ(T(f, R0, CNE_CARRERA), "Contador");
  EXPECT_TRUE(T(f, R0 + 1, kRhColEmpl).isEmpty());
  EXPECT_EQ(f.Bt_Fecha[0], nullptr);
  const struct Caso {
    const char *tipeado, *ano;
  } casos[] = {{"5", "2005"}, {"95", "1995"}, {"", "2000"}, {"2090", "0"}, {"2023", "2023"}};
  for (const Caso& k : casos) {
    f.Tx_Hasta->SetText(QStringLiteral("2025"));
    f.Tx_Desde->SetText(QString::fromLatin1(k.tipeado));
    EXPECT_TRUE(f.Cambiado()) << k.tipeado;
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Yes);
    TestDialogs().setAutoOk(true);
    f.Buscar();
    EXPECT_EQ(f.Tx_Desde->Text(), k.ano) << k.tipeado;
  }
  // A from-year after the to-year warns, the lines are still saved and the
  // search then shows none.
  ASSERT_TRUE(Tipea(f.Grid, R0, CNE_ANOS, QStringLiteral("4")));
  f.Tx_Desde->SetText(QStringLiteral("2025"));
  f.Tx_Hasta->SetText(QStringLiteral("2020"));
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().setAutoOk(true);
  f.Buscar();
  EXPECT_TRUE(TestDialogs().messages().contains(QString::fromUtf8("El orden de los años es inválido.")))
      << TestDialogs().messages().join(" | ").toStdString();
  EXPECT_EQ(Num(QStringLiteral("SELECT AnosCursados FROM RH_NivelEstudios WHERE NivelEstudios=3")), 4);
  EXPECT_TRUE(T(f, R0, kRhColEmpl).isEmpty());
}

// The last course opens for levels 1 and 2, the career and its years for 3
// and 4, none without a level; a level change keeps the career, which is
// saved again.
TEST_P(NivelEstudiosTest, CeldasPorNivel) {
  if (IsSkipped()) return;
  Estudio(alba, 3, 2024, QStringLiteral("Contador"));
  FrmNivelEstudios f(nullptr, alba);
  FEd3Grid* g = f.Grid;
  const struct Caso {
    int fila;
    int nivel;  // 0: none chosen
    int curso, carrera, anos;
  } casos[] = {
      {R0 + 1, 0, FEd3Grid::EditNone, FEd3Grid::EditNone, FEd3Grid::EditNone},
      {R0 + 1, 1, FEd3Grid::EditText, FEd3Grid::EditNone, FEd3Grid::EditNone},
      {R0 + 1, 4, FEd3Grid::EditNone, FEd3Grid::EditText, FEd3Grid::EditText},
  };
  ASSERT_TRUE(Elige(g, R0 + 1, kRhColNom, alba));
  for (const Caso& k : casos) {
    if (k.nivel) {
      ASSERT_TRUE(Elige(g, k.fila, CNE_NIVEL, k.nivel));
    }
    for (const auto& [col, esperado] : {std::pair{CNE_CURSO, k.curso}, {CNE_CARRERA, k.carrera}, {CNE_ANOS, k.anos}}) {
      EXPECT_EQ(g->EditCell(k.fila, col), esperado) << k.nivel << " col " << col;
      if (esperado == FEd3Grid::EditText) g->CancelEdit();
    }
  }
  // The saved line goes from "Ed. Superior" to "Ed. Básica": the career stays.
  ASSERT_TRUE(Elige(g, R0, CNE_NIVEL, 1));
  EXPECT_EQ(T(f, R0, CNE_CARRERA), "Contador");
  g->EditCell(R0 + 1, CNE_COMPLETO);
  TestDialogs().setAutoOk(true);
  EXPECT_TRUE(f.Aceptar());
  EXPECT_EQ(Val(QStringLiteral("SELECT Carrera FROM RH_NivelEstudios WHERE NivelEstudios=1")).toString(), "Contador");
  EXPECT_EQ(Num(QStringLiteral("SELECT COUNT(*) FROM RH_NivelEstudios")), 2);
}

// The two line checks; a blank "Completo" passes and is stored 0.
TEST_P(NivelEstudiosTest, Chequeos) {
  if (IsSkipped()) return;
  const struct Caso {
    int nivel, clics;
    const char* queja;
    int celda;
  } casos[] = {
      {0, 1, " falta ingresar el nivel de estudios.", CNE_NIVEL},
      {2, 0, " falta indicar si los estudios han sido completados o no.", CNE_COMPLETO},
      {2, 3, nullptr, 0},
  };
  for (const Caso& k : casos) {
    FrmNivelEstudios f;
    ASSERT_TRUE(Elige(f.Grid, R0, kRhColNom, alba));
    if (k.nivel) {
      ASSERT_TRUE(Elige(f.Grid, R0, CNE_NIVEL, k.nivel));
    }
    for (int i = 0; i < k.clics; ++i) f.Grid->EditCell(R0, CNE_COMPLETO);
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    if (k.queja) {
      EXPECT_FALSE(f.Aceptar()) << k.queja;
      EXPECT_EQ(TestDialogs().messages(), QStringList{"En el registro 1" + QString::fromUtf8(k.queja)});
      EXPECT_EQ(f.Grid->Col(), k.celda);
      continue;
    }
    EXPECT_EQ(T(f, R0, CNE_COMPLETO), " ");
    EXPECT_TRUE(f.Aceptar());
    EXPECT_EQ(Num(QStringLiteral("SELECT Completo FROM RH_NivelEstudios")), 0);
    EXPECT_EQ(Num(QStringLiteral("SELECT AnoTermino FROM RH_NivelEstudios")), 0);
  }
}

TEST_P(NivelEstudiosTest, Foto) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  if (isPg()) GTEST_SKIP() << "one picture is enough";
  Estudio(alba, 3, 2023, QStringLiteral("Ingeniería Comercial"));
  FrmNivelEstudios f;
  f.show();
  QCoreApplication::processEvents();
  f.grab().save(dir + QStringLiteral("/FrmNivelEstudios.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(NivelEstudiosTest);
}  // namespace
