// The SpreadsheetML parts of a workbook that hold cell values: the shared-string table
// ("xl/sharedStrings.xml") and a worksheet ("xl/worksheets/sheet1.xml"), parsed with expat.
// Both return 0 and fill their output, or -1 with a message saying what is wrong.
#pragma once

#include "platform/workbook/worksheet.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

// A cell holds at most 32767 characters. A shared string longer than that is kept as none (a
// null entry), and a cell that names it is refused; a longer text in a cell is refused.
constexpr std::size_t kMaxCellChars = 32767;

// The parses of whole parts hold at most ReadBudget::ForFile(xml.size()).
int ParseSharedStrings(std::string_view xml, std::vector<SharedText>& strings, std::string& message);

// Cells of type "s" index `shared`; an index outside it is an error.
int ParseWorksheet(std::string_view xml, const std::vector<SharedText>& shared, Sheet& sheet,
                   std::string& message);

// The same parses fed piece by piece as a part inflates, so that a part is never held whole.
class PartParser {
public:
    virtual ~PartParser() = default;
    // The next piece of the part, `last` with the final one (which may be empty). False once
    // the part is found malformed or wrong; message() says why.
    virtual bool feed(std::string_view piece, bool last) = 0;
    virtual const std::string& message() const = 0;
};
// What the parsers keep is taken from `budget`, which must outlive them.
std::unique_ptr<PartParser> SharedStringsParser(std::vector<SharedText>& strings, ReadBudget& budget);
std::unique_ptr<PartParser> WorksheetParser(const std::vector<SharedText>& shared, Sheet& sheet,
                                            ReadBudget& budget);

// The most worksheets a workbook may list: far more than spreadsheet programs make, and few
// enough that a small file naming many sheets stays a small read.
constexpr std::size_t kMaxSheets = 10000;

// A worksheet handed on a row at a time, the cells of each row in ascending column order; what
// a row takes is given back to `budget` once it has been handed on. `row` returns false to end
// the parse (its own reason then stands). A row listed after a later one ends the parse with
// outOfOrder() set: such a sheet is read whole.
using RowSink = std::function<bool(std::size_t row, const SheetRow& cells)>;
class RowParser : public PartParser {
public:
    virtual bool outOfOrder() const = 0;
};
std::unique_ptr<RowParser> WorksheetRowParser(const std::vector<SharedText>& shared, RowSink row,
                                              ReadBudget& budget);

// The workbook part ("xl/workbook.xml"): sheet names and relationship ids in workbook order.
struct SheetEntry {
    std::string name;
    std::string relationId;
    std::string part; // resolved from the relationships, e.g. "xl/worksheets/sheet1.xml"
};
int ParseWorkbookSheets(std::string_view xml, std::vector<SheetEntry>& sheets, std::string& message);

// A relationships part ("xl/_rels/workbook.xml.rels"): id -> target, in file order.
struct Relationship {
    std::string id;
    std::string target;
};
int ParseRelationships(std::string_view xml, std::vector<Relationship>& relations, std::string& message);

} // namespace workbook
