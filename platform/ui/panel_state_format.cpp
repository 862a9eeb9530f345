/*
 * Converts saved panel state between memory and its line-based text form. encodeStateValue writes
 * values as tagged strings and decodeStateValue reads them back. Escaping keeps every string value
 * free of tabs and line breaks, so splitStateLine can cut a line at its tabs. readStateFile and
 * readStateText share one reader that groups lines into numbered blocks, and writeStateFile writes
 * such blocks out in the same layout.
 */
#include "platform/ui/panel_state_format.h"

#include "platform/text/file_output.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace ui::detail {

namespace {

// Backslash is escaped too, so unescape can tell an escape from a literal backslash; tab and line
// breaks must go because lines are read one per line and split at tabs.
std::string escape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\033':
            out += "\\e";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end of the text is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        // An unknown escape gives the character itself, so an escaped backslash gives one
        // backslash.
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next == 'e' ? '\033' : next;
    }
    return out;
}

} // namespace

std::string encodeStateValue(const Value& value) {
    if (auto* i = std::get_if<int>(&value))
        return "i:" + std::to_string(*i);
    if (auto* d = std::get_if<double>(&value)) {
        char buffer[64];
        // %.17g writes enough significant digits for strtod to read back the same double.
        std::snprintf(buffer, sizeof buffer, "%.17g", *d);
        return std::string("d:") + buffer;
    }
    // Anything that is neither int nor double is taken as the string alternative.
    return "s:" + escape(std::get<std::string>(value));
}

std::optional<Value> decodeStateValue(const std::string& text) {
    // Both the tag and its colon must be there: "i" or "x5" gives nullopt.
    if (text.size() < 2 || text[1] != ':')
        return std::nullopt;
    std::string body = text.substr(2);
    switch (text[0]) {
    case 'i': {
        int v = 0;
        auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
        // The whole body must be the number: "i:12x", "i:" and a value outside int's range all
        // fail.
        if (ec != std::errc() || end != body.data() + body.size())
            return std::nullopt;
        return Value(v);
    }
    case 'd': {
        char* end = nullptr;
        double v = std::strtod(body.c_str(), &end);
        // strtod gives 0 for an empty body without reporting it, so emptiness is checked apart;
        // end not at the terminator means trailing text.
        if (body.empty() || *end != '\0')
            return std::nullopt;
        return Value(v);
    }
    case 's':
        return Value(unescape(body));
    default:
        return std::nullopt;
    }
}

std::vector<std::string> splitStateLine(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        // On the last field tab is npos and substr clamps the length, taking the rest; "a\t\tb"
        // gives "a", "", "b", and an empty line gives one empty field.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return fields;
}

namespace {

std::optional<std::map<int, std::vector<std::string>>> readStateStream(std::istream& in) {
    std::map<int, std::vector<std::string>> blocks;
    std::string line;
    // Gives no blocks rather than nullopt, so an empty input reads as a state file holding no
    // states.
    if (!std::getline(in, line))
        return blocks; // an empty file
    if (line != kPanelStateHeader)
        return std::nullopt;
    std::vector<std::string>* block = nullptr;
    while (std::getline(in, line)) {
        // The index is parsed after the six characters of "state ". A repeated index clears the
        // earlier block, so the last one wins.
        if (line.rfind("state ", 0) == 0) {
            int index = 0;
            auto [end, ec] = std::from_chars(line.data() + 6, line.data() + line.size(), index);
            if (ec != std::errc())
                return std::nullopt;
            block = &blocks[index];
            block->clear();
        } else if (line == "end") {
            block = nullptr;
        } else if (block) {
            // Lines between "end" and the next "state" are dropped; a block lacking "end" keeps
            // taking lines until the next "state".
            block->push_back(line);
        }
    }
    return blocks;
}

} // namespace

std::optional<std::map<int, std::vector<std::string>>> readStateFile(const std::string& path, bool& exists) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened sets exists to false and gives an empty map, not nullopt.
    exists = static_cast<bool>(in);
    if (!in)
        return std::map<int, std::vector<std::string>>{};
    return readStateStream(in);
}

std::optional<std::map<int, std::vector<std::string>>> readStateText(const std::string& text) {
    std::istringstream in(text);
    return readStateStream(in);
}

bool writeStateFile(const std::string& path, const std::map<int, std::vector<std::string>>& blocks) {
    std::ostringstream text;
    text << kPanelStateHeader << '\n';
    // Blocks are written in ascending index order, the map's own order.
    for (const auto& [index, lines] : blocks) {
        text << "state " << index << '\n';
        for (const std::string& line : lines)
            text << line << '\n';
        text << "end\n";
    }
    std::string error; // the caller reports a failure with the run time's file-error status
    // Success only when writeTextFile returns 0.
    return text::writeTextFile(path, text.str(), error) == 0;
}

} // namespace ui::detail
