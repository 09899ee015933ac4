/*
 * Builds each bank's transfer records from the list's rows and writes them to a file. It also
 * holds the helpers the bank list uses for file names, payment dates, agreement numbers and
 * NominasBco rows. ArmaArchivoBanco picks the bank's builder. Each builder checks every row
 * through LeeFilaNomina, which strips separators and measures account and amount against that
 * layout's widths, collecting rejections rather than stopping at the first. GrabaArchivoBanco then
 * writes the finished records through PrevArchivo and discards the file on any failure.
 */
#include "BancoArchivo.h"

#include <cmath>

#include "AppState.h"
#include "Db.h"
#include "EnvUtil.h"
#include "Fechas.h"
#include "GrabaTx.h"
#include "PrevArchivo.h"
#include "Rut.h"

namespace {

// The text as it will be written: every character that Windows-1252 lacks
// (a character outside the plane counts once) becomes "?".
QString Ansi(const QString& text) {
  QString out;
  out.reserve(text.size());
  // Going by code point rather than by UTF-16 unit makes a character outside the plane a single
  // "?". A "?" from the encoder counts as missing unless the character was itself "?".
  for (char32_t cp : text.toUcs4()) {
    const QString c = QString::fromUcs4(&cp, 1);
    const QByteArray b = zdrenv::EncodeCp1252(c);
    out += (b.size() == 1 && (b[0] != '?' || cp == U'?')) ? c : QStringLiteral("?");
  }
  return out;
}

// Left-aligned, blank-filled and cut to width.
QString Izq(const QString& text, int width) { return Ansi(text).leftJustified(width, QLatin1Char(' '), true); }

QString Blancos(int n) { return QString(n, QLatin1Char(' ')); }

QString Num(long long n) { return QString::number(n); }

// "yyyymmdd" of a day number.
QString Yyyymmdd(long dia) {
  int y = 0, m = 0, d = 0;
  SerialYmd(static_cast<double>(dia), &y, &m, &d);
  return QStringLiteral("%1%2%3").arg(y, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
}

bool SoloDigitos(const QString& t) {
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (!c.isDigit() || c.unicode() > 0x7F) return false;
  return true;
}

// One row of the list read for a file: its account, RUT and amount checked
// against the widths of the layout; what does not fit is noted against the
// employee's name.
struct FilaLeida {
  QString cta;     // account number without separators
  long rut = 0;    // RUT number (0: not valid)
  QString dv;
  QString monto;   // amount digits
  bool ok = true;
};

FilaLeida LeeFilaNomina(const NominaFila& f, int anchoCta, int anchoMonto, QStringList& rechazos) {
  FilaLeida l;
  l.cta = FmtSinSeparadores(f.nroCta);
  // The check digit is recomputed from the number by RutDigito, not taken from the typed text.
  l.rut = RutNumero(f.rut);
  l.dv = l.rut > 0 ? RutDigito(l.rut) : QString();
  l.monto = FmtSinSeparadores(f.monto);
  QStringList por;
  if (l.cta.size() > anchoCta)
    por << QStringLiteral("el número de cuenta tiene más de %1 caracteres").arg(anchoCta);
  if (l.rut <= 0) por << QStringLiteral("el RUT no es válido");
  // An empty amount fails here. An anchoMonto of 0, as BCI passes, sets no width limit.
  if (!SoloDigitos(l.monto))
    por << QStringLiteral("el monto no es válido");
  else if (anchoMonto > 0 && l.monto.size() > anchoMonto)
    por << QStringLiteral("el monto tiene más de %1 dígitos").arg(anchoMonto);
  // All the reasons of one row share one entry, joined by commas after the trimmed name.
  if (!por.isEmpty()) {
    rechazos << f.nombre.trimmed() + QStringLiteral(": ") + por.join(QStringLiteral(", "));
    l.ok = false;
  }
  return l;
}

BancoRegistros ArmaBCI(const BancoNomina& nom) {
  BancoRegistros r;
  r.sep = QLatin1Char('|');
  const QString cargo = FmtSinSeparadores(nom.ctaCargo);
  // An oversized debit account is reported, but the rows are still built so every rejection is
  // listed at once; the record then carries only its last 12 characters through FmtCeros.
  if (cargo.size() > 12)
    r.rechazos << QStringLiteral("Cuenta de cargo de la empresa: tiene más de 12 caracteres");
  for (const NominaFila& f : nom.filas) {
    if (f.nroCta.isEmpty()) {
      r.sinCuenta << f.nombre.trimmed();
      continue;
    }
    const FilaLeida l = LeeFilaNomina(f, 18, 0, r.rechazos);
    if (!l.ok) continue;
    QString nombre = f.nombre;
    nombre.replace(QLatin1Char(','), QLatin1Char(' '));
    r.registros.push_back({FmtCeros(cargo, 12), FmtCeros(l.cta, 18), FmtCeros(f.codBanco, 3), Num(l.rut), l.dv,
                           Ansi(nombre.trimmed()), l.monto, QString(), QString(), QStringLiteral("REM"),
                           Ansi(QStringLiteral("Rem ") + nom.mesAno), Ansi(f.email.trimmed()), QString()});
    ++r.n;
  }
  return r;
}

BancoRegistros ArmaScotia(const BancoNomina& nom) {
  BancoRegistros r;
  // The header goes in before any row, so registros holds one line even when no row is paid; n
  // counts only details.
  r.registros.push_back({QStringLiteral("0010000000") + Izq(FmtNombreBanco(nom.empRazonSoc), 16) +
                         FmtCeros(Num(nom.empRut) + RutDigito(nom.empRut), 10) + Yyyymmdd(nom.fechaPago)});
  for (const NominaFila& f : nom.filas) {
    if (f.nroCta.isEmpty()) {
      r.sinCuenta << f.nombre.trimmed();
      continue;
    }
    // toInt gives 0 for an empty or non-numeric code, so such rows are warned about and left out
    // too.
    const int tipo = f.tipoCta.trimmed().toInt();
    if (tipo != 1 && tipo != 2) {
      r.avisos << QStringLiteral("El tipo de cuenta ") + f.nomTipoCta + QStringLiteral(" no es soportada. No se incluye.");
      continue;
    }
    const FilaLeida l = LeeFilaNomina(f, 17, 10, r.rechazos);
    if (!l.ok) continue;
    QString nombre = FmtNombreBanco(f.nombre);
    nombre.remove(QLatin1Char(','));
    // Each detail comes to 69 characters: bank 3, "22", account 17, RUT with check digit 15, name
    // 22, amount 10.
    r.registros.push_back({FmtCeros(f.codBanco, 3) + QStringLiteral("22") + FmtCeros(l.cta, 17) +
                           FmtCeros(Num(l.rut) + l.dv, 15) + Izq(nombre, 22) + FmtCeros(l.monto, 10)});
    ++r.n;
  }
  return r;
}

bool TerminaEnK(const QString& rut) { return rut.trimmed().endsWith(QLatin1Char('K'), Qt::CaseInsensitive); }

BancoRegistros ArmaSantander(const BancoNomina& nom) {
  BancoRegistros r;
  // Every row is read before any is written, so the rejections follow list order while the records
  // are regrouped. A row without an account is marked not ok so that the second pass skips it.
  std::vector<FilaLeida> leidas(nom.filas.size());
  for (size_t i = 0; i < nom.filas.size(); ++i) {
    const NominaFila& f = nom.filas[i];
    if (f.nroCta.isEmpty()) {
      r.sinCuenta << f.nombre.trimmed();
      leidas[i].ok = false;
      continue;
    }
    leidas[i] = LeeFilaNomina(f, 18, 13, r.rechazos);
  }
  // Rows whose RUT ends in "K" first, then the others, each in list order.
  for (const bool k : {true, false})
    for (size_t i = 0; i < nom.filas.size(); ++i) {
      const NominaFila& f = nom.filas[i];
      const FilaLeida& l = leidas[i];
      // The K test looks at the typed RUT text, not at the recomputed check digit.
      if (!l.ok || TerminaEnK(f.rut) != k) continue;
      // Each detail is 159 characters; the account is left-aligned with blanks here, not
      // zero-filled.
      r.registros.push_back({QStringLiteral("3") + FmtCeros(f.codBanco, 3) + Izq(l.cta, 18) + FmtCeros(l.monto, 13) +
                             FmtCeros(Num(l.rut) + l.dv, 11) + Izq(f.nombre, 40) + Blancos(40 + 15 + 15 + 3)});
      ++r.n;
    }
  return r;
}

BancoRegistros ArmaBancoChile(const BancoNomina& nom) {
  BancoRegistros r;
  const QString empRut = FmtCeros(Num(nom.empRut), 9) + RutDigito(nom.empRut);
  const QString rechazoConv = RechazoConvenio(nom.convenio);
  if (!rechazoConv.isEmpty()) r.rechazos << rechazoConv;
  // FmtCeros keeps the last 3 digits of a longer agreement, but the rejection above already stops
  // the file.
  const QString conv = FmtCeros(Num(nom.convenio), 3);
  const QString nro = NroNominaArchivo(nom.nroNomina);
  // With a one-character check digit, prefijo is 20 characters: company RUT 10, agreement 3, two
  // blanks, payroll number 5. The header uses the same parts without the blanks.
  const QString prefijo = empRut + conv + QStringLiteral("  ") + nro;
  const bool sueldos = nom.tipo == 1;
  const QString glosaDet = (sueldos ? QStringLiteral("Remuneración ") : QStringLiteral("Anticipo ")) + FmtAnoMes(nom.anoMes, 2);
  const QString glosaEma = (sueldos ? QStringLiteral("Remuneración ") : QStringLiteral("Anticipos ")) + FmtAnoMes(nom.anoMes, 2);
  long long total = 0;
  for (const NominaFila& f : nom.filas) {
    if (f.nroCta.isEmpty()) {
      r.sinCuenta << f.nombre.trimmed();
      continue;
    }
    const int banco = f.codBanco.trimmed().toInt();
    // Bank code 1 takes a 12-character account, zero-filled and followed by 10 blanks. Any other
    // bank takes 22 characters left-aligned, so both fill the same 22.
    const FilaLeida l = LeeFilaNomina(f, banco == 1 ? 12 : 22, 11, r.rechazos);
    if (!l.ok) continue;
    // n numbers the detail and its e-mail record alike and counts only paid rows, so the third
    // paid row is 0003 in both.
    const int n = r.n + 1;
    const QString cuenta = banco == 1 ? FmtCeros(l.cta, 12) + Blancos(10) : Izq(l.cta, 22);
    // With a one-character check digit, the detail, the e-mail record and the header each come to
    // 400 characters.
    r.registros.push_back({QStringLiteral("02") + prefijo + (banco == 1 ? QStringLiteral("01") : QStringLiteral("07")) +
                           FmtCeros(Num(l.rut), 9) + l.dv + Izq(f.nombre.trimmed(), 60) + QStringLiteral("0") +
                           Blancos(74) + FmtCeros(Num(banco), 3) + cuenta + QStringLiteral("000") + FmtCeros(l.monto, 11) +
                           QStringLiteral("00") + Izq(glosaDet, 119) + FmtCeros(Num(n), 4) + QStringLiteral("N") +
                           Blancos(14) + QStringLiteral("000000") + QStringLiteral("S") + Blancos(45)});
    if (!f.email.trimmed().isEmpty())
      r.registros.push_back({QStringLiteral("03") + prefijo + FmtCeros(Num(n), 4) + QStringLiteral("EMA") +
                             Izq(f.email.trimmed(), 80) + Blancos(16) + Izq(glosaEma, 250) + Blancos(2) +
                             QStringLiteral("000") + Blancos(20)});
    total += l.monto.toLongLong();
    ++r.n;
  }
  if (r.n > 9999) r.rechazos << QStringLiteral("El archivo admite hasta 9999 trabajadores");
  const QString tot = Num(total);
  if (tot.size() > 11) r.rechazos << QStringLiteral("Total: tiene más de 11 dígitos");
  // The header's total is the sum of the details written.
  const QString encab =
      QStringLiteral("01") + empRut + conv + nro +
      Izq((sueldos ? QStringLiteral("Remuneraciones ") : QStringLiteral("Anticipos ")) + FmtAnoMes(nom.anoMes, 0), 25) +
      QStringLiteral("01") + Yyyymmdd(nom.fechaPago) + FmtCeros(tot, 11) + QStringLiteral("00") + Blancos(3) +
      QStringLiteral("N") + Blancos(322) + QStringLiteral("01") + (sueldos ? QStringLiteral("0101") : QStringLiteral("0102"));
  // The header goes in front only now, once the total of the paid rows is known.
  r.registros.insert(r.registros.begin(), QStringList{encab});
  return r;
}

}  // namespace

QString FmtSinSeparadores(const QString& text) {
  QString t = text;
  for (const QChar c : {QLatin1Char(' '), QLatin1Char('.'), QLatin1Char(','), QLatin1Char('-'), QLatin1Char('_'),
                        QLatin1Char('/')})
    t.remove(c);
  return t.trimmed();
}

QString FmtNombreBanco(const QString& text) {
  QString t = text.toUpper();
  t.replace(QChar(0x00D1), QLatin1Char('N'));
  for (const QChar c : {QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('#'), QLatin1Char('&'), QLatin1Char('\'')})
    t.replace(c, QLatin1Char(' '));
  return t;
}

// Example: FmtCeros("123", 5) gives "00123"; FmtCeros("1234567", 5) gives "34567".
QString FmtCeros(const QString& text, int width) { return (QString(width, QLatin1Char('0')) + text).right(width); }

BancoRegistros ArmaArchivoBanco(const BancoNomina& nom) {
  // kBancoChile and any unknown bank value both build the Banco de Chile file.
  switch (nom.banco) {
    case kBancoBCI:
      return ArmaBCI(nom);
    case kBancoSantander:
      return ArmaSantander(nom);
    case kBancoScotia:
      return ArmaScotia(nom);
    default:
      return ArmaBancoChile(nom);
  }
}

bool GrabaArchivoBanco(const QString& ruta, const BancoRegistros& regs, QString& error,
                       const std::function<bool()>& antesDeGrabar) {
  PrevArchivo arch(ruta);
  if (!arch.Abre()) {
    error = arch.Error();
    return false;
  }
  for (const QStringList& reg : regs.registros) {
    const bool ok = regs.sep.isNull() ? arch.EscribeLinea(reg.join(QString())) : arch.EscribeCampos(reg, regs.sep);
    if (!ok) {
      error = arch.Error();
      // Every failure after Abre drops the file with Descarta before returning; only Graba puts it
      // in place.
      arch.Descarta();
      return false;
    }
  }
  if (antesDeGrabar && !antesDeGrabar()) {
    arch.Descarta();
    return false;
  }
  if (arch.Graba()) return true;
  error = arch.Error();
  return false;
}

QString NombreArchBanco(int banco, long empRut, int tipo, long anoMes, long fechaServidor) {
  QString pre;
  switch (banco) {
    case kBancoBCI:
      pre = QStringLiteral("BCI_");
      break;
    case kBancoSantander:
      pre = QStringLiteral("Santander_");
      break;
    case kBancoScotia:
      pre = QStringLiteral("Scotia_");
      break;
    default:
      pre = QStringLiteral("BChile_");
  }
  // Any tipo other than 1 uses the server's day instead of the month.
  return pre + Num(empRut) + QLatin1Char('_') + (tipo == 1 ? Num(anoMes) : Yyyymmdd(fechaServidor)) + QStringLiteral(".txt");
}

QString TituloArchBanco(int banco) {
  switch (banco) {
    case kBancoBCI:
      return QStringLiteral("Banco BCI");
    case kBancoSantander:
      return QStringLiteral("Banco Santander");
    case kBancoScotia:
      return QStringLiteral("Scotiabank");
    default:
      return QStringLiteral("Banco de Chile");
  }
}

bool FechaPagoValida(long fechaPago, long fechaServidor) {
  // With server day d, days d+1 through d+10 pass; day d itself does not.
  return fechaPago > fechaServidor && fechaPago <= fechaServidor + 10;
}

long ConvenioDeTexto(const QString& text) { return std::lround(zdrenv::ValNum(text)); }

QString RechazoConvenio(long convenio) {
  // Counts the characters of the number: 999 fits, 1000 is refused.
  if (Num(convenio).size() <= 3) return QString();
  return QStringLiteral("Número de convenio: tiene más de 3 dígitos");
}

QString NroNominaArchivo(long nroNomina) { return FmtCeros(Num(nroNomina), 5); }

long NewNominaBcoId(GrabaTx& tx, long fechaServidor) {
  return tx.InsertId(QStringLiteral("INSERT INTO NominasBco (Fecha) VALUES (") + Num(fechaServidor) + QLatin1Char(')'),
                     QStringLiteral("idNomina"));
}

void GrabaConvenioBco(GrabaTx& tx, long convenio) {
  const QString tabla = gEmprSeparadas ? QStringLiteral("ParamEmp") : QStringLiteral("Param");
  const long n = tx.Exec(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Codigo=? WHERE idEmpresa=? AND Tipo='CONVBCO'"),
                         {QVariant::fromValue<qlonglong>(convenio), QVariant::fromValue<qlonglong>(gIdEmpresa)});
  // The insert runs only when the update reports 0 changed rows; gEmprSeparadas chooses the table
  // for both statements.
  if (n == 0)
    tx.Exec(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (idEmpresa, Tipo, Codigo) VALUES (?, 'CONVBCO', ?)"),
            {QVariant::fromValue<qlonglong>(gIdEmpresa), QVariant::fromValue<qlonglong>(convenio)});
}
