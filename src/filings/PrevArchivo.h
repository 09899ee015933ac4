#pragma once
// The output of a contribution file for Previred or the Labour Directorate,
// shared by the monthly and the "_Gratif" generators: records of 105 fields
// joined by ";", texts cleaned so that a ";" or a line break cannot shift a
// field, each record ended by CR LF and encoded in Windows-1252, all written
// to a temporary file that replaces the previous file only when the run ends
// well (Graba); Descarta leaves the previous file as it was.
#include <QSaveFile>
#include <QString>

#include "PrevLine.h"

class PrevArchivo {
 public:
  explicit PrevArchivo(const QString& ruta) : out_(ruta), ruta_(ruta) {}
  // Opens the temporary file; false with "Error al abrir el archivo <ruta>:
  // <reason>" in Error().
  bool Abre();
  // Writes one record; extra, when not null, is appended as one more field.
  // False with "no se pudo escribir en el archivo: <reason>" in Error().
  bool Escribe(const PrevLinea& linea, const QString& extra = QString());
  // Drops what was written; the previous file, if any, is untouched.
  void Descarta();
  // Puts the file in place; false with "Error al grabar el archivo <ruta>:
  // <reason>" in Error().
  bool Graba();
  const QString& Error() const { return error_; }

 private:
  QSaveFile out_;
  QString ruta_;
  QString error_;
};

// The message of a run that stopped before putting its file in place: the
// employee being written (raw name, may be empty) and why.
QString PrevMsgNoGenerado(const QString& nombre, const QString& motivo);
