/*
 * Reads the month's economic indicators from web pages and stores them. Every reader goes through
 * LeeIndicador, which asks the documentation site's redirect page for the indicator page's address
 * and reads that page one character per byte; the SII_, Previred_ and Suseso_ readers then find a
 * heading and walk the table rows after it. The reads of one user action share gLecturas,
 * gSinConexion and gAvisado, set and cleared by LecturaIndicadores, so once a page is out of reach
 * later reads stop and the user is told once. UpdIndicadoresWeb reads everything first, checks
 * fetched UF and UTM with ChkIndicadorWeb, then writes all in one GrabaTx.
 */
#include "Indicadores.h"

#include <QDate>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "Db.h"
#include "DocsPage.h"
#include "Encodings.h"
#include "Fechas.h"
#include "WebHttp.h"
#include "GrabaTx.h"
#include "KovEnv.h"
#include "Log.h"
#include "DialogService.h"
#include "Msg.h"
#include "Numeros.h"
#include "FrmAsigFam.h"
#include "Impuestos.h"
#include "ValoresMes.h"
#include "ParamWs.h"
#include "Soap.h"

namespace {
// A text as it stands in a page read one character per byte and written in
// UTF-8.
QString FormaUtf8(const QString& s) { return QString::fromLatin1(s.toUtf8()); }
// A cell of such a page back to its text.
QString DeUtf8(const QString& s) { return QString::fromUtf8(s.toLatin1()); }

// The first place (0-based, at or after from) where the text stands in the
// page, written in UTF-8 or with its accents as HTML entities; -1 when absent.
int Busca(const QString& page, const QString& text, int from, Qt::CaseSensitivity cs) {
  // A negative start is read as the page's beginning, and both searches below start from the same
  // place.
  if (from < 0) from = 0;
  // The UTF-8 form is needed because pages are held one character per byte, so an accented letter
  // appears there as two Latin-1 characters.
  int best = static_cast<int>(page.indexOf(FormaUtf8(text), from, cs));
  // When the entity form equals the text there is nothing accented to try, so the second search is
  // skipped.
  const QString ent = HtmlEscapeText(text, false);
  if (ent != text) {
    const int e = static_cast<int>(page.indexOf(ent, from, cs));
    // The earlier of the two hits wins, so a page mixing both writings gives its first mention.
    if (e >= 0 && (best < 0 || e < best)) best = e;
  }
  return best;
}

// The n-th element tag at or after from (0-based); its content, and in fin the
// 0-based place where it ends. Empty and fin -1 when there is none before
// limite (0-based, -1 no limit).
QString Elemento(const QString& page, const QString& tag, int from, int limite, int& fin) {
  int end = 0;
  // XmlTagPos works with 1-based places, so from and limite are shifted by one and a limite of -1
  // is passed as 0; pos and end come back 1-based.
  const int pos = XmlTagPos(page, tag, 1, from + 1, limite < 0 ? 0 : limite + 1, end);
  // A pos of 0 means no element; an end before pos is treated the same, giving empty and fin -1.
  if (pos <= 0 || end < pos) {
    fin = -1;
    return QString();
  }
  // Example: content starting at 0-based 10 with 5 characters gives pos 11 and end 16, so mid(10,
  // 5) is the content and fin is 15, where the next row search begins.
  fin = end - 1;
  return page.mid(pos - 1, end - pos);
}

// n counts from 1, as the calls below use it: td 1 is a row's first cell.
QString Celda(const QString& row, const QString& tag, int n) { return XmlTagValue(row, tag, n, 0); }

// Numbers of the tax authority's tables: thousands points dropped, decimal comma.
double NumSii(QString t) {
  // Example: '1.234,56' loses its point to '1234,56', becomes '1234.56' and reads 1234.56; a text
  // without digits gives 0.
  t.remove(QLatin1Char('.'));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return ValTexto(t);
}
// Rounds to the nearest whole number under the current floating-point rounding mode.
int32_t EnteroCercano(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

QString ReemplazaCi(QString s, const QString& de, const QString& a) {
  s.replace(de, a, Qt::CaseInsensitive);
  return s;
}
// Both self-closing forms become '<br>' before the UF and UTM pages are searched, so the rows are
// read in one form.
QString BrUniforme(QString page) {
  page = ReemplazaCi(page, QStringLiteral("<br />"), QStringLiteral("<br>"));
  return ReemplazaCi(page, QStringLiteral("<br/>"), QStringLiteral("<br>"));
}
// A cell with only blanks or a non-breaking space entity, in any letter case, counts as empty.
bool CeldaVacia(const QString& c) {
  const QString t = c.trimmed();
  return t.isEmpty() || t.compare(QLatin1String("&nbsp;"), Qt::CaseInsensitive) == 0;
}

// The readings of the current user action (LecturaIndicadores).
int gLecturas = 0;
// Both flags matter only while gLecturas is above zero; outside an action each read tries afresh.
bool gSinConexion = false;  // a page could not be reached in this action
bool gAvisado = false;      // and the user was told

// A page's answer on one log line: line breaks as blanks, at most 200 characters.
QString UnaLinea(const QString& t) {
  // The cut is taken before the replacements; carriage returns and line feeds each become one
  // blank.
  QString s = t.left(200);
  s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return s;
}

// The one message of an action whose pages could not be reached: without a
// usable address of the documentation page nothing was even tried, and the
// message says which setting is missing instead of blaming the connection.
void AvisoSinConexion(bool msg, bool sinDireccion = false) {
  // Without msg nothing is shown; once gAvisado is set, later failures of the action stay silent.
  if (!msg || gAvisado) return;
  // gAvisado is set only inside an action, so a read outside any LecturaIndicadores warns on every
  // failure.
  if (gLecturas > 0) gAvisado = true;
  if (sinDireccion) {
    MsgExclama(TxtCfgSinDireccion(QStringLiteral("la página de los indicadores"), QStringLiteral("Docs")) + kCrLf +
          QStringLiteral("Mientras tanto, ingrese los valores directamente."));
    return;
  }
  MsgExclama(QStringLiteral("No se pudo conectar con la página de los indicadores.") + kCrLf +
        QStringLiteral("Verifique la conexión a Internet e intente actualizar nuevamente, o ingrese los valores "
                       "directamente."));
}

// How much page counts as readable: Uf accepts any non-empty page, Sii needs 20 characters,
// Previred (also used for the Suseso page) 1000.
enum class Lectura { Uf, Sii, Previred };

// The road of every reader: the redirect page names the indicator page, which
// is read. 0 with the page (one character per byte), kIndSinConexion when the
// redirect gave no address, kIndNoLegible when the page could not be read.
int16_t LeeIndicador(const QString& clave, int ano, Lectura modo, bool msg, QString& page) {
  // page is emptied first so every return other than kIndLeido leaves it empty.
  page.clear();
  // The action already found the pages out of reach: no new try, no new message.
  if (gLecturas > 0 && gSinConexion) {
    AvisoSinConexion(msg);
    return kIndSinConexion;
  }
  QString topico = clave;
  // Example: clave 'UTM' and ano 2024 give the topic 'UTM&a=2024&u=1'; ano 0, as the Previred
  // readers pass, leaves the year out.
  if (ano > 0) topico += QStringLiteral("&a=") + QString::number(ano);
  topico += QStringLiteral("&u=1");
  const QUrl redir = DocsPageUrl(topico);
  QString resp;
  // An invalid redirect address leaves resp empty, which falls into the failure branch with
  // sinDireccion true.
  if (redir.isValid()) resp = QString::fromLatin1(ReadPageBytes(redir.toString(QUrl::FullyEncoded), QString(), -1));
  // The redirect page answers '##URL=' and the address; any other answer, empty included, means no
  // address.
  if (!resp.startsWith(QLatin1String("##URL="))) {
    WriteLogMes(QStringLiteral("Indicadores: la página de direcciones no dio la de '") + clave +
                QStringLiteral("', Resp=[") + UnaLinea(resp) + QLatin1Char(']'));
    // Marked only inside an action; outside one the next call tries again.
    if (gLecturas > 0) gSinConexion = true;
    AvisoSinConexion(msg, !redir.isValid());
    return kIndSinConexion;
  }
  // The six characters of '##URL=' are dropped and the rest trimmed.
  const QString dir = resp.mid(6).trimmed();
  page = dir.isEmpty() ? QString() : QString::fromLatin1(ReadPageBytes(dir, QString(), -1));
  // An empty address or a ReadPageLastError of 2 counts as a failed read; a page that arrived but
  // is too short is unreadable without counting as fallo.
  const bool fallo = dir.isEmpty() || ReadPageLastError() == 2;
  bool ilegible;
  switch (modo) {
    // For UF an empty page only fails together with fallo, while Sii and Previred fail on a short
    // page or on fallo alone.
    case Lectura::Uf: ilegible = page.isEmpty() && fallo; break;
    case Lectura::Sii: ilegible = page.size() < 20 || fallo; break;
    default: ilegible = page.size() < 1000 || fallo; break;
  }
  if (!ilegible) return kIndLeido;
  WriteLogMes(QStringLiteral("Error al leer la página [") + dir + QStringLiteral("], Resp=[") + UnaLinea(page) +
              QLatin1Char(']'));
  // A page out of reach counts as no connection for the rest of the action.
  if (fallo && gLecturas > 0) gSinConexion = true;
  // Only a fallo inside an action marks the user as told; a page that is merely too short warns
  // again on the next read.
  if (msg && !gAvisado) {
    if (fallo && gLecturas > 0) gAvisado = true;
    MsgExclama(QStringLiteral("Error en la conexión.") + kCrLf +
               QStringLiteral("No se puede leer la página") + kCrLf + dir + kCrLf +
               QStringLiteral("Intente actualizar nuevamente."));
  }
  // The unreadable answer was logged above and is dropped, so the caller sees an empty page.
  page.clear();
  return kIndNoLegible;
}

// Months 1 to 12 are looked up in KovEnv.NomMeses by their own number; any other gives an empty
// name.
QString NomMes(int m) { return m >= 1 && m <= 12 ? KovEnv.NomMeses[m] : QString(); }
QDate FechaDeSerial(double serial) {
  int y = 0, m = 0, d = 0;
  // The day serial split into year, month and day and rebuilt as a QDate.
  SerialYmd(serial, &y, &m, &d);
  return QDate(y, m, d);
}
long HoySerial() {
  // Today as a day serial, on the same scale as DiaSerial and ParseFechaTxt results.
  const QDate h = QDate::currentDate();
  return DiaSerial(h.year(), h.month(), h.day());
}
}  // namespace

// Actions nest by count, and every new LecturaIndicadores clears both flags, so an inner one also
// restarts the outer action's no-connection state.
LecturaIndicadores::LecturaIndicadores() {
  ++gLecturas;
  gSinConexion = false;
  gAvisado = false;
}

LecturaIndicadores::~LecturaIndicadores() {
  // The flags are cleared only when the outermost action ends; an inner one ending keeps what was
  // found.
  if (--gLecturas == 0) gSinConexion = gAvisado = false;
}

// True only inside an action that has met an unreachable page.
bool LecturaIndicadores::SinConexion() { return gLecturas > 0 && gSinConexion; }

// Lenient number reading: blanks, tabs and line feeds are skipped anywhere, a sign is taken only
// first, then ASCII digits and one point; any other character stops it. Example: ' 12.5%' gives
// 12.5, '1.2.3' stops at the second point giving 1.2, '12 34' gives 1234.
double ValTexto(const QString& text) {
  QString num;
  bool punto = false, digitos = false;
  for (const QChar c : text) {
    if (c == u' ' || c == u'\t' || c == u'\n') continue;
    if (num.isEmpty() && (c == u'-' || c == u'+')) {
      num += c;
    } else if (c.isDigit() && c.unicode() < 128) {
      num += c;
      digitos = true;
    } else if (c == u'.' && !punto) {
      num += c;
      punto = true;
    } else {
      break;
    }
  }
  // Without a digit nothing is parsed, so a lone sign or point yields 0.
  if (!digitos) return 0;
  return num.toDouble();
}

// ---------------------------------------------------------------- SII

int16_t SII_ValoresUF(long anoMes, UfDiasArr& dias) {
  // anoMes is yyyymm: 202403 gives ano 2024 and mes 3.
  const int ano = static_cast<int>(anoMes / 100), mes = static_cast<int>(anoMes % 100);
  QString page;
  const int16_t r0 = LeeIndicador(QStringLiteral("UF"), ano, Lectura::Uf, true, page);
  if (r0 != kIndLeido) return r0;
  page = BrUniforme(page);
  // The UF page holds the whole year; the month's block starts at its h2 heading with the month's
  // name.
  const int h = Busca(page, QStringLiteral("<h2>") + NomMes(mes) + QStringLiteral("</h2>"), 0, Qt::CaseSensitive);
  if (h < 0) {
    MsgExclama(QStringLiteral("No existe la página con los datos de UF de año ") + QString::number(ano));
    return kIndSinPagina;
  }
  // Row numbers r below count tr elements from just after the heading.
  const int desde = h + 1;
  bool alguno = false;
  // Row r (1 to 10) holds days r, r + 10 and r + 20 in its three cells, and row 11 holds only day
  // 31 in its third; example: row 4 fills days 4, 14 and 24.
  for (int r = 1; r <= 11; ++r) {
    const QList<int> cubre = r <= 10 ? QList<int>{r, r + 10, r + 20} : QList<int>{31};
    // The days a row covers are reset first, so a skipped row or a break leaves them not found
    // instead of holding earlier values.
    for (int d : cubre) dias[d] = UfDiaRec{};
    const QString tr = XmlTagValue(page, QStringLiteral("tr"), r, desde + 1);
    if (tr.trimmed().isEmpty()) continue;
    // The day is read from the row's heading cell, the third th on row 11.
    QString th = Celda(tr, QStringLiteral("th"), r <= 10 ? 1 : 3).trimmed();
    if (CeldaVacia(th)) continue;
    th = ReemplazaCi(ReemplazaCi(th, QStringLiteral("<strong>"), QString()), QStringLiteral("</strong>"), QString());
    // A heading that is not the expected day ends the walk, leaving the remaining days not found.
    if (ValTexto(th) != (r <= 10 ? r : 31)) break;
    auto pone = [&](int d, int n) {
      const QString c = Celda(tr, QStringLiteral("td"), n);
      // A cell without a figure ("&nbsp;") is a day without a value, not a UF of 0.
      if (CeldaVacia(c)) return;
      dias[d].ValorDia = NumSii(c);
      dias[d].Encontrado = true;
      alguno = true;
    };
    if (r <= 10) {
      pone(r, 1);
      pone(r + 10, 2);
      pone(r + 20, 3);
    } else {
      pone(31, 3);
    }
  }
  // Any day found counts as a reading, even when the month is only partly filled.
  if (alguno) return kIndLeido;
  MsgExclama(QStringLiteral("No se encontraron datos de UF para el año ") + QString::number(ano));
  return kIndSinDatos;
}

int16_t SII_ValoresUTM(int ano, UtmMesesArr& meses) {
  QString page;
  // UTM uses Lectura::Sii, so a page of 20 characters is enough.
  const int16_t r0 = LeeIndicador(QStringLiteral("UTM"), ano, Lectura::Sii, true, page);
  if (r0 != kIndLeido) return r0;
  page = BrUniforme(page);
  const int t = Busca(page, QStringLiteral("En la siguiente tabla se presenta para los meses del ") + QString::number(ano),
                      0, Qt::CaseSensitive);
  if (t < 0) {
    MsgExclama(QStringLiteral("No existe la página con los datos de IPCs del año ") + QString::number(ano));
    return kIndSinPagina;
  }
  int tabla = static_cast<int>(page.indexOf(QLatin1String("<table "), t, Qt::CaseInsensitive));
  // Without a '<table ' after the sentence the rows are counted from the page start.
  if (tabla < 0) tabla = 0;
  bool alguno = false;
  // Table rows 3 to 14 are months 1 to 12, rows 1 and 2 are not read; example: row 5 is month 3.
  for (int r = 3; r <= 14; ++r) {
    const int m = r - 2;
    meses[m] = UtmMesRec{};
    const QString tr = XmlTagValue(page, QStringLiteral("tr"), r, tabla + 1);
    // A row that does not name its month is skipped, leaving that month not found rather than
    // shifting values.
    if (tr.trimmed().isEmpty() || Busca(tr, NomMes(m), 0, Qt::CaseInsensitive) < 0) continue;
    const QString c = Celda(tr, QStringLiteral("td"), 1);
    if (CeldaVacia(c)) continue;
    // The first td is taken as the month's UTM, rounded to a whole number.
    meses[m].UtmMes = EnteroCercano(NumSii(c));
    meses[m].Encontrado = true;
    alguno = true;
  }
  if (alguno) return kIndLeido;
  MsgExclama(QStringLiteral("No se encontraron datos de IPCs o UTMs para el año ") + QString::number(ano));
  return kIndSinDatos;
}

int16_t SII_FactoresAct(int ano, FactoresArr& meses) {
  // Years before 2013 are refused before any page is read.
  if (ano < 2013) return kIndAnoAntiguo;
  QString page;
  const int16_t r0 = LeeIndicador(QStringLiteral("FCORM"), ano, Lectura::Sii, true, page);
  if (r0 != kIndLeido) return r0;
  // Blank runs are narrowed so the long heading matches: three become one, then two become one, so
  // runs up to four end as a single blank.
  page.replace(QStringLiteral("   "), QStringLiteral(" "));
  page.replace(QStringLiteral("  "), QStringLiteral(" "));
  const QString anoTxt = QString::number(ano);
  const int t = Busca(page,
                      QStringLiteral("Porcentajes de Actualización Corrección Monetaria (Término de Giro), Año ") + anoTxt,
                      0, Qt::CaseInsensitive);
  if (t < 0) {
    MsgExclama(QStringLiteral("No existe la página de 'Corrección Monetaria Mensual' para el año ") + anoTxt);
    return kIndSinPagina;
  }
  const int tabla = static_cast<int>(
      page.indexOf(QLatin1String("<table class='table table-hover table-bordered'>"), t, Qt::CaseInsensitive));
  // The body of the first table of that class after the heading; without either there is no factor
  // table for the year.
  const int cuerpo = tabla < 0 ? -1 : static_cast<int>(page.indexOf(QLatin1String("<tbody>"), tabla, Qt::CaseInsensitive));
  if (cuerpo < 0) {
    MsgExclama(
        QStringLiteral("No existe la información de 'Factores de Actualización Directos' para el año ") +
        anoTxt);
    return kIndSinPagina;
  }
  int cols = 0;
  bool alguno = false;
  // Rows 1 to 13 fill meses[0] to meses[12]. Row 1 sets cols to its number of filled cells (at
  // most 12) and every row reads its cols-th td; example: 5 filled cells make cols 5, and rows 7
  // to 13 are skipped since k - 1 exceeds 5.
  for (int k = 1; k <= 13; ++k) {
    FactorActRec& e = meses[k - 1];
    e = FactorActRec{};
    const QString tr = XmlTagValue(page, QStringLiteral("tr"), k, cuerpo + 1);
    if (tr.trimmed().isEmpty() || (cols != 0 && k - 1 > cols)) continue;
    if (k == 1) {
      while (cols < 12 && !Celda(tr, QStringLiteral("td"), cols + 1).trimmed().isEmpty()) ++cols;
    } else if (Busca(Celda(tr, QStringLiteral("th"), 1), NomMes(k - 1), 0, Qt::CaseInsensitive) < 0) {
      continue;
    }
    if (cols == 0) continue;
    QString c = Celda(tr, QStringLiteral("td"), cols).trimmed();
    if (c.isEmpty()) continue;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    // The cell is a percentage: '2,5' becomes 2.5 and the factor 1.025; a negative percentage
    // gives a raw factor below 1, which is applied as 1.
    e.FactorBruto = 1 + ValTexto(c) / 100;
    e.FactorAplicado = e.FactorBruto < 1 ? 1 : e.FactorBruto;
    e.Encontrado = true;
    alguno = true;
  }
  if (alguno) return kIndLeido;
  MsgExclama(QStringLiteral("No se encontraron 'Factores de Actualización Directos' para el año ") + anoTxt);
  return kIndSinDatos;
}

// ---------------------------------------------------------------- Previred

int Previred_ChkMesPagina(double fecha, QString& page, const QString& extra, bool msg) {
  // page is the caller's, so the blanks put for non-breaking space entities stay for the searches
  // that follow.
  page.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "), Qt::CaseInsensitive);
  // The heading is searched case-sensitively and without Busca, so it matches only as written
  // here.
  const int h = static_cast<int>(page.indexOf(QLatin1String(">Indicadores Previsionales</h1>")));
  if (h < 0) {
    if (msg)
      MsgExclama(QStringLiteral("Error al tratar de leer la información.") + kCrLf +
            QStringLiteral("Utilice el link de abajo para abrir la página de Previred, obtener los datos e ingresarlos en "
                           "forma manual."));
    return 0;
  }
  // The month label must lie inside the first table body after the heading, since the search below
  // runs only in page.left(fin).
  const int fin = static_cast<int>(page.indexOf(QLatin1String("</tbody>"), h, Qt::CaseInsensitive));
  if (fin < 0) return 0;
  const QDate d = FechaDeSerial(fecha);
  // Example: a fecha in March 2024 gives the month name, a blank and 2024, searched as
  // '(Remuneraciones ' + that + ')'.
  const QString mesAno = NomMes(d.month()) + QLatin1Char(' ') + QString::number(d.year());
  const int m = Busca(page.left(fin), QStringLiteral("(Remuneraciones ") + mesAno + QLatin1Char(')'), h,
                      Qt::CaseInsensitive);
  // One past the body's end is returned so that 0 always means failure; PaginaPrevired subtracts 1
  // again.
  if (m >= 0) return fin + 1;
  if (msg) {
    const QDate hoy = QDate::currentDate();
    // The day-15 hint is added only when the month asked is the current one.
    MsgExclama(QStringLiteral("La página de Previred no tiene datos para ") + mesAno +
          (hoy.year() == d.year() && hoy.month() == d.month()
               ? QStringLiteral(", deberían estar disponibles después del día 15.")
               : QString()) +
          kCrLf + extra);
  }
  return 0;
}

QString Previred_LimpiaNum(const QString& text, bool tomaStrong) {
  // With tomaStrong the number comes from the cell's first strong element. Example: '10,58%' gives
  // '10.58', and '$ 1.234' gives ' 1234', which ValTexto reads as 1234.
  QString s = tomaStrong ? XmlTagValue(text, QStringLiteral("strong"), 1, 0) : text;
  s.remove(QStringLiteral("&nbsp;"), Qt::CaseInsensitive);
  s.remove(QLatin1Char('.'));
  s.replace(QLatin1Char(','), QLatin1Char('.'));
  s.remove(QLatin1Char('$'));
  s.remove(QLatin1Char('%'));
  return s;
}

namespace {
// The page of a Previred key checked for the month; the place where its data
// start (0-based) or -1.
int PaginaPrevired(const QString& clave, double fecha, const QString& extra, bool msg, QString& page) {
  // Previred pages are read without a year and need 1000 characters.
  if (LeeIndicador(clave, 0, Lectura::Previred, msg, page) != kIndLeido) return -1;
  // Previred_ChkMesPagina's 0 becomes -1 and its one-past-end becomes the 0-based place of the
  // body's end, from which the section titles are searched.
  return Previred_ChkMesPagina(fecha, page, extra, msg) - 1;
}
// The log line goes to the log, and the whole page to the debug trace under the given code.
void FallaLectura(const QString& log, const QString& traza, const QString& page) {
  WriteLogMes(log);
  DbgTrace(traza + QStringLiteral(": [") + page + QLatin1Char(']'));
}
}  // namespace

bool Previred_RentasMinImp(double fecha, int32_t& imm, int32_t& imm18, const QString& extra, bool msg) {
  QString page;
  const int pos = PaginaPrevired(QStringLiteral("IMM"), fecha, extra, msg, page);
  if (pos < 0) return false;
  // The title starts with an accented letter, so Busca's two writings matter here.
  const QString titulo = QStringLiteral("ÍNIMAS IMPONIBLES</strong></td>");
  const int t = Busca(page, titulo, pos, Qt::CaseInsensitive);
  if (t < 0) {
    FallaLectura(QStringLiteral("Previred_RentasMinImp: no se encontró '") + titulo + QLatin1Char('\''),
                 QStringLiteral("226"), page);
    return false;
  }
  const int finTabla = static_cast<int>(page.indexOf(QLatin1String("</table>"), t, Qt::CaseInsensitive));
  if (finTabla < 0) return false;
  int desde = static_cast<int>(page.indexOf(QLatin1String("<tr>"), t, Qt::CaseInsensitive));
  if (desde < 0 || desde > finTabla) return false;
  int leidos = 0;
  // At most three rows are looked at, stopping as soon as both values are in; rows naming neither
  // are passed over.
  for (int i = 0; i < 3 && leidos < 2; ++i) {
    int fin = -1;
    const QString tr = Elemento(page, QStringLiteral("tr"), desde, finTabla, fin);
    if (fin < 0) break;
    // Each next row is searched from where the last one ended.
    desde = fin;
    const QString rotulo = Celda(tr, QStringLiteral("td"), 1);
    // The amount comes from the strong element of the second cell, cleaned and rounded.
    const int32_t v = EnteroCercano(ValTexto(Previred_LimpiaNum(Celda(tr, QStringLiteral("td"), 2), true)));
    // A row naming both words fills imm, since that test comes first.
    if (rotulo.contains(QLatin1String("Dependientes"), Qt::CaseInsensitive)) {
      imm = v;
      ++leidos;
    } else if (rotulo.contains(QLatin1String("Menores"), Qt::CaseInsensitive)) {
      imm18 = v;
      ++leidos;
    }
  }
  // Both values are required; imm or imm18 may already be set when false is returned.
  return leidos == 2;
}

bool Previred_TasasAFP(double fecha, std::vector<TasaAfpPrevRec>& t, const QString& extra, bool msg) {
  // Names are cleared first because the first empty name ends the results for UpdIndicadoresWeb.
  for (auto& e : t) e.NombreAfp.clear();
  QString page;
  // An empty extra is replaced by the section's name for the no-data message.
  const int pos = PaginaPrevired(QStringLiteral("CAFP"), fecha, extra.isEmpty() ? QStringLiteral("Tasas AFP") : extra,
                                 msg, page);
  if (pos < 0) return false;
  const QString titulo = QStringLiteral("<strong>TASA COTIZACIÓN OBLIGATORIO AFP</strong>");
  const int ti = Busca(page, titulo, pos, Qt::CaseInsensitive);
  if (ti < 0) {
    FallaLectura(QStringLiteral("Previred_TasasAFP: no se encontró '") + titulo + QLatin1Char('\''),
                 QStringLiteral("139"), page);
    return false;
  }
  const int finTabla = static_cast<int>(page.indexOf(QLatin1String("</table>"), ti, Qt::CaseInsensitive));
  if (finTabla < 0) return false;
  // The rate rows follow the 'TASA AFP' header, which must sit inside the same table.
  const int enc =
      static_cast<int>(page.left(finTabla).indexOf(QLatin1String("<strong>TASA AFP</strong>"), ti, Qt::CaseInsensitive));
  if (enc < 0) return false;
  int desde = static_cast<int>(page.indexOf(QLatin1String("<tr>"), enc, Qt::CaseInsensitive));
  if (desde < 0 || desde > finTabla) return false;
  size_t n = 0;
  // At most t.size() rows are read; rows with an empty first cell are skipped but still count
  // toward that limit, and results are packed from t[0].
  for (size_t filas = 0; filas < t.size(); ++filas) {
    int fin = -1;
    const QString tr = Elemento(page, QStringLiteral("tr"), desde, finTabla, fin);
    if (fin < 0) break;
    desde = fin;
    // DeUtf8 turns the one-byte-per-character cell back into its accented text.
    const QString nombre = DeUtf8(Celda(tr, QStringLiteral("td"), 1)).trimmed();
    if (nombre.isEmpty()) continue;
    t[n].NombreAfp = nombre;
    // Percentages become fractions: '11,44' reads 11.44 and is stored as 0.1144.
    t[n].TasaTotal = static_cast<float>(ValTexto(Previred_LimpiaNum(Celda(tr, QStringLiteral("td"), 2), true)) / 100);
    t[n].TasaSis = static_cast<float>(ValTexto(Previred_LimpiaNum(Celda(tr, QStringLiteral("td"), 3), true)) / 100);
    ++n;
  }
  // One AFP read is enough for true.
  return n > 0;
}

bool Previred_AsigFamWeb(double fecha, TramosAsigFamArr& t, const QString& extra, bool msg) {
  // Slots 1 to 4 are filled below; t[0] stays as this reset leaves it.
  t = TramosAsigFamArr{};
  QString page;
  const int pos = PaginaPrevired(QStringLiteral("AFAM"), fecha,
                                 extra.isEmpty() ? QStringLiteral("Tramos Asignación Familiar") : extra, msg, page);
  if (pos < 0) {
    DbgTrace(QStringLiteral("213: Previred_AsigFam [") + page + QLatin1Char(']'));
    return false;
  }
  const QString titulo = QStringLiteral("<strong>ASIGNACIÓN FAMILIAR</strong>");
  const int ti = Busca(page, titulo, pos, Qt::CaseInsensitive);
  if (ti < 0) {
    FallaLectura(QStringLiteral("225: Previred_AsigFam: no se encontró '<strong>ASIGNACIÓN FAMILIAR</strong>' [") +
                     FormaUtf8(titulo) + QLatin1Char(']'),
                 QStringLiteral("226"), page);
    return false;
  }
  const int finTabla = static_cast<int>(page.indexOf(QLatin1String("</table>"), ti, Qt::CaseInsensitive));
  if (finTabla < 0) {
    FallaLectura(QStringLiteral("232: Previred_AsigFam: no se encontró fin de tabla."), QStringLiteral("233"), page);
    return false;
  }
  const int monto =
      static_cast<int>(page.left(finTabla).indexOf(QLatin1String("<strong>MONTO</strong>"), ti, Qt::CaseInsensitive));
  if (monto < 0) {
    FallaLectura(QStringLiteral("241: Previred_AsigFam: no se encontró '<strong>MONTO</strong>'"), QStringLiteral("242"),
                 page);
    return false;
  }
  int desde = static_cast<int>(page.indexOf(QLatin1String("<tr>"), monto, Qt::CaseInsensitive));
  if (desde < 0 || desde > finTabla) {
    FallaLectura(QStringLiteral("248: Previred_AsigFam: no se encontró '<tr>'"), QStringLiteral("249"), page);
    return false;
  }
  int leidos = 0;
  // Four brackets are expected in consecutive rows after the MONTO header.
  for (int i = 1; i <= 4; ++i) {
    int fin = -1;
    QString tr = Elemento(page, QStringLiteral("tr"), desde, finTabla, fin);
    if (fin < 0) {
      FallaLectura(QStringLiteral("261: Previred_AsigFam: no se encontró '<tr>', d=") + QString::number(i),
                   QStringLiteral("262"), page);
      break;
    }
    desde = fin;
    // Points and commas are removed from the whole row, so amounts read as whole numbers: '$1.234'
    // reads 1234.
    tr.remove(QLatin1Char('.'));
    tr.remove(QLatin1Char(','));
    TramoAsigFamRec& e = t[i];
    e.NumTramo = static_cast<uint8_t>(EnteroCercano(ValTexto(Celda(tr, QStringLiteral("td"), 1).trimmed())));
    QString m = XmlTagValue(Celda(tr, QStringLiteral("td"), 2), QStringLiteral("strong"), 1, 0).trimmed();
    m.remove(QLatin1Char('$'));
    e.Monto = EnteroCercano(ValTexto(m));
    const QString rango = XmlTagValue(Celda(tr, QStringLiteral("td"), 3), QStringLiteral("strong"), 1, 0).trimmed();
    const qsizetype p1 = rango.indexOf(QLatin1Char('$'));
    // A row without '$' in its range cell keeps NumTramo and Monto but is not counted.
    if (p1 < 0) continue;
    const double n1 = ValTexto(rango.mid(p1 + 1));
    // Bracket 1 reads only an upper limit and bracket 4 only a lower one; the others read two
    // amounts, each after its own '$', e.g. '$ 500 ... $ 800' gives 500 and 800.
    if (e.NumTramo == 1) {
      e.RentaHasta = EnteroCercano(n1);
    } else if (e.NumTramo == 4) {
      e.RentaDesde = EnteroCercano(n1);
    } else {
      e.RentaDesde = EnteroCercano(n1);
      const qsizetype p2 = rango.indexOf(QLatin1Char('$'), p1 + 1);
      if (p2 >= 0) e.RentaHasta = EnteroCercano(ValTexto(rango.mid(p2 + 1)));
    }
    ++leidos;
  }
  return leidos == 4;
}

// ---------------------------------------------------------------- Suseso

bool Suseso_AsigFamWeb(int32_t anoMes, TramosAsigFamArr& t, const QString& /*extra*/, bool msg) {
  t = TramosAsigFamArr{};
  QString page;
  // Read with the Previred length rule and no year, and without the month check of the Previred
  // pages, since the rows carry their own dates.
  if (LeeIndicador(QStringLiteral("AFAM2"), 0, Lectura::Previred, msg, page) != kIndLeido) return false;
  const QString clase = QStringLiteral("class=\"table table-bordered\"");
  const int c = static_cast<int>(page.indexOf(clase, 0, Qt::CaseInsensitive));
  if (c < 0) {
    FallaLectura(QStringLiteral("359: Suseso_AsigFam: no se encontró '") + clase + QLatin1Char('\''),
                 QStringLiteral("360"), page);
    return false;
  }
  const int finTabla = static_cast<int>(page.indexOf(QLatin1String("</table>"), c, Qt::CaseInsensitive));
  if (finTabla < 0) {
    FallaLectura(QStringLiteral("366: Suseso_AsigFam: no se encontró fin de tabla."), QStringLiteral("367"), page);
    return false;
  }
  // The table's rows, headings first.
  QStringList filas;
  // All rows up to the table's end are gathered first so the brackets can be reached by index.
  for (int desde = c, fin = 0;;) {
    const QString tr = Elemento(page, QStringLiteral("tr"), desde, finTabla, fin);
    if (fin < 0) break;
    filas << tr;
    desde = fin;
  }
  const auto valor = [](const QString& tr, int n) {
    return XmlTagOrText(Celda(tr, QStringLiteral("td"), n), QStringLiteral("span")).trimmed();
  };
  const auto mesDe = [](double serial) {
    const QDate d = FechaDeSerial(serial);
    // Example: a day in March 2024 gives 202403, comparable with anoMes.
    return static_cast<long>(d.year()) * 100 + d.month();
  };
  int primera = -1;
  // From index 2, every fourth row starts a period of four bracket rows; in that first row cells 3
  // and 4 hold the start and end dates, and its bracket cells sit four places later than in the
  // three rows after it.
  for (int f = 2; f < filas.size(); f += 4) {
    const QString& tr = filas[f];
    if (tr.size() < 2) return false;
    const double ini = ParseFechaTxt(valor(tr, 3), QStringLiteral("dmy"));
    // A date that does not parse (serial under 1000) ends the search with false rather than
    // skipping the period.
    if (ini < 1000) return false;
    long ultimo;
    const QString finTxt = valor(tr, 4);
    if (finTxt.isEmpty()) {
      // A period without an end date is taken to last until the month 500 days from today.
      ultimo = mesDe(static_cast<double>(HoySerial() + 500));
    } else {
      const double f2 = ParseFechaTxt(finTxt, QStringLiteral("dmy"));
      if (f2 < 1000) return false;
      ultimo = mesDe(f2);
    }
    // The first period whose months contain anoMes is used; example: a start of 01/07/2023 with no
    // end covers 202307 onwards.
    if (mesDe(ini) <= anoMes && anoMes <= ultimo) {
      primera = f;
      break;
    }
  }
  if (primera < 0) return false;
  int leidos = 0;
  for (int i = 1; i <= 4; ++i) {
    if (primera + i - 1 >= filas.size()) {
      FallaLectura(QStringLiteral("261: Suseso_AsigFam: no se encontró '<tr>', d=") + QString::number(i),
                   QStringLiteral("262"), page);
      break;
    }
    QString tr = filas[primera + i - 1];
    tr.remove(QLatin1Char('.'));
    tr.remove(QLatin1Char(','));
    const int s = i == 1 ? 4 : 0;
    TramoAsigFamRec& e = t[i];
    const int32_t num = EnteroCercano(ValTexto(valor(tr, s + 5)));
    e.NumTramo = static_cast<uint8_t>(num);
    e.Monto = EnteroCercano(ValTexto(valor(tr, s + 3)));
    // RentaDesde is stored one below the page's figure: 501 on the page is kept as 500.
    e.RentaDesde = EnteroCercano(ValTexto(valor(tr, s + 1))) - 1;
    e.RentaHasta = EnteroCercano(ValTexto(valor(tr, s + 2)));
    // A bracket number out of order stops the reading after its values were already written into
    // t[i].
    if (num != i) break;
    ++leidos;
  }
  // All four brackets are needed for true.
  return leidos == 4;
}

void InstallIndicadoresWeb() {
  // The readers are put into gPreviredAsigFam and gSusesoAsigFam, so calls through those pointers
  // reach them only after this runs.
  gPreviredAsigFam = Previred_AsigFamWeb;
  gSusesoAsigFam = Suseso_AsigFamWeb;
}

// ---------------------------------------------------------------- plausibility

QString ChkIndicadorWeb(const QString& nombre, const QString& col, long anoMes, double valor) {
  // UF is shown with 2 decimals, every other column as whole numbers.
  const int dec = col == QLatin1String("ValorUF") ? 2 : 0;
  // Months as a running count: 202403 gives 2024 * 12 + 3 = 24291, so differences across years
  // come out in months.
  const auto meses = [](long m) { return (m / 100) * 12 + m % 100; };
  // Only other months with a value above 100 in the same column are compared; col goes into the
  // SQL text, so it must be a column of UF.
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT AnoMes, %1 FROM UF WHERE AnoMes<>? AND %1>100").arg(col),
                          {QVariant(static_cast<qlonglong>(anoMes))}, true, QStringLiteral("ChkIndicadorWeb"));
  if (!rs) return QString();
  long ref = 0;
  double conocido = 0;
  while (!rs->Eof()) {
    const long m = FldVal(rs, 0).toLongLong();
    // The nearest stored month wins; on a tie the first one returned stays.
    if (ref == 0 || std::abs(meses(m) - meses(anoMes)) < std::abs(meses(ref) - meses(anoMes))) {
      ref = m;
      conocido = FldVal(rs, 1).toDouble();
    }
    rs->MoveNext();
  }
  CloseRs(rs);
  // With nothing to compare against the value is accepted.
  if (ref == 0 || conocido <= 0) return QString();
  const long distancia = std::abs(meses(ref) - meses(anoMes));
  // The band grows 20 % per started year of distance: 1 to 12 months give 20 %, 13 to 24 give 40
  // %. Example: a UF of 36000 two months away accepts 28800 to 43200.
  const double banda = 0.2 * static_cast<double>(std::max(1L, (distancia + 11) / 12));  // a year more, 20 % more
  // An empty text means accepted; otherwise the message returned tells why the value is dropped.
  if (valor >= conocido * (1 - banda) && valor <= conocido * (1 + banda)) return QString();
  return QStringLiteral("La ") + nombre + QStringLiteral(" de ") + FmtAnoMes(anoMes, 1) +
         QStringLiteral(" obtenida de internet (") + FmtMontoPayroll(valor, dec) + QStringLiteral(") se aleja en más de un ") +
         QString::number(std::lround(banda * 100)) + QStringLiteral(" % de la de ") + FmtAnoMes(ref, 1) +
         QStringLiteral(" (") + FmtMontoPayroll(conocido, dec) +
         QStringLiteral("), por lo que no se usa.\r\nVerifique el valor e ingréselo directamente.");
}

// ---------------------------------------------------------------- month close

bool UpdIndicadoresWeb(long anoMes) {
  // All reads below form one action, so a dead connection stops the later reads and warns once.
  LecturaIndicadores lectura;
  const int ano = static_cast<int>(anoMes / 100), mes = static_cast<int>(anoMes % 100);
  const int32_t m = static_cast<int32_t>(anoMes);
  // The month's first day as serial; the Previred readers check their page's month against it.
  const double fecha = static_cast<double>(DiaSerial(ano, mes, 1));
  // Everything is read first; what is stored is then written in one transaction.
  double uf = ValorUFMes(m, 0);
  // A -1 from ValorUFMes is taken as no UF row for the month, choosing between INSERT and UPDATE
  // below.
  const bool hayFila = uf != -1;
  int32_t utm = static_cast<int32_t>(std::llround(ValorUTMMes(m, 0)));
  int32_t imm = ValorIMMMes(m, 0, false), imm18 = ValorIMMMes(m, 0, true);
  bool cambio = false, cambioUtm = false;
  const bool hayServicio = ParamWsUrl().isValid();
  if (!hayServicio && (uf <= 100 || utm <= 100))
    WriteLogMes(QStringLiteral("UpdIndicadoresWeb: sin dirección del servicio de parámetros; no se piden la UF ni la "
                               "UTM de ") +
                QString::number(anoMes));
  // A fetched value out of all proportion is told and left out.
  const auto plausible = [anoMes](const QString& nombre, double v) {
    const QString msg = ChkIndicadorWeb(nombre, QStringLiteral("Valor") + nombre, anoMes, v);
    if (msg.isEmpty()) return true;
    WriteLogMes(QStringLiteral("UpdIndicadoresWeb: ") + QString(msg).replace(QLatin1String("\r\n"), QLatin1String(" ")));
    MsgAviso(msg, MsgStyle::Exclamation);
    return false;
  };
  // Only a missing value (100 or less) is fetched, so a stored value is never replaced.
  if (uf <= 100 && hayServicio) {
    const double leido = GetParamWsValor(QStringLiteral("UF"), ano, mes);
    if (leido > 100 && plausible(QStringLiteral("UF"), leido)) {
      uf = leido;
      cambio = true;
    }
  }
  if (utm <= 100 && hayServicio) {
    const int32_t leido = static_cast<int32_t>(std::llround(GetParamWsValor(QStringLiteral("UTM"), ano, mes)));
    if (leido > 100 && plausible(QStringLiteral("UTM"), leido)) {
      utm = leido;
      cambio = cambioUtm = true;
    }
  }
  // On a failed read both wages become -1, which entero stores as NULL.
  if (imm <= 100) {
    if (Previred_RentasMinImp(fecha, imm, imm18, QString(), false)) {
      // cambio is set only for imm above 100; imm18 alone does not count.
      if (imm > 100) cambio = true;
    } else {
      imm = imm18 = -1;
    }
  }
  // 21 slots, so at most 21 AFPs are taken from the page.
  std::vector<TasaAfpPrevRec> tasas(21);
  const bool hayTasas = Previred_TasasAFP(fecha, tasas, QString(), false);
  TramosAsigFamArr tramos{};
  // A negative source means no brackets to write; only a non-negative one reaches
  // GrabaTramosAsigFam.
  const int fuenteTramos = LeeTramosAsigFam(m, false, tramos);

  const QVariant mesV(static_cast<qlonglong>(anoMes));
  // A value is stored when above 100, else NULL.
  const auto valor = [](double v) { return v > 100 ? QVariant(v) : QVariant(QMetaType(QMetaType::Double)); };
  const auto entero = [](int32_t v) {
    return v > 100 ? QVariant(static_cast<qlonglong>(v)) : QVariant(QMetaType(QMetaType::LongLong));
  };
  GrabaTx tx;
  // A new UF row is inserted only when at least one value is known; LastDia is the month's last
  // day.
  if (!hayFila && (uf > 100 || utm > 100 || imm > 0)) {
    // Example: 202402 gives 1 March minus a day, 29 February 2024.
    const QDate ult = QDate(ano, mes, 1).addMonths(1).addDays(-1);
    tx.Exec(QStringLiteral("INSERT INTO UF ( AnoMes, LastDia, ValorUF, ValorUTM, IMM, IMM18 ) VALUES (?,?,?,?,?,?)"),
            {mesV, QVariant(static_cast<qlonglong>(DiaSerial(ano, mes, ult.day()))), valor(uf), entero(utm), entero(imm),
             entero(imm18)});
  } else if (hayFila && cambio) {
    tx.Exec(QStringLiteral("UPDATE UF SET ValorUF=?,ValorUTM=?,IMM=?,IMM18=? WHERE AnoMes=?"),
            {valor(uf), entero(utm), entero(imm), entero(imm18), mesV});
  }
  // GenImpuestosMesTx runs in the same transaction only when the UTM was fetched now.
  if (cambioUtm) GenImpuestosMesTx(tx, m, -2);
  // The AFP rates of the month before, for the AFPs the month lacks.
  tx.Exec(QStringLiteral("INSERT INTO ComisAFP ( idAFP, AnoMes, Comision, ComPens, ComSIS ) SELECT p.idAFP, ?, "
                         "p.Comision, p.ComPens, p.ComSIS FROM ComisAFP p WHERE p.AnoMes=? AND NOT EXISTS (SELECT 1 "
                         "FROM ComisAFP c WHERE c.AnoMes=? AND c.idAFP=p.idAFP)"),
          {mesV, QVariant(static_cast<qlonglong>(AnoMesAddMeses(anoMes, -1))), mesV});
  // Skipped once the transaction has failed.
  if (hayTasas && !tx.Failed()) {
    RsPtr afps = tx.Open(QStringLiteral("SELECT idAFP, AFP FROM AFP"));
    QList<QPair<qlonglong, QString>> lista;
    while (afps && !afps->Eof()) {
      lista.append({FldVal(afps, 0).toLongLong(), FldVal(afps, 1).toString().trimmed()});
      afps->MoveNext();
    }
    CloseRs(afps);
    for (const TasaAfpPrevRec& e : tasas) {
      // The first empty name ends the list, as Previred_TasasAFP packs its results from the start.
      if (e.NombreAfp.isEmpty()) break;
      const auto it = std::find_if(lista.cbegin(), lista.cend(), [&e](const QPair<qlonglong, QString>& a) {
        // Names are matched case-insensitively after trimming; an unmatched AFP keeps the copied
        // rates.
        return a.second.compare(e.NombreAfp.trimmed(), Qt::CaseInsensitive) == 0;
      });
      if (it == lista.cend()) {
        WriteLogMes(QStringLiteral("UpdIndicadoresWeb: la AFP '") + e.NombreAfp +
                    QStringLiteral("' de Previred no está en la tabla AFP; sus tasas de ") + QString::number(anoMes) +
                    QStringLiteral(" quedan como las del mes anterior."));
        continue;
      }
      // The page gives the whole rate: the mandatory 10 % is not the AFP's commission.
      const double com = RedondeaDec(static_cast<double>(e.TasaTotal) - 0.1, 4);
      const double sis = RedondeaDec(static_cast<double>(e.TasaSis), 4);
      tx.Exec(QStringLiteral("UPDATE ComisAFP SET Comision=?, ComPens=?, ComSIS=? WHERE AnoMes=? AND idAFP=?"),
              {com, com, sis, mesV, it->first});
    }
  }
  if (fuenteTramos >= 0 && !tx.Failed()) GrabaTramosAsigFam(tx, anoMes, tramos, fuenteTramos);
  // Nothing is stored unless every statement succeeded; otherwise the reason is logged, shown, and
  // false returned.
  if (!tx.Commit()) {
    WriteLogMes(QStringLiteral("UpdIndicadoresWeb: no se guardaron los indicadores de ") + QString::number(anoMes) +
                QStringLiteral(": ") + tx.FailText());
    tx.ShowFailure();
    return false;
  }
  return true;
}
