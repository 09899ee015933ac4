#include "RegLiqEmpl.h"

RegLiqEmpl gRegLiqEmpl;

RegLiqEmpl::RegLiqEmpl()
    : ItemsAPV(kItemsLiqSlots), ItemsAPVC(kItemsLiqSlots), ItemsCta2(kItemsLiqSlots), ItemsCredCCAF(kItemsLiqSlots) {
  TSueldo = 1;
  TipoPlazo = 1;
  idAFP = -1;
}

void ItemsLiqReserva(std::vector<RegItemLiq>& items, int idx) {
  if (idx < 0) return;
  if (static_cast<size_t>(idx) >= items.size()) items.resize(static_cast<size_t>(idx) + 6);
}

void ClearRegLiq(RegLiqEmpl& r, int32_t idReliq) {
  // A new record (PropPlanSalud 1, TSueldo and TipoPlazo 1, idAFP -1, eleven
  // empty slots in each item list) with what the caller and the loaders set
  // before the calculation: the employee and month, the employee's personal
  // data, the salary inputs read ahead, the month's values.
  RegLiqEmpl n;
  n.idEmpl = r.idEmpl;
  n.AnoMes = r.AnoMes;
  n.AnoMesAnt = r.AnoMesAnt;
  n.ConEmplHist = r.ConEmplHist;
  n.AnosServicio = r.AnosServicio;
  n.Cargo = r.Cargo;
  n.Vigente = r.Vigente;
  n.EmplVigente = r.EmplVigente;
  n.GrabaResumen = r.GrabaResumen;
  n.ResumenGrabado = r.ResumenGrabado;
  n.RUT = r.RUT;
  n.FNacim = r.FNacim;
  n.Edad = r.Edad;
  n.Nacional = r.Nacional;
  n.Sexo = r.Sexo;
  n.email = r.email;
  n.GratifLegal = r.GratifLegal;
  n.OtroHaberGratif = r.OtroHaberGratif;
  n.DiasCalend = r.DiasCalend;
  n.FactorColMov = r.FactorColMov;
  n.ImpSegCesSueldo = r.ImpSegCesSueldo;
  n.idAFPSegCes = r.idAFPSegCes;
  n.Regimen = r.Regimen;
  n.ImpSISSueldo = r.ImpSISSueldo;
  n.PorcRegAnt = r.PorcRegAnt;
  n.AfVolNombre = r.AfVolNombre;
  n.DiasSemana = r.DiasSemana;
  n.ValorUF = r.ValorUF;
  n.ValorUFAnt = r.ValorUFAnt;
  n.IMMGral = r.IMMGral;
  n.RebajaImpto = r.RebajaImpto;
  n.SubTrabJoven = r.SubTrabJoven;
  n.SinAvisos = r.SinAvisos;
  // Inside a reliquidation its amounts stay.
  if (idReliq != 0) {
    n.ReliqBonoUtm = r.ReliqBonoUtm;
    n.ReliqFijo = r.ReliqFijo;
  }
  // Each slot keeps what identifies it (id, Previred code, instalments) and
  // the fields its list does not compute; its amounts go. The credit
  // instalments go whole.
  const auto ident = [](const RegItemLiq& d, RegItemLiq& a) {
    a.Id = d.Id;
    a.CodPrevired = d.CodPrevired;
    a.TipoDesc = d.TipoDesc;
    a.CuotaActual = d.CuotaActual;
    a.NCuotas = d.NCuotas;
  };
  const auto valor2 = [](const RegItemLiq& d, RegItemLiq& a) {
    a.Valor2 = d.Valor2;
    a.ValorPs2 = d.ValorPs2;
  };
  const auto depConv = [](const RegItemLiq& d, RegItemLiq& a) {
    a.TipoDepConv = d.TipoDepConv;
    a.ValorDepConv = d.ValorDepConv;
    a.ValorDepConvPs = d.ValorDepConvPs;
  };
  for (size_t i = 0; i < static_cast<size_t>(kItemsLiqSlots); ++i) {
    if (i < r.ItemsAPV.size()) {
      ident(r.ItemsAPV[i], n.ItemsAPV[i]);
      valor2(r.ItemsAPV[i], n.ItemsAPV[i]);
    }
    if (i < r.ItemsAPVC.size()) {
      ident(r.ItemsAPVC[i], n.ItemsAPVC[i]);
      depConv(r.ItemsAPVC[i], n.ItemsAPVC[i]);
    }
    if (i < r.ItemsCta2.size()) {
      ident(r.ItemsCta2[i], n.ItemsCta2[i]);
      valor2(r.ItemsCta2[i], n.ItemsCta2[i]);
      depConv(r.ItemsCta2[i], n.ItemsCta2[i]);
      n.ItemsCta2[i].idRegimen = r.ItemsCta2[i].idRegimen;
    }
  }
  r = std::move(n);
}
