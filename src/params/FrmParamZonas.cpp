/*
 * Edits, for one year and month, the rebate percentage and cap of each extreme zone, stored in
 * ParamZonas under AnoMes. The constructor builds the standard month window, gives the grid to
 * MesGrid with per-column rules, and loads the month chosen in the combos through Buscar. Copiar
 * reloads the previous month's rows as a copy, and Eliminar removes a row through MesGrid. Aceptar
 * checks rows with ValidaGrid, then MesGrid writes them with AnoMes fixed and, in the same
 * transaction, hands the touched zones to BorraLiqMesCompartido.
 */
#include "FrmParamZonas.h"
#include "MesGridVentana.h"

#include <QDate>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "BorraLiq.h"
#include "BorraLiqMes.h"
#include "EmprActual.h"
#include "FrmListaCodigos.h"
#include "GrabaTx.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Numeros.h"
#include "PayrollCombos.h"
#include "Privilegios.h"
#include "TxtCtl.h"

namespace {
// Grid column indices: cZona holds idZona, cZonaId is the key column given to MesGrid and
// cZonaFlag its change flag, matching the six entries of Columnas.
constexpr int cZona = 0, cZonaNombre = 1, cPorc = 2, cTope = 3, cZonaId = 4, cZonaFlag = 5;

// The whole part of a cell's number, truncated toward zero.
long EnteroDeTxt(const QString& t) { return static_cast<long>(std::trunc(TxtToDbl(t.trimmed()))); }

// The six-entry column table. The zone id has no editor, and the name is picked from a list and
// not written itself (graba false). The two trailing default entries stand for the key and flag
// columns.
std::vector<MesGridCol> Columnas() {
  using C = MesGridCol;
  C zona{.editor = C::Ninguno, .campo = QStringLiteral("idZona")};
  C nombre{.titulo = QStringLiteral("Zona"), .ancho = 2650, .editor = C::Lista, .campo = QStringLiteral("Zona"), .graba = false};
  C porc{.titulo = QStringLiteral("% Rebaja"), .ancho = 1100, .alinea = 7, .editor = C::Numero, .maxLen = 4,
         .decimales = 0, .escala = 100, .campo = QStringLiteral("Porc")};
  C tope{.titulo = QStringLiteral("Tope"), .ancho = 1100, .alinea = 7, .editor = C::Numero, .maxLen = 8,
         .decimales = 0, .campo = QStringLiteral("Tope")};
  return {zona, nombre, porc, tope, C{}, C{}};
}
}  // namespace

FrmParamZonas::FrmParamZonas(QWidget* parent) : QDialog(parent) {
  // ArmaMesGridVentana builds the month selector, grid and button rows; arriba and abajo hold the
  // buttons in the order listed here.
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmParamZonas"), QStringLiteral("Parámetros de Rebaja por Zonas Extremas"), true,
      {{QStringLiteral("Bt_Zonas"), QStringLiteral("Zonas...")},
       {QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")},
       {QStringLiteral("Bt_Copy"), QStringLiteral("Copiar mes anterior")}},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}});
  w.Toma(cb_Ano, cb_Mes, bt_Buscar, Grid);
  Bt_Zonas = w.arriba[0];
  bt_Del = w.arriba[1];
  Bt_Copy = w.arriba[2];
  bt_Ok = w.abajo[0];
  bt_Cerrar = w.abajo[1];
  // The minimum width is the three visible column widths plus 600 twips, 5450 in all.
  Grid->setMinimumSize(TwipsToPx(2650 + 1100 + 1100 + 600), TwipsToPx(3600));

  mg_ = std::make_unique<MesGrid>(Grid, cZonaId, cZonaFlag);
  LoadZonas();
  FillCbMesTrabajo(cb_Mes);
  FillCbAnoEmpr(cb_Ano, -1, 1);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  GridStdAlign(Grid, false);
  mg_->DefineColumnas(Columnas());
  mg_->MsgCerrado = QStringLiteral("No puede modificar parámetros, porque existen empresas que lo han utilizado para la "
                                   "emisión de sueldos o el período aún no ha sido creado.");
  mg_->SetItems(w.barra, {cZonaNombre, cTope, cZona, QStringLiteral("ParamZonas"), QStringLiteral("idZona")}, this);
  // Whenever ItemTipoEdicion chooses a text editor, the cell is first rewritten as its whole
  // number, and maxLen is taken from that column's entry, e.g. 8 for Tope.
  mg_->AntesEditar = [this](int row, int col, int& maxLen) {
    const int kind = mg_->ItemTipoEdicion(row, col);
    if (kind != FEd3Grid::EditText) return kind;
    Grid->SetTextMatrix(row, col, QString::number(EnteroDeTxt(Grid->TextMatrix(row, col))));
    maxLen = mg_->Columnas()[col].maxLen;
    return kind;
  };
  // Names go to ItemValidaNombre for the duplicate check. An empty number is accepted here and
  // caught by ValidaGrid at save; any other number is reformatted with no decimals. Editing a row
  // that already has a key warns that its payslip calculations will go at Aceptar.
  mg_->ValidaEdit = [this](int row, int col, QString& text) {
    if (col == cZonaNombre) return mg_->ItemValidaNombre(row, text, QStringLiteral("Esta zona ya está en la lista."));
    if (text.trimmed().isEmpty()) return true;
    text = FmtMontoRegional(TxtToDbl(text.trimmed()), 0);
    if (!Grid->TextMatrix(row, cZonaId).isEmpty())
      MsgAviso(QStringLiteral("Al Aceptar se eliminará el Libro de Remuneraciones los cálculos de los empleados que "
                              "tengan esta Zona."),
               64);
    return true;
  };
  // Without the closed-months privilege, Aceptar is disabled and the grid is read-only.
  bt_Ok->setEnabled(ChkPrivUsuario(PrivMesesCerrados));
  Grid->SetReadOnly(!ChkPrivUsuario(PrivMesesCerrados));
  // Only % Rebaja and Tope get the whole-number key filter; the same handler serves the grid and
  // its editor.
  Grid->editKeys.onKeyPress = [this](int& k) {
    const int c = Grid->IsEditing() ? Grid->EditCol() : Grid->Col();
    if (c == cPorc || c == cTope) KeyFiltEntero(k);
  };
  Grid->gridKeys.onKeyPress = Grid->editKeys.onKeyPress;
  connect(bt_Buscar, &QPushButton::clicked, this, [this] { Buscar(); });
  connect(Bt_Copy, &QPushButton::clicked, this, [this] { Copiar(); });
  connect(bt_Del, &QPushButton::clicked, this, [this] { Eliminar(); });
  connect(bt_Ok, &QPushButton::clicked, this, [this] { Aceptar(); });
  // ShowFrmLista returns 1 only after the zone catalogue was saved, and only then is the name list
  // reloaded.
  connect(Bt_Zonas, &QPushButton::clicked, this, [this] {
    if (ShowFrmLista(CatLista::Zonas, this) == 1) LoadZonas();
  });
  // Loads the month selected in the combos, so the window opens with data.
  Buscar();
  adjustSize();
  setFixedSize(sizeHint());
}

FrmParamZonas::~FrmParamZonas() = default;

bool FrmParamZonas::MesCerrado() const { return mg_->MesCerrado; }
long FrmParamZonas::AnoMesCargado() const { return mg_->AnoMesBuscado; }

// Refills the name column's drop-down with every zone, ordered by name, paired with its idZona.
void FrmParamZonas::LoadZonas() {
  ComboBox* l = Grid->ColList(cZonaNombre);
  l->Clear();
  FillListRs(l, gDbConn, QStringLiteral("SELECT Zona,idZona FROM Zonas ORDER BY Zona"), -2, false);
}

// Clears pending replacements and builds the month key as year*100+month, so month 7 puts 07 in
// the last two digits. It then loads that month and records whether it is closed before
// reactivating MesGrid.
void FrmParamZonas::Buscar() {
  mg_->Reemplazo.clear();
  mg_->AnoMesBuscado = LstCurItemDataDef(cb_Ano, -1) * 100 + LstCurItemDataDef(cb_Mes, -1);
  mg_->Buscado = true;
  LoadParamZonas(false, mg_->AnoMesBuscado);
  Grid->setEnabled(true);
  mg_->MesCerrado = ChkMesCerrado(mg_->AnoMesBuscado, false);
  mg_->Activo(true);
}

// copia is passed through to MesGrid::Carga; the query joins Zonas to get the name and orders by
// it.
void FrmParamZonas::LoadParamZonas(bool copia, long anoMes) {
  mg_->Carga(QStringLiteral("SELECT ParamZonas.idParamZona, ParamZonas.idZona, ParamZonas.Porc, ParamZonas.Tope, "
                            "Zona, AnoMes FROM ParamZonas INNER JOIN Zonas ON ParamZonas.idZona=Zonas.idZona WHERE "
                            "AnoMes=? ORDER BY Zona"),
             {QVariant(static_cast<qlonglong>(anoMes))}, QStringLiteral("idParamZona"), copia, 3);
}

// Refused for a closed month. Otherwise it splits the key into year (mes/100) and month (mes%100)
// for AnoMesPrevio, then loads that earlier month as a copy once ItemPreparaCopia allows it, and
// finally calls FijaMes.
void FrmParamZonas::Copiar() {
  if (mg_->MesCerrado) {
    MsgAviso(QStringLiteral("No puede copiar parámetros de zona anteriores al mes actual, ya fueron utilizados en "
                            "algún proceso o no se ha creado período."),
             MsgStyle::Exclamation);
    return;
  }
  const long mes = mg_->AnoMesBuscado;
  const long origen = AnoMesPrevio(static_cast<int16_t>(mes / 100), static_cast<int16_t>(mes % 100));
  if (!mg_->ItemPreparaCopia(origen)) return;
  LoadParamZonas(true, origen);
  mg_->FijaMes();
}

void FrmParamZonas::Eliminar() {
  mg_->ItemEliminaFila(QStringLiteral("No puede eliminar parámetros de zona, porque ya han sido utilizados para la "
                                      "emisión de sueldos o el período aún no ha sido creado."),
                       QStringLiteral("¿Está seguro de eliminar los parámetros de la zona "));
}

// Rows with no zone name or flagged D are skipped; every other row needs both a percentage and a
// cap, and the cursor moves to the first empty one.
bool FrmParamZonas::ValidaGrid() {
  for (int r = 1; r < Grid->Rows(); ++r) {
    if (Grid->TextMatrix(r, cZonaNombre).isEmpty() || Grid->TextMatrix(r, cZonaFlag) == QLatin1String("D")) continue;
    for (int c : {cPorc, cTope})
      if (Grid->TextMatrix(r, c).trimmed().isEmpty()) {
        MsgAviso(c == cPorc ? QStringLiteral("Debe ingresar el porcentaje de asignación de zona.")
                            : QStringLiteral("Debe ingresar el tope de asignación de zona."),
                 MsgStyle::Exclamation);
        GridGoCell(Grid, r, c);
        return false;
      }
  }
  return true;
}

// Every row is written with AnoMes fixed to the searched month; cZona is the touched column, so
// the invalidation step receives the touched zone ids.
bool FrmParamZonas::Aceptar() {
  const long mes = mg_->AnoMesBuscado;
  MesGridEscritor e{.tabla = QStringLiteral("ParamZonas"), .camposFijos = {QStringLiteral("AnoMes")},
                    .valoresFijos = {QVariant(static_cast<qlonglong>(mes))}, .campoId = QStringLiteral("idParamZona"),
                    .colPrueba = cZonaNombre, .campoTocado = QStringLiteral("idZona"), .colTocado = cZona};
  QStringList cerradas;
  MesGridGuarda g{.privilegio = PrivMesesCerrados, .valida = [this] { return ValidaGrid(); }};
  // The zones touched, the one a changed row had before included, lose their payslips.
  g.invalida = [&](GrabaTx& tx, const QList<long>& zonas) {
    // Runs inside the save transaction; the list it returns is kept for AvisoLiqMesCerrado, which
    // avisos calls.
    if (!zonas.isEmpty()) cerradas = BorraLiqMesCompartido(tx, mes, CondLiqZonas(zonas));
  };
  g.avisos = [&] { AvisoLiqMesCerrado(mes, cerradas); };
  if (!mg_->Guarda(e, g)) return false;
  // gResForm is set to 1 only after a successful save.
  gResForm = 1;
  accept();
  return true;
}

// Returns 1 when the window was accepted and 2 otherwise.
int ShowFrmParamZonas(QWidget* parent) {
  FrmParamZonas f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
