// The month's medical leaves (LicenciasAAAAMM.txt): one Licencias row a line
// with its type-3 personnel movement.
#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "Fechas.h"
#include "FrmImport.h"
#include "GrabaTx.h"
#include "ImpLinea.h"
#include "ImpTexto.h"
#include "MovPersonal.h"
#include "Numeros.h"
#include "Rut.h"
#include "TablaMes.h"

namespace {

// A yes/no field: a number above 0, or "si" in any case; -1 for a figure
// its column refuses ("1.000", "1.5"), which is neither.
int SiNo(const ImpCampos& f, int c) {
  // A figure that reads as a number decides the answer by sign.
  double v = 0;
  if (f.Num(c, v) == ImpLeido::Numero) return v > 0 ? 1 : 0;
  // A figure the column refuses returns -1, so the caller reports it instead of taking it as "no".
  if (f.CifraRechazada(c)) return -1;
  return f.Texto(c).compare(QStringLiteral("si"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}

// A day or a number of days: a whole number written as the whole field
// ("15abc" or "1,5" is no day, never the number it begins with, and "1.5" is
// no whole number).
bool Entero(const ImpCampos& f, int c, int32_t& v) { return f.Entero(c, v) && v >= -32768 && v <= 32767; }
}  // namespace

// Returns true when the file can't be opened, and false after the run whatever lines failed.
bool FrmImport::ImpLicencias(long anoMes, const QString& archivo) {
  ImpCorrida c;
  c.log = QStringLiteral("Licencia");
  if (!ImpAbre(c, archivo, ImpArchivoDefecto(ImpTipo::Licencias, anoMes), QStringLiteral("Importando Licencia, archivo: "),
               ck_Licencias, anoMes, QStringLiteral("Licencias"), QStringLiteral("Licencias")))
    return true;
  const int diasMes = DiasDelMesAny(anoMes);
  // anoMes is year*100+month, so dividing by 100 gives the year and the remainder gives the month.
  const int ano = static_cast<int>(anoMes / 100), mes = static_cast<int>(anoMes % 100);
  ImpRecorre(c, {}, [&](const ImpCampos& f) {
    const QString rut = f.Texto(1);
    auto falla = [&](const QString& t) { ImpFalla(c, t); };
    if (!RutEsValido(rut)) return falla(QStringLiteral(": El RUT ") + rut + QStringLiteral(" es inválido."));
    const long idEmpl = ImpBuscaEmpl(rut);
    if (idEmpl <= 0) return falla(QStringLiteral(": El RUT '") + rut + QStringLiteral("' no existe en la empresa actual."));
    if (!ChkCCostoUsr(c.log, c.n, rut, idEmpl, anoMes)) return;
    if (f.Texto(2).isEmpty()) return falla(QStringLiteral(": falta el día de inicio."));
    int32_t dia = 0;
    // A figure the column refuses gets the column's own message. Other bad days get the generic
    // one.
    if (f.CifraRechazada(2)) return falla(f.NoNumero(2));
    if (!Entero(f, 2, dia) || dia < 1 || dia > diasMes) return falla(QStringLiteral(": el día de inicio es inválido."));
    // A second leave for the same employee, month and start day is refused before the day count is
    // read.
    if (ImpHayFila(QStringLiteral("Licencias"), QStringLiteral("idEmpresa=? And idEmpl=? And AnoMes=? And DiaInicio=?"),
                   {V(gIdEmpresa), V(idEmpl), V(anoMes), dia}))
      return falla(QStringLiteral(": ya hay una licencia para este empleado con el mismo día de inicio."));
    if (f.Texto(3).isEmpty()) return falla(QStringLiteral(": falta la cantidad de días."));
    int32_t dias = 0;
    if (f.CifraRechazada(3)) return falla(f.NoNumero(3));
    // The leave must end inside the month. For example, day 20 with 12 days in a 30-day month ends
    // on day 31 and is refused.
    if (!Entero(f, 3, dias) || dias < 1 || dia + dias - 1 > diasMes)
      return falla(QStringLiteral(": la cantidad de días supera los días del mes."));
    const int parcial = SiNo(f, 4), accidente = SiNo(f, 5);
    if (parcial < 0) return falla(f.NoNumero(4));
    if (accidente < 0) return falla(f.NoNumero(5));
    QString numero = f.Texto(6).left(15);
    // The number is cut to 15 characters, and an empty one is stored as one blank.
    if (numero.isEmpty()) numero = QStringLiteral(" ");
    const long desde = DiaSerial(ano, mes, dia);
    // The movement and the leave: both or neither.
    const bool ok = ImpGraba(
        [&](GrabaTx& tx) {
          // Movement type 3 covers the start day through its last day inclusive: 5 days from day
          // 10 end on day 14.
          const long idMov = AddMovPersonal(idEmpl, 3, desde, desde + dias - 1);
          if (idMov <= 0) tx.MarcaFalla(QStringLiteral("movimiento de personal"));
          const FilaMes fila{0, {{QStringLiteral("idEmpl"), V(idEmpl)},
                                 {QStringLiteral("DiaInicio"), dia},
                                 {QStringLiteral("nDias"), dias},
                                 {QStringLiteral("Parcial"), parcial},
                                 {QStringLiteral("AccidenteTrabajo"), accidente},
                                 {QStringLiteral("NumLicencia"), numero},
                                 {QStringLiteral("IdMovPersonal"), V(idMov)}}};
          // The leave row stores the movement's id, and a failure of either one marks the whole
          // transaction failed.
          if (!TablaMesGraba(TablaLicencias(), QStringLiteral("I"), gIdEmpresa, anoMes, fila, EjecutaMesEn(tx)))
            tx.MarcaFalla(gDbErrDesc);
        },
        idEmpl, anoMes, rut);
    if (!ok) return falla(ImpFallaGraba());
    ++c.hechos;
  });
  ImpCierra(c, QStringLiteral("Licencias Importadas: "), QStringLiteral("La importación de Licencias fue realizada con éxito."),
            QStringLiteral("Problemas al importar Licencias por errores en los datos."), true);
  return false;
}
