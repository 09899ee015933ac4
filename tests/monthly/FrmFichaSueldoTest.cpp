// The monthly salary sheet of one employee: opening, the list, loading, the
// month switches, validation, saving (insert, update, movement, one
// transaction), the copy of the previous month and the monthly windows
// opened from it; on both engines, driven by control name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "../employees/EmplTestSupport.h"
#include "ClsCombo.h"
#include "DetalleMes.h"
#include "FrmFichaSueldo.h"
#include "Numeros.h"
#include "Regional.h"
#include "ValoresMes.h"

namespace {
// Months are encoded as year times 100 plus month, so Busca splits 202503 into year 2025 and month
// 3. Sueldo, Col and Filas default to this month.
constexpr long kMesFicha = 202503;  // March 2025: 31 days, the working month
// Expected text when a monthly window button has nothing registered through SetFEditDetalleMes, as
// the licences button shows at the end of the monthly-windows test.
const QString kNoDisponible = QStringLiteral("Esta opción aún no está disponible.");

// Fixture shared by every sheet test. It opens March and February 2025 for company 1 and creates
// employees and their Sueldos rows. Busca drives the search the same way a user would. Every test
// returns at once when IsSkipped reports the engine is unavailable.
class FichaSueldoTest : public EmplDbTest {
 protected:
  // Runs once per test and engine. Nothing after the skip check runs on an unavailable engine, so
  // no globals are touched there.
  void SetUp() override {
    EmplDbTest::SetUp();
    if (IsSkipped()) return;
    // Comma as decimal and dot as thousands separator. Every expected text such as "2.500,00",
    // "1,50" or "3.380.300" depends on this, and TearDown clears it with nullopt.
    SetRegionalSettingsOverride(RegionalSeps{QStringLiteral(","), QStringLiteral(".")});
    // The sheet's current month. Tests on other months (the switch months, April, May 2018)
    // reassign it before opening their window.
    gAnoMesActual = kMesFicha;
    gEmprRazonSoc = QStringLiteral("COMERCIAL LOS ANDES LTDA");
    gEmprOpciones.PrtLiq = 1;
    gEmprOpciones.DiasAdm = 3;
    // Both months are opened so the copy of the previous month finds February in AnoMesEmpr.
    Mes(kMesFicha);
    Mes(202502);
  }
  // Clears every opener named in kVentanas before the base teardown. Openers are lambdas capturing
  // a test's locals by reference (such as abiertas or visto), so none can outlive its test.
  void TearDown() override {
    for (const char* v : kVentanas) SetFEditDetalleMes(QString::fromUtf8(v), {});
    SetRegionalSettingsOverride(std::nullopt);
    EmplDbTest::TearDown();
  }
  // Any window name a test registers with SetFEditDetalleMes must be listed here, or TearDown
  // leaves its opener registered for the next test.
  static constexpr const char* kVentanas[] = {"FrmIsapreEmpl", "FrmAnticipo", "FrmBonos", "FrmBonosCentr",
                                              "FrmMovPersonal", "FrmEmpleado", "FrmLicencias"};
  // Inserts one AnoMesEmpr row: porTramo sets AsigFamPorTramo to 1, cierre is stored as given (1
  // closes the month) and TxBono starts empty. Each month may be inserted once per test.
  void Mes(long m, bool porTramo = false, int cierre = 0) {
    ExecSql(conn(), QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, AsigFamPorTramo, Cierre, TxBono) "
                                   "VALUES (1, %1, %2, %3, '')")
                        .arg(m)
                        .arg(porTramo ? 1 : 0)
                        .arg(cierre));
    // Resets the global month record to a default-constructed value after each insert, before any
    // window of the test opens.
    gRegAnoMesEmpr = RegAnoMesEmprT();
  }
  // Creates an employee through Empleado, passing any extra columns, then overwrites Rut and
  // ApPaterno. The test then refers to the employee only by the returned idEmpl.
  long NuevoEmp(const QString& rut, const QString& apPaterno, const QString& extraCols = QString(),
                const QString& extraVals = QString()) {
    const long id = Empleado(extraCols, extraVals);
    ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Rut='%1', ApPaterno='%2' WHERE idEmpl=%3").arg(rut, apPaterno).arg(id));
    return id;
  }
  // Inserts a Sueldos row with 30 monthly days, 45 weekly hours and 5 weekly days, then returns
  // idSueldos. cols and vals must list the same columns in the same order. For example, Sueldo(e,
  // "SueldoBase, Colac", "700000, 9000") yields "...TSueldo, SueldoBase, Colac) VALUES (1, 202503,
  // e, 30, 45, 5, 1, 700000, 9000)".
  long Sueldo(long idEmpl, const QString& cols, const QString& vals, long mes = kMesFicha) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, DiasMensuales, HorasSem, "
                                         "DiasSemana, TSueldo%1) VALUES (1, %2, %3, 30, 45, 5, 1%4)")
                              .arg(cols.isEmpty() ? QString() : ", " + cols)
                              .arg(mes)
                              .arg(idEmpl)
                              .arg(vals.isEmpty() ? QString() : ", " + vals),
                          "idSueldos");
  }
  // Opens the sheet (from the menu with 0) and searches the employee's month.
  static void Busca(FrmFichaSueldo& f, long idEmpl, long mes = kMesFicha) {
    // Order matters: year, then month, then employee, and only then the click that loads the
    // sheet. For 202504 the year combo gets 2025 and the month combo gets 4.
    LstSelItemData(f.cb_Ano, mes / 100);
    LstSelItemData(f.cb_Mes, mes % 100);
    f.mCbEmpl->SelItem(QString::number(idEmpl));
    f.bt_Buscar->click();
  }
  // Returns a QVariant, so a column left NULL can be told apart from 0 with isNull, as the
  // ImpSegCes and Colac checks do.
  QVariant Col(const QString& col, long idEmpl, long mes = kMesFicha) {
    return Val(QStringLiteral("SELECT %1 FROM Sueldos WHERE idEmpresa=1 AND AnoMes=%2 AND idEmpl=%3").arg(col).arg(mes).arg(idEmpl));
  }
  // A count of 0 proves a refusal wrote nothing. A count of 1 after several saves proves the later
  // saves updated the row instead of adding one.
  long Filas(long idEmpl, long mes = kMesFicha) {
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM Sueldos WHERE idEmpresa=1 AND AnoMes=%1 AND idEmpl=%2").arg(mes).arg(idEmpl));
  }
  // SetText alone does not run the field's leave handler. Emitting LostFocus does, and that
  // handler turns "1:15" into "75" or empties 31 monthly days. This is why the two "31 monthly
  // days" cases end with different messages.
  static void Teclea(TextBox* t, const QString& s) {
    t->SetText(s);
    emit t->LostFocus();
  }
};

// Opening from the menu (id 0) lists only active employees outside the private roll, with none
// selected. Opening for one employee lists just that one and selects it. An inactive or private
// employee opened directly leaves the list empty.
TEST_P(FichaSueldoTest, ElMenuYElEmpleadoDanSusBotonesYSuLista) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  const long b = NuevoEmp("22222222", "Bravo");
  const long inactivo = NuevoEmp("33333333", "Cruz");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Activo=0 WHERE idEmpl=%1").arg(inactivo));
  const long privado = NuevoEmp("44444444", "Diaz");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=%1").arg(privado));
  // With private rolls hidden, the RolPrivado employee is left out both from the menu's list and
  // when opened by id.
  gVerRolPrivado = false;
  struct Caso {
    const char* que;
    long id;
    bool ok, save;
    const char* cerrar;
    bool filtro;
    QStringList lista;
    int sel;
  };
  const std::vector<Caso> casos = {
      {"menu", 0, false, true, "Cerrar", true, {QString::number(a), QString::number(b)}, -1},
      {"one employee", b, true, false, "Cancelar", false, {QString::number(b)}, 0},
      {"inactive", inactivo, true, false, "Cancelar", false, {}, -1},
      {"private roll", privado, true, false, "Cancelar", false, {}, -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    FrmFichaSueldo f;
    f.Prepara(c.id);
    // The company name set in uppercase in SetUp appears in the title as "Comercial los Andes
    // Ltda".
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ficha Mensual Empleado - Comercial los Andes Ltda"));
    // Aceptar shows only for one employee and Grabar only from the menu. The close button's text
    // switches between Cerrar and Cancelar the same way.
    EXPECT_EQ(!f.findChild<CommandButton*>("bt_Ok")->isHidden(), c.ok);
    EXPECT_EQ(!f.findChild<CommandButton*>("bt_Save")->isHidden(), c.save);
    EXPECT_EQ(f.findChild<CommandButton*>("bt_Cerrar")->text(), QString::fromLatin1(c.cerrar));
    ComboBox* cc = f.findChild<ComboBox*>("Cb_CCosto");
    EXPECT_EQ(cc->isEnabled(), c.filtro);
    EXPECT_EQ(cc->Text(), c.filtro ? QStringLiteral("(todos)") : QString());
    QStringList ids;
    for (int i = 0; i < f.mCbEmpl->ListCount(); ++i) ids << f.mCbEmpl->ItemData(i);
    EXPECT_EQ(ids, c.lista);
    EXPECT_EQ(f.findChild<ComboBox*>("cb_Empleado")->ListIndex(), c.sel);
    // Inactive until the search; a search without an employee says so.
    EXPECT_TRUE(f.findChild<CommandButton*>("bt_Buscar")->isEnabled());
    EXPECT_FALSE(f.findChild<Frame*>("Fr_Datos(0)")->isEnabled());
    // With no employee selected, Buscar only shows the message and mAnoMes stays 0, meaning no
    // month was loaded.
    if (c.sel < 0) {
      Dlg().Limpia();
      f.bt_Buscar->click();
      EXPECT_TRUE(Dlg().Vio(QStringLiteral("Debe seleccionar un trabajador(a).")));
      EXPECT_EQ(f.mAnoMes, 0);
    }
  }
}

TEST_P(FichaSueldoTest, ElFiltroPorCentroDeCostoListaCadaEmpleadoUnaVez) {
  if (IsSkipped()) return;
  ExecSql(conn(), "INSERT INTO CCostos (idEmpresa, idCCosto, CCosto, Descrip, Vigente) VALUES (1, 7, 'V', 'Ventas', 1)");
  const long ambos = NuevoEmp("11111111", "Alba"), previo = NuevoEmp("22222222", "Bravo"),
             sinCentro = NuevoEmp("33333333", "Cruz"), otro = NuevoEmp("44444444", "Diaz");
  Sueldo(ambos, "idCCosto", "7");
  Sueldo(ambos, "idCCosto", "7", 202502);
  Sueldo(previo, "idCCosto", "7", 202502);
  Sueldo(sinCentro, "idCCosto", "0");
  Sueldo(otro, "idCCosto", "8");
  FrmFichaSueldo f;
  f.Prepara(0);
  auto lista = [&] {
    QStringList ids;
    for (int i = 0; i < f.mCbEmpl->ListCount(); ++i) ids << f.mCbEmpl->ItemData(i);
    return ids;
  };
  // Choosing a centre refills the employee list at once; no button is pressed.
  LstSelItemData(f.Cb_CCosto, 7);
  EXPECT_EQ(lista(), (QStringList{QString::number(ambos), QString::number(previo)}));
  LstSelItemData(f.Cb_CCosto, -2);
  EXPECT_EQ(lista(), QStringList{QString::number(sinCentro)});
  LstSelItemData(f.Cb_CCosto, -1);
  EXPECT_EQ(lista().size(), 4);
}

// An employee without a March row gets gratification -1, 30 days, 44 hours and 5 days, with every
// amount empty and every mark 0. A stored row with zero working time shows the same day and hour
// defaults.
TEST_P(FichaSueldoTest, UnMesSinFilaMuestraLosValoresPorDefecto) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo");
  // A row whose working time is 0 shows the same defaults.
  ExecSql(conn(), QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, DiasMensuales, "
                                 "HorasSem, DiasSemana, Gratific) VALUES (1, %1, %2, 1, 2500, 0, 0, 0, NULL)")
                      .arg(kMesFicha)
                      .arg(b));
  FrmFichaSueldo f;
  f.Prepara(0);
  Busca(f, a);
  EXPECT_FALSE(f.bt_Buscar->isEnabled());
  EXPECT_TRUE(f.Fr_Datos[0]->isEnabled());
  // mIdSueldos 0 means no stored row, so the next save inserts.
  EXPECT_EQ(f.mIdSueldos, 0);
  EXPECT_EQ(f.mAnoMes, kMesFicha);
  EXPECT_EQ(f.findChild<TextBox*>("Tx_Gratificacion")->Text(), "-1");
  EXPECT_EQ(f.findChild<TextBox*>("Tx_DiasMes")->Text(), "30");
  EXPECT_EQ(f.findChild<TextBox*>("Tx_HorasSem")->Text(), "44");  // the legal week of March 2025
  EXPECT_EQ(f.findChild<TextBox*>("Tx_DiasSem")->Text(), "5");
  for (const char* n : {"Tx_SueldoBase", "Tx_ImpSegCes", "Tx_Bono", "Tx_HorasExtra50", "Tx_MinAtraso", "Tx_DiasLicEmp"})
    EXPECT_EQ(f.findChild<TextBox*>(n)->Text(), "") << n;
  for (const char* n : {"ck_AdicAfp", "ck_SegCovid", "ck_Afp_Fcs", "ck_Retenc3P"})
    EXPECT_EQ(f.findChild<CheckBox*>(n)->Value(), 0) << n;
  EXPECT_FALSE(f.mModificado);
  // The other employee (the sheet goes inactive first): 2500 is in UF.
  f.mCbEmpl->SelItem(QString::number(b));
  EXPECT_TRUE(f.bt_Buscar->isEnabled());
  f.bt_Buscar->click();
  EXPECT_GT(f.mIdSueldos, 0);
  EXPECT_EQ(f.Tx_SueldoBase->Text(), "2.500,00");
  // The stored gratification is NULL, so the box is empty instead of showing the -1 default of a
  // month without a row.
  EXPECT_EQ(f.Tx_Gratificacion->Text(), "");
  EXPECT_EQ(f.Tx_DiasMes->Text(), "30");
  EXPECT_EQ(f.Tx_HorasSem->Text(), "44");
  EXPECT_EQ(f.Tx_DiasSem->Text(), "5");
}

// Only May 2018 accepts typed days not worked. From June 2018 the field is locked with a hint. The
// three AFP and COVID marks are enabled from June 2021, and Retenc3P from September 2021. A stored
// 1 shows only where the mark is enabled, except AdicAfp, which shows 1 in every month.
TEST_P(FichaSueldoTest, LosMesesDeCambioHabilitanYCarganLasMarcas) {
  if (IsSkipped()) return;
  const long e = NuevoEmp("11111111", "Alba");
  struct Caso {
    long mes;
    bool diasNoTrabEditable, covid, retenc;
  };
  const Caso casos[] = {{201805, true, false, false},
                        {201806, false, false, false},
                        {202105, false, false, false},
                        {202106, false, true, false},
                        {202108, false, true, false},
                        {202109, false, true, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mes);
    Mes(c.mes);
    // Each month gets its own row with every mark set to 1 and 2 days not worked, so the table
    // alone decides what shows.
    Sueldo(e, "AdicAfp, SegCovid, AFP_FCS, Retenc3P, DiasNoTrab", "1, 1, 1, 1, 2", c.mes);
    gAnoMesActual = c.mes;
    FrmFichaSueldo f;
    f.Prepara(0);
    Busca(f, e, c.mes);
    EXPECT_EQ(f.Tx_DiasNoTrab->Locked(), !c.diasNoTrabEditable);
    EXPECT_EQ(f.Tx_DiasNoTrab->toolTip(),
              c.diasNoTrabEditable ? QStringLiteral("Días sin goce de sueldo")
                                   : QStringLiteral("Debe ingresar este dato en el menú Empleados > Días no Trabajados."));
    for (CheckBox* ck : {f.ck_AdicAfp, f.ck_SegCovid, f.ck_Afp_Fcs}) EXPECT_EQ(ck->isEnabled(), c.covid) << ck->objectName().toStdString();
    EXPECT_EQ(f.ck_SegCovid->Value(), c.covid ? 1 : 0);
    EXPECT_EQ(f.ck_Afp_Fcs->Value(), c.covid ? 1 : 0);
    EXPECT_EQ(f.ck_AdicAfp->Value(), 1);
    EXPECT_EQ(f.ck_Retenc3P->isEnabled(), c.retenc);
    EXPECT_EQ(f.ck_Retenc3P->Value(), c.retenc ? 1 : 0);
  }
}

// Each case opens a fresh window on April 2025, a month without a row, fills one wrong value and
// saves. The last dialog text must be the case's message, and no row or id may appear. April has
// AsigFamPorTramo set.
TEST_P(FichaSueldoTest, CadaRechazoDaSuMensajeYNoGrabaNada) {
  if (IsSkipped()) return;
  Mes(202504, true);
  gAnoMesActual = 202504;
  const long e = NuevoEmp("11111111", "Alba");
  struct Caso {
    const char* que;
    std::function<void(FrmFichaSueldo&)> llena;
    QString mensaje;
  };
  const std::vector<Caso> casos = {
      {"gratification -2", [](FrmFichaSueldo& f) { f.Tx_Gratificacion->SetText("-2"); },
       QStringLiteral("Valor de gratificación inválido.")},
      {"no monthly days", [](FrmFichaSueldo& f) { f.Tx_DiasMes->SetText(""); },
       QStringLiteral("Debe ingresar la cantidad de días mensuales, según contrato, que se consideran para el cálculo "
                      "de la remuneración del empelado.\r\nEl mes completo corresponde a 30 días.")},
      {"31 monthly days not left", [](FrmFichaSueldo& f) { f.Tx_DiasMes->SetText("31"); },
       QStringLiteral("La cantidad de días mensuales supera a los 30 días.")},
      {"31 monthly days left: emptied", [](FrmFichaSueldo& f) { Teclea(f.Tx_DiasMes, "31"); },
       QStringLiteral("Debe ingresar la cantidad de días mensuales, según contrato, que se consideran para el cálculo "
                      "de la remuneración del empelado.\r\nEl mes completo corresponde a 30 días.")},
      {"no weekly hours", [](FrmFichaSueldo& f) { f.Tx_HorasSem->SetText(""); },
       QStringLiteral("Debe ingresar la cantidad de horas semanales, según contrato, que se consideran para el "
                      "cálculo de la remuneración del empleado.")},
      {"361 overtime hours in 30 days",
       [](FrmFichaSueldo& f) {
         // 200 + 161 = 361 overtime hours, one more than the 360 that the warnings test saves
         // without complaint.
         f.Tx_HorasExtra50->SetText("200");
         f.Tx_HorasExtra100->SetText("161");
       },
       QStringLiteral("La cantidad de horas extra supera las horas del mes.")},
      {"charges without bracket", [](FrmFichaSueldo& f) { f.Tx_NCargasFam->SetText("2"); },
       QStringLiteral("Falta seleccionar el tramo de asignación familiar.")},
      {"two maternal charges",
       [](FrmFichaSueldo& f) {
         // A bracket is chosen first so the check reaches the charge counts instead of stopping at
         // the missing bracket.
         f.mCbTramo->SelItem("2");
         f.Tx_NCargasMat->SetText("2");
       },
       QStringLiteral("El número de cargas maternales no puede ser mayor que 1.")},
      {"two invalid charges",
       [](FrmFichaSueldo& f) {
         f.mCbTramo->SelItem("2");
         f.Tx_NCargasInv->SetText("2");
       },
       QStringLiteral("El número de cargas inválidas no puede ser mayor que 1.")},
      {"no weekly days, Yes to enter them",
       [this](FrmFichaSueldo& f) {
         // 8 weekly days are emptied when the field is left. Yes to entering them stops the save,
         // while No in the warnings test saves 0.
         Dlg().Regla(QStringLiteral("Si desea realizar el cálculo de semana corrida"), MsgResult::Yes);
         Teclea(f.Tx_DiasSem, "8");
       },
       QStringLiteral("Si desea realizar el cálculo de semana corrida, debe ingresar la cantidad de días semanales."
                      "\r\n\r\n¿Desea hacerlo antes de continuar?")},
      {"days not worked above the month, No",
       [this](FrmFichaSueldo& f) {
         Dlg().Regla(QStringLiteral("La cantidad de días no trabajados"), MsgResult::No);
         f.Tx_DiasNoTrab->SetText("31");
       },
       QStringLiteral("La cantidad de días no trabajados supera la cantidad de días mensuales.\r\n¿ Desea continuar ?")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    FrmFichaSueldo f;
    f.Prepara(0);
    Busca(f, e, 202504);
    Dlg().Limpia();
    c.llena(f);
    f.bt_Save->click();
    // Earlier dialogs can come first, so only the last text is compared.
    ASSERT_FALSE(Dlg().textos.isEmpty());
    EXPECT_EQ(Dlg().textos.last(), c.mensaje);
    EXPECT_EQ(Filas(e, 202504), 0);
    EXPECT_EQ(f.mIdSueldos, 0);
  }
}

// Each case saves despite its warning (or with no warning at all), and the expected value reaches
// the new row. Afterwards the sheet holds its id and is no longer marked modified.
TEST_P(FichaSueldoTest, LosAvisosNoDetienenElGrabado) {
  if (IsSkipped()) return;
  const long e = NuevoEmp("11111111", "Alba");
  struct Caso {
    const char* que;
    std::function<void(FrmFichaSueldo&)> llena;
    QString aviso;
    const char* col;
    double valor;
  };
  const std::vector<Caso> casos = {
      {"48 weekly hours", [](FrmFichaSueldo& f) { f.Tx_HorasSem->SetText("48"); },
       QStringLiteral("Advertencia\r\nLa cantidad de horas semanales supera las 45 horas."), "HorasSem", 48},
      {"360 overtime hours", [](FrmFichaSueldo& f) {
         f.Tx_HorasExtra50->SetText("200");
         f.Tx_HorasExtra100->SetText("160");
       }, QString(), "HorasExt100", 160},
      {"8 weekly days emptied, No saves 0",
       [this](FrmFichaSueldo& f) {
         Dlg().Regla(QStringLiteral("Si desea realizar el cálculo de semana corrida"), MsgResult::No);
         Teclea(f.Tx_DiasSem, "8");
       },
       QStringLiteral("Si desea realizar el cálculo de semana corrida"), "DiasSemana", 0},
      {"gratification -1", [](FrmFichaSueldo& f) { f.Tx_Gratificacion->SetText("-1"); }, QString(), "Gratific", -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // Every case starts with no Sueldos rows, so each save takes the insert path.
    ExecSql(conn(), "DELETE FROM Sueldos");
    FrmFichaSueldo f;
    f.Prepara(0);
    Busca(f, e);
    Dlg().Limpia();
    c.llena(f);
    f.bt_Save->click();
    if (!c.aviso.isEmpty()) EXPECT_TRUE(Dlg().Vio(c.aviso));
    EXPECT_EQ(Filas(e), 1);
    EXPECT_DOUBLE_EQ(Col(QString::fromLatin1(c.col), e).toDouble(), c.valor);
    EXPECT_GT(f.mIdSueldos, 0);
    EXPECT_FALSE(f.mModificado);
  }
}

// The first save inserts the row and records no movement 12. Each of the two later saves updates
// that same row, and the movement count goes to 1 and stays there.
TEST_P(FichaSueldoTest, InsertaLuegoActualizaYElMovimiento12SoloUnaVez) {
  if (IsSkipped()) return;
  // Terminated in February: saving March over an existing row records the
  // month's movement 12 once.
  const long e = NuevoEmp("11111111", "Alba");
  // A termination date in February, before the month being saved.
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET FTermino=%1 WHERE idEmpl=%2").arg(Dia(2025, 2, 15)).arg(e));
  FrmFichaSueldo f;
  f.Prepara(0);
  Busca(f, e);
  f.Tx_SueldoBase->SetText("500000");
  // "1:15" becomes 75 minutes (60 + 15) and "1:30" becomes 1,50 hours (1 + 30/60). Both need
  // LostFocus to be converted.
  Teclea(f.Tx_MinAtraso, "1:15");
  Teclea(f.Tx_HorasExtra50, "1:30");
  EXPECT_EQ(f.Tx_MinAtraso->Text(), "75");
  EXPECT_EQ(f.Tx_HorasExtra50->Text(), "1,50");
  f.bt_Save->click();
  ASSERT_EQ(Filas(e), 1);
  EXPECT_EQ(f.mIdSueldos, Col("idSueldos", e).toLongLong());
  EXPECT_DOUBLE_EQ(Col("SueldoBase", e).toDouble(), 500000);
  EXPECT_EQ(Col("MinAtrasos", e).toLongLong(), 75);
  EXPECT_DOUBLE_EQ(Col("HorasExt", e).toDouble(), 1.5);
  // An empty field is stored as NULL, while gratification and monthly days keep their defaults of
  // -1 and 30.
  EXPECT_TRUE(Col("ImpSegCes", e).isNull());
  EXPECT_EQ(Col("Gratific", e).toLongLong(), -1);
  EXPECT_EQ(Col("DiasMensuales", e).toLongLong(), 30);
  const QString movs = QStringLiteral("SELECT COUNT(*) FROM MovPersonal WHERE idEmpl=%1 AND TipoMov=12").arg(e);
  EXPECT_EQ(Scalar(movs), 0);
  for (const char* bono : {"10000", "20000"}) {
    f.Tx_Colacion->SetText(QString::fromLatin1(bono));
    f.bt_Save->click();
    EXPECT_EQ(Filas(e), 1);
    EXPECT_EQ(Col("Colac", e).toLongLong(), QString::fromLatin1(bono).toLong());
    EXPECT_EQ(Scalar(movs), 1);
  }
  // The movement starts on the first day of the saved month.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Desde FROM MovPersonal WHERE idEmpl=%1 AND TipoMov=12").arg(e)), Dia(2025, 3, 1));
}

// The stored centre 99, branch 98 and zone 97 are in no list, so each combo shows no selection.
// Saving still keeps the stored id unless the user picks another; picking zone -1 stores -1.
TEST_P(FichaSueldoTest, UnCentroSucursalOZonaFueraDeLasListasSeConserva) {
  if (IsSkipped()) return;
  ExecSql(conn(), "INSERT INTO CCostos (idEmpresa, idCCosto, CCosto, Descrip, Vigente) VALUES (1, 7, 'V', 'Ventas', 1)");
  const long e = NuevoEmp("11111111", "Alba");
  Sueldo(e, "idCCosto, idSucursal, idZona", "99, 98, 97");
  struct Caso {
    const char* col;
    const char* combo;
    long elegido;  // 0: the user picks nothing
    long esperado;
  };
  const Caso casos[] = {{"idCCosto", "Cb_CCostoEmpl", 0, 99}, {"idCCosto", "Cb_CCostoEmpl", 7, 7},
                        {"idSucursal", "cb_Sucursal", 0, 98}, {"idZona", "Cb_Zona", 0, 97},
                        {"idZona", "Cb_Zona", -1, -1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.col) + " " + std::to_string(c.elegido));
    // Restores the three ids before each case, since an earlier case may have saved a chosen
    // value.
    ExecSql(conn(), QStringLiteral("UPDATE Sueldos SET idCCosto=99, idSucursal=98, idZona=97 WHERE idEmpl=%1").arg(e));
    FrmFichaSueldo f;
    f.Prepara(0);
    Busca(f, e);
    ComboBox* cb = f.findChild<ComboBox*>(c.combo);
    EXPECT_EQ(cb->ListIndex(), -1);
    // The zone is chosen through mCbZona, while the other combos are chosen by item data directly.
    if (c.elegido != 0 && cb == f.Cb_Zona) f.mCbZona->SelItem(QString::number(c.elegido));
    else if (c.elegido != 0) LstSelItemData(cb, c.elegido);
    f.bt_Save->click();
    EXPECT_EQ(Col(QString::fromLatin1(c.col), e).toLongLong(), c.esperado);
  }
}

TEST_P(FichaSueldoTest, SinPrivilegioOMesCerradoNoSeGraba) {
  if (IsSkipped()) return;
  Mes(202501, false, 1);
  const long e = NuevoEmp("11111111", "Alba");
  struct Caso {
    const char* que;
    long privilegios;
    long mes;
  };
  const Caso casos[] = {{"view only", 8, kMesFicha}, {"closed month", 8 | 16, 202501}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // The window is prepared with full privileges, and the lowered value is set only before the
    // search. The disabled save button and the refusals therefore come from the privileges in
    // force at search and action time.
    gPrivilegios = kPrivAdministrador;
    FrmFichaSueldo f;
    f.Prepara(0);
    gPrivilegios = c.privilegios;
    Busca(f, e, c.mes);
    EXPECT_FALSE(f.bt_Save->isEnabled());
    // Pressed anyway (the action checks for itself), as is the copy.
    f.Grabar();
    f.SaveFichaMes();
    EXPECT_EQ(Filas(e, c.mes), 0);
  }
}

// The copy loads February into the sheet only. The March row is replaced at the moment of saving,
// not before.
TEST_P(FichaSueldoTest, LaCopiaSoloReemplazaAlGrabar) {
  if (IsSkipped()) return;
  const long e = NuevoEmp("11111111", "Alba");
  Sueldo(e, "SueldoBase, Colac, HorasExt, DiasNoTrab, MinAtrasos", "600000, 5000, 4, 2, 30", 202502);
  const long propia = Sueldo(e, "SueldoBase, Colac", "700000, 9000");
  Dlg().Regla(QStringLiteral("¡ATENCION! Existen datos en este período"), MsgResult::Yes);
  {
    // Copied and abandoned: the month's row stays as it was.
    FrmFichaSueldo f;
    f.Prepara(e);
    Busca(f, e);
    f.Bt_Copy->click();
    // Base salary and colación come across, but overtime, days not worked and late minutes stay
    // empty. Licence days show 3.
    EXPECT_EQ(f.Tx_SueldoBase->Text(), "600.000");
    EXPECT_EQ(f.Tx_Colacion->Text(), "5.000");
    EXPECT_EQ(f.Tx_HorasExtra50->Text(), "");
    EXPECT_EQ(f.Tx_DiasNoTrab->Text(), "");
    EXPECT_EQ(f.Tx_MinAtraso->Text(), "");
    EXPECT_EQ(f.Tx_DiasLicEmp->Text(), "3");
    EXPECT_TRUE(f.mModificado);
    // After the copy the sheet holds no row id and is marked modified.
    EXPECT_EQ(f.mIdSueldos, 0);
    // Closing gives result 2 and leaves March's own row with its colación of 9000.
    f.bt_Cerrar->click();
    EXPECT_EQ(f.mResultado, 2);
    EXPECT_EQ(Filas(e), 1);
    EXPECT_EQ(Col("idSueldos", e).toLongLong(), propia);
    EXPECT_EQ(Col("Colac", e).toLongLong(), 9000);
  }
  {
    // Copied and accepted: one row, the copied values.
    FrmFichaSueldo f;
    f.Prepara(e);
    Busca(f, e);
    f.Bt_Copy->click();
    // Aceptar gives result 1 and still one row, now with the copied values, overtime 0 and 3
    // licence days.
    f.bt_Ok->click();
    EXPECT_EQ(f.mResultado, 1);
    EXPECT_EQ(Filas(e), 1);
    EXPECT_EQ(Col("Colac", e).toLongLong(), 5000);
    EXPECT_DOUBLE_EQ(Col("HorasExt", e).toDouble(), 0);
    EXPECT_EQ(Col("DiasLicenc", e).toLongLong(), 3);
  }
  // Nothing to copy: an employee without a row in February.
  const long otro = NuevoEmp("22222222", "Bravo");
  FrmFichaSueldo f;
  f.Prepara(0);
  Busca(f, otro);
  Dlg().Limpia();
  f.Bt_Copy->click();
  EXPECT_EQ(Dlg().textos, QStringList{QStringLiteral("No existen datos en el mes anterior para copiar")});
  // With nothing copied, no replacement is pending.
  EXPECT_FALSE(f.mReemplazar);
}

// February and March 2025 share the cap of 87,8 UF: 87,8 x 38.000 =
// 3.336.400 becomes 87,8 x 38.500 = 3.380.300 when March has its UF.
TEST_P(FichaSueldoTest, LaCopiaLlevaElSueldoAlTopeNuevoYNoCopiaUnBonoDeUnaVez) {
  if (IsSkipped()) return;
  // February's UF of 38.000 puts the February base of 3.336.400 exactly at 87,8 UF.
  ExecSql(conn(), "INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202502, 38000, 67000, 510500, 380000)");
  // The two months carry different bonus texts. In both cases the copied bonus field stays empty.
  ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET TxBono='%1' WHERE AnoMes=%2").arg(QStringLiteral("Producción")).arg(kMesFicha));
  ExecSql(conn(), "UPDATE AnoMesEmpr SET TxBono='NAVIDAD' WHERE AnoMes=202502");
  gEmprOpciones.PrtLiq = 0;
  const long e = NuevoEmp("11111111", "Alba");
  Sueldo(e, "SueldoBase, Bono", "3336400, 50000", 202502);
  struct Caso {
    const char* que;
    bool ufMarzo;
    QString sueldo, aviso;
  };
  const Caso casos[] = {
      {"March has its UF", true, QStringLiteral("3.380.300"), QStringLiteral("Se actualizó remuneración de sueldo con tope.")},
      {"March without UF", false, QStringLiteral("3.336.400"),
       QStringLiteral("¡¡ATENCION!!\r\nNo se ha ingresado el valor de la UF para este mes.\r\nSi tiene sueldos iguales "
                      "al Sueldo Empresarial, no se actualizarán.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // March's UF row is rebuilt per case, so only the first case has one.
    ExecSql(conn(), "DELETE FROM UF WHERE AnoMes=202503");
    if (c.ufMarzo)
      ExecSql(conn(), "INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202503, 38500, 67500, 510500, 380000)");
    // Marks the cached month record with idEmpresa -1 before each window, after the UF rows
    // changed.
    gRegAnoMesEmpr.idEmpresa = -1;
    FrmFichaSueldo f;
    f.Prepara(0);
    Busca(f, e);
    Dlg().Limpia();
    f.Bt_Copy->click();
    // With March's UF the capped base moves to 3.380.300. Without it, the base stays at 3.336.400
    // and a warning explains why.
    EXPECT_EQ(f.Tx_SueldoBase->Text(), c.sueldo);
    EXPECT_TRUE(Dlg().Vio(c.aviso));
    EXPECT_EQ(f.Tx_Bono->Text(), "");
  }
}

TEST_P(FichaSueldoTest, AvisosAlEditarYTopeDeLaRebajaDelExtranjero) {
  if (IsSkipped()) return;
  // A foreign non-contributor in March 2025: cap 87,8 UF x 38.500 = 3.380.300.
  ExecSql(conn(), "INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202503, 38500, 67500, 510500, 380000)");
  const long ext = NuevoEmp("11111111", "Alba"), nac = NuevoEmp("22222222", "Bravo");
  // Nacional 2 marks the foreign employee. Only for this employee is the rebate field unlocked.
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Nacional=2 WHERE idEmpl=%1").arg(ext));
  {
    FrmFichaSueldo f;
    f.Prepara(0);
    Busca(f, nac);
    EXPECT_TRUE(f.tx_RebBImptoEx->Locked());
    // The COVID insurance hint: three times per window at most.
    Dlg().Limpia();
    // Eight clicks in four pairs, of which the hint must appear exactly three times.
    for (int i = 0; i < 4; ++i) {
      f.ck_SegCovid->click();
      f.ck_SegCovid->click();
    }
    EXPECT_EQ(Dlg().textos.count(QStringLiteral("Si ya compró este seguro directamente con una compañía de seguros no "
                                                 "debería marcarlo ya que lo pagará nuevamente.")),
              3);
    f.mCbEmpl->SelItem(QString::number(ext));
    f.bt_Buscar->click();
    EXPECT_FALSE(f.tx_RebBImptoEx->Locked());
    Dlg().Limpia();
    // 4.000.000 exceeds 87,8 x 38.500 = 3.380.300, so the field is set to the cap with one
    // message. 3.000.000 is below the cap, so it stays unchanged and silent.
    Teclea(f.tx_RebBImptoEx, "4000000");
    EXPECT_EQ(f.tx_RebBImptoEx->Text(), "3.380.300");
    EXPECT_EQ(Dlg().textos, QStringList{QStringLiteral("El tope a rebajar son 87,80 UF.")});
    Dlg().Limpia();
    Teclea(f.tx_RebBImptoEx, "3000000");
    EXPECT_EQ(f.tx_RebBImptoEx->Text(), "3.000.000");
    EXPECT_TRUE(Dlg().textos.isEmpty());
  }
  // Before June 2018 the days not worked are typed here; the Previred hint
  // comes once per search.
  Mes(201805);
  gAnoMesActual = 201805;
  FrmFichaSueldo f;
  f.Prepara(0);
  Busca(f, nac, 201805);
  ASSERT_FALSE(f.Tx_DiasNoTrab->Locked());
  Dlg().Limpia();
  // Two values typed in one search produce the hint a single time, yet both mark the sheet
  // modified.
  Teclea(f.Tx_DiasNoTrab, "2");
  Teclea(f.Tx_DiasNoTrab, "3");
  EXPECT_EQ(Dlg().textos, QStringList{QStringLiteral(
                              "Si usa Previred para declarar, usted debe agregar en forma manual el movimiento para "
                              "estos días. Si es el caso, le sugerimos usar el menú Empleados >> Días no trabajados.")});
  EXPECT_TRUE(f.mModificado);
  // 40 days do not fit in May: emptied.
  Teclea(f.Tx_DiasNoTrab, "40");
  EXPECT_EQ(f.Tx_DiasNoTrab->Text(), "");
}

// The sheet still believes no row exists, so Aceptar tries an insert that fails against the row
// stored meanwhile. The window stays open (result 0), modified, with the unformatted typing. The
// other row is untouched.
TEST_P(FichaSueldoTest, AceptarTrasUnGrabadoFallidoQuedaAbierto) {
  if (IsSkipped()) return;
  const long e = NuevoEmp("11111111", "Alba");
  FrmFichaSueldo f;
  f.Prepara(e);
  Busca(f, e);
  f.Tx_SueldoBase->SetText("500000");
  // Another window stores the month's row meanwhile: the insert fails.
  const long ajena = Sueldo(e, "SueldoBase", "1");
  Dlg().Limpia();
  f.bt_Ok->click();
  EXPECT_TRUE(Dlg().Vio(QStringLiteral("No se pudo grabar la ficha mensual, no se guardó ningún cambio.")));
  EXPECT_EQ(f.mResultado, 0);
  EXPECT_TRUE(f.mModificado);
  EXPECT_EQ(f.Tx_SueldoBase->Text(), "500000");
  EXPECT_EQ(Filas(e), 1);
  EXPECT_EQ(Col("idSueldos", e).toLongLong(), ajena);
  EXPECT_DOUBLE_EQ(Col("SueldoBase", e).toDouble(), 1);
}

TEST_P(FichaSueldoTest, AceptarSinCambiosCierraSinGrabarYConLiquidacionPregunta) {
  if (IsSkipped()) return;
  const long e = NuevoEmp("11111111", "Alba");
  Sueldo(e, "SueldoBase, Colac", "500000, 1000");
  {
    FrmFichaSueldo f;
    f.Prepara(e);
    Busca(f, e);
    // The row changes behind the sheet. Aceptar on an untouched sheet writes nothing, so 2000
    // survives.
    ExecSql(conn(), QStringLiteral("UPDATE Sueldos SET Colac=2000 WHERE idEmpl=%1").arg(e));
    f.bt_Ok->click();
    EXPECT_EQ(f.mResultado, 1);
    EXPECT_EQ(Col("Colac", e).toLongLong(), 2000);  // untouched sheet: nothing written
  }
  // A payslip of the month: No keeps the window and the row.
  ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(kMesFicha).arg(e));
  FrmFichaSueldo f;
  f.Prepara(e);
  Busca(f, e);
  EXPECT_TRUE(f.mHayLiq);
  f.Tx_Colacion->SetText("3000");  // no handler marks it: the visit finds it
  // Answering No keeps the window open (result 0) and writes nothing.
  Dlg().Regla(QStringLiteral("Al Aceptar se eliminará"), MsgResult::No);
  f.bt_Ok->click();
  EXPECT_EQ(f.mResultado, 0);
  EXPECT_EQ(Col("Colac", e).toLongLong(), 2000);
}

TEST_P(FichaSueldoTest, LasVentanasDelMesPidenGrabarPrimeroYRecibenMesOFecha) {
  if (IsSkipped()) return;
  const long e = NuevoEmp("11111111", "Alba");
  std::vector<std::tuple<QString, long, long, long>> abiertas;
  for (const char* v : {"FrmAnticipo", "FrmBonos", "FrmBonosCentr", "FrmMovPersonal"}) {
    const QString nombre = QString::fromLatin1(v);
    // nombre is captured by value so each opener records its own window. abiertas is captured by
    // reference and is valid only during this test.
    SetFEditDetalleMes(nombre, [&abiertas, nombre](long id, long a, long b) {
      abiertas.emplace_back(nombre, id, a, b);
      return 0;
    });
  }
  FrmFichaSueldo f;
  f.Prepara(0);
  // Before the search.
  LstSelItemData(f.cb_Mes, 3);
  f.mCbEmpl->SelItem(QString::number(e));
  Dlg().Limpia();
  // Before Buscar no month is loaded, so the window refuses and names the missing search.
  f.Bt_Anticipos->click();
  EXPECT_EQ(Dlg().textos,
            QStringList{QStringLiteral("Debe presionar el botón Buscar antes de ingresar al detalle de Anticipos del empleado.")});
  f.bt_Buscar->click();
  // No row yet: the question; No opens nothing.
  const QString pregunta = QStringLiteral("Antes de ingresar al detalle de Anticipos, se requiere guardar los datos "
                                          "ingresados.\r\n\r\n¿Desea continuar?");
  // Without a stored row the sheet must save first. No opens nothing and inserts nothing.
  Dlg().Regla(QStringLiteral("Antes de ingresar al detalle"), MsgResult::No);
  Dlg().textos.clear();
  f.Bt_Anticipos->click();
  EXPECT_EQ(Dlg().textos, QStringList{pregunta});
  EXPECT_TRUE(abiertas.empty());
  EXPECT_EQ(Filas(e), 0);
  // Yes saves and opens.
  Dlg().Limpia();
  // Yes inserts the row and then opens Anticipos with the employee, month 3 and year 2025.
  Dlg().Regla(QStringLiteral("Antes de ingresar al detalle"), MsgResult::Yes);
  f.Bt_Anticipos->click();
  EXPECT_EQ(Filas(e), 1);
  ASSERT_EQ(abiertas.size(), 1u);
  EXPECT_EQ(abiertas[0], std::make_tuple(QStringLiteral("FrmAnticipo"), e, 3L, 2025L));
  // The row exists: unsaved changes stay on the sheet, no question.
  f.Tx_Colacion->SetText("777");
  Dlg().Limpia();
  // Bonus button 1 opens the centralized bonuses and button 0 the plain ones. Movements receive
  // the first day of the month and a 0.
  f.Bt_Bonos[1]->click();
  f.Bt_Bonos[0]->click();
  f.Bt_MovPers->click();
  EXPECT_TRUE(Dlg().textos.isEmpty());
  ASSERT_EQ(abiertas.size(), 4u);
  EXPECT_EQ(std::get<0>(abiertas[1]), "FrmBonosCentr");
  EXPECT_EQ(std::get<0>(abiertas[2]), "FrmBonos");
  EXPECT_EQ(abiertas[3], std::make_tuple(QStringLiteral("FrmMovPersonal"), e, Dia(2025, 3, 1), 0L));
  EXPECT_EQ(f.Tx_Colacion->Text(), "777");
  EXPECT_TRUE(Col("Colac", e).isNull());
  // A window nobody registered yet.
  f.Bt_Licencias->click();
  EXPECT_EQ(Dlg().textos, QStringList{kNoDisponible});
}

TEST_P(FichaSueldoTest, FichaPersonalGrabaPrimeroYSeDetieneSiSeRechaza) {
  if (IsSkipped()) return;
  const long e = NuevoEmp("11111111", "Alba");
  Sueldo(e, "Colac", "1000");
  long visto = -1;
  // The opener records the id and changes every Sueldos row's colación, then returns 1. After it
  // closes, the reloaded sheet must show the new value.
  SetFEditDetalleMes(QStringLiteral("FrmEmpleado"), [&visto](long idEmpl, long, long) {
    visto = idEmpl;
    ExecSql(gDbConn, "UPDATE Sueldos SET Colac=4321");
    return 1;
  });
  FrmFichaSueldo f;
  f.Prepara(0);
  Busca(f, e);
  Dlg().Regla(QStringLiteral("Antes de ingresar a la ficha personal"), MsgResult::Yes);
  // A save the validation refuses: the file does not open, the typing stays.
  f.Tx_Colacion->SetText("5555");
  Teclea(f.Tx_Gratificacion, "-3");
  EXPECT_TRUE(f.mModificado);
  f.Bt_FichaPers->click();
  EXPECT_EQ(visto, -1);
  EXPECT_EQ(f.Tx_Colacion->Text(), "5555");
  // Valid: saved, opened on the employee, searched again afterwards.
  f.Tx_Gratificacion->SetText("-1");
  f.Bt_FichaPers->click();
  EXPECT_EQ(visto, e);
  EXPECT_EQ(f.Tx_Colacion->Text(), "4.321");
  EXPECT_FALSE(f.mModificado);
}

// With ZDR_SCREENSHOT_DIR set, a searched sheet is saved there as a picture
// (to look at the layout).
TEST_P(FichaSueldoTest, FichaComoImagen) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  const long e = NuevoEmp("11111111", "Alba");
  Sueldo(e, "SueldoBase, Colac, Moviliz, HorasExt", "850000, 45000, 30000, 4.5");
  FrmFichaSueldo f;
  f.Prepara(0);
  Busca(f, e);
  f.show();
  QApplication::processEvents();
  ASSERT_TRUE(f.grab().save(dir + "/ficha-sueldo.png"));
}

// Runs every test above once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(FichaSueldoTest);
}  // namespace
