// The compensation funds' files of March 2026, byte for byte on both engines,
// and their rules: the fixed-width formatting, the family allowance by days
// worked, the employees left out, and the runs that must leave no file.
//
// The month is the contribution-file tests' (41 Ana Rojas, 42 Luis Soto) with
// three clones of 42 and every stored amount set here; the expected files
// (tests/fixtures/filings/caja-202603-*) were worked out by hand from these
// inputs and the funds' layouts: caja-202603-notes.py holds the working.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ArchivoNuevo.h"
#include "GenCaja.h"
#include "GenPreviredFixture.h"

namespace {

class GenCajaTest : public GenPreviredTest {
 protected:
  void SetUp() override {
    GenPreviredTest::SetUp();
    if (IsSkipped()) return;
    CajaLineTitulos();
    MesCaja();
    QDir().mkpath(gAppPath + QStringLiteral("/CajaLosAndes"));
    QDir().mkpath(gAppPath + QStringLiteral("/CajaLaAraucana"));
    TestDialogs().clearShown();
  }

  // Every amount the files read, set here; nothing left from the computation.
  static void Monto(int id, const char* valores) {
    Resumen(id, "TotTribut=0, BImponImpUnic=0, Impto=0, AfVolCodAFP=''");
    Mes("Resumen", id, valores);
  }

  static void MesCaja() {
    for (int id : {43, 44, 45}) Clona(id);
    ExecOk(QStringLiteral("UPDATE AFP SET CodPrevired='05' WHERE idAFP=91"));
    ExecOk(QStringLiteral("UPDATE AFP SET CodPrevired='34' WHERE idAFP=92"));
    ExecOk(QStringLiteral("INSERT INTO AFP (idAFP, AFP, CodPrevired) VALUES (93, 'Sin Codigo', '')"));
    ExecOk(QStringLiteral("DELETE FROM TramosAsigFam WHERE AnoMes=202603"));
    ExecOk(QStringLiteral("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto) VALUES (202603, 0, 0), "
                          "(202603, 1, 10000), (202603, 2, 6000), (202603, 3, 2000), (202603, 4, 0)"));
    ExecOk(QStringLiteral("INSERT INTO CCostos (idCCosto, idEmpresa, CCosto) VALUES (5, 3, 'Ventas Norte')"));
    ExecOk(QStringLiteral("INSERT INTO NombresAPV (idAPV, APV, CodPrevired) VALUES (51, 'Habitat APV', '05'), "
                          "(52, 'Cuprum APV', '1005'), (53, 'Banco APV', '2001')"));
    ExecOk(QStringLiteral("UPDATE Sueldos SET IdCajaEmpl=1 WHERE idEmpresa=3 AND AnoMes=202603"));

    // 41 Ana: dependants of bracket A, 20 days, three movements, credits,
    // savings.
    Empl(41, QStringLiteral("Codigo='E041'"));
    Mes("EmplHist", 41, "IdAFP=91, IdExCajaReg=0");
    Mes("Sueldos", 41, "idCCosto=5, TramoAsigFam=1, NCargasFam=2, NCargasMat=1, NCargasInv=2");
    Mes("IsapreEmp", 41, "NumContrato='FUN884213'");
    Monto(41, "TotTribut=1800000, ImponPrev=1800000, AFP=202860, CotSISEmpr=27720, AFPCuenta2=15000, Isapre=180000, "
              "AdicIsapre=54000, SegAcc=16740, ImponSegCes=1800000, SegCes=10800, SegCesEmpl=43200, "
              "BImponImpUnic=1460340, Impto=25000, DiasTrabLib=20");
    Mov(41, 3, 2, 6);
    Mov(41, 4, 16, 17);
    Mov(41, 11, 23, 23);
    ExecOk(QStringLiteral("INSERT INTO CredCaja (AnoMes, idEmpresa, idEmpl, idCaja, TipoDesc, TipoValor, ValorCuota, "
                          "ValorCuotaPs) VALUES (202603, 3, 41, 1, 0, 0, 15000, 15000), (202603, 3, 41, 1, 2, 0, 5000, "
                          "5000), (202603, 3, 41, 1, 3, 0, 1200, 1200), (202603, 3, 41, 1, 1, 0, 3000, 3000), "
                          "(202603, 3, 41, 2, 0, 0, 9000, 9000), (202603, 3, 41, 1, 0, 0, 2500, 2500)"));
    ExecOk(QStringLiteral("INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, NumContrato, FormaPago, idRegimen, "
                          "ValorAPVPs) VALUES (202603, 3, 41, 51, 'C-1', 1, 1, 10000), (202603, 3, 41, 52, 'C-2', 2, 2, "
                          "20000), (202603, 3, 41, 53, 'C-3', 1, 1, 30000)"));
    ExecOk(QStringLiteral("INSERT INTO APVCEmp (AnoMes, idEmpresa, idEmpl, idAPV, NumContrato, FormaPago, idRegimen, "
                          "ValorPsEmpleado, ValorPsEmpresa) VALUES (202603, 3, 41, 52, 'K-1', 1, 1, 4000, 6000), "
                          "(202603, 3, 41, 53, '', 2, 2, 7000, 0)"));

    // 42 Luis: a saving of 0 before one of 25,000; a voluntary affiliate.
    Mes("EmplHist", 42, "IdAFP=92");
    Monto(42, "TotTribut=800000, ImponPrev=800000, AFP=84640, CotSISEmpr=12320, Isapre=56000, SegAcc=7440, "
              "ImponSegCes=800000, SegCes=4800, SegCesEmpl=19200, BImponImpUnic=654560, AfVolCodAFP='05', "
              "AfVolCap=3000, AfVolAhorro=2000");
    Empl(42, QStringLiteral("AfVolActivo=1, RutAfVol='15555555', NombresAfVol='EVA', ApPaternoAfVol='MUÑOZ', "
                            "ApMaternoAfVol='LEON'"));
    ExecOk(QStringLiteral("INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, NumContrato, FormaPago, idRegimen, "
                          "ValorAPVPs) VALUES (202603, 3, 42, 51, '', 1, 1, 0), (202603, 3, 42, 52, 'L-2', 1, 2, 25000)"));

    // 43 Juan Mora: a fixed-term movement with its end date; heavy work.
    Empl(43, QStringLiteral("Rut='15000000', ApPaterno='MORA', ApMaterno='SILVA', Nombres='JUAN', Cargo='Soldador', "
                            "AfVolActivo=0"));
    Mes("EmplHist", 43, "IdAFP=92");
    Mes("Sueldos", 43, "PTPesado=0.02");
    Monto(43, "TotTribut=600000, ImponPrev=600000, AFP=63480, CotSISEmpr=9240, Isapre=42000, SegAcc=5580, "
              "ImponSegCes=600000, SegCes=3600, SegCesEmpl=14400, CotTPesado=12345, BImponImpUnic=490920, "
              "DiasTrabLib=20");
    Mov(43, 7, 1, 20);

    // 44 Raúl Peña: former regime (ex-caja -2), unemployment insurance
    // collected by Habitat.
    Empl(44, QStringLiteral("Rut='16000000', ApPaterno='PEÑA', ApMaterno='ROJAS', Nombres='RAUL', PorcRegAnt=0.1884, "
                            "idAFPRecSegCes=91, AfVolActivo=0"));
    Mes("EmplHist", 44, "IdAFP=0, IdExCajaReg=-2");
    Monto(44, "Regimen=1, TotTribut=500000, ImponPrev=500000, AFP=94200, Isapre=35000, SegAcc=4650, "
              "ImponSegCes=500000, SegCes=3000, SegCesEmpl=12000, BImponImpUnic=367800");

    // 45 Diego Cruz: his AFP has no Previred code.
    Empl(45, QStringLiteral("Rut='18000000', ApPaterno='CRUZ', ApMaterno='TAPIA', Nombres='DIEGO', AfVolActivo=0"));
    Mes("EmplHist", 45, "IdAFP=93");
    Monto(45, "TotTribut=450000, ImponPrev=450000, AFP=47610, Isapre=31500, SegAcc=4185, BImponImpUnic=370890");
  }

  static CajaSeleccion SelCaja(bool andes) {
    CajaSeleccion s;
    s.carpetaFondo = gAppPath + (andes ? QStringLiteral("/CajaLosAndes") : QStringLiteral("/CajaLaAraucana"));
    s.ano = 2026;
    s.mes = 3;
    return s;
  }
  static QString RutaAndes(const char* tipo) {
    return gAppPath + QStringLiteral("/CajaLosAndes/2026_03/76543210_") + QLatin1String(tipo) + QStringLiteral("_202603.txt");
  }
  static QString RutaAraucana() { return gAppPath + QStringLiteral("/CajaLaAraucana/2026-03/76543210-Remu-202603.R01"); }
  static QStringList Obs(const CajaResultado& r) {
    QStringList l;
    for (const CajaObs& o : r.obs) l << o.empleado + QStringLiteral(" | ") + o.texto;
    return l;
  }
  static QList<QByteArray> Lineas(const QString& ruta) {
    QList<QByteArray> l = Lee(ruta).split('\n');
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
  }
};

const QString kCruz = QStringLiteral("CRUZ TAPIA, DIEGO | Falta ingresar el código Previred de una AFP.");

TEST_P(GenCajaTest, LosAndesFilesByteForByte) {
  if (IsSkipped()) return;
  const CajaResultado remu = GenArchRemu(SelCaja(true));
  ASSERT_TRUE(remu.generado) << remu.error.toStdString();
  EXPECT_EQ(remu.ruta, RutaAndes("Remu"));
  EXPECT_EQ(Lee(remu.ruta), Golden("caja-202603-remu.txt"));
  EXPECT_EQ(Obs(remu), QStringList{kCruz});
  EXPECT_EQ(remu.leidos, 5);
  EXPECT_EQ(remu.escritos, 4);
  EXPECT_TRUE(TestDialogs().messages().contains(
      QStringLiteral("El archivo de Remuneraciones para Caja Los Andes ha sido generado en la siguiente ruta: \r\n\r\n") +
      QDir::toNativeSeparators(remu.ruta)));

  const CajaResultado dep = GenArchDepConv(SelCaja(true));
  ASSERT_TRUE(dep.generado) << dep.error.toStdString();
  EXPECT_EQ(dep.ruta, RutaAndes("DepConv"));
  EXPECT_EQ(Lee(dep.ruta), Golden("caja-202603-depconv.txt"));
  EXPECT_TRUE(TestDialogs().messages().contains(
      QStringLiteral("El archivo de Depósitos Convenidos para Caja Los Andes ha sido generado en la siguiente ruta: "
                     "\r\n\r\n") +
      QDir::toNativeSeparators(dep.ruta)));
  // Checked for everyone, with savings or without.
  EXPECT_EQ(Obs(dep), QStringList{kCruz});

  const CajaResultado apvc = GenArchAPVC(SelCaja(true));
  ASSERT_TRUE(apvc.generado) << apvc.error.toStdString();
  EXPECT_EQ(apvc.ruta, RutaAndes("APVC"));
  EXPECT_EQ(Lee(apvc.ruta), Golden("caja-202603-apvc.txt"));
  EXPECT_TRUE(apvc.obs.empty());
}

TEST_P(GenCajaTest, AraucanaFileByteForByte) {
  if (IsSkipped()) return;
  // Six savings for Ana: five reach the record.
  ExecOk(QStringLiteral("INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, NumContrato, FormaPago, idRegimen, "
                        "ValorAPVPs) VALUES (202603, 3, 41, 51, '', 1, 1, 1000), (202603, 3, 41, 52, '', 1, 1, 2000), "
                        "(202603, 3, 41, 53, '', 1, 1, 3000)"));
  const CajaResultado r = GenArchAraucana(SelCaja(false));
  ASSERT_TRUE(r.generado) << r.error.toStdString();
  EXPECT_EQ(r.ruta, RutaAraucana());
  EXPECT_EQ(Lee(r.ruta), Golden("caja-202603.R01"));
  EXPECT_EQ(Obs(r), QStringList{kCruz});
  for (const QByteArray& l : Lineas(r.ruta)) {
    EXPECT_EQ(l.size(), kAraLargo + 1);  // the CR before the LF
    EXPECT_TRUE(l.endsWith('\r'));
  }
  EXPECT_TRUE(TestDialogs().messages().contains(
      QStringLiteral("El archivo de Remuneraciones para Caja La Araucana ha sido generado en la siguiente ruta: \r\n\r\n") +
      QDir::toNativeSeparators(r.ruta)));

  // With an accident insurer of the month the insurance moves to field 62.
  ExecOk(QStringLiteral("DELETE FROM Mutual WHERE idMutual=2"));
  ExecOk(QStringLiteral("INSERT INTO Mutual (idMutual, Mutual, CodPrevired) VALUES (2, 'ACHS', '02')"));
  ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET Seguro=2 WHERE idEmpresa=3 AND AnoMes=202603"));
  ASSERT_TRUE(GenArchAraucana(SelCaja(false)).generado);
  const QByteArray ana = Lineas(r.ruta).value(2);
  EXPECT_EQ(ana.mid(511, 8), QByteArray("00016740"));
  EXPECT_EQ(ana.mid(519, 8), QByteArray("00000000"));
}

TEST(GenCajaCampos, FormatsAndAllowances) {
  struct Caso {
    const char* valor;
    const char* tipo;
    int ancho;
    const char* esperado;
  };
  const Caso casos[] = {
      {"7", "n", 2, "07"},          {"", "n", 8, "00000000"},         {"", "c", 4, "    "},
      {"ABCDE", "c", 3, "ABC"},     {"123456789", "n", 8, "23456789"}, {"-123", "n", 8, "0000-123"},
      {"AB", "x", 5, "AB"},         {"12,5", "n", 6, "0012,5"},        {"MUÑOZ", "c", 6, "MUÑOZ "},
      {"A\xF0\x9F\x98\x80" "B", "c", 4, "A?B "},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(FmtCampo(QString::fromUtf8(c.valor), QLatin1String(c.tipo), c.ancho), QString::fromUtf8(c.esperado))
        << c.valor << " " << c.tipo << c.ancho;

  AraRegistro reg;
  reg[0] = QStringLiteral("never");
  FmtCampos(reg);
  const QString linea = JoinCampos(reg);
  EXPECT_EQ(linea.size(), kAraLargo);
  EXPECT_FALSE(linea.contains(QStringLiteral("never")));
  int inicio = 1;
  for (int n = 1; n <= kAraCampos; ++n) inicio += AraAncho(n);
  EXPECT_EQ(inicio, kAraLargo + 1);

  struct Asig {
    double cargas;
    int dias;
    long long monto;
  };
  // Bracket of 10,000: whole from 25 days, else by thirtieths rounded half
  // away from zero; invalid dependants count twice.
  const Asig asig[] = {{2, 25, 20000}, {2, 24, 16000}, {2, 20, 13333}, {2 * 1, 30, 20000}, {2 * 1, 15, 10000},
                       {1, 1, 333},    {3, 5, 5000},   {0, 30, 0}};
  for (const Asig& a : asig) EXPECT_EQ(AsigFamCaja(a.cargas, 10000, a.dias), a.monto) << a.cargas << " " << a.dias;

  EXPECT_EQ(NumCaja(1234), QStringLiteral("1234"));
  EXPECT_EQ(NumCaja(-5), QStringLiteral("-5"));
  EXPECT_EQ(NumCaja(12.5), QStringLiteral("12,5"));
}

TEST(GenCajaCampos, TitlesAndClearedLines) {
  CajaLineTitulos();
  ASSERT_EQ(CajaTitCampo.size(), 73u);
  ASSERT_EQ(DepConvTitCampo.size(), 27u);
  ASSERT_EQ(APVCTitCampo.size(), 18u);
  EXPECT_EQ(CajaTitCampo[14], QStringLiteral("Nº Cargas Inválidas"));
  EXPECT_EQ(CajaTitCampo[72], QStringLiteral("S.I.S. Aporte Empleador"));
  EXPECT_EQ(DepConvTitCampo[26], QStringLiteral("Beneficio Tributario"));
  EXPECT_EQ(APVCTitCampo[7], QStringLiteral("Código Entidad"));
  std::vector<QString> l(18, QStringLiteral("x"));
  ClearPrevLineTail(l, false);
  EXPECT_EQ(l[15], QStringLiteral("x"));
  EXPECT_TRUE(l[16].isEmpty() && l[17].isEmpty());
  ClearPrevLineTail(l, true);
  for (const QString& c : l) EXPECT_TRUE(c.isEmpty());
}

// Twenty-two movements: the first on the employee's line and twenty lines of
// their own; the twenty-second is not written.
TEST_P(GenCajaTest, TwentyTwoMovementsGiveTwentyOneLines) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("DELETE FROM MovPersonal"));
  for (int d = 1; d <= 22; ++d) Mov(42, 11, d, d);
  const CajaResultado remu = GenArchRemu(SelCaja(true));
  ASSERT_TRUE(remu.generado);
  const CajaResultado ara = GenArchAraucana(SelCaja(false));
  ASSERT_TRUE(ara.generado);
  for (const QString& ruta : {remu.ruta, ara.ruta}) {
    SCOPED_TRACE(ruta.toStdString());
    int soto = 0;
    QByteArray ultima;
    for (const QByteArray& l : Lineas(ruta))
      if (l.contains("98765433") && !l.contains("155555556")) {
        ++soto;
        ultima = l;
      }
    EXPECT_EQ(soto, 21);
    EXPECT_TRUE(ultima.contains("21/03/2026"));
  }
}

// A ";", a TAB or a line break inside a text would shift the fields or split
// the record: they are written as blanks.
TEST_P(GenCajaTest, TextsWithSeparatorsKeepTheFieldCount) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("UPDATE Empleados SET Nombres='LUIS;JOSE', ApMaterno='DIAZ\nLEON', ApPaterno='SOTO\tX' WHERE "
                        "idEmpl=42"));
  const CajaResultado remu = GenArchRemu(SelCaja(true));
  ASSERT_TRUE(remu.generado);
  const QList<QByteArray> l = Lineas(remu.ruta);
  ASSERT_EQ(l.size(), 6);
  EXPECT_TRUE(l.last().startsWith("3;98765433;LUIS JOSE;SOTO X DIAZ LEON;M;")) << l.last().constData();
  for (const QByteArray& x : l) {
    EXPECT_EQ(x.count(';'), 71) << x.constData();
    EXPECT_FALSE(x.contains('\t')) << x.constData();
  }
  const CajaResultado ara = GenArchAraucana(SelCaja(false));
  ASSERT_TRUE(ara.generado);
  const QList<QByteArray> lineasAra = Lineas(ara.ruta);
  ASSERT_FALSE(lineasAra.isEmpty());
  for (const QByteArray& x : lineasAra) {
    EXPECT_EQ(x.size(), kAraLargo + 1);
    EXPECT_FALSE(x.contains('\t')) << x.constData();
  }
}

// Field 69 tells a Chilean from a foreigner; a Chilean who does not
// contribute is still Chilean.
TEST_P(GenCajaTest, NationalityOfTheRemunerationLine) {
  if (IsSkipped()) return;
  const std::pair<int, const char*> casos[] = {{0, "S"}, {16, "S"}, {1, "N"}, {2, "N"}, {3, "N"}};
  for (const auto& [nacional, letra] : casos) {
    ExecOk(QStringLiteral("UPDATE Empleados SET Nacional=%1 WHERE idEmpl=42").arg(nacional));
    const CajaResultado r = GenArchRemu(SelCaja(true));
    ASSERT_TRUE(r.generado);
    EXPECT_EQ(Lineas(r.ruta).last().split(';').value(68), QByteArray(letra)) << nacional;
  }
}

// Employees left out, each with its reasons in the order of the checks.
TEST_P(GenCajaTest, LeftOutEmployeesAndTheirReasons) {
  if (IsSkipped()) return;
  // Ana: an Isapre without code or contract, dependants without bracket.
  ExecOk(QStringLiteral("UPDATE Isapres SET CodPrevired='' WHERE idIsapre=3"));
  Mes("IsapreEmp", 41, "NumContrato=''");
  Mes("Sueldos", 41, "TramoAsigFam=0");
  // Juan: unemployment insurance with no AFP to collect it.
  Mes("EmplHist", 43, "IdAFP=0");
  const QString ana = QStringLiteral("ROJAS PEREZ, ANA (E041) | ");
  const CajaResultado remu = GenArchRemu(SelCaja(true));
  EXPECT_EQ(Obs(remu), (QStringList{kCruz, QStringLiteral("MORA SILVA, JUAN | Falta indicar la AFP recaudadora del seguro de "
                                                           "cesantía."),
                                    ana + QStringLiteral("Falta ingresar el código Previred de una Isapre."),
                                    ana + QStringLiteral("Falta ingresar el N° de contrato de Isapre."),
                                    ana + QStringLiteral("Falta ingresar el tramo de la asignación familiar.")}));
  EXPECT_EQ(remu.escritos, 2);
  for (const QByteArray& l : Lineas(remu.ruta)) EXPECT_FALSE(l.contains("123456785") || l.contains("150000009")) << l.constData();

  const CajaResultado ara = GenArchAraucana(SelCaja(false));
  EXPECT_EQ(Obs(ara), (QStringList{kCruz,
                                   QStringLiteral("MORA SILVA, JUAN | Falta el código de la AFP recaudadora del seguro de "
                                                  "cesantía."),
                                   ana + QStringLiteral("Falta ingresar el código Previred de una Isapre."),
                                   ana + QStringLiteral("Falta ingresar el N° de contrato de Isapre."),
                                   ana + QStringLiteral("Falta ingresar el tramo de la asignación familiar.")}));
}

// La Araucana's numbers must be read back as written: a negative amount or
// one wider than its field leaves the employee out, naming the field.
TEST_P(GenCajaTest, AraucanaNumbersThatDoNotFit) {
  if (IsSkipped()) return;
  Mes("Resumen", 42, "AdicIsapre=60000");  // health 56,000 - 60,000 in field 26
  Mes("Resumen", 43, "TotTribut=123456789");
  const CajaResultado r = GenArchAraucana(SelCaja(false));
  ASSERT_TRUE(r.generado);
  EXPECT_EQ(Obs(r), (QStringList{kCruz,
                                 QStringLiteral("MORA SILVA, JUAN | El campo 21 (123456789) tiene más de 8 dígitos, que el "
                                                "archivo no admite."),
                                 QStringLiteral("SOTO DIAZ, LUIS | El campo 26 tiene un valor negativo (-4000), que el "
                                                "archivo no admite.")}));
  const QByteArray todo = Lee(r.ruta);
  EXPECT_FALSE(todo.contains("150000009") || todo.contains("98765433"));
}

// A run that writes nothing leaves no file (an earlier one stays) and says
// so; the window then runs no savings file.
TEST_P(GenCajaTest, RunsThatWriteNothingLeaveNoFile) {
  if (IsSkipped()) return;
  const CajaResultado antes = GenArchRemu(SelCaja(true));
  ASSERT_TRUE(antes.generado);
  const QByteArray previo = Lee(antes.ruta);
  struct Caso {
    const char* nombre;
    const char* sql;
    bool lista;
  };
  const Caso casos[] = {
      {"everybody left out", "UPDATE AFP SET CodPrevired='' WHERE idAFP IN (91, 92)", true},
      {"nobody in the month", "DELETE FROM Resumen WHERE AnoMes=202603", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ExecOk(QString::fromLatin1(c.sql));
    // Peña (former regime) is left out too: his collecting AFP lost its code.
    TestDialogs().clearShown();
    const CajaResultado r = GenArchRemu(SelCaja(true));
    EXPECT_FALSE(r.generado);
    EXPECT_EQ(r.escritos, 0);
    EXPECT_EQ(!r.obs.empty(), c.lista);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("No hay información para generar el archivo.\r\n"))) << r.error.toStdString();
    EXPECT_TRUE(TestDialogs().messages().contains(r.error));
    EXPECT_EQ(Lee(antes.ruta), previo);
    EXPECT_EQ(QDir(QFileInfo(antes.ruta).absolutePath()).entryList(QDir::Files), QStringList{QFileInfo(antes.ruta).fileName()});
    const CajaResultado a = GenArchAraucana(SelCaja(false));
    EXPECT_FALSE(a.generado);
    EXPECT_FALSE(QFileInfo::exists(RutaAraucana()));
  }
}

// A failing query or write ends the run with its message; the earlier file
// stays as it was.
TEST_P(GenCajaTest, FailuresKeepTheEarlierFile) {
  if (IsSkipped()) return;
  const CajaResultado ok = GenArchAPVC(SelCaja(true));
  ASSERT_TRUE(ok.generado);
  const QByteArray antes = Lee(ok.ruta);

  ArchivoNuevoFallaUltimaEscritura(ENOSPC);
  TestDialogs().clearShown();
  CajaResultado r = GenArchAPVC(SelCaja(true));
  EXPECT_FALSE(r.generado);
  EXPECT_TRUE(r.error.contains(QStringLiteral("el disco está lleno"))) << r.error.toStdString();
  EXPECT_EQ(Lee(ok.ruta), antes);

  ExecOk(QStringLiteral("DROP TABLE APVCEmp"));
  TestDialogs().clearShown();
  r = GenArchAPVC(SelCaja(true));
  EXPECT_FALSE(r.generado);
  EXPECT_TRUE(r.error.startsWith(QStringLiteral("No se generó el archivo de Ahorro Previsional Voluntario Colectivo para "
                                                "Caja Los Andes")))
      << r.error.toStdString();
  EXPECT_TRUE(r.error.contains(QStringLiteral("apvcemp"), Qt::CaseInsensitive)) << r.error.toStdString();
  EXPECT_TRUE(TestDialogs().messages().contains(r.error));
  EXPECT_EQ(Lee(ok.ruta), antes);
  EXPECT_EQ(QDir(QFileInfo(ok.ruta).absolutePath()).entryList(QDir::Files), QStringList{QFileInfo(ok.ruta).fileName()});
}

// The company's name as file name: characters a file name cannot hold
// become "_", so the file stays in the month folder. A fund folder that
// cannot hold the month's folder: the message.
TEST_P(GenCajaTest, FileNamesAndFolders) {
  if (IsSkipped()) return;
  gEmprRazonSoc = QStringLiteral("../Sur: Norte/Ltda");
  CajaSeleccion s = SelCaja(false);
  s.incluirRut = false;
  const CajaResultado r = GenArchAraucana(s);
  ASSERT_TRUE(r.generado) << r.error.toStdString();
  EXPECT_EQ(r.ruta, gAppPath + QStringLiteral("/CajaLaAraucana/2026-03/.._Sur_ Norte_Ltda-Remu-202603.R01"));
  EXPECT_TRUE(QFileInfo::exists(r.ruta));
  gEmprRazonSoc = QStringLiteral("..");
  EXPECT_EQ(PrefijoArchCaja(false), QStringLiteral("__"));
  EXPECT_EQ(PrefijoArchCaja(true), QStringLiteral("76543210"));

  // The fund's folder is a file: the month folder cannot be made.
  {
    QFile f(gAppPath + QStringLiteral("/NoCarpeta"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  CajaSeleccion malo = SelCaja(true);
  malo.carpetaFondo = gAppPath + QStringLiteral("/NoCarpeta");
  TestDialogs().clearShown();
  const CajaResultado r1 = GenArchRemu(malo);
  EXPECT_FALSE(r1.generado);
  EXPECT_TRUE(r1.error.startsWith(QStringLiteral("No se pudo crear la carpeta "))) << r1.error.toStdString();
  EXPECT_TRUE(r1.error.endsWith(QStringLiteral("Error al abrir el archivo '") + QDir::toNativeSeparators(r1.ruta) +
                                QStringLiteral("'.")))
      << r1.error.toStdString();
  EXPECT_TRUE(TestDialogs().messages().contains(r1.error));

}

// A month folder without write permission: the message, and the earlier
// file kept (only as a user the system holds to permissions).
TEST_P(GenCajaTest, UnwritableMonthFolder) {
  if (IsSkipped()) return;
  const CajaResultado ok = GenArchRemu(SelCaja(true));
  ASSERT_TRUE(ok.generado);
  const QByteArray antes = Lee(ok.ruta);
  const QString carpeta = QFileInfo(ok.ruta).absolutePath();
  // Root ignores permissions: the folder is made immutable for it instead.
  if (!BloqueaCarpeta(carpeta, true)) GTEST_SKIP() << "a folder cannot be made unwritable here";
  TestDialogs().clearShown();
  const CajaResultado r2 = GenArchRemu(SelCaja(true));
  BloqueaCarpeta(carpeta, false);
  EXPECT_FALSE(r2.generado);
  EXPECT_TRUE(r2.error.contains(QStringLiteral("Error al abrir el archivo '") + QDir::toNativeSeparators(ok.ruta) +
                                QStringLiteral("'.")))
      << r2.error.toStdString();
  EXPECT_TRUE(TestDialogs().messages().contains(r2.error));
  EXPECT_EQ(Lee(ok.ruta), antes);
}

// Without the private-roll right its employees stay out, with one notice.
TEST_P(GenCajaTest, PrivateRollNeedsItsRight) {
  if (IsSkipped()) return;
  Empl(41, QStringLiteral("RolPrivado=1"));
  gVerRolPrivado = false;
  const CajaResultado r = GenArchRemu(SelCaja(true));
  ASSERT_TRUE(r.generado);
  EXPECT_FALSE(Lee(r.ruta).contains("123456785"));
  EXPECT_EQ(TestDialogs().messages().count(
                QStringLiteral("Hay empleados que están clasificados como Rol Privado que no serán incluidos en el archivo.")),
            1);
  gVerRolPrivado = true;
  EXPECT_TRUE(Lee(GenArchRemu(SelCaja(true)).ruta).contains("123456785"));
  gVerRolPrivado = false;
}

ZDR_INSTANTIATE_DB_ENGINES(GenCajaTest);

}  // namespace
