// A record that already holds a spectrum, and the test that a refused read left it as it was:
// the readers that fill a record in place must refuse a file before they change anything.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"
#include "fuzz/fuzz_files.h"

namespace fuzzrecord {

// Every field a reader may set holds a value no reader gives by default.
inline SpectrumRecord marked() {
    SpectrumRecord r;
    r.data = {1.5f, -2.0f, 3.0f};
    r.x_data = {10, 20, 30};
    r.peaks.resize(1);
    r.peak_count = 1;
    r.file_list = {"/kept/a.dat.Z"};
    r.file_count = 1;
    r.point_count = 3;
    r.stored_points = 2;
    r.domain = DOMAIN_EXPLICIT_X;
    r.bandwidth = 1234.5;
    r.detect_mode = DETECT_NEGATIVE_HETERODYNE;
    r.reference_frequency = 77;
    r.cal_law = 2;
    r.cal_a = 1.25;
    r.cal_b = -2.5;
    r.trap_voltage = 3.5;
    r.phase_a = r.phase_b = r.phase_c = 0.125;
    r.phase_degrees = 33;
    r.sed = 1;
    r.path = "/kept/record.dat";
    r.collected_on = r.project_code = r.collected_by = "kept";
    r.date = 19990101;
    r.source_kind = SOURCE_PEAK_LIST;
    r.exp_count = 9;
    r.relative_x = 4.5;
    return r;
}

inline bool same(const SpectrumRecord& a, const SpectrumRecord& b) {
    return a.data == b.data && a.x_data == b.x_data && a.peaks.size() == b.peaks.size() &&
           a.peak_count == b.peak_count && a.file_list == b.file_list && a.file_count == b.file_count &&
           a.point_count == b.point_count && a.stored_points == b.stored_points && a.domain == b.domain &&
           a.bandwidth == b.bandwidth && a.detect_mode == b.detect_mode &&
           a.reference_frequency == b.reference_frequency && a.cal_law == b.cal_law && a.cal_a == b.cal_a &&
           a.cal_b == b.cal_b && a.trap_voltage == b.trap_voltage && a.phase_a == b.phase_a &&
           a.phase_b == b.phase_b && a.phase_c == b.phase_c && a.phase_degrees == b.phase_degrees &&
           a.sed == b.sed && a.path == b.path && a.collected_on == b.collected_on &&
           a.project_code == b.project_code && a.collected_by == b.collected_by && a.date == b.date &&
           a.source_kind == b.source_kind && a.exp_count == b.exp_count && a.relative_x == b.relative_x;
}

// A read that returned `status`: 0 with samples for every point, or -1 with a message and the
// record as marked() made it.
inline void checkRead(int status, const ReadReport& report, const SpectrumRecord& record) {
    if (status == 0) {
        if (record.point_count <= 0 || record.data.size() != static_cast<std::size_t>(record.point_count))
            fuzzfiles::fail("a read record whose samples do not match its point count");
    } else if (status != -1 || report.messages.empty()) {
        fuzzfiles::fail("a failed read without -1 and a message");
    } else if (!same(record, marked())) {
        fuzzfiles::fail("a refused read changed the record");
    }
}

} // namespace fuzzrecord
