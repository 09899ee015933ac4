/*
 * Builds the reliquidation tests' shared state on top of the March 2026 payroll fixture: it fixes
 * the number separators, grants the user rights to see and enter pay, shows the private roll and
 * computes and stores January and February for 41 and 42. TearDown puts those globals back. The
 * static helpers insert reliquidation rows, read stored values and drive the reliquidations
 * window's grid one cell at a time, the way a user edits it.
 */
#pragma once
// The reliquidation tests' month: the payroll tests' March 2026 (company 3;
// 41 Ana Rojas, Habitat, private insurer; 42 Luis Soto, Modelo, FONASA;
// January and February stored), with the user's rights, the regional signs
// and the helpers that type into the reliquidations window.
#include <gtest/gtest.h>

#include <QString>

#include "DialogService.h"
#include "FEd3Grid.h"
#include "FrmReliquidaciones.h"
#include "LstUtil.h"
#include "Marzo2026Fixture.h"
#include "Privilegios.h"
#include "Regional.h"

namespace reliqtest {
// Rows 0 and 1 are headers; the detail grid checks also start at row 2.
constexpr int F0 = 2;  // first data row

inline QString U(const char* s) { return QString::fromUtf8(s); }

class ReliqTest : public Marzo2026Test {
 protected:
  void SetUp() override {
    Marzo2026Test::SetUp();
    if (IsSkipped()) return;
    // Separators are fixed so that amounts format as "100.000" whatever the machine's locale is.
    SetRegionalSettingsOverride(RegionalSeps{QStringLiteral(","), QStringLiteral(".")});
    gPrivilegios = PrivVerRemun | PrivIngRemun;
    // On by default; derived fixtures such as the differences test turn it off to hide
    // private-roll employees.
    gVerRolPrivado = true;
    gFiltroCCostoUsr.clear();
    gEmprOpciones.PrtLiq = 1;
    ExecOk(QStringLiteral("UPDATE Empleados SET ApPaterno='ROJAS', ApMaterno='PEREZ', Nombres='ANA', Activo=1 WHERE "
                          "idEmpl=41"));
    ExecOk(QStringLiteral("UPDATE Empleados SET ApPaterno='SOTO', ApMaterno='DIAZ', Nombres='LUIS', Activo=1 WHERE "
                          "idEmpl=42"));
    ExecOk(QStringLiteral("UPDATE Empleados SET Codigo=' '"));  // names without a code
    // The reliquidations in these tests cover January and February, so those months must already
    // be stored.
    for (int e : {41, 42})
      for (int m : {202601, 202602}) CalculaYGuarda(e, m);
    // Clears the dialogs from setup, so a test's message checks see only its own dialogs.
    TestDialogs().clearShown();
  }
  // The globals outlive the test, so each one is reset before the base fixture tears down.
  void TearDown() override {
    SetRegionalSettingsOverride(std::nullopt);
    gPrivilegios = 0;
    gVerRolPrivado = false;
    gFiltroCCostoUsr.clear();
    Marzo2026Test::TearDown();
  }
  // Inserts a row for company 3 with payment month 202603 and returns the idReliq that the
  // database generated.
  static long Reliq(int idEmpl, int ini, int fin, long monto, const QString& impTrib = QStringLiteral("1"),
                    const QString& descrip = QStringLiteral("Reajuste")) {
    return InsertOutputId(gDbConn,
                          QStringLiteral("INSERT INTO Reliquidacion (idEmpresa, idEmpl, AnoMes, Descrip, Monto, "
                                         "AnoMesInicio, AnoMesTermino, ImpTrib) VALUES (3, %1, 202603, '%2', %3, %4, "
                                         "%5, %6)")
                              .arg(idEmpl)
                              .arg(descrip)
                              .arg(monto)
                              .arg(ini)
                              .arg(fin)
                              .arg(impTrib),
                          QStringLiteral("idReliq"));
  }
  static double R(long id, const char* col) {
    return Col(QStringLiteral("Reliquidacion"), QString::fromLatin1(col), QStringLiteral("idReliq=%1").arg(id));
  }
  // sql is the text after FROM, for example a table name and a WHERE clause.
  static double Cuenta(const QString& sql) { return ScalarDbl(QStringLiteral("SELECT Count(*) FROM ") + sql); }
  // Returns false if the cell does not open a text editor; otherwise it returns the result of
  // committing the typed text.
  static bool Tipea(FrmReliquidaciones& f, int r, int c, const QString& t) {
    if (f.Grid->EditCell(r, c) != FEd3Grid::EditText) return false;
    f.Grid->EditBox()->SetText(t);
    return f.Grid->CommitEdit();
  }
  // The item is found by its item data; a value not in the list gives index -1.
  static bool Elige(FrmReliquidaciones& f, int r, int c, long dato) {
    if (f.Grid->EditCell(r, c) != FEd3Grid::EditList) return false;
    f.Grid->EditListBox()->setCurrentIndex(LstFindItemData(f.Grid->EditListBox(), dato));
    return f.Grid->CommitEdit();
  }
  // A new row typed as the user does; false at the first cell refused.
  static bool Fila(FrmReliquidaciones& f, int r, long idEmpl, const QString& descrip, const QString& monto,
                   const QString& desde, const QString& hasta) {
    // Because && short-circuits, no cell after the first refused one is touched. The employee is
    // chosen first, and the type is always item 1.
    return Elige(f, r, CRL_EMPL, idEmpl) && Tipea(f, r, CRL_DESCRIP, descrip) && Tipea(f, r, CRL_MONTO, monto) &&
           Elige(f, r, CRL_TIPO, 1) && Tipea(f, r, CRL_DESDE, desde) && Tipea(f, r, CRL_HASTA, hasta);
  }
  static QString T(FrmReliquidaciones& f, int r, int c) { return f.Grid->TextMatrix(r, c).trimmed(); }
  // QStringList::value gives an empty string when no message has been shown, because the index is
  // then -1.
  static QString Ultimo() { return TestDialogs().messages().value(TestDialogs().messages().size() - 1); }
  static void SetUtmMarzo(int utm) { ExecOk(QStringLiteral("UPDATE UF SET ValorUTM=%1 WHERE AnoMes=202603").arg(utm)); }
};

}  // namespace reliqtest
