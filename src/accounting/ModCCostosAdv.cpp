/*
 * Converts cost-centre codes between their stored digits and the dashed form, and answers tree
 * questions from CCostosAdv. NextCodCCostoAdv finds the highest sibling below a bound, adds one to
 * the level's part and rebuilds the full code through the mask. PrefijoRamaCCostoAdv and
 * SqlRamaCCostoAdv turn a shown code into a prefix comparison for a whole branch, and
 * PathCCostoAdv climbs the IdPadre links. The layout and mask come from gCCostosAdvCfg as
 * LoadCCostosAdvCfg last set them.
 */
#include "ModCCostosAdv.h"

#include <QSet>

#include "AppState.h"
#include "CCostosAdvCfg.h"
#include "Conv.h"
#include "Db.h"
#include "KeyFilters.h"
#include "Msg.h"
#include "Nombres.h"

namespace {

QString Agrupa(const QString& digitos) {
  QString d = digitos;
  // An odd length gets a leading zero first, so "10203" becomes "01-02-03".
  if (d.size() % 2 != 0) d.prepend(QLatin1Char('0'));
  QStringList partes;
  for (int i = 0; i < d.size(); i += 2) partes << d.mid(i, 2);
  return partes.join(QLatin1Char('-'));
}
}  // namespace

QString StripCodCCostoAdv(const QString& codigo) {
  QString s = codigo;
  s.remove(QLatin1Char('-'));
  return s.trimmed();
}

QString FmtCodCCostoAdv(const QString& codigo) {
  const QString c = codigo.trimmed();
  if (c.isEmpty()) return QString();
  // A code of the tree's length is padded to the mask; one made under
  // another depth keeps its own digits.
  const int enMascara = static_cast<int>(gCCostosAdvCfg.Mascara.count(QLatin1Char('0')));
  // With five levels the mask holds ten zeros, so "103" becomes "0000000103" and shows as
  // "00-00-00-01-03".
  return Agrupa(c.size() < enMascara ? c.rightJustified(enMascara, QLatin1Char('0')) : c);
}

QString NextCodCCostoAdv(const RegCCostoAdv& r) {
  const CCostosAdvCfgRec& cfg = gCCostosAdvCfg;
  const int n = r.Nivel;
  if (n < 1 || n > 5) return QString();
  const QString padre = r.Codigo.trimmed();
  const bool raiz = padre == QLatin1String("*");
  const int pos = cfg.PosNiv[n], len = cfg.LenNiv[n];
  const QString prefijo = raiz ? QString() : padre.left(pos - 1);
  // The bound keeps 98 and 99 (or every first-level 9x) out of the maximum.
  const QString tope =
      (prefijo + QLatin1Char('9') + QString(len - 1, QLatin1Char('8')) + QString(padre.size(), QLatin1Char('0')))
          .left(padre.size());
  // The bound tope is cut to the parent code's length. For the root, Codigo is "*" (one
  // character), so the bound is "9". Under parent "0100000000" at level 2 the bound is
  // "0198000000".
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Max(Codigo) as CodMax FROM CCostosAdv WHERE Nivel=? AND idPadre=? AND "
                                         "Codigo < ?"),
                          {V(n), V(r.idPadre), tope}, true, QStringLiteral("NextCodCCostoAdv"));
  if (!rs) return QString();
  const QString max = rs->Eof() ? QString() : FldVal(rs, 0).toString().trimmed();
  CloseRs(rs);
  // Takes the highest sibling's part plus one, or 1 when there is no sibling. A maximum of
  // "0103000000" at level 2 yields 4.
  const int k = max.isEmpty() ? 1 : max.mid(pos - 1, len).toInt() + 1;
  const QString parte = QString::number(k).rightJustified(len, QLatin1Char('0')).right(len);
  QString nuevo;
  if (raiz) {
    // A first-level code is its part followed by the rest of the mask: "05" with a five-level mask
    // gives "05-00-00-00-00".
    nuevo = parte + QLatin1Char('-') + cfg.Mascara.mid(cfg.Mascara.indexOf(QLatin1Char('-')) + 1);
  } else {
    QString d = prefijo + parte;
    // The parent's digits past this level (its zero groups) keep the code at full length; at the
    // deepest level nothing follows.
    if (n < cfg.NivMax && n < 5) d += padre.mid(cfg.PosNiv[n + 1] - 1);
    nuevo = FmtCodCCostoAdv(d);
  }
  // The stored code has no separators and is looked up over all companies. An existing centre with
  // it stops the proposal with a message.
  rs = OpenRsParams(gDbConn, QStringLiteral("SELECT IdCCostoAdv FROM CCostosAdv WHERE Codigo = ?"),
                    {StripCodCCostoAdv(nuevo)}, true, QStringLiteral("NextCodCCostoAdv"));
  if (!rs) return QString();
  const bool usado = !rs->Eof();
  CloseRs(rs);
  if (usado) {
    MsgAviso(QStringLiteral("No es posible definir más sub-centros de costo bajo este centro de costo avanzado."),
             MsgStyle::Exclamation);
    return QString();
  }
  return nuevo;
}

QString GetCodCCostoAdv(long idCCostoAdv) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Codigo FROM CCostosAdv WHERE IdCCostoAdv = ?"),
                          {V(idCCostoAdv)}, true, QStringLiteral("GetCodCCostoAdv"));
  QString c;
  if (rs && !rs->Eof()) c = FldVal(rs, 0).toString().trimmed();
  CloseRs(rs);
  return c;
}

QString PrefijoRamaCCostoAdv(const QString& codigo) {
  QString t = codigo.trimmed();
  int ini = static_cast<int>(t.size());
  while (ini > 0 && (t[ini - 1] == QLatin1Char('0') || t[ini - 1] == QLatin1Char('-'))) --ini;
  const int guion = static_cast<int>(t.indexOf(QLatin1Char('-'), ini));
  if (guion >= 0) t = t.left(guion);
  t.remove(QLatin1Char('-'));
  QString d;
  for (QChar ch : t)
    if (ch.isDigit()) d += ch;
  return d;
}

QString SqlRamaCCostoAdv(const QString& codigo) {
  const QString q = PrefijoRamaCCostoAdv(codigo);
  // No code (a centre whose row is gone) must never select the whole tree.
  if (q.isEmpty()) return QStringLiteral(" 1=0");
  // For a shown "01-03-00-00-00" this compares the first four characters of Codigo with '0103';
  // the prefix holds only digits.
  return QLatin1Char(' ') + SqlLeft(gDbDialect, QStringLiteral("CCostosAdv.Codigo"), static_cast<int>(q.size())) +
         QStringLiteral(" = '") + q + QLatin1Char('\'');
}

QString PathCCostoAdv(long idCCostoAdv) {
  QString camino;
  QSet<long> vistos;  // a broken chain of parents must not loop
  long id = idCCostoAdv;
  while (id > 0 && !vistos.contains(id)) {
    vistos.insert(id);
    RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Descripcion, IdPadre FROM CCostosAdv WHERE IdCCostoAdv = ?"),
                            {V(id)}, true, QStringLiteral("PathCCostoAdv"));
    if (!rs || rs->Eof()) {
      CloseRs(rs);
      break;
    }
    // Each parent goes in front, so the top level ends up first and a trailing separator is left
    // for the chop below.
    camino = FmtNombrePropio(FldVal(rs, 0).toString().trimmed()) + QStringLiteral(" / ") + camino;
    id = static_cast<long>(FldVal(rs, 1).toLongLong());
    CloseRs(rs);
  }
  if (camino.endsWith(QStringLiteral(" / "))) camino.chop(3);
  return camino;
}

void KeyFiltCodCCostoAdv(int& key) { KeyFiltEnteroNeg(key); }
