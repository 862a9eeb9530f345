// Synthetic transients for the batch tests: sums of sines at chosen m/z under the standard law.
#pragma once

#include "support/quarn_writer.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace batchtest {

inline constexpr double kA = 47536770.867829; // the default block's law
inline constexpr double kB = -3379711463.376564;
inline constexpr double kBandwidth = 1000000.0;

// The frequency of m/z under m = A/f + B·|Vt|/f² (Vt = 1).
inline double frequencyOf(double mz, double a = kA, double b = kB) {
    return (a + std::sqrt(a * a + 4 * mz * b)) / (2 * mz);
}

struct Ion {
    double mz;
    double amplitude;
};

// A Quarn v3 transient of `points` samples (sampled at twice the bandwidth).
inline std::filesystem::path writeTransient(const std::filesystem::path& path, const std::vector<Ion>& ions,
                                            int points = 8192,
                                            testsupport::SampleKind kind = testsupport::SampleKind::Float32,
                                            double a = kA) {
    testsupport::QuarnFileSpec spec;
    spec.header = testsupport::dataParameterLines(
        points, kind == testsupport::SampleKind::Int16 ? "int" : "float", kBandwidth);
    spec.kind = kind;
    spec.samples.resize(static_cast<std::size_t>(points));
    for (int k = 0; k < points; ++k) {
        double v = 0;
        for (const Ion& ion : ions)
            v += ion.amplitude * std::sin(2 * M_PI * frequencyOf(ion.mz, a) * k / (2 * kBandwidth));
        spec.samples[static_cast<std::size_t>(k)] = v;
    }
    return testsupport::writeQuarnFile(path, spec);
}

} // namespace batchtest
