#include "platform/text/file_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TEST(FileOutput, ReplacesWholeOrLeavesTheTargetAlone) {
    const fs::path dir = fs::temp_directory_path() / "vantorix_file_output_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string target = (dir / "list.pks").string();
    std::string error;
    ASSERT_EQ(text::writeTextFile(target, "old\n", error), 0);
    ASSERT_EQ(text::writeTextFile(target, "new\n", error), 0);
    std::ifstream in(target);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "new\n");

    EXPECT_EQ(text::writeTextFile((dir / "missing" / "x.pks").string(), "a", error), -1);
    EXPECT_NE(error.find("x.pks"), std::string::npos);
    fs::create_directories(dir / "taken.pks"); // a folder in the way: no file can replace it
    EXPECT_EQ(text::writeTextFile((dir / "taken.pks").string(), "a", error), -1);
    EXPECT_FALSE(fs::exists(dir / "taken.pks.part"));
    fs::remove_all(dir);
}
