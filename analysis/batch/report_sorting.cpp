#include "analysis/batch/report_sorting.h"

#include "platform/workbook/csv_reader.h"
#include "platform/workbook/xlsx_reader.h"
#include "platform/workbook/xlsx_writer.h"

#include <cctype>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool hasExtension(const std::string& path, const char* ext) {
    std::string e = fs::path(path).extension().string();
    for (char& c : e)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e == ext;
}

void writeRow(workbook::XlsxWriter& w, std::size_t row, const workbook::SheetRow& cells) {
    for (const auto& c : cells) {
        const std::size_t r = row - 1;
        switch (c.cell.kind) {
        case workbook::Cell::Kind::Number:
        case workbook::Cell::Kind::Boolean:
            w.number(r, c.column, c.cell.number);
            break;
        case workbook::Cell::Kind::Text:
        case workbook::Cell::Kind::Error:
            w.text(r, c.column, c.cell.text());
            break;
        case workbook::Cell::Kind::Empty:
            break;
        }
    }
}

// One worksheet of a workbook read from `path` and copied into the writer.
struct SheetSource {
    std::string path;
    std::size_t index = 0;
    const char* what = ""; // "report" or "template", for messages
};

// Copies a worksheet a row at a time; with `whole`, read whole first (a sheet that lists its rows
// out of order). 0, -1 with a message, or 1 when the sheet must be read whole.
int copySheet(workbook::XlsxWriter& w, const SheetSource& from, bool whole, std::string& message) {
    if (whole) {
        workbook::Sheet sheet;
        if (workbook::ReadWorksheet(from.path, from.index, sheet, message) != 0) {
            message = std::string("Opening the ") + from.what + ": " + message;
            return -1;
        }
        w.addSheet(sheet.name);
        for (const auto& [row, cells] : sheet.rows)
            writeRow(w, row, cells);
        if (!w.ok()) {
            message = "Saving the sorted report: " + w.message();
            return -1;
        }
        return 0;
    }
    bool added = false;
    std::string name;
    const int r = workbook::StreamWorksheet(
        from.path, from.index, name,
        [&](std::size_t row, const workbook::SheetRow& cells) {
            if (!added) {
                w.addSheet(name);
                added = true;
            }
            writeRow(w, row, cells);
            return w.ok();
        },
        message);
    if (r == 0 && !added)
        w.addSheet(name); // a sheet without rows
    if (r < 0)
        message = !w.ok() ? "Saving the sorted report: " + w.message()
                          : std::string("Opening the ") + from.what + ": " + message;
    return r;
}

// The sorted report: the report's second worksheet (when it has one) then every worksheet of the
// template. -1 with a message, or 1 when a sheet must be read whole (and nothing was written).
int writeSorted(const std::string& outputPath, const std::vector<SheetSource>& sheets,
                const std::vector<bool>& whole, std::vector<bool>& outOfOrder, std::string& message) {
    // Rows are streamed; a text that many cells share (a template naming one long text in every
    // cell of a sheet) is written once, in the shared-string table.
    workbook::XlsxWriter writer(outputPath, workbook::XlsxWriter::Cells::SharedTexts);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const int r = copySheet(writer, sheets[i], whole[i], message);
        if (r == 1) {
            outOfOrder[i] = true;
            return 1;
        }
        if (r != 0)
            return -1;
    }
    if (writer.commit() != 0) {
        message = "Saving the sorted report: " + writer.message();
        return -1;
    }
    return 0;
}

} // namespace

std::string SortedReportPath(const std::string& reportPath) {
    return fs::path(reportPath).replace_extension(".xlsx").string();
}

int Report_sorting(const std::string& reportPath, const std::string& templatePath, const std::string&, int,
                   std::string& outputPath, std::string& message) {
    outputPath = SortedReportPath(reportPath);
    std::error_code ec;
    if (fs::equivalent(outputPath, reportPath, ec) || fs::equivalent(outputPath, templatePath, ec)) {
        message = "The sorted report \"" + outputPath + "\" would replace the " +
                  (fs::equivalent(outputPath, reportPath, ec) ? "report" : "template") + " itself.";
        return -1;
    }
    std::vector<std::string> templateSheets, reportSheets;
    if (workbook::ReadSheetNames(templatePath, templateSheets, message) != 0) {
        message = "Opening the template: " + message;
        return -1;
    }
    if (hasExtension(reportPath, ".csv")) {
        // A CSV report is one worksheet: nothing of it is copied, but it has to be readable.
        workbook::Sheet csv;
        if (workbook::ReadCsvFile(reportPath, csv, message) != 0) {
            message = "Opening the report: " + message;
            return -1;
        }
    } else if (workbook::ReadSheetNames(reportPath, reportSheets, message) != 0) {
        message = "Opening the report: " + message;
        return -1;
    }
    // A report with one worksheet has no second one to copy; the template is saved as it is.
    std::vector<SheetSource> sheets;
    const bool fromReport = reportSheets.size() >= 2;
    if (fromReport)
        sheets.push_back({reportPath, 1, "report"});
    for (std::size_t i = 0; i < templateSheets.size(); ++i)
        sheets.push_back({templatePath, i, "template"});
    std::vector<bool> whole(sheets.size(), false), outOfOrder(sheets.size(), false);
    for (;;) {
        std::string why;
        const int r = writeSorted(outputPath, sheets, whole, outOfOrder, why);
        if (r == 1) {
            whole = outOfOrder; // read that sheet whole, and write everything again
            continue;
        }
        if (r != 0) {
            message = why;
            return -1;
        }
        return 0;
    }
}
