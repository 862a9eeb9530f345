// The Xcalibur reader over a stand-in raw-file back end (the calls it makes, the scan choice,
// the mass list as the record), and over the system's own back end, which refuses every file.
#include "analysis/data/xcalibur_reader.h"
#include "platform/rawfile/raw_file.h"
#include "platform/runtime/popups.h"

#include <gtest/gtest.h>

namespace {

// What the stand-in back end holds and what was asked of it.
struct FakeRaw {
    int lastScan = 1;
    std::size_t entries = 3;
    std::vector<std::string> calls;
    int scanRead = 0;
};
FakeRaw fake;

class FakeRawFile : public rawfile::RawFile {
public:
    bool open(const std::string& path, std::string&) override {
        fake.calls.push_back("open " + path);
        return true;
    }
    bool setCurrentController(int type, int number) override {
        fake.calls.push_back("controller " + std::to_string(type) + " " + std::to_string(number));
        return true;
    }
    int lastSpectrumNumber() override { return fake.lastScan; }
    bool massListFromScanNum(int scan, rawfile::MassList& out) override {
        fake.scanRead = scan;
        for (std::size_t i = 0; i < fake.entries; ++i) {
            out.mz.push_back(100.0 + 0.001 * static_cast<double>(i) + scan);
            out.intensity.push_back(1e6 + static_cast<double>(i) + 0.25);
        }
        return true;
    }
    void close() override { fake.calls.push_back("close"); }
};

std::unique_ptr<rawfile::RawFile> makeFake() {
    return std::make_unique<FakeRawFile>();
}

class XcaliburReader : public ::testing::Test {
protected:
    ui::ScopedScriptedResponder popups;
    SpectrumRecord rec;
    ReadReport report;
    rawfile::Factory previous = nullptr;

    void SetUp() override {
        fake = FakeRaw{};
        previous = rawfile::setRawFileFactory(&makeFake);
    }
    void TearDown() override { rawfile::setRawFileFactory(previous); }
};

TEST_F(XcaliburReader, OneScanOpensWithoutAPromptAsAMassList) {
    fake.entries = 1200;
    ASSERT_EQ(ReadXcaliburData("/data/run.raw", rec, 0, report), 0);
    EXPECT_TRUE(popups->records.empty());
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"open /data/run.raw", "controller 0 1", "close"}));
    EXPECT_EQ(fake.scanRead, 1);
    EXPECT_EQ(rec.domain, DOMAIN_MASS_LIST);
    EXPECT_EQ(rec.point_count, 1200);
    ASSERT_EQ(rec.x_data.size(), 1200u);
    EXPECT_EQ(rec.x_data[1199], 101.0 + 0.001 * 1199);
    EXPECT_EQ(rec.data[1199], static_cast<float>(1e6 + 1199.25));
}

TEST_F(XcaliburReader, TheUserChoosesAmongSeveralScans) {
    fake.lastScan = 5;
    struct Case {
        const char* answer;
        int scan;
        bool warned;
    };
    const Case cases[] = {{"3", 3, false}, {"5", 5, false}, {"0", 1, true}, {"6", 1, true}, {"abc", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        popups->records.clear();
        popups->promptAnswers.push_back(c.answer);
        ReadReport rep;
        ASSERT_EQ(ReadXcaliburData("run.raw", rec, 0, rep), 0);
        EXPECT_EQ(fake.scanRead, c.scan);
        const auto prompts = popups->ofKind("prompt");
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].title, "Xcalibur RAW file contains Multple Files : Please Select One");
        EXPECT_EQ(prompts[0].text, "This file contains 5 files. Please choose one");
        ASSERT_EQ(rep.messages.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(rep.messages[0].title, "Scan Number sleceted does not exist");
            EXPECT_EQ(rep.messages[0].text, "Scan 1 was chosen instead.");
        }
    }
    // A batch run names the scan itself.
    popups->records.clear();
    ASSERT_EQ(ReadXcaliburData("run.raw", rec, 4, report), 0);
    EXPECT_EQ(fake.scanRead, 4);
    EXPECT_TRUE(popups->records.empty());
    EXPECT_EQ(GetNumberFilesinRaw("run.raw"), 5);
}

TEST_F(XcaliburReader, CancelledChoiceAndEmptyScanLeaveTheRecordAlone) {
    fake.lastScan = 2;
    rec.data = {7.0f};
    popups->promptAnswers.push_back("\x18");
    EXPECT_EQ(ReadXcaliburData("run.raw", rec, 0, report), -1);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_EQ(fake.calls.back(), "close");

    fake.entries = 0;
    EXPECT_EQ(ReadXcaliburData("run.raw", rec, 2, report), -1);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].text, "Scan 2 of run.raw holds no mass list.");
    EXPECT_EQ(rec.data, std::vector<float>{7.0f});
}

TEST(XcaliburOnLinux, EveryRawFileIsRefusedWithAMessage) {
    ui::ScopedScriptedResponder popups;
    SpectrumRecord rec;
    rec.data = {7.0f};
    ReadReport report;
    EXPECT_EQ(ReadXcaliburData("/data/run.raw", rec, 0, report), -1);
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
