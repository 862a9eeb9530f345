#include "analysis/phase/phased_transform.h"

#include "platform/parallel/parallel_passes.h"
#include "platform/signal/fft.h"
#include "platform/signal/fft_layout.h"
#include "platform/signal/transform_scratch.h"

#include <vector>

namespace {

bool powerOfTwo(std::size_t n) {
    return n >= 2 && (n & (n - 1)) == 0;
}

// Transforms n samples from `source` and splits the Perm layout into re / im times the scale.
void transformInto(const float* source, float* re, float* im, std::size_t n, bool unscaled) {
    TransformScratch scratch(n + 2);
    float* buf = scratch.data();
    passes::forBlocks(0, n, [&](std::size_t b, std::size_t e) {
        for (std::size_t i = b; i < e; ++i)
            buf[i] = source[i];
    });
    sig::realForwardInPlace(buf, n);
    sig::permFromInPlace(buf, n);
    const float s = PhasedScale(n, unscaled);
    passes::forBlocks(0, n / 2, [&](std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k) {
            re[k] = buf[2 * k] * s;
            im[k] = buf[2 * k + 1] * s;
        }
    });
}

} // namespace

float PhasedScale(std::size_t n, bool unscaled) {
    return unscaled ? 1.0f : static_cast<float>(500000.0 / static_cast<double>(n / 2));
}

int Fourier_Transform_Phased(SpectrumRecord& record, bool unscaled) {
    if (record.point_count < 2)
        return -1;
    const std::size_t n = static_cast<std::size_t>(record.point_count);
    if (!powerOfTwo(n) || record.data.size() < n)
        return -1;
    std::vector<float>().swap(record.phase_re);
    std::vector<float>().swap(record.phase_im);
    std::vector<float> re(n / 2), im(n / 2);
    transformInto(record.data.data(), re.data(), im.data(), n, unscaled);
    record.phase_re = std::move(re);
    record.phase_im = std::move(im);
    record.point_count = static_cast<int32_t>(n / 2);
    return 0;
}

int Fourier_Transform_Phased_Alternate(const float* source, float* re, float* im, std::size_t n,
                                       bool unscaled) {
    if (!powerOfTwo(n))
        return -1;
    transformInto(source, re, im, n, unscaled);
    return 0;
}

int InvFourier_Transform_Phased(SpectrumRecord& record) {
    if (record.point_count < 1)
        return -1;
    const std::size_t half = static_cast<std::size_t>(record.point_count);
    const std::size_t n = 2 * half;
    if (!powerOfTwo(n) || record.phase_re.size() < half || record.phase_im.size() < half ||
        n > static_cast<std::size_t>(INT32_MAX))
        return -1;
    TransformScratch scratch(n + 2);
    float* buf = scratch.data();
    passes::forBlocks(0, half, [&](std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k) {
            buf[2 * k] = record.phase_re[k];
            buf[2 * k + 1] = record.phase_im[k];
        }
    });
    sig::inPlaceFromPerm(buf, n);
    sig::realInverseInPlace(buf, n);
    SampleArray data;
    resizeForOverwrite(data, n);
    passes::forBlocks(0, n, [&](std::size_t b, std::size_t e) {
        for (std::size_t i = b; i < e; ++i)
            data[i] = buf[i];
    });
    record.data = std::move(data);
    record.point_count = static_cast<int32_t>(n);
    return 0;
}
