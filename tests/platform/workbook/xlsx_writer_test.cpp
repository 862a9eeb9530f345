#include "platform/text/replacing_file.h"
#include "platform/workbook/csv_reader.h"
#include "platform/workbook/sheet_names.h"
#include "platform/workbook/xlsx_number_text.h"
#include "platform/workbook/xlsx_reader.h"
#include "platform/workbook/xlsx_writer.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testsupport;
using workbook::Cell;
namespace fs = std::filesystem;

namespace {

TEST(SheetNames, MadeValidAndUnique) {
    EXPECT_EQ(workbook::ValidSheetName("a[b]c:d*e?f/g\\h"), "a_b_c_d_e_f_g_h");
    EXPECT_EQ(workbook::ValidSheetName("'quoted'"), "quoted");
    EXPECT_EQ(workbook::ValidSheetName(""), "Sheet");
    EXPECT_EQ(workbook::ValidSheetName(std::string(40, 'x')), std::string(31, 'x'));
    // 31 characters, not bytes; a character is never split.
    const std::string umlauts = workbook::ValidSheetName(
        std::string(20, 'a') +
        "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4");
    EXPECT_EQ(umlauts,
              std::string(20, 'a') +
                  "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4");
    EXPECT_EQ(workbook::ValidSheetName("caf\xe9"), "caf\xc3\xa9"); // Latin-1 byte to UTF-8

    // Readers take sheet names without regard to case, also beyond ASCII.
    const std::vector<std::string> accented = {"\u00C9t\u00E9", "\u0141\u00F3d\u017A", "\u03A3\u03B9\u03B3\u03BC\u03B1",
                                               "\u041F\u0438\u043A"}; // Été, Łódź, Σιγμα, Пик
    EXPECT_EQ(workbook::UniqueSheetName("\u00E9t\u00E9", accented), "\u00E9t\u00E9 (2)");
    EXPECT_EQ(workbook::UniqueSheetName("\u0142\u00D3D\u0179", accented), "\u0142\u00D3D\u0179 (2)");
    EXPECT_EQ(workbook::UniqueSheetName("\u03C3\u0399\u03B3\u039C\u0391", accented), "\u03C3\u0399\u03B3\u039C\u0391 (2)");
    EXPECT_EQ(workbook::UniqueSheetName("\u043F\u0418\u041A", accented), "\u043F\u0418\u041A (2)");
    EXPECT_EQ(workbook::UniqueSheetName("\u00C8t\u00E9", accented), "\u00C8t\u00E9"); // È is another letter
    // Every cased script folds alike: Greek capitals with tonos, Cyrillic beyond the basic
    // alphabet, Armenian, Georgian Mtavruli, Cherokee, Deseret; ß and ẞ are one letter; the
    // dotted capital I has no one-letter folding and stays apart from i.
    const std::vector<std::string> scripts = {"\u03AC\u03BB\u03C6\u03B1", "\u0491\u0440\u0443\u043D\u0442",
                                              "\u0561\u0562", "\u10D0\u10D1", "\u13A0\u13A1", "\U00010428",
                                              "Stra\u00DFe", "i"};
    for (const char* upper : {"\u0386\u039B\u03A6\u0391", "\u0386\u03BB\u03C6\u03B1", "\u0490\u0440\u0443\u043D\u0442",
                              "\u0531\u0532", "\u1C90\u1C91", "\uAB70\u13A1", "\U00010400", "STRA\u1E9EE"})
        EXPECT_EQ(workbook::UniqueSheetName(upper, scripts), std::string(upper) + " (2)") << upper;
    EXPECT_EQ(workbook::UniqueSheetName("\u0130", scripts), "\u0130");

    std::vector<std::string> taken = {"run", "RUN (2)", std::string(31, 'y')};
    EXPECT_EQ(workbook::UniqueSheetName("Run", taken), "Run (3)");
    EXPECT_EQ(workbook::UniqueSheetName(std::string(35, 'y'), taken), std::string(27, 'y') + " (2)");
    EXPECT_EQ(workbook::UniqueSheetName("new", taken), "new");
}

// Only well-formed UTF-8 passes as it is; every byte of anything else is taken as a Latin-1
// character, so that a text or sheet name of any bytes is written as a workbook that reads back.
TEST(XlsxWriterFile, BytesThatAreNotUtf8AreWrittenAsLatin1AndReadBack) {
    struct Case {
        const char* name;
        std::string bytes, utf8;
    };
    const Case cases[] = {
        {"two bytes", "\xC3\xA9", "\xC3\xA9"},
        {"lowest three bytes", "\xE0\xA0\x80", "\xE0\xA0\x80"},
        {"last before the surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
        {"lowest four bytes", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"overlong two bytes", "\xC0\x80", "\xC3\x80\xC2\x80"},
        {"overlong three bytes", "\xE0\x80\x80", "\xC3\xA0\xC2\x80\xC2\x80"},
        {"overlong four bytes", "\xF0\x80\x80\x80", "\xC3\xB0\xC2\x80\xC2\x80\xC2\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
        {"lead F6", "\xF6\x8C\x97\x9A", "\xC3\xB6\xC2\x8C\xC2\x97\xC2\x9A"},
        {"lead F5 and FF", "\xF5\xFF", "\xC3\xB5\xC3\xBF"},
        {"cut short", "\xE2\x82", "\xC3\xA2\xC2\x82"},
        {"lone continuation", "\x80", "\xC2\x80"},
    };
    ScratchDir dir;
    const std::string path = (dir / "bytes.xlsx").string();
    std::string sheetName;
    {
        workbook::XlsxWriter w(path);
        sheetName = w.addSheet("run \xED\xA0\x80");
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(workbook::ToUtf8("a" + cases[i].bytes + "z"), "a" + cases[i].utf8 + "z")
                << cases[i].name;
            w.text(i, 0, "a" + cases[i].bytes + "z");
        }
        ASSERT_EQ(w.commit(), 0) << w.message();
    }
    EXPECT_EQ(sheetName, "run \xC3\xAD\xC2\xA0\xC2\x80");
    std::vector<workbook::Sheet> sheets;
    std::string message;
    ASSERT_EQ(workbook::ReadAllWorksheets(path, sheets, message), 0) << message;
    EXPECT_EQ(sheets[0].name, sheetName);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(sheets[0].at(i + 1, 0).text(), "a" + cases[i].utf8 + "z") << cases[i].name;
}

// U+FFFE and U+FFFF are well-formed UTF-8 that XML does not allow: a text holding them reads
// back as it was, and a sheet name has them replaced as it has control characters. So do NUL,
// CR and texts that look like escapes next to them.
TEST(XlsxWriterFile, CharactersXmlForbidsReadBack) {
    const std::string texts[] = {
        "a\xEF\xBF\xBFz",                    // U+FFFF
        "\xEF\xBF\xBE",                       // U+FFFE alone
        "\xEF\xBF\xBD\xEF\xBF\xBE_x0041_\x01", // next to U+FFFD, a literal escape and a control character
        "_x\xEF\xBF\xBF_xFFFF_",
        std::string("cut\0at NUL", 10),
        "id_x0041\r",               // a literal escape without its "_", before an escaped character
        "b_x00e9\x01" "c",
        "_x0041\xEF\xBF\xBE_x0042_x0043_",
        "end_x0041",
        "_x00410_x004",
    };
    ScratchDir dir;
    const std::string path = (dir / "forbidden.xlsx").string();
    std::string sheetName;
    {
        workbook::XlsxWriter w(path);
        sheetName = w.addSheet("run\xEF\xBF\xBE\xEF\xBF\xBF");
        for (std::size_t i = 0; i < std::size(texts); ++i)
            w.text(i, 0, texts[i]);
        ASSERT_EQ(w.commit(), 0) << w.message();
    }
    EXPECT_EQ(sheetName, "run__");
    std::vector<workbook::Sheet> sheets;
    std::string message;
    ASSERT_EQ(workbook::ReadAllWorksheets(path, sheets, message), 0) << message;
    EXPECT_EQ(sheets[0].name, "run__");
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(sheets[0].at(i + 1, 0).text(), texts[i]) << i;
}

TEST(CsvText, FieldsQuotesLineEndsAndNumbers) {
    const std::string text = "a,1.5, 2 ,\"x,\"\"y\"\"\",,1e3\r\n\"multi\nline\",-0.25,\"3\"\nlast,0012";
    workbook::Sheet s;
    const std::size_t rows =
        workbook::ParseCsv(text, [&](std::size_t r, int c, const Cell& cell) { s.put(r + 1, c) = cell; });
    EXPECT_EQ(rows, 3u);
    EXPECT_EQ(s.at(1, 0).text(), "a");
    EXPECT_EQ(s.at(1, 1).kind, Cell::Kind::Number);
    EXPECT_DOUBLE_EQ(s.at(1, 1).number, 1.5);
    EXPECT_DOUBLE_EQ(s.at(1, 2).number, 2);
    EXPECT_EQ(s.at(1, 3).text(), "x,\"y\"");
    EXPECT_TRUE(s.at(1, 4).empty());
    EXPECT_DOUBLE_EQ(s.at(1, 5).number, 1000);
    EXPECT_EQ(s.at(2, 0).text(), "multi\nline");
    EXPECT_DOUBLE_EQ(s.at(2, 1).number, -0.25);
    EXPECT_DOUBLE_EQ(s.at(2, 2).number, 3); // a quoted number opens as a number, as in spreadsheets
    EXPECT_DOUBLE_EQ(s.at(3, 1).number, 12);
    EXPECT_EQ(workbook::ParseCsv("", [](std::size_t, int, const Cell&) {}), 0u);
}

TEST(XlsxWriterFile, WritesSheetsReadBackAndLeavesNothingOnFailure) {
    ScratchDir dir;
    const std::string path = (dir / "out.xlsx").string();
    {
        workbook::XlsxWriter w(path);
        EXPECT_EQ(w.addSheet("data"), "data");
        w.number(0, 0, 1.25);
        w.text(0, 1, "text");
        w.number(2, 3, -7);
        EXPECT_EQ(w.addSheet("DATA"), "DATA (2)");
        w.text(0, 0, "second");
        w.text(1, 0, std::string("ctl\x01 tab\t<&>\nline"));
        w.text(2, 0, "_x0041_ _x005F_ _xZZ_ _x12");
        ASSERT_EQ(w.commit(), 0) << w.message();
    }
    std::vector<workbook::Sheet> sheets;
    std::string message;
    ASSERT_EQ(workbook::ReadAllWorksheets(path, sheets, message), 0) << message;
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, "data");
    EXPECT_DOUBLE_EQ(sheets[0].at(1, 0).number, 1.25);
    EXPECT_EQ(sheets[0].at(1, 1).text(), "text");
    EXPECT_DOUBLE_EQ(sheets[0].at(3, 3).number, -7);
    EXPECT_EQ(sheets[1].at(1, 0).text(), "second");
    EXPECT_EQ(sheets[1].at(2, 0).text(), std::string("ctl\x01 tab\t<&>\nline"));
    EXPECT_EQ(sheets[1].at(3, 0).text(), "_x0041_ _x005F_ _xZZ_ _x12") << "texts that look like escapes";

    // A failed write (a row beyond the sheet's size) leaves the earlier file as it was and no
    // temporary file beside it.
    const auto before = fs::file_size(path);
    {
        workbook::XlsxWriter w(path);
        w.addSheet("x");
        w.number(1048576, 0, 1);
        EXPECT_FALSE(w.ok());
        EXPECT_NE(w.message().find("1048576 rows"), std::string::npos) << w.message();
        EXPECT_EQ(w.commit(), -1);
    }
    EXPECT_EQ(fs::file_size(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // A folder that does not exist.
    workbook::XlsxWriter w((dir / "no" / "such.xlsx").string());
    EXPECT_FALSE(w.ok());
    EXPECT_EQ(w.commit(), -1);
    EXPECT_NE(w.message().find("cannot be created"), std::string::npos);
}

// Numbers read back as the same double, also those whose 16 significant digits name a
// neighbour; with a text and a number written over one cell, in two sheets.
TEST(XlsxWriterFile, NumbersReadBackExactly) {
    ScratchDir dir;
    const std::string path = (dir / "exact.xlsx").string();
    const double values[] = {500.09999999999127,
                             0.1,
                             1.0 / 3,
                             2.0 / 3 * 1e-300,
                             5e-324,
                             1.7976931348623157e308,
                             123456789012345678.0,
                             -0.30000000000000004,
                             1e21};
    {
        workbook::XlsxWriter w(path);
        w.addSheet("first");
        w.text(0, 0, "head");
        for (std::size_t i = 0; i < std::size(values); ++i)
            w.number(i + 1, 2, values[i]);
        w.addSheet("second");
        for (std::size_t i = 0; i < std::size(values); ++i)
            w.number(0, static_cast<int>(i), -values[i]);
        ASSERT_EQ(w.commit(), 0) << w.message();
    }
    std::vector<workbook::Sheet> sheets;
    std::string message;
    ASSERT_EQ(workbook::ReadAllWorksheets(path, sheets, message), 0) << message;
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].at(1, 0).text(), "head");
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(sheets[0].at(i + 2, 2).number, values[i]) << i;
        EXPECT_EQ(sheets[1].at(1, static_cast<int>(i)).number, -values[i]) << i;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A cell holds 32767 characters: a text of that many is written however many of them need
// escapes; a longer one fails the write, naming the cell.
TEST(XlsxWriterFile, TextsUpToTheCellLimitAreWrittenWhateverTheirEscapes) {
    ScratchDir dir;
    const std::string path = (dir / "long.xlsx").string();
    const std::string texts[] = {
        std::string(32767, '\x01'),
        [] {
            std::string t;
            for (int i = 0; i < 4681; ++i)
                t += "_x0041_";
            return t; // 32767 characters, the first "_" of each run written as "_x005F_"
        }(),
        [] {
            std::string t;
            for (int i = 0; i < 10922; ++i)
                t += "\xEF\xBF\xBF<&";
            return t + "z"; // 32767 characters, escaped or written as entities
        }(),
    };
    {
        workbook::XlsxWriter w(path);
        w.addSheet("long");
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            w.text(i, 1, texts[i]);
            w.number(i, 2, 1.5);
        }
        ASSERT_EQ(w.commit(), 0) << w.message();
    }
    std::vector<workbook::Sheet> sheets;
    std::string message;
    ASSERT_EQ(workbook::ReadAllWorksheets(path, sheets, message), 0) << message;
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_TRUE(sheets[0].at(i + 1, 1).text() == texts[i]) << i;
        EXPECT_EQ(sheets[0].at(i + 1, 2).number, 1.5) << i;
    }

    workbook::XlsxWriter w(path);
    w.addSheet("longer");
    w.text(0, 0, "fits");
    w.text(6, 2, std::string(32768, 'x'));
    EXPECT_EQ(w.commit(), -1);
    EXPECT_NE(w.message().find("Cell C7 of worksheet \"longer\""), std::string::npos) << w.message();
    EXPECT_NE(w.message().find("32767"), std::string::npos) << w.message();
    EXPECT_EQ(sheets[0].name, "long");
}

} // namespace

namespace {

void xlsxWriterTestWrite(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::vector<std::string> xlsxWriterTestEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A write killed midway leaves its temporary and its scratch folder; the next write of the same
// output removes them (and the copy made for exact numbers), but not what another output's
// write, a running writer or another user left. Anything at the scratch folder's name is
// passed over.
TEST(XlsxWriterFile, WhatAKilledWriteLeftGoesWithTheNextWrite) {
    ScratchDir dir;
    const std::string out = (dir / "report.xlsx").string();
    const pid_t child = fork();
    if (child == 0) {
        workbook::XlsxWriter w(out);
        w.addSheet("Run");
        for (int r = 0; r < 1000; ++r) {
            w.number(static_cast<std::size_t>(r), 0, r + 0.1);
            w.number(static_cast<std::size_t>(r), 1, 500.09999999999127); // noted for its exact text
        }
        ::kill(::getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> left = xlsxWriterTestEntries(dir.path());
    ASSERT_EQ(left.size(), 3u); // the temporary, its notes of exact numbers and the scratch folder
    ASSERT_EQ(std::count_if(left.begin(), left.end(), [](const std::string& n) { return n.ends_with(".notes"); }), 1);
    const std::string leftover =
        (dir / *std::find_if(left.begin(), left.end(), [](const std::string& n) { return !n.ends_with(".notes"); }))
            .string();
    xlsxWriterTestWrite(leftover + ".numbers", "x");
    // Another output's leftover, and one of another user.
    xlsxWriterTestWrite((dir / ("other.xlsx" + fs::path(leftover).filename().string().substr(11))).string(), "x");
    const std::string foreign = leftover + "0";
    xlsxWriterTestWrite(foreign, "x");
    ASSERT_EQ(::chown(foreign.c_str(), 54321, 54321), 0);

    // The next two names this process would give the scratch folder are taken.
    const std::string probe = text::temporaryNameBeside(out);
    const std::string stem = probe.substr(0, probe.rfind('-') + 1);
    const unsigned next = static_cast<unsigned>(std::stoul(probe.substr(probe.rfind('-') + 1)));
    xlsxWriterTestWrite(stem + std::to_string(next + 2), "x");
    fs::create_directory(stem + std::to_string(next + 3));

    workbook::XlsxWriter w(out);
    w.addSheet("Run");
    w.text(0, 0, "again");
    ASSERT_EQ(w.commit(), 0) << w.message();
    std::vector<workbook::Sheet> sheets;
    std::string message;
    ASSERT_EQ(workbook::ReadAllWorksheets(out, sheets, message), 0) << message;
    EXPECT_EQ(sheets[0].at(1, 0).text(), "again");
    const std::vector<std::string> now = xlsxWriterTestEntries(dir.path());
    EXPECT_EQ(now.size(), 5u); // the output, the other output's, the foreign one, the two in the way
    for (const std::string& name : left)
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    EXPECT_FALSE(fs::exists(leftover + ".numbers"));
    EXPECT_TRUE(fs::exists(foreign));
}

} // namespace

namespace {

double xlsxWriterTestDoubleOfBits(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) ? value : static_cast<double>(bits >> 11);
}

// Numbers of all kinds, about half of which the library writes a little off, in two sheets of
// many rows: every one reads back as written, also where a cell was written again (a number the
// library writes exactly over one it does not, and the other way round) or a row's cells out of
// column order. Nothing stays beside the workbook.
TEST(XlsxWriterFile, ManyNotedNumbersInTwoSheetsReadBackExactly) {
    ScratchDir dir;
    const std::string path = (dir / "many.xlsx").string();
    constexpr std::size_t kRows = 5000;
    constexpr int kColumns = 3;
    std::mt19937_64 bits(7);
    std::vector<double> expected[2];
    std::size_t noted = 0;
    {
        workbook::XlsxWriter w(path);
        for (int s = 0; s < 2; ++s) {
            w.addSheet(s == 0 ? "one" : "two");
            for (std::size_t r = 0; r < kRows; ++r) {
                double row[kColumns];
                for (double& v : row) {
                    v = xlsxWriterTestDoubleOfBits(bits());
                    noted += !workbook::ExactNumberText(v).empty();
                }
                if (r % 7 == 3) {
                    w.number(r, 2, 500.09999999999127); // replaced below by a number written exactly
                    row[2] = 0.25;
                }
                if (r % 11 == 5)
                    w.number(r, 0, 0.5); // replaced below by a number that needs its exact text
                for (int c = kColumns - 1; c >= 0; --c) // right to left
                    w.number(r, c, row[c]);
                expected[s].insert(expected[s].end(), std::begin(row), std::end(row));
            }
        }
        ASSERT_EQ(w.commit(), 0) << w.message();
    }
    EXPECT_GT(noted, kRows); // most sheets' cells were noted
    std::vector<workbook::Sheet> sheets;
    std::string message;
    ASSERT_EQ(workbook::ReadAllWorksheets(path, sheets, message), 0) << message;
    ASSERT_EQ(sheets.size(), 2u);
    std::size_t wrong = 0;
    for (int s = 0; s < 2; ++s)
        for (std::size_t r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (sheets[s].at(r + 1, c).number != expected[s][r * kColumns + c] && ++wrong < 5)
                    ADD_FAILURE() << "sheet " << s << " row " << r << " column " << c << ": "
                                  << sheets[s].at(r + 1, c).number << " for " << expected[s][r * kColumns + c];
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(xlsxWriterTestEntries(dir.path()), std::vector<std::string>{"many.xlsx"});
}

// When the file of the noted cells cannot be made (its name taken by a folder), the write fails
// naming it and why, and the earlier workbook stays as it was; nothing of the write stays.
TEST(XlsxWriterFile, NotesThatCannotBeWrittenFailTheWriteAndKeepTheEarlierWorkbook) {
    ScratchDir dir;
    const std::string path = (dir / "kept.xlsx").string();
    {
        workbook::XlsxWriter w(path);
        w.addSheet("earlier");
        w.number(0, 0, 1.5);
        ASSERT_EQ(w.commit(), 0) << w.message();
    }
    std::ifstream earlierFile(path, std::ios::binary);
    const std::string earlier{std::istreambuf_iterator<char>(earlierFile), std::istreambuf_iterator<char>()};
    earlierFile.close();

    // The names this process would give the next temporaries' notes are taken by folders.
    const std::string probe = text::temporaryNameBeside(path);
    const std::string stem = probe.substr(0, probe.rfind('-') + 1);
    const unsigned next = static_cast<unsigned>(std::stoul(probe.substr(probe.rfind('-') + 1)));
    std::vector<std::string> taken;
    for (unsigned k = next + 1; k <= next + 4; ++k) {
        taken.push_back(stem + std::to_string(k) + ".notes");
        fs::create_directory(taken.back());
    }
    {
        workbook::XlsxWriter w(path);
        w.addSheet("later");
        for (std::size_t r = 0; r < 100; ++r)
            w.number(r, 0, 500.09999999999127);
        EXPECT_EQ(w.commit(), -1);
        EXPECT_NE(w.message().find("\"" + path + "\" cannot be written"), std::string::npos) << w.message();
        EXPECT_NE(w.message().find(".notes\" ("), std::string::npos) << w.message();
        EXPECT_NE(w.message().find(std::strerror(EEXIST)), std::string::npos) << w.message();
    }
    std::ifstream laterFile(path, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(laterFile), std::istreambuf_iterator<char>()) == earlier);
    for (const std::string& t : taken)
        fs::remove(t);
    EXPECT_EQ(xlsxWriterTestEntries(dir.path()), std::vector<std::string>{"kept.xlsx"});
}

} // namespace
