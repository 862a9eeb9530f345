/*
 * Checks the frequency spectrum file. StorePFDFile writes a frequency-domain record, refusing
 * transients, and the general reader takes it back as a DOMAIN_FREQUENCY_MZ spectrum with the same
 * samples, calibration, phase and text fields. FrequencyFileName derives the output name.
 * Get_Quarn_Frequency_Data_v10 parses the key lines up to "Data:" from an open stream given the
 * file size, then the float samples. The fixture's spectrum() is the one record each write and
 * refusal is compared against.
 */
#include "analysis/data/frequency_file.h"
#include "analysis/data/quarn_reader.h"
#include "analysis/data/slot_table.h"
#include "support/quarn_writer.h"
#include "support/read_back.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

class FrequencyFile : public ::testing::Test {
protected:
    ScratchDir dir;

    // Values that would lose digits at lower precision, such as cal_a's nine decimals and the 1e-7
    // sample, so exact comparisons after the round trip check full storage.
    SpectrumRecord spectrum() {
        SpectrumRecord r;
        r.domain = DOMAIN_FREQUENCY;
        r.point_count = 4;
        r.data = {0.5f, -1.0f, 3.25f, 1e-7f};
        r.bandwidth = 1234567.5;
        r.cal_a = 107436293.123456789;
        r.cal_b = -1234567.25;
        r.trap_voltage = -0.75;
        r.phase_a = 2.5e-12;
        r.phase_b = -3.75e-7;
        r.phase_c = 1.5;
        r.phase_degrees = 86;
        r.collected_on = "Mon Dec 14 2026";
        r.project_code = "PRJ7";
        r.collected_by = "A. Chemist";
        r.date = 20261214;
        return r;
    }
};

TEST_F(FrequencyFile, WrittenFileReadsBackAsTheSameSpectrumAgainstMz) {
    const SpectrumRecord r = spectrum();
    const std::string path = (dir / "run7.pfd").string();
    // The third argument of 1 comes back as sed 1 on the read record, while the global SedDataFlag
    // stays 0.
    ASSERT_TRUE(StorePFDFile(r, path, 1).ok());

    QuarnRead read;
    const SpectrumRecord back = readBack(path, &read);
    EXPECT_TRUE(read.frequencyData);
    EXPECT_EQ(back.domain, DOMAIN_FREQUENCY_MZ);
    EXPECT_EQ(back.cal_law, CAL_STANDARD);
    EXPECT_EQ(back.data, r.data);
    EXPECT_EQ(back.point_count, 4);
    EXPECT_EQ(back.bandwidth, r.bandwidth);
    EXPECT_EQ(back.cal_a, r.cal_a);
    EXPECT_EQ(back.cal_b, r.cal_b);
    EXPECT_EQ(back.trap_voltage, r.trap_voltage);
    EXPECT_EQ(back.phase_a, r.phase_a);
    EXPECT_EQ(back.phase_b, r.phase_b);
    EXPECT_EQ(back.phase_c, r.phase_c);
    EXPECT_EQ(back.phase_degrees, 86);
    EXPECT_EQ(back.sed, 1);
    EXPECT_EQ(back.collected_on, r.collected_on);
    EXPECT_EQ(back.project_code, r.project_code);
    EXPECT_EQ(back.collected_by, r.collected_by);
    EXPECT_EQ(back.date, r.date);
    EXPECT_EQ(SedDataFlag, 0);

    // getline stops at '\n', so the '\r' left on the first line shows the magic line ends in CRLF.
    std::ifstream in(path, std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "Vantorix Frequency Datafile v1.0\r");
}

TEST_F(FrequencyFile, TransientIsNotWritten) {
    SpectrumRecord r = spectrum();
    r.domain = DOMAIN_TRANSIENT;
    // The transient is refused before anything is written, so no file is left on disk.
    EXPECT_EQ(StorePFDFile(r, (dir / "t.pfd").string(), 0).status, -2);
    EXPECT_FALSE(fs::exists(dir / "t.pfd"));
}

TEST_F(FrequencyFile, NameIsMadeFromTheFileNameOnly) {
    // Only the last path part is looked at: .dat, .new, and .dat followed by .new or .Z become
    // .pfd; any other extension gets .pfd added, and folders named like data files are left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"/d/run7.dat", "/d/run7.pfd"},
        {"/d/run7.dat.new", "/d/run7.pfd"},
        {"/d/run7.dat.Z", "/d/run7.pfd"},
        {"/d/run7.new", "/d/run7.pfd"},
        {"/d/run7.bin", "/d/run7.bin.pfd"},
        {"/data.new/run7.bin", "/data.new/run7.bin.pfd"},
        {"/x.dat/y/run7.raw", "/x.dat/y/run7.raw.pfd"},
        {"run7.dat", "run7.pfd"},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(FrequencyFileName(source), expected) << source;
}

TEST_F(FrequencyFile, BrokenFilesAreRefusedWithTheirMessage) {
    struct Case {
        const char* name;
        std::string body; // after the magic line
        const char* message;
    };
    const Case cases[] = {
        {"no marker", "Datacount: 4\r\nBandwidth: 1000\r\n", "No Data Marker Found"},
        {"zero count", "Datacount: 0\r\nData:\r\n", "No Data Count Specified"},
        {"short", std::string("Datacount: 4\r\nData:\r\n") + std::string(8, '\0'), nullptr},
    };
    // Each case writes the magic line and then its body over the same file; in the short case the
    // count of 4 meets 8 bytes, two floats, and the message names fewer samples.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir / "bad.pfd";
        std::ofstream(p, std::ios::binary) << "Vantorix Frequency Datafile v1.0\r\n" << c.body;
        SpectrumRecord r;
        const QuarnRead read = ReadQuarnFile(p.string(), r, false);
        EXPECT_EQ(read.status, -1);
        const auto& shown = read.report.messages;
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().title, "File Input Error");
        if (c.message) {
            EXPECT_EQ(shown.back().text, c.message);
        } else {
            EXPECT_NE(shown.back().text.find("fewer samples"), std::string::npos);
        }
    }
}

TEST_F(FrequencyFile, KeysAreReadFromTheirColumns) {
    const fs::path p = dir / "keys.pfd";
    // No magic line: the body goes straight to the parser with its size, and keys match in any
    // case at the start of a line.
    std::ofstream(p, std::ios::binary)
        << "Datatype: frequency_domain\r\nDATACOUNT: 16000000\r\ndbandwidth: 0.5\r\n"
           "Aterm: 12.5\r\nnote Bterm: 99\r\nData:\r\n";
    fs::resize_file(p, fs::file_size(p) + 16000000u * sizeof(float)); // zero samples, sparse
    std::ifstream in(p, std::ios::binary);
    SpectrumRecord r;
    ReadReport report;
    ASSERT_EQ(Get_Quarn_Frequency_Data_v10(in, fs::file_size(p), r, report), 0);
    // 16,000,000 stored points are held in 2^24 = 16,777,216 points, the next power of two above,
    // with the data sized to match.
    EXPECT_EQ(r.point_count, 1 << 24);
    EXPECT_EQ(r.stored_points, 16000000);
    EXPECT_EQ(r.data.size(), std::size_t{1} << 24);
    EXPECT_EQ(r.bandwidth, 1000000.0) << "bandwidths of 1 and below are ignored";
    EXPECT_EQ(r.cal_a, 12.5);
    EXPECT_EQ(r.cal_b, SpectrumRecord{}.cal_b) << "a column key counts only at the start of a line";
}

TEST_F(FrequencyFile, ARefusedFileLeavesTheRecordAsItWas) {
    // Bodies without the magic line, each failing after some keys were read (Aterm, Project Code);
    // none of those values reaches the record.
    const std::string bodies[] = {
        "Datacount: 4\r\nBandwidth: 5000\r\nAterm: 12.5\r\n",                        // no data marker
        "Project Code = X\r\nDatacount: 0\r\nData:\r\n",                             // no count
        std::string("Datacount: 4\r\nAterm: 3\r\nData:\r\n") + std::string(8, '\0'), // short
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        const fs::path p = dir / "bad.pfd";
        std::ofstream(p, std::ios::binary) << body;
        std::ifstream in(p, std::ios::binary);
        // The fixture's values plus a path and x data, all compared after the refusal.
        SpectrumRecord r = spectrum();
        r.path = "/d/kept.pfd";
        r.x_data = {1, 2, 3, 4};
        ReadReport report;
        EXPECT_EQ(Get_Quarn_Frequency_Data_v10(in, fs::file_size(p), r, report), -1);
        const SpectrumRecord was = spectrum();
        EXPECT_EQ(r.path, "/d/kept.pfd");
        EXPECT_EQ(r.domain, was.domain);
        EXPECT_EQ(r.point_count, was.point_count);
        EXPECT_EQ(r.bandwidth, was.bandwidth);
        EXPECT_EQ(r.cal_a, was.cal_a);
        EXPECT_EQ(r.phase_degrees, was.phase_degrees);
        EXPECT_EQ(r.project_code, was.project_code);
        EXPECT_EQ(r.collected_on, was.collected_on);
        EXPECT_EQ(r.data, was.data);
        EXPECT_EQ(r.x_data, (std::vector<double>{1, 2, 3, 4}));
    }
}

} // namespace
