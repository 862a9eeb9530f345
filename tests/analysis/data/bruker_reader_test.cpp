/*
 * Tests the Bruker fid reader. writeFid builds a raw fid file of int32 samples in either byte
 * order, with an optional acqus file that carries the byte order. Get_Bruker_Data must read
 * exactly kBrukerFidPoints samples as floats, set fixed acquisition and calibration values, and
 * reset the other fields to defaults. When it refuses a folder, it must report one error and leave
 * the record as it was. BrukerFidIsBigEndian's reading of the BYTORDA key and Get_Bruker2_Data's
 * read of a preset count are tested on their own.
 */
#include "analysis/data/bruker_reader.h"
#include "analysis/workbench/calibration/conversions.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = VANTORIX_FIXTURES;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// A fid file of `count` int32 values, zero except for `head` at the start and `tail` at the end,
// written in the given byte order; with `acqus`, an "acqus" file beside it.
void writeFid(const fs::path& folder, std::size_t count, const std::vector<int32_t>& head,
              const std::vector<int32_t>& tail, bool bigEndian, const std::string& acqus = "") {
    fs::create_directories(folder);
    // The buffer is zero-filled, so every sample not set from head or tail reads as 0.
    std::string bytes(count * 4, '\0');
    const auto put = [&](std::size_t i, int32_t v) {
        // Going through uint32_t keeps the shifts defined for negative values. Byte b takes bits
        // 24 − 8b in big-endian order or bits 8b in little-endian order, so 1 is written 00 00 00
        // 01 or 01 00 00 00.
        const auto u = static_cast<uint32_t>(v);
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + std::size_t(b)] = static_cast<char>(u >> (bigEndian ? 24 - 8 * b : 8 * b));
    };
    for (std::size_t i = 0; i < head.size(); ++i)
        put(i, head[i]);
    // tail fills the last tail.size() samples, ending at index count − 1.
    for (std::size_t i = 0; i < tail.size(); ++i)
        put(count - tail.size() + i, tail[i]);
    std::ofstream(folder / "fid", std::ios::binary) << bytes;
    // Without acqus the reader assumes little-endian order, as the "no acqus" case below expects.
    if (!acqus.empty())
        std::ofstream(folder / "acqus", std::ios::binary) << acqus;
}

// A record holding values of an earlier spectrum, to see what a read changes.
SpectrumRecord earlierSpectrum() {
    // Every field here differs from what a read sets, so the tests can tell the fields a read
    // overwrites from those a refused read keeps.
    SpectrumRecord r;
    r.data = {1, 2, 3};
    r.point_count = 3;
    r.detect_mode = DETECT_CENTRED_HETERODYNE;
    r.trap_voltage = 5;
    r.cal_d = 3;
    r.domain = DOMAIN_FREQUENCY;
    r.collected_by = "someone";
    r.source_kind = SOURCE_BRUKER;
    return r;
}

TEST(BrukerReader, FullTransientInEitherByteOrderGetsItsSamplesAndTheFixedValues) {
    ScratchDir dir;
    const std::vector<int32_t> head = {-2, 0, 1, kMax, kMin, 123456789};
    // le has no acqus and so is read little-endian; be gets BYTORDA 1, which marks it big-endian.
    writeFid(dir / "le", kBrukerFidPoints, head, {7}, false);
    writeFid(dir / "be", kBrukerFidPoints, head, {7}, true,
             "##TITLE= Parameter file\n##$BYTORDA= 1 \n##END=\n");
    for (const char* folder : {"le", "be"}) {
        SCOPED_TRACE(folder);
        SpectrumRecord r = earlierSpectrum();
        ReadReport report;
        ASSERT_EQ(Get_Bruker_Data((dir / folder).string(), r, report), 0);
        EXPECT_TRUE(report.messages.empty());
        ASSERT_EQ(r.data.size(), std::size_t(kBrukerFidPoints));
        EXPECT_EQ(r.point_count, 4194304);
        // A float holds 24 significant bits, so kMax becomes 2147483648 and 123456789 becomes
        // 123456792. Index 6 comes from the zero fill.
        EXPECT_EQ(std::vector<float>(r.data.begin(), r.data.begin() + 7),
                  (std::vector<float>{-2.0f, 0, 1, 2147483648.0f, -2147483648.0f, 123456792.0f, 0}));
        EXPECT_EQ(r.data.back(), 7.0f);
        // The written files carry only samples and byte order, so these values are fixed by the
        // reader rather than read from them.
        EXPECT_EQ(r.bandwidth, 1000000.0);
        EXPECT_EQ(r.cal_law, CAL_STANDARD);
        EXPECT_EQ(r.cal_a, 184265162.300805);
        EXPECT_EQ(r.cal_b, 16.417159487674827);
        EXPECT_EQ(r.cal_c, 0);
        EXPECT_EQ(r.root_sign, 1);
        EXPECT_EQ(r.trap_voltage, 1.0);
        EXPECT_EQ(r.excite_sweep_time, 0.003499);
        EXPECT_EQ(r.initial_frequency, 92004.1);
        EXPECT_EQ(r.final_frequency, 1500001.41);
        EXPECT_EQ(r.sweep_rate, 62.58);
        EXPECT_EQ(r.total_delay, 0.0035039999056607485);
        EXPECT_EQ(r.detection_bw, 1000000.0);
        // The rest is the default block.
        EXPECT_EQ(r.domain, DOMAIN_TRANSIENT);
        EXPECT_EQ(r.detect_mode, DETECT_DIRECT);
        EXPECT_EQ(r.cal_d, 0);
        EXPECT_EQ(r.collected_by, "Unknown");
        // The opener's source kind selects the A / (f + B) form of the law.
        double f = 500000, mz = 0;
        Freq_tomass(&f, &mz, 1, r);
        EXPECT_DOUBLE_EQ(mz, 184265162.300805 / (500000 + 16.417159487674827));
    }
}

TEST(BrukerReader, LongerFidGivesItsFirstPoints) {
    ScratchDir dir;
    // The fid is one sample longer than needed, so only the first kBrukerFidPoints are read. The
    // last value kept is the 9, and the trailing 99 is dropped.
    writeFid(dir.path(), std::size_t(kBrukerFidPoints) + 1, {5}, {9, 99}, false);
    SpectrumRecord r;
    ReadReport report;
    ASSERT_EQ(Get_Bruker_Data(dir.path().string(), r, report), 0);
    ASSERT_EQ(r.data.size(), std::size_t(kBrukerFidPoints));
    EXPECT_EQ(r.data.front(), 5.0f);
    EXPECT_EQ(r.data.back(), 9.0f);
}

TEST(BrukerReader, MissingOrShortFidIsRefusedAndTheRecordKeepsWhatItHeld) {
    ScratchDir dir;
    struct Case {
        const char* name;
        std::string folder;
        const char* text;
    };
    fs::create_directories(dir / "empty-folder");
    fs::create_directories(dir / "fid-is-folder" / "fid");
    fs::create_directories(dir / "empty-fid");
    std::ofstream(dir / "empty-fid" / "fid").close();
    fs::create_directories(dir / "device");
    // A link to a device is refused like a missing file, not read as an endless run of zeros.
    fs::create_symlink("/dev/zero", dir / "device" / "fid");
    writeFid(dir / "one-byte-short", std::size_t(kBrukerFidPoints), {}, {}, false);
    // This leaves the file one byte under the kBrukerFidPoints × 4 bytes needed.
    fs::resize_file(dir / "one-byte-short" / "fid", std::uintmax_t(kBrukerFidPoints) * 4 - 1);
    const Case cases[] = {
        {"no such folder", (dir / "missing").string(), "No fid file was found"},
        {"folder without fid", (dir / "empty-folder").string(), "No fid file was found"},
        {"fid is a folder", (dir / "fid-is-folder").string(), "No fid file was found"},
        {"fid is a device", (dir / "device").string(), "No fid file was found"},
        {"empty fid", (dir / "empty-fid").string(), "holds fewer than 4194304 samples"},
        {"one byte short", (dir / "one-byte-short").string(), "holds fewer than 4194304 samples"},
        {"the tiny fixture", (kFixtures / "bruker_be").string(), "holds fewer than 4194304 samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumRecord r = earlierSpectrum();
        ReadReport report;
        EXPECT_EQ(Get_Bruker_Data(c.folder, r, report), -1);
        ASSERT_EQ(report.messages.size(), 1u);
        EXPECT_EQ(report.messages[0].title, "File Input Error");
        EXPECT_NE(report.messages[0].text.find(c.text), std::string::npos) << report.messages[0].text;
        // A refused read changes nothing in the record.
        EXPECT_EQ(r.data, (std::vector<float>{1, 2, 3}));
        EXPECT_EQ(r.point_count, 3);
        EXPECT_EQ(r.detect_mode, DETECT_CENTRED_HETERODYNE);
        EXPECT_EQ(r.trap_voltage, 5);
    }
}

TEST(BrukerReader, ByteOrderComesFromTheAcqusFile) {
    struct Case {
        const char* name;
        std::string acqus; // empty: no acqus file
        bool bigEndian;
    };
    // A 5000-character line ahead of the key checks that a long line does not hide the lines after
    // it.
    const std::string longLine(5000, 'x');
    // The key must be exactly BYTORDA after "##$", and only a value of 1 means big-endian. Blanks,
    // CR LF, a missing final newline and leading binary bytes do not matter, and an empty value
    // means little-endian.
    const Case cases[] = {
        {"no acqus", "", false},
        {"BYTORDA 1", "##TITLE= a\n##$BYTORDA= 1 \n##END=\n", true},
        {"BYTORDA 0", "##$BYTORDA= 0 \n", false},
        {"no blank, CR LF, last line", "##$AQ_mod= 0\r\n##$BYTORDA=1", true},
        {"after an overlong line", longLine + "\n##$BYTORDA= 1 \n", true},
        {"another key ending in BYTORDA", "##$XBYTORDA= 1 \n", false},
        {"no value", "##$BYTORDA= \n", false},
        {"binary junk", std::string("\0\xff\n##$BYTORDA= 1\n", 17), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        if (!c.acqus.empty())
            std::ofstream(dir / "acqus", std::ios::binary) << c.acqus;
        EXPECT_EQ(BrukerFidIsBigEndian(dir.path().string()), c.bigEndian);
    }
    ScratchDir dir;
    // An acqus that is a folder is treated as no acqus.
    fs::create_directory(dir / "acqus");
    EXPECT_FALSE(BrukerFidIsBigEndian(dir.path().string())) << "acqus is a folder";
}

TEST(BrukerReader, PresetCountReadsTheTinyFixtureAndChangesNothingElse) {
    const std::string folder = (kFixtures / "bruker_be").string();
    SpectrumRecord r = earlierSpectrum();
    r.point_count = 11;
    ReadReport report;
    // The preset point_count of 11 decides how many samples are read from the tiny big-endian
    // fixture, and detect_mode and domain keep their earlier values.
    ASSERT_EQ(Get_Bruker2_Data(folder, 0, r, report), 0);
    EXPECT_EQ(r.data, (std::vector<float>{524288, -1048576, 262144, 0, 16, -2147221504, 0, 2, 2147483648.0f,
                                          -2147483648.0f, -2147483648.0f}));
    EXPECT_EQ(r.point_count, 11);
    EXPECT_EQ(r.detect_mode, DETECT_CENTRED_HETERODYNE);
    EXPECT_EQ(r.domain, DOMAIN_FREQUENCY);

    // 12 is more samples than the fixture holds, and 0 and a negative count are refused too. Each
    // failure leaves data unchanged.
    for (int32_t count : {12, 0, -1}) {
        SCOPED_TRACE(count);
        SpectrumRecord s = earlierSpectrum();
        s.point_count = count;
        ReadReport failed;
        EXPECT_EQ(Get_Bruker2_Data(folder, 0, s, failed), -1);
        ASSERT_EQ(failed.messages.size(), 1u);
        EXPECT_EQ(failed.messages[0].title, "File Input Error");
        EXPECT_EQ(s.data, (std::vector<float>{1, 2, 3}));
    }
}

} // namespace
