#include "analysis/workbench/display/plot_cascade.h"

#include <algorithm>

namespace {

constexpr int kFirstTop = 50, kTopStep = 20;
constexpr int kFirstLeft = 4, kLeftStep = 16;

// One axis of the cascade: the k-th step from `first`, wrapped so that [at, at + size] stays
// inside [0, area].
int cascadeAxis(int k, int first, int step, int size, int area) {
    const int plain = first + step * k;
    if (area <= 0 || plain + size <= area)
        return plain;
    if (size >= area)
        return 0;
    const int base = first + size <= area ? first : 0;
    const int steps = (area - size - base) / step + 1;
    return base + step * (k % steps);
}

} // namespace

WindowPlace PlotWindowPlace(int slot, int frameWidth, int frameHeight, int areaWidth, int areaHeight) {
    const int k = std::max(slot, 0);
    return {cascadeAxis(k, kFirstTop, kTopStep, frameHeight, areaHeight),
            cascadeAxis(k, kFirstLeft, kLeftStep, frameWidth, areaWidth)};
}
