#include "platform/workbook/xls_reader.h"

#include "platform/process/helper_program.h"
#include "platform/workbook/biff_scan.h"
#include "platform/workbook/compound_file.h"
#include "platform/workbook/xls_report.h"

#include <freexl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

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

// The exit status of the reading program when memory ran out (std::bad_alloc).
constexpr int kOutOfMemory = 120;

// The report can be no longer than this many bytes a byte of workbook stream, and a mebibyte:
// a cell's entry takes at most 30 bytes (a date's text from a 6-byte slot of a MULRK record,
// the densest), and a text crosses once however many cells name it.
constexpr std::size_t kReportBytesPerStreamByte = 16;
constexpr std::size_t kReportFloorBytes = std::size_t(1) << 20;

// What the cells' texts together may take: 64 bytes a byte of the file, and at least 256 MiB.
constexpr std::size_t kCellTextBytesPerFileByte = 64;
constexpr std::size_t kCellTextFloorBytes = std::size_t(256) << 20;

constexpr const char* kXlsReadProgram = "vantorix-xls-read";

// The reading program: beside the program, or where the build put it for the tests.
std::mutex readingProgramMutex;
std::optional<std::string> readingProgramOverride;

std::string xlsReadProgram() {
    {
        std::lock_guard lock(readingProgramMutex);
        if (readingProgramOverride)
            return *readingProgramOverride;
    }
#if defined(VANTORIX_XLS_READ_PROGRAM) && defined(VANTORIX_BUILD_FOLDER)
    return launch::helperProgram(kXlsReadProgram, VANTORIX_XLS_READ_PROGRAM, VANTORIX_BUILD_FOLDER);
#else
    return launch::helperProgram(kXlsReadProgram);
#endif
}

// A reading program that ends or answers in a way ours never does is not ours, or is broken:
// that program is named, not the workbook.
std::string readerFailed(const std::string& what) {
    return "the program that reads .xls workbooks (" + std::string(kXlsReadProgram) + ") failed: " + what;
}

std::string notANumber(double v) {
    return std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf";
}

// The reading program's report (xls_report.h), taken into the sheet piece by piece as it
// arrives; what it holds is counted against the read's budget.
class ReportReader {
public:
    // `boundOfStream`: the report's limit is the most the checked stream's cells can give.
    ReportReader(std::size_t reportLimit, bool boundOfStream, std::size_t textLimit)
        : reportLimit_(reportLimit), boundOfStream_(boundOfStream), textLimit_(textLimit) {}

    // Takes the next piece; false once the report is refused (why() says why).
    bool take(std::string_view piece) {
        received_ += piece.size();
        // The stream was checked before the program started: the cells it declares cannot pass
        // the bound its size sets, so a report past that is the reading program's fault, not
        // the workbook's. A lower bound of the caller's own is the workbook's to meet.
        if (received_ > reportLimit_)
            return refuse(boundOfStream_ ? readerFailed("it wrote more than " + std::to_string(reportLimit_) +
                                                        " bytes, more than the cells of this workbook can "
                                                        "fill, and was stopped.")
                                         : "its cells hold more than " + std::to_string(reportLimit_) +
                                               " bytes of values and texts, more than a workbook of its size "
                                               "can hold.");
        pending_.append(piece);
        while (!done_ && !failed_) {
            const std::size_t before = at_;
            if (!entry()) {
                at_ = before; // the entry is not all here yet
                break;
            }
        }
        pending_.erase(0, at_);
        at_ = 0;
        return !failed_;
    }

    // After the last piece: 0 with the sheet, or -1 with the reason.
    int finish(Sheet& sheet, std::string& why) {
        if (!failed_ && !done_)
            refuse(readerFailed(started_ ? "its result is cut short." : "it ended without a result."));
        if (failed_) {
            why = why_;
            return -1;
        }
        sheet = std::move(sheet_);
        return 0;
    }
    const std::string& why() const { return why_; }

private:
    bool refuse(std::string why) {
        if (!failed_)
            why_ = std::move(why);
        failed_ = true;
        return false;
    }

    template <class T> bool get(T& v) {
        if (pending_.size() - at_ < sizeof v)
            return false;
        std::memcpy(&v, pending_.data() + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    bool text(std::string& s) {
        std::uint32_t n = 0;
        if (!get(n) || pending_.size() - at_ < n)
            return false;
        s.assign(pending_, at_, n);
        at_ += n;
        return true;
    }

    // One entry of the report, when it is all here; false otherwise (or when it was refused).
    bool entry() {
        if (!started_) {
            std::int32_t status = 0;
            if (!get(status))
                return false;
            started_ = true;
            // FreeXL's statuses are 0 and small negative numbers.
            if (status > FREEXL_OK || status < -256)
                return refuse(readerFailed("its result does not start as the reading program's does."));
            if (status != FREEXL_OK)
                return refuse(reasonOf(status));
            named_ = false;
            return true;
        }
        if (!named_) {
            if (!text(sheet_.name))
                return false;
            named_ = true;
            return true;
        }
        unsigned char tag = kXlsEnd;
        if (!get(tag))
            return false;
        if (tag == kXlsEnd) {
            done_ = true;
            return true;
        }
        if (tag == kXlsFailed) {
            std::int32_t status = 0;
            return get(status) && refuse("worksheet \"" + sheet_.name + "\": " + reasonOf(status));
        }
        std::uint32_t row = 0;
        std::uint16_t column = 0;
        if (!get(row) || !get(column))
            return false;
        const bool newRow = sheet_.rows.find(row + 1) == sheet_.rows.end();
        switch (tag) {
        case kXlsNumber: {
            double v = 0;
            if (!get(v))
                return false;
            if (!std::isfinite(v))
                return refuse("worksheet \"" + sheet_.name + "\": Cell " + ColumnLetters(column) +
                              std::to_string(row + 1) + " holds \"" + notANumber(v) +
                              "\", which is not a number.");
            Cell& c = sheet_.put(row + 1, column);
            c.kind = Cell::Kind::Number;
            c.number = v;
            break;
        }
        case kXlsText: {
            std::string t;
            if (!text(t))
                return false;
            if (!keep(t.size()))
                return false;
            texts_.push_back(std::make_shared<const std::string>(std::move(t)));
            Cell& c = sheet_.put(row + 1, column);
            c.kind = Cell::Kind::Text;
            c.setText(texts_.back());
            break;
        }
        case kXlsSameText: {
            std::uint32_t n = 0;
            if (!get(n))
                return false;
            if (n >= texts_.size())
                return refuse(readerFailed("its result names a text it did not give."));
            if (!keep(sizeof(SheetCell)))
                return false;
            Cell& c = sheet_.put(row + 1, column);
            c.kind = Cell::Kind::Text;
            c.setText(texts_[n]);
            break;
        }
        default:
            return refuse(readerFailed("its result holds an unknown entry."));
        }
        (void)newRow;
        return true;
    }

    // Counts what a text cell adds: a new text once, and for a cell naming a text given before
    // only its place in the row, since it shares that text. False, refused, past the bound.
    bool keep(std::size_t bytes) {
        kept_ += bytes;
        return kept_ <= textLimit_ || refuse("its cells' texts would take more than " +
                                             std::to_string(textLimit_ >> 20) + " MiB of memory.");
    }

    std::size_t reportLimit_;
    bool boundOfStream_;
    std::size_t textLimit_; // the cells' texts together
    std::size_t kept_ = 0;
    std::size_t received_ = 0;
    std::string pending_; // received and not yet taken in
    std::size_t at_ = 0;
    bool started_ = false, named_ = true, done_ = false, failed_ = false;
    std::string why_;
    Sheet sheet_;
    std::vector<SharedText> texts_; // by their number in the report
};

std::string childEnd(const ChildRun& run, const ChildLimits& limits) {
    switch (run.end) {
    case ChildRun::End::Signalled:
        return "it is damaged (reading it ended with signal " + std::to_string(run.signal) + ").";
    case ChildRun::End::TimedOut:
        return "reading it timed out after " + std::to_string((limits.timeoutMs + 999) / 1000) + " s.";
    case ChildRun::End::OverCpuTime:
        return "reading it took more than " + std::to_string(limits.cpuSeconds) + " s of processor time.";
    case ChildRun::End::TooMuchOutput:
        return "its cells hold more than " + std::to_string(limits.outputBytes >> 20) + " MiB of text.";
    case ChildRun::End::Refused:
        return {}; // the report reader says why
    case ChildRun::End::NotStarted:
        return "the program that reads .xls workbooks (" + std::string(kXlsReadProgram) +
               ") could not be started.";
    case ChildRun::End::Exited:
        break;
    }
    return run.exitCode == kOutOfMemory
               ? "there is not enough memory to read it."
               : readerFailed("it ended with status " + std::to_string(run.exitCode) + ".");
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
    std::size_t fileBytes = 0;
    {
        std::string file;
        if (readFile(path, file, why) != 0) {
            message = prefix(path) + why;
            return -1;
        }
        fileBytes = file.size();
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
    case BiffScan::TextTooLong:
        message = prefix(path) + why + ".";
        return -1;
    case BiffScan::TooManyCells:
        message = prefix(path) + "it declares more cells than it can hold: " + why + ".";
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

    // The reading program takes the checked stream on its standard input, from a file in memory.
    Descriptor memory{memfd_create("workbook-stream", MFD_CLOEXEC)};
    if (memory.fd < 0 || !WriteAll(memory.fd, stream.data(), stream.size())) {
        message = prefix(path) + "there is not enough memory to read it.";
        return -1;
    }
    const std::size_t streamBytes = stream.size();
    std::string().swap(stream);
    const std::size_t streamBound = kReportFloorBytes + kReportBytesPerStreamByte * streamBytes;
    ReportReader report(std::min(limits.outputBytes, streamBound), streamBound <= limits.outputBytes,
                        std::max(kCellTextFloorBytes, kCellTextBytesPerFileByte * fileBytes));
    ChildLimits unbounded = limits; // the report bounds itself as it arrives
    unbounded.outputBytes = SIZE_MAX;
    const ChildRun run =
        RunChildProgram(xlsReadProgram(),
                        {std::to_string(index), std::to_string(limits.memoryBytes),
                         std::to_string(limits.cpuSeconds > 0 ? limits.cpuSeconds : limits.timeoutMs / 1000 + 5),
                         std::to_string(getpid())},
                        memory.fd, unbounded, [&](std::string_view piece) { return report.take(piece); });
    if (run.end == ChildRun::End::Refused) {
        message = prefix(path) + report.why();
        return -1;
    }
    if (run.end != ChildRun::End::Exited || run.exitCode != 0) {
        message = prefix(path) + childEnd(run, limits);
        return -1;
    }
    if (report.finish(sheet, why) != 0) {
        message = prefix(path) + why;
        return -1;
    }
    return 0;
}

void SetXlsReadingProgram(std::optional<std::string> program) {
    std::lock_guard lock(readingProgramMutex);
    readingProgramOverride = std::move(program);
}

} // namespace workbook
