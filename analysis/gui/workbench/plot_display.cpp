// Creating, redrawing and styling the plot window of a slot. The arithmetic (ranges,
// decimation, y scaling) is in workbench/display; this module puts its results on the graph.
#include "analysis/gui/workbench/plot_display.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/gui/workbench/plot_window_hooks.h"
#include "analysis/gui/workbench/plot_zoom_state.h"
#include "analysis/panels/plotting/plotmenu.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/plotting_panels.h"
#include "analysis/workbench/display/cursor_units.h"
#include "analysis/workbench/display/decimation.h"
#include "analysis/workbench/display/display_ranges.h"
#include "analysis/workbench/display/plot_cascade.h"
#include "analysis/workbench/display/screen_view.h"
#include "analysis/workbench/display/trace_attributes.h"
#include "analysis/workbench/display/y_scaling.h"
#include "analysis/workbench/display/zoom.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/text/number_format.h"
#include "platform/ui/child_area.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"

#include <map>
#include <vector>

namespace {

constexpr int kRed = 0xFF0000, kWhite = 0xFFFFFF;

// Reads the look of the trace being replaced, so changes made on the graph survive redraws.
void readBackTraceAttributes(int panel, int plot) {
    if (plot > 0) {
        ui::getPlotAttr(panel, PLOTPANEL_GRAPH, plot, ui::PlotAttr::Color, TraceAttributes.color);
        ui::getPlotAttr(panel, PLOTPANEL_GRAPH, plot, ui::PlotAttr::PlotStyle, TraceAttributes.plot_style);
        ui::getPlotAttr(panel, PLOTPANEL_GRAPH, plot, ui::PlotAttr::Thickness, TraceAttributes.thickness);
    }
    ui::Value area;
    if (ui::getGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::PlotAreaColor, area) == 0)
        if (const int* c = std::get_if<int>(&area))
            TraceAttributes.plot_area = *c;
}

int graphWidth(int panel) {
    ui::Value w;
    if (ui::getCtrlAttr(panel, PLOTPANEL_GRAPH, ui::Attr::Width, w) == 0)
        if (const int* v = std::get_if<int>(&w))
            return *v;
    return 700;
}

// Places the zoom cursors (1, 2) at a quarter and three quarters of the shown x range and the
// cross and height cursors (3, 4) in its middle.
void placeCursors(int panel) {
    ui::AxisScaling scaling = ui::AXIS_MANUAL;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    if (ui::getAxisRange(panel, PLOTPANEL_GRAPH, ui::X_AXIS, scaling, xMin, xMax) != 0 ||
        ui::getAxisRange(panel, PLOTPANEL_GRAPH, ui::Y_AXIS, scaling, yMin, yMax) != 0 || !(xMax > xMin))
        return;
    const double span = xMax - xMin, yMid = (yMin + yMax) / 2;
    ui::setGraphCursor(panel, PLOTPANEL_GRAPH, 1, xMin + span / 4, yMid);
    ui::setGraphCursor(panel, PLOTPANEL_GRAPH, 2, xMax - span / 4, yMid);
    ui::setGraphCursor(panel, PLOTPANEL_GRAPH, 3, xMin + span / 2, yMid);
    ui::setGraphCursor(panel, PLOTPANEL_GRAPH, 4, xMin + span / 2, yMid);
}

// A new window's cursors stand at 0: when none of the zoom cursors (1, 2) and the cross cursor
// (3) lies in the shown x range, they are placed inside it, so the user sees them and the
// read-outs show where they stand. Cursors the user can see are left where they are.
void keepCursorsInView(int panel) {
    ui::AxisScaling scaling = ui::AXIS_MANUAL;
    double xMin = 0, xMax = 0;
    if (ui::getAxisRange(panel, PLOTPANEL_GRAPH, ui::X_AXIS, scaling, xMin, xMax) != 0 || !(xMax > xMin))
        return;
    for (int cursor = 1; cursor <= 3; ++cursor) {
        double x = 0, y = 0;
        if (ui::getGraphCursor(panel, PLOTPANEL_GRAPH, cursor, x, y) == 0 && x >= xMin && x <= xMax)
            return;
    }
    placeCursors(panel);
}

// What a window's cursors were last read against: the x unit and the data drawn (its point
// count, and whether it is a transient or a spectrum), by plot panel.
struct DrawnAxis {
    int unit = 0;
    int count = 0;
    bool transient = false;
    bool operator==(const DrawnAxis&) const = default;
};
std::map<int, DrawnAxis> drawnAxes;

// The cursors' x values belong to the unit and the data they were placed on. When the window
// now shows the same data in another unit, each cursor keeps its data point and takes that
// point's value in the new unit; when it shows other data (a transient processed into its
// spectrum, say), the old positions mean nothing there and the cursors are placed afresh.
void followDrawnAxis(int panel, const SpectrumSlot& s) {
    const DrawnAxis now{s.x_unit, s.spectrum.point_count, s.spectrum.domain == DOMAIN_TRANSIENT};
    const auto it = drawnAxes.find(panel);
    if (it == drawnAxes.end()) {
        drawnAxes[panel] = now;
        return;
    }
    const DrawnAxis was = it->second;
    it->second = now;
    if (was == now)
        return;
    if (was.count == now.count && was.transient == now.transient) {
        double x[5] = {}, y[5] = {};
        std::optional<double> moved[5];
        bool all = true;
        for (int c = 1; c <= 4 && all; ++c) {
            ui::getGraphCursor(panel, PLOTPANEL_GRAPH, c, x[c], y[c]);
            moved[c] = ConvertCursorX(x[c], was.unit, now.unit, s.spectrum);
            all = moved[c].has_value();
        }
        if (all) {
            for (int c = 1; c <= 4; ++c)
                ui::setGraphCursor(panel, PLOTPANEL_GRAPH, c, *moved[c], y[c]);
            return;
        }
    }
    placeCursors(panel);
}

} // namespace

int MakePlotWindow(int slot, int parentPanel) {
    if (slot < 0 || slot >= kSlotCount)
        return 0;
    LoadPlotPanels(parentPanel);
    const int parent = ui::isValidPanel(parentPanel) ? parentPanel : 0;
    const int panel = ui::loadPanel(parent, kPlottingUir, PLOTPANEL);
    if (panel <= 0)
        return panel;
    ui::setGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::ExtendedMouseEvents, 1);
    int frameWidth = 0, frameHeight = 0, areaWidth = 0, areaHeight = 0;
    ui::getPanelFrameSize(panel, frameWidth, frameHeight);
    ui::getChildAreaSize(areaWidth, areaHeight);
    const WindowPlace at = PlotWindowPlace(slot, frameWidth, frameHeight, areaWidth, areaHeight);
    ui::setPanelAttr(panel, ui::Attr::Top, at.top);
    ui::setPanelAttr(panel, ui::Attr::Left, at.left);
    ui::preparePanel(panel);
    return panel;
}

int Initialize_Display(int slot, int parentPanel, int madeWindow) {
    if (slot < 0 || slot >= kSlotCount)
        return 0;
    SpectrumSlot& s = panels[slot];
    InitializeDisplayState(s);
    const int old = PlotPanelOf(slot);
    if (madeWindow <= 0 || !ui::isValidPanel(madeWindow)) {
        if (old)
            ui::discardPanel(old);
        madeWindow = MakePlotWindow(slot, parentPanel);
    } else if (old && old != madeWindow) {
        ui::discardPanel(old);
    }
    const int panel = madeWindow;
    drawnAxes.erase(panel); // a new spectrum in the window: its cursors start afresh
    s.plot_panel = panel;
    s.in_use = 1;
    if (panel <= 0)
        return 0;
    ui::setPanelAttr(panel, ui::Attr::Title, s.spectrum.path);
    ui::displayPanel(panel);
    ui::setGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::XName, std::string("Time (msec)"));
    ui::setCtrlVal(panel, PLOTPANEL_DPS, text::format("%i", {s.spectrum.point_count}));
    ui::setAxisRange(panel, PLOTPANEL_GRAPH, ui::X_AXIS, ui::AXIS_AUTOSCALE, 0, 0);
    // A placeholder trace until the first redraw.
    ui::PlotOptions placeholder;
    placeholder.color = ui::kColorTransparent;
    const std::size_t shown = std::min<std::size_t>(2, s.spectrum.data.size());
    s.plot_handle = shown ? ui::plotY(panel, PLOTPANEL_GRAPH, s.spectrum.data.data(), static_cast<int>(shown),
                                      placeholder)
                          : -1;
    ui::setGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::PlotAreaColor, ui::kColorTransparent);
    return 0;
}

int Set_Plot_Attributes(const SpectrumSlot& slot, float* y, int count) {
    const YAxisRange range = ScalePlotY(slot, y, count);
    const int panel = slot.plot_panel;
    if (panel > 0 && ui::isValidPanel(panel))
        ui::setAxisRange(panel, PLOTPANEL_GRAPH, ui::Y_AXIS, ui::AXIS_MANUAL, range.min, range.max);
    return 0;
}

void (*BeforeUpdateDisplay)(int slot) = nullptr;

int Update_Display(int slot) {
    if (slot < 0 || slot >= kSlotCount)
        return 0;
    if (BeforeUpdateDisplay)
        BeforeUpdateDisplay(slot);
    SpectrumSlot& s = panels[slot];
    const int panel = PlotPanelOf(slot);
    if (!panel) {
        Set_Local_MinMax(s);
        return 0;
    }
    const int w = graphWidth(panel);
    if (const int current = PlotPanelOf(CurrentSlotIndex)) {
        ui::setCtrlVal(current, PLOTPANEL_NUMBER, text::format("%i", {CurrentSlotIndex}));
        ui::setCtrlVal(current, PLOTPANEL_PMASS, CurrentSpectrum->parent_mass);
    }
    if (!TraceAttributes.read_back)
        readBackTraceAttributes(panel, s.plot_handle);
    if (s.plot_handle > 0)
        ui::deleteGraphPlot(panel, PLOTPANEL_GRAPH, s.plot_handle, false);
    s.plot_handle = -1;
    // The local extremes come from the same pass over the samples as the trace's bins.
    ClampShownRange(s);
    TracePoints trace;
    Extremes local;
    const bool built = BuildDisplayTrace(s, w, trace, &local);
    s.local_y_min = local.min;
    s.local_y_max = local.max;
    if (built) {
        Set_Plot_Attributes(s, trace.y.data(), static_cast<int>(trace.y.size()));
        if (!trace.x.empty()) {
            ui::PlotOptions options;
            options.color = TraceAttributes.color;
            options.plotStyle = TraceAttributes.plot_style;
            options.thickness = TraceAttributes.thickness;
            s.plot_handle = ui::plotXY(panel, PLOTPANEL_GRAPH, trace.x.data(), trace.y.data(),
                                       static_cast<int>(trace.x.size()), options);
        }
        ui::setGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::PlotAreaColor, TraceAttributes.plot_area);
        SetScreenView(std::move(trace.x), std::move(trace.y));
        if (s.x_unit == XUNIT_POINT)
            TraceAttributes.read_back = 0;
    }
    ui::refreshGraph(panel, PLOTPANEL_GRAPH);
    if (built) {
        followDrawnAxis(panel, s);
        keepCursorsInView(panel);
    }
    RefreshCursorReadouts();
    return 0;
}

int SetGraphAttribute(int suppress) {
    const std::optional<GraphPreferences> prefs =
        GraphPreferenceSource ? GraphPreferenceSource() : std::nullopt;
    const int panel = PlotPanelOf(CurrentSlotIndex);
    if (!prefs) {
        if (CurrentSlotIndex < 0)
            return -1;
        const int plot = panels[CurrentSlotIndex].plot_handle;
        if (panel && plot > 0)
            ui::setPlotAttr(panel, PLOTPANEL_GRAPH, plot, ui::PlotAttr::Color, kRed);
        return panel ? ui::setGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::PlotAreaColor, kWhite) : 0;
    }
    processingSettings.FftTimingFlag = prefs->check_fft;
    QuickZoomFlag = prefs->disable_right_zoom == 0 ? 1 : 0;
    if (CurrentSlotIndex < 0)
        return -1;
    int status = 0;
    if (panel) {
        const int plot = panels[CurrentSlotIndex].plot_handle;
        ui::setGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::XGrid, prefs->grid);
        ui::setGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::YGrid, prefs->grid);
        if (plot > 0) {
            ui::setPlotAttr(panel, PLOTPANEL_GRAPH, plot, ui::PlotAttr::Color, prefs->color);
            ui::setPlotAttr(panel, PLOTPANEL_GRAPH, plot, ui::PlotAttr::PlotStyle, prefs->line_style);
            ui::setPlotAttr(panel, PLOTPANEL_GRAPH, plot, ui::PlotAttr::Thickness, prefs->line_thick);
        }
        ui::setGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::PlotAreaColor, prefs->bg_color);
        ui::setGraphAttr(panel, PLOTPANEL_GRAPH, ui::GraphAttr::ZoomPan, prefs->zoom_pan);
        ui::setCursorAttr(panel, PLOTPANEL_GRAPH, 4, ui::CursorAttr::Enabled, prefs->add_cursor);
        ui::setCtrlAttr(panel, PLOTPANEL_HEIGHT, ui::Attr::Visible, prefs->add_cursor);
        ui::setCtrlAttr(panel, PLOTPANEL_HLABEL, ui::Attr::Visible, prefs->add_cursor);
        status = ui::setCursorAttr(panel, PLOTPANEL_GRAPH, 4, ui::CursorAttr::Color,
                                   prefs->add_cursor ? kRed : ui::kColorTransparent);
    }
    if (prefs->process_quarn && suppress == 0 && ProcessCommandHook)
        ProcessCommandHook();
    if (prefs->do_mass_range && suppress == 0 && panel) {
        // The preference's range is cut to the ends of the whole display, not to the readable
        // part a new m/z display opens on.
        SpectrumSlot& s = panels[CurrentSlotIndex];
        if (s.shown_first != s.home_first || s.shown_last != s.home_last) {
            ZoomFullDisplay(s);
            Update_Display(CurrentSlotIndex);
        }
        ZoomToMassRange(prefs->left_range, prefs->right_range);
    }
    return status;
}

MassRange ZoomToMassRange(double left, double right) {
    MassRangeZoomRequest = 0;
    const int panel = CurrentSlotIndex >= 0 ? PlotPanelOf(CurrentSlotIndex) : 0;
    if (!panel)
        return {left, right};
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, xMin = 0, xMax = 0;
    ui::AxisScaling scaling = ui::AXIS_MANUAL;
    ui::getGraphCursor(panel, PLOTPANEL_GRAPH, 1, x1, y1);
    ui::getGraphCursor(panel, PLOTPANEL_GRAPH, 2, x2, y2);
    ui::getAxisRange(panel, PLOTPANEL_GRAPH, ui::X_AXIS, scaling, xMin, xMax);
    // A range reaching outside the plot is cut to the plot's own ends.
    if (xMin > left)
        left = xMin;
    if (right > xMax || xMin > right)
        right = xMax;
    ui::setGraphCursor(panel, PLOTPANEL_GRAPH, 1, left, y1);
    ui::setGraphCursor(panel, PLOTPANEL_GRAPH, 2, right, y2);
    ui::callCtrlCallback(panel, PLOTPANEL_GRAPH, ui::EVENT_VAL_CHANGED);
    MassRangeLeft = left;
    MassRangeRight = right;
    MassRangeZoomRequest = 1;
    PlotMenuCallback(ui::getPanelMenuBar(panel), PLOTMENU_ZOOM_IN, nullptr, panel);
    ui::getAxisRange(panel, PLOTPANEL_GRAPH, ui::X_AXIS, scaling, xMin, xMax);
    ui::setGraphCursor(panel, PLOTPANEL_GRAPH, 1, xMin, y1);
    ui::setGraphCursor(panel, PLOTPANEL_GRAPH, 2, xMax, y2);
    return {left, right};
}

int ShowSlotInMz(int slot) {
    return RunPlotMenuItemOn(slot, PLOTMENU_ATTRIB_XUNITS_MZ) < 0 ? -1 : 0;
}

int ShowSlotInFrequency(int slot) {
    return RunPlotMenuItemOn(slot, PLOTMENU_ATTRIB_XUNITS_FREQUENCY) < 0 ? -1 : 0;
}

int ActivatePlotWindow(int slot) {
    const int panel = PlotPanelOf(slot);
    if (!panel)
        return -1;
    SetCurrentSlot(slot);
    return ui::displayPanel(panel);
}
