#pragma once
// The grids of the forms as the report printers read them.

#include <memory>

#include "PrtGridSrc.h"

class FlexGrid;
class FEd3Grid;

// The read-only flex grid ("msflexgrid"); the grid must outlive the result.
std::shared_ptr<PrtGridSrc> PrtGridOf(FlexGrid* grid);
// The editable grid ("fed3grid"): texts, sizes, alignments, cell styles and
// font of its inner flex grid.
std::shared_ptr<PrtGridSrc> PrtGridOf(FEd3Grid* grid);
