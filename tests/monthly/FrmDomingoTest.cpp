// The Sunday-hours window: the limits of the typed values, the Sundays
// offered, the employee's defaults, deletion, the copy of the month before,
// one employee's window, print and clipboard, the closed month, the rights
// and the save in one transaction. Both engines, by control name.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "SueldosTestSupport.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "FrmDomingo.h"
#include "GrabaTx.h"
#include "LstUtil.h"
#include "MesVentana.h"
#include "PrintSurface.h"

namespace {
constexpr int F0Domingo = 1;  // first data row

class DomingoTest : public SueldosTest {
 protected:
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    gPrivilegios = 16;
    gEmprRazonSoc = QStringLiteral("Comercial Sur Ltda");
  }
  long Emp(const QString& rut, const QString& ap, long mes = kMes) {
    const long e = NuevoEmp(rut, ap);
    Sueldo(e, QString(), QString(), mes);
    return e;
  }
  long Horas(long idEmpl, int dia, double horas, double extra, long mes = kMes, double adic = 0.3, double porcEx = 0.5) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO HorasDomingo (idEmpresa, AnoMes, idEmpl, Dia, Horas, HrsExtra, "
                                         "PorcAdic, PorcExtra) VALUES (1, %1, %2, %3, %4, %5, %6, %7)")
                              .arg(mes)
                              .arg(idEmpl)
                              .arg(dia)
                              .arg(StrNumPunto(horas), StrNumPunto(extra), StrNumPunto(adic), StrNumPunto(porcEx)),
                          "idHrsDomingo");
  }
  void Resumen(long idEmpl, long mes = kMes) {
    ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(mes).arg(idEmpl));
  }
  long Resumenes(long idEmpl) { return Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(idEmpl)); }
  long Filas(long mes = kMes) { return Scalar(QStringLiteral("SELECT Count(*) FROM HorasDomingo WHERE AnoMes=%1").arg(mes)); }
  static bool Tipea(FEd3Grid* g, int r, int c, const QString& t) {
    if (g->EditCell(r, c) != FEd3Grid::EditText) return false;
    g->EditBox()->SetText(t);
    return g->CommitEdit();
  }
  static bool Elige(FEd3Grid* g, int r, int c, long dato) {
    if (g->EditCell(r, c) != FEd3Grid::EditList) return false;
    const int i = LstFindItemData(g->EditListBox(), dato);
    if (i < 0) {
      g->CancelEdit();
      return false;
    }
    g->EditListBox()->setCurrentIndex(i);
    return g->CommitEdit();
  }
  static QString T(FrmDomingo& f, int r, int c) { return f.Grid->TextMatrix(r, c); }
  static QList<long> Items(ComboBox* cb) {
    QList<long> v;
    for (int i = 0; i < cb->count(); ++i) v << cb->itemData(i).toLongLong();
    return v;
  }
};

// The typed limits: percentages, hours; a refused value keeps the cell.
TEST_P(DomingoTest, LimitesDeLosValores) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  FrmDomingo f;
  // March 2025 has five Sundays; only they are offered.
  EXPECT_EQ(Items(f.Grid->ColList(CD_DIA)), (QList<long>{2, 9, 16, 23, 30}));
  // Nothing opens on a row without an employee.
  EXPECT_EQ(f.Grid->EditCell(F0Domingo, CD_DIA), FEd3Grid::EditNone);
  ASSERT_TRUE(Elige(f.Grid, F0Domingo, CD_EMPL, a));
  EXPECT_EQ(T(f, F0Domingo, CD_RUT), "11.111.111-1");
  EXPECT_EQ(T(f, F0Domingo, CD_PORCADIC), "30");
  EXPECT_EQ(T(f, F0Domingo, CD_PORCEXTRA), "50");
  EXPECT_EQ(T(f, F0Domingo, CD_FLAG), "I");
  // The numbers stay closed until the day is chosen.
  EXPECT_EQ(f.Grid->EditCell(F0Domingo, CD_HORAS), FEd3Grid::EditNone);
  EXPECT_FALSE(Elige(f.Grid, F0Domingo, CD_DIA, 3));  // a Wednesday is not offered
  ASSERT_TRUE(Elige(f.Grid, F0Domingo, CD_DIA, 9));
  EXPECT_FALSE(f.cb_Mes->isEnabled());
  EXPECT_FALSE(f.cb_Ano->isEnabled());
  const QString adicMenor = QString::fromUtf8("El porcentaje adicional por horas en domingo no puede ser menor que 30%.");
  const QString adicMayor = QString::fromUtf8("El porcentaje adicional por horas en domingo no puede ser mayor que 300%.");
  const QString extraMenor = QString::fromUtf8("El porcentaje de hora extra no puede ser menor que 50%.");
  const QString extraMayor = QString::fromUtf8("El porcentaje de hora extra debe ser menor que 200%.");
  struct Caso {
    int col;
    const char* texto;
    const char* muestra;  // nullptr: refused
    QString msg;
  } casos[] = {
      {CD_PORCADIC, "29,9", nullptr, adicMenor}, {CD_PORCADIC, "30", "30,0", {}},
      {CD_PORCADIC, "300", "300,0", {}},        {CD_PORCADIC, "300,5", nullptr, adicMayor},
      {CD_PORCEXTRA, "49,9", nullptr, extraMenor}, {CD_PORCEXTRA, "199,9", "199,9", {}},
      {CD_PORCEXTRA, "200", nullptr, extraMayor},  {CD_HORAS, "23,99", "23,99", {}},
      {CD_HORAS, "24", nullptr, {}},               {CD_HRSEXTRA, "2", "2,00", {}},
  };
  for (const Caso& k : casos) {
    const QString antes = T(f, F0Domingo, k.col);
    Dlg().Limpia();
    EXPECT_EQ(Tipea(f.Grid, F0Domingo, k.col, QString::fromLatin1(k.texto)), k.muestra != nullptr) << k.texto;
    if (k.muestra)
      EXPECT_EQ(T(f, F0Domingo, k.col), QString::fromLatin1(k.muestra)) << k.texto;
    else  // the value shown before stays (in the column's format)
      EXPECT_EQ(TxtToDbl(T(f, F0Domingo, k.col)), TxtToDbl(antes)) << k.texto;
    EXPECT_EQ(Dlg().textos, k.msg.isEmpty() ? QStringList() : QStringList{k.msg}) << k.texto;
  }
  // The editor opens on the plain number.
  ASSERT_EQ(f.Grid->EditCell(F0Domingo, CD_HORAS), FEd3Grid::EditText);
  EXPECT_EQ(f.Grid->EditBox()->Text(), "23,99");
  f.Grid->CancelEdit();
}

// The check before saving: day, hours, percentages, and a day that is not a
// Sunday of the month on a new or changed row; the cursor goes to the cell.
TEST_P(DomingoTest, ChequeoDeFilas) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  Horas(a, 9, 4, 0);
  // A stored row on a weekday (entered before the check existed) still loads.
  Horas(a, 10, 3, 0);
  FrmDomingo f;
  ASSERT_EQ(T(f, F0Domingo + 1, CD_DIA), "10");
  Dlg().Limpia();
  EXPECT_TRUE(f.ValidaGrid());
  struct Caso {
    int col;
    const char* texto;
    const char* msg;
    int cursor;
  } casos[] = {
      {CD_DIA, "", "Debe ingresar un día.", CD_DIA},
      {CD_HORAS, "0,00", "Debe ingresar una cantidad de horas.", CD_HORAS},
      {CD_PORCADIC, "20,0", "El porcentaje adicional debe ser al menos 30%.", CD_PORCADIC},
      {CD_PORCEXTRA, "", "El porcentaje de hora extra debe ser al menos 50%.", CD_PORCEXTRA},
  };
  for (const Caso& k : casos) {
    const QString antes = T(f, F0Domingo, k.col);
    f.Grid->SetTextMatrix(F0Domingo, k.col, QString::fromLatin1(k.texto));
    Dlg().Limpia();
    EXPECT_FALSE(f.ValidaGrid()) << k.msg;
    EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8(k.msg)});
    EXPECT_EQ(f.Grid->Row(), F0Domingo);
    EXPECT_EQ(f.Grid->Col(), k.cursor);
    f.Grid->SetTextMatrix(F0Domingo, k.col, antes);
  }
  // Changing the weekday row asks for a Sunday.
  ASSERT_TRUE(Tipea(f.Grid, F0Domingo + 1, CD_HORAS, "5"));
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveGrid());
  EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("El día 10 no es domingo en este mes.")});
  EXPECT_EQ(f.Grid->Row(), F0Domingo + 1);
  EXPECT_EQ(f.Grid->Col(), CD_DIA);
  EXPECT_EQ(Scalar("SELECT Sum(Horas) FROM HorasDomingo"), 7);
}

// Deletion: a new row leaves the grid, a stored one is hidden and deleted by
// Aceptar, with its employee's payslip; without Aceptar nothing changes.
TEST_P(DomingoTest, EliminarFilasNuevasYGuardadas) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  const long ha = Horas(a, 9, 4, 0);
  Horas(b, 16, 2, 1);
  Resumen(a);
  const QString pregunta = QString::fromUtf8("¿Está seguro de eliminar las horas en domingo seleccionadas?");
  for (bool acepta : {false, true}) {
    FrmDomingo f;
    ASSERT_EQ(T(f, F0Domingo, CD_ID), QString::number(ha));
    // A new row below the stored ones.
    ASSERT_TRUE(Elige(f.Grid, F0Domingo + 2, CD_EMPL, b));
    Dlg().Limpia();
    Dlg().Regla(pregunta, MsgResult::Yes);
    f.Grid->FlxGrid()->SelectCell(F0Domingo + 2, CD_DIA);
    ASSERT_TRUE(f.Ventana().Elimina());
    EXPECT_EQ(Dlg().textos.last(), pregunta + "\r\n1 filas.");
    EXPECT_TRUE(T(f, F0Domingo + 2, CD_EMPL).isEmpty());
    f.Grid->FlxGrid()->SelectCell(F0Domingo, CD_DIA);
    ASSERT_TRUE(f.Ventana().Elimina());
    EXPECT_EQ(T(f, F0Domingo, CD_FLAG), "D");
    EXPECT_EQ(f.Grid->RowHeight(F0Domingo), 0);
    EXPECT_FALSE(f.cb_Mes->isEnabled());
    if (acepta) ASSERT_TRUE(f.SaveGrid());
  }
  EXPECT_EQ(Filas(), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM HorasDomingo WHERE idHrsDomingo=%1").arg(ha)), 0);
  EXPECT_EQ(Resumenes(a), 0);
}

// The copy of the month before: nothing to copy, the question, the rows
// outside the cost centre kept, a copied weekday refused, a search dropping
// the pending copy.
TEST_P(DomingoTest, CopiaDelMesAnterior) {
  if (IsSkipped()) return;
  Mes(202504, false, 0);
  {
    FrmDomingo f(nullptr, 0, 4, 2025);
    Dlg().Limpia();
    f.CopiarMesAnterior();
    EXPECT_EQ(Dlg().textos, QStringList{"No existen datos en el mes anterior para copiar"});
  }
  const long cc = InsertOutputId(conn(), "INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (1, 'A1', 'Sala', 1)",
                                 "idCCosto");
  const long a = NuevoEmp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  for (long m : {kMes, 202504L}) Sueldo(a, "idCCosto", QString::number(cc), m);
  Sueldo(b, QString(), QString(), 202504);
  Horas(a, 2, 4, 1);    // 2 March: a Wednesday in April
  Horas(a, 30, 5, 0);   // 30 March: 30 April is a Wednesday too
  Horas(b, 9, 6, 0, 202504 - 1);
  const long propioA = Horas(a, 6, 8, 0, 202504);
  const long propioB = Horas(b, 13, 7, 0, 202504);
  Resumen(a, 202504);
  FrmDomingo f(nullptr, 0, 4, 2025);
  ASSERT_TRUE(LstSelItemData(f.Cb_CCosto, cc) >= 0);
  f.Buscar();
  ASSERT_EQ(T(f, F0Domingo, CD_ID), QString::number(propioA));
  EXPECT_TRUE(T(f, F0Domingo + 1, CD_EMPL).isEmpty());
  // The question: No keeps everything.
  Dlg().Limpia();
  Dlg().Regla(QString::fromUtf8("¡ATENCION!"), MsgResult::No);
  f.CopiarMesAnterior();
  EXPECT_EQ(T(f, F0Domingo, CD_ID), QString::number(propioA));
  Dlg().Limpia();
  Dlg().Regla(QString::fromUtf8("¡ATENCION!"), MsgResult::Yes);
  f.CopiarMesAnterior();
  EXPECT_EQ(Dlg().textos.value(0),
            QString::fromUtf8("¡ATENCION! Existen datos en este período, al copiar éstos se perderán.\r\n¿Desea continuar?"));
  // Only the cost centre's rows came, as new rows keeping their day.
  ASSERT_EQ(T(f, F0Domingo, CD_FLAG), "I");
  EXPECT_TRUE(T(f, F0Domingo, CD_ID).isEmpty());
  EXPECT_EQ(T(f, F0Domingo, CD_DIA), "2");
  EXPECT_EQ(T(f, F0Domingo + 1, CD_DIA), "30");
  EXPECT_TRUE(T(f, F0Domingo + 2, CD_EMPL).isEmpty());
  EXPECT_FALSE(f.cb_Mes->isEnabled());
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveGrid());
  EXPECT_EQ(Dlg().textos, QStringList{QString::fromUtf8("El día 2 no es domingo en este mes.")});
  EXPECT_EQ(f.Grid->Col(), CD_DIA);
  ASSERT_TRUE(Elige(f.Grid, F0Domingo, CD_DIA, 6));
  ASSERT_TRUE(Elige(f.Grid, F0Domingo + 1, CD_DIA, 27));
  ASSERT_TRUE(f.SaveGrid());
  // The grid's rows were replaced; the other centre's row stays.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM HorasDomingo WHERE idHrsDomingo=%1").arg(propioA)), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM HorasDomingo WHERE idHrsDomingo=%1").arg(propioB)), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Sum(Dia) FROM HorasDomingo WHERE AnoMes=202504 AND idEmpl=%1").arg(a)), 33);
  EXPECT_EQ(Resumenes(a), 0);
  // A search after a copy brings the stored rows back and drops the copy.
  FrmDomingo g(nullptr, 0, 4, 2025);
  Dlg().Limpia();
  Dlg().Regla(QString::fromUtf8("¡ATENCION!"), MsgResult::Yes);
  g.CopiarMesAnterior();
  const QList<long> cola = g.Frame().Reemplazo;
  EXPECT_EQ(cola.size(), 3);
  // A second copy over the first one's rows still replaces the stored ones.
  g.CopiarMesAnterior();
  EXPECT_EQ(g.Frame().Reemplazo, cola);
  g.Buscar();
  EXPECT_TRUE(g.Frame().Reemplazo.isEmpty());
  ASSERT_TRUE(Tipea(g.Grid, F0Domingo, CD_HORAS, "9"));
  ASSERT_TRUE(g.SaveGrid());
  EXPECT_EQ(Filas(202504), 3);
}

// One employee's window from the salary sheet: its rows, list and copy.
TEST_P(DomingoTest, UnEmpleadoDesdeLaFicha) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  Horas(a, 2, 4, 0);
  Horas(b, 9, 3, 0);
  FrmDomingo f(nullptr, b, 3, 2025);
  EXPECT_EQ(f.Ventana().IdEmpl(), b);
  EXPECT_EQ(LstCurItemData(f.cb_Mes), 3);
  EXPECT_EQ(T(f, F0Domingo, CD_IDEMPL), QString::number(b));
  EXPECT_TRUE(T(f, F0Domingo + 1, CD_EMPL).isEmpty());
  EXPECT_EQ(Items(f.Grid->ColList(CD_EMPL)), QList<long>{b});
  EXPECT_EQ(f.La_nRec->text().trimmed(), "1");
}

// The clipboard's three title lines, printing with two titles and no
// totals, both in a closed month, which refuses edits, deletion and copy.
TEST_P(DomingoTest, MesCerradoImprimeYCopia) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba");
  Horas(a, 9, 4, 1.5);
  ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=%1").arg(kMes));
  gPrivilegios = 16;
  FrmDomingo f;
  EXPECT_TRUE(f.Frame().MesCerrado);
  EXPECT_TRUE(f.Grid->ReadOnly());
  EXPECT_FALSE(f.bt_Ok->isEnabled());
  EXPECT_FALSE(f.Bt_Copy->isEnabled());
  EXPECT_FALSE(f.bt_Del->isEnabled());
  EXPECT_TRUE(f.bt_Prt->isEnabled());
  EXPECT_TRUE(f.Bt_CopyExcel->isEnabled());
  // The actions refuse by themselves.
  Dlg().Limpia();
  f.Grid->FlxGrid()->SelectCell(F0Domingo, CD_DIA);
  EXPECT_FALSE(f.Ventana().Elimina());
  f.CopiarMesAnterior();
  f.Grid->SetTextMatrix(F0Domingo, CD_FLAG, "U");
  EXPECT_FALSE(f.SaveGrid());
  EXPECT_EQ(Dlg().textos,
            (QStringList{QString::fromUtf8("No puede eliminar horas, porque ya han sido utilizados para la emisión de "
                                           "sueldos o el período aún no ha sido creado."),
                         QString::fromUtf8("No puede copiar horas, porque el período está cerrado."),
                         QString::fromUtf8("No puede modificar horas, porque ya han sido utilizados para la emisión de "
                                           "sueldos o el período aún no ha sido creado.")}));
  f.Grid->SetTextMatrix(F0Domingo, CD_FLAG, "");
  ASSERT_TRUE(f.Ventana().Copia());
  const QStringList lineas = QGuiApplication::clipboard()->text().split("\r\n");
  ASSERT_GE(lineas.size(), 5);
  EXPECT_EQ(lineas[0], "Horas en Domingo (Ley 20.823)");
  EXPECT_EQ(lineas[1], "Comercial Sur Ltda");
  EXPECT_EQ(lineas[2], "Mes: \tMarzo 2025");
  EXPECT_TRUE(lineas[3].startsWith(QString::fromUtf8("Empleado\tRut\tDía\t% Adicional\tHoras\tHrs. Extra\t% Hr. Extra")));
  EXPECT_EQ(lineas[3].count('\t'), CD_IDEMPL);
  EXPECT_EQ(lineas[4], QString::fromUtf8("Alba Vera, Ana\t11.111.111-1\t9\t30,0\t4,00\t1,50\t50,0\t"));
  auto rec = std::make_unique<RecordingSurface>();
  RecordingSurface* prt = rec.get();
  auto antes = SetPrinter(std::move(rec));
  Dlg().Regla(QStringLiteral("El listado es más ancho"), MsgResult::Yes);
  Dlg().Regla(QStringLiteral("¿Desea mantener algunas columnas fijas"), MsgResult::Yes);
  EXPECT_GT(f.Ventana().ImprimeEn(Printer()), 0);
  const PrtDoc doc = prt->LastDoc();
  SetPrinter(std::move(antes));
  QStringList textos;
  for (const PrtItem* it : RecordingSurface::Texts(doc)) textos << it->text;
  EXPECT_TRUE(textos.contains("Horas en Domingo (Ley 20.823)"));
  EXPECT_TRUE(textos.contains("Marzo 2025"));
  EXPECT_TRUE(textos.join('|').contains("Alba Vera, Ana")) << textos.join('|').toStdString();
  for (const QString& t : textos) EXPECT_TRUE(!t.startsWith("Total") || t.startsWith(QString::fromUtf8("Total Págs.")));
}

// The save in one transaction: a failing statement leaves everything as it
// was and the window open; the payslip of a changed row goes; without
// privilege 16 every write refuses in the action.
TEST_P(DomingoTest, GrabarEnUnaTransaccion) {
  if (IsSkipped()) return;
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  const long ha = Horas(a, 9, 4, 0), hb = Horas(b, 16, 2, 0);
  Resumen(a);
  Resumen(b);
  {
    FrmDomingo f;
    ASSERT_TRUE(Tipea(f.Grid, F0Domingo, CD_HORAS, "6"));
    ASSERT_TRUE(Tipea(f.Grid, F0Domingo + 1, CD_HRSEXTRA, "1"));
    ExecSql(conn(), QStringLiteral("DELETE FROM HorasDomingo WHERE idHrsDomingo=%1").arg(hb));
    Dlg().Limpia();
    EXPECT_FALSE(f.SaveGrid());
    EXPECT_TRUE(Dlg().Vio("No se pudieron grabar los cambios; no se guardó ninguno."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Horas FROM HorasDomingo WHERE idHrsDomingo=%1").arg(ha)), 4);
    EXPECT_EQ(Resumenes(a), 1);
    EXPECT_EQ(T(f, F0Domingo, CD_FLAG), "U");
    f.Grid->SetTextMatrix(F0Domingo + 1, CD_FLAG, "");
    ASSERT_TRUE(f.SaveGrid());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Horas FROM HorasDomingo WHERE idHrsDomingo=%1").arg(ha)), 6);
    EXPECT_EQ(Resumenes(a), 0);
    EXPECT_EQ(Resumenes(b), 1);
    EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("ATENCIÓN")));
  }
  // A stored percentage of 37,5 % is kept as a fraction of three decimals.
  {
    FrmDomingo f;
    ASSERT_TRUE(Tipea(f.Grid, F0Domingo, CD_PORCADIC, "37,5"));
    ASSERT_TRUE(f.SaveGrid());
    EXPECT_EQ(Val(QStringLiteral("SELECT PorcAdic FROM HorasDomingo WHERE idHrsDomingo=%1").arg(ha)).toDouble(), 0.375);
  }
  gPrivilegios = 8;
  FrmDomingo f;
  EXPECT_TRUE(f.Grid->ReadOnly());
  EXPECT_FALSE(f.bt_Ok->isEnabled());
  EXPECT_TRUE(f.bt_Prt->isEnabled());
  f.Grid->SetTextMatrix(F0Domingo, CD_FLAG, "U");
  Dlg().Limpia();
  EXPECT_FALSE(f.SaveGrid());
  f.CopiarMesAnterior();
  f.Grid->FlxGrid()->SelectCell(F0Domingo, CD_DIA);
  f.Ventana().Elimina();
  EXPECT_EQ(Dlg().textos, QStringList(3, QString::fromUtf8(kMsgSinPrivGrabar)));
  EXPECT_EQ(T(f, F0Domingo, CD_FLAG), "U");
}

TEST_P(DomingoTest, Captura) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  const long a = Emp("11111111", "Alba"), b = Emp("22222222", "Bravo");
  Horas(a, 9, 4, 1.5);
  Horas(a, 16, 6, 0, kMes, 0.5, 1);
  Horas(b, 23, 8, 2);
  FrmDomingo f;
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.grab().save(dir + "/FrmDomingo.png"));
}

ZDR_INSTANTIATE_DB_ENGINES(DomingoTest);
}  // namespace
