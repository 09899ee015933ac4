/*
 * Checks that ClearRegLiq returns a payroll record, RegLiqEmpl, to the state these tests define.
 * It also checks that ItemsLiqReserva grows an item list without losing slots. The X-macro
 * ZDR_REGLIQ_FIELDS gives every scalar field with its state after clearing. Fill expands it to
 * give each field a non-empty value (7, true or "x"), and CheckAll expands it again to compare
 * each field with that state, so a new field needs only one new line in the list. Item lists are
 * checked on their own: which slot fields survive clearing in each list, and that a list grown
 * past its 11 default slots comes back to 11.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "RegLiqEmpl.h"

namespace {

// Every scalar field of the record with the state clearing leaves: a value,
// KEPT (stays as it was) or RELIQ (kept only inside a reliquidation).
#define ZDR_REGLIQ_FIELDS \
  F(N, idEmpl, KEPT) \
  F(N, AnoMes, KEPT) \
  F(N, AnoMesAnt, KEPT) \
  F(B, EmplCargado, false) \
  F(N, FechaLiq, 0) \
  F(B, ConEmplHist, KEPT) \
  F(N, Fecha, 0) \
  F(N, FVersion, 0) \
  F(N, FIngreso, 0) \
  F(N, AnosServicio, KEPT) \
  F(N, FRecVacac, 0) \
  F(T, Cargo, KEPT) \
  F(N, FTermino, 0) \
  F(N, TipoPlazo, 1) \
  F(B, Vigente, KEPT) \
  F(N, AnosPrevios, 0) \
  F(N, MesesPrevios, 0) \
  F(N, AjVacaProg, 0) \
  F(N, VacaUsadas, 0) \
  F(N, BaseVacaAnual, 0) \
  F(N, EmplVigente, KEPT) \
  F(B, Patronal, false) \
  F(B, SegAccPat, false) \
  F(N, SegAccEmpl, 0) \
  F(N, SegAcc, 0) \
  F(N, SegAccSanna, 0) \
  F(B, Pensionado, false) \
  F(B, ColMovFija, false) \
  F(T, TituloLiq, "") \
  F(B, GrabaResumen, KEPT) \
  F(B, ResumenGrabado, KEPT) \
  F(T, Nombre, "") \
  F(T, Nombres, "") \
  F(T, ApPaterno, "") \
  F(T, ApMaterno, "") \
  F(N, RUT, KEPT) \
  F(N, FNacim, KEPT) \
  F(N, Edad, KEPT) \
  F(N, Nacional, KEPT) \
  F(N, Sexo, KEPT) \
  F(T, email, KEPT) \
  F(N, TSueldo, 1) \
  F(N, SueldoBase, 0) \
  F(N, SueldoDiario, 0) \
  F(N, AjusteSueldoMin, 0) \
  F(N, BonoAjusteSueldoMin, 0) \
  F(N, BonoGratif, 0) \
  F(N, BaseGratif, 0) \
  F(N, Gratif, 0) \
  F(N, GratifLegal, KEPT) \
  F(N, TopeGratif, 0) \
  F(N, ReliqBonoUtm, RELIQ) \
  F(N, ReliqFijo, RELIQ) \
  F(N, Bono, 0) \
  F(N, BonoNoImp, 0) \
  F(N, BonoTribNoImp, 0) \
  F(N, BonoImpNoTrib, 0) \
  F(N, OtroHaberGratif, KEPT) \
  F(N, BonoSemCorr, 0) \
  F(N, ValSemCorr, 0) \
  F(N, BonoHExtra, 0) \
  F(N, BonoDomingo, 0) \
  F(N, BonoDomingoEx, 0) \
  F(N, HorasDomingo, 0) \
  F(N, HorasDomingoEx, 0) \
  F(N, Colac, 0) \
  F(N, Moviliz, 0) \
  F(N, Anticipo, 0) \
  F(N, Prestamo, 0) \
  F(N, Comision, 0) \
  F(N, DiasMes, 0) \
  F(N, DiasCalend, KEPT) \
  F(N, DiasNoTrab, 0) \
  F(N, HorasNoTrab, 0) \
  F(N, DiasFebrero, 0) \
  F(N, DiasTrab, 0) \
  F(N, DiasTrabReal, 0) \
  F(N, DiasTrabLib, 0) \
  F(N, DiasTrabLiq, 0) \
  F(B, MesIngresoTermino, false) \
  F(N, DiasFueraContrato, 0) \
  F(N, DiasFest, 0) \
  F(N, DiasPagados, 0) \
  F(N, DiasSinLic, 0) \
  F(N, DiasLic, 0) \
  F(N, DiasLicOrig, 0) \
  F(N, DiasVacac, 0) \
  F(N, DiasVacacHab, 0) \
  F(N, DiasLicenc, 0) \
  F(N, FactorDiasPag, 0) \
  F(N, FactorColMov, KEPT) \
  F(N, FactorDiasTrab, 0) \
  F(N, FactorSinLic, 0) \
  F(N, PTPesado, 0) \
  F(N, CotTPesado, 0) \
  F(N, TotNoTribut, 0) \
  F(N, TotTribut, 0) \
  F(N, ImponSinTope, 0) \
  F(N, ImponSegCesCalc, 0) \
  F(N, ImponPrev, 0) \
  F(B, ConSegCes, false) \
  F(N, OptSegCes, 0) \
  F(N, ImpSegCesSueldo, KEPT) \
  F(B, ConImpSegCes, false) \
  F(N, ImpSegCes, 0) \
  F(N, ImponSegCesEmpl, 0) \
  F(N, ImponSegCes, 0) \
  F(N, TasaSegCesEmpl, 0) \
  F(N, TasaSegCesEmpr, 0) \
  F(N, SegCes, 0) \
  F(N, SegCesEmpl, 0) \
  F(N, idAFPSegCes, KEPT) \
  F(N, OtrosDescTotal, 0) \
  F(N, ImponSanna, 0) \
  F(N, Impto, 0) \
  F(N, MayorRet, 0) \
  F(T, NomIsapre, "") \
  F(N, IsapreUf, 0) \
  F(N, GES, 0) \
  F(N, ValGes, 0) \
  F(N, TValGes, 0) \
  F(N, AdicSaludPs, 0) \
  F(N, AdicSalud, 0) \
  F(N, monAdicSalud, 0) \
  F(N, Isapre7, 0) \
  F(N, AdicIsapre, 0) \
  F(N, Isapre, 0) \
  F(N, IsapreDif, 0) \
  F(N, AdicIsapreRebajado, 0) \
  F(N, PropPlanSalud, 1) \
  F(N, Regimen, KEPT) \
  F(N, idIsapre, 0) \
  F(T, NomAFP, "") \
  F(N, ComisAFP, 0) \
  F(N, CotAFP10, 0) \
  F(B, AdicAFP, false) \
  F(N, CotAdicAfp, 0) \
  F(N, ComisAFPPs, 0) \
  F(N, AFP, 0) \
  F(N, idAFP, -1) \
  F(B, AFP_FCS, false) \
  F(B, CotizaSIS, false) \
  F(B, ConImpSIS, false) \
  F(N, ImpSISSueldo, KEPT) \
  F(N, ImponSIS, 0) \
  F(N, ComSIS, 0) \
  F(N, CotSISEmpl, 0) \
  F(N, CotSISEmpr, 0) \
  F(N, IdExCajaReg, 0) \
  F(T, ExCajaReg, "") \
  F(N, PorcRegAnt, KEPT) \
  F(N, DiasPlazoFijo, 0) \
  F(N, DiaIngresoMes, 0) \
  F(N, NItemsAPV, 0) \
  F(N, APV, 0) \
  F(N, APVTotalB, 0) \
  F(N, DepConv, 0) \
  F(N, DConvUF, 0) \
  F(N, NItemsAPVC, 0) \
  F(N, APVCEmpl, 0) \
  F(N, APVCEmplB, 0) \
  F(N, APVCEmpr, 0) \
  F(N, BaseAPV, 0) \
  F(N, NItemsCta2, 0) \
  F(N, AFPCuenta2, 0) \
  F(T, AfVolNombre, KEPT) \
  F(T, AfVolCodAFP, "") \
  F(N, TipoAfVol, 0) \
  F(N, ValorCapVol, 0) \
  F(N, ValorAhorroVol, 0) \
  F(N, AfVolCap, 0) \
  F(N, AfVolAhorro, 0) \
  F(N, AfVolUltCoti, 0) \
  F(N, NItemsCredCCAF, 0) \
  F(N, CredCCAFValor, 0) \
  F(N, CargasRetro, 0) \
  F(N, idCCAFEmpl, 0) \
  F(N, CCAF, 0) \
  F(B, SegCovid, false) \
  F(N, MontoCovid, 0) \
  F(B, AplicaRetenc3P, false) \
  F(N, Retenc3P, 0) \
  F(N, CotizTotal, 0) \
  F(N, BImponImpUnic, 0) \
  F(B, SinImpto, false) \
  F(N, CodSind, 0) \
  F(N, TasaIndemTE, 0) \
  F(N, IndemTE, 0) \
  F(N, TotalHaberes, 0) \
  F(N, TotDescuentos, 0) \
  F(N, SubLiquido, 0) \
  F(B, VersionAntigua, false) \
  F(N, Liquido, 0) \
  F(N, DiasMensuales, 0) \
  F(N, DiasSemana, KEPT) \
  F(N, HorasSem, 0) \
  F(N, nHorasExt, 0) \
  F(N, nHorasExt100, 0) \
  F(N, HorasExt, 0) \
  F(N, HorasExt100, 0) \
  F(N, OtrasHrsExt, 0) \
  F(N, nOtrasHrsExt, 0) \
  F(N, ValNoTrab, 0) \
  F(N, MinAtrasos, 0) \
  F(N, DescAtraso, 0) \
  F(N, AsigFamiliar, 0) \
  F(N, NCargasFam, 0) \
  F(N, NCargasMat, 0) \
  F(N, NCargasInv, 0) \
  F(N, TramoAsigFam, 0) \
  F(N, idZona, 0) \
  F(N, RebZona, 0) \
  F(N, RebBImptoEx, 0) \
  F(N, OtrosDesc, 0) \
  F(N, idCCosto, 0) \
  F(T, CCosto, "") \
  F(T, Descrip, "") \
  F(N, ValorUTM, 0) \
  F(N, ValorUF, KEPT) \
  F(N, ValorUFAnt, KEPT) \
  F(N, IMM, 0) \
  F(N, IMMGral, KEPT) \
  F(N, TopeImpAFPUF, 0) \
  F(N, TopeImpAFCUF, 0) \
  F(N, TopeImpAFPPs, 0) \
  F(N, TopeImpPs2, 0) \
  F(N, TopeImpAFCPs, 0) \
  F(N, PropMesTrab, 0) \
  F(N, RebajaImpto, KEPT) \
  F(N, NReliq, 0) \
  F(N, RelMonto, 0) \
  F(N, RelImpto, 0) \
  F(N, RelAfp, 0) \
  F(N, RelSIS, 0) \
  F(N, RelSalud, 0) \
  F(N, RelSegCesEmpl, 0) \
  F(N, RelSegCesEmpr, 0) \
  F(N, RelSegAcc, 0) \
  F(N, RelCCAF, 0) \
  F(N, RelRetenc3P, 0) \
  F(B, NoLibroRemu, false) \
  F(B, SubTrabJoven, KEPT) \
  F(N, TipoTrab, 0) \
  F(N, TipoMov21227, 0) \
  F(N, Desde21227, 0) \
  F(N, DiaDesde21227, 0) \
  F(N, DiaHasta21227, 0) \
  F(N, Dias21227, 0) \
  F(N, Reduc21227, 0) \
  F(N, ImponPactado21227, 0) \
  F(B, ConImponPactado21227, false) \
  F(N, PRenta21227, 0) \
  F(N, PlanUF21227, 0) \
  F(N, PlanPs21227, 0) \
  F(N, ImponAfp21227, 0) \
  F(N, ImponSCTrab21227, 0) \
  F(N, ImponSC21227, 0) \
  F(N, PagoAFC21227, 0) \
  F(N, ImponSIS21227, 0) \
  F(N, ImponLicSC21227, 0) \
  F(N, ImponLicAfp21227, 0) \
  F(N, ImponAcc21227, 0) \
  F(N, CotAfp21227, 0) \
  F(N, CotSis21227, 0) \
  F(N, CotSalud21227, 0) \
  F(N, CotAcc21227, 0) \
  F(N, CotCCAF21227, 0) \
  F(N, CotSaludLegal21227, 0) \
  F(N, CotSCesTrab21227, 0) \
  F(N, CotSCesEmpr21227, 0) \
  F(N, SaludPlanMes, 0) \
  F(N, DiasLic21227, 0) \
  F(N, DiasNoTrab21227, 0) \
  F(N, ImponAntManual, 0) \
  F(N, DiasVacac21227, 0) \
  F(N, DiasVacacHab21227, 0) \
  F(N, ValNoTrab21227, 0) \
  F(N, TipoJorn, 0) \
  F(N, TipoDiscap, 0) \
  F(T, Observ, "") \
  F(B, SinAvisos, KEPT)

// KEPT and RELIQ are markers, not values. The check functions compare each list line's third entry
// against them. They differ from every empty value the list uses (0, 1 and -1), so no real empty
// state can be taken for a marker.
constexpr int KEPT = 1000001;
// RELIQ fields are checked both ways: 7 after clearing inside a reliquidation and 0 after a plain
// clear. So ReliqBonoUtm and ReliqFijo must behave differently in the two calls of ClearRegLiq.
constexpr int RELIQ = 1000002;

// Gives every listed field a value unlike any empty state, so a field that clearing leaves alone
// still shows 7, true or "x" afterwards.
void Fill(RegLiqEmpl& r) {
#define F(kind, name, empty) Set##kind(r.name);
  // The cast to the field's own type lets one lambda serve integer and floating fields alike.
  // Since 7 is none of 0, 1 or -1, it cannot pass for a listed empty value.
  auto SetN = [](auto& f) { f = static_cast<std::remove_reference_t<decltype(f)>>(7); };
  auto SetB = [](bool& f) { f = true; };
  // A text keeps "x" after clearing only when its line says KEPT.
  auto SetT = [](QString& f) { f = QStringLiteral("x"); };
  // Expands to one setter call per field, e.g. F(N, SueldoBase, 0) becomes SetN(r.SueldoBase).
  ZDR_REGLIQ_FIELDS
#undef F
}

// Numbers are compared as double so that integer and floating fields share one path; 7, 0, 1 and
// -1 are exact in float and double, so exact equality holds.
template <typename T>
void CheckN(const char* name, T got, int empty, bool reliqKept) {
  // Example: ReliqFijo (RELIQ) must be 7 after ClearRegLiq(r, 12) and 0 after ClearRegLiq(r, 0),
  // while idAFP (-1) must be -1 after either.
  if (empty == KEPT || (empty == RELIQ && reliqKept))
    EXPECT_EQ(static_cast<double>(got), 7.0) << name << " must be kept";
  else if (empty == RELIQ)
    EXPECT_EQ(static_cast<double>(got), 0.0) << name;
  else
    EXPECT_EQ(static_cast<double>(got), static_cast<double>(empty)) << name;
}
// No flag in the list is marked RELIQ, so only KEPT matters: kept flags stay true from Fill, and
// all others must be false.
void CheckB(const char* name, bool got, int empty, bool) {
  if (empty == KEPT)
    EXPECT_TRUE(got) << name << " must be kept";
  else
    EXPECT_FALSE(got) << name;
}
// Texts likewise know only KEPT: a kept text is still "x", and every other one must come back
// empty.
void CheckT(const char* name, const QString& got, int empty, bool) {
  EXPECT_EQ(got, empty == KEPT ? QStringLiteral("x") : QString()) << name;
}
// Texts and flags name their empty state as "" and false.
constexpr int VacioDe(const char*) { return 0; }
constexpr int VacioDe(bool) { return 0; }
// Numbers, KEPT and RELIQ pass through unchanged, so F(N, TipoPlazo, 1) is checked against 1 and
// F(T, Cargo, KEPT) against KEPT.
constexpr int VacioDe(int v) { return v; }

// reliqKept tells CheckN whether RELIQ fields count as kept; CheckB and CheckT ignore it.
void CheckAll(const RegLiqEmpl& r, bool reliqKept) {
// #name passes the field's name as text, so a failing expectation names the field that broke.
#define F(kind, name, empty) Check##kind(#name, r.name, VacioDe(empty), reliqKept);
  ZDR_REGLIQ_FIELDS
#undef F
}

TEST(RegLiqEmplTest, ClearKeepsExactlyTheKeptFields) {
  RegLiqEmpl r;
  Fill(r);
  // A second argument of 0 is the plain clear, in which RELIQ fields must return to 0.
  ClearRegLiq(r, 0);
  CheckAll(r, false);
}

TEST(RegLiqEmplTest, ClearInsideAReliquidationKeepsItsAmounts) {
  RegLiqEmpl r;
  Fill(r);
  // With 12 as the second argument the RELIQ amounts must survive, while every other field follows
  // the same list as the plain clear.
  ClearRegLiq(r, 12);
  CheckAll(r, true);
}

// A new record already holds the non-zero empty values of the list (TSueldo and TipoPlazo 1, idAFP
// -1), and its APV and CCAF credit lists start with 11 slots.
TEST(RegLiqEmplTest, NewRecordStartsEmpty) {
  const RegLiqEmpl r;
  EXPECT_EQ(r.TSueldo, 1);
  EXPECT_EQ(r.TipoPlazo, 1);
  EXPECT_EQ(r.idAFP, -1);
  EXPECT_EQ(r.ItemsAPV.size(), 11u);
  EXPECT_EQ(r.ItemsCredCCAF.size(), 11u);
}

TEST(RegLiqEmplTest, ClearEmptiesTheItemListsAndKeepsApvIds) {
  RegLiqEmpl r;
  // Every default slot of the three lists gets non-zero values, so anything clearing fails to
  // reset stands out.
  for (auto* lst : {&r.ItemsAPV, &r.ItemsAPVC, &r.ItemsCta2})
    for (RegItemLiq& it : *lst) {
      it.Id = 5;
      it.Nombre = QStringLiteral("AFP");
      it.CodPrevired = QStringLiteral("03");
      it.idRegimen = 1;
      it.Tipo = 2;
      it.Valor = 1.5f;
      it.ValorPs = 100;
      it.Valor2 = 2.5f;
      it.ValorPs2 = 200;
      it.TipoDepConv = 3;
      it.ValorDepConv = 4;
      it.ValorDepConvPs = 400;
    }
  ItemsLiqReserva(r.ItemsCredCCAF, 11);  // a twelfth credit instalment
  // Asking for index 11 in an 11-slot list leaves 17 slots, not 12: the list gains spare slots
  // beyond the one requested.
  ASSERT_EQ(r.ItemsCredCCAF.size(), 17u);
  r.ItemsCredCCAF[11].ValorPs = 900;
  // Both counts are set above zero so the test also sees clearing reset them, not only the lists.
  r.NItemsAPV = 11;
  r.NItemsCredCCAF = 12;
  ClearRegLiq(r, 0);
  // Clearing brings the grown list back to its 11 slots, dropping the slot at index 11 and its
  // 900.
  ASSERT_EQ(r.ItemsCredCCAF.size(), 11u);
  for (const RegItemLiq& it : r.ItemsCredCCAF) EXPECT_EQ(it.ValorPs, 0);
  for (const auto* lst : {&r.ItemsAPV, &r.ItemsAPVC, &r.ItemsCta2}) ASSERT_EQ(lst->size(), 11u);
  for (const RegItemLiq& it : r.ItemsAPV) {
    EXPECT_EQ(it.Id, 5);
    EXPECT_EQ(it.CodPrevired, QStringLiteral("03"));
    EXPECT_TRUE(it.Nombre.isEmpty());
    // The integer fields are checked as one sum, and the floats one by one below.
    EXPECT_EQ(it.idRegimen + it.Tipo + it.ValorPs + it.TipoDepConv + it.ValorDepConvPs, 0);
    EXPECT_EQ(it.Valor, 0);
    EXPECT_EQ(it.ValorDepConv, 0);
  }
  // APVC slots lose their names and amounts, Valor2 and ValorPs2 included.
  for (const RegItemLiq& it : r.ItemsAPVC) {
    EXPECT_TRUE(it.Nombre.isEmpty());
    EXPECT_EQ(it.idRegimen + it.Tipo + it.ValorPs + it.ValorPs2, 0);
    EXPECT_EQ(it.Valor + it.Valor2, 0);
  }
  // Cta2 slots are checked here only on name, type and amount; the next test covers their other
  // fields.
  for (const RegItemLiq& it : r.ItemsCta2) {
    EXPECT_TRUE(it.Nombre.isEmpty());
    EXPECT_EQ(it.Tipo + it.ValorPs, 0);
    EXPECT_EQ(it.Valor, 0);
  }
  EXPECT_EQ(r.NItemsAPV, 0);
  EXPECT_EQ(r.NItemsCredCCAF, 0);
}

// Every field of an item slot, and what clearing leaves in each list: the
// named fields stay, the others are as in a new slot.
TEST(RegLiqEmplTest, ClearKeepsExactlyWhatIdentifiesEachSlot) {
  // Sets every slot field to a value unlike a new slot's. A field then equals nuevo's value only
  // if clearing reset it.
  const auto ensucia = [](RegItemLiq& it) {
    it.Id = 5;
    it.Nombre = QStringLiteral("AFP");
    it.idRegimen = 1;
    it.TipoDesc = 2;
    it.Tipo = 3;
    it.Valor = 1.5f;
    it.ValorPs = 100;
    it.Valor2 = 2.5f;
    it.ValorPs2 = 200;
    it.CuotaActual = 4;
    it.NCuotas = 6;
    it.CodPrevired = QStringLiteral("03");
    it.TipoDepConv = 7;
    it.ValorDepConv = 8.5f;
    it.ValorDepConvPs = 400;
  };
  RegLiqEmpl r;
  for (auto* lst : {&r.ItemsAPV, &r.ItemsAPVC, &r.ItemsCta2, &r.ItemsCredCCAF})
    for (RegItemLiq& it : *lst) ensucia(it);
  ClearRegLiq(r, 0);
  // sucio holds the value a kept field must show, and nuevo the value a reset field must show.
  RegItemLiq sucio;
  ensucia(sucio);
  const RegItemLiq nuevo;
  // The fields kept by every list except CCAF credits, whose slots keep nothing.
  const QStringList comunes = {"Id", "CodPrevired", "TipoDesc", "CuotaActual", "NCuotas"};
  const struct {
    const char* lista;
    const std::vector<RegItemLiq>* items;
    QStringList quedan;
  } casos[] = {
      {"APV", &r.ItemsAPV, comunes + QStringList{"Valor2", "ValorPs2"}},
      {"APVC", &r.ItemsAPVC, comunes + QStringList{"TipoDepConv", "ValorDepConv", "ValorDepConvPs"}},
      {"Cta2", &r.ItemsCta2,
       comunes + QStringList{"idRegimen", "Valor2", "ValorPs2", "TipoDepConv", "ValorDepConv", "ValorDepConvPs"}},
      {"CredCCAF", &r.ItemsCredCCAF, {}},
  };
  // Each list must also be back to its 11 slots, CCAF credits included.
  for (const auto& c : casos) {
    ASSERT_EQ(c.items->size(), 11u) << c.lista;
    for (const RegItemLiq& it : *c.items) {
// Example: Valor2 is in APV's quedan list, so an APV slot must still hold sucio's 2.5. Valor2 is
// not in APVC's list, so an APVC slot must equal nuevo.Valor2.
#define ZDR_SLOT(campo) \
  EXPECT_EQ(it.campo, c.quedan.contains(#campo) ? sucio.campo : nuevo.campo) << c.lista << " " #campo;
      ZDR_SLOT(Id)
      ZDR_SLOT(Nombre)
      ZDR_SLOT(idRegimen)
      ZDR_SLOT(TipoDesc)
      ZDR_SLOT(Tipo)
      ZDR_SLOT(Valor)
      ZDR_SLOT(ValorPs)
      ZDR_SLOT(Valor2)
      ZDR_SLOT(ValorPs2)
      ZDR_SLOT(CuotaActual)
      ZDR_SLOT(NCuotas)
      ZDR_SLOT(CodPrevired)
      ZDR_SLOT(TipoDepConv)
      ZDR_SLOT(ValorDepConv)
      ZDR_SLOT(ValorDepConvPs)
#undef ZDR_SLOT
    }
  }
}

// Index 10 already exists in an 11-slot list, so the list stays at 11. Index 14 grows it to 20,
// and slot 10 keeps its 33: growing adds slots without touching those already there.
TEST(RegLiqEmplTest, ReservingKeepsTheItemsAlreadyThere) {
  std::vector<RegItemLiq> v(11);
  v[10].ValorPs = 33;
  ItemsLiqReserva(v, 10);
  EXPECT_EQ(v.size(), 11u);
  ItemsLiqReserva(v, 14);
  EXPECT_EQ(v.size(), 20u);
  EXPECT_EQ(v[10].ValorPs, 33);
}

}  // namespace
