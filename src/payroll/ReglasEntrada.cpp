#include "ReglasEntrada.h"

#include <cmath>

#include "Msg.h"
#include "Numeros.h"

QString ItemMesMontoFuera(ItemMes item, const QString& campo, double monto, int tipoValor) {
  if (!std::isfinite(monto) || std::fabs(monto) > kMaxEnteroDb) return MsgExcedeMaxDb(campo, monto);
  if (monto < 0)
    return item == ItemMes::Bono ? QStringLiteral("Debe ingresar un monto positivo para el bono, mayor que cero.")
                                 : QStringLiteral("Debe ingresar un valor positivo, mayor que cero.");
  if (item == ItemMes::Bono && tipoValor == 4 && monto > 100) return QStringLiteral("El porcentaje no puede ser más de 100%.");
  // A bonus or advance in pesos is whole, as its window shows it; loan
  // instalments and deductions keep the two decimals their windows show.
  if ((item == ItemMes::Bono || item == ItemMes::Anticipo) && tipoValor == 2 && monto != std::floor(monto))
    return campo + QStringLiteral(" (") + StrNumPunto(monto) + QStringLiteral(") debe ser un monto en pesos, sin decimales.");
  return QString();
}

QString ItemMesMontoTexto(ItemMes item, const QString& campo, const QString& texto, int tipoValor, double& valor) {
  valor = TxtToDbl(texto);
  if (!TxtEsNumero(texto)) return MsgNoEsNumero(campo, texto);
  return ItemMesMontoFuera(item, campo, valor, tipoValor);
}

bool ItemMesMontoAcepta(ItemMes item, const QString& campo, const QString& texto, int tipoValor, double& valor) {
  const QString fuera = ItemMesMontoTexto(item, campo, texto, tipoValor, valor);
  if (!fuera.isEmpty()) MsgAviso(fuera, MsgStyle::Exclamation);
  return fuera.isEmpty();
}

QString ItemMesMsgCeros(ItemMes item, long n) {
  static const char* const nombres[] = {"bonos", "anticipos", "descuentos", "prestamos"};
  return QStringLiteral("Hay ") + StrNum(n) + QLatin1Char(' ') + QLatin1String(nombres[static_cast<int>(item)]) +
         QStringLiteral(" con monto cero.");
}

QString ContratoFechasFuera(long fIngreso, long fTermino) {
  if (fTermino > 1000 && fIngreso > fTermino)
    return QStringLiteral("La fecha de inicio del contrato no puede ser posterior a la fecha de término.");
  return QString();
}
