#include "platform/workbook/xlsx_number_text.h"

#include "platform/workbook/worksheet.h"
#include "platform/workbook/xlsx_part_check.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace workbook {

namespace {

bool cellBefore(const NumberText& a, const NumberText& b) {
    if (a.sheet != b.sheet)
        return a.sheet < b.sheet;
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

bool sameCell(const NumberText& a, const NumberText& b) {
    return a.sheet == b.sheet && a.row == b.row && a.column == b.column;
}

// Sets the listed cells' <v> texts in a worksheet's XML as it streams through: the library
// writes each number cell as <c r="REF"[ s="N"]><v>TEXT</v></c>, rows in order, cells in column
// order within them.
class SheetEdit {
public:
    SheetEdit(const NumberText* first, const NumberText* end, zipFile out)
        : next_(first), end_(end), out_(out) {}

    bool feed(std::string_view piece, bool last) {
        pending_.append(piece);
        std::size_t pos = 0;
        while (next_ != end_) {
            const std::string needle =
                "<c r=\"" + ColumnLetters(next_->column) + std::to_string(next_->row + 1) + "\"";
            const std::size_t at = pending_.find(needle, pos);
            const std::size_t close = at == std::string::npos ? at : pending_.find("</c>", at);
            if (close == std::string::npos) {
                if (last) { // not written after all
                    next_ = end_;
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
            if (next_->wholeCell) {
                if (!emit(std::string_view(pending_).substr(pos, at - pos)) || !emit(next_->text))
                    return false;
                pos = close + 4;
            } else if (!text && vEnd < close) {
                if (!emit(std::string_view(pending_).substr(pos, v + 3 - pos)) || !emit(next_->text))
                    return false;
                pos = vEnd;
            }
            ++next_;
        }
        if (next_ == end_ || last) {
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

    const NumberText* next_;
    const NumberText* end_;
    zipFile out_;
    std::string pending_;
};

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
             const NumberText* first, const NumberText* end) {
    if (unzOpenCurrentFile(in) != UNZ_OK)
        return false;
    std::uint64_t added = 0;
    for (const NumberText* t = first; t != end; ++t)
        added += 32 + t->text.size();
    const bool zip64 = info.uncompressed_size + added >= 0xFFFFFFFFu;
    bool ok = zipOpenNewFileInZip64(out, name, &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, zip64) == ZIP_OK;
    SheetEdit edit(first, end, out);
    char buffer[1 << 16];
    int n = 0;
    while (ok && (n = unzReadCurrentFile(in, buffer, sizeof buffer)) > 0)
        ok = edit.feed(std::string_view(buffer, static_cast<std::size_t>(n)), false);
    ok = ok && n == 0 && edit.feed({}, true) && zipCloseFileInZip(out) == ZIP_OK;
    return unzCloseCurrentFile(in) == UNZ_OK && ok;
}

} // namespace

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

int SetNumberTexts(const std::string& source, const std::string& edited, std::vector<NumberText> texts,
                   std::string& message) {
    // One text a cell, the last one noted.
    std::stable_sort(texts.begin(), texts.end(), cellBefore);
    std::vector<NumberText> cells;
    for (auto& t : texts) {
        if (!cells.empty() && sameCell(cells.back(), t))
            cells.back() = std::move(t);
        else
            cells.push_back(std::move(t));
    }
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
        const long sheet = SheetIndexOfPart(name);
        const auto [first, end] =
            std::equal_range(cells.begin(), cells.end(),
                             NumberText{sheet < 0 ? SIZE_MAX : static_cast<std::size_t>(sheet), 0, 0, {}},
                             [](const NumberText& a, const NumberText& b) { return a.sheet < b.sheet; });
        ok = first == end ? copyRaw(in, out, name, zi, info)
                          : rewrite(in, out, name, zi, info, &*first, &*first + (end - first));
    }
    ok = ok && r == UNZ_END_OF_LIST_OF_FILE;
    if (out && zipClose(out, nullptr) != ZIP_OK)
        ok = false;
    if (in)
        unzClose(in);
    if (!ok) {
        std::remove(edited.c_str());
        message = "the exact texts of its numbers could not be written.";
        return -1;
    }
    return 0;
}

} // namespace workbook
