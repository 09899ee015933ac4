#include "PrevArchivo.h"

#include <QDir>

#include "EnvUtil.h"
#include "Nombres.h"

bool PrevArchivo::Abre() {
  if (out_.open(QIODevice::WriteOnly)) return true;
  error_ = QStringLiteral("Error al abrir el archivo ") + QDir::toNativeSeparators(ruta_) + QStringLiteral(": ") +
           out_.errorString();
  return false;
}

bool PrevArchivo::Escribe(const PrevLinea& linea, const QString& extra) {
  PrevLinea limpia = linea;
  for (int c = 1; c <= kPrevCampos; ++c)
    for (QChar& ch : limpia[c])
      if (ch == QLatin1Char(';') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) ch = QLatin1Char(' ');
  QString reg = JoinPrevLine(limpia, false);
  if (!extra.isNull()) reg += QLatin1Char(';') + extra;
  reg += QStringLiteral("\r\n");
  if (out_.write(zdrenv::EncodeCp1252(reg)) >= 0) return true;
  error_ = QStringLiteral("no se pudo escribir en el archivo: ") + out_.errorString();
  return false;
}

void PrevArchivo::Descarta() {
  out_.cancelWriting();
  out_.commit();
}

bool PrevArchivo::Graba() {
  if (out_.commit()) return true;
  error_ = QStringLiteral("Error al grabar el archivo ") + QDir::toNativeSeparators(ruta_) + QStringLiteral(": ") +
           out_.errorString();
  return false;
}

QString PrevMsgNoGenerado(const QString& nombre, const QString& motivo) {
  return QStringLiteral("No se generó el archivo para Previred") +
         (nombre.isEmpty() ? QString() : QStringLiteral(": ") + FmtNombrePropio(nombre)) + QStringLiteral(", ") + motivo +
         QStringLiteral(".\r\nEl archivo anterior, si existía, no fue modificado.");
}
