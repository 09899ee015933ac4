// The merge-field list: 76 fields under 5 section heads in table order; a
// click copies a field's tag, a head or a filler row nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "CamposDoc.h"
#include "FrmFieldDocum.h"
#include "TestSupport.h"

namespace {

class FrmFieldDocumTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    InitCamposPlantilla();
  }
};

TEST_F(FrmFieldDocumTest, FieldsUnderTheirHeadsAndTheClickCopy) {
  FrmFieldDocum f;
  EXPECT_EQ(f.windowTitle(), "Campos para plantillas en formato RTF");
  EXPECT_EQ(f.Grid->TextMatrix(0, 0), "Campo");
  EXPECT_EQ(f.Grid->TextMatrix(0, 1), "Descripción");
  int campos = 0;
  QStringList cabezas;
  int filaFiniquito = -1, filaTot = -1;
  for (int r = 1; r < f.Grid->Rows(); ++r) {
    const QString c0 = f.Grid->TextMatrix(r, 0), c1 = f.Grid->TextMatrix(r, 1);
    if (c0.startsWith('<')) ++campos;
    if (c0.isEmpty() && !c1.isEmpty()) cabezas << c1;
    if (c1 == "Finiquito" && c0.isEmpty()) filaFiniquito = r;
    if (c0 == "<totfiniquito>") filaTot = r;
  }
  EXPECT_EQ(campos, 76);
  EXPECT_EQ(cabezas, QStringList({"Datos del trabajador(a)", "Datos Mensuales", "Certificado Vacaciones",
                                  "Anticipos y Préstamos", "Finiquito"}));
  EXPECT_EQ(f.Grid->TextMatrix(1, 0), "<diahoy>");
  ASSERT_GT(filaTot, 0);
  ASSERT_GT(filaFiniquito, 0);
  EXPECT_TRUE(f.Ck_Copy->Value() == 1);

  QApplication::clipboard()->setText("antes");
  f.ClickFila(filaFiniquito);
  EXPECT_EQ(QApplication::clipboard()->text(), "antes");
  f.ClickFila(filaTot);
  EXPECT_EQ(QApplication::clipboard()->text(), "<totfiniquito>");
  // A grid taller than its fields is filled with blank rows: a click on one
  // copies nothing.
  f.Grid->resize(f.Grid->width(), 4000);  // pixels: far more than its rows need
  f.FillGrid();
  ASSERT_GT(f.Grid->Rows(), campos + 6);
  EXPECT_TRUE(f.Grid->TextMatrix(f.Grid->Rows() - 1, 0).isEmpty());
  QApplication::clipboard()->setText("antes");
  f.ClickFila(f.Grid->Rows() - 1);
  EXPECT_EQ(QApplication::clipboard()->text(), "antes");
  // Unchecked: a click copies nothing; checking it again tells how to use it.
  f.Ck_Copy->SetValue(0);
  QApplication::clipboard()->setText("antes");
  f.ClickFila(filaTot);
  EXPECT_EQ(QApplication::clipboard()->text(), "antes");
  TestDialogs().answer(MsgResult::Ok);
  f.Ck_Copy->SetValue(1);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Haga clic sobre el campo deseado y péguelo en el documento."});
  // "Copiar": the whole list under its title.
  f.bt_Copy->click();
  const QString todo = QApplication::clipboard()->text();
  EXPECT_TRUE(todo.startsWith("Campos del Contrato\r\nCampo\tDescripción")) << todo.left(60).toStdString();
  EXPECT_TRUE(todo.contains("<totfiniquito>\t"));
}

}  // namespace
