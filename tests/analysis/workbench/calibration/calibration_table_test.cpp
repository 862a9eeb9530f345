/*
 * Checks FitCalibration and UpdateCalibration against the law m/z = A/f + B|Vt|/f². Calibrants are
 * made from known A and B, and the fit must recover them. UpdateCalibration then writes each row's
 * measured m/z and ppm error and returns the RMS error. Refusals are reported through status -1
 * and a title.
 */
#include "analysis/workbench/calibration/calibration_table.h"

#include "calibrants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(CalibrationFit, RecoversTheLawFromItsOwnCalibrants) {
    const double a = 1.0749e8, b = -2.7e9;
    // The trap voltages include a negative one, which the law uses only as |Vt|.
    for (double vt : {1.0, -2.0, 0.35}) {
        const CalibrationFit fit =
            FitCalibration(calibrants({212.1, 344.6, 500.25, 822.7, 1304.9}, a, b, vt), vt);
        ASSERT_EQ(fit.status, 0);
        EXPECT_NEAR(fit.a, a, 1e-9 * std::fabs(a)) << vt;
        EXPECT_NEAR(fit.b, b, 1e-9 * std::fabs(b)) << vt;
    }
}

TEST(CalibrationFit, RowsWithoutTheoreticalStayOutOfFitAndErrors) {
    const double a = 1.5e8, b = -1e9;
    std::vector<CalibrantRow> rows = calibrants({300, 450, 700}, a, b, 1);
    CalibrantRow stray;
    stray.frequency = 123456; // no theoretical m/z
    // Inserting the stray row at index 1 shifts the real calibrants to rows 0, 2 and 3.
    rows.insert(rows.begin() + 1, stray);
    const CalibrationFit fit = FitCalibration(rows, 1);
    ASSERT_EQ(fit.status, 0);
    EXPECT_NEAR(fit.a, a, 1e-9 * a);
    const double rms = UpdateCalibration(rows, fit.a, fit.b, 1);
    EXPECT_NEAR(rms, 0, 1e-6);
    EXPECT_FALSE(rows[1].errorPpm.has_value());
    // With Vt = 1, the stray row's measured value is A/f + B/f², written here as (B/f + A)/f.
    EXPECT_NEAR(rows[1].measured, (b / 123456 + a) / 123456, 1e-9);
    EXPECT_TRUE(rows[2].errorPpm.has_value());
}

TEST(CalibrationFit, Refusals) {
    const std::vector<CalibrantRow> two = calibrants({300, 450}, 1.5e8, -1e9, 1);
    std::vector<CalibrantRow> oneUsable = two;
    // A theoretical of 0 makes a row unusable, leaving one usable row.
    oneUsable[1].theoretical = 0;
    std::vector<CalibrantRow> sameFrequency = two;
    sameFrequency[1].frequency = sameFrequency[0].frequency;
    const struct {
        const char* name;
        std::vector<CalibrantRow> rows;
        double vt;
        const char* title;
    } cases[] = {
        {"zero trap voltage", two, 0.0, "Trap Plate Voltage Error"},
        {"one usable row", oneUsable, 1.0, "Calibration Error"},
        {"no rows", {}, 1.0, "Calibration Error"},
        {"one frequency", sameFrequency, 1.0, "Calibration Error"},
    };
    for (const auto& c : cases) {
        const CalibrationFit fit = FitCalibration(c.rows, c.vt);
        EXPECT_EQ(fit.status, -1) << c.name;
        EXPECT_EQ(fit.title, c.title) << c.name;
    }
    EXPECT_EQ(FitCalibration(oneUsable, 1).message, "Linear Fit Failed");
}

TEST(CalibrationFit, ErrorsAndRms) {
    std::vector<CalibrantRow> rows(2);
    rows[0].frequency = 1e5;
    // With A = 1e8 and B = 0, the measured value is 1e8 / 1e5 = 1000. The error is (1000 −
    // 999.998) / 999.998 · 1e6 ≈ 2.000004 ppm, so the RMS is sqrt(2.000004² / 2) ≈ 1.414.
    rows[0].theoretical = 1000 * (1 - 2e-6); // measured 1000: +2 ppm ... roughly
    rows[1].frequency = 2e5;
    rows[1].theoretical = 500;
    const double rms = UpdateCalibration(rows, 1e8, 0, 1);
    EXPECT_DOUBLE_EQ(rows[0].measured, 1000);
    EXPECT_NEAR(*rows[0].errorPpm, 2.000004, 1e-6);
    EXPECT_DOUBLE_EQ(*rows[1].errorPpm, 0);
    EXPECT_NEAR(rms, std::sqrt(2.000004 * 2.000004 / 2), 1e-6);

    std::vector<CalibrantRow> none;
    // An empty table yields NaN for the RMS.
    EXPECT_TRUE(std::isnan(UpdateCalibration(none, 1e8, 0, 1)));
    EXPECT_NEAR(7.0 / kFieldPerATerm, 1.0749e8, 1e4);
}
