// The month's centralised bonuses (BonosCentrAAAAMM.txt): one BonosAdm row a
// line, of a bonus type of the company's catalogue found by its code.
#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "FrmImport.h"
#include "GrabaTx.h"
#include "ImpLinea.h"
#include "ImpTexto.h"
#include "Numeros.h"
#include "ReglasEntrada.h"
#include "Rut.h"
#include "TablaMes.h"


bool FrmImport::ImpBonosCentr(long anoMes, const QString& archivo) {
  ImpCorrida c;
  c.log = QStringLiteral("BonosCentr");
  if (!ImpAbre(c, archivo, ImpArchivoDefecto(ImpTipo::BonosCentr, anoMes), QStringLiteral("Importando BonosCentr, archivo: "),
               nullptr, anoMes, QStringLiteral("Bonos Centralizados"), QStringLiteral("BonosAdm")))
    return true;
  ImpReglas reglas;
  reglas.camposMin = 4;
  long ceros = 0;
  ImpRecorre(c, reglas, [&](const ImpCampos& f) {
    const QString rut = f.Texto(1);
    auto falla = [&](const QString& t) { ImpFalla(c, t); };
    if (!RutEsValido(rut)) return falla(QStringLiteral(": El RUT ") + rut + QStringLiteral(" es inválido."));
    const long idEmpl = ImpBuscaEmpl(rut);
    if (idEmpl <= 0) return falla(QStringLiteral(": El RUT '") + rut + QStringLiteral("' no existe en la empresa actual."));
    if (!ChkCCostoUsr(c.log, c.n, rut, idEmpl, anoMes)) return;
    const QString codigo = f.Texto(2);
    if (codigo.isEmpty()) return falla(QStringLiteral(": falta el código el bono."));
    long idTBono = 0;
    {
      RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idTBono FROM TiposBono WHERE idEmpresa=? And CodTBono=?"),
                              {V(gIdEmpresa), codigo});
      idTBono = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
      CloseRs(rs);
    }
    if (idTBono <= 0) return falla(QStringLiteral(": El bono '") + codigo + QStringLiteral("' no existe en la empresa."));
    // The layout writes the amount with "." as its decimal point: "1000.5" is
    // a thousand and a half, "1.000" is one. A text that is no number is no
    // bonus of 0.
    double monto = 0;
    const ImpLeido leido = f.Num(3, monto);
    if (leido == ImpLeido::Vacio) return falla(QStringLiteral(": falta el valor del bono."));
    if (leido == ImpLeido::NoNumero) return falla(f.NoNumero(3));
    if (f.Texto(4).isEmpty()) return falla(QStringLiteral(": falta el tipo del valor del bono."));
    int32_t tipoValor = 0;
    if (!f.Entero(4, tipoValor) || tipoValor < 2 || tipoValor > 4)
      return falla(QStringLiteral(": el tipo del valor es inválido."));
    // The amount as the centralised bonuses' window takes it.
    const QString fuera = ItemMesMontoFuera(ItemMes::Bono, QStringLiteral("Monto o Valor"), monto, tipoValor);
    if (!fuera.isEmpty()) return falla(QStringLiteral(", columna 3: ") + fuera);
    QVariant cuota;
    if (!f.Texto(5).isEmpty()) {
      int32_t n = 0;
      double leida = 0;
      if (f.Num(5, leida) == ImpLeido::NoNumero) return falla(f.NoNumero(5));
      if (!f.Entero(5, n) || n < 0 || n > 99)
        return falla(QStringLiteral(": el número de cuota no puede ser más de 99."));
      cuota = n;
    }
    const bool ok = ImpGraba(
        [&](GrabaTx& tx) {
          const FilaMes fila{.valores = {{QStringLiteral("idEmpl"), V(idEmpl)},
                                         {QStringLiteral("idTBono"), V(idTBono)},
                                         // a percentage of the base salary as a fraction, as
                                         // the window stores it and the payroll run reads it
                                         {QStringLiteral("Monto"), tipoValor == 4 ? monto / 100 : monto},
                                         {QStringLiteral("TipoValor"), tipoValor},
                                         {QStringLiteral("Cuota"), cuota}}};
          if (!TablaMesGraba(TablaBonosAdm(), QStringLiteral("I"), gIdEmpresa, anoMes, fila, EjecutaMesEn(tx)))
            tx.MarcaFalla(gDbErrDesc);
        },
        idEmpl, anoMes, rut);
    if (!ok) return falla(ImpFallaGraba());
    ++c.hechos;
    if (monto == 0) ++ceros;
  });
  if (ceros > 0) AddImpLogLine(c.log, ItemMesMsgCeros(ItemMes::Bono, ceros), false);
  ImpCierra(c, QStringLiteral("Bonos Importados: "), QStringLiteral("La importación de Bonos Centralizados fue realizada con éxito."),
            QStringLiteral("Problemas al importar Bonos Centralizados por errores en los datos."), true);
  return false;
}
