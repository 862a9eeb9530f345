// The recent-file list "quarn.ini" on any text: read, labelled for the File menu, updated and
// written back. Every path gets a label; the list found at start-up is never rewritten; what
// is written reads back as the same list.
#include "analysis/workbench/settings/recent_files.h"
#include "fuzz/fuzz_files.h"

#include <fstream>
#include <sstream>

namespace {

bool sameList(const RecentFiles& a, const RecentFiles& b) {
    return a.count == b.count && a.paths == b.paths;
}

// The line reading takes one carriage return before the line end as part of the line end, so a
// path that ends in one does not come back as it went.
bool survivesLineEnds(const RecentFiles& list) {
    for (const std::string& p : list.paths)
        if (!p.empty() && p.back() == '\r')
            return false;
    return true;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    const RecentFiles list = ReadRecentFiles(in);
    if (list.count < 0 || list.count > kRecentFileCount)
        fuzzfiles::fail("a count outside 0 to 5");
    if (list.count == 0)
        for (const std::string& p : list.paths)
            if (!p.empty())
                fuzzfiles::fail("an entry in an empty list");
    for (const RecentEntry& e : RecentMenuEntries(list))
        if (e.number < 1 || e.number > list.count || e.path != list.paths[e.number - 1] || e.label.empty())
            fuzzfiles::fail("a menu entry that does not match its list entry");
    RecentFileLabel(text); // any text is a path with a label

    RecentFiles top = list;
    PutOnTop(top, "/fuzz/new.dat");
    if (top.paths[0] != "/fuzz/new.dat" || top.count < 1 || top.count > kRecentFileCount)
        fuzzfiles::fail("a path put on top is not first, or the count left 1 to 5");

    // The list in a program folder: read at start-up without a rewrite, then updated.
    const std::string folder = fuzzfiles::freshFolder("program").string();
    const std::string file = RecentListPath(folder);
    fuzzfiles::writeInput("program/quarn.ini", data, size);
    if (!sameList(FileList(folder), list))
        fuzzfiles::fail("the file reads otherwise than its text");
    if (fileText(file) != text)
        fuzzfiles::fail("reading the list at start-up changed the file");
    const RecentFiles updated = updateFileList(folder, "/fuzz/new.dat");
    if (!sameList(updated, top))
        fuzzfiles::fail("the update did not put the path on top of the file's list");
    if (survivesLineEnds(updated) && !sameList(FileList(folder), updated))
        fuzzfiles::fail("the rewritten list does not read back");
    return 0;
}
