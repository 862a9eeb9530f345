#include "analysis/workbench/processing/processing_chain.h"

#include "analysis/phase/half_apodisation.h"
#include "analysis/workbench/processing/apodisation.h"
#include "analysis/workbench/processing/fourier_transform.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "analysis/workbench/processing/uneven_analysis.h"
#include "platform/parallel/parallel_passes.h"
#include "platform/signal/transform_scratch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

ProcessingSettings processingSettings;

namespace {

constexpr std::int64_t kMaxPoints = std::numeric_limits<std::int32_t>::max();

float meanOf(const float* v, std::size_t n) {
    if (n == 0)
        return 0.0f;
    const double sum = passes::orderedSum(0, n, [v](std::size_t i) { return static_cast<double>(v[i]); });
    return static_cast<float>(sum / static_cast<double>(n));
}

void fillZero(float* v, std::size_t begin, std::size_t end) {
    passes::forBlocks(begin, end,
                      [v](std::size_t b, std::size_t e) { std::memset(v + b, 0, (e - b) * sizeof(float)); });
}

// Windowing, the zeroing around the processing window and the zero-fill, fused into one
// pass from `in` (n samples) to `out` (filled to `total` points); out may equal in.
struct Shaping {
    std::size_t n = 0;      // samples of the transient
    std::size_t total = 0;  // points after zero-filling
    std::size_t start = 0;  // processing window, first point
    std::size_t end = 0;    // processing window, last point (inclusive)
    std::size_t stored = 0; // P: samples that hold data
    float offset = 0;       // mean removed inside the window
    int apodization = APODIZE_NONE;

    void run(const float* in, float* out) const {
        const WindowShape window(apodization, end - start + 1);
        const HalfWindowShape half(apodization == APODIZE_HALF_HANNING   ? 1
                                   : apodization == APODIZE_HALF_HAMMING ? 2
                                                                         : 0,
                                   n);
        passes::forBlocks(0, total, [&](std::size_t b, std::size_t e) {
            for (std::size_t i = b; i < e;) {
                std::size_t next;
                if (i < start || (i > end && i < stored) || i >= n) { // outside the window: zero
                    next = i < start ? std::min(e, start) : i >= n ? e : std::min(e, stored);
                    std::memset(out + i, 0, (next - i) * sizeof(float));
                } else if (i <= end) { // inside the window
                    next = std::min(e, end + 1);
                    if (half.valid())
                        half.apply(in + i, out + i, i, next - i, offset);
                    else
                        window.apply(in + i, out + i, i - start, next - i, offset);
                } else { // past the stored samples: only the half windows reach here
                    next = std::min(e, n);
                    if (half.valid())
                        half.apply(in + i, out + i, i, next - i, 0.0f);
                    else if (out != in)
                        std::memcpy(out + i, in + i, (next - i) * sizeof(float));
                }
                i = next;
            }
        });
    }
};

int refuse(ReadReport& report, const char* text) {
    return report.fail("Operator Error", text);
}

} // namespace

namespace {
// point_count halved n times, never below one point.
std::int64_t truncatedCount(std::int64_t count, int n) {
    for (int k = 0; k < n && count > 1; ++k)
        count /= 2;
    return count;
}

// Halves the point count n times; the samples are left for the caller to cut or replace.
void truncatePointCount(SpectrumRecord& record, int n) {
    record.point_count = static_cast<std::int32_t>(truncatedCount(record.point_count, n));
    record.stored_points = 0;
}
} // namespace

void Truncate(SpectrumRecord& record, int n) {
    truncatePointCount(record, n);
    record.data.resize(std::min<std::size_t>(
        record.data.size(), static_cast<std::size_t>(std::max<std::int32_t>(record.point_count, 0))));
    record.data.shrink_to_fit();
}

int Zerofill(SpectrumRecord& record, int n) {
    if (n < 1)
        return 0;
    std::int64_t count = record.point_count;
    for (int k = 0; k < n; ++k) {
        count *= 2;
        if (count > kMaxPoints)
            return -1;
    }
    record.data.resize(static_cast<std::size_t>(count), 0.0f);
    record.point_count = static_cast<std::int32_t>(count);
    return 0;
}

void Zeroout(SpectrumRecord& record, double a, double b) {
    const double size =
        static_cast<double>(std::min<std::size_t>(record.data.size(), std::max(record.point_count, 0)));
    const double lo = std::max(0.0, std::trunc(std::min(a, b)));
    const double hi = std::min(size, std::max(a, b));
    if (!(lo < hi))
        return;
    const auto first = static_cast<std::size_t>(lo);
    const auto last = static_cast<std::size_t>(std::ceil(hi)); // i < hi
    fillZero(record.data.data(), first, last);
}

void Baseline_Correct(float* values, std::size_t n) {
    const float mean = meanOf(values, n);
    passes::forBlocks(0, n, [&](std::size_t b, std::size_t e) {
        for (std::size_t i = b; i < e; ++i)
            values[i] -= mean;
    });
}

int Log_2_N(long long n) {
    int shifts = 0;
    while (n > 1) {
        n >>= 1;
        ++shifts;
    }
    return shifts;
}

void Array_root(double* values, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        values[i] = std::sqrt(values[i]);
}

float Balance_Channels(SpectrumRecord& record) {
    const std::size_t n = std::min<std::size_t>(record.data.size(), std::max(record.point_count, 0));
    float* v = record.data.data();
    double sum0 = 0, sum1 = 0;
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        sum0 += v[i];
        sum1 += v[i + 1];
    }
    const double half = static_cast<double>(record.point_count) * 0.5;
    const double mean0 = half > 0 ? sum0 / half : 0, mean1 = half > 0 ? sum1 / half : 0;
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<float>(v[i] - (i % 2 == 0 ? mean0 : mean1));
    float s0 = 0, s1 = 0; // single-precision accumulation
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        s0 = static_cast<float>(s0 + std::fabs(static_cast<double>(v[i])));
        s1 = static_cast<float>(s1 + std::fabs(static_cast<double>(v[i + 1])));
    }
    // An empty channel has no defined ratio: the gains are then left as they are.
    const float ratio = (s0 > 0 && s1 > 0) ? s0 / s1 : 1.0f;
    for (std::size_t i = 1; i < n; i += 2)
        v[i] *= ratio;
    return ratio;
}

namespace {

// The chain on the record in place with the settings `s` (the window points are set to the
// whole data when no window is used); -1 when it refuses the record or the periodogram refuses
// the processed samples (the record may then be partly processed).
int runChain(SpectrumRecord& record, ReadReport& report, ProcessingSettings& s) {
    if (record.point_count < 1 || record.data.size() < static_cast<std::size_t>(record.point_count))
        return refuse(report, "The spectrum holds no samples to process.");

    const bool windowed = s.UseWindowFlag != 0;
    auto storedCount = [&record] { // P: the samples that hold data (at least one)
        return record.stored_points > 0 ? std::min(record.stored_points, record.point_count)
                                        : record.point_count;
    };
    std::int64_t start = 0, end = 0;
    if (windowed) { // the window set between the cursors, clamped to the data
        const std::int32_t p = storedCount();
        start = std::max<std::int64_t>(s.WindowStartPoint, 0);
        end = std::min<std::int64_t>(s.WindowEndPoint, p - 1);
        if (start > end) {
            return refuse(report, "The processing window lies outside the data.");
        }
    }
    if (s.TransformModeSetting == TRANSFORM_FFT_MAGNITUDE && record.point_count < 2 && s.ZeroFillCount < 1) {
        return refuse(report, "The transient holds too few points to transform.");
    }
    std::int64_t filled = record.point_count;
    for (int k = 0; k < s.ZeroFillCount; ++k)
        if ((filled *= 2) > kMaxPoints) {
            return refuse(report, "Too many zero-fills for the size of this transient.");
        }

    // Every allocation comes before the record changes, so a transform that cannot get its
    // memory leaves the spectrum as it was.
    const bool truncating = s.TruncationCount > 0 && !windowed;
    filled = truncating ? truncatedCount(record.point_count, s.TruncationCount) : record.point_count;
    for (int k = 0; k < s.ZeroFillCount; ++k)
        filled *= 2;
    const bool transforming = s.TransformModeSetting == TRANSFORM_FFT_MAGNITUDE;
    std::optional<TransformScratch> scratch;
    SampleArray zeroFilled;
    if (transforming) {
        scratch.emplace(static_cast<std::size_t>(filled) + 2);
        record.data.reserve(static_cast<std::size_t>(filled / 2)); // the magnitude spectrum
        fourier_detail::prepareTransform(record.detect_mode, scratch->data(),
                                         static_cast<std::size_t>(filled));
    } else if (s.ZeroFillCount > 0) {
        zeroFilled.resize(static_cast<std::size_t>(filled));
    }

    if (truncating) {
        // The transform replaces the samples; only without it are they cut (and their memory
        // given back).
        truncatePointCount(record, s.TruncationCount);
        if (!transforming) {
            record.data.resize(static_cast<std::size_t>(record.point_count));
            record.data.shrink_to_fit();
        }
    }
    record.truncations = s.TruncationCount;
    const std::int32_t p = storedCount();
    if (!windowed) {
        start = 0;
        end = static_cast<std::int64_t>(p) - 1;
        s.WindowStartPoint = 0;
        s.WindowEndPoint = static_cast<std::int32_t>(end);
    }

    Shaping shape;
    shape.n = static_cast<std::size_t>(record.point_count);
    shape.stored = static_cast<std::size_t>(p);
    shape.apodization = s.ApodizationSetting;
    if (record.detect_mode == DETECT_CENTRED_HETERODYNE && record.reference_frequency == 0) {
        const float ratio = Balance_Channels(record);
        char text[96];
        std::snprintf(text, sizeof text, "the gain ratio between the two channels (0/1) is: %f\n", ratio);
        report.warn("Message", text);
    } else {
        shape.offset = meanOf(record.data.data() + start, static_cast<std::size_t>(end - start + 1));
        record.baseline_done = 1;
    }
    shape.start = static_cast<std::size_t>(start);
    shape.end = static_cast<std::size_t>(end);
    record.apodisation = s.ApodizationSetting;
    const int zeroFills = std::max(s.ZeroFillCount, 0);
    record.zero_fills = s.ZeroFillCount;
    shape.total = static_cast<std::size_t>(filled);

    if (transforming) {
        shape.run(record.data.data(), scratch->data());
        record.point_count = static_cast<std::int32_t>(filled);
        fourier_detail::transformBuffer(record, scratch->data());
        record.domain = DOMAIN_FREQUENCY;
        return 0;
    }
    if (zeroFills > 0) {
        shape.run(record.data.data(), zeroFilled.data());
        record.data = std::move(zeroFilled);
    } else {
        shape.run(record.data.data(), record.data.data());
    }
    record.point_count = static_cast<std::int32_t>(filled);
    if (s.TransformModeSetting == TRANSFORM_LOMB)
        return Uneven_Analysis(record);
    return 0;
}

} // namespace

int Process_Data(SpectrumRecord& record, ReadReport& report) {
    return Process_Data(record, report, processingSettings);
}

int Process_Data(SpectrumRecord& record, ReadReport& report, ProcessingSettings& settings) {
    if (record.domain == DOMAIN_MASS_LIST)
        return 0;
    if (settings.TransformModeSetting != TRANSFORM_LOMB)
        return runChain(record, report, settings);
    // Whether the periodogram can use the samples shows only after the chain has shaped them;
    // a refused periodogram leaves the record as it was, so the chain runs on a copy.
    SpectrumRecord work = record;
    if (runChain(work, report, settings) != 0)
        return -1;
    record = std::move(work);
    return 0;
}
