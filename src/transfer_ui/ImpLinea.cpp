#include "ImpLinea.h"

#include "AppState.h"
#include "Db.h"
#include "ImpTexto.h"
#include "Numeros.h"
#include "Rut.h"

ImpCampos::ImpCampos(const QString& linea) {
  int pos = 1;
  const QString tab = QStringLiteral("\t");
  while (pos <= linea.size()) {
    const int antes = pos;
    campos_ << TxtNextToken(linea, pos, tab);
    if (pos == antes) break;
  }
}

QString ImpCampos::Crudo(int c) const { return c >= 1 && c <= campos_.size() ? campos_[c - 1] : QString(); }

QString ImpCampos::Texto(int c) const { return ImpTrimBlancos(Crudo(c)); }

long ImpBuscaEmpl(const QString& rut) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idEmpl FROM Empleados WHERE Rut=? AND idEmpresa=? And Activo=1"),
                          {StrNum(RutNumero(rut)), QVariant::fromValue<qlonglong>(gIdEmpresa)});
  const long id = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  return id;
}

QString ImpLinea(long n) { return QStringLiteral("línea ") + StrNum(n); }
