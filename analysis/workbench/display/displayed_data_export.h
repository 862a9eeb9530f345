// The displayed-data export: the shown range of a slot built again in its x unit with the
// export's own decimation to the graph width (raw intensities, never percent), and its text.
#pragma once

#include "analysis/data/slot_table.h"
#include "analysis/workbench/display/decimation.h"

#include <string>

struct ExportTrace {
    bool built = false;        // false: the x unit exports nothing
    bool negativeSpan = false; // m/z with a negative point count ("Data points < 0")
    TracePoints points;
};

ExportTrace BuildExportTrace(const SpectrumSlot& slot, int graphWidth);

// One line "x,y" per point, "%f" each, no header.
std::string DisplayedDataCsv(const TracePoints& points);
