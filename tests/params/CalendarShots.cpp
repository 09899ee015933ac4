// Pictures of the holidays and unions windows with data, written when
// ZDR_SCREENSHOT_DIR names a folder, to look at them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "Fechas.h"
#include "FrmFestivos.h"
#include "FrmSindicat.h"
#include "LstUtil.h"
#include "ParamsTestSupport.h"
#include "TestSupport.h"

// The fixture adds nothing of its own: the database, the company helpers and the skip check all
// come from ParamsDbTest.
class CalendarShots : public ParamsDbTest {};

namespace {
// Showing the window and then processing pending events lets Qt lay it out and paint it before
// grab() renders it. A failed save fails the test and prints the file name.
void GuardaCaptura(QWidget& w, const QString& file) {
  w.show();
  QApplication::processEvents();
  ASSERT_TRUE(w.grab().save(file)) << file.toStdString();
}
}  // namespace

TEST_P(CalendarShots, WritesPngs) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  // The pictures show only the windows, so one engine is enough and every other engine skips.
  if (engine() != DbEngine::SQLite) GTEST_SKIP() << "one picture is enough";
  QDir().mkpath(dir);
  AbreEmpresa(7, 202603);
  // The 20th and the 29th of June 2025 are stored as day serials, so the June calendar opens with
  // two stored holidays.
  for (int d : {20, 29}) ExecOk(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(2025, 6, d)));
  {
    FrmFestivos f;
    CbSelItemData(f.Cb_Ano, 2025);
    CbSelItemData(f.Cb_Mes, 6);
    // Double-clicking row 3, column 2 (Tuesday 10 June) marks a day that is not stored, so the
    // picture also shows an unsaved mark.
    f.Grid->SelectCell(3, 2);
    emit f.Grid->DblClick();
    GuardaCaptura(f, dir + "/FrmFestivos.png");
  }
  // Two unions for company 7 are inserted, one of them with non-ASCII letters in its name, so the
  // picture shows how they are drawn.
  ExecOk("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (7, 12345678, 1, "
         "'Sindicato de Trabajadores N° 1')");
  ExecOk("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (7, 7654321, 3, "
         "'Sindicato Interempresa Ñandú')");
  {
    // Each window lives in its own block, so the holidays window is destroyed before the unions
    // window is built.
    FrmSindicat f;
    GuardaCaptura(f, dir + "/FrmSindicat.png");
  }
}

ZDR_INSTANTIATE_DB_ENGINES(CalendarShots);
