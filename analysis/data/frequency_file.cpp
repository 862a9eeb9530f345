/*
 * Reads and writes a frequency-domain format: a CRLF text header of key lines ending at "Data:",
 * followed by raw little-endian float samples. The reader starts from default parameters, applies
 * each header line through applyKey, and then reads point_count samples. The header changes are
 * kept only once the samples are in. The writer emits the keys the reader accepts, and
 * FrequencyFileName derives the output name.
 */
#include "analysis/data/frequency_file.h"

#include "analysis/data/exact_real.h"
#include "analysis/data/header_text.h"
#include "analysis/data/next_line.h"
#include "analysis/data/quarn_header.h"
#include "analysis/data/sample_block.h"
#include "analysis/data/slot_table.h"
#include "platform/text/find_text.h"
#include "platform/text/replacing_file.h"

#include <bit>
#include <optional>
#include <string_view>

static_assert(std::endian::native == std::endian::little, "samples are written as little-endian values");

namespace {

constexpr const char* kInputError = "File Input Error";

// The key is compared case-insensitively, and only at the start of the line.
bool startsNoCase(std::string_view line, std::string_view key) {
    return line.size() >= key.size() && text::equalsIgnoreCase(line.substr(0, key.size()), key);
}

// The value of a key read from a fixed column: only where the key starts the line.
std::optional<std::string_view> atColumn(std::string_view line, std::string_view key, std::size_t column) {
    if (!startsNoCase(line, key))
        return std::nullopt;
    // A line shorter than the column gives an empty value, which then fails to parse and leaves
    // the field unchanged.
    return column <= line.size() ? line.substr(column) : std::string_view{};
}

// The value of a key found anywhere in the line: the rest of the line after it.
std::optional<std::string_view> afterKey(std::string_view line, std::string_view key) {
    const std::size_t at = findKeyNoCase(line, key);
    if (at == std::string_view::npos)
        return std::nullopt;
    return line.substr(at);
}

template <typename T, typename Parse>
void setIf(T& field, std::optional<std::string_view> value, Parse parse) {
    // A value that does not parse leaves the field as it was.
    if (value)
        if (auto v = parse(*value))
            field = static_cast<T>(*v);
}

// Applies the first key of the table that the line holds.
void applyKey(std::string_view line, SpectrumRecord& r) {
    // The keys are tried in this order, and each match returns, so a line feeds one key. The three
    // phase keys at the end are all tried.
    if (auto v = afterKey(line, "Data Collected on "))
        return setBoundedText(r.collected_on, std::string(*v), kCollectedOnMax);
    if (auto v = afterKey(line, "Project Code = "))
        return setBoundedText(r.project_code, std::string(*v), kProjectCodeMax);
    if (auto v = afterKey(line, "Data Collected by "))
        return setBoundedText(r.collected_by, std::string(*v), kCollectedByMax);
    if (auto v = atColumn(line, "Datatype: ", 10)) {
        // A Datatype line without FREQUENCY_DOMAIN leaves the domain unchanged.
        if (text::findText(*v, "FREQUENCY_DOMAIN", false) >= 0)
            r.domain = DOMAIN_FREQUENCY;
        return;
    }
    if (auto v = afterKey(line, "Date: "))
        return setIf(r.date, v, parseInt);
    if (auto v = atColumn(line, "Datacount:", 10)) {
        if (auto n = parseInt(*v)) {
            r.point_count = *n;
            PadLongTransient(r); // as in data files
        }
        return;
    }
    const auto dband = afterKey(line, "dbandwidth:");
    const auto band = afterKey(line, "Bandwidth:");
    // Both keys are applied when present, the second last, and a value not above 1 is ignored, so
    // the bandwidth keeps its previous value.
    if (dband || band) {
        for (const auto& v : {dband, band})
            if (v)
                if (auto bw = parseReal(*v); bw && *bw > 1)
                    r.bandwidth = *bw;
        return;
    }
    if (auto v = atColumn(line, "Aterm:", 7))
        return setIf(r.cal_a, v, parseReal);
    if (auto v = atColumn(line, "Bterm: ", 7))
        return setIf(r.cal_b, v, parseReal);
    if (auto v = atColumn(line, "Trapvoltage: ", 13))
        return setIf(r.trap_voltage, v, parseReal);
    if (auto v = atColumn(line, "OptimizedSecondorder: ", 22))
        return setIf(r.phase_a, v, parseReal);
    if (auto v = atColumn(line, "OptimizedFirstorder: ", 21))
        return setIf(r.phase_b, v, parseReal);
    setIf(r.phase_c, atColumn(line, "Zeroorder: ", 11), parseReal);
    setIf(r.phase_degrees, atColumn(line, "ZeroDegrees: ", 13), parseInt);
    setIf(r.sed, atColumn(line, "Phased: ", 8), parseInt);
}

} // namespace

int Get_Quarn_Frequency_Data_v10(std::ifstream& file, uint64_t fileSize, SpectrumRecord& record,
                                 ReadReport& report) {
    // Closes the stream on every return path, including each failure.
    struct CloseOnExit {
        std::ifstream& file;
        ~CloseOnExit() { file.close(); }
    } closer{file};
    // The header is filled in as it is read; a refused file puts the record's fields back.
    RecordHeaderRollback rollback(record);
    Set_Default_Parameters(record);
    record.cal_law = CAL_STANDARD;
    record.domain = DOMAIN_FREQUENCY;
    // The flag is shared state, and it is cleared for every frequency file read.
    SedDataFlag = 0;

    std::string line;
    for (;;) {
        const int n = Get_Next_Line(file, line);
        if (n == LINE_END_OF_FILE)
            return report.fail(kInputError, "No Data Marker Found");
        if (n == LINE_TOO_LONG)
            return report.fail(kInputError, "The file " + record.path + " has a header line longer than " +
                                                std::to_string(kMaxLineLength) + " characters:\n" + line);
        if (n < 0)
            return report.fail(kInputError, "The file " + record.path + " could not be read.");
        // The data marker is matched case-sensitively at the start of the line, unlike the keys.
        if (line.compare(0, 5, "Data:") == 0)
            break;
        applyKey(line, record);
    }
    // Without a positive Datacount, no samples are read and the file is refused.
    if (record.point_count <= 0)
        return report.fail(kInputError, "No Data Count Specified");
    SampleBlock block;
    const int status = ReadSampleBlock(file, fileSize, STORAGE_FLOAT32, record.point_count,
                                       record.stored_points, 1.0, block);
    if (status == BLOCK_NO_MEMORY)
        return report.fail(kInputError, "Not enough memory to read the samples of " + record.path + ".");
    if (status != BLOCK_OK)
        return report.fail(kInputError,
                           "The file " + record.path + " holds fewer samples than its header states.");
    record.data = std::move(block.data);
    // A file that is read in always ends in the m/z frequency domain, whatever its Datatype line
    // says.
    record.domain = DOMAIN_FREQUENCY_MZ;
    // Only here are the header changes kept; every earlier return restores the record.
    rollback.keep();
    return 0;
}

WriteResult StorePFDFile(const SpectrumRecord& r, const std::string& path, int phased) {
    if (r.domain != DOMAIN_FREQUENCY && r.domain != DOMAIN_FREQUENCY_MZ)
        return writeFailure("Error saving file.", "Only a processed Frequency domain file can be processed.",
                            -2);
    const int32_t n = r.point_count;
    // At least point_count samples must be held; any beyond that are not written.
    if (n <= 0 || r.data.size() < static_cast<std::size_t>(n))
        return writeFailure("Error saving file.", "The spectrum holds no samples to save.", -2);

    const std::string crlf = "\r\n";
    std::string header;
    auto add = [&](const std::string& line) { header += line + crlf; };
    add("Vantorix Frequency Datafile v1.0");
    add("");
    add("GlobalParameters");
    add("");
    add("Data Collected on " + r.collected_on);
    add("Project Code = " + r.project_code);
    add("Data Collected by " + r.collected_by);
    add("Date: " + std::to_string(r.date));
    add("Datatype: FREQUENCY_DOMAIN");
    add("Datacount: " + std::to_string(n));
    add("Bandwidth: " + exactReal(r.bandwidth));
    // For example, 500000 Hz over 4096 points gives about 122.07 Hz per point. The reader has no
    // key for this line and skips it.
    add("hzppt: " + exactReal(r.bandwidth / n));
    // Coefficients and phase terms are read back as doubles: written so they come back equal.
    add("Aterm: " + exactReal(r.cal_a));
    add("Bterm: " + exactReal(r.cal_b));
    add("Trapvoltage: " + exactReal(r.trap_voltage));
    add("OptimizedSecondorder: " + exactReal(r.phase_a));
    add("OptimizedFirstorder: " + exactReal(r.phase_b));
    add("Zeroorder: " + exactReal(r.phase_c));
    add("ZeroDegrees: " + std::to_string(r.phase_degrees));
    // The phased state is written from the argument, not from the record's own state.
    add("Phased: " + std::to_string(phased));
    add("");
    add("");
    add("Data:");

    text::ReplacingFile file(path);
    // The header, then exactly n floats, are written before commit; any failed step gives the
    // output error for `path`.
    if (!file.ok() || !file.write(header) ||
        !file.write(r.data.data(), static_cast<std::size_t>(n) * sizeof(float)) || !file.commit())
        return outputError(path);
    return {};
}

std::string FrequencyFileName(const std::string& sourcePath) {
    const std::size_t slash = sourcePath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = sourcePath.substr(nameStart);
    // The first ".dat" and then the first ".new" cut the name short, so "/x/run.new.dat" gives
    // "/x/run.pfd" and "/x/a.dat.b" gives "/x/a.pfd".
    if (std::size_t at = name.find(".dat"); at != std::string::npos)
        name.resize(at);
    if (std::size_t at = name.find(".new"); at != std::string::npos)
        name.resize(at);
    return sourcePath.substr(0, nameStart) + name + ".pfd";
}
