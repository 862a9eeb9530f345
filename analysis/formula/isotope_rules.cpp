/*
 * Confirms a series' formula through its isotope peaks. Members are walked in falling abundance,
 * and each member's S/N is computed from the noise callback. An isotopologue pattern cut at kLimit
 * / S/N then decides whether a 13C, 2x13C, 34S or 34S+13C partner should show. Find looks for that
 * partner at a fixed mass shift inside a ppm window. AssignIsotope gives the partner the member's
 * formula with the heavy atoms moved into user elements 1 and 2, and marks the partner's series
 * rank with hits -1. The flags written onto the peaks stay on the shared Kendrick arrays.
 */
#include "analysis/formula/isotope_rules.h"

#include "analysis/formula/batch_search.h"
#include "analysis/formula/element_masses.h"
#include "analysis/formula/isotopologues.h"
#include "analysis/formula/series_spreading.h"

#include <algorithm>
#include <cmath>

namespace {

// Zero, negative or non-finite S/N means no isotope is expected; an S/N that could not be computed
// stays 0.
bool Visible(double sn) { return std::isfinite(sn) && sn > 0; }

// Kept isotopologues of one element record above limit / sn.
int Kept(int carbon, int sulfur, double sn, double limit) {
    // One record only (the other count is 0), cut at limit / sn. For example, C20 has 0.801 with
    // no 13C and 0.178 with one, so S/N 30 (cut-off 0.1) keeps two compositions and S/N 10
    // (cut-off 0.3) keeps one.
    IsotopeArray array;
    BuildIsotopes(1, carbon, 0, sulfur, array);
    CalculateIsotope(array, 1, limit / sn);
    const int kept = array[0].kept;
    KillIsoArray(array, 1);
    return kept;
}

int Find(const KendrickPeak& peak, const std::vector<KendrickPeak>& peaks, double ppm, double shift, int& index,
         double& mz, const KendrickMzOrder* order) {
    // The window scales with the target: 1 ppm at 300 gives 0.0003. On a hit, `mz` becomes the
    // predicted position, not the found peak's m/z.
    double target = peak.mz + shift;
    const double window = ppm / 1000000.0 * target;
    std::vector<int> list;
    const int n = order != nullptr ? LocateKendrickMass(target, peaks, *order, window, list, index, peak.abundance)
                                   : LocateKendrickMass(target, peaks, window, list, index, peak.abundance);
    if (n > 0) {
        mz = target;
    }
    return n;
}

struct Member {
    int index = 0;
    double abundance = 0;
    int flag = 0; // 13C check of the odd array: 1 passed, -1 failed
};

ElementCounts CountsOf(const KendrickPeak& p) { return p.counts.value_or(ElementCounts{}); }

constexpr double kLimit = 3.0; // noise widths an isotope peak must stand above

using FindIsotope = int (*)(const KendrickPeak&, const std::vector<KendrickPeak>&, double, const IsotopeMasses&,
                            int&, double&, const KendrickMzOrder*);

// One isotope rule beyond 13C: which flag it sets, whether the walk needs sulfur, whether the
// partner lies in the other array, the isotopes it exchanges, the check and the search.
struct IsotopeRule {
    int32_t KendrickPeak::*flag;
    bool needsSulfur;
    bool otherArray;
    int n13c, n34s;
    bool (*expected)(const KendrickPeak&);
    FindIsotope find;
};

} // namespace

std::optional<double> CalculateSN(const KendrickPeak& peak, const NoiseAt& noiseAt) {
    // There is no S/N without a callback, without a noise window, or when the width is not
    // positive (zero, negative or NaN). Otherwise, abundance 1000, level 100 and width 30 give 30.
    if (!noiseAt) {
        return std::nullopt;
    }
    const std::optional<MemberNoise> noise = noiseAt(peak.mz);
    if (!noise || !(noise->width > 0)) {
        return std::nullopt;
    }
    return (peak.abundance - noise->level) / noise->width;
}

int check_c13_isotope(int n_carbon, double sn, double limit, double /*mz*/) {
    if (n_carbon < 1 || !Visible(sn)) {
        return 0;
    }
    // A positive result needs at least two kept compositions; kept 0 or 1 both give 0.
    return std::max(0, Kept(n_carbon, 0, sn, limit) - 1);
}

int check_2c13_isotope(int n_carbon, double sn, double limit, double /*mz*/) {
    if (n_carbon < 1 || !Visible(sn)) {
        return 0;
    }
    const int kept = Kept(n_carbon, 0, sn, limit);
    // Three kept compositions give 1; fewer give 0.
    return kept <= 1 ? 0 : kept - 2;
}

int check_s34_isotope(int n_sulfur, double sn, double limit, double /*mz*/) {
    if (n_sulfur < 1 || !Visible(sn)) {
        return 0;
    }
    return std::max(0, Kept(0, n_sulfur, sn, limit) - 1);
}

int check_s34_c13_isotope(int n_sulfur, int n_carbon, double sn, double limit, double /*mz*/) {
    if (n_sulfur < 1 || n_carbon < 1 || !Visible(sn)) {
        return 0;
    }
    const double cutoff = limit / sn;
    IsotopeArray array;
    BuildIsotopes(2, n_carbon, 0, n_sulfur, array);
    CalculateIsotope(array, 2, cutoff);
    // The records are carbon then sulfur, so this is the single-atom abundance of 13C times that
    // of 34S (0.011 × 0.0422 ≈ 0.000464), whatever the atom counts. With limit 3 it passes only
    // above an S/N near 6470.
    const double pair = array[0].isotope_list[1].abundance * array[1].isotope_list[2].abundance;
    const int result = array[0].kept >= 1 && pair > cutoff ? 1 : 0;
    KillIsoArray(array, 2);
    return result;
}

int find_c13_isotope(const KendrickPeak& peak, const std::vector<KendrickPeak>& peaks, double ppm,
                     const IsotopeMasses& m, int& index, double& mz, const KendrickMzOrder* order) {
    // One 12C (exactly 12) is replaced by a 13C of the user-1 mass.
    return Find(peak, peaks, ppm, -12 + m.c13, index, mz, order);
}
int find_2c13_isotope(const KendrickPeak& peak, const std::vector<KendrickPeak>& peaks, double ppm,
                      const IsotopeMasses& m, int& index, double& mz, const KendrickMzOrder* order) {
    return Find(peak, peaks, ppm, -2 * 12 + 2 * m.c13, index, mz, order);
}
int find_s34_isotope(const KendrickPeak& peak, const std::vector<KendrickPeak>& peaks, double ppm,
                     const IsotopeMasses& m, int& index, double& mz, const KendrickMzOrder* order) {
    return Find(peak, peaks, ppm, -kMassOfS + m.s34, index, mz, order);
}
int find_s34_c13_isotope(const KendrickPeak& peak, const std::vector<KendrickPeak>& peaks, double ppm,
                         const IsotopeMasses& m, int& index, double& mz, const KendrickMzOrder* order) {
    return Find(peak, peaks, ppm, -kMassOfS + m.s34 - 12 + m.c13, index, mz, order);
}

namespace {

// Shared by the 13C and the other isotope assignments; returns the rank marked or -1.
int AssignIsotope(FormulaWorkspace& ws, const FormulaSettings& settings, bool mono_odd, int mono_index,
                  bool iso_odd, int iso_index, double iso_mz, double ppm, bool positive, int n_13c, int n_34s,
                  int code, double score, bool markC13) {
    const KendrickPeak& mono = ws.arrays.array(mono_odd)[static_cast<std::size_t>(mono_index)];
    ElementCounts c = CountsOf(mono);
    // Each 13C moves one count from carbon to user 1, and each 34S one count from sulfur to user
    // 2. For example, C20 S1 with one of each becomes C19 S0 with user 1 and user 2 at 1.
    c[kCarbon] -= n_13c;
    c[kSulfur] -= n_34s;
    c[kUser1] += n_13c;
    c[kUser2] += n_34s;
    FormulaCandidate candidate = CandidateFromCounts(c, settings);
    for (std::size_t k = 0; k < 6; ++k) {
        // Only the two isotope user elements stay enabled, and every range is pinned to its best
        // count so the candidate holds exactly this formula.
        candidate.user[k].enabled = k < 2 ? 1 : 0;
    }
    for (ElementRange& e : candidate.element) {
        e.max = e.min = e.count = e.best;
    }
    for (UserElement& u : candidate.user) {
        u.max = u.min = u.count = u.best;
    }
    // The mass is the predicted isotope position from Find; the DBE is the monoisotopic peak's.
    candidate.calc_mass = candidate.best_mass = iso_mz;
    candidate.dbe = mono.dbe;
    candidate.best_score = candidate.score = 100.0;
    const SpreadContext context{settings.userMasses(), !settings.ignoreOverLimit, &ws.console};
    if (assign_single_hit(ws.arrays, iso_index, candidate, iso_odd, score, code, ppm, positive, -1, context) < 0) {
        return -1; // the isotope formula itself holds a negative count
    }
    if (markC13) {
        // -99 differs from the 1 and -1 that the 13C check writes.
        ws.arrays.array(iso_odd)[static_cast<std::size_t>(iso_index)].iso_c13 = -99;
    }
    for (std::size_t r = 0; r < ws.ranks.size(); ++r) {
        SeriesRank& rank = ws.ranks[r];
        // The first rank of the isotope's parity whose index range holds the isotope peak gets
        // hits -1. A rank not found and a failed assignment both return -1.
        if ((rank.odd != 0) == iso_odd && rank.first <= iso_index && iso_index <= rank.last) {
            rank.hits = -1;
            return static_cast<int>(r);
        }
    }
    return -1;
}

} // namespace

int assign_c13_isotope(FormulaWorkspace& ws, const FormulaSettings& settings, bool iso_odd, int mono_index,
                       int iso_index, double iso_mz, double ppm, bool positive, int found) {
    // The monoisotopic peak sits in the other array; several candidates (found > 1) give code 400,
    // one gives 200.
    return AssignIsotope(ws, settings, !iso_odd, mono_index, iso_odd, iso_index, iso_mz, ppm, positive, 1, 0,
                         found > 1 ? 400 : 200, 101.0, true);
}

int assign_xxx_isotope(FormulaWorkspace& ws, const FormulaSettings& settings, bool mono_odd, int mono_index,
                       bool iso_odd, int iso_index, double iso_mz, double ppm, bool positive, int n_13c, int n_34s,
                       int found) {
    // These are the same codes as for 13C, since found < 2 equals found <= 1, but with score 102.
    return AssignIsotope(ws, settings, mono_odd, mono_index, iso_odd, iso_index, iso_mz, ppm, positive, n_13c, n_34s,
                         found < 2 ? 200 : 400, 102.0, false);
}

void isotope_rules_single(FormulaWorkspace& ws, const FormulaSettings& settings, double ppm, bool positive,
                          int rank_position, const KendrickMzOrders* orders) {
    const SeriesRank rank = ws.ranks[static_cast<std::size_t>(rank_position)];
    const bool odd = rank.odd != 0;
    std::vector<KendrickPeak>& own = ws.arrays.array(odd);
    std::vector<KendrickPeak>& other = ws.arrays.array(!odd);
    // User elements 1 and 2 carry the 13C and 34S masses, the same slots AssignIsotope moves the
    // heavy atoms into.
    const IsotopeMasses masses{settings.user[0].mass, settings.user[1].mass};
    const KendrickMzOrder* ownOrder = orders != nullptr ? &orders->of(odd) : nullptr;
    const KendrickMzOrder* otherOrder = orders != nullptr ? &orders->of(!odd) : nullptr;

    std::vector<Member> members;
    for (int i = rank.first; i <= rank.last; ++i) {
        members.push_back({i, own[static_cast<std::size_t>(i)].abundance, 0});
    }
    // Most abundant first.
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return a.abundance > b.abundance; });
    for (const Member& m : members) {
        KendrickPeak& p = own[static_cast<std::size_t>(m.index)];
        // Only an S/N still at 0 is computed; without noise it stays 0 and every check below
        // returns 0.
        if (p.sn == 0) {
            if (const std::optional<double> sn = CalculateSN(p, ws.noiseAt)) {
                p.sn = static_cast<float>(*sn);
            }
        }
    }
    auto peak = [&](const Member& m) -> KendrickPeak& { return own[static_cast<std::size_t>(m.index)]; };
    int index = 0;
    double mz = 0;

    // 13C: only a series of the odd array looks for its partners (in the even array).
    if (odd) {
        // Flags follow the abundance order and stop at the first failure: that member gets -1, and
        // every less abundant one keeps 0.
        for (Member& m : members) {
            KendrickPeak& p = peak(m);
            const bool pass = check_c13_isotope(CountsOf(p)[kCarbon], p.sn, kLimit, p.mz) > 0;
            m.flag = pass ? 1 : -1;
            p.iso_c13 = m.flag;
            if (!pass) {
                break;
            }
        }
        for (const Member& m : members) {
            // Flagged members are searched, the failed one included; the first hit is assigned
            // into the even array and ends the 13C search.
            if (m.flag == 0) {
                continue;
            }
            const int n = find_c13_isotope(peak(m), other, ppm, masses, index, mz, otherOrder);
            if (n > 0) {
                assign_c13_isotope(ws, settings, !odd, m.index, index, mz, ppm, positive, n);
                break;
            }
        }
    } else {
        // Even series only mark passing members; no 13C search starts from them.
        for (const Member& m : members) {
            KendrickPeak& p = peak(m);
            if (check_c13_isotope(CountsOf(p)[kCarbon], p.sn, kLimit, p.mz) > 0) {
                p.iso_c13 = 1;
            }
        }
    }
    // 2 x 13C and 34S in the same array, 34S + 13C in the other one.
    static const IsotopeRule rules[] = {
        {&KendrickPeak::iso_2c13, false, false, 2, 0,
         [](const KendrickPeak& p) { return check_2c13_isotope(CountsOf(p)[kCarbon], p.sn, kLimit, p.mz) > 0; },
         find_2c13_isotope},
        {&KendrickPeak::iso_s34, true, false, 0, 1,
         [](const KendrickPeak& p) {
             const int s = CountsOf(p)[kSulfur];
             return s > 0 && check_s34_isotope(s, p.sn, kLimit, p.mz) > 0;
         },
         find_s34_isotope},
        {&KendrickPeak::iso_s34c13, true, true, 1, 1,
         [](const KendrickPeak& p) {
             const ElementCounts c = CountsOf(p);
             return c[kSulfur] > 0 && check_s34_c13_isotope(c[kSulfur], c[kCarbon], p.sn, kLimit, p.mz) > 0;
         },
         find_s34_c13_isotope},
    };
    // Flags are only ever set to 1, never cleared, so a flag left by an earlier call also counts.
    for (const IsotopeRule& rule : rules) {
        for (const Member& m : members) {
            if (rule.expected(peak(m))) {
                peak(m).*rule.flag = 1;
            }
        }
        // From the most abundant member down, while the isotope is expected.
        for (const Member& m : members) {
            // The walk ends at the first member without sulfur (for the sulfur rules) or with its
            // flag still 0; less abundant members are then not searched.
            if ((rule.needsSulfur && CountsOf(peak(m))[kSulfur] == 0) || peak(m).*rule.flag == 0) {
                break;
            }
            // 2x13C and 34S partners are sought in the same array and 34S+13C in the other, each
            // with that array's m/z order.
            const int n = rule.find(peak(m), rule.otherArray ? other : own, ppm, masses, index, mz,
                                    rule.otherArray ? otherOrder : ownOrder);
            if (n > 0) {
                assign_xxx_isotope(ws, settings, odd, m.index, rule.otherArray ? !odd : odd, index, mz, ppm, positive,
                                   rule.n13c, rule.n34s, n);
                break;
            }
        }
    }
}
