/*
 * Tests PlotWindowPlace, which takes a cascade slot, a plot window's frame size and the child
 * area's size and gives the window's top-left corner. In the cases, each slot steps 20 down and 16
 * right from 50, 4. The row wraps back to the top once the frame would pass the bottom edge, and
 * the column wraps back once it would pass the right edge. The plain cascade is kept when the area
 * is zero or large enough.
 */
#include "analysis/workbench/display/plot_cascade.h"

#include <gtest/gtest.h>

namespace {

// One table row: the slot, the frame and area sizes passed in, and the expected top and left.
struct CascadeCase {
    const char* what;
    int slot, frameW, frameH, areaW, areaH;
    int top, left;
};

class PlotCascade : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(PlotCascade, WindowStandsWhereExpected) {
    const CascadeCase& c = GetParam();
    const WindowPlace at = PlotWindowPlace(c.slot, c.frameW, c.frameH, c.areaW, c.areaH);
    EXPECT_EQ(at.top, c.top) << c.what;
    EXPECT_EQ(at.left, c.left) << c.what;
}

// The main window's child area at its opening size is 998 x 659; a plot window's frame 904 x 588.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlotCascade,
    ::testing::Values(CascadeCase{"first window", 0, 904, 588, 998, 659, 50, 4},
                      CascadeCase{"second window still fits", 1, 904, 588, 998, 659, 70, 20},
                      CascadeCase{"third wraps to the first row", 2, 904, 588, 998, 659, 50, 36},
                      CascadeCase{"fourth", 3, 904, 588, 998, 659, 70, 52},
                      CascadeCase{"seventh wraps to the first column too", 6, 904, 588, 998, 659, 50, 4},
                      CascadeCase{"a large area keeps the plain cascade", 20, 904, 588, 1400, 1100, 450, 324},
                      CascadeCase{"no room below the first row starts at the top", 1, 500, 640, 998, 659, 0,
                                  20},
                      CascadeCase{"larger than the area", 3, 1200, 800, 998, 659, 0, 0},
                      CascadeCase{"area not known yet", 31, 904, 588, 0, 0, 670, 500}));

// Checks, with the table's sizes, that every slot from 0 to 31 keeps the whole frame inside the
// area after both wraps.
TEST(PlotCascade, EverySlotFitsInsideTheArea) {
    for (int slot = 0; slot < 32; ++slot) {
        const WindowPlace at = PlotWindowPlace(slot, 904, 588, 998, 659);
        EXPECT_GE(at.top, 0);
        EXPECT_LE(at.top + 588, 659) << "slot " << slot;
        EXPECT_LE(at.left + 904, 998) << "slot " << slot;
    }
}

} // namespace
