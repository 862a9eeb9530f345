// vantorix-zip: the command-line archiver that the WINZIP setting names.
//
//   vantorix-zip -min -e <archive> <folder>   extract every entry into the folder
//   vantorix-zip -min -a <archive> <file>     add the file (deflated, level 9) to the archive,
//                                             replacing an entry of the same name
//
// "-min" (run minimised) is accepted and ignored. Entries are extracted under their own file
// names only: folder parts, "..", and absolute names never reach outside the target folder.
// Exit status 0 on success; otherwise a message on standard error and a non-zero status.
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPiece = 64 * 1024;

int failure(const std::string& text) {
    std::fprintf(stderr, "vantorix-zip: %s\n", text.c_str());
    return 1;
}

// The entry's own file name, or empty when it names a folder or nothing usable.
std::string safeEntryName(const std::string& name) {
    std::string base = name;
    if (auto cut = base.find_last_of("/\\"); cut != std::string::npos)
        base = base.substr(cut + 1);
    if (base.empty() || base == "." || base == "..")
        return {};
    return base;
}

int extract(const std::string& archive, const std::string& folder) {
    if (!fs::is_directory(folder))
        return failure("no such folder: " + folder);
    unzFile uf = unzOpen64(archive.c_str());
    if (!uf)
        return failure("cannot open archive: " + archive);
    int status = 0;
    int count = 0;
    std::vector<char> piece(kPiece);
    for (int r = unzGoToFirstFile(uf); r == UNZ_OK && status == 0; r = unzGoToNextFile(uf)) {
        char rawName[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(uf, &info, rawName, sizeof rawName, nullptr, 0, nullptr, 0) != UNZ_OK) {
            status = failure("cannot read the entries of " + archive);
            break;
        }
        const std::string name = safeEntryName(rawName);
        if (name.empty())
            continue; // folder entries
        if (unzOpenCurrentFile(uf) != UNZ_OK) {
            status = failure("cannot open entry " + name);
            break;
        }
        const fs::path out = fs::path(folder) / name;
        std::FILE* f = std::fopen(out.c_str(), "wb");
        if (!f) {
            unzCloseCurrentFile(uf);
            status = failure("cannot create " + out.string());
            break;
        }
        for (;;) {
            int got = unzReadCurrentFile(uf, piece.data(), static_cast<unsigned>(piece.size()));
            if (got == 0)
                break;
            if (got < 0 || std::fwrite(piece.data(), 1, static_cast<std::size_t>(got), f) !=
                               static_cast<std::size_t>(got)) {
                status = failure("cannot extract " + name);
                break;
            }
        }
        if (unzCloseCurrentFile(uf) != UNZ_OK && status == 0)
            status = failure("damaged entry " + name);
        if (std::fclose(f) != 0 && status == 0)
            status = failure("cannot write " + out.string());
        if (status != 0) {
            std::error_code ec;
            fs::remove(out, ec);
        }
        ++count;
    }
    unzClose(uf);
    if (status == 0 && count == 0)
        return failure("archive holds no files: " + archive);
    return status;
}

// Writes the file as a deflated entry (level 9) named `name` into the open archive.
int writeEntry(zipFile zf, const std::string& name, const std::string& file, std::FILE* source,
               const std::string& archive) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (zipOpenNewFileInZip64(zf, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9,
                              !ec && size >= 0xffffffffu ? 1 : 0) != ZIP_OK)
        return failure("cannot add " + name);
    int status = 0;
    std::vector<char> piece(kPiece);
    for (;;) {
        std::size_t got = std::fread(piece.data(), 1, piece.size(), source);
        if (got == 0)
            break;
        if (zipWriteInFileInZip(zf, piece.data(), static_cast<unsigned>(got)) != ZIP_OK) {
            status = failure("cannot write " + archive);
            break;
        }
    }
    if (std::ferror(source) && status == 0)
        status = failure("cannot read " + file);
    if (zipCloseFileInZip(zf) != ZIP_OK && status == 0)
        status = failure("cannot write " + archive);
    return status;
}

// Copies the current entry of `uf`, still compressed, into the open archive `zf`.
int copyEntryRaw(unzFile uf, zipFile zf, const std::string& name, const unz_file_info64& info,
                 const std::string& archive) {
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(uf, &method, &level, 1) != UNZ_OK)
        return failure("cannot read entry " + name + " of " + archive);
    zip_fileinfo zi{};
    zi.dosDate = info.dosDate;
    zi.internal_fa = info.internal_fa;
    zi.external_fa = info.external_fa;
    int status = 0;
    if (zipOpenNewFileInZip2_64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, method, level, 1,
                                info.uncompressed_size >= 0xffffffffu ? 1 : 0) != ZIP_OK) {
        unzCloseCurrentFile(uf);
        return failure("cannot copy entry " + name);
    }
    std::vector<char> piece(kPiece);
    for (;;) {
        int got = unzReadCurrentFile(uf, piece.data(), static_cast<unsigned>(piece.size()));
        if (got == 0)
            break;
        if (got < 0 || zipWriteInFileInZip(zf, piece.data(), static_cast<unsigned>(got)) != ZIP_OK) {
            status = failure("cannot copy entry " + name);
            break;
        }
    }
    unzCloseCurrentFile(uf);
    if (zipCloseFileInZipRaw64(zf, info.uncompressed_size, info.crc) != ZIP_OK && status == 0)
        status = failure("cannot copy entry " + name);
    return status;
}

// Adds the file to the archive, replacing an entry of the same name in its place: readers take
// an archive's first entry, so a second copy appended behind a stale one would never be read.
// An existing archive is rebuilt beside itself and replaces the original only when complete.
int add(const std::string& archive, const std::string& file) {
    std::FILE* source = std::fopen(file.c_str(), "rb");
    if (!source)
        return failure("cannot open " + file);
    const std::string name = fs::path(file).filename().string();
    if (!fs::exists(archive)) {
        zipFile zf = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
        if (!zf) {
            std::fclose(source);
            return failure("cannot create " + archive);
        }
        int status = writeEntry(zf, name, file, source, archive);
        if (zipClose(zf, nullptr) != ZIP_OK && status == 0)
            status = failure("cannot write " + archive);
        std::fclose(source);
        if (status != 0) {
            std::error_code ec;
            fs::remove(archive, ec);
        }
        return status;
    }

    unzFile uf = unzOpen64(archive.c_str());
    if (!uf) {
        std::fclose(source);
        return failure("not a zip archive: " + archive);
    }
    const std::string rebuilt = archive + ".part";
    zipFile zf = zipOpen64(rebuilt.c_str(), APPEND_STATUS_CREATE);
    if (!zf) {
        unzClose(uf);
        std::fclose(source);
        return failure("cannot create " + rebuilt);
    }
    int status = 0;
    bool added = false;
    int r = unzGoToFirstFile(uf);
    for (; r == UNZ_OK && status == 0; r = unzGoToNextFile(uf)) {
        char rawName[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(uf, &info, rawName, sizeof rawName, nullptr, 0, nullptr, 0) != UNZ_OK) {
            status = failure("cannot read the entries of " + archive);
            break;
        }
        if (rawName == name) {
            if (!added)
                status = writeEntry(zf, name, file, source, archive);
            added = true;
        } else {
            status = copyEntryRaw(uf, zf, rawName, info, archive);
        }
    }
    if (status == 0 && r != UNZ_END_OF_LIST_OF_FILE)
        status = failure("cannot read the entries of " + archive);
    if (status == 0 && !added)
        status = writeEntry(zf, name, file, source, archive);
    if (zipClose(zf, nullptr) != ZIP_OK && status == 0)
        status = failure("cannot write " + rebuilt);
    unzClose(uf);
    std::fclose(source);
    std::error_code ec;
    if (status == 0) {
        fs::rename(rebuilt, archive, ec);
        if (ec)
            status = failure("cannot replace " + archive);
    }
    if (status != 0)
        fs::remove(rebuilt, ec);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "-min")
        args.erase(args.begin());
    if (args.size() != 3 || (args[0] != "-e" && args[0] != "-a"))
        return failure("usage: vantorix-zip -min -e <archive> <folder> | -min -a <archive> <file>");
    return args[0] == "-e" ? extract(args[1], args[2]) : add(args[1], args[2]);
}
