// The whole assignment on a petroleum-like list: Kendrick step, batch pass with top-down
// isotopes, isotope confirmation, RMS and percent assigned.
#include "analysis/formula/batch_passes.h"
#include "analysis/formula/isotope_rules.h"
#include "analysis/formula/kendrick_mass.h"
#include "analysis/formula/kendrick_step.h"
#include "petroleum_ladders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using namespace petroleum_ladders;

const KendrickPeak* ByPeak(const FormulaWorkspace& ws, int peakIndex) {
    for (const auto* a : {&ws.arrays.odd, &ws.arrays.even}) {
        for (const KendrickPeak& p : *a) {
            if (p.peak_index == peakIndex) {
                return &p;
            }
        }
    }
    return nullptr;
}

} // namespace

TEST(FormulaPipeline, PetroleumLaddersGetTheirFormulasIsotopesRmsAndPercent) {
    Fixture f;
    f.Ladder(25, 10, 0, 0, 0, 6, 1000, 2000, true); // HC
    f.Ladder(20, 10, 1, 0, 1, 6, 800, 1600, true);  // N1 S1, odd array
    f.Ladder(22, 12, 1, 0, 0, 5, 600, 1200, true);  // N1
    f.Ladder(18, 4, 0, 2, 0, 5, 400, 800, false);   // O2
    f.Add({0, 0, 0, 0, 0}, 0, 0);                   // placeholder replaced below
    f.peaks.back() = {355.5, 0, 50, 100, 0.001};    // nothing fits this mass defect
    f.lone = static_cast<int>(f.peaks.size()) - 1;

    FormulaWorkspace ws = Kendrick(f);
    const BatchPassOutcome out = calcform3(ws, Molecal());
    ASSERT_EQ(out.status, 0);
    EXPECT_TRUE(out.messages.empty());

    double sumSquares = 0, total = 0, assignedAbundance = 0;
    int assigned = 0;
    for (int i = 0; i < static_cast<int>(f.peaks.size()); ++i) {
        const KendrickPeak* p = ByPeak(ws, i);
        ASSERT_NE(p, nullptr);
        total += f.peaks[static_cast<std::size_t>(i)].height;
        if (i == f.lone) {
            EXPECT_EQ(p->formula, "No Hit");
            EXPECT_EQ(p->hits, 0);
            continue;
        }
        const Ion& ion = f.ions[static_cast<std::size_t>(i)];
        ASSERT_TRUE(p->counts || p->formula == "No Hit") << i << " " << p->mz;
        const ElementCounts c = p->counts.value_or(ElementCounts{});
        const Ion monoIon{ion.c, ion.h, ion.n, ion.o, ion.s};
        if (ion.c13 == 1 && ion.s34 == 0 && !KendrickIsOdd(monoIon.mass())) {
            // Only a series of the odd array looks for its 13C partners.
            EXPECT_EQ(p->formula, "No Hit") << i;
            EXPECT_EQ(p->hits, 0);
            continue;
        }
        EXPECT_EQ(c[kCarbon] + c[kUser1], ion.c) << i << " " << p->formula;
        EXPECT_EQ(c[kHydrogen], ion.h) << i << " " << p->formula;
        EXPECT_EQ(c[kNitrogen], ion.n) << i;
        EXPECT_EQ(c[kOxygen], ion.o) << i;
        EXPECT_EQ(c[kSulfur] + c[kUser2], ion.s) << i;
        EXPECT_EQ(c[kUser1], ion.c13) << i << " " << p->formula;
        EXPECT_EQ(c[kUser2], ion.s34) << i << " " << p->formula;
        const bool isotope = ion.c13 > 0 || ion.s34 > 0;
        EXPECT_EQ(p->hits < 0, isotope) << i << " " << p->formula;
        if (isotope) {
            EXPECT_EQ(p->formula[0], '#') << p->formula;
            EXPECT_DOUBLE_EQ(p->score, ion.s34 == 0 && ion.c13 == 1 ? 101.0 : 102.0);
            EXPECT_EQ(p->isotope_code, 100 * ion.s34 + ion.c13);
        }
        EXPECT_NEAR(p->ppm_error, f.errorsPpm[static_cast<std::size_t>(i)], 1e-6);
        sumSquares += p->ppm_error * p->ppm_error;
        assignedAbundance += f.peaks[static_cast<std::size_t>(i)].height;
        ++assigned;
    }
    EXPECT_EQ(out.assigned, assigned);
    EXPECT_NEAR(out.rms, std::sqrt(sumSquares / assigned), 1e-9);
    EXPECT_LT(out.rms, 0.3);
    EXPECT_NEAR(out.percent, 100.0 * assignedAbundance / total, 1e-9);
}

TEST(FormulaPipeline, PartnersConfirmedAtTheSnTheCalculatorPredicts) {
    // One N1 S1 ladder (C20-C22) in the odd array. With S/N s at every member the 13C peak is
    // expected above 3 noise widths when P(13C1) > 3 / s, the 34S peak when 0.0422 > 3 / s.
    // The 13C search also runs at the member whose check failed, so the 13C partner is found
    // at any S/N; the 34S partner only where it is expected.
    struct Case {
        double sn;
        bool c13, s34;
    };
    const Case cases[] = {{10, false, false}, {30, true, false}, {100, true, true}};
    for (const Case& c : cases) {
        Fixture f;
        for (int k = 0; k < 3; ++k) {
            const int carbon = 20 + k, h = 2 * carbon - 16;
            f.Add({carbon, h, 1, 0, 1}, 1000 - k, c.sn);
            f.Add({carbon, h, 1, 0, 1, 1}, 200 - k, 0);
            f.Add({carbon, h, 1, 0, 1, 0, 1}, 40 - k, 0);
        }
        FormulaWorkspace ws = Kendrick(f);
        ASSERT_EQ(calcform3(ws, Molecal()).status, 0);
        const KendrickPeak* mono = ByPeak(ws, 0);
        const KendrickPeak* c13 = ByPeak(ws, 1);
        const KendrickPeak* s34 = ByPeak(ws, 2);
        EXPECT_EQ(mono->iso_c13, c.c13 ? 1 : -1) << c.sn;
        EXPECT_EQ(mono->iso_s34 == 1, c.s34) << c.sn;
        EXPECT_EQ(c13->hits, -1) << c.sn << " " << c13->formula;
        EXPECT_EQ(s34->hits == -1, c.s34) << c.sn << " " << s34->formula;
        {
            EXPECT_EQ(c13->iso_c13, -99);
            EXPECT_EQ(c13->class_text, ",N1 S1 13C1 ");
            EXPECT_EQ(c13->formula.substr(0, 3), "#, "); // the 13C partner lies in the even array
        }
    }
    // The predictions themselves.
    EXPECT_EQ(check_c13_isotope(20, 16.8, 3.0, 0), 0);
    EXPECT_GT(check_c13_isotope(20, 16.9, 3.0, 0), 0);
    EXPECT_EQ(check_s34_isotope(1, 71.0, 3.0, 0), 0);
    EXPECT_GT(check_s34_isotope(1, 71.2, 3.0, 0), 0);
    EXPECT_EQ(check_c13_isotope(0, 1e6, 3.0, 0), 0);
    EXPECT_EQ(check_c13_isotope(20, 0, 3.0, 0), 0); // no signal: nothing expected
    EXPECT_EQ(check_c13_isotope(20, -5, 3.0, 0), 0);
    EXPECT_EQ(check_s34_c13_isotope(1, 20, 6400, 3.0, 0), 0);
    EXPECT_EQ(check_s34_c13_isotope(1, 20, 6500, 3.0, 0), 1);
}

TEST(FormulaPipeline, MissingSnComesFromTheNoiseAroundTheMember) {
    // Members without S/N get (abundance - noise level) / noise width before the checks.
    Fixture f;
    for (int k = 0; k < 3; ++k) {
        const int carbon = 20 + k, h = 2 * carbon - 16;
        f.Add({carbon, h, 1, 0, 1}, 1000 - k, 0);
        f.Add({carbon, h, 1, 0, 1, 1}, 200 - k, 0);
    }
    FormulaWorkspace ws = Kendrick(f);
    std::vector<double> asked;
    ws.noiseAt = [&](double mz) -> std::optional<MemberNoise> {
        asked.push_back(mz);
        return MemberNoise{400.0, 20.0};
    };
    ASSERT_EQ(calcform3(ws, Molecal()).status, 0);
    const KendrickPeak* mono = ByPeak(ws, 0);
    EXPECT_FLOAT_EQ(mono->sn, (1000.0f - 400.0f) / 20.0f);
    EXPECT_EQ(ByPeak(ws, 1)->hits, -1);
    EXPECT_FALSE(asked.empty());
}

TEST(FormulaPipeline, WithoutTopDownTheRanksStayOpenForTheNoHitPass) {
    Fixture f;
    f.Ladder(25, 10, 0, 0, 0, 4, 1000, 2000, false);
    f.Ladder(22, 12, 1, 0, 0, 4, 500, 1000, false);
    FormulaWorkspace ws = Kendrick(f);
    FormulaSettings s = Molecal();
    s.topDown = false;
    s.user[0].enabled = s.user[1].enabled = false;
    ASSERT_EQ(calcform3(ws, s).status, 0);
    for (const SeriesRank& r : ws.ranks) {
        EXPECT_EQ(r.hits, 0);
    }
    // The no-hit pass searches those ranks again (series spanning at least MINLIMIT).
    ASSERT_EQ(calcform4(ws, s).status, 0);
    for (const SeriesRank& r : ws.ranks) {
        EXPECT_GT(r.hits, 0);
    }
}

TEST(FormulaPipeline, RefusalsOfThePasses) {
    FormulaWorkspace empty;
    const BatchPassOutcome none = calcform3(empty, Molecal());
    EXPECT_EQ(none.status, -1);
    ASSERT_EQ(none.messages.size(), 1u);

    Fixture f;
    f.Ladder(25, 10, 0, 0, 0, 4, 1000, 2000, false);
    FormulaWorkspace ws = Kendrick(f);
    const BatchPassOutcome early = calcform4(ws, Molecal()); // no ranking yet
    EXPECT_EQ(early.status, -1);
    ASSERT_EQ(early.messages.size(), 1u);
    EXPECT_EQ(early.messages[0].title, "Operator Error");
    ASSERT_EQ(calcform3(ws, Molecal()).status, 0);
    EXPECT_EQ(calcform4(ws, Molecal()).status, 0);
    // A new Kendrick step makes the ranking stale.
    KendrickParameters p;
    ASSERT_EQ(KendrickCalculate(f.peaks, p, ws.arrays).status, 0);
    EXPECT_EQ(calcform4(ws, Molecal()).status, -1);

    FormulaSettings bad = Molecal();
    bad.user[2].enabled = true; // mass 0
    const BatchPassOutcome refused = calcform3(ws, bad);
    EXPECT_EQ(refused.status, -1);
    ASSERT_FALSE(refused.messages.empty());
    EXPECT_NE(refused.messages[0].text.find("User element 3"), std::string::npos);
}

TEST(FormulaPipeline, CutSearchesAreReported) {
    Fixture f;
    f.Ladder(25, 10, 0, 0, 0, 3, 1000, 2000, false);
    FormulaWorkspace ws = Kendrick(f);
    FormulaSettings s = Molecal();
    s.topDown = false;
    s.massAccuracy = 200; // many candidates
    s.maxIter = 2;
    const BatchPassOutcome out = calcform3(ws, s);
    ASSERT_EQ(out.status, 0);
    EXPECT_EQ(out.cutSearches, 1);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].title, "Warning");
    // A cut list is never reported as a unique hit.
    for (const KendrickPeak& p : ws.arrays.even.empty() ? ws.arrays.odd : ws.arrays.even) {
        EXPECT_NE(p.formula.substr(0, 1), ",") << p.formula;
    }
}
