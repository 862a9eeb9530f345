/*
 * Rewrites the number cells of an .xlsx archive whose 16-significant-digit text would not read
 * back to the same double, so they carry exact texts instead. NumberTextNotes appends one note per
 * cell to a private temporary file, in strictly increasing sheet, row and column order, and keeps
 * each sheet's byte range in that file. Once finish() has succeeded, SetNumberTexts copies the
 * archive entry by entry. Entries without notes pass through still compressed. Each noted
 * worksheet is inflated and streamed through SheetEdit, which reads that sheet's notes back with a
 * NoteCursor and replaces either a cell's <v> text or the whole cell.
 */
#include "platform/workbook/xlsx_number_text.h"

#include "platform/workbook/worksheet.h"
#include "platform/workbook/xlsx_part_check.h"

#include <unzip.h>
#include <zip.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace workbook {

namespace {

// A note in the file: its cell, whether it is a whole cell, its text's length, then the text.
struct NoteHead {
    std::uint64_t sheet;
    std::uint64_t row;
    std::int32_t column;
    std::uint32_t size;
    std::uint8_t wholeCell;
};
// 25 bytes, without the struct's padding, so the head is copied field by field; add writes the
// same layout in the machine's byte order.
constexpr std::size_t kNoteHead = 8 + 8 + 4 + 4 + 1;

// A sheet's notes read back one at a time, in the order they were written.
class NoteCursor {
public:
    // Reads only the range [begin, end) of the notes file. With an empty range it neither seeks
    // nor reads, and current() is null at once; otherwise the first note is already read when
    // construction ends.
    NoteCursor(std::FILE* file, std::uint64_t begin, std::uint64_t end) : file_(file), left_(end - begin) {
        failed_ = left_ > 0 && ::fseeko(file_, static_cast<off_t>(begin), SEEK_SET) != 0;
        advance();
    }

    const NumberText* current() const { return done_ ? nullptr : &note_; }
    void skipRest() { done_ = true; }
    bool failed() const { return failed_; }

    // A range that ends mid-head or mid-text sets failed(), which rewrite checks once the sheet is
    // done. Each note overwrites the one before in place, so a pointer from current() is good only
    // until the next call.
    void advance() {
        if (failed_ || left_ == 0) {
            done_ = true;
            return;
        }
        unsigned char head[kNoteHead];
        NoteHead h{};
        if (left_ < kNoteHead || std::fread(head, 1, kNoteHead, file_) != kNoteHead) {
            failed_ = done_ = true;
            return;
        }
        std::memcpy(&h.sheet, head, 8);
        std::memcpy(&h.row, head + 8, 8);
        std::memcpy(&h.column, head + 16, 4);
        std::memcpy(&h.size, head + 20, 4);
        h.wholeCell = head[24];
        left_ -= kNoteHead;
        note_.sheet = h.sheet;
        note_.row = h.row;
        note_.column = h.column;
        note_.wholeCell = h.wholeCell != 0;
        note_.text.resize(h.size);
        if (left_ < h.size || (h.size > 0 && std::fread(note_.text.data(), 1, h.size, file_) != h.size)) {
            failed_ = done_ = true;
            return;
        }
        left_ -= h.size;
    }

private:
    std::FILE* file_;
    std::uint64_t left_;
    NumberText note_;
    bool done_ = false;
    bool failed_ = false;
};

// Sets the listed cells' <v> texts in a worksheet's XML as it streams through: the library
// writes each number cell as <c r="REF"[ s="N"]><v>TEXT</v></c>, rows in order, cells in column
// order within them.
class SheetEdit {
public:
    // Notes must arrive in the order their cells appear in the XML, since each search starts where
    // the last one stopped. A noted cell that is never found holds back every later note of the
    // sheet, and all of them are dropped at the last piece.
    SheetEdit(NoteCursor& notes, zipFile out) : notes_(notes), out_(out) {}

    bool feed(std::string_view piece, bool last) {
        pending_.append(piece);
        std::size_t pos = 0;
        while (const NumberText* next_ = notes_.current()) {
            // The closing quote keeps a reference from matching a longer one that starts the same
            // way, such as row 1 inside row 12.
            const std::string needle =
                "<c r=\"" + ColumnLetters(next_->column) + std::to_string(next_->row + 1) + "\"";
            const std::size_t at = pending_.find(needle, pos);
            const std::size_t close = at == std::string::npos ? at : pending_.find("</c>", at);
            if (close == std::string::npos) {
                if (last) { // not written after all
                    notes_.skipRest();
                    break;
                }
                // Keep what may be the start of the cell until more arrives.
                const std::size_t keep = at != std::string::npos
                                             ? pending_.size() - at
                                             : std::min(pending_.size() - pos, needle.size() - 1);
                if (!emit(std::string_view(pending_).substr(pos, pending_.size() - keep - pos)))
                    return false;
                pos = pending_.size() - keep;
                break;
            }
            const std::size_t tagEnd = pending_.find('>', at);
            const std::size_t v = pending_.find("<v>", at);
            const std::size_t vEnd = v < close ? pending_.find("</v>", v) : std::string::npos;
            // A cell written as text since is left alone.
            const bool text =
                std::string_view(pending_).substr(at, tagEnd - at).find(" t=\"") != std::string::npos;
            // A whole-cell note replaces everything from <c through </c>. Otherwise only the text
            // between <v> and </v> is replaced. A cell with a t= attribute, or with no <v>, passes
            // through unchanged, and its note is still consumed.
            if (next_->wholeCell) {
                if (!emit(std::string_view(pending_).substr(pos, at - pos)) || !emit(next_->text))
                    return false;
                pos = close + 4;
            } else if (!text && vEnd < close) {
                if (!emit(std::string_view(pending_).substr(pos, v + 3 - pos)) || !emit(next_->text))
                    return false;
                pos = vEnd;
            }
            notes_.advance();
        }
        // Once the notes run out, the rest passes through unsearched, and pending_ keeps only what
        // a later note may still need.
        if (!notes_.current() || last) {
            if (!emit(std::string_view(pending_).substr(pos)))
                return false;
            pos = pending_.size();
        }
        pending_.erase(0, pos);
        return true;
    }

private:
    bool emit(std::string_view s) {
        return s.empty() || zipWriteInFileInZip(out_, s.data(), static_cast<unsigned>(s.size())) == ZIP_OK;
    }

    NoteCursor& notes_;
    zipFile out_;
    std::string pending_;
};

// Copies an entry without inflating it: raw mode hands over the compressed bytes, and the source's
// CRC and uncompressed size close the new entry.
bool copyRaw(unzFile in, zipFile out, const char* name, const zip_fileinfo& zi, const unz_file_info64& info) {
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(in, &method, &level, 1) != UNZ_OK)
        return false;
    bool ok = zipOpenNewFileInZip2_64(out, name, &zi, nullptr, 0, nullptr, 0, nullptr, method, level, 1,
                                      info.uncompressed_size >= 0xFFFFFFFFu) == ZIP_OK;
    char buffer[1 << 16];
    int n = 0;
    while (ok && (n = unzReadCurrentFile(in, buffer, sizeof buffer)) > 0)
        ok = zipWriteInFileInZip(out, buffer, static_cast<unsigned>(n)) == ZIP_OK;
    ok = ok && n == 0 && zipCloseFileInZipRaw64(out, info.uncompressed_size, info.crc) == ZIP_OK;
    return unzCloseCurrentFile(in) == UNZ_OK && ok;
}

bool rewrite(unzFile in, zipFile out, const char* name, const zip_fileinfo& zi, const unz_file_info64& info,
             std::FILE* notes, const NumberTextNotes::Sheet& sheet) {
    if (unzOpenCurrentFile(in) != UNZ_OK)
        return false;
    // Zip64 must be chosen before the length is known, so the growth that add counted for this
    // sheet's notes is allowed for.
    const bool zip64 = info.uncompressed_size + sheet.added >= 0xFFFFFFFFu;
    bool ok = zipOpenNewFileInZip64(out, name, &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, zip64) == ZIP_OK;
    NoteCursor cursor(notes, sheet.begin, sheet.end);
    SheetEdit edit(cursor, out);
    char buffer[1 << 16];
    int n = 0;
    while (ok && (n = unzReadCurrentFile(in, buffer, sizeof buffer)) > 0)
        ok = edit.feed(std::string_view(buffer, static_cast<std::size_t>(n)), false);
    // The final feed, with last set, writes out the held bytes. A notes range that ended short
    // fails the whole entry.
    ok = ok && n == 0 && edit.feed({}, true) && !cursor.failed() && zipCloseFileInZip(out) == ZIP_OK;
    return unzCloseCurrentFile(in) == UNZ_OK && ok;
}

} // namespace

// Empty when the 16-digit text already reads back exactly, or for a non-finite value. For example,
// 0.1 prints as 0.1 and needs nothing. The sum 0.1 + 0.2 prints as 0.3, which reads back as a
// different double, so the shortest round-trip text 0.30000000000000004 is returned.
std::string ExactNumberText(double value) {
    if (!std::isfinite(value))
        return "";
    char written[64];
    std::snprintf(written, sizeof written, "%.16G", value); // as the library writes it
    if (std::strtod(written, nullptr) == value)
        return "";
    char exact[64];
    const auto r = std::to_chars(exact, exact + sizeof exact, value); // shortest that reads back
    return std::string(exact, r.ptr);
}

NumberTextNotes::NumberTextNotes(std::string path) : path_(std::move(path)) {}

// The file exists only after a successful add and is removed here, so SetNumberTexts must run
// while this object lives.
NumberTextNotes::~NumberTextNotes() {
    if (file_) {
        std::fclose(file_);
        std::remove(path_.c_str());
    }
}

bool NumberTextNotes::add(const NumberText& text) {
    if (!file_) {
        // Created on the first note only. O_EXCL fails if anything is already at the path, and
        // 0600 keeps the file to this user.
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return false;
        file_ = ::fdopen(fd, "w+b");
        if (!file_) {
            // errno is saved across close and remove, so the caller sees why fdopen failed.
            const int why = errno;
            ::close(fd);
            std::remove(path_.c_str());
            errno = why;
            return false;
        }
    }
    // Each cell once, in order: the reading back relies on it.
    if (count_ > 0 && !(lastSheet_ < text.sheet ||
                        (lastSheet_ == text.sheet && (lastRow_ < text.row ||
                                                      (lastRow_ == text.row && lastColumn_ < text.column))))) {
        // Duplicates fail here too: the order must be strictly increasing.
        errno = EINVAL;
        return false;
    }
    unsigned char head[kNoteHead];
    const std::uint64_t sheet = text.sheet, row = text.row;
    const std::int32_t column = text.column;
    const std::uint32_t size = static_cast<std::uint32_t>(text.text.size());
    std::memcpy(head, &sheet, 8);
    std::memcpy(head + 8, &row, 8);
    std::memcpy(head + 16, &column, 4);
    std::memcpy(head + 20, &size, 4);
    head[24] = text.wholeCell ? 1 : 0;
    if (std::fwrite(head, 1, kNoteHead, file_) != kNoteHead ||
        (size > 0 && std::fwrite(text.text.data(), 1, size, file_) != size))
        return false;
    // A sheet not yet seen gets an empty range at the current end of the file, so a sheet without
    // notes keeps begin == end and is copied raw. For example, a first note on sheet 2 with a
    // 5-byte text leaves sheets 0 and 1 at {0, 0} and gives sheet 2 the range {0, 30}, with 37
    // added.
    if (sheets_.size() <= text.sheet)
        sheets_.resize(text.sheet + 1, Sheet{size_, size_, 0});
    size_ += kNoteHead + size;
    sheets_[text.sheet].end = size_;
    // The note's text plus 32 bytes: the growth rewrite allows for when it picks zip64.
    sheets_[text.sheet].added += 32 + size;
    lastSheet_ = text.sheet;
    lastRow_ = text.row;
    lastColumn_ = text.column;
    ++count_;
    return true;
}

// Flushes the buffered notes so that SetNumberTexts, which reads through its own handle, sees them
// all. Also true when no note was added.
bool NumberTextNotes::finish() {
    return !file_ || (std::fflush(file_) == 0 && !std::ferror(file_));
}

int SetNumberTexts(const std::string& source, const std::string& edited, const NumberTextNotes& notes,
                   std::string& message) {
    std::FILE* noteFile = nullptr;
    if (!notes.empty() && !(noteFile = std::fopen(notes.path().c_str(), "rb"))) {
        message = "its exact-number notes \"" + notes.path() + "\" cannot be read (" + std::strerror(errno) + ").";
        return -1;
    }
    // Each sheet's notes are read in sequence, so a large buffer cuts the number of reads.
    if (noteFile)
        std::setvbuf(noteFile, nullptr, _IOFBF, 1 << 16);
    unzFile in = unzOpen64(source.c_str());
    zipFile out = in ? zipOpen64(edited.c_str(), APPEND_STATUS_CREATE) : nullptr;
    bool ok = in && out;
    int r = ok ? unzGoToFirstFile(in) : UNZ_OK;
    for (; ok && r == UNZ_OK; r = unzGoToNextFile(in)) {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(in, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            ok = false;
            break;
        }
        zip_fileinfo zi{};
        zi.dosDate = info.dosDate;
        zi.internal_fa = info.internal_fa;
        zi.external_fa = info.external_fa;
        // Only a worksheet part with a non-empty notes range is rewritten; every other entry is
        // copied as it is.
        const long sheet = SheetIndexOfPart(name);
        const auto& sheets = notes.sheets();
        const bool noted = sheet >= 0 && static_cast<std::size_t>(sheet) < sheets.size() &&
                           sheets[static_cast<std::size_t>(sheet)].end > sheets[static_cast<std::size_t>(sheet)].begin;
        ok = !noted ? copyRaw(in, out, name, zi, info)
                    : rewrite(in, out, name, zi, info, noteFile, sheets[static_cast<std::size_t>(sheet)]);
    }
    // The loop also stops when unzGoToNextFile reports an error; only reaching the end of the list
    // counts as success.
    ok = ok && r == UNZ_END_OF_LIST_OF_FILE;
    // The output archive is closed even after a failure, so the partial file can then be removed.
    if (out && zipClose(out, nullptr) != ZIP_OK)
        ok = false;
    if (in)
        unzClose(in);
    if (noteFile)
        std::fclose(noteFile);
    if (!ok) {
        std::remove(edited.c_str());
        message = "the exact texts of its numbers could not be written.";
        return -1;
    }
    return 0;
}

} // namespace workbook
