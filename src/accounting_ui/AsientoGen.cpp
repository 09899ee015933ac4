// The journal entry's lines: the summary of the period (GenAsiento) and the
// detail lines that replace some of its lines (GenDetAfp, GenDetIsapre,
// GenDetApv, GenDetPrestAnt, GenAsientoEmpl).
#include <algorithm>
#include <functional>

#include "AccountingInit.h"
#include "AppState.h"
#include "Chequeos.h"
#include "Controls.h"
#include "Db.h"
#include "EmplSel.h"
#include "FlexGrid.h"
#include "FrmAsientoContable.h"
#include "Fechas.h"
#include "GridFill.h"
#include "GridLook.h"
#include "GridRows.h"
#include "LibroRemuFmt.h"
#include "LstUtil.h"
#include "Nombres.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"
#include "ValoresMes.h"

namespace {

// Dialect-specific conditional expression: a when condition c holds, else b. Every conditional sum
// in the queries below goes through it.
QString Iif(const QString& c, const QString& a, const QString& b) { return SqlIif(gDbDialect, c, a, b); }

// The health plan of the month, one row per employee and month: the first
// row stored (the one the payroll calculation reads), so a second row never
// counts a payslip twice.
QString IsapreEmpMes() {
  // A plan row survives only when no row of the same company, month and employee has a smaller
  // idIsapreEmp. The inner query is limited to the open company.
  return QStringLiteral(
             "(SELECT e.idEmpresa, e.AnoMes, e.idEmpl, e.IdIsapre FROM IsapreEmp e WHERE e.idEmpresa = ") +
         StrNum(gIdEmpresa) +
         QStringLiteral(
             " AND NOT EXISTS (SELECT 1 FROM IsapreEmp e2 WHERE e2.idEmpresa = e.idEmpresa AND e2.AnoMes = e.AnoMes"
             " AND e2.idEmpl = e.idEmpl AND e2.idIsapreEmp < e.idIsapreEmp))");
}

// The Law 21.227 movement of the month, one row per employee and month: the
// first by its start (as the payroll calculation reads it).
QString Mov21227Mes() {
  // A missing Desde counts as 0 and so comes first; equal starts fall to the smaller
  // IdMovPersonal.
  return QStringLiteral(
             "(SELECT q.idEmpresa, q.AnoMes, q.idEmpl, q.TipoMov, q.ImponPactado FROM QMov21227 q WHERE q.idEmpresa = ") +
         StrNum(gIdEmpresa) +
         QStringLiteral(
             " AND NOT EXISTS (SELECT 1 FROM QMov21227 q2 WHERE q2.idEmpresa = q.idEmpresa AND q2.AnoMes = q.AnoMes"
             " AND q2.idEmpl = q.idEmpl AND (COALESCE(q2.Desde, 0) < COALESCE(q.Desde, 0) OR (COALESCE(q2.Desde, 0) ="
             " COALESCE(q.Desde, 0) AND q2.IdMovPersonal < q.IdMovPersonal))))");
}

// The payslip (Resumen, alias r) of each row of a detail table (alias d): the
// entry's period, employees and cost centre are the payslip's, as in the
// summary, so the detail lines add up to the summary line they replace.
QString JoinLiquidacion() {
  // The detail table must be named right before this text so that it takes the alias d.
  return QStringLiteral(
      " d INNER JOIN Resumen r ON d.AnoMes = r.AnoMes AND d.idEmpl = r.idEmpl AND d.idEmpresa = r.idEmpresa");
}

// Employees of the private roll stay out for users without that right.
QString FiltroRolPrivado(const QString& alias) {
  // Users with the right get no condition. Everyone else loses every employee of the open company
  // whose RolPrivado is non-zero.
  if (gVerRolPrivado) return QString();
  return QStringLiteral(" AND ") + alias + QStringLiteral(".idEmpl NOT IN (SELECT rp.idEmpl FROM Empleados rp WHERE rp.idEmpresa = ") +
         StrNum(gIdEmpresa) + QStringLiteral(" AND rp.RolPrivado <> 0)");
}

// Deductions (alias d) whose description starts with "@Fi" are settlement items.
QString CondFiniquito(bool es) {
  // A missing description reads as ''. With es false it is counted among the ordinary deductions,
  // never among settlement items.
  return QStringLiteral(" AND Upper(") + SqlLeft(gDbDialect, QStringLiteral("COALESCE(d.Descrip, '')"), 3) +
         (es ? QStringLiteral(") = '@FI'") : QStringLiteral(") <> '@FI'"));
}

QString RutConDigito(const QString& rut) {
  const QString r = rut.trimmed();
  // The check digit is computed from the RUT read as a number and joined with a dash.
  return r + QLatin1Char('-') + RutDigito(r.toDouble());
}

}  // namespace

// The centre chosen in the combo, or -1 when it has no current item.
long FrmAsientoContable::CCosto() const { return LstCurItemDataDef(cbCCosto_, -1); }

// The centre of the stored payslip (r, the Resumen row in every query of the
// entry), never that of the salary row: the salary grid can move a past
// month's salary rows to another centre after their payslips were issued.
QString FrmAsientoContable::CCostoFiltro() const { return SqlFiltroCCosto(CCosto(), QStringLiteral("r")); }

QString FrmAsientoContable::SufijoMes(long anoMes) const {
  // A detail line gets its month appended only while the month list's current item carries 0.
  if (LstCurItemDataDef(cbMes_, -1) != 0) return QString();
  return QStringLiteral(" - ") + FmtAnoMes(anoMes, 0);
}

void FrmAsientoContable::Linea(int& fila, int concepto, const QString& texto, double monto, bool debe,
                               const QString& rut, const QString& anoMes) {
  // Grows the grid by one row per call, so fila must be the next free row. The amount goes to one
  // of the two columns and "0" to the other.
  grid_->SetRows(fila + 1);
  grid_->SetTextMatrix(fila, 0, StrNum(concepto));
  grid_->SetTextMatrix(fila, 1, texto);
  grid_->SetTextMatrix(fila, 2, debe ? Fmt0(monto) : QStringLiteral("0"));
  grid_->SetTextMatrix(fila, 3, debe ? QStringLiteral("0") : Fmt0(monto));
  grid_->SetTextMatrix(fila, 4, rut);
  grid_->SetTextMatrix(fila, 5, anoMes);
  (debe ? debeLineas_ : haberLineas_) += monto;
  ++fila;
}

// Sums the period's settlement deductions into monto. Returns false only when a query fails, and
// monto then stays 0.
bool FrmAsientoContable::DesctosFiniquito(const QString& periodo, int ano, bool anual, double& monto) {
  monto = 0;
  const QString from = QStringLiteral(" FROM Descuentos") + JoinLiquidacion();
  const QString where = periodo + QStringLiteral(" AND r.idEmpresa = ") + StrNum(gIdEmpresa) + CondFiniquito(true) +
                        CCostoFiltro() + FiltroRolPrivado(QStringLiteral("r"));
  // Annual runs switch on the year, monthly runs on year*100+month. December of the year before
  // 2021 gives 202012 and takes the older path.
  const bool desde2021 = anual ? ano >= 2021 : ano * 100 + LstCurItemDataDef(cbMes_, -1) >= 202101;
  if (desde2021) {
    RsPtr rs = OpenRs(gDbConn, QStringLiteral("SELECT Sum(d.Valor) as Descto") + from + where, true,
                      QStringLiteral("GenAsiento"));
    if (!rs) return false;
    if (!rs->Eof()) monto = FldNum(rs, "Descto");
    CloseRs(rs);
  } else {
    // Before 2021 an amount in UF (value type 3) is worth the UF of its month;
    // a month without a UF value books nothing of it as a settlement.
    RsPtr rs = OpenRs(gDbConn,
                      QStringLiteral("SELECT d.TipoValor, r.AnoMes, Sum(d.Monto) as Descto") + from + where +
                          QStringLiteral(" GROUP BY d.TipoValor, r.AnoMes"),
                      true, QStringLiteral("GenAsiento"));
    if (!rs) return false;
    // Sums are grouped by value type and month so each UF amount is converted with its own month's
    // value.
    for (; !rs->Eof(); rs->MoveNext()) {
      double d = FldNum(rs, "Descto");
      if (FldNum(rs, "TipoValor") == 3) {
        const double uf = ValorUFMes(int32_t(FldNum(rs, "AnoMes")), 0);
        // For example, 2 units with a UF of 30000 give 60000. A missing or zero UF value drops the
        // group.
        d = uf > 0 ? d * uf : 0;
      }
      monto += d;
    }
    CloseRs(rs);
  }
  // Negative or NaN totals become 0, so a settlement line is written only for a positive amount.
  if (!(monto > 0)) monto = 0;
  return true;
}

// Builds the whole entry in the grid: check, one summary query, debit and credit lines (some
// replaced by detail), the balancing line, then the totals. Returns false when the check or any
// query fails.
bool FrmAsientoContable::GenAsiento() {
  const int ano = int(LstCurItemDataDef(cbAno_, -1));
  const int mes = int(LstCurItemDataDef(cbMes_, -1));
  const long cc = CCosto();
  // A failed check returns before the grid is touched, so the previous entry stays on screen.
  if (!ChkCantLiqVsSueldos(int16_t(ano), int16_t(mes), int32_t(cc))) return false;

  const bool anual = chResAnual_->Value() == 1;
  const int32_t periodoVal = anual ? ano : ano * 100 + mes;
  // Annual runs cover AnoMes ano*100+1 to ano*100+12; monthly runs cover a single AnoMes.
  const QString periodo = anual ? QStringLiteral(" WHERE (r.AnoMes BETWEEN ") + StrNum(ano * 100 + 1) +
                                      QStringLiteral(" AND ") + StrNum(ano * 100 + 12) + QStringLiteral(")")
                                : QStringLiteral(" WHERE r.AnoMes = ") + StrNum(periodoVal);
  // Each option replaces its summary lines with detail lines, except detEmpl, which replaces only
  // the balancing line.
  const bool detAfp = ckDetAfp_->Value() == 1, detIsapre = ckDetIsapre_->Value() == 1, detApv = ckAPV_->Value() == 1,
             detDesctos = ckDesctos_->Value() == 1, detEmpl = chDetEmpl_->Value() == 1;

  grid_->SetRedraw(false);
  // The RUT column shows only when APV, deduction or employee detail can write per-employee lines;
  // width 0 hides it.
  const bool verRut = detApv || detDesctos || detEmpl;
  grid_->SetTextMatrix(0, 4, verRut ? QStringLiteral("RUT") : QString());
  grid_->SetColWidth(4, verRut ? 1050 : 0);
  // The month column shows only in annual runs with some detail, since detail lines then carry
  // their AnoMes.
  const bool verMes = anual && (detDesctos || detEmpl || detIsapre || detAfp);
  grid_->SetTextMatrix(0, 5, verMes ? QStringLiteral("Año-Mes") : QString());
  grid_->SetColWidth(5, verMes ? 900 : 0);
  bool below = true;
  GridTotLayout(grid_, gridTot_, below);

  const QString in1314 = QStringLiteral("qm.TipoMov IN (13,14)");
  // One row of sums over the period's payslips. The inner joins with Sueldos and EmplHist leave
  // out a payslip that lacks either row. The left joins keep payslips with no bonus, plan or
  // movement row, and a missing plan counts as Fonasa. Payslips with idAFP above 0 go to SumAFP
  // and the rest to SumINP, and only negative SubLiquido values reach SumDifPorCobrar. Cotiz21227
  // and AF21227 count only movement types 13 and 14; ImpPact21227 counts only type 15.
  const QString sql =
      QStringLiteral(
          "SELECT Sum(r.SueldoBase) as SumSueldoBase, Sum(r.HorasExt) + Sum(r.HorasExt100) + Sum(r.OtrasHrsExt) as "
          "SumHorasExtra, Sum(r.BonoDomingo) + Sum(r.BonoDomingoEx) as SumBonoDomingo, Sum(r.Comision) as SumComision, "
          "Sum(b.BImpTrib) + Sum(b.BImpNoTrib) as SumBonoImp, Sum(b.BNoImpTrib) + Sum(b.BNoImpNoTrib) as SumBonoNoImp, "
          "Sum(r.Gratif) as SumGratif, Sum(r.ValSemCorr) as SumValSemCorr, Sum(r.Moviliz) as SumMoviliz, Sum(r.Colac) as "
          "SumColacion, Sum(r.AsigFamiliar) as SumAsigFam, Sum(r.CargasRetro) as SumCargasRetro, Sum(") +
      Iif(QStringLiteral("r.SubLiquido < 0"), QStringLiteral("r.SubLiquido"), QStringLiteral("0")) +
      QStringLiteral(") as SumDifPorCobrar, Sum(") +
      Iif(QStringLiteral("isp.IdIsapre <> 1"), QStringLiteral("r.Isapre + r.CotSalud21227"), QStringLiteral("0")) +
      QStringLiteral(") as SumIsapre, Sum(") +
      Iif(QStringLiteral("isp.IdIsapre IS NULL OR isp.IdIsapre = 1"), QStringLiteral("r.Isapre + r.CotSalud21227"),
          QStringLiteral("0")) +
      QStringLiteral(") as SumFonasa, Sum(") +
      Iif(QStringLiteral("h.idAFP > 0"), QStringLiteral("r.AFP - r.CotSisEmpl"), QStringLiteral("0")) +
      QStringLiteral(" + r.AFPCuenta2 + r.AfVolCap + r.AfVolAhorro) + Sum(r.CotAfp21227) as SumAFP, Sum(") +
      Iif(QStringLiteral("h.idAFP > 0"), QStringLiteral("0"), QStringLiteral("r.AFP")) +
      QStringLiteral(
          ") as SumINP, Sum(r.SegAcc) + Sum(r.CotAcc21227) as SumSegAcc, Sum(r.SegAccEmpl) as SumSegAccEmpl, "
          "Sum(r.SegCes) + Sum(r.CotSCesTrab21227) as SumSegCesEmpl, Sum(r.SegCesEmpl) + Sum(r.CotSCesEmpr21227) as "
          "SumSegCesEmpr, Sum(r.CotSisEmpl) as SumSISEmpl, Sum(r.CotSisEmpr) + Sum(r.CotSIS21227) as SumSISEmpr, "
          "Sum(r.APV) as SumAPV, Sum(r.APVCEmpl) as SumAPVCEmpl, Sum(r.APVCEmpr) as SumAPVCEmpr, Sum(r.CCAF) + "
          "Sum(r.CotCCAF21227) as SumCCAF, Sum(r.CredCCAFValor) as SumCredCCAF, Sum(r.OtrosDesc) as SumDescuentos, "
          "Sum(r.ValNoTrab) as SumValNoTrab, Sum(r.ValNoTrab21227) as SumValNoTrab21227, Sum(r.DescAtraso) as "
          "SumDescAtraso, Sum(s.MayorRet) as SumMayorRet, Sum(r.Impto) as SumImpto, Sum(r.Retenc3P) as SumRetenc3P, "
          "Sum(r.Anticipo) as SumAnticipo, Sum(r.Prestamo) as SumPrestamo, Sum(r.CotTPesado) as SumCotTPesado, Sum(") +
      Iif(QStringLiteral("qm.TipoMov = 15"), QStringLiteral("qm.ImponPactado"), QStringLiteral("0")) +
      QStringLiteral(") as ImpPact21227, Sum(") +
      Iif(in1314, Iif(QStringLiteral("isp.IdIsapre <> 1"), QStringLiteral("r.CotSalud21227"), QStringLiteral("0")),
          QStringLiteral("0")) +
      QStringLiteral(") + Sum(") +
      Iif(in1314,
          Iif(QStringLiteral("isp.IdIsapre IS NULL OR isp.IdIsapre = 1"), QStringLiteral("r.CotSalud21227"),
              QStringLiteral("0")),
          QStringLiteral("0")) +
      QStringLiteral(") + Sum(") + Iif(in1314, QStringLiteral("r.CotAfp21227"), QStringLiteral("0")) +
      QStringLiteral(") + Sum(") + Iif(in1314, QStringLiteral("r.CotSCesTrab21227"), QStringLiteral("0")) +
      QStringLiteral(") as Cotiz21227, Sum(") + Iif(in1314, QStringLiteral("r.AsigFamiliar"), QStringLiteral("0")) +
      QStringLiteral(") as AF21227, Sum(r.MontoCovid) as SumCovid") +
      QStringLiteral(
          " FROM Resumen r INNER JOIN Sueldos s ON r.AnoMes = s.AnoMes AND r.idEmpl = s.idEmpl AND r.idEmpresa = s.idEmpresa"
          " INNER JOIN EmplHist h ON r.AnoMes = h.AnoMes AND r.idEmpl = h.idEmpl AND r.idEmpresa = h.idEmpresa"
          " LEFT JOIN QBonos b ON r.AnoMes = b.AnoMes AND r.idEmpl = b.idEmpl AND r.idEmpresa = b.idEmpresa"
          " LEFT JOIN ") +
      IsapreEmpMes() +
      QStringLiteral(" isp ON r.AnoMes = isp.AnoMes AND r.idEmpl = isp.idEmpl AND r.idEmpresa = isp.idEmpresa LEFT JOIN ") +
      Mov21227Mes() +
      QStringLiteral(" qm ON r.AnoMes = qm.AnoMes AND r.idEmpl = qm.idEmpl AND r.idEmpresa = qm.idEmpresa") + periodo +
      QStringLiteral(" AND r.idEmpresa = ") + StrNum(gIdEmpresa) + CCostoFiltro() +
      FiltroRolPrivado(QStringLiteral("r"));

  // The flag collects failures of this query and of every detail method, which set it instead of
  // returning an error.
  fallo_ = false;
  debeLineas_ = haberLineas_ = 0;
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("GenAsiento"));
  // Earlier lines are removed while the fixed header rows stay.
  grid_->SetRows(grid_->FixedRows());
  int fila = grid_->FixedRows();
  double saldo = 0;
  if (!rs) fallo_ = true;
  if (rs && !rs->Eof()) {
    auto v = [&rs](const char* n) { return FldNum(rs, n); };
    // Zero amounts write no line. Each debit raises the balance that the final line pays out.
    auto deb = [&](int code, double m, const QString& texto = QString()) {
      if (m == 0) return;
      Linea(fila, code, texto.isEmpty() ? AsientoConcepto(code) : texto, m, true);
      saldo += m;
    };
    // A credit line: written (or its detail) when the amount passes the test;
    // the balance and the credit total take the summary amount.
    auto hab = [&](int code, double m, bool detalle = false, const std::function<void()>& det = {},
                   const QString& texto = QString()) {
      if (m == 0) return;
      if (detalle)
        det();
      else
        Linea(fila, code, texto.isEmpty() ? AsientoConcepto(code) : texto, m, false);
      // The balance always takes the summary amount, even when det writes per-person lines in its
      // place.
      saldo -= m;
    };
    const double tPesado = v("SumCotTPesado");
    deb(10, v("SumSueldoBase"));
    deb(11, v("ImpPact21227"));
    deb(20, v("SumHorasExtra"));
    deb(21, v("SumBonoDomingo"));
    deb(30, v("SumComision"));
    deb(40, v("SumBonoImp"));
    deb(50, v("SumBonoNoImp"));
    deb(60, v("SumGratif"));
    deb(62, v("SumValSemCorr"));
    deb(70, v("SumMoviliz"));
    deb(80, v("SumColacion"));
    deb(82, v("SumAsigFam"));
    deb(83, v("SumCargasRetro"));
    deb(120, v("SumSegAcc"));
    // Concept 284 is debited once as an expense but credited twice below (company and worker). The
    // balance therefore drops by one share, just as GenAsientoEmpl subtracts SumTPesado once per
    // payslip.
    deb(284, tPesado, AsientoConcepto(284) + QStringLiteral(" (gasto)"));
    deb(150, v("SumSegCesEmpr"));
    deb(180, v("SumSISEmpr"));
    deb(191, v("SumCovid"));
    deb(220, v("SumAPVCEmpr"));
    deb(221, v("Cotiz21227"));
    // SumDifPorCobrar sums only negative SubLiquido values, so negating it gives a positive debit:
    // -300 becomes 300.
    deb(222, -v("SumDifPorCobrar"));

    hab(90, v("SumAFP"), detAfp, [&] { GenDetAfp(periodo, fila); });
    // The Fonasa credit is net of the compensation fund's share, which concept 241 credits
    // separately. Both health options call GenDetIsapre, and fonasa tells the two apart.
    hab(92, v("SumFonasa") - v("SumCCAF"), detIsapre, [&] { GenDetIsapre(periodo, true, fila); });
    hab(100, v("SumIsapre"), detIsapre, [&] { GenDetIsapre(periodo, false, fila); });
    hab(110, v("SumINP"));
    hab(130, v("SumSegAcc"));
    hab(140, v("SumSegCesEmpl"));
    hab(160, v("SumSegCesEmpr"));
    hab(170, v("SumSISEmpl"));
    hab(190, v("SumSISEmpr"));
    hab(192, v("SumCovid"));
    // The three APV concepts share one option; GenDetApv picks its table and column from the
    // concept code.
    hab(200, v("SumAPV"), detApv, [&] { GenDetApv(periodo, 200, fila); });
    hab(210, v("SumAPVCEmpl"), detApv, [&] { GenDetApv(periodo, 210, fila); });
    hab(230, v("SumAPVCEmpr"), detApv, [&] { GenDetApv(periodo, 230, fila); });
    hab(241, v("SumCCAF"));
    hab(250, v("SumCredCCAF"));
    const double descuentos = v("SumDescuentos");
    // Deductions split into settlement items (261) and the rest (260), and the balance drops by
    // the full total once. With 500 withheld and 700 of settlement deductions, 261 gets 500 and
    // 260 gets nothing.
    if (descuentos != 0) {
      double finiquitos = 0;
      // A failed settlement query marks the run as failed, but lines continue; everything is
      // cleared at the end.
      if (!DesctosFiniquito(periodo, ano, anual, finiquitos)) fallo_ = true;
      // The payslips withheld the deductions only: settlement deductions
      // stored above them were not taken from anyone's pay, so the settlement
      // payable is at most what was withheld.
      finiquitos = std::min(finiquitos, descuentos);
      // The settlement line is always written as one line, never as detail.
      if (finiquitos > 0) Linea(fila, 261, AsientoConcepto(261), finiquitos, false);
      const double resto = descuentos - finiquitos;
      if (resto > 0) {
        // The per-employee detail reads the non-settlement deductions, not the capped remainder
        // computed here.
        if (detDesctos)
          GenDetPrestAnt(periodo, 260, fila);
        else
          Linea(fila, 260, AsientoConcepto(260), resto, false);
      }
      saldo -= descuentos;
    }
    hab(270, v("SumValNoTrab") + v("SumDescAtraso") + v("SumValNoTrab21227"));
    hab(278, v("SumMayorRet"));
    hab(280, v("SumImpto"));
    hab(281, v("SumAnticipo"), detDesctos, [&] { GenDetPrestAnt(periodo, 281, fila); });
    hab(282, v("SumPrestamo"), detDesctos, [&] { GenDetPrestAnt(periodo, 282, fila); });
    hab(283, v("SumSegAccEmpl"));
    // Two credits of the same amount, labelled company and worker.
    hab(284, tPesado, false, {}, AsientoConcepto(284) + QStringLiteral(" Empresa"));
    hab(284, tPesado, false, {}, AsientoConcepto(284) + QStringLiteral(" Trabajador"));
    hab(285, v("SumRetenc3P"));
    // The balancing line: whatever is left is payable to the employees.
    if (saldo != 0 || v("AF21227") != 0) {
      // GenAsientoEmpl takes fila by value, so it must stay the last writer; a line added after it
      // would land on its rows.
      if (detEmpl)
        GenAsientoEmpl(periodo, fila);
      else
        Linea(fila, 290, AsientoConcepto(290), saldo, false);
    }
  }
  if (rs) CloseRs(rs);

  // On failure every line goes, detail lines already written included, and both totals are
  // blanked.
  if (fallo_) {
    // A failed query (already told by OpenRs) leaves no partial entry.
    grid_->SetRows(grid_->FixedRows());
    gridTot_->SetTextMatrix(0, 2, QString());
    gridTot_->SetTextMatrix(0, 3, QString());
  } else {
    gridTot_->SetTextMatrix(0, 2, Fmt0(debeLineas_));
    gridTot_->SetTextMatrix(0, 3, Fmt0(haberLineas_));
  }
  GridFillRows(grid_, 0);
  grid_->SetTopRow(grid_->FixedRows());
  grid_->SetRedraw(true);
  if (fallo_) return false;
  // Runs only after a successful entry, with the same period value and centre.
  AvisoReliqEnPeriodo(periodoVal, int32_t(cc));
  return true;
}

// ---------------------------------------------------------------- detail lines

void FrmAsientoContable::GenDetAfp(const QString& periodo, int& fila) {
  const bool anual = chResAnual_->Value() == 1;
  // Repeats the summary's SumAFP expression per fund and month, ordered by fund name. The inner
  // join with AFP leaves out payslips whose idAFP matches no AFP row.
  const QString sql =
      QStringLiteral("SELECT h.idAFP, AFP.AFP, r.AnoMes, Sum(") +
      Iif(QStringLiteral("h.idAFP > 0"), QStringLiteral("r.AFP - r.CotSisEmpl"), QStringLiteral("0")) +
      QStringLiteral(
          ") + Sum(r.AFPCuenta2) + Sum(r.AfVolCap) + Sum(r.AfVolAhorro) + Sum(r.CotAfp21227) as SumAFP"
          " FROM Resumen r INNER JOIN Sueldos s ON r.AnoMes = s.AnoMes AND r.idEmpl = s.idEmpl AND r.idEmpresa = s.idEmpresa"
          " INNER JOIN EmplHist h ON s.AnoMes = h.AnoMes AND s.idEmpl = h.idEmpl AND s.idEmpresa = h.idEmpresa"
          " INNER JOIN AFP ON h.idAFP = AFP.idAFP") +
      periodo + QStringLiteral(" AND r.idEmpresa = ") + StrNum(gIdEmpresa) + CCostoFiltro() +
      FiltroRolPrivado(QStringLiteral("r")) +
      QStringLiteral(" GROUP BY h.idAFP, AFP.AFP, r.AnoMes ORDER BY AFP.AFP, r.AnoMes");
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("GenDetAfp"));
  if (!rs) {
    fallo_ = true;
    return;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    const long am = long(FldNum(rs, "AnoMes"));
    // In annual runs the month also goes to the Año-Mes column; the RUT column stays empty for
    // fund lines.
    Linea(fila, 90,
          AsientoConcepto(90) + QStringLiteral(": ") + FmtNombrePropio(FldVal(rs, QStringLiteral("AFP")).toString()) +
              SufijoMes(am),
          FldNum(rs, "SumAFP"), false, QString(), anual ? StrNum(am) : QString());
    // Stopping here leaves the remaining rows unwritten, so the lines add up to less than the
    // credited summary amount.
    if (GridCellLimit(grid_, true)) break;
  }
  CloseRs(rs);
}

void FrmAsientoContable::GenDetIsapre(const QString& periodo, bool fonasa, int& fila) {
  const bool anual = chResAnual_->Value() == 1;
  // Fonasa, as the summary line it replaces: the payslips under institution
  // 1 or without a health-plan row, less the compensation fund's share of the
  // health contribution, which the entry credits to the fund on its own line.
  const QString sqlFonasa =
      QStringLiteral("SELECT Isapres.Isapre, r.AnoMes, Sum(") +
      Iif(QStringLiteral("h.IdIsapre IS NULL OR h.IdIsapre = 1"), QStringLiteral("r.Isapre + r.CotSalud21227"),
          QStringLiteral("0")) +
      QStringLiteral(
          ") - Sum(r.CCAF) - Sum(r.CotCCAF21227) as SumIsapre"
          " FROM Resumen r INNER JOIN Sueldos s ON r.AnoMes = s.AnoMes AND r.idEmpl = s.idEmpl AND r.idEmpresa = s.idEmpresa"
          " INNER JOIN EmplHist eh ON r.AnoMes = eh.AnoMes AND r.idEmpl = eh.idEmpl AND r.idEmpresa = eh.idEmpresa"
          " LEFT JOIN ") +
      IsapreEmpMes() +
      QStringLiteral(
          " h ON r.AnoMes = h.AnoMes AND r.idEmpl = h.idEmpl AND r.idEmpresa = h.idEmpresa"
          " LEFT JOIN Isapres ON Isapres.IdIsapre = 1") +
      periodo + QStringLiteral(" AND r.idEmpresa = ") + StrNum(gIdEmpresa) + CCostoFiltro() +
      FiltroRolPrivado(QStringLiteral("r")) + QStringLiteral(" GROUP BY Isapres.Isapre, r.AnoMes ORDER BY r.AnoMes");
  const QString cond = QStringLiteral("h.IdIsapre <> 1");
  // The Fonasa query joins institution 1's row to every payslip only for its name, and groups by
  // month alone. It subtracts the CCAF amounts of all payslips, as the summary line does. The plan
  // query keeps only payslips with a plan row other than 1, through both the inner join and the
  // WHERE condition.
  const QString sql = fonasa ? sqlFonasa :
      QStringLiteral("SELECT h.IdIsapre, Isapres.Isapre, r.AnoMes, Sum(") +
      Iif(cond, QStringLiteral("r.Isapre + r.CotSalud21227"), QStringLiteral("0")) +
      QStringLiteral(
          ") as SumIsapre"
          " FROM Resumen r INNER JOIN Sueldos s ON r.AnoMes = s.AnoMes AND r.idEmpl = s.idEmpl AND r.idEmpresa = s.idEmpresa"
          " INNER JOIN ") +
      IsapreEmpMes() +
      QStringLiteral(
          " h ON s.AnoMes = h.AnoMes AND s.idEmpl = h.idEmpl AND s.idEmpresa = h.idEmpresa"
          " INNER JOIN Isapres ON h.IdIsapre = Isapres.IdIsapre") +
      periodo + QStringLiteral(" AND r.idEmpresa = ") + StrNum(gIdEmpresa) + QStringLiteral(" AND ") + cond +
      CCostoFiltro() + FiltroRolPrivado(QStringLiteral("r")) +
      QStringLiteral(" GROUP BY h.IdIsapre, Isapres.Isapre, r.AnoMes ORDER BY Isapres.Isapre, r.AnoMes");
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("GenDetIsapre"));
  if (!rs) {
    fallo_ = true;
    return;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    const long am = long(FldNum(rs, "AnoMes"));
    // Months whose sum is zero, such as a Fonasa month fully offset by the fund's share, write no
    // line.
    if (FldNum(rs, "SumIsapre") == 0) continue;
    Linea(fila, 100,
          AsientoConcepto(100) + QStringLiteral(": ") +
              FmtNombrePropio(FldVal(rs, QStringLiteral("Isapre")).toString()) + SufijoMes(am),
          FldNum(rs, "SumIsapre"), false, QString(), anual ? StrNum(am) : QString());
    if (GridCellLimit(grid_, true)) break;
  }
  CloseRs(rs);
}

void FrmAsientoContable::GenDetApv(const QString& periodo, int concepto, int& fila) {
  QString tabla, col, prefijo;
  // Concept 200 reads APVEmp.ValorAPVPs, while 210 and 230 read the employee and company columns
  // of APVCEmp. Any other code writes nothing.
  switch (concepto) {
    case 200:
      tabla = QStringLiteral("APVEmp"), col = QStringLiteral("ValorAPVPs"), prefijo = QStringLiteral("APVI: ");
      break;
    case 210:
      tabla = QStringLiteral("APVCEmp"), col = QStringLiteral("ValorPsEmpleado"),
      prefijo = QStringLiteral("APVC Trabajador: ");
      break;
    case 230:
      tabla = QStringLiteral("APVCEmp"), col = QStringLiteral("ValorPsEmpresa"), prefijo = QStringLiteral("APVC Empresa: ");
      break;
    default:
      return;
  }
  const bool anual = chResAnual_->Value() == 1;
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
  // One line per employee, month and APV institution, ordered by name and then by employee id so
  // namesakes stay apart.
  const QString sql =
      QStringLiteral("SELECT r.idEmpl, r.AnoMes, Empleados.Rut, ") + nombre +
      QStringLiteral(" as Nombre, NombresAPV.APV, Sum(d.") + col + QStringLiteral(") as Monto FROM ") + tabla +
      JoinLiquidacion() +
      QStringLiteral(
          " INNER JOIN Empleados ON r.idEmpresa = Empleados.idEmpresa AND r.idEmpl = Empleados.idEmpl"
          " INNER JOIN NombresAPV ON d.idAPV = NombresAPV.idAPV") +
      periodo + QStringLiteral(" AND r.idEmpresa = ") + StrNum(gIdEmpresa) + CCostoFiltro() +
      FiltroRolPrivado(QStringLiteral("r")) + QStringLiteral(" GROUP BY r.idEmpl, r.AnoMes, Empleados.Rut, ") + nombre +
      QStringLiteral(", NombresAPV.APV ORDER BY ") + nombre + QStringLiteral(", r.idEmpl, r.AnoMes, NombresAPV.APV");
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("GenDetApv"));
  if (!rs) {
    fallo_ = true;
    return;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    const long am = long(FldNum(rs, "AnoMes"));
    // The text reads like "APVI: <name> - <institution>", with the RUT and its check digit in
    // column 4.
    Linea(fila, concepto,
          prefijo + FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString()) + QStringLiteral(" - ") +
              FldVal(rs, QStringLiteral("APV")).toString() + SufijoMes(am),
          FldNum(rs, "Monto"), false, RutConDigito(FldVal(rs, QStringLiteral("Rut")).toString()),
          anual ? StrNum(am) : QString());
    if (GridCellLimit(grid_, true)) break;
  }
  CloseRs(rs);
}

void FrmAsientoContable::GenDetPrestAnt(const QString& periodo, int concepto, int& fila) {
  QString tabla, col;
  // 260 reads Descuentos.Valor, 281 reads Anticipos.Monto and 282 reads Prestamos.Valor; other
  // codes write nothing.
  switch (concepto) {
    case 260:
      tabla = QStringLiteral("Descuentos"), col = QStringLiteral("Valor");
      break;
    case 281:
      tabla = QStringLiteral("Anticipos"), col = QStringLiteral("Monto");
      break;
    case 282:
      tabla = QStringLiteral("Prestamos"), col = QStringLiteral("Valor");
      break;
    default:
      return;
  }
  const bool anual = chResAnual_->Value() == 1;
  const bool porRut = ckRUT_->Value() == 1;
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
  // One line per employee and month, ordered by name and then id. For concept 260 only rows that
  // are not settlement items are read.
  const QString sql =
      QStringLiteral("SELECT r.idEmpl, Empleados.Rut, ") + nombre + QStringLiteral(" as Nombre, r.AnoMes, Sum(d.") + col +
      QStringLiteral(") as SumDescto FROM ") + tabla + JoinLiquidacion() +
      QStringLiteral(" INNER JOIN Empleados ON r.idEmpresa = Empleados.idEmpresa AND r.idEmpl = Empleados.idEmpl") +
      periodo + QStringLiteral(" AND r.idEmpresa = ") + StrNum(gIdEmpresa) + CCostoFiltro() +
      (concepto == 260 ? CondFiniquito(false) : QString()) + FiltroRolPrivado(QStringLiteral("r")) +
      QStringLiteral(" GROUP BY r.idEmpl, Empleados.Rut, ") + nombre + QStringLiteral(", r.AnoMes ORDER BY ") + nombre +
      QStringLiteral(", r.idEmpl, r.AnoMes");
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("GenDetPrestAnt"));
  if (!rs) {
    fallo_ = true;
    return;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    const long am = long(FldNum(rs, "AnoMes"));
    const QString rut = FldVal(rs, QStringLiteral("Rut")).toString();
    // With the RUT option the line names the formatted RUT; otherwise it names the proper-cased
    // name.
    const QString quien =
        porRut ? FmtRut(rut.trimmed().toDouble()) : FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString());
    Linea(fila, concepto, AsientoConcepto(concepto) + QStringLiteral(" - ") + quien + SufijoMes(am),
          FldNum(rs, "SumDescto"), false, RutConDigito(rut), anual ? StrNum(am) : QString());
    if (GridCellLimit(grid_, true)) break;
  }
  CloseRs(rs);
}

void FrmAsientoContable::GenAsientoEmpl(const QString& periodo, int fila) {
  const bool anual = chResAnual_->Value() == 1;
  const bool porRut = ckRUT_->Value() == 1;
  const QString nombre = SqlNombreEmpl(false, QStringLiteral("Empleados"), false);
  const QString in1314 = QStringLiteral("qm.TipoMov IN (13,14)");
  // One unsummed row per payslip, with the summary's joins, period and filters, so the lines can
  // add up to its balance. The RUT order pads to 12 characters, so "9" sorts as "000000000009",
  // ahead of "10".
  const QString sql =
      QStringLiteral("SELECT r.idEmpl, ") + nombre +
      QStringLiteral(
          " as Nombre, Empleados.Rut, r.AnoMes, r.SueldoBase as SumSueldoBase, r.HorasExt, r.HorasExt100, r.OtrasHrsExt, "
          "r.BonoDomingo, r.BonoDomingoEx, r.Comision as SumComision, (b.BImpTrib + b.BImpNoTrib) as SumBonoImp, "
          "(b.BNoImpTrib + b.BNoImpNoTrib) as SumBonoNoImp, r.Gratif as SumGratif, r.ValSemCorr as SumValSemCorr, "
          "r.Moviliz as SumMoviliz, r.Colac as SumColacion, r.AsigFamiliar as SumAsigFam, r.CargasRetro as "
          "SumCargasRetro, ") +
      Iif(QStringLiteral("qm.TipoMov = 15"), QStringLiteral("qm.ImponPactado"), QStringLiteral("0")) +
      QStringLiteral(" as ImpPact21227, ") +
      Iif(in1314, Iif(QStringLiteral("isp.IdIsapre <> 1"), QStringLiteral("r.CotSalud21227"), QStringLiteral("0")),
          QStringLiteral("0")) +
      QStringLiteral(" + ") +
      Iif(in1314,
          Iif(QStringLiteral("isp.IdIsapre IS NULL OR isp.IdIsapre = 1"), QStringLiteral("r.CotSalud21227"),
              QStringLiteral("0")),
          QStringLiteral("0")) +
      QStringLiteral(" + ") + Iif(in1314, QStringLiteral("r.CotAfp21227"), QStringLiteral("0")) + QStringLiteral(" + ") +
      Iif(in1314, QStringLiteral("r.CotSCesTrab21227"), QStringLiteral("0")) + QStringLiteral(" as Cotiz21227, ") +
      Iif(QStringLiteral("h.idAFP > 0"), QStringLiteral("r.AFP - r.CotSisEmpl"), QStringLiteral("0")) +
      QStringLiteral(" + r.AFPCuenta2 + r.AfVolCap + r.AfVolAhorro + r.CotAfp21227 as SumAFP, ") +
      Iif(QStringLiteral("isp.IdIsapre <> 1"), QStringLiteral("r.Isapre + r.CotSalud21227"), QStringLiteral("0")) +
      QStringLiteral(" as SumIsapre, ") +
      Iif(QStringLiteral("isp.IdIsapre = 1 OR isp.IdIsapre IS NULL"), QStringLiteral("r.Isapre + r.CotSalud21227"),
          QStringLiteral("0")) +
      QStringLiteral(" as SumFonasa, ") + Iif(QStringLiteral("h.idAFP > 0"), QStringLiteral("0"), QStringLiteral("r.AFP")) +
      QStringLiteral(
          " as SumINP, r.SegCes + r.CotSCesTrab21227 as SumSegCesEmpl, r.CotSisEmpl as SumSISEmpl, r.APV as SumAPV, "
          "r.APVCEmpl as SumAPVCEmpl, r.CredCCAFValor as SumCredCCAF, r.OtrosDesc as SumDescuentos, r.ValNoTrab, "
          "r.DescAtraso, r.ValNoTrab21227, r.SegAccEmpl as SumSegAccEmpl, s.MayorRet as SumMayorRet, r.Impto as SumImpto, "
          "r.Retenc3P as SumRetenc3P, r.Anticipo as SumAnticipo, r.Prestamo as SumPrestamo, r.CotTPesado as SumTPesado, "
          "r.SubLiquido"
          " FROM Resumen r INNER JOIN Sueldos s ON r.AnoMes = s.AnoMes AND r.idEmpl = s.idEmpl AND r.idEmpresa = s.idEmpresa"
          " INNER JOIN EmplHist h ON s.AnoMes = h.AnoMes AND s.idEmpl = h.idEmpl AND s.idEmpresa = h.idEmpresa"
          " INNER JOIN Empleados ON r.idEmpresa = Empleados.idEmpresa AND r.idEmpl = Empleados.idEmpl"
          " LEFT JOIN QBonos b ON r.AnoMes = b.AnoMes AND r.idEmpl = b.idEmpl AND r.idEmpresa = b.idEmpresa"
          " LEFT JOIN ") +
      IsapreEmpMes() +
      QStringLiteral(" isp ON r.idEmpresa = isp.idEmpresa AND r.AnoMes = isp.AnoMes AND r.idEmpl = isp.idEmpl LEFT JOIN ") +
      Mov21227Mes() +
      QStringLiteral(" qm ON r.AnoMes = qm.AnoMes AND r.idEmpl = qm.idEmpl AND r.idEmpresa = qm.idEmpresa") + periodo +
      QStringLiteral(" AND r.idEmpresa = ") + StrNum(gIdEmpresa) + CCostoFiltro() +
      FiltroRolPrivado(QStringLiteral("r")) + QStringLiteral(" ORDER BY ") +
      (porRut ? SqlRight(gDbDialect, SqlConcat(gDbDialect, QStringLiteral("'000000000000'"), QStringLiteral("Empleados.Rut")), 12)
              : nombre) +
      QStringLiteral(", r.AnoMes");
  RsPtr rs = OpenRs(gDbConn, sql, true, QStringLiteral("GenAsientoEmpl"));
  if (!rs) {
    fallo_ = true;
    return;
  }
  // Earnings and the other debits that reach the balance. SumSegAcc, SumSegCesEmpr, SumSISEmpr,
  // SumAPVCEmpr and SumCovid are debited and credited equally in the summary, cancel out there,
  // and so are left out here.
  static const char* const kMas[] = {"SumSueldoBase", "ImpPact21227", "HorasExt",     "HorasExt100",   "OtrasHrsExt",
                                     "BonoDomingo",   "BonoDomingoEx", "SumComision", "SumBonoImp",    "SumBonoNoImp",
                                     "SumGratif",     "SumValSemCorr", "SumMoviliz",  "SumColacion",   "SumAsigFam",
                                     "SumCargasRetro", "Cotiz21227"};
  // Withholdings subtracted per payslip. SumFonasa is taken whole because concepts 92 and 241
  // together credit the full health amount.
  static const char* const kMenos[] = {"SumAFP",      "SumIsapre",    "SumFonasa",     "SumINP",      "SumSegCesEmpl",
                                       "SumSISEmpl",  "SumAPV",       "SumAPVCEmpl",   "SumCredCCAF", "SumDescuentos",
                                       "ValNoTrab",   "DescAtraso",   "ValNoTrab21227", "SumSegAccEmpl", "SumMayorRet",
                                       "SumImpto",    "SumRetenc3P",  "SumAnticipo",   "SumPrestamo", "SumTPesado"};
  for (; !rs->Eof(); rs->MoveNext()) {
    // The earnings less the withholdings, as the summary books them; a
    // payslip whose withholdings exceed its pay (a negative SubLiquido) owes
    // that difference, which the entry debits to "Diferencias por Cobrar":
    // the employee is paid the rest (the family allowances, or nothing), so
    // the difference is added back here as the summary's balance does.
    double liquido = 0;
    // Every kMas field is added and every kMenos field subtracted, so a field added to the
    // summary's balance needs the same entry here.
    for (const char* n : kMas) liquido += FldNum(rs, n);
    for (const char* n : kMenos) liquido -= FldNum(rs, n);
    // A SubLiquido of -300 adds 300 back; a positive SubLiquido changes nothing.
    liquido -= std::min(0.0, FldNum(rs, "SubLiquido"));
    // Payslips that net to zero write no line.
    if (liquido == 0) continue;
    const long am = long(FldNum(rs, "AnoMes"));
    const QString rut = FldVal(rs, QStringLiteral("Rut")).toString();
    const QString quien =
        porRut ? FmtRut(rut.trimmed().toDouble()) : FmtNombrePropio(FldVal(rs, QStringLiteral("Nombre")).toString());
    Linea(fila, 290, AsientoConcepto(290) + QStringLiteral(": ") + quien + SufijoMes(am), liquido, false,
          RutConDigito(rut), anual ? StrNum(am) : QString());
    // Stopping early leaves some employees without a line, so the lines fall short of the balance.
    if (GridCellLimit(grid_, true)) break;
  }
  CloseRs(rs);
}
