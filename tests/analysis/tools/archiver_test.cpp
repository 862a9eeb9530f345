/*
 * These tests run the archiver as a separate program with WinZip-style options: -min, -a to add a
 * file and -e to extract into a folder. They also call archiverExtract and archiverAdd directly.
 * Results are cross-checked with the program's own unzip1 and zip1 routines. Archives are also
 * built and listed straight through minizip, independent of the code under test. The cases cover
 * round trips, non-zero exit codes on failure, entry paths confined to the target folder, entry
 * names past 1,024 bytes, and a fixture made by another zip tool.
 */
#include "analysis/data/zip_archive.h"
#include "analysis/tools/archiver/archiver.h"
#include "platform/process/launch.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using testsupport::ScratchDir;
namespace fs = std::filesystem;

namespace {

int runArchiver(const std::vector<std::string>& args) {
    auto r = launch::runAndWait(VANTORIX_ZIP_PROGRAM, args, 30000);
    // A run that never starts or never finishes yields -100, which no success check accepts.
    return r.started && r.finished ? r.exitCode : -100;
}

std::string readAll(const fs::path& p) {
    // A file that cannot be opened reads as an empty string.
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
    // The space in the file name checks that the path reaches the program as one argument.
    ASSERT_EQ(runArchiver({"-min", "-a", archive, (dir / "a b.dat").string()}), 0);
    ASSERT_EQ(runArchiver({"-min", "-a", archive, (dir / "second.dat").string()}), 0);

    // The archive opens with the archive routines of the program: the first entry is the first file.
    ASSERT_EQ(unzip1(archive, dir.path().string(), "check.dat"), 0);
    EXPECT_EQ(readAll(dir / "check.dat"), "first file's bytes");

    fs::create_directory(dir / "out");
    // Extraction recreates both entries under their own names in the out folder.
    ASSERT_EQ(runArchiver({"-min", "-e", archive, (dir / "out").string()}), 0);
    EXPECT_EQ(readAll(dir / "out/a b.dat"), "first file's bytes");
    EXPECT_EQ(readAll(dir / "out/second.dat"), "second");

    // Archives written by the program's own packer extract as well.
    ASSERT_EQ(zip1((dir / "second.dat").string(), (dir / "out").string()), 0);
    fs::create_directory(dir / "out2");
    // zip1 wrote its archive beside the source, as second.dat.Z in out.
    ASSERT_EQ(runArchiver({"-min", "-e", (dir / "out/second.dat.Z").string(), (dir / "out2").string()}), 0);
    EXPECT_EQ(readAll(dir / "out2/second.dat"), "second");
}

TEST(Archiver, FailuresExitNonZero) {
    ScratchDir dir;
    std::ofstream(dir / "plain.Z") << "not an archive";
    // The failures are, in order: a file that is not an archive, a missing archive, adding to a
    // non-archive, adding a missing file, and an unknown option.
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
    // The sibling folder exists, so a write through the entry's path would succeed if the archiver
    // honoured it.
    fs::create_directories(dir / "target/sub");
    // Extraction still reports success and places the file in the target folder under its last
    // name part.
    ASSERT_EQ(runArchiver({"-min", "-e", (dir / "evil.Z").string(), (dir / "target/inner").string()}), 0);
    EXPECT_TRUE(fs::exists(dir / "target/inner/evil.dat"));
    EXPECT_FALSE(fs::exists(dir / "target/sub/evil.dat"));
}

// Writes an archive of stored entries, each name exactly as given.
void writeArchive(const fs::path& archive, const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zf = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    // An ASSERT here ends only this helper, so callers go on even after a failed open.
    ASSERT_NE(zf, nullptr);
    for (const auto& [name, bytes] : entries) {
        ASSERT_EQ(
            zipOpenNewFileInZip(zf, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9),
            ZIP_OK);
        zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
}

// Entry names read with a buffer larger than any name a zip archive can hold.
std::vector<std::string> entryNames(const fs::path& archive) {
    std::vector<std::string> names;
    unzFile uf = unzOpen64(archive.c_str());
    if (!uf)
        return names;
    // Zip entry names have a 16-bit length, so 70000 bytes holds the longest possible name.
    std::vector<char> name(70000);
    for (int r = unzGoToFirstFile(uf); r == UNZ_OK; r = unzGoToNextFile(uf)) {
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(uf, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                0);
        // The name is built from size_filename rather than a terminator, so the exact stored bytes
        // come back.
        names.emplace_back(name.data(), info.size_filename);
    }
    unzClose(uf);
    return names;
}

// Entry names of 1,024 bytes and more (folder parts included) are read whole, in extract and
// in add: no byte beyond the name ends up in a file name, and copied entries keep their names.
TEST(Archiver, LongEntryNamesAreReadAtTheirFullLength) {
    ScratchDir dir;
    std::string deep;
    // The result is folder0/folder8/…, long enough to cut every tested length from it.
    while (deep.size() < 5000)
        deep += "folder" + std::to_string(deep.size()) + "/";
    for (const std::size_t length : {1023u, 1024u, 1025u, 4100u}) {
        SCOPED_TRACE(length);
        // "/deep.dat" is 9 bytes, so the name has exactly the tested length. The lengths bracket
        // 1,024 and one goes far past it.
        const std::string longName = deep.substr(0, length - 9) + "/deep.dat";
        ASSERT_EQ(longName.size(), length);
        const fs::path archive = dir / ("long" + std::to_string(length) + ".Z");
        writeArchive(archive, {{longName, "deep payload"}, {"short.dat", "short"}});

        const fs::path out = dir / ("out" + std::to_string(length));
        fs::create_directory(out);
        std::string error;
        ASSERT_EQ(archiverExtract(archive.string(), out.string(), error), 0) << error;
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(out))
            files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        // Folder parts are not recreated: both entries land directly in out under their base
        // names.
        EXPECT_EQ(files, (std::vector<std::string>{"deep.dat", "short.dat"}));
        EXPECT_EQ(readAll(out / "deep.dat"), "deep payload");

        std::ofstream(dir / "added.dat", std::ios::binary) << "added";
        ASSERT_EQ(archiverAdd(archive.string(), (dir / "added.dat").string(), error), 0) << error;
        // Adding appends after the existing entries and leaves their names byte for byte.
        EXPECT_EQ(entryNames(archive), (std::vector<std::string>{longName, "short.dat", "added.dat"}));
        // unzip1 extracts the first entry under the name given, and here the first entry is the
        // long-named one.
        ASSERT_EQ(unzip1(archive.string(), dir.path().string(), "first.dat"), 0);
        EXPECT_EQ(readAll(dir / "first.dat"), "deep payload");
    }
}

// A streamed entry (sizes in a data descriptor) under a folder name, made by another zip tool.
TEST(Archiver, ExtractsAnArchiveOfAnotherZipTool) {
    ScratchDir dir;
    const fs::path fixtures = VANTORIX_FIXTURES;
    std::string error;
    // The extracted file must match the fixture's uncompressed copy byte for byte.
    ASSERT_EQ(archiverExtract((fixtures / "v3_int16_crlf.dat.Z").string(), dir.path().string(), error), 0)
        << error;
    EXPECT_EQ(readAll(dir / "v3_int16_crlf.dat"), readAll(fixtures / "v3_int16_crlf.dat"));
}

} // namespace
