/*
 * Exercises the saving side: SaveQuarnData and SaveQuarnSedData copy a source file's header
 * through CopyHeader, rewrite its sample lines and append new samples, while StoreNewData and
 * StoreNewDataSED append raw blocks to an existing file. Saved files are checked both byte by byte
 * and by reading them back with the reader, so every header value a save keeps must survive that
 * round trip. The refusal cases check that a failed save leaves no output file, no temporary file
 * and an untouched earlier file. The unpacking settings are process-wide, so each test holds an
 * UnpackSettingsReset beside its scratch folder.
 */
#include "analysis/data/quarn_reader.h"
#include "analysis/data/quarn_writer.h"
#include "analysis/data/zip_archive.h"
#include "support/file_bytes.h"
#include "support/quarn_writer.h"
#include "support/read_back.h"
#include "support/unpack_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// The header part of a written file: everything up to and including the first line that holds
// `marker`.
std::string headerOf(const fs::path& p, const std::string& marker = "Data:") {
    // The search starts at the marker's first occurrence and the cut falls after the newline that
    // ends that line; a file without the marker is returned whole.
    const std::string all = fileBytes(p);
    const std::size_t at = all.find(marker);
    return at == std::string::npos ? all : all.substr(0, all.find('\n', at) + 1);
}

// Runs in a child process: a save that outgrows a 4 KiB file-size limit, as on a full disk.
// Exits 0 when the save reported the failure.
void saveUnderFileSizeLimit(const std::string& source, const std::string& target) {
    // RLIMIT_FSIZE caps every file this process writes at 4096 bytes, while 100000 floats need
    // about 400000 bytes, so the write fails partway through.
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    SpectrumRecord r;
    r.point_count = 100000;
    r.data.assign(100000, 1.0f);
    // _exit ends the child at once with the verdict as its status, running no exit handlers and
    // flushing no streams inherited from the test process.
    _exit(SaveQuarnData(source, target, r).title == "File Output Error" ? 0 : 1);
}

class QuarnWriter : public ::testing::Test {
protected:
    UnpackSettingsReset settings;
    ScratchDir dir;

    // Builds a record holding only these samples, with the point count taken from their number,
    // the given exp count and storage mode 3; the header rewrite takes its values from this
    // record.
    SpectrumRecord transient(std::vector<float> samples, int expCount = 1) {
        SpectrumRecord r;
        r.point_count = static_cast<int32_t>(samples.size());
        r.data.assign(samples.begin(), samples.end());
        r.exp_count = expCount;
        r.storage_mode = 3;
        return r;
    }
};

TEST_F(QuarnWriter, Int16SourceIsSavedAsFloatAndReadsBackTheSameSamples) {
    QuarnFileSpec spec;
    spec.header = {"Data Parameters:",   "Data Points: 3",        "Storage Type: int", "Voltage Scale: 0.5",
                   "Bandwidth: 2000000", "Source Coeff0: 1000.5", "Trap Voltage: 2"};
    spec.kind = SampleKind::Int16;
    spec.samples = {10, -20, 30};
    const auto source = writeQuarnFile(dir / "run.dat", spec);
    // Read before the save, so the later checks compare against what the source header gave.
    const SpectrumRecord original = readBack(source);

    SpectrumRecord saved = transient({1.25f, -7.5f, 1e-3f});
    saved.path = source.string();
    ASSERT_TRUE(SaveQuarnData(source.string(), (dir / "out.dat").string(), saved).ok());

    // A float record replaces the int16 source's storage type, so the sample bytes after the
    // header are floats.
    EXPECT_NE(headerOf(dir / "out.dat").find("Storage Type: float\n"), std::string::npos);
    const SpectrumRecord back = readBack(dir / "out.dat");
    // A value such as 1e-3 has no int16 form; it reads back exactly only because the save stores
    // floats.
    EXPECT_EQ(back.data, saved.data);
    EXPECT_EQ(back.point_count, 3);
    // The calibration, trap voltage and bandwidth can only come from the copied source header,
    // because `saved` sets none of them.
    EXPECT_EQ(back.cal_a, original.cal_a);
    EXPECT_EQ(back.trap_voltage, original.trap_voltage);
    EXPECT_EQ(back.bandwidth, original.bandwidth);
    EXPECT_EQ(back.storage_mode, 3) << "the new Data Storage Mode line";
}

// The rewritten header of each source version, line by line.
struct HeaderCase {
    const char* name;
    std::vector<std::string> lines; // the source header, magic line first, marker last
    // 5 in the coadded cases, where the expcount line is rewritten and the detection-time line
    // dropped; 1 keeps the detection time.
    int expCount;
    std::string expected;
};

class HeaderRewrite : public QuarnWriter, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderRewrite, WritesTheSourceLinesWithTheSampleLinesRewritten) {
    const HeaderCase& c = GetParam();
    std::string text;
    // The source lines end in CRLF and four bytes follow the marker as sample data, so the
    // expected output shows that the rewrite turns line ends into LF and copies nothing past the
    // marker.
    for (const auto& l : c.lines)
        text += l + "\r\n";
    std::ofstream(dir / "src.dat", std::ios::binary) << text << "\x01\x02\x03\x04";
    SpectrumRecord r;
    r.exp_count = c.expCount;
    r.storage_mode = 7;
    // The third argument is the SED flag and the last the point count: 12 appears as "Data Points:
    // 12" and "datacount:12" in the expected headers, and storage mode 7 shows up where a v2.0
    // header gains its storage line.
    ASSERT_TRUE(CopyHeader((dir / "src.dat").string(), (dir / "hdr.dat").string(), 0, r, 12).ok());
    EXPECT_EQ(fileBytes(dir / "hdr.dat"), c.expected);
}

// Each case isolates one rule: rewritten counts and exp count, a v4 magic line replaced by the
// Vantorix one, a detection time kept for a single experiment, a storage mode or type added where
// missing, and a v4 header ending only at a line that begins with the marker.
INSTANTIATE_TEST_SUITE_P(
    Versions, HeaderRewrite,
    ::testing::Values(
        HeaderCase{"coadded_v3",
                   {"QUARN Data File v3.0", "", "expcount:1", "", "Data Detected at (seconds): 0.002",
                    "datacount:4", "Data Points: 4", "Storage Type: int", "", "Data:"},
                   5,
                   "QUARN Data File v3.0\n\nexpcount:5\ndatacount:12\nData Points: 12\nStorage Type: "
                   "float\nData:\n"},
        HeaderCase{
            "coadded_v4",
            {"QUARN Data File v4", "expcount: 1", "Data Detected at (seconds): 0.002", "Data Points: 4",
             "Storage Type: double", "Data Parameters:", "Data:"},
            5,
            "Vantorix Data File v4.00\nexpcount: 5\nData Points: 12\nStorage Type: float\nData Parameters:\n"
            "Data:\n"},
        HeaderCase{
            "single_v3_keeps_detection_time",
            {"QUARN Data File v3.0", "Data Detected at (seconds): 0.002", "Storage Type: float", "Data:"},
            1,
            "QUARN Data File v3.0\nData Detected at (seconds): 0.002\nStorage Type: float\nData:\n"},
        HeaderCase{"v20_gets_a_storage_mode",
                   {"QUARN Data File v2.0", "", "", "Data Parameters:", "Data Points: 4", "Data:"},
                   1,
                   "QUARN Data File v2.0\nData Parameters:\n\n\nData Storage Mode: 7\nData Points: 12\n"
                   "Storage Type: float\nData:\n"},
        HeaderCase{"v3_without_storage_line_gets_one",
                   {"QUARN Data File v3.0", "Data Points: 4", "Data:"},
                   1,
                   "QUARN Data File v3.0\nData Points: 12\nStorage Type: float\nData:\n"},
        HeaderCase{"v4_ends_only_at_a_line_beginning_with_the_marker",
                   {"Vantorix Data File v4.00", "Script line Data: inside", "Storage Type: float", "Data:"},
                   1,
                   "Vantorix Data File v4.00\nScript line Data: inside\nStorage Type: float\nData:\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuarnWriter, RefusesWhatItCannotCopyAndWritesNothing) {
    struct Case {
        const char* name;
        std::string source; // file text
        const char* title;
        const char* message;
    };
    // Each source fails a different check: the magic line, the version and the search for the data
    // marker; the unknown version's message text is left unchecked.
    const Case cases[] = {
        {"not a data file", "Some other file\r\nData:\r\n", "File Input Error",
         "Not Valid QUARN Data File Format"},
        {"unknown version", "QUARN Data File v9\r\nData:\r\n", "File Input Error", nullptr},
        {"no marker", "QUARN Data File v3.0\r\nData Points: 4\r\n", "File Input Error",
         "No Data Marker Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "src.dat", std::ios::binary) << c.source;
        const WriteResult r =
            SaveQuarnData((dir / "src.dat").string(), (dir / "out.dat").string(), transient({1, 2}));
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.title, c.title);
        if (c.message) {
            EXPECT_EQ(r.message, c.message);
        }
        // A refused source must not leave even an empty output file.
        EXPECT_FALSE(fs::exists(dir / "out.dat"));
    }
}

TEST_F(QuarnWriter, RefusesToWriteOverTheFileBeingRead) {
    QuarnFileSpec spec;
    spec.header = dataParameterLines(2, "float");
    spec.samples = {1, 2};
    const auto source = writeQuarnFile(dir / "run.dat", spec);
    const std::string before = fileBytes(source);
    fs::create_directory(dir / "sub");
    // The second target reaches the same file through sub/.., so the check has to compare the
    // files reached, not the path strings.
    for (const std::string& target : {source.string(), (dir / "sub" / ".." / "run.dat").string()}) {
        const WriteResult r = SaveQuarnData(source.string(), target, transient({5, 6}));
        EXPECT_EQ(r.title, "Input file and output file can not be the same file.");
        EXPECT_EQ(r.message, "Please choose a different output file name.");
    }
    EXPECT_EQ(fileBytes(source), before);
}

TEST_F(QuarnWriter, ReportsAnUnwritableTargetAndKeepsTheExistingFile) {
    QuarnFileSpec spec;
    spec.header = dataParameterLines(2, "float");
    spec.samples = {1, 2};
    const auto source = writeQuarnFile(dir / "run.dat", spec);

    // The folder does not exist, so the output cannot be created, and the message must name the
    // path.
    const std::string missing = (dir / "no-such-folder" / "out.dat").string();
    const WriteResult r = SaveQuarnData(source.string(), missing, transient({1, 2}));
    EXPECT_EQ(r.title, "File Output Error");
    EXPECT_NE(r.message.find(missing), std::string::npos);

    // A disk that fills up during the save, simulated with a file-size limit in a child process.
    std::ofstream(dir / "old.dat") << "the user's earlier file";
    // In the threadsafe style the child runs the test binary afresh, so the file-size limit holds
    // only in that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(saveUnderFileSizeLimit(source.string(), (dir / "old.dat").string()),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(fileBytes(dir / "old.dat"), "the user's earlier file");
    // Only run.dat and old.dat may remain in the scratch folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 2)
        << "no temporary file is left behind";

    // A file the user made read-only is refused with the same message, not replaced.
    fs::permissions(dir / "old.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const WriteResult readOnly =
        SaveQuarnData(source.string(), (dir / "old.dat").string(), transient({1, 2}));
    EXPECT_EQ(readOnly.title, "File Output Error");
    EXPECT_NE(readOnly.message.find("old.dat"), std::string::npos);
    EXPECT_EQ(fileBytes(dir / "old.dat"), "the user's earlier file");
}

// Saved over a private file through a symbolic link, the file keeps its mode and the link stays.
TEST_F(QuarnWriter, SaveKeepsTheFilesModeAndLink) {
    QuarnFileSpec spec;
    spec.header = dataParameterLines(2, "float");
    spec.samples = {1, 2};
    const auto source = writeQuarnFile(dir / "run.dat", spec);
    std::ofstream(dir / "private.dat") << "earlier";
    fs::permissions(dir / "private.dat", fs::perms::owner_read | fs::perms::owner_write);
    // The link's relative target resolves beside the link; the save must write through it into
    // private.dat, leave link.dat a link and keep the owner-only mode.
    fs::create_symlink("private.dat", dir / "link.dat");
    const WriteResult r = SaveQuarnData(source.string(), (dir / "link.dat").string(), transient({3, 4}));
    EXPECT_TRUE(r.ok()) << r.title << ": " << r.message;
    EXPECT_TRUE(fs::is_symlink(dir / "link.dat"));
    EXPECT_NE(fileBytes(dir / "private.dat"), "earlier");
    // Masking with perms::all keeps only the permission bits before comparing them with owner read
    // and write.
    EXPECT_EQ(fs::status(dir / "private.dat").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(QuarnWriter, CopiesTheHeaderOfAnArchivedSource) {
    QuarnFileSpec spec;
    spec.magic = "Vantorix Data File v4.00";
    spec.header = {"Data Points: 2", "Storage Type: float", "Source Coeff0: 123.5"};
    spec.samples = {1, 2};
    fs::create_directory(dir / "tmp");
    const auto plain = writeQuarnFile(dir / "tmp" / "run.dat", spec);
    // zip1 packs tmp/run.dat into the scratch folder as run.dat.Z; the plain copy is then removed,
    // so the header can only come from the archive.
    ASSERT_EQ(zip1(plain.string(), dir.path().string()), 0);
    UnzipToolFlag = 1;
    TempFolderPath = (dir / "tmp").string();
    fs::remove(plain);

    SpectrumRecord saved = transient({3, 4});
    ASSERT_TRUE(SaveQuarnData((dir / "run.dat.Z").string(), (dir / "out.dat").string(), saved).ok());
    // Archive reading is turned off before the read-back, so out.dat is read as a plain file.
    UnzipToolFlag = 0;
    const SpectrumRecord back = readBack(dir / "out.dat");
    EXPECT_EQ(back.cal_a, 123.5);
    EXPECT_EQ(back.data, saved.data);
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the unpacked copy is deleted";
}

TEST_F(QuarnWriter, SedFileHoldsTheParametersAndBothBlocks) {
    for (const char* magic : {"QUARN Data File v3.0", "Vantorix Data File v4.00"}) {
        SCOPED_TRACE(magic);
        QuarnFileSpec spec;
        spec.magic = magic;
        spec.header = {"Data Points: 2", "Collection Mode: SED", "Storage Type: double",
                       "Bandwidth: 4000000"};
        spec.kind = SampleKind::Float64;
        spec.samples = {1, 2};
        spec.sed = true;
        spec.second = {3, 4};
        const auto source = writeQuarnFile(dir / "sed.dat", spec);

        SpectrumRecord phased;
        phased.domain = DOMAIN_FREQUENCY_MZ;
        phased.point_count = 3;
        phased.phased_count = 3;
        // 1e-300 checks that a tiny double survives unchanged, and the imaginary values differ
        // from the real ones, so swapped blocks would show.
        phased.data64 = {0.5, -1.25, 1e-300};
        phased.imag64 = {7, 8, 9};
        phased.phase_c = 0.75;
        phased.phase_b = 1.234567891e-9;
        phased.phase_intercept = 11;
        ASSERT_TRUE(SaveQuarnSedData(source.string(), (dir / "out.ftd").string(), phased, 3).ok());

        const std::string all = fileBytes(dir / "out.ftd");
        // Phased_Zero is printed with six decimals, and Phased_First in exponent form, so
        // 1.234567891e-9 appears as 1.234567891e-09; DOMAIN_FREQUENCY_MZ is written as 2.
        EXPECT_NE(all.find("Phased_Zero= 0.750000\nPhased_First= 1.234567891e-09\nPhased_Intercept= 11\n"
                           "DOMAIN= 2\nPhased_Datacount= 3\n"),
                  std::string::npos);
        const std::size_t imag = all.find("\n\nImaginary Data:\n");
        ASSERT_NE(imag, std::string::npos);
        double second[3];
        // The marker "\n\nImaginary Data:\n" is 18 bytes long (2 + 15 + 1), so the imaginary
        // doubles start right after it; memcpy copies them out whatever their alignment.
        std::memcpy(second, all.data() + imag + 18, sizeof second);
        EXPECT_EQ(std::vector<double>(second, second + 3), phased.imag64);

        QuarnRead read;
        // The SED pair is requested, so the second block lands in `read.second`.
        const SpectrumRecord back = readBack(dir / "out.ftd", &read, true);
        EXPECT_EQ(back.data64, phased.data64);
        EXPECT_EQ(read.second.data64, phased.imag64);
        EXPECT_EQ(back.point_count, 3);
        EXPECT_EQ(back.phase_c, phased.phase_c);
        EXPECT_EQ(back.phase_b, phased.phase_b);
        EXPECT_EQ(back.phase_intercept, 11);
        EXPECT_EQ(back.domain, DOMAIN_FREQUENCY_MZ);
    }
}

TEST_F(QuarnWriter, SedBlocksAreNotSavedWithAVersion2Header) {
    std::ofstream(dir / "old.dat", std::ios::binary) << "QUARN Data File v2.0\nData:\n";
    // A bare header copy of a version 2.0 source is the plain rewrite, whatever the SED flag.
    SpectrumRecord r;
    ASSERT_TRUE(CopyHeader((dir / "old.dat").string(), (dir / "plain.dat").string(), 0, r, 1).ok());
    ASSERT_TRUE(CopyHeader((dir / "old.dat").string(), (dir / "sed.dat").string(), 1, r, 1).ok());
    EXPECT_EQ(fileBytes(dir / "sed.dat"), fileBytes(dir / "plain.dat"));
    SpectrumRecord phased;
    phased.point_count = 1;
    phased.data64 = {1};
    phased.imag64 = {2};
    // With data given, the SED save from the same version 2.0 source is refused and creates no
    // file.
    EXPECT_EQ(SaveQuarnSedData((dir / "old.dat").string(), (dir / "o.ftd").string(), phased, 1).status, -1);
    EXPECT_FALSE(fs::exists(dir / "o.ftd"));
}

TEST_F(QuarnWriter, AppendedBlocksFollowTheFile) {
    const std::string p = (dir / "blocks.bin").string();
    // The file starts as the two bytes "H\n", and each call below appends after what is already
    // there.
    std::ofstream(p, std::ios::binary) << "H\n";
    const float f[2] = {1.5f, 2.5f};
    const double d[1] = {3.25};
    // StoreNewData appends the raw floats with no marker; StoreNewDataSED writes "Real Data:\n"
    // first when its last argument is 0 and "\n\nImaginary Data:\n" when it is 1, so the order of
    // the calls fixes the layout.
    ASSERT_TRUE(StoreNewData(f, 2, p).ok());
    ASSERT_TRUE(StoreNewDataSED(d, 1, p, 0).ok());
    ASSERT_TRUE(StoreNewDataSED(d, 1, p, 1).ok());
    std::string expected = "H\n";
    expected.append(reinterpret_cast<const char*>(f), sizeof f);
    expected += "Real Data:\n";
    expected.append(reinterpret_cast<const char*>(d), sizeof d);
    expected += "\n\nImaginary Data:\n";
    expected.append(reinterpret_cast<const char*>(d), sizeof d);
    EXPECT_EQ(fileBytes(p), expected);
}

} // namespace
