#pragma once
// Writing a whole text file so that a failure never leaves a half-written file under the
// target name: the text goes to a sibling file first, which then replaces the target.
#include <string>

namespace text {

// Writes `contents` to `path` (replacing an existing file). Returns 0, or -1 with `error`
// naming the file and the reason; the target is then left as it was.
int writeTextFile(const std::string& path, const std::string& contents, std::string& error);

} // namespace text
