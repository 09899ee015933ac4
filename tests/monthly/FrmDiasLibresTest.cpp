// The days-not-worked window: the proposed working days, the cell limits,
// the check before saving, the Previred movements kept beside the rows, the
// save in one transaction with the stale payslips and the rights, and the
// vacation balance of the certificate. Both engines, driven by control name.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "SueldosTestSupport.h"
#include "CamposDoc.h"
#include "DocRtf.h"
#include "TestSupport.h"
#include <QTemporaryDir>
#include "FechaTxt.h"
#include "Fechas.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "FrmDiasLibres.h"
#include "GrabaTx.h"
#include "LstUtil.h"
#include "MesVentana.h"
#include "SisListas.h"

namespace {
constexpr int F0DiasLibres = 1;  // first data row

class DiasLibresTest : public SueldosTest {
 protected:
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    FillListasValor();
    gPrivilegios = 16;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
    gEmprOpciones.DescVacMovCol = 0;
  }
  long Emp(const QString& rut, const QString& ap) {
    const long e = NuevoEmp(rut, ap);
    Sueldo(e, QString(), QString());
    return e;
  }
  long Dias(long idEmpl, int dia, double n, double hab, int tipo, int ano = 0, long idMov = 0, long mes = kMes) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO DiasLibres (idEmpresa, AnoMes, idEmpl, DiaInicio, nDias, nHabiles, "
                                         "nHoras, Tipo, Ano, IdMovPersonal) VALUES (1, %1, %2, %3, %4, %5, 0, %6, %7, %8)")
                              .arg(mes)
                              .arg(idEmpl)
                              .arg(dia)
                              .arg(StrNumPunto(n))
                              .arg(StrNumPunto(hab))
                              .arg(tipo)
                              .arg(ano)
                              .arg(idMov),
                          "idDia");
  }
  static bool Tipea(FrmDiasLibres& f, int r, int c, const QString& t) {
    if (f.Grid->EditCell(r, c) != FEd3Grid::EditText) return false;
    f.Grid->EditBox()->SetText(t);
    return f.Grid->CommitEdit();
  }
  static bool Elige(FrmDiasLibres& f, int r, int c, long data) {
    if (f.Grid->EditCell(r, c) != FEd3Grid::EditList) return false;
    f.Grid->EditListBox()->setCurrentIndex(LstFindItemData(f.Grid->EditListBox(), data));
    return f.Grid->CommitEdit();
  }
  // A new row typed as a user does: employee, start day, days, kind.
  static void Fila(FrmDiasLibres& f, int r, long e, const QString& dia, const QString& dias, int tipo) {
    ASSERT_TRUE(Elige(f, r, DL_EMPL, e));
    ASSERT_TRUE(Tipea(f, r, DL_DIAINI, dia));
    ASSERT_TRUE(Tipea(f, r, DL_NDIAS, dias));
    ASSERT_TRUE(Elige(f, r, DL_TIPO, tipo));
  }
  static QString T(FrmDiasLibres& f, int r, int c) { return f.Grid->TextMatrix(r, c); }
  void Festivo(int y, int m, int d) {
    ExecSql(conn(), QStringLiteral("INSERT INTO Festivos (Fecha) VALUES (%1)").arg(Dia(y, m, d)));
  }
  QString Movs() {
    RsPtr rs = OpenRs(conn(), "SELECT idMovPersonal, TipoMov, Desde, Hasta FROM MovPersonal ORDER BY idMovPersonal");
    QStringList out;
    for (; rs && !rs->Eof(); rs->MoveNext())
      out << QStringLiteral("%1:%2:%3-%4")
                 .arg(FldVal(rs, 0).toLongLong())
                 .arg(FldVal(rs, 1).toLongLong())
                 .arg(FldVal(rs, 2).toLongLong() - Dia(2025, 2, 28))
                 .arg(FldVal(rs, 3).toLongLong() - Dia(2025, 2, 28));
    CloseRs(rs);
    return out.join(' ');
  }
  long MovDe(long idDia) { return Scalar(QStringLiteral("SELECT IdMovPersonal FROM DiasLibres WHERE idDia=%1").arg(idDia)); }
};

// The working days proposed from Monday 3 March: Monday to Friday less the
// holidays; a fraction of a day counts after the whole days.
TEST_P(DiasLibresTest, HabilesPropuestos) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  struct Caso {
    const char *dias, *habiles;
    bool festivo;
  } casos[] = {{"5", "5", false}, {"5", "4", true}, {"1,2", "1,2", false}, {"1,7", "2,7", false}};
  for (const Caso& k : casos) {
    ExecSql(conn(), "DELETE FROM Festivos");
    if (k.festivo) Festivo(2025, 3, 5);
    FrmDiasLibres f;
    ASSERT_TRUE(Elige(f, F0DiasLibres, DL_EMPL, a));
    ASSERT_TRUE(Tipea(f, F0DiasLibres, DL_DIAINI, "3"));
    ASSERT_TRUE(Tipea(f, F0DiasLibres, DL_NDIAS, k.dias));
    EXPECT_EQ(T(f, F0DiasLibres, DL_HABILES), k.habiles) << k.dias << " " << k.festivo;
  }
  // Typed working days stay when the days change; a blank cell recomputes
  // them, and they stay fixed from then on.
  ExecSql(conn(), "DELETE FROM Festivos");
  FrmDiasLibres f;
  ASSERT_TRUE(Elige(f, F0DiasLibres, DL_EMPL, a));
  ASSERT_TRUE(Tipea(f, F0DiasLibres, DL_DIAINI, "3"));
  ASSERT_TRUE(Tipea(f, F0DiasLibres, DL_NDIAS, "5"));
  Dlg().Limpia();
  ASSERT_TRUE(Tipea(f, F0DiasLibres, DL_HABILES, "3"));
  EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("Los días hábiles sólo se usan en el cálculo de vacaciones.")});
  ASSERT_TRUE(Tipea(f, F0DiasLibres, DL_NDIAS, "7"));
  ASSERT_TRUE(Tipea(f, F0DiasLibres, DL_DIAINI, "4"));
  EXPECT_EQ(T(f, F0DiasLibres, DL_HABILES), "3");
  ASSERT_TRUE(Tipea(f, F0DiasLibres, DL_HABILES, ""));
  EXPECT_EQ(T(f, F0DiasLibres, DL_HABILES), "5");  // Tuesday 4 to Monday 10
  ASSERT_TRUE(Tipea(f, F0DiasLibres, DL_NDIAS, "2"));
  EXPECT_EQ(T(f, F0DiasLibres, DL_HABILES), "5");
  // A stored row keeps its working days.
  Dias(a, 3, 5, 4, 1, 2025);
  FrmDiasLibres g;
  ASSERT_TRUE(Tipea(g, F0DiasLibres, DL_NDIAS, "2"));
  EXPECT_EQ(T(g, F0DiasLibres, DL_HABILES), "4");
}

// Days and hours beyond their limits, and the month's own length.
TEST_P(DiasLibresTest, LimitesDeLasCeldas) {
  if (IsSkipped()) return;
  Mes(202504, false, 0);
  const long a = Emp("11111111", "Alba");
  const QString mesDias = QString::fromUtf8("Atención\r\nLa cantidad de días no corresponde a la cantidad de días del mes.");
  struct Caso {
    int mes;
    int col;
    const char* valor;
    bool toma;
    QString aviso;
  } casos[] = {
      {3, DL_HORAS, "25", false, QString::fromUtf8("Atención\r\nLa cantidad de horas no puede ser más de 24.")},
      {3, DL_HORAS, "24", true, QString()},
      {3, DL_NDIAS, "32", false, mesDias},
      {3, DL_NDIAS, "31", true, QString()},
      {4, DL_NDIAS, "31", true, mesDias},
  };
  for (const Caso& k : casos) {
    FrmDiasLibres f(nullptr, 0, k.mes, 2025);
    ASSERT_EQ(f.DiasMes(), k.mes == 4 ? 30 : 31);
    ASSERT_TRUE(Elige(f, F0DiasLibres, DL_EMPL, a));
    ASSERT_TRUE(Tipea(f, F0DiasLibres, DL_DIAINI, "1"));
    ASSERT_TRUE(Tipea(f, F0DiasLibres, DL_NDIAS, "1"));
    Dlg().Limpia();
    EXPECT_EQ(Tipea(f, F0DiasLibres, k.col, k.valor), k.toma) << k.valor;
    EXPECT_EQ(T(f, F0DiasLibres, k.col), k.toma ? k.valor : k.col == DL_HORAS ? "" : "1") << k.valor;
    EXPECT_EQ(Dlg().textos, k.aviso.isEmpty() ? QStringList() : QStringList{k.aviso}) << k.valor;
  }
}

// Each check before saving, its message and its cell.
TEST_P(DiasLibresTest, ChequeoAntesDeGrabar) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  const int hoy = QDate::currentDate().year();
  gFechaServidor = 0;
  struct Caso {
    const char *dia, *dias, *habiles, *horas;
    int tipo;
    int ano;
    const char* msg;  // nullptr: passes
    int col;
  } casos[] = {
      {"0", "2", "2", "0", 1, hoy, "Fila 1: Debe ingresar el día de inicio de los días.", 0},
      {"3", "0", "0", "0", 1, hoy, "Fila 1: Debe ingresar la cantidad de días en el mes.", DL_NDIAS},
      {"3", "0", "0", "4", 4, 0, nullptr, 0},
      {"32", "1", "1", "0", 1, hoy, "Fila 1: El día de inicio no es válido", DL_DIAINI},
      {"30", "3", "1", "0", 1, hoy, "Fila 1: La cantidad de días supera el número de días el mes.", DL_NDIAS},
      {"3", "2", "3", "0", 1, hoy, "Fila 1: La cantidad de días no puede ser menor que los días hábiles.", DL_NDIAS},
      {"3", "2", "2", "0", 0, hoy, "Fila 1: Debe seleccionar un Tipo", DL_TIPO},
      {"3", "2", "2", "0", 1, hoy - 11, "Fila 1: El año de vacaciones asociado es inválido.", DL_ANO},
      {"3", "2", "2", "0", 1, hoy + 10, nullptr, 0},
  };
  FrmDiasLibres f;
  ASSERT_TRUE(Elige(f, F0DiasLibres, DL_EMPL, a));
  for (const Caso& k : casos) {
    f.Grid->SetTextMatrix(F0DiasLibres, DL_DIAINI, k.dia);
    f.Grid->SetTextMatrix(F0DiasLibres, DL_NDIAS, k.dias);
    f.Grid->SetTextMatrix(F0DiasLibres, DL_HABILES, k.habiles);
    f.Grid->SetTextMatrix(F0DiasLibres, DL_HORAS, k.horas);
    f.Grid->SetTextMatrix(F0DiasLibres, DL_TIPOCOD, QString::number(k.tipo));
    f.Grid->SetTextMatrix(F0DiasLibres, DL_ANO, QString::number(k.ano));
    f.Grid->FlxGrid()->SelectCell(F0DiasLibres + 2, 0);
    Dlg().Limpia();
    EXPECT_EQ(f.ValidaGrid(), k.msg == nullptr) << k.dia << "/" << k.dias;
    if (!k.msg) continue;
    EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8(k.msg)});
    EXPECT_EQ(f.Grid->Row(), F0DiasLibres) << k.msg;
    if (k.col) EXPECT_EQ(f.Grid->Col(), k.col) << k.msg;
  }
  // A vacation without its year: said, and the check goes on.
  f.Grid->SetTextMatrix(F0DiasLibres, DL_ANO, QString());
  Dlg().Limpia();
  EXPECT_TRUE(f.ValidaGrid());
  EXPECT_EQ(Dlg().textos,
            QStringList{QString::fromUtf8("Fila 1: Falta ingresar el año al que deberían ser inputadas estas vacaciones.")});
  // One employee's rows beyond the month: the question, at the second row.
  Fila(f, F0DiasLibres + 1, a, "1", "30", 5);
  for (int resp : {MsgResult::No, MsgResult::Yes}) {
    Dlg().Limpia();
    Dlg().Regla(QStringLiteral("Fila 2: La cantidad total de días de "), resp);
    EXPECT_EQ(f.ValidaGrid(), resp == MsgResult::Yes);
    EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("Fila 2: La cantidad total de días de Alba Vera, Ana, supera el número de "
                                            "días el mes.\r\n¿ Desea continuar ?")));
  }
}

// The movement of each kind: none for vacations and paid permits; an
// unpaid permit or an absence from its start over its whole days. A change
// of kind rewrites or removes it; deleting the row deletes it and logs.
TEST_P(DiasLibresTest, MovimientosDePrevired) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  {
    FrmDiasLibres f;
    Fila(f, F0DiasLibres, a, "10", "3", 6);
    Fila(f, F0DiasLibres + 1, b, "3", "2", 1);
    Fila(f, F0DiasLibres + 2, b, "17", "1", 5);
    ASSERT_TRUE(f.SaveGrid());
  }
  const long m = Scalar("SELECT idMovPersonal FROM MovPersonal");
  EXPECT_EQ(Movs(), QStringLiteral("%1:11:10-12").arg(m));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT IdMovPersonal FROM DiasLibres WHERE idEmpl=%1 AND Tipo=6").arg(a)), m);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DiasLibres WHERE idEmpl=%1 AND IdMovPersonal=0").arg(b)), 2);
  const long dia = Scalar(QStringLiteral("SELECT idDia FROM DiasLibres WHERE idEmpl=%1").arg(a));
  // 6 -> 4: the same movement, code 4; 4 -> 1: gone.
  for (int tipo : {4, 1}) {
    FrmDiasLibres f(nullptr, a, 3, 2025);
    ASSERT_TRUE(Elige(f, F0DiasLibres, DL_TIPO, tipo));
    ASSERT_TRUE(f.SaveGrid());
    EXPECT_EQ(Movs(), tipo == 4 ? QStringLiteral("%1:4:10-12").arg(m) : QString()) << tipo;
    EXPECT_EQ(MovDe(dia), tipo == 4 ? m : 0) << tipo;
  }
  // A new unpaid permit, then its deletion with the log line.
  const QString appPath = gAppPath;
  gAppPath = tmp_.path();
  QDir(tmp_.path()).mkpath(QStringLiteral("Log"));
  {
    FrmDiasLibres f(nullptr, b, 3, 2025);
    Fila(f, F0DiasLibres + 2, b, "24", "2", 4);
    ASSERT_TRUE(f.SaveGrid());
  }
  ASSERT_EQ(Scalar("SELECT Count(*) FROM MovPersonal WHERE TipoMov=4"), 1);
  {
    FrmDiasLibres f(nullptr, b, 3, 2025);
    ASSERT_EQ(T(f, F0DiasLibres + 2, DL_TIPO), "Permiso sin sueldo");
    f.Grid->FlxGrid()->SelectCell(F0DiasLibres + 2, DL_DIAINI);
    Dlg().Regla(QString::fromUtf8("¿ Está seguro de eliminar los días libres seleccionados ?"), MsgResult::Yes);
    ASSERT_TRUE(f.Ventana().Elimina());
    ASSERT_TRUE(f.SaveGrid());
  }
  gAppPath = appPath;
  EXPECT_EQ(Scalar("SELECT Count(*) FROM MovPersonal"), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DiasLibres WHERE idEmpl=%1").arg(b)), 2);
  QFile log(QDir(tmp_.path()).filePath(QStringLiteral("Log/ZDR%1.log").arg(QDate::currentDate().toString("yyyyMM"))));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QString::fromUtf8("Elimina Permiso sin sueldo: Bravo Vera, Ana, días 2/2")));
}

// Two rows of the same dates share one movement: deleting one keeps it for
// the other.
TEST_P(DiasLibresTest, MovimientoCompartido) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  {
    FrmDiasLibres f;
    Fila(f, F0DiasLibres, a, "10", "1", 6);
    Fila(f, F0DiasLibres + 1, a, "10", "1", 6);
    Dlg().Regla(QStringLiteral("Fila"), MsgResult::Yes);
    ASSERT_TRUE(f.SaveGrid());
  }
  ASSERT_EQ(Scalar("SELECT Count(*) FROM MovPersonal"), 1);
  ASSERT_EQ(Scalar("SELECT Count(DISTINCT IdMovPersonal) FROM DiasLibres"), 1);
  for (long quedan : {1, 0}) {
    FrmDiasLibres f;
    f.Grid->FlxGrid()->SelectCell(F0DiasLibres, DL_DIAINI);
    Dlg().Regla(QString::fromUtf8("¿ Está seguro"), MsgResult::Yes);
    ASSERT_TRUE(f.Ventana().Elimina());
    ASSERT_TRUE(f.SaveGrid());
    EXPECT_EQ(Scalar("SELECT Count(*) FROM MovPersonal"), quedan);
  }
}

// The save: every row's payslip goes, vacations too; a failing statement
// changes nothing and keeps the window; the rights and the closed month in
// the actions.
TEST_P(DiasLibresTest, GrabarFallaYDerechos) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(kMes).arg(a));
  {
    FrmDiasLibres f;
    Fila(f, F0DiasLibres, a, "3", "5", 1);
    ASSERT_TRUE(Tipea(f, F0DiasLibres, DL_ANO, "2025"));
    ASSERT_TRUE(f.SaveGrid());
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(a)), 0);
  const long db = Dias(b, 20, 2, 2, 4);
  {
    FrmDiasLibres f;
    ASSERT_EQ(T(f, F0DiasLibres + 1, DL_ID), QString::number(db));
    ASSERT_TRUE(Tipea(f, F0DiasLibres, DL_NDIAS, "6"));
    ASSERT_TRUE(Tipea(f, F0DiasLibres + 1, DL_NDIAS, "3"));
    ExecSql(conn(), QStringLiteral("DELETE FROM DiasLibres WHERE idDia=%1").arg(db));
    Dlg().Limpia();
    EXPECT_FALSE(f.SaveGrid());
    EXPECT_TRUE(Dlg().Vio("No se pudieron grabar los cambios; no se guardó ninguno."));
    EXPECT_EQ(T(f, F0DiasLibres, DL_NDIAS), "6");
    EXPECT_EQ(f.Frame().Flag(F0DiasLibres), "U");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT nDias FROM DiasLibres WHERE idEmpl=%1").arg(a)), 5);
    EXPECT_EQ(Scalar("SELECT Count(*) FROM MovPersonal"), 0);
  }
  // Without privilege 16: Aceptar, the delete and the certificate's save.
  gPrivilegios = 8;
  {
    FrmDiasLibres f;
    f.Grid->SetTextMatrix(F0DiasLibres, DL_FLAG, "U");
    f.Grid->FlxGrid()->SelectCell(F0DiasLibres, DL_DIAINI);
    Dlg().Limpia();
    EXPECT_FALSE(f.SaveGrid());
    f.Ventana().Elimina();
    f.cb_Mes->setEnabled(false);  // a change not saved yet
    Dlg().Regla(QStringLiteral("Para el saldo posterior"), MsgResult::No);
    Dlg().Regla(QStringLiteral("Antes de generar"), MsgResult::Yes);
    f.CertVacaciones();
    EXPECT_EQ(Dlg().textos.filter(QString::fromUtf8(kMsgSinPrivGrabar)).size(), 3);
    EXPECT_FALSE(f.bt_CertVacaciones->isEnabled());
  }
  // A closed month: neither Aceptar nor "&Eliminar" write.
  gPrivilegios = 16;
  ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=%1").arg(kMes));
  {
    FrmDiasLibres f;
    ASSERT_TRUE(f.Frame().MesCerrado);
    f.Grid->FlxGrid()->SelectCell(F0DiasLibres, DL_DIAINI);
    Dlg().Limpia();
    EXPECT_FALSE(f.Ventana().Elimina());
    f.Grid->SetTextMatrix(F0DiasLibres, DL_FLAG, "D");
    EXPECT_FALSE(f.SaveGrid());
    EXPECT_EQ(Dlg().textos.size(), 2);
    EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("No puede modificar días no trabajados")));
  }
  EXPECT_EQ(Scalar("SELECT Count(*) FROM DiasLibres"), 1);
}

// The vacation balance on a date: accrual from the hire date (or the
// recognised date), progressive days, days taken before and recorded.
TEST_P(DiasLibresTest, SaldoDeVacaciones) {
  if (IsSkipped()) return;
  struct Caso {
    const char* nombre;
    long fIngreso, fRec, fTermino;
    int anosPrev, ajProg, base;
    double vacaUsadas;
    bool conVacaciones;  // 8 working days of vacation from 3 March 2025
    long fecha;
    double saldo;
    bool aviso;
  } casos[] = {
      {"menos de un mes", Dia(2025, 3, 10), 0, 0, 0, 0, 15, 0, false, Dia(2025, 4, 8), 0, false},
      // The day of the balance is a day served: 1 March 2020 to 28 February
      // 2025 is five whole years.
      {"progresivo", Dia(2020, 3, 1), 0, 0, 8, 0, 15, 0, false, Dia(2025, 2, 28), 76, false},
      {"progresivo ajustado", Dia(2020, 3, 1), 0, 0, 8, 1, 15, 0, false, Dia(2025, 2, 28), 75, false},
      {"ajuste mayor", Dia(2020, 3, 1), 0, 0, 8, 3, 15, 0, false, Dia(2025, 2, 28), 75, false},
      {"base 10", Dia(2024, 3, 1), 0, 0, 0, 0, 10, 0, false, Dia(2025, 2, 28), 15, false},
      // Terminated on 31 August 2024: six whole months, 7.5.
      {"finiquitado", Dia(2024, 3, 1), 0, Dia(2024, 8, 31), 0, 0, 15, 0, false, Dia(2025, 3, 1), 7.5, true},
      {"usadas", Dia(2024, 3, 1), 0, 0, 0, 0, 15, 2, true, Dia(2025, 3, 31), 6.25, false},
      {"usadas antes del día", Dia(2024, 3, 1), 0, 0, 0, 0, 15, 0, true, Dia(2025, 2, 28), 15, false},
      // 1 to 31 March 2025 is a whole month: 1.25 - 2 - 8 = -8.75.
      {"reconocimiento", Dia(2024, 3, 1), Dia(2025, 3, 1), 0, 0, 0, 15, 2, true, Dia(2025, 3, 31), -8.75, false},
  };
  long rut = 10000000;
  for (const Caso& k : casos) {
    const long e = NuevoEmp(QString::number(++rut), "Alba");
    ExecSql(conn(), QStringLiteral("UPDATE Empleados SET FIngreso=%1, FRecVacac=%2, FTermino=%3, AnosPrevios=%4, "
                                   "MesesPrevios=0, AjVacaProg=%5, BaseVacaAnual=%6, VacaUsadas=%7 WHERE idEmpl=%8")
                        .arg(k.fIngreso)
                        .arg(k.fRec)
                        .arg(k.fTermino)
                        .arg(k.anosPrev)
                        .arg(k.ajProg)
                        .arg(k.base)
                        .arg(StrNumPunto(k.vacaUsadas))
                        .arg(e));
    if (k.conVacaciones) Dias(e, 3, 10, 8, 1, 2025);
    Dlg().Limpia();
    EXPECT_DOUBLE_EQ(CalcSaldoVacac(e, k.fecha), k.saldo) << k.nombre;
    EXPECT_EQ(Dlg().Vio(QString::fromUtf8("Dado que está finiquitado, el cálculo se hace hasta el día 31 ")), k.aviso)
        << k.nombre;
  }
  EXPECT_EQ(CalcSaldoVacac(0, Dia(2025, 3, 1)), 0);
  EXPECT_EQ(CalcSaldoVacac(9999, Dia(2025, 3, 1)), 0);
}

// The balance of a start on the 28th to the 31st: a month that lacks the
// start's day ends its month of service on its last day; before a whole
// month nothing accrues. Years, months and days up to the day of the
// balance, a day served; accrued = 1,25 x (12 years + months + days / 30).
TEST_P(DiasLibresTest, SaldoDesdeFinDeMes) {
  if (IsSkipped()) return;
  struct Caso {
    long fIngreso, fecha;
    int anos, meses, dias;
    double saldo;
  } casos[] = {
      {Dia(2026, 1, 29), Dia(2026, 2, 28), 0, 1, 0, 1.25},
      {Dia(2026, 1, 30), Dia(2026, 2, 28), 0, 1, 0, 1.25},
      {Dia(2026, 1, 30), Dia(2026, 3, 1), 0, 1, 1, 1.29},
      {Dia(2026, 1, 31), Dia(2026, 2, 27), 0, 0, 28, 0},
      {Dia(2026, 1, 31), Dia(2026, 2, 28), 0, 1, 0, 1.25},
      {Dia(2026, 1, 31), Dia(2026, 3, 1), 0, 1, 1, 1.29},
      {Dia(2026, 1, 31), Dia(2026, 3, 2), 0, 1, 2, 1.33},
      {Dia(2026, 1, 31), Dia(2026, 4, 30), 0, 3, 0, 3.75},
      {Dia(2024, 1, 30), Dia(2024, 2, 29), 0, 1, 0, 1.25},
      {Dia(2024, 1, 31), Dia(2024, 2, 29), 0, 1, 0, 1.25},
      {Dia(2024, 1, 31), Dia(2024, 3, 1), 0, 1, 1, 1.29},
      {Dia(2024, 2, 29), Dia(2025, 2, 28), 1, 0, 0, 15},
      {Dia(2028, 1, 31), Dia(2028, 2, 29), 0, 1, 0, 1.25},
      {Dia(2027, 11, 30), Dia(2028, 2, 29), 0, 3, 0, 3.75},
      {Dia(2026, 3, 31), Dia(2026, 4, 29), 0, 0, 30, 0},
      {Dia(2026, 3, 31), Dia(2026, 4, 30), 0, 1, 0, 1.25},
      {Dia(2026, 3, 31), Dia(2026, 6, 30), 0, 3, 0, 3.75},
      {Dia(2026, 5, 31), Dia(2026, 11, 30), 0, 6, 0, 7.5},
      {Dia(2025, 10, 31), Dia(2025, 11, 30), 0, 1, 0, 1.25},
      {Dia(2025, 12, 31), Dia(2026, 2, 28), 0, 2, 0, 2.5},
      {Dia(2025, 6, 1), Dia(2026, 11, 30), 1, 6, 0, 22.5},
  };
  long rut = 20000000;
  for (const Caso& k : casos) {
    const QString que = FmtFechaLarga(k.fIngreso, 0) + QStringLiteral(" - ") + FmtFechaLarga(k.fecha, 0);
    const int meses = 12 * k.anos + k.meses;
    EXPECT_DOUBLE_EQ(meses == 0 ? 0 : RedondeaDec(1.25 * (meses + k.dias / 30.0), 2), k.saldo) << que.toStdString();
    const long e = NuevoEmp(QString::number(++rut), "Alba");
    ExecSql(conn(), QStringLiteral("UPDATE Empleados SET FIngreso=%1, FRecVacac=0, FTermino=0, AnosPrevios=0, MesesPrevios=0, "
                                   "AjVacaProg=0, BaseVacaAnual=15, VacaUsadas=0 WHERE idEmpl=%2")
                        .arg(k.fIngreso)
                        .arg(e));
    EXPECT_DOUBLE_EQ(CalcSaldoVacac(e, k.fecha), k.saldo) << que.toStdString();
  }
}

// The certificate's fields: the period's days, working days and holidays;
// a period going on from day 1 of the next month; the balances.
TEST_P(DiasLibresTest, CamposDelCertificado) {
  if (IsSkipped()) return;
  InitCamposPlantilla();
  const long a = Emp("11111111", "Alba");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET FIngreso=%1 WHERE idEmpl=%2").arg(Dia(2024, 3, 3)).arg(a));
  Dias(a, 3, 10, 8, 1, 2024);
  Dias(a, 22, 10, 7, 1, 2024);
  Dias(a, 1, 4, 4, 1, 0, 0, 202504);
  auto campo = [](const char* tag) {
    for (const CampoDoc& c : gCamposDoc)
      if (c.Tag == QLatin1String(tag)) return c.Valor;
    return QStringLiteral("<none>");
  };
  FrmDiasLibres f;
  // 10 days from Monday 3 March with 8 working days; the balance the day
  // before (3 March 2024 to 2 March 2025, both days served, a year: 15) and
  // on 31 March (12 months and 29 days, 15 x (12 + 29 / 30) / 12 = 16.21,
  // less the 15 working days of both March rows).
  FrmDiasLibres::SetCertVacacFields(f.LeeFilaVacac(F0DiasLibres), Dia(2025, 3, 31));
  EXPECT_EQ(campo("<ndiasvacaciones>"), "10");
  EXPECT_EQ(campo("<ndiashabiles>"), "8");
  EXPECT_EQ(campo("<ndiasferiados>"), "2");
  EXPECT_EQ(campo("<anovacaciones>"), "2024");
  EXPECT_EQ(campo("<saldoantvacaciones>"), "15,00");
  EXPECT_EQ(campo("<saldosimple>"), "7,00");
  EXPECT_EQ(campo("<saldodiasvacaciones>"), "1,21");
  EXPECT_EQ(campo("<fechasaldo>"), FmtDatePattern(Dia(2025, 3, 12), "dd mmm yyyy"));
  // Merged into a template, as the document dialog does.
  QTemporaryDir dir;
  ASSERT_TRUE(MergeRtfTemplate(FixturePath("docs/vacaciones.rtf"), dir.path() + "/cert.rtf", gCamposDoc, gCamposDocN));
  QFile hecho(dir.path() + "/cert.rtf"), golden(FixturePath("docs/vacaciones-golden.rtf"));
  ASSERT_TRUE(hecho.open(QIODevice::ReadOnly));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(hecho.readAll(), golden.readAll());
  // From the 22nd to the month's end, going on with 1 to 4 April.
  FrmDiasLibres::SetCertVacacFields(f.LeeFilaVacac(F0DiasLibres + 1), Dia(2025, 4, 5));
  EXPECT_EQ(campo("<ndiasvacaciones>"), "14");
  EXPECT_EQ(campo("<ndiashabiles>"), "11");
  EXPECT_EQ(campo("<ndiasferiados>"), "3");
  EXPECT_EQ(campo("<periodovacaciones>"), FmtDatePattern(Dia(2025, 3, 22), "dd mmm yyyy") + " al " +
                                              FmtDatePattern(Dia(2025, 4, 4), "dd mmm yyyy"));
  // A row of another kind, and Cancel to the balance-date question: nothing
  // written, no document.
  const long d4 = Dias(a, 28, 1, 1, 4);
  FrmDiasLibres g;
  ASSERT_EQ(T(g, F0DiasLibres + 2, DL_ID), QString::number(d4));
  g.Grid->FlxGrid()->SelectCell(F0DiasLibres + 2, DL_DIAINI);
  Dlg().Limpia();
  g.CertVacaciones();
  EXPECT_EQ(Dlg().textos,
            QStringList{QString::fromUtf8("Para emitir el certificado de vacaciones debe seleccionar un registro de este tipo.")});
  ASSERT_TRUE(Tipea(g, F0DiasLibres, DL_NDIAS, "9"));
  g.Grid->FlxGrid()->SelectCell(F0DiasLibres, DL_DIAINI);
  Dlg().Limpia();
  Dlg().Regla(QStringLiteral("Para el saldo posterior"), MsgResult::Cancel);
  g.CertVacaciones();
  EXPECT_EQ(Dlg().textos.size(), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM DiasLibres WHERE nDias=9")), 0);
  EXPECT_EQ(g.Frame().Flag(F0DiasLibres), "U");
}

TEST_P(DiasLibresTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  Dias(a, 3, 10, 8, 1, 2024);
  Dias(b, 12, 2, 2, 4);
  Dias(b, 20, 0, 0, 6);
  ExecSql(conn(), "UPDATE DiasLibres SET nHoras=3.5 WHERE Tipo=6");
  FrmDiasLibres f;
  f.show();
  QApplication::processEvents();
  f.Grid->FlxGrid()->SelectCell(F0DiasLibres, DL_NDIAS);
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/FrmDiasLibres.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(DiasLibresTest);
}  // namespace
