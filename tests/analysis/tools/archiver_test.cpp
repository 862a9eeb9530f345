#include "analysis/data/zip_archive.h"
#include "platform/process/launch.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <fstream>
#include <sstream>

using testsupport::ScratchDir;
namespace fs = std::filesystem;

namespace {

int runArchiver(const std::vector<std::string>& args) {
    auto r = launch::runAndWait(VANTORIX_ZIP_PROGRAM, args, 30000);
    return r.started && r.finished ? r.exitCode : -100;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Archiver, AddsAndExtractsWithTheWinzipOptionSyntax) {
    ScratchDir dir;
    std::ofstream(dir / "a b.dat", std::ios::binary) << "first file's bytes";
    std::ofstream(dir / "second.dat", std::ios::binary) << "second";
    const std::string archive = (dir / "pack.Z").string();
    ASSERT_EQ(runArchiver({"-min", "-a", archive, (dir / "a b.dat").string()}), 0);
    ASSERT_EQ(runArchiver({"-min", "-a", archive, (dir / "second.dat").string()}), 0);

    // The archive opens with the archive routines of the program: the first entry is the first file.
    ASSERT_EQ(unzip1(archive, dir.path().string(), "check.dat"), 0);
    EXPECT_EQ(readAll(dir / "check.dat"), "first file's bytes");

    fs::create_directory(dir / "out");
    ASSERT_EQ(runArchiver({"-min", "-e", archive, (dir / "out").string()}), 0);
    EXPECT_EQ(readAll(dir / "out/a b.dat"), "first file's bytes");
    EXPECT_EQ(readAll(dir / "out/second.dat"), "second");

    // Archives written by the program's own packer extract as well.
    ASSERT_EQ(zip1((dir / "second.dat").string(), (dir / "out").string()), 0);
    fs::create_directory(dir / "out2");
    ASSERT_EQ(runArchiver({"-min", "-e", (dir / "out/second.dat.Z").string(), (dir / "out2").string()}), 0);
    EXPECT_EQ(readAll(dir / "out2/second.dat"), "second");
}

TEST(Archiver, FailuresExitNonZero) {
    ScratchDir dir;
    std::ofstream(dir / "plain.Z") << "not an archive";
    EXPECT_NE(runArchiver({"-min", "-e", (dir / "plain.Z").string(), dir.path().string()}), 0);
    EXPECT_NE(runArchiver({"-min", "-e", (dir / "missing.Z").string(), dir.path().string()}), 0);
    EXPECT_NE(runArchiver({"-min", "-a", (dir / "plain.Z").string(), (dir / "plain.Z").string()}), 0);
    EXPECT_NE(runArchiver({"-min", "-a", (dir / "new.Z").string(), (dir / "missing.dat").string()}), 0);
    EXPECT_NE(runArchiver({"-x"}), 0);
}

TEST(Archiver, EntryNamesNeverReachOutsideTheFolder) {
    ScratchDir dir;
    // An archive whose entry claims a path above the target folder.
    zipFile zf = zipOpen64((dir / "evil.Z").c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    ASSERT_EQ(
        zipOpenNewFileInZip(zf, "../sub/evil.dat", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9),
        ZIP_OK);
    zipWriteInFileInZip(zf, "payload", 7);
    zipCloseFileInZip(zf);
    zipClose(zf, nullptr);
    fs::create_directories(dir / "target/inner");
    fs::create_directories(dir / "target/sub");
    ASSERT_EQ(runArchiver({"-min", "-e", (dir / "evil.Z").string(), (dir / "target/inner").string()}), 0);
    EXPECT_TRUE(fs::exists(dir / "target/inner/evil.dat"));
    EXPECT_FALSE(fs::exists(dir / "target/sub/evil.dat"));
}

} // namespace
