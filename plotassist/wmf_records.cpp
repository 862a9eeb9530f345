/*
 * Builds a Windows metafile as a list of 16-bit words. Each create, select, set or draw call
 * appends records through record, which also tracks the largest record. Creating an object takes a
 * slot in the object table through takeObjectIndex, which tracks the table's greatest size. finish
 * then puts the placeable and metafile headers in front, with sizes and counts from that
 * bookkeeping, and appends the end record.
 */
#include "plotassist/wmf_records.h"

#include <algorithm>

namespace {

constexpr uint16_t META_SETBKMODE = 0x0102;
constexpr uint16_t META_SETMAPMODE = 0x0103;
constexpr uint16_t META_SETTEXTCOLOR = 0x0209;
constexpr uint16_t META_SETWINDOWORG = 0x020B;
constexpr uint16_t META_SETWINDOWEXT = 0x020C;
constexpr uint16_t META_SELECTOBJECT = 0x012D;
constexpr uint16_t META_SETTEXTALIGN = 0x012E;
constexpr uint16_t META_DELETEOBJECT = 0x01F0;
constexpr uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr uint16_t META_CREATEFONTINDIRECT = 0x02FB;
constexpr uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr uint16_t META_POLYGON = 0x0324;
constexpr uint16_t META_POLYLINE = 0x0325;
constexpr uint16_t META_TEXTOUT = 0x0521;

// Writes a 32-bit value low word first: 0x00BBGGRR becomes the words 0xGGRR and 0x00BB.
void putLow(std::vector<uint16_t>& w, uint32_t v) {
    w.push_back(static_cast<uint16_t>(v & 0xFFFF));
    w.push_back(static_cast<uint16_t>(v >> 16));
}

// Bytes packed two to a word, little-endian, padded with a NUL to a whole word.
void putBytes(std::vector<uint16_t>& w, const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[i]);
        const auto hi = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        w.push_back(static_cast<uint16_t>(lo | (hi << 8)));
    }
}

// Each word goes out low byte first, giving the little-endian file layout.
void appendWord(std::string& out, uint16_t w) {
    out.push_back(static_cast<char>(w & 0xFF));
    out.push_back(static_cast<char>(w >> 8));
}

} // namespace

void WmfRecords::record(uint16_t function, const std::vector<uint16_t>& words) {
    // The size counts words and includes the three-word record head (a 32-bit size plus the
    // function), so a select record with one parameter has size 4.
    const uint32_t size = static_cast<uint32_t>(3 + words.size());
    putLow(records_, size);
    records_.push_back(function);
    records_.insert(records_.end(), words.begin(), words.end());
    // maxRecord_ starts at 3, so the three-word end record, which does not pass through here, is
    // already covered.
    maxRecord_ = std::max(maxRecord_, size);
}

int WmfRecords::takeObjectIndex() {
    // The lowest free slot is reused; otherwise the table grows. Example: with slots 0 and 1 in
    // use and 0 then deleted, the next object takes 0.
    auto free = std::find(objects_.begin(), objects_.end(), false);
    const int index = static_cast<int>(free - objects_.begin());
    if (free == objects_.end())
        objects_.push_back(true);
    else
        *free = true;
    // The header reports this largest-ever table size, not the number of objects still in use at
    // the end.
    maxObjects_ = std::max(maxObjects_, objects_.size());
    return index;
}

int WmfRecords::createPen(uint16_t style, int16_t width, uint32_t colorref) {
    // The pen words are the style, the width, a zero second width, then the colour in two words.
    std::vector<uint16_t> w{style, static_cast<uint16_t>(width), 0};
    putLow(w, colorref);
    record(META_CREATEPENINDIRECT, w);
    return takeObjectIndex();
}

int WmfRecords::createBrush(uint16_t style, uint32_t colorref) {
    std::vector<uint16_t> w{style};
    putLow(w, colorref);
    w.push_back(0); // hatch
    record(META_CREATEBRUSHINDIRECT, w);
    return takeObjectIndex();
}

int WmfRecords::createFont(int16_t height, int16_t escapement, int16_t weight, bool italic,
                           const std::string& face) {
    // The fields are height, a zero width, the escapement given twice (as escapement and
    // orientation), then weight. The eight byte fields and the face follow as 20 more words.
    std::vector<uint16_t> w{static_cast<uint16_t>(height), 0, static_cast<uint16_t>(escapement),
                            static_cast<uint16_t>(escapement), static_cast<uint16_t>(weight)};
    std::string rest;
    rest.push_back(italic ? 1 : 0); // italic
    rest.push_back(0);              // underline
    rest.push_back(0);              // strike-out
    rest.push_back(0);              // ANSI character set
    rest.push_back(0);              // output precision
    rest.push_back(0);              // clip precision
    rest.push_back(0);              // quality
    rest.push_back(0);              // pitch and family
    std::string name = face.substr(0, 31);
    // The face is cut to 31 bytes and padded to 32 with NULs, so it always ends in a NUL.
    name.resize(32, '\0');
    putBytes(w, rest + name);
    record(META_CREATEFONTINDIRECT, w);
    return takeObjectIndex();
}

void WmfRecords::selectObject(int index) {
    record(META_SELECTOBJECT, {static_cast<uint16_t>(index)});
}

void WmfRecords::deleteObject(int index) {
    record(META_DELETEOBJECT, {static_cast<uint16_t>(index)});
    // The record is written for any index, but a slot is freed only when the index lies within the
    // table.
    if (index >= 0 && static_cast<std::size_t>(index) < objects_.size())
        objects_[static_cast<std::size_t>(index)] = false;
}

void WmfRecords::setMapModeAnisotropic() {
    record(META_SETMAPMODE, {8});
}

void WmfRecords::setWindow(int16_t x, int16_t y, int16_t width, int16_t height) {
    // Parameters of these records come in reverse order: y before x.
    record(META_SETWINDOWORG, {static_cast<uint16_t>(y), static_cast<uint16_t>(x)});
    record(META_SETWINDOWEXT, {static_cast<uint16_t>(height), static_cast<uint16_t>(width)});
}

void WmfRecords::setTransparentBackground() {
    record(META_SETBKMODE, {1});
}

void WmfRecords::setTextColor(uint32_t colorref) {
    std::vector<uint16_t> w;
    putLow(w, colorref);
    record(META_SETTEXTCOLOR, w);
}

void WmfRecords::setTextAlignBaseline() {
    record(META_SETTEXTALIGN, {24});
}

void WmfRecords::polyline(const std::vector<WmfPoint>& points) {
    // Pieces start every 8000 points and hold up to 8001, so neighbouring pieces share one point
    // and the line stays unbroken. Example: 20000 points go out as 0-8000, 8000-16000 and
    // 16000-19999. An empty or one-point list writes nothing.
    for (std::size_t start = 0; start + 1 < points.size(); start += 8000) {
        // A record holds at most 32767 points; long traces go in overlapping pieces.
        const std::size_t end = std::min(points.size(), start + 8001);
        std::vector<uint16_t> w{static_cast<uint16_t>(end - start)};
        for (std::size_t i = start; i < end; ++i) {
            w.push_back(static_cast<uint16_t>(points[i].x));
            w.push_back(static_cast<uint16_t>(points[i].y));
        }
        record(META_POLYLINE, w);
    }
}

void WmfRecords::polygon(const std::vector<WmfPoint>& points) {
    // Lists outside 2 to 8000 points are dropped whole, not split.
    if (points.size() < 2 || points.size() > 8000)
        return;
    std::vector<uint16_t> w{static_cast<uint16_t>(points.size())};
    for (const WmfPoint& p : points) {
        w.push_back(static_cast<uint16_t>(p.x));
        w.push_back(static_cast<uint16_t>(p.y));
    }
    record(META_POLYGON, w);
}

void WmfRecords::textOut(int16_t x, int16_t y, const std::string& text) {
    if (text.empty())
        return;
    std::string bytes = text.substr(0, 4000);
    // The words are the byte count, the bytes packed two to a word, then y before x.
    std::vector<uint16_t> w{static_cast<uint16_t>(bytes.size())};
    putBytes(w, bytes);
    w.push_back(static_cast<uint16_t>(y));
    w.push_back(static_cast<uint16_t>(x));
    record(META_TEXTOUT, w);
}

std::string WmfRecords::finish(int16_t width, int16_t height, uint16_t unitsPerInch) const {
    std::vector<uint16_t> placeable;
    putLow(placeable, 0x9AC6CDD7u); // key
    placeable.push_back(0);         // handle
    placeable.push_back(0);         // bounding box: left, top, right, bottom
    placeable.push_back(0);
    placeable.push_back(static_cast<uint16_t>(width));
    placeable.push_back(static_cast<uint16_t>(height));
    placeable.push_back(unitsPerInch);
    putLow(placeable, 0); // reserved
    uint16_t checksum = 0;
    // The checksum is the XOR of the ten words before it.
    for (uint16_t w : placeable)
        checksum ^= w;
    placeable.push_back(checksum);

    // The total size in words covers the 9-word header, the records and the 3-word end record. The
    // placeable header is not counted.
    const uint32_t totalWords = static_cast<uint32_t>(9 + records_.size() + 3);
    std::vector<uint16_t> header{1, 9, 0x0300};
    putLow(header, totalWords);
    header.push_back(static_cast<uint16_t>(maxObjects_));
    putLow(header, maxRecord_);
    header.push_back(0);

    std::string out;
    out.reserve(2 * (placeable.size() + header.size() + records_.size() + 3));
    for (uint16_t w : placeable)
        appendWord(out, w);
    for (uint16_t w : header)
        appendWord(out, w);
    for (uint16_t w : records_)
        appendWord(out, w);
    // The end record has a size of 3 words and function 0.
    appendWord(out, 3); // the end record
    appendWord(out, 0);
    appendWord(out, 0);
    return out;
}
