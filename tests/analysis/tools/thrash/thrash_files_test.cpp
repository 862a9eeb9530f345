// The cluster-list files: the ".tpk" and ".pkl" writers byte for byte, the ".pk" reader and its
// refusals, the saved list read back, and the sequence file.
#include "analysis/tools/thrash/thrash_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Builds a cluster row from charge and mass alone: for charge 2 and mass 1998 the abundant mass is
// 2000.0047, and the m/z values follow as mass over charge plus the proton mass. The pairs step
// one isotope spacing over the charge, with abundances 100, 99, 98 and so on.
ThrashClusterRecord Row(int charge, double mono, int pairs) {
    ThrashClusterRecord r;
    r.charge = charge;
    r.monoMass = mono;
    r.abundantMass = mono + 2.0047;
    r.monoisotopicMz = mono / charge + kProtonMass;
    r.abundantMz = r.monoisotopicMz + 2.0047 / charge;
    r.pointCount = pairs;
    // A pairs count of up to 100 is used here, the most the full-list case fills.
    for (int j = 0; j < pairs; ++j)
        r.theoryPairs[static_cast<std::size_t>(j)] = {r.monoisotopicMz + j * kIsotopeSpacing / charge,
                                                      100.0 - j};
    return r;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Scratch {
    // The process id in the name keeps test processes running at the same time from sharing a
    // directory. The destructor removes the directory and everything left in it.
    fs::path dir = fs::temp_directory_path() / ("thrash_files_" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() { fs::remove_all(dir); }
};

// Each cluster is written as a row (charge, masses, m/z values, a zero field, then the point
// count), a line with its assignment and mass-difference cells, and its pairs. A zero pair ends
// the pairs and a blank line ends the cluster. The parameters line ends in a tab and a space.
TEST(ThrashClusterList, WritesHeaderRowsAndPairsUpToTheFirstEmpty) {
    ThrashClusterRecord a = Row(2, 1998.0, 2);
    a.assignmentCell = "N/A";
    a.massDiffCell = "N/A";
    const std::string text = ThrashClusterListText({a}, {1, 2, 3, 4});
    EXPECT_EQ(text, "Isotope clusters found = 1 \n"
                    "Processing parameters \n"
                    "1\t2\t3\t4\t \n"
                    "\n"
                    "2\t1998.000000\t2000.004700\t1000.007270\t1001.009620\t0.000000\t2\n"
                    "N/A\tN/A\n"
                    "1000.007270\t100.000000\n"
                    "1000.508445\t99.000000\n"
                    "0.000000\t0.000000\n"
                    "\n");
    // A cluster filling all 100 pairs has 100 pair lines and no empty one.
    const std::string full = ThrashClusterListText({Row(10, 30000, 100)}, {});
    EXPECT_EQ(full.find("0.000000\t0.000000"), std::string::npos);
}

// A list written and read back with room for 1000 clusters must keep the cells, the counts, the
// pairs and their precision.
TEST(ThrashClusterList, SavedListReadsBack) {
    Scratch s;
    std::vector<ThrashClusterRecord> rows = {Row(3, 3000, 4), Row(12, 20000.5, 100)};
    rows[0].assignmentCell = "b - 12";
    rows[0].massDiffCell = "0.002 Da";
    rows[0].theoryPairs[1].mz = 4e-7; // six decimals would print it as the list's end
    std::string error;
    ASSERT_EQ(WriteThrashClusterList((s.dir / "run.dat.tpk").string(), rows, {}, error), 0) << error;
    std::vector<ThrashClusterRecord> back;
    ASSERT_EQ(ReadThrashPeakList((s.dir / "run.dat.tpk").string(), 1000, back, error), 0) << error;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].charge, 3);
    EXPECT_NEAR(back[1].monoMass, 20000.5, 1e-6);
    EXPECT_EQ(back[0].assignmentCell, "b - 12");
    EXPECT_EQ(back[0].massDiffCell, "0.002 Da");
    EXPECT_EQ(back[0].pointCount, 4);
    // Pair 99 of a 100-pair row has abundance 100 - 99 = 1.
    EXPECT_NEAR(back[1].theoryPairs[99].abundance, 1.0, 1e-6);
    // Pairs past the four written read back as zero.
    EXPECT_EQ(back[0].theoryPairs[4].mz, 0.0);
    // Exact equality shows the writer keeps enough digits to tell 4e-7 apart from the zero pair
    // that ends the list.
    EXPECT_EQ(back[0].theoryPairs[1].mz, 4e-7);
    EXPECT_NEAR(back[0].theoryPairs[2].mz, rows[0].theoryPairs[2].mz, 1e-6);
    // Peak numbers count from 1 in file order.
    EXPECT_EQ(back[1].peakNumber, 2);
}

// Every append adds one whole block: the data file's name, a heading, the count, and per cluster
// the row without its point count, then the cells. No pairs are written, so the file after two
// appends is the block twice.
TEST(ThrashPeakListExport, AppendsABlockEachTime) {
    Scratch s;
    const std::string path = (s.dir / "export.pkl").string();
    std::string error;
    ASSERT_EQ(AppendThrashPeakList(path, "/data/run1.dat", {Row(1, 999.5, 2)}, error), 0) << error;
    ASSERT_EQ(AppendThrashPeakList(path, "/data/run1.dat", {Row(1, 999.5, 2)}, error), 0) << error;
    const std::string block = "QUARN data file: /data/run1.dat\n"
                              "Thrash Peaks :\n"
                              "1\n"
                              "1\t999.500000\t1001.504700\t1000.507270\t1002.511970\t0.000000\n"
                              "N/A\tN/A\n";
    EXPECT_EQ(Slurp(path), block + block);
    // The parent directory does not exist, so the file cannot be created. The call must fail and
    // say why.
    EXPECT_EQ(AppendThrashPeakList((s.dir / "missing" / "x.pkl").string(), "", {}, error), -1);
    EXPECT_FALSE(error.empty());
}

TEST(ThrashPeakListExport, AnExistingListThatCannotBeReadIsRefusedAndKept) {
    Scratch s;
    std::string error;
    // A link that leads to itself cannot be opened, whoever runs the export.
    const fs::path loop = s.dir / "loop.pkl";
    fs::create_symlink(loop.filename(), loop);
    // The error must name the path and carry the system's message for a link loop, and the link
    // itself must survive.
    EXPECT_EQ(AppendThrashPeakList(loop.string(), "/data/run1.dat", {Row(1, 999.5, 2)}, error), -1);
    EXPECT_NE(error.find(loop.string()), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(ELOOP)), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(loop));
    // Skipped for root, whose access is not limited by the file's mode bits, so the unreadable
    // case could not arise.
    if (::geteuid() != 0) {
        // A list the user may write but not read keeps its earlier blocks.
        const fs::path locked = s.dir / "locked.pkl";
        std::ofstream(locked) << "earlier block\n";
        fs::permissions(locked, fs::perms::owner_write);
        error.clear();
        EXPECT_EQ(AppendThrashPeakList(locked.string(), "/data/run1.dat", {Row(1, 999.5, 2)}, error), -1);
        // Read access is given back so the content check can open the file.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(Slurp(locked.string()), "earlier block\n");
    }
}

// Builds ".pk" text: a count line, which may differ from the blocks actually written so that bad
// files can be made, then `clusters` blocks of a fixed 7+ row claiming 9 points, a cells line, and
// `pairs` pairs. The pairs step 0.14 m/z with abundances 50 + j, so pair 99 has abundance 149.
std::string PkText(int count, int clusters, int pairs = 100) {
    std::string t = std::to_string(count) + "\n";
    for (int c = 0; c < clusters; ++c) {
        t += "7\t8400.5\t8405.5\t1201.07\t1201.79\t0\t9\nNone\tN/A\n";
        for (int j = 0; j < pairs; ++j)
            t += std::to_string(1201.07 + j * 0.14) + "\t" + std::to_string(50 + j) + "\n";
    }
    return t;
}

TEST(ThrashPeakListFile, ReadsClusters) {
    std::vector<ThrashClusterRecord> out;
    std::string error;
    // 1000 is the room left for clusters; three fit.
    ASSERT_EQ(ParseThrashPeakList(PkText(3, 3), 1000, out, error), 0) << error;
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].peakNumber, 3);
    EXPECT_EQ(out[0].charge, 7);
    EXPECT_EQ(out[0].pointCount, 9);
    EXPECT_EQ(out[0].assignmentCell, "None");
    EXPECT_FALSE(out[0].hasReliability);
    EXPECT_NEAR(out[1].theoryPairs[99].abundance, 149, 1e-9);
}

TEST(ThrashPeakListFile, BadFilesAreRefusedAndTheListKept) {
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {"", "count"},
        {"x\n", "count"},
        {PkText(1000000, 1), "more than the file can hold"},
        {PkText(2, 1), "ends early"},
        {PkText(1, 1, 60), "ends early, in pair 61"},
        {"1\n7\t8400\tabc\t1\t1\t0\t9\n", "cannot be read"},
        {"1\n7\t8400\t1\t1\t1\t0\t101\nN/A\tN/A\n", "out of range"},
    };
    // Each bad text must fail, with a message holding the expected words, and leave the caller's
    // four entries as they were. The cases are a missing or non-numeric count, a count no file of
    // this size could hold, fewer blocks than counted, a block cut off after 60 pairs, a field
    // that is not a number, and a point count of 101.
    for (const auto& c : cases) {
        std::vector<ThrashClusterRecord> out(4);
        std::string error;
        EXPECT_EQ(ParseThrashPeakList(c.text, 1000, out, error), -1) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(out.size(), 4u);
    }
    std::vector<ThrashClusterRecord> out;
    std::string error;
    // Three clusters against room for 2 is refused.
    EXPECT_EQ(ParseThrashPeakList(PkText(3, 3), 2, out, error), -1); // more than the room left
    EXPECT_NE(error.find("room for 2"), std::string::npos);
}

TEST(ThrashSequenceFile, ReadsAndRefuses) {
    ThrashSequence s;
    std::string error;
    // A sequence file is a name and a residue count on the first line, then the one-letter
    // sequence.
    ASSERT_EQ(ParseThrashSequence("melittin 26\nGIGAVLKVLTTGLPALISWIKRKRQQ\n", s, error), 0) << error;
    EXPECT_EQ(s.name, "melittin");
    EXPECT_EQ(s.text, "GIGAVLKVLTTGLPALISWIKRKRQQ");
    const struct {
        const char* text;
        const char* says;
        bool namesLayout; // a file laid out otherwise is told what the layout is
    } cases[] = {
        {"", "empty", true},
        {"p -3 AAA", "length", true},
        {"p 4 AAA", "has 3 letters", true},
        {"p 3 ABA", "'B' at position 2", false},
        {"p 99999999 AAA", "longer than the file", false},
        {"p 3", "no sequence", true},
        {">sp|P0CG48|UBQ_HUMAN Ubiquitin\nMQIFVKTLTGK\n", "FASTA", true},
    };
    for (const auto& c : cases) {
        ThrashSequence kept{"old", "GG"};
        // The fragment "'B' at position 2" shows that positions are counted from 1.
        EXPECT_EQ(ParseThrashSequence(c.text, kept, error), -1) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        if (c.namesLayout) {
            EXPECT_NE(error.find("name, the number of residues and the one-letter sequence"),
                      std::string::npos)
                << error;
        }
        // A refused file must leave the caller's earlier sequence in place.
        EXPECT_EQ(kept.text, "GG");
    }
}

} // namespace
