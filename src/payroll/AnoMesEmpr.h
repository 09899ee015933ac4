#pragma once
// Company-month parameters of the open company (table AnoMesEmpr joined with
// the institutions, the zone values and the family-allowance brackets): one
// record for the whole process, cached on (company, month).

#include <QString>
#include <array>
#include <cstdint>

struct RegAnoMesEmprT {
  long idEmpresa = 0;  // company loaded; -1 marks the record stale
  long AnoMes = 0;     // month loaded
  uint8_t idMutual = 0;
  QString Mutual;
  QString CodMutual;  // "00" without a mutual body
  double PorcSeguro = 0;
  long idCCAF = 0;
  QString CCAF;
  QString CodCCAF;
  double PorcCaja = 0;
  QString TxBono;
  int16_t idZona = 0;
  double FactorZona = 0;
  double TopeZona = 0;
  bool AsigFamPorTramo = false;
  std::array<long, 5> Monto{};       // slot = bracket number 0..4
  std::array<long, 5> RentaDesde{};
  std::array<long, 5> RentaHasta{};
  uint8_t RangoSIS = 0;
  uint8_t DiasMes = 0;
  uint8_t idCiaCovid = 0;
  int16_t CodCiaCovid = 0;
  QString CiaCovid;
  double PrimaCovid = 0;
};

extern RegAnoMesEmprT gRegAnoMesEmpr;

// Fills rec for the open company (gIdEmpresa) and the month; reads nothing
// when rec already holds them. False, with a warning, when the month has no
// row (rec then stays as it was).
bool LoadAnoMesEmpr(long anoMes, RegAnoMesEmprT& rec);
// Reloads the family-allowance brackets of rec's month when the month pays
// by brackets and someone in the month has dependants. The bracket arrays
// are cleared first, so a month never keeps another month's brackets.
void LoadTramosAsigFam(RegAnoMesEmprT& rec);
// With a month (above 3000): whether the open company has its row; with a
// year: whether it has any month of that year. Warns when not.
bool ChkAnoMesEmpr(long anoMesOrYear);

// The process-wide record lent to one month for a scope: the payroll engine
// (a stored payslip's reload among it) reads that month from gRegAnoMesEmpr,
// and a filing of another month must not leave the working month's record
// on its month. The record is put back as it was when the scope ends.
class AnoMesEmprPrestado {
 public:
  explicit AnoMesEmprPrestado(long anoMes) : antes_(gRegAnoMesEmpr) { cargado_ = LoadAnoMesEmpr(anoMes, gRegAnoMesEmpr); }
  ~AnoMesEmprPrestado() { gRegAnoMesEmpr = antes_; }
  AnoMesEmprPrestado(const AnoMesEmprPrestado&) = delete;
  AnoMesEmprPrestado& operator=(const AnoMesEmprPrestado&) = delete;
  bool Cargado() const { return cargado_; }

 private:
  RegAnoMesEmprT antes_;
  bool cargado_ = false;
};
