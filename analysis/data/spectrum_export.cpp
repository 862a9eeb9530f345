/*
 * Writes a spectrum record as a text table, raw float32 samples, a binary x/y file or a 16-bit
 * WAV. Each export first checks that the sample array covers point_count. It then hands a fill
 * function to writeFile, which opens a ReplacingFile, runs the fill and commits; a false return
 * from any write, from the fill or from the commit yields outputError for the path. Large spectra
 * are converted kBlock points at a time, with m/z taken from Pt_tomass.
 */
#include "analysis/data/spectrum_export.h"

#include "analysis/workbench/calibration/calibration_laws.h"
#include "analysis/workbench/calibration/conversions.h"
#include "platform/text/find_text.h"
#include "platform/text/replacing_file.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// The binary exports write the in-memory bytes of floats and integers directly, so the file's byte
// order is the machine's; this assert limits builds to little-endian hosts.
static_assert(std::endian::native == std::endian::little, "exports are written as little-endian values");

namespace {

// Values are converted and written a block at a time, so no export holds a second copy of a
// large spectrum in memory.
constexpr int32_t kBlock = 1 << 16;

bool hasSamples(const SpectrumRecord& r) {
    // A negative point_count, or a data array shorter than point_count, refuses the export before
    // any file is opened.
    return r.point_count >= 0 && r.data.size() >= static_cast<std::size_t>(r.point_count);
}

WriteResult noSamples() {
    return writeFailure("Error saving file.", "The spectrum holds fewer samples than its point count.");
}

// Text lines collected in a buffer and written whenever it fills.
class TextOut {
public:
    explicit TextOut(text::ReplacingFile& file) : file_(file) { buffer_.reserve(kFlushAt + 256); }
    TextOut& operator<<(std::string_view s) {
        buffer_ += s;
        return *this;
    }
    // A value with `digits` digits after the point, fixed or exponent form.
    TextOut& number(double v, int digits, bool exponent = false) {
        char text[64];
        auto r = std::to_chars(text, text + sizeof text, v,
                               exponent ? std::chars_format::scientific : std::chars_format::fixed, digits);
        buffer_.append(text, r.ptr);
        return *this;
    }
    bool endLine() {
        buffer_ += '\n';
        // The buffer goes to the file only once it reaches 1 MiB; until then the short-circuit
        // returns true, and a false from flush stops the caller's loop.
        return buffer_.size() < kFlushAt || flush();
    }
    bool flush() {
        const bool ok = file_.write(buffer_);
        buffer_.clear();
        return ok;
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 20;
    text::ReplacingFile& file_;
    std::string buffer_;
};

// m/z of the points [first, first + n) as the display computes them.
void massesOf(const SpectrumRecord& r, int32_t first, int32_t n, std::vector<double>& points,
              std::vector<double>& mz) {
    points.resize(static_cast<std::size_t>(n));
    mz.resize(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        points[static_cast<std::size_t>(i)] = first + i;
    Pt_tomass(points.data(), mz.data(), n, r);
}

bool writeCsvRows(const SpectrumRecord& r, double scale, TextOut& out) {
    const int32_t n = r.point_count;
    const auto y = [&](int32_t i) {
        return static_cast<double>(r.data[static_cast<std::size_t>(i)]) * scale;
    };
    // Centred heterodyne data holds interleaved pairs, so n samples give n/2 rows of two
    // intensities with no x column; with an odd n the last sample is not written.
    if (r.detect_mode == DETECT_CENTRED_HETERODYNE) {
        if (!(out << "Data:").endLine())
            return false;
        for (int32_t i = 0; i < n / 2; ++i)
            if (!(out.number(y(2 * i), 3) << ", ").number(y(2 * i + 1), 3).endLine())
                return false;
        return true;
    }
    // Frequency step per row: a bandwidth of 1e6 Hz over 16384 points gives about 61.04 Hz.
    const double df = r.bandwidth / n;
    switch (r.domain) {
    case DOMAIN_FREQUENCY_MZ: {
        if (!(out << "Coeff 0 = ").number(r.cal_a, 6).endLine() ||
            !(out << "Coeff 1 = ").number(r.cal_b, 6).endLine() || !(out << "Data:").endLine())
            return false;
        std::vector<double> points, mz;
        for (int32_t first = 0; first < n; first += kBlock) {
            const int32_t count = std::min(kBlock, n - first);
            massesOf(r, first, count, points, mz);
            for (int32_t k = 0; k < count; ++k)
                if (!(out.number(mz[static_cast<std::size_t>(k)], 6) << ",")
                         .number(y(first + k), 3)
                         .endLine())
                    return false;
        }
        return true;
    }
    case DOMAIN_FREQUENCY:
        if (!(out << "Data:").endLine() || !(out.number(0, 6) << ",").number(0, 3).endLine())
            return false;
        for (int32_t i = 1; i < n; ++i)
            if (!(out.number(i * df, 6) << ",").number(y(i), 3).endLine())
                return false;
        return true;
    case DOMAIN_TRANSIENT:
        if (!(out << "Data:").endLine())
            return false;
        for (int32_t i = 0; i < n; ++i)
            if (!(out.number(i * 0.5 / r.bandwidth, 6, true) << ",").number(y(i), 3).endLine())
                return false;
        return true;
    default:
        return true;
    }
}

// Short-circuit order: a failed open skips the fill, and a failed fill skips commit; each of the
// three failures ends in outputError.
template <typename Fill> WriteResult writeFile(const std::string& path, Fill fill) {
    text::ReplacingFile file(path);
    if (!file.ok() || !fill(file) || !file.commit())
        return outputError(path);
    return {};
}

template <typename T> bool put(text::ReplacingFile& file, T value) {
    return file.write(&value, sizeof value);
}

} // namespace

WriteResult SpectrumCsvExport(const SpectrumRecord& r, const std::string& path, double scale) {
    if (!hasSamples(r))
        return noSamples();
    return writeFile(path, [&](text::ReplacingFile& file) {
        TextOut out(file);
        // Centred heterodyne files report rows, not samples: 16384 points are reported as 8192.
        const int32_t shown = r.detect_mode == DETECT_CENTRED_HETERODYNE ? r.point_count / 2 : r.point_count;
        out << "Number of Points: " << std::to_string(shown);
        out.endLine();
        (out << "Bandwidth: ").number(r.bandwidth, 6).endLine();
        return writeCsvRows(r, scale, out) && out.flush();
    });
}

WriteResult SpectrumBinaryExport(const SpectrumRecord& r, const std::string& path, double scale) {
    if (!hasSamples(r))
        return noSamples();
    const auto n = static_cast<std::size_t>(r.point_count);
    return writeFile(path, [&](text::ReplacingFile& file) {
        // At scale 1 the samples go out in one write, straight from the record, with no copy.
        if (scale == 1.0)
            return file.write(r.data.data(), n * sizeof(float));
        std::vector<float> block;
        for (std::size_t first = 0; first < n; first += kBlock) {
            const std::size_t count = std::min<std::size_t>(kBlock, n - first);
            block.assign(r.data.begin() + first, r.data.begin() + first + count);
            for (float& v : block)
                v = static_cast<float>(v * scale);
            if (!file.write(block.data(), count * sizeof(float)))
                return false;
        }
        return true;
    });
}

WriteResult SpectrumXYExport(const SpectrumRecord& r, const std::string& path) {
    if (!hasSamples(r))
        return noSamples();
    const int32_t n = r.point_count;
    return writeFile(path, [&](text::ReplacingFile& file) {
        // The five-int32 header holds the point count and then four zeros, 20 bytes ahead of the x
        // values.
        const int32_t head[5] = {n, 0, 0, 0, 0};
        if (!file.write(head, sizeof head))
            return false;
        std::vector<double> points, mz;
        std::vector<float> x;
        for (int32_t first = 0; first < n; first += kBlock) {
            const int32_t count = std::min(kBlock, n - first);
            massesOf(r, first, count, points, mz);
            x.resize(static_cast<std::size_t>(count));
            for (int32_t k = 0; k < count; ++k) {
                const double m = mz[static_cast<std::size_t>(k)];
                // Point 0 and any negative, NaN or infinite mass are written as kOffScaleMz; !(m
                // >= 0) also catches NaN, because a comparison with NaN is false.
                x[static_cast<std::size_t>(k)] = (first + k == 0 || !(m >= 0) || !std::isfinite(m))
                                                     ? static_cast<float>(callaw::kOffScaleMz)
                                                     : static_cast<float>(m);
            }
            if (!file.write(x.data(), x.size() * sizeof(float)))
                return false;
        }
        // Intensities follow all n x values unscaled, so the file is 20 + 8n bytes long.
        return file.write(r.data.data(), static_cast<std::size_t>(n) * sizeof(float));
    });
}

WriteResult WavExport(const float* samples, int32_t count, const std::string& path) {
    if (count < 0 || (count > 0 && !samples))
        return noSamples();
    // Each 16-bit mono sample takes two bytes. The RIFF size is the data plus the 36 bytes of the
    // WAVE, fmt and data headers, and it must fit in a uint32.
    const uint64_t dataBytes = 2 * static_cast<uint64_t>(count);
    if (dataBytes + 36 > std::numeric_limits<uint32_t>::max())
        return writeFailure("Error saving file.", "The transient is too long for a WAV file.");
    double low = 0, high = 0;
    if (count > 0) {
        const auto [lo, hi] = std::minmax_element(samples, samples + count);
        low = *lo;
        high = *hi;
    }
    // A flat signal, including count 0, gets a range of 2 around its value so that half is never
    // zero: all samples at 5 give low 4, high 6, centre 5 and half 1.
    if (low == high) {
        low -= 1;
        high += 1;
    }
    const double centre = (high + low) / 2;
    // Centre and half map low to -32760 and high to +32760: low -2 and high 6 give centre 2 and
    // half 4, so a sample of 4 becomes 16380.
    const double half = std::max(std::fabs(low - centre), high - centre);

    return writeFile(path, [&](text::ReplacingFile& file) {
        // The standard 44-byte PCM header: format 1, one channel, 11025 samples per second, 22050
        // bytes per second (11025 two-byte blocks), block align 2 and 16 bits per sample.
        bool ok = file.write("RIFF", 4) && put<uint32_t>(file, static_cast<uint32_t>(dataBytes + 36)) &&
                  file.write("WAVEfmt ", 8) && put<uint32_t>(file, 16) && put<uint16_t>(file, 1) &&
                  put<uint16_t>(file, 1) && put<uint32_t>(file, 11025) && put<uint32_t>(file, 22050) &&
                  put<uint16_t>(file, 2) && put<uint16_t>(file, 16) && file.write("data", 4) &&
                  put<uint32_t>(file, static_cast<uint32_t>(dataBytes));
        std::vector<int16_t> block;
        for (int32_t first = 0; ok && first < count; first += kBlock) {
            const int32_t n = std::min(kBlock, count - first);
            block.resize(static_cast<std::size_t>(n));
            for (int32_t k = 0; k < n; ++k)
                block[static_cast<std::size_t>(k)] =
                    static_cast<int16_t>(std::trunc((samples[first + k] - centre) * 32760.0 / half));
            ok = file.write(block.data(), block.size() * sizeof(int16_t));
        }
        return ok;
    });
}

std::string XyExportName(const std::string& chosen) {
    const bool hasBin = chosen.size() >= 4 &&
                        text::equalsIgnoreCase(std::string_view(chosen).substr(chosen.size() - 4), ".bin");
    return hasBin ? chosen : chosen + ".bin";
}
