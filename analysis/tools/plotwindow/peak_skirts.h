// The skirts of the peaks a deconvolution has taken. A line that has not decayed to nothing by
// the end of the transient, transformed without a window, keeps the transform of its cut-off end:
// its magnitude d points from the top is bounded by top × 0.62 h / d, h its half width at half
// height in points, however far it decayed (0.53 undecayed, where the skirt is the sinc's
// sidelobes, up to 0.62 at a decay of some 3 record lengths) and whatever the zero fills (h
// counts them). Beside a tall isotope peak those skirts stand far above the noise, a cluster's
// lines add theirs up beyond its ends, and the noise on them makes peaks of its own: such a peak
// is no line of the spectrum and starts no cluster. A window's lines and peaks of no transform
// show no such skirt (their tails fall far faster) and put none. Qt-free.
#pragma once

#include <span>
#include <vector>

// The distance in points from `top` to where the peak falls to half its height, walking by
// `step` (+1 or -1), interpolated between the two points either side; 0 when the display ends
// first.
double HalfWidthToward(std::span<const float> y, int top, int step);

class PeakSkirts {
public:
    explicit PeakSkirts(std::span<const float> y) : y_(y) {}
    // Adds the peak whose top is point `top` when it shows the skirt of a cut-off line: the points
    // 3 to 8 half widths out stand, on both sides, above the noise by 2 % of the top and a noise
    // deviation (a cut-off line's stand at 7 to 20 %). A peak added already is not added again.
    void add(int top, double noiseMean, double noiseSd);
    // A bound on what the skirts of the peaks added put at point p, above the noise mean: the sum
    // of their envelopes there, each the smaller of its height and height × 0.95 h / d (0.62 and
    // half as much again, for a top read off the point grid and a half width read between points).
    double at(int p) const;
    std::size_t size() const { return sources_.size(); }

private:
    struct Source {
        int top;
        double height; // above the noise mean
        double scale;  // height × 0.95 h
        int reach;     // points beyond which its envelope lies below a twentieth of the noise
    };
    std::span<const float> y_;
    std::vector<Source> sources_; // by top
    int reach_ = 0;               // the largest reach
};
