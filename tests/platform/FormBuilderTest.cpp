// A form built from its control list: names, captions, limits, buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>

#include "FormBuilder.h"
#include "TestSupport.h"

namespace {
// A sample form with one control of each kind, as the forms build theirs.
struct FbSampleForm : QDialog {
  // Builds one form with every kind of control through a single FormBuilder, in on-screen order.
  // The tests below find each control by the name given here with findChild, so renaming one
  // breaks their lookups.
  FbSampleForm() {
    FormBuilder fb(this, QStringLiteral("Empresa - Configuración"), FormBuilder::ButtonsRight);
    // The limit of 12 is what the first test reads back as MaxLength. KeyFiltRut is what turns the
    // typed "k" into "K" in the Esc test.
    fb.Text(QStringLiteral("tx_Rut"), QStringLiteral("Rut:"), 12)->SetKeyFilter(KeyFiltRut);
    fb.Text(QStringLiteral("Tx_Razon"), QStringLiteral("Razón Social:"), 75)->SetText(QStringLiteral("Compañía Ñandú Ltda."));
    fb.Text(QStringLiteral("tx_Dir"), QStringLiteral("Dirección:"), 50);
    auto* region = fb.Combo(QStringLiteral("Cb_Region"), QStringLiteral("Región:"));
    region->AddItem(QStringLiteral("Región de Ñuble"));
    region->SetListIndex(0);
    // BeginRow and EndRow come in pairs: the check box and both options between them share one
    // row.
    fb.BeginRow();
    fb.Check(QStringLiteral("ck_Vigente"), QStringLiteral("Vigente"))->SetValue(1);
    fb.Option(QStringLiteral("op_Mensual"), QStringLiteral("Mensual"))->SetValue(true);
    fb.Option(QStringLiteral("op_Quincenal"), QStringLiteral("Quincenal"));
    fb.EndRow();
    // Controls added before EndFrame get the frame as their parent, so tx_CtaBanco's parentWidget
    // is Frame1.
    fb.BeginFrame(QStringLiteral("Frame1"), QStringLiteral(" Banco  "));
    fb.Text(QStringLiteral("tx_CtaBanco"), QStringLiteral("Cta:"), 15);
    fb.InlineButton(QStringLiteral("bt_GetConvenio"), QStringLiteral("Obtener Convenio"));
    fb.EndFrame();
    auto* ls = fb.List(QStringLiteral("ls_Empl"), QStringLiteral("Empleados:"), 1, true);
    for (auto t : {"(todos)", "José Muñoz", "Inés Peña"}) ls->AddItem(QString::fromUtf8(t));
    ls->setMaximumHeight(70);
    auto* tabs = fb.Tabs(QStringLiteral("Tab_Datos"));
    // Each BeginTab opens a page of the strip and needs its EndTab. The flex grid goes on page 0
    // and the editable grid on page 1, which the picture test shows with SetTab(1).
    fb.BeginTab(tabs, QStringLiteral("Remuneración"));
    auto* grid = fb.Grid(QStringLiteral("Grid"));
    // Row 0 is filled with headings after the size is set, since cells outside Rows x Cols throw.
    // Column widths are in twips, so 1800 is 120 px.
    grid->SetCols(4);
    grid->SetRows(4);
    const char* heads[] = {"Código", "Descripción", "Año", "Señal"};
    for (int c = 0; c < 4; ++c) grid->SetTextMatrix(0, c, QString::fromUtf8(heads[c]));
    grid->SetTextMatrix(1, 1, QStringLiteral("Gratificación"));
    grid->SetTextMatrix(1, 2, QStringLiteral("2024"));
    grid->SetColWidth(1, 1800);
    fb.EndTab();
    fb.BeginTab(tabs, QStringLiteral("Bonos"));
    auto* ed = fb.EdGrid(QStringLiteral("GridBonos"));
    ed->SetCols(3);
    ed->SetTextMatrix(0, 1, QStringLiteral("Bonificación"));
    fb.EndTab();
    auto* tree = fb.Tree(QStringLiteral("Tv_CCosto"), QStringLiteral("C. Costo:"));
    tree->AddNode(QString(), QStringLiteral("A"), QStringLiteral("Administración"));
    tree->AddNode(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Contabilidad y Finanzas"));
    tree->expandAll();
    tree->setMaximumHeight(60);
    fb.BeginRow();
    auto* pic = fb.Picture(QStringLiteral("Im_Logo"));
    QPixmap logo(32, 32);
    logo.fill(QColor(0, 90, 160));
    pic->SetPicture(logo);
    pic->setFixedSize(32, 32);
    auto* bar = fb.Progress(QStringLiteral("Pb_Avance"));
    bar->SetValue(40);
    fb.Lbl(QStringLiteral("la_Info"), QStringLiteral("Información: ¿Está seguro? ¡Sí!"));
    fb.EndRow();
    fb.AddTimer(QStringLiteral("Timer1"), 1000);
    // Default marks the button that Default() reports. Cancel makes it the button that
    // FormCancelButton returns and that Esc clicks.
    fb.Button(QStringLiteral("bt_Aceptar"), QStringLiteral("Aceptar"), FormBuilder::Default);
    fb.Button(QStringLiteral("bt_Cancelar"), QStringLiteral("Cancelar"), FormBuilder::Cancel);
    fb.Button(QStringLiteral("Bt_Today"), QStringLiteral("&Hoy"));
  }
};

TEST(FormBuilder, ControlsCarryTheirNamesCaptionsAndLimits) {
  FbSampleForm f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Empresa - Configuración"));
  auto* rut = f.findChild<TextBox*>(QStringLiteral("tx_Rut"));
  ASSERT_NE(rut, nullptr);
  EXPECT_EQ(rut->MaxLength(), 12);
  // Takes the second Label under the Razón box's parent widget. The index counts on Rut's caption
  // coming before it in creation order; adding a labelled control above Rut would shift it.
  auto* label = qobject_cast<QLabel*>(f.findChild<TextBox*>(QStringLiteral("Tx_Razon"))->parentWidget()->findChildren<Label*>().value(1));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("Razón Social:"));
  EXPECT_EQ(label->buddy(), f.findChild<TextBox*>(QStringLiteral("Tx_Razon")));
  auto* cta = f.findChild<TextBox*>(QStringLiteral("tx_CtaBanco"));
  ASSERT_NE(cta, nullptr);
  EXPECT_EQ(cta->parentWidget(), f.findChild<Frame*>(QStringLiteral("Frame1")));
  EXPECT_NE(f.findChild<FlexGrid*>(QStringLiteral("Grid")), nullptr);
  EXPECT_NE(f.findChild<FEd3Grid*>(QStringLiteral("GridBonos")), nullptr);
  EXPECT_NE(f.findChild<Timer*>(QStringLiteral("Timer1")), nullptr);
  EXPECT_TRUE(f.findChild<CommandButton*>(QStringLiteral("bt_Aceptar"))->Default());
  EXPECT_EQ(FormCancelButton(&f), f.findChild<CommandButton*>(QStringLiteral("bt_Cancelar")));
}

// The typed lower-case "k" ends up upper-case only through KeyFiltRut. Esc pressed in a text box
// reaches the form's Cancel button, whose Click must fire exactly once.
TEST(FormBuilder, EscClosesThroughTheCancelButtonAndFiltersWork) {
  FbSampleForm f;
  int cancelled = 0;
  QObject::connect(f.findChild<CommandButton*>(QStringLiteral("bt_Cancelar")), &CommandButton::Click,
                   [&] { ++cancelled; });
  f.show();
  // The form is made active so that the simulated keys and Esc are handled as they would be for a
  // user.
  QApplication::setActiveWindow(&f);
  auto* rut = f.findChild<TextBox*>(QStringLiteral("tx_Rut"));
  rut->setFocus();
  QTest::keyClicks(rut, QStringLiteral("7.654.321-k"));
  EXPECT_EQ(rut->Text(), QStringLiteral("7.654.321-K"));
  QTest::keyClick(rut, Qt::Key_Escape);
  EXPECT_EQ(cancelled, 1);
}

// Field rows line up with the labelled controls, lead buttons stand at the
// start of the button row, labels can fill their column and a row's stretch
// can share the free width with a box that grows.
TEST(FormBuilder, FieldRowsLeadButtonsFillingLabelsAndSharedStretch) {
  // The same layout is built twice. Only the expected label widths depend on fill; every other
  // position check holds in both passes.
  for (const bool fill : {false, true}) {
    QDialog f;
    FormBuilder fb(&f);
    fb.SetLabelsFill(fill);
    auto* nombre = fb.Text(QStringLiteral("tx_Nombre"), QStringLiteral("Nombre completo:"), 40);
    // The row's caption goes in the label column and its first control in the field column. That
    // is why tx_Rut itself is given no caption and still gets "Rut:" as its buddy.
    fb.BeginFieldRow(QStringLiteral("Rut:"));
    auto* rut = fb.Text(QStringLiteral("tx_Rut"), QString(), 12);
    auto* vigente = fb.Check(QStringLiteral("ck_Vigente"), QStringLiteral("Vigente"));
    fb.Stretch();
    fb.EndRow();
    fb.BeginFieldRow();
    auto* fono = fb.Text(QStringLiteral("tx_Fono"), QString(), 12);
    fb.Stretch(0);
    fb.EndRow();
    // Lead buttons are added before and after Aceptar, yet both must stand at the start of the
    // button row in call order, Imprimir then Copiar. Aceptar stays past the stretch.
    fb.LeadButton(QStringLiteral("bt_Imprimir"), QStringLiteral("Imprimir"));
    auto* ok = fb.Button(QStringLiteral("bt_Aceptar"), QStringLiteral("Aceptar"));
    fb.LeadButton(QStringLiteral("bt_Copiar"), QStringLiteral("Copiar"));
    // At 900 px wide there is enough free width for the stretch to push Aceptar more than 100 px
    // past Copiar.
    f.resize(900, 300);
    f.show();
    // Lets the layout run so that the x and width values read below are final.
    QApplication::processEvents();

    Label* laNombre = nullptr;
    Label* laRut = nullptr;
    // The labels have no names of their own, so they are found by their caption text.
    for (Label* l : f.findChildren<Label*>()) {
      if (l->text() == QStringLiteral("Nombre completo:")) laNombre = l;
      if (l->text() == QStringLiteral("Rut:")) laRut = l;
    }
    ASSERT_TRUE(laNombre && laRut);
    EXPECT_EQ(laRut->buddy(), rut);
    EXPECT_EQ(laRut->x(), laNombre->x());
    EXPECT_EQ(rut->x(), nombre->x()) << "the row starts in the field column";
    // Checks that Vigente starts to the right of the Rut box's last pixel, so the two never
    // overlap.
    EXPECT_GT(vigente->x(), rut->x() + rut->width() - 1);
    EXPECT_EQ(fono->x(), nombre->x());
    if (fill)
      EXPECT_EQ(laRut->width(), laNombre->width());
    else
      EXPECT_LT(laRut->width(), laNombre->width());
    // Stretch(0) leaves the growing box part of the free width; Stretch() all.
    EXPECT_GT(fono->width(), rut->width());

    auto* imprimir = f.findChild<CommandButton*>(QStringLiteral("bt_Imprimir"));
    auto* copiar = f.findChild<CommandButton*>(QStringLiteral("bt_Copiar"));
    EXPECT_EQ(imprimir->x(), laNombre->x());
    EXPECT_GT(copiar->x(), imprimir->x());
    EXPECT_GT(ok->x(), copiar->x() + copiar->width() + 100) << "the stretch stands between";
  }
}

// With ZDR_SCREENSHOT_DIR set, the sample form is saved there as a picture
// to look at (Spanish captions and accents).
TEST(FormBuilder, SampleFormPicture) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // Without the variable there is nowhere to save the pictures, so the test is skipped rather than
  // failed.
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  FbSampleForm f;
  f.resize(760, 620);
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + QStringLiteral("/sample-form.png")));
  auto* tabs = f.findChild<TabStrip*>(QStringLiteral("Tab_Datos"));
  // Switches to the Bonos page so that the editable grid is visible in the next two pictures.
  tabs->SetTab(1);
  auto* ed = f.findChild<FEd3Grid*>(QStringLiteral("GridBonos"));
  // The editable grid was built with columns only, so rows are added here before any cell is
  // written.
  ed->SetRows(4);
  ed->SetColWidth(1, 1800);
  ed->SetTextMatrix(1, 1, QStringLiteral("Colación"));
  ed->ColList(2)->AddItem(QStringLiteral("Imponible"));
  // The handler picks a text box for column 1 and an editable list for the other columns. Cell 1,1
  // therefore opens a text editor, and cell 2,2 opens column 2's list filled just above.
  ed->onBeforeEdit = [](int, int c, int& k) { k = c == 1 ? FEd3Grid::EditText : FEd3Grid::EditCombo; };
  ed->EditCell(1, 1);
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + QStringLiteral("/sample-form-tab2.png")));
  ed->EditCell(2, 2);
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + QStringLiteral("/sample-form-tab2-list.png")));
}
}  // namespace
