#include "analysis/tools/thrash/averagine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// The binomial carbon-13 model of nucleic acids: a carbon-equivalent count per repeat unit.
void NucleicAcidModel(double neutralMass, const ClusterModelSettings& s, double* values) {
    const double unit = s.analyte == ANALYTE_DNA ? 308.8006 : 321.2916;
    const double perUnit = s.analyte == ANALYTE_DNA ? 0.1494 : 0.1509;
    const double units = std::floor(neutralMass / unit);
    const long long n = std::max(0LL, static_cast<long long>(units * perUnit / 0.011));
    std::fill(values, values + kDistributionSize, 0.0);
    double p = std::pow(0.9889, static_cast<double>(n));
    for (int i = 0; i < kDistributionSize; ++i) {
        if (i > 0)
            p = i <= n ? p * static_cast<double>(n - i + 1) * 0.011 / (i * 0.9889) : 0.0;
        values[i] = p;
    }
    if (s.mix && s.ratio != 0) {
        const int shift = static_cast<int>(std::lround(s.delta_mass));
        if (shift > 0) {
            for (int k = kDistributionSize - 1 - shift; k >= 0; --k)
                values[k + shift] += values[k] / s.ratio;
        }
    }
}

} // namespace

std::string AveragineTablePath(const std::string& programFolder) {
    namespace fs = std::filesystem;
    const fs::path beside = fs::path(programFolder) / kAveragineFileName;
    std::error_code ec;
    if (!programFolder.empty() && fs::exists(beside, ec))
        return beside.string();
    if (fs::exists(kAveragineFileName, ec))
        return kAveragineFileName;
    return programFolder.empty() ? std::string(kAveragineFileName) : beside.string();
}

int ReadAveragineTable(const std::string& path, AveragineTable& table, std::string* message) {
    std::ifstream in(path);
    if (!in)
        return -1;
    AveragineTable read;
    for (int r = 0; r < kAveragineRows; ++r) {
        long long n = -1;
        if (!(in >> n) || n < 0 || n > kDistributionSize) {
            if (message) {
                char text[200];
                std::snprintf(text, sizeof text,
                              "The file averagine_lookup2.txt is damaged: row %d has no valid count.", r + 1);
                *message = text;
            }
            return -2;
        }
        for (int j = 0; j < n; ++j) {
            double v = 0;
            if (!(in >> v) || !std::isfinite(v) || v < 0) {
                if (message) {
                    char text[200];
                    std::snprintf(text, sizeof text,
                                  "The file averagine_lookup2.txt is damaged: value %d of row %d is not a "
                                  "valid abundance.",
                                  j + 1, r + 1);
                    *message = text;
                }
                return -2;
            }
            read.at(r, j) = v / 100.0;
        }
    }
    table = std::move(read);
    return 0;
}

namespace {

// The mean isotope number of one row (its abundance-weighted peak index).
double RowMeanIsotope(const AveragineTable& table, int row) {
    double sum = 0, weighted = 0;
    for (int j = 0; j < kDistributionSize; ++j) {
        sum += table.at(row, j);
        weighted += j * table.at(row, j);
    }
    return sum > 0 ? weighted / sum : 0.0;
}

// The distribution of a mass `rows` rows of 500 Da beyond the table's last: the last row moved
// up by the isotopes that many rows add to the mean (the mean's step per row over the last 50
// rows: neighbouring rows differ by whole atoms of sulfur and nitrogen), a fractional move shared between the two whole moves beside it. Beyond the table the
// pattern keeps its shape within a few percent of its width while it moves about 0.3 isotopes a
// row; held at the last row, clusters of 80 kDa came out three isotopes high.
void PastTheLastRow(const AveragineTable& table, double rows, double* values) {
    const int last = kAveragineRows - 1;
    constexpr int kBaseline = 50;
    const double perRow = (RowMeanIsotope(table, last) - RowMeanIsotope(table, last - kBaseline)) / kBaseline;
    const double move = std::max(0.0, rows * perRow);
    const int whole = static_cast<int>(std::floor(move));
    const double part = move - whole;
    for (int j = 0; j < kDistributionSize; ++j) {
        const int from = j - whole;
        const double here = from >= 0 && from < kDistributionSize ? table.at(last, from) : 0.0;
        const double below = from - 1 >= 0 && from - 1 < kDistributionSize ? table.at(last, from - 1) : 0.0;
        values[j] = here * (1 - part) + below * part;
    }
}

} // namespace

int DistributionLength(const double* values) {
    for (int i = 0; i < kDistributionSize; ++i) {
        if (values[i] == -1.0)
            return i;
    }
    return kDistributionSize;
}

double distrib_calculation(double mz, int charge, double* values, int type, const AveragineTable& table,
                           const ClusterModelSettings& settings, int polarity) {
    const double mass = charge * mz - polarity * charge * kProtonMass;
    if (settings.analyte == ANALYTE_DNA || settings.analyte == ANALYTE_RNA) {
        NucleicAcidModel(mass, settings, values);
    } else {
        const double f = mass / 500.0 - 1.0;
        if (f > kAveragineRows - 1) {
            PastTheLastRow(table, f - (kAveragineRows - 1), values);
        } else {
            const double row = std::max(f, 0.0);
            const int g = static_cast<int>(std::floor(row));
            const double wNext = row - g, wThis = g + 1 - row;
            for (int j = 0; j < kDistributionSize; ++j) {
                values[j] = table.at(g, j) * wThis;
                if (g < kAveragineRows - 1)
                    values[j] += table.at(g + 1, j) * wNext;
            }
        }
        // Isotopic mixture: the offset is reset to 0 before it is read, so each entry gains
        // itself over the ratio.
        if (settings.mix && settings.ratio != 0) {
            for (int k = 0; k < kDistributionSize; ++k)
                values[k] += values[k] / settings.ratio;
        }
    }

    // Keep the entries from the first non-zero one while each exceeds 1 % of the largest so far.
    int i = 0;
    while (i < kDistributionSize && values[i] == 0)
        ++i;
    int terminator = kDistributionSize;
    int mostAbundant = i < kDistributionSize ? i : 0;
    double runningMax = -1;
    for (; i < kDistributionSize; ++i) {
        if (runningMax >= 0 && !(values[i] > 0.01 * runningMax)) {
            terminator = i;
            break;
        }
        if (values[i] > runningMax) {
            runningMax = values[i];
            mostAbundant = i;
        }
    }
    if (runningMax < 0) // no non-zero entry at all
        terminator = 0;
    if (terminator < kDistributionSize) {
        values[terminator] = -1.0;
        std::fill(values + terminator + 1, values + kDistributionSize, 0.0);
    }
    if (type == DISTRIB_COUNT)
        return terminator;
    if (type == DISTRIB_MOST_ABUNDANT)
        return mostAbundant;
    return 0;
}
