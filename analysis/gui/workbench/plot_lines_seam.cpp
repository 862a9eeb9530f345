// Stand-in until the plot window's drawing is merged.
#include "analysis/gui/workbench/plot_lines.h"

int PlotSpanLine(int, double, double, double, int) {
    return -1;
}
int DeletePlotSpanLine(int, int) {
    return -1;
}
