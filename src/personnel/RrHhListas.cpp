/*
 * Builds the fixed value lists of the personnel records and keeps them in the global RrHhListas,
 * where a stored code N is the index of its text. RrHhTexto turns a code back into its text, and
 * LstAddIfMissing grows the free-text drop-downs.
 */
#include "RrHhListas.h"

#include "LstUtil.h"

namespace {
// Each literal is read as UTF-8, so texts such as "Común" or "Ed. Básica" keep their accented
// letters.
QStringList ListaUtf8(std::initializer_list<const char*> textos) {
  QStringList l;
  for (const char* t : textos) l << QString::fromUtf8(t);
  return l;
}

// Every list starts with "", so index 0 means no value. Reordering or inserting texts changes the
// meaning of codes already stored.
RrHhListasRec ListasFijas() {
  RrHhListasRec r;
  r.ListaTallaRopa = ListaUtf8({"", "XS", "S", "M", "L", "XL", "XXL"});
  r.ListaEstadoCivil = ListaUtf8({"", "Soltero", "Casado", "Viudo", "Divorciado", "Conviviente Civil"});
  r.ListaTipoLicencia = ListaUtf8({"", "Clase A-1", "Clase A-2", "Clase A-3", "Clase A-4", "Clase A-5",
                                   "Clase B", "Clase C", "Clase D", "Clase E", "Clase F"});
  r.ListaTipoAccidente = ListaUtf8({"", "Común", "Profesional", "Trabajo", "Trayecto"});
  r.ListaClasifAccidente = ListaUtf8({"", "CTP", "STP"});
  r.ListaNivelEstudios = ListaUtf8({"", "Ed. Básica", "Ed. Media", "Ed. Superior", "Ed. Técnica"});
  r.ListaGrupoSangre = ListaUtf8(
      {"", "A (2) +", "A (2) -", "B (3) +", "B (3) -", "AB (1) +", "AB (1) -", "O (4) +", "O (4) -"});
  r.ListaCumpleNormas = ListaUtf8({"", "Nunca", "A veces", "Regularmente", "Casi siempre", "Siempre"});
  r.ListaTipoCarga = ListaUtf8({"", "Simple", "Especial", "Maternal"});
  return r;
}
}  // namespace

RrHhListasRec RrHhListas = ListasFijas();

void InitRrHhListas() { RrHhListas = ListasFijas(); }

QString RrHhTexto(const QStringList& lista, long code) {
  // Codes of 0 or less, and codes past the end, give "". For example, ListaTipoCarga holds 4
  // texts, so code 3 gives "Maternal" and code 4 gives "".
  return code > 0 && code < lista.size() ? lista[static_cast<int>(code)] : QString();
}

void LstAddIfMissing(QObject* lst, const QString& text) {
  const QString t = text.trimmed();
  // The trimmed text is used both for the search and for the new item, so surrounding spaces never
  // create a second entry.
  if (LstFindText(lst, t) < 0) LstAddItem(lst, t, 0);
}
