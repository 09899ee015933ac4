/*
 * Shared helpers of the bonus forms: captions for the four bonus classes, the lists of classes and
 * LRE codes for combo boxes, and conversion of bonus amounts between the stored value and the text
 * shown. Amounts of value type 4 are stored as fractions and shown multiplied by 100 with two
 * decimals; type 2 is shown whole, other types with two decimals. FmtMontoBono and MontoBonoDb use
 * the same scale in opposite directions.
 */
#include "BonosComun.h"

#include "Controls.h"
#include "FEd3Grid.h"
#include "GridClip.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "Numeros.h"
#include "SisListas.h"
#include "TxtCtl.h"
#include "ValoresMes.h"

const char* const kTipSemCorrida = "Afecta Cálculo de Semana Corrida.";
const char* const kTipGratif = "Afecta Cálculo de Gratificación.";
const char* const kTipHExtra = "Afecta Valor Hora y Hora Extra.";
const char* const kTipProporc = "Proporcional a los días trabajados.";
const char* const kMarcaAjuste = " (ajuste)";
const char* const kMsgOrdenColumnas = "Debe ingresar ordenadamente por columna los datos";

namespace {
// Entry 0 is empty, so class codes 1 to 4 index the tables directly; the caption functions give ""
// for other codes.
const char* const kCorto[] = {"", "Imp. y Trib.", "No Trib. ni Imp.", "Trib. y no Imp.", "Imp. y no Trib."};
const char* const kLargo[] = {"", "Tributable e Imponible", "No Tributable ni Imponible", "Tributable y no Imponible",
                              "Imponible y no Tributable"};
}  // namespace

QString TxtClaseBono(int clase) { return clase >= 1 && clase <= 4 ? QString::fromUtf8(kCorto[clase]) : QString(); }

QString TxtClaseBonoLarga(int clase) {
  return clase >= 1 && clase <= 4 ? QString::fromUtf8(kLargo[clase]) : QString();
}

void FillListaClases(ComboBox* cb) {
  for (int c = 1; c <= 4; ++c) LstAddItem(cb, TxtClaseBono(c), c);
}

void FillListaLre(ComboBox* cb) {
  // The list starts with a blank (0) and "(ninguno)" (-1), then each LreHaberes code above 0.
  LstAddItem(cb, QString(), 0);
  LstAddItem(cb, QStringLiteral("(ninguno)"), -1);
  for (const LreCodigo& e : LreHaberes)
    if (e.Codigo > 0) LstAddItem(cb, e.Texto, e.Codigo);
}

QString TxtCodLre(int codLre) {
  if (codLre < 0) return QStringLiteral("(ninguno)");
  // A negative code shows "(ninguno)", matching the -1 item; an index of 0 gives empty text.
  const uint8_t i = IdxCodLREHaber(static_cast<int16_t>(codLre));
  return i > 0 ? LreHaberes[i].Texto : QString();
}

QString FmtMontoBono(double monto, int tipoValor) {
  // Example: type 4 with 0.125 shows 12.50, and MontoBonoDb reads that text back as 0.125.
  if (tipoValor == 4) return FmtMontoRegional(monto * 100, 2);
  return FmtMontoRegional(monto, tipoValor == 2 ? 0 : 2);
}

double MontoBonoDb(const QString& texto, int tipoValor) {
  const double v = TxtToDbl(texto.trimmed());
  return tipoValor == 4 ? v / 100 : v;
}

// No thousands grouping, only the regional decimal sign.
QString TxtMontoPlano(double v) {
  QString t = StrNumPunto(v);
  t.replace(QLatin1Char('.'), SepDecimalActual());
  return t;
}

MesGridCol ColBonoCodigo(const char* campo) {
  MesGridCol c = ColMesCodigo(QString::fromLatin1(campo));
  // The code column shows the value as a whole number, so a stored 5.0 shows "5".
  c.aTexto = [](const QVariant& v) { return QString::number(v.toLongLong()); };
  return c;
}

// Values 0 to 2 index TxtNoSiSinVac; any other value shows as its number.
QString TxtProporc(long v) { return v >= 0 && v <= 2 ? TxtNoSiSinVac[static_cast<size_t>(v)] : QString::number(v); }

QString InfoCeldaBono(FEd3Grid* grid, int colTipoLre, int colCodLre) {
  QString t = GridCellCaption(grid);
  const QString cod = grid->TextMatrix(grid->Row(), colCodLre).trimmed();
  // The LRE code is added in parentheses only on the LRE type column and only when its code cell
  // is not blank.
  if (grid->Col() == colTipoLre && !cod.isEmpty()) t += QStringLiteral(" (") + cod + QStringLiteral(")");
  return t;
}
