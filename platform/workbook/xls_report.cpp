#include "platform/workbook/xls_report.h"

#include "platform/workbook/biff_scan.h"
#include "platform/workbook/child_process.h"
#include "platform/workbook/compound_file.h"

#include <freexl.h>

#include <cstring>
#include <deque>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace workbook {

namespace {

// The report, written as it goes in pieces of 64 kB.
class Report {
public:
    explicit Report(int fd) : fd_(fd) {}
    ~Report() { flush(); }
    template <class T> void put(T v) {
        bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
        if (bytes_.size() > (1 << 16))
            flush();
    }
    void text(std::string_view s) {
        put(static_cast<std::uint32_t>(s.size()));
        bytes_.append(s);
        if (bytes_.size() > (1 << 16))
            flush();
    }
    void flush() {
        WriteAll(fd_, bytes_.data(), bytes_.size());
        bytes_.clear();
    }

private:
    int fd_;
    std::string bytes_;
};

// The texts given so far, by the library's pointer (every cell that names one shared string gets
// the same one) and, for texts that are not shared strings, by content.
class TextNumbers {
public:
    // The number of `text` when it was given before; else it is numbered now and `fresh` set.
    std::uint32_t of(const char* text, bool& fresh) {
        const std::string_view t(text);
        if (const auto p = byPointer_.find(text); p != byPointer_.end() && given_[p->second] == t) {
            fresh = false;
            return p->second;
        }
        if (const auto c = byContent_.find(t); c != byContent_.end()) {
            byPointer_[text] = c->second;
            fresh = false;
            return c->second;
        }
        const auto n = static_cast<std::uint32_t>(given_.size());
        given_.emplace_back(t);
        byPointer_[text] = n;
        byContent_.emplace(given_.back(), n);
        fresh = true;
        return n;
    }

private:
    // Copies of the texts given: the library's pointer is only a hint, checked against them.
    std::deque<std::string> given_;
    std::unordered_map<const char*, std::uint32_t> byPointer_;
    std::unordered_map<std::string_view, std::uint32_t> byContent_;
};

struct Workbook {
    const void* handle = nullptr;
    ~Workbook() {
        if (handle)
            freexl_close(handle);
    }
};

} // namespace

int WriteXlsReport(std::string stream, std::size_t index, int fd) {
    std::vector<BiffCell> cells;
    int memory = -1;
    {
        BiffLayout layout;
        std::string why;
        if (ScanBiffStream(stream, index, layout, why) != BiffScan::Ok)
            return 2;
        cells = std::move(layout.cells);
        // The library reads by file name: a file in memory, named through /proc.
        memory = memfd_create("workbook", MFD_CLOEXEC);
        const std::string container = CompoundFileWithWorkbook(stream);
        std::string().swap(stream);
        if (memory < 0 || !WriteAll(memory, container.data(), container.size()))
            throw std::bad_alloc();
    }
    const std::string file = "/proc/self/fd/" + std::to_string(memory);

    Report out(fd);
    Workbook xls;
    int status = freexl_open(file.c_str(), &xls.handle);
    if (status == FREEXL_OK && !xls.handle)
        status = FREEXL_CRAFTED_FILE; // a failure whose status the library lost
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    const auto sheet = static_cast<unsigned short>(index);
    if (status == FREEXL_OK && (status = freexl_select_active_worksheet(xls.handle, sheet)) == FREEXL_OK &&
        (status = freexl_get_worksheet_name(xls.handle, sheet, &name)) == FREEXL_OK)
        status = freexl_worksheet_dimensions(xls.handle, &rows, &columns);
    out.put(static_cast<std::int32_t>(status));
    if (status != FREEXL_OK)
        return 0;
    out.text(name ? name : "");
    TextNumbers texts;
    for (const BiffCell& c : cells) {
        if (c.row >= rows || c.column >= columns)
            continue; // written before the sheet's DIMENSION record: the library keeps none of those
        FreeXL_CellValue v;
        if ((status = freexl_get_cell_value(xls.handle, c.row, c.column, &v)) != FREEXL_OK) {
            out.put(kXlsFailed);
            out.put(static_cast<std::int32_t>(status));
            return 0;
        }
        switch (v.type) {
        case FREEXL_CELL_INT:
        case FREEXL_CELL_DOUBLE:
            out.put(kXlsNumber);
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
                bool fresh = false;
                const std::uint32_t n = texts.of(v.value.text_value, fresh);
                out.put(fresh ? kXlsText : kXlsSameText);
                out.put(c.row);
                out.put(c.column);
                if (fresh)
                    out.text(v.value.text_value);
                else
                    out.put(n);
            }
            break;
        default: // FREEXL_CELL_NULL: nothing written there
            break;
        }
    }
    out.put(kXlsEnd);
    return 0;
}

} // namespace workbook
