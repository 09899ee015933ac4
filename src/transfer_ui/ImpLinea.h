#pragma once
// What the importers of the import window share for each line of a file.
#include <QString>
#include <QStringList>

// The fields of a line, split at TAB characters (a missing field reads "").
class ImpCampos {
 public:
  explicit ImpCampos(const QString& linea);
  // Field c (1 for the first), as read.
  QString Crudo(int c) const;
  // Field c trimmed of blanks.
  QString Texto(int c) const;

 private:
  QStringList campos_;
};

// The active employee of the open company with the RUT (with its check
// digit); 0 when there is none.
long ImpBuscaEmpl(const QString& rut);

// "línea " + n: the start of every line that reports a refused line.
QString ImpLinea(long n);
