// Closed months in every window that stores the payslips it shows: the grid
// and the fixed layout, each as a view and as the batch of the selection
// (print, PDF and mail). The month the payslips are computed in (March 2026,
// the working month) is closed before the run, or by another workstation
// during it.
#include <QTimer>
#include <functional>

#include "FrmLiqGrid.h"
#include "FrmLiquid.h"
#include "FrmLiquidFixture.h"
#include "ReEmision.h"

namespace {

const QString kPregunta = QStringLiteral(
    "ATENCIÓN\r\n\r\nAl re-generar las liquidaciones de meses cerrados, éstas pueden variar si se hicieron cambios en "
    "los datos utilizados para el cálculo.\r\n¿ Desea re-generar las liquidaciones de sueldo para todos los empleados "
    "seleccionados ?");
const char* const kCierra = "UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=3 AND AnoMes=202603";

class MesCerradoLiqTest : public FrmLiquidFixture {
 protected:
  // One way a user gets payslips of March: a view of employee 41 or a batch
  // of 41, 42 and 43, printed, in either layout.
  struct Camino {
    const char* nombre;
    bool lote;
    std::function<void()> corre;
    const char* cuentas = "";  // a batch's counting line after the first payslip
  };
  static std::vector<Camino> Caminos() {
    const auto elige = [] {
      gRegLiqEmpl = RegLiqEmpl{};
      gRegLiqEmpl.idEmpl = 41;
      gRegLiqEmpl.AnoMes = 202603;
    };
    return {
        {"grid view", false,
         [elige] {
           elige();
           FrmLiqGrid f;
           f.Preparar(false, 2);
         }},
        {"fixed view", false,
         [elige] {
           elige();
           FrmLiquid f;
           f.FormLoad();
           f.FillLiquidacion();
         }},
        {"grid batch", true,
         [elige] {
           elige();
           FrmLiqGrid::FPrtAll(QStringLiteral("41,42,43"), 1, true, false, false, 1, 0);
         },
         "Total: 1, PDFs Generados: 0, Correos Enviados: 0"},
        {"fixed batch", true,
         [elige] {
           elige();
           FrmLiquid f;
           f.FPrtAll(QStringLiteral("41,42,43"), 1, false, true, false, false);
         },
         "Total: 1, Generadas: 0, Enviadas: 0"},
    };
  }
  static long Guardadas() { return Cuenta("SELECT Count(*) FROM Resumen WHERE idEmpresa=3 AND AnoMes=202603"); }
  void Limpia() {
    ExecOk("UPDATE AnoMesEmpr SET Cierre=0 WHERE idEmpresa=3 AND AnoMes=202603");
    ExecOk("DELETE FROM Resumen WHERE AnoMes=202603");
    ExecOk("DELETE FROM EmplHist WHERE AnoMes=202603");
    docs0 = printer->Documents().size();
    TestDialogs().clearShown();
  }
  size_t docs0 = 0;  // print jobs before the case
};

// Closed before the run: the emission's warning comes first, once. No stores
// nothing (the payslips are still shown and printed, as to a user without
// the closed-month right); Yes stores each payslip computed. Without the
// right nothing is asked and nothing stored.
TEST_P(MesCerradoLiqTest, ClosedMonthAsksOnceBeforeStoring) {
  if (IsSkipped()) return;
  struct Caso {
    const char* que;
    long privilegios;
    int respuesta;  // 0: no question
  };
  const Caso casos[] = {
      {"No", kPrivAdministrador, MsgResult::No},
      {"Yes", kPrivAdministrador, MsgResult::Yes},
      {"without the right", kPrivAdministrador & ~PrivMesesCerrados, 0},
  };
  for (const Camino& c : Caminos()) {
    for (const Caso& k : casos) {
      SCOPED_TRACE(std::string(c.nombre) + ", " + k.que);
      Limpia();
      ExecOk(kCierra);
      gPrivilegios = k.privilegios;
      if (k.respuesta) TestDialogs().answer(k.respuesta);
      if (c.lote) TestDialogs().answer(MsgResult::Ok);  // the printer dialog
      TestDialogs().setAutoOk(true);                     // the batch's summary
      c.corre();
      TestDialogs().setAutoOk(false);
      EXPECT_EQ(TestDialogs().pending(), 0u);
      const QStringList m = TestDialogs().messages();
      EXPECT_EQ(m.count(kPregunta), k.respuesta ? 1 : 0) << m.join('\n').toStdString();
      const long n = c.lote ? 3 : 1;
      EXPECT_EQ(Guardadas(), k.respuesta == MsgResult::Yes ? n : 0);
      if (c.lote) {
        ASSERT_EQ(printer->Documents().size(), docs0 + 1);
        EXPECT_EQ(printer->Documents().back().pages, 3);
      }
    }
  }
}

// Another workstation closes the month while a batch runs, after its first
// payslip was stored: the batch stops before the second with the emission's
// message; nothing after the close is stored or printed. The same for a
// user who accepted other closed months: this one was open when he was asked.
TEST_P(MesCerradoLiqTest, MonthClosedDuringTheBatchStopsIt) {
  if (IsSkipped()) return;
  for (const Camino& c : Caminos()) {
    if (!c.lote) continue;
    SCOPED_TRACE(c.nombre);
    Limpia();
    gPrivilegios = kPrivAdministrador;
    // The other workstation: between two statements of this one, outside its
    // transactions, once the first payslip is stored.
    bool cerrado = false;
    QTimer otro;
    otro.setInterval(0);
    QObject::connect(&otro, &QTimer::timeout, [&] {
      if (cerrado || gDbConn->InTrans() || Guardadas() == 0) return;
      ExecOk(kCierra);
      cerrado = true;
    });
    otro.start();
    TestDialogs().answer(MsgResult::Ok);  // the printer dialog
    TestDialogs().answer(MsgResult::Ok);  // the stop, in the batch's summary
    c.corre();
    otro.stop();
    EXPECT_TRUE(cerrado);
    EXPECT_EQ(TestDialogs().pending(), 0u);
    EXPECT_EQ(Guardadas(), 1);
    const QStringList m = TestDialogs().messages();
    ASSERT_EQ(m.size(), 1) << m.join('\n').toStdString();
    EXPECT_EQ(m[0], "El mes Marzo de 2026 fue cerrado durante el proceso (posiblemente desde otro equipo); se "
                    "detuvo la generación de liquidaciones.\r\nSe generó 1 liquidación antes del cierre; las demás "
                    "quedaron como estaban.\r\n" +
                        QString::fromUtf8(c.cuentas) + "\r\nNo se intentó la liquidación siguiente.");
    ASSERT_EQ(printer->Documents().size(), docs0 + 1);
    EXPECT_EQ(printer->Documents().back().pages, 1);
  }
}

// A look at the closed month writes nothing, whatever the month's rows ask of
// a calculation that stores: 41 carried a negative net pay in March ("Sí":
// a bonus in March, a loan in April), then a bonus of 1 UF was added and his
// payslip taken out of the book. Each door, by a user the guard does not
// release and by the administrator answering No, computes and shows the
// payslips without the carry's question, and every row of every table stays
// as it was (the carried bonus, April's loan, the UF bonus's empty value).
TEST_P(MesCerradoLiqTest, AClosedMonthLookedAtWritesNothing) {
  if (IsSkipped()) return;
  Limpia();
  ExecOk("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto) VALUES "
         "(3, 41, 202603, 'Descuento', 2, 2500000)");
  TestDialogs().answer(MsgResult::Ok);   // the deductions above 15 % (art. 58)
  TestDialogs().answer(MsgResult::Yes);  // the carry
  Guarda(41, 202603);
  ASSERT_EQ(TestDialogs().pending(), 0u);
  ASSERT_EQ(Cuenta("SELECT Count(*) FROM Prestamos WHERE idEmpl=41 AND AnoMes=202604"), 1);
  ExecOk("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Imponible, SemCorrida, Gratif, "
         "HExtra, Proporc, CodLRE) VALUES (3, 202603, 41, 'Bono UF', 3, 1, 1, 0, 0, 0, 0, 0)");
  ExecOk("DELETE FROM Resumen WHERE AnoMes=202603");
  ExecOk(kCierra);
  struct Caso {
    const char* que;
    long privilegios;
    int respuesta;  // to re-issuing; 0: not asked
  };
  const Caso casos[] = {{"without the right", kPrivAdministrador & ~PrivMesesCerrados, 0},
                        {"administrator, No", kPrivAdministrador, MsgResult::No}};
  for (const Camino& c : Caminos()) {
    for (const Caso& k : casos) {
      SCOPED_TRACE(std::string(c.nombre) + ", " + k.que);
      gPrivilegios = k.privilegios;
      const std::map<QString, QStringList> antes = VolcadoBase();
      TestDialogs().clearShown();
      if (k.respuesta) TestDialogs().answer(k.respuesta);
      TestDialogs().answer(MsgResult::Ok);               // the deductions above 15 % (art. 58)
      if (c.lote) TestDialogs().answer(MsgResult::Ok);  // the printer dialog
      TestDialogs().setAutoOk(true);                     // notices and the batch's summary
      const size_t docs = printer->Documents().size();
      c.corre();
      TestDialogs().setAutoOk(false);
      EXPECT_EQ(TestDialogs().pending(), 0u);
      EXPECT_EQ(TestDialogs().messages().filter(QStringLiteral("Sub Total Líquido")), QStringList{});
      if (c.lote) EXPECT_EQ(printer->Documents().size(), docs + 1);
      EXPECT_TRUE(MismaBase(antes));
    }
  }
}

ZDR_INSTANTIATE_DB_ENGINES(MesCerradoLiqTest);

}  // namespace
