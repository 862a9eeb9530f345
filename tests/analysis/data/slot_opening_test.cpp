/*
 * Tests for claiming a spectrum slot to open a file. ClaimSlotForOpen takes the first slot whose
 * in_use is zero and makes it current. It applies presets that depend on the OpenPreset and the
 * source kind. When every slot is in use it returns -1 and adds a warning to the ReadReport.
 * AbandonOpen, called after a read fails, brings back whatever slot was current before the claim.
 * The panels table, the current slot and SedDataFlag are shared globals, so the fixture clears
 * them around each test.
 */
#include "analysis/data/slot_opening.h"

#include <gtest/gtest.h>

namespace {

class SlotOpening : public ::testing::Test {
protected:
    ReadReport report;
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Runs in both SetUp and TearDown so that no test sees slots, a current index or a SED flag
    // left by another; -1 means no spectrum is current.
    static void reset() {
        for (auto& s : panels)
            s = SpectrumSlot{};
        SetCurrentSlot(-1);
        SedDataFlag = 0;
    }
};

TEST_F(SlotOpening, ClaimMakesTheFirstFreeSlotCurrentWithItsPresets) {
    // Slot 0 is busy, so the claim must land on slot 1. The values stored on slot 1 are presets
    // that a QuarnFile claim has to wipe.
    panels[0].in_use = 1;
    panels[1].spectrum.sed = 1;
    panels[1].spectrum.parent_slot = 4;
    panels[1].spectrum.parent_mass = 9;
    panels[1].pan_step = 3;
    // The return value is the claimed index, and the claim alone does not set in_use.
    EXPECT_EQ(ClaimSlotForOpen(OpenPreset::QuarnFile, SOURCE_QUARN, report), 1);
    EXPECT_EQ(CurrentSlotIndex, 1);
    EXPECT_EQ(CurrentSpectrum, &panels[1].spectrum);
    EXPECT_EQ(panels[1].in_use, 0) << "the plot window marks the slot used";
    EXPECT_EQ(panels[1].new_panel, 1);
    EXPECT_EQ(panels[1].pan_step, 0);
    EXPECT_EQ(panels[1].spectrum.sed, 0);
    EXPECT_EQ(panels[1].spectrum.parent_slot, -1);
    EXPECT_EQ(panels[1].spectrum.parent_mass, 0);
}

TEST_F(SlotOpening, PresetsDifferByWayOfOpening) {
    panels[0].pan_step = 3;
    panels[0].spectrum.parent_mass = 9;
    // A Series claim writes the source kind but keeps pan_step and parent_mass as they were.
    ClaimSlotForOpen(OpenPreset::Series, SOURCE_PEAK_LIST, report);
    EXPECT_EQ(panels[0].pan_step, 3) << "series keep the slot's display presets";
    EXPECT_EQ(panels[0].spectrum.source_kind, SOURCE_PEAK_LIST);
    EXPECT_EQ(panels[0].spectrum.parent_mass, 9);

    panels[0].x_unit = XUNIT_MZ;
    // For a dropped file, the x unit depends on the source: a SOURCE_QUARN drop switches it to
    // milliseconds, while a SOURCE_ODYSSEY drop keeps m/z.
    ClaimSlotForOpen(OpenPreset::Dropped, SOURCE_QUARN, report);
    EXPECT_EQ(panels[0].x_unit, XUNIT_TIME_MS);
    panels[0].x_unit = XUNIT_MZ;
    ClaimSlotForOpen(OpenPreset::Dropped, SOURCE_ODYSSEY, report);
    EXPECT_EQ(panels[0].x_unit, XUNIT_MZ);
}

TEST_F(SlotOpening, FullTableWarnsAndKeepsTheCurrentSpectrum) {
    for (auto& s : panels)
        s.in_use = 1;
    // Slot 5 is current before the claim; a failed claim must leave it current and must not write
    // SOURCE_ODYSSEY into it.
    SetCurrentSlot(5);
    EXPECT_EQ(ClaimSlotForOpen(OpenPreset::OtherFile, SOURCE_ODYSSEY, report), -1);
    EXPECT_EQ(CurrentSlotIndex, 5);
    EXPECT_EQ(CurrentSpectrum, &panels[5].spectrum);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].title, "Warning");
    EXPECT_EQ(report.messages[0].text, "Too many files open, close some files and reload.");
    EXPECT_EQ(panels[5].spectrum.source_kind, SOURCE_QUARN);
}

// A read that fails after the claim gives the current spectrum back; with none open before,
// none is current after.
TEST_F(SlotOpening, FailedReadLeavesTheCurrentSpectrumAsItWas) {
    // With slot 2 open and current, the claim takes slot 0 and makes it current. Abandoning then
    // returns to slot 2 and leaves slot 0 free.
    panels[2].in_use = 1;
    SetCurrentSlot(2);
    EXPECT_EQ(ClaimSlotForOpen(OpenPreset::QuarnFile, SOURCE_QUARN, report), 0);
    EXPECT_EQ(CurrentSlotIndex, 0);
    AbandonOpen();
    EXPECT_EQ(CurrentSlotIndex, 2);
    EXPECT_EQ(CurrentSpectrum, &panels[2].spectrum);
    EXPECT_EQ(panels[0].in_use, 0);

    // With nothing current before the claim, abandoning leaves nothing current rather than keeping
    // the abandoned slot.
    SetCurrentSlot(-1);
    ClaimSlotForOpen(OpenPreset::Dropped, SOURCE_QUARN, report);
    AbandonOpen();
    EXPECT_EQ(CurrentSlotIndex, -1);
    EXPECT_EQ(CurrentSpectrum, nullptr);
}

} // namespace
