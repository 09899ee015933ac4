/*
 * Lists the month's guaranteed-minimum-income candidates and builds the path of each candidate's
 * workbook. IngresoMinCandidatos joins the month's payslip summary, the employee, the salary row
 * of the same month and the bank, keeps rows whose taxable pay plus value not worked is below the
 * maximum and whose weekly hours are 30 to 45, and maps each record to a CandidatoIngMin.
 * IngresoMinRuta only formats text and touches no data.
 */
#include "IngresoMin.h"

#include "AppState.h"
#include "Db.h"
#include "EmplSel.h"
#include "Nombres.h"
#include "Rut.h"
#include "SisListas.h"

// The bank is a LEFT JOIN, so an employee without a bank row still comes back, with an empty
// Banco.
std::optional<std::vector<CandidatoIngMin>> IngresoMinCandidatos(int ano, int mes, double maximo) {
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("e"), false);
  QString sql = QStringLiteral("SELECT r.idEmpl, ") + nombre +
                QStringLiteral(" as Nombre, e.Rut, e.Tel, e.Email, e.TipoCta, e.idBanco, Bancos.Banco, e.NroCta, s.HorasSem"
                               ", r.TotTribut, r.ValNoTrab, r.DiasLic, r.DiasNoTrab"
                               " FROM ((Resumen as r INNER JOIN Empleados as e ON r.idEmpresa = e.idEmpresa AND r.idEmpl = "
                               "e.idEmpl)"
                               " INNER JOIN Sueldos as s ON r.idEmpresa = s.idEmpresa AND r.idEmpl = s.idEmpl AND r.AnoMes = "
                               "s.AnoMes)"
                               " LEFT JOIN Bancos ON e.idBanco = Bancos.idBanco"
                               " WHERE r.idEmpresa=? And r.AnoMes=? And r.TotTribut + r.ValNoTrab < ?"
                               " And (s.HorasSem between 30 and 45)");
  // Phones and accounts of the private roll only for a user who sees it.
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("e")});
  sql += QStringLiteral(" ORDER BY ") + nombre + QStringLiteral(", e.Rut");
  // Parameters in order: company, yyyymm, maximum. The maximum is truncated to an integer, so
  // 350000.9 becomes 350000, and the test is strict: pay of exactly 350000 is left out.
  RsPtr rs = OpenRsParams(gDbConn, sql,
                          {QVariant::fromValue<qlonglong>(gIdEmpresa), ano * 100 + mes, QVariant::fromValue<qlonglong>(static_cast<qlonglong>(maximo))}, true,
                          QStringLiteral("IngresoMin"));
  // A failed query gives nullopt; a month with no candidates gives an empty vector.
  if (!rs) return std::nullopt;
  std::vector<CandidatoIngMin> lista;
  for (; !rs->Eof(); rs->MoveNext()) {
    CandidatoIngMin c;
    c.idEmpl = FldLng(rs, QStringLiteral("idEmpl"));
    c.nombre = FmtNombrePropio(FldStr(rs, QStringLiteral("Nombre")));
    const double rut = FldDbl(rs, QStringLiteral("Rut"));
    // The RUT arrives as a number; the text and the check digit both come from the same value.
    c.rut = QString::number(static_cast<long long>(rut));
    c.dv = RutDigito(rut);
    c.horas = FldStr(rs, QStringLiteral("HorasSem"));
    c.tel = FldStr(rs, QStringLiteral("Tel"));
    c.email = FldStr(rs, QStringLiteral("Email"));
    const QString banco = FldStr(rs, QStringLiteral("Banco")).trimmed();
    // An empty or blank bank name, including a missing bank row, is read as payment in person; the
    // account fields then stay empty.
    if (banco.isEmpty()) {
      c.tipoPago = QStringLiteral("Presencial");
    } else {
      c.tipoPago = QStringLiteral("Depósito en cuenta bancaria");
      c.banco = banco;
      const long tipo = FldLng(rs, QStringLiteral("TipoCta"));
      // An account type without a name leaves the cell empty.
      if (tipo >= 0 && tipo < static_cast<long>(TxtTipoCuenta.size())) c.tipoCta = TxtTipoCuenta[tipo];
      c.nroCta = FldStr(rs, QStringLiteral("NroCta"));
    }
    lista.push_back(c);
  }
  CloseRs(rs);
  return lista;
}

QString IngresoMinRuta(const QString& root, long rut, int ano, int mes) {
  // The month is zero-padded to two digits, so mes 3 gives the folder "<ano>-03", and ano*100+mes
  // gives the yyyymm suffix.
  return root + QStringLiteral("/IngrMinGar/") + QString::number(ano) + QLatin1Char('-') +
         QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) + QLatin1Char('/') + QString::number(rut) +
         RutDigito(static_cast<double>(rut)) + QLatin1Char('_') + QString::number(ano * 100 + mes) +
         QStringLiteral(".xlsx");
}
