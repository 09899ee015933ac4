// The family group: members with their RUT, age, sex, kinship and dependant
// period on the shared record form. Both engines, by control name.
#include <QDir>
#include <gtest/gtest.h>

#include "FrmGrupoFamiliar.h"
#include "RrHhTestSupport.h"
#include "Rut.h"

namespace {
class GrupoFamiliarTest : public RrHhTest {
 protected:
  void SetUp() override {
    RrHhTest::SetUp();
    if (IsSkipped()) return;
    alba = Empleado(QStringLiteral("Alba"), QStringLiteral("Rosa"), 11111111);
    OptValidRut = 1;
  }
  // A complete member typed on row r (sex by code: 0 "M", 1 "F").
  static void Carga(FrmRrHhGrid& f, int r, long empl, const QString& rut, const QString& nacim, long sexo) {
    FEd3Grid* g = f.Grid;
    ASSERT_TRUE(Elige(g, r, kRhColNom, empl));
    ASSERT_TRUE(Tipea(g, r, CGF_RUT, rut));
    ASSERT_TRUE(Tipea(g, r, CGF_NOMBRE, QStringLiteral(" Ana Alba ")));
    ASSERT_TRUE(Tipea(g, r, CGF_NACIM, nacim));
    ASSERT_TRUE(Elige(g, r, CGF_SEXO, sexo));
  }
  long Cargas() { return Num(QStringLiteral("SELECT COUNT(*) FROM RH_GrupoFamiliar")); }
  long alba = 0;
};

// The RUT shown in its one written form; "0-0" and a wrong check digit warn
// and stay as typed, and the save refuses them on their line, writing
// nothing.
TEST_P(GrupoFamiliarTest, RutDeLaCarga) {
  if (IsSkipped()) return;
  const struct Caso {
    const char *tipeado, *muestra;
    bool valido;
  } casos[] = {
      {"123456785", "12.345.678-5", true},
      {"12.345.678-5", "12.345.678-5", true},
      {"0-0", "0-0", false},
      {"12345678-9", "12345678-9", false},
  };
  for (const Caso& k : casos) {
    FrmGrupoFamiliar f;
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    Carga(f, R0, alba, QString::fromLatin1(k.tipeado), QStringLiteral("1/1/2010"), 1);
    EXPECT_EQ(T(f, R0, CGF_RUT), k.muestra) << k.tipeado;
    EXPECT_EQ(TestDialogs().messages().contains(QString::fromUtf8("RUT inválido.")), !k.valido) << k.tipeado;
    TestDialogs().clearShown();
    EXPECT_EQ(f.Aceptar(), k.valido) << k.tipeado;
    if (k.valido) {
      EXPECT_EQ(Num(QStringLiteral("SELECT RUTCarga FROM RH_GrupoFamiliar")), 12345678);
      EXPECT_EQ(Num(QStringLiteral("SELECT Sexo FROM RH_GrupoFamiliar")), 1);
      Exec(QStringLiteral("DELETE FROM RH_GrupoFamiliar"));
      continue;
    }
    EXPECT_EQ(TestDialogs().messages(), QStringList{QString::fromUtf8("En el registro 1 el RUT de la carga es inválido.")});
    EXPECT_EQ(f.Grid->Col(), CGF_RUT);
    EXPECT_EQ(Cargas(), 0);
  }
}

// The checks in order; a birth day today passes, "Si" needs a start day;
// with the second line deleted the third counts 2.
TEST_P(GrupoFamiliarTest, ChequeosDeLasLineas) {
  if (IsSkipped()) return;
  const struct Caso {
    const char *nacim, *inicio, *termino;
    bool caja;
    const char* queja;
    int celda;
  } casos[] = {
      {"11/3/2025", "", "", false, " la fecha de nacimiento es posterior a hoy.", CGF_NACIM},
      {"10/3/2025", "", "", true, " falta ingresar la fecha de inicio.", CGF_INICIO},
      {"10/3/2020", "9/3/2020", "", false, " la fecha de inicio es anterior a la fecha de nacimiento.", CGF_INICIO},
      {"10/3/2020", "10/3/2021", "9/3/2021", false, " la fecha de término es anterior a la fecha de inicio.",
       CGF_TERMINO},
      {"10/3/2025", "", "", false, nullptr, 0},
      {"10/3/2020", "10/3/2020", "10/3/2020", true, nullptr, 0},
  };
  for (const Caso& k : casos) {
    FrmGrupoFamiliar f;
    TestDialogs().setAutoOk(true);
    Carga(f, R0, alba, QStringLiteral("12345678-5"), QStringLiteral("1/1/2010"), 0);
    Carga(f, R0 + 1, alba, QStringLiteral("12345678-5"), QStringLiteral("1/1/2011"), 0);
    Carga(f, R0 + 2, alba, QStringLiteral("11111111-1"), QString::fromLatin1(k.nacim), 1);
    ASSERT_TRUE(Tipea(f.Grid, R0 + 2, CGF_INICIO, QString::fromLatin1(k.inicio)));
    ASSERT_TRUE(Tipea(f.Grid, R0 + 2, CGF_TERMINO, QString::fromLatin1(k.termino)));
    if (k.caja) f.Grid->EditCell(R0 + 2, CGF_CAJA);
    f.Grid->SelectCell(R0 + 1, kRhColNom);
    TestDialogs().answer(MsgResult::Yes);
    f.Eliminar();
    TestDialogs().clearShown();
    if (k.queja) {
      EXPECT_FALSE(f.Aceptar()) << k.queja;
      EXPECT_EQ(TestDialogs().messages(), QStringList{"En el registro 2" + QString::fromUtf8(k.queja)});
      EXPECT_EQ(f.Grid->Col(), k.celda) << k.queja;
      EXPECT_EQ(Cargas(), 0) << k.queja;
      continue;
    }
    EXPECT_TRUE(f.Aceptar()) << k.nacim;
    EXPECT_EQ(Cargas(), 2) << k.nacim;
    Exec(QStringLiteral("DELETE FROM RH_GrupoFamiliar"));
  }
}

// The age in completed years; the sex list "F" before "M"; a kinship typed
// in lower case stored as typed and offered in proper case next time; a day
// that is not a date stored as 0; the end before the start warns at once.
TEST_P(GrupoFamiliarTest, EdadSexoParentescoYFechas) {
  if (IsSkipped()) return;
  SetHoyDayNumPrueba(Dia(2023, 1, 1));
  {
    FrmGrupoFamiliar f;
    EXPECT_EQ(Items(f.Grid->ColList(CGF_SEXO)), (QStringList{"F", "M"}));
    EXPECT_EQ(Items(f.Grid->ColList(CGF_TIPO)), (QStringList{" ", "Simple", "Especial", "Maternal"}));
    TestDialogs().setAutoOk(true);
    Carga(f, R0, alba, QStringLiteral("12345678-5"), QStringLiteral("31/12/2010"), 1);
    EXPECT_EQ(T(f, R0, CGF_EDAD), "12");
    ASSERT_TRUE(Escribe(f.Grid, R0, CGF_PARENT, QStringLiteral(" hijo ")));
    EXPECT_EQ(T(f, R0, CGF_PARENT), "hijo");
    ASSERT_TRUE(Tipea(f.Grid, R0, CGF_INICIO, QStringLiteral("31/02/2020")));
    EXPECT_EQ(T(f, R0, CGF_INICIO), "");
    ASSERT_TRUE(Tipea(f.Grid, R0, CGF_INICIO, QStringLiteral("1/6/2020")));
    TestDialogs().clearShown();
    ASSERT_TRUE(Tipea(f.Grid, R0, CGF_TERMINO, QStringLiteral("1/5/2020")));
    EXPECT_EQ(TestDialogs().messages(),
              QStringList{QString::fromUtf8("La fecha de término es anterior a la fecha de inicio.")});
    ASSERT_TRUE(Tipea(f.Grid, R0, CGF_TERMINO, QStringLiteral("xx")));
    EXPECT_TRUE(f.Aceptar());
  }
  EXPECT_EQ(Val(QStringLiteral("SELECT Parentesco FROM RH_GrupoFamiliar")).toString(), "hijo");
  EXPECT_EQ(Num(QStringLiteral("SELECT FechaTermino FROM RH_GrupoFamiliar")), 0);
  EXPECT_EQ(Num(QStringLiteral("SELECT FechaInicio FROM RH_GrupoFamiliar")), Dia(2020, 6, 1));
  FrmGrupoFamiliar f(nullptr, alba);
  EXPECT_TRUE(Items(f.Grid->ColList(CGF_PARENT)).contains("Hijo"));
  EXPECT_EQ(T(f, R0, CGF_SEXO), "F");
  EXPECT_EQ(T(f, R0, CGF_EDAD), "12");
  EXPECT_EQ(T(f, R0, CGF_RUT), "12.345.678-5");
  EXPECT_EQ(T(f, R0, CGF_NOMBRE), "Ana Alba");
}

TEST_P(GrupoFamiliarTest, Foto) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  if (isPg()) GTEST_SKIP() << "one picture is enough";
  Exec(QStringLiteral("INSERT INTO RH_GrupoFamiliar (IdEmpresa, idEmpl, RUTCarga, NombreCarga, FechaNacimiento, Sexo, "
                      "Parentesco, TipoCarga, FechaInicio, FechaTermino, RegistroCaja) VALUES (1, %1, 12345678, 'Ana "
                      "Alba', %2, 1, 'Hija', 1, %2, 0, 1)")
           .arg(alba)
           .arg(Dia(2015, 5, 4)));
  FrmGrupoFamiliar f;
  f.show();
  QCoreApplication::processEvents();
  f.grab().save(dir + QStringLiteral("/FrmGrupoFamiliar.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(GrupoFamiliarTest);
}  // namespace
