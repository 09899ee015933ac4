// The RTF merge: a hand-written template merged with the field table equals
// a golden file written by hand; plain text is refused; the word processor
// (a script that records its argument) gets the merged file; a missing one
// is told; the program chosen is stored.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTime>

#include <sys/stat.h>

#include "AppState.h"
#include "CamposDoc.h"
#include "DocRtf.h"
#include "DocsTestSupport.h"
#include "ExtInfo.h"
#include "Ini.h"
#include "KovEnv.h"
#include "TestSupport.h"
#include "TipoDocs.h"

namespace {

// Reads the whole file as raw bytes, so the comparisons with the golden files are byte for byte; a
// file that cannot be opened reads as the text "<no file>", which the failing expectation then
// prints.
QByteArray LeeRtf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// Each test runs with its own temporary folder, an empty XDG folder, a blank RTF program record
// and a field table with no values. TearDown puts back the temporary folder and the RTF record
// saved in SetUp and clears the values again, since the table and the record are globals that
// other tests also read.
class DocRtfTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    // Saved before it is replaced, so TearDown can restore the value the rest of the suite uses.
    tempAntes_ = KovEnv.TempDir;
    KovEnv.TempDir = root() + "/tmp";
    QDir().mkpath(KovEnv.TempDir);
    // No desktop program for ".rtf": only the one the test names.
    QDir().mkpath(root() + "/xdg");
    qputenv("XDG_DATA_HOME", (root() + "/xdg").toUtf8());
    qputenv("XDG_DATA_DIRS", (root() + "/xdg").toUtf8());
    qputenv("XDG_CONFIG_DIRS", (root() + "/xdg").toUtf8());
    rtfAntes_ = gExtInfoRtf;
    // The record is reset so no word-processor command left by another test is used; the tests
    // that need one set OpenCmd themselves.
    gExtInfoRtf = ExtInfoRec();
    InitCamposPlantilla();
    ClearDocFieldValues();
  }
  void TearDown() override {
    gExtInfoRtf = rtfAntes_;
    KovEnv.TempDir = tempAntes_;
    ClearDocFieldValues();
    DataRootTest::TearDown();
  }
  // Each value exercises one case of the merge: braces and a backslash that must be escaped, an
  // empty value (which SetDocField stores as the "SIN DATO" marker), accented letters, opening and
  // closing format tags written in either case, both line-break styles, and a value with the
  // "||RTF||" prefix passed on unescaped. "<RUT>" is found although the table holds "<rut>".
  static void ValoresContrato() {
    SetDocField("<nombrecompleto>", "Ana {Rojas} \\ Soto");
    SetDocField("<RUT>", "");
    SetDocField("<comunaempl>", "Peñalolén");
    SetDocField("<cargo>", "<b>Jefe<B.> de <U>turno<u.>");
    SetDocField("<observaciones>", "uno\r\ndos\ntres");
    SetDocField("<direccionempl>", "||RTF||{\\i Calle} 1");
  }
  QString tempAntes_;
  ExtInfoRec rtfAntes_;
};

TEST_F(DocRtfTest, TemplateMergedEqualsTheGoldenFile) {
  ValoresContrato();
  const QString out = root() + "/contrato-merged.rtf";
  // ASSERT, so a failed merge stops the test before the comparison reads an output that was never
  // written.
  ASSERT_TRUE(MergeRtfTemplate(FixturePath("docs/contrato.rtf"), out, gCamposDoc, gCamposDocN));
  EXPECT_EQ(LeeRtf(out), LeeRtf(FixturePath("docs/contrato-golden.rtf")));
  // The table keeps the values as set: a second merge gives the same document.
  EXPECT_EQ(gCamposDoc[size_t(SetDocField("<cargo>", "<b>Jefe<B.> de <U>turno<u.>"))].Valor, "<b>Jefe<B.> de <U>turno<u.>");
  // Index 15 is where the table set-up places "<nombrecompleto>"; after the merge the value still
  // holds its unescaped braces and backslash.
  EXPECT_EQ(gCamposDoc[15].Valor, "Ana {Rojas} \\ Soto");
  ASSERT_TRUE(MergeRtfTemplate(FixturePath("docs/contrato.rtf"), out, gCamposDoc, gCamposDocN));
  EXPECT_EQ(LeeRtf(out), LeeRtf(FixturePath("docs/contrato-golden.rtf")));
  // Neither merge may show a dialog.
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

TEST_F(DocRtfTest, ValuesAndTagsOneByOne) {
  struct Caso {
    QString valor, rtf;
  } casos[] = {
      {"a{b}c\\d", "a\\{b\\}c\\\\d"},
      {"uno\r\ndos", "uno\r\n\\par dos"},
      {"uno\ndos", "uno\r\n\\par dos"},
      {"a\tb", "a\\tab b"},
      {QString("a") + QChar(12) + "b", "a\r\n\\page b"},
      {"<i>x<I.> <u>y<U.>", "{\\i x} {\\ul y}"},
      {"||RTF||{\\b\\fs20 x}", "{\\b\\fs20 x}"},
  };
  // Streaming the raw value names the failing case in the output.
  for (const Caso& c : casos) EXPECT_EQ(RtfValor(c.valor), c.rtf) << c.valor.toStdString();
  // Only the first three entries are searched, since 3 is passed as the number of fields; the rest
  // stay default.
  std::array<CampoDoc, 401> t{};
  t[0] = {"#", "", "Sección"};
  t[1] = {"<rut>", "1-9", ""};
  t[2] = {"<cargo>", "X", ""};
  // Tags match whatever their case: "<Rut>" and "<RUT>" both take the value of "<rut>", while the
  // "#" entry leaves both '#' characters in place.
  EXPECT_EQ(MergeRtfLinea("# <Rut> <RUT> <cargo> #", t, 3), "# 1-9 1-9 X #");
  // A tag broken by an RTF control word inside it is not recognised, and the line comes back
  // unchanged.
  EXPECT_EQ(MergeRtfLinea("<ru\\b t>", t, 3), "<ru\\b t>");
  EXPECT_EQ(MergeRtfLinea("sin marcas #", t, 3), "sin marcas #");
}

TEST_F(DocRtfTest, SetDocFieldMarksEmptyValuesAndIgnoresUnknownTags) {
  // An empty value is stored as a "SIN DATO" marker built from the tag in the table's lower case,
  // so "<RUT>" gives "<<<rut> SIN DATO>>".
  const int r = SetDocField("<RUT>", "");
  ASSERT_GE(r, 0);
  EXPECT_EQ(gCamposDoc[size_t(r)].Tag, "<rut>");
  EXPECT_EQ(gCamposDoc[size_t(r)].Valor, "<<<rut> SIN DATO>>");
  // A tag not in the table changes nothing and returns -1.
  EXPECT_EQ(SetDocField("<noexiste>", "x"), -1);
  int idx = gCamposDocN;
  // AddDocField writes at the slot given and moves the index on by one; gCamposDocN itself is not
  // changed, which is why the entry is read back at gCamposDocN.
  AddDocField(idx, "<liquido>", "Líquido", "");
  EXPECT_EQ(idx, gCamposDocN + 1);
  EXPECT_EQ(gCamposDoc[size_t(gCamposDocN)].Tag, "<liquido>");
  EXPECT_EQ(gCamposDoc[size_t(gCamposDocN)].Valor, "");
  // The added entry is wiped so it does not stay in the global table for later tests.
  gCamposDoc[size_t(gCamposDocN)] = CampoDoc();
}

TEST_F(DocRtfTest, PlainTextAndEmptyTemplates) {
  const QString out = root() + "/plano.rtf";
  // The answer is queued before the call because the format message is shown during the merge.
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(MergeRtfTemplate(FixturePath("docs/plano.txt"), out, gCamposDoc, gCamposDocN));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages()[0],
            "El formato del archivo " + FixturePath("docs/plano.txt") +
                " debe ser RTF, ábralo con su procesador de texto y grábelo con formato RTF (Rich Text Format)");
  // An empty template gives an empty document.
  QFile(root() + "/vacio.rtf").open(QIODevice::WriteOnly);
  EXPECT_TRUE(MergeRtfTemplate(root() + "/vacio.rtf", out, gCamposDoc, gCamposDocN));
  EXPECT_EQ(QFileInfo(out).size(), 0);
  // A missing template: the error and its path.
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(MergeRtfTemplate(root() + "/no.rtf", out, gCamposDoc, gCamposDocN));
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith("Error 53, ")) << TestDialogs().messages()[0].toStdString();
  // The message ends with a newline and the template's path.
  EXPECT_TRUE(TestDialogs().messages()[0].endsWith("\n" + root() + "/no.rtf"));
}

TEST_F(DocRtfTest, MergedNamesAndThePrivateFolder) {
  // The result is hours and minutes with two digits each, followed by the first digit of the
  // seconds written without padding: 9:03:02 gives "09032" and 9:03:37 gives "09033".
  EXPECT_EQ(DocHoraTxt(QTime(9, 3, 2)), "09032");
  EXPECT_EQ(DocHoraTxt(QTime(9, 3, 37)), "09033");
  EXPECT_EQ(DocHoraTxt(QTime(23, 59, 59)), "23595");
  const QString dir = DocsTmpDir();
  ASSERT_FALSE(dir.isEmpty());
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &st), 0);
  // Only the owner may read, write or enter the folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const QString a = NombreDocMerge("~CN", "Contrato");
  EXPECT_EQ(a, dir + "/Contrato.rtf");
  QFile(a).open(QIODevice::WriteOnly);
  // An existing file gets a "-2" suffix instead of being overwritten.
  EXPECT_EQ(NombreDocMerge("~CN", "Contrato"), dir + "/Contrato-2.rtf");
  // The slashes are dropped and the dots kept, so "../../etc/x" becomes the single name "....etcx"
  // inside the folder.
  EXPECT_EQ(NombreDocMerge("~CN", "../../etc/x"), dir + "/....etcx.rtf");
  const QString b = NombreDocMerge("~CN", "");
  EXPECT_TRUE(QFileInfo(b).fileName().startsWith("~CN"));
  // Three characters of prefix, five more, and four for ".rtf".
  EXPECT_EQ(QFileInfo(b).fileName().size(), 3 + 5 + 4);
  // A folder others may enter is refused.
  ::chmod(QFile::encodeName(dir).constData(), 0755);
  TestDialogs().answer(MsgResult::Ok);
  // With the folder open to others, DocsTmpDir shows a message, answered above, and returns an
  // empty path.
  EXPECT_TRUE(DocsTmpDir().isEmpty());
  ::chmod(QFile::encodeName(dir).constData(), 0700);
  // Files of an earlier run go at the next start (unless "DelFile" is off).
  QFile(dir + "/~CN01010.rtf").open(QIODevice::WriteOnly);
  // With DelFile at "0" the earlier file stays.
  WriteIniKey(gIniFile, "Config", "DelFile", "0");
  BorraDocsAnteriores();
  EXPECT_TRUE(QFileInfo::exists(dir + "/~CN01010.rtf"));
  WriteIniKey(gIniFile, "Config", "DelFile", "1");
  BorraDocsAnteriores();
  EXPECT_FALSE(QFileInfo::exists(dir + "/~CN01010.rtf"));
  // Contrato.rtf, named from a title, survives the clean-up.
  EXPECT_TRUE(QFileInfo::exists(a));
}

TEST_F(DocRtfTest, TheWordProcessorGetsTheMergedFile) {
  ValoresContrato();
  // The script records its argument and copies the file it is given, so the test can see what was
  // launched.
  gExtInfoRtf.OpenCmd = ProcesadorFalso(root());
  gExtInfoRtf.Ext = ".rtf";
  QDir().mkpath(root() + "/Planillas");
  // The template is placed in Planillas under the test root, the folder the test expects
  // PlantillasDir(false) to give.
  QFile::copy(FixturePath("docs/contrato.rtf"), root() + "/Planillas/contrato.rtf");
  PrtRTFDoc(nullptr, PlantillasDir(false), "contrato.rtf", "~CN", "");
  // The script runs in its own process, so the test polls for argumento.txt (ten seconds by
  // default); the script writes it under a temporary name and then renames it, so once it exists
  // it is complete.
  ASSERT_TRUE(EsperaArchivo(root() + "/argumento.txt"));
  const QString arg = QString::fromUtf8(LeeRtf(root() + "/argumento.txt"));
  EXPECT_EQ(QFileInfo(arg).absolutePath(), DocsTmpDir());
  EXPECT_TRUE(QFileInfo(arg).fileName().startsWith("~CN"));
  // The copy the script received is the merge of the contract values, equal byte for byte to the
  // golden file.
  EXPECT_EQ(LeeRtf(root() + "/recibido.rtf"), LeeRtf(FixturePath("docs/contrato-golden.rtf")));
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

TEST_F(DocRtfTest, AMissingWordProcessorIsToldAndNothingIsMerged) {
  gExtInfoRtf.OpenCmd = root() + "/no-existe";
  gExtInfoRtf.Ext = ".rtf";
  const QString out = root() + "/nunca.rtf";
  // Two answers are queued because the message is shown twice.
  TestDialogs().answer(MsgResult::Ok);
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(PrtRTF(nullptr, FixturePath("docs/contrato.rtf"), out, true));
  EXPECT_EQ(TestDialogs().messages(), QStringList({"Defina el procesador de texto, utilizando el ítem del menú.",
                                                   "Defina el procesador de texto, utilizando el ítem del menú."}));
  // Nothing is merged when no program can be run.
  EXPECT_FALSE(QFileInfo::exists(out));
  // A plain-text template: the format message, nothing opened.
  gExtInfoRtf.OpenCmd = ProcesadorFalso(root());
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(PrtRTF(nullptr, FixturePath("docs/plano.txt"), out, true));
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  // The wait gives a program started by mistake time to write argumento.txt, so the check below
  // would catch it.
  QThread::msleep(300);
  EXPECT_FALSE(QFileInfo::exists(root() + "/argumento.txt"));
}

TEST_F(DocRtfTest, ChoosingTheWordProcessorStoresIt) {
  const QString script = ProcesadorFalso(root());
  // Cancelled: nothing changes.
  TestDialogs().answerText(std::nullopt);
  EXPECT_FALSE(SelWordProcessor(nullptr));
  // The "-" default shows that no key was written.
  EXPECT_EQ(ReadIniKey(gIniFile, "Config", "Word", "-"), "-");
  // A file that is no program is refused.
  TestDialogs().answerText(FixturePath("docs/plano.txt"));
  TestDialogs().answer(MsgResult::Ok);
  // The text file is no program: a message, and again no key.
  EXPECT_FALSE(SelWordProcessor(nullptr));
  EXPECT_EQ(ReadIniKey(gIniFile, "Config", "Word", "-"), "-");
  TestDialogs().answerText(script);
  EXPECT_TRUE(SelWordProcessor(nullptr));
  // A chosen program is stored in the ini file, in the RTF record and in what
  // ProgramaProcesadorTexto reports.
  EXPECT_EQ(ReadIniKey(gIniFile, "Config", "Word", "-"), script);
  EXPECT_EQ(gExtInfoRtf.OpenCmd, script);
  EXPECT_EQ(ProgramaProcesadorTexto(), script);
}

TEST(TodosArchivosCode, PackedAnswersReadBack) {
  // Ids of one, five and six digits, each with both flag values, must decode to what was packed.
  for (int32_t id : {7, 12345, 10000, 100000}) {
    for (bool empresa : {false, true}) {
      int32_t leido = 0;
      // The flag starts at the opposite value, so a decoder that left it untouched would fail.
      bool emp = !empresa;
      ASSERT_TRUE(DecodTodosArchivos(CodTodosArchivos(id, empresa), leido, emp));
      EXPECT_EQ(leido, id);
      EXPECT_EQ(emp, empresa);
    }
  }
  int32_t id = 1;
  bool emp = true;
  // Zero is refused and resets the id to 0.
  EXPECT_FALSE(DecodTodosArchivos(0, id, emp));
  EXPECT_EQ(id, 0);
  // An arbitrary number is refused too.
  EXPECT_FALSE(DecodTodosArchivos(12345, id, emp));
}

}  // namespace
