/*
 * Checks how the HDX batch finds and orders its inputs in a tree of time-point folders holding
 * replicate folders. It counts and lists the top folder's subfolders, and collects the files
 * matching a pattern exactly two levels down. It filters those files by a scan number read from
 * the file name and sorts them with HdxCompare on short keys taken from each level. Files are
 * created by touch, and results are compared as paths relative to the top folder.
 */
#include "analysis/batch/hdx_file_tree.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Parent folders are created first, so a file can be placed at any depth; its content does not
// matter to the tree walk.
void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

// generic_string gives forward slashes, so the expected names compare equal on every platform.
std::vector<std::string> names(const std::vector<std::string>& paths, const fs::path& top) {
    std::vector<std::string> out;
    for (const auto& p : paths)
        out.push_back(fs::relative(p, top).generic_string());
    return out;
}

TEST(HdxFileTree, TakesFilesExactlyTwoLevelsDown) {
    ScratchDir dir;
    const fs::path top = dir / "top";
    touch(top / "top_level.Z");                 // level 0
    touch(top / "A" / "one_level.Z");           // level 1
    touch(top / "A" / "run1" / "x.Z");          // level 2: taken
    touch(top / "A" / "run1" / "x.dat");        // other pattern
    touch(top / "A" / "run1" / "deep" / "y.z"); // level 3
    touch(top / "B" / "run1" / "Y.z");          // letter case of the pattern ignored
    fs::create_directories(top / "C");          // a time point with no replicate folders
    // Only the folders A, B and C are counted, not the file top_level.Z, and a folder that does
    // not exist counts as 0 rather than failing.
    EXPECT_EQ(getNumDir(top.string()), 3);
    EXPECT_EQ(enumerateSubDir(top.string(), false), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(getNumDir((dir / "missing").string()), 0);

    // With the scan filter off, only x.Z and Y.z match, because they lie two levels down; Y.z
    // matches because the pattern's letter case is ignored.
    const HdxFileList list = BuildFileList(top.string(), {"*.Z", false, 0, 0});
    EXPECT_EQ(names(list.files, top), (std::vector<std::string>{"A/run1/x.Z", "B/run1/Y.z"}));
}

TEST(HdxFileTree, ScanFilterIsInclusiveAndNamesFilesWithoutScanNumber) {
    ScratchDir dir;
    const fs::path top = dir / "top";
    for (int s = 1; s <= 12; ++s)
        touch(top / "t1" / "r1" / ("pep_SCAN" + std::to_string(s) + ".Z"));
    touch(top / "t1" / "r1" / "blank.Z");
    // Scans 6 and 10 are both kept, so the range 6 to 10 is inclusive; blank.Z has no scan number
    // and goes to withoutScan instead of files.
    const HdxFileList list = BuildFileList(top.string(), {"*.Z", true, 6, 10});
    std::vector<int> scans;
    for (const auto& f : list.files) {
        int s = 0;
        ASSERT_TRUE(ScanNumberInName(fs::path(f).filename().string(), s));
        scans.push_back(s);
    }
    // Sorted here so the check does not depend on the order BuildFileList returns.
    std::sort(scans.begin(), scans.end());
    EXPECT_EQ(scans, (std::vector<int>{6, 7, 8, 9, 10}));
    ASSERT_EQ(list.withoutScan.size(), 1u);
    EXPECT_EQ(fs::path(list.withoutScan[0]).filename(), "blank.Z");
}

TEST(HdxFileTree, ScanNumberInNames) {
    struct Case {
        const char* name;
        bool found;
        int scan;
    } cases[] = {{"run_scan12.Z", true, 12}, {"Scan7_x.Z", true, 7}, {"scanx_scan3.Z", true, 3},
                 {"SCAN0010.Z", true, 10},   {"noscan.Z", false, 0}, {"sca1.Z", false, 0},
                 {"scan.Z", false, 0}};
    // The number follows "scan" in any letter case, and leading zeros are read as decimal. An
    // occurrence with no digits after it is passed over, as in "scanx_scan3". A misspelling or a
    // bare "scan" finds nothing.
    for (const auto& c : cases) {
        int s = -1;
        EXPECT_EQ(ScanNumberInName(c.name, s), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(s, c.scan) << c.name;
        }
    }
}

TEST(HdxFileTree, SortKeysAreTheLastFourCharactersOfEachLevel) {
    // First-level keys decide ("0005" before "0010"), then second-level, then the path's end,
    // compared as text: "10.Z" sorts before "n9.Z", so scan10 comes before scan9.
    std::vector<std::string> files = {"/t/time0010/rep2/a_scan9.Z", "/t/time0010/rep1/a_scan9.Z",
                                      "/t/time0005/rep1/a_scan9.Z", "/t/time0010/rep1/a_scan10.Z",
                                      "/t/time0005/rep1/a_scan10.Z"};
    SortFileList(files);
    EXPECT_EQ(files, (std::vector<std::string>{"/t/time0005/rep1/a_scan10.Z", "/t/time0005/rep1/a_scan9.Z",
                                               "/t/time0010/rep1/a_scan10.Z", "/t/time0010/rep1/a_scan9.Z",
                                               "/t/time0010/rep2/a_scan9.Z"}));
    // Only the last four characters count: equal keys keep their order.
    std::vector<std::string> equal = {"/t/one_000A/rep1/b_x1.Z", "/t/two_000A/rep1/a_x1.Z"};
    SortFileList(equal);
    EXPECT_EQ(equal[0], "/t/one_000A/rep1/b_x1.Z");
    // Paths whose keys match at every level compare as 0, even though the full paths differ.
    EXPECT_EQ(HdxCompare(equal[0], equal[1]), 0);
    EXPECT_LT(HdxCompare("/t/B/r/x.Z", "/t/C/r/x.Z"), 0); // keys shorter than four characters
}

} // namespace
