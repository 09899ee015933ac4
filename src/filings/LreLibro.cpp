/*
 * Expands a compact column list into the book's 147 columns, keeps the book as rows of texts,
 * converts between cell texts and amounts, and writes the month's file. LreColTable turns the
 * definition into captions and codes, and the constructor copies them into the two fixed rows.
 * Encabezado and FindColByCode both read row 1 as it stands, so they see what SetCodigosMalos puts
 * there. Cells hold only text: Suma reads a cell with LreValor and stores the sum back through
 * LreNum. LreEscribeArchivo hands the header and the employee rows to PrevArchivo as ';'-separated
 * records.
 */
#include "LreLibro.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "PrevArchivo.h"
#include "PrevHelpers.h"
#include "Rut.h"

namespace {
// The columns in file order; an empty entry stands for a run of ten union
// columns (captions numbered 1 to 10, codes from 1171 or from 3171).
struct ColDef {
  QString caption;
  QString codigo;
};
// Built once, on the first call. The 127 coded entries plus the two runs of ten must come to
// exactly kLreCols, because LreColTable fills a std::array of that size by position. That layout
// puts 2161 in column 64 and 3166 and 3167 in columns 104 and 105, the positions SetCodigosMalos
// writes to.
const std::vector<ColDef>& Definicion() {
  static const std::vector<ColDef> defs = {
    {QStringLiteral("Rut trabajador"), QStringLiteral("1101")},
    {QStringLiteral("Fecha inicio contrato"), QStringLiteral("1102")},
    {QStringLiteral("Fecha término de contrato"), QStringLiteral("1103")},
    {QStringLiteral("Causal término de contrato"), QStringLiteral("1104")},
    {QStringLiteral("Región prestación de servicios"), QStringLiteral("1105")},
    {QStringLiteral("Comuna prestación de servicios"), QStringLiteral("1106")},
    {QStringLiteral("Tipo impuesto a la renta"), QStringLiteral("1170")},
    {QStringLiteral("Técnico extranjero exención cot. previsionales"), QStringLiteral("1146")},
    {QStringLiteral("Código tipo de jornada"), QStringLiteral("1107")},
    {QStringLiteral("Persona con Discapacidad - Pensionado por Invalidez"), QStringLiteral("1108")},
    {QStringLiteral("Pensionado por vejez"), QStringLiteral("1109")},
    {QStringLiteral("AFP"), QStringLiteral("1141")},
    {QStringLiteral("IPS (ExINP)"), QStringLiteral("1142")},
    {QStringLiteral("FONASA - ISAPRE"), QStringLiteral("1143")},
    {QStringLiteral("AFC"), QStringLiteral("1151")},
    {QStringLiteral("CCAF"), QStringLiteral("1110")},
    {QStringLiteral("Org. administrador ley 16.744 {Mutual}"), QStringLiteral("1152")},
    {QStringLiteral("Nro cargas familiares legales autorizadas"), QStringLiteral("1111")},
    {QStringLiteral("Nro de cargas familiares maternales"), QStringLiteral("1112")},
    {QStringLiteral("Nro de cargas familiares invalidez"), QStringLiteral("1113")},
    {QStringLiteral("Tramo asignación familiar"), QStringLiteral("1114")},
    // Rut org sindical 1 to 10
    {},
    {QStringLiteral("Nro días trabajados en el mes"), QStringLiteral("1115")},
    {QStringLiteral("Nro días de licencia médica en el mes"), QStringLiteral("1116")},
    {QStringLiteral("Nro días de vacaciones en el mes"), QStringLiteral("1117")},
    {QStringLiteral("Subsidio trabajador joven"), QStringLiteral("1118")},
    {QStringLiteral("Puesto Trabajo Pesado"), QStringLiteral("1154")},
    {QStringLiteral("APVI"), QStringLiteral("1155")},
    {QStringLiteral("APVC"), QStringLiteral("1157")},
    {QStringLiteral("Indemnización a todo evento"), QStringLiteral("1131")},
    {QStringLiteral("Tasa indemnización a todo evento"), QStringLiteral("1132")},
    {QStringLiteral("Sueldo"), QStringLiteral("2101")},
    {QStringLiteral("Sobresueldo"), QStringLiteral("2102")},
    {QStringLiteral("Comisiones {mensual}"), QStringLiteral("2103")},
    {QStringLiteral("Semana corrida {mensual}"), QStringLiteral("2104")},
    {QStringLiteral("Participación {mensual}"), QStringLiteral("2105")},
    {QStringLiteral("Gratificación {mensual}"), QStringLiteral("2106")},
    {QStringLiteral("Recargo 30% día domingo"), QStringLiteral("2107")},
    {QStringLiteral("Remun. variable pagada en vacaciones"), QStringLiteral("2108")},
    {QStringLiteral("Remun. variable pagada en clausura"), QStringLiteral("2109")},
    {QStringLiteral("Aguinaldo"), QStringLiteral("2110")},
    {QStringLiteral("Bonos u otras remun. fijas mensuales"), QStringLiteral("2111")},
    {QStringLiteral("Tratos {mensual}"), QStringLiteral("2112")},
    {QStringLiteral("Bonos u otras remun. variables mensuales o superiores a un mes"), QStringLiteral("2113")},
    {QStringLiteral("Ejercicio opción no pactada en contrato"), QStringLiteral("2114")},
    {QStringLiteral("Beneficios en especie constitutivos de remun"), QStringLiteral("2115")},
    {QStringLiteral("Remuneraciones bimestrales"), QStringLiteral("2116")},
    {QStringLiteral("Remuneraciones trimestrales"), QStringLiteral("2117")},
    {QStringLiteral("Remuneraciones cuatrimestral"), QStringLiteral("2118")},
    {QStringLiteral("Remuneraciones semestrales"), QStringLiteral("2119")},
    {QStringLiteral("Remuneraciones anuales"), QStringLiteral("2120")},
    {QStringLiteral("Participación anual"), QStringLiteral("2121")},
    {QStringLiteral("Gratificación anual"), QStringLiteral("2122")},
    {QStringLiteral("Otras remuneraciones superiores a un mes"), QStringLiteral("2123")},
    {QStringLiteral("Pago por horas de trabajo sindical"), QStringLiteral("2124")},
    {QStringLiteral("Sueldo empresarial "), QStringLiteral("2161")},
    {QStringLiteral("Subsidio por incapacidad laboral por licencia médica"), QStringLiteral("2201")},
    {QStringLiteral("Beca de estudio"), QStringLiteral("2202")},
    {QStringLiteral("Gratificaciones de zona"), QStringLiteral("2203")},
    {QStringLiteral("Otros ingresos no constitutivos de renta"), QStringLiteral("2204")},
    {QStringLiteral("Colación {mensual}"), QStringLiteral("2301")},
    {QStringLiteral("Movilización {mensual}"), QStringLiteral("2302")},
    {QStringLiteral("Viáticos {mensual}"), QStringLiteral("2303")},
    {QStringLiteral("Asignación de pérdida de caja"), QStringLiteral("2304")},
    {QStringLiteral("Asignación de desgaste herramienta"), QStringLiteral("2305")},
    {QStringLiteral("Asignación familiar legal"), QStringLiteral("2311")},
    {QStringLiteral("Gastos por causa del trabajo {Art 41 CdT} y gastos de representación (Art. 42 Nº1 LIR)"), QStringLiteral("2306")},
    {QStringLiteral("Gastos por cambio de residencia {Art 53}"), QStringLiteral("2307")},
    {QStringLiteral("Sala cuna {Art 203)"), QStringLiteral("2308")},
    {QStringLiteral("Asignación trabajo a distancia o teletrabajo"), QStringLiteral("2309")},
    {QStringLiteral("Depósito convenido hasta UF 900"), QStringLiteral("2347")},
    {QStringLiteral("Alojamiento por razones de trabajo {Art 17 N°14 LIR)"), QStringLiteral("2310")},
    {QStringLiteral("Asignación de traslación {Art. 17 N°15 LIR)"), QStringLiteral("2312")},
    {QStringLiteral("Indemnización por feriado legal"), QStringLiteral("2313")},
    {QStringLiteral("Indemnización años de servicio"), QStringLiteral("2314")},
    {QStringLiteral("Indemnización sustitutiva del aviso previo"), QStringLiteral("2315")},
    {QStringLiteral("Indemnización fuero maternal {Art 163 bis)"), QStringLiteral("2316")},
    {QStringLiteral("Pago indemnización a todo evento {Art.164)"), QStringLiteral("2331")},
    {QStringLiteral("Indemnizaciones voluntarias tributables"), QStringLiteral("2417")},
    {QStringLiteral("Indemnizaciones contractuales tributables"), QStringLiteral("2418")},
    {QStringLiteral("Cotización obligatoria previsional (AFP o IPS)"), QStringLiteral("3141")},
    {QStringLiteral("Cotización obligatoria salud 7%"), QStringLiteral("3143")},
    {QStringLiteral("Cotización voluntaria para salud"), QStringLiteral("3144")},
    {QStringLiteral("Cotización AFC - trabajador"), QStringLiteral("3151")},
    {QStringLiteral("Cotizaciones técnico extranjero para seguridad social fuera de Chile"), QStringLiteral("3146")},
    {QStringLiteral("Descuento depósito convenido hasta UF 900 anual"), QStringLiteral("3147")},
    {QStringLiteral("Cotización APVi Mod A"), QStringLiteral("3155")},
    {QStringLiteral("Cotización APVi Mod B hasta UF50"), QStringLiteral("3156")},
    {QStringLiteral("Cotización APVc Mod A"), QStringLiteral("3157")},
    {QStringLiteral("Cotización APVc Mod B hasta UF50"), QStringLiteral("3158")},
    {QStringLiteral("Impuesto retenido por remuneraciones"), QStringLiteral("3161")},
    {QStringLiteral("Impuesto retenido por indemnizaciones"), QStringLiteral("3162")},
    {QStringLiteral("Mayor retención de impuestos solicitada por el trabajador"), QStringLiteral("3163")},
    {QStringLiteral("Impuesto retenido por reliquidación remun. devengadas otros períodos"), QStringLiteral("3164")},
    {QStringLiteral("Diferencia impuesto reliquidación remun. devengadas en este período"), QStringLiteral("3165")},
    {QStringLiteral("Retención préstamo clase media 2020 (Ley 21.252) "), QStringLiteral("3166")},
    {QStringLiteral("Rebaja zona extrema DL 889 "), QStringLiteral("3167")},
    // Cuota sindical 1 to 10
    {},
    {QStringLiteral("Crédito social CCAF"), QStringLiteral("3110")},
    {QStringLiteral("Cuota vivienda o educación {Art. 58}"), QStringLiteral("3181")},
    {QStringLiteral("Crédito cooperativas de ahorro {Art 54 Ley Coop.)"), QStringLiteral("3182")},
    {QStringLiteral("Otros descuentos autorizados y solicitados por el trabajador"), QStringLiteral("3183")},
    {QStringLiteral("Cotización adicional trabajo pesado - trabajador"), QStringLiteral("3154")},
    {QStringLiteral("Donaciones culturales y de reconstrucción"), QStringLiteral("3184")},
    {QStringLiteral("Otros descuentos {Art 58}"), QStringLiteral("3185")},
    {QStringLiteral("Pensiones de alimentos"), QStringLiteral("3186")},
    {QStringLiteral("Descuento mujer casada {Art 59)"), QStringLiteral("3187")},
    {QStringLiteral("Descuentos por anticipos y préstamos"), QStringLiteral("3188")},
    {QStringLiteral("AFC - Aporte empleador"), QStringLiteral("4151")},
    {QStringLiteral("Aporte empleador seguro accidentes del trabajo y Ley SANNA {Ley 16.744)"), QStringLiteral("4152")},
    {QStringLiteral("Aporte empleador indemnización a todo evento {Art 164)"), QStringLiteral("4131")},
    {QStringLiteral("Aporte adicional trabajo pesado - empleador"), QStringLiteral("4154")},
    {QStringLiteral("Aporte empleador seguro invalidez y sobrevivencia"), QStringLiteral("4155")},
    {QStringLiteral("APVC - Aporte Empleador"), QStringLiteral("4157")},
    {QStringLiteral("Total haberes"), QStringLiteral("5201")},
    {QStringLiteral("Total haberes imponibles y tributables"), QStringLiteral("5210")},
    {QStringLiteral("Total haberes imponibles no tributables"), QStringLiteral("5220")},
    {QStringLiteral("Total haberes no imponibles y no tributables"), QStringLiteral("5230")},
    {QStringLiteral("Total haberes no imponibles y tributables"), QStringLiteral("5240")},
    {QStringLiteral("Total descuentos"), QStringLiteral("5301")},
    {QStringLiteral("Total descuentos impuestos a las remuneraciones"), QStringLiteral("5361")},
    {QStringLiteral("Total descuentos impuestos por indemnizaciones"), QStringLiteral("5362")},
    {QStringLiteral("Total descuentos por cotizaciones del trabajador"), QStringLiteral("5341")},
    {QStringLiteral("Total otros descuentos"), QStringLiteral("5302")},
    {QStringLiteral("Total aportes empleador"), QStringLiteral("5410")},
    {QStringLiteral("Total líquido"), QStringLiteral("5501")},
    {QStringLiteral("Total indemnizaciones"), QStringLiteral("5502")},
    {QStringLiteral("Total indemnizaciones tributables"), QStringLiteral("5564")},
    {QStringLiteral("Total indemnizaciones no tributables"), QStringLiteral("5565")},
  };
  return defs;
}
}  // namespace

LreColTabla LreColTable() {
  LreColTabla t;
  int i = 0;
  int corrida = 0;
  for (const ColDef& d : Definicion()) {
    // An entry with no code expands to ten columns, and i advances inside the inner loop, so
    // continue skips the single-column step.
    if (d.codigo.isEmpty()) {
      // corrida counts the runs already expanded: the first run takes the "Rut org sindical "
      // captions and any later run takes "Cuota sindical ".
      const QString base = corrida++ == 0 ? QStringLiteral("Rut org sindical ") : QStringLiteral("Cuota sindical ");
      // The code base depends on the position. The first run starts at column 21, below 100, so
      // columns 21 to 30 get 1171 to 1180. The second starts at column 106, so columns 106 to 115
      // get 3171 to 3180.
      const int cod = i < 100 ? 1171 : 3171;
      for (int k = 0; k < 10; ++k, ++i) t[i] = {base + QString::number(k + 1), QString::number(cod + k)};
      continue;
    }
    t[i++] = {d.caption, d.codigo};
  }
  return t;
}

QString LreCleanCaption(const QString& caption) {
  QString s = caption;
  // For example, "Comisiones {mensual}" becomes "Comisiones". With p > 0, a caption that begins
  // with " {" is kept whole.
  const int p = s.indexOf(QStringLiteral(" {"));
  if (p > 0) s.truncate(p);
  s.replace(QLatin1Char('/'), QLatin1Char('-'));
  QString r;
  r.reserve(s.size());
  for (int i = 0; i < s.size(); ++i) {
    r += s[i];
    // Each pair of blanks loses one blank, and the scan resumes after the skipped one, so three
    // blanks become two. A trailing blank stays, as in "Sueldo empresarial ".
    if (s[i] == QLatin1Char(' ') && i + 1 < s.size() && s[i + 1] == QLatin1Char(' ')) ++i;
  }
  return r;
}

// For example, " 1750,50" reads as 1750.5 and "12abc" as 12. Only the first ',' or '.' counts as a
// decimal sign, and scanning stops at the next one.
double LreValor(const QString& text) {
  int i = 0;
  while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
  QString num;
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) num += text[i++];
  bool punto = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isDigit() && c.unicode() < 128) {
      num += c;
    } else if (!punto && (c == QLatin1Char(',') || c == QLatin1Char('.'))) {
      punto = true;
      num += QLatin1Char('.');
    } else {
      break;
    }
  }
  bool ok = false;
  const double v = num.toDouble(&ok);
  return ok ? v : 0;
}

QString LreNum(double value) {
  // Rounds to cents first, so 1000.004 becomes 1000 and prints as "1000". -0.004 rounds to -0,
  // passes the whole-number test and prints as "0".
  const double r = std::round(value * 100) / 100;
  // The 9e15 bound keeps the cast inside the range where doubles hold every integer exactly.
  // Fractional or larger values go to FmtNumComa with two decimals.
  if (r == std::floor(r) && std::fabs(r) < 9e15) return QString::number(static_cast<long long>(r));
  return FmtNumComa(r, QStringLiteral("0.00"));
}

// Codes are stored trimmed. Row 1 is the copy that FindColByCode and Encabezado read later.
LreLibro::LreLibro() {
  filas_.resize(kLreFijas);
  const LreColTabla t = LreColTable();
  for (int c = 0; c < kLreCols; ++c) {
    filas_[0][c] = t[c].caption;
    filas_[1][c] = t[c].codigo.trimmed();
  }
}

// An empty cell reads as 0, so the first Suma on a new row stores just the amount. "1500" plus 250
// stores "1750".
void LreLibro::Suma(int fila, int col, double monto) {
  SetTexto(fila, col, LreNum(LreValor(Texto(fila, col)) + monto));
}

// The caption and code rows survive, including any SetCodigosMalos change to them.
void LreLibro::Vacia() { filas_.resize(kLreFijas); }

int LreLibro::NuevaFila() {
  filas_.emplace_back();
  return Filas() - 1;
}

// With no employee rows this does nothing, so the fixed rows are never removed.
void LreLibro::QuitaUltima() {
  if (Filas() > kLreFijas) filas_.pop_back();
}

int LreLibro::FindColByCode(int codigo, int desde, int hasta) const {
  // A negative hasta means the last column, and a larger one is clamped to it. When desde ends up
  // past fin, the loop never runs and 0 is returned.
  const int fin = hasta < 0 ? kLreCols - 1 : std::min(hasta, kLreCols - 1);
  for (int c = std::max(desde, 0); c <= fin; ++c)
    if (LreValor(filas_[1][c]) == codigo) return c;
  return 0;
}

void LreLibro::SetCodigosMalos(bool on) {
  // Switching off writes back the exact codes that LreColTable gives these columns. Row 0's
  // captions never change.
  filas_[1][64] = on ? QStringLiteral("2134") : QStringLiteral("2161");
  filas_[1][104] = on ? QStringLiteral("3170") : QStringLiteral("3166");
  filas_[1][105] = on ? QStringLiteral("3190") : QStringLiteral("3167");
}

QStringList LreLibro::Encabezado() const {
  QStringList h;
  for (int c = 0; c < kLreCols; ++c)
    h << LreCleanCaption(filas_[0][c]) + QLatin1Char('(') + LreNum(std::trunc(LreValor(filas_[1][c]))) + QLatin1Char(')');
  return h;
}

// mes is zero-padded to two digits for the folder, and ano * 100 + mes gives the yyyymm part of
// the name. RutDigito's result follows the number with no separator.
QString LreRutaArchivo(const QString& root, long rut, int ano, int mes) {
  return root + QStringLiteral("/LRE_DT/") + QString::number(ano) + QLatin1Char('-') +
         QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) + QLatin1Char('/') + QString::number(rut) +
         RutDigito(static_cast<double>(rut)) + QLatin1Char('_') + QString::number(ano * 100 + mes) + QStringLiteral(".csv");
}

bool LreEscribeArchivo(const LreLibro& libro, const QString& ruta, QString& error) {
  // For a path from LreRutaArchivo, these two parents are the month folder and the LRE_DT folder.
  // If a folder cannot be made, the function stops before any file is opened.
  const QString mesDir = QFileInfo(ruta).absolutePath();
  const QString raiz = QFileInfo(mesDir).absolutePath();
  for (const QString& d : {raiz, mesDir})
    if (!QDir().mkpath(d)) {
      error = QStringLiteral("No se pudo crear la carpeta ") + QDir::toNativeSeparators(d);
      return false;
    }
  PrevArchivo out(ruta);
  if (!out.Abre()) {
    error = out.Error();
    return false;
  }
  // A failed write clears ok, which ends the loop, so no later row is written.
  bool ok = out.EscribeCampos(libro.Encabezado());
  for (int f = kLreFijas; ok && f < libro.Filas(); ++f) {
    // Rows after the first one with an empty column 0 are never written. Fields are ';'-separated,
    // so an amount with a decimal comma needs no quoting, and a ';' inside a cell becomes a blank.
    if (libro.Texto(f, 0).isEmpty()) break;
    QStringList campos;
    for (int c = 0; c < kLreCols; ++c) campos << libro.Texto(f, c);
    ok = out.EscribeCampos(campos);
  }
  if (!ok) {
    error = QStringLiteral("Error al grabar el archivo ") + QDir::toNativeSeparators(ruta) + QStringLiteral(": ") + out.Error();
    // Descarta leaves the previous file as it was. The message adds the path here because the
    // write error text does not contain it.
    out.Descarta();
    return false;
  }
  // Graba's message already names the path, so it is passed on unchanged.
  if (!out.Graba()) {
    error = out.Error();
    return false;
  }
  return true;
}
