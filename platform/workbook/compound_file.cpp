/*
 * Reads the workbook stream out of a compound document, and writes a minimal compound document
 * around one stream. Reading runs through Container::read. readHeader fixes the sector size.
 * readFat collects the allocation table from the header's slots and any chain of extra table
 * sectors. follow walks and checks chains in that table, and findInRoot picks the stream among the
 * root's entries. The stream is then gathered from regular sectors or from the mini stream.
 * Container keeps the file as a string_view, so the caller's bytes must outlive the read, and
 * sector numbers taken from the file pass through follow or a check against sectors_ before
 * sectorOf reads them.
 */
#include "platform/workbook/compound_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace workbook {

namespace {

// The bytes a compound document begins with; read compares them before reading any header field.
constexpr char kSignature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
// Allocation-table values that are not sector numbers: the end of a chain, and a sector that holds
// the table itself.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF; // also "no sibling" in the directory
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kDirEntryBytes = 128;
constexpr std::size_t kMiniSectorBytes = 64;
// The header holds this many allocation-table sector numbers itself, from 0x4C; a larger table
// lists the rest in a chain of extra sectors starting at 0x44.
constexpr int kHeaderFatSlots = 109;

// Little-endian: bytes FE FF at `at` give 0xFFFE; the caller keeps at + 1 inside `s`.
std::uint16_t u16(std::string_view s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      static_cast<unsigned char>(s[at + 1]) << 8);
}

std::uint32_t u32(std::string_view s, std::size_t at) {
    return static_cast<std::uint32_t>(u16(s, at)) | static_cast<std::uint32_t>(u16(s, at + 2)) << 16;
}

void put16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& s, std::size_t at, std::uint32_t v) {
    put16(s, at, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(s, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Holds the parse state: read calls readHeader, then readFat, before anything that uses sector_,
// sectors_ or fat_.
class Container {
public:
    explicit Container(std::string_view file) : file_(file) {}

    CompoundRead read(std::string& stream, std::string& why) {
        // A file shorter than the 512-byte header cannot hold the fields read below.
        if (file_.size() < kHeaderBytes || std::memcmp(file_.data(), kSignature, sizeof kSignature) != 0) {
            why = "it is not a compound document";
            return CompoundRead::NotCompound;
        }
        if (!readHeader(why) || !readFat(why))
            return CompoundRead::Damaged;
        std::vector<std::uint32_t> dirChain;
        // The directory is an ordinary chain starting at the sector named at 0x30, bounded by the
        // sectors the file holds.
        if (!follow(fat_, u32(file_, 0x30), sectors_, dirChain, why))
            return CompoundRead::Damaged;
        // Entries per directory sector: 4 with 512-byte sectors, 32 with 4096; entry(5) with 512
        // is the second 128-byte slot of the second directory sector.
        const std::size_t perSector = sector_ / kDirEntryBytes;
        const std::size_t entries = dirChain.size() * perSector;
        const auto entry = [&](std::size_t i) {
            return sectorOf(dirChain[i / perSector]).substr((i % perSector) * kDirEntryBytes, kDirEntryBytes);
        };
        const std::string_view root = entries > 0 ? entry(0) : std::string_view();
        // Entry 0 must be the root storage, type 5; findInRoot starts from its child.
        if (root.empty() || root[0x42] != 5) {
            why = "its directory has no root entry";
            return CompoundRead::Damaged;
        }
        std::string_view wanted;
        if (!findInRoot(entries, entry, wanted, why))
            return CompoundRead::Damaged;
        if (wanted.empty()) {
            why = "it holds no workbook stream";
            return CompoundRead::NoWorkbook;
        }
        const std::uint64_t size = entrySize(wanted);
        if (size > kMaxWorkbookStream) {
            why = "its workbook stream of " + std::to_string(size) + " bytes is larger than " +
                  std::to_string(kMaxWorkbookStream >> 20) + " MiB";
            return CompoundRead::TooLarge;
        }
        // Streams below the cutoff at 0x38 live in the mini stream, and then the start at 0x74
        // counts 64-byte mini sectors instead of file sectors.
        const bool ok = size < u32(file_, 0x38) ? readMini(root, u32(wanted, 0x74), size, stream, why)
                                                : readStream(u32(wanted, 0x74), size, stream, why);
        return ok ? CompoundRead::Ok : CompoundRead::Damaged;
    }

private:
    bool readHeader(std::string& why) {
        const std::uint16_t shift = u16(file_, 0x1E);
        // A value of 6 at 0x20 means mini sectors of 1 << 6 = 64 bytes, the size kMiniSectorBytes
        // assumes.
        if (u16(file_, 0x1C) != 0xFFFE || (shift != 9 && shift != 12) || u16(file_, 0x20) != 6) {
            why = "its header states an unknown byte order or sector size";
            return false;
        }
        // A shift of 9 gives 512-byte sectors and 12 gives 4096; only 4096 marks version 4, whose
        // entries keep 64-bit sizes.
        sector_ = std::size_t(1) << shift;
        version4_ = shift == 12;
        // The header fills the first sector-sized slot, so a 2048-byte file of 512-byte sectors
        // holds 3; a trailing partial sector is not counted.
        sectors_ = file_.size() <= sector_ ? 0 : (file_.size() - sector_) / sector_;
        return true;
    }

    // Sector n lies one slot past the header: sector 0 of a 512-byte file starts at byte 512.
    std::string_view sectorOf(std::uint32_t n) const { return file_.substr((n + 1) * sector_, sector_); }

    bool readFat(std::string& why) {
        const std::uint32_t fatCount = u32(file_, 0x2C);
        std::uint32_t difatCount = u32(file_, 0x48);
        // Both counts are bounded by sectors_ so that the loops below stay bounded on any header.
        if (fatCount == 0 || fatCount > sectors_ || difatCount > sectors_) {
            why = "its header states " + std::to_string(fatCount) +
                  " allocation-table sectors, which the file does not hold";
            return false;
        }
        std::vector<std::uint32_t> fatSectors;
        for (int i = 0; i < kHeaderFatSlots && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(u32(file_, 0x4C + 4 * static_cast<std::size_t>(i)));
        std::uint32_t next = u32(file_, 0x44);
        // An extra table sector lists sector_/4 - 1 numbers (127 with 512 bytes), and its last
        // four bytes name the next one.
        const std::size_t perDifat = sector_ / 4 - 1;
        while (fatSectors.size() < fatCount) {
            // Counting down difatCount stops a chain of extra sectors that loops back on itself.
            if (difatCount-- == 0 || next >= sectors_) {
                why = "its allocation table is incomplete";
                return false;
            }
            const std::string_view d = sectorOf(next);
            for (std::size_t i = 0; i < perDifat && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(u32(d, 4 * i));
            next = u32(d, 4 * perDifat);
        }
        // fat_ is indexed by sector number: each table sector adds sector_/4 links, 128 with 512
        // bytes.
        fat_.reserve(fatSectors.size() * (sector_ / 4));
        for (const std::uint32_t s : fatSectors) {
            if (s >= sectors_) {
                why = "an allocation-table sector lies outside the file";
                return false;
            }
            const std::string_view f = sectorOf(s);
            for (std::size_t i = 0; i < sector_ / 4; ++i)
                fat_.push_back(u32(f, 4 * i));
        }
        return true;
    }

    // The links of a chain from `start` up to its end (or `want` links), each one checked: inside
    // the table and the first `limit` sectors, and none visited twice, so that no chain loops and
    // no stream is longer than the sectors that hold it.
    bool follow(const std::vector<std::uint32_t>& table, std::uint32_t start, std::size_t limit,
                std::vector<std::uint32_t>& out, std::string& why, std::size_t want = SIZE_MAX) const {
        out.clear();
        // Sizing to the smaller bound lets one check reject a link that lies past the table or
        // past the file.
        std::vector<bool> visited(std::min(table.size(), limit));
        // With `want` set, only the links a stream needs are walked and checked, so a chain that
        // runs on past them is not an error.
        for (std::uint32_t s = start; s != kEndOfChain && out.size() < want; s = table[s]) {
            if (s >= visited.size()) {
                why = "a sector chain leads outside the file";
                return false;
            }
            if (visited[s]) {
                why = "a sector chain runs in a loop";
                return false;
            }
            visited[s] = true;
            out.push_back(s);
        }
        return true;
    }

    // The workbook stream among the root storage's own entries (its tree of siblings), not one
    // inside a storage below it, as a workbook that embeds another workbook holds: "Workbook",
    // else the older "Book". False when the tree leads outside the directory or loops.
    template <class Entry>
    static bool findInRoot(std::size_t entries, const Entry& entry, std::string_view& wanted,
                           std::string& why) {
        std::string_view book;
        std::vector<bool> visited(entries);
        // Only the root's child and the left (0x44) and right (0x48) siblings are followed; a
        // storage's own child at 0x4C is never pushed, so nested streams stay unseen.
        std::vector<std::uint32_t> pending{u32(entry(0), 0x4C)};
        while (!pending.empty()) {
            const std::uint32_t id = pending.back();
            pending.pop_back();
            if (id == kFreeSector)
                continue;
            // Id 0 is the root, so reaching it again, like reaching any entry twice, means the
            // tree loops.
            if (id >= entries || id == 0 || visited[id]) {
                why = "its directory's tree of entries " +
                      std::string(id >= entries ? "leads outside the directory" : "runs in a loop");
                return false;
            }
            visited[id] = true;
            const std::string_view e = entry(id);
            pending.push_back(u32(e, 0x44));
            pending.push_back(u32(e, 0x48));
            // Only stream entries (type 2) are candidates; storages still lead on through their
            // siblings.
            if (e[0x42] != 2)
                continue;
            const std::string name = entryName(e);
            // The first match is kept, and "book" is used only when no "workbook" is found.
            if (name == "workbook" && wanted.empty())
                wanted = e;
            else if (name == "book" && book.empty())
                book = e;
        }
        if (wanted.empty())
            wanted = book;
        return true;
    }

    static std::string entryName(std::string_view e) {
        const std::uint16_t bytes = u16(e, 0x40);
        std::string name;
        // The length at 0x40 counts bytes with the two-byte terminator: for "Workbook" it is 18,
        // so i runs 0 to 14 and reads 8 characters.
        for (std::size_t i = 0; i + 3 < std::min<std::size_t>(bytes, 64); i += 2) {
            const std::uint16_t c = u16(e, i);
            // Lower-casing makes "WORKBOOK" match; a non-ASCII unit becomes '?', which no wanted
            // name contains.
            name += c < 0x80 ? static_cast<char>(std::tolower(c)) : '?';
        }
        return name;
    }

    std::uint64_t entrySize(std::string_view e) const {
        // Version 3 files keep only the low 32 bits; the high ones may hold anything.
        return version4_ ? (static_cast<std::uint64_t>(u32(e, 0x7C)) << 32 | u32(e, 0x78)) : u32(e, 0x78);
    }

    bool gather(const std::vector<std::uint32_t>& chain, std::size_t unit, std::uint64_t size,
                const std::function<std::string_view(std::uint32_t)>& part, std::string& out,
                std::string& why) const {
        // For example, 10 sectors of 512 bytes cannot hold a stated size of 6000.
        if (chain.size() * unit < size) {
            why = "a stream is shorter than the size its directory entry states";
            return false;
        }
        out.clear();
        out.reserve(static_cast<std::size_t>(size));
        // The last part is cut to what remains: for 5000 bytes in 512-byte sectors, the tenth
        // gives 392.
        for (std::size_t i = 0; out.size() < size; ++i)
            out.append(part(chain[i]).substr(0, static_cast<std::size_t>(size) - out.size()));
        return true;
    }

    bool readStream(std::uint32_t start, std::uint64_t size, std::string& out, std::string& why) const {
        std::vector<std::uint32_t> chain;
        // Rounded up: 5000 bytes in 512-byte sectors need 10 links.
        const std::size_t want = static_cast<std::size_t>((size + sector_ - 1) / sector_);
        return follow(fat_, start, sectors_, chain, why, want) &&
               gather(
                   chain, sector_, size, [&](std::uint32_t s) { return sectorOf(s); }, out, why);
    }

    bool readMini(std::string_view root, std::uint32_t start, std::uint64_t size, std::string& out,
                  std::string& why) const {
        std::string miniStream, miniFatBytes;
        const std::uint64_t rootSize = entrySize(root);
        // The root entry's size is the mini stream's length, read whole into memory below.
        if (rootSize > kMaxWorkbookStream) {
            why = "its mini stream is larger than the file";
            return false;
        }
        std::vector<std::uint32_t> chain;
        // The mini stream is an ordinary stream starting at the root's sector 0x74, and the mini
        // allocation table is a chain starting at 0x3C.
        if (!readStream(u32(root, 0x74), rootSize, miniStream, why) ||
            !follow(fat_, u32(file_, 0x3C), sectors_, chain, why))
            return false;
        std::vector<std::uint32_t> miniFat;
        for (const std::uint32_t s : chain) {
            const std::string_view f = sectorOf(s);
            for (std::size_t i = 0; i < sector_ / 4; ++i)
                miniFat.push_back(u32(f, 4 * i));
        }
        const std::size_t want = static_cast<std::size_t>((size + kMiniSectorBytes - 1) / kMiniSectorBytes);
        // Mini sectors must lie in whole 64-byte units of the mini stream: 3000 bytes give 46.
        return follow(miniFat, start, miniStream.size() / kMiniSectorBytes, chain, why, want) &&
               gather(
                   chain, kMiniSectorBytes, size,
                   [&](std::uint32_t s) {
                       return std::string_view(miniStream).substr(s * kMiniSectorBytes, kMiniSectorBytes);
                   },
                   out, why);
    }

    std::string_view file_;
    std::size_t sector_ = 512;
    bool version4_ = false;
    std::size_t sectors_ = 0; // whole sectors the file holds after its header
    std::vector<std::uint32_t> fat_;
};

// Writes an ASCII name as UTF-16LE units; the length field counts the terminator, so "Workbook"
// stores 18.
void putEntry(std::string& dir, std::size_t at, const char* name, char type, std::uint32_t child,
              std::uint32_t start, std::uint64_t size) {
    const std::size_t n = std::strlen(name);
    for (std::size_t i = 0; i < n; ++i)
        put16(dir, at + 2 * i, static_cast<std::uint16_t>(name[i]));
    put16(dir, at + 0x40, static_cast<std::uint16_t>(2 * (n + 1)));
    dir[at + 0x42] = type;
    dir[at + 0x43] = 1; // black
    put32(dir, at + 0x44, kFreeSector);
    put32(dir, at + 0x48, kFreeSector);
    put32(dir, at + 0x4C, child);
    put32(dir, at + 0x74, start);
    // The size is split into low and high 32 bits at 0x78 and 0x7C, the form entrySize reads for
    // version 4.
    put32(dir, at + 0x78, static_cast<std::uint32_t>(size));
    put32(dir, at + 0x7C, static_cast<std::uint32_t>(size >> 32));
}

} // namespace

CompoundRead ReadWorkbookStream(std::string_view file, std::string& stream, std::string& why) {
    return Container(file).read(stream, why);
}

std::string CompoundFileWithWorkbook(std::string_view stream) {
    constexpr std::size_t kSector = 4096, kPerFat = kSector / 4;
    // A stream below the mini-stream cutoff (4096 bytes) would belong in the mini stream; it is
    // padded with zeros to the cutoff instead, which readers take for the end of the records.
    const std::size_t size = std::max<std::size_t>(stream.size(), 4096);
    const std::size_t dataSectors = (size + kSector - 1) / kSector;
    std::size_t fatSectors = 1;
    // The table must cover its own sectors, the directory and the data: 2560 data sectors need 3
    // table sectors, since 3 × 1024 ≥ 2564.
    while (fatSectors * kPerFat < fatSectors + 1 + dataSectors)
        ++fatSectors;
    const auto dirSector = static_cast<std::uint32_t>(fatSectors);
    const std::uint32_t firstData = dirSector + 1;

    // Two sectors beyond the table and the data: the header's slot and the directory.
    std::string out(kSector * (2 + fatSectors + dataSectors), '\0');
    std::memcpy(out.data(), kSignature, sizeof kSignature);
    put16(out, 0x18, 0x003E);
    put16(out, 0x1A, 4);
    put16(out, 0x1C, 0xFFFE);
    put16(out, 0x1E, 12);
    put16(out, 0x20, 6);
    // Version 4 headers count directory sectors at 0x28; there is just one.
    put32(out, 0x28, 1);
    put32(out, 0x2C, static_cast<std::uint32_t>(fatSectors));
    put32(out, 0x30, dirSector);
    // Cutoff 4096 with no mini allocation table and no extra table sectors: the stream always uses
    // regular sectors.
    put32(out, 0x38, 4096);
    put32(out, 0x3C, kEndOfChain);
    put32(out, 0x44, kEndOfChain);
    // Table sectors are 0 to fatSectors - 1, listed in the header; unused slots are free.
    for (int i = 0; i < kHeaderFatSlots; ++i)
        put32(out, 0x4C + 4 * static_cast<std::size_t>(i),
              static_cast<std::size_t>(i) < fatSectors ? static_cast<std::uint32_t>(i) : kFreeSector);

    const auto at = [&](std::size_t sector) { return (sector + 1) * kSector; };
    // Every slot of the table is written, so the sectors past the data are marked free.
    for (std::size_t i = 0; i < fatSectors * kPerFat; ++i) {
        std::uint32_t v = kFreeSector;
        if (i < fatSectors)
            v = kFatSector;
        else if (i == dirSector)
            v = kEndOfChain;
        else if (i < firstData + dataSectors)
            v = i + 1 == firstData + dataSectors ? kEndOfChain : static_cast<std::uint32_t>(i + 1);
        put32(out, at(0) + 4 * i, v);
    }
    std::string dir(kSector, '\0');
    // The root's child is entry 1, the workbook stream; start end-of-chain and size 0 mean there
    // is no mini stream.
    putEntry(dir, 0, "Root Entry", 5, 1, kEndOfChain, 0);
    putEntry(dir, kDirEntryBytes, "Workbook", 2, kFreeSector, firstData, size);
    // The remaining slots get the no-sibling and no-child markers, so no tree leads into them.
    for (std::size_t e = 2; e < kSector / kDirEntryBytes; ++e)
        for (std::size_t off : {0x44, 0x48, 0x4C})
            put32(dir, e * kDirEntryBytes + off, kFreeSector);
    out.replace(at(dirSector), kSector, dir);
    // Only the stream's bytes are copied; padding up to 4096 and to the last sector stays zero.
    std::memcpy(out.data() + at(firstData), stream.data(), stream.size());
    return out;
}

} // namespace workbook
