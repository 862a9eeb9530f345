// The deconvolution on displays whose values hold no spread (a stretch of zeros or of one level,
// as thresholding or zero filling leaves), and on axes whose m/z span very different sizes.
#include "analysis/tools/plotwindow/charge_determination.h"
#include "analysis/tools/plotwindow/plot_deconvolution.h"
#include "tests/analysis/tools/plotwindow/synthetic_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr DeconvolutionMode kFlatDisplayModes[] = {DeconvolutionMode::WellResolved, DeconvolutionMode::Mixed,
                                        DeconvolutionMode::PoorlyResolved};

// Points a run may take past the points standing above the flat level before it is seen going on
// through the flat stretch.
constexpr int kPastTheFloor = 2000;

// The run of `mode` with a poll as often as it can be, and the most points the poll saw examined
// (handed out from the most intense down, free or not). A run that takes point after point of the
// flat stretch is stopped once it is seen doing so.
DeconvolutionResult RunWatched(const std::vector<double>& x, const std::vector<float>& y, DeconvolutionMode mode,
                               int& mostExamined) {
    const float floor = *std::min_element(y.begin(), y.end());
    const int aboveFloor = static_cast<int>(std::count_if(y.begin(), y.end(), [&](float v) { return v > floor; }));
    DeconvolutionSettings s;
    s.mode = mode;
    mostExamined = 0;
    const auto r = DeconvolveDisplayed(
        x, y, s,
        [&](const DeconvolutionProgress& p) {
            mostExamined = std::max(mostExamined, p.examined);
            return p.examined < aboveFloor + kPastTheFloor;
        },
        std::chrono::microseconds{200});
    mostExamined -= aboveFloor;
    return r;
}

} // namespace

// 65 536 points over 1.5 m/z of zeros, or of one level, hold no peak: the first point the run
// takes ends it (each point of the stretch has the whole stretch as its noise range, and a run
// that went on through them would cost the square of their number).
TEST(FlatDisplay, AStretchOfOneLevelEndsTheRunAtItsFirstPoint) {
    constexpr int n = 1 << 16;
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = 1001.5 - 1.5 * i / n;
    for (const float level : {0.0f, 250.0f}) {
        const std::vector<float> y(n, level);
        for (const DeconvolutionMode mode : kFlatDisplayModes) {
            int examined = 0;
            const auto r = RunWatched(x, y, mode, examined);
            EXPECT_TRUE(r.labels.empty());
            EXPECT_TRUE(r.masses.empty());
            EXPECT_LT(examined, kPastTheFloor) << "level " << level << ": the run went on through the flat stretch";
        }
    }
}

// Clusters on a floor of exact zeros (a thresholded spectrum): they are labelled at their charge,
// and the run ends at the floor.
TEST(FlatDisplay, ClustersOnAFloorOfZerosAreLabelledAndTheFloorEndsTheRun) {
    Display d(1 << 16, 1004, 4.0 / (1 << 16), 0.0f);
    std::fill(d.y.begin(), d.y.end(), 0.0f);
    d.cluster(1000.5, 2, 6, 1000, 0.0006);
    d.cluster(1002.2, 3, 6, 600, 0.0005);
    for (float& v : d.y)
        if (v < 5)
            v = 0; // the threshold
    for (const DeconvolutionMode mode : {DeconvolutionMode::WellResolved, DeconvolutionMode::Mixed}) {
        int examined = 0;
        const auto r = RunWatched(d.x, d.y, mode, examined);
        EXPECT_LT(examined, kPastTheFloor);
        ASSERT_EQ(r.labels.size(), 2u);
        EXPECT_EQ(r.labels[0].charge, 2);
        EXPECT_EQ(r.labels[1].charge, 3);
        for (double m : r.masses)
            EXPECT_TRUE(std::isfinite(m));
    }
}

// A cluster whose points run from 1000 m/z down to a hair above one proton mass, on a coarse grid:
// its masses span twelve orders of magnitude. The grid it is moved onto stays within a few steps of
// the cluster and every mass is finite (the count of grid points from the mass span would run the
// grid past the largest double, and thousands of steps beyond the cluster).
TEST(FlatDisplay, ClusterSpanningMassesOfVerySizesStaysOnFiniteGrid) {
    const std::vector<double> x = {1000.0, 999.0, kChargeProtonMass + 1e-9};
    const std::vector<float> y = {100.0f, 50.0f, 10.0f};
    for (const int z : {1, 30}) {
        ChargeScan scan(x, y);
        MassGridOutput out;
        out.m0 = 0.15;
        out.R = 3;
        out.capacity = 100000;
        incorporate(scan, 0, 2, z, 0, out);
        const double high = (x[0] - kChargeProtonMass) * z, low = (x[2] - kChargeProtonMass) * z;
        const double steps = std::log(high / low) / std::log(1 + 1 / out.R);
        EXPECT_LT(static_cast<double>(out.masses.size()), steps + 16);
        for (double m : out.masses) {
            ASSERT_TRUE(std::isfinite(m)) << z << "+";
            EXPECT_LT(m, high * std::pow(1 + 1 / out.R, 9)) << z << "+";
        }
    }
}
