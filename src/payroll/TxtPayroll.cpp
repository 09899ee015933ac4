#include "TxtPayroll.h"

#include <cmath>

#include "Db.h"
#include "EmprActual.h"
#include "EnvUtil.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Regional.h"
#include "Rut.h"

namespace {
QString NumRegional(double v) {
  QString s = QString::number(v, 'g', 15);
  const QString dec = RegionalSettings().Decimal;
  if (!dec.isEmpty()) s.replace('.', dec);
  return s;
}
// Hours and minutes of "h:mm": each part's leading number, minutes to a whole
// number with halves to the even one.
void PartesHora(const QString& t, double& h, double& m) {
  const int p = t.indexOf(':');
  h = zdrenv::ValNum(t.left(p).trimmed());
  m = std::nearbyint(zdrenv::ValNum(t.mid(p + 1).trimmed()));
}
}  // namespace

QString HoraTxtADecimal(const QString& text) {
  if (!text.contains(':')) return text.trimmed();
  double h, m;
  PartesHora(text, h, m);
  return NumRegional(h + m / 60.0);
}

QString HoraTxtAMinutos(const QString& text) {
  if (!text.contains(':')) return text.trimmed();
  double h, m;
  PartesHora(text, h, m);
  return NumRegional(h * 60 + m);
}

QString MinutosTxtHoras(double horas, bool comoHHMM) {
  if (horas <= 0) return QString();
  QString t;
  if (gEmprOpciones.HHMM) {
    const long whole = static_cast<long>(std::floor(horas));
    const long mins = static_cast<long>(std::nearbyint((horas - whole) * 60));
    if (comoHHMM) {
      t = QStringLiteral("%1:%2").arg(whole, 2, 10, QChar('0')).arg(mins, 2, 10, QChar('0'));
    } else {
      if (whole == 1) t = "1 hora";
      else if (whole > 1) t = QString::number(whole) + " horas";
      if (mins > 0) t += (t.isEmpty() ? QString() : QStringLiteral(" y ")) + QString::number(mins) + " minutos";
    }
  } else {
    t = NumRegional(RedondeaDec(horas, 2)) + " horas";
  }
  return "(" + t + ")";
}

QString DescripSinArroba(const QString& text) {
  if (!text.startsWith('@')) return text;
  if (text.size() >= 4 && text.at(3) == ' ') return text.mid(4);
  return text.mid(1);
}

QString ConPalabra(const QString& word, const QString& text) {
  const QString t = text.trimmed();
  if (t.startsWith(word, Qt::CaseInsensitive) && (t.size() == word.size() || t.at(word.size()).isSpace())) return t;
  return t.isEmpty() ? word : word + QLatin1Char(' ') + t;
}

bool EmpiezaConLetra(const QString& text) {
  if (text.isEmpty()) return true;
  const QChar c = text.at(0).toLower();
  return c.unicode() >= 'a' && c.unicode() <= 'z';
}

QString RutTabNombre(long rut, const QString& nombre) {
  const QString r = FmtRut(rut);
  const int len = static_cast<int>(r.size());
  const int ancho = len == 11 ? 13 : static_cast<int>(std::nearbyint((12 - len) * 1.5 + len));
  return r.rightJustified(ancho, ' ') + "\t" + FmtNombrePropio(nombre);
}

long CodCiudadComuna(bool esCiudad, const QString& nombre, int16_t& codPadre) {
  if (nombre.trimmed().isEmpty()) return 0;
  QString sql;
  if (esCiudad) {
    sql = "SELECT CodCiudad as Cod, CodRegion as CodPadre FROM Ciudades WHERE " +
          SqlLikeWords(gDbConn, nombre, "Ciudad", 3);
  } else {
    sql = "SELECT CodComuna as Cod, CodCiudad as CodPadre FROM Comunas WHERE " +
          SqlLikeWords(gDbConn, nombre, "Comuna", 3);
    if (codPadre > 0) sql += " And CodCiudad=" + QString::number(codPadre);
  }
  RsPtr rs = OpenRs(gDbConn, sql);
  long cod = 0;
  if (rs && !rs->Eof()) {
    cod = FldVal(rs, "Cod").toLongLong();
    codPadre = static_cast<int16_t>(FldVal(rs, "CodPadre").toInt());
  }
  if (rs) CloseRs(rs);
  return cod;
}

long CodRegionCiudad(long codCiudad) {
  if (codCiudad <= 0) return 0;
  RsPtr rs = OpenRs(gDbConn, "SELECT CodRegion as CodPadre FROM Ciudades WHERE CodCiudad=" + QString::number(codCiudad));
  long cod = 0;
  if (rs && !rs->Eof()) cod = FldVal(rs, "CodPadre").toLongLong();
  if (rs) CloseRs(rs);
  return cod;
}
