#pragma once
// TEMPORARY: the display options per company (LoadOpcionesVer) come with the
// start-up work; this stand-in goes when it is merged.
void LoadOpcionesVer();
