/*
 * Merges a list of CSV files into one workbook, one worksheet each. Each file is read whole and
 * parsed cell by cell into the writer. The workbook is committed only after every sheet is
 * written, and the first failure returns -1 with a message before any commit.
 */
#include "analysis/batch/csv_merge.h"

#include "platform/workbook/csv_reader.h"
#include "platform/workbook/xlsx_writer.h"

#include <filesystem>

int mergeCSVFile(const std::vector<std::string>& files, const std::string& output,
                 const std::function<void(int filesDone)>& filesDone, std::string& message) {
    if (files.empty()) {
        message = "There are no files to merge.";
        return -1;
    }
    namespace fs = std::filesystem;
    // An error from equivalent, such as an output that does not exist yet, counts as "not the same
    // file" rather than as a failure.
    std::error_code ec;
    for (const auto& f : files)
        if (fs::equivalent(f, output, ec)) {
            message = "The output \"" + output + "\" is one of the files to merge.";
            return -1;
        }
    workbook::XlsxWriter writer(output);
    if (!writer.ok()) {
        message = writer.message();
        return -1;
    }
    std::string bytes;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (workbook::ReadWholeFile(files[i], bytes, message) != 0)
            return -1;
        writer.addSheet(fs::path(files[i]).stem().string());
        // Number cells stay numbers in the sheet; every other cell is written as its text.
        workbook::ParseCsv(bytes, [&](std::size_t row, int column, const workbook::Cell& cell) {
            if (cell.kind == workbook::Cell::Kind::Number)
                writer.number(row, column, cell.number);
            else
                writer.text(row, column, cell.text());
        });
        if (!writer.ok()) {
            message = "Merging \"" + files[i] + "\": " + writer.message();
            return -1;
        }
        // Called after each sheet with the count done so far, 1 to files.size().
        if (filesDone)
            filesDone(static_cast<int>(i + 1));
    }
    if (writer.commit() != 0) {
        message = "Saving the merged workbook: " + writer.message();
        return -1;
    }
    return 0;
}
