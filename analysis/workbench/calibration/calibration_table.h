// The calibrant table of the calibration panel and the straight-line fit of the standard law
// m/z = A/f + B|Vt|/f² to it: with x = 1/f and y = m/z·f the law is the line y = A + B|Vt|x.
#pragma once

#include <optional>
#include <string>
#include <vector>

// A and the magnetic field are tied: field (tesla) = A × kFieldPerATerm.
inline constexpr double kFieldPerATerm = 6.512114795548e-8;

struct CalibrantRow {
    int number = 0;                 // row of the peak in the list it came from, plus 1
    double frequency = 0;           // Hz
    double theoretical = 0;         // m/z; 0: none assigned
    double measured = 0;            // m/z under the current (later: the fitted) constants
    std::optional<double> errorPpm; // empty for rows without a theoretical m/z
    double scaledAbundance = 0;
    double relativeAbundance = 0;
    double sn = 0;
};

// A row takes part in fits only with a theoretical m/z and a usable frequency.
bool IsUsableCalibrant(const CalibrantRow& row);

// (measured − theoretical) / theoretical × 10⁶; empty without a theoretical m/z.
std::optional<double> CalibrationErrorPpm(double measured, double theoretical);

struct CalibrationFit {
    int status = -1; // 0 fitted; -1 refused (title and message say why)
    double a = 0, b = 0;
    std::string title, message;
};

// Least-squares A and B over the usable rows. Refuses a trap voltage of 0 and fewer than two
// usable rows (or a degenerate line) with the panel's messages.
CalibrationFit FitCalibration(const std::vector<CalibrantRow>& rows, double trapVoltage);

// The line through (1/f, m/z·f) of the given rows: {intercept = A, slope / |Vt| = B}; nullopt
// when it cannot be fitted (fewer than two rows, all frequencies equal, a trap voltage of 0).
struct LawConstants {
    double a = 0, b = 0;
};
std::optional<LawConstants> FitLawConstants(const CalibrantRow* rows, std::size_t count, double trapVoltage);

// Recomputes every row's measured m/z and error under A and B; returns the RMS of the errors
// of the rows that have one (not-a-number when none has).
double UpdateCalibration(std::vector<CalibrantRow>& rows, double a, double b, double trapVoltage);

// m/z of frequency f under the standard law: (|Vt| × B / f + A) / f.
double StandardLawMass(double f, double a, double b, double trapVoltage);
