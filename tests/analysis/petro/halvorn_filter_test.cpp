/*
 * Tests the class-text parser and the filter that accepts or rejects a class by its N, O and S
 * counts and its porphyrin metals. HalvornLimitsFor turns the controls and an optional reference
 * class into starting limits. UseHalvornFilter then checks each class against the controls and
 * those limits, and returns 1 or a negative code. It may also raise the limits it is given, so
 * callers keep one limits object across calls.
 */
#include "analysis/petro/halvorn_filter.h"

#include <gtest/gtest.h>

namespace {

TEST(HalvornFilter, ClassCountsAreReadWhole) {
    struct Case {
        const char* text;
        int n, o, s, v, ni, result;
    };
    // Ni is read as nickel, not as N; a "34S" entry adds nothing to S; "N2O" returns -4 with o
    // left at 0.
    for (const Case& c : {
             Case{"N4V1O4", 4, 4, 0, 1, 0, 0},
             Case{"Ni1 N4", 4, 0, 0, 0, 1, 0},
             Case{"N4Ni1", 4, 0, 0, 0, 1, 0},
             Case{",N1 O2 S1 34S1 ", 1, 2, 1, 0, 0, 0},
             Case{"S1 34S2 ", 0, 0, 1, 0, 0, 0},
             Case{"HC34S1 ", 0, 0, 0, 0, 0, 0},
             Case{"HC", 0, 0, 0, 0, 0, 0},
             Case{"", 0, 0, 0, 0, 0, 0},
             Case{"N2O", 2, 0, 0, 0, 0, -4},
             Case{"NO3", 0, 3, 0, 0, 0, 0},
         }) {
        // Preset to -1, so each expected 0 proves the parser wrote that output.
        int n = -1, o = -1, s = -1, v = -1, ni = -1;
        EXPECT_EQ(ParseClass(c.text, &n, &o, &s, &v, &ni), c.result) << c.text;
        EXPECT_EQ(n, c.n) << c.text;
        EXPECT_EQ(o, c.o) << c.text;
        EXPECT_EQ(s, c.s) << c.text;
        EXPECT_EQ(v, c.v) << c.text;
        EXPECT_EQ(ni, c.ni) << c.text;
    }
}

TEST(HalvornFilter, LimitsStartFromTheReferenceClassWithinMinimumAndMaximum) {
    HalvornControls k; // N 0..2, O 0..6, S 0..2
    k.nMin = 1;
    const std::string reference = "N4 O3 ";
    // The reference's N4 is clamped to the N maximum of 2, its O3 is kept, and S, absent from it,
    // takes its minimum of 0.
    const HalvornFilterLimits l = HalvornLimitsFor(k, &reference);
    EXPECT_EQ(l.n, 2) << "never above the maximum";
    EXPECT_EQ(l.o, 3);
    EXPECT_EQ(l.s, 0);
    // Without a reference, each limit is its minimum.
    EXPECT_EQ(HalvornLimitsFor(k, nullptr).n, 1);
    k.oMax = 0;
    EXPECT_EQ(HalvornLimitsFor(k, &reference).o, 0) << "a maximum of 0 switches the element off";
}

TEST(HalvornFilter, ResultCodes) {
    struct Case {
        const char* text;
        bool vanadium, nickel;
        int result;
    };
    HalvornControls base; // N 0..2, O 0..6, S 0..2
    // With no reference, every limit is its minimum of 0, and a class may exceed the limits by one
    // atom in total. Vanadium rules give -10 to -12 and -16; nickel rules give -14, -15 and -17.
    for (const Case& c : {
             Case{"HC", false, false, 1},
             Case{",HC", false, false, 1},
             Case{"N1 ", false, false, 1},
             Case{"N2 ", false, false, -2},    // two above the limit 0
             Case{"N3 ", false, false, -2},    // above the maximum 2
             Case{"N1 O1 ", false, false, -3}, // the one atom of slack is used by N
             Case{"S1 ", false, false, 1},
             Case{"N4V1O4", false, false, -16},
             Case{"N4V1O4", true, false, 1},
             Case{"N4V2O4", true, false, -10},
             Case{"N3V1O4", true, false, -11},
             Case{"N4V1O2", true, false, -12},
             Case{"N4 Ni1 ", false, false, -17},
             Case{"Ni1 N4", false, true, 1},
             Case{"N3Ni1", false, true, -15},
             Case{"N4Ni2", false, true, -14},
         }) {
        HalvornControls k = base;
        k.vanadium = c.vanadium;
        k.nickel = c.nickel;
        // Rebuilt for each case, because UseHalvornFilter may raise the limits it is given.
        HalvornFilterLimits limits = HalvornLimitsFor(k, nullptr);
        const std::string text = c.text;
        EXPECT_EQ(UseHalvornFilter(&text, k, limits), c.result) << c.text;
    }
    HalvornFilterLimits limits;
    // No class text at all returns -8.
    EXPECT_EQ(UseHalvornFilter(nullptr, base, limits), -8);
}

TEST(HalvornFilter, MinimumsHoldAndPassingClassesBelowTheLimitRaiseItByOne) {
    HalvornControls k;
    k.sMin = 1;
    k.nMax = 3;
    const std::string reference = "N2 S1 ";
    // n starts at 2 from the reference, which is within the raised maximum of 3.
    HalvornFilterLimits limits = HalvornLimitsFor(k, &reference);
    ASSERT_EQ(limits.n, 2);
    const std::string hydrocarbonLike = "N1 ";
    EXPECT_EQ(UseHalvornFilter(&hydrocarbonLike, k, limits), -4) << "below the S minimum";
    const std::string n3s1 = "N3 S1 ";
    EXPECT_EQ(UseHalvornFilter(&n3s1, k, limits), 1) << "one N over the limit: the slack";
    EXPECT_EQ(limits.n, 2) << "a class above the limit does not widen it";
    const std::string n1s1 = "N1 S1 ";
    EXPECT_EQ(UseHalvornFilter(&n1s1, k, limits), 1);
    EXPECT_EQ(limits.n, 3) << "a passing class below the limit widens it by one";
    EXPECT_EQ(UseHalvornFilter(&n1s1, k, limits), 1);
    EXPECT_EQ(limits.n, 3) << "never past the maximum";
    const std::string n4s1 = "N4 S1 ";
    EXPECT_EQ(UseHalvornFilter(&n4s1, k, limits), -2) << "above the maximum";

    // With every maximum 0, no count limit applies: nine of each element, or 200 N, pass, and the
    // N limit stays 0.
    HalvornControls open; // every maximum 0: only minimums and porphyrin rules apply
    open.nMax = open.oMax = open.sMax = 0;
    HalvornFilterLimits none = HalvornLimitsFor(open, nullptr);
    const std::string many = "N9 O9 S9 ";
    EXPECT_EQ(UseHalvornFilter(&many, open, none), 1);
    const std::string big = "N200 ";
    EXPECT_EQ(UseHalvornFilter(&big, open, none), 1);
    EXPECT_EQ(none.n, 0);
}

} // namespace
