/*
 * Builds and totals a Chilean termination settlement (finiquito) proposal, and reads the stored
 * data it starts from. The readers fill a DatosFiniquito: the salary month, the averaging windows,
 * the termination movement, its cause row and the employer's individual-account contributions.
 * CalcPropuestaFiniq turns that into a RegPropFiniq and ends by calling CalcTotalesFiniq. The
 * window can call CalcTotalesFiniq again after the user edits inputs, so it derives everything
 * from the record alone. Every query is filtered by the open company gIdEmpresa over gDbConn.
 * FiniqLeeGuardado returns the values saved for a cause, keeping a NULL distinct from 0.
 */
#include "FiniquitoCalc.h"

#include <QVariant>
#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "Conv.h"
#include "Db.h"
#include "DiasTrab.h"
#include "Fechas.h"
#include "FechaTxt.h"
#include "PayrollNum.h"

namespace {

// Codes 18 and 19 are the art. 161 causes; they alone bring the notice indemnity and the
// unemployment-insurance discount.
bool Art161(int16_t cod) { return cod == 18 || cod == 19; }


RsPtr Abre(const QString& sql, const QVariantList& values) { return OpenRsParams(gDbConn, sql, values); }

// A NULL column, including a Sum over no rows, reads as 0, so callers never see a NULL amount.
double Num(const RsPtr& rs, const char* col) {
  const QVariant v = FldVal(rs, QString::fromLatin1(col));
  return v.isNull() ? 0 : v.toDouble();
}

}  // namespace

int16_t AnosIndemnizacion(int16_t codArtic, uint8_t indefinido, int meses, int dias) {
  // The cause, the contract type and at least 12 whole months must all hold, or nothing is paid
  // for years of service.
  if (!Art161(codArtic) || indefinido != 1 || meses < 12) return 0;
  const int resto = meses % 12;
  // A remainder of more than six months, or exactly six plus at least one day, adds a year. For
  // example, meses=30 with dias=0 gives 2 years, meses=30 with dias=1 gives 3, and meses=150 gives
  // 13 before the cap.
  const int anos = meses / 12 + ((resto > 6 || (resto == 6 && dias > 0)) ? 1 : 0);
  return static_cast<int16_t>(std::min(anos, 11));
}

double ParteCuentaIndividual(int contrIndef, int optSegCes, double tasaIndemTE, int32_t anoMes) {
  if (contrIndef == 1) {
    // Option 7 after 201309, that is from 201310 on, sends nothing to the individual account, so
    // the month contributes 0.
    if (optSegCes == 7 && anoMes > 201309) return 0;
    if (tasaIndemTE > 0) return 2.2 / 3.0;
    return 1.6 / 2.4;
  }
  return 2.8 / 3.0;
}

void CalcPropuestaFiniq(const DatosFiniquito& d, RegPropFiniq& p) {
  p.bVar = d.bVar;
  p.UAnoMes = d.UAnoMes;
  p.FAvisoEscr = d.FAvisoEscr;
  p.CodArtic = d.CodArtic;
  p.ConAFC = Art161(d.CodArtic);
  // A FAvisoEscr of 100 or less means no written notice, so the notice is paid. Otherwise it is
  // paid only when the notice date falls less than 30 before FTermino.
  p.ConAviso = Art161(d.CodArtic) && (d.FAvisoEscr <= 100 || d.FTermino - d.FAvisoEscr < 30);
  p.MesesVar = d.bVar ? 3 : 1;
  p.SBase = d.SBase;
  p.Colac = d.Colac;
  p.Moviliz = d.Moviliz;
  p.BFijos = d.BFijos;
  // With variable pay the sum is averaged over three months, so a month without bonuses pulls the
  // average down. Otherwise MesesVar is 1 and the month's sum is used whole.
  p.BVariab = APesos(d.SumaVariables / p.MesesVar);
  p.Diario = d.Diario;
  // Three-month average with variable pay; otherwise the month's own weekly rest for daily pay;
  // otherwise 0.
  p.SemCorr = d.bVar ? APesos(d.SumaSemCorr / 3.0) : d.Diario ? APesos(d.SemCorrMes) : 0;
  // A daily wage's weekly rest is pay of the month as its days are (the
  // payslip's gratification counts it too): the month's own, whether or not
  // the "Semana Corrida" line is a three-month average.
  const double baseGratif = static_cast<double>(p.SBase) + p.BFijos + (d.Diario ? APesos(d.SemCorrMes) : 0);
  // Gratification is 25% of the base, capped by the month's cap. For example, a base of 800000
  // gives 200000 unless TopeGratif is lower.
  p.Gratif = APesos(std::min(0.25 * baseGratif, d.TopeGratif));
  p.TopeAnual = APesos(90 * d.ValorUF);
  short meses = 0;
  // The termination date is the last day served and counts.
  p.AnosServ = AnosServicioFrac(d.FIngreso, meses, FinTiempoServido(d.FTermino));
  // The days past the last whole month, on a 360-day year and 30-day months. For example,
  // AnosServ*360 = 910 with meses = 30 gives dias = 10.
  const int dias = static_cast<int>(std::lround(p.AnosServ * 360 - meses * 30.0));
  p.AnosIndem = AnosIndemnizacion(d.CodArtic, d.Indefinido, meses, dias);
  p.AFCAportes = p.ConAFC ? -APesos(d.AportesCuentaIndividual) : 0;
  p.ConVacaciones = d.ConVacaciones;
  p.DiasAdeudados = d.ConVacaciones ? d.DiasAdeudados : 0;
  p.TopeDias = d.ConVacaciones ? static_cast<int16_t>(APesos(d.TopeDias)) : 0;
  p.DiasVacPagar = d.ConVacaciones ? d.DiasPagar : 0;
  // IndAviso must start at 0 because CalcTotalesFiniq only writes it when ConAviso is set.
  p.IndAviso = 0;
  p.RetAlimentos = 0;
  CalcTotalesFiniq(p);
}

bool CalcTotalesFiniq(RegPropFiniq& p) {
  p.SalVacac = p.SBase + p.BVariab + p.SemCorr;
  // The indemnity salary adds the fixed bonuses, gratification, meal and transport to the vacation
  // salary.
  p.SalIndem = p.SalVacac + p.BFijos + p.Gratif + p.Colac + p.Moviliz;
  // The 90 UF cap limits the monthly base used for both the years indemnity and the notice month.
  const double base = std::min<double>(p.TopeAnual, p.SalIndem);
  p.IndAnosCalc = APesos(p.AnosIndem * base);
  // IndAnos is always reset to the computed amount here, so any earlier value in the record is
  // replaced.
  p.IndAnos = p.IndAnosCalc;
  bool ok = true;
  // Vacation pays a thirtieth of the vacation salary for each calendar day to pay.
  const double x = p.SalVacac / 30.0 * p.DiasVacPagar;
  if (x >= 999999999.0) {
    p.IndFeriado = 0;
    ok = false;
  } else {
    p.IndFeriado = APesos(x);
  }
  if (p.ConAviso) p.IndAviso = APesos(base);
  // The discount is charged to the years-of-service indemnity alone.
  p.AFC = p.ConAFC ? std::max(p.AFCAportes, -std::max(p.IndAnos, 0)) : 0;
  p.Finiquito = p.IndAnos + p.IndAviso + p.IndFeriado + p.AFC + p.RetAlimentos;
  return ok;
}

// ---------------------------------------------------------------- readings

int32_t FiniqUltimoMesCompleto(int32_t idEmpl, int32_t fIngreso, int32_t fTermino) {
  // The months the contract covers from their first day to their last: a
  // daily wage earns nothing for the days outside it, so a hire or a
  // termination month shows no day not worked and yet is half a month.
  int32_t primero = 0, ultimo = 999912;
  // A date of 1000 or less leaves that bound open. A hire after the 1st moves the first full month
  // forward, so a hire on 15 Mar 2023 gives 202304.
  if (fIngreso > 1000) {
    primero = AnoMesDeFecha(fIngreso);
    if (DiaDeFecha(fIngreso) > 1) primero = static_cast<int32_t>(AnoMesAddMeses(primero, 1));
  }
  if (fTermino > 1000) {
    ultimo = AnoMesDeFecha(fTermino);
    // A termination before the month's last day drops that month, so 20 Jun 2024 gives 202405; a
    // termination on the 30th of June keeps 202406.
    if (DiaDeFecha(fTermino) < DiasDelMesAny(fTermino)) ultimo = static_cast<int32_t>(AnoMesAddMeses(ultimo, -1));
  }
  // Months with days not worked are skipped. A month with no Sueldos row counts as non-daily
  // (TSueldo 1). A daily-paid month (TSueldo 2) is also skipped if it has leave days or falls
  // outside primero..ultimo.
  RsPtr rs = Abre(QStringLiteral("SELECT Max(r.AnoMes) AS AnoMes FROM Resumen r LEFT JOIN Sueldos s ON s.idEmpresa=r.idEmpresa "
                                 "AND s.idEmpl=r.idEmpl AND s.AnoMes=r.AnoMes WHERE r.idEmpresa=? AND r.idEmpl=? AND "
                                 "r.ValNoTrab=0 AND NOT (COALESCE(s.TSueldo, 1)=2 AND (COALESCE(r.DiasLic, 0)>0 OR "
                                 "r.AnoMes<? OR r.AnoMes>?))"),
                  {V(gIdEmpresa), V(idEmpl), V(primero), V(ultimo)});
  // A failed query and an employee with no qualifying month both give 0.
  if (!rs) return 0;
  const int32_t m = rs->Eof() ? 0 : static_cast<int32_t>(Num(rs, "AnoMes"));
  CloseRs(rs);
  return m;
}

int32_t FiniqMovRetiro(int32_t idEmpl, int32_t fTermino, int32_t* anoMes) {
  // *anoMes is cleared first, so it reads 0 on every failure or when no movement is found.
  if (anoMes) *anoMes = 0;
  // Movements of type 2 ending up to five days before fTermino qualify. The highest idMovPersonal
  // wins.
  RsPtr rs = Abre(QStringLiteral("SELECT m.idMovPersonal, m.AnoMes FROM MovPersonal m WHERE m.idEmpresa=? AND m.idEmpl=? "
                                 "AND m.TipoMov=2 AND m.Hasta>=? ORDER BY m.idMovPersonal DESC"),
                  {V(gIdEmpresa), V(idEmpl), V(fTermino - 5)});
  if (!rs) return 0;
  int32_t id = 0;
  if (!rs->Eof()) {
    id = static_cast<int32_t>(Num(rs, "idMovPersonal"));
    if (anoMes) *anoMes = static_cast<int32_t>(Num(rs, "AnoMes"));
  }
  CloseRs(rs);
  return id;
}

CausaFiniqFila FiniqCausa(int32_t idEmpl, int32_t idMovPersonal) {
  CausaFiniqFila c;
  // The inner join drops cause rows whose CodArtic has no CausalesFin entry. Only the first row,
  // in idCausa order, is read.
  RsPtr rs = Abre(QStringLiteral("SELECT f.idCausa, f.CodArtic, f.FAvisoEscr, f.AnoMes, f.Modif, f.bVar, f.FCalc, c.Descrip "
                                 "FROM CausaFiniq f INNER JOIN CausalesFin c ON f.CodArtic=c.CodCausal "
                                 "WHERE f.idEmpresa=? AND f.idEmpl=? AND f.idMovPersonal=? ORDER BY f.idCausa, c.idCausal"),
                  {V(gIdEmpresa), V(idEmpl), V(idMovPersonal)});
  if (!rs) return c;
  if (!rs->Eof()) {
    c.hay = true;
    c.idCausa = static_cast<int32_t>(Num(rs, "idCausa"));
    c.CodArtic = static_cast<int16_t>(Num(rs, "CodArtic"));
    c.FAvisoEscr = static_cast<int32_t>(Num(rs, "FAvisoEscr"));
    c.AnoMes = static_cast<int32_t>(Num(rs, "AnoMes"));
    c.Modif = Num(rs, "Modif") != 0;
    c.bVar = Num(rs, "bVar") != 0;
    // calculada tests FCalc for NULL directly, since Num would turn a NULL into 0.
    c.calculada = !rs->Fields(QStringLiteral("FCalc")).IsNull();
    c.Descrip = FldVal(rs, QStringLiteral("Descrip")).toString().trimmed();
  }
  CloseRs(rs);
  return c;
}

void FiniqSueldoMes(int32_t idEmpl, int32_t anoMes, DatosFiniquito& d) {
  // All four amounts are zeroed first, so a missing salary row or a month with no fixed bonuses
  // leaves 0 and no stale value.
  d.SBase = d.Colac = d.Moviliz = d.BFijos = 0;
  RsPtr rs = Abre(QStringLiteral("SELECT s.SueldoBase, s.Colac, s.Moviliz FROM Sueldos s WHERE s.idEmpresa=? AND s.idEmpl=? "
                                 "AND s.AnoMes=?"),
                  {V(gIdEmpresa), V(idEmpl), V(anoMes)});
  if (rs) {
    if (!rs->Eof()) {
      d.SBase = APesos(Num(rs, "SueldoBase"));
      d.Colac = APesos(Num(rs, "Colac"));
      d.Moviliz = APesos(Num(rs, "Moviliz"));
    }
    CloseRs(rs);
  }
  // Fixed bonuses are the settlement-eligible bonus types (Finiq) marked Fijo, taken from that
  // month only.
  rs = Abre(QStringLiteral("SELECT Sum(b.Valor) AS Bono FROM BonosAdm b INNER JOIN TiposBono t ON b.idTBono=t.idTBono AND "
                           "b.idEmpresa=t.idEmpresa WHERE b.idEmpresa=? AND b.idEmpl=? AND t.Finiq<>0 AND t.Fijo<>0 AND b.AnoMes=?"),
            {V(gIdEmpresa), V(idEmpl), V(anoMes)});
  if (rs) {
    if (!rs->Eof()) d.BFijos = APesos(Num(rs, "Bono"));
    CloseRs(rs);
  }
}

double FiniqBonosVariables(int32_t idEmpl, int32_t desde, int32_t hasta, int* n) {
  if (n) *n = 0;
  // The same eligible bonus types but with Fijo=0, summed over the inclusive range desde..hasta. N
  // counts the bonus rows, not distinct months.
  RsPtr rs = Abre(QStringLiteral("SELECT Sum(b.Valor) AS Bono, count(*) AS N FROM BonosAdm b INNER JOIN TiposBono t ON "
                                 "b.idTBono=t.idTBono AND b.idEmpresa=t.idEmpresa WHERE b.idEmpresa=? AND b.idEmpl=? AND "
                                 "t.Finiq<>0 AND t.Fijo=0 AND b.AnoMes BETWEEN ? AND ?"),
                  {V(gIdEmpresa), V(idEmpl), V(desde), V(hasta)});
  if (!rs) return 0;
  double suma = 0;
  if (!rs->Eof()) {
    suma = Num(rs, "Bono");
    if (n) *n = static_cast<int>(Num(rs, "N"));
  }
  CloseRs(rs);
  return suma;
}

double FiniqSemanaCorrida(int32_t idEmpl, int32_t desde, int32_t hasta) {
  RsPtr rs = Abre(QStringLiteral("SELECT Sum(r.ValSemCorr) AS SemCorr FROM Resumen r WHERE r.idEmpresa=? AND r.idEmpl=? AND "
                                 "r.AnoMes BETWEEN ? AND ?"),
                  {V(gIdEmpresa), V(idEmpl), V(desde), V(hasta)});
  if (!rs) return 0;
  const double s = rs->Eof() ? 0 : Num(rs, "SemCorr");
  CloseRs(rs);
  return s;
}

// The sum runs month by month because the individual-account share depends on each month's
// contract type, option and rate.
double FiniqAportesCuentaIndividual(int32_t idEmpl, int32_t desde, int32_t hasta) {
  // The LEFT JOIN keeps months with no EmplHist row. Their NULL TasaIndemTE reads as 0, which
  // selects the 1.6 of 2.4 share for indefinite contracts.
  RsPtr rs = Abre(QStringLiteral("SELECT r.AnoMes, r.SegCesEmpl, r.ContrIndef, r.OptSegCes, h.TasaIndemTE FROM Resumen r "
                                 "LEFT JOIN EmplHist h ON h.idEmpresa=r.idEmpresa AND h.AnoMes=r.AnoMes AND h.idEmpl=r.idEmpl "
                                 "WHERE r.idEmpresa=? AND r.idEmpl=? AND r.AnoMes BETWEEN ? AND ?"),
                  {V(gIdEmpresa), V(idEmpl), V(desde), V(hasta)});
  if (!rs) return 0;
  double s = 0;
  for (; !rs->Eof(); rs->MoveNext())
    s += Num(rs, "SegCesEmpl") * ParteCuentaIndividual(static_cast<int>(Num(rs, "ContrIndef")),
                                                        static_cast<int>(Num(rs, "OptSegCes")), Num(rs, "TasaIndemTE"),
                                                        static_cast<int32_t>(Num(rs, "AnoMes")));
  CloseRs(rs);
  return s;
}

QString FiniqCCostoDescrip(int32_t idCCosto) {
  // An id of 0 or less returns an empty text without querying.
  if (idCCosto <= 0) return {};
  RsPtr rs = Abre(QStringLiteral("SELECT Descrip FROM CCostos WHERE idEmpresa=? AND idCCosto=?"), {V(gIdEmpresa), V(idCCosto)});
  if (!rs) return {};
  const QString t = rs->Eof() ? QString() : FldVal(rs, 0).toString().trimmed();
  CloseRs(rs);
  return t;
}

FiniqGuardado FiniqLeeGuardado(int32_t idCausa) {
  FiniqGuardado g;
  RsPtr rs = Abre(QStringLiteral("SELECT Modif, SBase, BFijos, Gratif, Colac, Moviliz, BVariab, SemCorr, TopeAnual, AnosIndem, "
                                 "DiasVacPagar, AFC, RetAlimentos FROM CausaFiniq WHERE idEmpresa=? AND idCausa=?"),
                  {V(gIdEmpresa), V(idCausa)});
  if (!rs) return g;
  if (!rs->Eof()) {
    g.hay = true;
    g.Modif = Num(rs, "Modif") != 0;
    // A NULL column becomes nullopt rather than 0, so the window keeps its computed value for it
    // and only saved overrides replace it.
    const auto v = [&](const char* c) -> std::optional<double> {
      const QString col = QString::fromLatin1(c);
      if (rs->Fields(col).IsNull()) return std::nullopt;
      return FldVal(rs, col).toDouble();
    };
    g.SBase = v("SBase");
    g.BFijos = v("BFijos");
    g.Gratif = v("Gratif");
    g.Colac = v("Colac");
    g.Moviliz = v("Moviliz");
    g.BVariab = v("BVariab");
    g.SemCorr = v("SemCorr");
    g.TopeAnual = v("TopeAnual");
    g.AnosIndem = v("AnosIndem");
    g.DiasVacPagar = v("DiasVacPagar");
    g.AFC = v("AFC");
    g.RetAlimentos = v("RetAlimentos");
  }
  CloseRs(rs);
  return g;
}
