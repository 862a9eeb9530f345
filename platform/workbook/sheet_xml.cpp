#include "platform/workbook/sheet_xml.h"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace workbook {

namespace {

// Local name of an element or attribute: writers may put the SpreadsheetML elements under a
// prefix ("x:c"), which the parser is not told about.
std::string_view localName(const XML_Char* name) {
    std::string_view n(name);
    const auto colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

const char* attribute(const XML_Char** attrs, std::string_view wanted) {
    for (int i = 0; attrs[i]; i += 2)
        if (localName(attrs[i]) == wanted)
            return attrs[i + 1];
    return nullptr;
}

constexpr const char* kNoMemory = "there is not enough memory to read it.";

// An expat parse of one part, fed as the part arrives; the handler object receives start, end
// and text events and may stop the parse with a message of its own.
template <class Handler> class ExpatPart : public PartParser {
public:
    ExpatPart() : parser_(XML_ParserCreate(nullptr)) {
        if (!parser_) {
            message_ = "Out of memory while reading the workbook.";
            return;
        }
        handler.parser = parser_;
        XML_SetUserData(parser_, &handler);
#ifdef VANTORIX_EXPAT_REPARSE_DEFERRAL
        // feed() holds pieces back itself while a token is pending, and needs the parser's
        // position after each piece to bound that token: expat's own deferral would hide it.
        XML_SetReparseDeferralEnabled(parser_, XML_FALSE);
#endif
        // Expat is C: an exception must not unwind through it (that ends the program), so a
        // handler that runs out of memory stops the parse with a message instead.
        XML_SetElementHandler(
            parser_,
            [](void* u, const XML_Char* name, const XML_Char** attrs) {
                guarded(u, [&](Handler& h) { h.start(localName(name), attrs); });
            },
            [](void* u, const XML_Char* name) { guarded(u, [&](Handler& h) { h.end(localName(name)); }); });
        XML_SetCharacterDataHandler(parser_, [](void* u, const XML_Char* s, int len) {
            guarded(u, [&](Handler& h) { h.text(std::string_view(s, static_cast<std::size_t>(len))); });
        });
    }
    ~ExpatPart() override {
        finish();
        if (parser_)
            XML_ParserFree(parser_);
    }
    ExpatPart(const ExpatPart&) = delete;
    ExpatPart& operator=(const ExpatPart&) = delete;

    bool feed(std::string_view piece, bool last) override {
        if (!message_.empty())
            return false;
        const bool ok = feedPiece(piece, last);
        if (!ok || last)
            finish();
        return ok;
    }
    const std::string& message() const override { return message_; }

    Handler handler;

private:
    void finish() noexcept {
        if (!finished_)
            handler.done();
        finished_ = true;
    }

    bool feedPiece(std::string_view piece, bool last) {
        // Expat scans an unfinished token (a tag with its attributes, a comment) again from its
        // start at every call. While one is pending, pieces are held back until they at least
        // match what it holds, so that every byte is scanned a bounded number of times. Near the
        // longest token allowed they go at once, to tell whether the token ends in time.
        const std::uint64_t waiting = held_.size() + piece.size();
        if (!last && waiting < pending_ && pending_ + waiting <= kMaxPendingBytes) {
            held_.append(piece);
            return true;
        }
        if (held_.empty())
            return parse(piece, last);
        held_.append(piece);
        const bool ok = parse(held_, last);
        std::string().swap(held_);
        return ok;
    }

    template <class Event> static void guarded(void* u, Event&& event) noexcept {
        Handler& h = *static_cast<Handler*>(u);
        try {
            event(h);
        } catch (const std::bad_alloc&) {
            h.fail(kNoMemory);
        } catch (const std::length_error&) {
            h.fail(kNoMemory);
        }
    }

    // No token of a workbook part comes near this; a longer one is refused rather than held.
    static constexpr std::size_t kMaxPendingBytes = std::size_t(4) << 20;

    bool parse(std::string_view piece, bool last) {
        // Pieces go to expat in slices so that sizes beyond int never reach its length argument.
        constexpr std::size_t kSlice = 1 << 24;
        do {
            const std::size_t n = std::min(kSlice, piece.size());
            const bool final = last && n == piece.size();
            if (XML_Parse(parser_, piece.data(), static_cast<int>(n), final) != XML_STATUS_OK) {
                message_ = !handler.error.empty()
                               ? handler.error
                               : std::string("Malformed XML at line ") +
                                     std::to_string(XML_GetCurrentLineNumber(parser_)) + ": " +
                                     XML_ErrorString(XML_GetErrorCode(parser_)) + ".";
                return false;
            }
            fed_ += n;
            // Between calls the parser's position is the start of the token it has not finished.
            const XML_Index at = XML_GetCurrentByteIndex(parser_);
            pending_ =
                at >= 0 && static_cast<std::uint64_t>(at) <= fed_ ? fed_ - static_cast<std::uint64_t>(at) : 0;
            if (pending_ > kMaxPendingBytes) {
                message_ = "Line " + std::to_string(XML_GetCurrentLineNumber(parser_)) +
                           " holds a tag, attribute value or comment of more than " +
                           std::to_string(kMaxPendingBytes >> 20) + " MiB, far beyond any workbook's.";
                return false;
            }
            piece.remove_prefix(n);
        } while (!piece.empty());
        return true;
    }

    XML_Parser parser_;
    std::string message_;
    std::uint64_t fed_ = 0;     // bytes given to expat
    std::uint64_t pending_ = 0; // of those, the bytes of the token it has not finished
    std::string held_;          // bytes not yet given to expat
    bool finished_ = false;     // the handler has been told that the part ended
};

template <class Handler>
int parseWhole(std::string_view xml, ExpatPart<Handler>& part, std::string& message) {
    if (part.feed(xml, true))
        return 0;
    message = part.message();
    return -1;
}

void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The four hex digits of an "_xHHHH_" escape at s[i], or -1.
int escapeAt(const std::string& s, std::size_t i) {
    if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_')
        return -1;
    unsigned v = 0;
    const auto r = std::from_chars(s.data() + i + 2, s.data() + i + 6, v, 16);
    return r.ec == std::errc() && r.ptr == s.data() + i + 6 ? static_cast<int>(v) : -1;
}

// Workbook texts keep characters that XML cannot hold (control characters, and "_x" itself)
// as "_xHHHH_" escapes of UTF-16 code units; this gives the characters back.
void decodeEscapes(std::string& s) {
    if (s.find("_x") == std::string::npos)
        return;
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        int u = escapeAt(s, i);
        if (u < 0) {
            out += s[i++];
            continue;
        }
        i += 7;
        unsigned cp = static_cast<unsigned>(u);
        if (cp >= 0xD800 && cp < 0xDC00) {
            const int low = escapeAt(s, i);
            if (low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<unsigned>(low) - 0xDC00);
                i += 7;
            } else {
                cp = 0xFFFD; // a lone surrogate
            }
        } else if (cp >= 0xDC00 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    s.swap(out);
}

struct HandlerBase {
    XML_Parser parser = nullptr;
    std::string error;
    void done() noexcept {} // the part has ended, or its parse has stopped
    void fail(std::string_view why) noexcept {
        // The reason is kept when there is memory for it; the parse stops either way.
        try {
            if (error.empty())
                error = why;
        } catch (...) {
        }
        XML_StopParser(parser, XML_FALSE);
    }
};

std::size_t charCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// The text of an element as it arrives, kept only while it can still fit in a cell: a character
// takes at most 7 bytes of the part ("_xHHHH_"), so a text past that is longer than any cell.
class CellText {
public:
    void clear() {
        text_.clear();
        tooLong_ = false;
    }
    void append(std::string_view s) {
        if (tooLong_)
            return;
        if (s.size() > kMaxRawBytes - text_.size()) {
            tooLong_ = true;
            std::string().swap(text_);
            return;
        }
        text_.append(s);
    }
    // Gives the escaped characters back; false when the text is longer than a cell may hold.
    bool finish(bool decode = true) {
        if (!tooLong_ && decode)
            decodeEscapes(text_);
        if (!tooLong_ && charCount(text_) > kMaxCellChars)
            tooLong_ = true;
        return !tooLong_;
    }
    std::string& text() { return text_; }

private:
    static constexpr std::size_t kMaxRawBytes = 7 * kMaxCellChars;
    std::string text_;
    bool tooLong_ = false;
};

const std::string kTooLong =
    " more than " + std::to_string(kMaxCellChars) + " characters, more than a cell may hold.";

struct SharedStringsHandler : HandlerBase {
    std::vector<SharedText>* out = nullptr;
    ReadBudget* budget = nullptr;
    bool inItem = false;
    int phonetic = 0; // inside <rPh>: reading aids, not part of the text
    bool inText = false;
    CellText item;

    void start(std::string_view n, const XML_Char**) {
        if (n == "si") {
            inItem = true;
            item.clear();
        } else if (n == "rPh") {
            ++phonetic;
        } else if (n == "t" && inItem && phonetic == 0) {
            inText = true;
        }
    }
    void end(std::string_view n) {
        if (n == "si" && inItem) {
            inItem = false;
            if (!item.finish()) {
                out->emplace_back(); // too long for a cell: a cell that names it is refused
            } else {
                if (!budget->takeText(item.text()))
                    return fail(budget->refusal());
                out->push_back(std::make_shared<const std::string>(std::move(item.text())));
            }
            item.clear();
        } else if (n == "rPh")
            --phonetic;
        else if (n == "t")
            inText = false;
    }
    void text(std::string_view s) {
        if (inText)
            item.append(s);
    }
};

bool parseNumber(std::string_view s, double& v) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

struct WorksheetHandler : HandlerBase {
    const std::vector<SharedText>* shared = nullptr;
    Sheet* sheet = nullptr;
    ReadBudget* budget = nullptr;
    std::size_t row = 0; // current row (1-based), 0 before the first
    int column = -1;     // column of the last cell of the row
    bool inData = false; // inside <sheetData>
    bool inCell = false;
    std::string type; // the cell's t attribute
    // The cell's reference, for messages only.
    std::string cellRef() const { return ColumnLetters(column) + std::to_string(row); }
    CellText value; // text of <v>
    CellText inlineText;
    bool haveValue = false, haveInline = false;
    bool inValue = false, inInlineText = false;
    int inInline = 0, phonetic = 0;

    void start(std::string_view n, const XML_Char** attrs) {
        if (n == "sheetData") {
            inData = true;
        } else if (!inData) {
            return;
        } else if (n == "row") {
            std::size_t r = row + 1;
            if (const char* a = attribute(attrs, "r")) {
                unsigned long v = 0;
                const std::string_view s(a);
                const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
                if (res.ec != std::errc() || res.ptr != s.data() + s.size() || v == 0 || v > 1048576)
                    return fail("A row number \"" + std::string(s) + "\" is not valid.");
                r = v;
            }
            if (r > 1048576)
                return fail("A row lies beyond row 1048576.");
            if (sink && r != row && !handOn(r))
                return;
            row = r;
            column = -1;
        } else if (n == "c") {
            if (row == 0)
                return fail("A cell lies outside a row.");
            int c = column + 1;
            if (const char* a = attribute(attrs, "r")) {
                std::size_t rr = 0;
                if (!ParseCellReference(a, rr, c))
                    return fail(std::string("A cell reference \"") + a + "\" is not valid.");
                if (rr != row)
                    return fail(std::string("Cell ") + a + " lies in row " + std::to_string(row) + ".");
            }
            if (c > 16383)
                return fail("A cell lies beyond column XFD.");
            column = c;
            const char* t = attribute(attrs, "t");
            type.assign(t ? t : "n");
            inCell = true;
            value.clear();
            inlineText.clear();
            haveValue = haveInline = false;
        } else if (!inCell) {
            return;
        } else if (n == "v") {
            inValue = true;
            haveValue = true;
        } else if (n == "is") {
            ++inInline;
            haveInline = true;
        } else if (n == "rPh") {
            ++phonetic;
        } else if (n == "t" && inInline > 0 && phonetic == 0) {
            inInlineText = true;
        }
    }

    void end(std::string_view n) {
        if (n == "sheetData") {
            inData = false;
            if (sink)
                handOn(0);
        } else if (n == "c" && inCell) {
            inCell = false;
            finishCell();
        } else if (n == "v") {
            inValue = false;
        } else if (n == "is") {
            --inInline;
        } else if (n == "rPh") {
            --phonetic;
        } else if (n == "t") {
            inInlineText = false;
        }
    }

    void text(std::string_view s) {
        if (inValue)
            value.append(s);
        else if (inInlineText)
            inlineText.append(s);
    }

    void finishCell() {
        Cell cell;
        if (type == "inlineStr") {
            if (!haveInline)
                return; // an empty cell that carries only a style
            if (!inlineText.finish())
                return fail("Cell " + cellRef() + " holds a text of" + kTooLong);
            cell.kind = Cell::Kind::Text;
            cell.setText(std::move(inlineText.text()));
        } else if (!haveValue) {
            return;
        } else if (!value.finish(type == "str")) {
            return fail("Cell " + cellRef() + (type == "str" ? " holds a text of" : " holds a value of") +
                        kTooLong);
        } else if (type == "s") {
            double v = 0;
            if (!parseNumber(value.text(), v) || v < 0 || v != std::floor(v) ||
                v >= static_cast<double>(shared->size()))
                return fail("Cell " + cellRef() + " names shared string \"" + value.text() +
                            "\", which the workbook does not hold.");
            const SharedText& text = (*shared)[static_cast<std::size_t>(v)];
            if (!text)
                return fail("Cell " + cellRef() + " names shared string " + value.text() + ", which holds" +
                            kTooLong);
            cell.kind = Cell::Kind::Text;
            cell.setText(text);
        } else if (type == "str") {
            cell.kind = Cell::Kind::Text; // a formula's text result
            cell.setText(std::move(value.text()));
        } else if (type == "b") {
            cell.kind = Cell::Kind::Boolean;
            cell.number = (value.text() == "1" || value.text() == "true") ? 1 : 0;
        } else if (type == "e") {
            cell.kind = Cell::Kind::Error;
            cell.setText(std::move(value.text()));
        } else if (type == "n" || type == "d") {
            // "d" (an ISO date) is read as text: nothing here calculates with dates.
            if (type == "d") {
                cell.kind = Cell::Kind::Text;
                cell.setText(std::move(value.text()));
            } else if (value.text().empty()) {
                return;
            } else if (!parseNumber(value.text(), cell.number)) {
                return fail("Cell " + cellRef() + " holds \"" + value.text() + "\", which is not a number.");
            } else {
                cell.kind = Cell::Kind::Number;
            }
        } else {
            return fail("Cell " + cellRef() + " has the unknown type \"" + type + "\".");
        }
        // Cells go at the end of their row as listed and the rows are put in column order once
        // the part ends: a row listed from its last column down costs no more than one listed up.
        bool newRow = false;
        Cell& placed = sheet->append(row, column, newRow);
        placed = std::move(cell);
        if (!budget->takeCell(placed, newRow))
            fail(budget->refusal());
    }

    void done() noexcept {
        if (sheet && !sink)
            sheet->order();
    }

    // Streamed: the row held is handed on before row `next` starts (0: the sheet's end).
    RowSink sink;
    Sheet held;             // the streamed sheet: the current row alone
    std::size_t handed = 0; // the last row handed on
    std::size_t heldBytes = 0;
    bool outOfOrder = false;
    bool handOn(std::size_t next) {
        if (next != 0 && next < row) {
            outOfOrder = true;
            fail("Row " + std::to_string(next) + " is listed after row " + std::to_string(row) + ".");
            return false;
        }
        if (!held.rows.empty()) {
            held.order();
            auto& [number, cells] = *held.rows.begin();
            if (!sink(number, cells)) {
                fail("The rows could not be taken on.");
                return false;
            }
            handed = number;
            held.rows.clear();
            budget->release(budget->used() - heldBytes);
        }
        heldBytes = budget->used();
        return true;
    }
};

struct WorkbookHandler : HandlerBase {
    std::vector<SheetEntry>* out = nullptr;
    void start(std::string_view n, const XML_Char** attrs) {
        if (n != "sheet")
            return;
        const char* name = attribute(attrs, "name");
        const char* id = attribute(attrs, "id"); // r:id, prefix stripped
        if (!name || !id)
            return fail("A sheet of the workbook has no name or no relationship.");
        if (out->size() == kMaxSheets)
            return fail("The workbook lists more than " + std::to_string(kMaxSheets) + " worksheets.");
        out->push_back({name, id, {}});
    }
    void end(std::string_view) {}
    void text(std::string_view) {}
};

struct RelationshipsHandler : HandlerBase {
    std::vector<Relationship>* out = nullptr;
    void start(std::string_view n, const XML_Char** attrs) {
        if (n != "Relationship")
            return;
        const char* id = attribute(attrs, "Id");
        const char* target = attribute(attrs, "Target");
        if (id && target)
            out->push_back({id, target});
    }
    void end(std::string_view) {}
    void text(std::string_view) {}
};

} // namespace

std::unique_ptr<PartParser> SharedStringsParser(std::vector<SharedText>& strings, ReadBudget& budget) {
    auto part = std::make_unique<ExpatPart<SharedStringsHandler>>();
    part->handler.out = &strings;
    part->handler.budget = &budget;
    strings.clear();
    return part;
}

std::unique_ptr<PartParser> WorksheetParser(const std::vector<SharedText>& shared, Sheet& sheet,
                                            ReadBudget& budget) {
    auto part = std::make_unique<ExpatPart<WorksheetHandler>>();
    part->handler.shared = &shared;
    part->handler.sheet = &sheet;
    part->handler.budget = &budget;
    sheet.rows.clear();
    return part;
}

namespace {

class StreamedWorksheet : public RowParser {
public:
    StreamedWorksheet(const std::vector<SharedText>& shared, RowSink row, ReadBudget& budget) {
        auto& h = part_.handler;
        h.shared = &shared;
        h.sheet = &h.held;
        h.budget = &budget;
        h.sink = std::move(row);
        h.heldBytes = budget.used();
    }
    bool feed(std::string_view piece, bool last) override { return part_.feed(piece, last); }
    const std::string& message() const override { return part_.message(); }
    bool outOfOrder() const override { return part_.handler.outOfOrder; }

private:
    ExpatPart<WorksheetHandler> part_;
};

} // namespace

std::unique_ptr<RowParser> WorksheetRowParser(const std::vector<SharedText>& shared, RowSink row,
                                              ReadBudget& budget) {
    return std::make_unique<StreamedWorksheet>(shared, std::move(row), budget);
}

int ParseSharedStrings(std::string_view xml, std::vector<SharedText>& strings, std::string& message) {
    ReadBudget budget = ReadBudget::ForFile(xml.size());
    const auto part = SharedStringsParser(strings, budget);
    if (part->feed(xml, true))
        return 0;
    message = part->message();
    return -1;
}

int ParseWorksheet(std::string_view xml, const std::vector<SharedText>& shared, Sheet& sheet,
                   std::string& message) {
    ReadBudget budget = ReadBudget::ForFile(xml.size());
    const auto part = WorksheetParser(shared, sheet, budget);
    if (part->feed(xml, true))
        return 0;
    message = part->message();
    return -1;
}

int ParseWorkbookSheets(std::string_view xml, std::vector<SheetEntry>& sheets, std::string& message) {
    ExpatPart<WorkbookHandler> part;
    part.handler.out = &sheets;
    sheets.clear();
    return parseWhole(xml, part, message);
}

int ParseRelationships(std::string_view xml, std::vector<Relationship>& relations, std::string& message) {
    ExpatPart<RelationshipsHandler> part;
    part.handler.out = &relations;
    relations.clear();
    return parseWhole(xml, part, message);
}

} // namespace workbook
