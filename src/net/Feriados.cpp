/*
 * Fetches a year's or a month's holiday list as JSON from the holiday service and replaces that
 * year's rows of Festivos. GetFeriadosWeb reads the page with ReadPage and rejects an error answer
 * found by the plain search of JsonValorTexto. It then parses the array with nlohmann::json into
 * 101 slots, adding fixed dates for a whole year. ActualizaFestivosAno calls it with mes 0 and
 * writes the dates in one GrabaTx transaction. gAnoFeriados holds the year stored, so later calls
 * in the run skip the web unless forced; FeriadosReset clears it.
 */
#include "Feriados.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QSet>

#include "AppState.h"
#include "Db.h"
#include "DialogService.h"
#include "Fechas.h"
#include "Ini.h"
#include "Log.h"
#include "Msg.h"
#include "GrabaTx.h"
#include "WebHttp.h"

namespace {

// Set only after a successful commit.
int16_t gAnoFeriados = 0;  // year last fetched in this run
constexpr int kSlots = 101;

QString TextoJson(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return QString();
  if (it->is_string()) return QString::fromStdString(it->get<std::string>()).trimmed();
  // A value that is not a string comes back as its JSON text: 5 gives "5".
  return QString::fromStdString(it->dump()).trimmed();
}

double NumeroJson(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return 0;
  if (it->is_number()) return it->get<double>();
  if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
  // A text such as "1" is read as a number; non-numeric text gives 0.
  if (it->is_string()) return QString::fromStdString(it->get<std::string>()).trimmed().toDouble();
  return 0;
}

// Accent-free lower case, for matching holiday names.
QString Plano(const QString& s) {
  // Form D splits "é" into "e" plus a combining mark, which is dropped: "Evangélicas" becomes
  // "evangelicas".
  QString d = s.normalized(QString::NormalizationForm_D);
  QString out;
  for (const QChar c : d)
    if (c.category() != QChar::Mark_NonSpacing) out += c.toLower();
  return out;
}

}  // namespace

void FeriadosReset() { gAnoFeriados = 0; }

QString FeriadosHost() {
  return ReadIniKey(gCfgFile, QStringLiteral("Feriados"), QStringLiteral("Host"),
                    QStringLiteral("https://apis.digital.gob.cl"));
}

QString JsonValorTexto(const QString& json, const QString& clave) {
  // The key must be followed directly by a colon. The value runs to the next comma, or to the next
  // closing brace without one: {"error":"x","message":"y"} gives "x" for error.
  const QString pat = QLatin1Char('"') + clave + QStringLiteral("\":");
  const qsizetype p = json.indexOf(pat);
  if (p < 0) return QString();
  const qsizetype ini = p + pat.size();
  qsizetype fin = json.indexOf(QLatin1Char(','), ini);
  if (fin < 0) fin = json.indexOf(QLatin1Char('}'), ini);
  if (fin < 0) return QString();
  QString v = json.mid(ini, fin - ini);
  if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) v = v.mid(1, v.size() - 2);
  return v;
}

int16_t GetFeriadosWeb(std::vector<RegFeriado>& feriados, int16_t ano, int16_t mes, bool bMsg) {
  const int actual = QDate::currentDate().year();
  // Years more than ten back or five ahead return 0 with no request.
  if (ano < actual - 10 || ano > actual + 5) return 0;
  QString path = QStringLiteral("/fl/feriados/") + QString::number(ano);
  // The month is two digits: mes 3 adds "/03".
  if (mes >= 1 && mes <= 12) path += QLatin1Char('/') + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
  // Cleared before the read, so every early return leaves empty slots.
  feriados.assign(kSlots, RegFeriado{});
  const QString page = ReadPage(FeriadosHost(), path, 5000);
  // Any non-empty "error" member marks an error answer, whatever the rest holds.
  if (!JsonValorTexto(page, QStringLiteral("error")).isEmpty()) {
    if (bMsg)
      MsgAviso(QStringLiteral("Error ") + JsonValorTexto(page, QStringLiteral("message")), MsgStyle::Exclamation);
    return -1;
  }
  const nlohmann::json doc = nlohmann::json::parse(page.toStdString(), nullptr, false);
  // Unparseable text, or JSON that is not an array, returns 0 silently.
  if (doc.is_discarded() || !doc.is_array()) return 0;
  int n = 0;
  QSet<int32_t> fechas;
  for (const auto& o : doc) {
    if (!o.is_object()) continue;
    // Stops at 98 entries, so the three fixed dates still fit: 98 + 3 = 101 slots.
    if (n >= kSlots - 3) break;  // room is kept for the fixed dates
    RegFeriado f;
    f.Nombre = TextoJson(o, "nombre");
    f.Comentarios = TextoJson(o, "comentarios");
    const QString fechaTxt = TextoJson(o, "fecha");
    // Only a serial above 1000 is taken as a real date.
    const double d = ParseFechaTxt(fechaTxt, QStringLiteral("ymd"));
    int y = 0, m = 0, dia = 0;
    if (d > 1000) SerialYmd(d, &y, &m, &dia);
    // An answer with a date that is not one of the year asked is
    // not the service's list: none of it is taken.
    if (d <= 1000 || y != ano) {
      const QString msg = QStringLiteral("El servicio de feriados entregó la fecha \"") + fechaTxt +
                          QStringLiteral("\", que no es una fecha válida del ") +
                          QStringLiteral("año ") + QString::number(ano) +
                          QStringLiteral(".\r\nNo se cargan los feriados.");
      WriteLogMes(QStringLiteral("GetFeriadosWeb: ") + QString(msg).replace(QLatin1String("\r\n"), QLatin1String(" ")));
      if (bMsg) MsgAviso(msg, MsgStyle::Exclamation);
      // Entries already taken are wiped, so a rejected answer leaves nothing partial.
      feriados.assign(kSlots, RegFeriado{});
      return -1;
    }
    f.Fecha = static_cast<int32_t>(d);
    f.Irrenunciable = NumeroJson(o, "irrenunciable") != 0;
    // "Civil" in any case gives 1; any other or missing tipo gives 2.
    f.Tipo = TextoJson(o, "tipo").compare(QStringLiteral("Civil"), Qt::CaseInsensitive) == 0 ? 1 : 2;
    // The first entry for a date is kept; later ones with the same date are skipped.
    if (f.Fecha > 0 && fechas.contains(f.Fecha)) continue;  // each date once
    fechas.insert(f.Fecha);
    feriados[n++] = f;
  }
  // Month lists and empty years get no fixed dates.
  if (mes != 0 || n == 0) return static_cast<int16_t>(n);
  // Fixed holidays, added when the service lacks them (by date or by name:
  // 31 October moves to a Friday in some years).
  struct Fijo {
    int m, d;
    const char* nombre;
    const char* clave;
    uint8_t tipo;
  };
  static const Fijo kFijos[] = {{5, 21, "Glorias navales", "naval", 1},
                                {10, 31, "Día de las Iglesias Evangélicas y Protestantes", "evangelic", 2},
                                {11, 1, "Día de Todos los Santos", "todos los santos", 2}};
  for (const Fijo& fj : kFijos) {
    const int32_t fecha = static_cast<int32_t>(DiaSerial(ano, fj.m, fj.d));
    bool esta = fechas.contains(fecha);
    // Also counted as present when a fetched name holds the key, so a date the service moved is
    // not added twice.
    for (int i = 0; i < n && !esta; ++i) esta = Plano(feriados[i].Nombre).contains(QLatin1String(fj.clave));
    if (esta) continue;
    RegFeriado f;
    f.Nombre = QString::fromUtf8(fj.nombre);
    f.Fecha = fecha;
    f.Tipo = fj.tipo;
    fechas.insert(fecha);
    feriados[n++] = f;
  }
  return static_cast<int16_t>(n);
}

int16_t ActualizaFestivosAno(int16_t ano, int32_t& ultFecha, bool forzar) {
  // The year already stored in this run is not fetched again unless forced.
  if (ano == gAnoFeriados && !forzar) return 0;
  std::vector<RegFeriado> f;
  // forzar also decides whether messages are shown.
  const int16_t n = GetFeriadosWeb(f, ano, 0, forzar);
  // 0 or -1 returns before the transaction, leaving Festivos untouched.
  if (n <= 0) return n;
  GrabaTx tx(gDbConn, QStringLiteral("festivos"));
  if (!tx.Started()) return -1;
  // The whole year, 1 January through 31 December inclusive, is cleared before the inserts.
  tx.Exec(QStringLiteral("DELETE FROM Festivos WHERE Fecha BETWEEN ? And ?"),
          {static_cast<qlonglong>(DiaSerial(ano, 1, 1)), static_cast<qlonglong>(DiaSerial(ano, 12, 31))});
  int32_t ult = -111;
  int16_t guardados = 0;
  for (int i = 0; i < n && !tx.Failed(); ++i) {
    // Empty slots are skipped.
    if (f[i].Fecha <= 1000) continue;
    tx.Exec(QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (?)"), {f[i].Fecha});
    ult = std::max(ult, f[i].Fecha);
    ++guardados;
  }
  // Rollback keeps the old rows; the failing SQL is shown only when forced.
  if (tx.Failed()) {
    tx.Rollback();
    if (forzar) tx.ShowFailureSql();
    WriteLogMes(QStringLiteral("ActualizaFestivosAno: no se pudieron guardar los feriados de ") + QString::number(ano));
    return -1;
  }
  if (!tx.Commit()) return -1;
  // ultFecha and gAnoFeriados change only after the commit succeeds.
  ultFecha = ult;
  gAnoFeriados = ano;
  return guardados;
}
