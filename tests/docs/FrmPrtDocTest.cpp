// The document dialog: the templates of the kind, general or the company's,
// a missing file, the all-files answer (ids 7 and 12345, either catalogue)
// with its description filter, and "Ver documento" merging the employee.
#include <gtest/gtest.h>

#include "DocsTestSupport.h"
#include "Fechas.h"
#include "FrmPrtDoc.h"
#include "TipoDocs.h"

namespace {

// contrato.rtf sits in both folders. The general catalogue holds kind 5 with ids 7 and 12345, and
// kind 1 with ids 20 to 22. The company catalogue holds company 3's ids 7, 12345 and 31, and
// company 4's id 30.
class FrmPrtDocTest : public DocsDbTest {
 protected:
  void SetUp() override {
    DocsDbTest::SetUp();
    if (IsSkipped()) return;
    // Messages are dismissed automatically, so tests only read what was shown.
    TestDialogs().setAutoOk(true);
    QDir().mkpath(PlantillasDir(true));
    for (const QString& d : {PlantillasDir(false), PlantillasDir(true)})
      ASSERT_TRUE(QFile::copy(FixturePath("docs/contrato.rtf"), d + "contrato.rtf"));
    ExecOk("INSERT INTO TipoDoc (idTipoDoc, Nombre, FileRTF, TipoDocRTF) VALUES (7, 'Anticipo simple', "
           "'contrato.rtf', 5)");
    ExecOk("INSERT INTO TipoDoc (idTipoDoc, Nombre, FileRTF, TipoDocRTF) VALUES (12345, 'Anticipo detallado', "
           "'contrato.rtf', 5)");
    ExecOk("INSERT INTO TipoDoc (idTipoDoc, Nombre, FileRTF, TipoDocRTF) VALUES (20, 'Contrato general', "
           "'contrato.rtf', 1)");
    ExecOk("INSERT INTO TipoDoc (idTipoDoc, Nombre, FileRTF, TipoDocRTF) VALUES (21, 'Contrato perdido', "
           "'perdido.rtf', 1)");
    // This kind-1 row, whose file is "x", is not among the two contract templates the first test
    // expects to be listed.
    ExecOk("INSERT INTO TipoDoc (idTipoDoc, Nombre, FileRTF, TipoDocRTF) VALUES (22, 'Sin archivo', 'x', 1)");
    ExecOk("INSERT INTO TipoDocEmp (idTipoDoc, Nombre, FileRTF, TipoDocRTF, idEmpresa) VALUES (7, 'Anticipo empresa', "
           "'contrato.rtf', 5, 3)");
    ExecOk("INSERT INTO TipoDocEmp (idTipoDoc, Nombre, FileRTF, TipoDocRTF, idEmpresa) VALUES (12345, 'Anticipo "
           "empresa 2', 'contrato.rtf', 5, 3)");
    // This template belongs to company 4, so company 3's list never shows it.
    ExecOk("INSERT INTO TipoDocEmp (idTipoDoc, Nombre, FileRTF, TipoDocRTF, idEmpresa) VALUES (30, 'Contrato de "
           "otra', 'contrato.rtf', 1, 4)");
    ExecOk("INSERT INTO TipoDocEmp (idTipoDoc, Nombre, FileRTF, TipoDocRTF, idEmpresa) VALUES (31, 'Contrato solo "
           "general', 'solo-general.rtf', 1, 3)");
    // solo-general.rtf is copied only to the general folder. Company 3's template 31 therefore is
    // not found in the company folder.
    QFile::copy(FixturePath("docs/contrato.rtf"), PlantillasDir(false) + "solo-general.rtf");
    // These rows give company 3 two descriptions in 202603: Bono, and Quincena, which appears
    // twice. The query groups them into two rows, so cb_Descrip holds "(todas)" plus two entries.
    ExecOk("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Descrip, Monto) VALUES (3, 202603, 41, 'Quincena', 100)");
    ExecOk("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Descrip, Monto) VALUES (3, 202603, 42, 'Quincena', 100)");
    ExecOk("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Descrip, Monto) VALUES (3, 202603, 41, 'Bono', 50)");
  }
  static QStringList Lista(const FrmPrtDoc& d) {
    QStringList l;
    for (int i = 0; i < d.Cb_RTFDoc->ListCount(); ++i) l << d.Cb_RTFDoc->List(i);
    return l;
  }
  static int Item(const FrmPrtDoc& d, const QString& text) { return d.Cb_RTFDoc->findText(text); }
  // The query returns each description with its largest idAnticip, sorted by description. That
  // puts Bono at item 1 and Quincena at item 2.
  const QString qry_ =
      "SELECT Descrip, Max(idAnticip) FROM Anticipos WHERE idEmpresa=3 And AnoMes=202603 GROUP BY Descrip ORDER BY "
      "Descrip";
};

TEST_P(FrmPrtDocTest, KindsAndTheCompanyBox) {
  if (IsSkipped()) return;
  FrmPrtDoc d;
  d.Prepara("Rojas Díaz, Ana", 41, 202603, kTipoDocContrato, true, QString());
  EXPECT_EQ(d.windowTitle(), "Imprimir Contrato");
  EXPECT_EQ(d.lb_Empleado->Caption(), "Rojas Díaz, Ana");
  EXPECT_FALSE(d.Fr_All->isVisibleTo(&d));
  EXPECT_EQ(Lista(d), QStringList({"Contrato general", "Contrato perdido"}));
  EXPECT_EQ(d.Cb_RTFDoc->ListIndex(), -1);
  EXPECT_TRUE(d.bt_Ok->isEnabled());
  // Checking the company box reloads the list from company 3's kind-1 templates, which leaves only
  // template 31.
  d.ck_bEmpr->SetValue(1);
  EXPECT_EQ(Lista(d), QStringList({"Contrato solo general"}));
  // A company template whose file lies only in the general folder.
  d.Cb_RTFDoc->SetListIndex(0);
  TestDialogs().clearShown();
  d.Ok();
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"Documento " + PlantillasDir(true) + "solo-general.rtf no encontrado."});
  // A missing file gives Resultado 0.
  EXPECT_EQ(d.Resultado(), 0);
  // Nothing chosen: nothing happens.
  d.Cb_RTFDoc->SetListIndex(-1);
  TestDialogs().clearShown();
  d.Ok();
  EXPECT_TRUE(TestDialogs().messages().isEmpty());

  // Kind 2 has no templates in either catalogue, so the list is empty and Ok is disabled.
  FrmPrtDoc s;
  s.Prepara("X", 41, 202603, 2, true, QString());
  EXPECT_EQ(s.windowTitle(), "Imprimir Finiquito");
  EXPECT_TRUE(Lista(s).isEmpty());
  EXPECT_FALSE(s.bt_Ok->isEnabled());
}

TEST_P(FrmPrtDocTest, AllFilesAnswersWithEitherMarkAndTheDescription) {
  if (IsSkipped()) return;
  struct Caso {
    bool empresa;
    QString plantilla;
    int32_t id;
    int descripcion;  // item of cb_Descrip: 0 "(todas)"
    QString filtro;
  } casos[] = {
      {false, "Anticipo simple", 7, 0, "\r*"},
      {false, "Anticipo detallado", 12345, 1, "Bono"},
      {true, "Anticipo empresa", 7, 2, "Quincena"},
      {true, "Anticipo empresa 2", 12345, 0, "\r*"},
  };
  // Checking Ck_GenAll enables cb_Descrip and renames Ok. Ok's result decodes into the template id
  // and the catalogue flag. "(todas)" comes back as the filter "\r*", and any other item comes
  // back as its text.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.plantilla.toStdString());
    FrmPrtDoc d;
    d.Prepara("Rojas Díaz, Ana", 41, 202603, kTipoDocAnticipo, false, qry_);
    EXPECT_EQ(d.windowTitle(), "Imprimir Certificado de Anticipo");
    EXPECT_TRUE(d.Fr_All->isVisibleTo(&d));
    EXPECT_TRUE(d.cb_Descrip->isVisibleTo(&d));
    ASSERT_EQ(d.cb_Descrip->ListCount(), 3);
    EXPECT_EQ(d.cb_Descrip->List(0), "(todas)");
    EXPECT_FALSE(d.cb_Descrip->isEnabled());
    d.ck_bEmpr->SetValue(c.empresa ? 1 : 0);
    d.Ck_GenAll->SetValue(1);
    EXPECT_EQ(d.bt_Ok->Caption(), "Generar Archivos");
    EXPECT_TRUE(d.cb_Descrip->isEnabled());
    d.cb_Descrip->SetListIndex(c.descripcion);
    d.Cb_RTFDoc->SetListIndex(Item(d, c.plantilla));
    d.Ok();
    int32_t id = 0;
    // emp starts opposite to the expected value, so the check proves that the decoder sets it.
    bool emp = !c.empresa;
    ASSERT_TRUE(DecodTodosArchivos(d.Resultado(), id, emp));
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(emp, c.empresa);
    EXPECT_EQ(d.Descripcion(), c.filtro);
  }
  // Without a description query the list stays hidden and the filter given comes back.
  FrmPrtDoc d;
  d.Prepara("X", 41, 202603, kTipoDocAnticipo, false, QString());
  EXPECT_FALSE(d.cb_Descrip->isVisibleTo(&d));
  d.Ck_GenAll->SetValue(1);
  // Unchecking Ck_GenAll restores the "Ver documento" caption.
  d.Ck_GenAll->SetValue(0);
  EXPECT_EQ(d.bt_Ok->Caption(), "Ver documento");
}

TEST_P(FrmPrtDocTest, ViewDocumentMergesTheEmployee) {
  if (IsSkipped()) return;
  // Employee 41 of company 3 carries the names and job title that the contract fields must take.
  ExecOk("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Nombres, ApPaterno, ApMaterno, Cargo, FIngreso, Indefinido, "
         "Activo) VALUES (41, 3, '12345678', 'ANA', 'ROJAS', 'DÍAZ', 'Panadera', 43845, 1, 1)");
  gExtInfoRtf.OpenCmd = ProcesadorFalso(root());
  gExtInfoRtf.Ext = ".rtf";
  SetDocField("<ndiasvacaciones>", "viejo");
  FrmPrtDoc d;
  d.Prepara("Rojas Díaz, Ana", 41, 202603, kTipoDocContrato, true, QString());
  d.Cb_RTFDoc->SetListIndex(Item(d, "Contrato general"));
  d.Ok();
  EXPECT_EQ(d.Resultado(), 0);
  ASSERT_TRUE(EsperaArchivo(root() + "/argumento.txt"));
  const QByteArray doc = LeeArchivo(root() + "/recibido.rtf");
  // The literal is split after \xcd so that the hex escape ends there and does not take the
  // following "A" as another hex digit.
  EXPECT_TRUE(doc.contains("Trabajador: ANA ROJAS D\xcd" "AZ")) << doc.constData();
  EXPECT_TRUE(doc.contains("Cargo: Panadera"));
  // The clear flag emptied the earlier certificate value.
  for (int i = 0; i < gCamposDocN; ++i) {
    if (gCamposDoc[size_t(i)].Tag == "<ndiasvacaciones>") EXPECT_EQ(gCamposDoc[size_t(i)].Valor, "");
  }
}

ZDR_INSTANTIATE_DB_ENGINES(FrmPrtDocTest);

}  // namespace
