// The ".new" copies of the calibration rewrite: written beside the target under a temporary
// name, and for ".Z" sources packed into "<output>.Z" before the archive takes its name.
#pragma once

#include "analysis/data/unpacked_archive.h"
#include "analysis/data/write_result.h"
#include "platform/text/replacing_file.h"

#include <functional>
#include <optional>
#include <string>

// Writes `output` through `fill`, or with `pack` the one-entry archive "<output>.Z" holding it
// under the name of `output`; nothing appears under the final name unless all went well.
WriteResult writeRewrittenCopy(const std::string& output, bool pack,
                               const std::function<bool(text::ReplacingFile&)>& fill);

// The same file by text or, when both exist, by identity.
bool isSameFile(const std::string& a, const std::string& b);

// What a calibration rewrite reads and whether its copy is packed.
struct RewriteInput {
    UnpackedArchive extracted; // the unpacked ".Z" source
    std::string reading;       // the file to read
    bool pack = false;         // the copy becomes "<output>.Z"
};

// Unpacks a ".Z" source (an unpacking tool configured) and then names the copy after the source
// without ".Z"; refuses a copy that would be the source itself.
WriteResult prepareRewrite(const std::string& source, std::string& output, RewriteInput& input);
