// The ".phd" phase file: the writer's copy of a data file with its phase block, read back by the
// data-file reader, and the files it refuses.
#include "analysis/data/quarn_reader.h"
#include "analysis/phase/phase_file.h"
#include "support/quarn_writer.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Directory of sample data files, taken from the VANTORIX_FIXTURES definition.
const fs::path kFixtures = VANTORIX_FIXTURES;

// Values with many digits, so the round trip shows how much precision survives the text block.
PhaseCoefficients coefficients() {
    PhaseCoefficients c;
    c.sweep_rate = 123.456789;
    c.total_delay = 0.0012345678901;
    c.optimized_constant = 1.25;
    c.final_frequency = 987654.321;
    c.initial_frequency = 123456.789;
    c.initial_constant = 0.5;
    c.detection_bw = 2000000;
    c.use_delay_f = 0;
    return c;
}

// Two empty leading lines, a lowfreq line and the data parameter lines for the count. The samples
// i * 0.5 - 3 are exact in float, so they compare exactly after reading back.
QuarnFileSpec dataFile(int points) {
    QuarnFileSpec spec;
    spec.leadingLines = {"", ""};
    spec.header = {"lowfreq: 100000"};
    for (const std::string& l : dataParameterLines(points, "float", 1000000))
        spec.header.push_back(l);
    for (int i = 0; i < points; ++i)
        spec.samples.push_back(i * 0.5 - 3);
    return spec;
}

TEST(PhaseFile, RoundTripThroughTheReader) {
    ScratchDir dir;
    const auto src = writeQuarnFile(dir / "a.dat", dataFile(1024));
    const std::string target = (dir / "a.dat.phd").string();
    // The last argument keeps the first 1/2^k of the samples: 1024 >> 2 = 256.
    const WriteResult w = Save_Quarn_Phase_Coeff(src.string(), target, coefficients(), 2);
    ASSERT_TRUE(w.ok()) << w.message;

    const std::string text = testsupport::fileBytes(target);
    // The source's lines keep their CRLF endings, while the inserted phase block uses bare LF.
    EXPECT_EQ(text.rfind("\r\n\r\nQUARN Data File v3.0", 0), 0u) << "leading empty lines are kept";
    EXPECT_NE(text.find("Phase Parameters:\nOptimized Sweep Rate:123.456789\n"), std::string::npos);
    EXPECT_NE(text.find("Detection BW:2000000.000000\nUse Phase Delay F:0\n\nData Parameters:"),
              std::string::npos);
    EXPECT_NE(text.find("Data Points: 256\r\n"), std::string::npos) << "only the number changes";
    const std::size_t marker = text.find("Data:");
    ASSERT_NE(marker, std::string::npos);
    // Only the bytes after the marker line are counted here: 256 floats of 4 bytes each, so
    // nothing past the kept samples is copied.
    EXPECT_EQ(text.size() - text.find('\n', marker) - 1, 256u * 4) << "only the first N/4 samples";

    SpectrumRecord r;
    // The phase file must read back through the ordinary reader with the block's values and the
    // shortened data.
    const QuarnRead read = ReadQuarnFile(target, r, false);
    ASSERT_EQ(read.status, 0) << (read.report.messages.empty() ? "" : read.report.messages.back().text);
    EXPECT_EQ(r.point_count, 256);
    EXPECT_EQ(r.has_phase_block, 1);
    const PhaseCoefficients c = coefficients();
    EXPECT_DOUBLE_EQ(r.sweep_rate, c.sweep_rate);
    EXPECT_DOUBLE_EQ(r.total_delay, c.total_delay);
    EXPECT_DOUBLE_EQ(r.optimized_constant, c.optimized_constant);
    EXPECT_DOUBLE_EQ(r.final_frequency, c.final_frequency);
    EXPECT_DOUBLE_EQ(r.initial_frequency, c.initial_frequency);
    EXPECT_DOUBLE_EQ(r.initial_constant, c.initial_constant);
    EXPECT_EQ(r.detection_bw, 2000000);
    EXPECT_EQ(r.use_delay_f, 0);
    ASSERT_EQ(r.data.size(), 256u);
    // The last kept sample is 255 * 0.5 - 3 = 124.5, which also shows the samples kept their
    // order.
    EXPECT_EQ(r.data[255], 255 * 0.5f - 3);
}

TEST(PhaseFile, BlocksPerDataParametersLineAndTheCountRewrite) {
    ScratchDir dir;
    QuarnFileSpec spec = dataFile(8);
    spec.magic = "vantorix data file v4.00";
    // A second "Data Parameters:" line gets a block of its own, which the search for a second
    // "Phase Parameters:" below confirms.
    spec.header.insert(spec.header.begin(), "Data Parameters: again");
    const auto src = writeQuarnFile(dir / "b.dat", spec);
    const std::string target = (dir / "b.phd").string();
    ASSERT_TRUE(Save_Quarn_Phase_Coeff(src.string(), target, coefficients(), 0).ok());
    const std::string text = testsupport::fileBytes(target);
    EXPECT_EQ(text.find("Phase Parameters:", text.find("Phase Parameters:") + 1) != std::string::npos, true);
    // With k = 0 all 8 samples are kept and the count is unchanged.
    EXPECT_NE(text.find("Data Points: 8\r\n"), std::string::npos);

    // A header without a "Data Parameters:" line (as many acquisitions write it) keeps the
    // optimum too: the block stands before the data marker and reads back.
    QuarnFileSpec none = dataFile(8);
    // A header with only a count line and a double storage line, and no "Data Parameters:" line.
    none.header = {"Data Points: 8", "Storage Type: double"};
    none.kind = SampleKind::Float64;
    const auto src2 = writeQuarnFile(dir / "c.dat", none);
    ASSERT_TRUE(Save_Quarn_Phase_Coeff(src2.string(), (dir / "c.phd").string(), coefficients(), 0).ok());
    const std::string t2 = testsupport::fileBytes(dir / "c.phd");
    // The block follows the last header line directly and ends with an empty line before the
    // marker.
    EXPECT_NE(t2.find("Storage Type: double\r\nPhase Parameters:\nOptimized Sweep Rate:123.456789\n"),
              std::string::npos)
        << t2.substr(0, t2.find("Data:"));
    EXPECT_NE(t2.find("Use Phase Delay F:0\n\nData:"), std::string::npos);
    // 8 samples of 8 bytes each follow the marker.
    EXPECT_EQ(t2.size() - t2.find('\n', t2.find("Data:")) - 1, 8u * 8) << "float64 samples stay float64";
    SpectrumRecord r;
    ASSERT_EQ(ReadQuarnFile((dir / "c.phd").string(), r, false).status, 0);
    EXPECT_EQ(r.has_phase_block, 1);
    EXPECT_DOUBLE_EQ(r.sweep_rate, coefficients().sweep_rate);
    EXPECT_DOUBLE_EQ(r.total_delay, coefficients().total_delay);
    ASSERT_EQ(r.data.size(), 8u);
    EXPECT_EQ(r.data[7], 7 * 0.5f - 3);
}

// Each refused source leaves no target and no other file behind.
TEST(PhaseFile, RefusedInputsWriteNothing) {
    ScratchDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const std::string header = "QUARN Data File v3.0\nData Parameters:\nStorage Type: float\n";
    // 2e9 points need far more than the 16 bytes present. The SED file holds its one real sample
    // in "1234" but ends at its second marker. The binary case is a magic line followed by 10000
    // bytes with no line end.
    const Case cases[] = {
        {"empty", "", "Not Valid QUARN Data File Format"},
        {"frequency file", "Vantorix Frequency Datafile v1.0\nData:\n", "Not Valid QUARN Data File Format"},
        {"no marker", header + "Data Points: 4\n", "No Data Marker Found"},
        {"no count", header + "Data:\n" + std::string(16, 'x'), "No Data Count Specified"},
        {"negative count", header + "Data Points: -4\nData:\n", "No Data Count Specified"},
        {"truncated", header + "Data Points: 4\nData:\n" + std::string(15, 'x'), "holds fewer samples"},
        {"huge count", header + "Data Points: 2000000000\nData:\n" + std::string(16, 'x'),
         "holds fewer samples"},
        {"SED second marker ending the file",
         "QUARN Data File v3.0\nData Points: 1\nStorage Type: float\nCollection Mode: "
         "SED\nData:\n1234Imaginary Data:",
         "holds fewer samples"},
        {"binary line", "QUARN Data File\n" + std::string(10000, 'z'), "Not Valid QUARN Data File Format"},
    };
    for (const Case& c : cases) {
        const fs::path src = dir / "in.dat";
        std::ofstream(src, std::ios::binary | std::ios::trunc) << c.bytes;
        const fs::path target = dir / "out.phd";
        const WriteResult w = Save_Quarn_Phase_Coeff(src.string(), target.string(), coefficients(), 0);
        EXPECT_FALSE(w.ok()) << c.name;
        EXPECT_NE(w.message.find(c.message), std::string::npos) << c.name << ": " << w.message;
        EXPECT_FALSE(fs::exists(target)) << c.name;
        // The scratch directory must hold only the source, so a failed write leaves neither a
        // partial nor a temporary file.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << c.name;
    }

    // The target must not be the source, and an existing target is kept unless replacing is allowed.
    const auto src = writeQuarnFile(dir / "d.dat", dataFile(4));
    // Writing onto the source itself is refused.
    EXPECT_FALSE(Save_Quarn_Phase_Coeff(src.string(), src.string(), coefficients(), 0).ok());
    std::ofstream(dir / "d.phd") << "keep";
    // With the fifth argument false, an existing target is refused and its content kept; with true
    // it is replaced.
    EXPECT_FALSE(
        Save_Quarn_Phase_Coeff(src.string(), (dir / "d.phd").string(), coefficients(), 0, false).ok());
    EXPECT_EQ(testsupport::fileBytes(dir / "d.phd"), "keep");
    EXPECT_TRUE(Save_Quarn_Phase_Coeff(src.string(), (dir / "d.phd").string(), coefficients(), 0, true).ok());
}

// Raw bytes of each float in the machine's own byte order.
std::string floats(std::initializer_list<float> values) {
    std::string out;
    for (float v : values)
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    return out;
}

// Compares the first n samples bit for bit after checking that both arrays hold at least n, so a
// short array fails instead of being read past its end.
bool sameSamples(const SampleArray& a, const SampleArray& b, std::size_t n) {
    return a.size() >= n && b.size() >= n && std::memcmp(a.data(), b.data(), n * sizeof(float)) == 0;
}

// Writes the phase file of `source` keeping 1/2^k of its samples and reads both through the
// data-file reader (SED data as their pair): the phase file reads, with the kept count and the
// source's first samples in both blocks.
void expectReadsBack(const fs::path& source, int k, const std::string& name) {
    // The phase file goes beside its source under the same name plus ".phd".
    const fs::path target = source.string() + ".phd";
    const WriteResult w = Save_Quarn_Phase_Coeff(source.string(), target.string(), coefficients(), k);
    ASSERT_TRUE(w.ok()) << name << ": " << w.message;
    SpectrumRecord src, phd;
    const QuarnRead a = ReadQuarnFile(source.string(), src, true);
    const QuarnRead b = ReadQuarnFile(target.string(), phd, true);
    ASSERT_EQ(a.status, 0) << name;
    ASSERT_EQ(b.status, 0) << name << ": " << b.report.messages.back().text;
    // The kept count is the source's count shifted right by k, so k = 1 halves it and drops an odd
    // last sample.
    const std::size_t kept = static_cast<std::size_t>(src.point_count) >> k;
    EXPECT_EQ(phd.point_count, static_cast<int>(kept)) << name;
    EXPECT_TRUE(sameSamples(src.data, phd.data, kept)) << name;
    EXPECT_EQ(a.sed, b.sed) << name;
    // For SED data the second block is compared over the same kept count.
    if (a.sed) {
        EXPECT_TRUE(sameSamples(a.second.data, b.second.data, kept)) << name << ": the imaginary block";
    }
}

// Each source, whether a fixture or bytes written here, must give a phase file that reads back for
// both k = 0 and k = 1.
TEST(PhaseFile, EveryKindOfSourceReadsBackWithItsSamples) {
    ScratchDir dir;
    const std::string two = floats({1.5f, -2.25f});
    struct Case {
        const char* name;
        std::string bytes; // empty: the fixture of that name
    };
    // The inline files cover a count line, a storage line or a marker sharing a line with other
    // header text.
    const Case cases[] = {
        {"v4_float64_sed.dat", ""}, // "Real Data:" does not end a version 4 header
        {"unversioned_lf.dat", ""}, // the magic line carries the count
        {"v3_int16_crlf.dat", ""},
        {"v2.0 float", "QUARN Data File v2.0\nData Points: 2\nData:\n" + two},
        {"unversioned float", "QUARN Data File\nData Points: 2\nData:\n" + two},
        {"magic line holding Data Parameters",
         "QUARN Data File v3.0 Data Parameters:\nData Points: 2\nStorage Type: float\nData:\n" + two},
        {"count line holding the storage type",
         "QUARN Data File v3.0\nData Points: 2 Storage Type: float\nData:\n" + two},
        {"count line holding the marker",
         "QUARN Data File v3.0\nStorage Type: float\nData Points: 2 Data:\n" + two},
        {"v4 count line after Data Parameters",
         "Vantorix Data File v4.00\nData Parameters: Data Points: 2\nStorage Type: float\nData:\n" + two},
    };
    for (const Case& c : cases) {
        fs::path source = kFixtures / c.name;
        // Inline bytes go to in.dat. Fixtures are copied into the scratch directory so the phase
        // file is written beside the copy and not among the fixtures.
        if (!c.bytes.empty()) {
            source = dir / "in.dat";
            std::ofstream(source, std::ios::binary | std::ios::trunc) << c.bytes;
        } else {
            fs::copy_file(source, dir / c.name, fs::copy_options::overwrite_existing);
            source = dir / c.name;
        }
        for (int k : {0, 1})
            expectReadsBack(source, k, std::string(c.name) + " k=" + std::to_string(k));
    }
}

// The fixture's magic line carries the count, so the phase file must still open with that single
// line holding magic and count together.
TEST(PhaseFile, TheCountLineKeepsItsTextAndTheMagicLineComesFirst) {
    ScratchDir dir;
    fs::copy_file(kFixtures / "unversioned_lf.dat", dir / "u.dat");
    ASSERT_TRUE(
        Save_Quarn_Phase_Coeff((dir / "u.dat").string(), (dir / "u.phd").string(), coefficients(), 1).ok());
    EXPECT_EQ(testsupport::fileBytes(dir / "u.phd").rfind("QUARN Data File Data Points: 2\n", 0), 0u);

    // A leading empty line comes before a magic line that also holds "Data Parameters:". The empty
    // line stays first, and the phase block follows the magic line directly.
    std::ofstream(dir / "m.dat", std::ios::binary)
        << "\nQUARN Data File v3.0 Data Parameters:\nData Points: 2\nStorage Type: float\nData:\n" +
               floats({1, 2});
    ASSERT_TRUE(
        Save_Quarn_Phase_Coeff((dir / "m.dat").string(), (dir / "m.phd").string(), coefficients(), 0).ok());
    EXPECT_EQ(testsupport::fileBytes(dir / "m.phd").rfind("\nQUARN Data File v3.0 Data Parameters:\nPhase Parameters:\n", 0),
              0u);
}

} // namespace
