/*
 * Rewrites the calibration of an Odyssey data file into a copy. The whole file is read into
 * memory, recognised by its script line and parsed with readLayout. patch then edits two
 * parameters in place. The buffer is handed to writeRewrittenCopy only after every check and edit
 * has succeeded.
 */
#include "analysis/data/calibration_rewrite.h"

#include "analysis/data/byte_order.h"
#include "analysis/data/odyssey_layout.h"
#include "analysis/data/rewritten_copy.h"
#include "analysis/data/unpacked_archive.h"

#include <vector>

namespace {

WriteResult damaged(const std::string& source) {
    return writeFailure(odyssey::kErrorTitle, odyssey::incompleteFileMessage(source));
}

// Patches the copy's parameter table in memory; every offset is checked against the file.
WriteResult patch(std::vector<char>& b, const std::string& source, double a, double bCoeff) {
    odyssey::Layout layout;
    if (!odyssey::readLayout(b, layout))
        return damaged(source);
    for (const odyssey::Entry& e : layout.entries) {
        if (e.name == "Calib_Type") {
            // No parameter of that name in the copy: a reader keeps the standard law.
            const auto nameAt = static_cast<uint64_t>(e.name.data() - b.data());
            // Clearing the first two bytes makes the name read as empty, because names are cut at
            // their first zero byte. The file's size and offsets stay the same. "Calib_Type" is
            // ten characters long, so both bytes lie inside the name.
            b[nameAt] = b[nameAt + 1] = '\0';
        } else if (e.name == "Calib_Coefficient_Table") {
            const int64_t tableAt = odyssey::coefficientTableAt(b, layout, e);
            if (tableAt < 0)
                return damaged(source);
            // A and B come from the caller and C to E are zeroed. All five fit in the 40 bytes
            // that coefficientTableAt confirmed lie inside the file.
            const double values[5] = {a, bCoeff, 0, 0, 0};
            for (int i = 0; i < 5; ++i)
                storeBigEndianDouble(b.data() + tableAt + 8 * i, values[i]);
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

    std::vector<char> bytes;
    if (!odyssey::readFileBytes(input.reading, bytes))
        return writeFailure("Error", "Can not find the file!");
    if (!odyssey::hasScriptLine(bytes))
        return writeFailure(odyssey::kErrorTitle, odyssey::kNotOdyssey);
    if (WriteResult r = patch(bytes, source, a, b); !r.ok())
        return r;
    // `input.pack` is passed through with the output path. The callback writes the patched bytes
    // as one block.
    return writeRewrittenCopy(output, input.pack, [&](text::ReplacingFile& file) {
        return file.write(bytes.data(), bytes.size());
    });
}
