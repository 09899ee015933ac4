// Pictures of "Valores mensuales" after a month's UTM is changed and of the
// holidays window, on a new database with the shipped legal values, written
// when ZDR_SCREENSHOT_DIR names a folder, to look at them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "FrmFestivos.h"
#include "FrmValMens.h"
#include "LstUtil.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

class LegalesShots : public ParamsBaseLegalTest {};

namespace {
void Foto(QWidget& w, const QString& file) {
  w.show();
  QApplication::processEvents();
  ASSERT_TRUE(w.grab().save(file)) << file.toStdString();
}
}  // namespace

TEST_P(LegalesShots, WritesPngs) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  if (engine() != DbEngine::SQLite) GTEST_SKIP() << "one picture is enough";
  QDir().mkpath(dir);
  PreparaBaseLegal(BaseLegal::Nueva);
  if (HasFatalFailure()) return;
  {
    FrmValMens f;
    LstSelItemData(f.cb_Ano, 2026);
    Foto(f, dir + "/FrmValMens-2026.png");
    TestDialogs().setAutoOk(true);
    ASSERT_TRUE(EditaCelda(f.Grid, 11, FrmValMens::cUTM, QStringLiteral("72500")));
    TestDialogs().setAutoOk(false);
    TestDialogs().answer(MsgResult::No);  // keep the month's payslips
    ASSERT_TRUE(f.SaveValMens());
  }
  {
    FrmValMens f;
    LstSelItemData(f.cb_Ano, 2026);
    Foto(f, dir + "/FrmValMens-2026-guardado.png");
  }
  for (int mes : {9, 12}) {
    FrmFestivos f;
    CbSelItemData(f.Cb_Ano, 2026);
    CbSelItemData(f.Cb_Mes, mes);
    Foto(f, dir + QStringLiteral("/FrmFestivos-2026-%1.png").arg(mes));
  }
}

ZDR_INSTANTIATE_DB_ENGINES(LegalesShots);
