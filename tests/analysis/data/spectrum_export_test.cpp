/*
 * Tests for the spectrum exporters: CSV text, a binary XY file, raw binary floats, WAV, and the XY
 * file-name rule. Each export writes into a ScratchDir, and the test reads the whole file back
 * with fileBytes to compare bytes. valuesAt reads typed values at byte offsets in host byte order.
 * record builds a minimal SpectrumRecord from a domain, samples and bandwidth.
 */
#include "analysis/data/spectrum_export.h"
#include "support/file_bytes.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Copies n * sizeof(T) bytes starting at offset `at`. The caller must make sure `bytes` holds that
// many bytes from there.
template <typename T> std::vector<T> valuesAt(const std::string& bytes, std::size_t at, std::size_t n) {
    std::vector<T> v(n);
    std::memcpy(v.data(), bytes.data() + at, n * sizeof(T));
    return v;
}

// point_count is taken from the sample count; every other field keeps its default.
SpectrumRecord record(int domain, std::vector<float> data, double bandwidth) {
    SpectrumRecord r;
    r.domain = domain;
    r.point_count = static_cast<int32_t>(data.size());
    r.data.assign(data.begin(), data.end());
    r.bandwidth = bandwidth;
    return r;
}

// Traced values. In the transient case x steps by 1/(2 * 1e6) = 5e-7. In the frequency case x
// steps by 300 / 3 = 100, and the first intensity (42) is written as 0. Complex pairs print two
// columns and half the point count (8 samples give 4). The m/z case has a 100000 sentinel at f =
// 0, and with cal_a 1 and cal_b 0 the frequencies 1 and 2 give 1 and 0.5. A peak list writes the
// header only.
TEST(SpectrumExport, CsvTableByDomainAndDetectMode) {
    struct Case {
        const char* name;
        SpectrumRecord r;
        std::string expected;
    };
    SpectrumRecord complex = record(DOMAIN_FREQUENCY, {1, 2, 3, 4, 5, 6, 7, 8.25f}, 8);
    complex.detect_mode = DETECT_CENTRED_HETERODYNE;
    SpectrumRecord mz = record(DOMAIN_FREQUENCY_MZ, {9, 1.5f, 2.25f}, 3);
    mz.cal_a = 1;
    mz.cal_b = 0;
    const Case cases[] = {
        {"transient", record(DOMAIN_TRANSIENT, {1, -2, 3.5f, 0}, 1e6),
         "Number of Points: 4\nBandwidth: 1000000.000000\nData:\n0.000000e+00,1.000\n5.000000e-07,-2.000\n"
         "1.000000e-06,3.500\n1.500000e-06,0.000\n"},
        {"frequency", record(DOMAIN_FREQUENCY, {42, 1, 2}, 300),
         "Number of Points: 3\nBandwidth: "
         "300.000000\nData:\n0.000000,0.000\n100.000000,1.000\n200.000000,2.000\n"},
        {"complex pairs", complex,
         "Number of Points: 4\nBandwidth: 8.000000\nData:\n1.000, 2.000\n3.000, 4.000\n5.000, 6.000\n7.000, "
         "8.250\n"},
        {"mz with the display's sentinel at f = 0", mz,
         "Number of Points: 3\nBandwidth: 3.000000\nCoeff 0 = 1.000000\nCoeff 1 = 0.000000\nData:\n"
         "100000.000000,9.000\n1.000000,1.500\n0.500000,2.250\n"},
        {"peak list", record(DOMAIN_EXPLICIT_X, {1}, 5), "Number of Points: 1\nBandwidth: 5.000000\n"},
    };
    // Every case writes the same file name, so each export overwrites the previous one.
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SpectrumCsvExport(c.r, (dir / "s.csv").string()).ok());
        EXPECT_EQ(fileBytes(dir / "s.csv"), c.expected);
    }
}

// The layout is five int32 values (the point count, then zeros), then the x floats, then the y
// floats: 20 + 12 + 12 = 44 bytes. The x values are the same display m/z values the CSV shows,
// sentinel included.
TEST(SpectrumExport, BinaryXYHasTheLayoutAndTheDisplayAxis) {
    SpectrumRecord r = record(DOMAIN_FREQUENCY_MZ, {4, 5, 6}, 3);
    r.cal_a = 1;
    r.cal_b = 0;
    ScratchDir dir;
    ASSERT_TRUE(SpectrumXYExport(r, (dir / "s.bin").string()).ok());
    const std::string bytes = fileBytes(dir / "s.bin");
    ASSERT_EQ(bytes.size(), 20u + 24u);
    EXPECT_EQ(valuesAt<int32_t>(bytes, 0, 5), (std::vector<int32_t>{3, 0, 0, 0, 0}));
    EXPECT_EQ(valuesAt<float>(bytes, 20, 3), (std::vector<float>{100000, 1, 0.5f}));
    EXPECT_EQ(valuesAt<float>(bytes, 32, 3), r.data);
}

// Without a factor the samples are written as they are; a factor of 2 doubles each one.
TEST(SpectrumExport, RawBinaryHoldsTheScaledSamples) {
    const SpectrumRecord r = record(DOMAIN_FREQUENCY, {1, -2, 0.25f}, 3);
    ScratchDir dir;
    ASSERT_TRUE(SpectrumBinaryExport(r, (dir / "a.bin").string()).ok());
    EXPECT_EQ(valuesAt<float>(fileBytes(dir / "a.bin"), 0, 3), r.data);
    ASSERT_TRUE(SpectrumBinaryExport(r, (dir / "b.bin").string(), 2).ok());
    EXPECT_EQ(valuesAt<float>(fileBytes(dir / "b.bin"), 0, 3), (std::vector<float>{2, -4, 0.5f}));
}

// An existing ".bin" suffix is matched without regard to case. A bare name "bin" has no dot, so it
// still gets the suffix.
TEST(SpectrumExport, XYNameEndsInBin) {
    EXPECT_EQ(XyExportName("/d/spec.BIN"), "/d/spec.BIN");
    EXPECT_EQ(XyExportName("/d/spec.bin"), "/d/spec.bin");
    EXPECT_EQ(XyExportName("/d/spec.dat"), "/d/spec.dat.bin");
    EXPECT_EQ(XyExportName("bin"), "bin.bin");
}

// The header is 44 bytes. The RIFF size is 36 + 6 data bytes = 42; then come PCM format 1, one
// channel, 11025 Hz, a byte rate of 11025 * 2 = 22050, block align 2 and 16 bits. The ramp -1, 0,
// 1 maps to -32760, 0 and 32760 around its midpoint.
TEST(SpectrumExport, WavIsSixteenBitMonoPcmCentredOnTheSignal) {
    ScratchDir dir;
    const float ramp[3] = {-1, 0, 1};
    ASSERT_TRUE(WavExport(ramp, 3, (dir / "a.wav").string()).ok());
    const std::string a = fileBytes(dir / "a.wav");
    ASSERT_EQ(a.size(), 44u + 6u);
    EXPECT_EQ(a.substr(0, 4), "RIFF");
    EXPECT_EQ(valuesAt<uint32_t>(a, 4, 1)[0], 42u);
    EXPECT_EQ(a.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(valuesAt<uint32_t>(a, 16, 1)[0], 16u);
    EXPECT_EQ(valuesAt<uint16_t>(a, 20, 2), (std::vector<uint16_t>{1, 1}));
    EXPECT_EQ(valuesAt<uint32_t>(a, 24, 2), (std::vector<uint32_t>{11025, 22050}));
    EXPECT_EQ(valuesAt<uint16_t>(a, 32, 2), (std::vector<uint16_t>{2, 16}));
    EXPECT_EQ(a.substr(36, 4), "data");
    EXPECT_EQ(valuesAt<uint32_t>(a, 40, 1)[0], 6u);
    EXPECT_EQ(valuesAt<int16_t>(a, 44, 3), (std::vector<int16_t>{-32760, 0, 32760}));

    // A flat signal has no range, so it is written as silence.
    const float flat[2] = {5, 5};
    ASSERT_TRUE(WavExport(flat, 2, (dir / "b.wav").string()).ok());
    EXPECT_EQ(valuesAt<int16_t>(fileBytes(dir / "b.wav"), 44, 2), (std::vector<int16_t>{0, 0}));

    // A null buffer with count zero still gives a valid header-only file.
    ASSERT_TRUE(WavExport(nullptr, 0, (dir / "c.wav").string()).ok());
    EXPECT_EQ(fileBytes(dir / "c.wav").size(), 44u);
}

TEST(SpectrumExport, UnwritableTargetIsReported) {
    const SpectrumRecord r = record(DOMAIN_FREQUENCY, {1}, 3);
    // The missing folder makes the open fail; the result carries a title and a message naming the
    // path.
    const WriteResult res = SpectrumCsvExport(r, "/nonexistent-folder/x.csv");
    EXPECT_EQ(res.title, "File Output Error");
    EXPECT_NE(res.message.find("/nonexistent-folder/x.csv"), std::string::npos);
}

} // namespace
