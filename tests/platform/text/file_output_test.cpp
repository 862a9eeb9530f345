/*
 * Checks that text::writeTextFile replaces a file's whole contents and returns 0. On failure it
 * returns -1 with the file name in the error, and it leaves no ".part" file beside a folder that
 * blocks the target.
 */
#include "platform/text/file_output.h"

#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TEST(FileOutput, ReplacesWholeOrLeavesTheTargetAlone) {
    const testsupport::ScratchDir scratch; // a folder of its own, removed at the end
    const fs::path& dir = scratch.path();
    const std::string target = (dir / "list.pks").string();
    std::string error;
    ASSERT_EQ(text::writeTextFile(target, "old\n", error), 0);
    ASSERT_EQ(text::writeTextFile(target, "new\n", error), 0);
    std::ifstream in(target);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "new\n");

    // The parent folder "missing" does not exist, so nothing can be written.
    EXPECT_EQ(text::writeTextFile((dir / "missing" / "x.pks").string(), "a", error), -1);
    EXPECT_NE(error.find("x.pks"), std::string::npos);
    fs::create_directories(dir / "taken.pks"); // a folder in the way: no file can replace it
    EXPECT_EQ(text::writeTextFile((dir / "taken.pks").string(), "a", error), -1);
    EXPECT_FALSE(fs::exists(dir / "taken.pks.part"));
}
