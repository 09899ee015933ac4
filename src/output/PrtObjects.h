#pragma once
// The program's two shared printers, made once at start-up: the grid report
// printer gPrtGrid and the cheque printer gPrtCheque, both carrying the open
// company's header lines.

#include <QString>
#include <memory>

#include "ClsPrtCheque.h"
#include "ClsPrtFlxGrid.h"

extern std::unique_ptr<ClsPrtFlxGrid> gPrtGrid;
extern std::unique_ptr<ClsPrtCheque> gPrtCheque;

// What the header lines show of the open company.
struct PrtEmprData {
  QString RazonSoc;
  double Rut = 0;
  QString Giro;
  QString Direccion;  // street, number and office joined
  QString Comuna;
  QString Ciudad;
  QString Telefono;
};
// The open company's (gEmprRazonSoc, gEmprRut, gEmprDatosEncab of
// EmprActual.h); every field empty while no company is open (gIdEmpresa 0).
PrtEmprData PrtEmprActual();

// Makes gPrtGrid and gPrtCheque, gives them their header fonts and reads the
// cheque offsets (section "Cheques" of the user INI file).
void InitPrtObjects();
// Gives both printers the open company's header lines: name, "RUT:",
// "Dirección:" and "Teléfono:" with their values after a tab.
void SetPrtEmprNames();
