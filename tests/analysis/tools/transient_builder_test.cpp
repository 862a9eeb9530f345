// The transient builder: the fast sum against the literal one, the checks, the damping times,
// and a built file read by the Quarn reader, processed and searched: the peaks at the built m/z.
#include "analysis/data/quarn_reader.h"
#include "analysis/tools/transient/batch_study.h"
#include "analysis/tools/transient/transient_builder.h"
#include "analysis/tools/transient/transient_file.h"
#include "analysis/workbench/peaks/peak_picking.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/runtime/popups.h"

#include "tests/support/file_bytes.h"
#include "tests/support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Returns the largest absolute difference between matching samples. It loops over a's length only,
// so b must be at least as long; both callers pass vectors of scan.points samples.
float maxAbsDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float d = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

TEST(TransientBuilder, FastSumMatchesTheLiteralSumWithinFloatRounding) {
    TransientScan scan;
    scan.points = 3 * kPhasorRenewal + 123; // a short last block
    scan.bandwidth = 1.0e6;
    scan.offset = 3.7e-6;
    for (int i = 0; i < 13; ++i) // lanes of four plus a partial group
        scan.ions.push_back({0.25 + 0.05 * i, 0.01 + 0.003 * i, 0, 0, 0, 20000.0 + 37123.4 * i, 0.1 * i});
    scan.ions.push_back({0.5, 0.02, -3.0, 0.5, 1.0, 150000.0, 0.25}); // negative A: still plain
    scan.ions.push_back({0.7, 0.05, 0, 0, 2.0e6, 90000.0, 0});        // C above 1: quartic phase law
    // Both buffers start at 1.0 rather than 0, so the comparison also covers AddTransientScan
    // adding into the buffer instead of overwriting it. The starting 1 in the bound accounts for
    // that prefill.
    std::vector<float> fast(static_cast<std::size_t>(scan.points), 1.0f), literal = fast;
    AddTransientScan(scan, fast.data());
    AddTransientScanLiteral(scan, literal.data());
    // The sum of amplitudes bounds every sample; float32 rounding of it is ~1e-6 of it.
    double bound = 1;
    // The bound is 1 for the prefill plus every amplitude. The 13 rows give 13 × 0.25 + 0.05 × 78
    // = 7.15, and the two extra rows add 1.2, so the bound is 9.35 and the tolerance is about
    // 3.7e-6.
    for (const IonRow& r : scan.ions)
        bound += r.amplitude;
    EXPECT_LE(maxAbsDifference(fast, literal), bound * 4e-7);
}

TEST(TransientBuilder, PlainRowIsADampedCosineAtDWithPhaseE) {
    TransientScan scan;
    scan.points = 5000;
    scan.bandwidth = 500000.0;
    // The third to fifth fields are 0.5, -7 and 1, yet the expected signal below is still the
    // plain damped cosine. A C of 1 is not above 1. Tau is chosen so that 10 % remains after 5000
    // samples at 1 µs each: 5 ms / ln 10 ≈ 2.17 ms.
    scan.ions = {{2.0, DampingTimeFor(scan.points, scan.bandwidth, 0.1), 0.5, -7, 1, 12345.0, 0.125}};
    std::vector<float> t(5000, 0.0f);
    AddTransientScan(scan, t.data());
    for (int k : {0, 1, 4095, 4096, 4999}) {
        // Sample k lies at k / (2 · bandwidth), which is k µs here. The chosen indices are the
        // first sample, the last sample and the pair around 4096.
        const double time = k / (2 * scan.bandwidth);
        const double want = 2.0 * std::exp(-time / scan.ions[0].tau) *
                            std::cos(2 * 3.141592653589793 * (12345.0 * time + 0.125));
        EXPECT_NEAR(t[static_cast<std::size_t>(k)], want, 1e-6) << k;
    }
    // Damping to 10 %: the end of the transient carries a tenth of the start's amplitude.
    EXPECT_NEAR(std::exp(-(5000 / (2 * scan.bandwidth)) / scan.ions[0].tau), 0.1, 1e-12);
}

TEST(TransientBuilder, BadScansAreRefusedWithAClearMessage) {
    const IonRow good{1, 0.1, 0, 0, 0, 100000, 0};
    struct Case {
        const char* name;
        TransientScan scan;
        const char* message;
    };
    // Builds a scan of 1024 samples at 1 MHz with the good row first and the tested row second.
    // That is why every ion message names "Ion 2": ions are counted from 1.
    auto ion = [&](IonRow r) { return TransientScan{1024, 1.0e6, 0, {good, r}}; };
    const Case cases[] = {
        {"no samples", TransientScan{0, 1.0e6, 0, {good}}, "The number of samples must be above 0."},
        {"no bandwidth", TransientScan{1024, 0, 0, {good}}, "The bandwidth must be above 0."},
        {"zero tau", ion({1, 0, 0, 0, 0, 1000, 0}), "Ion 2: the damping time (Tau) must be above 0."},
        {"frequency above the bandwidth", ion({1, 1, 0, 0, 0, 1.5e6, 0}),
         "Ion 2: the frequency 1500000.000 Hz lies outside the bandwidth (0 to 1000000.000 Hz)."},
        {"zero frequency", ion({1, 1, 0, 0, 0, 0, 0}),
         "Ion 2: the frequency 0.000 Hz lies outside the bandwidth (0 to 1000000.000 Hz)."},
        {"not a number", ion({NAN, 1, 0, 0, 0, 1000, 0}), "Ion 2: every value must be a finite number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckTransientScan(c.scan), c.message);
    }
    EXPECT_EQ(CheckTransientScan(TransientScan{1024, 1.0e6, 0, {good}}), "");
}

TEST(TransientBuilder, DampingTimesFollowTheRemainingFraction) {
    DampingTimes t;
    // A zero bandwidth makes ComputeDampingTimes return false.
    EXPECT_FALSE(ComputeDampingTimes(1024, 0, t));
    ASSERT_TRUE(ComputeDampingTimes(1 << 20, 1.0e6, t));
    // The transient length is 2^20 / 2e6 = 0.524288 s. For example, tau50 must then be 0.524288 /
    // ln 2 ≈ 0.756 s.
    const double length = (1 << 20) / 2.0e6;
    EXPECT_NEAR(std::exp(-length / t.tau50), 0.5, 1e-12);
    EXPECT_NEAR(std::exp(-length / t.tau25), 0.25, 1e-12);
    EXPECT_NEAR(std::exp(-length / t.tau99), 0.99, 1e-12);
    EXPECT_NEAR(std::exp(-length / t.tau10), 0.1, 1e-12);
}

TEST(TransientBuilder, HeaderLinesAreTheVersion3Layout) {
    // The arguments show up in the header as Data Points, Bandwidth, Source Coeff0, Source Coeff1,
    // Initial Frequency and Final Frequency, in that order. Every line ends in CRLF.
    const std::string h = TransientHeader(1024, 2.0e6, 1.5e8, -1.0e8, 99950.0, 300050.0);
    EXPECT_TRUE(
        h.starts_with("QUARN Data File v3.0\r\n\r\nPhase Parameters:\r\nOptimized Sweep Rate:50.000000\r\n"));
    for (const char* line :
         {"\r\nFinal Frequency:300050.000000\r\n", "\r\nInitial Frequency:99950.000000\r\n",
          "\r\nDetection BW:2000000.000000\r\n", "\r\nUse Phase Delay F:0\r\n\r\nData Parameters:\r\n",
          "\r\nData Points: 1024\r\n", "\r\nBandwidth: 2000000.000000\r\n",
          "\r\nSource Coeff0:150000000.000000\r\nSource Coeff1:-100000000.000000\r\n"
          "Source Coeff2:  0.000000\r\nTrap Voltage: 1.0000\r\nData:\r\n"})
        EXPECT_NE(h.find(line), std::string::npos) << line;
    EXPECT_TRUE(h.ends_with("Data:\r\n"));
}

TEST(TransientBuilder, UncreatableFileIsFileInvalid) {
    const float s[1] = {0};
    // Writing into a folder that does not exist must come back as a WriteResult with this title
    // and message.
    const WriteResult r = WriteTransientFile("/nonexistent-folder/t.dat", "x", s, 1);
    EXPECT_EQ(r.title, "File Invalid");
    EXPECT_EQ(r.message, "exiting");
}

// End to end: three ions at known m/z and charge, as the batch study computes their
// frequencies, written as a file, read by the program's reader, processed with the default chain
// and searched: each peak at its m/z within 1 ppm.
TEST(TransientBuilder, BuiltFileReadProcessedAndSearchedGivesTheBuiltMz) {
    ui::ScopedScriptedResponder popups;
    // processingSettings is global state. It is reset here and again at the end so this test
    // neither depends on nor leaves behind another test's settings.
    processingSettings = ProcessingSettings{}; // Hanning, one zero-fill, magnitude
    // The same coefficient a gives the ion frequencies through BatchFrequency and is written as
    // the header's first source coefficient. This lets the reader's conversion map the peaks back
    // to the built m/z.
    const double a = MagnetCoefficient(9.4), bandwidth = 1.0e6;
    // 2^19 = 524288 samples at 1 MHz bandwidth.
    const int points = 1 << 19;
    const struct {
        double mass;
        int charge;
    } ions[] = {{500.25, 1}, {1201.6, 2}, {2450.9, 3}};
    TransientScan scan{points, bandwidth, 0, {}};
    std::vector<double> mzs;
    // fLow and fHigh collect the ion frequency range. The header's initial and final frequencies
    // are that range widened by 50 Hz on each side.
    double fLow = 1e300, fHigh = 0;
    for (const auto& i : ions) {
        const double mz = IonMz(i.mass, i.charge), f = BatchFrequency(a, 1.0, mz);
        mzs.push_back(mz);
        fLow = std::min(fLow, f);
        fHigh = std::max(fHigh, f);
        // Each ion has amplitude 1, zero phase and zero A, B and C. Its tau leaves half the
        // amplitude at the end of the transient.
        scan.ions.push_back({1.0, DampingTimeFor(points, bandwidth, 0.5), 0, 0, 0, f, 0});
    }
    ASSERT_EQ(CheckTransientScan(scan), "");
    std::vector<float> samples(points, 0.0f);
    AddTransientScan(scan, samples.data());
    testsupport::ScratchDir dir;
    const std::string path = (dir / "three.dat").string();
    ASSERT_TRUE(WriteTransientFile(
                    path, TransientHeader(points, bandwidth, a, kBatchCoefficientB, fLow - 50, fHigh + 50),
                    samples.data(), points)
                    .ok());

    SpectrumRecord record;
    ASSERT_EQ(ReadQuarnFile(path, record, false).status, 0);
    ASSERT_EQ(record.point_count, points);
    ReadReport report;
    // Process_Data returns 0 on success.
    ASSERT_EQ(Process_Data(record, report), 0);
    PeakSearchSettings s;
    // Masses 500.25, 1201.6 and 2450.9 at charges 1, 2 and 3 lie near m/z 500, 600 and 820. All
    // three fall inside this 400 to 900 window.
    s.SearchLowMz = 400;
    s.SearchHighMz = 900;
    s.RelativeThresholdFlag = 1;
    s.PeakThreshold = 10;
    s.NoiseThreshold = 5;
    const PeakSearchOutcome found = SearchPeaks(record, s, {});
    ASSERT_EQ(found.peaks.size(), 3u);
    std::vector<double> got;
    for (const FoundPeak& p : found.peaks)
        got.push_back(p.entry.mz);
    // Both lists are sorted so that the order in which SearchPeaks reports peaks does not matter.
    std::sort(got.begin(), got.end());
    std::sort(mzs.begin(), mzs.end());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], mzs[i], mzs[i] * 1e-6) << mzs[i];
    processingSettings = ProcessingSettings{};
}

} // namespace
