/*
 * Gives a record its default parameters, copies calibration or acquisition parameters between
 * records, and implements RecordHeaderRollback. The rollback swaps the record's arrays aside so
 * that only the other fields are copied, then restores them. Its destructor puts the saved fields
 * back unless keep() was called.
 */
#include "analysis/data/spectrum_record.h"

void Set_Default_Parameters(SpectrumRecord& r) {
    r.peak_count = 0;
    r.domain = DOMAIN_TRANSIENT;
    r.point_count = 16384;
    r.stored_points = 0;
    r.bandwidth = 1000000.0;
    r.detect_mode = DETECT_DIRECT;
    r.reference_frequency = 0;
    r.cal_law = CAL_STANDARD;
    r.cal_a = 47536770.867829;
    r.cal_b = -3379711463.376564;
    r.cal_c = r.cal_d = r.cal_e = 0;
    r.trap_voltage = 1.0;
    r.detection_delay = 0;
    r.phase_c = r.phase_b = r.phase_a = 0;
    r.phase_degrees = 0;
    r.phase_intercept = 0;
    r.y_from_zero = 1;
    r.exp_count = 1;
    r.detection_bw = r.excite_sweep_time = r.final_frequency = r.initial_frequency = -1.0;
    r.sweep_rate = r.total_delay = -1.0;
    r.use_delay_f = 1;
    r.optimized_constant = 0;
    r.has_phase_block = 0;
    r.relative_x = -1.0;
    r.collected_on = r.project_code = r.collected_by = "Unknown";
    r.date = 0;
}

void CopyCalibration(const SpectrumRecord& from, SpectrumRecord& to) {
    to.cal_law = from.cal_law;
    to.cal_a = from.cal_a;
    to.cal_b = from.cal_b;
    to.cal_c = from.cal_c;
    to.cal_d = from.cal_d;
    to.cal_e = from.cal_e;
    to.trap_voltage = from.trap_voltage;
    to.source_kind = from.source_kind;
    to.root_sign = from.root_sign;
}

void TransferParametersfromSpectrum(const SpectrumRecord& from, SpectrumRecord& to) {
    to.point_count = from.point_count;
    to.domain = from.domain;
    to.bandwidth = from.bandwidth;
    to.cal_a = from.cal_a;
    to.cal_b = from.cal_b;
    to.detect_mode = from.detect_mode;
    to.trap_voltage = from.trap_voltage;
    to.reference_frequency = from.reference_frequency;
    to.detection_delay = from.detection_delay;
    to.path = from.path;
    // The law is reset to the standard one while only A and B are copied, so the target's cal_c to
    // cal_e stay as they were.
    to.cal_law = CAL_STANDARD;
}

namespace {

// Exchanges every array of the two records, leaving their other fields in place.
void swapArrays(SpectrumRecord& a, SpectrumRecord& b) noexcept {
    a.data.swap(b.data);
    a.alt_data.swap(b.alt_data);
    a.x_data.swap(b.x_data);
    a.peaks.swap(b.peaks);
    a.data64.swap(b.data64);
    a.imag64.swap(b.imag64);
    a.phase_re.swap(b.phase_re);
    a.phase_im.swap(b.phase_im);
    a.phase.swap(b.phase);
    a.segments.swap(b.segments);
    a.file_list.swap(b.file_list);
}

} // namespace

RecordHeaderRollback::RecordHeaderRollback(SpectrumRecord& record) : record_(record) {
    // The arrays wait in saved_ while the rest is copied, and go back before anything can fail.
    swapArrays(record_, saved_);
    SpectrumRecord header;
    // Copying the strings and other fields can throw; the arrays are swapped back first so the
    // record is whole when the exception leaves.
    try {
        header = record_;
    } catch (...) {
        swapArrays(record_, saved_);
        throw;
    }
    swapArrays(record_, saved_);
    // saved_ ends up with the fields and empty arrays, because header was copied while the
    // record's arrays were held in saved_.
    saved_ = std::move(header);
}

RecordHeaderRollback::~RecordHeaderRollback() {
    if (kept_)
        return;
    // The record's arrays (unchanged by a refused read) go with the saved header.
    swapArrays(saved_, record_);
    record_ = std::move(saved_);
}
