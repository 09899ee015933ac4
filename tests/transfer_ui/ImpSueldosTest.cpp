// The import of the month's salary data: what each field stores, what it
// refuses, and the days not worked as an absence with its movement.
#include <map>

#include "DiasTrab.h"
#include "Fechas.h"
#include "ImportTestSupport.h"

namespace {

// The fixture's own Archivo is static and hides ImportTest::Archivo, so the tests call
// ImportTest::Archivo by its full name to write a file and use this one only to name it: "Sueldos"
// followed by the month's number and ".txt". Importa runs only the Sueldos kind for the month
// given. Dbl reads a single value as a double, so fractional columns such as PTPesado 0.02 or
// HorasExt 1.5 can be compared.
class ImpSueldosTest : public ImportTest {
 protected:
  QString Importa(long anoMes) { return ImportTest::Importa(anoMes, {ImpTipo::Sueldos}); }
  static QString Archivo(long anoMes) { return QStringLiteral("Sueldos") + StrNum(anoMes) + QStringLiteral(".txt"); }
  double Dbl(const QString& sql) { return Val(sql).toDouble(); }
};

TEST_P(ImpSueldosTest, EachFieldStoresItsValue) {
  if (IsSkipped()) return;
  struct Caso {
    long mes;
    int campo;
    const char* texto;
    const char* columna;
    double valor;
  };
  // Each case changes one field of LineaSueldo's line. Some values are stored differently from how
  // they are written: field 9 "0" stores 30; field 10 "0" stores 45 in 202105 and 44 in 202505;
  // field 14 "2" stores 0.02; field 19 empty stores -1, while two spaces store 0; "1 500" stores
  // 1500. Field 7 "3" leaves DiasNoTrab at 0, because those days become an absence. AdicAfp "Si"
  // stores 0 in 202105 and 1 in 202106, and Retenc3P "Si" stores 0 in 202106 and 1 in 202109.
  const Caso casos[] = {
      {202212, 9, "0", "DiasMensuales", 30},   {202105, 10, "0", "HorasSem", 45},     {202505, 10, "0", "HorasSem", 44},
      {202212, 10, "5", "HorasSem", 5},        {202212, 11, "0", "DiasSemana", 5},    {202212, 11, "7", "DiasSemana", 7},
      {202212, 14, "2", "PTPesado", 0.02},     {202212, 15, "b", "TramoAsigFam", 2},  {202212, 19, "", "Gratific", -1},
      {202212, 19, "  ", "Gratific", 0},       {202212, 19, "-1", "Gratific", -1},    {202212, 21, "(NO APLICA)", "idZona", -1},
      {202212, 21, "", "idZona", 0},           {202212, 12, "1,5", "HorasExt", 1.5},  {202212, 4, "1 500", "SueldoBase", 1500},
      {202212, 7, "3", "DiasNoTrab", 0},       {202105, 22, "Si", "AdicAfp", 0},      {202106, 22, "Si", "AdicAfp", 1},
      {202106, 23, "s", "SegCovid", 1},        {202106, 24, "1", "AFP_FCS", 1},       {202106, 23, "No", "SegCovid", 0},
      {202106, 24, "2", "AFP_FCS", 0},         {202106, 22, "x", "AdicAfp", 0},       {202106, 25, "Si", "Retenc3P", 0},
      {202109, 25, "Si", "Retenc3P", 1},
      // Hours written as the layout's example ("." decimal) are never read
      // under the regional signs as fifteen.
      {202212, 12, "1.5", "HorasExt", 1.5},    {202212, 13, "2.25", "HorasExt100", 2.25}, {202212, 13, "", "HorasExt100", 0},
  };
  std::map<long, QStringList> lineas;
  std::vector<long> ids;
  long rut = 10000000;
  // Every case gets its own employee, with RUTs 10000001 upward. Because ids is filled in the same
  // order as casos, ids[i] is the employee of casos[i] when the rows are checked below.
  for (const Caso& c : casos) {
    ++rut;
    ids.push_back(Empleado(rut));
    lineas[c.mes] << LineaSueldo(RutDe(rut), {{c.campo, QString::fromUtf8(c.texto)}});
  }
  // The map keeps the months in ascending order, and each month's file is imported once, holding
  // all of that month's lines in case order. No line may be refused.
  for (const auto& [mes, ls] : lineas) {
    ImportTest::Archivo(Archivo(mes), ls);
    EXPECT_EQ(Errores(Importa(mes)), QStringList{}) << mes;
  }
  for (size_t i = 0; i < std::size(casos); ++i) {
    const Caso& c = casos[i];
    EXPECT_DOUBLE_EQ(Dbl(QStringLiteral("SELECT %1 FROM Sueldos WHERE idEmpl=%2 AND AnoMes=%3")
                             .arg(QString::fromLatin1(c.columna))
                             .arg(ids[i])
                             .arg(c.mes)),
                     c.valor)
        << c.mes << " field " << c.campo << " '" << c.texto << "'";
  }
}

TEST_P(ImpSueldosTest, EachFieldRefusesWithItsText) {
  if (IsSkipped()) return;
  // This row, inserted directly, is the month's only stored salary. It makes the import ask
  // whether to replace the month, and later makes the line for RUT 20000000 a duplicate.
  const long conSueldo = Empleado(20000000);
  ExecSql(conn(), QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase) VALUES (1, 202212, %1, 1)").arg(conSueldo));
  struct Caso {
    int campo;
    const char* texto;
    const char* error;  // after "línea n: "
  };
  const Caso casos[] = {
      {2, "ZZ", "El Centro de Costo 'ZZ' no existe en la empresa actual o usted no lo tiene asignado."},
      {3, "3", "El Tipo de Sueldo puede ser: 1 (mensual) o 2 (diario)"},
      {3, "", "El Tipo de Sueldo puede ser: 1 (mensual) o 2 (diario)"},
      {4, "0", "El sueldo base no puede ser cero o negativa."},
      {4, "1,5", "El sueldo base no puede ser cero o negativa."},
      {4, "12abc", "El sueldo base no puede ser cero o negativa."},
      {4, "1.500", ", columna 4: Sueldo base ('1.500') parece tener separador de miles; escriba el número sin separador "
                   "de miles (sin decimales)."},
      // Beyond what the column holds: said so, never "cero o negativa".
      {4, "2147483648", "El valor de Sueldo base (2147483648) supera el máximo que se puede guardar (2147483647)."},
      {5, "3e9", "El valor de Colación (3000000000) supera el máximo que se puede guardar (2147483647)."},
      {5, "-1", "La colación no puede ser negativa."},
      {6, "3.5", ", columna 6: Movilización ('3.5') no puede tener decimales."},
      {7, "32", "Los días no trabajados no pueden ser más de los días del mes."},
      {8, "10000", "Los minutos de atraso pueden estar entre 0 y 9999."},
      {9, "31", "Los días mensuales deben estar entre 1 y 30"},
      {10, "46", "Las horas semanales (46) deben estar entre 1 y 45"},
      {11, "8", "Los días semanales (8) deben estar entre 1 y 7"},
      {7, "1.5.2", "Los días no trabajados no pueden ser más de los días del mes."},
      {7, "2,333", ", columna 7: Días no trabajados ('2,333') parece tener separador de miles; escriba el número sin "
                   "separador de miles (con punto o coma como símbolo decimal y a lo más 2 decimales, o en horas y "
                   "minutos (1:30))."},
      {7, "2,3333", ", columna 7: Días no trabajados ('2,3333') no puede tener más de 2 decimales."},
      {12, "3001", "Las horas extra 50% (3001) deben estar entre 0 y 3000."},
      {12, "2x", "Las horas extra 50% (2x) deben estar entre 0 y 3000."},
      {13, "-1", "Las horas extra 100% (-1) deben estar entre 0 y 3000."},
      {14, "3", "Trabajo Pesado (3) debe ser 0, 2 o 4."},
      {15, "AB", "El tramo de Asignación Familiar inválido 'AB'."},
      {16, "2", "Falta definir el Tramo de Asignación Familiar."},
      {18, "100", "Carga Invalidez  (100) debe estar entre 0 y 99."},
      {19, "-2", "La gratificación no puede ser negativa."},
      {19, "1,5", "La gratificación no puede ser negativa."},
      {20, "-5", "El valor mayor retención no puede ser negativo."},
      {21, "Marte", "La zona 'Marte' no está definida."},
  };
  QStringList lineas, esperados;
  long rut = 30000000;
  // The RUTs run from 30000001 up, one employee per case, so every line is refused only for its
  // field.
  for (const Caso& c : casos) {
    Empleado(++rut);
    lineas << LineaSueldo(RutDe(rut), {{c.campo, QString::fromUtf8(c.texto)}});
    // A column's refusal (", columna 4: ...") follows the line's number as is.
    esperados << QStringLiteral("línea %1").arg(lineas.size()) + (c.error[0] == ',' ? "" : ": ") + QString::fromUtf8(c.error);
  }
  // Three refusals that come from the RUT rather than a field: one that already has a salary this
  // month, one whose check digit fails, and 40000000, which no Empleado call created.
  lineas << LineaSueldo(RutDe(20000000));
  esperados << QStringLiteral("línea %1: El RUT '").arg(lineas.size()) + RutDe(20000000) +
                   QStringLiteral("' ya tiene otro sueldo en este mes.");
  lineas << LineaSueldo(QStringLiteral("12345678-0"));
  esperados << QStringLiteral("línea %1: El RUT 12345678-0 es inválido.").arg(lineas.size());
  lineas << LineaSueldo(RutDe(40000000));
  esperados << QStringLiteral("línea %1: El RUT '").arg(lineas.size()) + RutDe(40000000) +
                   QStringLiteral("' no existe en la empresa actual.");
  ImportTest::Archivo(Archivo(202212), lineas);
  // Answering No keeps the directly inserted row. The count of 1 below then shows that none of the
  // file's lines was stored.
  TestDialogs().answer(MsgResult::No);  // the month's stored row stays
  const QString nota = Importa(202212);
  EXPECT_EQ(Errores(nota), esperados);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Sueldos WHERE AnoMes=202212"), 1);
  EXPECT_TRUE(nota.contains(QStringLiteral("Revise el archivo Sueldos.Log")));
  EXPECT_TRUE(TestDialogs().messages().contains(QStringLiteral("Problemas al importar Sueldos por errores en los datos.") +
                                                kCrLf + QStringLiteral("Los registros con errores no fueron importados.")));
}

// The first line, "RUT\tCentro", is passed over as a title. The same title after a stored row is
// refused as an invalid RUT. The line "\tx", whose RUT is empty, yields no error and no row, and
// both salaries are stored.
TEST_P(ImpSueldosTest, ATitleLineIsSkippedOnlyBeforeTheFirstRow) {
  if (IsSkipped()) return;
  Empleado(10000001);
  Empleado(10000002);
  ImportTest::Archivo(Archivo(202212), {"RUT\tCentro", LineaSueldo(RutDe(10000001)), "Rut\tCentro", "\tx",
                                        LineaSueldo(RutDe(10000002))});
  EXPECT_EQ(Errores(Importa(202212)), QStringList{QStringLiteral("línea 3: El RUT Rut es inválido.")});
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Sueldos"), 2);
}

// A user restricted to some cost centres names one of them on every line.
TEST_P(ImpSueldosTest, RestrictedUserNamesOneOfHisCostCentres) {
  if (IsSkipped()) return;
  // The user is restricted to Ventas only. Bodega exists in the company but is not assigned to the
  // user, so it is refused like an unknown centre. An empty centre is refused as well. "ventas" in
  // lowercase is accepted, and its row stores Ventas's id.
  const long ventas = InsertOutputId(conn(), "INSERT INTO CCostos (idEmpresa, CCosto) VALUES (1, 'Ventas')", "idCCosto");
  InsertOutputId(conn(), "INSERT INTO CCostos (idEmpresa, CCosto) VALUES (1, 'Bodega')", "idCCosto");
  gFiltroCCostoUsr = StrNum(ventas);
  for (long r : {10000001L, 10000002L, 10000003L}) Empleado(r);
  ImportTest::Archivo(Archivo(202212),
                      {LineaSueldo(RutDe(10000001), {{2, "ventas"}}),
                       LineaSueldo(RutDe(10000002), {{2, "Bodega"}}), LineaSueldo(RutDe(10000003))});
  EXPECT_EQ(Errores(Importa(202212)),
            (QStringList{"línea 2: El Centro de Costo 'Bodega' no existe en la empresa actual o usted no lo tiene asignado.",
                         "línea 3: El Centro de Costo '' no existe en la empresa actual o usted no lo tiene asignado."}));
  EXPECT_EQ(Scalar("SELECT idCCosto FROM Sueldos"), ventas);
}

// Days not worked in October 2022, which begins on a Saturday: the period
// starts on Monday the 3rd. A part of a day stays as written: the absence
// holds it, its movement covers the day it falls on, and it counts as a
// working day's part only on a working day (the half of 5,5 falls on
// Saturday the 8th).
TEST_P(ImpSueldosTest, DaysNotWorkedBecomeAnAbsenceWithItsMovementOnce) {
  if (IsSkipped()) return;
  struct Caso {
    long rut;
    const char* dias;
    double nDias;
    int diasMov;  // days from Monday the 3rd to the movement's end
    double nHabiles;
  };
  // diasMov is the day count rounded up, starting from Monday the 3rd: "2,5" ends on Wednesday the
  // 5th after 3 days, and "5,5" ends on Saturday the 8th after 6 days. For "5,5" nHabiles is 5,
  // because the half falls on Saturday; "0,25" counts 0.25 because Monday is a working day.
  const Caso casos[] = {
      {10000001, "3", 3, 3, 3}, {10000002, "2,5", 2.5, 3, 2.5}, {10000003, "3.5", 3.5, 4, 3.5},
      {10000004, "5,5", 5.5, 6, 5}, {10000005, "0,25", 0.25, 1, 0.25},
  };
  QStringList lineas;
  std::vector<long> ids;
  for (const Caso& c : casos) {
    ids.push_back(Empleado(c.rut));
    lineas << LineaSueldo(RutDe(c.rut), {{7, QString::fromUtf8(c.dias)}});
  }
  ImportTest::Archivo(Archivo(202210), lineas);
  // With this start, the movement's Hasta is desde + diasMov - 1. For "5,5" that is desde + 5,
  // which is Saturday the 8th.
  const long desde = DiaSerial(2022, 10, 3);
  // The second pass answers Yes to replacing the month and imports the same file again. Exactly
  // one absence and one movement per employee afterwards shows that the previous pair was removed
  // rather than duplicated.
  for (int vez = 0; vez < 2; ++vez) {
    if (vez == 1) TestDialogs().answer(MsgResult::Yes);  // the salary rows go, the same file again
    EXPECT_EQ(Errores(Importa(202210)), QStringList{});
    for (size_t i = 0; i < std::size(casos); ++i) {
      const Caso& c = casos[i];
      EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DiasLibres WHERE idEmpl=%1").arg(ids[i])), 1) << c.dias << vez;
      EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MovPersonal WHERE idEmpl=%1").arg(ids[i])), 1) << c.dias << vez;
      EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MovPersonal WHERE idEmpl=%1 AND TipoMov=11 AND Desde=%2 AND "
                                      "Hasta=%3 AND AnoMes=202210")
                           .arg(ids[i])
                           .arg(desde)
                           .arg(desde + c.diasMov - 1)),
                1)
          << c.dias;
      // The absence points to its own movement through IdMovPersonal, has type 6, and belongs to
      // October 2022.
      EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DiasLibres d, MovPersonal m WHERE d.idEmpl=%1 AND "
                                      "d.IdMovPersonal=m.idMovPersonal AND d.DiaInicio=1 AND d.Tipo=6 AND d.AnoMes=202210")
                           .arg(ids[i])),
                1)
          << c.dias;
      EXPECT_DOUBLE_EQ(Dbl(QStringLiteral("SELECT nDias FROM DiasLibres WHERE idEmpl=%1").arg(ids[i])), c.nDias) << c.dias;
      EXPECT_DOUBLE_EQ(Dbl(QStringLiteral("SELECT nHabiles FROM DiasLibres WHERE idEmpl=%1").arg(ids[i])), c.nHabiles)
          << c.dias;
    }
    // The days go to the absence only; no stored salary row keeps DiasNoTrab.
    EXPECT_EQ(Scalar("SELECT Count(*) FROM Sueldos WHERE DiasNoTrab<>0"), 0);
  }
}

// A line the database refuses leaves none of its writes, its movement
// included; the other lines are stored.
TEST_P(ImpSueldosTest, ARefusedWriteLeavesNothingOfItsLine) {
  if (IsSkipped()) return;
  Rechaza(QStringLiteral("DiasLibres"), QStringLiteral("NEW.nDias=4"));
  const long a = Empleado(10000001), b = Empleado(10000002), c = Empleado(10000003);
  ImportTest::Archivo(Archivo(202210),
                      {LineaSueldo(RutDe(10000001), {{7, "3"}}), LineaSueldo(RutDe(10000002), {{7, "4"}}),
                       LineaSueldo(RutDe(10000003))});
  EXPECT_EQ(Errores(Importa(202210)), QStringList{QStringLiteral("línea 2: Datos inválidos.")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idEmpl=%1").arg(b)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MovPersonal WHERE idEmpl=%1").arg(b)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MovPersonal WHERE idEmpl=%1").arg(a)), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idEmpl IN (%1, %2)").arg(a).arg(c)), 2);
}

ZDR_INSTANTIATE_DB_ENGINES(ImpSueldosTest);

}  // namespace
