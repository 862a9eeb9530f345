// "Charge & Mass" and the deconvolution of the displayed points to the neutral-mass domain:
// every significant peak, from the most intense down, is given a charge and its isotope
// cluster is moved onto one geometric mass grid. Qt-free; the plot window draws the labels.
#pragma once

#include "analysis/tools/plotwindow/charge_determination.h"

#include <chrono>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// "%10.4f (%d+)" with the neutral mass (mz - 1.00727647)·z and z.
std::string ChargeLabelText(double mz, int z);

struct ChargeAndMassResult {
    int peak = 0;           // the tallest displayed point
    double mz = 0;          // its m/z
    double labelHeight = 0; // 0.95 of its intensity
    // -1 below the threshold, 0 no charge scored above 0 or none the whole cluster's isotope
    // spacing tells from its neighbours (ChargeHeldToCluster), which also names it where it
    // reads another
    int charge = -1;
    // The isotope peaks of the peak's own cluster lie closer than the largest candidate
    // charge's spacing: its charge is above the candidates and `charge` no more than a
    // sub-multiple of it.
    bool aboveCandidates = false;
    // The peak is wider at half its height than the isotope spacing of `charge`: the isotope
    // peaks are not resolved there, and `charge` was read from the envelope's shape.
    bool spacingUnresolved = false;
    double mass = 0;      // (mz - 1.00727647)·charge
    NoiseThreshold noise; // the threshold (red line) and the noise mean (blue line)
};
// nullopt-free: an empty display gives peak 0, charge -1 (callers refuse an empty display).
ChargeAndMassResult ChargeAndMass(std::span<const double> x, std::span<const float> y);
// The label of a Charge & Mass result: ChargeLabelText, "charge above 32 not determined", or for
// a charge of 0 or below (nothing above the threshold or no charge scored) or one whose isotope
// spacing the peak does not resolve "charge not determined".
std::string ChargeAndMassLabel(const ChargeAndMassResult& r);

enum class DeconvolutionMode { WellResolved, PoorlyResolved, Mixed };

struct DeconvolutionSettings {
    DeconvolutionMode mode = DeconvolutionMode::WellResolved;
    double snFactor = 4;        // a peak less than this many noise deviations above the mean ends the run
    double maxMassKDa = 50.0;   // upper mass of the charge-ladder search (poorly resolved)
    double accuracyPpm = 100.0; // mass accuracy of the charge-ladder heights
};

struct ClusterLabel {
    double mz = 0;
    float intensity = 0;
    int charge = 0;
};

struct DeconvolutionResult {
    std::vector<double> masses;      // neutral masses, ascending
    std::vector<double> intensities; // above the local noise mean, always finite
    std::vector<ClusterLabel> labels;
    // Clusters left out in the isotope-spacing modes: their isotope peaks lie closer than those
    // of the largest candidate charge, and the candidates' best would be a sub-multiple.
    int statesAboveCandidates = 0;
    // Poorly resolved: labels whose charge ladder reads a charge above the Upper Mass Limit's
    // candidates (ChargeAboveMassLimit), and the heaviest neutral mass so read, in kDa.
    int labelsAboveMassLimit = 0;
    double heaviestAboveLimitKDa = 0;
    std::string error; // why the display could not be deconvolved at all (empty otherwise)
};
// What a run says of the clusters it left out above the candidate charges (empty for none).
std::string StatesAboveCandidatesNote(const DeconvolutionResult& result);

// The steps of preparing a run before its first point is taken: building the displayed points
// (the caller's), the noise statistics, the axis searches and marks, the intensity order.
inline constexpr int kDeconvolutionPreparationSteps = 4;

// How far a run has come.
struct DeconvolutionProgress {
    int examined = 0;  // points taken so far, from the most intense down
    int points = 0;    // displayed points
    int clusters = 0;  // clusters assigned so far
    int preparing = 0; // the preparation step under way (1 .. kDeconvolutionPreparationSteps); 0 after
};
// Called on the calling thread every `interval` while the run goes on (on threads of its own),
// so a window can keep answering and show how far the run has come; it returns false to stop
// the run, which then ends after the point it is at, with the clusters assigned until then (in
// the preparation, after the step under way, with none).
using DeconvolutionPoll = std::function<bool(const DeconvolutionProgress&)>;
inline constexpr std::chrono::microseconds kDeconvolutionPollInterval{40000};
DeconvolutionResult DeconvolveDisplayed(std::span<const double> x, std::span<const float> y,
                                        const DeconvolutionSettings& settings,
                                        const DeconvolutionPoll& poll = {},
                                        std::chrono::microseconds interval = kDeconvolutionPollInterval);
// The same run with each point's noise threshold worked out when its turn comes, on the
// calling thread: the plain form the scheduled one must agree with.
DeconvolutionResult DeconvolveDisplayedInTurn(std::span<const double> x, std::span<const float> y,
                                              const DeconvolutionSettings& settings);

// The finest point spacing a display may have, as m/dm; above it the grid's steps would be
// lost in the rounding of the masses.
inline constexpr double kMaxGridResolution = 1e9;
// The grid's resolution m/dm from the point spacing at the low-m/z end of the display: the
// spacing of the last two points, or, where that one pair lies far closer or farther apart
// than its neighbours (a repeated point, a calibration that turns over), the median spacing of
// the last 16. 0 when that spacing is not positive or finer than kMaxGridResolution.
double GridResolution(std::span<const double> x);

// The mass grid of one run: points m0·q^k with q = 1 + 1/R, and the output merged on it.
struct MassGridOutput {
    double m0 = 0, R = 0;
    std::size_t capacity = 0;
    std::vector<double> masses;
    std::vector<double> intensities;
    std::vector<long long> gridIndex;                            // series index of each entry
    std::unordered_map<long long, std::size_t> entryOfGridPoint; // series index -> output entry

    // Drops the entries appended after the first `keep` (a rejected cluster's points).
    void truncate(std::size_t keep);
};
// Moves the points from..to (m/z falling) of a cluster of charge z onto the grid: each point's
// mass (x - 1.00727647)·z, its intensity y - base while free (then it is marked z; a sample
// that is not finite gives 0), 0 when marked; interpolated onto the grid points between the
// cluster's lowest and highest mass and merged with the entry of the same grid point, all in
// double; points at or below one proton mass are left out. Stops when the output is full.
// Returns the number of entries appended.
int incorporate(ChargeScan& scan, int from, int to, int z, double base, MassGridOutput& out);
