// The month's absences (AusenciasAAAAMM.txt): one DiasLibres row a line, with
// the personnel movement of unpaid leave and of absence without leave.
#include <cmath>

#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "DiasTrab.h"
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

// The rows of a month the file can write, those a replace deletes: leaves
// and absences, and vacations that lie within the month (not a piece of a
// longer period, not the first piece of one).
const char* const kCondReemplazo =
    "Tipo IN (4,5,6) OR (Tipo=1 AND (IdInicio IS NULL OR IdInicio=0) AND NOT EXISTS "
    "(SELECT 1 FROM DiasLibres d2 WHERE d2.IdInicio=DiasLibres.idDia))";
}  // namespace

int16_t FrmImport::ImpAusencias(long anoMes, const QString& archivo) {
  ImpCorrida c;
  c.log = QStringLiteral("Ausencias");
  if (!ImpAbre(c, archivo, ImpArchivoDefecto(ImpTipo::Ausencias, anoMes), QStringLiteral("Importando Ausencia, archivo: "),
               ck_Ausencias, anoMes, QStringLiteral("Ausencias"), QStringLiteral("DiasLibres"),
               QString::fromLatin1(kCondReemplazo)))
    return -1;
  const int diasMes = DiasDelMesAny(anoMes);
  const int ano = static_cast<int>(anoMes / 100), mes = static_cast<int>(anoMes % 100);
  ImpRecorre(c, {}, [&](const ImpCampos& f) {
    const QString rut = f.Texto(1);
    auto falla = [&](const QString& t) { ImpFalla(c, t); };
    if (!RutEsValido(rut)) return falla(QStringLiteral(": El RUT ") + rut + QStringLiteral(" es inválido."));
    const long idEmpl = ImpBuscaEmpl(rut);
    if (idEmpl <= 0) return falla(QStringLiteral(": El RUT '") + rut + QStringLiteral("' no existe en la empresa actual."));
    if (!ChkCCostoUsr(c.log, c.n, rut, idEmpl, anoMes)) return;
    const QString tipoTxt = f.Texto(2);
    if (tipoTxt.isEmpty()) return falla(QStringLiteral(": falta el tipo de día."));
    static const struct {
      const char* cod;
      int tipo, mov;
    } tipos[] = {{"PSS", 4, 4}, {"PCS", 5, 0}, {"ASP", 6, 11}, {"VAC", 1, 0}};
    int tipo = 0, mov = 0;
    for (const auto& t : tipos)
      if (tipoTxt.left(3).toUpper() == QLatin1String(t.cod)) tipo = t.tipo, mov = t.mov;
    if (tipo == 0) return falla(QStringLiteral(": el tipo '") + tipoTxt + QStringLiteral("' es inválido."));
    if (f.Texto(3).isEmpty()) return falla(QStringLiteral(": falta el día de inicio."));
    double v = 0;
    int32_t dia = 0;
    if (f.CifraRechazada(3)) return falla(f.NoNumero(3));
    if (f.Num(3, v) != ImpLeido::Numero || !ImpEnteroPar(v, dia) || dia < 1 || dia > diasMes)
      return falla(QStringLiteral(": el día de inicio es inválido."));
    if (ImpHayFila(QStringLiteral("DiasLibres"), QStringLiteral("idEmpresa=? And idEmpl=? And AnoMes=? And DiaInicio=?"),
                   {V(gIdEmpresa), V(idEmpl), V(anoMes), dia}))
      return falla(QStringLiteral(": ya hay una ausencia para este empleado con el mismo día de inicio."));
    if (f.Texto(4).isEmpty()) return falla(QStringLiteral(": falta la cantidad de días."));
    // Days and hours with "." or "," as their decimal sign, as the salary
    // and time-clock files read them: "1.5" is a day and a half. A text that
    // is no number refuses the line, never passes as 0.
    const QString msgDias = QStringLiteral(": la cantidad de días supera los días del mes.");
    double dias = 0;
    if (f.Num(4, dias) == ImpLeido::NoNumero) return falla(f.NoNumero(4));
    if (dias < 0 || dia + dias - 1 > diasMes) return falla(msgDias);
    // A part of a day ends the period on the day it falls on: half a day
    // from the 11th is the 11th, never the 10th.
    const long desde = DiaSerial(ano, mes, dia);
    const ImpPeriodo periodo = ImpPeriodoDias(desde, dias);
    const long hasta = periodo.hasta;
    double habiles = 0;
    if (f.Texto(5).isEmpty()) {
      habiles = periodo.habiles;
    } else {
      if (f.Num(5, habiles) == ImpLeido::NoNumero) return falla(f.NoNumero(5));
      if (habiles < 0 || dia + habiles - 1 > diasMes) return falla(msgDias);
    }
    double horas = 0;
    if (f.Num(6, horas) == ImpLeido::NoNumero) return falla(f.NoNumero(6));
    if (horas < 0 || horas > 24) return falla(QStringLiteral(": la cantidad de horas debe estar entre 0 y 24."));
    if (dias + horas <= 0) return falla(QStringLiteral(": la cantidad de días y horas es cero."));
    // The movement and the row: both or neither.
    const bool ok = ImpGraba(
        [&](GrabaTx& tx) {
          long idMov = 0;
          if (dias > 0 && mov > 0 && (idMov = AddMovPersonal(idEmpl, static_cast<int16_t>(mov), desde, hasta)) <= 0)
            tx.MarcaFalla(QStringLiteral("movimiento de personal"));
          const FilaMes fila{0, {{QStringLiteral("idEmpl"), V(idEmpl)},
                                 {QStringLiteral("Tipo"), tipo},
                                 {QStringLiteral("DiaInicio"), dia},
                                 {QStringLiteral("nDias"), dias},
                                 {QStringLiteral("nHabiles"), habiles},
                                 {QStringLiteral("nHoras"), horas},
                                 {QStringLiteral("IdMovPersonal"), V(idMov)}}};
          if (!TablaMesGraba(TablaDiasLibres(), QStringLiteral("I"), gIdEmpresa, anoMes, fila, EjecutaMesEn(tx)))
            tx.MarcaFalla(gDbErrDesc);
        },
        idEmpl, anoMes, rut);
    if (!ok) return falla(ImpFallaGraba());
    ++c.hechos;
  });
  ImpCierra(c, QStringLiteral("Ausencias Importadas: "), QStringLiteral("La importación de Ausencias fue realizada con éxito."),
            QStringLiteral("Problemas al importar Ausencias por errores en los datos."), true);
  return 0;
}
