// The employees' vacations (Vacaciones.txt): each line's period as DiasLibres
// rows of type 1, one a calendar month, the later ones linked to the first.
#include <algorithm>
#include <cmath>

#include "AppState.h"
#include "BorraLiq.h"
#include "Conv.h"
#include "Db.h"
#include "DiasTrab.h"
#include "EmprActual.h"
#include "Fechas.h"
#include "FrmImport.h"
#include "GrabaTx.h"
#include "ImpLinea.h"
#include "Msg.h"
#include "Numeros.h"
#include "Privilegios.h"
#include "Rut.h"
#include "SisListas.h"
#include "TablaMes.h"

namespace {

// Dates of 1000 or less, as well as text that does not parse to a larger value, come back as 0.
// The time fraction is floored away, so callers reject a bad date by testing for less than 1000.
long Fecha(const QString& t) {
  const double d = ParseFechaTxt(t, QStringLiteral("dmy"));
  return d > 1000 ? static_cast<long>(std::floor(d)) : 0;
}

// Turns a serial day into year*100+month, for example any day of March 2026 into 202603, which is
// the AnoMes form the tables use.
long AnoMesDe(long dia) {
  int a = 0, m = 0, d = 0;
  SerialYmd(dia, &a, &m, &d);
  return a * 100L + m;
}

// One calendar month of a period.
struct Pieza {
  long desde, hasta, anoMes;
  // Gives the day of the month of desde, counted from the serial of the 1st of anoMes plus one: a
  // piece starting on the 1st gives 1, one starting on the 15th gives 15.
  int dia() const { return static_cast<int>(desde - DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100), 1) + 1); }
  // Counts both ends, so a one-day piece (desde == hasta) gives 1.
  long nDias() const { return hasta - desde + 1; }
};

QString NombreTipoDia(int tipo) {
  // Fills the lists on first use, judged by entry 1 being empty. A type outside the list gives
  // empty text instead of indexing past the end.
  if (TxtTipoDiaLibre[1].isEmpty()) FillListasValor();
  return tipo >= 0 && tipo < static_cast<int>(TxtTipoDiaLibre.size()) ? TxtTipoDiaLibre[tipo] : QString();
}
}  // namespace

// For each accepted line, this checks the RUT, looks up the employee, checks the cost centre and
// dates, and asks about long periods. It then checks the minimum date and issued payslips, cuts
// the period into months, rejects overlaps, and writes all the rows in one transaction. It returns
// -1 only when ImpAbre refuses the file, and 0 otherwise, whatever happened to the individual
// lines.
int16_t FrmImport::ImpVacaciones(const QString& archivo) {
  ImpCorrida c;
  c.log = QStringLiteral("Vacaciones");
  if (!ImpAbre(c, archivo, QStringLiteral("Vacaciones.txt"), QStringLiteral("Importando Vacaciones, archivos: "),
               Ck_Vacaciones))
    return -1;
  // Counts DiasLibres rows written, one per month piece, across the whole file, while c.hechos
  // counts lines. A line spanning three months adds 3 here and 1 there.
  long agregados = 0;
  ImpReglas reglas;
  reglas.largoMin = 0;
  reglas.rutMin = 3;
  // Runs once per line. Any return from this lambda abandons the line, and returning falla(...)
  // records the reason under the line's number.
  ImpRecorre(c, reglas, [&](const ImpCampos& f) {
    const QString rut = f.Texto(1);
    auto falla = [&](const QString& t) { ImpFalla(c, t); };
    if (!RutEsValido(rut)) return falla(QStringLiteral(": El RUT ") + rut + QStringLiteral(" es inválido."));
    long idEmpl = 0, fIngreso = 0, fRecVacac = 0;
    bool colMovFija = false;
    {
      // Only an active employee of the current company matches, and the RUT is compared by its
      // numeric part.
      RsPtr rs = OpenRsParams(gDbConn,
                              QStringLiteral("SELECT idEmpl, ColMovFija, FIngreso, FRecVacac FROM Empleados WHERE Rut=? AND "
                                             "idEmpresa=? And Activo=1"),
                              {StrNum(RutNumero(rut)), V(gIdEmpresa)});
      if (rs && !rs->Eof()) {
        idEmpl = FldVal(rs, 0).toLongLong();
        colMovFija = FldVal(rs, 1).toLongLong() != 0;
        fIngreso = FldVal(rs, 2).toLongLong();
        fRecVacac = FldVal(rs, 3).toLongLong();
      }
      CloseRs(rs);
    }
    // idEmpl stays 0 when the query returned no row, so a missing or inactive employee is rejected
    // here.
    if (idEmpl <= 0)
      return falla(QStringLiteral(": El RUT ") + rut + QStringLiteral(" no existe o no está vigente en la empresa actual."));
    // When the cost-centre check refuses, the line is dropped without a falla of its own, since
    // the check is handed the log and line number.
    if (!ChkCCostoUsr(c.log, c.n, rut, idEmpl, gAnoMesActual)) return;
    const long desde = Fecha(f.Texto(2));
    if (desde < 1000) return falla(QStringLiteral(": La fecha desde '") + f.Texto(2) + QStringLiteral("' no es válida."));
    const long hasta = Fecha(f.Texto(3));
    if (hasta < 1000) return falla(QStringLiteral(": La fecha hasta '") + f.Texto(3) + QStringLiteral("' no es válida."));
    // Equal dates are accepted as a one-day period. Only a reversed range is refused.
    if (hasta < desde) return falla(QStringLiteral(": período inválido."));
    const long largo = hasta - desde + 1;
    // The question only comes up when the period is longer than 61 days, for example desde + 61
    // gives 62 days. No is the default button, and any answer other than Yes rejects the line.
    if (hasta - desde > 60 &&
        MsgAviso(QStringLiteral("Línea ") + StrNum(c.n) + QStringLiteral(": Para el RUT ") + rut +
                     QStringLiteral(" el período es de ") + StrNum(largo) + QStringLiteral(" días.") + kCrLf +
                     QStringLiteral("¿ Está correcto ?"),
                 MsgStyle::YesNo | MsgStyle::DefaultButton2 | MsgStyle::Question) != MsgResult::Yes)
      return falla(QStringLiteral(": No se importa período de ") + StrNum(largo) + QStringLiteral(" días."));
    // The floor is the vacation-recognition date when one is set, otherwise the hire date. It is
    // raised to the 1st of the company's first month when MinAnoMes is set: hire in 2019 with
    // MinAnoMes 202301 gives 1 Jan 2023.
    long minimo = fRecVacac > 1000 ? fRecVacac : fIngreso;
    if (const long m = gEmprRangoAnoMes.MinAnoMes; m > 0)
      minimo = std::max(minimo, DiaSerial(static_cast<int>(m / 100), static_cast<int>(m % 100), 1));
    if (desde < minimo)
      return falla(QStringLiteral(": Para el RUT ") + rut + QStringLiteral(" no se le pueden agregar vacaciones antes de ") +
                   FmtFechaLarga(minimo, 0) +
                   QStringLiteral(". Primer mes de la empresa en Tessaly o de la fecha de ingreso."));

    // Issued payslips that the days off change.
    bool borraLiq = false;
    // Payslips are only looked for under this company option and when ColMovFija is off. They are
    // counted in Resumen over every month the period touches, from AnoMesDe(desde) to
    // AnoMesDe(hasta).
    if (gEmprOpciones.DescVacMovCol != 0 && !colMovFija) {
      long n = 0;
      RsPtr rs = OpenRsParams(gDbConn,
                              QStringLiteral("SELECT Count(*) as N FROM Resumen WHERE idEmpresa=? And idEmpl=? AND AnoMes "
                                             "BETWEEN ? And ?"),
                              {V(gIdEmpresa), V(idEmpl), V(AnoMesDe(desde)), V(AnoMesDe(hasta))});
      n = rs && !rs->Eof() ? FldVal(rs, 0).toLongLong() : 0;
      CloseRs(rs);
      if (n > 0) {
        const QString pre = QStringLiteral("Línea ") + StrNum(c.n) + QStringLiteral(": El RUT ") + rut +
                            QStringLiteral(" tiene ") + StrNum(n) + QStringLiteral(" liquidaciones emitidas para el período");
        // Without the closed-months privilege, the user only sees a message and the line is
        // skipped without a falla entry.
        if (!ChkPrivUsuario(PrivMesesCerrados)) {
          MsgAviso(pre + QStringLiteral(" informado."), MsgStyle::Exclamation);
          return;
        }
        if (MsgAviso(pre + QLatin1Char(' ') + FmtFechaLarga(desde, 0) + QStringLiteral(" - ") + FmtFechaLarga(hasta, 0) +
                         QStringLiteral(", si importa este registro se eliminarán y deberá re-emitirlas.") + kCrLf +
                         QStringLiteral("¿ Desea importarlo ?"),
                     MsgStyle::YesNo | MsgStyle::DefaultButton2 | MsgStyle::Question) != MsgResult::Yes)
          return;
        // From here on, each month's payslip is deleted inside the same transaction as the new
        // rows.
        borraLiq = true;
      }
    }

    // The period cut at month ends; no piece may meet a day already off.
    std::vector<Pieza> piezas;
    // Splits at month ends: 20 Jan to 10 Mar gives three pieces, 20–31 Jan, all of February, and
    // 1–10 Mar.
    for (long d = desde; d <= hasta;) {
      const long anoMes = AnoMesDe(d);
      // Day 0 of the following month is taken as this month's last day, so December passes month
      // 13.
      const long finMes = DiaSerial(static_cast<int>(anoMes / 100), static_cast<int>(anoMes % 100) + 1, 0);
      piezas.push_back({d, std::min(finMes, hasta), anoMes});
      d = piezas.back().hasta + 1;
    }
    // Matches rows of any type in the same month that start on or before the piece's last day and
    // either reach its first day or start inside it. For a piece of days 10–20, a row starting on
    // 5 with 6 days (5–10) conflicts because 5+6 > 10, while one starting on 5 with 5 days (5–9)
    // does not.
    for (const Pieza& p : piezas) {
      RsPtr rs = OpenRsParams(gDbConn,
                              QStringLiteral("SELECT DiaInicio, nDias, Tipo FROM DiasLibres WHERE idEmpresa=? And idEmpl=? "
                                             "And AnoMes=? And DiaInicio <= ? And (DiaInicio + nDias > ? OR DiaInicio >= ?) "
                                             "ORDER BY DiaInicio"),
                              {V(gIdEmpresa), V(idEmpl), V(p.anoMes), V(p.dia() + p.nDias() - 1), p.dia(), p.dia()});
      // A failed query rejects the line rather than letting it pass unchecked.
      if (!rs) return falla(QStringLiteral(": Datos inválidos."));
      if (!rs->Eof()) {
        const long primero = DiaSerial(static_cast<int>(p.anoMes / 100), static_cast<int>(p.anoMes % 100),
                                       static_cast<int>(FldVal(rs, 0).toLongLong()));
        // nDias may hold a fraction, so it is rounded up to whole days. The max below keeps a
        // zero-day row showing a single date instead of an end before its start.
        const long fin = primero + static_cast<long>(std::ceil(FldVal(rs, 1).toDouble())) - 1;
        const QString t = QStringLiteral(": RUT ") + rut + QStringLiteral(": el período ") + FmtFechaLarga(p.desde, 0) +
                          QStringLiteral(" - ") + FmtFechaLarga(p.hasta, 0) + QStringLiteral(" se traslapa período existente: ") +
                          NombreTipoDia(static_cast<int>(FldVal(rs, 2).toLongLong())) + QLatin1Char(' ') +
                          FmtFechaLarga(primero, 0) + QStringLiteral(" - ") + FmtFechaLarga(std::max(fin, primero), 0) +
                          QLatin1Char('.');
        CloseRs(rs);
        return falla(t);
      }
      CloseRs(rs);
    }

    // The period whole or not at all: its rows, linked to the first by the
    // first's id, and the discard of the payslips it changes.
    std::vector<int> habiles;
    // ok is false when the transaction was marked failed. In that case none of the line's rows or
    // payslip deletions remain.
    const bool ok = ImpGraba([&](GrabaTx& tx) {
      long idPrimero = 0;
      for (const Pieza& p : piezas) {
        // Once any step has failed, the remaining pieces are skipped.
        if (tx.Failed()) return;
        const int h = DiasHabilesEntre(static_cast<int32_t>(p.desde), static_cast<int32_t>(p.hasta));
        habiles.push_back(h);
        // The first row's identity links the others to it.
        long idNuevo = 0;
        const FilaMes fila{0, {{QStringLiteral("Tipo"), 1},
                               {QStringLiteral("Ano"), 0},
                               {QStringLiteral("IdMovPersonal"), 0},
                               {QStringLiteral("nHoras"), 0},
                               {QStringLiteral("idEmpl"), V(idEmpl)},
                               {QStringLiteral("DiaInicio"), p.dia()},
                               {QStringLiteral("nDias"), V(p.nDias())},
                               {QStringLiteral("nHabiles"), h},
                               {QStringLiteral("IdInicio"), V(idPrimero)}}};
        // Only the first row is inserted through the overload that returns its new id. It is
        // written with IdInicio 0, and every later row carries that id as IdInicio.
        if (idPrimero == 0) {
          if (TablaMesGraba(TablaDiasLibres(), QStringLiteral("I"), gIdEmpresa, p.anoMes, fila,
                            EjecutaMesEn(tx, TablaDiasLibres(), idNuevo)))
            idPrimero = idNuevo;
        } else if (!TablaMesGraba(TablaDiasLibres(), QStringLiteral("I"), gIdEmpresa, p.anoMes, fila, EjecutaMesEn(tx))) {
          tx.MarcaFalla(gDbErrDesc);
        }
        // Deletion runs per month, right after that month's row, and only while the transaction is
        // still good; a refusal fails the whole line.
        if (borraLiq && !tx.Failed() &&
            !BorraLiqPorCambio(windowTitle(), gIdEmpresa, idEmpl, p.anoMes, QString(), false, true, false))
          tx.MarcaFalla(QStringLiteral("liquidación guardada"));
      }
    });
    // A recorded rejection reason takes precedence over the generic message below.
    if (!ok && !impRechazo_.isEmpty()) return falla(QStringLiteral(": RUT ") + rut + ImpFallaGraba());
    if (!ok)
      return falla(QStringLiteral(": RUT ") + rut + QStringLiteral(": no se pudo agregar el período ") + FmtFechaLarga(desde, 0) +
                   QStringLiteral(" - ") + FmtFechaLarga(hasta, 0) + QStringLiteral(", puede ser que ya exista."));
    ++c.hechos;
    for (size_t i = 0; i < piezas.size(); ++i) {
      ++agregados;
      ImpNota(c, QStringLiteral(": RUT ") + rut + QStringLiteral(": se agregan: ") + StrNum(piezas[i].nDias()) +
                     QStringLiteral(" días (") + StrNum(habiles[i]) + QStringLiteral(" hábiles) en ") +
                     FmtAnoMes(piezas[i].anoMes, 0) + QLatin1Char('.'));
      // The deletion note is written for every month of the line, because borraLiq was set from a
      // count over the whole range.
      if (borraLiq)
        ImpNota(c, QStringLiteral(": RUT ") + rut + QStringLiteral(": se elimina liquidación de ") +
                       FmtAnoMes(piezas[i].anoMes, 0) + QLatin1Char('.'));
    }
  });
  // The summary appends the piece count, which can exceed the number of imported lines.
  ImpCierra(c, QStringLiteral("Registros Importados: "), QStringLiteral("La importación de Vacaciones fue realizada con éxito."),
            QStringLiteral("Problemas al importar las Vacaciones por errores en los datos."), false,
            QStringLiteral(" ( ") + StrNum(agregados) + QStringLiteral(" reg agregados)"));
  return 0;
}
