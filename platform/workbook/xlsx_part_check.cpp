/*
 * Reads a just-written workbook zip back and checks that nothing in it was cut short. Each XML
 * part (".xml" or ".rels") is run through an expat parser to its end, and closing the part checks
 * its CRC. Each worksheet part, found through SheetIndexOfPart, must also hold at least the bytes
 * of rows noted for it. Once the walk is done, any worksheet with no part fails the check.
 */
#include "platform/workbook/xlsx_part_check.h"

#include <expat.h>
#include <unzip.h>

#include <charconv>
#include <memory>
#include <string_view>

namespace workbook {

namespace {

bool isXmlPart(std::string_view n) {
    return n.size() > 4 && (n.substr(n.size() - 4) == ".xml" || n.substr(n.size() - 5) == ".rels");
}

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

// Reads the current part to its end through an XML parser; its uncompressed size in `bytes`.
bool partParses(unzFile in, std::uint64_t& bytes) {
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser || unzOpenCurrentFile(in) != UNZ_OK)
        return false;
    char buffer[1 << 16];
    int n = 0;
    bool ok = true;
    bytes = 0;
    // A negative n is a read error. It ends the loop and fails the check below, because n is then
    // not 0.
    while (ok && (n = unzReadCurrentFile(in, buffer, sizeof buffer)) > 0) {
        bytes += static_cast<std::uint64_t>(n);
        ok = XML_Parse(parser.get(), buffer, n, XML_FALSE) == XML_STATUS_OK;
    }
    // The final call with XML_TRUE is what catches a document whose bytes all parsed but whose
    // root element never closed.
    ok = ok && n == 0 && XML_Parse(parser.get(), nullptr, 0, XML_TRUE) == XML_STATUS_OK;
    return unzCloseCurrentFile(in) == UNZ_OK && ok; // the close checks the part's CRC
}

} // namespace

long SheetIndexOfPart(std::string_view n) {
    constexpr std::string_view kPrefix = "xl/worksheets/sheet", kSuffix = ".xml";
    if (n.size() <= kPrefix.size() + kSuffix.size() || n.substr(0, kPrefix.size()) != kPrefix ||
        n.substr(n.size() - kSuffix.size()) != kSuffix)
        return -1;
    const std::string_view digits = n.substr(kPrefix.size(), n.size() - kPrefix.size() - kSuffix.size());
    long v = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // For "xl/worksheets/sheet3.xml" the digits are "3", giving 2. Trailing non-digits ("sheet3a")
    // or a value of 0 or less give -1.
    return r.ec == std::errc() && r.ptr == digits.data() + digits.size() && v > 0 ? v - 1 : -1;
}

int CheckWrittenParts(const std::string& path, const std::vector<std::uint64_t>& sheetRowBytes, std::string& why) {
    unzFile in = unzOpen64(path.c_str());
    if (!in) {
        why = "it is not a readable zip archive.";
        return -1;
    }
    std::vector<bool> seen(sheetRowBytes.size(), false);
    int r = unzGoToFirstFile(in);
    for (; r == UNZ_OK; r = unzGoToNextFile(in)) {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(in, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        if (!isXmlPart(name))
            continue;
        std::uint64_t bytes = 0;
        const long sheet = SheetIndexOfPart(name);
        const bool known = sheet >= 0 && static_cast<std::size_t>(sheet) < seen.size();
        // The uncompressed part wraps the rows in more XML, so fewer bytes than the rows alone
        // means part of the part was lost.
        if (!partParses(in, bytes) || (known && bytes < sheetRowBytes[static_cast<std::size_t>(sheet)])) {
            why = std::string("its part \"") + name + "\" came out cut short.";
            unzClose(in);
            return -1;
        }
        if (known)
            seen[static_cast<std::size_t>(sheet)] = true;
    }
    unzClose(in);
    // A break on unreadable file info leaves r at UNZ_OK, so that case also fails here.
    if (r != UNZ_END_OF_LIST_OF_FILE) {
        why = "its list of parts cannot be read back.";
        return -1;
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (!seen[i]) {
            why = "its worksheet " + std::to_string(i + 1) + " is missing.";
            return -1;
        }
    return 0;
}

} // namespace workbook
