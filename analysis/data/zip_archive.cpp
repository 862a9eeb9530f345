#include "analysis/data/zip_archive.h"

#include "analysis/data/zip_descriptor_io.h"
#include "analysis/data/zip_streams.h"
#include "platform/text/replacing_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
} // namespace

int zip1(const std::string& path, const std::string& folder) {
    if (path.empty())
        return -1;
    if (folder.empty())
        return -2;
    FilePtr source(std::fopen(path.c_str(), "rb"));
    if (!source)
        return -3;

    // The archive is built in a unique temporary beside its final name and read back from
    // there before it replaces anything: an earlier archive of that name survives a full disk
    // or a crash, and the caller may delete the source once this returns 0, because the
    // archive is then on the disk and known to hold the source's bytes.
    const std::string name = fs::path(path).filename().string();
    text::ReplacingFile archive((fs::path(folder) / (name + ".Z")).string());
    if (!archive.ok())
        return -4;
    zipFile zf = zipstream::createZipOn(archive.descriptor());
    if (!zf)
        return -4;
    zipstream::EntrySummary written;
    const zipstream::Status status = zipstream::writeEntry(zf, name, path, source.get(), &written);
    const bool archiveClosed = zipClose(zf, nullptr) == ZIP_OK;
    if (status == zipstream::Status::EntryOpenFailed)
        return -4;
    if (status != zipstream::Status::Ok || !archiveClosed)
        return -6;
    unzFile uf = zipstream::openUnzipOn(archive.descriptor());
    const bool intact = zipstream::firstEntryMatches(uf, written);
    if (uf)
        unzClose(uf);
    if (!intact || !archive.commit())
        return -6;
    return 0;
}

int unzip1(const std::string& archive, const std::string& folder, const std::string& name, bool durable) {
    unzFile uf = unzOpen64(archive.c_str());
    if (!uf)
        return -3;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(uf, &global) != UNZ_OK || global.number_entry == 0 ||
        unzGoToFirstFile(uf) != UNZ_OK) {
        unzClose(uf);
        return -7;
    }
    const std::string outPath = (fs::path(folder) / name).string();
    const zipstream::Status status = zipstream::extractCurrentEntry(uf, outPath, durable);
    const bool archiveClosed = unzClose(uf) == UNZ_OK;
    switch (status) {
    case zipstream::Status::Ok:
        break;
    case zipstream::Status::EntryOpenFailed:
        return -3;
    case zipstream::Status::CreateFailed:
        return -4;
    case zipstream::Status::CloseFailed:
        return -6;
    default:
        return -5;
    }
    if (!archiveClosed) {
        std::error_code ec;
        fs::remove(outPath, ec);
        return -6;
    }
    return 0;
}
