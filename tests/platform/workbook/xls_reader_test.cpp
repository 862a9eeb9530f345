#include "platform/workbook/compound_file.h"
#include "platform/workbook/workbook_file.h"
#include "platform/workbook/xls_reader.h"
#include "platform/workbook/xls_report.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testsupport;
using workbook::Cell;
namespace fs = std::filesystem;

namespace {

const std::string kTargets = std::string(VANTORIX_FIXTURES) + "/hdx_targets.xls";
const std::string kCrafted = std::string(VANTORIX_FIXTURES) + "/crafted_xls/";

// BIFF8 records by hand, for workbooks no spreadsheet program writes.
std::string le(std::uint64_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string record(std::uint16_t type, const std::string& body) {
    return le(type, 2) + le(body.size(), 2) + body;
}

std::string numberRecord(std::uint16_t row, std::uint16_t column, double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return record(0x0203, le(row, 2) + le(column, 2) + le(0, 2) + le(bits, 8));
}

std::string labelSstRecord(std::uint16_t row, std::uint16_t column, std::uint32_t index) {
    return record(0x00FD, le(row, 2) + le(column, 2) + le(0, 2) + le(index, 4));
}

// A workbook stream of one worksheet "S": `globals` go before the sheet list (a shared-string
// table), `cells` into the sheet after a DIMENSION record of `rows` x `columns`.
std::string workbookStream(const std::string& globals, std::uint32_t rows, std::uint16_t columns,
                           const std::string& cells) {
    const std::string bof = le(0x0600, 2) + le(0x0005, 2) + std::string(12, '\0');
    const std::string head = record(0x0809, bof) + globals;
    const std::size_t sheetAt = head.size() + 13 + 4; // after the sheet record and EOF
    const std::string sheetRecord = record(0x0085, le(sheetAt, 4) + le(0, 2) + le(1, 1) + le(0, 1) + "S");
    const std::string eof = record(0x000A, "");
    const std::string sheetBof = le(0x0600, 2) + le(0x0010, 2) + std::string(12, '\0');
    return head + sheetRecord + eof + record(0x0809, sheetBof) +
           record(0x0200, le(0, 4) + le(rows, 4) + le(0, 2) + le(columns, 2) + le(0, 2)) + cells + eof;
}

std::string writeWorkbook(const ScratchDir& dir, const std::string& name, const std::string& stream) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << workbook::CompoundFileWithWorkbook(stream);
    return path;
}

double numberAt(const workbook::Sheet& s, const char* ref) {
    std::size_t row = 0;
    int column = 0;
    EXPECT_TRUE(workbook::ParseCellReference(ref, row, column)) << ref;
    const Cell& c = s.at(row, column);
    EXPECT_EQ(c.kind, Cell::Kind::Number) << ref;
    return c.number;
}

const Cell& cellAt(const workbook::Sheet& s, const char* ref) {
    std::size_t row = 0;
    int column = 0;
    EXPECT_TRUE(workbook::ParseCellReference(ref, row, column)) << ref;
    return s.at(row, column);
}

TEST(XlsReader, ReadsTheCellsOfAWorksheetWrittenBySpreadsheetLibrary) {
    workbook::Sheet s;
    std::string message;
    ASSERT_EQ(workbook::ReadWorkbookWorksheet(kTargets, 0, s, message), 0) << message;
    EXPECT_EQ(s.name, "Targets");
    EXPECT_DOUBLE_EQ(numberAt(s, "L3"), 400.12345);
    EXPECT_DOUBLE_EQ(numberAt(s, "O3"), 2); // a whole number, stored as an integer
    EXPECT_DOUBLE_EQ(numberAt(s, "O4"), 3.9);
    EXPECT_EQ(cellAt(s, "M4").kind, Cell::Kind::Text);
    EXPECT_EQ(cellAt(s, "M4").text(), "501.25");
    EXPECT_EQ(cellAt(s, "G4").text(), "PEP\u03b2"); // UTF-8 out of the workbook's UTF-16
    EXPECT_EQ(cellAt(s, "L2").text(), "Min m/z");
    EXPECT_TRUE(cellAt(s, "G5").empty());
    EXPECT_TRUE(cellAt(s, "L6").empty());
    EXPECT_DOUBLE_EQ(numberAt(s, "O7"), 999);

    ASSERT_EQ(workbook::ReadWorkbookWorksheet(kTargets, 1, s, message), 0) << message;
    EXPECT_EQ(s.name, "Other");
    EXPECT_DOUBLE_EQ(numberAt(s, "L3"), 1);
    EXPECT_TRUE(cellAt(s, "L4").empty());
}

TEST(XlsReader, FilesThatAreNotReadableWorkbooksAreNamedInTheMessage) {
    ScratchDir dir;
    std::ofstream(dir / "text.xls") << "Min m/z\t400\n";
    // A compound-document signature with nothing behind it.
    std::ofstream(dir / "cut.xls", std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    fs::copy_file(kTargets, dir / "copy.xls");
    const struct {
        std::string path;
        std::size_t index;
        const char* says;
    } cases[] = {
        {(dir / "none.xls").string(), 0, "none.xls"},
        {(dir / "text.xls").string(), 0, "text.xls"},
        {(dir / "cut.xls").string(), 0, "cut.xls"},
        {(dir / "copy.xls").string(), 2, "no worksheet 3"},
    };
    for (const auto& c : cases) {
        workbook::Sheet s;
        std::string message;
        EXPECT_EQ(workbook::ReadWorkbookWorksheet(c.path, c.index, s, message), -1) << c.path;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_TRUE(s.rows.empty());
    }
}

} // namespace

namespace {

TEST(XlsReader, DamagedOrCraftedWorkbooksEndInARefusal) {
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"crash-sst.xls", "it is damaged: the workbook stream stops inside the records of a sheet"},
        {"over-read-sst.xls", "it is damaged: the shared-string table runs past its record"},
        // Four sheets of 65536 x 256 cells declared in 3 kB: one whole sheet is allowed, the
        // second is refused before anything is laid out.
        {"four-declared-full-sheets.xls",
         "it declares more cells than it can hold: its worksheets declare 33554432 cells (worksheet 2: "
         "65536 rows x 256 columns), more than its workbook stream of "},
        {"sector-chain-loop.xls", "it is damaged: a sector chain runs in a loop."},
        {"nan-inf-cells.xls", "worksheet \"N\": Cell L3 holds \"nan\", which is not a number."},
    };
    for (const auto& c : cases) {
        workbook::Sheet s;
        std::string message;
        EXPECT_EQ(workbook::ReadWorkbookWorksheet(kCrafted + c.file, 0, s, message), -1) << c.file;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_NE(message.find(c.file), std::string::npos) << message;
    }
}

// The reading library loses blocks it allocated on some damaged files. In a build with the
// sanitizers, whose leak check ends the reading program with a report (and a failing status, or a
// signal under abort_on_error), that was taken for a crash of the reading; the library's leaks are
// not the reading program's own, and the workbook is read as the library reads it.
TEST(XlsReader, TheLibrarysOwnLeaksDoNotEndTheReading) {
    for (std::size_t sheet : {0, 1}) {
        workbook::Sheet s;
        std::string message;
        workbook::ReadWorkbookWorksheet(kCrafted + "library-leaks-at-exit.xls", sheet, s, message);
        EXPECT_EQ(message.find("reading it ended with"), std::string::npos) << message;
    }
}

TEST(XlsReader, NumbersThatAreNotFiniteAndCellsBeyondColumnIVAreRefused) {
    ScratchDir dir;
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        std::string cells;
        std::uint16_t columns;
        const char* says;
    } cases[] = {
        {numberRecord(2, 11, 400) + numberRecord(2, 12, -inf), 13,
         "Cell M3 holds \"-inf\", which is not a number."},
        {numberRecord(2, 13, inf), 14, "Cell N3 holds \"inf\""},
        {numberRecord(1, 16640, 5), 16641, "a cell (row 2, column 16641) lies beyond column IV"},
        {numberRecord(4, 3, 5), 3, "a cell (row 5, column 4) lies outside the size its worksheet declares"},
    };
    for (const auto& c : cases) {
        const std::string path = writeWorkbook(dir, "cells.xls", workbookStream("", 10, c.columns, c.cells));
        workbook::Sheet s;
        std::string message;
        EXPECT_EQ(workbook::ReadWorkbookWorksheet(path, 0, s, message), -1) << c.says;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

TEST(XlsReader, SharedTextsCutAcrossContinueRecordsReadWhole) {
    ScratchDir dir;
    // A table of two texts; the second, 9000 characters, is cut at the end of the SST record
    // and goes on in a CONTINUE record after a flags byte. Then the same with two-byte
    // characters cut on a character boundary.
    const std::string longText(9000, 'A');
    const std::string head = le(2, 4) + le(2, 4) + le(3, 2) + le(0, 1) + "PEP" + le(9000, 2) + le(0, 1);
    const std::size_t first = 8224 - head.size();
    const std::string narrow =
        record(0x00FC, head + longText.substr(0, first)) + record(0x003C, le(0, 1) + longText.substr(first));
    std::string wide;
    for (int i = 0; i < 5000; ++i)
        wide += le(0x03B2, 2); // beta
    const std::string wideHead = le(2, 4) + le(2, 4) + le(3, 2) + le(0, 1) + "PEP" + le(5000, 2) + le(1, 1);
    const std::size_t wideFirst = (8224 - wideHead.size()) / 2 * 2;
    const std::string wideSst = record(0x00FC, wideHead + wide.substr(0, wideFirst)) +
                                record(0x003C, le(1, 1) + wide.substr(wideFirst));
    std::string beta;
    for (int i = 0; i < 5000; ++i)
        beta += "\u03b2";
    const struct {
        std::string sst;
        std::string second;
    } cases[] = {{narrow, longText}, {wideSst, beta}};
    for (const auto& c : cases) {
        const std::string path = writeWorkbook(
            dir, "texts.xls", workbookStream(c.sst, 3, 7, labelSstRecord(2, 6, 1) + labelSstRecord(1, 6, 0)));
        workbook::Sheet s;
        std::string message;
        ASSERT_EQ(workbook::ReadWorkbookWorksheet(path, 0, s, message), 0) << message;
        EXPECT_EQ(cellAt(s, "G2").text(), "PEP");
        EXPECT_EQ(cellAt(s, "G3").text(), c.second);
    }
}

} // namespace

namespace {

TEST(XlsReader, OneWholeSheetIsReadHoweverSparseOrTallAndSmallItsFile) {
    ScratchDir dir;
    // A1, B1 and IV65536, as a spreadsheet program writes them: the sheet declares 65536 x 256.
    const std::string sparse = writeWorkbook(
        dir, "sparse.xls",
        workbookStream("", 65536, 256,
                       numberRecord(0, 0, 1) + numberRecord(0, 1, 2) + numberRecord(65535, 255, 3)));
    workbook::Sheet s;
    std::string message;
    workbook::ChildLimits limits;
    limits.timeoutMs = 60000; // the library lays out all 16.7 M cells: seconds under the sanitizers
    ASSERT_EQ(workbook::ReadXlsWorksheet(sparse, 0, s, message, limits), 0) << message;
    EXPECT_DOUBLE_EQ(numberAt(s, "A1"), 1);
    EXPECT_DOUBLE_EQ(numberAt(s, "B1"), 2);
    EXPECT_DOUBLE_EQ(numberAt(s, "IV65536"), 3);
    EXPECT_EQ(s.rows.size(), 2u);
}

TEST(XlsReader, ReadsStayRightWhileOtherThreadsConvertCharacterSetsAndLoadLibraries) {
    // Threads that hold the C library's character-set and loader locks again and again: a
    // reading process forked from this one at such a moment would wait on them for ever.
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    for (int i = 0; i < 2; ++i)
        busy.emplace_back([&stop, i] {
            while (!stop.load()) {
                if (i == 0) {
                    const iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
                    if (cd != iconv_t(-1))
                        iconv_close(cd);
                } else if (void* lib = dlopen("libm.so.6", RTLD_NOW)) {
                    dlclose(lib);
                }
            }
        });
    int failed = 0;
    std::string firstFailure;
    for (int read = 0; read < 8; ++read) {
        workbook::Sheet s;
        std::string message;
        if (workbook::ReadXlsWorksheet(kTargets, 0, s, message) != 0 || s.name != "Targets") {
            if (failed++ == 0)
                firstFailure = message;
        }
    }
    stop = true;
    for (std::thread& t : busy)
        t.join();
    EXPECT_EQ(failed, 0) << firstFailure;
}

// Runs the reading program for a program that ends at once: the reading, adopted by a keeper
// of orphans, starts only once the program that asked for it is gone, and names as its parent
// that program (`askerNamed`) or the keeper it has now. Whether it took its stream, and its
// exit status.
struct OrphanRead {
    bool tookStream = false;
    int status = -1;
};
OrphanRead readAsOrphan(bool askerNamed) {
    const char* program = VANTORIX_XLS_READ_PROGRAM;
    const int stream = memfd_create("stream", 0);
    const std::string bytes(4096, 'x');
    int go[2];
    if (stream < 0 || write(stream, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        lseek(stream, 0, SEEK_SET) != 0 || pipe(go) != 0)
        return {};
    const pid_t keeper = fork();
    if (keeper == 0) {
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        const pid_t asker = fork();
        if (asker == 0) {
            // Taken before the fork: the asker may be gone before its child first runs.
            const pid_t askedBy = getpid();
            if (fork() == 0) {
                char c = 0;
                if (read(go[0], &c, 1) != 1)
                    _exit(126);
                char parent[32];
                std::snprintf(parent, sizeof parent, "%d", static_cast<int>(askerNamed ? askedBy : getppid()));
                dup2(stream, STDIN_FILENO);
                const int null = open("/dev/null", O_WRONLY);
                dup2(null, STDOUT_FILENO);
                char* const argv[] = {const_cast<char*>(program), const_cast<char*>("0"), const_cast<char*>("0"),
                                      const_cast<char*>("60"), parent, nullptr};
                execv(program, argv);
                _exit(127);
            }
            _exit(0);
        }
        int st = 0;
        waitpid(asker, &st, 0);
        if (write(go[1], "g", 1) != 1 || waitpid(-1, &st, 0) < 0)
            _exit(254);
        const bool took = lseek(stream, 0, SEEK_CUR) > 0;
        _exit(WIFEXITED(st) ? WEXITSTATUS(st) + (took ? 100 : 0) : 255);
    }
    close(go[0]);
    close(go[1]);
    int st = 0;
    waitpid(keeper, &st, 0);
    close(stream);
    const int code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    if (code < 0 || code >= 254)
        return {};
    return {code >= 100, code % 100};
}

TEST(XlsReader, TheReadingEndsUnreadWhenTheProgramThatAskedEndedBeforeItsFirstLook) {
    const OrphanRead orphan = readAsOrphan(true);
    EXPECT_FALSE(orphan.tookStream);
    EXPECT_EQ(orphan.status, 2);
    // Named with the parent it has, the same reading goes ahead and takes its stream.
    EXPECT_TRUE(readAsOrphan(false).tookStream);
}

// A genuine workbook with a cell in the far corner of a whole sheet is read within the default
// limits, and the verdict on a read too large is its processor time, however busy the machine.
TEST(XlsReader, AWholeSheetIsJudgedByProcessorTime) {
    const std::string whole = std::string(VANTORIX_FIXTURES) + "/crafted_xls/genuine-whole-sheet.xls";
    workbook::Sheet s;
    std::string message;
    ASSERT_EQ(workbook::ReadXlsWorksheet(whole, 0, s, message), 0) << message;
    EXPECT_FALSE(s.rows.empty());

    workbook::ChildLimits limits;
    limits.cpuSeconds = 1;
    EXPECT_EQ(workbook::ReadXlsWorksheet(whole, 0, s, message, limits), -1);
    EXPECT_NE(message.find("cannot be read: reading it took more than 1 s of processor time."), std::string::npos)
        << message;
}

TEST(XlsReader, AReadPastItsTimeSaysItTimedOut) {
    workbook::ChildLimits limits;
    limits.timeoutMs = 1;
    workbook::Sheet s;
    std::string message;
    EXPECT_EQ(workbook::ReadXlsWorksheet(kTargets, 0, s, message, limits), -1);
    EXPECT_NE(message.find("hdx_targets.xls\" cannot be read: reading it timed out after 1 s."),
              std::string::npos)
        << message;
}

} // namespace

namespace {

TEST(XlsReader, ASharedTextLongerThanTheLibraryTakesIsNamedNotCalledDamage) {
    // A 20 000-character text over three records: the second of a table of two.
    const std::string longText = "Notes on the run of 12 May: " + std::string(20000 - 28, 'x');
    const std::string head = le(2, 4) + le(2, 4) + le(3, 2) + le(0, 1) + "PEP" + le(20000, 2) + le(0, 1);
    const std::size_t first = 8224 - head.size();
    const std::string sst = record(0x00FC, head + longText.substr(0, first)) +
                            record(0x003C, le(0, 1) + longText.substr(first, 8223)) +
                            record(0x003C, le(0, 1) + longText.substr(first + 8223));
    ScratchDir dir;
    const std::string path =
        writeWorkbook(dir, "long.xls", workbookStream(sst, 3, 7, labelSstRecord(2, 6, 1)));
    workbook::Sheet s;
    std::string message;
    EXPECT_EQ(workbook::ReadWorkbookWorksheet(path, 0, s, message), -1);
    EXPECT_EQ(message,
              "The workbook \"" + path +
                  "\" cannot be read: it holds a text of 20000 characters (shared text 2, \"Notes on "
                  "the run of 12 M...\"), longer than the reading library takes: at most two records "
                  "of the file, about 16400 characters (8200 outside Latin-1).");
}

} // namespace

namespace {

// A table of one 16 000-character text named by `cells` cells down column A.
std::string manyCellsOfOneText(std::uint32_t cells) {
    const std::string text(16000, 'T');
    const std::string head = le(cells, 4) + le(1, 4) + le(text.size(), 2) + le(0, 1);
    const std::size_t first = 8224 - head.size();
    const std::string sst =
        record(0x00FC, head + text.substr(0, first)) + record(0x003C, le(0, 1) + text.substr(first));
    std::string labels;
    for (std::uint32_t row = 0; row < cells; ++row)
        labels += labelSstRecord(static_cast<std::uint16_t>(row), 0, 0);
    return workbookStream(sst, cells, 1, labels);
}

TEST(XlsReader, TheReportAndTheCellsTextsAreBoundedAsTheyArrive) {
    ScratchDir dir;
    const std::string few = writeWorkbook(dir, "few.xls", manyCellsOfOneText(600));
    workbook::Sheet s;
    std::string message;
    ASSERT_EQ(workbook::ReadWorkbookWorksheet(few, 0, s, message), 0) << message;
    ASSERT_EQ(s.rows.size(), 600u);
    EXPECT_EQ(cellAt(s, "A600").text(), std::string(16000, 'T'));

    // 60 000 cells naming the text in an 870 kB file: read, every cell holding the one text
    // (its copies would take 960 MB).
    const std::string many = writeWorkbook(dir, "many.xls", manyCellsOfOneText(60000));
    ASSERT_EQ(workbook::ReadWorkbookWorksheet(many, 0, s, message), 0) << message;
    ASSERT_EQ(s.rows.size(), 60000u);
    EXPECT_EQ(cellAt(s, "A60000").sharedText(), cellAt(s, "A1").sharedText());
    EXPECT_EQ(cellAt(s, "A60000").text(), std::string(16000, 'T'));

    // Past its bound the report is refused as it arrives, with what it came to.
    workbook::ChildLimits small;
    small.outputBytes = 20000;
    EXPECT_EQ(workbook::ReadXlsWorksheet(few, 0, s, message, small), -1);
    EXPECT_NE(message.find("its cells hold more than 20000 bytes of values and texts"), std::string::npos)
        << message;
}

} // namespace

namespace {

// A reading program that writes without end is stopped at the bound the workbook's stream
// sets, and the fault is named as the reading program's, not the workbook's.
TEST(XlsReader, AReadingProgramThatWritesWithoutEndIsNamedAsAtFault) {
    testsupport::ScratchDir dir;
    const std::string program = (dir / "endless-reader").string();
    {
        std::ofstream out(program);
        // A good start (status 0, the sheet's name), then one number cell over and over.
        out << "#!/usr/bin/python3\nimport struct, sys\nsys.stdin.buffer.read()\n"
               "o = sys.stdout.buffer\no.write(struct.pack('<iI', 0, 1) + b'S')\n"
               "cell = struct.pack('<BIHd', "
            << int(workbook::kXlsNumber)
            << ", 0, 0, 1.5) * 4096\nwhile True:\n    o.write(cell)\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    workbook::SetXlsReadingProgram(program);
    workbook::Sheet s;
    std::string message;
    const int status = workbook::ReadXlsWorksheet(kTargets, 0, s, message);
    workbook::SetXlsReadingProgram(std::nullopt);
    EXPECT_EQ(status, -1);
    EXPECT_NE(message.find("the program that reads .xls workbooks (vantorix-xls-read) failed: it wrote more than "),
              std::string::npos)
        << message;
    EXPECT_EQ(message.find("workbook of its size"), std::string::npos) << message;
}

} // namespace
