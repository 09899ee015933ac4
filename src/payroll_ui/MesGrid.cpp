#include "MesGrid.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "BorraLiq.h"
#include "ClsPrtFlxGrid.h"
#include "Controls.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "FEd3Grid.h"
#include "Fechas.h"
#include "FlexGrid.h"
#include "GrabaTx.h"
#include "GridClip.h"
#include "GridLook.h"
#include "GridRows.h"
#include "KeyFilters.h"
#include "KovEnv.h"
#include "LstUtil.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PrintSurface.h"
#include "Privilegios.h"
#include "PrtGridFlex.h"
#include "PrtObjects.h"
#include "Regional.h"
#include "SisListas.h"
#include "TxtCtl.h"

namespace {
const QString kCrLfMesGrid = QStringLiteral("\r\n");
long Clave(const QString& t) { return std::lround(TxtToDbl(t.trimmed())); }
// The cause of the statement that just failed.
QString FallaDb() {
  const QString t = gDbErrDesc.trimmed();
  return t.isEmpty() ? QStringLiteral("Error de base de datos.") : t;
}
}  // namespace

MesGrid::MesGrid(FEd3Grid* grid, int keyCol, int flagCol, bool conEdicion)
    : grid_(grid), keyCol_(keyCol), flagCol_(flagCol) {
  if (!conEdicion) return;
  grid_->onBeforeEdit = [this](int r, int c, int& kind) { onBeforeEdit(r, c, kind); };
  grid_->onValidateEdit = [this](int r, int c, QString& t, int& cancel) { onValidate(r, c, t, cancel); };
}

int MesGrid::FirstRow() const { return grid_->FixedRows(); }

QString MesGrid::Flag(int row) const { return grid_->TextMatrix(row, flagCol_); }

bool MesGrid::FilaVisible(int row) const { return grid_->RowHeight(row) != 0; }

int MesGrid::UltimaFilaCon(int col) const {
  for (int r = grid_->Rows() - 1; r >= FirstRow(); --r)
    if (!grid_->TextMatrix(r, col).trimmed().isEmpty()) return r;
  return FirstRow() - 1;
}

void MesGrid::MarcaFila(int row) { GridRowFlag(grid_, row, QStringLiteral("U"), keyCol_, flagCol_); }

void MesGrid::onBeforeEdit(int row, int col, int& kind) {
  kind = 0;
  if (row < FirstRow() || col >= PrimeraColOculta) return;
  if (col < static_cast<int>(cols_.size()) && cols_[col].bloqueada) return;
  if (PuedeEditarFila && !PuedeEditarFila(row, col)) return;
  if (MesCerrado) {
    MsgAviso(MsgCerrado, MsgStyle::Exclamation);
    return;
  }
  if (EsMueveMesSig(col)) {
    CambiaMueveMesSig(row);
    return;
  }
  auto t = toggles_.find(col);
  if (t != toggles_.end()) {
    if (PuedeEditarFila == nullptr && grid_->TextMatrix(row, 0).trimmed().isEmpty()) return;
    if (AnoMesBuscado < t->second.desdeAnoMes) {
      MsgAviso(t->second.msgAntes, MsgStyle::Information);
      return;
    }
    const QString cur = grid_->TextMatrix(row, col);
    const QString si = KovEnv.TxtNoSi[1];
    QString nuevo;
    if (t->second.siNo)
      nuevo = ToggleSiNo(cur);
    else
      nuevo = cur.isEmpty() ? si : QString();
    grid_->SetTextMatrix(row, col, nuevo);
    MarcaFila(row);
    if (ToggleHecho) ToggleHecho(row, col);
    return;
  }
  if (OrdenColumnas && col > 0 && !OrdenIzqDer(row, col)) return;
  int maxLen = 0;
  if (AntesEditar) {
    kind = AntesEditar(row, col, maxLen);
  } else if (col < static_cast<int>(cols_.size()) && !cols_[col].bloqueada) {
    const MesGridCol& c = cols_[col];
    maxLen = c.maxLen;
    kind = c.editor == MesGridCol::Lista ? FEd3Grid::EditList
           : c.editor == MesGridCol::Texto || c.editor == MesGridCol::Numero || c.editor == MesGridCol::Fecha
               ? FEd3Grid::EditText
               : FEd3Grid::EditNone;
  }
  if (kind == FEd3Grid::EditText) grid_->SetEditMaxLength(maxLen);
  if (kind != FEd3Grid::EditNone && CreceAlAbrir && row == grid_->Rows() - 1) {
    grid_->SetRows(grid_->Rows() + 1);
    grid_->SetTopRow(row);
  }
  if (kind == FEd3Grid::EditNone && BeepSinEditor) Dialogs().beep(0);
}

bool MesGrid::OrdenIzqDer(int row, int col) const {
  if (col <= 0 || !grid_->TextMatrix(row, col - 1).trimmed().isEmpty()) return true;
  MsgAviso(QStringLiteral("Debe ingresar ordenadamente por columna los datos"), MsgStyle::Exclamation);
  return false;
}

bool MesGrid::PreparaCopiaReemplaza(int colIdEmpl) {
  const int r0 = FirstRow();
  if (grid_->Rows() > r0 && !grid_->TextMatrix(r0, 0).trimmed().isEmpty() &&
      MsgAviso(QStringLiteral("¡ATENCION! Existen datos en este período, al copiar éstos se perderán.") + kCrLfMesGrid +
                   QStringLiteral("¿Desea continuar?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return false;
  // What an earlier copy since the search put in the list stays there.
  for (int r = r0; r < grid_->Rows(); ++r) {
    if (grid_->TextMatrix(r, keyCol_).trimmed().isEmpty()) continue;
    const long e = Clave(grid_->TextMatrix(r, colIdEmpl));
    if (e > 0) ReemplazaFilaDe(e, Clave(grid_->TextMatrix(r, keyCol_)));
  }
  return true;
}

void MesGrid::ReemplazaFilaDe(long idEmpl, long idFila) {
  if (Reemplazo.isEmpty()) filasReemplazo_.clear();
  if (!Reemplazo.contains(idEmpl)) Reemplazo << idEmpl;
  QList<long>& filas = filasReemplazo_[idEmpl];
  if (idFila > 0 && !filas.contains(idFila)) filas << idFila;
}

QList<long> MesGrid::FilasReemplazadas(long idEmpl) const {
  const auto it = filasReemplazo_.find(idEmpl);
  return it == filasReemplazo_.end() ? QList<long>() : it->second;
}

void MesGrid::onValidate(int row, int col, QString& text, int& cancel) {
  cancel = 0;
  if (ValidaEdit && !ValidaEdit(row, col, text)) {
    cancel = 2;
    return;
  }
  if (col < static_cast<int>(cols_.size()) && cols_[col].editor == MesGridCol::Numero && cols_[col].decimales >= 0 &&
      !text.trimmed().isEmpty())
    text = FmtMontoRegional(TxtToDbl(text.trimmed()), cols_[col].decimales);
  MarcaFila(row);
  if (FilasNuevas > 0 && row == grid_->Rows() - 1) {
    const bool redraw = grid_->Redraw();
    grid_->SetRedraw(false);
    GridGrowRows(grid_, row, FilasNuevas);
    grid_->SetRedraw(redraw);
  }
  if (EditAceptado) EditAceptado(row, col);
}

bool MesGrid::Graba(int testCol, const std::function<bool(int, const QString&, long&)>& escribe,
                    const std::function<bool()>& extra, const std::function<bool()>& antes) {
  Falla.clear();
  if (!gDbConn->BeginTrans()) {
    Falla = QStringLiteral("No se pudo iniciar la transacción.");
    return false;
  }
  std::vector<std::pair<int, long>> hechas;  // row, new key (0 none)
  releidos_.clear();
  bool ok = Reemplazo.isEmpty() || !BorraReemplazo || BorraReemplazo(Reemplazo);
  if (ok && antes) ok = antes();
  for (int r = FirstRow(); ok && r < grid_->Rows(); ++r) {
    const QString flag = Flag(r);
    if (flag.isEmpty() || grid_->TextMatrix(r, testCol).trimmed().isEmpty()) continue;
    long nueva = 0;
    ok = escribe(r, flag, nueva);
    if (ok) hechas.emplace_back(r, nueva);
  }
  if (ok && extra) ok = extra();
  if (ok) ok = gDbConn->CommitTrans();
  ConfirmaVersiones(ok);
  if (!ok) {
    gDbConn->RollbackTrans();
    BorraLiqDescartarAvisos();
    return false;
  }
  for (const auto& [r, key] : hechas) {
    if (key > 0) grid_->SetTextMatrix(r, keyCol_, QString::number(key));
    grid_->SetTextMatrix(r, flagCol_, QString());
  }
  Reemplazo.clear();
  BorraLiqMostrarAvisos();
  return true;
}

bool MesGrid::Ejecuta(const QString& sql, const QVariantList& values, bool debeTocar) {
  const long n = ExecSqlParams(gDbConn, sql, values, false);
  if (n < 0) {
    Falla = FallaDb();
    return false;
  }
  if (debeTocar && n == 0) {
    Falla = QStringLiteral("Otro usuario eliminó un registro que se estaba modificando.");
    return false;
  }
  return true;
}

void MesGrid::Versiona(const QString& tabla, const QString& campoId, const QStringList& campos) {
  version_ = {tabla, campoId, campos};
  leidos_.clear();
}

void MesGrid::LeeVersion(int row, const RsPtr& rs) {
  if (version_.campos.isEmpty() || !rs) return;
  const long id = Clave(grid_->TextMatrix(row, keyCol_));
  if (id <= 0) return;
  QVariantList v;
  // The engine's values themselves: what the save compares them with is
  // the stored row, not what the cells show.
  for (const QString& c : version_.campos) v << rs->Fields(c).Value;
  leidos_[id] = v;
}

QString MesGrid::DondeSinCambio(long id, QVariantList& vals) const {
  const auto it = leidos_.find(id);
  if (it == leidos_.end()) return {};
  return SqlIgualLeido(version_.campos, it->second, vals);
}

QString MesGrid::FaltaFila(long id, long n, bool borra,
                           const std::function<RsPtr(const QString&, const QVariantList&)>& abre) {
  const QString donde = QStringLiteral(" FROM ") + version_.tabla + QStringLiteral(" WHERE ") + version_.campoId +
                        QStringLiteral("=?");
  if (n > 0) {
    if (borra) return {};
    // What this save left in the row is what the next save compares with.
    RsPtr rs = abre(QStringLiteral("SELECT ") + version_.campos.join(QStringLiteral(", ")) + donde, {V(id)});
    if (rs && !rs->Eof()) {
      QVariantList v;
      for (int i = 0; i < version_.campos.size(); ++i) v << rs->Fields(i).Value;
      releidos_[id] = v;
    }
    CloseRs(rs);
    return {};
  }
  RsPtr rs = abre(QStringLiteral("SELECT ") + version_.campoId + donde, {V(id)});
  const bool sigue = rs && !rs->Eof();
  CloseRs(rs);
  if (sigue) return MsgFilaModificada();
  return borra ? QString() : QStringLiteral("Otro usuario eliminó un registro que se estaba modificando.");
}

void MesGrid::ConfirmaVersiones(bool ok) {
  if (ok)
    for (auto& [id, v] : releidos_) leidos_[id] = std::move(v);
  releidos_.clear();
}

bool MesGrid::EjecutaFila(int row, const QString& sql, const QVariantList& values) {
  return EjecutaId(Clave(grid_->TextMatrix(row, keyCol_)), sql, values);
}

bool MesGrid::EjecutaId(long id, const QString& sql, const QVariantList& values) {
  const bool borra = sql.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
  if (version_.campos.isEmpty()) return Ejecuta(sql, values, !borra);
  QVariantList vals = values;
  const QString donde = DondeSinCambio(id, vals);
  const long n = ExecSqlParams(gDbConn, sql + donde, vals, false);
  if (n < 0) {
    Falla = FallaDb();
    return false;
  }
  Falla = FaltaFila(id, n, borra,
                    [](const QString& q, const QVariantList& v) { return OpenRsParams(gDbConn, q, v, false); });
  return Falla.isEmpty();
}

void MesGrid::DefineAlmacen(const Almacen& a) {
  almacen_ = a;
  if (!a.tabla) return;
  // What the payroll run computes from a row (the values an update clears)
  // is no part of what the user loaded: a run meanwhile changed no input.
  QStringList campos = a.tabla->Nombres();
  for (const auto& [c, v] : a.tabla->alActualizar)
    campos.removeIf([c](const QString& n) { return n.compare(QLatin1String(c), Qt::CaseInsensitive) == 0; });
  Versiona(QString::fromLatin1(a.tabla->tabla), QString::fromLatin1(a.tabla->campoId), campos);
}

FilaMes MesGrid::FilaDe(int row, const QString& flag) const {
  FilaMes f;
  f.id = Clave(grid_->TextMatrix(row, keyCol_));
  const TablaMes& t = *almacen_.tabla;
  for (int c = 0; c < static_cast<int>(cols_.size()); ++c) {
    const MesGridCol& k = cols_[c];
    if (k.campo.isEmpty() || !k.graba || c == keyCol_ || c == flagCol_) continue;
    if (t.Campo(k.campo) || (t.conMes && k.campo.compare(QLatin1String("AnoMes"), Qt::CaseInsensitive) == 0))
      f.valores[k.campo] = Valor(row, c);
  }
  if (almacen_.valores) almacen_.valores(row, flag, f);
  return f;
}

EjecutaMes MesGrid::Ejecutor() {
  return [this](const QString& sql, const QVariantList& vals, long id) {
    return id > 0 ? EjecutaId(id, sql, vals) : Ejecuta(sql, vals);
  };
}

bool MesGrid::EscribeFila(int row, const QString& flag, long anoMes) {
  if (!almacen_.tabla) return false;
  const FilaMes f = FilaDe(row, flag);
  if (flag == QLatin1String("D") && f.id <= 0) return true;
  const bool ok = TablaMesGraba(*almacen_.tabla, flag, gIdEmpresa, anoMes, f, Ejecutor());
  if (!ok) {
    if (Falla.isEmpty()) Falla = QStringLiteral("No se pudo grabar la fila ") + QString::number(row) + QLatin1Char('.');
    return false;
  }
  if (almacen_.colIdEmpl < 0 || (almacen_.invalida && !almacen_.invalida(row, flag))) return true;
  const long idEmpl = Clave(grid_->TextMatrix(row, almacen_.colIdEmpl));
  return InvalidaEmpleado(almacen_.origen, idEmpl, anoMes,
                          almacen_.colNombre >= 0 ? grid_->TextMatrix(row, almacen_.colNombre) : QString());
}

bool MesGrid::InvalidaEmpleado(const QString& origen, long idEmpl, long anoMes, const QString& nombre) {
  return InvalidaEmpleadoAviso(origen, idEmpl, anoMes, nombre, true);
}

bool MesGrid::InvalidaEmpleadoAviso(const QString& origen, long idEmpl, long anoMes, const QString& nombre,
                                    bool conAviso) {
  if (BorraLiqPorCambio(origen, gIdEmpresa, idEmpl, anoMes, nombre, conAviso, true, false)) return true;
  Falla = QStringLiteral("No se pudo eliminar la liquidación guardada de ") + nombre + QStringLiteral(" (") +
          FmtAnoMes(anoMes, 0) + QStringLiteral(").");
  return false;
}

void MesGrid::BorraFilasDeEmpleados(const QString& tabla, const QString& campoId, const QString& origen) {
  BorraReemplazo = [this, tabla, campoId, origen](const QList<long>& ids) {
    QStringList lista;
    for (long id : ids) lista << QString::number(id);
    const QString donde = QStringLiteral(" WHERE t.idEmpresa=? AND t.AnoMes=? AND t.") + campoId + QStringLiteral(" IN (") +
                          lista.join(QLatin1Char(',')) + QLatin1Char(')');
    const QVariantList vals{V(gIdEmpresa), V(AnoMesBuscado)};
    std::vector<std::pair<long, QString>> empleados;
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT DISTINCT t.idEmpl, ") +
                                SqlNombreEmpl(true, QStringLiteral("Empleados"), false) + QStringLiteral(" FROM ") +
                                tabla + QStringLiteral(" t INNER JOIN Empleados ON t.idEmpresa=Empleados.idEmpresa AND "
                                                       "t.idEmpl=Empleados.idEmpl") +
                                donde,
                            vals, false);
    if (!rs) {
      Falla = gDbErrDesc.trimmed();
      return false;
    }
    for (; !rs->Eof(); rs->MoveNext())
      empleados.emplace_back(FldVal(rs, 0).toLongLong(), FmtNombrePropio(FldVal(rs, 1).toString()));
    CloseRs(rs);
    // Each loaded row the copy replaces goes only while it holds what the
    // load read: one another workstation changed meanwhile refuses the save.
    const bool versionada = version_.tabla == tabla && !version_.campos.isEmpty();
    const QString borra = QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE ") + version_.campoId +
                          QStringLiteral("=? AND idEmpresa=? AND AnoMes=?");
    if (versionada && version_.campoId == campoId) {
      for (long id : ids)
        if (!EjecutaId(id, borra, QVariantList{V(id)} + vals)) return false;
      return InvalidaReemplazados(empleados, origen);
    }
    if (versionada)
      for (long e : ids)
        for (long id : FilasReemplazadas(e))
          if (!EjecutaId(id, borra, QVariantList{V(id)} + vals)) return false;
    if (!Ejecuta(QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE ") + campoId +
                            QStringLiteral(" IN (") + lista.join(QLatin1Char(',')) +
                            QStringLiteral(") AND idEmpresa=? AND AnoMes=?"),
                 vals))
      return false;
    return InvalidaReemplazados(empleados, origen);
  };
}

bool MesGrid::InvalidaReemplazados(const std::vector<std::pair<long, QString>>& empleados, const QString& origen) {
  for (const auto& [e, nombre] : empleados)
    if (!InvalidaEmpleado(origen, e, AnoMesBuscado, nombre)) return false;
  return true;
}

void MesGrid::MuestraFalla() const {
  MsgAviso(QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.") + kCrLfMesGrid + Falla,
           MsgStyle::Exclamation);
}

int MesGrid::Imprime(const QStringList& titulos, PrintTarget& target) {
  if (!gPrtGrid) InitPrtObjects();
  ClsPrtFlxGrid& p = *gPrtGrid;
  // The printer walks the cells as the current cell; the user's place comes back.
  FlexGrid* g = grid_->FlxGrid();
  const int row = g->Row(), col = g->Col(), rowSel = g->RowSel(), colSel = g->ColSel();
  const int top = g->TopRow(), left = g->LeftCol();
  p.SetGrid(PrtGridOf(grid_));
  p.Titulos(titulos);
  std::vector<double> wi;
  QStringList tot;
  for (int c = 0; c < grid_->Cols(); ++c) {
    wi.push_back(c >= PrimeraColOculta ? 0 : grid_->ColWidth(c));
    tot << QString();
  }
  p.ColWi(wi);
  p.Total(tot);
  p.NTotLines = 0;
  p.FixedCols = 1;
  const int r = p.PrtFlexGrid(target);
  PrtGridDefaults(p);
  if (row < g->Rows() && col < g->Cols()) {
    g->SelectCell(row, col);
    if (rowSel < g->Rows()) g->SetRowSel(rowSel);
    if (colSel < g->Cols()) g->SetColSel(colSel);
  }
  if (top < g->Rows()) g->SetTopRow(top);
  if (left < g->Cols()) g->SetLeftCol(left);
  return r;
}

long MesGrid::Copia(const QStringList& titulo) {
  return GridToClipboard(grid_, titulo.join(kCrLfMesGrid), false, false);
}

void MesGrid::FiltroTecla(int col, std::function<void(int&)> filtro) {
  if (filtros_.empty()) {
    // The current column: the one being edited, else the grid's.
    auto porColumna = [this](int& k) {
      const auto f = filtros_.find(grid_->IsEditing() ? grid_->EditCol() : grid_->Col());
      if (f != filtros_.end() && f->second) f->second(k);
    };
    grid_->gridKeys.onKeyPress = porColumna;
    grid_->editKeys.onKeyPress = porColumna;
  }
  filtros_[col] = std::move(filtro);
}

namespace {
// Fills the grid out with rows as it grows (MesGrid::LlenaAlCrecer).
class LlenaFilas : public QObject {
 public:
  LlenaFilas(FEd3Grid* g, const MesGrid* mg, int minimo) : QObject(g), g_(g), mg_(mg), minimo_(minimo) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    // The grid grew, or its window came back from the task bar at a new size.
    const bool crece = (o == g_ && e->type() == QEvent::Resize) ||
                       (o == g_->window() && e->type() == QEvent::WindowStateChange);
    if (crece && !mg_->Cargando && !g_->window()->isMinimized()) GridFillRows(g_, minimo_);
    return false;
  }

 private:
  FEd3Grid* g_;
  const MesGrid* mg_;
  int minimo_;
};
}  // namespace

void MesGrid::LlenaAlCrecer(int minimo) {
  delete llena_;
  llena_ = new LlenaFilas(grid_, this, minimo);
  grid_->installEventFilter(llena_);
  grid_->window()->installEventFilter(llena_);
}

MesGrid::~MesGrid() { delete llena_; }

// ---- Column table, row source, row writer, save ----

void MesGrid::DefineGrilla(std::vector<MesGridCol> cols, int nCols, int filasFijas) {
  grid_->SetFixedRows(filasFijas);
  grid_->SetFixedCols(0);
  GridStdAlign(grid_, false);
  cols.resize(static_cast<size_t>(nCols));
  DefineColumnas(cols);
}

void MesGrid::DefineColumnas(const std::vector<MesGridCol>& cols) {
  cols_ = cols;
  grid_->SetCols(static_cast<int>(cols.size()));
  for (int c = 0; c < static_cast<int>(cols.size()); ++c) {
    grid_->SetColWidth(c, cols[c].ancho);
    grid_->SetColAlignment(c, cols[c].alinea);
    grid_->SetTextMatrix(0, c, cols[c].titulo);
  }
}

MesGridCol ColMesMonto(const char* titulo, int ancho, const QString& campo, int decimales, bool vacioNull) {
  return MesGridCol{.titulo = QString::fromUtf8(titulo), .ancho = ancho, .alinea = 7, .editor = MesGridCol::Numero,
                    .decimales = decimales, .campo = campo, .vacioNull = vacioNull};
}

MesGridCol ColMesEntero(const char* titulo, int ancho, const QString& campo, bool vacioNull) {
  MesGridCol c{.titulo = QString::fromUtf8(titulo), .ancho = ancho, .alinea = 7, .editor = MesGridCol::Numero,
               .campo = campo, .vacioNull = vacioNull};
  c.aTexto = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toLongLong()); };
  c.aDb = [vacioNull](const QString& t) -> QVariant {
    if (t.isEmpty()) return vacioNull ? QVariant() : QVariant(0);
    return V(std::lround(TxtToDbl(t)));
  };
  return c;
}

MesGridCol ColMesCodigo(const QString& campo, bool vacioNull) {
  MesGridCol c = ColMesEntero("", 0, campo, vacioNull);
  c.alinea = 1;
  c.editor = MesGridCol::Ninguno;
  return c;
}

QString MesGrid::Texto(int col, const QVariant& v) const {
  if (col >= static_cast<int>(cols_.size())) return v.toString();
  const MesGridCol& c = cols_[col];
  if (c.aTexto) return c.aTexto(v);
  if (v.isNull()) return QString();
  switch (c.editor) {
    case MesGridCol::Numero:
      if (c.decimales >= 0) return FmtMontoRegional(v.toDouble() * c.escala, c.decimales);
      return VarToTxt(v);
    case MesGridCol::SiNo:
      return v.toDouble() != 0 ? KovEnv.TxtNoSi[1] : QString();
    case MesGridCol::Fecha:
      return v.toDouble() > 0 ? FmtDiaMesAno(static_cast<long>(v.toDouble())) : QString();
    case MesGridCol::Ninguno:
      if (v.typeId() != QMetaType::QString) return QString::number(v.toLongLong());
      return v.toString();
    case MesGridCol::Lista:
      return v.toString().trimmed();
    default:
      return v.toString();
  }
}

QVariant MesGrid::Valor(int row, int col) const {
  const QString t = grid_->TextMatrix(row, col).trimmed();
  if (col >= static_cast<int>(cols_.size())) return t;
  const MesGridCol& c = cols_[col];
  if (c.aDb) return c.aDb(t);
  switch (c.editor) {
    case MesGridCol::Numero:
      if (t.isEmpty()) return c.vacioNull ? QVariant() : QVariant(0);
      if (c.decimales == 0 && c.escala == 1) return V(std::lround(TxtToDbl(t)));
      return TxtToDbl(t) / c.escala;
    case MesGridCol::SiNo:
      return t == KovEnv.TxtNoSi[1] ? 1 : 0;
    case MesGridCol::Fecha:
      if (t.isEmpty()) return QVariant();
      return V(std::lround(ParseFechaTxt(t)));
    case MesGridCol::Ninguno:
      if (t.isEmpty()) return QVariant();
      return V(Clave(t));
    default:
      if (t.isEmpty()) return c.vacioNull ? QVariant() : QVariant(QStringLiteral(" "));
      // A pasted text longer than the column takes is cut as typing would.
      return c.editor == MesGridCol::Texto && c.maxLen > 0 ? t.left(c.maxLen) : t;
  }
}

bool MesGrid::HayCambios() const {
  if (!Reemplazo.isEmpty()) return true;
  for (int r = FirstRow(); r < grid_->Rows(); ++r)
    if (!Flag(r).isEmpty()) return true;
  return false;
}

void MesGrid::LlenaFila(int row, const RsPtr& rs) {
  for (int c = 0; c < static_cast<int>(cols_.size()); ++c)
    if (!cols_[c].campo.isEmpty() && c != keyCol_ && c != flagCol_)
      grid_->SetTextMatrix(row, c, Texto(c, FldVal(rs, cols_[c].campo)));
}

void MesGrid::Carga(const QString& sql, const QVariantList& values, const QString& campoId, bool copia,
                    int filasVacias, const std::function<void(int, const RsPtr&)>& llena) {
  FEd3Grid* g = grid_;
  g->SetRows(FirstRow());
  if (!copia) leidos_.clear();
  RsPtr rs = OpenRsParams(gDbConn, sql, values);
  if (rs) {
    while (!rs->Eof()) {
      const int r = g->Rows();
      g->SetRows(r + 1);
      if (copia) {
        g->SetTextMatrix(r, flagCol_, QStringLiteral("I"));
      } else {
        g->SetTextMatrix(r, keyCol_, QString::number(FldVal(rs, campoId).toLongLong()));
        LeeVersion(r, rs);
      }
      LlenaFila(r, rs);
      if (llena) llena(r, rs);
      rs->MoveNext();
    }
    CloseRs(rs);
  }
  if (filasVacias >= 0) GridFillRows(g, filasVacias);
}

QList<long> MesGrid::Escribe(GrabaTx& tx, const MesGridEscritor& e) {
  FEd3Grid* g = grid_;
  QList<long> tocados;
  QStringList campos, marcasCampos;
  std::vector<int> colsGraba;
  for (int c = 0; c < static_cast<int>(cols_.size()); ++c) {
    const MesGridCol& k = cols_[c];
    if (k.campo.isEmpty() || !k.graba || c == keyCol_ || c == flagCol_) continue;
    campos << k.campo;
    marcasCampos << (k.valorSql.isEmpty() ? QStringLiteral("?") : k.valorSql);
    colsGraba.push_back(c);
  }
  for (const auto& x : e.extra) {
    campos << x.first;
    marcasCampos << QStringLiteral("?");
  }
  const int colId = keyCol_;
  QString donde;
  for (const QString& f : e.camposFijos) donde += f + QStringLiteral("=? AND ");
  // Items of the stored rows a copy of the month before replaces.
  if (!Reemplazo.isEmpty() && !items_.tabla.isEmpty()) {
    QStringList ids;
    for (long k : Reemplazo) ids << QString::number(k);
    tx.Exec(QStringLiteral("DELETE FROM ") + e.tabla + QStringLiteral(" WHERE ") + donde + items_.campoItem +
                QStringLiteral(" IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')'),
            e.valoresFijos);
    tocados << Reemplazo;
  }
  const QStringList todos = e.camposFijos + campos;
  QStringList marcas;
  for (int i = 0; i < e.camposFijos.size(); ++i) marcas << QStringLiteral("?");
  marcas << marcasCampos;
  QStringList sets;
  for (int i = 0; i < campos.size(); ++i)
    if (campos[i].compare(e.campoId, Qt::CaseInsensitive) != 0) sets << campos[i] + QLatin1Char('=') + marcasCampos[i];
  const QString ins = QStringLiteral("INSERT INTO ") + e.tabla + QStringLiteral(" (") + todos.join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
  const QString whereId = QStringLiteral(" WHERE ") + donde + e.campoId + QStringLiteral("=?");
  const QString upd = QStringLiteral("UPDATE ") + e.tabla + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + whereId;
  const QString del = QStringLiteral("DELETE FROM ") + e.tabla + whereId;
  const bool versionada = !version_.campos.isEmpty() && version_.tabla.compare(e.tabla, Qt::CaseInsensitive) == 0;
  const QString sel = e.campoTocado.isEmpty()
                          ? QString()
                          : QStringLiteral("SELECT ") + e.campoTocado + QStringLiteral(" FROM ") + e.tabla + whereId;
  auto valores = [&](int r, bool sinId) {
    QVariantList v;
    for (size_t i = 0; i < colsGraba.size(); ++i)
      if (!sinId || cols_[colsGraba[i]].campo.compare(e.campoId, Qt::CaseInsensitive) != 0)
        v << Valor(r, colsGraba[i]);
    for (const auto& x : e.extra) v << x.second(r);
    return v;
  };
  auto idDe = [&](int r) -> QVariant {
    // The identity: the stored key, or the column that carries it (a union's number).
    for (int c : colsGraba)
      if (cols_[c].campo.compare(e.campoId, Qt::CaseInsensitive) == 0) return Valor(r, c);
    return V(Clave(g->TextMatrix(r, colId)));
  };
  for (int pass = e.borradosPrimero ? 0 : 1; pass < 2; ++pass) {
    for (int r = FirstRow(); r < g->Rows() && !tx.Failed(); ++r) {
      const QString f = Flag(r);
      if (f != QLatin1String("I") && f != QLatin1String("U") && f != QLatin1String("D")) continue;
      if (e.borradosPrimero && (pass == 0) != (f == QLatin1String("D"))) continue;
      if (e.colPrueba >= 0 && g->TextMatrix(r, e.colPrueba).trimmed().isEmpty()) continue;
      const bool guardada = !g->TextMatrix(r, colId).trimmed().isEmpty();
      if (f == QLatin1String("I")) {
        tx.Exec(ins, e.valoresFijos + valores(r, false));
      } else {
        if (f == QLatin1String("D") && !guardada) continue;
        const QVariantList k = e.valoresFijos + QVariantList{idDe(r)};
        if (!sel.isEmpty()) {
          // The value the stored row had before the change is touched too.
          RsPtr rs = tx.Open(sel, k);
          if (rs && !rs->Eof()) tocados << FldVal(rs, 0).toLongLong();
          CloseRs(rs);
        }
        const bool borra = f == QLatin1String("D");
        if (versionada) {
          const long id = Clave(g->TextMatrix(r, colId));
          QVariantList vals = borra ? k : valores(r, true) + k;
          const QString sinCambio = DondeSinCambio(id, vals);
          const long n = tx.Exec((borra ? del : upd) + sinCambio, vals);
          if (!tx.Failed()) {
            const QString falla =
                FaltaFila(id, n, borra, [&tx](const QString& q, const QVariantList& v) { return tx.Open(q, v); });
            if (!falla.isEmpty()) tx.MarcaFalla(falla);
          }
        } else if (!borra) {
          tx.Exec(upd, valores(r, true) + k);
        } else {
          tx.Exec(del, k);
        }
      }
      if (e.colTocado >= 0) {
        const long t = Clave(g->TextMatrix(r, e.colTocado));
        if (t > 0) tocados << t;
      }
    }
  }
  return tocados;
}

bool MesGrid::Guarda(const MesGridEscritor& e, const MesGridGuarda& g) {
  if (g.privilegio && !ChkPrivUsuario(g.privilegio)) {
    MsgAviso(QString::fromUtf8(kMsgSinPrivGrabar), 48);
    return false;
  }
  if (MesCerrado && (g.cerradoSiempre || HayCambios())) {
    MsgAviso(MsgCerrado, 48);
    return false;
  }
  if (!g.msgNoBuscado.isEmpty() && !Buscado && HayCambios()) {
    MsgAviso(g.msgNoBuscado, 48);
    return false;
  }
  if (grid_->IsEditing() && !grid_->CommitEdit()) return false;
  if (g.valida && !g.valida()) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  GrabaTx tx;
  releidos_.clear();
  const QList<long> tocados = Escribe(tx, e);
  if (g.invalida && !tx.Failed()) g.invalida(tx, tocados);
  const bool ok = tx.CommitVentana();
  ConfirmaVersiones(ok);
  if (!ok) {
    BorraLiqDescartarAvisos();
    return false;
  }
  for (int r = FirstRow(); r < grid_->Rows(); ++r) grid_->SetTextMatrix(r, flagCol_, QString());
  Reemplazo.clear();
  BorraLiqMostrarAvisos();
  if (g.avisos) g.avisos();
  return true;
}

void InvalidaEmpleadosMes(GrabaTx& tx, const QString& origen, long idEmpresa, long anoMes,
                          const QList<long>& empleados, const std::function<QString(long)>& nombre) {
  QList<long> hechos;
  for (long e : empleados) {
    if (tx.Failed()) return;
    if (e <= 0 || hechos.contains(e)) continue;
    hechos << e;
    if (!BorraLiqPorCambio(origen, idEmpresa, e, anoMes, nombre ? nombre(e) : QString(), true, true, false))
      tx.MarcaFalla(QStringLiteral("No se pudo eliminar la liquidación guardada de ") + (nombre ? nombre(e) : QString()) +
                    QStringLiteral(" (") + FmtAnoMes(anoMes, 0) + QStringLiteral(")."));
  }
}

// ---- Item grids ----

void MesGrid::SetItems(const MesBusqueda& barra, const Items& it, QWidget* ventana) {
  barra_ = barra;
  items_ = it;
  ventana_ = ventana;
  FilasNuevas = 0;
  PuedeEditarFila = [this](int r, int c) { return ItemEditable(r, c); };
  EditAceptado = [this](int, int) { FijaMes(); };
  grid_->gridKeys.onKeyDown = [this](int& kc, int shift) {
    if (IsCtrlCopyKey(kc, shift))
      GridToClipboard(grid_, ventana_->windowTitle() + QStringLiteral("\r\n") + barra_.mes->Text() + QLatin1Char(' ') +
                                 barra_.ano->Text(),
                      false, false);
  };
  QObject::connect(barra_.ano, &ComboBox::Click, ventana, [this] { Activo(false); });
  QObject::connect(barra_.mes, &ComboBox::Click, ventana, [this] { Activo(false); });
}

void MesGrid::Activo(bool on) {
  grid_->setEnabled(on);
  barra_.buscar->setEnabled(!on);
}

void MesGrid::FijaMes() {
  {
    QSignalBlocker b1(barra_.ano), b2(barra_.mes);
    LstSelItemData(barra_.ano, AnoMesBuscado / 100);
    LstSelItemData(barra_.mes, AnoMesBuscado % 100);
  }
  barra_.ano->setEnabled(false);
  barra_.mes->setEnabled(false);
  Activo(true);
}

bool MesGrid::ItemEditable(int row, int col) const {
  if (row < 1 || col < items_.colItem || col > items_.colUltima) return false;
  return !(col == items_.colItem && row > 1 && grid_->TextMatrix(row - 1, items_.colItem + 1).isEmpty());
}

int MesGrid::ItemTipoEdicion(int row, int col) {
  int kind = FEd3Grid::EditList;
  if (col != items_.colItem) {
    if (grid_->TextMatrix(row, col - 1).isEmpty()) {
      MsgAviso(QStringLiteral("Debe ingresar ordenadamente por columna los datos"), 48);
      return FEd3Grid::EditNone;
    }
    kind = FEd3Grid::EditText;
  }
  if (row == grid_->Rows() - 1) {
    grid_->SetRows(grid_->Rows() + 1);
    grid_->SetTopRow(row);
  }
  return kind;
}

bool MesGrid::ItemValidaNombre(int row, const QString& text, const QString& msgRepetido) {
  for (int r = 1; r < grid_->Rows(); ++r)
    if (r != row && !text.isEmpty() && grid_->TextMatrix(r, items_.colItem) == text) {
      MsgAviso(msgRepetido, 48);
      return false;
    }
  grid_->SetTextMatrix(row, items_.colItemKey, QString::number(LstCurItemDataDef(grid_->ColList(items_.colItem), -1)));
  return true;
}

bool MesGrid::HayMesAnteriorActivos(const QString& tabla) const {
  const long previo = AnoMesPrevio(static_cast<int16_t>(AnoMesBuscado / 100), static_cast<int16_t>(AnoMesBuscado % 100));
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT Count(*) as n FROM %1 INNER JOIN Empleados ON %1.idEmpresa=Empleados.idEmpresa "
                                         "AND %1.idEmpl=Empleados.idEmpl WHERE AnoMes=? AND %1.idEmpresa=? AND Activo=1")
                              .arg(tabla),
                          {V(previo), V(gIdEmpresa)});
  const long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  if (n > 0) return true;
  Dialogs().messageBox(QStringLiteral("No existen datos en el mes anterior para copiar"), MsgStyle::Exclamation,
                       ventana_ ? ventana_->windowTitle() : QString());
  return false;
}

bool MesGrid::ItemPreparaCopia(long origen) {
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT Count(*) as n FROM ") + items_.tabla + QStringLiteral(" WHERE AnoMes=?"),
                          {V(origen)});
  const long n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
  CloseRs(rs);
  if (n == 0) {
    Dialogs().messageBox(QStringLiteral("No existen datos en el mes anterior para copiar"), MsgStyle::Exclamation,
                         ventana_->windowTitle());
    return false;
  }
  if (grid_->TextMatrix(1, items_.colItem).isEmpty()) return true;
  if (MsgAviso(QStringLiteral("¡ATENCION! Existen datos en este período, al copiar éstos se perderán.") +
                   QStringLiteral("\r\n") + QStringLiteral("¿Desea continuar?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return false;
  // The month's stored rows (hidden deleted ones included) give way to the
  // copy; those of an earlier copy not yet saved are still in the list.
  for (int r = 1; r < grid_->Rows(); ++r) {
    if (grid_->TextMatrix(r, items_.colItemKey).isEmpty() || grid_->TextMatrix(r, keyCol_).isEmpty()) continue;
    const long k = Clave(grid_->TextMatrix(r, items_.colItemKey));
    if (!Reemplazo.contains(k)) Reemplazo << k;
  }
  return true;
}

void MesGrid::ItemEliminaFila(const QString& msgCerrado, const QString& pregunta) {
  const int row = grid_->Row();
  if (row < 1 || row >= grid_->Rows() || grid_->TextMatrix(row, items_.colItem).isEmpty()) return;
  if (MesCerrado) {
    MsgAviso(msgCerrado, 48);
    return;
  }
  if (MsgAviso(pregunta + grid_->TextMatrix(row, items_.colItem) + QStringLiteral(" ?"),
               MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes)
    return;
  GridRowFlag(grid_, row, QStringLiteral("D"), keyCol_, flagCol_, true);
  FijaMes();
}

// ---- Skeleton ----

MesGridVentana ArmaMesGridVentana(QDialog* dlg, const QString& nombre, const QString& titulo, bool barra,
                                  const std::vector<MesGridBoton>& arriba, const std::vector<MesGridBoton>& abajo,
                                  const MesBusquedaOpc& opc, bool botonesAbajo, bool redimensionable) {
  MesGridVentana w;
  dlg->setObjectName(nombre);
  dlg->setWindowTitle(titulo);
  if (redimensionable)
    dlg->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                        Qt::CustomizeWindowHint);
  else
    dlg->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                        Qt::MSWindowsFixedSizeDialogHint);
  w.columna = new QVBoxLayout(dlg);
  if (barra) {
    w.barra = AgregaMesBusqueda(dlg, w.columna, opc);
    w.barra.buscar->setToolTip(QStringLiteral("Buscar"));
  }
  QBoxLayout* mid = botonesAbajo ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
  w.grid = new FEd3Grid(QStringLiteral("Grid"), dlg);
  w.columnaGrid = new QVBoxLayout;
  w.columnaGrid->addWidget(w.grid, 1);
  mid->addLayout(w.columnaGrid, 1);
  QBoxLayout* side = botonesAbajo ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
  w.botones = side;
  for (const MesGridBoton& b : arriba) {
    w.arriba.push_back(new CommandButton(b.nombre, b.texto, dlg));
    side->addWidget(w.arriba.back());
  }
  side->addStretch();
  for (const MesGridBoton& b : abajo) {
    w.abajo.push_back(new CommandButton(b.nombre, b.texto, dlg));
    side->addWidget(w.abajo.back());
  }
  if (!w.abajo.empty()) {
    w.abajo.back()->SetCancel(true);
    QObject::connect(w.abajo.back(), &QPushButton::clicked, dlg, &QDialog::reject);
  }
  mid->addLayout(side);
  w.columna->addLayout(mid, 1);
  return w;
}

bool GrabaFilasMarcadas(FEd3Grid* grid, int colFlag, bool borradosPrimero,
                        const std::function<SqlFila(int row, const QString& flag)>& sentencia) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  GrabaTx tx;
  for (int pass = borradosPrimero ? 0 : 1; pass < 2; ++pass) {
    for (int r = 1; r < grid->Rows() && !tx.Failed(); ++r) {
      const QString flag = grid->TextMatrix(r, colFlag);
      if (flag != QLatin1String("I") && flag != QLatin1String("U") && flag != QLatin1String("D")) continue;
      if (borradosPrimero && (pass == 0) != (flag == QLatin1String("D"))) continue;
      const SqlFila s = sentencia(r, flag);
      if (!s.sql.isEmpty()) tx.Exec(s.sql, s.values);
    }
  }
  return tx.CommitVentana();
}

MesGridVentana ArmaMesItemVentana(QDialog* dlg, const QString& nombre, const QString& titulo,
                                  const std::vector<MesGridBoton>& propios, MesItemBotones& b, bool sinCopia,
                                  bool conCalculadora) {
  std::vector<MesGridBoton> arriba;
  if (!sinCopia) arriba.push_back({QStringLiteral("Bt_Copy"), QStringLiteral("&Copiar mes anterior")});
  arriba.push_back({QStringLiteral("bt_Del"), QStringLiteral("&Eliminar")});
  arriba.push_back({QStringLiteral("bt_Prt"), QStringLiteral("&Imprimir")});
  arriba.push_back({QStringLiteral("Bt_CopyExcel"), QStringLiteral("Copiar")});
  const size_t n = arriba.size();
  arriba.insert(arriba.end(), propios.begin(), propios.end());
  MesGridVentana w =
      ArmaMesGridVentana(dlg, nombre, titulo, true, arriba,
                         {{QStringLiteral("bt_Ok"), QStringLiteral("Aceptar")},
                          {QStringLiteral("bt_Cerrar"), QStringLiteral("Cancelar")}},
                         MesBusquedaOpc{.conCCosto = true, .conCalculadora = conCalculadora}, false, true);
  size_t k = 0;
  if (!sinCopia) b.copia = w.arriba[k++];
  b.elimina = w.arriba[k++];
  b.imprime = w.arriba[k++];
  b.copiaExcel = w.arriba[k++];
  b.propios.assign(w.arriba.begin() + static_cast<std::ptrdiff_t>(n), w.arriba.end());
  b.acepta = w.abajo[0];
  b.cancela = w.abajo[1];
  return w;
}

MesGridPie ArmaMesGridPie(QDialog* dlg, MesGridVentana& w) {
  MesGridPie p;
  p.info = new TextBox(QStringLiteral("tx_Info"), dlg);
  w.columnaGrid->addWidget(p.info);
  p.cuenta = new Label(QStringLiteral("La_nRec"), QString(), dlg);
  p.cuenta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.botones->addWidget(p.cuenta);
  w.botones->addSpacing(p.info->sizeHint().height() + w.columnaGrid->spacing());
  return p;
}

void MesGrid::LimpiaMueveMesSig() {
  if (mueve_.col < 0) return;
  for (int r = FirstRow(); r < grid_->Rows(); ++r) grid_->SetTextMatrix(r, mueve_.col, QString());
}

int MesGrid::PreparaCopiaAgrega(const QString& pregunta, int colTest, const QString& msgCopiaHecha) {
  if (CopiaHecha) {
    MsgAviso(msgCopiaHecha, MsgStyle::Information);
    return -1;
  }
  FEd3Grid* g = grid_;
  if (g->Rows() <= FirstRow() || g->TextMatrix(FirstRow(), colTest).trimmed().isEmpty()) return FirstRow();
  const int r = MsgAviso(pregunta, MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton3);
  if (r != MsgResult::Yes && r != MsgResult::No) return -1;
  int desde = FirstRow();
  for (int i = FirstRow(); i < g->Rows(); ++i)
    if (!g->TextMatrix(i, colTest).trimmed().isEmpty()) desde = i + 1;
  if (r == MsgResult::Yes) {
    // Hiding a row adds an empty one at the end: the rows above desde stay put.
    for (int i = FirstRow(); i < desde; ++i)
      if (!g->TextMatrix(i, keyCol_).trimmed().isEmpty()) GridRowFlag(g, i, QStringLiteral("D"), keyCol_, flagCol_);
  }
  return desde;
}

void MesGrid::CambiaMueveMesSig(int row) {
  if (mueve_.permitido && !mueve_.permitido(row)) return;
  if (!grid_->TextMatrix(row, mueve_.col).trimmed().isEmpty()) {
    grid_->SetTextMatrix(row, mueve_.col, QString());
  } else {
    const QString q = mueve_.pregunta ? mueve_.pregunta() : QString();
    if (MsgAviso(q, MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2) != MsgResult::Yes) return;
    grid_->SetTextMatrix(row, mueve_.col, KovEnv.TxtNoSi[1]);
  }
  MarcaFila(row);
  if (mueve_.hecho) mueve_.hecho(row);
}

long MesGrid::MesDestino(int row) const {
  if (EsMueveMesSig(mueve_.col) && !grid_->TextMatrix(row, mueve_.col).trimmed().isEmpty())
    return AnoMesAddMeses(AnoMesBuscado, 1);
  return AnoMesBuscado;
}
