/*
 * Sets the start-up globals, makes the data folders under gAppPath, then fills the shared lists
 * and tables in a fixed sequence. A DbgTrace marker sits between groups, so a traced start's log
 * shows how far it got. Folders that cannot be made are skipped without notice.
 */
#include "SisIni.h"

#include <QDir>

#include "AccountingInit.h"
#include "AppState.h"
#include "CamposDoc.h"
#include "DocRtf.h"
#include "ExtInfo.h"
#include "Log.h"
#include "OpcionesVer.h"
#include "PrevLine.h"
#include "PrtObjects.h"
#include "RrHhListas.h"
#include "Rut.h"
#include "SisListas.h"

// Empty until SisIni runs.
QString gDirLogos;

namespace {
// Makes one folder whose parent must exist already; any failure is ignored.
void MkDirOnly(const QString& path) {
  const QFileInfo fi(path);
  // Skips a path that exists and one whose parent is missing, so at most one level is made; for
  // example, Datos/Empresas is made only when Datos already exists.
  if (fi.exists() || !QFileInfo(fi.absolutePath()).isDir()) return;
  QDir().mkdir(path);
}
}  // namespace

void SisIni() {
  gIdUsuario = -1;
  gNomAdmin = QStringLiteral("administ");
  OptValidRut = 1;

  gDirLogos = gAppPath + QStringLiteral("/Logos");
  gDirImport = gAppPath + QStringLiteral("/Import");
  MkDirOnly(gDirLogos);
  MkDirOnly(gAppPath + QStringLiteral("/Datos/Empresas"));
  MkDirOnly(gAppPath + QStringLiteral("/Log"));
  MkDirOnly(gDirImport);
  // Each of these sits directly under gAppPath, so it is made whenever gAppPath exists.
  for (const char* d : {"/Declarac", "/DTrabajo", "/Previred", "/CajaLosAndes", "/CajaLaAraucana", "/Liquidaciones"})
    MkDirOnly(gAppPath + QString::fromLatin1(d));

  DbgTrace(QStringLiteral("SisIni 1393"));
  FillListasValor();
  DbgTrace(QStringLiteral("SisIni 1423"));
  FillListasSueldo();
  DbgTrace(QStringLiteral("SisIni 1986"));
  GetExtInfoDefault(QStringLiteral(".htm"), gExtInfoHtm);
  GetExtInfoDefault(QStringLiteral(".pdf"), gExtInfoPdf);
  DbgTrace(QStringLiteral("SisIni 1991"));
  InitCamposPlantilla();
  DbgTrace(QStringLiteral("SisIni 1995"));
  ChkDdeOpenRtf();
  BorraDocsAnteriores();
  DbgTrace(QStringLiteral("SisIni 1997"));
  DbgTrace(QStringLiteral("SisIni 1999"));
  InitPrtObjects();
  DbgTrace(QStringLiteral("SisIni 2001"));
  SetPrtEmprNames();
  DbgTrace(QStringLiteral("SisIni 2003"));
  FillMovPersTipos();
  DbgTrace(QStringLiteral("SisIni 1510"));
  FillListasDocs();
  DbgTrace(QStringLiteral("SisIni 1521"));
  PrevLineDefaults();
  PrevLineTitulos();
  CajaLineTitulos();
  InitRrHhListas();
  InitCCostosAdvCols();
  DbgTrace(QStringLiteral("SisIni 1533"));
  InitAsientoConceptos();
  FillListasLre();
}
