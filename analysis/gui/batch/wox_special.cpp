/*
 * Splits the current spectrum's transient into consecutive segments from the WOX panel's settings
 * and opens each one as a new slot. ShowWoxSpecial loads the panel and SetupWoxPanel fills its
 * rings. The callbacks rebuild the count ring and recheck the plan with PlanSplit whenever a
 * length, step or skip changes. OK runs ProcessWoxSpecial, which can save each segment, transform
 * it through the Processing Options panel and zoom it. It collects centre-of-frequency and peak
 * values for graphs drawn after the loop. WoxPanelHandle, WoxStopFlag and the current slot are
 * shared by all of these.
 */
#include "analysis/gui/batch/wox_special.h"

#include "analysis/batch/transient_split.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/data/export_commands.h"
#include "analysis/gui/data/save_quarn_commands.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/shell/menu_callback.h"
#include "analysis/gui/workbench/plot_callbacks.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_zoom_state.h"
#include "analysis/gui/workbench/process_callback.h"
#include "analysis/panels/batch/wox.h"
#include "analysis/panels/batch_panels.h"
#include "analysis/panels/plotting/manualzoom.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/panels/vuvarazi/process.h"
#include "analysis/panels/vuvarazi_panels.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <algorithm>

// -1 while no WOX panel is loaded; discardWoxPanel and the panel's close event reset it.
int WoxPanelHandle = -1;
// Set by Stop or Cancel and tested before each segment of ProcessWoxSpecial; OK clears it before a
// run.
int WoxStopFlag = 0;

namespace {

// The value of a ring's selected item (0 when it has none).
int ringValue(int panel, int control) {
    // The index stays -1 when the ring has no selection, and a value that is not an int also reads
    // as 0.
    int index = -1;
    ui::getCtrlIndex(panel, control, index);
    if (index < 0)
        return 0;
    ui::Value v = 0;
    ui::getValueFromIndex(panel, control, index, v);
    const int* i = std::get_if<int>(&v);
    return i ? *i : 0;
}

// Replaces every item; index -1 appends, so the ring keeps the order of `items`.
void fillRing(int panel, int control, const std::vector<SplitChoice>& items) {
    ui::clearListCtrl(panel, control);
    for (const SplitChoice& c : items)
        ui::insertListItem(panel, control, -1, c.label, c.value);
}

void dim(int panel, int control, bool dimmed) {
    ui::setCtrlAttr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

int currentPoints() {
    return CurrentSpectrum ? CurrentSpectrum->point_count : 0;
}

// Can be called repeatedly: a handle that is already gone is only reset to -1.
void discardWoxPanel() {
    if (ui::isValidPanel(WoxPanelHandle))
        ui::discardPanel(WoxPanelHandle);
    WoxPanelHandle = -1;
}

void notEnoughPoints() {
    ui::messagePopup("Not Enough Datapoints in Spectrum to Perform Operation.", "Aborting.");
}

// The x unit a processed segment is shown in, from the DOMAIN ring.
void showInDomain(int slot, int domain) {
    switch (domain) {
    case 0:
        panels[slot].x_unit = XUNIT_TIME_MS;
        break;
    case 1:
        panels[slot].x_unit = XUNIT_MZ;
        break;
    case 2:
        panels[slot].x_unit = XUNIT_FREQUENCY_KHZ;
        break;
    default:
        panels[slot].x_unit = XUNIT_POINT;
        break;
    }
    Update_Display(slot);
}

// The segment is transformed as the Processing Options panel would do it.
void processSegment(int panel) {
    // Loads the Process panel on first use, then copies WOX's settings into it and commits its OK
    // as a click would. Domain index 0 (time) selects transform 0, and any other domain selects
    // transform 1.
    if (!ui::isValidPanel(ProcessPanelHandle))
        ProcessPanelHandle = ui::loadPanel(0, kVuvaraziUir, PROCESS);
    const int p = ProcessPanelHandle;
    ui::setCtrlVal(p, PROCESS_TRUNCATE, ui::ctrlInt(panel, WOX_TRUNCATE));
    ui::setCtrlVal(p, PROCESS_ZEROFILL, ui::ctrlInt(panel, WOX_ZEROFILL));
    ui::setCtrlIndex(p, PROCESS_APODIZE, ui::ctrlIndex(panel, WOX_APODIZE));
    ui::setCtrlVal(p, PROCESS_BASELINE, ui::ctrlInt(panel, WOX_BASELINE));
    ui::setCtrlIndex(p, PROCESS_TRANSFORM, ui::ctrlIndex(panel, WOX_DOMAIN) != 0 ? 1 : 0);
    ui::setCtrlVal(p, PROCESS_WINDOW, 0);
    ui::setCtrlVal(p, PROCESS_AUTO_PROCESS, 1);
    ProcessCallback(p, PROCESS_OK, ui::EVENT_COMMIT, nullptr, 0, 0);
}

void zoomSegment(double min, double max) {
    // The plot panels are loaded first so the manual-zoom panel exists before its cursors are
    // written; bounds outside the data are clamped.
    LoadPlotPanels(ui::mainPanel());
    ui::setCtrlVal(ManualZoomPanelHandle, MANUALZOOM_LEFT_CURSOR, min);
    ui::setCtrlVal(ManualZoomPanelHandle, MANUALZOOM_RIGHT_CURSOR, max);
    ApplyManualZoom(ManualZoomPanelHandle, MANUALZOOM_ZOOM, nullptr, OutsideBounds::Clamp);
}

// X values 0..n-1 for the per-segment graphs: one point per segment in loop order.
std::vector<double> indices(std::size_t n) {
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = static_cast<double>(i);
    return x;
}

} // namespace

void ShowWoxSpecial() {
    // Any earlier WOX panel is discarded first, so at most one exists; a failed load (handle <= 0)
    // shows nothing.
    discardWoxPanel();
    WoxPanelHandle = ui::loadPanel(0, kBatchUir, WOX);
    if (WoxPanelHandle <= 0)
        return;
    SetupWoxPanel();
    if (ui::isValidPanel(WoxPanelHandle))
        ui::displayPanel(WoxPanelHandle);
}

void SetupWoxPanel() {
    // With no current slot the File Open command is run first; if that still leaves none, the
    // panel is discarded.
    if (CurrentSlotIndex < 0)
        MenuCallback(1, PARENTMENU_FILE_OPEN_QUARN, nullptr, 0);
    const int panel = WoxPanelHandle;
    if (CurrentSlotIndex < 0 || !ui::isValidPanel(panel)) {
        discardWoxPanel(); // nothing to split
        return;
    }
    const int points = currentPoints();
    ui::setCtrlVal(panel, WOX_AVAIL, points);
    const auto lengths = SplitLengthChoices(points);
    fillRing(panel, WOX_PROCESSPTS, lengths);
    fillRing(panel, WOX_STEP, lengths);
    // Count choices go up to twice the number of whole 1024-point blocks; for example 8192 points
    // gives 2*8 = 16.
    fillRing(panel, WOX_NUMBER, SplitCountChoices(2 * (points / 1024)));
    // Committing each check box once sets the initial dimming of the controls it governs.
    for (int c : {WOX_SAVE, WOX_ZOOM, WOX_PROCESS})
        WoxDisplay_CallBack(panel, c, ui::EVENT_COMMIT, nullptr, 0, 0);
    ui::setCtrlVal(panel, WOX_PANELS, CheckQUARNCount());
    CheckWoxSpecial();
    // The progress bar starts at 0 of 1 until a run sets its real maximum.
    ui::setCtrlAttr(panel, WOX_PROGRESS, ui::Attr::Max, 1.0);
    ui::setCtrlVal(panel, WOX_PROGRESS, 0);
}

// Returns -1 with the warning lit when the plan does not fit the available points or yields no
// segment. With "maximum" set, the count ring is moved to the plan's count when that value is in
// the ring.
int CheckWoxSpecial() {
    const int panel = WoxPanelHandle;
    if (!ui::isValidPanel(panel))
        return -1;
    ui::setCtrlVal(panel, WOX_WARN, 0);
    const bool maximum = ui::ctrlInt(panel, WOX_MAXFILES) != 0;
    const SplitPlan plan =
        PlanSplit(currentPoints(), ui::ctrlInt(panel, WOX_SKIP), ringValue(panel, WOX_PROCESSPTS),
                  ringValue(panel, WOX_STEP), ringValue(panel, WOX_NUMBER), maximum);
    ui::setCtrlVal(panel, WOX_AVAIL, plan.available);
    if (maximum) {
        int index = -1;
        if (ui::getIndexFromValue(panel, WOX_NUMBER, index, plan.count) == ui::UIE_OK && index >= 0)
            ui::setCtrlIndex(panel, WOX_NUMBER, index);
    }
    ui::setCtrlVal(panel, WOX_USED, plan.required);
    if (!plan.fits() || plan.count < 1) {
        ui::setCtrlVal(panel, WOX_WARN, 1);
        return -1;
    }
    return 0;
}

void RedoNumberWox() {
    const int panel = WoxPanelHandle;
    // Points left after the skip; the count ring is rebuilt from the largest count that fits these
    // points.
    const int available = currentPoints() - ui::ctrlInt(panel, WOX_SKIP);
    int index = -1;
    ui::getCtrlIndex(panel, WOX_NUMBER, index);
    const auto counts = SplitCountChoices(
        MaxSplitCount(available, ringValue(panel, WOX_PROCESSPTS), ringValue(panel, WOX_STEP)));
    fillRing(panel, WOX_NUMBER, counts);
    // The previous selection is kept if still in range, otherwise the last choice: index 5 with
    // three new choices becomes index 2.
    if (!counts.empty())
        ui::setCtrlIndex(panel, WOX_NUMBER,
                         index >= 0 && index < static_cast<int>(counts.size())
                             ? index
                             : static_cast<int>(counts.size()) - 1);
}

int CheckQUARNCount() {
    const int panel = WoxPanelHandle;
    if (CheckWoxSpecial() < 0)
        return -1;
    // Free slots minus one; the popup only warns, the run still goes ahead. Returns -1 when the
    // plan check fails.
    const int room = FreeSlotCount() - 1;
    const int asked = ringValue(panel, WOX_NUMBER);
    if (ui::ctrlInt(panel, WOX_QUARN) && asked > room) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Analysis will display %i of the requested %i results due to system limits.", room,
                      asked);
        ui::messagePopup("Insufficient Number of Analysis Panels to Display All Results", text);
    }
    return room;
}

// Type 0 writes through SaveRawSpectrum and type 1 writes through SaveasQUARN; the name comes from
// SplitSegmentName with segment index j.
void WoxSaveFiles(int j, const std::string& baseName, int type) {
    const std::string name = SplitSegmentName(baseName, j, type);
    if (type == 0) {
        SaveRawSpectrum(1, name, 0);
        return;
    }
    // The Quarn writer takes its header from the parent's file, with the segment's point count.
    const int parent = CurrentSpectrum ? CurrentSpectrum->parent_slot : -1;
    if (parent < 0 || parent >= kSlotCount || !panels[parent].in_use) {
        SaveasQUARN(1, name);
        return;
    }
    // The parent's count is restored after the write, so the parent slot keeps its real length.
    const int32_t kept = panels[parent].spectrum.point_count;
    panels[parent].spectrum.point_count = CurrentSpectrum->point_count;
    SaveasQUARN(1, name);
    panels[parent].spectrum.point_count = kept;
}

void ProcessWoxSpecial() {
    const int panel = WoxPanelHandle;
    // All settings are read before the loop, so edits made during a run do not change it.
    const bool save = ui::ctrlInt(panel, WOX_SAVE) != 0;
    std::string name;
    ui::getCtrlString(panel, WOX_NAME, name);
    if (save && name.empty()) {
        ui::messagePopup("Aborting - Filename is blank.",
                         "please select filename or deselect Save file option.");
        return;
    }
    const int count = ringValue(panel, WOX_NUMBER);
    const int points = ringValue(panel, WOX_PROCESSPTS);
    const int step = ringValue(panel, WOX_STEP);
    const int skip = ui::ctrlInt(panel, WOX_SKIP);
    const int type = ui::ctrlIndex(panel, WOX_TYPE);
    const bool process = ui::ctrlInt(panel, WOX_PROCESS) != 0;
    // Centre of frequency needs processing, and the peak plot needs zoom.
    const bool cof = process && ui::ctrlInt(panel, WOX_COF) != 0;
    const double threshold = process ? ui::ctrlDouble(panel, WOX_COFTHRESH) : 0.0;
    const int domain = ui::ctrlIndex(panel, WOX_DOMAIN);
    const bool zoom = ui::ctrlInt(panel, WOX_ZOOM) != 0;
    const bool plot = zoom && ui::ctrlInt(panel, WOX_PLOT) != 0;
    const double min = ui::ctrlDouble(panel, WOX_MIN), max = ui::ctrlDouble(panel, WOX_MAX);
    // The first `keep` segments stay open; with WOX_QUARN off keep is 0 and every segment is
    // closed once handled.
    const int keep = ui::ctrlInt(panel, WOX_QUARN) ? ui::ctrlInt(panel, WOX_PANELS) : 0;
    // At least 1, so a count of 0 still gives the bar a positive maximum.
    ui::setCtrlAttr(panel, WOX_PROGRESS, ui::Attr::Max, static_cast<double>(std::max(count, 1)));
    ui::setCtrlVal(panel, WOX_PROGRESS, 0);
    const int source = CurrentSlotIndex;
    if (source < 0)
        return;
    const double bandwidth = panels[source].spectrum.bandwidth;

    std::vector<double> cofs, peaks;
    {
        // The busy state lasts only for the loop; the Stop control stays usable through it.
        ui::BusyGuard busy;
        busy.allowStop(panel, WOX_STOP);
        for (int j = 0; j < count && !WoxStopFlag; ++j) {
            // Each segment gets a fresh slot reset to defaults and filled by MakeSplitSegment for
            // index j.
            const int slot = Get_New_Panel(panels);
            if (slot < 0) {
                ui::messagePopup("Too Many Files Open.", "Aborting");
                break;
            }
            SpectrumSlot& s = panels[slot];
            s = SpectrumSlot{};
            s.in_use = 1;
            s.new_panel = 1;
            s.spectrum = MakeSplitSegment(panels[source].spectrum, source, skip, step, points, j);
            // A segment with no points means the transient ran out: its slot is closed and the run
            // stops.
            if (s.spectrum.point_count == 0) {
                CloseSlot(slot);
                notEnoughPoints();
                break;
            }
            SetCurrentSlot(slot);
            Initialize_Display(slot, ui::mainPanel());
            Update_Display(slot);
            SetGraphAttribute(0);
            // A Quarn save happens before processing; a raw save (type 0) happens after processing
            // and zoom.
            if (save && type == 1)
                WoxSaveFiles(j, name, 1);
            if (process) {
                processSegment(panel);
                showInDomain(slot, domain);
                if (cof)
                    cofs.push_back(CentreOfFrequency(panels[slot].spectrum, threshold));
            }
            if (zoom) {
                zoomSegment(min, max);
                Update_Display(slot);
                if (plot)
                    peaks.push_back(MaxPeakFromZoom(panels[slot].spectrum, panels[slot].shown_first,
                                                    panels[slot].shown_last));
            }
            if (save && type == 0)
                WoxSaveFiles(j, name, 0);
            // File Close acts on the current slot, the segment; the source is then made current
            // again. With keep 3, segments 0-2 stay open.
            if (j >= keep) {
                MenuCallback(1, PARENTMENU_FILE_CLOSE, nullptr, 0);
                SetCurrentSlot(source);
            }
            if (ui::isValidPanel(panel))
                ui::setCtrlVal(panel, WOX_PROGRESS, j + 1);
            // Lets a Stop or Cancel click be handled between segments.
            ui::processSystemEvents();
        }
    }
    if (plot && !peaks.empty())
        ui::xyGraphPopup("Absolute value versus process scan", indices(peaks.size()), peaks);
    // The panel may have been discarded during the run, so it is checked before its PLOTCOF box is
    // read.
    if (ui::isValidPanel(panel) && ui::ctrlInt(panel, WOX_PLOTCOF) && !cofs.empty()) {
        ui::xyGraphPopup("COF display", indices(cofs.size()), cofs);
        // Sweep rates come from the centre-of-frequency series, the step and the source's
        // bandwidth.
        const auto rates = SweepRates(cofs, step, bandwidth);
        ui::xyGraphPopup("Sweep Rate", indices(rates.size()), rates);
    }
}

// OK checks the plan, dims Cancel, runs the split and then discards the panel. A change to step,
// length or skip rebuilds the count ring and falls through to the plan check.
int Wox_Callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case WOX_OK:
        WoxStopFlag = 0;
        if (CheckWoxSpecial() < 0) {
            notEnoughPoints();
            break;
        }
        dim(panel, WOX_CANCEL, true);
        ProcessWoxSpecial();
        discardWoxPanel();
        break;
    case WOX_STOP:
        WoxStopFlag = 1;
        break;
    case WOX_CANCEL:
        WoxStopFlag = 1;
        discardWoxPanel();
        break;
    case WOX_STEP:
    case WOX_PROCESSPTS:
    case WOX_SKIP:
        RedoNumberWox();
        [[fallthrough]];
    case WOX_NUMBER:
        if (CheckWoxSpecial() < 0)
            notEnoughPoints();
        break;
    case WOX_BROWSE: {
        std::string path;
        if (FileSelectPopupinThread(path, "Select file and folder for resultant files.", "*.*", "*.*", 1) > 0)
            ui::setCtrlVal(panel, WOX_NAME, path);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Each check box dims its dependent controls while it is off. The panel count is enabled only when
// both processing and WOX_QUARN are on.
int WoxDisplay_CallBack(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    const bool on = ui::ctrlInt(panel, control) != 0;
    switch (control) {
    case WOX_SAVE:
        for (int c : {WOX_TYPE, WOX_NAME, WOX_BROWSE})
            dim(panel, c, !on);
        break;
    case WOX_ZOOM:
        for (int c : {WOX_SWITCH, WOX_MIN, WOX_MAX, WOX_PLOT})
            dim(panel, c, !on);
        break;
    case WOX_MAXFILES:
        if (on)
            CheckQUARNCount();
        break;
    case WOX_QUARN:
        if (on)
            ui::setCtrlVal(panel, WOX_PANELS, CheckQUARNCount());
        dim(panel, WOX_PANELS, !on);
        break;
    case WOX_PROCESS:
        for (int c : {WOX_DOMAIN, WOX_BASELINE, WOX_TRUNCATE, WOX_ZEROFILL, WOX_APODIZE, WOX_COF, WOX_PLOTCOF,
                      WOX_COFTHRESH})
            dim(panel, c, !on);
        dim(panel, WOX_PANELS, true);
        if (on && ui::ctrlInt(panel, WOX_QUARN)) {
            ui::setCtrlVal(panel, WOX_PANELS, CheckQUARNCount());
            dim(panel, WOX_PANELS, false);
        }
        break;
    default:
        break;
    }
    return 0;
}

int WoxPanel_Callback(int panel, int event, void*, int, int) {
    // The handle is cleared only when the closed panel is the one recorded.
    if (event == ui::EVENT_CLOSE) {
        ui::hidePanel(panel);
        ui::discardPanel(panel);
        if (WoxPanelHandle == panel)
            WoxPanelHandle = -1;
    }
    return 0;
}
