#include "platform/workbook/xlsx_part_check.h"
#include "platform/workbook/xlsx_reader.h"
#include "platform/workbook/xlsx_writer.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>
#include <unzip.h>
#include <zip.h>

#include <filesystem>
#include <iterator>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// A sheet whose worksheet XML is many times larger than its zip: the same long text in every
// cell compresses to almost nothing.
void writeRepetitiveSheet(workbook::XlsxWriter& w, const char* name, std::size_t rows) {
    w.addSheet(name);
    const std::string text(200, 'q');
    for (std::size_t r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            w.text(r, c, text);
}

// With too little room for the writer's scratch files (here a file-size limit below the size of
// the worksheet XML, where the zip itself would fit), the write fails with the reason, the
// workbook written before under that name stays as it was, and nothing is left beside it.
TEST(XlsxWriterScratch, NoRoomForTheScratchFailsAndKeepsTheEarlierWorkbook) {
    ScratchDir dir;
    const fs::path path = dir / "report.xlsx";
    {
        workbook::XlsxWriter w(path.string());
        w.addSheet("earlier");
        w.text(0, 0, "kept");
        ASSERT_EQ(w.commit(), 0) << w.message();
    }
    const std::string earlier = fileBytes(path);

    for (const std::size_t rows : {4000u, 9000u}) { // scratch of about 3.5 and 8 MB
        std::string message;
        int result = 0;
        {
            FileSizeLimit limit(2 << 20);
            workbook::XlsxWriter w(path.string());
            writeRepetitiveSheet(w, "first", 10);
            writeRepetitiveSheet(w, "big", rows);
            result = w.commit();
            message = w.message();
        }
        EXPECT_EQ(result, -1) << rows;
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_NE(message.find("File too large"), std::string::npos) << message;
        EXPECT_TRUE(fileBytes(path) == earlier) << "the earlier workbook was replaced, scratch of " << rows << " rows";
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << rows;
        // Nor is a scratch file without a name left open, holding its space.
        for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            EXPECT_EQ(fs::read_symlink(fd.path(), ec).string().find(dir.path().string()), std::string::npos) << rows;
        }
    }

    // The same workbook with room enough is written and reads back whole.
    {
        workbook::XlsxWriter w(path.string());
        writeRepetitiveSheet(w, "first", 10);
        writeRepetitiveSheet(w, "big", 4000);
        ASSERT_EQ(w.commit(), 0) << w.message();
    }
    std::vector<workbook::Sheet> sheets;
    std::string message;
    ASSERT_EQ(workbook::ReadAllWorksheets(path.string(), sheets, message), 0) << message;
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[1].at(4000, 3).text(), std::string(200, 'q'));
    EXPECT_LT(fs::file_size(path), 1u << 20);
}

// A copy of the zip at `from` with the part `cut` cut to `keep` bytes, as the library zips a
// scratch file whose writes failed.
void copyZipCuttingPart(const std::string& from, const std::string& to, const std::string& cut, std::size_t keep) {
    unzFile in = unzOpen64(from.c_str());
    zipFile out = zipOpen64(to.c_str(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(in && out);
    for (int r = unzGoToFirstFile(in); r == UNZ_OK; r = unzGoToNextFile(in)) {
        char name[256];
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(in, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        std::string bytes(info.uncompressed_size, '\0');
        unzOpenCurrentFile(in);
        unzReadCurrentFile(in, bytes.data(), static_cast<unsigned>(bytes.size()));
        unzCloseCurrentFile(in);
        if (name == cut)
            bytes.resize(keep);
        zip_fileinfo zi{};
        zipOpenNewFileInZip64(out, name, &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
        zipWriteInFileInZip(out, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(out);
    }
    unzClose(in);
    zipClose(out, nullptr);
}

// The check of a written workbook finds a part cut short and a worksheet part smaller than the
// rows that went into it.
TEST(XlsxWriterScratch, ThePartCheckFindsCutParts) {
    ScratchDir dir;
    const std::string good = (dir / "good.xlsx").string();
    {
        workbook::XlsxWriter w(good);
        writeRepetitiveSheet(w, "first", 3);
        writeRepetitiveSheet(w, "second", 50);
        ASSERT_EQ(w.commit(), 0) << w.message();
    }
    std::string why;
    EXPECT_EQ(workbook::CheckWrittenParts(good, {100, 100}, why), 0) << why;
    EXPECT_EQ(workbook::CheckWrittenParts(good, {100, 1u << 20}, why), -1);
    EXPECT_NE(why.find("xl/worksheets/sheet2.xml"), std::string::npos) << why;
    EXPECT_EQ(workbook::CheckWrittenParts(good, {100, 100, 100}, why), -1) << "a worksheet missing";

    const struct {
        const char* part;
        std::size_t keep;
    } cuts[] = {{"xl/worksheets/sheet2.xml", 0}, {"xl/worksheets/sheet2.xml", 4096}, {"xl/workbook.xml", 200},
                {"[Content_Types].xml", 0}};
    for (const auto& c : cuts) {
        const std::string cut = (dir / "cut.xlsx").string();
        fs::remove(cut);
        copyZipCuttingPart(good, cut, c.part, c.keep);
        EXPECT_EQ(workbook::CheckWrittenParts(cut, {0, 0}, why), -1) << c.part << " " << c.keep;
        EXPECT_NE(why.find(c.part), std::string::npos) << why;
    }
}

} // namespace
