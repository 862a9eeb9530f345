#include "analysis/tools/archiver/archiver.h"

#include "analysis/data/zip_descriptor_io.h"
#include "analysis/data/zip_streams.h"
#include "platform/text/replacing_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using zipstream::Status;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

int failure(std::string& error, const std::string& text) {
    error = text;
    return 1;
}

// The entry's own file name, or empty when it names a folder or nothing usable. A name holding
// a NUL byte is unusable too: the file system would cut it there.
std::string safeEntryName(const std::string& name) {
    if (name.find('\0') != std::string::npos)
        return {};
    std::string base = name;
    if (auto cut = base.find_last_of("/\\"); cut != std::string::npos)
        base = base.substr(cut + 1);
    if (base.empty() || base == "." || base == "..")
        return {};
    return base;
}

std::string extractFailure(Status status, const std::string& name, const fs::path& out) {
    switch (status) {
    case Status::EntryOpenFailed:
        return "cannot open entry " + name;
    case Status::CreateFailed:
        return "cannot create " + out.string();
    case Status::CloseFailed:
        return "damaged entry " + name;
    case Status::WriteFailed:
        return "cannot write " + out.string();
    default:
        return "cannot extract " + name;
    }
}

// Writes the new entry and reports a failure in the archiver's words.
int writeNewEntry(zipFile zf, const std::string& name, const std::string& file, std::FILE* source,
                  const std::string& archive, std::string& error) {
    switch (zipstream::writeEntry(zf, name, file, source)) {
    case Status::Ok:
        return 0;
    case Status::EntryOpenFailed:
        return failure(error, "cannot add " + name);
    case Status::ReadFailed:
        return failure(error, "cannot read " + file);
    default:
        return failure(error, "cannot write " + archive);
    }
}

// Copies every entry of `uf` into `zf`, writing the file in place of the entry of its name (or
// behind the others when there is none).
int rebuildWith(unzFile uf, zipFile zf, const std::string& name, const std::string& file, std::FILE* source,
                const std::string& archive, std::string& error) {
    bool added = false;
    int r = unzGoToFirstFile(uf);
    for (; r == UNZ_OK; r = unzGoToNextFile(uf)) {
        unz_file_info64 info{};
        const auto entry = zipstream::currentEntryName(uf, info);
        if (!entry)
            return failure(error, "cannot read the entries of " + archive);
        if (*entry == name) {
            if (!added && writeNewEntry(zf, name, file, source, archive, error) != 0)
                return 1;
            added = true;
        } else if (entry->find('\0') != std::string::npos) {
            return failure(error, "entry name holds a NUL byte in " + archive);
        } else if (zipstream::copyEntryRaw(uf, zf, *entry, info) != Status::Ok) {
            return failure(error, "cannot copy entry " + *entry);
        }
    }
    if (r != UNZ_END_OF_LIST_OF_FILE)
        return failure(error, "cannot read the entries of " + archive);
    return added ? 0 : writeNewEntry(zf, name, file, source, archive, error);
}

} // namespace

int archiverExtract(const std::string& archive, const std::string& folder, std::string& error) {
    if (!fs::is_directory(folder))
        return failure(error, "no such folder: " + folder);
    unzFile uf = unzOpen64(archive.c_str());
    if (!uf)
        return failure(error, "cannot open archive: " + archive);
    int status = 0;
    int count = 0;
    int r = unzGoToFirstFile(uf);
    for (; r == UNZ_OK && status == 0; r = unzGoToNextFile(uf)) {
        unz_file_info64 info{};
        const auto raw = zipstream::currentEntryName(uf, info);
        if (!raw) {
            status = failure(error, "cannot read the entries of " + archive);
            break;
        }
        const std::string name = safeEntryName(*raw);
        if (name.empty())
            continue; // folder entries
        const fs::path out = fs::path(folder) / name;
        if (Status s = zipstream::extractCurrentEntry(uf, out.string()); s != Status::Ok)
            status = failure(error, extractFailure(s, name, out));
        ++count;
    }
    unzClose(uf);
    if (status == 0 && r != UNZ_END_OF_LIST_OF_FILE)
        return failure(error, "cannot read the entries of " + archive);
    if (status == 0 && count == 0)
        return failure(error, "archive holds no files: " + archive);
    return status;
}

// The archive, new or rebuilt, is written beside itself under a unique temporary name and
// replaces the original only when complete and synced. An existing archive is rebuilt rather
// than appended to: readers take an archive's first entry, so a second copy appended behind a
// stale one would never be read.
int archiverAdd(const std::string& archive, const std::string& file, std::string& error) {
    FilePtr source(std::fopen(file.c_str(), "rb"));
    if (!source)
        return failure(error, "cannot open " + file);
    const std::string name = fs::path(file).filename().string();
    unzFile uf = nullptr;
    if (fs::exists(archive)) {
        uf = unzOpen64(archive.c_str());
        if (!uf)
            return failure(error, "not a zip archive: " + archive);
    }
    text::ReplacingFile rebuilt(archive);
    zipFile zf = rebuilt.ok() ? zipstream::createZipOn(rebuilt.descriptor()) : nullptr;
    if (!zf) {
        if (uf)
            unzClose(uf);
        return failure(error, "cannot create " + archive + ": " + std::strerror(errno));
    }
    int status = uf ? rebuildWith(uf, zf, name, file, source.get(), archive, error)
                    : writeNewEntry(zf, name, file, source.get(), archive, error);
    if (zipClose(zf, nullptr) != ZIP_OK && status == 0)
        status = failure(error, "cannot write " + archive);
    if (uf)
        unzClose(uf);
    if (status == 0 && !rebuilt.commit())
        status = failure(error, "cannot replace " + archive + ": " + std::strerror(errno));
    return status;
}
