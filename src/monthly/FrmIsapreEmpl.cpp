/*
 * Edits one company's health contributions (IsapreEmp rows) for one month in a grid, one row per
 * employee with the health institution, plan, additional amount, GES amount and FUN contract
 * number. The constructor builds the shared monthly layout and wires two helpers: a MesGrid bound
 * to the IsapreEmp table with this class's edit callbacks, and a MesVentana given FillCbEmpl and
 * LoadIsapreEmp as its employee-list and load callbacks, which also handles deletion and
 * acceptance. A cell edit passes AntesEditar, which chooses the editor, then ValidaEdit, which may
 * rewrite the text or refuse it. Saving goes through MesVentana::Acepta with ValidaIsapreEmp as
 * the row check. CopiarMesAnterior reloads the previous month's rows as new "I" rows, either
 * keeping the month's stored rows or queuing their ids in Reemplazo.
 */
#include "FrmIsapreEmpl.h"

#include <QApplication>
#include <QVBoxLayout>
#include <cmath>

#include "AnoMesEmpr.h"
#include "BonosComun.h"
#include "AppState.h"
#include "BorraLiq.h"
#include "ChequeosUi.h"
#include "ClsCombo.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "Fechas.h"
#include "GrabaTx.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "MesAhorro.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "MesVentana.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"
#include "SisListas.h"
#include "TxtCtl.h"

namespace {
// Used as the window title and as the origin name for both the store and the row deletion.
const QString kTituloIsapreEmpl = QStringLiteral("Imposiciones en Salud");
// The institution id treated as FONASA: its plan is forced to zero on load and on edit, and its
// plan and GES cells cannot be edited.
constexpr long kFonasa = 1;
constexpr double kTopeUf = 100;  // a plan value from here up is in pesos
// A value by its unit: UF with four decimals, anything else whole.
QString FmtPorUnidad(double v, long unidad) { return FmtMontoRegional(v, unidad == 3 ? 4 : 0); }
// Plan display: 3.5 is below kTopeUf and shows four decimals as UF, while 150 shows none because
// it is taken as pesos.
QString FmtPlan(double v) { return FmtMontoRegional(v, v >= kTopeUf ? 0 : 4); }
}  // namespace

// The order matters: the layout must exist before MesGrid wraps Grid, MesVentana takes *mg_, and
// Buscar runs last, once SetupGrid has defined the columns and filled the lists.
FrmIsapreEmpl::FrmIsapreEmpl(QWidget* parent, long idEmpl, int mes, int ano) : QDialog(parent) {
  MesItemBotones b;
  // ArmaMesItemVentana builds the common monthly layout; Toma on it and on b copies the created
  // widgets into this class's members.
  MesGridVentana w = ArmaMesItemVentana(this, QStringLiteral("FrmIsapreEmpl"), kTituloIsapreEmpl, {}, b);
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Cb_CCosto = w.barra.ccosto;
  b.Toma(Bt_Copy, bt_Del, bt_Prt, Bt_CopyExcel, bt_Ok, bt_Cerrar);
  // The notice under the grid: the legal percentage and the pesos threshold.
  La_Info = new Label(QStringLiteral("La_Info"), QString(), this);
  La_Info->setWordWrap(true);
  // The '%' placeholder in the first sentence is replaced with "7%" before the threshold sentence
  // is appended.
  La_Info->setText(U("Para asignar una imposición igual al porcentaje legal (%), ingrese cero en la columna 'Plan en UF'.")
                       .replace(QLatin1Char('%'), QStringLiteral("7%")) +
                   kCrLf + U("Si el valor de la columna 'Plan en UF' es mayor que ") + QStringLiteral("100") +
                   U(", se entiende que es un plan en pesos."));
  w.columnaGrid->addWidget(La_Info);
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.botones->addWidget(La_nRec);
  Grid->setMinimumHeight(TwipsToPx(2000));
  resize(1000, 560);

  // Rows are keyed by the CI_ID column (stored id) and CI_FLAG (row state, e.g. "I" for a copied
  // row or "D" for a deleted one).
  mg_ = std::make_unique<MesGrid>(Grid, CI_ID, CI_FLAG);
  mg_->DefineAlmacen({.tabla = &TablaIsapreEmp(), .origen = kTituloIsapreEmpl, .colIdEmpl = CI_IDEMPL, .colNombre = CI_EMPL});
  mg_->PrimeraColOculta = CI_IDISAPRE;
  mg_->MsgCerrado = U("No puede modificar imposiciones isapre, porque ya han sido utilizados para la emisión de "
                      "sueldos o el período aún no ha sido creado.");
  // The grid calls back into this window: AntesEditar picks the editor, ValidaEdit checks or
  // rewrites the text, and every accepted edit re-applies the window's filter.
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  mg_->EditAceptado = [this](int, int) { mv_->FijaFiltro(); };
  mg_->BorraFilasDeEmpleados(QStringLiteral("IsapreEmp"), QStringLiteral("idIsapreEmp"), kTituloIsapreEmpl);
  // Only decimal keys are accepted in the plan column.
  mg_->FiltroTecla(CI_PLAN, KeyFiltDecimal);
  // LlenaAlCrecer(3) is set on MesGrid so that growing the grid refills rows.
  mg_->LlenaAlCrecer(3);

  MesVentanaOpc opc;
  opc.colEmpl = CI_EMPL;
  opc.colTest = CI_IDEMPL;
  // On deletion, the closed-month check comes first, with its own message.
  opc.eliminaCerradoPrimero = true;
  opc.msgEliminaCerrado = U("No puede eliminar imposición isapre, porque ya han sido utilizados para la emisión de "
                            "sueldos o el período aún no ha sido creado.");
  opc.preguntaElimina = U("¿Está seguro de eliminar las imposiciones seleccionadas?");
  // mv_ keeps a reference to *mg_, so mg_ must outlive it; both are owned by this window.
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  mv_->LlenaEmpleados = [this](long anoMes) { FillCbEmpl(anoMes); };
  mv_->Carga = [this](bool copia) { LoadIsapreEmp(copia); };

  connect(Bt_Copy, &QPushButton::clicked, this, &FrmIsapreEmpl::CopiarMesAnterior);
  connect(bt_Del, &QPushButton::clicked, this, [this] { mv_->Elimina(); });
  // The dialog closes only when the save succeeds; a failed validation or store leaves it open
  // with the edits intact.
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (SaveIsapreEmp()) accept();
  });

  mv_->Abre(idEmpl, mes, ano);
  SetupGrid();
  Buscar();
}

FrmIsapreEmpl::~FrmIsapreEmpl() = default;

// Opens the window for one employee and month through the shared template and returns its result.
int FrmIsapreEmpl::FEdit(long idEmpl, int mes, int ano, QWidget* parent) {
  return FEditMesVentana<FrmIsapreEmpl>(idEmpl, mes, ano, parent);
}

// Defines the nine visible columns in order, then pads the vector to CI_NCOLS and sets the hidden
// code columns (institution id, employee id, and the units of the additional and GES amounts).
void FrmIsapreEmpl::SetupGrid() {
  // The amounts are shown by their unit (the window formats them) and a
  // blank one is stored NULL; so is a blank unit.
  auto monto = [](const char* titulo, int ancho, const char* campo) {
    return ColMesMonto(titulo, ancho, QString::fromLatin1(campo), -1, true);
  };
  MesGridCol fun = ColSimple("N° Contrato (FUN)", 1600, 1, MesGridCol::Texto);
  fun.campo = QStringLiteral("NumContrato");
  fun.maxLen = 16;
  // Unlike the amounts, a blank FUN is stored as empty text, not NULL.
  fun.vacioNull = false;
  std::vector<MesGridCol> cols{ColSimple("Empleado", 3000, 1), ColSimple("RUT", AnchoRutTwips(this), 7),
                               ColSimple("Isapre / FONASA", 2100, 1), monto("Plan en UF", 1000, "ValorUf"),
                               monto("Adicional", 1000, "AdicSalud"), ColSimple("$/UF", 500, 4),
                               monto("GES", 1000, "Valor"), ColSimple("$/UF", 500, 4), fun};
  // resize adds default columns up to CI_NCOLS, and the hidden columns that need one are then
  // given a definition.
  cols.resize(CI_NCOLS);
  cols[CI_IDISAPRE] = ColMesCodigo(QStringLiteral("idIsapre"));
  cols[CI_IDEMPL] = ColMesIdEmpl();
  cols[CI_MONADIC] = ColMesCodigo(QStringLiteral("monAdicSalud"), true);
  cols[CI_TIPOVALOR] = ColMesCodigo(QStringLiteral("TipoValor"), true);
  mg_->DefineGrilla(cols, CI_NCOLS);
  cbEmpl_ = std::make_unique<ClsCombo>();
  cbEmpl_->SetControl(Grid->ColList(CI_EMPL));
  cbIsapre_ = std::make_unique<ClsCombo>();
  cbIsapre_->SetControl(Grid->ColList(CI_ISAPRE));
  // Institutions whose name begins with '-' are left out of the list.
  cbIsapre_->FillCombo(gDbConn,
                       QStringLiteral("SELECT Isapre, idIsapre FROM Isapres WHERE Isapre NOT LIKE '-%' ORDER BY Isapre"),
                       QStringLiteral("-1"), true, 0);
  // Both unit lists offer only codes 2 and 3; from the formatting below, 3 is UF (four decimals)
  // and 2 is pesos (whole).
  for (int c : {CI_GESTIPO, CI_ADICTIPO})
    for (int t = 2; t <= 3; ++t) LstAddItem(Grid->ColList(c), TxtTipoValor[static_cast<size_t>(t)], t);
}

void FrmIsapreEmpl::Buscar() { mv_->Buscar(); }

// Fills the employee list; its columns, in order, are name, idEmpl, Isapre, idIsapre and Rut,
// which is why ValidaEdit reads Matrix(2), Matrix(3) and Matrix(4).
void FrmIsapreEmpl::FillCbEmpl(long anoMes) {
  // Active employees with a salary row in the month or the one before (the
  // numbers in the text are the program's own).
  QString sql = QStringLiteral("SELECT DISTINCT ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", Empleados.idEmpl, Isapre, Empleados.idIsapre, Empleados.Rut FROM (Empleados INNER "
                               "JOIN Isapres ON Empleados.idIsapre=Isapres.idIsapre) LEFT JOIN Sueldos ON "
                               "Empleados.idEmpresa = Sueldos.idEmpresa AND Empleados.idEmpl = Sueldos.idEmpl WHERE "
                               "Empleados.idEmpresa=%1 AND Activo=1")
                    .arg(gIdEmpresa);
  // When the window was opened for one employee, only that employee is offered.
  if (mv_->IdEmpl() > 0) sql += QStringLiteral(" AND Empleados.idEmpl = %1").arg(mv_->IdEmpl());
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  const long cc = mv_->CCostoFiltro();
  // Cost-centre visibility applies only without an explicit cost-centre filter; with one, the
  // filter at the end restricts Sueldos.idCCosto instead.
  if (cc <= 0) sql += SqlEmplVisibles({.partes = Visible::CCostos, .ccosto = QStringLiteral("Sueldos")});
  // anoMes is YYYYMM: for example, 202403 is split into year 2024 and month 3 for AnoMesPrevio.
  sql += QStringLiteral(" AND Sueldos.AnoMes IN (%1,%2)")
             .arg(anoMes)
             .arg(AnoMesPrevio(static_cast<int16_t>(anoMes / 100), static_cast<int16_t>(anoMes % 100)));
  if (cc > 0) sql += QStringLiteral(" AND Sueldos.idCCosto = %1").arg(cc);
  sql += QStringLiteral(" ORDER BY ") + SqlNombreEmpl(false, QStringLiteral("Empleados"), false) +
         QStringLiteral(", Empleados.Rut");
  cbEmpl_->Clear();
  cbEmpl_->FillCombo(gDbConn, sql, QStringLiteral("-1"), true, 0);
}

// Loads rows from index desde down, keeping the rows above it. With copia, the previous month is
// read and each row is flagged "I" with no id, so the save inserts it; otherwise the id and the
// row version are kept.
void FrmIsapreEmpl::LoadIsapreEmp(bool copia, int desde) {
  const long mes = mg_->AnoMesBuscado;
  const long leido = copia ? AnoMesPrevio(static_cast<int16_t>(mes / 100), static_cast<int16_t>(mes % 100)) : mes;
  const bool cerrado = mg_->MesCerrado;
  QString condCopia;
  QVariantList valsCopia;
  if (copia) {
    // A copy takes only active employees who are in force on the first day of the month being
    // edited.
    condCopia = QStringLiteral(" AND Empleados.Activo=1") +
                SqlFiltroVigentes(DiaSerial(static_cast<int>(mes / 100), static_cast<int>(mes % 100), 1),
                                  QStringLiteral("Empleados"));
  }
  // desde never goes above the first data row, so the heading is never truncated.
  if (desde < mg_->FirstRow()) desde = mg_->FirstRow();
  // The employees of the rows kept above desde are not copied again.
  QStringList guardados;
  // The employees of the kept rows are collected so that neither query adds them a second time.
  for (int r = mg_->FirstRow(); r < desde && r < Grid->Rows(); ++r)
    if (!Grid->TextMatrix(r, CI_IDEMPL).trimmed().isEmpty()) guardados << QString::number(EnteroTxt(Grid->TextMatrix(r, CI_IDEMPL)));
  if (!guardados.isEmpty()) condCopia += QStringLiteral(" AND NOT Empleados.idEmpl IN (") + guardados.join(',') + ')';
  const QString rolPriv = SqlEmplVisibles({.partes = Visible::RolPrivado});

  QString sql = QStringLiteral("SELECT m.idIsapreEmp, m.idEmpl, m.AnoMes, Empleados.RUT, Empleados.idIsapre as idIsapreO, "
                               "m.idIsapre, m.ValorUf, m.Valor, m.TipoValor, ") +
                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", i.Isapre, m.NumContrato, m.AdicSalud, m.monAdicSalud FROM ((IsapreEmp m INNER JOIN "
                               "Empleados ON m.idEmpl=Empleados.idEmpl AND m.idEmpresa=Empleados.idEmpresa) INNER JOIN "
                               "Isapres i ON i.idIsapre=m.idIsapre) LEFT JOIN Sueldos s ON m.idEmpl=s.idEmpl AND "
                               "m.AnoMes = s.AnoMes AND m.idEmpresa=s.idEmpresa WHERE m.AnoMes=? AND m.idEmpresa=?");
  QVariantList vals{V(leido), V(gIdEmpresa)};
  if (mv_->IdEmpl() > 0) {
    sql += QStringLiteral(" AND Empleados.idEmpl = ?");
    vals << V(mv_->IdEmpl());
  }
  sql += SqlFiltroCCosto(mv_->CCostoFiltro(), QStringLiteral("s")) + rolPriv + condCopia +
         QStringLiteral(" ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.RUT");

  // Cargando is saved and restored at the end rather than reset to false, so the value set by a
  // caller survives.
  const bool cargando = mg_->Cargando;
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  // Truncates the grid to the kept rows before appending the loaded ones.
  Grid->SetRows(desde);
  // Starts from the kept employees, so the query for missing employees excludes both the kept and
  // the loaded ones.
  QStringList cargados = guardados;
  RsPtr rs = OpenRsParams(gDbConn, sql, vals);
  while (rs && !rs->Eof()) {
    const int r = Grid->Rows();
    Grid->SetRows(r + 1);
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    auto num = [&](const char* f) { return FldVal(rs, QString::fromLatin1(f)).toLongLong(); };
    if (copia) {
      set(CI_FLAG, QStringLiteral("I"));
    } else {
      set(CI_ID, QString::number(num("idIsapreEmp")));
      mg_->LeeVersion(r, rs);
    }
    const long idEmpl = num("idEmpl"), idIsapre = num("idIsapre"), idIsapreO = num("idIsapreO");
    cargados << QString::number(idEmpl);
    set(CI_IDEMPL, QString::number(idEmpl));
    set(CI_IDISAPRE, QString::number(idIsapre));
    set(CI_IDISAPREO, QString::number(idIsapreO));
    const QString nombre = FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString());
    set(CI_EMPL, nombre);
    set(CI_RUT, FmtRut(FldVal(rs, QStringLiteral("RUT")).toDouble()));
    set(CI_ISAPRE, FldVal(rs, QStringLiteral("Isapre")).toString());
    set(CI_FUN, FldVal(rs, QStringLiteral("NumContrato")).toString().trimmed());
    double plan = FldVal(rs, QStringLiteral("ValorUf")).toDouble();
    // A FONASA row stored with a plan is shown with zero and marked through MesGrid, with a notice
    // naming the employee.
    if (idIsapre == kFonasa && plan != 0) {
      // FONASA takes the legal percentage alone.
      plan = 0;
      MsgAviso(U("Se corrige valor cotización de ") + nombre + QStringLiteral("."), MsgStyle::Information);
      mg_->MarcaFila(r);
    }
    set(CI_PLAN, FmtPlan(plan));
    // GES unit: if Valor is NULL and TipoValor is 0, the code cell stays blank. With Valor NULL
    // and TipoValor 2, the code "2" is kept and the amount cell stays empty.
    const long tv = num("TipoValor");
    // A GES value never entered (NULL) stays an empty cell.
    const bool sinGes = rs->Fields(QStringLiteral("Valor")).IsNull();
    set(CI_TIPOVALOR, sinGes && tv == 0 ? QString() : QString::number(tv));
    set(CI_GESTIPO, TxtTipoValorCod(tv));
    set(CI_GES, sinGes ? QString() : FmtPorUnidad(FldVal(rs, QStringLiteral("Valor")).toDouble(), tv));
    const double adic = FldVal(rs, QStringLiteral("AdicSalud")).toDouble();
    // The additional amount and its unit are filled only when the amount is positive; zero or less
    // leaves all three cells empty.
    if (adic > 0) {
      const long mon = num("monAdicSalud");
      set(CI_MONADIC, QString::number(mon));
      set(CI_ADICTIPO, TxtTipoValorCod(mon));
      set(CI_ADIC, FmtPorUnidad(adic, mon));
    }
    // The warning about a mismatch with the employee's record appears only in an open month.
    if (!cerrado && idIsapreO != idIsapre)
      MsgAviso(U("La Isapre de '") + nombre + U("', no corresponde a la indicada en su ficha.") + kCrLf +
                   U("Verifique cuál es la correcta."),
               MsgStyle::Exclamation);
    rs->MoveNext();
  }
  CloseRs(rs);

  // The active employees of the current pension system with a salary row in
  // the month and no health row yet.
  int agregados = 0;
  // Missing employees are offered only when at least one row was loaded, the month is open and the
  // window is not restricted to one employee. The query reads the same month as the load (the
  // previous one on a copy), plus the copy conditions.
  if (Grid->Rows() > mg_->FirstRow() && !cerrado && mv_->IdEmpl() <= 0) {
    QString q = QStringLiteral("SELECT ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(", Empleados.idEmpl, Empleados.RUT, Empleados.idIsapre, Isapres.Isapre FROM (Empleados "
                               "INNER JOIN Isapres ON Empleados.idIsapre = Isapres.idIsapre) INNER JOIN Sueldos s ON "
                               "Empleados.idEmpresa=s.idEmpresa AND Empleados.idEmpl=s.idEmpl WHERE Empleados.Activo=1 "
                               "AND Empleados.idEmpresa=? AND Empleados.Regimen=0 AND s.AnoMes=?") +
                rolPriv;
    QVariantList qv{V(gIdEmpresa), V(leido)};
    const long cc = mv_->CCostoFiltro();
    if (cc > 0) {
      q += QStringLiteral(" AND s.idCCosto=?");
      qv << V(cc);
    }
    q += SqlEmplVisibles({.partes = Visible::CCostos, .ccosto = QStringLiteral("s")});
    // Employees already in the grid are excluded by id.
    if (!cargados.isEmpty()) q += QStringLiteral(" AND NOT Empleados.idEmpl IN (") + cargados.join(',') + ')';
    q += condCopia + QStringLiteral(" ORDER BY ") + SqlNombreEmpl(false, QStringLiteral("Empleados"), false) +
         QStringLiteral(", Empleados.idEmpl");
    RsPtr rr = OpenRsParams(gDbConn, q, qv);
    if (rr && !rr->Eof() &&
        MsgAviso(U("¿ Desea que el sistema agregue el resto de los empleados activos ?"),
                 MsgStyle::YesNo | MsgStyle::Question) == MsgResult::Yes) {
      while (!rr->Eof()) {
        const int r = Grid->Rows();
        Grid->SetRows(r + 1);
        auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
        const long idIsapre = FldVal(rr, QStringLiteral("idIsapre")).toLongLong();
        set(CI_IDEMPL, QString::number(FldVal(rr, QStringLiteral("idEmpl")).toLongLong()));
        set(CI_IDISAPRE, QString::number(idIsapre));
        set(CI_IDISAPREO, QString::number(idIsapre));
        set(CI_EMPL, FmtNombrePropio(FldVal(rr, QStringLiteral("Nombre")).toString()));
        set(CI_RUT, FmtRut(FldVal(rr, QStringLiteral("RUT")).toDouble()));
        set(CI_ISAPRE, FldVal(rr, QStringLiteral("Isapre")).toString());
        // Only FONASA rows get a plan here; the others stay blank, so ValidaIsapreEmp demands a
        // value before saving.
        if (idIsapre == kFonasa) set(CI_PLAN, FmtPlan(0));
        mg_->MarcaFila(r);
        ++agregados;
        rr->MoveNext();
      }
    }
    CloseRs(rr);
  }
  // The record count covers every row below the heading, including rows just added.
  mv_->MuestraNRec(Grid->Rows() - mg_->FirstRow());
  if (agregados > 0) MsgAviso(QStringLiteral("Se agregaron %1 empleados.").arg(agregados), MsgStyle::Information);
  // Pads the grid with the empty rows that MesVentana asks for, for new entries.
  GridFillRows(Grid, mv_->FilasVacias());
  Grid->SetRedraw(true);
  mg_->Cargando = cargando;
}

// Returns the editor kind for a cell and may set maxLen.
int FrmIsapreEmpl::AntesEditar(int r, int c, int& maxLen) {
  auto t = [&](int col) { return Grid->TextMatrix(r, col).trimmed(); };
  // Until a row has an employee, only the employee cell can be edited; until it has an
  // institution, only the employee and institution cells.
  if (t(CI_IDEMPL).isEmpty() && c != CI_EMPL) return FEd3Grid::EditNone;
  if (t(CI_IDISAPRE).isEmpty() && c != CI_EMPL && c != CI_ISAPRE) return FEd3Grid::EditNone;
  const bool fonasa = EnteroTxt(t(CI_IDISAPRE)) == kFonasa;
  switch (c) {
    case CI_EMPL:
      // A new employee only below a complete row (the heading counts as one).
      if (r > mg_->FirstRow() && Grid->RowHeight(r - 1) > 0 && Grid->TextMatrix(r - 1, CI_PLAN).trimmed().isEmpty())
        return FEd3Grid::EditNone;
      return FEd3Grid::EditList;
    case CI_ISAPRE:
      return FEd3Grid::EditList;
    case CI_PLAN:
    case CI_GES:
      if (fonasa) return FEd3Grid::EditNone;
      // No length: a pasted number is refused whole, never cut (MesGrid).
      Grid->SetTextMatrix(r, c, TxtMontoPlano(TxtToDbl(t(c))));
      maxLen = 0;
      return FEd3Grid::EditText;
    case CI_ADICTIPO:
    case CI_GESTIPO:
      // Both unit lists open only once the GES cell holds a value.
      return t(CI_GES).isEmpty() ? FEd3Grid::EditNone : FEd3Grid::EditList;
    case CI_ADIC:
      return FEd3Grid::EditText;
    case CI_FUN:
      // Matches the 16-character FUN column defined in SetupGrid.
      maxLen = 16;
      return FEd3Grid::EditText;
    default:
      return FEd3Grid::EditNone;
  }
}

// Returns false to refuse an edit; otherwise it may rewrite text and fill related cells in the
// same row.
bool FrmIsapreEmpl::ValidaEdit(int r, int c, QString& text) {
  auto set = [&](int col, const QString& t) { Grid->SetTextMatrix(r, col, t); };
  // An amount typed without a unit takes UF below 100, pesos from 100 up.
  auto montoConUnidad = [&](int colCod, int colTxt) {
    if (text.trimmed().isEmpty()) return;
    const double v = TxtToDbl(text.trimmed());
    long unidad = EnteroTxt(Grid->TextMatrix(r, colCod));
    if (unidad < 1) {
      unidad = v < kTopeUf ? 3 : 2;
      set(colCod, QString::number(unidad));
      set(colTxt, TxtTipoValorCod(unidad));
    }
    text = unidad == 3 || unidad == 2 ? FmtPorUnidad(v, unidad) : TxtMontoPlano(v);
  };
  // Stores the code chosen in the list and reformats an existing amount for the new unit.
  auto unidadElegida = [&](int colCod, int colMonto) {
    const long unidad = LstCurItemDataDef(Grid->ColList(c), -1);
    set(colCod, QString::number(unidad));
    const QString m = Grid->TextMatrix(r, colMonto).trimmed();
    if (!m.isEmpty()) set(colMonto, FmtPorUnidad(TxtToDbl(m), unidad));
  };
  switch (c) {
    case CI_EMPL: {
      // Duplicate check by employee name, skipping the row being edited and hidden rows (height
      // 0).
      for (int i = mg_->FirstRow(); i < Grid->Rows(); ++i) {
        if (i == r || Grid->RowHeight(i) == 0) continue;
        if (Grid->TextMatrix(i, CI_EMPL) == text) {
          MsgAviso(QStringLiteral("Ya existe este empleado en la lista"), MsgStyle::Exclamation);
          return false;
        }
      }
      // A newly chosen employee brings the institution from their record, so CI_IDISAPRE and
      // CI_IDISAPREO start out equal.
      const QString idIsapre = cbEmpl_->Matrix(3);
      set(CI_IDEMPL, cbEmpl_->ItemData());
      set(CI_IDISAPRE, idIsapre);
      set(CI_IDISAPREO, idIsapre);
      set(CI_ISAPRE, cbEmpl_->Matrix(2));
      set(CI_RUT, FmtRut(TxtToDbl(cbEmpl_->Matrix(4))));
      if (EnteroTxt(idIsapre) == kFonasa) {
        set(CI_PLAN, FmtPlan(0));
        set(CI_GES, FmtMontoRegional(0, 0));
      }
      break;
    }
    case CI_ISAPRE: {
      const QString id = cbIsapre_->ItemData();
      set(CI_IDISAPRE, id);
      // Switching to FONASA zeroes the plan and clears every GES and additional cell, including
      // their unit codes.
      if (EnteroTxt(id) == kFonasa) {
        set(CI_PLAN, FmtPlan(0));
        for (int k : {CI_GES, CI_GESTIPO, CI_TIPOVALOR, CI_ADIC, CI_ADICTIPO, CI_MONADIC}) set(k, QString());
      }
      break;
    }
    case CI_PLAN: {
      const double v = TxtToDbl(text.trimmed());
      text = FmtPlan(v);
      // From 100 up the plan is shown whole, and a notice says it is taken as pesos.
      if (v >= kTopeUf)
        MsgAviso(U("El valor es mayor que ") + QStringLiteral("100") + U(", se asume que el plan es en pesos."),
                 MsgStyle::Information);
      break;
    }
    case CI_ADIC: montoConUnidad(CI_MONADIC, CI_ADICTIPO); break;
    case CI_GES: montoConUnidad(CI_TIPOVALOR, CI_GESTIPO); break;
    case CI_ADICTIPO: unidadElegida(CI_MONADIC, CI_ADIC); break;
    case CI_GESTIPO: unidadElegida(CI_TIPOVALOR, CI_GES); break;
    case CI_FUN: text = text.left(16); break;
    default: break;
  }
  return true;
}

// Checks every live row (those with an employee and not flagged "D"); at the first failure it
// stops, warns, and moves to the offending cell.
bool FrmIsapreEmpl::ValidaIsapreEmp() {
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, CI_IDEMPL).trimmed().isEmpty() || mg_->Flag(r) == QLatin1String("D")) continue;
    const QString nombre = Grid->TextMatrix(r, CI_EMPL);
    auto falla = [&](const QString& msg, int c) {
      MsgAviso(msg, MsgStyle::Exclamation);
      GridGoCell(Grid, r, c);
      Grid->SetTopRow(r);
      return false;
    };
    if (Grid->TextMatrix(r, CI_PLAN).trimmed().isEmpty()) return falla(U("Debe ingresar valor UF para ") + nombre, CI_PLAN);
    // A positive GES amount needs a unit code.
    if (TxtToDbl(Grid->TextMatrix(r, CI_GES).trimmed()) > 0 && EnteroTxt(Grid->TextMatrix(r, CI_TIPOVALOR)) == 0)
      return falla(U("Debe seleccionar el tipo de valor del Ges para ") + nombre, CI_GESTIPO);
    const QString idIsapre = Grid->TextMatrix(r, CI_IDISAPRE).trimmed(), idFicha = Grid->TextMatrix(r, CI_IDISAPREO).trimmed();
    // An institution different from the employee's record must be confirmed; No is the default
    // button, and refusing stops the save at the plan cell.
    if (EnteroTxt(idIsapre) != EnteroTxt(idFicha)) {
      // The record's institution is looked up in the list by its id, to show its name.
      const int pos = cbIsapre_->FindItem(idFicha, 1);
      if (MsgAviso(U("La Isapre de '") + nombre + U("', no corresponde a la indicada en su ficha, que es '") +
                       cbIsapre_->List(pos) + QStringLiteral("'.") + kCrLf +
                       U("¿ Está seguro que para este mes es la correcta ?"),
                   MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2) != MsgResult::Yes) {
        GridGoCell(Grid, r, CI_PLAN);
        Grid->SetTopRow(r);
        return false;
      }
    }
  }
  return true;
}

// The save, through MesVentana: refused with MsgCerrado when the month cannot be written,
// otherwise checked by ValidaIsapreEmp before storing.
bool FrmIsapreEmpl::SaveIsapreEmp() {
  return mv_->Acepta(mg_->MsgCerrado, [this] { return ValidaIsapreEmp(); }, CI_EMPL);
}

// Requires a writable month and the copy privilege, then rows for the whole company in the
// previous month.
void FrmIsapreEmpl::CopiarMesAnterior() {
  if (!mv_->PuedeEscribir(U("No puede copiar porcentajes anteriores al mes actual, ya fueron utilizados en algún "
                            "proceso o no se ha creado período.")))
    return;
  if (!ChkCopiaMesPriv()) return;
  const long mes = mg_->AnoMesBuscado;
  const long previo = AnoMesPrevio(static_cast<int16_t>(mes / 100), static_cast<int16_t>(mes % 100));
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Count(*) as n FROM IsapreEmp WHERE AnoMes=? AND idEmpresa=?"),
                          {V(previo), V(gIdEmpresa)});
  // The count covers the whole company, not just the chosen employee or cost centre.
  const long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  if (n == 0) {
    Dialogs().messageBox(QStringLiteral("No existen datos en el mes anterior para copiar."), MsgStyle::Exclamation,
                         windowTitle());
    return;
  }
  // The overwrite warning appears only when the first data row has an employee; No is the default
  // button.
  if (!Grid->TextMatrix(mg_->FirstRow(), CI_EMPL).trimmed().isEmpty() &&
      MsgAviso(U("¡ATENCION!") + kCrLf + U("Existen datos en este período, al copiar éstos se pueden perder.") + kCrLf +
                   U("¿Desea continuar?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return;
  // The month's stored rows (deleted ones too): kept, and only the missing
  // employees copied; or replaced by the copy, deleted at the save.
  QList<long> guardados;
  int primeraNueva = Grid->Rows();
  // Rows with a stored id are the month's saved rows; primeraNueva is the first row without one.
  // With ids at rows 1 to 3 and a new row at 4, primeraNueva is 4; if every row has an id, it
  // stays at Rows().
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    const long id = EnteroTxt(Grid->TextMatrix(r, CI_ID));
    if (id > 0)
      guardados << id;
    else if (primeraNueva == Grid->Rows())
      primeraNueva = r;
  }
  int desde = mg_->FirstRow();
  if (!guardados.isEmpty()) {
    if (MsgAviso(U("¿ Desea mantener los datos de este mes y sólo copiar los faltantes ?"),
                 MsgStyle::YesNo | MsgStyle::Question) == MsgResult::Yes) {
      // Keeping the month reloads from primeraNueva: the stored rows stay, and their employees are
      // excluded from the copy.
      desde = primeraNueva;
    } else {
      // Otherwise each stored id is queued once in Reemplazo, and the grid is reloaded from the
      // first row.
      for (long id : guardados)
        if (!mg_->Reemplazo.contains(id)) mg_->Reemplazo << id;
    }
  }
  LoadIsapreEmp(true, desde);
  // The filter is re-applied after the copy, as after each accepted edit.
  mv_->FijaFiltro();
}

// Opens the window with only a parent and returns 1 when it was accepted, 2 otherwise.
int ShowFrmIsapreEmpl(QWidget* parent) {
  FrmIsapreEmpl f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
