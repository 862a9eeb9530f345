// Manual phasing: the five formula modes against phases worked out by hand, the digit boxes of a
// typed term, typed numbers, and the region between two cursors.
#include "analysis/phase/chirp_coefficients.h"
#include "analysis/phase/manual_phase.h"
#include "analysis/phase/simple_phase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

TEST(ManualPhase, FormulaModesGiveTheHandComputedPhase) {
    // r = 100, hz = 2, F = 50, d' = 0.5, A = 1e-4, B = 1e-3, C = 0.25; points below, at and above r.
    ManualPhaseTerms t;
    t.a = 1e-4;
    t.b = 1e-3;
    t.c = 0.25;
    t.reference = 100;
    t.hzppt = 2;
    t.final_frequency = 50;
    t.delay_f = 0.5;
    struct Case {
        int mode;
        std::size_t i;
        double g, h, s;
    };
    const Case cases[] = {
        {1, 40, 80, (140 - 0.5) * 2 - 50, -1},
        {1, 150, 300, (250 - 0.5) * 2 - 50, 1},
        {2, 40, -120, (60 - 0.5) * 2 - 50, -1},
        {2, 100, 0, (0 - 0.5) * 2 - 50, 1},
        {3, 40, 80, 80 - 0.5 - 50, -1},
        {3, 150, 300, 300 - 0.5 - 50, 1},
        {4, 40, -120, -120, -1},
        {4, 150, 100, 100, 1},
        {0, 40, 120, 120, -1},
        {7, 150, -100, -100, 1},
    };
    for (const Case& c : cases) {
        t.mode = c.mode;
        EXPECT_NEAR(ManualPhaseAngle(t, c.i), t.a * c.h * c.h - c.s * t.b * c.g + t.c, 1e-12)
            << "mode " << c.mode << " point " << c.i;
    }
    // The fifth form with only B: a V around the reference point.
    ManualPhaseTerms v;
    v.mode = 0;
    v.reference = 100;
    v.b = 1e-6;
    v.hzppt = 3;
    for (std::size_t i : {0u, 50u, 100u, 180u})
        EXPECT_NEAR(ManualPhaseAngle(v, i), 1e-6 * std::fabs(100.0 - i) * 3, 1e-15) << i;
}

TEST(ManualPhase, CalculationRotatesTheWindowAndShowsTheSlope) {
    const std::size_t n = 8;
    std::vector<float> re(n, 1.0f), im(n, 0.5f), out(n, 9.0f), slope(n, 9.0f);
    ManualPhaseTerms t;
    t.mode = 4;
    t.reference = 0;
    t.b = 0.1; // phi_i = -0.1 i (s = +1, G = i)
    ApplyManualPhase(re.data(), im.data(), n, t, ClampPointWindow(2, 6, n), out.data(), slope.data());
    for (std::size_t i : {0u, 1u, 6u, 7u}) {
        EXPECT_EQ(out[i], 0.0f);
        EXPECT_EQ(slope[i], 0.0f);
    }
    for (std::size_t i = 2; i < 6; ++i) {
        const double phi = -0.1 * i;
        EXPECT_NEAR(out[i], std::cos(phi) - 0.5 * std::sin(phi), 1e-6);
        EXPECT_NEAR(slope[i], i + 1 < 6 ? 0.1 : phi, 1e-6) << i;
    }
    // A window beyond the data is limited to it.
    const PhaseWindow w = ClampPointWindow(-5, 1000, n);
    EXPECT_EQ(w.start, 0u);
    EXPECT_EQ(w.end, n);
}

// The stepped rotation against the formula evaluated at every point, across the reference point,
// for every mode.
TEST(ManualPhase, SteppedRotationMatchesTheFormulaAtEveryPoint) {
    const std::size_t n = 5000;
    std::vector<float> re(n), im(n), out(n), slope(n);
    for (std::size_t k = 0; k < n; ++k) {
        re[k] = static_cast<float>(std::sin(0.01 * k) + 1.5);
        im[k] = static_cast<float>(std::cos(0.013 * k));
    }
    ManualPhaseTerms t;
    t.a = 3e-7;
    t.b = 2e-3;
    t.c = 0.4;
    t.reference = 1234;
    t.hzppt = 3;
    t.final_frequency = 50;
    t.delay_f = 0.25;
    for (int mode : {0, 1, 2, 3, 4}) {
        t.mode = mode;
        ApplyManualPhase(re.data(), im.data(), n, t, {10, 4990}, out.data(), slope.data());
        for (std::size_t i = 10; i < 4990; ++i) {
            const double phi = ManualPhaseAngle(t, i);
            ASSERT_NEAR(out[i], re[i] * std::cos(phi) - im[i] * std::sin(phi), 2e-5) << mode << " " << i;
            const double expected = i + 1 < 4990 ? phi - ManualPhaseAngle(t, i + 1) : phi;
            ASSERT_NEAR(slope[i], expected, 1e-5 * std::max(1.0, std::fabs(expected))) << mode << " " << i;
        }
    }
}

// A part calculated first and the rest after it give the whole calculation bit for bit, for
// windows short enough to run as one block and long ones cut in blocks, with the reference point
// inside, before and past the part.
TEST(ManualPhase, PartThenRestEqualsTheWholeCalculation) {
    const std::size_t n = (std::size_t(1) << 18) + 777;
    std::vector<float> re(n), im(n);
    for (std::size_t i = 0; i < n; ++i) {
        re[i] = static_cast<float>(std::sin(0.001 * i) * 50 + 3);
        im[i] = static_cast<float>(std::cos(0.0007 * i) * 40 - 2);
    }
    struct Case {
        PhaseWindow window;
        int reference;
        std::size_t from, to;
    };
    const Case cases[] = {
        {{0, n}, static_cast<int>(n / 2), n / 3, n / 3 + 5000},       // reference past the part
        {{0, n}, static_cast<int>(n / 3 + 100), n / 3, n / 3 + 5000}, // reference inside
        {{1234, n - 99}, 40000, 100000, 180001},                      // a window, reference before
        {{5000, 60000}, 20000, 30000, 31000},                         // a window run as one block
        {{0, n}, 0, n - 10, n},                                       // the end of the data
        {{200000, 210000}, 1000, 10, 20},                             // a part outside the window
    };
    for (const Case& c : cases) {
        ManualPhaseTerms t;
        t.mode = 2;
        t.a = 3e-9;
        t.b = 2.5e-3;
        t.c = 0.3;
        t.reference = c.reference;
        t.hzppt = 0.47;
        t.final_frequency = 1e4;
        std::vector<float> whole(n), wholeSlope(n), parts(n, 7.0f), partSlope(n, 7.0f);
        ApplyManualPhase(re.data(), im.data(), n, t, c.window, whole.data(), wholeSlope.data());
        const PhaseWindow done = ApplyManualPhasePart(re.data(), im.data(), n, t, c.window, c.from, c.to,
                                                      parts.data(), partSlope.data());
        EXPECT_LE(done.start, c.from);
        EXPECT_GE(done.end, c.to);
        for (std::size_t i = done.start; i < done.end; ++i)
            ASSERT_TRUE(parts[i] == whole[i] && partSlope[i] == wholeSlope[i]) << i << " of part " << c.from;
        ApplyManualPhasePart(re.data(), im.data(), n, t, c.window, 0, done.start, parts.data(),
                             partSlope.data());
        ApplyManualPhasePart(re.data(), im.data(), n, t, c.window, done.end, n, parts.data(),
                             partSlope.data());
        EXPECT_TRUE(parts == whole) << "part from " << c.from;
        EXPECT_TRUE(partSlope == wholeSlope) << "part from " << c.from;
    }
}

TEST(ManualPhase, DigitSplitCarriesNoBinaryError) {
    struct Case {
        double v;
        TermDigits d;
    };
    const Case cases[] = {{2.3, {2, 3, 0, 0}},     {-1.25, {-1, -2, -5, 0}}, {0.1, {0, 1, 0, 0}},
                          {3.141, {3, 1, 4, 1}},   {0.0005, {0, 0, 0, 1}},   {9.9996, {10, 0, 0, 0}},
                          {-0.007, {0, 0, 0, -7}}, {6.283, {6, 2, 8, 3}}};
    for (const Case& c : cases) {
        const TermDigits d = SplitTermDigits(c.v);
        EXPECT_EQ(d.integer, c.d.integer) << c.v;
        EXPECT_EQ(d.tenths, c.d.tenths) << c.v;
        EXPECT_EQ(d.hundredths, c.d.hundredths) << c.v;
        EXPECT_EQ(d.thousandths, c.d.thousandths) << c.v;
    }
    EXPECT_EQ(JoinTermDigits({2, 3, 0, 0}), 2.3);
    EXPECT_EQ(JoinTermDigits({-1, -2, -5, 0}), -1.25);
}

TEST(ManualPhase, TypedNumbersAndCursorSpans) {
    double v = 7;
    EXPECT_TRUE(ParseTypedNumber(" 1.5e-3 ", v));
    EXPECT_EQ(v, 1.5e-3);
    for (const char* bad : {"", "  ", "abc", "1.2x", "nan", "inf"}) {
        v = 7;
        EXPECT_FALSE(ParseTypedNumber(bad, v)) << bad;
        EXPECT_EQ(v, 7);
    }
    PointSpan s;
    ASSERT_TRUE(CursorSpan(30.4, 10.2, 100, s)); // order and rounding inward
    EXPECT_EQ(s.first, 11u);
    EXPECT_EQ(s.last, 30u);
    ASSERT_TRUE(CursorSpan(-20, 5, 100, s));
    EXPECT_EQ(s.first, 0u);
    ASSERT_TRUE(CursorSpan(90, 500, 100, s));
    EXPECT_EQ(s.last, 99u);
    EXPECT_FALSE(CursorSpan(-9, -1, 100, s));
    EXPECT_FALSE(CursorSpan(100.5, 300, 100, s));
    std::vector<float> d(10, 1.0f);
    ZeroSpan(d.data(), d.size(), {3, 5});
    EXPECT_EQ(d, (std::vector<float>{1, 1, 1, 0, 0, 0, 1, 1, 1, 1}));
    NegateSamples(d.data(), 2);
    EXPECT_EQ(d[0], -1.0f);
    EXPECT_EQ(d[2], 1.0f);
}

TEST(ChirpCoefficients, SweepAndExciteTimeGiveTheModelTerms) {
    const auto c = CoefficientsFromSweep(1500, 92, 62.495, 3.5, false, 1500);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->extime_ms, -22.53, 0.01);
    EXPECT_DOUBLE_EQ(c->a, std::numbers::pi / 62.495e6);
    EXPECT_NEAR(c->b, 2 * std::numbers::pi * 3.5e-3, 1e-15);
    EXPECT_NEAR(c->c, -1.3439, 1e-4);
    const auto t = CoefficientsFromExciteTime(1500, 92, c->extime_ms, 3.5, true, 1500);
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->sweep_hz_per_us, 62.495, 1e-9); // (f_f - f_i) / t with t negative
    EXPECT_NEAR(t->b, 2 * std::numbers::pi * (3.5e-3 - 1 / 1.5e6), 1e-15);
    EXPECT_FALSE(CoefficientsFromSweep(1500, 92, 0, 3.5, false, 1500));
    EXPECT_FALSE(CoefficientsFromExciteTime(1500, 92, 0, 3.5, false, 1500));
    // A downward sweep writes no phase values.
    const auto down = PhaseManualArray(1000, 1000, 900, 100, 50, 1e-3, 0);
    for (double p : down)
        EXPECT_EQ(p, 0.0);
}

TEST(ChirpCoefficients, ThermoTextJoinsShortLines) {
    const auto p = ReadThermoPhaseParameters(
        {"x FTWFHIF = 500.5", "FTDDelay = ", "12", "FTWFLOF = 77 ", "ftexwflength[ftcmodemsr] = 3.25"});
    EXPECT_EQ(p.initfreq, 500.5);
    EXPECT_EQ(p.delay, 12);
    EXPECT_EQ(p.finalfreq, 77);
    EXPECT_EQ(p.extime, 3.25);
    EXPECT_EQ(ThreadedPhase(), 0);
}

} // namespace
