#pragma once
// The fixed text lists and code tables that forms use for combo boxes and grid
// columns, filled once at start-up (SisIni) and read-only afterwards. The
// index of each entry is the code stored in the database, so positions are
// part of the data format; an index a list does not name holds "".
#include <QString>
#include <array>
#include <cstdint>

extern std::array<QString, 5> TxtTipoValor;      // 1 "Porcentaje", 2 " $ ", 3 "U.F.", 4 "% SB"
extern std::array<QString, 7> TxtTipoDiaLibre;   // 1, 4, 5, 6 (2 and 3 empty)
extern std::array<QString, 5> TxtTipoCredCaja;   // 0..4
extern std::array<QString, 5> TxtTramoAsigFam;   // 1..4
extern std::array<QString, 5> LetraTramoAsigFam; // "", "A".."D"
extern std::array<int16_t, 11> DenomEfectivo;    // 20000 .. 1, largest first
extern std::array<QString, 3> TxtTipoSueldo;     // 1 "Mensual", 2 "Diario"
extern std::array<QString, 3> TxtTipoSueldoPl;   // 1 "Mensuales", 2 "Diarios"
extern std::array<QString, 3> TxtTipoPlazo;      // 0 "Fijo", 1 "Indefinido", 2 "Por Proyecto"
extern std::array<QString, 3> TxtSexo;           // 0 "M", 1 "F"
extern std::array<QString, 3> TxtTipoAPV;        // 1 "Directo", 2 "Indirecto"
extern std::array<QString, 3> TxtRegimenAPV;     // 1 "No rebaja", 2 "Rebaja"
extern std::array<QString, 2> TxtRegimenPrev;    // 0 "AFP", 1 "IPS"
extern std::array<QString, 8> TxtTipoDocRtf;     // 1..7
extern std::array<QString, 3> TxtTipoCuenta;     // 1 "Cta. Corriente", 2 "Cta. Vista"
extern std::array<QString, 3> TxtTipoSucursal;   // 1 "Matriz", 2 "Sucursal"
extern std::array<QString, 3> TxtNoSiSinVac;     // 0 "No", 1 "Si", 2 "Sin Vacac."
extern std::array<QString, 4> LreDiscapacidad;   // 0..3

// One personnel movement kind; the index is the movement code.
struct MovPersTipo {
  QString Nombre;
  QString NomCorto;
  bool ConHasta = false;  // needs an end date ("Hasta")
  bool SinDesde = false;  // needs no start date ("Desde")
};
extern std::array<MovPersTipo, 16> MovPersTipos;

// A bonus text offered for a company month, with its mark.
struct BonoMesTxt {
  QString Nombre;
  uint8_t Marca = 0;
};
extern std::array<BonoMesTxt, 5> TxtBonoMes;

// A code of the electronic payroll book (index 0: code 0, empty text).
struct LreCodigo {
  int32_t Codigo = 0;
  QString Texto;
};
extern std::array<LreCodigo, 19> LreTipoJornada;
extern std::array<LreCodigo, 47> LreHaberes;
extern std::array<LreCodigo, 22> LreDescuentos;

// The fillers, in the order start-up runs them.
void FillListasValor();      // TxtTipoValor, TxtTipoDiaLibre, TxtTipoCredCaja, TxtTramoAsigFam, LetraTramoAsigFam
void FillListasSueldo();     // DenomEfectivo .. TxtRegimenPrev
void FillMovPersTipos();
void FillListasDocs();       // TxtTipoDocRtf, TxtTipoCuenta, TxtTipoSucursal, TxtNoSiSinVac
void FillListasLre();        // TxtBonoMes, LreTipoJornada, LreDiscapacidad, LreHaberes, LreDescuentos
