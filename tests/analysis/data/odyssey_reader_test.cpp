// The Odyssey reader against files written to the layout byte by byte: every parameter it
// knows, the samples, ".Z" archives, and damaged files refused with their message.
#include "analysis/data/calibration_rewrite.h"
#include "analysis/data/odyssey_reader.h"
#include "analysis/data/zip_archive.h"
#include "support/foreign_file_writers.h"
#include "support/quarn_writer.h"
#include "support/unpack_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// TearDown clears UnzipToolPath, which some tests point at an external archiver, so it cannot
// reach later tests.
class OdysseyReader : public ::testing::Test {
protected:
    ScratchDir dir;
    UnpackSettingsReset settings;
    SpectrumRecord rec;
    ReadReport report;

    void TearDown() override { UnzipToolPath.clear(); }

    // Writes the bytes that odysseyFileBytes builds for the spec into the scratch folder and
    // returns that file's path.
    std::string write(const OdysseyFileSpec& spec, const std::string& name = "run.dat") {
        return writeBytes(dir / name, odysseyFileBytes(spec).bytes).string();
    }
    // Uses the fixture's record and report, so several reads in one test add their messages to the
    // same report.
    int read(const std::string& path) { return ReadOdysseyData(path, rec, report); }
};

// Sets every parameter the reader knows plus all five calibration coefficients, with
// Heterodyne_Flag given type 71. This spec is the well-formed base that several tests start from.
OdysseyFileSpec fullSpec() {
    OdysseyFileSpec spec;
    // -0.0f is included so the read can be checked for keeping the sign bit, not just the value.
    spec.samples = {1.5f, -2.25f, 3e-7f, 65504.0f, -0.0f};
    spec.parameters = {odysseyFloat("Signal_Bandwidth", 2.5e6f),
                       odysseyDouble("Reference_Frequency", 123456.789), odysseyDouble("Trap_Voltage", -1.25),
                       odysseyInt("Calib_Type", 3), odysseyInt("Heterodyne_Flag", 1, 71)};
    spec.coefficients = std::array<double, 5>{1.0e8, -2.5e9, 3.5, -4.5e-3, 5.5e2};
    return spec;
}

TEST_F(OdysseyReader, ReadsSamplesAndEveryKnownParameter) {
    // Stale values show what a successful read resets: data64 is emptied and collected_on becomes
    // "Unknown".
    rec.collected_on = "Earlier";
    rec.data64 = {1, 2};
    ASSERT_EQ(read(write(fullSpec())), 0);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_EQ(rec.point_count, 5);
    EXPECT_EQ(rec.data, (std::vector<float>{1.5f, -2.25f, 3e-7f, 65504.0f, -0.0f}));
    EXPECT_TRUE(std::signbit(rec.data[4]));
    EXPECT_TRUE(rec.data64.empty());
    EXPECT_EQ(rec.domain, DOMAIN_TRANSIENT);
    EXPECT_EQ(rec.bandwidth, 2.5e6);
    EXPECT_EQ(rec.reference_frequency, 123456.789);
    EXPECT_EQ(rec.trap_voltage, -1.25);
    // Calib_Type 3 selects the three-term law, and Heterodyne_Flag 1 selects negative heterodyne
    // detection.
    EXPECT_EQ(rec.cal_law, CAL_THREE_TERM);
    EXPECT_EQ(rec.detect_mode, DETECT_NEGATIVE_HETERODYNE);
    EXPECT_EQ(rec.cal_a, 1.0e8);
    EXPECT_EQ(rec.cal_b, -2.5e9);
    EXPECT_EQ(rec.cal_c, 3.5);
    EXPECT_EQ(rec.cal_d, -4.5e-3);
    EXPECT_EQ(rec.cal_e, 5.5e2);
    EXPECT_EQ(rec.collected_on, "Unknown") << "the default block comes first";
}

TEST_F(OdysseyReader, ParameterValuesAndTypes) {
    struct Case {
        const char* name;
        std::vector<OdysseyParameter> params;
        int32_t law, detect;
        double trap, bandwidth;
    };
    // The first row gives the values a read yields with no parameters: standard law, direct
    // detection, trap voltage 1.0 and bandwidth 1e6. Each later row is compared against these.
    const Case cases[] = {
        {"defaults without parameters", {}, CAL_STANDARD, DETECT_DIRECT, 1.0, 1e6},
        {"calib type 1 is the standard law",
         {odysseyInt("Calib_Type", 1)},
         CAL_STANDARD,
         DETECT_DIRECT,
         1.0,
         1e6},
        {"unknown calib type and flag leave them",
         {odysseyInt("Calib_Type", 7), odysseyInt("Heterodyne_Flag", 2)},
         CAL_STANDARD,
         DETECT_DIRECT,
         1.0,
         1e6},
        {"heterodyne 0 then 1, the last wins",
         {odysseyInt("Heterodyne_Flag", 0), odysseyInt("Heterodyne_Flag", 1)},
         CAL_STANDARD,
         DETECT_NEGATIVE_HETERODYNE,
         1.0,
         1e6},
        {"int32 of type 71", {odysseyInt("Calib_Type", 3, 71)}, CAL_THREE_TERM, DETECT_DIRECT, 1.0, 1e6},
        {"a value of another type is not taken",
         {odysseyFloat("Trap_Voltage", 9.0f), odysseyDouble("Signal_Bandwidth", 5.0),
          odysseyDouble("Calib_Type", 3)},
         CAL_STANDARD,
         DETECT_DIRECT,
         1.0,
         1e6},
        {"names are compared whole",
         {odysseyDouble("Trap_VoltageX", 9.0), odysseyDouble("trap_voltage", 9.0)},
         CAL_STANDARD,
         DETECT_DIRECT,
         1.0,
         1e6},
    };
    // SCOPED_TRACE names the failing case. The ASSERT inside the loop stops the whole test at the
    // first file that cannot be read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OdysseyFileSpec spec;
        spec.samples = {1, 2};
        spec.parameters = c.params;
        SpectrumRecord r;
        ReadReport rep;
        ASSERT_EQ(ReadOdysseyData(write(spec), r, rep), 0);
        EXPECT_EQ(r.cal_law, c.law);
        EXPECT_EQ(r.detect_mode, c.detect);
        EXPECT_EQ(r.trap_voltage, c.trap);
        EXPECT_EQ(r.bandwidth, c.bandwidth);
    }
}

TEST_F(OdysseyReader, SampleSectionOfTenBytesHoldsTwoPoints) {
    OdysseyFileSpec spec;
    spec.samples = {4.0f, 5.0f};
    // Two extra bytes make a 10-byte sample section: two 4-byte floats plus a remainder too short
    // to be a third point.
    spec.extraSampleBytes = 2;
    spec.parameters = {odysseyDouble("Trap_Voltage", 2.0)};
    ASSERT_EQ(read(write(spec)), 0);
    EXPECT_EQ(rec.point_count, 2);
    EXPECT_EQ(rec.data, (std::vector<float>{4.0f, 5.0f}));
    EXPECT_EQ(rec.trap_voltage, 2.0) << "the entries follow all ten bytes";
}

// Each damaged file ends in its message and -1, and the record keeps what it held.
TEST_F(OdysseyReader, DamagedFilesAreRefusedAndLeaveTheRecordAlone) {
    // Each case starts from this file's bytes and changes one thing, or replaces them outright.
    const OdysseyBytes good = odysseyFileBytes(fullSpec());
    const std::string incomplete = "Open Odyssey File Error";
    OdysseyFileSpec noSamples;
    noSamples.extraSampleBytes = 3;
    struct Case {
        const char* name;
        std::vector<char> bytes;
        std::string title, text; // text: the start of the message
    };
    // Works on a copy of the good bytes, so no change leaks into another case.
    auto with = [&](auto change) {
        std::vector<char> b = good.bytes;
        change(b);
        return b;
    };
    const Case cases[] = {
        {"empty", {}, incomplete, "This is NOT an Odyssey Data File"},
        {"a Quarn file", with([](auto& b) { b.assign(200, 'x'); }), incomplete,
         "This is NOT an Odyssey Data File"},
        {"script line ends early", with([](auto& b) { b[60] = '\n'; }), incomplete,
         "This is NOT an Odyssey Data File"},
        {"script name in another case", with([](auto& b) { b[52] = 'o'; }), incomplete,
         "This is NOT an Odyssey Data File"},
        {"cut inside the samples", with([&](auto& b) { b.resize(good.samplesAt + 6); }), incomplete,
         "The file "},
        {"cut inside the entries", with([&](auto& b) { b.resize(good.entriesAt + 20); }), incomplete,
         "The file "},
        {"cut inside the table", with([](auto& b) { b.resize(b.size() - 1); }), incomplete, "The file "},
        {"sample section far too long", with([](auto& b) { putBigEndian32(b, 16, 0xFFFFFFF0u); }), incomplete,
         "The file "},
        {"first sections far too long", with([](auto& b) {
             putBigEndian32(b, 8, 0xFFFFFFFFu);
             putBigEndian32(b, 12, 0xFFFFFFFFu);
         }),
         incomplete, "The file "},
        {"entry count far too large", with([](auto& b) { putBigEndian32(b, 32, 0x7FFFFFFFu); }), incomplete,
         "The file "},
        {"name offset past the end",
         with([&](auto& b) { putBigEndian32(b, good.entriesAt + 4, 0xFFFFFF00u); }), incomplete, "The file "},
        {"name length past the end", with([](auto& b) { putBigEndian32(b, 44, 0xFFFFFFFFu); }), incomplete,
         "The file "},
        {"table offset past the end",
         with([&](auto& b) { putBigEndian32(b, good.entriesAt + 5 * 16 + 8, 1u << 30); }), incomplete,
         "The file "},
        {"negative table offset",
         with([&](auto& b) { putBigEndian32(b, good.entriesAt + 5 * 16 + 8, 0xFFFFFFF8u); }), incomplete,
         "The file "},
        {"no samples", odysseyFileBytes(noSamples).bytes, incomplete,
         "The file " + (dir / "bad.dat").string() + " holds no samples."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumRecord r;
        r.data = {7.0f};
        r.point_count = 1;
        r.bandwidth = 42;
        ReadReport rep;
        // Every case writes the same bad.dat, which is why the no-samples message can name that
        // path.
        EXPECT_EQ(ReadOdysseyData(writeBytes(dir / "bad.dat", c.bytes).string(), r, rep), -1);
        ASSERT_EQ(rep.messages.size(), 1u);
        EXPECT_EQ(rep.messages[0].title, c.title);
        // rfind(text, 0) == 0 checks that the message begins with the expected text. The full
        // message is printed on failure.
        EXPECT_EQ(rep.messages[0].text.rfind(c.text, 0), 0u) << rep.messages[0].text;
        // The record was filled beforehand so that any partial write by a refused read would show
        // here.
        EXPECT_EQ(r.data, std::vector<float>{7.0f});
        EXPECT_EQ(r.point_count, 1);
        EXPECT_EQ(r.bandwidth, 42);
    }
}

// A missing path and a folder give the same message. report holds both because read() reuses the
// fixture's report.
TEST_F(OdysseyReader, MissingFileOrAFolderCannotBeFound) {
    EXPECT_EQ(read((dir / "missing.dat").string()), -1);
    EXPECT_EQ(read(dir.path().string()), -1);
    ASSERT_EQ(report.messages.size(), 2u);
    for (const ReaderMessage& m : report.messages) {
        EXPECT_EQ(m.title, "Error");
        EXPECT_EQ(m.text, "Can not find the file!");
    }
}

TEST_F(OdysseyReader, ArchiveIsReadFromAnUnpackedCopyThatIsRemovedAfterwards) {
    const fs::path temp = dir / "temp";
    fs::create_directory(temp);
    const std::string plain = write(fullSpec(), "ody.dat");
    // The read below opens plain + ".Z", so zip1 leaves the archive there. Removing the plain copy
    // ensures only the archive can be read.
    ASSERT_EQ(zip1(plain, dir.path().string()), 0);
    fs::remove(plain);
    // With UnzipToolFlag set, a ".Z" file is unpacked into TempFolderPath and read from there. The
    // checks after the read show the unpacked copy gone and the archive kept.
    UnzipToolFlag = 1;
    TempFolderPath = temp.string();
    ASSERT_EQ(read(plain + ".Z"), 0);
    EXPECT_EQ(rec.point_count, 5);
    EXPECT_EQ(rec.cal_law, CAL_THREE_TERM);
    EXPECT_TRUE(fs::is_empty(temp));
    EXPECT_TRUE(fs::exists(plain + ".Z"));

    // Without an unpacking tool a ".Z" file is read as it stands.
    UnzipToolFlag = 0;
    ReadReport plainRead;
    EXPECT_EQ(ReadOdysseyData(plain + ".Z", rec, plainRead), -1);
    EXPECT_EQ(plainRead.messages.at(0).text, "This is NOT an Odyssey Data File");
}

// When our own extraction fails the configured archiver is run; its exit status decides, and
// the archive is never removed.
TEST_F(OdysseyReader, ArchiverUnpacksWhatOurExtractionCannot) {
    const fs::path temp = dir / "temp";
    fs::create_directory(temp);
    UnzipToolFlag = 1;
    TempFolderPath = temp.string();
    // These seven bytes are not a zip archive, so the built-in extraction fails and UnzipToolPath
    // is run.
    const std::string archive = writeBytes(dir / "ody.dat.Z", {'n', 'o', 't', ' ', 'z', 'i', 'p'}).string();

    // /bin/false exits non-zero, which gives "Cannot unzip file!" and leaves temp empty.
    UnzipToolPath = "/bin/false";
    EXPECT_EQ(read(archive), -1);
    EXPECT_EQ(report.messages.at(0).title, "Error");
    EXPECT_EQ(report.messages.at(0).text, "Cannot unzip file!");
    EXPECT_TRUE(fs::exists(archive));
    EXPECT_TRUE(fs::is_empty(temp));

    // A stand-in archiver that "extracts" a prepared file into the folder it is given.
    const std::string source = write(fullSpec(), "prepared.dat");
    const fs::path tool = dir / "tool.sh";
    // The script exits 3 unless its first three arguments are "-min -e <archive>". It then copies
    // the prepared file to ody.dat in the folder named by its fourth argument, so the read
    // succeeds only with those arguments and that file name.
    std::ofstream(tool) << "#!/bin/sh\n[ \"$1 $2 $3\" = \"-min -e " << archive << "\" ] || exit 3\ncp '"
                        << source << "' \"$4/ody.dat\"\n";
    // owner_all includes execute permission, so the script can be run.
    fs::permissions(tool, fs::perms::owner_all);
    UnzipToolPath = tool.string();
    ReadReport second;
    // On failure the first message, if there is one, is printed to explain it.
    ASSERT_EQ(ReadOdysseyData(archive, rec, second), 0)
        << (second.messages.empty() ? "" : second.messages[0].text);
    EXPECT_EQ(rec.point_count, 5);
    EXPECT_TRUE(fs::is_empty(temp));
    EXPECT_TRUE(fs::exists(archive));
}

TEST_F(OdysseyReader, RewrittenCopyReadsBackWithTheStandardLawAndNewConstants) {
    const std::string source = write(fullSpec(), "ody.dat");
    std::string output = source + ".new";
    // Writes a copy with two new constants. Reading the copy back shows the standard law, c, d and
    // e zeroed, and the detection mode kept from the source.
    ASSERT_TRUE(Change_Odyssey_Calibration_Go(source, output, 4.7e7, -3.3e9).ok());
    ASSERT_EQ(read(output), 0);
    EXPECT_EQ(rec.cal_law, CAL_STANDARD);
    EXPECT_EQ(rec.cal_a, 4.7e7);
    EXPECT_EQ(rec.cal_b, -3.3e9);
    EXPECT_EQ(rec.cal_c, 0);
    EXPECT_EQ(rec.cal_d, 0);
    EXPECT_EQ(rec.cal_e, 0);
    EXPECT_EQ(rec.detect_mode, DETECT_NEGATIVE_HETERODYNE);
}

TEST_F(OdysseyReader, HandMadeFixture) {
    // Unlike the other tests, this file is not built by odysseyFileBytes, so the reader is checked
    // against bytes the test writers did not produce.
    ASSERT_EQ(read(VANTORIX_FIXTURES "/odyssey_be.dat"), 0);
    EXPECT_EQ(rec.data, (std::vector<float>{0.5f, -1.25f, 3.0f, 1024.0f}));
    EXPECT_EQ(rec.bandwidth, 1000000.0);
    EXPECT_EQ(rec.trap_voltage, 0.75);
    EXPECT_EQ(rec.reference_frequency, 2500.5);
    EXPECT_EQ(rec.detect_mode, DETECT_NEGATIVE_HETERODYNE);
    EXPECT_EQ(rec.cal_law, CAL_THREE_TERM);
    EXPECT_EQ(rec.cal_a, 1.5e8);
    EXPECT_EQ(rec.cal_b, -2.0e9);
    EXPECT_EQ(rec.cal_c, 10.0);
    EXPECT_EQ(rec.cal_d, 0.0);
    EXPECT_EQ(rec.cal_e, -1.0);
}

} // namespace
