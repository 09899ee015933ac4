// The month-table stores as their writers call them, on both engines.
#include <gtest/gtest.h>

#include "AppState.h"
#include "BorraLiq.h"
#include "Conv.h"
#include "Db.h"
#include "GrabaTx.h"
#include "PayrollTestSupport.h"
#include "SueldoMes.h"
#include "TablaMes.h"

namespace {

class TablaMesTest : public PayrollFullDbTest {
 protected:
  // Runs the statements as the engine does, remembering them.
  EjecutaMes Ejecuta() {
    return [this](const QString& sql, const QVariantList& v, long id) {
      sentencias << sql;
      return EjecutaMesDirecto(false)(sql, v, id);
    };
  }
  QStringList sentencias;
  static double N(const QString& sql) { return ScalarDbl(sql); }
};

// Insert, update and delete by the flag: the company and month of the
// insert, the values an insert adds and an update sets, the blank text a
// column keeps instead of NULL, and the company named beside the identity,
// so another company's row of the same identity is never touched.
TEST_P(TablaMesTest, ARowIsWrittenByItsFlagAndOnlyInItsCompany) {
  if (IsSkipped()) return;
  const TablaMes& t = TablaBonos();
  FilaMes f;
  f.valores = {{"idEmpl", V(41)}, {"Descrip", QStringLiteral("Bono producción")}, {"Monto", 25000.0},
               {"TipoValor", 2}, {"Imponible", 1}};
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("I"), 3, 202403, f, Ejecuta()));
  f.id = static_cast<long>(N("SELECT idBono FROM Bonos WHERE idEmpresa=3 AND AnoMes=202403 AND idEmpl=41"));
  ASSERT_GT(f.id, 0);
  EXPECT_EQ(N("SELECT bInverso FROM Bonos WHERE idBono=" + QString::number(f.id)), 0);

  // The engine's value of the row, then the user's change clears it.
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("U"), 3, 202403, {f.id, {{"Valor", 25000.0}}}, Ejecuta()));
  EXPECT_EQ(N("SELECT Valor FROM Bonos WHERE idBono=" + QString::number(f.id)), 25000);
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("U"), 3, 202403, {f.id, {{"Monto", 30000.0}}}, Ejecuta()));
  EXPECT_EQ(N("SELECT Monto FROM Bonos WHERE idBono=" + QString::number(f.id)), 30000);
  EXPECT_EQ(N("SELECT Count(*) FROM Bonos WHERE Valor IS NULL AND idBono=" + QString::number(f.id)), 1);
  // A writer that keeps what the run computed (it discards the payslip by
  // its own rule) leaves the value as stored.
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("U"), 3, 202403, {f.id, {{"Valor", 30000.0}}}, Ejecuta()));
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("U"), 3, 202403, {f.id, {{"Descrip", QStringLiteral("Bono")}}, true},
                            Ejecuta()));
  EXPECT_EQ(N("SELECT Valor FROM Bonos WHERE idBono=" + QString::number(f.id)), 30000);
  EXPECT_FALSE(sentencias.last().contains(QLatin1String("Valor"))) << sentencias.last().toStdString();

  // Another company's identity: nothing written, nothing deleted.
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("U"), 4, 202403, {f.id, {{"Monto", 1.0}}}, Ejecuta()));
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("D"), 4, 202403, {f.id, {}}, Ejecuta()));
  EXPECT_EQ(N("SELECT Monto FROM Bonos WHERE idBono=" + QString::number(f.id)), 30000);
  for (const QString& s : sentencias)
    if (!s.startsWith(QLatin1String("INSERT"))) EXPECT_TRUE(s.contains(QLatin1String("idEmpresa=?"))) << s.toStdString();

  // A blank text: NULL, or the blank a column keeps instead; a row moved
  // to another month.
  FilaMes a{0, {{"idEmpl", V(41)}, {"Descrip", QString()}, {"Monto", 1000.0}, {"Dia", 5}, {"AnoMes", V(202404)}}};
  ASSERT_TRUE(TablaMesGraba(TablaAnticipos(), QStringLiteral("I"), 3, 202403, a, Ejecuta()));
  EXPECT_EQ(N("SELECT Count(*) FROM Anticipos WHERE idEmpresa=3 AND AnoMes=202404 AND Descrip IS NULL"), 1);
  FilaMes l{0, {{"idEmpl", V(41)}, {"DiaInicio", 3}, {"nDias", 2}, {"NumLicencia", QString()}}};
  ASSERT_TRUE(TablaMesGraba(TablaLicencias(), QStringLiteral("I"), 3, 202403, l, Ejecuta()));
  EXPECT_EQ(N("SELECT Count(*) FROM Licencias WHERE idEmpresa=3 AND AnoMes=202403 AND NumLicencia=' '"), 1);

  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("D"), 3, 202403, {f.id, {}}, Ejecuta()));
  EXPECT_EQ(N("SELECT Count(*) FROM Bonos WHERE idBono=" + QString::number(f.id)), 0);
  // No flag, or a deletion of a row never stored: nothing is sent.
  const auto n = sentencias.size();
  EXPECT_TRUE(TablaMesGraba(t, QString(), 3, 202403, f, Ejecuta()));
  EXPECT_TRUE(TablaMesGraba(t, QStringLiteral("D"), 3, 202403, {0, {}}, Ejecuta()));
  EXPECT_EQ(sentencias.size(), n);
}

// A column the table does not have writes nothing.
TEST_P(TablaMesTest, AColumnNotInTheTableWritesNothing) {
  if (IsSkipped()) return;
  FilaMes f{0, {{"idEmpl", V(41)}, {"Montos", 1.0}}};
  EXPECT_FALSE(TablaMesGraba(TablaAnticipos(), QStringLiteral("I"), 3, 202403, f, Ejecuta()));
  EXPECT_TRUE(sentencias.isEmpty());
  EXPECT_EQ(N("SELECT Count(*) FROM Anticipos"), 0);
}

// The pesos the payroll run computes from a savings row are written through
// the row's store, yet a window's save never compares them with what its
// load read: a run between the load and the save is no other user's change.
// A user's change of a Cuenta 2 row clears its computed pesos.
TEST_P(TablaMesTest, TheRunsComputedPesosAreWrittenButNeverCompared) {
  if (IsSkipped()) return;
  struct Caso {
    const TablaMes& t;
    QVariantMap fila, pesos;
  };
  const Caso casos[] = {
      {TablaAPVEmp(), {{"idEmpl", V(41)}, {"TipoAPV", 2}, {"ValorAPV", 50000.0}},
       {{"ValorAPVPs", 50000}, {"ValorDepConvPs", 1000}}},
      {TablaAPVCEmp(), {{"idEmpl", V(41)}, {"TipoAPV", 2}, {"ValorEmpleado", 100.0}},
       {{"ValorPsEmpleado", 100}, {"ValorPsEmpresa", 200}}},
      {TablaCuenta2Emp(), {{"idEmpl", V(41)}, {"TipoCuenta2", 2}, {"ValorCuenta2", 12345.0}},
       {{"ValorCuenta2Ps", 12345}}},
  };
  for (const Caso& c : casos) {
    const QString tabla = QString::fromLatin1(c.t.tabla), id = QString::fromLatin1(c.t.campoId);
    ASSERT_TRUE(TablaMesGraba(c.t, QStringLiteral("I"), 3, 202403, {0, c.fila}, Ejecuta())) << c.t.tabla;
    const long fila = static_cast<long>(N("SELECT Max(" + id + ") FROM " + tabla));
    ASSERT_TRUE(TablaMesGraba(c.t, QStringLiteral("U"), 3, 202403, {fila, c.pesos}, Ejecuta())) << c.t.tabla;
    for (auto it = c.pesos.cbegin(); it != c.pesos.cend(); ++it) {
      EXPECT_EQ(N("SELECT " + it.key() + " FROM " + tabla + " WHERE " + id + "=" + QString::number(fila)),
                it.value().toDouble())
          << it.key().toStdString();
      // Computed: the month frame never compares it with what its load read.
      const CampoMes* campo = c.t.Campo(it.key());
      EXPECT_TRUE(campo && campo->calculado) << it.key().toStdString();
    }
  }
  const long c2 = static_cast<long>(N("SELECT Max(idCuenta2Emp) FROM Cuenta2Emp"));
  ASSERT_TRUE(TablaMesGraba(TablaCuenta2Emp(), QStringLiteral("U"), 3, 202403, {c2, {{"ValorCuenta2", 1.0}}}, Ejecuta()));
  EXPECT_EQ(N("SELECT ValorCuenta2Ps FROM Cuenta2Emp WHERE idCuenta2Emp=" + QString::number(c2)), 0);
}

// A month closed by another workstation holds its inputs back at the store
// itself, whichever door writes (a window's frame, an import, a batch): an
// insert, an update of an input column, a deletion and a row moved into the
// month are refused with the month's words and write nothing, inside a
// writer's group or on the plain connection; an update of only what the
// payroll run computes still passes. A user with the rights to issue
// payslips and change closed months is released, as the guard releases him.
TEST_P(TablaMesTest, AClosedMonthRefusesItsInputsWhicheverDoorWrites) {
  if (IsSkipped()) return;
  const TablaMes& t = TablaBonos();
  const auto bono = [](double monto) {
    return QVariantMap{{"idEmpl", V(41)}, {"Descrip", QStringLiteral("Bono")}, {"Monto", monto}, {"TipoValor", 2},
                       {"Imponible", 1}};
  };
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("I"), 3, 202403, {0, bono(25000.0)}, Ejecuta()));
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("I"), 3, 202404, {0, bono(7000.0)}, Ejecuta()));
  const long id = static_cast<long>(N("SELECT idBono FROM Bonos WHERE idEmpresa=3 AND AnoMes=202403"));
  const long idAbril = static_cast<long>(N("SELECT idBono FROM Bonos WHERE idEmpresa=3 AND AnoMes=202404"));
  ExecOk(QStringLiteral("DELETE FROM AnoMesEmpr WHERE idEmpresa=3 AND AnoMes=202403"));
  ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (3, 202403, 1)"));
  const auto bonos = [] { return N("SELECT Count(*) FROM Bonos WHERE idEmpresa=3 AND AnoMes=202403"); };
  const auto monto = [id] { return N("SELECT Monto FROM Bonos WHERE idBono=" + QString::number(id)); };

  struct Caso {
    const char* que;
    QString flag;
    FilaMes fila;
    long anoMes;
  };
  const std::vector<Caso> casos = {
      {"insert", QStringLiteral("I"), {0, bono(1000.0)}, 202403},
      {"update of an input", QStringLiteral("U"), {id, {{"Monto", 99000.0}}}, 202403},
      {"update of an input and a computed value", QStringLiteral("U"), {id, {{"Monto", 99000.0}, {"Valor", 1.0}}},
       202403},
      {"deletion", QStringLiteral("D"), {id, {}}, 202403},
      {"row moved into the month", QStringLiteral("U"), {idAbril, {{"AnoMes", V(202403)}}}, 202404},
  };
  struct Privilegios {
    ~Privilegios() { gPrivilegios = 0; }
  } privilegios;
  gPrivilegios = 32;  // may issue payslips, may not change a closed month
  for (const bool enGrupo : {false, true}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.que) + (enGrupo ? ", in a group" : ", on the connection"));
      QStringList rechazos;
      const auto ejecuta = [&](EjecutaMes e) {
        e.rechaza = [&rechazos](const QString& m) { rechazos << m; };
        return e;
      };
      const qsizetype antes = sentencias.size();
      if (enGrupo) {
        GrabaTx tx(gDbConn, QStringLiteral("importación"));
        ASSERT_TRUE(tx.Started());
        EXPECT_FALSE(TablaMesGraba(t, c.flag, 3, c.anoMes, c.fila, ejecuta(EjecutaMesEn(tx))));
        tx.Rollback();
      } else {
        EXPECT_FALSE(TablaMesGraba(t, c.flag, 3, c.anoMes, c.fila, ejecuta(Ejecuta())));
        EXPECT_EQ(sentencias.size(), antes);  // nothing was sent
      }
      EXPECT_EQ(gDbErrDesc, MsgMesCerrado(202403));
      EXPECT_EQ(rechazos, QStringList{MsgMesCerrado(202403)});
      EXPECT_EQ(bonos(), 1);
      EXPECT_EQ(monto(), 25000);
      EXPECT_EQ(N("SELECT AnoMes FROM Bonos WHERE idBono=" + QString::number(idAbril)), 202404);
    }
  }
  // What the payroll run computes is no input: it is written.
  ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("U"), 3, 202403, {id, {{"Valor", 25000.0}}}, Ejecuta()));
  EXPECT_EQ(N("SELECT Valor FROM Bonos WHERE idBono=" + QString::number(id)), 25000);
  // Released by the rights to issue payslips and change closed months.
  gPrivilegios = 32 | 512;
  EXPECT_TRUE(TablaMesGraba(t, QStringLiteral("U"), 3, 202403, {id, {{"Monto", 26000.0}}}, Ejecuta()));
  EXPECT_EQ(monto(), 26000);
}

// Rows of a group that point at the first one (a vacation over several
// months): the first insert gives back its identity, the others store it;
// a row refused leaves none of the group.
TEST_P(TablaMesTest, AGroupInsertGivesBackTheNewIdentity) {
  if (IsSkipped()) return;
  const TablaMes& t = TablaDiasLibres();
  auto fila = [](int dia, long inicio) {
    return FilaMes{0, {{"idEmpl", V(41)}, {"Tipo", 1}, {"DiaInicio", dia}, {"nDias", 2.0}, {"IdInicio", V(inicio)}}};
  };
  long id = 0;
  {
    GrabaTx tx(gDbConn, QStringLiteral("vacaciones"));
    ASSERT_TRUE(tx.Started());
    ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("I"), 3, 202403, fila(30, 0), EjecutaMesEn(tx, t, id)));
    ASSERT_GT(id, 0);
    ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("I"), 3, 202404, fila(1, id), EjecutaMesEn(tx)));
    ASSERT_TRUE(tx.Commit());
  }
  EXPECT_EQ(N("SELECT Count(*) FROM DiasLibres d INNER JOIN DiasLibres p ON d.IdInicio=p.idDia WHERE p.AnoMes=202403 "
              "AND p.DiaInicio=30 AND d.AnoMes=202404 AND d.idEmpresa=3"),
            1);

  // A later statement of the group fails: the first row goes too.
  long otro = 0;
  {
    GrabaTx tx(gDbConn, QStringLiteral("vacaciones"));
    ASSERT_TRUE(tx.Started());
    ASSERT_TRUE(TablaMesGraba(t, QStringLiteral("I"), 3, 202405, fila(30, 0), EjecutaMesEn(tx, t, otro)));
    EXPECT_GT(otro, 0);
    tx.Exec(QStringLiteral("INSERT INTO TablaQueNoExiste (x) VALUES (1)"));
    EXPECT_FALSE(tx.Commit());
  }
  EXPECT_EQ(N("SELECT Count(*) FROM DiasLibres WHERE AnoMes=202405"), 0);
}

// What each column may hold, refused by the store whatever the writer: every
// month table's amount and count columns with a negative value, a fraction
// where the column is whole, 2^31, a percentage above the limit its window
// uses (100 for pay items, 200 for the savings windows) and a text. Each is
// refused with the column's words, in gDbErrDesc and in the group's failure,
// and nothing is stored; the same row with its value in the domain is.
TEST_P(TablaMesTest, EveryAmountAndCountOutsideItsDomainIsRefusedByTheStore) {
  if (IsSkipped()) return;
  const QString tope = QStringLiteral(") supera el máximo que se puede guardar (2147483647).");
  auto neg = [](const char* c) { return QStringLiteral("El valor de %1 no puede ser negativo.").arg(QString::fromUtf8(c)); };
  auto max = [&](const char* c, const char* v) { return "El valor de " + QString::fromUtf8(c) + " (" + v + tope; };
  auto entero = [](const char* c, const char* v) {
    return QString::fromUtf8(c) + " (" + v + ") debe ser un número entero.";
  };
  auto pesos = [](const char* c, const char* v) {
    return QString::fromUtf8(c) + " (" + v + ") debe ser un monto en pesos, sin decimales.";
  };
  auto porc = [](const char* c, const char* v, const char* t) {
    return "El porcentaje de " + QString::fromUtf8(c) + " (" + v + ") no puede ser más de " + t + "%.";
  };
  auto hasta = [](const char* c, const char* v, const char* t) {
    return "El valor de " + QString::fromUtf8(c) + " (" + v + ") no puede ser más de " + t + ".";
  };
  auto texto = [](const char* c) { return "El valor de " + QString::fromUtf8(c) + " ('abc') no es un número."; };
  const QString item = QStringLiteral("Debe ingresar un valor positivo, mayor que cero.");
  const QString bono = QStringLiteral("Debe ingresar un monto positivo para el bono, mayor que cero.");
  const QString bonoPorc = QStringLiteral("El porcentaje no puede ser más de 100%.");
  struct Caso {
    const TablaMes& t;
    QVariantMap fila;  // the rest of a row the store takes
    const char* columna;
    QVariant malo;
    QString msg;
  };
  const QVariantMap emp{{"idEmpl", V(41)}};
  auto con = [&](QVariantMap m) {
    m.insert(emp);
    return m;
  };
  const QVariant abc = QStringLiteral("abc");
  const Caso casos[] = {
      // Advances: whole pesos.
      {TablaAnticipos(), emp, "Monto", -5000.0, item},
      {TablaAnticipos(), emp, "Monto", 1000.5, pesos("Monto ($)", "1000.5")},
      {TablaAnticipos(), emp, "Monto", 2147483648.0, max("Monto ($)", "2147483648")},
      {TablaAnticipos(), emp, "Monto", 3e9, max("Monto ($)", "3000000000")},
      {TablaAnticipos(), emp, "Monto", abc, texto("Monto ($)")},
      {TablaAnticipos(), emp, "Dia", 32, hasta("Día", "32", "31")},
      // Bonuses: pesos whole, UF with decimals, a percentage of the base
      // stored as a fraction (1.5 is 150 %).
      {TablaBonos(), con({{"TipoValor", 2}}), "Monto", -5000.0, bono},
      {TablaBonos(), con({{"TipoValor", 2}}), "Monto", 1000.5, pesos("Monto", "1000.5")},
      {TablaBonos(), con({{"TipoValor", 3}}), "Monto", 2147483648.0, max("Monto", "2147483648")},
      {TablaBonos(), con({{"TipoValor", 4}}), "Monto", 1.5, bonoPorc},
      {TablaBonos(), con({{"TipoValor", 2}}), "Monto", abc, texto("Monto")},
      {TablaBonos(), con({{"TipoValor", 2}, {"Monto", 1000.0}}), "Cuota", 100, hasta("Cuotas", "100", "99")},
      {TablaBonos(), con({{"TipoValor", 2}, {"Monto", 1000.0}}), "Cuota", -1, neg("Cuotas")},
      {TablaBonosAdm(), con({{"TipoValor", 4}}), "Monto", 1.01, bonoPorc},
      {TablaBonosAdm(), con({{"TipoValor", 2}}), "Monto", -1.0, bono},
      {TablaBonosAdm(), con({{"TipoValor", 2}, {"Monto", 1.0}}), "Cuota", 2.5, entero("Cuotas", "2.5")},
      // Loans and deductions: pesos with decimals as their windows show them.
      {TablaPrestamos(), con({{"TipoValor", 2}}), "Monto", -5000.0, item},
      {TablaPrestamos(), con({{"TipoValor", 2}}), "Monto", 2147483648.0, max("Valor Cuota", "2147483648")},
      {TablaPrestamos(), con({{"TipoValor", 2}, {"Monto", 1.0}}), "CuotaActual", 1.5, entero("N° Cuota", "1.5")},
      {TablaDescuentos(), con({{"TipoValor", 2}}), "Monto", -0.5, item},
      {TablaDescuentos(), con({{"TipoValor", 2}}), "Monto", abc, texto("Monto")},
      // Health plans: UF (or pesos) with decimals, never negative.
      {TablaIsapreEmp(), emp, "ValorUf", -5000.0, neg("Plan en UF")},
      {TablaIsapreEmp(), emp, "ValorUf", 1e15, max("Plan en UF", "1E+15")},
      {TablaIsapreEmp(), emp, "AdicSalud", -1.0, neg("Adicional")},
      {TablaIsapreEmp(), emp, "Valor", 2147483648.0, max("GES", "2147483648")},
      // Retroactive allowances: a count and whole pesos.
      {TablaCargasRetroactivas(), emp, "Monto", -5000.0, neg("Monto ($)")},
      {TablaCargasRetroactivas(), emp, "Monto", 2147483648.0, max("Monto ($)", "2147483648")},
      {TablaCargasRetroactivas(), emp, "Monto", 0.5, pesos("Monto ($)", "0.5")},
      {TablaCargasRetroactivas(), emp, "NumCargas", 1.5, entero("Núm. Cargas", "1.5")},
      {TablaCargasRetroactivas(), emp, "NumCargas", -1.0, neg("Núm. Cargas")},
      // Sunday hours: hours below a day, percentages stored as fractions.
      {TablaHorasDomingo(), emp, "Horas", 25.0, hasta("Horas", "25", "24")},
      {TablaHorasDomingo(), emp, "PorcAdic", 3.5, "El porcentaje adicional por horas en domingo no puede ser mayor que 300%."},
      {TablaHorasDomingo(), emp, "PorcExtra", -0.5, neg("% Hr. Extra")},
      // Leaves and days off: whole leave days, hours up to a day.
      {TablaLicencias(), emp, "nDias", 1.5, entero("# Días", "1.5")},
      {TablaLicencias(), emp, "nDias", -2.0, neg("# Días")},
      {TablaDiasLibres(), emp, "nDias", -1.0, neg("# Días")},
      {TablaDiasLibres(), emp, "nHoras", -1.0, neg("Horas")},
      {TablaDiasLibres(), emp, "nHabiles", 2147483648.0, max("Hábiles", "2147483648")},
      // Fund credits: pesos with two decimals, a percentage up to 100.
      {TablaCredCaja(), con({{"TipoValor", 2}}), "ValorCuota", -5000.0, neg("Valor")},
      {TablaCredCaja(), con({{"TipoValor", 2}}), "ValorCuota", 1e15, max("Valor", "1E+15")},
      {TablaCredCaja(), con({{"TipoValor", 2}}), "ValorCuota", 10.555, "Valor (10.555) no puede tener más de 2 decimales."},
      {TablaCredCaja(), con({{"TipoValor", 1}}), "ValorCuota", 1.5, porc("Valor", "150", "100")},
      {TablaCredCaja(), con({{"TipoValor", 2}, {"ValorCuota", 1.0}}), "NCuotas", 1000, hasta("Cuotas", "1000", "999")},
      // Savings: a percentage up to 200 (a fraction), whole pesos, UF up to 2000,
      // above them in the savings windows' own words.
      {TablaCuenta2Emp(), con({{"TipoCuenta2", 2}}), "ValorCuenta2", 2147483648.0, max("Valor", "2147483648")},
      {TablaCuenta2Emp(), con({{"TipoCuenta2", 2}}), "ValorCuenta2", -5000.0, neg("Valor")},
      {TablaCuenta2Emp(), con({{"TipoCuenta2", 2}}), "ValorCuenta2", 100.5, pesos("Valor", "100.5")},
      {TablaCuenta2Emp(), con({{"TipoCuenta2", 1}}), "ValorCuenta2", 2.5, QStringLiteral("El porcentaje es demasiado grande.")},
      {TablaCuenta2Emp(), con({{"TipoCuenta2", 3}}), "ValorCuenta2", 2001.0, QStringLiteral("La cantidad de UF es demasiado grande.")},
      {TablaAPVEmp(), con({{"TipoAPV", 1}}), "ValorAPV", 2.01, QStringLiteral("El porcentaje es demasiado grande.")},
      {TablaAPVEmp(), con({{"TipoAPV", 2}, {"TipoDepConv", 2}}), "ValorDepConv", -1.0, neg("Depósito convenido")},
      {TablaAPVCEmp(), con({{"TipoAPV", 2}}), "ValorEmpleado", abc, texto("Aporte trabajador")},
      {TablaAPVCEmp(), con({{"TipoAPV", 2}}), "ValorEmpresa", -1.0, neg("Aporte empleador")},
      {TablaAfiliadoVoluntario(), con({{"TipoAfVol", 1}}), "ValorCapVol", 3.0, QStringLiteral("El porcentaje es demasiado grande.")},
      {TablaAfiliadoVoluntario(), con({{"TipoAfVol", 2}}), "ValorAhorroVol", -1.0, neg("Ahorro")},
      // Cost-centre shares, attendance, personnel movements.
      {TablaEmplCCostosAdv(), emp, "Porcentaje", 100.5, porc("Porcentaje", "100.5", "100")},
      {TablaAsistDiario(), emp, "DiasTrab", 32.0, hasta("Días trabajados", "32", "31")},
      {TablaAsistDiario(), emp, "DiasFest", -1.0, neg("Domingos y festivos")},
      {TablaMovPersonal(), emp, "ImponPactado", 2147483648.0, max("Imponible pactado", "2147483648")},
      // Reliquidations: whole pesos of either sign (a reliquidation may give back).
      {TablaReliquidacion(), emp, "Monto", 10.5, entero("Monto", "10.5")},
  };
  for (const Caso& c : casos) {
    const QString tabla = QString::fromLatin1(c.t.tabla);
    SCOPED_TRACE((tabla + "." + c.columna + " = " + c.malo.toString()).toStdString());
    FilaMes f{0, c.fila};
    f.valores[QString::fromLatin1(c.columna)] = c.malo;
    const double antes = N("SELECT Count(*) FROM " + tabla);
    gDbErrDesc.clear();
    {
      GrabaTx tx(gDbConn, QStringLiteral("dominio"));
      ASSERT_TRUE(tx.Started());
      EXPECT_FALSE(TablaMesGraba(c.t, QStringLiteral("I"), 3, 202403, f, EjecutaMesEn(tx)));
      EXPECT_TRUE(tx.Failed());
      EXPECT_EQ(tx.FailText(), c.msg);
      EXPECT_FALSE(tx.Commit());
    }
    EXPECT_EQ(gDbErrDesc, c.msg);
    EXPECT_EQ(N("SELECT Count(*) FROM " + tabla), antes);
  }

  // A stored row's update is refused the same way; what the store may hold
  // goes through (100 % of the base, a leave of 0 days, 200 % to Cuenta 2).
  FilaMes b{0, {{"idEmpl", V(41)}, {"TipoValor", 4}, {"Monto", 1.0}}};
  ASSERT_TRUE(TablaMesGraba(TablaBonos(), QStringLiteral("I"), 3, 202403, b, Ejecuta()));
  b.id = static_cast<long>(N("SELECT Max(idBono) FROM Bonos"));
  EXPECT_FALSE(TablaMesGraba(TablaBonos(), QStringLiteral("U"), 3, 202403, {b.id, {{"TipoValor", 4}, {"Monto", 1.2}}},
                             EjecutaMesDirecto(false)));
  EXPECT_EQ(gDbErrDesc, bonoPorc);
  // An update that does not write the kind: only what every kind refuses.
  EXPECT_FALSE(TablaMesGraba(TablaBonos(), QStringLiteral("U"), 3, 202403, {b.id, {{"Monto", -1.0}}},
                             EjecutaMesDirecto(false)));
  EXPECT_EQ(gDbErrDesc, bono);
  EXPECT_EQ(N("SELECT Monto FROM Bonos WHERE idBono=" + QString::number(b.id)), 1);
  EXPECT_TRUE(TablaMesGraba(TablaLicencias(), QStringLiteral("I"), 3, 202403,
                            {0, {{"idEmpl", V(41)}, {"DiaInicio", 3}, {"nDias", 0}}}, Ejecuta()));
  EXPECT_TRUE(TablaMesGraba(TablaCuenta2Emp(), QStringLiteral("I"), 3, 202403,
                            {0, {{"idEmpl", V(41)}, {"TipoCuenta2", 1}, {"ValorCuenta2", 2.0}}}, Ejecuta()));
  EXPECT_TRUE(TablaMesGraba(TablaReliquidacion(), QStringLiteral("I"), 3, 202403,
                            {0, {{"idEmpl", V(41)}, {"Monto", -25000}}}, Ejecuta()));

  // The salary row's store: its counts and days are never negative either.
  const struct {
    void (*pon)(SueldoMes&);
    QString msg;
  } sueldos[] = {
      {[](SueldoMes& m) { m.NCargasFam = -1; }, neg("Cargas familiares")},
      {[](SueldoMes& m) { m.DiasNoTrab = -0.5; }, neg("Días no trabajados")},
      {[](SueldoMes& m) { m.DiasLicenc = -2; }, neg("Días de licencia")},
      {[](SueldoMes& m) { m.Colac = 3000000000L; }, max("Colación", "3000000000")},
  };
  for (const auto& k : sueldos) {
    SueldoMes m;
    m.idEmpresa = 3;
    m.AnoMes = 202403;
    m.idEmpl = 41;
    m.SueldoBase = 500000;
    k.pon(m);
    EXPECT_EQ(SueldoMesInserta(m, false), 0) << k.msg.toStdString();
    EXPECT_EQ(gDbErrDesc, k.msg);
    EXPECT_EQ(N("SELECT Count(*) FROM Sueldos WHERE idEmpresa=3 AND AnoMes=202403 AND idEmpl=41"), 0);
  }
}

ZDR_INSTANTIATE_DB_ENGINES(TablaMesTest);

}  // namespace
