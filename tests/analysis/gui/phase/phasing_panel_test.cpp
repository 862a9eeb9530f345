// The phasing as a user runs it: File > Phase Vantorix Data, the PHASE panel's Go, the result
// on the plot, Spectrum > Process Options and Process while phasing is on, and the failure for
// a transient without chirp parameters.
#include "analysis/gui/phase/manual_phase_panel.h"
#include "analysis/gui/phase/phase_loaders.h"
#include "analysis/gui/phase/phase_optimize_panel.h"
#include "analysis/gui/phase/phasing_callback.h"
#include "analysis/gui/shell/open_commands.h"
#include "analysis/gui/shell/shell_fixture.h"
#include "analysis/gui/workbench/plot_window.h"
#include "analysis/panels/phase/mphase.h"
#include "analysis/panels/phase/phase.h"
#include "analysis/panels/phase/phaseopt.h"
#include "analysis/panels/plotting/plotpanel.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/workbench/calibration/conversions.h"
#include "platform/ui/control_access.h"
#include "support/chirp_transient.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

class PhasingPanel : public StartedWorkbench {
protected:
    void TearDown() override {
        if (ui::isValidPanel(PhaseoptPanelHandle))
            ui::hidePanel(PhaseoptPanelHandle);
        if (ui::isValidPanel(PhasePanelHandle))
            ui::callPanelCallback(PhasePanelHandle, ui::EVENT_CLOSE);
        StartedWorkbench::TearDown();
    }
    std::string chirpFile(int points = 1 << 14, double constantDeg = 37) {
        testsupport::ChirpExperiment x;
        x.points = points;
        x.constant_deg = constantDeg;
        x.decay = x.points / (2 * x.bandwidth) / 12;
        return testsupport::writeChirpFile(dir / "chirp.dat", x).string();
    }
    std::string plotText(int slot, int control) {
        std::string s;
        ui::getCtrlString(panels[slot].plot_panel, control, s);
        return s;
    }
    // The degrees of the "C Term %i" text.
    int cTerm(int slot) {
        const std::string t = plotText(slot, PLOTPANEL_CTERM);
        EXPECT_EQ(t.rfind("C Term ", 0), 0u) << t;
        return t.size() > 7 ? std::atoi(t.c_str() + 7) : -999;
    }
};

TEST_F(PhasingPanel, SingleWithDispersionThenGoGivesTheAbsorptionSpectrum) {
    agree();
    ASSERT_EQ(PhaseQuarnSingle(chirpFile(), 0, 1, 1), 1);
    const int p = phased_data, d = DispersionIndex;
    ASSERT_GE(p, 0);
    ASSERT_GE(d, 0);
    EXPECT_EQ(panels[d].spectrum.path, "Dispersion Data");
    const int panel = PhasePanelHandle;
    EXPECT_EQ(intPanelAttr(panel, ui::Attr::Visible), 1);
    EXPECT_EQ(ui::ctrlInt(panel, PHASE_PROCESS), 2);
    EXPECT_EQ(ui::ctrlInt(panel, PHASE_DISPERSION), 1);

    ui::setCtrlVal(panel, PHASE_FILLS, 2);
    EXPECT_EQ(ui::callCtrlCallback(panel, PHASE_GO, ui::EVENT_COMMIT), 0);
    EXPECT_EQ(SedDataFlag, 1);
    EXPECT_EQ(CurrentSlotIndex, p);
    const SpectrumRecord& r = panels[p].spectrum;
    EXPECT_EQ(r.domain, DOMAIN_FREQUENCY) << "a spectrum shown against frequency";
    EXPECT_EQ(r.point_count, 1 << 15) << "16384 points zero-filled twice, halved by the transform";
    EXPECT_EQ(r.phased_count, r.point_count);
    EXPECT_EQ(r.sed, 1);
    EXPECT_EQ(panels[p].x_unit, XUNIT_FREQUENCY_KHZ);
    EXPECT_EQ(panels[d].spectrum.point_count, r.point_count);
    EXPECT_NEAR(cTerm(p), 37, 1) << "the injected constant";
    EXPECT_EQ(plotText(p, PLOTPANEL_ATERM), "A 100.000000");
    EXPECT_EQ(plotText(p, PLOTPANEL_B), "B 0.000100");
    EXPECT_EQ(plotText(p, PLOTPANEL_SCORE).rfind("PhaseScore ", 0), 0u);
    EXPECT_EQ(intCtrlAttr(panels[p].plot_panel, PLOTPANEL_SCORE, ui::Attr::Visible), 1);
    EXPECT_EQ(intPanelAttr(panel, ui::Attr::Visible), 0) << "CLOSE ticked";
    // The 30 kHz line is positive in the absorption.
    const double hz = r.bandwidth / r.point_count;
    EXPECT_GT(r.data[static_cast<std::size_t>(std::lround(30000 / hz))], 0.0f);
    EXPECT_TRUE(popups->ofKind("message").empty());

    // Process Options shows the phasing panel while phasing is on.
    menu(PARENTMENU_PROCESS_OPTIONS);
    EXPECT_EQ(intPanelAttr(panel, ui::Attr::Visible), 1);
    // Closing the panel ends phasing and forgets the slots.
    ui::callPanelCallback(panel, ui::EVENT_CLOSE);
    EXPECT_EQ(SedDataFlag, 0);
    EXPECT_EQ(phased_data, -1);
    EXPECT_EQ(DispersionIndex, -1);
}

// The run leaves both records in frequency; only TEST or "Zoom to Excite Conditions" shows
// them against m/z, zoomed to the excited range.
TEST_F(PhasingPanel, TheRunEndsInFrequencyUnlessAZoomIsAsked) {
    agree();
    struct Case {
        const char* name;
        int process, test, excite;
        int domain, unit;
        bool zoomed;
    };
    const Case cases[] = {
        {"absorption", 2, 0, 0, DOMAIN_FREQUENCY, XUNIT_FREQUENCY_KHZ, false},
        {"magnitude", 1, 0, 0, DOMAIN_FREQUENCY, XUNIT_FREQUENCY_KHZ, false},
        {"TEST", 2, 1, 0, DOMAIN_FREQUENCY_MZ, XUNIT_MZ, true},
        {"Zoom to Excite Conditions", 2, 0, 1, DOMAIN_FREQUENCY_MZ, XUNIT_MZ, true},
    };
    const std::string file = chirpFile();
    for (const Case& c : cases) {
        ASSERT_EQ(PhaseQuarnSingle(file, 0, 1, 1), 1) << c.name;
        const int p = phased_data, d = DispersionIndex;
        const int panel = PhasePanelHandle;
        ui::setCtrlVal(panel, PHASE_PROCESS, c.process);
        ui::setCtrlVal(panel, PHASE_TEST, c.test);
        ui::setCtrlVal(panel, PHASE_PROCESSEXCITE, c.excite);
        ui::callCtrlCallback(panel, PHASE_GO, ui::EVENT_COMMIT);
        for (int slot : {p, d}) {
            const SpectrumSlot& s = panels[slot];
            EXPECT_EQ(s.spectrum.domain, c.domain) << c.name << " slot " << slot;
            EXPECT_EQ(s.x_unit, c.unit) << c.name << " slot " << slot;
            // The excited band, 10 to 50 kHz, is 40 % of the spectrum.
            const double shown = std::fabs(s.shown_last - s.shown_first) / s.spectrum.point_count;
            if (c.zoomed)
                EXPECT_NEAR(shown, 0.4, 0.02) << c.name;
            else
                EXPECT_GT(shown, 0.95) << c.name;
        }
        ui::setCtrlVal(panel, PHASE_TEST, 0);
        ui::setCtrlVal(panel, PHASE_PROCESSEXCITE, 0);
        ui::callPanelCallback(panel, ui::EVENT_CLOSE);
        CloseSlotCommand(p);
        CloseSlotCommand(d);
    }
    EXPECT_TRUE(popups->ofKind("message").empty());
}

TEST_F(PhasingPanel, ProcessRepeatsThePhasingAndClosingASlotForgetsIt) {
    agree();
    ASSERT_EQ(PhaseQuarnSingle(chirpFile(), 1, 1, 0), 1);
    EXPECT_EQ(intPanelAttr(PhasePanelHandle, ui::Attr::Visible), 0) << "kept hidden";
    EXPECT_EQ(DispersionIndex, -1);
    const int p = phased_data;
    menu(PARENTMENU_PROCESS_GO); // the current slot is the phased transient
    EXPECT_NE(panels[p].spectrum.domain, DOMAIN_TRANSIENT);
    EXPECT_NEAR(cTerm(p), 37, 1);
    CloseSlotCommand(p);
    EXPECT_EQ(phased_data, -1);
    ui::callCtrlCallback(PhasePanelHandle, PHASE_GO, ui::EVENT_COMMIT);
    EXPECT_EQ(popups->ofKind("message").size(), 1u) << "no run without a phased slot";
}

TEST_F(PhasingPanel, MissingChirpParametersCloseBothSlots) {
    agree();
    const std::string plain = quarnFile("plain.dat", 1024);
    ASSERT_EQ(PhaseQuarnSingle(plain, 0, 1, 1), 1);
    EXPECT_EQ(ui::callCtrlCallback(PhasePanelHandle, PHASE_GO, ui::EVENT_COMMIT), -15);
    EXPECT_TRUE(popups->shown("Insufficient information to phase data.",
                              "Phasing can not continue with current information. Exiting."));
    EXPECT_EQ(SedDataFlag, 0);
    for (const auto& s : panels)
        EXPECT_EQ(s.in_use, 0);
}

TEST_F(PhasingPanel, ViewPhasePanelTakesTheCurrentTransient) {
    agree();
    popups->fileAnswers.push_back({1, chirpFile()});
    menu(PARENTMENU_FILE_OPEN_QUARN);
    ASSERT_EQ(CurrentSlotIndex, 0);
    menu(PARENTMENU_VIEW_PHASE);
    EXPECT_EQ(phased_data, 0);
    EXPECT_EQ(intPanelAttr(PhasePanelHandle, ui::Attr::Visible), 1);
    ui::setCtrlVal(PhasePanelHandle, PHASE_DISPERSION, 1);
    ui::callCtrlCallback(PhasePanelHandle, PHASE_GO, ui::EVENT_COMMIT);
    EXPECT_EQ(panels[0].spectrum.domain, DOMAIN_TRANSIENT) << "no second slot: refused, nothing changed";
    EXPECT_EQ(popups->ofKind("message").size(), 1u);
    ui::setCtrlVal(PhasePanelHandle, PHASE_DISPERSION, 0);
    ui::callCtrlCallback(PhasePanelHandle, PHASE_GO2, ui::EVENT_COMMIT);
    EXPECT_NE(panels[0].spectrum.domain, DOMAIN_TRANSIENT);
    EXPECT_EQ(SedDataFlag, 1);
}

TEST_F(PhasingPanel, TheTwoGoButtonsSayWhatTheyDoAndReturnPressesGo) {
    agree();
    ASSERT_EQ(PhaseQuarnSingle(chirpFile(), 0, 1, 0), 1);
    const int panel = PhasePanelHandle, p = phased_data;
    auto* go = qobject_cast<QPushButton*>(ui::detail::controlWidget(panel, PHASE_GO));
    auto* go2 = qobject_cast<QPushButton*>(ui::detail::controlWidget(panel, PHASE_GO2));
    ASSERT_TRUE(go && go2);
    EXPECT_NE(go->text(), go2->text()) << "a person must tell them apart";
    EXPECT_TRUE(go->text().contains("with the extra point")) << go->text().toStdString();
    EXPECT_TRUE(go2->text().contains("without the extra point")) << go2->text().toStdString();
    EXPECT_FALSE(go->toolTip().isEmpty());
    EXPECT_FALSE(go2->toolTip().isEmpty());
    EXPECT_TRUE(go->isDefault());
    EXPECT_FALSE(go2->isDefault());

    // Return on the panel presses the default button: the file recorded with the extra point
    // gives its constant.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(ui::detail::panelWidget(panel), &press);
    EXPECT_NEAR(cTerm(p), 37, 1);
    // The other button leaves out the one sample period of the delay: 360 degrees x f / 100 kHz
    // more, 108 at the centre of the window.
    ASSERT_EQ(ui::callCtrlCallback(panel, PHASE_GO2, ui::EVENT_COMMIT), 0);
    EXPECT_NEAR(cTerm(p), 37 + 108, 3);
    EXPECT_TRUE(popups->ofKind("message").empty());
}

// Complex division (both entries) and the transfer function divide by a second file's spectrum:
// on a file opened alone they say so and the plot keeps the absorption it shows; with the second
// file (SED, "Display Dispersion Data") the transfer function draws its own result.
TEST_F(PhasingPanel, DivisionAndTransferFunctionSayWhenTheyCannotRun) {
    agree();
    ASSERT_EQ(PhaseQuarnSingle(chirpFile(), 0, 1, 0), 1);
    const int panel = PhasePanelHandle, p = phased_data;
    ASSERT_EQ(ui::callCtrlCallback(panel, PHASE_GO, ui::EVENT_COMMIT), 0);
    const std::vector<float> shown(panels[p].spectrum.data.begin(), panels[p].spectrum.data.end());
    for (int index : {3, 4, 5}) {
        SCOPED_TRACE(::testing::Message() << "PROCESS entry " << index);
        popups->records.clear();
        ui::setCtrlIndex(panel, PHASE_PROCESS, index);
        EXPECT_EQ(ui::callCtrlCallback(panel, PHASE_GO, ui::EVENT_COMMIT), 0);
        const auto messages = popups->ofKind("message");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, "Operator Error");
        EXPECT_NE(
            messages[0].text.find(index == 5 ? "\"FFT - Transfer Function\"" : "\"FFT - Complex Division\""),
            std::string::npos)
            << messages[0].text;
        EXPECT_NE(messages[0].text.find("\"Display Dispersion Data\""), std::string::npos);
        const SpectrumRecord& r = panels[p].spectrum;
        EXPECT_EQ(r.domain, DOMAIN_FREQUENCY);
        EXPECT_TRUE(std::equal(shown.begin(), shown.end(), r.data.begin(), r.data.end()))
            << "nothing new drawn";
        EXPECT_NEAR(cTerm(p), 37, 1);
    }

    // Data and stimulus: the stimulus's lines are twice as tall, so the magnitude is 1/2 there.
    ui::callPanelCallback(panel, ui::EVENT_CLOSE);
    for (const SpectrumSlot& s : panels)
        if (s.in_use)
            CloseSlotCommand(static_cast<int>(&s - panels.data()));
    popups->records.clear();
    testsupport::ChirpExperiment stimulus;
    stimulus.points = 1 << 14;
    stimulus.decay = stimulus.points / (2 * stimulus.bandwidth) / 12;
    stimulus.amplitude = 2;
    popups->fileAnswers.push_back({1, chirpFile()});
    popups->fileAnswers.push_back({1, testsupport::writeChirpFile(dir / "stimulus.dat", stimulus).string()});
    menu(PARENTMENU_FILE_PHASE_DOUBLE);
    ASSERT_GE(phased_data, 0);
    ASSERT_GE(DispersionIndex, 0);
    ui::setCtrlVal(panel, PHASE_DISPERSION, 1);
    ui::setCtrlIndex(panel, PHASE_PROCESS, 5);
    EXPECT_EQ(ui::callCtrlCallback(panel, PHASE_GO, ui::EVENT_COMMIT), 0);
    EXPECT_TRUE(popups->ofKind("message").empty());
    const SpectrumRecord& r = panels[phased_data].spectrum;
    EXPECT_EQ(r.domain, DOMAIN_FREQUENCY);
    EXPECT_EQ(panels[phased_data].x_unit, XUNIT_FREQUENCY_KHZ);
    const std::size_t line = static_cast<std::size_t>(std::lround(30000 / (r.bandwidth / r.point_count)));
    EXPECT_NEAR(r.data[line], 0.5, 1e-3) << "the transfer function's magnitude";
    EXPECT_NEAR(panels[DispersionIndex].spectrum.data[line], 0.0, 1e-3) << "and its phase";
}

TEST_F(PhasingPanel, ASecondGoPhasesTheLoadedTransientAgainWithTheNewSettings) {
    agree();
    ASSERT_EQ(PhaseQuarnSingle(chirpFile(), 0, 1, 1), 1);
    const int panel = PhasePanelHandle, p = phased_data, d = DispersionIndex;
    ASSERT_EQ(ui::callCtrlCallback(panel, PHASE_GO, ui::EVENT_COMMIT), 0);
    EXPECT_EQ(panels[p].spectrum.point_count, 1 << 13);
    EXPECT_NEAR(cTerm(p), 37, 1);

    ui::setCtrlVal(panel, PHASE_FILLS, 2);
    ASSERT_EQ(ui::callCtrlCallback(panel, PHASE_GO, ui::EVENT_COMMIT), 0);
    EXPECT_TRUE(popups->ofKind("message").empty()) << "no refusal";
    EXPECT_EQ(phased_data, p) << "the result replaced in the same slots";
    EXPECT_EQ(DispersionIndex, d);
    EXPECT_EQ(panels[p].spectrum.point_count, 1 << 15) << "the transient zero-filled twice, not the spectrum";
    EXPECT_EQ(panels[d].spectrum.point_count, 1 << 15);
    EXPECT_EQ(panels[p].spectrum.zero_fills, 2);
    EXPECT_NEAR(cTerm(p), 37, 1);

    // A transient loaded afresh into the slot is the one phased, not the kept one.
    CloseSlotCommand(d);
    CloseSlotCommand(p);
    ASSERT_EQ(PhaseQuarnSingle(chirpFile(1 << 13), 0, 1, 0), 1);
    ASSERT_EQ(phased_data, p);
    ui::setCtrlVal(panel, PHASE_FILLS, 0);
    ASSERT_EQ(ui::callCtrlCallback(panel, PHASE_GO, ui::EVENT_COMMIT), 0);
    EXPECT_EQ(panels[p].spectrum.point_count, 1 << 12);
}

} // namespace

// The texts under the phased plot describe the spectrum it shows: after the optimisation's
// every-point Apply they give the scores of the absorption drawn over the window it was applied
// to and no constant (each point turned by its own angle has none: the run's no longer holds),
// and a later magnitude run, which draws no absorption, hides them.
TEST_F(PhasingPanel, PlotTextsFollowApplyAndAMagnitudeRun) {
    agree();
    ASSERT_EQ(PhaseQuarnSingle(chirpFile(), 0, 1, 1), 1);
    const int p = phased_data, panel = PhasePanelHandle;
    ui::setCtrlVal(panel, PHASE_APODFIRST, 1); // Apply then only rotates and flattens
    ui::callCtrlCallback(panel, PHASE_GO, ui::EVENT_COMMIT);
    const std::string runScore = plotText(p, PLOTPANEL_SCORE);
    const int runConstant = cTerm(p);
    EXPECT_NEAR(runConstant, 37, 1);

    OpenPhaseOptimisation();
    const int o = PhaseoptPanelHandle;
    const SpectrumRecord& r = panels[p].spectrum;
    const double hz = r.bandwidth / r.point_count;
    const double mzA = SPt_tomass(std::round(12000 / hz), r), mzB = SPt_tomass(std::round(48000 / hz), r);
    const int begin = static_cast<int>(std::ceil(std::min(mzA, mzB)));
    const int end = static_cast<int>(std::floor(std::max(mzA, mzB)));
    ui::setCtrlVal(o, PHASEOPT_BEGINMZ, begin);
    ui::setCtrlVal(o, PHASEOPT_ENDMZ, end);
    ui::setCtrlVal(o, PHASEOPT_ALLPOINTS, 1);
    ui::setCtrlVal(o, PHASEOPT_APPLYCLOSE, 1);
    ui::callCtrlCallback(o, PHASEOPT_BATCHCAL2, ui::EVENT_COMMIT);
    ASSERT_TRUE(popups->ofKind("message").empty());

    EXPECT_EQ(intCtrlAttr(PlotPanelOf(p), PLOTPANEL_CTERM, ui::Attr::Visible), 0);
    EXPECT_EQ(intCtrlAttr(PlotPanelOf(p), PLOTPANEL_SCORE, ui::Attr::Visible), 1);
    EXPECT_EQ(plotText(p, PLOTPANEL_ATERM), "A 100.000000");
    // The positive energy of the absorption drawn over the window, above 5 % of its largest
    // magnitude.
    const auto lo = static_cast<std::size_t>(std::floor(One_mass_topt(end, r)));
    const auto hi = static_cast<std::size_t>(std::floor(One_mass_topt(begin, r)));
    double largest = 0, positive = 0;
    for (std::size_t k = lo; k <= hi; ++k)
        largest = std::max(largest, std::hypot(double(r.phase_re[k]), double(r.phase_im[k])));
    for (std::size_t k = lo; k <= hi; ++k)
        if (r.data[k] > 0.05 * largest)
            positive += double(r.data[k]) * r.data[k];
    const std::string score = plotText(p, PLOTPANEL_SCORE);
    ASSERT_EQ(score.rfind("PhaseScore ", 0), 0u) << score;
    EXPECT_NE(score, runScore);
    EXPECT_NEAR(std::atof(score.c_str() + 11), positive, 1e-4 * positive);

    ui::setCtrlVal(panel, PHASE_PROCESS, 1);
    ui::callCtrlCallback(panel, PHASE_GO, ui::EVENT_COMMIT);
    for (int c : {PLOTPANEL_SCORE, PLOTPANEL_CTERM, PLOTPANEL_DROP, PLOTPANEL_ATERM, PLOTPANEL_B})
        EXPECT_EQ(intCtrlAttr(PlotPanelOf(p), c, ui::Attr::Visible), 0) << c;
}

// The way a user reaches the optimisation: the PHASE panel's "Manual Phasing...", the manual
// panel's Optimize, then Calculate on the line of interest. With "Apply Phase and Close Panel on
// Completion" ticked (as the panel opens) Calculate applies the line's angle and closes the
// panel; unticked, "Apply Phase" does it. Either way the line's angle is the whole phase of that
// line, no constant of the chirp model: on a file made at 0 degrees the plot must not read it
// as the "C Term".
TEST_F(PhasingPanel, CalculateAppliesTheLineAngleWithApplyAndCloseAndShowsNoConstant) {
    agree();
    const std::string file = chirpFile(1 << 14, 0);
    for (const bool applyAndClose : {true, false}) {
        SCOPED_TRACE(applyAndClose ? "Apply and Close ticked" : "Apply Phase pressed");
        ASSERT_EQ(PhaseQuarnSingle(file, 0, 1, 1), 1);
        const int p = phased_data, panel = PhasePanelHandle;
        ui::setCtrlVal(panel, PHASE_APODFIRST, 1); // Apply then only rotates and flattens
        ui::callCtrlCallback(panel, PHASE_GO, ui::EVENT_COMMIT);
        EXPECT_NEAR(cTerm(p), 0, 1) << "the run reads the file's constant";

        ui::callCtrlCallback(panel, PHASE_MANUALPANEL, ui::EVENT_COMMIT);
        ASSERT_EQ(intPanelAttr(MphasePanel(), ui::Attr::Visible), 1);
        ui::callCtrlCallback(MphasePanel(), MPHASE_OPTIMIZE, ui::EVENT_COMMIT);
        const int o = PhaseoptPanelHandle;
        ASSERT_EQ(intPanelAttr(o, ui::Attr::Visible), 1);
        if (applyAndClose)
            EXPECT_EQ(ui::ctrlInt(o, PHASEOPT_APPLYCLOSE), 1) << "ticked as the panel opens";
        ui::setCtrlVal(o, PHASEOPT_APPLYCLOSE, applyAndClose ? 1 : 0);
        const SpectrumRecord& r = panels[p].spectrum;
        const double hz = r.bandwidth / r.point_count;
        const double mzA = SPt_tomass(std::round(12000 / hz), r), mzB = SPt_tomass(std::round(48000 / hz), r);
        ui::setCtrlVal(o, PHASEOPT_BEGINMZ, static_cast<int>(std::ceil(std::min(mzA, mzB))));
        ui::setCtrlVal(o, PHASEOPT_ENDMZ, static_cast<int>(std::floor(std::max(mzA, mzB))));
        ui::setCtrlVal(o, PHASEOPT_FREQ, 30000.0);
        const std::vector<float> before(r.data.begin(), r.data.end());

        ui::callCtrlCallback(o, PHASEOPT_CALCULATE, ui::EVENT_COMMIT);
        ASSERT_TRUE(popups->ofKind("message").empty()) << popups->ofKind("message").front().text;
        EXPECT_EQ(intPanelAttr(o, ui::Attr::Visible), applyAndClose ? 0 : 1);
        EXPECT_EQ(r.data == before, !applyAndClose) << "Calculate applies only with Apply and Close";
        if (!applyAndClose) {
            ui::callCtrlCallback(o, PHASEOPT_APPLYPHASE, ui::EVENT_COMMIT);
            EXPECT_NE(r.data, before);
        }
        EXPECT_EQ(intCtrlAttr(PlotPanelOf(p), PLOTPANEL_CTERM, ui::Attr::Visible), 0)
            << plotText(p, PLOTPANEL_CTERM);
        EXPECT_EQ(intCtrlAttr(PlotPanelOf(p), PLOTPANEL_SCORE, ui::Attr::Visible), 1);
        // The 30 kHz line stays positive in the absorption applied.
        EXPECT_GT(r.data[static_cast<std::size_t>(std::lround(30000 / hz))], 0.0f);
        const int d = DispersionIndex;
        ui::hidePanel(MphasePanel());
        ui::callPanelCallback(panel, ui::EVENT_CLOSE);
        CloseSlotCommand(d);
        CloseSlotCommand(p);
    }
}
