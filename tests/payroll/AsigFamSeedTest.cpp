// The family allowance of November 2026 paid from the brackets a database
// holds without the clerk typing them: in a new base and in one an older
// program made and the upgrade completed.
//
// Company 3 pays the allowance by bracket (AnoMesEmpr.AsigFamPorTramo = 1):
// each worker's bracket is the one chosen in his month's salary record
// (Sueldos.TramoAsigFam) and the program warns when his taxable income of the
// month falls outside it. The brackets in force from May 2026 (Law 21.830):
//   A up to 649,039: 22,601 per dependant;
//   B from 649,039 up to 947,990: 13,870;
//   C up to 1,478,539: 4,382; D above it: nothing.
// Both workers have two simple family dependants, a full month and no
// gratification, so the taxable income is the base salary:
//   61: 553,553 (the minimum income) <= 649,039 -> bracket A: 2 x 22,601 = 45,202;
//   62: 800,000, above 649,039 and <= 947,990 -> bracket B: 2 x 13,870 = 27,740.
// November 2026 has no UF, UTM or AFP rates in the sources: the clerk types
// the ones the payslip needs (their amounts do not reach the allowance).
#include <gtest/gtest.h>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Impuestos.h"
#include "Liquidacion.h"
#include "PayrollTestSupport.h"
#include "SaveLiq.h"
#include "TestSupport.h"

namespace {

constexpr int kMesSeed = 202611;

class AsigFamSeedTest : public PayrollBaseLegalTest {
 protected:
  void SetUp() override {
    PayrollBaseLegalTest::SetUp();
    if (IsSkipped()) return;
    gAnoMesActual = kMesSeed;
    gRegAnoMesEmpr = RegAnoMesEmprT{};
    gEmprOpciones = EmprOpcionesRec{};
    gEmprOpciones.MsgAsigFam = true;
  }
  void TearDown() override {
    gRegAnoMesEmpr = RegAnoMesEmprT{};
    gEmprOpciones = EmprOpcionesRec{};
    PayrollBaseLegalTest::TearDown();
  }

  void PagaNoviembre(BaseLegal base) {
    PreparaBaseLegal(base);
    if (HasFatalFailure()) return;
    ExecOk(QStringLiteral("UPDATE UF SET ValorUF=40900, ValorUTM=72500 WHERE AnoMes=%1").arg(kMesSeed));
    ExecOk(QStringLiteral("INSERT INTO ComisAFP (AnoMes, idAfp, Comision, ComPens, ComSIS) SELECT %1, idAFP, 0.0144, "
                          "0.0144, 0.0162 FROM AFP WHERE AFP='Capital'")
               .arg(kMesSeed));
    ExecOk(QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
                          "AsigFamPorTramo, idZona) VALUES (3, %1, 0, 0, 0.0093, 0, 0, 1, 0)")
               .arg(kMesSeed));
    struct Caso {
      int id;
      int sueldo;
      int tramo;  // 1 A, 2 B
      int asigFam;
    };
    for (const Caso& c : {Caso{61, 553553, 1, 45202}, Caso{62, 800000, 2, 27740}}) {
      SCOPED_TRACE(c.id);
      ExecOk(QStringLiteral("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, FIngreso, FTermino, idAFP, idIsapre, "
                            "Indefinido, Regimen, ConSegCes, Pensionado, FNacim, Nacional, NoLibroRemu) SELECT %1, 3, '%1', "
                            "'Sr.', 'TRABAJADOR %1', %2, 0, idAFP, 1, 1, 0, 1, 0, %3, 0, 0 FROM AFP WHERE AFP='Capital'")
                 .arg(c.id)
                 .arg(DiaSerial(2020, 3, 2))
                 .arg(DiaSerial(1985, 6, 15)));
      ExecOk(QStringLiteral("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor) VALUES "
                            "(3, %1, %2, 1, 0, 0, 0)")
                 .arg(kMesSeed)
                 .arg(c.id));
      ExecOk(QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, TSueldo, SueldoBase, Gratific, Bono, Colac, "
                            "Moviliz, HorasExt, DiasMensuales, HorasSem, DiasSemana, DiasNoTrab, NCargasFam, NCargasMat, "
                            "NCargasInv, TramoAsigFam) VALUES (3, %1, %2, 1, %3, 0, 0, 0, 0, 0, 0, 44, 5, 0, 2, 0, 0, %4)")
                 .arg(kMesSeed)
                 .arg(c.id)
                 .arg(c.sueldo)
                 .arg(c.tramo));
      RegLiqEmpl r;
      r.idEmpl = c.id;
      r.AnoMes = kMesSeed;
      TestDialogs().clearShown();
      ASSERT_TRUE(CalcLiquidacion(r, 0, false, false, false))
          << TestDialogs().messages().join(QStringLiteral(" | ")).toStdString();
      // No warning: the income fits the bracket chosen.
      EXPECT_TRUE(TestDialogs().messages().isEmpty()) << TestDialogs().messages().join(QStringLiteral(" | ")).toStdString();
      EXPECT_EQ(r.TotTribut, c.sueldo);
      r.GrabaResumen = true;
      ASSERT_TRUE(SaveLiqResumen(r));
      EXPECT_EQ(ScalarDbl(QStringLiteral("SELECT AsigFamiliar FROM Resumen WHERE idEmpresa=3 AND idEmpl=%1 AND AnoMes=%2")
                              .arg(c.id)
                              .arg(kMesSeed)),
                c.asigFam);
    }
  }
};

TEST_P(AsigFamSeedTest, NovemberBracketsOfANewBase) {
  if (IsSkipped()) return;
  PagaNoviembre(BaseLegal::Nueva);
}

TEST_P(AsigFamSeedTest, NovemberBracketsOfAnUpgradedBase) {
  if (IsSkipped()) return;
  PagaNoviembre(BaseLegal::Anterior);
}

}  // namespace

ZDR_INSTANTIATE_DB_ENGINES(AsigFamSeedTest);
