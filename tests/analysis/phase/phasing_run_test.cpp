// The phasing run's other paths: the batch stop, the magnitude and complex-division transforms,
// the inverse path, manual phasing, prompts, the phase-scores table, the stored block's fixed
// variant and the background subtraction.
#include "analysis/data/quarn_reader.h"
#include "analysis/phase/phasing_run.h"
#include "platform/runtime/popups.h"
#include "support/chirp_transient.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

using namespace testsupport;

namespace {

// Each test gets a fresh scratch folder, a scripted popup responder that records popups and
// supplies queued prompt answers, and a chirp experiment. The slot named phased is always the
// first slot given to RunPhasing. The slot named second is the divisor for division and transfer,
// and the background for SubtractFile.
class PhasingRun : public ::testing::Test {
protected:
    ScratchDir dir;
    ui::ScopedScriptedResponder popups;
    ChirpExperiment x;
    SpectrumSlot phased, second;

    void SetUp() override {
        // 4096 points at 100 kHz bandwidth. Two hundred points span 0.001 s, so points / (2 *
        // bandwidth) is the record's duration, and the decay is set to a sixth of it.
        x.points = 1 << 12;
        x.bandwidth = 100000;
        x.decay = x.points / (2 * x.bandwidth) / 6;
    }
    // Calling this again with the same name reloads an unprocessed transient, which later steps of
    // a test rely on. An ASSERT inside this void helper ends only the helper, not the test.
    void open(SpectrumSlot& slot, const std::string& name = "c.dat") {
        ASSERT_EQ(openChirpInSlot(dir / name, x, slot), 0);
    }
    // True only when every sample is finite; an empty record counts as finite.
    bool finite(const SpectrumRecord& r) {
        for (float v : r.data)
            if (!std::isfinite(v))
                return false;
        return true;
    }
};

TEST_F(PhasingRun, BatchMagnitudeAndNoTransform) {
    open(phased);
    PhasingSettings s;
    // With no process the run succeeds and the slot stays a transient.
    s.process = PHASE_PROCESS_NONE;
    PhasingOutcome o = RunPhasing(s, {&phased});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(phased.spectrum.domain, DOMAIN_TRANSIENT);

    s.process = PHASE_PROCESS_ABSORPTION;
    // In batch mode an absorption run returns 1 instead of 0 and halves the point count, from 4096
    // to 2048.
    s.batch = true;
    o = RunPhasing(s, {&phased});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(phased.spectrum.point_count, x.points / 2);
    EXPECT_EQ(phased.spectrum.data[5], phased.spectrum.phase_re[5]) << "the real part meanwhile";
    EXPECT_FALSE(o.texts);

    // The previous run left frequency data in the slot, so the transient is reloaded.
    open(phased);
    // Fresh settings drop the batch flag set above.
    s = PhasingSettings{};
    s.process = PHASE_PROCESS_MAGNITUDE;
    o = RunPhasing(s, {&phased});
    EXPECT_TRUE(o.magnitude);
    EXPECT_EQ(phased.spectrum.domain, DOMAIN_FREQUENCY);
    EXPECT_FALSE(o.texts);
}

TEST_F(PhasingRun, ComplexDivisionNeverFormsNonFiniteValues) {
    open(phased);
    open(second);
    PhasingSettings s;
    s.process = PHASE_PROCESS_DIVISION;
    s.dispersion = true;
    PhasingOutcome o = RunPhasing(s, {&phased, &second});
    ASSERT_EQ(o.status, 0);
    // A file divided by itself: 1 wherever the divisor is not zero, imaginary part 0.
    const std::size_t k = static_cast<std::size_t>(30000 / (x.bandwidth / phased.spectrum.point_count));
    EXPECT_NEAR(phased.spectrum.data[k], 1.0f, 1e-5);
    EXPECT_NEAR(second.spectrum.data[k], 0.0f, 1e-5);
    // The check covers every bin, including any where the divisor is zero.
    EXPECT_TRUE(finite(phased.spectrum));
}

// The transfer function of a file over itself: magnitude 1 and phase 0 wherever the stimulus
// has energy, shown against frequency; both slots keep their complex spectra for Apply.
TEST_F(PhasingRun, TransferFunctionDrawsItsMagnitudeAndPhase) {
    open(phased);
    open(second);
    PhasingSettings s;
    s.process = PHASE_PROCESS_TRANSFER;
    s.dispersion = true;
    const PhasingOutcome o = RunPhasing(s, {&phased, &second});
    ASSERT_EQ(o.status, 0);
    // Transfer sets both flags, so the display shows magnitude rather than text.
    EXPECT_TRUE(o.transformed && o.magnitude);
    EXPECT_FALSE(o.texts);
    const SpectrumRecord& r = phased.spectrum;
    EXPECT_EQ(r.point_count, x.points / 2);
    EXPECT_EQ(second.spectrum.point_count, x.points / 2);
    EXPECT_EQ(r.domain, DOMAIN_FREQUENCY);
    // Both slots keep point_count / 2 complex values.
    EXPECT_EQ(r.phase_re.size(), static_cast<std::size_t>(x.points / 2));
    EXPECT_EQ(second.spectrum.phase_re.size(), static_cast<std::size_t>(x.points / 2));
    const std::size_t k = static_cast<std::size_t>(30000 / (x.bandwidth / r.point_count));
    EXPECT_NEAR(r.data[k], 1.0f, 1e-5);
    EXPECT_NEAR(second.spectrum.data[k], 0.0f, 1e-5);
}

// Division and transfer function divide by the second slot's spectrum: without it taking part,
// or with a transient of another length, the run says why and leaves the transients untouched.
TEST_F(PhasingRun, DivisionAndTransferRefuseWithoutASecondSpectrum) {
    for (int process : {PHASE_PROCESS_DIVISION, PHASE_PROCESS_TRANSFER}) {
        // Case 0 passes a second slot but leaves dispersion off; case 1 asks for dispersion with
        // only one slot; case 2 gives the second slot a transient half as long.
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(::testing::Message() << "PROCESS " << process << ", case " << c);
            // Case 2 shrank the point count, so it is reset before each case.
            x.points = 1 << 12;
            open(phased);
            if (c == 2)
                x.points = 1 << 11;
            open(second);
            const SpectrumRecord before = phased.spectrum;
            PhasingSettings s;
            s.process = process;
            s.dispersion = c != 0;
            // Apodisation and zero-fill are requested so that the unchanged data checked below
            // shows the refusal came before any of them.
            s.apod_first = true;
            s.fills = 1;
            const PhasingOutcome o = c == 1 ? RunPhasing(s, {&phased}) : RunPhasing(s, {&phased, &second});
            EXPECT_EQ(o.status, -1);
            ASSERT_EQ(o.report.messages.size(), 1u);
            const std::string& text = o.report.messages[0].text;
            const char* reason = c == 0 ? "none takes part" : c == 1 ? "needs a second slot" : "same length";
            EXPECT_NE(text.find(reason), std::string::npos) << text;
            EXPECT_FALSE(o.transformed);
            EXPECT_EQ(phased.spectrum.domain, DOMAIN_TRANSIENT);
            EXPECT_EQ(phased.spectrum.point_count, before.point_count);
            EXPECT_TRUE(phased.spectrum.data == before.data) << "nothing processed";
            if (c != 1) { // (a ticked box without a second slot has its own message)
                // The standalone check returns the exact text the run reported.
                EXPECT_EQ(ProcessModeRefusal(s, phased.spectrum, &second.spectrum), text);
            }
        }
    }
}

TEST_F(PhasingRun, InversePathLeavesACorrectedTransientOfTheSameLength) {
    open(phased);
    PhasingSettings s;
    s.inverse = true;
    s.trunc = 1; // ignored on the inverse path
    PhasingOutcome o = RunPhasing(s, {&phased});
    ASSERT_EQ(o.status, 0);
    EXPECT_TRUE(o.inverse_done);
    EXPECT_EQ(phased.spectrum.point_count, x.points);
    EXPECT_EQ(phased.spectrum.domain, DOMAIN_TRANSIENT);
    // The inverse run leaves a full-length transient marked with storage mode 1.
    EXPECT_EQ(phased.spectrum.storage_mode, 1);

    // The next run only searches the constant on a fixed model over the whole spectrum.
    s = PhasingSettings{};
    o = RunPhasing(s, {&phased});
    ASSERT_EQ(o.status, 0);
    // The window runs from 0 to 2048, that is, half of the 4096 points.
    EXPECT_EQ(o.window_first, 0u);
    EXPECT_EQ(o.window_end, static_cast<std::size_t>(x.points / 2));
}

TEST_F(PhasingRun, ManualPromptsAndMissingParameters) {
    open(phased);
    PhasingSettings s;
    s.manual = true;
    PhasingOutcome o = RunPhasing(s, {&phased});
    EXPECT_TRUE(o.manual_requested);
    // No search is made on the manual path, so score and constant stay -1, and the window ends at
    // points / 16, which is 256.
    EXPECT_EQ(o.score, -1);
    EXPECT_EQ(o.c_degrees, -1);
    EXPECT_EQ(o.window_end, static_cast<std::size_t>(x.points / 16));

    // Always ask: the answers replace the script's values; a delay of 0 fails the run.
    open(phased);
    s = PhasingSettings{};
    s.test2 = true;
    // The five answers are used in prompt order; the fourth, 0, is the delay.
    for (const char* a : {"10", "50", "100", "0", "1"})
        popups->promptAnswers.push_back(a);
    o = RunPhasing(s, {&phased});
    EXPECT_EQ(o.status, -15);
    ASSERT_FALSE(o.report.messages.empty());
    EXPECT_EQ(o.report.messages.back().title, "Insufficient information to phase data.");
    EXPECT_EQ(o.report.messages.back().text, "Phasing can not continue with current information. Exiting.");
    // All five prompts are asked before the run gives up.
    EXPECT_EQ(popups->ofKind("prompt").size(), 5u);

    open(phased);
    // The settings are not reset here, so test2 still makes the run prompt, this time with a delay
    // of 0.1.
    s.apod_first = true;
    s.fills = 3;
    for (const char* a : {"10", "50", "100", "0.1", "1"})
        popups->promptAnswers.push_back(a);
    o = RunPhasing(s, {&phased});
    EXPECT_EQ(o.status, 0);
    EXPECT_NEAR(o.search.best_degrees, x.constant_deg, 2) << "the answers are the true parameters";

    // A transient without a script.
    SpectrumSlot plain;
    // none.dat is never written, so the run has no script to take its parameters from.
    plain.in_use = 1;
    plain.spectrum.data.assign(1024, 1.0f);
    plain.spectrum.point_count = 1024;
    plain.spectrum.path = (dir / "none.dat").string();
    o = RunPhasing(PhasingSettings{}, {&plain});
    EXPECT_EQ(o.status, -15);
}

TEST_F(PhasingRun, FullScanWritesThePhaseScores) {
    open(phased);
    PhasingSettings s;
    s.nspeedy = true;
    s.apod_first = true;
    s.fills = 3;
    const std::string csv = (dir / "scores.csv").string();
    // The third argument names the CSV file the full scan writes.
    const PhasingOutcome o = RunPhasing(s, {&phased}, csv);
    ASSERT_EQ(o.status, 0);
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Degrees, Score, NegScore, Drop");
    int rows = 0;
    while (std::getline(in, line))
        ++rows;
    // One row for each whole degree from 0 to 359.
    EXPECT_EQ(rows, 360);
    EXPECT_NEAR(o.search.best_degrees, x.constant_deg, 1);
}

TEST_F(PhasingRun, StoredConstantOf360UsesTheRealPart) {
    open(phased);
    SpectrumRecord& r = phased.spectrum;
    // A stored phase block with a constant of 360 skips the search: the outcome reports 0 degrees,
    // a score of 0 and a window ending at 1.
    r.has_phase_block = 1;
    r.optimized_constant = 360;
    r.initial_frequency = 10000;
    r.final_frequency = 50000;
    r.sweep_rate = 100;
    r.total_delay = 1e-4;
    const PhasingOutcome o = RunPhasing(PhasingSettings{}, {&phased});
    ASSERT_EQ(o.status, 0);
    EXPECT_EQ(o.search.best_degrees, 0);
    EXPECT_EQ(o.score, 0);
    EXPECT_EQ(o.window_end, 1u);
}

TEST_F(PhasingRun, BackgroundIsSubtractedOverTheExcitationOnly) {
    open(phased);
    open(second, "b.dat");
    const std::vector<float> before(phased.spectrum.data.begin(), phased.spectrum.data.end());
    ReadReport report;
    // The excitation event's time is 0.001 s: 200 points at 100 kHz.
    ASSERT_EQ(SubtractFile(phased, second, report), 1);
    // Both files hold the same chirp, so the last point of the excitation subtracts to exactly 0.
    EXPECT_EQ(phased.spectrum.data[199], 0.0f);
    EXPECT_EQ(phased.spectrum.data[200], before[200]);
    // Lengths that differ give -1.
    second.spectrum.point_count = 16;
    EXPECT_EQ(SubtractFile(phased, second, report), -1);
    // Equal lengths of 100 points give -2, a code distinct from the length mismatch.
    second.spectrum.point_count = phased.spectrum.point_count = 100;
    EXPECT_EQ(SubtractFile(phased, second, report), -2);
    // A path with no file behind it gives -3 and adds the message checked below.
    phased.spectrum.path = (dir / "missing.dat").string();
    phased.spectrum.point_count = second.spectrum.point_count;
    EXPECT_EQ(SubtractFile(phased, second, report), -3) << "a failure is reported as one";
    EXPECT_EQ(report.messages.back().text, "No Data Marker Found");
}

} // namespace
