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

int readBook(const std::string& path, std::vector<workbook::Sheet>& sheets, std::string& message) {
    if (hasExtension(path, ".csv")) {
        sheets.resize(1);
        sheets[0].name = fs::path(path).stem().string();
        return workbook::ReadCsvFile(path, sheets[0], message);
    }
    return workbook::ReadAllWorksheets(path, sheets, message);
}

void writeSheet(workbook::XlsxWriter& w, const workbook::Sheet& s) {
    w.addSheet(s.name);
    for (const auto& [row, cells] : s.rows)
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
    std::vector<workbook::Sheet> report, tmpl;
    if (readBook(templatePath, tmpl, message) != 0) {
        message = "Opening the template: " + message;
        return -1;
    }
    if (readBook(reportPath, report, message) != 0) {
        message = "Opening the report: " + message;
        return -1;
    }
    // The workbooks are held whole already; held cells write a text that many cells share once,
    // where streamed ones would write it out in each of them (a template of 333 kB naming one
    // long text in every cell of a sheet would take hundreds of megabytes).
    workbook::XlsxWriter writer(outputPath, workbook::XlsxWriter::Cells::Held);
    // A report with one worksheet has no second one to copy; the template is saved as it is.
    if (report.size() >= 2)
        writeSheet(writer, report[1]);
    for (const auto& s : tmpl)
        writeSheet(writer, s);
    if (writer.commit() != 0) {
        message = "Saving the sorted report: " + writer.message();
        return -1;
    }
    return 0;
}
