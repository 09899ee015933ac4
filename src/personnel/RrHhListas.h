#pragma once
// The fixed value lists of the personnel records. A coded column of the
// personnel tables (and Empleados.EstCivil) stores the index of its text in
// one of these lists; index 0 is the empty text and the code 0 means that no
// value was given. The lists are written by InitRrHhListas at start-up
// (SisIni, before the login) and never change afterwards.
#include <QString>
#include <QStringList>

class QObject;

struct RrHhListasRec {
  QStringList ListaTallaRopa;        // clothing sizes, 0..6
  QStringList ListaEstadoCivil;      // civil status, 0..5
  QStringList ListaTipoLicencia;     // driving-licence classes, 0..10
  QStringList ListaTipoAccidente;    // kinds of accident, 0..4
  QStringList ListaClasifAccidente;  // classification of an accident, 0..2
  QStringList ListaNivelEstudios;    // education levels, 0..4
  QStringList ListaGrupoSangre;      // blood groups, 0..8
  QStringList ListaCumpleNormas;     // frequency words, 0..5
  QStringList ListaTipoCarga;        // kinds of family dependant, 0..3
};
// Made with its texts, so that a window opened before the start-up (a test)
// finds them too; InitRrHhListas writes the same texts again.
extern RrHhListasRec RrHhListas;

void InitRrHhListas();

// The text of a stored code in a list: "" for 0 and for a code the list does
// not hold.
QString RrHhTexto(const QStringList& lista, long code);

// The values typed before in a free-text drop-down: appends the trimmed text
// as a new item (no item data of its own) unless an item already has that
// text without regard to case. An empty text is appended only when the list
// has no empty item.
void LstAddIfMissing(QObject* lst, const QString& text);
