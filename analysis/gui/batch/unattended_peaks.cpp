// Peak picking of an unattended job: DROVANE's range and thresholds into the "Peak Search
// Options" panel and the peak-search settings, then the search of the job's mode.
#include "analysis/batch/jobs/job_results.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/batch/unattended_steps.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/gui/workbench/analyze_callback.h"
#include "analysis/gui/workbench/calibration_panel.h"
#include "analysis/gui/workbench/peak_panels.h"
#include "analysis/panels/remote/drovane.h"
#include "analysis/panels/vuvarazi/analyze.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/panels.h"

#include <variant>

namespace {

// Loads ANALYZE only when its handle is not valid and keeps reusing it, so PeakPickParallel's
// writes and search's reads go to the same panel.
int analyzePanel() {
    if (!ui::isValidPanel(AnalyzePanelHandle))
        AnalyzePanelHandle = ui::loadPanel(0, kVuvaraziUir, ANALYZE);
    return AnalyzePanelHandle;
}

// The settings both search buttons read from the panel.
void readCommon(int panel) {
    PeakSearch.MinPeakWidth = ui::ctrlDouble(panel, ANALYZE_FPMINWIDTH);
    PeakSearch.SearchHighMz = ui::ctrlDouble(panel, ANALYZE_FPEND);
    PeakSearch.SearchLowMz = ui::ctrlDouble(panel, ANALYZE_FPSTART);
    PeakSearch.PeakScaleFactor = ui::ctrlDouble(panel, ANALYZE_SCALE);
    PeakSearch.PeakMzDecimals = ui::ctrlInt(panel, ANALYZE_PRECISION);
    PeakSearch.PeakAbundanceDecimals = ui::ctrlInt(panel, ANALYZE_PRECISION2);
}

// -10 after the message when the lowest exclusion notch starts below the search start.
int checkNotches(int panel, bool sn) {
    if (!ui::ctrlInt(panel, ANALYZE_USEEXCLUDE))
        return 0;
    const int notches = ui::ctrlInt(panel, ANALYZE_NOTCHNUM);
    int rows = 0;
    ui::getNumTableRows(panel, ANALYZE_TABLE, rows);
    const int used = std::min(notches, rows);
    // Fewer than two notches, or an empty table, skips the check and the search goes on.
    if (notches < 2 || used < 1)
        return 0;
    // The sort over rows 1 to used is meant to put the lowest notch in row 1, so a single
    // comparison below covers every notch.
    if (used >= 2)
        ui::sortTableCells(panel, ANALYZE_TABLE, 1, used, 1, false);
    ui::Value start;
    ui::getTableCellVal(panel, ANALYZE_TABLE, 1, 1, start);
    // A first cell that holds no double is not compared, and the check passes.
    const double* first = std::get_if<double>(&start);
    // Example: a search start of 200 and a lowest notch of 150 stop the search with
    // kJobNotchBelowStart before any peak is looked for.
    if (first && PeakSearch.SearchLowMz > *first) {
        ui::messagePopup(sn ? "Exclude Notch Value Out of Range - SN"
                            : "Exclude Notch Value Out of Range - ABS",
                         "Exclude Notch must be within the primary search range. Aborting.");
        return kJobNotchBelowStart;
    }
    return 0;
}

int search(bool sn) {
    const int panel = analyzePanel();
    // Hiding the panel does not stop its values being read below.
    if (ui::ctrlInt(panel, ANALYZE_ACLOSE))
        ui::hidePanel(panel);
    PeakSearch.SnModeFlag = sn ? 1 : 0;
    // Each mode reads only its own fields, so the other mode's PeakSearch values stay as they
    // were.
    if (sn) {
        PeakSearch.SnRatio = static_cast<float>(ui::ctrlDouble(panel, ANALYZE_SNRATIO));
        PeakSearch.NoiseWindowWidth = static_cast<float>(ui::ctrlDouble(panel, ANALYZE_SNWIDTH));
        PeakSearch.ShoulderSnRatio = static_cast<float>(ui::ctrlDouble(panel, ANALYZE_SHOULTHRESD));
    } else {
        PeakSearch.RelativeThresholdFlag = ui::ctrlInt(panel, ANALYZE_FPRELATIVE);
        PeakSearch.NoiseThreshold = static_cast<float>(ui::ctrlDouble(panel, ANALYZE_FPNOISETHRESD));
        PeakSearch.PeakThreshold = static_cast<float>(ui::ctrlDouble(panel, ANALYZE_FPRELTHRESD));
        PeakSearch.NoiseWindowWidth = static_cast<float>(ui::ctrlDouble(panel, ANALYZE_SNWIDTH));
    }
    readCommon(panel);
    // Precisions are set before the notch check, so they change even when that check stops the
    // search.
    SetCalibrationColumnPrecisions(PeakSearch.PeakMzDecimals, sn ? 0 : PeakSearch.PeakAbundanceDecimals, !sn);
    const int notch = checkNotches(panel, sn);
    if (notch != 0)
        return notch;
    // The search itself goes through the menu handler, the same path as the interactive Find Peaks
    // item.
    return MenuCallback2(0, PARENTMENU_ANALYZE_PEAKS, nullptr, 0);
}

} // namespace

// DROVANE's values are written both into PeakSearch and into ANALYZE's controls, because search()
// reads the settings back from the panel afterwards.
int PeakPickParallel() {
    const int panel = analyzePanel();
    const int drovane = DrovanePanelHandle;
    const double start = ui::ctrlDouble(drovane, DROVANE_STARTMASS);
    const double end = ui::ctrlDouble(drovane, DROVANE_ENDMASS);
    ui::setCtrlVal(panel, ANALYZE_FPSTART, start);
    ui::setCtrlVal(panel, ANALYZE_FPEND, end);
    PeakSearch.SearchLowMz = start;
    PeakSearch.SearchHighMz = end;
    PeakSearch.SnModeFlag = ui::ctrlInt(drovane, DROVANE_SNREL);
    // Clearing the control makes the absolute search read RelativeThresholdFlag as 0.
    ui::setCtrlVal(panel, ANALYZE_FPRELATIVE, 0);
    const double thresh = ui::ctrlDouble(drovane, DROVANE_THRESH);
    const double noise = ui::ctrlDouble(drovane, DROVANE_NOISE);
    // One DROVANE threshold serves both modes: it becomes the absolute peak threshold and the S/N
    // ratio, and the noise value becomes the noise threshold and the shoulder ratio.
    PeakSearch.PeakThreshold = PeakSearch.SnRatio = static_cast<float>(thresh);
    ui::setCtrlVal(panel, ANALYZE_FPRELTHRESD, thresh);
    ui::setCtrlVal(panel, ANALYZE_SNRATIO, thresh);
    PeakSearch.NoiseThreshold = PeakSearch.ShoulderSnRatio = static_cast<float>(noise);
    ui::setCtrlVal(panel, ANALYZE_FPNOISETHRESD, noise);
    ui::setCtrlVal(panel, ANALYZE_SHOULTHRESD, noise);
    // A nonzero result, such as a notch failure or a negative count from MenuCallback2, is
    // returned as it stands.
    const int result = PeakSearch.SnModeFlag ? PeakParallelSN() : PeakParallelAbs();
    if (result != 0)
        return result;
    // A job with no peak has nothing to calibrate or assign: it ends here.
    if (!CurrentSpectrum || CurrentSpectrum->peak_count <= 0)
        return kJobNoPeaks;
    return 0;
}

int PeakParallelSN() {
    return search(true);
}

int PeakParallelAbs() {
    return search(false);
}

int PeakPickParallelGo(int sn) {
    return sn ? PeakParallelSN() : PeakParallelAbs();
}

// Only the Analyze Peaks item does anything; any other item returns 0.
int MenuCallback2(int, int item, void*, int) {
    if (item != PARENTMENU_ANALYZE_PEAKS)
        return 0;
    // The same refusals as the Find Peaks command: no spectrum, a peak list, another domain.
    SpectrumSlot* found = SlotForPeakSearch();
    if (!found)
        return 0;
    SpectrumSlot& slot = *found;
    SpectrumRecord& record = slot.spectrum;
    if (slot.x_unit == XUNIT_FREQUENCY_KHZ) {
        ui::messagePopup("Error Message", "Frequency domain peak finding not available now.");
        return 0;
    }
    // Only m/z and mass-list slots are searched; any other unit returns 0 without a message.
    if (slot.x_unit != XUNIT_MZ && slot.x_unit != XUNIT_MASS_LIST_MZ)
        return 0;
    ui::WaitCursor wait;
    // The peak panels are discarded and loaded anew, so the result panels hold only this search.
    DiscardPeakPanels();
    PeaklistPanelHandle = ui::loadPanel(0, kVuvaraziUir, PEAKLIST);
    Peaklist2PanelHandle = ui::loadPanel(0, kVuvaraziUir, PEAKLIST2);
    const int count = slot.x_unit == XUNIT_MZ
                          ? FindPeaks(record, PeaklistPanelHandle, Peaklist2PanelHandle)
                          : FindPeaksProfile(record, PeaklistPanelHandle, Peaklist2PanelHandle);
    if (count > 0) {
        record.peak_count = count;
        return 0;
    }
    // A zero count shows a message and returns 0, which PeakPickParallel turns into kJobNoPeaks; a
    // negative count is returned and ends the job with that value.
    record.peak_count = 0;
    if (count == 0)
        ui::messagePopup("Peak Find Results", "No Peaks Found in Search Region");
    DiscardPeakPanels();
    return count;
}

// Does no work and always returns 0.
int KillUnneededMemory() {
    return 0;
}
