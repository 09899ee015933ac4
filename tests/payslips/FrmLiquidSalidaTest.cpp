// The fixed-layout payslip on paper, in PDF and in batches: each control at
// its place plus the INI margins, two copies on one page with the cut line,
// a type 3 logo in the PDF and not on paper, the batch months and counts.
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "AnoMesEmpr.h"
#include "FrmLiquid.h"
#include "FrmLiquidFixture.h"
#include "Ini.h"
#include "MailAccount.h"
#include "MailLiq.h"
#include "MainLink.h"
#include "PrintSurface.h"
#include "SmtpTestServer.h"

namespace {

class FrmLiquidSalidaTest : public FrmLiquidFixture {
 protected:
  // The record with the name parts the batch's file names are made of.
  static RegLiqEmpl Base() {
    RegLiqEmpl r = FrmLiquidFixture::Base();
    r.ApPaterno = QStringLiteral("ROJAS");
    r.Nombres = QStringLiteral("ANA");
    return r;
  }
  static std::vector<const PrtItem*> Items(const PrtDoc& d, const QString& text) {
    std::vector<const PrtItem*> out;
    for (const PrtItem* it : RecordingSurface::Texts(d))
      if (it->text == text) out.push_back(it);
    return out;
  }
};

// Left-aligned captions print at their place in the window moved by the INI
// margins; a margin that is not a whole number falls back to its default.
TEST_P(FrmLiquidSalidaTest, EachControlAtItsPlacePlusTheMargins) {
  if (IsSkipped()) return;
  struct Caso {
    const char* what;
    const char* top;
    const char* left;
    int t, l;
  } casos[] = {
      {"defaults", nullptr, nullptr, 700, 400},
      {"INI margins", "1000", "250", 1000, 250},
      {"not numbers", "alto", "1,5", 700, 400},
  };
  struct Lugar {
    const char* text;
    int x, y;
  } lugares[] = {
      {"Sueldo Base:", 180, 2700},
      {"Anticipos:", 2940, 3900},
      {"Cargo:", 6900, 1860},
      {"Total Tributable:", 180, 4140},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    if (c.top) {
      WriteIniKey(gIniFile, "Config", "Top", c.top);
      WriteIniKey(gIniFile, "Config", "Left", c.left);
    }
    FrmLiquid f;
    f.FormLoad();
    f.Muestra(Base());
    const size_t antes = printer->Documents().size();
    TestDialogs().answer(MsgResult::Ok);
    f.BtPrintClick();
    ASSERT_EQ(printer->Documents().size(), antes + 1);
    const PrtDoc& d = printer->Documents().back();
    for (const Lugar& l : lugares) {
      const auto its = Items(d, QString::fromUtf8(l.text));
      ASSERT_EQ(its.size(), 1u) << l.text;
      EXPECT_NEAR(its[0]->x, l.x + c.l, 1) << l.text;
      EXPECT_NEAR(its[0]->y, l.y + c.t, 1) << l.text;
    }
    // The check box is never printed.
    EXPECT_TRUE(Items(d, "2 x página").empty());
  }
  // A cancelled printer dialog prints nothing.
  const size_t antes = printer->Documents().size();
  FrmLiquid f;
  f.FormLoad();
  f.Muestra(Base());
  TestDialogs().answer(MsgResult::Cancel);
  f.BtPrintClick();
  EXPECT_EQ(printer->Documents().size(), antes);
  EXPECT_FALSE(printer->DocOpen());
}

// Two per page with Top 700: the cut line 560 below copy 1's lowest point,
// across the page; copy 2 starts 700 below the cut line.
TEST_P(FrmLiquidSalidaTest, TwoPerPageCutLine) {
  if (IsSkipped()) return;
  FrmLiquid f;
  f.FormLoad();
  f.findChild<CheckBox*>("Ck_Copia")->SetValue(1);
  f.Muestra(Base());
  TestDialogs().answer(MsgResult::Ok);
  f.BtPrintClick();
  ASSERT_EQ(printer->Documents().size(), 1u);
  const PrtDoc& d = printer->Documents().back();
  EXPECT_EQ(d.pages, 1);
  const PrtItem* corte = nullptr;
  for (const PrtItem& it : d.items)
    if (it.kind == PrtItem::Line && it.x == 0 && it.x2 == d.width && it.y == it.y2) corte = &it;
  ASSERT_NE(corte, nullptr);
  const auto sb = Items(d, "Sueldo Base:");
  ASSERT_EQ(sb.size(), 2u);
  // Copy 2 is copy 1 moved down by the cut line's height.
  EXPECT_NEAR(sb[1]->y - sb[0]->y, corte->y, 1);
  // The receipt line and the signature are the lowest of copy 1.
  double bajo1 = 0;
  for (const PrtItem& it : d.items)
    if (it.y < corte->y && &it != corte) bajo1 = std::max(bajo1, std::max(it.y, it.y2));
  EXPECT_LE(bajo1, corte->y - 560);
  EXPECT_GT(bajo1, corte->y - 560 - 400);
  EXPECT_NEAR(sb[1]->y, corte->y + 700 + 2700, 1);
  // "2 x página" is back on screen.
  EXPECT_FALSE(f.findChild<CheckBox*>("Ck_Copia")->isHidden());
}

// Header type 3: the logo shows on screen and in the PDF, not on paper; the
// company data moves to the right edge.
TEST_P(FrmLiquidSalidaTest, LogoOfTypeThreeInThePdfNotOnPaper) {
  if (IsSkipped()) return;
  QDir().mkpath(root() + "/Logos");
  QImage img(120, 80, QImage::Format_RGB32);
  img.fill(Qt::blue);
  ASSERT_TRUE(img.save(root() + "/Logos/logo.png"));
  gEmprOpciones.TipoEncab = 3;
  gEmprOpciones.ArchLogo = QStringLiteral("logo.png");
  FrmLiquid f;
  f.FormLoad();
  f.Muestra(Base());
  auto* logo = f.findChild<PictureBox*>("Im_Logo");
  EXPECT_FALSE(logo->isHidden());
  auto* emp = f.findChild<Label*>("Lb_Empresa(0)");
  EXPECT_NEAR(CtlLeft(emp) + CtlWidth(emp), 10995 - 400, 15);
  TestDialogs().answer(MsgResult::Ok);
  f.BtPrintClick();
  ASSERT_EQ(printer->Documents().size(), 1u);
  for (const PrtItem& it : printer->Documents().back().items) EXPECT_NE(it.kind, PrtItem::Picture);
  TestDialogs().answer(MsgResult::No);  // do not open the folder
  f.BtGenPdfClick();
  const QString pdf = f.ArchivoPdf();
  ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
  EXPECT_TRUE(TestDialogs().messages().last().startsWith("Se generó el archivo\r\n" + pdf));
  const QString imgs = RunTool("pdfimages", {"-list", pdf});
  EXPECT_EQ(imgs.split('\n', Qt::SkipEmptyParts).size(), 3) << imgs.toStdString();  // two header lines, one image
  const QString text = RunTool("pdftotext", {"-enc", "UTF-8", pdf, "-"});
  EXPECT_TRUE(text.contains("Sueldo Base:"));
  EXPECT_TRUE(text.contains("COMERCIAL LOS ANDES LTDA")) << text.toStdString();
  if (const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR"); !dir.isEmpty()) {
    RunTool("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf, dir + "/frmliquid-pdf"});
    f.setAttribute(Qt::WA_DontShowOnScreen, false);
    f.grab().save(dir + "/frmliquid.png");
  }
}

// A batch of NMeses 3 from February: February, January and December of the
// year before for each employee, each one starting again from February.
TEST_P(FrmLiquidSalidaTest, BatchMonthsBackAndCounts) {
  if (IsSkipped()) return;
  // December 2025 as January 2026 was.
  ExecOk("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) SELECT 202512, ValorUF, ValorUTM, IMM, IMM18 FROM UF "
         "WHERE AnoMes=202601");
  GenImpuestosMes(202512, Col("UF", "ValorUTM", "AnoMes=202601"));
  ExecOk("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, AsigFamPorTramo, "
         "idZona) VALUES (3, 202512, 0, 0, 0.0093, 1, 0.0645, 0, 0)");
  ExecOk("INSERT INTO ComisAFP (AnoMes, idAfp, Comision, ComPens, ComSIS) SELECT 202512, idAfp, Comision, ComPens, "
         "ComSIS FROM ComisAFP WHERE AnoMes=202601");
  Sueldo(41, 202512, 2000000, 4.5);
  Sueldo(42, 202512, 800000, 0);
  ExecOk("UPDATE Empleados SET email='ana@ejemplo.cl' WHERE idEmpl=41");
  ExecOk("UPDATE Empleados SET email='' WHERE idEmpl=42");
  gEmprRangoAnoMes = {202512, 202603};

  // Print only: the counts n, 0, 0 with no question; one print job, a page each.
  gRegLiqEmpl = RegLiqEmpl{};
  gRegLiqEmpl.AnoMes = 202602;
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);  // the printer dialog, once
  {
    FrmLiquid f;
    f.FPrtAll("41,42", 3, false, true, false, false);
    EXPECT_EQ(f.ResumenLote(), "Total: 6, Generadas: 0, Enviadas: 0");
  }
  ASSERT_EQ(printer->Documents().size(), 1u);
  const PrtDoc& d = printer->Documents().back();
  EXPECT_EQ(d.pages, 6);
  QStringList titulos;
  for (const PrtItem* it : RecordingSurface::Texts(d))
    if (it->text.startsWith("Liquidación de Sueldo del mes de ")) titulos << it->text.mid(33) + "/" + QString::number(it->page);
  EXPECT_EQ(titulos, (QStringList{"Febrero de 2026/1", "Enero de 2026/2", "Diciembre de 2025/3", "Febrero de 2026/4",
                                  "Enero de 2026/5", "Diciembre de 2025/6"}));
  EXPECT_EQ(TestDialogs().messages().last(), "Total: 6, Generadas: 0, Enviadas: 0");
  // The shared record holds the last payslip filled.
  EXPECT_EQ(gRegLiqEmpl.AnoMes, 202512);
  EXPECT_EQ(gRegLiqEmpl.idEmpl, 42);

  // PDF and mail through a local SMTP server: one month each, the folder
  // made first; 42 has no address.
  SmtpTestServer server;
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  MailAccountAct.Smtp = "127.0.0.1";
  MailAccountAct.Port = server.Port();
  MailAccountAct.eFrom = "rrhh@ejemplo.cl";
  MailAccountAct.nFrom = "RRHH";
  ExecOk("UPDATE Empleados SET email='carla@ejemplo.cl' WHERE idEmpl=43");
  ASSERT_FALSE(QFileInfo::exists(gEmprDatosEncab.DirLiq));
  gRegLiqEmpl.AnoMes = 202603;
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::No);  // do not open the folder
  {
    FrmLiquid f;
    f.FPrtAll("41,42,43", 1, false, false, true, true);
    // The payslip without an address is named with its employee.
    EXPECT_EQ(f.ResumenLote(), "Total: 3, Generadas: 3, Enviadas: 2\r\n1 correo no enviado:\r\nSr. LUIS SOTO, Mar 2026: "
                               "sin correo");
  }
  EXPECT_EQ(TestDialogs().messages().last(),
            "¿ Desea abrir la carpeta con las liquidaciones generadas ?\r\nTotal: 3, Generadas: 3, Enviadas: 2\r\n1 "
            "correo no enviado:\r\nSr. LUIS SOTO, Mar 2026: sin correo");
  EXPECT_EQ(server.Count(), 2);
  EXPECT_EQ(QDir(gEmprDatosEncab.DirLiq).entryList({"*.pdf"}).size(), 3);
  EXPECT_TRUE(QFileInfo::exists(gEmprDatosEncab.DirLiq + "/202603_10500000 ALVAREZ CARLA.pdf"));

  // Neither print nor PDF: nothing at all.
  TestDialogs().clearShown();
  {
    FrmLiquid f;
    f.FPrtAll("41", 1, true, false, false, false);
    EXPECT_EQ(f.ResumenLote(), "");
  }
  EXPECT_TRUE(TestDialogs().shown().empty());
}

// A refused login: the first payslip's box names the employee, the address
// and the cause; the server is asked once, the mail stops, every PDF is still
// made and the summary names the three payslips not mailed.
TEST_P(FrmLiquidSalidaTest, BatchStopsMailingAtARefusedLogin) {
  if (IsSkipped()) return;
  SmtpTestServer server(SmtpTestServer::None, QStringLiteral("rrhh@ejemplo.cl"), QStringLiteral("la-buena"));
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  MailAccountAct.Smtp = "127.0.0.1";
  MailAccountAct.Port = server.Port();
  MailAccountAct.eFrom = "rrhh@ejemplo.cl";
  MailAccountAct.Account = "rrhh@ejemplo.cl";
  MailAccountAct.Passw = "otra-clave";
  ExecOk("UPDATE Empleados SET email='ana@ejemplo.cl' WHERE idEmpl=41");
  ExecOk("UPDATE Empleados SET email='bruno@ejemplo.cl' WHERE idEmpl=42");
  ExecOk("UPDATE Empleados SET email='carla@ejemplo.info' WHERE idEmpl=43");
  gRegLiqEmpl = RegLiqEmpl{};
  gRegLiqEmpl.AnoMes = 202603;
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);  // the refused login, once
  TestDialogs().answer(MsgResult::No);  // do not open the folder
  QString resumen;
  {
    FrmLiquid f;
    f.FPrtAll("41,42,43", 1, false, false, true, true);
    resumen = f.ResumenLote();
  }
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 2) << m.join('\n').toStdString();
  EXPECT_TRUE(m[0].startsWith("No se pudo enviar la liquidación de Marzo de 2026 a Sr. ANA ROJAS (ana@ejemplo.cl).\r\n"
                              "El servidor de correo rechazó el usuario o la clave (535"))
      << m[0].toStdString();
  const QStringList l = resumen.split("\r\n");
  ASSERT_EQ(l.size(), 6) << resumen.toStdString();
  EXPECT_EQ(l[0], "Total: 3, Generadas: 3, Enviadas: 0");
  EXPECT_EQ(l[1], "3 correos no enviados:");
  EXPECT_TRUE(l[2].startsWith("Sr. ANA ROJAS (ana@ejemplo.cl), Mar 2026: el servidor de correo rechazó el usuario o "
                              "la clave (535"))
      << l[2].toStdString();
  EXPECT_EQ(l[3], "Sr. LUIS SOTO (bruno@ejemplo.cl), Mar 2026: no se intentó, el envío de correos se detuvo");
  EXPECT_EQ(l[4], "Sr. CARLA ALVAREZ (carla@ejemplo.info), Mar 2026: no se intentó, el envío de correos se detuvo");
  EXPECT_TRUE(l[5].startsWith("Se dejó de enviar correos (los PDF se siguieron generando): el servidor de correo "
                              "rechazó el usuario o la clave (535"))
      << l[5].toStdString();
  EXPECT_EQ(m[1], "¿ Desea abrir la carpeta con las liquidaciones generadas ?\r\n" + resumen);
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_EQ(server.Count(), 0);
  EXPECT_EQ(QDir(gEmprDatosEncab.DirLiq).entryList({"*.pdf"}).size(), 3);
}

// A cancelled printer dialog stops the batch before any page and without a summary.
TEST_P(FrmLiquidSalidaTest, BatchStopsWhenThePrinterDialogIsCancelled) {
  if (IsSkipped()) return;
  gRegLiqEmpl = RegLiqEmpl{};
  gRegLiqEmpl.AnoMes = 202603;
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Cancel);
  FrmLiquid f;
  f.FPrtAll("41,42", 1, false, true, false, false);
  EXPECT_TRUE(printer->Documents().empty());
  EXPECT_FALSE(printer->DocOpen());
  EXPECT_EQ(f.ResumenLote(), "");
  for (const DialogRecord& r : TestDialogs().shown()) EXPECT_NE(r.kind, DialogRecord::Message) << r.text.toStdString();
}

ZDR_INSTANTIATE_DB_ENGINES(FrmLiquidSalidaTest);

}  // namespace
