// The reader against the byte-exact files of tests/fixtures, made without the program's writer.
// Expected values come from the fixtures' README (offsets and the values the script wrote).
#include "analysis/data/quarn_reader.h"
#include "analysis/workbench/settings/program_settings.h"
#include "platform/runtime/popups.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Every fixture named below is looked up in this folder, so each test reads the fixture bytes
// exactly as they stand.
const fs::path kFixtures = VANTORIX_FIXTURES;

// Reads the whole file as raw bytes; a file that does not open gives an empty string, which the
// size check in v3Expected then reports.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `rec` is the record every read fills; within one test it keeps its values between reads unless
// the test resets it.
class QuarnFixtures : public ::testing::Test {
protected:
    ui::ScopedScriptedResponder popups;
    SpectrumRecord rec;

    // The archive flag and the temporary folder are process-wide settings; clearing them before
    // and after each test keeps the archive test's values away from the plain-file reads.
    void SetUp() override {
        UnzipToolFlag = 0;
        TempFolderPath.clear();
    }
    void TearDown() override { SetUp(); }

    // Reads the named fixture into `rec`; an empty question means there is nobody to ask about the
    // detect mode.
    QuarnRead read(const std::string& name, bool wantSedPair = false, const DetectModeQuestion& ask = {}) {
        return ReadQuarnFile((kFixtures / name).string(), rec, wantSedPair, ask);
    }
};

// The version 3 file's samples as the README places them: 1024 int16 values from offset 220.
std::vector<float> v3Expected() {
    const std::string bytes = bytesOf(kFixtures / "v3_int16_crlf.dat");
    // 220 header bytes plus 1024 samples of 2 bytes each make 2268 bytes; a fixture of any other
    // size fails here before any sample is compared.
    EXPECT_EQ(bytes.size(), 220u + 2048u);
    std::vector<float> out(1024);
    for (std::size_t i = 0; i < out.size(); ++i) {
        int16_t v = 0;
        // memcpy takes each sample out of the string without forming an int16 pointer into its
        // buffer.
        std::memcpy(&v, bytes.data() + 220 + 2 * i, 2);
        out[i] = static_cast<float>(v) * 0.5f;
    }
    return out;
}

void expectV3Record(const SpectrumRecord& r) {
    EXPECT_EQ(r.point_count, 1024);
    EXPECT_EQ(r.stored_points, 0);
    EXPECT_EQ(r.bandwidth, 1024000.0);
    EXPECT_EQ(r.cal_law, CAL_STANDARD);
    EXPECT_EQ(r.cal_a, 1e8);
    EXPECT_EQ(r.cal_b, 0.0);
    EXPECT_EQ(r.trap_voltage, 1.5);
    EXPECT_EQ(r.exp_count, 1);
    EXPECT_EQ(r.detect_mode, DETECT_DIRECT);
    EXPECT_EQ(r.data, v3Expected());
    // Checks one value against the README directly, so a wrong offset or scale in v3Expected
    // cannot pass just by agreeing with itself.
    EXPECT_EQ(r.data[0], 7002.0f) << "the first int16 sample, 14004, scaled by 0.5";
    // An int16 source fills only the float samples; the double block stays empty.
    EXPECT_TRUE(r.data64.empty());
}

TEST_F(QuarnFixtures, Version3Int16WithCrLf) {
    const QuarnRead r = read("v3_int16_crlf.dat");
    ASSERT_EQ(r.status, 0);
    expectV3Record(rec);
    EXPECT_TRUE(r.report.messages.empty());
    EXPECT_FALSE(r.sed);
}

// Packed by another zip tool: an entry with a folder part and a data descriptor.
TEST_F(QuarnFixtures, ArchiveMadeByAnotherZipToolReadsLikeThePlainFile) {
    testsupport::ScratchDir temp;
    // With the flag set and a temporary folder given, the reader unpacks the .Z file into it; the
    // scratch folder lets the test check afterwards that nothing is left there.
    UnzipToolFlag = 1;
    TempFolderPath = temp.path().string();
    ASSERT_EQ(read("v3_int16_crlf.dat.Z").status, 0);
    // The record names the archive that was opened, not the unpacked copy.
    EXPECT_EQ(rec.path, (kFixtures / "v3_int16_crlf.dat.Z").string());
    expectV3Record(rec);
    EXPECT_TRUE(fs::is_empty(temp.path())) << "the unpacked copy is removed";
}

TEST_F(QuarnFixtures, Version4Float64SedPairGivesBothBlocks) {
    const QuarnRead r = read("v4_float64_sed.dat", true);
    ASSERT_EQ(r.status, 0);
    const std::vector<double> real{1.5, -2.25, 3.0, 0.125, -0.5, 1e-3, 2.0e5, -7.75};
    const std::vector<double> imag{-1.5, 2.25, -3.0, 0.0, 0.5, -1e-3, -2.0e5, 7.75};
    EXPECT_EQ(rec.point_count, 8) << "\"Real Data:\" does not end a version 4 header";
    EXPECT_EQ(rec.sed, 1);
    EXPECT_EQ(rec.data64, real);
    EXPECT_EQ(rec.data, std::vector<float>(real.begin(), real.end()));
    EXPECT_TRUE(r.sed);
    EXPECT_EQ(r.storage, STORAGE_FLOAT64);
    EXPECT_EQ(r.second.data64, imag);
    EXPECT_EQ(r.second.data, std::vector<float>(imag.begin(), imag.end()));
    ASSERT_TRUE(r.exciteRange.has_value());
    EXPECT_DOUBLE_EQ(r.exciteRange->first, 500.0) << "1e8 / 200 kHz";
    EXPECT_DOUBLE_EQ(r.exciteRange->second, 125.0) << "1e8 / 800 kHz";
    EXPECT_EQ(r.manualZero, 0.5);
    EXPECT_EQ(rec.detect_mode, DETECT_DIRECT) << "detect mode 3 reads as 0 in version 4";
    EXPECT_EQ(rec.bandwidth, 2000000.0);
    EXPECT_EQ(rec.phase_c, 0.5);
    EXPECT_EQ(rec.collected_on, "2024-05-06");
    EXPECT_EQ(rec.project_code, "FX-4");
    EXPECT_EQ(rec.collected_by, "fixture script");
}

TEST_F(QuarnFixtures, UnversionedWithLfOnlyTakesTheDetectModeAnswer) {
    int asked = 0;
    // Counts each time it is asked and answers with a negative heterodyne mode at 150 kHz, which
    // the reader must copy into the record.
    const DetectModeQuestion ask = [&]() -> std::optional<HeterodyneAnswer> {
        ++asked;
        return HeterodyneAnswer{DETECT_NEGATIVE_HETERODYNE, 150000.0};
    };
    ASSERT_EQ(read("unversioned_lf.dat", false, ask).status, 0);
    EXPECT_EQ(rec.point_count, 5);
    EXPECT_EQ(rec.bandwidth, 500000.0);
    EXPECT_EQ(rec.cal_a, 11.5);
    EXPECT_EQ(rec.phase_c, 0.25);
    EXPECT_EQ(rec.domain, 1);
    EXPECT_EQ(rec.data, (std::vector<float>{0.25f, -1.0f, 3.5f, 1024.0f, -0.0078125f}));
    EXPECT_EQ(rec.detect_mode, DETECT_NEGATIVE_HETERODYNE);
    EXPECT_EQ(rec.reference_frequency, 150000.0);
    EXPECT_EQ(asked, 1);

    // Direct mode (or nobody to ask) keeps the header's values.
    for (const DetectModeQuestion& direct :
         {DetectModeQuestion([] { return std::optional<HeterodyneAnswer>(); }), DetectModeQuestion{}}) {
        // The reset keeps the heterodyne answer from the first read from deciding these checks.
        rec = SpectrumRecord{};
        ASSERT_EQ(read("unversioned_lf.dat", false, direct).status, 0);
        EXPECT_EQ(rec.detect_mode, DETECT_DIRECT);
        EXPECT_EQ(rec.reference_frequency, SpectrumRecord{}.reference_frequency);
    }
    // Reuses the counting question on a version 3 file; the count staying at one shows the
    // question was never put.
    ASSERT_EQ(read("v3_int16_crlf.dat", false, ask).status, 0);
    EXPECT_EQ(asked, 1) << "a versioned file gives its own detect mode";
}

} // namespace
