/*
 * Builds the two shared printer objects and gives them their data. InitPrtObjects creates gPrtGrid
 * and gPrtCheque with Arial header fonts, then loads each cheque position offset and flag from
 * section "Cheques" of the user INI file. SetPrtEmprNames then gives both objects the open
 * company's header lines. If InitPrtObjects has not run, SetPrtEmprNames skips the missing
 * objects.
 */
#include "PrtObjects.h"

#include <cmath>

#include "AppState.h"
#include "EmprActual.h"
#include "EnvUtil.h"
#include "Ini.h"
#include "PrtUtil.h"
#include "Rut.h"

std::unique_ptr<ClsPrtFlxGrid> gPrtGrid;
std::unique_ptr<ClsPrtCheque> gPrtCheque;

namespace {

// With keepDefault, the field's current value is the INI default, so an absent key leaves it
// unchanged; otherwise the default is an empty string. The value is rounded: "12.6" gives 13.
void ReadOfs(const QString& key, long& var, bool keepDefault) {
  const QString def = keepDefault ? QString::number(var) : QString();
  var = long(std::nearbyint(zdrenv::ValNum(ReadIniKey(gIniFile, QStringLiteral("Cheques"), key, def))));
}

// Any non-zero number sets the flag: "1" or "-1" gives true and "0" gives false.
void ReadFlag(const QString& key, bool& var) {
  var = zdrenv::ValNum(ReadIniKey(gIniFile, QStringLiteral("Cheques"), key, QString())) != 0;
}

}  // namespace

PrtEmprData PrtEmprActual() {
  PrtEmprData d;
  // With no company open, the default data with every field empty is returned.
  if (gIdEmpresa == 0) return d;
  d.RazonSoc = gEmprRazonSoc;
  d.Rut = gEmprRut;
  d.Giro = gEmprDatosEncab.Giro;
  d.Direccion = gEmprDatosEncab.Direccion;
  d.Comuna = gEmprDatosEncab.Comuna;
  d.Ciudad = gEmprDatosEncab.Ciudad;
  d.Telefono = gEmprDatosEncab.Telefono;
  return d;
}

void InitPrtObjects() {
  // Eight name-line fonts, but only the first is set here; the other seven keep PrtFontSpec's
  // defaults.
  std::vector<PrtFontSpec> nombres(8), titulos(1), encabezados(1);
  nombres[0].FontName = QStringLiteral("Arial");
  nombres[0].FontSize = 9;
  titulos[0].FontName = QStringLiteral("Arial");
  titulos[0].FontSize = 14;
  encabezados[0].FontName = QStringLiteral("Arial");
  encabezados[0].FontSize = 10;

  gPrtGrid = std::make_unique<ClsPrtFlxGrid>();
  gPrtGrid->FntNombres(nombres);
  gPrtGrid->FntTitulos(titulos);
  gPrtGrid->FntEncabezados(encabezados);
  // The grid body is printed in Arial 8.
  gPrtGrid->GrFontName = QStringLiteral("Arial");
  gPrtGrid->GrFontSize = 8;

  gPrtCheque = std::make_unique<ClsPrtCheque>();
  ClsPrtCheque& c = *gPrtCheque;
  c.FntNombres(nombres);
  c.FntTitulos(titulos);
  c.FntEncabezados(encabezados);
  // Only Altura, BordeIzq and the two PCont border keys keep their built-in defaults when absent;
  // every other offset is replaced by what the INI gives.
  ReadOfs(QStringLiteral("Altura"), c.AlturaCheque, true);
  ReadOfs(QStringLiteral("BordeIzq"), c.BordeIzqCheque, true);
  ReadOfs(QStringLiteral("BajarValDig"), c.BajarValDig, false);
  ReadOfs(QStringLiteral("MoverValDig"), c.MoverValDig, false);
  ReadOfs(QStringLiteral("BajarFecha"), c.BajarFecha, false);
  ReadOfs(QStringLiteral("MoverFecha"), c.MoverFecha, false);
  ReadOfs(QStringLiteral("BajarOrdenDe"), c.BajarOrdenDe, false);
  ReadOfs(QStringLiteral("MoverOrdenDe"), c.MoverOrdenDe, false);
  ReadFlag(QStringLiteral("BorrarOrden"), c.BorrarALaOrden);
  ReadFlag(QStringLiteral("BorrarPortador"), c.BorrarAlPortador);
  ReadFlag(QStringLiteral("Omitir2DigAno"), c.Omitir2DigAno);
  ReadOfs(QStringLiteral("MoverAno"), c.MoverAno, false);
  ReadOfs(QStringLiteral("BajarLaSuma"), c.BajarLaSuma, false);
  ReadOfs(QStringLiteral("MoverLaSuma"), c.MoverLaSuma, false);
  // The "PCont-" keys repeat the set with fields of their own for a second cheque layout.
  ReadOfs(QStringLiteral("PCont-BordeSup"), c.BordeSuperiorPCont, true);
  ReadOfs(QStringLiteral("PCont-BordeIzq"), c.BordeIzqChequePCont, true);
  ReadOfs(QStringLiteral("PCont-BajarValDig"), c.BajarValDigPCont, false);
  ReadOfs(QStringLiteral("PCont-MoverValDig"), c.MoverValDigPCont, false);
  ReadOfs(QStringLiteral("PCont-BajarFecha"), c.BajarFechaPCont, false);
  ReadOfs(QStringLiteral("PCont-MoverFecha"), c.MoverFechaPCont, false);
  ReadOfs(QStringLiteral("PCont-BajarOrdenDe"), c.BajarOrdenDePCont, false);
  ReadOfs(QStringLiteral("PCont-MoverOrdenDe"), c.MoverOrdenDePCont, false);
  ReadFlag(QStringLiteral("PCont-BorrarOrden"), c.BorrarALaOrdenPCont);
  ReadFlag(QStringLiteral("PCont-BorrarPortador"), c.BorrarAlPortadorPCont);
  ReadFlag(QStringLiteral("PCont-Omitir2DigAno"), c.Omitir2DigAnoPCont);
  ReadOfs(QStringLiteral("PCont-MoverAno"), c.MoverAnoPCont, false);
  ReadOfs(QStringLiteral("PCont-BajarLaSuma"), c.BajarLaSumaPCont, false);
  ReadOfs(QStringLiteral("PCont-MoverLaSuma"), c.MoverLaSumaPCont, false);
}

void SetPrtEmprNames() {
  const PrtEmprData e = PrtEmprActual();
  QStringList lines;
  // Eight lines are sent, but only the first four are filled; the rest stay empty.
  for (int i = 0; i < 8; ++i) lines << QString();
  lines[0] = e.RazonSoc;
  lines[1] = QStringLiteral("RUT:\t") + FmtRut(e.Rut);
  QString dir;
  // Address and commune are joined with ", " only when both exist; otherwise whichever one exists
  // is used, or nothing.
  if (!e.Direccion.isEmpty() && !e.Comuna.isEmpty()) dir = e.Direccion + QStringLiteral(", ") + e.Comuna;
  else if (!e.Direccion.isEmpty()) dir = e.Direccion;
  else dir = e.Comuna;
  lines[2] = QStringLiteral("Dirección:\t") + dir;
  lines[3] = QStringLiteral("Teléfono:\t") + e.Telefono;
  // The tab stop is the printed width of "Dirección:" plus two "w" characters, so the values after
  // the tab line up.
  const int tab = GetPrtTextWidth(QStringLiteral("Dirección:ww"), false);
  if (gPrtGrid) {
    gPrtGrid->Nombres(lines);
    gPrtGrid->TabNombres = tab;
  }
  if (gPrtCheque) {
    gPrtCheque->Nombres(lines);
    gPrtCheque->TabNombres = tab;
  }
}
