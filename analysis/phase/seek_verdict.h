// What a batch phase search can claim. The grid searched is judged against the file's own
// excitation (the sweep rate and delay its script gives), and its best grid point is called the
// optimum only where the scores show one: a maximum inside the grid, not on its edge, standing
// clearly above the grid's typical score.
#pragma once

#include "analysis/phase/phase_seek_grid.h"

#include <string>

// The best score must reach this multiple of the median of the grid points' best scores. At the
// right chirp model the lines stand in absorption, positive; at a wrong one each line turns by
// its own angle and about half of its energy falls below zero, so a grid that holds the right
// model and reaches well beyond it (as the grid taken from a file's own values does) scores
// there about 1.5-1.7 times its median, while a grid of wrong models only stays within
// 1.1-1.3 times of it. A grid too narrow to hold wrong models shows no clear maximum either.
inline constexpr double kSeekOptimumContrast = 1.4;

struct SeekVerdict {
    bool optimum = false;
    double contrast = 0; // the best score over the median of the grid points' best scores
    std::string why;     // why the best grid point is no optimum ("" when it is one)
};

// Judges a finished search over the grid of `s` by its table of grid points.
SeekVerdict JudgeSeekOptimum(const PhaseSeekResult& r, const PhaseSeekSettings& s);

// Where a file's own sweep rate (Hz/us) and delay (ms) lie outside the grid of `s`: "" when
// both lie inside (the sweep rates compared by magnitude, the grid's sign being the sweep's
// direction), else the sentence that says which lies outside and the range searched.
std::string ExcitationOutsideGrid(const PhaseSeekSettings& s, double sweepRate, double delayMs);

// A grid centred on a file's own sweep rate and delay, as wide as the chirp's phase can tell
// apart: over the excited band B = |final - initial| the model's phase pi (f - F)^2 / S moves at
// the band's end by pi B^2 dS / S^2 for a sweep-rate error dS, and by 2 pi B dd for a delay error
// dd. Each half-width is the error that moves it by 6 pi, dS = 6 S^2 / B^2 (S in Hz/s) and
// dd = 3 / B: wide enough that most of the grid phases wrongly and the right point stands out
// against it, and 20 steps still move the phase by less than 2 rad each. The delay's half-width
// is cut to the delay itself so that the grid stays centred and starts at 0 or above, and the
// rates stay above half the file's; without a band the widths of the panel's stored grid
// (+-1/150 of the rate, +-0.2 ms) are taken. The step counts stay; an even count puts a grid
// point on the file's own values.
struct SeekGridRange {
    double sweep_low = 0, sweep_high = 0, delay_low_ms = 0, delay_high_ms = 0;
};
SeekGridRange GridAroundExcitation(double sweepRate, double delayMs, double initialHz, double finalHz);
