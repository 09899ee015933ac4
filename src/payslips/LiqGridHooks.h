#pragma once
// The grid payslip window as the emission window's actions call it. They
// start on FrmLiqGrid; tests put stand-ins in their place, and an emptied
// hook makes the action give the shared "not available yet" message.
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// Shows the payslip of the shared record gRegLiqEmpl (employee idEmpl, month
// anoMes) in the grid layout, modally; bReliq: the reliquidation variant.
using LiqGridVerFn = std::function<void(QWidget* parent, int32_t idEmpl, int32_t anoMes, bool bReliq)>;
// The batch of the grid layout: StidEmpl the employee ids joined by ",",
// NMeses months back from the shared record's month, the outputs, nCopias
// copies to print and the reliquidation variant.
using LiqGridLoteFn = std::function<void(QWidget* parent, const QString& StidEmpl, int NMeses, bool bPrint,
                                         bool bGenPdf, bool bSendMail, uint8_t nCopias, bool bReliq)>;

extern LiqGridVerFn gLiqGridVer;
extern LiqGridLoteFn gLiqGridLote;
