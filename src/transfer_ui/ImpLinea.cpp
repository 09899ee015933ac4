/*
 * Shared helpers for the imports. ImpCampos splits a line into tab-separated fields and reads each
 * one as trimmed text, or as a number by the column layout of its import type. With no type it
 * reads numbers with "." as the decimal sign. ImpBuscaEmpl finds an active employee of the current
 * company by RUT. ImpBuscaLista looks up a list entry by name or by a zero-padded code, with an
 * optional memory of the last match. ImpPeriodoDias turns a day count with a fraction into an end
 * day and a number of working days, and ImpAusenciaNoTrab uses that period to write a movement and
 * exactly one matching DiasLibres row inside the caller's transaction.
 */
#include "ImpLinea.h"

#include "AppState.h"
#include "Db.h"
#include "EnvUtil.h"
#include "DiasTrab.h"
#include "GrabaTx.h"
#include "ImpTexto.h"
#include "MovPersonal.h"
#include "Numeros.h"
#include "Rut.h"
#include "TablaMes.h"
#include "TxtPayroll.h"

#include <algorithm>
#include <cmath>

ImpCampos::ImpCampos(const QString& linea, std::optional<ImpTipo> tipo) : tipo_(tipo) {
  // Positions are 1-based; TxtNextToken moves pos past each field it returns.
  int pos = 1;
  const QString tab = QStringLiteral("\t");
  while (pos <= linea.size()) {
    const int antes = pos;
    campos_ << TxtNextToken(linea, pos, tab);
    // Stops when TxtNextToken no longer advances, so the loop can't run forever.
    if (pos == antes) break;
  }
}

// A column outside the line gives an empty text, not an error.
QString ImpCampos::Crudo(int c) const { return c >= 1 && c <= campos_.size() ? campos_[c - 1] : QString(); }

QString ImpCampos::Texto(int c) const { return ImpTrimBlancos(Crudo(c)); }

ImpLeido ImpCampos::Num(int c, double& valor) const {
  // With a type, the value is read by that column's layout; without one, "." is the decimal sign.
  return tipo_ ? ImpLeeCol(ImpFormatoDe(*tipo_), c, campos_, valor) : ImpLeeNum(Crudo(c), ImpNum::Punto, valor);
}

bool ImpCampos::Entero(int c, int32_t& valor) const {
  valor = 0;
  double d = 0;
  int32_t e = 0;
  // The value must read as a number, pass ImpEnteroPar and be whole: "1.5" fails, and valor stays
  // 0 on any failure.
  if (Num(c, d) != ImpLeido::Numero || !ImpEnteroPar(d, e) || static_cast<double>(e) != d) return false;
  valor = e;
  return true;
}

QString ImpCampos::NoNumero(int c) const {
  if (tipo_) return ImpMsgCol(ImpFormatoDe(*tipo_), c, campos_);
  return QStringLiteral(", columna ") + StrNum(c) + QStringLiteral(": ") + ImpMsgNum(QString(), Crudo(c), ImpNum::Punto);
}

bool ImpCampos::CifraRechazada(int c) const {
  // Without a type, any reason other than NoNumero counts as a figure that was refused.
  return tipo_ ? ImpCifraRechazada(ImpFormatoDe(*tipo_), c, campos_)
               : ImpMotivoNum(Crudo(c), ImpNum::Punto) != ImpMotivo::NoNumero;
}

long ImpBuscaEmpl(const QString& rut) {
  // Only rows with Activo=1 of the current company match; no match returns 0.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idEmpl FROM Empleados WHERE Rut=? AND idEmpresa=? And Activo=1"),
                          {StrNum(RutNumero(rut)), QVariant::fromValue<qlonglong>(gIdEmpresa)});
  const long id = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  return id;
}

QString ImpLinea(long n) { return QStringLiteral("línea ") + StrNum(n); }

const ImpLista kListaIsapres{"Isapres", "idIsapre", "Isapre", "Isapres", 2};
const ImpLista kListaAFP{"AFP", "idAFP", "AFP", "AFPs", 2};
const ImpLista kListaExCajas{"ExCajasReg", "idExCajaReg", "ExCajaReg", "Ex Cajas", 4};

long ImpBuscaLista(const ImpLista& l, const QString& campo, ImpMemoria* memoria, QString& error) {
  error.clear();
  // A memory hit needs exactly the same text as the last success, so no query is run.
  if (memoria && memoria->id > 0 && memoria->texto == campo) return memoria->id;
  // A number no longer than largoCodigo is taken as a code. For example, "7" with largoCodigo 2
  // becomes "07" and is matched against CodPrevired; any other text is matched against the name
  // column.
  const bool esCodigo = campo.size() < l.largoCodigo + 1 && TxtEsNumero(campo);
  const QString valor = esCodigo ? campo.rightJustified(l.largoCodigo, QLatin1Char('0')) : campo;
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                              .arg(QLatin1String(l.id), QLatin1String(l.tabla),
                                   esCodigo ? QStringLiteral("CodPrevired") : QLatin1String(l.nombre)),
                          {valor});
  const long id = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  if (id <= 0) {
    error = QStringLiteral(": Falta agregar ") + (esCodigo ? QStringLiteral("el código ") : QString()) + QLatin1Char('\'') +
            campo + QStringLiteral("' a la lista de ") + QLatin1String(l.plural) + QStringLiteral(" del sistema.");
    return 0;
  }
  // The memory changes only on success, so a failed lookup keeps the previous match.
  if (memoria) *memoria = {campo, id};
  return id;
}

ImpPeriodo ImpPeriodoDias(long desde, double dias) {
  // A part of a day is the day after the whole ones: the period covers it,
  // and it counts as that part of a working day when that day is one.
  ImpPeriodo p;
  const long enteros = static_cast<long>(std::floor(dias));
  const double parte = dias - static_cast<double>(enteros);
  // For example, 2.5 days from day d give 2 whole days and a part of 0.5. hasta is d+2, and
  // habiles is the working days of d..d+1 plus 0.5 when d+2 is a working day. For 0 days, hasta is
  // desde.
  p.hasta = desde + std::max(1L, static_cast<long>(std::ceil(dias))) - 1;
  p.habiles = enteros > 0 ? DiasHabilesEntre(static_cast<int32_t>(desde), static_cast<int32_t>(desde + enteros - 1)) : 0;
  if (parte > 0)
    p.habiles = RedondeaDec(p.habiles + parte * DiasHabilesEntre(static_cast<int32_t>(p.hasta), static_cast<int32_t>(p.hasta)), 2);
  return p;
}

void ImpAusenciaNoTrab(GrabaTx& tx, long idEmpl, long anoMes, long desde, double dias) {
  const ImpPeriodo p = ImpPeriodoDias(desde, dias);
  const long hasta = p.hasta;
  const double habiles = p.habiles;
  // Movement type 11 covers the whole period, and the DiasLibres row below is keyed by its id.
  const long idMov = AddMovPersonal(idEmpl, 11, desde, hasta);
  if (idMov <= 0) tx.MarcaFalla(QStringLiteral("movimiento de personal"));
  const QString cond = QStringLiteral("idEmpresa=? And idEmpl=? And AnoMes=? And DiaInicio=1 And nDias=? And nHabiles=? "
                                      "And Tipo=6 And IdMovPersonal=?");
  const QVariantList clave = {QVariant::fromValue<qlonglong>(gIdEmpresa), QVariant::fromValue<qlonglong>(idEmpl),
                              QVariant::fromValue<qlonglong>(anoMes),     dias,
                              habiles,                                    QVariant::fromValue<qlonglong>(idMov)};
  long primero = 0;
  // Only rows matching every value of the key are found, and the lowest idDia is kept.
  if (RsPtr rs = tx.Open(QStringLiteral("SELECT idDia FROM DiasLibres WHERE ") + cond + QStringLiteral(" ORDER BY idDia"), clave)) {
    primero = rs->Eof() ? 0 : FldVal(rs, 0).toLongLong();
    CloseRs(rs);
  }
  // With no matching row, one is inserted. Otherwise every matching row after the first is
  // deleted, leaving exactly one.
  if (primero == 0) {
    TablaMesGraba(TablaDiasLibres(), QStringLiteral("I"), gIdEmpresa, anoMes,
                  {0, {{QStringLiteral("idEmpl"), QVariant::fromValue<qlonglong>(idEmpl)},
                       {QStringLiteral("DiaInicio"), 1},
                       {QStringLiteral("nDias"), dias},
                       {QStringLiteral("nHabiles"), habiles},
                       {QStringLiteral("Tipo"), 6},
                       {QStringLiteral("IdMovPersonal"), QVariant::fromValue<qlonglong>(idMov)}}},
                  EjecutaMesEn(tx));
  } else {
    QVariantList mas = clave;
    mas << QVariant::fromValue<qlonglong>(primero);
    tx.Exec(QStringLiteral("DELETE FROM DiasLibres WHERE ") + cond + QStringLiteral(" And idDia > ?"), mas);
  }
}
