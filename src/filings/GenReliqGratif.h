#pragma once
// The month's "_Gratif" contribution file for Previred: one 105-field line
// per reliquidation row of the month whose contribution differences are
// positive, the taxable incomes derived back from the differences. Written
// by the monthly file's writer rules (Windows-1252, CR LF, texts cleaned so a
// ";" or a line break cannot shift fields) through a temporary file that
// replaces the previous one only when the run ends well and wrote a line.
#include <QString>
#include <optional>
#include <vector>

#include "GenPrevired.h"
#include "PrevLine.h"

// One row of the month's reliquidations joined with the employee, the
// month's payslip and its snapshot, as the line filler reads it.
struct FilaReliq {
  long idEmpl = 0;
  QString rut, apPaterno, apMaterno, nombres, nombre;  // nombre: display name
  int sexo = 0;
  int nacional = 0;
  double fNacim = 0;  // day serial, 0 unknown
  int regimen = 0;
  bool pensionado = false;
  long idAfp = 0;
  long idExCajaReg = 0;
  double porcRegAnt = 0;  // fraction
  double diasMensuales = 30;
  QString codExCajaReg, afp, codAfp;
  bool patronal = false, segAccPat = false, subTrabJoven = false;
  long idIsapre = 0;
  QString codIsapre, numContIsapre;
  long anoMesInicio = 0, anoMesTermino = 0;
  double difAfp = 0, difIsapre = 0, difSegCesEmpr = 0, difSegCesEmpl = 0, difSegAcc = 0;
  std::optional<double> difSisEmpr, difCcaf;  // nullopt: Null in the table
  std::optional<double> comAfp;               // nullopt: no commission row for the AFP and month
  double comSis = 0;
  std::optional<double> porcSeguro;  // nullopt: no company-month row
  double porcCaja = 0;
  QString afpRec, codAfpRec, cCosto;
};

// What the run knows before the rows.
struct CtxReliq {
  long anoMes = 0;
  double ultDia = 0;  // last day of the month (day serial)
  int diasMes = 30;
  long idCaja = 0;
  QString codCaja = QStringLiteral(" ");
  long idMutual = 0;
  QString codMutual = QStringLiteral("00");
  bool conCCosto = false;
};

// Fills the line (already reset to the defaults) from the row; adds the
// row's observations; rutAnterior is read and updated. movDias: days of the
// month left uncovered by personnel movements. Returns whether the line may
// be written.
bool LlenaLineaReliq(const FilaReliq& f, const CtxReliq& ctx, int movDias, PrevLinea& l, std::vector<PrevObs>& obs,
                     QString& rutAnterior);

// The run of "Generar" with "Reliquid/ Gratific.": messages through the
// dialog service.
PrevResultado GenArchReliqGratif(const PrevSeleccion& sel);
