#pragma once
// Reliquidations: an amount paid in one month that belongs to a range of
// earlier months. Computing one recomputes each covered month without and
// with its share, and stores the month rows (DetReliq) and the summed
// differences in the header (Reliquidacion).
#include <QString>
#include <cstdint>

// Computes reliquidation idReliq of employee idEmpl of the open company
// (unless it is already computed and recalcular is false). Every month is
// computed first; then its DetReliq rows and the header are written in one
// transaction. False after a message (silently when the header is missing);
// a failure leaves the header and its rows as they were, except that months
// of different compensation-fund rates mark it as not computed.
bool CalcReliquidacion(int32_t idReliq, int32_t idEmpl, bool recalcular, const QString& nombreEmpl);
