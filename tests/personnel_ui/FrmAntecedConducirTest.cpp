// The record form through its reference form, "Antecedentes de Conducir":
// opening and search, a new line, the checks, the save in one transaction,
// deletion, the rights, copy and print, the one-employee mode. Both engines,
// driven by control name.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "ClsPrtFlxGrid.h"
#include "FrmAntecedConducir.h"
#include "FrmExamenMutual.h"
#include "GrabaTx.h"
#include "KeyFilters.h"
#include "PrtObjects.h"
#include "RrHhTestSupport.h"

namespace {
class AntecedTest : public RrHhTest {
 protected:
  void SetUp() override {
    RrHhTest::SetUp();
    if (IsSkipped()) return;
    alba = Empleado(QStringLiteral("Alba"), QStringLiteral("Rosa"), 11111111);
    bravo = Empleado(QStringLiteral("Bravo"), QStringLiteral("Luis"), 22222222);
    ohiggins = Empleado(QStringLiteral("O'Higgins"), QStringLiteral("Ana"), 33333333);
  }
  long Licencia(long idEmpl, long control, long venc, const QString& muni = QStringLiteral("Providencia"),
                int tipo = 6, long empresa = 1) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO RH_AntecedConducir (idEmpl, IdEmpresa, TipoLicencia, Municipalidad, "
                                         "FechaUltControl, FechaVencim, HojaVidaConducir, Restricciones) VALUES "
                                         "(%1, %2, %3, '%4', %5, %6, 1, 'Lentes')")
                              .arg(idEmpl)
                              .arg(empresa)
                              .arg(tipo)
                              .arg(muni)
                              .arg(control)
                              .arg(venc),
                          QStringLiteral("Id"));
  }
  long Licencias() { return Num(QStringLiteral("SELECT Count(*) FROM RH_AntecedConducir")); }
  long alba = 0, bravo = 0, ohiggins = 0;
};

// Opened from the menu the range holds the three months before today; the
// name search takes an apostrophe.
TEST_P(AntecedTest, RangoDeTresMesesYBusquedaPorNombre) {
  if (IsSkipped()) return;
  Licencia(alba, Dia(2024, 3, 1), Dia(2025, 3, 10));
  Licencia(ohiggins, Dia(2024, 1, 1), Dia(2024, 12, 10));
  Licencia(bravo, Dia(2023, 1, 1), Dia(2024, 12, 9));
  FrmAntecedConducir f;
  EXPECT_EQ(f.objectName(), "FrmAntecedConducir");
  EXPECT_EQ(f.windowTitle(), "Antecedentes de Conducir");
  EXPECT_EQ(GetDateTxt(f.Tx_Desde, false), Dia(2024, 12, 10));
  EXPECT_EQ(GetDateTxt(f.Tx_Hasta, false), hoy);
  EXPECT_EQ(T(f, R0, kRhColNom), "Alba Soto, Rosa");
  EXPECT_EQ(T(f, R0 + 1, kRhColNom), "O'Higgins Soto, Ana");
  EXPECT_TRUE(T(f, R0 + 2, kRhColNom).isEmpty());
  EXPECT_EQ(f.La_nRec->text(), "2 ");
  EXPECT_EQ(T(f, R0, CAC_TIPO), "Clase B");
  EXPECT_EQ(T(f, R0, CAC_VENC), "10/03/2025");
  EXPECT_EQ(T(f, R0, CAC_HOJAVIDA), "Si");
  EXPECT_FALSE(f.Bt_Buscar->isEnabled());
  EXPECT_EQ(f.Tx_CurrCell->Text(), "Lentes");
  f.Tx_Nombre->SetText(QStringLiteral("o'hig"));
  ASSERT_TRUE(f.Bt_Buscar->isEnabled());
  f.Bt_Buscar->click();
  EXPECT_EQ(T(f, R0, kRhColNom), "O'Higgins Soto, Ana");
  EXPECT_TRUE(T(f, R0 + 1, kRhColNom).isEmpty());
  EXPECT_EQ(f.La_nRec->text(), "1 ");
  // An empty bound counts as 0: everything up to today.
  f.Tx_Nombre->SetText(QString());
  f.Tx_Desde->SetText(QString());
  f.Bt_Buscar->click();
  EXPECT_EQ(f.La_nRec->text(), "3 ");
  EXPECT_GE(f.Grid->Rows(), R0 + 3 + 3);
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
}

// A new line as the user types it, the yes/no cycle, the dates, the
// municipality offered to the next line; saved and loaded back.
TEST_P(AntecedTest, LineaNuevaGuardadaYRecargada) {
  if (IsSkipped()) return;
  FrmAntecedConducir f;
  FEd3Grid* g = f.Grid;
  ASSERT_EQ(T(f, R0, kRhColNom), "");
  // Nothing but the employee opens on a line without one.
  EXPECT_FALSE(Tipea(g, R0, CAC_CONTROL, QStringLiteral("01/01/2025")));
  // A line right after a wholly empty line is refused without a word.
  EXPECT_EQ(g->EditCell(R0 + 1, kRhColNom), FEd3Grid::EditNone);
  ASSERT_TRUE(Elige(g, R0, kRhColNom, alba));
  EXPECT_EQ(T(f, R0, kRhColEmpl), QString::number(alba));
  EXPECT_EQ(T(f, R0, CAC_FLAG), "I");
  ASSERT_TRUE(Elige(g, R0, CAC_TIPO, 7));
  EXPECT_EQ(T(f, R0, CAC_TIPO), "Clase C");
  EXPECT_EQ(T(f, R0, CAC_TIPOCOD), "7");
  ASSERT_TRUE(Escribe(g, R0, CAC_MUNI, QStringLiteral("  las condes ")));
  EXPECT_EQ(T(f, R0, CAC_MUNI), "las condes");
  EXPECT_GE(LstFindText(g->ColList(CAC_MUNI), QStringLiteral("LAS CONDES")), 0);
  EXPECT_EQ(g->ColList(CAC_MUNI)->List(g->ColList(CAC_MUNI)->ListCount() - 1), "las condes");
  struct Fecha {
    const char* tipeado;
    const char* celda;
    long dia;
  } fechas[] = {{"5/3/2023", "05/03/2023", Dia(2023, 3, 5)}, {"31/02/2023", "", 0}, {"", "", 0}};
  for (const Fecha& k : fechas) {
    ASSERT_TRUE(Tipea(g, R0, CAC_CONTROL, QString::fromLatin1(k.tipeado))) << k.tipeado;
    EXPECT_EQ(T(f, R0, CAC_CONTROL), k.celda) << k.tipeado;
    EXPECT_EQ(T(f, R0, CAC_CONTROLN).toLong(), k.dia) << k.tipeado;
  }
  ASSERT_TRUE(Tipea(g, R0, CAC_CONTROL, QStringLiteral("5/3/2023")));
  ASSERT_TRUE(Tipea(g, R0, CAC_VENC, QStringLiteral("5/3/2028")));
  // The driver's record sheet turns without an editor: "Si", "No", " ", "Si".
  for (const char* esperado : {"Si", "No", " ", "Si", "No"}) {
    EXPECT_EQ(g->EditCell(R0, CAC_HOJAVIDA), FEd3Grid::EditNone);
    EXPECT_EQ(T(f, R0, CAC_HOJAVIDA), esperado);
  }
  EXPECT_EQ(g->EditCell(R0, CAC_HOJAVIDA), FEd3Grid::EditNone);
  ASSERT_TRUE(Tipea(g, R0, CAC_RESTRIC, QStringLiteral("  Lentes ópticos ")));
  EXPECT_EQ(T(f, R0, CAC_RESTRIC), "Lentes ópticos");
  // The next line offers the municipality typed, and the date tool tip.
  ASSERT_TRUE(Elige(g, R0 + 1, kRhColNom, bravo));
  ASSERT_TRUE(Elige(g, R0 + 1, CAC_TIPO, 1));
  ASSERT_TRUE(Escribe(g, R0 + 1, CAC_MUNI, QStringLiteral("Las Condes")));
  g->SelectCell(R0 + 1, CAC_VENC);
  EXPECT_EQ(g->ToolTipText(), "Formato fecha: dd/mm/aaaa");
  g->SelectCell(R0 + 1, CAC_MUNI);
  EXPECT_EQ(g->ToolTipText(), "");
  ASSERT_TRUE(Tipea(g, R0 + 1, CAC_CONTROL, QStringLiteral("10/03/2025")));
  ASSERT_TRUE(Tipea(g, R0 + 1, CAC_VENC, QStringLiteral("10/03/2025")));
  EXPECT_TRUE(f.Aceptar());
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(Licencias(), 2);
  const QString w = QStringLiteral(" FROM RH_AntecedConducir WHERE idEmpl=%1 AND IdEmpresa=1").arg(alba);
  EXPECT_EQ(Num("SELECT TipoLicencia" + w), 7);
  EXPECT_EQ(Val("SELECT Municipalidad" + w).toString(), "las condes");
  EXPECT_EQ(Num("SELECT FechaUltControl" + w), Dia(2023, 3, 5));
  EXPECT_EQ(Num("SELECT FechaVencim" + w), Dia(2028, 3, 5));
  EXPECT_EQ(Num("SELECT HojaVidaConducir" + w), 0);
  EXPECT_EQ(Val("SELECT Restricciones" + w).toString(), "Lentes ópticos");
  // Loaded back; the blank sheet flag of the second line is "No" (stored 0).
  FrmAntecedConducir h;
  h.Tx_Desde->SetText(QString());
  h.Tx_Hasta->SetText(QString());
  SetDateTxt(h.Tx_Hasta, Dia(2030, 1, 1));
  h.Bt_Buscar->click();
  EXPECT_EQ(T(h, R0, kRhColNom), "Alba Soto, Rosa");
  EXPECT_EQ(T(h, R0, CAC_CONTROL), "05/03/2023");
  EXPECT_EQ(T(h, R0, CAC_HOJAVIDA), "No");
  EXPECT_EQ(T(h, R0 + 1, CAC_HOJAVIDA), "No");
  EXPECT_EQ(T(h, R0 + 1, CAC_TIPO), "Clase A-1");
}

// The six checks, each named by the count of the visible lines and shown on
// its cell; a last control today and an expiry on that day pass.
TEST_P(AntecedTest, ChequeosPorLineaVisible) {
  if (IsSkipped()) return;
  Licencia(alba, Dia(2024, 3, 1), Dia(2025, 3, 1));
  Licencia(bravo, Dia(2024, 3, 1), hoy);
  TestDialogs().setAutoOk(true);
  const struct Caso {
    int col;
    QString valor;
    const char* queja;
    int celda;
  } casos[] = {
      {CAC_TIPO, " ", " falta ingresar el tipo de licencia.", CAC_TIPO},
      {CAC_MUNI, "", " falta ingresar la municipalidad.", CAC_MUNI},
      {CAC_CONTROL, "", " falta ingresar la fecha del último control.", CAC_CONTROL},
      {CAC_VENC, "", " falta ingresar la fecha de vencimiento.", CAC_VENC},
      {CAC_CONTROLN, QString::number(hoy + 1), " la fecha del último control es posterior a hoy.", CAC_CONTROL},
      {CAC_VENCN, QString::number(Dia(2024, 2, 29)), " la fecha del último control es posterior a la fecha de vencimiento.",
       CAC_CONTROL},
      {CAC_CONTROLN, QString::number(hoy), nullptr, 0},
      {CAC_VENCN, QString::number(Dia(2024, 3, 1)), nullptr, 0},
  };
  for (const Caso& k : casos) {
    FrmAntecedConducir f;
    // The first line deleted: the second is line 1 of the messages.
    f.Grid->SelectCell(R0, kRhColNom);
    TestDialogs().answer(MsgResult::Yes);
    f.Eliminar();
    f.Grid->SetTextMatrix(R0 + 1, k.col, k.valor);
    f.Grid->SelectCell(R0 + 2, kRhColNom);
    TestDialogs().clearShown();
    if (!k.queja) {
      EXPECT_TRUE(f.ChkRowsRh()) << k.col;
      EXPECT_TRUE(TestDialogs().messages().isEmpty());
      continue;
    }
    EXPECT_FALSE(f.ChkRowsRh()) << k.queja;
    EXPECT_EQ(TestDialogs().messages(), QStringList{"En el registro 1" + QString::fromUtf8(k.queja)});
    EXPECT_EQ(f.Grid->Row(), R0 + 1) << k.queja;
    EXPECT_EQ(f.Grid->Col(), k.celda) << k.queja;
  }
}

// A failing statement rolls every line back with one message; the window
// keeps its lines and marks, and a save once the fault is gone stores them.
TEST_P(AntecedTest, FallaDeUnaLineaNoGrabaNinguna) {
  if (IsSkipped()) return;
  Licencia(alba, Dia(2024, 3, 1), Dia(2025, 3, 1));
  Rechaza(QStringLiteral("RH_AntecedConducir"), QStringLiteral("INSERT"));
  FrmAntecedConducir f;
  FEd3Grid* g = f.Grid;
  ASSERT_TRUE(Tipea(g, R0, CAC_RESTRIC, QStringLiteral("Audífonos")));
  ASSERT_TRUE(Elige(g, R0 + 1, kRhColNom, bravo));
  ASSERT_TRUE(Elige(g, R0 + 1, CAC_TIPO, 2));
  ASSERT_TRUE(Escribe(g, R0 + 1, CAC_MUNI, QStringLiteral("Maipú")));
  ASSERT_TRUE(Tipea(g, R0 + 1, CAC_CONTROL, QStringLiteral("1/2/2025")));
  ASSERT_TRUE(Tipea(g, R0 + 1, CAC_VENC, QStringLiteral("1/2/2030")));
  TestDialogs().setAutoOk(true);
  EXPECT_FALSE(f.Aceptar());
  ASSERT_EQ(TestDialogs().messages().size(), 1);
  EXPECT_EQ(Val("SELECT Restricciones FROM RH_AntecedConducir").toString(), "Lentes");
  EXPECT_EQ(Licencias(), 1);
  EXPECT_EQ(T(f, R0, CAC_FLAG), "U");
  EXPECT_EQ(T(f, R0 + 1, CAC_FLAG), "I");
  EXPECT_EQ(T(f, R0, CAC_RESTRIC), "Audífonos");
  Exec(isPg() ? QStringLiteral("DROP TRIGGER rrhh_tr_rh_antecedconducir ON RH_AntecedConducir")
              : QStringLiteral("DROP TRIGGER rrhh_tr_rh_antecedconducir"));
  EXPECT_TRUE(f.Aceptar());
  EXPECT_EQ(Licencias(), 2);
  EXPECT_EQ(Val("SELECT Restricciones FROM RH_AntecedConducir WHERE idEmpl=" + QString::number(alba)).toString(),
            "Audífonos");
}

// A deletion counts as a change: the search asks first; No keeps the line
// deleted and reloads nothing, Yes stores the deletion. A line never saved
// just goes.
TEST_P(AntecedTest, EliminarYBuscar) {
  if (IsSkipped()) return;
  Licencia(alba, Dia(2024, 3, 1), Dia(2025, 3, 1));
  Licencia(bravo, Dia(2024, 3, 1), Dia(2025, 3, 2));
  FrmAntecedConducir f;
  f.Grid->SelectCell(R0, CAC_TIPO);
  TestDialogs().answer(MsgResult::Yes);
  f.Eliminar();
  EXPECT_EQ(TestDialogs().messages(),
            QStringList{QString::fromUtf8("¿Está seguro de eliminar la información del empleado Alba Soto, Rosa?")});
  EXPECT_EQ(f.Grid->RowHeight(R0), 0);
  EXPECT_EQ(T(f, R0, CAC_FLAG), "D");
  const QString pregunta = QString::fromUtf8(
      "Antes de realizar una búsqueda, es necesario grabar los datos ingresados.\r\n\r\n¿Desea continuar?");
  f.Tx_Nombre->SetText(QStringLiteral("a"));
  TestDialogs().clearShown();
  TestDialogs().answer(MsgResult::No);
  f.Bt_Buscar->click();
  EXPECT_EQ(TestDialogs().messages(), QStringList{pregunta});
  EXPECT_EQ(T(f, R0, CAC_FLAG), "D");
  EXPECT_EQ(Licencias(), 2);
  TestDialogs().answer(MsgResult::Yes);
  f.Bt_Buscar->click();
  EXPECT_EQ(Licencias(), 1);
  EXPECT_EQ(T(f, R0, kRhColNom), "Bravo Soto, Luis");
  EXPECT_GT(f.Grid->RowHeight(R0), 0);
  // A new line deleted before it was saved writes nothing.
  ASSERT_TRUE(Elige(f.Grid, R0 + 1, kRhColNom, alba));
  TestDialogs().answer(MsgResult::Yes);
  f.Eliminar();
  EXPECT_TRUE(f.Aceptar());
  EXPECT_EQ(Licencias(), 1);
}

// The employee test looks in the table too: a licence the range hides is
// found on the line; one whose line was deleted gives way. The employee
// changed on a saved line is written.
TEST_P(AntecedTest, EmpleadoRepetidoYCambiado) {
  if (IsSkipped()) return;
  Licencia(alba, Dia(2020, 3, 1), Dia(2022, 3, 1));  // out of the range
  const long b = Licencia(bravo, Dia(2024, 3, 1), Dia(2025, 3, 2));
  FrmAntecedConducir f;
  FEd3Grid* g = f.Grid;
  ASSERT_EQ(T(f, R0, kRhColNom), "Bravo Soto, Luis");
  TestDialogs().setAutoOk(true);
  const QStringList repetido{"Ya existe este empleado en la lista"};
  for (long e : {bravo, alba}) {
    TestDialogs().clearShown();
    EXPECT_FALSE(Elige(g, R0 + 1, kRhColNom, e)) << e;
    EXPECT_EQ(TestDialogs().messages(), repetido) << e;
    EXPECT_TRUE(T(f, R0 + 1, kRhColNom).isEmpty());
    EXPECT_TRUE(T(f, R0 + 1, CAC_FLAG).isEmpty());
  }
  // The saved line moves to O'Higgins: written with its new employee.
  ASSERT_TRUE(Elige(g, R0, kRhColNom, ohiggins));
  EXPECT_EQ(T(f, R0, CAC_FLAG), "U");
  EXPECT_TRUE(f.Aceptar());
  EXPECT_EQ(Num(QStringLiteral("SELECT idEmpl FROM RH_AntecedConducir WHERE Id=%1").arg(b)), ohiggins);
  // Bravo's licence deleted in the grid: a new one for him may follow.
  FrmAntecedConducir h;
  h.Grid->SelectCell(R0, CAC_TIPO);
  TestDialogs().answer(MsgResult::Yes);
  h.Eliminar();
  TestDialogs().clearShown();
  ASSERT_TRUE(Elige(h.Grid, R0 + 1, kRhColNom, ohiggins));
  ASSERT_TRUE(Elige(h.Grid, R0 + 1, CAC_TIPO, 3));
  ASSERT_TRUE(Escribe(h.Grid, R0 + 1, CAC_MUNI, QStringLiteral("Maipú")));
  ASSERT_TRUE(Tipea(h.Grid, R0 + 1, CAC_CONTROL, QStringLiteral("1/2/2025")));
  ASSERT_TRUE(Tipea(h.Grid, R0 + 1, CAC_VENC, QStringLiteral("1/2/2030")));
  EXPECT_TRUE(h.Aceptar());
  EXPECT_TRUE(TestDialogs().messages().isEmpty());
  EXPECT_EQ(Num(QStringLiteral("SELECT Count(*) FROM RH_AntecedConducir WHERE idEmpl=%1").arg(ohiggins)), 1);
  EXPECT_EQ(Num(QStringLiteral("SELECT TipoLicencia FROM RH_AntecedConducir WHERE idEmpl=%1").arg(ohiggins)), 3);
}

// Without 8192 and 16 together the window reads, prints and copies only;
// "Aceptar" and "&Eliminar" refuse in the action itself.
TEST_P(AntecedTest, DerechosEnLosControlesYLasAcciones) {
  if (IsSkipped()) return;
  Licencia(alba, Dia(2024, 3, 1), Dia(2025, 3, 1));
  const struct Caso {
    long priv;
    bool edita;
  } casos[] = {{0, false}, {8192, false}, {16, false}, {8208, true}};
  for (const Caso& k : casos) {
    gPrivilegios = k.priv;
    FrmAntecedConducir f;
    const std::string c = std::to_string(k.priv);
    EXPECT_EQ(f.Grid->ReadOnly(), !k.edita) << c;
    EXPECT_EQ(f.Tx_Nombre->Locked(), !k.edita) << c;
    EXPECT_EQ(f.Tx_Desde->Locked(), !k.edita) << c;
    for (CommandButton* b : {f.bt_Ok, f.bt_Del, f.Bt_Fecha[0], f.Bt_Fecha[1]}) EXPECT_EQ(b->isEnabled(), k.edita) << c;
    for (CommandButton* b : {f.bt_Prt, f.Bt_CopyExcel, f.bt_Cerrar}) EXPECT_TRUE(b->isEnabled()) << c;
    EXPECT_FALSE(f.Bt_Buscar->isEnabled()) << c;
    EXPECT_TRUE(f.Tx_CurrCell->Locked()) << c;
    if (k.edita) continue;
    // A change made behind the lock is not written; the deletion is refused.
    f.Grid->SetTextMatrix(R0, CAC_RESTRIC, QStringLiteral("Otra"));
    f.Mg().MarcaFila(R0);
    TestDialogs().clearShown();
    TestDialogs().setAutoOk(true);
    EXPECT_FALSE(f.Aceptar()) << c;
    f.Grid->SelectCell(R0, CAC_TIPO);
    f.Eliminar();
    const QString sinPriv = QString::fromUtf8(kMsgSinPrivGrabar);
    EXPECT_EQ(TestDialogs().messages(), (QStringList{sinPriv, sinPriv})) << c;
    EXPECT_NE(T(f, R0, CAC_FLAG), "D") << c;
    EXPECT_EQ(Val("SELECT Restricciones FROM RH_AntecedConducir").toString(), "Lentes") << c;
  }
}

// "Copiar" puts the caption, the company and the shown grid on the
// clipboard; Ctrl+C copies only while the grid shows a search.
TEST_P(AntecedTest, CopiaAlPortapapeles) {
  if (IsSkipped()) return;
  Licencia(alba, Dia(2024, 3, 1), Dia(2025, 3, 1), QStringLiteral("Ñuñoa"), 10);
  FrmAntecedConducir f;
  QGuiApplication::clipboard()->clear();
  f.Bt_CopyExcel->click();
  const QString esperado = QString::fromUtf8(
      "Antecedentes de Conducir\r\nComercial Sur Ltda\r\n"
      "\tTipo\t\tFecha\tFecha\tHoja Vida\t\t\r\n"
      "Empleado\tLicencia\tMunicipalidad\tÜlt. Control\tVencimiento\tConducir\tRestricciones\t\r\n"
      "Alba Soto, Rosa\tClase F\tÑuñoa\t01/03/2024\t01/03/2025\tSi\tLentes\t\r\n");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), esperado);
  QGuiApplication::clipboard()->clear();
  int kc = 'C';
  f.Tx_Nombre->SetText(QStringLiteral("x"));
  f.Grid->gridKeys.onKeyDown(kc, 2);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
  f.Bt_Buscar->click();
  f.Grid->gridKeys.onKeyDown(kc, 2);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Antecedentes de Conducir\r\n\tTipo"));
}

// The print asks the orientation: the restrictions only in landscape, 6000
// twips; the examinations narrower in portrait; Cancel prints nothing. The
// printer gets its orientation back.
TEST_P(AntecedTest, ImpresionOrientacionYAnchos) {
  if (IsSkipped()) return;
  Licencia(alba, Dia(2024, 3, 1), Dia(2025, 3, 1));
  Exec(QStringLiteral("INSERT INTO RH_ExamenMutual (IdEmpresa, idEmpl, TipoExamen, FechaExamen, FechaVenc, "
                      "MedProteccion) VALUES (1, %1, 'Altura', %2, 0, 'Arnés')")
           .arg(alba)
           .arg(Dia(2025, 3, 1)));
  printer->SetOrientation(1);
  const struct Caso {
    bool examen;
    int respuesta;
    int orientacion;  // 0: nothing printed
    bool bandas;      // wider than the page: asked before printing in bands
    std::vector<std::pair<int, int>> anchos;
  } casos[] = {
      {false, MsgResult::No, 1, false, {{kRhColNom, 3000}, {CAC_VENC, 1000}, {CAC_RESTRIC, 0}}},
      {false, MsgResult::Yes, 2, false, {{kRhColNom, 3000}, {CAC_RESTRIC, 6000}}},
      {false, MsgResult::Cancel, 0, false, {}},
      {true, MsgResult::No, 1, true,
       {{kRhColNom, 2700}, {CEM_TIPO, 2500}, {CEM_FECHA, 1050}, {CEM_VENC, 1050}, {CEM_MEDIDAS, 4800}}},
      {true, MsgResult::Yes, 2, true, {{kRhColNom, 3000}, {CEM_TIPO, 2800}, {CEM_MEDIDAS, 8000}}},
  };
  for (const Caso& k : casos) {
    std::unique_ptr<FrmRrHhGrid> f;
    if (k.examen)
      f = std::make_unique<FrmExamenMutual>();
    else
      f = std::make_unique<FrmAntecedConducir>();
    const size_t antes = printer->Documents().size();
    TestDialogs().clearShown();
    TestDialogs().answer(MsgResult::Ok);  // the printer dialog
    TestDialogs().answer(k.respuesta);
    if (k.bandas) TestDialogs().answer(MsgResult::Yes);
    TestDialogs().setAutoOk(true);
    f->Imprimir();
    const std::string c = std::string(k.examen ? "examen " : "licencia ") + std::to_string(k.respuesta) + " " +
                          TestDialogs().messages().join(" | ").toStdString() + " fila " + T(*f, R0, 0).toStdString();
    EXPECT_EQ(printer->Orientation(), 1) << c;
    EXPECT_EQ(TestDialogs().pending(), 0u) << c;
    if (k.orientacion == 0) {
      EXPECT_EQ(printer->Documents().size(), antes) << c;
      continue;
    }
    ASSERT_EQ(printer->Documents().size(), antes + 1) << c;
    const PrtDoc& doc = printer->Documents().back();
    EXPECT_EQ(doc.width > doc.height, k.orientacion == 2) << c;
    EXPECT_NE(RecordingSurface::FindText(doc, f->windowTitle()), nullptr) << c;
    const std::vector<int>& w = gPrtGrid->ColWidths();
    for (const auto& [col, ancho] : k.anchos) {
      ASSERT_LT(static_cast<size_t>(col), w.size()) << c;
      EXPECT_EQ(w[static_cast<size_t>(col)], ancho) << c << " col " << col;
    }
  }
}

// One employee without a licence: his line is ready and unmarked; "Aceptar"
// untouched writes nothing; typing in the box marks the line new and the
// check then asks for the licence type.
TEST_P(AntecedTest, UnEmpleado) {
  if (IsSkipped()) return;
  {
    FrmAntecedConducir f(nullptr, bravo);
    EXPECT_TRUE(f.UnEmpleado());
    EXPECT_TRUE(f.Fr_Buscar->isHidden());
    for (QWidget* w : std::initializer_list<QWidget*>{f.bt_Del, f.bt_Prt, f.Bt_CopyExcel, f.La_nRec})
      EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(T(f, R0, kRhColNom), "Bravo Soto, Luis");
    EXPECT_EQ(T(f, R0, kRhColEmpl), QString::number(bravo));
    EXPECT_TRUE(T(f, R0, CAC_FLAG).isEmpty());
    EXPECT_EQ(f.Grid->Rows(), R0 + 1);
    EXPECT_EQ(f.Grid->ColWidth(CAC_RESTRIC), 0);
    EXPECT_EQ(f.Grid->EditCell(R0, kRhColNom), FEd3Grid::EditNone);
    EXPECT_FALSE(f.Tx_CurrCell->Locked());
    EXPECT_TRUE(f.Aceptar());
    EXPECT_EQ(Licencias(), 0);
  }
  FrmAntecedConducir f(nullptr, bravo);
  f.Tx_CurrCell->setText(QStringLiteral("Lentes"));
  emit f.Tx_CurrCell->textEdited(QStringLiteral("Lentes"));
  EXPECT_EQ(T(f, R0, CAC_FLAG), "I");
  EXPECT_TRUE(f.Cambiado());
  TestDialogs().setAutoOk(true);
  EXPECT_FALSE(f.Aceptar());
  EXPECT_EQ(TestDialogs().messages(), QStringList{"En el registro 1 falta ingresar el tipo de licencia."});
  ASSERT_TRUE(Elige(f.Grid, R0, CAC_TIPO, 6));
  ASSERT_TRUE(Escribe(f.Grid, R0, CAC_MUNI, QStringLiteral("Maipú")));
  ASSERT_TRUE(Tipea(f.Grid, R0, CAC_CONTROL, QStringLiteral("1/2/2025")));
  ASSERT_TRUE(Tipea(f.Grid, R0, CAC_VENC, QStringLiteral("1/2/2030")));
  EXPECT_TRUE(f.Aceptar());
  EXPECT_EQ(Val(QStringLiteral("SELECT Restricciones FROM RH_AntecedConducir WHERE idEmpl=%1").arg(bravo)).toString(),
            "Lentes");
}

// The values typed before come from the companies the user may open.
TEST_P(AntecedTest, ValoresDeLasEmpresasDelUsuario) {
  if (IsSkipped()) return;
  const long otra = Empleado(QStringLiteral("Cruz"), QStringLiteral("Eva"), 44444444, 2);
  const long ajena = Empleado(QStringLiteral("Díaz"), QStringLiteral("Juan"), 55555555, 3);
  Licencia(alba, Dia(2024, 3, 1), Dia(2025, 3, 1), QStringLiteral("Providencia"));
  Licencia(otra, Dia(2024, 3, 1), Dia(2025, 3, 1), QStringLiteral("Maipú"), 6, 2);
  Licencia(ajena, Dia(2024, 3, 1), Dia(2025, 3, 1), QStringLiteral("Arica"), 6, 3);
  for (const char* tipo : {"Altura", "Ruido"})
    Exec(QStringLiteral("INSERT INTO RH_ExamenMutual (IdEmpresa, idEmpl, TipoExamen, FechaExamen, FechaVenc, "
                        "MedProteccion) VALUES (%1, %2, '%3', %4, 0, ' ')")
             .arg(QString::fromLatin1(tipo) == QLatin1String("Altura") ? 2 : 3)
             .arg(QString::fromLatin1(tipo) == QLatin1String("Altura") ? otra : ajena)
             .arg(QString::fromLatin1(tipo))
             .arg(Dia(2025, 3, 1)));
  gIdUsuario = 7;
  for (int e : {1, 2}) Exec(QStringLiteral("INSERT INTO PrivEmpresa (IdUsuario, IdEmpresa, Privilegios) VALUES (7, %1, 8208)").arg(e));
  const struct Caso {
    bool filtro;
    QStringList municipios, examenes;
  } casos[] = {
      {false, {"Arica", "Maipú", "Providencia"}, {"Altura", "Ruido"}},
      {true, {"Maipú", "Providencia"}, {"Altura"}},
  };
  for (const Caso& k : casos) {
    gFiltroEmpresa = k.filtro;
    FrmAntecedConducir f;
    EXPECT_EQ(Items(f.Grid->ColList(CAC_MUNI)), k.municipios) << k.filtro;
    FrmExamenMutual x;
    EXPECT_EQ(Items(x.Grid->ColList(CEM_TIPO)), k.examenes) << k.filtro;
  }
  gIdUsuario = 0;
}

// Pictures of the three forms and of the one-employee mode when
// ZDR_SCREENSHOT_DIR names a folder.
TEST_P(AntecedTest, Fotos) {
  if (IsSkipped()) return;
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  if (isPg()) GTEST_SKIP() << "one picture is enough";
  Licencia(alba, Dia(2024, 3, 1), Dia(2025, 3, 1));
  Licencia(ohiggins, Dia(2024, 2, 1), Dia(2025, 2, 1), QStringLiteral("Ñuñoa"), 10);
  const auto foto = [&dir](QWidget& w, const QString& file) {
    w.show();
    QCoreApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + file);
    w.hide();
  };
  {
    FrmAntecedConducir f;
    f.Grid->SelectCell(R0 + 1, CAC_VENC);
    foto(f, QStringLiteral("FrmAntecedConducir.png"));
  }
  {
    FrmAntecedConducir f(nullptr, alba);
    foto(f, QStringLiteral("FrmAntecedConducir-uno.png"));
  }
}

ZDR_INSTANTIATE_DB_ENGINES(AntecedTest);
}  // namespace
