// The daily attendance window: the daily-paid employees of the month, the
// count of Sundays and holidays, the day marks, the warnings and questions
// of typed days, the check, the save in one transaction with one row per
// employee-month, the rights, and a failed read. Both engines, by control
// name.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "PayrollTestSupport.h"
#include "SueldosTestSupport.h"
#include "Controls.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FrmAsistencia.h"
#include "GrabaTx.h"
#include "LstUtil.h"
#include "MesVentana.h"

namespace {
constexpr int A0 = 3;  // first data row, under the three heading rows

class AsistenciaTest : public SueldosTest {
 protected:
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = 16;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
  }
  // A daily-paid employee of the month with its agreed days.
  long Diario(const QString& rut, const QString& ap, int diasMes = 30, long mes = kMes) {
    const long e = NuevoEmp(rut, ap);
    Sueldo(e, QString(), QString(), mes);
    ExecSql(conn(), QStringLiteral("UPDATE Sueldos SET TSueldo=2, DiasMensuales=%1 WHERE idEmpl=%2").arg(diasMes).arg(e));
    return e;
  }
  void Festivo(int y, int m, int d) {
    ExecSql(conn(), QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(DiaSerial(y, m, d)));
  }
  void Resumen(long idEmpl, long mes = kMes) {
    ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(mes).arg(idEmpl));
  }
  long Resumenes(long idEmpl) { return Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(idEmpl)); }
  long Filas(long idEmpl) { return Scalar(QStringLiteral("SELECT Count(*) FROM AsistDiario WHERE idEmpl=%1").arg(idEmpl)); }
  long Col(const char* col, long idEmpl) {
    return Scalar(QStringLiteral("SELECT %1 FROM AsistDiario WHERE idEmpl=%2").arg(QString::fromLatin1(col)).arg(idEmpl));
  }
  static bool Tipea(FEd3Grid* g, int r, int c, const QString& t) {
    if (g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  }
  // The edit gesture on a day cell: it toggles without an editor.
  static void Marca(FrmAsistencia& f, int r, int dia) {
    EXPECT_EQ(f.Grid->EditCell(r, FrmAsistencia::ColDia(dia)), FEd3Grid::EditNone);
  }
  static QString T(FrmAsistencia& f, int r, int c) { return f.Grid->TextMatrix(r, c); }
  static int FilaDe(FrmAsistencia& f, long idEmpl) {
    for (int r = A0; r < f.Grid->Rows(); ++r)
      if (f.Grid->TextMatrix(r, CAS_IDEMPL) == QString::number(idEmpl)) return r;
    return -1;
  }
};

// Only daily-paid rows, private-roll ones only for a user with that right;
// the heading rows with the Sundays and holidays in red; the proposal of a
// row without attendance, which is not saved unless edited.
TEST_P(AsistenciaTest, EmpleadosDiariosYCabeceras) {
  if (IsSkipped()) return;
  Festivo(2025, 3, 5);   // a Wednesday
  Festivo(2025, 3, 16);  // a Sunday: counted once
  const long a = Diario("11111111", "Alba");
  const long z = Diario("33333333", "Zeta", 0);
  const long p = Diario("44444444", "Pino");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=%1").arg(p));
  const long m = NuevoEmp("22222222", "Mena");
  Sueldo(m, QString(), QString());
  for (bool ver : {false, true}) {
    gVerRolPrivado = ver;
    FrmAsistencia f;
    QList<long> ids;
    for (int r = A0; r < f.Grid->Rows(); ++r)
      if (!T(f, r, CAS_IDEMPL).isEmpty()) ids << T(f, r, CAS_IDEMPL).toLong();
    EXPECT_EQ(ids, ver ? (QList<long>{a, p, z}) : (QList<long>{a, z}));
  }
  FrmAsistencia f;
  EXPECT_EQ(f.windowTitle(), "Asistencia para sueldos diarios");
  EXPECT_EQ(f.DiasMes(), 31);
  EXPECT_EQ(f.CuentaMes(), 6);
  EXPECT_EQ(f.Grid->Cols(), CAS_DIA1 + 31);
  EXPECT_EQ(T(f, 2, CAS_EMPL), "Empleado");
  EXPECT_EQ(T(f, 0, CAS_FEST) + T(f, 1, CAS_FEST) + T(f, 2, CAS_FEST), "Domin.yFestiv.");
  FlexGrid* g = f.Grid->FlxGrid();
  struct Dia {
    int d;
    const char* letra;
    const char* decena;
    bool rojo;
  } dias[] = {{1, "S", "", false}, {2, "D", "", true}, {5, "M", "", true}, {10, "L", "1", false},
              {16, "D", "1", true}, {31, "L", "3", false}};
  for (const Dia& d : dias) {
    const int c = FrmAsistencia::ColDia(d.d);
    EXPECT_EQ(T(f, 0, c), QString::fromLatin1(d.letra)) << d.d;
    EXPECT_EQ(T(f, 1, c), QString::fromLatin1(d.decena)) << d.d;
    EXPECT_EQ(T(f, 2, c), QString::number(d.d % 10)) << d.d;
    for (int r = 0; r < 3; ++r) EXPECT_EQ(g->CellFore(r, c) == 255, d.rojo) << d.d;
  }
  const int ra = FilaDe(f, a);
  ASSERT_GE(ra, A0);
  EXPECT_EQ(T(f, ra, CAS_DIASMES), "30");
  EXPECT_EQ(T(f, ra, CAS_FEST), "6");
  EXPECT_EQ(T(f, ra, CAS_FESTCARGA), "6");
  EXPECT_TRUE(T(f, ra, CAS_TRAB).isEmpty());
  EXPECT_TRUE(T(f, ra, CAS_ID).isEmpty());
  EXPECT_TRUE(T(f, ra, CAS_FLAG).isEmpty());
  // No agreed days: a read-only row; filler rows too.
  const int rz = FilaDe(f, z);
  ASSERT_GE(rz, A0);
  EXPECT_EQ(f.Grid->EditCell(rz, CAS_TRAB), FEd3Grid::EditNone);
  EXPECT_EQ(f.Grid->EditCell(rz, FrmAsistencia::ColDia(3)), FEd3Grid::EditNone);
  EXPECT_TRUE(T(f, rz, FrmAsistencia::ColDia(3)).isEmpty());
  EXPECT_EQ(f.Grid->EditCell(f.Grid->Rows() - 1, CAS_TRAB), FEd3Grid::EditNone);
  // Ctrl+C: the caption, the company, the month and the cost centre, then
  // the three heading rows and the rows.
  int kc = Qt::Key_C;
  f.Grid->gridKeys.onKeyDown(kc, 2);
  const QStringList lineas = QGuiApplication::clipboard()->text().split("\r\n");
  ASSERT_GE(lineas.size(), 8);
  EXPECT_EQ(lineas.mid(0, 4), (QStringList{"Asistencia para sueldos diarios", "Comercial Sur Ltda", "Mes: \tMarzo 2025",
                                           "C. Costo: \t(todos)"}));
  EXPECT_TRUE(lineas[6].startsWith(QString::fromUtf8("Empleado\tRut\tLabor.\tFestiv.\tTrab.\t1\t2\t")));
  EXPECT_EQ(lineas[7], "Alba Vera, Ana\t11.111.111-1\t30\t6\t" + QString("\t").repeated(32));
  // Nothing edited: the closing question counts the missing rows; No saves nothing.
  Dlg().Regla(QStringLiteral("Falta ingresar los días trabajados"), MsgResult::No);
  EXPECT_TRUE(f.SaveGrid());
  EXPECT_EQ(Dlg().textos.last(), QString::fromUtf8("Falta ingresar los días trabajados de 3 empleados.\r\nPuede hacerlo "
                                                   "marcando cada día o ingresando el valor.\r\n¿ Desea ingresar los "
                                                   "datos faltantes ahora ?"));
  EXPECT_EQ(Scalar("SELECT Count(*) FROM AsistDiario"), 0);
}

// The Sundays and holidays within the employment dates: hire and
// termination inside the month, a holiday on a Sunday once, no holidays.
TEST_P(AsistenciaTest, CuentaDomingosYFestivos) {
  if (IsSkipped()) return;
  Festivo(2025, 3, 5);
  Festivo(2025, 3, 16);
  Festivo(2025, 4, 18);  // another month's holiday is not counted
  FrmAsistencia f;
  ASSERT_EQ(f.CuentaMes(), 6);
  struct Caso {
    long ingreso, termino;
    int cuenta;
  } casos[] = {
      {DiaSerial(2020, 3, 1), 0, 6},                       // the whole month
      {DiaSerial(2025, 3, 9), 0, 4},                       // hired on a Sunday: it counts
      {DiaSerial(2025, 3, 5), 0, 5},                       // hired on a holiday
      {DiaSerial(2020, 1, 1), DiaSerial(2025, 3, 31), 6},  // ends on the last day
      {DiaSerial(2020, 1, 1), DiaSerial(2025, 3, 16), 4},  // ends on the Sunday holiday
      {DiaSerial(2025, 3, 20), DiaSerial(2025, 3, 10), 0}, // hired after the end
      {DiaSerial(2020, 1, 1), 900, 6},                     // no termination date
      {DiaSerial(2025, 4, 10), 0, 6},                      // hired in a later month
  };
  for (const Caso& k : casos)
    EXPECT_EQ(f.CuentaDomFestivos(kMes, k.ingreso, k.termino), k.cuenta) << k.ingreso << " " << k.termino;
  ExecSql(conn(), QStringLiteral("DELETE FROM Festivos"));
  f.Buscar();
  EXPECT_EQ(f.CuentaMes(), 5);
  EXPECT_EQ(f.CuentaDomFestivos(kMes, DiaSerial(2025, 3, 5), 0), 4);
}

// Day marks: the days worked follow them, and the stored set has day d as
// bit d-1.
TEST_P(AsistenciaTest, MarcasDeDias) {
  if (IsSkipped()) return;
  const long a = Diario("11111111", "Alba"), b = Diario("22222222", "Bravo");
  {
    FrmAsistencia f;
    Marca(f, A0, 1);
    Marca(f, A0, 3);
    EXPECT_EQ(T(f, A0, FrmAsistencia::ColDia(1)), "x");
    EXPECT_EQ(T(f, A0, CAS_TRAB), "2");
    EXPECT_EQ(T(f, A0, CAS_FLAG), "I");
    // Typed days without marks: one mark makes them 1.
    ASSERT_TRUE(Tipea(f.Grid, A0 + 1, CAS_TRAB, "20"));
    Marca(f, A0 + 1, 4);
    EXPECT_EQ(T(f, A0 + 1, CAS_TRAB), "1");
    ASSERT_TRUE(f.SaveGrid());
  }
  EXPECT_EQ(Col("Diario", a), 5);
  EXPECT_EQ(Col("DiasTrab", a), 2);
  EXPECT_EQ(Col("DiasFest", a), 5);
  EXPECT_EQ(Col("Diario", b), 8);
  FrmAsistencia f;
  EXPECT_EQ(T(f, A0, FrmAsistencia::ColDia(3)), "x");
  EXPECT_TRUE(T(f, A0, FrmAsistencia::ColDia(2)).isEmpty());
  Marca(f, A0, 1);
  Marca(f, A0, 3);
  Marca(f, A0, 31);
  EXPECT_EQ(T(f, A0, CAS_TRAB), "1");
  EXPECT_EQ(T(f, A0, CAS_FLAG), "U");
  ASSERT_TRUE(f.SaveGrid());
  EXPECT_EQ(Col("Diario", a), 1073741824);
  EXPECT_EQ(Filas(a), 1);
}

// Typed days: the question when they differ from the marks, the warnings
// beyond 30 and beyond the agreed days, the loaded value back in an emptied
// Sundays cell, and the month's days at the check.
TEST_P(AsistenciaTest, DiasTipeados) {
  if (IsSkipped()) return;
  const long a = Diario("11111111", "Alba");
  const QString pregunta = QString::fromUtf8("La cantidad de días trabajados no calza con los días marcados como tales.\r\n"
                                             "¿ Desea quitar las marcas ?");
  {
    FrmAsistencia f;
    for (int d : {1, 2, 3}) Marca(f, A0, d);
    Dlg().Limpia();
    Dlg().Regla(pregunta, MsgResult::No);
    EXPECT_FALSE(Tipea(f.Grid, A0, CAS_TRAB, "5"));
    EXPECT_EQ(Dlg().textos, QStringList{pregunta});
    EXPECT_EQ(T(f, A0, CAS_TRAB), "3");
    EXPECT_EQ(T(f, A0, FrmAsistencia::ColDia(2)), "x");
    Dlg().Limpia();
    Dlg().Regla(pregunta, MsgResult::Yes);
    EXPECT_TRUE(Tipea(f.Grid, A0, CAS_TRAB, "5"));
    EXPECT_EQ(T(f, A0, CAS_TRAB), "5");
    for (int d : {1, 2, 3}) EXPECT_TRUE(T(f, A0, FrmAsistencia::ColDia(d)).isEmpty());
    // As many marks as days: no question.
    for (int d : {1, 2, 3}) Marca(f, A0, d);
    Dlg().Limpia();
    EXPECT_TRUE(Tipea(f.Grid, A0, CAS_TRAB, "3"));
    EXPECT_TRUE(Dlg().textos.isEmpty());
    // 31 with 30 agreed (marks off): both warnings, accepted; valid in a
    // 31-day month.
    for (int d : {1, 2, 3}) Marca(f, A0, d);
    Dlg().Limpia();
    EXPECT_TRUE(Tipea(f.Grid, A0, CAS_TRAB, "31"));
    EXPECT_EQ(Dlg().textos, (QStringList{QString::fromUtf8("La cantidad de días supera a los 30 para Alba Vera, Ana"),
                                         QString::fromUtf8("La cantidad de días supera a los 30 para Alba Vera, Ana, la "
                                                           "diferencia debería ser cancelada como Horas Extra.")}));
    EXPECT_TRUE(f.ValidaGrid());
    // The Sundays cell: emptied, it takes back its loaded value; beyond the
    // month's count the check refuses it.
    EXPECT_TRUE(Tipea(f.Grid, A0, CAS_FEST, "9"));
    EXPECT_TRUE(Tipea(f.Grid, A0, CAS_FEST, ""));
    EXPECT_EQ(T(f, A0, CAS_FEST), "5");
    ASSERT_TRUE(Tipea(f.Grid, A0, CAS_FEST, "6"));
    Dlg().Limpia();
    EXPECT_FALSE(f.ValidaGrid());
    EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("La cantidad de días domingos y festivos es inválida.")});
    EXPECT_EQ(f.Grid->Col(), CAS_FEST);
    f.Grid->SetTextMatrix(A0, CAS_FEST, "");
    Dlg().Limpia();
    EXPECT_FALSE(f.ValidaGrid());
    EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("Falta ingresar los días domingo o festivos que le correspondan "
                                                          "para el cálculo de la semana corrida.")});
  }
  // In a 30-day month 31 days worked are refused at the check.
  Mes(202504, false, 0);
  Sueldo(a, QString(), QString(), 202504);
  ExecSql(conn(), QStringLiteral("UPDATE Sueldos SET TSueldo=2 WHERE idEmpl=%1").arg(a));
  ExecSql(conn(), QStringLiteral("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES "
                                 "(202504, %1, 1, 20, 3, 0)")
                      .arg(a));
  FrmAsistencia f;
  LstSelItemData(f.cb_Mes, 4);
  f.Buscar();
  ASSERT_EQ(f.DiasMes(), 30);
  EXPECT_EQ(T(f, A0, CAS_FEST), "3");
  EXPECT_TRUE(Tipea(f.Grid, A0, CAS_FEST, ""));
  EXPECT_EQ(T(f, A0, CAS_FEST), "3");
  Dlg().Limpia();
  EXPECT_TRUE(Tipea(f.Grid, A0, CAS_TRAB, "31"));
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveGrid());
  EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("La cantidad de días trabajados es inválida.")});
  EXPECT_EQ(f.Grid->Row(), A0);
  EXPECT_EQ(f.Grid->Col(), CAS_TRAB);
  EXPECT_EQ(Col("DiasTrab", a), 20);
}

// The save: one transaction with the payslips; a row of the employee-month
// another workstation stored meanwhile refuses the whole save with the
// stale-row message (its values stay, the typed ones stay on screen); after
// a new search the row is changed; a failing statement leaves everything as
// it was and the window open.
TEST_P(AsistenciaTest, GrabarUnaFilaPorEmpleadoMes) {
  if (IsSkipped()) return;
  const long a = Diario("11111111", "Alba"), b = Diario("22222222", "Bravo");
  Resumen(a);
  Resumen(b);
  const QString rechazo = QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.\r\n") + MsgFilaModificada();
  {
    FrmAsistencia f;
    ASSERT_TRUE(Tipea(f.Grid, A0, CAS_TRAB, "20"));
    ASSERT_EQ(T(f, A0, CAS_FLAG), "I");
    // Meanwhile another workstation stores Alba's month.
    ExecSql(openSecond(), QStringLiteral("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES "
                                   "(%1, %2, 1, 1, 1, 0)")
                        .arg(kMes)
                        .arg(a));
    Dlg().Limpia();
    Dlg().Regla(QStringLiteral("Falta ingresar"), MsgResult::No);
    EXPECT_FALSE(f.SaveGrid());
    EXPECT_TRUE(Dlg().textos.contains(rechazo)) << Dlg().textos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Filas(a), 1);
    EXPECT_EQ(Col("DiasTrab", a), 1);
    EXPECT_EQ(Resumenes(a), 1);
    EXPECT_EQ(T(f, A0, CAS_FLAG), "I");
    EXPECT_EQ(T(f, A0, CAS_TRAB), "20");
  }
  {
    // A new search shows the other's row, which the save then changes.
    FrmAsistencia f;
    ASSERT_EQ(T(f, A0, CAS_TRAB), "1");
    ASSERT_TRUE(Tipea(f.Grid, A0, CAS_TRAB, "20"));
    ASSERT_EQ(T(f, A0, CAS_FLAG), "U");
    Dlg().Limpia();
    Dlg().Regla(QStringLiteral("Falta ingresar"), MsgResult::No);
    ASSERT_TRUE(f.SaveGrid());
    EXPECT_EQ(Filas(a), 1);
    EXPECT_EQ(Col("DiasTrab", a), 20);
    EXPECT_EQ(Resumenes(a), 0);
    EXPECT_EQ(Resumenes(b), 1);  // Bravo's row was not edited
    EXPECT_EQ(Filas(b), 0);
    EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("ATENCIÓN")));
  }
  Resumen(a);
  FrmAsistencia f;
  ASSERT_TRUE(Tipea(f.Grid, A0, CAS_TRAB, "21"));
  ASSERT_TRUE(Tipea(f.Grid, A0 + 1, CAS_TRAB, "18"));
  ASSERT_EQ(T(f, A0, CAS_FLAG), "U");
  RechazaInsert(QStringLiteral("AsistDiario"), isPg());
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveGrid());
  EXPECT_TRUE(Dlg().Vio("No se pudieron grabar los cambios; no se guardó ninguno."));
  EXPECT_EQ(Col("DiasTrab", a), 20);
  EXPECT_EQ(Filas(b), 0);
  EXPECT_EQ(Resumenes(a), 1);
  EXPECT_EQ(Resumenes(b), 1);
  EXPECT_EQ(T(f, A0 + 1, CAS_FLAG), "I");
  EXPECT_EQ(T(f, A0 + 1, CAS_TRAB), "18");
}

// Two workstations save the same new employee-month at the same instant:
// the other's insert is not committed yet when this save inserts. The key
// makes this save wait for it and then refuse, instead of both inserting.
TEST_P(AsistenciaTest, DosGrabacionesAlMismoInstante) {
  if (IsSkipped()) return;
  const long a = Diario("11111111", "Alba");
  FrmAsistencia f;
  ASSERT_TRUE(Tipea(f.Grid, A0, CAS_TRAB, "20"));
  ASSERT_EQ(T(f, A0, CAS_FLAG), "I");
  std::atomic<bool> insertada{false}, fin{false};
  // The other workstation: a connection of its own thread, which commits a
  // moment after this save has begun.
  std::thread otra([&] {
    DbConn c = openSecond();
    if (c) {
      QSqlQuery q(c->Database());
      q.exec(isPg() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
      q.exec(QStringLiteral("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES "
                            "(%1, %2, 1, 1, 1, 0)")
                 .arg(kMes)
                 .arg(a));
      insertada = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      q.exec(QStringLiteral("COMMIT"));
      while (!fin) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      c->Close();
    }
    insertada = true;
  });
  while (!insertada) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Dlg().Limpia();
  Dlg().Regla(QStringLiteral("Falta ingresar"), MsgResult::No);
  const bool grabo = f.SaveGrid();
  fin = true;
  otra.join();
  EXPECT_FALSE(grabo);
  EXPECT_TRUE(Dlg().textos.contains(QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.\r\n") +
                                    MsgFilaModificada()))
      << Dlg().textos.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(Filas(a), 1);
  EXPECT_EQ(Col("DiasTrab", a), 1);
}

// Rights and states in the actions: without privilege 16, in a closed month,
// and after the month box changed without a search.
TEST_P(AsistenciaTest, DerechosYMesBuscado) {
  if (IsSkipped()) return;
  const long a = Diario("11111111", "Alba");
  Mes(202504, false, 1);  // April closed
  Sueldo(a, QString(), QString(), 202504);
  ExecSql(conn(), QStringLiteral("UPDATE Sueldos SET TSueldo=2 WHERE idEmpl=%1").arg(a));
  {
    FrmAsistencia f;
    EXPECT_TRUE(f.bt_Ok->isEnabled());
    EXPECT_FALSE(f.bt_Buscar->isEnabled());
    ASSERT_TRUE(Tipea(f.Grid, A0, CAS_TRAB, "20"));
    // Another month chosen: the rows are still March's and cannot be saved.
    LstSelItemData(f.cb_Mes, 4);
    f.Ventana().CambioFiltro();
    EXPECT_TRUE(f.bt_Buscar->isEnabled());
    EXPECT_FALSE(f.bt_Ok->isEnabled());
    EXPECT_TRUE(f.Grid->ReadOnly());
    Dlg().Limpia();
    EXPECT_FALSE(f.SaveGrid());
    EXPECT_EQ(Scalar("SELECT Count(*) FROM AsistDiario"), 0);
    // April searched: closed, nothing may be written.
    f.Buscar();
    EXPECT_TRUE(f.Frame().MesCerrado);
    EXPECT_FALSE(f.bt_Ok->isEnabled());
    EXPECT_TRUE(f.Grid->ReadOnly());
    f.Grid->SetTextMatrix(A0, CAS_TRAB, "20");
    f.Grid->SetTextMatrix(A0, CAS_FLAG, "I");
    EXPECT_FALSE(f.SaveGrid());
    EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("No puede modificar la asistencia, porque el período está cerrado.")});
    EXPECT_EQ(Scalar("SELECT Count(*) FROM AsistDiario"), 0);
  }
  gPrivilegios = 8;
  FrmAsistencia f;
  EXPECT_FALSE(f.bt_Ok->isEnabled());
  EXPECT_TRUE(f.Grid->ReadOnly());
  EXPECT_TRUE(f.bt_Cancel->isEnabled());
  f.Grid->SetTextMatrix(A0, CAS_TRAB, "20");
  f.Grid->SetTextMatrix(A0, CAS_FLAG, "I");
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveGrid());
  EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8(kMsgSinPrivGrabar)});
  EXPECT_EQ(Scalar("SELECT Count(*) FROM AsistDiario"), 0);
}

// A read that fails (the holidays or the employees) shows and proposes
// nothing; the window stays usable.
TEST_P(AsistenciaTest, LecturaFallida) {
  if (IsSkipped()) return;
  for (const char* tabla : {"AsistDiario", "Festivos"}) {
    SCOPED_TRACE(tabla);
    Diario(QString::number(11111111 + (tabla[0] == 'F' ? 0 : 1)), QStringLiteral("Alba"));
    ExecSql(conn(), QStringLiteral("DROP TABLE ") + QString::fromLatin1(tabla));
    Dlg().Limpia();
    FrmAsistencia f;
    EXPECT_FALSE(Dlg().textos.isEmpty());  // the read's own message
    EXPECT_TRUE(T(f, A0, CAS_IDEMPL).isEmpty());
    EXPECT_TRUE(T(f, A0, CAS_FEST).isEmpty());
    EXPECT_EQ(f.CuentaMes(), tabla[0] == 'F' ? 0 : 5);
    EXPECT_TRUE(f.bt_Cancel->isEnabled());
    Dlg().Limpia();
    EXPECT_TRUE(f.SaveGrid());
    EXPECT_TRUE(Dlg().textos.isEmpty());
  }
}

TEST_P(AsistenciaTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  Festivo(2025, 3, 5);
  const long a = Diario("11111111", "Alba"), b = Diario("22222222", "Bravo", 22);
  Diario("33333333", "Cruz", 20);
  ExecSql(conn(), QStringLiteral("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES "
                                 "(%1, %2, 1, 3, 6, 21)")
                      .arg(kMes)
                      .arg(a));
  (void)b;
  FrmAsistencia f;
  ASSERT_TRUE(Tipea(f.Grid, A0 + 1, CAS_TRAB, "18"));
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/FrmAsistencia.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(AsistenciaTest);
}  // namespace
