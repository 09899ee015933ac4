/*
 * Both figures come from one summing query per table, bound in the order company, employee, month
 * and restricted to idRegimen 2.
 */
#include "AhorroRegB.h"

#include "AppState.h"
#include "Db.h"

namespace {
double Suma(const QString& sql, long idEmpresa, long idEmpl, long anoMes) {
  RsPtr r = OpenRsParams(gDbConn, sql,
                         {QVariant(static_cast<qlonglong>(idEmpresa)), QVariant(static_cast<qlonglong>(idEmpl)),
                          QVariant(static_cast<qlonglong>(anoMes))});
  double s = 0;
  // 0 when the query fails to open or returns no row; the recordset is closed whenever it opened.
  if (r && !r->Eof()) s = FldVal(r, 0).toDouble();
  if (r) CloseRs(r);
  return s;
}
}  // namespace

double ApvRegBEmplMes(long idEmpresa, long idEmpl, long anoMes) {
  return Suma(QStringLiteral("SELECT Sum(ValorAPVPs) FROM APVEmp WHERE idEmpresa=? AND idEmpl=? AND AnoMes=? AND "
                             "idRegimen=2"),
              idEmpresa, idEmpl, anoMes);
}

double ApvcRegBEmplMes(long idEmpresa, long idEmpl, long anoMes) {
  return Suma(QStringLiteral("SELECT Sum(ValorPsEmpleado) FROM APVCEmp WHERE idEmpresa=? AND idEmpl=? AND AnoMes=? "
                             "AND idRegimen=2"),
              idEmpresa, idEmpl, anoMes);
}
