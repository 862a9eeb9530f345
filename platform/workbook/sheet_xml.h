// The SpreadsheetML parts of a workbook that hold cell values: the shared-string table
// ("xl/sharedStrings.xml") and a worksheet ("xl/worksheets/sheet1.xml"), parsed with expat.
// Both return 0 and fill their output, or -1 with a message saying what is wrong.
#pragma once

#include "platform/workbook/worksheet.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

int ParseSharedStrings(std::string_view xml, std::vector<std::string>& strings, std::string& message);

// Cells of type "s" index `shared`; an index outside it is an error.
int ParseWorksheet(std::string_view xml, const std::vector<std::string>& shared, Sheet& sheet,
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
std::unique_ptr<PartParser> SharedStringsParser(std::vector<std::string>& strings);
std::unique_ptr<PartParser> WorksheetParser(const std::vector<std::string>& shared, Sheet& sheet);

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
