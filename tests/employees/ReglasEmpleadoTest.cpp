// The old-regime rate proposal, and the choice and text-field rules of the
// personal file as the user meets them.
#include <QDir>

#include "EmplTestSupport.h"
#include "RegAntiguo.h"

namespace {

TEST(TasaRegAntTest, PropuestaDeLaTasaDeLaExCaja) {
  struct C {
    const char* nombre;
    const char* key;
    const char* cod;
    long mutual, ccaf;
    double porcCaja;
    const char* texto;
    const char* resumen;
    bool excede;
  } casos[] = {
      {"fondo 0901 con mutual y caja al 0,6 %", "5", "0901", 2, 4, 0.006, "18,84",
       "Total : 29,790%\r\nmenos: 3,000% Seg. Ces.\r\nmenos: 0,950% Seg. Acc.\r\nmenos: 6,400% Salud\r\nmenos: 0,600% CCAF",
       false},
      {"otro fondo sin mutual ni caja", "6", "0701", 0, 0, 0, "22,79", "Total : 29,790%\r\nmenos: 7,000% Salud", false},
      {"S.S.S. con mutual", "-2", "", 2, 0, 0, "15,84",
       "Total : 26,790%\r\nmenos: 3,000% Seg. Ces.\r\nmenos: 0,950% Seg. Acc.\r\nmenos: 7,000% Salud", false},
      {"fondo 0902", "7", "0902", 0, 0, 0, "19,79", "Total : 29,790%\r\nmenos: 3,000% Seg. Ces.\r\nmenos: 7,000% Salud",
       false},
      {"caja al 7 %", "6", "", 0, 3, 0.07, "22,79", "Total : 29,790%\r\nmenos: 0,000% Salud\r\nmenos: 7,000% CCAF", false},
      {"caja sobre 7 %", "6", "", 0, 3, 0.08, "14,79", "Total : 29,790%\r\nmenos: 7,000% Salud\r\nmenos: 8,000% CCAF", true},
      {"nada elegido", "-1", "", 0, 0, 0, "22,79", "Total : 29,790%\r\nmenos: 7,000% Salud", false},
  };
  for (const auto& c : casos) {
    const TasaRegAnt t = CalcTasaRegAnt(c.key, c.cod, c.mutual, c.ccaf, c.porcCaja);
    EXPECT_EQ(t.texto, QString::fromUtf8(c.texto)) << c.nombre;
    EXPECT_EQ(t.resumen, QString::fromUtf8(c.resumen)) << c.nombre;
    EXPECT_EQ(t.cajaExcede, c.excede) << c.nombre;
  }
}

class ReglasEmpleadoTest : public EmplDbTest {};

TEST_P(ReglasEmpleadoTest, LaExCajaProponeLaTasaConSuMensaje) {
  if (IsSkipped()) return;
  // Inserting a single ex-caja row with CodPrevired 0901 makes it the last list item, and it
  // matches the first table case above: 29,79 − 3 − 0,95 − 6,4 − 0,6 = 18,84.
  ExecSql(conn(), "INSERT INTO ExCajasReg (ExCajaReg, CodPrevired) VALUES ('EMPART', '0901')");
  // These globals feed CalcTasaRegAnt the same mutual 2, CCAF 4 and 0,6 % caja as the 0901 table
  // case, so both tests expect the same 18,84.
  gRegAnoMesEmpr.idMutual = 2;
  gRegAnoMesEmpr.idCCAF = 4;
  gRegAnoMesEmpr.PorcCaja = 0.006f;
  FrmEmpleado f;
  // The lambda is handed to Mientras before FNew, and FNew is the call that opens the form, so
  // every check below runs while the form is open.
  Mientras(f, [&] {
    f.Op_Regimen[1]->SetValue(true);
    EXPECT_EQ(f.mRegimen, 1);
    EXPECT_EQ(LstCurItemDataDef(f.cb_Isapre, -1), 1);  // FONASA
    EXPECT_FALSE(f.tx_PorcRegAnt->Locked());
    EXPECT_TRUE(Dlg().textos.isEmpty());  // the blank fund: no message
    f.Cb_ExCajaReg->SetListIndex(f.Cb_ExCajaReg->ListCount() - 1);
    EXPECT_EQ(f.tx_PorcRegAnt->Text(), QStringLiteral("18,84"));
    // Vio matches the start of the shown text, so only the first summary line after the proposal
    // is compared.
    EXPECT_TRUE(Dlg().Vio(QStringLiteral("El 18,84% es sólo un porcentaje propuesto, debe verificarlo en el sitio web del "
                                         "IPS, porque es diferente para cada Ex Caja.\r\nTotal : 29,790%")));
    // Going back to regime 0 must undo everything regime 1 set up: the rate is emptied and locked,
    // and the ex-caja list is disabled.
    f.Op_Regimen[0]->SetValue(true);
    EXPECT_EQ(f.tx_PorcRegAnt->Text(), QString());
    EXPECT_TRUE(f.tx_PorcRegAnt->Locked());
    EXPECT_FALSE(f.Cb_ExCajaReg->isEnabled());
  });
  f.FNew();
}

TEST_P(ReglasEmpleadoTest, ReglasDeLasElecciones) {
  if (IsSkipped()) return;
  struct C {
    const char* nombre;
    // Stored in gAnoMesActual as year × 100 + month, the same yyyymm form as 201712 and 201801
    // below.
    long anoMes;  // 0: the current month
    std::function<void(FrmEmpleado&)> hace;
    std::function<void(FrmEmpleado&)> revisa;
    // nullptr skips the message check; a non-null text must have been shown by the time FNew
    // returns.
    const char* mensaje;
  };
  const std::vector<C> casos = {
      {"chilena que no cotiza", 0, [](FrmEmpleado& f) { LstSelItemData(f.Cb_Nacionalidad, 16); },
       [](FrmEmpleado& f) {
         EXPECT_EQ(f.cb_Isapre->Text(), QStringLiteral("(sin Salud)"));
         EXPECT_EQ(f.cb_AFP->Text(), QStringLiteral("(sin AFP)"));
         EXPECT_EQ(LstCurItemDataDef(f.Cb_SegCes, -1), 6);
         EXPECT_EQ(f.Cb_Nacionalidad->toolTip(), QStringLiteral("Permite no cotizar Salud, AFP o Seguro Cesantía."));
       },
       "ATENCIÓN\r\nEsta opción sólo debería utilizarse si el trabajador ya cotiza por el tope en otro trabajo."},
      {"extranjera sin SIS", 0, [](FrmEmpleado& f) { LstSelItemData(f.Cb_Nacionalidad, 3); },
       [](FrmEmpleado& f) {
         EXPECT_EQ(f.Cb_Nacionalidad->toolTip(),
                   QStringLiteral("No cotiza SIS y permite no cotizar Salud, AFP o Seguro Cesantía."));
       },
       "ATENCIÓN\r\nUsted debería revisar lo que indica la ley n° 18156"},
      {"AFP recaudadora con y sin AFP", 0,
       [](FrmEmpleado& f) {
         // Seguro de Cesantía item data 1 is what enables Cb_AFPRec. Picking an AFP afterwards
         // must disable Cb_AFPRec again and reset it to index 0.
         LstSelItemData(f.Cb_SegCes, 1);
         EXPECT_TRUE(f.Cb_AFPRec->isEnabled());
         f.Cb_AFPRec->SetListIndex(1);
         f.cb_AFP->SetListIndex(1);
       },
       [](FrmEmpleado& f) {
         EXPECT_FALSE(f.Cb_AFPRec->isEnabled());
         EXPECT_EQ(f.Cb_AFPRec->ListIndex(), 0);
       },
       nullptr},
      {"casa particular", 0,
       [](FrmEmpleado& f) {
         // Checking casa particular after profesor must clear profesor and agrícola, and it forces
         // Seguro de Cesantía item data 1 and a rate of 1,11.
         f.ck_Profe->SetValue(1);
         f.ck_TrCasaPart->SetValue(1);
       },
       [](FrmEmpleado& f) {
         EXPECT_EQ(f.ck_Profe->Value(), 0);
         EXPECT_EQ(f.Ck_TrAgricola->Value(), 0);
         EXPECT_EQ(LstCurItemDataDef(f.Cb_SegCes, -1), 1);
         EXPECT_EQ(f.tx_TasaIndemTE->Text(), QStringLiteral("1,11"));
       },
       nullptr},
      {"sueldo patronal antes de 2018", 201712, [](FrmEmpleado& f) { f.Ck_Patronal->SetValue(1); },
       [](FrmEmpleado& f) {
         EXPECT_TRUE(f.Ck_SegAccPat->isEnabled());
         EXPECT_EQ(f.Ck_SegAccPat->Value(), 0);
         EXPECT_TRUE(f.mPatronalClick);
         // Unchecking Patronal must disable the accident-insurance box again.
         f.Ck_Patronal->SetValue(0);
         EXPECT_FALSE(f.Ck_SegAccPat->isEnabled());
       },
       "Recuerde que los sueldos patronales deberían declararse como Independientes"},
      {"sueldo patronal desde 2018", 201801, [](FrmEmpleado& f) { f.Ck_Patronal->SetValue(1); },
       [](FrmEmpleado& f) { EXPECT_EQ(f.Ck_SegAccPat->Value(), 1); }, nullptr},
      {"pensionado con invalidez total", 0,
       [](FrmEmpleado& f) {
         f.Ck_Pension->SetValue(1);
         // Picking TipoDiscap item data 2 while pensioned is refused: the list falls back to item
         // data 0 and a message is shown.
         LstSelItemData(f.cb_TipoDiscap, 2);
       },
       [](FrmEmpleado& f) { EXPECT_EQ(LstCurItemDataDef(f.cb_TipoDiscap, -1), 0); },
       "Si está Pensionado no puede tener pensión por Invalidez.\r\nVuelva a seleccionar el Tipo de Invalidez."},
      {"121 meses anteriores", 0,
       [](FrmEmpleado& f) {
         // 5 years × 12 + 61 months = 121 months, one over the 120 allowed. The check fires on
         // leaving the months field.
         f.Tx_AnosPrevios->SetText(QStringLiteral("5"));
         f.tx_MesesPrevios->SetText(QStringLiteral("61"));
         emit f.tx_MesesPrevios->LostFocus();
       },
       [](FrmEmpleado&) {},
       "Para el cálculo de Vacaciones Progresivas a lo más se consideran 10 años anteriores cotizando, es decir, 120 "
       "meses."},
      {"región en blanco", 0, [](FrmEmpleado& f) { f.cb_Region->SetListIndex(0); },
       [](FrmEmpleado& f) {
         // A blank region leaves the province list empty and must not mark the file as modified.
         EXPECT_EQ(f.cb_Provinc->ListCount(), 0);
         EXPECT_FALSE(f.mModificado);
       },
       nullptr},
      {"región elegida llena provincias sin marcar cambio", 0, [](FrmEmpleado& f) { f.cb_Region->SetListIndex(1); },
       [](FrmEmpleado& f) {
         // Filling the provinces from code must not count as a user change either.
         EXPECT_GT(f.cb_Provinc->ListCount(), 1);
         EXPECT_FALSE(f.mModificado);
       },
       nullptr},
      {"término en el mes de trabajo pide recálculo", 0,
       [](FrmEmpleado& f) {
         LstSelItemData(f.Cb_TPlazo, 0);
         // TPlazo's change flag is cleared so that only the term-date change can make
         // ChkCambioPrevision return true.
         f.Cb_TPlazo->SetDataChanged(false);
         const QDate h = QDate::currentDate();
         SetDateTxt(f.tx_FTermino, DateToDayNum(QDate(h.year(), h.month(), 1)));
         f.tx_FTermino->SetDataChanged(true);
       },
       [](FrmEmpleado& f) { EXPECT_TRUE(f.ChkCambioPrevision()); }, nullptr},
      {"nacido hace 5 años", 0,
       [](FrmEmpleado& f) {
         // 5 × 365 = 1825 days is under the 3650-day minimum in ValidaEmpleadoTest. The field and
         // the age are cleared, and no pension age is flagged.
         SetDateTxt(f.Tx_FNacim, HoyDayNum() - 5 * 365);
         // GotFocus is sent before LostFocus, the way a user passes through the field.
         emit f.Tx_FNacim->GotFocus();
         emit f.Tx_FNacim->LostFocus();
       },
       [](FrmEmpleado& f) {
         EXPECT_EQ(f.Tx_FNacim->Text(), QString());
         EXPECT_EQ(f.La_Edad->Caption(), QString());
         EXPECT_FALSE(f.mEdadPension);
       },
       "Fecha de nacimiento inválida."},
      {"edad de pensión de una mujer", 0,
       [](FrmEmpleado& f) {
         LstSelItemData(f.Cb_Sexo, 1);
         // Using 61 × 366 = 22326 days keeps the age at exactly 61 whatever the leap days, since
         // 61 years is at most about 22281 days and 62 years about 22645. With Cb_Sexo item data
         // 1, age 61 sets mEdadPension.
         SetDateTxt(f.Tx_FNacim, HoyDayNum() - 61 * 366);
         emit f.Tx_FNacim->GotFocus();
         emit f.Tx_FNacim->LostFocus();
       },
       [](FrmEmpleado& f) {
         EXPECT_EQ(f.La_Edad->Caption(), QStringLiteral("61"));
         EXPECT_TRUE(f.mEdadPension);
       },
       nullptr},
      {"tasa del régimen antiguo al salir y al entrar", 0,
       [](FrmEmpleado& f) {
         f.Op_Regimen[1]->SetValue(true);
         f.tx_PorcRegAnt->SetText(QStringLiteral("12,5"));
         emit f.tx_PorcRegAnt->LostFocus();
         // On leaving, the rate is shown with two decimals. On entering again, the typed value
         // "12,5" comes back, not the padded "12,50".
         EXPECT_EQ(f.tx_PorcRegAnt->Text(), QStringLiteral("12,50"));
         emit f.tx_PorcRegAnt->GotFocus();
       },
       [](FrmEmpleado& f) { EXPECT_EQ(f.tx_PorcRegAnt->Text(), QStringLiteral("12,5")); }, nullptr},
      {"RUT escrito marca cambio, también al salir la primera vez", 0,
       [](FrmEmpleado& f) {
         // Bare digits are formatted with dots and a dash on leaving the field, and this first
         // LostFocus already counts as a change.
         f.tx_Rut->SetText(QStringLiteral("123456785"));
         emit f.tx_Rut->LostFocus();
       },
       [](FrmEmpleado& f) {
         EXPECT_EQ(f.tx_Rut->Text(), QStringLiteral("12.345.678-5"));
         EXPECT_TRUE(f.mModificado);
       },
       nullptr},
      {"RUT que solo cambia de formato al entrar y salir no marca cambio", 0,
       [](FrmEmpleado& f) {
         for (TextBox* rut : {f.tx_Rut, f.Tx_RutAfVol}) {
           rut->SetText(QStringLiteral("12.345.678-5"));
           // Clearing the flag after SetText makes the field look as if it had been loaded from
           // the database.
           f.mModificado = false;  // as loaded
           // Two rounds check that entering the field strips the dots and leaving restores them,
           // with the round trip never marking a change, on both RUT fields.
           for (int vez = 0; vez < 2; ++vez) {
             emit rut->GotFocus();
             EXPECT_EQ(rut->Text(), QStringLiteral("12345678-5"));
             emit rut->LostFocus();
             EXPECT_EQ(rut->Text(), QStringLiteral("12.345.678-5"));
             EXPECT_FALSE(f.mModificado) << rut->objectName().toStdString() << " " << vez;
           }
         }
       },
       [](FrmEmpleado& f) {
         // A real edit still sets mModificado, so the flag has not simply stopped working.
         f.tx_Nombre->SetText(QStringLiteral("Eva"));
         EXPECT_TRUE(f.mModificado);
       },
       nullptr},
      {"RUT inválido", 0,
       [](FrmEmpleado& f) {
         // These are the same digits as the valid RUT, but with check digit 0 instead of 5.
         f.tx_Rut->SetText(QStringLiteral("12345678-0"));
         emit f.tx_Rut->LostFocus();
       },
       [](FrmEmpleado&) {}, "El Rut ingresado es inválido."},
      {"RUT del afiliado voluntario", 0,
       [](FrmEmpleado& f) {
         f.Tx_RutAfVol->SetText(QStringLiteral("123456785"));
         emit f.Tx_RutAfVol->LostFocus();
       },
       [](FrmEmpleado& f) {
         EXPECT_EQ(f.Tx_RutAfVol->Text(), QStringLiteral("12.345.678-5"));
         // A valid voluntary-affiliate RUT also switches Ch_AfVolActivo on.
         EXPECT_EQ(f.Ch_AfVolActivo->Value(), 1);
       },
       nullptr},
  };
  for (const C& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QDate h = QDate::currentDate();
    gAnoMesActual = c.anoMes ? c.anoMes : h.year() * 100 + h.month();
    // Clearing the recorded dialogs stops a message from one case from satisfying the next case's
    // check.
    Dlg().Limpia();
    // Each case gets a fresh form, so choices made in one case do not carry over.
    FrmEmpleado f;
    Mientras(f, [&] {
      c.hace(f);
      c.revisa(f);
    });
    f.FNew();
    // On failure, the message prints every text that was shown, joined with " | ".
    if (c.mensaje) EXPECT_TRUE(Dlg().Vio(QString::fromUtf8(c.mensaje))) << Dlg().textos.join(" | ").toStdString();
  }
}

TEST_P(ReglasEmpleadoTest, CapturasDeLasSeisPaginas) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // Screenshots are only taken when a directory is given; otherwise the test is skipped rather
  // than passed.
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  if (engine() != DbEngine::SQLite) GTEST_SKIP() << "one set of pictures is enough";
  // Empleado() returns the id of a stored employee, so FEdit can show all six pages with data.
  const long idSel = Empleado();
  FrmEmpleado f;
  Mientras(f, [&] {
    f.resize(f.sizeHint());
    for (int i = 0; i < 6; ++i) {
      f.Tab_Empl->SetTab(i);
      // Pending events are processed so the newly selected page is laid out and painted before
      // grab() captures it.
      QCoreApplication::processEvents();
      // The files are named FrmEmpleado-0.png to FrmEmpleado-5.png, one per page index.
      f.grab().save(dir + QStringLiteral("/FrmEmpleado-%1.png").arg(i));
    }
  });
  f.FEdit(idSel);
}

}  // namespace

// Every TEST_P above runs once for each database engine; IsSkipped lets a run end early without
// checks.
ZDR_INSTANTIATE_DB_ENGINES(ReglasEmpleadoTest);
