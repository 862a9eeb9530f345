/*
 * Tests copying a data file with new calibration coefficients. For QUARN files,
 * Change_QUARN_Calibration_Go must reproduce the source byte for byte except the two coefficient
 * lines and leave the source alone. For a .Z archive it must write a packed copy and empty the
 * temp folder, and a refused source yields a File Input Error and no copy. For Odyssey binary
 * files, built here by odyssey() from big-endian words, Change_Odyssey_Calibration_Go must rewrite
 * the calibration type name and the coefficient table.
 */
#include "analysis/data/calibration_rewrite.h"
#include "analysis/data/zip_archive.h"
#include "support/file_bytes.h"
#include "support/quarn_writer.h"
#include "support/read_back.h"
#include "support/unpack_settings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <minizip/unzip.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

class CalibrationRewrite : public ::testing::Test {
protected:
    UnpackSettingsReset settings;
    ScratchDir dir;

    // Writes an SED file of two float64 samples plus its second block, with coefficients 1.0 and
    // 2.0 for the rewrite to replace.
    fs::path sedSource(const std::string& name) {
        QuarnFileSpec spec;
        spec.header = {
            "Data Parameters:",          "Data Points: 2",     "Storage Type: double", "Collection Mode: SED",
            "Calib: Source Coeff0: 1.0", "Source Coeff1: 2.0", "Trap Voltage: 1"};
        spec.kind = SampleKind::Float64;
        spec.samples = {1.5, -2.5};
        spec.sed = true;
        spec.second = {3.5, 4.5};
        return writeQuarnFile(dir / name, spec);
    }
};

TEST(CalibrationParameters, BothBelowTheThresholdAreRefused) {
    // Either value above the threshold is enough. The comparison is signed, so b = −3.3e9 counts
    // as below it.
    EXPECT_FALSE(CalibrationParametersGiven(0, -3.3e9));
    EXPECT_FALSE(CalibrationParametersGiven(0.000001, 0));
    EXPECT_TRUE(CalibrationParametersGiven(4.7e7, 0));
    EXPECT_TRUE(CalibrationParametersGiven(0, 0.5));
}

TEST_F(CalibrationRewrite, QuarnCopyChangesOnlyTheCoefficientLines) {
    const fs::path source = sedSource("run1.dat");
    const std::string before = fileBytes(source);
    std::string output = source.string() + ".new";
    const double a = 107436293.12345678, b = -1234567.0987654321;
    // output is passed by reference and, for a plain source, comes back as given.
    ASSERT_TRUE(Change_QUARN_Calibration_Go(source.string(), output, a, b).ok());
    EXPECT_EQ(output, source.string() + ".new");

    std::string expected = before;
    const auto replace = [&](const std::string& from, const std::string& to) {
        expected.replace(expected.find(from), from.size(), to);
    };
    // A rewritten line drops any "Calib: " prefix and the blank after the colon. The value is
    // written precisely enough that reading it back gives a and b exactly.
    replace("Calib: Source Coeff0: 1.0\r\n", "Source Coeff0:107436293.12345678\r\n");
    replace("Source Coeff1: 2.0\r\n", "Source Coeff1:-1234567.0987654321\r\n");
    EXPECT_EQ(fileBytes(output), expected) << "the samples and both SED blocks are copied byte for byte";
    EXPECT_EQ(fileBytes(source), before);

    const SpectrumRecord back = readBack(output);
    EXPECT_EQ(back.cal_a, a);
    EXPECT_EQ(back.cal_b, b);
}

TEST_F(CalibrationRewrite, LowerCaseDataMarkerEndsTheHeader) {
    // Both header magics are accepted, and a lower-case "data:" line ends the header.
    for (const char* magic : {"QUARN Data File v3.0", "Vantorix Data File v4.00"}) {
        QuarnFileSpec spec;
        spec.magic = magic;
        spec.header = {"Data Points: 2", "Storage Type: float", "Source Coeff0: 1.0", "Source Coeff1: 2.0"};
        spec.marker = "data:";
        spec.kind = SampleKind::Float32;
        spec.samples = {1.5, -2.5};
        const fs::path source = writeQuarnFile(dir / "lower.dat", spec);
        std::string output = source.string() + ".new";
        fs::remove(output);
        const WriteResult r = Change_QUARN_Calibration_Go(source.string(), output, 3.0, 4.0);
        ASSERT_TRUE(r.ok()) << magic << ": " << r.message;
        std::string expected = fileBytes(source);
        // 18 is the length of the old line text, and a value such as 3.0 comes out with six
        // decimals.
        expected.replace(expected.find("Source Coeff0: 1.0"), 18, "Source Coeff0:3.000000");
        expected.replace(expected.find("Source Coeff1: 2.0"), 18, "Source Coeff1:4.000000");
        EXPECT_EQ(fileBytes(output), expected) << magic;
    }
}

TEST_F(CalibrationRewrite, ArchivedSourceGivesAPackedCopy) {
    fs::create_directory(dir / "tmp");
    const fs::path plain = sedSource("run1.dat");
    // zip1 packs the file into run1.dat.Z, and removing the plain file leaves the archive as the
    // only source.
    ASSERT_EQ(zip1(plain.string(), dir.path().string()), 0);
    fs::remove(plain);
    const std::string archive = (dir / "run1.dat.Z").string();
    const std::string archived = fileBytes(archive);
    // These globals make the rewrite unpack into the tmp folder.
    UnzipToolFlag = 1;
    TempFolderPath = (dir / "tmp").string();

    std::string output = archive + ".new";
    ASSERT_TRUE(Change_QUARN_Calibration_Go(archive, output, 5e7, 0).ok());
    // The .Z suffix is dropped from output. The rewritten file is packed to run1.dat.new.Z, and
    // both the unpacked copy and the temp files are removed.
    EXPECT_EQ(output, (dir / "run1.dat.new").string());
    EXPECT_FALSE(fs::exists(output)) << "only the packed copy remains";
    EXPECT_EQ(fileBytes(archive), archived);
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));

    // The packed copy holds one entry, named after the unpacked output.
    unzFile z = unzOpen64((output + ".Z").c_str());
    ASSERT_NE(z, nullptr);
    unz_global_info64 info{};
    unzGetGlobalInfo64(z, &info);
    EXPECT_EQ(info.number_entry, 1u);
    char name[256] = {};
    unzGoToFirstFile(z);
    unzGetCurrentFileInfo64(z, nullptr, name, sizeof name, nullptr, 0, nullptr, 0);
    EXPECT_STREQ(name, "run1.dat.new");
    unzClose(z);

    const SpectrumRecord back = readBack(output + ".Z");
    EXPECT_EQ(back.cal_a, 5e7);
    EXPECT_EQ(back.cal_b, 0);
}

TEST_F(CalibrationRewrite, BadQuarnSourcesLeaveNoCopy) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // "short" declares 3 float points but carries only 8 bytes, fewer than the 12 needed; its
    // message is not checked.
    const Case cases[] = {
        {"other kind", "Hello\nData:\n", "Not Valid QUARN Data File Format"},
        {"no marker", "QUARN Data File v3.0\nData Points: 2\n", "No Data Marker Found"},
        {"no count", "QUARN Data File v3.0\nStorage Type: float\nData:\n12345678", "No Data Count Specified"},
        {"short", "QUARN Data File v3.0\nData Points: 3\nStorage Type: float\nData:\n12345678", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "bad.dat", std::ios::binary) << c.text;
        std::string output = (dir / "bad.dat.new").string();
        const WriteResult r = Change_QUARN_Calibration_Go((dir / "bad.dat").string(), output, 1, 2);
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.title, "File Input Error");
        if (c.message) {
            EXPECT_EQ(r.message, c.message);
        }
        // No partial copy is left behind after any refusal.
        EXPECT_FALSE(fs::exists(output));
    }
}

// A small Odyssey file: one section of 4 bytes before the samples, 2 samples, three parameters,
// their names, and a coefficient table at offset 8 of the table section.
struct OdysseyFile {
    std::vector<char> bytes;
    std::size_t namesAt = 0, tableAt = 0;
};

// Writes the most significant byte first; getBe64 reads 8 bytes the same way and reinterprets them
// as a double.
void putBe32(std::vector<char>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

double getBe64(const std::string& b, std::size_t at) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return std::bit_cast<double>(v);
}

OdysseyFile odyssey(uint32_t tableOffset = 8) {
    // The section sizes w0–w4 fill the first five header words from offset 8, the parameter count
    // 3 fills word 6 and the name length fills word 9. w3 holds three 16-byte entries and w4 holds
    // three 24-byte names.
    const uint32_t w0 = 4, w1 = 0, w2 = 8, w3 = 48, w4 = 72, nameLength = 24;
    OdysseyFile f;
    // The buffer holds the 64-byte header, the five sections, then 8 bytes ahead of the table and
    // 40 bytes for its five doubles.
    f.bytes.assign(64 + w0 + w1 + w2 + w3 + w4 + 8 + 40, '\0');
    const uint32_t words[11] = {w0, w1, w2, w3, w4, 0, 3, 0, 0, nameLength, 0};
    for (int i = 0; i < 11; ++i)
        putBe32(f.bytes, 8 + 4 * i, words[i]);
    const std::string script = "Odyssey instrument control script\n";
    // Only the first 12 characters fit before byte 64. The rest is inserted at 64, which keeps the
    // header at 64 bytes and grows the first section.
    std::memcpy(f.bytes.data() + 52, script.data(), 12); // the line runs on past byte 64
    f.bytes.insert(f.bytes.begin() + 64, script.begin() + 12, script.end());
    // The inserted text is part of the first section in front of the samples.
    putBe32(f.bytes, 8, w0 + static_cast<uint32_t>(script.size() - 12));
    // Entries start after the header, the grown first section and sections 1 and 2. The names
    // start w3 bytes later and the table section w4 bytes after that.
    const std::size_t entries = 64 + w0 + (script.size() - 12) + w1 + w2;
    f.namesAt = entries + w3;
    f.tableAt = f.namesAt + w4;
    const char* names[3] = {"Trap_Voltage", "Calib_Type", "Calib_Coefficient_Table"};
    for (uint32_t e = 0; e < 3; ++e) {
        // Each 16-byte entry keeps its name's offset within the name block at its byte 4.
        putBe32(f.bytes, entries + 16 * e + 4, e * nameLength);
        std::memcpy(f.bytes.data() + f.namesAt + e * nameLength, names[e], std::strlen(names[e]));
    }
    f.bytes[entries + 16 + 1] = 4;
    putBe32(f.bytes, entries + 16 + 8, 3);
    // Entry 2's word at byte 8 gives the table's offset within its section, and tableAt is moved
    // by the default 8 to match.
    putBe32(f.bytes, entries + 32 + 8, tableOffset);
    f.tableAt += 8;
    return f;
}

TEST_F(CalibrationRewrite, OdysseyCopyHasTheStandardLawAndTheNewTable) {
    const OdysseyFile f = odyssey();
    const fs::path source = dir / "ody.dat";
    std::ofstream(source, std::ios::binary)
        .write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    std::string output = source.string() + ".new";
    ASSERT_TRUE(Change_Odyssey_Calibration_Go(source.string(), output, 4.7e7, -3.3e9).ok());

    const std::string copy = fileBytes(output);
    ASSERT_EQ(copy.size(), f.bytes.size());
    // In the copy, the second name's first two bytes are zero and the rest of Calib_Type is kept,
    // while the first name is untouched.
    EXPECT_EQ(copy.substr(f.namesAt + 24, 10), std::string("\0\0lib_Type", 10));
    EXPECT_EQ(copy.substr(f.namesAt, 12), "Trap_Voltage");
    // The table gets a and b followed by three zeros, each stored as a big-endian double.
    const double expected[5] = {4.7e7, -3.3e9, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(getBe64(copy, f.tableAt + 8 * i), expected[i]) << i;
    EXPECT_EQ(fileBytes(source), std::string(f.bytes.begin(), f.bytes.end()));
}

TEST_F(CalibrationRewrite, BadOdysseyFilesAreRefused) {
    std::string output = (dir / "x.new").string();
    std::ofstream(dir / "plain.dat") << "QUARN Data File v3.0\nData:\n" << std::string(80, 'x');
    WriteResult r = Change_Odyssey_Calibration_Go((dir / "plain.dat").string(), output, 1, 2);
    EXPECT_EQ(r.title, "Open Odyssey File Error");
    EXPECT_EQ(r.message, "This is NOT an Odyssey Data File");

    // 1 << 30 puts the table far beyond the file, which must be refused without writing any
    // output.
    const OdysseyFile f = odyssey(1u << 30); // a table far past the end of the file
    std::ofstream(dir / "ody.dat", std::ios::binary)
        .write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    r = Change_Odyssey_Calibration_Go((dir / "ody.dat").string(), output, 1, 2);
    EXPECT_EQ(r.title, "Open Odyssey File Error");
    EXPECT_FALSE(fs::exists(output));

    r = Change_Odyssey_Calibration_Go((dir / "missing.dat").string(), output, 1, 2);
    EXPECT_EQ(r.message, "Can not find the file!");
}

} // namespace
