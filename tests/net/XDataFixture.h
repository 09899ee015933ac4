#pragma once
// The notice service's replies as the fixture server gives them: the state
// block and the notices ("Table" elements), written by hand.
#include <QByteArray>
#include <QString>

#include "AppState.h"
#include "Archivos.h"
#include "EmprActual.h"
#include "FechaTxt.h"
#include "Fechas.h"
#include "Ini.h"
#include "PayrollTestSupport.h"
#include "Scrambler.h"

inline const QString kXdtUsuario = QStringLiteral("cuenta.funes@ejemplo.cl");
inline const QString kXdtPassw = QStringLiteral("A1B2-C3D4-E5F6-0789");

// A reply of the service: its state block and what follows it.
inline QByteArray Resp(const QByteArray& estado, const QByteArray& codigo = "", const QByteArray& causa = "",
                const QByteArray& cuerpo = "") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope><soap:Body><Respuesta><estado><estado>" + estado +
         "</estado><codigoRechazo>" + codigo + "</codigoRechazo><causaEstado>" + causa +
         "</causaEstado></estado>" + cuerpo + "</Respuesta></soap:Body></soap:Envelope>";
}

struct AvisoFun {
  int folio;
  int rut;
  QByteArray dv, estado;
  double por = 0, uf = 0;
  int pesos = 0;
  QByteArray isapre = "T1", tipoImg = "", img = "";
};
// Each affiliate's own name, so that a notice read with another's RUT or name
// shows: father's and mother's surnames and given name, as the service writes them.
struct NombreAfiliado {
  QByteArray apePat, apeMat, nombre;
};
inline NombreAfiliado NombreDe(int rut) {
  switch (rut) {
    case 11111111: return {"Muñoz", "PEREZ", "ANA"};
    case 12345678: return {"Soto", "DIAZ", "LUIS"};
    case 10000013: return {"Rojas", "VERA", "CARMEN"};
    case 15000000: return {"Tapia", "LEIVA", "JORGE"};
    default: return {"Fuentes", "ROA", "AFILIADO " + QByteArray::number(rut)};
  }
}
inline QByteArray Tabla(const AvisoFun& a) {
  return "<Table><FunFolFun_nn>" + QByteArray::number(a.folio) + "</FunFolFun_nn><FunRutAfi_nn>" +
         QByteArray::number(a.rut) + "</FunRutAfi_nn><FunDvAfi_cr>" + a.dv +
         "</FunDvAfi_cr><FunApePat_cr>" + NombreDe(a.rut).apePat + "</FunApePat_cr><FunApeMat_cr>" +
         NombreDe(a.rut).apeMat + "</FunApeMat_cr><FunNomAfi_cr>" + NombreDe(a.rut).nombre +
         "</FunNomAfi_cr><FunOriFun_cr>8</FunOriFun_cr><FunMonCot_uf>" +
         QByteArray::number(a.uf) + "</FunMonCot_uf><FunMonCot__x0024__x0024_>" + QByteArray::number(a.pesos) +
         "</FunMonCot__x0024__x0024_><DescTipoImagen>" + a.tipoImg + "</DescTipoImagen><FunImgFun_cr>" + a.img +
         "</FunImgFun_cr><FunEstNot_re>" + a.estado + "</FunEstNot_re><FunMonPor_nn>" + QByteArray::number(a.por) +
         "</FunMonPor_nn><CisCodPrd_cr>" + a.isapre + "</CisCodPrd_cr></Table>";
}


// The service's settings pointing at base, and company "Comercial Prueba"
// (RUT 76.123.456-0, agreement "CNV123", working month March 2024) open on
// 10 March 2024; insurer "Isapre Prueba" of code "T1". Its id comes back.
inline int XdtPreparaEmpresa(const QString& base) {
  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Host"), base);
  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Usuario"), kXdtUsuario);
  WriteIniKey(gCfgFile, QStringLiteral("XData"), QStringLiteral("Pswk"), ScrambleHex(kXdtPassw, kScrambleKeyCfg));
  WriteIniKey(gCfgFile, QStringLiteral("Docs"), QStringLiteral("Host"), base);
  ExecOk(QStringLiteral("INSERT INTO Empresas (Rut, RazonSoc, AnoMes) VALUES ('76123456', 'Comercial Prueba', 202403)"));
  gIdEmpresa = static_cast<long>(ScalarDbl(QStringLiteral("SELECT Max(idEmpresa) FROM Empresas")));
  gEmprRut = 76123456;
  gEmprRazonSoc = QStringLiteral("Comercial Prueba");
  gEmprDatosEncab = EmprDatosEncabRec{};
  gEmprDatosEncab.xdtConvenio = QStringLiteral("CNV123");
  gAnoMesActual = 202403;
  gFiltroCCostoUsr.clear();
  SetHoyDayNumPrueba(DiaSerial(2024, 3, 10));
  ExecOk(QStringLiteral("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Isapre Prueba', 'T1')"));
  return static_cast<int>(ScalarDbl(QStringLiteral("SELECT idIsapre FROM Isapres WHERE CodPrevired='T1'")));
}

inline void XdtLimpiaEmpresa() {
  SetHoyDayNumPrueba(0);
  SetShellOpenHandler({});
  gEmprRut = 0;
  gEmprRazonSoc.clear();
  gEmprDatosEncab = EmprDatosEncabRec{};
  gAnoMesActual = 0;
  gFiltroCCostoUsr.clear();
}

// An employee of the open company; its id comes back.
inline long XdtEmpleado(int rut, long ingreso, long termino = 0, int activo = 1) {
  ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpresa, Rut, Nombres, ApPaterno, Activo, FIngreso, FTermino) "
                        "VALUES (%1, '%2', 'ANA', 'MUÑOZ', %3, %4, %5)")
             .arg(gIdEmpresa)
             .arg(rut)
             .arg(activo)
             .arg(ingreso)
             .arg(termino));
  return static_cast<long>(ScalarDbl(QStringLiteral("SELECT Max(idEmpl) FROM Empleados")));
}
