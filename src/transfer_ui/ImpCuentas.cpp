// The employees' bank accounts (Cuentas.txt): bank, account type and number
// of an active employee a line.
#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "EmprActual.h"
#include "FrmImport.h"
#include "GrabaTx.h"
#include "ImpLinea.h"
#include "ImpTexto.h"
#include "Numeros.h"
#include "Rut.h"

namespace {

// The bank whose SBIF code is the number given, however it is stored ("1"
// or "001"); 0 when none.
long BancoSBIF(long codigo) {
  // Stays 0 unless a bank matches, so callers treat any result of 0 or less as not registered.
  long id = 0;
  // The banks are read in id order, so when two stored codes read as the same number, the lowest
  // idBanco wins.
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT idBanco, CodSBIF FROM Bancos ORDER BY idBanco"));
  // The condition id == 0 ends the scan at the first match.
  for (; rs && !rs->Eof() && id == 0; rs->MoveNext()) {
    int32_t c = 0;
    double d = 0;
    const QString cod = FldVal(rs, 1).toString();
    // A stored code is compared only when it reads as a number ("." as the decimal sign) that
    // ImpEnteroPar accepts. Other stored codes are skipped, never matched.
    if (ImpLeeNum(cod, ImpNum::Punto, d) == ImpLeido::Numero && ImpEnteroPar(d, c) && c == codigo)
      id = FldVal(rs, 0).toLongLong();
  }
  // Closed after the loop, whether or not a bank was found.
  CloseRs(rs);
  return id;
}
}  // namespace

int16_t FrmImport::ImpCuentas(const QString& archivo) {
  // Returns -1 when the user lacks the privilege or the file can't be opened. Otherwise it returns
  // 0, however many lines failed.
  if (!ChkPrivEmpleados()) return -1;
  ImpCorrida c;
  c.log = QStringLiteral("Cuentas");
  if (!ImpAbre(c, archivo, QStringLiteral("Cuentas.txt"), QStringLiteral("Importando Cuentas, archivos: "), Ck_Cuentas))
    return -1;
  ImpReglas reglas;
  reglas.largoMin = 0;
  reglas.rutMin = 3;
  ImpRecorre(c, reglas, [&](const ImpCampos& f) {
    const QString rut = f.Texto(1);
    auto falla = [&](const QString& t) { ImpFalla(c, t); };
    if (!RutEsValido(rut)) return falla(QStringLiteral(": El RUT ") + rut + QStringLiteral(" es inválido."));
    // ImpBuscaEmpl only finds employees with Activo=1 in the current company, so an inactive
    // employee gets the same "no existe o no está vigente" refusal.
    const long idEmpl = ImpBuscaEmpl(rut);
    if (idEmpl <= 0) return falla(QStringLiteral(": El RUT ") + rut + QStringLiteral(" no existe o no está vigente en la empresa actual."));
    // When the cost-centre check refuses, the line is left without a failure being added here.
    if (!ChkCCostoUsr(c.log, c.n, rut, idEmpl, gAnoMesActual)) return;
    int32_t codigo = 0;
    // Entero needs a whole number, so "1.5", "0" and "1000" are all refused before any bank
    // lookup.
    if (!f.Entero(2, codigo) || codigo < 1 || codigo > 999)
      return falla(QStringLiteral(": El código '") + f.Texto(2) + QStringLiteral("' no es válida."));
    const long idBanco = BancoSBIF(codigo);
    if (idBanco <= 0)
      return falla(QStringLiteral(": El código SBIF '") + f.Texto(2) + QStringLiteral("' no está registrado en la lista de bancos."));
    const QString tipoTxt = f.Texto(3).left(1).toUpper();
    // Only the first letter counts, in any case: "corriente" gives 1 and "Vista" gives 2. Anything
    // else gives 0 and is refused.
    const int tipo = tipoTxt == QStringLiteral("C") ? 1 : tipoTxt == QStringLiteral("V") ? 2 : 0;
    if (tipo == 0)
      return falla(QStringLiteral(": El tipo '") + f.Texto(3) + QStringLiteral("' no es válido, puede ser Corriente o Vista."));
    const QString numero = f.Texto(4);
    if (!TxtEsNumero(numero)) return falla(QStringLiteral(": El número de cuenta '") + numero + QStringLiteral("' no es numérico."));
    // If the UPDATE touches no row, the transaction is marked failed, so a missing employee ends
    // as a failed line rather than a silent success.
    const bool ok = ImpGraba([&](GrabaTx& tx) {
      if (tx.Exec(QStringLiteral("UPDATE Empleados SET idBanco=?, TipoCta=?, NroCta=? WHERE idEmpresa=? And idEmpl=?"),
                  {V(idBanco), tipo, numero, V(gIdEmpresa), V(idEmpl)}) < 1)
        tx.MarcaFalla(gDbErrDesc);
    });
    if (!ok)
      return falla(QStringLiteral(": RUT ") + rut + QStringLiteral(": no se pudo actualizar los datos de su cuenta bancaria.") +
                   (Cortada() ? QStringLiteral(" ") + ImpMsgCorte() : QString()));
    ++c.hechos;
    ImpNota(c, QStringLiteral(": RUT ") + rut + QStringLiteral(": se actualizan datos de su cuenta bancaria."));
  });
  ImpCierra(c, QStringLiteral("Registros Importados: "), QStringLiteral("La importación de Cuentas fue realizada con éxito."),
            QStringLiteral("Problemas al importar las Cuentas por error en los datos."), false);
  return 0;
}
