// Loading and transforming the job's transient with the settings of DROVANE.
#include "analysis/data/slot_opening.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/batch/unattended_steps.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/gui/data/reader_messages.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_view_commands.h"
#include "analysis/panels/remote/drovane.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/panels.h"

#include <variant>

namespace {

// The ring's item value (not its index).
int ringValue(int panel, int control) {
    ui::Value v = 0;
    ui::getCtrlVal(panel, control, v);
    if (const int* i = std::get_if<int>(&v))
        return *i;
    if (const double* d = std::get_if<double>(&v))
        return static_cast<int>(*d);
    return 0;
}

// Opens `path` into a free slot with its plot window (hidden with the main window); the slot,
// -2 without a free slot, -1 after a failed read.
int openJobSlot(const std::string& path, const std::string& name) {
    ReadReport report;
    const int slot = ClaimSlotForOpen(OpenPreset::OtherFile, SOURCE_QUARN, report);
    if (slot < 0) {
        ShowReaderMessages(report);
        return -2;
    }
    SpectrumRecord& r = panels[slot].spectrum;
    if (Get_Quarn_Data(path, r) != 0) {
        AbandonOpen();
        return -1;
    }
    r.path = name.substr(0, 255);
    Initialize_Display(slot, ParentPanelHandle);
    Update_Display(slot);
    return slot;
}

// The processing settings of the job for the time of one transform.
class JobProcessing {
public:
    explicit JobProcessing(int panel) : saved_(processingSettings) {
        ProcessingSettings& s = processingSettings;
        s.TruncationCount = ringValue(panel, DROVANE_TRUNC);
        s.ZeroFillCount = ringValue(panel, DROVANE_FILLS);
        switch (ringValue(panel, DROVANE_APOD)) {
        case 1:
            s.ApodizationSetting = APODIZE_HALF_HANNING;
            break;
        case 2:
            s.ApodizationSetting = APODIZE_HANNING;
            break;
        default:
            s.ApodizationSetting = APODIZE_NONE;
            break;
        }
        s.BaselineSetting = ringValue(panel, DROVANE_BASELINE);
        s.UseWindowFlag = 0;
        s.TransformModeSetting = TRANSFORM_FFT_MAGNITUDE;
    }
    ~JobProcessing() { processingSettings = saved_; }

private:
    ProcessingSettings saved_;
};

} // namespace

int LoadSinglePhasedHidden(const std::string& path, int absorption) {
    const int slot = openJobSlot(path, path);
    if (slot < 0)
        return slot;
    phased_data = slot;
    DispersionIndex = -1;
    if (absorption) {
        const int second = openJobSlot(path, "Dispersion Data");
        if (second < 0)
            return second;
        DispersionIndex = second;
    }
    SetCurrentSlot(phased_data);
    return 1;
}

int PhaseRemote(int absorption) {
    if (phased_data < 0 || phased_data >= kSlotCount || !panels[phased_data].in_use)
        return -1;
    SetCurrentSlot(phased_data);
    SpectrumSlot& slot = panels[phased_data];
    if (absorption) {
        ui::messagePopup("Phasing", "The absorption transform is not available in this build.");
        return -1;
    }
    JobProcessing settings(DrovanePanelHandle);
    ReadReport report;
    if (Process_Data(slot.spectrum, report) != 0) {
        ShowReaderMessages(report);
        return -1;
    }
    DispersionIndex = -1;
    ResetSlotView(phased_data);
    ShowSlotInMz(phased_data);
    SetCurrentSlot(phased_data);
    return 0;
}

int ApplyPhase(int, int) {
    return 0;
}
