/*
 * Edits one month's rows of a payroll table in a grid whose rows carry a change flag ("I", "U" or
 * "D") in one column and the stored key in another. Carga fills the grid from a query, and Texto
 * and Valor convert between stored values and cell text. Every save runs inside Transaccion on one
 * GrabaTx. It first checks again that the month is still open, then removes the rows a copy
 * replaces, then writes the flagged rows, and clears the flags only after the commit. version_
 * keeps the values read at load so that updates and deletes can be checked against them. Each
 * change removes the affected employees' saved liquidación through the BorraLiq functions, and
 * free helpers build column descriptions or write flagged rows directly.
 */
#include "MesGridTabla.h"

#include "SqlTexto.h"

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
// The cause of the statement that just failed.
QString FallaDb() {
  // Takes the driver's last error description; when it is blank, a generic database message is
  // used so Falla never ends up empty.
  const QString t = gDbErrDesc.trimmed();
  return t.isEmpty() ? QStringLiteral("Error de base de datos.") : t;
}
}  // namespace


// Fixed rows are headings, so data rows start right after them.
int MesGridTabla::FirstRow() const { return grid_->FixedRows(); }

// An empty flag means the row is unchanged since it was loaded or last saved.
QString MesGridTabla::Flag(int row) const { return grid_->TextMatrix(row, flagCol_); }

// A pending replacement counts as a change even when no row is flagged.
bool MesGridTabla::HayCambios() const {
  if (!Reemplazo.isEmpty()) return true;
  for (int r = FirstRow(); r < grid_->Rows(); ++r)
    if (!Flag(r).isEmpty()) return true;
  return false;
}

// The first call after Reemplazo was emptied also clears the per-employee row lists, so lists from
// an earlier save never carry over. Duplicates are ignored, and idFila <= 0 only registers the
// employee: (7,0), (7,12), (7,12) leave Reemplazo {7} with rows {12}.
void MesGridTabla::ReemplazaFilaDe(long idEmpl, long idFila) {
  if (Reemplazo.isEmpty()) filasReemplazo_.clear();
  if (!Reemplazo.contains(idEmpl)) Reemplazo << idEmpl;
  QList<long>& filas = filasReemplazo_[idEmpl];
  if (idFila > 0 && !filas.contains(idFila)) filas << idFila;
}

// An employee that was never registered gets an empty list.
QList<long> MesGridTabla::FilasReemplazadas(long idEmpl) const {
  const auto it = filasReemplazo_.find(idEmpl);
  return it == filasReemplazo_.end() ? QList<long>() : it->second;
}

// Order inside the transaction is: month check, replacement deletes, writer, then commit or
// rollback. hecho runs only after a commit, so grid flags and keys change only once the data is
// stored. cerrado is set only when the month reads as closed; a failed read of the month gives its
// own message and leaves cerrado untouched.
bool MesGridTabla::Transaccion(GrabaTx& tx, const std::function<bool()>& escribe,
                               const std::function<void()>& hecho, bool* cerrado) {
  // version_.Confirma brackets the write: false before it, the outcome after.
  version_.Confirma(false);
  bool ok = tx.Started();
  // The month is checked first, where a close can no longer slip in: another
  // workstation may have closed it since the search.
  FallaLecturaMes lectura = FallaLecturaMes::Ninguna;
  // The check applies only when MesDeEmpresa is set; MesLiberado is passed along as well.
  if (ok && MesDeEmpresa && MesCerradoEnTx(tx, gIdEmpresa, AnoMesBuscado, MesLiberado, &lectura)) {
    ok = false;
    if (lectura != FallaLecturaMes::Ninguna) {
      Falla = MsgFallaLecturaMes(lectura, AnoMesBuscado);
    } else {
      if (cerrado) *cerrado = true;
      Falla = MsgCerrado.isEmpty() ? MsgMesCerrado(AnoMesBuscado) : MsgCerrado;
    }
  }
  // With no deleter installed, pending replacements are treated as done.
  if (ok) ok = Reemplazo.isEmpty() || !BorraReemplazo || BorraReemplazo(Reemplazo);
  // A writer that reports success after a failed statement still rolls back, because tx.Failed()
  // is checked as well.
  if (ok) ok = escribe() && !tx.Failed();
  if (ok)
    ok = tx.Commit();
  else
    tx.Rollback();
  version_.Confirma(ok);
  if (!ok) {
    // A message already in Falla (closed month, writer's own) wins over the transaction's failure
    // text.
    if (Falla.isEmpty()) Falla = tx.FailText();
    // A writer of its own whose row the store refused: the store's words.
    if (Falla.isEmpty()) Falla = FallaDb();
    // Warnings gathered by the BorraLiq calls are dropped on failure and shown only after a
    // commit.
    BorraLiqDescartarAvisos();
    return false;
  }
  if (hecho) hecho();
  Reemplazo.clear();
  BorraLiqMostrarAvisos();
  return true;
}

// Writes each flagged row whose testCol cell is not blank through escribe. The (row, new key)
// pairs are kept so keys and flags change only after commit. When the month turns out closed, the
// question is asked again outside any transaction and the save is retried at most once.
bool MesGridTabla::Graba(int testCol, const std::function<bool(int, const QString&, long&)>& escribe,
                         const std::function<bool()>& extra, const std::function<bool()>& antes) {
  std::vector<std::pair<int, long>> hechas;  // row, new key (0 none)
  // Each attempt starts from an empty Falla and an empty list of written rows, so a retry never
  // reuses the first attempt's results.
  const auto intenta = [&](bool& cerrado) {
    Falla.clear();
    hechas.clear();
    GrabaTx tx;
    return Transaccion(
        tx,
        [&] {
          if (antes && !antes()) return false;
          for (int r = FirstRow(); r < grid_->Rows(); ++r) {
            const QString flag = Flag(r);
            if (flag.isEmpty() || grid_->TextMatrix(r, testCol).trimmed().isEmpty()) continue;
            long nueva = 0;
            // escribe may set nueva to the key of a newly inserted row; 0 means there is no new
            // key.
            if (!escribe(r, flag, nueva)) return false;
            hechas.emplace_back(r, nueva);
          }
          return !extra || extra();
        },
        [&] {
          for (const auto& [r, key] : hechas) {
            // Only a positive key is written back, so updated rows keep the key they already show.
            if (key > 0) grid_->SetTextMatrix(r, keyCol_, QString::number(key));
            grid_->SetTextMatrix(r, flagCol_, QString());
          }
        },
        &cerrado);
  };
  bool cerrado = false;
  if (intenta(cerrado)) return true;
  // Failures other than a closed month are not retried.
  if (!cerrado) return false;
  // Closed since the search: nothing was written. The guard as a search of
  // a closed month gives it, its question asked with no transaction open.
  const QString falla = Falla;
  const bool espera = QApplication::overrideCursor() != nullptr;  // the save's wait cursor, off for the question
  if (espera) QApplication::restoreOverrideCursor();
  const bool sigueCerrado = ChkMesCerradoAlGrabar(AnoMesBuscado, grid_->window()->windowTitle());
  if (espera) QApplication::setOverrideCursor(Qt::WaitCursor);
  // Still closed: the grid is marked closed and AlCerrarse is told; nothing was written.
  if (sigueCerrado) {
    MesCerrado = true;
    Falla = falla;
    if (AlCerrarse) AlCerrarse();
    return false;
  }
  // The user released the month, so MesLiberado goes to MesCerradoEnTx on the second and last
  // attempt.
  MesLiberado = true;
  cerrado = false;
  return intenta(cerrado);
}

// A negative count means the statement failed. A count of 0 with debeTocar set means the target
// row is gone, for example an UPDATE whose key was deleted meanwhile.
bool MesGridTabla::Ejecuta(const QString& sql, const QVariantList& values, bool debeTocar) {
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

// Returns the new row's identity, or 0 with Falla set. When the dialect gives no rewrite, no
// statement runs at all.
long MesGridTabla::EjecutaNuevo(const QString& sql, const QVariantList& values, const QString& campoId) {
  // The insert asking for its identity as the engine words it (the one rewrite
  // the write groups use too).
  const QString conId = SqlDevuelveId(gDbDialect, sql, campoId);
  RsPtr rs = conId.isEmpty() ? nullptr : OpenRsParams(gDbConn, conId, values, false);
  const long id = rs && !rs->Eof() ? static_cast<long>(FldVal(rs, 0).toLongLong()) : 0;
  if (rs) CloseRs(rs);
  // No row back, or a non-positive value, is both treated as failure.
  if (id <= 0) Falla = FallaDb();
  return id;
}

// Sets the table, key field and compared fields that version_ records at load and checks on update
// or delete.
void MesGridTabla::Versiona(const QString& tabla, const QString& campoId, const QStringList& campos) {
  version_.Define(tabla, campoId, campos);
}

void MesGridTabla::VersionaTabla(const TablaMes& t) {
  Versiona(QString::fromLatin1(t.tabla), QString::fromLatin1(t.campoId), VersionMes::CamposDe(t));
}

// The key comes from the grid's key column, so Carga must write it before calling this.
void MesGridTabla::LeeVersion(int row, const RsPtr& rs) {
  LeeVersionId(EnteroTxt(grid_->TextMatrix(row, keyCol_)), rs);
}

void MesGridTabla::LeeVersionId(long id, const RsPtr& rs) { version_.Lee(id, rs); }

bool MesGridTabla::EjecutaFila(int row, const QString& sql, const QVariantList& values) {
  return EjecutaId(EnteroTxt(grid_->TextMatrix(row, keyCol_)), sql, values);
}

// Without versioning, an UPDATE must touch a row and a DELETE need not. The DELETE test is a
// case-insensitive prefix match on the trimmed SQL. With versioning, version_.Ejecuta returns the
// failure text, and empty means success.
bool MesGridTabla::EjecutaId(long id, const QString& sql, const QVariantList& values) {
  const bool borra = sql.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
  if (!version_.Activa()) return Ejecuta(sql, values, !borra);
  Falla = version_.Ejecuta(id, sql, values);
  return Falla.isEmpty();
}

// Both setters redefine the tracking, so the store and the move column can be set in either order.
void MesGridTabla::DefineAlmacen(const Almacen& a) {
  almacen_ = a;
  VersionaAlmacen();
}

void MesGridTabla::SetMueveMesSig(const MueveMesSig& m) {
  mueve_ = m;
  VersionaAlmacen();
}

// Without a store table no tracking is set up.
void MesGridTabla::VersionaAlmacen() {
  const TablaMes* t = almacen_.tabla;
  if (!t) return;
  QStringList campos = VersionMes::CamposDe(*t);
  // A row moved to the next month by another workstation is not written back.
  if (mueve_.col >= 0 && t->conMes) campos << QStringLiteral("AnoMes");
  Versiona(QString::fromLatin1(t->tabla), QString::fromLatin1(t->campoId), campos);
}

// A row whose move-to-next-month cell is filled belongs to the month after the searched one
// (AnoMesAddMeses by 1); every other row belongs to the searched month.
long MesGridTabla::MesDestino(int row) const {
  if (EsMueveMesSig(mueve_.col) && !grid_->TextMatrix(row, mueve_.col).trimmed().isEmpty())
    return AnoMesAddMeses(AnoMesBuscado, 1);
  return AnoMesBuscado;
}

// Needs almacen_.tabla set. Only writable columns whose field exists in the table are taken, plus
// AnoMes on month tables. With a move column, AnoMes is replaced by the row's destination month.
// The almacen_.valores hook runs last, so it can override any value.
FilaMes MesGridTabla::FilaDe(int row, const QString& flag) const {
  FilaMes f;
  f.id = EnteroTxt(grid_->TextMatrix(row, keyCol_));
  const TablaMes& t = *almacen_.tabla;
  for (int c = 0; c < static_cast<int>(cols_.size()); ++c) {
    const MesGridCol& k = cols_[c];
    if (k.campo.isEmpty() || !k.graba || c == keyCol_ || c == flagCol_) continue;
    if (t.Campo(k.campo) || (t.conMes && k.campo.compare(QLatin1String("AnoMes"), Qt::CaseInsensitive) == 0))
      f.valores[k.campo] = Valor(row, c);
  }
  if (mueve_.col >= 0 && t.conMes) f.valores[QStringLiteral("AnoMes")] = V(MesDestino(row));
  if (almacen_.valores) almacen_.valores(row, flag, f);
  return f;
}

// Returns the message for a cell whose text falls outside its field's domain, or empty. Only
// writable number or text columns whose field is in the store table are checked. Domains Ninguno,
// Entero and Calculado always pass.
QString MesGridTabla::CeldaFuera(int row, int col, const QString& text) const {
  const TablaMes* t = almacen_.tabla;
  if (!t || col < 0 || col >= static_cast<int>(cols_.size()) || col == keyCol_ || col == flagCol_) return QString();
  const MesGridCol& k = cols_[col];
  if (k.campo.isEmpty() || !k.graba || (k.editor != MesGridCol::Numero && k.editor != MesGridCol::Texto))
    return QString();
  const CampoMes* c = t->Campo(k.campo);
  if (!c) return QString();
  const Dominio d = TablaMes::DominioDe(*c);
  if (d.clase == Dominio::Ninguno || d.clase == Dominio::Entero || d.clase == Dominio::Calculado) return QString();
  long tipo = kTipoDesconocido;
  // When the domain depends on a type field, the type is read from the row's writable column for
  // that field. If several columns match, the last non-blank one wins.
  if (d.tipo)
    for (int i = 0; i < static_cast<int>(cols_.size()); ++i)
      if (cols_[i].graba && cols_[i].campo.compare(QLatin1String(d.tipo), Qt::CaseInsensitive) == 0 &&
          !grid_->TextMatrix(row, i).trimmed().isEmpty())
        tipo = EnteroTxt(grid_->TextMatrix(row, i));
  double valor = 0;
  // A number column shows and stores what is typed rounded to its decimals
  // (2,6 dependants are 3): that is the value the store receives. A pay
  // item's amount is read as typed: a fraction of a peso in a bonus or an
  // advance in pesos is refused, never rounded away.
  if (k.editor == MesGridCol::Numero && k.decimales >= 0 && d.clase != Dominio::Item && TxtEsNumero(text.trimmed()))
    return TablaMesCampoTexto(*t, k.campo, StrNumRegional(RedondeaDec(TxtToDbl(text.trimmed()), k.decimales)), tipo,
                              valor);
  return TablaMesCampoTexto(*t, k.campo, text, tipo, valor);
}

// Unflagged and deleted rows are skipped. At the first bad cell the user is warned, the cursor
// moves to that cell, and the check stops.
bool MesGridTabla::CeldasDentro() const {
  for (int r = FirstRow(); r < grid_->Rows(); ++r) {
    const QString flag = Flag(r);
    if (flag.isEmpty() || flag == QLatin1String("D")) continue;
    for (int c = 0; c < static_cast<int>(cols_.size()); ++c) {
      const QString fuera = CeldaFuera(r, c, grid_->TextMatrix(r, c));
      if (fuera.isEmpty()) continue;
      MsgAviso(fuera, MsgStyle::Exclamation);
      GridGoCell(grid_, r, c);
      return false;
    }
  }
  return true;
}

// Statements for an existing row (id > 0) go through the version check; the rest run plain. A
// reported reason is stored in Falla.
EjecutaMes MesGridTabla::Ejecutor() {
  return EjecutaMes(
      [this](const QString& sql, const QVariantList& vals, long id) {
        return id > 0 ? EjecutaId(id, sql, vals) : Ejecuta(sql, vals);
      },
      [this](const QString& motivo) { Falla = motivo; });
}

// Every cell is checked before writing except on deletion. A deleted row that was never stored
// succeeds without a statement. After the write, the employee's saved liquidación is removed for
// the written month, and also for the destination month when the row moved.
bool MesGridTabla::EscribeFila(int row, const QString& flag, long anoMes) {
  if (!almacen_.tabla) return false;
  // A value pasted into a cell is checked whole, as typed ones are.
  if (flag != QLatin1String("D"))
    for (int c = 0; c < static_cast<int>(cols_.size()); ++c)
      if (const QString fuera = CeldaFuera(row, c, grid_->TextMatrix(row, c)); !fuera.isEmpty()) {
        Falla = fuera;
        return false;
      }
  const FilaMes f = FilaDe(row, flag);
  if (flag == QLatin1String("D") && f.id <= 0) return true;
  const bool ok = TablaMesGraba(*almacen_.tabla, flag, gIdEmpresa, anoMes, f, Ejecutor());
  if (!ok) {
    if (Falla.isEmpty()) Falla = QStringLiteral("No se pudo grabar la fila ") + QString::number(row) + QLatin1Char('.');
    return false;
  }
  if (almacen_.colIdEmpl < 0) return true;
  const long idEmpl = EnteroTxt(grid_->TextMatrix(row, almacen_.colIdEmpl));
  const QString nombre = almacen_.colNombre >= 0 ? grid_->TextMatrix(row, almacen_.colNombre) : QString();
  // The invalida hook can skip the written month. The destination month is still handled below.
  if ((!almacen_.invalida || almacen_.invalida(row, flag)) &&
      !InvalidaEmpleado(almacen_.origen, idEmpl, anoMes, nombre))
    return false;
  // A row moved to the next month changes that month's payslip too.
  const long destino = mueve_.col >= 0 ? MesDestino(row) : anoMes;
  return destino == anoMes || InvalidaEmpleado(almacen_.origen, idEmpl, destino, nombre);
}

// Always asks BorraLiqPorCambio to warn.
bool MesGridTabla::InvalidaEmpleado(const QString& origen, long idEmpl, long anoMes, const QString& nombre) {
  return InvalidaEmpleadoAviso(origen, idEmpl, anoMes, nombre, true);
}

bool MesGridTabla::InvalidaEmpleadoAviso(const QString& origen, long idEmpl, long anoMes, const QString& nombre,
                                    bool conAviso) {
  // On failure, Falla names the employee and the formatted month.
  if (BorraLiqPorCambio(origen, gIdEmpresa, idEmpl, anoMes, nombre, conAviso, true, false)) return true;
  Falla = QStringLiteral("No se pudo eliminar la liquidación guardada de ") + nombre + QStringLiteral(" (") +
          FmtAnoMes(anoMes, 0) + QStringLiteral(").");
  return false;
}

// Installs the deleter that Transaccion runs for Reemplazo. It first reads the distinct employees
// and their names of the rows to be removed, before they are deleted. Then it deletes the rows in
// one of three ways and removes each employee's liquidación for the searched month. Ids are
// written into the SQL as numbers; company and month are passed as parameters.
void MesGridTabla::BorraFilasDeEmpleados(const QString& tabla, const QString& campoId, const QString& origen) {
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
    // A failed read may leave Falla empty; Transaccion then fills it from the transaction or the
    // driver.
    if (!rs) {
      Falla = gDbErrDesc.trimmed();
      return false;
    }
    for (; !rs->Eof(); rs->MoveNext())
      empleados.emplace_back(FldVal(rs, 0).toLongLong(), FmtNombrePropio(FldVal(rs, 1).toString()));
    CloseRs(rs);
    // Each loaded row the copy replaces goes only while it holds what the
    // load read: one another workstation changed meanwhile refuses the save.
    const bool versionada = version_.Tabla() == tabla && version_.Activa();
    const QString borra = QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE ") + version_.CampoId() +
                          QStringLiteral("=? AND idEmpresa=? AND AnoMes=?");
    // The tracked key is the same field the ids select, so each id is one tracked row, deleted
    // through the version check.
    if (versionada && version_.CampoId() == campoId) {
      for (long id : ids)
        if (!EjecutaId(id, borra, QVariantList{V(id)} + vals)) return false;
      return InvalidaReemplazados(empleados, origen);
    }
    // Otherwise only the row ids registered through ReemplazaFilaDe are deleted, each through the
    // version check.
    if (versionada) {
      // Only the rows the load showed go: a row another workstation added
      // to the employee's month after the load stays.
      for (long e : ids)
        for (long id : FilasReemplazadas(e))
          if (!EjecutaId(id, borra, QVariantList{V(id)} + vals)) return false;
      return InvalidaReemplazados(empleados, origen);
    }
    // No tracking on this table: one DELETE removes every matching row.
    if (!Ejecuta(QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE ") + campoId +
                            QStringLiteral(" IN (") + lista.join(QLatin1Char(',')) +
                            QStringLiteral(") AND idEmpresa=? AND AnoMes=?"),
                 vals))
      return false;
    return InvalidaReemplazados(empleados, origen);
  };
}

// Stops at the first employee whose liquidación cannot be removed.
bool MesGridTabla::InvalidaReemplazados(const std::vector<std::pair<long, QString>>& empleados, const QString& origen) {
  for (const auto& [e, nombre] : empleados)
    if (!InvalidaEmpleado(origen, e, AnoMesBuscado, nombre)) return false;
  return true;
}

void MesGridTabla::MuestraFalla() const {
  // The message can say none was kept because Transaccion rolls back on any failure.
  MsgAviso(QStringLiteral("No se pudieron grabar los cambios; no se guardó ninguno.") + kCrLf + Falla,
           MsgStyle::Exclamation);
}

// cols is cut or padded with default columns to exactly nCols before it is applied.
void MesGridTabla::DefineGrilla(std::vector<MesGridCol> cols, int nCols, int filasFijas) {
  grid_->SetFixedRows(filasFijas);
  grid_->SetFixedCols(0);
  GridStdAlign(grid_, false);
  cols.resize(static_cast<size_t>(nCols));
  DefineColumnas(cols);
}

// The titles go into row 0, the first fixed row.
void MesGridTabla::DefineColumnas(const std::vector<MesGridCol>& cols) {
  cols_ = cols;
  grid_->SetCols(static_cast<int>(cols.size()));
  for (int c = 0; c < static_cast<int>(cols.size()); ++c) {
    grid_->SetColWidth(c, cols[c].ancho);
    grid_->SetColAlignment(c, cols[c].alinea);
    grid_->SetTextMatrix(0, c, cols[c].titulo);
  }
}

// Turns a stored value into cell text. A column beyond cols_ shows the plain string. An aTexto
// hook takes precedence even for null. A Numero column with decimals multiplies by escala first:
// 0.125 with escala 100 and 2 decimals shows 12.5 with two decimals.
QString MesGridTabla::Texto(int col, const QVariant& v) const {
  if (col >= static_cast<int>(cols_.size())) return v.toString();
  const MesGridCol& c = cols_[col];
  if (c.aTexto) return c.aTexto(v);
  if (v.isNull()) return QString();
  switch (c.editor) {
    case MesGridCol::Numero:
      if (c.decimales >= 0) return FmtMontoRegional(v.toDouble() * c.escala, c.decimales);
      return VarToTxt(v);
    case MesGridCol::SiNo:
      // Non-zero shows the "yes" text, and zero shows a blank cell.
      return v.toDouble() != 0 ? KovEnv.TxtNoSi[1] : QString();
    case MesGridCol::Fecha:
      return v.toDouble() > 0 ? FmtDiaMesAno(static_cast<long>(v.toDouble())) : QString();
    case MesGridCol::Ninguno:
      // Non-string values show as whole numbers.
      if (v.typeId() != QMetaType::QString) return QString::number(v.toLongLong());
      return v.toString();
    case MesGridCol::Lista:
      return v.toString().trimmed();
    default:
      return v.toString();
  }
}

// Turns cell text back into the stored value, the inverse of Texto. A number is divided by escala,
// so 12.5 with escala 100 stores 0.125. A whole-number column (0 decimals, escala 1) stores a
// rounded integer.
QVariant MesGridTabla::Valor(int row, int col) const {
  const QString t = grid_->TextMatrix(row, col).trimmed();
  if (col >= static_cast<int>(cols_.size())) return t;
  const MesGridCol& c = cols_[col];
  if (c.aDb) return c.aDb(t);
  switch (c.editor) {
    case MesGridCol::Numero:
      // A blank number becomes null or 0, depending on vacioNull.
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
      return V(EnteroTxt(t));
    default:
      // Blank text stores null or a single space, depending on vacioNull.
      if (t.isEmpty()) return c.vacioNull ? QVariant() : QVariant(QStringLiteral(" "));
      // A pasted text longer than the column takes is cut as typing would.
      return c.editor == MesGridCol::Texto && c.maxLen > 0 ? t.left(c.maxLen) : t;
  }
}

// The key and flag columns are left to Carga.
void MesGridTabla::LlenaFila(int row, const RsPtr& rs) {
  for (int c = 0; c < static_cast<int>(cols_.size()); ++c)
    if (!cols_[c].campo.isEmpty() && c != keyCol_ && c != flagCol_)
      grid_->SetTextMatrix(row, c, Texto(c, FldVal(rs, cols_[c].campo)));
}

// Replaces all data rows with the query's rows. In copy mode, rows are flagged "I" and get no key,
// so the next save inserts them as new, and the version data is kept. Otherwise each row gets its
// key and has its version read. If the query fails, the grid keeps only its fixed rows.
// filasVacias >= 0 pads the grid with blank rows.
void MesGridTabla::Carga(const QString& sql, const QVariantList& values, const QString& campoId, bool copia,
                    int filasVacias, const std::function<void(int, const RsPtr&)>& llena) {
  FEd3Grid* g = grid_;
  g->SetRows(FirstRow());
  if (!copia) version_.Olvida();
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

// Builds the statements from the writable columns, e.extra and the fixed fields, then runs them in
// tx for each flagged row. It returns the ids touched for invalidation. With fixed fields F1, F2
// and one column C, it builds INSERT INTO T (F1, F2, C) VALUES (?,?,?) and UPDATE T SET C=? WHERE
// F1=? AND F2=? AND id=?.
QList<long> MesGridTabla::Escribe(GrabaTx& tx, const MesGridEscritor& e) {
  FEd3Grid* g = grid_;
  QList<long> tocados;
  QStringList campos, marcasCampos;
  std::vector<int> colsGraba;
  for (int c = 0; c < static_cast<int>(cols_.size()); ++c) {
    const MesGridCol& k = cols_[c];
    if (k.campo.isEmpty() || !k.graba || c == keyCol_ || c == flagCol_) continue;
    campos << k.campo;
    // A column's valorSql is used in place of its "?" placeholder.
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
  const bool versionada = version_.Activa() && version_.Tabla().compare(e.tabla, Qt::CaseInsensitive) == 0;
  const QString sel = e.campoTocado.isEmpty()
                          ? QString()
                          : QStringLiteral("SELECT ") + e.campoTocado + QStringLiteral(" FROM ") + e.tabla + whereId;
  // Values follow the order of campos: writable columns, then e.extra.
  auto valores = [&](int r, bool sinId) {
    QVariantList v;
    for (size_t i = 0; i < colsGraba.size(); ++i)
      if (!sinId || cols_[colsGraba[i]].campo.compare(e.campoId, Qt::CaseInsensitive) != 0)
        v << Valor(r, colsGraba[i]);
    for (const auto& x : e.extra) v << x.second(r);
    return v;
  };
  // A writable column holding the id field wins over the grid's key column.
  auto idDe = [&](int r) -> QVariant {
    // The identity: the stored key, or the column that carries it (a union's number).
    for (int c : colsGraba)
      if (cols_[c].campo.compare(e.campoId, Qt::CaseInsensitive) == 0) return Valor(r, c);
    return V(EnteroTxt(g->TextMatrix(r, colId)));
  };
  // With borradosPrimero, pass 0 runs only deletions and pass 1 everything else. Otherwise one
  // pass runs every flag. Both stop once tx has failed.
  for (int pass = e.borradosPrimero ? 0 : 1; pass < 2; ++pass) {
    for (int r = FirstRow(); r < g->Rows() && !tx.Failed(); ++r) {
      const QString f = Flag(r);
      if (f != QLatin1String("I") && f != QLatin1String("U") && f != QLatin1String("D")) continue;
      if (e.borradosPrimero && (pass == 0) != (f == QLatin1String("D"))) continue;
      // Rows whose colPrueba cell is blank are skipped, deletions included.
      if (e.colPrueba >= 0 && g->TextMatrix(r, e.colPrueba).trimmed().isEmpty()) continue;
      const bool guardada = !g->TextMatrix(r, colId).trimmed().isEmpty();
      if (f == QLatin1String("I")) {
        tx.Exec(ins, e.valoresFijos + valores(r, false));
      } else {
        // A deletion of a row that was never stored needs no statement.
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
          const long id = EnteroTxt(g->TextMatrix(r, colId));
          // The exec callback reports -1 once tx has failed. A returned reason marks tx failed
          // unless it already is.
          const QString falla = version_.Ejecuta(
              id, borra ? del : upd, borra ? k : valores(r, true) + k,
              [&tx](const QString& q, const QVariantList& v) {
                const long n = tx.Exec(q, v);
                return tx.Failed() ? -1L : n;
              },
              [&tx](const QString& q, const QVariantList& v) { return tx.Open(q, v); });
          if (!falla.isEmpty() && !tx.Failed()) tx.MarcaFalla(falla);
        } else if (!borra) {
          tx.Exec(upd, valores(r, true) + k);
        } else {
          tx.Exec(del, k);
        }
      }
      // The row's e.colTocado value is touched for every written row, inserts included.
      if (e.colTocado >= 0) {
        const long t = EnteroTxt(g->TextMatrix(r, e.colTocado));
        if (t > 0) tocados << t;
      }
    }
  }
  return tocados;
}

// Checks run in order: privilege, closed month (always, or only with changes), not yet searched,
// pending cell edit, validation. Only then does the transaction run Escribe and the invalida hook.
// After a commit every flag is cleared and avisos runs. A failure is shown through tx.ShowFailure.
bool MesGridTabla::Guarda(const MesGridEscritor& e, const MesGridGuarda& g) {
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
  // The cell being typed into is committed first so it is part of the save; a refused edit cancels
  // the save.
  if (grid_->IsEditing() && !grid_->CommitEdit()) return false;
  if (g.valida && !g.valida()) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Falla.clear();
  GrabaTx tx;
  const bool ok = Transaccion(
      tx,
      [&] {
        const QList<long> tocados = Escribe(tx, e);
        if (g.invalida && !tx.Failed()) g.invalida(tx, tocados);
        return !tx.Failed();
      },
      [&] {
        for (int r = FirstRow(); r < grid_->Rows(); ++r) grid_->SetTextMatrix(r, flagCol_, QString());
      });
  QApplication::restoreOverrideCursor();
  if (!ok) {
    tx.ShowFailure();
    return false;
  }
  if (g.avisos) g.avisos();
  return true;
}

// Number column with the given decimals.
MesGridCol ColMesMonto(const char* titulo, int ancho, const QString& campo, int decimales, bool vacioNull) {
  return MesGridCol{.titulo = QString::fromUtf8(titulo), .ancho = ancho, .alinea = 7, .editor = MesGridCol::Numero,
                    .decimales = decimales, .campo = campo, .vacioNull = vacioNull};
}

// Whole-number column: a value reading as 2.6 is stored as 3, and the stored value shows without
// decimals.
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

// Untitled zero-width column with editor Ninguno that keeps the whole-number conversions.
MesGridCol ColMesCodigo(const QString& campo, bool vacioNull) {
  MesGridCol c = ColMesEntero("", 0, campo, vacioNull);
  c.alinea = 1;
  c.editor = MesGridCol::Ninguno;
  return c;
}

MesGridCol ColMesTexto(const char* titulo, int ancho, const QString& campo, int maxLen, bool vacioNull) {
  return MesGridCol{.titulo = QString::fromUtf8(titulo), .ancho = ancho, .alinea = 1, .editor = MesGridCol::Texto,
                    .maxLen = maxLen, .campo = campo, .vacioNull = vacioNull};
}

// Display-only column: graba is false, so it is never written and never checked by CeldaFuera.
MesGridCol ColMesMuestra(const char* titulo, int ancho, int alinea, const QString& campo,
                         const std::function<QString(const QVariant&)>& texto) {
  MesGridCol c = ColSimple(titulo, ancho, alinea);
  c.campo = campo;
  c.graba = false;
  c.aTexto = texto;
  return c;
}

// Skips non-positive and repeated ids and stops once tx has failed. A failure marks tx with the
// employee's name and month.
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

// Rows start at 1, after a single fixed row. sentencia returns the statement for a flagged row,
// and an empty SQL skips that row. With borradosPrimero, deletions run in a pass before the rest.
// The result is CommitVentana's.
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
