// The line format shared by the program's settings files: one "KEY=value" a line. Empty lines,
// lines starting with "[" (headers and comments) and lines without "=" are skipped; the key is
// the text before the first "=", the value everything after it (line ends are not part of it).
#pragma once

#include <functional>
#include <istream>
#include <string>

// Calls `onSetting(key, value)` for every setting line of the stream, in file order, so a key
// given twice ends with its last value.
void ForEachSetting(std::istream& in,
                    const std::function<void(const std::string&, const std::string&)>& onSetting);

// The integer at the start of `text` (leading blanks and a sign allowed), 0 when there is none.
int SettingInt(const std::string& text);
// The real at the start of `text`, 0.0 when there is none.
double SettingReal(const std::string& text);
