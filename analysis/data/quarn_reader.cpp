#include "analysis/data/quarn_reader.h"

#include "analysis/batch/batch_globals.h"
#include "analysis/data/acquisition_comment.h"
#include "analysis/data/frequency_file.h"
#include "analysis/data/header_text.h"
#include "analysis/data/next_line.h"
#include "analysis/data/quarn_header.h"
#include "analysis/data/sample_block.h"
#include "analysis/data/slot_table.h"
#include "analysis/data/zip_archive.h"
#include "analysis/phase/excite_range.h"
#include "analysis/phase/manual_phase_panel.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/phase/zoom_exact.h"
#include "analysis/workbench/plot_display.h"
#include "analysis/workbench/program_settings.h"
#include "platform/ui/panels.h"
#include "platform/ui/popups.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kInputError = "File Input Error";

// The file being read: the source itself or its unpacked copy.
std::string readingPath;

// Closes the version reader's file on every way out.
struct CloseOnExit {
    std::ifstream& file;
    ~CloseOnExit() { file.close(); }
};

int fail(const std::string& text) {
    ui::messagePopup(kInputError, text);
    return -1;
}

int failShort(const SpectrumRecord& r) {
    return fail("The file " + r.path + " holds fewer samples than its header states.");
}

int failHeader(int status, const SpectrumRecord& r, const std::string& badLine) {
    switch (status) {
    case HEADER_NO_MARKER:
        return fail("No Data Marker Found");
    case HEADER_LINE_TOO_LONG:
        return fail("The file " + r.path + " has a header line longer than " +
                    std::to_string(kMaxLineLength) + " characters:\n" + badLine);
    default:
        return fail("The file " + r.path + " could not be read.");
    }
}

int failBlock(int status, const SpectrumRecord& r) {
    if (status == BLOCK_NO_MEMORY)
        return fail("Not enough memory to read the samples of " + r.path + ".");
    return failShort(r);
}

// Hands the header's presets to the manual phasing panel and its comment to the comment panel.
void showHeaderExtras(const QuarnHeaderState& st) {
    if (st.manualZero)
        SetManualPhaseZero(*st.manualZero);
    if (st.manualFirst) {
        double mantissa = 0;
        int exponent = 0;
        splitFirstOrder(*st.manualFirst, mantissa, exponent);
        SetManualPhaseFirst(mantissa, exponent);
    }
    if (st.manualZeroVal)
        SetManualPhaseZeroVal(*st.manualZeroVal);
    if (st.hasComment)
        SetAcquisitionComment(st.comment);
}

// The index of a free slot other than `current`, or -1.
int freeSlotBesides(int current) {
    for (int i = 0; i < kSlotCount; ++i)
        if (i != current && panels[i].in_use == 0)
            return i;
    return -1;
}

// Skips to the line holding the second block's marker; a header status.
int seekSecondMarker(std::istream& file, std::string& badLine) {
    std::string line;
    for (;;) {
        int n = Get_Next_Line(file, line);
        if (n == LINE_TOO_LONG) {
            badLine = line;
            return HEADER_LINE_TOO_LONG;
        }
        if (n == LINE_END_OF_FILE)
            return HEADER_NO_MARKER;
        if (n < 0)
            return HEADER_READ_ERROR;
        if (hasCase(line, "Data:"))
            return HEADER_OK;
    }
}

// SED data: the real block stays in the current slot (the phased slot), the imaginary block
// fills a second slot (the dispersion slot), and both plots are set up for manual phasing.
// Both blocks are read before any slot changes, so a failure leaves the slot table as it was.
int readSedPair(std::istream& file, SpectrumRecord& record, const QuarnHeaderState& st, SampleBlock& first) {
    const int current = CurrentSlotIndex;
    if (current < 0 || current >= kSlotCount || &panels[current].spectrum != &record) {
        // A record outside the slot table (a batch run) keeps the real block only; no pair is
        // being set up, so the SED flag does not stay raised for the commands that follow.
        record.data = std::move(first.data);
        record.data64 = std::move(first.data64);
        SedDataFlag = 0;
        return 0;
    }

    std::string badLine;
    if (int status = seekSecondMarker(file, badLine); status != HEADER_OK)
        return failHeader(status, record, badLine);
    SampleBlock second;
    if (int status = ReadSampleBlock(file, st.storage, record.point_count, record.stored_points,
                                     st.voltageScale, second);
        status != BLOCK_OK)
        return failBlock(status, record);
    if (freeSlotBesides(current) < 0) {
        ui::messagePopup("Warning", "Too many files open, close some files and reload.");
        return -1;
    }

    record.data = std::move(first.data);
    record.data64 = std::move(first.data64);
    phased_data = current;
    Initialize_Display(current, ui::mainPanel());

    const int other = Get_New_Panel(panels);
    SetCurrentSlot(other);
    SpectrumSlot& slot2 = panels[other];
    SpectrumRecord& r2 = slot2.spectrum;
    Set_Default_Parameters(r2);
    r2.description.clear();
    slot2.new_panel = 1;
    slot2.pan_step = 0;
    r2.parent_slot = -1;
    r2.source_kind = SOURCE_QUARN;
    r2.sed = 1;
    r2.phase_c = 0;
    r2.phase_degrees = 0;
    r2.phase_b = 0;
    r2.phase_intercept = 0;
    DispersionIndex = other;
    TransferParametersfromSpectrum(record, r2);
    r2.stored_points = record.stored_points;
    r2.data = std::move(second.data);
    if (st.storage == STORAGE_FLOAT64)
        record.imag64 = std::move(second.data64);
    Initialize_Display(other, ui::mainPanel());

    if (st.storage == STORAGE_FLOAT64) {
        SetGraphAttribute(1); // the second slot is current
        SetCurrentSlot(current);
        SetGraphAttribute(1);
        double high = 0, low = 0;
        if (GetExciteMaxMinfromFile(high, low, readingPath, record) == 0) {
            Zoomexact(high, low, panels[current], current);
            Zoomexact(high, low, slot2, other);
        }
        ShowSlotInMz(current);
        ShowSlotInMz(other);
        SetGraphAttribute(1);
        SedDataFlag = 0;
        SetCurrentSlot(current);
        SetGraphAttribute(1);
        ShowManualPhaseAndRecalculate();
        ActivatePlotWindow(current);
    } else {
        Update_Display(other);
        SetGraphAttribute(1);
        SedDataFlag = 0;
        SetCurrentSlot(current);
    }
    return 0;
}

// The default block, the header up to the data marker and the point-count check that every
// version starts with; 0, or -1 after the failure message. `handOnExtras`: the header's phase
// presets and comment go to their panels.
int readHeader(std::ifstream& file, QuarnVersion version, const std::string& magicLine,
               SpectrumRecord& record, QuarnHeaderState& st, bool handOnExtras) {
    Set_Default_Parameters(record);
    std::string badLine;
    int status = ReadQuarnHeader(file, version, magicLine, record, st, &badLine);
    if (handOnExtras)
        showHeaderExtras(st);
    if (status != HEADER_OK)
        return failHeader(status, record, badLine);
    if (record.point_count <= 0)
        return fail("No Data Count Specified");
    return 0;
}

// Versions 3 and 4 differ only in their header loops.
int readVersion3or4(std::ifstream& file, SpectrumRecord& record, QuarnVersion version) {
    CloseOnExit closer{file};
    QuarnHeaderState st;
    if (int status = readHeader(file, version, "", record, st, true); status != 0)
        return status;

    SampleBlock block;
    if (int s = ReadSampleBlock(file, st.storage, record.point_count, record.stored_points, st.voltageScale,
                                block);
        s != BLOCK_OK)
        return failBlock(s, record);
    if (SedDataFlag)
        return readSedPair(file, record, st, block);
    record.data = std::move(block.data);
    record.data64 = std::move(block.data64);
    return 0;
}

// The header and the float32 sample block of a version 2.0 file or a file without a version;
// 0, or -1 after the failure message. Only files without a version carry phase presets and a
// comment to hand on.
int readFloatFile(std::ifstream& file, QuarnVersion version, const std::string& magicLine,
                  SpectrumRecord& record) {
    QuarnHeaderState st;
    if (int status = readHeader(file, version, magicLine, record, st, version == QuarnVersion::Unversioned);
        status != 0)
        return status;
    SampleBlock block;
    if (int s = ReadSampleBlock(file, STORAGE_FLOAT32, record.point_count, 0, 1.0, block); s != BLOCK_OK)
        return failBlock(s, record);
    record.data = std::move(block.data);
    return 0;
}

// Files without a version, which hold float32 samples; the detect mode and the reference
// frequency are asked for on the console.
int readUnversioned(std::ifstream& file, const std::string& magicLine, SpectrumRecord& record) {
    CloseOnExit closer{file};
    if (int status = readFloatFile(file, QuarnVersion::Unversioned, magicLine, record); status != 0)
        return status;
    file.close();

    ui::consoleWrite("Is this a\n");
    ui::consoleWrite("\t+) heterodyne experiment with reference frequence LOWER then signal frequency\n");
    ui::consoleWrite("\t-) heterodyne experiment with reference frequence HIGER then signal frequency\n");
    ui::consoleWrite("\tD) Direct mode experiment?\n");
    std::string answer = ui::consoleReadLine("+/-/D? <D>");
    std::string word;
    for (char c : answer) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (word.empty())
                continue;
            break;
        }
        word.push_back(c);
    }
    if (word == "-" || word == "+") {
        record.detect_mode = word == "-" ? DETECT_NEGATIVE_HETERODYNE : DETECT_POSITIVE_HETERODYNE;
        ui::consoleWrite(word == "-" ? "\nNegative Heterodyne Mode\n" : "\nPositive Heterodyne Mode\n");
        if (auto f = parseReal(ui::consoleReadLine("\nWhat is the reference frequency?")))
            record.reference_frequency = *f;
    } else {
        ui::consoleWrite("\nDirect Mode\n");
    }
    ui::consoleWrite("\n");
    return 0;
}

enum class FileKind { Invalid, Unversioned, V20, V30, V40, Frequency };

FileKind kindOf(const std::string& magic) {
    const bool family = hasNoCase(magic, "QUARN Data File") || hasNoCase(magic, "Vantorix Data File") ||
                        hasNoCase(magic, "Vantorix Frequency Datafile");
    if (!family)
        return hasNoCase(magic, "QUARN SWIFT File") ? FileKind::V30 : FileKind::Invalid;
    if (hasCase(magic, "QUARN Data File v2.0"))
        return FileKind::V20;
    if (hasCase(magic, "QUARN Data File v3"))
        return FileKind::V30;
    if (hasCase(magic, "QUARN Data File v4") || hasCase(magic, "Vantorix Data File v4"))
        return FileKind::V40;
    if (hasCase(magic, "Vantorix Frequency Datafile v1"))
        return FileKind::Frequency;
    return FileKind::Unversioned;
}

int invalidFile() {
    ui::messagePopup(kInputError, "Not Valid QUARN Data File Format");
    if (BatchSilentFlag)
        LeaveSilentBatchRun();
    return -1;
}

// A unique, empty file in the temporary folder, named after the archive without ".Z"; the
// archive's entry is extracted over it, so no existing file is ever overwritten.
std::string makeTemporaryFile(const std::string& archivePath) {
    fs::path folder = TempFolderPath.empty() ? fs::temp_directory_path() : fs::path(TempFolderPath);
    std::string base = fs::path(archivePath).filename().string();
    base = base.substr(0, base.size() >= 2 ? base.size() - 2 : 0);
    std::string pattern = (folder / (base + ".XXXXXX")).string();
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        return {};
    close(fd);
    return pattern;
}

int readFile(const std::string& path, SpectrumRecord& record) {
    readingPath = path;
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    if (!file || Get_Next_Line(file, magic) < 0)
        return invalidFile();
    switch (kindOf(magic)) {
    case FileKind::V20:
        return Get_Quarn_Data_v20(file, record);
    case FileKind::V30:
        return Get_Quarn_Data_v30(file, record);
    case FileKind::V40:
        return Get_Quarn_Data_v40(file, record);
    case FileKind::Frequency:
        return Get_Quarn_Frequency_Data_v10(file, record);
    case FileKind::Unversioned:
        return readUnversioned(file, magic, record);
    case FileKind::Invalid:
        break;
    }
    file.close();
    return invalidFile();
}

} // namespace

int Get_Quarn_Data_v20(std::ifstream& file, SpectrumRecord& record) {
    CloseOnExit closer{file};
    return readFloatFile(file, QuarnVersion::V20, "", record);
}

int Get_Quarn_Data_v30(std::ifstream& file, SpectrumRecord& record) {
    return readVersion3or4(file, record, QuarnVersion::V30);
}

int Get_Quarn_Data_v40(std::ifstream& file, SpectrumRecord& record) {
    return readVersion3or4(file, record, QuarnVersion::V40);
}

int Get_Quarn_Data(const std::string& path, SpectrumRecord& record) {
    setBoundedText(record.path, path, kPathMax);
    SedDataFlag = 0;

    const bool archive =
        path.size() >= 2 && path[path.size() - 2] == '.' && (path.back() == 'Z' || path.back() == 'z');
    std::string extracted;
    if (UnzipToolFlag && archive) {
        extracted = makeTemporaryFile(path);
        int unzipped = extracted.empty() ? -4
                                         : unzip1(path, fs::path(extracted).parent_path().string(),
                                                  fs::path(extracted).filename().string());
        if (unzipped != 0) {
            if (!extracted.empty()) {
                std::error_code ec;
                fs::remove(extracted, ec);
            }
            ui::messagePopup("Error", "Cannot unzip file!");
            return -1;
        }
    }

    int result = readFile(extracted.empty() ? path : extracted, record);
    if (!extracted.empty()) {
        std::error_code ec;
        fs::remove(extracted, ec);
    }
    if (result != 0)
        SedDataFlag = 0; // no SED pair was set up
    return result;
}
