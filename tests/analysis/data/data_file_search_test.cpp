/*
 * Builds a folder tree A with B, B/D and C, plus a link C/loop back to B. It checks that
 * CollectFolders lists the folders level by level and does not follow the link. It also checks
 * that CollectFiles returns, in that folder order, the files matching *.dat in any case, so z.DAT
 * is kept and notes.txt is skipped.
 */
#include "analysis/data/data_file_search.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

using testsupport::ScratchDir;
namespace fs = std::filesystem;

TEST(DataFileSearch, FoldersBreadthFirstAndTheirDataFiles) {
    ScratchDir dir;
    const fs::path a = dir / "A";
    fs::create_directories(a / "B" / "D");
    fs::create_directories(a / "C");
    for (const char* f : {"x.dat", "B/y.dat", "C/z.DAT", "B/D/w.dat", "B/notes.txt"})
        std::ofstream(a / f) << "x";
    fs::create_directory_symlink(a / "B", a / "C" / "loop");

    auto folders = CollectFolders(a.string());
    std::vector<std::string> expected{a.string(), (a / "B").string(), (a / "C").string(),
                                      (a / "B/D").string()};
    EXPECT_EQ(folders, expected);

    auto files = CollectFiles(folders, "*.dat");
    std::vector<std::string> expectedFiles{(a / "x.dat").string(), (a / "B/y.dat").string(),
                                           (a / "C/z.DAT").string(), (a / "B/D/w.dat").string()};
    EXPECT_EQ(files, expectedFiles);
}
