/*
 * Exports one tax year of payroll data as CSV for an external certificate program, then runs that
 * program's import assistant. RunVkCertWizard picks the export by tipo and writes the file through
 * PrevArchivo into the company's ImpRemu folder under the program's path. Only after a successful
 * write does it launch the assistant with the file name, the RUT and a code, waiting up to the
 * configured timeout. The writers read the current company (gIdEmpresa, gEmprRut) and leave
 * summary lines in VkExport's Meses and Ruts. They return 0 on success, 75 on file errors, -1 when
 * the year has no data, -2 for a missing UF and -3 for a failed query, discarding the unfinished
 * file in each failure.
 */
#include "VkCert.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <vector>

#include "AppState.h"
#include "Archivos.h"
#include "Conv.h"
#include "Db.h"
#include "DialogService.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "EnvUtil.h"
#include "ExecEspera.h"
#include "Fechas.h"
#include "Ini.h"
#include "KovEnv.h"
#include "Log.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PrevArchivo.h"
#include "RegFiles.h"
#include "Rut.h"
#include "Tasas.h"
#include "Topes.h"
#include "ValoresMes.h"

namespace {

// Yearly cap in UF for agreed deposits, used in the HAVING test of WriteDj1887Csv.
constexpr double kTopeDepConvUF = 900;
// The value is rounded to a whole number before the cast, so the cast never truncates a fraction.
QString Ent(double v) { return QString::number(static_cast<long long>(RedondeaDec(v, 0))); }

// The first column of a one-row sum (0 over no rows); false when the query failed.
bool Suma(const QString& sql, const QVariantList& v, double& s1, double* s2 = nullptr) {
  RsPtr rs = OpenRsParams(gDbConn, sql, v, true, QStringLiteral("VkCert"));
  if (!rs) return false;
  // s1 is overwritten even on an empty result. A caller's pre-filled value is therefore replaced
  // with 0 rather than kept.
  s1 = rs->Eof() ? 0 : FldVal(rs, 0).toDouble();
  if (s2) *s2 = rs->Eof() ? 0 : FldVal(rs, 1).toDouble();
  CloseRs(rs);
  return true;
}

// Builds the company's import folder (each level made when missing).
void ArmaCarpeta(VkExport& x) {
  // PathCsv is rebuilt from VKPath on each call, and mkpath creates every missing level.
  x.PathCsv = VkPathCsv(x.VKPath, gEmprRut);
  QDir().mkpath(x.PathCsv);
}

// Opens the file of the export; false after telling why.
bool AbreArchivo(PrevArchivo& f) {
  // The message is shown here, so callers only return their code.
  if (f.Abre()) return true;
  MsgAviso(f.Error(), MsgStyle::Exclamation);
  return false;
}

bool GrabaArchivoCert(PrevArchivo& f) {
  // This is the last step of each writer. A failure is reported the same way, and the writer
  // returns 75.
  if (f.Graba()) return true;
  MsgAviso(f.Error(), MsgStyle::Exclamation);
  return false;
}

// Gives the SqlEmplVisibles condition for employee alias alias, limited to its RolPrivado part, to
// be appended to a WHERE clause.
QString RolPrivado(const QString& alias) { return SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = alias}); }

}  // namespace

// cleanPath removes a trailing separator, so path() drops exactly one level from gAppPath.
QString VkCarpeta() { return QFileInfo(QDir::cleanPath(gAppPath)).path(); }

QString VkDbCert(const QString& vkPath, int anoTributario) {
  // Two-digit tax year: 2025 gives ZARID25.mdb.
  return vkPath + QStringLiteral("/PAR/ZARID") + QString::number(anoTributario % 100) + QStringLiteral(".mdb");
}

QString VkDbAdmin() { return VkCarpeta() + QStringLiteral("/PAR/BD_VK_admin.mdb"); }

// Always 8 characters: 1234567 gives 01234567, and right(8) keeps the last eight digits of a
// longer number.
QString VkRut8(long rut) { return QString::number(rut).rightJustified(8, QLatin1Char('0')).right(8); }

QString VkPathCsv(const QString& vkPath, long rut) {
  return vkPath + QStringLiteral("/RUTS/") + VkRut8(rut) + QStringLiteral("/ImpRemu");
}

QString VkAsistente(const QString& vkPath, int anoComercial) {
  // The assistant is named for the year after the commercial year, in two digits: 2024 gives
  // Wizard25Ext.exe.
  return vkPath + QStringLiteral("/Bin/Wizard") + QString::number((anoComercial + 1) % 100) + QStringLiteral("Ext.exe");
}

QString VkArgAsistente(const QString& csvFile, long rut, int codigo) {
  // The fields are separated by '|': the bare file name without its folder, the 8-digit RUT with
  // '-' and its check digit, then the code.
  return csvFile + QLatin1Char('|') + VkRut8(rut) + QLatin1Char('-') + RutDigito(rut) + QLatin1Char('|') +
         QString::number(codigo);
}

int VkTOut() {
  // Seconds come from key TOut of section WCert in gCfgFile, defaulting to 30. A negative value
  // gives 0, and so does text without a leading number.
  const QString v = ReadIniKey(gCfgFile, QStringLiteral("WCert"), QStringLiteral("TOut"), QStringLiteral("30")).trimmed();
  return std::max(0, static_cast<int>(zdrenv::ValNum(v)));
}

// ---------------------------------------------------------------- DJ 1887

int32_t WriteDj1887Csv(VkExport& x) {
  // The notice is shown on every run, before any file work.
  MsgAviso(QStringLiteral("Atención") + kCrLf +
               QStringLiteral("No se incluyen trabajadores en que: Sueldo Bruto + Renta No Grabada + Renta Exenta + "
                              "Cotizaciones Previsionales y Salud + Impto Único + Mayor Retención = Cero") +
               kCrLf + QStringLiteral("Ej: licencia médica todo el mes o suspensión total."),
           MsgStyle::Information);
  ArmaCarpeta(x);
  const int ano = x.Ano;
  // The file is named for the form and the two-digit year: 2024 gives 188724.csv.
  x.CsvFile = QStringLiteral("1887") + QString::number(ano % 100) + QStringLiteral(".csv");
  // Both summaries are cleared so they describe only this run. Ruts later collects the deposit
  // notice and the final path.
  x.Meses.clear();
  x.Ruts.clear();
  const QString ruta = x.PathCsv + QLatin1Char('/') + x.CsvFile;
  PrevArchivo f(ruta);
  if (!AbreArchivo(f)) return 75;

  const QString emp = StrNum(gIdEmpresa);
  const QString desde = StrNum(ano * 100L + 1), hasta = StrNum(ano * 100L + 12);
  // One filter serves all three queries: months 01 to 12 of the year, the company on both tables,
  // employees with NoLibroRemu=0, and the visibility condition.
  const QString cond = QStringLiteral(" WHERE r.AnoMes BETWEEN ") + desde + QStringLiteral(" AND ") + hasta +
                       QStringLiteral(" AND r.idEmpresa=") + emp + QStringLiteral(" AND e.idEmpresa=") + emp +
                       QStringLiteral(" AND e.NoLibroRemu=0") + RolPrivado(QStringLiteral("e"));
  // Without a salary of the year there is nothing to certify: said before
  // anything is written.
  RsPtr rc = OpenRs(gDbConn,
                    QStringLiteral("SELECT Count(*) AS N FROM (Resumen r INNER JOIN Empleados e ON r.idEmpl=e.idEmpl "
                                   "AND r.idEmpresa=e.idEmpresa) INNER JOIN Sueldos s ON r.idEmpresa=s.idEmpresa AND "
                                   "r.idEmpl=s.idEmpl AND r.AnoMes=s.AnoMes") +
                        cond,
                    true, QStringLiteral("VkCert"));
  // On a failed query the open file is discarded and -3 returned, with no message from this
  // function.
  if (!rc) {
    f.Descarta();
    return -3;
  }
  // n also sets the progress maximum below.
  const long n = rc->Eof() ? 0 : FldVal(rc, 0).toLongLong();
  CloseRs(rc);
  if (n == 0) {
    f.Descarta();
    MsgAviso(QStringLiteral("No se encontraron registros de sueldos para el año ") + StrNum(ano), MsgStyle::Exclamation);
    return -1;
  }

  // Agreed deposits above the year's cap (900 UF) go to the sworn
  // declaration by hand: the clerk is told whose they are.
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("e"), false);
  // Each month's deposit is divided by that month's UF, and months with a UF of 0 are left out of
  // the sum. HAVING keeps only employees whose yearly total exceeds the cap.
  RsPtr rd = OpenRs(gDbConn,
                    QStringLiteral("SELECT ") + nombre + QStringLiteral(" AS Nombre, e.Rut, Sum(r.DepConv/u.ValorUF) AS "
                                                                        "DepUF FROM (Resumen r INNER JOIN Empleados e ON "
                                                                        "r.idEmpl=e.idEmpl AND r.idEmpresa=e.idEmpresa) "
                                                                        "INNER JOIN UF u ON r.AnoMes=u.AnoMes") +
                        cond + QStringLiteral(" AND u.ValorUF > 0 GROUP BY ") + nombre +
                        QStringLiteral(", e.Rut HAVING Sum(r.DepConv/u.ValorUF) > ") + StrNum(long(kTopeDepConvUF)) +
                        QStringLiteral(" ORDER BY ") + nombre + QStringLiteral(", e.Rut"),
                    true, QStringLiteral("VkCert"));
  if (!rd) {
    f.Descarta();
    return -3;
  }
  QString lineas;
  int nDep = 0;
  for (; !rd->Eof(); rd->MoveNext()) {
    const long rut = RutTextoNumero(FldVal(rd, "Rut").toString());
    QString nom = FldVal(rd, "Nombre").toString().trimmed();
    // ';' becomes ':' so a name cannot add a field to the line.
    nom.replace(QLatin1Char(';'), QLatin1Char(':'));
    lineas += QStringLiteral("- ") + FmtNombrePropio(nom) + QStringLiteral(", Rut: ") + StrNum(rut) +
              QLatin1Char('-') + RutDigito(rut) + QStringLiteral(", Dep. Conv.: UF ") +
              FmtMontoPayroll(FldNum(rd, "DepUF"), 0) + QStringLiteral(".-") + kCrLf;
    ++nDep;
  }
  CloseRs(rd);
  // Ruts carries the full list for the caller, while the message gives only the count.
  if (nDep > 0) {
    x.Ruts = QStringLiteral("Los siguientes trabajadores tienen Depósitos Convenidos anuales que superan las 900 UF:") +
             kCrLf + lineas +
             QStringLiteral("Los montos que superan las 900 UF deben ser incluidos en forma manual en la DDJJ 1887.") +
             kCrLf;
    MsgAviso(QStringLiteral("Hay ") + StrNum(nDep) +
                 QStringLiteral(" trabajadores que tienen Depósitos Convenidos anuales que superan las 900 UF.") +
                 kCrLf +
                 QStringLiteral("Los montos exceden el tope deben ser incluidos en forma manual en el proceso de DDJJ "
                                "1887."),
             MsgStyle::Information);
  }

  // The progress counts the salary rows found above; the header row only
  // when the caller asks for the field names.
  if (x.BarraMax) x.BarraMax(static_cast<int>(n));
  if (x.Barra) x.Barra(0);
  // The header follows the row layout below: Renta Exenta from 2013 and Retenc 3% from 2021 are
  // added in both places, so the columns line up for every year.
  if (x.Nombres) {
    QStringList h{QStringLiteral("#Mes"), QStringLiteral("RUT"), QStringLiteral("Nombre"), QStringLiteral("TotTrib"),
                  QStringLiteral("NoGravada")};
    if (ano >= 2013) h << QStringLiteral("Renta Exenta");
    h << QStringLiteral("ImponPrev") << QStringLiteral("Cotiz Leg") << QStringLiteral("Impto")
      << QStringLiteral("MayorRet") << QStringLiteral("RebZona") << QStringLiteral("Leyes Sociales");
    if (ano >= 2021) h << QStringLiteral("Retenc 3%");
    h << QStringLiteral("Dato usuario") << QStringLiteral("N° Certif") << QStringLiteral("Horas")
      << QStringLiteral("Sucursal");
    f.EscribeCampos(h);
  }

  // One row per employee and month. The Law 21.227 movements come as the
  // lowest type of the month, so two movements never give two lines: the
  // month counts as a reduction (15) only when every movement is one.
  RsPtr rs = OpenRs(
      gDbConn,
      QStringLiteral("SELECT r.AnoMes, r.idEmpl, e.Rut, ") + nombre +
          QStringLiteral(
              " AS Nombre, e.Patronal, e.TipoTrab, s.HorasSem, s.MayorRet, h.SinImpto, r.TotTribut, r.TotNoTribut, "
              "r.BImponImpUnic, r.AsigFamiliar, r.CargasRetro, r.FVersion, r.ImponPrev, r.AFP, r.SegCes, r.Isapre, "
              "r.Impto, r.RebZona, r.Retenc3P, r.CotTPesado, r.APV, r.APVCEmpl, r.DepConv, r.SegAcc, r.SegCesEmpl, "
              "r.CotAcc21227, r.CotSCesEmpr21227, r.CotSisEmpr, r.CotSisEmpl, r.CotSIS21227, r.CotAfp21227, "
              "r.CotSCesTrab21227, r.CotSalud21227, d.RelTotTrib, d.RelAfp, d.RelSegCesEmpl, d.RelSalud, "
              "d.RelImptoCert, d.RelImpto, d.RelSisEmpl, d.RelSisEmpr, d.RelSegAcc, d.RelSegCesEmpr, d.RelRebZona, "
              "u.ValorUTM AS UTMRel, (SELECT Min(q.TipoMov) FROM QMov21227 q WHERE q.idEmpresa=r.idEmpresa AND "
              "q.idEmpl=r.idEmpl AND q.AnoMes=r.AnoMes) AS TipoMov"
              " FROM ((((Resumen r INNER JOIN Empleados e ON r.idEmpl=e.idEmpl AND r.idEmpresa=e.idEmpresa)"
              " INNER JOIN Sueldos s ON r.idEmpresa=s.idEmpresa AND r.idEmpl=s.idEmpl AND r.AnoMes=s.AnoMes)"
              " LEFT JOIN EmplHist h ON r.idEmpresa=h.idEmpresa AND r.idEmpl=h.idEmpl AND r.AnoMes=h.AnoMes)"
              " LEFT JOIN QLastReliq d ON r.idEmpresa=d.idEmpresa AND r.idEmpl=d.idEmpl AND r.AnoMes=d.AnoMes)"
              " LEFT JOIN UF u ON d.AnoMesRel=u.AnoMes") +
          cond + QStringLiteral(" ORDER BY r.AnoMes, ") + nombre + QStringLiteral(", e.Rut"),
      true, QStringLiteral("VkCert"));
  // The main query is ordered by month, then by name and RUT, so each month's rows are contiguous.
  // The QLastReliq row and the UF of its AnoMesRel are optional through the LEFT JOINs.
  if (!rs) {
    f.Descarta();
    return -3;
  }
  // Worker's voluntary savings of regime 2 for one employee-month, in pesos.
  const QString sqlApv = QStringLiteral(
      "SELECT Sum(ValorAPVPs) FROM APVEmp WHERE idEmpresa=? AND idEmpl=? AND AnoMes=? AND idRegimen=2");
  const QString sqlApvc = QStringLiteral(
      "SELECT Sum(ValorPsEmpleado), Sum(ValorPsEmpresa) FROM APVCEmp WHERE idEmpresa=? AND idEmpl=? AND AnoMes=? AND "
      "idRegimen=2");
  // Agreed deposits of every regime for one employee-month.
  const QString sqlDep =
      QStringLiteral("SELECT Sum(ValorDepConvPs) FROM APVEmp WHERE idEmpresa=? AND idEmpl=? AND AnoMes=?");
  // res holds the first error, and each break sets mesAnt to 0. nMes counts the rows written in
  // the current month, noIncl the rows left out as empty, and avance the rows read.
  int32_t res = 0;
  long mesAnt = 0, nMes = 0, noIncl = 0, avance = 0;
  double uf = 0, utm = 0;
  auto lineaMes = [&] {
    // Adds the closing count of the month in mesAnt, labelled with the first three characters of
    // FmtAnoMes(mesAnt, 0).
    x.Meses << FmtAnoMes(mesAnt, 0).left(3) + QLatin1Char('\t') + StrNum(nMes);
  };
  // Read once for the whole run.
  const bool sisPat = gEmprOpciones.NoDescSisPat;
  for (; !rs->Eof(); rs->MoveNext()) {
    const long am = FldVal(rs, "AnoMes").toLongLong();
    // Each change of month closes the previous month's count and loads the new month's UF and UTM
    // once.
    if (am != mesAnt) {
      if (mesAnt != 0) lineaMes();
      uf = ValorUFMes(static_cast<int32_t>(am), 0);
      // Both the month's UF and the one asked for with -1, which the message calls the previous
      // month, must exist. Either being negative stops the run with -2.
      if (uf < 0 || ValorUFMes(static_cast<int32_t>(am), -1) < 0) {
        MsgAviso(QStringLiteral("Falta la UF  para el mes ") + FmtAnoMes(am, 0) + QStringLiteral(" y/o el anterior."),
                 MsgStyle::Exclamation);
        res = -2;
        mesAnt = 0;
        break;
      }
      // utm converts a reliquidated tax difference below.
      utm = ValorUTMMes(static_cast<int32_t>(am), 0);
      mesAnt = am;
      nMes = 0;
    }
    const long idEmpl = FldVal(rs, "idEmpl").toLongLong();
    const QVariantList k{V(gIdEmpresa), V(idEmpl), V(am)};
    // A positive reliquidated taxable total makes this row use the reliquidation columns.
    const bool reliq = FldNum(rs, "RelTotTrib") > 0;
    // Voluntary savings: those of regime 2 lower the tax base up to 50 UF.
    double apvB = FldNum(rs, "APV"), apvcW = FldNum(rs, "APVCEmpl"), apvcE = 0, dep = FldNum(rs, "DepConv");
    bool ok = true;
    // The summary columns only show whether an amount exists. When it does, the amount is re-read
    // from the detail tables, and a missing detail row turns it into 0. The && chain skips the
    // remaining queries after a failure.
    if (apvB > 0) ok = ok && Suma(sqlApv, k, apvB);
    if (apvcW > 0) ok = ok && Suma(sqlApvc, k, apvcW, &apvcE);
    if (dep > 0) ok = ok && Suma(sqlDep, k, dep);
    if (!ok) {
      res = -3;
      mesAnt = 0;
      break;
    }
    // The worker's regime-2 savings are deductible up to 50 UF, truncated to whole pesos. For
    // example, 60 000 + 30 000 with a UF of 37 000 gives a cap of 1 850 000, so 90 000 is
    // deducted.
    const double apvDed = std::trunc(std::min(apvB + apvcW, 50 * uf));
    double prev, salud, tax, employer, zona;
    if (reliq) {
      prev = FldNum(rs, "RelAfp") + FldNum(rs, "RelSegCesEmpl");
      salud = FldNum(rs, "RelSalud");
      // A stored certified tax is used as it is. Otherwise the tax difference is carried in UTM to
      // the reliquidation month: 10 000 / 60 000 rounds to 0.17, and with a UTMRel of 62 000 that
      // adds 10 540 to Impto.
      if (!FldNulo(rs, "RelImptoCert"))
        tax = FldNum(rs, "RelImptoCert");
      else
        tax = FldNum(rs, "Impto") +
              RedondeaDec(
                  FldNum(rs, "UTMRel") * RedondeaDec((FldNum(rs, "RelImpto") - FldNum(rs, "Impto")) / utm, 2),
                  0);
      employer = FldNum(rs, "RelSisEmpl") + FldNum(rs, "RelSisEmpr") + FldNum(rs, "RelSegAcc") +
                 FldNum(rs, "RelSegCesEmpr");
      zona = FldNum(rs, "RelRebZona");
    } else {
      prev = FldNum(rs, "AFP") + FldNum(rs, "SegCes");
      salud = FldNum(rs, "Isapre");
      tax = FldNum(rs, "Impto");
      employer = FldNum(rs, "SegAcc") + FldNum(rs, "SegCesEmpl") + FldNum(rs, "CotAcc21227") +
                 FldNum(rs, "CotSCesEmpr21227");
      // SIS contributions count toward the employer column when the employee's Patronal is 0 or
      // the company option NoDescSisPat is set.
      if (FldNum(rs, "Patronal") == 0 || sisPat)
        employer += FldNum(rs, "CotSisEmpr") + FldNum(rs, "CotSisEmpl") + FldNum(rs, "CotSIS21227");
      const double afp21227 = FldNum(rs, "CotAfp21227") + FldNum(rs, "CotSCesTrab21227"),
                   salud21227 = FldNum(rs, "CotSalud21227");
      // TipoMov holds the lowest type of the month. Only 15 moves the Law 21.227 worker shares
      // into the pension and health amounts, and any other value adds them to the employer column.
      if (FldNum(rs, "TipoMov") == 15) {
        prev += afp21227;
        salud += salud21227;
      } else {
        employer += afp21227 + salud21227;
      }
      zona = FldNum(rs, "RebZona");
    }
    // Only the health amount up to the month's TopeSalud7Pesos enters the legal contributions
    // column.
    const double salud7 = std::min(salud, static_cast<double>(TopeSalud7Pesos(static_cast<int32_t>(am))));
    // The employer column also takes the employer's collective savings, the agreed deposits and
    // the savings above the deduction. For example, APV of 2 000 000 against a cap of 1 850 000
    // adds 150 000 here.
    employer += apvcE + dep + (apvB + apvcW - apvDed);

    const double totTrib = reliq ? FldNum(rs, "RelTotTrib") : FldNum(rs, "TotTribut");
    double noGrav = FldNum(rs, "TotNoTribut");
    // In a month with SinImpto set, the single-tax base also counts as not taxed.
    if (FldNum(rs, "SinImpto") != 0) noGrav += FldNum(rs, "BImponImpUnic");
    // Rows whose FVersion is above 44119 also count the family allowance and its back payments as
    // not taxed.
    if (FldNum(rs, "FVersion") > 44119) noGrav += FldNum(rs, "AsigFamiliar") + FldNum(rs, "CargasRetro");
    const double mayorRet = FldNum(rs, "MayorRet");
    const double rutN = FldVal(rs, "Rut").toString().trimmed().toDouble();
    QString nom = FldVal(rs, "Nombre").toString().trimmed();
    nom.replace(QLatin1Char(';'), QLatin1Char(':'));
    // The month is written as its number alone: 202403 gives 3.
    QStringList c{StrNum(am % 100), QString::number(static_cast<long long>(rutN)) + QLatin1Char('-') + RutDigito(rutN),
                  nom, Ent(totTrib), Ent(noGrav)};
    if (ano >= 2013) c << QStringLiteral("0");
    // Cotiz Leg is the sum of pension, capped health, the savings deduction and the heavy-work
    // contribution.
    c << Ent(FldNum(rs, "ImponPrev")) << Ent(prev + salud7 + apvDed + FldNum(rs, "CotTPesado")) << Ent(tax)
      << Ent(mayorRet) << Ent(zona) << Ent(employer);
    if (ano >= 2021) c << Ent(FldNum(rs, "Retenc3P"));
    // Dato usuario and Sucursal are written empty, N° Certif as "0", and Horas as the letter from
    // LetraJornada.
    c << QString() << QStringLiteral("0")
      << LetraJornada(FldNum(rs, "TipoTrab"), FldNum(rs, "HorasSem"), static_cast<int32_t>(am))
      << QString();
    // The beep only signals a non-positive taxable total; the row may still be written through
    // another amount.
    if (totTrib <= 0) Dialogs().beep(0);
    // A row is written when any listed amount reaches 1 (above 0 for pension, health and higher
    // retention). Other rows are counted in noIncl, matching the notice shown at the start.
    if (totTrib >= 1 || noGrav >= 1 || prev > 0 || salud7 > 0 || tax >= 1 || mayorRet > 0) {
      // A failed write sets 75, and the file is discarded after the loop.
      if (!f.EscribeCampos(c)) {
        MsgAviso(f.Error(), MsgStyle::Exclamation);
        res = 75;
        mesAnt = 0;
        break;
      }
      ++nMes;
    } else {
      ++noIncl;
    }
    // Progress advances for every row read, whether written or not. processEvents repaints the
    // window while user input waits.
    if (x.Barra) x.Barra(static_cast<int>(++avance));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  CloseRs(rs);
  // Any error discards the unfinished file before returning its code.
  if (res != 0) {
    f.Descarta();
    return res;
  }
  // Closes the last month's count and adds the form-and-year total line. This is skipped when no
  // row was read.
  if (mesAnt != 0) {
    lineaMes();
    x.Meses << QStringLiteral("---------\t1887\t") + StrNum(ano);
  }
  if (noIncl > 0) x.Meses << QStringLiteral("No incluidos\t") + StrNum(noIncl);
  // The file is kept only if Graba succeeds; otherwise 75 is returned.
  if (!GrabaArchivoCert(f)) return 75;
  // Ruts ends with the full path of the file written.
  x.Ruts += QStringLiteral("Se generó el archivo ") + ruta + kCrLf;
  return 0;
}

// ---------------------------------------------------------------- branches

namespace {
// One entry per branch: its data from the first row that names it, and n, the employees counted in
// it.
struct SucursalCsvRec {
  long idSucursal = 0;
  int Tipo = 0;
  long CodComuna = 0;
  QString RolAvaluo, RolPatente;
  long n = 0;
};
}  // namespace

int32_t WriteSucursalesCsv(VkExport& x) {
  ArmaCarpeta(x);
  const int ano = x.Ano;
  x.CsvFile = QStringLiteral("1802") + QString::number(ano % 100) + QStringLiteral(".csv");
  const QString ruta = x.PathCsv + QLatin1Char('/') + x.CsvFile;
  PrevArchivo f(ruta);
  if (!AbreArchivo(f)) return 75;
  // Each row is one employee in one branch, with N months and his last month. The ordering makes
  // an employee's first row the branch where he spent most months, with ties going to the latest
  // month.
  QString sql = QStringLiteral(
                    "SELECT c.CodComuna, suc.Tipo, s.idSucursal, suc.RolAvaluo, suc.RolPatente, s.idEmpl, Count(*) AS N, "
                    "Max(s.AnoMes) AS AnoMes FROM (Sueldos s INNER JOIN Sucursales suc ON s.idEmpresa=suc.idEmpresa AND "
                    "s.idSucursal=suc.idSucursal) INNER JOIN Comunas c ON suc.CodComuna=c.CodComuna WHERE s.idEmpresa=") +
                StrNum(gIdEmpresa) + QStringLiteral(" AND s.AnoMes BETWEEN ") + StrNum(ano * 100L + 1) +
                QStringLiteral(" AND ") + StrNum(ano * 100L + 12) + QStringLiteral(" AND s.idSucursal > 0");
  // The visibility condition applies to the cost centre of Sueldos (alias s).
  sql += SqlEmplVisibles({.partes = Visible::CCostos, .ccosto = QStringLiteral("s")});
  sql += QStringLiteral(
      " GROUP BY c.CodComuna, suc.Tipo, s.idSucursal, suc.RolAvaluo, suc.RolPatente, s.idEmpl"
      " ORDER BY s.idEmpl, Count(*) DESC, Max(s.AnoMes) DESC");
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("VkCert"));
  if (!rs) {
    f.Descarta();
    return -3;
  }
  // Entries keep their order of first appearance and are found by linear search on idSucursal.
  std::vector<SucursalCsvRec> tally;
  long emplAnt = -1;
  bool hayFilas = false;
  for (; !rs->Eof(); rs->MoveNext()) {
    hayFilas = true;
    const long idEmpl = FldVal(rs, "idEmpl").toLongLong();
    if (idEmpl == emplAnt) continue;  // counted in the branch of his first row
    emplAnt = idEmpl;
    const long idSuc = FldVal(rs, "idSucursal").toLongLong();
    // A branch already in the tally only gets one more employee.
    auto it = std::find_if(tally.begin(), tally.end(), [idSuc](const SucursalCsvRec& e) { return e.idSucursal == idSuc; });
    if (it != tally.end()) {
      ++it->n;
      continue;
    }
    SucursalCsvRec e;
    e.idSucursal = idSuc;
    e.Tipo = FldVal(rs, "Tipo").toInt();
    e.CodComuna = FldVal(rs, "CodComuna").toLongLong();
    e.RolAvaluo = FldVal(rs, "RolAvaluo").toString();
    e.RolPatente = FldVal(rs, "RolPatente").toString();
    e.n = 1;
    tally.push_back(e);
  }
  CloseRs(rs);
  // With no rows the file is discarded and -1 is returned after the message.
  if (!hayFilas) {
    f.Descarta();
    MsgAviso(QStringLiteral("No se encontraron registros de sueldos con sucursales para el año ") + StrNum(ano),
             MsgStyle::Exclamation);
    return -1;
  }
  if (x.Nombres)
    f.EscribeCampos({QStringLiteral("#Tipo"), QStringLiteral("CodComuna"), QStringLiteral("RolAvaluo"),
                     QStringLiteral("RolPatente"), QStringLiteral("nTrabajadores")});
  // The comuna is padded to 5 digits and the count to 7: 3 employees give 0000003.
  for (const SucursalCsvRec& e : tally)
    f.EscribeCampos({StrNum(e.Tipo), QString::number(e.CodComuna).rightJustified(5, QLatin1Char('0')), e.RolAvaluo,
                     e.RolPatente, QString::number(e.n).rightJustified(7, QLatin1Char('0'))});
  if (!GrabaArchivoCert(f)) return 75;
  // The summary line is "1802", the year and the number of branches, separated by tabs.
  x.Meses << QStringLiteral("1802\t") + StrNum(ano) + QLatin1Char('\t') + StrNum(static_cast<long>(tally.size()));
  return 0;
}

// ---------------------------------------------------------------- assistant

void RunVkCertWizard(VkExport& x, int16_t tipo) {
  // Nothing runs without the program's folder.
  if (x.VKPath.isEmpty()) return;
  int codigo = 0;
  // Each export must return 0 before the assistant runs, and the code passed tells the assistant
  // which file it gets. Any other tipo writes no file and passes code 0.
  if (tipo == VkDj1887) {
    if (WriteDj1887Csv(x) != 0) return;
    codigo = 1;
  } else if (tipo == VkSucursales) {
    if (WriteSucursalesCsv(x) != 0) return;
    codigo = 76;
  }
  // The assistant is chosen by x.Ano, read as the commercial year.
  const QString prog = VkAsistente(x.VKPath, x.Ano);
  // If the program is missing, the message still gives the path of the file generated.
  if (!ExisteArchivo(prog)) {
    MsgAviso(QStringLiteral("Atención") + kCrLf +
                 QStringLiteral("No se encontró el programa importador de VK-Certificados que debería ser") + kCrLf +
                 prog + kCrLf + kCrLf + QStringLiteral("No se realizó la importación, pero se generó el archivo ") +
                 x.PathCsv + QLatin1Char('/') + x.CsvFile,
             MsgStyle::Exclamation);
    return;
  }
  const int tout = VkTOut();
  const QString arg = VkArgAsistente(x.CsvFile, gEmprRut, codigo);
  const QString cmd = prog + QLatin1Char(' ') + arg;
  // The timeout is passed in milliseconds: 30 seconds gives 30000.
  const ExecFin fin = ExecCmdEspera(prog, {arg}, tout * 1000L);
  // Rc is logged and shown plus 1000, so an Rc of 0 is logged as 1000.
  WriteLogMes(QStringLiteral("Export VK: Cmd: [") + cmd + QStringLiteral("], TOut=") + StrNum(tout) +
              QStringLiteral("[s], Rc=") + StrNum(fin.Rc + 1000));
  // A nonzero Rc stops here. The exit code and the timeout are checked only when Rc is 0.
  if (fin.Rc != 0) {
    MsgAviso(QStringLiteral("Error ") + StrNum(fin.Rc + 1000) + QStringLiteral(" en la comunicación con RA Vavudivurare.") +
                 kCrLf + cmd,
             MsgStyle::Exclamation);
    return;
  }
  // An assistant that finished with a nonzero code is reported, and one still running after tout
  // seconds is reported as such. A clean exit shows nothing.
  if (fin.Termino && fin.Codigo != 0) {
    WriteLogMes(QStringLiteral("Export VK: el asistente terminó con el código ") + StrNum(fin.Codigo));
    MsgAviso(QStringLiteral("El asistente de importación de RA Vavudivurare terminó con el código ") +
                 StrNum(fin.Codigo) + QStringLiteral("; revise la importación.") + kCrLf + cmd,
             MsgStyle::Exclamation);
  } else if (fin.TiempoAgotado) {
    WriteLogMes(QStringLiteral("Export VK: el asistente sigue en ejecución después de ") + StrNum(tout) +
                QStringLiteral("[s]"));
    MsgAviso(QStringLiteral("El asistente de importación de RA Vavudivurare sigue en ejecución después de ") +
                 StrNum(tout) + QStringLiteral(" segundos; revise la importación cuando termine.") + kCrLf + cmd,
             MsgStyle::Exclamation);
  }
}
