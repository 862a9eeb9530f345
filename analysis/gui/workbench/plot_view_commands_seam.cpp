// Stand-in until the plot window's zoom and cursor commands are merged.
#include "analysis/gui/workbench/plot_view_commands.h"

int GetPlotCursorX(int, int, double&) {
    return -1;
}
int ResetSlotView(int) {
    return 0;
}
