// The rule of which employees a user may see: the private roll and the user's
// cost centres, as one WHERE fragment for the aliases of each query.
#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include "AppState.h"
#include "EmplSel.h"
#include "PayrollTestSupport.h"

namespace {

class EmplVisiblesTest : public PayrollFullDbTest {
 protected:
  void SetUp() override {
    PayrollFullDbTest::SetUp();
    if (IsSkipped()) return;
    // 1 public, 2 private, 3 RolPrivado NULL (public), 4 public without a
    // salary row, 5 private. In 202101: 1 and 2 in centre 4, 3 and 5 in
    // centre 5; 3 was in centre 4 in 202012.
    for (const auto& [id, rol] : {std::pair<int, const char*>{1, "0"}, {2, "1"}, {3, "NULL"}, {4, "0"}, {5, "1"}})
      ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, "
                            "Activo, Regimen, RolPrivado, NoLibroRemu) VALUES (%1, 3, %2, ' ', 'N', 'P', 'M', 1, 0, %3, 0)")
                 .arg(id)
                 .arg(2000000 + id)
                 .arg(QString::fromLatin1(rol)));
    // Employee 4 has no salary row and employee 3 has rows in two months, so cases that read
    // centres from salary rows differ from cases that read Empleados alone.
    for (const auto& [id, mes, cc] : {std::tuple{1, 202101, 4}, {2, 202101, 4}, {3, 202101, 5}, {5, 202101, 5},
                                      {3, 202012, 4}})
      ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (3, %1, %2, %3)")
                 .arg(mes)
                 .arg(id)
                 .arg(cc));
  }
  void TearDown() override {
    // Both globals are reset so that the user settings of one test do not carry into the next.
    gFiltroCCostoUsr.clear();
    gVerRolPrivado = false;
    PayrollFullDbTest::TearDown();
  }
  static QList<int> Ids(const QString& sql) {
    QList<int> ids;
    // ORDER BY 1 sorts on the selected id, so lists compare in a fixed order on every engine.
    RsPtr rs = OpenRs(gDbConn, sql + QStringLiteral(" ORDER BY 1"));
    EXPECT_TRUE(rs) << sql.toStdString() << " " << gDbErrDesc.toStdString();
    // rs is checked on each turn, so a failed open yields an empty list after the failure is
    // reported.
    for (; rs && !rs->Eof(); rs->MoveNext()) ids << FldVal(rs, 0).toInt();
    if (rs) CloseRs(rs);
    return ids;
  }
};

TEST_P(EmplVisiblesTest, EachOptionOnTheRowsOfEachKindOfUser) {
  if (IsSkipped()) return;
  const QString empl = QStringLiteral("SELECT idEmpl FROM Empleados WHERE idEmpresa=3");
  const QString emplE = QStringLiteral("SELECT e.idEmpl FROM Empleados e WHERE e.idEmpresa=3");
  const QString sueldos = QStringLiteral("SELECT s.idEmpl FROM Sueldos s WHERE s.idEmpresa=3 AND s.AnoMes=202101");
  const QString junto = QStringLiteral(
      "SELECT e.idEmpl FROM Empleados e INNER JOIN Sueldos s ON s.idEmpresa=e.idEmpresa AND s.idEmpl=e.idEmpl "
      "WHERE e.idEmpresa=3 AND s.AnoMes=202101");
  // NULL counts as public here, so employee 3 stays visible without the private-roll right.
  const QString rolE = QStringLiteral(" AND (e.RolPrivado = 0 OR e.RolPrivado IS NULL)");
  // Each case pairs an EmplVisibles option set with a query whose aliases match it, plus the ids
  // each of four users should see.
  struct Caso {
    const char* nombre;
    EmplVisibles v;
    QString sql;
    // The fragment for a user without the private-roll right restricted to centre 4.
    QString fragmento;
    // The rows seen by: every right; no private roll; centre 4 only; both restrictions.
    QList<int> todo, sinRol, cc4, sinRolCc4;
  };
  // The "both" cases omit .partes and still restrict both parts. .salvo is ORed into the
  // private-roll test, and .porSueldos reads the centre through an EXISTS over any salary row, or
  // over the .mesSueldo month only.
  const Caso casos[] = {
      {"private roll, bare column", {.partes = Visible::RolPrivado}, empl,
       " AND (RolPrivado = 0 OR RolPrivado IS NULL)", {1, 2, 3, 4, 5}, {1, 3, 4}, {1, 2, 3, 4, 5}, {1, 3, 4}},
      {"private roll of an alias", {.partes = Visible::RolPrivado, .empl = "e"}, emplE, rolE, {1, 2, 3, 4, 5},
       {1, 3, 4}, {1, 2, 3, 4, 5}, {1, 3, 4}},
      {"private roll but for the rows of every employee", {.partes = Visible::RolPrivado, .salvo = "idEmpl=2"}, empl,
       " AND (idEmpl=2 OR RolPrivado = 0 OR RolPrivado IS NULL)", {1, 2, 3, 4, 5}, {1, 2, 3, 4}, {1, 2, 3, 4, 5},
       {1, 2, 3, 4}},
      {"cost centres of a salary row", {.partes = Visible::CCostos, .ccosto = "s"}, sueldos, " AND s.idCCosto IN ( 4 )",
       {1, 2, 3, 5}, {1, 2, 3, 5}, {1, 2}, {1, 2}},
      {"both", {.empl = "e", .ccosto = "s"}, junto, rolE + " AND s.idCCosto IN ( 4 )", {1, 2, 3, 5}, {1, 3}, {1, 2},
       {1}},
      {"both, the centres through any salary row", {.empl = "e", .porSueldos = true}, emplE,
       rolE + " AND EXISTS (SELECT 1 FROM Sueldos sf WHERE sf.idEmpresa=e.idEmpresa AND sf.idEmpl=e.idEmpl AND "
              "sf.idCCosto IN ( 4 ))",
       {1, 2, 3, 4, 5}, {1, 3, 4}, {1, 2, 3}, {1, 3}},
      {"centres through the salary row of a month",
       {.partes = Visible::CCostos, .empl = "e", .porSueldos = true, .mesSueldo = "202101"}, emplE,
       " AND EXISTS (SELECT 1 FROM Sueldos sf WHERE sf.idEmpresa=e.idEmpresa AND sf.idEmpl=e.idEmpl AND "
       "sf.AnoMes=202101 AND sf.idCCosto IN ( 4 ))",
       {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2}, {1, 2}},
  };
  struct Usuario {
    bool ver;
    const char* filtro;
    // A pointer to the Caso member holding this user's expected ids, so one loop can compare
    // against the right list for every user.
    QList<int> Caso::*vistos;
  };
  const Usuario usuarios[] = {
      {true, "", &Caso::todo}, {false, "", &Caso::sinRol}, {true, "4", &Caso::cc4}, {false, "4", &Caso::sinRolCc4}};
  for (const Caso& c : casos) {
    for (const Usuario& u : usuarios) {
      gVerRolPrivado = u.ver;
      gFiltroCCostoUsr = QString::fromLatin1(u.filtro);
      const QString frag = SqlEmplVisibles(c.v);
      EXPECT_EQ(Ids(c.sql + frag), c.*u.vistos) << c.nombre << " ver=" << u.ver << " cc=" << u.filtro << frag.toStdString();
      // A user with every right gets an empty fragment, and the fully restricted user gets exactly
      // c.fragmento. The two mixed users are checked by rows only.
      if (u.ver && !*u.filtro) {
        EXPECT_EQ(frag, QString()) << c.nombre;
      } else if (!u.ver && *u.filtro) {
        EXPECT_EQ(frag, c.fragmento) << c.nombre;
      }
    }
  }
  // A stored list without one whole number shows no centre, never all of them.
  gVerRolPrivado = true;
  // A list that is not whole numbers still counts as restricted and shows no rows, rather than
  // dropping the restriction.
  gFiltroCCostoUsr = QStringLiteral("4) OR (1=1");
  EXPECT_TRUE(CCostosRestringidos());
  EXPECT_EQ(Ids(sueldos + SqlEmplVisibles({.partes = Visible::CCostos, .ccosto = "s"})), QList<int>{});
  gFiltroCCostoUsr.clear();
  // An empty filter means no centre restriction.
  EXPECT_FALSE(CCostosRestringidos());
}

ZDR_INSTANTIATE_DB_ENGINES(EmplVisiblesTest);

}  // namespace
