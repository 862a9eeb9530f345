// Compound documents (the container of ".xls" workbooks): the workbook stream taken out of a
// file with every sector number, chain and size checked against what the file holds, and a
// plain container written around one stream.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace workbook {

enum class CompoundRead { Ok, NotCompound, NoWorkbook, Damaged, TooLarge };

// The largest workbook stream read: far above any ".xls" workbook (65536 rows of 256 cells).
constexpr std::size_t kMaxWorkbookStream = std::size_t(256) << 20;

// The stream "Workbook" (or, in older files, "Book") of the compound document held in `file`;
// `why` says what is wrong when the result is not Ok.
CompoundRead ReadWorkbookStream(std::string_view file, std::string& stream, std::string& why);

// A compound document of 4096-byte sectors holding `stream` as its one stream "Workbook", in
// consecutive sectors with no mini stream (a stream shorter than 4096 bytes is padded with
// zeros to that size). Streams up to kMaxWorkbookStream.
std::string CompoundFileWithWorkbook(std::string_view stream);

} // namespace workbook
