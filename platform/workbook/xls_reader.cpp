#include "platform/workbook/xls_reader.h"

#include "platform/workbook/biff_scan.h"
#include "platform/workbook/compound_file.h"

#include <freexl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include <sys/mman.h>
#include <unistd.h>

namespace workbook {

namespace {

// No ".xls" workbook comes near this; the file is read whole before it is taken apart.
constexpr std::size_t kMaxFileBytes = 2 * kMaxWorkbookStream;

std::string prefix(const std::string& path) {
    return "The workbook \"" + path + "\" cannot be read: ";
}

std::string reasonOf(int status) {
    switch (status) {
    case FREEXL_FILE_NOT_FOUND:
        return "it is missing or cannot be opened.";
    case FREEXL_INVALID_CFBF_HEADER:
        return "it is not an .xls workbook.";
    case FREEXL_INSUFFICIENT_MEMORY:
        return "there is not enough memory to read it.";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return "it holds no workbook.";
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return "its texts are in a character set that cannot be converted.";
    default:
        return "it is damaged (FreeXL error " + std::to_string(status) + ").";
    }
}

// The exit status of a child that ran out of memory (std::bad_alloc).
constexpr int kChildOutOfMemory = 120;

enum CellTag : unsigned char { kEnd = 0, kNumber = 1, kText = 2, kFailed = 3 };

// The child's report, written as it goes: FreeXL's status; then the sheet's name and one entry
// a cell; then an end mark (or kFailed and a status).
class Report {
public:
    explicit Report(int fd) : fd_(fd) {}
    ~Report() { flush(); }
    template <class T> void put(T v) {
        bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
        if (bytes_.size() > (1 << 16))
            flush();
    }
    void text(const char* s) {
        const auto n = static_cast<std::uint32_t>(std::strlen(s));
        put(n);
        bytes_.append(s, n);
    }
    void flush() {
        WriteAll(fd_, bytes_.data(), bytes_.size());
        bytes_.clear();
    }

private:
    int fd_;
    std::string bytes_;
};

int readInChild(int fd, const std::string& file, std::size_t index, const std::vector<BiffCell>& cells) {
    Report out(fd);
    const void* xls = nullptr;
    int status = freexl_open(file.c_str(), &xls);
    if (status == FREEXL_OK && !xls)
        status = FREEXL_CRAFTED_FILE; // a failure whose status the library lost
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    const auto sheet = static_cast<unsigned short>(index);
    if (status == FREEXL_OK && (status = freexl_select_active_worksheet(xls, sheet)) == FREEXL_OK &&
        (status = freexl_get_worksheet_name(xls, sheet, &name)) == FREEXL_OK)
        status = freexl_worksheet_dimensions(xls, &rows, &columns);
    out.put(static_cast<std::int32_t>(status));
    if (status != FREEXL_OK)
        return 0;
    out.text(name ? name : "");
    for (const BiffCell& c : cells) {
        if (c.row >= rows || c.column >= columns)
            continue; // written before the sheet's DIMENSION record: the library keeps none of those
        FreeXL_CellValue v;
        if ((status = freexl_get_cell_value(xls, c.row, c.column, &v)) != FREEXL_OK) {
            out.put(kFailed);
            out.put(static_cast<std::int32_t>(status));
            return 0;
        }
        switch (v.type) {
        case FREEXL_CELL_INT:
        case FREEXL_CELL_DOUBLE:
            out.put(kNumber);
            out.put(c.row);
            out.put(c.column);
            out.put(v.type == FREEXL_CELL_INT ? double(v.value.int_value) : v.value.double_value);
            break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            if (v.value.text_value && *v.value.text_value) {
                out.put(kText);
                out.put(c.row);
                out.put(c.column);
                out.text(v.value.text_value);
            }
            break;
        default: // FREEXL_CELL_NULL: nothing written there
            break;
        }
    }
    out.put(kEnd);
    return 0;
}

// Reads the child's report back; false when it is cut short.
class ReportReader {
public:
    explicit ReportReader(const std::string& bytes) : bytes_(bytes) {}
    template <class T> bool get(T& v) {
        if (bytes_.size() - at_ < sizeof v)
            return false;
        std::memcpy(&v, bytes_.data() + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    bool text(std::string& s) {
        std::uint32_t n = 0;
        if (!get(n) || bytes_.size() - at_ < n)
            return false;
        s.assign(bytes_, at_, n);
        at_ += n;
        return true;
    }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

std::string notANumber(double v) {
    return std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf";
}

// The sheet out of the child's report; 0, or -1 with the reason.
int sheetFromReport(const std::string& report, Sheet& sheet, std::string& why) {
    ReportReader in(report);
    std::int32_t status = 0;
    if (!in.get(status)) {
        why = "it is damaged (the reader ended without a result).";
        return -1;
    }
    if (status != FREEXL_OK) {
        why = reasonOf(status);
        return -1;
    }
    Sheet out;
    const std::string cutShort = "it is damaged (the reader's result is cut short).";
    if (!in.text(out.name)) {
        why = cutShort;
        return -1;
    }
    for (;;) {
        unsigned char tag = kEnd;
        std::uint32_t row = 0;
        std::uint16_t column = 0;
        if (!in.get(tag)) {
            why = cutShort;
            return -1;
        }
        if (tag == kEnd)
            break;
        if (tag == kFailed) {
            why = in.get(status) ? "worksheet \"" + out.name + "\": " + reasonOf(status) : cutShort;
            return -1;
        }
        if (!in.get(row) || !in.get(column)) {
            why = cutShort;
            return -1;
        }
        const std::string ref = ColumnLetters(column) + std::to_string(row + 1);
        if (tag == kNumber) {
            double v = 0;
            if (!in.get(v)) {
                why = cutShort;
                return -1;
            }
            if (!std::isfinite(v)) {
                why = "worksheet \"" + out.name + "\": Cell " + ref + " holds \"" + notANumber(v) +
                      "\", which is not a number.";
                return -1;
            }
            Cell& c = out.put(row + 1, column);
            c.kind = Cell::Kind::Number;
            c.number = v;
        } else {
            std::string text;
            if (!in.text(text)) {
                why = cutShort;
                return -1;
            }
            Cell& c = out.put(row + 1, column);
            c.kind = Cell::Kind::Text;
            c.setText(std::move(text));
        }
    }
    sheet = std::move(out);
    return 0;
}

std::string childEnd(const ChildRun& run, const ChildLimits& limits) {
    switch (run.end) {
    case ChildRun::End::Signalled:
        return "it is damaged (reading it ended with signal " + std::to_string(run.signal) + ").";
    case ChildRun::End::TimedOut:
        return "reading it took longer than " + std::to_string((limits.timeoutMs + 999) / 1000) +
               " s; it is damaged or crafted.";
    case ChildRun::End::TooMuchOutput:
        return "its cells hold more than " + std::to_string(limits.outputBytes >> 20) + " MiB of text.";
    case ChildRun::End::NotStarted:
        return "no process could be started to read it.";
    case ChildRun::End::Exited:
        break;
    }
    return run.exitCode == kChildOutOfMemory
               ? "there is not enough memory to read it."
               : "it is damaged (reading it ended with status " + std::to_string(run.exitCode) + ").";
}

// A file descriptor closed however the reading ends.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            close(fd);
    }
};

int readFile(const std::string& path, std::string& bytes, std::string& why) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "it is missing or cannot be opened.";
        return -1;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileBytes) {
        why =
            "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, more than any .xls workbook.";
        return -1;
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(bytes.data(), size)) {
        why = "it is missing or cannot be opened.";
        return -1;
    }
    return 0;
}

} // namespace

int ReadXlsWorksheet(const std::string& path, std::size_t index, Sheet& sheet, std::string& message,
                     const ChildLimits& limits) {
    std::string why;
    std::string stream;
    {
        std::string file;
        if (readFile(path, file, why) != 0) {
            message = prefix(path) + why;
            return -1;
        }
        switch (ReadWorkbookStream(file, stream, why)) {
        case CompoundRead::Ok:
            break;
        case CompoundRead::NotCompound:
            message = prefix(path) + "it is not an .xls workbook.";
            return -1;
        case CompoundRead::NoWorkbook:
            message = prefix(path) + "it holds no workbook.";
            return -1;
        case CompoundRead::TooLarge:
        case CompoundRead::Damaged:
            message = prefix(path) + "it is damaged: " + why + ".";
            return -1;
        }
    }
    BiffLayout layout;
    switch (ScanBiffStream(stream, index, layout, why)) {
    case BiffScan::Ok:
        break;
    case BiffScan::Protected:
        message = prefix(path) + why + ".";
        return -1;
    case BiffScan::TooManyCells:
        message = prefix(path) + "there is not enough memory to read it: " + why + ".";
        return -1;
    case BiffScan::Damaged:
        message = prefix(path) + "it is damaged: " + why + ".";
        return -1;
    }
    if (index >= layout.sheets) {
        message =
            prefix(path) + (layout.sheets == 0 ? std::string("it holds no worksheet.")
                                               : "it has no worksheet " + std::to_string(index + 1) + ".");
        return -1;
    }

    // The library reads by file name: a file in memory, named through /proc, that the child
    // inherits.
    Descriptor memory{memfd_create("workbook", MFD_CLOEXEC)};
    const std::string container = CompoundFileWithWorkbook(stream);
    if (memory.fd < 0 || !WriteAll(memory.fd, container.data(), container.size())) {
        message = prefix(path) + "there is not enough memory to read it.";
        return -1;
    }
    const std::string name = "/proc/self/fd/" + std::to_string(memory.fd);
    const ChildRun run =
        RunInChild([&](int fd) { return readInChild(fd, name, index, layout.cells); }, limits);
    if (run.end != ChildRun::End::Exited || run.exitCode != 0) {
        message = prefix(path) + childEnd(run, limits);
        return -1;
    }
    if (sheetFromReport(run.output, sheet, why) != 0) {
        message = prefix(path) + why;
        return -1;
    }
    return 0;
}

} // namespace workbook
