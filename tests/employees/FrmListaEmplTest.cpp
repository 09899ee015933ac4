// "Mantención de Trabajadores" offscreen on both engines, by control name: the
// columns, the RUT normalisation, every filter, printing, the buttons that
// open the personal file and the later windows, duplication, deletion and the
// rights checked in the actions.
#include <QApplication>
#include <QClipboard>
#include <map>
#include <random>

#include "ClsPrtFlxGrid.h"
#include "EmplTestSupport.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "FrmListaEmpl.h"
#include "MainLink.h"
#include "PrintSurface.h"
#include "PrtObjects.h"
#include "TestSupport.h"

namespace {

using Cols = std::map<QString, QString>;

// Adds to EmplDbTest what the list window reads from globals: the company name in its titles, the
// code-column option, a recording printer and a print dialog; TearDown puts them back, including
// the two window hooks some tests point at lambdas over their locals.
class FrmListaEmplTest : public EmplDbTest {
 protected:
  void SetUp() override {
    EmplDbTest::SetUp();
    if (IsSkipped()) return;
    gEmprRazonSoc = QStringLiteral("Comercial Prueba Ltda.");
    gEmprOpciones.CodEmplSep = 0;
    auto p = std::make_unique<RecordingSurface>();
    printer = p.get();
    // SetPrinter hands back the printer it replaces, kept in oldPrinter to restore in TearDown.
    oldPrinter = SetPrinter(std::move(p));
    InitPrtObjects();
    // gPrtDlg points at the fixture member, so TearDown clears it before the member is destroyed.
    gPrtDlg = &prtDlg;
  }
  void TearDown() override {
    gPrtDlg = nullptr;
    gPrtGrid.reset();
    gPrtCheque.reset();
    if (oldPrinter) SetPrinter(std::move(oldPrinter));
    gEmprRazonSoc.clear();
    gEmprOpciones.CodEmplSep = 0;
    gFiltroCCostoUsr.clear();
    gFrmFichaSueldoEdit = nullptr;
    gFrmFiniquitoView = nullptr;
    EmplDbTest::TearDown();
  }
  // Juan Pérez Soto, current, AFP regime, indefinite contract; overrides by column.
  long Emp(const Cols& over = {}) {
    // A std::map keeps the columns in key order; the column and value lists below come from the
    // same walk, so they stay paired. Values are SQL literals, quotes included.
    Cols c = {{"idEmpresa", "1"},       {"Rut", "'12345678'"},       {"Codigo", "' '"},
              {"Nombres", "'JUAN'"},    {"ApPaterno", "'PEREZ'"},     {"ApMaterno", "'SOTO'"},
              {"Nombre", "'PEREZ SOTO, JUAN'"},                        {"Sexo", "0"},
              {"Cargo", "'VENDEDOR'"},  {"FIngreso", QString::number(Dia(2020, 3, 1))},
              {"FTermino", "0"},        {"Indefinido", "1"},          {"Activo", "1"},
              {"Regimen", "0"},         {"idAFP", QString::number(UnaAfp())},
              {"idIsapre", "1"},        {"RolPrivado", "0"},          {"Nacional", "0"},
              {"FNacim", QString::number(Hoy() - 30 * 365)},           {"PorcRegAnt", "0"},
              {"IdExCajaReg", "0"},     {"ConSegCes", "1"},           {"BaseVacaAnual", "15"}};
    // An override replaces a default or adds a column, e.g. {"Activo", "0"} or {"idIsapre",
    // "NULL"}.
    for (const auto& [k, v] : over) c[k] = v;
    QStringList k, v;
    for (const auto& [a, b] : c) {
      k << a;
      v << b;
    }
    return InsertOutputId(conn(), "INSERT INTO Empleados (" + k.join(',') + ") VALUES (" + v.join(',') + ")",
                          "idEmpl");
  }
  // One salary row for the month; an ASSERT here only leaves this helper, so a failure shows but
  // the test goes on.
  void Sueldo(long idEmpl, long anoMes, long idCCosto) {
    ASSERT_GE(ExecSql(conn(), QStringLiteral("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, idCCosto) VALUES (1, %1, "
                                             "%2, %3)")
                                  .arg(anoMes)
                                  .arg(idEmpl)
                                  .arg(idCCosto)),
              0);
  }
  // A current cost centre of company 1 with the code cod; its id is the item data the list's
  // centre combo is selected by in the filter cases.
  long CCosto(const QString& cod) {
    return InsertOutputId(conn(),
                          QStringLiteral("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (1, '%1', "
                                         "'Centro %1', 1)")
                              .arg(cod),
                          "idCCosto");
  }
  // The data rows (column 9 filled), column col of each.
  static QStringList Columna(FrmListaEmpl& f, int col) {
    QStringList out;
    // Rows hidden with height 0, as a deleted employee's row is, are skipped.
    for (int r = f.Grid->FixedRows(); r < f.Grid->Rows(); ++r)
      if (!f.Grid->TextMatrix(r, FrmListaEmpl::C_ID).isEmpty() && f.Grid->RowHeight(r) != 0)
        out << f.Grid->TextMatrix(r, col);
    return out;
  }
  // Unlike Columna it also finds hidden rows; -1 when the id is not in the grid.
  static int FilaDe(FrmListaEmpl& f, long id) {
    for (int r = f.Grid->FixedRows(); r < f.Grid->Rows(); ++r)
      if (f.Grid->TextMatrix(r, FrmListaEmpl::C_ID) == QString::number(id)) return r;
    return -1;
  }
  // The search button reruns the query with the filters as they are set.
  static void Busca(FrmListaEmpl& f) { f.bt_Buscar->click(); }

  CommonDialog prtDlg;
  RecordingSurface* printer = nullptr;
  std::unique_ptr<PrintSurface> oldPrinter;
};

// With CodEmplSep 0 the code is appended to the name and its column hidden; with 1 it has a column
// of its own and the name column is 1000 narrower (3800 against 2800).
TEST_P(FrmListaEmplTest, ColumnasDelListadoConYSinCodigoAparte) {
  if (IsSkipped()) return;
  gAnoMesActual = 202601;  // Ana's termination month is still open
  Emp({{"Codigo", "'2'"}});
  // Ana: old regime without AFP (-1), no Isapre, a fixed term ending 31 Jan 2026, inside the
  // working month set above.
  Emp({{"Rut", "'7654321'"},
       {"Nombres", "'ANA'"},
       {"ApPaterno", "'ROJAS'"},
       {"Sexo", "1"},
       {"idAFP", "-1"},
       {"Regimen", "1"},
       {"idIsapre", "NULL"},
       {"FTermino", QString::number(Dia(2026, 1, 31))},
       {"Indefinido", "0"}});
  // Luis: idAFP -2, listed as SIN AFP.
  Emp({{"Rut", "'5555555'"}, {"Nombres", "'LUIS'"}, {"ApPaterno", "'SOTO'"}, {"idAFP", "-2"}});
  struct Caso {
    int codSep;
    QString nombre;
    int anchoNombre, anchoCodigo;
    QString titCodigo, codigo;
  } casos[] = {
      {0, "Perez Soto, Juan (2)", 3800, 0, "", ""},
      {1, "Perez Soto, Juan", 2800, 1000, "Cod. Empl.", "2"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codSep);
    gEmprOpciones.CodEmplSep = static_cast<uint8_t>(c.codSep);
    FrmListaEmpl f;
    f.FormLoad();
    EXPECT_EQ(f.windowTitle(), "Comercial Prueba Ltda. - Mantención de Trabajadores");
    // The count carries a leading space.
    EXPECT_EQ(f.La_nRec->Caption(), " 3");
    // Ordered by paternal surname, then given names.
    EXPECT_EQ(Columna(f, 0), QStringList({c.nombre, "Rojas Soto, Ana", "Soto Soto, Luis"}));
    EXPECT_EQ(f.Grid->ColWidth(0), c.anchoNombre);
    // The designed width at least (a wider text widens it); 0 hides the column.
    if (c.anchoCodigo == 0) {
      EXPECT_EQ(f.Grid->ColWidth(2), 0);
    } else {
      EXPECT_GE(f.Grid->ColWidth(2), c.anchoCodigo);
    }
    EXPECT_EQ(f.Grid->TextMatrix(0, 2), c.titCodigo);
    EXPECT_EQ(f.Grid->TextMatrix(1, 2), c.codigo);
    // RUTs are shown with dots and the check digit computed from the stored digits.
    EXPECT_EQ(Columna(f, 1), QStringList({"12.345.678-5", "7.654.321-6", "5.555.555-9"}));
    EXPECT_EQ(Columna(f, 3), QStringList({"1 Mar 2020", "1 Mar 2020", "1 Mar 2020"}));
    EXPECT_EQ(Columna(f, 4), QStringList({"Vendedor", "Vendedor", "Vendedor"}));
    EXPECT_EQ(Columna(f, 5)[1], "Sin Isapre");
    // Regime 1 shows as Regimen Antiguo and idAFP -2 as SIN AFP; Juan's AFP name depends on the
    // first AFP row, so only its presence is checked.
    EXPECT_EQ(Columna(f, 6).mid(1), QStringList({"Regimen Antiguo", "SIN AFP"}));
    EXPECT_FALSE(Columna(f, 6)[0].isEmpty());
    EXPECT_EQ(Columna(f, 7), QStringList({"M", "F", "M"}));
    // A termination date is shown only for Ana, the one not indefinite.
    EXPECT_EQ(Columna(f, 8), QStringList({"", "31 Ene 2026", ""}));
    for (int col : {1, 3, 8}) EXPECT_EQ(f.Grid->ColAlignment(col), 7) << col;
    EXPECT_EQ(f.Grid->ColAlignment(7), 4);
    // Column 9 holds the id and is hidden.
    EXPECT_EQ(f.Grid->ColWidth(9), 0);
  }
}

// An employee still marked "Vigente" whose termination falls before the
// working month (his month closed) is not current: listed only with the
// employees no longer current, and marked. One terminated within the working
// month, or later, is current until that month is closed.
TEST_P(FrmListaEmplTest, TerminadoEnUnMesCerradoNoEsVigente) {
  if (IsSkipped()) return;
  // Sorted by paternal surname these come out nov (Perez), dic (Rojas), sin (Soto), the order of
  // every expected list.
  const long nov = Emp({{"FTermino", QString::number(Dia(2026, 11, 30))}});
  const long dic = Emp({{"Rut", "'7654321'"}, {"ApPaterno", "'ROJAS'"}, {"FTermino", QString::number(Dia(2026, 12, 31))}});
  const long sin = Emp({{"Rut", "'5555555'"}, {"ApPaterno", "'SOTO'"}});
  auto N = [](long id) { return QString::number(id); };
  struct Caso {
    long mesTrabajo;
    bool inactivos;
    QStringList ids, ruts;
  } casos[] = {
      {202611, false, {N(nov), N(dic), N(sin)}, {"12.345.678-5", "7.654.321-6", "5.555.555-9"}},
      {202612, false, {N(dic), N(sin)}, {"7.654.321-6", "5.555.555-9"}},
      {202612, true, {N(nov), N(dic), N(sin)}, {"* 12.345.678-5", "7.654.321-6", "5.555.555-9"}},
      {202701, false, {N(sin)}, {"5.555.555-9"}},
      {202701, true, {N(nov), N(dic), N(sin)}, {"* 12.345.678-5", "* 7.654.321-6", "5.555.555-9"}},
  };
  for (const Caso& c : casos) {
    // One trace per case: the month times ten plus the flag, e.g. 2026121 for 202612 with
    // inactives.
    SCOPED_TRACE(c.mesTrabajo * 10 + c.inactivos);
    gAnoMesActual = c.mesTrabajo;
    FrmListaEmpl f;
    f.FormLoad();
    f.ch_Inactivos->SetValue(c.inactivos ? 1 : 0);
    Busca(f);
    EXPECT_EQ(Columna(f, FrmListaEmpl::C_ID), c.ids);
    EXPECT_EQ(Columna(f, 1), c.ruts);
  }
}

// Opening the list rewrites every stored RUT given with a dash to its bare digits, and the
// voluntary-affiliation RUT likewise, with '0-0' becoming NULL; a value without a dash stays as
// typed.
TEST_P(FrmListaEmplTest, NormalizaLosRutConGuionAlBuscar) {
  if (IsSkipped()) return;
  struct Caso {
    QString rut, rutAfVol;
    QString rutDespues, rutAfVolDespues;  // "<null>" for NULL
  } casos[] = {
      {"12.345.678-5", "NULL", "12345678", "<null>"},
      {"7654321", "'0-0'", "7654321", "<null>"},
      {"9.876.543-K", "'5.555.555-5'", "9876543", "5555555"},
      {"11111111", "'5.555.555'", "11111111", "5.555.555"},  // no dash: left alone
  };
  std::vector<long> ids;
  for (const Caso& c : casos) ids.push_back(Emp({{"Rut", "'" + c.rut + "'"}, {"RutAfVol", c.rutAfVol}}));
  FrmListaEmpl f;
  // FormLoad alone, with no click on Buscar, has rewritten the rows read below.
  f.FormLoad();
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(casos[i].rut.toStdString());
    const QString w = " FROM Empleados WHERE idEmpl=" + QString::number(ids[i]);
    EXPECT_EQ(Val("SELECT Rut" + w).toString(), casos[i].rutDespues);
    const QVariant av = Val("SELECT RutAfVol" + w);
    EXPECT_EQ(av.isNull() ? QStringLiteral("<null>") : av.toString(), casos[i].rutAfVolDespues);
  }
  // The list itself shows the formatted RUT of a rewritten row.
  EXPECT_TRUE(Columna(f, 1).contains("12.345.678-5"));
}

TEST_P(FrmListaEmplTest, FiltrosDeLaBusqueda) {
  if (IsSkipped()) return;
  // Juan current; Ana old regime, fixed term, chief of sales; Juana inactive on a per-project term
  // (Indefinido 2); Pedro on the private roll. By paternal surname: Araya, Bravo, Perez, Rojas.
  const long juan = Emp();
  const long ana = Emp({{"Rut", "'7654321'"}, {"Nombres", "'ANA'"}, {"ApPaterno", "'ROJAS'"}, {"Regimen", "1"},
                        {"idAFP", "-1"}, {"Indefinido", "0"}, {"Cargo", "'JEFE DE VENTAS'"}});
  const long ina = Emp({{"Rut", "'5555555'"}, {"Nombres", "'JUANA'"}, {"ApPaterno", "'ARAYA'"}, {"Activo", "0"},
                        {"Indefinido", "2"}});
  const long priv = Emp({{"Rut", "'9876543'"}, {"Nombres", "'PEDRO'"}, {"ApPaterno", "'BRAVO'"}, {"RolPrivado", "1"}});
  const long cc = CCosto("07");
  Sueldo(ana, 202401, cc);
  Sueldo(ana, 202402, 0);  // the last month counts: Ana has no centre now
  Sueldo(priv, 202402, cc);
  Sueldo(juan, 202301, 0);
  // Juan's last month, 202302, has the centre, so he counts as in it.
  Sueldo(juan, 202302, cc);
  auto N = [](long id) { return QString::number(id); };
  struct Caso {
    const char* nombre;
    std::function<void(FrmListaEmpl&)> filtro;
    QStringList ids;  // listed, in order
    bool verRolPrivado = true;
  } casos[] = {
      {"todos los vigentes", [](FrmListaEmpl&) {}, {N(priv), N(juan), N(ana)}},
      {"sin el rol privado", [](FrmListaEmpl&) {}, {N(juan), N(ana)}, false},
      {"rol privado con inactivos", [](FrmListaEmpl& f) { f.ch_Inactivos->SetValue(1); },
       {N(ina), N(juan), N(ana)}, false},
      {"IPS", [](FrmListaEmpl& f) { LstSelItemData(f.Cb_Regimen, 1); }, {N(ana)}},
      {"AFP", [](FrmListaEmpl& f) { LstSelItemData(f.Cb_Regimen, 0); }, {N(priv), N(juan)}},
      {"plazo fijo", [](FrmListaEmpl& f) { LstSelItemData(f.Cb_Contrato, 0); }, {N(ana)}},
      {"por proyecto con inactivos",
       [](FrmListaEmpl& f) {
         LstSelItemData(f.Cb_Contrato, 2);
         f.ch_Inactivos->SetValue(1);
       },
       {N(ina)}},
      {"palabras en cualquier orden", [](FrmListaEmpl& f) { f.tx_Nombre->SetText("  soto juan "); }, {N(juan)}},
      {"juana no es juan", [](FrmListaEmpl& f) {
         f.ch_Inactivos->SetValue(1);
         f.tx_Nombre->SetText("juana");
       },
       {N(ina)}},
      {"cargo", [](FrmListaEmpl& f) { f.Tx_Cargo->SetText(" ventas jefe"); }, {N(ana)}},
      {"rut", [](FrmListaEmpl& f) {
         // Item 1 of Cb_NomRut turns the text box into a RUT search.
         LstSelItemData(f.Cb_NomRut, 1);
         f.tx_Nombre->SetText("12.345.678-5");
       },
       {N(juan)}},
      {"centro de costo del último mes", [cc](FrmListaEmpl& f) { LstSelItemData(f.Cb_CCosto, cc); }, {N(priv), N(juan)}},
      {"sin centro de costo", [](FrmListaEmpl& f) { LstSelItemData(f.Cb_CCosto, -2); }, {N(ana)}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // gVerRolPrivado false hides Pedro, the private-roll employee.
    gVerRolPrivado = c.verRolPrivado;
    FrmListaEmpl f;
    f.FormLoad();
    // The filter is set on the loaded list and applied by the search that follows.
    c.filtro(f);
    Busca(f);
    EXPECT_EQ(Columna(f, FrmListaEmpl::C_ID), c.ids);
    // The count follows the search: one per listed employee.
    EXPECT_EQ(f.La_nRec->Caption(), " " + QString::number(c.ids.size()));
  }
  // An inactive employee is marked; the trimmed search text stays in the box.
  gVerRolPrivado = true;
  // Leading and trailing spaces are trimmed back into the box, and an inactive employee's RUT gets
  // "* ".
  FrmListaEmpl f;
  f.FormLoad();
  f.ch_Inactivos->SetValue(1);
  f.tx_Nombre->SetText("  juana ");
  Busca(f);
  EXPECT_EQ(f.tx_Nombre->Text(), "juana");
  EXPECT_EQ(Columna(f, 1), QStringList({"* 5.555.555-9"}));
}

// A user limited to a cost centre sees only employees whose salary row has it, not even those with
// no salary row, and loses the without-centre choice; unrestricted, everyone is listed.
TEST_P(FrmListaEmplTest, CentroDeCostoDeUnUsuarioRestringido) {
  if (IsSkipped()) return;
  const long c7 = CCosto("07");
  const long c8 = CCosto("08");
  const long sin = Emp();  // no salary row at all
  const long siete = Emp({{"Rut", "'7654321'"}, {"ApPaterno", "'ROJAS'"}});
  const long ocho = Emp({{"Rut", "'5555555'"}, {"ApPaterno", "'ARAYA'"}});
  Sueldo(siete, 202402, c7);
  Sueldo(ocho, 202402, c8);
  auto N = [](long id) { return QString::number(id); };
  struct Caso {
    QString restr;
    QStringList todos;
  } casos[] = {{"", {N(ocho), N(sin), N(siete)}}, {N(c7), {N(siete)}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.restr.toStdString());
    // gFiltroCCostoUsr holds the allowed centre id as text; empty means no restriction. TearDown
    // clears it.
    gFiltroCCostoUsr = c.restr;
    FrmListaEmpl f;
    f.FormLoad();
    EXPECT_EQ(Columna(f, FrmListaEmpl::C_ID), c.todos);
    // -2 is the without-centre item: found, at index 0 or more, only when unrestricted.
    EXPECT_EQ(LstSelItemData(f.Cb_CCosto, -2) >= 0, c.restr.isEmpty());
  }
}

// A RUT with a wrong check digit: 5 is the right one for 12.345.678, as the other tests show.
TEST_P(FrmListaEmplTest, RutInvalidoDejaLaGrillaComoEstaba) {
  if (IsSkipped()) return;
  Emp();
  FrmListaEmpl f;
  f.FormLoad();
  LstSelItemData(f.Cb_NomRut, 1);
  // 12 is the length of a formatted RUT such as 12.345.678-5; the name search allows 25 and
  // carries a tooltip.
  EXPECT_EQ(f.tx_Nombre->MaxLength(), 12);
  EXPECT_TRUE(f.tx_Nombre->ToolTipText().isEmpty());
  f.tx_Nombre->SetText("12.345.678-9");
  Busca(f);
  EXPECT_TRUE(Dlg().Vio("RUT inválido."));
  // The refused search leaves the grid as FormLoad filled it.
  EXPECT_EQ(Columna(f, 1), QStringList({"12.345.678-5"}));
  LstSelItemData(f.Cb_NomRut, 0);
  EXPECT_EQ(f.tx_Nombre->MaxLength(), 25);
  EXPECT_TRUE(f.tx_Nombre->ToolTipText().startsWith("Para buscar ingrese apellido(s)"));
}

TEST_P(FrmListaEmplTest, ImprimeYCopia) {
  if (IsSkipped()) return;
  {
    FrmListaEmpl vacia;
    vacia.FormLoad();
    Dlg().impresora = true;
    vacia.bt_Prt->click();  // an empty list: not even the printer dialog
    // The printer dialog was never asked for, so the one-use flag is still set.
    EXPECT_TRUE(Dlg().impresora);
    EXPECT_TRUE(printer->Documents().empty());
    Dlg().impresora = false;
  }
  Emp();
  FrmListaEmpl f;
  f.FormLoad();
  // impresora is false, so the dialog is cancelled and nothing is printed.
  f.bt_Prt->click();  // the printer dialog cancelled
  EXPECT_TRUE(printer->Documents().empty());
  // Answered Yes to the page-width question this list raises.
  Dlg().Regla(QStringLiteral("El listado es más ancho que el tamaño de página"), MsgResult::Yes);
  Dlg().impresora = true;
  // The confirmed dialog; impresora goes back to false on use.
  f.bt_Prt->click();
  ASSERT_EQ(printer->Documents().size(), 1u);
  // Looks for an exact text among the printed items, ignoring surrounding spaces.
  auto hay = [&](const QString& t) {
    for (const PrtItem* i : RecordingSurface::Texts(printer->LastDoc()))
      if (i->text.trimmed() == t) return true;
    return false;
  };
  EXPECT_TRUE(hay("Comercial Prueba Ltda. - Mantención de Trabajadores"));
  EXPECT_TRUE(hay("Perez Soto, Juan"));
  EXPECT_TRUE(hay("12.345.678-5"));

  // Checked without a new search: the clipboard header follows the checkbox.
  f.ch_Inactivos->SetValue(1);
  int key = Qt::Key_C;
  // Key C with shift state 2 on the grid copies the list: a title line, the company, then the
  // "Incluye inactivos" line.
  f.Grid->keys.onKeyDown(key, 2);
  const QString clip = QApplication::clipboard()->text();
  EXPECT_TRUE(clip.startsWith("Comercial Prueba Ltda. - Mantención de Trabajadores\r\nComercial Prueba Ltda.\r\n"
                              "Incluye inactivos"))
      << clip.toStdString();
  EXPECT_TRUE(clip.contains("Perez Soto, Juan"));
}

// The personal file opened from the list, driven while it is shown; the
// test fails at its end when the file did not open (CompruebaMientras).
void EnFicha(std::function<void(FrmEmpleado&)> act, std::source_location donde = std::source_location::current()) {
  // The list creates the personal file itself, so it is found as the active modal widget;
  // qobject_cast gives null while another window or none is modal, and MientrasFicha keeps
  // waiting.
  MientrasFicha([] { return qobject_cast<FrmEmpleado*>(QApplication::activeModalWidget()); }, std::move(act),
                donde);
}

TEST_P(FrmListaEmplTest, NuevoYFichaPersonalActualizanLaFila) {
  if (IsSkipped()) return;
  const long ana = Emp({{"Rut", "'7654321'"}, {"Nombres", "'ANA'"}, {"ApPaterno", "'ROJAS'"}});
  FrmListaEmpl f;
  f.FormLoad();
  // Rows before the new employee; the grid keeps free rows, so adding one does not grow it.
  const int filas = f.Grid->Rows();
  EXPECT_EQ(f.La_nRec->Caption(), " 1");
  Dlg().Regla(QStringLiteral("¿ Desea registrar el contrato"), MsgResult::No);
  EnFicha([&](FrmEmpleado& e) {
    // 1 is the mode Bt_New opens in; editing from the list gives 2, below.
    EXPECT_EQ(e.mModo, 1);
    LlenaValido(e, UnaAfp());
    e.bt_Aceptar->click();
  });
  // Bt_New returns only after the action above has saved and closed the file.
  f.Bt_New->click();
  // Written into the first free row, without a new search, whole as a
  // search shows it (its sex too), and counted.
  const int r = f.Grid->FixedRows() + 1;
  EXPECT_EQ(f.Grid->TextMatrix(r, 0), "Pérez Soto, Juan");
  EXPECT_EQ(f.Grid->TextMatrix(r, 1), "12.345.678-5");
  EXPECT_EQ(f.Grid->TextMatrix(r, 4), "Vendedor");
  EXPECT_EQ(f.Grid->TextMatrix(r, 3), FmtFechaLarga(Hoy(), 0));
  EXPECT_EQ(f.Grid->TextMatrix(r, FrmListaEmpl::C_SEXO), "M");
  // Column 9, the hidden id, holds the id of the row just inserted.
  EXPECT_EQ(f.Grid->TextMatrix(r, 9).toLong(), Scalar("SELECT MAX(idEmpl) FROM Empleados"));
  EXPECT_EQ(f.Grid->Rows(), filas);
  EXPECT_EQ(f.La_nRec->Caption(), " 2");
  // The same row a new search shows.
  QStringList nuevo;
  for (int c = 0; c < FrmListaEmpl::kNCols; ++c) nuevo << f.Grid->TextMatrix(r, c);
  // A search rebuilds the grid; the new row must match what it shows.
  Busca(f);
  QStringList buscado;
  // Found again by the id in column 9, wherever the search put it.
  for (int c = 0; c < FrmListaEmpl::kNCols; ++c) buscado << f.Grid->TextMatrix(FilaDe(f, nuevo[9].toLong()), c);
  EXPECT_EQ(nuevo, buscado);
  EXPECT_EQ(f.La_nRec->Caption(), " 2");

  // A double click on a data row opens that employee's file; a change saved
  // rewrites the row.
  f.Grid->SetRow(FilaDe(f, ana));
  EnFicha([&](FrmEmpleado& e) {
    EXPECT_EQ(e.mModo, 2);
    EXPECT_EQ(e.tx_Rut->Text(), "7.654.321-6");
    e.Tx_Cargo->SetText("Jefa de Local");
    e.bt_Aceptar->click();
  });
  // emit fires the grid's double-click signal as a user's double click would.
  emit f.Grid->DblClick();
  EXPECT_EQ(f.Grid->TextMatrix(FilaDe(f, ana), 4), "Jefa de Local");
  // Cancelled: the row stays.
  EnFicha([&](FrmEmpleado& e) { e.Tx_Cargo->SetText("Otro"); });
  f.Bt_Edit->click();
  EXPECT_EQ(f.Grid->TextMatrix(FilaDe(f, ana), 4), "Jefa de Local");
  // An empty row: "Ficha Personal" does nothing, a double click opens a new file.
  f.Grid->SetRow(f.Grid->Rows() - 1);
  f.Bt_Edit->click();
  // This time the window is expected, and Mientras closes it with Cancelar.
  EnFicha([&](FrmEmpleado& e) { EXPECT_EQ(e.mModo, 1); });
  emit f.Grid->DblClick();
}

TEST_P(FrmListaEmplTest, SueldoMensualYFiniquitoAbrenSusVentanas) {
  if (IsSkipped()) return;
  const long id = Emp();
  std::vector<long> sueldos;
  QStringList finiquitos;
  // The salary sheet and the severance window are reached through these global hooks, set to
  // record the employee each would open; TearDown clears them, as they capture locals.
  gFrmFichaSueldoEdit = [&](long i) {
    sueldos.push_back(i);
    return 1;
  };
  gFrmFiniquitoView = [&](const QString& i) { finiquitos << i; };
  FrmListaEmpl f;
  f.FormLoad();
  f.Grid->SetRow(FilaDe(f, id));
  f.bt_Sueldos->click();
  EXPECT_EQ(sueldos, std::vector<long>({id}));
  // The severance explanation answered No: its window is not opened.
  Dlg().Regla(QStringLiteral("La siguiente ventana permite calcular"), MsgResult::No);
  f.bt_Finiquito->click();
  EXPECT_TRUE(finiquitos.isEmpty());
  // Limpia drops the No rule, which would otherwise match first.
  Dlg().Limpia();
  Dlg().Regla(QStringLiteral("La siguiente ventana permite calcular"), MsgResult::Yes);
  f.bt_Finiquito->click();
  EXPECT_EQ(finiquitos, QStringList({QString::number(id)}));
  // The explanation ends with a question about continuing.
  EXPECT_TRUE(Dlg().textos.last().endsWith("Código del Trabajo.\r\n¿Desea continuar?"));
  // On an empty row neither opens.
  f.Grid->SetRow(f.Grid->Rows() - 1);
  f.bt_Sueldos->click();
  f.bt_Finiquito->click();
  // Neither hook was called for the empty row.
  EXPECT_EQ(sueldos.size(), 1u);
  EXPECT_EQ(finiquitos.size(), 1);
  // Unregistered, the sheet says it is not available yet.
  gFrmFichaSueldoEdit = nullptr;
  f.Grid->SetRow(FilaDe(f, id));
  f.bt_Sueldos->click();
  EXPECT_EQ(Dlg().textos.last(), "Esta opción aún no está disponible.");
}

TEST_P(FrmListaEmplTest, DerechosEnLasAcciones) {
  if (IsSkipped()) return;
  const long id = Emp();
  int sueldos = 0, finiquitos = 0;
  gFrmFichaSueldoEdit = [&](long) { return ++sueldos; };
  gFrmFiniquitoView = [&](const QString&) { ++finiquitos; };
  // Every text starts with the empty string, so this rule answers Yes to any question, letting
  // each refused action reach its own check.
  Dlg().Regla(QStringLiteral(""), MsgResult::Yes);  // any question: Yes
  struct Caso {
    long priv;
    bool escribe, sueldo;
  } casos[] = {{PrivVerRemun | PrivIngRemun, false, true},
               {PrivAdmEmpleados | PrivVerRemun, true, false},
               {PrivAdmEmpleados | PrivIngRemun, true, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.priv);
    gPrivilegios = c.priv;
    FrmListaEmpl f;
    f.FormLoad();
    // Without the write right the edit button reads Ver, and it stays enabled for viewing.
    EXPECT_EQ(f.Bt_Edit->Caption(), c.escribe ? "Ficha Personal" : "Ver");
    EXPECT_TRUE(f.Bt_Edit->isEnabled());
    EXPECT_EQ(f.bt_Sueldos->isEnabled(), c.sueldo);
    for (CommandButton* b : {f.Bt_New, f.bt_Dupl, f.bt_Del, f.bt_Finiquito}) EXPECT_EQ(b->isEnabled(), c.escribe);
    for (QWidget* w : std::initializer_list<QWidget*>{f.bt_Buscar, f.bt_Prt, f.Bt_CopyExcel, f.bt_Cerrar,
                                                      f.ch_Inactivos, f.Grid})
      EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(f.tx_Nombre->Locked());
    EXPECT_FALSE(f.Cb_CCosto->Locked());
    // The actions check the right themselves, whatever the buttons show.
    f.Grid->SetRow(FilaDe(f, id));
    const int s0 = sueldos, f0 = finiquitos;
    const long n0 = Scalar("SELECT COUNT(*) FROM Empleados");
    // Only for the read-only user: each of the four actions, called directly, shows one refusal
    // and changes nothing.
    if (!c.escribe) {
      Dlg().textos.clear();
      f.Nuevo();
      f.Duplicar();
      f.Finiquito();
      f.Eliminar();
      EXPECT_EQ(Dlg().textos.size(), 4);
      for (const QString& t : Dlg().textos) EXPECT_TRUE(t.startsWith("Este usuario no tiene el privilegio")) << t.toStdString();
      EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Empleados"), n0);
      EXPECT_EQ(finiquitos, f0);
    }
    // Called in every case; the counter rises by one only where sueldo is true.
    f.Sueldos();
    EXPECT_EQ(sueldos, s0 + (c.sueldo ? 1 : 0));
  }
}

TEST_P(FrmListaEmplTest, DuplicarCreaUnaCopiaSobreElOriginal) {
  if (IsSkipped()) return;
  const long otro = Emp({{"Rut", "'7654321'"}, {"ApPaterno", "'ARAYA'"}});
  // An inactive employee with dates, vacation and previous service that the copy must not carry.
  const long id = Emp({{"Activo", "0"},
                       {"FTermino", QString::number(Dia(2025, 12, 31))},
                       {"FFiniquito", QString::number(Dia(2025, 12, 31))},
                       {"FRecVacac", QString::number(Dia(2021, 3, 1))},
                       {"VacaUsadas", "5"},
                       {"AnosPrevios", "3"},
                       {"MesesPrevios", "4"},
                       {"Cargo", "'BODEGUERO'"},
                       {"idIsapre", "1"},
                       {"Email", "'juan@example.cl'"}});
  FrmListaEmpl f;
  f.FormLoad();
  f.ch_Inactivos->SetValue(1);
  Busca(f);
  const int r = FilaDe(f, id);
  // Araya sorts before Perez, so the original is on row 2.
  ASSERT_EQ(r, 2);
  f.Grid->SetRow(r);
  // mRnd is the random source the code is drawn from; fixed here so the code is known.
  f.mRnd = [] { return 0.123456789; };
  Dlg().Regla(QStringLiteral("¿Está seguro que desea duplicar la ficha personal de Perez Soto, Juan ?\r\nSe le "
                             "asignará un código diferente"),
              MsgResult::Yes);
  f.bt_Dupl->click();
  const long copia = Scalar("SELECT MAX(idEmpl) FROM Empleados");
  ASSERT_GT(copia, id);
  EXPECT_NE(copia, otro);
  const QString w = " FROM Empleados WHERE idEmpl=" + QString::number(copia);
  // The drawn code; the RUT and the other data are copied.
  EXPECT_EQ(Val("SELECT Codigo" + w).toString(), "D_12345678");
  EXPECT_EQ(Val("SELECT Rut" + w).toString(), "12345678");
  EXPECT_EQ(Val("SELECT Cargo" + w).toString(), "BODEGUERO");
  EXPECT_EQ(Val("SELECT Email" + w).toString(), "juan@example.cl");
  EXPECT_EQ(Scalar("SELECT Activo" + w), 0);
  EXPECT_EQ(Scalar("SELECT idEmpresa" + w), 1);
  // Dates and counters of the old employment are left null or zero on the copy.
  for (const char* col : {"FIngreso", "FTermino", "FFiniquito", "FRecVacac", "VacaUsadas", "AnosPrevios", "MesesPrevios"}) {
    const QVariant v = Val(QStringLiteral("SELECT ") + col + w);
    EXPECT_TRUE(v.isNull() || v.toDouble() == 0) << col << " " << v.toString().toStdString();
  }
  // Listed just above its original, which stays selected one row lower.
  EXPECT_EQ(FilaDe(f, copia), r);
  EXPECT_EQ(FilaDe(f, id), r + 1);
  EXPECT_EQ(f.Grid->Row(), r + 1);
  // CodEmplSep is 0, so the code follows the name; the copy keeps Activo 0 and is marked "* ".
  EXPECT_EQ(f.Grid->TextMatrix(r, 0), "Perez Soto, Juan (D_12345678)");
  EXPECT_EQ(f.Grid->TextMatrix(r, 1), "* 12.345.678-5");

  // The same code drawn eleven times is taken: nothing created, and said.
  Dlg().textos.clear();
  f.bt_Dupl->click();
  // Araya, the original and the first copy.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Empleados"), 3);
  EXPECT_TRUE(Dlg().Vio("No se pudo duplicar la ficha personal"));
  // A seeded source: the code differs from the taken one and is accepted.
  std::mt19937 rng(7);
  // generate_canonical gives values in [0, 1), like the fixed source.
  f.mRnd = [&rng] { return std::generate_canonical<double, 53>(rng); };
  // The original is selected by id before the next duplicate.
  f.Grid->SetRow(FilaDe(f, id));
  f.bt_Dupl->click();
  // The original and two copies share the RUT, each with its own code.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Empleados WHERE Rut='12345678'"), 3);
  EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT Codigo) FROM Empleados WHERE Rut='12345678'"), 3);

  // No: nothing; an empty row: the warning.
  Dlg().Limpia();
  Dlg().Regla(QStringLiteral("¿Está seguro que desea duplicar"), MsgResult::No);
  f.bt_Dupl->click();
  // Still four rows after the No.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Empleados"), 4);
  f.Grid->SetRow(f.Grid->Rows() - 1);
  // A row past the data: the warning, and nothing duplicated.
  f.bt_Dupl->click();
  EXPECT_EQ(Dlg().textos.last(), "No hay una persona seleccionada.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Empleados"), 4);
}

// Any salary row, of any month, blocks deletion; otherwise deletion asks first and hides the row.
TEST_P(FrmListaEmplTest, EliminarSoloSinSueldos) {
  if (IsSkipped()) return;
  const long con = Emp({{"Rut", "'7654321'"}, {"ApPaterno", "'ARAYA'"}});
  const long sin = Emp();
  Sueldo(con, 201501, 0);  // an old month is enough
  FrmListaEmpl f;
  f.FormLoad();
  f.Grid->SetRow(FilaDe(f, con));
  f.bt_Del->click();
  // Refused with the employee's name and without a question, since an unanswered one would fail
  // the test.
  EXPECT_EQ(Dlg().textos.last(), "No es posible eliminar a Araya Soto, Juan, existen sueldos asociados a este trabajador(a).");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Empleados WHERE idEmpl=" + QString::number(con)), 1);

  const int r = FilaDe(f, sin);
  f.Grid->SetRow(r);
  // The full question, answered No: the row stays.
  Dlg().Regla(QStringLiteral("¿Está seguro que desea eliminar a Perez Soto, Juan ?\r\nEsto no se puede deshacer."),
              MsgResult::No);
  f.bt_Del->click();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Empleados WHERE idEmpl=" + QString::number(sin)), 1);
  Dlg().Limpia();
  // Limpia removes the No rule so this Yes applies.
  Dlg().Regla(QStringLiteral("¿Está seguro que desea eliminar a"), MsgResult::Yes);
  const int filas = f.Grid->Rows();
  f.bt_Del->click();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Empleados WHERE idEmpl=" + QString::number(sin)), 0);
  // The deleted row stays in place with height 0, and the grid gains one row.
  EXPECT_EQ(f.Grid->RowHeight(r), 0);
  EXPECT_EQ(f.Grid->Rows(), filas + 1);
  EXPECT_EQ(f.La_nRec->Caption(), " 2");  // the count waits for the next search

  f.Grid->SetRow(f.Grid->Rows() - 1);
  // A row past the data: the warning instead of a question.
  f.bt_Del->click();
  EXPECT_EQ(Dlg().textos.last(), "No hay una persona seleccionada.");
}

// With ZDR_SCREENSHOT_DIR set, the list of a small company is saved as a
// picture to look at.
TEST_P(FrmListaEmplTest, Pantalla) {
  // Only on SQLite and only with the variable set; the images are saved in the folder it names.
  const QString dir = qEnvironmentVariable("ZDR_SCREENSHOT_DIR");
  if (isPg()) GTEST_SKIP() << "the screenshots are taken on SQLite only";
  if (IsSkipped() || dir.isEmpty()) GTEST_SKIP() << "ZDR_SCREENSHOT_DIR not set";
  // The code gets its own column in these images.
  gEmprOpciones.CodEmplSep = 1;
  Emp({{"Codigo", "'2'"}});
  Emp({{"Rut", "'7654321'"}, {"Nombres", "'ANA MARIA'"}, {"ApPaterno", "'ROJAS'"}, {"Sexo", "1"}, {"idAFP", "-1"},
       {"Regimen", "1"}, {"idIsapre", "NULL"}, {"Cargo", "'JEFA DE LOCAL'"}});
  Emp({{"Rut", "'5555555'"}, {"Nombres", "'LUIS'"}, {"ApPaterno", "'ARAYA'"}, {"Activo", "0"},
       {"FTermino", QString::number(Dia(2025, 12, 31))}});
  FrmListaEmpl f;
  f.FormLoad();
  f.ch_Inactivos->SetValue(1);
  Busca(f);
  // Shown so grab captures a painted window; processEvents lets it lay out and paint.
  f.show();
  QApplication::processEvents();
  f.grab().save(dir + "/FrmListaEmpl.png");
  {
    // A new employee typed into the list: counted and whole, without a new search.
    FrmListaEmpl n;
    n.FormLoad();
    n.show();
    Dlg().Regla(QStringLiteral("¿ Desea registrar el contrato"), MsgResult::No);
    EnFicha([&](FrmEmpleado& e) {
      LlenaValido(e, UnaAfp());
      e.tx_Rut->SetText("11.111.111-1");
      e.bt_Aceptar->click();
    });
    // Bt_New returns once its action has saved and closed the filled-in file.
    n.Bt_New->click();
    QApplication::processEvents();
    GuardaPantalla(dir + "/FrmListaEmpl-tras-nuevo.png");
  }
  // Only the right to view salaries: the list in its read-only form, as in DerechosEnLasAcciones.
  gPrivilegios = PrivVerRemun;
  FrmListaEmpl v;
  v.FormLoad();
  v.show();
  QApplication::processEvents();
  v.grab().save(dir + "/FrmListaEmpl-ver.png");
}

// Runs every FrmListaEmplTest case once per database engine.
ZDR_INSTANTIATE_DB_ENGINES(FrmListaEmplTest);

}  // namespace
