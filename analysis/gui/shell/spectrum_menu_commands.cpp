/*
 * Carries out three Spectrum menu commands on the current slot. Zero Out and Process first refuse
 * when there is no current spectrum. They then check the data's domain and display, showing an
 * Operator Error message on a mismatch. Their work runs under a WaitCursor, whose destructor
 * resets the cursor on every return. Process Options either shows the phasing panel or fills the
 * processing panel from processingSettings.
 */
#include "analysis/gui/shell/spectrum_menu_commands.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "analysis/gui/shell/current_slot_guard.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_view_commands.h"
#include "analysis/gui/workbench/process_callback.h"
#include "analysis/gui/workbench/processing_shown.h"
#include "analysis/panels/vuvarazi/process.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

namespace {

bool refuseWithoutSpectrum() {
    return CurrentSlotOrRefuse() == nullptr;
}

class WaitCursor {
public:
    WaitCursor() { ui::setWaitCursor(true); }
    ~WaitCursor() { ui::setWaitCursor(false); }
};

} // namespace

void ShowProcessOptions() {
    // SED data and files stored in a phasing mode are processed from the phasing panel.
    if (SedDataFlag || (CurrentSlotIndex >= 0 && CurrentSpectrum && CurrentSpectrum->storage_mode != 0)) {
        ShowPhasePanel();
        return;
    }
    if (!ui::isValidPanel(ProcessPanelHandle))
        return;
    const ProcessingSettings& s = processingSettings;
    const int panel = ProcessPanelHandle;
    ui::setCtrlVal(panel, PROCESS_BASELINE, s.BaselineSetting);
    ui::setCtrlVal(panel, PROCESS_TRUNCATE, s.TruncationCount);
    ui::setCtrlIndex(panel, PROCESS_APODIZE, s.ApodizationSetting);
    ui::setCtrlVal(panel, PROCESS_ZEROFILL, s.ZeroFillCount);
    ui::setCtrlIndex(panel, PROCESS_TRANSFORM, s.TransformModeSetting);
    ui::setCtrlVal(panel, PROCESS_WINDOW, s.UseWindowFlag);
    ui::displayPanel(panel);
}

void ZeroOutCurrentSpectrum() {
    if (refuseWithoutSpectrum())
        return;
    if (CurrentSpectrum->domain != DOMAIN_TRANSIENT) {
        ui::messagePopup("Operator Error", "Zero Out Only Allowed\n for Time Domain Data");
        return;
    }
    if (panels[CurrentSlotIndex].x_unit != XUNIT_POINT) {
        ui::messagePopup("Operator Error", "Zero Out Only Allowed\n for Data Point Display");
        return;
    }
    double x1 = 0, x2 = 0;
    // If either cursor position cannot be read, the command stops silently and the data is left
    // unchanged.
    if (GetPlotCursorX(CurrentSlotIndex, 1, x1) != 0 || GetPlotCursorX(CurrentSlotIndex, 2, x2) != 0)
        return;
    WaitCursor wait;
    Zeroout(*CurrentSpectrum, x1, x2);
    Update_Display(CurrentSlotIndex);
}

void ProcessCurrentSpectrum() {
    if (refuseWithoutSpectrum())
        return;
    if (CurrentSpectrum->domain != DOMAIN_TRANSIENT) {
        ui::messagePopup("Operator Error", "Transform of Frequency Domain\n Spectrum Not Allowed");
        return;
    }
    // While phasing is on, Process repeats the phasing run with the panel's settings.
    if (SedDataFlag) {
        RepeatPhasing();
        return;
    }
    WaitCursor wait;
    // The slot index is taken before processing and used for every view change below.
    const int slot = CurrentSlotIndex;
    // A nonzero result from Process_Data ends the command with the display unchanged; the wait
    // cursor is still reset.
    if (Process_Data(*CurrentSpectrum) != 0)
        return;
    // Only the magnitude FFT gets a special display, and every other transform mode just resets
    // the view. A centred heterodyne transient with a reference frequency of 0 is split with
    // Split_Panels. Otherwise the view is reset, and Bruker data is shown in frequency and all
    // other sources in m/z.
    if (processingSettings.TransformModeSetting != TRANSFORM_FFT_MAGNITUDE) {
        ResetSlotView(slot);
        return;
    }
    if (CurrentSpectrum->detect_mode == DETECT_CENTRED_HETERODYNE &&
        CurrentSpectrum->reference_frequency == 0) {
        Split_Panels();
        return;
    }
    ResetSlotView(slot);
    if (CurrentSpectrum->source_kind == SOURCE_BRUKER)
        ShowSlotInFrequency(slot);
    else
        ShowSlotInMz(slot);
}
