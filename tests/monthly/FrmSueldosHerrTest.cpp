// The month tools of the salary detail: the copy of the previous month, the
// deletion of rows and the mass modification (FrmModMasiv), on both engines,
// driven by control name. Only the grid changes; Aceptar writes.
#include <QApplication>
#include <QDir>
#include <functional>
#include <gtest/gtest.h>

#include "FrmModMasiv.h"
#include "PrintSurface.h"
#include "GrabaTx.h"
#include "LstUtil.h"
#include "SueldosTestSupport.h"

namespace {

class SueldosHerrTest : public SueldosTest {
 protected:
  void SetUp() override {
    SueldosTest::SetUp();
    if (IsSkipped()) return;
    Mes(kPrevio, false, 0);
    gEmprOpciones.DiasAdm = 2;
    // Same IMM both months: no salary is raised by the copy.
    ExecSql(conn(), "DELETE FROM UF WHERE AnoMes IN (202502, 202503)");
    ExecSql(conn(), "INSERT INTO UF (AnoMes, ValorUF, IMM) VALUES (202502, 38400, 500000)");
    ExecSql(conn(), "INSERT INTO UF (AnoMes, ValorUF, IMM) VALUES (202503, 38500, 500000)");
  }
  void TearDown() override {
    FrmModMasiv::gAlMostrar = nullptr;
    SueldosTest::TearDown();
  }
  // The grid row of the employee, -1 when none.
  static int Fila(FrmSueldos& f, long idEmpl) {
    for (int r = R0; r < f.Grid->Rows(); ++r)
      if (f.Grid->TextMatrix(r, C_IDEMPL) == QString::number(idEmpl)) return r;
    return -1;
  }
  static int Veces(FrmSueldos& f, long idEmpl) {
    int n = 0;
    for (int r = R0; r < f.Grid->Rows(); ++r) n += f.Grid->TextMatrix(r, C_IDEMPL) == QString::number(idEmpl);
    return n;
  }
  double Base(long idEmpl, long mes = kMes) {
    return Val(QStringLiteral("SELECT SueldoBase FROM Sueldos WHERE idEmpl=%1 AND AnoMes=%2").arg(idEmpl).arg(mes)).toDouble();
  }
  long FilasMes(long mes = kMes) { return Scalar(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE AnoMes=%1").arg(mes)); }
};

TEST_P(SueldosHerrTest, CopiaConLaGrillaVaciaTraeLosActivosMarcadosNuevos) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo"), c = NuevoEmp("33333333", "Cruz");
  ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Activo=0 WHERE idEmpl=%1").arg(c));
  Sueldo(a, "SueldoBase, HorasExt, DiasLicenc", "500000, 5, 7", kPrevio);
  Sueldo(b, "SueldoBase", "400000", kPrevio);
  Sueldo(c, "SueldoBase", "300000", kPrevio);
  FrmSueldos f;
  f.Bt_Copy->click();  // an empty grid asks nothing (a question would fail the test)
  ASSERT_GE(Fila(f, a), R0);
  ASSERT_GE(Fila(f, b), R0);
  EXPECT_EQ(Fila(f, c), -1);  // inactive
  for (long e : {a, b}) {
    const int r = Fila(f, e);
    EXPECT_EQ(f.Grid->TextMatrix(r, C_FLAG), "I");
    EXPECT_EQ(f.Grid->TextMatrix(r, C_IDSUELDOS), "");
    EXPECT_EQ(f.Grid->TextMatrix(r, C_DIASLIC), "2");
  }
  EXPECT_EQ(f.Grid->TextMatrix(Fila(f, a), C_HEXT50), "");  // overtime is not copied
  EXPECT_FALSE(f.cb_Mes->isEnabled());
  EXPECT_FALSE(f.cb_Ano->isEnabled());
  ASSERT_TRUE(f.SaveSueldos());
  EXPECT_EQ(FilasMes(), 2);
  EXPECT_EQ(Base(a), 500000);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DiasLicenc FROM Sueldos WHERE idEmpl=%1 AND AnoMes=%2").arg(a).arg(kMes)), 2);
  EXPECT_EQ(FilasMes(kPrevio), 3);
}

// Answered No, the rows shown stay (written anew at the save) and only the
// missing employees are added; a row deleted before stays deleted and its
// employee is not copied.
TEST_P(SueldosHerrTest, CopiaRespondidaNoAgregaSoloLosFaltantes) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo"), c = NuevoEmp("33333333", "Cruz"),
             d = NuevoEmp("44444444", "Diaz");
  for (long e : {a, b, d}) Sueldo(e, "SueldoBase", "400000", kPrevio);
  const long sa = Sueldo(a, "SueldoBase, DiasLicenc", "600000, 5");
  Sueldo(c, "SueldoBase", "700000");
  Sueldo(d, "SueldoBase", "800000");
  FrmSueldos f;
  f.Grid->FlxGrid()->SelectCell(Fila(f, d), C_EMPL);
  Dlg().Regla(QString::fromUtf8("¿Está seguro de eliminar este detalle"), MsgResult::Yes);
  f.bt_Del->click();
  Dlg().Regla(QString::fromUtf8("¡ATENCION!\r\nExisten datos en este período"), MsgResult::No);
  f.Bt_Copy->click();
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("¡ATENCION!\r\nExisten datos en este período, al copiar éstos se perderán.\r\n\r\n"
                                          "¿Desea reemplazar los sueldos ya ingresados?\r\nSi elige No sólo se "
                                          "agregarán los faltantes.")));
  const int ra = Fila(f, a);
  EXPECT_EQ(f.Grid->TextMatrix(ra, C_SUELDOBASE), "600.000");
  EXPECT_EQ(f.Grid->TextMatrix(ra, C_FLAG), "I");
  EXPECT_EQ(f.Grid->TextMatrix(ra, C_DIASLIC), "2");
  EXPECT_EQ(f.Grid->TextMatrix(Fila(f, c), C_FLAG), "I");
  EXPECT_EQ(f.Grid->TextMatrix(Fila(f, d), C_FLAG), "D");
  EXPECT_EQ(Veces(f, d), 1);
  EXPECT_EQ(Veces(f, a), 1);
  ASSERT_GE(Fila(f, b), R0);
  EXPECT_EQ(f.Grid->TextMatrix(Fila(f, b), C_FLAG), "I");
  ASSERT_TRUE(f.SaveSueldos());
  EXPECT_EQ(FilasMes(), 3);
  EXPECT_EQ(Base(a), 600000);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DiasLicenc FROM Sueldos WHERE idEmpl=%1 AND AnoMes=%2").arg(a).arg(kMes)), 2);
  EXPECT_NE(Scalar(QStringLiteral("SELECT idSueldos FROM Sueldos WHERE idEmpl=%1 AND AnoMes=%2").arg(a).arg(kMes)), sa);
  EXPECT_EQ(Base(b), 400000);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idEmpl=%1 AND AnoMes=%2").arg(d).arg(kMes)), 0);
}

// Answered Yes, the month holds the previous month's rows after the save:
// an employee without a row last month leaves the month, and his payslip
// goes with his salary row.
TEST_P(SueldosHerrTest, CopiaRespondidaSiReemplazaElMes) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), c = NuevoEmp("33333333", "Cruz");
  Sueldo(a, "SueldoBase", "500000", kPrevio);
  Sueldo(a, "SueldoBase", "600000");
  Sueldo(c, "SueldoBase", "700000");
  ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(kMes).arg(c));
  FrmSueldos f;
  Dlg().Regla(QString::fromUtf8("¡ATENCION!"), MsgResult::Yes);
  f.Bt_Copy->click();
  EXPECT_EQ(Fila(f, c), -1);
  ASSERT_GE(Fila(f, a), R0);
  EXPECT_EQ(f.Grid->TextMatrix(Fila(f, a), C_SUELDOBASE), "500.000");
  ASSERT_TRUE(f.SaveSueldos());
  EXPECT_EQ(FilasMes(), 1);
  EXPECT_EQ(Base(a), 500000);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(c)), 0);
  // A second save (the month's days warning leaves the window open) deletes nothing again.
  GridRowFlag(f.Grid, Fila(f, a), "U", C_IDSUELDOS, C_FLAG);
  ASSERT_TRUE(f.SaveSueldos());
  EXPECT_EQ(FilasMes(), 1);
}

// Two workstations on one month's salaries: a row the other changed between
// this window's load and its save refuses the save, whether the row was
// edited here, marked for deletion or replaced by a copy of the month
// before; nothing is stored, the other's change stays and the grid keeps its
// marks. Untouched by the other, the same save goes through. The other
// workstation has a connection of its own (on PostgreSQL a second session).
TEST_P(SueldosHerrTest, UnaFilaQueOtroEquipoCambioRechazaLaGrabacion) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  const DbConn otro = openSecond();
  ASSERT_TRUE(otro);
  enum Accion { Edita, Elimina, Reemplaza };
  struct Caso {
    const char* nombre;
    Accion accion;
    const char* cambio;  // the other's statement (%1 the row), "" none
    const char* columna; // what the other's change leaves there
    double valor;
  };
  const Caso casos[] = {
      {"editada, nadie más", Edita, "", "MayorRet", 3000},
      {"editada, otro cambia la colación", Edita, "UPDATE Sueldos SET Colac=25000 WHERE idSueldos=%1", "Colac", 25000},
      {"editada, otro da un imponible SIS donde no había", Edita,
       "UPDATE Sueldos SET ImpSIS=700000 WHERE idSueldos=%1", "ImpSIS", 700000},
      {"editada, otro cambia las horas semanales", Edita, "UPDATE Sueldos SET HorasSem=44.5 WHERE idSueldos=%1",
       "HorasSem", 44.5},
      {"eliminada, nadie más", Elimina, "", "", 0},
      {"eliminada, otro quita la comisión", Elimina, "UPDATE Sueldos SET Comision=NULL WHERE idSueldos=%1",
       "Comision", 0},
      {"reemplazada por la copia, nadie más", Reemplaza, "", "SueldoBase", 480000},
      {"reemplazada por la copia, otro cambia el sueldo base", Reemplaza,
       "UPDATE Sueldos SET SueldoBase=510000 WHERE idSueldos=%1", "SueldoBase", 510000},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    ExecSql(conn(), "DELETE FROM Sueldos");
    Sueldo(a, "SueldoBase", "480000", kPrevio);
    const long id = Sueldo(a, "SueldoBase, Colac, Comision", "500000, 20000, 1000");
    Dlg().Limpia();
    FrmSueldos f;
    const int r = Fila(f, a);
    ASSERT_GE(r, R0);
    if (k.accion == Edita) ASSERT_TRUE(Escribe(f, r, C_MAYORRET, "3000"));
    if (k.accion == Elimina) f.Grid->SetTextMatrix(r, C_FLAG, "D");
    if (k.accion == Reemplaza) {
      Dlg().Regla(QString::fromUtf8("¡ATENCION!"), MsgResult::Yes);
      f.CopyMesAnterior();
      ASSERT_EQ(f.Grid->TextMatrix(Fila(f, a), C_FLAG), "I");
    }
    const QString flag = f.Grid->TextMatrix(Fila(f, a), C_FLAG);
    const bool ajeno = *k.cambio != 0;
    if (ajeno) ASSERT_GE(ExecSql(otro, QString::fromLatin1(k.cambio).arg(id)), 0);
    const bool ok = f.SaveSueldos();
    EXPECT_EQ(ok, !ajeno) << Dlg().textos.join('|').toStdString();
    EXPECT_FALSE(gDbConn->InTrans());
    const QString col = QString::fromLatin1(k.columna);
    if (!ajeno) {
      if (col.isEmpty())
        EXPECT_EQ(FilasMes(), 0);
      else
        EXPECT_EQ(Val(QStringLiteral("SELECT %1 FROM Sueldos WHERE idEmpl=%2 AND AnoMes=%3").arg(col).arg(a).arg(kMes))
                      .toDouble(),
                  k.valor);
      continue;
    }
    EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("No se pudo grabar el detalle de sueldos, no se guardó ningún cambio.\r\n") +
                          MsgFilaModificada()))
        << Dlg().textos.join('|').toStdString();
    // The row stands as the other workstation left it; this window's change is not stored.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idSueldos=%1").arg(id)), 1);
    EXPECT_EQ(Val(QStringLiteral("SELECT %1 FROM Sueldos WHERE idSueldos=%2").arg(col).arg(id)).toDouble(), k.valor);
    EXPECT_EQ(Val(QStringLiteral("SELECT MayorRet FROM Sueldos WHERE idSueldos=%1").arg(id)).toDouble(), 0);
    EXPECT_EQ(FilasMes(), 1);
    EXPECT_EQ(f.Grid->TextMatrix(Fila(f, a), C_FLAG), flag);
  }
}

// Every refusal is a message that leaves the grid and the filter as they were.
TEST_P(SueldosHerrTest, CopiaRehusada) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo");
  Sueldo(a, "SueldoBase", "600000");
  const long cc = InsertOutputId(conn(), "INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (1, 'ADM', 'Adm', 1)", "idCCosto");
  enum Caso { Cerrado, SinPrivilegio, UnCentro, SinCentro, SoloInactivos, Cancelado };
  struct {
    Caso caso;
    const char* msg;
  } casos[] = {
      {Cerrado, "No puede copiar sueldos anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha creado período."},
      {SinPrivilegio, kMsgSinPrivGrabar},
      {UnCentro, "Esta acción sólo se puede realizar al seleccionar '(todos)' en C. Costos."},
      {SinCentro, "Esta acción sólo se puede realizar al seleccionar '(todos)' en C. Costos."},
      {SoloInactivos, "No existen datos en el mes anterior para copiar"},
      {Cancelado, "¡ATENCION!"},
  };
  for (const auto& k : casos) {
    ExecSql(conn(), "DELETE FROM Sueldos WHERE AnoMes=202502");
    Sueldo(b, "SueldoBase", "400000", kPrevio);
    ExecSql(conn(), QStringLiteral("UPDATE Empleados SET Activo=%1 WHERE idEmpl=%2").arg(k.caso == SoloInactivos ? 0 : 1).arg(b));
    ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=%1 WHERE AnoMes=%2").arg(k.caso == Cerrado ? 1 : 0).arg(kMes));
    gPrivilegios = k.caso == SinPrivilegio ? 8 : kPrivAdministrador;
    Dlg().Limpia();
    Dlg().Regla(QString::fromUtf8("ATENCIÓN"), MsgResult::No);  // the closed month stays closed
    FrmSueldos f;
    if (k.caso == UnCentro || k.caso == SinCentro) {
      ASSERT_GE(LstSelItemData(f.Cb_CCosto, k.caso == UnCentro ? cc : -2), 0);
      f.Buscar();
      Sueldo(a, "SueldoBase", "400000", kPrevio);
    }
    Dlg().Limpia();
    Dlg().Regla(QString::fromUtf8("ATENCIÓN"), MsgResult::No);
    Dlg().Regla(QString::fromUtf8("¡ATENCION!"), MsgResult::Cancel);
    const int filas = f.Grid->Rows();
    f.CopyMesAnterior();  // the action checks for itself, whatever the button's state
    EXPECT_TRUE(Dlg().Vio(QString::fromUtf8(k.msg))) << k.caso << " " << Dlg().textos.join(" | ").toStdString();
    EXPECT_EQ(f.Grid->Rows(), filas) << k.caso;
    EXPECT_EQ(f.Grid->TextMatrix(R0, C_FLAG), "") << k.caso;
    EXPECT_EQ(Fila(f, b), -1) << k.caso;
    EXPECT_TRUE(f.cb_Mes->isEnabled()) << k.caso;
    EXPECT_TRUE(f.Frame().Reemplazo.isEmpty()) << k.caso;
    ExecSql(conn(), QStringLiteral("DELETE FROM Sueldos WHERE idEmpl=%1 AND AnoMes=%2").arg(a).arg(kPrevio));
  }
}

TEST_P(SueldosHerrTest, EliminarMarcaLasFilasTrasLaPregunta) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo"), c = NuevoEmp("33333333", "Cruz");
  Sueldo(a, "SueldoBase", "500000");
  Sueldo(b, "SueldoBase", "400000");
  ExecSql(conn(), QStringLiteral("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl) VALUES (1, %1, %2)").arg(kMes).arg(a));
  FrmSueldos f;
  FlexGrid* g = f.Grid->FlxGrid();
  // One saved row whose month has a payslip: No keeps it.
  g->SelectCell(Fila(f, a), C_SUELDOBASE);
  Dlg().Regla(QStringLiteral("Ya se generó"), MsgResult::No);
  f.bt_Del->click();
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("Ya se generó la liquidación de \r\nAlba Vera, Ana.\r\nSi elimina el sueldo, "
                                          "también se eliminará del Libro de Remuneraciones.\r\n\r\n¿Está seguro de "
                                          "eliminar este detalle de sueldo de\r\nAlba Vera, Ana ?")));
  EXPECT_EQ(f.Grid->TextMatrix(Fila(f, a), C_FLAG), "");
  EXPECT_TRUE(f.cb_Mes->isEnabled());
  Dlg().Limpia();
  Dlg().Regla(QStringLiteral("Ya se generó"), MsgResult::Yes);
  f.bt_Del->click();
  EXPECT_EQ(f.Grid->TextMatrix(Fila(f, a), C_FLAG), "D");
  EXPECT_EQ(g->RowHeight(Fila(f, a)), 0);
  EXPECT_FALSE(f.cb_Mes->isEnabled());
  // An unsaved row leaves the grid at once.
  ASSERT_TRUE(EligeEmpl(f, R0 + 2, c));
  g->SelectCell(Fila(f, c), C_EMPL);
  Dlg().Regla(QString::fromUtf8("¿Está seguro de eliminar este detalle de sueldo de\r\nCruz Vera, Ana ?"), MsgResult::Yes);
  f.bt_Del->click();
  EXPECT_EQ(Fila(f, c), -1);
  ASSERT_TRUE(f.SaveSueldos());
  EXPECT_EQ(FilasMes(), 1);
  EXPECT_EQ(Base(b), 400000);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Resumen WHERE idEmpl=%1").arg(a)), 0);
}

// Three rows selected, the last one empty: the question counts 3 and two
// rows are marked. A selection started on an empty row does nothing.
TEST_P(SueldosHerrTest, EliminarVariasFilas) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo");
  Sueldo(a, "SueldoBase", "500000");
  Sueldo(b, "SueldoBase", "400000");
  FrmSueldos f;
  FlexGrid* g = f.Grid->FlxGrid();
  g->SelectCell(R0 + 2, C_EMPL);
  g->SetRowSel(R0);
  Dlg().Limpia();
  f.bt_Del->click();
  EXPECT_TRUE(Dlg().textos.isEmpty());
  g->SelectCell(R0, C_EMPL);
  g->SetRowSel(R0 + 2);
  Dlg().Regla(QString::fromUtf8("¿Está seguro de eliminar los"), MsgResult::Yes);
  f.bt_Del->click();
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("¿Está seguro de eliminar los 3 sueldos seleccionados?\r\nTambién se "
                                          "eliminarán del Libro de Remuneraciones.")));
  EXPECT_EQ(f.Grid->TextMatrix(Fila(f, a), C_FLAG), "D");
  EXPECT_EQ(f.Grid->TextMatrix(Fila(f, b), C_FLAG), "D");
  // The deletion refuses by itself in a closed month.
  ExecSql(conn(), QStringLiteral("UPDATE AnoMesEmpr SET Cierre=1 WHERE AnoMes=%1").arg(kMes));
  Dlg().Regla(QString::fromUtf8("ATENCIÓN"), MsgResult::No);
  FrmSueldos h;
  h.Grid->FlxGrid()->SelectCell(R0, C_EMPL);
  Dlg().Limpia();
  h.DelSueldos();
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("No puede eliminar detalle de sueldo, porque ya han sido utilizados")));
  EXPECT_EQ(h.Grid->TextMatrix(R0, C_FLAG), "");
}

// Without privilege 16 each tool, and "Aceptar" with a change, refuses in
// the action itself with the frame's words (its button is disabled too) and
// the grid stays as it was.
TEST_P(SueldosHerrTest, SinPrivilegioLasHerramientasNoCambianNada) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba");
  Sueldo(a, "SueldoBase", "500000", kPrevio);
  Sueldo(a, "SueldoBase", "600000");
  gPrivilegios = 8;
  bool dialogo = false;
  FrmModMasiv::gAlMostrar = [&dialogo](FrmModMasiv& m) {
    dialogo = true;
    m.bt_Ok->click();
  };
  const std::pair<const char*, std::function<void(FrmSueldos&)>> acciones[] = {
      {"Bt_Copy", &FrmSueldos::CopyMesAnterior},
      {"bt_Del", &FrmSueldos::DelSueldos},
      {"Bt_ModMasiv", &FrmSueldos::ModMasivSueldos},
      {"bt_Ok",
       [](FrmSueldos& f) {
         f.Grid->SetTextMatrix(R0, C_FLAG, "U");
         EXPECT_FALSE(f.SaveSueldos());
         f.Grid->SetTextMatrix(R0, C_FLAG, "");
       }},
  };
  for (const auto& [boton, accion] : acciones) {
    Dlg().Limpia();
    Dlg().Regla(QString::fromUtf8("¿Está seguro"), MsgResult::Yes);
    Dlg().Regla(QString::fromUtf8("¡ATENCION!"), MsgResult::Yes);
    FrmSueldos f;
    EXPECT_FALSE(f.findChild<CommandButton*>(boton)->isEnabled()) << boton;
    f.Grid->FlxGrid()->SelectCell(R0, C_EMPL);
    accion(f);
    EXPECT_TRUE(Dlg().Vio(QString::fromUtf8(kMsgSinPrivGrabar))) << boton;
    EXPECT_EQ(f.Grid->TextMatrix(R0, C_SUELDOBASE), "600.000") << boton;
    EXPECT_EQ(f.Grid->TextMatrix(R0, C_FLAG), "") << boton;
    EXPECT_TRUE(f.cb_Mes->isEnabled()) << boton;
  }
  EXPECT_FALSE(dialogo);
}

// One mass change on the rows below: a salary in pesos, one in UF, the
// marker -1, an empty one and a deleted row. Each case starts afresh.
TEST_P(SueldosHerrTest, ModificacionMasiva) {
  if (IsSkipped()) return;
  const long a = NuevoEmp("11111111", "Alba"), b = NuevoEmp("22222222", "Bravo"), c = NuevoEmp("33333333", "Cruz"),
             d = NuevoEmp("44444444", "Diaz"), e = NuevoEmp("55555555", "Espina");
  Sueldo(a, "SueldoBase, Colac", "500000, 15000");
  Sueldo(b, "SueldoBase, Moviliz", "35.5, 20000");
  Sueldo(c, "SueldoBase", "-1");
  Sueldo(d, "SueldoBase", "NULL");
  Sueldo(e, "SueldoBase", "300000");
  struct Caso {
    int campo, tipo;
    const char* valor;
    int col;
    const char* a;
    const char* b;
    const char* c;
    const char* d;
  } casos[] = {
      {1, 1, "10", C_SUELDOBASE, "550.000", "39,05", "-1,00", ""},
      {1, 1, "-10", C_SUELDOBASE, "450.000", "31,95", "-1,00", ""},
      {1, 2, "5000", C_SUELDOBASE, "505.000", "5.036", "-1,00", "5.000"},
      {2, 2, "5000", C_MOVILIZ, "5.000", "25.000", "5.000", "5.000"},
      {3, 2, "-1000", C_COLAC, "14.000", "-1.000", "-1.000", "-1.000"},
      {3, 1, "2,5", C_COLAC, "15.375", "", "", ""},
  };
  for (const Caso& k : casos) {
    FrmSueldos f;
    f.Grid->FlxGrid()->SelectCell(Fila(f, e), C_EMPL);
    Dlg().Regla(QString::fromUtf8("¿Está seguro"), MsgResult::Yes);
    f.bt_Del->click();
    FrmModMasiv::gAlMostrar = [&k](FrmModMasiv& m) {
      LstSelItemData(m.Cb_Campo, k.campo);
      LstSelItemData(m.cb_Tipo, k.tipo);
      m.Tx_Valor->SetText(QString::fromUtf8(k.valor));
      m.bt_Ok->click();
    };
    f.Bt_ModMasiv->click();
    const char* esperado[] = {k.a, k.b, k.c, k.d};
    const long ids[] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(f.Grid->TextMatrix(Fila(f, ids[i]), k.col), QString::fromUtf8(esperado[i]))
          << k.campo << " " << k.valor << " row " << i;
    EXPECT_EQ(f.Grid->TextMatrix(Fila(f, a), C_FLAG), "U");
    // The marker is left alone, unmarked, when the base salary changes.
    EXPECT_EQ(f.Grid->TextMatrix(Fila(f, c), C_FLAG), k.col == C_SUELDOBASE ? "" : "U") << k.campo;
    EXPECT_EQ(f.Grid->TextMatrix(Fila(f, e), C_FLAG), "D");
    EXPECT_EQ(f.Grid->TextMatrix(Fila(f, e), C_SUELDOBASE), "300.000");
    for (QWidget* w : std::initializer_list<QWidget*>{f.cb_Mes, f.cb_Ano, f.Cb_CCosto, f.Bt_Copy})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  }
  // Saved, the UF salary keeps its decimals.
  ExecSql(conn(), QStringLiteral("DELETE FROM Sueldos WHERE idEmpl=%1").arg(d));
  FrmSueldos f;
  FrmModMasiv::gAlMostrar = [](FrmModMasiv& m) {
    m.Tx_Valor->SetText(QStringLiteral("10"));
    m.bt_Ok->click();
  };
  f.Bt_ModMasiv->click();
  ASSERT_TRUE(f.SaveSueldos());
  EXPECT_DOUBLE_EQ(Base(b), 39.05);
  EXPECT_EQ(Base(a), 550000);
  EXPECT_EQ(Base(c), -1);
}

// The dialog: a percentage typed as 10 shows 10,00 with "%" and gives 0.1; a
// fixed amount shows with thousands; 0 or blank is refused and the dialog
// stays; Cancelar gives 2; "Centros de Costo" gives field 4.
TEST_P(SueldosHerrTest, DialogoDeModificacionMasiva) {
  if (IsSkipped()) return;
  struct Caso {
    int tipo;
    bool centros;
    const char* typed;
    const char* shown;
    int resultado, campo;
    double valor;
  } casos[] = {
      {1, false, "10", "10,00", 1, 1, 0.1},   {1, false, "2,5", "2,50", 1, 1, 0.025},
      {2, false, "5000", "5.000", 1, 1, 5000}, {2, false, "-300", "-300", 1, 1, -300},
      {1, false, "0", "0,00", 2, 0, 0},        {2, false, "", "", 2, 0, 0},
      {1, true, "", "", 1, 4, 0},
  };
  for (const Caso& k : casos) {
    Dlg().Limpia();
    bool seQuedo = false, porcVisible = false;
    QString mostrado, info;
    FrmModMasiv::gAlMostrar = [&](FrmModMasiv& m) {
      info = m.tx_Info->Text();
      LstSelItemData(m.cb_Tipo, k.tipo);
      porcVisible = m.La_Porc->isVisible();
      m.Tx_Valor->SetText(QString::fromUtf8(k.typed));
      emit m.Tx_Valor->LostFocus();
      mostrado = m.Tx_Valor->Text();
      if (k.centros) m.op_Mod1->click();
      m.bt_Ok->click();
      seQuedo = m.isVisible();
      if (seQuedo) m.bt_Cancel->click();
    };
    FrmModMasiv m;
    int campo = 0, tipo = 0;
    double valor = 0;
    EXPECT_EQ(m.ModMasiv(kMes, campo, tipo, valor), k.resultado) << k.typed;
    EXPECT_EQ(info, "Marzo de 2025");
    EXPECT_EQ(porcVisible, k.tipo == 1);
    EXPECT_EQ(mostrado, QString::fromUtf8(k.shown)) << k.typed;
    EXPECT_EQ(seQuedo, k.resultado == 2) << k.typed;
    EXPECT_EQ(Dlg().Vio("Ingrese un valor distinto de cero."), k.resultado == 2) << k.typed;
    if (k.resultado == 1) {
      EXPECT_EQ(campo, k.campo);
      EXPECT_EQ(tipo, k.tipo);
      EXPECT_DOUBLE_EQ(valor, k.valor) << k.typed;
    }
  }
}

// "Centros de Costo": the grid is untouched and the save writes each row's
// cost centre into the employee's earlier months that have none.
TEST_P(SueldosHerrTest, CentrosDeCostoAMesesAnteriores) {
  if (IsSkipped()) return;
  const long cc1 = InsertOutputId(conn(), "INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (1, 'ADM', 'Adm', 1)", "idCCosto");
  const long cc2 = InsertOutputId(conn(), "INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (1, 'VTA', 'Ventas', 1)", "idCCosto");
  const long a = NuevoEmp("11111111", "Alba");
  Sueldo(a, "SueldoBase, idCCosto", QStringLiteral("500000, %1").arg(cc1));
  Sueldo(a, "SueldoBase, idCCosto", "500000, NULL", 202502);
  Sueldo(a, "SueldoBase, idCCosto", "500000, 0", 202501);
  Sueldo(a, "SueldoBase, idCCosto", "500000, -1", 202412);
  Sueldo(a, "SueldoBase, idCCosto", QStringLiteral("500000, %1").arg(cc2), 202411);
  FrmSueldos f;
  FrmModMasiv::gAlMostrar = [](FrmModMasiv& m) {
    m.op_Mod1->click();
    m.bt_Ok->click();
  };
  f.Bt_ModMasiv->click();
  EXPECT_TRUE(f.mCCostoAnteriores);
  EXPECT_TRUE(Dlg().Vio(QString::fromUtf8("El Centro de Costo de cada trabajador será asignado a los meses anteriores "
                                          "cuando se presione Aceptar.")));
  EXPECT_EQ(f.Grid->TextMatrix(R0, C_FLAG), "");
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Sueldos WHERE idCCosto=%1").arg(cc1)), 1);  // not yet
  ASSERT_TRUE(f.SaveSueldos());
  const std::pair<long, long> meses[] = {{202502, cc1}, {202501, cc1}, {202412, cc1}, {202411, cc2}, {kMes, cc1}};
  for (const auto& [mes, cc] : meses)
    EXPECT_EQ(Scalar(QStringLiteral("SELECT idCCosto FROM Sueldos WHERE idEmpl=%1 AND AnoMes=%2").arg(a).arg(mes)), cc) << mes;
}

// Renders the window and the dialog into PNG files when ZDR_SCREENSHOT_DIR
// names a folder, to look at them.
TEST_P(SueldosHerrTest, Capturas) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  QDir().mkpath(dir);
  const char* nombres[] = {"Alba", "Bravo", "Cruz", "Diaz", "Espina"};
  int i = 0;
  for (const char* n : nombres) {
    const long e = NuevoEmp(QString::number(11111111 * (i + 1)), QString::fromLatin1(n));
    Sueldo(e, "SueldoBase, Colac, Moviliz, Gratific", QStringLiteral("%1, 30000, 25000, -1").arg(500000 + 50000 * i));
    ++i;
  }
  FrmSueldos f;
  f.resize(1100, 640);
  f.show();
  QApplication::processEvents();
  auto antes = SetPrinter(std::make_unique<RecordingSurface>());
  Dlg().Regla(QStringLiteral("El listado es más ancho"), MsgResult::Yes);
  Dlg().Regla(QStringLiteral("¿Desea mantener algunas columnas fijas"), MsgResult::Yes);
  f.PrtSueldos(Printer());
  SetPrinter(std::move(antes));
  QApplication::processEvents();
  ASSERT_TRUE(f.grab().save(dir + "/FrmSueldos.png"));
  FrmModMasiv::gAlMostrar = [&](FrmModMasiv& m) {
    m.Tx_Valor->SetText(QStringLiteral("10"));
    emit m.Tx_Valor->LostFocus();
    QApplication::processEvents();
    m.grab().save(dir + "/FrmModMasiv.png");
    m.bt_Cancel->click();
  };
  f.Bt_ModMasiv->click();
  f.hide();
}

ZDR_INSTANTIATE_DB_ENGINES(SueldosHerrTest);
}  // namespace
