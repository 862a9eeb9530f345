/*
 * Draws and deletes horizontal lines on a plot window's graph, turning a non-positive plot handle
 * or a nonzero delete status from the graph library into -1.
 */
#include "analysis/gui/workbench/plot_lines.h"

#include "analysis/panels/plotting/plotpanel.h"
#include "platform/ui/graph.h"

int PlotSpanLine(int plotPanel, double x1, double x2, double y, int rgb) {
    const int plot = ui::plotLine(plotPanel, PLOTPANEL_GRAPH, x1, y, x2, y, rgb);
    return plot > 0 ? plot : -1;
}

int DeletePlotSpanLine(int plotPanel, int plotHandle) {
    if (plotHandle <= 0)
        return -1;
    return ui::deleteGraphPlot(plotPanel, PLOTPANEL_GRAPH, plotHandle, true) == 0 ? 0 : -1;
}
