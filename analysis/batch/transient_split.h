// The arithmetic of the transient splitter: segments of P points taken every S points after
// K skipped points, the choices its panel offers, the names of the saved segments, and the
// values it plots per segment (centre of frequency, sweep rate, apex m/z of a zoomed range).
#pragma once

#include "analysis/data/spectrum_record.h"

#include <string>
#include <vector>

struct SplitChoice {
    std::string label;
    int value = 0;
};

// Segment lengths and steps: one per power of two c from 1024 while c is below the point
// count, labelled "%i KSample" (c / 1024) below 1048576 and "%i MSample" (c / 1048576) from there.
std::vector<SplitChoice> SplitLengthChoices(int pointCount);
// Segment counts 2 .. last ("%i"); none when last is below 2.
std::vector<SplitChoice> SplitCountChoices(int last);

struct SplitPlan {
    int available = 0; // points after the skip
    int required = 0;  // P + (N − 1) × S
    int count = 0;     // N (the largest that fits with "Create Maximum Number of Files")
    bool fits() const { return required <= available; }
};
// The plan for `pointCount` points: K skipped, P a segment, S the step, N segments (replaced
// by (available − P) / S + 1 with `maximum`).
SplitPlan PlanSplit(int pointCount, int skip, int points, int step, int count, bool maximum);
// The largest segment count that fits: (available − P) / S + 1.
int MaxSplitCount(int available, int points, int step);

// Segment j of `source`: the default block, the source's parameters, P points from
// K + j × S, the source slot as parent. An empty record (point count 0) when the segment would
// reach past the source's samples.
SpectrumRecord MakeSplitSegment(const SpectrumRecord& source, int sourceSlot, int skip, int step, int points,
                                int j);

// The file of segment j: `base` with a final '.' and two characters removed, j in four digits
// (no number from five digits on), and "csv" (type 0) or "dat" (type 1).
std::string SplitSegmentName(const std::string& base, int j, int type);

// Σ(i × bandwidth / points × y[i]) / Σ y[i] over the samples at or above `threshold`; 0 when
// none is.
double CentreOfFrequency(const SpectrumRecord& record, double threshold);
// (COF[i+1] − COF[i]) / (S × 2 × bandwidth) for i = 0 .. N − 2.
std::vector<double> SweepRates(const std::vector<double>& cof, int step, double bandwidth);
// The highest sample within [first, last] refined by a three-point fit and given as m/z; the
// highest intensity itself when the fit does not open downward.
double MaxPeakFromZoom(const SpectrumRecord& record, double first, double last);
