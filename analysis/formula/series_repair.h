// Repairing single series after the batch assignment: clearing a series to "No Hit", finding
// the next series whose formula is missing, and the calibrant ladder of the quick calibration.
#pragma once

#include "analysis/formula/kendrick_peak.h"

#include <vector>

// Clears every member of the series of entry `index` of the array `odd` (also the members
// before it): no hit, NaN DBE and error, theoretical m/z 0, class ",", formula "No Hit", all
// atom counts 0. An index outside the array changes nothing.
void ClearSeriesToNoHit(KendrickArrays& arrays, bool odd, int index);

// One row of the Kendrick results table as the repair reads it.
struct NoHitScanRow {
    bool divider = false; // the row between the odd and the even entries
    int series = 0;       // "Group Fit"
    double dbe = 0;       // "DBE": NaN for an entry without a formula
};

// Scans `rows` (row r of the table is rows[r - 1]) from `row` down for a run of rows of one
// series whose DBE is NaN once the run has reached `minMembers` rows. Returns 0 and sets `row`
// to the row where it was seen and `runEnd` to the run's last row; returns 1 with `row` 0 when
// there is none. A run never continues across the divider row.
int FindNoHitSeries(const std::vector<NoHitScanRow>& rows, int& row, int minMembers, int* runEnd = nullptr);

// The quick calibration's calibrants: theor + k * ch2 for k = 0, 1, ... up to `upper`.
std::vector<double> CalibrantLadder(double theor, double upper, double ch2);
