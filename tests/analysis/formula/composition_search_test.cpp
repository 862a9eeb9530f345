/*
 * Tests the elemental-composition search. SearchCompositions takes FormulaSettings and a
 * SearchCall (m/z and ppm) and returns a CompositionResult: candidates with counts, acceptance,
 * DBE, ppm error and score, plus a cut flag. The helpers in the anonymous namespace build
 * petroleum-like limits, calls and count arrays, and pull candidates out of a result.
 * find_masses_single wraps the search with input checks, a large-tolerance question asked through
 * FormulaWorkspace, and a titled message. ResolveSearch feeds both enumerators, whose outputs must
 * agree exactly.
 */
#include "analysis/formula/composition_search.h"
#include "analysis/formula/single_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>

namespace {

// Limits for petroleum-like ions: up to 100 C, 200 H, 3 N, 6 O and 3 S, and no P. Every other
// setting keeps the FormulaSettings default.
FormulaSettings Petroleum() {
    FormulaSettings s;
    s.c.max = 100;
    s.h.max = 200;
    s.n.max = 3;
    s.o.max = 6;
    s.s.max = 3;
    s.p.max = 0;
    return s;
}

// A 1 ppm tolerance means 0.0004 Da at m/z 400, by the definition of ppm.
SearchCall Call(double mz, double ppm = 1.0) {
    SearchCall c;
    c.mz = mz;
    c.ppm = ppm;
    return c;
}

// Only the seven named slots are set; every other slot stays zero. Equality with a search result
// therefore also demands that unnamed elements such as P are absent.
ElementCounts Counts(int c, int h, int n = 0, int o = 0, int s = 0, int u1 = 0, int u2 = 0) {
    ElementCounts e{};
    e[kCarbon] = c;
    e[kHydrogen] = h;
    e[kNitrogen] = n;
    e[kOxygen] = o;
    e[kSulfur] = s;
    e[kUser1] = u1;
    e[kUser2] = u2;
    return e;
}

// Scans accepted and rejected candidates alike and returns a copy of the first with exactly these
// counts.
std::optional<FoundCandidate> Find(const CompositionResult& r, const ElementCounts& c) {
    for (const FoundCandidate& f : r.candidates) {
        if (f.counts == c) {
            return f;
        }
    }
    return std::nullopt;
}

// Keeps search order, so tests can tell which formulas pass the filters rather than merely fall
// inside the window.
std::vector<ElementCounts> Accepted(const CompositionResult& r) {
    std::vector<ElementCounts> out;
    for (const FoundCandidate& f : r.candidates) {
        if (f.accepted) {
            out.push_back(f.counts);
        }
    }
    return out;
}

} // namespace

TEST(CompositionSearch, KnownIonsAtTheirExactMass) {
    const FormulaSettings s = Petroleum();
    struct Case {
        double mz;
        ElementCounts formula;
        double dbe;
    };
    // The counts include the added proton (H17, H30), but the expected DBE is that of the neutral:
    // 24 - 16/2 + 1 = 17, and 20 - 29/2 + 1/2 + 1 = 7.
    for (const Case& c :
         {Case{337.104548, Counts(24, 17, 0, 0, 1), 17.0}, Case{316.227106, Counts(20, 30, 1, 2), 7.0}}) {
        const CompositionResult r = SearchCompositions(s, Call(c.mz));
        const std::optional<FoundCandidate> f = Find(r, c.formula);
        ASSERT_TRUE(f) << c.mz;
        EXPECT_TRUE(f->accepted);
        EXPECT_DOUBLE_EQ(f->dbe, c.dbe);
        // The m/z values are the exact ion masses, so the error must sit far inside the 1 ppm
        // window.
        EXPECT_LT(std::fabs(f->ppmError), 0.01);
        EXPECT_FALSE(r.cut);
    }
}

TEST(CompositionSearch, C3AgainstSH4At1ppm) {
    // C29H38 and C26H42S differ by C3 against SH4 (3.4 mDa); 1 ppm near m/z 400 tells them apart.
    FormulaSettings s = Petroleum();
    const double hc = 29 * 12.0 + 39 * 1.007825032 - 0.00054858;                   // [C29H38 + H]+
    const double sulfur = 26 * 12.0 + 43 * 1.007825032 + 31.97207069 - 0.00054858; // [C26H42S + H]+
    // Checks the arithmetic first: the two ions lie 3.37 mDa apart, about 8.7 ppm at m/z 387, well
    // outside a 1 ppm window.
    ASSERT_NEAR(sulfur - hc, 0.00337, 0.00002);
    // Each mass must accept its own formula and reject the other one.
    const auto a = Accepted(SearchCompositions(s, Call(hc)));
    const auto b = Accepted(SearchCompositions(s, Call(sulfur)));
    EXPECT_NE(std::find(a.begin(), a.end(), Counts(29, 39)), a.end());
    EXPECT_EQ(std::find(a.begin(), a.end(), Counts(26, 43, 0, 0, 1)), a.end());
    EXPECT_NE(std::find(b.begin(), b.end(), Counts(26, 43, 0, 0, 1)), b.end());
    EXPECT_EQ(std::find(b.begin(), b.end(), Counts(29, 39)), b.end());
}

TEST(CompositionSearch, SearchOrderCarbonDescendingThenHeteroatomsAscending) {
    FormulaSettings s = Petroleum();
    // 50 ppm at m/z 400 is 0.02 Da, wide enough to give several candidates whose order can be
    // checked.
    const CompositionResult r = SearchCompositions(s, Call(400.0, 50.0));
    ASSERT_GT(r.candidates.size(), 3u);
    for (std::size_t i = 1; i < r.candidates.size(); ++i) {
        const ElementCounts& a = r.candidates[i - 1].counts;
        const ElementCounts& b = r.candidates[i].counts;
        const auto key = [](const ElementCounts& c) {
            // Carbon is negated so that more carbon sorts first; slots 2 to 11 then compare
            // ascending. Slot 1 is left out of the key. Because the comparison is strict, two
            // neighbours may never share every keyed slot.
            return std::array<int, 11>{-c[0], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]};
        };
        EXPECT_LT(key(a), key(b));
    }
}

TEST(CompositionSearch, HydrogenLimitsHold) {
    // C20H30 + H+ : H 31. With H_MIN 32 the candidate is one below the minimum; with H_MAX 30 one above.
    const double mz = 20 * 12.0 + 31 * 1.007825032 - 0.00054858;
    FormulaSettings s = Petroleum();
    // With N, O and S capped at 0, only carbon and hydrogen vary among the petroleum elements.
    s.n.max = s.o.max = s.s.max = 0;
    EXPECT_TRUE(Find(SearchCompositions(s, Call(mz)), Counts(20, 31)));
    // Both hydrogen bounds are inclusive: H31 is found with max 31 but not with min 32 or max 30.
    s.h.min = 32;
    EXPECT_FALSE(Find(SearchCompositions(s, Call(mz)), Counts(20, 31)));
    s.h.min = 0;
    s.h.max = 30;
    EXPECT_FALSE(Find(SearchCompositions(s, Call(mz)), Counts(20, 31)));
    s.h.max = 31;
    EXPECT_TRUE(Find(SearchCompositions(s, Call(mz)), Counts(20, 31)));
}

TEST(CompositionSearch, CarbonStartFollowsTheMass) {
    FormulaSettings s = Petroleum();
    s.c.max = 1000;
    s.c.min = 34; // above trunc((400 + tol) / 12) = 33
    const CompositionResult r = SearchCompositions(s, Call(400.0, 5.0));
    EXPECT_TRUE(r.candidates.empty());
    // With 1000 ppm (0.4 Da), the highest carbon count is trunc(400.4 / 12) = 33, whatever the
    // configured maximum.
    for (const FoundCandidate& f : SearchCompositions(Petroleum(), Call(400.0, 1000.0)).candidates) {
        EXPECT_LE(f.counts[kCarbon], 33);
    }
}

TEST(CompositionSearch, DbeAndRadicalAcceptance) {
    FormulaSettings s = Petroleum();
    // In neutral mode the masses below carry no proton or electron correction. The second line
    // restores N to 1 after the chained assignment set it to zero.
    s.ionMode = IonMode::Neutral;
    s.n.max = s.o.max = s.s.max = 0;
    s.n.max = 1;
    struct Case {
        ElementCounts f;
        bool radicals;
        bool accepted;
    };
    // Here DBE = C - H/2 + N/2 + 1. C10H24N gives 10 - 12 + 0.5 + 1 = -0.5, C10H24 gives -1, and
    // C10H8N gives 10 - 4 + 0.5 + 1 = 7.5.
    const Case cases[] = {
        {Counts(10, 24, 1), true, true},   // DBE -0.5 passes the lower bound
        {Counts(10, 24), true, false},     // DBE -1 fails it
        {Counts(10, 24, 1), false, false}, // and -0.5 is not a whole number
        {Counts(10, 8, 1), false, false},  // DBE 7.5 is a radical
        {Counts(10, 8, 1), true, true},
    };
    for (const Case& c : cases) {
        s.radicals = c.radicals;
        // Sums only the C, H and N masses, matching neutral mode.
        const double mz = c.f[kCarbon] * 12.0 + c.f[kHydrogen] * 1.007825032 + c.f[kNitrogen] * 14.003074005;
        const std::optional<FoundCandidate> f = Find(SearchCompositions(s, Call(mz, 0.5)), c.f);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->accepted, c.accepted) << f->dbe;
    }
}

TEST(CompositionSearch, IsotopeRulesOfUserElements) {
    FormulaSettings s = Petroleum();
    s.user[0].enabled = s.user[1].enabled = true;
    s.user[0].max = 2;
    s.user[1].max = 1;
    // C19 13C1 H25 34S1 would need both isotopes; with one isotope per structure none holds both.
    s.onlyOneUserElement = true;
    const double mz = 19 * 12.0 + 13.003354838 + 25 * 1.007825032 + 33.967866831 - 0.00054858;
    // The 5 ppm window lets many combinations in, and every candidate listed is checked, not just
    // one formula.
    for (const FoundCandidate& f : SearchCompositions(s, Call(mz, 5.0)).candidates) {
        EXPECT_FALSE(f.counts[kUser1] > 0 && f.counts[kUser2] > 0);
    }
    // More 13C than carbon, or 34S without sulfur: rejected, listed only with "Show All Combos".
    s.onlyOneUserElement = false;
    // One 13C and one 34S with zero sulfur: the 34S has no sulfur to stand for, so the candidate
    // scores -1 and is rejected.
    const ElementCounts noSulfur = Counts(19, 25, 0, 0, 0, 1, 1);
    const double mz2 = 19 * 12.0 + 13.003354838 + 25 * 1.007825032 + 33.967866831 - 0.00054858;
    const std::optional<FoundCandidate> f = Find(SearchCompositions(s, Call(mz2, 0.5)), noSulfur);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->score, -1);
    EXPECT_FALSE(f->accepted);
    // The same candidate is accepted once showAll is set.
    s.showAll = true;
    EXPECT_TRUE(Find(SearchCompositions(s, Call(mz2, 0.5)), noSulfur)->accepted);
}

TEST(CompositionSearch, ScoreWeighsErrorHeteroatomsAndIsotopes) {
    FormulaSettings s = Petroleum();
    const CompositionResult r = SearchCompositions(s, Call(316.227106));
    const std::optional<FoundCandidate> f = Find(r, Counts(20, 30, 1, 2));
    ASSERT_TRUE(f);
    // The score is 50 per ppm of absolute error plus 80 per counted heteroatom: N1 + O2 = 3 here.
    EXPECT_NEAR(f->score, 50.0 * std::fabs(f->ppmError) + 80.0 * 3, 1e-9); // N + O in positive mode
    SearchCall negative = Call(316.227106);
    negative.positive = false;
    const std::optional<FoundCandidate> g = Find(SearchCompositions(s, negative), Counts(20, 30, 1, 2));
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->score, 50.0 * std::fabs(g->ppmError) + 80.0 * 1,
                1e-9); // oxygen counts in positive mode only
}

TEST(CompositionSearch, IterationLimitCutsTheListAndSaysSo) {
    FormulaSettings s = Petroleum();
    const CompositionResult all = SearchCompositions(s, Call(400.0, 50.0));
    ASSERT_GT(all.candidates.size(), 2u);
    // A limit of 1 keeps only the first candidate in search order and flags the list as cut.
    s.maxIter = 1;
    const CompositionResult one = SearchCompositions(s, Call(400.0, 50.0));
    ASSERT_EQ(one.candidates.size(), 1u);
    EXPECT_EQ(one.candidates[0].counts, all.candidates[0].counts);
    EXPECT_TRUE(one.cut);
    s.maxIter = static_cast<int>(all.candidates.size());
    EXPECT_FALSE(SearchCompositions(s, Call(400.0, 50.0)).cut); // exactly the limit: complete

    FormulaWorkspace ws;
    s.maxIter = 1;
    // The single-search wrapper turns the cut into a Warning whose message mentions the cut.
    const SingleSearchOutcome listed =
        find_masses_single(ws, s, 400.0, 50.0, 10000, 10000, true, -1, false, 0, 0);
    EXPECT_TRUE(listed.cut);
    EXPECT_EQ(listed.title, "Warning");
    EXPECT_NE(listed.message.find("cut"), std::string::npos);
}

TEST(CompositionSearch, BadInputIsRefusedWithAMessage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double mz, ppm;
        void (*edit)(FormulaSettings&);
        const char* says;
    };
    // Each case starts from valid limits and breaks one setting. The outcome must be result -2, an
    // empty list, and a message naming the bad field.
    const Case cases[] = {
        {"nan m/z", nan, 1, [](FormulaSettings&) {}, "m/z"},
        {"negative m/z", -5, 1, [](FormulaSettings&) {}, "m/z"},
        {"zero ppm", 400, 0, [](FormulaSettings&) {}, "ppm"},
        {"negative minimum", 400, 1, [](FormulaSettings& s) { s.c.min = -1; }, "limits of C"},
        {"maximum below minimum", 400, 1, [](FormulaSettings& s) { s.o.min = 3, s.o.max = 2; },
         "limits of O"},
        {"no iterations", 400, 1, [](FormulaSettings& s) { s.maxIter = 0; }, "Max Iterations"},
        {"massless user element", 400, 1, [](FormulaSettings& s) { s.user[2].enabled = true; },
         "User element 3"},
        {"negative user mass", 400, 1,
         [](FormulaSettings& s) { s.user[3].enabled = true, s.user[3].mass = -2; }, "User element 4"},
    };
    for (const Case& c : cases) {
        FormulaSettings s = Petroleum();
        c.edit(s);
        FormulaWorkspace ws;
        const SingleSearchOutcome out =
            find_masses_single(ws, s, c.mz, c.ppm, 10000, 10000, true, -1, false, 0, 0);
        EXPECT_EQ(out.result, -2) << c.name;
        EXPECT_NE(out.message.find(c.says), std::string::npos) << c.name << ": " << out.message;
        EXPECT_TRUE(out.list.empty()) << c.name;
    }
    // A disabled user element may keep a mass of 0.
    EXPECT_FALSE(CheckSearchInput(Petroleum(), 400, 1));
}

TEST(CompositionSearch, ToleranceOfOneDaltonAsksFirst) {
    FormulaWorkspace ws;
    FormulaSettings s = Petroleum();
    s.n.max = s.o.max = s.s.max = 0;
    std::vector<bool> asked; // the singlePanel flag of each question
    bool goOn = false;
    // The callback receives the singlePanel flag, and its return value decides whether the search
    // continues; false makes the result -1.
    ws.goOnWithLargeTolerance = [&](bool singlePanel) {
        asked.push_back(singlePanel);
        return goOn;
    };
    EXPECT_EQ(find_masses_single(ws, s, 500.0, 2000.0, 10000, 10000, true, -1, false, 0, 0).result, -1)
        << "quit";
    EXPECT_EQ(asked, std::vector<bool>{true});

    goOn = true;
    EXPECT_GT(find_masses_single(ws, s, 500.0, 2000.0, 10000, 10000, true, -1, false, 0, 0).result, 0);
    EXPECT_EQ(asked.size(), 2u);

    // 1999 ppm of 500 is 0.9995 Da, while 2000 ppm is exactly 1 Da, so the question starts at 1 Da
    // inclusive.
    find_masses_single(ws, s, 500.0, 1999.0, 10000, 10000, true, -1, false, 0, 0); // just below 1 Da
    EXPECT_EQ(asked.size(), 2u) << "no question";

    ws.goOnWithLargeTolerance = nullptr; // nobody to ask: the search quits
    EXPECT_EQ(find_masses_single(ws, s, 500.0, 2000.0, 10000, 10000, true, -1, false, 0, 0).result, -1);
}

TEST(CompositionSearch, FastEnumerationMatchesThePlainNestedLoops) {
    // The fixed seed makes the 400 random setups reproducible.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> mzDist(90.0, 1200.0);
    std::uniform_int_distribution<int> small(0, 3);
    for (int trial = 0; trial < 400; ++trial) {
        FormulaSettings s;
        s.c.min = small(rng);
        // Some trials use -1 maxima, so both enumerators must treat that value the same way.
        s.c.max = trial % 3 == 0 ? -1 : 20 + 40 * small(rng);
        s.h.min = small(rng) * 2;
        s.h.max = trial % 4 == 0 ? -1 : 30 + 50 * small(rng);
        s.n.max = small(rng);
        s.o.max = trial % 5 == 0 ? -1 : 2 * small(rng);
        s.s.max = small(rng);
        s.p.max = trial % 7 == 0 ? 1 : 0;
        s.n.min = trial % 6 == 0 ? 1 : 0;
        s.user[0].enabled = trial % 2 == 0;
        s.user[0].max = small(rng);
        s.user[1].enabled = trial % 3 == 1;
        s.user[1].max = 1;
        s.user[2] = {"Na", 22.989769, 0, trial % 8 == 0 ? -1 : 1, 1, trial % 4 == 1};
        s.onlyOneUserElement = trial % 5 == 1;
        s.ionMode = static_cast<IonMode>(trial % 3);
        // Every tenth trial uses a 200 ppm window; the others use 0.2 to 3.1 ppm.
        SearchCall call = Call(mzDist(rng), trial % 10 == 0 ? 200.0 : 0.2 + 0.1 * (trial % 30));
        const ResolvedSearch r = ResolveSearch(s, call);
        std::vector<FoundCandidate> fast, plain;
        EnumerateInTolerance(r, fast);
        EnumerateInTolerancePlain(r, plain);
        // Size, order, counts and mass must all match exactly, so the fast enumeration may neither
        // reorder candidates nor compute masses differently.
        ASSERT_EQ(fast.size(), plain.size()) << "trial " << trial << " mz " << call.mz;
        for (std::size_t i = 0; i < fast.size(); ++i) {
            ASSERT_EQ(fast[i].counts, plain[i].counts) << "trial " << trial << " #" << i;
            ASSERT_EQ(fast[i].mass, plain[i].mass);
        }
    }
}
