// The month's health plans (SaludAAAAMM.txt): one IsapreEmp row a line.
#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "FrmImport.h"
#include "GrabaTx.h"
#include "ImpLinea.h"
#include "ImpTexto.h"
#include "Numeros.h"
#include "Rut.h"
#include "TablaMes.h"

namespace {
// Fonasa's id decides three rules below: its plan value must be 0, only it may carry an adicional,
// and it may not carry GES.
constexpr long kFonasa = 1;  // the public insurer's id in Isapres
}  // namespace

int16_t FrmImport::ImpSalud(long anoMes, const QString& archivo) {
  ImpCorrida c;
  c.log = QStringLiteral("Salud");
  if (!ImpAbre(c, archivo, ImpArchivoDefecto(ImpTipo::Salud, anoMes), QStringLiteral("Importando Salud, archivos: "), Ck_Salud,
               anoMes, QStringLiteral("Salud"), QStringLiteral("IsapreEmp")))
    return -1;
  // Declared outside the per-line lambda so that it lasts the whole run: a line whose insurer text
  // equals the last one found reuses that id without another lookup.
  ImpMemoria isapre;
  ImpRecorre(c, {}, [&](const ImpCampos& f) {
    const QString rut = f.Texto(1);
    auto falla = [&](const QString& t) { ImpFalla(c, t); };
    if (!RutEsValido(rut)) return falla(QStringLiteral(": El RUT ") + rut + QStringLiteral(" es inválido."));
    const long idEmpl = ImpBuscaEmpl(rut);
    if (idEmpl <= 0) return falla(QStringLiteral(": El RUT '") + rut + QStringLiteral("' no existe en la empresa actual."));
    if (!ChkCCostoUsr(c.log, c.n, rut, idEmpl, anoMes)) return;
    // An empty insurer field is refused here, so ImpBuscaLista only ever sees a non-empty text.
    if (f.Texto(2).isEmpty()) return falla(QStringLiteral(": Falta la Isapre para el Rut ") + rut + QLatin1Char('.'));
    QString error;
    const long idIsapre = ImpBuscaLista(kListaIsapres, f.Texto(2), &isapre, error);
    if (idIsapre <= 0) return falla(error);
    // The plan's value must be a number: letters are not a plan of 0. The
    // amounts are a plain "Número": "2.7" and "2,7" are 2.7 UF.
    double valorUF = 0;
    // The result is checked before the value: "abc" gives the column's own refusal, while an empty
    // field and a negative plan both read as a missing plan value.
    const ImpLeido plan = f.Num(3, valorUF);
    if (plan == ImpLeido::NoNumero) return falla(f.NoNumero(3));
    if (plan == ImpLeido::Vacio || valorUF < 0) return falla(QStringLiteral(": Falta el monto del valor del plan."));
    // A plan of 0 is always accepted, for Fonasa or for an isapre.
    if (valorUF > 0 && idIsapre == kFonasa) return falla(QStringLiteral(": Para Fonasa el monto del plan debe ser cero."));
    // An optional amount: an empty field is none, any other text is no amount.
    double adic = 0, ges = 0;
    // An amount of 0 needs no currency: column 5 is only read when the adicional is above 0, so a
    // stray type beside a zero adicional is ignored.
    if (f.Num(4, adic) == ImpLeido::NoNumero) return falla(f.NoNumero(4));
    if (adic < 0) return falla(QStringLiteral(": El monto adicional no puede ser negativo."));
    if (adic > 0 && idIsapre != kFonasa) return falla(QStringLiteral(": Sólo Fonasa puede tener un adicional."));
    // The currency of an amount above 0: 2 (pesos) or 3 (UF).
    int32_t monAdic = 0, monGes = 0;
    // Entero fails on an empty field, a fraction or text, so each of these gets the same message
    // as a type other than 2 or 3.
    if (adic > 0 && (!f.Entero(5, monAdic) || (monAdic != 2 && monAdic != 3)))
      return falla(QStringLiteral(": El tipo del adicional sólo puede ser 2 o 3."));
    if (f.Num(6, ges) == ImpLeido::NoNumero) return falla(f.NoNumero(6));
    if (ges < 0) return falla(QStringLiteral(": El monto del GES no puede ser negativo."));
    if (ges > 0 && idIsapre == kFonasa) return falla(QStringLiteral(": Sólo las isapres pueden tener GES."));
    if (ges > 0 && (!f.Entero(7, monGes) || (monGes != 2 && monGes != 3)))
      return falla(QStringLiteral(": El tipo del monto del GES sólo puede ser 2 o 3."));
    // Only the first 16 characters of the contract number are kept.
    const QString contrato = f.Texto(8).left(16);
    const QString yaEstaba = QStringLiteral(": Salud del Rut ") + rut + QStringLiteral(" ya estaba definido, no se importa.");
    // A plan already stored for this employee and month refuses the line instead of replacing it,
    // so importing the same file again inserts nothing new.
    if (ImpHayFila(QStringLiteral("IsapreEmp"), QStringLiteral("idEmpresa=? And AnoMes=? And idEmpl=?"),
                   {V(gIdEmpresa), V(anoMes), V(idEmpl)}))
      return falla(yaEstaba);
    // Absent optional values are bound as NULL rather than 0; monAdic and monGes are only set when
    // their amount is above 0, so the two tests agree.
    auto nulo = [](bool hay, const QVariant& v) { return hay ? v : QVariant(); };
    const bool ok = ImpGraba(
        [&](GrabaTx& tx) {
          const FilaMes fila{0, {{QStringLiteral("idEmpl"), V(idEmpl)},
                                 {QStringLiteral("idIsapre"), V(idIsapre)},
                                 {QStringLiteral("ValorUf"), valorUF},
                                 {QStringLiteral("AdicSalud"), nulo(adic > 0, adic)},
                                 {QStringLiteral("monAdicSalud"), nulo(monAdic >= 1, monAdic)},
                                 {QStringLiteral("Valor"), nulo(ges > 0, ges)},
                                 {QStringLiteral("TipoValor"), nulo(monGes >= 1, monGes)},
                                 {QStringLiteral("NumContrato"), nulo(!contrato.isEmpty(), contrato)}}};
          // A refused insert marks the transaction failed with the database's error text, which
          // makes ok false.
          if (!TablaMesGraba(TablaIsapreEmp(), QStringLiteral("I"), gIdEmpresa, anoMes, fila, EjecutaMesEn(tx)))
            tx.MarcaFalla(gDbErrDesc);
        },
        idEmpl, anoMes, rut);
    // Only lines that pass every check and are stored count in c.hechos.
    if (!ok) return falla(ImpFallaGraba());
    ++c.hechos;
  });
  ImpCierra(c, QStringLiteral("Salud Importados: "), QStringLiteral("La importación de Salud fue realizada con éxito."),
            QStringLiteral("Problemas al importar Salud por errores en los datos."), false);
  return 0;
}
