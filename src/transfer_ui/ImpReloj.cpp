// The month's time clock (RelojAAAAMM.txt): lateness, overtime and days of
// leave paid by the company into the employee's salary row of the month; the
// days not worked as one absence from the 1st with its movement.
#include <cmath>

#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "Fechas.h"
#include "FrmImport.h"
#include "GrabaTx.h"
#include "ImpLinea.h"
#include "ImpTexto.h"
#include "Numeros.h"
#include "Rut.h"
#include "SueldoMes.h"


int16_t FrmImport::ImpReloj(long anoMes, const QString& archivo) {
  ImpCorrida c;
  c.log = QStringLiteral("Reloj");
  if (!ImpAbre(c, archivo, ImpArchivoDefecto(ImpTipo::Reloj, anoMes), QStringLiteral("Importando Reloj, archivo: "), ck_Reloj))
    return -1;
  const int diasMes = DiasDelMesAny(anoMes);
  const long primero = DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), 1);
  ImpRecorre(c, {}, [&](const ImpCampos& f) {
    const QString rut = f.Texto(1);
    auto falla = [&](const QString& t) { ImpFalla(c, t); };
    if (!RutEsValido(rut)) return falla(QStringLiteral(": El RUT ") + rut + QStringLiteral(" es inválido."));
    const long idEmpl = ImpBuscaEmpl(rut);
    if (idEmpl <= 0) return falla(QStringLiteral(": El RUT '") + rut + QStringLiteral("' no existe en la empresa actual."));
    if (!ChkCCostoUsr(c.log, c.n, rut, idEmpl, anoMes)) return;
    long idSueldos = 0;
    {
      RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idSueldos FROM Sueldos WHERE idEmpresa=? And idEmpl=? And AnoMes=?"),
                              {V(gIdEmpresa), V(idEmpl), V(anoMes)});
      idSueldos = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
      CloseRs(rs);
    }
    const QString sinPlanilla = QStringLiteral("El RUT '") + rut + QStringLiteral("' no existe en la planilla de sueldos de ") +
                                FmtAnoMes(anoMes, 0) + QLatin1Char('.');
    if (idSueldos <= 0) return falla(QStringLiteral(": ") + sinPlanilla);

    // The columns in file order; the first that fails refuses the line. A
    // figure its column refuses (a thousands sign, more decimals than it
    // keeps) is told so, not with the column's range.
    QString error;
    // A quantity with decimals (days, hours, as many as the column keeps),
    // within [0, max].
    auto decimal = [&](int col, double max, const QString& msg, double& v) {
      if (!error.isEmpty()) return false;
      if (f.Num(col, v) == ImpLeido::NoNumero)
        error = f.CifraRechazada(col) ? f.NoNumero(col) : msg;
      else if (v < 0 || v > max)
        error = msg;
      return error.isEmpty();
    };
    // A whole quantity (minutes, days, an amount in pesos), within [0, max]:
    // "25.5" is no whole quantity, never 26.
    auto entero = [&](int col, long max, const QString& msg, long& v) {
      v = 0;
      if (!error.isEmpty()) return false;
      double d = 0;
      int32_t e = 0;
      const ImpLeido r = f.Num(col, d);
      if (r == ImpLeido::NoNumero)
        error = f.CifraRechazada(col) ? f.NoNumero(col) : msg;
      else if (r == ImpLeido::Numero && (!ImpEnteroPar(d, e) || e != d || e < 0 || e > max))
        error = msg;
      v = e;
      return error.isEmpty();
    };
    auto conCota = [](const char* t, long cota) { return QString::fromUtf8(t) + StrNum(cota) + QLatin1Char('.'); };
    double noTrab = 0, ext50 = 0, ext100 = 0, hrsAtraso = 0;
    long diasLic = 0, minAtraso = 0, otras = 0, min50 = 0, min100 = 0, minOtras = 0;
    decimal(2, diasMes, QStringLiteral(": Los días no trabajados no pueden ser más de los días del mes."), noTrab);
    entero(3, diasMes, QStringLiteral(": Los días cubiertos por la empresa para licencias no pueden ser más de los días del mes."),
           diasLic);
    entero(4, 9999, conCota(": Los minutos de atraso pueden estar entre 0 y ", 9999), minAtraso);
    decimal(5, 300, conCota(": Las horas extra 50% pueden estar entre 0 y ", 300), ext50);
    decimal(6, 300, conCota(": Las horas extra 100% pueden estar entre 0 y ", 300), ext100);
    entero(7, 2147483647L, QStringLiteral(": El monto de otras horas extra debe ser un número sin separador de miles."), otras);
    decimal(8, 300, conCota(": Las horas de atraso pueden estar entre 0 y ", 300), hrsAtraso);
    // Lateness is kept in whole minutes: 1.5 hours are 90, but 1.01 would be
    // 60.6 minutes, never 61.
    if (error.isEmpty() && std::abs(hrsAtraso * 60 - std::nearbyint(hrsAtraso * 60)) > 1e-6)
      error = QStringLiteral(": Las horas de atraso ('") + f.Texto(8) +
              QStringLiteral("') no suman minutos enteros; escriba los atrasos en minutos.");
    entero(9, 9999, conCota(": Los minutos extra 50% pueden estar entre 0 y ", 9999), min50);
    entero(10, 9999, conCota(": Los minutos extra 100% pueden estar entre 0 y ", 9999), min100);
    entero(11, 9999, conCota(": Los minutos de otras horas extra pueden estar entre 0 y ", 9999), minOtras);
    if (!error.isEmpty()) return falla(error);
    int32_t minutos = 0;
    ImpEnteroPar(hrsAtraso * 60 + minAtraso, minutos);
    ext50 += RedondeaDec(min50 / 60.0, 2);
    ext100 += RedondeaDec(min100 / 60.0, 2);
    const double nOtras = RedondeaDec(minOtras / 60.0, 2);

    // The columns of the clock; the licence days only when the file gives them.
    const SueldoMes s{.idSueldos = idSueldos, .idEmpresa = gIdEmpresa, .AnoMes = anoMes, .idEmpl = idEmpl,
                      .HorasExt = ext50, .HorasExt100 = ext100, .nOtrasHrsExt = nOtras, .OtrasHrsExt = otras,
                      .MinAtrasos = minutos, .DiasLicenc = diasLic};
    QStringList campos;
    if (!f.Texto(3).isEmpty()) campos << QStringLiteral("DiasLicenc");
    campos << QStringLiteral("MinAtrasos") << QStringLiteral("HorasExt") << QStringLiteral("HorasExt100")
           << QStringLiteral("OtrasHrsExt") << QStringLiteral("nOtrasHrsExt");
    // The salary row, the absence with its movement and the discard of the
    // stored payslip: all of the line or nothing. A value the salary store
    // refuses names the line with the store's words.
    const bool ok = ImpGraba(
        [&](GrabaTx& tx) {
          const bool escrita = SueldoMesActualizaCampos(s, campos, [&](const QString& sql, const QVariantList& v) {
            if (tx.Exec(sql, v) < 1) tx.MarcaFalla(sinPlanilla);
            return !tx.Failed();
          });
          if (!escrita) tx.MarcaFalla(gDbErrDesc);
          if (!tx.Failed() && noTrab > 0) ImpAusenciaNoTrab(tx, idEmpl, anoMes, primero, noTrab);
        },
        idEmpl, anoMes, rut);
    if (!ok) return falla(ImpFallaGraba());
    ++c.hechos;
  });
  ImpCierra(c, QStringLiteral("Registros Importados: "), QStringLiteral("La importación de Reloj Control fue realizada con éxito."),
            QStringLiteral("Problemas al importar Reloj Control por errores en los datos."), true);
  return 0;
}
