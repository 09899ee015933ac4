/*
 * Provides the fixture that the shell's menu tests share. SetUp upgrades the engine's database to
 * kVersionBDLast and puts the session globals in a known state: administrator logged in, no
 * company current, today fixed by the test. TearDown clears the hooks a test may have installed
 * before the base fixture runs. The Add helpers insert rows through gDbConn. Scalar, Real and Text
 * read the first column of the first row and return a marker value when there is none.
 */
#include "MainTestSupport.h"

#include "Numeros.h"

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "EmprActual.h"
#include "FrmAbout.h"
#include "FrmMain.h"
#include "MainRoutes.h"
#include "Privilegios.h"
#include "PrtObjects.h"
#include "Upgrade.h"

// When the engine is unavailable the base SetUp marks the test skipped and nothing here runs, so
// each test must check IsSkipped() itself.
void MainDbTest::SetUp() {
  DbEngineTest::SetUp();
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  // User 1, "administ", gets administrator rights, so every menu entry a test clicks is open to
  // it.
  gIdUsuario = 1;
  gNomUsuario = QStringLiteral("administ");
  gPrivilegios = kPrivAdministrador;
  gFiltroEmpresa = false;
  // No company, month or company record is left set, so FrmMain's own start-up picks the company;
  // tests then check gIdEmpresa against the one they added.
  gIdEmpresa = 0;
  gAnoMesActual = 0;
  gEmprRut = 0;
  gEmprRazonSoc.clear();
  gRegAnoMesEmpr = RegAnoMesEmprT{};
  gEmprOpciones = EmprOpcionesRec{};
  // today_ is read through this on every call, so a test may change it before building FrmMain. It
  // defaults to 15 March 2024, matching the 202403 rows the helpers add.
  gShellToday = [this] { return today_; };
  // Elapsed time is always zero and the backup window is replaced by a no-op.
  gShellSecondsSinceStart = [] { return 0.0; };
  gShowFrmBackup = [] {};
  // The company forms are modal windows: a test that wants one installs it.
  gFrmListaEmprSelect = nullptr;
  gFrmListaEmprDel = nullptr;
  gFrmEmpresaNew = nullptr;
  gFrmEmpresaEdit = nullptr;
  // Message boxes are answered OK at once instead of waiting.
  TestDialogs().setAutoOk(true);
}

void MainDbTest::TearDown() {
  // gShellToday is a global that would keep returning today_ after the fixture is gone, so it goes
  // back to the real date.
  gShellToday = [] { return QDate::currentDate(); };
  gIdEmpresa = 0;
  gAnoMesActual = 0;
  gFrmListaEmprSelect = nullptr;
  gFrmListaEmprDel = nullptr;
  gFrmEmpresaNew = nullptr;
  gFrmEmpresaEdit = nullptr;
  gUpdIndicadoresWeb = nullptr;
  DbEngineTest::TearDown();
}

// Returns the new idEmpresa read back by InsertOutputId. Only razonSoc goes through SqlEncStr; rut
// is placed in the SQL as given.
long MainDbTest::AddEmpresa(const QString& razonSoc, const QString& rut, long anoMes) {
  return InsertOutputId(gDbConn,
                        QStringLiteral("INSERT INTO Empresas (Rut, RazonSoc, AnoMes, Direccion, DirecNro, DirecOfi, "
                                       "CodComuna, CodCiudad, CodRegion, Telefono, Giro) VALUES ('%1', '%2', %3, "
                                       "'LOS CARRERA', '1234', '', 13101, 131, 13, '22 555 1234', 'Panadería')")
                            .arg(rut, SqlEncStr(razonSoc))
                            .arg(anoMes),
                        QStringLiteral("idEmpresa"));
}

// Exactly one row must be inserted. Because this is an ASSERT inside a void helper, a failure ends
// AddMes only, and the calling test goes on.
void MainDbTest::AddMes(long idEmpresa, long anoMes, int cierre, double porcCaja, int rangoSis) {
  ASSERT_EQ(ExecSql(gDbConn,
                    QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, "
                                   "PorcCaja, TxBono, AsigFamPorTramo, RangoSIS, idZona, FactorZona, TopeZona) VALUES "
                                   "(%1, %2, %3, 0, 0.0093, 0, %4, 'Bono', 1, %5, 0, 0, 0)")
                        .arg(idEmpresa)
                        .arg(anoMes)
                        .arg(cierre)
                        .arg(StrNumPunto(porcCaja))
                        .arg(rangoSis)),
            1);
}

void MainDbTest::AddEmpleadaDelMes(long idEmpresa) {
  // These statements run in this order. The UF, AFP and commission rows for 202403 come before
  // employee 7 and the Sueldos and IsapreEmp rows that name that employee.
  const QStringList filas = {
      "INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202403, 36856.50, 64793, 460000, 343149)",
      "INSERT INTO AFP (idAFP, AFP, CodPrevired) VALUES (91, 'Habitat', '14')",
      "INSERT INTO ComisAFP (AnoMes, idAfp, Comision, ComPens, ComSIS) VALUES (202403, 91, 0.0127, 0.0127, 0.0149)",
      QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Sr, Nombre, Nombres, ApPaterno, ApMaterno, "
                     "FIngreso, FTermino, idAFP, idIsapre, Indefinido, Regimen, ConSegCes, Pensionado, FNacim, Nacional, "
                     "NoLibroRemu, Activo, RolPrivado, Patronal, SegAccPat) VALUES (7, %1, '9000000', ' ', 'Sra.', "
                     "'ANA ROJAS', 'ANA', 'ROJAS', 'DIAZ', 43845, 0, 91, 1, 1, 0, 1, 0, 31199, 0, 0, 1, 0, 0, 0)")
          .arg(idEmpresa),
      QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, Bono, Colac, Moviliz, "
                     "DiasMensuales, HorasSem, DiasSemana, DiasNoTrab) VALUES (%1, 202403, 7, 1, 900000, 0, 0, 0, 0, 45, "
                     "5, 0)")
          .arg(idEmpresa),
      QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor) VALUES "
                     "(%1, 202403, 7, 1, 0, 0, 0)")
          .arg(idEmpresa),
  };
  // A failing statement stops the helper and is printed with the failure.
  for (const QString& sql : filas) ASSERT_GE(ExecSql(gDbConn, sql), 0) << sql.toStdString();
}

// Returns -99999 when the query gives no row or no recordset. CloseRs is reached on every path.
long MainDbTest::Scalar(const QString& sql) const {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  long v = -99999;
  if (rs && !rs->Eof()) v = static_cast<long>(FldVal(rs, 0).toLongLong());
  CloseRs(rs);
  return v;
}

// Uses the same pattern as Scalar, but keeps the value as a double.
double MainDbTest::Real(const QString& sql) const {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  double v = -99999;
  if (rs && !rs->Eof()) v = FldVal(rs, 0).toDouble();
  CloseRs(rs);
  return v;
}

QString MainDbTest::Text(const QString& sql) const {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  QString v = QStringLiteral("<none>");
  if (rs && !rs->Eof()) v = FldVal(rs, 0).toString();
  CloseRs(rs);
  return v;
}
