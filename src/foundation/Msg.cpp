/*
 * Shows the program's message boxes through the dialog service, titled by MsgTitulo, and builds
 * the Spanish error box from the current Err state.
 */
#include "Msg.h"

#include <QCoreApplication>

#include "DialogService.h"
#include "Err.h"

QString MsgTitulo() {
  QString t = QCoreApplication::applicationName();
  return t.isEmpty() ? QStringLiteral("ZdRemu") : t;
}

short MsgAviso(const QString& text, int style) {
  // Only the icon bits of the style choose the sound played before the box.
  Dialogs().beep(style & MsgStyle::IconMask);
  // The button result from the dialog service is narrowed to short for the caller.
  return static_cast<short>(Dialogs().messageBox(text, style, MsgTitulo()));
}

// Error numbers outside this table keep the description that came with the error.
QString ErrNumText(long number, const QString& description) {
  switch (number) {
    case 6: return QStringLiteral("Desbordamiento");
    case 11: return QStringLiteral("División por cero");
    case 13: return QStringLiteral("Los tipos no calzan");
    case 51: return QStringLiteral("Error interno");
    case 52: return QStringLiteral("Descriptor o nombre de archivo inválido");
    case 53: return QStringLiteral("Archivo no encontrado");
    case 54: return QStringLiteral("Modo de archivo inválido");
    case 58: return QStringLiteral("Archivo ya existe");
    case 61: return QStringLiteral("Disco lleno");
    case 62: return QStringLiteral("Lectura más allá del final del archivo");
    case 67: return QStringLiteral("Demasiados archivos");
    case 68: return QStringLiteral("Unidad o dispositivo no disponible");
    case 70: return QStringLiteral("Permiso denegado");
    case 71: return QStringLiteral("El disco no está listo");
    case 75: return QStringLiteral("Error de acceso a ruta o archivo");
    case 76: return QStringLiteral("Ruta no encontrada");
    case 91: return QStringLiteral("Objeto o variable no asignada");
    case 321: return QStringLiteral("Formato de archivo inválido");
    default: return description;
  }
}

void MsgErrorVB(const QString& text, int style) {
  Dialogs().beep(MsgStyle::Exclamation);
  QString msg = QStringLiteral("Error ") + QString::number(Err.Number) + QStringLiteral(", ") +
                ErrNumText(Err.Number, Err.Description);
  // The system error code is added only when it is not zero.
  if (Err.LastDllError != 0) msg += QStringLiteral("\r\n (DllErr=") + QString::number(Err.LastDllError) + ')';
  // The caller's advice text goes on a line after the error line, and only when it is given.
  if (!text.isEmpty()) msg += '\n' + text;
  Dialogs().messageBox(msg, style, MsgTitulo());
}

void MsgNoDisponible() { MsgAviso(QStringLiteral("Esta opción aún no está disponible."), MsgStyle::Information); }
