// The monthly annexes (IPS, compensation fund, Mutual, APV), the list of
// incomes and one employee's year, on both engines, on the payroll tests'
// company 3 (Marzo2026Fixture.h): 41 Rojas Lagos, Ana (Habitat, Isapre 3,
// 2,000,000) and 42 Soto Mena, Luis (Modelo, FONASA, 800,000) computed and
// stored by the engine for March 2026, and payslip rows written here with
// the figures each case needs, worked by hand:
//
// Accident insurance without a Mutual goes to the ISL at 0.93 % of the
// taxable pay: 0.90 % basic + 0.03 % Ley Sanna (2020 on). Health: 7 % to
// FONASA, of which 0.6 % goes to the compensation fund when the company has
// one. Former regime (IPS, Empart): 18.84 % pension. Family allowance 2024-07
// bracket A (income up to 586,227): 21,243 per dependant.
//
//   43 Diaz Ortiz, Pedro: former regime, FONASA, 600,000; pension 113,040
//      (18.84 %) + Law 21.227 1,000; health 42,000; accident 5,580 of which
//      Sanna 180; a NULL count of maternal dependants; DiasTrabLib NULL.
//   44 Vega Pino, Rosa: Isapre 3, 500,000; accident 4,650 (Sanna 150);
//      bracket A, 2 dependants: 42,486.
//   45 Mora Salas, Juan: FONASA, 300,000; health 21,000; accident 2,790
//      (Sanna 90); no current dependants; 1 retroactive dependant for
//      8 months: 169,944.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QTimer>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Ctl.h"
#include "EmprActual.h"
#include "FlexGrid.h"
#include "FrmAnexoAPV.h"
#include "FrmAnexoCaja.h"
#include "FrmAnexoINP.h"
#include "FrmAnexoMutual.h"
#include "FrmRepRenta.h"
#include "FrmResumenSueldos.h"
#include "LstUtil.h"
#include "MainLink.h"
#include "Marzo2026Fixture.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "SisListas.h"
#include "TestSupport.h"

namespace {

using Fila = QMap<QString, QVariant>;

class AnexosTest : public Marzo2026Test {
 protected:
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    gEmprRut = 76543210;
    gEmprRazonSoc = QStringLiteral("COMERCIAL ANDES LTDA");
    gPrivilegios = kPrivAdministrador;
    gVerRolPrivado = false;
    gFiltroCCostoUsr.clear();
    gEmprRangoAnoMes = EmprRangoAnoMesRec{202601, 202603};
    FillListasValor();
    InitPrtObjects();
    ExecOk(QStringLiteral("DELETE FROM Isapres WHERE idIsapre IN (1, 3)"));
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre) VALUES (1, 'Fonasa')"));
    ExecOk(QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre) VALUES (3, 'Colmena')"));
    ExecOk(QStringLiteral("UPDATE Cajas SET Caja='LOS ANDES' WHERE idCaja=1"));
    ExecOk(QStringLiteral("UPDATE Mutual SET Mutual='ACHS' WHERE idMutual=2"));
    // The fund takes 0.6 % of the taxable pay of FONASA members.
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET PorcCaja=0.006 WHERE idEmpresa=3"));
    for (const char* cc : {"ADM", "VTA"})
      ExecOk(QStringLiteral("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (3, '%1', '%1', 1)")
                 .arg(QString::fromLatin1(cc)));
    ccAdm = static_cast<int>(ScalarDbl(QStringLiteral("SELECT idCCosto FROM CCostos WHERE CCosto='ADM'")));
    ccVta = static_cast<int>(ScalarDbl(QStringLiteral("SELECT idCCosto FROM CCostos WHERE CCosto='VTA'")));
    Nombre(41, "ROJAS", "LAGOS", "ANA");
    Nombre(42, "SOTO", "MENA", "LUIS");
    ExecOk(QStringLiteral("UPDATE Sueldos SET idCCosto=%1 WHERE idEmpl=41").arg(ccAdm));
    ExecOk(QStringLiteral("UPDATE Sueldos SET idCCosto=%1 WHERE idEmpl=42").arg(ccVta));
    CalculaYGuarda(41);
    CalculaYGuarda(42);
    // The engine's March for 42: 800,000 taxable, 7 % health 56,000 of
    // which 0.6 % (4,800) to the fund, accident 0.93 % = 7,440 (stored
    // whole: no Sanna part apart); 41: accident 18,600 on 2,000,000.
    ASSERT_EQ(Col("Resumen", "ImponPrev", "idEmpl=42 AND AnoMes=202603"), 800000);
    ASSERT_EQ(Col("Resumen", "Isapre", "idEmpl=42 AND AnoMes=202603"), 56000);
    ASSERT_EQ(Col("Resumen", "CCAF", "idEmpl=42 AND AnoMes=202603"), 4800);
    ASSERT_EQ(Col("Resumen", "SegAcc", "idEmpl=42 AND AnoMes=202603"), 7440);
    ASSERT_EQ(Col("Resumen", "SegAccSanna + ImponSanna + SegAccEmpl", "idEmpl=42 AND AnoMes=202603"), 0);
    ASSERT_EQ(Col("Resumen", "DiasTrabLib", "idEmpl=42 AND AnoMes=202603"), 30);
    ASSERT_EQ(Col("Resumen", "SegAcc", "idEmpl=41 AND AnoMes=202603"), 18600);
    ASSERT_EQ(Col("Resumen", "SegAccSanna + ImponSanna", "idEmpl=41 AND AnoMes=202603"), 0);

    Persona(43, "DIAZ", "ORTIZ", "PEDRO", 1);
    Persona(44, "VEGA", "PINO", "ROSA", 3);
    Persona(45, "MORA", "SALAS", "JUAN", 1);
    ExecOk(QStringLiteral("UPDATE Empleados SET Regimen=1 WHERE idEmpl=43"));
    ExecOk(QStringLiteral("UPDATE Empleados SET Activo=1"));
    gRegAnoMesEmpr = RegAnoMesEmprT{};
    ASSERT_TRUE(LoadAnoMesEmpr(202603, gRegAnoMesEmpr));

    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    oldPrinter = SetPrinter(std::move(rec));
    gPrtDlg = &dlg;
  }
  void TearDown() override {
    gPrtDlg = nullptr;
    if (oldPrinter) SetPrinter(std::move(oldPrinter));
    gEmprRut = 0;
    gEmprRazonSoc.clear();
    gVerRolPrivado = false;
    gFiltroCCostoUsr.clear();
    gEmprRangoAnoMes = EmprRangoAnoMesRec{};
    gPrtGrid.reset();
    gPrtCheque.reset();
    Marzo2026Test::TearDown();
  }

  static void Nombre(int id, const char* paterno, const char* materno, const char* nombres) {
    ExecOk(QStringLiteral("UPDATE Empleados SET ApPaterno='%1', ApMaterno='%2', Nombres='%3', Codigo=' ' WHERE idEmpl=%4")
               .arg(QString::fromUtf8(paterno), QString::fromUtf8(materno), QString::fromUtf8(nombres))
               .arg(id));
  }
  static void Persona(int id, const char* paterno, const char* materno, const char* nombres, int isapre) {
    Empleado(id, QString::fromUtf8(nombres), 92, isapre);
    Nombre(id, paterno, materno, nombres);
  }
  // The month's salary row (health insurer, dependants, bracket, centre).
  static void Mes(int id, int am, int isapre, const QVariant& nFam = 0, const QVariant& nMat = 0, int tramo = 0,
                  const QVariant& cc = QVariant()) {
    ExecOk(QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor) VALUES "
                          "(3, %1, %2, %3, 0, 0, 0)")
               .arg(am)
               .arg(id)
               .arg(isapre));
    ASSERT_GE(ExecSqlParams(gDbConn,
                            QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, "
                                           "DiasMensuales, HorasSem, DiasSemana, DiasNoTrab, TramoAsigFam, NCargasFam, "
                                           "NCargasMat, NCargasInv, idCCosto) VALUES (3, ?, ?, 1, 0, 0, 45, 5, 0, ?, ?, "
                                           "?, 0, ?)"),
                            {am, id, tramo, nFam, nMat, cc}, false),
              0)
        << gDbErrDesc.toStdString();
  }
  // A stored payslip with the given columns (the others NULL).
  static void Res(int id, int am, const Fila& set, const QVariant& cc = QVariant()) {
    QStringList cols{QStringLiteral("idEmpresa"), QStringLiteral("idEmpl"), QStringLiteral("AnoMes"),
                     QStringLiteral("idCCosto")};
    QStringList marks{QStringLiteral("3"), QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    QVariantList vals{id, am, cc};
    for (auto it = set.begin(); it != set.end(); ++it) {
      cols << it.key();
      marks << QStringLiteral("?");
      vals << it.value();
    }
    ASSERT_GE(ExecSqlParams(gDbConn,
                            QStringLiteral("INSERT INTO Resumen (") + cols.join(',') + QStringLiteral(") VALUES (") +
                                marks.join(',') + QStringLiteral(")"),
                            vals, false),
              0)
        << gDbErrDesc.toStdString();
  }
  static void Hist(int id, int am, int patronal) {
    ExecOk(QStringLiteral("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, Regimen, Patronal, SegAccPat) VALUES (3, %1, "
                          "%2, 0, %3, 0)")
               .arg(id)
               .arg(am)
               .arg(patronal));
  }
  // 43, 44 and 45 in a month (see the top of the file); ccaf: the 0.6 % of
  // the FONASA members goes to the fund.
  static void TresFilas(int am, bool ccaf) {
    Mes(43, am, 1, 0, QVariant());
    Mes(44, am, 3, 2, 0, 1);
    Mes(45, am, 1);
    Res(43, am,
        {{"ImponPrev", 600000}, {"AFP", 113040}, {"CotAFP21227", 1000}, {"Isapre", 42000},
         {"CCAF", ccaf ? 3600 : 0}, {"SegAcc", 5580}, {"SegAccSanna", 180}, {"ImponSanna", 600000}, {"Regimen", 1},
         {"SueldoBase", 600000}, {"TotTribut", 600000}});
    Res(44, am,
        {{"ImponPrev", 500000}, {"Isapre", 35000}, {"SegAcc", 4650}, {"SegAccSanna", 150}, {"ImponSanna", 500000},
         {"AsigFamiliar", 42486}, {"DiasTrabLib", 30}, {"Regimen", 0}, {"SueldoBase", 500000}, {"TotTribut", 500000}});
    Res(45, am,
        {{"ImponPrev", 300000}, {"Isapre", 21000}, {"CCAF", ccaf ? 1800 : 0}, {"SegAcc", 2790}, {"SegAccSanna", 90},
         {"ImponSanna", 300000}, {"DiasTrabLib", 30}, {"Regimen", 0}, {"SueldoBase", 300000}, {"TotTribut", 300000}});
    ExecOk(QStringLiteral("INSERT INTO CargasRetroactivas (idEmpresa, AnoMes, idEmpl, Descrip, NumCargas, Monto) VALUES (3, "
                          "%1, 45, 'Carga', 1, 169944)")
               .arg(am));
  }
  static void Empresa(int am, int mutual, int caja, double porcCaja = 0.006) {
    ExecOk(QStringLiteral("UPDATE AnoMesEmpr SET Seguro=%1, idCaja=%2, PorcCaja=%3 WHERE idEmpresa=3 AND AnoMes=%4")
               .arg(mutual)
               .arg(caja)
               .arg(porcCaja)
               .arg(am));
  }

  static FlexGrid* G(QWidget* f, const char* name = "Grid") { return f->findChild<FlexGrid*>(name); }
  static ComboBox* Cb(QWidget* f, const char* name) { return f->findChild<ComboBox*>(name); }
  static CommandButton* Bt(QWidget* f, const char* name) { return f->findChild<CommandButton*>(name); }
  static bool Enabled(QWidget* f, const char* b) { return Bt(f, b)->isEnabled(); }
  static void Sel(QWidget* f, const char* cb, long data) {
    ComboBox* c = Cb(f, cb);
    c->SetListIndex(LstFindItemData(c, data));
  }
  // Year and month chosen and searched.
  static void Busca(QWidget* f, int anoMes) {
    Sel(f, "cb_Mes", anoMes % 100 == 1 ? 2 : 1);
    Sel(f, "cb_Ano", anoMes / 100);
    Sel(f, "cb_Mes", anoMes % 100);
    Bt(f, "bt_Buscar")->click();
  }
  static QStringList Columna(FlexGrid* g, int col) {
    QStringList l;
    for (int r = g->FixedRows(); r < g->Rows() && !g->TextMatrix(r, 0).isEmpty(); ++r) l << g->TextMatrix(r, col);
    return l;
  }
  static QStringList Fila0(FlexGrid* g, int row) {
    QStringList l;
    for (int c = 0; c < g->Cols(); ++c) l << g->TextMatrix(row, c);
    return l;
  }
  // Keys typed into a control, one by one.
  static void Teclea(QWidget* w, const QString& texto) {
    for (const QChar ch : texto) {
      const int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
      QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(w, &e);
    }
  }
  static QString CtrlC(QWidget* w) {
    QApplication::clipboard()->setText("nada");
    QKeyEvent e(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(w, &e);
    QCoreApplication::processEvents();
    return QApplication::clipboard()->text();
  }
  // With ZDR_SCREENSHOT_DIR: the window as a picture and its printout as a
  // PDF file (answers: the window's own questions before the printer dialog).
  void Foto(QWidget* f, const char* nombre, std::initializer_list<int> respuestas = {}) {
    const QByteArray dir = qgetenv("ZDR_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    const QDir d(QString::fromLocal8Bit(dir));
    f->show();
    QCoreApplication::processEvents();
    f->grab().save(d.filePath(QString::fromLatin1(nombre) + ".png"));
    PrinterSetup setup;
    setup.outputFile = d.filePath(QString::fromLatin1(nombre) + ".pdf");
    std::unique_ptr<PrintSurface> rec = SetPrinter(std::make_unique<QtPrinterSurface>(setup));
    for (int r : respuestas) TestDialogs().answer(r);
    TestDialogs().answer(MsgResult::Ok);
    Bt(f, "bt_Prt")->click();
    SetPrinter(std::move(rec));
  }
  // Prints with the answers given (by default the printer dialog accepted);
  // the document printed, or null.
  const PrtDoc* Imprime(QWidget* f, std::initializer_list<int> respuestas = {MsgResult::Ok}) {
    const size_t n = printer->Documents().size();
    for (int r : respuestas) TestDialogs().answer(r);
    Bt(f, "bt_Prt")->click();
    EXPECT_EQ(TestDialogs().pending(), 0u);
    return printer->Documents().size() > n ? &printer->Documents().back() : nullptr;
  }
  // The widest RUT fits the RUT column col, on screen at the grid's font and
  // on paper at the font the printed RUT rut is in (neither digit cut off).
  static void RutCabe(QWidget* f, const PrtDoc& doc, int col, const QString& rut) {
    const QString rutMax = QStringLiteral("99.999.999-K");
    FlexGrid* grid = G(f);
    EXPECT_LE(PxToTwips(QFontMetrics(grid->font()).horizontalAdvance(rutMax)) + 60, grid->ColWidth(col));
    const PrtItem* impreso = nullptr;
    for (const PrtItem* i : RecordingSurface::Texts(doc))
      if (!impreso && i->text.trimmed() == rut) impreso = i;
    ASSERT_NE(impreso, nullptr) << rut.toStdString();
    ASSERT_GT(static_cast<int>(gPrtGrid->ColWidths().size()), col);
    EXPECT_LE(QFontMetricsF(PrtQFont(impreso->font)).horizontalAdvance(rutMax) + 60, gPrtGrid->ColWidths()[col]);
  }
  static bool Impreso(const PrtDoc& doc, const QString& t) {
    for (const PrtItem* i : RecordingSurface::Texts(doc)) {
      if (i->text.trimmed() == t) return true;
    }
    return false;
  }

  int ccAdm = 0, ccVta = 0;
  CommonDialog dlg;
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
};

// ---------------------------------------------------------------- IPS

TEST_P(AnexosTest, IpsListsByMutualAndFund) {
  if (IsSkipped()) return;
  TresFilas(202603, true);
  const QStringList todos{"Diaz Ortiz, Pedro", "Mora Salas, Juan", "Rojas Lagos, Ana", "Soto Mena, Luis",
                          "Vega Pino, Rosa"};
  struct Caso {
    int mutual, caja;
    QStringList nombres;
  } casos[] = {
      {0, 1, todos},                                                                 // ISL: everyone
      {2, 1, {"Diaz Ortiz, Pedro", "Mora Salas, Juan", "Soto Mena, Luis"}},          // FONASA only
      {2, 0, {"Diaz Ortiz, Pedro", "Mora Salas, Juan", "Soto Mena, Luis", "Vega Pino, Rosa"}},  // + allowance
  };
  for (const Caso& c : casos) {
    Empresa(202603, c.mutual, c.caja);
    FrmAnexoINP f;
    f.FormLoad();
    EXPECT_EQ(f.windowTitle(), "Anexo IPS");
    EXPECT_EQ(Columna(G(&f), 0), c.nombres) << c.mutual << c.caja;
  }
  // With the ISL and a fund: FONASA less the fund's 0.6 %, accident less Sanna.
  Empresa(202603, 0, 1);
  FrmAnexoINP f;
  f.FormLoad();
  FlexGrid* g = G(&f);
  EXPECT_EQ(Fila0(g, 2), (QStringList{"Diaz Ortiz, Pedro", "43-4", "30", "600.000", "600.000", "114.040", "38.400",
                                      "5.400", "180", "", "", "", "", ""}));
  EXPECT_EQ(Fila0(g, 5), (QStringList{"Soto Mena, Luis", "42-6", "30", "800.000", "", "", "51.200", "7.440", "",
                                      "", "", "", "", ""}));
  EXPECT_EQ(g->TextMatrix(4, 6), "") << "Isapre 3";
  EXPECT_EQ(g->TextMatrix(6, 9), "") << "the fund pays the allowance";
}

TEST_P(AnexosTest, IpsWithoutFundTotalsPrintAndOtherMonth) {
  if (IsSkipped()) return;
  // February: no Mutual, no fund.
  Empresa(202602, 0, 0, 0);
  TresFilas(202602, false);
  FrmAnexoINP f;
  f.FormLoad();
  Busca(&f, 202602);
  FlexGrid* g = G(&f);
  EXPECT_EQ(Columna(g, 0), (QStringList{"Diaz Ortiz, Pedro", "Mora Salas, Juan", "Vega Pino, Rosa"}));
  EXPECT_EQ(Fila0(g, 2), (QStringList{"Diaz Ortiz, Pedro", "43-4", "30", "600.000", "600.000", "114.040", "42.000",
                                      "5.400", "180", "", "", "", "", ""}))
      << "a NULL dependant count leaves the allowance empty";
  EXPECT_EQ(Fila0(g, 3), (QStringList{"Mora Salas, Juan", "45-0", "30", "300.000", "300.000", "", "21.000", "2.700",
                                      "90", "", "", "", "1", "169.944"}));
  EXPECT_EQ(Fila0(g, 4), (QStringList{"Vega Pino, Rosa", "44-2", "30", "500.000", "500.000", "", "", "4.500", "150",
                                      "A", "2", "42.486", "", ""}));
  EXPECT_EQ(Fila0(G(&f, "GridTot"), 0), (QStringList{"TOTAL", "3 ", "", "1.400.000", "", "114.040", "63.000",
                                                     "12.600", "420", "", "2", "42.486", "1", "169.944"}));
  // Contributions 114,040 + 63,000 + 12,600 + 420 = 190,060 less allowances
  // 42,486 + 169,944: the employer gets 22,370 back.
  QStringList cajas;
  for (TextBox* t : f.Tx_Totales) cajas << t->Text();
  EXPECT_EQ(cajas, (QStringList{"1.400.000", "114.040", "63.000", "13.020", "42.486", "169.944", "-22.370"}));
  EXPECT_TRUE(f.HayCargasRetro());
  EXPECT_TRUE(f.CopyText().startsWith("Anexo IPS\r\nCOMERCIAL ANDES LTDA\r\nMes: \tFebrero 2026\r\nC. Costo:\t(todos)\r\n"));
  // The working month's record stays on March.
  EXPECT_EQ(gRegAnoMesEmpr.AnoMes, 202603);
  EXPECT_EQ(gRegAnoMesEmpr.idCCAF, 1);

  // Print: the landscape question, the retroactive columns, the folio in
  // upper case, nine total lines; the orientation and the printer put back.
  Printer().SetOrientation(1);
  Teclea(f.Tx_Folio, " ab12x ");
  EXPECT_EQ(f.Tx_Folio->Text(), " AB12X ");
  TestDialogs().clearShown();
  EXPECT_EQ(Imprime(&f, {MsgResult::No}), nullptr) << "No to the landscape question";
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_TRUE(TestDialogs().messages()[0].startsWith("Debido a que hay Cargas Retroactivas"));
  gPrtGrid->ColObligatoria = 4;  // as another report might leave it
  gPrtGrid->FmtCol = 5;
  const PrtDoc* doc = Imprime(&f, {MsgResult::Yes, MsgResult::Ok});
  ASSERT_TRUE(doc);
  EXPECT_GT(doc->width, doc->height);
  RutCabe(&f, *doc, 1, "43-4");
  EXPECT_EQ(f.Tx_Folio->Text(), "AB12X");
  for (const char* t : {"Anexo IPS", "Remuneraciones mes de Febrero 2026", "Folio AB12X", "Saldo Total IPS:", "-22.370",
                        "169.944"})
    EXPECT_TRUE(Impreso(*doc, t)) << t;
  EXPECT_EQ(Printer().Orientation(), 1);
  EXPECT_EQ(gPrtGrid->ColObligatoria, 1) << "printer defaults after";
  EXPECT_EQ(gPrtGrid->FmtCol, -1);
  ClsPrtFlxGrid prt;
  // The RUT column's width follows the grid's font (1050 twips in the classic one).
  const int masRut = g->ColWidth(1) - 1050;
  EXPECT_GE(masRut, 0);
  EXPECT_EQ(f.SetPrtAnexoIps(prt), 13530 + masRut);
  EXPECT_EQ(prt.NTotLines, 9);
  EXPECT_EQ(prt.ColWidths().size(), 14u);

  // A month without company parameters: the warning, nothing shown, copy and print off.
  TestDialogs().clearShown();
  Busca(&f, 202604);
  EXPECT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(g->TextMatrix(2, 0), "");
  EXPECT_EQ(G(&f, "GridTot")->TextMatrix(0, 0), "");
  EXPECT_FALSE(Enabled(&f, "Bt_CopyExcel"));
  EXPECT_FALSE(Enabled(&f, "bt_Prt"));
  EXPECT_EQ(gRegAnoMesEmpr.AnoMes, 202603);

  // Without retroactive dependants: portrait question skipped, 11 columns.
  ExecOk("DELETE FROM CargasRetroactivas");
  Busca(&f, 202602);
  EXPECT_FALSE(f.HayCargasRetro());
  EXPECT_EQ(f.SetPrtAnexoIps(prt), 12130 + masRut);
  EXPECT_EQ(f.Tx_Totales[6]->Text(), "147.574");
  Foto(&f, "FrmAnexoINP");
}

// ---------------------------------------------------------------- fund

TEST_P(AnexosTest, FundAnnexColumnsRoundingAndMonthWithoutFund) {
  if (IsSkipped()) return;
  // January at 0.6 %: 43 former regime, 44 Isapre with 2 dependants, 46 and
  // 47 FONASA whose fund shares are 1,499.502 and 1,500.402 (1,500 each),
  // 48 an owner's salary (left out).
  Empresa(202601, 0, 1, 0.006);
  Mes(43, 202601, 1, 0, 0);
  Mes(44, 202601, 3, 2, 0, 1);
  Res(43, 202601, {{"ImponPrev", 600000}, {"Regimen", 1}, {"CCAF", 3600}, {"AsigFamiliar", 0}});
  Res(44, 202601, {{"ImponPrev", 500000}, {"Regimen", 0}, {"AsigFamiliar", 42486}});
  Persona(46, "LAGOS", "PINTO", "MARTA", 1);
  Persona(47, "RIOS", "VERA", "TOMAS", 1);
  Persona(48, "SOTO", "LARA", "JOSE", 1);
  for (const auto& [id, impon] : {std::pair{46, 249917}, std::pair{47, 250067}, std::pair{48, 900000}}) {
    Mes(id, 202601, 1);
    Res(id, 202601, {{"ImponPrev", impon}, {"Regimen", 0}, {"AsigFamiliar", 0}});
  }
  for (int id : {43, 44, 46, 47}) Hist(id, 202601, 0);
  Hist(48, 202601, 1);

  FrmAnexoCaja f;
  f.FormLoad();
  EXPECT_EQ(f.windowTitle(), "Anexo LOS ANDES");
  Busca(&f, 202601);
  FlexGrid* g = G(&f);
  EXPECT_EQ(Columna(g, 0), (QStringList{"Diaz Ortiz, Pedro", "Lagos Pinto, Marta", "Rios Vera, Tomas", "Vega Pino, Rosa"}));
  EXPECT_EQ(Fila0(g, 2), (QStringList{"Diaz Ortiz, Pedro", "43-4", "", "", "600.000", "", "", ""}));
  EXPECT_EQ(Fila0(g, 3), (QStringList{"Lagos Pinto, Marta", "46-9", "", "249.917", "", "", "", ""}));
  EXPECT_EQ(Fila0(g, 5), (QStringList{"Vega Pino, Rosa", "44-2", "500.000", "", "", "A", "2", "42.486"}));
  EXPECT_EQ(Fila0(G(&f, "GridTot"), 0),
            (QStringList{"TOTAL", "4 ", "500.000", "499.984", "600.000", "", "", "42.486"}));
  EXPECT_EQ(Fila0(G(&f, "GridTot1"), 0), (QStringList{"TOTAL CAJA 0,60%", "", "", "3.000", "3.600", "", "", ""}));
  const QStringList copia = f.CopyText().split("\r\n");
  EXPECT_EQ(copia.mid(0, 4), (QStringList{"Anexo LOS ANDES", "COMERCIAL ANDES LTDA", "Mes: \tEnero 2026", "Porc: \t0,60%"}));
  EXPECT_FALSE(f.CopyText().contains("TOTAL CAJA"));
  const PrtDoc* doc = Imprime(&f);
  ASSERT_TRUE(doc);
  RutCabe(&f, *doc, 1, "43-4");
  for (const char* t : {"Anexo LOS ANDES", "Remuneraciones mes de Enero 2026", "TOTAL CAJA 0,60%", "499.984"})
    EXPECT_TRUE(Impreso(*doc, t)) << t;
  Foto(&f, "FrmAnexoCaja");

  // A rate of 0.
  Empresa(202601, 0, 1, 0);
  Busca(&f, 202601);
  EXPECT_EQ(Fila0(G(&f, "GridTot1"), 0), (QStringList{"TOTAL CAJA 0,00%", "", "", "0", "0", "", "", ""}));

  // February without a fund: the warning, the rows emptied, copy and print off.
  Empresa(202602, 0, 0, 0);
  TestDialogs().clearShown();
  Busca(&f, 202602);
  EXPECT_EQ(TestDialogs().messages(), QStringList{"No hay una CCAF para el mes Feb 2026."});
  EXPECT_EQ(g->TextMatrix(2, 0), "");
  EXPECT_EQ(G(&f, "GridTot")->TextMatrix(0, 0), "");
  EXPECT_FALSE(Enabled(&f, "Bt_CopyExcel"));
  EXPECT_FALSE(Enabled(&f, "bt_Prt"));
  EXPECT_EQ(gRegAnoMesEmpr.AnoMes, 202603);
}

// ---------------------------------------------------------------- Mutual

TEST_P(AnexosTest, MutualOwnerLeaveRowsSannaAndRestrictedUser) {
  if (IsSkipped()) return;
  Empresa(202603, 2, 1);
  gRegAnoMesEmpr = RegAnoMesEmprT{};
  ASSERT_TRUE(LoadAnoMesEmpr(202603, gRegAnoMesEmpr));
  // 49: an owner insured as an independent (0.93 % of 1,000,000); 43: on
  // leave all March with no contribution; 44 on leave all March in VTA.
  Persona(49, "PINO", "ROJAS", "MARTA", 1);
  ExecOk("UPDATE Empleados SET SegAccPat=1 WHERE idEmpl=49");
  Res(49, 202603, {{"ImponPrev", 1000000}, {"SegAcc", 9300}, {"SegAccEmpl", 9300}, {"SegAccSanna", 300},
                   {"ImponSanna", 1000000}, {"CotAcc21227", 500}}, ccAdm);
  Mes(43, 202603, 1, 0, 0, 0, ccAdm);
  Mes(44, 202603, 3, 0, 0, 0, ccVta);
  Res(43, 202603, {{"ImponPrev", 0}, {"SegAcc", 0}}, ccAdm);
  for (int id : {43, 44})
    ExecOk(QStringLiteral("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias) VALUES (3, 202603, %1, %2, "
                          "31)")
               .arg(id)
               .arg(DiaSerial(2026, 3, 1)));
  ExecOk(QStringLiteral("UPDATE Resumen SET idCCosto=%1 WHERE idEmpl=41").arg(ccAdm));
  ExecOk(QStringLiteral("UPDATE Resumen SET idCCosto=%1 WHERE idEmpl=42").arg(ccVta));

  FrmAnexoMutual f;
  f.FormLoad();
  EXPECT_EQ(f.windowTitle(), "Anexo Mutual ACHS");
  FlexGrid* g = G(&f);
  EXPECT_EQ(Columna(g, 0), (QStringList{"Pino Rojas, Marta", "Rojas Lagos, Ana", "Soto Mena, Luis"}));
  EXPECT_EQ(Fila0(g, 1).mid(0, 6), (QStringList{"Pino Rojas, Marta", "49-3", "", "1.000.000", "1.000.000", "300"}));
  EXPECT_EQ(Fila0(g, 3).mid(0, 6), (QStringList{"Soto Mena, Luis", "42-6", "800.000", "", "", ""}));
  // Ordinary: 18,600 + 7,440 = 26,040; the owner 9,300; Sanna 300 (the owner's).
  EXPECT_EQ(Fila0(G(&f, "GridTot"), 0).mid(0, 6),
            (QStringList{"TOTAL", "3 ", "2.800.000", "1.000.000", "", "Sanna 0,03%"}));
  EXPECT_EQ(Fila0(G(&f, "GridTot1"), 0).mid(0, 6), (QStringList{"MUTUAL 0,93%", "", "26.040", "9.300", "", "300"}));
  EXPECT_EQ(Fila0(G(&f, "gr_21227"), 0).mid(0, 3), (QStringList{"Ley 21.227 ", "", "500"}));

  // The leave rows after the contributors; the restricted user sees his
  // centre's contributors and leave rows only.
  f.Ck_Lic->SetValue(1);
  EXPECT_TRUE(Enabled(&f, "bt_Buscar"));
  Bt(&f, "bt_Buscar")->click();
  EXPECT_EQ(Columna(g, 0), (QStringList{"Pino Rojas, Marta", "Rojas Lagos, Ana", "Soto Mena, Luis", "Diaz Ortiz, Pedro",
                                    "Vega Pino, Rosa"}));
  EXPECT_EQ(Fila0(g, 4).mid(0, 4), (QStringList{"Diaz Ortiz, Pedro", "43-4", "0", ""}));
  EXPECT_EQ(G(&f, "GridTot")->TextMatrix(0, 1), "5 ");
  EXPECT_EQ(G(&f, "GridTot")->TextMatrix(0, 2), "2.800.000");
  const QStringList copia = f.CopyText().split("\r\n");
  EXPECT_EQ(copia.mid(0, 3), (QStringList{"Anexo Mutual ACHS", "COMERCIAL ANDES LTDA", "Mes: \tMarzo 2026"}));
  EXPECT_TRUE(copia.contains("MUTUAL 0,93%\t\t26.040\t9.300\t\t300\t"));
  EXPECT_TRUE(copia.contains("Ley 21.227 \t\t500\t\t\t\t"));
  const PrtDoc* doc = Imprime(&f);
  ASSERT_TRUE(doc);
  RutCabe(&f, *doc, 1, "43-4");
  EXPECT_TRUE(Impreso(*doc, "MUTUAL 0,93%"));
  EXPECT_FALSE(Impreso(*doc, "Ley 21.227"));
  Foto(&f, "FrmAnexoMutual");

  gFiltroCCostoUsr = QString::number(ccAdm);
  Sel(&f, "cb_Mes", 2);
  Busca(&f, 202603);
  EXPECT_EQ(Columna(g, 0), (QStringList{"Pino Rojas, Marta", "Rojas Lagos, Ana", "Diaz Ortiz, Pedro"}));
}

TEST_P(AnexosTest, MutualLeaveDaysOfTheMonthAndSannaRates) {
  if (IsSkipped()) return;
  struct Caso {
    int anoMes;
    int diasLic;
    bool listado;
    int sanna;  // the Ley Sanna contribution of 500,000 at the year's rate
    const char* label;
  } casos[] = {
      {202602, 28, true, 150, "Sanna 0,03%"},  {202602, 27, false, 150, "Sanna 0,03%"},
      {202802, 29, true, 150, "Sanna 0,03%"},  {202802, 28, false, 150, "Sanna 0,03%"},
      {201803, 31, true, 75, "Sanna 0,015%"},  {201903, 31, true, 100, "Sanna 0,02%"},
      {202003, 30, false, 150, "Sanna 0,03%"},
  };
  for (const Caso& c : casos) {
    ExecOk(QStringLiteral("DELETE FROM AnoMesEmpr WHERE AnoMes=%1").arg(c.anoMes));
    ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja) VALUES "
                          "(3, %1, 0, 2, 0.0093, 1, 0.006)")
               .arg(c.anoMes));
    ExecOk(QStringLiteral("DELETE FROM Resumen WHERE AnoMes=%1").arg(c.anoMes));
    ExecOk(QStringLiteral("DELETE FROM Licencias"));
    Res(42, c.anoMes,
        {{"ImponPrev", 500000}, {"SegAcc", 4500 + c.sanna}, {"SegAccSanna", c.sanna}, {"ImponSanna", 500000}});
    ExecOk(QStringLiteral("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, nDias) VALUES (3, %1, 43, %2)")
               .arg(c.anoMes)
               .arg(c.diasLic));
    gEmprRangoAnoMes = EmprRangoAnoMesRec{201801, 202812};
    FrmAnexoMutual f;
    f.FormLoad();
    f.Ck_Lic->SetValue(1);
    Busca(&f, c.anoMes);
    const QStringList esperado =
        c.listado ? QStringList{"Soto Mena, Luis", "Diaz Ortiz, Pedro"} : QStringList{"Soto Mena, Luis"};
    EXPECT_EQ(Columna(G(&f), 0), esperado) << c.anoMes << " " << c.diasLic;
    EXPECT_EQ(G(&f, "GridTot")->TextMatrix(0, 5), c.label) << c.anoMes;
  }
}

// The Ley Sanna part is paid to the Mutual but shown apart: it comes off the
// Mutual's total once. Worked by hand: Soto, on leave 10 days of March, taxable
// 500.000, accident insurance 4.800 at the company's 0,96 % of which Sanna
// 0,03 % = 150; the Mutual's total is 4.800 - 150 = 4.650 and Sanna 150
// (4.800 counted whole, or the 150 taken twice, would show 4.800 or 4.500).
TEST_P(AnexosTest, MutualTotalLeavesOutTheSannaPartOnce) {
  if (IsSkipped()) return;
  Empresa(202603, 2, 1);
  gRegAnoMesEmpr = RegAnoMesEmprT{};
  ASSERT_TRUE(LoadAnoMesEmpr(202603, gRegAnoMesEmpr));
  ExecOk("DELETE FROM Resumen WHERE AnoMes=202603");
  ExecOk("DELETE FROM Licencias");
  Res(42, 202603, {{"ImponPrev", 500000}, {"SegAcc", 4800}, {"SegAccSanna", 150}, {"ImponSanna", 500000}});
  ExecOk(QStringLiteral("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias) VALUES (3, 202603, 42, %1, 10)")
             .arg(DiaSerial(2026, 3, 5)));
  FrmAnexoMutual f;
  f.FormLoad();
  Busca(&f, 202603);
  EXPECT_EQ(Fila0(G(&f), 1).mid(0, 6), (QStringList{"Soto Mena, Luis", "42-6", "500.000", "", "500.000", "150"}));
  const QStringList tot = Fila0(G(&f, "GridTot1"), 0);
  EXPECT_EQ(tot.value(2), "4.650") << tot.join('|').toStdString();
  EXPECT_EQ(tot.value(5), "150") << tot.join('|').toStdString();
}

// ---------------------------------------------------------------- APV

TEST_P(AnexosTest, ApvOneRowPerRegistrationWithItsOwnAmounts) {
  if (IsSkipped()) return;
  ExecOk("INSERT INTO NombresAPV (idAPV, APV, CodPrevired) VALUES (5, 'HABITAT', '5')");
  ExecOk("INSERT INTO NombresAPV (idAPV, APV, CodPrevired) VALUES (6, 'CUPRUM', '6')");
  // 41 saves at both (50,000 and 30,000 + an agreed deposit of 10,000),
  // 42 at Habitat (20,000); 43 has a registration but no payslip.
  for (const auto& [id, apv, ps, dep] : {std::tuple{41, 5, 50000, 0}, std::tuple{41, 6, 30000, 10000},
                                         std::tuple{42, 5, 20000, 0}, std::tuple{43, 5, 99000, 0}})
    ExecOk(QStringLiteral("INSERT INTO APVEmp (AnoMes, idEmpresa, idEmpl, idAPV, idRegimen, ValorAPVPs, ValorDepConvPs) "
                          "VALUES (202603, 3, %1, %2, 1, %3, %4)")
               .arg(id)
               .arg(apv)
               .arg(ps)
               .arg(dep));
  FrmAnexoAPV f;
  f.FormLoad();
  EXPECT_EQ(f.windowTitle(), "Anexo Ahorro Previsional Voluntario");
  EXPECT_EQ(f.Cb_APV->Text(), "(Todas)");
  FlexGrid* g = G(&f);
  EXPECT_EQ(Fila0(g, 1), (QStringList{"CUPRUM", "Rojas Lagos, Ana", "41-8", "30.000", "10.000"}));
  EXPECT_EQ(Fila0(g, 2), (QStringList{"HABITAT", "Rojas Lagos, Ana", "41-8", "50.000", "0"}));
  EXPECT_EQ(Fila0(g, 3), (QStringList{"HABITAT", "Soto Mena, Luis", "42-6", "20.000", "0"}));
  EXPECT_EQ(g->TextMatrix(4, 0), "");
  EXPECT_EQ(Fila0(G(&f, "GridTot"), 0), (QStringList{"", "TOTAL", "3 ", "100.000", "10.000"}));
  const PrtDoc* doc = Imprime(&f);
  ASSERT_TRUE(doc);
  RutCabe(&f, *doc, 2, "42-6");
  EXPECT_TRUE(Impreso(*doc, "Total"));
  EXPECT_TRUE(Impreso(*doc, "100.000"));
  Foto(&f, "FrmAnexoAPV");

  Sel(&f, "Cb_APV", 5);
  EXPECT_FALSE(Enabled(&f, "Bt_CopyExcel"));
  Bt(&f, "bt_Buscar")->click();
  EXPECT_EQ(Columna(g, 1), (QStringList{"Rojas Lagos, Ana", "Soto Mena, Luis"}));
  doc = Imprime(&f);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(Impreso(*doc, "Habitat Marzo 2026"));
}

// ---------------------------------------------------------------- list of incomes

TEST_P(AnexosTest, IncomeListEveryActiveEmployeeSubtotalsAndRestriction) {
  if (IsSkipped()) return;
  ExecOk(QStringLiteral("UPDATE Resumen SET idCCosto=%1 WHERE idEmpl=41").arg(ccAdm));
  ExecOk(QStringLiteral("UPDATE Resumen SET idCCosto=%1 WHERE idEmpl=42").arg(ccVta));
  ExecOk("UPDATE Empleados SET Cargo='JEFE DE VENTAS' WHERE idEmpl=42");
  // 43 computed in January only; 44 on the private roll; 45 inactive; 46
  // to 54 never computed: twelve listed.
  Res(43, 202601, {{"SueldoBase", 600000}}, ccAdm);
  ExecOk("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=44");
  ExecOk("UPDATE Empleados SET Activo=0 WHERE idEmpl=45");
  for (int id = 46; id <= 54; ++id) {
    Empleado(id, QStringLiteral("X"), 92, 1);
    Nombre(id, "ZUNIGA", "ROA", QString::number(id).toLatin1().constData());
    ExecOk(QStringLiteral("UPDATE Empleados SET Activo=1 WHERE idEmpl=%1").arg(id));
  }
  FrmRepRenta f;
  f.FormLoad();
  EXPECT_EQ(f.windowTitle(), "Listado de Rentas - Comercial Andes Ltda");
  FlexGrid* g = G(&f);
  const QStringList nombres = Columna(g, 0);
  ASSERT_EQ(nombres.size(), 12);
  EXPECT_EQ(nombres.mid(0, 3), (QStringList{"Diaz Ortiz, Pedro", "Rojas Lagos, Ana", "Soto Mena, Luis"}));
  EXPECT_EQ(Fila0(g, 2).mid(0, 7), (QStringList{"Diaz Ortiz, Pedro", "43-4", "15 ene 2020", "", "", "", "."}));
  EXPECT_EQ(Fila0(g, 4).mid(0, 7),
            (QStringList{"Soto Mena, Luis", "42-6", "15 ene 2020", "VTA", "Jefe de Ventas", "800.000", "."}));
  EXPECT_EQ(Fila0(G(&f, "GridTot"), 0).mid(0, 6), (QStringList{"TOTAL", "12 ", "", "", "", "2.800.000"}));
  // Stale after a change: print off as well.
  Sel(&f, "cb_Mes", 2);
  EXPECT_FALSE(Enabled(&f, "bt_Prt"));
  Busca(&f, 202603);
  EXPECT_TRUE(Enabled(&f, "bt_Prt"));
  // The print leaves out the filler rows; Ctrl+C copies the grid under its own title.
  const PrtDoc* doc = Imprime(&f);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(Impreso(*doc, "Listado de Rentas - Comercial Andes Ltda"));
  EXPECT_TRUE(Impreso(*doc, "Zuniga Roa, 54"));
  EXPECT_EQ(gPrtGrid->ColObligatoria, 1);
  EXPECT_EQ(gPrtGrid->FmtCol, -1);
  EXPECT_TRUE(CtrlC(g).startsWith("Listado de Rentas - Marzo 2026\r\n"));
  Foto(&f, "FrmRepRenta");

  // "(Sub Totales)": by centre, a bold subtotal and a blank line after each.
  Sel(&f, "Cb_CCosto", FrmRepRenta::kSubTotales);
  Bt(&f, "bt_Buscar")->click();
  int r = g->FixedRows();
  while (r < g->Rows() && g->TextMatrix(r, 2) != "Total") ++r;
  ASSERT_LT(r, g->Rows());
  EXPECT_EQ(Fila0(g, r - 1).mid(0, 1), QStringList{"Rojas Lagos, Ana"});
  EXPECT_EQ(Fila0(g, r), (QStringList{"", "1", "Total", "ADM", "", "2.000.000", ".", "B"}));
  EXPECT_EQ(Fila0(g, r + 1), (QStringList{"", "", "", "", "", "", ".", ""}));
  EXPECT_EQ(Fila0(g, r + 2).mid(0, 1), QStringList{"Soto Mena, Luis"});
  EXPECT_EQ(Fila0(g, r + 3).mid(1, 5), (QStringList{"1", "Total", "VTA", "", "800.000"}));
  EXPECT_EQ(G(&f, "GridTot")->TextMatrix(0, 1), "12 ");

  // The private roll and a restricted user.
  gVerRolPrivado = true;
  Sel(&f, "Cb_CCosto", -1);
  Bt(&f, "bt_Buscar")->click();
  EXPECT_TRUE(Columna(g, 0).contains("Vega Pino, Rosa"));
  EXPECT_EQ(G(&f, "GridTot")->TextMatrix(0, 1), "13 ");
  gVerRolPrivado = false;
  gFiltroCCostoUsr = QString::number(ccAdm);
  FrmRepRenta r2;
  r2.FormLoad();
  EXPECT_EQ(Columna(G(&r2), 0), QStringList{"Rojas Lagos, Ana"});
}

// ---------------------------------------------------------------- one employee's year

TEST_P(AnexosTest, EmployeeYearExemptRestrictedVigentesAndPrint) {
  if (IsSkipped()) return;
  // 2022 for 41 (exempt from tax; Habitat 11.27 %, health 7 %, unemployment
  // 0.6 %): January in ADM (1,200,000 with 10,000 of APV), May in VTA
  // (1,000,000); 46 outside the salary book with a 2022 salary row.
  ExecOk("UPDATE Empleados SET SinImpto=1 WHERE idEmpl=41");
  Mes(41, 202201, 3, 0, 0, 0, ccAdm);
  Mes(41, 202205, 3, 0, 0, 0, ccVta);
  Res(41, 202201,
      {{"SueldoBase", 1000000}, {"TotTribut", 1200000}, {"ImponPrev", 1200000}, {"AFP", 135240}, {"CotTPesado", 0},
       {"Isapre", 84000}, {"APV", 10000}, {"SegCes", 7200}, {"Impto", 0}, {"BImponImpUnic", 963560},
       {"TotNoTribut", 50000}, {"DiasTrabLib", 30}},
      ccAdm);
  Res(41, 202205,
      {{"SueldoBase", 1000000}, {"TotTribut", 1000000}, {"ImponPrev", 1000000}, {"AFP", 112700}, {"CotTPesado", 0},
       {"Isapre", 70000}, {"APV", 0}, {"SegCes", 6000}, {"Impto", 0}, {"BImponImpUnic", 811300}, {"TotNoTribut", 0},
       {"DiasTrabLib", 31}},
      ccVta);
  Persona(46, "PAZ", "RIOS", "LUZ", 1);
  ExecOk("UPDATE Empleados SET NoLibroRemu=1, Activo=1 WHERE idEmpl=46");
  Mes(46, 202201, 1);

  gAnoMesActual = 202303;
  gEmprRangoAnoMes = EmprRangoAnoMesRec{202201, 202303};
  FrmResumenSueldos f;
  f.FormLoad();
  EXPECT_EQ(f.windowTitle(), "Remuneraciones  mensuales - Comercial Andes Ltda");
  EXPECT_EQ(Cb(&f, "cb_Ano")->Text(), "2022");
  EXPECT_EQ(f.cb_Empleados->Text(), "Rojas Lagos, Ana");
  FlexGrid* g = G(&f);
  EXPECT_EQ(Fila0(g, 3), (QStringList{"Enero", "1.000.000", "200.000", "1.200.000", "1.200.000", "236.440", "0", "0",
                                      "963.560", "50.000", "30"}));
  EXPECT_EQ(Fila0(g, 4), (QStringList{"Febrero", "", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(g->TextMatrix(7, 1), "1.000.000");
  EXPECT_EQ(Fila0(G(&f, "GridTot"), 0), (QStringList{"Totales", "2.000.000", "200.000", "2.200.000", "2.200.000",
                                                     "425.140", "0", "0", "1.774.860", "50.000", ""}));
  const QStringList copia = f.CopyText().split("\r\n");
  EXPECT_EQ(copia[2], "Empleado: \tRojas Lagos, Ana\tRUT: 41-8");
  EXPECT_EQ(copia[3], "Año: \t2022");
  EXPECT_TRUE(copia.value(18).startsWith("Diciembre\t")) << "all twelve months copied";
  const PrtDoc* doc = Imprime(&f);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(Impreso(*doc, "Rojas Lagos, Ana - RUT: 41-8"));
  EXPECT_TRUE(Impreso(*doc, "Mayo"));
  EXPECT_FALSE(Impreso(*doc, "Febrero")) << "months without a result are not printed";
  Foto(&f, "FrmResumenSueldos");

  // A user restricted to ADM: May (in VTA) stays empty.
  gFiltroCCostoUsr = QString::number(ccAdm);
  Sel(&f, "cb_Ano", 2021);
  Busca(&f, 202201);
  EXPECT_EQ(g->TextMatrix(7, 1), "");
  EXPECT_EQ(g->TextMatrix(3, 1), "1.000.000");
  gFiltroCCostoUsr.clear();

  // "Vigentes" lists 46 (outside the salary book); the search refills the
  // list without him, and the grid keeps the month names only.
  f.Ck_Activos->SetValue(1);
  ASSERT_GE(LstFindItemData(f.cb_Empleados, 46), 0);
  Sel(&f, "cb_Empleados", 46);
  Bt(&f, "bt_Buscar")->click();
  EXPECT_EQ(LstFindItemData(f.cb_Empleados, 46), -1);
  EXPECT_EQ(f.cb_Empleados->ListIndex(), -1);
  EXPECT_EQ(g->TextMatrix(3, 0), "Enero");
  EXPECT_EQ(g->TextMatrix(3, 1), "");
  TestDialogs().clearShown();
  Bt(&f, "bt_Buscar")->setEnabled(true);
  Bt(&f, "bt_Buscar")->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{"Falta seleccionar un empleado."});
}

ZDR_INSTANTIATE_DB_ENGINES(AnexosTest);

}  // namespace
