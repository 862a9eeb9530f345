/*
 * Converts the stored profile list to entries and back. ParseProfileList walks the text line by
 * line, tracking the FILE number it expects next, and sorts each listed path into entries or
 * missing through the `exists` callback, which ReadProfileList points at the disk. ProfileListText
 * writes the same layout with a first line starting with "[", so a read skips it.
 */
#include "analysis/tools/search/mascot_profile_list.h"

#include "platform/text/replacing_file.h"
#include "platform/text/whole_file.h"

#include <charconv>
#include <filesystem>
#include <sstream>

namespace {

// Errors come back through `ec` as false rather than being thrown, and a directory counts as
// missing too.
bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

ProfileEntry MakeProfileEntry(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    // Names of four characters or fewer are kept whole; "/p/abc.pfl" gives "abc".
    if (name.size() > 4)
        name.resize(name.size() - 4);
    return {name, path};
}

ProfileListRead ParseProfileList(const std::string& text, bool (*exists)(const std::string& path)) {
    ProfileListRead out;
    std::istringstream in(text);
    std::string line;
    long long expected = -1, next = 0; // FILE number expected next; -1 before NUMFILE
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '[')
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        // Lines before NUMFILE are skipped. A count that fails to parse or is not positive sets
        // expected to 0, so the next key line ends the read. from_chars stops at the first
        // non-digit, so "3x" counts as 3.
        if (expected < 0) {
            if (key == "NUMFILE") {
                long long n = 0;
                const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
                expected = r.ec == std::errc{} && n > 0 ? n : 0;
                next = 1;
            }
            continue;
        }
        if (next > expected)
            break;
        if (key == "FILE" + std::to_string(next)) {
            if (exists(value))
                out.entries.push_back(MakeProfileEntry(value));
            else
                out.missing.push_back(value);
        }
        // Every key line after NUMFILE uses up a number: with NUMFILE=2, the lines FILE1=a, X=y,
        // FILE2=b take only a, and FILE2=b is never reached.
        ++next;
    }
    return out;
}

ProfileListRead ReadProfileList(const std::string& iniPath) {
    std::string bytes; // a missing list reads as an empty one
    text::readWholeFile(iniPath, bytes);
    return ParseProfileList(bytes, &fileExists);
}

std::string ProfileListText(const std::vector<ProfileEntry>& entries) {
    std::string out = "[DO NOT attempt to change this file manually. Changes made here could result "
                      "error(s) in QUARN Analysis.]\r\n";
    out += "NUMFILE=" + std::to_string(entries.size()) + "\r\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        out += "FILE" + std::to_string(i + 1) + "=" + entries[i].path + "\r\n";
    return out;
}

WriteResult WriteProfileList(const std::string& iniPath, const std::vector<ProfileEntry>& entries) {
    // The conditions short-circuit, so a failed open skips the write and a failed write is never
    // committed; all three failures report the same error.
    text::ReplacingFile file(iniPath);
    if (!file.ok() || !file.write(ProfileListText(entries)) || !file.commit())
        return outputError(iniPath);
    return {};
}
