// The Xcalibur reader over a stand-in raw-file back end (the calls it makes, the scan chooser,
// the mass list as the record), and over the system's own back end, which refuses every file.
#include "analysis/data/xcalibur_reader.h"
#include "platform/runtime/popups.h"
#include "support/fake_raw_file.h"

#include <gtest/gtest.h>

namespace {

// ScopedFakeRawFiles installs the fake back end for the life of the fixture. fake refers to the
// global fakeRaw that it drives. asked records each chooser call.
class XcaliburReader : public ::testing::Test {
protected:
    ScopedFakeRawFiles rawFiles;
    SpectrumRecord rec;
    ReadReport report;
    std::vector<int> asked; // the `last` each chooser call was given
    // A chooser giving `answer` (nullopt: cancelled) and noting that it was asked.
    ScanChooser answering(std::optional<long> answer) {
        // The lambda captures this, so it must not outlive the fixture.
        return [this, answer](int last) {
            asked.push_back(last);
            return answer;
        };
    }
    FakeRaw& fake = fakeRaw;
};

TEST_F(XcaliburReader, OneScanOpensWithoutAPromptAsAMassList) {
    fake.entries = 1200;
    // A file with one scan reads it without asking. The back end sees open, controller 0 1, and
    // close, in that order.
    ASSERT_EQ(ReadXcaliburData("/data/run.raw", rec, 0, answering(2), report), 0);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"open /data/run.raw", "controller 0 1", "close"}));
    EXPECT_EQ(fake.scanRead, 1);
    EXPECT_EQ(rec.domain, DOMAIN_MASS_LIST);
    EXPECT_EQ(rec.point_count, 1200);
    ASSERT_EQ(rec.x_data.size(), 1200u);
    // The fake's entry i has m/z 101 + 0.001 * i and intensity 1e6 + i + 0.25, narrowed to float
    // in data.
    EXPECT_EQ(rec.x_data[1199], 101.0 + 0.001 * 1199);
    EXPECT_EQ(rec.data[1199], static_cast<float>(1e6 + 1199.25));
}

TEST_F(XcaliburReader, TheUserChoosesAmongSeveralScans) {
    fake.lastScan = 5;
    struct Case {
        long answer;
        int scan;
        bool warned;
    };
    // Answers 3 and 5 lie in 1..5 and are read as given. Answers 0, 6 and -2 fall back to scan 1
    // and warn, using the title exactly as shown.
    const Case cases[] = {{3, 3, false}, {5, 5, false}, {0, 1, true}, {6, 1, true}, {-2, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        asked.clear();
        ReadReport rep;
        ASSERT_EQ(ReadXcaliburData("run.raw", rec, 0, answering(c.answer), rep), 0);
        EXPECT_EQ(fake.scanRead, c.scan);
        // The chooser is always given the last scan number, 5.
        EXPECT_EQ(asked, std::vector<int>{5});
        ASSERT_EQ(rep.messages.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(rep.messages[0].title, "Scan Number sleceted does not exist");
            EXPECT_EQ(rep.messages[0].text, "Scan 1 was chosen instead.");
        }
    }
    // A batch run names the scan itself.
    asked.clear();
    // A nonzero scan argument is read directly without asking.
    ASSERT_EQ(ReadXcaliburData("run.raw", rec, 4, answering(2), report), 0);
    EXPECT_EQ(fake.scanRead, 4);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(GetNumberFilesinRaw("run.raw"), 5);
}

TEST_F(XcaliburReader, CancelledChoiceAndEmptyScanLeaveTheRecordAlone) {
    fake.lastScan = 2;
    rec.data = {7.0f};
    // Cancelling returns -1 without a message. The raw file is still closed.
    EXPECT_EQ(ReadXcaliburData("run.raw", rec, 0, answering(std::nullopt), report), -1);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_EQ(fake.calls.back(), "close");
    // An empty chooser with several scans to choose from fails quietly.
    EXPECT_EQ(ReadXcaliburData("run.raw", rec, 0, ScanChooser{}, report), -1) << "nobody to choose";
    EXPECT_TRUE(report.messages.empty());

    fake.entries = 0;
    // An empty scan reports the scan and the path, and leaves the record's samples alone.
    EXPECT_EQ(ReadXcaliburData("run.raw", rec, 2, ScanChooser{}, report), -1);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].text, "Scan 2 of run.raw holds no mass list.");
    EXPECT_EQ(rec.data, std::vector<float>{7.0f});
}

TEST(XcaliburOnLinux, EveryRawFileIsRefusedWithAMessage) {
    // The scripted responder catches popups, so the test can check that none were shown and that
    // the refusal went only to the report.
    ui::ScopedScriptedResponder popups;
    SpectrumRecord rec;
    rec.data = {7.0f};
    ReadReport report;
    EXPECT_EQ(ReadXcaliburData("/data/run.raw", rec, 0, ScanChooser{}, report), -1);
    EXPECT_TRUE(popups->records.empty());
    const auto& messages = report.messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "File Input Error");
    EXPECT_NE(messages[0].text.find("Xcalibur RAW files cannot be read on this system"), std::string::npos);
    EXPECT_NE(messages[0].text.find("/data/run.raw"), std::string::npos);
    EXPECT_EQ(rec.data, std::vector<float>{7.0f});
    EXPECT_EQ(GetNumberFilesinRaw("/data/run.raw"), 0);
}

} // namespace
