// Start-up initialisation: presets, data folders and the fixed tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "AppState.h"
#include "CamposDoc.h"
#include "Ini.h"
#include "Rut.h"
#include "ShellTestSupport.h"
#include "SisIni.h"
#include "SisListas.h"
#include "TestSupport.h"

class SisIniTest : public DataRootTest {};

// Setting Word beforehand keeps the word-processor warning out of the messages. gIdUsuario and
// OptValidRut are set to values that SisIni must overwrite.
TEST_F(SisIniTest, PresetsFoldersAndTables) {
  WriteIniKey(gIniFile, "Config", "Word", "/bin/true %1");
  gIdUsuario = 5;
  OptValidRut = 0;
  // Tracing is on only while SisIni runs, so its numbered trace lines land in the log in order.
  gTraceOn = true;
  SisIni();
  gTraceOn = false;
  EXPECT_EQ(gIdUsuario, -1);
  EXPECT_EQ(gNomAdmin, "administ");
  EXPECT_EQ(OptValidRut, 1);
  EXPECT_EQ(gDirLogos, root() + "/Logos");
  EXPECT_EQ(gDirImport, root() + "/Import");
  for (const char* d : {"Logos", "Import", "Log", "Declarac", "DTrabajo", "Previred", "CajaLosAndes", "CajaLaAraucana",
                        "Liquidaciones"})
    EXPECT_TRUE(QFileInfo(root() + "/" + d).isDir()) << d;
  // "Datos" is not made here, so neither is "Datos/Empresas".
  EXPECT_FALSE(QFileInfo::exists(root() + "/Datos"));
  // These values check that the fixed tables were loaded: the count of document fields, one
  // LreHaberes code and one TxtTipoValor text.
  EXPECT_EQ(gCamposDocN, 81);
  EXPECT_EQ(LreHaberes[1].Codigo, 2110);
  EXPECT_EQ(TxtTipoValor[1], "Porcentaje");
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  QStringList traces;
  // The fifth tab-separated field holds the line's text. Lines starting with "SisIni " lose those
  // seven characters, leaving only the step numbers.
  for (const QString& l : readLog().split("\r\n"))
    if (l.section('\t', 4).startsWith("SisIni ")) traces << l.section('\t', 4).mid(7);
  EXPECT_EQ(traces.join(' ').toStdString(), "1393 1423 1986 1991 1995 1997 1999 2001 2003 1510 1521 1533");

  // With "Datos" in place its "Empresas" folder is made.
  QDir().mkpath(root() + "/Datos");
  // SisIni runs a second time on the same root, now with "Datos" present.
  SisIni();
  EXPECT_TRUE(QFileInfo(root() + "/Datos/Empresas").isDir());
}
