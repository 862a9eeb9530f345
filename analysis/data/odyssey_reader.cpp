/*
 * Reads an Odyssey data file into a spectrum record. The source is unpacked if needed and read
 * whole, then checked for the script line and parsed into a layout. The parameter entries are
 * scanned into optional values. The samples are w2/4 big-endian float32 values starting at
 * samplesAt. Every failure returns before `store`, so the record changes only on success, when it
 * gets the default block, the samples and whichever parameters the file named.
 */
#include "analysis/data/odyssey_reader.h"

#include "analysis/data/archiver_unpack.h"
#include "analysis/data/byte_order.h"
#include "analysis/data/odyssey_layout.h"
#include "analysis/data/unpacked_archive.h"
#include "analysis/workbench/settings/program_settings.h"

#include <array>
#include <optional>
#include <vector>

namespace {

// What the parameter table sets; fields it does not name keep the default block.
struct OdysseyValues {
    // An empty optional means the file did not name that parameter, so `store` leaves the default
    // value in place.
    std::optional<double> bandwidth, referenceFrequency, trapVoltage;
    std::optional<int32_t> calLaw, detectMode;
    std::optional<std::array<double, 5>> coefficients;
};

bool isInt32(int type) {
    return type == odyssey::TYPE_INT32 || type == odyssey::TYPE_INT32_B;
}

// Applies the parameters the reader knows. A value is taken only when the entry's type holds
// the kind of value the parameter is (a float64 trap voltage, an int32 flag). False when the
// coefficient table lies outside the file.
bool readParameters(const std::vector<char>& b, const odyssey::Layout& layout, OdysseyValues& v) {
    for (const odyssey::Entry& e : layout.entries) {
        const uint64_t valueAt = e.at + 8;
        // Each value lies at byte 8 of its 16-byte entry, which readLayout placed inside the file,
        // so four or eight bytes there are readable. When a name repeats, the last entry wins.
        if (e.type == odyssey::TYPE_FLOAT32) {
            if (e.name == "Signal_Bandwidth")
                v.bandwidth = loadBigEndianFloat(b.data() + valueAt);
        } else if (e.type == odyssey::TYPE_FLOAT64) {
            if (e.name == "Reference_Frequency")
                v.referenceFrequency = loadBigEndianDouble(b.data() + valueAt);
            else if (e.name == "Trap_Voltage")
                v.trapVoltage = loadBigEndianDouble(b.data() + valueAt);
        } else if (isInt32(e.type)) {
            const int32_t value = loadBigEndianInt32(b.data() + valueAt);
            if (e.name == "Calib_Type") {
                // Codes other than 3 and 1 leave the law unset, so the default is kept.
                if (value == 3)
                    v.calLaw = CAL_THREE_TERM;
                else if (value == 1)
                    v.calLaw = CAL_STANDARD;
            } else if (e.name == "Heterodyne_Flag") {
                // The same applies here: only 1 and 0 are taken.
                if (value == 1)
                    v.detectMode = DETECT_NEGATIVE_HETERODYNE;
                else if (value == 0)
                    v.detectMode = DETECT_DIRECT;
            } else if (e.name == "Calib_Coefficient_Table") {
                // An out-of-file table fails the whole read rather than being skipped.
                const int64_t at = odyssey::coefficientTableAt(b, layout, e);
                if (at < 0)
                    return false;
                std::array<double, 5> c{};
                for (int i = 0; i < 5; ++i)
                    c[i] = loadBigEndianDouble(b.data() + static_cast<uint64_t>(at) + 8 * i);
                v.coefficients = c;
            }
        }
    }
    return true;
}

void store(const OdysseyValues& v, SampleArray&& samples, SpectrumRecord& r) {
    Set_Default_Parameters(r);
    // w2 is at most 2^32 - 1, so the sample count stays below 2^30 and fits in int32.
    r.point_count = static_cast<int32_t>(samples.size());
    r.data = std::move(samples);
    // The double-precision arrays are emptied so they do not survive from an earlier spectrum next
    // to the new float samples.
    r.data64.clear();
    r.imag64.clear();
    if (v.bandwidth)
        r.bandwidth = *v.bandwidth;
    if (v.referenceFrequency)
        r.reference_frequency = *v.referenceFrequency;
    if (v.trapVoltage)
        r.trap_voltage = *v.trapVoltage;
    if (v.calLaw)
        r.cal_law = *v.calLaw;
    if (v.detectMode)
        r.detect_mode = *v.detectMode;
    if (v.coefficients) {
        const auto& c = *v.coefficients;
        r.cal_a = c[0];
        r.cal_b = c[1];
        r.cal_c = c[2];
        r.cal_d = c[3];
        r.cal_e = c[4];
    }
}

// The file to read: the source, or its unpacked copy for a ".Z" archive with an unpacking tool
// configured (our own extraction first, then the external archiver). False when neither
// could unpack it.
bool unpackSource(const std::string& path, UnpackedArchive& unpacked, ArchiverUnpack& archiver,
                  std::string& reading) {
    // `unpacked` and `archiver` belong to the caller, so whatever they hold lasts while `reading`
    // is read. The external archiver is tried only when unpackIfArchive returns false.
    if (unpackIfArchive(path, unpacked, reading))
        return true;
    if (!archiver.unpack(UnzipToolPath, path))
        return false;
    reading = archiver.path();
    return true;
}

} // namespace

int ReadOdysseyData(const std::string& path, SpectrumRecord& record, ReadReport& report) {
    UnpackedArchive unpacked;
    ArchiverUnpack archiver;
    std::string reading;
    if (!unpackSource(path, unpacked, archiver, reading))
        return report.fail("Error", "Cannot unzip file!");

    std::vector<char> bytes;
    if (!odyssey::readFileBytes(reading, bytes))
        return report.fail("Error", "Can not find the file!");
    if (!odyssey::hasScriptLine(bytes))
        return report.fail(odyssey::kErrorTitle, odyssey::kNotOdyssey);

    odyssey::Layout layout;
    OdysseyValues values;
    if (!odyssey::readLayout(bytes, layout) || !readParameters(bytes, layout, values))
        return report.fail(odyssey::kErrorTitle, odyssey::incompleteFileMessage(path));
    // Trailing bytes that do not fill a sample are ignored: w2 = 10 gives 2 samples. Reading them
    // is in bounds, because samplesAt + w2 equals entriesAt, which readLayout checked against the
    // file size.
    const uint64_t count = layout.w[2] / 4;
    if (count == 0)
        return report.fail(odyssey::kErrorTitle, "The file " + path + " holds no samples.");

    // Each sample is converted from big-endian as it is copied into the new array.
    SampleArray samples(count);
    for (uint64_t i = 0; i < count; ++i)
        samples[i] = loadBigEndianFloat(bytes.data() + layout.samplesAt + 4 * i);
    store(values, std::move(samples), record);
    return 0;
}
