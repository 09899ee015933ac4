/*
 * Edits the open company's centralised bonus types (TiposBono) in one grid, one row per type,
 * filtered by the state combo (current, not current or all). The grid runs on MesGrid and
 * MesVentana: MesGrid calls PuedeEditar, AntesEditar and ValidaEdit around each cell edit and
 * keeps each row's I/U/D flag in CT_FLAG, while hidden columns from CT_CODLRE on hold the numeric
 * codes behind the shown texts. Eliminar only flags rows D. Aceptar validates the flagged rows,
 * writes them through one GrabaTx and closes only if the commit succeeds. A type still used by a
 * centralised bonus (BonosAdm) is refused both when it is flagged and again inside the DELETE.
 */
#include "FrmTiposBono.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "AppState.h"
#include "BonosComun.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "FEd3Grid.h"
#include "Fechas.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KovEnv.h"
#include "Log.h"
#include "LstUtil.h"
#include "MesGrid.h"
#include "MesGridVentana.h"
#include "MesVentana.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "SisListas.h"
#include "TxtCtl.h"
#include "ValoresMes.h"

namespace {
// Shown after toggling any flag column except Finiq and Fijo, and after every change of Proporc.
const char* const kMsgRecalcular =
    "Al cambiar este atributo debería volver a calcular las liquidaciones de los trabajadores que tengan este bono.";
// Back colour painted on the Tipo bono cell when a Tipo LRE choice changes a row's class.
constexpr long kAmarilloTiposBono = 12648447;
// The flags of a type, column and database column.
const std::pair<int, const char*> kFlags[] = {{CT_SEMCORR, "SemCorrida"}, {CT_GRATIF, "Gratif"}, {CT_VALHORA, "HExtra"},
                                              {CT_FINIQ, "Finiq"},        {CT_FIJO, "Fijo"},     {CT_VIGENTE, "Vigente"}};
// The latest month a centralised bonus uses the type (0 none).
long UltimoUso(long idTBono, GrabaTx* tx = nullptr) {
  // Sorted descending so the first row read is the latest month; only that row is used.
  const QString sql =
      QStringLiteral("SELECT AnoMes FROM BonosAdm WHERE idEmpresa=? AND idTBono=? ORDER BY AnoMes DESC");
  const QVariantList vals{V(gIdEmpresa), V(idTBono)};
  // With tx the query runs through the save's own transaction; otherwise it runs on gDbConn.
  RsPtr rs = tx ? tx->Open(sql, vals) : OpenRsParams(gDbConn, sql, vals);
  // A missing recordset or no rows gives 0; callers treat only a month above 100 as a use.
  const long m = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  return m;
}
QString MsgEnUso(const QString& cod, long mes) {
  return QStringLiteral("No se puede eliminar el Tipo de Bono '") + cod + QStringLiteral("' porque es usado en ") +
         FmtAnoMes(mes, 0);
}
}  // namespace

FrmTiposBono::FrmTiposBono(QWidget* parent) : QDialog(parent) {
  // The top and bottom buttons come back in the order given here, which the index assignments
  // below rely on.
  MesGridVentana w = ArmaMesGridVentana(
      this, QStringLiteral("FrmTiposBono"), QStringLiteral("Tipos de Bonos Centralizados"), false,
      {{QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")},
       {QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir")},
       {QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar")}},
      {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")}, {QStringLiteral("bt_Cancel"), QStringLiteral("Cancelar")}},
      {}, false, true);
  Grid = w.grid;
  bt_Del = w.arriba[0];
  bt_Prt = w.arriba[1];
  Bt_CopyExcel = w.arriba[2];
  bt_Ok = w.abajo[0];
  bt_Cancel = w.abajo[1];
  // The state filter row goes above the grid, at the top of the column layout.
  auto* fila = new QHBoxLayout;
  fila->addWidget(new Label(QStringLiteral("Label1"), QStringLiteral("Estado:"), this));
  cb_Estado = new ComboBox(QStringLiteral("cb_Estado"), this);
  cb_Estado->setMinimumWidth(TwipsToPx(1500));
  fila->addWidget(cb_Estado);
  fila->addStretch();
  w.columna->insertLayout(0, fila);
  const MesGridPie pie = ArmaMesGridPie(this, w);
  tx_Info = pie.info;
  La_nRec = pie.cuenta;
  // tx_Info only shows the current cell's information, so it is locked.
  TxtSetLocked(tx_Info, true);
  Grid->setMinimumHeight(TwipsToPx(2000));
  resize(1150, 520);

  // CT_ID and CT_FLAG are the key and flag columns MesGrid works on; PrimeraColOculta is set to
  // CT_CODLRE.
  mg_ = std::make_unique<MesGrid>(Grid, CT_ID, CT_FLAG);
  mg_->PrimeraColOculta = CT_CODLRE;
  mg_->PuedeEditarFila = [this](int r, int c) { return PuedeEditar(r, c); };
  mg_->AntesEditar = [this](int r, int c, int& len) { return AntesEditar(r, c, len); };
  mg_->ValidaEdit = [this](int r, int c, QString& t) { return ValidaEdit(r, c, t); };
  // Once an edit takes effect the state filter is disabled, because a reload from it would replace
  // the grid and drop unsaved rows. An empty code typed on a new row sets sinEfecto_ and leaves
  // the filter enabled.
  mg_->EditAceptado = [this](int, int c) {
    if (!sinEfecto_) cb_Estado->setEnabled(false);
    if (c == CT_TIPOLRE) InfoCelda();
  };
  // Each of the six columns in kFlags is made a toggle column.
  for (const auto& [c, campo] : kFlags) mg_->SetToggle(c, {0, QString(), true});
  // Toggling Finiq or Fijo skips the recalculation warning; every other flag shows it.
  mg_->ToggleHecho = [](int, int c) {
    if (c != CT_FINIQ && c != CT_FIJO) MsgAviso(U(kMsgRecalcular), MsgStyle::Information);
  };
  mg_->LlenaAlCrecer(3);
  mv_ = std::make_unique<MesVentana>(this, *mg_, MesVentanaOpc{});

  // Eleven headings are defined; the remaining columns up to CT_NCOLS hold hidden values.
  mg_->DefineGrilla(
      {ColSimple("Código", 1200, 1), ColSimple("Descripción", 4000, 1), ColSimple("Tipo LRE", 3000, 1),
       ColSimple("Tipo bono", 1300, 4), ColSimple("Sem corrid.", 850, 4), ColSimple("Gratific.", 850, 4),
       ColSimple("Val. Hora", 850, 4), ColSimple("Proporc.", 850, 4), ColSimple("Finiq.", 750, 4),
       ColSimple("Fijo", 750, 4), ColSimple("Vigente", 750, 4)},
      CT_NCOLS);
  FillListaClases(Grid->ColList(CT_TIPOBONO));
  FillListaLre(Grid->ColList(CT_TIPOLRE));
  // The Proporc list holds three items whose data are 0, 1 and 2, with texts from TxtNoSiSinVac.
  for (int p = 0; p <= 2; ++p) LstAddItem(Grid->ColList(CT_PROPORC), TxtNoSiSinVac[static_cast<size_t>(p)], p);
  // cargando_ stops the combo's Click handler from reloading while the items are added and during
  // the first load.
  cargando_ = true;
  LstAddItem(cb_Estado, QStringLiteral("Vigentes"), 1, true);
  LstAddItem(cb_Estado, QStringLiteral("No Vigentes"), 2);
  LstAddItem(cb_Estado, QStringLiteral("Todos"), 0);
  // Without the right to enter pay data the window only reads.
  Grid->SetReadOnly(!mv_->Privilegio());
  LoadTiposBono();
  cargando_ = false;

  // Changing the filter reloads the grid with the new state condition.
  connect(cb_Estado, &ComboBox::Click, this, [this] {
    if (cargando_) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadTiposBono();
    QApplication::restoreOverrideCursor();
  });
  connect(bt_Del, &QPushButton::clicked, this, &FrmTiposBono::Eliminar);
  // The dialog closes only when the save succeeded; otherwise it stays open with the grid as it
  // was.
  connect(bt_Ok, &QPushButton::clicked, this, [this] {
    if (SaveTiposBono()) accept();
  });
  connect(Grid, &FEd3Grid::RowColChange, this, [this] { InfoCelda(); });
  connect(Grid, &FEd3Grid::MouseMove, this,
          [this](int, int, int, int) { TipOf(GridMouseCol(Grid), GridMouseRow(Grid)); });
}

FrmTiposBono::~FrmTiposBono() = default;

void FrmTiposBono::LoadTiposBono() {
  QString sql = QStringLiteral("SELECT idTBono, CodTBono, Descrip, b.ImponTrib, b.SemCorrida, b.Gratif, b.HExtra, "
                               "b.Proporc, b.bInverso, b.CodLRE, b.Finiq, b.Fijo, b.Vigente FROM TiposBono as b WHERE "
                               "idEmpresa=?");
  // Filter data: 1 current only, 2 not current (NULL counts as not current), 0 all. With nothing
  // chosen it defaults to 1.
  const long estado = LstCurItemDataDef(cb_Estado, 1);
  if (estado == 1) sql += QStringLiteral(" AND Vigente<>0");
  if (estado == 2) sql += QStringLiteral(" AND (Vigente IS NULL OR Vigente=0)");
  sql += QStringLiteral(" ORDER BY CodTBono, idTBono");
  // The previous Cargando value is restored afterwards, not cleared, so a caller that had it
  // raised keeps it raised.
  const bool cargando = mg_->Cargando;
  mg_->Cargando = true;
  Grid->SetRedraw(false);
  int n = 0;
  // The callback runs once per record; n counts the records, and the first record also supplies
  // the field lengths.
  mg_->Carga(sql, {V(gIdEmpresa)}, QStringLiteral("idTBono"), false, -1, [&](int r, const RsPtr& rs) {
    if (n++ == 0) {
      // The lengths the table allows (engines that report none: 10 and 50).
      maxCod_ = FldMaxLen(rs->Fields(QStringLiteral("CodTBono")), 10);
      maxDes_ = FldMaxLen(rs->Fields(QStringLiteral("Descrip")), 50);
    }
    auto set = [&](int c, const QString& t) { Grid->SetTextMatrix(r, c, t); };
    auto num = [&](const char* f) { return FldVal(rs, QString::fromLatin1(f)).toLongLong(); };
    set(CT_COD, FldVal(rs, QStringLiteral("CodTBono")).toString());
    QString des = FldVal(rs, QStringLiteral("Descrip")).toString();
    // Rows with bInverso get kMarcaAjuste appended to the shown description; SaveTiposBono strips
    // it before storing.
    if (num("bInverso") != 0) des += QString::fromUtf8(kMarcaAjuste);
    set(CT_DESCRIP, des);
    // The class is kept twice: as a number in CT_IMPON, which is what gets saved, and as text in
    // CT_TIPOBONO.
    const long clase = num("ImponTrib");
    set(CT_TIPOBONO, TxtClaseBono(static_cast<int>(clase)));
    set(CT_IMPON, QString::number(clase));
    for (const auto& [c, campo] : kFlags) set(c, FmtFldSiNo(rs->Fields(QString::fromLatin1(campo)), true, QString()));
    long prop = num("Proporc");
    // A stored Proporc outside 0..99 is shown as 1 and the row is marked with MarcaFila. For
    // example, 150 loads as TxtProporc(1) with "1" in CT_PROPORCV.
    if (prop < 0 || prop > 99) {
      prop = 1;
      mg_->MarcaFila(r);
    }
    set(CT_PROPORC, TxtProporc(prop));
    set(CT_PROPORCV, QString::number(prop));
    // A CodLRE of 0 leaves both LRE cells empty. Any negative code stores -1 in CT_CODLRE but is
    // shown with its own text: -5 gives "-1" and TxtCodLre(-5).
    const long cod = num("CodLRE");
    if (cod != 0) {
      set(CT_CODLRE, QString::number(cod > 0 ? cod : -1));
      set(CT_TIPOLRE, TxtCodLre(static_cast<int>(cod)));
    }
  });
  // The count shown is the number of records read.
  mv_->MuestraNRec(n);
  GridFillRows(Grid, 5);
  Grid->SetRedraw(true);
  mg_->Cargando = cargando;
}

// A code may be typed only on the first row or below a row that has a code, so codes stay
// contiguous; the duplicate loops that stop at the first empty code rely on this. Any other column
// needs the column to its left filled.
bool FrmTiposBono::PuedeEditar(int r, int c) {
  if (c == CT_COD) return r <= mg_->FirstRow() || !Grid->TextMatrix(r - 1, CT_COD).trimmed().isEmpty();
  if (Grid->TextMatrix(r, c - 1).trimmed().isEmpty()) {
    MsgAviso(QStringLiteral("Debe ingresar ordenadamente por columna los datos."), MsgStyle::Exclamation);
    return false;
  }
  return true;
}

// Code and description are limited to the lengths read at load time. Tipo bono is locked while a
// positive LRE code fixes the class.
int FrmTiposBono::AntesEditar(int r, int c, int& maxLen) {
  switch (c) {
    case CT_COD:
      maxLen = maxCod_;
      return FEd3Grid::EditText;
    case CT_DESCRIP:
      maxLen = maxDes_;
      return FEd3Grid::EditText;
    case CT_TIPOLRE:
    case CT_PROPORC:
      return FEd3Grid::EditList;
    case CT_TIPOBONO:
      return EnteroTxt(Grid->TextMatrix(r, CT_CODLRE)) > 0 ? FEd3Grid::EditNone : FEd3Grid::EditList;
    default:
      return FEd3Grid::EditNone;
  }
}

bool FrmTiposBono::ValidaEdit(int r, int c, QString& text) {
  // Cleared on every call, so only the latest accepted edit decides whether EditAceptado disables
  // the filter.
  sinEfecto_ = false;
  text = text.trimmed();
  auto set = [&](int col, const QString& t) { Grid->SetTextMatrix(r, col, t); };
  auto vacio = [&](int col) { return Grid->TextMatrix(r, col).trimmed().isEmpty(); };
  // The data of the item selected in this column's list, or -1; only the list columns use it.
  const long elegido = LstCurItemDataDef(Grid->ColList(c), -1);
  switch (c) {
    case CT_COD: {
      // An empty code is refused on a saved row, but on a new row it is accepted with no effect.
      if (text.isEmpty()) {
        if (!vacio(CT_ID)) {
          MsgAviso(QStringLiteral("Debe ingresar un código."), MsgStyle::Exclamation);
          return false;
        }
        sinEfecto_ = true;
        return true;
      }
      // Case-insensitive duplicate check against the other rows, stopping at the first empty code.
      for (int i = mg_->FirstRow(); i < Grid->Rows(); ++i) {
        const QString otro = Grid->TextMatrix(i, CT_COD).trimmed();
        if (otro.isEmpty()) break;
        if (i != r && otro.compare(text, Qt::CaseInsensitive) == 0) {
          MsgAviso(U("Ya existe un bono con este código."), MsgStyle::Exclamation);
          return false;
        }
      }
      // Defaults fill only empty cells, so retyping the code of an existing row keeps its values.
      const std::pair<int, QString> defectos[] = {
          {CT_IMPON, QStringLiteral("1")},  {CT_TIPOBONO, TxtClaseBono(1)}, {CT_SEMCORR, KovEnv.TxtNoSi[0]},
          {CT_GRATIF, KovEnv.TxtNoSi[1]},   {CT_VALHORA, KovEnv.TxtNoSi[1]}, {CT_PROPORCV, QStringLiteral("0")},
          {CT_PROPORC, TxtProporc(0)},      {CT_FIJO, KovEnv.TxtNoSi[1]},    {CT_FINIQ, KovEnv.TxtNoSi[0]},
          {CT_VIGENTE, KovEnv.TxtNoSi[1]}};
      for (const auto& [col, v] : defectos)
        if (vacio(col)) set(col, v);
      break;
    }
    case CT_TIPOLRE: {
      const long cod = elegido;
      set(CT_CODLRE, QString::number(cod));
      // The class comes from TBonoLRE for a positive code, otherwise 1. The warning appears only
      // when the row already had a nonzero class that differs: a previous 2 against a new 1
      // colours the cell and warns, while a previous 0 does neither.
      const long clase = cod > 0 ? TBonoLRE(static_cast<int16_t>(cod)) : 1;
      const long antes = EnteroTxt(Grid->TextMatrix(r, CT_IMPON));
      if (clase != antes && antes != 0) {
        GridSetBackColor(Grid, r, CT_TIPOBONO, kAmarilloTiposBono);
        Grid->SelectCell(r, c);
        MsgAviso(U("Atención") + kCrLf +
                     U("Esta selección cambia el 'Tipo bono' lo que obliga a reliquidar las remuneraciones que lo "
                       "utilicen."),
                 MsgStyle::Information);
      }
      set(CT_IMPON, QString::number(clase));
      set(CT_TIPOBONO, TxtClaseBono(static_cast<int>(clase)));
      // Code 2104 forces SemCorrida to KovEnv.TxtNoSi[1].
      if (cod == 2104) set(CT_SEMCORR, KovEnv.TxtNoSi[1]);
      break;
    }
    case CT_TIPOBONO: {
      // A negative item becomes class 0. Any class other than 1 resets SemCorrida to
      // KovEnv.TxtNoSi[0].
      const long clase = std::max(0L, elegido);
      set(CT_IMPON, QString::number(clase));
      if (clase != 1) set(CT_SEMCORR, KovEnv.TxtNoSi[0]);
      break;
    }
    case CT_PROPORC: {
      const long v = std::max(0L, elegido);
      set(CT_PROPORCV, QString::number(v));
      // The cell shows the canonical text, while the number saved comes from CT_PROPORCV.
      text = TxtProporc(v);
      MsgAviso(U(kMsgRecalcular), MsgStyle::Information);
      break;
    }
    default:
      break;
  }
  return true;
}

void FrmTiposBono::InfoCelda() {
  const int r = Grid->Row(), c = Grid->Col();
  // Information is shown only for data rows and for columns before the hidden ones.
  if (r < mg_->FirstRow() || c >= CT_CODLRE) return;
  tx_Info->SetText(InfoCeldaBono(Grid, CT_TIPOLRE, CT_CODLRE));
}

void FrmTiposBono::TipOf(int col, int row) {
  QString tip;
  switch (col) {
    case CT_TIPOBONO:
      // The class tip is read from CT_IMPON, and only for rows inside the grid.
      if (row >= mg_->FirstRow() && row < Grid->Rows())
        tip = TxtClaseBonoLarga(static_cast<int>(EnteroTxt(Grid->TextMatrix(row, CT_IMPON))));
      break;
    case CT_SEMCORR: tip = QString::fromUtf8(kTipSemCorrida); break;
    case CT_GRATIF: tip = QString::fromUtf8(kTipGratif); break;
    case CT_VALHORA: tip = QString::fromUtf8(kTipHExtra); break;
    case CT_PROPORC: tip = QString::fromUtf8(kTipProporc); break;
    case CT_FINIQ: tip = QStringLiteral("Se incluye en el finiquito."); break;
    case CT_VIGENTE: tip = QStringLiteral("Vigente o no."); break;
    default: break;
  }
  GridSetToolTip(Grid, tip);
}

void FrmTiposBono::Eliminar() {
  // Checked here as well as by the read-only grid.
  if (!mv_->Privilegio()) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return;
  }
  const int r1 = Grid->Row(), r2 = Grid->RowSel();
  if (r1 < mg_->FirstRow() || r2 < r1) return;
  const QString q = r1 == r2 ? U("¿Está seguro de eliminar el Tipo de Bono seleccionado?")
                             : U("¿Está seguro de eliminar los %1 Tipos de Bono seleccionados?").arg(r2 - r1 + 1);
  if (MsgAviso(q, MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QStringList enUso;
  // Rows with no id were never stored and are left untouched. Saved rows are only flagged D here;
  // the deletion happens in SaveTiposBono.
  for (int r = r1; r <= r2 && r < Grid->Rows(); ++r) {
    const long id = EnteroTxt(Grid->TextMatrix(r, CT_ID));
    if (id <= 0) continue;
    const long mes = UltimoUso(id);
    // A type with a use is reported and left unflagged; 0 (no use) lets the row be flagged.
    if (mes > 100)
      enUso << MsgEnUso(Grid->TextMatrix(r, CT_COD), mes);
    else
      GridRowFlag(Grid, r, QStringLiteral("D"), CT_ID, CT_FLAG, true);
  }
  QApplication::restoreOverrideCursor();
  // The messages come after the wait cursor is restored, one per type in use.
  for (const QString& m : enUso) MsgAviso(m, MsgStyle::Exclamation);
}

bool FrmTiposBono::ValidaTiposBono() {
  for (int r = mg_->FirstRow(); r < Grid->Rows(); ++r) {
    const QString flag = mg_->Flag(r);
    const QString cod = Grid->TextMatrix(r, CT_COD).trimmed();
    // Only inserted or updated rows that have a code and are visible are checked; the first
    // failure moves to its cell and stops the save.
    if ((flag != QLatin1String("I") && flag != QLatin1String("U")) || cod.isEmpty() || !mg_->FilaVisible(r)) continue;
    auto falla = [&](const char* msg, int c) {
      MsgAviso(U(msg), MsgStyle::Exclamation);
      GridGoCell(Grid, r, c);
      return false;
    };
    const long clase = EnteroTxt(Grid->TextMatrix(r, CT_IMPON)), codLre = EnteroTxt(Grid->TextMatrix(r, CT_CODLRE));
    const QString des = Grid->TextMatrix(r, CT_DESCRIP).trimmed();
    if (des.isEmpty()) return falla("Debe ingresar una descripción.", CT_DESCRIP);
    // A positive LRE code must yield the row's class; after that the class must lie in 1..4.
    if (codLre > 0 && TBonoLRE(static_cast<int16_t>(codLre)) != clase)
      return falla("El tipo de bono no corresponde al tipo del bono para el LRE.", CT_TIPOBONO);
    if (clase < 1 || clase > 4) return falla("Falta seleccionar el tipo de bono.", CT_TIPOBONO);
    // A current type without a Tipo LRE is only warned about; the save goes on.
    if (Grid->TextMatrix(r, CT_VIGENTE).startsWith(QLatin1Char('S')) && codLre <= 0)
      MsgAviso(QStringLiteral("El bono '") + des + QStringLiteral("' (") + cod +
                   U(") no será incluido en el LRE porque le falta el Tipo LRE."),
               MsgStyle::Exclamation);
    // Each code is compared only with later rows, skipping rows flagged D and hidden rows, and the
    // scan stops at the first empty code.
    for (int i = r + 1; i < Grid->Rows(); ++i) {
      const QString otro = Grid->TextMatrix(i, CT_COD).trimmed();
      if (otro.isEmpty()) break;
      if (mg_->Flag(i) == QLatin1String("D") || !mg_->FilaVisible(i)) continue;
      if (otro.compare(cod, Qt::CaseInsensitive) == 0) {
        MsgAviso(U("El código '") + otro + U("' ya existe y el código debe ser único."), MsgStyle::Exclamation);
        return false;
      }
    }
  }
  return true;
}

bool FrmTiposBono::SaveTiposBono() {
  // The right is checked here, not only by the grid's lock.
  if (!mv_->Privilegio()) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), MsgStyle::Exclamation);
    return false;
  }
  // An open cell edit is committed first, so its text is included in validation and saving; if the
  // commit fails, nothing is saved.
  if (Grid->IsEditing() && !Grid->CommitEdit()) return false;
  if (!ValidaTiposBono()) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Lets the wait cursor show before the writes start.
  QApplication::processEvents();
  GrabaTx tx;
  QStringList log, enUso;
  // The loop stops at the first failed statement; CommitVentana then decides the outcome.
  for (int r = mg_->FirstRow(); r < Grid->Rows() && !tx.Failed(); ++r) {
    const QString flag = mg_->Flag(r);
    auto t = [&](int c) { return Grid->TextMatrix(r, c).trimmed(); };
    const QString cod = t(CT_COD);
    // Rows without a flag or without a code are skipped.
    if (flag.isEmpty() || cod.isEmpty()) continue;
    // The adjustment mark is only shown.
    QString des = Grid->TextMatrix(r, CT_DESCRIP);
    // The adjustment mark is removed from the end of the description before storing.
    if (des.endsWith(QString::fromUtf8(kMarcaAjuste))) des.chop(static_cast<int>(QString::fromUtf8(kMarcaAjuste).size()));
    des = des.trimmed();
    // Flag cells are stored through SiNoToByte, with 0 as the default.
    auto flagV = [&](int c) { return V(SiNoToByte(t(c), 0)); };
    const long id = EnteroTxt(t(CT_ID));
    if (flag == QLatin1String("I")) {
      tx.Exec(QStringLiteral("INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, "
                             "Proporc, bInverso, CodLRE, Finiq, Fijo, Vigente) VALUES (?,?,?,?,?,?,?,?,0,?,?,?,?)"),
              {V(gIdEmpresa), cod, des, V(EnteroTxt(t(CT_IMPON))), flagV(CT_SEMCORR), flagV(CT_GRATIF), flagV(CT_VALHORA),
               V(EnteroTxt(t(CT_PROPORCV))), V(EnteroTxt(t(CT_CODLRE))), flagV(CT_FINIQ), flagV(CT_FIJO), flagV(CT_VIGENTE)});
    } else if (flag == QLatin1String("D")) {
      // A row flagged D that was never stored has nothing to delete.
      if (id <= 0) continue;
      // A type that a centralised bonus took meanwhile stays.
      const long n = tx.Exec(QStringLiteral("DELETE FROM TiposBono WHERE idEmpresa=? AND idTBono=? AND NOT EXISTS "
                                            "(SELECT 1 FROM BonosAdm WHERE BonosAdm.idEmpresa=? AND "
                                            "BonosAdm.idTBono=?)"),
                             {V(gIdEmpresa), V(id), V(gIdEmpresa), V(id)});
      // No row deleted means a bonus used the type after it was flagged (or the row is already
      // gone). Its latest use is looked up inside the transaction and reported when above 100.
      if (n == 0) {
        const long mes = UltimoUso(id, &tx);
        if (mes > 100) enUso << MsgEnUso(cod, mes);
      }
    } else if (flag == QLatin1String("U")) {
      tx.Exec(QStringLiteral("UPDATE TiposBono SET CodTBono=?, Descrip=?, ImponTrib=?, SemCorrida=?, Gratif=?, HExtra=?, "
                             "Proporc=?, CodLRE=?, Finiq=?, Fijo=?, Vigente=? WHERE idEmpresa=? AND idTBono=?"),
              {cod, des, V(EnteroTxt(t(CT_IMPON))), flagV(CT_SEMCORR), flagV(CT_GRATIF), flagV(CT_VALHORA),
               V(EnteroTxt(t(CT_PROPORCV))), V(EnteroTxt(t(CT_CODLRE))), flagV(CT_FINIQ), flagV(CT_FIJO), flagV(CT_VIGENTE),
               V(gIdEmpresa), V(id)});
      // Only updates are logged, and only after a successful commit.
      log << QStringLiteral("Se modifica el Tipo de Bono '") + des + QStringLiteral("' (") + cod +
                 QStringLiteral("), idTBono=") + Grid->TextMatrix(r, CT_ID);
    }
  }
  // On a failed commit nothing is logged or reported and the dialog stays open.
  if (!tx.CommitVentana()) return false;
  for (const QString& l : log) WriteLogMes(l);
  for (const QString& m : enUso) MsgAviso(m, MsgStyle::Exclamation);
  return true;
}

// Returns 1 when the dialog was accepted (saved) and 2 otherwise.
int ShowFrmTiposBono(QWidget* parent) {
  FrmTiposBono f(parent);
  f.exec();
  return f.result() == QDialog::Accepted ? 1 : 2;
}
