#include "analysis/data/freq_tomass.h"
#include "analysis/phase/excite_range.h"
#include "platform/ui/popups.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

using testsupport::ScratchDir;

namespace {

double mzOf(double f, const SpectrumRecord &r) {
    double m = 0;
    Freq_tomass(&f, &m, 1, r);
    return m;
}

TEST(ExciteRange, ScriptBandBecomesTheMzRange) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    SpectrumSlot slot;
    slot.spectrum.path = (dir / "s.dat").string();
    std::ofstream(slot.spectrum.path)
        << "QUARN Data File v3.0\r\nexcite:\r\n LowFreq: 5\r\nlowfreq: 100000\r\n"
           "highfreq: 1000000\r\nData:\r\nlowfreq: 7\r\n";
    double high = 0, low = 0;
    ASSERT_EQ(GetExciteMaxMinfromScript(high, low, slot, 0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(high, mzOf(100000, slot.spectrum));
    EXPECT_DOUBLE_EQ(low, mzOf(1000000, slot.spectrum));
    EXPECT_GT(high, low);

    // Given frequencies are converted without reading the file.
    slot.spectrum.path = (dir / "missing.dat").string();
    ASSERT_EQ(GetExciteMaxMinfromScript(high, low, slot, 1, 200000, 400000), 0);
    EXPECT_DOUBLE_EQ(high, mzOf(200000, slot.spectrum));
    EXPECT_TRUE(popups->records.empty());
}

TEST(ExciteRange, MissingMarkerLeavesTheOutputsAlone) {
    ui::ScopedScriptedResponder popups;
    ScratchDir dir;
    SpectrumSlot slot;
    slot.spectrum.path = (dir / "s.dat").string();
    std::ofstream(slot.spectrum.path) << "lowfreq: 100000\nhighfreq: 1000000\n";
    double high = -3, low = -4;
    EXPECT_EQ(GetExciteMaxMinfromScript(high, low, slot, 0, 0, 0), -1);
    EXPECT_EQ(high, -3);
    EXPECT_EQ(low, -4);
    EXPECT_TRUE(popups->shown("File Input Error", "No Data Marker Found"));

    // Without frequency lines both ends are 1 Hz.
    std::ofstream(slot.spectrum.path) << "Data:\n";
    ASSERT_EQ(GetExciteMaxMinfromScript(high, low, slot, 0, 0, 0), 0);
    EXPECT_EQ(high, low);
}

TEST(FreqToMass, LawsAndTheOutOfRangeValue) {
    SpectrumRecord r;
    r.cal_a = 1e8;
    r.cal_b = -2e9;
    r.trap_voltage = -2;
    EXPECT_DOUBLE_EQ(mzOf(1e5, r), 1e8 / 1e5 + -2e9 * 2 / 1e10);
    EXPECT_EQ(mzOf(10, r), 100000) << "a negative m/z";
    EXPECT_EQ(mzOf(0, r), 100000) << "an infinite m/z";
    r.cal_law = CAL_THREE_TERM;
    r.cal_c = 4e9;
    EXPECT_DOUBLE_EQ(mzOf(1e5, r), 1e8 + -2e9 / 1e5 + 4e9 * 2 / 1e10);
    r.cal_law = CAL_STANDARD;
    r.source_kind = SOURCE_BRUKER;
    r.cal_c = 0;
    EXPECT_DOUBLE_EQ(mzOf(1e5, r), 1e8 / (1e5 - 2e9));
    r.cal_law = CAL_NONE;
    double m = 42;
    double f = 1e5;
    Freq_tomass(&f, &m, 1, r);
    EXPECT_EQ(m, 42) << "no law leaves the output alone";
}

} // namespace
