#include "analysis/tools/thrash/thrash_run.h"

#include "analysis/tools/thrash/charge_state.h"
#include "analysis/tools/thrash/cluster_fit.h"
#include "analysis/tools/thrash/same_charge_overlap.h"
#include "platform/parallel/parallel_passes.h"
#include "platform/text/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

namespace {

// The best fit of one charge over its monoisotopic range: (FOM, m/z of the best point).
struct ChargeFit {
    double fom = 0;
    double mz = 0;
    int mostAbundant = 0;             // index of the fitted distribution's most abundant peak, which mz is
    double readLow = 0, readHigh = 0; // m/z span whose values the fit may read
};

// A cluster accepted by this run and what its subtraction took from the working copy.
struct AcceptedCluster {
    double monoMz = 0;
    int charge = 0;
    std::array<double, kDistributionSize> theory{};
    // The points the subtraction changed, in rising order, with the working value before it
    // less the value after.
    std::vector<std::pair<long long, float>> removed;
    float removedAt(long long p) const {
        const auto it =
            std::lower_bound(removed.begin(), removed.end(), p,
                             [](const std::pair<long long, float>& e, long long q) { return e.first < q; });
        return it != removed.end() && it->first == p ? it->second : 0.0f;
    }
};

struct RunContext {
    const SpectrumRecord& record;
    const AveragineTable& table;
    const ClusterModelSettings& settings;
    const ThrashParameters& params;
    const float* samples;
    std::vector<float>& working;
    int count;
    ClusterSignal signal; // over the working copy
    ThrashNoiseState noise;
    bool skipKnown = false; // fits leave out the positions and reads whose outcome is known

    // The largest value of `values` over [first, last] clipped to the data, with its point.
    float maxAt(const float* values, long long first, long long last, long long& at) const {
        first = std::max(0LL, first);
        last = std::min(static_cast<long long>(count) - 1, last);
        float m = 0;
        at = first;
        bool any = false;
        for (long long p = first; p <= last; ++p) {
            if (!any || values[p] > m) {
                m = values[p];
                at = p;
                any = true;
            }
        }
        return any ? m : 0.0f;
    }

    // A fit laid out and ready to score: its distribution, the span of its results and the
    // pass over its trial positions (none when the residual test leaves the fit out).
    struct PreparedFit {
        ChargeFit out;
        double list[kDistributionSize];
        long long pTop = 0;
        int Q = 0;
        std::optional<ClusterFitPass> pass;
    };

    // Lays out the fit of charge z over monoisotopic positions [rangeStart, rangeEnd).
    // `alone`: no other fit runs beside this one, so its positions may be scored on the workers.
    void prepareFitOver(PreparedFit& f, double rangeStart, double rangeEnd, int z, bool alone,
                        std::optional<double> step = std::nullopt) const {
        ChargeFit& out = f.out;
        const double sp = kIsotopeSpacing / z;
        distrib_calculation(rangeStart, z, f.list, DISTRIB_COUNT, table, settings, signal.polarity);
        const int kept = DistributionLength(f.list);
        out.readHigh = std::max(out.readHigh, rangeEnd + (kept + 2) * sp);
        out.mostAbundant = 0;
        for (int j = 1; j < kept; ++j) {
            if (f.list[j] > f.list[out.mostAbundant])
                out.mostAbundant = j;
        }
        // The fit reads every m/z at its own point of the data's scale (MatchLayout): along the
        // straight line, charge-1 clusters of spectra of a million points or more failed the
        // threshold, and clusters fitted best an isotope off.
        //
        // The results span the points of the positions' most abundant peaks, from the last
        // position's down to the first's, so that every position is credited where its peak
        // lies. (Counted from the range's end, every position whose most abundant peak lies
        // above the end would be put on the end's point with the best figure among them: a
        // cluster whose most abundant peak lies above the window's apex would be reported at the
        // apex's isotope, a few isotopes low.) They reach one point beyond the truncated point of
        // the first position's peak, as a position is credited at its point rounded half up.
        // (Dropped, the first position lies 2a isotopes below the apex: the monoisotopic peak
        // itself where the apex is isotope 2a of the cluster, and on peaks narrower than the
        // trial positions' step it was the one position that fitted.)
        const double creditTop = rangeEnd + out.mostAbundant * sp;
        f.pTop = PointTrunc(signal.axis.toPoint(creditTop));
        const long long pBottom = PointTrunc(signal.axis.toPoint(rangeStart + out.mostAbundant * sp));
        f.Q = static_cast<int>(std::llabs(pBottom - f.pTop) + 2);
        f.pass.emplace(noise.noise, noise.noiseWidth, params.peakLevel, z, rangeStart, rangeEnd, f.Q, 0,
                       f.list, signal, false,
                       MatchLayout{creditTop, step, true, skipKnown, skipKnown && alone});
    }

    // The best FOM of a laid-out fit and the m/z of the point it was credited to, the point of
    // that position's most abundant peak.
    ChargeFit finishFit(const PreparedFit& f) const {
        if (!f.pass)
            return f.out;
        std::vector<double> results(static_cast<std::size_t>(2 * f.Q));
        f.pass->credit(results.data());
        ChargeFit out = f.out;
        int r0 = 0;
        for (int r = 1; r < f.Q; ++r) {
            if (results[static_cast<std::size_t>(r)] > results[static_cast<std::size_t>(r0)])
                r0 = r;
        }
        out.fom = results[static_cast<std::size_t>(r0)];
        out.mz = signal.axis.toMz(static_cast<double>(f.pTop + r0));
        return out;
    }

    // Scores every position of the fits: on the workers when `alone` (in pieces, all fits in
    // one pass), else on this thread.
    static void scoreFits(PreparedFit* fits, int n, bool alone) {
        constexpr long long kPiece = 64;
        std::vector<std::pair<int, long long>> pieces;
        for (int i = 0; i < n; ++i) {
            if (!fits[i].pass)
                continue;
            const long long steps = fits[i].pass->positions();
            // A lone fit of few positions is not worth a pass.
            if (!alone || (n == 1 && steps < 256)) {
                fits[i].pass->score(0, steps);
                continue;
            }
            for (long long first = 0; first < steps; first += kPiece)
                pieces.emplace_back(i, first);
        }
        passes::runTasks(static_cast<int>(pieces.size()), [&](int k) {
            const auto [i, first] = pieces[static_cast<std::size_t>(k)];
            fits[i].pass->score(first, first + kPiece);
        });
    }

    // The fit of charge z over monoisotopic positions [rangeStart, rangeEnd): the best FOM and
    // the m/z of the point it was credited to, the point of that position's most abundant peak.
    ChargeFit fitOver(double rangeStart, double rangeEnd, int z, ChargeFit out, bool alone,
                      std::optional<double> step = std::nullopt) const {
        PreparedFit f;
        f.out = out;
        prepareFitOver(f, rangeStart, rangeEnd, z, alone, step);
        scoreFits(&f, 1, alone && skipKnown);
        return finishFit(f);
    }

    // Steps 4 and 5 of a window for charge z around the apex m/z H, laid out in f (its pass
    // left empty when the residual test skips the fit).
    void prepareCharge(PreparedFit& f, double H, int z, bool alone) const {
        ChargeFit& out = f.out;
        out = ChargeFit{};
        f.pass.reset();
        double list[kDistributionSize];
        const int a = static_cast<int>(
            distrib_calculation(H, z, list, DISTRIB_MOST_ABUNDANT, table, settings, signal.polarity));
        const double sp = kIsotopeSpacing / z;
        // The monoisotopic peak lies at or below the apex H, at most 2a spacings below it (H may
        // be any of the cluster's peaks on the rising side of a window); the range reaches one
        // spacing above H, as the apex of a narrow window may lie a point or so below the top of
        // the peak it samples.
        const double rangeStart = a == 0 ? H - sp : H - 2 * a * sp;
        const double rangeEnd = H + sp;
        out.mz = rangeStart;
        out.readLow = rangeStart - 2 * sp;
        out.readHigh = rangeEnd + (a + 2) * sp;
        const int a1 = std::max(a, 1);
        const long long p1 = PointTrunc(signal.axis.toPoint(H + a1 * sp + (a == 0 ? 0 : sp)));
        const long long p2 = PointTrunc(signal.axis.toPoint(H - a1 * sp));
        const long long first = std::min(p1, p2), last = std::max(p1, p2);
        long long at = 0;
        const double maxSample = maxAt(samples, first, last, at);
        const double maxWorking = maxAt(working.data(), first, last, at);
        const double n = noise.noise;
        if (!((maxSample - n) / (maxWorking - n) < 20))
            return;
        prepareFitOver(f, rangeStart, rangeEnd, z, alone);
    }

    ChargeFit fitCharge(double H, int z, bool alone) const {
        PreparedFit f;
        prepareCharge(f, H, z, alone);
        scoreFits(&f, 1, alone && skipKnown);
        return finishFit(f);
    }

    // The fits of charges [firstCharge, firstCharge + n) around the apex H, all laid out first
    // and their positions scored in one pass on the workers; `known` (charge z0) is taken over.
    std::vector<ChargeFit> fitCharges(double H, int firstCharge, int n, int z0,
                                      const ChargeFit& known) const {
        std::vector<PreparedFit> fits(static_cast<std::size_t>(n));
        passes::runTasks(n, [&](int i) {
            if (firstCharge + i != z0)
                prepareCharge(fits[static_cast<std::size_t>(i)], H, firstCharge + i, false);
        });
        scoreFits(fits.data(), n, true);
        std::vector<ChargeFit> out(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            out[static_cast<std::size_t>(i)] =
                firstCharge + i == z0 ? known : finishFit(fits[static_cast<std::size_t>(i)]);
        return out;
    }

    // Whether the peak at m/z x has, on each side within a third of the spacing sp, another
    // peak at least 0.3 of its height above the noise, parted from it by a dip below half the
    // lower of the two.
    bool finerSpacingAround(double x, double sp, double noise) const {
        const double centre = signal.axis.toPoint(x);
        const long long reach = std::llabs(PointTrunc(signal.axis.toPoint(x + sp / 3)) - PointTrunc(centre));
        if (reach < 2)
            return false;
        long long apex = 0;
        const double top =
            maxAt(working.data(), PointTrunc(centre) - 3, PointTrunc(centre) + 3, apex) - noise;
        if (!(top > 0))
            return false;
        for (const long long dir : {-1LL, 1LL}) {
            double low = top;
            bool found = false;
            for (long long k = 1; k <= reach && !found; ++k) {
                const long long p = apex + dir * k;
                if (p < 0 || p >= count)
                    break;
                const double v = working[static_cast<std::size_t>(p)] - noise;
                low = std::min(low, v);
                found = v >= 0.3 * top && low < 0.5 * v;
            }
            if (!found)
                return false;
        }
        return true;
    }

    // The position of a cluster of charge z (its most abundant peak X, index g, figure fom) judged
    // together with the cluster accepted earlier at the same charge whose isotope peaks fall
    // within a quarter spacing of its own (the nearest, when several): on the peaks as they stood
    // before that one's subtraction, the cluster moves by the whole isotopes that explain them
    // clearly better where the earlier one stands low (JointIsotopeShift); `height` is then the
    // cluster's height fitted there, else 0.
    ChargeFit jointWithEarlier(const std::vector<AcceptedCluster>& earlier, double X, double fom, int g,
                               int z, double& height) const {
        height = 0;
        ChargeFit out;
        out.mz = X;
        out.fom = fom;
        out.mostAbundant = g;
        const double sp = kIsotopeSpacing / z;
        const double m = X - g * sp;
        const AcceptedCluster* other = nullptr;
        for (const AcceptedCluster& c : earlier) {
            if (c.charge != z)
                continue;
            const double d = (m - c.monoMz) / sp;
            const double whole = std::round(d);
            if (whole == 0 || std::fabs(d - whole) > 0.25 || whole <= -kDistributionSize ||
                whole >= DistributionLength(c.theory.data()))
                continue;
            if (!other || std::fabs(c.monoMz - m) < std::fabs(other->monoMz - m))
                other = &c;
        }
        if (!other)
            return out;
        const double n = noise.noise;
        const JointPlacement placed = JointIsotopeShift(
            m, z, OverlappingCluster{other->monoMz, other->theory.data()}, 3, signal.axis,
            [&](long long p) {
                if (p < 0 || p >= count)
                    return 0.0;
                const double v =
                    static_cast<double>(working[static_cast<std::size_t>(p)]) + other->removedAt(p);
                return std::max(0.0, v - n);
            },
            [&](double mz, double* list) {
                distrib_calculation(mz, z, list, DISTRIB_COUNT, table, settings, signal.polarity);
            });
        if (placed.shift == 0)
            return out;
        height = placed.height;
        // The position within the isotope stays the one the fit found, and so does its figure:
        // the peaks it read there are this cluster's, named by the wrong isotope. (Scored again
        // at the new position on what the earlier subtraction left, the figure would judge the
        // hollowed peaks, not the cluster.)
        const double to = m + placed.shift * sp;
        double list[kDistributionSize];
        out.mostAbundant = static_cast<int>(
            distrib_calculation(to, z, list, DISTRIB_MOST_ABUNDANT, table, settings, signal.polarity));
        out.mz = to + out.mostAbundant * sp;
        return out;
    }

    // The fit of an accepted cluster of charge z again, over monoisotopic positions a few
    // isotopes either side of the one found (m), a quarter of a data point apart. The window's
    // fit can name a position an isotope or two off that still passes the reliability
    // threshold: its trial positions are at least 0.002 m/z apart, wider than the peaks of a
    // spectrum of many points (a position an isotope off may land nearer the tops than the right
    // one), and its range is laid out around the window's apex, which need not be a peak of
    // this cluster (an overlapping cluster of another charge), so the cluster's own position may
    // lie just outside it. Reported there, the cluster's subtraction leaves its other end
    // standing, which is reported again on the far side of the truth.
    ChargeFit refitAround(double m, int z, const ChargeFit& found) const {
        constexpr int kIsotopesEachSide = 3;
        const double sp = kIsotopeSpacing / z;
        const double from = m - kIsotopesEachSide * sp;
        const double step = std::min(0.01, QuarterPointMz(signal, from));
        const ChargeFit out = fitOver(from, m + (kIsotopesEachSide + 0.5) * sp, z, found, true, step);
        if (!(out.fom > found.fom))
            return found;
        // Only another isotope of the same peaks replaces the position found: within the same
        // isotope the finer positions trade a point or two of position for height on wide peaks,
        // and a position more than a few points off a whole number of spacings stands on the
        // peaks of another cluster (the peaks of a 3+ cluster among the isotopes of a 1+ one fit
        // as a 1+ cluster of their own; reported, its subtraction removes the 3+ cluster).
        const double moved = (out.mz - out.mostAbundant * sp) - m;
        const double isotopes = std::round(moved / sp);
        const double tolerance = std::min(sp / 4, 3 * 4 * std::fabs(QuarterPointMz(signal, m)));
        if (isotopes == 0 || std::fabs(moved - isotopes * sp) > tolerance)
            return found;
        return out;
    }
};

} // namespace

std::string ReliabilityLine(double rl) {
    if (100 * rl > 99)
        return "RL value: 99%+";
    return "RL value: " + text::formatFixed(100 * rl, 6) + "%";
}

ClusterTextBlock ClusterTexts(const ThrashClusterRecord& r) {
    ClusterTextBlock b;
    b.assignment = "Assignment: " + (r.assignmentCell.empty() ? std::string("N/A") : r.assignmentCell);
    b.theoreticalMassValue = r.hasTheoreticalMass ? text::formatFixed(r.theoreticalMass, 6) : "N/A";
    b.theoreticalMassLine = "Theoretical mass: " + b.theoreticalMassValue;
    b.massError = "Mass error: " + (r.massDiffCell.empty() ? std::string("N/A") : r.massDiffCell);
    b.charge = "Charge: " + std::to_string(r.charge);
    b.monoMz = "Monoisotopic M/Z: " + text::formatFixed(r.monoisotopicMz, 6);
    b.abundantMz = "Most abundant M/Z: " + text::formatFixed(r.abundantMz, 6);
    b.monoMass = "Monoisotopic mass: " + text::formatFixed(r.monoMass, 6);
    b.abundantMass = "Most abundant mass: " + text::formatFixed(r.abundantMass, 6) + " - " +
                     std::to_string(r.abundantIndex);
    b.reliability = ReliabilityLine(r.reliability);
    return b;
}

ClusterTextBlock ChargeNotDeterminedTexts() {
    ClusterTextBlock b;
    b.assignment = "Assignment: N/A";
    b.theoreticalMassValue = "N/A";
    b.theoreticalMassLine = "Theoretical mass: N/A";
    b.massError = "Mass error: N/A";
    b.charge = "charge not determined";
    b.monoMz = "Monoisotopic M/Z: N/A";
    b.abundantMz = "Most abundant M/Z: N/A";
    b.monoMass = "Monoisotopic mass: N/A";
    b.abundantMass = "Most abundant mass: N/A";
    b.reliability = "RL value: N/A";
    return b;
}

ThrashRunOutcome RunThrash(const SpectrumRecord& record, const AveragineTable& table,
                           const ClusterModelSettings& settings, const ThrashParameters& input,
                           std::vector<ThrashClusterRecord>& clusters, int capacity,
                           const ThrashRunHooks& hooks, ThrashRunMode mode) {
    ThrashRunOutcome outcome;
    ThrashParameters params = input;
    if (params.minFit <= 0.5)
        params.minFit = 0.5;
    const int count = static_cast<int>(
        std::min<std::size_t>(record.data.size(), static_cast<std::size_t>(std::max(0, record.point_count))));
    if (count <= 0)
        return outcome;
    std::vector<float> working(record.data.begin(), record.data.begin() + count);
    RunContext ctx{record,
                   table,
                   settings,
                   params,
                   record.data.data(),
                   working,
                   count,
                   ClusterSignal(record, working.data(), count),
                   {}};
    const ClusterAxis& ax = ctx.signal.axis;
    const bool literal = mode == ThrashRunMode::Literal;
    ctx.skipKnown = !literal;

    // The profile pass zeroes working values below noise x Profile; it is idempotent for one
    // limit, so the fast form repeats it over the whole array only when the limit changes and
    // otherwise only over the segments a subtraction has touched (the literal form repeats it
    // over everything at every window: the same values).
    // What the fast form needs to know whether a rejected window would be rejected again.
    struct Rejection {
        double noise, width;
        long long epoch;
        long long subtractions; // subtractions made before it
        PointSpan span;         // points it may read
    };
    std::unordered_map<long long, Rejection> rejected;
    std::vector<PointSpan> subtractions;
    long long profileEpoch = 0;
    const auto TouchedSince = [&](long long from, const PointSpan& span) {
        for (std::size_t i = static_cast<std::size_t>(from); i < subtractions.size(); ++i) {
            if (subtractions[i].last >= span.first && subtractions[i].first <= span.last)
                return true;
        }
        return false;
    };
    float appliedLimit = -1;
    // The fast form keeps, per block of the working copy, its smallest non-zero value: a pass
    // touches only the blocks holding a value it would zero (the same values as a pass over
    // everything), and a subtraction refreshes the blocks it changed.
    constexpr std::size_t kProfileBlock = 4096;
    const std::size_t blocks = (static_cast<std::size_t>(count) + kProfileBlock - 1) / kProfileBlock;
    std::vector<float> blockMin(blocks);
    const auto refreshBlock = [&](std::size_t b) {
        float m = std::numeric_limits<float>::infinity();
        const std::size_t end = std::min(static_cast<std::size_t>(count), (b + 1) * kProfileBlock);
        for (std::size_t i = b * kProfileBlock; i < end; ++i) {
            if (working[i] != 0 && working[i] < m)
                m = working[i];
        }
        blockMin[b] = m;
    };
    if (!literal)
        passes::runTasks(static_cast<int>(blocks), [&](int b) { refreshBlock(static_cast<std::size_t>(b)); });
    const auto profilePass = [&](double noise) {
        const float limit = static_cast<float>(noise * params.profile);
        float* w = working.data();
        if (literal) {
            passes::forBlocks(0, static_cast<std::size_t>(count), [&](std::size_t b, std::size_t e) {
                for (std::size_t i = b; i < e; ++i) {
                    if (w[i] < limit)
                        w[i] = 0;
                }
            });
        } else {
            for (std::size_t b = 0; b < blocks; ++b) {
                if (!(blockMin[b] < limit))
                    continue;
                const std::size_t end = std::min(static_cast<std::size_t>(count), (b + 1) * kProfileBlock);
                for (std::size_t i = b * kProfileBlock; i < end; ++i) {
                    if (w[i] < limit)
                        w[i] = 0;
                }
                refreshBlock(b);
            }
        }
        if (limit != appliedLimit)
            ++profileEpoch;
        appliedLimit = limit;
    };

    std::vector<AcceptedCluster> accepted;
    double start = params.beginMz;
    int found = 0;
    while (start <= params.endMz && found <= kThrashCapacity - 1) {
        if (static_cast<int>(clusters.size()) >= capacity) {
            outcome.capReached = true;
            break;
        }
        if (hooks.stopRequested && hooks.stopRequested()) {
            outcome.stopped = true;
            break;
        }
        bool recomputed = false;
        const double noise =
            CalculateThrashNoise(start, ctx.noise, record, ctx.samples, working.data(), count, recomputed);
        if (ctx.noise.estimated)
            profilePass(noise);
        const double twoWidth = 2 * ctx.noise.noiseWidth;

        // Window [start, start + 1]: its largest working value.
        long long t = 0;
        long long wFirst = PointTrunc(ax.toPoint(start + 1)), wLast = PointTrunc(ax.toPoint(start)) - 1;
        double M = ctx.maxAt(working.data(), wFirst, wLast, t);
        if ((M - noise) / twoWidth < params.peakLevel || !(wLast >= wFirst)) {
            start += 1;
            continue;
        }
        double H = ax.toMz(static_cast<double>(t));
        if (H - start > 0.5) {
            wFirst = PointTrunc(ax.toPoint(start + 1.5));
            wLast = PointTrunc(ax.toPoint(start + 0.5)) - 1;
            M = ctx.maxAt(working.data(), wFirst, wLast, t);
            H = ax.toMz(static_cast<double>(t));
        }
        // Residual test: signal already explained by subtracted clusters.
        long long unused = 0;
        const double sampleMax = ctx.maxAt(ctx.samples, wFirst, wLast, unused);
        if ((sampleMax - noise) / (M - noise) >= 20) {
            start += 1;
            continue;
        }

        // A window examined before and rejected is rejected again when nothing it reads has
        // changed since: the same noise state and no subtraction or profile pass over its span.
        const long long key = std::llround(start - params.beginMz);
        if (!literal) {
            const auto m = rejected.find(key);
            if (m != rejected.end() && m->second.noise == ctx.noise.noise &&
                m->second.width == ctx.noise.noiseWidth && m->second.epoch == profileEpoch &&
                !TouchedSince(m->second.subtractions, m->second.span)) {
                start += 1;
                continue;
            }
        }
        double readLow = std::min(start, H - 0.6), readHigh = std::max(start + 1.5, H + 0.6);
        const auto noteRead = [&](const ChargeFit& f) {
            readLow = std::min(readLow, f.readLow);
            readHigh = std::max(readHigh, f.readHigh);
        };
        const auto remember = [&] {
            if (literal)
                return;
            // Points of the span with a margin for the fits' linear point maps.
            long long a = PointTrunc(ax.toPoint(readHigh)), b = PointTrunc(ax.toPoint(readLow));
            if (a > b)
                std::swap(a, b);
            const long long margin = (b - a) / 20 + 16;
            rejected[key] = {ctx.noise.noise, ctx.noise.noiseWidth, profileEpoch,
                             static_cast<long long>(subtractions.size()), PointSpan{a - margin, b + margin}};
        };

        const ChargeScores scores = combo_cd(static_cast<float>(H - 0.6), static_cast<float>(H + 0.6),
                                             ctx.signal, true, settings.max_charge);
        const int z0 = scores.charge == 0 ? 1 : scores.charge;
        const ChargeFit first = ctx.fitCharge(H, z0, true);
        noteRead(first);

        int endC = params.endCharge;
        if (params.maximumMass > 0 && endC * (start - kProtonMass) > params.maximumMass)
            endC = static_cast<int>(std::floor(params.maximumMass / start));
        const int charges = std::max(0, endC - params.beginCharge + 1);
        std::vector<ChargeFit> scan;
        const bool firstReliable = convert_FOM_to_RL(first.fom, z0) >= 0.9;
        if (!firstReliable || literal) {
            if (literal) {
                scan.resize(static_cast<std::size_t>(charges));
                for (int i = 0; i < charges; ++i)
                    scan[static_cast<std::size_t>(i)] = ctx.fitCharge(H, params.beginCharge + i, false);
            } else {
                // The first charge's fit is the same computation: the fast form takes it over.
                scan = ctx.fitCharges(H, params.beginCharge, charges, z0, first);
            }
        }

        double X = first.mz, fom = first.fom;
        int z = z0, g = first.mostAbundant;
        if (!firstReliable && charges > 0) {
            int best = 0;
            for (int i = 1; i < charges; ++i) {
                if (scan[static_cast<std::size_t>(i)].fom > scan[static_cast<std::size_t>(best)].fom)
                    best = i;
            }
            if (best == 0 && params.beginCharge == 1 && endC > 1) {
                int other = 1;
                for (int i = 2; i < charges; ++i) {
                    if (scan[static_cast<std::size_t>(i)].fom > scan[static_cast<std::size_t>(other)].fom)
                        other = i;
                }
                if (other < charges && convert_FOM_to_RL(scan[static_cast<std::size_t>(other)].fom,
                                                         params.beginCharge + other) > params.minFit)
                    best = other;
            }
            X = scan[static_cast<std::size_t>(best)].mz;
            fom = scan[static_cast<std::size_t>(best)].fom;
            g = scan[static_cast<std::size_t>(best)].mostAbundant;
            z = params.beginCharge + best;
            if ((z0 < params.beginCharge || z0 > endC) && first.fom > fom) {
                X = first.mz;
                fom = first.fom;
                g = first.mostAbundant;
                z = z0;
            }
        }

        // The charge scores place a high charge only to within a charge or two (their grid of
        // autocorrelation lags is a few charges apart above 50, and a window of 1.2 m/z resolves
        // a charge in about 0.8), and a cluster one charge off still passes the fit where its
        // middle peaks meet the data. Where the data resolve the isotopes of the next charge
        // (three points or more per spacing), the neighbouring charges are fitted too and the
        // best fit is walked to.
        bool beyondCharges = false;
        if (charges > 0 || firstReliable) {
            const int upper = std::max({endC, settings.max_charge, z0});
            const double mzPerPoint =
                std::fabs(ax.toMz(static_cast<double>(t)) - ax.toMz(static_cast<double>(t + 1)));
            const auto resolved = [&](int c) {
                return mzPerPoint > 0 && kIsotopeSpacing / c >= 3 * mzPerPoint;
            };
            const auto fitOf = [&](int c) {
                const int i = c - params.beginCharge;
                if (i >= 0 && i < static_cast<int>(scan.size()))
                    return scan[static_cast<std::size_t>(i)];
                if (c == z0)
                    return first;
                return ctx.fitCharge(H, c, true);
            };
            for (const int dir : {+1, -1}) {
                bool moved = false;
                for (int c = z + dir; c >= 1 && c <= upper + 1 && resolved(std::max(c, z) + 1); c += dir) {
                    const ChargeFit f = fitOf(c);
                    noteRead(f);
                    if (!(f.fom > fom))
                        break;
                    if (c > upper) {
                        // The cluster fits better above the charges searched: its charge is
                        // not determined, and it is not reported at a charge too low.
                        beyondCharges = true;
                        break;
                    }
                    X = f.mz;
                    fom = f.fom;
                    g = f.mostAbundant;
                    z = c;
                    moved = true;
                }
                if (moved || beyondCharges)
                    break;
            }
        }
        // X is the point the fit credited to peak g of the distribution it slid, so the
        // monoisotopic peak lies g spacings below it. (Looking the index up again at X, as if X
        // were monoisotopic, takes a distribution heavier by g isotopes and, where two
        // neighbouring isotopes are nearly equal, names the other one: a mass 1 Da off.)
        if (beyondCharges || !(convert_FOM_to_RL(fom, z) > params.minFit)) {
            for (const ChargeFit& f : scan)
                noteRead(f);
            remember();
            start += 1;
            continue;
        }
        // A cluster whose most abundant peak stands among peaks closer than a third of its
        // spacing on both sides is the isotope peaks of a higher charge, which the fit at this
        // charge passes over (it reads the data only at its own peaks and in the middle third
        // between them): without it, each isotope peak of a charge state above the charges
        // scored is reported as a cluster of charge 1.
        if (ctx.finerSpacingAround(X, kIsotopeSpacing / z, noise)) {
            remember();
            start += 1;
            continue;
        }
        {
            ChargeFit chosen;
            chosen.fom = fom;
            chosen.mz = X;
            chosen.mostAbundant = g;
            const ChargeFit best = ctx.refitAround(X - g * kIsotopeSpacing / z, z, chosen);
            X = best.mz;
            fom = best.fom;
            g = best.mostAbundant;
        }
        // The height fitted beside an earlier cluster on the same peaks, when that moved the
        // cluster (0 otherwise).
        double jointHeight = 0;
        {
            const ChargeFit moved = ctx.jointWithEarlier(accepted, X, fom, g, z, jointHeight);
            X = moved.mz;
            fom = moved.fom;
            g = moved.mostAbundant;
        }
        double list[kDistributionSize];
        const int a = g;
        const double m = X - a * kIsotopeSpacing / z;
        const double rl = convert_FOM_to_RL(fom, z);

        ThrashClusterRecord r;
        r.charge = z;
        r.monoisotopicMz = m;
        r.abundantIndex = a;
        r.reliability = rl;
        r.abundantMz = X;
        r.monoMass = ctx.signal.neutralMass(m, z);
        r.abundantMass = ctx.signal.neutralMass(X, z);
        TheoreticalCluster cluster = calc_distrib(m, z, noise, ctx.signal, table, settings, kIsotopeSpacing);
        if (jointHeight > cluster.scale) {
            // Beside an earlier cluster on the same peaks, the height measured at the tallest
            // peaks is what that one's subtraction left of them: the cluster takes the height
            // fitted on its own peaks, so that its subtraction removes them to the noise rather
            // than leave their lower part to be fitted again an isotope or two lower.
            double q[kDistributionSize];
            distrib_calculation(m, z, q, DISTRIB_COUNT, table, settings, ctx.signal.polarity);
            cluster.scale = jointHeight;
            for (int j = 0; j < cluster.pointCount; ++j)
                cluster.pairs[static_cast<std::size_t>(j)].abundance = q[j] * jointHeight + noise;
        }
        r.theoryPairs = cluster.pairs;
        r.pointCount = cluster.pointCount;
        r.reliabilityText = ReliabilityLine(rl);
        r.peakNumber = found + 1;
        clusters.push_back(r);
        ++found;
        if (hooks.clusterFound)
            hooks.clusterFound(clusters.back(), found, ctx.signal);

        const int n = static_cast<int>(
            distrib_calculation(m, z, list, DISTRIB_COUNT, table, settings, ctx.signal.polarity));
        // What the subtraction takes away, kept for the joint fit of a later cluster of the same
        // charge on the same peaks.
        AcceptedCluster kept;
        kept.monoMz = m;
        kept.charge = z;
        std::copy(list, list + kDistributionSize, kept.theory.begin());
        std::vector<float> before;
        long long beforeFirst = 0;
        {
            const double sp = kIsotopeSpacing / z;
            long long lo = PointTrunc(ax.toPoint(m + (n + 3) * sp)), hi = PointTrunc(ax.toPoint(m - 3 * sp));
            if (lo > hi)
                std::swap(lo, hi);
            beforeFirst = std::max(0LL, lo);
            hi = std::min(static_cast<long long>(count) - 1, hi);
            if (hi >= beforeFirst)
                before.assign(working.begin() + beforeFirst, working.begin() + hi + 1);
        }
        PointSpan touched;
        const int changed = SubtractMatchedPeaks(working, ctx.signal, m, z, cluster.pairs, n, noise,
                                                 params.peakLevel, ctx.noise.noiseWidth, &touched);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const long long p = beforeFirst + static_cast<long long>(i);
            if (before[i] != working[static_cast<std::size_t>(p)])
                kept.removed.emplace_back(p, before[i] - working[static_cast<std::size_t>(p)]);
        }
        accepted.push_back(std::move(kept));
        if (touched.first >= 0)
            subtractions.push_back(touched);
        if (touched.first >= 0 && !literal) {
            for (std::size_t b = static_cast<std::size_t>(touched.first) / kProfileBlock;
                 b <= static_cast<std::size_t>(touched.last) / kProfileBlock; ++b)
                refreshBlock(b);
        }
        // The region is searched again without the cluster. When the subtraction changed
        // nothing (the cluster's theoretical peaks all at or below the noise), searching the
        // same data again would accept the same cluster again, up to the run's cap: move on.
        if (changed > 0) {
            start = std::max(params.beginMz, start - 3);
        } else {
            start += 1;
        }
    }
    outcome.found = found;
    if (found >= kThrashCapacity)
        outcome.capReached = true;
    return outcome;
}
