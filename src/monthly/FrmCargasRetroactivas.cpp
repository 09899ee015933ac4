/*
 * Edits one month's retroactive family-allowance loads: for each employee, a description, a number
 * of loads and an amount, stored in CargasRetroactivas. MesGrid, given the table through
 * DefineAlmacen, loads and writes the rows. MesVentana handles the search, deletion and
 * acceptance, with ValidaCargasRetro checked before the save. Typing a number of loads fills the
 * amount from the employee's allowance bracket for the month.
 */
#include "FrmCargasRetroactivas.h"

#include <QApplication>
#include <QVBoxLayout>
#include <cmath>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "AsigFam.h"
#include "BonosComun.h"
#include "BorraLiq.h"
#include "Chequeos.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "GrabaTx.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "MesVentana.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"
#include "TxtCtl.h"
#include "ValoresMes.h"

namespace {
const QString kTituloCargasRetro = QStringLiteral("Cargas Retroactivas");
}  // namespace

// idEmpl, mes and ano are passed to Abre. LoadCargasRetro filters by mv_->IdEmpl() when it is
// positive.
FrmCargasRetroactivas::FrmCargasRetroactivas(QWidget* parent, long idEmpl, int mes, int ano) : QDialog(parent) {
  // These payments do not reach the payroll sheets: said at every opening.
  AvisoNoIncluidoPrevired(true);
  MesItemBotones b;
  MesGridVentana w = ArmaMesItemVentana(this, QStringLiteral("FrmCargasRetroactivas"), kTituloCargasRetro, {}, b, true);
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Cb_CCosto = w.barra.ccosto;
  bt_Del = b.elimina;
  bt_Prt = b.imprime;
  Bt_CopyExcel = b.copiaExcel;
  bt_Ok = b.acepta;
  bt_Cerrar = b.cancela;
  // Record count, set by LoadCargasRetro through MuestraNRec.
  La_nRec = new Label(QStringLiteral("La_nRec"), QString(), this);
  La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.botones->addWidget(La_nRec);
  Grid->setMinimumHeight(TwipsToPx(2000));
  resize(860, 500);

  // Rows are keyed by CR_ID, with their state in CR_FLAG. DefineAlmacen lets MesGrid load and save
  // through the CargasRetroactivas table, naming the employee id and name columns.
  mg_ = std::make_unique<MesGrid>(Grid, CR_ID, CR_FLAG);
  mg_->DefineAlmacen(
      {.tabla = &TablaCargasRetroactivas(), .origen = kTituloCargasRetro, .colIdEmpl = CR_IDEMPL, .colNombre = CR_EMPL});
  mg_->PrimeraColOculta = CR_IDEMPL;
  mg_->MsgCerrado = U("No puede modificar cargas retroactivas, porque ya han sido utilizadas para la emisión de sueldos "
                      "o el período aún no ha sido creado.");
  mg_->PuedeEditarFila = [this](int r, int c) { return PuedeEditarFila(r, c); };
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  mg_->EditAceptado = [this](int, int) { mv_->FijaFiltro(); };
  mg_->FiltroTecla(CR_MONTO, KeyFiltDecimal);
  mg_->LlenaAlCrecer(3);

  MesVentanaOpc opc;
  opc.botonesEscritura = {QStringLiteral("bt_Ok"), QStringLiteral("bt_Del")};
  opc.colEmpl = CR_EMPL;
  opc.emplSinFiltro = true;
  opc.colTest = CR_IDEMPL;
  opc.eliminaCerradoPrimero = true;
  opc.msgEliminaCerrado = U("No puede eliminar cargas retroactivas, porque ya han sido utilizadas para la emisión de "
                            "sueldos o el período aún no ha sido creado.");
  opc.preguntaElimina = U("¿Está seguro de eliminar las cargas retroactivas seleccionadas?");
  mv_ = std::make_unique<MesVentana>(this, *mg_, opc);
  mv_->Carga = [this](bool) { LoadCargasRetro(); };

  connect(bt_Del, &QPushButton::clicked, this, [this] { mv_->Elimina(); });
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (SaveCargasRetro()) accept();
  });

  // The columns are defined after Abre and before Buscar loads rows into them.
  mv_->Abre(idEmpl, mes, ano);
  SetupGrid();
  Buscar();
}

FrmCargasRetroactivas::~FrmCargasRetroactivas() = default;

// Opens the dialog for one employee and month through the shared FEditMesVentana template.
int FrmCargasRetroactivas::FEdit(long idEmpl, int mes, int ano, QWidget* parent) {
  return FEditMesVentana<FrmCargasRetroactivas>(idEmpl, mes, ano, parent);
}

void FrmCargasRetroactivas::SetupGrid() {
  MesGridCol descrip = ColMesTexto("Descripción", 3000, QStringLiteral("Descrip"), 50, false);
  // Stored descriptions are shown trimmed.
  descrip.aTexto = [](const QVariant& v) { return v.toString().trimmed(); };
  // The count is stored as typed (a real column).
  MesGridCol cargas = ColMesMonto("Núm. Cargas", 1200, QStringLiteral("NumCargas"));
  cargas.aDb = [](const QString& t) { return QVariant(TxtToDbl(t)); };
  mg_->DefineGrilla({ColSimple("Empleado", 3000, 1), ColSimple("Rut", AnchoRutTwips(this), 7), descrip, cargas,
                     ColMesMonto("Monto ($)", 1200, QStringLiteral("Monto")), ColMesIdEmpl()},
                    CR_NCOLS);
}

void FrmCargasRetroactivas::Buscar() { mv_->Buscar(); }

void FrmCargasRetroactivas::LoadCargasRetro() {
  const long mes = mg_->AnoMesBuscado;
  QString sql = QStringLiteral("SELECT ") + TablaMesSelect(TablaCargasRetroactivas(), QStringLiteral("cr")) +
                QStringLiteral(", cr.AnoMes, Empleados.Rut, ") + SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
                QStringLiteral(" FROM (CargasRetroactivas cr INNER JOIN Empleados ON cr.idEmpresa=Empleados.idEmpresa "
                               "AND cr.idEmpl=Empleados.idEmpl) LEFT JOIN Sueldos ON cr.idEmpresa = Sueldos.idEmpresa "
                               "AND cr.idEmpl = Sueldos.idEmpl AND cr.AnoMes = Sueldos.AnoMes WHERE cr.AnoMes=? AND "
                               "cr.idEmpresa=?");
  QVariantList vals{V(mes), V(gIdEmpresa)};
  // A dialog opened for one employee loads only that employee.
  if (mv_->IdEmpl() > 0) {
    sql += QStringLiteral(" AND Empleados.idEmpl = ?");
    vals << V(mv_->IdEmpl());
  }
  sql += SqlEmplVisibles({.partes = Visible::RolPrivado});
  sql += SqlFiltroCCosto(mv_->CCostoFiltro()) +
         QStringLiteral(" ORDER BY Empleados.ApPaterno, Empleados.Nombres, Empleados.ApMaterno, Empleados.Rut, "
                        "cr.idCargaRetroactiva");
  // Cargando is set for the load and then restored to its earlier value, so a load begun during
  // another keeps the outer state.
  const bool cargando = mg_->Cargando;
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  int n = 0;
  // MesGrid fills the stored columns. The callback adds the name and RUT from the join and counts
  // the rows for La_nRec.
  mg_->Carga(sql, vals, QStringLiteral("idCargaRetroactiva"), false, -1, [&](int r, const RsPtr& rs) {
    ++n;
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    set(CR_EMPL, FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()));
    set(CR_RUT, FmtRut(FldVal(rs, QStringLiteral("Rut")).toDouble()));
  });
  mv_->MuestraNRec(n);
  GridFillRows(Grid, mv_->FilasVacias());
  Grid->SetRedraw(true);
  mg_->Cargando = cargando;
}

bool FrmCargasRetroactivas::PuedeEditarFila(int r, int c) {
  if (mg_->MesCerrado || c == CR_RUT) return false;
  // A new employee row may follow only a row with an amount, the last field a complete row needs.
  if (c == CR_EMPL) return r <= mg_->FirstRow() || !Grid->TextMatrix(r - 1, CR_MONTO).trimmed().isEmpty();
  // Other columns need their left neighbour filled, so a row is entered left to right.
  if (Grid->TextMatrix(r, c - 1).trimmed().isEmpty()) {
    MsgAviso(QString::fromUtf8(kMsgOrdenColumnas), MsgStyle::Exclamation);
    return false;
  }
  return true;
}

int FrmCargasRetroactivas::AntesEditar(int r, int c, int& maxLen) {
  switch (c) {
    case CR_EMPL:
      // When ChkCambioEmplGenerado returns 0 for the row id, the employee cannot be changed.
      return ChkCambioEmplGenerado(Grid->TextMatrix(r, CR_ID).trimmed()) == 0 ? FEd3Grid::EditNone : FEd3Grid::EditList;
    case CR_DESCRIP:
      maxLen = 50;
      return FEd3Grid::EditText;
    case CR_NCARGAS:
      return FEd3Grid::EditText;
    case CR_MONTO:
      // No length: a pasted number is refused whole, never cut (MesGrid).
      Grid->SetTextMatrix(r, c, TxtMontoPlano(TxtToDbl(Grid->TextMatrix(r, c).trimmed())));
      maxLen = 0;
      return FEd3Grid::EditText;
    default:
      return FEd3Grid::EditNone;
  }
}

bool FrmCargasRetroactivas::ValidaEdit(int r, int c, QString& text) {
  switch (c) {
    case CR_EMPL: {
      for (int i = mg_->FirstRow(); i < Grid->Rows(); ++i) {
        // Hidden rows (height 0), empty rows and the row being edited are skipped; duplicates are
        // found by the name shown.
        if (i == r || Grid->RowHeight(i) == 0 || Grid->TextMatrix(i, CR_EMPL).trimmed().isEmpty()) continue;
        if (Grid->TextMatrix(i, CR_EMPL) == text) {
          MsgAviso(QStringLiteral("Ya existe este empleado en la lista"), MsgStyle::Exclamation);
          return false;
        }
      }
      // The data of the chosen list item, with -1 as the default.
      const long id = LstCurItemDataDef(Grid->ColList(c), -1);
      Grid->SetTextMatrix(r, CR_IDEMPL, QString::number(id));
      Grid->SetTextMatrix(r, CR_RUT, FmtRut(static_cast<double>(EmplRutPorId(id))));
      break;
    }
    case CR_NCARGAS: {
      // Clearing the count leaves the amount as it is.
      if (text.trimmed().isEmpty()) break;
      // The count is stored as a whole number in the regional format and read back below by
      // TxtToDbl.
      text = FmtMontoRegional(TxtToDbl(text.trimmed()), 0);
      const long mes = mg_->AnoMesBuscado;
      const int16_t tramo = TramoAsigFamEmpl(static_cast<int32_t>(EnteroTxt(Grid->TextMatrix(r, CR_IDEMPL))), static_cast<int32_t>(mes));
      // A missing bracket (0) only triggers a warning; the amount is still computed from bracket
      // 0.
      if (tramo == 0)
        MsgAviso(U("Falta definir el tramo de asignación familiar para este empleado en la ventana de sueldos."),
                 MsgStyle::Exclamation);
      // Amount = per-load value of the bracket for the month × count; for example, 3 loads at 1500
      // each give 4500.
      const double porCarga = MontoTramoAsigFam(tramo, static_cast<int32_t>(mes));
      Grid->SetTextMatrix(r, CR_MONTO, FmtMontoRegional(porCarga * TxtToDbl(text), 0));
      break;
    }
    case CR_MONTO:
      if (!text.trimmed().isEmpty()) text = FmtMontoRegional(TxtToDbl(text.trimmed()), 0);
      break;
    // Cut to the 50 characters the column allows.
    case CR_DESCRIP: text = text.left(50); break;
    default: break;
  }
  return true;
}

bool FrmCargasRetroactivas::ValidaCargasRetro() {
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    // Rows without an employee, and hidden rows, are not checked.
    if (Grid->TextMatrix(r, CR_EMPL).trimmed().isEmpty() || !mg_->FilaVisible(r)) continue;
    auto falla = [&](const char* msg, int c) {
      MsgAviso(U(msg), MsgStyle::Exclamation);
      GridGoCell(Grid, r, c);
      return false;
    };
    // The first row missing a description or an amount stops the save, with the cursor on that
    // cell.
    if (Grid->TextMatrix(r, CR_DESCRIP).trimmed().isEmpty()) return falla("Debe ingresar una descripción", CR_DESCRIP);
    if (Grid->TextMatrix(r, CR_MONTO).trimmed().isEmpty()) return falla("Debe ingresar un monto", CR_MONTO);
  }
  return true;
}

bool FrmCargasRetroactivas::SaveCargasRetro() {
  // Acepta checks ValidaCargasRetro, then lets MesGrid write the rows, passing the employee
  // column.
  return mv_->Acepta(mg_->MsgCerrado, [this] { return ValidaCargasRetro(); }, CR_EMPL);
}

// Returns 1 when the dialog was accepted and 2 otherwise.
int ShowFrmCargasRetroactivas(QWidget* parent) {
  FrmCargasRetroactivas f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
