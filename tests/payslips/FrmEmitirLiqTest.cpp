// The payslip emission window driven by control name: the employee list
// (markers, orders, filters), the selection, the emission run with its
// progress and failures, the closed-month and privilege rules.
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

#include "ClsCombo.h"
#include "DbRefuse.h"
#include "EmisionFixture.h"
#include "FrmEmitirLiq.h"
#include "LstUtil.h"

namespace {

const QString kRecuerde = QStringLiteral("Recuerde que debe imprimir las liquidaciones generadas.");
const QString kPregGenerar = QStringLiteral(
    "¿ Desea generar las liquidaciones de sueldo para todos los empleados seleccionados, sin imprimirlas ?");

class FrmEmitirLiqTest : public EmisionTest {
 protected:
  std::unique_ptr<FrmEmitirLiq> Abre() {
    auto f = std::make_unique<FrmEmitirLiq>();
    return f;
  }
  template <class T>
  static T* Ctl(FrmEmitirLiq& f, const char* name) {
    T* c = f.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  static QStringList Textos(FrmEmitirLiq& f) {
    QStringList t;
    for (int i = 0; i < f.LsEmpl()->ListCount(); ++i) t << f.LsEmpl()->List(i);
    return t;
  }
  static QList<long> Ids(FrmEmitirLiq& f) {
    QList<long> ids;
    for (int i = 0; i < f.Lista().ListCount(); ++i) ids << f.Lista().ItemData(i).toLong();
    return ids;
  }
  static QList<long> Seleccion(FrmEmitirLiq& f) {
    QList<long> ids;
    for (int i = 0; i < f.LsEmpl()->ListCount(); ++i)
      if (f.LsEmpl()->Selected(i)) ids << f.Lista().ItemData(i).toLong();
    return ids;
  }
  static void Pulsa(FrmEmitirLiq& f, const char* name) { Ctl<CommandButton>(f, name)->click(); }
  static void Elige(FrmEmitirLiq& f, const char* combo, long itemData) {
    ASSERT_GE(LstSelItemData(Ctl<ComboBox>(f, combo), itemData), 0) << combo << " " << itemData;
  }
  static void SeleccionaTodas(FrmEmitirLiq& f) {
    TestDialogs().answer(MsgResult::No);
    Pulsa(f, "bt_Sel");
  }
  // "Generar" over every employee, the run's question answered Yes and its
  // notices accepted; the messages shown are read after.
  static void GeneraTodas(FrmEmitirLiq& f) {
    SeleccionaTodas(f);
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    TestDialogs().answer(MsgResult::Yes);
    Pulsa(f, "Bt_GenLiq");
    TestDialogs().setAutoOk(false);
  }
  static bool Habilitado(FrmEmitirLiq& f, const char* name) { return Ctl<QWidget>(f, name)->isEnabled(); }
  static QStringList Acciones() {
    return {"Ls_Empl", "bt_Sel", "Bt_GenLiq", "bt_Prt", "bt_PrtAll", "Bt_PrtCheque", "Bt_Efectivo"};
  }
  // A run that meets a full disk at a statement or at its COMMIT.
  void DiscoLlenoDetieneLaCorrida(bool alCommit);
};

// Markers, the three orders, the cost-centre and private-roll filters.
TEST_P(FrmEmitirLiqTest, ListShowsMarkersInEachOrderAndFilter) {
  if (IsSkipped()) return;
  Guarda(41, 202603);
  ExecOk("INSERT INTO CCostos (idCCosto, idEmpresa, CCosto, Descrip, Vigente) VALUES (5, 3, 'A1', 'Planta', 1)");
  ExecOk("UPDATE Sueldos SET idCCosto=5 WHERE idEmpl IN (41, 42)");
  auto f = Abre();
  // Surnames first, RUT right-aligned in blanks; 41 has his stored payslip.
  EXPECT_EQ(Textos(*f), (QStringList{"10.500.000-6\tAlvarez Mena, Carla  (*)", "  9.000.000-4\tRojas Diaz, Ana",
                                     "12.000.000-4\tSoto Perez, Bruno  (*)"}));
  EXPECT_EQ(Ctl<Label>(*f, "La_nRec")->Caption(), "3 ");
  EXPECT_EQ(Ctl<CommandButton>(*f, "Bt_GenLiq")->Caption(), "Generar liquidaciones");

  struct Caso {
    const char* what;
    long ord;
    long ccosto;
    bool verPrivado;
    QList<long> ids;
  };
  ExecOk("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=43");
  const Caso casos[] = {
      {"surnames", 0, -1, true, {43, 41, 42}},
      {"RUT by number, not as text", 1, -1, true, {41, 43, 42}},
      {"given names", 2, -1, true, {41, 42, 43}},
      {"one cost centre", 0, 5, true, {41, 42}},
      {"without cost centre", 0, -2, true, {43}},
      {"private roll hidden", 0, -1, false, {41, 42}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    gVerRolPrivado = c.verPrivado;
    Elige(*f, "cb_Ord", c.ord);
    Elige(*f, "Cb_CCosto", c.ccosto);
    Pulsa(*f, "bt_Buscar");
    EXPECT_EQ(Ids(*f), c.ids);
  }
  // Names first in the "Nombre" order.
  Elige(*f, "cb_Ord", 2);
  Elige(*f, "Cb_CCosto", 5);
  Pulsa(*f, "bt_Buscar");
  EXPECT_EQ(Textos(*f),
            (QStringList{"  9.000.000-4\tAna Rojas Diaz", "12.000.000-4\tBruno Soto Perez  (*)"}));
}

TEST_P(FrmEmitirLiqTest, MonthWithoutSalaryDetailGivesAnEmptyListAndActionsRefuse) {
  if (IsSkipped()) return;
  auto f = Abre();
  TestDialogs().clearShown();
  Elige(*f, "cb_Mes", 4);
  Pulsa(*f, "bt_Buscar");
  EXPECT_EQ(f->LsEmpl()->ListCount(), 0);
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"No se han ingresado detalles de sueldo para el mes y centro de costo indicado."});
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  Pulsa(*f, "Bt_GenLiq");
  EXPECT_EQ(TestDialogs().messages(), (QStringList{kPregGenerar, "Debe seleccionar al menos un trabajador."}));
}

// Any change of the criteria, the sort order alone included, disables the
// list and the actions until the search runs again.
TEST_P(FrmEmitirLiqTest, ChangedCriteriaWaitForTheSearch) {
  if (IsSkipped()) return;
  auto f = Abre();
  EXPECT_FALSE(Habilitado(*f, "bt_Buscar"));
  for (const QString& a : Acciones()) EXPECT_TRUE(Habilitado(*f, a.toLatin1())) << a.toStdString();
  Elige(*f, "cb_Ord", 1);
  EXPECT_TRUE(Habilitado(*f, "bt_Buscar"));
  for (const QString& a : Acciones()) EXPECT_FALSE(Habilitado(*f, a.toLatin1())) << a.toStdString();
  Pulsa(*f, "bt_Buscar");
  for (const QString& a : Acciones()) EXPECT_TRUE(Habilitado(*f, a.toLatin1())) << a.toStdString();
  // A month before the working month is re-generated.
  Elige(*f, "cb_Mes", 2);
  EXPECT_EQ(Ctl<CommandButton>(*f, "Bt_GenLiq")->Caption(), "Re-Generar liquidaciones");
  // The reliquidation list has no run and no cash breakdown.
  Ctl<CheckBox>(*f, "ck_Reliq")->SetValue(1);
  Pulsa(*f, "bt_Buscar");
  EXPECT_FALSE(Habilitado(*f, "Bt_GenLiq"));
  EXPECT_FALSE(Habilitado(*f, "Bt_Efectivo"));
  EXPECT_TRUE(Habilitado(*f, "bt_Prt"));
}

TEST_P(FrmEmitirLiqTest, SelectOnlyTheRowsWithoutPayslip) {
  if (IsSkipped()) return;
  Guarda(41, 202603);
  auto f = Abre();
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  Pulsa(*f, "bt_Sel");
  EXPECT_EQ(Seleccion(*f), (QList<long>{43, 42}));
  EXPECT_EQ(TestDialogs().messages(),
            (QStringList{"¿Desea seleccionar sólo las no generadas?", "Se seleccionaron 2 trabajadores."}));
  SeleccionaTodas(*f);
  EXPECT_EQ(Seleccion(*f), (QList<long>{43, 41, 42}));
  // Yes again deselects the generated one.
  TestDialogs().answer(MsgResult::Yes);
  Pulsa(*f, "bt_Sel");
  EXPECT_EQ(Seleccion(*f), (QList<long>{43, 42}));
}

TEST_P(FrmEmitirLiqTest, RunStoresPayslipsAndClearsMarkersAndSelection) {
  if (IsSkipped()) return;
  // Carla (FONASA) has no health row for March: the checks add it.
  ExecOk("DELETE FROM IsapreEmp WHERE idEmpl=43");
  auto f = Abre();
  SeleccionaTodas(*f);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  Pulsa(*f, "Bt_GenLiq");
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE idEmpresa=3 AND AnoMes=202603"), 3);
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM EmplHist WHERE idEmpresa=3 AND AnoMes=202603"), 3);
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM IsapreEmp WHERE idEmpresa=3 AND AnoMes=202603 AND idEmpl=43 AND idIsapre=1 "
                   "AND ValorUf=0"),
            1);
  EXPECT_EQ(Textos(*f), (QStringList{"10.500.000-6\tAlvarez Mena, Carla ", "  9.000.000-4\tRojas Diaz, Ana ",
                                     "12.000.000-4\tSoto Perez, Bruno "}));
  EXPECT_TRUE(Seleccion(*f).isEmpty());
  EXPECT_EQ(Ctl<Label>(*f, "La_nRec")->Caption(), "3");
  const QStringList m = TestDialogs().messages();
  ASSERT_FALSE(m.isEmpty());
  EXPECT_EQ(m.first(), kPregGenerar);
  EXPECT_TRUE(m.contains("Se agregó la Imposición de FONASA del empleado Carla Alvarez Mena (10.500.000-6)\r\npara "
                         "el período Mar 2026"));
  EXPECT_EQ(m.last(), kRecuerde);
  EXPECT_FALSE(m.join('\n').contains("observaciones"));
  // The list, the actions and "Cerrar" are usable again.
  EXPECT_TRUE(Habilitado(*f, "bt_Cerrar"));
  EXPECT_TRUE(Habilitado(*f, "Ls_Empl"));
}

// A year without a single holiday: the run says so once, whatever the number
// of employees, and goes on.
TEST_P(FrmEmitirLiqTest, AYearWithoutHolidaysWarnsOncePerRun) {
  if (IsSkipped()) return;
  ExecOk("DELETE FROM Festivos");
  ExecOk("INSERT INTO Festivos (Fecha) VALUES (" + QString::number(DiaSerial(2025, 12, 25)) + ")");
  auto f = Abre();
  GeneraTodas(*f);
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE idEmpresa=3 AND AnoMes=202603"), 3);
  const QStringList m = TestDialogs().messages();
  EXPECT_EQ(m.filter(QStringLiteral("No hay feriados ingresados para el año 2026.")).size(), 1) << m.join('|').toStdString();
  EXPECT_EQ(m.last(), kRecuerde);
}

// Inactive employees answered No fail their checks: every fifth failure asks
// whether to go on, and No ends the loop at once.
TEST_P(FrmEmitirLiqTest, EveryFifthFailureAsksAndNoStopsAtOnce) {
  if (IsSkipped()) return;
  for (int id = 51; id <= 56; ++id) {
    Empleado(id, QStringLiteral("INACTIVO"), 91, 1);
    Persona(id, QByteArray::number(1000000 + id).constData(), "JUAN", ("AAA" + QByteArray::number(id)).constData(),
            "X");
    ExecOk(QStringLiteral("UPDATE Empleados SET Activo=0 WHERE idEmpl=%1").arg(id));
    Sueldo(id, 202603, 500000, 0);
  }
  auto f = Abre();
  SeleccionaTodas(*f);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);                     // generate
  for (int i = 0; i < 5; ++i) TestDialogs().answer(MsgResult::No);  // "no está vigente"
  TestDialogs().answer(MsgResult::No);                      // go on after five?
  Pulsa(*f, "Bt_GenLiq");
  EXPECT_EQ(TestDialogs().pending(), 0u);
  const QStringList m = TestDialogs().messages();
  EXPECT_EQ(m.filter("no está vigente").size(), 5);
  EXPECT_TRUE(m.contains("El empleado(a) Juan Aaa51 X (1.000.051-3) no está vigente.\r\n¿Desea continuar?"));
  EXPECT_TRUE(m.contains("Lleva 5 liquidaciones con errores.\r\n¿ Desea continuar el proceso ?"));
  // Nothing was made: nothing to print.
  EXPECT_EQ(m.last(), "Se detectaron 5 liquidaciones con observaciones.");
  EXPECT_FALSE(m.contains(kRecuerde));
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE idEmpresa=3"), 0);
  EXPECT_EQ(Seleccion(*f).size(), 9);
}

// A closed month: the warning answered No changes nothing; without
// privilege 512 the run refuses before anything is deleted.
TEST_P(FrmEmitirLiqTest, ClosedMonthNeedsTheWarningAndThePrivilege) {
  if (IsSkipped()) return;
  Guarda(41, 202602);
  ExecOk("UPDATE Resumen SET Liquido=12345 WHERE idEmpl=41 AND AnoMes=202602");
  ExecOk("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=3 AND AnoMes=202602");
  auto f = Abre();
  Elige(*f, "cb_Mes", 2);
  Pulsa(*f, "bt_Buscar");
  SeleccionaTodas(*f);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::No);
  Pulsa(*f, "Bt_GenLiq");
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"ATENCIÓN\r\n\r\nAl re-generar las liquidaciones de meses cerrados, éstas pueden variar si se "
                        "hicieron cambios en los datos utilizados para el cálculo.\r\n¿ Desea re-generar las "
                        "liquidaciones de sueldo para todos los empleados seleccionados ?"});
  EXPECT_EQ(ScalarDbl("SELECT Liquido FROM Resumen WHERE idEmpl=41 AND AnoMes=202602"), 12345);
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202602"), 1);

  gPrivilegios = kPrivAdministrador & ~PrivMesesCerrados;
  TestDialogs().clearShown();
  Pulsa(*f, "Bt_GenLiq");
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"El mes Febrero de 2026 está cerrado: para re-generar sus liquidaciones se necesita el "
                        "privilegio \"Modificar datos de meses cerrados, % de AFP y Asig. Fam.\"."});
  EXPECT_EQ(ScalarDbl("SELECT Liquido FROM Resumen WHERE idEmpl=41 AND AnoMes=202602"), 12345);
  // Nor is the public fund's health row added to the closed month.
  ExecOk("DELETE FROM IsapreEmp WHERE idEmpl=42 AND AnoMes=202602");
  gRegLiqEmpl.idEmpl = 42;
  gRegLiqEmpl.AnoMes = 202602;
  gRegLiqEmpl.Nombre = "Bruno Soto Perez (12.000.000-4)";
  TestDialogs().clearShown();
  EXPECT_FALSE(f->ValidaDatosEmpl(42, "Bruno Soto Perez (12.000.000-4)", false));
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"Falta ingresar el valor de la imposición de salud del empleado Bruno Soto Perez "
                        "(12.000.000-4) para el período Feb 2026\r\nEl mes está cerrado: no se agregó la imposición "
                        "de FONASA."});
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM IsapreEmp WHERE idEmpl=42 AND AnoMes=202602"), 0);

  // With 512 the re-generation runs and asks about the kept parameters first.
  gPrivilegios = kPrivAdministrador;
  ExecOk("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf) VALUES (3, 202602, 42, 1, 0)");
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);  // re-generate
  TestDialogs().answer(MsgResult::Yes);  // keep the parameters of Ana's payslip
  Pulsa(*f, "Bt_GenLiq");
  EXPECT_EQ(TestDialogs().pending(), 0u);
  EXPECT_NE(ScalarDbl("SELECT Liquido FROM Resumen WHERE idEmpl=41 AND AnoMes=202602"), 12345);
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202602"), 2);
  EXPECT_EQ(TestDialogs().messages().last(), kRecuerde);
}

// A failed save replaces nothing: the employee keeps his earlier payslip,
// stays selected and is counted; the others are stored.
TEST_P(FrmEmitirLiqTest, FailedSaveKeepsTheEarlierPayslipAndIsCounted) {
  if (IsSkipped()) return;
  Guarda(41, 202603);
  ExecOk("UPDATE Resumen SET Liquido=12345 WHERE idEmpl=41 AND AnoMes=202603");
  if (isPg()) {
    ExecOk("CREATE FUNCTION rechaza_41() RETURNS trigger AS $$ BEGIN IF NEW.idEmpl = 41 THEN RAISE EXCEPTION "
           "'rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    ExecOk("CREATE TRIGGER tr_rechaza_41 BEFORE INSERT ON Resumen FOR EACH ROW EXECUTE FUNCTION rechaza_41()");
  } else {
    ExecOk("CREATE TRIGGER tr_rechaza_41 BEFORE INSERT ON Resumen WHEN NEW.idEmpl = 41 BEGIN SELECT "
           "RAISE(ABORT, 'rechazado'); END");
  }
  auto f = Abre();
  SeleccionaTodas(*f);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  Pulsa(*f, "Bt_GenLiq");
  EXPECT_EQ(ScalarDbl("SELECT Liquido FROM Resumen WHERE idEmpl=41 AND AnoMes=202603"), 12345);
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM EmplHist WHERE idEmpl=41 AND AnoMes=202603"), 1);
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202603 AND idEmpl IN (42, 43)"), 2);
  EXPECT_EQ(Seleccion(*f), QList<long>{41});
  const QStringList m = TestDialogs().messages();
  // The message names the cause: the database's own words.
  const QStringList falla = m.filter("No se pudo grabar la liquidación de Ana Rojas Diaz (9.000.000-4) para Marzo de "
                                     "2026; se mantiene la anterior.\r\nCausa: ");
  ASSERT_EQ(falla.size(), 1) << m.join('\n').toStdString();
  EXPECT_TRUE(falla[0].contains("rechazado")) << falla[0].toStdString();
  EXPECT_EQ(m.mid(m.size() - 2), (QStringList{"Se detectó 1 liquidación con observaciones.", kRecuerde}));
}

// A full disk fails every later save too: the run stops at the first
// employee who meets it and says once, in the user's words, how many were
// stored and that the rest were not tried. That employee keeps his earlier
// payslip whole; the one after him (who would have been stored) is not tried.
void FrmEmitirLiqTest::DiscoLlenoDetieneLaCorrida(bool alCommit) {
  const QString corte = QString::fromUtf8(
      "Se detuvo la generación de liquidaciones: el disco está lleno (no queda espacio).\r\nSe generó 1 liquidación "
      "antes; las demás no se intentaron y quedaron como estaban.");
  ExecOk("DELETE FROM Resumen");
  ExecOk("DELETE FROM EmplHist");
  Guarda(41, 202603);
  ExecOk("UPDATE Resumen SET Liquido=12345 WHERE idEmpl=41 AND AnoMes=202603");
  // Employees in the list's order: Carla (43), Ana (41), Bruno (42).
  const QString falla = DiscoLlenoEn("Resumen", "INSERT", isPg(), "NEW.idEmpl = 41", alCommit);
  ASSERT_TRUE(falla.isEmpty()) << falla.toStdString();
  auto f = Abre();
  SeleccionaTodas(*f);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  Pulsa(*f, "Bt_GenLiq");
  DiscoLlenoFin(isPg());
  ExecOk(isPg() ? "DROP TRIGGER tr_lleno_resumen_insert ON Resumen" : "DROP TRIGGER tr_lleno_resumen_insert");
  if (isPg()) ExecOk("DROP FUNCTION lleno_resumen_insert()");
  EXPECT_EQ(TestDialogs().messages(), (QStringList{kPregGenerar, corte}));
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202603 AND idEmpl=43"), 1);
  EXPECT_EQ(ScalarDbl("SELECT Liquido FROM Resumen WHERE idEmpl=41 AND AnoMes=202603"), 12345);
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM EmplHist WHERE idEmpl=41 AND AnoMes=202603"), 1);
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202603 AND idEmpl=42"), 0);
  EXPECT_EQ(Seleccion(*f), (QList<long>{41, 42}));
}

TEST_P(FrmEmitirLiqTest, AFullDiskAtAStatementStopsTheRunAndIsSaidOnce) {
  if (IsSkipped()) return;
  DiscoLlenoDetieneLaCorrida(false);
}

TEST_P(FrmEmitirLiqTest, AFullDiskAtTheCommitStopsTheRunAndIsSaidOnce) {
  if (IsSkipped()) return;
  if (!isPg()) GTEST_SKIP() << kLlenoAlCommitSoloPg;
  DiscoLlenoDetieneLaCorrida(true);
}

namespace {
// Passes every dialog to the service it replaces, but the message boxes
// whose text holds `clave`: the first one runs `antes` first (what another
// workstation does while the question waits); with `respuesta`, every one is
// answered so (and counted) without reaching the service.
class PorPregunta : public DialogService {
 public:
  PorPregunta(DialogService& base, QString clave, std::function<void()> antes,
              std::optional<int> respuesta = std::nullopt)
      : base_(base), clave_(std::move(clave)), antes_(std::move(antes)), respuesta_(respuesta) {}
  int messageBox(const QString& text, int style, const QString& title) override {
    if (!text.contains(clave_)) return base_.messageBox(text, style, title);
    if (antes_) std::exchange(antes_, {})();
    if (!respuesta_) return base_.messageBox(text, style, title);
    ++contestadas;
    return *respuesta_;
  }
  int contestadas = 0;
  std::optional<QString> inputBox(const QString& p, const QString& t, const QString& d) override {
    return base_.inputBox(p, t, d);
  }
  QString openFileName(const QString& t, const QString& d, const QString& f) override {
    return base_.openFileName(t, d, f);
  }
  QString saveFileName(const QString& t, const QString& d, const QString& f) override {
    return base_.saveFileName(t, d, f);
  }
  QString folderName(const QString& t, const QString& d) override { return base_.folderName(t, d); }
  void beep(int icon) override { base_.beep(icon); }

 private:
  DialogService& base_;
  QString clave_;
  std::function<void()> antes_;
  std::optional<int> respuesta_;
};
}  // namespace

// The carry of a negative net pay deletes April's payslip only where there is
// one. The run says its deletions once, with their count: those of the
// employees it stored, not of one whose save it rolled back.
TEST_P(FrmEmitirLiqTest, CarryDeletionsAreSaidOnceWithTheirCount) {
  if (IsSkipped()) return;
  Empleado(44, QStringLiteral("DIEGO ZAPATA"), 92, 1);
  Persona(44, "11000000", "DIEGO", "ZAPATA", "ROA");
  Sueldo(44, 202603, 500000, 0);
  for (int id : {41, 42, 43, 44})
    ExecOk(QStringLiteral("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto) VALUES "
                          "(3, %1, 202603, 'Descuento', 2, 5000000)")
               .arg(id));
  // April holds the payslips of all but Carla (43).
  for (int id : {41, 42, 44})
    ExecOk(QStringLiteral("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido) VALUES (3, %1, 202604, 1)").arg(id));
  if (isPg()) {
    ExecOk("CREATE FUNCTION rechaza_44() RETURNS trigger AS $$ BEGIN IF NEW.idEmpl = 44 AND NEW.AnoMes = 202603 THEN "
           "RAISE EXCEPTION 'rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    ExecOk("CREATE TRIGGER tr_rechaza_44 BEFORE INSERT ON Resumen FOR EACH ROW EXECUTE FUNCTION rechaza_44()");
  } else {
    ExecOk("CREATE TRIGGER tr_rechaza_44 BEFORE INSERT ON Resumen WHEN NEW.idEmpl = 44 AND NEW.AnoMes = 202603 "
           "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
  }
  auto f = Abre();
  SeleccionaTodas(*f);
  TestDialogs().clearShown();
  TestDialogs().setAutoOk(true);
  TestDialogs().answer(MsgResult::Yes);  // generate
  // Every negative net pay is carried to April.
  auto arrastre = std::make_unique<PorPregunta>(TestDialogs(), "El Sub Total Líquido de esta remuneración es negativo",
                                                nullptr, MsgResult::Yes);
  PorPregunta* preguntas = arrastre.get();
  auto previo = SetDialogService(std::move(arrastre));
  Pulsa(*f, "Bt_GenLiq");
  EXPECT_EQ(preguntas->contestadas, 4);
  SetDialogService(std::move(previo));
  TestDialogs().setAutoOk(false);
  EXPECT_EQ(TestDialogs().pending(), 0u);
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202604 AND idEmpl IN (41, 42)"), 0);
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202604 AND idEmpl=44"), 1);
  const QStringList m = TestDialogs().messages();
  EXPECT_EQ(m.filter("porque cambió en monto de la diferencia").size(), 1) << m.join('\n').toStdString();
  EXPECT_TRUE(m.contains("Se eliminaron 2 liquidaciones de Abr 2026 porque cambió en monto de la diferencia."))
      << m.join('\n').toStdString();
  EXPECT_EQ(m.last(), kRecuerde);
}

// The month is closed (from another workstation) while the run waits on its
// first employee: the check inside the employee's transaction sees it; no
// payslip of the closed month is rewritten and the run stops with one message.
// So for a user privilege 512 releases too: he was never asked about this
// close. Started again, he is warned about the closed month first and, on
// Yes, the run re-issues it knowingly.
TEST_P(FrmEmitirLiqTest, MonthClosedDuringTheRunStopsItWithoutRewriting) {
  if (IsSkipped()) return;
  for (const long privilegios : {kPrivAdministrador & ~PrivMesesCerrados, kPrivAdministrador}) {
    SCOPED_TRACE(privilegios);
    ExecOk("UPDATE AnoMesEmpr SET Cierre=0 WHERE idEmpresa=3 AND AnoMes=202602");
    ExecOk("DELETE FROM Resumen WHERE AnoMes=202602");
    ExecOk("DELETE FROM EmplHist WHERE AnoMes=202602");
    Guarda(41, 202602);
    Guarda(42, 202602);
    ExecOk("UPDATE Resumen SET Liquido=12345 WHERE AnoMes=202602");
    gPrivilegios = privilegios;
    auto f = Abre();
    Elige(*f, "cb_Mes", 2);
    Pulsa(*f, "bt_Buscar");
    SeleccionaTodas(*f);
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Yes);  // re-generate
    TestDialogs().answer(MsgResult::Yes);  // keep the parameters of Ana's payslip
    auto previo = SetDialogService(std::make_unique<PorPregunta>(
        TestDialogs(), "mantener los parámetros",
        [] { ExecOk("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=3 AND AnoMes=202602"); }));
    Pulsa(*f, "Bt_GenLiq");
    SetDialogService(std::move(previo));
    EXPECT_EQ(TestDialogs().pending(), 0u);
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202602 AND Liquido=12345"), 2);
    const QStringList m = TestDialogs().messages();
    ASSERT_EQ(m.size(), 3) << m.join('\n').toStdString();
    EXPECT_EQ(m[2], "El mes Febrero de 2026 fue cerrado durante el proceso (posiblemente desde otro equipo); se "
                    "detuvo la generación de liquidaciones.\r\nSe generaron 0 liquidaciones antes del cierre; las "
                    "demás quedaron como estaban.");
    EXPECT_EQ(Seleccion(*f), (QList<long>{41, 42}));
    EXPECT_TRUE(Habilitado(*f, "bt_Cerrar"));
    if (privilegios != kPrivAdministrador) continue;
    // Again, knowingly: the closed-month warning comes first.
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Yes);  // re-generate the closed month
    TestDialogs().answer(MsgResult::Yes);  // keep the parameters of Ana's payslip
    TestDialogs().answer(MsgResult::Yes);  // and of Bruno's
    Pulsa(*f, "Bt_GenLiq");
    ASSERT_FALSE(TestDialogs().messages().isEmpty());
    EXPECT_TRUE(TestDialogs().messages()[0].contains("meses cerrados"));
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202602 AND Liquido=12345"), 0);
  }
}

// The server connection is lost in the middle of the run (the second
// employee's save ends its own session): after the one message of the lost
// connection (not the failed statement's own) the run stops, with a summary
// of what was made before; no box per remaining employee, nothing to print
// reminded.
TEST_P(FrmEmitirLiqTest, LostConnectionStopsTheRunAfterOneMessage) {
  if (IsSkipped()) return;
  if (!isPg()) GTEST_SKIP() << "a local SQLite file has no connection to lose";
  ExecOk("CREATE FUNCTION corta_41() RETURNS trigger AS $$ BEGIN IF NEW.idEmpl = 41 THEN PERFORM "
         "pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
  ExecOk("CREATE TRIGGER tr_corta_41 BEFORE INSERT ON Resumen FOR EACH ROW EXECUTE FUNCTION corta_41()");
  ExecOk("DELETE FROM IsapreEmp WHERE idEmpl=43");
  auto f = Abre();
  GeneraTodas(*f);
  const QStringList m = TestDialogs().messages();
  ASSERT_GE(m.size(), 3) << m.join('\n').toStdString();
  // The question, Carla's health row, the lost connection, the summary.
  EXPECT_EQ(m.size(), 4) << m.join('\n').toStdString();
  EXPECT_TRUE(m[2].startsWith("Se perdió la conexión con la base de datos")) << m[2].toStdString();
  EXPECT_TRUE(m.filter("No se pudo grabar").isEmpty()) << m.join('\n').toStdString();
  EXPECT_FALSE(m.contains(kRecuerde));
  EXPECT_EQ(m.last(), "Se detuvo la generación de liquidaciones por la pérdida de la conexión con la base de "
                      "datos.\r\nSe generó 1 liquidación antes de la pérdida; las demás quedaron como estaban.");
  EXPECT_EQ(Seleccion(*f), (QList<long>{41, 42}));
  // Back on the server: the transaction that went with the connection ends first.
  ASSERT_TRUE(gDbConn->Reconnect());
  if (gDbConn->InTrans()) gDbConn->RollbackTrans();
  ExecOk("DROP TRIGGER tr_corta_41 ON Resumen");
  ExecOk("DROP FUNCTION corta_41()");
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202603"), 1);
}

// Another workstation holds the month's row (FOR UPDATE) past the lock wait
// while the run reads it inside the first employee's transaction: the run
// stops at once and says the month is in use there, to try again; not that
// the month was closed, and the month's log has no "Mes cerrado, no se
// re-emite" line. Nothing is stored; the selection stays for the retry.
TEST_P(FrmEmitirLiqTest, AMonthHeldByAnotherWorkstationIsNotCalledClosed) {
  if (IsSkipped()) return;
  if (!isPg()) GTEST_SKIP() << "SQLite locks the whole file, when the transaction starts";
  const DbConn otro = openSecond();
  ASSERT_TRUE(otro && otro->BeginTrans());
  RsPtr rs = OpenRs(otro, "SELECT Cierre FROM AnoMesEmpr WHERE idEmpresa=3 AND AnoMes=202603 FOR UPDATE", false);
  ASSERT_TRUE(rs && !rs->Eof());
  CloseRs(rs);
  ExecOk("SET lock_timeout = 300");
  auto f = Abre();
  GeneraTodas(*f);
  otro->RollbackTrans();
  const QStringList m = TestDialogs().messages();
  ASSERT_FALSE(m.isEmpty());
  EXPECT_TRUE(m.filter("cerrado").isEmpty()) << m.join('\n').toStdString();
  EXPECT_EQ(m.last(), "El mes Marzo de 2026 está en uso en otra estación de trabajo (se agotó el tiempo de espera). "
                      "Intente de nuevo en unos momentos.\r\nSe detuvo la generación de liquidaciones.\r\nSe "
                      "generaron 0 liquidaciones antes; las demás quedaron como estaban.");
  EXPECT_FALSE(m.contains(kRecuerde));
  EXPECT_FALSE(readLog().contains("Mes cerrado")) << readLog().toStdString();
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202603"), 0);
  EXPECT_EQ(Seleccion(*f), (QList<long>{43, 41, 42}));
}

// The connection was lost (and could not be reopened) before the button: the
// database layer told the user once when it happened. Generating or viewing
// payslips then says nothing more and asks nothing: no "¿ Desea generar ... ?"
// for a month whose state could not be read, no "Falta el valor de la UF ..."
// or "Faltan valores en Comisión AFP ..." for values that are there.
TEST_P(FrmEmitirLiqTest, ALostConnectionBeforeTheButtonAddsNoMessage) {
  if (IsSkipped()) return;
  auto f = Abre();
  SeleccionaTodas(*f);
  const QStringList antes = Textos(*f);
  for (const char* boton : {"Bt_GenLiq", "bt_Prt"}) {
    SCOPED_TRACE(boton);
    gDbConn->SetLost();
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    Pulsa(*f, boton);
    TestDialogs().setAutoOk(false);
    EXPECT_EQ(TestDialogs().messages(), QStringList{}) << TestDialogs().messages().join('\n').toStdString();
    ASSERT_TRUE(gDbConn->Reconnect());
    EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202603"), 0);
    EXPECT_EQ(Textos(*f), antes);
  }
}

// Without privilege 32 the actions stay disabled in every state, and the
// run refuses when it is called anyway.
TEST_P(FrmEmitirLiqTest, WithoutPrivilege32NothingIsIssued) {
  if (IsSkipped()) return;
  gPrivilegios = PrivVerRemun | PrivIngRemun;
  auto f = Abre();
  auto ningunaAccion = [&f] {
    for (const char* a : {"bt_Sel", "Bt_GenLiq", "bt_Prt", "bt_PrtAll", "Bt_PrtCheque", "Bt_Efectivo"})
      EXPECT_FALSE(Habilitado(*f, a)) << a;
  };
  ningunaAccion();
  Elige(*f, "cb_Mes", 2);  // a search pending
  ningunaAccion();
  Pulsa(*f, "bt_Buscar");
  ningunaAccion();
  EXPECT_EQ(f->LsEmpl()->ListCount(), 2);
  for (int i = 0; i < 2; ++i) f->LsEmpl()->SetSelected(i, true);
  TestDialogs().clearShown();
  f->GenLiq();
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{"Este usuario no tiene privilegio para emitir liquidaciones de sueldo."});
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen"), 0);
}

TEST_P(FrmEmitirLiqTest, OutputButtonsGoThroughTheirHooks) {
  if (IsSkipped()) return;
  auto f = Abre();
  const std::vector<std::function<void(FrmEmitirLiq&)>*> hooks = {&FrmEmitirLiq::gVerLiq, &FrmEmitirLiq::gPrtSeleccion, &FrmEmitirLiq::gPrtCheques,
                 &FrmEmitirLiq::gEfectivo};
  std::vector<std::function<void(FrmEmitirLiq&)>> antes;
  for (auto* h : hooks) antes.push_back(*h);
  // An empty hook gives the shared message.
  for (auto* h : hooks) *h = nullptr;
  for (const char* b : {"bt_Prt", "bt_PrtAll", "Bt_PrtCheque", "Bt_Efectivo"}) {
    TestDialogs().clearShown();
    Pulsa(*f, b);
    EXPECT_EQ(TestDialogs().messages(), QStringList{"Esta opción aún no está disponible."}) << b;
  }
  // A hook takes the button over.
  int llamadas = 0;
  FrmEmitirLiq::gEfectivo = [&llamadas](FrmEmitirLiq&) { ++llamadas; };
  Pulsa(*f, "Bt_Efectivo");
  EXPECT_EQ(llamadas, 1);
  size_t i = 0;
  for (auto* h : hooks) *h = antes[i++];
  EXPECT_TRUE(FrmEmitirLiq::gEfectivo != nullptr);
}

// A long run shows "i/ n" as it goes (repainted ten times a second, not after
// every employee), "n/ n" once it is through, and the row count at the end.
TEST_P(FrmEmitirLiqTest, LongRunUpdatesTheProgressLabel) {
  if (IsSkipped()) return;
  const int n = 200;
  ASSERT_TRUE(gDbConn->BeginTrans());
  for (int id = 1000; id < 1000 + n - 3; ++id) {
    Empleado(id, QStringLiteral("EMPLEADO"), 92, 1);
    Persona(id, QByteArray::number(5000000 + id).constData(), "JOSE", "PEREZ", QByteArray::number(id).constData());
    Sueldo(id, 202603, 700000, 0);
  }
  ASSERT_TRUE(gDbConn->CommitTrans());
  auto f = Abre();
  ASSERT_EQ(f->LsEmpl()->ListCount(), n);
  SeleccionaTodas(*f);
  QStringList vistos;
  QTimer mira;
  mira.setInterval(0);
  auto* la = Ctl<Label>(*f, "La_nRec");
  auto* cerrar = Ctl<CommandButton>(*f, "bt_Cerrar");
  auto* lista = f->LsEmpl();
  int libres = 0;  // moments of the run with the list or "Cerrar" usable
  QObject::connect(&mira, &QTimer::timeout, [&] {
    if (vistos.isEmpty() || vistos.last() != la->Caption()) vistos << la->Caption();
    if (la->Caption().contains('/') && (cerrar->isEnabled() || lista->isEnabled())) ++libres;
  });
  mira.start();
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  Pulsa(*f, "Bt_GenLiq");
  mira.stop();
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen WHERE AnoMes=202603"), n);
  EXPECT_TRUE(vistos.contains("200/ 200"));
  int antes = 0;
  for (const QString& v : vistos) {
    if (!v.endsWith("/ 200")) continue;
    const int i = v.section('/', 0, 0).toInt();
    EXPECT_GT(i, antes) << vistos.join(" | ").toStdString();
    antes = i;
  }
  EXPECT_EQ(la->Caption(), "200");
  EXPECT_EQ(libres, 0);
  EXPECT_TRUE(cerrar->isEnabled());
}

// The checks of the whole selection stop the run before any payslip and
// make the employee at fault the current row.
TEST_P(FrmEmitirLiqTest, SelectionCheckStopsBeforeAnyPayslip) {
  if (IsSkipped()) return;
  ExecOk("UPDATE Sueldos SET SueldoBase=0 WHERE idEmpl=42 AND AnoMes=202603");
  auto f = Abre();
  SeleccionaTodas(*f);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  Pulsa(*f, "Bt_GenLiq");
  EXPECT_EQ(TestDialogs().messages(),
            (QStringList{kPregGenerar, "No hay Sueldo Base para Bruno Soto Perez (12.000.000-4) del período Marzo-2026"}));
  EXPECT_EQ(f->Lista().ItemData(f->LsEmpl()->ListIndex()).toLong(), 42);
  EXPECT_EQ(Cuenta("SELECT Count(*) FROM Resumen"), 0);
  EXPECT_EQ(Seleccion(*f).size(), 3);
}

ZDR_INSTANTIATE_DB_ENGINES(FrmEmitirLiqTest);

}  // namespace
