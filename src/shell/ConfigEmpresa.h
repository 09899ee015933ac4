#pragma once
// Company options kept as keyed rows of Param: loaded into gEmprOpciones (and
// OptValidRut) when a company opens; a missing key gets its row with the
// default, so after the first opening every company has the full set.

// Reads the open company's options (gIdEmpresa, gEmprRut).
void LoadConfigEmpresa();
