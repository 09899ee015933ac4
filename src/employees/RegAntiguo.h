#pragma once
// Old pension regime: the contribution rate proposed for a former pension
// fund ("ex caja"), and the contract movements that a change of contract in
// the personal file records for Previred.
#include <QString>
#include <vector>

// The proposed rate: a fixed total less the unemployment insurance (S.S.S.,
// or a fund whose Previred code is "0901"/"0902"), the accident insurance
// (when the company has an insurer), health and the compensation fund share.
struct TasaRegAnt {
  double resto = 0;        // fraction left for the fund
  QString texto;           // RedondeaDec(resto * 100, 4) in the regional form
  QString resumen;         // "Total : ..." and one "menos: ..." line per deduction
  bool cajaExcede = false; // the compensation fund's rate exceeds 7 % (warned)
};
// key: the fund's key ("0" blank, "-2" S.S.S., "-1" nothing chosen);
// idMutual, idCCAF, porcCaja: the company-month's insurer and fund.
TasaRegAnt CalcTasaRegAnt(const QString& key, const QString& codPrevired, long idMutual, long idCCAF, double porcCaja);

// A number with up to `decimals` decimals, the regional decimal sign and no
// trailing zeros (the "#,###.##" look, without thousands for small numbers).
QString FmtNumRegional(double value, int decimals, bool thousands = true);
// A fraction as a percentage with fixed decimals: 0.2979 -> "29,790%" (3).
QString FmtPctRegional(double fraction, int decimals);

// What a change of contract records (the decision only; nothing is written).
struct MovContratoIn {
  int modo = 2;            // 1 new employee
  bool regContrato = false;
  int tipoNuevo = 1;       // 0 fixed, 1 indefinite, 2 per project
  long fIngNuevo = 0, fTerNuevo = 0;
  int tipoOrig = -1;       // -1 when no row was loaded
  long fIngOrig = 0, fTerOrig = 0;
  long anoMesActual = 0;
};
struct MovContratoPlan {
  enum Fin { Nada, Rechazo, Abre } fin = Nada;
  QString rechazo;              // the warning of a refused change
  struct Mov {
    int tipo;
    long desde, hasta;
  };
  std::vector<Mov> agrega;      // movements to add, in order
  long delDesde = 0, delHasta = 0;  // type-7 rows to delete (0: none)
  long fechaVentana = 0;        // the movement window opens on this date
  bool aviso = false;           // ... asking the user to add the movement
  bool regContrato = false;     // the hiring flag after the decision
};
MovContratoPlan PlanMovContrato(const MovContratoIn& in);
