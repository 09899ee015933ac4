// The personnel-movements window of March 2025: the load and its formats, the
// edit rules, the checks before saving, the save in one transaction (rows,
// termination causes, stale payslips), the Law 21.227 columns and their
// import from a tab-separated file, print, copy and the rights in the
// actions. Both engines, driven by control name.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include "../monthly/SueldosTestSupport.h"
#include "DbRefuse.h"
#include "FlexGrid.h"
#include "FrmMovPersonal.h"
#include "GrabaTx.h"
#include "Log.h"
#include "LstUtil.h"
#include "MesVentana.h"
#include "PrintSurface.h"
#include "SisListas.h"
#include "Topes.h"
#include "TxtCtl.h"
#include "ValoresMes.h"

namespace {
// Rows 0 and 1 are the two header rows: the load test reads "Ley. 21.227" in row 0 and "% Red.
// Jorn." in row 1 of the reduction column, so data starts at row 2.
constexpr int kPrimeraFila = 2;  // first data row

// Every test runs once per database engine through ZDR_INSTANTIATE_DB_ENGINES, and each one
// returns at once when the fixture skips that engine.
class MovPersonalVentanaTest : public SueldosTest {
 protected:
  // The fixture state is reset here before every test: the privileges, the company name, the
  // import folder and, when it is missing, February's UF row.
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    FillMovPersTipos();
    // With 8 alone the writing actions refuse with kMsgSinPrivGrabar (see DerechosYMesCerrado), so
    // the extra 16 is what lets these tests save, delete and import.
    gPrivilegios = 8 | 16;
    // This name comes back as the second line of the Ctrl+C text checked in ImprimeYCopia.
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
    // The import folder points inside the test's temporary directory, so it goes away with that
    // directory.
    gDirImport = QDir(tmp_.path()).filePath(QStringLiteral("Import"));
    // The cap of the month before needs February's UF.
    if (ValorUFMes(202502, 0) <= 0)
      ExecSql(conn(), QStringLiteral("INSERT INTO UF (AnoMes, ValorUF, ValorUTM) VALUES (202502, 38647.04, 67429)"));
  }
  // Creates an employee and gives him a salary row with empty values, so the window offers him in
  // its employee list; returns the new idEmpl.
  long Emp(const QString& rut, const QString& ap) {
    const long e = NuevoEmp(rut, ap);
    Sueldo(e, QString(), QString());
    return e;
  }
  // Inserts a movement of company 1 in kMes and returns its idMovPersonal. cols and vals are
  // appended with a leading comma only when non-empty, so Mov(a, 15, d1, d2, "Reduc21227", "0.5")
  // yields "... Hasta, Reduc21227) VALUES (1, kMes, a, 15, d1, d2, 0.5)". A date of 0 is stored as
  // no date and loads as an empty cell.
  long Mov(long idEmpl, int tipo, long desde, long hasta, const QString& cols = QString(), const QString& vals = QString()) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO MovPersonal (idEmpresa, AnoMes, idEmpl, TipoMov, Desde, Hasta%1) "
                                         "VALUES (1, %2, %3, %4, %5, %6%7)")
                              .arg(cols.isEmpty() ? QString() : ", " + cols)
                              .arg(kMes)
                              .arg(idEmpl)
                              .arg(tipo)
                              .arg(desde)
                              .arg(hasta)
                              .arg(vals.isEmpty() ? QString() : ", " + vals),
                          "idMovPersonal");
  }
  // Returns false when the cell offers any editor but a text box (locked cells give EditNone).
  // Otherwise it returns whatever CommitEdit returns, which is false when the window refuses the
  // value and leaves the editor open (see ValorLeyFueraDelAlmacen).
  static bool Tipea(FrmMovPersonal& f, int r, int c, const QString& t) {
    if (f.Grid->EditCell(r, c) != FEd3Grid::EditText) return false;
    f.Grid->EditBox()->SetText(t);
    return f.Grid->CommitEdit();
  }
  // Picks the list entry whose item data equals dato. It fails when the cell has no list editor or
  // the list does not offer that value, as with a private-roll employee hidden from a user without
  // the right.
  static bool Elige(FrmMovPersonal& f, int r, int c, long dato) {
    if (f.Grid->EditCell(r, c) != FEd3Grid::EditList) return false;
    const int i = LstFindItemData(f.Grid->EditListBox(), dato);
    if (i < 0) return false;
    f.Grid->EditListBox()->setCurrentIndex(i);
    return f.Grid->CommitEdit();
  }
  // Reads the cell text as shown, so dates and amounts come back in the window's display format.
  static QString T(FrmMovPersonal& f, int r, int c) { return f.Grid->TextMatrix(r, c); }
  // The row of the employee's movement of that code.
  static int Fila(FrmMovPersonal& f, long idEmpl, int tipo) {
    // Scans the data rows linearly and compares the hidden id and code columns as text. It returns
    // the first match, or -1, which the tests use to prove that a row is absent.
    for (int r = kPrimeraFila; r < f.Grid->Rows(); ++r)
      if (T(f, r, CM_IDEMPL) == QString::number(idEmpl) && T(f, r, CM_CODIGO) == QString::number(tipo)) return r;
    return -1;
  }
  // A row typed as the user does: employee, code, dates.
  void NuevaFila(FrmMovPersonal& f, int r, long idEmpl, int tipo, const QString& desde, const QString& hasta) {
    ASSERT_TRUE(Elige(f, r, CM_EMPL, idEmpl));
    ASSERT_TRUE(Elige(f, r, CM_TIPO, tipo));
    if (!desde.isEmpty()) {
      // That first call returns EditNone and opens no editor, so the EditCell inside Tipea is the
      // one that opens it.
      f.Grid->EditCell(r, CM_DESDE);  // fills the default
      ASSERT_TRUE(Tipea(f, r, CM_DESDE, desde));
    }
    if (!hasta.isEmpty()) {
      f.Grid->EditCell(r, CM_HASTA);
      ASSERT_TRUE(Tipea(f, r, CM_HASTA, hasta));
    }
  }
  // The where text is appended as written after "WHERE ", so callers pass complete SQL conditions.
  long Cuenta(const QString& where) { return Scalar(QStringLiteral("SELECT Count(*) FROM MovPersonal WHERE ") + where); }
  // Writes the bytes as given, with no line-ending conversion, which the "solo LF" import case
  // depends on. The QFile closes when it goes out of scope, so the file is flushed before the
  // window reads it.
  QString Archivo(const QString& nombre, const QByteArray& contenido) {
    const QString p = QDir(tmp_.path()).filePath(nombre);
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    return p;
  }
};

// The load: every column in its format, the Law 21.227 values of the codes
// that carry them, the private roll only with its right, La_nRec.
TEST_P(MovPersonalVentanaTest, CargaConSusFormatos) {
  if (IsSkipped()) return;
  // p is moved to the private roll; the rows of a and b are the ones every user can see.
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo"), p = Emp("33333333", "Privado");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=%1").arg(p));
  // The stored fractions and amounts are shown reformatted: 0.5 as "50", 350000 as "350.000" and
  // 2.5 UF as "2,5000", with four decimals and a comma.
  Mov(a, 15, Dia(2025, 3, 3), Dia(2025, 3, 20), "Reduc21227, ImponPactado, PlanUF21227", "0.5, 350000, 2.5");
  // For code 13, ImponPactado 0 shows as an empty cell and PRenta21227 0.8 shows as "80".
  Mov(b, 13, Dia(2025, 3, 1), Dia(2025, 3, 31), "ImponPactado, PRenta21227, PagoAFC21227", "0, 0.8, 123456");
  // A code-2 row with Desde 0 loads with an empty "Desde" cell.
  Mov(b, 2, 0, Dia(2025, 3, 15));
  Mov(p, 1, Dia(2025, 3, 1), 0);
  // Without the right, p appears neither in the list nor in the rows, and the count is 3 (a's one
  // row and b's two), not 4.
  gVerRolPrivado = false;
  FrmMovPersonal f;
  EXPECT_EQ(f.windowTitle(), "Movimiento de Personal (Previred)");
  EXPECT_EQ(f.AnoMes(), kMes);
  // The counter label carries a trailing space after the number.
  EXPECT_EQ(f.La_nRec->text(), "3 ");
  EXPECT_EQ(LstFindItemData(f.Grid->ColList(CM_EMPL), p), -1);
  EXPECT_EQ(Fila(f, p, 1), -1);
  const int r15 = Fila(f, a, 15), r13 = Fila(f, b, 13), r2 = Fila(f, b, 2);
  ASSERT_GE(r15, kPrimeraFila);
  EXPECT_EQ(T(f, r15, CM_EMPL), "Alba Vera, Ana");
  EXPECT_EQ(T(f, r15, CM_RUT), "11.111.111-1");
  EXPECT_EQ(T(f, r15, CM_TIPO), QString::fromUtf8("Reducción de jornada laboral, Ley 21227"));
  EXPECT_EQ(T(f, r15, CM_DESDE), "03/03/2025");
  EXPECT_EQ(T(f, r15, CM_HASTA), "20/03/2025");
  EXPECT_EQ(T(f, r15, CM_REDUC), "50");
  EXPECT_EQ(T(f, r15, CM_IMPON), "350.000");
  EXPECT_EQ(T(f, r15, CM_PLANUF), "2,5000");
  // CM_SDESDE holds the raw day number behind the formatted "Desde" text.
  EXPECT_EQ(T(f, r15, CM_SDESDE), QString::number(Dia(2025, 3, 3)));
  EXPECT_EQ(T(f, r13, CM_IMPON), "");
  EXPECT_EQ(T(f, r13, CM_PRENTA), "80");
  EXPECT_EQ(T(f, r13, CM_AFC), "123.456");
  EXPECT_EQ(T(f, r13, CM_PLANUF), "");
  EXPECT_EQ(T(f, r2, CM_DESDE), "");
  EXPECT_EQ(T(f, r2, CM_HASTA), "15/03/2025");
  EXPECT_EQ(T(f, 0, CM_REDUC), "Ley. 21.227");
  EXPECT_EQ(T(f, 1, CM_REDUC), "% Red. Jorn.");
  EXPECT_TRUE(f.tx_Info->Text().contains("columna Pagado por AFC se ingresa"));
  // The private roll with its right; one employee alone through FEdit.
  gVerRolPrivado = true;
  // Opened for employee b and a day of March, the window loads only b's two movements, and its
  // employee list offers b alone.
  FrmMovPersonal g(nullptr, b, Dia(2025, 3, 10));
  EXPECT_EQ(g.La_nRec->text(), "2 ");
  EXPECT_EQ(g.Grid->ColList(CM_EMPL)->count(), 1);
  // With the right and no employee given, all four movements load, p's included.
  FrmMovPersonal h;
  EXPECT_EQ(h.La_nRec->text(), "4 ");
  // Opened after a contract change it could not turn into a movement, it
  // says so once it shows.
  FrmMovPersonal k(nullptr, a, 0, true);
  Dlg().Limpia();
  k.show();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("No se puede determinar el tipo de movimiento que necesita "
                                                          "agregar.\r\nPor favor, agregue el movimiento que corresponda.")});
}

// The cells other windows own, the order of the columns, the code-2 row's
// dates, the default dates and the dates notice.
TEST_P(MovPersonalVentanaTest, ReglasDeEdicion) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  // Codes 3 and 6 belong to the Licencias window and 4 and 11 to Días no Trabajados. Each of
  // Empleado, Tipo and Hasta refuses its editor with the owner's message.
  struct Caso {
    int tipo;
    const char* msg;
  } casos[] = {{3, "Debe usar la ventana de Licencias para modificar estos datos."},
               {6, "Debe usar la ventana de Licencias para modificar estos datos."},
               {4, "Debe usar la ventana de Días no Trabajados para modificar estos datos."},
               {11, "Debe usar la ventana de Días no Trabajados para modificar estos datos."}};
  for (const Caso& k : casos) Mov(a, k.tipo, Dia(2025, 3, 3), Dia(2025, 3, 4));
  // The return value is unused beyond the (void) at the end; only the row matters here.
  const long ret = Mov(a, 2, 0, Dia(2025, 3, 20));
  FrmMovPersonal f;
  for (const Caso& k : casos) {
    const int r = Fila(f, a, k.tipo);
    for (int c : {CM_EMPL, CM_TIPO, CM_HASTA}) {
      Dlg().Limpia();
      EXPECT_EQ(f.Grid->EditCell(r, c), FEd3Grid::EditNone) << k.tipo;
      EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8(k.msg)}) << k.tipo;
    }
  }
  // Code 2: "Desde" is never edited; "Hasta" copies its date to it. The
  // dates notice comes at the first attempt and every fifth after it.
  const int r2 = Fila(f, a, 2);
  Dlg().Limpia();
  // The first refused attempt also brings the dates notice. Here the refusal is on a code-2
  // "Desde", which is never editable.
  EXPECT_EQ(f.Grid->EditCell(r2, CM_DESDE), FEd3Grid::EditNone);
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("Atención\r\nLas fechas deben ser consistentes")));
  // "25/3/2025" is normalised to "25/03/2025" and copied into Desde and its hidden day number. The
  // row is flagged "U", and after the change cb_Mes is disabled while Cb_CCosto stays enabled.
  ASSERT_TRUE(Tipea(f, r2, CM_HASTA, "25/3/2025"));
  EXPECT_EQ(T(f, r2, CM_HASTA), "25/03/2025");
  EXPECT_EQ(T(f, r2, CM_DESDE), "25/03/2025");
  EXPECT_EQ(T(f, r2, CM_SDESDE), QString::number(Dia(2025, 3, 25)));
  EXPECT_EQ(T(f, r2, CM_FLAG), "U");
  EXPECT_FALSE(f.cb_Mes->isEnabled());
  EXPECT_TRUE(f.Cb_CCosto->isEnabled());
  // Refused attempts on the RUT column push the counter on, so that only the attempt marked below
  // shows the notice again and the next one does not.
  for (int i = 0; i < 3; ++i) f.Grid->EditCell(r2, CM_RUT);
  Dlg().Limpia();
  f.Grid->EditCell(r2, CM_RUT);  // the sixth attempt
  EXPECT_EQ(Dlg().textos.size(), 1);
  f.Grid->EditCell(r2, CM_RUT);
  EXPECT_EQ(Dlg().textos.size(), 1);
  // A saved row keeps its employee.
  Dlg().Limpia();
  // The code-2 row came from the store, so its employee cell only answers with the message.
  f.Grid->EditCell(r2, CM_EMPL);
  EXPECT_TRUE(Dlg().Vio("No puede cambiar el empleado de un dato ya generado"));
  // A new row: the columns in order, then the default dates (first and last
  // day of a month other than this one) without an editor; a second try edits.
  const int n = kPrimeraFila + 5;
  ASSERT_TRUE(Elige(f, n, CM_EMPL, a));
  Dlg().Limpia();
  // Desde before Tipo is refused with the column-order message.
  EXPECT_EQ(f.Grid->EditCell(n, CM_DESDE), FEd3Grid::EditNone);
  EXPECT_TRUE(Dlg().Vio("Debe ingresar ordenadamente por columna los datos"));
  // Choosing code 7 also fills the RUT from the employee: "11.111.111-1".
  ASSERT_TRUE(Elige(f, n, CM_TIPO, 7));
  EXPECT_EQ(T(f, n, CM_RUT), "11.111.111-1");
  // The first try on each date fills the default, the first or last day of March, and opens no
  // editor. Hasta also sets its hidden day number. Only the next try on Desde opens a text editor,
  // which is then cancelled so no edit stays pending.
  EXPECT_EQ(f.Grid->EditCell(n, CM_DESDE), FEd3Grid::EditNone);
  EXPECT_EQ(T(f, n, CM_DESDE), "01/03/2025");
  EXPECT_EQ(f.Grid->EditCell(n, CM_HASTA), FEd3Grid::EditNone);
  EXPECT_EQ(T(f, n, CM_HASTA), "31/03/2025");
  EXPECT_EQ(T(f, n, CM_SHASTA), QString::number(Dia(2025, 3, 31)));
  EXPECT_EQ(f.Grid->EditCell(n, CM_DESDE), FEd3Grid::EditText);
  f.Grid->CancelEdit();
  // No new row right under a row without dates.
  ASSERT_TRUE(Elige(f, n + 1, CM_EMPL, a));
  EXPECT_EQ(f.Grid->EditCell(n + 2, CM_EMPL), FEd3Grid::EditNone);
  (void)ret;
}

// The checks before saving: each message on its cell.
TEST_P(MovPersonalVentanaTest, ChequeosAntesDeGrabar) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  // empl 0 stands for employee a. The dates are raw day numbers, with 0 for none.
  struct Caso {
    const char* nombre;
    long empl;
    int tipo;  // 0: no code
    long desde, hasta;
    const char* msg;  // nullptr: passes
    int col;
  } casos[] = {
      {"sin tipo", 0, 0, 0, 0, "Debe ingresar tipo de movimiento", CM_TIPO},
      {"sin desde", 0, 1, 0, 0, "Debe ingresar la fecha inicial del movimiento.", CM_DESDE},
      {"suspension sin hasta", 0, 13, Dia(2025, 3, 2), 0, "Debe ingresar la fecha de término del movimiento.", CM_HASTA},
      {"retiro sin hasta", 0, 2, 0, 0, "Debe ingresar la fecha de término del movimiento.", CM_HASTA},
      {"primer dia", 0, 1, Dia(2025, 3, 1), 0, nullptr, 0},
      {"ultimo dia", 0, 5, Dia(2025, 3, 31), Dia(2025, 3, 31), nullptr, 0},
      {"antes del mes", 0, 1, Dia(2025, 2, 28), 0, "La fecha de inicio no está dentro del mes.", CM_DESDE},
      {"despues del mes", 0, 1, Dia(2025, 4, 1), 0, "La fecha de inicio no está dentro del mes.", CM_DESDE},
      {"orden", 0, 5, Dia(2025, 3, 10), Dia(2025, 3, 9), "El orden de las fechas es incorrecto.", CM_DESDE},
      {"hasta fuera", 0, 5, Dia(2025, 3, 10), Dia(2025, 4, 2), "La fecha final del movimiento está fuera del mes seleccionado.", CM_HASTA},
      {"plazo fijo a abril", 0, 7, Dia(2025, 3, 10), Dia(2025, 4, 30), nullptr, 0},
      {"reduccion vacia", 0, 15, Dia(2025, 3, 10), Dia(2025, 3, 20),
       "Falta el porcentaje de reducción de jornada y/o el Imponible Pactado.", CM_REDUC},
  };
  FrmMovPersonal f;
  // Each case overwrites the hidden cells of row 2 directly, with no editor, and always sets an
  // AFC amount, so only the field under test decides the outcome.
  for (const Caso& k : casos) {
    f.Grid->SetTextMatrix(kPrimeraFila, CM_EMPL, "Alba Vera, Ana");
    f.Grid->SetTextMatrix(kPrimeraFila, CM_IDEMPL, QString::number(k.empl ? k.empl : a));
    f.Grid->SetTextMatrix(kPrimeraFila, CM_TIPO, k.tipo ? MovPersTipos[static_cast<size_t>(k.tipo)].Nombre : QString());
    f.Grid->SetTextMatrix(kPrimeraFila, CM_CODIGO, k.tipo ? QString::number(k.tipo) : QString());
    f.Grid->SetTextMatrix(kPrimeraFila, CM_SDESDE, QString::number(k.desde));
    f.Grid->SetTextMatrix(kPrimeraFila, CM_SHASTA, QString::number(k.hasta));
    f.Grid->SetTextMatrix(kPrimeraFila, CM_AFC, "100.000");
    Dlg().Limpia();
    // The cursor is moved away to row 5 first, so a refusal has to bring it back to row 2 and to
    // the column of its message.
    f.Grid->FlxGrid()->SelectCell(kPrimeraFila + 3, 0);
    EXPECT_EQ(f.ValidaGrid(), k.msg == nullptr) << k.nombre;
    if (k.msg) {
      EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8(k.msg)}) << k.nombre;
      EXPECT_EQ(f.Grid->Row(), kPrimeraFila) << k.nombre;
      EXPECT_EQ(f.Grid->Col(), k.col) << k.nombre;
    }
  }
  // A fixed-term contract without its end passes with the notice.
  f.Grid->SetTextMatrix(kPrimeraFila, CM_CODIGO, "7");
  f.Grid->SetTextMatrix(kPrimeraFila, CM_TIPO, MovPersTipos[7].Nombre);
  f.Grid->SetTextMatrix(kPrimeraFila, CM_SDESDE, QString::number(Dia(2025, 3, 2)));
  f.Grid->SetTextMatrix(kPrimeraFila, CM_SHASTA, "0");
  Dlg().Limpia();
  EXPECT_TRUE(f.ValidaGrid());
  EXPECT_TRUE(Dlg().Vio("Los Contratos a Plazo Fijo deberían tener fecha de término"));
  (void)b;
}

// Aceptar: a new row, a changed one and a deleted termination with its
// causes, the log line and the stale payslip, in one transaction.
TEST_P(MovPersonalVentanaTest, GrabaAltaCambioYBaja) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  // This movement's Hasta is changed from 3 to 5 March through the grid.
  const long m5 = Mov(a, 5, Dia(2025, 3, 3), Dia(2025, 3, 3));
  // The termination gets a CausaFiniq row, so deleting it must also delete its cause in the same
  // save.
  const long ret = Mov(b, 2, Dia(2025, 3, 15), Dia(2025, 3, 15));
  ExecSql(conn(), QStringLiteral("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, CodArtic) VALUES (1, %1, %2, 3)")
                      .arg(b)
                      .arg(ret));
  // A Resumen row for b in the month stands for a stored payslip that the deletion has to remove.
  ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(kMes).arg(b));
  // gAppPath points at the temp directory so the save writes its log under tmp/Log, which must
  // exist beforehand; the old path is restored right after Aceptar.
  const QString appPath = gAppPath;
  gAppPath = tmp_.path();
  QDir(tmp_.path()).mkpath(QStringLiteral("Log"));
  FrmMovPersonal f;
  ASSERT_TRUE(Tipea(f, Fila(f, a, 5), CM_HASTA, "05/03/2025"));
  f.Grid->FlxGrid()->SelectCell(Fila(f, b, 2), CM_EMPL);
  // The question names the count of selected rows: "1 filas." for b's single row.
  Dlg().Regla(QString::fromUtf8("¿Está seguro de eliminar los movimiento de personal seleccionados?\r\n1 filas."),
              MsgResult::Yes);
  ASSERT_TRUE(f.Eliminar());
  // The first row with an empty employee cell is the first free row after the loaded ones.
  int n = kPrimeraFila;
  while (!T(f, n, CM_EMPL).isEmpty()) ++n;
  // A code-1 row from 1 March with no end, typed as the user does. It must be stored with Hasta 0.
  NuevaFila(f, n, a, 1, "01/03/2025", QString());
  ASSERT_TRUE(f.Aceptar());
  gAppPath = appPath;
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Hasta FROM MovPersonal WHERE idMovPersonal=%1").arg(m5)), Dia(2025, 3, 5));
  EXPECT_EQ(Cuenta(QStringLiteral("idMovPersonal=%1").arg(ret)), 0);
  // Only the deleted termination had a cause, so none must be left.
  EXPECT_EQ(Scalar("SELECT Count(*) FROM CausaFiniq"), 0);
  EXPECT_EQ(Cuenta(QStringLiteral("idEmpl=%1 AND TipoMov=1 AND AnoMes=%2 AND Desde=%3 AND Hasta=0 AND idEmpresa=1")
                       .arg(a)
                       .arg(kMes)
                       .arg(Dia(2025, 3, 1))),
            1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(b)), 0);
  // The log file name is "ZDR" followed by the current year and month.
  QFile log(QDir(tmp_.path()).filePath(QStringLiteral("Log/ZDR%1.log").arg(QDate::currentDate().toString("yyyyMM"))));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll())
                  .contains(QStringLiteral("FrmModPersonal: Se elimina movimiento: idEmpr=1, AnoMes=%1, idEmpl=%2, TipoMov=2")
                                .arg(kMes)
                                .arg(b)));
}

// Two workstations: B loaded a movement; A (a second real connection) moves
// its end date before B's save. B's change and B's deletion are refused whole
// with the message; A's date stays and nothing of B's is written.
TEST_P(MovPersonalVentanaTest, OtroEquipoCambioElMovimiento) {
  if (IsSkipped()) return;
  // A second real connection plays the other workstation; its writes are committed before B saves.
  const DbConn otro = openSecond();
  ASSERT_TRUE(otro);
  const long a = Emp("11111111", "Alba");
  // The same conflict is run twice, against a pending change and against a pending deletion, each
  // from a clean table.
  for (const bool elimina : {false, true}) {
    SCOPED_TRACE(elimina ? "eliminado" : "cambiado");
    ExecSql(conn(), QStringLiteral("DELETE FROM MovPersonal"));
    const long m = Mov(a, 5, Dia(2025, 3, 3), Dia(2025, 3, 3));
    FrmMovPersonal f;
    if (elimina) {
      f.Grid->FlxGrid()->SelectCell(Fila(f, a, 5), CM_EMPL);
      // Answers Yes to the deletion question.
      Dlg().Regla(QString(), MsgResult::Yes);
      ASSERT_TRUE(f.Eliminar());
    } else {
      ASSERT_TRUE(Tipea(f, Fila(f, a, 5), CM_HASTA, "05/03/2025"));
    }
    // The other connection moves Hasta to 7 March after B loaded the row, so the row B holds no
    // longer matches the store.
    ASSERT_GE(ExecSql(otro, QStringLiteral("UPDATE MovPersonal SET Hasta=%1 WHERE idMovPersonal=%2").arg(Dia(2025, 3, 7)).arg(m)),
              0);
    Dlg().textos.clear();
    // The save is refused whole, and the message joins the general refusal with
    // MsgFilaModificada().
    EXPECT_FALSE(f.Aceptar());
    EXPECT_TRUE(Dlg().Vio(QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.\r\n") +
                          MsgFilaModificada()))
        << Dlg().textos.join('|').toStdString();
    // The other workstation's 7 March stays, so B wrote nothing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Hasta FROM MovPersonal WHERE idMovPersonal=%1").arg(m)), Dia(2025, 3, 7));
    // The refused save leaves no transaction open on the main connection.
    EXPECT_FALSE(gDbConn->InTrans());
  }
}

// Two workstations: B's window is open on the month, A (a second real
// connection) closes it, B changes a movement and accepts. Without the
// closed-month right the save is refused with the window's closed-month
// words, nothing is stored and B's typing stays; with it (privileges 32 and
// 512) B is asked as a search of a closed month asks him, and Yes stores.
// Before, the change was stored into the closed month without a word.
TEST_P(MovPersonalVentanaTest, OtroEquipoCerroElMes) {
  if (IsSkipped()) return;
  const DbConn otro = openSecond();
  ASSERT_TRUE(otro);
  const long a = Emp("11111111", "Alba");
  const QString pregunta = QStringLiteral("ATENCIÓN\r\n\r\nEste mes ya está cerrado");
  for (const bool derecho : {false, true}) {
    SCOPED_TRACE(derecho ? "con el derecho" : "sin el derecho");
    // The round with the right adds 32 and 512 to the usual 8 | 16.
    gPrivilegios = derecho ? (8 | 16 | 32 | 512) : (8 | 16);
    // The month is reopened and the movements cleared at the start of each round, so the round
    // before leaves nothing behind.
    ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=0 WHERE AnoMes=%1").arg(kMes));
    ExecSql(conn(), QStringLiteral("DELETE FROM MovPersonal"));
    const long m = Mov(a, 5, Dia(2025, 3, 3), Dia(2025, 3, 3));
    FrmMovPersonal f;
    ASSERT_TRUE(Tipea(f, Fila(f, a, 5), CM_HASTA, "05/03/2025"));
    // The month is closed only after B's window has loaded it open.
    ASSERT_GE(ExecSql(otro, QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=1 AND AnoMes=%1").arg(kMes)), 0);
    Dlg().Limpia();
    // Both questions are answered Yes: the closed-month one, and any other the save may ask.
    Dlg().Regla(pregunta, MsgResult::Yes);
    Dlg().Regla(QString(), MsgResult::Yes);
    // Aceptar succeeds only in the round with the right, and only that round sees the closed-month
    // question.
    EXPECT_EQ(f.Aceptar(), derecho) << Dlg().textos.join('|').toStdString();
    EXPECT_EQ(Dlg().Vio(pregunta), derecho) << Dlg().textos.join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Hasta FROM MovPersonal WHERE idMovPersonal=%1").arg(m)),
              derecho ? Dia(2025, 3, 5) : Dia(2025, 3, 3));
    EXPECT_FALSE(gDbConn->InTrans());
    // The rest checks the refusal words and that the typed "05/03/2025" is still in the grid.
    if (derecho) continue;
    EXPECT_TRUE(Dlg().Vio(QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.\r\n") +
                          QStringLiteral("No puede modificar los movimientos de personal de un mes cerrado.")))
        << Dlg().textos.join('|').toStdString();
    EXPECT_EQ(f.Grid->TextMatrix(Fila(f, a, 5), CM_HASTA), QStringLiteral("05/03/2025"));
  }
}

// A statement that fails rolls everything back, says so and keeps the
// window, the grid and its marks.
TEST_P(MovPersonalVentanaTest, FallaNoCambiaNada) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  // Alba's deletion runs first and succeeds; Bravo's update fails.
  const long ret = Mov(a, 2, Dia(2025, 3, 15), Dia(2025, 3, 15));
  const long m5 = Mov(b, 5, Dia(2025, 3, 3), Dia(2025, 3, 3));
  // The deletion of a's termination would clear this Resumen row, so finding it still there proves
  // the rollback.
  ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(kMes).arg(a));
  FrmMovPersonal f;
  f.Grid->FlxGrid()->SelectCell(Fila(f, a, 2), CM_EMPL);
  Dlg().Regla(QString::fromUtf8("¿Está seguro de eliminar"), MsgResult::Yes);
  ASSERT_TRUE(f.Eliminar());
  ASSERT_TRUE(Tipea(f, Fila(f, b, 5), CM_HASTA, "05/03/2025"));
  // Makes every UPDATE on MovPersonal fail on this engine; an empty string back means the refusal
  // is in place.
  ASSERT_EQ(RefuseStatements("MovPersonal", "UPDATE", isPg(), "mov_rechaza", "mov_rechaza_upd"), QString());
  Dlg().Limpia();
  EXPECT_FALSE(f.Aceptar());
  EXPECT_TRUE(Dlg().Vio("No se pudieron grabar los cambios; no se guardó ninguno."));
  // A failed save does not accept the dialog, so the window stays open.
  EXPECT_NE(f.result(), QDialog::Accepted);
  EXPECT_EQ(Cuenta(QStringLiteral("idMovPersonal=%1").arg(ret)), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Hasta FROM MovPersonal WHERE idMovPersonal=%1").arg(m5)), Dia(2025, 3, 3));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(a)), 1);
  // The marks "U" and "D" and the typed date survive, so the user can retry the save as it was.
  EXPECT_EQ(T(f, Fila(f, b, 5), CM_FLAG), "U");
  EXPECT_EQ(T(f, Fila(f, a, 2), CM_FLAG), "D");
  EXPECT_EQ(T(f, Fila(f, b, 5), CM_HASTA), "05/03/2025");
}

// A Law 21.227 value that, as the window corrects it, the store's column
// may not hold is refused when its cell is left, with the store's words once;
// the cell keeps its value and the row is not marked.
TEST_P(MovPersonalVentanaTest, ValorLeyFueraDelAlmacen) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  Mov(a, 15, Dia(2025, 3, 3), Dia(2025, 3, 20), "Reduc21227, ImponPactado, PlanUF21227", "0.5, 350000, 2.5");
  FrmMovPersonal f;
  const int r = Fila(f, a, 15);
  ASSERT_GE(r, kPrimeraFila);
  // Negative values are refused when the cell is left. The cell keeps its previous formatted
  // value: 0.5 shows "50" and 2.5 UF shows "2,5000".
  const struct {
    int col;
    const char* tecleado;
    const char* queda;
    const char* mensaje;
  } casos[] = {
      {CM_REDUC, "-5", "50", "El valor de Reducción no puede ser negativo."},
      {CM_PLANUF, "-1", "2,5000", "El valor de Plan UF no puede ser negativo."},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.tecleado);
    Dlg().Limpia();
    // CommitEdit refuses and the editor stays open, so CancelEdit closes it before the checks.
    EXPECT_FALSE(Tipea(f, r, k.col, QString::fromUtf8(k.tecleado)));
    f.Grid->CancelEdit();
    EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8(k.mensaje)});
    EXPECT_EQ(T(f, r, k.col), QString::fromUtf8(k.queda));
    // An empty flag means the row is not counted as changed.
    EXPECT_EQ(f.Frame().Flag(r), QString());
  }
}

// The Law 21.227 columns: corrections of what is typed, the cap notices,
// the stored values and their reload, the notices of the codes.
TEST_P(MovPersonalVentanaTest, ColumnasLey21227) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  // With this flag set, b gets the foreign-worker notice checked at the end of the test.
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Nacional=1 WHERE idEmpl=%1").arg(b));
  const long m15 = Mov(a, 15, Dia(2025, 3, 3), Dia(2025, 3, 20), "Reduc21227, ImponPactado", "0.5, 350000");
  const long m13 = Mov(b, 13, Dia(2025, 3, 1), Dia(2025, 3, 31), "PagoAFC21227", "100000");
  FrmMovPersonal f;
  // The cap is round(TopeImpAFP × UF) of February, the month before, which needs the UF row SetUp
  // inserts.
  const long tope = f.TopeImponible();
  ASSERT_EQ(tope, std::lround(TopeImpAFP(202502, 0) * ValorUFMes(202502, 0)));
  ASSERT_GT(tope, 0);
  const int r15 = Fila(f, a, 15), r13 = Fila(f, b, 13);
  const QString aviso = QString::fromUtf8("La reducción no debería ser superior al 50%, pero puede que la ley haya cambiado.");
  // The cases run in order on the same cells. Reduction: 85 becomes 80 with the notice, 60 stays
  // with the notice, 40 stays silently. Amounts under 10000 are cleared, and tope + 1 stays with
  // the cap notice. PRenta: 40 is cleared, 150 becomes 100. "2,5" UF becomes "2,5000".
  struct Caso {
    int fila, col;
    QString tecleado, queda;
    bool avisa;
  } casos[] = {
      {r15, CM_REDUC, "85", "80", true},        {r15, CM_REDUC, "60", "60", true},
      {r15, CM_REDUC, "40", "40", false},       {r15, CM_IMPON, "9999", "", false},
      {r15, CM_IMPON, "10000", "10.000", false}, {r15, CM_IMPON, QString::number(tope + 1), FmtMontoRegional(tope + 1, 0), true},
      {r13, CM_PRENTA, "40", "", false},        {r13, CM_PRENTA, "150", "100", false},
      {r13, CM_AFC, "5000", "5.000", false},    {r13, CM_PLANUF, "2,5", "2,5000", false},
  };
  for (const Caso& k : casos) {
    Dlg().Limpia();
    ASSERT_TRUE(Tipea(f, k.fila, k.col, k.tecleado)) << k.tecleado.toStdString();
    EXPECT_EQ(T(f, k.fila, k.col), k.queda) << k.tecleado.toStdString();
    EXPECT_EQ(Dlg().textos.size(), k.avisa ? 1 : 0) << k.tecleado.toStdString();
    if (k.avisa && k.col == CM_REDUC) EXPECT_EQ(Dlg().textos.value(0), aviso);
    if (k.avisa && k.col == CM_IMPON)
      EXPECT_EQ(Dlg().textos.value(0), QString::fromUtf8("ATENCIÓN\r\nEl imponible no debería ser más de ") +
                                           FmtMontoRegional(tope, 0) + QString::fromUtf8(", por favor verifique que esté correcto."));
  }
  // Stored as fractions and whole pesos.
  ASSERT_TRUE(f.Aceptar());
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("SELECT Reduc21227 FROM MovPersonal WHERE idMovPersonal=%1").arg(m15)).toDouble(), 0.4);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ImponPactado FROM MovPersonal WHERE idMovPersonal=%1").arg(m15)), tope + 1);
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("SELECT PRenta21227 FROM MovPersonal WHERE idMovPersonal=%1").arg(m13)).toDouble(), 1.0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT PagoAFC21227 FROM MovPersonal WHERE idMovPersonal=%1").arg(m13)), 5000);
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("SELECT PlanUF21227 FROM MovPersonal WHERE idMovPersonal=%1").arg(m13)).toDouble(), 2.5);
  // The notices of choosing a code: code 13 in a month after April 2020
  // first the taxable share, then the law's requirements (the foreign
  // worker's line first); code 15 its own.
  FrmMovPersonal g;
  // The two loaded rows fill rows 2 and 3, so row 4 is the first free row.
  const int n = kPrimeraFila + 2;
  ASSERT_TRUE(Elige(g, n, CM_EMPL, b));
  Dlg().Limpia();
  // Code 13 brings two notices: the taxable-share one, then the law's requirements for b as a
  // foreign worker.
  ASSERT_TRUE(Elige(g, n, CM_TIPO, 13));
  ASSERT_EQ(Dlg().textos.size(), 2);
  EXPECT_EQ(Dlg().textos[0],
            QString::fromUtf8("ATENCIÓN\r\nPor defecto el sistema hace el cálculo sobre el 100% del imponible del mes "
                              "anterior, pero usted puede cambiar este porcentaje en la columna '% Imponible a usar'."));
  EXPECT_TRUE(Dlg().textos[1].startsWith(QString::fromUtf8("Este trabajador está clasificado como extranjero")));
  EXPECT_TRUE(Dlg().textos[1].contains(QString::fromUtf8("Según el artículo 2,")));
  EXPECT_TRUE(Dlg().textos[1].endsWith(QString::fromUtf8("Estos días no debe declararlos en la ventana de días no trabajados.")));
  Dlg().Limpia();
  // Switching the same row to code 15 brings only its own notice.
  ASSERT_TRUE(Elige(g, n, CM_TIPO, 15));
  ASSERT_EQ(Dlg().textos.size(), 1);
  EXPECT_TRUE(Dlg().textos[0].contains(QString::fromUtf8("Según el artículo 9,")));
  EXPECT_TRUE(Dlg().textos[0].contains(
      QString::fromUtf8("Las cotizaciones del período se calculan sobre el imponible de la columna Ley. 21.227.")));
  // The new window reloads the stored 0.4 as "40".
  EXPECT_EQ(T(g, Fila(g, a, 15), CM_REDUC), "40");
}

// Without the previous month's UF the cap is unknown: said once, no cap
// notice for each amount.
TEST_P(MovPersonalVentanaTest, SinUFDelMesAnterior) {
  if (IsSkipped()) return;
  // Removes the February UF inserted in SetUp, so the cap cannot be computed.
  ExecSql(conn(), "DELETE FROM UF WHERE AnoMes=202502");
  const long a = Emp("11111111", "Alba");
  Mov(a, 13, Dia(2025, 3, 1), Dia(2025, 3, 31));
  FrmMovPersonal f;
  const int r = Fila(f, a, 13);
  Dlg().Limpia();
  // Two amounts are typed, yet one message appears in all, and the amount keeps its value,
  // "500.000".
  ASSERT_TRUE(Tipea(f, r, CM_IMPON, "500000"));
  ASSERT_TRUE(Tipea(f, r, CM_AFC, "300000"));
  EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8(
                              "No se encontró el valor de la UF de Feb 2025, no se puede verificar el tope imponible.")});
  EXPECT_EQ(T(f, r, CM_IMPON), "500.000");
}

// A leave of the employee inside a suspension, and a second Law 21.227
// movement of the month.
TEST_P(MovPersonalVentanaTest, LicenciaDentroDeSuspensionYSegundaSuspension) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  // The suspension runs from 10 to 20 March. A leave from the 20th to the 25th overlaps its end,
  // and one from the 1st to the 10th touches its first day; both are refused. A leave ending on
  // the 9th passes.
  struct Caso {
    long desde, hasta;
    bool rechaza;
  } casos[] = {{Dia(2025, 3, 20), Dia(2025, 3, 25), true},
               {Dia(2025, 3, 1), Dia(2025, 3, 9), false},
               {Dia(2025, 3, 1), Dia(2025, 3, 10), true}};
  for (const Caso& k : casos) {
    ExecSql(conn(), "DELETE FROM MovPersonal");
    Mov(a, 14, Dia(2025, 3, 10), Dia(2025, 3, 20), "PagoAFC21227", "1000");
    Mov(a, 3, k.desde, k.hasta);
    FrmMovPersonal f;
    Dlg().Limpia();
    // On refusal the cursor lands on the "Desde" of the suspension row.
    EXPECT_EQ(f.ValidaGrid(), !k.rechaza) << k.desde;
    if (k.rechaza) {
      EXPECT_EQ(Dlg().textos.value(0), QString::fromUtf8("No se puede poner licencias dentro de una Suspensión.\r\nPonga las "
                                                           "licencias a principio de la Suspensión y ponga la Suspención a continuación"));
      EXPECT_EQ(f.Grid->Row(), Fila(f, a, 14));
      EXPECT_EQ(f.Grid->Col(), CM_DESDE);
    }
  }
  // Codes 14 and 15 in the same month for one employee are refused on the code-15 row's "Tipo"
  // cell.
  ExecSql(conn(), "DELETE FROM MovPersonal");
  Mov(a, 14, Dia(2025, 3, 10), Dia(2025, 3, 20), "PagoAFC21227", "1000");
  Mov(a, 15, Dia(2025, 3, 21), Dia(2025, 3, 31), "Reduc21227, ImponPactado", "0.3, 400000");
  FrmMovPersonal f;
  Dlg().Limpia();
  EXPECT_FALSE(f.ValidaGrid());
  EXPECT_EQ(Dlg().textos, QStringList{QStringLiteral("Alba Vera, Ana ya tiene otro movimiento asociado a la ley 21.227 este mes.")});
  EXPECT_EQ(f.Grid->Row(), Fila(f, a, 15));
  EXPECT_EQ(f.Grid->Col(), CM_TIPO);
}

// The import of Law 21.227 movements from small files.
TEST_P(MovPersonalVentanaTest, ImportaLey21227) {
  if (IsSkipped()) return;
  // The common tail of every thousands-separator message.
  const QString kMiles =
      QString::fromUtf8(" tiene separador de miles; escriba el número sin separador de miles (sin decimales).");
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo"), c = Emp("33333333", "Cruz"),
             d = Emp("44444444", "Diaz"), e = Emp("55555555", "Elgueta");
  // e is inactive, so his RUT is reported as not existing in the company.
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Activo=0 WHERE idEmpl=%1").arg(e));
  // d already has a stored code-13 movement, so the "duplicados" case refuses his line.
  Mov(d, 13, Dia(2025, 3, 1), Dia(2025, 3, 31));
  struct Caso {
    const char* nombre;
    QByteArray contenido;
    QStringList mensajes;  // "" : none
    int filas;             // rows added
  } casos[] = {
      {"solo comentarios", "# rut\ttipo\r\n  #x\r\n1234\r\n\r\n", {}, 0},
      {"cinco columnas", "11111111-1\t13\t1\t31\t0\r\n", {QString::fromUtf8("Línea 1: faltan columnas.")}, 0},
      // "13.6" was type 14, a day "1.5" the 2nd, a payment "15.500" 16 pesos.
      {"13.6 no es 14", "11.111.111-1\t13.6\t1\t31\t\t0\r\n",
       {QString::fromUtf8("Línea 1: Tipo ('13.6') no puede tener decimales.")}, 0},
      {"cifras", "11111111-1\t13\t1.5\t31\t\t0\r\n22222222-2\t13\t1\t31\t\t20000\t80\t1.5\t15.500\r\n"
                 "33333333-3\t13\t1\t31\t\t20000\t80\t1.23456\t150\r\n",
       {QString::fromUtf8("Línea 1: Desde ('1.5') no puede tener decimales."),
        QString::fromUtf8("Línea 2: Pago AFC ('15.500') parece tener separador de miles; escriba el número sin separador "
                          "de miles (sin decimales)."),
        QString::fromUtf8("Línea 3: Plan UF ('1.23456') no puede tener más de 4 decimales.")},
       0},
      {"tipo 12", "11111111-1\t12\t1\t31\t\t0\r\n",
       {QString::fromUtf8("Línea 1: tipo inválido, debe estar entre 13 y 15")}, 0},
      {"rut malo e inactivo", "11111111-2\t13\t1\t31\t\t0\r\n55555555-5\t13\t1\t31\t\t0\r\n",
       {QString::fromUtf8("Línea 1: el RUT '11111111-2' no existe en la empresa actual."),
        QString::fromUtf8("Línea 2: el RUT '55555555-5' no existe en la empresa actual.")},
       0},
      {"duplicados", "11111111-1\t13\t1\t31\t\t0\r\n11111111-1\t14\t1\t31\t\t0\r\n44444444-4\t13\t1\t31\t\t0\r\n",
       {QString::fromUtf8("Línea 2:  el RUT '11111111-1' ya tiene un movimiento para la ley 21227."),
        QString::fromUtf8("Línea 3:  el RUT '44444444-4' ya tiene un movimiento para la ley 21227.")},
       1},
      {"dias", "11111111-1\t13\t0\t32\t\t0\r\n22222222-2\t13\t\t31/03/2025\t\t0\r\n",
       {QString::fromUtf8("Línea 1: el día '0' es inválido."), QString::fromUtf8("Línea 1: el día '32' es inválido."),
        QString::fromUtf8("Línea 2: el día '' es inválido.")},
       0},
      {"fecha fuera del mes", "11111111-1\t13\t15/04/2025\t31\t\t0\r\n",
       {QString::fromUtf8("Línea 1: la fecha '15/04/2025' no está dentro del mes.")}, 0},
      {"orden", "11111111-1\t13\t20\t10\t\t0\r\n", {QString::fromUtf8("Línea 1: las fechas no están en orden.")}, 0},
      {"reduccion", "11111111-1\t15\t1\t31\t50\t10000\r\n22222222-2\t15\t1\t31\t50.5\t10000\r\n"
                    "33333333-3\t15\t1\t31\t40\t9999\r\n",
       {QString::fromUtf8("Línea 2: Reducción ('50.5') no puede tener decimales."),
        QString::fromUtf8("Línea 3: falta el imponible pactado o es muy pequeño ")},
       1},
      // "30.000" was a reduction of 30 %, "150.000" a payment of 150 pesos.
      {"miles con puntos",
       "11111111-1\t15\t1\t31\t30\t1.234.567\r\n22222222-2\t13\t1\t31\t\t500.000\r\n"
       "33333333-3\t15\t1\t31\t30.000\t500000\r\n22222222-2\t13\t1\t31\t\t20000\t80\t1.5\t150.000\r\n",
       {QString::fromUtf8("Línea 1: Imponible pactado ('1.234.567')") + kMiles,
        QString::fromUtf8("Línea 2: Imponible pactado ('500.000')") + kMiles,
        QString::fromUtf8("Línea 3: Reducción ('30.000')") + kMiles,
        QString::fromUtf8("Línea 4: Pago AFC ('150.000')") + kMiles},
       0},
      {"pactado bajo en suspension", "22222222-2\t13\t1\t31\t\t9999\r\n",
       {QString::fromUtf8("Línea 1: falta el imponible pactado o es muy pequeño ")}, 0},
      {"columna no numerica", "22222222-2\t13\t1\t31\t\t20000\t80\t1,5\r\n",
       {QString::fromUtf8("Línea 1: el valor '1,5' no es un número.")}, 0},
      {"solo LF", "11111111-1\t13\t1\t31\t\t0\n22222222-2\t13\t1\t31\t\t0\n",
       {QString::fromUtf8("El archivo no está grabado en formato PC, las lineas deben terminar con Carriage return y Line feed.")},
       0},
  };
  // Each case uses a fresh window. Every "Línea" message is answered Ok, so reading goes on past
  // errors, and Dlg().archivo is the file the import opens. Imported rows are the ones flagged
  // "I".
  for (const Caso& k : casos) {
    FrmMovPersonal f;
    Dlg().Limpia();
    Dlg().Regla(QString::fromUtf8("Línea"), MsgResult::Ok);
    Dlg().archivo = Archivo(QStringLiteral("l.txt"), k.contenido);
    f.ImportLey21227();
    QStringList vistos;
    for (const QString& t : Dlg().textos) vistos << t;
    EXPECT_EQ(vistos, k.mensajes) << k.nombre;
    int filas = 0;
    for (int r = kPrimeraFila; r < f.Grid->Rows(); ++r)
      if (T(f, r, CM_FLAG) == "I") ++filas;
    EXPECT_EQ(filas, k.filas) << k.nombre;
  }
  // What a line puts in the row: blue, new, nothing stored until Aceptar.
  FrmMovPersonal f;
  Dlg().Limpia();
  // The second line is c's code 13 without amounts; its row leaves Imponible and AFC empty.
  Dlg().archivo = Archivo(QStringLiteral("l.txt"), "22.222.222-2\t14\t1\t31/03/2025\t\t20000\t80\t1.5\t150000\r\n"
                                                    "33333333-3\t13\t2\t3\t\t0\r\n");
  f.ImportLey21227();
  EXPECT_TRUE(Dlg().textos.isEmpty()) << Dlg().textos.join('|').toStdString();
  const int r = Fila(f, b, 14);
  ASSERT_GE(r, kPrimeraFila);
  EXPECT_EQ(T(f, r, CM_EMPL), "Bravo Vera, Ana");
  // An imported row leaves its RUT cell empty and shows the AFC amount unformatted, as typed.
  EXPECT_EQ(T(f, r, CM_RUT), "");
  EXPECT_EQ(T(f, r, CM_TIPO), MovPersTipos[14].Nombre);
  EXPECT_EQ(T(f, r, CM_DESDE), "01/03/2025");
  EXPECT_EQ(T(f, r, CM_HASTA), "31/03/2025");
  EXPECT_EQ(T(f, r, CM_IMPON), "20.000");
  EXPECT_EQ(T(f, r, CM_PRENTA), "80");
  EXPECT_EQ(T(f, r, CM_PLANUF), "1,5");
  EXPECT_EQ(T(f, r, CM_AFC), "150000");
  EXPECT_EQ(T(f, r, CM_CONHASTA), "1");
  EXPECT_EQ(T(f, r, CM_FLAG), "I");
  const int r13 = Fila(f, c, 13);
  EXPECT_EQ(T(f, r13, CM_IMPON), "");
  EXPECT_EQ(T(f, r13, CM_AFC), "");
  f.Grid->FlxGrid()->SelectCell(r, CM_TIPO);
  EXPECT_EQ(f.Grid->FlxGrid()->CellForeColor(), VbColors::Blue);
  // The import alone stores nothing; the code-14 row reaches the table only through Aceptar.
  EXPECT_EQ(Cuenta("TipoMov=14"), 0);
  ASSERT_TRUE(f.Aceptar());
  EXPECT_EQ(Cuenta(QStringLiteral("TipoMov=14 AND idEmpl=%1 AND ImponPactado=20000 AND PagoAFC21227=150000").arg(b)), 1);
  // Cancel stops the reading; the rows added before stay.
  FrmMovPersonal g;
  Dlg().Limpia();
  Dlg().Regla(QString::fromUtf8("Línea"), MsgResult::Cancel);
  Dlg().archivo = Archivo(QStringLiteral("l.txt"), "11111111-1\t13\t1\t31\t\t0\r\n11111111-1\t12\t1\t31\t\t0\r\n"
                                                    "33333333-3\t15\t1\t31\t30\t20000\r\n");
  g.ImportLey21227();
  EXPECT_EQ(Dlg().textos.size(), 1);
  EXPECT_GE(Fila(g, a, 13), kPrimeraFila);
  EXPECT_EQ(Fila(g, c, 15), -1);
  // An employee the window's list does not offer (the private roll without
  // its right) is not found.
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=%1").arg(c));
  gVerRolPrivado = false;
  FrmMovPersonal p;
  Dlg().Limpia();
  Dlg().Regla(QString::fromUtf8("Línea"), MsgResult::Ok);
  Dlg().archivo = Archivo(QStringLiteral("l.txt"), "33333333-3\t13\t1\t31\t\t0\r\n");
  p.ImportLey21227();
  EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("Línea 1: el RUT '33333333-3' no existe en la empresa actual.")});
  // The right is restored for the February window that follows.
  gVerRolPrivado = true;
  // February 2021 has no 29th.
  ExecSql(conn(), "INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (1, 202102, 0)");
  FrmMovPersonal h(nullptr, 0, Dia(2021, 2, 1));
  Dlg().Limpia();
  Dlg().Regla(QString::fromUtf8("Línea"), MsgResult::Ok);
  Dlg().archivo = Archivo(QStringLiteral("l.txt"), "11111111-1\t13\t1\t29\t\t0\r\n");
  h.ImportLey21227();
  EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("Línea 1: el día '29' es inválido.")});
}

// The writing actions check the right themselves; a closed month refuses
// the deletion and the save.
TEST_P(MovPersonalVentanaTest, DerechosYMesCerrado) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  Mov(a, 2, Dia(2025, 3, 15), Dia(2025, 3, 15));
  // With 8 alone the save button is disabled and the print button enabled. Each of the four
  // writing actions still checks the right itself, so four messages appear.
  gPrivilegios = 8;
  {
    FrmMovPersonal f;
    EXPECT_FALSE(f.bt_Ok->isEnabled());
    EXPECT_TRUE(f.bt_Prt->isEnabled());
    f.Grid->FlxGrid()->SelectCell(kPrimeraFila, CM_EMPL);
    // A hand-set "U" gives Aceptar a change to try.
    f.Grid->SetTextMatrix(kPrimeraFila, CM_FLAG, "U");
    Dlg().Limpia();
    EXPECT_FALSE(f.Aceptar());
    EXPECT_FALSE(f.Eliminar());
    f.ImportLey21227();
    f.CausalFin();
    EXPECT_EQ(Dlg().textos, QStringList(4, QString::fromUtf8(kMsgSinPrivGrabar)));
  }
  gPrivilegios = 8 | 16;
  // In a closed month the delete and import buttons are disabled, and the actions refuse with
  // their own closed-month words.
  ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=%1").arg(kMes));
  FrmMovPersonal f;
  EXPECT_FALSE(f.bt_Del->isEnabled());
  EXPECT_FALSE(f.bt_Imp21227->isEnabled());
  f.Grid->FlxGrid()->SelectCell(kPrimeraFila, CM_EMPL);
  Dlg().Limpia();
  EXPECT_FALSE(f.Eliminar());
  // A hand-set "D" makes Aceptar attempt a deletion, which is refused, so the termination is still
  // stored.
  f.Grid->SetTextMatrix(kPrimeraFila, CM_FLAG, "D");
  EXPECT_FALSE(f.Aceptar());
  EXPECT_EQ(Dlg().textos, (QStringList{QString::fromUtf8("No puede eliminar los movimientos de personal de un mes cerrado."),
                                       QString::fromUtf8("No puede modificar los movimientos de personal de un mes cerrado.")}));
  EXPECT_EQ(Cuenta("TipoMov=2"), 1);
}

// "Ingreso Causal de Término...": a termination only; unsaved changes are
// saved first (on Yes); the cause editor opens on the month and employee.
TEST_P(MovPersonalVentanaTest, CausalDeTermino) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  Mov(a, 5, Dia(2025, 3, 3), Dia(2025, 3, 3));
  Mov(a, 2, Dia(2025, 3, 15), Dia(2025, 3, 15));
  FrmMovPersonal f;
  std::vector<std::pair<long, long>> abiertas;
  // Records each (month, employee) instead of opening the cause editor.
  f.AbreCausal = [&](long m, long e) {
    abiertas.emplace_back(m, e);
    return 2;
  };
  // A code-5 row is refused; only a termination row opens the editor.
  f.Grid->FlxGrid()->SelectCell(Fila(f, a, 5), CM_EMPL);
  Dlg().Limpia();
  f.CausalFin();
  EXPECT_EQ(Dlg().textos, QStringList{"Debe seleccionar un movimiento de tipo Finiquito/ Retiro."});
  f.Grid->FlxGrid()->SelectCell(Fila(f, a, 2), CM_EMPL);
  f.CausalFin();
  ASSERT_EQ(abiertas.size(), 1u);
  EXPECT_EQ(abiertas[0], std::make_pair(kMes, a));
  // With a change: No stops, Yes saves and then opens.
  ASSERT_TRUE(Tipea(f, Fila(f, a, 5), CM_HASTA, "04/03/2025"));
  f.Grid->FlxGrid()->SelectCell(Fila(f, a, 2), CM_EMPL);
  Dlg().Regla(QString::fromUtf8("Antes de continuar se debe grabar la información."), MsgResult::No);
  f.CausalFin();
  EXPECT_EQ(abiertas.size(), 1u);
  Dlg().Limpia();
  Dlg().Regla(QString::fromUtf8("Antes de continuar se debe grabar la información.\r\n¿ Desea continuar ?"), MsgResult::Yes);
  f.CausalFin();
  EXPECT_EQ(abiertas.size(), 2u);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Cuenta(QStringLiteral("TipoMov=5 AND Hasta=%1").arg(Dia(2025, 3, 4))), 1);
  // The real button opens the cause editor.
  FrmMovPersonal g;
  g.Grid->FlxGrid()->SelectCell(Fila(g, a, 2), CM_EMPL);
  QString abierta;
  QTimer t;
  // The timer polls every 20 ms for the modal window, records its object name and closes it, so
  // that click() returns.
  t.setInterval(20);
  QObject::connect(&t, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      abierta = w->objectName();
      w->close();
      t.stop();
    }
  });
  t.start();
  g.bt_Causal->click();
  t.stop();
  EXPECT_EQ(abierta, "FrmCausalFin");
}

// Printing on the recording surface and Ctrl+C's title lines.
TEST_P(MovPersonalVentanaTest, ImprimeYCopia) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  Mov(a, 1, Dia(2025, 3, 1), 0);
  FrmMovPersonal f;
  int kc = 'C';
  // The key is 'C' with 2 as the modifier mask, which the heading above calls Ctrl+C; the copied
  // text goes to the clipboard.
  f.Grid->gridKeys.onKeyDown(kc, 2);
  // The lines are split on CRLF: title, company, month, then the column headers at index 4 and the
  // first row.
  const QStringList lineas = QGuiApplication::clipboard()->text().split("\r\n");
  ASSERT_GE(lineas.size(), 6);
  EXPECT_EQ(lineas[0], "Movimiento de Personal (Previred)");
  EXPECT_EQ(lineas[1], "Comercial Sur Ltda");
  EXPECT_EQ(lineas[2], "Mes: \tMarzo 2025");
  EXPECT_TRUE(lineas[4].startsWith("Empleado\tRUT\tTipo Movimiento\tDesde\tHasta")) << lineas[4].toStdString();
  EXPECT_TRUE(lineas[5].startsWith("Alba Vera, Ana\t11.111.111-1\t")) << lineas[5].toStdString();
  // A recording surface replaces the printer, and the previous one is kept so it can be restored
  // before the assertions.
  auto rec = std::make_unique<RecordingSurface>();
  RecordingSurface* prt = rec.get();
  auto antes = SetPrinter(std::move(rec));
  // Both questions about a listing wider than the page are answered Yes.
  Dlg().Regla(QStringLiteral("El listado es más ancho"), MsgResult::Yes);
  Dlg().Regla(QStringLiteral("¿Desea mantener algunas columnas fijas"), MsgResult::Yes);
  // ImprimeEn returns more than 0 when it printed, and LastDoc holds what was drawn.
  EXPECT_GT(f.ImprimeEn(Printer()), 0);
  const PrtDoc doc = prt->LastDoc();
  SetPrinter(std::move(antes));
  QStringList textos;
  for (const PrtItem* it : RecordingSurface::Texts(doc)) textos << it->text;
  EXPECT_TRUE(textos.contains("Movimiento de Personal (Previred)"));
  EXPECT_TRUE(textos.contains("Marzo 2025"));
  EXPECT_TRUE(textos.join('|').contains(QString::fromUtf8("Contratación a plazo indefinido")));
}

TEST_P(MovPersonalVentanaTest, Captura) {
  if (IsSkipped()) return;
  // The test only saves a picture, so it is skipped without ZDR_SCREENSHOT_DIR, and the folder is
  // created when missing.
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  // A Law 21.227 row, a code-7 contract and a leave inside it, so the picture shows the extra
  // columns and a locked row.
  Mov(a, 15, Dia(2025, 3, 3), Dia(2025, 3, 20), "Reduc21227, ImponPactado, PlanUF21227", "0.3, 450000, 2.1");
  Mov(b, 7, Dia(2025, 3, 10), Dia(2025, 3, 31));
  Mov(b, 3, Dia(2025, 3, 12), Dia(2025, 3, 14));
  FrmMovPersonal f;
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/FrmMovPersonal.png"));
}

// Creates one run of the whole fixture for each database engine.
ZDR_INSTANTIATE_DB_ENGINES(MovPersonalVentanaTest);
}  // namespace
