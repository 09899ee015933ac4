#pragma once
// One reliquidation recomputed month by month for display: the period,
// amount and kind as the detail window shows them, each month of the
// period that has a stored month row (DetReliq) computed without and with
// its share, exactly as the stored calculation does (CalcMesReliq). Nothing
// is written.
#include <QString>
#include <cstdint>
#include <vector>

#include "Reliquidacion.h"

// The concepts compared besides the tax, in the grid's order.
enum ConceptoReliq { CRQ_AFP, CRQ_SALUD, CRQ_SEGCES, CRQ_RET3P, CRQ_SEGACC, CRQ_SIS, CRQ_SEGCESEMPR, kConceptosReliq };

struct MesReliqDet {
  int32_t anoMes = 0;
  int64_t baseImp[2] = {};  // taxable base of the single tax: without, with the share
  int64_t impto[2] = {};    // single tax: without, with
  int64_t difImpto = 0;     // with − without, pesos of that month
  double difUtm = 0;        // the same in UTM of that month (2 decimals)
  int64_t difClp = 0;       // difUtm at the payment month's UTM, whole pesos
  double valorUtm = 0;      // the month's UTM
  int64_t conc[kConceptosReliq][2] = {};  // without, with
};

struct DetalleReliq {
  bool hecho = false;       // false: the payment month has no UTM; nothing computed
  double utmPago = 0;       // whole pesos
  CuotasReliq cuotas;
  int64_t cuotaPesos = 0;   // the instalment of the report: amount / n, halves to even
  double rut = 0;           // the employee's RUT number
  std::vector<MesReliqDet> meses;
  // Totals: tax without, with, difference; UTM; converted difference; each
  // concept's without, with and difference.
  int64_t totImpto[3] = {};
  double totUtm = 0;
  int64_t totClp = 0;
  int64_t totConc[kConceptosReliq][3] = {};
  int64_t saldo = 0;        // the amount less what the worker bears
};

// Recomputes reliquidation idReliq of idEmpl paid in anoMesPago over desde to
// hasta (yyyymm) with monto and kind tipo. The months without a stored month
// row are skipped (the shares still divide by every month of the period); a
// month whose base computation fails ends the listing there. It writes
// nothing: the months are computed with CalcMesReliqSinGrabar when calc is
// empty.
DetalleReliq RecalculaReliq(int32_t idReliq, int32_t idEmpl, int32_t anoMesPago, int32_t desde, int32_t hasta,
                            int32_t monto, int tipo, const CalcMesLiq& calc = {});
