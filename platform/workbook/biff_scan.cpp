#include "platform/workbook/biff_scan.h"

#include <algorithm>

namespace workbook {

namespace {

enum RecordType : std::uint16_t {
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kCodePage = 0x0042,
    kSheet = 0x0085,
    kMulRk = 0x00BD,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kDimension = 0x0200,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

constexpr std::size_t kMaxRecord = 8224;      // the library's record buffer
constexpr std::size_t kMaxCellFormats = 8192; // the library's table of cell formats
constexpr std::uint32_t kMaxSharedStrings = 1u << 20;
constexpr unsigned kMaxColumn = 255; // IV, the widest ".xls" sheet

std::uint16_t u16(std::string_view s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      static_cast<unsigned char>(s[at + 1]) << 8);
}

std::uint32_t u32(std::string_view s, std::size_t at) {
    return static_cast<std::uint32_t>(u16(s, at)) | static_cast<std::uint32_t>(u16(s, at + 2)) << 16;
}

std::string hex(std::uint16_t v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s = "0x";
    for (int shift = 12; shift >= 0; shift -= 4)
        s += digits[(v >> shift) & 0xF];
    return s;
}

struct Sheet {
    std::uint32_t offset = 0; // of its BOF record in the stream
    bool declared = false;    // a DIMENSION record set its size
    std::uint64_t rows = 0, columns = 0;
    // Without DIMENSION the library sizes the sheet by the first cell of each record.
    std::uint32_t lastRow = 0;
    std::uint16_t lastColumn = 0, lastColumnOfAll = 0;
};

// The header of a BIFF8 text: option flags, then the run count and the extension size when
// the flags announce them.
struct TextHeader {
    std::size_t bytes = 0;      // of the header
    bool wide = false;          // two bytes a character
    std::uint32_t trailing = 0; // formatting runs and extension after the characters
};

class Scanner {
public:
    Scanner(std::string_view stream, std::size_t wanted, BiffLayout& layout, std::string& why)
        : stream_(stream), wanted_(wanted), layout_(layout), why_(why) {}

    BiffScan run() {
        layout_ = BiffLayout{};
        layout_.cellAllowance = kFreeLaidOutCells + kLaidOutCellsPerByte * stream_.size();
        std::size_t at = 0;
        while (at + 4 <= stream_.size()) {
            const std::uint16_t type = u16(stream_, at);
            const std::uint16_t size = u16(stream_, at + 2);
            if (type == 0 && size == 0) {
                // The library takes this for the end of the stream; it ends nothing but the
                // records of the last sheet.
                if (bof_ != 0)
                    return damaged("the workbook stream stops inside the records of a sheet");
                break;
            }
            if (size > kMaxRecord)
                return damaged("record " + hex(type) + " at byte " + std::to_string(at) + " is " +
                               std::to_string(size) + " bytes long, more than 8224");
            if (at + 4 + size > stream_.size())
                return damaged("the workbook stream ends inside record " + hex(type));
            record_ = stream_.substr(at + 4, size);
            type_ = type;
            const BiffScan r = record(static_cast<std::uint32_t>(at));
            if (r != BiffScan::Ok)
                return r;
            at += 4 + size;
        }
        return finish();
    }

private:
    BiffScan damaged(std::string why) {
        why_ = std::move(why);
        return BiffScan::Damaged;
    }

    // The record is at least `bytes` long; otherwise the library would read past it.
    bool holds(std::size_t bytes) const { return record_.size() >= bytes; }
    BiffScan shortRecord() { return damaged("record " + hex(type_) + " is too short for its content"); }

    bool textHeader(std::size_t at, TextHeader& h) const {
        if (at >= record_.size())
            return false;
        const auto flags = static_cast<unsigned char>(record_[at]);
        std::size_t p = at + 1;
        std::uint32_t runs = 0, extension = 0;
        if (flags & 0x08) {
            if (p + 2 > record_.size())
                return false;
            runs = u16(record_, p);
            p += 2;
        }
        if (flags & 0x04) {
            if (p + 4 > record_.size())
                return false;
            extension = u32(record_, p);
            p += 4;
        }
        h.bytes = p - at;
        h.wide = flags & 0x01;
        h.trailing = extension + runs * 4; // as the library adds them, in 32 bits
        return true;
    }

    // A text of `chars` characters whose header starts at `at` lies inside the record.
    BiffScan text(std::size_t at, std::uint16_t chars) {
        TextHeader h;
        if (!textHeader(at, h))
            return shortRecord();
        if (chars == 0)
            return damaged("record " + hex(type_) + " holds an empty text");
        if (at + h.bytes + (h.wide ? 2u : 1u) * chars > record_.size())
            return damaged("a text of record " + hex(type_) + " runs past the record");
        return BiffScan::Ok;
    }

    BiffScan record(std::uint32_t offset) {
        if (type_ == kContinue)
            return previous_ == kSst ? sharedStrings(false) : BiffScan::Ok;
        previous_ = type_;
        if (bof_ != 1) {
            if (type_ != kBof || !holds(4))
                return damaged(bof_ < 0 ? "the workbook stream does not start with a BOF record"
                                        : "record " + hex(type_) + " stands outside every sheet's records");
            if (bof_ < 0) {
                const std::uint16_t version = u16(record_, 0);
                if (version != 0x0500 && version != 0x0600)
                    return damaged("its records are of an unknown version " + hex(version));
                biff8_ = version == 0x0600;
            } else {
                active_ = -1; // the sheet whose BOF stands here, the first one listed
                for (std::size_t i = 0; i < sheets_.size() && active_ < 0; ++i)
                    if (sheets_[i].offset == offset)
                        active_ = static_cast<long>(i);
            }
            bof_ = 1;
            return BiffScan::Ok;
        }
        switch (type_) {
        case kEof:
            bof_ = 0;
            return BiffScan::Ok;
        case kSst: {
            const bool first = !sstStarted_;
            sstStarted_ = true;
            return sharedStrings(first);
        }
        case kFilePass:
            why_ = "it is protected by a password";
            return BiffScan::Protected;
        case kCodePage:
        case kDateMode:
            return holds(2) ? BiffScan::Ok : shortRecord();
        case kSheet:
            return sheet();
        case kDimension:
            return dimension();
        case kFormat:
            if (!biff8_)
                return holds(4) && 3u + static_cast<unsigned char>(record_[3]) <= record_.size()
                           ? BiffScan::Ok
                           : shortRecord();
            return holds(4) ? text(4, u16(record_, 2)) : shortRecord();
        case kXf:
            if (!holds(4))
                return shortRecord();
            return ++cellFormats_ > kMaxCellFormats ? damaged("it holds more than 8192 cell formats")
                                                    : BiffScan::Ok;
        case kNumber:
            return holds(14) ? cell(u16(record_, 0), u16(record_, 2), true) : shortRecord();
        case kBoolErr:
            return holds(7) ? cell(u16(record_, 0), u16(record_, 2), true) : shortRecord();
        case kRk:
            return holds(10) ? cell(u16(record_, 0), u16(record_, 2), true) : shortRecord();
        case kLabelSst:
            if (!biff8_)
                return BiffScan::Ok; // not read from BIFF5 workbooks
            return holds(10) ? cell(u16(record_, 0), u16(record_, 2), true) : shortRecord();
        case kMulRk:
            return mulRk();
        case kLabel:
            return label();
        default:
            return BiffScan::Ok;
        }
    }

    BiffScan sheet() {
        if (!holds(biff8_ ? 8 : 7))
            return shortRecord();
        const auto chars = static_cast<unsigned char>(record_[6]);
        if (chars == 0)
            return damaged("a sheet has an empty name");
        const std::size_t bytes = !biff8_ ? 7u + chars : 8u + (record_[7] != 0 ? 2u : 1u) * chars;
        if (bytes > record_.size())
            return damaged("a sheet name runs past its record");
        sheets_.push_back(Sheet{u32(record_, 0)});
        return BiffScan::Ok;
    }

    BiffScan dimension() {
        if (!holds(biff8_ ? 12 : 8))
            return shortRecord();
        if (active_ < 0)
            return BiffScan::Ok;
        Sheet& s = sheets_[static_cast<std::size_t>(active_)];
        s.rows = biff8_ ? u32(record_, 4) : u16(record_, 2);
        s.columns = biff8_ ? u16(record_, 10) : u16(record_, 6);
        s.declared = true;
        return layOut(s.rows, s.columns,
                      static_cast<std::size_t>(active_)); // each DIMENSION lays it out anew
    }

    // `rows` x `columns` more cells laid out by the library for worksheet `sheet` (0-based).
    BiffScan layOut(std::uint64_t rows, std::uint64_t columns, std::size_t sheet) {
        layout_.laidOutCells += rows * columns;
        if (layout_.laidOutCells <= layout_.cellAllowance)
            return BiffScan::Ok;
        why_ = "its worksheets declare " + std::to_string(layout_.laidOutCells) + " cells (worksheet " +
               std::to_string(sheet + 1) + ": " + std::to_string(rows) + " rows x " +
               std::to_string(columns) + " columns), more than its workbook stream of " +
               std::to_string(stream_.size()) +
               " bytes can hold (one whole sheet of 65536 x 256 cells, and " +
               std::to_string(kLaidOutCellsPerByte) + " cells a byte beyond it)";
        return BiffScan::TooManyCells;
    }

    BiffScan label() {
        if (!holds(8))
            return shortRecord();
        const std::uint16_t chars = u16(record_, 6);
        if (!biff8_) {
            if (8u + chars > record_.size())
                return damaged("a text of record " + hex(type_) + " runs past the record");
        } else if (const BiffScan r = text(8, chars); r != BiffScan::Ok) {
            return r;
        }
        return cell(u16(record_, 0), u16(record_, 2), true);
    }

    BiffScan mulRk() {
        if (!holds(4))
            return shortRecord();
        const std::uint16_t row = u16(record_, 0), first = u16(record_, 2);
        std::size_t column = first;
        for (std::size_t off = 4; off + 6 < record_.size(); off += 6, ++column)
            if (const BiffScan r = cell(row, column, column == first); r != BiffScan::Ok)
                return r;
        return BiffScan::Ok;
    }

    BiffScan cell(std::uint32_t row, std::size_t column, bool sizesSheet) {
        if (column > kMaxColumn)
            return damaged("a cell (row " + std::to_string(row + 1) + ", column " +
                           std::to_string(column + 1) + ") lies beyond column IV");
        if (active_ < 0)
            return damaged("a cell (row " + std::to_string(row + 1) + ") stands outside every worksheet");
        Sheet& s = sheets_[static_cast<std::size_t>(active_)];
        const auto col = static_cast<std::uint16_t>(column);
        if (!s.declared) {
            if (sizesSheet) {
                s.lastRow = std::max(s.lastRow, row);
                s.lastColumn = std::max(s.lastColumn, col);
            }
            s.lastColumnOfAll = std::max(s.lastColumnOfAll, col);
        } else if (row >= s.rows || col >= s.columns) {
            return damaged("a cell (row " + std::to_string(row + 1) + ", column " +
                           std::to_string(column + 1) + ") lies outside the size its worksheet declares");
        }
        if (static_cast<std::size_t>(active_) == wanted_)
            layout_.cells.push_back({row, col});
        return BiffScan::Ok;
    }

    // The first characters (up to 24) of the text whose characters start at `at`, as UTF-8, and
    // "..." when it goes on: to name a text in a message.
    std::string textStart(std::size_t at, bool wide, std::uint32_t available) const {
        std::string out;
        const std::uint32_t shown = std::min<std::uint32_t>(available, 24);
        for (std::uint32_t i = 0; i < shown; ++i) {
            const unsigned c = wide ? u16(record_, at + 2 * i) : static_cast<unsigned char>(record_[at + i]);
            if (c < 0x20 || (c >= 0xD800 && c < 0xE000))
                out += '?';
            else if (c < 0x80)
                out += static_cast<char>(c);
            else if (c < 0x800)
                out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
            else
                out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (c & 0x3F))};
        }
        return shown < available || available < pendingChars_ ? out + "..." : out;
    }

    // The shared-string table as the library reads it: a text cut at the end of a record goes on
    // in the next CONTINUE record (after one flags byte); formatting runs and extensions are
    // skipped, across records too. Every byte it would read must lie inside the record.
    BiffScan sharedStrings(bool first) {
        const std::size_t n = record_.size();
        std::uint64_t p = 0;
        if (first) {
            if (!holds(8))
                return shortRecord();
            count_ = u32(record_, 4);
            if (count_ > kMaxSharedStrings)
                return damaged("its shared-string table declares " + std::to_string(count_) +
                               " texts, more than 1048576");
            p = 8;
        } else if (pendingChars_ > 0) {
            if (n < 1)
                return shortRecord();
            const bool wide = record_[0] & 0x01;
            const std::uint64_t rest =
                (wide ? 2u : 1u) * static_cast<std::uint64_t>(pendingChars_ - pendingDone_);
            if (1 + rest > n) {
                // The library takes a text over two records at most (about 16 400 one-byte
                // characters or 8 200 two-byte ones); past that it reads outside its buffer.
                why_ = "it holds a text of " + std::to_string(pendingChars_) + " characters (shared text " +
                       std::to_string(index_ + 1) + ", \"" + pendingStart_ +
                       "\"), longer than the reading library takes: at most two records of the "
                       "file, about 16400 characters (8200 outside Latin-1)";
                return BiffScan::TextTooLong;
            }
            p = 1 + rest + pendingTrailing_;
            pendingTrailing_ = p >= n ? static_cast<std::uint32_t>(p - n) : 0;
            skip_ = 0;
            pendingChars_ = pendingDone_ = 0;
            ++index_;
        }
        for (; index_ < count_; ++index_) {
            // The library compares the offset in 32 bits: past 4 GiB it reads on.
            if (static_cast<std::uint32_t>(p) >= n)
                return BiffScan::Ok;
            p += skip_;
            if (p + 2 > n)
                return damaged("the shared-string table runs past its record");
            const std::uint16_t chars = u16(record_, static_cast<std::size_t>(p));
            p += 2;
            TextHeader h;
            if (!textHeader(static_cast<std::size_t>(p), h))
                return damaged("the shared-string table runs past its record");
            p += h.bytes;
            pendingTrailing_ = h.trailing;
            skip_ = 0;
            const std::uint64_t need = (h.wide ? 2u : 1u) * static_cast<std::uint64_t>(chars);
            if (need > n - p) { // the text goes on in the next CONTINUE record
                pendingChars_ = chars;
                pendingDone_ = static_cast<std::uint32_t>(h.wide ? (n - p) / 2 : n - p);
                pendingStart_ = textStart(static_cast<std::size_t>(p), h.wide, pendingDone_);
                return BiffScan::Ok;
            }
            if (chars == 0)
                return damaged("the shared-string table holds an empty text");
            p += need + pendingTrailing_;
            skip_ = p >= n ? static_cast<std::uint32_t>(p - n) : 0;
            pendingTrailing_ = 0;
        }
        return BiffScan::Ok;
    }

    BiffScan finish() {
        if (bof_ == 1)
            return damaged("the workbook stream ends before its last EOF record");
        // A sheet without DIMENSION takes the size of its furthest cells (by the first cell of
        // each record; one further right ends the reading). The library then lays out the
        // sheet read last with its size at that point: either may be the larger.
        for (Sheet& s : sheets_)
            if (!s.declared && s.lastColumnOfAll > s.lastColumn)
                return damaged("a run of cells lies outside the size its worksheet takes");
        // The size a sheet takes: rows and columns.
        const auto sizeOf = [](const Sheet& s) {
            return s.declared ? std::pair(s.rows, s.columns)
                              : std::pair(std::uint64_t(s.lastRow) + 1, std::uint64_t(s.lastColumn) + 1);
        };
        for (std::size_t i = 0; i < sheets_.size(); ++i) {
            const Sheet& s = sheets_[i];
            if (s.declared)
                continue;
            if (active_ < 0)
                return damaged("a worksheet without a declared size is not the last one read");
            auto size = sizeOf(s);
            const auto last = sizeOf(sheets_[static_cast<std::size_t>(active_)]);
            if (last.first * last.second > size.first * size.second)
                size = last;
            if (const BiffScan r = layOut(size.first, size.second, i); r != BiffScan::Ok)
                return r;
        }
        layout_.sheets = sheets_.size();
        std::sort(layout_.cells.begin(), layout_.cells.end());
        layout_.cells.erase(std::unique(layout_.cells.begin(), layout_.cells.end()), layout_.cells.end());
        return BiffScan::Ok;
    }

    std::string_view stream_;
    std::size_t wanted_;
    BiffLayout& layout_;
    std::string& why_;

    std::string_view record_;
    std::uint16_t type_ = 0, previous_ = 0;
    int bof_ = -1; // -1 before the first BOF, 1 inside a sheet's records, 0 between them
    bool biff8_ = true;
    std::vector<Sheet> sheets_;
    long active_ = -1;
    std::size_t cellFormats_ = 0;

    // Shared-string table state, kept across its CONTINUE records.
    bool sstStarted_ = false;
    std::uint32_t count_ = 0, index_ = 0;
    std::uint32_t pendingChars_ = 0, pendingDone_ = 0; // a text cut at the end of a record
    std::uint32_t pendingTrailing_ = 0;                // runs and extension of the current text still to skip
    std::uint32_t skip_ = 0;                           // bytes to skip before the next text
    std::string pendingStart_;                         // the first characters of a text cut short
};

} // namespace

BiffScan ScanBiffStream(std::string_view stream, std::size_t wantedSheet, BiffLayout& layout,
                        std::string& why) {
    return Scanner(stream, wantedSheet, layout, why).run();
}

} // namespace workbook
