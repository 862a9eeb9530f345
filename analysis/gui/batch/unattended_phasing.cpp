// Loading and transforming the job's transient with the settings of DROVANE.
#include "analysis/data/slot_opening.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/batch/unattended_steps.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/gui/data/reader_messages.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/gui/phase/phase_loaders.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_view_commands.h"
#include "analysis/panels/phase/phase.h"
#include "analysis/panels/remote/drovane.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/phase/phasing_run.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/panels.h"

namespace {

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
        s.TruncationCount = ui::ctrlInt(panel, DROVANE_TRUNC);
        s.ZeroFillCount = ui::ctrlInt(panel, DROVANE_FILLS);
        switch (ui::ctrlInt(panel, DROVANE_APOD)) {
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
        s.BaselineSetting = ui::ctrlInt(panel, DROVANE_BASELINE);
        s.UseWindowFlag = 0;
        s.TransformModeSetting = TRANSFORM_FFT_MAGNITUDE;
    }
    ~JobProcessing() { processingSettings = saved_; }

private:
    ProcessingSettings saved_;
};

// The absorption spectrum through the phasing run, driven from the PHASE panel with the job's
// truncations, zero-fills and apodisation (a Hann window is applied as the half window the
// phased transform needs). The run's zero-order search and baseline roll correction phase the
// spectrum and flatten its baseline; the DC offset is left in the data, as for the phased
// transform.
int phaseAbsorption() {
    const int d = DrovanePanelHandle;
    const int panel = PhasePanel();
    ui::setCtrlVal(panel, PHASE_PROCESS, PHASE_PROCESS_ABSORPTION);
    ui::setCtrlVal(panel, PHASE_APOD, ui::ctrlInt(d, DROVANE_APOD) == 0 ? 0 : 1);
    ui::setCtrlVal(panel, PHASE_TRUNC, ui::ctrlInt(d, DROVANE_TRUNC));
    ui::setCtrlVal(panel, PHASE_FILLS, ui::ctrlInt(d, DROVANE_FILLS));
    ui::setCtrlVal(panel, PHASE_BASELINE, 0);
    ui::setCtrlVal(panel, PHASE_APODFIRST, 1);
    ui::setCtrlVal(panel, PHASE_ROLLCORRECT, 1);
    ui::setCtrlVal(panel, PHASE_DISPERSION, DispersionIndex >= 0 ? 1 : 0);
    ui::setCtrlVal(panel, PHASE_CLOSE, 1);
    for (int off : {PHASE_BASEFILE, PHASE_BATCH, PHASE_MANUAL, PHASE_NSPEEDY, PHASE_INVERSE, PHASE_ANALYTICAL,
                    PHASE_PROCESSEXCITE})
        ui::setCtrlVal(panel, off, 0);
    const int status = ui::callCtrlCallback(panel, PHASE_GO, ui::EVENT_COMMIT);
    if (status < 0 || phased_data < 0 || phased_data >= kSlotCount || !panels[phased_data].in_use ||
        panels[phased_data].spectrum.domain == DOMAIN_TRANSIENT)
        return -1;
    ShowSlotInMz(phased_data);
    SetCurrentSlot(phased_data);
    return 0;
}

// The plot of the job's spectrum shows the job's m/z range, as its picture does.
void zoomToJobRange() {
    SetCurrentSlot(phased_data);
    ZoomToMassRange(ui::ctrlDouble(DrovanePanelHandle, DROVANE_STARTMASS),
                    ui::ctrlDouble(DrovanePanelHandle, DROVANE_ENDMASS));
}

} // namespace

int LoadSinglePhasedHidden(const std::string& path, int absorption) {
    if (absorption) {
        // The phasing slot and the dispersion slot, the PHASE panel preset and kept hidden.
        const int loaded = PhaseQuarnSingle(path, 1, 1, 1);
        if (loaded < 0)
            return loaded;
        SetCurrentSlot(phased_data);
        return 1;
    }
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
        const int status = phaseAbsorption();
        if (status == 0)
            zoomToJobRange();
        return status;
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
    zoomToJobRange();
    return 0;
}

int ApplyPhase(int, int) {
    return 0;
}
