#include "platform/workbook/xlsx_reader.h"

#include "platform/workbook/sheet_xml.h"

#include <unzip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace workbook {

namespace {

// No part of a workbook this program reads comes near this; a larger one is a damaged or
// hostile archive whose stated size must not decide an allocation.
constexpr std::size_t kMaxPartBytes = std::size_t(1) << 30;

struct ZipCloser {
    void operator()(void* zf) const { unzClose(zf); }
};

class Container {
public:
    explicit Container(const std::string& path) : path_(path), zip_(unzOpen64(path.c_str())) {}
    bool open() const { return zip_ != nullptr; }

    // 1: read; 0: no such part; -1: damaged (message set).
    int read(const std::string& part, std::string& out, std::string& message) {
        out.clear();
        return stream(
            part,
            [&](std::string_view piece, bool) {
                out.append(piece);
                return true;
            },
            message);
    }

    // Hands the part to `parser` piece by piece as it inflates, never holding it whole.
    // 1: parsed; 0: no such part; -1: damaged or malformed (message set).
    int parse(const std::string& part, PartParser& parser, std::string& message) {
        bool malformed = false;
        const int r = stream(
            part,
            [&](std::string_view piece, bool last) {
                malformed = !parser.feed(piece, last);
                return !malformed;
            },
            message);
        if (malformed)
            message = parser.message();
        return r;
    }

private:
    // The part's bytes as they inflate, then an empty last piece once the whole part has been
    // read and its CRC checked. The size the archive states decides nothing.
    template <class Consumer> int stream(const std::string& part, Consumer&& consume, std::string& message) {
        if (unzLocateFile(zip_.get(), part.c_str(), 2) != UNZ_OK)
            return 0;
        if (unzOpenCurrentFile(zip_.get()) != UNZ_OK) {
            message = "its part \"" + part + "\" cannot be opened.";
            return -1;
        }
        char buffer[1 << 16];
        std::size_t total = 0;
        int n = 0;
        while ((n = unzReadCurrentFile(zip_.get(), buffer, sizeof buffer)) > 0) {
            total += static_cast<std::size_t>(n);
            if (total > kMaxPartBytes) {
                unzCloseCurrentFile(zip_.get());
                message = "its part \"" + part + "\" is larger than 1 GiB.";
                return -1;
            }
            if (!consume(std::string_view(buffer, static_cast<std::size_t>(n)), false)) {
                unzCloseCurrentFile(zip_.get());
                return -1;
            }
        }
        // Closing checks the CRC once the whole part has been read.
        const int closed = unzCloseCurrentFile(zip_.get());
        if (n < 0 || closed != UNZ_OK) {
            message = "its part \"" + part + "\" is damaged (the archive is truncated or corrupt).";
            return -1;
        }
        return consume(std::string_view(), true) ? 1 : -1;
    }

    std::string path_;
    std::unique_ptr<void, ZipCloser> zip_;
};

// "worksheets/sheet1.xml" relative to "xl/", or "/xl/worksheets/sheet1.xml" from the root, with
// "." and ".." resolved.
std::string resolvePart(const std::string& target) {
    std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : "xl/" + target;
    std::vector<std::string> parts;
    std::size_t b = 0;
    while (b <= joined.size()) {
        std::size_t e = joined.find('/', b);
        if (e == std::string::npos)
            e = joined.size();
        const std::string seg = joined.substr(b, e - b);
        if (seg == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        b = e + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

std::string prefix(const std::string& path) {
    return "The workbook \"" + path + "\" cannot be read: ";
}

std::uintmax_t fileSize(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

struct OpenWorkbook {
    Container zip;
    std::vector<SheetEntry> sheets;
    std::vector<SharedText> shared;
    bool sharedRead = false;
    // The shared strings and every sheet read from the file take from one budget.
    ReadBudget budget;

    explicit OpenWorkbook(const std::string& path) : zip(path), budget(ReadBudget::ForFile(fileSize(path))) {}
};

int openWorkbook(const std::string& path, OpenWorkbook& wb, std::string& message) {
    if (!wb.zip.open()) {
        message = prefix(path) + "it is missing, or not a zip archive, or truncated.";
        return -1;
    }
    std::string xml, why;
    int r = wb.zip.read("xl/workbook.xml", xml, why);
    if (r == 0)
        why = "it holds no \"xl/workbook.xml\" (it is not an .xlsx workbook).";
    if (r <= 0) {
        message = prefix(path) + why;
        return -1;
    }
    if (ParseWorkbookSheets(xml, wb.sheets, why) != 0) {
        message = prefix(path) + "xl/workbook.xml: " + why;
        return -1;
    }
    std::string relsXml;
    std::vector<Relationship> rels;
    r = wb.zip.read("xl/_rels/workbook.xml.rels", relsXml, why);
    if (r < 0 || (r > 0 && ParseRelationships(relsXml, rels, why) != 0)) {
        message = prefix(path) + why;
        return -1;
    }
    // Each sheet's relationship found by its id; of two with one id, the first stands.
    std::unordered_map<std::string_view, const Relationship*> byId;
    for (const Relationship& rel : rels)
        byId.try_emplace(rel.id, &rel);
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        auto& s = wb.sheets[i];
        const auto rel = byId.find(s.relationId);
        // Without relationships, sheets stand at their conventional places.
        s.part = rel != byId.end() ? resolvePart(rel->second->target)
                                   : "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
    }
    return 0;
}

int readSharedStrings(const std::string& path, OpenWorkbook& wb, std::string& message) {
    std::string why;
    if (!wb.sharedRead) {
        const auto parser = SharedStringsParser(wb.shared, wb.budget);
        const int r = wb.zip.parse("xl/sharedStrings.xml", *parser, why);
        if (r < 0) {
            message = prefix(path) + (parser->message().empty() ? "" : "xl/sharedStrings.xml: ") + why;
            return -1;
        }
        wb.sharedRead = true;
    }
    return 0;
}

int readSheet(const std::string& path, OpenWorkbook& wb, std::size_t index, Sheet& sheet,
              std::string& message) {
    if (readSharedStrings(path, wb, message) != 0)
        return -1;
    std::string why;
    const SheetEntry& entry = wb.sheets[index];
    const auto parser = WorksheetParser(wb.shared, sheet, wb.budget);
    const int r = wb.zip.parse(entry.part, *parser, why);
    if (r == 0) {
        message = prefix(path) + "its worksheet \"" + entry.name + "\" (" + entry.part + ") is missing.";
        return -1;
    }
    if (r < 0) {
        message =
            prefix(path) + (parser->message().empty() ? "" : "worksheet \"" + entry.name + "\": ") + why;
        return -1;
    }
    sheet.name = entry.name;
    return 0;
}

} // namespace

namespace {

int readSheetNames(const std::string& path, std::vector<std::string>& names, std::string& message) {
    OpenWorkbook wb(path);
    if (openWorkbook(path, wb, message) != 0)
        return -1;
    names.clear();
    for (const auto& s : wb.sheets)
        names.push_back(s.name);
    return 0;
}

// Opens the workbook at `path` for its worksheet `index` (from 0): 0, or -1 with a message where
// the workbook cannot be read or has no such worksheet.
int openWorkbookAt(const std::string& path, std::size_t index, OpenWorkbook& wb, std::string& message) {
    if (openWorkbook(path, wb, message) != 0)
        return -1;
    if (index >= wb.sheets.size()) {
        message =
            prefix(path) + (wb.sheets.empty() ? "it holds no worksheet."
                                              : "it has no worksheet " + std::to_string(index + 1) + ".");
        return -1;
    }
    return 0;
}

int readWorksheet(const std::string& path, std::size_t index, Sheet& sheet, std::string& message) {
    OpenWorkbook wb(path);
    if (openWorkbookAt(path, index, wb, message) != 0)
        return -1;
    return readSheet(path, wb, index, sheet, message);
}

int readAllWorksheets(const std::string& path, std::vector<Sheet>& sheets, std::string& message) {
    OpenWorkbook wb(path);
    if (openWorkbook(path, wb, message) != 0)
        return -1;
    if (readSharedStrings(path, wb, message) != 0)
        return -1;
    std::vector<Sheet> out(wb.sheets.size());
    std::map<std::string, std::size_t> firstOfPart; // a part that several sheets name is read once
    std::vector<std::size_t> taken(out.size());     // what each sheet read took from the budget
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto [first, added] = firstOfPart.try_emplace(wb.sheets[i].part, i);
        if (!added) {
            // The copy shares the texts but has cells and rows of its own.
            if (!wb.budget.take(taken[first->second])) {
                message = prefix(path) + "worksheet \"" + wb.sheets[i].name + "\": " + wb.budget.refusal();
                return -1;
            }
            out[i] = out[first->second];
            out[i].name = wb.sheets[i].name;
        } else {
            const std::size_t before = wb.budget.used();
            if (readSheet(path, wb, i, out[i], message) != 0)
                return -1;
            taken[i] = wb.budget.used() - before;
        }
    }
    sheets = std::move(out);
    return 0;
}

int streamWorksheet(const std::string& path, std::size_t index, std::string& name, const RowSink& row,
                    std::string& message) {
    OpenWorkbook wb(path);
    if (openWorkbookAt(path, index, wb, message) != 0)
        return -1;
    if (readSharedStrings(path, wb, message) != 0)
        return -1;
    const SheetEntry& entry = wb.sheets[index];
    name = entry.name;
    bool refused = false;
    const auto parser = WorksheetRowParser(
        wb.shared,
        [&](std::size_t number, const SheetRow& cells) {
            refused = !row(number, cells);
            return !refused;
        },
        wb.budget);
    std::string why;
    const int r = wb.zip.parse(entry.part, *parser, why);
    if (parser->outOfOrder())
        return 1;
    if (refused)
        return -1; // the taker's message stands
    if (r == 0) {
        message = prefix(path) + "its worksheet \"" + entry.name + "\" (" + entry.part + ") is missing.";
        return -1;
    }
    if (r < 0) {
        message =
            prefix(path) + (parser->message().empty() ? "" : "worksheet \"" + entry.name + "\": ") + why;
        return -1;
    }
    return 0;
}

// A workbook never ends the program: memory that runs out while reading it refuses the file.
template <class Read> int guarded(const std::string& path, std::string& message, Read&& read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    message = prefix(path) + "there is not enough memory to read it.";
    return -1;
}

} // namespace

int ReadSheetNames(const std::string& path, std::vector<std::string>& names, std::string& message) {
    return guarded(path, message, [&] { return readSheetNames(path, names, message); });
}

int ReadWorksheet(const std::string& path, std::size_t index, Sheet& sheet, std::string& message) {
    return guarded(path, message, [&] { return readWorksheet(path, index, sheet, message); });
}

int ReadAllWorksheets(const std::string& path, std::vector<Sheet>& sheets, std::string& message) {
    return guarded(path, message, [&] { return readAllWorksheets(path, sheets, message); });
}

int StreamWorksheet(const std::string& path, std::size_t index, std::string& name, const RowSink& row,
                    std::string& message) {
    return guarded(path, message, [&] { return streamWorksheet(path, index, name, row, message); });
}

} // namespace workbook
