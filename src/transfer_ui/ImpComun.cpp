// The steps every importer of the import window takes: the file and its
// guards, the lines passed over, the line's writes and the closing lines.
#include <QDir>
#include <QRegularExpression>
#include <cerrno>

#include "AppState.h"
#include "ArchivoNuevo.h"
#include "BorraLiq.h"
#include "Controls.h"
#include "Db.h"
#include "Fechas.h"
#include "FrmImport.h"
#include "GrabaTx.h"
#include "ImpLinea.h"
#include "ImpTexto.h"
#include "Liquidacion.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "TxtCtl.h"

bool FrmImport::ImpAbre(ImpCorrida& c, const QString& archivo, const QString& defecto, const QString& logMes,
                        CheckBox* ck, long anoMes, const QString& nombre, const QString& tabla, const QString& cond) {
  c.path = archivo.isEmpty() ? CarpetaEmpresa() + QLatin1Char('/') + defecto : archivo;
  reemplazo_.reset();
  if (!ChkFileAge(c.path)) return false;
  // Read before the replace prompt: a file refused afterwards never costs
  // the month's stored rows.
  if (!LeeArchivo(c.path, c.lineas, c.lectura)) return false;
  if (!tabla.isEmpty()) {
    const int16_t r = AskReplaceMes(nombre, tabla, anoMes, cond);
    if (r == 2 && ck) Marca(ck, false);
    if (r != 1) return false;
  }
  WriteLogMes(logMes + c.path + QStringLiteral(", ") + DbServerName(gDbConn).toString());
  AddImpLogLine(c.log, QStringLiteral("-- ") + c.log + QStringLiteral(" -- [") + c.path + QLatin1Char(']'), true);
  m_nErrores = 0;
  c.n = 0;
  c.hechos = 0;
  return true;
}

namespace {
// The most characters of a field a refusal repeats, and the longest field of
// a column whose layout gives no length.
constexpr int kImpLargoEco = 80;

// The longest field of a column: the layout's "Texto largo N", else kImpLargoEco.
int LargoMax(const FmtImpCol& col) {
  static const QRegularExpression largo(QStringLiteral("^texto largo (\\d+)"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = largo.match(col.Formato.trimmed());
  return m.hasMatch() ? m.captured(1).toInt() : kImpLargoEco;
}

// The kind of a run: each importer names its log after its kind.
const ImpTipoInfo* TipoDeLog(const QString& log) {
  for (const ImpTipoInfo& k : ImpTipos())
    if (k.LogName == log) return &k;
  return nullptr;
}
}  // namespace

QString ImpRechazoLectura(const ImpLectura& l, long n, long total) {
  if (l.nulos.contains(n))
    return QStringLiteral(": la línea tiene un carácter nulo (NUL); no se lee. Revise que el archivo sea texto separado "
                          "por tabulaciones.");
  if (l.largas.contains(n))
    return QStringLiteral(": la línea es demasiado larga (más de ") + StrNum(kImpMaxLinea / 1024) +
           QStringLiteral(" KB); no se lee. Revise que el archivo sea texto separado por tabulaciones.");
  if (n == total && l.sinFin)
    return QStringLiteral(": la última línea no termina con un fin de línea y puede estar cortada. Si está completa, "
                          "agregue un fin de línea al final del archivo y vuelva a importar.");
  return QString();
}

void ImpMsgNoLeido(const QString& path, const ImpLectura& lectura) {
  if (lectura.utf16)
    MsgAviso(QStringLiteral("El archivo ") + QDir::toNativeSeparators(path) +
                 QStringLiteral(" está grabado como texto Unicode (UTF-16) y no se puede leer.") + kCrLf +
                 QStringLiteral("Grábelo como \"Texto (delimitado por tabulaciones)\" o como texto UTF-8 y vuelva a "
                                "importar."),
             MsgStyle::Exclamation);
  else
    MsgErrorVB(QDir::toNativeSeparators(path), MsgStyle::Exclamation);
}

QString FrmImport::ImpRechazoLinea(ImpTipo tipo, const ImpLectura& l, long n, long total, const QString& linea) {
  if (l.largas.contains(n) || l.nulos.contains(n)) return ImpRechazoLectura(l, n, total);
  if (linea.isEmpty() || linea.startsWith(QLatin1Char('#'))) return QString();
  if (const QString r = ImpRechazoLectura(l, n, total); !r.isEmpty()) return r;
  const ImpCampos f(linea);
  const std::vector<FmtImpCol>& cols = ImpFormatoDe(tipo).Cols;
  for (size_t i = 0; i < cols.size(); ++i) {
    const int c = static_cast<int>(i + 1), max = LargoMax(cols[i]);
    const QString t = f.Texto(c);
    if (t.size() <= max) continue;
    // The start of the field is enough to find it; the whole may be huge.
    const QString eco = t.size() > kImpLargoEco ? t.left(kImpLargoEco) + QStringLiteral("...") : t;
    return QStringLiteral(", columna ") + StrNum(c) + QStringLiteral(": ") +
           QString(cols[i].Campo).remove(QLatin1Char('*')).trimmed() + QStringLiteral(" tiene más de ") + StrNum(max) +
           QStringLiteral(" caracteres: '") + eco + QStringLiteral("'.");
  }
  return QString();
}

void FrmImport::ImpRecorre(ImpCorrida& c, const ImpReglas& r, const std::function<void(const ImpCampos&)>& fn) {
  const long total = c.lineas.size();
  const ImpTipoInfo* tipo = TipoDeLog(c.log);
  while (c.n < total && !Cortada()) {
    const QString linea = ImpTrimBlancos(c.lineas[c.n++]);
    Progreso(c.n);
    if (tipo) {
      const QString rechazo = ImpRechazoLinea(tipo->tipo, c.lectura, c.n, total, linea);
      if (!rechazo.isEmpty()) {
        ImpFalla(c, rechazo);
        continue;
      }
    }
    if (linea.size() < r.largoMin || linea.startsWith(QLatin1Char('#'))) continue;
    if (r.camposMin > 0 && linea.split(QLatin1Char('\t')).size() < r.camposMin) {
      ImpFalla(c, QStringLiteral(": faltan columnas."));
      continue;
    }
    const ImpCampos f(linea, tipo ? std::optional(tipo->tipo) : std::nullopt);
    const QString rut = f.Texto(1);
    if (rut.size() < std::max(1, r.rutMin)) continue;
    // A title line, until the first row is stored.
    if (c.hechos == 0 && rut.contains(QStringLiteral("rut"), Qt::CaseInsensitive)) continue;
    fn(f);
  }
}

void FrmImport::ImpFalla(const ImpCorrida& c, const QString& texto) { ImpRechaza(c.log, c.n, texto); }

void FrmImport::ImpRechaza(const QString& log, long n, const QString& texto) {
  if (!Cortada() && ConexionPerdida()) corteFalla_ = FallaLecturaMes::SinConexion;
  const bool perdida = corteFalla_ == FallaLecturaMes::SinConexion;
  AddImpLogLine(log, ImpLinea(n) + (perdida ? QStringLiteral(": ") + ImpMsgCorte() : texto), true);
}

void FrmImport::ImpNota(const ImpCorrida& c, const QString& texto) { AddImpLogLine(c.log, ImpLinea(c.n) + texto, false); }

bool FrmImport::ImpGraba(const std::function<void(GrabaTx&)>& escribe, long idEmpl, long anoMes, const QString& rut) {
  const long disco = gDbConn ? gDbConn->FallasDiscoLleno() : 0;
  GrabaTx tx(gDbConn, QStringLiteral("imp_linea"));
  impRechazo_.clear();
  if (tx.Started() && !ImpCorte(tx, anoMes) && ImpReemplazaEnTx(tx)) escribe(tx);
  if (tx.Started()) {
    impRechazo_ = ImpFallaGraba(tx);
    if (!tx.Failed() && anoMes > 0 &&
        !BorraLiqPorCambio(windowTitle(), gIdEmpresa, idEmpl, anoMes, QStringLiteral("Rut: ") + rut, false, true, false))
      tx.MarcaFalla(QStringLiteral("liquidación guardada"));
  }
  // Why a group failed is read before it is rolled back: the rollback ends the
  // transaction a lost connection took, and with it the sign of the loss. So a
  // failed group never reaches Commit, which would roll it back first.
  if (tx.Started() && !tx.Failed() && !ImpCorteGraba(disco) && tx.Commit()) {
    ImpReemplazoTrasGrupo(true);
    return true;
  }
  if (ImpCorteGraba(disco)) impRechazo_ = ImpMsgCorte();
  tx.Rollback();
  ImpReemplazoTrasGrupo(false);
  BorraLiqDescartarAvisos();
  return false;
}

QString FrmImport::ImpReemplazo::Donde() const {
  return QStringLiteral("AnoMes=? AND idEmpresa=?") + (cond.isEmpty() ? QString() : QStringLiteral(" AND (") + cond + QLatin1Char(')'));
}

QVariantList FrmImport::ImpReemplazo::Clave() const {
  return {QVariant::fromValue<qlonglong>(anoMes), QVariant::fromValue<qlonglong>(gIdEmpresa)};
}

bool FrmImport::ImpReemplazaEnTx(GrabaTx& tx) {
  if (!reemplazo_ || tx.Failed()) return !tx.Failed();
  const ImpReemplazo& r = *reemplazo_;
  const QString donde = QStringLiteral(" WHERE ") + r.Donde();
  // The month's rows go together with the stored payslips computed from them.
  QList<long> empleados;
  if (RsPtr e = tx.Open(QStringLiteral("SELECT DISTINCT idEmpl FROM ") + r.tabla + donde, r.Clave())) {
    for (; !e->Eof(); e->MoveNext()) empleados << FldVal(e, 0).toLongLong();
    CloseRs(e);
  }
  const long n = tx.Exec(QStringLiteral("DELETE FROM ") + r.tabla + donde, r.Clave());
  for (long idEmpl : empleados) {
    if (tx.Failed()) break;
    if (!BorraLiqPorCambio(windowTitle(), gIdEmpresa, idEmpl, r.anoMes, QString(), false, true, false))
      tx.MarcaFalla(QStringLiteral("No se pudo descartar la liquidación guardada del empleado ") + StrNum(idEmpl) + '.');
  }
  if (tx.Failed()) return false;
  reemplazo_->borradas = n;
  return true;
}

void FrmImport::ImpReemplazoTrasGrupo(bool grabado) {
  if (!reemplazo_ || reemplazo_->borradas < 0) return;
  if (!grabado) {
    reemplazo_->borradas = -1;  // undone with the line: the next line stored makes it
    return;
  }
  const ImpReemplazo r = *reemplazo_;
  reemplazo_.reset();
  WriteLogMes(QStringLiteral("Import ") + r.tabla + QStringLiteral(": DELETE ") + gEmprRazonSoc + QStringLiteral(" (") +
              StrNum(gIdEmpresa) + QStringLiteral("), AnoMes: ") + StrNum(r.anoMes) + QStringLiteral(", nReg=") +
              StrNum(r.borradas));
  AddTxtLogLine(Tx_Nota, QStringLiteral("Import ") + r.tabla + QStringLiteral(": Se eliminan ") + StrNum(r.borradas) +
                             QStringLiteral(" registros de ") + FmtAnoMes(r.anoMes, 0),
                false);
}

void FrmImport::ImpReemplazoFin() {
  if (!reemplazo_) return;
  AddTxtLogLine(Tx_Nota, QStringLiteral("Import ") + reemplazo_->tabla + QStringLiteral(": no se reemplazaron los registros de ") +
                             FmtAnoMes(reemplazo_->anoMes, 0) + QStringLiteral("; ninguna línea del archivo se grabó."),
                false);
  reemplazo_.reset();
}

bool FrmImport::ImpHayFila(const QString& tabla, const QString& donde, QVariantList valores) const {
  QString sql = QStringLiteral("SELECT 1 FROM ") + tabla + QStringLiteral(" WHERE ") + donde;
  if (reemplazo_ && reemplazo_->tabla == tabla) {
    // A row the replacement deletes only where its condition holds (true, not unknown).
    sql += QStringLiteral(" AND CASE WHEN ") + reemplazo_->Donde() + QStringLiteral(" THEN 0 ELSE 1 END = 1");
    valores << reemplazo_->Clave();
  }
  RsPtr rs = OpenRsParams(gDbConn, sql, valores);
  const bool hay = !rs || !rs->Eof();
  CloseRs(rs);
  return hay;
}

bool FrmImport::ImpCorteGraba(long discoAntes) {
  if (Cortada()) return true;
  if (gDbConn && gDbConn->FallasDiscoLleno() > discoAntes)
    corteDisco_ = true;
  else if (ConexionPerdida())
    corteFalla_ = FallaLecturaMes::SinConexion;
  return Cortada();
}

bool FrmImport::ImpCorte(GrabaTx& tx, long anoMes) {
  if (anoMes <= 0) return false;
  FallaLecturaMes falla = FallaLecturaMes::Ninguna;
  if (!Cortada() && !MesCerradoEnTx(tx, gIdEmpresa, anoMes, mesLiberado_, &falla)) return false;
  // A month that could not be read (the connection lost, the month held by
  // another workstation) cuts the run as a close does, in its own words:
  // every later line would wait and fail the same way.
  if (!Cortada()) {
    corteMes_ = anoMes;
    corteFalla_ = falla;
  }
  if (!tx.Failed()) tx.MarcaFalla(ImpMsgCorte());
  return true;
}

QString FrmImport::ImpMsgCorte() const {
  if (corteDisco_) return QStringLiteral("No se pudo grabar: ") + CausaErrorArchivo(ENOSPC) + QLatin1Char('.');
  return corteFalla_ == FallaLecturaMes::Ninguna ? MsgMesCerrado(corteMes_) : MsgFallaLecturaMes(corteFalla_, corteMes_);
}

QString FrmImport::ImpFallaGraba(const GrabaTx& tx) const {
  if (!tx.Failed()) return QString();
  // The cut is the first thing a line's group checks: a line it refused
  // says why, even where the failed read of the month was the statement.
  if (Cortada()) return ImpMsgCorte();
  if (tx.FallaSentencia() || tx.FailText().trimmed().isEmpty()) return QString();
  return tx.FailText().trimmed();
}

QString FrmImport::ImpFallaGraba() const {
  return QStringLiteral(": ") + (impRechazo_.isEmpty() ? QStringLiteral("Datos inválidos.") : impRechazo_);
}

QString FrmImport::ImpCuenta(const QString& etiqueta, long hechos, long lineas, const QString& cola) {
  return etiqueta + StrNum(hechos) + QStringLiteral(" de ") + StrNum(lineas) + cola;
}

void FrmImport::ImpCierra(const ImpCorrida& c, const QString& etiqueta, const QString& exito, const QString& problema,
                          bool revise, const QString& cola) {
  ImpReemplazoFin();
  const QString cuenta = ImpCuenta(etiqueta, c.hechos, c.lineas.size(), cola);
  La_Import->SetCaption(cuenta);
  if (Cortada()) {
    // Not an error in the data: the run's end says why it stopped.
    cuentaCorte_ = cuenta;
  } else if (m_nErrores < 1) {
    MsgAviso(exito, MsgStyle::Information);
  } else {
    MsgAviso(problema + kCrLf + QStringLiteral("Los registros con errores no fueron importados."), MsgStyle::Exclamation);
    if (revise) AddTxtLogLine(Tx_Nota, QStringLiteral("Revise el archivo ") + c.log + QStringLiteral(".Log"), false);
  }
  AddImpLogLine(c.log, cuenta, true);
}

bool FrmImport::ChkPrivEmpleados() {
  if (ChkPrivUsuario(PrivAdmEmpleados)) return true;
  MsgAviso(QStringLiteral("Usted no tiene autorización para crear o modificar empleados."), MsgStyle::Exclamation);
  return false;
}

int16_t FrmImport::MapNacionalidad(const QString& texto) {
  static const struct {
    const char* cod;
    int16_t valor;
  } codigos[] = {{"Ext", 1}, {"ExtNoCot", 2}, {"ExtNoSis", 3}, {"ChiNoCot", 16}};
  for (const auto& c : codigos)
    if (texto.compare(QLatin1String(c.cod), Qt::CaseInsensitive) == 0) return c.valor;
  return 0;
}

int16_t FrmImport::MapEstCivil(const QString& texto) {
  static const char* const codigos[] = {"Solt", "Casa", "Viud", "Divo", "Conv"};
  const QString cuatro = texto.left(4);
  for (int16_t i = 0; i < 5; ++i)
    if (cuatro.compare(QLatin1String(codigos[i]), Qt::CaseInsensitive) == 0) return static_cast<int16_t>(i + 1);
  return 0;
}

bool FrmImport::IsSexoFem(const QString& texto) { return texto.left(1).toUpper() == QStringLiteral("F"); }
