/*
 * Builds the Previred file of the month's reliquidation differences. After checking that the month
 * has reliquidations with FijoMes above zero and reading its compensation fund and mutual into a
 * CtxReliq, it runs one query with one row per reliquidation and walks it once. LeeFilaReliq
 * copies each row into a FilaReliq, and LlenaLineaReliq fills a 105-field line from it, rebuilding
 * the taxable base from the contribution differences. Rows without a history record or rejected by
 * LlenaLineaReliq are counted and explained in the observations. The output is kept with Graba
 * only when at least one line was written and no failure stopped the loop; otherwise it is
 * discarded.
 */
#include "GenReliqGratif.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "Chequeos.h"
#include "Db.h"
#include "EmplSel.h"
#include "EmprActual.h"
#include "EnvUtil.h"
#include "Fechas.h"
#include "Msg.h"
#include "Nombres.h"
#include "Numeros.h"
#include "PrevArchivo.h"
#include "PrevFila.h"
#include "RegFiles.h"
#include "Rut.h"
#include "Tasas.h"
#include "ValoresMes.h"

namespace {

// Rounded to a whole number, halves away from zero.
QString Redondo(double v) { return PrevNumTxt(RedondeaDec(v, 0)); }

// Whole number, halves to the even neighbour.
long Par(double v) { return static_cast<long>(std::nearbyint(v)); }

// Turns a yyyymm value into month then year: 202403 gives "03" and "2024", so "032024".
QString MesAno(long anoMes) {
  return QStringLiteral("%1%2").arg(anoMes % 100, 2, 10, QLatin1Char('0')).arg(anoMes / 100);
}

// Employees can come back once per reliquidation, ordered by RUT, so rows of one RUT are adjacent.
// EmplHist is a LEFT JOIN, so employees without a history row for the month still arrive and the
// caller rejects them. Only rows in the payroll book with FijoMes above zero and at least one
// positive difference are returned. The cost-centre filter goes in after the fixed conditions and
// before ORDER BY.
QString SqlReliq(long anoMes, const QString& filtroCCosto) {
  const QString id = QString::number(gIdEmpresa), mes = QString::number(anoMes);
  return QStringLiteral("SELECT Sueldos.IdEmpl, Empleados.RUT, Empleados.ApPaterno, Empleados.ApMaterno, "
                        "Empleados.Nombres, Empleados.Sexo, Empleados.Nacional, Empleados.RolPrivado, ") +
         SqlNombreEmpl(true, QStringLiteral("Empleados"), false) +
         QStringLiteral(
             ", r.Regimen, Empleados.FNacim, r.Pensionado, eh.IdEmpl as EhIdEmpl, eh.IdAFP, eh.IdExCajaReg, "
             "Empleados.PorcRegAnt, Sueldos.DiasMensuales"
             ", ExCajasReg.CodPrevired as CodExCajaReg"
             ", AFP.AFP, AFP.CodPrevired as CodAFP, eh.Patronal, eh.OptSegCes"
             ", IsapreEmp.IdIsapre, Isapres.CodPrevired as CodIsapre, IsapreEmp.NumContrato as NumContIsapre"
             ", Rel.AnoMesInicio, Rel.AnoMesTermino, Rel.DifAFP, Rel.DifIsapre, Rel.DifSegCesEmpr, Rel.DifSegCesEmpl, "
             "Rel.DifSegAcc, Rel.DifSISEmpr, Rel.DifCCAF"
             ", ComisAFP.Comision as ComAFP, ComisAFP.ComPens, ComisAFP.ComSIS"
             ", ame.PorcSeguro, ame.PorcCaja"
             ", CCostos.CCosto"
             ", AFPRec.CodPrevired as CodAFPRec, AFPRec.AFP as AFPRec"
             ", eh.SegAccPat, eh.SubTrabJoven"
             " FROM Sueldos INNER JOIN Resumen as r ON Sueldos.IdEmpresa = r.IdEmpresa AND Sueldos.IdEmpl = r.IdEmpl "
             "And Sueldos.AnoMes = r.AnoMes"
             " INNER JOIN Reliquidacion as Rel ON r.IdEmpresa = Rel.IdEmpresa AND r.IdEmpl = Rel.IdEmpl And r.AnoMes = "
             "Rel.AnoMes"
             " INNER JOIN Empleados ON Sueldos.IdEmpresa=Empleados.IdEmpresa AND Sueldos.IdEmpl=Empleados.IdEmpl"
             " LEFT JOIN ") +
         SqlIsapreEmpMes(anoMes) +
         QStringLiteral(
             " ON Sueldos.IdEmpresa=IsapreEmp.IdEmpresa AND Sueldos.IdEmpl=IsapreEmp.IdEmpl AND "
             "Sueldos.AnoMes=IsapreEmp.AnoMes"
             " LEFT JOIN Isapres ON IsapreEmp.IdIsapre = Isapres.IdIsapre"
             " LEFT JOIN EmplHist as eh ON Sueldos.IdEmpresa=eh.IdEmpresa And Sueldos.AnoMes=eh.AnoMes And "
             "Sueldos.IdEmpl=eh.IdEmpl"
             " LEFT JOIN AnoMesEmpr as ame ON ame.IdEmpresa=Sueldos.IdEmpresa And ame.AnoMes=Sueldos.AnoMes"
             " LEFT JOIN AFP ON eh.IdAFP = AFP.IdAFP"
             " LEFT JOIN AFP as AFPRec ON Empleados.IdAFPRecSegCes = AFPRec.IdAFP"
             " LEFT JOIN CCostos ON CCostos.IdEmpresa = Sueldos.IdEmpresa And CCostos.IdCCosto = Sueldos.IdCCosto"
             " LEFT JOIN ExCajasReg ON ExCajasReg.IdExCajaReg = eh.IdExCajaReg"
             " LEFT JOIN ComisAFP ON eh.IdAFP=ComisAFP.idAFP And eh.AnoMes=ComisAFP.AnoMes"
             " WHERE Empleados.IdEmpresa = ") +
         id + QStringLiteral(" AND Sueldos.IdEmpresa = ") + id + QStringLiteral(" AND Sueldos.AnoMes = ") + mes +
         QStringLiteral(" AND r.IdEmpresa = ") + id + QStringLiteral(" AND r.AnoMes = ") + mes +
         QStringLiteral(" AND Empleados.NoLibroRemu = 0 AND Rel.FijoMes > 0"
                        " AND (eh.IdEmpl IS NULL OR eh.Finiquit = 0)"
                        " AND (Rel.DifAFP>0 OR Rel.DifIsapre>0 OR Rel.DifSegCesEmpr>0 OR Rel.DifSegCesEmpl>0 OR "
                        "Rel.DifSegAcc>0 OR Rel.DifSISEmpr>0 OR Rel.DifRetenc3P>0)") +
         filtroCCosto +
         QStringLiteral(" ORDER BY Empleados.RUT, Empleados.FIngreso, Empleados.ApPaterno, Empleados.ApMaterno, "
                        "Empleados.Nombres, Sueldos.IdEmpl, Rel.IdReliq");
}

// DifSISEmpr, DifCCAF, ComAFP and PorcSeguro are read with NN and stay empty when absent, because
// LlenaLineaReliq tells a missing value apart from a zero for those four.
FilaReliq LeeFilaReliq(const PrevFila& f) {
  FilaReliq x;
  x.idEmpl = static_cast<long>(f.N("IdEmpl"));
  x.rut = f.T("RUT");
  x.apPaterno = f.T("ApPaterno");
  x.apMaterno = f.T("ApMaterno");
  x.nombres = f.T("Nombres");
  x.nombre = f.T("Nombre");
  x.sexo = static_cast<int>(f.N("Sexo"));
  x.nacional = static_cast<int>(f.N("Nacional"));
  x.fNacim = f.N("FNacim");
  x.regimen = static_cast<int>(f.N("Regimen"));
  x.pensionado = f.N("Pensionado") != 0;
  x.idAfp = static_cast<long>(f.N("IdAFP"));
  x.idExCajaReg = static_cast<long>(f.N("IdExCajaReg"));
  x.porcRegAnt = f.N("PorcRegAnt");
  x.diasMensuales = f.N("DiasMensuales");
  x.codExCajaReg = f.T("CodExCajaReg");
  x.afp = f.T("AFP");
  x.codAfp = f.T("CodAFP");
  x.patronal = f.N("Patronal") != 0;
  x.segAccPat = f.N("SegAccPat") != 0;
  x.subTrabJoven = f.N("SubTrabJoven") != 0;
  x.idIsapre = static_cast<long>(f.N("IdIsapre"));
  x.codIsapre = f.T("CodIsapre");
  x.numContIsapre = f.T("NumContIsapre");
  x.anoMesInicio = static_cast<long>(f.N("AnoMesInicio"));
  x.anoMesTermino = static_cast<long>(f.N("AnoMesTermino"));
  x.difAfp = f.N("DifAFP");
  x.difIsapre = f.N("DifIsapre");
  x.difSegCesEmpr = f.N("DifSegCesEmpr");
  x.difSegCesEmpl = f.N("DifSegCesEmpl");
  x.difSegAcc = f.N("DifSegAcc");
  x.difSisEmpr = f.NN("DifSISEmpr");
  x.difCcaf = f.NN("DifCCAF");
  x.comAfp = f.NN("ComAFP");
  x.comSis = f.N("ComSIS");
  x.porcSeguro = f.NN("PorcSeguro");
  x.porcCaja = f.N("PorcCaja");
  x.afpRec = f.T("AFPRec");
  x.codAfpRec = f.T("CodAFPRec");
  x.cCosto = f.T("CCosto");
  return x;
}

}  // namespace

// Fills every field even after a rejection, so all of a row's observations are collected in one
// pass. It returns false when any rejection was recorded, and the caller then drops the line.
// rutAnterior carries the previous row's RUT from one call to the next.
bool LlenaLineaReliq(const FilaReliq& f, const CtxReliq& ctx, int movDias, PrevLinea& l, std::vector<PrevObs>& obs,
                     QString& rutAnterior) {
  bool escribe = true;
  const QString nombre = FmtNombrePropio(f.nombre);
  auto obsFila = [&](const QString& texto) { obs.push_back({nombre, texto}); };
  auto rechaza = [&](const QString& texto) {
    obsFila(texto);
    escribe = false;
  };
  // A null rutAnterior means no row yet, so the first row never counts as a repeat; field 14
  // becomes "02" for repeats.
  const bool mismoRut = !rutAnterior.isNull() && f.rut == rutAnterior;
  rutAnterior = f.rut;

  // Fields 1 to 11.
  if (OptValidRut != 0) {
    // With RUT validation on, the number is parsed and its check digit recomputed. Otherwise the
    // text is split: "12.345.678-9" gives "9", and the rest without dots and hyphens gives
    // "12345678".
    l[1] = PrevNumTxt(PrevVal(f.rut));
    l[2] = RutDigito(PrevVal(f.rut));
  } else {
    QString s = f.rut.trimmed();
    l[2] = s.right(1);
    s.chop(1);
    l[1] = s.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
  }
  l[3] = PrevCampoTxt(f.apPaterno, 30);
  l[4] = PrevCampoTxt(f.apMaterno, 30);
  // A blank second surname becomes three spaces when nacional is nonzero.
  if (l[4].trimmed().isEmpty() && f.nacional != 0) l[4] = QStringLiteral("   ");
  l[5] = PrevCampoTxt(f.nombres, 30);
  // Any value other than 0 or 1 leaves the sex empty, and then neither age rule below can match.
  const QString sexo = f.sexo == 0 ? QStringLiteral("M") : f.sexo == 1 ? QStringLiteral("F") : QString();
  l[6] = sexo;
  l[7] = NacionalExtranjero(static_cast<uint8_t>(f.nacional)) ? QStringLiteral("1") : QStringLiteral("0");
  l[8] = QStringLiteral("02");
  l[9] = MesAno(f.anoMesInicio);
  l[10] = MesAno(f.anoMesTermino);
  // Regimen 1 gives INP, an AFP id of -2 gives SIP, and anything else gives AFP.
  if (f.regimen == 1) l[11] = QStringLiteral("INP");
  else l[11] = f.idAfp == -2 ? QStringLiteral("SIP") : QStringLiteral("AFP");

  // Worker type, as in the monthly file: of pension age without AFP is 8.
  const int edad = EdadPrev(f.fNacim, ctx.ultDia);
  // A pensioner is 1 with an AFP and 2 without. A non-pensioner man of 65 or more, or woman of 60
  // or more, is 3 with an AFP and 8 without. Everyone else is 0, so a woman aged 61 with no AFP
  // gets 8.
  int tipo = 0;
  if (f.pensionado) tipo = f.idAfp > 0 ? 1 : 2;
  else if ((sexo == QStringLiteral("M") && edad >= 65) || (sexo == QStringLiteral("F") && edad >= 60))
    tipo = f.idAfp > 0 ? 3 : 8;

  // Only a warning; the row is still written.
  if (movDias > f.diasMensuales)
    obsFila(QStringLiteral("Adv: La suma de días trabajados (0) más los movimientos de personal (") +
            QString::number(movDias) + QStringLiteral(") es mayor que ") + PrevNumTxt(f.diasMensuales) +
            QStringLiteral(", Previred podría rechazar este registro."));

  // The base cannot be divided out without the rate it was computed with.
  long base = 0;
  // A rejected row keeps a base of 0 for the fields filled below.
  if (f.idAfp > 0) {
    if (!f.comAfp) {
      rechaza(QStringLiteral("Falta la comisión de la AFP '") + f.afp +
              QStringLiteral("' para el mes, no se puede calcular la renta imponible."));
    } else {
      // The AFP difference is the base times the commission plus 10%. A difference of 11,440 with
      // a commission of 0.0144 gives 11,440 / 0.1144 = 100,000.
      base = Par(f.difAfp / (*f.comAfp + 0.1));
    }
  } else if (!f.porcSeguro || *f.porcSeguro == 0) {
    rechaza(QStringLiteral("Falta la tasa del Seguro de Accidentes del mes (Parámetros Mensuales), no se puede calcular "
                           "la renta imponible."));
  } else {
    // Without an AFP, the base comes from the accident insurance: 930 / 0.0093 = 100,000.
    base = Par(f.difSegAcc / *f.porcSeguro);
  }
  // Both unemployment insurance differences together are 3% of their base: 2,400 + 600 gives
  // 100,000.
  const long baseSc = Par((f.difSegCesEmpr + f.difSegCesEmpl) / 0.03);
  const QString baseTxt = QString::number(base);

  // Fields 12 to 105.
  l[12] = QString::number(tipo);
  l[13] = QStringLiteral("30");
  l[14] = mismoRut ? QStringLiteral("02") : QStringLiteral("00");
  l[15] = QStringLiteral("0");
  l[18] = QStringLiteral("D");
  for (int c = 19; c <= 24; ++c) l[c] = QStringLiteral("0");
  l[25] = f.subTrabJoven ? QStringLiteral("S") : QStringLiteral("N");
  // Without an AFP, the collecting AFP's code is used, but only when there is unemployment
  // insurance to declare and that code is positive.
  if (f.idAfp > 0) l[26] = f.codAfp;
  else if (baseSc > 0 && PrevVal(f.codAfpRec) > 0) l[26] = f.codAfpRec;
  else l[26] = QStringLiteral("0");
  l[27] = f.idAfp > 0 ? baseTxt : QStringLiteral("0");
  l[28] = f.idAfp > 0 ? PrevNumTxt(f.difAfp) : QStringLiteral("0");
  // A stored SIS difference, or any pensioner, uses the stored value, with 0 when absent.
  // Otherwise the rate is applied to the base: 0.0149 × 100,000 gives 1,490.
  l[29] = (f.pensionado || f.difSisEmpr) ? PrevNumTxt(f.difSisEmpr.value_or(0)) : Redondo(f.comSis * base);
  for (int c = 30; c <= 34; ++c) l[c] = QStringLiteral("0");
  for (int c = 35; c <= 39; ++c) l[c] = QStringLiteral(" ");
  // Old pension regime rows get the fund code, with 0901 when idExCajaReg is -2. They also get the
  // rate times 100 (0.1884 prints as 18.84) and the rate applied to the base.
  if (f.regimen == 1) {
    l[62] = f.idExCajaReg == -2 ? QStringLiteral("0901") : f.codExCajaReg;
    l[63] = FmtNumComa(f.porcRegAnt * 100, QStringLiteral("00.00"));
    l[65] = Redondo(f.porcRegAnt * base);
  } else {
    l[62] = l[63] = l[65] = QStringLiteral("0");
  }
  // The base goes here under the old regime, with an IdIsapre of 1, or when the month has no
  // mutual.
  l[64] = (f.regimen == 1 || f.idIsapre == 1 || ctx.idMutual == 0) ? baseTxt : QStringLiteral("0");
  l[66] = l[67] = l[69] = QStringLiteral("0");
  l[68] = FmtNumComa(0, QStringLiteral("00.00"));
  if (f.idIsapre == 1) {
    double v = 0;
    // Without a stored fund difference, the health contribution is 7% of the base, less the fund's
    // share when the company has a fund: 0.064 × 100,000 = 6,400 with a share of 0.006. With a
    // stored difference, it is the health difference minus that difference.
    if (!f.difCcaf) v = ctx.idCaja <= 0 ? base * 0.07 : (0.07 - f.porcCaja) * base;
    else v = f.difIsapre - *f.difCcaf;
    l[70] = Redondo(v);
  } else {
    l[70] = QStringLiteral("0");
  }
  // With no mutual, the accident insurance difference is declared here instead of in fields 96 to
  // 98.
  l[71] = ctx.idMutual == 0 ? PrevNumTxt(f.difSegAcc) : QStringLiteral("0");
  l[72] = l[73] = l[74] = QStringLiteral("0");
  l[75] = f.codIsapre.isEmpty() ? QStringLiteral("00") : f.codIsapre;
  // IdIsapre 1 was handled in fields 64 and 70; only values above 1 fill the contract fields.
  const bool isapre = f.idIsapre > 1;
  l[76] = isapre ? PrevCampoTxt(f.numContIsapre, 16) : QStringLiteral(" ");
  l[77] = isapre ? baseTxt : QStringLiteral("0");
  l[78] = isapre ? QStringLiteral("1") : QStringLiteral("0");
  l[79] = l[80] = isapre ? PrevNumTxt(f.difIsapre) : QStringLiteral("0");
  l[81] = l[82] = QStringLiteral("0");
  const bool caja = ctx.idCaja > 0;
  l[83] = caja ? ctx.codCaja : QStringLiteral("0");
  l[84] = caja ? baseTxt : QStringLiteral("0");
  for (int c = 85; c <= 89; ++c) l[c] = QStringLiteral("0");
  // The fund's share is declared only with a fund and an IdIsapre of 1, using the stored
  // difference when there is one.
  l[90] = (caja && f.idIsapre == 1) ? Redondo(f.difCcaf ? *f.difCcaf : f.porcCaja * base) : QStringLiteral("0");
  for (int c = 91; c <= 95; ++c) l[c] = QStringLiteral("0");
  // Mutual fields need a nonzero code and id, and an employee who is not patronal or has SegAccPat
  // set.
  const bool mutual = PrevVal(ctx.codMutual) != 0 && ctx.idMutual != 0 && (!f.patronal || f.segAccPat);
  l[96] = mutual ? ctx.codMutual : QStringLiteral("0");
  l[97] = mutual ? baseTxt : QStringLiteral("0");
  l[98] = mutual ? PrevNumTxt(f.difSegAcc) : QStringLiteral("0");
  l[99] = QStringLiteral("0");
  // Unemployment insurance fields stay 0 when its rebuilt base is not positive.
  l[100] = baseSc > 0 ? QString::number(baseSc) : QStringLiteral("0");
  l[101] = baseSc > 0 ? PrevNumTxt(f.difSegCesEmpl) : QStringLiteral("0");
  l[102] = baseSc > 0 ? PrevNumTxt(f.difSegCesEmpr) : QStringLiteral("0");
  l[103] = l[104] = QStringLiteral("0");
  l[105] = ctx.conCCosto ? PrevCampoTxt(f.cCosto, 20) : QStringLiteral(" ");

  // Institution codes the line cannot go without.
  if (f.idAfp > 0 && PrevVal(f.codAfp) <= 0)
    rechaza(QStringLiteral("Falta ingresar el código Previred de la AFP '") + f.afp + QStringLiteral("."));
  if (f.idIsapre > 1 && PrevVal(f.codIsapre) <= 0)
    rechaza(QStringLiteral("Falta ingresar el código Previred de una Isapre."));
  if (baseSc > 0 && f.idAfp <= 0 && PrevVal(f.codAfpRec) <= 0)
    rechaza(QStringLiteral("Falta el código de la AFP recaudadora del Seguro de Cesantía (") + f.afpRec +
            QStringLiteral(")."));
  // The institution checks above run after the line is complete, so their rejections only add
  // observations and the false result.
  return escribe;
}

// The checks run in order, and any failure before the loop returns with iniciado still false.
// Inside the loop, a PrevFallo discards the output and names the employee being read.
PrevResultado GenArchReliqGratif(const PrevSeleccion& sel) {
  PrevResultado res;
  CtxReliq ctx;
  ctx.anoMes = sel.ano * 100L + sel.mes;
  ctx.ultDia = DiaSerial(sel.ano, sel.mes + 1, 0);
  // diasMes counts the days from the first of the month to ultDia, inclusive.
  ctx.diasMes = static_cast<int>(ctx.ultDia - DiaSerial(sel.ano, sel.mes, 1) + 1);
  ctx.conCCosto = sel.conCCosto;
  const QVariantList empMes{QVariant::fromValue(gIdEmpresa), QVariant::fromValue(ctx.anoMes)};
  // Returns a copy of res as it stands, so fields set before the failure are kept.
  auto falla = [&](const QString& texto) {
    res.error = texto;
    MsgAviso(texto, MsgStyle::Exclamation);
    return res;
  };

  ChkLiqSinGenerarExport(gIdEmpresa, ctx.anoMes, static_cast<int16_t>(sel.idCCosto), true);
  {
    // Uses the same FijoMes condition as the main query, so an empty month stops here with a clear
    // message.
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT idReliq as N FROM Reliquidacion WHERE idEmpresa=? And AnoMes=? And "
                                           "FijoMes > 0"),
                            empMes, false);
    if (!rs) return falla(QStringLiteral("No se pudieron leer las reliquidaciones del mes: ") + gDbErrDesc);
    const bool hay = !rs->Eof();
    CloseRs(rs);
    if (!hay) return falla(QStringLiteral("No hay Reliquidaciones para este mes que afecten las cotizaciones."));
  }
  {
    // With no row, idCaja stays 0 and codCaja ends as a single space; a fund without a Previred
    // code stops the run.
    RsPtr rs = OpenRsParams(gDbConn,
                            QStringLiteral("SELECT m.IdCaja, c.CodPrevired, m.AsigFamPorTramo FROM AnoMesEmpr as m LEFT "
                                           "JOIN Cajas as c ON c.IdCaja = m.IdCaja WHERE m.IdEmpresa = ? AND m.AnoMes = ?"),
                            empMes, false);
    if (!rs) return falla(QStringLiteral("No se pudo leer la caja de compensación del mes: ") + gDbErrDesc);
    if (!rs->Eof()) {
      ctx.idCaja = FldVal(rs, QStringLiteral("IdCaja")).toLongLong();
      ctx.codCaja = FldVal(rs, QStringLiteral("CodPrevired")).toString();
    }
    CloseRs(rs);
    if (ctx.codCaja.trimmed().isEmpty() && ctx.idCaja > 0)
      return falla(QStringLiteral("Falta ingresar el código de Previred para la caja de compensación de la empresa."));
    if (ctx.idCaja <= 0) ctx.codCaja = QStringLiteral(" ");
  }
  int16_t idMutual = 0;
  // Also sets idMutual through its reference argument.
  ctx.codMutual = CodPreviredMutualMes(static_cast<int32_t>(ctx.anoMes), idMutual);
  ctx.idMutual = idMutual;
  // This return sets the error but shows no message here.
  if (ctx.codMutual.isEmpty()) {
    res.error = QStringLiteral("Falta el código Previred de la mutual del mes.");
    return res;
  }
  if (sel.conCCosto)
    MsgAviso(QStringLiteral("Si usa Centros de Costo, en Previred debe ingresarlos en 'Datos Empresa' exactamente igual "
                            "como están en el sistema, respetando mayúsculas, minúsculas y signos."),
             MsgStyle::Information);

  QString carpeta;
  long idCCosto = -1;
  // NombreArchPrev also fills the folder, which is created before the output is opened.
  res.ruta = NombreArchPrev(sel, carpeta, idCCosto, true);
  res.iniciado = true;
  MakeDirSafe(carpeta, true);
  PrevArchivo out(res.ruta);
  if (!out.Abre()) return falla(out.Error());
  // Field defaults are rebuilt when their table does not hold an entry for each field index up to
  // kPrevCampos.
  if (PrevDefCampo.size() != kPrevCampos + 1) PrevLineDefaults();

  int escritas = 0;
  // Declared outside the try so that the catch can name the employee whose row was being read; it
  // is empty when the failure comes before the first row.
  QString nombre;
  try {
    // The month's movements, read once (MovPersonal has no index by employee).
    PrevPorEmpleado movs;
    // All of the month's movements are loaded once and grouped by employee for lookups in the
    // loop.
    if (!movs.Lee(QStringLiteral("SELECT IdEmpl, TipoMov, Desde, Hasta FROM MovPersonal WHERE idEmpresa=? And AnoMes=? "
                                 "ORDER BY IdEmpl, Desde"),
                  empMes))
      throw PrevFallo{QStringLiteral("no se pudieron leer los movimientos de personal del mes: ") + gDbErrDesc};
    RsPtr rs = OpenRs(gDbConn, SqlReliq(ctx.anoMes, sel.filtroCCosto), false);
    if (!rs) throw PrevFallo{QStringLiteral("la consulta falló: ") + gDbErrDesc};
    const PrevFila f(rs);
    QString rutAnterior;
    bool avisoRolPrivado = false;
    PrevLinea l;
    for (; !rs->Eof(); rs->MoveNext()) {
      nombre = f.T("Nombre");
      // Rol Privado rows are skipped without being counted, with a single notice for the whole
      // run.
      if (f.N("RolPrivado") != 0 && !gVerRolPrivado) {
        if (!avisoRolPrivado) {
          avisoRolPrivado = true;
          MsgAviso(QStringLiteral("Hay empleados que están clasificados como Rol Privado que no serán incluidos en el "
                                  "archivo."),
                   MsgStyle::Information);
        }
        continue;
      }
      ++res.procesados;
      // rutAnterior still advances, so a later row of the same RUT is marked as a repeat.
      if (f.N("EhIdEmpl") == 0) {
        rutAnterior = f.T("RUT");
        res.obs.push_back({FmtNombrePropio(nombre), QStringLiteral("No tiene los datos del mes (ficha histórica), no se "
                                                                   "incluyó en el archivo.")});
        ++res.noAgregados;
        continue;
      }
      const FilaReliq x = LeeFilaReliq(f);
      const int mov = DiasMovsPersonal(*movs.De(x.idEmpl), ctx.anoMes, ctx.diasMes);
      // Reset before each row so no field carries over from the previous employee.
      ResetPrevLine(l, true);
      if (!LlenaLineaReliq(x, ctx, mov, l, res.obs, rutAnterior)) {
        ++res.noAgregados;
        continue;
      }
      if (!out.Escribe(l)) throw PrevFallo{out.Error()};
      ++escritas;
    }
    CloseRs(rs);
  } catch (const PrevFallo& e) {
    out.Descarta();
    return falla(PrevMsgNoGenerado(nombre, e.texto));
  }
  // Escribe has been called only for accepted lines, so none written means nothing to keep.
  if (escritas == 0) {
    // Nothing to declare: no empty file is left under the month's name.
    out.Descarta();
  } else if (!out.Graba()) {
    return falla(PrevMsgNoGenerado(QString(), out.Error()));
  }
  if (res.noAgregados > 0)
    MsgAviso(QStringLiteral("No se agregaron ") + QString::number(res.noAgregados) +
                 QStringLiteral(" registros, revise las observaciones."),
             MsgStyle::Exclamation);
  // No rows processed gets the message about issuing payslips. Rows processed but all rejected get
  // only the error text, plus the count warning shown above.
  if (res.procesados < 1) {
    res.error = QStringLiteral("No hay registros con diferencias en cotizaciones para generar el archivo.\r\nDebe "
                               "emitir las liquidaciones de sueldo.");
    MsgAviso(res.error, MsgStyle::Exclamation);
  } else if (escritas == 0) {
    res.error = QStringLiteral("No se generó el archivo: ningún registro pudo agregarse.");
  } else {
    res.generado = true;
    MsgAviso(QStringLiteral("El archivo para Previred ha sido generado en la siguiente ruta: \r\n\r\n") +
                 QDir::toNativeSeparators(res.ruta),
             MsgStyle::Information);
  }
  return res;
}
