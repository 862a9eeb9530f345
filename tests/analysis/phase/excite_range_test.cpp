/*
 * Checks two paths to the excitation band's m/z range: one reads it from the script in a data
 * file, the other converts frequencies the caller passes in, both through Freq_tomass. A file with
 * no data marker must leave both outputs untouched and add one "File Input Error".
 */
#include "analysis/phase/excite_range.h"
#include "analysis/workbench/calibration/conversions.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

using testsupport::ScratchDir;

namespace {

// Converts one frequency to m/z with the record's calibration, the same conversion the expected
// values use.
double mzOf(double f, const SpectrumRecord& r) {
    double m = 0;
    Freq_tomass(&f, &m, 1, r);
    return m;
}

TEST(ExciteRange, ScriptBandBecomesTheMzRange) {
    ReadReport report;
    ScratchDir dir;
    SpectrumSlot slot;
    slot.spectrum.path = (dir / "s.dat").string();
    // Only the exact "lowfreq:" and "highfreq:" lines before "Data:" count. The indented "LowFreq:
    // 5" and the "lowfreq: 7" after the marker are both ignored.
    std::ofstream(slot.spectrum.path)
        << "QUARN Data File v3.0\r\nexcite:\r\n LowFreq: 5\r\nlowfreq: 100000\r\n"
           "highfreq: 1000000\r\nData:\r\nlowfreq: 7\r\n";
    double high = 0, low = 0;
    ASSERT_EQ(GetExciteMaxMinfromScript(high, low, slot, 0, 0, 0, report), 0);
    // The lower frequency gives the higher m/z, so high comes from 100000 Hz and low from 1000000
    // Hz.
    EXPECT_DOUBLE_EQ(high, mzOf(100000, slot.spectrum));
    EXPECT_DOUBLE_EQ(low, mzOf(1000000, slot.spectrum));
    EXPECT_GT(high, low);

    // Given frequencies are converted without reading the file.
    slot.spectrum.path = (dir / "missing.dat").string();
    // With the flag set, the given 200000 and 400000 Hz are used and the missing file is never
    // opened, so no message is added.
    ASSERT_EQ(GetExciteMaxMinfromScript(high, low, slot, 1, 200000, 400000, report), 0);
    EXPECT_DOUBLE_EQ(high, mzOf(200000, slot.spectrum));
    EXPECT_TRUE(report.messages.empty());
}

TEST(ExciteRange, MissingMarkerLeavesTheOutputsAlone) {
    ReadReport report;
    ScratchDir dir;
    SpectrumSlot slot;
    slot.spectrum.path = (dir / "s.dat").string();
    std::ofstream(slot.spectrum.path) << "lowfreq: 100000\nhighfreq: 1000000\n";
    double high = -3, low = -4;
    EXPECT_EQ(GetExciteMaxMinfromScript(high, low, slot, 0, 0, 0, report), -1);
    EXPECT_EQ(high, -3);
    EXPECT_EQ(low, -4);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].title, "File Input Error");
    EXPECT_EQ(report.messages[0].text, "No Data Marker Found");

    // Without frequency lines both ends are 1 Hz.
    std::ofstream(slot.spectrum.path) << "Data:\n";
    ASSERT_EQ(GetExciteMaxMinfromScript(high, low, slot, 0, 0, 0, report), 0);
    EXPECT_EQ(high, low);
}

} // namespace
