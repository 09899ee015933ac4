// The grid payslip window over the fixture month: the reliquidation payslip
// against rows written by hand, the kinds and what a view stores, printing
// in copies with the logos, the PDF (its name, its folder, every row), and
// the batch (months back, PDFs, mails through a local SMTP server, a
// cancelled printer, a folder that cannot be made).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <functional>

#include "Archivos.h"
#include "Controls.h"
#include "EmisionFixture.h"
#include "FlexGrid.h"
#include "FrmLiqGrid.h"
#include "Fechas.h"
#include "Ini.h"
#include "LstUtil.h"
#include "MailAccount.h"
#include "ArchivoNuevo.h"
#include "MailLiq.h"
#include "MainLink.h"
#include "Numeros.h"
#include "PrintSurface.h"
#include "Regional.h"
#include "SendMail.h"
#include "SmtpTestServer.h"

namespace {
QString Blancos(int n) { return QString(n, QLatin1Char(' ')); }
using LineaGrid = LiqGridLinea;
const QString kB = QStringLiteral("B");

class FrmLiqGridTest : public EmisionTest {
 protected:
  void SetUp() override {
    EmisionTest::SetUp();
    if (IsSkipped()) return;
    SetRegionalSettingsOverride(
        RegionalSeps{QStringLiteral(","), QStringLiteral("."), QStringLiteral(","), QStringLiteral(".")});
    gEmprRazonSoc = QStringLiteral("COMERCIAL ÑANDÚ LIMITADA");
    gEmprRut = 76543210;
    gEmprDatosEncab = EmprDatosEncabRec{};
    gEmprDatosEncab.Direccion = QStringLiteral("Av. Central 123");
    gEmprDatosEncab.Comuna = QStringLiteral("Ñuñoa");
    gEmprDatosEncab.Ciudad = QStringLiteral("Santiago");
    gEmprDatosEncab.DirLiq = root() + QStringLiteral("/Liquidaciones/76543210");
    QDir().mkpath(root() + QStringLiteral("/Liquidaciones"));
    gEmprOpciones.FechaIngr = 0;
    ExecOk(QStringLiteral("UPDATE Empleados SET email='ana@ejemplo.cl' WHERE idEmpl=41"));
    ExecOk(QStringLiteral("UPDATE Empleados SET email='bruno@ejemplo.cl' WHERE idEmpl=42"));
    ExecOk(QStringLiteral("UPDATE Empleados SET email='carla-sin-arroba' WHERE idEmpl=43"));
    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    antes = SetPrinter(std::move(rec));
    gPrtDlg = &dlg;
    shellAbierto.clear();
    SetShellOpenHandler([this](const QUrl& u) {
      shellAbierto << u.toLocalFile();
      return true;
    });
    gRegLiqEmpl = RegLiqEmpl{};
  }
  void TearDown() override {
    if (!IsSkipped()) {
      SetShellOpenHandler(nullptr);
      gPrtDlg = nullptr;
      SetPrinter(std::move(antes));
      SetRegionalSettingsOverride(std::nullopt);
      gEmprDatosEncab = EmprDatosEncabRec{};
      gEmprRazonSoc.clear();
      gEmprRut = 0;
      MailAccountAct = MailAccountCfg();
    }
    EmisionTest::TearDown();
  }
  // The user's mail account on the local test server, sending from RR.HH.
  // without a copy to the sender.
  static void CuentaLocal(const SmtpTestServer& server) {
    MailAccountAct = MailAccountCfg();
    MailAccountAct.Smtp = QStringLiteral("127.0.0.1");
    MailAccountAct.Port = server.Port();
    MailAccountAct.eFrom = QStringLiteral("rrhh@nandu.cl");
    MailAccountAct.Copy = false;
  }
  // The grid's rows below the marker row.
  static std::vector<LineaGrid> Filas(const FrmLiqGrid& f) {
    std::vector<LineaGrid> v;
    FlexGrid* g = f.Grid();
    for (int i = 1; i < g->Rows(); ++i) v.push_back({g->TextMatrix(i, 0), g->TextMatrix(i, 1), g->TextMatrix(i, 3)});
    return v;
  }
  static QString Dump(const std::vector<LineaGrid>& v) {
    QString t;
    for (const LineaGrid& l : v)
      t += QLatin1Char('[') + l.Texto + QLatin1Char('|') + l.Valor + QLatin1Char('|') + l.Fmt + "]\n";
    return t;
  }
  static LineaGrid Linea(const std::vector<LineaGrid>& v, const QString& texto) {
    for (const LineaGrid& l : v)
      if (l.Texto == texto) return l;
    return {};
  }
  static void Reliq(int idEmpl, int anoMes, int monto, int impto, int afp, int salud, int segCes, int ret3) {
    ExecOk(QStringLiteral("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Descrip, Monto, DifImpuesto, DifAFP, "
                          "DifIsapre, DifSegCesEmpl, DifSegCesEmpr, DifRetenc3P, DifSISEmpr, DifSegAcc, DifCCAF) VALUES "
                          "(3, %1, %2, 'Reajuste', %3, %4, %5, %6, %7, 0, %8, 0, 0, 0)")
               .arg(idEmpl)
               .arg(anoMes)
               .arg(monto)
               .arg(impto)
               .arg(afp)
               .arg(salud)
               .arg(segCes)
               .arg(ret3));
  }
  static void Elige(int idEmpl, int anoMes) {
    gRegLiqEmpl = RegLiqEmpl{};
    gRegLiqEmpl.idEmpl = idEmpl;
    gRegLiqEmpl.AnoMes = anoMes;
  }
  // December 2025 as a copy of January 2026, for the batch going back a year.
  static void Diciembre2025() {
    ExecOk("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) SELECT 202512, ValorUF, ValorUTM, IMM, IMM18 FROM UF "
           "WHERE AnoMes=202601");
    GenImpuestosMes(202512, ScalarDbl("SELECT ValorUTM FROM UF WHERE AnoMes=202601"));
    ExecOk("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, AsigFamPorTramo, "
           "idZona) VALUES (3, 202512, 0, 0, 0.0093, 1, 0.0645, 0, 0)");
    ExecOk("INSERT INTO ComisAFP (AnoMes, idAfp, Comision, ComPens, ComSIS) SELECT 202512, idAfp, Comision, ComPens, "
           "ComSIS FROM ComisAFP WHERE AnoMes=202601");
    Sueldo(41, 202512, 2000000, 4.5);
    Sueldo(42, 202512, 800000, 0);
  }
  static QString Textos(const PrtDoc& d, int pg) {
    QString t;
    for (const PrtItem* it : RecordingSurface::Texts(d, pg)) t += QLatin1Char('[') + it->text + QStringLiteral("]\n");
    return t;
  }
  std::vector<std::string> Titulos(const PrtDoc& d) {
    std::vector<std::string> t;
    for (const PrtItem* it : RecordingSurface::Texts(d))
      if (it->text.startsWith(QStringLiteral("Liquidación de Sueldo del mes de ")) &&
          (t.empty() || t.back() != it->text.toStdString()))
        t.push_back(it->text.toStdString());
    return t;
  }

  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> antes;
  CommonDialog dlg;
  QStringList shellAbierto;
};

// Employee 42's February payslip is stored; two reliquidations are paid in
// February afterwards.
struct ReliqFeb {
  static std::vector<LineaGrid> Filas() {
    return {
        {QStringLiteral("Sr. LUIS SOTO"), QStringLiteral("RUT: 12.000.000-4"), kB},
        {Blancos(12) + QStringLiteral("Cargo: "), {}, {}},
        {{}, {}, {}},
        {{}, {}, {}},
        {QStringLiteral("Haberes"), {}, kB},
        {Blancos(12) + QStringLiteral("Reliquidación:"), QStringLiteral("50.000"), {}},
        {{}, {}, {}},
        {QStringLiteral("Descuentos Legales"), {}, kB},
        {Blancos(12) + QStringLiteral("Reliquidación AFP:"), QStringLiteral("5.560"), {}},
        {Blancos(12) + QStringLiteral("Reliquidación Salud"), QStringLiteral("3.500"), {}},
        {Blancos(12) + QStringLiteral("Reliquidación Seguro Cesantía:"), QStringLiteral("300"), {}},
        {Blancos(12) + QStringLiteral("Reliquidación Impuesto:"), QStringLiteral("500"), {}},
        {QStringLiteral("Total Descuentos Legales"), QStringLiteral("(9.860)"), kB},
        {{}, {}, {}},
        {QStringLiteral("Total Haberes"), QStringLiteral("50.000"), kB},
        {QStringLiteral("Total Descuentos"), QStringLiteral("(9.860)"), kB},
        {QStringLiteral("Total Líquido"), QStringLiteral("40.140"), kB},
        {{}, {}, {}},
    };
  }
};

TEST_P(FrmLiqGridTest, ReliquidationPayslipEveryRowAndItsReceipt) {
  if (IsSkipped()) return;
  Guarda(42, 202602);
  Reliq(42, 202602, 30000, 0, 3336, 2100, 180, 0);
  Reliq(42, 202602, 20000, 500, 2224, 1400, 120, 0);
  Elige(42, 202602);
  FrmLiqGrid f;
  f.Preparar(true, 2);
  EXPECT_TRUE(f.EsReliq());
  const std::vector<LineaGrid> got = Filas(f);
  EXPECT_EQ(got, ReliqFeb::Filas()) << Dump(got).toStdString();
  EXPECT_EQ(f.findChild<Label*>("La_AnoMes")->Caption(), QStringLiteral("Liquidación de Reliquidación - Febrero 2026"));
  EXPECT_EQ(f.Grid()->TextMatrix(0, 3), QStringLiteral(".FMT"));
  EXPECT_EQ(f.Grid()->RowHeight(0), 0);
  for (int i = 1; i < f.Grid()->Rows(); ++i) EXPECT_EQ(f.Grid()->TextMatrix(i, 2), QStringLiteral("L")) << i;
  // The receipt states the reliquidation's net pay, not the month's.
  EXPECT_EQ(f.TextoPie(), QStringLiteral("Recibí conforme, la cantidad de cuarenta mil ciento cuarenta pesos."));
  EXPECT_EQ(f.findChild<Label*>("Lb_Recibi")->Caption(), f.TextoPie());
  EXPECT_EQ(f.findChild<Label*>("La_EFirma(0)")->Caption(), QStringLiteral("Sr. Luis Soto"));
  EXPECT_TRUE(f.findChild<TextBoxML*>("tx_Info")->Text().startsWith(QStringLiteral("Fecha cálculo: ")));
  EXPECT_TRUE(f.findChild<CommandButton*>("Bt_GenPdf")->isEnabled());
}

// One row of the reliquidation payslip after a change of the month's data or the options.
TEST_P(FrmLiqGridTest, ReliquidationRowsByCase) {
  if (IsSkipped()) return;
  Guarda(42, 202602);
  struct Caso {
    const char* nombre;
    std::function<void()> prepara;
    QString texto;
    QString valor;
    bool presente;
    QString pie;  // the receipt expected; "-" not checked
  } casos[] = {
      {"sin reliquidación y sin CEROLIQ: la línea del monto vacía", [] { gEmprOpciones.CeroLiq = 0; },
       Blancos(12) + QStringLiteral("Reliquidación:"), QString(), true, QString()},
      {"sin reliquidación y sin CEROLIQ: AFP vacía", [] { gEmprOpciones.CeroLiq = 0; },
       Blancos(12) + QStringLiteral("Reliquidación AFP:"), QString(), true, "-"},
      {"sin reliquidación con CEROLIQ",
       [] {},
       Blancos(12) + QStringLiteral("Reliquidación:"),
       {},
       false,
       "-"},
      {"sin reliquidación: el total líquido es 0", [] {}, QStringLiteral("Total Líquido"),
       QStringLiteral("0"), true, QString()},
      {"salud en cero no se muestra",
       [] { Reliq(42, 202602, 10000, 0, 1000, 0, 60, 0); },
       Blancos(12) + QStringLiteral("Reliquidación Salud"),
       {},
       false,
       "-"},
      {"seguro de cesantía negativo entre paréntesis", [] { Reliq(42, 202602, 10000, 0, 1000, 700, -60, 0); },
       Blancos(12) + QStringLiteral("Reliquidación Seguro Cesantía:"), QStringLiteral("(60)"), true, "-"},
      {"retención del 3% siempre se muestra", [] { Reliq(42, 202602, 10000, 0, 1000, 700, 60, 300); },
       Blancos(12) + QStringLiteral("Reliquidación Retención Adicional del 3%"), QStringLiteral("300"), true,
       "-"},
      {"la retención cuenta en el total", [] { Reliq(42, 202602, 10000, 0, 1000, 700, 60, 300); },
       QStringLiteral("Total Descuentos"), QStringLiteral("(2.060)"), true,
       QStringLiteral("Recibí conforme, la cantidad de siete mil novecientos cuarenta pesos.")},
      {"impuesto negativo entre paréntesis", [] { Reliq(42, 202602, 10000, -400, 1000, 700, 60, 0); },
       Blancos(12) + QStringLiteral("Reliquidación Impuesto:"), QStringLiteral("(400)"), true, "-"},
      {"líquido de la reliquidación bajo 1: sin texto de recibo",
       [] { Reliq(42, 202602, 1000, 0, 1000, 0, 0, 0); }, QStringLiteral("Total Líquido"),
       QStringLiteral("0"), true, QString()},
      {"el líquido guardado del mes no cuenta para el recibo",
       [] {
         ExecOk("UPDATE Resumen SET Liquido=0 WHERE idEmpl=42 AND AnoMes=202602");
         Reliq(42, 202602, 10000, 0, 1000, 0, 0, 0);
       },
       QStringLiteral("Total Líquido"), QStringLiteral("9.000"), true,
       QStringLiteral("Recibí conforme, la cantidad de nueve mil pesos.")},
      {"cuenta bancaria",
       [] {
         gEmprOpciones.CtaBco = true;
         ExecOk("INSERT INTO Bancos (Banco) VALUES ('Banco Austral')");
         ExecOk("UPDATE Empleados SET idBanco=(SELECT idBanco FROM Bancos WHERE Banco='Banco Austral'), TipoCta=2, "
                "NroCta='778899' WHERE idEmpl=42");
       },
       QStringLiteral("Depositado en Cta. Vista N° 778899 del banco Banco Austral"), QString(), true, "-"},
      {"fecha de término",
       [] {
         gEmprOpciones.FechaTerm = 1;
         ExecOk(QStringLiteral("UPDATE Empleados SET FTermino=%1 WHERE idEmpl=42").arg(DiaSerial(2026, 2, 28)));
       },
       Blancos(12) + QStringLiteral("Fecha Término: ") + FmtFechaLarga(DiaSerial(2026, 2, 28), 1), QString(),
       true, "-"},
  };
  for (Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(gDbConn->BeginTrans());
    gEmprOpciones = EmprOpcionesRec{};
    gEmprOpciones.FechaIngr = 0;
    c.prepara();
    Elige(42, 202602);
    {
      FrmLiqGrid f;
      f.Preparar(true, 2);
      const std::vector<LineaGrid> got = Filas(f);
      const LineaGrid l = Linea(got, c.texto);
      if (c.presente) {
        EXPECT_EQ(l.Texto, c.texto) << Dump(got).toStdString();
        EXPECT_EQ(l.Valor, c.valor) << Dump(got).toStdString();
      } else {
        EXPECT_TRUE(l.Texto.isEmpty()) << Dump(got).toStdString();
      }
      if (c.pie != QStringLiteral("-")) {
        EXPECT_EQ(f.TextoPie(), c.pie);
      }
    }
    gDbConn->RollbackTrans();
  }
}

// The cost centre shown and the PDF's sub-folder are the payment month's.
TEST_P(FrmLiqGridTest, ReliquidationCostCentreOfThePaymentMonth) {
  if (IsSkipped()) return;
  Guarda(42, 202602);
  Reliq(42, 202602, 30000, 0, 3336, 2100, 180, 0);
  ExecOk("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (3, 'VTA/SUR', 'Ventas Sur', 1)");
  const long idCC = static_cast<long>(ScalarDbl("SELECT idCCosto FROM CCostos WHERE CCosto='VTA/SUR'"));
  ExecOk(QStringLiteral("UPDATE Resumen SET idCCosto=%1 WHERE idEmpl=42 AND AnoMes=202602").arg(idCC));
  gEmprOpciones.CCLiq = true;
  Elige(42, 202602);
  gRegLiqEmpl.CCosto = QStringLiteral("OTRO");  // what the shared record held before
  FrmLiqGrid f;
  f.Preparar(true, 2);
  const std::vector<LineaGrid> got = Filas(f);
  EXPECT_EQ(got[2],
            (LineaGrid{Blancos(12) + QStringLiteral("Centro de Costo: VTA/SUR - Ventas Sur"), {}, {}}))
      << Dump(got).toStdString();
  const QString dir = gEmprDatosEncab.DirLiq + QStringLiteral("/") + CleanFileNameChars(QStringLiteral("VTA/SUR"));
  EXPECT_EQ(f.ArchivoPdf(), dir + QStringLiteral("/202602_Rel_12000000 SOTO BRUNO.pdf"));
  f.findChild<CommandButton*>("Bt_GenPdf")->click();
  EXPECT_TRUE(QFile::exists(f.ArchivoPdf()));

  // Without a cost centre the PDF goes to the company's folder itself.
  ExecOk("UPDATE Resumen SET idCCosto=0 WHERE idEmpl=42 AND AnoMes=202602");
  ASSERT_TRUE(f.FillLiqReliq());
  EXPECT_EQ(f.ArchivoPdf(), gEmprDatosEncab.DirLiq + QStringLiteral("/202602_Rel_12000000 SOTO BRUNO.pdf"));
}

// FEdit shows the window modally on the kind asked for, with the print
// button; FView leaves the print button out. Closing hands the payslip shown
// back in the shared record.
TEST_P(FrmLiqGridTest, FEditAndFViewOpenModally) {
  if (IsSkipped()) return;
  Guarda(42, 202602);
  Reliq(42, 202602, 30000, 0, 3336, 2100, 180, 0);
  struct Caso {
    bool reliq;
    bool fview;
    QString tipo;
    bool imprimir;
  } casos[] = {{true, false, QStringLiteral("Reliquidación"), true},
               {false, false, QStringLiteral("Normal"), true},
               {false, true, QStringLiteral("Normal"), false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo.toStdString() + (c.fview ? " FView" : " FEdit"));
    Elige(42, 202602);
    FrmLiqGrid f;
    QString tipo;
    bool imprimir = false, cerrar = false;
    // Once the modal window is up (building the payslip yields to events before that).
    QTimer espera;
    espera.setInterval(10);
    QObject::connect(&espera, &QTimer::timeout, &f, [&] {
      if (!f.isVisible()) return;
      espera.stop();
      tipo = f.findChild<ComboBox*>("cb_Tipo")->currentText();
      imprimir = f.findChild<CommandButton*>("Bt_Print")->isVisible();
      cerrar = f.findChild<CommandButton*>("bt_Close")->isVisible();
      f.findChild<CommandButton*>("bt_Close")->click();
    });
    espera.start();
    if (c.fview)
      f.FView();
    else
      f.FEdit(c.reliq);
    EXPECT_EQ(tipo, c.tipo);
    EXPECT_EQ(imprimir, c.imprimir);
    EXPECT_TRUE(cerrar);
    EXPECT_EQ(gRegLiqEmpl.Nombre, QStringLiteral("Sr. LUIS SOTO"));
    EXPECT_EQ(gRegLiqEmpl.RelMonto, 30000);
  }
}

// A month without a stored payslip has no reliquidation payslip: the output
// buttons are disabled and the grid keeps what it showed.
TEST_P(FrmLiqGridTest, ReliquidationWithoutStoredPayslip) {
  if (IsSkipped()) return;
  Guarda(42, 202602);
  Elige(42, 202602);
  FrmLiqGrid f;
  f.Preparar(true, 2);
  const std::vector<LineaGrid> antes = Filas(f);
  ASSERT_FALSE(antes.empty());
  gRegLiqEmpl.AnoMes = 202601;
  EXPECT_FALSE(f.FillLiqReliq());
  EXPECT_EQ(Filas(f), antes);
  for (const char* b : {"Bt_Print", "Bt_GenPdf", "Bt_CopyExcel"}) EXPECT_FALSE(f.findChild<CommandButton*>(b)->isEnabled()) << b;
}

// The normal kinds: a computed payslip is stored once, a loaded one never
// again; switching kinds clears the reliquidation flag; a closed month
// without the closed-month privilege stores nothing.
TEST_P(FrmLiqGridTest, ViewKindsAndWhatIsStored) {
  if (IsSkipped()) return;
  const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM Resumen WHERE idEmpl=42 AND AnoMes=%1");
  Elige(42, 202602);
  {
    FrmLiqGrid f;
    f.Preparar(false, 2);
    EXPECT_FALSE(f.EsReliq());
    EXPECT_EQ(Cuenta(cuenta.arg(202602)), 1);
    const std::vector<LineaGrid> got = Filas(f);
    EXPECT_EQ(got[0], (LineaGrid{QStringLiteral("Sr. LUIS SOTO"), QStringLiteral("RUT: 12.000.000-4"), kB}));
    EXPECT_EQ(Linea(got, Blancos(12) + QStringLiteral("Sueldo Base:")).Valor, QStringLiteral("800.000"));
    EXPECT_EQ(f.findChild<Label*>("La_AnoMes")->Caption(), QStringLiteral("Liquidación de Sueldo del mes de ") +
                                                             FmtAnoMes(202602, 1));
  }
  // Loaded from now on: a marker in the stored row survives another view.
  ExecOk("UPDATE Resumen SET Liquido=1 WHERE idEmpl=42 AND AnoMes=202602");
  Elige(42, 202602);
  {
    FrmLiqGrid f;
    f.Preparar(false, 2);
    EXPECT_EQ(f.Liq().Liquido, 1);
    EXPECT_EQ(ScalarDbl("SELECT Liquido FROM Resumen WHERE idEmpl=42 AND AnoMes=202602"), 1);
    EXPECT_EQ(Cuenta(cuenta.arg(202602)), 1);
    // The kind list: "Reliquidación" sets the flag, "Sin Reliquid." clears it.
    auto* tipo = f.findChild<ComboBox*>("cb_Tipo");
    LstSelItemData(tipo, 2);
    EXPECT_TRUE(f.EsReliq());
    EXPECT_TRUE(f.ArchivoPdf().contains(QStringLiteral("/202602_Rel_12000000 ")));
    LstSelItemData(tipo, 1);
    EXPECT_FALSE(f.EsReliq());
    EXPECT_TRUE(f.ArchivoPdf().endsWith(QStringLiteral("/202602_12000000 SOTO BRUNO.pdf"))) << f.ArchivoPdf().toStdString();
  }
  // Closing writes the payslip shown back into the shared record.
  EXPECT_EQ(gRegLiqEmpl.Liquido, 1);

  gPrivilegios = kPrivAdministrador & ~512L;
  ExecOk("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=3 AND AnoMes=202603");
  Elige(42, 202603);
  {
    FrmLiqGrid f;
    f.Preparar(false, 2);
    EXPECT_GT(f.Liq().Liquido, 0);
    EXPECT_TRUE(f.findChild<CommandButton*>("Bt_Print")->isEnabled());
  }
  EXPECT_EQ(Cuenta(cuenta.arg(202603)), 0);
}

// Printing: n copies give n pages of one document, each with the header, the
// grid, the receipt and the worker's name; 0 warns; a negative number and a
// cancelled printer dialog print nothing.
TEST_P(FrmLiqGridTest, PrintsCopies) {
  if (IsSkipped()) return;
  Elige(42, 202603);
  FrmLiqGrid f;
  f.Preparar(false, 2);
  auto* copias = f.findChild<TextBox*>("tx_nCopia");
  auto* imprimir = f.findChild<CommandButton*>("Bt_Print");
  copias->SetText(QStringLiteral("2"));
  TestDialogs().answer(MsgResult::Ok);
  imprimir->click();
  ASSERT_EQ(printer->Documents().size(), 1u);
  const PrtDoc& d = printer->Documents().back();
  EXPECT_EQ(d.pages, 2);
  for (int pg = 1; pg <= 2; ++pg) {
    SCOPED_TRACE(pg);
    for (const QString& t : {QStringLiteral("COMERCIAL ÑANDÚ LIMITADA"), QStringLiteral("Av. Central 123"),
                             QStringLiteral("Ñuñoa, Santiago"), QStringLiteral("RUT: 76.543.210-3"),
                             QStringLiteral("Liquidación de Sueldo del mes de ") + FmtAnoMes(202603, 1),
                             Blancos(14) + QStringLiteral("Sueldo Base:"), QStringLiteral("800.000"),
                             QStringLiteral("Sr. Luis Soto")})
      EXPECT_NE(RecordingSurface::FindText(d, t, pg), nullptr) << t.toStdString() << Textos(d, pg).toStdString();
    bool recibo = false;
    for (const PrtItem* it : RecordingSurface::Texts(d, pg)) recibo |= it->text.startsWith(QStringLiteral("Recibí conforme"));
    EXPECT_TRUE(recibo);
    // Neither the copies box nor the kind list reach the paper.
    EXPECT_EQ(RecordingSurface::FindText(d, QStringLiteral("Número de copias:"), pg), nullptr);
  }
  EXPECT_TRUE(copias->isVisibleTo(&f));
  const QString shots = qEnvironmentVariable("ZDR_SHOT_DIR");
  if (!shots.isEmpty()) {
    QImage img(int(d.width / 10), int(d.height / 10), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter pt(&img);
    pt.scale(0.1, 0.1);
    PaintPrtPage(pt, d, 1);
    pt.end();
    img.save(shots + QStringLiteral("/liq-grid-papel.png"));
  }

  struct Caso {
    const char* copias;
    int respuesta;
    bool aviso;
  } casos[] = {{"0", MsgResult::Ok, true}, {"", MsgResult::Ok, true}, {"-1", MsgResult::Ok, false},
               {"1", MsgResult::Cancel, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.copias);
    TestDialogs().clearShown();
    copias->SetText(QString::fromLatin1(c.copias));
    TestDialogs().answer(c.respuesta);
    imprimir->click();
    EXPECT_EQ(printer->Documents().size(), 1u);
    EXPECT_EQ(TestDialogs().messages().contains(QStringLiteral("Debe indicar nº de copia para imprimir")), c.aviso);
  }
}

// The logo by header type: painted on the page where its type puts it; a
// missing file warns (with the path for type 2).
TEST_P(FrmLiqGridTest, LogosOfTheThreeHeaderTypes) {
  if (IsSkipped()) return;
  QDir().mkpath(gAppPath + QStringLiteral("/Logos"));
  QImage logo(200, 100, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  ASSERT_TRUE(logo.save(gAppPath + QStringLiteral("/Logos/logo.png")));
  struct Caso {
    int tipo;
    const char* archivo;
    bool pintado;
    bool datosEmpresa;  // the company's name printed
    QString aviso;
  } casos[] = {
      {1, "logo.png", true, false, {}},
      {2, "logo.png", true, true, {}},
      {3, "logo.png", true, true, {}},
      {0, "logo.png", false, true, {}},
      {2, "falta.png", false, true,
       QStringLiteral("El archivo de logo no fue encontrado.\r\n") + gAppPath + QStringLiteral("/Logos/falta.png")},
      {3, "falta.png", false, true, QStringLiteral("El archivo de logo no fue encontrado.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    SCOPED_TRACE(c.archivo);
    gEmprOpciones.TipoEncab = static_cast<int16_t>(c.tipo);
    gEmprOpciones.ArchLogo = QString::fromLatin1(c.archivo);
    TestDialogs().clearShown();
    Elige(42, 202603);
    FrmLiqGrid f;
    EXPECT_EQ(TestDialogs().messages(), c.aviso.isEmpty() ? QStringList() : QStringList{c.aviso});
    f.Preparar(false, 2);
    TestDialogs().answer(MsgResult::Ok);
    f.Imprimir();
    const PrtDoc& d = printer->Documents().back();
    const PrtItem* pic = nullptr;
    for (const PrtItem& it : d.items)
      if (it.kind == PrtItem::Picture && it.image.pixelColor(it.image.width() / 2, it.image.height() / 2) == QColor(Qt::blue))
        pic = &it;
    EXPECT_EQ(pic != nullptr, c.pintado);
    if (pic && c.tipo == 2) {
      EXPECT_NEAR(pic->x2, d.width - 1000 + 8, 1);  // right edge: page width - 1000 + 8
    } else if (pic) {
      EXPECT_NEAR(pic->x, 400, 1);
      EXPECT_NEAR(pic->y, 400, 1);
    }
    EXPECT_EQ(RecordingSurface::FindText(d, gEmprRazonSoc) != nullptr, c.datosEmpresa);
  }
}

// The PDF: its name and folder, every row (also below the grid's visible
// height), the receipt and the worker's name; pages as pictures to look at
// with ZDR_SHOT_DIR.
TEST_P(FrmLiqGridTest, PdfHoldsEveryRow) {
  if (IsSkipped()) return;
  Guarda(42, 202602);
  Reliq(42, 202602, 30000, 0, 3336, 2100, 180, 0);
  Elige(42, 202602);
  FrmLiqGrid f;
  f.Preparar(false, 2);
  const QString esperado = gEmprDatosEncab.DirLiq + QStringLiteral("/202602_12000000 SOTO BRUNO.pdf");
  ASSERT_EQ(f.ArchivoPdf(), esperado);
  f.findChild<CommandButton*>("Bt_GenPdf")->click();
  ASSERT_TRUE(QFile::exists(esperado));
  EXPECT_EQ(TestDialogs().messages().back(), QStringLiteral("Se generó el archivo\r\n") + esperado);
  const QString texto = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), esperado, QStringLiteral("-")});
  QString plano = texto;
  plano.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
  ASSERT_GT((f.Grid()->Rows() - 1) * f.Grid()->RowHeight(1), CtlHeight(f.Grid()));  // rows below the visible height
  for (int i = 1; i < f.Grid()->Rows(); ++i) {
    const QString t = f.Grid()->TextMatrix(i, 0).simplified();
    const QString v = f.Grid()->TextMatrix(i, 1);
    if (!t.isEmpty()) {
      EXPECT_TRUE(plano.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
    if (!v.isEmpty()) {
      EXPECT_TRUE(plano.contains(v)) << v.toStdString();
    }
  }
  EXPECT_TRUE(plano.contains(QStringLiteral("Reliquidación:"))) << texto.toStdString();
  EXPECT_TRUE(plano.contains(QStringLiteral("UF del mes: $")));
  EXPECT_TRUE(plano.contains(QStringLiteral("Recibí conforme")));
  EXPECT_TRUE(plano.contains(QStringLiteral("Sr. Luis Soto")));
  EXPECT_FALSE(plano.contains(QStringLiteral("Número de copias")));
  EXPECT_FALSE(plano.contains(QStringLiteral("Trabajador")));

  // The reliquidation kind writes "_Rel" files.
  LstSelItemData(f.findChild<ComboBox*>("cb_Tipo"), 2);
  f.findChild<CommandButton*>("Bt_GenPdf")->click();
  const QString rel = gEmprDatosEncab.DirLiq + QStringLiteral("/202602_Rel_12000000 SOTO BRUNO.pdf");
  ASSERT_TRUE(QFile::exists(rel));
  EXPECT_TRUE(RunTool(QStringLiteral("pdftotext"), {rel, QStringLiteral("-")}).contains(QStringLiteral("Liquidación de Reliquidación")));

  const QString shots = qEnvironmentVariable("ZDR_SHOT_DIR");
  if (!shots.isEmpty()) {
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), esperado,
                                                   shots + QStringLiteral("/liq-grid-pdf")});
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), rel, shots + QStringLiteral("/liq-grid-rel-pdf")});
    f.show();
    QApplication::processEvents();
    f.grab().save(shots + QStringLiteral("/liq-grid.png"));
  }

  // "Abrir carpeta" opens the payslip folder through the desktop.
  f.findChild<CommandButton*>("Bt_Folder")->click();
  ASSERT_EQ(shellAbierto.size(), 1);
  EXPECT_EQ(QDir::cleanPath(shellAbierto[0]), gEmprDatosEncab.DirLiq);
}

// A payslip folder that cannot be made: the button says so and writes nothing.
TEST_P(FrmLiqGridTest, PdfFolderCannotBeMade) {
  if (IsSkipped()) return;
  gEmprDatosEncab.DirLiq = root() + QStringLiteral("/no-existe/76543210");
  Elige(42, 202603);
  FrmLiqGrid f;
  f.Preparar(false, 2);
  f.findChild<CommandButton*>("Bt_GenPdf")->click();
  ASSERT_FALSE(TestDialogs().messages().isEmpty());
  EXPECT_TRUE(TestDialogs().messages().back().endsWith(
      gEmprDatosEncab.DirLiq + QStringLiteral("\r\nVerifique si tiene permiso de escritura en esta carpeta.")));
  EXPECT_FALSE(QDir(gEmprDatosEncab.DirLiq).exists());
}

// A disk that fills up at the PDF's last write: the payslip is not shown as
// generated (the old file stays, the full disk is named) and, in a batch
// with mail, is not mailed; the batch stops there (every later PDF would
// fail too) with its summary.
TEST_P(FrmLiqGridTest, PdfCutShortByAFullDiskIsNeitherShownNorMailed) {
  if (IsSkipped()) return;
  Elige(42, 202603);
  {
    FrmLiqGrid f;
    f.Preparar(false, 2);
    const QString pdf = f.ArchivoPdf();
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    {
      QFile viejo(pdf);
      ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
      viejo.write("%PDF anterior");
    }
    TestDialogs().clearShown();
    ArchivoNuevoFallaUltimaEscritura(ENOSPC);
    TestDialogs().answer(MsgResult::Ok);
    f.findChild<CommandButton*>("Bt_GenPdf")->click();
    const QStringList m = TestDialogs().messages();
    ASSERT_EQ(m.size(), 1) << m.join('\n').toStdString();
    EXPECT_TRUE(m[0].contains(QStringLiteral("el disco está lleno"))) << m[0].toStdString();
    EXPECT_TRUE(m.filter(QStringLiteral("Se generó el archivo")).isEmpty());
    QFile viejo(pdf);
    ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
    EXPECT_EQ(viejo.readAll(), QByteArray("%PDF anterior"));
  }

  SmtpTestServer server;
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  CuentaLocal(server);
  Elige(0, 202603);
  TestDialogs().clearShown();
  TestDialogs().setAutoOk(true);  // the failed PDF and the summary
  ArchivoNuevoFallaUltimaEscritura(ENOSPC);  // the first payslip's PDF
  FrmLiqGrid::FPrtAll(QStringLiteral("41,42"), 1, false, true, true, 1, 0);
  // Every later PDF would fail too: the batch stops and says so once, in its summary.
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 2) << m.join('\n').toStdString();
  EXPECT_TRUE(m[0].contains(QStringLiteral("el disco está lleno"))) << m[0].toStdString();
  EXPECT_EQ(m[1], QStringLiteral("No se pudo grabar el PDF de la liquidación de Marzo de 2026 de Sr. ANA ROJAS: el "
                                 "disco está lleno (no queda espacio). Se detuvo el proceso de las liquidaciones.\r\n"
                                 "Total: 1, PDFs Generados: 0, Correos Enviados: 0\r\n"
                                 "No se intentó la liquidación siguiente."));
  EXPECT_EQ(server.Count(), 0);
}

// Batch back three months from February: February, January and December of
// each employee in turn, printed as one document, one PDF each.
TEST_P(FrmLiqGridTest, BatchGoesBackMonthsPerEmployee) {
  if (IsSkipped()) return;
  Diciembre2025();
  Elige(0, 202602);
  TestDialogs().answer(MsgResult::Ok);   // printer
  TestDialogs().answer(MsgResult::No);   // open the folder?
  FrmLiqGrid::FPrtAll(QStringLiteral("41,42"), 3, true, true, false, 1, 0);
  ASSERT_EQ(printer->Documents().size(), 1u);
  const PrtDoc& d = printer->Documents().back();
  EXPECT_EQ(d.pages, 6);
  const std::string feb = ("Liquidación de Sueldo del mes de " + FmtAnoMes(202602, 1)).toStdString();
  const std::string ene = ("Liquidación de Sueldo del mes de " + FmtAnoMes(202601, 1)).toStdString();
  const std::string dic = ("Liquidación de Sueldo del mes de " + FmtAnoMes(202512, 1)).toStdString();
  EXPECT_EQ(Titulos(d), (std::vector<std::string>{feb, ene, dic, feb, ene, dic}));
  for (const char* n : {"202602_9000000 ROJAS ANA.pdf", "202601_9000000 ROJAS ANA.pdf", "202512_9000000 ROJAS ANA.pdf",
                        "202602_12000000 SOTO BRUNO.pdf", "202601_12000000 SOTO BRUNO.pdf",
                        "202512_12000000 SOTO BRUNO.pdf"})
    EXPECT_TRUE(QFile::exists(gEmprDatosEncab.DirLiq + "/" + n)) << n;
  const QStringList m = TestDialogs().messages();
  ASSERT_FALSE(m.isEmpty());
  EXPECT_EQ(m.back(), QStringLiteral("¿ Desea abrir la carpeta con las liquidaciones generadas ?\r\n"
                                     "Total: 6, PDFs Generados: 6, Correos Enviados: 0"));
  EXPECT_TRUE(shellAbierto.isEmpty());
  // The shared record holds the last payslip built.
  EXPECT_EQ(gRegLiqEmpl.idEmpl, 42);
  EXPECT_EQ(gRegLiqEmpl.AnoMes, 202512);
}

// Batch with mail: three payslips, two valid addresses and one not.
TEST_P(FrmLiqGridTest, BatchMailsThroughTheLocalServer) {
  if (IsSkipped()) return;
  SmtpTestServer server;
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  CuentaLocal(server);
  MailAccountAct.nFrom = QStringLiteral("Recursos Humanos");
  gTraceOn = true;
  // Bruno and Carla have no title: their names start with the name.
  ExecOk(QStringLiteral("UPDATE Empleados SET Sr=NULL WHERE idEmpl IN (42, 43)"));
  Elige(0, 202603);
  TestDialogs().answer(MsgResult::Yes);  // open the folder
  FrmLiqGrid::FPrtAll(QStringLiteral("41,42,43"), 1, false, true, true, 1, 0);
  const QStringList m = TestDialogs().messages();
  ASSERT_FALSE(m.isEmpty());
  // The payslip without a valid address is named with its employee.
  EXPECT_EQ(m.back(), QStringLiteral("¿ Desea abrir la carpeta con las liquidaciones generadas ?\r\n"
                                     "Total: 3, PDFs Generados: 3, Correos Enviados: 2, 1 sin email válido.\r\n"
                                     "1 correo no enviado:\r\n"
                                     "CARLA ALVAREZ (carla-sin-arroba), Mar 2026: correo inválido"));
  EXPECT_EQ(shellAbierto.size(), 1);
  ASSERT_EQ(server.Count(), 2);
  const QString asunto = QStringLiteral("Liquidación de Sueldo - ") + FmtAnoMes(202603, 0);
  QStringList para;
  for (int i = 1; i <= 2; ++i) {
    const QJsonObject mail = server.Mail(i);
    para << mail["to"].toString();
    EXPECT_EQ(mail["subject"].toString(), asunto);
    const QJsonArray adj = mail["attachments"].toArray();
    ASSERT_EQ(adj.size(), 1);
    EXPECT_TRUE(adj[0].toObject()["filename"].toString().startsWith(QStringLiteral("202603_")));
    EXPECT_TRUE(QByteArray::fromBase64(adj[0].toObject()["data"].toString().toLatin1()).startsWith("%PDF"));
  }
  para.sort();
  EXPECT_EQ(para, (QStringList{QStringLiteral("ana@ejemplo.cl"), QStringLiteral("bruno@ejemplo.cl")}));
  // The mail text greets each by the name, after one blank.
  QStringList saludos;
  for (int i = 1; i <= 2; ++i) saludos << server.Mail(i)["text"].toString().split(QLatin1Char('\n')).first().trimmed();
  saludos.sort();
  EXPECT_EQ(saludos, (QStringList{QStringLiteral("Estimado LUIS SOTO"), QStringLiteral("Estimado Sr. ANA ROJAS")}));
  const QString log = readLog();
  for (const QString& linea : {QStringLiteral(" enviada a Sr. ANA ROJAS al correo 'ana@ejemplo.cl'."),
                               QStringLiteral(" enviada a LUIS SOTO al correo 'bruno@ejemplo.cl'."),
                               // The address that is not valid is logged as the file holds it.
                               QStringLiteral(" no enviada a CARLA ALVAREZ: tiene correo inválido 'carla-sin-arroba'.")})
    EXPECT_TRUE(log.contains(QStringLiteral("SendLiq: Liquidación de ") + FmtAnoMes(202603, 0) + linea))
        << linea.toStdString() << "\n" << log.toStdString();
  gTraceOn = false;
}

// The mail server refuses a recipient after the third payslip and then goes
// away. Every PDF is still made; the server that went away is tried once and
// the mail stops there; with no box after the third payslip, the summary
// counts and names every payslip not mailed and says why the mail stopped,
// and the log names each one with its address.
TEST_P(FrmLiqGridTest, BatchMailNamesEveryPayslipNotSent) {
  if (IsSkipped()) return;
  SmtpTestServer server(SmtpTestServer::None, QString(), QString(), 3);
  ASSERT_TRUE(server.Started()) << server.Error().toStdString();
  CuentaLocal(server);
  Elige(0, 202603);
  TestDialogs().answer(MsgResult::No);  // open the folder?
  // Ana's March, February and January go out; then Bruno's March is refused,
  // the server is gone for his February, and his January is not tried.
  FrmLiqGrid::FPrtAll(QStringLiteral("41,42"), 3, false, true, true, 1, 0);
  const QStringList m = TestDialogs().messages();
  ASSERT_EQ(m.size(), 1) << m.join('\n').toStdString();
  const QStringList l = m[0].split(QStringLiteral("\r\n"));
  ASSERT_EQ(l.size(), 7) << m[0].toStdString();
  const QString servidor = QStringLiteral("no se pudo conectar con el servidor de correo 127.0.0.1:") +
                           QString::number(server.Port());
  EXPECT_EQ(l[0], QStringLiteral("¿ Desea abrir la carpeta con las liquidaciones generadas ?"));
  EXPECT_EQ(l[1], QStringLiteral("Total: 6, PDFs Generados: 6, Correos Enviados: 3"));
  EXPECT_EQ(l[2], QStringLiteral("3 correos no enviados:"));
  EXPECT_EQ(l[3], QStringLiteral("Sr. LUIS SOTO (bruno@ejemplo.cl), Mar 2026: el servidor de correo rechazó el "
                                 "destinatario bruno@ejemplo.cl (550 5.1.1 <bruno@ejemplo.cl>: Recipient address "
                                 "rejected: User unknown)"));
  EXPECT_TRUE(l[4].startsWith(QStringLiteral("Sr. LUIS SOTO (bruno@ejemplo.cl), Feb 2026: ") + servidor + " ("))
      << l[4].toStdString();
  EXPECT_EQ(l[5], QStringLiteral("Sr. LUIS SOTO (bruno@ejemplo.cl), Ene 2026: no se intentó, el envío de correos se "
                                 "detuvo"));
  EXPECT_TRUE(l[6].startsWith(QStringLiteral("Se dejó de enviar correos (los PDF se siguieron generando): ") +
                              servidor + " ("))
      << l[6].toStdString();
  EXPECT_EQ(server.Count(), 3);
  EXPECT_EQ(server.Connections(), 5);
  EXPECT_EQ(QDir(gEmprDatosEncab.DirLiq).entryList({QStringLiteral("*.pdf")}).size(), 6);
  const QString log = readLog();
  for (const char* mes : {"Mar 2026 no enviada a Sr. LUIS SOTO al correo 'bruno@ejemplo.cl': el servidor de "
                          "correo rechazó el destinatario bruno@ejemplo.cl (550",
                          "Feb 2026 no enviada a Sr. LUIS SOTO al correo 'bruno@ejemplo.cl': no se pudo conectar",
                          "Ene 2026 no enviada a Sr. LUIS SOTO al correo 'bruno@ejemplo.cl': no se intentó"})
    EXPECT_TRUE(log.contains(QStringLiteral("SendLiq: Liquidación de ") + QString::fromUtf8(mes)))
        << mes << "\n" << log.toStdString();
}

// A cancelled printer dialog stops the batch after the first payslip's PDF,
// with no summary; an unwritable folder ends the batch before any payslip.
TEST_P(FrmLiqGridTest, BatchStops) {
  if (IsSkipped()) return;
  Elige(0, 202603);
  TestDialogs().answer(MsgResult::Cancel);
  FrmLiqGrid::FPrtAll(QStringLiteral("41,42"), 1, true, true, false, 1, 0);
  EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join("|").toStdString();
  EXPECT_TRUE(printer->Documents().empty());
  EXPECT_EQ(QDir(gEmprDatosEncab.DirLiq).entryList(QDir::Files), QStringList{QStringLiteral("202603_9000000 ROJAS ANA.pdf")});

  gEmprDatosEncab.DirLiq = root() + QStringLiteral("/no-existe/76543210");
  TestDialogs().clearShown();
  FrmLiqGrid::FPrtAll(QStringLiteral("41,42"), 1, false, true, false, 1, 0);
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].endsWith(QStringLiteral("\r\n") + gEmprDatosEncab.DirLiq));
  EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Resumen WHERE idEmpl=42 AND AnoMes=202603"), 0);

  // Printing only: no PDF, no mail, no question.
  gEmprDatosEncab.DirLiq = root() + QStringLiteral("/Liquidaciones/76543210");
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  FrmLiqGrid::FPrtAll(QStringLiteral("41,42"), 1, true, false, true, 2, 0);
  ASSERT_EQ(printer->Documents().size(), 1u);
  EXPECT_EQ(printer->Documents().back().pages, 4);
  EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Total: 2, PDFs Generados: 0, Correos Enviados: 0")});

  // Neither printing nor PDF: nothing at all.
  TestDialogs().clearShown();
  FrmLiqGrid::FPrtAll(QStringLiteral("41,42"), 1, false, false, true, 1, 0);
  EXPECT_TRUE(TestDialogs().shown().empty());
}

ZDR_INSTANTIATE_DB_ENGINES(FrmLiqGridTest);

}  // namespace
