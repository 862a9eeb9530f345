#include "platform/workbook/xlsx_reader.h"
#include "platform/workbook/xlsx_writer.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(fileBytes(path), earlier) << rows;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << rows;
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

} // namespace
