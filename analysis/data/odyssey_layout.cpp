/*
 * Reads the raw bytes of an Odyssey file and works out where its sections lie from the eleven
 * header words. Each parameter entry is recorded with its offset, type byte and name. Every bound
 * is checked before an entry or name is indexed, so later reads at an entry's value or at its
 * coefficient table stay inside the buffer. The reader and the calibration rewrite both call
 * readFileBytes, hasScriptLine and readLayout in that order.
 */
#include "analysis/data/odyssey_layout.h"

#include "analysis/data/byte_order.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace odyssey {

namespace {
constexpr uint64_t kWordsAt = 8;
constexpr uint64_t kScriptAt = 52;
constexpr uint64_t kSectionsAt = 64;
constexpr uint64_t kEntrySize = 16;
constexpr const char* kScriptName = "Odyssey instrument control script";
} // namespace

bool readFileBytes(const std::string& path, std::vector<char>& bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    // The file_size error is checked only after the stream is opened. Either failure returns
    // false.
    if (ec || !in)
        return false;
    bytes.resize(size);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A short read makes gcount smaller than the size, so a truncated read counts as a failure.
    return static_cast<uint64_t>(in.gcount()) == size;
}

bool hasScriptLine(const std::vector<char>& b) {
    std::string line;
    // A file shorter than 53 bytes yields an empty line, so it is not recognised.
    for (uint64_t i = kScriptAt; i < b.size() && b[i] != '\n' && b[i] != '\r'; ++i)
        line.push_back(b[i] == '\0' ? ' ' : b[i]);
    return line.find(kScriptName) != std::string::npos;
}

bool readLayout(const std::vector<char>& b, Layout& layout) {
    const uint64_t size = b.size();
    // The eleven words fill bytes 8 to 51. Sixty-four bytes cover them and the script line's
    // start.
    if (size < kSectionsAt)
        return false;
    for (int i = 0; i < 11; ++i)
        layout.w[i] = loadBigEndian32(b.data() + kWordsAt + 4 * i);
    const uint32_t* w = layout.w;
    // Sums of 32-bit words cannot overflow 64 bits.
    layout.samplesAt = kSectionsAt + w[0] + w[1];
    layout.entriesAt = layout.samplesAt + w[2];
    layout.namesAt = layout.entriesAt + w[3];
    layout.tablesAt = layout.namesAt + w[4];
    const uint64_t count = w[6];
    const uint64_t nameLength = w[9];
    // Comparing the count with the room divided by 16 avoids overflowing `count * 16`. For
    // example, 100 bytes after entriesAt allow at most 6 entries.
    if (layout.entriesAt > size || count > (size - layout.entriesAt) / kEntrySize)
        return false;
    layout.entries.clear();
    layout.entries.reserve(count);
    for (uint64_t e = 0; e < count; ++e) {
        const uint64_t at = layout.entriesAt + kEntrySize * e;
        const uint64_t nameAt = layout.namesAt + loadBigEndian32(b.data() + at + 4);
        // Written as a subtraction so that `nameAt + nameLength` cannot wrap around.
        if (nameAt > size || nameLength > size - nameAt)
            return false;
        std::string_view name(b.data() + nameAt, nameLength);
        name = name.substr(0, name.find('\0'));
        // The type is byte 1 of the entry, the name offset is at byte 4, and the value is at byte
        // 8.
        layout.entries.push_back({at, static_cast<unsigned char>(b[at + 1]), name});
    }
    return true;
}

int64_t coefficientTableAt(const std::vector<char>& b, const Layout& layout, const Entry& entry) {
    const int32_t offset = loadBigEndianInt32(b.data() + entry.at + 8);
    // A negative offset is refused. Adding it as unsigned would otherwise point before tablesAt.
    if (offset < 0)
        return -1;
    const uint64_t at = layout.tablesAt + static_cast<uint64_t>(offset);
    if (at > b.size() || kCoefficientTableSize > b.size() - at)
        return -1;
    return static_cast<int64_t>(at);
}

std::string incompleteFileMessage(const std::string& path) {
    return "The file " + path + " is not a complete Odyssey data file.";
}

} // namespace odyssey
