/*
 * Computes monoisotopic masses for a protein sequence and matches a measured neutral mass against
 * them. BuildFragmentTable checks every letter, then sums residues into cumulative b ions, from
 * which a, c, y and z are derived. For protease types it also calls DigestSequence, which splits
 * the sequence into cleavage products and keeps a running sum of their masses. MatchFragments
 * tests the molecular ion and the fragments of the chosen type within the tolerance. It then fills
 * the remaining slots up to kMaxFragmentMatches from ProteaseDigest::near, which merges per-row
 * bisection ranges in mass order. MatchText formats one match for display.
 */
#include "analysis/tools/sequence/fragment_table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kFirstAIonLoss = 26.98709; // the a1 ion
constexpr double kAIonLoss = 27.99491;      // CO
constexpr double kCIonGain = 17.02655;      // NH3
constexpr double kZIonLoss = 16.01872;
constexpr double kFreeAcid = 18.0102; // C-terminal water
constexpr double kAmide = 16.01872;
constexpr double kAcetyl = 42.01057;
constexpr double kFormyl = 27.99492;
constexpr double kWaterLoss = 18.0106;
constexpr double kAmmoniaLoss = 17.0265;
constexpr double kHydrogen = 1.007825;
constexpr double kOxygen = 15.99491;
constexpr double kProton = 1.00727;

// Other letters are compared in upper case, but pepsin checks the residue table in the letter's
// own case: 'q' counts for pepsin, while other lower-case letters do not.
bool cleavesAt(char letter, int protease) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    switch (protease) {
    case FRAG_LYSC:
        return u == 'K';
    case FRAG_ASPN:
        return u == 'D';
    case FRAG_CHYMOTRYPSIN:
        return u == 'F' || u == 'L' || u == 'W' || u == 'Y';
    case FRAG_TRYPSIN:
        return u == 'K' || u == 'R';
    case FRAG_GLUC:
        return u == 'E';
    case FRAG_PEPSIN:
        return ResidueMass(letter).has_value();
    default:
        return false;
    }
}

// These two proteases cut before the matching residue; the others cut after it.
bool cleavesBefore(int protease) {
    return protease == FRAG_ASPN || protease == FRAG_PEPSIN;
}

} // namespace

// Case-sensitive: only upper-case letters and 'q' are residues.
std::optional<double> ResidueMass(char letter) {
    switch (letter) {
    case 'A':
        return 71.03711;
    case 'C':
        return 103.00919;
    case 'D':
        return 115.02694;
    case 'E':
        return 129.04259;
    case 'F':
        return 147.06841;
    case 'G':
        return 57.02146;
    case 'H':
        return 137.05891;
    case 'I':
        return 113.08406;
    case 'K':
        return 128.09496;
    case 'L':
        return 113.08406;
    case 'M':
        return 131.04049;
    case 'N':
        return 114.04293;
    case 'P':
        return 97.05276;
    case 'Q':
        return 128.05858;
    case 'R':
        return 156.10111;
    case 'S':
        return 87.03203;
    case 'T':
        return 101.04768;
    case 'V':
        return 99.06841;
    case 'W':
        return 186.07931;
    case 'X':
        return 160.03065;
    case 'Y':
        return 163.06333;
    case 'q':
        return 111.03203;
    default:
        return std::nullopt;
    }
}

std::optional<FragmentTable> BuildFragmentTable(const std::string& sequence, const SequenceSettings& settings,
                                                std::string& error) {
    const int L = static_cast<int>(sequence.size());
    // Two residues give at least one fragment (F = L - 1) and a valid b[L - 2].
    if (L < 2) {
        error = "The sequence must hold at least two residues.";
        return std::nullopt;
    }
    // Every letter is validated before any mass is computed, so the dereference of ResidueMass in
    // the loop below always has a value.
    for (int j = 0; j < L; ++j)
        if (!ResidueMass(sequence[j])) {
            const unsigned char c = static_cast<unsigned char>(sequence[j]);
            char buf[160];
            // Printable characters are quoted; anything else is reported by its code.
            if (std::isprint(c))
                std::snprintf(buf, sizeof buf,
                              "The sequence holds \"%c\" at position %d, which is not a residue letter.",
                              sequence[j], j + 1);
            else
                std::snprintf(
                    buf, sizeof buf,
                    "The sequence holds the character code %d at position %d, which is not a residue letter.",
                    c, j + 1);
            error = buf;
            return std::nullopt;
        }
    const double cGroup = settings.cTerminal == CTerminalGroup::FreeAcid ? kFreeAcid : kAmide;
    // Any N-terminal group other than Hydrogen or Acetyl takes the formyl mass.
    const double nGroup = settings.nTerminal == NTerminalGroup::Hydrogen ? 0
                          : settings.nTerminal == NTerminalGroup::Acetyl ? kAcetyl
                                                                         : kFormyl;
    FragmentTable t;
    t.sequence = sequence;
    // Index k of b, a and c covers the first k + 1 residues; index k of y and z covers the last k
    // + 1.
    const int F = L - 1;
    t.a.assign(F, 0);
    t.b.assign(F, 0);
    t.c.assign(F, 0);
    t.y.assign(F, 0);
    t.z.assign(F, 0);
    for (int j = 0; j < L; ++j) {
        const double d = *ResidueMass(sequence[j]);
        if (j == L - 1) {
            // The molecular ion is the N-terminal run of L - 1 residues plus the last residue and
            // the C-terminal group. For "GA" with a hydrogen N-terminus and a free acid: 57.02146
            // + 71.03711 + 18.0102 = 146.06877.
            t.proteinMass = t.b[L - 2] + d + cGroup;
        } else if (j == 0) {
            t.b[0] = nGroup + d;
            t.a[0] = t.b[0] - kFirstAIonLoss;
            // A proline as the first residue leaves c1 at 0.
            t.c[0] = sequence[0] == 'P' ? 0 : t.b[0] + kCIonGain;
        } else {
            t.b[j] = t.b[j - 1] + d;
            t.a[j] = t.b[j] - kAIonLoss;
            t.c[j] = t.b[j] + kCIonGain;
        }
        // No c ion ends just before a proline (its N–Cα bond is in the ring).
        if (j > 0 && sequence[j] == 'P')
            t.c[j - 1] = 0;
    }
    for (int k = 0; k < F; ++k) {
        // b[L - k - 2] covers all but the last k + 1 residues, so the difference is the C-terminal
        // piece. For "GA": y[0] = 146.06877 - 57.02146 = 89.04731.
        t.y[k] = t.proteinMass - t.b[L - k - 2];
        t.z[k] = t.y[k] - kZIonLoss;
    }
    // No z ion starts with a proline. (Tying this to the zeroed c ions would miss a proline
    // in the second position, whose z ion is the longest one.)
    for (int p = 1; p < L; ++p)
        if (sequence[p] == 'P')
            t.z[L - p - 1] = 0;
    // Non-protease types leave the digest empty, so near finds nothing for them.
    if (settings.type >= FRAG_LYSC && settings.type <= FRAG_PEPSIN)
        t.digest = DigestSequence(sequence, settings.type);
    return t;
}

ProteaseDigest DigestSequence(const std::string& sequence, int protease) {
    ProteaseDigest d;
    // The leading 0 makes runningMass[k] the residue mass of all products before k.
    d.runningMass.push_back(0);
    const int L = static_cast<int>(sequence.size());
    double previous = 0, sum = 0;
    bool open = false;
    auto close = [&] {
        d.runningMass.push_back(d.runningMass.back() + sum);
        open = false;
    };
    for (int j = 0; j < L; ++j) {
        const char c = sequence[j];
        // A cut-before protease closes the open product ahead of a matching residue, and that
        // residue starts the next product. Pepsin matches every residue letter, so each such
        // letter becomes its own product.
        if (cleavesBefore(protease) && open && cleavesAt(c, protease))
            close();
        if (!open) {
            d.first.push_back(j);
            d.last.push_back(j);
            sum = 0;
            open = true;
        }
        const auto m = ResidueMass(c);
        // At the very start `previous` is 0, so an unknown first letter adds no mass.
        const double r = m ? *m : previous; // an unknown letter repeats the previous residue
        previous = r;
        sum += r;
        d.last.back() = j;
        // A cut-after protease closes the product after its matching residue. With trypsin, "AKG"
        // gives the products 0..1 and 2..2.
        if (!cleavesBefore(protease) && cleavesAt(c, protease))
            close();
    }
    // Closes the trailing product that ended without a cleavage site. An empty sequence yields no
    // products and runningMass {0}.
    if (open)
        close();
    return d;
}

double ProteaseDigest::peptideMass(int k, int l) const {
    // Adds one water for the free termini. It needs k <= l < products(), so that l + 1 indexes
    // runningMass.
    return runningMass[l + 1] - runningMass[k] + (2 * kHydrogen + kOxygen);
}

std::vector<DigestPeptide> ProteaseDigest::near(double M, double t, std::size_t limit) const {
    // Row k holds the runs k .. l, l = k .. P - 1, whose masses never fall as l grows: the
    // runs within the tolerance are one stretch of each row. The stretches are merged by mass
    // through a heap of each row's next run.
    struct Next {
        double mass;
        int k, l, end;
    };
    auto later = [](const Next& a, const Next& b) {
        // make_heap keeps the largest element by this order at the front, so the front is the
        // lowest mass, with ties won by the lower k. Within a row, l only grows.
        return a.mass > b.mass || (a.mass == b.mass && a.k > b.k);
    };
    std::vector<Next> heap;
    const int P = products();
    // A zero limit skips every row.
    for (int k = 0; k < P && limit > 0; ++k) {
        int lo = k, hi = P; // first run not below M - t, then first run not below M + t
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            // Strictly greater than M - t, matching the strict tolerance of MatchFragments.
            if (peptideMass(k, mid) - M > -t)
                hi = mid;
            else
                lo = mid + 1;
        }
        int end = lo;
        hi = P;
        while (end < hi) {
            const int mid = end + (hi - end) / 2;
            if (peptideMass(k, mid) - M < t)
                end = mid + 1;
            else
                hi = mid;
        }
        // An empty stretch adds nothing from this row.
        if (lo < end)
            heap.push_back({peptideMass(k, lo), k, lo, end});
    }
    std::make_heap(heap.begin(), heap.end(), later);
    std::vector<DigestPeptide> out;
    while (!heap.empty() && out.size() < limit) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Next n = heap.back();
        heap.pop_back();
        // Product indices become residue indices through first and last.
        out.push_back({n.mass, first[n.k], last[n.l]});
        // The row re-enters the heap with its next run until its stretch ends.
        if (++n.l < n.end) {
            n.mass = peptideMass(n.k, n.l);
            heap.push_back(n);
            std::push_heap(heap.begin(), heap.end(), later);
        }
    }
    return out;
}

double ClusterNeutralMass(double monoMz, int charge, bool negativeTrap) {
    // For example, monoMz 500.5 at charge 2 gives 1001 - 2.01454 = 998.98546 in the positive case.
    return negativeTrap ? charge * monoMz + charge * kProton : charge * monoMz - charge * kProton;
}

std::vector<FragmentMatch> MatchFragments(const FragmentTable& table, const SequenceSettings& settings,
                                          double M) {
    std::vector<FragmentMatch> out;
    // ppm is taken relative to the measured mass: 10 ppm at M = 2000 gives t = 0.02 Da.
    const double t = settings.ppm ? settings.tolerance * 0.000001 * M : settings.tolerance;
    auto add = [&](int type, double theoretical, int n, bool water, bool ammonia) {
        // Matches past the cap are silently dropped, so earlier tests win: the molecular ion, then
        // fragments by number.
        if (out.size() >= static_cast<std::size_t>(kMaxFragmentMatches))
            return;
        FragmentMatch f;
        f.type = type;
        f.theoretical = theoretical;
        f.measured = M;
        f.difference = M - theoretical;
        f.n = n;
        f.waterLoss = water;
        f.ammoniaLoss = ammonia;
        out.push_back(f);
    };
    auto test = [&](int type, double mass, int n, bool lossesToo, bool ammoniaToo = true) {
        // Zeroed proline entries are skipped, otherwise they could match a measured mass near 0.
        if (mass == 0)
            return; // a fragment that cannot form
        if (std::fabs(mass - M) < t)
            add(type, mass, n, false, false);
        if (lossesToo && std::fabs(mass - kWaterLoss - M) < t)
            add(type, mass - kWaterLoss, n, true, false);
        if (lossesToo && ammoniaToo && std::fabs(mass - kAmmoniaLoss - M) < t)
            add(type, mass - kAmmoniaLoss, n, false, true);
    };
    const double P = table.proteinMass;
    // The molecular ion is tested first, so it is never crowded out by the cap.
    if (std::fabs(P - M) < t)
        add(MATCH_MOLECULAR_ION, P, 0, false, false);
    if (std::fabs(M - (P - kWaterLoss)) < t)
        add(MATCH_MOLECULAR_ION, P - kWaterLoss, 0, true, false);
    if (std::fabs(M - (P - kAmmoniaLoss)) < t)
        add(MATCH_MOLECULAR_ION, P - kAmmoniaLoss, 0, false, true);
    const int F = static_cast<int>(table.b.size());
    for (int k = 0; k < F; ++k) {
        const int n = k + 1;
        // CAD tests b and y with water and ammonia losses. ECD tests a, c, y and z without losses.
        // Threshing tests b, y and a with water loss only. Protease types add no fragments here.
        switch (settings.type) {
        case FRAG_CAD:
            test(MATCH_B, table.b[k], n, true);
            test(MATCH_Y, table.y[k], n, true);
            break;
        case FRAG_ECD:
            test(MATCH_A, table.a[k], n, false);
            test(MATCH_C, table.c[k], n, false);
            test(MATCH_Y, table.y[k], n, false);
            test(MATCH_Z, table.z[k], n, false);
            break;
        case FRAG_THRESHING:
            test(MATCH_B, table.b[k], n, true, false);
            test(MATCH_Y, table.y[k], n, true, false);
            test(MATCH_A, table.a[k], n, true, false);
            break;
        default:
            break;
        }
    }
    if (settings.type >= FRAG_LYSC && settings.type <= FRAG_PEPSIN)
        for (const DigestPeptide& p :
             table.digest.near(M, t, static_cast<std::size_t>(kMaxFragmentMatches) - out.size())) {
            FragmentMatch f;
            f.type = MATCH_DIGEST;
            f.theoretical = p.mass;
            f.measured = M;
            f.difference = M - p.mass;
            // Residue positions are shown 1-based.
            f.n = p.first + 1;
            f.m = p.last + 1;
            f.firstLetter = table.sequence[p.first];
            f.lastLetter = table.sequence[p.last];
            out.push_back(f);
        }
    return out;
}

MatchTexts MatchText(const FragmentMatch& f, bool several) {
    MatchTexts t;
    char buf[160];
    // Water loss takes precedence when both flags are set.
    const char* loss = f.waterLoss ? " - H2O" : f.ammoniaLoss ? " - NH3" : "";
    switch (f.type) {
    case MATCH_B:
        std::snprintf(buf, sizeof buf, "Assignment: b%d%s", f.n, loss);
        break;
    case MATCH_C:
        std::snprintf(buf, sizeof buf, "Assignment: c%d", f.n);
        break;
    case MATCH_Y:
        std::snprintf(buf, sizeof buf, "Assignment: y%d%s", f.n, loss);
        break;
    case MATCH_Z:
        std::snprintf(buf, sizeof buf, "Assignment: z%d", f.n);
        break;
    case 4:
    case 5:
        std::snprintf(buf, sizeof buf, "Assignment: i - %d - %d", f.n, f.m);
        break;
    case MATCH_DIGEST:
        std::snprintf(buf, sizeof buf, "Assignment: %c %d - %c %d", f.firstLetter, f.n, f.lastLetter, f.m);
        break;
    case MATCH_MOLECULAR_ION:
        std::snprintf(buf, sizeof buf, "Assignment: Mol. Ion %s", loss);
        break;
    case MATCH_A:
        std::snprintf(buf, sizeof buf, "Assignment: a%d%s", f.n, loss);
        break;
    default:
        // Unknown types get no theoretical-mass line.
        t.assignment = "Assignment: No Assignment";
        t.error = "N/A";
        return t;
    }
    t.assignment = buf;
    if (several)
        t.assignment += " *";
    std::snprintf(buf, sizeof buf, "Theoretical mass: %f", f.theoretical);
    t.theoretical = buf;
    // Error relative to the theoretical mass: a difference of 0.002 at 1000 Da prints "2.0000
    // ppm".
    std::snprintf(buf, sizeof buf, "Mass error: %.4f ppm", f.difference / f.theoretical * 1e6);
    t.error = buf;
    return t;
}
