#include "analysis/data/zip_archive.h"

#include "analysis/data/zip_streams.h"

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

    const std::string name = fs::path(path).filename().string();
    const std::string archivePath = (fs::path(folder) / (name + ".Z")).string();
    zipFile zf = zipOpen64(archivePath.c_str(), APPEND_STATUS_CREATE);
    if (!zf)
        return -4;
    const zipstream::Status written = zipstream::writeEntry(zf, name, path, source.get());
    const bool archiveClosed = zipClose(zf, nullptr) == ZIP_OK;
    if (written == zipstream::Status::Ok && archiveClosed)
        return 0;
    std::error_code ec;
    fs::remove(archivePath, ec); // never leave a damaged archive behind
    return written == zipstream::Status::EntryOpenFailed ? -4 : -6;
}

int unzip1(const std::string& archive, const std::string& folder, const std::string& name) {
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
    const zipstream::Status status = zipstream::extractCurrentEntry(uf, outPath);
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
