#include "platform/text/file_output.h"
#include "platform/text/replacing_file.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using testsupport::fileBytes;
using testsupport::ScratchDir;

namespace {

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// Files in the folder other than the ones named: temporaries left behind.
std::vector<std::string> leftovers(const fs::path& dir, std::initializer_list<std::string> expected) {
    std::vector<std::string> extra;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            extra.push_back(name);
    }
    return extra;
}

TEST(ReplacingFile, ReplacedFileKeepsItsMode) {
    ScratchDir dir;
    for (mode_t mode : {0600, 0640, 0755}) {
        const fs::path target = dir / "kept.txt";
        std::ofstream(target) << "old";
        ::chmod(target.c_str(), mode);
        std::string error;
        ASSERT_EQ(text::writeTextFile(target.string(), "new", error), 0) << error;
        EXPECT_EQ(modeOf(target), mode);
        EXPECT_EQ(fileBytes(target), "new");
    }
}

// A file the user made read-only is not replaced behind their back; the save fails with the
// reason, the file and its mode stay, and no temporary stays behind. Even a privileged user
// (who may write anything) keeps a file marked read-only for everybody.
TEST(ReplacingFile, ReadOnlyFileIsRefused) {
    ScratchDir dir;
    const fs::path target = dir / "frozen.txt";
    std::ofstream(target) << "old";
    ::chmod(target.c_str(), 0444);
    std::string error;
    EXPECT_EQ(text::writeTextFile(target.string(), "new", error), -1);
    EXPECT_NE(error.find("frozen.txt"), std::string::npos);
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(fileBytes(target), "old");
    EXPECT_EQ(modeOf(target), 0444u);
    EXPECT_TRUE(leftovers(dir.path(), {"frozen.txt"}).empty());
}

// Saving through a symbolic link (relative, across folders, and a chain of two) replaces the
// file the link leads to; the links stay links.
TEST(ReplacingFile, SaveThroughALinkReplacesItsTarget) {
    ScratchDir dir;
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "links");
    const fs::path real = dir / "data/run.txt";
    std::ofstream(real) << "old";
    ::chmod(real.c_str(), 0600);
    fs::create_symlink("../data/run.txt", dir / "links/run.txt");
    fs::create_symlink("run.txt", dir / "links/alias.txt");

    std::string error;
    ASSERT_EQ(text::writeTextFile((dir / "links/run.txt").string(), "one", error), 0) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "links/run.txt"));
    EXPECT_EQ(fileBytes(real), "one");
    EXPECT_EQ(modeOf(real), 0600u);

    ASSERT_EQ(text::writeTextFile((dir / "links/alias.txt").string(), "two", error), 0) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "links/alias.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "links/run.txt"));
    EXPECT_EQ(fileBytes(real), "two");
    EXPECT_TRUE(leftovers(dir / "data", {"run.txt"}).empty());
    EXPECT_TRUE(leftovers(dir / "links", {"run.txt", "alias.txt"}).empty());

    fs::create_symlink("loop.txt", dir / "links/loop.txt");
    EXPECT_EQ(text::writeTextFile((dir / "links/loop.txt").string(), "x", error), -1);
}

// In a shared sticky folder (like /tmp) a link another user planted is not followed: the save
// fails instead of writing wherever the link leads.
TEST(ReplacingFile, LinkOfAnotherUserInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link owned by another user can only be made by a privileged test";
    ScratchDir dir;
    fs::create_directories(dir / "shared");
    ::chmod((dir / "shared").c_str(), 01777);
    std::ofstream(dir / "mine.txt") << "mine";
    fs::create_symlink(dir / "mine.txt", dir / "shared/out.txt");
    ASSERT_EQ(::lchown((dir / "shared/out.txt").c_str(), 12345, 12345), 0);
    std::string error;
    EXPECT_EQ(text::writeTextFile((dir / "shared/out.txt").string(), "new", error), -1);
    EXPECT_EQ(fileBytes(dir / "mine.txt"), "mine");
    EXPECT_TRUE(fs::is_symlink(dir / "shared/out.txt"));

    ASSERT_EQ(::lchown((dir / "shared/out.txt").c_str(), 0, 0), 0); // the user's own link is followed
    EXPECT_EQ(text::writeTextFile((dir / "shared/out.txt").string(), "new", error), 0) << error;
    EXPECT_EQ(fileBytes(dir / "mine.txt"), "new");
}

// A name at the file system's limit still saves: the temporary's suffix does not push it past.
TEST(ReplacingFile, NameOfTheLongestLengthSaves) {
    ScratchDir dir;
    const fs::path target = dir / std::string(255, 'n');
    std::string error;
    ASSERT_EQ(text::writeTextFile(target.string(), "first", error), 0) << error;
    ASSERT_EQ(text::writeTextFile(target.string(), "second", error), 0) << error;
    EXPECT_EQ(fileBytes(target), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A full disk (here the file-size limit) fails the save and leaves the earlier file as it was.
TEST(ReplacingFile, FullDiskLeavesTheEarlierFile) {
    ScratchDir dir;
    const fs::path target = dir / "big.txt";
    std::ofstream(target) << "earlier";
    std::string error;
    {
        testsupport::FileSizeLimit limit(4096);
        EXPECT_EQ(text::writeTextFile(target.string(), std::string(100000, 'x'), error), -1);
    }
    EXPECT_NE(error.find("big.txt"), std::string::npos);
    EXPECT_EQ(fileBytes(target), "earlier");
    EXPECT_TRUE(leftovers(dir.path(), {"big.txt"}).empty());
}

} // namespace
