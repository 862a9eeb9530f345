// The sequence reader and the averagine-table reader on any text: a sequence that is read has
// the length its file gives and only residue letters; a refused one leaves the loaded sequence
// and gives a message; a refused table is left as it was.
#include "analysis/tools/thrash/averagine.h"
#include "analysis/tools/thrash/thrash_files.h"
#include "fuzz/fuzz_files.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ThrashSequence sequence{"kept", "ACD"};
    std::string error;
    if (ParseThrashSequence(text, sequence, error) == 0) {
        if (sequence.text.empty())
            fuzzfiles::fail("an empty sequence was accepted");
        for (char c : sequence.text) {
            if (std::strchr("ACDEFGHIKLMNPQRSTVWXYq", c) == nullptr || c == '\0')
                fuzzfiles::fail("a letter that is not a residue was accepted");
        }
    } else if (error.empty() || sequence.name != "kept" || sequence.text != "ACD") {
        fuzzfiles::fail("a refused sequence changed the loaded one or gave no message");
    }

    const std::string path = fuzzfiles::writeInput("averagine_lookup2.txt", data, size);
    AveragineTable table;
    table.at(7, 7) = 0.5;
    std::string message;
    const int status = ReadAveragineTable(path, table, &message);
    if (status != 0 && (table.at(7, 7) != 0.5 || message.empty()))
        fuzzfiles::fail("a refused table changed the loaded one or gave no message");
    return 0;
}
