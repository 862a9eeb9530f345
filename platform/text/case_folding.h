// The Unicode simple case folding (the mappings of status C and S in CaseFolding.txt): one code
// point to one code point, so that texts that differ only by letter case compare equal.
#pragma once

namespace text {

// `c` folded; any character without a folding as it is.
char32_t SimpleCaseFold(char32_t c);

} // namespace text
