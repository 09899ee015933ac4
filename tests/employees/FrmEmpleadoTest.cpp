// The personal file driven by control name on both engines: the new-employee
// defaults and the stored conventions, editing and view mode, the checks
// before storing, the choice rules and the one-transaction save.
#include <QDir>
#include <QFile>
#include <QImage>

#include "EmplTestSupport.h"
#include "ListasForm.h"
#include "MovPersonal.h"

namespace {

class FrmEmpleadoTest : public EmplDbTest {};

TEST_P(FrmEmpleadoTest, NuevoMuestraLosValoresInicialesYGrabaLaFilaConSusConvenciones) {
  // SetUp stops early on a skipped engine, so nothing it prepares exists and the test must return
  // too.
  if (IsSkipped()) return;
  FrmEmpleado f;
  // A question without a rule fails the test, so the contract question that saving a new employee
  // can raise is answered No, leaving only the employee row to check.
  Dlg().Regla(QStringLiteral("¿ Desea registrar el contrato"), MsgResult::No);
  // Mientras is given before FNew because FNew does not return until its modal window closes; the
  // timer runs these checks inside that modal loop.
  Mientras(f, [&] {
    EXPECT_EQ(f.tx_FIngreso->DataField().toLong(), Hoy());
    EXPECT_EQ(f.Ch_Activo->Value(), 1);
    EXPECT_TRUE(f.Op_Regimen[0]->Value());
    EXPECT_EQ(f.Cb_TPlazo->Text(), QStringLiteral("Indefinido"));
    EXPECT_EQ(f.Cb_Nacionalidad->Text(), QStringLiteral("Chilena"));
    EXPECT_EQ(f.cb_AFP->Text(), QStringLiteral("(sin AFP)"));
    EXPECT_EQ(f.cb_Isapre->ListIndex(), -1);
    EXPECT_EQ(f.Cb_SegCes->ListIndex(), -1);
    EXPECT_EQ(f.tx_BaseVaca->Text(), QStringLiteral("15"));
    EXPECT_EQ(f.Bt_MovPersonal->Caption(), QStringLiteral("Registrar contratación..."));
    EXPECT_TRUE(f.tx_PorcRegAnt->Locked());
    EXPECT_FALSE(f.Pc_Foto->isVisible());
    LlenaValido(f, UnaAfp());
    // A pensioner without AFP, names that make a full name past 50 characters.
    LstSelItemData(f.cb_AFP, -2);
    f.Ck_Pension->SetValue(1);
    LstSelItemData(f.Cb_SegCes, 5);
    f.tx_Nombre->SetText(QStringLiteral("María José"));
    f.tx_ApPaterno->SetText(QStringLiteral("Fernández de Valdivieso"));
    f.tx_ApMaterno->SetText(QStringLiteral("Echeverría Larraín Vial"));
    // Aceptar saves and closes the window, so Mientras has nothing left to cancel and FNew
    // returns.
    f.bt_Aceptar->click();
  });
  // 1 after a save through Aceptar; the new row's id is then read from the form.
  ASSERT_EQ(f.FNew(), 1);
  const long id = f.IdEmpl();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Empleados"), 1);
  const QString w = " FROM Empleados WHERE idEmpl=" + QString::number(id);
  // The stored conventions: an empty code and address as one space, the RUT as its digits without
  // dots or check digit, no city or commune as -1, and number fields never filled as NULL.
  EXPECT_EQ(Val("SELECT Codigo" + w).toString(), QStringLiteral(" "));
  EXPECT_EQ(Val("SELECT Rut" + w).toString(), QStringLiteral("12345678"));
  EXPECT_EQ(Scalar("SELECT idAFP" + w), -2);
  EXPECT_EQ(Scalar("SELECT CodCiudad" + w), -1);
  EXPECT_EQ(Scalar("SELECT CodComuna" + w), -1);
  EXPECT_TRUE(Val("SELECT DirecNro" + w).isNull());
  EXPECT_TRUE(Val("SELECT TasaIndemTE" + w).isNull());
  EXPECT_TRUE(Val("SELECT Sr" + w).isNull());
  EXPECT_EQ(Val("SELECT Direc" + w).toString(), QStringLiteral(" "));
  // Paternal and maternal surnames, a comma and the given names, cut at 50 characters: the
  // surnames and ", " already take 49, so only the M of María is left.
  EXPECT_EQ(Val("SELECT Nombre" + w).toString(), QStringLiteral("Fernández de Valdivieso Echeverría Larraín Vial, M"));
  EXPECT_EQ(Scalar("SELECT Indefinido" + w), 1);
  EXPECT_EQ(Scalar("SELECT FIngreso" + w), Hoy());
  EXPECT_EQ(Scalar("SELECT Regimen" + w), 0);
  EXPECT_EQ(Scalar("SELECT PorcRegAnt" + w), 0);
  EXPECT_EQ(Scalar("SELECT BaseVacaAnual" + w), 15);
  // A RutAfVol never filled in is stored as the text 0, not NULL.
  EXPECT_EQ(Val("SELECT RutAfVol" + w).toString(), QStringLiteral("0"));
  // The save also fills gLastSavedEmpl, which SetUp and TearDown clear, with the RUT as a number
  // and the AFP name as shown.
  EXPECT_EQ(gLastSavedEmpl.Rut, 12345678);
  EXPECT_EQ(gLastSavedEmpl.NomAfp, QStringLiteral("(sin AFP)"));

  // A second form edits the row just written; the action leaves it open, so Mientras closes it
  // with Cancelar.
  FrmEmpleado e;
  Mientras(e, [&] {
    // The RUT box may have the focus on opening (its number then shows without
    // dots): the user moves on.
    e.tx_Nombre->setFocus();
    // Lets the focus change be handled before the RUT text is read.
    QApplication::processEvents();
    EXPECT_EQ(e.tx_Rut->Text(), QStringLiteral("12.345.678-5"));
    EXPECT_EQ(e.tx_ApPaterno->Text(), QStringLiteral("Fernández de Valdivieso"));
    EXPECT_EQ(e.Ck_Pension->Value(), 1);
    EXPECT_EQ(e.cb_AFP->Text(), QStringLiteral("(sin AFP)"));
    EXPECT_EQ(LstCurItemDataDef(e.Cb_SegCes, -1), 5);
    // Loading alone marks neither a change nor a contract change.
    EXPECT_FALSE(e.mModificado);
    EXPECT_FALSE(e.mCambioContrato);
  });
  // 2 once Mientras has closed the window with Cancelar.
  EXPECT_EQ(e.FEdit(id), 2);

  FrmEmpleado v;
  Mientras(v, [&] {
    EXPECT_FALSE(v.bt_Aceptar->isEnabled());
    EXPECT_TRUE(v.Bt_Print->isEnabled());
    EXPECT_TRUE(v.Bt_Cancelar->isEnabled());
    EXPECT_FALSE(v.Bt_PrtContr->isEnabled());
    EXPECT_TRUE(v.tx_Nombre->Locked());
    EXPECT_TRUE(v.Cb_Sexo->Locked());
    EXPECT_FALSE(v.Ck_Pension->isEnabled());
    EXPECT_FALSE(v.Op_Regimen[1]->isEnabled());
    // The action itself refuses in view mode.
    v.tx_Nombre->SetText(QStringLiteral("Otro"));
    // Called directly, past the disabled button, so the action's own right check is what is
    // tested.
    v.Aceptar();
    EXPECT_TRUE(Dlg().Vio(QStringLiteral("Usted no tiene autorización para crear o modificar empleados.")));
  });
  v.FView(id);
  // The refused Aceptar wrote nothing: the given names stay as saved.
  EXPECT_EQ(Val("SELECT Nombres" + w).toString(), QStringLiteral("María José"));
}

TEST_P(FrmEmpleadoTest, RegimenAntiguoMuestraLaTasaConComaYFotoGif) {
  if (IsSkipped()) return;
  const long caja = InsertOutputId(conn(), "INSERT INTO ExCajasReg (ExCajaReg, CodPrevired) VALUES ('EMPART', '0901')",
                                   "idExCajaReg");
  const long idSel = Empleado();
  // No WHERE is needed: the row from Empleado() is the only one.
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Regimen=1, idAFP=-1, PorcRegAnt=0.1884, IdExCajaReg=%1").arg(caja));
  QDir().mkpath(root() + "/Fotos");
  QImage img(27, 32, QImage::Format_RGB32);
  img.fill(Qt::blue);
  // Qt may lack a GIF writer; PNG data under the same .gif name still gives the form the file it
  // looks for.
  ASSERT_TRUE(img.save(root() + "/Fotos/11111111.gif", "GIF") || img.save(root() + "/Fotos/11111111.gif", "PNG"));
  FrmEmpleado f;
  Mientras(f, [&] {
    EXPECT_TRUE(f.Op_Regimen[1]->Value());
    EXPECT_EQ(f.mRegimen, 1);
    EXPECT_EQ(f.cb_AFP->ListIndex(), -1);
    EXPECT_EQ(f.Cb_ExCajaReg->Text(), QStringLiteral("EMPART"));
    EXPECT_EQ(f.tx_PorcRegAnt->Text(), QStringLiteral("18,84"));
    EXPECT_FALSE(f.tx_PorcRegAnt->Locked());
    EXPECT_EQ(f.mFotoArch, QStringLiteral("11111111.gif"));
    EXPECT_TRUE(f.Pc_Foto->isVisible());
    // Loading this employee raises no message box; otherwise the texts are joined into the failure
    // message.
    EXPECT_TRUE(Dlg().textos.isEmpty()) << Dlg().textos.join("|").toStdString();
  });
  f.FEdit(idSel);
}

TEST_P(FrmEmpleadoTest, ElBotonDeContratoDiceSiLaContratacionSigueVigente) {
  if (IsSkipped()) return;
  const long id = Empleado();
  // Day number of the first day of the working month, the boundary of the fixed-term cases: ending
  // that day keeps the contract current, ending the day before does not.
  const long primero = Dia(gAnoMesActual / 100, gAnoMesActual % 100, 1);
  struct Caso {
    const char* nombre;
    int tipo;
    long hasta;
    const char* caption;
  } casos[] = {
      {"indefinida abierta", 1, 0, "Registrar Cambio Contrato..."},
      {"plazo fijo hasta el mes de trabajo", 7, primero, "Registrar Cambio Contrato..."},
      {"plazo fijo terminado antes", 7, primero - 1, "Registrar contratación..."},
      {"otro movimiento", 2, 0, "Registrar contratación..."},
  };
  for (const auto& c : casos) {
    // Each case starts from a single movement, so an earlier case's row cannot decide the caption.
    ExecSql(conn(), "DELETE FROM MovPersonal");
    ExecSql(conn(), QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES "
                                   "(1, %1, 202001, %2, %3, %4)")
                        .arg(id)
                        .arg(c.tipo)
                        .arg(Dia(2020, 1, 1))
                        .arg(c.hasta));
    FrmEmpleado f;
    Mientras(f, [&] {
      EXPECT_EQ(f.Bt_MovPersonal->Caption(), QString::fromUtf8(c.caption)) << c.nombre;
      // mRegContrato is set exactly when the caption offers a new hiring.
      EXPECT_EQ(f.mRegContrato, QString::fromUtf8(c.caption).startsWith("Registrar contr")) << c.nombre;
    });
    f.FEdit(id);
  }
}

TEST_P(FrmEmpleadoTest, LaCargaSigueElMesDeTrabajoYLosDatosAntiguos) {
  if (IsSkipped()) return;
  const long id = Empleado();
  struct C {
    const char* nombre;
    long anoMes;
    QString set;
    std::function<void(FrmEmpleado&)> revisa;
    const char* mensaje;
  };
  const std::vector<C> casos = {
      {"hasta 201309 no hay más de 11 años", 201309, "ConSegCes=7",
       [](FrmEmpleado& f) {
         EXPECT_EQ(f.Cb_SegCes->ListIndex(), -1);
         EXPECT_EQ(LstFindItemData(f.Cb_SegCes, 7), -1);
         EXPECT_EQ(f.Cb_SegCes->ListCount(), 6);
       },
       nullptr},
      {"desde 201310 está", 201310, "ConSegCes=7",
       [](FrmEmpleado& f) { EXPECT_EQ(LstCurItemDataDef(f.Cb_SegCes, -1), 7); }, nullptr},
      {"fuera del libro avisa al cargar", 0, "NoLibroRemu=1",
       [](FrmEmpleado& f) { EXPECT_EQ(f.Ck_NoLibroRemu->Value(), 1); },
       "Al marcar esta opción este empleado tampoco será incluido otros listados o exportaciones, por ejemplo, Previred."},
      {"banco antiguo sin código", 0, "Banco='Banco Austral', idBanco=0",
       [](FrmEmpleado& f) { EXPECT_EQ(f.Cb_Banco->ListIndex(), 0); }, "Verifique que el banco seleccionado sea 'Banco Austral'."},
      {"comuna en texto sin código", 0, "Comuna='Ancud', Ciudad='Chiloé', CodComuna=0, CodCiudad=0",
       [](FrmEmpleado&) {},
       "Por favor, debe volver a seleccionar:\r\nprovincia: 'Chiloé'\r\ny comuna: 'Ancud'\r\nen los Datos Personales del "
       "empleado."},
      {"indefinido con término guardado", 0, "Indefinido=1, FTermino=45000",
       [](FrmEmpleado& f) { EXPECT_EQ(f.mFTerminoOrig, 0); }, nullptr},
  };
  for (const C& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Every column a case changes is reset first, so each case differs from the base row only by
    // its own set.
    ExecSql(conn(), "UPDATE Empleados SET ConSegCes=1, NoLibroRemu=0, Banco=NULL, Comuna=NULL, Ciudad=NULL, Indefinido=1, "
                    "FTermino=0");
    ExecSql(conn(), "UPDATE Empleados SET " + c.set);
    const QDate h = QDate::currentDate();
    // 0 in a case stands for the current month.
    gAnoMesActual = c.anoMes ? c.anoMes : h.year() * 100 + h.month();
    // Clears the previous case's texts; these cases add no rules, so any question they raised
    // would fail the test.
    Dlg().Limpia();
    FrmEmpleado f;
    Mientras(f, [&] { c.revisa(f); });
    f.FEdit(id);
    // The warnings come while loading, so they are looked for among all texts once FEdit has
    // returned.
    if (c.mensaje) EXPECT_TRUE(Dlg().Vio(QString::fromUtf8(c.mensaje))) << Dlg().textos.join(" | ").toStdString();
  }
}

// The civil status offers the personnel records' list (codes 1 to 5) after
// its own first item.
TEST_P(FrmEmpleadoTest, EstadoCivilDeLaListaDePersonal) {
  if (IsSkipped()) return;
  FrmEmpleado f;
  QStringList items;
  QList<int> codigos;
  Mientras(f, [&] {
    for (int i = 0; i < f.Cb_EstCivil->ListCount(); ++i) {
      items << f.Cb_EstCivil->List(i);
      codigos << f.Cb_EstCivil->ItemData(i);
    }
  });
  // A row is needed to open the form; the items are read while the window is up and compared once
  // it is closed.
  f.FView(Empleado());
  EXPECT_EQ(items, (QStringList{"(estado civil)", "Soltero", "Casado", "Viudo", "Divorciado", "Conviviente Civil"}));
  EXPECT_EQ(codigos, (QList<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace

// Runs every FrmEmpleadoTest case once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(FrmEmpleadoTest);
