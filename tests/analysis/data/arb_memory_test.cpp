/*
 * Tests the arbitrary-waveform memory check. Scripts are built from MS/MS excitation events of
 * given point counts, each followed by a delay. Check_Total_Mem_Use lays their waveforms into
 * sixteen 65536-point pages, and the test checks its return value, the lights it sets, the one
 * message it reports and the page it records on each excite event. Compute_Wave_Size is checked
 * for each excitation mode.
 */
#include "analysis/data/arb_memory.h"

#include <gtest/gtest.h>

namespace {

// The report texts are compared exactly, so a change in the checker's wording must be made here as
// well.
constexpr const char* kOverrun =
    "Current waveform config overruns waveform memory. Some waveforms not created.";
constexpr const char* kTwoBig =
    "Sequence can not contain two or more waveforms with greater than 64K data points each.";
constexpr const char* kTooBig = "Current waveform exceeds the 1MB limit of the arb and can not be created.";

// An MS/MS excitation of `points` waveform points, or a plain delay for 0.
EventRecord waveform(int points) {
    EventRecord e;
    if (points > 0) {
        // New_Excite must come first, because it creates the excite record that the next two lines
        // fill.
        New_Excite(e);
        e.excite->mode = EXCITE_MSMS;
        e.excite->msms->data_count = points;
    }
    return e;
}

// One table whose excite events are separated by delays (no adjacency warnings).
ExperimentRecord script(const std::vector<int>& points) {
    ExperimentRecord root;
    root.loops.resize(1);
    root.loops[0].tables.resize(1);
    for (int p : points) {
        root.loops[0].tables[0].events.push_back(waveform(p));
        root.loops[0].tables[0].events.push_back(waveform(0));
    }
    return root;
}

TEST(ArbMemory, LaysWaveformsIntoThePages) {
    // result is the return value, waves is the waves_avail light, and pages lists the arb_page
    // expected on each excite event in script order.
    struct Case {
        const char* name;
        std::vector<int> points;
        int result, waves;
        bool page0, total;
        const char* message; // null: none
        std::vector<int> pages;
    };
    const std::vector<int> sixteen(16, 65536);
    std::vector<int> seventeen(17, 65536);
    std::vector<int> sixteenPages;
    // Single-page waveforms take pages from 16 downward.
    for (int p = 16; p >= 1; --p)
        sixteenPages.push_back(p);
    // A waveform over 65536 points goes to page 0 and sets the page-0 warning. The 70000- and
    // 200000-point cases both leave 12 waves, and the last case's thirteen singles are one more
    // than those 12.
    const Case cases[] = {
        {"sixteen single pages", sixteen, 0, 0, false, false, nullptr, sixteenPages},
        {"a seventeenth", seventeen, -1, -1, false, true, kOverrun, {}},
        {"one big and singles", {70000, 100, 1}, 0, 12, true, false, nullptr, {0, 16, 15}},
        {"two big", {70000, 70000}, -1, -1, true, true, kTwoBig, {0}},
        {"four pages", {200000}, 0, 12, true, false, nullptr, {0}},
        {"whole memory", {16 * 65536}, 0, 0, true, false, nullptr, {0}},
        {"whole memory after a single", {1, 16 * 65536}, -1, -1, false, true, kOverrun, {16}},
        {"too long", {16 * 65536 + 1}, -1, -1, false, true, kTooBig, {}},
        {"singles meet the block",
         {200000, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         -1,
         -1,
         true,
         true,
         kOverrun,
         {0, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExperimentRecord root = script(c.points);
        ArbMemoryLights lights;
        ReadReport report;
        EXPECT_EQ(Check_Total_Mem_Use(root, lights, report), c.result);
        EXPECT_EQ(lights.waves_avail, c.waves);
        EXPECT_EQ(lights.page0_warning, c.page0);
        EXPECT_EQ(lights.total_warning, c.total);
        if (c.message) {
            ASSERT_EQ(report.messages.size(), 1u);
            EXPECT_EQ(report.messages[0].title, "Arb Memory Error!");
            EXPECT_EQ(report.messages[0].text, c.message);
        } else {
            EXPECT_TRUE(report.messages.empty());
        }
        const auto& events = root.loops[0].tables[0].events;
        // The index 2*i skips the delay that script puts after every excite event.
        for (std::size_t i = 0; i < c.pages.size(); ++i)
            EXPECT_EQ(events[2 * i].excite->arb_page, c.pages[i]) << i;
    }
}

TEST(ArbMemory, WaveformPointsByMode) {
    EventRecord e;
    EXPECT_EQ(Compute_Wave_Size(e), -1);
    New_Excite(e);
    ExciteRecord& x = *e.excite;
    x.low_frequency = 100000;
    x.high_frequency = 600000;
    x.sweep_rate = 100;
    x.clock_rate = 10000000;
    // At the 10 MHz clock rate those 5 ms come to 50000 points.
    EXPECT_EQ(Compute_Wave_Size(e), 50000); // 500 kHz at 100 Hz/us takes 5 ms
    x.mode = EXCITE_SINGLE_FREQ;
    x.length = 0.001;
    // 0.001 s at 10 MHz is 10000 points.
    EXPECT_EQ(Compute_Wave_Size(e), 10000);
    x.mode = EXCITE_SWIFT;
    EXPECT_EQ(Compute_Wave_Size(e), 0);
    // A sweep rate of 0 asks for more than any memory holds, never an undefined count.
    x.mode = EXCITE_CHIRP;
    x.sweep_rate = 0;
    EXPECT_GT(Compute_Wave_Size(e), 16LL * 65536);
}

TEST(ArbMemory, WarnsOfAdjacentExciteEventsAndCountsEveryTable) {
    ExperimentRecord root = script({});
    ArbMemoryLights lights;
    ReadReport report;
    EXPECT_EQ(Check_Total_Mem_Use(root, lights, report), 0);
    // With no excite events, all 16 pages are free.
    EXPECT_EQ(lights.waves_avail, 16);

    // Two back-to-back 10-point excite events, with the loop then copied, give two tables holding
    // four one-page waveforms, which leaves 12.
    root.loops[0].tables[0].events = {waveform(10), waveform(10)};
    root.loops.push_back(root.loops[0]);
    EXPECT_EQ(Check_Total_Mem_Use(root, lights, report), 0);
    EXPECT_EQ(lights.waves_avail, 12);
    // The report is reused, but the first check added nothing, so both messages come from the
    // second call, one for each table.
    ASSERT_EQ(report.messages.size(), 2u); // one for each table
    EXPECT_EQ(report.messages[1].title, "Warning!");
    EXPECT_EQ(report.messages[1].text, "You have two adjacent excite events. Unless there is a delay of at "
                                       "least 50 ms between them, the second will not transmit.");
}

} // namespace
