// Worksheet names as workbooks accept them: at most 31 characters, none of []:*?/\, not
// starting or ending with an apostrophe, not empty, and unique without regard to letter case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace workbook {

// A valid name made from `wanted` (forbidden characters, control characters, U+FFFE and U+FFFF
// become '_', the rest is cut to 31
// characters on a character boundary); "Sheet" when nothing is left.
std::string ValidSheetName(std::string_view wanted);

// ValidSheetName(wanted), made unique among `taken` by a " (2)", " (3)" ... suffix that the cut
// leaves room for.
std::string UniqueSheetName(std::string_view wanted, const std::vector<std::string>& taken);

// Text as valid UTF-8: bytes that do not form UTF-8 are taken as Latin-1 characters.
std::string ToUtf8(std::string_view bytes);

// UTF-8 text with U+FFFE and U+FFFF, characters that XML does not allow, replaced.
std::string ReplaceNonCharacters(const std::string& utf8, std::string_view forFFFE, std::string_view forFFFF);

} // namespace workbook
