// Sample counts the header states against the samples the file holds: a count the file cannot
// back is refused before anything is allocated for it.
#include "analysis/data/quarn_reader.h"
#include "analysis/data/sample_block.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

class QuarnSampleCounts : public ::testing::Test {
protected:
    ScratchDir dir;
    SpectrumRecord rec;

    // A file of exactly these bytes, then `zeros` zero bytes (a hole: no disk is used).
    std::string file(const std::string& bytes, std::uintmax_t zeros = 0) {
        const fs::path p = dir / "run.dat";
        std::ofstream(p, std::ios::binary) << bytes;
        fs::resize_file(p, bytes.size() + zeros);
        return p.string();
    }
};

struct RefusedCase {
    const char* name;
    std::string bytes;
    std::uintmax_t zeros;
};

// Each is refused with the short-file message naming the file, and no samples.
TEST_F(QuarnSampleCounts, CountsTheFileCannotBackAreRefused) {
    const RefusedCase cases[] = {
        // The stream meets the end of the file on the marker line itself.
        {"MarkerWithoutLineEnd", "QUARN Data File v3\nData Points: 2147483647\nData:", 0},
        {"MarkerWithoutLineEndFloat64",
         "QUARN Data File v3\nData Points: 100000000\nStorage Type: double\nData:", 0},
        {"MarkerWithLineEnd", "QUARN Data File v3\nData Points: 2147483647\nData:\n", 0},
        {"UnversionedMarkerWithoutLineEnd", "QUARN Data File\nData Points: 2147483647\nData:", 0},
        // 16,000,000 int16 samples stored, 2,000,000,000 phased points claimed.
        {"PhasedCountBeyondTheStoredSamples",
         "QUARN Data File v3.0\nData Points: 16000000\nStorage Type: "
         "int\nPhased_Datacount=2000000000\nData:\n",
         32000000},
        {"PhasedCountBeyondTheFile",
         "QUARN Data File v3.0\nData Points: 4\nStorage Type: float\nPhased_Datacount=1000000\nData:\n", 16},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        rec = SpectrumRecord{};
        const QuarnRead r = ReadQuarnFile(file(c.bytes, c.zeros), rec, false);
        EXPECT_EQ(r.status, -1);
        ASSERT_EQ(r.report.messages.size(), 1u);
        EXPECT_EQ(r.report.messages[0].title, "File Input Error");
        EXPECT_EQ(r.report.messages[0].text.rfind("The file ", 0), 0u) << r.report.messages[0].text;
        EXPECT_NE(r.report.messages[0].text.find("fewer samples"), std::string::npos);
        EXPECT_TRUE(rec.data.empty());
    }
}

// A saved SED frequency file: the phased count equals the samples of each block.
TEST_F(QuarnSampleCounts, AFileWhoseReadsFailIsRefusedWithTheSystemsReason) {
    // A folder under a data file's name opens, and every read of it fails (as an I/O error of
    // the disk does): a refusal naming the file and the reason, never an exception.
    const fs::path folder = dir / "run.dat";
    fs::create_directory(folder);
    const QuarnRead r = ReadQuarnFile(folder.string(), rec, false);
    EXPECT_EQ(r.status, -1);
    ASSERT_EQ(r.report.messages.size(), 1u);
    EXPECT_EQ(r.report.messages[0].title, "File Input Error");
    EXPECT_EQ(r.report.messages[0].text,
              "The file " + folder.string() + " could not be read: " + std::strerror(EISDIR) + ".");
}

TEST_F(QuarnSampleCounts, PhasedFileWithItsCountInEachBlockOpens) {
    QuarnFileSpec s;
    s.magic = "QUARN Data File v3.0";
    s.lineEnd = "\n";
    s.header = {"Data Points: 4",
                "Storage Type: double",
                "Collection Mode: SED",
                "Phased_Zero= 0.250000",
                "Phased_First= 0.000000",
                "Phased_Intercept= 0",
                "DOMAIN= 1",
                "Phased_Datacount= 4"};
    s.marker = "Real Data:";
    s.kind = SampleKind::Float64;
    s.samples = {1, 2, 3, 4};
    s.sed = true;
    s.secondMarker = "Imaginary Data:";
    s.second = {5, 6, 7, 8};
    const QuarnRead r = ReadQuarnFile(writeQuarnFile(dir / "phased.ftd", s).string(), rec, true);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(rec.point_count, 4);
    EXPECT_EQ(rec.phased_count, 4);
    EXPECT_EQ(rec.domain, 1);
    EXPECT_EQ(rec.data64, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(r.second.data64, (std::vector<double>{5, 6, 7, 8}));
    EXPECT_TRUE(r.report.messages.empty());
}

// The zero padding of a long transient stays allowed when a phased count names it.
TEST_F(QuarnSampleCounts, PhasedCountUpToThePaddedLengthOpens) {
    const std::string path = file(
        "QUARN Data File v3.0\nData Points: 16000000\nStorage Type: int\nPhased_Datacount=16777216\nData:\n",
        32000000);
    ASSERT_EQ(ReadQuarnFile(path, rec, false).status, 0);
    EXPECT_EQ(rec.point_count, 16777216);
    EXPECT_EQ(rec.stored_points, 16000000);
    EXPECT_EQ(rec.data.size(), 16777216u);
}

// The points past the stored samples of a long transient read as zeros whatever the memory
// held before: the reader writes the samples itself and clears only that tail. Memory just
// freed with other values in it is offered first to the arrays the reads make.
TEST_F(QuarnSampleCounts, PaddingBeyondTheStoredSamplesIsZero) {
    for (int storage : {STORAGE_FLOAT32, STORAGE_INT16, STORAGE_FLOAT64})
        for (std::size_t stored : {std::size_t(5), std::size_t(200000)})
            for (bool fromPath : {false, true}) {
                SCOPED_TRACE(std::to_string(storage) + " " + std::to_string(stored) +
                             (fromPath ? " path" : " stream"));
                const std::size_t size = storage == STORAGE_INT16 ? 2 : storage == STORAGE_FLOAT64 ? 8 : 4;
                const std::size_t padded = std::bit_ceil(stored);
                std::string body(stored * size, '\0');
                for (std::size_t i = 0; i < stored; ++i) {
                    const auto v = static_cast<int16_t>(i % 1000 + 1);
                    const float vf = v;
                    const double vd = v;
                    std::memcpy(&body[i * size],
                                size == 2   ? static_cast<const void*>(&v)
                                : size == 4 ? static_cast<const void*>(&vf)
                                            : static_cast<const void*>(&vd),
                                size);
                }
                const std::string path = file(body);
                { // leave freed memory full of non-zero values behind
                    std::vector<float> dirty(padded, 7.0f);
                    std::vector<double> dirty64(padded, 7.0);
                }
                std::ifstream in(path, std::ios::binary);
                SampleBlock block;
                ASSERT_EQ(ReadSampleBlock(in, body.size(), storage, static_cast<int32_t>(padded),
                                          static_cast<int32_t>(stored), 1.0, block, fromPath ? path : ""),
                          BLOCK_OK);
                ASSERT_EQ(block.data.size(), padded);
                bool samplesRight = true;
                for (std::size_t i = 0; i < stored; ++i)
                    samplesRight = samplesRight && block.data[i] == float(i % 1000 + 1);
                EXPECT_TRUE(samplesRight);
                EXPECT_EQ(std::count(block.data.begin() + std::ptrdiff_t(stored), block.data.end(), 0.0f),
                          std::ptrdiff_t(padded - stored));
            }
}

} // namespace
