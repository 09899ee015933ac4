#pragma once
// The employee's merge fields: today's date, the open company, the employee's
// personal and contract data, the latest settlement up to the document's month
// and the salary terms of the latest computed month up to it, each set in
// gCamposDoc through SetDocField (an empty value shows as its "SIN DATO" text).

// anoMes: the document's month (below 101: no salary terms); fmtFecha: the
// style of the employee's dates (FmtFechaLarga); tipoDoc has no effect. The
// tags this routine owns are emptied first, so a caller that keeps its own
// certificate fields never gets an earlier employee's values.
void FillDocFieldsEmpl(long idEmpl, long anoMes, int fmtFecha, int tipoDoc);
