/*
 * Checks reading and writing the daemon's folder settings file. A missing file, or one with none
 * of the expected keys, reads as nothing. A written file reads back with a newline inside a value
 * turned into a space. Keys absent from a file keep the given defaults, lines without a key are
 * ignored, and CR LF line endings are accepted.
 */
#include "analysis/batch/jobs/daemon_folders.h"

#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(DaemonFolders, WrittenFoldersReadBackAndMissingKeysKeepTheirDefaults) {
    testsupport::ScratchDir dir;
    const std::string path = (dir / "petro_daemon.ini").string();
    const DaemonFolderSettings defaults{"/home/lab", "", "Petro Incoming/", "Processed Petro/",
                                        "Petro Failed/"};
    EXPECT_FALSE(ReadDaemonFolders(path, defaults));
    const DaemonFolderSettings mine{"/data", "//server/share", "in/", "/srv/out", "fail\nx"};
    ASSERT_TRUE(WriteDaemonFolders(path, mine));
    const auto back = ReadDaemonFolders(path, defaults);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->drive, "/data");
    EXPECT_EQ(back->output, "/srv/out");
    EXPECT_EQ(back->fail, "fail x");
    std::ofstream(path, std::ios::binary) << "INPUTDIR=elsewhere/\r\nnoise\r\n";
    const auto partial = ReadDaemonFolders(path, defaults);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->input, "elsewhere/");
    EXPECT_EQ(partial->drive, "/home/lab");
    std::ofstream(path, std::ios::binary) << "nothing of ours\n";
    EXPECT_FALSE(ReadDaemonFolders(path, defaults));
}

} // namespace
