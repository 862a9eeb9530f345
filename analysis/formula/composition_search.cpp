/*
 * Lists every formula whose m/z lies within tolerance of a measured m/z and scores it.
 * ResolveSearch turns the settings for one m/z into per-slot masses, minima and maxima, and
 * derives any missing maxima from the mass. EnumerateInTolerance walks the heteroatom and
 * user-element counts, solves which carbon counts can fit, lets HydrogenFor fix the hydrogen, and
 * then reorders the results to the plain search order. EvaluateCandidates adds DBE, ppm error,
 * score and acceptance, and applies the iteration limit. SearchCompositions chains these three
 * steps, and CheckSearchInput must pass first.
 */
#include "analysis/formula/composition_search.h"

#include "analysis/formula/element_masses.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Doubles to int counts without overflow for absurd derived limits.
int ToCount(double v) {
    // NaN fails this comparison too, so it maps to the lower bound like any value at or below
    // -1e8. Larger values are clamped to 1e8 and truncated toward zero, so 25.9 gives 25.
    if (!(v > -1e8)) {
        return -100000000;
    }
    return static_cast<int>(std::trunc(std::min(v, 1e8)));
}

// Any slot other than C, H, N, O and S falls through to phosphorus, so callers pass only these
// six.
const ElementLimit& Limit(const FormulaSettings& s, int slot) {
    switch (slot) {
    case kCarbon:
        return s.c;
    case kHydrogen:
        return s.h;
    case kNitrogen:
        return s.n;
    case kOxygen:
        return s.o;
    case kSulfur:
        return s.s;
    default:
        return s.p;
    }
}

// Mass without hydrogen, the ion-mode offset included.
double MassWithoutHydrogen(const ResolvedSearch& r, const ElementCounts& c) {
    // Sums carbon and every slot from kNitrogen to 11, each count times its resolved mass.
    // Disabled user elements add nothing because their counts stay at 0.
    double m = c[kCarbon] * r.mass[kCarbon];
    for (int slot = kNitrogen; slot < 12; ++slot) {
        m += c[static_cast<std::size_t>(slot)] * r.mass[static_cast<std::size_t>(slot)];
    }
    return m + r.massOffset;
}

// At most one enabled user element with a non-zero count ("Only 1 isotope per structure"):
// true when the loop of user level `slot` must end.
bool SecondUserElement(const ResolvedSearch& r, const ElementCounts& c, int slot) {
    const std::size_t k = static_cast<std::size_t>(slot - kUser1);
    // The first user element, a disabled one, or a zero count never ends the loop. Only earlier
    // user elements are compared, so each pair is checked once, by the later element.
    if (!r.onlyOneUser || k == 0 || !r.enabled[k] || c[static_cast<std::size_t>(slot)] == 0) {
        return false;
    }
    for (std::size_t j = 0; j < k; ++j) {
        if (r.enabled[j] && c[kUser1 + j] != 0) {
            return true;
        }
    }
    return false;
}

// Shared state of both enumerations: c holds the counts of the levels entered so far, out receives
// every formula HydrogenFor accepts, and carbons is scratch space for SolveCarbon.
struct Enumerator {
    const ResolvedSearch& r;
    std::vector<FoundCandidate>& out;
    ElementCounts c{};
    // minimum mass of the levels from slot on (hetero levels only)
    std::array<double, 13> innerMin{};
    double hydrogenMin = 0;
    std::vector<int> carbons;

    Enumerator(const ResolvedSearch& rs, std::vector<FoundCandidate>& o) : r(rs), out(o) {
        hydrogenMin = r.min[kHydrogen] * r.mass[kHydrogen];
        // innerMin[i] is the sum of min times mass over slots i to 11, with innerMin[12] left at
        // 0. Added to the mass fixed so far, it gives the lightest formula still reachable, which
        // is what the pruning compares against.
        for (int slot = 11; slot >= kNitrogen; --slot) {
            const std::size_t i = static_cast<std::size_t>(slot);
            innerMin[i] = innerMin[i + 1] + r.min[i] * r.mass[i];
        }
    }

    // Works on a copy so the hydrogen that HydrogenFor writes never leaks into c. A formula with
    // no hydrogen count in tolerance is dropped.
    void Emit() {
        ElementCounts counts = c;
        double mass = 0;
        if (HydrogenFor(r, counts, mass)) {
            FoundCandidate f;
            f.counts = counts;
            f.mass = mass;
            out.push_back(f);
        }
    }

    // The plain form: carbon outermost, each level pruned by the mass of the formula with the
    // inner levels at their minima.
    void Plain() {
        // Carbon runs downward, and the test below uses continue rather than break because a
        // smaller carbon count may still fit.
        for (int cc = r.max[kCarbon]; cc >= r.min[kCarbon]; --cc) {
            c = ElementCounts{};
            c[kCarbon] = cc;
            const double partial = cc * r.mass[kCarbon] + innerMin[kNitrogen] + hydrogenMin + r.massOffset;
            if (partial - r.mz > r.tol) {
                continue;
            }
            PlainLevel(kNitrogen, cc * r.mass[kCarbon]);
        }
    }

    void PlainLevel(int slot, double outer) {
        const std::size_t i = static_cast<std::size_t>(slot);
        for (int n = r.min[i]; n <= r.max[i]; ++n) {
            c[i] = n;
            // Counts rise from the minimum, so once a second user element appears, every higher
            // count at this level breaks the rule too and the loop can stop.
            if (slot >= kUser1 && SecondUserElement(r, c, slot)) {
                break;
            }
            const double here = outer + n * r.mass[i];
            // Masses are positive, so the mass grows with n. The first count that overshoots mz +
            // tol, with every inner level at its minimum, ends the level.
            if (here + innerMin[i + 1] + hydrogenMin + r.massOffset - r.mz > r.tol) {
                break;
            }
            if (slot == 11) {
                Emit();
            } else {
                PlainLevel(slot + 1, here);
            }
        }
        // Leaves this level at 0 on return, so c holds only the counts of levels still open.
        c[i] = 0;
    }

    // The fast form: the heteroatom levels outermost (pruned with carbon at its minimum), and
    // for each heteroatom combination the carbon counts that can reach the m/z solved from the
    // nominal mass and the hydrogen mass defect instead of tried one by one. Every carbon count
    // found is checked with HydrogenFor exactly as the plain form checks it.
    void Fast() {
        c = ElementCounts{};
        const double carbonMin = r.min[kCarbon] * r.mass[kCarbon];
        FastLevel(kNitrogen, 0.0, carbonMin);
    }

    void FastLevel(int slot, double outer, double carbonMin) {
        const std::size_t i = static_cast<std::size_t>(slot);
        // The extra 1e-6 u keeps rounding in the summed masses from pruning a formula that the
        // hydrogen check would still accept.
        const double margin = r.tol + 1e-6;
        for (int n = r.min[i]; n <= r.max[i]; ++n) {
            c[i] = n;
            if (slot >= kUser1 && SecondUserElement(r, c, slot)) {
                break;
            }
            const double here = outer + n * r.mass[i];
            // Carbon at its minimum is the lightest choice; if even that overshoots, no carbon
            // count can rescue this combination or any higher count.
            if (carbonMin + here + innerMin[i + 1] + hydrogenMin + r.massOffset - r.mz > margin) {
                break;
            }
            if (slot == 11) {
                SolveCarbon(here);
            } else {
                FastLevel(slot + 1, here, carbonMin);
            }
        }
        c[i] = 0;
    }

    void SolveCarbon(double heteroMass) {
        const double mH = r.mass[kHydrogen];
        const double rest = r.mz - r.massOffset - heteroMass; // 12 C + H mH must reach this
        // The slack grows with the size of rest, so rounding at large masses cannot lose a carbon
        // count.
        const double tolM = r.tol + 1e-6 + std::fabs(rest) * 1e-12;
        const double hLo = r.min[kHydrogen];
        // With no hydrogen maximum, the upper bound is one above the hydrogen count that alone
        // fills rest.
        double hHi = r.max[kHydrogen] >= 0 ? r.max[kHydrogen] : std::floor((rest + tolM) / mH) + 1;
        if (hHi < hLo) {
            return;
        }
        // A formula weighs k + h * defect, where k = 12 * C + h is its nominal mass. Keeping that
        // within tolM of rest bounds k over the whole hydrogen range, and then bounds h for each
        // k.
        const double defect = mH - 1.0;
        const double kLo = std::ceil(rest - tolM - hHi * defect);
        const double kHi = std::floor(rest + tolM - hLo * defect);
        const int cMin = r.min[kCarbon], cMax = r.max[kCarbon];
        carbons.clear();
        for (double k = kLo; k <= kHi; k += 1.0) {
            // Worked case, CH4 with no heteroatoms and minimum H 0: rest is 16.0313 and hHi is 16,
            // so kLo = ceil(15.906) = 16 and kHi = 16. For k = 16, (rest - k) / defect = 4.0,
            // which gives h = 4, carbon12 = 12 and one carbon.
            const double a = std::max(hLo, std::ceil((rest - tolM - k) / defect));
            const double b = std::min(hHi, std::floor((rest + tolM - k) / defect));
            for (double h = a; h <= b; h += 1.0) {
                const double carbon12 = k - h;
                // k and h are whole numbers, so carbon12 is exact and fmod only tests for a
                // multiple of 12. A negative value means more hydrogen than the nominal mass
                // holds.
                if (carbon12 < 0 || std::fmod(carbon12, 12.0) != 0.0) {
                    continue;
                }
                const int cc = static_cast<int>(carbon12 / 12.0);
                if (cc < cMin || cc > cMax) {
                    continue;
                }
                // Within one k every h gives a different carbon count, but neighbouring k can
                // repeat one. Sorting and removing duplicates clears those and leaves the carbons
                // in ascending order.
                if (carbons.empty() || carbons.back() != cc) {
                    carbons.push_back(cc);
                }
            }
        }
        if (carbons.size() > 1) {
            std::sort(carbons.begin(), carbons.end());
            carbons.erase(std::unique(carbons.begin(), carbons.end()), carbons.end());
        }
        // Emit lets HydrogenFor choose the hydrogen itself, so the h found above only selects
        // carbon counts, and each carbon count yields at most one formula.
        for (int cc : carbons) {
            c[kCarbon] = cc;
            Emit();
        }
        c[kCarbon] = 0;
    }
};

} // namespace

std::optional<std::pair<std::string, std::string>> CheckSearchInput(const FormulaSettings& s, double mz,
                                                                     double ppm) {
    const std::string title = "Formula Calculator Error";
    // Only the first problem is returned, in this order: m/z, ppm, iteration limit, the six fixed
    // elements, then the enabled user elements. A maximum of -1 means derived and passes.
    if (!std::isfinite(mz) || mz <= 0 || mz > 100000) {
        return std::pair{title, std::string("The m/z to search must be a number between 0 and 100000.")};
    }
    if (!std::isfinite(ppm) || ppm <= 0) {
        return std::pair{title, std::string("The mass accuracy (ppm) must be a number above 0.")};
    }
    if (s.maxIter < 1) {
        return std::pair{title, std::string("Max Iterations must be 1 or more.")};
    }
    static const char* const names[] = {"C", "H", "N", "O", "S", "P"};
    static const int slots[] = {kCarbon, kHydrogen, kNitrogen, kOxygen, kSulfur, kPhosphorus};
    char text[200];
    for (int e = 0; e < 6; ++e) {
        const ElementLimit& l = Limit(s, slots[e]);
        if (l.min < 0 || (l.max != -1 && l.max < l.min)) {
            std::snprintf(text, sizeof text,
                          "The limits of %s (min %i, max %i) are not valid: the minimum must be 0 or more and "
                          "the maximum -1 or at least the minimum.",
                          names[e], l.min, l.max);
            return std::pair{title, std::string(text)};
        }
    }
    for (std::size_t k = 0; k < 6; ++k) {
        const UserElementSetting& u = s.user[k];
        // Disabled user elements are not checked, since ResolveSearch sets their limits to 0.
        if (!u.enabled) {
            continue;
        }
        if (!std::isfinite(u.mass) || u.mass < 0.5) {
            std::snprintf(text, sizeof text,
                          "User element %i (%s) is enabled with an exact mass of %g; an enabled element needs "
                          "a mass of at least 0.5 u.",
                          static_cast<int>(k) + 1, s.userSymbol(k).c_str(), u.mass);
            return std::pair{title, std::string(text)};
        }
        if (u.min < 0 || (u.max != -1 && u.max < u.min)) {
            std::snprintf(text, sizeof text,
                          "The limits of user element %i (min %i, max %i) are not valid: the minimum must be 0 "
                          "or more and the maximum -1 or at least the minimum.",
                          static_cast<int>(k) + 1, u.min, u.max);
            return std::pair{title, std::string(text)};
        }
    }
    return std::nullopt;
}

ResolvedSearch ResolveSearch(const FormulaSettings& s, const SearchCall& call) {
    ResolvedSearch r;
    r.mz = call.mz;
    // Tolerance in u: mz 400 at 1 ppm gives 0.0004.
    r.tol = call.mz * call.ppm / 1000000.0;
    // Positive ions weigh one electron less and shift the DBE by +0.5, and negative ions do the
    // reverse. Neutral leaves both at 0.
    if (s.ionMode == IonMode::Positive) {
        r.massOffset = -kMassOfElectron;
        r.dbeOffset = 0.5;
    } else if (s.ionMode == IonMode::Negative) {
        r.massOffset = kMassOfElectron;
        r.dbeOffset = -0.5;
    }
    r.onlyOneUser = s.onlyOneUserElement;
    r.mass[kCarbon] = kMassOfC;
    r.mass[kHydrogen] = kMassOfH;
    r.mass[kNitrogen] = kMassOfN;
    r.mass[kOxygen] = kMassOfO;
    r.mass[kSulfur] = kMassOfS;
    r.mass[kPhosphorus] = kMassOfP;
    for (int slot = kCarbon; slot <= kPhosphorus; ++slot) {
        r.min[static_cast<std::size_t>(slot)] = Limit(s, slot).min;
        r.max[static_cast<std::size_t>(slot)] = Limit(s, slot).max;
    }
    for (std::size_t k = 0; k < 6; ++k) {
        const UserElementSetting& u = s.user[k];
        const std::size_t slot = kUser1 + k;
        r.mass[slot] = u.mass;
        r.valence[k] = u.valence;
        // Top-down mode turns off user elements 1 and 2 whatever the settings say. Disabled
        // elements get min and max 0, so their loops run only once, at 0.
        r.enabled[k] = u.enabled && !(call.topDown && k < 2);
        int max = u.max;
        if (k == 0 && max > call.limitUser1) {
            max = call.limitUser1;
        }
        if (k == 1 && max > call.limitUser2) {
            max = call.limitUser2;
        }
        r.min[slot] = r.enabled[k] ? u.min : 0;
        r.max[slot] = r.enabled[k] ? max : 0;
    }
    // Derived maxima from what is left of the mass once every minimum is in.
    const double rest = (call.mz + r.tol) -
                        (r.min[kHydrogen] * kMassOfH + r.min[kCarbon] * 12.0 + r.min[kNitrogen] * kMassOfN +
                         r.min[kOxygen] * kMassOfO + r.min[kSulfur] * kMassOfS + r.min[kPhosphorus] * kMassOfP);
    // rest subtracts the hydrogen minimum but not the user minima. With all minima 0, mz 300 and 1
    // ppm, rest is 300.0003, which gives derived maxima of C 25, N 21, O 18, P 9 and S 9.
    if (r.max[kCarbon] == -1) {
        r.max[kCarbon] = ToCount(r.min[kCarbon] + std::floor(rest / 12.0));
    }
    if (r.max[kNitrogen] == -1) {
        r.max[kNitrogen] = ToCount(std::floor(rest / kMassOfN) + r.min[kNitrogen]);
    }
    if (r.max[kOxygen] == -1) {
        r.max[kOxygen] = ToCount(std::floor(rest / kMassOfO) + r.min[kOxygen]);
    }
    if (r.max[kPhosphorus] == -1) {
        r.max[kPhosphorus] = ToCount(std::floor(rest / kMassOfP + r.min[kPhosphorus]));
    }
    if (r.max[kSulfur] == -1) {
        r.max[kSulfur] = ToCount(std::floor(std::floor(rest / kMassOfS) + r.min[kSulfur]));
    }
    for (std::size_t k = 0; k < 6; ++k) {
        const std::size_t slot = kUser1 + k;
        if (r.enabled[k] && r.max[slot] == -1) {
            // User maxima are floor(rest / mass), without the element's own minimum added.
            r.max[slot] = ToCount(std::floor(rest / r.mass[slot]));
        }
    }
    // The carbon count never exceeds what the mass allows.
    r.max[kCarbon] = std::min(r.max[kCarbon], ToCount((call.mz + r.tol) / 12.0));
    return r;
}

bool HydrogenFor(const ResolvedSearch& r, ElementCounts& counts, double& mass) {
    const double mH = r.mass[kHydrogen];
    const double m0 = MassWithoutHydrogen(r, counts);
    // hf is the hydrogen count that leaves the mass at or just below mz. The early test rejects
    // the case where neither hf nor hf + 1 can meet the limits.
    const double hf = std::floor((r.mz - m0) / mH);
    const int hMin = r.min[kHydrogen], hMax = r.max[kHydrogen];
    if (hf + 1 < hMin || (hMax != -1 && hf > hMax)) {
        return false;
    }
    int h = static_cast<int>(hf);
    double m = m0 + h * mH;
    // Rounding can put (mz - m0) / mH just under a whole number, such as 3.9999 for four
    // hydrogens, so the next count is tried once.
    if (std::fabs(r.mz - m) > r.tol) {
        h += 1;
        m += mH;
    }
    if (std::fabs(r.mz - m) > r.tol) {
        return false;
    }
    // The hydrogen limits hold like every other element's.
    if (h < hMin || (hMax != -1 && h > hMax)) {
        return false;
    }
    counts[kHydrogen] = h;
    mass = m;
    return true;
}

void EnumerateInTolerance(const ResolvedSearch& r, std::vector<FoundCandidate>& out) {
    out.clear();
    if (r.max[kCarbon] < r.min[kCarbon]) {
        return;
    }
    Enumerator e(r, out);
    e.Fast();
    // Fast emits carbon ascending within each heteroatom combination. Sorting stably by descending
    // carbon keeps the heteroatom order within one carbon count, which matches the order Plain
    // produces.
    std::stable_sort(out.begin(), out.end(), [](const FoundCandidate& a, const FoundCandidate& b) {
        return a.counts[kCarbon] > b.counts[kCarbon];
    });
}

void EnumerateInTolerancePlain(const ResolvedSearch& r, std::vector<FoundCandidate>& out) {
    out.clear();
    if (r.max[kCarbon] < r.min[kCarbon]) {
        return;
    }
    Enumerator e(r, out);
    e.Plain();
}

CompositionResult EvaluateCandidates(const ResolvedSearch& r, const FormulaSettings& s, const SearchCall& call,
                                     std::vector<FoundCandidate> inTolerance) {
    CompositionResult result;
    // Keeps the first maxIter candidates in search order, which are those with the most carbon.
    // For example, 1500 found with maxIter 1000 keeps 1000 and sets cut.
    if (static_cast<long long>(inTolerance.size()) > s.maxIter) {
        inTolerance.resize(static_cast<std::size_t>(s.maxIter));
        result.cut = true;
    }
    for (FoundCandidate& f : inTolerance) {
        const ElementCounts& c = f.counts;
        double valenceTerm = 0;
        for (std::size_t k = 0; k < 6; ++k) {
            valenceTerm += (r.valence[k] - 2) * c[kUser1 + k];
        }
        // Each user element adds (valence - 2) / 2, so valence 4 counts like carbon. In positive
        // mode C6H7 gives (12 + 2 - 7) / 2 + 0.5 = 4, while C6H6 gives 4.5 and is accepted only
        // with radicals.
        f.dbe = (2.0 * c[kCarbon] + 2 + c[kNitrogen] + c[kPhosphorus] - c[kHydrogen] + valenceTerm) * 0.5 +
                r.dbeOffset;
        f.ppmError = (r.mz - f.mass) * 1000000.0 / r.mz;
        // Lower is better, and find_masses keeps the minimum. With the default weights, 0.2 ppm
        // and one nitrogen score 50 * 0.2 + 80 = 90. Oxygen counts only for positive calls, and
        // user elements 1 and 2 count only when enabled.
        f.score = s.a * std::fabs(f.ppmError) +
                  s.b * (c[kNitrogen] + (call.positive ? c[kOxygen] : 0) + c[kSulfur] + c[kPhosphorus]) +
                  s.cWeight * ((r.enabled[0] ? c[kUser1] : 0) + (r.enabled[1] ? c[kUser2] : 0));
        // User element 1 is 13C and user element 2 is 34S whatever their symbols say.
        if (c[kUser1] > c[kCarbon] || c[kUser2] > c[kSulfur]) {
            f.score = -1;
        }
        // showAll accepts everything, even a score of -1. Otherwise the DBE must lie between -0.5
        // and maxDbe.
        f.accepted = s.showAll || (f.score != -1 && f.dbe >= -0.5 && f.dbe <= s.maxDbe &&
                                   (std::floor(f.dbe) == f.dbe || s.radicals));
    }
    result.candidates = std::move(inTolerance);
    return result;
}

CompositionResult SearchCompositions(const FormulaSettings& s, const SearchCall& call) {
    const ResolvedSearch r = ResolveSearch(s, call);
    std::vector<FoundCandidate> found;
    EnumerateInTolerance(r, found);
    return EvaluateCandidates(r, s, call, std::move(found));
}
