// The panel-state file format: reading any file, and every value field decoded from it
// surviving its own encoding.
#include "fuzz/fuzz_files.h"
#include "platform/ui/panel_state_format.h"

#include <cmath>

using namespace ui::detail;

namespace {
// Compares two values of the same alternative, treating two NaN doubles as equal, because NaN
// never equals itself and a decoded NaN would otherwise fail every round trip.
bool same(const ui::Value& a, const ui::Value& b) {
    if (a.index() != b.index())
        return false;
    if (auto* x = std::get_if<double>(&a)) {
        // Both values hold the same alternative here, so b holds a double as well.
        const double y = std::get<double>(b);
        return (std::isnan(*x) && std::isnan(y)) || *x == y;
    }
    return a == b;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzfiles::writeInput("state.txt", data, size);
    bool exists = false;
    const auto blocks = readStateFile(path, exists);
    // The input was just written, so a missing file means the scratch folder itself is broken.
    if (!exists)
        fuzzfiles::fail("the input file was not found");
    if (!blocks)
        return 0;
    for (const auto& [index, lines] : *blocks)
        for (const std::string& line : lines)
            for (const std::string& field : splitStateLine(line)) {
                const auto value = decodeStateValue(field);
                if (!value)
                    continue;
                // Encoding a decoded value and decoding it again must give a value equal to the
                // first.
                const auto again = decodeStateValue(encodeStateValue(*value));
                if (!again || !same(*value, *again))
                    fuzzfiles::fail("a decoded value does not survive its encoding");
            }
    // What is written reads back as the same blocks.
    const std::string copy = (fuzzfiles::scratch() / "copy.txt").string();
    // The copy is read back only when writing it succeeded.
    if (writeStateFile(copy, *blocks)) {
        bool copyExists = false;
        const auto back = readStateFile(copy, copyExists);
        if (!back || *back != *blocks)
            fuzzfiles::fail("written blocks do not read back");
    }
    return 0;
}
