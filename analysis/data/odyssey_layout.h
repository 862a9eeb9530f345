// The layout of Odyssey data files, shared by their reader and the calibration rewrite. All
// numbers are big-endian. After 8 leading bytes come eleven 32-bit words: w0 to w4 are the
// sizes of the sections from byte 64 on (two sections, the samples, the parameter entries,
// their names), w6 the number of entries and w9 the length of a name. From byte 52 the file
// reads as a text line naming the instrument-control script. Every offset the file gives is
// checked against its size here, so the users of an `OdysseyLayout` index the bytes safely.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace odyssey {

inline constexpr const char* kErrorTitle = "Open Odyssey File Error";
inline constexpr const char* kNotOdyssey = "This is NOT an Odyssey Data File";
inline constexpr uint64_t kCoefficientTableSize = 40; // five float64 values A to E

// Value types of a parameter entry.
enum ValueType : int {
    TYPE_INT32 = 4,
    TYPE_FLOAT32 = 6,
    TYPE_FLOAT64 = 7,
    TYPE_INT32_B = 71,
};

struct Entry {
    uint64_t at = 0; // offset of the 16-byte entry
    int type = 0;
    std::string_view name; // the name field cut at its first zero byte
};

struct Layout {
    uint32_t w[11] = {};
    uint64_t samplesAt = 0; // 64 + w0 + w1
    uint64_t entriesAt = 0; // samplesAt + w2
    uint64_t namesAt = 0;   // entriesAt + w3
    uint64_t tablesAt = 0;  // namesAt + w4
    std::vector<Entry> entries;
};

// The whole file; false when it cannot be opened or read.
bool readFileBytes(const std::string& path, std::vector<char>& bytes);

// True when the text line from byte 52 (zero bytes read as blanks) names the
// "Odyssey instrument control script".
bool hasScriptLine(const std::vector<char>& b);

// Reads the words and the parameter entries with their names. False when the samples, the
// entries or a name lie past the end of the file. Call it on a file that has the script line.
bool readLayout(const std::vector<char>& b, Layout& layout);

// The offset of the coefficient table an entry's int32 value points at, or -1 when the table
// does not lie wholly inside the file.
int64_t coefficientTableAt(const std::vector<char>& b, const Layout& layout, const Entry& entry);

// The message for a file whose sections run past its end.
std::string incompleteFileMessage(const std::string& path);

} // namespace odyssey
