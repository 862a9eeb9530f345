// The SpreadsheetML parts of a workbook that hold cell values: the shared-string table
// ("xl/sharedStrings.xml") and a worksheet ("xl/worksheets/sheet1.xml"), parsed with expat.
// Both return 0 and fill their output, or -1 with a message saying what is wrong.
#pragma once

#include "platform/workbook/worksheet.h"

#include <string>
#include <string_view>
#include <vector>

namespace workbook {

int ParseSharedStrings(std::string_view xml, std::vector<std::string>& strings, std::string& message);

// Cells of type "s" index `shared`; an index outside it is an error.
int ParseWorksheet(std::string_view xml, const std::vector<std::string>& shared, Sheet& sheet,
                   std::string& message);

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
