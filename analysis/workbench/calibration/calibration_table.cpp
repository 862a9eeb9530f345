/*
 * Fits the calibration law to a calibrant table and recomputes each row's m/z and error from
 * fitted constants. FitCalibration checks the trap voltage and then hands the rows to
 * FitLawConstants. FitLawConstants keeps only the rows that pass IsUsableCalibrant and fits a
 * straight line through them. UpdateCalibration then applies A and B to every row through
 * StandardLawMass and CalibrationErrorPpm and returns the RMS error.
 */
#include "analysis/workbench/calibration/calibration_table.h"

#include "platform/numeric/fits.h"

#include <cmath>
#include <limits>

bool IsUsableCalibrant(const CalibrantRow& row) {
    // Zero or non-finite values are left out because both 1/f and m/z·f feed the fit, and a
    // theoretical m/z of 0 means there is nothing to fit against.
    return row.theoretical != 0 && std::isfinite(row.theoretical) && row.frequency != 0 &&
           std::isfinite(row.frequency);
}

std::optional<double> CalibrationErrorPpm(double measured, double theoretical) {
    if (theoretical == 0)
        return std::nullopt;
    // Example: measured 500.001 against theoretical 500 gives 0.001 / 500 × 10⁶ = 2 ppm.
    return (measured - theoretical) / theoretical * 1e6;
}

double StandardLawMass(double f, double a, double b, double trapVoltage) {
    // Equal to A/f + B|Vt|/f², so the sign of the trap voltage never matters.
    return (std::fabs(trapVoltage) * b / f + a) / f;
}

std::optional<LawConstants> FitLawConstants(const CalibrantRow* rows, std::size_t count, double trapVoltage) {
    const double v = std::fabs(trapVoltage);
    // Checked here as well as in FitCalibration, because the slope is divided by v below.
    if (v == 0)
        return std::nullopt;
    std::vector<double> x, y;
    x.reserve(count);
    y.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsUsableCalibrant(rows[i]))
            continue;
        x.push_back(1.0 / rows[i].frequency);
        y.push_back(rows[i].theoretical * rows[i].frequency);
    }
    const num::LinearFitResult fit = num::linearFit(x.data(), y.data(), x.size());
    // A failed fit or a non-finite coefficient becomes nullopt instead of reaching the record as
    // NaN or infinity.
    if (!fit.ok || !std::isfinite(fit.intercept) || !std::isfinite(fit.slope))
        return std::nullopt;
    // The slope of y = A + B|Vt|x is B|Vt|, so dividing it by v recovers B.
    return LawConstants{fit.intercept, fit.slope / v};
}

CalibrationFit FitCalibration(const std::vector<CalibrantRow>& rows, double trapVoltage) {
    CalibrationFit result;
    // This is tested before fitting so the panel gets its own message, since FitLawConstants would
    // refuse it without giving a reason.
    if (trapVoltage == 0) {
        result.title = "Trap Plate Voltage Error";
        result.message = "Trap plate voltage at the time of detection was set to 0 volts./nCalibration not "
                         "possible because of divide by zero error";
        return result;
    }
    const std::optional<LawConstants> law = FitLawConstants(rows.data(), rows.size(), trapVoltage);
    if (!law) {
        result.title = "Calibration Error";
        result.message = "Linear Fit Failed";
        return result;
    }
    // status stays -1 on both refusals above and becomes 0 only here.
    result.status = 0;
    result.a = law->a;
    result.b = law->b;
    return result;
}

double UpdateCalibration(std::vector<CalibrantRow>& rows, double a, double b, double trapVoltage) {
    double sum = 0;
    int n = 0;
    for (CalibrantRow& row : rows) {
        row.measured = StandardLawMass(row.frequency, a, b, trapVoltage);
        row.errorPpm = CalibrationErrorPpm(row.measured, row.theoretical);
        if (row.errorPpm) {
            sum += *row.errorPpm * *row.errorPpm;
            ++n;
        }
    }
    // Rows without a theoretical m/z still get their measured m/z but add to neither sum nor n.
    // Example: errors of 3 and -4 ppm give sqrt((9 + 16) / 2) ≈ 3.54.
    return n > 0 ? std::sqrt(sum / n) : std::numeric_limits<double>::quiet_NaN();
}
