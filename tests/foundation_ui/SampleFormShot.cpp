// Renders a sample form with the picker and the common controls into PNG
// files when ZDR_SCREENSHOT_DIR names a folder, to look at labels and accents.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include "Controls.h"
#include "FechaTxt.h"
#include "FrmCalendar.h"
#include "FrmInputText.h"
#include "ListasForm.h"
#include "TestSupport.h"
#include "TxtCtl.h"

// Adds nothing to DataRootTest.
class SampleFormShot : public DataRootTest {};

TEST_F(SampleFormShot, WritesPngs) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // Without the variable the test is skipped, so ordinary runs write no files.
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);

  QWidget form;
  form.setWindowTitle(QStringLiteral("Datos del Empleado"));
  // The positions below fit inside 7200 by 4200, so CtlMove takes the same twip units that are
  // converted here.
  form.resize(TwipsToPx(7200), TwipsToPx(4200));
  auto* fr = new Frame("Fr_Datos", QStringLiteral("Identificación"), &form);
  CtlMove(fr, 120, 120, 6900, 2700);
  new Label("la_Nombre", QStringLiteral("Nombre"), fr);
  // The label is found by its object name because the new Label is not kept in a variable.
  CtlMove(fr->findChild<Label*>("la_Nombre"), 120, 360, 1500, 285);
  auto* tx = new TextBox("tx_Nombre", fr);
  CtlMove(tx, 1700, 330, 3000, 315);
  // Accented letters and Ñ, to see how text and labels render them.
  tx->SetText(QStringLiteral("José Ñúñez Peña"));
  new Label("la_FecIng", QStringLiteral("Fecha Ingreso"), fr);
  CtlMove(fr->findChild<Label*>("la_FecIng"), 120, 780, 1500, 285);
  auto* fec = new TextBox("tx_FecIngreso", fr);
  CtlMove(fec, 1700, 750, 1500, 315);
  // SetDateTxt takes a day number, so the date is converted first.
  SetDateTxt(fec, DateToDayNum(QDate(2024, 3, 5)));
  auto* cb = new ComboBox("cb_Region", fr);
  CtlMove(cb, 1700, 1170, 3000, 315);
  cb->AddItem(QStringLiteral("Región de Valparaíso"));
  cb->SetListIndex(0);
  auto* ck = new CheckBox("ck_Pensionado", QStringLiteral("Pensionado (sí/no)"), fr);
  CtlMove(ck, 1700, 1590, 3000, 285);
  auto* op = new OptionButton("op_Mensual", QStringLiteral("Remuneración mensual"), fr);
  CtlMove(op, 1700, 1950, 3000, 285);
  op->SetValue(true);
  auto* ls = new ListBox("ls_CCosto", &form, 1);
  CtlMove(ls, 120, 2940, 3000, 1100);
  ls->AddItem(QStringLiteral("(todos)"));
  ls->AddItem(QStringLiteral("Administración"));
  ls->AddItem(QStringLiteral("Producción"));
  auto* bt = new CommandButton("bt_Cerrar", QStringLiteral("Cerrar"), &form);
  CtlMove(bt, 5700, 3600, 1200, 375);
  auto* bg = new CommandButton("bt_Grabar", QStringLiteral("Grabar"), &form);
  CtlMove(bg, 4400, 3600, 1200, 375);
  form.show();
  // The picture shows the form with its controls disabled.
  EnableFormCtrls(&form, false);
  // Lets layout and painting finish before grab().
  QApplication::processEvents();
  ASSERT_TRUE(form.grab().save(dir + "/sample-form.png"));

  FrmCalendar cal;
  long date = DateToDayNum(QDate(2024, 9, 18));
  // SelDate does not return until the dialog closes, so the capture is queued with a zero timer:
  // it runs inside the dialog's event loop, grabs, and reject() ends SelDate.
  QTimer::singleShot(0, &cal, [&cal, dir] {
    QApplication::processEvents();
    cal.grab().save(dir + "/calendar.png");
    cal.reject();
  });
  cal.SelDate(date);

  FrmCalendar today;
  // A day number of 0, saved as the today picture.
  long hoy = 0;
  QTimer::singleShot(0, &today, [&today, dir] {
    QApplication::processEvents();
    today.grab().save(dir + "/calendar-today.png");
    today.reject();
  });
  today.SelDate(hoy);

  FrmInputText it;
  QString text = QStringLiteral("Observación: el trabajador solicitó vacaciones en época de año nuevo.");
  // Same pattern for the text editor: FEdit returns after the queued reject().
  QTimer::singleShot(0, &it, [&it, dir] {
    QApplication::processEvents();
    it.grab().save(dir + "/input-text.png");
    it.reject();
  });
  it.FEdit(QStringLiteral("Observaciones"), text, 300);
}
