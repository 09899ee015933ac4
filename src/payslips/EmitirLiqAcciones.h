#pragma once
// The emission window's output actions: the view of the current employee's
// payslip ("Ver e Imprimir..."), the batch of the selection ("PDF - mail
// selección..."), the cheques ("Imprimir cheque...") and the cash breakdown
// ("Efectivo..."). Each checks privilege 32 itself.
#include <QString>
#include <functional>

#include "FrmEfectivo.h"

class FrmEmitirLiq;
class QWidget;

void AccionVerLiq(FrmEmitirLiq& f);
void AccionPrtSeleccion(FrmEmitirLiq& f);
void AccionPrtCheques(FrmEmitirLiq& f);
void AccionEfectivo(FrmEmitirLiq& f);

// The cash breakdown of the selected employees (stored net pay, else one
// computed and not stored); false when the action stops before it.
bool EfectivoSeleccion(FrmEmitirLiq& f, CantEfectivo& cant);

// The print set-up dialog before cheques: 0 when a printer was chosen (its
// name is written to the user INI, "Config"/"Printer"), else the error
// number (32755 cancelled, silently).
long SelImpresora();

// One cheque dialog: the number of the cheque printed, 0 or less when none.
// The emission window uses "Imprimir Cheque" (FrmPrtCheque.FPrint).
using ChequeDlgFn = std::function<long(QWidget* parent, long numCheque, long fecha, const QString& nombre,
                                       const QString& ref, double valor)>;
extern ChequeDlgFn gChequeDlg;
