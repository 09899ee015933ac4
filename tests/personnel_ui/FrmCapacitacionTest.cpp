// The training courses: several courses per employee on the shared record
// form; the line checks, the hours, the print. Both engines, by control name.
#include <QDir>
#include <gtest/gtest.h>

#include "FrmCapacitacion.h"
#include "RrHhTestSupport.h"

namespace {
class CapacitacionTest : public RrHhTest {
 protected:
  void SetUp() override {
    RrHhTest::SetUp();
    if (IsSkipped()) return;
    alba = Empleado(QStringLiteral("Alba"), QStringLiteral("Rosa"), 11111111);
    bravo = Empleado(QStringLiteral("Bravo"), QStringLiteral("Luis"), 22222222);
  }
  // One course line typed on row r.
  static void Curso(FrmRrHhGrid& f, int r, long empl, const QString& desc, const QString& inst, const QString& inicio,
                    const QString& termino) {
    FEd3Grid* g = f.Grid;
    ASSERT_TRUE(Elige(g, r, kRhColNom, empl));
    if (!desc.isEmpty()) {
      ASSERT_TRUE(Tipea(g, r, CCA_DESC, desc));
    }
    if (!inst.isEmpty()) {
      ASSERT_TRUE(Tipea(g, r, CCA_INST, inst));
    }
    if (!inicio.isEmpty()) {
      ASSERT_TRUE(Tipea(g, r, CCA_INICIO, inicio));
    }
    if (!termino.isEmpty()) {
      ASSERT_TRUE(Tipea(g, r, CCA_TERMINO, termino));
    }
  }
  long Cursos() { return Num(QStringLiteral("SELECT COUNT(*) FROM RH_Capacitacion")); }
  long alba = 0, bravo = 0;
};

// The checks in order on the line's count: the end day may equal the start,
// not come before it; with the second line deleted the third counts 2.
TEST_P(CapacitacionTest, ChequeosDeLasLineas) {
  if (IsSkipped()) return;
  const struct Caso {
    const char *desc, *inst, *inicio, *termino;
    const char* queja;  // nullptr: saved
    int celda;
  } casos[] = {
      {"", "Achs", "1/3/2025", "", " falta ingresar la descripción de la capacitación.", CCA_DESC},
      {"Excel", "", "1/3/2025", "", " falta ingresar la institución educativa.", CCA_INST},
      {"Excel", "Achs", "", "", " falta ingresar la fecha de inicio.", CCA_INICIO},
      {"Excel", "Achs", "5/3/2025", "4/3/2025", " la fecha de término es anterior a la fecha de inicio.", CCA_INICIO},
      {"Excel", "Achs", "5/3/2025", "5/3/2025", nullptr, 0},
      {"Excel", "Achs", "5/3/2025", "", nullptr, 0},
  };
  for (const Caso& k : casos) {
    FrmCapacitacion f;
    // Two good lines above, the second deleted: the faulty one counts 2.
    Curso(f, R0, alba, QStringLiteral("Grúa"), QStringLiteral("Sence"), QStringLiteral("1/2/2025"), QString());
    Curso(f, R0 + 1, alba, QStringLiteral("Soldadura"), QStringLiteral("Inacap"), QStringLiteral("1/2/2025"), QString());
    Curso(f, R0 + 2, bravo, QString::fromUtf8(k.desc), QString::fromUtf8(k.inst), QString::fromLatin1(k.inicio),
          QString::fromLatin1(k.termino));
    f.Grid->SelectCell(R0 + 1, kRhColNom);
    TestDialogs().answer(MsgResult::Yes);
    f.Eliminar();
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    if (k.queja) {
      EXPECT_FALSE(f.Aceptar()) << k.queja;
      EXPECT_EQ(TestDialogs().messages(), QStringList{"En el registro 2" + QString::fromUtf8(k.queja)});
      EXPECT_EQ(f.Grid->Row(), R0 + 2) << k.queja;
      EXPECT_EQ(f.Grid->Col(), k.celda) << k.queja;
      EXPECT_EQ(Cursos(), 0) << k.queja;
      continue;
    }
    EXPECT_TRUE(f.Aceptar());
    EXPECT_EQ(Cursos(), 2);
    EXPECT_EQ(Num(QStringLiteral("SELECT FechaTermino FROM RH_Capacitacion WHERE idEmpl=%1").arg(bravo)),
              *k.termino ? Dia(2025, 3, 5) : 0);
    Exec(QStringLiteral("DELETE FROM RH_Capacitacion"));
  }
}

// Hours shown with the thousands sign and stored as the number; Sence
// cycles and a blank reads back "No"; a text with an apostrophe and a line
// break comes back unchanged; an employee's courses load by start day.
TEST_P(CapacitacionTest, GrabaYVuelveACargar) {
  if (IsSkipped()) return;
  const QString desc = QStringLiteral("Curso d'O'Higgins | nivel 2");
  {
    FrmCapacitacion f;
    Curso(f, R0, alba, desc, QStringLiteral("Achs"), QStringLiteral("3/3/2025"), QString());
    ASSERT_TRUE(Tipea(f.Grid, R0, CCA_HORAS, QStringLiteral("1234")));
    EXPECT_EQ(T(f, R0, CCA_HORAS), "1.234");
    EXPECT_EQ(f.Grid->EditCell(R0, CCA_SENCE), FEd3Grid::EditNone);
    EXPECT_EQ(T(f, R0, CCA_SENCE), "Si");
    f.Grid->EditCell(R0, CCA_SENCE);
    f.Grid->EditCell(R0, CCA_SENCE);
    EXPECT_EQ(T(f, R0, CCA_SENCE), " ");
    // A second, earlier course of the same employee.
    Curso(f, R0 + 1, alba, QStringLiteral("Excel"), QStringLiteral("Inacap"), QStringLiteral("1/2/2025"), QString());
    ASSERT_TRUE(Tipea(f.Grid, R0 + 1, CCA_HORAS, QString()));
    EXPECT_EQ(T(f, R0 + 1, CCA_HORAS), "0");
    f.Grid->EditCell(R0 + 1, CCA_SENCE);
    ASSERT_TRUE(f.Aceptar());
  }
  EXPECT_EQ(Num(QStringLiteral("SELECT Horas FROM RH_Capacitacion WHERE DescCurso LIKE 'Curso%'")), 1234);
  FrmCapacitacion f(nullptr, alba);
  EXPECT_TRUE(f.Fr_Buscar->isHidden());
  EXPECT_FALSE(f.bt_Prt->isHidden());
  EXPECT_EQ(T(f, R0, CCA_DESC), "Excel");
  EXPECT_EQ(T(f, R0, CCA_SENCE), "Si");
  EXPECT_EQ(T(f, R0 + 1, CCA_DESC), desc);
  EXPECT_EQ(T(f, R0 + 1, CCA_HORAS), "1.234");
  EXPECT_EQ(T(f, R0 + 1, CCA_SENCE), "No");
  EXPECT_EQ(T(f, R0 + 1, CCA_TERMINO), "");
  // The box shows the description and stays read-only.
  f.Grid->SelectCell(R0 + 1, CCA_HORAS);
  EXPECT_EQ(f.Tx_CurrCell->Text(), desc);
  EXPECT_TRUE(f.Tx_CurrCell->Locked());
  // A new line offers this employee alone.
  EXPECT_EQ(f.Grid->ColList(kRhColNom)->ListCount(), 1);
}

// Starting a line under one without institution is refused with a word.
TEST_P(CapacitacionTest, RegistroAnteriorIncompleto) {
  if (IsSkipped()) return;
  FrmCapacitacion f;
  Curso(f, R0, alba, QStringLiteral("Excel"), QString(), QStringLiteral("1/3/2025"), QString());
  TestDialogs().clearShown();
  TestDialogs().setAutoOk(true);
  EXPECT_EQ(f.Grid->EditCell(R0 + 1, kRhColNom), FEd3Grid::EditNone);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Registro anterior incompleto."});
}

// Portrait without a question, every column at 90 % of its width.
TEST_P(CapacitacionTest, ImpresionVertical) {
  if (IsSkipped()) return;
  Exec(QStringLiteral("INSERT INTO RH_Capacitacion (IdEmpresa, idEmpl, DescCurso, Horas, Institucion, FechaInicio, "
                      "FechaTermino, Sence) VALUES (1, %1, 'Excel', 8, 'Inacap', %2, 0, 1)")
           .arg(alba)
           .arg(Dia(2025, 3, 1)));
  printer->SetOrientation(2);
  FrmCapacitacion f;
  const size_t antes = printer->Documents().size();
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);  // the printer dialog
  TestDialogs().setAutoOk(true);
  f.Imprimir();
  EXPECT_EQ(TestDialogs().pending(), 0u);
  ASSERT_EQ(printer->Documents().size(), antes + 1);
  const PrtDoc& doc = printer->Documents().back();
  EXPECT_LT(doc.width, doc.height);
  EXPECT_EQ(printer->Orientation(), 2);
  const std::vector<int> esperado = {0, 0, 2700, 2700, 540, 2700, 900, 0, 900, 0, 540, 0};
  const std::vector<int>& w = gPrtGrid->ColWidths();
  ASSERT_GE(w.size(), esperado.size());
  EXPECT_EQ(std::vector<int>(w.begin(), w.begin() + static_cast<long>(esperado.size())), esperado);
}

TEST_P(CapacitacionTest, Foto) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  if (isPg()) GTEST_SKIP() << "one picture is enough";
  Exec(QStringLiteral("INSERT INTO RH_Capacitacion (IdEmpresa, idEmpl, DescCurso, Horas, Institucion, FechaInicio, "
                      "FechaTermino, Sence) VALUES (1, %1, 'Manejo de extintores', 1234, 'Achs', %2, %3, 1)")
           .arg(alba)
           .arg(Dia(2025, 2, 1))
           .arg(Dia(2025, 2, 3)));
  FrmCapacitacion f;
  f.show();
  QCoreApplication::processEvents();
  f.grab().save(dir + QStringLiteral("/FrmCapacitacion.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(CapacitacionTest);
}  // namespace
