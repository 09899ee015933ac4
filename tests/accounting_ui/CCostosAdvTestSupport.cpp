/*
 * Sets up the database and helpers for the advanced cost-centre tests. SetUp builds the base
 * schema, adds two companies, opens company 1 through the globals and installs a scripted dialog
 * service; TearDown clears those globals and puts the earlier service back. The helpers write
 * centres, employees, participations and month rows with plain SQL and read back single values, so
 * they need SetUp to have run first.
 */
#include "CCostosAdvTestSupport.h"

#include "AccountingInit.h"
#include "EmprActual.h"
#include "Privilegios.h"
#include "Regional.h"
#include "Upgrade.h"

// The text is recorded before anything else, so Vio and textos also see boxes that only show OK.
int RespuestasCC::messageBox(const QString& text, int style, const QString&) {
  textos << text;
  if ((style & MsgStyle::ButtonMask) == 0) return MsgResult::Ok;
  // Rules are tried in the order they were added, and the first matching prefix wins.
  for (const auto& [inicio, r] : reglas_)
    if (text.startsWith(inicio)) return r;
  // ADD_FAILURE lets the test go on, so the caller still gets an answer.
  ADD_FAILURE() << "pregunta sin respuesta: " << text.toStdString();
  return MsgResult::No;
}

void CCostosAdvTest::SetUp() {
  DbEngineTest::SetUp();
  // A skipped engine returns here with dlg_ still null, so TearDown leaves the dialog service
  // alone.
  if (IsSkipped()) return;
  ASSERT_TRUE(SchemaEnsureBase());
  CorrigeBaseMsSQL();
  // The separators are fixed for the test, and TearDown removes the override with nullopt.
  SetRegionalSettingsOverride(RegionalSeps{QStringLiteral(","), QStringLiteral(".")});
  for (int e = 1; e <= 2; ++e)
    ASSERT_GE(ExecSql(conn(), QStringLiteral("INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('7612345%1', "
                                             "'Empresa %1', 202601)")
                                  .arg(e)),
              0);
  // Company 1 is the first of the two companies inserted above.
  gIdEmpresa = 1;
  gAnoMesActual = kMes;
  gEmprRazonSoc = QStringLiteral("Empresa 1");
  gPrivilegios = kPrivAdministrador;
  gVerRolPrivado = true;
  // The columns are set before the configuration is loaded, and the load reads company 1, so it
  // comes after gIdEmpresa.
  InitCCostosAdvCols();
  LoadCCostosAdvCfg();
  // The raw pointer is taken before ownership moves to the service, and prev_ keeps the earlier
  // service for TearDown.
  auto d = std::make_unique<RespuestasCC>();
  dlg_ = d.get();
  prev_ = SetDialogService(std::move(d));
}

void CCostosAdvTest::TearDown() {
  SetRegionalSettingsOverride(std::nullopt);
  gIdEmpresa = 0;
  gAnoMesActual = 0;
  gPrivilegios = 0;
  gVerRolPrivado = false;
  if (dlg_) SetDialogService(std::move(prev_));
  dlg_ = nullptr;
  DbEngineTest::TearDown();
}

long CCostosAdvTest::Centro(const QString& codigo, int nivel, long padre, const QString& descrip,
                            const QString& nombre, long emp, int estado) {
  // An empty nombre is stored as NULL, any other is quoted; emp fills %1, then the rest in order.
  return InsertOutputId(conn(),
                        QStringLiteral("INSERT INTO CCostosAdv (IdEmpresa, idPadre, Codigo, Nivel, Nombre, Descripcion, "
                                       "Estado) VALUES (%1, %2, '%3', %4, %5, '%6', %7)")
                            .arg(emp)
                            .arg(padre)
                            .arg(codigo)
                            .arg(nivel)
                            .arg(nombre.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + nombre + QLatin1Char('\''))
                            .arg(descrip)
                            .arg(estado),
                        QStringLiteral("IdCCostoAdv"));
}

long CCostosAdvTest::Empleado(const QString& apPaterno, bool activo, const QString& cargo) {
  return InsertOutputId(conn(),
                        QStringLiteral("INSERT INTO Empleados (idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, "
                                       "Nombre, Activo, Cargo, RolPrivado) VALUES (1, '11111111', ' ', 'Ana', '%1', 'Vera', "
                                       "'%1 Vera, Ana', %2, '%3', 0)")
                            .arg(apPaterno)
                            .arg(activo ? 1 : 0)
                            .arg(cargo),
                        QStringLiteral("idEmpl"));
}

long CCostosAdvTest::Part(long idEmpl, long idCC, double porc, long anoMes, long emp) {
  return InsertOutputId(conn(),
                        QStringLiteral("INSERT INTO EmplCCostosAdv (idEmpl, IdEmpresa, AnoMes, IdCCostoAdv, Porcentaje) "
                                       "VALUES (%1, %2, %3, %4, %5)")
                            .arg(idEmpl)
                            .arg(emp)
                            .arg(anoMes)
                            .arg(idCC)
                            .arg(porc, 0, 'f', 2),
                        QStringLiteral("IdEmplCCostoAdv"));
}

void CCostosAdvTest::Mes(long anoMes, bool cerrado) {
  // The row is deleted first, so calling Mes again for the same month replaces it.
  ExecSql(conn(), QStringLiteral("DELETE FROM AnoMesEmpr WHERE idEmpresa=1 AND AnoMes=%1").arg(anoMes));
  ExecSql(conn(), QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (1, %1, %2)")
                      .arg(anoMes)
                      .arg(cerrado ? 1 : 0));
}

long CCostosAdvTest::Scalar(const QString& sql) {
  RsPtr rs = OpenRs(conn(), sql);
  const long v = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : -999;
  CloseRs(rs);
  return v;
}

QString CCostosAdvTest::Texto(const QString& sql) {
  RsPtr rs = OpenRs(conn(), sql);
  const QString v = rs && !rs->Eof() ? FldVal(rs, 0).toString().trimmed() : QStringLiteral("<none>");
  CloseRs(rs);
  return v;
}

void CCostosAdvTest::Niveles(int nivMax) {
  ExecSql(conn(), QStringLiteral("UPDATE Empresas SET NivMaxCCostosAdv=%1 WHERE idEmpresa=1").arg(nivMax));
  // The configuration is reloaded so the mask follows the new depth: 2 gives "00-00".
  LoadCCostosAdvCfg();
}
