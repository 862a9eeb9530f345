#include "analysis/tools/plotwindow/charge_determination.h"

#include "platform/parallel/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

// ln(h/T) with a floor for empty (zero) heights, so that a ladder over a zero-filled stretch
// scores very low instead of producing -inf (and NaN once a gap term is taken back).
double logRatio(double h, double T) {
    constexpr double kFloor = std::numeric_limits<float>::min();
    return std::log(std::max(h, kFloor) / T);
}

// Charge candidate from the distance to a neighbouring peak top: whole part of 1/dx + 2,
// held to 0..33 so that a top on the peak itself cannot overflow.
int chargeFromSpacing(double dx) {
    const double z = 1.0 / dx + 2;
    if (!(z < 33))
        return 33;
    return z < 0 ? 0 : static_cast<int>(z);
}

} // namespace

ChargeScan::ChargeScan(std::span<const double> xs, std::span<const float> ys)
    : x(xs), y(ys), marks(xs.size(), 0), falling(NeverRising(xs)) {
    const int count = n();
    if (!falling || count < 2 || !(x[count - 1] > 0) || !std::isfinite(x[0]))
        return;
    inverseLow_ = 1 / x[0];
    const double span = 1 / x[count - 1] - inverseLow_;
    const int steps = count / kPointsPerStep + 1;
    if (!(span > 0) || !std::isfinite(span))
        return;
    stepsPerInverse_ = steps / span;
    // The steps of the points never fall, as 1/x rises with the index: one sweep.
    stepStart_.assign(static_cast<std::size_t>(steps) + 1, count);
    int next = 0;
    for (int i = 0; i < count; ++i)
        for (const int c = stepOf(1 / x[i]); next <= c; ++next)
            stepStart_[next] = i;
}

int ChargeScan::stepOf(double inverse) const {
    const double c = (inverse - inverseLow_) * stepsPerInverse_;
    const int last = static_cast<int>(stepStart_.size()) - 2;
    if (!(c > 0))
        return 0;
    return c < last ? static_cast<int>(c) : last;
}

template <class Holds> int ChargeScan::stretchEnd(double target, Holds holds) const {
    int lo = 0, hi = n(); // the end lies in lo .. hi
    if (!stepStart_.empty() && target > 0) {
        // 1/x and the step of it never fall as x rises: the points before the target's step lie
        // above the target, those after it below, and the end lies among the points of the
        // step. The bounds are checked all the same; where they do not hold, the whole axis is
        // bisected.
        const int c = stepOf(1 / target);
        const int a = stepStart_[c], b = stepStart_[c + 1];
        if ((a == 0 || holds(x[a - 1])) && (b == n() || !holds(x[b]))) {
            lo = a;
            hi = b;
        }
    }
    if (hi == lo)
        return lo;
    // Bisection without branches: the end lies in base .. base + len.
    const double* base = x.data() + lo;
    for (int len = hi - lo; len > 1;) {
        const int half = len / 2;
        base = holds(base[half]) ? base + half : base;
        len -= half;
    }
    return static_cast<int>(base - x.data()) + (holds(*base) ? 1 : 0);
}

bool ChargeScan::NeverRising(std::span<const double> xs) {
    for (std::size_t k = 1; k < xs.size(); ++k)
        if (!(xs[k] <= xs[k - 1]))
            return false;
    return true;
}

void ChargeScan::mark(int i, int16_t z) {
    std::atomic_ref<int16_t>(marks[i]).store(z, std::memory_order_relaxed);
    if (freeHeights_)
        freeHeights_->taken(i, marks);
    if (heights_)
        forgetHeightsAround(i);
}

float ChargeScan::tallestFree(int a, int b) const {
    if (!freeHeights_)
        freeHeights_.emplace(y, marks);
    return freeHeights_->max(a, b, marks);
}

void ChargeScan::FreeDeleter::operator()(std::uint64_t* p) const {
    std::free(p);
}

// The ladders of many points and charges land on the same points again and again, and a point
// is marked far less often than its height is asked for: the heights are kept on a falling axis
// at a sane accuracy (below 10 %, where a point's stretch lies within a known m/z distance).
bool ChargeScan::keepsHeights() const {
    if (!falling || !(accuracyPpm > 0 && accuracyPpm < 1e5))
        return false;
    if (!heights_ || heightsPpm_ != accuracyPpm) {
        heights_.reset(static_cast<std::uint64_t*>(std::calloc(std::max<std::size_t>(x.size(), 1), 8)));
        if (!heights_)
            throw std::bad_alloc();
        heightsPpm_ = accuracyPpm;
    }
    return true;
}

bool ChargeScan::prepareHeights() const {
    const bool kept = keepsHeights();
    if (!freeHeights_)
        freeHeights_.emplace(y, marks);
    return kept;
}

// Point i lies within the stretch of point j only when |x_i - x_j| < c·x_j (c the accuracy as a
// fraction), and so within c·|x_i|/(1 - c) of x_i: the heights kept for the points within twice
// that distance are forgotten.
void ChargeScan::forgetHeightsAround(int i) {
    const double c = heightsPpm_ / 1000000;
    const double d = 2 * c * std::fabs(x[i]) / (1 - c);
    const double high = x[i] + d, low = x[i] - d;
    forgettings_ = forgettings_ % kForgettings + 1;
    const std::uint64_t forgotten = std::uint64_t{forgettings_} << kForgettingShift | Unknown << kOwnShift;
    // Released: a thread that reads the word then sees the mark that made it forgotten.
    auto forget = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            std::atomic_ref<std::uint64_t>(heights_[k]).store(forgotten, std::memory_order_release);
    };
    if (!std::isfinite(d) || !std::isfinite(high) || !std::isfinite(low)) {
        forget(0, x.size());
        return;
    }
    const auto first = std::partition_point(x.begin(), x.end(), [&](double v) { return v > high; });
    const auto last = std::partition_point(first, x.end(), [&](double v) { return v >= low; });
    forget(static_cast<std::size_t>(first - x.begin()), static_cast<std::size_t>(last - x.begin()));
}

double ChargeScan::heightWithinAccuracy(int i, double fallback, ScoreReads* reads) const {
    // Point i's own free intensity is counted in the tallest free one; a height that is not a
    // number stays so, as no intensity compares above it.
    if (!keepsHeights()) {
        const double h = marked(i) ? fallback : y[i];
        if (std::isnan(h))
            return h;
        const float top = tallestFreeWithinAccuracy(i);
        return top > h ? top : h;
    }
    std::atomic_ref<std::uint64_t> entry(heights_[i]);
    std::uint64_t kept = entry.load(std::memory_order_acquire);
    if ((kept >> kOwnShift & 3) == Unknown) {
        const Own own = marked(i) ? Marked : std::isnan(y[i]) ? FreeNotANumber : Free;
        const std::uint64_t worked =
            own << kOwnShift | std::bit_cast<std::uint32_t>(tallestFreeWithinAccuracy(i));
        entry.compare_exchange_strong(kept, worked, std::memory_order_relaxed);
        kept = worked;
    }
    if (reads)
        reads->push_back({i, kept});
    return keptHeight(i, kept, fallback);
}

double ChargeScan::keptHeight(int i, std::uint64_t kept, double fallback) const {
    const float top = std::bit_cast<float>(static_cast<std::uint32_t>(kept));
    switch (kept >> kOwnShift & 3) {
    case Free:
        return top;
    case FreeNotANumber:
        return y[i];
    default:
        return std::isnan(fallback) || !(top > fallback) ? fallback : top;
    }
}

bool ChargeScan::readsUnchanged(std::span<const ScoreRead> reads, double fallback) const {
    for (const ScoreRead& r : reads) {
        if (r.word & ScoreRead::kMarkPair) {
            if ((marked(r.point) || marked(r.point + 1)) != ((r.word & 1) != 0))
                return false;
            continue;
        }
        if (!heights_)
            return false;
        // A word kept still is the one read; one forgotten since (a point near it was marked)
        // may still give the same height.
        if (std::atomic_ref<std::uint64_t>(heights_[r.point]).load(std::memory_order_acquire) == r.word)
            continue;
        const double now = heightWithinAccuracy(r.point, fallback),
                     then = keptHeight(r.point, r.word, fallback);
        if (std::bit_cast<std::uint64_t>(now) != std::bit_cast<std::uint64_t>(then))
            return false;
    }
    return true;
}

namespace {

// How many points a walk from `from` in steps of `dir` (+1 or -1) passes while `holds` is true
// of each, at most `limit`. On a falling axis what holds for the walk's points holds for a
// first stretch of them, so the end is found by probing at growing distances and bisecting the
// last gap: the cost grows with the logarithm of the distance walked, not with the axis.
template <class Holds> int walkLength(const ChargeScan& s, int from, int dir, int limit, Holds holds) {
    if (!s.falling) {
        int c = 0;
        while (c < limit && holds(from + dir * c))
            ++c;
        return c;
    }
    int done = 0, step = 1; // the first `done` points hold
    while (done < limit) {
        const int probe = done + std::min(step, limit - done) - 1;
        if (!holds(from + dir * probe)) {
            int lo = done, hi = probe; // hi fails
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (holds(from + dir * mid))
                    lo = mid + 1;
                else
                    hi = mid;
            }
            return lo;
        }
        done = probe + 1;
        step = step < (1 << 29) ? 2 * step : step;
    }
    return limit;
}

} // namespace

// On a falling axis the points a walk passes are a stretch of the whole axis cut at `from`:
// the walk ends where the stretch ends, found by bisection over the whole axis, or at `from`.
int FirstNotAbove(const ChargeScan& s, int from, double target) {
    const int last = s.n() - 1;
    if (from >= last)
        return from;
    if (!s.falling)
        return from + walkLength(s, from, 1, last - from, [&](int a) { return s.x[a] > target; });
    // The m/z above the target are the first stretch of the axis.
    const int end = s.stretchEnd(target, [&](double v) { return v > target; });
    return std::min(std::max(from, end), last);
}

int LastNotBelow(const ChargeScan& s, int from, double target) {
    if (from <= 0)
        return from;
    if (!s.falling)
        return from - walkLength(s, from, -1, from, [&](int a) { return s.x[a] < target; });
    // The m/z below the target are the last stretch of the axis; the walk down through it stops
    // at the point before it.
    const int end = s.stretchEnd(target, [&](double v) { return !(v < target); });
    return from < end ? from : std::max(end - 1, 0);
}

std::pair<int, int> find_peak(int n, std::span<const float> y, int start, int range, int w, float threshold) {
    const int h = static_cast<int>((w - 1) * 0.5 + 0.51);
    int left = start - range;
    for (int c = start; c > start - range; --c) {
        if (c < w) {
            left = 0;
            break;
        }
        float here = 0, before = 0;
        for (int k = 0; k < w; ++k) {
            here += y[c - k];
            before += y[c - 1 - k];
        }
        if (before > here && start + h - c >= w - 1) {
            left = c;
            for (int k = c - 1; k >= c - w; --k)
                if (y[k] < y[left])
                    left = k;
            if (y[left] < threshold)
                break;
        }
    }
    int right = start + range;
    for (int c = start; c < start + range; ++c) {
        if (c >= n - w) {
            right = n - 1;
            break;
        }
        if (y[c + w] > y[c + w - 1] && h - start + c >= w - 1) {
            right = c;
            for (int k = c + 1; k <= c + w; ++k)
                if (y[k] < y[right])
                    right = k;
            if (y[right] < threshold)
                break;
        }
    }
    return {std::max(left, 0), std::min(right, n - 1)};
}

PeakTop PeakTopFrom(std::span<const float> y, int a) {
    const int n = static_cast<int>(y.size());
    const float v = y[a];
    PeakTop t{a, v};
    for (int j = a + 1, seen = 0; j < n && y[j] > v && seen < 15; ++j, ++seen)
        if (y[j] > t.best)
            t = {j, y[j]};
    for (int j = a - 1, seen = 0; j >= 0 && y[j] > v && seen < 16; --j, ++seen)
        if (y[j] > t.best)
            t = {j, y[j]};
    return t;
}

int find_peaktop(std::span<const float> y, int i, float level) {
    const PeakTop t = PeakTopFrom(y, i);
    return t.best > level ? t.top : -1;
}

RangeStatistics::Best RangeStatistics::better(Best a, Best b) {
    if (a.index < 0)
        return b;
    if (b.index < 0)
        return a;
    return b.value > a.value || (b.value == a.value && b.index < a.index) ? b : a;
}

RangeStatistics::Best RangeStatistics::scan(int a, int b) const {
    if (a > b)
        return {0, -1};
    Best best{y_[a], a};
    for (int k = a + 1; k <= b; ++k)
        if (y_[k] > best.value)
            best = {y_[k], k};
    return best;
}

// Two spans of a power of two blocks that together cover the blocks a..b; beyond the longest
// span, the spans are taken one after the other. What is left after that holds at most two
// longest spans: exactly two (a length of 2^kLevels blocks) take the longest level twice, as
// the table has no level above it.
RangeStatistics::Best RangeStatistics::blockRange(int a, int b) const {
    Best best{0, -1};
    const int longest = 1 << (kLevels - 1);
    while (b - a + 1 > 2 * longest) {
        best = better(best, levels_[kLevels - 1][a]);
        a += longest;
    }
    if (a > b)
        return best;
    const int k =
        std::min(kLevels - 1, static_cast<int>(std::bit_width(static_cast<unsigned>(b - a + 1))) - 1);
    best = better(best, levels_[k][a]);
    return better(best, levels_[k][b - (1 << k) + 1]);
}

// Maxima of blocks of 16 points and a sparse table of them over spans of 2^k blocks: a query
// scans at most 30 points at its ends and takes the blocks between in two or a few lookups.
// The block maxima and the prefix sums are built side by side on the worker pool.
RangeStatistics::RangeStatistics(std::span<const float> y) : y_(y) {
    const int n = static_cast<int>(y.size());
    const int blocks = (n + kBlock - 1) / kBlock;
    auto buildTable = [&] {
        levels_.resize(kLevels);
        levels_[0].resize(blocks);
        for (int j = 0; j < blocks; ++j)
            levels_[0][j] = scan(j * kBlock, std::min(n, (j + 1) * kBlock) - 1);
        for (int k = 1; k < kLevels; ++k) {
            const int half = 1 << (k - 1), count = blocks - (1 << k) + 1;
            if (count <= 0)
                break;
            levels_[k].resize(count);
            for (int j = 0; j < count; ++j)
                levels_[k][j] = better(levels_[k - 1][j], levels_[k - 1][j + half]);
        }
    };
    auto buildSums = [&] {
        double total = 0;
        for (float v : y)
            total += v;
        shift_ = n ? total / n : 0;
        blockSums_.resize(static_cast<std::size_t>(n) / kBlock + 1);
        Sums running{0, 0};
        for (int i = 0; i < n; ++i) {
            if (i % kBlock == 0)
                blockSums_[i / kBlock] = running;
            const double d = y[i] - shift_;
            running.sum = running.sum + d;
            running.squares = running.squares + d * d;
        }
        if (n % kBlock == 0)
            blockSums_[n / kBlock] = running;
    };
    passes::runOnWorkers(2, [&](int task) { task == 0 ? buildSums() : buildTable(); });
}

RangeStatistics::Sums RangeStatistics::prefix(int i) const {
    Sums running = blockSums_[i / kBlock];
    for (int k = i - i % kBlock; k < i; ++k) {
        const double d = y_[k] - shift_;
        running.sum = running.sum + d;
        running.squares = running.squares + d * d;
    }
    return running;
}

int RangeStatistics::maxIndex(int a, int b) const {
    if (a > b)
        return -1;
    const int ba = a / kBlock, bb = b / kBlock;
    if (bb - ba < 2)
        return scan(a, b).index;
    // Left to right, so that the first index wins ties.
    Best best = scan(a, (ba + 1) * kBlock - 1);
    best = better(best, blockRange(ba + 1, bb - 1));
    return better(best, scan(bb * kBlock, b)).index;
}

namespace {

// The cutting loop of the threshold over a range, costing each cut its own width: the points
// left are counted from the display's prefix sums less the points cut, and the tallest point
// left comes from a heap of the maxima of the gaps between the cuts (a gap's maximum from the
// display's maximum tree, pushed again for the two gaps a new cut leaves beside it).
void cutPeaksFast(int n, std::span<const float> y, int from, int to, const RangeStatistics& st, float& m,
                  int& i, double& mean, double& sd) {
    const int len = to - from + 1;
    // Nothing here is as long as the range: a range of one level throughout (zeros, a clipped
    // floor) ends after its first cut, and its threshold costs no more than a noisy one's.
    static thread_local std::vector<std::pair<int, int>> cuts; // disjoint, not touching, ascending
    static thread_local std::vector<int> heap;
    cuts.clear();
    heap.clear();
    auto covered = [&](int k) {
        const auto after = std::upper_bound(cuts.begin(), cuts.end(), std::make_pair(k, n));
        return after != cuts.begin() && std::prev(after)->second >= k;
    };
    auto lower = [&](int a, int b) { return y[a] < y[b] || (y[a] == y[b] && a > b); };
    auto pushGap = [&](int a, int b) {
        if (a > b)
            return;
        const int k = st.maxIndex(a, b);
        if (k >= 0 && y[k] > 0) {
            heap.push_back(k);
            std::push_heap(heap.begin(), heap.end(), lower);
        }
    };
    const double shift = st.shift();
    double s = st.sum(from, to), q = st.squares(from, to);
    long long left = len;
    mean = m / 3.0;
    sd = 0;
    while (m - mean > 3 * sd) {
        auto [cl, cr] = find_peak(n, y, i, 16, 2, m);
        cl = std::max(cl, from);
        cr = std::min(cr, to);
        long long removed = 0;
        if (cl <= cr) {
            // The cuts that overlap or touch [cl, cr]; the points between them leave the sums,
            // in the order of their indices.
            auto first = std::upper_bound(cuts.begin(), cuts.end(), std::make_pair(cl, n));
            if (first != cuts.begin() && std::prev(first)->second >= cl - 1)
                --first;
            auto last = first;
            while (last != cuts.end() && last->first <= cr + 1)
                ++last;
            auto cut = first;
            for (int k = cl; k <= cr; ++k) {
                while (cut != last && cut->second < k)
                    ++cut;
                if (cut != last && cut->first <= k) {
                    k = cut->second;
                    continue;
                }
                const double d = y[k] - shift;
                s -= d;
                q -= d * d;
                --left;
                ++removed;
            }
            // Merged with them into one cut.
            for (auto c = first; c != last; ++c) {
                cl = std::min(cl, c->first);
                cr = std::max(cr, c->second);
            }
            const auto placed = cuts.insert(cuts.erase(first, last), std::make_pair(cl, cr));
            const int gapStart = placed == cuts.begin() ? from : std::prev(placed)->second + 1;
            const auto next = std::next(placed);
            const int gapEnd = next == cuts.end() ? to : next->first - 1;
            pushGap(gapStart, cl - 1);
            pushGap(cr + 1, gapEnd);
        }
        while (!heap.empty() && covered(heap.front())) {
            std::pop_heap(heap.begin(), heap.end(), lower);
            heap.pop_back();
        }
        if (heap.empty()) {
            m = 0;
        } else {
            i = heap.front();
            m = y[i];
        }
        if (left <= 0 || removed == 0) {
            if (left <= 0)
                mean = sd = 0;
            break;
        }
        const double offset = s / static_cast<double>(left);
        const double var = q / static_cast<double>(left) - offset * offset;
        mean = shift + offset;
        sd = var > 0 ? std::sqrt(var) : 0;
    }
}

} // namespace

NoiseThreshold auto_find_threshold(int n, std::span<const float> y, int from, int to,
                                   const RangeStatistics* stats) {
    NoiseThreshold out;
    from = std::max(from, 0);
    to = std::min(to, n - 1);
    if (to < from)
        return out;
    float m = 0;
    int i = from;
    if (stats) {
        const int k = stats->maxIndex(from, to);
        if (k >= 0 && y[k] > 0) {
            m = y[k];
            i = k;
        }
    } else {
        for (int k = from; k <= to; ++k)
            if (y[k] > m) {
                m = y[k];
                i = k;
            }
    }
    auto [l, r] = find_peak(n, y, i, 16, 2, m);
    double edge = 0;
    if (l != 0 && r != n - 1)
        edge = (y[l] + y[r]) / 2.0f;
    else if (l != 0)
        edge = y[l];
    else
        edge = r == 0 ? 0 : y[r];

    if (stats) {
        double mean = 0, sd = 0;
        cutPeaksFast(n, y, from, to, *stats, m, i, mean, sd);
        out.threshold = std::max<double>(m, edge);
        out.mean = mean;
        out.sd = sd;
        return out;
    }

    // The points left after each cut, kept as running sums, and the candidates for the
    // tallest point left in a max-heap, so each cut costs the peak's width, not the range's.
    const int len = to - from + 1;
    std::vector<char> cut(len, 0);
    // Sums taken about the range's first mean keep the running variance free of cancellation.
    double shift = 0;
    for (int k = from; k <= to; ++k)
        shift += y[k];
    shift /= len;
    double sum = 0, squares = 0;
    for (int k = from; k <= to; ++k) {
        sum += y[k] - shift;
        squares += (y[k] - shift) * (y[k] - shift);
    }
    long long left = len;
    std::vector<int> heap;
    heap.reserve(len);
    for (int k = from; k <= to; ++k)
        if (y[k] > 0)
            heap.push_back(k);
    // Ties leave the first index on top, as a first-index scan would find it.
    auto lower = [&](int a, int b) { return y[a] < y[b] || (y[a] == y[b] && a > b); };
    std::make_heap(heap.begin(), heap.end(), lower);

    double mean = m / 3.0, sd = 0;
    while (m - mean > 3 * sd) {
        auto [cl, cr] = find_peak(n, y, i, 16, 2, m);
        cl = std::max(cl, from);
        cr = std::min(cr, to);
        long long removed = 0;
        for (int k = cl; k <= cr; ++k)
            if (!cut[k - from]) {
                cut[k - from] = 1;
                sum -= y[k] - shift;
                squares -= (y[k] - shift) * (y[k] - shift);
                --left;
                ++removed;
            }
        while (!heap.empty() && cut[heap.front() - from]) {
            std::pop_heap(heap.begin(), heap.end(), lower);
            heap.pop_back();
        }
        if (heap.empty()) {
            m = 0;
        } else {
            i = heap.front();
            m = y[i];
        }
        if (left <= 0 || removed == 0) {
            if (left <= 0)
                mean = sd = 0;
            break;
        }
        const double offset = sum / static_cast<double>(left);
        const double var = squares / static_cast<double>(left) - offset * offset;
        mean = shift + offset;
        sd = var > 0 ? std::sqrt(var) : 0;
    }
    out.threshold = std::max<double>(m, edge);
    out.mean = mean;
    out.sd = sd;
    return out;
}

double score_low_charge(const ChargeScan& s, int i, int z, double T, int flag, ScoreReads* reads) {
    const auto& x = s.x;
    const auto& y = s.y;
    const int n = s.n();
    double score = 0;
    // Whether point q or q + 1 is marked, added to the reads.
    auto markedPair = [&](int q) {
        const bool either = s.marked(q) || s.marked(q + 1);
        if (reads)
            reads->push_back({q, ScoreRead::kMarkPair | std::uint64_t{either}});
        return either;
    };
    int pos = i;
    for (int k = 1;; ++k) {
        const double target = x[i] - k * kIsotopePeakSpacing / z;
        // The walk ends at the last point, though the next target may still lie above it (an
        // axis whose last point lies far below its neighbour).
        if (!(x[n - 1] <= target) || pos + 1 >= n)
            break;
        const int j = FirstNotAbove(s, pos + 1, target);
        double v;
        if (flag == 0 && markedPair(j - 1))
            v = T / 2;
        else
            v = y[j] + (y[j - 1] - y[j]) * (target - x[j]) / (x[j - 1] - x[j]);
        if (v <= T)
            break;
        score += std::log(v / T);
        pos = j;
    }
    // At most one step per point above i: across a gap in the axis the targets would
    // otherwise fall between the same two points isotope after isotope.
    pos = i;
    for (int k = 1; k <= i; ++k) {
        const double target = x[i] + k * kIsotopePeakSpacing / z;
        if (!(target <= x[0]))
            break;
        const int a = LastNotBelow(s, pos, target);
        if (a + 1 >= n)
            break;
        double v;
        if (flag == 0 && markedPair(a))
            v = T / 2;
        else
            v = y[a + 1] + (y[a] - y[a + 1]) * (target - x[a + 1]) / (x[a] - x[a + 1]);
        if (v <= T)
            break;
        score += std::log(v / T);
        pos = a;
    }
    return score;
}

float ChargeScan::tallestFreeWithinAccuracy(int i) const {
    const double tol = accuracyPpm / 1000000 * x[i];
    // Each side ends at the first point outside the accuracy either way: on a falling axis the
    // far side is never reached, and an axis that turns back up cannot keep the walk going.
    auto within = [&](int j) { return x[j] > x[i] - tol && x[j] < x[i] + tol; };
    const int hi = i + walkLength(*this, i + 1, 1, n() - 1 - i, within);
    const int lo = i - walkLength(*this, i - 1, -1, i, within);
    return tallestFree(lo, hi);
}

double get_max_height(const ChargeScan& s, int i, double fallback, ScoreReads* reads) {
    return s.heightWithinAccuracy(i, fallback, reads);
}

double score_high_charge(const ChargeScan& s, int i, int z, double T, ScoreReads* reads) {
    const auto& x = s.x;
    const int n = s.n();
    double score = 0;
    // Lower charges sit at higher m/z (toward index 0). Each ladder takes at least one point
    // a step and ends at the end of the display, though the next target may lie beyond it.
    double previous = 0.1;
    int pos = i;
    for (int c = z - 1; c >= 1; --c) {
        const double target = (z * x[i] - (z - c) * kChargeProtonMass) / c;
        if (target >= x[0] || pos == 0)
            break;
        const int a = LastNotBelow(s, pos - 1, target); // the first point at or above the target
        const double h = get_max_height(s, a, T, reads);
        if (h < T && previous < 0) {
            score -= previous;
            break;
        }
        previous = logRatio(h, T);
        score += previous;
        pos = a;
    }
    // Higher charges sit at lower m/z. The ladder ends at the lowest m/z shown.
    previous = 0.1;
    pos = i;
    for (int c = z + 1; pos + 1 < n; ++c) {
        const double target = (z * x[i] + (c - z) * kChargeProtonMass) / c;
        if (target <= x[n - 1])
            break;
        const int a = FirstNotAbove(s, pos + 1, target);
        const double h = get_max_height(s, a, T, reads);
        if (h < T && previous < 0) {
            score -= previous;
            break;
        }
        previous = logRatio(h, T);
        score += previous;
        pos = a;
    }
    return score;
}

namespace {

template <class Score> int bestCharge(int zmax, Score score) {
    ChargeChoice choice;
    for (int z = 1; z <= zmax; ++z)
        choice.offer(z, score(z));
    return choice.charge();
}

// The tops of the nearest peaks above T within 1.1 m/z of the peak's edges on either side of
// point i: their distances from point i, where there is one.
struct NeighbourSpacing {
    bool hasLeft = false, hasRight = false;
    double left = 0, right = 0;
};

NeighbourSpacing neighbourSpacing(const ChargeScan& s, int i, double T) {
    const auto& x = s.x;
    const auto& y = s.y;
    const int n = s.n();
    const auto [l, r] = find_peak(n, y, i, 16, 2, static_cast<float>(T));
    NeighbourSpacing d;
    for (int k = l - 1; k >= 1 && x[k] - x[l] < 1.1; --k)
        if (y[k] > T) {
            d.hasLeft = true;
            d.left = x[PeakTopFrom(y, k).top] - x[i];
            break;
        }
    for (int k = r + 1; k < n && x[r] - x[k] < 1.1; ++k)
        if (y[k] > T) {
            d.hasRight = true;
            d.right = x[i] - x[PeakTopFrom(y, std::min(k + 1, n - 1)).top];
            break;
        }
    return d;
}

// The largest charge worth scoring at point i: from the distance to the nearest peak top
// above T within 1.1 m/z of the peak's edges on either side; 0 when there is none.
int candidateChargeLimit(const ChargeScan& s, int i, double T) {
    const NeighbourSpacing d = neighbourSpacing(s, i, T);
    const int zl = d.hasLeft ? chargeFromSpacing(d.left) : 0;
    const int zr = d.hasRight ? chargeFromSpacing(d.right) : 0;
    return std::min(std::max(zl, zr), kMaxCandidateCharge);
}

} // namespace

int determine_low_charge(const ChargeScan& s, int i, double T, int flag) {
    if (T > s.y[i])
        return -1;
    const int zmax = candidateChargeLimit(s, i, T);
    if (zmax == 0)
        return -1;
    return bestCharge(zmax, [&](int z) { return score_low_charge(s, i, z, T, flag); });
}

int MixedChargeCount(const ChargeScan& s, int i, double T) {
    if (T > s.y[i])
        return -1;
    const int zmax = candidateChargeLimit(s, i, T);
    return zmax == 0 ? -1 : zmax;
}

double MixedChargeScore(const ChargeScan& s, int i, int z, double T, ScoreReads* reads) {
    return score_low_charge(s, i, z, T, 0, reads) + score_high_charge(s, i, z, T, reads);
}

int determine_mixed_charge(const ChargeScan& s, int i, double T) {
    const int zmax = MixedChargeCount(s, i, T);
    if (zmax < 0)
        return -1;
    return bestCharge(zmax, [&](int z) { return MixedChargeScore(s, i, z, T); });
}

int HighChargeCount(const ChargeScan& s, int i, double T, double maxMassKDa) {
    if (T > s.y[i])
        return -1;
    const double limit = maxMassKDa * 1000 / s.x[i] + 1;
    return limit > 0 ? static_cast<int>(std::min(limit, 1e9)) : 0;
}

int determine_high_charge(const ChargeScan& s, int i, double T, double maxMassKDa) {
    const int zmax = HighChargeCount(s, i, T, maxMassKDa);
    if (zmax < 0)
        return -1;
    return bestCharge(zmax, [&](int z) { return score_high_charge(s, i, z, T); });
}

std::pair<int, int> bg_range(std::span<const double> x, int i, double width) {
    const int n = static_cast<int>(x.size());
    int hi = i;
    while (hi + 1 < n && x[hi + 1] > x[i] - width)
        ++hi;
    int lo = i;
    while (lo > 0 && !(x[lo] >= x[i] + width))
        --lo;
    return {lo, hi};
}

double find_intensity(std::span<const double> x, std::span<const float> y, double m) {
    const int n = static_cast<int>(x.size());
    if (n == 1)
        return -1;
    if (n == 0 || m < x[n - 1] || m > x[0])
        return 0;
    int j = 1;
    while (j < n - 1 && x[j] > m)
        ++j;
    if (x[j - 1] == x[j])
        return y[j];
    return y[j] + (y[j - 1] - y[j]) * (m - x[j]) / (x[j - 1] - x[j]);
}
