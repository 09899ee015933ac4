#pragma once
// Settings of the open company's advanced cost-centre tree.

#include <QString>
#include <array>
#include <cstdint>

struct CCostosAdvCfgRec {
  int16_t NivMax = 5;                 // maximum depth, 1 to 5
  std::array<int16_t, 6> PosNiv{};   // 1..5: where level i's part begins in Codigo (from 1)
  std::array<int16_t, 6> LenNiv{};   // 1..5: width of level i's part
  QString Mascara;                    // display mask of codes
  int16_t VerNCCostosPorEmpl = 10;    // centres one employee's monthly split may use
  // The search kinds of the tree window (0 code, 1 short name, 2
  // description): the column each searches and its caption. Column 0 is the
  // tree's sort column.
  std::array<QString, 3> ColBuscar;
  std::array<QString, 3> TitBuscar;
};
extern CCostosAdvCfgRec gCCostosAdvCfg;

// The display mask from NivMax: "00-00-00-00-00" for 5, "00-00" for 1 and 2.
void MkMaskCCostoAdv();
// Where each level's part begins and how wide it is (two digits a level).
void SetNivelesCCostoAdv();
// Loads the open company's settings (Empresas.NivMaxCCostosAdv, VerNCCostosPorEmpl).
void LoadCCostosAdvCfg();
