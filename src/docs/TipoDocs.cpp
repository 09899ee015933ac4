#include "TipoDocs.h"

#include "AppState.h"
#include "EmprActual.h"

QString PlantillasDir(bool empresa) {
  QString dir = gAppPath + QStringLiteral("/Planillas/");
  if (empresa) dir += QString::number(gEmprRut) + QLatin1Char('/');
  return dir;
}

int64_t CodTodosArchivos(int32_t idTipoDoc, bool empresa) {
  // The id goes through uint32_t so a negative id fills only the low 32 bits and cannot spill into
  // the marks. For example, id 5 as a company template gives 5 | 4294967296 | 8589934592 =
  // 12884901893.
  return (static_cast<int64_t>(static_cast<uint32_t>(idTipoDoc))) | kMarcaTodosArchivos |
         (empresa ? kMarcaPlantillaEmpresa : 0);
}

bool DecodTodosArchivos(int64_t code, int32_t& idTipoDoc, bool& empresa) {
  idTipoDoc = 0;
  empresa = false;
  if (code <= 0 || (code & kMarcaTodosArchivos) == 0) return false;
  idTipoDoc = static_cast<int32_t>(static_cast<uint32_t>(code & 0xFFFFFFFFLL));
  empresa = (code & kMarcaPlantillaEmpresa) != 0;
  return true;
}
