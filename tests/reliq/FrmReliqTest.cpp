// The detail of one reliquidation: the month-by-month recomputation, the
// window by control name and its report, on both engines.
//
// Worked out by hand (January 2026, UTM 69,751; March's UTM set to 60,000):
// Luis Soto (42), 800,000 a month, Modelo 10.58 %, FONASA 7 %, unemployment
// 0.6 %, gets 1,500,000 of kind 1 for January to March. Shares: 1,500,000 /
// 60,000 / 3 = 8.33 UTM and 500,000 pesos a month.
//   Without the share: contributions 84,640 + 56,000 + 4,800 on 800,000;
//   taxable 654,560, under 13.5 UTM (941,638.5): no tax.
//   With it: contribution base 1,300,000: 137,540 + 91,000 + 7,800 = 236,340;
//   taxable 800,000 + 8.33 x 69,751 (581,025.83 -> 581,026) - 236,340 =
//   1,144,686; second bracket, 4 % less 0.54 UTM (37,665.54): 8,121.90 ->
//   8,122. In UTM 8,122 / 69,751 = 0.1164 -> 0.12, at March's 60,000 = 7,200.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <source_location>
#include <vector>

#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "FrmReliq.h"
#include "MainLink.h"
#include "TxtCtl.h"
#include "Liquidacion.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "PrtUtil.h"
#include "ReliqDetalle.h"
#include "ReliqFixture.h"
#include "Reliquidacion.h"
#include "Rut.h"

namespace {
using namespace reliqtest;

long Dia(long anoMes) { return DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), 1); }

class DetReliqTest : public ReliqTest {
 protected:
  void SetUp() override {
    ReliqTest::SetUp();
    if (IsSkipped()) return;
    auto rec = std::make_unique<RecordingSurface>();
    printer = rec.get();
    previo = SetPrinter(std::move(rec));
    gPrtDlg = &dlg;
  }
  void TearDown() override {
    for (const Abrir& a : alAbrir_) {
      if (*a.corrio) continue;
      ADD_FAILURE_AT(a.donde.file_name(), static_cast<int>(a.donde.line()))
          << "the detail window never opened: what was to be done in it did not run";
      delete a.espera.data();
    }
    gPrtDlg = nullptr;
    if (previo) SetPrinter(std::move(previo));
    ReliqTest::TearDown();
  }
  static void FilaMes(long id, int idEmpl, long mes) {
    ExecOk(QStringLiteral("INSERT INTO DetReliq (idReliq, idEmpl, AnoMes, idEmpresa) VALUES (%1, %2, %3, 3)")
               .arg(id)
               .arg(idEmpl)
               .arg(mes));
  }
  // Runs acts on the detail window once it shows modally (then closes it).
  // A window that never shows fails the test at its end, at the line that
  // called this.
  void AlAbrir(const std::function<void(FrmReliq&)>& acts,
               std::source_location donde = std::source_location::current()) {
    auto corrio = std::make_shared<bool>(false);
    auto* t = new QTimer;
    alAbrir_.push_back({donde, corrio, t});
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, acts, corrio] {
      auto* f = qobject_cast<FrmReliq*>(QApplication::activeModalWidget());
      if (!f || !f->isVisible()) return;
      t->stop();
      t->deleteLater();
      *corrio = true;
      acts(*f);
      if (f->isVisible()) f->close();
    });
    t->start();
  }
  struct Abrir {
    std::source_location donde;
    std::shared_ptr<bool> corrio;
    QPointer<QTimer> espera;
  };
  std::vector<Abrir> alAbrir_;
  static QString G(const FlexGrid* g, int r, int c) { return g->TextMatrix(r, c).trimmed(); }
  CommonDialog dlg;
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> previo;
};

// A stand-in for the payslip calculation: the month's UTM, a tax that rises
// by difImpto with any share, contributions of the pesos share; the inputs
// of every computation are kept.
struct CalcFalso {
  std::map<long, double> utm;
  long mesFalla = 0;
  int64_t difImpto = 0;
  struct Entrada {
    long mes;
    double utms, fijo;
    bool retenc;
  };
  std::vector<Entrada> entradas;
  CalcMesLiq Fn() {
    return [this](RegLiqEmpl& r, int32_t) {
      const bool conCuota = r.ReliqBonoUtm > 0 || r.ReliqFijo > 0;
      entradas.push_back({r.AnoMes, r.ReliqBonoUtm, r.ReliqFijo, r.AplicaRetenc3P});
      if (!conCuota && r.AnoMes == mesFalla) return false;
      r.RUT = 42;
      r.ValorUTM = utm.count(r.AnoMes) ? utm[r.AnoMes] : 60000;
      r.BImponImpUnic = 700000 + static_cast<int32_t>(r.ReliqBonoUtm * r.ValorUTM);
      r.Impto = 5000 + (conCuota ? static_cast<int32_t>(difImpto) : 0);
      r.AFP = static_cast<int32_t>((800000 + r.ReliqFijo) * 0.1);
      r.Isapre = static_cast<int32_t>((800000 + r.ReliqFijo) * 0.07);
      r.SegCes = static_cast<int32_t>((800000 + r.ReliqFijo) * 0.006);
      r.SegCesEmpl = static_cast<int32_t>((800000 + r.ReliqFijo) * 0.024);
      r.CotSISEmpr = static_cast<int32_t>((800000 + r.ReliqFijo) * 0.0154);
      r.SegAcc = static_cast<int32_t>((800000 + r.ReliqFijo) * 0.0093);
      return true;
    };
  }
};

// The run, table of cases: shares, conversions, kinds, skipped months and a
// failing base month (the detail window opened in batch print).
TEST_P(DetReliqTest, Corrida) {
  if (IsSkipped()) return;
  const struct Caso {
    const char* nombre;
    long monto, desde, hasta;
    uint8_t tipo;
    int utmPago;
    std::vector<long> filas;  // months with a stored month row
    long mesFalla;
    int64_t difImpto;
    std::map<long, double> utmMes;
    const char *montoUtm, *utmsMes, *cuota;
    std::vector<long> listados;
    double utmsRel, fijoRel;   // the shares the new computation receives
    const char *col6, *col7;   // first month
  } casos[] = {
      {"tres meses", 100000, 202601, 202603, 1, 60000, {202601, 202602, 202603}, 0, 0, {}, "1,67", "0,56", "33.333",
       {202601, 202602, 202603}, 0.56, 33333, "0,00", "0"},
      {"un mes, UTM distinta", 62000, 202602, 202602, 1, 62000, {202602}, 0, 1000, {{202602, 60000}}, "1,00", "1,00",
       "62.000", {202602}, 1.0, 62000, "0,02", "1.240"},
      {"tipo tributable", 100000, 202601, 202603, 3, 60000, {202601, 202602, 202603}, 0, 0, {}, "1,67", "0,56",
       "33.333", {202601, 202602, 202603}, 0.56, 0, "0,00", "0"},
      {"tipo imponible", 100000, 202601, 202603, 4, 60000, {202601, 202602, 202603}, 0, 0, {}, "1,67", "0,56",
       "33.333", {202601, 202602, 202603}, 0, 33333, "0,00", "0"},
      {"mes sin fila", 100000, 202601, 202603, 1, 60000, {202601, 202603}, 0, 0, {}, "1,67", "0,56", "33.333",
       {202601, 202603}, 0.56, 33333, "0,00", "0"},
      {"base que falla", 100000, 202601, 202603, 1, 60000, {202601, 202602, 202603}, 202602, 0, {}, "1,67", "0,56",
       "33.333", {202601}, 0.56, 33333, "0,00", "0"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    ExecOk(QStringLiteral("DELETE FROM DetReliq"));
    SetUtmMarzo(k.utmPago);
    ExecOk(QStringLiteral("UPDATE UF SET ValorUTM=%1 WHERE AnoMes=202603").arg(k.utmPago));
    const long id = Reliq(42, static_cast<int>(k.desde), static_cast<int>(k.hasta), k.monto);
    for (long m : k.filas) FilaMes(id, 42, m);
    CalcFalso calc;
    calc.utm = k.utmMes;
    calc.mesFalla = k.mesFalla;
    calc.difImpto = k.difImpto;
    FrmReliq f(nullptr, calc.Fn());
    long desde = Dia(k.desde), hasta = Dia(k.hasta), monto = k.monto;
    uint8_t tipo = k.tipo;
    const size_t docs = printer->Documents().size();
    EXPECT_EQ(f.Edit(id, 42, Dia(202603), desde, hasta, monto, tipo, true, true), 0);
    EXPECT_EQ(f.Tx_MontoUTM->Text(), QString::fromLatin1(k.montoUtm));
    EXPECT_EQ(f.Ultimo().cuotas.n, AnoMesNumMeses(k.hasta, k.desde));
    EXPECT_EQ(FmtMontoRegional(f.Ultimo().cuotas.utmsMes, 2), QString::fromLatin1(k.utmsMes));
    EXPECT_EQ(FmtMontoRegional(static_cast<double>(f.Ultimo().cuotaPesos), 0), QString::fromLatin1(k.cuota));
    ASSERT_EQ(f.Ultimo().meses.size(), k.listados.size());
    for (size_t i = 0; i < k.listados.size(); ++i) EXPECT_EQ(f.Ultimo().meses[i].anoMes, k.listados[i]) << i;
    EXPECT_EQ(G(f.Grid, 2 + static_cast<int>(k.listados.size()), 0), QString());  // filler rows only below
    EXPECT_EQ(G(f.Grid, 2, 6), QString::fromLatin1(k.col6));
    EXPECT_EQ(G(f.Grid, 2, 7), QString::fromLatin1(k.col7));
    int conParte = 0;  // computations that received a share
    for (const auto& e : calc.entradas) {
      if (e.utms == 0 && e.fijo == 0) continue;
      ++conParte;
      EXPECT_DOUBLE_EQ(e.utms, k.utmsRel);
      EXPECT_DOUBLE_EQ(e.fijo, k.fijoRel);
    }
    EXPECT_GT(conParte, 0);
    // The balance: the amount less what the worker bears.
    const DetalleReliq& d = f.Ultimo();
    EXPECT_EQ(d.saldo, k.monto - d.totClp - d.totConc[CRQ_AFP][2] - d.totConc[CRQ_SALUD][2] - d.totConc[CRQ_SEGCES][2] -
                           d.totConc[CRQ_RET3P][2]);
    EXPECT_EQ(f.Tx_Saldo->Text(), FmtMontoRegional(static_cast<double>(d.saldo), 0));
    EXPECT_EQ(printer->Documents().size(), docs + 1) << "batch mode prints once";
    ExecOk(QStringLiteral("DELETE FROM Reliquidacion"));
  }
}

// A payment month without a UTM (or one of 0 or less): the message, nothing
// computed, nothing printed.
TEST_P(DetReliqTest, SinUtmDelMesDePago) {
  if (IsSkipped()) return;
  for (const char* rompe : {"UPDATE UF SET ValorUTM=0 WHERE AnoMes=202603", "UPDATE UF SET ValorUTM=-5 WHERE AnoMes=202603",
                            "DELETE FROM UF WHERE AnoMes=202603"}) {
    SCOPED_TRACE(rompe);
    ExecOk(QString::fromLatin1(rompe));
    const long id = Reliq(42, 202601, 202602, 100000);
    FilaMes(id, 42, 202601);
    CalcFalso calc;
    FrmReliq f(nullptr, calc.Fn());
    long desde = Dia(202601), hasta = Dia(202602), monto = 100000;
    uint8_t tipo = 1;
    TestDialogs().clearShown();
    const size_t docs = printer->Documents().size();
    f.Edit(id, 42, Dia(202603), desde, hasta, monto, tipo, true, true);
    EXPECT_EQ(TestDialogs().messages(), QStringList{QStringLiteral("Falta ingresar el valor de la UTM de Mar 2026")});
    EXPECT_TRUE(calc.entradas.empty());
    EXPECT_EQ(G(f.Grid, 2, 0), QString());
    EXPECT_EQ(f.tx_UTM->Text(), QString());
    EXPECT_EQ(printer->Documents().size(), docs);
  }
}

// A reliquidation calculated by "Calcular Todas..." with the 3% withholding
// asked in February only: the detail shows its stored month rows and its
// stored differences; January as worked out by hand above.
TEST_P(DetReliqTest, IgualAlCalculoGuardado) {
  if (IsSkipped()) return;
  SetUtmMarzo(60000);
  ExecOk(QStringLiteral("UPDATE Sueldos SET Retenc3P=1 WHERE idEmpl=42 AND AnoMes=202602"));
  CalculaYGuarda(42, 202602);
  const long id = Reliq(42, 202601, 202603, 1500000);
  {
    FrmReliquidaciones w;
    TestDialogs().answer(MsgResult::Yes);
    w.bt_Calc->click();
  }
  ASSERT_GT(R(id, "FijoMes"), 0) << TestDialogs().messages().join('|').toStdString();
  const DetalleReliq d = RecalculaReliq(static_cast<int32_t>(id), 42, 202603, 202601, 202603, 1500000, 1);
  ASSERT_EQ(d.meses.size(), 3u);
  for (const MesReliqDet& m : d.meses) {
    SCOPED_TRACE(m.anoMes);
    const QString w = QStringLiteral("idReliq=%1 AND AnoMes=%2").arg(id).arg(m.anoMes);
    auto det = [&](const char* c) { return static_cast<int64_t>(Col(QStringLiteral("DetReliq"), QString::fromLatin1(c), w)); };
    EXPECT_EQ(m.impto[1], det("ImptoCert"));
    EXPECT_EQ(m.impto[0] + m.difClp, det("Impto"));
    EXPECT_EQ(m.baseImp[1], det("BaseImpto"));
    EXPECT_EQ(m.conc[CRQ_AFP][1], det("Afp"));
    EXPECT_EQ(m.conc[CRQ_SALUD][1], det("Salud"));
    EXPECT_EQ(m.conc[CRQ_SEGCES][1], det("SegCesEmpl"));
    EXPECT_EQ(m.conc[CRQ_SEGCESEMPR][1], det("SegCesEmpr"));
    EXPECT_EQ(m.conc[CRQ_SIS][1], det("SisEmpr"));
    EXPECT_EQ(m.conc[CRQ_SEGACC][1], det("SegAcc"));
    EXPECT_EQ(m.conc[CRQ_RET3P][1], det("Retenc3P"));
    // The withholding only in the month that asks for it.
    EXPECT_EQ(m.conc[CRQ_RET3P][1] != 0, m.anoMes == 202602);
  }
  EXPECT_EQ(d.totClp, R(id, "DifImpuesto"));
  EXPECT_EQ(d.totConc[CRQ_AFP][2], R(id, "DifAFP"));
  EXPECT_EQ(d.totConc[CRQ_SALUD][2], R(id, "DifIsapre"));
  EXPECT_EQ(d.totConc[CRQ_SEGCES][2], R(id, "DifSegCesEmpl"));
  EXPECT_EQ(d.totConc[CRQ_SEGCESEMPR][2], R(id, "DifSegCesEmpr"));
  EXPECT_EQ(d.totConc[CRQ_SIS][2], R(id, "DifSISEmpr"));
  EXPECT_EQ(d.totConc[CRQ_SEGACC][2], R(id, "DifSegAcc"));
  EXPECT_EQ(d.totConc[CRQ_RET3P][2], R(id, "DifRetenc3P"));
  EXPECT_EQ(d.saldo, R(id, "Saldo"));
  // January by hand.
  const MesReliqDet& ene = d.meses[0];
  EXPECT_EQ(ene.baseImp[0], 654560);
  EXPECT_EQ(ene.impto[0], 0);
  EXPECT_EQ(ene.conc[CRQ_AFP][1], 137540);
  EXPECT_EQ(ene.conc[CRQ_SALUD][1], 91000);
  EXPECT_EQ(ene.conc[CRQ_SEGCES][1], 7800);
  EXPECT_EQ(ene.baseImp[1], 1144686);
  EXPECT_EQ(ene.impto[1], 8122);
  EXPECT_DOUBLE_EQ(ene.difUtm, 0.12);
  EXPECT_EQ(ene.difClp, 7200);
}

// The window by control name: it opens computed; a list click or an amount
// edit switches the buttons; "Sólo trabajador" hides and restores; the copy;
// the report; "Aceptar" hands back the new values, read-only gives 2.
TEST_P(DetReliqTest, Ventana) {
  if (IsSkipped()) return;
  const long id = Reliq(42, 202601, 202603, 100000);
  for (long m : {202601, 202602, 202603}) FilaMes(id, 42, m);
  CalcFalso calc;
  calc.difImpto = 1000;
  long desde = Dia(202601), hasta = Dia(202603), monto = 100000;
  uint8_t tipo = 1;
  SetUtmMarzo(60000);
  AlAbrir([&](FrmReliq& f) {
    EXPECT_EQ(f.windowTitle(), U("Detalle Reliquidación"));
    EXPECT_EQ(f.Tx_AnoMes->Text(), QStringLiteral("Mar 2026"));
    EXPECT_EQ(f.cb_Empleados->Text(), QStringLiteral("Soto Diaz, Luis"));
    EXPECT_EQ(G(f.Grid, 2, 0), QStringLiteral("ene 2026"));
    EXPECT_FALSE(f.Bt_Reliq->isEnabled());
    EXPECT_TRUE(f.Bt_CopyExcel->isEnabled());
    EXPECT_TRUE(f.bt_Prt->isEnabled());
    // A list click asks for a new run; the run switches back.
    LstSelItemData(f.Cb_MesH, 2);
    emit f.Cb_MesH->Click();
    EXPECT_TRUE(f.Bt_Reliq->isEnabled());
    EXPECT_FALSE(f.Bt_CopyExcel->isEnabled());
    EXPECT_FALSE(f.bt_Prt->isEnabled());
    f.Bt_Reliq->click();
    EXPECT_FALSE(f.Bt_Reliq->isEnabled());
    EXPECT_TRUE(f.bt_Prt->isEnabled());
    EXPECT_EQ(f.Ultimo().meses.size(), 2u);
    // An amount edit: "Reliquidar" on, the others stay; the UTM box empties.
    f.Tx_Monto->SetText(QStringLiteral("90.000"));
    EXPECT_TRUE(f.Bt_Reliq->isEnabled());
    EXPECT_TRUE(f.Bt_CopyExcel->isEnabled());
    EXPECT_EQ(f.Tx_MontoUTM->Text(), QString());
    f.Bt_Reliq->click();
    EXPECT_EQ(f.Tx_MontoUTM->Text(), QStringLiteral("1,50"));
    // "Sólo trabajador": hidden, then back with the widths of the group before.
    f.ck_SoloTrab->SetValue(1);
    for (int c : {5, 6, 20, 28}) {
      EXPECT_EQ(f.Grid->ColWidth(c), 0) << c;
      EXPECT_EQ(f.GridTot->ColWidth(c), 0) << c;
      EXPECT_EQ(G(f.Grid, 1, c), QString()) << c;
    }
    const QString copiaOculta = f.CopyText();
    EXPECT_FALSE(copiaOculta.contains(QStringLiteral("en UTM")));
    f.ck_SoloTrab->SetValue(0);
    EXPECT_EQ(f.Grid->ColWidth(5), f.Grid->ColWidth(2));
    EXPECT_EQ(f.Grid->ColWidth(6), 900);
    const int esperados[] = {900, 900, 750, 900, 900, 750, 900, 900, 750};
    for (int c = 20; c <= 28; ++c) EXPECT_EQ(f.Grid->ColWidth(c), esperados[c - 20]) << c;
    EXPECT_EQ(G(f.Grid, 1, 6), QStringLiteral("en UTM"));
    EXPECT_EQ(G(f.Grid, 0, 20), QStringLiteral("Seg. Acc."));
    // The report: four title lines, the totals.
    TestDialogs().answer(MsgResult::Ok);   // the printer
    TestDialogs().answer(MsgResult::Yes);  // wider than the page: go on
    TestDialogs().answer(MsgResult::No);   // no fixed columns
    f.bt_Prt->click();
    ASSERT_FALSE(printer->Documents().empty());
    const PrtDoc& doc = printer->Documents().back();
    for (const QString& t : {U("Informe de Reliquidación - Marzo 2026"),
                             QStringLiteral("Soto Diaz, Luis - RUT: ") + FmtRut(42),
                             QStringLiteral("Monto a Reliquidar: 90.000 pesos - 1,50 UTMs"),
                             QStringLiteral("2 cuotas de 45.000 pesos - 0,75 UTMs"), QStringLiteral("Totales  ")})
      EXPECT_TRUE(RecordingSurface::FindText(doc, t)) << t.toStdString();
    EXPECT_EQ(gPrtGrid->FmtCol, -1) << "reset after printing";
    f.Bt_OK->click();
  });
  FrmReliq f(nullptr, calc.Fn());
  ASSERT_EQ(f.Edit(id, 42, Dia(202603), desde, hasta, monto, tipo, false, false), 1);
  EXPECT_EQ(hasta, Dia(202602));
  EXPECT_EQ(monto, 90000);
  EXPECT_EQ(tipo, 1);

  // Read-only: "Aceptar" off and refused; nothing comes back.
  long h2 = Dia(202603), m2 = 100000;
  AlAbrir([](FrmReliq& f2) {
    EXPECT_FALSE(f2.Bt_OK->isEnabled());
    EXPECT_TRUE(f2.Tx_Monto->Locked());
    f2.Tx_Monto->SetText(QStringLiteral("5"));
    QMetaObject::invokeMethod(f2.Bt_OK, "clicked");
    EXPECT_TRUE(f2.isVisible());
  });
  FrmReliq g(nullptr, calc.Fn());
  EXPECT_EQ(g.Edit(id, 42, Dia(202603), desde, h2, m2, tipo, true, false), 2);
  EXPECT_EQ(m2, 100000);
  EXPECT_EQ(h2, Dia(202603));
}

// The copy: title lines, the grid without its hidden column, the totals and
// the balance, as written by hand.
TEST_P(DetReliqTest, Copia) {
  if (IsSkipped()) return;
  gEmprRazonSoc = QStringLiteral("COMERCIAL ANDES LTDA");
  SetUtmMarzo(60000);
  const long id = Reliq(42, 202602, 202602, 62000);
  FilaMes(id, 42, 202602);
  CalcFalso calc;
  calc.difImpto = 1000;
  FrmReliq f(nullptr, calc.Fn());
  long desde = Dia(202602), hasta = Dia(202602), monto = 62000;
  uint8_t tipo = 4;
  f.Edit(id, 42, Dia(202603), desde, hasta, monto, tipo, true, true);
  f.ck_SoloTrab->SetValue(1);
  const QString esperado = U(
      "Detalle Reliquidación\r\nCOMERCIAL ANDES LTDA\r\nNombre:\tSoto Diaz, Luis\r\n"
      "Desde: \tFebrero 2026\tHasta:\tFebrero 2026\r\n"
      "Año-Mes\tBase Imp.\tBase Imp.\tImpuesto\tImpuesto\tDif. Impto\tAFP\tAFP\tDifer.\tSalud\tSalud\tDiferen.\t"
      "Seg. Ces.\tSeg. Ces.\tDiferen.\tRet. 3%\tRet. 3%\tDiferen.\tValor\t\r\n"
      "\tOriginal\tNuevo\tOriginal\tNuevo\tUTM -> CLP\tOriginal\tNuevo\tAFP\tOriginal\tNuevo\tSalud\tTrab. Orig.\t"
      "Trab. Nuevo\tTr. Seg. Ces.\tOrig.\tNuevo\tRet. 3%\tUTM\t\r\n"
      "feb 2026\t700.000\t700.000\t5.000\t6.000\t1.200\t80.000\t86.200\t6.200\t56.000\t60.340\t4.340\t4.800\t5.172\t"
      "372\t0\t0\t0\t60.000\t\r\n"
      "\r\nTotales  \t\t\t5.000\t6.000\t1.200\t80.000\t86.200\t6.200\t56.000\t60.340\t4.340\t4.800\t5.172\t372\t0\t0\t"
      "0\t\t\r\n"
      "Saldo a favor:\t\t49.888");
  EXPECT_EQ(f.CopyText(), esperado);
}

// The month's printouts from the reliquidations window: a row not
// calculated cannot be chosen, alone or by the header click; the list prints
// its totals over every row, a deleted one included; "Imprimir Informes"
// prints one report per chosen row and warns with none.
TEST_P(DetReliqTest, SeleccionEImpresiones) {
  if (IsSkipped()) return;
  SetUtmMarzo(60000);
  const long sinCalc = Reliq(41, 202601, 202602, 40000);
  const long a = Reliq(42, 202601, 202602, 300000);
  const long b = Reliq(42, 202602, 202602, 30000);
  for (long id : {a, b}) ASSERT_TRUE(CalcReliquidacion(static_cast<int32_t>(id), 42, false, QString()));
  FrmReliquidaciones w;
  ASSERT_EQ(T(w, F0, CRL_ID), QString::number(sinCalc));
  w.Grid->EditCell(F0, CRL_SEL);
  w.Grid->EditCell(F0 + 1, CRL_SEL);
  EXPECT_FALSE(w.Seleccionada(F0));
  EXPECT_TRUE(w.Seleccionada(F0 + 1));
  w.MarcaTodas();  // the rest that can be chosen
  EXPECT_TRUE(w.Seleccionada(F0 - 1));
  EXPECT_FALSE(w.Seleccionada(F0));
  EXPECT_TRUE(w.Seleccionada(F0 + 1));
  EXPECT_TRUE(w.Seleccionada(F0 + 2));
  w.MarcaTodas();  // a second click clears them
  for (int r = F0 - 1; r <= F0 + 2; ++r) EXPECT_FALSE(w.Seleccionada(r)) << r;

  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::Ok);
  w.bt_PrtDetalles->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{U("Debe seleccionar al menos una reliquidación.")});
  const size_t antes = printer->Documents().size();
  w.Grid->EditCell(F0 + 1, CRL_SEL);
  w.Grid->EditCell(F0 + 2, CRL_SEL);
  TestDialogs().answer(MsgResult::Ok);
  w.bt_PrtDetalles->click();
  ASSERT_EQ(printer->Documents().size(), antes + 2);
  EXPECT_TRUE(RecordingSurface::FindText(printer->Documents()[antes], U("Informe de Reliquidación - Marzo 2026")));
  EXPECT_TRUE(w.bt_PrtDetalles->isEnabled());

  // The list: a row deleted (not yet saved) still counts in the totals.
  const double afp = R(a, "DifAFP") + R(b, "DifAFP");
  w.Grid->SelectCell(F0 + 2, CRL_DESCRIP);
  TestDialogs().answer(MsgResult::Yes);
  w.bt_Del->click();
  ASSERT_EQ(T(w, F0 + 2, CRL_FLAG), QStringLiteral("D"));
  const QStringList tot = w.TotalesLista();
  EXPECT_EQ(tot.value(CRL_SEL), QStringLiteral("Totales"));
  EXPECT_EQ(tot.value(CRL_DIFAFP), FmtMontoRegional(afp, 0));
  EXPECT_EQ(tot.value(CRL_MONTO), QString());
  TestDialogs().answer(MsgResult::Ok);
  w.bt_Prt->click();
  ASSERT_EQ(printer->Documents().size(), antes + 3);
  EXPECT_TRUE(RecordingSurface::FindText(printer->Documents().back(), FmtMontoRegional(afp, 0)));
  EXPECT_TRUE(RecordingSurface::FindText(printer->Documents().back(), QStringLiteral("Marzo 2026")));
}

// "Detalle..." on a row: the change accepted there is saved, recalculated
// with force and reloaded; without privilege 16 the detail only shows and
// nothing is written.
TEST_P(DetReliqTest, DetalleDesdeLaFila) {
  if (IsSkipped()) return;
  SetUtmMarzo(60000);
  const long id = Reliq(42, 202601, 202602, 300000);
  ASSERT_TRUE(CalcReliquidacion(static_cast<int32_t>(id), 42, false, QString()));
  for (bool conDerecho : {false, true}) {
    SCOPED_TRACE(conDerecho);
    gPrivilegios = conDerecho ? PrivVerRemun | PrivIngRemun : PrivVerRemun;
    FrmReliquidaciones w;
    EXPECT_TRUE(w.Bt_Detalle->isEnabled());
    w.Grid->SelectCell(F0, CRL_DESCRIP);
    bool visto = false;
    AlAbrir([&](FrmReliq& f) {
      visto = true;
      EXPECT_EQ(f.Bt_OK->isEnabled(), conDerecho);
      EXPECT_EQ(f.Tx_Monto->Locked(), !conDerecho);
      EXPECT_EQ(f.Tx_Monto->Text(), QStringLiteral("300.000"));
      EXPECT_EQ(f.Ultimo().meses.size(), 2u);
      f.Tx_Monto->SetText(QStringLiteral("400000"));
      QMetaObject::invokeMethod(f.Bt_OK, "clicked");
    });
    TestDialogs().clearShown();
    w.Bt_Detalle->click();
    EXPECT_TRUE(visto);
    EXPECT_EQ(R(id, "Monto"), conDerecho ? 400000 : 300000);
    EXPECT_EQ(R(id, "FijoMes"), conDerecho ? 200000 : 150000);
    EXPECT_EQ(T(w, F0, CRL_MONTO), conDerecho ? QStringLiteral("400.000") : QStringLiteral("300.000"));
    EXPECT_EQ(T(w, F0, CRL_FLAG), QString());
    EXPECT_EQ(Col(QStringLiteral("DetReliq"), QStringLiteral("Count(*)"), QStringLiteral("idReliq=%1").arg(id)), 2);
  }
}

// The detail and the month's window as the user sees them, for a look
// (ZDR_SCREENSHOT_DIR).
TEST_P(DetReliqTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  SetUtmMarzo(60000);
  const long id = Reliq(42, 202601, 202603, 1500000);
  ASSERT_TRUE(CalcReliquidacion(static_cast<int32_t>(id), 42, false, QString()));
  FrmReliquidaciones w;
  w.show();
  w.Grid->EditCell(F0, CRL_SEL);
  QApplication::processEvents();
  w.grab().save(QDir(dir).filePath(QStringLiteral("reliquidaciones-salidas.png")));
  w.Grid->SelectCell(F0, CRL_DESCRIP);
  AlAbrir([&](FrmReliq& f) {
    QApplication::processEvents();
    f.grab().save(QDir(dir).filePath(QStringLiteral("detalle-reliquidacion.png")));
    f.ck_SoloTrab->SetValue(1);
    QApplication::processEvents();
    f.grab().save(QDir(dir).filePath(QStringLiteral("detalle-reliquidacion-trab.png")));
    // The report as a PDF file.
    PrinterSetup pdf;
    pdf.outputFile = QDir(dir).filePath(QStringLiteral("informe-reliquidacion.pdf"));
    auto grabador = SetPrinter(std::make_unique<QtPrinterSurface>(pdf));
    TestDialogs().answer(MsgResult::Ok);
    TestDialogs().answer(MsgResult::Yes);
    TestDialogs().answer(MsgResult::No);
    f.bt_Prt->click();
    SetPrinter(std::move(grabador));
  });
  w.Bt_Detalle->click();
  w.hide();
}

ZDR_INSTANTIATE_DB_ENGINES(DetReliqTest);

}  // namespace
