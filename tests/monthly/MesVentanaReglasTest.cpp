// Rules the month windows of employees' items share, checked window by
// window: which filter a user without the right to enter pay data may still
// change, and which windows need the company's month parameters before a
// search. Both engines.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>

#include "Controls.h"
#include "FrmAlertas.h"
#include "FrmAnticipo.h"
#include "FrmAsistencia.h"
#include "FrmBonos.h"
#include "FrmBonosCentr.h"
#include "FrmCargasRetroactivas.h"
#include "FrmCredCajaComp.h"
#include "FrmDescuentos.h"
#include "FrmDiasLibres.h"
#include "FrmDomingo.h"
#include "FrmFichaSueldo.h"
#include "FrmIsapreEmpl.h"
#include "FrmLicencias.h"
#include "FrmPorcAPVC.h"
#include "FrmPorcAPVI.h"
#include "FrmPorcAfilVoluntario.h"
#include "FrmPorcCuenta2.h"
#include "FrmPrestamo.h"
#include "FrmSueldos.h"
#include "GrabaTx.h"
#include "LstUtil.h"
#include "MesAhorro.h"
#include "MesGrid.h"
#include "SueldosTestSupport.h"

namespace {
// A window of employees' pay inputs with what its rules say: whether the
// cost-centre filter stays free without privilege 16, and whether a search
// needs the company's parameters of the month.
struct Ventana {
  const char* nombre;
  std::function<std::unique_ptr<QDialog>(int mes, int ano)> abre;
  bool ccostoLibre;
  bool exigeMes;
};
template <class F>
Ventana V(const char* nombre, bool ccostoLibre = false, bool exigeMes = false) {
  return {
      nombre,
      [](int mes, int ano) -> std::unique_ptr<QDialog> { return std::make_unique<F>(nullptr, 0, mes, ano); },
      ccostoLibre, exigeMes};
}
const std::vector<Ventana>& Ventanas() {
  static const std::vector<Ventana> v = {
      V<FrmPrestamo>("préstamos"),
      V<FrmAnticipo>("anticipos"),
      V<FrmIsapreEmpl>("salud"),
      V<FrmCargasRetroactivas>("cargas retroactivas"),
      V<FrmPorcCuenta2>("cuenta 2"),
      V<FrmPorcAPVI>("APVI"),
      V<FrmPorcAPVC>("APVC"),
      V<FrmPorcAfilVoluntario>("afiliado voluntario"),
      V<FrmDescuentos>("descuentos"),
      V<FrmCredCajaComp>("créditos caja"),
      V<FrmDiasLibres>("días no trabajados"),
      V<FrmLicencias>("licencias"),
      V<FrmBonos>("bonos", true, true),
      V<FrmBonosCentr>("bonos centralizados", true, true),
  };
  return v;
}

// A window's stored row another workstation changes between the load and
// the save: the row's insert and the other's change (%1 the employee, the row).
struct Caso {
  const char* nombre;
  QString tabla, campoId, inserta, cambia;
  int colFlag;
  // What the payroll run computes from the row, for a window whose rows can
  // move to the next month ("" none).
  QString calcula;
  std::function<std::unique_ptr<QDialog>()> abre;
  std::function<bool(QDialog&)> graba;
  std::function<MesGrid*(QDialog&)> marco;  // the window's frame, when it shows it
};
template <class F>
Caso C(const char* nombre, const char* tabla, const char* id, QString inserta, QString cambia, int flag,
       bool (F::*guarda)(), QString calcula = {}) {
  return Caso{nombre,
              QString::fromLatin1(tabla),
              QString::fromLatin1(id),
              std::move(inserta),
              std::move(cambia),
              flag,
              std::move(calcula),
              [] { return std::unique_ptr<QDialog>(new F(nullptr)); },
              [guarda](QDialog& d) { return (static_cast<F&>(d).*guarda)(); },
              [](QDialog& d) -> MesGrid* {
                if constexpr (requires(F& f) { f.Frame(); })
                  return &static_cast<F&>(d).Frame();
                else
                  return nullptr;
              }};
}

class MesVentanaReglasTest : public SueldosTest {
 protected:
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    Dlg().Regla(QString(), MsgResult::Yes);  // the windows' notices and questions at opening
  }
  static ComboBox* CCosto(QDialog& d) { return d.findChild<ComboBox*>(QStringLiteral("Cb_CCosto")); }
  static CommandButton* Boton(QDialog& d, const char* n) { return d.findChild<CommandButton*>(QString::fromLatin1(n)); }
};

// Without privilege 16 the loans, advances, health-plan, retroactive-allowance,
// savings, deduction, fund-credit, days-not-worked and medical-leave windows
// leave only year and month free: the cost centre stays on the one chosen.
// The bonus windows keep it free; with the privilege every window does.
TEST_P(MesVentanaReglasTest, CostCentreFilterWithoutTheRightToEnterPay) {
  if (IsSkipped()) return;
  for (const Ventana& c : Ventanas()) {
    SCOPED_TRACE(c.nombre);
    for (const long priv : {8L, 16L}) {
      gPrivilegios = priv;
      auto d = c.abre(3, 2025);
      ComboBox* cc = CCosto(*d);
      ASSERT_NE(cc, nullptr);
      EXPECT_EQ(cc->Locked(), priv == 8 && !c.ccostoLibre) << "privilegios " << priv;
      EXPECT_FALSE(d->findChild<ComboBox*>(QStringLiteral("cb_Mes"))->Locked());
    }
  }
}

// A month whose company parameters do not exist yet: only the bonus windows
// refuse its search (their amounts follow the month's parameters); loans,
// advances, health plans, retroactive allowances and the other windows may be
// entered ahead.
TEST_P(MesVentanaReglasTest, MonthParametersCheckedOnlyByTheBonusWindows) {
  if (IsSkipped()) return;
  gPrivilegios = 16;
  for (const Ventana& c : Ventanas()) {
    SCOPED_TRACE(c.nombre);
    Dlg().textos.clear();
    auto d = c.abre(4, 2025);  // April 2025: no parameters
    EXPECT_EQ(Dlg().Vio(QStringLiteral("No se encontró información para la empresa seleccionada")),
              c.exigeMes)
        << Dlg().textos.join('|').toStdString();
    EXPECT_EQ(Boton(*d, "bt_Ok")->isEnabled(), !c.exigeMes);
  }
}

// Two workstations: every pay-input window saves a loaded row only while it
// still holds what the load read. The other workstation is a second real
// connection; its change between this window's load and save makes the save
// refuse whole, the row flagged for another try; without it the same save
// goes through (nothing read differs from what is compared).
TEST_P(MesVentanaReglasTest, EveryWindowRefusesARowAnotherWorkstationChanged) {
  if (IsSkipped()) return;
  gPrivilegios = 16;
  FillListasValor();
  ExecSql(conn(),
          QStringLiteral("INSERT INTO Cajas (idCaja, Caja, CodPrevired) VALUES (901, 'Los Andes', '01')"));
  ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET idCaja=901"));
  ExecSql(conn(), QStringLiteral("DELETE FROM Isapres"));
  ExecSql(conn(),
          QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre) VALUES (1, 'FONASA'), (3, 'Colmena')"));
  const long e = NuevoEmp(QStringLiteral("11111111"), QStringLiteral("Alba"));
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET idIsapre=3 WHERE idEmpl=%1").arg(e));
  Sueldo(e, QString(), QString());
  const long tipo =
      InsertOutputId(conn(),
                     QStringLiteral("INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip, ImponTrib, "
                                    "SemCorrida, Gratif, HExtra, Proporc, bInverso, CodLRE, Finiq, Fijo, "
                                    "Vigente) VALUES (1, 'T1', 'Turno', 1, 0, 1, 0, 0, 0, 2110, 0, 1, 1)"),
                     QStringLiteral("idTBono"));
  // The savings windows: a fund, a voluntary-savings institution, the month's UF.
  const long afp = InsertOutputId(conn(), QStringLiteral("INSERT INTO AFP (AFP) VALUES ('CAPITAL')"), QStringLiteral("idAFP"));
  const long apv =
      InsertOutputId(conn(), QStringLiteral("INSERT INTO NombresAPV (APV) VALUES ('Cuprum')"), QStringLiteral("idAPV"));
  ExecSql(conn(), QStringLiteral("INSERT INTO UF (AnoMes, ValorUF) VALUES (%1, 30000)").arg(kMes));
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET idAFP=%1, RutAfVol='9999999', AfVolActivo=1, NombresAfVol='X' "
                                 "WHERE idEmpl=%2")
                      .arg(afp)
                      .arg(e));
  const auto conFondo = [afp, apv](QString sql) {
    return sql.replace(QLatin1String("<afp>"), QString::number(afp)).replace(QLatin1String("<apv>"), QString::number(apv));
  };
  const std::vector<Caso> casos = {
      C("bonos", "Bonos", "idBono",
        "INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Imponible, SemCorrida, "
        "Gratif, "
        "HExtra, Proporc, bInverso, CodLRE, Cuota) VALUES (1, 202503, %1, 'Turno', 2, 10000, 1, 0, 1, 0, 0, "
        "0, 2110, "
        "NULL)",
        "UPDATE Bonos SET Monto=12000 WHERE idBono=%1", CB_FLAG, &FrmBonos::SaveBonos),
      C("bonos centralizados", "BonosAdm", "idBonoAdm",
        QStringLiteral(
            "INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto) VALUES (1, %1, "
            "202503, ") +
            QString::number(tipo) + QStringLiteral(", 2, 15000)"),
        "UPDATE BonosAdm SET Cuota=3 WHERE idBonoAdm=%1", CC_FLAG, &FrmBonosCentr::SaveBonosAdm),
      C("anticipos", "Anticipos", "idAnticip",
        "INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Descrip, Dia, Monto) VALUES (1, 202503, %1, "
        "'Quincena', "
        "15, 50000)",
        "UPDATE Anticipos SET Dia=16 WHERE idAnticip=%1", CA_FLAG, &FrmAnticipo::SaveAnticipos),
      C("cargas retroactivas", "CargasRetroactivas", "idCargaRetroactiva",
        "INSERT INTO CargasRetroactivas (idEmpresa, AnoMes, idEmpl, Descrip, NumCargas, Monto) VALUES (1, "
        "202503, %1, "
        "'Enero', 1, 10000)",
        "UPDATE CargasRetroactivas SET Descrip='Febrero' WHERE idCargaRetroactiva=%1", CR_FLAG,
        &FrmCargasRetroactivas::SaveCargasRetro),
      C("descuentos", "Descuentos", "idDescuento",
        "INSERT INTO Descuentos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, CodLRE, Proporc) "
        "VALUES (1, "
        "202503, %1, 'Casino', 2, 3000.5, NULL, NULL)",
        "UPDATE Descuentos SET CodLRE=0 WHERE idDescuento=%1", DV_FLAG, &FrmDescuentos::SaveDescuentos,
        "UPDATE Descuentos SET Valor=3000 WHERE idDescuento=%1"),
      C("préstamos", "Prestamos", "idPrestamo",
        "INSERT INTO Prestamos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, NCuotas, CuotaActual) "
        "VALUES (1, 202503, %1, 'Casa', 2, 10000, 3, 1)",
        "UPDATE Prestamos SET NCuotas=4 WHERE idPrestamo=%1", CP_FLAG, &FrmPrestamo::SavePrestamos,
        "UPDATE Prestamos SET Valor=10000 WHERE idPrestamo=%1"),
      C("créditos caja", "CredCaja", "idCredCaja",
        "INSERT INTO CredCaja (idEmpresa, AnoMes, idEmpl, idCaja, TipoDesc, TipoValor, ValorCuota, NCuotas, "
        "CuotaActual, Obs) VALUES (1, 202503, %1, 901, 1, 2, 20000, 10, 3, '')",
        "UPDATE CredCaja SET CuotaActual=4 WHERE idCredCaja=%1", CK_FLAG, &FrmCredCajaComp::SaveCredCaja,
        "UPDATE CredCaja SET ValorCuotaPs=20000 WHERE idCredCaja=%1"),
      C("salud", "IsapreEmp", "idIsapreEmp",
        "INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, NumContrato) VALUES (1, "
        "202503, %1, 3, "
        "2.7, ' ')",
        "UPDATE IsapreEmp SET ValorUf=2.8 WHERE idIsapreEmp=%1", CI_FLAG, &FrmIsapreEmpl::SaveIsapreEmp),
      C("cuenta 2", "Cuenta2Emp", "idCuenta2Emp",
        conFondo("INSERT INTO Cuenta2Emp (idEmpresa, AnoMes, idEmpl, idAFP, TipoCuenta2, ValorCuenta2, "
                 "NumContrato) "
                 "VALUES (1, 202503, %1, <afp>, 2, 15000, '')"),
        "UPDATE Cuenta2Emp SET NumContrato='C-2' WHERE idCuenta2Emp=%1", C2_FLAG,
        static_cast<bool (FrmPorcCuenta2::*)()>(&FrmPorcCuenta2::Graba)),
      C("APVI", "APVEmp", "idAPVEmp",
        conFondo("INSERT INTO APVEmp (idEmpresa, AnoMes, idEmpl, idAPV, idRegimen, TipoAPV, ValorAPV, "
                 "NumContrato, "
                 "FormaPago, TipoDepConv, ValorDepConv) VALUES (1, 202503, %1, <apv>, 2, 1, 0.05, 'A-1', 1, "
                 "0, 0)"),
        "UPDATE APVEmp SET ValorAPV=0.06 WHERE idAPVEmp=%1", AI_FLAG,
        static_cast<bool (FrmPorcAPVI::*)()>(&FrmPorcAPVI::Graba)),
      C("APVC", "APVCEmp", "idAPVCEmp",
        conFondo(
            "INSERT INTO APVCEmp (idEmpresa, AnoMes, idEmpl, idAPV, idRegimen, TipoAPV, ValorEmpleado, "
            "ValorEmpresa, NumContrato, FormaPago) VALUES (1, 202503, %1, <apv>, 2, 1, 0.05, 0.02, ' ', 1)"),
        "UPDATE APVCEmp SET FormaPago=2 WHERE idAPVCEmp=%1", AC_FLAG,
        static_cast<bool (FrmPorcAPVC::*)()>(&FrmPorcAPVC::Graba)),
      C("afiliado voluntario", "AfiliadoVoluntario", "idAfVol",
        conFondo("INSERT INTO AfiliadoVoluntario (idEmpresa, AnoMes, idEmpl, idAFP, TipoAfVol, ValorCapVol, "
                 "ValorAhorroVol, UltimaCotizacion) VALUES (1, 202503, %1, <afp>, 2, 1000, 0, 1)"),
        "UPDATE AfiliadoVoluntario SET ValorAhorroVol=NULL WHERE idAfVol=%1", CV_FLAG,
        static_cast<bool (FrmPorcAfilVoluntario::*)()>(&FrmPorcAfilVoluntario::Graba)),
      C("horas en domingo", "HorasDomingo", "idHrsDomingo",
        "INSERT INTO HorasDomingo (idEmpresa, AnoMes, idEmpl, Dia, Horas, HrsExtra, PorcAdic, PorcExtra) "
        "VALUES (1, "
        "202503, %1, 2, 4, 0, 0.3, 0.5)",
        "UPDATE HorasDomingo SET Horas=5 WHERE idHrsDomingo=%1", CD_FLAG, &FrmDomingo::SaveGrid),
      C("alertas", "Alertas", "idAlerta",
        "INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (1, 202503, %1, 'Revisar contrato')",
        "UPDATE Alertas SET Mensaje='Otra' WHERE idAlerta=%1", AL_FLAG, &FrmAlertas::SaveAlertas),
      C("licencias", "Licencias", "idLicencia",
        "INSERT INTO Licencias (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, AccidenteTrabajo, Parcial, "
        "NumLicencia, "
        "IdMovPersonal) VALUES (1, 202503, %1, 3, 5, 0, 0, 'L-1', 0)",
        "UPDATE Licencias SET nDias=6 WHERE idLicencia=%1", CL_FLAG, &FrmLicencias::SaveGrid),
      C("días no trabajados", "DiasLibres", "idDia",
        "INSERT INTO DiasLibres (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, nHabiles, nHoras, Tipo, Ano, "
        "IdMovPersonal) VALUES (1, 202503, %1, 10, 2, 2, 0, 4, 0, 0)",
        "UPDATE DiasLibres SET nDias=3, nHabiles=3 WHERE idDia=%1", DL_FLAG, &FrmDiasLibres::SaveGrid),
  };
  const DbConn otro = openSecond();
  ASSERT_TRUE(otro);
  // Saved again as loaded, or given way to a copy of the month before (the
  // copy's own rows aside): only what the other workstation did can differ.
  for (const Caso& c : casos) {
    for (const bool reemplaza : {false, true}) {
      for (const bool ajeno : {false, true}) {
        SCOPED_TRACE(std::string(c.nombre) + (reemplaza ? ", reemplazada por la copia" : ", grabada de nuevo") +
                     (ajeno ? ", otro equipo la cambia" : ", nadie más la toca"));
        ExecSql(conn(), QStringLiteral("DELETE FROM ") + c.tabla);
        const long id = InsertOutputId(conn(), c.inserta.arg(e), c.campoId);
        ASSERT_GT(id, 0);
        auto d = c.abre();
        auto* g = d->findChild<FEd3Grid*>(QStringLiteral("Grid"));
        const int fila = g->FixedRows();
        MesGrid* marco = c.marco(*d);
        if (reemplaza) {
          if (!marco || !marco->BorraReemplazo) break;  // no copy replaces this window's rows
          // The savings windows' copy gives way by employee, the others' by row.
          if (dynamic_cast<MesAhorro*>(d.get()))
            marco->ReemplazaFilaDe(e, id);
          else
            marco->Reemplazo << id;
        } else {
          g->SetTextMatrix(fila, c.colFlag, QStringLiteral("U"));
        }
        if (ajeno) ASSERT_GE(ExecSql(otro, c.cambia.arg(id)), 0);
        Dlg().textos.clear();
        const bool ok = c.graba(*d);
        EXPECT_EQ(ok, !ajeno) << Dlg().textos.join('|').toStdString();
        const long quedan =
            Scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2=%3").arg(c.tabla, c.campoId).arg(id));
        EXPECT_EQ(quedan, reemplaza && !ajeno ? 0 : 1);
        if (!ajeno) continue;
        EXPECT_TRUE(Dlg().Vio(QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.\r\n") +
                              MsgFilaModificada()))
            << Dlg().textos.join('|').toStdString();
        if (reemplaza)
          EXPECT_FALSE(marco->Reemplazo.isEmpty());
        else
          EXPECT_EQ(g->TextMatrix(fila, c.colFlag), QStringLiteral("U"));
        EXPECT_FALSE(gDbConn->InTrans());
      }
    }
    // What the payroll run computes from a row (what it came to in pesos) is
    // no change of the row: the save goes through. A row the other moved to
    // the next month is refused as any change.
    if (c.calcula.isEmpty()) continue;
    for (const bool mueve : {false, true}) {
      SCOPED_TRACE(std::string(c.nombre) + (mueve ? ", movida al mes siguiente" : ", calculada"));
      ExecSql(conn(), QStringLiteral("DELETE FROM ") + c.tabla);
      const long id = InsertOutputId(conn(), c.inserta.arg(e), c.campoId);
      ASSERT_GT(id, 0);
      auto d = c.abre();
      auto* g = d->findChild<FEd3Grid*>(QStringLiteral("Grid"));
      g->SetTextMatrix(g->FixedRows(), c.colFlag, QStringLiteral("U"));
      ASSERT_GE(ExecSql(otro, mueve ? QStringLiteral("UPDATE %1 SET AnoMes=202504 WHERE %2=%3").arg(c.tabla, c.campoId).arg(id)
                                    : c.calcula.arg(id)),
                0);
      Dlg().textos.clear();
      EXPECT_EQ(c.graba(*d), !mueve) << Dlg().textos.join('|').toStdString();
      EXPECT_EQ(Scalar(QStringLiteral("SELECT AnoMes FROM %1 WHERE %2=%3").arg(c.tabla, c.campoId).arg(id)),
                mueve ? 202504 : 202503);
    }
  }
}

// Two workstations, the windows that write their rows with a writer of
// their own (still through the table's store): A (a second real connection)
// saves the row between B's load and B's save. B's save is refused whole
// with the message, A's value stays and nothing of B's is written; the salary
// row another workstation added meanwhile is not taken over by B's insert.
TEST_P(MesVentanaReglasTest, OwnWritersRefuseARowAnotherWorkstationChanged) {
  if (IsSkipped()) return;
  gPrivilegios = 16;
  const QString fallaMarco = QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.\r\n");
  const auto tipea = [](FEd3Grid* g, int r, int c, const QString& t) {
    if (g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  };
  const auto fila = [](FEd3Grid* g, int col, long idEmpl) {
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (g->TextMatrix(r, col) == QString::number(idEmpl)) return r;
    return -1;
  };
  const auto busca = [](FrmFichaSueldo& f, long idEmpl) {
    f.Prepara(0);
    LstSelItemData(f.cb_Ano, kMes / 100);
    LstSelItemData(f.cb_Mes, kMes % 100);
    f.mCbEmpl->SelItem(QString::number(idEmpl));
    f.bt_Buscar->click();
  };
  struct Propio {
    const char* nombre;
    std::function<void(long e)> prepara;                           // the stored rows before B's load
    std::function<std::unique_ptr<QDialog>()> abre;                // B's window, loaded
    std::function<bool(QDialog&, long e)> edita;                   // B's change
    QString ajeno;                                                 // A's save (%1 the employee)
    std::function<bool(QDialog&)> graba;                           // B's save
    QString falla;                                                 // what B is told
    QString valor;                                                 // A's value after B's save (%1 the employee)
    double esperado;
    QString filas;                                                 // the employee's rows: one (%1)
  };
  const QString sueldoA =
      QStringLiteral("SELECT SueldoBase FROM Sueldos WHERE AnoMes=%1 AND idEmpl=%2").arg(kMes).arg(QStringLiteral("%1"));
  const QString filasSueldo =
      QStringLiteral("SELECT Count(*) FROM Sueldos WHERE AnoMes=%1 AND idEmpl=%2").arg(kMes).arg(QStringLiteral("%1"));
  const QString sueldoNuevoA = QStringLiteral(
      "INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, DiasMensuales, HorasSem, DiasSemana, TSueldo, SueldoBase) "
      "VALUES (1, 202503, %1, 30, 45, 5, 1, 800000)");
  const std::vector<Propio> casos = {
      {"asistencia",
       [this](long e) {
         Sueldo(e, QString(), QString());
         ExecSql(conn(), QStringLiteral("UPDATE Sueldos SET TSueldo=2 WHERE idEmpl=%1").arg(e));
         ExecSql(conn(), QStringLiteral("INSERT INTO AsistDiario (idEmpresa, AnoMes, idEmpl, DiasTrab, DiasFest, Diario) "
                                        "VALUES (1, 202503, %1, 21, 4, 0)")
                             .arg(e));
       },
       [] { return std::unique_ptr<QDialog>(new FrmAsistencia(nullptr)); },
       [&](QDialog& d, long e) {
         auto& f = static_cast<FrmAsistencia&>(d);
         return tipea(f.Grid, fila(f.Grid, CAS_IDEMPL, e), CAS_TRAB, QStringLiteral("20"));
       },
       QStringLiteral("UPDATE AsistDiario SET DiasTrab=22 WHERE idEmpl=%1"),
       [](QDialog& d) { return static_cast<FrmAsistencia&>(d).SaveGrid(); }, fallaMarco + MsgFilaModificada(),
       QStringLiteral("SELECT DiasTrab FROM AsistDiario WHERE idEmpl=%1"), 22,
       QStringLiteral("SELECT Count(*) FROM AsistDiario WHERE idEmpl=%1")},
      // The sheet rewrites every column of the row: a base another
      // workstation raised is not put back.
      {"ficha mensual", [this](long e) { Sueldo(e, QStringLiteral("SueldoBase"), QStringLiteral("650000")); },
       [] { return std::unique_ptr<QDialog>(new FrmFichaSueldo(nullptr)); },
       [&](QDialog& d, long e) {
         auto& f = static_cast<FrmFichaSueldo&>(d);
         busca(f, e);
         f.Tx_Colacion->SetText(QStringLiteral("20000"));
         return f.mIdSueldos > 0;
       },
       QStringLiteral("UPDATE Sueldos SET SueldoBase=800000 WHERE idEmpl=%1"),
       [](QDialog& d) { return static_cast<FrmFichaSueldo&>(d).SaveFichaMes(); },
       QStringLiteral("No se pudo grabar la ficha mensual, no se guardó ningún cambio.\r\n") + MsgFilaModificada(),
       sueldoA, 800000, filasSueldo},
      // The copy of the month before replaces the month's row only while it
      // holds what the search read.
      {"ficha mensual, copia del mes anterior",
       [this](long e) {
         Sueldo(e, QStringLiteral("SueldoBase"), QStringLiteral("600000"), kPrevio);
         Sueldo(e, QStringLiteral("SueldoBase"), QStringLiteral("650000"));
       },
       [] { return std::unique_ptr<QDialog>(new FrmFichaSueldo(nullptr)); },
       [&](QDialog& d, long e) {
         auto& f = static_cast<FrmFichaSueldo&>(d);
         busca(f, e);
         f.CopiarMesAnterior();
         return f.mReemplazar;
       },
       QStringLiteral("UPDATE Sueldos SET SueldoBase=800000 WHERE idEmpl=%1 AND AnoMes=202503"),
       [](QDialog& d) { return static_cast<FrmFichaSueldo&>(d).SaveFichaMes(); },
       QStringLiteral("No se pudo grabar la ficha mensual, no se guardó ningún cambio.\r\n") + MsgFilaModificada(),
       sueldoA, 800000, filasSueldo},
      // A row the search did not find, stored meanwhile by A: B's insert
      // does not take it over.
      {"ficha mensual, fila nueva", [](long) {},
       [] { return std::unique_ptr<QDialog>(new FrmFichaSueldo(nullptr)); },
       [&](QDialog& d, long e) {
         auto& f = static_cast<FrmFichaSueldo&>(d);
         busca(f, e);
         f.Tx_SueldoBase->SetText(QStringLiteral("700000"));
         return f.mIdSueldos == 0;
       },
       sueldoNuevoA, [](QDialog& d) { return static_cast<FrmFichaSueldo&>(d).SaveFichaMes(); },
       QStringLiteral("No se pudo grabar la ficha mensual, no se guardó ningún cambio.\r\n") + MsgFilaModificada(),
       sueldoA, 800000, filasSueldo},
      {"detalle de sueldos, fila nueva", [](long) {},
       [] { return std::unique_ptr<QDialog>(new FrmSueldos(nullptr)); },
       [&](QDialog& d, long e) {
         auto& f = static_cast<FrmSueldos&>(d);
         int r = f.Grid->FixedRows();
         while (r < f.Grid->Rows() && !f.Grid->TextMatrix(r, C_EMPL).trimmed().isEmpty()) ++r;
         return EligeEmpl(f, r, e) && Escribe(f, r, C_SUELDOBASE, "700000");
       },
       sueldoNuevoA, [](QDialog& d) { return static_cast<FrmSueldos&>(d).SaveSueldos(); },
       QStringLiteral("No se pudo grabar el detalle de sueldos, no se guardó ningún cambio.\r\n") + MsgFilaModificada(),
       sueldoA, 800000, filasSueldo},
  };
  const DbConn otro = openSecond();
  ASSERT_TRUE(otro);
  int n = 0;
  for (const Propio& c : casos) {
    SCOPED_TRACE(c.nombre);
    const long e = NuevoEmp(QString::number(11111111 + 1111111 * ++n), QStringLiteral("Alba"));
    c.prepara(e);
    auto d = c.abre();
    ASSERT_TRUE(c.edita(*d, e)) << Dlg().textos.join('|').toStdString();
    ASSERT_GE(ExecSql(otro, c.ajeno.arg(e)), 0);
    Dlg().textos.clear();
    EXPECT_FALSE(c.graba(*d));
    EXPECT_TRUE(Dlg().Vio(c.falla)) << Dlg().textos.join('|').toStdString();
    EXPECT_DOUBLE_EQ(Val(c.valor.arg(e)).toDouble(), c.esperado);
    EXPECT_EQ(Scalar(c.filas.arg(e)), 1);
    EXPECT_FALSE(gDbConn->InTrans());
  }
  // The savings windows' copy gives way by employee: the rows the search
  // showed go, a row another workstation added since stays. The window
  // shows the kind of value by the start-up lists' names.
  FillListasValor();
  const long e = NuevoEmp(QStringLiteral("99999999"), QStringLiteral("Zeta"));
  Sueldo(e, QString(), QString());
  const long afp = InsertOutputId(conn(), QStringLiteral("INSERT INTO AFP (AFP) VALUES ('CAPITAL')"), QStringLiteral("idAFP"));
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET idAFP=%1 WHERE idEmpl=%2").arg(afp).arg(e));
  const QString cuenta2 = QStringLiteral(
                              "INSERT INTO Cuenta2Emp (idEmpresa, AnoMes, idEmpl, idAFP, TipoCuenta2, ValorCuenta2, "
                              "NumContrato) VALUES (1, 202503, %1, %2, 2, %3, '')")
                              .arg(e)
                              .arg(afp);
  const long cargada = InsertOutputId(conn(), cuenta2.arg(15000), QStringLiteral("idCuenta2Emp"));
  FrmPorcCuenta2 f(nullptr);
  f.Frame().ReemplazaFilaDe(e, cargada);
  const long nueva = InsertOutputId(otro, cuenta2.arg(25000), QStringLiteral("idCuenta2Emp"));
  ASSERT_GT(nueva, 0);
  EXPECT_TRUE(f.Graba()) << Dlg().textos.join('|').toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Cuenta2Emp WHERE idCuenta2Emp=%1").arg(cargada)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ValorCuenta2 FROM Cuenta2Emp WHERE idCuenta2Emp=%1").arg(nueva)), 25000);
}

// Two workstations: B opens a month window on an open month and types a
// change, A (a second real connection) closes the month, B saves. Without the
// closed-month right (privilege 16 only) the save is refused with the
// window's closed-month words, nothing is stored, the window keeps what was
// typed and reads as on a closed month; with it (16, 32 and 512) B is asked
// as a search of a closed month asks him: Yes stores the change, No refuses
// it as without the right. Before, the closed state was read at the search
// only and every such change was stored into the closed month (a bonus
// 10.000 -> 90.000, an advance 50.000 -> 300.000, a base 600.000 -> 900.000).
// The month's log names the outcome: "no se modifica" only for a refusal
// (it was written for the sheet's Yes that stored too).
TEST_P(MesVentanaReglasTest, ASaveRefusesAMonthAnotherWorkstationClosed) {
  if (IsSkipped()) return;
  FillListasValor();  // the kind of a bonus's value, by the start-up lists' names
  const QString fallaMarco = QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.\r\n");
  const auto tipea = [](FEd3Grid* g, int r, int c, const QString& t) {
    if (r < 0 || g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  };
  const auto fila = [](FEd3Grid* g, int col, long idEmpl) {
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (g->TextMatrix(r, col) == QString::number(idEmpl)) return r;
    return -1;
  };
  const auto celda = [fila](QDialog& d, int colEmpl, long e, int col) {
    auto* g = d.findChild<FEd3Grid*>(QStringLiteral("Grid"));
    const int r = fila(g, colEmpl, e);
    return r < 0 ? QString() : g->TextMatrix(r, col);
  };
  const auto grilla = [](QDialog& d) { return d.findChild<FEd3Grid*>(QStringLiteral("Grid")); };
  struct Caso {
    const char* nombre;
    QStringList inserta;  // the stored rows besides the salary row (%1 the employee)
    std::function<std::unique_ptr<QDialog>()> abre;
    std::function<bool(QDialog&, long e)> edita;       // B's change, typed
    std::function<QString(QDialog&, long e)> muestra;  // what the window shows of it
    std::function<bool(QDialog&)> graba;
    QString falla;  // what B is told without the right
    QString valor;  // the stored value (%1 the employee)
    double antes, despues;
  };
  const QString sueldo = QStringLiteral("SELECT SueldoBase FROM Sueldos WHERE AnoMes=202503 AND idEmpl=%1");
  const QString sueldoCerrado = QStringLiteral(
      "No puede modificar sueldos, porque ya han sido utilizados para la emisión de sueldos o el período aún no ha "
      "sido creado.");
  const std::vector<Caso> casos = {
      {"bonos",
       {"INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Imponible, SemCorrida, Gratif, HExtra, "
        "Proporc, bInverso, CodLRE, Cuota) VALUES (1, 202503, %1, 'Turno', 2, 10000, 1, 0, 1, 0, 0, 0, 2110, NULL)"},
       [] { return std::unique_ptr<QDialog>(new FrmBonos(nullptr)); },
       [&](QDialog& d, long e) { return tipea(grilla(d), fila(grilla(d), CB_IDEMPL, e), CB_MONTO, "90000"); },
       [&](QDialog& d, long e) { return celda(d, CB_IDEMPL, e, CB_MONTO); },
       [](QDialog& d) { return static_cast<FrmBonos&>(d).SaveBonos(); },
       fallaMarco + QStringLiteral("No puede modificar bonos, porque ya han sido utilizados para la emisión de sueldos o "
                                   "el período aún no ha sido creado."),
       QStringLiteral("SELECT Monto FROM Bonos WHERE idEmpl=%1"), 10000, 90000},
      {"anticipos",
       {"INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Descrip, Dia, Monto) VALUES (1, 202503, %1, 'Quincena', 15, "
        "50000)"},
       [] { return std::unique_ptr<QDialog>(new FrmAnticipo(nullptr)); },
       [&](QDialog& d, long e) { return tipea(grilla(d), fila(grilla(d), CA_IDEMPL, e), CA_MONTO, "300000"); },
       [&](QDialog& d, long e) { return celda(d, CA_IDEMPL, e, CA_MONTO); },
       [](QDialog& d) { return static_cast<FrmAnticipo&>(d).SaveAnticipos(); },
       fallaMarco + QStringLiteral("No puede modificar anticipos, porque ya han sido utilizados para la emisión de "
                                   "sueldos o el período aún no ha sido creado."),
       QStringLiteral("SELECT Monto FROM Anticipos WHERE idEmpl=%1"), 50000, 300000},
      // A window with a writer of its own: the daily-paid attendance.
      {"asistencia",
       {"UPDATE Sueldos SET TSueldo=2 WHERE idEmpl=%1",
        "INSERT INTO AsistDiario (idEmpresa, AnoMes, idEmpl, DiasTrab, DiasFest, Diario) VALUES (1, 202503, %1, 21, 4, "
        "0)"},
       [] { return std::unique_ptr<QDialog>(new FrmAsistencia(nullptr)); },
       [&](QDialog& d, long e) { return tipea(grilla(d), fila(grilla(d), CAS_IDEMPL, e), CAS_TRAB, "20"); },
       [&](QDialog& d, long e) { return celda(d, CAS_IDEMPL, e, CAS_TRAB); },
       [](QDialog& d) { return static_cast<FrmAsistencia&>(d).SaveGrid(); },
       fallaMarco + QStringLiteral("No puede modificar la asistencia, porque el período está cerrado."),
       QStringLiteral("SELECT DiasTrab FROM AsistDiario WHERE idEmpl=%1"), 21, 20},
      {"detalle de sueldos", {}, [] { return std::unique_ptr<QDialog>(new FrmSueldos(nullptr)); },
       [&](QDialog& d, long e) {
         auto& f = static_cast<FrmSueldos&>(d);
         const int r = fila(f.Grid, C_IDEMPL, e);
         return r >= 0 && Escribe(f, r, C_SUELDOBASE, "900000");
       },
       [&](QDialog& d, long e) { return celda(d, C_IDEMPL, e, C_SUELDOBASE); },
       [](QDialog& d) { return static_cast<FrmSueldos&>(d).SaveSueldos(); },
       QStringLiteral("No se pudo grabar el detalle de sueldos, no se guardó ningún cambio.\r\n") + sueldoCerrado,
       sueldo, 600000, 900000},
      {"ficha mensual", {}, [] { return std::unique_ptr<QDialog>(new FrmFichaSueldo(nullptr)); },
       [](QDialog& d, long e) {
         auto& f = static_cast<FrmFichaSueldo&>(d);
         f.Prepara(0);
         LstSelItemData(f.cb_Ano, kMes / 100);
         LstSelItemData(f.cb_Mes, kMes % 100);
         f.mCbEmpl->SelItem(QString::number(e));
         f.bt_Buscar->click();
         f.Tx_SueldoBase->SetText(QStringLiteral("900000"));
         return f.mIdSueldos > 0;
       },
       [](QDialog& d, long) { return static_cast<FrmFichaSueldo&>(d).Tx_SueldoBase->Text(); },
       [](QDialog& d) { return static_cast<FrmFichaSueldo&>(d).SaveFichaMes(); },
       QStringLiteral("No se pudo grabar la ficha mensual, no se guardó ningún cambio.\r\n") + sueldoCerrado,
       sueldo, 600000, 900000},
  };
  const QString pregunta = QStringLiteral("ATENCIÓN\r\n\r\nEste mes ya está cerrado");
  const DbConn otro = openSecond();
  ASSERT_TRUE(otro);
  const struct Usuario {
    const char* nombre;
    long privilegios;
    int respuesta;  // to the closed-month question (0: none asked)
    bool graba;
  } usuarios[] = {
      {"sin el derecho", 16, 0, false},
      {"con el derecho, modifica", 16 | 32 | 512, MsgResult::Yes, true},
      {"con el derecho, no modifica", 16 | 32 | 512, MsgResult::No, false},
  };
  int n = 0;
  for (const Caso& c : casos) {
    for (const Usuario& u : usuarios) {
      SCOPED_TRACE(std::string(c.nombre) + ", " + u.nombre);
      gPrivilegios = u.privilegios;
      ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=0 WHERE AnoMes=202503"));
      const long e = NuevoEmp(QString::number(11111111 + 1111111 * ++n), QStringLiteral("Alba"));
      Sueldo(e, QStringLiteral("SueldoBase"), QStringLiteral("600000"));
      for (const QString& q : c.inserta) ASSERT_GE(ExecSql(conn(), q.arg(e)), 0);
      Dlg().Limpia();
      Dlg().Regla(pregunta, u.respuesta);
      Dlg().Regla(QString(), MsgResult::Yes);
      auto d = c.abre();
      ASSERT_TRUE(c.edita(*d, e)) << Dlg().textos.join('|').toStdString();
      const QString tipeado = c.muestra(*d, e);
      ASSERT_GE(ExecSql(otro, QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=1 AND AnoMes=202503")), 0);
      Dlg().textos.clear();
      const qsizetype logAntes = readLog().size();
      EXPECT_EQ(c.graba(*d), u.graba) << Dlg().textos.join('|').toStdString();
      EXPECT_EQ(Dlg().Vio(pregunta), u.respuesta != 0) << Dlg().textos.join('|').toStdString();
      EXPECT_DOUBLE_EQ(Val(c.valor.arg(e)).toDouble(), u.graba ? c.despues : c.antes);
      EXPECT_FALSE(gDbConn->InTrans());
      // The month's log says what happened: refused, or modified as the user allowed.
      const QString log = readLog().mid(logAntes);
      EXPECT_EQ(log.contains(QStringLiteral("5553: Mes cerrado, no se modifica")), !u.graba) << log.toStdString();
      EXPECT_EQ(log.contains(QStringLiteral("5553: Mes cerrado, el usuario autoriza modificarlo")), u.graba)
          << log.toStdString();
      if (u.graba) continue;
      EXPECT_TRUE(Dlg().Vio(c.falla)) << Dlg().textos.join('|').toStdString();
      // The window keeps what was typed and reads as on a closed month.
      EXPECT_EQ(c.muestra(*d, e), tipeado);
      EXPECT_FALSE(Boton(*d, "bt_Ok")->isEnabled());
    }
  }
}

// What a column may hold is the store's, whatever the window: a value typed
// in the cell is refused there by the frame's check of the store, with the
// column's words once, and the same value pasted into the cell (set as it
// stands, no editor) refuses the whole save with those words, told once, the
// window keeping what was pasted and the row flagged; nothing is stored. The
// fund credits, retroactive allowances, health plans and Cuenta 2 let these
// through before (a negative credit raised the net, a retroactive allowance
// of 2147483648 wrapped it, a pasted "1.000.000.000.000" was cut to its first
// 8-12 characters); the pay items' amounts had a check of each window's own
// (the bonus windows' amounts were no column of the frame's check, and an
// advance's fraction of a peso was rounded away by it).
TEST_P(MesVentanaReglasTest, EveryWindowRefusesWhatTheStoreRefusesTypedOrPasted) {
  if (IsSkipped()) return;
  gPrivilegios = 16;
  FillListasValor();
  ExecSql(conn(), QStringLiteral("INSERT INTO Cajas (idCaja, Caja, CodPrevired) VALUES (901, 'Los Andes', '01')"));
  ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET idCaja=901"));
  ExecSql(conn(), QStringLiteral("DELETE FROM Isapres"));
  ExecSql(conn(), QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre) VALUES (1, 'FONASA'), (3, 'Colmena')"));
  const long e = NuevoEmp(QStringLiteral("11111111"), QStringLiteral("Alba"));
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET idIsapre=3 WHERE idEmpl=%1").arg(e));
  Sueldo(e, QString(), QString());
  const long afp = InsertOutputId(conn(), QStringLiteral("INSERT INTO AFP (AFP) VALUES ('CAPITAL')"), QStringLiteral("idAFP"));
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET idAFP=%1 WHERE idEmpl=%2").arg(afp).arg(e));
  ExecSql(conn(), QStringLiteral("INSERT INTO UF (AnoMes, ValorUF) VALUES (%1, 30000)").arg(kMes));
  const long tipoBono =
      InsertOutputId(conn(),
                     QStringLiteral("INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip, ImponTrib, SemCorrida, Gratif, "
                                    "HExtra, Proporc, bInverso, CodLRE, Finiq, Fijo, Vigente) VALUES (1, 'T1', 'Turno', 1, "
                                    "0, 1, 0, 0, 0, 2110, 0, 1, 1)"),
                     QStringLiteral("idTBono"));

  // The rows the windows load (%1 the employee).
  struct Ventana {
    const char* nombre;
    QString tabla, inserta, valor;  // valor: the stored value that must stay
    std::function<std::unique_ptr<QDialog>()> abre;
    std::function<bool(QDialog&)> graba;
    int colFlag;
    std::function<MesGrid&(QDialog&)> marco;
  };
  auto ventana = [](const char* nombre, const char* tabla, QString inserta, const char* valor, auto abre, auto graba,
                    int flag) {
    using F = std::remove_reference_t<decltype(*abre())>;
    return Ventana{nombre, QString::fromLatin1(tabla), std::move(inserta), QString::fromLatin1(valor), abre, graba, flag,
                   [](QDialog& d) -> MesGrid& { return static_cast<F&>(d).Frame(); }};
  };
  const Ventana credito = ventana(
      "créditos caja", "CredCaja",
      "INSERT INTO CredCaja (idEmpresa, AnoMes, idEmpl, idCaja, TipoDesc, TipoValor, ValorCuota, NCuotas, CuotaActual, "
      "Obs) VALUES (1, 202503, %1, 901, 1, 2, 20000, 10, 3, '')",
      "ValorCuota", [] { return std::unique_ptr<FrmCredCajaComp>(new FrmCredCajaComp(nullptr)); },
      [](QDialog& d) { return static_cast<FrmCredCajaComp&>(d).SaveCredCaja(); }, CK_FLAG);
  const Ventana retro = ventana(
      "cargas retroactivas", "CargasRetroactivas",
      "INSERT INTO CargasRetroactivas (idEmpresa, AnoMes, idEmpl, Descrip, NumCargas, Monto) VALUES (1, 202503, %1, "
      "'Enero', 1, 10000)",
      "Monto", [] { return std::unique_ptr<FrmCargasRetroactivas>(new FrmCargasRetroactivas(nullptr)); },
      [](QDialog& d) { return static_cast<FrmCargasRetroactivas&>(d).SaveCargasRetro(); }, CR_FLAG);
  const Ventana salud = ventana(
      "salud", "IsapreEmp",
      "INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, Valor, TipoValor, NumContrato) VALUES (1, "
      "202503, %1, 3, 2.7, 0.5, 3, ' ')",
      "ValorUf", [] { return std::unique_ptr<FrmIsapreEmpl>(new FrmIsapreEmpl(nullptr)); },
      [](QDialog& d) { return static_cast<FrmIsapreEmpl&>(d).SaveIsapreEmp(); }, CI_FLAG);
  const Ventana cuenta2 = ventana(
      "cuenta 2", "Cuenta2Emp",
      QStringLiteral("INSERT INTO Cuenta2Emp (idEmpresa, AnoMes, idEmpl, idAFP, TipoCuenta2, ValorCuenta2, NumContrato) "
                     "VALUES (1, 202503, %1, ") +
          QString::number(afp) + QStringLiteral(", 2, 15000, '')"),
      "ValorCuenta2", [] { return std::unique_ptr<FrmPorcCuenta2>(new FrmPorcCuenta2(nullptr)); },
      [](QDialog& d) { return static_cast<FrmPorcCuenta2&>(d).Graba(); }, C2_FLAG);
  const Ventana prestamo = ventana(
      "préstamos", "Prestamos",
      "INSERT INTO Prestamos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, NCuotas, CuotaActual) VALUES (1, "
      "202503, %1, 'Casa', 2, 10000, 3, 1)",
      "NCuotas", [] { return std::unique_ptr<FrmPrestamo>(new FrmPrestamo(nullptr)); },
      [](QDialog& d) { return static_cast<FrmPrestamo&>(d).SavePrestamos(); }, CP_FLAG);
  const Ventana bono = ventana(
      "bonos", "Bonos",
      "INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Imponible, SemCorrida, Gratif, HExtra, "
      "Proporc, bInverso, CodLRE, Cuota) VALUES (1, 202503, %1, 'Turno', 2, 10000, 1, 0, 1, 0, 0, 0, 2110, NULL)",
      "Monto", [] { return std::unique_ptr<FrmBonos>(new FrmBonos(nullptr)); },
      [](QDialog& d) { return static_cast<FrmBonos&>(d).SaveBonos(); }, CB_FLAG);
  // A bonus of 50% of the base salary, stored as the fraction 0.5.
  const Ventana bonoCentr = ventana(
      "bonos centralizados", "BonosAdm",
      QStringLiteral("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto) VALUES (1, %1, 202503, ") +
          QString::number(tipoBono) + QStringLiteral(", 4, 0.5)"),
      "Monto * 100", [] { return std::unique_ptr<FrmBonosCentr>(new FrmBonosCentr(nullptr)); },
      [](QDialog& d) { return static_cast<FrmBonosCentr&>(d).SaveBonosAdm(); }, CC_FLAG);
  const Ventana anticipo = ventana(
      "anticipos", "Anticipos",
      "INSERT INTO Anticipos (idEmpresa, AnoMes, idEmpl, Descrip, Dia, Monto) VALUES (1, 202503, %1, 'Quincena', 15, "
      "50000)",
      "Monto", [] { return std::unique_ptr<FrmAnticipo>(new FrmAnticipo(nullptr)); },
      [](QDialog& d) { return static_cast<FrmAnticipo&>(d).SaveAnticipos(); }, CA_FLAG);
  const Ventana descuento = ventana(
      "descuentos", "Descuentos",
      "INSERT INTO Descuentos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, CodLRE, Proporc) VALUES (1, 202503, "
      "%1, 'Casino', 2, 3000, NULL, NULL)",
      "Monto", [] { return std::unique_ptr<FrmDescuentos>(new FrmDescuentos(nullptr)); },
      [](QDialog& d) { return static_cast<FrmDescuentos&>(d).SaveDescuentos(); }, DV_FLAG);

  const QString tope = QStringLiteral(") supera el máximo que se puede guardar (2147483647).");
  const struct Caso {
    const Ventana& v;
    int col;
    const char* texto;
    QString msg;
  } casos[] = {
      {credito, CK_VALOR, "-5000", "El valor de Valor no puede ser negativo."},
      {credito, CK_VALOR, "1.000.000.000.000", "El valor de Valor (1000000000000" + tope},
      {credito, CK_VALOR, "abc", "El valor de Valor ('abc') no es un número."},
      {credito, CK_NCUOTAS, "1000", "El valor de Cuotas (1000) no puede ser más de 999."},
      {retro, CR_MONTO, "-5000", "El valor de Monto ($) no puede ser negativo."},
      {retro, CR_MONTO, "2147483648", "El valor de Monto ($) (2147483648" + tope},
      {retro, CR_NCARGAS, "-1", "El valor de Núm. Cargas no puede ser negativo."},
      {salud, CI_PLAN, "-5000", "El valor de Plan en UF no puede ser negativo."},
      {salud, CI_PLAN, "1.000.000.000.000", "El valor de Plan en UF (1000000000000" + tope},
      {salud, CI_GES, "abc", "El valor de GES ('abc') no es un número."},
      {cuenta2, C2_VALOR, "2147483648", "El valor de Valor (2147483648" + tope},
      {cuenta2, C2_VALOR, "1.000.000.000.000", "El valor de Valor (1000000000000" + tope},
      {cuenta2, C2_VALOR, "-5000", "El valor de Valor no puede ser negativo."},
      {cuenta2, C2_VALOR, "100,5", "Valor (100.5) debe ser un monto en pesos, sin decimales."},
      {prestamo, CP_MONTO, "-5000", "Debe ingresar un valor positivo, mayor que cero."},
      {prestamo, CP_MONTO, "abc", "El valor de Valor Cuota ('abc') no es un número."},
      {bono, CB_MONTO, "-5000", "Debe ingresar un monto positivo para el bono, mayor que cero."},
      {bono, CB_MONTO, "1000,5", "Monto (1000.5) debe ser un monto en pesos, sin decimales."},
      {bonoCentr, CC_MONTO, "150", "El porcentaje no puede ser más de 100%."},
      {bonoCentr, CC_MONTO, "-1", "Debe ingresar un monto positivo para el bono, mayor que cero."},
      // Named by the percentage typed, not by the fraction it would be stored as.
      {bonoCentr, CC_MONTO, "300.000.000.000", "El valor de Monto (300000000000" + tope},
      {anticipo, CA_MONTO, "1000,5", "Monto ($) (1000.5) debe ser un monto en pesos, sin decimales."},
      {anticipo, CA_MONTO, "-1", "Debe ingresar un valor positivo, mayor que cero."},
      {descuento, DV_MONTO, "1.000.000.000.000", "El valor de Monto (1000000000000" + tope},
      {descuento, DV_MONTO, "abc", "El valor de Monto ('abc') no es un número."},
  };
  for (const Caso& c : casos) {
    for (const bool pegado : {false, true}) {
      SCOPED_TRACE(std::string(c.v.nombre) + ", " + c.texto + (pegado ? ", pegado y grabado" : ", tipeado"));
      ExecSql(conn(), QStringLiteral("DELETE FROM ") + c.v.tabla);
      ASSERT_GE(ExecSql(conn(), c.v.inserta.arg(e)), 0);
      const long antes = Scalar(QStringLiteral("SELECT %1 FROM %2").arg(c.v.valor, c.v.tabla));
      auto d = c.v.abre();
      auto* g = d->findChild<FEd3Grid*>(QStringLiteral("Grid"));
      const int fila = g->FixedRows();
      ASSERT_FALSE(g->TextMatrix(fila, c.col).isEmpty());
      Dlg().textos.clear();
      // The frame's check of the store is what refuses it, not the window's.
      EXPECT_EQ(c.v.marco(*d).CeldaFuera(fila, c.col, QString::fromUtf8(c.texto)), c.msg);
      if (!pegado) {
        ASSERT_EQ(g->EditCell(fila, c.col), FEd3Grid::EditText);
        g->EditBox()->SetText(QString::fromUtf8(c.texto));
        EXPECT_FALSE(g->CommitEdit());
        EXPECT_EQ(Dlg().textos, QStringList{c.msg});
        g->CancelEdit();
      } else {
        g->SetTextMatrix(fila, c.col, QString::fromUtf8(c.texto));
        g->SetTextMatrix(fila, c.v.colFlag, QStringLiteral("U"));
        EXPECT_FALSE(c.v.graba(*d));
        EXPECT_TRUE(Dlg().Vio(c.msg)) << Dlg().textos.join('|').toStdString();
        EXPECT_EQ(std::count_if(Dlg().textos.cbegin(), Dlg().textos.cend(),
                                [&](const QString& t) { return t.contains(c.msg); }),
                  1)
            << Dlg().textos.join('|').toStdString();
        // The window keeps what was pasted, the row still to save.
        EXPECT_EQ(g->TextMatrix(fila, c.col), QString::fromUtf8(c.texto));
        EXPECT_EQ(g->TextMatrix(fila, c.v.colFlag), QStringLiteral("U"));
      }
      EXPECT_EQ(Scalar(QStringLiteral("SELECT %1 FROM %2").arg(c.v.valor, c.v.tabla)), antes);
      EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ") + c.v.tabla), 1);
    }
  }
}

// Several spreadsheet cells pasted with Ctrl+V into one number cell of a
// month window (a cell editor of the bonus, retroactive-allowance and
// health-plan grids, a box of the monthly sheet) are refused whole, named:
// the cell keeps its value and the save stores nothing of them. They were
// glued into one figure ("10000⇥20000" stored as a bonus of 1.000.020.000,
// "15000⏎-5000⏎" as 150.005.000). One copied cell, with the line break it
// ends with, pastes and is stored.
TEST_P(MesVentanaReglasTest, SeveralCellsPastedIntoOneAreRefusedWhole) {
  if (IsSkipped()) return;
  gPrivilegios = 8 | 16;  // sees and enters pay data
  FillListasValor();
  ExecSql(conn(), QStringLiteral("DELETE FROM Isapres"));
  ExecSql(conn(), QStringLiteral("INSERT INTO Isapres (idIsapre, Isapre) VALUES (1, 'FONASA'), (3, 'Colmena')"));
  const long e = NuevoEmp(QStringLiteral("11111111"), QStringLiteral("Alba"));
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET idIsapre=3 WHERE idEmpl=%1").arg(e));
  Sueldo(e, QStringLiteral("SueldoBase, Colac"), QStringLiteral("650000, 20000"));
  // Opens the cell as the user does (F2 on it) and gives its editor.
  const auto celda = [](int col) {
    return [col](QDialog& d) -> TextBox* {
      auto* g = d.findChild<FEd3Grid*>(QStringLiteral("Grid"));
      g->FlxGrid()->SelectCell(g->FixedRows(), col);
      QTest::keyClick(g->FlxGrid(), Qt::Key_F2);
      return g->EditBox();
    };
  };
  const auto enter = [](TextBox* t) { QTest::keyClick(t, Qt::Key_Return); };
  struct Ventana {
    const char* nombre;
    QString inserta;  // the row the window loads (%1 the employee)
    std::function<std::unique_ptr<QDialog>()> abre;
    std::function<TextBox*(QDialog&)> celda;
    std::function<void(TextBox*)> deja;  // leaves the cell
    const char* graba;                    // the button that saves
    QString lee;                          // the value stored
    double antes;
    const char *uno, *otro;  // a cell copied, another beside it
    double uno_;             // the first stored
  };
  const std::vector<Ventana> ventanas = {
      {"bonos",
       "INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, Monto, Imponible, SemCorrida, Gratif, HExtra, "
       "Proporc, bInverso, CodLRE, Cuota) VALUES (1, 202503, %1, 'Turno', 2, 10000, 1, 0, 1, 0, 0, 0, 2110, NULL)",
       [] { return std::unique_ptr<QDialog>(new FrmBonos(nullptr)); }, celda(CB_MONTO), enter, "bt_Ok",
       QStringLiteral("SELECT Monto FROM Bonos"), 10000, "10000", "20000", 10000},
      {"cargas retroactivas",
       "INSERT INTO CargasRetroactivas (idEmpresa, AnoMes, idEmpl, Descrip, NumCargas, Monto) VALUES (1, 202503, %1, "
       "'Enero', 1, 10000)",
       [] { return std::unique_ptr<QDialog>(new FrmCargasRetroactivas(nullptr)); }, celda(CR_MONTO), enter, "bt_Ok",
       QStringLiteral("SELECT Monto FROM CargasRetroactivas"), 10000, "15000", "-5000", 15000},
      {"salud",
       "INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUf, NumContrato) VALUES (1, 202503, %1, 3, "
       "2.7, ' ')",
       [] { return std::unique_ptr<QDialog>(new FrmIsapreEmpl(nullptr)); }, celda(CI_PLAN), enter, "bt_Ok",
       QStringLiteral("SELECT ValorUf FROM IsapreEmp"), 2.7, "3,1", "2,5", 3.1},
      {"ficha mensual", QString(),
       [] { return std::unique_ptr<QDialog>(new FrmFichaSueldo(nullptr)); },
       [e](QDialog& d) -> TextBox* {
         auto& f = static_cast<FrmFichaSueldo&>(d);
         f.Prepara(0);
         LstSelItemData(f.cb_Ano, kMes / 100);
         LstSelItemData(f.cb_Mes, kMes % 100);
         f.mCbEmpl->SelItem(QString::number(e));
         f.bt_Buscar->click();
         f.Tx_Colacion->selectAll();
         return f.Tx_Colacion;
       },
       [](TextBox*) {}, "bt_Save", QStringLiteral("SELECT Colac FROM Sueldos"), 20000, "15000", "-5000", 15000},
  };
  const QString varias = QStringLiteral("Se pegaron varias celdas (%1 | %2); pegue un solo valor.");
  const struct Caso {
    const char* forma;  // %1 and %2 the cells
    bool varias;
  } casos[] = {
      {"%1\t%2", true}, {"%1\n%2\n", true}, {"%1\r\n%2\r\n", true},
      {"%1\r\n", false}, {"%1\n", false},   {"%1", false},
  };
  for (const Ventana& v : ventanas) {
    for (const Caso& c : casos) {
      const QString pegado = QString::fromLatin1(c.forma)
                                 .replace(QLatin1String("%1"), QLatin1String(v.uno))
                                 .replace(QLatin1String("%2"), QLatin1String(v.otro));
      SCOPED_TRACE(std::string(v.nombre) + ", " + QString(pegado).replace('\t', "<TAB>").replace('\r', "<CR>").replace('\n', "<LF>").toStdString());
      ExecSql(conn(), QStringLiteral("DELETE FROM Bonos"));
      ExecSql(conn(), QStringLiteral("DELETE FROM CargasRetroactivas"));
      ExecSql(conn(), QStringLiteral("DELETE FROM IsapreEmp"));
      ExecSql(conn(), QStringLiteral("UPDATE Sueldos SET Colac=20000"));
      if (!v.inserta.isEmpty()) ASSERT_GE(ExecSql(conn(), v.inserta.arg(e)), 0);
      auto d = v.abre();
      TextBox* t = v.celda(*d);
      ASSERT_NE(t, nullptr);
      const QString tenia = t->Text();
      ASSERT_FALSE(tenia.isEmpty());
      Dlg().textos.clear();
      QGuiApplication::clipboard()->setText(pegado);
      QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
      if (c.varias) {
        EXPECT_EQ(Dlg().textos, QStringList{varias.arg(QLatin1String(v.uno), QLatin1String(v.otro))});
        EXPECT_EQ(t->Text(), tenia);
      } else {
        EXPECT_EQ(Dlg().textos, QStringList());
        EXPECT_EQ(t->Text(), QLatin1String(v.uno));
      }
      v.deja(t);
      d->findChild<CommandButton*>(QString::fromLatin1(v.graba))->click();
      EXPECT_NEAR(Val(v.lee).toDouble(), c.varias ? v.antes : v.uno_, 1e-9) << Dlg().textos.join('|').toStdString();
      EXPECT_FALSE(gDbConn->InTrans());
    }
  }
}

ZDR_INSTANTIATE_DB_ENGINES(MesVentanaReglasTest);
}  // namespace
