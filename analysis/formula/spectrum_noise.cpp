/*
 * Adapts the spectrum's noise estimate into the NoiseAt function the isotope rules call for each
 * member m/z, passing on no value when no estimate exists.
 */
#include "analysis/formula/spectrum_noise.h"

#include "analysis/workbench/peaks/noise_estimation.h"

NoiseAt SpectrumNoise(const SpectrumRecord& record) {
    return [&record](double mz) -> std::optional<MemberNoise> {
        const std::optional<NoiseEstimate> noise = CalculateNoise(record, mz, 100.0);
        if (!noise) {
            return std::nullopt;
        }
        return MemberNoise{noise->level, noise->width};
    };
}
