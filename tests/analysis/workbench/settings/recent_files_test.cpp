/*
 * Checks the recent-files list, five paths kept newest first in a folder's list file. FileList
 * reads or creates that file, and updateFileList puts a path on top and rewrites the file.
 * PutOnTop does the same to a list in memory, and ReadRecentFiles parses any stream.
 * RecentMenuEntries, RecentFileLabel and RecentKindOfFile turn the list into menu items. The
 * update tests call FileList first, because an update that finds no list writes nothing. Where
 * reading or rewriting fails, the tests require an empty result and the bytes on disk left as they
 * were.
 */
#include "analysis/workbench/settings/recent_files.h"

#include "support/quarn_writer.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

namespace {

using testsupport::ScratchDir;

// On a folder without a list file, FileList writes the empty list, a zero count and five blank
// slots, and returns it with no menu entries.
TEST(RecentFiles, NewListHasFiveEmptyEntries) {
    ScratchDir dir;
    const RecentFiles list = FileList(dir.path().string());
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(testsupport::fileBytes(dir / "quarn.ini"), "NUMFILE=0\nFILE1=\nFILE2=\nFILE3=\nFILE4=\nFILE5=\n");
    EXPECT_TRUE(RecentMenuEntries(list).empty());
}

// Six different paths go into five slots, so the first one, f1, falls off the end and the other
// five stand newest first.
TEST(RecentFiles, SixOpensKeepTheLastFiveNewestFirstAndReopeningMovesUp) {
    ScratchDir dir;
    const std::string folder = dir.path().string();
    FileList(folder);
    for (int i = 1; i <= 6; ++i)
        updateFileList(folder, "/d/f" + std::to_string(i) + ".dat");
    RecentFiles list = FileList(folder);
    EXPECT_EQ(list.count, 5);
    EXPECT_EQ(list.paths,
              (std::array<std::string, 5>{"/d/f6.dat", "/d/f5.dat", "/d/f4.dat", "/d/f3.dat", "/d/f2.dat"}));

    // f4 already sits third, so reopening it moves it to the front and closes its gap; the count
    // stays 5, nothing drops, and the file is rewritten in the new order.
    list = updateFileList(folder, "/d/f4.dat");
    EXPECT_EQ(list.count, 5);
    EXPECT_EQ(list.paths,
              (std::array<std::string, 5>{"/d/f4.dat", "/d/f6.dat", "/d/f5.dat", "/d/f3.dat", "/d/f2.dat"}));
    EXPECT_EQ(
        testsupport::fileBytes(dir / "quarn.ini"),
        "NUMFILE=5\nFILE1=/d/f4.dat\nFILE2=/d/f6.dat\nFILE3=/d/f5.dat\nFILE4=/d/f3.dat\nFILE5=/d/f2.dat\n");
}

// PutOnTop works on a list in memory: a second a.dat moves up instead of taking another slot, and
// /D/a.dat, which differs only in case, is a new path.
TEST(RecentFiles, ReopeningKeepsTheCountAndPathsCompareExactly) {
    RecentFiles list;
    PutOnTop(list, "/d/a.dat");
    PutOnTop(list, "/d/b.dat");
    PutOnTop(list, "/d/a.dat");
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.paths[0], "/d/a.dat");
    EXPECT_EQ(list.paths[1], "/d/b.dat");
    PutOnTop(list, "/D/a.dat");
    EXPECT_EQ(list.count, 3) << "case matters";
}

TEST(RecentFiles, OddFilesReadSafely) {
    struct Case {
        const char* text;
        int count;
        const char* first;
    };
    // Traced: a line without '=' is passed over and NUMFILE=9 is held to five; FILE lines out of
    // order leave the first slot empty; an empty text or a negative count gives an empty list;
    // once a block with a nonzero count is read, a later block is not.
    for (const Case c :
         {Case{"junk\nNUMFILE=9\nFILE1=/a\n", 5, "/a"}, Case{"NUMFILE=2\nFILE2=/b\nFILE1=/a\n", 2, ""},
          Case{"", 0, ""}, Case{"NUMFILE=-3\nFILE1=/a\n", 0, ""},
          // A block of no entries is passed over for the next one.
          Case{"NUMFILE=0\nFILE1=/old\nFILE2=\nFILE3=\nFILE4=\nFILE5=\nNUMFILE=2\nFILE1=/a\nFILE2=/b\n", 2,
               "/a"},
          Case{"NUMFILE=0\nNUMFILE=0\nNUMFILE=1\nFILE1=/c\n", 1, "/c"},
          Case{"NUMFILE=1\nFILE1=/a\nFILE2=\nFILE3=\nFILE4=\nFILE5=\nNUMFILE=1\nFILE1=/z\n", 1, "/a"}}) {
        std::istringstream in(c.text);
        const RecentFiles list = ReadRecentFiles(in);
        EXPECT_EQ(list.count, c.count) << c.text;
        EXPECT_EQ(list.paths[0], c.first) << c.text;
    }
    // The count says 2 but FILE1 is blank, so one menu item is made, and it keeps number 2, its
    // slot, rather than its place in the menu.
    std::istringstream in("NUMFILE=2\nFILE1=\nFILE2=/b\n");
    const auto entries = RecentMenuEntries(ReadRecentFiles(in));
    ASSERT_EQ(entries.size(), 1u) << "an empty entry gets no menu item";
    EXPECT_EQ(entries[0].number, 2);
}

TEST(RecentFiles, AListThatCannotBeReadIsNotWrittenOver) {
    ScratchDir dir;
    // The list file is a link whose target does not exist; FileList gives an empty list without
    // replacing the link or creating a folder through it.
    std::filesystem::create_symlink("elsewhere/quarn.ini", dir / "quarn.ini");
    EXPECT_EQ(FileList(dir.path().string()).count, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "quarn.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

TEST(RecentFiles, MissingListAtUpdateTimeGivesAnEmptyList) {
    ScratchDir dir;
    // An update in a folder without a list file returns an empty list and creates no file.
    const RecentFiles list = updateFileList(dir.path().string(), "/d/a.dat");
    EXPECT_EQ(list.count, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "quarn.ini"));
}

TEST(RecentFiles, AFailedRewriteKeepsTheOldList) {
    ScratchDir dir;
    const std::string folder = dir.path().string();
    FileList(folder);
    updateFileList(folder, "/d/a.dat");
    const std::string before = testsupport::fileBytes(dir / "quarn.ini");

    // A file-size limit below the list's length makes the rewrite fail part way.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Eight bytes are fewer than even the new first line, NUMFILE=2 and its newline, so the write
    // stops before the list is whole.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const RecentFiles list = updateFileList(folder, "/d/b.dat");
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

    // The failed rewrite gives an empty list, and the old bytes stay in place.
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(testsupport::fileBytes(dir / "quarn.ini"), before);
    // The folder holds one entry, the list file, with no partial or spare file beside it.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
        1)
        << "no leftovers";
}

// As the cases show, a long path becomes '/.../' followed by its last two directories and file
// name. When that is still long, only the file name follows the prefix, as in the second case.
// Short paths, a single directory with a long name, and a bare file name stay whole.
TEST(RecentFiles, LongPathsAreShortenedInTheMenu) {
    struct Case {
        const char* path;
        const char* label;
    };
    for (const Case c : {
             // Relative paths get the same prefix, and in x//y... the empty part between the
             // slashes counts as a level, so both parts follow it.
             Case{"/data/2015/run1/spectrum_000123_long_name.dat",
                  "/.../2015/run1/spectrum_000123_long_name.dat"},
             Case{"/data/2015/run1/a_file_name_of_thirty_one_chars.dat",
                  "/.../a_file_name_of_thirty_one_chars.dat"},
             Case{"/x/a_fairly_long_name_of_forty_chars.dat", "/x/a_fairly_long_name_of_forty_chars.dat"},
             Case{"/data/2015/short.dat", "/data/2015/short.dat"},
             Case{"relative.dat", "relative.dat"},
             // A directory of exactly two levels is shown whole, relative or not.
             Case{"/data/run1/spectrum_000123_long.dat", "/.../data/run1/spectrum_000123_long.dat"},
             Case{"aaaaaaaaaaaaaaaaaaaaaaaaaaa/b/c", "/.../aaaaaaaaaaaaaaaaaaaaaaaaaaa/b/c"},
             Case{"rel/dir/more/spectrum_000123_long.dat", "/.../dir/more/spectrum_000123_long.dat"},
             Case{"x//yyyyyyyyyyyyyyyyyyyyyyyyyyyyyy", "/.../x//yyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"},
         })
        EXPECT_EQ(RecentFileLabel(c.path), c.label) << c.path;
}

} // namespace

namespace {

// Each entry keeps the kind of file it was opened as, on lines after the six a list always had,
// so that a reader of the six lines reads the list as before; an entry without a kind is told
// from its file.
TEST(RecentFiles, KindsFollowTheirEntriesAndOlderListsReadAsBefore) {
    testsupport::ScratchDir dir;
    const std::string folder = dir.path().string();
    FileList(folder);
    // a.dat is reopened, so the file holds two entries, with a KIND line after FILE5 for each used
    // slot and none for the blank slots.
    updateFileList(folder, "/d/a.dat", kRecentOdyssey);
    updateFileList(folder, "/d/b.pks", kRecentPeakList);
    RecentFiles list = updateFileList(folder, "/d/a.dat", kRecentOdyssey);
    EXPECT_EQ(testsupport::fileBytes(dir / "quarn.ini"), "NUMFILE=2\nFILE1=/d/a.dat\nFILE2=/d/b.pks\nFILE3=\nFILE4=\n"
                                                         "FILE5=\nKIND1=odyssey\nKIND2=peak list\n");
    EXPECT_EQ(list.kinds[0], kRecentOdyssey);
    EXPECT_EQ(list.kinds[1], kRecentPeakList);
    list = FileList(folder);
    const auto entries = RecentMenuEntries(list);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, kRecentOdyssey);
    EXPECT_EQ(entries[1].kind, kRecentPeakList);

    struct Case {
        const char* path;
        const char* kind;
    };
    std::filesystem::create_directories(dir / "bruker_run");
    // Entries without a KIND line get a kind from the path: the extension is matched in any case
    // and a trailing .Z is looked past, so x.pks.Z is a peak list and x.dat.Z the same kind as
    // x.dat.
    for (const Case c : {Case{"/d/x.dat", kRecentQuarn}, Case{"/d/x.PKS", kRecentPeakList},
                         Case{"/d/x.pks.Z", kRecentPeakList}, Case{"/d/x.dat.Z", kRecentQuarn},
                         Case{"/d/tof.txt", kRecentStandingTof}, Case{"/d/x.raw", kRecentXcalibur}}) {
        std::istringstream in(std::string("NUMFILE=1\nFILE1=") + c.path + "\nFILE2=\nFILE3=\nFILE4=\nFILE5=\n");
        const auto e = RecentMenuEntries(ReadRecentFiles(in));
        ASSERT_EQ(e.size(), 1u) << c.path;
        EXPECT_EQ(e[0].kind, c.kind) << c.path;
    }
    // A path naming an existing folder, created above, gives kRecentBruker.
    EXPECT_EQ(RecentKindOfFile((dir / "bruker_run").string()), kRecentBruker);
    // The kinds of one list are not taken for the next block's entries.
    std::istringstream two("NUMFILE=0\nFILE1=\nFILE2=\nFILE3=\nFILE4=\nFILE5=\nKIND1=wox\nNUMFILE=1\nFILE1=/d/y.dat\n"
                           "FILE2=\nFILE3=\nFILE4=\nFILE5=\n");
    // KIND1 belongs to the skipped empty block, so the entry read from the second block has no
    // kind.
    EXPECT_EQ(ReadRecentFiles(two).kinds[0], "");
}

} // namespace
