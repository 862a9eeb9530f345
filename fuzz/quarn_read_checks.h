// What every read of a Quarn file must leave, whatever the file held.
#pragma once

#include "analysis/data/quarn_reader.h"
#include "fuzz/fuzz_files.h"

// Status 0 passes only with a positive point count equal to the sample count; any other status
// passes only as -1 with at least one report message. The checks here fail the run through
// fuzzfiles::fail instead of returning a result.
inline void checkQuarnRead(const QuarnRead& read, const SpectrumRecord& record) {
    if (read.status == 0) {
        if (record.point_count <= 0 || record.data.size() != static_cast<std::size_t>(record.point_count))
            fuzzfiles::fail("a read record whose samples do not match its point count");
        // An empty float64 or second block passes; only a filled one must match the record's
        // sample count.
        if (!record.data64.empty() && record.data64.size() != record.data.size())
            fuzzfiles::fail("float64 samples of another length than the record's");
        if (!read.second.data.empty() && read.second.data.size() != record.data.size())
            fuzzfiles::fail("an SED block of another length than the first");
    } else if (read.status != -1 || read.report.messages.empty()) {
        fuzzfiles::fail("a failed read without -1 and a message");
    }
}
