// The checks that run before a payslip is computed, shown, printed or paid:
// the month's legal values and the data of each employee.
#include <QCoreApplication>
#include <QRegularExpression>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "BorraLiq.h"
#include "ClsCombo.h"
#include "Controls.h"
#include "Db.h"
#include "DiasTrab.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FrmEmitirLiq.h"
#include "Impuestos.h"
#include "Log.h"
#include "Msg.h"
#include "Numeros.h"
#include "RegLiqEmpl.h"
#include "Tasas.h"

namespace {
// The first field of the first row, or def when there is none.
double Contar(const QString& sql, double def = 0) {
  RsPtr rs = OpenRs(gDbConn, sql);
  double n = def;
  if (rs && !rs->Eof()) n = FldVal(rs, 0).toDouble();
  if (rs) CloseRs(rs);
  return n;
}

// Bound values of the per-employee checks (run for every employee of a run:
// prepared once).
QVariant Emp() { return QVariant::fromValue<qlonglong>(gIdEmpresa); }
QVariant Mes(long v) { return QVariant::fromValue<qlonglong>(v); }
}  // namespace

bool FrmEmitirLiq::VaidaDatosGen() {
  if (LsEmpl()->ListCount() == 0 || LsEmpl()->ListIndex() < 0) return false;
  QCoreApplication::processEvents();
  const long anoMes = gRegLiqEmpl.AnoMes;
  long primero = 0, ultimo = 0;
  MesIniFin(DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), 1), primero, ultimo);
  const QString periodo = FmtMesAnoFecha(primero, 0);
  bool ok = true;

  // The month's row is found by its key; a row that lacks one of the three
  // values fails as a missing row does, and the other checks still run.
  {
    RsPtr rs = OpenRs(gDbConn, "SELECT ValorUF, ValorUTM, IMM FROM UF WHERE AnoMes=" + StrNum(anoMes));
    bool bien = false;
    if (rs && !rs->Eof())
      bien = FldVal(rs, "ValorUTM").toDouble() > 1 && FldVal(rs, "ValorUF").toDouble() > 1 &&
             FldVal(rs, "IMM").toDouble() > 1;
    if (rs) CloseRs(rs);
    if (!bien) {
      const QString m = "Falta el valor de la UF, de la UTM o el IMM del mes " + periodo;
      WriteLogMes("VaidaDatosGen: " + m);
      MsgAviso(m, MsgStyle::Exclamation);
      ok = false;
    }
  }
  if (Contar("SELECT Count(*) as N FROM ComisAFP WHERE AnoMes=" + StrNum(anoMes)) == 0) {
    MsgAviso("Faltan valores en Comisión AFP para " + periodo, MsgStyle::Exclamation);
    return false;
  }
  // A month whose values came with the database has its UTM but no brackets yet.
  AseguraImpuestosMes(static_cast<int32_t>(anoMes));
  if (Contar("SELECT Count(*) as N FROM Impuestos WHERE AnoMes = " + StrNum(anoMes)) < 1) {
    const QString m = "Faltan datos para Impuesto para " + periodo;
    WriteLogMes("VaidaDatosGen: " + m);
    MsgAviso(m, MsgStyle::Exclamation);
    return false;
  }
  if (gRegAnoMesEmpr.AsigFamPorTramo &&
      Contar("SELECT Count(*) as N FROM Sueldos WHERE idEmpresa=" + StrNum(gIdEmpresa) + " AND AnoMes = " + StrNum(anoMes) +
             " And TramoAsigFam >0") > 0 &&
      Contar("SELECT Count(*) as N FROM TramosAsigFam WHERE AnoMes = " + StrNum(anoMes)) < 4) {
    MsgAviso("Faltan los tramos de Asignación Familiar para " + periodo, MsgStyle::Exclamation);
    return false;
  }
  if (gRegAnoMesEmpr.PorcSeguro <= 0 &&
      Contar("SELECT Count(*) as N FROM Sueldos as s INNER JOIN Empleados as e ON s.idEmpresa=e.idEmpresa and "
             "s.idEmpl=e.idEmpl WHERE s.idEmpresa=" +
             StrNum(gIdEmpresa) + " AND s.AnoMes = " + StrNum(anoMes) + " And (e.Patronal = 0 OR e.SegAccPat <> 0)") >= 1) {
    MsgAviso("Falta el porcentaje del Seguro de Accidentes para " + periodo, MsgStyle::Exclamation);
    return false;
  }
  return ok;
}

bool FrmEmitirLiq::ValidaDatosEmpl(long idEmpl, const QString& label, bool conAlertas) {
  if (!AlertasGenMostradas) {
    ShowAlertasEmpl(0);
    AlertasGenMostradas = true;
  }
  RegLiqEmpl& r = gRegLiqEmpl;
  const long anoMes = r.AnoMes;
  long idIsapre = 0;
  int regimen = 0;
  {
    RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT idIsapre, Regimen, Nacional, FTermino FROM Empleados WHERE idEmpl=? "
                                                    "And idEmpresa=?"),
                            {r.idEmpl, Emp()});
    if (rs && !rs->Eof()) {
      idIsapre = FldVal(rs, "idIsapre").toLongLong();
      regimen = FldVal(rs, "Regimen").toInt();
      r.FTermino = static_cast<int32_t>(FldVal(rs, "FTermino").toDouble());
    } else {
      r.FTermino = 0;
    }
    if (rs) CloseRs(rs);
  }
  r.Vigente = r.FTermino <= 0 || AnoMesDeFecha(r.FTermino) >= anoMes;
  bool res = true;
  if (!Reliq()) {
    RsPtr rs = OpenRsParams(gDbConn, QStringLiteral("SELECT SueldoBase FROM Sueldos WHERE idEmpresa=? And idEmpl=? AND AnoMes=?"),
                            {Emp(), r.idEmpl, Mes(anoMes)});
    bool falta = true;
    if (rs && !rs->Eof()) {
      const double sb = FldVal(rs, "SueldoBase").toDouble();
      falta = sb <= 0 && !EsMarcaMenos1o2(sb);
    }
    if (rs) CloseRs(rs);
    if (r.Vigente && falta) {
      const auto* mes = findChild<ComboBox*>(QStringLiteral("cb_Mes"));
      const auto* ano = findChild<ComboBox*>(QStringLiteral("cb_Ano"));
      MsgAviso("No hay Sueldo Base para " + label + " del período " + (mes ? mes->Text() : QString()) + "-" +
                   (ano ? ano->Text() : QString()),
               MsgStyle::Exclamation);
      return false;
    }
    if (regimen == 0 && idIsapre >= 1) {
      RsPtr hs = OpenRsParams(gDbConn,
                              QStringLiteral("SELECT idIsapre, ValorUF FROM IsapreEmp WHERE idEmpresa=? And idEmpl=? AND AnoMes=?"),
                              {Emp(), Mes(idEmpl), Mes(anoMes)});
      const bool hay = hs && !hs->Eof();
      const long isapreMes = hay ? FldVal(hs, "idIsapre").toLongLong() : 0;
      if (hs) CloseRs(hs);
      const QString falta = "Falta ingresar el valor de la imposición de salud del empleado " + label +
                            " para el período " + FmtAnoMes(anoMes, 0);
      if (!hay && idIsapre != 1) {
        WriteLogMes("ValidaDatosEmpl: " + falta);
        MsgAviso(falta, MsgStyle::Exclamation);
        return false;
      }
      if (!hay) {
        // The public fund's row is added for the employee, but never into a
        // closed month the closed-month guard keeps.
        if (ChkMesCerradoEmpr(gIdEmpresa, anoMes, false)) {
          const QString m = falta + kCrLf + "El mes está cerrado: no se agregó la imposición de FONASA.";
          WriteLogMes("ValidaDatosEmpl: " + QString(m).replace(kCrLf, QStringLiteral(" ")));
          MsgAviso(m, MsgStyle::Exclamation);
          return false;
        }
        if (ExecSql(gDbConn, "INSERT INTO IsapreEmp (AnoMes,idEmpl,idIsapre,ValorUf,idEmpresa) VALUES (" + StrNum(anoMes) +
                                 "," + StrNum(idEmpl) + ",1,0," + StrNum(gIdEmpresa) + ")") < 0)
          return false;
        MsgAviso("Se agregó la Imposición de FONASA del empleado " + label + kCrLf + "para el período " +
                     FmtAnoMes(anoMes, 0),
                 MsgStyle::Information);
      } else if (anoMes >= gAnoMesActual && isapreMes != idIsapre) {
        MsgAviso("La institución de salud de " + QString(label).replace('\t', ' ') +
                     " no corresponde a la seleccionada para el período " + FmtAnoMes(anoMes, 0),
                 MsgStyle::Information);
        res = false;
      }
    }
  }
  if (conAlertas) ShowAlertasEmpl(idEmpl);
  return res;
}

void FrmEmitirLiq::ShowAlertasEmpl(long idEmpl) {
  RsPtr rs = OpenRsParams(gDbConn,
                          QStringLiteral("SELECT idAlerta, Mensaje FROM Alertas WHERE idEmpresa=? And AnoMes=? And idEmpl=? "
                                         "ORDER BY idAlerta"),
                          {Emp(), gRegLiqEmpl.AnoMes, Mes(idEmpl)});
  QStringList msgs;
  if (rs) {
    while (!rs->Eof()) {
      QString m = FldVal(rs, "Mensaje").toString();
      m.replace(QRegularExpression(QStringLiteral("\\\\n"), QRegularExpression::CaseInsensitiveOption), kCrLf);
      msgs << m;
      rs->MoveNext();
    }
    CloseRs(rs);
  }
  if (msgs.isEmpty()) return;
  const QString titulo = idEmpl != 0 ? "Alertas para " + gRegLiqEmpl.Nombre + ":" : QStringLiteral("Alertas para (todos):");
  MsgAviso(titulo + kCrLf + kCrLf + msgs.join(kCrLf), MsgStyle::Information);
}
