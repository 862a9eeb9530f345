/*
 * Checks the pasted-trace helpers and the metafile writer. ParseCount and ParseNumbers read a
 * count and space-separated numbers from a reply, BuildPastedTrace turns the x and y replies into
 * the plotted points, and WmfRecords is checked byte for byte by walking the headers and records
 * that finish() returns.
 */
#include "plotassist/trace_paste.h"
#include "plotassist/wmf_records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// ParseCount takes the number before the first blank and gives 0 for text that is not a number.
// ParseNumbers reads at most the count asked for.
TEST(TracePaste, CountAndNumbers) {
    EXPECT_EQ(ParseCount("4 "), 4);
    EXPECT_EQ(ParseCount("12"), 12) << "no blank: the whole text";
    EXPECT_EQ(ParseCount("x "), 0);
    EXPECT_EQ(ParseCount(""), 0);
    EXPECT_EQ(ParseNumbers("500.000000 400.5 300 ", 2), (std::vector<float>{500.0f, 400.5f}));
    // Fewer numbers than asked for: only what the reply holds, nothing read past it.
    EXPECT_EQ(ParseNumbers("1 2", 5), (std::vector<float>{1.0f}));
    // An unreadable entry becomes 0.0 rather than being skipped, so every later value keeps its
    // position.
    EXPECT_EQ(ParseNumbers("abc 7 ", 2), (std::vector<float>{0.0f, 7.0f}));
    // A negative count gives an empty result, not an error.
    EXPECT_TRUE(ParseNumbers("1 2 ", -3).empty());
    // A number longer than 31 characters is cut to its first 31.
    const std::string longNumber = "1" + std::string(40, '0') + " ";
    // A 1 with forty zeros is cut to 31 characters, which is a 1 with thirty zeros, so the value
    // read is 1e30.
    EXPECT_FLOAT_EQ(ParseNumbers(longNumber, 1).at(0), 1e30f);
}

TEST(TracePaste, PlotsCountMinusOnePoints) {
    struct Case {
        const char* name;
        int count;
        std::vector<float> x, y, wantX, wantY;
    };
    // In the rising case, indices 1 and 3 (20 and 40) are expected as 30 and 50. In the last case
    // the equal first values 10 and 10 turn that off. With count 100, the output stops at the
    // shorter reply: x gives three values and y gives two.
    const Case cases[] = {
        {"falling x: first N-1 pairs, unchanged", 4, {30, 20, 10, 5}, {1, 2, 3, 4}, {30, 20, 10}, {1, 2, 3}},
        {"rising x: odd points moved half a step",
         5,
         {10, 20, 30, 40, 50},
         {1, 2, 3, 4, 5},
         {10, 30, 30, 50},
         {1, 2, 3, 4}},
        {"count 2 plots one point", 2, {7, 6}, {1, 2}, {7}, {1}},
        {"count 1 and 0 plot nothing", 1, {7}, {1}, {}, {}},
        {"negative count", -5, {7}, {1}, {}, {}},
        {"count beyond the replies", 100, {3, 2, 1}, {1, 2}, {3, 2}, {1, 2}},
        {"equal first values: no half step",
         5,
         {10, 10, 30, 40, 50},
         {1, 2, 3, 4, 5},
         {10, 10, 30, 40},
         {1, 2, 3, 4}},
    };
    // Each case's name goes into its failure message, so a failing row is named in the output.
    for (const Case& c : cases) {
        const PastedTrace t = BuildPastedTrace(c.count, c.x, c.y);
        EXPECT_EQ(t.x, c.wantX) << c.name;
        EXPECT_EQ(t.y, c.wantY) << c.name;
    }
}

// Reads a little-endian 16-bit word, so bytes 0x34 then 0x12 give 0x1234.
uint16_t wordAt(const std::string& bytes, std::size_t offset) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                 (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

TEST(WmfRecords, HeadersAndRecordsAddUp) {
    WmfRecords wmf;
    wmf.setMapModeAnisotropic();
    wmf.setWindow(0, 0, 300, 200);
    const int pen = wmf.createPen(0, 2, 0x000000);
    wmf.selectObject(pen);
    wmf.polyline({{0, 0}, {100, 50}, {300, 200}});
    const int font = wmf.createFont(-16, 900, 700, false, "Arial");
    EXPECT_EQ(pen, 0);
    EXPECT_EQ(font, 1);
    wmf.deleteObject(pen);
    // Once the pen is deleted, index 0 is free again and the next object takes it.
    EXPECT_EQ(wmf.createPen(0, 1, 0xFF), 0) << "a deleted object's index is taken again";
    wmf.textOut(10, 20, "m/z");
    const std::string bytes = wmf.finish(300, 200, 96);

    // Placeable header: key, bounding box, units per inch and the checksum of its ten words.
    ASSERT_GE(bytes.size(), 22u + 18u);
    EXPECT_EQ(wordAt(bytes, 0) | (wordAt(bytes, 2) << 16), 0x9AC6CDD7u);
    EXPECT_EQ(wordAt(bytes, 10), 300);
    EXPECT_EQ(wordAt(bytes, 12), 200);
    EXPECT_EQ(wordAt(bytes, 14), 96);
    uint16_t checksum = 0;
    // The checksum is the XOR of the first ten words (bytes 0 to 19), and it is stored in the
    // eleventh.
    for (std::size_t i = 0; i < 20; i += 2)
        checksum ^= wordAt(bytes, i);
    EXPECT_EQ(wordAt(bytes, 20), checksum);

    // Metafile header: its size in words covers everything after the placeable header, and
    // the records' own sizes walk exactly to the end record.
    const std::size_t start = 22;
    EXPECT_EQ(wordAt(bytes, start), 1);
    // Header size 9 words and version 0x0300, the standard metafile header values.
    EXPECT_EQ(wordAt(bytes, start + 2), 9);
    EXPECT_EQ(wordAt(bytes, start + 4), 0x0300);
    // The 32-bit size in words is stored as two words, low word first.
    const uint32_t totalWords = wordAt(bytes, start + 6) | (wordAt(bytes, start + 8) << 16);
    EXPECT_EQ(totalWords * 2, bytes.size() - start);
    // The pen and the font are the most objects alive at once, because the second pen reuses the
    // deleted pen's slot.
    EXPECT_EQ(wordAt(bytes, start + 10), 2) << "two objects at most at once";
    // Records begin after the 18-byte (9-word) metafile header.
    std::size_t at = start + 18;
    uint16_t last = 0xFFFF;
    while (at < bytes.size()) {
        // Each record starts with its 32-bit size in words and then its function word. A size
        // under 3 would not move past the record itself, so the assert stops the walk there.
        const uint32_t size = wordAt(bytes, at) | (wordAt(bytes, at + 2) << 16);
        ASSERT_GE(size, 3u);
        last = wordAt(bytes, at + 4);
        at += size * 2;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(last, 0) << "ends with the end record";
}

} // namespace
