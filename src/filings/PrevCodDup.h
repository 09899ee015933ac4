#pragma once
// Institutions of one kind that share a Previred code: the file could not tell
// them apart. The window warns of them each time it becomes active.
#include <QString>

// The query for one institution table: the codes after "00" used more than
// once, with their count, in ascending order of code.
QString SqlCodPrevDup(const QString& tabla);
// The warning text for every table with shared codes, or "" when there are
// none. A table whose query fails has its error shown by OpenRs; the check
// goes on with the next table.
QString MsgCodPreviredDup();
// Shows MsgCodPreviredDup's text (exclamation) when there is one.
void ChkCodPreviredDup();
