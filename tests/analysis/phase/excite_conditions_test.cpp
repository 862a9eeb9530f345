// The excitation conditions read from the experiment script at the head of a data file.
#include "analysis/phase/excite_conditions.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

using testsupport::ScratchDir;

namespace {

// Writes the given script text to "s.dat" in a scratch directory and points the slot's spectrum at
// it. dir is declared before slot, so it exists before the path is built, and the file lasts as
// long as the Script.
struct Script {
    ScratchDir dir;
    SpectrumSlot slot;
    explicit Script(const std::string& text) {
        slot.spectrum.path = (dir / "s.dat").string();
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before any reader opens it. Binary mode keeps the "\r\n" endings byte for byte.
        std::ofstream(slot.spectrum.path, std::ios::binary) << text;
    }
};

// One chirp from 100 kHz up to 500 kHz at 200 Hz/us, looped twice, then a 0.002 s delay event,
// then a detect event whose bandwidth line comes after "detect:". Every line ends in CRLF.
const char* kChirp = "time: 0.001\r\nexcite:\r\nemode: Chirp up\r\nlowfreq: 100000\r\nhighfreq: 500000\r\n"
                     "sweeprate: 200\r\nloops: 2\r\nendevent:\r\ntime: 0.002\r\nendevent:\r\ntime: 0.5\r\n"
                     "detect:\r\ndbandwidth: 800000\r\nendevent:\r\nData:\r\n";

TEST(ExciteConditions, ChirpOutputsDelayAndLength) {
    Script s(kChirp);
    ReadReport report;
    // BW starts at -5 so the check below shows that the first reading writes 0 to it rather than
    // leaving it alone.
    double F = 0, I = 0, SR = 0, D = 0, BW = -5;
    // Worked length: 400000 Hz at 200 Hz/us is 2000 us, and two loops make 0.004 s. With 0 instead
    // of 1 as the third argument, the excitation event's time comes back instead, as checked
    // below.
    const double len = GetExciteTime(s.slot, {&F, &I, &SR, &D, &BW}, 1, report);
    EXPECT_DOUBLE_EQ(len, 2 * 400000.0 / 200 / 1e6);
    EXPECT_EQ(F, 500000);
    EXPECT_EQ(I, 100000);
    EXPECT_EQ(SR, 200);
    EXPECT_DOUBLE_EQ(D, 0.002);
    EXPECT_EQ(BW, 0) << "the detection event's bandwidth lies after the detect line";
    EXPECT_DOUBLE_EQ(GetExciteTime(s.slot, {}, 0, report), 0.001) << "the excitation event's time";

    double F2 = 0, BW2 = 0, D2 = 0;
    // Null entries are outputs the caller does not want, so only F2, D2 and BW2 are written here.
    EXPECT_DOUBLE_EQ(GetExciteTime2(s.slot, {&F2, nullptr, nullptr, &D2, &BW2}, report), len);
    EXPECT_EQ(BW2, 800000) << "the second reading goes on to the data marker";
    EXPECT_DOUBLE_EQ(D2, 0.002);
    // GetExciteTime3 writes into the record it is given, so a copy is passed and its
    // excite_sweep_time and total_delay fields are checked afterwards.
    SpectrumRecord r = s.slot.spectrum;
    EXPECT_DOUBLE_EQ(GetExciteTime3(r, report), len);
    EXPECT_DOUBLE_EQ(r.excite_sweep_time, len);
    EXPECT_DOUBLE_EQ(r.total_delay, 0.002);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_EQ(Time_topt(s.slot, 0.001), 2000) << "1 ms at 1 MHz";
}

TEST(ExciteConditions, DisabledEventsSwiftAndManualConditions) {
    // The 0.004 s event is followed by "disabled event", so everything up to its "endevent:" is
    // skipped and the remaining delay comes out as zero.
    Script s("time: 0.001\nexcite:\nemode: chirp\nlowfreq: 1\nhighfreq: 2\nsweeprate: 1\nendevent:\n"
             "time: 0.004\ndisabled event\ntime: 0.3\nendevent:\ntime: 0.5\ndetect:\nData:\n");
    ReadReport report;
    double D = -1;
    GetExciteTime(s.slot, {nullptr, nullptr, nullptr, &D, nullptr}, 0, report);
    EXPECT_NEAR(D, 0, 1e-15) << "the disabled delay contributes nothing";

    Script swift("time: 0.003\nexcite:\nemode: swift-chirp\nlowfreq: 1\nhighfreq: 2\nsweeprate: 1\n"
                 "time: 0.5\ndetect:\nData:\n");
    double F = -9;
    // For a SWIFT excitation the event's time, 0.003 s, comes back even though the length was
    // asked for.
    EXPECT_DOUBLE_EQ(GetExciteTime(swift.slot, {&F, nullptr, nullptr, nullptr, nullptr}, 1, report), 0.003);
    EXPECT_EQ(F, -9) << "no outputs for a SWIFT excitation";

    SpectrumSlot missing;
    missing.spectrum.path = "/nonexistent/file.dat";
    // The file cannot be read, so these manual conditions are used. (400000 - 100000) Hz at 50
    // Hz/us is 6000 us, or 0.006 s, and the delay 3.5 comes back as 0.0035 s.
    ManualExcite m{100000, 400000, 50, 3.5, 0};
    EXPECT_DOUBLE_EQ(GetExciteTime(missing, {nullptr, nullptr, nullptr, &D, nullptr}, 1, report, &m),
                     300000.0 / 50 / 1e6);
    EXPECT_DOUBLE_EQ(D, 0.0035);
    EXPECT_TRUE(report.messages.empty());
}

TEST(ExciteConditions, FailuresLeaveTheOutputsAlone) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    // 1e308 minus -1e308 overflows to infinity. 1e9 Hz at 0.001 Hz/us is 1e12 us, a million
    // seconds. The last case has no sweep rate line at all.
    const Case cases[] = {
        {"no marker", "excite:\nemode: chirp\n", "No Data Marker Found"},
        {"disabled event never ends", "disabled event\nData:\n", "No Data Marker Found"},
        {"zero sweep rate", "excite:\nemode: chirp\nlowfreq: 1\nhighfreq: 2\nsweeprate: 0\ndetect:\nData:\n",
         "The chirp's sweep rate is 0: the excitation length cannot be computed."},
        {"chirp length not finite",
         "excite:\nemode: chirp\nlowfreq: -1e308\nhighfreq: 1e308\nsweeprate: 1\ndetect:\nData:\n",
         "The chirp's length is not finite or longer than any transient: the excitation length cannot be "
         "computed."},
        {"chirp longer than any transient",
         "excite:\nemode: chirp\nlowfreq: 0\nhighfreq: 1e9\nsweeprate: 0.001\ndetect:\nData:\n",
         "The chirp's length is not finite or longer than any transient: the excitation length cannot be "
         "computed."},
        {"missing sweep rate", "excite:\nemode: chirp\nlowfreq: 1\nhighfreq: 2\ndetect:\nData:\n",
         "The experiment script names a chirp excitation but has no \"sweeprate:\" line."},
    };
    for (const Case& c : cases) {
        Script s(c.text);
        // The same bandwidth as the event-time check below, where 1e4 s at this rate counts 2e10
        // points.
        s.slot.spectrum.bandwidth = 1e6;
        ReadReport report;
        double F = -7;
        EXPECT_EQ(GetExciteTime(s.slot, {&F, nullptr, nullptr, nullptr, nullptr}, 1, report), -1) << c.name;
        EXPECT_EQ(GetExciteTime2(s.slot, {&F, nullptr, nullptr, nullptr, nullptr}, report), -1) << c.name;
        // Both readers fail without writing F, so it keeps the -7 it started with.
        EXPECT_EQ(F, -7) << c.name;
        ASSERT_FALSE(report.messages.empty()) << c.name;
        EXPECT_EQ(report.messages.back().text, c.message) << c.name;
    }

    // An event time beyond any transient (1e4 s at 1 MHz is 2e10 points) is refused where it is
    // the result: the phasing run counts its points in an integer.
    Script s("time: 1e4\nexcite:\nemode: single\nendevent:\ndetect:\nData:\n");
    s.slot.spectrum.bandwidth = 1e6;
    ReadReport report;
    // With 0 the event time itself is the result, so this is where the 1e4 s time is refused.
    EXPECT_EQ(GetExciteTime(s.slot, {}, 0, report), -1);
    ASSERT_FALSE(report.messages.empty());
    EXPECT_NE(report.messages.back().text.find("event's time is not finite or longer than any transient"),
              std::string::npos);
}

} // namespace
