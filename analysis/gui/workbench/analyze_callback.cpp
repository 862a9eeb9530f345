/*
 * Connects the ANALYZE peak-search panel to the global PeakSearch settings. The two Find buttons
 * copy the panel's thresholds, widths, range, scale and decimals into PeakSearch, check the
 * exclusion notches and then call FindPeaksCommand. ShowPeakSearchOptions moves the search start
 * to fit the slot chosen for the search before showing the panel, and ReadAnalyzeNotches hands the
 * notch rows to the search. NOTCHNUM sets the notch table's row count, and USEEXCLUDE resizes the
 * panel to show or hide that table. The functions called from outside the panel check
 * AnalyzePanelHandle before using it.
 */
#include "analysis/gui/workbench/analyze_callback.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/shell/current_slot_guard.h"
#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/gui/workbench/plot_view_commands.h"
#include "analysis/panels/vuvarazi/analyze.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <cmath>

int AnalyzePanelHandle = -1;

void ReadPeakSearchRange(int panel) {
    // An unloaded or invalid panel leaves PeakSearch unchanged. The two bounds are copied as
    // entered, and nothing here keeps the start below the end.
    if (panel <= 0 || !ui::isValidPanel(panel))
        return;
    PeakSearch.SearchHighMz = ui::ctrlDouble(panel, ANALYZE_FPEND);
    PeakSearch.SearchLowMz = ui::ctrlDouble(panel, ANALYZE_FPSTART);
}

namespace {

// Sorts the notches by their start and checks that the first lies inside the search range;
// then runs the search. -1 when a notch starts below the range.
int notchStepThenSearch(int panel) {
    // After the used rows are sorted, row 1 holds the lowest start, so checking that one cell
    // covers every notch. If the cell does not hold a double, the check is skipped and the search
    // runs.
    if (ui::ctrlInt(panel, ANALYZE_USEEXCLUDE)) {
        const int notches = ui::ctrlInt(panel, ANALYZE_NOTCHNUM);
        int rows = 0;
        ui::getNumTableRows(panel, ANALYZE_TABLE, rows);
        const int used = std::min(notches, rows);
        if (used >= 2)
            ui::sortTableCells(panel, ANALYZE_TABLE, 1, used, 1, false);
        if (used >= 1) {
            ui::Value start;
            ui::getTableCellVal(panel, ANALYZE_TABLE, 1, 1, start);
            const double* first = std::get_if<double>(&start);
            // For example, with the search starting at 200, a notch starting at 150 stops the
            // search before FindPeaksCommand.
            if (first && PeakSearch.SearchLowMz > *first) {
                ui::messagePopup("Exclude Notch Value Out of Range",
                                 "Exclude Notch must be within the primary search range. Aborting.");
                return -1;
            }
        }
    }
    FindPeaksCommand();
    return 0;
}

// Requires a current slot and both cursor readings to succeed; otherwise the fields are left
// unchanged. The smaller X becomes the start whatever the cursor order, so cursors at 520 and 480
// give 480 to 520. The result is then copied into PeakSearch.
void snapToCursors(int panel) {
    if (!CurrentSlotOrRefuse())
        return;
    double x1 = 0, x2 = 0;
    if (GetPlotCursorX(CurrentSlotIndex, 1, x1) != 0 || GetPlotCursorX(CurrentSlotIndex, 2, x2) != 0)
        return;
    ui::setCtrlVal(panel, ANALYZE_FPSTART, std::min(x1, x2));
    ui::setCtrlVal(panel, ANALYZE_FPEND, std::max(x1, x2));
    ReadPeakSearchRange(panel);
}

} // namespace

void ShowPeakSearchOptions() {
    SpectrumSlot* found = SlotForPeakSearch();
    if (!found)
        return;
    SpectrumSlot& slot = *found;
    SpectrumRecord& record = slot.spectrum;
    // The message does not stop the function; the steps below still run.
    if (slot.x_unit == XUNIT_FREQUENCY_KHZ)
        ui::messagePopup("Error Message", "Frequency domain peak finding not available now.");
    const int panel = AnalyzePanelHandle;
    if (panel <= 0 || !ui::isValidPanel(panel))
        return;
    // For a mass list, a start below the slot's home_first is raised to it in both PeakSearch and
    // the panel. If the first data point lies above the start, only the panel field moves to that
    // point, and PeakSearch.SearchLowMz keeps the earlier value.
    if (record.domain == DOMAIN_MASS_LIST) {
        ui::setCtrlVal(panel, ANALYZE_SCALE, 1.0);
        PeakSearch.SearchLowMz = ui::ctrlDouble(panel, ANALYZE_FPSTART);
        if (slot.home_first > PeakSearch.SearchLowMz) {
            PeakSearch.SearchLowMz = slot.home_first;
            ui::setCtrlVal(panel, ANALYZE_FPSTART, slot.home_first);
        }
        if (!record.x_data.empty() && record.x_data.front() > PeakSearch.SearchLowMz)
            ui::setCtrlVal(panel, ANALYZE_FPSTART, record.x_data.front());
        ui::displayPanel(panel);
    } else if (record.domain == DOMAIN_FREQUENCY_MZ) {
        ui::setCtrlVal(panel, ANALYZE_SCALE, 1.0);
        PeakSearch.SearchLowMz = ui::ctrlDouble(panel, ANALYZE_FPSTART);
        const double point = std::trunc(SMass_toPt(PeakSearch.SearchLowMz, record));
        if (point > slot.home_last)
            ui::setCtrlVal(panel, ANALYZE_FPSTART, SPt_tomass(slot.home_last, record));
        ui::displayPanel(panel);
    }
}

NotchTable ReadAnalyzeNotches() {
    NotchTable notches;
    const int panel = AnalyzePanelHandle;
    // Without the panel or with exclusion off, the table comes back with use unset and no rows.
    if (panel <= 0 || !ui::isValidPanel(panel) || !ui::ctrlInt(panel, ANALYZE_USEEXCLUDE))
        return notches;
    notches.use = true;
    // count keeps the control value even when the table has fewer rows; only min(count, rows) rows
    // are read, and a cell that is not a double is read as 0.0.
    notches.count = ui::ctrlInt(panel, ANALYZE_NOTCHNUM);
    int rows = 0;
    ui::getNumTableRows(panel, ANALYZE_TABLE, rows);
    for (int row = 1; row <= std::min(notches.count, rows); ++row) {
        ui::Value start, end;
        ui::getTableCellVal(panel, ANALYZE_TABLE, row, 1, start);
        ui::getTableCellVal(panel, ANALYZE_TABLE, row, 2, end);
        const double* s = std::get_if<double>(&start);
        const double* e = std::get_if<double>(&end);
        notches.rows.emplace_back(s ? *s : 0.0, e ? *e : 0.0);
    }
    return notches;
}

int AnalyzeCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case ANALYZE_FPSNAPTO:
        snapToCursors(panel);
        return 0;
    // S/N mode: SetCalibrationColumnPrecisions gets 0 and false, and the abundance decimals are
    // read only after that call. Plain Find below passes both decimals and true.
    case ANALYZE_FIND_SN_RATIO:
        // With ACLOSE checked, the panel is hidden before the search; it also stays hidden if the
        // notch check aborts.
        if (ui::ctrlInt(panel, ANALYZE_ACLOSE))
            ui::hidePanel(panel);
        PeakSearch.SnModeFlag = 1;
        PeakSearch.SnRatio = static_cast<float>(ui::ctrlDouble(panel, ANALYZE_SNRATIO));
        PeakSearch.NoiseWindowWidth = static_cast<float>(ui::ctrlDouble(panel, ANALYZE_SNWIDTH));
        PeakSearch.MinPeakWidth = ui::ctrlDouble(panel, ANALYZE_FPMINWIDTH);
        ReadPeakSearchRange(panel);
        PeakSearch.PeakScaleFactor = ui::ctrlDouble(panel, ANALYZE_SCALE);
        PeakSearch.ShoulderSnRatio = static_cast<float>(ui::ctrlDouble(panel, ANALYZE_SHOULTHRESD));
        PeakSearch.PeakMzDecimals = ui::ctrlInt(panel, ANALYZE_PRECISION);
        SetCalibrationColumnPrecisions(PeakSearch.PeakMzDecimals, 0, false);
        PeakSearch.PeakAbundanceDecimals = ui::ctrlInt(panel, ANALYZE_PRECISION2);
        return notchStepThenSearch(panel);
    case ANALYZE_FIND:
        if (ui::ctrlInt(panel, ANALYZE_ACLOSE))
            ui::hidePanel(panel);
        PeakSearch.SnModeFlag = 0;
        PeakSearch.RelativeThresholdFlag = ui::ctrlInt(panel, ANALYZE_FPRELATIVE);
        PeakSearch.NoiseThreshold = static_cast<float>(ui::ctrlDouble(panel, ANALYZE_FPNOISETHRESD));
        PeakSearch.PeakThreshold = static_cast<float>(ui::ctrlDouble(panel, ANALYZE_FPRELTHRESD));
        PeakSearch.MinPeakWidth = ui::ctrlDouble(panel, ANALYZE_FPMINWIDTH);
        ReadPeakSearchRange(panel);
        PeakSearch.PeakScaleFactor = ui::ctrlDouble(panel, ANALYZE_SCALE);
        PeakSearch.PeakMzDecimals = ui::ctrlInt(panel, ANALYZE_PRECISION);
        PeakSearch.PeakAbundanceDecimals = ui::ctrlInt(panel, ANALYZE_PRECISION2);
        SetCalibrationColumnPrecisions(PeakSearch.PeakMzDecimals, PeakSearch.PeakAbundanceDecimals, true);
        PeakSearch.NoiseWindowWidth = static_cast<float>(ui::ctrlDouble(panel, ANALYZE_SNWIDTH));
        return notchStepThenSearch(panel);
    case ANALYZE_CLOSE:
        ui::hidePanel(panel);
        return 0;
    // When on, the noise window becomes |end - start| and its control is dimmed; for example, 200
    // to 800 gives 600. When off, the control is re-enabled and keeps its last value.
    case ANALYZE_FULLWIDTH:
        PeakSearch.FullWidthNoiseFlag = ui::ctrlInt(panel, ANALYZE_FULLWIDTH);
        if (PeakSearch.FullWidthNoiseFlag) {
            ReadPeakSearchRange(panel);
            ui::setCtrlVal(panel, ANALYZE_SNWIDTH,
                           std::fabs(PeakSearch.SearchHighMz - PeakSearch.SearchLowMz));
            ui::setCtrlAttr(panel, ANALYZE_SNWIDTH, ui::Attr::Dimmed, 1);
        } else {
            ui::setCtrlAttr(panel, ANALYZE_SNWIDTH, ui::Attr::Dimmed, 0);
        }
        return 0;
    default:
        return 0;
    }
}

int NotchNum_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Every commit deletes all rows first, so any notch values entered are lost. A count of 0 or
    // less leaves the table empty.
    ui::deleteTableRows(panel, ANALYZE_TABLE, 1, -1);
    const int rows = ui::ctrlInt(panel, ANALYZE_NOTCHNUM);
    if (rows > 0)
        ui::insertTableRows(panel, ANALYZE_TABLE, 1, rows);
    return 0;
}

int UseExclude_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The height is always set to 434. Turning exclusion back on only widens the panel; the table
    // stays empty until NOTCHNUM is committed again.
    ui::setPanelAttr(panel, ui::Attr::Height, 434);
    if (ui::ctrlInt(panel, ANALYZE_USEEXCLUDE)) {
        ui::setPanelAttr(panel, ui::Attr::Width, 600);
    } else {
        ui::setPanelAttr(panel, ui::Attr::Width, 340);
        ui::deleteTableRows(panel, ANALYZE_TABLE, 1, -1);
    }
    return 0;
}
