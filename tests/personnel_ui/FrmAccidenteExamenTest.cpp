// The work-accident leaves and the health examinations: their own columns
// and checks on the shared record form. Both engines, by control name.
#include <QDir>
#include <gtest/gtest.h>

#include "FrmAccidenteTrab.h"
#include "FrmExamenMutual.h"
#include "RrHhTestSupport.h"

namespace {
class AccidenteExamenTest : public RrHhTest {
 protected:
  void SetUp() override {
    RrHhTest::SetUp();
    if (IsSkipped()) return;
    alba = Empleado(QStringLiteral("Alba"), QStringLiteral("Rosa"), 11111111);
    bravo = Empleado(QStringLiteral("Bravo"), QStringLiteral("Luis"), 22222222);
  }
  long alba = 0, bravo = 0;
};

// The days of rest follow the two days of the period: the difference of the
// two days; a start after the end is refused with "0" and the message, and
// the save then stops on that line.
TEST_P(AccidenteExamenTest, DiasDeReposo) {
  if (IsSkipped()) return;
  const struct Caso {
    const char *inicio, *termino;
    const char* dias;
    bool rechazo;
  } casos[] = {
      {"1/3/2025", "10/3/2025", "9", false},
      {"10/3/2025", "10/3/2025", "0", false},
      {"11/3/2025", "10/3/2025", "0", true},
  };
  for (const Caso& k : casos) {
    FrmAccidenteTrab f;
    FEd3Grid* g = f.Grid;
    ASSERT_TRUE(Elige(g, R0, kRhColNom, alba));
    ASSERT_TRUE(Elige(g, R0, CAT_TIPO, 3));
    ASSERT_TRUE(Elige(g, R0, CAT_CLASIF, 1));
    ASSERT_TRUE(Tipea(g, R0, CAT_TERMINO, QString::fromLatin1(k.termino)));
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    EXPECT_EQ(Tipea(g, R0, CAT_INICIO, QString::fromLatin1(k.inicio)), !k.rechazo) << k.inicio;
    EXPECT_EQ(T(f, R0, CAT_DIAS), k.dias) << k.inicio;
    if (!k.rechazo) {
      EXPECT_TRUE(TestDialogs().messages().isEmpty());
      continue;
    }
    EXPECT_EQ(TestDialogs().messages(), QStringList{QString::fromUtf8("Fecha de inicio o término inválida.")});
    // The cell keeps its text; its day number and the line's mark stay.
    EXPECT_EQ(T(f, R0, CAT_INICIO), "");
    EXPECT_EQ(T(f, R0, CAT_INICION).toLong(), Dia(2025, 3, 11));
    EXPECT_EQ(T(f, R0, CAT_FLAG), "I");
    EXPECT_TRUE(f.Cambiado());
    ASSERT_TRUE(Tipea(g, R0, CAT_INICIO, QStringLiteral("5/3/2025")));
    ASSERT_TRUE(Tipea(g, R0, CAT_TERMINO, QStringLiteral("4/3/2025")) == false);
    TestDialogs().clearShown();
    EXPECT_FALSE(f.ChkRowsRh());
    EXPECT_EQ(TestDialogs().messages(), QStringList{QString::fromUtf8("En el registro 1 el periodo de reposo es inválido.")});
    EXPECT_EQ(g->Col(), CAT_INICIO);
  }
}

// The leave's checks in order; "Común" may go without a classification,
// the discharge may be anything; a typed number of days stays as typed and
// a discharge that is not a date is stored as no date.
TEST_P(AccidenteExamenTest, ChequeosYGrabacionDeLicencias) {
  if (IsSkipped()) return;
  const struct Caso {
    int tipo, clasif;
    const char *inicio, *termino;
    const char* queja;
    int celda;
  } casos[] = {
      {0, 1, "1/3/2025", "9/3/2025", " falta ingresar el tipo de accidente.", CAT_TIPO},
      {2, 0, "1/3/2025", "9/3/2025", " falta ingresar la clasificación del accidente.", CAT_CLASIF},
      {3, 2, "1/3/2025", "", " el periodo de reposo está incompleto.", CAT_INICIO},
      {1, 0, "1/3/2025", "9/3/2025", nullptr, 0},
  };
  for (const Caso& k : casos) {
    FrmAccidenteTrab f;
    FEd3Grid* g = f.Grid;
    ASSERT_TRUE(Elige(g, R0, kRhColNom, alba));
    if (k.tipo) {
      ASSERT_TRUE(Elige(g, R0, CAT_TIPO, k.tipo));
    }
    if (k.clasif) {
      ASSERT_TRUE(Elige(g, R0, CAT_CLASIF, k.clasif));
    }
    ASSERT_TRUE(Tipea(g, R0, CAT_INICIO, QString::fromLatin1(k.inicio)));
    ASSERT_TRUE(Tipea(g, R0, CAT_TERMINO, QString::fromLatin1(k.termino)));
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    if (k.queja) {
      EXPECT_FALSE(f.Aceptar()) << k.queja;
      EXPECT_EQ(TestDialogs().messages(), QStringList{"En el registro 1" + QString::fromUtf8(k.queja)});
      EXPECT_EQ(g->Col(), k.celda) << k.queja;
      continue;
    }
    // "Común" without classification; days typed; a discharge not a date.
    ASSERT_TRUE(Tipea(g, R0, CAT_DIAS, QStringLiteral("0012")));
    EXPECT_EQ(T(f, R0, CAT_DIAS), "12");
    ASSERT_TRUE(Tipea(g, R0, CAT_ALTA, QStringLiteral("31/02/2025")));
    EXPECT_EQ(T(f, R0, CAT_ALTA), "");
    EXPECT_EQ(T(f, R0, CAT_DIAS), "12");
    ASSERT_TRUE(Tipea(g, R0, CAT_PATOLOGIA, QStringLiteral(" Esguince ")));
    EXPECT_TRUE(f.Aceptar());
    const QString w = QStringLiteral(" FROM RH_AccidenteTrabajo WHERE idEmpl=%1").arg(alba);
    EXPECT_EQ(Num("SELECT TipoAccidente" + w), 1);
    EXPECT_EQ(Num("SELECT ClasifAccidente" + w), 0);
    EXPECT_EQ(Num("SELECT FechaInicio" + w), Dia(2025, 3, 1));
    EXPECT_EQ(Num("SELECT FechaAlta" + w), 0);
    EXPECT_EQ(Num("SELECT DiasReposo" + w), 12);
    EXPECT_EQ(Val("SELECT Patologia" + w).toString(), "Esguince");
  }
  // The new line below an incomplete one (no end day) is refused with a word.
  FrmAccidenteTrab f;
  EXPECT_EQ(T(f, R0, CAT_TIPO), QString::fromUtf8("Común"));
  EXPECT_EQ(T(f, R0, CAT_DIAS), "12");
  f.Grid->SetTextMatrix(R0, CAT_TERMINO, QString());
  TestDialogs().clearShown();
  EXPECT_EQ(f.Grid->EditCell(R0 + 1, kRhColNom), FEd3Grid::EditNone);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Registro anterior incompleto."});
}

// An examination dated today passes, one dated tomorrow is refused on its
// cell; an expiry that is not a date is stored as none; a type typed on one
// line is offered to the next.
TEST_P(AccidenteExamenTest, ExamenHoyYManana) {
  if (IsSkipped()) return;
  const struct Caso {
    long dia;
    bool pasa;
  } casos[] = {{hoy, true}, {hoy + 1, false}};
  for (const Caso& k : casos) {
    Exec(QStringLiteral("DELETE FROM RH_ExamenMutual"));
    FrmExamenMutual f;
    FEd3Grid* g = f.Grid;
    ASSERT_TRUE(Elige(g, R0, kRhColNom, alba));
    ASSERT_TRUE(Escribe(g, R0, CEM_TIPO, QStringLiteral(" Audiometría ")));
    ASSERT_TRUE(Tipea(g, R0, CEM_FECHA, FmtDateOrEmpty(k.dia, QStringLiteral("dd/mm/yyyy"))));
    ASSERT_TRUE(Tipea(g, R0, CEM_VENC, QStringLiteral("31/02/2026")));
    EXPECT_EQ(T(f, R0, CEM_VENCN), "0");
    g->SelectCell(R0, CEM_FECHA);
    EXPECT_EQ(g->ToolTipText(), "Formato fecha: dd/mm/aaaa");
    g->SelectCell(R0, CEM_VENC);
    EXPECT_EQ(g->ToolTipText(), "");
    // The next line offers the type as it was typed (trimmed).
    EXPECT_GE(LstFindText(g->ColList(CEM_TIPO), QString::fromUtf8("Audiometría")), 0);
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    EXPECT_EQ(f.Aceptar(), k.pasa) << k.dia;
    if (k.pasa) {
      EXPECT_TRUE(TestDialogs().messages().isEmpty());
      EXPECT_EQ(Num("SELECT FechaVenc FROM RH_ExamenMutual"), 0);
      EXPECT_EQ(Val("SELECT TipoExamen FROM RH_ExamenMutual").toString(), QString::fromUtf8("Audiometría"));
      continue;
    }
    EXPECT_EQ(TestDialogs().messages(),
              QStringList{QString::fromUtf8("En el registro 1 la fecha del exámen es posterior a hoy.")});
    EXPECT_EQ(g->Row(), R0);
    EXPECT_EQ(g->Col(), CEM_FECHA);
    EXPECT_EQ(Num("SELECT Count(*) FROM RH_ExamenMutual"), 0);
  }
}

// Pictures of the leaves and the examinations when ZDR_SCREENSHOT_DIR names
// a folder.
TEST_P(AccidenteExamenTest, Fotos) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  if (isPg()) GTEST_SKIP() << "one picture is enough";
  Exec(QStringLiteral("INSERT INTO RH_AccidenteTrabajo (IdEmpresa, idEmpl, TipoAccidente, ClasifAccidente, FechaInicio, "
                      "FechaTermino, FechaAlta, DiasReposo, Patologia) VALUES (1, %1, 3, 1, %2, %3, %3, 9, 'Esguince')")
           .arg(alba)
           .arg(Dia(2025, 3, 1))
           .arg(Dia(2025, 3, 10)));
  Exec(QStringLiteral("INSERT INTO RH_ExamenMutual (IdEmpresa, idEmpl, TipoExamen, FechaExamen, FechaVenc, "
                      "MedProteccion) VALUES (1, %1, 'Altura', %2, %3, 'Arnés de seguridad')")
           .arg(bravo)
           .arg(Dia(2025, 2, 3))
           .arg(Dia(2026, 2, 3)));
  const auto foto = [&dir](QWidget& w, const QString& file) {
    w.show();
    QCoreApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + file);
    w.hide();
  };
  {
    FrmAccidenteTrab f;
    foto(f, QStringLiteral("FrmAccidenteTrab.png"));
  }
  {
    FrmExamenMutual f;
    foto(f, QStringLiteral("FrmExamenMutual.png"));
  }
  {
    FrmExamenMutual f(nullptr, bravo);
    foto(f, QStringLiteral("FrmExamenMutual-uno.png"));
  }
}

ZDR_INSTANTIATE_DB_ENGINES(AccidenteExamenTest);
}  // namespace
