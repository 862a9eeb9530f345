/*
 * Tests for the XMASS exporter. They cover the folder name, the conversion of samples to 32-bit
 * words, and the written tree of parameter files and big-endian fid. A full transient is read back
 * through the Bruker reader. The exporter must refuse folders it did not make and must leave
 * nothing half written when the fid cannot be stored; that failure case runs in a child process
 * under a file-size limit. kTree is the tree one export writes below the run folder.
 */
#include "analysis/data/bruker_reader.h"
#include "analysis/data/xmass_export.h"
#include "support/file_bytes.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = VANTORIX_FIXTURES;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The samples of the fixture bruker_be, whose fid is their export.
const std::vector<float> kFixtureSamples = {1.0f,     -2.0f,        0.5f,    0.0f,     0x1p-15f, -4095.5f,
                                            0x1p-20f, 3 * 0x1p-20f, 4096.0f, -4096.0f, -5000.0f};

// Only point_count and data are set, so the calibration and bandwidth are the record's defaults.
SpectrumRecord transient(std::vector<float> samples) {
    SpectrumRecord r;
    r.point_count = static_cast<int32_t>(samples.size());
    r.data.assign(samples.begin(), samples.end());
    return r;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The line after the first line equal to `line`, or "" when there is none.
std::string lineAfter(const std::vector<std::string>& lines, const std::string& line, std::size_t n = 1) {
    for (std::size_t i = 0; i + n < lines.size(); ++i)
        if (lines[i] == line)
            return lines[i + n];
    return "";
}

// Every entry below `folder`, relative, with "/" after folders.
std::set<std::string> treeOf(const fs::path& folder) {
    std::set<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        entries.insert(e.path().lexically_relative(folder).generic_string() + (e.is_directory() ? "/" : ""));
    return entries;
}

const std::set<std::string> kTree = {"1/",       "1/acqu",     "1/acqus",        "1/fid",          "1/SPTYPE",
                                     "1/pdata/", "1/pdata/1/", "1/pdata/1/proc", "1/pdata/1/procs"};

// A trailing .Z or .z is stripped first, then the last extension of the file name. A dot in a
// folder name, as in "/d.x/run", is left alone.
TEST(XmassExport, FolderIsTheFileNameWithoutArchiveSuffixAndExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/d/run1.dat", "/d/run1"}, {"/d/run1.dat.Z", "/d/run1"}, {"/d/run1.dat.z", "/d/run1"},
        {"/d/a.b.dat", "/d/a.b"},   {"/d.x/run", "/d.x/run"},     {"run2.new", "run2"},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(XmassFolderName(path), folder) << path;
}

TEST(XmassExport, SamplesAreScaledRoundedAndClampedToTheWord) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, int32_t> cases[] = {
        {1.0f, 524288},    {-2.0f, -1048576},   {0x1p-20f, 0},
        {3 * 0x1p-20f, 2}, {-3 * 0x1p-20f, -2}, {4095.999f, 2147483136},
        {4096.0f, kMax},   {-4096.0f, kMin},    {-5000.0f, kMin},
        {inf, kMax},       {-inf, kMin},        {std::nanf(""), 0},
    };
    for (const auto& [sample, word] : cases)
        EXPECT_EQ(XmassFidValue(sample), word) << sample;
}

TEST(XmassExport, TreeHoldsTheParameterFilesAndTheBigEndianFid) {
    ScratchDir dir;
    const SpectrumRecord r = transient(kFixtureSamples); // the default calibration and bandwidth
    ASSERT_TRUE(Store_Data_XMASS((dir / "run1.dat.Z").string(), r).ok());
    EXPECT_EQ(treeOf(dir / "run1"), kTree);
    // For these samples the fid is byte for byte the fid of the bruker_be fixture.
    EXPECT_EQ(fileBytes(dir / "run1/1/fid"), fileBytes(kFixtures / "bruker_be" / "fid"));
    EXPECT_EQ(fileBytes(dir / "run1/1/SPTYPE"), "icr\n");

    const std::string acqu = fileBytes(dir / "run1/1/acqu");
    const std::string header = "##TITLE= XMASS Parameter file\n##JCAMPDX= 5.0\n##DATATYPE= XMASS Parameter "
                               "Values\n##ORIGIN= QUARN, Quelm & QZV\n##OWNER= rqm\n";
    EXPECT_TRUE(acqu.starts_with(header + "##$ADCINSL= 1 \n##$AQLOCK= yes \n"));
    EXPECT_TRUE(acqu.ends_with("\n##$VPLIST= <PPPPPPPPPPPPPPP> \n##END=\n\n\n"));
    const auto a = linesOf(acqu);
    EXPECT_EQ(lineAfter(a, "##$FOV= 20 "), "##$FR_low= 15774.493164 ");
    EXPECT_EQ(lineAfter(a, "##$JRAD= 250 "), "##$ML1= 47536772.000000 ");
    EXPECT_EQ(lineAfter(a, "##$JRAD= 250 ", 2), "##$ML2= 71.096779 ");
    EXPECT_EQ(lineAfter(a, "##$MW_high= 3000.0000 "), "##$MW_low= 47.533394 ");
    // SW_h carries the record's bandwidth, here the default of 1e6.
    EXPECT_EQ(lineAfter(a, "##$SW= 5005.97914145604 "), "##$SW_h= 1000000.000000 ");
    // TD is the number of samples, 11.
    EXPECT_EQ(lineAfter(a, "##$Skim1= 0 "), "##$TD= 11 ");
    EXPECT_EQ(lineAfter(a, "##$V9= 5 "), "##$VD= 0.000000 ");
    EXPECT_EQ(lineAfter(a, "##$YMIN_a= 0 "), "##$AE= (0..3) ");
    EXPECT_EQ(lineAfter(a, "##$AE= (0..3) "), "10 10 10 10 ");
    EXPECT_EQ(lineAfter(a, "##$CALME= (0..31) ", 4), "0 0 0 0 0 0 0 0 ");
    EXPECT_EQ(lineAfter(a, "##$CALME= (0..31) ", 5), "##$CALMR= (0..31) ");
    EXPECT_EQ(lineAfter(a, "##$D= (0..31) ", 2), "0 1000 0 0 0 0 0 0 ");
    EXPECT_EQ(lineAfter(a, "##$D= (0..31) ", 3), "##$DBL= (0..7) ");
    EXPECT_EQ(lineAfter(a, "##$FQ7LIST= <freqlist7> "), "##$FQ8LIST= <freqlist8> ");
    EXPECT_EQ(lineAfter(a, "##$SE_BLKS= (0..127) ", 16), "no no no no no no no no ");
    EXPECT_EQ(lineAfter(a, "##$SE_BLKS= (0..127) ", 17), "##$SP= (0..15) ");
    EXPECT_EQ(lineAfter(a, "##$SPNAM1= <gauss> "), "##$SPNAM10= <gauss> ");
    EXPECT_EQ(lineAfter(a, "##$SPNAM15= <gauss> "), "##$SPNAM2= <gauss> ");

    // acqus differs from acqu in the VD line only.
    const auto s = linesOf(fileBytes(dir / "run1/1/acqus"));
    // Both files have the same number of lines, so a line-by-line comparison finds the single VD
    // difference.
    ASSERT_EQ(s.size(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != s[i]) {
            EXPECT_EQ(std::make_pair(a[i], s[i]),
                      std::make_pair(std::string("##$VD= 0.000000 "), std::string("##$VD= 0 ")));
        }

    const std::string proc = fileBytes(dir / "run1/1/pdata/1/proc");
    // proc and procs are written with the same bytes.
    EXPECT_EQ(fileBytes(dir / "run1/1/pdata/1/procs"), proc);
    EXPECT_TRUE(proc.starts_with(header + "##$ABSF1= 10 \n"));
    EXPECT_TRUE(proc.ends_with("\n##$TI= <> \n##END=\n"));
    // SI, like TD, equals the sample count.
    EXPECT_EQ(lineAfter(linesOf(proc), "##$REVERSE= yes "), "##$SI= 11 ");
}

TEST(XmassExport, FullTransientReadsBackThroughTheBrukerReader) {
    ScratchDir dir;
    std::vector<float> samples(static_cast<std::size_t>(kBrukerFidPoints));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(static_cast<int>(i % 2001) - 1000) * 0x1p-19f;
    samples[10] = 5000.0f; // beyond the word: clamped
    samples[11] = -5000.0f;
    ASSERT_TRUE(Store_Data_XMASS((dir / "big.dat").string(), transient(samples)).ok());

    SpectrumRecord back;
    ReadReport report;
    ASSERT_EQ(Get_Bruker_Data((dir / "big" / "1").string(), back, report), 0);
    ASSERT_EQ(back.data.size(), samples.size());
    // The clamped words read back as ±2147483648 in float, because the largest int32 rounds up to
    // 2^31. The expected samples are then set from the read-back so that the exact comparison
    // covers them too.
    EXPECT_EQ(back.data[10], 2147483648.0f);
    EXPECT_EQ(back.data[11], -2147483648.0f);
    samples[10] = back.data[10] / kXmassFidScale;
    samples[11] = back.data[11] / kXmassFidScale;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        differing += back.data[i] != samples[i] * kXmassFidScale;
    EXPECT_EQ(differing, 0u);
}

TEST(XmassExport, ExportsAgainOverItsOwnTreeButLeavesOtherFoldersAlone) {
    ScratchDir dir;
    const std::string path = (dir / "run1.dat").string();
    // The second export replaces the first export's two-sample tree with its own three-sample fid.
    ASSERT_TRUE(Store_Data_XMASS(path, transient({1, 2})).ok());
    ASSERT_TRUE(Store_Data_XMASS(path, transient({-1, 0.5f, 3})).ok());
    EXPECT_EQ(fileBytes(dir / "run1/1/fid"),
              std::string("\xff\xf8\x00\x00\x00\x04\x00\x00\x00\x18\x00\x00", 12));
    // The one extra entry is the run1 folder itself. No staging folder or old copy is left beside
    // it.
    EXPECT_EQ(treeOf(dir.path()).size(), kTree.size() + 1) << "no staging or earlier tree is left";

    struct Case {
        const char* name;
        void (*prepare)(const fs::path& folder);
    };
    // None of these is a tree the exporter wrote and left as it was, so each is refused without
    // any change to the folder.
    const Case cases[] = {
        {"a folder of other files",
         [](const fs::path& f) {
             fs::create_directory(f);
             std::ofstream(f / "notes.txt") << "mine";
         }},
        {"an earlier export with processed data added",
         [](const fs::path& f) {
             ASSERT_TRUE(Store_Data_XMASS(f.string() + ".dat", transient({1})).ok());
             std::ofstream(f / "1/pdata/1/1r") << "mine";
         }},
        {"an earlier export with another header",
         [](const fs::path& f) {
             ASSERT_TRUE(Store_Data_XMASS(f.string() + ".dat", transient({1})).ok());
             std::ofstream(f / "1/acqus") << "##TITLE= Parameter file\n";
         }},
        {"a file", [](const fs::path& f) { std::ofstream(f) << "mine"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir d;
        // prepare builds "run" before the export aims at "run.dat", whose folder name is "run".
        c.prepare(d / "run");
        const auto before = treeOf(d.path());
        const WriteResult w = Store_Data_XMASS((d / "run.dat").string(), transient({7}));
        EXPECT_EQ(w.status, -1);
        EXPECT_EQ(w.title, "Dir creation error");
        // rfind with position 0 checks that the message starts with the given text.
        EXPECT_EQ(w.message.rfind("Creation of filename dir failed\n\n", 0), 0u) << w.message;
        EXPECT_EQ(treeOf(d.path()), before);
    }
}

// Runs in a child process: an export whose fid outgrows a 64 KiB file-size limit, as on a full
// disk. Exits 0 when the export reported the fid's failure.
void exportUnderFileSizeLimit(const std::string& path) {
    rlimit limit{65536, 65536};
    setrlimit(RLIMIT_FSIZE, &limit);
    const WriteResult w = Store_Data_XMASS(path, transient(std::vector<float>(100000, 1.0f)));
    _exit(w.title == "FID File Storage Error" && w.message == "Could Not Write File" ? 0 : 1);
}

TEST(XmassExport, FailedExportLeavesNoPartialTreeAndKeepsTheEarlierOne) {
    ScratchDir dir;
    const std::string path = (dir / "run1.dat").string();
    // The threadsafe style runs the child by re-executing the test binary, so the limit applies
    // only in that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exportUnderFileSizeLimit(path), ::testing::ExitedWithCode(0), "");
    // A failed first export leaves nothing at all in the folder.
    EXPECT_TRUE(fs::is_empty(dir.path()));

    ASSERT_TRUE(Store_Data_XMASS(path, transient({1})).ok());
    EXPECT_EXIT(exportUnderFileSizeLimit(path), ::testing::ExitedWithCode(0), "");
    // After a failed re-export, the earlier one-sample tree is still complete and holds its own
    // fid.
    EXPECT_EQ(treeOf(dir.path()).size(), kTree.size() + 1);
    EXPECT_EQ(fileBytes(dir / "run1/1/fid"), std::string("\x00\x08\x00\x00", 4));

    SpectrumRecord shortRecord = transient({1, 2});
    // point_count claims 3 samples while data holds 2. That is refused as a fid storage error, and
    // no folder is left.
    shortRecord.point_count = 3;
    const WriteResult w = Store_Data_XMASS((dir / "other.dat").string(), shortRecord);
    EXPECT_EQ(w.title, "FID File Storage Error");
    EXPECT_FALSE(fs::exists(dir / "other"));
}

} // namespace
