// Deleting a company with every row it owns, in one transaction.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "CompanyTestSupport.h"
#include "EmpresaDb.h"
#include "FrmListaEmpr.h"
#include "LstUtil.h"

namespace {

// Fixture with two companies, each given one row in every table that has a company column.
// Deleting one can then be checked table by table against the other.
class BorraEmpresaTest : public CompanyDbTest {
 protected:
  // The companies must exist before the catalogue is read and the rows are added. After this setup
  // every table in tablas_ holds at least one row for each of a_ and b_.
  void SetUp() override {
    CompanyDbTest::SetUp();
    if (IsSkipped()) return;
    a_ = AddEmpresa("Ferretería Sur", "12345678");
    b_ = AddEmpresa("Abarrotes del Norte", "9876543");
    tablas_ = TablesWithCompany();
    // A catalogue query that found few or no tables would let every later check pass on empty
    // lists, so the run stops here instead.
    ASSERT_GT(tablas_.size(), 40);
    for (long id : {a_, b_})
      for (const Column& t : tablas_) AddRow(t, id);
  }

  // A table with a company column, as the database's own catalogue tells,
  // with its columns that need a value.
  struct Column {
    QString table;
    QString idCol;
    QStringList required;  // NOT NULL, without a default, not an identity
    QStringList requiredText;
  };

  // Makes two passes. It collects the table names first and closes that recordset, then reads each
  // table's columns on a new one. Empresas is left out, and a table without an idEmpresa column is
  // dropped at the end.
  QList<Column> TablesWithCompany() const {
    QList<Column> out;
    QStringList tables;
    // PostgreSQL lists the base tables of the current schema; SQLite lists sqlite_master, leaving
    // out its internal sqlite* tables.
    RsPtr rs = OpenRs(gDbConn,
                      isPg() ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                              "table_schema=current_schema() AND table_type='BASE TABLE'")
                             : QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                              "'sqlite%'"),
                      false);
    for (; rs && !rs->Eof(); rs->MoveNext()) tables << FldVal(rs, 0).toString();
    CloseRs(rs);
    for (const QString& t : tables) {
      // The company's own row is counted apart, under the key "Empresas" in Counts.
      if (t.compare("Empresas", Qt::CaseInsensitive) == 0) continue;
      Column c;
      c.table = t;
      if (isPg()) {
        rs = OpenRs(gDbConn,
                    "SELECT column_name, is_nullable, column_default, is_identity, data_type FROM "
                    "information_schema.columns WHERE table_schema=current_schema() AND table_name='" +
                        t + "'",
                    false);
        // A PostgreSQL column needs a value when it is NOT NULL, has no default and is not an
        // identity.
        for (; rs && !rs->Eof(); rs->MoveNext()) {
          const QString name = FldVal(rs, 0).toString();
          // The type decides the list. Types containing int, numeric, double or real go to
          // required, and any other type goes to requiredText. For example, "integer" is numeric
          // and "character varying" is text.
          if (name.compare("idEmpresa", Qt::CaseInsensitive) == 0) c.idCol = name;
          else if (FldVal(rs, 1).toString() == "NO" && rs->Fields(2).IsNull() && FldVal(rs, 3).toString() != "YES")
            (FldVal(rs, 4).toString().contains("int") || FldVal(rs, 4).toString().contains("numeric") ||
                     FldVal(rs, 4).toString().contains("double") || FldVal(rs, 4).toString().contains("real")
                 ? c.required
                 : c.requiredText)
                << name;
        }
      } else {
        rs = OpenRs(gDbConn, "PRAGMA table_info(" + t + ")", false);
        int pkCols = 0;
        // A two-column key gives pkCols 2, so neither of its columns is taken for the row id
        // below.
        for (; rs && !rs->Eof(); rs->MoveNext()) pkCols += FldLng(rs, "pk") > 0 ? 1 : 0;
        if (rs && rs->RecordCount() > 0) rs->MoveFirst();
        for (; rs && !rs->Eof(); rs->MoveNext()) {
          const QString name = FldVal(rs, "name").toString();
          // A lone integer key is the row id, given by the database.
          const bool rowId = pkCols == 1 && FldLng(rs, "pk") > 0;
          // In SQLite a key column is required even without NOT NULL, unless it is the lone row
          // id. A type containing CHAR, such as VARCHAR(40), goes to requiredText; INTEGER or REAL
          // goes to required.
          if (name.compare("idEmpresa", Qt::CaseInsensitive) == 0) c.idCol = name;
          else if ((FldLng(rs, "notnull") == 1 || FldLng(rs, "pk") > 0) && rs->Fields("dflt_value").IsNull() && !rowId)
            (FldVal(rs, "type").toString().contains("CHAR", Qt::CaseInsensitive) ? c.requiredText : c.required)
                << name;
        }
      }
      CloseRs(rs);
      // Only tables where a company column was found are kept.
      if (!c.idCol.isEmpty()) out << c;
    }
    return out;
  }

  // Builds the smallest insert the table accepts. Each numeric required column gets id*10+1, so
  // company 3 writes 31, and each text column gets 'x'. Because the number depends on the id, the
  // two companies' rows differ in every numeric required column.
  void AddRow(const Column& c, long id) {
    QStringList cols{c.idCol}, vals{QString::number(id)};
    for (const QString& r : c.required) cols << r, vals << QString::number(id * 10 + 1);
    for (const QString& r : c.requiredText) cols << r, vals << "'x'";
    // A failed insert stops the test and names the table and the database's error text.
    ASSERT_GE(ExecSql(gDbConn, "INSERT INTO " + c.table + " (" + cols.join(',') + ") VALUES (" + vals.join(',') + ")",
                      false),
              0)
        << c.table.toStdString() << ": " << gDbErrDesc.toStdString();
  }

  // Rows of each company-keyed table for one company, and the company's own row.
  QMap<QString, long> Counts(long id) const {
    // Each table is counted by its own company column. "Param -1" counts rows that belong to no
    // company, so a comparison of whole maps also shows whether those rows were touched.
    QMap<QString, long> m;
    for (const Column& t : tablas_)
      m[t.table] = Scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2=%3").arg(t.table, t.idCol).arg(id));
    m["Empresas"] = Scalar(QStringLiteral("SELECT Count(*) FROM Empresas WHERE idEmpresa=%1").arg(id));
    m["Param -1"] = Scalar("SELECT Count(*) FROM Param WHERE idEmpresa=-1");
    return m;
  }

  // A delete-mode list with company a_ chosen.
  static void Choose(FrmListaEmpr& f, long id) {
    // LstFindItemData returns -1 when no row carries that id, as the check at the end of the first
    // test relies on.
    auto* l = C<ListBox>(&f, "ls_Empresas");
    l->SetListIndex(LstFindItemData(l, id));
  }

  // Set once in SetUp; tablas_ holds the catalogue's view taken after both companies were created.
  long a_ = 0, b_ = 0;
  QList<Column> tablas_;
};

// Every table must start with a row for a_, so a zero afterwards proves that the deletion reached
// it.
TEST_P(BorraEmpresaTest, DeletesEveryRowOfTheCompanyAndNoOther) {
  if (IsSkipped()) return;
  const QMap<QString, long> antesB = Counts(b_);
  const QMap<QString, long> antesA = Counts(a_);
  for (auto it = antesA.begin(); it != antesA.end(); ++it)
    if (it.key() != "Param -1") {
      EXPECT_GE(it.value(), 1) << it.key().toStdString();
    }

  FrmListaEmpr f(FrmListaEmpr::ModoDel);
  EXPECT_EQ(C<CommandButton>(&f, "bt_Ok")->Caption(), "Eliminar");
  EXPECT_TRUE(C<CommandButton>(&f, "bt_Ok")->isHidden());
  EXPECT_FALSE(C<CommandButton>(&f, "bt_Del")->isHidden());
  Choose(f, a_);
  // Two answers are queued: one for the employee-count warning and one for the confirmation. The
  // third message is the result.
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().answer(MsgResult::Yes);
  f.BtDelClick();
  const QStringList msgs = TestDialogs().messages();
  ASSERT_EQ(msgs.size(), 3);
  // The single row SetUp added to each table gives the company one employee.
  EXPECT_TRUE(msgs[0].contains("La empresa 'Ferretería Sur' tiene 1 empleados asociados.")) << msgs[0].toStdString();
  EXPECT_EQ(msgs[1], "¿ Está seguro de eliminar la empresa 'Ferretería Sur' ?\r\nEsta acción no se puede deshacer.");
  // The RUT appears formatted with its check digit: 12345678 becomes 12.345.678-5.
  EXPECT_EQ(msgs[2], "La empresa 'Ferretería Sur' (12.345.678-5) fue eliminada.");

  const QMap<QString, long> despuesA = Counts(a_);
  for (auto it = despuesA.begin(); it != despuesA.end(); ++it)
    if (it.key() != "Param -1") {
      EXPECT_EQ(it.value(), 0) << it.key().toStdString();
    }
  // Company b_ must match its snapshot exactly, including the "Param -1" count.
  EXPECT_EQ(Counts(b_), antesB);
  // Every table the catalogue names is in the deletion's own list.
  for (const Column& t : tablas_)
    if (t.table.compare("AnoMesEmpr", Qt::CaseInsensitive) != 0) {
      // AnoMesEmpr is exempt from this check, but the loop above still requires its a_ rows to be
      // gone.
      EXPECT_TRUE(TablasDeEmpresa().contains(t.table, Qt::CaseInsensitive)) << t.table.toStdString();
    }

  // The list opened again no longer shows it.
  FrmListaEmpr g(FrmListaEmpr::ModoSelect);
  // A fresh list built in select mode no longer has any row with a_ as its item data.
  EXPECT_EQ(LstFindItemData(C<ListBox>(&g, "ls_Empresas"), a_), -1);
}

TEST_P(BorraEmpresaTest, RefusedDeleteLeavesEverythingWhole) {
  if (IsSkipped()) return;
  const QMap<QString, long> antesA = Counts(a_), antesB = Counts(b_);
  // One table refuses deletes, so the deletion fails part-way. Both companies matching their
  // snapshots shows that the tables already emptied were restored too.
  Refuse("Sueldos", "DELETE");
  FrmListaEmpr f(FrmListaEmpr::ModoDel);
  Choose(f, a_);
  TestDialogs().answer(MsgResult::Yes);
  TestDialogs().answer(MsgResult::Yes);
  f.BtDelClick();
  const QStringList msgs = TestDialogs().messages();
  ASSERT_EQ(msgs.size(), 3);
  EXPECT_TRUE(msgs[2].startsWith("La empresa 'Ferretería Sur' no fue eliminada")) << msgs[2].toStdString();
  EXPECT_EQ(Counts(a_), antesA);
  EXPECT_EQ(Counts(b_), antesB);
}

// No to either question, no line chosen, or no right: nothing changes.
TEST_P(BorraEmpresaTest, NothingIsDeletedWithoutConsent) {
  if (IsSkipped()) return;
  const QMap<QString, long> antesA = Counts(a_);
  struct Case {
    const char* name;
    long priv;
    bool choose;
    std::vector<int> answers;
  };
  // Each case queues one answer per question it expects to see, so the message count equals the
  // number of answers. A No ends the questions, and the last two cases show none at all.
  const Case cases[] = {
      {"No to the first", kPrivAdministrador, true, {MsgResult::No}},
      {"No to the second", kPrivAdministrador, true, {MsgResult::Yes, MsgResult::No}},
      {"no line chosen", kPrivAdministrador, false, {}},
      {"without privilege 2", PrivVerRemun | PrivAdmEmpleados, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The value is not restored after the loop, so the form built after it still runs under the
    // last case's privileges.
    gPrivilegios = c.priv;
    TestDialogs().clearShown();
    FrmListaEmpr f(FrmListaEmpr::ModoDel);
    if (c.choose) Choose(f, a_);
    for (int a : c.answers) TestDialogs().answer(a);
    f.BtDelClick();
    EXPECT_EQ(TestDialogs().messages().size(), static_cast<int>(c.answers.size()));
    EXPECT_EQ(Counts(a_), antesA);
    // Every refusing case expects the same Result() value.
    EXPECT_EQ(f.Result(), 2);
  }
  // Without the right the boxes and the button are locked, the list is not.
  FrmListaEmpr f(FrmListaEmpr::ModoDel);
  // The buttons are still locked because gPrivilegios holds the last case's value.
  EXPECT_FALSE(C<CommandButton>(&f, "bt_Del")->isEnabled());
  EXPECT_TRUE(C<ListBox>(&f, "ls_Empresas")->isEnabled());
  EXPECT_TRUE(C<CommandButton>(&f, "bt_Cancel")->isEnabled());
  // A company without employees gets the second question only.
  gPrivilegios = kPrivAdministrador;
  // With no employees the warning is skipped, so the single No answers the confirmation and it is
  // the only message.
  ExecSql(gDbConn, QStringLiteral("DELETE FROM Empleados WHERE idEmpresa=%1").arg(b_));
  TestDialogs().clearShown();
  FrmListaEmpr g(FrmListaEmpr::ModoDel);
  Choose(g, b_);
  TestDialogs().answer(MsgResult::No);
  g.BtDelClick();
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"¿ Está seguro de eliminar la empresa 'Abarrotes del Norte' ?\r\nEsta acción no se puede deshacer."});
}

// Companies kept apart: the company's own file goes with its two rows, and
// comes back when the deletion is refused.
TEST_P(BorraEmpresaTest, SeparateCompaniesLoseTheirFileOnlyWithTheRows) {
  if (IsSkipped()) return;
  gEmprSeparadas = true;
  // The path is root()/Empresas/<rut>_<id>.mdb; with RUT 12345678 and id 7 it ends in
  // 12345678_7.mdb.
  const QString archivo = ArchivoEmpresaSeparada(12345678, a_);
  EXPECT_EQ(archivo, root() + QStringLiteral("/Empresas/12345678_%1.mdb").arg(a_));
  QDir().mkpath(root() + "/Empresas");
  {
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file gets content so that its presence is a real file on disk.
    f.write("datos");
  }
  const QMap<QString, long> antesA = Counts(a_);

  // The company row itself refuses deletion; the file must survive, and the counts must stay as
  // before.
  Refuse("Empresas", "DELETE");
  FrmListaEmpr f(FrmListaEmpr::ModoDel);
  Choose(f, a_);
  TestDialogs().answer(MsgResult::Yes);  // no employee count in this mode
  f.BtDelClick();
  EXPECT_TRUE(QFile::exists(archivo));
  EXPECT_EQ(Counts(a_), antesA);
  // Removes the trigger zt_refuse so the second attempt goes through; PostgreSQL's DROP TRIGGER
  // also needs the table name.
  ExecSql(gDbConn, QStringLiteral("DROP TRIGGER zt_refuse") + (isPg() ? QString(" ON Empresas") : QString()));

  TestDialogs().clearShown();
  FrmListaEmpr g(FrmListaEmpr::ModoDel);
  Choose(g, a_);
  TestDialogs().answer(MsgResult::Yes);
  g.BtDelClick();
  // Two messages: the confirmation and the result.
  EXPECT_EQ(TestDialogs().messages().size(), 2);
  EXPECT_FALSE(QFile::exists(archivo));
  // No file with the .borrando suffix may be left behind either.
  EXPECT_FALSE(QFile::exists(archivo + ".borrando"));
  const QMap<QString, long> despues = Counts(a_);
  for (auto it = despues.begin(); it != despues.end(); ++it) {
    // In this mode only the Empresas and AnoMesEmpr rows go; every other table keeps its earlier
    // count for a_.
    const bool gone = it.key() == "Empresas" || it.key().compare("AnoMesEmpr", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(it.value(), gone ? 0 : antesA[it.key()]) << it.key().toStdString();
  }
}

ZDR_INSTANTIATE_DB_ENGINES(BorraEmpresaTest);

}  // namespace
