/*
 * Builds a salary-book database on top of the March 2026 base fixture. SetUp names employees 41
 * and 42, gives them cost centres, and computes and stores their payslips for January to March. It
 * then adds employees 43 to 47, one per case. ClonaResumen copies 42's stored rows into theirs,
 * with chosen columns replaced, and Ceros and Con build those replacements. SetUp returns early
 * when the base fixture is skipped. TearDown resets the globals SetUp changed and then runs the
 * base teardown.
 */
#include "LibroRemuTestSupport.h"

#include "AppState.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Liquidacion.h"
#include "OpcionesVer.h"
#include "PrtObjects.h"
#include "Reliquidacion.h"
#include "SaveLiq.h"

namespace {

// Every column of the stored payslip that the salary book reads, at 0: a
// written row sets what its case needs on top.
QMap<QString, QVariant> Ceros() {
  // One key per listed name, each mapped to 0; the two day counts are added afterwards as a full
  // month of 30.
  QMap<QString, QVariant> m;
  for (const char* c :
       {"SueldoBase", "HorasExt100", "HorasExt", "OtrasHrsExt", "TotTribut", "TotNoTribut", "ImponPrev", "Impto", "AFP",
        "CotAfp21227", "CotTPesado", "Isapre", "CotSalud21227", "AdicIsapre", "Anticipo", "Liquido", "SubLiquido",
        "ValNoTrab", "DescAtraso", "APV", "SegCes", "CotSCesTrab21227", "SegAcc", "CotAcc21227", "Prestamo",
        "CredCCAFValor", "Gratif", "Moviliz", "Colac", "BImponImpUnic", "RebZona", "DepConv", "AsigFamiliar", "CargasRetro",
        "SegCesEmpl", "CotSisEmpr", "CotSCesEmpr21227", "CotSIS21227", "IndemTE", "Regimen"})
    m.insert(QString::fromLatin1(c), 0);
  m.insert(QStringLiteral("DiasTrabLib"), 30);
  m.insert(QStringLiteral("DiasTrabLiq"), 30);
  return m;
}

// base is taken by value and insert replaces existing keys, so set wins. Con(Ceros(),
// {{"SueldoBase", 600000}}) gives SueldoBase 600000 with the other listed columns still 0.
QMap<QString, QVariant> Con(QMap<QString, QVariant> base, const QMap<QString, QVariant>& set) {
  for (auto it = set.begin(); it != set.end(); ++it) base.insert(it.key(), it.value());
  return base;
}

}  // namespace

// The first arg call fills %1 to %3 with the three name parts, and .arg(id) then fills the
// remaining %4. Codigo is set to a single space.
void LibroRemuFixture::Nombre(int id, const char* paterno, const char* materno, const char* nombres) {
  ExecOk(QStringLiteral("UPDATE Empleados SET ApPaterno='%1', ApMaterno='%2', Nombres='%3', Codigo=' ' WHERE idEmpl=%4")
             .arg(QString::fromUtf8(paterno), QString::fromUtf8(materno), QString::fromUtf8(nombres))
             .arg(id));
}

// Copies company 3's Resumen row for (deEmpl, deAnoMes) to (idEmpl, anoMes). Keys in set override
// the copied values. Keys match columns without regard to case, and each key must name a real
// column.
void LibroRemuFixture::ClonaResumen(int deEmpl, int deAnoMes, int idEmpl, int anoMes, const QMap<QString, QVariant>& set) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT * FROM Resumen WHERE idEmpresa=3 AND idEmpl=? AND AnoMes=?"),
                          {deEmpl, deAnoMes});
  // The source row must already exist. A failed ASSERT returns only from this helper, not from the
  // caller.
  ASSERT_TRUE(rs && !rs->Eof());
  QMap<QString, QVariant> lower;
  // Keys are lowered because the column names below are compared in lower case.
  for (auto it = set.begin(); it != set.end(); ++it) lower.insert(it.key().toLower(), it.value());
  QStringList cols, marks;
  QVariantList vals;
  for (int i = 0; i < rs->FieldCount(); ++i) {
    const QString n = rs->FieldName(i).toLower();
    cols << n;
    marks << QStringLiteral("?");
    if (n == QLatin1String("idempl"))
      vals << idEmpl;
    else if (n == QLatin1String("anomes"))
      vals << anoMes;
    else if (lower.contains(n))
      vals << lower.take(n);
    else
      vals << rs->Fields(i).Value;
  }
  CloseRs(rs);
  // Prints the unmatched keys, for example a misspelt column.
  ASSERT_TRUE(lower.isEmpty()) << lower.keys().join(',').toStdString();
  // The statement fails when its result is negative, and the database error text is then shown.
  ASSERT_GE(ExecSqlParams(gDbConn,
                          QStringLiteral("INSERT INTO Resumen (") + cols.join(',') + QStringLiteral(") VALUES (") +
                              marks.join(',') + QStringLiteral(")"),
                          vals, false),
            0)
      << gDbErrDesc.toStdString();
}

void LibroRemuFixture::SetUp() {
  Marzo2026Test::SetUp();
  // When the base fixture skips, none of the data below is created.
  if (IsSkipped()) return;
  gEmprRut = 76543210;
  gEmprRazonSoc = QStringLiteral("COMERCIAL ANDES LTDA");
  gVerRolPrivado = false;
  gOptLibroRem = OptLibroRem{};
  InitPrtObjects();
  ExecOk(QStringLiteral("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (3, 'ADM', 'Administración', 1)"));
  ExecOk(QStringLiteral("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (3, 'VTA', 'Ventas', 1)"));
  // The new cost-centre ids are read back by their codes, since the INSERT does not return them.
  ccAdm = static_cast<int>(ScalarDbl(QStringLiteral("SELECT idCCosto FROM CCostos WHERE CCosto='ADM'")));
  ccVta = static_cast<int>(ScalarDbl(QStringLiteral("SELECT idCCosto FROM CCostos WHERE CCosto='VTA'")));
  ExecOk(QStringLiteral("UPDATE Sueldos SET idCCosto=%1 WHERE idEmpl=41").arg(ccAdm));
  ExecOk(QStringLiteral("UPDATE Sueldos SET idCCosto=%1 WHERE idEmpl=42").arg(ccVta));
  Nombre(41, "ROJAS", "LAGOS", "ANA");
  Nombre(42, "SOTO", "MENA", "LUIS");
  // gAnoMesActual is set before each month's calculation, so that each payslip is computed with
  // its own month as the current one.
  for (int am : {202601, 202602, 202603}) {
    gAnoMesActual = am;
    CalculaYGuarda(41, am);
    CalculaYGuarda(42, am);
  }
  // March stays current for the rest of setup and for the tests.
  gAnoMesActual = 202603;

  // 47: 42's March before the reliquidation, private roll.
  Empleado(47, QStringLiteral("EVA LUNA"), 92, 1);
  Nombre(47, "LUNA", "SOTO", "EVA");
  ExecOk(QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=47"));
  // 47 is cloned here, before the reliquidation, so it keeps 42's March figures from before it.
  // Its cost centre is moved to ADM.
  ClonaResumen(42, 202603, 47, 202603, {{QStringLiteral("idCCosto"), ccAdm}});
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, Bono, Colac, Moviliz, "
                        "DiasMensuales, HorasSem, DiasSemana, DiasNoTrab) VALUES (3, 202602, 47, 1, 800000, 0, 0, 0, 0, 45, "
                        "5, 0)"));

  // The reliquidation of 42, paid in March, and March again.
  ExecOk(QStringLiteral("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Descrip, Monto, AnoMesInicio, AnoMesTermino, "
                        "ImpTrib) VALUES (3, 42, 202603, 'Reajuste', 300000, 202601, 202603, 4)"));
  // Max picks up the row just inserted.
  const int idReliq = static_cast<int>(ScalarDbl(QStringLiteral("SELECT Max(idReliq) FROM Reliquidacion")));
  ASSERT_TRUE(CalcReliquidacion(idReliq, 42, false, QStringLiteral("Luis Soto")));
  // 42's March row is deleted and computed again, so that it is recomputed after the
  // reliquidation.
  ExecOk(QStringLiteral("DELETE FROM Resumen WHERE idEmpl=42 AND AnoMes=202603"));
  CalculaYGuarda(42, 202603);

  // 43: former regime, version 44118, allowance inside the non-taxable pay.
  Empleado(43, QStringLiteral("PEDRO DIAZ"), 92, 1);
  Nombre(43, "DIAZ", "ORTIZ", "PEDRO");
  ExecOk(QStringLiteral("UPDATE Empleados SET RolPrivado=NULL, Cargo='Contador' WHERE idEmpl=43"));
  Sueldo(43, 202603, 600000, 0);
  // Starting from Ceros drops 42's figures, and DiasTrabLib is set to null. The figures agree with
  // each other: 600000 - 113040 AFP - 42000 Isapre = 444960 taxable base, and 444960 + 12000
  // non-taxable = 456960 net.
  ClonaResumen(42, 202603, 43, 202603,
               Con(Ceros(), {{QStringLiteral("SueldoBase"), 600000},
                             {QStringLiteral("TotTribut"), 600000},
                             {QStringLiteral("TotNoTribut"), 12000},
                             {QStringLiteral("ImponPrev"), 600000},
                             {QStringLiteral("AFP"), 113040},
                             {QStringLiteral("Isapre"), 42000},
                             {QStringLiteral("BImponImpUnic"), 444960},
                             {QStringLiteral("Liquido"), 456960},
                             {QStringLiteral("AsigFamiliar"), 10000},
                             {QStringLiteral("CargasRetro"), 2000},
                             {QStringLiteral("SegAcc"), 5580},
                             {QStringLiteral("Regimen"), 1},
                             {QStringLiteral("FVersion"), 44118},
                             {QStringLiteral("DiasTrabLib"), QVariant()},
                             {QStringLiteral("idCCosto"), ccAdm}}));

  // 44: Law 21.227 type 13, days not worked, bonuses of classes 3 and 4.
  Empleado(44, QStringLiteral("ROSA VEGA"), 92, 1);
  Nombre(44, "VEGA", "PINO", "ROSA");
  // Again built from zeros. 380000 - 40204 - 26600 - 2280 = 310916 taxable base, and 310916 + 8000
  // allowance = 318916 net.
  ClonaResumen(42, 202603, 44, 202603,
               Con(Ceros(), {{QStringLiteral("SueldoBase"), 500000},
                             {QStringLiteral("ValNoTrab"), 100000},
                             {QStringLiteral("TotTribut"), 380000},
                             {QStringLiteral("ImponPrev"), 380000},
                             {QStringLiteral("AFP"), 40204},
                             {QStringLiteral("CotAfp21227"), 9000},
                             {QStringLiteral("Isapre"), 26600},
                             {QStringLiteral("CotSalud21227"), 4000},
                             {QStringLiteral("SegCes"), 2280},
                             {QStringLiteral("CotSCesTrab21227"), 500},
                             {QStringLiteral("BImponImpUnic"), 310916},
                             {QStringLiteral("Liquido"), 318916},
                             {QStringLiteral("AsigFamiliar"), 8000},
                             {QStringLiteral("SegCesEmpl"), 9120},
                             {QStringLiteral("CotSisEmpr"), 5852},
                             {QStringLiteral("SegAcc"), 3534},
                             {QStringLiteral("CotSCesEmpr21227"), 1000},
                             {QStringLiteral("CotSIS21227"), 600},
                             {QStringLiteral("CotAcc21227"), 300},
                             {QStringLiteral("FVersion"), 44119},
                             {QStringLiteral("DiasTrabLib"), 20},
                             {QStringLiteral("idCCosto"), ccVta}}));
  // A movement of type 13 covering March 1 to 10, with both dates stored as DiaSerial values.
  ExecOk(QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES (3, 44, 202603, "
                        "13, %1, %2)")
             .arg(DiaSerial(2026, 3, 1))
             .arg(DiaSerial(2026, 3, 10)));
  // Three bonuses, stored as (class, amount) pairs. %1 is used twice, so Monto and Valor both hold
  // the amount, and the class goes into Imponible.
  for (const auto& [clase, valor] : {std::pair{3, 20000}, std::pair{4, 15000}, std::pair{1, 99000}})
    ExecOk(QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Valor, Imponible) "
                          "VALUES (3, 202603, 44, 'Bono', 2, %1, %1, %2)")
               .arg(valor)
               .arg(clase));

  // 45: left in February; March with base 0.
  Empleado(45, QStringLiteral("JUAN MORA"), 92, 1);
  Nombre(45, "MORA", "SALAS", "JUAN");
  // The termination date falls in February.
  ExecOk(QStringLiteral("UPDATE Empleados SET FTermino=%1 WHERE idEmpl=45").arg(DiaSerial(2026, 2, 15)));
  // February keeps 42's figures; only the cost centre is nulled.
  ClonaResumen(42, 202602, 45, 202602, {{QStringLiteral("idCCosto"), QVariant()}});
  // March has every listed figure at zero, with no cost centre.
  ClonaResumen(42, 202603, 45, 202603, Con(Ceros(), {{QStringLiteral("idCCosto"), QVariant()}}));

  // 46: left out of the salary book.
  Empleado(46, QStringLiteral("LUZ PAZ"), 92, 1);
  Nombre(46, "PAZ", "RIOS", "LUZ");
  // The NoLibroRemu flag is the only thing that sets 46 apart; its March row is still stored.
  ExecOk(QStringLiteral("UPDATE Empleados SET NoLibroRemu=1 WHERE idEmpl=46"));
  ClonaResumen(42, 202603, 46, 202603, {{QStringLiteral("idCCosto"), ccAdm}});
}

// Clears every global SetUp changed and releases the print objects, then runs the base teardown
// last.
void LibroRemuFixture::TearDown() {
  gEmprRut = 0;
  gEmprRazonSoc.clear();
  gVerRolPrivado = false;
  gOptLibroRem = OptLibroRem{};
  gPrtGrid.reset();
  gPrtCheque.reset();
  Marzo2026Test::TearDown();
}
