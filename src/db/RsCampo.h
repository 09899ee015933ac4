// Fields read by name in a loop over many rows: each name's position is found
// once per statement (its recordsets share one column map) and the field is
// read by position after that.
#pragma once

#include "Db.h"

// rs->Fields(name) of the current row (a missing name is logged there).
Field RsCampo(const RsPtr& rs, const char* name);
