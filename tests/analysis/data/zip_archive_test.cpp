#include "analysis/data/zip_archive.h"
#include "platform/process/launch.h"
#include "support/file_size_limit.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

using testsupport::ScratchDir;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Name, method, level flags, comment and extra-field sizes of every entry of an archive.
struct EntryInfo {
    std::string name;
    unz_file_info info;
};

std::vector<EntryInfo> entries(const fs::path& archive) {
    std::vector<EntryInfo> out;
    unzFile uf = unzOpen64(archive.string().c_str());
    if (!uf)
        return out;
    for (int r = unzGoToFirstFile(uf); r == UNZ_OK; r = unzGoToNextFile(uf)) {
        char name[512];
        EntryInfo e{};
        unzGetCurrentFileInfo(uf, &e.info, name, sizeof name, nullptr, 0, nullptr, 0);
        e.name = name;
        out.push_back(e);
    }
    unzClose(uf);
    return out;
}

TEST(ZipArchive, PacksOneDeflatedEntryNamedAfterTheFile) {
    ScratchDir dir;
    fs::create_directory(dir / "runs");
    std::string content;
    for (int i = 0; i < 20000; ++i)
        content += std::to_string(i % 97) + " ";
    writeAll(dir / "runs/a.dat", content);
    std::tm written{};
    written.tm_year = 2021 - 1900;
    written.tm_mon = 2;
    written.tm_mday = 4;
    written.tm_hour = 5;
    written.tm_min = 6;
    written.tm_sec = 9;
    written.tm_isdst = -1;
    fs::last_write_time(
        dir / "runs/a.dat",
        std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(std::mktime(&written))));

    ASSERT_EQ(zip1((dir / "runs/a.dat").string(), (dir / "runs").string()), 0);
    const fs::path archive = dir / "runs/a.dat.Z";
    ASSERT_TRUE(fs::exists(archive));
    auto list = entries(archive);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "a.dat");
    EXPECT_EQ(list[0].info.compression_method, static_cast<uLong>(Z_DEFLATED));
    EXPECT_EQ(list[0].info.flag & 6u, 2u) << "maximum compression";
    EXPECT_EQ(list[0].info.size_file_comment, 0u);
    EXPECT_EQ(list[0].info.size_file_extra, 0u);
    const tm_unz& date = list[0].info.tmu_date;
    EXPECT_EQ(
        std::vector<uInt>({date.tm_year, date.tm_mon, date.tm_mday, date.tm_hour, date.tm_min, date.tm_sec}),
        std::vector<uInt>({2021, 2, 4, 5, 6, 8}))
        << "dated with the file's modification time, to the even second";
    EXPECT_EQ(list[0].info.uncompressed_size, content.size());
    EXPECT_LT(list[0].info.compressed_size, content.size());

    // Any zip tool reads it.
    if (std::system("command -v unzip >/dev/null 2>&1") == 0) {
        const std::string cmd = "unzip -tq '" + archive.string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }

    // A folder given with a trailing separator is not doubled; the round trip is exact.
    ASSERT_EQ(zip1((dir / "runs/a.dat").string(), (dir / "runs").string() + "/"), 0);
    ASSERT_EQ(unzip1(archive.string(), dir.path().string() + "/", "copy.dat"), 0);
    EXPECT_EQ(readAll(dir / "copy.dat"), content);
}

TEST(ZipArchive, ExtractsTheFirstEntryUnderTheGivenName) {
    ScratchDir dir;
    writeAll(dir / "other.txt", "first entry");
    writeAll(dir / "second.txt", "second entry");
    ASSERT_EQ(zip1((dir / "other.txt").string(), dir.path().string()), 0);
    writeAll(dir / "target.dat", "old contents to be overwritten");
    ASSERT_EQ(unzip1((dir / "other.txt.Z").string(), dir.path().string(), "target.dat"), 0);
    EXPECT_EQ(readAll(dir / "target.dat"), "first entry");
}

TEST(ZipArchive, ResultCodes) {
    ScratchDir dir;
    writeAll(dir / "a.dat", "x");
    EXPECT_EQ(zip1("", dir.path().string()), -1);
    EXPECT_EQ(zip1((dir / "a.dat").string(), ""), -2);
    EXPECT_EQ(zip1((dir / "missing.dat").string(), dir.path().string()), -3);
    EXPECT_EQ(zip1((dir / "a.dat").string(), (dir / "no/such/folder").string()), -4);

    writeAll(dir / "plain.Z", "this is not a zip archive");
    EXPECT_EQ(unzip1((dir / "plain.Z").string(), dir.path().string(), "out.dat"), -3);
    EXPECT_EQ(unzip1((dir / "missing.Z").string(), dir.path().string(), "out.dat"), -3);
    EXPECT_FALSE(fs::exists(dir / "out.dat"));

    ASSERT_EQ(zip1((dir / "a.dat").string(), dir.path().string()), 0);
    EXPECT_EQ(unzip1((dir / "a.dat.Z").string(), (dir / "no/such/folder").string(), "out.dat"), -4);

    // An archive without entries: minizip refuses to open it.
    zipFile zf = zipOpen64((dir / "empty.Z").string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    zipClose(zf, nullptr);
    EXPECT_EQ(unzip1((dir / "empty.Z").string(), dir.path().string(), "out.dat"), -3);
    EXPECT_FALSE(fs::exists(dir / "out.dat"));
}

TEST(ZipArchive, DamagedEntryLeavesNoOutput) {
    ScratchDir dir;
    std::string content(100000, 'q');
    for (std::size_t i = 0; i < content.size(); i += 7)
        content[i] = static_cast<char>('a' + i % 26);
    writeAll(dir / "a.dat", content);
    ASSERT_EQ(zip1((dir / "a.dat").string(), dir.path().string()), 0);
    std::string bytes = readAll(dir / "a.dat.Z");
    // Flip bytes in the middle of the compressed data.
    for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 40; ++i)
        bytes[i] = static_cast<char>(~bytes[i]);
    writeAll(dir / "a.dat.Z", bytes);
    int r = unzip1((dir / "a.dat.Z").string(), dir.path().string(), "out.dat");
    EXPECT_TRUE(r == -5 || r == -6) << r;
    EXPECT_FALSE(fs::exists(dir / "out.dat"));

    // Extracted over a file of that name, the damaged entry leaves the file as it was.
    writeAll(dir / "out.dat", "the user's file");
    r = unzip1((dir / "a.dat.Z").string(), dir.path().string(), "out.dat");
    EXPECT_TRUE(r == -5 || r == -6) << r;
    EXPECT_EQ(readAll(dir / "out.dat"), "the user's file");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

// The WINZIP archiver's "-a" on an archive that already holds the file: the rewritten file
// replaces its entry in place, so the readers, which take the first entry, get the new bytes.
TEST(ZipArchive, ArchiverAddReplacesAnEntryOfTheSameName) {
    ScratchDir dir;
    auto run = [](const std::vector<std::string>& args) {
        auto r = launch::runAndWait(VANTORIX_ZIP_PROGRAM, args, 30000);
        return r.started && r.finished ? r.exitCode : -100;
    };
    writeAll(dir / "run.dat", "old calibration");
    writeAll(dir / "other.dat", "other");
    const std::string archive = (dir / "run.dat.Z").string();
    ASSERT_EQ(run({"-min", "-a", archive, (dir / "run.dat").string()}), 0);
    ASSERT_EQ(run({"-min", "-a", archive, (dir / "other.dat").string()}), 0);
    writeAll(dir / "run.dat", "new calibration");
    ASSERT_EQ(run({"-min", "-a", archive, (dir / "run.dat").string()}), 0);

    auto list = entries(archive);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "run.dat");
    EXPECT_EQ(list[1].name, "other.dat");
    ASSERT_EQ(unzip1(archive, dir.path().string(), "first.dat"), 0);
    EXPECT_EQ(readAll(dir / "first.dat"), "new calibration");
    fs::create_directory(dir / "out");
    ASSERT_EQ(run({"-min", "-e", archive, (dir / "out").string()}), 0);
    EXPECT_EQ(readAll(dir / "out/other.dat"), "other") << "the other entry is copied unchanged";
    EXPECT_FALSE(fs::exists(archive + ".part"));
}

// Bytes that deflate hardly at all, so an archive of them is about as large as they are.
std::string incompressible(std::size_t size, std::uint32_t seed) {
    std::string out(size, '\0');
    for (char& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

// Packing onto a full disk (here the file-size limit) fails and leaves both the source and
// the archive packed from it earlier exactly as they were, with no temporary behind.
TEST(ZipArchive, FullDiskLeavesTheSourceAndTheEarlierArchive) {
    ScratchDir dir;
    writeAll(dir / "x.dat", "an earlier version");
    ASSERT_EQ(zip1((dir / "x.dat").string(), dir.path().string()), 0);
    const std::string earlier = readAll(dir / "x.dat.Z");
    const std::string source = incompressible(300000, 7);
    writeAll(dir / "x.dat", source);
    {
        testsupport::FileSizeLimit limit(64 * 1024);
        EXPECT_EQ(zip1((dir / "x.dat").string(), dir.path().string()), -6);
    }
    EXPECT_EQ(readAll(dir / "x.dat"), source);
    EXPECT_EQ(readAll(dir / "x.dat.Z"), earlier);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);

    // Packed again with room: the archive is replaced and holds the new bytes, and an archive
    // the user made private stays private.
    fs::permissions(dir / "x.dat.Z", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(zip1((dir / "x.dat").string(), dir.path().string()), 0);
    ASSERT_EQ(unzip1((dir / "x.dat.Z").string(), dir.path().string(), "back.dat"), 0);
    EXPECT_EQ(readAll(dir / "back.dat"), source);
    EXPECT_EQ(fs::status(dir / "x.dat.Z").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// "-a" builds the archive under a unique temporary name of its own: a symbolic link planted
// at "<archive>.part" is neither followed nor left in place of the archive.
TEST(ZipArchive, ArchiverAddIgnoresAPlantedTemporaryLink) {
    ScratchDir dir;
    auto run = [](const std::vector<std::string>& args) {
        auto r = launch::runAndWait(VANTORIX_ZIP_PROGRAM, args, 30000);
        return r.started && r.finished ? r.exitCode : -100;
    };
    writeAll(dir / "victim.txt", "someone else's file");
    writeAll(dir / "run.dat", "run");
    const std::string archive = (dir / "run.dat.Z").string();
    fs::create_symlink(dir / "victim.txt", archive + ".part");
    ASSERT_EQ(run({"-min", "-a", archive, (dir / "run.dat").string()}), 0); // a new archive
    ASSERT_EQ(run({"-min", "-a", archive, (dir / "run.dat").string()}), 0); // rebuilt
    EXPECT_EQ(readAll(dir / "victim.txt"), "someone else's file");
    EXPECT_FALSE(fs::is_symlink(archive));
    EXPECT_TRUE(fs::is_symlink(archive + ".part"));
    ASSERT_EQ(entries(archive).size(), 1u);
    EXPECT_EQ(entries(archive)[0].name, "run.dat");
}

} // namespace
