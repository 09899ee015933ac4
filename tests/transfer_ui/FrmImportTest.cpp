// The import window: its guards, the order of a run, the file-age question,
// the replace prompt, the logs and the user's cost centres; and the import of
// the month's bonuses, advances, deductions and loans.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "AppState.h"
#include "Archivos.h"
#include "FrmImpEmpresa.h"
#include "GrabaTx.h"
#include "ImportTestSupport.h"
#include "SysInfo.h"

namespace {

// Three RUT numbers that serve as employee keys. Each test registers only the ones it needs, so a
// line naming one that is not registered (kC in most tests) is refused as an unknown employee.
const long kA = 11111111, kB = 22222222, kC = 33333333;

// A bonus line: RUT, description, amount, then columns 4 to 11.
QString Bono(long rut, const QString& monto = QStringLiteral("1000"), const QString& codLre = QStringLiteral("2101"),
             const QString& desc = QStringLiteral("Bono producción")) {
  // Columns are joined with tabs. Column 10 carries the code that the bonus check holds within
  // [2101, 2499], and column 11 is the Cuota that the "Sin cuota" line below leaves out. Bono(kA)
  // gives amount 1000, code 2101 and the fixed values 1, 2, 0, 0, 0, 1 in columns 4 to 9.
  return RutDe(rut) + "\t" + desc + "\t" + monto + "\t1\t2\t0\t0\t0\t1\t" + codLre + "\t0";
}

// The fixture is parameterised by database engine through the instantiation at the end. Every test
// starts with IsSkipped(), so a skipped engine ends the test before any check.
class FrmImportTest : public ImportTest {};

TEST_P(FrmImportTest, GuardsRefuseTheRunWithTheirMessages) {
  if (IsSkipped()) return;
  Empleado(kA);
  Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA)});
  // Each case sets the month's close flag, the privileges and whether a kind is ticked. It then
  // expects exactly its listed message, and no stored bonus, even though a valid file waits in the
  // folder.
  struct Caso {
    const char* what;
    long privilegios;
    int cierre;
    bool marca;
    QStringList mensajes;
  };
  const Caso casos[] = {
      {"without privilege 16", PrivEmitirLiq, 0, true, {QString::fromUtf8(kMsgSinPrivGrabar)}},
      {"no kind ticked", kPrivAdministrador, 0, false, {QStringLiteral("Para importar debe marcar una opción.")}},
      // The button was pressed: the refusal says why, in the month windows' words.
      {"closed month, no release", PrivIngRemun, 1, true, {QStringLiteral("El mes Diciembre de 2022 está cerrado.")}},
  };
  for (const Caso& c : casos) {
    // Cierre is rewritten on every pass so that one case's closed month does not carry into the
    // next case.
    ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=%1 WHERE AnoMes=202212").arg(c.cierre));
    gPrivilegios = c.privilegios;
    // Emptying the recorded dialogs leaves messages() holding only this case's refusal.
    TestDialogs().clearShown();
    auto f = Ventana(202212, {});
    if (c.marca) f->Ck_Bonos->SetValue(1);
    // The run is started directly rather than by the button. Without privilege the button is
    // disabled (see the next test), and the guard inside the run must still refuse on its own.
    f->RunImport(QString());
    EXPECT_EQ(TestDialogs().messages(), c.mensajes) << c.what;
    EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos"), 0) << c.what;
  }
}

// This uses the same privilege value as the first guard case. The import button, a kind box and
// the year combo are all off, and only Bt_Close stays usable.
TEST_P(FrmImportTest, WithoutPrivilegeEveryControlButCloseIsOff) {
  if (IsSkipped()) return;
  gPrivilegios = PrivEmitirLiq;
  auto f = Ventana(202212, {});
  EXPECT_FALSE(f->Bt_Import->isEnabled());
  EXPECT_FALSE(f->Ck_Bonos->isEnabled());
  EXPECT_FALSE(f->cb_Ano->isEnabled());
  EXPECT_TRUE(f->Bt_Close->isEnabled());
}

// With two kinds ticked, the browse button refuses before any file dialog. The loop proves that no
// OpenFile dialog was recorded.
TEST_P(FrmImportTest, ExaminarWantsExactlyOneKind) {
  if (IsSkipped()) return;
  auto f = Ventana(202212, {ImpTipo::Bonos, ImpTipo::Anticipos});
  f->Bt_Examinar->click();
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QStringLiteral("Debe seleccionar sólo un tipo de dato para el archivo a importar.")});
  for (const DialogRecord& d : TestDialogs().shown()) EXPECT_NE(d.kind, DialogRecord::OpenFile);
}

TEST_P(FrmImportTest, ExaminarImportsTheChosenFile) {
  if (IsSkipped()) return;
  const long id = Empleado(kA);
  const QString elegido = Archivo(QStringLiteral("Mis bonos.txt"), {Bono(kA)});
  auto f = Ventana(202212, {ImpTipo::Bonos});
  // answerText queues the path the file dialog will return. The click therefore imports "Mis
  // bonos.txt", even though its name does not follow the kind-plus-month pattern used by the
  // Importar button.
  TestDialogs().answerText(elegido);
  f->Bt_Examinar->click();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Bonos WHERE idEmpl=%1 AND AnoMes=202212").arg(id)), 1);
  // What the file does not give stays unset: the adjustment mark too.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos WHERE bInverso IS NULL AND Valor IS NULL"), 1);
  EXPECT_EQ(f->Ck_Bonos->Value(), 0) << "a kind imported without errors is unticked";
  // Unticked during a run of "Examinar...", the box rebuilds the note.
  EXPECT_TRUE(f->Tx_Nota->Text().startsWith(f->m_NotaBase));
}

TEST_P(FrmImportTest, RunTakesTheKindsInOrderFromTheCompanyFolder) {
  if (IsSkipped()) return;
  const long id = Empleado(kA);
  const QString bonos = Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA)});
  const QString anticipos = Archivo(QStringLiteral("Anticipos202212.txt"), {RutDe(kA) + "\tAnticipo\t50000\t15"});
  const QString nota = Importa(202212, {ImpTipo::Anticipos, ImpTipo::Bonos});
  // indexOf returns -1 when a header is absent. b >= 0 together with a > b proves that both
  // sections exist and that Bonos comes first, although Anticipos was passed first: the run
  // follows its own order of kinds.
  const qsizetype b = nota.indexOf(QStringLiteral("-- Bonos -- [") + bonos + "]");
  const qsizetype a = nota.indexOf(QStringLiteral("-- Anticipos -- [") + anticipos + "]");
  EXPECT_GE(b, 0) << nota.toStdString();
  EXPECT_GT(a, b) << nota.toStdString();
  // idEmpresa=1 checks that the rows go to the open company. The fourth anticipo column becomes
  // Dia, 15.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Bonos WHERE idEmpl=%1 AND AnoMes=202212 AND idEmpresa=1").arg(id)), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Dia FROM Anticipos WHERE idEmpl=%1 AND Monto=50000").arg(id)), 15);
  EXPECT_TRUE(TestDialogs().messages().contains(QStringLiteral("La importación de Bonos fue realizada con éxito.")));
  EXPECT_FALSE(nota.contains(QStringLiteral("Corrija estos errores")));
}

TEST_P(FrmImportTest, AnOldFileAsksAndNoSkipsThatKindOnly) {
  if (IsSkipped()) return;
  Empleado(kA);
  // The trailing 6 and 4 are file ages; the expectation below calls the second one 4 hours old.
  // Six hours before the 10:15 clock of the log test gives the 04:15 shown in the question, and
  // only that file is asked about.
  const QString bonos = Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA)}, 6);
  Archivo(QStringLiteral("Anticipos202212.txt"), {RutDe(kA) + "\tAnticipo\t50000\t15"}, 4);
  // The single queued No answers the only age question, so Bonos is skipped while Anticipos
  // imports without being asked.
  TestDialogs().answer(MsgResult::No);
  const QString nota = Importa(202212, {ImpTipo::Bonos, ImpTipo::Anticipos});
  ASSERT_FALSE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(TestDialogs().messages().first(), "El archivo " + bonos + " es muy antiguo. 30 Dic 2022 04:15" + kCrLf +
                                                  "¿ Desea continuar?");
  EXPECT_EQ(TestDialogs().messages().filter(QStringLiteral("muy antiguo")).size(), 1) << "4 hours old asks nothing";
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos"), 0);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Anticipos"), 1);
  // A kind skipped at the age question counts as an error, so the note ends by asking for
  // corrections.
  EXPECT_TRUE(nota.endsWith(QStringLiteral("Corrija estos errores en los archivos y vuelva a importar.")));
}

TEST_P(FrmImportTest, MissingFileIsNamedAndTheRunGoesOn) {
  if (IsSkipped()) return;
  Empleado(kA);
  Archivo(QStringLiteral("Anticipos202212.txt"), {RutDe(kA) + "\tAnticipo\t50000\t15"});
  const QString nota = Importa(202212, {ImpTipo::Bonos, ImpTipo::Anticipos});
  // The message names the full path inside Carpeta(). The run then goes on to Anticipos, and the
  // note still asks for corrections.
  EXPECT_EQ(TestDialogs().messages().first(), "Archivo " + Carpeta() + "/Bonos202212.txt no encontrado.");
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Anticipos"), 1);
  EXPECT_TRUE(nota.contains(QStringLiteral("Corrija estos errores")));
}

TEST_P(FrmImportTest, ReplacePromptAsksOnlyWhenTheMonthHasRowsAndYesReplacesThem) {
  if (IsSkipped()) return;
  const long id = Empleado(kA);
  Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA, QStringLiteral("1000"))});
  // The month has no bonus rows yet, so no replace question is asked.
  Importa(202212, {ImpTipo::Bonos});
  EXPECT_TRUE(TestDialogs().messages().filter(QStringLiteral("Ya hay")).isEmpty()) << "no rows, no question";
  // Each No keeps the stored rows and appends the file's line, so after the first import plus two
  // runs the month holds 3 rows.
  for (int i = 0; i < 2; ++i) {
    TestDialogs().answer(MsgResult::No);  // added to the stored ones
    Importa(202212, {ImpTipo::Bonos});
  }
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos"), 3);
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Yes);
  Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA, QStringLiteral("7777"))});
  const QString nota = Importa(202212, {ImpTipo::Bonos});
  ASSERT_FALSE(TestDialogs().messages().isEmpty());
  // The 3 in the question is the count of the month's rows for this company. Answering Yes deletes
  // all 3, and the note and the import log both record the deletion.
  EXPECT_EQ(TestDialogs().messages().first(),
            QStringLiteral("Ya hay 3 registros de Bonos para esta empresa en Dic 2022 .\n¿ Desea reemplazar los datos ?") +
                kCrLf + QStringLiteral("Si elije No, se agregan los registros a los existentes."));
  EXPECT_TRUE(nota.contains(QStringLiteral("Import Bonos: Se eliminan 3 registros de Dic 2022")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Bonos WHERE idEmpl=%1").arg(id)), 1);
  // Only the new 7777 row remains after the replacement.
  EXPECT_EQ(Scalar("SELECT Monto FROM Bonos"), 7777);
  EXPECT_TRUE(readLog().contains(QStringLiteral("Import Bonos: DELETE Panadería La Espiga (1), AnoMes: 202212, nReg=3")));
}

// The rows a replacement deletes take the stored payslips computed from them.
TEST_P(FrmImportTest, ReplacingTheMonthDiscardsThePayslipsOfTheDeletedRows) {
  if (IsSkipped()) return;
  // Only B gets a bonus in the first import, and all three employees then get a stored payslip.
  // The replacement file names only A. A's payslip goes because A gets a new line, B's goes
  // because B's row is deleted, and C's stays untouched.
  const long a = Empleado(kA), b = Empleado(kB), c = Empleado(kC);
  Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kB)});
  Importa(202212, {ImpTipo::Bonos});
  for (long id : {a, b, c})
    ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, 202212, %1)").arg(id));
  Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA)});
  TestDialogs().answer(MsgResult::Yes);
  Importa(202212, {ImpTipo::Bonos});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Bonos WHERE idEmpl=%1").arg(b)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl IN (%1, %2)").arg(a).arg(b)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(c)), 1);
}

TEST_P(FrmImportTest, CancelAtTheReplacePromptSkipsTheKindWithoutTheErrorLine) {
  if (IsSkipped()) return;
  Empleado(kA);
  Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA)});
  Importa(202212, {ImpTipo::Bonos});
  // Cancel keeps the stored row and adds nothing. Unlike a No at the age question, it does not
  // make the note ask for corrections.
  TestDialogs().answer(MsgResult::Cancel);
  const QString nota = Importa(202212, {ImpTipo::Bonos});
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos"), 1);
  EXPECT_FALSE(nota.contains(QStringLiteral("Corrija estos errores")));
}

// A file refused for its size is refused before the question, so the
// month's stored rows stay.
TEST_P(FrmImportTest, ATooLongFileIsRefusedBeforeTheReplacePrompt) {
  if (IsSkipped()) return;
  Empleado(kA);
  Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA)});
  Importa(202212, {ImpTipo::Bonos});
  QStringList muchas;
  // 5001 lines is one more than the 5000 limit.
  for (int i = 0; i < 5001; ++i) muchas << Bono(kA);
  Archivo(QStringLiteral("Bonos202212.txt"), muchas);
  TestDialogs().clearShown();
  Importa(202212, {ImpTipo::Bonos});
  // Exactly two messages: the limit and the error summary. A replace question would have been a
  // third, and the single stored row proves that nothing was deleted.
  ASSERT_EQ(TestDialogs().messages().size(), 2);
  EXPECT_EQ(TestDialogs().messages()[0], QStringLiteral("El archivo no debe tener más de 5000 registros."));
  EXPECT_TRUE(TestDialogs().messages()[1].startsWith(QStringLiteral("Problemas al importar los Bonos por error en los datos.")));
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos"), 1);
}

TEST_P(FrmImportTest, ImportLogLinesCarryTimeComputerUserAndText) {
  if (IsSkipped()) return;
  Empleado(kA);
  const QString path = Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA), Bono(kC)});
  Importa(202212, {ImpTipo::Bonos});
  QFile log(FrmImport::ImpLogPath(QStringLiteral("Bonos")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // Log lines are separated by CRLF. Each line begins with the clock time, the computer name and
  // the user "ana", separated by tabs, and then the text.
  const QStringList lineas = QString::fromUtf8(log.readAll()).split(kCrLf, Qt::SkipEmptyParts);
  const QString pre = QStringLiteral("2022-12-30 10:15:00\t") + GetPcName() + QStringLiteral("\tana\t");
  EXPECT_EQ(lineas, (QStringList{pre + "-- Bonos -- [" + path + "]",
                                 pre + "línea 2: No existe un empleado con el RUT " + RutDe(kC) + ".",
                                 pre + "Registros Importados: 1 de 2"}));
  EXPECT_EQ(QFileInfo(log).absolutePath(), root() + QStringLiteral("/Log"));
}

TEST_P(FrmImportTest, AFailedLogWriteIsToldOnce) {
  if (IsSkipped()) return;
  Empleado(kA);
  // A directory is created at the log file's path, so every attempt to open the log for writing
  // fails.
  ASSERT_TRUE(QDir().mkpath(FrmImport::ImpLogPath(QStringLiteral("Bonos"))));  // a folder in the file's place
  Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA), Bono(kC)});
  const QString nota = Importa(202212, {ImpTipo::Bonos});
  // The run tries to log several lines, yet the failure is reported once. The import itself and
  // the note are unaffected.
  EXPECT_EQ(TestDialogs().messages().filter(QStringLiteral("No se pudo escribir el registro")).size(), 1);
  EXPECT_TRUE(nota.contains(QStringLiteral("línea 2: No existe un empleado")));
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos"), 1);
}

// A user restricted to the cost centres 3 and 12: the whole number between
// commas is compared, so 1 is not 12.
TEST_P(FrmImportTest, RestrictedUserImportsOnlyEmployeesOfHisCostCentres) {
  if (IsSkipped()) return;
  const long a = Empleado(kA), b = Empleado(kB);
  Empleado(kC);
  // A sits in cost centre 1 and B in 12. C gets no Sueldos row for the month and so has no cost
  // centre at all.
  ExecSql(conn(), QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (1, 202212, %1, 1)").arg(a));
  ExecSql(conn(), QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (1, 202212, %1, 12)").arg(b));
  gFiltroCCostoUsr = QStringLiteral("3,12");
  Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA), Bono(kB), Bono(kC)});
  const QString nota = Importa(202212, {ImpTipo::Bonos});
  // A's centre 1 is not in "3,12" and is refused. B's 12 matches and is stored. C gets the
  // different message about a missing assignment. The errors follow the file's line order.
  EXPECT_EQ(Errores(nota), (QStringList{"línea 1: El usuario no tiene asignado el C. Costo del RUT " + RutDe(kA) + ".",
                                        "línea 3: Falta asignar el C. Costo al RUT " + RutDe(kC) + " en Dic 2022."}));
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos"), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Bonos WHERE idEmpl=%1").arg(b)), 1);
}

TEST_P(FrmImportTest, ClosingIsRefusedDuringARun) {
  if (IsSkipped()) return;
  Empleado(kA);
  Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA, "1000"), Bono(kA, "2000"), Bono(kA, "3000")});
  auto f = Ventana(202212, {ImpTipo::Bonos});
  // The window is shown so that isVisible() can tell whether the close attempts worked.
  f->show();
  bool cerrada = true, visto = false;
  int pasos = 0;
  // While the run yields to the window, a click on "Cerrar" and the close box.
  QObject::connect(f->ProgressBar1, &QProgressBar::valueChanged, f.get(), [&](int v) {
    // The handler acts once, at the first progress value of at least 1, which is while the run is
    // still going.
    if (v < 1 || visto) return;
    visto = true;
    ++pasos;
    f->Bt_Close->click();
    f->close();
    cerrada = !f->isVisible();
  });
  f->Bt_Import->click();
  EXPECT_TRUE(visto);
  EXPECT_FALSE(cerrada);
  EXPECT_EQ(pasos, 1);
  // All three lines are stored, so the refused close did not cut the run short. Once the run has
  // finished, Close hides the window.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos"), 3);
  f->Bt_Close->click();
  EXPECT_FALSE(f->isVisible());
}

// The lines of the four kinds: what is stored and what is refused, with the
// line number of the file.
TEST_P(FrmImportTest, MonthlyItemLinesAreCheckedColumnByColumn) {
  if (IsSkipped()) return;
  const long a = Empleado(kA);
  Empleado(kB, 0);  // not active
  Archivo(QStringLiteral("Bonos202212.txt"),
          {"RUT\tDescripción\tMonto", Bono(kA, "1000", "2300"), Bono(kA, "1000", "2500"), "", "# comentario",
           RutDe(kA) + "\tSin cuota\t10\t1\t2\t0\t0\t0\t1\t2101", Bono(kA, "1,5"), Bono(kA, "12abc"),
           Bono(kA, "2", "2101", ""), "12345678-0\tx\t1", Bono(kB), "RUT\tx", Bono(kA, "1000", "2101", QString(60, 'x'))});
  // Anticipos: day 31 is out of [1, 30], day 30 is stored, and an empty day is refused.
  // Descuentos: all three lines are refused. Prestamos: both lines are refused.
  Archivo(QStringLiteral("Anticipos202211.txt"),
          {RutDe(kA) + "\tA\t100\t31", RutDe(kA) + "\tA\t100\t30", RutDe(kA) + "\tA\t100\t"});
  Archivo(QStringLiteral("Descuentos202211.txt"),
          {RutDe(kA) + "\tD\t100\t2.5\t3101", RutDe(kA) + "\tD\t100\t3.5\t3101", RutDe(kA) + "\tD\t100\t2\t3200"});
  Archivo(QStringLiteral("Prestamos202211.txt"), {RutDe(kA) + "\tP\t100\t6\t10\t2", RutDe(kA) + "\tP\t100\t0\t1\t2"});

  const QString bonos = Importa(202212, {ImpTipo::Bonos});
  EXPECT_EQ(Errores(bonos),
            (QStringList{"línea 3, columna 10: valor inválido. (rango [2101, 2499] )",
                         "línea 6, columna 11: Cuota está vacío, debe ser un número (sin separador de miles, sin decimales).",
                         "línea 7, columna 3: Monto o Valor ('1,5') no es un número (sin separador de miles, sin decimales).",
                         "línea 8, columna 3: Monto o Valor ('12abc') no es un número (sin separador de miles, sin decimales).",
                         "línea 10: RUT inválido '12345678-0'. Debe ser del tipo nnnnnnnn-d.",
                         "línea 11: No existe un empleado con el RUT " + RutDe(kB) + ".",
                         "línea 12: RUT inválido 'RUT'. Debe ser del tipo nnnnnnnn-d.",
                         "línea 13, columna 2: Descripción tiene más de 50 caracteres: '" + QString(60, 'x') + "'."}));
  EXPECT_TRUE(bonos.contains(QStringLiteral("Registros Importados: 2 de 13")));
  EXPECT_EQ(Scalar("SELECT CodLRE FROM Bonos WHERE Monto=1000 AND Descrip='Bono producción'"), 2300);
  EXPECT_EQ(Val("SELECT Descrip FROM Bonos WHERE Monto=2").toString(), QStringLiteral(" "));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Bonos WHERE idEmpl=%1 AND Descrip LIKE 'xx%'").arg(a)), 0);
  // Both stored lines take the fixed columns 4 to 11 from Bono, hence the count of 2.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos WHERE TipoValor=2 AND Imponible=1 AND Proporc=1 AND Cuota=0"), 2);

  const QString mes = Importa(202211, {ImpTipo::Anticipos, ImpTipo::Descuentos, ImpTipo::Prestamos});
  // The loan of 6 instalments whose current one is the 10th is one the
  // payroll run would leave out: its store refuses it. A value type "2.5"
  // was pesos, rounded; "3.5" out of range: both are no code.
  EXPECT_EQ(Errores(mes), (QStringList{"línea 1, columna 4: valor inválido. (rango [1, 30] )",
                                       "línea 3, columna 4: Día está vacío, debe ser un número (sin separador de miles, sin decimales).",
                                       "línea 1, columna 4: Tipo Valor ('2.5') no puede tener decimales.",
                                       "línea 2, columna 4: Tipo Valor ('3.5') no puede tener decimales.",
                                       "línea 3, columna 5: valor inválido. (rango [3101, 3199] )",
                                       "línea 1, columna 4: La cantidad de cuotas no puede ser inferior al número de la "
                                       "cuota actual.",
                                       "línea 2, columna 4: valor inválido. (rango [1, 48] )"}));
  EXPECT_EQ(Scalar("SELECT Dia FROM Anticipos WHERE AnoMes=202211"), 30);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Descuentos WHERE AnoMes=202211"), 0);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Prestamos"), 0);
}

// The count is of the file's lines, and the lines not read are said; before,
// it said "0 de 51" for a file of 61 lines.
TEST_P(FrmImportTest, TheFiftyFirstErrorEndsTheReading) {
  if (IsSkipped()) return;
  Empleado(kA);
  QStringList lineas;
  for (int i = 0; i < 60; ++i) lineas << Bono(kC);
  lineas << Bono(kA);
  Archivo(QStringLiteral("Bonos202212.txt"), lineas);
  const QString nota = Importa(202212, {ImpTipo::Bonos});
  EXPECT_EQ(Errores(nota).size(), 51);
  EXPECT_TRUE(nota.contains(QStringLiteral("Se detuvo la lectura del archivo en la línea 51 por tener más de 50 errores; "
                                           "las 10 líneas siguientes no se leyeron.\r\nRegistros Importados: 0 de 61")))
      << nota.toStdString();
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos"), 0);
}

TEST_P(FrmImportTest, LinesAreDecodedOneByOne) {
  if (IsSkipped()) return;
  Empleado(kA);
  const QString path = Carpeta() + QStringLiteral("/Bonos202212.txt");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The first line is written as UTF-8 and the second as Latin-1 bytes. Both descriptions are read
  // back correctly only if each line's encoding is judged separately.
  f.write((Bono(kA, "1", "2101", QStringLiteral("Colación")) + "\r\n").toUtf8());
  f.write(Bono(kA, "2", "2101", QStringLiteral("Bonificación")).toLatin1() + "\r\n");  // as Windows-1252
  f.close();
  // The file is reopened because setFileTime acts on an open file. Stamping it with Ahora() keeps
  // the age question from appearing.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.setFileTime(Ahora(), QFileDevice::FileModificationTime);
  f.close();
  Importa(202212, {ImpTipo::Bonos});
  EXPECT_EQ(Val("SELECT Descrip FROM Bonos WHERE Monto=1").toString(), QStringLiteral("Colación"));
  EXPECT_EQ(Val("SELECT Descrip FROM Bonos WHERE Monto=2").toString(), QStringLiteral("Bonificación"));
}

// A line the database refuses is reported and counted; the other lines stay
// stored.
TEST_P(FrmImportTest, ALineTheDatabaseRefusesIsReportedAndLeavesNothing) {
  if (IsSkipped()) return;
  Empleado(kA);
  // This makes the database refuse rows whose Monto is 666. The check passes only after the line
  // has got past every column check.
  Rechaza(QStringLiteral("Bonos"), QStringLiteral("NEW.Monto=666"));
  Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA, "1"), Bono(kA, "666"), Bono(kA, "3")});
  const QString nota = Importa(202212, {ImpTipo::Bonos});
  EXPECT_EQ(Errores(nota), QStringList{QStringLiteral("línea 2: Datos inválidos.")});
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos"), 2);
  EXPECT_TRUE(TestDialogs().messages().first().startsWith(QStringLiteral("Problemas al importar los Bonos")));
}

// A stored payslip of the month goes with the line that changes its inputs.
TEST_P(FrmImportTest, AnImportedLineDiscardsTheStoredPayslip) {
  if (IsSkipped()) return;
  const long a = Empleado(kA), b = Empleado(kB);
  // Both employees get a stored payslip for the month. Importing A's bonus removes only A's.
  for (long id : {a, b})
    ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, 202212, %1)").arg(id));
  Archivo(QStringLiteral("Bonos202212.txt"), {Bono(kA)});
  Importa(202212, {ImpTipo::Bonos});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(a)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(b)), 1);
}

TEST_P(FrmImportTest, NoteNamesTheColumnsOfTheTickedKinds) {
  if (IsSkipped()) return;
  auto f = Ventana(202212, {});
  // Before any kind is ticked, the note begins by naming the company folder the Importar button
  // reads from.
  EXPECT_TRUE(f->Tx_Nota->Text().startsWith(QStringLiteral("Si utiliza el botón Importar, los archivos a importar deben "
                                                           "estar en la carpeta '") +
                                            Carpeta() + "'."));
  // Descuentos is ticked before Anticipos, yet Anticipos' column list comes first. The "Descuentos
  // Varios" heading sits directly above its own column line.
  f->Ck_Descuentos->SetValue(1);
  f->Ck_Anticipos->SetValue(1);
  const QString t = f->Tx_Nota->Text();
  const qsizetype a = t.indexOf(QStringLiteral("Columnas AnticiposAAAAMM.txt: RUT, Descripción, Monto, Día"));
  const qsizetype d = t.indexOf(QStringLiteral("Descuentos Varios") + kCrLf + QStringLiteral("Columnas DescuentosAAAAMM.txt"));
  EXPECT_GT(a, 0);
  EXPECT_GT(d, a);
  // The note ends with the help line followed by a CRLF.
  EXPECT_TRUE(t.endsWith(QStringLiteral("- Para mayor información utilice la ayuda.") + kCrLf));
}

// When ZDR_SCREENSHOT_DIR names a folder: the window after a run with a
// refused line, and the layout of the bonuses.
// "Ayuda (F1)", by its button or by F1, in both import windows: without the
// help installed the user is told so and offered the window's own file
// layouts instead; with it the help opens at the import topic.
TEST_P(FrmImportTest, HelpSaysWhenItIsMissingAndOffersTheFileLayouts) {
  if (IsSkipped()) return;
  const QString antes = gHelpFile;
  // gHelpFile is saved and then pointed into gAppPath. Each case either creates the file empty or
  // removes it. The previous value is restored after the loop.
  gHelpFile = QDir(gAppPath).filePath(QStringLiteral("ZdRemu.chm"));
  const QString falta = QStringLiteral("La ayuda del programa no está instalada en este equipo (falta el archivo ") +
                        gHelpFile + QStringLiteral(").\r\n\r\n¿Desea ver en su lugar ");
  QList<QUrl> abiertos;
  // URLs handed to the shell are recorded instead of opened, and the handler reports success.
  SetShellOpenHandler([&abiertos](const QUrl& u) {
    abiertos << u;
    return true;
  });
  struct Caso {
    const char* que;
    bool empresas;  // the companies' import window
    bool tecla;     // F1 instead of the button
    bool instalada;
    // 0 queues no answer; this is used for the case where no question is expected.
    int respuesta;
    QStringList mensajes;
    QString abre;  // the window that opens instead
  };
  const Caso casos[] = {
      {"month data, button, yes", false, false, false, MsgResult::Yes,
       {falta + "el detalle del archivo del tipo de dato marcado?"}, QStringLiteral("FrmFmtImpEnt")},
      {"month data, F1, no", false, true, false, MsgResult::No,
       {falta + "el detalle del archivo del tipo de dato marcado?"}, QString()},
      {"companies, F1, yes", true, true, false, MsgResult::Yes,
       {falta + "la descripción del archivo de empresas?"}, QStringLiteral("FrmFmtImpEnt")},
      {"companies, help installed", true, false, true, 0, {}, QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    if (c.instalada) {
      QFile h(gHelpFile);
      ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    } else {
      QFile::remove(gHelpFile);
    }
    abiertos.clear();
    std::unique_ptr<QDialog> w;
    CommandButton* ayuda = nullptr;
    if (c.empresas) {
      auto f = std::make_unique<FrmImpEmpresa>();
      ayuda = f->Bt_Help;
      w = std::move(f);
    } else {
      auto f = Ventana(202212, {ImpTipo::Bonos});
      ayuda = f->Bt_Help;
      w = std::move(f);
    }
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    TestDialogs().clearShown();
    if (c.respuesta) TestDialogs().answer(c.respuesta);
    QString abierta;
    // Every 10 ms this closes any visible modal window other than the import window and records
    // its objectName. That is how the layout window offered by a Yes is detected without blocking
    // the test.
    QTimer cierra;
    cierra.setInterval(10);
    QObject::connect(&cierra, &QTimer::timeout, [&abierta, &w] {
      QWidget* m = QApplication::activeModalWidget();
      if (m && m != w.get() && m->isVisible()) {
        abierta = m->objectName();
        m->close();
      }
    });
    cierra.start();
    if (c.tecla)
      QTest::keyClick(w.get(), Qt::Key_F1);
    else
      ayuda->click();
    // F1 clicks the button after its press is shown.
    QTest::qWaitFor([&] { return !TestDialogs().shown().empty() || !abiertos.isEmpty(); }, 2000);
    QTest::qWait(50);
    cierra.stop();
    EXPECT_EQ(TestDialogs().messages(), c.mensajes);
    EXPECT_EQ(abierta, c.abre);
    if (c.instalada) {
      ASSERT_EQ(abiertos.size(), 1);
      EXPECT_EQ(abiertos[0].toLocalFile(), gHelpFile);
      // When the help is installed, it opens at the import topic by its fragment and no question
      // is asked.
      EXPECT_EQ(abiertos[0].fragment(), QStringLiteral("Import.htm"));
    } else {
      EXPECT_TRUE(abiertos.isEmpty());
    }
  }
  // Clearing the handler stops the recorded list from outliving this test.
  SetShellOpenHandler({});
  gHelpFile = antes;
}

TEST_P(FrmImportTest, Screenshot) {
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  // Screenshots are taken only on SQLite and only when ZDR_SCREENSHOT_DIR names a folder.
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  Empleado(kA);
  QStringList lineas;
  for (int i = 0; i < 400; ++i) lineas << Bono(kA, QString::number(1000 + i));
  // 400 valid lines give a visible progress bar. Three refused lines follow: an unknown RUT, a
  // negative amount and a 300-character description.
  lineas << Bono(kC) << Bono(kA, "-5000") << Bono(kA, "5", "2101", QString(300, 'x'));
  Archivo(QStringLiteral("Bonos202212.txt"), lineas);
  auto f = Ventana(202212, {ImpTipo::Bonos, ImpTipo::Anticipos});
  f->show();
  QApplication::processEvents();
  EXPECT_TRUE(f->grab().save(dir + "/frm-import.png"));
  bool tomada = false;
  // One picture is taken mid-run, when the progress value reaches 200.
  QObject::connect(f->ProgressBar1, &QProgressBar::valueChanged, f.get(), [&](int v) {
    if (v != 200 || tomada) return;
    tomada = true;
    EXPECT_TRUE(f->grab().save(dir + "/frm-import-progreso.png"));
  });
  f->Bt_Import->click();
  QApplication::processEvents();
  EXPECT_TRUE(tomada);
  EXPECT_TRUE(f->grab().save(dir + "/frm-import-fin.png"));
}

// Runs every test of the fixture once per configured database engine.
ZDR_INSTANTIATE_DB_ENGINES(FrmImportTest);

}  // namespace
