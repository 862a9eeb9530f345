/*
 * Draws ppm error against m/z or signal-to-noise for the PETRO workspace's Kendrick arrays, and
 * saves the same points as CSV. Each plot command loads a fresh plot panel, records it in its own
 * handle and shows the Save button of its kind while hiding the other. The panel's close callback
 * discards the window and clears whichever handle still names it. With no workspace, the plot
 * comes up empty and the save writes from empty arrays.
 */
#include "analysis/gui/petro/error_plot_callbacks.h"

#include "analysis/gui/petro/petro_sources.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/panels/petro/pplotpanel.h"
#include "analysis/panels/petro_panels.h"
#include "analysis/panels/vuvarazi/parent.h"
#include "analysis/petro/error_plots.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// The handle is -1 until a plot is shown, and is reset to -1 when that window closes. A later plot
// overwrites it without discarding the earlier window.
int MassErrorPlotPanelHandle = -1;
int SNErrorPlotPanelHandle = -1;

namespace {

constexpr int kBlue = 0x0000FF;

// Axis name and title for one plot kind, plus the Save button to show and the one to hide.
struct PlotText {
    const char* xName;
    const char* title;
    int shownSave, hiddenSave;
};

PlotText TextOf(ErrorPlotKind kind) {
    if (kind == ErrorPlotKind::Mass)
        return {"Mass to Charge Ratio (m/z)", "Mass to Charge Ratio vs.PPM Error", PPLOTPANEL_SAVEMZ,
                PPLOTPANEL_SAVESN};
    return {"Signal to Noise", "Signal to Noise vs.PPM Error", PPLOTPANEL_SAVESN, PPLOTPANEL_SAVEMZ};
}

// Ignores NaN and infinite values. When no finite value is left, the axis keeps its range.
void ShowWithMargin(int panel, ui::Axis axis, const std::vector<double>& values) {
    double lo = INFINITY, hi = -INFINITY;
    for (double v : values)
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (!(lo <= hi))
        return;
    // Pads by 5% of the span, so 2..12 shows as 1.5..12.5. A single value of 10 gets 0.5 either
    // side, and one of 0 gets 1.
    const double margin = hi > lo ? (hi - lo) * 0.05 : (lo != 0 ? std::abs(lo) * 0.05 : 1.0);
    ui::setAxisRange(panel, PPLOTPANEL_GRAPH, axis, ui::AXIS_MANUAL, lo - margin, hi + margin);
}

int ShowErrorPlot(ErrorPlotKind kind, int& handle) {
    const FormulaWorkspace* ws = PetroWorkspace();
    // With no workspace the point lists are empty, so the panel still opens with titles but no
    // plot.
    const ErrorPoints points = ws ? CollectErrorPoints(ws->arrays, kind) : ErrorPoints{};
    const int panel = ui::loadPanel(0, kPetroUir, PPLOTPANEL);
    if (panel < 0)
        return 0;
    // The handle is recorded before drawing, so the close callback can clear it however the window
    // ends.
    handle = panel;
    if (!points.x.empty()) {
        ui::PlotOptions options;
        options.plotStyle = ui::PLOT_SCATTER;
        options.pointStyle = ui::POINT_SOLID_CIRCLE;
        options.lineStyle = ui::LINE_SOLID;
        options.pointFrequency = 1;
        options.color = kBlue;
        ui::plotXY(panel, PPLOTPANEL_GRAPH, points.x.data(), points.y.data(),
                   static_cast<int>(points.x.size()), options);
        // A margin around the points, so none sits on the frame of the plot area.
        ShowWithMargin(panel, ui::X_AXIS, points.x);
        ShowWithMargin(panel, ui::Y_AXIS, points.y);
    }
    const PlotText text = TextOf(kind);
    ui::setGraphAttr(panel, PPLOTPANEL_GRAPH, ui::GraphAttr::XName, std::string(text.xName));
    ui::setGraphAttr(panel, PPLOTPANEL_GRAPH, ui::GraphAttr::YName, std::string("PPM Error"));
    ui::setPanelAttr(panel, ui::Attr::Title, std::string(text.title));
    // Only the Save button that matches this plot's kind stays visible on the window.
    ui::setCtrlAttr(panel, text.shownSave, ui::Attr::Visible, 1);
    ui::setCtrlAttr(panel, text.hiddenSave, ui::Attr::Visible, 0);
    ui::displayPanel(panel);
    return 0;
}

int SaveErrorPlot(ErrorPlotKind kind) {
    std::string path;
    const int chosen =
        FileSelectPopupinThread(path, "Pick a file to save results", "*.csv", "*.csv", ui::BUTTON_SAVE);
    // A cancelled dialog (0) or a failed one (negative) returns that value and writes nothing.
    if (chosen <= 0)
        return chosen;
    const FormulaWorkspace* ws = PetroWorkspace();
    std::string error;
    // Any write failure is reported in a popup with the text SaveErrorCsv supplied. The callback
    // still returns 0.
    if (SaveErrorCsv(path, ws ? ws->arrays : KendrickArrays{}, kind, error) != 0)
        ui::messagePopup("File Output Error", error);
    return 0;
}

} // namespace

// Each of these callbacks acts only on a commit event, and every other event returns 0.
int MassError_Callback(int, int, int event, void*, int, int) {
    return event == ui::EVENT_COMMIT ? ShowErrorPlot(ErrorPlotKind::Mass, MassErrorPlotPanelHandle) : 0;
}

int SNError_Callback(int, int, int event, void*, int, int) {
    return event == ui::EVENT_COMMIT ? ShowErrorPlot(ErrorPlotKind::SignalToNoise, SNErrorPlotPanelHandle)
                                     : 0;
}

int SaveMassError_Callback(int, int, int event, void*, int, int) {
    return event == ui::EVENT_COMMIT ? SaveErrorPlot(ErrorPlotKind::Mass) : 0;
}

int SaveSNError_Callback(int, int, int event, void*, int, int) {
    return event == ui::EVENT_COMMIT ? SaveErrorPlot(ErrorPlotKind::SignalToNoise) : 0;
}

// Shared close handler for the plot windows. It compares against both handles, because either kind
// of window can be the one closing.
int Petro_Panel_Callback(int panel, int event, void*, int, int) {
    if (event != ui::EVENT_CLOSE)
        return 0;
    ui::discardPanel(panel);
    // A handle that named the discarded window names nothing now.
    if (MassErrorPlotPanelHandle == panel)
        MassErrorPlotPanelHandle = -1;
    if (SNErrorPlotPanelHandle == panel)
        SNErrorPlotPanelHandle = -1;
    return 0;
}

// The switch value is read and thrown away, so a commit changes nothing.
int petrocheck_callback(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    int petro = 0;
    ui::getCtrlInt(ParentPanelHandle, PARENT_PETRO, petro);
    (void)petro;
    return 0;
}
