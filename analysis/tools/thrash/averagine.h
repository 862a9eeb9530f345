// The averagine model: the shipped table "averagine_lookup2.txt" and the isotope distribution of
// one ion (distrib_calculation) interpolated between its rows.
#pragma once

#include "analysis/tools/thrash/cluster_model.h"

#include <string>
#include <vector>

inline constexpr int kAveragineRows = 150;
inline constexpr const char* kAveragineFileName = "averagine_lookup2.txt";
inline constexpr const char* kAveragineMissingTitle = "Can't find file";
inline constexpr const char* kAveragineMissingText =
    "The file averagine_lookup2.txt could not be found. This file is required to do THRASH calculations.";

// 150 rows of 100 relative abundances (fractions); row r is the averagine molecule of neutral
// mass (r + 1) x 500 Da.
struct AveragineTable {
    std::vector<double> values = std::vector<double>(kAveragineRows * kDistributionSize, 0.0);
    double at(int row, int peak) const {
        return values[static_cast<std::size_t>(row * kDistributionSize + peak)];
    }
    double& at(int row, int peak) { return values[static_cast<std::size_t>(row * kDistributionSize + peak)]; }
};

// Where the table is looked for: beside the program first, then in the working directory.
// The first that exists, else the path beside the program.
std::string AveragineTablePath(const std::string& programFolder);

// Reads the table. 0 on success; -1 when the file cannot be opened (the caller shows
// kAveragineMissingTitle / kAveragineMissingText); -2 when it is damaged (a count outside 0 to
// 100, a value that is not a number, fewer than 150 rows), with `message` naming the row. On
// failure `table` is left as it was.
int ReadAveragineTable(const std::string& path, AveragineTable& table, std::string* message = nullptr);

enum DistributionResult { DISTRIB_NONE = 0, DISTRIB_COUNT = 1, DISTRIB_MOST_ABUNDANT = 2 };

// Fills values[0..99] with the distribution of an ion of m/z `mz` and charge `charge`: the kept
// abundances from index 0, the terminator -1, then zeros (no terminator when all 100 entries are
// kept). Returns the terminator's index (type 1), the most abundant index (type 2) or 0.
double distrib_calculation(double mz, int charge, double* values, int type, const AveragineTable& table,
                           const ClusterModelSettings& settings, int polarity);

// The kept entries of a distribution list: the terminator's index, or 100 when there is none.
int DistributionLength(const double* values);
