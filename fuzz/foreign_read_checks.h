// What every read of another laboratory's file must leave, whatever the file held: a record
// whose samples match its point count, or -1 with a message and the record as it was.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"
#include "fuzz/fuzz_files.h"

inline void checkForeignRead(int status, const ReadReport& report, const SpectrumRecord& record) {
    if (status == 0) {
        if (record.point_count <= 0 || record.data.size() != static_cast<std::size_t>(record.point_count))
            fuzzfiles::fail("a read record whose samples do not match its point count");
    } else if (status != -1 || report.messages.empty()) {
        fuzzfiles::fail("a failed read without -1 and a message");
    } else if (record.point_count != SpectrumRecord{}.point_count || !record.data.empty()) {
        fuzzfiles::fail("a refused read changed the record");
    }
}
