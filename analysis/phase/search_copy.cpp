#include "analysis/phase/search_copy.h"

#include "analysis/phase/half_apodisation.h"
#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <cstdint>

std::optional<SpectrumRecord> SearchCopy(const SpectrumRecord& t, int zeroFills, bool apodised) {
    const std::size_t n = static_cast<std::size_t>(std::clamp<long long>(t.point_count, 0, t.data.size()));
    const int fills = std::clamp(zeroFills, 0, 30);
    if ((apodised && fills >= 1) || n < 2)
        return std::nullopt;
    const std::size_t length = fills >= 1 ? n : 2 * n;
    if (length > static_cast<std::size_t>(INT32_MAX))
        return std::nullopt;
    const std::size_t data = std::max<std::size_t>(n >> fills, 1);
    SpectrumRecord c;
    c.bandwidth = t.bandwidth;
    c.domain = DOMAIN_TRANSIENT;
    c.point_count = static_cast<int32_t>(length);
    resizeForOverwrite(c.data, length);
    const HalfWindowShape taper(1, data);
    passes::forBlocks(0, length, [&](std::size_t b, std::size_t e) {
        const std::size_t d = std::min(e, data);
        if (b < d) {
            if (apodised)
                std::copy(t.data.data() + b, t.data.data() + d, c.data.data() + b);
            else
                taper.apply(t.data.data() + b, c.data.data() + b, b, d - b, 0.0f);
        }
        std::fill(c.data.data() + std::max(b, d), c.data.data() + e, 0.0f);
    });
    return c;
}
