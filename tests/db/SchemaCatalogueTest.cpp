// A new database, brought up to date by the start-up upgrade, holds every
// table, view, column and index of the table catalogue, and the seed rows.
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "DbTestSupport.h"
#include "Schema.h"
#include "Upgrade.h"

namespace {

struct CatalogueEntry {
  // One tab-separated line of the catalogue: its kind, the table, and a name the check uses only
  // for columns and indexes.
  QString kind, table, name;
};

// The check list of the catalogue; found beside this source when the test
// runner does not name the fixture folder.
QString CataloguePath() {
  // The fixture folder given to the runner comes first; otherwise the path is built from this
  // source file's own location.
  const QString p = FixturePath(QStringLiteral("schema_catalogue.txt"));
  if (QFileInfo::exists(p)) return p;
  return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../fixtures/schema_catalogue.txt");
}

QList<CatalogueEntry> ReadCatalogue() {
  QList<CatalogueEntry> out;
  QFile f(CataloguePath());
  // An unreadable file gives an empty list, which the test's size check then reports.
  if (!f.open(QIODevice::ReadOnly)) return out;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    // Blank lines and lines starting with # are skipped, and a line with fewer than three fields
    // is dropped.
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList p = line.split(QLatin1Char('\t'));
    if (p.size() >= 3) out.append({p[0], p[1], p[2]});
  }
  return out;
}

QString Text(const QString& sql) {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  if (!rs || rs->Eof()) return QStringLiteral("<none>");
  const QString v = FldVal(rs, 0).toString();
  CloseRs(rs);
  return v;
}

class SchemaCatalogueTest : public DbEngineTest {};

TEST_P(SchemaCatalogueTest, NewDatabaseReachesLastVersionWithEveryCatalogueObject) {
  if (IsSkipped()) return;
  // On a new database the upgrade creates the base and runs the steps up to the last version with
  // no failed step.
  const UpgradeRun run = CorrigeBaseMsSQL();
  EXPECT_TRUE(run.createdBase);
  EXPECT_EQ(run.failedStep, 0);
  EXPECT_EQ(run.version, kVersionBDLast);
  EXPECT_EQ(gVersionBD, kVersionBDLast);
  // A new database is logged as stored version 999.
  EXPECT_TRUE(readLog().contains(QStringLiteral("CorrigeBaseMsSQL: oVersion=999, Version=%1, Last=%1").arg(kVersionBDLast)));
  // The version row shared by all companies carries idEmpresa -1.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT Codigo FROM Param WHERE Tipo='VERSIONBD' AND idEmpresa=-1")),
            kVersionBDLast);
  EXPECT_TRUE(Text(QStringLiteral("SELECT Valor FROM Param WHERE Tipo='VERSIONBD'")).startsWith(QStringLiteral("Upd: ")));

  const QList<CatalogueEntry> cat = ReadCatalogue();
  // More than 900 entries guards against a short or unreadable catalogue, and the path is shown on
  // failure.
  ASSERT_GT(cat.size(), 900) << CataloguePath().toStdString();
  const QSqlDatabase db = gDbConn->Database();
  QStringList missing;
  for (const CatalogueEntry& e : cat) {
    bool ok = false;
    // Tables and views share one check. An unknown kind stays not ok and is listed as missing.
    if (e.kind == QLatin1String("table") || e.kind == QLatin1String("view"))
      ok = SchemaHasTable(db, e.table);
    else if (e.kind == QLatin1String("column"))
      ok = SchemaHasColumn(db, e.table, e.name);
    else if (e.kind == QLatin1String("index"))
      ok = SchemaHasIndex(db, e.table, SchemaIndexName(e.table, e.name));
    // Each missing object is collected, so a single failure lists them all.
    if (!ok) missing << e.kind + QLatin1Char(' ') + e.table + QLatin1Char('.') + e.name;
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
  // Work tables of the steps are gone; the dropped index too.
  EXPECT_FALSE(SchemaHasTable(db, QStringLiteral("tmpReliq")));
  EXPECT_FALSE(SchemaHasIndex(db, QStringLiteral("Sucursales"), SchemaIndexName(QStringLiteral("Sucursales"), QStringLiteral("idxCSuc"))));
  EXPECT_FALSE(SchemaHasColumn(db, QStringLiteral("Reliquidacion"), QStringLiteral("Retenc3P")));
}

TEST_P(SchemaCatalogueTest, SeedRowsAndTheRowsOfTheSteps) {
  if (IsSkipped()) return;
  // The seed rows and step rows are read only once the upgrade has reached the last version.
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  // Territory from the seed files; commune codes of the labour authority after the fixes.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Regiones")), 16);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Ciudades")), 56);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Comunas")), 346);
  // CodDT differs from CodComuna where the fixes changed it and matches it elsewhere.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodDT FROM Comunas WHERE CodComuna=14101")), 10501);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodDT FROM Comunas WHERE CodComuna=13101")), 13101);
  EXPECT_EQ(Text(QStringLiteral("SELECT Comuna FROM Comunas WHERE CodComuna=4105")), QStringLiteral("Paihuano"));
  EXPECT_EQ(Text(QStringLiteral("SELECT Comuna FROM Comunas WHERE CodComuna=1402")), QStringLiteral("Camiña"));
  // FONASA is health institution 1; institution names compare without regard to case.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT idIsapre FROM Isapres WHERE Isapre LIKE 'fonasa%'")), 1);
  // Codes of the labour authority came from the template on the first start.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodDT FROM AFP WHERE CodPrevired='03'")), 13);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT CodDT FROM Isapres WHERE CodPrevired='11'")), 5);  // Isalud
  // The administrator user is seeded exactly once.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Usuarios WHERE Nombre='ADMINIST'")), 1);
  // Built-in rows of the steps.
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Paises")), 8);
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM CiasCovid")), 2);
  EXPECT_EQ(Text(QStringLiteral("SELECT Causa FROM CausalesFin WHERE idCausal=21")), QStringLiteral("Art. 161 Inciso Segundo"));
  EXPECT_EQ(Text(QStringLiteral("SELECT Descrip FROM CausalesFin WHERE idCausal=22")),
            QStringLiteral("Procedimiento Concursal de Liquidación"));
}

TEST_P(SchemaCatalogueTest, SecondStartRunsNoStep) {
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  // The version row's text is kept to show that the second start rewrites nothing.
  const QString valor = Text(QStringLiteral("SELECT Valor FROM Param WHERE Tipo='VERSIONBD'"));
  const UpgradeRun again = CorrigeBaseMsSQL();
  EXPECT_FALSE(again.createdBase);
  // The second run reads the stored version as already the last one and leaves the seed counts
  // unchanged.
  EXPECT_EQ(again.oVersion, kVersionBDLast);
  EXPECT_EQ(again.version, kVersionBDLast);
  EXPECT_EQ(Text(QStringLiteral("SELECT Valor FROM Param WHERE Tipo='VERSIONBD'")), valor);
  EXPECT_TRUE(readLog().contains(QStringLiteral("CorrigeBaseMsSQL: oVersion=%1, Version=%1, Last=%1").arg(kVersionBDLast)));
  EXPECT_EQ(SqlEntero(QStringLiteral("SELECT count(*) FROM Comunas")), 346);
}

ZDR_INSTANTIATE_DB_ENGINES(SchemaCatalogueTest);

}  // namespace
