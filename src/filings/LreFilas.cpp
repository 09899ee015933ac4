// The LRE rows of one month: one row per employee with a stored payslip, the
// worker data (1101-1180), the bonuses and deductions placed by their LRE
// code and the amounts, contributions and totals of the stored payslip.
#include <QDate>
#include <algorithm>
#include <cmath>

#include "AnoMesEmpr.h"
#include "AppState.h"
#include "Db.h"
#include "DialogService.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "Impuestos.h"
#include "LiqGuardada.h"
#include "LoadBonos.h"
#include "LreLibro.h"
#include "Msg.h"
#include "Numeros.h"
#include "PrevHelpers.h"
#include "RegLiqEmpl.h"
#include "Rut.h"
#include "Tasas.h"

namespace {

// Label passed with every query this file opens.
const QString kTag = QStringLiteral("LRE");

// The open company as a 64-bit variant, the first parameter of most queries here.
QVariant Emp() { return QVariant::fromValue<qlonglong>(gIdEmpresa); }

RsPtr Abre(const QString& sql, const QVariantList& p) { return OpenRsParams(gDbConn, sql, p, true, kTag); }

// Closes the referenced recordset when the scope ends, so early returns need no CloseRs. It holds
// a reference, so the RsPtr must outlive it.
struct Cierra {
  RsPtr& rs;
  ~Cierra() {
    if (rs) CloseRs(rs);
  }
};

// Zero-padded dd/mm/yyyy: day 5 of month 3 gives "05/03/" followed by the four-digit year.
QString Fecha(double serial) {
  int a = 0, m = 0, d = 0;
  SerialYmd(serial, &a, &m, &d);
  return QStringLiteral("%1/%2/%3").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(a, 4, 10,
                                                                                                          QLatin1Char('0'));
}

QString N(double v) { return LreNum(v); }

// The run's counters and company-level codes.
struct Corrida {
  LreLibro& libro;
  int anoMes = 0;
  long comunaEmpr = 0;
  long cajaEmpr = 0;
  long mutualEmpr = 0;
  // The warning counters cap repeated notices: six for missing codes, three each for unclassified
  // bonuses and deductions, one for the private roll.
  int avisosCodigo = 0;
  int avisosBono = 0;
  int avisosDescto = 0;
  bool avisoRolPrivado = false;
};

void AvisoCodigo(Corrida& c, const QString& texto) {
  // After six warnings, further missing codes are skipped without a message.
  if (c.avisosCodigo >= 6) return;
  ++c.avisosCodigo;
  MsgAviso(texto, MsgStyle::Exclamation);
}

// The company's code of the month's CCAF or accident insurer, with its
// warning when the institution has none.
long CodigoEmpresa(int anoMes, const QString& idCol, const QString& tabla, const QString& clave, const QString& nombre,
                   const QString& aviso) {
  // The arguments fill the query: %1 the month's id column, %2 the table, %3 its key, %4 its name
  // column. The LEFT JOIN still returns the month's row when no institution matches.
  RsPtr rs = Abre(QStringLiteral("SELECT am.%1 as Id, t.CodDT, t.%4 as Nombre FROM AnoMesEmpr as am LEFT JOIN %2 as t "
                                 "ON am.%1=t.%3 WHERE am.idEmpresa=? And am.AnoMes=?")
                      .arg(idCol, tabla, clave, nombre),
                  {Emp(), anoMes});
  Cierra ci{rs};
  // No month row, or no institution chosen, gives 0 without a warning; the warning appears only
  // when an institution is set but its code is 0 or less.
  if (!rs || rs->Eof()) return 0;
  if (FldDbl(rs, QStringLiteral("Id")) <= 0) return 0;
  const long cod = FldLng(rs, QStringLiteral("CodDT"));
  if (cod <= 0) MsgAviso(aviso + FldStr(rs, QStringLiteral("Nombre")), MsgStyle::Exclamation);
  return cod;
}

// Unclassified bonus of a class: 2113, 2306, 2417 or 2204; 0 for another class.
int ColClase(const LreLibro& l, int clase) {
  // Every lookup searches the earnings range of columns, 40 to 88; a code without a column gives
  // 0.
  switch (clase) {
    case 1: return l.FindColByCode(2113, 40, 88);
    case 2: return l.FindColByCode(2306, 40, 88);
    case 3: return l.FindColByCode(2417, 40, 88);
    case 4: return l.FindColByCode(2204, 40, 88);
    default: return 0;
  }
}

// One bonus into its earnings column; an item without a column of its code
// among the earnings is declared by its class, with the notice.
void PonBono(Corrida& c, int fila, int cod, int clase, double valor) {
  // A code of 0 or less is not looked up and goes straight to the class fallback.
  int col = cod > 0 ? c.libro.FindColByCode(cod, 40, 88) : 0;
  if (col == 0) {
    if (c.avisosBono < 3) {
      ++c.avisosBono;
      MsgAviso(QStringLiteral("Hay bonos no clasificados para el LRE, se usa una de las columnas para declararlos."),
               MsgStyle::Information);
    }
    col = ColClase(c.libro, clase);
  }
  // A class outside 1 to 4, or a fallback column that is not in the book, drops the value.
  if (col > 0) c.libro.Suma(fila, col, valor);
}

// Puts the month's bonuses and deductions into the row. Suma adds, so groups that share a code
// accumulate in one cell. This must run before Montos, which adds to and reads these cells.
void Colocacion(Corrida& c, int fila, const RegLiqEmpl& r, double bonoSueldo, int codBonoSueldo) {
  const QVariantList p{Emp(), r.idEmpl, c.anoMes};
  // Grouping also by Imponible can give one code twice; the Imponible value is passed on as the
  // class for the fallback.
  RsPtr rs = Abre(QStringLiteral("SELECT CodLRE, Imponible, Sum(Valor) as Bono FROM Bonos as s WHERE s.idEmpresa=? And "
                                 "s.idEmpl=? And s.AnoMes=? GROUP BY CodLRE, Imponible ORDER BY CodLRE"),
                  p);
  for (; rs && !rs->Eof(); rs->MoveNext())
    PonBono(c, fila, static_cast<int>(FldLng(rs, QStringLiteral("CodLRE"))),
            static_cast<int>(FldLng(rs, QStringLiteral("Imponible"))), FldDbl(rs, QStringLiteral("Bono")));
  if (rs) CloseRs(rs);
  // Administrative bonuses take their code and class from the bonus type.
  rs = Abre(QStringLiteral("SELECT tb.CodLRE, tb.ImponTrib, Sum(s.Valor) as Bono FROM BonosAdm as s INNER JOIN "
                           "TiposBono tb ON s.idEmpresa=tb.idEmpresa And s.idTBono=tb.idTBono WHERE s.idEmpresa=? And "
                           "s.idEmpl=? And s.AnoMes=? GROUP BY tb.CodLRE, tb.ImponTrib ORDER BY tb.CodLRE"),
            p);
  for (; rs && !rs->Eof(); rs->MoveNext())
    PonBono(c, fila, static_cast<int>(FldLng(rs, QStringLiteral("CodLRE"))),
            static_cast<int>(FldLng(rs, QStringLiteral("ImponTrib"))), FldDbl(rs, QStringLiteral("Bono")));
  if (rs) CloseRs(rs);
  // The salary row's bonus: its code among the earnings, else 2113.
  if (bonoSueldo > 0) {
    int col = codBonoSueldo > 0 ? c.libro.FindColByCode(codBonoSueldo, 40, 88) : 0;
    if (col == 0) col = c.libro.FindColByCode(2113, 40, 88);
    c.libro.Suma(fila, col, bonoSueldo);
  }
  // Deductions search columns 89 to 125 and fall back to 3185, with the same three-notice limit.
  rs = Abre(QStringLiteral("SELECT CodLRE, Sum(Valor) as Descto FROM Descuentos as s WHERE s.idEmpresa=? And s.idEmpl=? "
                           "And s.AnoMes=? GROUP BY CodLRE ORDER BY CodLRE"),
            p);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int cod = static_cast<int>(FldLng(rs, QStringLiteral("CodLRE")));
    int col = cod > 0 ? c.libro.FindColByCode(cod, 89, 125) : 0;
    if (col == 0) {
      if (c.avisosDescto < 3) {
        ++c.avisosDescto;
        MsgAviso(QStringLiteral("Hay descuentos no clasificados para el LRE, se usa una de las columnas para "
                                "declararlos."),
                 MsgStyle::Information);
      }
      col = c.libro.FindColByCode(3185, 89, 125);
    }
    c.libro.Suma(fila, col, FldDbl(rs, QStringLiteral("Descto")));
  }
  if (rs) CloseRs(rs);
}

// Fills the payslip amounts. set overwrites a cell and add accumulates onto what Colocacion
// placed; val and txt read back cells already written, so the order of the steps below matters.
// Codes are searched from column 40 onward.
void Montos(Corrida& c, int fila, const RegLiqEmpl& r) {
  LreLibro& l = c.libro;
  const auto col = [&l](int cod) { return l.FindColByCode(cod, 40); };
  const auto set = [&](int cod, double v) {
    if (const int k = col(cod)) l.SetTexto(fila, k, N(v));
  };
  const auto add = [&](int cod, double v) {
    if (const int k = col(cod)) l.Suma(fila, k, v);
  };
  const auto val = [&](int cod) {
    const int k = col(cod);
    return k ? LreValor(l.Texto(fila, k)) : 0.0;
  };
  const auto txt = [&](int cod) {
    const int k = col(cod);
    return k ? l.Texto(fila, k) : QString();
  };
  // Base salary less value not worked and lateness, rounded to whole pesos: 500000 - 50000 - 1200
  // gives 448800.
  const double s = RedondeaDec(r.SueldoBase - r.ValNoTrab - r.DescAtraso, 0);
  // For a Patronal employee the salary goes to column 64 by position and 2101 is written as 0.
  if (r.Patronal) {
    // Column 64 answers to 2161 or, with the bad codes on, to 2134.
    l.SetTexto(fila, 64, N(s));
    set(2101, 0);
  } else {
    set(2101, s);
  }
  add(2103, r.Comision);
  add(2102, static_cast<double>(r.HorasExt) + r.HorasExt100);
  add(2104, r.ValSemCorr);
  add(2106, r.Gratif);
  add(2107, static_cast<double>(r.BonoDomingo) + r.BonoDomingoEx);
  // 2204 holds what the placement put there: the class-4 items, once.
  add(2301, r.Colac);
  add(2302, r.Moviliz);
  set(2311, r.AsigFamiliar);
  // The same DepConv amount is also written as the deduction 3147 further down.
  add(2347, r.DepConv);
  set(3141, static_cast<double>(r.AFP) + r.CotAfp21227);
  set(3143, static_cast<double>(r.Isapre) - r.AdicIsapre + r.CotSalud21227);
  set(3144, r.AdicIsapre);
  set(3151, static_cast<double>(r.SegCes) + r.CotSCesTrab21227);
  add(3147, r.DepConv);
  set(3155, static_cast<double>(r.APV) - r.APVTotalB);
  set(3156, r.APVTotalB);
  set(3157, r.APVCEmpl - r.APVCEmplB);
  set(3158, r.APVCEmplB);
  // Income tax split between pay and taxable indemnities.
  const double x = std::trunc(r.BImponImpUnic - val(2417) - val(2418));
  bool partido = false;
  // A split happens only when the indemnities in 2417 and 2418 lower the base. Example: base
  // 1000000 with 200000 of indemnities gives x 800000; the tax on x goes to 3161 and the rest of
  // the stored tax to 3162.
  if (x > 0 && x < r.BImponImpUnic) {
    const int32_t t = CalcImpuestoUnico(x, c.anoMes, nullptr, false);
    // A negative result from the tax function counts as a failure, and the whole stored tax goes
    // to 3161.
    if (t >= 0) {
      set(3161, t);
      set(3162, static_cast<double>(r.Impto) - t);
      partido = true;
    }
  }
  if (!partido) set(3161, r.Impto);
  add(3163, r.MayorRet);
  set(3164, r.RelImpto);
  add(3110, r.CredCCAFValor);
  set(3154, r.CotTPesado);
  add(3188, static_cast<double>(r.Anticipo) + r.Prestamo);
  // 3183 holds the items placed there, plus the account-2 savings that no
  // other column declares.
  add(3183, r.AFPCuenta2);
  // These two cells are written by position, not looked up by code.
  l.SetTexto(fila, 104, N(r.Retenc3P));
  l.SetTexto(fila, 105, N(RedondeaDec(r.RebZona, 0)));
  set(4151, static_cast<double>(r.SegCesEmpl) + r.CotSCesEmpr21227);
  set(4152, static_cast<double>(r.SegAcc) + r.CotAcc21227);
  set(4131, r.IndemTE);
  set(4154, r.CotTPesado);
  set(4155, static_cast<double>(r.CotSISEmpr) + r.CotSis21227);
  set(4157, r.APVCEmpr);
  // The two bonus classes shift amounts between the taxable and non-taxable totals below.
  const double cl3 = r.BonoTribNoImp, cl4 = r.BonoImpNoTrib;
  set(5201, static_cast<double>(r.TotTribut) + cl4 + r.TotNoTribut + r.AsigFamiliar);
  set(5210, r.TotTribut - cl3);
  set(5220, cl4);
  set(5230, static_cast<double>(r.AsigFamiliar) + r.TotNoTribut);
  set(5240, cl3);
  set(5301, r.TotDescuentos);
  // Copies the texts of 3161 and 3162, so it must come after they are set.
  if (const int k = col(5361)) l.SetTexto(fila, k, txt(3161));
  if (const int k = col(5362)) l.SetTexto(fila, k, txt(3162));
  // Truncated sum of the worker's contributions. 5302 is what remains of the total deductions
  // after the tax parts and this sum.
  const double cz =
      std::trunc(r.APVCEmpl + r.Isapre + r.AFP + r.SegCes + r.APV + r.CotTPesado);
  set(5341, cz);
  set(5302, r.TotDescuentos - val(3161) - val(3162) - cz);
  set(5410, r.APVCEmpr + r.SegAcc + r.SegCesEmpl + r.IndemTE + r.CotTPesado + r.CotSISEmpr +
                r.CotSCesEmpr21227 + r.CotAcc21227 + r.CotSis21227);
  set(5501, static_cast<double>(r.TotalHaberes) + r.AsigFamiliar - r.TotDescuentos);
  set(5565, val(2313) + val(2314) + val(2315) + val(2316) + val(2331));
  set(5564, val(2418) + val(2417));
  set(5502, val(5565) + val(5564));
}

// The worker-data cells (1101-1154).
void DatosTrabajador(Corrida& c, int fila, const RegLiqEmpl& r, long idSucursal) {
  LreLibro& l = c.libro;
  const QVariantList p{Emp(), r.idEmpl, c.anoMes};
  l.SetTexto(fila, 0, QString::number(r.RUT) + QLatin1Char('-') + RutDigito(r.RUT));
  if (r.FIngreso > 0) l.SetTexto(fila, 1, Fecha(r.FIngreso));
  if (r.FTermino > 0) {
    int a = 0, m = 0, d = 0;
    SerialYmd(r.FTermino, &a, &m, &d);
    // The termination date, its cause and its indemnities (columns 82 to 84) are written only when
    // the termination falls in the LRE month; with several causes, the lowest idCausa is used.
    if (a * 100 + m == c.anoMes) {
      l.SetTexto(fila, 2, Fecha(r.FTermino));
      RsPtr rs = Abre(QStringLiteral("SELECT cf.CodArtic, IndAviso, IndAnos, IndFeriado FROM (MovPersonal as mv INNER "
                                     "JOIN CausaFiniq as cf ON mv.IdEmpresa = cf.idEmpresa AND mv.IdMovPersonal = "
                                     "cf.idMovPersonal AND mv.IdEmpl = cf.IdEmpl) WHERE mv.idEmpresa=? And mv.idEmpl=? "
                                     "And mv.AnoMes=? ORDER BY cf.idCausa"),
                      p);
      Cierra ci{rs};
      if (rs && !rs->Eof()) {
        l.SetTexto(fila, 3, FldStr(rs, QStringLiteral("CodArtic")));
        l.SetTexto(fila, 84, N(FldDbl(rs, QStringLiteral("IndAviso"))));
        l.SetTexto(fila, 83, N(FldDbl(rs, QStringLiteral("IndAnos"))));
        l.SetTexto(fila, 82, N(FldDbl(rs, QStringLiteral("IndFeriado"))));
      }
    }
  }
  // The company's region and commune, replaced by the branch's when the branch is found.
  l.SetTexto(fila, 4, QString::number(gEmprDatosEncab.CodRegion));
  l.SetTexto(fila, 5, QString::number(c.comunaEmpr));
  if (idSucursal > 0) {
    RsPtr rs = Abre(QStringLiteral("SELECT s.idSucursal, co.CodDT, ci.CodRegion FROM (Sucursales as s INNER JOIN Comunas "
                                   "as co ON s.CodComuna = co.CodComuna) INNER JOIN Ciudades as ci ON co.CodCiudad = "
                                   "ci.CodCiudad WHERE s.idSucursal=?"),
                    {QVariant::fromValue<qlonglong>(idSucursal)});
    Cierra ci{rs};
    if (rs && !rs->Eof()) {
      l.SetTexto(fila, 4, QString::number(FldLng(rs, QStringLiteral("CodRegion"))));
      l.SetTexto(fila, 5, QString::number(FldLng(rs, QStringLiteral("CodDT"))));
    }
  }
  // TipoTrab 1 is declared as "2"; any other value is declared as "1".
  l.SetTexto(fila, 6, r.TipoTrab == 1 ? QStringLiteral("2") : QStringLiteral("1"));
  l.SetTexto(fila, 7, ExtranjeroNoCotiza(r.Nacional) ? QStringLiteral("1") : QStringLiteral("0"));
  l.SetTexto(fila, 8, QString::number(r.TipoJorn));
  // A pensioner with TipoDiscap 2 or 3 is declared as 0; otherwise the value is capped at 3.
  l.SetTexto(fila, 9,
             r.Pensionado && (r.TipoDiscap == 2 || r.TipoDiscap == 3) ? QStringLiteral("0")
                                                                      : QString::number(std::min<int>(r.TipoDiscap, 3)));
  if (r.TipoJorn == 0) AvisoCodigo(c, QStringLiteral("Falta definir el Tipo de Jornada para ") + r.Nombre);
  l.SetTexto(fila, 10, r.Pensionado ? QStringLiteral("1") : QStringLiteral("0"));
  // 1141 AFP.
  if (r.Regimen != 0 || r.idAFP < 1) {
    l.SetTexto(fila, 11, QStringLiteral("100"));
  } else {
    RsPtr rs = Abre(QStringLiteral("SELECT eh.idAFP, AFP.CodDT, AFP.AFP FROM EmplHist as eh LEFT JOIN AFP ON "
                                   "eh.idAFP=AFP.idAfp WHERE eh.idEmpresa=? And eh.idEmpl=? And eh.AnoMes=?"),
                    p);
    Cierra ci{rs};
    if (rs && !rs->Eof()) {
      const QString v = FldDbl(rs, QStringLiteral("idAFP")) > 0 ? QString::number(FldLng(rs, QStringLiteral("CodDT")))
                                                                 : QStringLiteral("100");
      l.SetTexto(fila, 11, v);
      if (LreValor(v) <= 0)
        AvisoCodigo(c, QStringLiteral("Falta definir el código de AFP para ") + FldStr(rs, QStringLiteral("AFP")));
    }
  }
  // 1142 former regime.
  if (r.Regimen == 1 && r.IdExCajaReg > 0) {
    RsPtr rs = Abre(QStringLiteral("SELECT eh.idExCajaReg, ex.CodDT, ex.ExCajaReg FROM EmplHist as eh LEFT JOIN "
                                   "ExCajasReg as ex ON eh.idExCajaReg=ex.idExCajaReg WHERE eh.idEmpresa=? And "
                                   "eh.idEmpl=? And eh.AnoMes=?"),
                    p);
    Cierra ci{rs};
    if (rs && !rs->Eof()) {
      const long cod = FldLng(rs, QStringLiteral("CodDT"));
      l.SetTexto(fila, 12, QString::number(cod));
      if (cod <= 0)
        AvisoCodigo(c, QStringLiteral("Falta definir el código de Caja ex Regimen para ") +
                           FldStr(rs, QStringLiteral("ExCajaReg")));
    }
  } else {
    l.SetTexto(fila, 12, QStringLiteral("0"));
  }
  // 1143 health insurer.
  if (r.idIsapre < 1) {
    l.SetTexto(fila, 13, QStringLiteral("0"));
  } else {
    RsPtr rs = Abre(QStringLiteral("SELECT ie.idIsapre, i.CodDT, i.Isapre FROM IsapreEmp as ie LEFT JOIN Isapres as i ON "
                                   "ie.idIsapre=i.idIsapre WHERE ie.idEmpresa=? And ie.idEmpl=? And ie.AnoMes=?"),
                    p);
    Cierra ci{rs};
    if (rs && !rs->Eof()) {
      // A month row whose idIsapre is 0 or 1 gives "102"; higher ids give the insurer's code.
      const QString v = FldDbl(rs, QStringLiteral("idIsapre")) > 1
                            ? QString::number(FldLng(rs, QStringLiteral("CodDT")))
                            : QStringLiteral("102");
      l.SetTexto(fila, 13, v);
      if (LreValor(v) <= 0)
        AvisoCodigo(c, QStringLiteral("Falta definir el código de Isapre para ") + FldStr(rs, QStringLiteral("Isapre")));
    }
  }
  // OptSegCes 1 or 7 is declared as "1".
  l.SetTexto(fila, 14, r.OptSegCes == 1 || r.OptSegCes == 7 ? QStringLiteral("1") : QStringLiteral("0"));
  l.SetTexto(fila, 15, QString::number(c.cajaEmpr));
  l.SetTexto(fila, 16, QString::number(c.mutualEmpr));
  l.SetTexto(fila, 17, QString::number(r.NCargasFam));
  l.SetTexto(fila, 18, QString::number(r.NCargasMat));
  l.SetTexto(fila, 19, QString::number(r.NCargasInv));
  // A bracket above 4 has no letter: the cell stays empty.
  static const char* const kTramos[] = {"S", "A", "B", "C", "D"};
  if (r.TramoAsigFam <= 4) l.SetTexto(fila, 20, QLatin1String(kTramos[r.TramoAsigFam]));
  // Days worked are rounded and capped at 30.
  l.SetTexto(fila, 31, N(MinOfDbl(RedondeaDec(r.DiasTrabLib, 0), 30)));
  {
    RsPtr rs = Abre(QStringLiteral("SELECT Sum(nDias) as nLic FROM Licencias as s WHERE s.idEmpresa=? And s.idEmpl=? And "
                                   "s.AnoMes=?"),
                    p);
    Cierra ci{rs};
    const double n = rs && !rs->Eof() ? FldDbl(rs, QStringLiteral("nLic")) : 0;
    // Licence days are summed for the month, rounded and capped at 30; the vacation days below
    // (Tipo 1) are rounded but not capped.
    l.SetTexto(fila, 32, N(MinOfDbl(RedondeaDec(n, 0), 30)));
  }
  {
    RsPtr rs = Abre(QStringLiteral("SELECT Sum(nHabiles) as nVac FROM DiasLibres as s WHERE s.idEmpresa=? And s.idEmpl=? "
                                   "And s.AnoMes=? And Tipo=1"),
                    p);
    Cierra ci{rs};
    const double n = rs && !rs->Eof() ? FldDbl(rs, QStringLiteral("nVac")) : 0;
    l.SetTexto(fila, 33, N(RedondeaDec(n, 0)));
  }
  l.SetTexto(fila, 34, r.SubTrabJoven ? QStringLiteral("1") : QStringLiteral("0"));
  // The job title is written only when there is a heavy-work contribution.
  l.SetTexto(fila, 35, r.CotTPesado > 0 ? r.Cargo : QString());
}

void Sindicato(Corrida& c, int fila, const RegLiqEmpl& r) {
  // Unions are numbered 1 to 10; a number outside writes no cell.
  if (r.CodSind < 1 || r.CodSind > 10) return;
  // The company's own union of that number (unions are kept per company).
  RsPtr rs = Abre(QStringLiteral("SELECT RutSind FROM Sindicatos WHERE idEmpresa=? And CodSind=?"),
                  {Emp(), static_cast<int>(r.CodSind)});
  Cierra ci{rs};
  if (!rs || rs->Eof()) return;
  const double rut = FldDbl(rs, QStringLiteral("RutSind"));
  // Union 1 fills column 21 and union 10 fills column 30.
  c.libro.SetTexto(fila, 20 + r.CodSind, QString::number(static_cast<long long>(rut)) + QLatin1Char('-') + RutDigito(rut));
}

void Ahorros(Corrida& c, int fila, const RegLiqEmpl& r) {
  LreLibro& l = c.libro;
  l.SetTexto(fila, 36, static_cast<double>(r.APV) + r.APVTotalB > 0 ? QStringLiteral("1") : QStringLiteral("0"));
  l.SetTexto(fila, 37, r.APVCEmpl + r.APVCEmplB > 0 ? QStringLiteral("1") : QStringLiteral("0"));
  l.SetTexto(fila, 38, r.TasaIndemTE > 0 ? QStringLiteral("1") : QStringLiteral("0"));
  // The rate is stored as a fraction and declared as a percentage with two decimals.
  l.SetTexto(fila, 39, r.TasaIndemTE > 0 ? FmtNumComa(r.TasaIndemTE * 100, QStringLiteral("0.00")) : QString());
}

// One employee of the month's list, taken from the summary and salary rows before the payslip is
// loaded.
struct EmplFila {
  long idEmpl = 0;
  QString rut;
  QString nombre;
  long idSucursal = 0;
  double bono = 0;
  int codBono = 0;
  bool rolPrivado = false;
};

}  // namespace

// Clears the book, reads the company's codes, lists and sorts the month's employees, then builds
// one row per payslip that loads. Returns the row count and the names whose payslip did not load.
LreResultado LreBuildRows(LreLibro& libro, int ano, int mes, const std::function<void(int)>& progreso) {
  LreResultado res;
  Corrida c{libro};
  c.anoMes = ano * 100 + mes;
  libro.Vacia();
  // The stored payslips reload against the LRE's month; the working month's
  // record is put back when the rows are built.
  const AnoMesEmprPrestado mesEmpr(c.anoMes);
  {
    // The company commune's code; it stays 0 when the query fails or finds nothing.
    RsPtr rs = Abre(QStringLiteral("SELECT CodDT FROM Comunas WHERE CodComuna=?"),
                    {QVariant::fromValue<qlonglong>(gEmprDatosEncab.CodComuna)});
    if (rs && !rs->Eof()) c.comunaEmpr = FldLng(rs, QStringLiteral("CodDT"));
    if (rs) CloseRs(rs);
  }
  c.cajaEmpr = CodigoEmpresa(c.anoMes, QStringLiteral("idCaja"), QStringLiteral("Cajas"), QStringLiteral("idCaja"),
                             QStringLiteral("Caja"), QStringLiteral("Falta definir el código de CCAP para "));
  c.mutualEmpr = CodigoEmpresa(c.anoMes, QStringLiteral("Seguro"), QStringLiteral("Mutual"), QStringLiteral("idMutual"),
                               QStringLiteral("Mutual"), QStringLiteral("Falta definir el código de Mutual para "));

  std::vector<EmplFila> empl;
  {
    // Only employees with both a summary row and a salary row for the month are listed.
    RsPtr rs = Abre(QStringLiteral("SELECT r.idEmpl, e.Rut, e.Sr, e.Nombre, e.Patronal, s.idSucursal, s.Bono, "
                                   "s.CodBonoLRE, e.RolPrivado FROM (Resumen as r INNER JOIN Empleados as e ON "
                                   "r.idEmpresa = e.idEmpresa AND r.idEmpl = e.idEmpl) INNER JOIN Sueldos as s ON "
                                   "r.idEmpresa = s.idEmpresa AND r.idEmpl = s.idEmpl AND r.AnoMes = s.AnoMes WHERE "
                                   "r.idEmpresa=? And r.AnoMes=?"),
                    {Emp(), c.anoMes});
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      EmplFila e;
      e.idEmpl = FldLng(rs, QStringLiteral("idEmpl"));
      e.rut = FldStr(rs, QStringLiteral("Rut")).trimmed();
      e.nombre = (FldStr(rs, QStringLiteral("Sr")) + QLatin1Char(' ') + FldStr(rs, QStringLiteral("Nombre"))).trimmed();
      e.idSucursal = FldLng(rs, QStringLiteral("idSucursal"));
      e.bono = FldDbl(rs, QStringLiteral("Bono"));
      e.codBono = static_cast<int>(FldLng(rs, QStringLiteral("CodBonoLRE")));
      e.rolPrivado = FldDbl(rs, QStringLiteral("RolPrivado")) != 0;
      empl.push_back(e);
    }
    if (rs) CloseRs(rs);
  }
  // RUT text right-aligned in ten characters, then the id.
  std::stable_sort(empl.begin(), empl.end(), [](const EmplFila& a, const EmplFila& b) {
    const QString ka = a.rut.rightJustified(10, QLatin1Char(' '), true);
    const QString kb = b.rut.rightJustified(10, QLatin1Char(' '), true);
    return ka != kb ? ka < kb : a.idEmpl < b.idEmpl;
  });

  RegLiqEmpl r;
  for (const EmplFila& e : empl) {
    // Private-roll employees are skipped for a user who may not see them, with a single notice for
    // the run.
    if (e.rolPrivado && !gVerRolPrivado) {
      if (!c.avisoRolPrivado) {
        c.avisoRolPrivado = true;
        MsgAviso(QStringLiteral("Hay empleados que están clasificados como Rol Privado que no serán incluidos en el "
                                "archivo."),
                 MsgStyle::Information);
      }
      continue;
    }
    // One record is reused for every employee, so it is cleared first.
    ClearRegLiq(r, 0);
    r.idEmpl = static_cast<int32_t>(e.idEmpl);
    r.AnoMes = c.anoMes;
    r.RUT = 0;
    // A payslip that does not load gives no row: a row of zeros would be
    // declared as this worker's pay.
    if (!LoadLiqGuardada(r, true)) {
      // Reports the name from the record when the loader set one, else the list's Sr and Nombre.
      res.sinLiquidacion << (r.Nombre.trimmed().isEmpty() ? e.nombre : r.Nombre.trimmed());
      continue;
    }
    // A row is created only after a successful load.
    const int fila = libro.NuevaFila();
    DatosTrabajador(c, fila, r, e.idSucursal);
    // Placement comes before Montos, which adds to and reads the placed cells.
    Colocacion(c, fila, r, e.bono, e.codBono);
    Sindicato(c, fila, r);
    if (!r.Vigente) LoadAPV(r, false);  // LoadLiqGuardada loads the savings of active employees only
    Ahorros(c, fila, r);
    Montos(c, fila, r);
    ++res.filas;
    // Progress is reported every ten rows; a final partial group is not reported.
    if (progreso && res.filas % 10 == 0) progreso(res.filas);
  }
  return res;
}
