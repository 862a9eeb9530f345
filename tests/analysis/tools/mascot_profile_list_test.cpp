// The profile list: its exact text, a defensive read (missing files dropped and reported, bad
// counts, skipped lines that still count) and a removal that keeps the entries below it.
#include "analysis/tools/search/mascot_profile_list.h"

#include "tests/support/file_bytes.h"
#include "tests/support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Treats any path containing "missing" as absent, so the existence check is steered by the path
// text alone.
bool existsUnlessMissing(const std::string& path) {
    return path.find("missing") == std::string::npos;
}

// Lines end in CR LF. After the fixed comment line come NUMFILE with the entry count and FILE1,
// FILE2 … numbered from 1 in list order. The label is the file name without its folder or
// extension.
TEST(MascotProfileList, TextHasTheCommentCountAndNumberedPaths) {
    EXPECT_EQ(ProfileListText({MakeProfileEntry("/p/a.pfl"), MakeProfileEntry("/p/bsa.pfl")}),
              "[DO NOT attempt to change this file manually. Changes made here could result error(s) in "
              "QUARN Analysis.]\r\nNUMFILE=2\r\nFILE1=/p/a.pfl\r\nFILE2=/p/bsa.pfl\r\n");
    EXPECT_EQ(MakeProfileEntry("/p/bsa.pfl").label, "bsa");
}

TEST(MascotProfileList, ReadIsDefensive) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> paths, missing;
    };
    // NUMFILE bounds how many lines after it are looked at, not how many entries are kept. FILE7
    // uses up one of two slots, so FILE2 is kept and FILE3 is never reached. A count beyond the
    // text stops at its end; a negative, non-numeric or absent count yields no entries.
    const Case cases[] = {
        {"plain", "[c]\r\nNUMFILE=2\r\nFILE1=/a.pfl\r\nFILE2=/b.pfl\r\n", {"/a.pfl", "/b.pfl"}, {}},
        {"missing file dropped and reported",
         "NUMFILE=3\nFILE1=/a.pfl\nFILE2=/missing.pfl\nFILE3=/c.pfl\n",
         {"/a.pfl", "/c.pfl"},
         {"/missing.pfl"}},
        {"other key skipped but counted",
         "NUMFILE=2\nFILE7=/x.pfl\nFILE2=/b.pfl\nFILE3=/c.pfl\n",
         {"/b.pfl"},
         {}},
        {"count cuts the list", "NUMFILE=1\nFILE1=/a.pfl\nFILE2=/b.pfl\n", {"/a.pfl"}, {}},
        {"count beyond the lines", "NUMFILE=2000000000\nFILE1=/a.pfl\n", {"/a.pfl"}, {}},
        {"negative count", "NUMFILE=-4\nFILE1=/a.pfl\n", {}, {}},
        {"count not a number", "NUMFILE=many\nFILE1=/a.pfl\n", {}, {}},
        {"no count line", "FILE1=/a.pfl\n", {}, {}},
        {"empty", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileListRead r = ParseProfileList(c.text, &existsUnlessMissing);
        std::vector<std::string> paths;
        for (const ProfileEntry& e : r.entries)
            paths.push_back(e.path);
        EXPECT_EQ(paths, c.paths);
        EXPECT_EQ(r.missing, c.missing);
    }
}

// The three files are created first because ReadProfileList checks the disk. After the middle
// entry is removed, the rewrite renumbers the rest, so "three" is still read back.
TEST(MascotProfileList, RemovingAnEntryKeepsTheOnesBelowInTheRewrittenFile) {
    testsupport::ScratchDir dir;
    std::vector<ProfileEntry> list;
    for (const char* name : {"one.pfl", "two.pfl", "three.pfl"}) {
        std::ofstream((dir / name)) << "COM=x\r\n";
        list.push_back(MakeProfileEntry((dir / name).string()));
    }
    const std::string ini = (dir / "Mascot.ini").string();
    list.erase(list.begin() + 1);
    ASSERT_TRUE(WriteProfileList(ini, list).ok());
    const ProfileListRead back = ReadProfileList(ini);
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[0].label, "one");
    EXPECT_EQ(back.entries[1].label, "three");
    EXPECT_TRUE(back.missing.empty());
}

} // namespace
