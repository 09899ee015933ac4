/*
 * Turns fields or fixed-width lines into records for an ArchivoNuevo output. Every record goes
 * through Pon, which adds CR LF, encodes it with EncodeCp1252 and sets error_ on failure. Abre
 * must succeed before anything is written, and Graba or Descarta ends the run.
 */
#include "PrevArchivo.h"

#include <QDir>

#include "Encodings.h"
#include "EnvUtil.h"
#include "Nombres.h"

namespace {

// A line break, or a TAB that the receiving side may read as a field
// separator: either would shift the fields after it.
bool EsCorteDeLinea(QChar ch) { return ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QLatin1Char('\t'); }

}  // namespace

bool PrevArchivo::Abre() {
  if (out_.Abre()) return true;
  error_ = QStringLiteral("Error al abrir el archivo ") + QDir::toNativeSeparators(ruta_) + QStringLiteral(": ") +
           out_.Error();
  return false;
}

bool PrevArchivo::Escribe(const PrevLinea& linea, const QString& extra) {
  QStringList campos;
  campos.reserve(kPrevCampos + 1);
  // PrevLinea is indexed from 1, so positions 1 to kPrevCampos become fields 0 onward. An extra
  // that is empty but not null still adds an empty last field.
  for (int c = 1; c <= kPrevCampos; ++c) campos << linea[c];
  if (!extra.isNull()) campos << extra;
  return EscribeCampos(campos);
}

bool PrevArchivo::EscribeCampos(const QStringList& campos, QChar sep) { return EscribeCamposCitados(campos, {}, sep); }

bool PrevArchivo::EscribeCamposCitados(const QStringList& campos, const QList<int>& citados, QChar sep) {
  QString reg;
  for (int i = 0; i < campos.size(); ++i) {
    if (i > 0) reg += sep;
    if (citados.contains(i)) {
      reg += CsvQuoteField(campos[i], QString(sep));
      continue;
    }
    QString c = campos[i];
    for (QChar& ch : c)
      if (ch == sep || EsCorteDeLinea(ch)) ch = QLatin1Char(' ');
    reg += c;
  }
  return Pon(reg);
}

bool PrevArchivo::EscribeLinea(const QString& linea) {
  QString reg = linea;
  for (QChar& ch : reg)
    if (EsCorteDeLinea(ch)) ch = QLatin1Char(' ');
  return Pon(reg);
}

bool PrevArchivo::Pon(const QString& reg) {
  // CR LF is appended before encoding, so the line end goes out in the same write as the record.
  if (out_.Escribe(zdrenv::EncodeCp1252(reg + QStringLiteral("\r\n")))) return true;
  error_ = QStringLiteral("no se pudo escribir en el archivo: ") + out_.Error();
  return false;
}

void PrevArchivo::Descarta() {
  out_.Descarta();
}

bool PrevArchivo::Graba() {
  if (out_.Graba()) return true;
  error_ = QStringLiteral("Error al grabar el archivo ") + QDir::toNativeSeparators(ruta_) + QStringLiteral(": ") +
           out_.Error();
  return false;
}

QString PrevMsgNoGenerado(const QString& nombre, const QString& motivo) {
  return QStringLiteral("No se generó el archivo para Previred") +
         (nombre.isEmpty() ? QString() : QStringLiteral(": ") + FmtNombrePropio(nombre)) + QStringLiteral(", ") + motivo +
         QStringLiteral(".\r\nEl archivo anterior, si existía, no fue modificado.");
}
