/*
 * Writes one month's file for a compensation fund and leaves the fund-specific record layout to a
 * subclass. Corre builds the month folder and file name, opens the output, and lets the subclass
 * read the month's tables in Prepara. It then walks the base employee query and calls Empleado
 * once per visible employee, counting employees read and employees who got a line. A PrevFallo
 * thrown by any step discards the file and reports which employee was being processed. A run that
 * writes no employee also discards its file. The result is marked generated only after Graba
 * succeeds.
 */
#include "CajaCorrida.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "AppState.h"
#include "Chequeos.h"
#include "Db.h"
#include "DiasTrab.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Msg.h"
#include "Numeros.h"
#include "RegFiles.h"

// The month is zero-padded to two digits, so year Y, month 4 and separator '_' give
// "<carpetaFondo>/Y_04".
QString CarpetaMesCaja(const QString& carpetaFondo, int ano, int mes, QChar sep) {
  return carpetaFondo + QLatin1Char('/') + QString::number(ano) + sep +
         QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

// The prefix is either the company RUT number or the company name with file-name-forbidden and
// control characters turned into '_'; for example "A/B:C" becomes "A_B_C".
QString PrefijoArchCaja(bool incluirRut) {
  if (incluirRut) return QString::number(gEmprRut);
  static const QString malos = QStringLiteral("/\\:*?\"<>|");
  QString s = gEmprRazonSoc;
  for (QChar& c : s)
    if (malos.contains(c) || c.unicode() < 32 || c.unicode() == 127) c = QLatin1Char('_');
  // A name of dots alone would name the folder itself or its parent.
  if (!s.isEmpty() && s.count(QLatin1Char('.')) == s.size()) s.fill(QLatin1Char('_'));
  return s;
}

// From 25 days on, the full amount cargas × monto is paid, rounded. Below 25 days it is prorated
// over 30 days: 2 loads of 10000 with 15 days give 2 × 10000 × 15 / 30 = 10000, while 25 days give
// 20000.
long long AsigFamCaja(double cargas, double monto, int dias) {
  if (dias >= 25) return std::llround(cargas * monto);
  return static_cast<long long>(RedondeaDec(cargas * monto * dias / 30.0, 0));
}

// Whatever text PrevNumTxt gives has its decimal point turned into a comma, so "12.5" becomes
// "12,5".
QString NumCaja(double v) { return PrevNumTxt(v).replace(QLatin1Char('.'), QLatin1Char(',')); }

namespace caja {

// Binds four parameters in this order: company, company, month, month, matching AbreBase. The LEFT
// JOINs keep an employee whose health insurer, history, pension fund, cost centre or former fund
// is missing, with those columns null.
QString SqlBase(long anoMes) {
  return QStringLiteral(
             "SELECT Sueldos.IdEmpl, Empleados.RUT, Empleados.ApPaterno, Empleados.ApMaterno, Empleados.Nombres, "
             "Empleados.Sexo, Empleados.Nacional, Empleados.RolPrivado, ") +
         SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
         QStringLiteral(
             ", r.Regimen, eh.IdAFP, eh.IdExCajaReg, Empleados.PorcRegAnt, ExCajasReg.CodPrevired as CodExCajaReg"
             ", Sueldos.NCargasFam, Sueldos.NCargasMat, Sueldos.NCargasInv, Sueldos.TramoAsigFam, r.DiasTrabLib"
             ", r.ImponPrev, AFP.CodPrevired as CodAFP, r.TotTribut, r.BImponImpUnic, r.Impto"
             ", IsapreEmp.IdIsapre, Isapres.CodPrevired as CodIsapre, IsapreEmp.NumContrato as NumContIsapre"
             ", r.AFP as CotizAFP, r.Isapre as CotizIsapre, r.AdicIsapre, r.SegAcc, r.SegAccEmpl"
             ", r.ImponSegCes, r.SegCesEmpl, r.SegCes, r.CargasRetro, r.AFPCuenta2"
             ", Empleados.RutAfVol, Empleados.NombresAfVol, Empleados.ApPaternoAfVol, Empleados.ApMaternoAfVol"
             ", Empleados.AfVolActivo, CCostos.CCosto, r.AfVolCodAFP, r.AfVolCap, r.AfVolAhorro"
             ", Sueldos.IdCajaEmpl, AFPRec.CodPrevired as CodAFPRec, AFPRec.IdAFP as IdAFPRec, r.CotSISEmpr"
             ", Empleados.Codigo as CodEmpleado, Empleados.Cargo, Sueldos.PTPesado, r.CotTPesado"
             " FROM Sueldos INNER JOIN Resumen as r ON Sueldos.IdEmpresa = r.IdEmpresa AND Sueldos.IdEmpl = r.IdEmpl "
             "AND Sueldos.AnoMes = r.AnoMes"
             " INNER JOIN Empleados ON Sueldos.IdEmpresa = Empleados.IdEmpresa AND Sueldos.IdEmpl = Empleados.IdEmpl"
             " LEFT JOIN ") +
         SqlIsapreEmpMes(anoMes) +
         QStringLiteral(
             " ON Sueldos.IdEmpresa = IsapreEmp.IdEmpresa AND Sueldos.IdEmpl = IsapreEmp.IdEmpl AND "
             "Sueldos.AnoMes = IsapreEmp.AnoMes"
             " LEFT JOIN Isapres ON IsapreEmp.IdIsapre = Isapres.IdIsapre"
             " LEFT JOIN EmplHist as eh ON Sueldos.IdEmpresa = eh.IdEmpresa AND Sueldos.AnoMes = eh.AnoMes AND "
             "Sueldos.IdEmpl = eh.IdEmpl"
             " LEFT JOIN AFP ON eh.IdAFP = AFP.IdAFP"
             " LEFT JOIN AFP as AFPRec ON Empleados.IdAFPRecSegCes = AFPRec.IdAFP"
             " LEFT JOIN CCostos ON CCostos.IdEmpresa = Sueldos.IdEmpresa AND CCostos.IdCCosto = Sueldos.IdCCosto"
             " LEFT JOIN ExCajasReg ON ExCajasReg.IdExCajaReg = eh.IdExCajaReg"
             " WHERE Empleados.IdEmpresa = ? AND Sueldos.IdEmpresa = ? AND Sueldos.AnoMes = ? AND r.AnoMes = ?"
             " AND Empleados.NoLibroRemu = 0"
             " ORDER BY Empleados.ApPaterno, Empleados.ApMaterno, Empleados.Nombres, Sueldos.IdEmpl, Empleados.RUT");
}

// COALESCE puts movements without a start date first within each employee.
QString SqlMovMes() {
  return QStringLiteral("SELECT IdEmpl, TipoMov, Desde, Hasta FROM MovPersonal WHERE IdEmpresa = ? AND AnoMes = ? "
                        "ORDER BY IdEmpl, COALESCE(Desde, 0), IdMovPersonal");
}

QString SqlCredMes() {
  return QStringLiteral("SELECT IdEmpl, IdCaja, TipoDesc, SUM(ValorCuotaPs) as Cuota FROM CredCaja WHERE IdEmpresa = ? "
                        "AND AnoMes = ? GROUP BY IdEmpl, IdCaja, TipoDesc ORDER BY IdEmpl, IdCaja, TipoDesc");
}

QString SqlApvMes() {
  return QStringLiteral("SELECT APVEmp.IdEmpl, APVEmp.IdAPV, ValorAPVPs, NumContrato, FormaPago, CodPrevired as CodAPV, "
                        "IdRegimen FROM APVEmp INNER JOIN NombresAPV ON APVEmp.IdAPV = NombresAPV.IdAPV WHERE IdEmpresa "
                        "= ? AND AnoMes = ? ORDER BY APVEmp.IdEmpl, IdAPVEmp");
}

QString SqlApvcMes() {
  return QStringLiteral("SELECT APVCEmp.IdEmpl, APVCEmp.IdAPV, ValorPsEmpleado, ValorPsEmpresa, NumContrato, FormaPago, "
                        "CodPrevired as CodAPVC, IdRegimen FROM APVCEmp INNER JOIN NombresAPV ON APVCEmp.IdAPV = "
                        "NombresAPV.IdAPV WHERE IdEmpresa = ? AND AnoMes = ? ORDER BY APVCEmp.IdEmpl, IdAPVCEmp");
}

QString Sexo(double codigo) {
  if (codigo == 0) return QStringLiteral("M");
  if (codigo == 1) return QStringLiteral("F");
  return QString();
}

QString FechaMov(double serial) {
  if (serial <= 0) return QString();
  int y = 0, m = 0, d = 0;
  SerialYmd(serial, &y, &m, &d);
  return QStringLiteral("%1/%2/%3")
      .arg(d, 2, 10, QLatin1Char('0'))
      .arg(m, 2, 10, QLatin1Char('0'))
      .arg(y, 4, 10, QLatin1Char('0'));
}

int DiasTrab(const PrevFila& f, long anoMes) {
  if (f.Nulo("DiasTrabLib"))
    return DiasTrabajadosEmplMes(static_cast<int32_t>(anoMes), static_cast<int32_t>(f.N("IdEmpl")));
  return static_cast<int>(std::nearbyint(f.N("DiasTrabLib")));
}

std::vector<std::array<QString, 3>> Movimientos(const PrevPorEmpleado& mov, long idEmpl) {
  std::vector<std::array<QString, 3>> movs;
  if (!mov.Tiene(idEmpl)) return movs;
  RsPtr rs = mov.De(idEmpl);
  const PrevFila m(rs);
  // PrevFila reads the current row of rs, so each MoveNext changes what m returns. Collection
  // stops after 21 entries even if more rows follow.
  for (; !rs->Eof() && movs.size() < 21; rs->MoveNext())
    movs.push_back({PrevNumTxt(m.N("TipoMov")), FechaMov(m.N("Desde")), FechaMov(m.N("Hasta"))});
  return movs;
}

std::array<double, 5> MontosAsigFam(long anoMes) {
  std::array<double, 5> montos{};
  // Brackets absent from the table stay 0 in the result, and a failed query throws instead of
  // returning zeros.
  RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT NumTramo, Monto FROM TramosAsigFam WHERE AnoMes = ? ORDER BY NumTramo"),
                          {QVariant::fromValue(anoMes)}, false);
  if (!rs) throw PrevFallo{QStringLiteral("no se pudieron leer los tramos de asignación familiar: ") + gDbErrDesc};
  const PrevFila f(rs);
  for (; !rs->Eof(); rs->MoveNext()) {
    const double tramo = f.N("NumTramo");
    // Brackets are 0 to 4; another number has no place in the file.
    if (tramo >= 0 && tramo <= 4) montos[static_cast<size_t>(tramo)] = f.N("Monto");
  }
  CloseRs(rs);
  return montos;
}

// sel and res are kept by reference and must outlive the run.
CorridaCaja::CorridaCaja(const CajaSeleccion& sel, CajaResultado& res, const QString& tipoArch, const QString& ext, QChar sep,
                 const QString& desc)
    : sel_(sel), res_(res), tipoArch_(tipoArch), ext_(ext), desc_(desc), sep_(sep) {}

// Uses anoMes_, so it is valid only after Corre has set it.
RsPtr CorridaCaja::AbreBase(const QString& sql) {
  RsPtr rs = OpenRsParams(gDbConn, sql,
                          {QVariant::fromValue(gIdEmpresa), QVariant::fromValue(gIdEmpresa),
                           QVariant::fromValue(anoMes_), QVariant::fromValue(anoMes_)},
                          false);
  if (!rs) throw PrevFallo{QStringLiteral("la consulta falló: ") + gDbErrDesc};
  return rs;
}

void CorridaCaja::LeeMes(PrevPorEmpleado& tabla, const QString& sql) {
  if (!tabla.Lee(sql, {QVariant::fromValue(gIdEmpresa), QVariant::fromValue(anoMes_)}))
    throw PrevFallo{QStringLiteral("la consulta falló: ") + gDbErrDesc};
}

void CorridaCaja::EscribeCampos(const std::vector<QString>& campos) {
  QStringList l;
  // Index 0 of campos is skipped, so callers can number fields from 1 as the file layout does.
  for (size_t i = 1; i < campos.size(); ++i) l << campos[i];
  if (!out_->EscribeCampos(l)) throw PrevFallo{out_->Error()};
  escribio_ = true;
}

void CorridaCaja::EscribeLinea(const QString& linea) {
  if (!out_->EscribeLinea(linea)) throw PrevFallo{out_->Error()};
  escribio_ = true;
}

void CorridaCaja::Corre() {
  // The month key is the year times 100 plus the month, so month 4 gives a key ending in 04. It
  // feeds both the queries and the file name.
  anoMes_ = sel_.ano * 100L + sel_.mes;
  const QString carpeta = CarpetaMesCaja(sel_.carpetaFondo, sel_.ano, sel_.mes, sep_);
  // The file name is the prefix, then the kind text, then the month key, then the extension,
  // inside the month folder.
  res_.ruta = carpeta + QLatin1Char('/') + PrefijoArchCaja(sel_.incluirRut) + tipoArch_ + QString::number(anoMes_) + ext_;
  const QString noGenerado = QStringLiteral("No se generó el archivo ") + desc_;
  const QString anterior = QStringLiteral("\r\nEl archivo anterior, si existía, no fue modificado.");
  MakeDirSafe(carpeta, true);
  PrevArchivo out(res_.ruta);
  // Checking isDir after MakeDirSafe catches a folder that could not be created. The message then
  // names the folder instead of the file's own open error.
  if (!QFileInfo(carpeta).isDir() || !out.Abre()) {
    res_.error = (QFileInfo(carpeta).isDir() ? out.Error() : QStringLiteral("No se pudo crear la carpeta ") +
                                                                  QDir::toNativeSeparators(carpeta)) +
                 QStringLiteral("\r\nError al abrir el archivo '") + QDir::toNativeSeparators(res_.ruta) +
                 QStringLiteral("'.");
    MsgAviso(res_.error, MsgStyle::Exclamation);
    return;
  }
  // out_ points at the local file only while the pass runs. It is cleared on both exits, so
  // EscribeCampos and EscribeLinea are usable only from Prepara and Empleado.
  out_ = &out;
  QString nombre;
  try {
    Prepara();
    RsPtr rs = AbreBase(SqlBase(anoMes_));
    const PrevFila f(rs);
    bool avisoRolPrivado = false;
    for (; !rs->Eof(); rs->MoveNext()) {
      // The name is kept so a failure message can say which employee it happened on.
      nombre = f.T("Nombre");
      // Private-roll employees are skipped when the user may not see them. They are not counted as
      // read, and the notice is shown once per run.
      if (f.N("RolPrivado") != 0 && !gVerRolPrivado) {
        if (!avisoRolPrivado) {
          avisoRolPrivado = true;
          MsgAviso(QStringLiteral("Hay empleados que están clasificados como Rol Privado que no serán incluidos en el "
                                  "archivo."),
                   MsgStyle::Information);
        }
        continue;
      }
      // Reset for each employee, so escritos counts only employees whose Empleado call wrote at
      // least one line.
      escribio_ = false;
      Empleado(f);
      if (escribio_) ++res_.escritos;
      ++res_.leidos;
      // The progress callback, when set, receives the running count of employees read.
      if (sel_.avance) sel_.avance(res_.leidos);
    }
    CloseRs(rs);
  } catch (const PrevFallo& e) {
    out.Descarta();
    out_ = nullptr;
    // The employee's name is added in parentheses only when the failure happened during the
    // employee pass.
    res_.error = noGenerado + (nombre.isEmpty() ? QString() : QStringLiteral(" (") + nombre + QStringLiteral(")")) +
                 QStringLiteral(": ") + e.texto + QStringLiteral(".") + anterior;
    MsgAviso(res_.error, MsgStyle::Exclamation);
    return;
  }
  out_ = nullptr;
  if (res_.escritos == 0) {
    // Nobody to write: an empty file would be taken for a month without pay.
    out.Descarta();
    res_.error = QStringLiteral("No hay información para generar el archivo.\r\n") + noGenerado +
                 QStringLiteral("; el archivo anterior, si existía, no fue modificado.") +
                 (res_.obs.empty() ? QString() : QStringLiteral("\r\nLos empleados de la lista no fueron incluidos."));
    MsgAviso(res_.error, MsgStyle::Exclamation);
    return;
  }
  // Saving is a separate step that can fail after every line was written; the file is kept only
  // when it succeeds.
  if (!out.Graba()) {
    res_.error = noGenerado + QStringLiteral(": ") + out.Error() + anterior;
    MsgAviso(res_.error, MsgStyle::Exclamation);
    return;
  }
  res_.generado = true;
  MsgAviso(QStringLiteral("El archivo ") + desc_ + QStringLiteral(" ha sido generado en la siguiente ruta: \r\n\r\n") +
               QDir::toNativeSeparators(res_.ruta),
           MsgStyle::Information);
}

}  // namespace caja
