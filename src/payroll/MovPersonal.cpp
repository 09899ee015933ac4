#include "MovPersonal.h"

#include <algorithm>

#include "AppState.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Msg.h"
#include "Numeros.h"

namespace {
long MesDe(long dia) {
  int y = 0, m = 0, d = 0;
  SerialYmd(static_cast<double>(dia), &y, &m, &d);
  return y * 100L + m;
}
long FinDeMes(long dia) {
  int y = 0, m = 0, d = 0;
  SerialYmd(static_cast<double>(dia), &y, &m, &d);
  return DiaSerial(y, m + 1, 0);
}
}  // namespace

long InsMovPersonalRow(long anoMes, long idEmpl, int16_t tipoMov, long desde, long hasta) {
  RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT idMovPersonal FROM MovPersonal WHERE idEmpresa=") + StrNum(gIdEmpresa) +
                                 QStringLiteral(" AND idEmpl=") + StrNum(idEmpl) + QStringLiteral(" AND AnoMes=") + StrNum(anoMes) +
                                 QStringLiteral(" AND TipoMov=") + StrNum(tipoMov) + QStringLiteral(" AND Desde=") + StrNum(desde) +
                                 QStringLiteral(" AND Hasta=") + StrNum(hasta));
  if (!rs) return 0;
  if (!rs->Eof()) {
    const long id = FldVal(rs, 0).toLongLong();
    if (id > 0) {
      CloseRs(rs);
      return id;
    }
  }
  CloseRs(rs);
  return InsertOutputId(gDbConn,
                        QStringLiteral("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta ) VALUES (") +
                            StrNum(gIdEmpresa) + "," + StrNum(idEmpl) + "," + StrNum(anoMes) + "," + StrNum(tipoMov) + "," + StrNum(desde) + "," +
                            StrNum(hasta) + ")",
                        QStringLiteral("idMovPersonal"), false);
}

long AddMovPersonal(long idEmpl, int16_t tipoMov, long desde, long hasta) {
  if (idEmpl == 0 || tipoMov == 0 || (desde == 0 && tipoMov != 2)) return 0;
  if (tipoMov == 3 && MesDe(desde) != MesDe(hasta)) return 0;
  if (tipoMov == 7 && hasta > 0 && MesDe(desde) < MesDe(hasta)) {
    long d = desde, e = 0, id = 0;
    do {
      e = std::min(FinDeMes(d), hasta);
      id = InsMovPersonalRow(MesDe(d), idEmpl, 7, d, e);
      d = e + 1;
    } while (e < hasta);
    return id;
  }
  const long anoMes = desde != 0 ? MesDe(desde) : MesDe(hasta);
  return InsMovPersonalRow(anoMes, idEmpl, tipoMov, desde, hasta);
}

bool DelMovPersonalTipo7(long idEmpl, long desde, long hasta) {
  if (idEmpl <= 0 || desde <= 0 || hasta <= 0 || desde > hasta) return true;
  long d = desde, e = 0;
  bool ok = true;
  do {
    e = std::min(FinDeMes(d), hasta);
    const long mes = MesDe(d);
    if (mes < gAnoMesActual)
      MsgAviso(QStringLiteral("El mes ") + FmtAnoMes(mes, 0) +
                   QStringLiteral(" ya estaba cerrado, verifique si debe volver a calcular la liquidación."),
               MsgStyle::Exclamation);
    if (ExecDelete(gDbConn, QStringLiteral("MovPersonal"),
                   QStringLiteral("WHERE idEmpresa=") + StrNum(gIdEmpresa) + QStringLiteral(" AND idEmpl=") + StrNum(idEmpl) +
                       QStringLiteral(" AND AnoMes=") + StrNum(mes) + QStringLiteral(" AND TipoMov=7")) < 0)
      ok = false;
    d = e + 1;
  } while (e < hasta);
  return ok;
}
