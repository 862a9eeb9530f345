// The spectrum record: one open spectrum with its samples, acquisition and calibration
// parameters, provenance, phase block and peak list. Every reader fills one; processing,
// conversions, peak picking, calibration and phasing read and change it.
#pragma once

#include "analysis/data/sample_array.h"

#include <cstdint>
#include <string>
#include <vector>

// One picked peak, seven doubles in this order.
struct PeakEntry {
    double height = 0; // intensity at the fitted apex
    double apex = 0;   // fractional data-point position of the apex
    double spare = 0;  // not set by the searches
    double fwhm = 0;   // full width at half maximum, m/z
    double origin = 0; // 0 picked, -1 read from a file
    double mz = 0;     // m/z of the apex
    double sn = 0;     // signal-to-noise ratio
};

// One segment of the walking calibration; segments run from high to low frequency.
struct CalibrationSegment {
    double seg_a = 0;      // constant A of the segment's fit
    double seg_b = 0;      // constant B of the segment's fit (slope / |Vt|)
    double start_freq = 0; // upper frequency bound, Hz (1e99 for the first segment)
    double end_freq = 0;   // lower frequency bound, Hz (0 for the last segment)
    double start_mz = 0;
    double end_mz = 0;
    int32_t peak_number = -1; // table number of the calibrant at the lower boundary; -1 none
};

enum SpectrumDomain : int32_t {
    DOMAIN_TRANSIENT = 0,    // time-domain transient
    DOMAIN_FREQUENCY = 1,    // spectrum shown against frequency
    DOMAIN_FREQUENCY_MZ = 2, // frequency data shown against m/z
    DOMAIN_EXPLICIT_X = 3,   // explicit x values (peak-list sticks, standing TOF)
    DOMAIN_CHROMATOGRAM = 4, // LC-MS chromatogram
    DOMAIN_MASS_LIST = 5,    // mass list with explicit m/z, not processed
};

enum DetectMode : int32_t {
    DETECT_DIRECT = 0,
    DETECT_POSITIVE_HETERODYNE = 1, // reference below the signal
    DETECT_CENTRED_HETERODYNE = 2,  // complex pairs
    DETECT_NEGATIVE_HETERODYNE = 3, // reference above the signal
};

enum SourceKind : int32_t {
    SOURCE_QUARN = 0, // Quarn data file, Wox file
    SOURCE_ODYSSEY = 1,
    SOURCE_BRUKER = 2,
    SOURCE_PEAK_LIST = 3, // peak list or standing TOF
    SOURCE_XCALIBUR = 4,
    SOURCE_BRUNTO = 6,
};

enum XUnit : int32_t {
    XUNIT_POINT = 0,
    XUNIT_TIME_MS = 1,
    XUNIT_MZ = 2,
    XUNIT_FREQUENCY_KHZ = 3,
    XUNIT_CHROMATOGRAM = 4,
    XUNIT_PEAK_LIST = 5,
    XUNIT_MASS_LIST_MZ = 6,
};

enum CalibrationLaw : int32_t {
    CAL_STANDARD = 0, // m/z = A/f + B|Vt|/f^2
    CAL_QUADRATIC_ROOT = 1,
    CAL_NONE = 2,
    CAL_THREE_TERM = 3, // m/z = A + B/f + C|Vt|/f^2
    CAL_WALKING = 4,
    CAL_WALKING_2 = 5,
};

// Longest texts the record keeps (the fields were fixed-size character arrays): longer
// header values are cut to these lengths.
constexpr std::size_t kPathMax = 259;
constexpr std::size_t kDescriptionMax = 259;
constexpr std::size_t kCollectedOnMax = 99;
constexpr std::size_t kProjectCodeMax = 9;
constexpr std::size_t kCollectedByMax = 99;

// Stores `text` cut to `maxLength` characters.
inline void setBoundedText(std::string& field, const std::string& text, std::size_t maxLength) {
    field = text.size() > maxLength ? text.substr(0, maxLength) : text;
}

struct SpectrumRecord {
    SampleArray data;             // point_count samples: transient or spectrum intensities
    std::vector<float> alt_data;  // deconvolution tools' working samples (use_alt_data 1)
    std::vector<double> x_data;   // explicit x per point (domains 3, 4, 5)
    std::vector<PeakEntry> peaks; // peak_count entries
    std::vector<double> data64;   // float64 samples; for SED data the real part
    std::vector<double> imag64;   // imaginary part of SED float64 data (first SED slot)
    SampleArray phase_re;         // phasing working arrays: the complex spectrum of the phased transform
    SampleArray phase_im;
    std::vector<double> phase; // per-point phase of the phase optimisers; empty: unused
    double phase_c = 0;        // zero-order phase, radians
    double phase_b = 0;        // first-order phase term
    double phase_a = 0;        // second-order phase term
    int32_t phase_degrees = 0;
    int32_t phase_intercept = 0; // reference data point of the manual phase
    int32_t phased_count = 0;
    int32_t sed = 0; // 1: SED data
    int32_t peak_count = 0;
    int32_t domain = DOMAIN_TRANSIENT;
    int32_t point_count = 16384;
    int32_t stored_points = 0;    // samples stored in the file when fewer than point_count; 0 all
    double bandwidth = 1000000.0; // Hz
    int32_t detect_mode = DETECT_DIRECT;
    double reference_frequency = 0; // Hz
    int32_t cal_law = CAL_STANDARD;
    double cal_a = 47536770.867829;
    double cal_b = -3379711463.376564;
    double cal_c = 0;
    double cal_d = 0;
    double cal_e = 0;
    std::vector<CalibrationSegment> segments;
    int32_t segment_count = 0;
    int32_t segment_points = 0;
    double trap_voltage = 1.0;  // Vt, volts
    double detection_delay = 0; // s, start of experiment to first sample
    std::string path;           // source file; also the plot window title (kPathMax)
    std::string description;    // (kDescriptionMax)
    int32_t root_sign = 0;
    int32_t use_alt_data = 0;
    int32_t deconv_state = 0;
    int32_t y_from_zero = 1;
    double parent_mass = 0;
    std::string collected_on = "Unknown"; // (kCollectedOnMax)
    std::string project_code = "Unknown"; // (kProjectCodeMax)
    std::string collected_by = "Unknown"; // (kCollectedByMax)
    int32_t date = 0;
    int32_t source_kind = SOURCE_QUARN;
    std::vector<std::string> file_list; // data files behind an LC-MS series
    int32_t parent_slot = -1;
    int32_t file_count = 0;
    int32_t truncations = 0;
    int32_t apodisation = 0;
    int32_t baseline_done = 0;
    int32_t zero_fills = 0;
    int32_t exp_count = 1;
    // Phase block
    double excite_sweep_time = -1;
    double initial_frequency = -1;
    double final_frequency = -1;
    double sweep_rate = -1;
    double total_delay = -1;
    double detection_bw = -1;
    double optimized_constant = 0;
    double initial_constant = 0;
    int32_t use_delay_f = 1;
    int32_t has_phase_block = 0;
    int32_t storage_mode = 0;
    double score_threshold = 0;
    double relative_x = -1;
};

// Stores the default block; leaves the arrays, the fields without a default, `path` and
// `description` alone.
void Set_Default_Parameters(SpectrumRecord& record);
// Copies point_count, domain, bandwidth, cal_a, cal_b, detect_mode, trap_voltage,
// reference_frequency, detection_delay and path; sets the target's cal_law to 0.
void TransferParametersfromSpectrum(const SpectrumRecord& from, SpectrumRecord& to);
// Copies the calibration law with its constants A to E, the trap voltage, and the source kind and
// root choice that select the law's form, so `to` converts m/z as `from` does.
void CopyCalibration(const SpectrumRecord& from, SpectrumRecord& to);

// Keeps the record's fields aside, without its arrays, and puts them back at the end of its
// scope unless kept: for a reader that fills in the header before it knows whether the file
// can be read and changes the arrays only once it can. A refused file leaves the record as it
// was, at the cost of copying the header alone.
class RecordHeaderRollback {
public:
    explicit RecordHeaderRollback(SpectrumRecord& record);
    ~RecordHeaderRollback();
    RecordHeaderRollback(const RecordHeaderRollback&) = delete;
    RecordHeaderRollback& operator=(const RecordHeaderRollback&) = delete;
    void keep() { kept_ = true; }

private:
    SpectrumRecord& record_;
    SpectrumRecord saved_;
    bool kept_ = false;
};
