#pragma once
// The calculation record of one payslip: one employee in one month. The
// engine computes into it, reloads stored payslips into it and saves it to
// Resumen and EmplHist. Amounts are whole pesos in 32-bit integers unless a
// field says otherwise; dates are day numbers (days since 30 Dec 1899).
#include <QString>
#include <cstdint>
#include <vector>

// One savings or credit item of the month (APV, collective APV, account 2,
// compensation-fund credit); each list uses some of the members.
struct RegItemLiq {
  int32_t Id = 0;
  QString Nombre;
  uint8_t idRegimen = 0;
  uint8_t TipoDesc = 0;
  uint8_t Tipo = 0;
  double Valor = 0;
  int32_t ValorPs = 0;
  double Valor2 = 0;
  int32_t ValorPs2 = 0;
  int16_t CuotaActual = 0;
  int16_t NCuotas = 0;
  QString CodPrevired;
  uint8_t TipoDepConv = 0;
  double ValorDepConv = 0;
  int32_t ValorDepConvPs = 0;
};

// Slots of the item lists after clearing (indexes 0-10); a loader that needs
// more grows the list.
constexpr int kItemsLiqSlots = 11;

struct RegLiqEmpl {
  RegLiqEmpl();

  // Identity, dates and control flags (filled by the caller)
  int32_t idEmpl{};  // employee
  int32_t AnoMes{};  // payroll month, yyyymm
  int32_t AnoMesAnt{};  // previous month, yyyymm
  bool EmplCargado{};  // True once LoadLiqGuardada has loaded the employee part
  // date shown on the payslip: the database-server date taken at connection (gFechaServidor) when computed; the
  // stored Resumen Fecha when reloaded
  int32_t FechaLiq{};
  bool ConEmplHist{};  // an EmplHist row exists for the month (LoadEmplHistMes)
  int32_t Fecha{};  // local date (whole day) on which the payslip was computed
  int32_t FVersion{};  // version date of the program that computed the payslip (gFechaVersion)

  // Employee data
  int32_t FIngreso{};  // hire date
  // years of service: months from FIngreso to the month end (or to FTermino when earlier) divided by 12
  double AnosServicio{};
  int32_t FRecVacac{};  // date from which vacations are recognised
  QString Cargo;  // job title
  int32_t FTermino{};  // contract end date (0 = none)
  // contract term type (1 = indefinite, the empty state); read from Empleados Indefinido or EmplHist TipoPlazo
  uint8_t TipoPlazo{};
  bool Vigente{};  // the employee was not terminated before the month
  int16_t AnosPrevios{};  // years of previous service (other employers)
  int16_t MesesPrevios{};  // months of previous service
  int16_t AjVacaProg{};  // adjustment of progressive vacation days
  int16_t VacaUsadas{};  // vacation days already used
  uint8_t BaseVacaAnual{};  // annual vacation base days
  uint8_t EmplVigente{};  // the employee is marked active in the payslip window's employee list (set by that window)
  bool Patronal{};  // the employee is on an employer-side (patronal) salary
  bool SegAccPat{};  // a patronal employee has the accident insurance; set True on reload when SegAccEmpl is not 0
  int32_t SegAccEmpl{};  // accident insurance charged to a patronal employee (pesos)
  int32_t SegAcc{};  // accident insurance (pesos)
  int16_t SegAccSanna{};  // SANNA (Law 21.063) contribution (pesos)
  bool Pensionado{};  // employee is a pensioner
  bool ColMovFija{};  // meal and transport allowances are not prorated by the days paid
  QString TituloLiq;  // payslip title: "Liquidación de Sueldo del mes de " followed by the month text
  // set True by the caller when the computed payslip is to be saved; SaveLiqResumen does nothing while it is False
  bool GrabaResumen{};
  bool ResumenGrabado{};  // set True by SaveLiqResumen when its Resumen update changed a row
  QString Nombre;  // display name: Empleados Sr, a space and Empleados Nombre
  QString Nombres;  // given names
  QString ApPaterno;  // first surname
  QString ApMaterno;  // second surname
  int32_t RUT{};  // RUT number without the check digit
  double FNacim{};  // birth date
  uint8_t Edad{};  // age in whole years at the last day of the month
  uint8_t Nacional{};  // nationality code
  uint8_t Sexo{};  // sex (0 male, 1 female)
  QString email;  // e-mail address as stored in Empleados (the mail checks it: ChkEmailAddr)

  // Salary inputs, bonuses and earnings
  uint8_t TSueldo{};  // salary type from Sueldos TSueldo (1 monthly, the empty state; 2 daily)
  double SueldoBase{};  // monthly base salary in pesos
  int32_t SueldoDiario{};  // daily base salary when TSueldo = 2 (Sueldos SueldoBase)
  // amount added to SueldoBase to reach the minimum-wage floor of the company option LEY20281
  int32_t AjusteSueldoMin{};
  int32_t BonoAjusteSueldoMin{};  // the smaller of AjusteSueldoMin and Bono when AjusteSueldoMin > 0
  int32_t BonoGratif{};  // bonuses that count for the gratification
  int32_t BaseGratif{};  // base of the legal gratification
  int32_t Gratif{};  // gratification (pesos)
  uint8_t GratifLegal{};  // 1 when the legal gratification (25%, capped at TopeGratif) was computed
  double TopeGratif{};  // monthly cap of the gratification: IMMGral × 4.75 / 12
  // reliquidation amount in UTM set by the reliquidation before it calls the calculation; the calculation turns it
  // into pesos and adds the other reliquidations of the month
  double ReliqBonoUtm{};
  // fixed reliquidation amount in pesos set by the reliquidation, plus the fixed amounts of the other reliquidations
  // of the month
  double ReliqFijo{};
  int32_t Bono{};  // bonuses taxable and contributable (bonus class ImponTrib 1)
  int32_t BonoNoImp{};  // bonuses neither taxable nor contributable (class 2)
  int32_t BonoTribNoImp{};  // bonuses taxable but not contributable (class 3)
  int32_t BonoImpNoTrib{};  // bonuses contributable but not taxable (class 4)
  // adjustment bonus being tried by the net-pay adjustment calculation, set by that caller (0 from every other
  // caller); added to the gratification base and to TotTribut
  int32_t OtroHaberGratif{};
  int32_t BonoSemCorr{};  // bonuses that count for the weekly rest pay
  int32_t ValSemCorr{};  // weekly rest pay (semana corrida)
  int32_t BonoHExtra{};  // bonuses that count for overtime pay
  int32_t BonoDomingo{};  // Sunday-work bonus
  int32_t BonoDomingoEx{};  // extra Sunday-work bonus
  double HorasDomingo{};  // Sunday hours of the month (sum of HorasDomingo Horas)
  double HorasDomingoEx{};  // Sunday overtime hours of the month (sum of HorasDomingo HrsExtra)
  int32_t Colac{};  // meal allowance
  int32_t Moviliz{};  // transport allowance
  int32_t Anticipo{};  // advances
  int32_t Prestamo{};  // loan instalments
  int32_t Comision{};  // commissions

  // Days and month fractions
  int16_t DiasMes{};  // day basis of the month: 30 before each calculation
  int16_t DiasCalend{};  // calendar days of the month (28 to 31)
  double DiasNoTrab{};  // days not worked
  double HorasNoTrab{};  // hours not worked (absences of types 4 and 6)
  int16_t DiasFebrero{};  // February days added to the days not paid so that the month counts 30
  double DiasTrab{};  // days worked
  double DiasTrabReal{};  // days actually worked
  double DiasTrabLib{};  // days worked for the salary book
  double DiasTrabLiq{};  // days worked shown on the payslip
  bool MesIngresoTermino{};  // the employee was hired or terminated in the month
  uint8_t DiasFueraContrato{};  // days of the month before the hire date and after the end date
  uint8_t DiasFest{};  // Sundays and holidays of the month to be paid to a daily-wage employee (AsistDiario DiasFest)
  double DiasPagados{};  // days paid on the day basis, 0 to DiasMes
  double DiasSinLic{};  // day basis less the licence days discounted, 0 to DiasMes
  double DiasLic{};  // medical-licence days
  double DiasLicOrig{};  // licence days before they are capped at the month's day basis
  double DiasVacac{};  // vacation days of the month
  double DiasVacacHab{};  // vacation working days of the month
  // first licence days that the employer pays and does not discount, typed in Sueldos DiasLicenc
  int16_t DiasLicenc{};
  double FactorDiasPag{};  // DiasPagados / DiasMes: the fraction of the month paid
  double FactorColMov{};  // fraction of the month for meal and transport, 0 to 1
  double FactorDiasTrab{};  // DiasTrab / DiasMes rounded to 6 decimals, 0 to 1
  double FactorSinLic{};  // fraction of the month without licence, 0 to 1, 6 decimals

  // Contributable bases and unemployment insurance
  double PTPesado{};  // heavy-work contribution rate (Sueldos PTPesado)
  int32_t CotTPesado{};  // heavy-work contribution
  int32_t TotNoTribut{};  // total of the non-taxable earnings
  int32_t TotTribut{};  // total taxable earnings
  int32_t ImponSinTope{};  // contributable income before the pension cap
  // unemployment-insurance base of the month before reliquidation amounts and the cap (ImpSegCesSueldo, or the
  // licence rule of )
  int32_t ImponSegCesCalc{};
  int32_t ImponPrev{};  // pension contributable base, capped
  bool ConSegCes{};  // the employee is in the unemployment insurance (OptSegCes 1 or 7)
  uint8_t OptSegCes{};  // unemployment-insurance option (EmplHist OptSegCes, Empleados ConSegCes)
  int32_t ImpSegCesSueldo{};  // unemployment-insurance base typed in Sueldos ImpSegCes
  bool ConImpSegCes{};  // ImpSegCesSueldo > 0
  // unemployment-insurance base of the employer part: ImponSegCesCalc plus ReliqFijo, capped at TopeImpAFCPs; a
  // reload puts the stored Resumen ImponSegCes here
  int32_t ImpSegCes{};
  int32_t ImponSegCesEmpl{};  // base of the worker part of the unemployment insurance
  int32_t ImponSegCes{};  // unemployment-insurance base as saved
  double TasaSegCesEmpl{};  // worker rate of the unemployment insurance (0.006 or 0)
  double TasaSegCesEmpr{};  // employer rate of the unemployment insurance (0.024, 0.03 or 0.008)
  int32_t SegCes{};  // unemployment insurance, worker part (deducted)
  int32_t SegCesEmpl{};  // unemployment insurance, employer part
  // AFP that collects the unemployment insurance (EmplHist idAFPSegCes, Empleados idAFPRecSegCes)
  int32_t idAFPSegCes{};
  // other deductions: Prestamo + Anticipo + OtrosDesc + AFPCuenta2 + AfVolAhorro + AfVolCap + CredCCAFValor (+
  // DepConv in a calculation)
  int32_t OtrosDescTotal{};
  int32_t ImponSanna{};  // SANNA contributable base

  // Income tax and health
  int32_t Impto{};  // income tax
  int32_t MayorRet{};  // extra tax withholding requested (Sueldos MayorRet)
  QString NomIsapre;  // health insurer's name
  double IsapreUf{};  // health plan value (IsapreEmp ValorUF)
  int32_t GES{};  // GES amount in pesos
  double ValGes{};  // GES value as entered (IsapreEmp Valor)
  uint8_t TValGes{};  // unit of ValGes (3 = UF)
  int32_t AdicSaludPs{};  // additional health amount in pesos
  double AdicSalud{};  // additional health value as entered (IsapreEmp AdicSalud)
  uint8_t monAdicSalud{};  // unit of AdicSalud (3 = UF)
  int32_t Isapre7{};  // health contribution without the additional part: Isapre - AdicIsapre
  int32_t AdicIsapre{};  // health contribution above the legal 7%
  int32_t Isapre{};  // health contribution
  int32_t IsapreDif{};  // 7% of the pension cap in pesos, rounded, less Isapre7
  int32_t AdicIsapreRebajado{};  // part of AdicIsapre removed so that the net pay does not fall below zero
  double PropPlanSalud = 1;  // share of the month's health plan (and GES, additional) charged; 1 = the whole month

  // Pension, SIS and old regime
  uint8_t Regimen{};  // pension regime (0 AFP, 1 old regime)
  int32_t idIsapre{};  // health insurer (1 = the public fund)
  QString NomAFP;  // AFP's name
  double ComisAFP{};  // AFP commission as a fraction, 6 decimals
  int32_t CotAFP10{};  // compulsory 10% pension contribution
  bool AdicAFP{};  // additional AFP contribution applies (Sueldos AdicAFP)
  int32_t CotAdicAfp{};  // additional AFP contribution
  int32_t ComisAFPPs{};  // commission part of AFP
  int32_t AFP{};  // pension deduction total
  int32_t idAFP{};  // AFP (-1 the empty state; -2 no AFP)
  bool AFP_FCS{};  // flag Sueldos AFP_FCS
  bool CotizaSIS{};  // the employee is covered by the disability insurance (SIS)
  bool ConImpSIS{};  // ImpSISSueldo > 0
  int32_t ImpSISSueldo{};  // SIS base typed in Sueldos ImpSIS
  int32_t ImponSIS{};  // SIS contributable base
  double ComSIS{};  // SIS rate as a fraction
  int32_t CotSISEmpl{};  // SIS charged to the employee
  int32_t CotSISEmpr{};  // SIS paid by the employer
  int16_t IdExCajaReg{};  // old-regime pension fund (-2 = "S.S.S.")
  QString ExCajaReg;  // old-regime pension fund's name
  double PorcRegAnt{};  // old-regime contribution rate as a fraction
  // days of the month before the contract changed from fixed-term to indefinite (0 = no change)
  uint8_t DiasPlazoFijo{};
  // indefinite contract: the day (at most 30) on which the month's change from fixed-term to indefinite starts
  // (MovPersonal type 8); 0 none
  uint8_t DiaIngresoMes{};

  // Savings and credit lists and their totals
  std::vector<RegItemLiq> ItemsAPV;  // APV items: 11 elements (0 to 10) of RegItemLiq
  int16_t NItemsAPV{};  // number of APV items loaded
  int32_t APV{};  // APV total in pesos
  int32_t APVTotalB{};  // APV of the items whose idRegimen is not 1
  int32_t DepConv{};  // agreed deposits total in pesos
  double DConvUF{};  // agreed deposits of the earlier months of the year, in UF
  std::vector<RegItemLiq> ItemsAPVC;  // collective APV items: 11 elements (0 to 10) of RegItemLiq
  int16_t NItemsAPVC{};  // number of collective APV items loaded
  double APVCEmpl{};  // collective APV, worker part, in pesos
  double APVCEmplB{};  // collective APV worker part of the items whose idRegimen is not 1
  double APVCEmpr{};  // collective APV, employer part, in pesos
  // contributable pay of the month: TotTribut + BonoImpNoTrib - BonoTribNoImp + ReliqFijo; base of the savings items
  // given as a percentage
  double BaseAPV{};
  std::vector<RegItemLiq> ItemsCta2;  // AFP account-2 items: 11 elements (0 to 10) of RegItemLiq
  int16_t NItemsCta2{};  // number of account-2 items loaded
  int32_t AFPCuenta2{};  // AFP account-2 total in pesos
  QString AfVolNombre;  // voluntary affiliate's AFP name
  QString AfVolCodAFP;  // voluntary affiliate's AFP code
  uint8_t TipoAfVol{};  // voluntary affiliate type
  double ValorCapVol{};  // voluntary affiliate capitalisation value as entered
  double ValorAhorroVol{};  // voluntary affiliate savings value as entered
  int32_t AfVolCap{};  // voluntary affiliate capitalisation in pesos
  int32_t AfVolAhorro{};  // voluntary affiliate savings in pesos
  uint8_t AfVolUltCoti{};  // voluntary affiliate last-contribution flag
  std::vector<RegItemLiq> ItemsCredCCAF;  // CCAF credit instalments: growable list of RegItemLiq, 11 slots (0 to 10) after clearing
  int16_t NItemsCredCCAF{};  // number of CCAF credit items loaded
  int32_t CredCCAFValor{};  // CCAF credit instalments total in pesos

  // Totals, hours, family allowance, zone and cost centre
  int32_t CargasRetro{};  // retroactive family allowance
  // compensation fund that applies to the employee: 0 when Patronal, else the company-month fund (idCCAF of
  // RegAnoMesEmpr)
  int32_t idCCAFEmpl{};
  int32_t CCAF{};  // CCAF contribution
  bool SegCovid{};  // COVID insurance applies (Sueldos SegCovid)
  int32_t MontoCovid{};  // COVID insurance amount
  // retain the 3% solidarity loan (Sueldos Retenc3P); the calculation keeps it across the clearing when it computes
  // a reliquidation
  bool AplicaRetenc3P{};
  int32_t Retenc3P{};  // 3% loan retention in pesos
  // worker social-security deductions: AFP + Isapre + SegCes + APV + APVCEmpl + CotTPesado (+ CotAfp21227 +
  // CotSalud21227 + CotSCesTrab21227 for movement type 15)
  int32_t CotizTotal{};
  int32_t BImponImpUnic{};  // income-tax base
  bool SinImpto{};  // exempt from income tax
  uint8_t CodSind{};  // union
  double TasaIndemTE{};  // rate of the all-event severance contribution
  int32_t IndemTE{};  // all-event severance contribution
  int32_t TotalHaberes{};  // total earnings
  int32_t TotDescuentos{};  // total deductions
  int32_t SubLiquido{};  // TotalHaberes - TotDescuentos (net pay before AsigFamiliar and CargasRetro)
  // a reloaded payslip was computed by a program version dated before 2020-10-15 (its stored totals included
  // AsigFamiliar and CargasRetro)
  bool VersionAntigua{};
  int32_t Liquido{};  // net pay
  double DiasMensuales{};  // day basis typed in Sueldos DiasMensuales
  double DiasSemana{};  // working days a week
  double HorasSem{};  // weekly hours
  double nHorasExt{};  // overtime hours (Sueldos HorasExt)
  double nHorasExt100{};  // overtime hours at 100% (Sueldos HorasExt100)
  int32_t HorasExt{};  // overtime pay
  int32_t HorasExt100{};  // overtime pay at 100%
  int32_t OtrasHrsExt{};  // other overtime pay
  double nOtrasHrsExt{};  // other overtime hours (Sueldos nOtrasHrsExt)
  int32_t ValNoTrab{};  // deduction for days not worked
  int32_t MinAtrasos{};  // minutes late
  int32_t DescAtraso{};  // deduction for lateness
  int32_t AsigFamiliar{};  // family allowance
  uint8_t NCargasFam{};  // ordinary family dependants
  uint8_t NCargasMat{};  // maternal family dependants
  uint8_t NCargasInv{};  // disabled family dependants
  uint8_t TramoAsigFam{};  // family-allowance bracket
  int16_t idZona{};  // extreme zone of the employee-month (Sueldos idZona)
  double RebZona{};  // extreme-zone rebate
  int32_t RebBImptoEx{};  // tax-base rebate RebBImptoEx of the salary detail, capped at TopeImpAFPPs
  int32_t OtrosDesc{};  // other deductions
  int32_t idCCosto{};  // cost centre
  QString CCosto;  // cost centre code
  QString Descrip;  // cost centre description

  // Month values and caps
  double ValorUTM{};  // UTM of the month
  double ValorUF{};  // UF of the month
  double ValorUFAnt{};  // UF for the old-regime caps
  double IMM{};  // minimum wage that applies to the employee (IMM, or IMM18 by age)
  double IMMGral{};  // general minimum wage (IMM) of the month
  double TopeImpAFPUF{};  // pension contributable cap in UF (TopeImpAFP, )
  double TopeImpAFCUF{};  // unemployment-insurance cap in UF (TopeImpAFC, )
  int32_t TopeImpAFPPs{};  // pension cap in pesos: TopeImpAFPUF × (ValorUF when Regimen = 0, else ValorUFAnt), rounded
  int32_t TopeImpPs2{};  // TopeImpAFPUF × ValorUFAnt, rounded
  int32_t TopeImpAFCPs{};  // unemployment-insurance cap in pesos: TopeImpAFCUF × ValorUF, rounded
  double PropMesTrab{};  // proportion applied to the caps; the days step sets it to 1 and no rule changes it
  int32_t RebajaImpto{};  // health contribution deductible from the tax base

  // Reliquidations paid in the month
  uint8_t NReliq{};  // number of reliquidations paid in the month
  int32_t RelMonto{};  // reliquidation amounts paid in the month
  int32_t RelImpto{};  // tax of those reliquidations
  int32_t RelAfp{};  // pension contribution of those reliquidations
  int32_t RelSIS{};  // SIS of those reliquidations
  int32_t RelSalud{};  // health contribution of those reliquidations
  int32_t RelSegCesEmpl{};  // worker unemployment insurance of those reliquidations
  int32_t RelSegCesEmpr{};  // employer unemployment insurance of those reliquidations
  int32_t RelSegAcc{};  // accident insurance of those reliquidations
  int32_t RelCCAF{};  // CCAF contribution of those reliquidations
  int32_t RelRetenc3P{};  // 3% loan retention of those reliquidations

  // Employee flags
  bool NoLibroRemu{};  // the payslip is left out of the salary book and the Previred file
  bool SubTrabJoven{};  // young-worker subsidy applies
  int16_t TipoTrab{};  // worker type for the income tax; values other than 1 and 2 are read as 0

  // Law 21.227 movement
  uint8_t TipoMov21227{};  // Law 21.227 movement type of the month (13 to 15; 15 = reduced hours)
  int32_t Desde21227{};  // start date of the movement
  uint8_t DiaDesde21227{};  // day of the month on which the movement starts
  uint8_t DiaHasta21227{};  // day of the month on which the movement ends
  uint8_t Dias21227{};  // days of the movement in the month: DiaHasta21227 - DiaDesde21227 + 1
  double Reduc21227{};  // reduction of the working hours (MovPersonal Reduc21227)
  int32_t ImponPactado21227{};  // agreed contributable base (MovPersonal ImponPactado)
  bool ConImponPactado21227{};  // ImponPactado21227 > 10
  double PRenta21227{};  // share of the income (MovPersonal PRenta21227)
  double PlanUF21227{};  // health plan in UF (MovPersonal PlanUF21227)
  int32_t PlanPs21227{};  // health plan in pesos: PlanUF21227 × ValorUF
  int32_t ImponAfp21227{};  // pension base under Law 21.227
  int32_t ImponSCTrab21227{};  // worker unemployment-insurance base under Law 21.227
  int32_t ImponSC21227{};  // unemployment-insurance base under Law 21.227
  int32_t PagoAFC21227{};  // benefit paid by the unemployment fund (MovPersonal PagoAFC21227)
  int32_t ImponSIS21227{};  // SIS base under Law 21.227 reduced hours
  int32_t ImponLicSC21227{};  // unemployment-insurance base of the licence days inside the movement
  int32_t ImponLicAfp21227{};  // pension base of the licence days inside the movement
  int32_t ImponAcc21227{};  // accident-insurance base under Law 21.227
  int32_t CotAfp21227{};  // pension contribution under Law 21.227
  int32_t CotSis21227{};  // SIS under Law 21.227
  int32_t CotSalud21227{};  // health contribution under Law 21.227
  int32_t CotAcc21227{};  // accident insurance under Law 21.227
  int32_t CotCCAF21227{};  // CCAF contribution under Law 21.227
  int32_t CotSaludLegal21227{};  // 7% of ImponAfp21227 (movement type 15)
  int32_t CotSCesTrab21227{};  // worker unemployment insurance under Law 21.227
  int32_t CotSCesEmpr21227{};  // employer unemployment insurance under Law 21.227
  // the month's health amount before proration by FactorSinLic: plan (or 7%) + GES + additional health
  int32_t SaludPlanMes{};
  double DiasLic21227{};  // licence days inside the movement (partial licences count half)
  double DiasNoTrab21227{};  // absence days inside the movement
  // a suspension's base was typed in the movement (MovPersonal ImponPactado of 2 or more) instead of being taken
  // from the previous months
  int16_t ImponAntManual{};
  // vacation days, calendar and working, inside a reduced-hours movement (left out of DiasVacac and DiasVacacHab)
  uint8_t DiasVacac21227{};
  uint8_t DiasVacacHab21227{};
  int32_t ValNoTrab21227{};  // deduction for the time not worked under Law 21.227

  // Working-day type, disability and notes
  int16_t TipoJorn{};  // working-day type
  uint8_t TipoDiscap{};  // disability type
  QString Observ;  // notes added during the calculation, each followed by CR LF
  // when True the calculation skips its questions on a negative net pay; set by callers, never cleared
  bool SinAvisos{};
};

// The payslip issue window's record; its idEmpl is the program's current
// employee.
extern RegLiqEmpl gRegLiqEmpl;

// Puts the record into its empty state: keys, caller-set fields and the
// fields marked as kept stay; ReliqBonoUtm and ReliqFijo stay only when
// idReliq is not 0. The item lists get 11 empty slots.
void ClearRegLiq(RegLiqEmpl& r, int32_t idReliq);

// Makes room for item index idx in a list (growing it to five slots past it),
// keeping its contents.
void ItemsLiqReserva(std::vector<RegItemLiq>& items, int idx);
