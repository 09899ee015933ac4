#pragma once
// Stored payslips made stale by a change to a table that every company shares
// for a month (zone parameters, legal values, AFP rates ...).
#include <QString>
#include <QStringList>
#include <QVariantList>

class GrabaTx;

// Inside the change's transaction: deletes the payslips (Resumen) of the
// month for which the condition holds (an SQL condition on table Resumen with
// ? placeholders for condValues), in every company that has not closed the
// month. Companies that closed it keep their payslips; the names of those
// among them that hold such payslips are returned (in name order), for the
// caller to tell after the commit. A failure is left in tx.
QStringList BorraLiqMesCompartido(GrabaTx& tx, long anoMes, const QString& condResumen,
                                  const QVariantList& condValues = {});

// The condition for employees whose salary row of the payslip's month has one
// of the zones.
QString CondLiqZonas(const QList<long>& idZonas);

// The notice that names the companies that kept their payslips because they
// closed the month (empty list: nothing is shown).
void AvisoLiqMesCerrado(long anoMes, const QStringList& empresas);
