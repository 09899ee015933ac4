// What the import refuses as the windows refuse it: the amounts of the
// month's pay items, repeated lines, contract dates, leave days written as
// more than a number; and what no line may be: longer than 64 KiB, a field
// longer than its layout, a last line cut mid-write, a UTF-16 file.
#include "ImportTestSupport.h"

#include "Fechas.h"

namespace {

const long kRutRegla = 11111111;

// A line of a kind's file with the amount given and valid other columns.
QString LineaRegla(ImpTipo t, const QString& monto, const QString& tipoValor = QStringLiteral("2"),
              const QString& descrip = QStringLiteral("Turno")) {
  const QString inicio = RutDe(kRutRegla) + "\t" + descrip + "\t" + monto + "\t";
  switch (t) {
    case ImpTipo::Bonos: return inicio + "1\t" + tipoValor + "\t0\t0\t0\t1\t2101\t0";
    case ImpTipo::Anticipos: return inicio + "15";
    case ImpTipo::Descuentos: return inicio + tipoValor + "\t3101";
    case ImpTipo::Prestamos: return inicio + "6\t1\t" + tipoValor;
    default: return QString();
  }
}

const char* TablaDe(ImpTipo t) {
  switch (t) {
    case ImpTipo::Bonos: return "Bonos";
    case ImpTipo::Anticipos: return "Anticipos";
    case ImpTipo::Descuentos: return "Descuentos";
    default: return "Prestamos";
  }
}

class ImpReglasTest : public ImportTest {
 protected:
  QString Importa(ImpTipo t, const QStringList& lineas) {
    Archivo(ImpArchivoDefecto(t, 202212), lineas);
    return ImportTest::Importa(202212, {t});
  }
};

// Trial: each kind's file with the amounts -5000, 0, 1.5, 2147483648,
// 99999999999 and 1e15 in pesos; before, all six were stored and counted.
// A fraction of a peso is refused where the window shows whole pesos
// (bonuses, advances); loans and deductions keep two decimals, as theirs.
TEST_P(ImpReglasTest, AmountsFollowTheirWindowsRule) {
  if (IsSkipped()) return;
  Empleado(kRutRegla);
  struct Kind {
    ImpTipo tipo;
    const char* campo;     // the layout's name of the amount
    const char* negativo;  // the window's refusal of a negative amount
    const char* ceros;     // the window's count of zero amounts
    bool pesosEnteros;
  } kinds[] = {
      {ImpTipo::Bonos, "Monto o Valor", "Debe ingresar un monto positivo para el bono, mayor que cero.",
       "Hay 1 bonos con monto cero.", true},
      {ImpTipo::Anticipos, "Monto", "Debe ingresar un valor positivo, mayor que cero.", "Hay 1 anticipos con monto cero.",
       true},
      {ImpTipo::Descuentos, "Monto", "Debe ingresar un valor positivo, mayor que cero.", "Hay 1 descuentos con monto cero.",
       false},
      {ImpTipo::Prestamos, "Valor Cuota", "Debe ingresar un valor positivo, mayor que cero.",
       "Hay 1 prestamos con monto cero.", false},
  };
  for (const Kind& k : kinds) {
    const QString campo = QString::fromUtf8(k.campo);
    const QString tope = QStringLiteral(") supera el máximo que se puede guardar (2147483647).");
    QStringList lineas = {LineaRegla(k.tipo, "-5000"),       LineaRegla(k.tipo, "0"),
                          LineaRegla(k.tipo, "1.5"),         LineaRegla(k.tipo, "2147483648"),
                          LineaRegla(k.tipo, "99999999999"), LineaRegla(k.tipo, "1e15"),
                          LineaRegla(k.tipo, "2147483647")};
    QStringList esperados = {
        "línea 1, columna 3: " + QString::fromUtf8(k.negativo),
        // The layout keeps whole pesos: the figure named as written.
        "línea 3, columna 3: " + campo + " ('1.5') no puede tener decimales.",
        "línea 4, columna 3: El valor de " + campo + " (2147483648" + tope,
        "línea 5, columna 3: El valor de " + campo + " (99999999999" + tope,
        "línea 6, columna 3: El valor de " + campo + " (1E+15" + tope,
    };
    if (!k.pesosEnteros) esperados.removeAt(1);
    if (k.tipo != ImpTipo::Anticipos) lineas << LineaRegla(k.tipo, "1.5", "3");  // in UF a fraction is an amount
    const QString nota = Importa(k.tipo, lineas);
    EXPECT_EQ(Errores(nota), esperados) << k.campo;
    EXPECT_TRUE(nota.contains(QString::fromUtf8(k.ceros))) << k.campo;
    const QString tabla = QString::fromLatin1(TablaDe(k.tipo));
    EXPECT_EQ(Scalar("SELECT Count(*) FROM " + tabla), k.tipo == ImpTipo::Anticipos ? 2 : k.pesosEnteros ? 3 : 4)
        << k.campo;
    EXPECT_EQ(Scalar("SELECT Count(*) FROM " + tabla + " WHERE Monto < 0 OR Monto > 2147483647"), 0) << k.campo;
  }
  // A percentage of the base salary above 100, as the bonus window refuses it.
  TestDialogs().answer(MsgResult::Yes);  // the month's bonuses replaced
  EXPECT_EQ(Errores(Importa(ImpTipo::Bonos,
                            {LineaRegla(ImpTipo::Bonos, "120", "4"), LineaRegla(ImpTipo::Bonos, "15", "4")})),
            QStringList{"línea 1, columna 3: El porcentaje no puede ser más de 100%."});
}

// Trial: a bonus, advance, deduction and loan file each holding one line
// twice; before, both lines were stored without a word.
TEST_P(ImpReglasTest, ARepeatedLineIsAskedOncePerFileAndNamed) {
  if (IsSkipped()) return;
  Empleado(kRutRegla);
  for (ImpTipo t : {ImpTipo::Bonos, ImpTipo::Anticipos, ImpTipo::Descuentos, ImpTipo::Prestamos}) {
    const QString tabla = QString::fromLatin1(TablaDe(t));
    const QStringList lineas = {LineaRegla(t, "1000"), LineaRegla(t, "2000"), LineaRegla(t, "1000"),
                                LineaRegla(t, "2000"), LineaRegla(t, "1000")};
    // No: the repeated lines are refused, each naming the line it repeats.
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::No);
    const QString no = Importa(t, lineas);
    const QStringList preguntas = TestDialogs().messages().filter(QStringLiteral("repetidas"));
    ASSERT_EQ(preguntas.size(), 1) << tabla.toStdString();
    EXPECT_TRUE(preguntas[0].startsWith(QStringLiteral("La línea 3 del archivo "))) << preguntas[0].toStdString();
    EXPECT_TRUE(preguntas[0].contains(QStringLiteral(" es igual a la línea 1."))) << preguntas[0].toStdString();
    EXPECT_EQ(Errores(no), (QStringList{"línea 3: es igual a la línea 1; no se importa.",
                                        "línea 4: es igual a la línea 2; no se importa.",
                                        "línea 5: es igual a la línea 1; no se importa."}))
        << tabla.toStdString();
    EXPECT_EQ(Scalar("SELECT Count(*) FROM " + tabla), 2);
    // Yes (the month's rows replaced first): all are stored, each repeat noted.
    TestDialogs().answer(MsgResult::Yes);
    TestDialogs().answer(MsgResult::Yes);
    const QString si = Importa(t, lineas);
    EXPECT_EQ(Errores(si), (QStringList{"línea 3: es igual a la línea 1; se importa.",
                                        "línea 4: es igual a la línea 2; se importa.",
                                        "línea 5: es igual a la línea 1; se importa."}));
    EXPECT_TRUE(TestDialogs().messages().contains("La importación de " + tabla + " fue realizada con éxito."));
    EXPECT_EQ(Scalar("SELECT Count(*) FROM " + tabla), 5);
  }
}

// Trial: an employee hired on 01/03/2020 and terminated on 15/02/2020; before,
// the import stored him and his settlement counted -15 days.
TEST_P(ImpReglasTest, AnEmployeeEndingBeforeHisHireIsRefusedAsTheFormRefusesIt) {
  if (IsSkipped()) return;
  auto linea = [](long rut, const char* termino) {
    QStringList f = {RutDe(rut), "Ana", "Rojas", "Soto", "1", "15/05/1980", "01/03/2020", "0", termino, "Vendedora",
                     "",         "",    "",      "",     "",  "6"};
    return f.join('\t');
  };
  Archivo(QStringLiteral("Empleados.txt"), {linea(20000001, "15/02/2020"), linea(20000002, "01/03/2020"),
                                            linea(20000003, "28/02/2021")});
  EXPECT_EQ(Errores(ImportTest::Importa(202212, {ImpTipo::Empleados})),
            QStringList{"línea 1: La fecha de inicio del contrato no puede ser posterior a la fecha de término."});
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empleados"), 2);
}

// Trial: a leave starting "15abc" read as the 15th, "1,5" as the 1st.
TEST_P(ImpReglasTest, LeaveDaysAreWholeFieldsOfWholeNumbers) {
  if (IsSkipped()) return;
  Empleado(kRutRegla);
  const struct {
    const char* inicio;
    const char* dias;
    const char* error;  // after "línea n"; "" when stored
  } casos[] = {
      {"15abc", "2", ": el día de inicio es inválido."},
      {"1,5", "2", ": el día de inicio es inválido."},
      {"1.5", "2", ", columna 2: Día inicio ('1.5') no puede tener decimales."},
      {"3", "2x", ": la cantidad de días supera los días del mes."},
      {"4", "1.5", ", columna 3: N° de días ('1.5') no puede tener decimales."},
      {"5", "2", ""},
      {"10.0", "2", ""},
  };
  QStringList lineas, esperados;
  for (const auto& c : casos) {
    lineas << RutDe(kRutRegla) + "\t" + c.inicio + "\t" + c.dias;
    if (*c.error) esperados << QStringLiteral("línea %1").arg(lineas.size()) + QString::fromUtf8(c.error);
  }
  Archivo(ImpArchivoDefecto(ImpTipo::Licencias, 202212), lineas);
  EXPECT_EQ(Errores(ImportTest::Importa(202212, {ImpTipo::Licencias})), esperados);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Licencias"), 2);
  EXPECT_EQ(Scalar("SELECT Sum(DiaInicio) FROM Licencias"), 15);
}

// Trial: a name of 50 MB and a refused line of 50 MB (here just above the
// limits): the field was stored whole, the line copied whole into the note
// and the log. A field longer than its layout is refused, its echo cut at 80
// characters; a line above 64 KiB is refused by its number; the other lines
// are imported.
TEST_P(ImpReglasTest, NoFieldLongerThanItsLayoutNoLineAbove64KiB) {
  if (IsSkipped()) return;
  Empleado(kRutRegla);
  const QString largo(kImpMaxLinea + 10, 'x');
  const QString nota = Importa(ImpTipo::Bonos, {LineaRegla(ImpTipo::Bonos, "1000", "2", QString(51, 'd')),
                                                LineaRegla(ImpTipo::Bonos, "2000", "2", QString(50, 'd')),
                                                LineaRegla(ImpTipo::Bonos, "3000", "2", QString(5000, 'e')),
                                                LineaRegla(ImpTipo::Bonos, "4000", "2", largo),
                                                RutDe(kRutRegla) + QString(200, ' ') + "x" + "\tT\t5000"});
  const QString eco80 = QString(80, 'e') + QStringLiteral("...");
  EXPECT_EQ(Errores(nota), (QStringList{"línea 1, columna 2: Descripción tiene más de 50 caracteres: '" + QString(51, 'd') + "'.",
                                        "línea 3, columna 2: Descripción tiene más de 50 caracteres: '" + eco80 + "'.",
                                        "línea 4: la línea es demasiado larga (más de 64 KB); no se lee. Revise que el "
                                        "archivo sea texto separado por tabulaciones.",
                                        "línea 5, columna 1: RUT tiene más de 80 caracteres: '" + RutDe(kRutRegla) +
                                            QString(80 - RutDe(kRutRegla).size(), ' ') + "...'."}));
  EXPECT_LT(nota.size(), 5000);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos"), 1);
  QFile log(FrmImport::ImpLogPath(QStringLiteral("Bonos")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_LT(log.size(), 5000);

  // An employee's names: the layout says 25 characters.
  QStringList f = {RutDe(20000001), QString(26, 'A'), "Rojas", "Soto", "1", "15/05/1980", "01/03/2020", "1", "", "Vendedora",
                   "",              "",               "",      "",     "",  "6"};
  Archivo(QStringLiteral("Empleados.txt"), {f.join('\t')});
  EXPECT_EQ(Errores(ImportTest::Importa(202212, {ImpTipo::Empleados})),
            QStringList{"línea 1, columna 2: Nombres tiene más de 25 caracteres: '" + QString(26, 'A') + "'."});
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Empleados WHERE Rut='20000001'"), 0);
}

// Trial: a file whose writing stopped in the middle of its last line, whose
// amount 150000 was cut to 150 or whose day 15 to 1; before, the cut value
// was stored. A kind read by the common frame (leaves) and one read by its
// own loop (advances) alike.
TEST_P(ImpReglasTest, ALastLineWithoutItsLineEndIsRefused) {
  if (IsSkipped()) return;
  Empleado(kRutRegla);
  const QString cortada = QStringLiteral("línea 2: la última línea no termina con un fin de línea y puede estar cortada. "
                                         "Si está completa, agregue un fin de línea al final del archivo y vuelva a importar.");
  const struct {
    ImpTipo tipo;
    const char* tabla;
    QString completa, cortada;
  } casos[] = {
      {ImpTipo::Anticipos, "Anticipos", LineaRegla(ImpTipo::Anticipos, "150000"), RutDe(kRutRegla) + "\tA\t150000\t1"},
      {ImpTipo::Licencias, "Licencias", RutDe(kRutRegla) + "\t3\t2", RutDe(kRutRegla) + "\t10\t1"},
  };
  for (const auto& c : casos) {
    QFile f(Carpeta() + '/' + ImpArchivoDefecto(c.tipo, 202212));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((c.completa + "\r\n" + c.cortada).toUtf8());
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(Ahora(), QFileDevice::FileModificationTime);
    f.close();
    EXPECT_EQ(Errores(ImportTest::Importa(202212, {c.tipo})), QStringList{cortada}) << c.tabla;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM %1").arg(c.tabla)), 1) << c.tabla;
  }
}

// Trial: a spreadsheet saved as "Unicode text" read as RUTs of garbage.
TEST_P(ImpReglasTest, AUtf16FileIsNamedAndNothingIsRead) {
  if (IsSkipped()) return;
  Empleado(kRutRegla);
  const QString path = Archivo(ImpArchivoDefecto(ImpTipo::Bonos, 202212), {LineaRegla(ImpTipo::Bonos, "1000")});
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const QString texto = QString::fromUtf8(f.readAll());
  QByteArray utf16("\xFF\xFE");
  for (QChar ch : texto) utf16 += QByteArray(reinterpret_cast<const char*>(&ch), 2);
  f.resize(0);
  f.seek(0);
  f.write(utf16);
  f.setFileTime(Ahora(), QFileDevice::FileModificationTime);
  f.close();
  TestDialogs().clearShown();
  const QString nota = ImportTest::Importa(202212, {ImpTipo::Bonos});
  EXPECT_TRUE(Errores(nota).isEmpty());
  ASSERT_FALSE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(TestDialogs().messages().first(),
            "El archivo " + QDir::toNativeSeparators(path) + " está grabado como texto Unicode (UTF-16) y no se puede leer." +
                kCrLf + "Grábelo como \"Texto (delimitado por tabulaciones)\" o como texto UTF-8 y vuelva a importar.");
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos"), 0);
}

// Two workstations: a month's file is imported line by line while another
// workstation closes the month, between the second line and the third (at
// the question about the repeated third line). The lines stored before the
// close stay, the line that meets it and every line after it are not stored,
// the refused line says why and the run says that it stopped at the close;
// also for a user with the closed-month right, whom nobody asked about this
// close. Before, every line was stored into the closed month.
TEST_P(ImpReglasTest, TheLinesAfterAnotherWorkstationClosedTheMonthAreNotStored) {
  if (IsSkipped()) return;
  Empleado(kRutRegla);
  const DbConn otro = openSecond();
  ASSERT_TRUE(otro);
  // The scripted answers, with the other workstation's close at the question.
  class CierraAlPreguntar : public ScriptedDialogs {
   public:
    explicit CierraAlPreguntar(DbConn otro) : otro_(std::move(otro)) { setAutoOk(true); }
    int messageBox(const QString& text, int style, const QString& title) override {
      if (text.contains(QStringLiteral("repetidas")))
        EXPECT_GE(ExecSql(otro_, QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=1 AND AnoMes=202212")), 0);
      return ScriptedDialogs::messageBox(text, style, title);
    }

   private:
    DbConn otro_;
  };
  struct Servicio {
    explicit Servicio(std::unique_ptr<DialogService> s) : previo(SetDialogService(std::move(s))) {}
    ~Servicio() { SetDialogService(std::move(previo)); }
    std::unique_ptr<DialogService> previo;
  };
  for (const long priv : {static_cast<long>(PrivIngRemun), static_cast<long>(kPrivAdministrador)}) {
    for (ImpTipo t : {ImpTipo::Bonos, ImpTipo::Anticipos}) {
      const QString tabla = QString::fromLatin1(TablaDe(t));
      SCOPED_TRACE(tabla.toStdString() + ", privilegios " + std::to_string(priv));
      gPrivilegios = priv;
      ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=0 WHERE AnoMes=202212"));
      ExecSql(conn(), QStringLiteral("DELETE FROM ") + tabla);
      auto cierra = std::make_unique<CierraAlPreguntar>(otro);
      CierraAlPreguntar& dlg = *cierra;
      dlg.answer(MsgResult::Yes);  // the repeated line imported too
      const Servicio servicio(std::move(cierra));
      const QString nota = Importa(t, {LineaRegla(t, "1000"), LineaRegla(t, "2000"), LineaRegla(t, "1000"),
                                       LineaRegla(t, "3000")});
      EXPECT_EQ(Scalar("SELECT Count(*) FROM " + tabla), 2);
      EXPECT_EQ(Scalar("SELECT Sum(Monto) FROM " + tabla), 3000);
      const QString mes = FmtAnoMes(202212, 1);
      EXPECT_EQ(Errores(nota), (QStringList{"línea 3: es igual a la línea 1; se importa.",
                                            "línea 3: El mes " + mes + " está cerrado."}));
      const QString corte = "El mes " + mes +
                            " fue cerrado durante la importación (posiblemente desde otro equipo); se detuvo la "
                            "importación.";
      EXPECT_TRUE(nota.contains(corte)) << nota.toStdString();
      EXPECT_EQ(dlg.messages().filter(corte).size(), 1) << dlg.messages().join('|').toStdString();
      EXPECT_TRUE(dlg.messages().filter(QStringLiteral("Problemas al importar")).isEmpty())
          << dlg.messages().join('|').toStdString();
      EXPECT_FALSE(gDbConn->InTrans());
    }
  }
}

// On PostgreSQL another workstation holds the month's row (its close under
// way) past the lock's wait: the first line is refused in those words, never
// as a close nor as "Datos inválidos.", and the run stops there instead of
// waiting out the lock again for every later line.
TEST_P(ImpReglasTest, AMonthHeldByAnotherWorkstationStopsTheRunInItsOwnWords) {
  if (IsSkipped()) return;
  if (!isPg()) GTEST_SKIP() << "a row lock with a time-out is PostgreSQL's";
  Empleado(kRutRegla);
  const DbConn otro = openSecond();
  ASSERT_TRUE(otro && otro->BeginTrans());
  RsPtr rs = OpenRs(otro, "SELECT Cierre FROM AnoMesEmpr WHERE idEmpresa=1 AND AnoMes=202212 FOR UPDATE", false);
  ASSERT_TRUE(rs);
  CloseRs(rs);
  ASSERT_GE(ExecSql(conn(), QStringLiteral("SET lock_timeout = 200")), 0);
  const QString nota = Importa(ImpTipo::Bonos, {LineaRegla(ImpTipo::Bonos, "1000"), LineaRegla(ImpTipo::Bonos, "2000"),
                                                LineaRegla(ImpTipo::Bonos, "3000")});
  otro->RollbackTrans();
  ExecSql(conn(), QStringLiteral("SET lock_timeout = 0"));
  const QString enUso = QStringLiteral("El mes Diciembre de 2022 está en uso en otra estación de trabajo (se agotó el "
                                       "tiempo de espera). Intente de nuevo en unos momentos.");
  EXPECT_EQ(Errores(nota), QStringList{"línea 1: " + enUso});
  EXPECT_TRUE(nota.contains(enUso + "\r\nSe detuvo la importación; las líneas grabadas antes quedaron como estaban, las "
                                    "demás no se importaron."))
      << nota.toStdString();
  EXPECT_FALSE(nota.contains(QStringLiteral("cerrado"))) << nota.toStdString();
  // The data had no error: the one box is the stop's.
  EXPECT_EQ(TestDialogs().messages().size(), 1) << TestDialogs().messages().join("\n|").toStdString();
  EXPECT_TRUE(TestDialogs().messages().filter(QStringLiteral("Problemas al importar")).isEmpty())
      << TestDialogs().messages().join("\n|").toStdString();
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Bonos"), 0);
  EXPECT_FALSE(gDbConn->InTrans());
}

ZDR_INSTANTIATE_DB_ENGINES(ImpReglasTest);

}  // namespace
