#include "GenPrevired.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "Chequeos.h"
#include "Db.h"
#include "DiasTrab.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "EnvUtil.h"
#include "Fechas.h"
#include "LiqGuardada.h"
#include "LoadBonos.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PrevArchivo.h"
#include "PrevFila.h"
#include "RegFiles.h"
#include "RegLiqEmpl.h"
#include "Rut.h"
#include "Tasas.h"
#include "ValoresMes.h"

namespace {

// The same index bounds ordinary movements: they may use rows 0 to 14 only, and this row is
// reserved for Law 21.227 data.
constexpr int kLey = 15;  // row of the Law 21.227 line
// Indexed by a credit's TipoDesc 0 to 4, the same offset that picks field 85 + TipoDesc in Caja;
// used only in the message that excludes an employee for a missing fund code.
const char* const kTipoDescCaja[5] = {"Créd. Pers.", "Dental", "Leasing", "Seg. Vida", "Otros"};

// A failure that stops the run: the file is not produced.
using Fallo = PrevFallo;

// Plain text of a number: whole values without decimals or separators, other
// values with a decimal point.

// Whole amount of a rate applied, halves to the even unit, in exact
// arithmetic: base x pct / 100.
long long PorcientoPar(long long base, int pct) {
  // Example: base 12345 at 7 gives x = 86415, q = 864, rem = 15, result 864. Base 750 gives 5250,
  // so 52.5, which stays at the even 52. Base 850 gives 5950, so 59.5, which rounds up to 60.
  const long long x = base * pct;
  long long q = x / 100, rem = x % 100;
  // C++ division truncates toward zero, so a negative product leaves a negative remainder. Moving
  // to the floor quotient with rem in 0..99 lets the same half-even test work. Example: -5250
  // gives q = -53 and rem = 50, then q is odd, so the result is -52.
  if (rem < 0) {
    rem += 100;
    --q;
  }
  if (rem > 50 || (rem == 50 && (q % 2 != 0))) ++q;
  return q;
}

// Zero-pads a numeric code to at least two digits, e.g. "5" becomes "05"; any fraction is dropped,
// and wider values print in full.
QString Dos(const QString& codigo) {
  const long long n = static_cast<long long>(PrevVal(codigo));
  return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Formats a day serial as dd/mm/yyyy through SerialYmd.
QString FechaDma(double serial) {
  int y = 0, m = 0, d = 0;
  SerialYmd(serial, &y, &m, &d);
  return QStringLiteral("%1/%2/%3").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(y, 4, 10,
                                                                                                         QLatin1Char('0'));
}

using Fila = PrevFila;

// An empty value list runs the SQL as literal text, otherwise it runs with bound parameters. A
// failed open throws, which ends the run and discards the file.
RsPtr AbreRs(const QString& sql, const QVariantList& valores) {
  RsPtr rs = valores.isEmpty() ? OpenRs(gDbConn, sql, false) : OpenRsParams(gDbConn, sql, valores, false);
  if (!rs) throw Fallo{QStringLiteral("la consulta falló: ") + gDbErrDesc};
  return rs;
}

// The company id and month are inlined as numbers, and filtroCCosto is appended as raw SQL text.
// Ordering by RUT and then start date keeps rows of one RUT adjacent, which Corre's segundo_ test
// and Escribe's rutAnterior_ comparison depend on.
QString SqlPrincipal(long anoMes, const QString& filtroCCosto) {
  const QString id = QString::number(gIdEmpresa), mes = QString::number(anoMes);
  return QStringLiteral(
             "SELECT Sueldos.IdEmpl, Empleados.RUT, Empleados.ApPaterno, Empleados.ApMaterno, Empleados.Nombres, "
             "Empleados.Sexo, Empleados.Nacional, Empleados.RolPrivado, ") +
         SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
         QStringLiteral(
             ", r.Regimen, Empleados.FNacim, r.Pensionado, eh.IdAFP, eh.IdExCajaReg, Empleados.PorcRegAnt"
             ", ExCajasReg.CodPrevired as CodExCajaReg, r.DiasNoTrab, r.DiasLic, r.AsigFamiliar"
             ", Sueldos.NCargasFam, Sueldos.NCargasMat, Sueldos.NCargasInv, Sueldos.TramoAsigFam, r.DiasTrab, "
             "r.DiasTrabReal, r.DiasTrabLib, Sueldos.DiasMensuales"
             ", r.ImponPrev, AFP.AFP, AFP.CodPrevired as CodAFP, eh.Patronal, eh.OptSegCes"
             ", IsapreEmp.IdIsapre, Isapres.Isapre, Isapres.CodPrevired as CodIsapre, IsapreEmp.NumContrato as "
             "NumContIsapre"
             ", r.AFP as CotizAFP, r.Isapre As CotizIsapre, r.AdicIsapre"
             ", IsapreEmp.ValorUF as ValorUFIsapre, r.SegAcc, r.SegAccEmpl, r.SegAccSanna, r.ImponSanna"
             ", r.ImponSegCes, r.SegCesEmpl, r.SegCes, r.CargasRetro, r.AFPCuenta2"
             ", Empleados.RutAfVol, Empleados.NombresAfVol, Empleados.ApPaternoAfVol, Empleados.ApMaternoAfVol, "
             "Empleados.AfVolActivo, CCostos.CCosto "
             ", r.AfVolCodAFP, r.AfVolCap, r.AfVolAhorro, r.AfVolUltCoti"
             ", r.CCAF"
             ", AFPRec.CodPrevired as CodAFPRec, AFPRec.AFP as AFPRec, r.CotSISEmpr, r.CotSISEmpl, r.TotalHaberes"
             ", Empleados.Cargo, Sueldos.PTPesado, r.CotTPesado, eh.Finiquit, eh.SegAccPat, eh.SubTrabJoven"
             ", Empleados.FIngreso, Empleados.FTermino, r.ImponSegCesEmpl"
             ", qm.TipoMov as T21227, qm.PagoAFC21227, r.ImponSC21227, r.ImponAfp21227, r.CotAfp21227, "
             "r.CotSis21227, r.CotSalud21227, r.CotAcc21227, r.CotSCesTrab21227, r.CotSCesEmpr21227, r.CotCCAF21227"
             ", r.ImponAcc21227"
             ", eh.TasaIndemTE, r.IndemTE"
             ", r.MontoCovid"
             ", Sueldos.AFP_FCS"
             " FROM Sueldos INNER JOIN Resumen as r ON Sueldos.IdEmpresa = r.IdEmpresa AND Sueldos.IdEmpl = r.IdEmpl "
             "And Sueldos.AnoMes = r.AnoMes"
             " INNER JOIN Empleados ON Sueldos.IdEmpresa=Empleados.IdEmpresa AND Sueldos.IdEmpl=Empleados.IdEmpl"
             " LEFT JOIN ") +
         SqlIsapreEmpMes(anoMes) +
         QStringLiteral(
             " ON Sueldos.IdEmpresa=IsapreEmp.IdEmpresa AND Sueldos.IdEmpl=IsapreEmp.IdEmpl AND "
             "Sueldos.AnoMes=IsapreEmp.AnoMes"
             " LEFT JOIN Isapres ON IsapreEmp.IdIsapre = Isapres.IdIsapre"
             " LEFT JOIN EmplHist as eh ON Sueldos.IdEmpresa=eh.IdEmpresa And Sueldos.AnoMes=eh.AnoMes And "
             "Sueldos.IdEmpl=eh.IdEmpl"
             " LEFT JOIN AFP ON eh.IdAFP = AFP.IdAFP"
             " LEFT JOIN AFP as AFPRec ON Empleados.IdAFPRecSegCes = AFPRec.IdAFP"
             " LEFT JOIN CCostos ON CCostos.IdEmpresa = Sueldos.IdEmpresa And CCostos.IdCCosto = Sueldos.IdCCosto"
             " LEFT JOIN ExCajasReg ON ExCajasReg.IdExCajaReg = eh.IdExCajaReg"
             " LEFT JOIN QMov21227 as qm ON r.idEmpresa=qm.idEmpresa And r.AnoMes=qm.AnoMes And r.idEmpl=qm.idEmpl"
             " WHERE Empleados.IdEmpresa = ") +
         id + QStringLiteral(" AND Sueldos.IdEmpresa = ") + id + QStringLiteral(" AND Sueldos.AnoMes = ") + mes +
         QStringLiteral(" AND r.IdEmpresa = ") + id + QStringLiteral(" AND r.AnoMes = ") + mes +
         QStringLiteral(" AND Empleados.NoLibroRemu = 0") + filtroCCosto +
         QStringLiteral(
             " ORDER BY Empleados.RUT, Empleados.FIngreso, Empleados.ApPaterno, Empleados.ApMaterno, "
             "Empleados.Nombres, Sueldos.IdEmpl");
}

// One run: its state, the line array and the steps of the employee pass.
class Generador {
 public:
  // Keeps references only, so sel and res must outlive the object; GenArchPrevired keeps both on
  // its stack for the whole run.
  Generador(const PrevSeleccion& sel, PrevResultado& res) : sel_(sel), res_(res) {}
  void Corre();

 private:
  // Run state.
  const PrevSeleccion& sel_;
  PrevResultado& res_;
  // Month as yyyymm, e.g. 202105; periodo_ is the same month as mmyyyy, e.g. "052021".
  long anoMes_ = 0;
  QString periodo_;
  long primerDia_ = 0, ultDia_ = 0;
  int diasMes_ = 0;
  double uf_ = 0;
  RegAnoMesEmprT reg_;
  QString codCCAF_;
  // -1 means the minimum wage has not been read yet; it is read at most once per run when the read
  // succeeds.
  long imm_ = -1;
  // Caps the retroactive-allowance warning at three per run.
  int avisosRetro_ = 0;
  // Numeric RUT of the last employee that reached the end of Corre's loop. Escribe compares
  // against it to keep "02" on a repeated RUT.
  double rutAnterior_ = -1;
  // Null until the first row, so the first employee never counts as a repeat.
  QString rutAnteriorTxt_;
  PrevLineas lin_;

  // Employee state.
  QString nombre_;
  // Cleared by Excluye; an excluded employee is still built but not written, and is counted in
  // noAgregados.
  bool incluido_ = true;
  // Row has the same RUT text as the previous row, so its main line gets "02" in field 14.
  bool segundo_ = false;
  // Set from the history's Finiquit flag. Every amount step then adds the reliquidation sums from
  // the stored payslip, and the main line gets movement code 12.
  bool post_ = false;
  // Either 0 or kLey; nonzero means the Law 21.227 line is in use. Corre sets it from the query,
  // and Trabajador also sets it for a movement coded 13 to 15.
  int ley_ = 0;
  int maxAdic_ = 0;
  // Men over 64 and women over 59 at the month's last day; Afp skips the minimum-wage SIS check
  // for them.
  bool pensionEdad_ = false;
  int diasTrab_ = 0;
  // Set by a movement coded 2; its end date fills the voluntary affiliate's fields 55 to 57.
  bool retiro_ = false;
  double hastaRetiro_ = 0;
  // Reset for each employee in Trabajador, and filled lazily by CargaLiq or LoadAfVol.
  RegLiqEmpl r_;
  bool liqCargada_ = false;
  // The month's movements, savings plans and fund credits by employee, and
  // the employees with a voluntary affiliate.
  PrevPorEmpleado mov_, apvi_, apvc_, cred_;
  QSet<long> conAfVol_;

  // Reads the stored payslip at most once per employee. Trabajador resets liqCargada_, so the next
  // employee reads its own payslip.
  void CargaLiq() {
    if (liqCargada_) return;
    if (!LoadLiqGuardada(r_, true)) throw Fallo{QStringLiteral("no se pudo leer su liquidación guardada")};
    liqCargada_ = true;
  }
  // The SQL must take the company id and the month as its two parameters, in that order, and
  // return the id in its first column.
  QSet<long> Ids(const QString& sql) {
    QSet<long> ids;
    RsPtr rs = AbreRs(sql, {QVariant::fromValue(gIdEmpresa), QVariant::fromValue(anoMes_)});
    for (; !rs->Eof(); rs->MoveNext()) ids.insert(static_cast<long>(FldVal(rs, 0).toLongLong()));
    CloseRs(rs);
    return ids;
  }

  PrevLinea& L0() { return lin_[0]; }
  PrevLinea& LL() { return lin_[kLey]; }
  // Tags the observation with the employee currently in progress.
  void Obs(const QString& texto) { res_.obs.push_back({FmtNombrePropio(nombre_), texto}); }
  void Excluye(const QString& texto) {
    Obs(texto);
    incluido_ = false;
  }
  // Fields are stored as text, so a sum goes through a number and back. Example: "1000" plus 250
  // gives "1250".
  static void Suma(QString& campo, double v) { campo = PrevNumTxt(PrevVal(campo) + v); }
  // Takes the next line NextLineaNo02 finds from desde on. A result of 0 or less means none is
  // left, and the run stops.
  int LineaLibre(int desde, const QString& que) {
    const int x = NextLineaNo02(lin_, desde);
    if (x <= 0)
      throw Fallo{QStringLiteral("no queda una línea adicional libre para ") + que +
                  QStringLiteral(" (el archivo admite 14 líneas adicionales por trabajador)")};
    return x;
  }
  bool ChequeosPrevios();
  void Reinicia();
  bool Empleado(const Fila& f);  // false: the user dropped the employee
  void Trabajador(const Fila& f);
  bool Afp(const Fila& f);
  void Ahorro(const Fila& f);
  void ExCaja(const Fila& f);
  void Salud(const Fila& f);
  void Caja(const Fila& f);
  void Cierre(const Fila& f);
  void Escribe(const Fila& f, PrevArchivo& out);
};

// Also derives the month's working values. Example, May 2021: anoMes_ 202105, periodo_ "052021".
// The last day is taken as day 0 of the following month, and diasMes_ counts days inclusive from
// the first. Returning false stops Corre before any file is created.
bool Generador::ChequeosPrevios() {
  const int ano = sel_.ano, mes = sel_.mes;
  anoMes_ = ano * 100L + mes;
  periodo_ = QStringLiteral("%1%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
  primerDia_ = DiaSerial(ano, mes, 1);
  ultDia_ = DiaSerial(ano, mes + 1, 0);
  diasMes_ = static_cast<int>(ultDia_ - primerDia_ + 1);
  uf_ = ValorUFMes(anoMes_, 0);
  if (!LoadAnoMesEmpr(anoMes_, reg_)) {
    res_.error = QStringLiteral("No hay parámetros mensuales de la empresa para el mes.");
    return false;
  }
  // The payslip loader reads the process-wide record.
  LoadAnoMesEmpr(anoMes_, gRegAnoMesEmpr);

  // From June 2021 on, if some salary of the month has a COVID insurance amount and the company
  // chose no insurer (0) or the 255 value, the user is only warned. Ahorro writes the insurance
  // only when the id is below 255.
  if (anoMes_ >= 202106 && (reg_.idCiaCovid == 0 || reg_.idCiaCovid == 255)) {
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT idEmpl FROM Sueldos WHERE idEmpresa=? And AnoMes=? And SegCovid > 0"),
                            {QVariant::fromValue(gIdEmpresa), QVariant::fromValue(anoMes_)});
    if (!rs) {
      res_.error = QStringLiteral("No se pudo revisar el Seguro COVID-19 del mes.");
      return false;
    }
    const bool hay = !rs->Eof();
    CloseRs(rs);
    if (hay && reg_.idCiaCovid == 255)
      MsgAviso(QStringLiteral("Recuerde que este mes debe pagar el Seguro COVID-19 directamente en la compañia de su "
                              "elección, ya que no se seleccionó ninguna de las compañias que tiene convenio con Previred."),
               MsgStyle::Information);
    else if (hay)
      MsgAviso(QStringLiteral("No se ha seleccionado la compañia para el Seguro COVID-19, esto debe hacerlo en los "
                              "Parámetros Mensuales."),
               MsgStyle::Exclamation);
  }
  ChkLiqSinGenerarExport(gIdEmpresa, anoMes_, static_cast<int16_t>(sel_.idCCosto), true);
  // A company with a CCAF but no Previred code for it stops the run, because field 83 would be
  // blank.
  if (reg_.idCCAF > 0 && reg_.CodCCAF.trimmed().isEmpty()) {
    res_.error = QStringLiteral("Falta ingresar el código de la CCAF (") + reg_.CCAF + QStringLiteral(").");
    MsgAviso(res_.error, MsgStyle::Exclamation);
    return false;
  }
  // With no CCAF the code is a single space; Caja writes it only when the company has a CCAF.
  codCCAF_ = reg_.idCCAF > 0 ? reg_.CodCCAF : QStringLiteral(" ");
  // Field 18 needs the allowance bracket, so the month must be set to assign allowances by bracket
  // and number of dependants.
  if (!reg_.AsigFamPorTramo) {
    res_.error = QStringLiteral(
        "Previred requiere que se indique el código del Tramo de Asignación Familiar y la cantidad de cargas, por lo "
        "tanto en los parámetros mensuales se debe seleccionar la opción 'Por tramo y número de cargas' y completar la "
        "información necesaria.");
    MsgAviso(res_.error, MsgStyle::Exclamation);
    return false;
  }
  if (reg_.CodMutual.isEmpty()) {
    res_.error = QStringLiteral("Falta completar el código de Previded de la Mutual o ISL (") +
                 FmtNombrePropio(reg_.Mutual) + QStringLiteral(").");
    MsgAviso(res_.error, MsgStyle::Exclamation);
    return false;
  }
  if (sel_.conCCosto && sel_.itemsCCosto > 1)
    MsgAviso(QStringLiteral("Si usa Centros de Costo, en Previred debe ingresarlos en 'Datos Empresa' exactamente igual "
                            "como están en el sistema, respetando mayúsculas, minúsculas y signos."),
             MsgStyle::Information);
  return true;
}

// Resets row 0 and copies it into every other row, so all lines start from the same defaults. It
// also clears ley_. Corre calls it before the run and after each employee, dropped employees
// included.
void Generador::Reinicia() {
  ley_ = 0;
  ResetPrevLineRow(lin_, 0, true);
  for (int i = 1; i < kPrevFilas; ++i) lin_[i] = lin_[0];
}

// Fields 1 to 25 and the month's personnel movements.
void Generador::Trabajador(const Fila& f) {
  const long idEmpl = static_cast<long>(f.N("IdEmpl"));
  PrevLinea& l = L0();
  const QString rut = f.T("RUT");
  // With OptValidRut on, the RUT is read as a number and its check digit is recomputed. Otherwise
  // the text is split: "12.345.678-5" gives field 2 = "5", and after the chop "12.345.678-" loses
  // its dots and dash to give "12345678".
  if (OptValidRut != 0) {
    l[1] = PrevNumTxt(PrevVal(rut));
    l[2] = RutDigito(PrevVal(rut));
  } else {
    QString s = rut.trimmed();
    l[2] = s.right(1);
    s.chop(1);
    l[1] = s.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
  }
  l[3] = PrevCampoTxt(f.T("ApPaterno"), 30);
  l[4] = PrevCampoTxt(f.T("ApMaterno"), 30);
  l[5] = PrevCampoTxt(f.T("Nombres"), 30);
  const double nacional = f.N("Nacional");
  // When Nacional is nonzero and the second surname is blank, field 4 gets three spaces.
  if (l[4].trimmed().isEmpty() && nacional != 0) l[4] = QStringLiteral("   ");
  const double sexo = f.N("Sexo");
  if (sexo == 0) l[6] = QStringLiteral("M");
  else if (sexo == 1) l[6] = QStringLiteral("F");
  l[7] = NacionalExtranjero(static_cast<uint8_t>(nacional)) ? QStringLiteral("1") : QStringLiteral("0");
  l[8] = QStringLiteral("01");
  l[9] = periodo_;
  l[10] = periodo_;
  const double idAfp = f.N("IdAFP");
  // Regimen 1 gives INP; otherwise IdAFP -2 gives SIP, and anything else gives AFP.
  if (f.N("Regimen") == 1) l[11] = QStringLiteral("INP");
  else if (idAfp == -2) l[11] = QStringLiteral("SIP");
  else l[11] = QStringLiteral("AFP");

  const int edad = EdadPrev(f.N("FNacim"), ultDia_);
  int tipo = 0;
  // Type 1 or 2 is a pensioner with or without an AFP. Type 3 or 8 is a non-pensioner past the age
  // limit, with or without an AFP. Every other worker gets 0.
  if (f.N("Pensionado") != 0) tipo = idAfp > 0 ? 1 : 2;
  else if ((l[6] == QStringLiteral("M") && edad > 64) || (l[6] == QStringLiteral("F") && edad > 59))
    tipo = idAfp > 0 ? 3 : 8;
  // Uses Sexo directly; it agrees with the field 6 test whenever Sexo is 0 or 1.
  pensionEdad_ = (sexo == 0 && edad > 64) || (sexo == 1 && edad > 59);

  // A fresh record per employee keeps the previous employee's payslip values out of this one.
  r_ = RegLiqEmpl{};
  r_.idEmpl = idEmpl;
  r_.AnoMes = anoMes_;
  liqCargada_ = false;
  // The stored payslip's record is read only when a rule needs it: the
  // reliquidation sums of a post-settlement payment, the SIS rate of an
  // employer's own salary, the days of an old row without them.
  if (post_) CargaLiq();

  double dias = 0;
  // Rows without stored days get them from the payslip calculation. A failure there stops the
  // whole run.
  if (f.Nulo("DiasTrabLib")) {
    CargaLiq();
    if (!CalcDiasTrabajados(r_, false)) throw Fallo{QStringLiteral("no se pudieron calcular los días trabajados")};
    dias = r_.DiasTrabLib;
  } else {
    dias = f.N("DiasTrabLib");
  }
  // Capped at 30 and rounded: 31 becomes 30, and 29.6 becomes 30.
  diasTrab_ = static_cast<int>(std::nearbyint(std::min(dias, 30.0)));
  const bool hayMov = mov_.Tiene(idEmpl);
  const std::optional<int> movDias = hayMov ? DiasMovsPersonal(*mov_.De(idEmpl), anoMes_, diasMes_) : 0;
  const double diasMensuales = f.N("DiasMensuales");
  // Only an observation: the employee is still written.
  if (diasTrab_ + *movDias > diasMensuales)
    Obs(QStringLiteral("Adv: La suma de días trabajados (") + QString::number(diasTrab_) +
        QStringLiteral(") más los movimientos de personal (") + QString::number(*movDias) +
        QStringLiteral(") es mayor que ") + PrevNumTxt(diasMensuales) +
        QStringLiteral(", Previred podría rechazar este registro."));
  l[12] = QString::number(tipo);
  l[13] = QString::number(diasTrab_);
  l[14] = QStringLiteral("00");
  for (int i = 1; i < kPrevFilas; ++i)
    for (int c = 1; c <= 15; ++c) lin_[i][c] = l[c];

  retiro_ = false;
  hastaRetiro_ = 0;
  if (!post_) {
    l[15] = QStringLiteral("0");
    if (segundo_) l[14] = QStringLiteral("02");
  }
  // Movements come ordered by date. Each ordinary movement fills the line at cur and advances it,
  // while codes 13 to 15 go to the law line without advancing. A fifteenth ordinary movement stops
  // the run.
  if (!post_ && hayMov) {
    RsPtr rs = mov_.De(idEmpl);
    const Fila m(rs);
    int cur = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
      const long cod = static_cast<long>(m.N("TipoMov"));
      const double desde = m.N("Desde"), hasta = m.N("Hasta");
      const bool esLey = cod >= 13 && cod <= 15;
      if (!esLey && cur >= kLey)
        throw Fallo{QStringLiteral("tiene más de 14 movimientos de personal en el mes (el archivo admite 14 líneas "
                                   "adicionales por trabajador)")};
      if (cod == 2) {
        retiro_ = true;
        hastaRetiro_ = hasta;
      }
      const QString txDesde = desde > 0 ? FechaDma(desde) : QString();
      const QString txHasta = hasta > 0 ? FechaDma(hasta) : QString();
      if (!esLey) {
        PrevLinea& c = lin_[cur];
        c[15] = QString::number(cod);
        if (desde > 0) c[16] = txDesde;
        if (hasta > 0) c[17] = txHasta;
        // Movement 3 fills in the AFP code if the line has none yet.
        if (cod == 3 && PrevVal(c[26]) <= 0) c[26] = Dos(f.T("CodAFP"));
        // Lines after the first are marked "01".
        if (cur != 0) c[14] = QStringLiteral("01");
        ++cur;
        continue;
      }
      // A Law 21.227 movement takes the Law 21.227 line; the current line is
      // left without a movement and the next one reuses it.
      ley_ = kLey;
      PrevLinea& ll = LL();
      ll[0] = QStringLiteral("L");
      ll[15] = QString::number(cod);
      // A blank date takes the current line's date, clamped to row 14 so it never reads the law
      // line itself.
      ll[16] = desde > 0 ? txDesde : lin_[std::min(cur, kLey - 1)][16];
      ll[17] = hasta > 0 ? txHasta : lin_[std::min(cur, kLey - 1)][17];
      // The law movement removes the current line's movement; the next ordinary movement
      // overwrites the same line.
      if (cur < kLey) {
        lin_[cur][15] = QStringLiteral("0");
        lin_[cur][16].clear();
        lin_[cur][17].clear();
      }
      ll[14] = QStringLiteral("02");
      int y = 0, mm = 0, d = 0, hy = 0, hm = 0, hd = 0;
      SerialYmd(desde, &y, &mm, &d);
      SerialYmd(hasta, &hy, &hm, &hd);
      // Thirty days, unless both dates are set and the span is not from day 1 through month end;
      // then the inclusive span, capped at 30. Example: from the 10th to the 24th gives 15.
      // Sick-leave days between those days of the month are subtracted: 15 - 3 = 12.
      int diasLey = 30;
      if (desde > 0 && hasta > 0 && !(d == 1 && hasta >= DiaSerial(y, mm + 1, 0)))
        diasLey = static_cast<int>(std::min<long>(static_cast<long>(hasta) - static_cast<long>(desde) + 1, 30));
      const std::optional<int> lic = GetDiasLicencia(idEmpl, anoMes_, d, hd);
      if (!lic) throw Fallo{QStringLiteral("no se pudieron leer sus licencias médicas")};
      ll[13] = QString::number(diasLey - *lic);
    }
    // cur is one past the last filled line, so cur - 1 is the highest line used.
    maxAdic_ = std::max(maxAdic_, cur - 1);
  } else if (post_) {
    l[15] = QStringLiteral("12");
    l[16].clear();
    l[17].clear();
  }

  const double tramo = f.N("TramoAsigFam");
  // Brackets 1 to 4 map to "A" to "D", e.g. 3 gives "C"; any other value gives "D".
  l[18] = (tramo >= 1 && tramo <= 4) ? QString(QChar(u'A' + static_cast<int>(tramo) - 1)) : QStringLiteral("D");
  l[19] = PrevNumTxt(f.N("NCargasFam"));
  l[20] = PrevNumTxt(f.N("NCargasMat"));
  l[21] = PrevNumTxt(f.N("NCargasInv"));
  l[22] = PrevNumTxt(f.N("AsigFamiliar"));
  const double retro = f.N("CargasRetro");
  l[23] = PrevNumTxt(retro);
  // Warns without stopping, and at most three times per run.
  if (retro > 0 && reg_.idCCAF <= 0 && avisosRetro_ < 3) {
    ++avisosRetro_;
    MsgAviso(QStringLiteral("Previred no soporta las Cargas Retroactivas sin CCAF, éstas deben ser informadas vía "
                            "papeleta."),
             MsgStyle::Exclamation);
  }
  l[24] = QStringLiteral("0");
  l[25] = f.N("SubTrabJoven") != 0 ? QStringLiteral("S") : QStringLiteral("N");
}

// Fields 26 to 39. False when the user drops the employee.
bool Generador::Afp(const Fila& f) {
  PrevLinea& l = L0();
  const double idAfp = f.N("IdAFP");
  const QString codAfp = f.T("CodAFP");
  // A missing AFP code excludes the employee but the fields are still built, so later checks can
  // add their own observations.
  if (idAfp > 0 && PrevVal(codAfp) <= 0)
    Excluye(QStringLiteral("Falta ingresar el código Previred de la AFP (") + f.T("AFP") + QStringLiteral(")."));
  const bool patronal = f.N("Patronal") != 0;
  // For an owner-salary worker, unless the company option turns it off, the SIS belongs to the
  // worker. It is taken out of the AFP contribution and reported in field 29 from CotSISEmpl.
  // Example: 100000 - 15000 = 85000 in field 28.
  const bool sisDesc = patronal && !gEmprOpciones.NoDescSisPat;
  const double imponPrev = f.N("ImponPrev"), cotSisEmpl = f.N("CotSISEmpl"), cotSisEmpr = f.N("CotSISEmpr");
  if (idAfp > 0) {
    l[27] = PrevNumTxt(imponPrev);
    l[28] = PrevNumTxt(sisDesc ? f.N("CotizAFP") - cotSisEmpl : f.N("CotizAFP"));
    if (post_) {
      Suma(l[27], r_.RelMonto);
      Suma(l[28], r_.RelAfp);
    }
    // The AFP code is written only when there is a taxable base or a contribution, or when the
    // worker has zero days.
    if (PrevVal(codAfp) > 0 && (PrevVal(l[27]) > 0 || diasTrab_ == 0 || PrevVal(l[28]) > 0)) l[26] = Dos(codAfp);
    if (ley_) {
      PrevLinea& ll = LL();
      // From May 2020 on, a law line whose movement is not 15 gets the unemployment-fund payment
      // in field 27 and the AFP taxable base in 31; otherwise field 27 is the AFP taxable base. A
      // nonzero AFP_FCS forces field 27 to "0".
      if (PrevVal(ll[15]) != 15 && anoMes_ >= 202005) {
        ll[27] = PrevNumTxt(f.N("PagoAFC21227"));
        ll[31] = PrevNumTxt(f.N("ImponAfp21227"));
      } else {
        ll[27] = PrevNumTxt(f.N("ImponAfp21227"));
      }
      ll[26] = Dos(codAfp);
      ll[28] = PrevNumTxt(f.N("CotAfp21227"));
      ll[29] = PrevNumTxt(f.N("CotSis21227"));
      if (f.N("AFP_FCS") != 0) ll[27] = QStringLiteral("0");
    }
  }
  if (sisDesc) {
    l[29] = PrevNumTxt(cotSisEmpl);
    if (post_) Suma(l[29], r_.RelSIS);
    // Only below the age limit: the payslip's SIS rate times the minimum wage, rounded, is the
    // lowest SIS amount checked here. A lower amount asks the user, and 6 is the Yes answer.
    // Returning false makes Corre drop the employee without counting it.
    if (!pensionEdad_) {
      CargaLiq();
      // A failed read leaves imm_ below 1, which skips the check and tries the read again for the
      // next employee.
      if (imm_ < 1) imm_ = ValorIMMMes(anoMes_, 0, false);
      if (imm_ >= 1 && cotSisEmpl < RedondeaDec(imm_ * r_.ComSIS, 0)) {
        const short resp = MsgAviso(
            nombre_ +
                QStringLiteral(" tiene Sueldo Patronal pero su imponible es menor que el IMM, por lo tanto Previred "
                               "rechazará la cotización del SIS.\r\nAl incluirlo dentro de la nómina lo considera como "
                               "Trabajador Dependiente en vez de Independiente, como Dependiente el SIS lo paga el "
                               "empleador.\r\n¿ Desea excluirlo del archivo ?"),
            MsgStyle::YesNo + MsgStyle::Exclamation);
        if (resp == 6) return false;
      }
    }
  } else {
    // The employer pays the SIS. Without an AFP, field 27 still gets the taxable base so that the
    // SIS has one.
    l[29] = PrevNumTxt(cotSisEmpr);
    if (post_) Suma(l[29], r_.RelSIS);
    if (idAfp <= 0 && cotSisEmpr > 0 && imponPrev > 0) l[27] = PrevNumTxt(imponPrev);
  }
  // An SIS amount always needs an AFP code in field 26.
  if (PrevVal(l[29]) > 0 && PrevVal(l[26]) <= 0) l[26] = Dos(codAfp);

  const double cuenta2 = f.N("AFPCuenta2");
  l[30] = PrevNumTxt(cuenta2);
  // A Cuenta 2 deposit without an AFP takes its code from the first Cuenta2Emp row by id; a
  // missing code excludes the employee.
  if (cuenta2 > 0 && idAfp <= 0) {
    RsPtr rs = AbreRs(QStringLiteral("SELECT CodPrevired, AFP.AFP FROM Cuenta2Emp INNER JOIN AFP ON Cuenta2Emp.IdAFP = "
                                     "AFP.IdAFP WHERE IdEmpl=? AND IdEmpresa = ? AND AnoMes = ? ORDER BY idCuenta2Emp"),
                      {f.N("IdEmpl"), QVariant::fromValue(gIdEmpresa), QVariant::fromValue(anoMes_)});
    const Fila c(rs);
    if (!rs->Eof()) {
      l[26] = Dos(c.T("CodPrevired"));
      if (PrevVal(c.T("CodPrevired")) <= 0)
        Excluye(QStringLiteral("Falta el código de la AFP recaudadora de la cuenta de Ahorro Voluntario o Cuenta 2 (") +
                c.T("AFP") + QStringLiteral(")."));
    }
    CloseRs(rs);
  }
  // Unemployment-insurance base capped at 90 UF, rounded; with a UF of 30000 the cap is 2700000.
  l[31] = PrevNumTxt(std::min(f.N("ImponSegCes"), RedondeaDec(90 * uf_, 0)));
  // The rate is stored as a fraction and shown scaled by 100 with the 00.00 mask; 0.04 is shown as
  // 4 with two decimals.
  l[32] = FmtNumComa(f.N("TasaIndemTE") * 100, QStringLiteral("00.00"));
  const double indem = f.N("IndemTE");
  l[33] = PrevNumTxt(indem);
  l[34] = indem > 0 ? QStringLiteral("1") : QStringLiteral("0");
  // Fields 35 to 39 default to a blank; only heavy work fills 37 to 39.
  for (int c = 35; c <= 39; ++c) l[c] = QStringLiteral(" ");
  const double pesado = f.N("PTPesado");
  if (pesado > 0) {
    l[37] = PrevCampoTxt(f.T("Cargo"), 40).trimmed();
    l[38] = FmtNumComa(pesado * 100, QStringLiteral("00.00"));
    const double cotPesado = f.N("CotTPesado");
    // Field 39 holds twice CotTPesado, rounded to a whole amount: 1234.4 gives 2469.
    l[39] = PrevNumTxt(RedondeaDec(cotPesado * 2, 0));
    if (idAfp <= 0 && cotPesado > 0 && imponPrev > 0) l[27] = PrevNumTxt(imponPrev);
  }
  return true;
}

// Fields 40 to 61.
void Generador::Ahorro(const Fila& f) {
  const long id = static_cast<long>(f.N("IdEmpl"));
  int cursor = 0;
  if (apvi_.Tiene(id)) {
    RsPtr rs = apvi_.De(id);
    const Fila a(rs);
    for (bool primera = true; !rs->Eof(); rs->MoveNext(), primera = false) {
      if (!primera) {
        cursor = LineaLibre(cursor + 1, QStringLiteral("otra institución de APV"));
        lin_[cursor][14] = QStringLiteral("01");
      }
      PrevLinea& l = lin_[cursor];
      l[40] = a.T("CodAPV");
      if (a.N("IdAPV") > 0 && PrevVal(a.T("CodAPV")) <= 0)
        Excluye(QStringLiteral("Falta ingresar el código Previred de una institución de APV (") + a.T("APV") +
                QStringLiteral(")."));
      l[41] = PrevCampoTxt(a.T("NumContrato"), 20);
      l[42] = PrevNumTxt(a.N("FormaPago"));
      l[43] = PrevNumTxt(a.N("ValorAPVPs"));
      l[44] = PrevNumTxt(a.N("ValorDepConvPs"));
    }
    maxAdic_ = std::max(maxAdic_, cursor);
  }
  // COVID insurance goes on the line after the last plan line when that line's field 40 is used,
  // and that line is marked "02". The insurer code is padded to three digits, e.g. 7 gives "007".
  const double covid = f.N("MontoCovid");
  if (covid > 0 && reg_.idCiaCovid < 255) {
    if (PrevVal(lin_[cursor][40]) != 0) {
      cursor = LineaLibre(cursor + 1, QStringLiteral("el Seguro COVID-19"));
      lin_[cursor][14] = QStringLiteral("02");
    }
    PrevLinea& l = lin_[cursor];
    l[40] = (QStringLiteral("000") + QString::number(reg_.CodCiaCovid)).right(3);
    l[41] = QStringLiteral("19");
    l[42] = QStringLiteral("1");
    l[43] = QStringLiteral("0");
    l[44] = PrevNumTxt(covid);
    maxAdic_ = std::max(maxAdic_, cursor);
  }
  cursor = 0;
  if (apvc_.Tiene(id)) {
    RsPtr rs = apvc_.De(id);
    const Fila a(rs);
    for (bool primera = true; !rs->Eof(); rs->MoveNext(), primera = false) {
      if (!primera) {
        cursor = LineaLibre(cursor + 1, QStringLiteral("otra institución de APV Colectivo"));
        lin_[cursor][14] = QStringLiteral("01");
      }
      PrevLinea& l = lin_[cursor];
      l[45] = a.T("CodAPVC");
      if (a.N("IdAPV") > 0 && PrevVal(a.T("CodAPVC")) <= 0)
        Excluye(QStringLiteral("Falta código de Previred de institución de APV Colectivo (") + a.T("APV") +
                QStringLiteral(")."));
      l[46] = PrevCampoTxt(a.T("NumContrato"), 20);
      l[47] = PrevNumTxt(a.N("FormaPago"));
      l[48] = PrevNumTxt(a.N("ValorPsEmpleado"));
      l[49] = PrevNumTxt(a.N("ValorPsEmpresa"));
    }
    maxAdic_ = std::max(maxAdic_, cursor);
  }
  // Only employees found by the voluntary-affiliate query reload the affiliation; a failed read
  // stops the run.
  if (conAfVol_.contains(id) && !LoadAfVol(r_, false)) throw Fallo{QStringLiteral("no se pudo leer su afiliación voluntaria")};
  if (r_.TipoAfVol != 0) {
    PrevLinea& l = L0();
    const QString rut = f.T("RutAfVol");
    l[50] = PrevNumTxt(PrevVal(rut));
    l[51] = RutDigito(PrevVal(rut));
    l[52] = PrevCampoTxt(f.T("ApPaternoAfVol"), 30);
    l[53] = PrevCampoTxt(f.T("ApMaternoAfVol"), 30);
    l[54] = PrevCampoTxt(f.T("NombresAfVol"), 30);
    // A worker leaving this month reports movement 10 with the leaving date as both start and end.
    if (retiro_) {
      l[55] = QStringLiteral("10");
      l[56] = FechaDma(hastaRetiro_);
      l[57] = l[56];
    }
    l[58] = r_.AfVolCodAFP.trimmed().isEmpty() ? QStringLiteral("0") : r_.AfVolCodAFP.trimmed();
    l[59] = PrevNumTxt(f.N("AfVolCap"));
    l[60] = PrevNumTxt(f.N("AfVolAhorro"));
    l[61] = QStringLiteral("1");
    if (PrevVal(r_.AfVolCodAFP) <= 0)
      Excluye(QStringLiteral("Falta código Previred de AFP utilizada para un afiliado voluntario (") + r_.AfVolNombre +
              QStringLiteral(")."));
  }
}

// Fields 62 to 74.
void Generador::ExCaja(const Fila& f) {
  PrevLinea& l = L0();
  const double imponPrev = f.N("ImponPrev"), imponLey = f.N("ImponAfp21227");
  // Only regime 1 (the INP case of field 11) fills the old-fund fields. IdExCajaReg -2 uses
  // "0901". Example for the contribution: 500000 x 0.1884 gives 94200.
  if (f.N("Regimen") == 1) {
    const double porc = f.N("PorcRegAnt");
    l[62] = f.N("IdExCajaReg") == -2 ? QStringLiteral("0901") : PrevCampoTxt(f.T("CodExCajaReg"), 10);
    l[63] = FmtNumComa(porc * 100, QStringLiteral("00.00"));
    l[64] = PrevNumTxt(imponPrev);
    l[65] = PrevNumTxt(RedondeaDec(imponPrev * porc, 0));
    if (ley_) {
      PrevLinea& ll = LL();
      ll[62] = l[62];
      ll[63] = l[63];
      ll[65] = PrevNumTxt(RedondeaDec(imponLey * porc, 0));
      const double cod = PrevVal(ll[15]);
      // Law movements 13 and 14 round the law taxable base; other codes keep it as is.
      ll[64] = PrevNumTxt((cod == 13 || cod == 14) ? RedondeaDec(imponLey, 0) : imponLey);
    }
  }
  l[66] = QStringLiteral("0");
  l[67] = QStringLiteral("0");
  l[68] = FmtNumComa(0, QStringLiteral("00.00"));
  l[69] = QStringLiteral("0");
  // IdIsapre 1 reports its health contribution here; Salud fills fields 76 to 82 only for ids
  // above 1. With a CCAF, the CCAF share is taken out of field 70.
  if (f.N("IdIsapre") == 1) {
    const double cotiz = f.N("CotizIsapre");
    l[64] = PrevNumTxt(imponPrev);
    l[70] = PrevNumTxt(reg_.idCCAF <= 0 ? cotiz : cotiz - f.N("CCAF"));
    if (post_) {
      Suma(l[64], r_.RelMonto);
      Suma(l[70], static_cast<double>(r_.RelSalud) - r_.RelCCAF);
    }
    const double salLey = f.N("CotSalud21227");
    if (salLey > 0 && ley_) {
      PrevLinea& ll = LL();
      ll[75] = f.T("CodIsapre");
      ll[64] = PrevNumTxt(imponLey);
      ll[70] = PrevNumTxt(reg_.idCCAF <= 0 ? salLey : salLey - f.N("CotCCAF21227"));
    }
  }
  // Without a mutual, the accident insurance is reported in field 71; with one, it goes to
  // Cierre's fields 96 to 98. A row with no pension taxable base but a Sanna amount uses the Sanna
  // base and amount instead.
  if (reg_.idMutual == 0) {
    if (f.N("Patronal") == 0 || f.N("SegAccPat") != 0) {
      const double sanna = f.N("SegAccSanna");
      if (imponPrev == 0 && sanna > 0) {
        l[64] = PrevNumTxt(f.N("ImponSanna"));
        l[71] = PrevNumTxt(sanna);
      } else {
        l[64] = PrevNumTxt(imponPrev);
        l[71] = PrevNumTxt(f.N("SegAcc") != 0 ? f.N("SegAcc") : f.N("SegAccEmpl"));
      }
      if (post_) {
        Suma(l[64], r_.RelMonto);
        Suma(l[71], r_.RelSegAcc);
      }
    }
    if (ley_) {
      LL()[64] = PrevNumTxt(imponLey);
      LL()[71] = PrevNumTxt(f.N("CotAcc21227"));
    }
  }
  l[72] = QStringLiteral("0");
  // Without a CCAF the family allowance goes here; with one, Caja reports it in field 91.
  if (reg_.idCCAF <= 0) l[73] = PrevNumTxt(f.N("AsigFamiliar"));
  l[74] = QStringLiteral("0");
}

// Fields 75 to 82.
void Generador::Salud(const Fila& f) {
  PrevLinea& l = L0();
  const QString cod = f.T("CodIsapre");
  // A blank health code becomes "00".
  l[75] = cod.trimmed().isEmpty() ? QStringLiteral("00") : PrevCampoTxt(cod, 10);
  if (f.N("IdIsapre") <= 1) return;
  l[76] = PrevCampoTxt(f.T("NumContIsapre"), 16);
  if (PrevVal(cod) <= 0)
    Excluye(QStringLiteral("Falta ingresar el código Previred de una Isapre (") + f.T("Isapre") + QStringLiteral(")."));
  const double imponPrev = f.N("ImponPrev"), plan = f.N("ValorUFIsapre"), adic = f.N("AdicIsapre");
  l[77] = PrevNumTxt(imponPrev);
  // Plans under 100 are typed "2", others "1". The plan's decimal point becomes a comma, e.g. 3.5
  // gives "3,5".
  l[78] = plan < 100 ? QStringLiteral("2") : QStringLiteral("1");
  const QString planTxt = PrevNumTxt(plan).replace(QLatin1Char('.'), QLatin1Char(','));
  l[79] = planTxt;
  // Field 80 is the contribution without the additional amount, which goes to field 81.
  l[80] = PrevNumTxt(f.N("CotizIsapre") - adic);
  l[81] = PrevNumTxt(adic);
  if (post_) {
    Suma(l[77], r_.RelMonto);
    Suma(l[80], r_.RelSalud);
  }
  if (ley_) {
    PrevLinea& ll = LL();
    const double imponLey = f.N("ImponAfp21227");
    ll[75] = l[75];
    ll[77] = PrevNumTxt(imponLey);
    // With no main taxable base, the plan type, value and additional amount move to the law line,
    // and the main line gets "0" in their place.
    if (imponPrev == 0 && plan > 0) {
      ll[78] = l[78];
      l[78] = QStringLiteral("0");
      ll[79] = planTxt;
      l[79] = QStringLiteral("0");
      ll[81] = PrevNumTxt(adic);
      l[81] = QStringLiteral("0");
    }
    const double salLey = f.N("CotSalud21227");
    if (salLey > 0) {
      // The law line's health amount is split at 7% of its base, rounded half-even. Example: base
      // 500000 gives 35000, so 40000 becomes 35000 in field 80 and 5000 in field 81.
      const long long m = PorcientoPar(std::llround(imponLey), 7);
      if (salLey > m) {
        ll[80] = PrevNumTxt(static_cast<double>(m));
        ll[81] = PrevNumTxt(salLey - m);
      } else {
        ll[80] = PrevNumTxt(salLey);
      }
    }
  }
  l[82] = QStringLiteral("0");
}

// Fields 83 to 91.
void Generador::Caja(const Fila& f) {
  PrevLinea& l = L0();
  const double imponPrev = f.N("ImponPrev");
  const double asig = f.N("AsigFamiliar") + f.N("CargasRetro");
  // Only non-owner workers with a company CCAF get the CCAF code and base. With IdIsapre 1, the
  // CCAF health share goes to field 90. Field 91 sums the allowance and retroactive dependants.
  if (f.N("Patronal") == 0 && reg_.idCCAF > 0) {
    l[83] = codCCAF_;
    l[84] = PrevNumTxt(imponPrev);
    if (ley_) {
      LL()[83] = codCCAF_;
      LL()[84] = PrevNumTxt(f.N("ImponAfp21227"));
    }
    if (f.N("IdIsapre") == 1) {
      l[90] = PrevNumTxt(f.N("CCAF"));
      if (post_) {
        Suma(l[84], r_.RelMonto);
        Suma(l[90], r_.RelCCAF);
      }
      if (ley_) LL()[90] = PrevNumTxt(f.N("CotCCAF21227"));
    }
    l[91] = PrevNumTxt(asig);
    // A law line with a zero base in 84 but some allowance takes the AFP base from field 27.
    if (ley_ && PrevVal(LL()[84]) == 0 && asig > 0) LL()[84] = LL()[27];
  }
  // Fields 85 to 89 are zeroed on every line before the credits add into them.
  for (PrevLinea& x : lin_)
    for (int c = 85; c <= 89; ++c) x[c] = QStringLiteral("0");
  int xLinea = 0;
  long e = 0, cajaL0 = reg_.idCCAF;
  const long idEmpl = static_cast<long>(f.N("IdEmpl"));
  if (!cred_.Tiene(idEmpl)) return;
  RsPtr rs = cred_.De(idEmpl);
  const Fila c(rs);
  for (; !rs->Eof(); rs->MoveNext()) {
    const long idCaja = static_cast<long>(c.N("IdCaja"));
    if (idCaja <= 0) continue;
    const double cuota = c.N("ValorCuotaPs");
    const int tipo = static_cast<int>(c.N("TipoDesc"));
    if (idCaja != reg_.idCCAF)
      Obs(QStringLiteral("Adv. Previred podría no aceptar descuentos de una CCAF que no sea la de la empresa ($") +
          QLocale().toString(static_cast<qlonglong>(std::llround(cuota))) +
          QStringLiteral("), debe verificar directamente con Previred."));
    if (cajaL0 == 0 || idCaja == cajaL0) {
      if (cajaL0 == 0) {
        l[83] = PrevCampoTxt(c.T("CodCaja"), 10);
        l[84] = PrevNumTxt(imponPrev);
        cajaL0 = idCaja;
      }
      // TipoDesc 0 to 4 selects fields 85 to 89; other values add nothing.
      if (tipo >= 0 && tipo <= 4) Suma(l[85 + tipo], cuota);
      continue;
    }
    if (idCaja != e) {
      e = idCaja;
      xLinea = LineaLibre(xLinea + 1, QStringLiteral("otra Caja de Compensación"));
      lin_[xLinea][14] = QStringLiteral("01");
      lin_[xLinea][83] = PrevCampoTxt(c.T("CodCaja"), 10);
      lin_[xLinea][84] = PrevNumTxt(imponPrev);
    }
    // Instalments of one kind add up, as on the main line.
    if (tipo >= 0 && tipo <= 4) Suma(lin_[xLinea][85 + tipo], cuota);
    // Only credits of another fund on an extra line are checked for a missing code.
    if (cuota > 0 && c.T("CodCaja").trimmed().isEmpty())
      Excluye(QStringLiteral("Falta ingresar el código Previred de una Caja de Compensación utilizada para un ") +
              QString::fromUtf8(kTipoDescCaja[std::clamp(tipo, 0, 4)]) + QStringLiteral(" (") + c.T("Caja") +
              QStringLiteral(")."));
  }
  maxAdic_ = std::max(maxAdic_, xLinea);
}

// Fields 92 to 105.
void Generador::Cierre(const Fila& f) {
  PrevLinea& l = L0();
  for (int c = 92; c <= 99; ++c) l[c] = QStringLiteral("0");
  // The mutual code is padded to two digits, e.g. "3" gives "03".
  if (reg_.idMutual != 0 && PrevVal(reg_.CodMutual) != 0) {
    const QString mutual = (QStringLiteral("00") + reg_.CodMutual).right(2);
    if (f.N("Patronal") == 0 || f.N("SegAccPat") != 0) {
      l[96] = mutual;
      const double sanna = f.N("SegAccSanna");
      if (f.N("ImponPrev") == 0 && sanna > 0) {
        l[97] = PrevNumTxt(f.N("ImponSanna"));
        l[98] = PrevNumTxt(sanna);
      } else {
        l[97] = PrevNumTxt(f.N("ImponPrev"));
        l[98] = PrevNumTxt(f.N("SegAcc") != 0 ? f.N("SegAcc") : f.N("SegAccEmpl"));
      }
      if (post_) {
        Suma(l[97], r_.RelMonto);
        Suma(l[98], r_.RelSegAcc);
      }
    }
    if (ley_) {
      PrevLinea& ll = LL();
      const double cot = f.N("CotAcc21227"), acc = f.N("ImponAcc21227"), afp = f.N("ImponAfp21227");
      ll[96] = mutual;
      ll[98] = PrevNumTxt(cot);
      // The law base is 0 when there is no contribution. Otherwise it is the accident base, or
      // when that is zero the AFP base, or when that is zero too the unemployment base.
      ll[97] = cot <= 0 ? QStringLiteral("0") : PrevNumTxt(acc > 0 ? acc : (afp == 0 ? f.N("ImponSC21227") : afp));
    }
  }
  const double impSc = f.N("ImponSegCes"), impScEmpl = f.N("ImponSegCesEmpl");
  const double segCes = f.N("SegCes"), segCesEmpl = f.N("SegCesEmpl");
  const QString codRec = f.T("CodAFPRec");
  if (impSc > 0 || impScEmpl > 0) {
    l[101] = PrevNumTxt(segCes);
    l[102] = PrevNumTxt(segCesEmpl);
    // The base shown is the employer's unemployment base, or the worker's when that one is zero.
    if (segCes > 0 || segCesEmpl > 0) l[100] = PrevNumTxt(impSc != 0 ? impSc : impScEmpl);
    // Without an AFP or a code in field 26, the collecting AFP's code is used; it is missing only
    // when contributions exist, and then the employee is excluded.
    if (f.N("IdAFP") <= 0 && PrevVal(l[26]) <= 0) {
      if ((segCes > 0 || segCesEmpl > 0) && PrevVal(codRec) <= 0)
        Excluye(QStringLiteral("Falta el código de la AFP Recaudadora del Seguro de Cesantía (") + f.T("AFPRec") +
                QStringLiteral(")."));
      else
        l[26] = Dos(codRec);
    }
  }
  // The reliquidation sums are added even when no unemployment base was set above.
  if (post_) {
    Suma(l[100], r_.RelMonto);
    Suma(l[101], r_.RelSegCesEmpl);
    Suma(l[102], r_.RelSegCesEmpr);
  }
  if (ley_) {
    const double trab = f.N("CotSCesTrab21227"), empr = f.N("CotSCesEmpr21227");
    if (trab > 0 || empr > 0) {
      PrevLinea& ll = LL();
      ll[100] = PrevNumTxt(f.N("ImponSC21227"));
      ll[101] = PrevNumTxt(trab);
      ll[102] = PrevNumTxt(empr);
      if (PrevVal(codRec) > 0) ll[26] = Dos(codRec);
    }
  }
  l[103] = QStringLiteral("0");
  l[104] = QStringLiteral("0");
  // The cost center is written only when the selection uses cost centers; otherwise a single
  // space.
  l[105] = sel_.conCCosto ? PrevCampoTxt(f.T("CCosto"), 20) : QStringLiteral(" ");
}

// The order matters: Trabajador sets ley_, post_ and the lines that the later steps fill, and
// Cierre reads the field 26 that Afp and Ahorro set. A false from Afp stops before any later step.
bool Generador::Empleado(const Fila& f) {
  Trabajador(f);
  if (!Afp(f)) return false;
  Ahorro(f);
  ExCaja(f);
  Salud(f);
  Caja(f);
  Cierre(f);
  return true;
}

void Generador::Escribe(const Fila& f, PrevArchivo& out) {
  PrevLinea& l = L0();
  // A main line that carries a movement is typed "P".
  if (PrevVal(l[15]) > 0) l[0] = QStringLiteral("P");
  LineaTieneCotiz(lin_, 0);
  // With a law line and a main line that has no movement and no contributions, the allowance,
  // credits, plans, Cuenta 2 and cost center are copied onto the law line.
  if (ley_ && PrevVal(l[15]) == 0 && !LineaTieneCotiz(lin_, 0)) {
    PrevLinea& ll = LL();
    if (PrevVal(l[22]) > 0) {
      if (reg_.idCCAF <= 0) ll[73] = l[73];
      for (int c = 18; c <= 22; ++c) ll[c] = l[c];
    }
    for (int c : {23, 24, 25, 85, 86, 87, 88, 89, 91, 30, 105}) ll[c] = l[c];
    for (int c = 40; c <= 61; ++c) ll[c] = l[c];
  }
  // Movement 3 with no health base but an additional amount moves that amount from the main line
  // to the law line.
  if (ley_ && PrevVal(l[15]) == 3 && PrevVal(l[77]) == 0 && PrevVal(l[81]) > 0) {
    LL()[81] = l[81];
    l[81] = QStringLiteral("0");
  }
  std::vector<int> filas;
  if (!l[0].trimmed().isEmpty()) filas.push_back(0);
  for (int i = 1; i <= maxAdic_; ++i) {
    lin_[i][105] = l[105];
    filas.push_back(i);
  }
  if (ley_) {
    LL()[105] = l[105];
    // A main line with 0 days and no movement, but with contributions beside a 30-day law line, is
    // set to 30 days.
    if (PrevVal(LL()[13]) == 30 && PrevVal(l[13]) == 0 && PrevVal(l[15]) == 0 && LineaTieneCotiz(lin_, 0))
      l[13] = QStringLiteral("30");
    filas.push_back(kLey);
  }
  std::vector<std::pair<QString, int>> orden;
  // Lines are written in KeyOrdenLinea order, with the line index breaking ties.
  for (int i : filas) orden.emplace_back(KeyOrdenLinea(lin_, i, ley_), i);
  std::sort(orden.begin(), orden.end());
  // Total earnings are written only when the mode is not "PREVIRED".
  const QString total = sel_.modo == QStringLiteral("PREVIRED") ? QString() : PrevNumTxt(f.N("TotalHaberes"));
  for (size_t p = 0; p < orden.size(); ++p) {
    PrevLinea& x = lin_[orden[p].second];
    if (p == 0) {
      // The first line written keeps "02" only when its RUT equals the previous employee's, and
      // otherwise gets "00". If it has contributions, it takes the allowance fields from the
      // second line and leaves "0" there.
      if (PrevVal(x[14]) == 2) {
        x[14] = PrevVal(x[1]) == rutAnterior_ ? QStringLiteral("02") : QStringLiteral("00");
        if (orden.size() >= 2 && LineaTieneCotiz(lin_, orden[p].second)) {
          PrevLinea& sig = lin_[orden[1].second];
          if (PrevVal(sig[22]) > 0)
            for (int c : {19, 20, 21, 22, 91}) {
              x[c] = sig[c];
              sig[c] = QStringLiteral("0");
            }
        }
      }
    } else if (LineaTieneCotiz(lin_, orden[p].second)) {
      x[14] = QStringLiteral("02");
    } else if (PrevVal(x[14]) == 0) {
      x[14] = QStringLiteral("01");
    }
    if (x[18].trimmed().isEmpty()) x[18] = QStringLiteral("D");
    if (x[25].trimmed().isEmpty()) x[25] = QStringLiteral("N");
    // A failed write stops the run, and Corre discards the file.
    if (!out.Escribe(x, total)) throw Fallo{out.Error()};
  }
}

void Generador::Corre() {
  if (!ChequeosPrevios()) return;
  QString carpeta;
  long idCCosto = -1;
  // NombreArchPrev also fills the folder and cost-center id. iniciado is set before the folder
  // exists, so a failure after this point still shows the run started.
  res_.ruta = NombreArchPrev(sel_, carpeta, idCCosto, false);
  res_.iniciado = true;
  const long mk = MakeDirSafe(carpeta, true);
  if (mk != 0 || !QFileInfo(carpeta).isDir()) {
    res_.error = QStringLiteral("No se pudo crear la carpeta ") + QDir::toNativeSeparators(carpeta) +
                 QStringLiteral(". Revise que exista la carpeta de trabajo y que tenga permiso para escribir en ella.");
    MsgAviso(res_.error, MsgStyle::Exclamation);
    return;
  }
  PrevArchivo out(res_.ruta);
  if (!out.Abre()) {
    res_.error = out.Error();
    MsgAviso(res_.error, MsgStyle::Exclamation);
    return;
  }
  // Field defaults are built once, when their table does not hold one entry per field plus one.
  if (PrevDefCampo.size() != kPrevCampos + 1) PrevLineDefaults();
  Reinicia();
  lin_[0][0].clear();
  nombre_.clear();
  try {
    {
      // Pre-pass: each owner-salary employee without accident insurance is listed as an
      // observation; this does not exclude them.
      RsPtr rs = AbreRs(QStringLiteral("SELECT ") + SqlNombreEmpl(true, QStringLiteral("e"), false) +
                            QStringLiteral(" FROM Sueldos as s INNER JOIN Empleados as e ON s.idEmpresa=e.idEmpresa And "
                                           "s.idEmpl=e.idEmpl WHERE s.IdEmpresa = ? AND s.AnoMes = ? AND e.NoLibroRemu = 0 "
                                           "And (e.Patronal <> 0 And e.SegAccPat = 0 )"),
                        {QVariant::fromValue(gIdEmpresa), QVariant::fromValue(anoMes_)});
      for (; !rs->Eof(); rs->MoveNext())
        res_.obs.push_back({FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()),
                            QStringLiteral("Tiene Sueldo Patronal y no paga Seguro de Accidentes.")});
      CloseRs(rs);
    }
    const QVariantList empMes{QVariant::fromValue(gIdEmpresa), QVariant::fromValue(anoMes_)};
    auto LeeMes = [&empMes](PrevPorEmpleado& tabla, const QString& sql) {
      if (!tabla.Lee(sql, empMes)) throw Fallo{QStringLiteral("la consulta falló: ") + gDbErrDesc};
    };
    LeeMes(mov_, QStringLiteral("SELECT IdEmpl, TipoMov, Desde, Hasta FROM MovPersonal WHERE IdEmpresa = ? AND AnoMes = ? "
                            "ORDER BY IdEmpl, Desde, IdMovPersonal"));
    LeeMes(apvi_, QStringLiteral("SELECT APVEmp.IdEmpl, APVEmp.IdAPV, NombresAPV.APV, TipoAPV, ValorAPV, ValorAPVPs, "
                             "NumContrato, FormaPago, CodPrevired as CodAPV, TipoDepConv, ValorDepConv, ValorDepConvPs "
                             "FROM APVEmp INNER JOIN NombresAPV ON APVEmp.IdAPV = NombresAPV.IdAPV WHERE IdEmpresa = ? "
                             "AND AnoMes = ? ORDER BY APVEmp.IdEmpl, IdAPVEmp"));
    LeeMes(apvc_, QStringLiteral("SELECT APVCEmp.IdEmpl, APVCEmp.IdAPV, NombresAPV.APV, TipoAPV, ValorPsEmpleado, "
                             "ValorPsEmpresa, NumContrato, FormaPago, CodPrevired as CodAPVC FROM APVCEmp INNER JOIN "
                             "NombresAPV ON APVCEmp.IdAPV = NombresAPV.IdAPV WHERE IdEmpresa = ? AND AnoMes = ? ORDER BY "
                             "APVCEmp.IdEmpl, IdAPVCEmp"));
    // Ordered by employee, then by the SqlIif term on whether the fund is the company's CCAF, then
    // by fund, which Caja relies on to group each fund's credits.
    LeeMes(cred_, QStringLiteral("SELECT CredCaja.IdEmpl, CredCaja.IdCaja, Cajas.Caja, TipoValor, TipoDesc, ValorCuota, "
                             "ValorCuotaPs, CodPrevired as CodCaja FROM CredCaja INNER JOIN Cajas ON CredCaja.IdCaja = "
                             "Cajas.IdCaja WHERE IdEmpresa = ? AND AnoMes = ? ORDER BY CredCaja.IdEmpl, ") +
                  SqlIif(-1, QStringLiteral("CredCaja.idCaja=") + QString::number(reg_.idCCAF), QStringLiteral("0"),
                         QStringLiteral("1")) +
                  QStringLiteral(", CredCaja.IdCaja, IdCredCaja"));
    conAfVol_ = Ids(QStringLiteral("SELECT DISTINCT AfiliadoVoluntario.idEmpl FROM AfiliadoVoluntario INNER JOIN AFP ON "
                                   "AfiliadoVoluntario.IdAFP = AFP.IdAFP WHERE AfiliadoVoluntario.idEmpresa=? AND "
                                   "AfiliadoVoluntario.AnoMes=? AND TipoAfVol > 0"));
    RsPtr rs = AbreRs(SqlPrincipal(anoMes_, sel_.filtroCCosto), {});
    const Fila f(rs);
    bool avisoRolPrivado = false;
    for (; !rs->Eof(); rs->MoveNext()) {
      nombre_ = f.T("Nombre");
      // Private-role employees are skipped, with one notice per run, and are not counted at all.
      if (f.N("RolPrivado") != 0 && !gVerRolPrivado) {
        if (!avisoRolPrivado) {
          avisoRolPrivado = true;
          MsgAviso(QStringLiteral("Hay empleados que están clasificados como Rol Privado que no serán incluidos en el "
                                  "archivo."),
                   MsgStyle::Information);
        }
        continue;
      }
      incluido_ = true;
      maxAdic_ = 0;
      const QString rutTxt = f.T("RUT");
      // Compared as text against the previous row, skipped rows included.
      segundo_ = !rutAnteriorTxt_.isNull() && rutTxt == rutAnteriorTxt_;
      rutAnteriorTxt_ = rutTxt;
      post_ = f.N("Finiquit") != 0;
      // A Law 21.227 row turns on the law line before the steps run; Trabajador can also turn it
      // on from a movement.
      if (f.N("T21227") > 0) {
        ley_ = kLey;
        ++res_.ley21227;
        Obs(QStringLiteral("Acogido a Ley 21.227, podría tener advertencias al cargar el archivo en Previred."));
      } else {
        ley_ = 0;
      }
      // A dropped employee is cleared and not counted as processed or as not added; rutAnterior_
      // keeps the earlier value.
      if (!Empleado(f)) {
        Reinicia();
        continue;
      }
      if (incluido_)
        Escribe(f, out);
      else
        ++res_.noAgregados;
      const double rutNum = PrevVal(L0()[1]);
      Reinicia();
      rutAnterior_ = rutNum;
      ++res_.procesados;
    }
    CloseRs(rs);
  } catch (const Fallo& e) {
    out.Descarta();
    res_.error = PrevMsgNoGenerado(nombre_, e.texto);
    MsgAviso(res_.error, MsgStyle::Exclamation);
    return;
  }
  // Only now is the file kept; a failed save leaves generado false.
  if (!out.Graba()) {
    res_.error = PrevMsgNoGenerado(QString(), out.Error());
    MsgAviso(res_.error, MsgStyle::Exclamation);
    return;
  }
  res_.generado = true;
  if (res_.ley21227 > 0)
    MsgAviso(QStringLiteral("ATENCIÓN\r\n\r\nDespués de cargar el archivo en Previred NO debe ingresar a ver el detalle de "
                            "cada trabajador, si lo hace, Previred lo toma como ingreso manual y modifica los valores de la "
                            "cotización de la AFP y SIS.\r\nPruebe a usar el link 'Total Nómina por Centro de Costo', en "
                            "la lista de las nóminas de Previred, para revisar lo cargado."),
             MsgStyle::Information);
  if (res_.noAgregados > 0)
    MsgAviso(QStringLiteral("No se agregaron ") + QString::number(res_.noAgregados) +
                 QStringLiteral(" registros, revise las observaciones."),
             MsgStyle::Exclamation);
  // Zero processed employees gives a notice instead of the path, although the empty file was
  // saved.
  if (res_.procesados == 0)
    MsgAviso(QStringLiteral("No hay información para generar el archivo.\r\nDebe emitir las liquidaciones de sueldo."), MsgStyle::Exclamation);
  else
    MsgAviso(QStringLiteral("El archivo para Previred ha sido generado en la siguiente ruta: \r\n\r\n") +
                 QDir::toNativeSeparators(res_.ruta),
             MsgStyle::Information);
}

}  // namespace

// Runs one whole generation and returns its record: path, error text, flags, counts and
// observations.
PrevResultado GenArchPrevired(const PrevSeleccion& sel) {
  PrevResultado res;
  Generador g(sel, res);
  g.Corre();
  return res;
}
