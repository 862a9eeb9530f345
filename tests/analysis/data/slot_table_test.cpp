/*
 * Tests for the slot table. Get_New_Panel finds the first free slot and calls the walking-switch
 * reset hook before it searches. CloseSlot frees the slot's owned arrays, clears its SED state and
 * makes the highest slot still open current. Get_Active_Panel copies the current slot into a
 * caller's slot. TearDown also clears the hook, because the lambda installed by one test must not
 * fire in later tests.
 */
#include "analysis/data/slot_table.h"

#include <gtest/gtest.h>

namespace {

class SlotTable : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        reset();
        SetWalkingSwitchResetHook(nullptr);
    }
    static void reset() {
        for (auto& s : panels)
            s = SpectrumSlot{};
        SetCurrentSlot(-1);
        SedDataFlag = 0;
    }
    // Marks each listed slot as used and gives it plot_panel 100 + i, so a close can be seen
    // zeroing that value.
    static void use(std::initializer_list<int> slots) {
        for (int i : slots) {
            panels[i].in_use = 1;
            panels[i].plot_panel = 100 + i;
        }
    }
};

// A namespace-level counter, bumped by the hook. The test resets it itself because the fixture
// does not.
int walkingResets = 0;

TEST_F(SlotTable, NewPanelTakesTheFirstFreeSlotAndResetsWalkingFirst) {
    walkingResets = 0;
    SetWalkingSwitchResetHook([] { ++walkingResets; });
    use({0, 2});
    // Slots 0 and 2 are used, so the search returns 1. The hook fires once per call.
    EXPECT_EQ(Get_New_Panel(panels), 1);
    EXPECT_EQ(panels[1].in_use, 0) << "the search does not mark the slot used";
    EXPECT_EQ(walkingResets, 1);

    for (int i = 0; i < kSlotCount; ++i)
        panels[i].in_use = 1;
    // With every slot used, the search returns -1. Freeing only slot 31, the last valid index,
    // makes that the answer.
    EXPECT_EQ(Get_New_Panel(panels), -1);
    panels[31].in_use = 0;
    EXPECT_EQ(Get_New_Panel(panels), 31);
}

TEST_F(SlotTable, CloseReleasesTheSlotsArraysAndMakesTheHighestOpenSlotCurrent) {
    use({0, 1, 3, 5});
    SetCurrentSlot(3);
    SpectrumRecord& r = panels[3].spectrum;
    r.data = {1, 2, 3};
    r.data64 = {1.0};
    r.imag64 = {2.0};
    r.x_data = {3.0};
    r.peaks.resize(4);
    r.peak_count = 4;
    r.phase_re = {1};
    r.phase_im = {1};
    r.file_list = {"a", "b"};
    r.file_count = 2;
    r.phase = {0.5};  // owned by the phase tools: kept
    r.alt_data = {7}; // owned by the deconvolution tools: kept
    r.segments.resize(2);
    r.sed = 1;
    SedDataFlag = 1;

    // Slots 0, 1 and 5 stay open after slot 3 closes. The current slot becomes 5, the highest open
    // one, not a neighbour or the lowest.
    EXPECT_EQ(CloseSlot(3), 5);
    EXPECT_EQ(CurrentSlotIndex, 5);
    EXPECT_EQ(CurrentSpectrum, &panels[5].spectrum);
    EXPECT_EQ(panels[3].in_use, 0);
    EXPECT_EQ(panels[3].plot_panel, 0);
    // Arrays the slot owns are emptied and their counts zeroed. phase, alt_data and segments keep
    // their sizes.
    EXPECT_TRUE(r.data.empty() && r.data64.empty() && r.imag64.empty() && r.x_data.empty());
    EXPECT_TRUE(r.peaks.empty() && r.phase_re.empty() && r.phase_im.empty() && r.file_list.empty());
    EXPECT_EQ(r.peak_count, 0);
    EXPECT_EQ(r.file_count, 0);
    EXPECT_EQ(r.phase.size(), 1u);
    EXPECT_EQ(r.alt_data.size(), 1u);
    EXPECT_EQ(r.segments.size(), 2u);
    // Closing clears the record's sed and the global SedDataFlag together.
    EXPECT_EQ(r.sed, 0);
    EXPECT_EQ(SedDataFlag, 0);

    // The freed slot is reused before any higher one.
    EXPECT_EQ(Get_New_Panel(panels), 2);
}

TEST_F(SlotTable, ClosingTheLastOpenSlotLeavesNoSpectrumCurrent) {
    use({4});
    SetCurrentSlot(4);
    // Closing the only open slot returns -1 and leaves no current spectrum.
    EXPECT_EQ(CloseSlot(4), -1);
    EXPECT_EQ(CurrentSlotIndex, -1);
    EXPECT_EQ(CurrentSpectrum, nullptr);
}

TEST_F(SlotTable, CloseOutsideTheTableChangesNothing) {
    use({2});
    SetCurrentSlot(2);
    // Indices -1 and 32 fall outside the 32-slot table. Each call returns the current index, 2,
    // unchanged and frees nothing.
    EXPECT_EQ(CloseSlot(-1), 2);
    EXPECT_EQ(CloseSlot(32), 2);
    EXPECT_EQ(panels[2].in_use, 1);
}

TEST_F(SlotTable, ActivePanelCopiesTheCurrentSlot) {
    use({6});
    panels[6].spectrum.point_count = 77;
    SetCurrentSlot(6);
    SpectrumSlot copy;
    // The result is the caller's copy, filled from current slot 6.
    EXPECT_EQ(Get_Active_Panel(copy).spectrum.point_count, 77);
}

} // namespace
