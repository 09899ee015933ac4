// The template catalogue: the column order rule, a file copied into the
// company's folder with the replace question, the validation messages and
// the ".RTF" appended, inserts, updates and deletions in one transaction with
// privilege 1, and "Ver Documento..." showing each field as its tag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QUrl>

#include "AppState.h"
#include "Archivos.h"
#include "DocsTestSupport.h"
#include "FrmPlantillasDocs.h"
#include "GrabaTx.h"
#include "TipoDocs.h"

namespace {

// Each test opens with its own IsSkipped check, since SetUp returns before making any folder or
// file when the engine is skipped. Otherwise every test starts with root()/origen holding
// contrato.rtf, and with the general templates folder created.
class FrmPlantillasDocsTest : public DocsDbTest {
 protected:
  void SetUp() override {
    DocsDbTest::SetUp();
    if (IsSkipped()) return;
    QDir().mkpath(root() + "/origen");
    QDir().mkpath(PlantillasDir(false));
    // This source file is what the copy test picks. Its bytes are the ones the company folder must
    // hold afterwards.
    Archivo(root() + "/origen/contrato.rtf", "{\\rtf1 nuevo}\r\n");
  }
  // The file is opened write-only, so earlier content is replaced. The ASSERT inside this void
  // helper ends only the helper: the calling test records the failure and goes on.
  static void Archivo(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
  }
  // The condition is spliced into the SQL text as given. "1=1" counts every row. ScalarDbl returns
  // a double, which is cast to a count.
  static long Cuenta(const QString& where) {
    return static_cast<long>(ScalarDbl("SELECT Count(*) FROM TipoDoc WHERE " + where));
  }
};

// A fresh catalogue shows at least three rows, all blank in the description column. The general
// window and the company window differ only in title and folder.
TEST_P(FrmPlantillasDocsTest, EmptyCatalogueAndTheColumnOrder) {
  if (IsSkipped()) return;
  FrmPlantillasDocs f(false);
  EXPECT_EQ(f.windowTitle(), "Plantillas de documentos (RTF)");
  EXPECT_EQ(f.Grid->TextMatrix(0, 0), "Descripción contrato");
  EXPECT_EQ(f.Grid->TextMatrix(0, 2), "Archivo RTF");
  EXPECT_GE(f.Grid->Rows(), 3);
  for (int r = 1; r < f.Grid->Rows(); ++r) EXPECT_TRUE(f.Grid->TextMatrix(r, 0).isEmpty());
  FrmPlantillasDocs e(true);
  EXPECT_EQ(e.windowTitle(), "Plantillas de documentos (RTF) - Empresa");
  // The company folder is the general data root's Planillas folder plus a per-company subfolder,
  // ending in a slash.
  EXPECT_EQ(e.Carpeta(), root() + "/Planillas/76543210/");

  DocsMuestra(f.Grid);
  // A kind before the description, a file before the kind: the order message.
  for (int col : {1, 2}) {
    // The Ok answer is set before each attempt so that the message box raised by the refusal is
    // answered. The shown list is cleared so each column is checked on its own.
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(f.Grid->EditCell(1, col), FEd3Grid::EditNone);
    EXPECT_EQ(TestDialogs().messages(), QStringList{"Debe ingresar ordenadamente por columna los datos."});
  }
  // A description on a row whose previous row has no file: refused silently.
  TestDialogs().clearShown();
  EXPECT_EQ(f.Grid->EditCell(2, 0), FEd3Grid::EditNone);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  // Filling the row in column order, description first and then kind, is accepted. Choosing the
  // "Contrato" kind writes code 1 into the hidden kind column and marks the row "I" for insertion.
  ASSERT_TRUE(DocsEditaCelda(f.Grid, 1, 0, "Contrato Indefinido"));
  ASSERT_TRUE(DocsEligeCelda(f.Grid, 1, 1, "Contrato"));
  EXPECT_EQ(f.Grid->TextMatrix(1, FrmPlantillasDocs::kColCodTipo), "1");
  EXPECT_EQ(f.Grid->TextMatrix(1, FrmPlantillasDocs::kColFlag), "I");
}

// F1 in the window: the help, or word that it is not installed.
TEST_P(FrmPlantillasDocsTest, F1SaysWhenTheHelpIsNotInstalled) {
  if (IsSkipped()) return;
  const QString antes = gHelpFile;
  gHelpFile = root() + "/ZdRemu.chm";
  QList<QUrl> abiertos;
  // The handler records each URL instead of opening it and reports success. That lets the test see
  // whether F1 tried to open the help file.
  SetShellOpenHandler([&abiertos](const QUrl& u) {
    abiertos << u;
    return true;
  });
  struct Caso {
    bool instalada;
    QStringList mensajes;
  };
  // The cases run in order. The first, with no file, expects the message naming the path and
  // nothing opened. The second writes the file, and F1 must then open it once as a local-file URL
  // with no message.
  const Caso casos[] = {
      {false, {"La ayuda del programa no está instalada en este equipo (falta el archivo " + gHelpFile + ")."}},
      {true, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.instalada);
    if (c.instalada) Archivo(gHelpFile, "ayuda");
    abiertos.clear();
    FrmPlantillasDocs f(false);
    // F1 is sent as a key event, so the window must be shown and active. The wait fails the test
    // if activation never happens.
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    QTest::keyClick(&f, Qt::Key_F1);
    EXPECT_EQ(TestDialogs().messages(), c.mensajes);
    EXPECT_EQ(abiertos, c.instalada ? QList<QUrl>{QUrl::fromLocalFile(gHelpFile)} : QList<QUrl>{});
  }
  // An empty handler removes the recorder. gHelpFile is then restored for later tests.
  SetShellOpenHandler({});
  gHelpFile = antes;
}

TEST_P(FrmPlantillasDocsTest, AFileIsCopiedIntoTheCompanyFolderAndSaved) {
  if (IsSkipped()) return;
  // This is the company window, so files go to Planillas/76543210. Three rows end up naming
  // contrato.rtf in three ways: copied in, kept after a No, and picked from that folder.
  FrmPlantillasDocs f(true);
  const QString destino = root() + "/Planillas/76543210/contrato.rtf";
  ASSERT_TRUE(DocsEditaCelda(f.Grid, 1, 0, "Contrato Indefinido"));
  ASSERT_TRUE(DocsEligeCelda(f.Grid, 1, 1, "Contrato"));
  TestDialogs().clearShown();
  // The text answer is the path the file dialog returns. Ok dismisses the "copied" notice.
  TestDialogs().answerText(root() + "/origen/contrato.rtf");
  TestDialogs().answer(MsgResult::Ok);
  f.Grid->EditCell(1, 2);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"El archivo fue copiado al directorio\r\n" + destino});
  EXPECT_EQ(LeeArchivo(destino), "{\\rtf1 nuevo}\r\n");
  // The cell keeps only the file name, not the source folder.
  EXPECT_EQ(f.Grid->TextMatrix(1, 2), "contrato.rtf");
  // The same name again: asked; No keeps the folder's file and still takes the name.
  Archivo(root() + "/origen/contrato.rtf", "{\\rtf1 otro}\r\n");
  ASSERT_TRUE(DocsEditaCelda(f.Grid, 2, 0, "Contrato Plazo Fijo"));
  ASSERT_TRUE(DocsEligeCelda(f.Grid, 2, 1, "Contrato"));
  TestDialogs().clearShown();
  TestDialogs().answerText(root() + "/origen/contrato.rtf");
  // No on the replace question leaves the folder's copy with the "nuevo" bytes, even though the
  // source now holds "otro". The name is still written into the cell.
  TestDialogs().answer(MsgResult::No);
  f.Grid->EditCell(2, 2);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"El archivo ya existe en la carpeta de Planillas.\r\n¿ Desea reemplazarlo ?"});
  EXPECT_EQ(LeeArchivo(destino), "{\\rtf1 nuevo}\r\n");
  EXPECT_EQ(f.Grid->TextMatrix(2, 2), "contrato.rtf");
  // A file chosen from the folder itself: nothing copied, nothing asked.
  ASSERT_TRUE(DocsEditaCelda(f.Grid, 3, 0, "Otro"));
  ASSERT_TRUE(DocsEligeCelda(f.Grid, 3, 1, "Otros Documentos"));
  TestDialogs().clearShown();
  TestDialogs().answerText(destino);
  f.Grid->EditCell(3, 2);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  // Saving from the company window stores rows in TipoDocEmp under idEmpresa 3 and leaves TipoDoc
  // empty. The "Otros Documentos" kind is stored as TipoDocRTF 7.
  ASSERT_TRUE(f.Aceptar());
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM TipoDocEmp WHERE idEmpresa=3 AND FileRTF='contrato.rtf'"), 3);
  EXPECT_EQ(ScalarDbl("SELECT TipoDocRTF FROM TipoDocEmp WHERE Nombre='Otro'"), 7);
  EXPECT_EQ(ScalarDbl("SELECT Count(*) FROM TipoDoc"), 0);
}

TEST_P(FrmPlantillasDocsTest, ValidationMessagesAndTheAppendedExtension) {
  if (IsSkipped()) return;
  // This file exists, so the extensionless case passes the existence check once ".RTF" has been
  // appended.
  Archivo(PlantillasDir(false) + "plantilla.RTF", "{\\rtf1}\r\n");
  const QString carpeta = PlantillasDir(false);
  struct Caso {
    QString archivo;
    QString mensaje;  // "" accepted
    QString guardado;
  } casos[] = {
      {"", "Falta nombre archivo RTF", ""},
      {"plantilla.doc", "La extensión debe ser .RTF", ""},
      {"falta.rtf",
       "Archivo FALTA.RTF no existe en el directorio " + carpeta +
           ", asegúrese de que exista para identificarlo como Certificado de Antiguedad.",
       ""},
      {"plantilla", "", "plantilla.RTF"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.archivo.toStdString());
    // Each case starts from an empty TipoDoc and a new window. The file name is written straight
    // into the cell, skipping the file dialog, so only Aceptar's checks act on it.
    ExecOk("DELETE FROM TipoDoc");
    FrmPlantillasDocs f(false);
    ASSERT_TRUE(DocsEditaCelda(f.Grid, 1, 0, "Antigüedad"));
    ASSERT_TRUE(DocsEligeCelda(f.Grid, 1, 1, "Certificado de Antiguedad"));
    f.Grid->SetTextMatrix(1, 2, c.archivo);
    TestDialogs().clearShown();
    // Only a refused case raises a message box, so only then is an Ok answer given.
    if (!c.mensaje.isEmpty()) TestDialogs().answer(MsgResult::Ok);
    EXPECT_EQ(f.Aceptar(), c.mensaje.isEmpty());
    EXPECT_EQ(TestDialogs().messages(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
    if (c.mensaje.isEmpty()) {
      // "plantilla" is stored as "plantilla.RTF": the upper-case extension is appended. The
      // missing-file message likewise shows the name upper-cased, FALTA.RTF.
      EXPECT_EQ(ScalarVar("SELECT FileRTF FROM TipoDoc").toString(), c.guardado);
    } else {
      // On a refusal the cursor is left on the file cell of the faulty row, and no row is stored.
      EXPECT_EQ(f.Grid->Row(), 1);
      EXPECT_EQ(f.Grid->Col(), 2);
      EXPECT_EQ(Cuenta("1=1"), 0);
    }
  }
}

TEST_P(FrmPlantillasDocsTest, InsertsUpdatesAndDeletionsInOneTransaction) {
  if (IsSkipped()) return;
  Archivo(PlantillasDir(false) + "a.rtf", "{\\rtf1}\r\n");
  Archivo(PlantillasDir(false) + "b.rtf", "{\\rtf1}\r\n");
  ExecOk("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Finiquito simple', 'b.rtf', 2)");
  ExecOk("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Contrato', 'a.rtf', 1)");
  ExecOk("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Anexo', 'a.rtf', 1)");
  // The same edits are run on the window: rename Contrato, add Vacaciones on the fourth row with
  // b.rtf, and delete Anexo after a Yes.
  auto prepara = [&](FrmPlantillasDocs& f) {
    // Kind order, then name: Anexo, Contrato (kind 1), Finiquito simple (2).
    EXPECT_EQ(f.Grid->TextMatrix(1, 0), "Anexo");
    EXPECT_EQ(f.Grid->TextMatrix(2, 0), "Contrato");
    EXPECT_EQ(f.Grid->TextMatrix(3, 0), "Finiquito simple");
    EXPECT_EQ(f.Grid->TextMatrix(3, 1), "Finiquito");
    ASSERT_TRUE(DocsEditaCelda(f.Grid, 2, 0, "Contrato General"));
    ASSERT_TRUE(DocsEditaCelda(f.Grid, 4, 0, "Vacaciones"));
    ASSERT_TRUE(DocsEligeCelda(f.Grid, 4, 1, "Certificado de Vacaciones"));
    f.Grid->SetTextMatrix(4, 2, "b.rtf");
    f.Grid->SetRow(1);
    TestDialogs().answer(MsgResult::Yes);
    f.bt_Del->click();
    // Deletion only hides the row by setting its height to 0. Later rows keep their numbers, and
    // the delete reaches the table only when Aceptar succeeds.
    EXPECT_EQ(f.Grid->RowHeight(1), 0);
  };
  {
    // A failing statement: nothing stored, rows and flags kept.
    DocsRechaza("TipoDoc", "INSERT", isPg());
    FrmPlantillasDocs f(false);
    prepara(f);
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);
    EXPECT_FALSE(f.Aceptar());
    EXPECT_EQ(TestDialogs().messages().size(), 1);
    // The rename and the delete were rolled back together with the failed insert, so all three
    // original rows are still there unchanged.
    EXPECT_EQ(Cuenta("1=1"), 3);
    EXPECT_EQ(Cuenta("Nombre='Contrato'"), 1);
    EXPECT_EQ(Cuenta("Nombre='Anexo'"), 1);
    // The new row keeps its "I" flag, so the second Aceptar on the same window inserts it again.
    EXPECT_EQ(f.Grid->TextMatrix(4, FrmPlantillasDocs::kColFlag), "I");
    ExecOk(isPg() ? "DROP TRIGGER docs_tr_tipodoc_insert ON TipoDoc" : "DROP TRIGGER docs_tr_tipodoc_insert");
    ASSERT_TRUE(f.Aceptar());
  }
  // Three rows remain: three stored, minus Anexo, plus Vacaciones. "Certificado de Vacaciones" is
  // stored as TipoDocRTF 3.
  EXPECT_EQ(Cuenta("1=1"), 3);
  EXPECT_EQ(Cuenta("Nombre='Anexo'"), 0);
  EXPECT_EQ(Cuenta("Nombre='Contrato General' AND FileRTF='a.rtf' AND TipoDocRTF=1"), 1);
  EXPECT_EQ(Cuenta("Nombre='Vacaciones' AND FileRTF='b.rtf' AND TipoDocRTF=3"), 1);
}

TEST_P(FrmPlantillasDocsTest, WithoutPrivilegeOneNothingIsEditedNorSaved) {
  if (IsSkipped()) return;
  ExecOk("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Contrato', 'a.rtf', 1)");
  // With only these two rights the window opens read-only. Viewing and editing a template's file
  // stay enabled.
  gPrivilegios = PrivIngRemun | PrivAdmEmpleados;
  FrmPlantillasDocs f(false);
  EXPECT_FALSE(f.bt_Aceptar->isEnabled());
  EXPECT_FALSE(f.bt_Del->isEnabled());
  EXPECT_TRUE(f.Bt_ViewDoc->isEnabled());
  EXPECT_TRUE(f.Bt_EditDoc->isEnabled());
  DocsMuestra(f.Grid);
  EXPECT_EQ(f.Grid->EditCell(1, 0), FEd3Grid::EditNone);
  // The change and its "U" flag are forced past the grid so that Aceptar's own rights check is
  // reached. It refuses and stores nothing.
  f.Grid->SetTextMatrix(1, 0, "Cambiado");
  f.Grid->SetTextMatrix(1, FrmPlantillasDocs::kColFlag, "U");
  TestDialogs().answer(MsgResult::Ok);
  EXPECT_FALSE(f.Aceptar());
  EXPECT_EQ(TestDialogs().messages(), QStringList{QString::fromUtf8(kMsgSinPrivGrabar)});
  EXPECT_EQ(Cuenta("Nombre='Contrato'"), 1);
  f.Grid->SetRow(1);
  TestDialogs().answer(MsgResult::Ok);
  f.Eliminar();
  // Eliminar refuses as well, so the row keeps its height.
  EXPECT_NE(f.Grid->RowHeight(1), 0);
}

TEST_P(FrmPlantillasDocsTest, ViewDocumentShowsEveryFieldAsItsTag) {
  if (IsSkipped()) return;
  ASSERT_TRUE(QFile::copy(FixturePath("docs/contrato.rtf"), PlantillasDir(false) + "contrato.rtf"));
  ExecOk("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Contrato', 'contrato.rtf', 1)");
  ExecOk("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Perdido', 'perdido.rtf', 1)");
  // The opening command is ProcesadorFalso, which leaves the document it received as recibido.rtf.
  // EsperaArchivo waits for that file to appear.
  gExtInfoRtf.OpenCmd = ProcesadorFalso(root());
  gExtInfoRtf.Ext = ".rtf";
  FrmPlantillasDocs f(false);
  f.Grid->SetRow(1);
  f.Bt_ViewDoc->click();
  ASSERT_TRUE(EsperaArchivo(root() + "/recibido.rtf"));
  const QByteArray doc = LeeArchivo(root() + "/recibido.rtf");
  EXPECT_TRUE(doc.contains("Trabajador: <nombrecompleto>, RUT <rut> # ficha")) << doc.constData();
  EXPECT_TRUE(doc.contains("Cargo: <cargo>"));
  f.Grid->SetRow(2);
  TestDialogs().answer(MsgResult::Ok);
  f.Bt_ViewDoc->click();
  // The second row names a file absent from the general folder. Viewing it gives a message with
  // the full path instead of opening anything.
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"El archivo " + PlantillasDir(false) + "perdido.rtf no existe."});
}

// This instantiates the parameterized tests over the database engines; isPg() tells them apart
// inside a test.
ZDR_INSTANTIATE_DB_ENGINES(FrmPlantillasDocsTest);

}  // namespace
