// The open-file dialog from a parameter record, answered by the scripted
// dialog service.
#include <gtest/gtest.h>

#include "DlgFile.h"
#include "TestSupport.h"

namespace {

// Shared record with a title, a single description|pattern filter and a starting folder; FileName
// and FileTitle are left empty.
DlgFileRec TemplatesRec() {
  DlgFileRec r;
  r.DialogTitle = "Plantillas de Documentos";
  r.Filter = "Documentos Word (*.rtf)|*.rtf";
  r.InitDir = "/srv/plantillas";
  return r;
}

TEST(DlgFileTest, CancelGivesEmptyAndKeepsTheRecord) {
  DlgFileRec r = TemplatesRec();
  r.FileTitle = "previo.rtf";
  // A nullopt answer stands for Cancel: the result is empty, FileTitle keeps its old value, and
  // one OpenFile dialog was shown with the record's title.
  TestDialogs().answerText(std::nullopt);
  EXPECT_EQ(DlgOpenFileRec(r), "");
  EXPECT_EQ(r.FileTitle, "previo.rtf");
  ASSERT_EQ(TestDialogs().shown().size(), 1u);
  EXPECT_EQ(TestDialogs().shown()[0].kind, DialogRecord::OpenFile);
  EXPECT_EQ(TestDialogs().shown()[0].title, "Plantillas de Documentos");
}

TEST(DlgFileTest, AChoiceInAnotherFolderGivesThePathAndTheBareName) {
  DlgFileRec r = TemplatesRec();
  // A path outside InitDir is returned whole, and only the name with its extension goes into
  // FileTitle.
  TestDialogs().answerText(QString("/home/ana/otros/Contrato Ñuble.rtf"));
  EXPECT_EQ(DlgOpenFileRec(r), "/home/ana/otros/Contrato Ñuble.rtf");
  EXPECT_EQ(r.FileTitle, "Contrato Ñuble.rtf");
  EXPECT_EQ(r.FileName, "");  // the proposed name is not changed
}

// Filters are description|pattern pairs. Each becomes "description (patterns)", with ; between
// patterns turned into blanks and pairs joined by ;;.
TEST(DlgFileTest, FlagsAndFilter) {
  DlgFileRec r = TemplatesRec();
  EXPECT_EQ(DlgOpenFileFlags(r), 6156);  // 0x1000 + 0x800 + 8 + 4
  r.Flags = 4;
  EXPECT_EQ(DlgOpenFileFlags(r), 4);  // used as given, no defaults added
  EXPECT_EQ(DlgFilterToQt("Documentos Word (*.rtf)|*.rtf"), "Documentos Word (*.rtf) (*.rtf)");
  EXPECT_EQ(DlgFilterToQt("Planillas|*.xls;*.xlsx|Todos|*.*"), "Planillas (*.xls *.xlsx);;Todos (*.*)");
}

}  // namespace
