#include "platform/workbook/compound_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;

void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct Entry {
    const char* name;
    char type; // 1 storage, 2 stream, 5 root
    std::uint32_t left = kFree, right = kFree, child = kFree;
    std::uint32_t start = kEnd, size = 0;
};

// A compound document of 512-byte sectors by hand: sector 0 is the allocation table, sector 1
// the directory (four entries), then `data` sectors with the links `fat` gives them.
struct Compound {
    std::vector<std::string> data;                              // sectors 2, 3, ...
    std::vector<std::pair<std::uint32_t, std::uint32_t>> links; // sector -> next
    std::vector<Entry> entries;
    std::uint32_t miniFatStart = kEnd;

    std::string bytes() const {
        std::string out(512 * (3 + data.size()), '\0');
        const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        out.replace(0, 8, signature, 8);
        out[0x18] = 0x3E;
        out[0x1A] = 3;
        out[0x1C] = '\xFE';
        out[0x1D] = '\xFF';
        out[0x1E] = 9;
        out[0x20] = 6;
        put32(out, 0x2C, 1);
        put32(out, 0x30, 1);
        put32(out, 0x38, 4096);
        put32(out, 0x3C, miniFatStart);
        put32(out, 0x40, miniFatStart == kEnd ? 0 : 1);
        put32(out, 0x44, kEnd);
        for (int i = 0; i < 109; ++i)
            put32(out, 0x4C + 4 * i, i == 0 ? 0 : kFree);
        const auto at = [](std::size_t sector) { return 512 * (sector + 1); };
        for (std::uint32_t i = 0; i < 128; ++i)
            put32(out, at(0) + 4 * i, i == 0 ? kFatSector : i == 1 ? kEnd : kFree);
        for (const auto& [from, to] : links)
            put32(out, at(0) + 4 * from, to);
        for (std::size_t e = 0; e < 4; ++e) {
            const std::size_t base = at(1) + 128 * e;
            const Entry x = e < entries.size() ? entries[e] : Entry{"", 0};
            std::size_t n = 0;
            for (; x.name[n]; ++n)
                out[base + 2 * n] = x.name[n];
            out[base + 0x40] = static_cast<char>(n ? 2 * (n + 1) : 0);
            out[base + 0x42] = x.type;
            put32(out, base + 0x44, x.left);
            put32(out, base + 0x48, x.right);
            put32(out, base + 0x4C, x.child);
            put32(out, base + 0x74, x.start);
            put32(out, base + 0x78, x.size);
        }
        for (std::size_t i = 0; i < data.size(); ++i)
            out.replace(at(2 + i), 512, data[i]);
        return out;
    }
};

std::string filled(char c) {
    return std::string(512, c);
}

// A little-endian table of 32-bit sector numbers in one sector, the rest free.
std::string table(const std::vector<std::uint32_t>& links) {
    std::string s(512, '\xFF');
    for (std::size_t i = 0; i < links.size(); ++i)
        put32(s, 4 * i, links[i]);
    return s;
}

TEST(CompoundFile, ASectorChainThatLoopsIsRefusedInTheTableAndInTheMiniStream) {
    // The workbook's chain of 8 sectors goes 2, 3, 2, 3 ...: shorter than the table, so only a
    // check of the sectors visited tells the loop.
    Compound big;
    big.data.assign(8, filled('A'));
    big.links = {{2, 3}, {3, 2}};
    big.entries = {{"Root Entry", 5, kFree, kFree, 1}, {"Workbook", 2, kFree, kFree, kFree, 2, 4096}};

    // A 256-byte workbook in the mini stream whose mini chain goes 0, 1, 0, 1.
    Compound mini;
    mini.data = {filled('A'), filled('B'), table({1, 0})};
    mini.links = {{2, 3}, {3, kEnd}, {4, kEnd}};
    mini.miniFatStart = 4;
    mini.entries = {{"Root Entry", 5, kFree, kFree, 1, 2, 1024},
                    {"Workbook", 2, kFree, kFree, kFree, 0, 256}};

    for (const Compound* c : {&big, &mini}) {
        std::string stream, why;
        EXPECT_EQ(workbook::ReadWorkbookStream(c->bytes(), stream, why), workbook::CompoundRead::Damaged);
        EXPECT_EQ(why, "a sector chain runs in a loop");
    }
}

TEST(CompoundFile, TheRootsOwnWorkbookIsReadNotOneEmbeddedInAStorageBelowIt) {
    // Root -> "Workbook" (sectors 2-9, 'A'), its sibling storage "MBD0001" -> "Workbook"
    // (sectors 10-17, 'B'), as a workbook that embeds another one holds them.
    Compound c;
    c.data.assign(8, filled('A'));
    c.data.resize(16, filled('B'));
    for (std::uint32_t s = 2; s < 17; ++s)
        c.links.emplace_back(s, s == 9 ? kEnd : s + 1);
    c.links.emplace_back(17, kEnd);
    c.entries = {{"Root Entry", 5, kFree, kFree, 1},
                 {"Workbook", 2, kFree, 2, kFree, 2, 4096},
                 {"MBD0001", 1, kFree, kFree, 3},
                 {"Workbook", 2, kFree, kFree, kFree, 10, 4096}};
    std::string stream, why;
    ASSERT_EQ(workbook::ReadWorkbookStream(c.bytes(), stream, why), workbook::CompoundRead::Ok) << why;
    EXPECT_EQ(stream, std::string(4096, 'A'));

    // Only the embedded one: the file holds no workbook of its own.
    c.entries[1] = {"Other", 2, kFree, 2, kFree, 2, 4096};
    EXPECT_EQ(workbook::ReadWorkbookStream(c.bytes(), stream, why), workbook::CompoundRead::NoWorkbook);

    // A tree of entries that leads back to itself.
    c.entries[2].right = 1;
    EXPECT_EQ(workbook::ReadWorkbookStream(c.bytes(), stream, why), workbook::CompoundRead::Damaged);
    EXPECT_EQ(why, "its directory's tree of entries runs in a loop");
}

} // namespace
