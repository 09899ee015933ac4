#pragma once
// The salary-detail window's tests: a company open in March 2025 with the
// month's parameters, and helpers that type into the grid as a user does.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../employees/EmplTestSupport.h"
#include "ClsCombo.h"
#include "FEd3Grid.h"
#include "FrmSueldos.h"
#include "GridRows.h"
#include "Ini.h"
#include "KovEnv.h"
#include "MesGrid.h"
#include "Numeros.h"
#include "OpcionesVer.h"
#include "Regional.h"

constexpr long kMes = 202503;  // March 2025: 31 days
constexpr long kPrevio = 202502, kSig = 202504;  // the months either side
constexpr int R0 = 2;          // first data row

class SueldosTest : public EmplDbTest {
 protected:
  void SetUp() override {
    EmplDbTest::SetUp();
    if (IsSkipped()) return;
    SetRegionalSettingsOverride(RegionalSeps{QStringLiteral(","), QStringLiteral(".")});
    gAnoMesActual = kMes;
    gEmprRut = 76123456;
    gEmprOpciones.PrtLiq = 1;
    gOptSueldos = OptSueldos();
    gIniFile = QDir(tmp_.path()).filePath(QStringLiteral("user.ini"));
    Mes(kMes, false, 0);
  }
  void TearDown() override {
    SetRegionalSettingsOverride(std::nullopt);
    EmplDbTest::TearDown();
  }
  void Mes(long m, bool porTramo, int cierre) {
    ExecSql(conn(), QStringLiteral("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, AsigFamPorTramo, Cierre, TxBono) "
                                   "VALUES (1, %1, %2, %3, '')")
                        .arg(m)
                        .arg(porTramo ? 1 : 0)
                        .arg(cierre));
    gRegAnoMesEmpr = RegAnoMesEmprT();
  }
  long NuevoEmp(const QString& rut, const QString& apPaterno) {
    const long id = Empleado();
    ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Rut='%1', ApPaterno='%2', Nombre='%2 Vera, Ana', NoLibroRemu=0 WHERE idEmpl=%3")
                        .arg(rut, apPaterno)
                        .arg(id));
    return id;
  }
  long Sueldo(long idEmpl, const QString& cols, const QString& vals, long mes = kMes) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, DiasMensuales, HorasSem, "
                                         "DiasSemana, TSueldo%1) VALUES (1, %2, %3, 30, 45, 5, 1%4)")
                              .arg(cols.isEmpty() ? QString() : ", " + cols)
                              .arg(mes)
                              .arg(idEmpl)
                              .arg(vals.isEmpty() ? QString() : ", " + vals),
                          "idSueldos");
  }
  // Types text into a cell as the user would; true when the cell took it.
  static bool Escribe(FrmSueldos& f, int r, int c, const QString& t) {
    if (f.Grid->EditCell(r, c) != FEd3Grid::EditText) return false;
    f.Grid->EditBox()->SetText(t);
    return f.Grid->CommitEdit();
  }
  // Chooses an employee in the name column's list as the grid reports a
  // list choice: the list's current item, then the validate notification.
  static bool EligeEmpl(FrmSueldos& f, int r, long idEmpl) {
    ComboBox* cb = f.Grid->ColList(C_EMPL);
    int kind = 0;
    f.Grid->onBeforeEdit(r, C_EMPL, kind);
    if (kind != FEd3Grid::EditList) return false;
    for (int i = 0; i < f.mCbEmpl->ListCount(); ++i)
      if (f.mCbEmpl->ItemData(i).toLong() == idEmpl) f.mCbEmpl->SetListIndex(i);
    QString t = cb->currentText();
    int cancel = 0;
    f.Grid->onValidateEdit(r, C_EMPL, t, cancel);
    if (cancel == 0) f.Grid->SetTextMatrix(r, C_EMPL, t);
    return cancel == 0;
  }
  QTemporaryDir tmp_;
};

