#include "analysis/data/zip_archive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Pieces in which data are streamed through; no file is held in memory whole.
constexpr std::size_t kPiece = 64 * 1024;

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

    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    const int zip64 = !ec && size >= 0xffffffffu ? 1 : 0;
    if (zipOpenNewFileInZip64(zf, name.c_str(), nullptr /* no time stamp, no attributes */, nullptr, 0,
                              nullptr, 0, nullptr, Z_DEFLATED, 9, zip64) != ZIP_OK) {
        zipClose(zf, nullptr);
        return -4;
    }
    std::vector<char> piece(kPiece);
    bool ok = true;
    for (;;) {
        std::size_t got = std::fread(piece.data(), 1, piece.size(), source.get());
        if (got == 0)
            break;
        if (zipWriteInFileInZip(zf, piece.data(), static_cast<unsigned>(got)) != ZIP_OK) {
            ok = false;
            break;
        }
    }
    if (std::ferror(source.get()))
        ok = false;
    const bool entryClosed = zipCloseFileInZip(zf) == ZIP_OK;
    const bool archiveClosed = zipClose(zf, nullptr) == ZIP_OK;
    if (!ok || !entryClosed || !archiveClosed) {
        fs::remove(archivePath, ec); // never leave a damaged archive behind
        return -6;
    }
    return 0;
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
    if (unzOpenCurrentFile(uf) != UNZ_OK) {
        unzClose(uf);
        return -3;
    }
    const std::string outPath = (fs::path(folder) / name).string();
    FilePtr out(std::fopen(outPath.c_str(), "wb"));
    if (!out) {
        unzCloseCurrentFile(uf);
        unzClose(uf);
        return -4;
    }
    std::vector<char> piece(kPiece);
    int result = 0;
    for (;;) {
        int got = unzReadCurrentFile(uf, piece.data(), static_cast<unsigned>(piece.size()));
        if (got == 0)
            break;
        if (got < 0 || std::fwrite(piece.data(), 1, static_cast<std::size_t>(got), out.get()) !=
                           static_cast<std::size_t>(got)) {
            result = -5;
            break;
        }
    }
    const bool entryClosed = unzCloseCurrentFile(uf) == UNZ_OK; // reports a checksum mismatch
    const bool archiveClosed = unzClose(uf) == UNZ_OK;
    const bool written = std::fclose(out.release()) == 0;
    if (result == 0 && (!entryClosed || !archiveClosed))
        result = -6;
    if (result == 0 && !written)
        result = -5;
    if (result != 0) {
        std::error_code ec;
        fs::remove(outPath, ec);
    }
    return result;
}
