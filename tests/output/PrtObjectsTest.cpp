// The shared print objects: cheque offsets from the user INI file and the
// company header lines of both printers.
#include <gtest/gtest.h>

#include "Ini.h"
#include "AppState.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "PrtTestSupport.h"
#include "TestSupport.h"
#include "EmprPrtPrueba.h"

namespace {

class PrtObjectsTest : public RecordingPrinterTest {};

TEST_F(PrtObjectsTest, ChequeOffsetsComeFromTheIniFileWithTheirDefaults) {
  const struct {
    const char* key;
    const char* value;
  } ini[] = {{"Altura", "5000"},       {"BajarFecha", "12.5"},   {"MoverFecha", "13.5"},
             {"MoverValDig", "7 mm"},   {"BajarValDig", "abc"},   {"BorrarOrden", "1"},
             {"PCont-BorrarOrden", "0"}, {"BorrarPortador", "0.5"}, {"PCont-BajarOrdenDe", "-40"},
             {"MoverAno", "150"},       {"PCont-MoverAno", "-30"}, {"BajarLaSuma", "20"},
             {"PCont-MoverLaSuma", "45"}, {"Omitir2DigAno", "1"},  {"PCont-Omitir2DigAno", "x"}};
  for (const auto& kv : ini) ASSERT_TRUE(WriteIniKey(gIniFile, "Cheques", kv.key, kv.value));
  InitPrtObjects();
  const ClsPrtCheque& c = *gPrtCheque;
  EXPECT_EQ(c.AlturaCheque, 5000);
  EXPECT_EQ(c.BordeIzqCheque, 2930);  // missing: the creation value
  EXPECT_EQ(c.BordeIzqChequePCont, 3119);
  EXPECT_EQ(c.BajarFecha, 12);  // halves to even
  EXPECT_EQ(c.MoverFecha, 14);
  EXPECT_EQ(c.MoverValDig, 7);  // the leading number
  EXPECT_EQ(c.BajarValDig, 0);
  EXPECT_EQ(c.BajarOrdenDePCont, -40);
  EXPECT_TRUE(c.BorrarALaOrden);
  EXPECT_FALSE(c.BorrarALaOrdenPCont);
  EXPECT_TRUE(c.BorrarAlPortador);  // any number but 0, before rounding
  EXPECT_EQ(c.MoverAno, 150);
  EXPECT_EQ(c.MoverAnoPCont, -30);
  EXPECT_EQ(c.BajarLaSuma, 20);
  EXPECT_EQ(c.MoverLaSuma, 0);
  EXPECT_EQ(c.MoverLaSumaPCont, 45);
  EXPECT_EQ(c.BajarLaSumaPCont, 0);
  EXPECT_TRUE(c.Omitir2DigAno);
  EXPECT_FALSE(c.Omitir2DigAnoPCont);
  EXPECT_EQ(c.TipoPapel, 1);

  // The grid printer starts with the small Arial cell font and the header fonts.
  EXPECT_EQ(gPrtGrid->GrFontName, "Arial");
  EXPECT_EQ(gPrtGrid->GrFontSize, 8);
  ASSERT_EQ(gPrtGrid->FontsNombres().size(), 8u);
  EXPECT_EQ(gPrtGrid->FontsTitulos()[0].FontSize, 14);
  EXPECT_FALSE(gPrtGrid->FontsTitulos()[0].FontBold);
  EXPECT_EQ(c.FontsEncabezados()[0].FontSize, 10);
}

TEST_F(PrtObjectsTest, CompanyLinesOfBothPrinters) {
  struct Case {
    const char* direccion;
    const char* comuna;
    const char* telefono;
    const char* line2;
    const char* line3;
  } cases[] = {
      {"Huérfanos 1160, of. 5", "Santiago", "22 111 2222", "Dirección:\tHuérfanos 1160, of. 5, Santiago",
       "Teléfono:\t22 111 2222"},
      {"", "Ñuñoa", "", "Dirección:\tÑuñoa", "Teléfono:\t"},
      {"Los Aromos 12", "", "", "Dirección:\tLos Aromos 12", "Teléfono:\t"},
      {"", "", "", "Dirección:\t", "Teléfono:\t"},
  };
  InitPrtObjects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2);
    PonEmprPrt([&] {
      PrtEmprData e;
      e.RazonSoc = "Panadería La Espiga";
      e.Rut = 12345678;
      e.Direccion = c.direccion;
      e.Comuna = c.comuna;
      e.Telefono = c.telefono;
      return e;
    }());
    SetPrtEmprNames();
    const QStringList want{"Panadería La Espiga", "RUT:\t12.345.678-5", c.line2, c.line3, "", "", "", ""};
    EXPECT_EQ(gPrtGrid->NombresLines(), want);
    EXPECT_EQ(gPrtCheque->NombresLines(), want);
  }
  // The tab stop is the printer's width of "Dirección:ww" in its font.
  EXPECT_EQ(gPrtGrid->TabNombres, int(std::lround(printer->TextWidth("Dirección:ww"))));
  EXPECT_EQ(gPrtCheque->TabNombres, gPrtGrid->TabNombres);
  EXPECT_GT(gPrtGrid->TabNombres, 900);

  // No company open: labels alone, RUT 0-0; no printer: no tab stop.
  QuitaEmprPrt();
  printer->SetDeviceName(QString());
  SetPrtEmprNames();
  EXPECT_EQ(gPrtGrid->NombresLines().mid(0, 4),
            (QStringList{"", "RUT:\t0-0", "Dirección:\t", "Teléfono:\t"}));
  EXPECT_EQ(gPrtGrid->TabNombres, 0);
}

}  // namespace
