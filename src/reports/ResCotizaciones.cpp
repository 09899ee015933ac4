/*
 * Builds the month's contribution summary in a FlexGrid. Relleno::Run clears the data rows and
 * then runs the sections in a fixed order: health, pension, individual and collective voluntary
 * savings, other contributions, compensation-fund credits, and closing totals and caps. Each
 * section opens its own aggregate query, grouped by institution, and appends rows at fila_,
 * growing the grid as needed. Amounts also go into per-section Tot arrays indexed by grid column
 * and into totGeneral_. Salud must run before OtrasCotiz, because it records the row,
 * compensation-fund amount and head count of insurer id 1, which OtrasCotiz later writes and
 * annotates.
 */
#include "ResCotizaciones.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "Db.h"
#include "EmplSel.h"
#include "FlexGrid.h"
#include "GridLook.h"
#include "GridRows.h"
#include "Privilegios.h"
#include "Topes.h"
#include "TxtCtl.h"
#include "ValoresMes.h"

namespace {

using Tot = std::array<double, kResCotCols>;

// N0 has no zero test, so a zero goes through FmtMontoRegional like any other amount, unlike
// N0Vacio.
QString N0(double v) { return FmtMontoRegional(v, 0); }
// "#,###": zero is empty.
QString N0Vacio(double v) { return std::fabs(v) < 0.5 ? QString() : FmtMontoRegional(v, 0); }
// "#,##0;(#,##0)": negatives between parentheses, without sign.
QString N0Paren(double v) {
  // The formatter rounds the absolute value; the sign only decides the parentheses, so -1234 gives
  // 1234 between parentheses while -0.3 gets none.
  const QString s = FmtMontoRegional(std::fabs(v), 0);
  return v <= -0.5 ? QStringLiteral("(") + s + QStringLiteral(")") : s;
}
QString N2(double v) { return FmtMontoRegional(v, 2); }

QString Txt(const RsPtr& rs, const char* name) { return FldVal(rs, QString::fromLatin1(name)).toString(); }

// One fill of the grid, built for each call, so fila_, every running total and the recorded health
// row start fresh; Run is its only entry point.
class Relleno {
 public:
  Relleno(FlexGrid* g, long anoMes, long idCCosto) : g_(g), anoMes_(anoMes), idCCosto_(idCCosto) {}
  void Run();

 private:
  // Only grows: a count at or below the current row count is ignored, so each writer just asks for
  // room for the row it is about to fill.
  void Crece(int rows) {
    if (g_->Rows() < rows) g_->SetRows(rows);
  }
  void Set(int row, int col, const QString& t) { g_->SetTextMatrix(row, col, t); }
  // Gives the row the heading back colour; used for section headings and total rows alike.
  void Encabezado(int row) { GridSetBackColor(GridRef(g_), row, -1, 0); }
  // The closing "Total" row of a savings section, then a blank row.
  void FilaTotal(const Tot& tot) {
    Crece(fila_ + 1);
    Set(fila_, 0, QStringLiteral("Total"));
    // N0Vacio leaves columns whose total is zero empty, the head count in column 8 included.
    for (int c = 1; c <= 8; ++c) Set(fila_, c, N0Vacio(tot[size_t(c)]));
    Encabezado(fila_);
    // Steps over one row, which stays blank as the gap before the next section.
    fila_ += 2;
  }
  // Marks a gap row with three spaces in column 0.
  void Separador(int row) { Set(row, 0, QStringLiteral("   ")); }
  // One detail row: its name, amounts in the given columns, the head count in
  // column 8; each figure also goes into the section's totals.
  void FilaDetalle(Tot& tot, const QString& nombre, std::initializer_list<std::pair<int, double>> montos, double n) {
    Crece(fila_ + 1);
    Set(fila_, 0, nombre);
    // Each pair is (column, amount), and the column also picks the Tot slot; e.g. {7, 135000}
    // writes column 7 and adds 135000 to tot[7].
    for (const auto& [c, v] : montos) {
      Set(fila_, c, N0(v));
      tot[size_t(c)] += v;
    }
    // The head count always goes to column 8, whatever columns the amounts use.
    Set(fila_, 8, N0(n));
    tot[8] += n;
    ++fila_;
  }
  // A section's heading row: the given captions, bold, with the heading colour.
  void FilaTitulo(std::initializer_list<std::pair<int, QString>> titulos) {
    Crece(fila_ + 1);
    for (const auto& [c, t] : titulos) Set(fila_, c, t);
    // Tags the row in the print-code column, the same tag every section heading gets.
    Set(fila_, kResCotColFmt, QStringLiteral("BL"));
    Encabezado(fila_);
    ++fila_;
  }
  // The month and company conditions of a query on Resumen joined to
  // Empleados, the salary-book and private-roll filters, the cost centre.
  QString WhereResumen(const QString& extra = QString()) const;
  QString CCosto(const QString& tabla) const;
  // Private-roll filter of the queries that do not join Empleados.
  QString RolPrivadoSub(const QString& alias) const;
  // Callers skip a query's rows when this returns null; Salud and Prevision still write their
  // heading and total rows, while Apvi, Apvc and Creditos return with nothing added.
  RsPtr Abre(const QString& sql) { return OpenRs(gDbConn, sql, true, QStringLiteral("LoadResCotizaciones")); }

  void Salud();
  void Prevision();
  void Apvi();
  void Apvc();
  void OtrasCotiz();
  void Creditos();
  void Cierre();

  FlexGrid* g_;
  long anoMes_, idCCosto_;
  // Next grid row to write; Run resets it to the first data row before any section runs.
  int fila_ = 1;
  // Per-section sums indexed by grid column (slots 1 to 8 used), so each slot matches the column
  // it totals.
  Tot totSalud_{}, totPrev_{}, totApv_{}, totApvc_{};
  // Grand total: the health total, pension column 7, APV amounts and Mutual, minus the allowances,
  // plus the credit amounts.
  double totGeneral_ = 0;
  // Grid row of insurer id 1, 0 while no such row has been written; OtrasCotiz writes the
  // allowances total beside it.
  int filaFonasa_ = 0;
  // Rounded compensation-fund amount of insurer id 1, set only when the company has a CCAF;
  // otherwise it stays 0, as does nFonasa_.
  long cotCcafFonasa_ = 0;
  long nFonasa_ = 0;
  // Allowances total kept negative: each month's amount is subtracted from it.
  long totCargas_ = 0;
  // The month's UF value, -1 until Run reads it; Cierre multiplies the caps by it.
  double valorUf_ = -1;
};

// A positive id filters that cost centre; -2 keeps rows with a null or non-positive centre; any
// other value (such as -1) defers to SqlEmplVisibles, with only its cost-centre part, applied to
// the given table.
QString Relleno::CCosto(const QString& tabla) const {
  if (idCCosto_ > 0) return QStringLiteral(" AND ") + tabla + QStringLiteral(".idCCosto=") + QString::number(idCCosto_);
  if (idCCosto_ == -2)
    return QStringLiteral(" AND (") + tabla + QStringLiteral(".idCCosto IS NULL OR ") + tabla +
           QStringLiteral(".idCCosto <= 0)");
  return SqlEmplVisibles({.partes = Visible::CCostos, .ccosto = tabla});
}

// extra goes right after the fixed conditions, so it must start with its own AND. The query must
// name its tables Resumen and Empleados, since every condition refers to them.
QString Relleno::WhereResumen(const QString& extra) const {
  QString w = QStringLiteral(" WHERE Resumen.AnoMes=") + QString::number(anoMes_) + QStringLiteral(" AND Resumen.idEmpresa=") +
              QString::number(gIdEmpresa) + QStringLiteral(" AND Empleados.NoLibroRemu=0") + extra;
  w += SqlEmplVisibles({.partes = Visible::RolPrivado, .empl = QStringLiteral("Empleados")});
  return w + CCosto(QStringLiteral("Resumen"));
}

// An empty string when the user may see the private roll; otherwise a subquery that excludes, by
// id, the company's employees with RolPrivado set.
QString Relleno::RolPrivadoSub(const QString& alias) const {
  if (gVerRolPrivado) return QString();
  return QStringLiteral(" AND ") + alias + QStringLiteral(".idEmpl NOT IN (SELECT idEmpl FROM Empleados WHERE idEmpresa=") +
         QString::number(gIdEmpresa) + QStringLiteral(" AND RolPrivado <> 0)");
}

// One row per insurer: Monto is Isapre plus CotSalud21227. The row shows Monto less CotCCAF, while
// totSalud_ adds the whole Monto; e.g. Monto 500000 and CotCCAF 30000 show 470000 and add 500000.
void Relleno::Salud() {
  RsPtr rs = Abre(
      QStringLiteral("SELECT IsapreEmp.idIsapre, Isapres.Isapre, Sum(Resumen.Isapre) + Sum(Resumen.CotSalud21227) AS Monto, "
                     "Count(*) as N, Sum(Resumen.CCAF) as CotCCAF"
                     " FROM ((IsapreEmp INNER JOIN Isapres ON IsapreEmp.idIsapre = Isapres.idIsapre)"
                     " INNER JOIN Resumen ON IsapreEmp.AnoMes = Resumen.AnoMes AND IsapreEmp.idEmpresa = Resumen.idEmpresa "
                     "AND IsapreEmp.idEmpl = Resumen.idEmpl)"
                     " INNER JOIN Empleados ON IsapreEmp.idEmpl = Empleados.idEmpl AND IsapreEmp.idEmpresa = Empleados.idEmpresa") +
      WhereResumen() + QStringLiteral(" GROUP BY IsapreEmp.idIsapre, Isapres.Isapre ORDER BY Isapres.Isapre"));
  if (rs) {
    for (; !rs->Eof(); rs->MoveNext()) {
      Crece(fila_ + 1);
      const double monto = FldNum(rs, "Monto"), ccaf = FldNum(rs, "CotCCAF"), n = FldNum(rs, "N");
      Set(fila_, 0, Txt(rs, "Isapre"));
      Set(fila_, 1, N0(monto - ccaf));
      Set(fila_, 8, N0(n));
      totSalud_[1] += monto;
      totSalud_[8] += n;
      // Insurer id 1 has its row recorded even without a company CCAF. With one, its CCAF sum is
      // rounded to a whole number, the row is rewritten with that rounded value, and the head
      // count is kept for the CCAF row of OtrasCotiz.
      if (long(FldNum(rs, "idIsapre")) == 1) {
        filaFonasa_ = fila_;
        if (gRegAnoMesEmpr.idCCAF > 0) {
          cotCcafFonasa_ = long(std::nearbyint(ccaf));
          nFonasa_ = long(n);
          Set(fila_, 1, N0(monto - double(cotCcafFonasa_)));
        }
      }
      ++fila_;
    }
    CloseRs(rs);
  }
  // Makes room for the total and the gap row below it; the total is written even when the query
  // failed or returned nothing.
  Crece(fila_ + 2);
  Set(fila_, 0, QStringLiteral("Total Salud"));
  Set(fila_, 1, N0(totSalud_[1]));
  Set(fila_, 8, N0(totSalud_[8]));
  Encabezado(fila_);
  // An assignment, not an addition: Salud starts the grand total, so it must run first.
  totGeneral_ = totSalud_[1];
  Separador(fila_ + 1);
  fila_ += 2;
}

void Relleno::Prevision() {
  Crece(fila_ + 1);
  // The pension heading reuses the form's row 0 captions of columns 0 and 8, adding " AFP" to the
  // first.
  const QString c0 = g_->TextMatrix(0, 0), c8 = g_->TextMatrix(0, 8);
  const char* tit[] = {"Cotización", "Seg. Cesant.", "SIS", "Cuenta 2", "Tr. Pesado", "Indem. T.E.", "Total"};
  Set(fila_, 0, c0 + QStringLiteral(" AFP"));
  for (int c = 1; c <= 7; ++c) Set(fila_, c, QString::fromUtf8(tit[c - 1]));
  Set(fila_, 8, c8);
  Set(fila_, kResCotColFmt, QStringLiteral("BL"));
  Encabezado(fila_);
  ++fila_;

  // When eh.idAFP is not positive, the row is grouped under the unemployment fund idAFPSegCes, and
  // its AFP and CotAfp21227 count as 0 while CotSisEmpl is still subtracted.
  const int d = gDbDialect;
  // Pension funds: under his own fund, else under his unemployment fund.
  RsPtr rs = Abre(QStringLiteral("SELECT AFP.AFP, Sum(") + SqlIif(d, QStringLiteral("eh.idAFP>0"), QStringLiteral("Resumen.AFP"), QStringLiteral("0")) +
                  QStringLiteral(")-Sum(Resumen.CotSisEmpl)+Sum(") +
                  SqlIif(d, QStringLiteral("eh.idAFP>0"), QStringLiteral("Resumen.CotAfp21227"), QStringLiteral("0")) +
                  QStringLiteral(") AS CotAFP, Sum(Resumen.CotSisEmpr)+Sum(Resumen.CotSisEmpl)+Sum(Resumen.CotSis21227) AS SIS"
                                 ", Sum(Resumen.SegCesEmpl)+Sum(Resumen.SegCes)+Sum(Resumen.CotSCesTrab21227)+Sum(Resumen.CotSCesEmpr21227) "
                                 "AS SegCes, Sum(Resumen.IndemTE) as IndemTE"
                                 ", Sum(Resumen.AFPCuenta2) AS Cuenta2, Sum(Resumen.CotTPesado) AS TPesado, Count(*) AS N"
                                 " FROM ((Resumen INNER JOIN EmplHist as eh ON Resumen.idEmpresa = eh.idEmpresa AND Resumen.idEmpl = "
                                 "eh.idEmpl AND Resumen.AnoMes = eh.AnoMes)"
                                 " INNER JOIN AFP ON ") +
                  SqlIif(d, QStringLiteral("eh.idAFP > 0"), QStringLiteral("eh.idAFP"), QStringLiteral("eh.idAFPSegCes")) +
                  QStringLiteral("=AFP.idAFP)"
                                 " INNER JOIN Empleados ON Resumen.idEmpl = Empleados.idEmpl AND Resumen.idEmpresa = Empleados.idEmpresa") +
                  WhereResumen() + QStringLiteral(" GROUP BY AFP.AFP ORDER BY AFP.AFP"));
  if (rs) {
    // The order of campos matches the captions: CotAFP goes to column 1, SegCes 2, SIS 3, Cuenta2
    // 4, TPesado 5, IndemTE 6, and their sum to 7; e.g. 100000, 20000 and 15000 with the rest 0
    // give 135000.
    const char* campos[] = {"CotAFP", "SegCes", "SIS", "Cuenta2", "TPesado", "IndemTE"};
    for (; !rs->Eof(); rs->MoveNext()) {
      double v[6], suma = 0;
      for (int c = 0; c < 6; ++c) suma += (v[c] = FldNum(rs, campos[c]));
      FilaDetalle(totPrev_, Txt(rs, "AFP"), {{1, v[0]}, {2, v[1]}, {3, v[2]}, {4, v[3]}, {5, v[4]}, {6, v[5]}, {7, suma}},
                  FldNum(rs, "N"));
    }
    CloseRs(rs);
  }
  // Second accounts of employees without any pension fund.
  rs = Abre(QStringLiteral("SELECT AFP.AFP, Sum(Resumen.AFPCuenta2) AS Cuenta2, Count(*) AS N"
                           " FROM (((Resumen INNER JOIN EmplHist as eh ON Resumen.idEmpresa=eh.idEmpresa And "
                           "Resumen.AnoMes=eh.AnoMes And Resumen.idEmpl=eh.idEmpl)"
                           " INNER JOIN Cuenta2Emp as c2 ON eh.idEmpresa = c2.idEmpresa AND eh.idEmpl = c2.idEmpl AND eh.AnoMes = "
                           "c2.AnoMes)"
                           " INNER JOIN AFP ON c2.idAFP = AFP.idAFP)"
                           " INNER JOIN Empleados ON Resumen.idEmpl = Empleados.idEmpl AND Resumen.idEmpresa = Empleados.idEmpresa") +
            WhereResumen(QStringLiteral(" And eh.idAFP=-2 and eh.idAFPSegCes <= 0")) +
            QStringLiteral(" GROUP BY AFP.AFP ORDER BY AFP.AFP"));
  if (rs) {
    for (; !rs->Eof(); rs->MoveNext()) {
      // Only employees with idAFP -2 and no unemployment fund pass the filter; their second
      // account is listed under the fund named in Cuenta2Emp.
      const double c2 = FldNum(rs, "Cuenta2");
      // Columns 1 to 3 get an explicit 0, so they show a formatted zero instead of staying empty;
      // the amount goes to both Cuenta 2 and Total.
      FilaDetalle(totPrev_, Txt(rs, "AFP") + QStringLiteral(" (Cta2)"), {{1, 0}, {2, 0}, {3, 0}, {4, c2}, {7, c2}},
                  FldNum(rs, "N"));
    }
    CloseRs(rs);
  }
  // Former-regime funds.
  rs = Abre(QStringLiteral("SELECT EmplHist.IdExCajaReg, ExCajasReg.ExCajaReg, Sum(Resumen.AFP)-Sum(Resumen.CotSisEmpl)+"
                           "Sum(Resumen.CotAfp21227) AS Monto, Count(*) AS N"
                           " FROM ((Resumen INNER JOIN EmplHist ON Resumen.idEmpl = EmplHist.idEmpl AND Resumen.AnoMes = "
                           "EmplHist.AnoMes AND Resumen.idEmpresa = EmplHist.idEmpresa)"
                           " INNER JOIN Empleados ON Resumen.idEmpl = Empleados.idEmpl AND Resumen.idEmpresa = Empleados.idEmpresa )"
                           " LEFT JOIN ExCajasReg ON EmplHist.IdExCajaReg = ExCajasReg.IdExCajaReg") +
            WhereResumen(QStringLiteral(" AND EmplHist.IdExCajaReg <> 0")) +
            QStringLiteral(" GROUP BY EmplHist.IdExCajaReg, ExCajasReg.ExCajaReg ORDER BY ExCajasReg.ExCajaReg, EmplHist.IdExCajaReg"));
  if (rs) {
    for (; !rs->Eof(); rs->MoveNext()) {
      const double m = FldNum(rs, "Monto");
      // Id -2 gets a fixed caption; other ids take their name from ExCajasReg, which can be empty
      // through the LEFT JOIN when the id has no row there.
      FilaDetalle(
          totPrev_,
          long(FldNum(rs, "IdExCajaReg")) == -2 ? QStringLiteral("IPS (S.S.S.)") : Txt(rs, "ExCajaReg"),
          {{1, m}, {7, m}}, FldNum(rs, "N"));
    }
    CloseRs(rs);
  }
  Crece(fila_ + 2);
  Set(fila_, 0, QStringLiteral("Total Cotizaciones"));
  // Unlike FilaTotal, N0 writes every column, zeros included.
  for (int c = 1; c <= 8; ++c) Set(fila_, c, N0(totPrev_[size_t(c)]));
  // Only column 7 joins the grand total, because each row's column 7 already holds the sum of its
  // other amounts.
  totGeneral_ += totPrev_[7];
  Separador(fila_ + 1);
  Encabezado(fila_);
  fila_ += 2;
}

void Relleno::Apvi() {
  RsPtr rs = Abre(QStringLiteral("SELECT n.APV, a.idAPV, Sum(a.ValorAPVPs) AS Monto, Count(*) AS N"
                                 " FROM (APVEmp a INNER JOIN Sueldos as s ON a.idEmpresa=s.idEmpresa And a.AnoMes=s.AnoMes And "
                                 "a.idEmpl=s.idEmpl)"
                                 " INNER JOIN NombresAPV as n ON a.idAPV = n.idAPV"
                                 " WHERE a.idEmpresa=") +
                  QString::number(gIdEmpresa) + QStringLiteral(" And a.AnoMes=") + QString::number(anoMes_) +
                  RolPrivadoSub(QStringLiteral("a")) + CCosto(QStringLiteral("s")) +
                  QStringLiteral(" GROUP BY n.APV, a.idAPV ORDER BY n.APV, a.idAPV"));
  // A failed query adds nothing, and an empty one adds no heading either, so the section appears
  // only when the month has APV rows; its filters are RolPrivadoSub and CCosto on Sueldos.
  if (!rs) return;
  if (!rs->Eof()) {
    FilaTitulo({{0, g_->TextMatrix(0, 0)}, {1, QStringLiteral("APVI")}, {8, g_->TextMatrix(0, 8)}});
    for (; !rs->Eof(); rs->MoveNext()) {
      const double m = FldNum(rs, "Monto");
      FilaDetalle(totApv_, Txt(rs, "APV"), {{1, m}}, FldNum(rs, "N"));
      totGeneral_ += m;
    }
    FilaTotal(totApv_);
  }
  CloseRs(rs);
}

void Relleno::Apvc() {
  RsPtr rs = Abre(QStringLiteral("SELECT n.APV, a.IdAPV, Sum(a.ValorPsEmpleado) AS mTrab, Sum(a.ValorPsEmpresa) AS mEmpr, "
                                 "Count(*) AS N"
                                 " FROM (APVCEmp a INNER JOIN Sueldos as s ON a.idEmpresa=s.idEmpresa And a.AnoMes=s.AnoMes And "
                                 "a.idEmpl=s.idEmpl)"
                                 " INNER JOIN NombresAPV as n ON a.IdAPV = n.idAPV"
                                 " WHERE a.idEmpresa=") +
                  QString::number(gIdEmpresa) + QStringLiteral(" And a.AnoMes=") + QString::number(anoMes_) +
                  RolPrivadoSub(QStringLiteral("a")) + CCosto(QStringLiteral("s")) +
                  QStringLiteral(" GROUP BY n.APV, a.IdAPV ORDER BY n.APV, a.IdAPV"));
  if (!rs) return;
  if (!rs->Eof()) {
    FilaTitulo({{0, g_->TextMatrix(0, 0) + QStringLiteral(" APVC")},
                {1, QStringLiteral("APV Trab.")},
                {2, QStringLiteral("APV Empr.")},
                {7, QStringLiteral("Total")},
                {8, g_->TextMatrix(0, 8)}});
    for (; !rs->Eof(); rs->MoveNext()) {
      // Worker and employer amounts go to columns 1 and 2 and their sum to 7; e.g. 40000 and 10000
      // add 50000 to column 7 and to the grand total.
      const double t = FldNum(rs, "mTrab"), e = FldNum(rs, "mEmpr");
      FilaDetalle(totApvc_, Txt(rs, "APV"), {{1, t}, {2, e}, {7, t + e}}, FldNum(rs, "N"));
      totGeneral_ += t + e;
    }
    FilaTotal(totApvc_);
  }
  CloseRs(rs);
}

void Relleno::OtrasCotiz() {
  FilaTitulo({{0, g_->TextMatrix(0, 0)}, {1, QStringLiteral("Cotización")}, {8, g_->TextMatrix(0, 8)}});
  // Writes what Salud kept for insurer id 1, its rounded CCAF sum and head count, both 0 when
  // Salud found no such row; the amount is not added to totGeneral_.
  if (gRegAnoMesEmpr.idCCAF > 0) {
    Crece(fila_ + 1);
    Set(fila_, 0, QStringLiteral("CCAF"));
    Set(fila_, 1, N0(double(cotCcafFonasa_)));
    Set(fila_, 8, QString::number(nFonasa_));
    ++fila_;
  }
  // The Mutual row is fila_, and only the allowance loop below moves past it, so a failed query
  // leaves the row empty but still keeps its place.
  Crece(fila_ + 1);
  RsPtr rs = Abre(QStringLiteral("SELECT Sum(Resumen.SegAcc)+Sum(Resumen.CotAcc21227) AS Monto, Count(*) AS N"
                                 " FROM (Resumen INNER JOIN Sueldos ON Resumen.idEmpresa = Sueldos.idEmpresa AND Resumen.idEmpl = "
                                 "Sueldos.idEmpl AND Resumen.AnoMes = Sueldos.AnoMes)"
                                 " INNER JOIN Empleados ON Resumen.idEmpl = Empleados.idEmpl AND Resumen.idEmpresa = Empleados.idEmpresa") +
                  WhereResumen());
  if (rs) {
    // Eof is checked before each read, so a query that returns no row gives 0 for both values.
    const double m = rs->Eof() ? 0 : FldNum(rs, "Monto"), n = rs->Eof() ? 0 : FldNum(rs, "N");
    Set(fila_, 0, QStringLiteral("Mutual"));
    Set(fila_, 1, N0(m));
    Set(fila_, 8, N0(n));
    totGeneral_ += m;
    CloseRs(rs);
  }
  // Family allowances, then retroactive ones: each keeps its row, empty
  // when the month has none.
  const char* cols[] = {"AsigFamiliar", "CargasRetro"};
  const char* capt[] = {"Asig. Familiar", "Cargas Retroactivas"};
  for (int i = 0; i < 2; ++i) {
    // Advancing first moves off the Mutual row, then off the previous allowance row, so fila_ ends
    // on the last allowance row.
    ++fila_;
    Crece(fila_ + 1);
    const QString col = QStringLiteral("Resumen.") + QString::fromLatin1(cols[i]);
    rs = Abre(QStringLiteral("SELECT Sum(") + col + QStringLiteral(") AS Monto, Count(*) AS N"
                                                                " FROM Resumen INNER JOIN Empleados ON Resumen.idEmpl = "
                                                                "Empleados.idEmpl AND Resumen.idEmpresa = Empleados.idEmpresa") +
              WhereResumen(QStringLiteral(" And ") + col + QStringLiteral(" > 0")));
    if (!rs) continue;
    const double n = rs->Eof() ? 0 : FldNum(rs, "N");
    // Only positive amounts are selected, so n counts the employees receiving the allowance. E.g.
    // m 45000 shows 45000 in parentheses and takes 45000 off both the grand total and totCargas_.
    if (n > 0) {
      const double m = FldNum(rs, "Monto");
      Set(fila_, 0, QString::fromUtf8(capt[i]));
      Set(fila_, 1, N0Paren(-m));
      Set(fila_, 8, N0(n));
      totGeneral_ -= m;
      totCargas_ = long(std::nearbyint(double(totCargas_) - m));
    }
    CloseRs(rs);
  }
  // Beside the public fund's row; without that row the allowances stand only
  // in their own rows and row 0 is left alone.
  if (totCargas_ != 0 && filaFonasa_ > 0) {
    g_->SetTextMatrix(0, 3, QStringLiteral("Cargas"));
    // totCargas_ is negative here, so N0Paren wraps its amount in parentheses in column 3 of that
    // insurer's row.
    Set(filaFonasa_, 3, N0Paren(double(totCargas_)));
  }
}

void Relleno::Creditos() {
  RsPtr rs = Abre(QStringLiteral("SELECT c.Caja, Sum(cc.ValorCuotaPs) AS Monto, count(*) as N"
                                 " FROM (Sueldos as s INNER JOIN CredCaja as cc ON s.idEmpresa = cc.IdEmpresa And s.AnoMes = "
                                 "cc.AnoMes AND s.idEmpl=cc.idEmpl)"
                                 " INNER JOIN Cajas as c ON cc.IdCaja = c.idCaja"
                                 " WHERE cc.idEmpresa=") +
                  QString::number(gIdEmpresa) + QStringLiteral(" And cc.AnoMes=") + QString::number(anoMes_) +
                  RolPrivadoSub(QStringLiteral("cc")) + CCosto(QStringLiteral("s")) +
                  QStringLiteral(" GROUP BY c.Caja ORDER BY c.Caja"));
  if (!rs) return;
  if (!rs->Eof()) {
    // Starts two rows below the last allowance row, leaving one blank row; the heading and rows
    // appear only when the month has credits.
    fila_ += 2;
    Crece(fila_ + 1);
    Set(fila_, 0, QStringLiteral("CCAF"));
    Set(fila_, 1, QStringLiteral("Descuentos"));
    Encabezado(fila_);
    for (; !rs->Eof(); rs->MoveNext()) {
      ++fila_;
      Crece(fila_ + 1);
      const double m = FldNum(rs, "Monto");
      Set(fila_, 0, Txt(rs, "Caja"));
      // N0Paren adds parentheses only to negative amounts, and each amount is added to totGeneral_
      // as it stands.
      Set(fila_, 1, N0Paren(m));
      Set(fila_, 8, N0(FldNum(rs, "N")));
      totGeneral_ += m;
    }
  }
  CloseRs(rs);
}

// Writes after the last section row: a gap, the bold Total General, a gap, the AFP and
// unemployment-insurance caps in money and in UF, then the UF value.
void Relleno::Cierre() {
  ++fila_;
  Crece(fila_ + 1);
  Separador(fila_);
  ++fila_;
  Crece(fila_ + 1);
  Set(fila_, 0, QStringLiteral("Total General"));
  Set(fila_, 1, N0(totGeneral_));
  Encabezado(fila_);
  GridSetBold(GridRef(g_), fila_, -1, true);
  ++fila_;
  Crece(fila_ + 1);
  Separador(fila_);
  // The caps come in UF and column 1 converts them with valorUf_; e.g. 81.6 UF at 37000 per UF
  // gives 3019200.
  const double topeAfp = TopeImpAFP(int32_t(anoMes_), 0), topeAfc = TopeImpAFC(int32_t(anoMes_));
  ++fila_;
  Crece(fila_ + 1);
  Set(fila_, 0, QStringLiteral("Tope Imponible AFP"));
  Set(fila_, 1, N0(topeAfp * valorUf_));
  Set(fila_, 2, QStringLiteral(" UF ") + N2(topeAfp));
  ++fila_;
  Crece(fila_ + 1);
  Set(fila_, 0, QStringLiteral("Tope Imponible Seguro Cesantía"));
  Set(fila_, 1, N0(topeAfc * valorUf_));
  Set(fila_, 2, QStringLiteral(" UF ") + N2(topeAfc));
  ++fila_;
  Crece(fila_ + 1);
  Set(fila_, 0, QStringLiteral("Valor UF"));
  // Reads the UF value again instead of using valorUf_, with the same month and second argument.
  Set(fila_, 1, N2(ValorUFMes(int32_t(anoMes_), 0)));
  Set(fila_, 2, QStringLiteral(" $/UF "));
}

void Relleno::Run() {
  valorUf_ = ValorUFMes(int32_t(anoMes_), 0);
  // Redraw stays off through all the cell writes and is turned back on at the end.
  g_->SetRedraw(false);
  fila_ = g_->FixedRows();
  // Cutting the grid to its fixed rows drops every data row of an earlier fill before Salud starts
  // writing at fila_.
  g_->SetRows(fila_);
  Salud();
  Prevision();
  Apvi();
  Apvc();
  OtrasCotiz();
  Creditos();
  Cierre();
  // fila_ is on the Valor UF row here, so the grid keeps that row plus one blank row below it.
  g_->SetRows(fila_ + 2);
  GridFillRows(GridRef(g_), 0);
  // The colour and bold writes move the current cell: the view goes back to
  // the top left corner.
  if (g_->Rows() > g_->FixedRows()) g_->SetRow(g_->FixedRows());
  g_->SetCol(0);
  g_->SetTopRow(g_->FixedRows());
  g_->SetLeftCol(0);
  g_->SetRedraw(true);
}

}  // namespace

// A null grid is ignored; each call builds a fresh Relleno, so no totals carry over between fills.
void LoadResCotizaciones(FlexGrid* grid, long anoMes, long idCCostoSel) {
  if (!grid) return;
  Relleno(grid, anoMes, idCCostoSel).Run();
}
