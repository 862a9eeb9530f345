// Manual phasing as a user drives it: the MANUAL run opens the manual panels, moving a term
// rotates the spectrum (once per frame however fast the slide moves), zero and flip between the
// cursors of an m/z plot, the peak and every-point optimisations of the phase-optimisation
// panel with Apply, the phase seeker's refusals, and Spectrum > Quick Absorption Phase.
#include "analysis/gui/phase/manual_phase_panel.h"
#include "analysis/gui/phase/phase_loaders.h"
#include "analysis/gui/phase/phase_optimize_panel.h"
#include "analysis/gui/phase/phase_seek_panel.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "analysis/gui/shell/open_commands.h"
#include "analysis/gui/shell/shell_fixture.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/panels/phase/mphase.h"
#include "analysis/panels/phase/phase.h"
#include "analysis/panels/phase/phaseopt.h"
#include "analysis/panels/phase/phaseseek.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/phase/manual_phase.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/workbench/calibration/conversions.h"
#include "platform/ui/graph.h"
#include "support/chirp_transient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

class ManualPhasePanels : public StartedWorkbench {
protected:
    testsupport::ChirpExperiment x;
    void TearDown() override {
        for (int h : {PhasePanelHandle, MphasePanelHandle, PhasemanPanelHandle, PhaseoptPanelHandle,
                      PhaseseekPanelHandle})
            if (ui::isValidPanel(h))
                ui::hidePanel(h);
        if (ui::isValidPanel(PhasePanelHandle))
            ui::callPanelCallback(PhasePanelHandle, ui::EVENT_CLOSE);
        StartedWorkbench::TearDown();
    }
    int points = 1 << 14;
    std::string chirpFile() {
        x.points = points;
        x.decay = x.points / (2 * x.bandwidth) / 12;
        return testsupport::writeChirpFile(dir / "chirp.dat", x).string();
    }
    // Opens the chirp file with its dispersion slot and runs the phasing with MANUAL ticked.
    void phaseManually() {
        agree();
        ASSERT_EQ(PhaseQuarnSingle(chirpFile(), 0, 1, 1), 1);
        ui::setCtrlVal(PhasePanelHandle, PHASE_MANUAL, 1);
        ui::callCtrlCallback(PhasePanelHandle, PHASE_GO, ui::EVENT_COMMIT);
        ASSERT_GE(phased_data, 0);
        ASSERT_GE(DispersionIndex, 0);
    }
    std::size_t pointOf(double hz) const {
        const SpectrumRecord& r = panels[phased_data].spectrum;
        return static_cast<std::size_t>(std::lround(hz / (r.bandwidth / r.point_count)));
    }
    // The optimisation panel's m/z window: the whole m/z between the points of two frequencies.
    void setWindowBetween(double hzA, double hzB) const {
        const SpectrumRecord& r = panels[phased_data].spectrum;
        const double mzA = SPt_tomass(static_cast<double>(pointOf(hzA)), r);
        const double mzB = SPt_tomass(static_cast<double>(pointOf(hzB)), r);
        ui::setCtrlVal(PhaseoptPanelHandle, PHASEOPT_BEGINMZ, static_cast<int>(std::ceil(std::min(mzA, mzB))));
        ui::setCtrlVal(PhaseoptPanelHandle, PHASEOPT_ENDMZ, static_cast<int>(std::floor(std::max(mzA, mzB))));
    }
    // Inside the excited band every line stands above half the tallest point, and nothing dips
    // below 5 % of it: clean absorption.
    void expectPositiveAbsorption(const SpectrumRecord& r) const {
        float top = 0, bottom = 0;
        for (std::size_t k = pointOf(x.low_freq) + 5; k < pointOf(x.high_freq) - 5; ++k) {
            top = std::max(top, r.data[k]);
            bottom = std::min(bottom, r.data[k]);
        }
        for (double f : x.lines)
            EXPECT_GT(r.data[pointOf(f)], 0.5f * top) << f;
        EXPECT_GT(bottom, -0.05f * top);
    }
};

TEST_F(ManualPhasePanels, MovingATermRotatesTheSpectrumOncePerFrame) {
    phaseManually();
    const int m = MphasePanelHandle;
    EXPECT_EQ(intPanelAttr(m, ui::Attr::Visible), 1);
    EXPECT_EQ(intPanelAttr(PhasemanPanelHandle, ui::Attr::Visible), 1);
    EXPECT_EQ(intPanelAttr(PhaseoptPanelHandle, ui::Attr::Visible), 1);
    EXPECT_EQ(intCtrlAttr(PhaseoptPanelHandle, PHASEOPT_APPLYPHASE, ui::Attr::Dimmed), 1);
    const SpectrumRecord& r = panels[phased_data].spectrum;
    const std::vector<float> before(r.data.begin(), r.data.end());

    // A fast slide: three changes, no recalculation until the frame's tick.
    for (double c : {0.5, 1.0, 2.3}) {
        ui::setCtrlVal(m, MPHASE_ZERO, c);
        ui::callCtrlCallback(m, MPHASE_ZERO, ui::EVENT_VAL_CHANGED);
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), r.data.begin())) << "redraw waits for the frame";
    EXPECT_EQ(ui::ctrlInt(m, MPHASE_ZINTEGER), 2);
    EXPECT_EQ(ui::ctrlInt(m, MPHASE_ZTENTHS), 3);
    EXPECT_EQ(ui::ctrlInt(m, MPHASE_ZHUNDREDTHS), 0);
    EXPECT_EQ(ui::ctrlInt(m, MPHASE_ZTHOUSANDTHS), 0);
    ui::callCtrlCallback(m, MPHASE_REDRAW, ui::EVENT_TIMER_TICK);
    ManualPhaseTerms t;
    t.c = 2.3;
    t.mode = ui::ctrlInt(m, MPHASE_MODE);
    t.b = ui::ctrlDouble(m, MPHASE_FIRST) * std::pow(10.0, ui::ctrlInt(m, MPHASE_EXP));
    t.a = ui::ctrlDouble(m, MPHASE_SECOND) * std::pow(10.0, ui::ctrlInt(m, MPHASE_EXP_2));
    t.reference = ui::ctrlInt(m, MPHASE_ZEROVAL);
    t.hzppt = r.bandwidth / r.point_count;
    t.final_frequency = ui::ctrlDouble(m, MPHASE_FINALFREQ) * 1000;
    t.delay_f = ui::ctrlInt(m, MPHASE_DELAYF) / r.bandwidth;
    for (std::size_t k : {pointOf(20000), pointOf(30000), std::size_t(5)}) {
        const double phi = ManualPhaseAngle(t, k);
        EXPECT_NEAR(r.data[k], r.phase_re[k] * std::cos(phi) - r.phase_im[k] * std::sin(phi),
                    1e-3 * std::fabs(r.phase_re[k]) + 1e-3)
            << k;
    }
    EXPECT_NEAR(r.phase_c, 2.3, 1e-12);
    EXPECT_EQ(r.phase_degrees, 132);
    // A second tick without a change does nothing more.
    const std::vector<float> once(r.data.begin(), r.data.end());
    ui::callCtrlCallback(m, MPHASE_REDRAW, ui::EVENT_TIMER_TICK);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), r.data.begin()));

    // Typing digits sets the term.
    ui::setCtrlVal(m, MPHASE_ZINTEGER, -1);
    ui::setCtrlVal(m, MPHASE_ZTENTHS, -2);
    ui::setCtrlVal(m, MPHASE_ZHUNDREDTHS, -5);
    ui::setCtrlVal(m, MPHASE_ZTHOUSANDTHS, 0);
    ui::callCtrlCallback(m, MPHASE_ZTHOUSANDTHS, ui::EVENT_VAL_CHANGED);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(m, MPHASE_ZERO), -1.25);

    // The chirp solution: Use Sweep, then Apply2 keeps the zero-order term.
    ui::setCtrlVal(m, MPHASE_INITFREQ, 1500.0);
    ui::setCtrlVal(m, MPHASE_FINALFREQ, 92.0);
    ui::setCtrlVal(m, MPHASE_SWEEP, 62.495);
    ui::setCtrlVal(m, MPHASE_DELAYF, 0);
    ui::callCtrlCallback(m, MPHASE_USESWEEP, ui::EVENT_COMMIT);
    EXPECT_NEAR(ui::ctrlDouble(m, MPHASE_EXTIME), -22.53, 0.01);
    EXPECT_NEAR(ui::ctrlDouble(m, MPHASE_CCALC), -1.3439, 1e-4);
    ui::callCtrlCallback(m, MPHASE_APPLYPHASE2, ui::EVENT_COMMIT);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(m, MPHASE_ZERO), -1.25);
    EXPECT_NEAR(ui::ctrlDouble(m, MPHASE_A), std::numbers::pi / 62.495e6, 1e-20);
    ui::setCtrlVal(m, MPHASE_SWEEP, 0.0);
    ui::callCtrlCallback(m, MPHASE_USESWEEP, ui::EVENT_COMMIT);
    EXPECT_EQ(popups->ofKind("message").size(), 1u) << "a sweep rate of 0 is refused";
}

// After an automatic run the manual panels hold the file's conditions and the run's solution:
// recalculating keeps the phase, a term moved turns it from there, Apply Solution brings it back.
TEST_F(ManualPhasePanels, ManualPanelsStartFromTheFileAndTheRunsSolution) {
    agree();
    x.low_freq = 15000;
    x.high_freq = 42000;
    x.delay = 2e-4;
    ASSERT_EQ(PhaseQuarnSingle(chirpFile(), 0, 1, 0), 1);
    const int phase = PhasePanelHandle, m = MphasePanel(), pm = PhasemanPanel();
    // Before any run: the conditions of the file's script.
    ui::callCtrlCallback(phase, PHASE_MANUALPANEL, ui::EVENT_COMMIT);
    for (auto [panel, init, fin, delay, sweep] :
         {std::array<int, 5>{m, MPHASE_INITFREQ, MPHASE_FINALFREQ, MPHASE_DELAY, MPHASE_SWEEP},
          std::array<int, 5>{pm, PHASEMAN_INITFREQ, PHASEMAN_FINALFREQ, PHASEMAN_DELAY, PHASEMAN_SWEEP}}) {
        EXPECT_DOUBLE_EQ(ui::ctrlDouble(panel, init), 15);
        EXPECT_DOUBLE_EQ(ui::ctrlDouble(panel, fin), 42);
        EXPECT_NEAR(ui::ctrlDouble(panel, delay), 0.2, 1e-9);
        EXPECT_DOUBLE_EQ(ui::ctrlDouble(panel, sweep), 100);
    }
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(m, MPHASE_BANDWIDTH), 100) << "kHz";
    EXPECT_EQ(ui::ctrlInt(m, MPHASE_DELAYF), 1);
    ui::hidePanel(m);
    ui::hidePanel(pm);

    ASSERT_EQ(ui::callCtrlCallback(phase, PHASE_GO, ui::EVENT_COMMIT), 0);
    const SpectrumRecord& r = panels[phased_data].spectrum;
    const std::size_t line = pointOf(30000);
    const float peak = r.data[line];
    ASSERT_GT(peak, 0.0f);
    ui::callCtrlCallback(phase, PHASE_MANUALPANEL, ui::EVENT_COMMIT);
    EXPECT_EQ(intPanelAttr(m, ui::Attr::Visible), 1);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(m, MPHASE_INITFREQ), 15);
    const double c = ui::ctrlDouble(m, MPHASE_ZERO);
    EXPECT_NEAR(c * 180 / std::numbers::pi, 37, 1) << "the constant the run found";
    EXPECT_NEAR(ui::ctrlDouble(m, MPHASE_A), std::numbers::pi / 100e6, 1e-20);
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(m, MPHASE_CCALC), c);

    auto recalculated = [&] {
        ui::callCtrlCallback(m, MPHASE_REDRAW, ui::EVENT_TIMER_TICK);
        return r.data[line];
    };
    ui::callCtrlCallback(m, MPHASE_RECAL, ui::EVENT_COMMIT);
    EXPECT_NEAR(r.data[line], peak, 0.02 * peak) << "the panel's terms are the run's phase";
    // Half a turn of the zero-order term from there turns the line over.
    ui::setCtrlVal(m, MPHASE_ZERO, c - std::numbers::pi);
    ui::callCtrlCallback(m, MPHASE_ZERO, ui::EVENT_VAL_CHANGED);
    EXPECT_NEAR(recalculated(), -peak, 0.02 * peak);
    ui::callCtrlCallback(m, MPHASE_APPLYPHASE, ui::EVENT_COMMIT);
    EXPECT_NEAR(recalculated(), peak, 0.02 * peak) << "Apply Solution keeps the solution";
    EXPECT_NEAR(r.phase_c, c, 1e-9);
}

// Whatever a slide step redraws first, every reader after it finds the whole spectrum (and the
// second slot's phase slope) exactly as a full recalculation with the panel's terms makes it.
TEST_F(ManualPhasePanels, EveryReaderAfterASlideStepSeesTheWholeRecalculation) {
    points = 1 << 18; // long enough to be calculated in parts
    phaseManually();
    const int m = MphasePanelHandle;
    SpectrumSlot& s = panels[phased_data];
    SpectrumSlot& d = panels[DispersionIndex];
    const SpectrumRecord& r = s.spectrum;
    const std::size_t n = static_cast<std::size_t>(r.point_count);
    // Zoomed on a quarter of the spectrum, the flip on: the shown range is a small part.
    s.x_unit = XUNIT_POINT;
    for (SpectrumSlot* z : {&s, &d}) {
        z->x_unit = XUNIT_POINT;
        z->shown_first = static_cast<double>(n / 2);
        z->shown_last = static_cast<double>(n / 2 + n / 8);
    }
    ui::setCtrlVal(m, MPHASE_FLIP, 1);
    ui::setCtrlVal(m, MPHASE_ZEROVAL, static_cast<int>(n / 3));
    auto expectWhole = [&](const char* reader, bool whole = true) {
        ManualPhaseTerms t;
        t.c = ui::ctrlDouble(m, MPHASE_ZERO);
        t.mode = ui::ctrlInt(m, MPHASE_MODE);
        t.b = ui::ctrlDouble(m, MPHASE_FIRST) * std::pow(10.0, ui::ctrlInt(m, MPHASE_EXP));
        t.a = ui::ctrlDouble(m, MPHASE_SECOND) * std::pow(10.0, ui::ctrlInt(m, MPHASE_EXP_2));
        t.reference = ui::ctrlInt(m, MPHASE_ZEROVAL);
        t.final_frequency = ui::ctrlDouble(m, MPHASE_FINALFREQ) * 1000;
        t.hzppt = r.bandwidth / static_cast<double>(n);
        t.delay_f = (ui::ctrlInt(m, MPHASE_DELAYF) != 0 ? 1.0 : 0.0) / r.bandwidth;
        std::vector<float> phased(n), slope(n);
        ApplyManualPhase(r.phase_re.data(), r.phase_im.data(), n, t, {0, n}, phased.data(), slope.data());
        NegateSamples(phased.data(), n);
        NegateSamples(slope.data(), n);
        if (!whole) {
            // The step drew the shown points; the first ones wait for the next frame or reader.
            EXPECT_TRUE(
                std::equal(phased.begin() + n / 2, phased.begin() + n / 2 + n / 8, r.data.begin() + n / 2));
            EXPECT_FALSE(std::equal(phased.begin(), phased.begin() + n / 4, r.data.begin()));
            return;
        }
        EXPECT_TRUE(std::equal(phased.begin(), phased.end(), r.data.begin())) << reader;
        EXPECT_TRUE(std::equal(slope.begin(), slope.end(), d.spectrum.data.begin())) << reader;
    };
    for (double c : {0.4, 0.45, 0.5}) {
        ui::setCtrlVal(m, MPHASE_ZERO, c);
        ui::callCtrlCallback(m, MPHASE_ZERO, ui::EVENT_VAL_CHANGED);
        ui::callCtrlCallback(m, MPHASE_REDRAW, ui::EVENT_TIMER_TICK);
    }
    expectWhole("after the step", false);
    ui::callCtrlCallback(m, MPHASE_REDRAW, ui::EVENT_TIMER_TICK);
    expectWhole("after the next frame's tick");
    ui::setCtrlVal(m, MPHASE_FIRST, 1.25);
    ui::callCtrlCallback(m, MPHASE_FIRST, ui::EVENT_VAL_CHANGED);
    ui::callCtrlCallback(m, MPHASE_REDRAW, ui::EVENT_TIMER_TICK);
    expectWhole("after the step", false);
    // Zooming out redraws the points the step did not show.
    s.shown_first = 0;
    s.shown_last = static_cast<double>(n - 1);
    Update_Display(phased_data);
    EXPECT_EQ(s.local_y_max, *std::max_element(r.data.begin(), r.data.end())) << "the plot drew the whole";
    expectWhole("after zooming out");
    s.shown_first = static_cast<double>(n / 2);
    s.shown_last = static_cast<double>(n / 2 + n / 8);
    ui::setCtrlVal(m, MPHASE_ZERO, -0.7);
    ui::callCtrlCallback(m, MPHASE_ZERO, ui::EVENT_VAL_CHANGED);
    ui::callCtrlCallback(m, MPHASE_REDRAW, ui::EVENT_TIMER_TICK);
    expectWhole("after the step", false);
    ui::callCtrlCallback(m, MPHASE_CLOSE_B, ui::EVENT_COMMIT);
    expectWhole("after closing the panel");
}

TEST_F(ManualPhasePanels, ZeroAndFlipBetweenCursorsOfAnMzPlot) {
    phaseManually();
    const int p = phased_data, d = DispersionIndex;
    SpectrumRecord& r = panels[p].spectrum;
    EXPECT_EQ(panels[p].x_unit, XUNIT_FREQUENCY_KHZ) << "the run leaves the spectrum in frequency";
    ShowSlotInMz(p);
    ShowSlotInMz(d);
    ASSERT_EQ(panels[p].x_unit, XUNIT_MZ);
    const std::size_t a = pointOf(30000), b = pointOf(20000);
    const float at20 = r.data[b], nearBefore = r.data[a - 200];
    // Cursors in m/z around the 30 kHz line only.
    const double mzHigh = SPt_tomass(static_cast<double>(a - 50), r),
                 mzLow = SPt_tomass(static_cast<double>(a + 50), r);
    ui::setGraphCursor(PlotPanelOf(p), PLOTPANEL_GRAPH, 1, mzHigh, 0);
    ui::setGraphCursor(PlotPanelOf(p), PLOTPANEL_GRAPH, 2, mzLow, 0);
    ui::callCtrlCallback(PhasePanelHandle, PHASE_ZEROSPEC, ui::EVENT_COMMIT);
    EXPECT_EQ(r.data[a], 0.0f) << "the line between the cursors is zeroed";
    EXPECT_EQ(r.data[a + 40], 0.0f);
    EXPECT_EQ(r.data[b], at20) << "the line outside them is kept";
    EXPECT_EQ(r.data[a - 200], nearBefore);
    // Both cursors beyond the data: a message, nothing changes.
    const std::vector<float> kept(r.data.begin(), r.data.end());
    ui::setGraphCursor(PlotPanelOf(p), PLOTPANEL_GRAPH, 1, -5, 0);
    ui::setGraphCursor(PlotPanelOf(p), PLOTPANEL_GRAPH, 2, -1, 0);
    ui::callCtrlCallback(PhasePanelHandle, PHASE_ZEROSPEC, ui::EVENT_COMMIT);
    EXPECT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), r.data.begin()));
    // Flip negates both slots.
    const float second = panels[d].spectrum.data[b];
    ui::callCtrlCallback(PhasePanelHandle, PHASE_FLIPDATA, ui::EVENT_COMMIT);
    EXPECT_EQ(r.data[b], -at20);
    EXPECT_EQ(panels[d].spectrum.data[b], -second);
}

TEST_F(ManualPhasePanels, PeakAndEveryPointOptimisationsAndApply) {
    phaseManually();
    const int o = PhaseoptPanelHandle;
    SpectrumRecord& r = panels[phased_data].spectrum;
    // Per-line batch without a peak list is refused.
    ui::setCtrlVal(o, PHASEOPT_ALLPOINTS, 0);
    ui::callCtrlCallback(o, PHASEOPT_BATCHCAL2, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->shown("Peaklist Error",
                              "There must be an active peaklist inorder to do batch processing. Exiting."));
    // Three lines: one angle each on GRAPH2.
    for (double f : x.lines) {
        PeakEntry e;
        e.apex = static_cast<double>(pointOf(f));
        r.peaks.push_back(e);
    }
    r.peak_count = 3;
    ui::setCtrlVal(o, PHASEOPT_SILENT, 0);
    ui::setCtrlVal(o, PHASEOPT_APPLYCLOSE, 0);
    ui::callCtrlCallback(o, PHASEOPT_BATCHCAL2, ui::EVENT_COMMIT);
    std::vector<double> fx, fy;
    ASSERT_EQ(ui::getPlotData(o, PHASEOPT_GRAPH2, ui::ctrlInt(o, PHASEOPT_GRAPH2HAN), fx, fy), 0);
    EXPECT_EQ(fx.size(), 3u);
    // Apply after a per-line run has no per-point phase to use.
    ui::callCtrlCallback(o, PHASEOPT_APPLYPHASE, ui::EVENT_COMMIT);
    EXPECT_EQ(popups->ofKind("message").size(), 2u);

    // Every point over the excited band, then Apply.
    setWindowBetween(x.high_freq, x.low_freq);
    ui::setCtrlVal(o, PHASEOPT_ALLPOINTS, 1);
    ui::setCtrlVal(o, PHASEOPT_APPLYCLOSE, 1);
    ui::setCtrlVal(o, PHASEOPT_VISUALIZE, 1);
    ui::callCtrlCallback(o, PHASEOPT_BATCHCAL2, ui::EVENT_COMMIT);
    EXPECT_EQ(popups->ofKind("message").size(), 2u) << "no new message";
    EXPECT_EQ(intPanelAttr(o, ui::Attr::Visible), 0) << "applied and closed";
    expectPositiveAbsorption(r);

    // A window outside the spectrum is refused with the phase left as it was.
    const std::vector<double> phase = r.phase;
    ui::setCtrlVal(o, PHASEOPT_BEGINMZ, 1); // above the highest frequency of the spectrum
    ui::setCtrlVal(o, PHASEOPT_ENDMZ, 2);
    ui::callCtrlCallback(o, PHASEOPT_BATCHCAL2, ui::EVENT_COMMIT);
    EXPECT_EQ(popups->ofKind("message").size(), 3u);
    EXPECT_EQ(r.phase, phase);
}

// After a phasing run has phased every line, the every-point optimisation over a window that
// holds two of the three lines, applied, rotates only that window: the line outside it (and
// every other point outside) keeps what both slots showed before, rather than turning into the
// unrotated real part.
TEST_F(ManualPhasePanels, ApplyChangesOnlyThePointsOfTheWindow) {
    agree();
    ASSERT_EQ(PhaseQuarnSingle(chirpFile(), 0, 1, 1), 1);
    ASSERT_EQ(ui::callCtrlCallback(PhasePanelHandle, PHASE_GO, ui::EVENT_COMMIT), 0);
    ASSERT_GE(DispersionIndex, 0);
    SpectrumRecord& r = panels[phased_data].spectrum;
    const SpectrumRecord& d = panels[DispersionIndex].spectrum;
    const std::size_t outside = pointOf(40000);
    const float line = r.data[outside];
    ASSERT_GT(line, 0.0f) << "the run phased the line outside the window";
    const std::vector<float> before(r.data.begin(), r.data.begin() + r.point_count);
    const std::vector<float> beforeSecond(d.data.begin(), d.data.begin() + d.point_count);

    OpenPhaseOptimisation();
    const int o = PhaseoptPanelHandle;
    setWindowBetween(15000, 35000);
    ui::setCtrlVal(o, PHASEOPT_ALLPOINTS, 1);
    ui::setCtrlVal(o, PHASEOPT_APPLYCLOSE, 1);
    ui::callCtrlCallback(o, PHASEOPT_BATCHCAL2, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->ofKind("message").empty());
    EXPECT_EQ(intPanelAttr(o, ui::Attr::Visible), 0) << "applied and closed";
    ASSERT_EQ(r.data.size(), before.size());

    EXPECT_EQ(r.data[outside], line);
    // The window's points, and the baseline window's edge beside them, may change; no other.
    const std::size_t lo = pointOf(15000) - 2, hi = pointOf(35000) + 2;
    std::size_t changed = 0, changedSecond = 0;
    for (std::size_t k = 0; k < before.size(); ++k) {
        if (k >= lo && k <= hi)
            continue;
        changed += r.data[k] != before[k];
        changedSecond += d.data[k] != beforeSecond[k];
    }
    EXPECT_EQ(changed, 0u);
    EXPECT_EQ(changedSecond, 0u);
    for (double f : {20000.0, 30000.0})
        EXPECT_GT(r.data[pointOf(f)], 0.5f * line) << f;
}

TEST_F(ManualPhasePanels, CrossCursorOptimizeAndFrames) {
    phaseManually();
    const int m = MphasePanelHandle, p = phased_data;
    SpectrumRecord& r = panels[p].spectrum;
    ShowSlotInMz(p);
    // The reference point from the cross cursor, converted from m/z.
    const std::size_t a = pointOf(30000);
    ui::setGraphCursor(PlotPanelOf(p), PLOTPANEL_GRAPH, 3, SPt_tomass(static_cast<double>(a) + 0.5, r), 0);
    ui::callCtrlCallback(m, MPHASE_GETLOCK, ui::EVENT_COMMIT);
    EXPECT_NEAR(ui::ctrlInt(m, MPHASE_ZEROVAL), static_cast<int>(a), 1);
    panels[p].x_unit = XUNIT_TIME_MS;
    EXPECT_EQ(GetCrossPosition(p), 0) << "a plot in time units gives 0";
    panels[p].x_unit = XUNIT_MZ;
    // Optimize leads to the optimisation panel with Apply dimmed.
    ui::hidePanel(PhaseoptPanelHandle);
    ui::callCtrlCallback(m, MPHASE_OPTIMIZE, ui::EVENT_COMMIT);
    EXPECT_EQ(intPanelAttr(m, ui::Attr::Visible), 0);
    const int o = PhaseoptPanelHandle;
    EXPECT_EQ(intPanelAttr(o, ui::Attr::Visible), 1);
    EXPECT_EQ(intCtrlAttr(o, PHASEOPT_APPLYPHASE, ui::Attr::Dimmed), 1);

    // An every-point run saving its frames: 51 steps run 10 coarse and 10 fine trials.
    setWindowBetween(x.high_freq, x.low_freq);
    ui::setCtrlVal(o, PHASEOPT_NUMSTEPS, 51);
    ui::callCtrlCallback(o, PHASEOPT_NUMSTEPS, ui::EVENT_COMMIT);
    ui::setCtrlVal(o, PHASEOPT_SAVEBMP, 1);
    ui::setCtrlVal(o, PHASEOPT_APPLYCLOSE, 0);
    const std::string base = (dir / "frame").string();
    popups->fileAnswers.push_back({2, base});
    ui::callCtrlCallback(o, PHASEOPT_BATCHCAL2, ui::EVENT_COMMIT);
    EXPECT_TRUE(std::filesystem::exists(base + "_0000.bmp"));
    EXPECT_TRUE(std::filesystem::exists(base + "_0019.bmp"));
    EXPECT_FALSE(std::filesystem::exists(base + "_0020.bmp"));
    EXPECT_EQ(intCtrlAttr(o, PHASEOPT_APPLYPHASE, ui::Attr::Dimmed), 0);
}

// A batch run replaces the phase found before it: an every-point result left unapplied is not
// applied by a later per-line run that finds nothing (no peak list), even with "Apply Phase and
// Close" ticked, and a spectrum phased afterwards starts from no phase found.
TEST_F(ManualPhasePanels, AFailedBatchAppliesNoPhaseFoundBeforeIt) {
    phaseManually();
    const int o = PhaseoptPanelHandle;
    SpectrumRecord& r = panels[phased_data].spectrum;
    setWindowBetween(x.high_freq, x.low_freq);
    ui::setCtrlVal(o, PHASEOPT_ALLPOINTS, 1);
    ui::setCtrlVal(o, PHASEOPT_APPLYCLOSE, 0);
    ui::callCtrlCallback(o, PHASEOPT_BATCHCAL2, ui::EVENT_COMMIT);
    ASSERT_TRUE(popups->ofKind("message").empty());
    const std::vector<float> shown(r.data.begin(), r.data.end());

    ui::setCtrlVal(o, PHASEOPT_ALLPOINTS, 0);
    ui::setCtrlVal(o, PHASEOPT_APPLYCLOSE, 1);
    ui::callCtrlCallback(o, PHASEOPT_BATCHCAL2, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->shown("Peaklist Error",
                              "There must be an active peaklist inorder to do batch processing. Exiting."));
    EXPECT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), r.data.begin())) << "the earlier phase was applied";
}

// The frequency of interest starts at the line under the cross cursor (inside the m/z window), in
// whatever unit the plot shows; Calculate on it makes Apply available, and Apply phases every
// line of the window and closes the panel.
TEST_F(ManualPhasePanels, CalculateOnTheCursorLineThenApplyAndClose) {
    phaseManually();
    const int m = MphasePanelHandle, o = PhaseoptPanelHandle, p = phased_data;
    SpectrumRecord& r = panels[p].spectrum;
    const double hz = r.bandwidth / r.point_count;
    const int plot = PlotPanelOf(p);
    setWindowBetween(x.high_freq, x.low_freq);
    // The cursor a few points beside the 30 kHz line, in kHz and then in m/z.
    const double beside = (static_cast<double>(pointOf(30000)) + 3) * hz;
    for (int unit : {XUNIT_FREQUENCY_KHZ, XUNIT_MZ}) {
        if (unit == XUNIT_MZ)
            ShowSlotInMz(p);
        ASSERT_EQ(panels[p].x_unit, unit);
        const double x = unit == XUNIT_MZ ? SPt_tomass(beside / hz, r) : beside / 1000;
        ui::setGraphCursor(plot, PLOTPANEL_GRAPH, 3, x, 0);
        ui::setCtrlVal(o, PHASEOPT_FREQ, 0.0);
        ui::callCtrlCallback(m, MPHASE_OPTIMIZE, ui::EVENT_COMMIT);
        EXPECT_NEAR(ui::ctrlDouble(o, PHASEOPT_FREQ), 30000, 1.5 * hz) << unit;
        EXPECT_EQ(intCtrlAttr(o, PHASEOPT_APPLYPHASE, ui::Attr::Dimmed), 1) << unit;
    }
    ui::setCtrlVal(o, PHASEOPT_APPLYCLOSE, 1);
    ui::callCtrlCallback(o, PHASEOPT_CALCULATE, ui::EVENT_COMMIT);
    EXPECT_EQ(intCtrlAttr(o, PHASEOPT_APPLYPHASE, ui::Attr::Dimmed), 0) << "a good Calculate can be applied";
    ui::callCtrlCallback(o, PHASEOPT_APPLYPHASE, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->ofKind("message").empty());
    EXPECT_EQ(intPanelAttr(o, ui::Attr::Visible), 0) << "applied and closed";
    expectPositiveAbsorption(r);
}

// Apply carries the line's angle over the m/z window from the line, so Calculate refuses a line
// outside the window (with the reason; nothing found, Apply stays dimmed) and takes one inside.
TEST_F(ManualPhasePanels, CalculateRefusesALineOutsideTheWindow) {
    phaseManually();
    const int o = PhaseoptPanelHandle;
    setWindowBetween(15000, 35000);
    ui::setCtrlVal(o, PHASEOPT_BESTPHASE, -5.0);
    ASSERT_EQ(intCtrlAttr(o, PHASEOPT_APPLYPHASE, ui::Attr::Dimmed), 1);
    ui::setCtrlVal(o, PHASEOPT_FREQ, 40000.0);
    ui::callCtrlCallback(o, PHASEOPT_CALCULATE, ui::EVENT_COMMIT);
    const auto messages = popups->ofKind("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Phase Optimization");
    EXPECT_NE(messages[0].text.find("outside the m/z window"), std::string::npos) << messages[0].text;
    EXPECT_EQ(ui::ctrlDouble(o, PHASEOPT_BESTPHASE), -5.0) << "no search";
    EXPECT_EQ(intCtrlAttr(o, PHASEOPT_APPLYPHASE, ui::Attr::Dimmed), 1);

    ui::setCtrlVal(o, PHASEOPT_FREQ, 30000.0);
    ui::callCtrlCallback(o, PHASEOPT_CALCULATE, ui::EVENT_COMMIT);
    EXPECT_EQ(popups->ofKind("message").size(), 1u) << "no new message";
    EXPECT_EQ(intCtrlAttr(o, PHASEOPT_APPLYPHASE, ui::Attr::Dimmed), 0);
}

// The frequency of interest is preset to a line the search takes: the cross cursor's line when
// it lies inside the m/z window, otherwise the window's tallest line (never one Calculate would
// refuse); with a window that holds no points it is left empty.
TEST_F(ManualPhasePanels, TheLineOfInterestIsPresetInsideTheWindow) {
    phaseManually();
    const int m = MphasePanelHandle, o = PhaseoptPanelHandle, p = phased_data;
    const SpectrumRecord& r = panels[p].spectrum;
    const double hz = r.bandwidth / r.point_count;
    setWindowBetween(25000, 45000);
    ASSERT_EQ(panels[p].x_unit, XUNIT_FREQUENCY_KHZ);
    const struct {
        double cursorHz;
        std::vector<double> lines; // the frequencies FREQ may take
    } cases[] = {
        {30000 + 3 * hz, {30000}},        // beside a line inside the window: that line
        {20000 + 3 * hz, {30000, 40000}}, // on a line outside it: the window's tallest
    };
    for (const auto& c : cases) {
        ui::setGraphCursor(PlotPanelOf(p), PLOTPANEL_GRAPH, 3, c.cursorHz / 1000, 0);
        ui::setCtrlVal(o, PHASEOPT_FREQ, 0.0);
        ui::callCtrlCallback(m, MPHASE_OPTIMIZE, ui::EVENT_COMMIT);
        const double f = ui::ctrlDouble(o, PHASEOPT_FREQ);
        EXPECT_TRUE(std::any_of(c.lines.begin(), c.lines.end(),
                                [&](double l) { return std::fabs(f - l) <= 1.5 * hz; }))
            << c.cursorHz << " gave " << f;
        ui::callCtrlCallback(o, PHASEOPT_CALCULATE, ui::EVENT_COMMIT);
        EXPECT_TRUE(popups->ofKind("message").empty()) << c.cursorHz;
        EXPECT_EQ(intCtrlAttr(o, PHASEOPT_APPLYPHASE, ui::Attr::Dimmed), 0) << c.cursorHz;
    }
    ui::setCtrlVal(o, PHASEOPT_BEGINMZ, 1); // above the highest frequency of the spectrum
    ui::setCtrlVal(o, PHASEOPT_ENDMZ, 2);
    ui::setCtrlVal(o, PHASEOPT_FREQ, 30000.0);
    ui::callCtrlCallback(m, MPHASE_OPTIMIZE, ui::EVENT_COMMIT);
    EXPECT_EQ(ui::ctrlDouble(o, PHASEOPT_FREQ), 0.0);
}

// Apply re-processes the rotated spectrum with every process mode of the PHASE panel, showing
// "Check Phasing" and "Time 2?" on the way; division and transfer function take the blank of
// the SED loader (amplitude 2, so both give 1/2 at the lines) and are refused, with the reason,
// without one; none of them is silent.
TEST_F(ManualPhasePanels, ApplyReprocessesWithEveryProcessMode) {
    testsupport::ChirpExperiment blankX = x;
    blankX.points = points;
    blankX.decay = points / (2 * blankX.bandwidth) / 12;
    blankX.amplitude = 2;
    const std::string blank = testsupport::writeChirpFile(dir / "blank.dat", blankX).string();
    struct Case {
        int process;
        bool sed;
        bool refused;
    };
    for (const Case c : {Case{1, false, false}, Case{2, false, false}, Case{3, true, false},
                         Case{4, true, false}, Case{3, false, true}, Case{4, false, true}}) {
        SCOPED_TRACE(::testing::Message() << "PROCESS " << c.process << (c.sed ? " SED" : ""));
        popups->records.clear();
        if (c.sed) {
            agree();
            popups->fileAnswers.push_back({1, chirpFile()});
            popups->fileAnswers.push_back({1, blank});
            menu(PARENTMENU_FILE_PHASE_DOUBLE);
            ui::setCtrlVal(PhasePanelHandle, PHASE_DISPERSION, 1);
            ui::callCtrlCallback(PhasePanelHandle, PHASE_GO, ui::EVENT_COMMIT);
            OpenPhaseOptimisation();
        } else {
            phaseManually();
        }
        ASSERT_GE(phased_data, 0);
        ASSERT_GE(DispersionIndex, 0);
        const int o = PhaseoptPanelHandle;
        SpectrumRecord& r = panels[phased_data].spectrum;
        const SpectrumRecord& d = panels[DispersionIndex].spectrum;
        const int n = r.point_count;
        setWindowBetween(x.high_freq, x.low_freq);
        ui::setCtrlVal(o, PHASEOPT_FREQ, 30000.0);
        ui::setCtrlVal(o, PHASEOPT_APPLYCLOSE, 0);
        ui::callCtrlCallback(o, PHASEOPT_CALCULATE, ui::EVENT_COMMIT);
        const double theta = ui::ctrlDouble(o, PHASEOPT_BESTPHASE);
        const std::size_t before = pointOf(30000); // the point that took theta
        const int ph = PhasePanelHandle;
        ui::setCtrlVal(ph, PHASE_APODFIRST, 0);
        // Division and transfer function unwindowed: zero-filled once, the even bins are the
        // old ones, where the blank's twice-as-tall lines give exactly 1/2.
        ui::setCtrlVal(ph, PHASE_APOD, c.sed ? 0 : 1);
        ui::setCtrlVal(ph, PHASE_FILLS, 1);
        ui::setCtrlVal(ph, PHASE_PROCESS, c.process);
        ui::callCtrlCallback(o, PHASEOPT_APPLYPHASE, ui::EVENT_COMMIT);
        const auto graphs = popups->ofKind("xygraph");
        ASSERT_FALSE(graphs.empty());
        EXPECT_EQ(graphs[0].title, "Check Phasing");
        if (c.refused) {
            EXPECT_EQ(graphs.size(), 1u);
            EXPECT_EQ(popups->ofKind("message").size(), 1u) << "said why, never silent";
            EXPECT_EQ(r.point_count, n) << "the rotated spectrum stays";
        } else {
            ASSERT_EQ(graphs.size(), 2u);
            EXPECT_EQ(graphs[1].title, "Time 2?");
            EXPECT_TRUE(popups->ofKind("message").empty());
            EXPECT_EQ(r.point_count, 2 * n) << "back to 2n, zero-filled once, transformed";
            EXPECT_EQ(d.point_count, r.point_count);
            EXPECT_EQ(r.domain, DOMAIN_FREQUENCY);
            const std::size_t line = pointOf(30000);
            const double rms = [&] {
                double sum = 0;
                for (std::size_t k = pointOf(x.low_freq); k < pointOf(x.high_freq); ++k)
                    sum += double(r.data[k]) * r.data[k];
                return std::sqrt(sum / double(pointOf(x.high_freq) - pointOf(x.low_freq)));
            }();
            switch (c.process) {
            case 1:
                EXPECT_EQ(panels[phased_data].x_unit, XUNIT_FREQUENCY_KHZ);
                EXPECT_EQ(panels[DispersionIndex].x_unit, XUNIT_FREQUENCY_KHZ);
                EXPECT_GT(r.data[line], 4 * rms) << "a magnitude line";
                break;
            case 2:
                EXPECT_GT(r.data[line], 4 * rms) << "an absorption line";
                break;
            // The line was rotated by the angle found for it: X e^{i theta} / 2X (the phased
            // samples are flattened as a baseline afterwards; the second slot's are not).
            case 3:
                EXPECT_NEAR(d.data[2 * before], 0.5 * std::sin(theta), 1e-3)
                    << "the quotient's imaginary part";
                break;
            case 4:
                EXPECT_NEAR(d.data[2 * before], std::remainder(theta, 2 * std::numbers::pi), 1e-3)
                    << "the transfer function's phase";
                break;
            }
            for (std::size_t k = 0; k < r.data.size(); ++k)
                ASSERT_TRUE(std::isfinite(r.data[k])) << k;
        }
        ui::callPanelCallback(PhasePanelHandle, ui::EVENT_CLOSE);
        for (SpectrumSlot& s : panels)
            if (s.in_use)
                CloseSlotCommand(static_cast<int>(&s - panels.data()));
    }
}

TEST_F(ManualPhasePanels, SeekerFindsTheDelayAndSavesThePhaseFile) {
    x.extra_point = false;
    phaseManually();
    ui::setCtrlVal(PhaseoptPanelHandle, PHASEOPT_PHASESEEK, 1);
    ui::callCtrlCallback(PhaseoptPanelHandle, PHASEOPT_PHASESEEK, ui::EVENT_COMMIT);
    const int s = PhaseseekPanelHandle;
    const SpectrumRecord& r = panels[phased_data].spectrum;
    const double step = 2e-3; // ms
    ui::setCtrlVal(s, PHASESEEK_LOWERSWEEP, x.sweep_rate);
    ui::setCtrlVal(s, PHASESEEK_UPPERSWEEP, x.sweep_rate);
    ui::setCtrlVal(s, PHASESEEK_SWEEPPTS, 1);
    ui::setCtrlVal(s, PHASESEEK_LOWERDELAY, x.delay * 1000 - 2.4 * step);
    ui::setCtrlVal(s, PHASESEEK_UPPERDELAY, x.delay * 1000 + 2.6 * step);
    ui::setCtrlVal(s, PHASESEEK_DELAYPTS, 5);
    ui::setCtrlVal(s, PHASESEEK_CENTERPOINT, static_cast<int>(pointOf(30000)));
    ui::setCtrlVal(s, PHASESEEK_LOWER, static_cast<int>(pointOf(12000)));
    ui::setCtrlVal(s, PHASESEEK_UPPER, static_cast<int>(pointOf(12000)));
    ui::setCtrlVal(s, PHASESEEK_INITFREQ, x.initial());
    ui::setCtrlVal(s, PHASESEEK_FINALFREQ, x.final_());
    ui::callCtrlCallback(s, PHASESEEK_GO, ui::EVENT_COMMIT);
    EXPECT_NEAR(ui::ctrlDouble(s, PHASESEEK_OPTDELAY), x.delay * 1000, step);
    EXPECT_GT(ui::ctrlDouble(s, PHASESEEK_MAXSCORE), 0);
    EXPECT_EQ(intCtrlAttr(s, PHASESEEK_SAVE, ui::Attr::Dimmed), 1);
    ui::callCtrlCallback(s, PHASESEEK_DISPLAY, ui::EVENT_COMMIT);
    EXPECT_EQ(intCtrlAttr(s, PHASESEEK_SAVE, ui::Attr::Dimmed), 0);
    ui::callCtrlCallback(s, PHASESEEK_SAVE, ui::EVENT_COMMIT);
    EXPECT_TRUE(std::filesystem::exists(r.path + ".phd")) << r.path;
    ui::callCtrlCallback(s, PHASESEEK_CANCEL, ui::EVENT_COMMIT);
    EXPECT_EQ(intPanelAttr(s, ui::Attr::Visible), 0);
}

TEST_F(ManualPhasePanels, ApplyWithApodisationAfterPhasingReprocessesTheRotatedSpectrum) {
    phaseManually();
    const int o = PhaseoptPanelHandle;
    SpectrumRecord& r = panels[phased_data].spectrum;
    const int n = r.point_count;
    setWindowBetween(x.high_freq, x.low_freq);
    ui::setCtrlVal(o, PHASEOPT_APPLYCLOSE, 1);
    ui::setCtrlVal(PhasePanelHandle, PHASE_APODFIRST, 0);
    ui::setCtrlVal(PhasePanelHandle, PHASE_APOD, 1);
    ui::setCtrlVal(PhasePanelHandle, PHASE_FILLS, 1);
    ui::callCtrlCallback(o, PHASEOPT_BATCHCAL2, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->ofKind("message").empty());
    EXPECT_EQ(r.point_count, 2 * n) << "back to the transient, zero-filled once, transformed";
    EXPECT_EQ(panels[DispersionIndex].spectrum.point_count, r.point_count);
    EXPECT_TRUE(r.phase.empty()) << "the phase is in the data now";
    expectPositiveAbsorption(r);
    // Nothing left to apply a second time.
    ui::callCtrlCallback(o, PHASEOPT_APPLYPHASE, ui::EVENT_COMMIT);
    EXPECT_EQ(popups->ofKind("message").size(), 1u);
}

TEST_F(ManualPhasePanels, PhaseManualOptimizeStoresTheConditionsAndRotatesTheSpectrum) {
    phaseManually();
    const int pm = PhasemanPanelHandle;
    SpectrumRecord& r = panels[phased_data].spectrum;
    ui::setCtrlVal(pm, PHASEMAN_INITFREQ, x.low_freq / 1000);
    ui::setCtrlVal(pm, PHASEMAN_FINALFREQ, x.high_freq / 1000);
    ui::setCtrlVal(pm, PHASEMAN_DELAY, x.delay * 1000);
    ui::setCtrlVal(pm, PHASEMAN_SWEEP, x.sweep_rate);
    ui::setCtrlVal(pm, PHASEMAN_MODE, 0);
    ui::setCtrlVal(pm, PHASEMAN_EXTIME, 0.0);
    ui::callCtrlCallback(pm, PHASEMAN_CALCULATE, ui::EVENT_COMMIT);
    EXPECT_TRUE(popups->shown("Phase Manual", "The excitation time must not be 0."));
    ui::setCtrlVal(pm, PHASEMAN_MODE, 1);
    ui::callCtrlCallback(pm, PHASEMAN_CALCULATE, ui::EVENT_COMMIT);
    EXPECT_NEAR(ui::ctrlDouble(pm, PHASEMAN_EXTIME), (x.high_freq - x.low_freq) / x.sweep_rate / 1000, 1e-9);
    const std::size_t k = pointOf(30000);
    const float before = r.data[k];
    ui::callCtrlCallback(pm, PHASEMAN_OPTIMIZE, ui::EVENT_COMMIT);
    EXPECT_EQ(r.sweep_rate, x.sweep_rate);
    EXPECT_EQ(r.initial_frequency, x.low_freq);
    EXPECT_EQ(r.final_frequency, x.high_freq);
    EXPECT_TRUE(r.phase.empty()) << "the array is released after the hook";
    EXPECT_NE(r.data[k], before) << "the spectrum is rotated by the stored model";
}

TEST_F(ManualPhasePanels, SeekerRefusesAWindowOutsideTheSpectrum) {
    phaseManually();
    ui::setCtrlVal(PhaseoptPanelHandle, PHASEOPT_PHASESEEK, 1);
    ui::callCtrlCallback(PhaseoptPanelHandle, PHASEOPT_PHASESEEK, ui::EVENT_COMMIT);
    const int s = PhaseseekPanelHandle;
    EXPECT_EQ(intPanelAttr(s, ui::Attr::Visible), 1);
    EXPECT_EQ(intPanelAttr(PhaseoptPanelHandle, ui::Attr::Visible), 0);
    ui::callCtrlCallback(s, PHASESEEK_GO, ui::EVENT_COMMIT); // default window of 2 million points
    EXPECT_TRUE(
        popups->shown("Phase Seeker", "The window around the center point lies outside the spectrum."));
    EXPECT_DOUBLE_EQ(ui::ctrlDouble(s, PHASESEEK_MAXSCORE), -1);
}

TEST_F(ManualPhasePanels, QuickAbsorptionPhaseOfTheCurrentTransient) {
    agree();
    popups->fileAnswers.push_back({1, chirpFile()});
    menu(PARENTMENU_FILE_OPEN_QUARN);
    const int slot = CurrentSlotIndex;
    ASSERT_GE(slot, 0);
    const int n = panels[slot].spectrum.point_count;
    menu(PARENTMENU_PROCESS_QUICKPHASE);
    EXPECT_TRUE(popups->ofKind("message").empty());
    EXPECT_EQ(panels[slot].spectrum.domain, DOMAIN_FREQUENCY_MZ) << "a spectrum shown against m/z";
    EXPECT_EQ(panels[slot].spectrum.point_count, n / 2);
    EXPECT_EQ(panels[slot].x_unit, XUNIT_MZ);
    // Again on the spectrum: refused, nothing changes.
    menu(PARENTMENU_PROCESS_QUICKPHASE);
    EXPECT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(panels[slot].spectrum.point_count, n / 2);
}

} // namespace
