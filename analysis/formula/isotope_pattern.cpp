// The pattern of several elements in one call: the combinations of their isotopologues above
// the cut-off, summed per nominal offset in the very order the combination objects are summed
// (MergeMultElements, then CalculateResults), so every figure is the same to the last bit.
#include "analysis/formula/isotopologues.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// Scratch kept per thread: a pattern is asked for peak after peak.
struct PatternScratch {
    std::vector<double> probability, mass, maximum;
    std::vector<int> offset;
    std::vector<std::size_t> index, order, sorted, starts;
};

PatternScratch& Scratch() {
    thread_local PatternScratch scratch;
    return scratch;
}

// The combinations of the first `used` records in the odometer's order (the last record turning
// fastest), each summed as SumResults sums it: offset, mass and probability taken record by
// record from 0, 0 and 1. The ones whose probability is not below the cut-off are written with
// their odometer index. A branch is left out when even the largest probability of every record
// still to come cannot lift its probability to the cut-off: rounding is monotonic, so that bound
// is not below any probability in the branch.
class Combiner {
public:
    Combiner(const IsotopeArray& records, int used, double cutoff, PatternScratch& out)
        : records_(records), used_(used), cutoff_(cutoff), out_(out) {
        out_.maximum.assign(static_cast<std::size_t>(used), 0.0);
        for (int i = 0; i < used; ++i) {
            for (const IsotopologueNode& node : records[static_cast<std::size_t>(i)].result_list) {
                if (!(node.probability >= 0)) {
                    bounded_ = false; // a negative or undefined value: no bound holds
                }
                out_.maximum[static_cast<std::size_t>(i)] =
                    std::max(out_.maximum[static_cast<std::size_t>(i)], node.probability);
            }
        }
    }

    void Visit(int level, std::size_t base, int offset, double mass, double probability) {
        const std::vector<IsotopologueNode>& list = records_[static_cast<std::size_t>(level)].result_list;
        const std::size_t size = list.size();
        if (level == used_ - 1) {
            for (std::size_t i = 0; i < size; ++i) {
                const IsotopologueNode& part = list[i];
                const double p = probability * part.probability;
                if (!(p < cutoff_)) {
                    out_.index.push_back(base * size + i);
                    out_.offset.push_back(offset + part.offset);
                    out_.mass.push_back(mass + part.mass);
                    out_.probability.push_back(p);
                }
            }
            return;
        }
        for (std::size_t i = 0; i < size; ++i) {
            const IsotopologueNode& part = list[i];
            const double p = probability * part.probability;
            if (bounded_) {
                double bound = p;
                for (int l = level + 1; l < used_; ++l) {
                    bound *= out_.maximum[static_cast<std::size_t>(l)];
                }
                if (bound < cutoff_) {
                    continue;
                }
            }
            Visit(level + 1, base * size + i, offset + part.offset, mass + part.mass, p);
        }
    }

private:
    const IsotopeArray& records_;
    int used_;
    double cutoff_;
    PatternScratch& out_;
    bool bounded_ = true;
};

} // namespace

int CalculatePattern(const IsotopeArray& records, int n, double cutoff,
                     std::vector<FinalIsotopePeak>& final) {
    final.clear();
    const int used = std::min(n, static_cast<int>(records.size()));
    std::size_t product = used > 0 ? 1 : 0;
    for (int i = 0; i < used; ++i) {
        product *= records[static_cast<std::size_t>(i)].result_list.size();
    }
    if (product == 0) {
        return 0;
    }
    PatternScratch& s = Scratch();
    s.index.clear();
    s.offset.clear();
    s.mass.clear();
    s.probability.clear();
    Combiner(records, used, cutoff, s).Visit(0, 0, 0, 0.0, 1.0);
    // CullResults moves the last combination into each gap it leaves, so the kept ones come out
    // as: at each position below the number kept, the one there when it is kept, else the next
    // kept one from the back (odometer index at or above the number kept, highest first).
    const std::size_t kept = s.index.size();
    s.order.resize(kept);
    std::size_t front = 0, back = kept;
    for (std::size_t t = 0; t < kept; ++t) {
        s.order[t] = front < kept && s.index[front] == t ? front++ : --back;
    }
    if (kept == 0) {
        return 0;
    }
    // Then in the stable order of offsets (SortResults): counted into buckets when the offsets
    // span a short range.
    const auto [low, high] = std::minmax_element(s.offset.begin(), s.offset.end());
    const long long span = static_cast<long long>(*high) - *low + 1;
    if (span <= 4096) {
        s.starts.assign(static_cast<std::size_t>(span) + 1, 0);
        for (const std::size_t c : s.order) {
            ++s.starts[static_cast<std::size_t>(s.offset[c] - *low) + 1];
        }
        for (std::size_t b = 1; b < s.starts.size(); ++b) {
            s.starts[b] += s.starts[b - 1];
        }
        s.sorted.resize(kept);
        for (const std::size_t c : s.order) {
            s.sorted[s.starts[static_cast<std::size_t>(s.offset[c] - *low)]++] = c;
        }
        s.order.swap(s.sorted);
    } else {
        std::stable_sort(s.order.begin(), s.order.end(),
                         [&](std::size_t a, std::size_t b) { return s.offset[a] < s.offset[b]; });
    }
    // Summed per offset as CreateFinalList sums them.
    for (const std::size_t c : s.order) {
        const double p = s.probability[c], m = s.mass[c];
        if (final.empty() || final.back().offset != s.offset[c]) {
            FinalIsotopePeak f;
            f.offset = s.offset[c];
            f.lowest_mass = f.highest_mass = m;
            final.push_back(f);
        }
        FinalIsotopePeak& f = final.back();
        f.probability += p;
        f.mass += p * m;
        f.combinations += 1;
        f.lowest_mass = std::min(f.lowest_mass, m);
        f.highest_mass = std::max(f.highest_mass, m);
    }
    for (FinalIsotopePeak& f : final) {
        f.mass = f.probability > 0 ? f.mass / f.probability : f.lowest_mass;
    }
    return static_cast<int>(final.size());
}
