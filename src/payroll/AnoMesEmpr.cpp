/*
 * Loads the company-month parameters of the open company into a RegAnoMesEmprT, usually the
 * process-wide gRegAnoMesEmpr. LoadAnoMesEmpr reads the AnoMesEmpr row with its institutions, then
 * replaces the zone values from ParamZonas and calls LoadTramosAsigFam for the family-allowance
 * brackets. A record already keyed on the current company and month is not read again.
 * ChkAnoMesEmpr only tests that a month, or any month of a year, exists.
 */
#include "AnoMesEmpr.h"

#include "AppState.h"
#include "Db.h"
#include "DialogService.h"
#include "Fechas.h"
#include "Msg.h"
#include "Numeros.h"

// Process-wide record; its idEmpresa and AnoMes are the cache key that LoadAnoMesEmpr and
// ChkAnoMesEmpr compare.
RegAnoMesEmprT gRegAnoMesEmpr;

namespace {
}  // namespace

bool LoadAnoMesEmpr(long anoMes, RegAnoMesEmprT& rec) {
  // Cache hit: a record already keyed on this company and month is returned unread, even if the
  // database has changed since.
  if (rec.idEmpresa == gIdEmpresa && rec.AnoMes == anoMes) return true;

  // LEFT JOINs keep the row when the month names no mutual, CCAF or COVID company; the joined
  // columns are then null.
  const QString sql =
      QStringLiteral(
          "SELECT idAnoMesEmp, AnoMes, Cierre, TxBono, idZona, DescZona, FactorZona, TopeZona, AsigFamPorTramo, "
          "RangoSIS, AnoMesEmpr.Seguro as idMutual, AnoMesEmpr.PorcSeguro, Mutual.Mutual, Mutual.CodPrevired as "
          "CodMutual, AnoMesEmpr.idCaja as idCCAF, AnoMesEmpr.PorcCaja, Cajas.Caja as CCAF, Cajas.CodPrevired as "
          "CodCCAF, AnoMesEmpr.idCiaCovid, AnoMesEmpr.PrimaCovid, CiasCovid.CiaCovid, CiasCovid.CodPrevired as "
          "CodCiaCovid FROM AnoMesEmpr LEFT JOIN Mutual ON AnoMesEmpr.Seguro = Mutual.idMutual "
          "LEFT JOIN Cajas ON AnoMesEmpr.idCaja=Cajas.idCaja "
          "LEFT JOIN CiasCovid ON AnoMesEmpr.idCiaCovid=CiasCovid.idCiaCovid WHERE idEmpresa=%1 AND AnoMes=%2")
          .arg(gIdEmpresa)
          .arg(anoMes);
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("LoadAnoMesEmpr"));
  if (!rs) return false;
  // No row: rec is left untouched, key included, so a later call retries.
  if (rs->Eof()) {
    CloseRs(rs);
    MsgExclama(
        QStringLiteral("No se encontró información para la empresa seleccionada en el mes ") +
        FmtAnoMes(anoMes, 0) + kCrLf +
        QStringLiteral(
            "Debe completarla usando el menú Empresas >> Parámetros mensuales y luego debe usar el botón "
            "Copiar mes anterior de esta ventana."));
    return false;
  }

  // The key is set here, before the fields, only once a row has been found.
  rec.DiasMes = static_cast<uint8_t>(DiasDelAnoMes(anoMes));
  rec.AnoMes = anoMes;
  rec.idEmpresa = gIdEmpresa;

  rec.idMutual = static_cast<uint8_t>(FldVal(rs, QStringLiteral("idMutual")).toLongLong());
  rec.Mutual = FldVal(rs, QStringLiteral("Mutual")).toString();
  // Without a mutual body (id 0) the code is "00" whatever the join returned.
  rec.CodMutual = rec.idMutual != 0 ? FldVal(rs, QStringLiteral("CodMutual")).toString() : QStringLiteral("00");
  rec.PorcSeguro = FldVal(rs, QStringLiteral("PorcSeguro")).toDouble();
  rec.idCCAF = static_cast<long>(FldVal(rs, QStringLiteral("idCCAF")).toLongLong());
  rec.CCAF = FldVal(rs, QStringLiteral("CCAF")).toString();
  rec.CodCCAF = FldVal(rs, QStringLiteral("CodCCAF")).toString();
  rec.PorcCaja = FldVal(rs, QStringLiteral("PorcCaja")).toDouble();
  rec.RangoSIS = static_cast<uint8_t>(FldVal(rs, QStringLiteral("RangoSIS")).toLongLong());
  rec.idZona = static_cast<int16_t>(FldVal(rs, QStringLiteral("idZona")).toLongLong());
  rec.FactorZona = FldVal(rs, QStringLiteral("FactorZona")).toDouble();
  rec.TopeZona = FldVal(rs, QStringLiteral("TopeZona")).toDouble();
  // A zone factor without a chosen zone is cleared after the warning.
  if (rec.FactorZona != 0 && rec.idZona < 0) {
    MsgExclama(QStringLiteral("Debe seleccionar la Zona Extrema que le corresponde a la empresa.") + kCrLf +
         QStringLiteral("Esto se hace en el menu Empresa >> Parámetros mensuales"));
    rec.FactorZona = 0;
    rec.TopeZona = 0;
  }
  rec.TxBono = FldVal(rs, QStringLiteral("TxBono")).toString();
  rec.AsigFamPorTramo = FldVal(rs, QStringLiteral("AsigFamPorTramo")).toLongLong() != 0;
  rec.idCiaCovid = static_cast<uint8_t>(FldVal(rs, QStringLiteral("idCiaCovid")).toLongLong());
  rec.CodCiaCovid = static_cast<int16_t>(FldVal(rs, QStringLiteral("CodCiaCovid")).toLongLong());
  rec.CiaCovid = FldVal(rs, QStringLiteral("CiaCovid")).toString();
  rec.PrimaCovid = FldVal(rs, QStringLiteral("PrimaCovid")).toDouble();
  CloseRs(rs);

  // Zones below 1 carry no factor; otherwise the month's ParamZonas row replaces the values just
  // read.
  if (rec.idZona < 1) {
    rec.FactorZona = 0;
    rec.TopeZona = 0;
  } else {
    rs = OpenRs(gDbConn,
                QStringLiteral("SELECT Porc, Tope FROM ParamZonas WHERE idZona=%1 And AnoMes=%2")
                    .arg(rec.idZona)
                    .arg(rec.AnoMes),
                true, QStringLiteral("LoadAnoMesEmpr"));
    if (rs && !rs->Eof()) {
      rec.FactorZona = FldVal(rs, QStringLiteral("Porc")).toDouble();
      rec.TopeZona = FldVal(rs, QStringLiteral("Tope")).toDouble();
    } else if (rs) {
      MsgExclama(QStringLiteral("Faltan los valores de Zona Extrema para ") + FmtAnoMes(rec.AnoMes, 1));
    }
    CloseRs(rs);
  }

  // Runs on every successful load from the database, never on a cache hit.
  LoadTramosAsigFam(rec);
  return true;
}

void LoadTramosAsigFam(RegAnoMesEmprT& rec) {
  // Months that do not pay by brackets return before the arrays are cleared.
  if (!rec.AsigFamPorTramo) return;
  // Brackets of an earlier load never stand in for this month's.
  rec.Monto.fill(0);
  rec.RentaDesde.fill(0);
  rec.RentaHasta.fill(0);

  // Largest number of dependants of any payslip of the month; 0 or no payslips means no brackets
  // are needed.
  RsPtr rs = OpenRs(gDbConn,
                    QStringLiteral("SELECT Max(COALESCE(NCargasFam,0) + COALESCE(NCargasMat,0) + "
                                   "COALESCE(NCargasInv,0)) as N FROM Sueldos WHERE idEmpresa=%1 And AnoMes=%2")
                        .arg(gIdEmpresa)
                        .arg(rec.AnoMes),
                    true, QStringLiteral("LoadTramosAsigFam"));
  int16_t n = 0;
  if (rs && !rs->Eof()) n = static_cast<int16_t>(FldVal(rs, QStringLiteral("N")).toLongLong());
  CloseRs(rs);
  // The arrays stay all zero in this case.
  if (n <= 0) return;

  rs = OpenRs(gDbConn,
              QStringLiteral("SELECT NumTramo, Monto, RentaDesde, RentaHasta FROM TramosAsigFam WHERE AnoMes=%1")
                  .arg(rec.AnoMes),
              true, QStringLiteral("LoadTramosAsigFam"));
  if (!rs) return;
  // Missing brackets only warn; the arrays stay zero and the function carries on.
  if (rs->Eof()) {
    MsgExclama(QStringLiteral("Faltan los valores de Tramos de Asignación Familiar para ") + FmtAnoMes(rec.AnoMes, 1));
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    const long tramo = static_cast<long>(FldVal(rs, QStringLiteral("NumTramo")).toLongLong());
    // Slots are indexed by bracket number; rows outside 0..4 are skipped, and a repeated number
    // keeps the last row read.
    if (tramo < 0 || tramo > 4) continue;  // no slot for it
    rec.Monto[tramo] = static_cast<long>(FldVal(rs, QStringLiteral("Monto")).toLongLong());
    rec.RentaDesde[tramo] = static_cast<long>(FldVal(rs, QStringLiteral("RentaDesde")).toLongLong());
    rec.RentaHasta[tramo] = static_cast<long>(FldVal(rs, QStringLiteral("RentaHasta")).toLongLong());
  }
  CloseRs(rs);
}

bool ChkAnoMesEmpr(long anoMesOrYear) {
  // The cache only matches a loaded month; a year never equals a stored month such as 202305, so
  // years always query.
  if (gRegAnoMesEmpr.idEmpresa == gIdEmpresa && gRegAnoMesEmpr.AnoMes == anoMesOrYear) return true;
  QString sql = QStringLiteral("SELECT idAnoMesEmp FROM AnoMesEmpr WHERE idEmpresa=%1").arg(gIdEmpresa);
  // Values up to 3000 are years; for example 2023 searches AnoMes between 202301 and 202312, while
  // 202305 searches that month only.
  const bool isYear = anoMesOrYear <= 3000;
  if (isYear)
    sql += QStringLiteral(" AND (AnoMes between ") + QString::number(anoMesOrYear) + QStringLiteral("01 and ") +
           QString::number(anoMesOrYear) + QStringLiteral("12)");
  else
    sql += QStringLiteral(" AND AnoMes=%1").arg(anoMesOrYear);
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("ChkAnoMesEmpr"));
  const bool found = rs && !rs->Eof();
  CloseRs(rs);
  if (!found) {
    MsgExclama(QStringLiteral("No se encontró información para la empresa seleccionada en el ") +
         (isYear ? QStringLiteral("año ") + QString::number(anoMesOrYear)
                 : QStringLiteral("mes ") + FmtAnoMes(anoMesOrYear, 0)) +
         kCrLf + QStringLiteral("Debe completarla usando el menú Empresas/ Parámetros mensuales"));
  }
  return found;
}
