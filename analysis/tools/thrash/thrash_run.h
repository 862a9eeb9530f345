// The THRASH run over an m/z range: walks the spectrum in windows of 1 m/z, estimates the local
// noise, and wherever a window holds a peak well above it determines the charge, fits the
// averagine cluster, accepts it when its reliability exceeds the Min Fit threshold, reports it
// and subtracts it from a working copy so that overlapping clusters are found next.
#pragma once

#include "analysis/tools/thrash/theoretical_cluster.h"
#include "analysis/tools/thrash/thrash_noise.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr int kThrashCapacity = 1000;

// Run parameters of the THRASH panel.
struct ThrashParameters {
    double beginMz = 600.0;
    double endMz = 1800.0;
    int beginCharge = 1;
    int endCharge = 20;
    double maximumMass = 20000.0;
    double peakLevel = 10.0;
    double minFit = 0.95; // values at or below 0.5 run as 0.5
    double profile = 1.0;
};

// One accepted cluster, one row of the cluster table.
struct ThrashClusterRecord {
    int charge = 0;
    double monoisotopicMz = 0;
    int abundantIndex = 0;
    double reliability = 0;
    std::string assignmentText; // set with a loaded sequence
    double theoreticalMass = 0;
    std::string massErrorText;
    ThrashTheoryPairs theoryPairs{};
    int pointCount = 0;
    std::string reliabilityText;
    // The table's other cells.
    int peakNumber = 0;                 // running number; the rows of one cluster share it
    double monoMass = 0;                // monoisotopic neutral mass
    double abundantMass = 0;            // most-abundant neutral mass
    double abundantMz = 0;              // most-abundant m/z
    bool continuation = false;          // a later row of a cluster with several assignments
    bool hasTheoreticalMass = false;    // column 9 holds a number
    bool hasReliability = true;         // column 10 holds a number (not for loaded rows)
    std::string assignmentCell = "N/A"; // column 7
    std::string massDiffCell = "N/A";   // column 8
};

// The ten texts shown for one assignment of a cluster.
struct ClusterTextBlock {
    std::string assignment, theoreticalMassLine, theoreticalMassValue, massError, charge, monoMz, abundantMz,
        monoMass, abundantMass, reliability;
};
// The texts of a cluster without a sequence ("Assignment: N/A", "Mass error: N/A").
ClusterTextBlock ClusterTexts(const ThrashClusterRecord& r);
// The texts of a single-cluster determination whose charge the data do not give: "charge not
// determined", and no m/z, mass, reliability or assignment.
ClusterTextBlock ChargeNotDeterminedTexts();
// "RL value: " with 100 x RL and "%", or "RL value: 99%+" above 99.
std::string ReliabilityLine(double rl);

enum class ThrashRunMode {
    Fast,    // charge scan only where the first charge is not reliable, fits on the worker pool
    Literal, // every candidate charge fitted at every examined window, the profile pass every window
};

struct ThrashRunHooks {
    std::function<bool()> stopRequested; // polled once per window
    std::function<void(const ThrashClusterRecord&, int found, const ClusterSignal& working)> clusterFound;
};

struct ThrashRunOutcome {
    int found = 0;
    bool capReached = false;
    bool stopped = false;
};

// Runs over `record`'s samples (left unchanged); accepted clusters are appended to `clusters`,
// never beyond `capacity` records in all.
ThrashRunOutcome RunThrash(const SpectrumRecord& record, const AveragineTable& table,
                           const ClusterModelSettings& settings, const ThrashParameters& parameters,
                           std::vector<ThrashClusterRecord>& clusters, int capacity = kThrashCapacity,
                           const ThrashRunHooks& hooks = {}, ThrashRunMode mode = ThrashRunMode::Fast);

inline constexpr const char* kThrashCapTitle =
    "THRASH Unable to finish the assigned window due to a memory limitations";
inline constexpr const char* kThrashCapText =
    "This version of THRASH was designed to find a maximum of %i peaks which have been found.\nPlease "
    "describe "
    "new THRASH parameters and rerun or contact support to discuss programmable options.";
