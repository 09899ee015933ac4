// The medical-leaves window: the check (a leave ends within its month, one
// employee's leaves fit in it), the type-3 movement kept beside each leave
// and shared by leaves of the same dates, the flags and the form number as
// stored, the save in one transaction and the rights. Both engines, driven
// by control name.
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "SueldosTestSupport.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "DiasTrab.h"
#include "FrmDiasLibres.h"
#include "FrmLicencias.h"
#include "RegLiqEmpl.h"
#include "GrabaTx.h"
#include "LstUtil.h"
#include "MesVentana.h"

namespace {
constexpr int F0Licencias = 1;  // first data row

class LicenciasTest : public SueldosTest {
 protected:
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = 16;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
  }
  long Emp(const QString& rut, const QString& ap) {
    const long e = NuevoEmp(rut, ap);
    Sueldo(e, QString(), QString());
    return e;
  }
  static bool Tipea(FrmLicencias& f, int r, int c, const QString& t) {
    if (f.Grid->EditCell(r, c) != FEd3Grid::EditText) return false;
    f.Grid->EditBox()->SetText(t);
    return f.Grid->CommitEdit();
  }
  static void Fila(FrmLicencias& f, int r, long e, const QString& dia, const QString& dias) {
    ASSERT_EQ(f.Grid->EditCell(r, CL_EMPL), FEd3Grid::EditList);
    f.Grid->EditListBox()->setCurrentIndex(LstFindItemData(f.Grid->EditListBox(), e));
    ASSERT_TRUE(f.Grid->CommitEdit());
    ASSERT_TRUE(Tipea(f, r, CL_DIAINI, dia));
    ASSERT_TRUE(Tipea(f, r, CL_NDIAS, dias));
  }
  static QString T(FrmLicencias& f, int r, int c) { return f.Grid->TextMatrix(r, c); }
  static bool Tipea2(FEd3Grid* g, int r, int c, const QString& t) {
    if (g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  }
};

// A leave must end within its month (the month's own length), and one
// employee's leaves must fit in it together.
TEST_P(LicenciasTest, ChequeoDelMes) {
  if (IsSkipped()) return;
  Mes(202502, false, 0);
  Mes(202504, false, 0);
  const long a = Emp("11111111", "Alba");
  struct Caso {
    int mes;
    const char *dia1, *dias1, *dia2, *dias2;
    const char* msg;
  } casos[] = {
      {3, "25", "10", nullptr, nullptr, "Fila 1: La cantidad de días supera el número de días el mes."},
      {2, "20", "10", nullptr, nullptr, "Fila 1: La cantidad de días supera el número de días el mes."},
      {3, "22", "10", nullptr, nullptr, nullptr},
      {4, "1", "20", "16", "15", "Fila 2: La cantidad total de días de Alba Vera, Ana, supera el número de días el mes."},
      {4, "1", "15", "16", "15", nullptr},
      {3, "0", "3", nullptr, nullptr, "Fila 1: El día de inicio no es válido"},
      {3, "3", "0", nullptr, nullptr, "Fila 1: La cantidad de días no puede ser menor que uno."},
  };
  for (const Caso& k : casos) {
    FrmLicencias f(nullptr, 0, k.mes, 2025);
    ASSERT_TRUE(f.Grid->EditCell(F0Licencias, CL_EMPL) == FEd3Grid::EditList);
    f.Grid->EditListBox()->setCurrentIndex(LstFindItemData(f.Grid->EditListBox(), a));
    ASSERT_TRUE(f.Grid->CommitEdit());
    // Typed cells refuse an end past the month at once; the check holds
    // for rows whatever reached the grid.
    f.Grid->SetTextMatrix(F0Licencias, CL_DIAINI, k.dia1);
    f.Grid->SetTextMatrix(F0Licencias, CL_NDIAS, k.dias1);
    if (k.dia2) {
      f.Grid->SetTextMatrix(F0Licencias + 1, CL_EMPL, T(f, F0Licencias, CL_EMPL));
      f.Grid->SetTextMatrix(F0Licencias + 1, CL_IDEMPL, QString::number(a));
      f.Grid->SetTextMatrix(F0Licencias + 1, CL_DIAINI, k.dia2);
      f.Grid->SetTextMatrix(F0Licencias + 1, CL_NDIAS, k.dias2);
      f.Grid->SetTextMatrix(F0Licencias + 1, CL_FLAG, "I");
    }
    Dlg().Limpia();
    EXPECT_EQ(f.ValidaGrid(), k.msg == nullptr) << k.dia1 << "+" << k.dias1;
    if (!k.msg) continue;
    EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8(k.msg)});
    EXPECT_EQ(f.Grid->Col(), QString::fromUtf8(k.msg).contains(QString::fromUtf8("inicio")) ? CL_DIAINI : CL_NDIAS);
    // Aceptar stops there too: nothing stored, the window stays.
    f.Grid->SetTextMatrix(F0Licencias, CL_FLAG, "I");
    EXPECT_FALSE(f.SaveGrid());
    EXPECT_EQ(Scalar("SELECT Count(*) FROM Licencias"), 0);
    EXPECT_EQ(Scalar("SELECT Count(*) FROM MovPersonal"), 0);
  }
  // The cell refuses an end day past the month with its message.
  FrmLicencias f;
  Fila(f, F0Licencias, a, "25", "5");
  Dlg().Limpia();
  EXPECT_FALSE(Tipea(f, F0Licencias, CL_NDIAS, "10"));
  EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("Atención\r\nEl día de término (34) supera a la cantidad de días del mes.")});
  EXPECT_EQ(T(f, F0Licencias, CL_NDIAS), "5");
}

// A new leave gets its type-3 movement; a change rewrites it; two leaves of
// the same dates share one, kept while either stays; flags and the form
// number as stored.
TEST_P(LicenciasTest, MovimientosYValores) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  {
    FrmLicencias f;
    Fila(f, F0Licencias, a, "3", "5");
    EXPECT_EQ(T(f, F0Licencias, CL_PARCIAL), "No");
    f.Grid->EditCell(F0Licencias, CL_PARCIAL);
    EXPECT_EQ(T(f, F0Licencias, CL_PARCIAL), "Si");
    Fila(f, F0Licencias + 1, a, "3", "5");
    ASSERT_TRUE(Tipea(f, F0Licencias + 1, CL_NUMLIC, "AB-123"));
    ASSERT_TRUE(f.SaveGrid());
  }
  const auto mov = [this](const QString& cond) {
    return Scalar(QStringLiteral("SELECT Count(*) FROM MovPersonal WHERE idEmpresa=1 AND TipoMov=3 AND %1").arg(cond));
  };
  EXPECT_EQ(Scalar("SELECT Count(*) FROM MovPersonal"), 1);
  EXPECT_EQ(mov(QStringLiteral("Desde=%1 AND Hasta=%2 AND AnoMes=%3").arg(Dia(2025, 3, 3)).arg(Dia(2025, 3, 7)).arg(kMes)), 1);
  EXPECT_EQ(Scalar("SELECT Count(DISTINCT IdMovPersonal) FROM Licencias"), 1);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Licencias WHERE Parcial=1 AND NumLicencia=' '"), 1);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Licencias WHERE Parcial=0 AND NumLicencia='AB-123'"), 1);
  // A flag stored as 2 shows "?" and is written back as 2.
  ExecSql(conn(), "UPDATE Licencias SET AccidenteTrabajo=2");
  {
    FrmLicencias f;
    EXPECT_EQ(T(f, F0Licencias, CL_ACCIDENTE), "?");
    // The first leave moves: the shared movement stays for the second.
    ASSERT_TRUE(Tipea(f, F0Licencias, CL_DIAINI, "10"));
    ASSERT_TRUE(f.SaveGrid());
  }
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Licencias WHERE AccidenteTrabajo=2"), 2);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM MovPersonal"), 2);
  EXPECT_EQ(mov(QStringLiteral("Desde=%1 AND Hasta=%2").arg(Dia(2025, 3, 10)).arg(Dia(2025, 3, 14))), 1);
  EXPECT_EQ(Scalar("SELECT Count(DISTINCT IdMovPersonal) FROM Licencias"), 2);
  // Each deletion takes its own movement.
  for (long quedan : {1, 0}) {
    FrmLicencias f;
    f.Grid->FlxGrid()->SelectCell(F0Licencias, CL_DIAINI);
    Dlg().Regla(QString::fromUtf8("¿Está seguro de eliminar las licencias"), MsgResult::Yes);
    ASSERT_TRUE(f.Ventana().Elimina());
    ASSERT_TRUE(f.SaveGrid());
    EXPECT_EQ(Scalar("SELECT Count(*) FROM MovPersonal"), quedan);
  }
}

// Leaves of the same dates share one movement: deleting one keeps it.
TEST_P(LicenciasTest, MovimientoCompartidoSeConserva) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  {
    FrmLicencias f;
    Fila(f, F0Licencias, a, "3", "5");
    Fila(f, F0Licencias + 1, a, "3", "5");
    ASSERT_TRUE(f.SaveGrid());
  }
  ASSERT_EQ(Scalar("SELECT Count(*) FROM MovPersonal"), 1);
  for (long quedan : {1, 0}) {
    FrmLicencias f;
    f.Grid->FlxGrid()->SelectCell(F0Licencias, CL_DIAINI);
    Dlg().Regla(QString::fromUtf8("¿Está seguro de eliminar las licencias"), MsgResult::Yes);
    ASSERT_TRUE(f.Ventana().Elimina());
    ASSERT_TRUE(f.SaveGrid());
    EXPECT_EQ(Scalar("SELECT Count(*) FROM MovPersonal"), quedan);
  }
}

// The save removes the stale payslip; a failing statement changes nothing;
// without privilege 16 nothing is written.
TEST_P(LicenciasTest, GrabarFallaYDerechos) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(kMes).arg(a));
  {
    FrmLicencias f;
    Fila(f, F0Licencias, a, "3", "5");
    Fila(f, F0Licencias + 1, b, "3", "5");
    ASSERT_TRUE(f.SaveGrid());
  }
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Resumen"), 0);
  {
    FrmLicencias f;
    ASSERT_TRUE(Tipea(f, F0Licencias, CL_NDIAS, "2"));
    ASSERT_TRUE(Tipea(f, F0Licencias + 1, CL_NDIAS, "2"));
    ExecSql(conn(), QStringLiteral("DELETE FROM Licencias WHERE idEmpl=%1").arg(b));
    Dlg().Limpia();
    EXPECT_FALSE(f.SaveGrid());
    EXPECT_TRUE(Dlg().Vio("No se pudieron grabar los cambios; no se guardó ninguno."));
    EXPECT_EQ(T(f, F0Licencias, CL_NDIAS), "2");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT nDias FROM Licencias WHERE idEmpl=%1").arg(a)), 5);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Hasta FROM MovPersonal WHERE idEmpl=%1").arg(a)), Dia(2025, 3, 7));
  }
  // "Movimientos Personal..." opens the movements of the row's employee.
  {
    std::vector<std::tuple<long, long, bool>> abiertas;
    gFrmMovPersonalEdit = [&abiertas](long idEmpl, long fecha, bool aviso) { abiertas.emplace_back(idEmpl, fecha, aviso); };
    FrmLicencias f;
    f.Grid->FlxGrid()->SelectCell(F0Licencias, CL_DIAINI);
    f.Bt_ViewMovPersonal->click();
    f.Grid->FlxGrid()->SelectCell(F0Licencias + 3, CL_DIAINI);
    f.Bt_ViewMovPersonal->click();
    gFrmMovPersonalEdit = nullptr;
    EXPECT_EQ(abiertas, (std::vector<std::tuple<long, long, bool>>{{a, 0, false}}));
  }
  gPrivilegios = 8;
  FrmLicencias f;
  f.Grid->SetTextMatrix(F0Licencias, CL_FLAG, "U");
  f.Grid->FlxGrid()->SelectCell(F0Licencias, CL_DIAINI);
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveGrid());
  f.Ventana().Elimina();
  EXPECT_EQ(Dlg().textos, QStringList(2, QString::fromUtf8(kMsgSinPrivGrabar)));
  EXPECT_FALSE(f.Bt_ViewMovPersonal->isEnabled());
}

// A small month worked out by hand: in March (31 days, a 30-day basis) an
// unpaid permit of 3 days from the 10th, 5 days of vacation from Monday 3rd
// and a leave of 5 days from the 17th, entered through both windows, give
// the payroll 3 days not worked, 5 of vacation (5 working), 5 of leave and
// 30 - 5 - 3 = 22 days paid; Previred gets code 4 from 10 to 12 March and
// code 3 from 17 to 21 March.
TEST_P(LicenciasTest, LaLiquidacionCuentaLosDias) {
  if (IsSkipped()) return;
  FillListasValor();
  const long a = Emp("11111111", "Alba");
  {
    FrmDiasLibres f;
    for (const auto& [r, dia, dias, tipo] : {std::tuple{F0Licencias, "10", "3", 4}, std::tuple{F0Licencias + 1, "3", "5", 1}}) {
      ASSERT_EQ(f.Grid->EditCell(r, DL_EMPL), FEd3Grid::EditList);
      f.Grid->EditListBox()->setCurrentIndex(LstFindItemData(f.Grid->EditListBox(), a));
      ASSERT_TRUE(f.Grid->CommitEdit());
      for (const auto& [c, t] : {std::pair{int(DL_DIAINI), dia}, std::pair{int(DL_NDIAS), dias}}) {
        ASSERT_EQ(f.Grid->EditCell(r, c), FEd3Grid::EditText);
        f.Grid->EditBox()->SetText(t);
        ASSERT_TRUE(f.Grid->CommitEdit());
      }
      ASSERT_EQ(f.Grid->EditCell(r, DL_TIPO), FEd3Grid::EditList);
      f.Grid->EditListBox()->setCurrentIndex(LstFindItemData(f.Grid->EditListBox(), tipo));
      ASSERT_TRUE(f.Grid->CommitEdit());
    }
    ASSERT_TRUE(Tipea2(f.Grid, F0Licencias + 1, DL_ANO, "2025"));
    ASSERT_TRUE(f.SaveGrid());
  }
  {
    FrmLicencias f;
    Fila(f, F0Licencias, a, "17", "5");
    ASSERT_TRUE(f.SaveGrid());
  }
  // With the company's option for the 31st of a month with a leave, one
  // leave day less is discounted: 23 days paid.
  const EmprOpcionesRec antes = gEmprOpciones;
  for (const auto& [opcion, pagados] : {std::pair{false, 22.0f}, std::pair{true, 23.0f}}) {
    gEmprOpciones.DiasMes31 = false;
    gEmprOpciones.DiasMes31Lic = opcion;
    RegLiqEmpl r;
    r.idEmpl = a;
    r.AnoMes = kMes;
    r.FIngreso = Dia(2020, 3, 1);
    r.TSueldo = 1;
    r.DiasCalend = 31;
    ASSERT_TRUE(CalcDiasTrabajados(r, false));
    EXPECT_FLOAT_EQ(r.DiasNoTrab, 3);
    EXPECT_FLOAT_EQ(r.DiasVacac, 5);
    EXPECT_FLOAT_EQ(r.DiasVacacHab, 5);
    EXPECT_FLOAT_EQ(r.DiasLic, 5);
    EXPECT_FLOAT_EQ(r.DiasPagados, pagados) << opcion;
  }
  gEmprOpciones = antes;
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MovPersonal WHERE idEmpl=%1 AND AnoMes=%2 AND ((TipoMov=4 AND "
                                  "Desde=%3 AND Hasta=%4) OR (TipoMov=3 AND Desde=%5 AND Hasta=%6))")
                       .arg(a)
                       .arg(kMes)
                       .arg(Dia(2025, 3, 10))
                       .arg(Dia(2025, 3, 12))
                       .arg(Dia(2025, 3, 17))
                       .arg(Dia(2025, 3, 21))),
            2);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM MovPersonal"), 2);
}

TEST_P(LicenciasTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  ExecSql(conn(), QStringLiteral("INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, Parcial, "
                                 "AccidenteTrabajo, NumLicencia, IdMovPersonal) VALUES (1, %1, %2, 3, 5, 0, 0, "
                                 "'3-1234567', 0), (1, %1, %3, 17, 14, 1, 0, ' ', 0)")
                      .arg(kMes)
                      .arg(a)
                      .arg(b));
  FrmLicencias f;
  f.show();
  QApplication::processEvents();
  f.Grid->FlxGrid()->SelectCell(F0Licencias, CL_NDIAS);
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/FrmLicencias.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(LicenciasTest);
}  // namespace
