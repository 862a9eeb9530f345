#include "analysis/gui/phase/phasing_callback.h"

#include "analysis/data/slot_table.h"
#include "analysis/gui/data/reader_messages.h"
#include "analysis/gui/phase/manual_phase_panel.h"
#include "analysis/gui/phase/phase_loaders.h"
#include "analysis/gui/phase/phase_optimize_panel.h"
#include "analysis/gui/phase/phase_result_texts.h"
#include "analysis/gui/phase/zoom_exact.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/shell/open_commands.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_view_commands.h"
#include "analysis/panels/phase/phase.h"
#include "analysis/panels/phase/phaseopt.h"
#include "analysis/panels/phase_panels.h"
#include "analysis/phase/excite_range.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/phase/phasing_run.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

int PhasePanelHandle = -1;

namespace {

class WaitCursor {
public:
    WaitCursor() { ui::setWaitCursor(true); }
    ~WaitCursor() { ui::setWaitCursor(false); }
};

bool inUse(int slot) {
    return slot >= 0 && slot < kSlotCount && panels[slot].in_use;
}

PhasingSettings readPanel(int p, bool extraPoint) {
    PhasingSettings s;
    auto on = [&](int c) { return ui::ctrlInt(p, c) != 0; };
    s.extra_point = extraPoint;
    s.basefile = on(PHASE_BASEFILE);
    s.baseline = on(PHASE_BASELINE);
    s.apod = ui::ctrlInt(p, PHASE_APOD);
    s.process = ui::ctrlInt(p, PHASE_PROCESS);
    s.trunc = ui::ctrlInt(p, PHASE_TRUNC);
    s.fills = ui::ctrlInt(p, PHASE_FILLS);
    s.eswitch = on(PHASE_ESWITCH);
    s.autozero_det = on(PHASE_AUTOZERO_DET);
    s.autozero_ex = on(PHASE_AUTOZERO_EX);
    s.analytical = on(PHASE_ANALYTICAL);
    s.rollcorrect = on(PHASE_ROLLCORRECT);
    s.process_excite = on(PHASE_PROCESSEXCITE);
    s.dispersion = on(PHASE_DISPERSION);
    s.apod_first = on(PHASE_APODFIRST);
    s.xtra_data = ui::ctrlDouble(p, PHASE_XTRA_DATA);
    s.xtra_excite = ui::ctrlDouble(p, PHASE_XTRA_EXCITE);
    s.batch = on(PHASE_BATCH);
    s.manual = on(PHASE_MANUAL);
    s.plus_ten = on(PHASE_PLUSTEN);
    s.plus_one = on(PHASE_PLUSONE);
    s.nspeedy = on(PHASE_NSPEEDY);
    s.pelk_polarity = on(PHASE_PELKSCTERM);
    s.pelk = on(PHASE_PELKSWAY);
    s.inverse = on(PHASE_INVERSE);
    s.special = on(PHASE_SPECIAL);
    s.test2 = on(PHASE_TEST_2);
    s.test = on(PHASE_TEST);
    return s;
}

void showResultTexts(int slot, const PhasingOutcome& o) {
    PhaseResultTexts t;
    t.score = o.score;
    t.c_degrees = o.c_degrees;
    t.c_shift = o.c_shift;
    t.drop = o.drop;
    t.sweep_rate = o.text_a;
    t.delay = o.text_b;
    ShowPhaseResultTexts(slot, t);
}

// Zooms the phased (and second) plot to the excited m/z range.
void zoomToExcitation(const PhasingOutcome& o, int second) {
    SpectrumSlot& ps = panels[phased_data];
    double high = 0, low = 0;
    ReadReport report;
    int status = 0;
    if (o.zoom_frequencies)
        status = GetExciteMaxMinfromScript(high, low, ps, 1, o.zoom_frequencies->first,
                                           o.zoom_frequencies->second, report);
    else
        status = GetExciteMaxMinfromScript(high, low, ps, 0, 0, 0, report);
    ShowReaderMessages(report);
    if (status != 0)
        return;
    Zoomexact(high, low, ps, phased_data);
    if (inUse(second))
        Zoomexact(high, low, panels[second], second);
}

// The transients of the last run, so that Go can run again with other settings: the run
// turns the phased (and second) slot into the spectrum. They are used again only while the
// slots still hold that run's result (the same data arrays and source paths).
struct KeptTransient {
    int slot = -1;
    SpectrumRecord transient;
    const float* result = nullptr; // the result's data array
    std::string path;
};
KeptTransient keptPhased, keptSecond;

void keep(KeptTransient& k, int slot) {
    if (!inUse(slot))
        return;
    k.slot = slot;
    k.transient = panels[slot].spectrum;
    k.path = panels[slot].spectrum.path;
}

void noteResult(KeptTransient& k) {
    if (inUse(k.slot))
        k.result = panels[k.slot].spectrum.data.data();
}

bool holdsResult(const KeptTransient& k, int slot) {
    if (!inUse(slot) || k.slot != slot || !k.result)
        return false;
    const SpectrumRecord& r = panels[slot].spectrum;
    return r.domain != DOMAIN_TRANSIENT && r.data.data() == k.result && r.path == k.path;
}

// Before a run: slots that hold a transient are kept; slots that hold the last run's result
// get their transients back. A spectrum of another origin stays, and the run refuses it.
void transientsForRun(int second, bool keepThem) {
    if (panels[phased_data].spectrum.domain == DOMAIN_TRANSIENT) {
        keptPhased = keptSecond = KeptTransient{};
        if (keepThem) {
            keep(keptPhased, phased_data);
            keep(keptSecond, second);
        }
        return;
    }
    if (!holdsResult(keptPhased, phased_data) || (inUse(second) && !holdsResult(keptSecond, second)))
        return;
    panels[phased_data].spectrum = keptPhased.transient;
    if (inUse(second))
        panels[second].spectrum = keptSecond.transient;
}

// Closes a slot with the File menu's Close, the current slot kept where it can be.
void closeSlot(int slot) {
    if (inUse(slot))
        CloseSlotCommand(slot);
}

// The PHASE panel shown again after a run, unless the main window is hidden (the daemon runs
// the phasing with it hidden, and the panel would stand alone on the screen).
void showAgain(int panel) {
    ui::Value shown = 1;
    if (ui::isValidPanel(ParentPanelHandle))
        ui::getPanelAttr(ParentPanelHandle, ui::Attr::Visible, shown);
    if (shown != ui::Value(0))
        ui::displayPanel(panel);
}

int runFromPanel(bool extraPoint) {
    const int panel = PhasePanel();
    if (!inUse(phased_data)) {
        ui::messagePopup("Operator Error",
                         "No data are loaded for phasing. Open a transient with File > Phase Vantorix Data "
                         "first.");
        return 0;
    }
    PhasingSettings s = readPanel(panel, extraPoint);
    const int second = s.dispersion ? DispersionIndex : -1;
    if (s.dispersion && !inUse(second)) {
        ui::messagePopup("Operator Error", "\"Display Dispersion Data\" needs a second slot; none is loaded. "
                                           "Untick it or open the file with \"Single with Dispersion\".");
        return 0;
    }
    // A mode that cannot run says so before the slots are touched, so the plots keep what they
    // show.
    if (const std::string why = ProcessModeRefusal(s, panels[phased_data].spectrum,
                                                   inUse(second) ? &panels[second].spectrum : nullptr);
        !why.empty()) {
        ui::messagePopup("Operator Error", why);
        return 0;
    }
    // The batch seekers load every file afresh: nothing to keep for them.
    transientsForRun(second, !s.batch);
    ui::hidePanel(panel);
    WaitCursor wait;
    std::string csv;
    if (s.nspeedy && FileSelectPopupinThread(csv, "Save File For Phase Scores", "*.csv", "*.csv", 1) == 0)
        csv.clear();
    PhasingSlots slots{&panels[phased_data], inUse(second) ? &panels[second] : nullptr,
                       inUse(BackgroundIndex) ? &panels[BackgroundIndex] : nullptr};
    const PhasingOutcome o = RunPhasing(s, slots, csv);
    ShowReaderMessages(o.report);
    if (o.background_used) {
        ui::setCtrlVal(panel, PHASE_BASEFILE, 0);
        BackgroundIndex = -1;
    }
    if (o.status == -15) {
        SedDataFlag = 0;
        const int d = DispersionIndex;
        closeSlot(phased_data);
        closeSlot(d);
        return -15;
    }
    if (o.status < 0) {
        showAgain(panel);
        return 0;
    }
    SedDataFlag = 1;
    noteResult(keptPhased);
    noteResult(keptSecond);
    SpectrumRecord& p = panels[phased_data].spectrum;
    {
        // The windows are reset, switched to their unit, zoomed and labelled in many steps: each is
        // rendered once, when the hold ends.
        ui::GraphRedrawHold hold;
        if (o.inverse_done) {
            ui::setCtrlVal(panel, PHASE_INVERSE, 0);
            HidePhaseResultTexts(phased_data); // a transient again
            panels[phased_data].x_unit = XUNIT_TIME_MS;
            ResetSlotView(phased_data);
        } else if (o.transformed) {
            p.sed = 1;
            p.phased_count = p.point_count;
            if (inUse(second)) {
                panels[second].spectrum.sed = 1;
                panels[second].spectrum.phased_count = panels[second].spectrum.point_count;
            }
            // The spectrum stays in frequency; TEST and "Zoom to Excite Conditions" show it
            // against m/z, zoomed to the excited range.
            const bool zoom = o.zoom_frequencies || o.zoom_from_script;
            // Each window is drawn once: the full range is reset without a drawing, and the unit
            // switch draws the new spectrum (or, where the unit stays, the window is drawn here).
            const int unit = zoom ? XUNIT_MZ : XUNIT_FREQUENCY_KHZ;
            for (int slot : {phased_data, second}) {
                if (!inUse(slot))
                    continue;
                ResetSlotView(slot, false);
                if (zoom)
                    ShowSlotInMz(slot);
                else
                    ShowSlotInFrequency(slot);
                if (panels[slot].x_unit != unit)
                    Update_Display(slot);
            }
            if (zoom)
                zoomToExcitation(o, second);
            // A run without result texts (a magnitude transform) hides those of an earlier run.
            if (o.texts)
                showResultTexts(phased_data, o);
            else
                HidePhaseResultTexts(phased_data);
            if (o.solution)
                PresetManualPhasePanels(ManualStartFrom(*o.solution));
        }
        SetCurrentSlot(phased_data);
        ActivatePlotWindow(phased_data);
    }
    if (o.manual_requested) {
        ShowManualPhasePanels();
        ui::setCtrlVal(PhaseoptPanel(), PHASEOPT_MANEXCITE, 0);
        OpenPhaseOptimisation();
    }
    if (ui::ctrlInt(panel, PHASE_CLOSE) == 0)
        showAgain(panel);
    return o.status == 1 ? 1 : 0;
}

void backgroundBox(int panel) {
    if (ui::ctrlInt(panel, PHASE_BASEFILE) != 0) {
        if (OpenSubtractFile() < 1) {
            ui::setCtrlVal(panel, PHASE_BASEFILE, 0);
            BackgroundIndex = -1;
        }
        return;
    }
    if (!inUse(BackgroundIndex))
        return;
    const int current = CurrentSlotIndex;
    const int background = BackgroundIndex;
    BackgroundIndex = -1;
    CloseSlotCommand(background);
    if (inUse(current))
        SetCurrentSlot(current);
}

} // namespace

int PhasePanel() {
    if (!ui::isValidPanel(PhasePanelHandle))
        PhasePanelHandle = ui::loadPanel(0, kPhaseUir, PHASE);
    return PhasePanelHandle;
}

int PhasingCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case PHASE_GO:
        return runFromPanel(true);
    case PHASE_GO2:
        return runFromPanel(false);
    case PHASE_BASEFILE:
        backgroundBox(panel);
        return 0;
    default:
        return 0;
    }
}

int PhasePanelCallback(int panel, int event, void*, int, int) {
    if (event != ui::EVENT_CLOSE)
        return 0;
    ui::hidePanel(panel);
    SedDataFlag = 0;
    phased_data = DispersionIndex = BackgroundIndex = -1;
    keptPhased = keptSecond = KeptTransient{};
    return 0;
}

void ShowPhasePanel() {
    if (!inUse(phased_data) && CurrentSlotIndex >= 0 && CurrentSpectrum &&
        CurrentSpectrum->domain == DOMAIN_TRANSIENT)
        phased_data = CurrentSlotIndex;
    ui::displayPanel(PhasePanel());
}

int RepeatPhasing() {
    return runFromPanel(true);
}
