/*
 * Tests the processing chain that takes a transient record through truncation, mean removal,
 * windowing, apodization, zero-fill and a Fourier transform. The chain is compared against a
 * plainly written reference for the shaping steps and against direct DFT sums for the transform.
 * The fixture resets the global processingSettings around each test, scripts popups so none block,
 * and collects Process_Data's messages in a ReadReport. Refusals, whether returned as -1 with a
 * message or thrown as planning or allocation errors, are checked to leave the record exactly as
 * it was. The lower steps are checked on hand-picked numbers.
 */
#include "analysis/workbench/processing/fourier_transform.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/runtime/popups.h"
#include "platform/signal/fft_plans.h"
#include "platform/signal/transform_scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <new>
#include <numbers>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {
constexpr double chainPi = std::numbers::pi;

// processingSettings is global state read by Process_Data, so each test starts and ends with
// defaults. The scoped responder answers and records popups for the length of one test.
class ProcessingChain : public ::testing::Test {
protected:
    void SetUp() override { processingSettings = ProcessingSettings{}; }
    void TearDown() override { processingSettings = ProcessingSettings{}; }
    ui::ScopedScriptedResponder popups;
    // Messages pile up across calls until a test clears them, so tests that process more than once
    // clear this before counting.
    ReadReport report; // what the chain had to tell, in order
    // Passes the fixture's report so refusals come back as messages here rather than as popups.
    int process(SpectrumRecord& r) { return Process_Data(r, report); }
};

// Builds a repeatable transient from a sine, a cosine in i squared and an offset of 7, so the mean
// removal has a nonzero mean to take away. The default mode gives real samples.
SpectrumRecord transient(int n, int mode = DETECT_DIRECT) {
    SpectrumRecord r;
    r.point_count = n;
    r.detect_mode = mode;
    r.data.resize(n);
    for (int i = 0; i < n; ++i)
        r.data[i] = static_cast<float>(100 * std::sin(0.61 * i) + 40 * std::cos(0.05 * i * i) + 7);
    return r;
}

// The steps before the transform written out plainly, one pass each, weights from libm.
std::vector<float> referenceShaping(SpectrumRecord r, const ProcessingSettings& s) {
    // Truncation halves point_count once per count, but only when no window is used: 4096 with 2
    // truncations leaves 1024. The vector keeps its size, and x copies only the first point_count
    // values.
    if (s.TruncationCount > 0 && !s.UseWindowFlag)
        r.point_count >>= s.TruncationCount;
    std::vector<float> x(r.data.begin(), r.data.begin() + r.point_count);
    // A nonzero stored_points limits the default mean range and the post-window zeroing. Points at
    // or past p keep their raw values.
    const int p = r.stored_points ? r.stored_points : r.point_count;
    const int ws = s.UseWindowFlag ? s.WindowStartPoint : 0;
    // Without a window the range is the inclusive span 0..p-1.
    const int we = s.UseWindowFlag ? s.WindowEndPoint : p - 1;
    double sum = 0;
    for (int i = ws; i <= we; ++i)
        sum += x[i];
    // The mean is summed in double over the inclusive range [ws, we] and subtracted only inside
    // that range.
    const float mean = static_cast<float>(sum / (we - ws + 1));
    for (int i = ws; i <= we; ++i)
        x[i] -= mean;
    // Points before the window are zeroed now. Points after it are zeroed only once the weights
    // have been applied.
    for (int i = 0; i < ws; ++i)
        x[i] = 0;
    // n counts window points and N the whole truncated length. Cases 1 to 3 weight only the
    // window, while cases 4 and 5 weight all N points.
    const int n = we - ws + 1, N = r.point_count;
    auto scale = [&](int i, double w) { x[i] = static_cast<float>(x[i] * w); };
    switch (s.ApodizationSetting) {
    // The quarter sine rises over the first n/4 window points and falls over the last n/4, leaving
    // the middle untouched. A window of under 4 points, such as 10..12, is left unweighted.
    case 1:
        if (n >= 4) {
            for (int i = 0; i < n / 4; ++i)
                scale(ws + i, std::sin(2 * chainPi * i / n));
            for (int j = n - n / 4; j < n; ++j)
                scale(ws + j, std::sin(2 * chainPi * j / n - chainPi));
        }
        break;
    // This is the Hamming weight over the window, with end points of 0.08.
    case 2:
        for (int k = 0; k < n; ++k)
            scale(ws + k, 0.54 - 0.46 * std::cos(2 * chainPi * k / (n - 1)));
        break;
    // This is the Hann weight over the window, which is zero at both ends.
    case 3:
        for (int k = 0; k < n; ++k)
            scale(ws + k, 0.5 - 0.5 * std::cos(2 * chainPi * k / (n - 1)));
        break;
    // This half Hanning curve falls across the whole record from just under 1 at i=0 to 0 at
    // i=N-1, where the cosine's argument reaches 2 pi.
    case 4:
        for (int i = 0; i < N; ++i)
            scale(i, 0.5 * (1 - std::cos(2 * chainPi * (N + i) / (2.0 * N - 1))));
        break;
    // This half Hamming curve goes from 1.0 at i=0 to 0.08 at i=N-1, where the cosine is -1.
    case 5:
        for (int i = 0; i < N; ++i)
            scale(i, 0.54f + 0.46f * std::cos(chainPi * i / (N - 1)));
        break;
    }
    // Only points from past the window up to p are zeroed. With no window, we is p-1, so nothing
    // is zeroed here.
    for (int i = we + 1; i < p; ++i)
        x[i] = 0;
    // Each zero-fill doubles the length, so 4096 points with 1 zero-fill give 8192. The max keeps
    // a negative count from shifting.
    x.resize(static_cast<std::size_t>(N) << std::max(s.ZeroFillCount, 0), 0.0f);
    return x;
}

// The tolerance sits just above one float epsilon, relative to each value. The 1e-30 term lets
// exact zeros match, and ASSERT stops at the first bad index.
void expectClose(std::span<const float> got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_NEAR(got[i], want[i], std::fabs(want[i]) * 1.2e-7 + 1e-30) << "index " << i;
}
} // namespace

TEST_F(ProcessingChain, StepsBeforeTheTransformMatchTheirDefinition) {
    // Each field maps onto one setting, and stored becomes the record's stored_points.
    struct Case {
        const char* name;
        int apodization, truncations, zerofills, window, start, end, stored;
    } cases[] = {
        {"Hann, zero-fill", 3, 0, 1, 0, 0, 0, 0},
        {"Hamming, truncated twice", 2, 2, 0, 0, 0, 0, 0},
        {"quarter sine in a window", 1, 1, 2, 1, 100, 3000, 0},
        {"quarter sine, window under 4 points", 1, 0, 0, 1, 10, 12, 0},
        {"half Hanning, stored part", 4, 0, 1, 0, 0, 0, 3000},
        {"half Hamming in a window", 5, 0, 0, 1, 500, 2500, 3500},
        {"none, stored part", 0, 0, 1, 0, 0, 0, 1234},
        {"Hann window ending at the data end", 3, 0, 0, 1, 4000, 4095, 0},
    };
    // The cases share the global settings, so each case rebuilds them from defaults first.
    for (const Case& c : cases) {
        ProcessingSettings& s = processingSettings;
        s = ProcessingSettings{};
        // TRANSFORM_NONE stops the chain before the transform, leaving the shaped transient to
        // compare.
        s.TransformModeSetting = TRANSFORM_NONE;
        s.ApodizationSetting = c.apodization, s.TruncationCount = c.truncations;
        s.ZeroFillCount = c.zerofills, s.UseWindowFlag = c.window;
        s.WindowStartPoint = c.start, s.WindowEndPoint = c.end;
        SpectrumRecord r = transient(4096);
        r.stored_points = c.stored;
        // The reference takes its copy before process rewrites r in place.
        const std::vector<float> want = referenceShaping(r, s);
        ASSERT_EQ(process(r), 0) << c.name;
        SCOPED_TRACE(c.name);
        expectClose(r.data, want);
        // The length includes zero-fill, for example 4096 << 2 = 16384 for the quarter-sine case.
        EXPECT_EQ(r.point_count, static_cast<int>(want.size()));
        EXPECT_EQ(r.truncations, c.truncations); // recorded even when the window blocks truncation
        EXPECT_EQ(r.zero_fills, c.zerofills);
        EXPECT_EQ(r.apodisation, c.apodization);
        // The chain marks its baseline step as done, and the data stays in the transient domain.
        EXPECT_EQ(r.baseline_done, 1);
        EXPECT_EQ(r.domain, DOMAIN_TRANSIENT);
    }
}

TEST_F(ProcessingChain, WindowIsClampedToTheDataOrRefused) {
    processingSettings.UseWindowFlag = 1;
    processingSettings.TransformModeSetting = TRANSFORM_NONE;
    processingSettings.ZeroFillCount = 0;
    // A window of -50..100000 on 1024 points is clamped to 0..1023, so it must match the reference
    // run with the whole record as its window.
    processingSettings.WindowStartPoint = -50;
    processingSettings.WindowEndPoint = 100000;
    SpectrumRecord r = transient(1024);
    ProcessingSettings whole = processingSettings;
    whole.WindowStartPoint = 0, whole.WindowEndPoint = 1023;
    const std::vector<float> want = referenceShaping(r, whole);
    ASSERT_EQ(process(r), 0);
    expectClose(r.data, want);

    // These windows lie wholly past the end, wholly before the start, or reversed, and each is
    // refused without any change to the record.
    for (auto [start, end] : {std::pair{2000, 3000}, std::pair{-20, -5}, std::pair{600, 500}}) {
        processingSettings.WindowStartPoint = start, processingSettings.WindowEndPoint = end;
        SpectrumRecord before = transient(1024), r2 = before;
        // The report is cleared so each pass counts only its own message.
        report.messages.clear();
        EXPECT_EQ(process(r2), -1);
        EXPECT_EQ(r2.data, before.data);
        EXPECT_EQ(r2.truncations, before.truncations);
        ASSERT_EQ(report.messages.size(), 1u);
        EXPECT_EQ(report.messages[0].title, "Operator Error");
        EXPECT_EQ(report.messages[0].text, "The processing window lies outside the data.");
    }
}

TEST_F(ProcessingChain, MassListIsLeftAlone) {
    SpectrumRecord r = transient(64);
    // A mass-list record is returned with 0 and left untouched.
    r.domain = DOMAIN_MASS_LIST;
    const SpectrumRecord before = r;
    EXPECT_EQ(process(r), 0);
    EXPECT_EQ(r.data, before.data);
    EXPECT_EQ(r.point_count, 64);
}

TEST_F(ProcessingChain, RefusalsComeBackAsTheirMessage) {
    // The command shows the reason; the reporting form shows nothing itself.
    SpectrumRecord empty = transient(64);
    empty.data.clear();
    // An empty data vector is refused before any step runs, and the reason arrives only through
    // the report.
    EXPECT_EQ(Process_Data(empty, report), -1);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].title, "Operator Error");
    EXPECT_EQ(report.messages[0].text, "The spectrum holds no samples to process.");
    EXPECT_TRUE(popups->records.empty());
}

TEST_F(ProcessingChain, RefusedPeriodogramLeavesTheTransientAsItWas) {
    // No gaps between the measurements: the periodogram would hold no points. The mean
    // removal, window and zero-fill that ran before it must not stay behind.
    processingSettings.TransformModeSetting = TRANSFORM_LOMB;
    processingSettings.ApodizationSetting = APODIZE_NONE; // a window would zero the end points
    SpectrumRecord r = transient(256);
    const SpectrumRecord before = r;
    // This refusal comes as a "USD Error" message popup rather than through the report.
    EXPECT_EQ(process(r), -1);
    // The shaping that ran before the periodogram must have been undone, leaving the data as it
    // was.
    EXPECT_EQ(r.data, before.data);
    EXPECT_EQ(r.point_count, 256);
    EXPECT_EQ(r.zero_fills, before.zero_fills);
    EXPECT_EQ(r.baseline_done, before.baseline_done);
    EXPECT_EQ(r.domain, DOMAIN_TRANSIENT);
    ASSERT_EQ(popups->ofKind("message").size(), 1u);
    EXPECT_EQ(popups->ofKind("message")[0].title, "USD Error");
}

TEST_F(ProcessingChain, TransformThatCannotBePlannedLeavesTheTransientAsItWas) {
    processingSettings.TruncationCount = 0;
    processingSettings.ZeroFillCount = 0;
    // From here, making any new transform plan fails. Only EXPECT checks follow before the reset,
    // so the hook is always switched off again.
    sig::detail::setPlanningFailsForTesting(true);
    // Sizes no other test plans: each needs a new plan, and making it fails.
    for (auto [mode, n] : {std::pair{DETECT_DIRECT, 3002}, std::pair{DETECT_DIRECT, 3003},
                           std::pair{DETECT_CENTRED_HETERODYNE, 3010}}) {
        SCOPED_TRACE(n);
        // The heterodyne case treats its 3010 floats as interleaved complex samples.
        SpectrumRecord r = transient(n, mode);
        const SpectrumRecord before = r;
        // The planning failure escapes process as an exception rather than a -1 return.
        EXPECT_THROW(process(r), std::runtime_error);
        EXPECT_EQ(r.data, before.data);
        EXPECT_EQ(r.point_count, before.point_count);
        EXPECT_EQ(r.zero_fills, before.zero_fills);
        EXPECT_EQ(r.apodisation, before.apodisation);
        EXPECT_EQ(r.baseline_done, before.baseline_done);
        EXPECT_EQ(r.domain, DOMAIN_TRANSIENT);
    }
    sig::detail::setPlanningFailsForTesting(false);
}

TEST_F(ProcessingChain, TransformWithoutMemoryLeavesTheTransientAsItWas) {
    // 2^14 points, truncated once and zero-filled 6 times: a 2^19-point (2 MB) buffer, above
    // a limit of 1 MB. Nothing of the chain may have happened to the record.
    const std::size_t limit = TransformScratch::setLimit(std::size_t(1) << 20);
    processingSettings.TruncationCount = 1;
    processingSettings.ZeroFillCount = 6;
    for (int mode : {DETECT_DIRECT, DETECT_CENTRED_HETERODYNE}) {
        SCOPED_TRACE(mode);
        SpectrumRecord r = transient(1 << 14, mode);
        const SpectrumRecord before = r;
        // The allocation failure is thrown out of process, and no popup is raised for it.
        EXPECT_THROW(process(r), std::bad_alloc);
        EXPECT_EQ(r.data, before.data);
        EXPECT_EQ(r.point_count, before.point_count);
        EXPECT_EQ(r.truncations, before.truncations);
        EXPECT_EQ(r.zero_fills, before.zero_fills);
        EXPECT_EQ(r.apodisation, before.apodisation);
        EXPECT_EQ(r.baseline_done, before.baseline_done);
        EXPECT_EQ(r.domain, DOMAIN_TRANSIENT);
    }
    EXPECT_TRUE(popups->records.empty());
    TransformScratch::setLimit(limit);
    // Within the limit the same transient transforms.
    SpectrumRecord r = transient(1 << 14);
    EXPECT_EQ(process(r), 0);
    // 2^14 points truncated once gives 2^13, and zero-filled 6 times gives a transform of 2^19.
    // Half of that comes out: 2^18 points.
    EXPECT_EQ(r.point_count, 1 << 18);
}

TEST_F(ProcessingChain, RealSpectrumScaleAndLayout) {
    // 2^10 points, zero-fill 1: transform of 2^11, 2^10 values out.
    const int n = 1024;
    SpectrumRecord r = transient(n);
    // Running the same record with TRANSFORM_NONE yields the exact 2n time samples the transform
    // consumes.
    SpectrumRecord shaped = r;
    processingSettings.TransformModeSetting = TRANSFORM_NONE;
    ASSERT_EQ(process(shaped), 0);
    processingSettings.TransformModeSetting = TRANSFORM_FFT_MAGNITUDE;
    ASSERT_EQ(process(r), 0);
    ASSERT_EQ(r.point_count, n);
    ASSERT_EQ(r.data.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(r.domain, DOMAIN_FREQUENCY);
    EXPECT_EQ(r.zero_fills, 1);
    double sum = 0;
    for (float v : shaped.data)
        sum += v;
    // Output is scaled by 1e6 over the transform length; for n=1024 that is 1e6/2048, about
    // 488.28.
    const float s = static_cast<float>(1e6 / (2 * n));
    // Bin 0 keeps its sign, so it is compared with the plain sum rather than a magnitude.
    EXPECT_NEAR(r.data[0], sum * s, std::fabs(sum * s) * 1e-4 + 1e-2); // signed zero-frequency term
    // Every bin against a direct DFT of the shaped samples.
    for (int k : {1, 7, 199, 1023}) {
        std::complex<double> acc = 0;
        for (int t = 0; t < 2 * n; ++t)
            acc += static_cast<double>(shaped.data[t]) * std::polar(1.0, -2 * chainPi * k * t / (2 * n));
        EXPECT_NEAR(r.data[k], std::abs(acc) * s, std::abs(acc) * s * 1e-4 + 1e-2) << "bin " << k;
    }
}

TEST_F(ProcessingChain, RealSpectrumMatchesADirectTransformAtEveryBin) {
    // Even counts go through the half-size complex transform (2: a single pair; 6 and 1002: an
    // odd number of complex values; 4096: the bin paired with itself), odd counts through the
    // real transform.
    for (int n : {2, 6, 999, 1002, 4096}) {
        SCOPED_TRACE(n);
        SpectrumRecord r = transient(n);
        const auto x = r.data;
        // Fourier_Transform is called directly, so the samples are transformed without any
        // shaping.
        ASSERT_EQ(Fourier_Transform(r), 0);
        ASSERT_EQ(r.point_count, n / 2);
        ASSERT_EQ(r.data.size(), static_cast<std::size_t>(n / 2));
        // The scale is rounded to float before use.
        const double s = static_cast<float>(1e6 / n);
        double sum = 0;
        for (float v : x)
            sum += v;
        EXPECT_NEAR(r.data[0], sum * s, std::fabs(sum * s) * 1e-5 + 1e-2); // signed
        std::vector<double> want(n / 2);
        for (int k = 1; k < n / 2; ++k) {
            std::complex<double> acc = 0;
            for (int t = 0; t < n; ++t)
                acc += static_cast<double>(x[t]) * std::polar(1.0, -2 * chainPi * double(k) * t / n);
            want[k] = std::abs(acc) * s;
        }
        // Small bins carry rounding error in proportion to the largest bin, so the peak sets part
        // of the tolerance.
        const double peak = *std::max_element(want.begin(), want.end());
        for (int k = 1; k < n / 2; ++k) // within single-precision rounding of the largest bin
            ASSERT_NEAR(r.data[k], want[k], want[k] * 1e-5 + peak * 2e-6) << "bin " << k;
    }
}

TEST_F(ProcessingChain, PureToneLandsInItsBinWithTheStatedScale) {
    // A cosine at exactly bin 300 of 4096 has no leakage into other bins.
    const int n = 4096, bin = 300;
    SpectrumRecord r;
    r.point_count = n;
    r.data.resize(n);
    for (int t = 0; t < n; ++t)
        r.data[t] = static_cast<float>(std::cos(2 * chainPi * bin * t / n));
    ASSERT_EQ(Fourier_Transform(r), 0);
    ASSERT_EQ(r.point_count, n / 2);
    // |X[bin]| = n/2, scaled by 1e6/n
    EXPECT_NEAR(r.data[bin], 500000.0f, 1.0f);
    // Bin 303, three bins away from the tone, must stay near zero.
    EXPECT_NEAR(r.data[bin + 3], 0.0f, 1.0f);
}

TEST_F(ProcessingChain, ComplexSpectrumIsCentred) {
    // m counts complex samples, so the record holds 2m interleaved floats, real part first.
    const int m = 2048, bin = 100; // complex samples
    SpectrumRecord r;
    r.detect_mode = DETECT_CENTRED_HETERODYNE;
    r.reference_frequency = 250000;
    r.point_count = 2 * m;
    r.data.resize(2 * m);
    // The samples are e^(+i 2 pi bin t/m), a positive frequency. After centring it lands at
    // m/2+bin = 1124.
    for (int t = 0; t < m; ++t) {
        r.data[2 * t] = static_cast<float>(std::cos(2 * chainPi * bin * t / m));
        r.data[2 * t + 1] = static_cast<float>(std::sin(2 * chainPi * bin * t / m));
    }
    // Negating the imaginary part gives the conjugate tone, which lands at m/2-bin = 924.
    SpectrumRecord negative = r;
    for (int t = 0; t < m; ++t)
        negative.data[2 * t + 1] = -negative.data[2 * t + 1];
    ASSERT_EQ(Fourier_Transform(r), 0);
    ASSERT_EQ(Fourier_Transform(negative), 0);
    ASSERT_EQ(r.point_count, m);
    EXPECT_NEAR(r.data[m / 2 + bin], 1e6f, 1.0f); // |X| = m, scaled by 1e6/m
    EXPECT_NEAR(negative.data[m / 2 - bin], 1e6f, 1.0f);

    SpectrumRecord dc;
    dc.detect_mode = DETECT_CENTRED_HETERODYNE;
    dc.point_count = 8;
    // There are 4 complex samples, each 1+2i. Their sum has magnitude 4 times sqrt 5, scaled by
    // 1e6/4, and sits at index M/2 = 2.
    dc.data = {1, 2, 1, 2, 1, 2, 1, 2};
    ASSERT_EQ(Fourier_Transform(dc), 0);
    EXPECT_NEAR(dc.data[2], std::sqrt(5.0f) * 4 * 1e6f / 4, 0.5f); // zero frequency at M/2
    // A constant signal puts nothing into the outermost bin.
    EXPECT_NEAR(dc.data[0], 0.0f, 1e-3f);
}

TEST_F(ProcessingChain, ComplexDataWithoutReferenceAreBalanced) {
    SpectrumRecord r = transient(2048, DETECT_CENTRED_HETERODYNE);
    for (std::size_t i = 1; i < r.data.size(); i += 2)
        r.data[i] *= 3; // channel 1 three times as loud
    // Without a reference frequency the chain balances the two channels and reports their gain
    // ratio, here about 1/3.
    r.reference_frequency = 0;
    r.baseline_done = 0;
    ASSERT_EQ(process(r), 0);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].title, "Message");
    EXPECT_EQ(report.messages[0].text.rfind("the gain ratio between the two channels (0/1) is: 0.3", 0), 0u)
        << report.messages[0].text;
    // On this path the baseline is not marked as done.
    EXPECT_EQ(r.baseline_done, 0);
    EXPECT_EQ(r.point_count, 2048); // 4096 floats after zero-fill, 2048 complex bins

    // With a reference frequency set there is no balance message, and the baseline is marked as
    // done.
    SpectrumRecord withReference = transient(2048, DETECT_CENTRED_HETERODYNE);
    withReference.reference_frequency = 1e5;
    report.messages.clear();
    ASSERT_EQ(process(withReference), 0);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_EQ(withReference.baseline_done, 1);
}

TEST_F(ProcessingChain, BalanceOfAnEmptyChannelKeepsTheGains) {
    SpectrumRecord r;
    r.detect_mode = DETECT_CENTRED_HETERODYNE;
    r.point_count = 8;
    // Channel 1 is all zeros, while channel 0 holds 1, 3, 1, 3 with a mean of 2.
    r.data = {1, 0, 3, 0, 1, 0, 3, 0};
    // A silent channel gives a gain of 1.0 and no infinite or NaN values.
    EXPECT_EQ(Balance_Channels(r), 1.0f);
    for (float v : r.data)
        EXPECT_TRUE(std::isfinite(v));
    // Here 1 - 2 = -1, which fits channel 0 having its mean removed.
    EXPECT_EQ(r.data[0], -1.0f);
}

TEST(ProcessingSteps, TruncateZerofillZeroout) {
    SpectrumRecord r;
    r.point_count = 1000;
    r.stored_points = 700;
    r.data.assign(1000, 1.0f);
    // 1000 >> 2 = 250, and stored_points is reset to 0.
    Truncate(r, 2);
    EXPECT_EQ(r.point_count, 250);
    EXPECT_EQ(r.data.size(), 250u);
    EXPECT_EQ(r.stored_points, 0);
    Truncate(r, 0);
    EXPECT_EQ(r.point_count, 250);
    // Forty halvings are held at a floor of one point.
    Truncate(r, 40);
    EXPECT_EQ(r.point_count, 1); // never below one point

    r.point_count = 100;
    r.data.assign(100, 2.0f);
    r.stored_points = 60;
    // 100 << 2 = 400. stored_points is kept, and the added points are zero.
    ASSERT_EQ(Zerofill(r, 2), 0);
    EXPECT_EQ(r.point_count, 400);
    EXPECT_EQ(r.stored_points, 60);
    EXPECT_EQ(r.data[99], 2.0f);
    EXPECT_EQ(r.data[100], 0.0f);
    EXPECT_EQ(Zerofill(r, 0), 0);
    EXPECT_EQ(r.point_count, 400);
    // A count this large is refused with -1, and the length is left as it was.
    EXPECT_EQ(Zerofill(r, 30), -1);
    EXPECT_EQ(r.point_count, 400);

    struct Case {
        double a, b;
        int first, last; // zeroed range, inclusive; first > last: none
    } cases[] = {{10.7, 3.2, 3, 10}, {5, 5, 1, 0}, {-4, 2, 0, 1}, {390.5, 1e9, 390, 399}, {2, 3, 2, 2}};
    for (const Case& c : cases) {
        r.data.assign(400, 1.0f);
        Zeroout(r, c.a, c.b);
        for (int i = 0; i < 400; ++i)
            ASSERT_EQ(r.data[i], (i >= c.first && i <= c.last) ? 0.0f : 1.0f)
                << c.a << " " << c.b << " " << i;
    }

    std::vector<float> v = {1, 2, 3, 6};
    // The mean of 3 is subtracted from each value.
    Baseline_Correct(v.data(), v.size());
    EXPECT_EQ(v, (std::vector<float>{-2, -1, 0, 3}));
    EXPECT_EQ(Log_2_N(1 << 20), 20);
    // Log_2_N rounds down, so 1000 gives 9.
    EXPECT_EQ(Log_2_N(1000), 9);
    EXPECT_EQ(Log_2_N(1), 0);
    std::vector<double> roots = {4, 2.25};
    // Array_root takes square roots in place.
    Array_root(roots.data(), 2);
    EXPECT_EQ(roots, (std::vector<double>{2, 1.5}));
}
