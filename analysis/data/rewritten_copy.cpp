/*
 * Writes the calibration rewrite's copy, either straight to its output through a replacing file
 * or, when packing, as one file in a private temporary folder that zip1 then packs into the
 * archive's folder. prepareRewrite comes first: it unpacks a ".Z" source, sets the pack flag and
 * the output name, and refuses an output that resolves to the source.
 */
#include "analysis/data/rewritten_copy.h"

#include "analysis/data/zip_archive.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

bool isSameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    if (a == b)
        return true;
    std::error_code ec;
    // A missing path or other error sets ec, so paths that do not both exist count as different.
    return fs::equivalent(a, b, ec) && !ec;
}

WriteResult writeRewrittenCopy(const std::string& output, bool pack,
                               const std::function<bool(text::ReplacingFile&)>& fill) {
    if (!pack) {
        text::ReplacingFile file(output);
        if (!file.ok() || !fill(file) || !file.commit())
            return outputError(output);
        return {};
    }
    const std::string archive = output + ".Z";
    // A private folder beside the archive holds the unpacked copy while it is packed; the
    // archive itself is written beside its final name and replaces it once complete.
    std::string folder = archive + ".partXXXXXX";
    // mkdtemp replaces the XXXXXX in place, so folder then holds the created folder's name.
    if (!mkdtemp(folder.data()))
        return outputError(archive);
    const fs::path inner = fs::path(folder) / fs::path(output).filename();
    bool done = false;
    {
        text::ReplacingFile file(inner.string(), false); // packed and removed: the archive is synced
        done = file.ok() && fill(file) && file.commit();
    }
    if (done) {
        const std::string target = fs::path(archive).parent_path().string();
        done = zip1(inner.string(), target.empty() ? "." : target) == 0;
    }
    std::error_code ec;
    // Removed on success and failure alike, so the unpacked copy never outlives the call.
    fs::remove_all(folder, ec);
    return done ? WriteResult{} : outputError(archive);
}

WriteResult prepareRewrite(const std::string& source, std::string& output, RewriteInput& input) {
    if (!unpackIfArchive(source, input.extracted, input.reading))
        return writeFailure("Error", "Cannot unzip file!");
    input.pack = !input.extracted.path().empty();
    if (input.pack)
        output = withoutZSuffix(source) + ".new";
    if (isSameFile(source, input.pack ? output + ".Z" : output))
        return writeFailure("Input file and output file can not be the same file.",
                            "Please choose a different output file name.");
    return {};
}
