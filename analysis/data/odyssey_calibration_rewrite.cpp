#include "analysis/data/calibration_rewrite.h"

#include "analysis/data/rewritten_copy.h"
#include "analysis/data/unpacked_archive.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kOdysseyError = "Open Odyssey File Error";
constexpr std::size_t kWordsAt = 8;
constexpr std::size_t kScriptAt = 52;
constexpr uint64_t kSectionsAt = 64;
constexpr uint64_t kEntrySize = 16;

uint32_t bigEndian32(const std::vector<char>& b, uint64_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

void putBigEndian64(std::vector<char>& b, uint64_t at, double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        b[at + i] = static_cast<char>(bits >> (56 - 8 * i));
}

// The script line from byte 52 to the first line end; zero bytes count as blanks.
bool hasScriptLine(const std::vector<char>& b) {
    std::string line;
    for (std::size_t i = kScriptAt; i < b.size() && b[i] != '\n' && b[i] != '\r'; ++i)
        line.push_back(b[i] == '\0' ? ' ' : b[i]);
    return line.find("Odyssey instrument control script") != std::string::npos;
}

WriteResult damaged(const std::string& source) {
    return writeFailure(kOdysseyError, "The file " + source + " is not a complete Odyssey data file.");
}

// Patches the copy's parameter table in memory; every offset is checked against the file.
WriteResult patch(std::vector<char>& b, const std::string& source, double a, double bCoeff) {
    uint32_t w[11];
    for (int i = 0; i < 11; ++i)
        w[i] = bigEndian32(b, kWordsAt + 4 * i);
    const uint64_t size = b.size();
    const uint64_t entries = kSectionsAt + w[0] + w[1] + w[2];
    const uint64_t names = entries + w[3];
    const uint64_t tables = names + w[4];
    if (entries + kEntrySize * w[6] > size)
        return damaged(source);
    for (uint64_t e = 0; e < w[6]; ++e) {
        const uint64_t at = entries + kEntrySize * e;
        const uint64_t nameAt = names + bigEndian32(b, at + 4);
        if (nameAt + w[9] > size)
            return damaged(source);
        const std::string_view field(b.data() + nameAt, w[9]);
        const std::string_view name = field.substr(0, field.find('\0'));
        if (name == "Calib_Type") {
            // No parameter of that name in the copy: a reader keeps the standard law.
            b[nameAt] = b[nameAt + 1] = '\0';
        } else if (name == "Calib_Coefficient_Table") {
            const auto offset = static_cast<int32_t>(bigEndian32(b, at + 8));
            if (offset < 0 || tables + static_cast<uint64_t>(offset) + 40 > size)
                return damaged(source);
            const uint64_t tableAt = tables + static_cast<uint64_t>(offset);
            const double values[5] = {a, bCoeff, 0, 0, 0};
            for (int i = 0; i < 5; ++i)
                putBigEndian64(b, tableAt + 8 * i, values[i]);
        }
    }
    return {};
}

} // namespace

WriteResult Change_Odyssey_Calibration_Go(const std::string& source, std::string& output, double a,
                                          double b) {
    RewriteInput input;
    if (WriteResult r = prepareRewrite(source, output, input); !r.ok())
        return r;

    std::ifstream in(input.reading, std::ios::binary);
    if (!in)
        return writeFailure("Error", "Can not find the file!");
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return writeFailure("Error", "Can not find the file!");
    if (bytes.size() < kSectionsAt || !hasScriptLine(bytes))
        return writeFailure(kOdysseyError, "This is NOT an Odyssey Data File");
    if (WriteResult r = patch(bytes, source, a, b); !r.ok())
        return r;
    return writeRewrittenCopy(output, input.pack, [&](text::ReplacingFile& file) {
        return file.write(bytes.data(), bytes.size());
    });
}
