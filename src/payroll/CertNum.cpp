/*
 * Gives each employee one certificate number per company and year, kept in CertifEmpl with the
 * company's last number in EmpresaAno, and loads the company's Timbraje record into the
 * RegTimbraje global.
 */
#include "CertNum.h"

#include <algorithm>

#include "AppState.h"
#include "Db.h"
#include "Log.h"
#include "GrabaTx.h"
#include "Numeros.h"

// Filled by LoadTimbraje; its Estado tells whether a Timbraje row was read.
RegTimbrajeRec RegTimbraje;

// Returns the employee's existing number for the year, or a new one when crear is set; -1 for an
// employee id of 0 or less, a year of 1000 or less, a failed query or write, or no number with
// crear unset.
int32_t GenNumCert(int32_t idEmpl, int16_t ano, bool crear) {
  if (idEmpl <= 0 || ano <= 1000) return -1;
  const QString emp = StrNum(gIdEmpresa), empl = StrNum(idEmpl), an = StrNum(ano);
  RsPtr rs = OpenRs(gDbConn, "SELECT NumCertif FROM CertifEmpl WHERE idEmpresa = " + emp + " AND IdEmpl = " + empl +
                                 " AND Ano=" + an);
  if (!rs) return -1;
  const bool hayFila = !rs->Eof();
  // A missing row and a stored number of 0 or less both give no number; only hayFila tells an
  // UPDATE from an INSERT below.
  const long old = hayFila ? FldVal(rs, "NumCertif").toLongLong() : 0;
  CloseRs(rs);
  if (old > 0) return old;
  if (!crear) return -1;

  GrabaTx tx(gDbConn, QStringLiteral("gen_num_cert"));
  if (!tx.Started()) return -1;
  RsPtr ra = tx.Open("SELECT NumCertif FROM EmpresaAno WHERE IdEmpresa = " + emp + " AND Ano=" + an, {});
  if (!ra) {
    tx.Rollback();
    tx.ShowFailureSql();
    return -1;
  }
  const bool hayEmprAno = !ra->Eof();
  long ultimo = hayEmprAno ? FldVal(ra, "NumCertif").toLongLong() : 0;
  CloseRs(ra);
  // A company counter behind the numbers already given (another program, a
  // restored copy) would hand out a number twice: start after the highest.
  RsPtr rm = tx.Open("SELECT Max(NumCertif) as N FROM CertifEmpl WHERE IdEmpresa = " + emp + " AND Ano=" + an, {});
  if (rm && !rm->Eof()) ultimo = std::max<long>(ultimo, FldVal(rm, "N").toLongLong());
  if (rm) CloseRs(rm);
  // A candidate already held by another employee of the company and year is refused.
  auto libre = [&](long cand) {
    return " NOT EXISTS (SELECT 1 FROM CertifEmpl c2 WHERE c2.IdEmpresa=" + emp + " AND c2.Ano=" + an +
           " AND c2.NumCertif=" + StrNum(cand) + ")";
  };
  long nuevo = 0;
  // Up to ten numbers after the highest are tried. Each statement affects no row when its NOT
  // EXISTS finds the number taken, so the next one is tried. With ultimo 41 the candidates are 42
  // to 51.
  for (int i = 1; i <= 10 && !tx.Failed(); ++i) {
    const long cand = ultimo + i;
    QString sql;
    if (hayFila)
      sql = "UPDATE CertifEmpl SET NumCertif =" + StrNum(cand) + " WHERE IdEmpresa=" + emp + " And IdEmpl=" + empl +
            " AND Ano=" + an + " AND" + libre(cand);
    else
      sql = "INSERT INTO CertifEmpl ( IdEmpresa, IdEmpl, Ano, NumCertif ) SELECT " + emp + ", " + empl + ", " + an +
            ", " + StrNum(cand) + " WHERE" + libre(cand);
    if (tx.Exec(sql, {}) >= 1) {
      nuevo = cand;
      break;
    }
  }
  // Ten taken candidates, like a failed statement, undo the whole transaction.
  if (nuevo == 0 || tx.Failed()) {
    tx.Rollback();
    tx.ShowFailureSql();
    return -1;
  }
  // The company counter is left at the number just given, inserting its row for a new year.
  if (hayEmprAno)
    tx.Exec("UPDATE EmpresaAno SET NumCertif =" + StrNum(nuevo) + " WHERE IdEmpresa = " + emp + " AND Ano=" + an, {});
  else
    tx.Exec("INSERT INTO EmpresaAno (IdEmpresa, Ano, NumCertif) VALUES(" + emp + ", " + an + ", " + StrNum(nuevo) + ")", {});
  if (tx.Failed() || !tx.Commit()) {
    tx.Rollback();
    tx.ShowFailureSql();
    return -1;
  }
  WriteLogMes("GenNumCert: idEmpresa=" + emp + ", IdEmpl=" + empl + " AND Ano=" + an + ", NuevoCert=" + StrNum(nuevo) +
              ", OldCert=" + StrNum(0 - old));
  return nuevo;
}

void LoadTimbraje() {
  RegTimbraje = RegTimbrajeRec{};
  RegTimbraje.Estado = 2;
  // The six fields are read below by position, so their order here must match campos.
  RsPtr rs = OpenRs(gDbConn, "SELECT UltImpreso,FUltImpreso,UltTimbrado,FUltTimbrado,UltUsado,FUltUsado"
                             " FROM Timbraje WHERE idEmpresa=" + StrNum(gIdEmpresa));
  // No row or a failed query leaves every field at its default and Estado 2; a row read sets
  // Estado 1.
  if (rs && !rs->Eof()) {
    int32_t* campos[] = {&RegTimbraje.UltImpreso, &RegTimbraje.FUltImpreso, &RegTimbraje.UltTimbrado,
                         &RegTimbraje.FUltTimbrado, &RegTimbraje.UltUsado, &RegTimbraje.FUltUsado};
    for (int i = 0; i < 6; ++i) *campos[i] = static_cast<int32_t>(FldVal(rs, i).toLongLong());
    RegTimbraje.Estado = 1;
  }
  if (rs) CloseRs(rs);
}
