#include "RrHhListas.h"

#include "LstUtil.h"

namespace {
QStringList U(std::initializer_list<const char*> textos) {
  QStringList l;
  for (const char* t : textos) l << QString::fromUtf8(t);
  return l;
}

RrHhListasRec ListasFijas() {
  RrHhListasRec r;
  r.ListaTallaRopa = U({"", "XS", "S", "M", "L", "XL", "XXL"});
  r.ListaEstadoCivil = U({"", "Soltero", "Casado", "Viudo", "Divorciado", "Conviviente Civil"});
  r.ListaTipoLicencia = U({"", "Clase A-1", "Clase A-2", "Clase A-3", "Clase A-4", "Clase A-5", "Clase B", "Clase C",
                           "Clase D", "Clase E", "Clase F"});
  r.ListaTipoAccidente = U({"", "Común", "Profesional", "Trabajo", "Trayecto"});
  r.ListaClasifAccidente = U({"", "CTP", "STP"});
  r.ListaNivelEstudios = U({"", "Ed. Básica", "Ed. Media", "Ed. Superior", "Ed. Técnica"});
  r.ListaGrupoSangre = U({"", "A (2) +", "A (2) -", "B (3) +", "B (3) -", "AB (1) +", "AB (1) -", "O (4) +", "O (4) -"});
  r.ListaCumpleNormas = U({"", "Nunca", "A veces", "Regularmente", "Casi siempre", "Siempre"});
  r.ListaTipoCarga = U({"", "Simple", "Especial", "Maternal"});
  return r;
}
}  // namespace

RrHhListasRec RrHhListas = ListasFijas();

void InitRrHhListas() { RrHhListas = ListasFijas(); }

QString RrHhTexto(const QStringList& lista, long code) {
  return code > 0 && code < lista.size() ? lista[static_cast<int>(code)] : QString();
}

void LstAddIfMissing(QObject* lst, const QString& text) {
  const QString t = text.trimmed();
  if (LstFindText(lst, t) < 0) LstAddItem(lst, t, 0);
}
