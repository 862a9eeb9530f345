/*
 * Reads a file into a fresh record with the core reader; a nonzero read status fails the test
 * without stopping it, and the record is still returned.
 */
#include "support/read_back.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

namespace testsupport {

SpectrumRecord readBack(const std::filesystem::path& path, QuarnRead* read, bool sedPair) {
    SpectrumRecord record;
    QuarnRead result = ReadQuarnFile(path.string(), record, sedPair);
    EXPECT_EQ(result.status, 0)
        << path << (result.report.messages.empty() ? "" : ": " + result.report.messages.back().text) << "\n"
        << fileBytes(path).substr(0, 400);
    if (read)
        *read = std::move(result);
    return record;
}

} // namespace testsupport
