/*
 * Reads and writes rows of the Param table keyed by company and type, and optionally by code,
 * building the SQL text with TipoLiteral quoting the type. LeeParamEmpr and GrabaParamEmpr both
 * query first; the writer picks INSERT or UPDATE by whether that query found a row.
 * LoadParamConvBco sets gConvBanco for the open company and creates its row when it is absent.
 */
#include "ParamEmpr.h"

#include "AppState.h"
#include "Db.h"
#include "EmprActual.h"

namespace {
// The type as an SQL literal: a type already in apostrophes stands as given.
QString TipoLiteral(const QString& tipo) {
  // A type that is already quoted is passed through without escaping, so the caller is responsible
  // for its quoting.
  if (tipo.startsWith('\'')) return tipo;
  return QStringLiteral("'") + SqlEncStr(tipo, true) + QStringLiteral("'");
}
}  // namespace

QString LeeParamEmpr(long idEmpresa, const QString& tipo, long& code) {
  QString sql = QStringLiteral("SELECT Valor, Codigo FROM Param WHERE idEmpresa=%1 And Tipo=").arg(idEmpresa) +
                TipoLiteral(tipo);
  // With code <= 0 the code is left out of the filter, so the first matching row of any code
  // answers.
  if (code > 0) sql += QStringLiteral(" And Codigo=%1").arg(code);
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("LeeParamEmpr"));
  QString valor;
  if (rs && !rs->Eof()) {
    valor = FldVal(rs, QStringLiteral("Valor")).toString();
    // The row's code is written back only when no code was asked for: code 0 and a row with Codigo
    // 3 leave code at 3.
    if (code <= 0) code = static_cast<long>(FldVal(rs, QStringLiteral("Codigo")).toLongLong());
  }
  CloseRs(rs);
  return valor;
}

long GrabaParamEmpr(long idEmpresa, const QString& tipo, long code, const QString& valor, bool codeNotInKey) {
  const QString lit = TipoLiteral(tipo);
  QString sql = QStringLiteral("SELECT Valor, Codigo FROM Param WHERE idEmpresa=%1 And Tipo=").arg(idEmpresa) + lit;
  if (!codeNotInKey && code > 0) sql += QStringLiteral(" And Codigo=%1").arg(code);
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("GrabaParamEmpr"));
  // A failed lookup returns -1 before anything is written.
  if (!rs) return -1;
  const bool exists = !rs->Eof();
  CloseRs(rs);

  const QString val = QStringLiteral("'") + SqlEncStr(valor) + QStringLiteral("'");
  if (!exists) {
    sql = QStringLiteral("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (%1,").arg(idEmpresa) + lit +
          QStringLiteral(",%1,").arg(code) + val + QStringLiteral(")");
  } else {
    sql = QStringLiteral("UPDATE Param SET Valor=") + val;
    // With codeNotInKey the code is a value rather than a key, so Codigo is overwritten on every
    // row of the company and type.
    if (codeNotInKey) sql += QStringLiteral(", Codigo=%1").arg(code);
    sql += QStringLiteral(" WHERE idEmpresa=%1 And Tipo=").arg(idEmpresa) + lit;
    if (!codeNotInKey) sql += QStringLiteral(" And Codigo=%1").arg(code);
  }
  return ExecSql(gDbConn, sql, true);
}

void LoadParamConvBco() {
  const QString table = gEmprSeparadas ? QStringLiteral("ParamEmp") : QStringLiteral("Param");
  gConvBanco = 0;
  bool found = false;
  RsPtr rs = OpenRs(gDbConn,
                    QStringLiteral("SELECT Tipo, Codigo, Valor FROM %1 WHERE idEmpresa=%2").arg(table).arg(gIdEmpresa),
                    true, QStringLiteral("LoadParamConvBco"));
  if (!rs) return;
  // Every row is read, so when there are several CONVBCO rows the last one read sets gConvBanco.
  for (; !rs->Eof(); rs->MoveNext()) {
    if (FldVal(rs, QStringLiteral("Tipo")).toString() == QStringLiteral("CONVBCO")) {
      gConvBanco = static_cast<long>(FldVal(rs, QStringLiteral("Codigo")).toLongLong());
      found = true;
    }
  }
  CloseRs(rs);
  if (!found) {
    ExecSql(gDbConn,
            QStringLiteral("INSERT INTO %1 ( idEmpresa, Tipo, Codigo ) VALUES (%2, 'CONVBCO', 0)")
                .arg(table)
                .arg(gIdEmpresa),
            true);
  }
}
