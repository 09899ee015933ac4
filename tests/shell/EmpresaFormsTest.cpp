// The company entries of the main window reach their windows, as a user
// does: a new company, its options, then (closed) its deletion.
#include <QDate>

#include "AppState.h"
#include "Controls.h"
#include "EmprActual.h"
#include "FrmMain.h"
#include "MainRoutes.h"
#include "MainTestSupport.h"
#include "ShellTestSupport.h"

namespace {

class EmpresaFormsTest : public MainDbTest {};

TEST_P(EmpresaFormsTest, NewCompanyOptionsAndDeletion) {
  if (IsSkipped()) return;
  const QDate hoy = QDate::currentDate();
  today_ = hoy;
  InstallCompanyForms();
  FrmMain frm;
  ASSERT_EQ(gIdEmpresa, 0);

  // "&Nueva...": type a company and accept; it opens.
  WindowDriver drive;
  drive.On("FrmEmpresa", [](QWidget* w) {
    Ctl<TextBox>(w, "tx_Rut")->SetText("76.543.210-3");
    Ctl<TextBox>(w, "Tx_Razon")->SetText("Panadería La Espiga");
    Ctl<CommandButton>(w, "bt_Aceptar")->click();
  });
  frm.Click("ME_New");
  EXPECT_TRUE(drive.Done()) << drive.Waiting().toStdString();
  ASSERT_GT(gIdEmpresa, 0);
  const long id = gIdEmpresa;
  EXPECT_EQ(gEmprRazonSoc, "Panadería La Espiga");
  EXPECT_EQ(gAnoMesActual, hoy.year() * 100L + hoy.month());
  EXPECT_GE(Scalar(QStringLiteral("SELECT Count(*) FROM Param WHERE idEmpresa=%1").arg(id)), 35);  // its options

  // "Confi&gurar...": its options, the header with the logo on the left refused without a logo.
  bool shown = false;
  drive.On("FrmConfigEmpr", [&shown](QWidget* w) {
    shown = Ctl<CheckBox>(w, "Ck_NoFechaLiq")->Value() == 1 && Ctl<CheckBox>(w, "Ch_Rut")->Value() == 1;
    Ctl<CheckBox>(w, "ck_HExtra")->click();
    Ctl<CommandButton>(w, "bt_Ok")->click();
  });
  frm.Click("ME_Config");
  EXPECT_TRUE(drive.Done());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(gEmprOpciones.HHMM);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Codigo FROM Param WHERE idEmpresa=%1 AND Tipo='HHMM'").arg(id)), 1);

  // "&Datos Empresa...": the same company, saved again.
  drive.On("FrmEmpresa", [](QWidget* w) {
    EXPECT_TRUE(Ctl<TextBox>(w, "tx_Rut")->Locked());
    Ctl<TextBox>(w, "Tx_Giro")->SetText("Panadería");
    Ctl<CommandButton>(w, "bt_Aceptar")->click();
  });
  frm.Click("ME_Mod");
  EXPECT_TRUE(drive.Done());
  EXPECT_EQ(gIdEmpresa, id);
  EXPECT_EQ(Text(QStringLiteral("SELECT Giro FROM Empresas WHERE idEmpresa=%1").arg(id)), "Panadería");

  // Closed, "&Eliminar..." removes it.
  frm.Click("ME_Cerrar");
  ASSERT_EQ(gIdEmpresa, 0);
  drive.On("FrmListaEmpr", [](QWidget* w) {
    auto* l = Ctl<ListBox>(w, "ls_Empresas");
    ASSERT_EQ(l->ListCount(), 1);
    l->SetListIndex(0);
    TestDialogs().answer(MsgResult::Yes);
    Ctl<CommandButton>(w, "bt_Del")->click();
  });
  frm.Click("ME_Del");
  EXPECT_TRUE(drive.Done());
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empresas"), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Param WHERE idEmpresa=%1").arg(id)), 0);
  EXPECT_TRUE(TestDialogs().messages().contains("La empresa 'Panadería la Espiga' (76.543.210-3) fue eliminada."));

  // "&Abrir..." with nothing to open: the list warns and closes without a choice.
  drive.On("FrmListaEmpr", [](QWidget* w) { Ctl<CommandButton>(w, "bt_Cancel")->click(); });
  frm.Click("ME_Open");
  EXPECT_TRUE(drive.Done());
  EXPECT_EQ(gIdEmpresa, 0);
  EXPECT_TRUE(TestDialogs().messages().contains("No existen empresas."));
}

ZDR_INSTANTIATE_DB_ENGINES(EmpresaFormsTest);

}  // namespace
