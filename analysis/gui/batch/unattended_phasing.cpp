// Loading and transforming the job's transient with the settings of DROVANE.
#include "analysis/data/slot_opening.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/batch/unattended_steps.h"
#include "analysis/gui/data/quarn_open.h"
#include "analysis/gui/data/reader_messages.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/gui/phase/manual_phase_panel.h"
#include "analysis/gui/phase/phase_loaders.h"
#include "analysis/gui/phase/phase_optimize_panel.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_view_commands.h"
#include "analysis/panels/phase/phaseopt.h"
#include "analysis/panels/remote/drovane.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/phase/unattended_phase.h"
#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <cmath>
#include <cstdio>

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

bool inUse(int slot) {
    return slot >= 0 && slot < kSlotCount && panels[slot].in_use;
}

SpectrumRecord* dispersionRecord() {
    return inUse(DispersionIndex) && DispersionIndex != phased_data ? &panels[DispersionIndex].spectrum
                                                                    : nullptr;
}

// The phased transform of the job's transient: its real part in the phasing slot, its
// imaginary part in the dispersion slot, both shown against m/z; then the phase-optimisation
// panel is shown as the phasing run leaves it for an optimisation (Apply dimmed, the script's
// excitation conditions).
int phasedTransform() {
    const int d = DrovanePanelHandle;
    JobTransformSettings s;
    s.truncations = ui::ctrlInt(d, DROVANE_TRUNC);
    s.zero_fills = AbsorptionZeroFills(ui::ctrlInt(d, DROVANE_FILLS));
    s.apodisation = ui::ctrlInt(d, DROVANE_APOD);
    s.remove_offset = ui::ctrlInt(d, DROVANE_BASELINE) == 1;
    ReadReport report;
    if (JobPhasedTransform(panels[phased_data].spectrum, dispersionRecord(), s, report) != 0) {
        ShowReaderMessages(report);
        return -1;
    }
    SedDataFlag = 1;
    for (int slot : {DispersionIndex, phased_data}) {
        if (!inUse(slot))
            continue;
        ResetSlotView(slot);
        ShowSlotInMz(slot);
    }
    ui::setCtrlVal(PhaseoptPanel(), PHASEOPT_MANEXCITE, 0);
    OpenPhaseOptimisation();
    return 0;
}

// The plot of the job's spectrum shows the job's m/z range, as its picture does.
void zoomToJobRange() {
    SetCurrentSlot(phased_data);
    ZoomToMassRange(ui::ctrlDouble(DrovanePanelHandle, DROVANE_STARTMASS),
                    ui::ctrlDouble(DrovanePanelHandle, DROVANE_ENDMASS));
}

} // namespace

int LoadSinglePhasedHidden(const std::string& path, int absorption, const std::string& readFrom) {
    // The job takes over the phased slot and ends the phasing with its own slots: the phasing
    // panels a user left open act on that slot, and stay hidden beside the daemon's window.
    for (int handle : {PhasePanelHandle, MphasePanelHandle, PhasemanPanelHandle})
        if (ui::isValidPanel(handle))
            ui::hidePanel(handle);
    if (absorption) {
        // The phasing slot and the dispersion slot, the PHASE panel preset and kept hidden.
        const int loaded = PhaseQuarnSingle(path, 1, 1, 1, readFrom);
        if (loaded < 0)
            return loaded;
        SetCurrentSlot(phased_data);
        return 1;
    }
    const int slot = openJobSlot(readFrom.empty() ? path : readFrom, path);
    if (slot < 0)
        return slot;
    phased_data = slot;
    DispersionIndex = -1;
    SetCurrentSlot(phased_data);
    return 1;
}

int PhaseRemote(int absorption) {
    if (phased_data < 0 || phased_data >= kSlotCount || !panels[phased_data].in_use)
        return -1;
    SetCurrentSlot(phased_data);
    SpectrumSlot& slot = panels[phased_data];
    if (absorption) {
        const int status = phasedTransform();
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

int ApplyPhase(int, int filter) {
    if (!inUse(phased_data))
        return 0;
    const int d = DrovanePanelHandle;
    const int p = PhaseoptPanel();
    SpectrumRecord& r = panels[phased_data].spectrum;
    // The job's trial range and m/z window on the optimisation panel, as a user would set them.
    ui::setCtrlVal(p, PHASEOPT_INITIALPHASE_D, ui::ctrlDouble(d, DROVANE_STARTPHASE));
    ui::setCtrlVal(p, PHASEOPT_FINALPHASE_D, ui::ctrlDouble(d, DROVANE_ENDPHASE));
    ui::setCtrlVal(p, PHASEOPT_NUMSTEPS, ui::ctrlInt(d, DROVANE_STEPS));
    UpdateSinglePhase_Callback(p, PHASEOPT_INITIALPHASE_D, ui::EVENT_COMMIT, nullptr, 0, 0);
    const double lowest = std::ceil(SPt_tomass(r.point_count, r));
    double startMass = ui::ctrlDouble(d, DROVANE_STARTMASS);
    if (startMass < lowest) {
        startMass = lowest;
        ui::setCtrlVal(d, DROVANE_STARTMASS, startMass);
    }
    ui::setCtrlVal(p, PHASEOPT_BEGINMZ, static_cast<int>(std::floor(startMass)));
    ui::setCtrlVal(p, PHASEOPT_ENDMZ, static_cast<int>(std::ceil(ui::ctrlDouble(d, DROVANE_ENDMASS))));
    ui::setCtrlVal(p, PHASEOPT_SHORTCUT, ui::ctrlInt(d, DROVANE_PHASEMETHOD));
    ui::setCtrlVal(p, PHASEOPT_APPLYCLOSE, 1);
    ui::setCtrlAttr(p, PHASEOPT_APPLYPHASE, ui::Attr::Dimmed, 1);
    SetCurrentSlot(phased_data);

    JobPhaseRequest q;
    q.search.mz_begin = ui::ctrlInt(p, PHASEOPT_BEGINMZ);
    q.search.mz_end = ui::ctrlInt(p, PHASEOPT_ENDMZ);
    q.search.settings = {ui::ctrlDouble(p, PHASEOPT_INITIALPHASE_R),
                         ui::ctrlDouble(p, PHASEOPT_FINALPHASE_R),
                         ui::ctrlDouble(p, PHASEOPT_DELTAPHASE),
                         ui::ctrlInt(p, PHASEOPT_NUMSTEPS),
                         ui::ctrlDouble(p, PHASEOPT_FIT),
                         ui::ctrlInt(p, PHASEOPT_SHORTCUT) != 0,
                         ui::ctrlInt(d, DROVANE_METHOD1)};
    q.low_filter = ui::ctrlInt(p, PHASEOPT_LOWFIL);
    q.sections = ui::ctrlInt(p, PHASEOPT_FREQSEC);
    q.flip = ui::ctrlInt(p, PHASEOPT_FLIP) != 0;
    q.filter = filter != 0;
    ReadReport report;
    const auto delay =
        ExcitationDelayOf(panels[phased_data], nullptr, ui::ctrlInt(p, PHASEOPT_ADAPTIVE) != 0, report);
    if (!delay) {
        // The spectra stay unphased; the job goes on with them.
        ShowReaderMessages(report);
        ui::setCtrlAttr(p, PHASEOPT_APPLYPHASE, ui::Attr::Dimmed, 0);
        return 0;
    }
    q.search.delay = *delay;
    ui::WaitCursor wait;
    const JobPhaseOutcome o = ApplyJobPhase(r, dispersionRecord(), q);
    ui::setCtrlAttr(p, PHASEOPT_APPLYPHASE, ui::Attr::Dimmed, 0);
    if (o.status != 0) {
        ui::messagePopup("Phase Optimization", o.message);
        return 0;
    }
    char line[96];
    std::snprintf(line, sizeof line, "panels[phased_data].spectrum.phase = %f\n",
                  r.phase.empty() ? 0.0 : r.phase[0]);
    ui::consoleWrite(line);
    std::snprintf(line, sizeof line, "startpoint = %zu, endpoint = %zu\n", o.filter_start, o.filter_end);
    ui::consoleWrite(line);
    ui::setCtrlVal(p, PHASEOPT_BESTPHASE, o.run.result.best);
    ui::setCtrlVal(p, PHASEOPT_MAXABUN, o.run.result.best_score);
    ui::setCtrlVal(p, PHASEOPT_SLOPE, o.run.slope);
    if (q.filter && q.sections > 0) {
        ui::setCtrlAttr(p, PHASEOPT_LOWFIL, ui::Attr::Max,
                        static_cast<double>(o.filter_end - o.filter_start));
        if (o.cut < q.low_filter)
            ui::setCtrlVal(p, PHASEOPT_LOWFIL, o.cut);
        std::snprintf(line, sizeof line, "startfilter = %zu, endfilter = %zu\n", o.band.first, o.band.end);
        ui::consoleWrite(line);
    }
    for (int slot : {DispersionIndex, phased_data})
        if (inUse(slot))
            Update_Display(slot);
    ui::hidePanel(p);
    return 0;
}
