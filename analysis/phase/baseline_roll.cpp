#include "analysis/phase/baseline_roll.h"

#include "platform/parallel/parallel_passes.h"
#include "platform/signal/widest_vectors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Anchors of points [first, last) (1 <= first, last <= n - 1) into b, four points at a time
// on vectors of doubles (the floats convert exactly, so every comparison is the one on the
// floats). |trunc(q)| <= 1 holds exactly when -2 < q < 2 (for an infinite or undefined
// quotient neither holds), so the test needs no rounding, and every point is written, anchor
// or not: the loop has no branch. A zero left neighbour is no anchor; its quotient is formed
// but not used.
using V4d = double __attribute__((vector_size(32)));
using V4f = float __attribute__((vector_size(16)));
using V4m = long long __attribute__((vector_size(32)));

WIDEST_VECTORS void anchorRun(const float* a, std::size_t first, std::size_t last, double limit, double* b) {
    const V4d lim = {limit, limit, limit, limit}, two = {2, 2, 2, 2}, zero = {0, 0, 0, 0};
    std::size_t k = first;
    for (; k + 4 <= last; k += 4) {
        V4f pf, cf, nf;
        std::memcpy(&pf, a + k - 1, sizeof pf);
        std::memcpy(&cf, a + k, sizeof cf);
        std::memcpy(&nf, a + k + 1, sizeof nf);
        const V4d prev = __builtin_convertvector(pf, V4d), cur = __builtin_convertvector(cf, V4d),
                  next = __builtin_convertvector(nf, V4d);
        const V4d q = next / prev;
        const V4m anchor =
            (prev > cur) & (cur < next) & (cur < lim) & (prev != zero) & (q < two) & (q > -two);
        const V4d v = (V4d)((V4m)cur & anchor);
        std::memcpy(b + k, &v, sizeof v);
    }
    for (; k < last; ++k) {
        const double prev = a[k - 1], cur = a[k], next = a[k + 1];
        const double q = next / prev;
        const bool anchor = prev > cur && cur < next && cur < limit && prev != 0 && q < 2 && q > -2;
        b[k] = anchor ? cur : 0.0;
    }
}

// The anchors of points [first, last) of n.
void anchorBlock(const float* a, std::size_t n, double limit, std::size_t first, std::size_t last,
                 double* b) {
    if (first == 0)
        b[first++] = 0;
    const std::size_t inner = std::min(last, n - 1);
    if (first < inner)
        anchorRun(a, first, inner, limit, b);
    for (std::size_t k = std::max(first, inner); k < last; ++k)
        b[k] = 0;
}

// The value a point of a pending rotation takes. Not inlined into the vector code, so that it
// is formed exactly as the rotation of a search window forms it (a product and a difference,
// each rounded).
__attribute__((noinline)) float turned(const PendingRotation& r, float a0, std::size_t k) {
    const double a = a0, d = r.d[k - r.first];
    return static_cast<float>(r.cos * a - r.sin * d);
}

void turnRange(float* a, const PendingRotation& r, std::size_t first, std::size_t last) {
    for (std::size_t k = std::max(first, r.first), e = std::min(last, r.last); k < e; ++k)
        a[k] = turned(r, a[k], k);
}

// The neighbours of every block of a pending rotation, turned before any block is: the value
// before each block's first point and that of its first point, which the block before it reads.
struct TurnedEdges {
    std::vector<float> before, first;
};

TurnedEdges turnedEdges(const float* a, std::size_t n, const PendingRotation& r) {
    const std::size_t blocks = (n + passes::kBlock - 1) / passes::kBlock;
    TurnedEdges t{std::vector<float>(blocks, 0.0f), std::vector<float>(blocks, 0.0f)};
    auto value = [&](std::size_t k) { return k >= r.first && k < r.last ? turned(r, a[k], k) : a[k]; };
    for (std::size_t blk = 0; blk < blocks; ++blk) {
        const std::size_t s = blk * passes::kBlock;
        if (s > 0)
            t.before[blk] = value(s - 1);
        t.first[blk] = value(s);
    }
    return t;
}

// anchorBlock on a block whose points are turned first: its two end points take their outer
// neighbours from `edges` (the block beside it may have turned them, or not yet).
void turnAndAnchorBlock(float* a, std::size_t n, double limit, const PendingRotation& r, const TurnedEdges& edges,
                        std::size_t blk, double* b) {
    const std::size_t s = blk * passes::kBlock, e = std::min(n, s + passes::kBlock);
    turnRange(a, r, s, e);
    auto anchorAt = [&](std::size_t k, float prevF, float nextF) {
        if (k == 0 || k + 1 >= n) {
            b[k] = 0;
            return;
        }
        const double prev = prevF, cur = a[k], next = nextF;
        const double q = next / prev;
        const bool anchor = prev > cur && cur < next && cur < limit && prev != 0 && q < 2 && q > -2;
        b[k] = anchor ? cur : 0.0;
    };
    const std::size_t blocks = edges.first.size();
    const float afterLast = blk + 1 < blocks ? edges.first[blk + 1] : 0.0f;
    if (e - s == 1) {
        anchorAt(s, edges.before[blk], afterLast);
        return;
    }
    anchorAt(s, edges.before[blk], a[s + 1]);
    if (s + 1 < e - 1)
        anchorBlock(a, n, limit, s + 1, e - 1, b);
    anchorAt(e - 1, a[e - 2], afterLast);
}

BaselineArray uninitialisedBaseline(std::size_t n) {
    BaselineArray b;
    const FreshSamples fresh; // every value is written by the caller
    b.resize(n);
    return b;
}

} // namespace

BaselineArray BaselineAnchors(const float* a, std::size_t n, double limit) {
    BaselineArray b = uninitialisedBaseline(n);
    passes::forBlocks(
        0, n, [&](std::size_t first, std::size_t last) { anchorBlock(a, n, limit, first, last, b.data()); });
    return b;
}

namespace {

// The anchors of a spectrum with a pending rotation, each block turned and then searched.
BaselineArray turnedAnchors(float* a, std::size_t n, double limit, const PendingRotation& r) {
    BaselineArray b = uninitialisedBaseline(n);
    const TurnedEdges edges = turnedEdges(a, n, r);
    const std::size_t blocks = edges.first.size();
    auto block = [&](std::size_t blk) { turnAndAnchorBlock(a, n, limit, r, edges, blk, b.data()); };
    if (n < passes::kParallelMinimum)
        for (std::size_t blk = 0; blk < blocks; ++blk)
            block(blk);
    else
        passes::runTasks(static_cast<int>(blocks), [&](int blk) { block(static_cast<std::size_t>(blk)); });
    return b;
}

} // namespace

namespace {

// b_j := b_a + (j - a)(b_m - b_a)/(m - a) for a < j < m.
inline void joinAnchors(double* b, std::size_t a, std::size_t m) {
    const double ba = b[a], slope = (b[m] - ba) / static_cast<double>(m - a);
    for (std::size_t j = a + 1; j < m; ++j)
        b[j] = ba + static_cast<double>(j - a) * slope;
}

void joinAnchors(BaselineArray& b, std::size_t a, std::size_t m) {
    joinAnchors(b.data(), a, m);
}

// Joins the anchors of [s, e) one to the next; their first and last go to `first` and `last`
// (n when there is none). The anchors of each run of points are listed first, without a branch
// per point.
void joinBlock(double* b, std::size_t n, std::size_t s, std::size_t e, std::size_t& first,
               std::size_t& last) {
    constexpr std::size_t kRun = 256;
    std::size_t at = n;
    std::uint32_t anchors[kRun];
    for (std::size_t r = s; r < e; r += kRun) {
        const std::size_t len = std::min(kRun, e - r);
        std::size_t count = 0;
        for (std::size_t k = 0; k < len; ++k) {
            anchors[count] = static_cast<std::uint32_t>(k);
            count += b[r + k] != 0 ? 1 : 0;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t m = r + anchors[i];
            if (at == n)
                first = m;
            else
                joinAnchors(b, at, m);
            at = m;
        }
    }
    last = at;
}

// Anchors of each block found (when `find`) and joined within the block, then the last anchor
// of each block joined to the next anchor after it. Every point lies between one pair of
// consecutive anchors, so the blocks never write the same point and the result is that of one
// pass in order.
// With `pending` (and `find`), each block's points are turned first (a is then written).
void joinAllAnchors(const float* a, double limit, bool find, BaselineArray& b,
                    const PendingRotation* pending = nullptr) {
    const std::size_t n = b.size();
    const std::size_t blocks = (n + passes::kBlock - 1) / passes::kBlock;
    std::vector<std::size_t> firstAnchor(blocks, n), lastAnchor(blocks, n);
    const TurnedEdges edges = pending && find ? turnedEdges(a, n, *pending) : TurnedEdges{};
    auto block = [&](std::size_t blk) {
        const std::size_t s = blk * passes::kBlock, e = std::min(n, s + passes::kBlock);
        if (find && pending)
            turnAndAnchorBlock(const_cast<float*>(a), n, limit, *pending, edges, blk, b.data());
        else if (find)
            anchorBlock(a, n, limit, s, e, b.data());
        joinBlock(b.data(), n, s, e, firstAnchor[blk], lastAnchor[blk]);
    };
    if (n < passes::kParallelMinimum)
        for (std::size_t blk = 0; blk < blocks; ++blk)
            block(blk);
    else
        passes::runTasks(static_cast<int>(blocks), [&](int blk) { block(static_cast<std::size_t>(blk)); });
    std::size_t at = n;
    for (std::size_t blk = 0; blk < blocks; ++blk) {
        if (firstAnchor[blk] == n)
            continue;
        if (at != n)
            joinAnchors(b, at, firstAnchor[blk]);
        at = lastAnchor[blk];
    }
}

// The baseline of the anchors below `limit`, joined when `rollCorrect`: with the joining, each
// block is joined while its anchors are still in the cache.
BaselineArray anchoredBaseline(float* a, std::size_t n, double limit, bool rollCorrect,
                               const PendingRotation* pending = nullptr) {
    if (!rollCorrect)
        return pending ? turnedAnchors(a, n, limit, *pending) : BaselineAnchors(a, n, limit);
    BaselineArray b = uninitialisedBaseline(n);
    joinAllAnchors(a, limit, true, b, pending);
    return b;
}

} // namespace

void InterpolateAnchors(BaselineArray& b) {
    joinAllAnchors(nullptr, 0, false, b);
}

namespace {

void runningMeanInOrder(BaselineArray& b) {
    const std::size_t n = b.size();
    if (n < 21)
        return;
    // sum_i holds b_i + ... + b_{i+20} with the values replaced so far. Replacing b_{i+10} by
    // sum_i / 21 and moving the window on gives
    //   sum_{i+1} = sum_i x 22/21 + x_i,  x_i = (b_{i+21} - b_i) - old b_{i+10},
    // where x_i needs only values replaced ten steps before. Four steps at once,
    //   sum_{i+4} = g^4 sum_i + (g^3 x_i + g^2 x_{i+1} + g x_{i+2} + x_{i+3}),
    // leave one product and one sum on the path from one group to the next.
    constexpr double k = 1.0 / 21, g = 22.0 / 21, g2 = g * g, g3 = g2 * g, g4 = g2 * g2;
    double sum = 0;
    for (std::size_t j = 0; j < 21; ++j)
        sum += b[j];
    std::size_t i = 0;
    for (; i + 24 < n; i += 4) {
        const double o0 = b[i + 10], o1 = b[i + 11], o2 = b[i + 12], o3 = b[i + 13];
        const double x0 = (b[i + 21] - b[i]) - o0, x1 = (b[i + 22] - b[i + 1]) - o1;
        const double x2 = (b[i + 23] - b[i + 2]) - o2, x3 = (b[i + 24] - b[i + 3]) - o3;
        b[i + 10] = sum * k;
        b[i + 11] = (g * sum + x0) * k;
        b[i + 12] = (g2 * sum + (g * x0 + x1)) * k;
        b[i + 13] = (g3 * sum + ((g2 * x0 + g * x1) + x2)) * k;
        sum = g4 * sum + (((g3 * x0 + g2 * x1) + g * x2) + x3);
    }
    for (;; ++i) {
        const double old = b[i + 10];
        b[i + 10] = sum * k;
        if (i + 21 >= n)
            break;
        sum = sum * g + ((b[i + 21] - b[i]) - old);
    }
}

// The running mean as a linear recurrence over its window sums, solved block by block. With
// s_i the sum of the window at step i (b_i .. b_{i+20}, earlier ones already replaced):
//   s_{i+1} = g s_i - k s_{i-10} + u_i,   u_i = b_{i+21} - b_{i+10} (- b_i while i < 10),
// where every b in u_i is an original value, and b_{i+10} becomes k s_i. The state of a step
// is (s_i, ..., s_{i-10}); L steps map a state X to M X + P, with M the same for every full
// block and P the block's own answer from a zero state. So: every block finds its P at once,
// the states at the block starts follow in order from M, and every block then runs again from
// its true state, writing its values. A block reads originals up to 20 points past its end,
// which the next block overwrites: those are copied first.
//
// Each mean goes to the sink as sink(i + 10, value) once it is known (RunningMean21's sink puts
// it in place), which lets the absorption path subtract it at once.
template <class Sink> class WindowSums {
public:
    static constexpr double k = 1.0 / 21, g = 22.0 / 21;
    static constexpr std::size_t kState = 11;

    WindowSums(BaselineArray& b, Sink sink) : b_(b), sink_(sink), n_(b.size()), last_(b.size() - 21) {}

    void solve() {
        const std::size_t steps = last_ + 1, L = passes::kBlock;
        const std::size_t blocks = (steps + L - 1) / L;
        std::vector<double> part(blocks * kState);
        const std::vector<double> zero(blocks * kState, 0.0);
        // M column by column (L steps of the recurrence without input from each unit state),
        // beside the blocks' own answers.
        std::vector<double> m(kState * kState);
        runBlocks<false>(blocks, zero.data(), part.data(), nullptr, kState, [&](std::size_t c) {
            double unit[kState] = {};
            unit[c] = 1;
            double end[kState];
            homogeneous(L, unit, end);
            for (std::size_t r = 0; r < kState; ++r)
                m[r * kState + c] = end[r];
        });
        std::vector<double> start(blocks * kState, 0.0);
        double s0 = 0;
        for (std::size_t j = 0; j < 21; ++j)
            s0 += b_[j];
        start[0] = s0;
        for (std::size_t blk = 0; blk + 1 < blocks; ++blk)
            for (std::size_t r = 0; r < kState; ++r) {
                double v = part[blk * kState + r];
                for (std::size_t c = 0; c < kState; ++c)
                    v += m[r * kState + c] * start[blk * kState + c];
                start[(blk + 1) * kState + r] = v;
            }
        // The originals each block reads beyond the values it writes.
        std::vector<double> spill(blocks * 11, 0.0);
        for (std::size_t blk = 0; blk < blocks; ++blk) {
            const std::size_t from = std::min(steps, (blk + 1) * L) + 10;
            for (std::size_t j = 0; j < 11 && from + j < n_; ++j)
                spill[blk * 11 + j] = b_[from + j];
        }
        std::vector<double> end(blocks * kState);
        runBlocks<true>(blocks, start.data(), end.data(), spill.data(), 0, [](std::size_t) {});
    }

private:
    static constexpr std::size_t kLanes = 8;

    // Every block's steps from its state (x + blk kState) to its end state (end + blk kState),
    // and `extra` further tasks extraTask(0 .. extra - 1). The blocks between the first and the
    // last go kLanes at a time, side by side.
    template <bool Write, class Extra>
    void runBlocks(std::size_t blocks, const double* x, double* end, const double* spill, std::size_t extra,
                   Extra&& extraTask) {
        const std::size_t steps = last_ + 1, L = passes::kBlock;
        const std::size_t groups = blocks > 2 ? (blocks - 2) / kLanes : 0;
        const std::size_t single = blocks - groups * kLanes; // block 0, the last and the rest
        const std::size_t tasks = groups + single + extra;
        passes::runTasks(static_cast<int>(tasks), [&](int task) {
            const std::size_t t = static_cast<std::size_t>(task);
            if (t < groups) {
                const std::size_t blk = 1 + t * kLanes;
                runSideBySide<Write>(blk * L, x + blk * kState, end + blk * kState,
                                     Write ? spill + blk * 11 : nullptr);
            } else if (t < groups + single) {
                const std::size_t s = t - groups;
                const std::size_t blk = s == 0 ? 0 : groups * kLanes + s;
                run<Write>(blk * L, std::min(steps, (blk + 1) * L), x + blk * kState, end + blk * kState,
                           Write ? spill + blk * 11 : nullptr);
            } else {
                extraTask(t - groups - single);
            }
        });
    }

    // The steps of kLanes consecutive full blocks from i0, none of them the first or the last,
    // side by side: each block takes exactly the steps `run` takes, so the values are the same,
    // while the blocks' chains of dependent sums overlap instead of waiting for one another.
    template <bool Write>
    void runSideBySide(std::size_t i0, const double* x, double* end, const double* spill) {
        constexpr std::size_t L = passes::kBlock;
        static_assert(L % 16 == 0, "every block starts at the same place of its ring");
        double ring[kLanes][16];
        for (std::size_t l = 0; l < kLanes; ++l)
            for (std::size_t m = 0; m < kState; ++m)
                ring[l][(i0 - m) & 15] = x[l * kState + m];
        // Up to L - 11 no step reads past its block's own values.
        for (std::size_t t = 0; t < L - 11; ++t) {
            const std::size_t r = (i0 + t) & 15;
            for (std::size_t l = 0; l < kLanes; ++l) {
                const std::size_t i = i0 + l * L + t;
                const double si = ring[l][r];
                const double old = b_[i + 10];
                if (Write)
                    sink_(i + 10, si * k);
                const double u = b_[i + 21] - old;
                ring[l][(r + 1) & 15] = g * si - k * ring[l][(r - 10) & 15] + u;
            }
        }
        for (std::size_t t = L - 11; t < L; ++t) {
            const std::size_t r = (i0 + t) & 15;
            for (std::size_t l = 0; l < kLanes; ++l) {
                const std::size_t i = i0 + l * L + t, limit = i0 + (l + 1) * L + 10;
                auto original = [&](std::size_t j) {
                    return Write && j >= limit ? spill[l * 11 + j - limit] : b_[j];
                };
                const double si = ring[l][r];
                const double old = original(i + 10);
                if (Write)
                    sink_(i + 10, si * k);
                const double u = original(i + 21) - old;
                ring[l][(r + 1) & 15] = g * si - k * ring[l][(r - 10) & 15] + u;
            }
        }
        for (std::size_t l = 0; l < kLanes; ++l)
            for (std::size_t m = 0; m < kState; ++m)
                end[l * kState + m] = ring[l][(i0 + L - m) & 15];
    }

    // Steps [i0, i1) from the state x (x[m] = s_{i0-m}); the state after them goes to `end`.
    // Writing: the mean k s_i of point i + 10 goes to the sink, originals at or past i1 + 10 are
    // read from `spill` (RunningMean21's sink has replaced them).
    template <bool Write>
    void run(std::size_t i0, std::size_t i1, const double* x, double* end, const double* spill) {
        double ring[16];
        for (std::size_t m = 0; m < kState; ++m)
            ring[(i0 - m) & 15] = x[m];
        const std::size_t limit = i1 + 10;
        auto original = [&](std::size_t j) { return Write && j >= limit ? spill[j - limit] : b_[j]; };
        for (std::size_t i = i0; i < i1; ++i) {
            const double si = ring[i & 15];
            const double old = original(i + 10);
            if (Write)
                sink_(i + 10, si * k);
            if (i == last_)
                break;
            double u = original(i + 21) - old;
            if (i < 10)
                u -= b_[i];
            ring[(i + 1) & 15] = g * si - k * ring[(i - 10) & 15] + u;
        }
        const std::size_t at = std::min(i1, last_);
        for (std::size_t m = 0; m < kState; ++m)
            end[m] = ring[(at - m) & 15];
    }

    static void homogeneous(std::size_t steps, const double* x, double* end) {
        double ring[16];
        for (std::size_t m = 0; m < kState; ++m)
            ring[(16 - m) & 15] = x[m]; // step 0 at ring index 0
        for (std::size_t i = 0; i < steps; ++i)
            ring[(i + 1) & 15] = g * ring[i & 15] - k * ring[(i - 10) & 15];
        for (std::size_t m = 0; m < kState; ++m)
            end[m] = ring[(steps - m) & 15];
    }

    BaselineArray& b_;
    Sink sink_;
    std::size_t n_, last_;
};

bool solvedInBlocks(std::size_t n) {
    return n >= 21 && n - 20 >= passes::kParallelMinimum;
}

float lessBaseline(float a, double b) {
    return static_cast<float>(std::max(-150000.0, static_cast<double>(a) - b));
}

} // namespace

void RunningMean21(BaselineArray& b) {
    if (b.size() < 21)
        return;
    if (!solvedInBlocks(b.size())) {
        runningMeanInOrder(b);
        return;
    }
    WindowSums(b, [&b](std::size_t j, double v) { b[j] = v; }).solve();
}

void CorrectAbsorptionBaseline(float* a, std::size_t n, bool rollCorrect, const PendingRotation* pending) {
    PendingRotation within;
    if (pending) {
        within = *pending;
        within.last = std::min(within.last, n);
        pending = within.first < within.last ? &within : nullptr;
    }
    BaselineArray b = anchoredBaseline(a, n, 1.0, rollCorrect, pending);
    if (!solvedInBlocks(n)) {
        RunningMean21(b);
        passes::forBlocks(1, n > 1 ? n - 1 : 1, [&](std::size_t first, std::size_t last) {
            for (std::size_t k = first; k < last; ++k)
                a[k] = lessBaseline(a[k], b[k]);
        });
        return;
    }
    // The means of points 10 .. n - 11 are subtracted as they come; the points outside keep
    // their joined anchors.
    WindowSums(b, [a](std::size_t j, double v) { a[j] = lessBaseline(a[j], v); }).solve();
    for (std::size_t k = 1; k < 10; ++k)
        a[k] = lessBaseline(a[k], b[k]);
    for (std::size_t k = n - 10; k < n - 1; ++k)
        a[k] = lessBaseline(a[k], b[k]);
}

void CorrectDivisionBaseline(float* a, std::size_t n, double limit, bool rollCorrect) {
    BaselineArray b = anchoredBaseline(a, n, limit, rollCorrect);
    for (std::size_t k = 0; k < n; ++k)
        a[k] = static_cast<float>(std::max(-0.1, static_cast<double>(a[k]) - b[k]));
}
