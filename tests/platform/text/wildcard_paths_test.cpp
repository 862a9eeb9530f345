/*
 * Checks the path helpers and text::matchesPattern, where * matches any run and ? exactly one
 * character, against the whole name and ignoring case. Also checks matchesPatternList, which tries
 * each semicolon-separated pattern.
 */
#include "platform/text/paths.h"
#include "platform/text/wildcard.h"

#include <gtest/gtest.h>

namespace {

TEST(Wildcard, PatternsAndLists) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"run1.DAT", "*.dat", true},
        {"run1.dat.Z", "*.dat", false},
        {"run1.dat.Z", "*.z", true},
        {"a1.pks", "a?.pks", true},
        {"a12.pks", "a?.pks", false},
        {"README", "*.*", true},
        {"abcbcd", "a*bcd", true},
        {"abc", "a*b*c*", true},
        {"", "*", true},
        {"x", "", false},
        {"aaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*c", false},
    };
    // The last case has many stars but no final c, so every placement of the stars must be
    // rejected.
    for (const auto& c : cases)
        EXPECT_EQ(text::matchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
    EXPECT_TRUE(text::matchesPatternList("scan.Z", "*.dat; *.z"));
    // Empty entries and an empty list match nothing.
    EXPECT_FALSE(text::matchesPatternList("scan.txt", "*.dat;;*.z"));
    EXPECT_FALSE(text::matchesPatternList("scan.txt", ""));
}

TEST(Paths, SplitJoinExtensionAndProgramFolder) {
    EXPECT_EQ(text::joinPath("/data", "a.dat"), "/data/a.dat");
    EXPECT_EQ(text::joinPath("/data/", "a.dat"), "/data/a.dat");
    EXPECT_EQ(text::joinPath("", "a.dat"), "a.dat");
    // Only a dot in the last component counts, so the folder "run.v2" gives no extension.
    EXPECT_EQ(text::extension("/d/run.v2/file.dat"), ".dat");
    EXPECT_EQ(text::extension("/d/run.v2/file"), "");
    auto p = text::splitPath("/d/sub/file.dat");
    EXPECT_EQ(p.folder, "/d/sub");
    EXPECT_EQ(p.name, "file.dat");
    // A file in the root keeps "/" as its folder; a bare name has an empty folder.
    EXPECT_EQ(text::splitPath("/file").folder, "/");
    EXPECT_EQ(text::splitPath("file").folder, "");
    // The folder returned must hold a file named vantorix_core_tests.
    EXPECT_TRUE(std::filesystem::exists(text::programFolder() / "vantorix_core_tests"));
}

} // namespace
