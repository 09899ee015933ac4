#pragma once
// The output of the text files handed to outside bodies (Previred, the Labour
// Directorate, banks, compensation funds): records of any number of fields
// joined by a separator, or fixed-width lines, texts cleaned so that a
// separator, a TAB or a line break cannot shift a field, each record ended by CR LF
// and encoded in Windows-1252, all written to a temporary file that replaces
// the previous file only when the run ends well (Graba); Descarta leaves the
// previous file as it was.
#include <QList>
#include <QString>
#include <QStringList>

#include "ArchivoNuevo.h"
#include "PrevLine.h"

class PrevArchivo {
 public:
  explicit PrevArchivo(const QString& ruta) : out_(ruta), ruta_(ruta) {}
  // Opens the temporary file; false with "Error al abrir el archivo <ruta>:
  // <reason>" in Error().
  bool Abre();
  // Writes one contribution-file record (fields 1 to 105); extra, when not
  // null, is appended as one more field. False with "no se pudo escribir en
  // el archivo: <reason>" in Error().
  bool Escribe(const PrevLinea& linea, const QString& extra = QString());
  // Writes one record of the fields joined by sep; a sep, CR, LF or TAB inside
  // a field becomes a blank.
  bool EscribeCampos(const QStringList& campos, QChar sep = QLatin1Char(';'));
  // The same, but the fields at the positions citados (from 0) are quoted
  // (CsvQuoteField) instead of cleaned: their line feeds and separators stay
  // inside the quotes.
  bool EscribeCamposCitados(const QStringList& campos, const QList<int>& citados, QChar sep = QLatin1Char(';'));
  // Writes one fixed-width line as it stands; a CR, LF or TAB inside it
  // becomes a blank, so the widths hold.
  bool EscribeLinea(const QString& linea);
  // Drops what was written; the previous file, if any, is untouched.
  void Descarta();
  // Puts the file in place; false with "Error al grabar el archivo <ruta>:
  // <reason>" in Error().
  bool Graba();
  const QString& Error() const { return error_; }

 private:
  bool Pon(const QString& reg);
  ArchivoNuevo out_;
  QString ruta_;
  QString error_;
};

// The message of a run that stopped before putting its file in place: the
// employee being written (raw name, may be empty) and why.
QString PrevMsgNoGenerado(const QString& nombre, const QString& motivo);
