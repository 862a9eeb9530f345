#include "analysis/data/script_line_reader.h"

#include "analysis/data/header_text.h"
#include "platform/text/find_text.h"
#include "platform/text/line_reader.h"

namespace {
// Longer lines are read cut to this length; no script field is anywhere near as long, so a cut
// line still fails the field-size check.
constexpr std::size_t kLineLimit = 4096;
} // namespace

bool ScriptLineReader::next(std::string& line) {
    for (;;) {
        int n = text::readLine(in_, line, kLineLimit);
        if (n == text::kLineEndOfFile || n == text::kLineReadError)
            return false;
        ++lineNumber_;
        if (n == 0)
            continue;
        // The data marker line ends the script of a data file.
        if (dataFile_ && hasCase(line, "Data:")) {
            atMarker_ = true;
            return false;
        }
        return true;
    }
}

void ScriptLineReader::rewind() {
    in_.clear();
    in_.seekg(0);
    lineNumber_ = 0;
    atMarker_ = false;
}

void ScriptLineReader::reportEnd() {
    if (!endReported_)
        report_.warn("Experiment Input Error", "Found end of file");
    endReported_ = true;
}

void ScriptLineReader::reportBadLine(const std::string& line, const std::string& problem) {
    report_.warn("Experiment Input Error",
                 "Line " + std::to_string(lineNumber_) + " of the script " + problem + ":\n" + line);
}

bool holds(std::string_view line, std::string_view key) {
    return hasNoCase(line, key);
}

bool startsWith(std::string_view line, std::string_view key) {
    return line.size() >= key.size() && text::equalsIgnoreCase(line.substr(0, key.size()), key);
}

std::string_view trimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}
