// The warning of Previred codes shared by institutions of one kind: its
// exact text, the codes that never count, and a missing table (both engines).
#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "DialogService.h"
#include "PrevCodDup.h"

namespace {

class PrevCodDupTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    // The six tables whose codes are checked; each starts empty with an id and a CodPrevired
    // column, so a test fills only the ones it needs.
    for (const char* t : {"Isapres", "AFP", "Cajas", "ExCajasReg", "Mutual", "NombresAPV"}) Crea(t);
    TestDialogs().clearShown();
  }
  void Crea(const char* tabla) {
    ASSERT_TRUE(ExecSql(conn(), QStringLiteral("CREATE TABLE %1 (id integer, CodPrevired varchar(10))").arg(tabla)));
  }
  // Ids run from 1 in each call, and the literal text NULL is written as an SQL NULL instead of a
  // quoted string; an assertion failure here returns from this helper only, not from the test.
  void Codigos(const char* tabla, const QStringList& codigos) {
    int id = 1;
    for (const QString& c : codigos)
      ASSERT_TRUE(ExecSql(conn(), QStringLiteral("INSERT INTO %1 (id, CodPrevired) VALUES (%2, %3)")
                                      .arg(tabla)
                                      .arg(id++)
                                      .arg(c == QStringLiteral("NULL") ? c : QLatin1Char('\'') + c + QLatin1Char('\''))));
  }
};

// The closing paragraph of the warning starts with its own line break, so after the last table
// line's break the message has an empty line before it.
const QString kFin = QStringLiteral(
    "\r\nEsto puede provocar un problema al generar el archivo para Previred. Puede corregirlo en el menú Mantención.");

TEST_P(PrevCodDupTest, MessageListsSharedCodesPerTable) {
  if (IsSkipped()) return;
  // Nothing shared, or only codes that never count: no message at all.
  Codigos("AFP", {"00", "00", "", "", "NULL", "NULL", "05"});
  ChkCodPreviredDup();
  EXPECT_TRUE(TestDialogs().shown().empty());

  Codigos("Isapres", {"07", "07", "12"});
  // One Ok answer is queued for the single warning the call is expected to show.
  TestDialogs().answer(MsgResult::Ok);
  ChkCodPreviredDup();
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().shown().back().style, MsgStyle::Exclamation);
  // Splitting on CR LF shows the heading, one line per table, the empty line described at kFin,
  // and the closing text.
  EXPECT_EQ(TestDialogs().messages()[0].split(QStringLiteral("\r\n")),
            (QStringList{"Hay códigos de Previred duplicados.", "Isapres:  código 07,  2 veces.", "",
                         "Esto puede provocar un problema al generar el archivo para Previred. Puede corregirlo en el "
                         "menú Mantención."}));

  // 07 twice among health insurers, 33 three times among funds.
  ASSERT_TRUE(ExecSql(conn(), QStringLiteral("DELETE FROM AFP")));
  // The AFP table appears in the text under the label "APFs", after Isapres.
  Codigos("AFP", {"33", "33", "33"});
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  ChkCodPreviredDup();
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("Hay códigos de Previred duplicados.\r\nIsapres:  código 07,  2 veces.\r\n"
                                       "APFs:  código 33,  3 veces.\r\n") +
                        kFin});

  // Several codes of one table in ascending order; every table's label.
  ASSERT_TRUE(ExecSql(conn(), QStringLiteral("DELETE FROM Isapres")));
  ASSERT_TRUE(ExecSql(conn(), QStringLiteral("DELETE FROM AFP")));
  // Codes 9 and 10 each appear twice; the expected line lists 10 before 9, so the order is that of
  // the texts, not of their numbers.
  Codigos("Cajas", {"9", "10", "10", "9"});
  Codigos("ExCajasReg", {"0901", "0901"});
  Codigos("Mutual", {"02", "02"});
  Codigos("NombresAPV", {"100", "100"});
  // MsgCodPreviredDup gives only the per-table lines, with no heading and no closing, and shows no
  // dialog.
  EXPECT_EQ(MsgCodPreviredDup(), QStringLiteral("CCAF:  código 10,  2 veces; código 9,  2 veces.\r\n"
                                                "Ex Cajas:  código 0901,  2 veces.\r\nMutuales:  código 02,  2 veces.\r\n"
                                                "Inst. APV:  código 100,  2 veces.\r\n"));
}

TEST_P(PrevCodDupTest, MissingTableShowsItsErrorAndTheOthersAreChecked) {
  if (IsSkipped()) return;
  // With Cajas gone, its query fails while the other tables stay readable.
  ASSERT_TRUE(ExecSql(conn(), QStringLiteral("DROP TABLE Cajas")));
  Codigos("Mutual", {"01", "01"});
  TestDialogs().clearShown();
  // Two answers: one for the missing table's error, one for the warning.
  TestDialogs().answer(MsgResult::Ok);
  TestDialogs().answer(MsgResult::Ok);
  ChkCodPreviredDup();
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 2);
  // The error text comes from the engine, so only the table's name is checked.
  EXPECT_TRUE(m[0].contains(QStringLiteral("Cajas"))) << m[0].toStdString();
  EXPECT_EQ(m[1], QStringLiteral("Hay códigos de Previred duplicados.\r\nMutuales:  código 01,  2 veces.\r\n") + kFin);
}

ZDR_INSTANTIATE_DB_ENGINES(PrevCodDupTest);

}  // namespace
