#pragma once
// The one way the program writes a file (filings, INI and connection files,
// exports, workbooks, PDFs, photos): the new content goes to a file beside
// the target, every write and the file's error are checked, the data is
// synced to the disk, and only then the new file is renamed over the old one
// (the folder synced too). On any failure the old file stays as it was, the
// new one is removed, and Error() says why; a full disk is named as such.
// New files are readable by their owner and group only (they hold pay and
// personal data).
#include <QByteArray>
#include <QString>

class ArchivoNuevo {
 public:
  explicit ArchivoNuevo(const QString& ruta);
  ~ArchivoNuevo();  // a file neither put in place nor discarded is discarded
  ArchivoNuevo(const ArchivoNuevo&) = delete;
  ArchivoNuevo& operator=(const ArchivoNuevo&) = delete;

  // Creates the new file beside the target; false with the cause in Error().
  bool Abre();
  bool Abierto() const { return fd_ >= 0; }
  // Appends; false with the cause in Error() (later writes do nothing).
  bool Escribe(const QByteArray& datos);
  bool Escribe(const char* datos, qint64 largo);
  // Writes what is pending, syncs, closes and renames over the target. False
  // with the cause in Error(); the old file, if any, is untouched.
  bool Graba();
  // Drops what was written; the old file, if any, is untouched.
  void Descarta();
  // The cause of the failure: "el disco está lleno", "permiso denegado", ...
  const QString& Error() const { return error_; }
  const QString& Ruta() const { return ruta_; }

 private:
  bool Vacia(bool ultima);
  bool Falla(int err);
  QString ruta_;
  QString tmp_;
  int fd_ = -1;
  QByteArray pendiente_;
  QString error_;
};

// Writes the whole file at once through ArchivoNuevo; false with the cause
// in *error (when given).
bool GrabaArchivo(const QString& ruta, const QByteArray& datos, QString* error = nullptr);

// Puts in place a file that a library wrote under the name tmp (in the same
// folder as ruta): syncs it, checks it, renames it over ruta and syncs the
// folder. On failure tmp is removed, ruta is untouched and *error (when
// given) says why.
bool ColocaArchivo(const QString& tmp, const QString& ruta, QString* error = nullptr);

// The cause of a failed file operation in the user's words, from errno
// (ENOSPC: "el disco está lleno").
QString CausaErrorArchivo(int err);

// Why a library's write of a file in carpeta failed, in the user's words:
// from errno when it names a cause, else a full disk when the folder's disk
// has no room left; "" when neither tells. Ask before removing what the
// library left behind (its partial file still takes the room).
QString CausaFallaEscritura(const QString& carpeta, int err);

// Makes an empty file under the rule of every file the program makes (owner
// and group, less what the account's mask takes away), for a library that
// creates its files otherwise; an existing file is left as it is. False when
// it could not be made.
bool CreaArchivoVacio(const QString& ruta);

// The one message of a file that could not be written: logged and shown,
// "No se pudo grabar el archivo <ruta>: <causa>. El archivo anterior, si
// existía, no fue modificado."
void AvisaArchivoNoGrabado(const QString& ruta, const QString& causa);

// For tests: the next put-in-place fails at its last write with err (as a
// full disk does), then the writer behaves normally again. 0 disarms it.
void ArchivoNuevoFallaUltimaEscritura(int err);
