#include "analysis/phase/search_copy.h"

#include "analysis/phase/half_apodisation.h"
#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <cstdint>

std::optional<SpectrumRecord> SearchCopy(const SpectrumRecord& t, int zeroFills, bool apodised) {
    const std::size_t n = static_cast<std::size_t>(std::clamp<long long>(t.point_count, 0, t.data.size()));
    const int fills = std::clamp(zeroFills, 0, 30);
    if ((apodised && fills >= 1) || n < 4)
        return std::nullopt;
    const std::size_t data = std::max<std::size_t>(n >> fills, 2);
    const std::size_t used = fills >= 1 ? data : data / 2;
    const bool taper = !apodised || fills == 0;
    SpectrumRecord c;
    c.bandwidth = t.bandwidth;
    c.domain = DOMAIN_TRANSIENT;
    c.point_count = static_cast<int32_t>(n);
    resizeForOverwrite(c.data, n);
    const HalfWindowShape shape(1, used);
    passes::forBlocks(0, n, [&](std::size_t b, std::size_t e) {
        const std::size_t d = std::min(e, used);
        if (b < d) {
            if (taper)
                shape.apply(t.data.data() + b, c.data.data() + b, b, d - b, 0.0f);
            else
                std::copy(t.data.data() + b, t.data.data() + d, c.data.data() + b);
        }
        std::fill(c.data.data() + std::max(b, d), c.data.data() + e, 0.0f);
    });
    return c;
}
