/*
 * Tests ScalePlotY, which gives a slot's y-axis range from its flags and, when handed a buffer,
 * rescales that buffer in place.
 */
#include "analysis/workbench/display/y_scaling.h"

#include <gtest/gtest.h>

TEST(YScaling, AxisRangeTable) {
    // The domain and sed values feed the record; relative and global are the slot's flags;
    // yMin/yMax form the whole trace's range and localMin/localMax the shown part's range.
    struct Case {
        const char* name;
        int domain, sed, fromZero, relative, global;
        float yMin, yMax, localMin, localMax;
        double wantMin, wantMax;
    } cases[] = {
        {"absolute global", 0, 0, 1, 0, 1, -5, 20, -2, 10, -5, 20},
        {"absolute local", 0, 0, 1, 0, 0, -5, 20, -2, 10, -2, 10},
        {"absolute local from zero", 2, 0, 1, 0, 0, -5, 20, -2, 10, 0, 10},
        {"relative global from zero", 2, 0, 1, 1, 1, -5, 20, -2, 10, 0, 100},
        {"relative global", 0, 0, 1, 1, 1, -5, 20, -2, 10, -25, 100},
        {"relative global negative", 0, 0, 1, 1, 1, -40, 10, -20, 5, -100, 25},
        {"relative local", 0, 0, 1, 1, 0, -5, 20, -2, 10, -10, 50},
        {"relative local negative", 0, 0, 1, 1, 0, -40, 10, -20, 5, -50, 12.5},
        {"relative local from zero", 1, 0, 1, 1, 0, -5, 20, -2, 10, 0, 50},
        {"sed is not from zero", 2, 1, 1, 0, 1, -5, 20, -2, 10, -5, 20},
        {"flat trace", 0, 0, 1, 0, 1, 7, 7, 7, 7, -1, 1},
    };
    // In the relative rows, the axis is the chosen range as a percent of the global range's larger
    // magnitude. Relative local with -2..10 over a divisor of 20 gives -10..50. With -20..5 over
    // 40 it gives -50..12.5. Domains 1 and 2 pin the minimum to 0, but domain 0 and an sed record
    // do not. A flat 7..7 trace widens to -1..1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumSlot s;
        s.spectrum.domain = c.domain;
        s.spectrum.sed = c.sed;
        s.spectrum.y_from_zero = c.fromZero;
        s.y_relative = c.relative;
        s.y_global = c.global;
        s.y_min = c.yMin;
        s.y_max = c.yMax;
        s.local_y_min = c.localMin;
        s.local_y_max = c.localMax;
        // A null buffer with a count of 0 asks only for the axis range and rescales nothing.
        YAxisRange r = ScalePlotY(s, nullptr, 0);
        EXPECT_DOUBLE_EQ(r.min, c.wantMin);
        EXPECT_DOUBLE_EQ(r.max, c.wantMax);
    }
}

// Relative scaling changes the passed values in place. -40 over a divisor of 40 becomes -100, and
// 10 becomes 25.
TEST(YScaling, RelativeValuesArePercentOfTheLargerMagnitude) {
    SpectrumSlot s;
    s.y_relative = 1;
    s.y_min = -40;
    s.y_max = 10;
    float y[] = {-40, 10, 0};
    ScalePlotY(s, y, 3); // transient: the divisor is |y_min|
    EXPECT_FLOAT_EQ(y[0], -100);
    EXPECT_FLOAT_EQ(y[1], 25);
    s.spectrum.domain = DOMAIN_FREQUENCY; // spectra divide by y_max
    float z[] = {5, 10};
    ScalePlotY(s, z, 2);
    EXPECT_FLOAT_EQ(z[0], 50);
    s.y_max = 0; // all zero: no percent of nothing
    float f[] = {0};
    ScalePlotY(s, f, 1);
    EXPECT_EQ(f[0], 0);
}
