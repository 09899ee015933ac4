/*
 * Builds the data and controls for journal-entry tests on company 3 in March 2026. SetUp computes
 * payslips for employees 41 and 42, then creates 43–48 by cloning 42's stored rows. It overwrites
 * every employee's stored amounts and adds the month's inputs, matching those amounts, from which
 * detail lines are read. A test then opens the form with Abre, sets options with Marca and Elige,
 * clicks Genera, and reads the result with Lineas and Totales. TearDown resets the globals that
 * SetUp changed before the base class tears down.
 */
#include "AsientoTestSupport.h"

#include "AccountingInit.h"
#include "AppState.h"
#include "Controls.h"
#include "EmprActual.h"
#include "EmprLink.h"
#include "FlexGrid.h"
#include "FrmAsientoContable.h"
#include "LstUtil.h"
#include "PrtObjects.h"

// gtest picks up this overload to print LineaAsiento values in failure messages, with fields in
// grid-column order separated by bars.
void PrintTo(const LineaAsiento& l, std::ostream* os) {
  *os << "{" << l.code.toStdString() << " | " << l.texto.toStdString() << " | " << l.debe.toStdString() << " | "
      << l.haber.toStdString() << " | " << l.rut.toStdString() << " | " << l.anoMes.toStdString() << "}";
}

namespace {

// Every column of the stored payslip that the entry reads, at 0.
const char* const kCols[] = {
    "SueldoBase",  "HorasExt",      "HorasExt100",   "OtrasHrsExt",      "BonoDomingo",   "BonoDomingoEx",
    "Comision",    "Gratif",        "ValSemCorr",    "Moviliz",          "Colac",         "AsigFamiliar",
    "CargasRetro", "SubLiquido",    "Isapre",        "CotSalud21227",    "AFP",           "CotSisEmpl",
    "AFPCuenta2",  "AfVolCap",      "AfVolAhorro",   "CotAfp21227",      "SegAcc",        "CotAcc21227",
    "SegAccEmpl",  "SegCes",        "CotSCesTrab21227", "SegCesEmpl",    "CotSCesEmpr21227", "CotSisEmpr",
    "CotSIS21227", "APV",           "APVCEmpl",      "APVCEmpr",         "CCAF",          "CotCCAF21227",
    "CredCCAFValor", "OtrosDesc",   "ValNoTrab",     "ValNoTrab21227",   "DescAtraso",    "Impto",
    "Retenc3P",    "Anticipo",      "Prestamo",      "CotTPesado",       "MontoCovid"};

// Rewrites every kCols column of one stored payslip in a single UPDATE. Listed names take their
// value with no decimals, and all other columns are set to 0. For example, {{"AFP", 112500}}
// leaves the other 46 columns at 0. If a name is listed twice the later value wins, and names
// outside kCols are ignored.
void Montos(int id, int anoMes, const std::vector<std::pair<const char*, double>>& set) {
  QStringList s;
  for (const char* c : kCols) {
    double v = 0;
    for (const auto& [n, m] : set)
      if (QString::fromLatin1(n) == QString::fromLatin1(c)) v = m;
    s << QStringLiteral("%1=%2").arg(QString::fromLatin1(c)).arg(v, 0, 'f', 0);
  }
  ExecOk(QStringLiteral("UPDATE Resumen SET ") + s.join(',') +
         QStringLiteral(" WHERE idEmpresa=3 AND idEmpl=%1 AND AnoMes=%2").arg(id).arg(anoMes));
}

void Persona(int id, const char* paterno, const char* materno, const char* nombres, const char* rut) {
  // The names and RUT are spliced as quoted text into the statement, and Codigo becomes a single
  // blank.
  ExecOk(QStringLiteral("UPDATE Empleados SET ApPaterno='%1', ApMaterno='%2', Nombres='%3', Codigo=' ', Rut='%4' "
                        "WHERE idEmpl=%5")
             .arg(QString::fromUtf8(paterno), QString::fromUtf8(materno), QString::fromUtf8(nombres),
                  QString::fromLatin1(rut))
             .arg(id));
}

// Adds one monthly salary row for company 3 with TSueldo 1, HorasSem 45 and DiasSemana 5. A null
// cc is written as SQL NULL, and mayorRet defaults to 0.
void InsertaSueldoMes(int id, int anoMes, int base, QVariant cc, int mayorRet = 0) {
  ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, Bono, Colac, Moviliz, "
                        "DiasMensuales, HorasSem, DiasSemana, DiasNoTrab, idCCosto, MayorRet) VALUES (3, %1, %2, 1, %3, 0, 0, "
                        "0, 0, 45, 5, 0, %4, %5)")
             .arg(anoMes)
             .arg(id)
             .arg(base)
             .arg(cc.isNull() ? QStringLiteral("NULL") : cc.toString())
             .arg(mayorRet));
}

// The plan is always for March 2026 with zero values. Nothing stops a second row for the same
// employee, which employee 47 relies on.
void PlanSalud(int id, int isapre) {
  ExecOk(QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor) VALUES "
                        "(3, 202603, %1, %2, 0, 0, 0)")
             .arg(id)
             .arg(isapre));
}

}  // namespace

// Copies employee de's March 2026 row as a new row for id in anoMes. The INSERT…SELECT names every
// column, replacing idEmpl and AnoMes with constants and copying every other column by its own
// name. The source is always March 2026, even when the target month is 202006. The ASSERT ends
// only this call, so SetUp carries on after a missing source row.
void AsientoFixture::Clona(const QString& tabla, int de, int id, int anoMes) {
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT * FROM ") + tabla +
                                 QStringLiteral(" WHERE idEmpresa=3 AND AnoMes=202603 AND idEmpl=") + QString::number(de));
  ASSERT_TRUE(rs && !rs->Eof()) << tabla.toStdString();
  QStringList cols, vals;
  for (int i = 0; i < rs->FieldCount(); ++i) {
    const QString n = rs->FieldName(i);
    cols << n;
    // Column names are matched case-insensitively, so any spelling of idEmpl or AnoMes the driver
    // returns is replaced.
    if (n.compare(QLatin1String("idEmpl"), Qt::CaseInsensitive) == 0)
      vals << QString::number(id);
    else if (n.compare(QLatin1String("AnoMes"), Qt::CaseInsensitive) == 0)
      vals << QString::number(anoMes);
    else
      vals << n;
  }
  CloseRs(rs);
  ExecOk(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + cols.join(',') + QStringLiteral(") SELECT ") +
         vals.join(',') + QStringLiteral(" FROM ") + tabla +
         QStringLiteral(" WHERE idEmpresa=3 AND AnoMes=202603 AND idEmpl=") + QString::number(de));
}

// Order matters here. 41 and 42 are computed before anything else, because their Resumen and
// EmplHist rows are the sources that Clona copies for 43–48.
void AsientoFixture::SetUp() {
  Marzo2026Test::SetUp();
  if (IsSkipped()) return;
  InitAsientoConceptos();
  gEmprRut = 76543210;
  gEmprRazonSoc = QStringLiteral("COMERCIAL ANDES LTDA");
  gVerRolPrivado = true;
  gPrivilegios = 64;
  // Resets the company's month range to zero. ImpVacaciones, for one, only applies MinAnoMes when
  // it is above 0.
  gEmprRangoAnoMes = EmprRangoAnoMesRec{0, 0};
  InitPrtObjects();
  CalculaYGuarda(41);
  CalculaYGuarda(42);

  ExecOk(QStringLiteral("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (3, 'ADM', 'Administración', 1)"));
  ExecOk(QStringLiteral("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (3, 'VTA', 'Ventas', 1)"));
  // The cost-centre ids are assigned by the database, so they are read back by code for use in
  // salary and payslip rows.
  ccAdm = int(ScalarDbl(QStringLiteral("SELECT idCCosto FROM CCostos WHERE CCosto='ADM'")));
  ccVta = int(ScalarDbl(QStringLiteral("SELECT idCCosto FROM CCostos WHERE CCosto='VTA'")));
  // The ids are deleted first so that the fixed-id inserts below cannot collide with existing
  // rows.
  ExecOk(QStringLiteral("DELETE FROM Isapres WHERE idIsapre IN (1, 3, 4)"));
  for (const auto& [id, n] : {std::pair{1, "FONASA"}, std::pair{3, "BANMEDICA"}, std::pair{4, "COLMENA GOLDEN CROSS"}})
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre) VALUES (%1, '%2')").arg(id).arg(QString::fromLatin1(n)));
  ExecOk(QStringLiteral("DELETE FROM NombresAPV WHERE idAPV IN (1, 2)"));
  ExecOk(QStringLiteral("INSERT INTO NombresAPV (idAPV, APV) VALUES (1, 'AFP Capital')"));
  ExecOk(QStringLiteral("INSERT INTO NombresAPV (idAPV, APV) VALUES (2, 'Principal')"));

  // Employees, salary rows, stored payslips (cloned from 42's) and month snapshots.
  struct E {
    int id;
    const char *paterno, *materno, *nombres, *rut;
    int afp;
    int cc;  // 1 ADM, 2 VTA, 0 none
    int base;
  };
  const E empl[] = {{41, "ROJAS", "LAGOS", "ANA", "12345678", 91, 1, 1000000},
                    {42, "SOTO", "MENA", "LUIS", "9876543", 92, 2, 800000},
                    {43, "DIAZ", "ORTIZ", "PEDRO", "15000000", -1, 1, 600000},
                    {44, "VEGA", "PINO", "ROSA", "11111111", 91, 2, 900000},
                    {45, "MORA", "SALAS", "JUAN", "20000000", 92, 0, 300000},
                    {46, "PAZ", "RIOS", "LUZ", "7000000", 91, 1, 2000000},
                    {47, "LUNA", "SOTO", "EVA", "16000000", 92, 2, 700000},
                    {48, "ARAYA", "BRAVO", "MARIO", "10000000", 91, 1, 1200000}};
  // 43–48 get a new employee, a salary row and payslip rows cloned from 42. 41 and 42 keep their
  // computed rows and only have their salary cost centre changed. All eight then get names, a
  // payslip cost centre and an AFP.
  for (const E& e : empl) {
    const QVariant cc = e.cc == 1 ? QVariant(ccAdm) : e.cc == 2 ? QVariant(ccVta) : QVariant();
    if (e.id >= 43) {
      Empleado(e.id, QString::fromLatin1(e.nombres), e.afp, 1);
      // Only 48 carries a MayorRet amount, 20000.
      InsertaSueldoMes(e.id, 202603, e.base, cc, e.id == 48 ? 20000 : 0);
      Clona(QStringLiteral("Resumen"), 42, e.id);
      Clona(QStringLiteral("EmplHist"), 42, e.id);
    } else {
      // For 41 and 42, cc is always ADM or VTA, never null, so the text is an id.
      ExecOk(QStringLiteral("UPDATE Sueldos SET idCCosto=%1 WHERE idEmpl=%2").arg(cc.toString()).arg(e.id));
    }
    Persona(e.id, e.paterno, e.materno, e.nombres, e.rut);
    ExecOk(QStringLiteral("UPDATE Resumen SET idCCosto=%1 WHERE idEmpl=%2 AND AnoMes=202603")
               .arg(cc.isNull() ? QStringLiteral("NULL") : cc.toString())
               .arg(e.id));
    ExecOk(QStringLiteral("UPDATE EmplHist SET idAFP=%1 WHERE idEmpl=%2 AND AnoMes=202603").arg(e.afp).arg(e.id));
  }
  // Makes 46 the only private-role employee.
  ExecOk(QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=46"));
  // 41 and 42 have their plans from the month of the payroll tests.
  PlanSalud(43, 1);
  PlanSalud(44, 4);
  PlanSalud(46, 1);
  PlanSalud(47, 3);
  PlanSalud(47, 1);  // a second row for the same month
  PlanSalud(48, 1);

  // Sets the amounts the entry reads. For 45, 300000 − 33000 − 21000 − 400000 gives the negative
  // liquid of −154000.
  Montos(41, 202603, {{"SueldoBase", 1000000}, {"HorasExt", 20000}, {"HorasExt100", 5000}, {"Gratif", 100000},
                      {"AFP", 112500}, {"Isapre", 90000}, {"SegCes", 6000}, {"SegCesEmpl", 24000}, {"CotSisEmpr", 15000},
                      {"SegAcc", 9000}, {"Impto", 12000}, {"SubLiquido", 904500}});
  Montos(42, 202603, {{"SueldoBase", 800000}, {"Colac", 40000}, {"Moviliz", 30000}, {"AsigFamiliar", 10000},
                      {"CargasRetro", 5000}, {"AFP", 80000}, {"Isapre", 56000}, {"CCAF", 20000}, {"SegCes", 4800},
                      {"SegCesEmpl", 19200}, {"CredCCAFValor", 15000}, {"Prestamo", 50000}, {"SubLiquido", 679200}});
  Montos(43, 202603, {{"SueldoBase", 600000}, {"BonoDomingo", 12000}, {"BonoDomingoEx", 3000}, {"Comision", 50000},
                      {"AFP", 110000}, {"Isapre", 42000}, {"ValNoTrab", 20000}, {"DescAtraso", 2000},
                      {"SubLiquido", 491000}});
  Montos(44, 202603, {{"SueldoBase", 900000}, {"ValSemCorr", 25000}, {"AFP", 99000}, {"CotSisEmpl", 9000},
                      {"AFPCuenta2", 20000}, {"Isapre", 75000}, {"APV", 30000}, {"CotTPesado", 5000}, {"Impto", 8000},
                      {"SubLiquido", 688000}});
  Montos(45, 202603, {{"SueldoBase", 300000}, {"AFP", 33000}, {"Isapre", 21000}, {"Anticipo", 400000},
                      {"SubLiquido", -154000}});
  Montos(46, 202603, {{"SueldoBase", 2000000}, {"AFP", 220000}, {"Isapre", 140000}, {"Impto", 50000},
                      {"SubLiquido", 1590000}});
  Montos(47, 202603, {{"SueldoBase", 700000}, {"AFP", 70000}, {"CotAfp21227", 7000}, {"Isapre", 60000},
                      {"CotSalud21227", 3000}, {"CotSCesTrab21227", 1000}, {"CotSCesEmpr21227", 2000},
                      {"APVCEmpl", 15000}, {"APVCEmpr", 25000}, {"Anticipo", 100000}, {"SubLiquido", 455000}});
  Montos(48, 202603, {{"SueldoBase", 1200000}, {"AFP", 132000}, {"Isapre", 84000}, {"OtrosDesc", 100000},
                      {"Retenc3P", 6000}, {"MontoCovid", 4000}, {"SegAccEmpl", 3000}, {"Impto", 30000},
                      {"SubLiquido", 828000}});

  // The month's inputs that the detail lines read.
  ExecOk(QStringLiteral("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Valor, Imponible) "
                        "VALUES (3, 202603, 41, 'Bono producción', 2, 50000, 50000, 1)"));
  ExecOk(QStringLiteral("INSERT INTO TiposBono (idEmpresa, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, Proporc, bInverso) "
                        "VALUES (3, 'Aguinaldo', 2, 0, 0, 0, 0, 0)"));
  ExecOk(QStringLiteral("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto, Valor) SELECT 3, 41, "
                        "202603, idTBono, 2, 10000, 10000 FROM TiposBono WHERE idEmpresa=3 AND Descrip='Aguinaldo'"));
  // Movement types 15 and 13 are stored as given, with their pacted imponible amounts for the
  // whole month.
  ExecOk(QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta, ImponPactado) VALUES "
                        "(3, 45, 202603, 15, %1, %2, 150000)")
             .arg(DiaSerial(2026, 3, 1))
             .arg(DiaSerial(2026, 3, 31)));
  // A second pact later in the month: the month counts its first movement.
  ExecOk(QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta, ImponPactado) VALUES "
                        "(3, 45, 202603, 15, %1, %2, 70000)")
             .arg(DiaSerial(2026, 3, 20))
             .arg(DiaSerial(2026, 3, 31)));
  ExecOk(QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta, ImponPactado) VALUES "
                        "(3, 47, 202603, 13, %1, %2, 0)")
             .arg(DiaSerial(2026, 3, 1))
             .arg(DiaSerial(2026, 3, 31)));
  // 44's two APV rows add up to 30000, the APV amount set in Montos. 47's APVC row matches
  // APVCEmpl 15000 and APVCEmpr 25000.
  ExecOk(QStringLiteral("INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, ValorAPVPs) VALUES (202603, 3, 44, 1, 20000)"));
  ExecOk(QStringLiteral("INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, ValorAPVPs) VALUES (202603, 3, 44, 2, 10000)"));
  ExecOk(QStringLiteral("INSERT INTO APVCEmp (AnoMes, idEmpresa, idEmpl, idAPV, ValorPsEmpleado, ValorPsEmpresa) VALUES "
                        "(202603, 3, 47, 2, 15000, 25000)"));
  // These advances equal the Anticipo amounts set for 45 and 47.
  ExecOk(QStringLiteral("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Monto) VALUES (3, 202603, 45, 400000)"));
  ExecOk(QStringLiteral("INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Monto) VALUES (3, 202603, 47, 100000)"));
  // This changes no row unless 42 already has a March 2026 loan row.
  ExecOk(QStringLiteral("UPDATE Prestamos SET Valor=50000 WHERE idEmpl=42 AND AnoMes=202603"));
  // 48's two discounts, 30000 + 70000, equal the OtrosDesc of 100000 set above.
  ExecOk(QStringLiteral("INSERT INTO Descuentos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Valor) VALUES "
                        "(3, 202603, 48, '@Fin de contrato', 2, 30000, 30000)"));
  ExecOk(QStringLiteral("INSERT INTO Descuentos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Valor) VALUES "
                        "(3, 202603, 48, 'Casino', 2, 70000, 70000)"));

  // 48's June 2020 (a settlement of 2 UF at 28,000) and June 2021 (one of
  // 40,000 pesos, typed as 1 UF: from 2021 the peso value counts).
  ExecOk(QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202006, 28000, 50000, 320500, 239000)"));
  // Each older month gets a salary row, and payslip rows cloned from 48's March 2026 rows into
  // that month.
  for (int am : {202006, 202106}) {
    InsertaSueldoMes(48, am, 500000, ccAdm);
    Clona(QStringLiteral("Resumen"), 48, 48, am);
    Clona(QStringLiteral("EmplHist"), 48, 48, am);
  }
  Montos(48, 202006, {{"SueldoBase", 500000}, {"OtrosDesc", 80000}});
  Montos(48, 202106, {{"SueldoBase", 500000}, {"OtrosDesc", 50000}});
  // Values run AnoMes, idEmpl, Descrip, TipoValor, Monto, Valor. In 2020, 2 × 28000 + 24000 =
  // 80000, the OtrosDesc for that month. In 2021, 40000 + 10000 = 50000.
  for (const char* v : {"202006, 48, '@Fin de contrato', 3, 2, 0", "202006, 48, 'Casino', 2, 24000, 24000",
                        "202106, 48, '@Fin de contrato', 3, 1, 40000", "202106, 48, 'Casino', 2, 10000, 10000"})
    ExecOk(QStringLiteral("INSERT INTO Descuentos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Valor) VALUES (3, ") +
           QString::fromLatin1(v) + QStringLiteral(")"));
}

// Undoes SetUp's global changes and drops the print objects before the base TearDown runs last.
void AsientoFixture::TearDown() {
  gEmprRut = 0;
  gEmprRazonSoc.clear();
  gVerRolPrivado = false;
  gPrivilegios = 0;
  gEmprRangoAnoMes = EmprRangoAnoMesRec{};
  gPrtGrid.reset();
  gPrtCheque.reset();
  Marzo2026Test::TearDown();
}

// FormLoad is called explicitly before the form is handed back, and the caller owns the form.
std::unique_ptr<FrmAsientoContable> AsientoFixture::Abre() {
  auto f = std::make_unique<FrmAsientoContable>();
  f->FormLoad();
  return f;
}

// Writes the checkbox value directly as 1 or 0.
void AsientoFixture::Marca(QWidget* f, const char* check, bool on) { Ctl<CheckBox>(f, check)->SetValue(on ? 1 : 0); }

// Selects the first list entry equal to texto, ignoring case. Without a match, it records a
// non-fatal failure and leaves the selection as it was.
void AsientoFixture::Elige(QWidget* f, const char* combo, const QString& texto) {
  ComboBox* cb = Ctl<ComboBox>(f, combo);
  for (int i = 0; i < cb->ListCount(); ++i)
    if (cb->List(i).compare(texto, Qt::CaseInsensitive) == 0) {
      cb->SetListIndex(i);
      return;
    }
  ADD_FAILURE() << combo << " has no " << texto.toStdString();
}

// A disabled button fails the test and returns from Genera only; the caller continues and will
// read an ungenerated grid.
void AsientoFixture::Genera(QWidget* f) {
  CommandButton* b = Ctl<CommandButton>(f, "bt_Buscar");
  ASSERT_TRUE(b->isEnabled());
  b->click();
}

// Reads six columns per row, from the first non-fixed row up to the first row whose first cell is
// empty or the end of the grid.
std::vector<LineaAsiento> AsientoFixture::Lineas(QWidget* f) {
  FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
  std::vector<LineaAsiento> v;
  for (int r = g->FixedRows(); r < g->Rows() && !g->TextMatrix(r, 0).isEmpty(); ++r)
    v.push_back({g->TextMatrix(r, 0), g->TextMatrix(r, 1), g->TextMatrix(r, 2), g->TextMatrix(r, 3), g->TextMatrix(r, 4),
                 g->TextMatrix(r, 5)});
  return v;
}

// Returns the first row's columns 2 and 3, the same positions that hold debe and haber in Grid.
std::pair<QString, QString> AsientoFixture::Totales(QWidget* f) {
  FlexGrid* g = Ctl<FlexGrid>(f, "GridTot");
  return {g->TextMatrix(0, 2), g->TextMatrix(0, 3)};
}
