#pragma once
// The open company: the process-wide state that opening a company fills and
// almost every form reads (EmprActual), the company's options from Param
// (gEmprOpciones) and the result that a data form leaves when it closes.
// gIdEmpresa itself lives in AppState.h (0 while no company is open).

#include <QString>
#include <cstdint>

// Header data of the open company.
struct EmprDatosEncabRec {
  QString Giro;
  QString Direccion;  // street, number and office, trimmed
  long CodComuna = 0;
  QString Comuna;
  QString Ciudad;
  uint8_t CodRegion = 0;
  QString Region;
  QString Telefono;
  QString Fax, Email, Web;  // set only by the company form's save
  QString NomRep;
  long RutRep = 0;
  QString DirLiq;  // payslip folder: <data root>/Liquidaciones/<RUT>
  QString xdtConvenio;
  int16_t idBanco = 0;
  QString CtaBanco;
};

struct EmprRangoAnoMesRec {
  long MinAnoMes = 0;
  long MaxAnoMes = 0;
};

extern long gEmprRut;                     // RUT number without check digit
extern QString gEmprRazonSoc;             // name as stored
extern EmprDatosEncabRec gEmprDatosEncab;
extern long gAnoMesActual;                // working month yyyymm (0 when none)
extern EmprRangoAnoMesRec gEmprRangoAnoMes;
extern long gConvBanco;                   // bank agreement code ("CONVBCO"), 0 when none

// Options of the open company, loaded from Param when the company opens.
struct EmprOpcionesRec {
  int16_t DiasAdm = 0;
  int16_t PrtLiq = 1;  // 1 extended payslip, 0 reduced
  int16_t TipoEncab = 0;
  QString ArchLogo;
  bool Firma = false;
  float FirmaX = 0, FirmaY = 0;
  QString ArchFirma;
  uint8_t FechaLiq = 1, CeroLiq = 1, FechaIngr = 1, FechaTerm = 0;
  uint8_t DiasTrabS = 0, DiasTrab30 = 0, DiasTrabLib = 0;
  uint8_t DNoTrbGrt = 0, GratFija = 0;
  bool GratFijaLic = false;
  bool DiasMesFin = true, DiasMes31 = true, DiasMes31Lic = true;
  bool DiasMesFeb = false, DiasMesFeb2 = false;
  uint8_t Ley20281 = 0, CodEmplSep = 0, CuotasPrestLiq = 1;
  bool SiempreGratif = false, NoDescSisPat = true, GratNoJornParc = false;
  bool PdfPassw = true, CCLiq = false, CtaBco = false, NoVigAuto = false, ContrLiq = false, HHMM = false;
  uint8_t DescVacMovCol = 0;                                  // CONFIG 1
  QString PieLiq = QStringLiteral("Recibí conforme, la cantidad de %liquido% pesos.");  // CONFIG 2
  QString TxtSueldoBase = QStringLiteral("Sueldo Base");      // CONFIG 3
  bool MsgAsigFam = true;  // user INI "Opt-Msg-<RUT>" / "MsgAsigFam"
};
extern EmprOpcionesRec gEmprOpciones;

// What a data form leaves when it closes: 1 accepted and saved, 2 cancelled.
extern int16_t gResForm;
