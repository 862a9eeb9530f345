/*
 * Writes a spectrum beside its data file as a folder tree of parameter files plus a big-endian
 * integer fid. Store_Data_XMASS refuses a folder that holds anything but an earlier export of this
 * tree. It builds the whole tree in a uniquely named ".part" sibling and only then moves it into
 * place. An earlier export is first renamed to an ".old" sibling and is removed with the staging
 * guard, so a failed build leaves the existing folder untouched.
 */
#include "analysis/data/xmass_export.h"

#include "analysis/data/byte_order.h"
#include "analysis/data/unpacked_archive.h"
#include "analysis/data/xmass_parameters.h"
#include "platform/text/replacing_file.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDirError = "Dir creation error";
constexpr const char* kCouldNotOpen = "Could Not Open File";
constexpr const char* kCouldNotWrite = "Could Not Write File";

// Every entry of a tree this export writes, folders first.
constexpr const char* kTreeFolders[] = {"1", "1/pdata", "1/pdata/1"};
constexpr const char* kTreeFiles[] = {"1/acqu",   "1/acqus",        "1/fid",
                                      "1/SPTYPE", "1/pdata/1/proc", "1/pdata/1/procs"};

// Shared by every call in the process; together with the process id in the name, it gives
// concurrent exports and other processes distinct candidates.
std::atomic<unsigned> serial{0};

// A name beside `folder` that nothing holds yet.
fs::path unusedSibling(const fs::path& folder, const char* tag) {
    std::error_code ec;
    for (;;) {
        // A folder "out" yields candidates such as "out.part1234-0", then "out.part1234-1"; a name
        // that already exists is skipped and the next serial is tried.
        fs::path p = folder.string() + tag + std::to_string(getpid()) + "-" + std::to_string(serial++);
        if (!fs::exists(fs::symlink_status(p, ec)))
            return p;
    }
}

// The folder the tree is built in; removed with its contents unless it was moved into place.
struct StagingTree {
    fs::path path;
    ~StagingTree() {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
};

bool makeFolder(const fs::path& p) {
    std::error_code ec;
    return fs::create_directory(p, ec) && !ec;
}

// True when `folder` holds exactly the tree this export writes, with its parameter header.
bool isEarlierExport(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec)))
        return false;
    std::size_t seen = 0;
    // An entry outside the two lists, a symlink in place of a listed entry, or an iteration error
    // rejects the folder, so a folder holding anything else is not replaced.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(folder).generic_string();
        const fs::file_status st = it->symlink_status(ec);
        bool known = false;
        for (const char* f : kTreeFolders)
            known = known || (rel == f && fs::is_directory(st));
        for (const char* f : kTreeFiles)
            known = known || (rel == f && fs::is_regular_file(st));
        if (!known)
            return false;
        ++seen;
    }
    // Exactly nine entries are needed: three folders and six files, each matched once.
    if (ec || seen != std::size(kTreeFolders) + std::size(kTreeFiles))
        return false;
    std::ifstream acqus(folder / "1" / "acqus", std::ios::binary);
    std::string head(kXmassHeader.size(), '\0');
    acqus.read(head.data(), std::streamsize(head.size()));
    // acqus must begin with kXmassHeader; a file shorter than the header fails both the read and
    // the test.
    return acqus && head == kXmassHeader;
}

// Writes one file of the tree through `fill`, which writes into the open file.
template <typename Fill> WriteResult writeTreeFile(const fs::path& path, const char* title, Fill fill) {
    text::ReplacingFile file(path.string());
    if (!file.ok())
        return writeFailure(title, kCouldNotOpen);
    fill(file);
    if (!file.commit())
        return writeFailure(title, kCouldNotWrite);
    return {};
}

void writeFid(text::ReplacingFile& file, const SpectrumRecord& r) {
    constexpr std::size_t kBlock = 65536;
    std::vector<unsigned char> bytes;
    // Samples are written in blocks of 65536 (256 KiB), the last, shorter block when i reaches n -
    // 1; a failed write stops the rest of the writing.
    bytes.reserve(kBlock * 4);
    const std::size_t n = static_cast<std::size_t>(r.point_count);
    for (std::size_t i = 0; i < n; ++i) {
        bytes.resize(bytes.size() + 4);
        storeBigEndian32(bytes.data() + bytes.size() - 4, static_cast<uint32_t>(XmassFidValue(r.data[i])));
        if (bytes.size() == kBlock * 4 || i + 1 == n) {
            if (!file.write(bytes.data(), bytes.size()))
                return;
            bytes.clear();
        }
    }
}

// Builds the whole tree in `root`; stops at the first failure.
WriteResult buildTree(const fs::path& root, const SpectrumRecord& r) {
    if (!makeFolder(root / "1"))
        return writeFailure(kDirError, "Creation of filename\\1\\ dir failed");
    if (!makeFolder(root / "1" / "pdata"))
        return writeFailure(kDirError, "Creation of filename\\1\\pdata\\ dir failed");
    if (!makeFolder(root / "1" / "pdata" / "1"))
        return writeFailure(kDirError, "Creation of filename\\1\\pdata\\1\\ dir failed");

    const fs::path one = root / "1";
    const fs::path proc = one / "pdata" / "1";
    const std::string procText = XmassProcText(r);
    // The inner lambda refers to the text, which lives until buildTree returns, past every
    // writeTreeFile call.
    const auto contents = [](const std::string& t) { return [&t](text::ReplacingFile& f) { f.write(t); }; };
    const std::string acqu = XmassAcquText(r, false);
    // acqu and acqus come from the same function, with false and true; proc and procs receive the
    // same text.
    const std::string acqus = XmassAcquText(r, true);
    const std::string sptype = "icr\n";
    // Each step runs only if the one before succeeded, so the first failure's title and message
    // are the ones returned.
    WriteResult w = writeTreeFile(one / "acqu", "ACQU File Storage Error", contents(acqu));
    if (w.ok())
        w = writeTreeFile(one / "acqus", "ACQUS File Storage Error", contents(acqus));
    if (w.ok())
        w = writeTreeFile(one / "fid", "FID File Storage Error",
                          [&r](text::ReplacingFile& f) { writeFid(f, r); });
    if (w.ok())
        w = writeTreeFile(one / "SPTYPE", "SPTYPE File Storage Error", contents(sptype));
    if (w.ok())
        w = writeTreeFile(proc / "proc", "proc File Storage Error", contents(procText));
    if (w.ok())
        w = writeTreeFile(proc / "procs", "procs File Storage Error", contents(procText));
    return w;
}

WriteResult folderTaken(const fs::path& folder) {
    return writeFailure(
        kDirError,
        "Creation of filename dir failed\n\n" + folder.string() +
            " already exists and is not an earlier XMASS export of this program; it was left as it is.");
}

// Moves the finished tree to `folder`, replacing an earlier export there.
WriteResult moveIntoPlace(StagingTree& staging, const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec))) {
        // Nothing is at the target yet: the staging tree is renamed in, and clearing the guard's
        // path keeps it from being removed.
        fs::rename(staging.path, folder, ec);
        if (ec)
            return writeFailure(kDirError, "Creation of filename dir failed");
        staging.path.clear();
        return {};
    }
    // Checked again at the moment of replacing, not only before the build.
    if (!isEarlierExport(folder))
        return folderTaken(folder);
    const fs::path old = unusedSibling(folder, ".old");
    fs::rename(folder, old, ec);
    if (ec)
        return writeFailure(kDirError, "Creation of filename dir failed");
    fs::rename(staging.path, folder, ec);
    if (ec) {
        // The earlier export is put back; if this rename fails as well, it stays under its ".old"
        // name.
        fs::rename(old, folder, ec);
        return writeFailure(kDirError, "Creation of filename dir failed");
    }
    staging.path = old; // the earlier tree goes with the staging guard
    return {};
}

} // namespace

std::string XmassFolderName(const std::string& dataPath) {
    return fs::path(withoutZSuffix(dataPath)).replace_extension().string();
}

int32_t XmassFidValue(float sample) {
    // The scaled value is clamped and rounded in the current rounding mode, which is to nearest by
    // default: 2.5 gives 2, 3.0e9 gives INT32_MAX, NaN gives 0.
    const float scaled = sample * kXmassFidScale;
    if (std::isnan(scaled))
        return 0;
    // 2^31 is the first float past the int32 range; -2^31 is the range's end itself.
    if (scaled >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (scaled <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::nearbyint(scaled));
}

WriteResult Store_Data_XMASS(const std::string& dataPath, const SpectrumRecord& record) {
    // Checked before any folder is touched, because writeFid reads point_count samples from data.
    if (record.point_count < 0 || record.data.size() < static_cast<std::size_t>(record.point_count))
        return writeFailure("FID File Storage Error",
                            "The spectrum holds fewer samples than its point count.");
    const fs::path folder = XmassFolderName(dataPath);
    std::error_code ec;
    // The same test as in moveIntoPlace, done first so that no staging tree is built for a folder
    // that will be refused.
    if (fs::exists(fs::symlink_status(folder, ec)) && !isEarlierExport(folder))
        return folderTaken(folder);

    StagingTree staging{unusedSibling(folder, ".part")};
    // On failure the path is cleared, so the guard does not remove whatever holds that name.
    if (!makeFolder(staging.path)) {
        staging.path.clear();
        return writeFailure(kDirError, "Creation of filename dir failed");
    }
    WriteResult w = buildTree(staging.path, record);
    if (!w.ok())
        return w;
    return moveIntoPlace(staging, folder);
}
