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

void MainDbTest::SetUp() {
  DbEngineTest::SetUp();
  if (IsSkipped()) return;
  ASSERT_EQ(CorrigeBaseMsSQL().version, kVersionBDLast);
  gIdUsuario = 1;
  gNomUsuario = QStringLiteral("administ");
  gPrivilegios = kPrivAdministrador;
  gFiltroEmpresa = false;
  gIdEmpresa = 0;
  gAnoMesActual = 0;
  gEmprRut = 0;
  gEmprRazonSoc.clear();
  gRegAnoMesEmpr = RegAnoMesEmprT{};
  gEmprOpciones = EmprOpcionesRec{};
  gShellToday = [this] { return today_; };
  gShellSecondsSinceStart = [] { return 0.0; };
  gShowFrmBackup = [] {};
  // The company forms are modal windows: a test that wants one installs it.
  gFrmListaEmprSelect = nullptr;
  gFrmListaEmprDel = nullptr;
  gFrmEmpresaNew = nullptr;
  gFrmEmpresaEdit = nullptr;
  TestDialogs().setAutoOk(true);
}

void MainDbTest::TearDown() {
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

long MainDbTest::AddEmpresa(const QString& razonSoc, const QString& rut, long anoMes) {
  return InsertOutputId(gDbConn,
                        QStringLiteral("INSERT INTO Empresas (Rut, RazonSoc, AnoMes, Direccion, DirecNro, DirecOfi, "
                                       "CodComuna, CodCiudad, CodRegion, Telefono, Giro) VALUES ('%1', '%2', %3, "
                                       "'LOS CARRERA', '1234', '', 13101, 131, 13, '22 555 1234', 'Panadería')")
                            .arg(rut, SqlEncStr(razonSoc))
                            .arg(anoMes),
                        QStringLiteral("idEmpresa"));
}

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

long MainDbTest::Scalar(const QString& sql) const {
  RsPtr rs = OpenRs(gDbConn, sql, false);
  long v = -99999;
  if (rs && !rs->Eof()) v = static_cast<long>(FldVal(rs, 0).toLongLong());
  CloseRs(rs);
  return v;
}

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
