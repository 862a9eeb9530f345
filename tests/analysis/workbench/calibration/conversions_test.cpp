/*
 * Checks the conversions between point position, frequency and m/z on a SpectrumRecord. There are
 * array forms (Pt_tomass, Freq_tomass, Mass_topt, Pt_tofreq, Freq_topt) and single-value forms
 * (SPt_tomass, SMass_toPt, One_pt_tomass, One_mass_topt). The tests cover each calibration law,
 * source kind and detection mode. The routines agree on in-range values, but each handles
 * negative, pole and out-of-range results its own way. Round trips must return the starting
 * position.
 */
#include "analysis/workbench/calibration/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Only these five fields are set. The calibration coefficients and trap voltage keep
// SpectrumRecord's defaults, and the default-law test relies on them.
SpectrumRecord makeRecord(int law, int mode = DETECT_DIRECT, int n = 16384, double bw = 1e6, double f0 = 0) {
    SpectrumRecord r;
    r.cal_law = law;
    r.detect_mode = mode;
    r.point_count = n;
    r.bandwidth = bw;
    r.reference_frequency = f0;
    return r;
}

// A record whose position p has frequency f exactly (direct mode, step 1 Hz).
SpectrumRecord unitStep(SpectrumRecord r) {
    r.detect_mode = DETECT_DIRECT;
    // The frequency step is bandwidth / point_count, here 2^20 / 2^20 = 1 Hz.
    r.point_count = 1 << 20;
    r.bandwidth = 1 << 20;
    return r;
}

// Wraps the array routine Pt_tomass for a single value.
double pt(double point, const SpectrumRecord& r) {
    double out = 0;
    Pt_tomass(&point, &out, 1, r);
    return out;
}

} // namespace

TEST(Conversions, DefaultLawAt100kHz) {
    SpectrumRecord r = unitStep(makeRecord(CAL_STANDARD));
    double f = 100000, mz = 0;
    Freq_tomass(&f, &mz, 1, r);
    // All four forward routines must give the same m/z, and both inverse routines must return
    // position 100000.
    EXPECT_NEAR(mz, 475.02973753, 5e-9);
    EXPECT_NEAR(SPt_tomass(100000, r), 475.02973753, 5e-9);
    EXPECT_NEAR(One_pt_tomass(100000, r), 475.02973753, 5e-9);
    EXPECT_NEAR(pt(100000, r), 475.02973753, 5e-9);
    EXPECT_NEAR(SMass_toPt(mz, r), 100000, 1e-6);
    EXPECT_NEAR(One_mass_topt(mz, r), 100000, 1e-6);
    // Laws 4 and 5 convert exactly like law 0.
    for (int law : {CAL_WALKING, CAL_WALKING_2}) {
        SpectrumRecord w = r;
        w.cal_law = law;
        EXPECT_EQ(SPt_tomass(100000, w), SPt_tomass(100000, r));
        EXPECT_EQ(SMass_toPt(475.0, w), SMass_toPt(475.0, r));
    }
}

TEST(Conversions, PointToFrequencyByDetectMode) {
    // 1024 points over 1 MHz: 976.5625 Hz per point, exactly.
    struct Case {
        int mode;
        double point, freq;
    } cases[] = {
        {DETECT_DIRECT, 10, 9765.625},
        {DETECT_POSITIVE_HETERODYNE, 10, 309765.625},
        {DETECT_CENTRED_HETERODYNE, 0, -200000},  // f0 - bw/2
        {DETECT_CENTRED_HETERODYNE, 512, 300000}, // N/2 -> f0
        {DETECT_NEGATIVE_HETERODYNE, 10, 290234.375},
    };
    for (const Case& c : cases) {
        SpectrumRecord r = makeRecord(CAL_STANDARD, c.mode, 1024, 1e6, 300000);
        double f = 0, p = 0;
        Pt_tofreq(&c.point, &f, 1, r);
        EXPECT_EQ(f, c.freq) << "mode " << c.mode;
        Freq_topt(&f, &p, 1, r);
        EXPECT_EQ(p, c.point) << "mode " << c.mode;
    }
}

// In negative heterodyne mode the frequency falls as the index rises, so the m/z must rise.
TEST(Conversions, NegativeHeterodyneMassRisesWithIndex) {
    SpectrumRecord r = makeRecord(CAL_STANDARD, DETECT_NEGATIVE_HETERODYNE, 4096, 500000, 800000);
    double previous = 0;
    for (double i = 0; i < 4096; i += 512) {
        const double m = SPt_tomass(i, r);
        EXPECT_GT(m, previous);
        previous = m;
    }
}

TEST(Conversions, LawFormulasByHand) {
    struct Case {
        const char* name;
        int law, source, root_sign;
        double a, b, c, vt, f, mz;
    } cases[] = {
        // 1.5 + 1.2e8/2e5 + (-3e12 * 2)/4e10
        {"three-term", CAL_THREE_TERM, SOURCE_ODYSSEY, 0, 1.5, 1.2e8, -3e12, -2, 200000, 451.5},
        {"Bruker C=0 B=0 is A/f", CAL_STANDARD, SOURCE_BRUKER, 0, 1e8, 0, 0, 7, 200000, 500},
        {"Bruker C=0", CAL_WALKING, SOURCE_BRUKER, 0, 1e8, 1000, 0, 1, 199000, 500},
        // (B - f) m^2 + A m + C = 0 with roots 500 and 5 at f = 200000
        {"Bruker root 0", CAL_STANDARD, SOURCE_BRUKER, 0, 1.01e8, 0, -5e8, 1, 200000, 500},
        {"Bruker root 1", CAL_STANDARD, SOURCE_BRUKER, 1, 1.01e8, 0, -5e8, 1, 200000, 5},
        {"quadratic root 0", CAL_QUADRATIC_ROOT, SOURCE_QUARN, 0, 1.01e8, 0, -5e8, 1, 200000, 500},
        {"quadratic root 1", CAL_QUADRATIC_ROOT, SOURCE_QUARN, 1, 1.01e8, 0, -5e8, 1, 200000, 5},
    };
    for (const Case& c : cases) {
        SpectrumRecord r = unitStep(makeRecord(c.law));
        r.source_kind = c.source;
        r.root_sign = c.root_sign;
        r.cal_a = c.a, r.cal_b = c.b, r.cal_c = c.c, r.trap_voltage = c.vt;
        double mz = 0;
        Freq_tomass(&c.f, &mz, 1, r);
        EXPECT_NEAR(mz, c.mz, c.mz * 1e-13) << c.name;
        EXPECT_NEAR(SPt_tomass(c.f, r), c.mz, c.mz * 1e-13) << c.name;
        EXPECT_NEAR(One_mass_topt(c.mz, r), c.f, c.f * 1e-13) << c.name;
        EXPECT_NEAR(SMass_toPt(c.mz, r), c.f, c.f * 1e-13) << c.name;
    }
}

// Each routine's own clamping of results outside the law's range.
TEST(Conversions, ClampingPerRoutine) {
    // kOff = 100000 is the value these routines give for an off-scale result.
    constexpr double kOff = 100000;
    struct Case {
        const char* name;
        int law, source, root_sign;
        double a, b, c, f;
        double array, single, one; // Pt_tomass / Freq_tomass, SPt_tomass, One_pt_tomass
    } cases[] = {
        // B*V/f^2 outweighs A/f below 71 Hz
        {"standard negative", CAL_STANDARD, SOURCE_QUARN, 0, 47536770.867829, -3379711463.376564, 0, 50, kOff,
         kOff, kOff},
        {"standard at 0 Hz", CAL_STANDARD, SOURCE_QUARN, 0, 47536770.867829, -3379711463.376564, 0, 0, kOff,
         kOff, kOff},
        {"three-term negative", CAL_THREE_TERM, SOURCE_QUARN, 0, -1000, 1e6, 0, 2000, kOff, kOff, kOff},
        {"three-term at 0 Hz", CAL_THREE_TERM, SOURCE_QUARN, 0, 1, 1e6, 1e9, 0, kOff, kOff, kOff},
        // 1e8 / (200000 - 300000)
        {"Bruker C=0 negative", CAL_STANDARD, SOURCE_BRUKER, 0, 1e8, -300000, 0, 200000, -1000, kOff, -1000},
        {"Bruker at the pole", CAL_STANDARD, SOURCE_BRUKER, 0, 1e8, -200000, 0, 200000, kOff, kOff, kOff},
    };
    // Unlike the previous test, this loop sets no trap voltage, so the record's default is used.
    for (const Case& c : cases) {
        SpectrumRecord r = unitStep(makeRecord(c.law));
        r.source_kind = c.source;
        r.root_sign = c.root_sign;
        r.cal_a = c.a, r.cal_b = c.b, r.cal_c = c.c;
        double mz = -1;
        Freq_tomass(&c.f, &mz, 1, r);
        EXPECT_DOUBLE_EQ(mz, c.array) << c.name;
        EXPECT_DOUBLE_EQ(pt(c.f, r), c.array) << c.name;
        EXPECT_DOUBLE_EQ(SPt_tomass(c.f, r), c.single) << c.name;
        EXPECT_DOUBLE_EQ(One_pt_tomass(c.f, r), c.one) << c.name;
    }
}

TEST(Conversions, NegativeRootsKeptByArraysRaisedOrOffScaleSingly) {
    SpectrumRecord r = unitStep(makeRecord(CAL_STANDARD));
    r.source_kind = SOURCE_BRUKER;
    r.cal_a = 1.01e8, r.cal_b = 0, r.cal_c = 5e8;
    r.root_sign = 1; // root (sqrt D - A) / (2 (B - f)) is about -4.9 at 200 kHz
    // sqrt(1.0201e16 + 4e14) ≈ 1.02962e8. Subtracting 1.01e8 gives about 1.962e6, and dividing by
    // −4e5 gives about −4.905.
    const double root = (std::sqrt(1.01e8 * 1.01e8 + 4 * 5e8 * 200000) - 1.01e8) / (2 * -200000.0);
    ASSERT_LT(root, 0);
    EXPECT_DOUBLE_EQ(pt(200000, r), root);
    EXPECT_DOUBLE_EQ(One_pt_tomass(200000, r), root);
    EXPECT_EQ(SPt_tomass(200000, r), 1.0); // the Bruker root is raised to 1
    r.cal_law = CAL_QUADRATIC_ROOT;        // the same root under law 1 goes off scale
    EXPECT_DOUBLE_EQ(pt(200000, r), root);
    EXPECT_EQ(SPt_tomass(200000, r), 100000);

    r.cal_law = CAL_STANDARD;
    r.root_sign = 0;
    r.cal_b = 1e6, r.cal_c = -5e8; // B - f > 0: the (-A - sqrt D) root is negative
    // The array form keeps the negative root, while SPt_tomass turns it into the off-scale value.
    EXPECT_LT(pt(200000, r), 0);
    EXPECT_EQ(SPt_tomass(200000, r), 100000);
}

TEST(Conversions, PositionClampingAndTrapVoltage) {
    // Heterodyne 100 kHz: an m/z whose frequency lies below the reference has a negative position.
    SpectrumRecord r = makeRecord(CAL_STANDARD, DETECT_POSITIVE_HETERODYNE, 16384, 500000, 100000);
    const double high = 2000; // about 23.6 kHz
    // Position is (f − f0) / step, so a frequency below f0 = 100 kHz gives a negative position.
    // Mass_topt and One_mass_topt keep it, while SMass_toPt clamps it to 0. A negative m/z in
    // direct mode behaves the same way.
    EXPECT_LT(One_mass_topt(high, r), 0);
    double p = 0;
    Mass_topt(&high, &p, 1, r);
    EXPECT_EQ(p, One_mass_topt(high, r));
    EXPECT_EQ(SMass_toPt(high, r), 0);
    SpectrumRecord direct = makeRecord(CAL_STANDARD);
    EXPECT_EQ(SMass_toPt(-5, direct), 0);
    EXPECT_LT(One_mass_topt(-5, direct), 0);

    // A trap voltage of 0: SMass_toPt uses V = 1, the others V = 0 (f = A/m).
    SpectrumRecord v0 = unitStep(makeRecord(CAL_STANDARD));
    v0.trap_voltage = 0;
    SpectrumRecord v1 = v0;
    v1.trap_voltage = 1;
    EXPECT_EQ(SMass_toPt(500, v0), SMass_toPt(500, v1));
    // With V = 0 the B term drops out, leaving f = A/m. unitStep makes position equal frequency.
    EXPECT_NEAR(One_mass_topt(500, v0), v0.cal_a / 500, 1e-9);
    Mass_topt(std::vector<double>{500}.data(), &p, 1, v0);
    EXPECT_NEAR(p, v0.cal_a / 500, 1e-9);
}

TEST(Conversions, LawNoneLeavesFrequencies) {
    SpectrumRecord r = unitStep(makeRecord(CAL_NONE));
    double f = 123456, mz = -7;
    Freq_tomass(&f, &mz, 1, r);
    // -7 is a sentinel: Freq_tomass leaves the output untouched under CAL_NONE.
    EXPECT_EQ(mz, -7); // not written
    // Under CAL_NONE, Pt_tomass and One_mass_topt pass the value through unchanged.
    EXPECT_EQ(pt(f, r), f);
    EXPECT_EQ(One_mass_topt(f, r), f);
}

TEST(Conversions, RoundTripEveryLawAndMode) {
    struct Law {
        int law, source, root_sign;
        double a, b, c, vt;
    } laws[] = {
        {CAL_STANDARD, SOURCE_QUARN, 0, 47536770.867829, -3379711463.376564, 0, 1},
        {CAL_STANDARD, SOURCE_QUARN, 0, 47536770.867829, -3379711463.376564, 0, -2.5},
        {CAL_WALKING, SOURCE_QUARN, 0, 47536770.867829, -3379711463.376564, 0, 1},
        {CAL_WALKING_2, SOURCE_QUARN, 0, 47536770.867829, -3379711463.376564, 0, 1},
        {CAL_THREE_TERM, SOURCE_ODYSSEY, 0, 1.5, 1.2e8, -3e12, 2},
        {CAL_STANDARD, SOURCE_BRUKER, 0, 1e8, 0, 0, 1},
        {CAL_STANDARD, SOURCE_BRUKER, 0, 1e8, -150, 0, 1},
        {CAL_STANDARD, SOURCE_BRUKER, 0, 1.01e8, 0, -5e8, 1},
        {CAL_STANDARD, SOURCE_BRUKER, 1, 1.01e8, 0, -5e8, 1},
        {CAL_QUADRATIC_ROOT, SOURCE_QUARN, 0, 1.01e8, 0, -5e8, 1},
        {CAL_NONE, SOURCE_QUARN, 0, 1, 1, 1, 1},
    };
    // Every mode spans 150 kHz .. 550 kHz over points 0 .. N-1.
    struct Mode {
        int mode;
        double f0;
    } modes[] = {{DETECT_POSITIVE_HETERODYNE, 150000},
                 {DETECT_CENTRED_HETERODYNE, 350000},
                 {DETECT_NEGATIVE_HETERODYNE, 550000}};
    std::vector<double> points;
    // Positions 1, 98.25, ... up to 4085.5 give 43 values. Fractional positions check the
    // conversions between whole points.
    for (double i = 1; i < 4096; i += 97.25)
        points.push_back(i);
    const int n = static_cast<int>(points.size());
    for (const Law& l : laws) {
        for (const Mode& m : modes) {
            SpectrumRecord r = makeRecord(l.law, m.mode, 4096, 400000, m.f0);
            r.source_kind = l.source, r.root_sign = l.root_sign;
            r.cal_a = l.a, r.cal_b = l.b, r.cal_c = l.c, r.trap_voltage = l.vt;
            std::vector<double> mz(n), back(n);
            Pt_tomass(points.data(), mz.data(), n, r);
            Mass_topt(mz.data(), back.data(), n, r);
            for (int i = 0; i < n; ++i) {
                // ASSERT stops at the first miss instead of flooding the output. Each of the 11
                // laws and 3 modes must round-trip within 1e-6 points through all three routine
                // pairs.
                ASSERT_NEAR(back[i], points[i], 1e-6) << "law " << l.law << " mode " << m.mode;
                ASSERT_NEAR(SMass_toPt(SPt_tomass(points[i], r), r), points[i], 1e-6);
                ASSERT_NEAR(One_mass_topt(One_pt_tomass(points[i], r), r), points[i], 1e-6);
            }
        }
    }
    // Direct mode, with the default record.
    SpectrumRecord d = makeRecord(CAL_STANDARD);
    // In direct mode, with 16384 points over 1 MHz, positions run 10, 1010.5, ... and must come
    // back within 1e-7.
    for (double i = 10; i < 16384; i += 1000.5)
        EXPECT_NEAR(SMass_toPt(SPt_tomass(i, d), d), i, 1e-7);
}
