#include "analysis/phase/apply_reprocess.h"

#include "analysis/phase/half_apodisation.h"
#include "analysis/phase/phased_transform.h"
#include "analysis/workbench/processing/processing_chain.h"

#include <algorithm>

int ReprocessAppliedPhase(SpectrumRecord& r, const std::vector<float>& absorption,
                          const std::vector<float>& dispersion, int apod, int fills, int skipStart,
                          std::vector<float>* dispersionOut) {
    const std::size_t n = static_cast<std::size_t>(std::max(r.point_count, 0));
    if (n == 0 || absorption.size() < n || dispersion.size() < n || fills < 0 || fills > 8)
        return -1;
    SpectrumRecord before = r;
    r.phase_re.assign(absorption.begin(), absorption.begin() + static_cast<std::ptrdiff_t>(n));
    r.phase_im.assign(dispersion.begin(), dispersion.begin() + static_cast<std::ptrdiff_t>(n));
    bool ok = InvFourier_Transform_Phased(r) == 0;
    if (ok && apod >= 1 && apod <= 3)
        ok = HalfApod(r, apod, skipStart) == 0;
    if (ok && fills > 0)
        ok = Zerofill(r, fills) == 0;
    if (ok)
        ok = Fourier_Transform_Phased(r, false) == 0;
    if (!ok) {
        r = std::move(before);
        return -1;
    }
    const std::size_t h = static_cast<std::size_t>(r.point_count);
    r.data.assign(r.phase_re.begin(), r.phase_re.begin() + static_cast<std::ptrdiff_t>(h));
    if (dispersionOut)
        dispersionOut->assign(r.phase_im.begin(), r.phase_im.begin() + static_cast<std::ptrdiff_t>(h));
    std::vector<double>().swap(r.phase);
    r.phased_count = r.point_count;
    return 0;
}
