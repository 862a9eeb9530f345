#include "analysis/data/quarn_reader.h"

#include "analysis/data/frequency_file.h"
#include "analysis/data/header_text.h"
#include "analysis/data/next_line.h"
#include "analysis/data/unpacked_archive.h"
#include "analysis/phase/excite_range.h"
#include "analysis/workbench/settings/program_settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ios>

namespace {

constexpr const char* kInputError = "File Input Error";

// The file being read: the source itself or its unpacked copy.
struct Reading {
    std::string path;
    bool wantSedPair = false;
    const DetectModeQuestion* askDetectMode = nullptr;
};
thread_local Reading reading;

// Closes the version reader's file on every way out.
struct CloseOnExit {
    std::ifstream& file;
    ~CloseOnExit() { file.close(); }
};

int failShort(const SpectrumRecord& r, QuarnRead& read) {
    return read.report.fail(kInputError,
                            "The file " + r.path + " holds fewer samples than its header states.");
}

int failHeader(int status, const SpectrumRecord& r, const std::string& badLine, QuarnRead& read) {
    switch (status) {
    case HEADER_NO_MARKER:
        return read.report.fail(kInputError, "No Data Marker Found");
    case HEADER_LINE_TOO_LONG:
        return read.report.fail(kInputError, "The file " + r.path + " has a header line longer than " +
                                                 std::to_string(kMaxLineLength) + " characters:\n" + badLine);
    case HEADER_BAD_VALUE:
        return read.report.fail(kInputError, "The file " + r.path + " has " + badLine + " in its header.");
    default:
        return read.report.fail(kInputError, "The file " + r.path + " could not be read.");
    }
}

int failBlock(int status, const SpectrumRecord& r, QuarnRead& read) {
    if (status == BLOCK_NO_MEMORY)
        return read.report.fail(kInputError, "Not enough memory to read the samples of " + r.path + ".");
    return failShort(r, read);
}

// Hands the header's presets for the manual phasing panel and its comment on to the caller.
void keepHeaderExtras(const QuarnHeaderState& st, QuarnRead& read) {
    read.manualZero = st.manualZero;
    read.manualFirst = st.manualFirst;
    read.manualZeroVal = st.manualZeroVal;
    if (st.hasComment)
        read.comment = st.comment;
}

// SED data: the real block goes into the record, the imaginary block into `read.second` for
// the open command to place in a second slot. A record outside the slot table (a batch run)
// keeps the real block only.
int readSedPair(std::istream& file, SpectrumRecord& record, const QuarnHeaderState& st, SampleBlock& first,
                QuarnRead& read) {
    if (reading.wantSedPair) {
        std::string badLine;
        if (int status = SeekSecondDataMarker(file, &badLine); status != HEADER_OK)
            return failHeader(status, record, badLine, read);
        if (int status = ReadSampleBlock(file, FileSizeOnDisk(reading.path), st.storage, record.point_count,
                                         record.stored_points, st.voltageScale, read.second, reading.path);
            status != BLOCK_OK)
            return failBlock(status, record, read);
        if (st.storage == STORAGE_FLOAT64) {
            double high = 0, low = 0;
            if (ReadExciteRange(high, low, reading.path, record))
                read.exciteRange = std::make_pair(high, low);
            else
                read.exciteRangeMissing = true;
        }
    }
    record.data = std::move(first.data);
    record.data64 = std::move(first.data64);
    return 0;
}

// The default block, the header up to the data marker and the point-count check that every
// version starts with; 0, or -1 with the failure's message. `keepExtras`: the header's phase
// presets and comment go back to the caller.
int readHeader(std::ifstream& file, QuarnVersion version, const std::string& magicLine,
               SpectrumRecord& record, QuarnHeaderState& st, bool keepExtras, QuarnRead& read) {
    Set_Default_Parameters(record);
    std::string badLine;
    st.report = &read.report;
    int status = ReadQuarnHeader(file, version, magicLine, record, st, &badLine);
    st.report = nullptr;
    read.sed = st.sed;
    read.storage = st.storage;
    if (keepExtras)
        keepHeaderExtras(st, read);
    if (status != HEADER_OK)
        return failHeader(status, record, badLine, read);
    if (record.point_count <= 0)
        return read.report.fail(kInputError, "No Data Count Specified");
    return 0;
}

// Versions 3 and 4 differ only in their header loops.
int readVersion3or4(std::ifstream& file, SpectrumRecord& record, QuarnVersion version, QuarnRead& read) {
    CloseOnExit closer{file};
    QuarnHeaderState st;
    if (int status = readHeader(file, version, "", record, st, true, read); status != 0)
        return status;

    SampleBlock block;
    if (int s = ReadSampleBlock(file, FileSizeOnDisk(reading.path), st.storage, record.point_count,
                                record.stored_points, st.voltageScale, block, reading.path);
        s != BLOCK_OK)
        return failBlock(s, record, read);
    if (st.sed)
        return readSedPair(file, record, st, block, read);
    record.data = std::move(block.data);
    record.data64 = std::move(block.data64);
    return 0;
}

// The header and the float32 sample block of a version 2.0 file or a file without a version;
// 0, or -1 with the failure's message. Only files without a version carry phase presets and a
// comment to hand on.
int readFloatFile(std::ifstream& file, QuarnVersion version, const std::string& magicLine,
                  SpectrumRecord& record, QuarnRead& read) {
    QuarnHeaderState st;
    if (int status =
            readHeader(file, version, magicLine, record, st, version == QuarnVersion::Unversioned, read);
        status != 0)
        return status;
    SampleBlock block;
    if (int s = ReadSampleBlock(file, FileSizeOnDisk(reading.path), STORAGE_FLOAT32, record.point_count, 0,
                                1.0, block, reading.path);
        s != BLOCK_OK)
        return failBlock(s, record, read);
    record.data = std::move(block.data);
    return 0;
}

// Files without a version, which hold float32 samples; the detect mode and the reference
// frequency are the caller's question's answer (direct mode keeps the header's).
int readUnversioned(std::ifstream& file, const std::string& magicLine, SpectrumRecord& record,
                    QuarnRead& read) {
    CloseOnExit closer{file};
    if (int status = readFloatFile(file, QuarnVersion::Unversioned, magicLine, record, read); status != 0)
        return status;
    file.close();
    const DetectModeQuestion* ask = reading.askDetectMode;
    if (const std::optional<HeterodyneAnswer> answer = ask && *ask ? (*ask)() : std::nullopt) {
        record.detect_mode = answer->detectMode;
        if (answer->referenceFrequency)
            record.reference_frequency = *answer->referenceFrequency;
    }
    return 0;
}

int invalidFile(QuarnRead& read) {
    read.notQuarnFile = true;
    return read.report.fail(kInputError, "Not Valid QUARN Data File Format");
}

int readFile(const std::string& path, SpectrumRecord& record, QuarnRead& read) {
    reading.path = path;
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    if (!file || Get_Next_Line(file, magic) < 0)
        return invalidFile(read);
    switch (QuarnFileKindOf(magic)) {
    case QuarnFileKind::V20:
        return Get_Quarn_Data_v20(file, record, read);
    case QuarnFileKind::V30:
        return Get_Quarn_Data_v30(file, record, read);
    case QuarnFileKind::V40:
        return Get_Quarn_Data_v40(file, record, read);
    case QuarnFileKind::Frequency:
        read.frequencyData = true;
        return Get_Quarn_Frequency_Data_v10(file, FileSizeOnDisk(reading.path), record, read.report);
    case QuarnFileKind::Unversioned:
        return readUnversioned(file, magic, record, read);
    case QuarnFileKind::Invalid:
        break;
    }
    file.close();
    return invalidFile(read);
}

} // namespace

int Get_Quarn_Data_v20(std::ifstream& file, SpectrumRecord& record, QuarnRead& read) {
    CloseOnExit closer{file};
    return readFloatFile(file, QuarnVersion::V20, "", record, read);
}

int Get_Quarn_Data_v30(std::ifstream& file, SpectrumRecord& record, QuarnRead& read) {
    return readVersion3or4(file, record, QuarnVersion::V30, read);
}

int Get_Quarn_Data_v40(std::ifstream& file, SpectrumRecord& record, QuarnRead& read) {
    return readVersion3or4(file, record, QuarnVersion::V40, read);
}

QuarnRead ReadQuarnFile(const std::string& path, SpectrumRecord& record, bool wantSedPair,
                        const DetectModeQuestion& askDetectMode) {
    QuarnRead read;
    setBoundedText(record.path, path, kPathMax);
    reading.wantSedPair = wantSedPair;

    UnpackedArchive unpacked;
    std::string readingPath;
    if (!unpackIfArchive(path, unpacked, readingPath)) {
        read.status = read.report.fail("Error", "Cannot unzip file!");
        return read;
    }
    reading.askDetectMode = &askDetectMode; // only for this read
    try {
        read.status = readFile(readingPath, record, read);
    } catch (const std::ios_base::failure&) {
        // The stream library ends a read that the system refused (an I/O error of the disk, a
        // folder under the file's name) with an exception: the file could not be read.
        const int error = errno;
        read.status = read.report.fail(
            kInputError, "The file " + path + " could not be read" +
                             (error != 0 ? ": " + std::string(std::strerror(error)) : "") + ".");
    }
    reading.askDetectMode = nullptr;
    return read;
}
