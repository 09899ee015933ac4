// The fixed lists of start-up, the merge-field table, the display options and
// the file-type lookup over the desktop's association files.
#include <gtest/gtest.h>

#include <QFile>

#include "AppState.h"
#include "CamposDoc.h"
#include "ExtInfo.h"
#include "Ini.h"
#include "OpcionesVer.h"
#include "SisListas.h"
#include "TestSupport.h"

// Fills the lists first. Each list is then read with the stored code as the index.
TEST(SisListas, FixedListsByStoredCode) {
  FillListasValor();
  FillListasSueldo();
  FillMovPersTipos();
  FillListasDocs();
  FillListasLre();
  // Where two entries are joined, one or both of them is an unused code with empty text.
  // TxtTipoDiaLibre 2 and 3 are both empty, and so are the MovPersTipos names at 9 and 10. Of each
  // other joined pair, one entry is empty.
  struct Case {
    QString got;
    const char* want;
  } cases[] = {
      {TxtTipoValor[2], " $ "},
      {TxtTipoValor[4], "% SB"},
      {TxtTipoDiaLibre[2] + TxtTipoDiaLibre[3], ""},
      {TxtTipoDiaLibre[6], "Ausencia sin permiso"},
      {TxtTipoCredCaja[0], "Créd. Pers."},
      {TxtTramoAsigFam[4], "Cuarto Tramo (D)"},
      {LetraTramoAsigFam[0] + LetraTramoAsigFam[3], "C"},
      {TxtTipoSueldoPl[2], "Diarios"},
      {TxtTipoPlazo[0], "Fijo"},
      {TxtSexo[1] + TxtSexo[2], "F"},
      {TxtRegimenPrev[1], "IPS"},
      {TxtTipoDocRtf[4], "Certificado de Antiguedad"},
      {TxtTipoDocRtf[7], "Otros Documentos"},
      {TxtTipoCuenta[2], "Cta. Vista"},
      {TxtNoSiSinVac[2], "Sin Vacac."},
      {LreDiscapacidad[3], "Pensionado con Invalidez parcial"},
      {MovPersTipos[9].Nombre + MovPersTipos[10].Nombre, ""},
      {MovPersTipos[13].NomCorto, "Susp. Autor."},
      {MovPersTipos[15].Nombre, "Reducción de jornada laboral, Ley 21227"},
      {TxtBonoMes[2].Nombre, "Septiembre"},
      {LreHaberes[9].Texto, "Bonos u otras remun. Fijas mensuales "},
      {LreHaberes[10].Texto, "Bonos u otras remun. variables mensuales "},
      {LreHaberes[46].Texto, "Viáticos"},
      {LreDescuentos[12].Texto, "Cuota Sindicato 10"},
      {LreDescuentos[21].Texto, "Pensión de alimentos"},
      {LreTipoJornada[18].Texto, "Exenta Art 22"},
  };
  // Blanks at the edges belong to the stored texts, as in " $ " and the LreHaberes texts that end
  // in a blank.
  for (const auto& c : cases) EXPECT_EQ(c.got, QString::fromUtf8(c.want));
  // DenomEfectivo runs from 20000 at index 0 down to 1 at index 10.
  EXPECT_EQ(DenomEfectivo[0], 20000);
  EXPECT_EQ(DenomEfectivo[10], 1);
  // Type 2 has both flags set, while type 3 has ConHasta set and SinDesde clear.
  EXPECT_TRUE(MovPersTipos[2].ConHasta && MovPersTipos[2].SinDesde);
  EXPECT_TRUE(MovPersTipos[3].ConHasta && !MovPersTipos[3].SinDesde);
  EXPECT_EQ(TxtBonoMes[3].Marca, 1);
  EXPECT_EQ(TxtBonoMes[4].Marca, 0);
  EXPECT_EQ(LreTipoJornada[0].Codigo, 0);
  EXPECT_EQ(LreTipoJornada[16].Codigo, 501);
  EXPECT_EQ(LreHaberes[1].Codigo, 2110);
  EXPECT_EQ(LreHaberes[46].Codigo, 2303);
  // LreDescuentos 3 to 12 carry the codes 3171 to 3180 in order, and index 13 follows with 3181.
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(LreDescuentos[2 + n].Codigo, 3170 + n);
  EXPECT_EQ(LreDescuentos[13].Codigo, 3181);
  EXPECT_EQ(LreDescuentos[21].Codigo, 3186);
}

TEST(CamposDoc, EightyOneRowsAndSetDocField) {
  // The table is cleared and one value set before InitCamposPlantilla, to show that the init
  // writes only tags and descriptions.
  gCamposDoc = {};
  gCamposDoc[5].Valor = "queda";
  InitCamposPlantilla();
  // There are 81 rows, 0 to 80, each with a tag. The five rows tagged "#" are section headings.
  // Row 81, past the end, keeps an empty tag.
  ASSERT_EQ(gCamposDocN, 81);
  int secciones = 0;
  for (int i = 0; i < gCamposDocN; ++i) {
    EXPECT_FALSE(gCamposDoc[i].Tag.isEmpty()) << i;
    if (gCamposDoc[i].Tag == "#") ++secciones;
  }
  EXPECT_EQ(secciones, 5);
  EXPECT_EQ(gCamposDoc[81].Tag, "");
  EXPECT_EQ(gCamposDoc[5].Valor, "queda") << "values are left alone";
  // Headings sit at 12, 38, 50, 60 and 68. Descriptions are compared exactly as stored, in UTF-8.
  const std::tuple<int, const char*, const char*> rows[] = {
      {0, "<diahoy>", "Día de hoy"},          {12, "#", "Datos del trabajador(a)"},
      {13, "<rut>", "RUT trabajador(a)"},     {38, "#", "Datos Mensuales"},
      {50, "#", "Certificado Vacaciones"},    {60, "#", "Anticipos y Préstamos"},
      {68, "#", "Finiquito"},                 {10, "<replegal>", "Representate Legal"},
      {80, "<txtotfiniquito>", "Total del Finiquito en palabras"},
  };
  for (const auto& [row, tag, desc] : rows) {
    EXPECT_EQ(gCamposDoc[row].Tag, tag) << row;
    EXPECT_EQ(gCamposDoc[row].Descrip, QString::fromUtf8(desc)) << row;
  }
  // SetDocField matches tags without regard to case and returns the row, so "<RUT>" finds row 13.
  // An empty value stores a marker built from the lower-case tag, as row 79 shows. An unknown tag
  // gives -1.
  EXPECT_EQ(SetDocField("<RUT>", "12.345.678-5"), 13);
  EXPECT_EQ(gCamposDoc[13].Valor, "12.345.678-5");
  EXPECT_EQ(SetDocField("<TotFiniquito>", ""), 79);
  EXPECT_EQ(gCamposDoc[79].Valor, "<<<totfiniquito> SIN DATO>>");
  EXPECT_EQ(SetDocField("<noexiste>", "x"), -1);
  // ClearDocFieldValues empties every row up to and including gCamposDocN, the row past the end
  // among them.
  ClearDocFieldValues();
  for (int i = 0; i <= gCamposDocN; ++i) EXPECT_TRUE(gCamposDoc[i].Valor.isEmpty()) << i;
}

class OpcionesVerTest : public DataRootTest {};

TEST_F(OpcionesVerTest, PerCompanySectionsAndRounding) {
  // Options are read from sections named with the number passed to LoadOpcionesVer: "Opt-Su-"
  // fills gOptSueldos and "Opt-LR-" fills gOptLibroRem. gVerNombAFPIsapre comes from the
  // "Opciones" section.
  WriteIniKey(gIniFile, "Opt-Su-76543210", "VerMinAtrasos", "1.6");
  WriteIniKey(gIniFile, "Opt-Su-76543210", "VerZona", "0.5");
  WriteIniKey(gIniFile, "Opt-Su-76543210", "VerCCosto", "no");
  WriteIniKey(gIniFile, "Opt-Su-76543210", "FixNombre", "2.5x");
  WriteIniKey(gIniFile, "Opt-LR-76543210", "OrdCC", "3");
  WriteIniKey(gIniFile, "Opt-LR-76543210", "VerCargo", "1");
  WriteIniKey(gIniFile, "Opciones", "VerNombAFPIsapre", "1");
  LoadOpcionesVer(76543210);
  // Values are read by OpcionIniNum below: "1.6" gives 2, "0.5" gives 0, "no" gives 0, and "2.5x"
  // gives 2 because the leading number is kept.
  EXPECT_EQ(gOptSueldos.VerMinAtrasos, 2);
  EXPECT_EQ(gOptSueldos.VerZona, 0);
  EXPECT_EQ(gOptSueldos.VerCCosto, 0);
  EXPECT_EQ(gOptSueldos.FixNombre, 2);
  EXPECT_EQ(gOptSueldos.VerSucursal, 1) << "default";
  EXPECT_TRUE(gOptLibroRem.OrdCC);
  EXPECT_EQ(gOptLibroRem.VerCargo, 1);
  EXPECT_EQ(gVerNombAFPIsapre, 1);
  // Another company keeps the defaults of the tables.
  LoadOpcionesVer(11111111);
  EXPECT_EQ(gOptSueldos.VerMinAtrasos, 1);
  EXPECT_EQ(gOptSueldos.VerZona, 1);
  EXPECT_EQ(gOptSueldos.VerOtrasHorasExtra, 0);
  EXPECT_FALSE(gOptLibroRem.OrdCC);
  EXPECT_EQ(gOptLibroRem.VerValNoTrab, 0);
  EXPECT_EQ(gOptLibroRem.VerAporteEmpr, 1);
  // Halves round to even: 0.5 gives 0, 1.5 and 2.5 give 2, and -1.5 gives -2. Leading blanks are
  // skipped. "x1" and the empty text give 0, and so does ".5". 99999 is held at 32767.
  const std::pair<const char*, int> nums[] = {{"1.6", 2}, {"0.5", 0}, {"1.5", 2}, {"2.5", 2}, {"-1.5", -2},
                                              {" 7", 7},  {"x1", 0},  {"", 0},    {".5", 0},   {"99999", 32767}};
  for (const auto& [t, v] : nums) EXPECT_EQ(OpcionIniNum(t), v) << t;
}

TEST_F(OpcionesVerTest, WordProcessorCheck) {
  // Pointing every XDG search path at a missing folder leaves no desktop program for RTF.
  qputenv("XDG_DATA_HOME", (root() + "/nada").toUtf8());
  qputenv("XDG_DATA_DIRS", (root() + "/nada").toUtf8());
  qputenv("XDG_CONFIG_DIRS", (root() + "/nada").toUtf8());
  // No program for RTF files and no "Word": the warning.
  TestDialogs().answer(MsgResult::Ok);
  // Besides the warning, the check writes the default DDEOpen entries and the application path
  // into gIniFile.
  ChkDdeOpenRtf();
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(TestDialogs().messages().first(),
            "Falta definir un procesador de texto en Linux para abrir los archivos con extensión RTF.\r\n"
            "Esto es necesario para ver los contratos, certificados de vacaciones, etc.");
  EXPECT_EQ(ReadIniKey(gIniFile, "Opciones para DDEOpen", "DDEOpen Word 97 Esp", ""),
            "[REM _DDE_Direct][ArchivoAbrir(\"%1\")]");
  EXPECT_EQ(ReadIniKey(gIniFile, "Opciones para DDEOpen", "DDEOpen Word 6.0 Ing", ""),
            "[REM_DDE_Direct][FileOpen(\"%1\")]");
  EXPECT_EQ(ReadIniKey(gIniFile, "Config", "Path", ""), gAppPath);
  // With "Word" set: no warning, the command is the user's.
  WriteIniKey(gIniFile, "Config", "Word", "/usr/bin/escritor %1");
  WriteIniKey(gIniFile, "Config", "SelEmprPorRut", "1");
  // The second run adds no message, since the count stays 1. It copies the Word command into
  // gExtInfoRtf and loads SelEmprPorRut from the Config section.
  ChkDdeOpenRtf();
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(gExtInfoRtf.OpenCmd, "/usr/bin/escritor %1");
  EXPECT_EQ(gExtInfoRtf.Ext, ".rtf");
  EXPECT_EQ(gSelEmprPorRut, 1);
  // The variables are unset so that later tests do not search the missing folder.
  qunsetenv("XDG_DATA_HOME");
  qunsetenv("XDG_DATA_DIRS");
  qunsetenv("XDG_CONFIG_DIRS");
}

// A desktop without a mimeinfo.cache (no desktop-file-utils, as after a
// bare install of the word processor): its ".desktop" file declares RTF and
// the start-up finds it without a warning.
TEST_F(OpcionesVerTest, WordProcessorDeclaredWithoutCache) {
  qputenv("XDG_DATA_HOME", (root() + "/nada").toUtf8());
  // Only the system data path points at a tree, and that tree has no mimeinfo.cache.
  qputenv("XDG_DATA_DIRS", FixturePath("xdg-sincache/sys").toUtf8());
  qputenv("XDG_CONFIG_DIRS", (root() + "/nada").toUtf8());
  ChkDdeOpenRtf();
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join('|').toStdString();
  EXPECT_EQ(gExtInfoRtf.ClassName, "procesador-textos.desktop");  // the hidden entry is passed over
  EXPECT_EQ(gExtInfoRtf.OpenCmd, "procesador --writer %1");
  ExtInfoRec r;
  ASSERT_TRUE(GetExtInfoDefault(".xlsx", r));
  EXPECT_EQ(r.ClassName, "planillas.desktop");
  // A type declared only in another section of the file is not the program's.
  EXPECT_FALSE(GetExtInfoDefault(".pdf", r));
  qunsetenv("XDG_DATA_HOME");
  qunsetenv("XDG_DATA_DIRS");
  qunsetenv("XDG_CONFIG_DIRS");
}

TEST(ExtInfo, CmdLineCases) {
  struct Case {
    const char* open;
    const char* print;
    const char* action;
    const char* file;
    const char* want;
  } cases[] = {
      {"/opt/Mi Oficina/escritor", "", "open", "/tmp/a b.rtf", "\"/opt/Mi Oficina/escritor\" \"/tmp/a b.rtf\""},
      {"/usr/bin/visor %1", "", "Open", "/tmp/x.pdf", "/usr/bin/visor /tmp/x.pdf"},
      {"/usr/bin/visor %1 %1", "", "o", "/tmp/x.pdf", "/usr/bin/visor /tmp/x.pdf /tmp/x.pdf"},
      {"C:\\Word\\winword.exe /dde", "", "open", "c.rtf", "\"C:\\Word\\winword.exe\" \"c.rtf\""},
      {"C:\\W\\w.exe /dde /x", "", "open", "c.rtf", "\"C:\\W\\w.exe/x\" \"c.rtf\""},
      {"/usr/bin/visor %s", "", "open", "/tmp/x.pdf", "/usr/bin/visor %s"},
      {"/usr/bin/visor", "", "print", "/tmp/x.pdf", ""},
      {"/usr/bin/visor", "/usr/bin/lp", "P", "", "/usr/bin/lp"},
      {"/usr/bin/visor", "", "open", "", "/usr/bin/visor"},
      {"/usr/bin/visor", "", "edit", "/tmp/x", ""},
  };
  // "open", "Open" and "o" select OpenCmd, while "print" and "P" select PrintCmd. An unset
  // PrintCmd and other actions such as "edit" give the empty text. Each %1 is replaced by the
  // file. A command without %1 is quoted and gets the file added quoted after it, and " /dde"
  // after the program is dropped. %s is kept as literal text, and a command holding %s without %1
  // gets no file. An empty file name adds nothing.
  for (const auto& c : cases) {
    ExtInfoRec r;
    r.OpenCmd = c.open;
    r.PrintCmd = c.print;
    EXPECT_EQ(ExtInfoCmdLine(r, c.action, c.file).toStdString(), c.want) << c.open << " " << c.action;
  }
  // As an argument list the file stays one argument, whatever it holds.
  ExtInfoRec r;
  // ExtInfoArgs splits the command into the program and its arguments and puts the file in place
  // of %1 as a single argument. Without %1 the file is added at the end. An unquoted program path
  // that contains a blank stays whole.
  r.OpenCmd = "/usr/bin/visor --pagina=1 %1";
  EXPECT_EQ(ExtInfoArgs(r, "open", "/tmp/a b; rm -rf x.pdf"),
            QStringList({"/usr/bin/visor", "--pagina=1", "/tmp/a b; rm -rf x.pdf"}));
  r.OpenCmd = "/opt/Mi Oficina/escritor";
  EXPECT_EQ(ExtInfoArgs(r, "open", "/tmp/c.rtf"), QStringList({"/opt/Mi Oficina/escritor", "/tmp/c.rtf"}));
  // Converts a desktop Exec line. The first file or URL code (%U, %f) becomes %1, and later ones
  // such as %F are dropped, as are %i, %c and %k. %% becomes %. A line without any file code gets
  // " %1" added at the end.
  EXPECT_EQ(DesktopExecToCmd("\"/opt/Mi Oficina/escritor\" --nologo %U"), "\"/opt/Mi Oficina/escritor\" --nologo %1");
  EXPECT_EQ(DesktopExecToCmd("visor %f %F"), "visor %1");
  EXPECT_EQ(DesktopExecToCmd("navegador %%s -- %i %c %k"), "navegador %s -- %1");
  EXPECT_EQ(DesktopExecToCmd("gedit"), "gedit %1");
}

class ExtInfoLookup : public DataRootTest {
 protected:
  // Points the XDG variables at the "xdg" fixture tree: user config, user data, system config and
  // system data.
  void SetUp() override {
    DataRootTest::SetUp();
    const QString x = FixturePath("xdg");
    qputenv("XDG_CONFIG_HOME", (x + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (x + "/home").toUtf8());
    qputenv("XDG_CONFIG_DIRS", (x + "/sysconfig").toUtf8());
    qputenv("XDG_DATA_DIRS", (x + "/sys").toUtf8());
  }
  void TearDown() override {
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_DIRS");
    qunsetenv("XDG_DATA_DIRS");
    DataRootTest::TearDown();
  }
};

TEST_F(ExtInfoLookup, UserChoiceThenSystemThenInstalledPrograms) {
  ExtInfoRec r;
  // The user's own choice: a quoted program path keeps only the path.
  ASSERT_TRUE(GetExtInfoDefault(".rtf", r));
  EXPECT_EQ(r.ClassName, "escritor.desktop");
  EXPECT_EQ(r.OpenCmd, "/opt/Mi Oficina/escritor");
  EXPECT_EQ(r.Ext, ".rtf");
  EXPECT_EQ(ExtInfoCmdLine(r, "open", "/tmp/c.rtf"), "\"/opt/Mi Oficina/escritor\" \"/tmp/c.rtf\"");
  // The system's default list; a listed file that is missing is passed over.
  ASSERT_TRUE(GetExtInfoDefault(".PDF", r));
  EXPECT_EQ(r.ClassName, "visor.desktop");
  // The extension is matched without regard to case. The visor entry has no print command.
  EXPECT_EQ(r.OpenCmd, "/usr/bin/visor-pdf --pagina=1 %1");
  EXPECT_TRUE(r.PrintCmd.isEmpty());
  // Only installed programs declare the type.
  ASSERT_TRUE(GetExtInfoDefault(".htm", r));
  EXPECT_EQ(r.ClassName, "navegador.desktop");
  EXPECT_EQ(ExtInfoCmdLine(r, "open", "/tmp/i.htm"), "navegador %s -- /tmp/i.htm");
  // Nothing anywhere: not found, the log says so.
  EXPECT_FALSE(GetExtInfoDefault(".zdrx", r));
  // The record reused from the .htm lookup is reset, so a failed lookup leaves Found false and no
  // command behind.
  EXPECT_FALSE(r.Found);
  EXPECT_TRUE(r.OpenCmd.isEmpty());
  EXPECT_TRUE(readLog().contains("658: GetExtInfo: no se encontró clase para [.zdrx]"));
}
