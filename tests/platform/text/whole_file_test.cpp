#include "platform/text/whole_file.h"

#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(WholeFile, ReadsEveryByteAndSaysWhyItCannot) {
    const testsupport::ScratchDir scratch; // a folder of its own, removed at the end
    const fs::path& dir = scratch.path();
    // Line ends and NUL bytes come back untouched, past the reader's buffer size.
    std::string written = std::string("a\r\nb\0c\n", 7);
    written += std::string(100000, 'x');
    std::ofstream((dir / "data.bin").string(), std::ios::binary) << written;
    std::string bytes = "stale";
    EXPECT_EQ(text::readWholeFile((dir / "data.bin").string(), bytes), text::WholeFileRead::ok);
    EXPECT_EQ(bytes, written);

    bytes = "kept";
    EXPECT_EQ(text::readWholeFile((dir / "missing.txt").string(), bytes), text::WholeFileRead::cannotOpen);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(bytes, "kept");

    EXPECT_EQ(text::readWholeFile(dir.string(), bytes), text::WholeFileRead::cannotRead);
    EXPECT_EQ(errno, EISDIR);
}
