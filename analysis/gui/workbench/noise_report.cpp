/*
 * Measures noise between plot cursors 1 and 2. The mean and standard deviation of the current
 * spectrum there are drawn as three temporary lines and reported in a prompt. A reply of 3 or more
 * becomes a relative threshold of mean plus reply times sigma. That threshold, and 0.7 times it as
 * the noise threshold, go into the peak-search panel, which is then shown. StdDev_callback, the
 * parent menu's entry point, forwards to the same report with the current slot's plot panel.
 */
#include "analysis/gui/workbench/noise_report.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/shell/current_slot_guard.h"
#include "analysis/gui/workbench/analyze_callback.h"
#include "analysis/gui/workbench/plot_lines.h"
#include "analysis/gui/workbench/plot_view_commands.h"
#include "analysis/panels/vuvarazi/analyze.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/workbench/peaks/cursor_statistics.h"
#include "platform/runtime/popups.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kDarkGreen = 0x008000;
constexpr int kYellow = 0xFFFF00;

} // namespace

// With mean 10 and sigma 2, "6" gives 22 and "4.5" gives 19, while "2" or "abc" give no threshold.
// The negated test also rejects a value that is not a number.
std::optional<double> ThresholdFromReply(const std::string& reply, double mean, double sigma) {
    const double v = std::strtod(reply.c_str(), nullptr); // 0 when the reply starts with no number
    if (!(v >= 3))
        return std::nullopt;
    return mean + v * sigma;
}

void SpectrumCallback(int, int menuItem, void*, int panel) {
    if (menuItem != kPlotMenuStdAveItem)
        return;
    const SpectrumSlot* current = CurrentSlotOrRefuse();
    if (!current)
        return;
    const SpectrumSlot& slot = *current;
    double x1 = 0, x2 = 0;
    // If either cursor cannot be read, the command ends without a message.
    if (GetPlotCursorX(CurrentSlotIndex, 1, x1) != 0 || GetPlotCursorX(CurrentSlotIndex, 2, x2) != 0)
        return;
    const auto stats = StatisticsBetweenCursors(slot.spectrum, slot.x_unit, x1, x2);
    if (!stats) {
        ui::messagePopup("Operator Error", "The cursors lie outside the spectrum.");
        return;
    }
    const double mean = stats->mean, sigma = stats->sigma;
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    // The lines span from the lower to the higher cursor whichever way the cursors lie. Only
    // handles of 0 or more are deleted afterwards.
    const int lines[] = {PlotSpanLine(panel, left, right, mean, kDarkGreen),
                         PlotSpanLine(panel, left, right, mean + sigma, kYellow),
                         PlotSpanLine(panel, left, right, mean - sigma, kYellow)};

    char text[512];
    std::snprintf(
        text, sizeof text,
        "      Average: %f\nStandard Deviation: %f\n3 sigma: %f\n6 sigma: %f\nInput 3 (for 3 sigma) or 6 "
        "(for 6 sigma) to push values to peak picking panel.",
        mean, sigma, mean + 3 * sigma, mean + 6 * sigma);
    std::string reply;
    const int answered = ui::promptPopup("Analysis Report", text, reply, 10);
    // The prompt waits for the user. The lines are removed after any answer, including a cancel.
    for (int line : lines)
        if (line >= 0)
            DeletePlotSpanLine(panel, line);

    if (answered != 0 || reply.empty())
        return;
    const auto threshold = ThresholdFromReply(reply, mean, sigma);
    // The threshold is pushed only while the peak-search panel is loaded and valid.
    if (!threshold || AnalyzePanelHandle <= 0 || !ui::isValidPanel(AnalyzePanelHandle))
        return;
    ui::setCtrlVal(AnalyzePanelHandle, ANALYZE_FPRELTHRESD, *threshold);
    // A threshold of 22 sets the noise threshold to 15.4.
    ui::setCtrlVal(AnalyzePanelHandle, ANALYZE_FPNOISETHRESD, 0.7 * *threshold);
    ShowPeakSearchOptions();
}

void StdDev_callback(int menuBar, int menuItem, void* callbackData, int) {
    // The current slot index is range-checked before it indexes panels to find the plot panel.
    if (menuItem != PARENTMENU_CALSTDDEV || CurrentSlotIndex < 0 || CurrentSlotIndex >= kSlotCount)
        return;
    SpectrumCallback(menuBar, kPlotMenuStdAveItem, callbackData, panels[CurrentSlotIndex].plot_panel);
}
