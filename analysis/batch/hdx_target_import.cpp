#include "analysis/batch/hdx_target_import.h"

#include "platform/text/printf_text.h"
#include "platform/workbook/workbook_file.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr int kColG = 6, kColL = 11, kColM = 12, kColN = 13, kColO = 14;
constexpr std::size_t kFirstRow = 3;

// An m/z cell: the number with three decimals and that text read back; anything that is not a
// number is 0.
void mzValue(const workbook::Cell& cell, std::string& text, double& value) {
    double v = 0;
    if (!cell.asNumber(v)) {
        text = "0.000000";
        value = 0;
        return;
    }
    text = text::printfString("%0.3f", v);
    value = std::strtod(text.c_str(), nullptr);
}

std::string cellName(int column, std::size_t row) {
    return workbook::ColumnLetters(column) + std::to_string(row);
}

const workbook::SharedText& blankLabel() {
    static const workbook::SharedText blank = std::make_shared<const std::string>(" ");
    return blank;
}

// What the import and the target list keep of a row.
std::size_t rowBytes(const HdxImportRow& r) {
    return sizeof r + r.minMzText.size() + r.maxMzText.size() + r.errorText.size() + r.chargeText.size() +
           kHdxLabelCopies * r.label().size();
}

} // namespace

const std::string& HdxImportRow::label() const {
    return sequence ? *sequence : *blankLabel();
}

HdxImport ReadHdxTargetRows(const workbook::Sheet& sheet, workbook::ReadBudget budget) {
    HdxImport out;
    std::string leftOut;
    std::size_t rowsWithError = 0, rowsWithCharge = 0;
    // Every row down to the first without m/z values: the target list holds as many targets as
    // the worksheet gives, so none is dropped unannounced.
    std::size_t row = kFirstRow;
    for (;; ++row) {
        const workbook::Cell& l = sheet.at(row, kColL);
        const workbook::Cell& m = sheet.at(row, kColM);
        if (l.empty() || m.empty())
            break;
        HdxImportRow r;
        mzValue(l, r.minMzText, r.minMz);
        mzValue(m, r.maxMzText, r.maxMz);
        double error = 0, charge = 0;
        const bool haveError = sheet.at(row, kColN).asNumber(error);
        const bool haveCharge = sheet.at(row, kColO).asNumber(charge) && std::fabs(charge) < 2147483647.0;
        rowsWithError += haveError;
        rowsWithCharge += haveCharge;
        if (!haveError || !haveCharge) {
            // A row without its tolerance or charge would pair values of different rows; it is
            // left out and named.
            leftOut += (leftOut.empty() ? "" : ", ") + std::to_string(row);
            continue;
        }
        r.error = error;
        r.errorText = text::printfString("%f", error);
        r.charge = static_cast<int>(charge); // the integer part: 2.7 is charge 2
        r.chargeText = std::to_string(r.charge);
        const workbook::Cell& g = sheet.at(row, kColG);
        r.sequence = g.kind == workbook::Cell::Kind::Text && !g.text().empty() ? g.sharedText() : blankLabel();
        if (!budget.take(rowBytes(r))) {
            out.status = -1;
            out.rows.clear();
            out.message = "The worksheet \"" + sheet.name + "\" cannot be imported: the labels of its rows " +
                          "(column G) would take more than " + std::to_string(budget.limit() >> 20) +
                          " MiB of memory in the target list (at row " + std::to_string(row) + ").";
            return out;
        }
        out.rows.push_back(std::move(r));
    }
    const std::size_t rowsRead = row - kFirstRow;
    if (rowsRead == 0) {
        out.status = -1;
        out.message = "The worksheet \"" + sheet.name +
                      "\" has no m/z values in columns L and M from row 3 (" + cellName(kColL, kFirstRow) +
                      " and " + cellName(kColM, kFirstRow) + " are empty).";
        return out;
    }
    if (rowsWithError == 0 || rowsWithCharge == 0) {
        out.status = -1;
        out.rows.clear();
        out.message =
            "The worksheet \"" + sheet.name + "\" lacks column " +
            (rowsWithError == 0 ? std::string("N (mass tolerance, %)") : std::string("O (charge)")) +
            ": no number in rows 3 to " + std::to_string(row - 1) + ".";
        return out;
    }
    out.message = std::to_string(rowsRead) + (rowsRead == 1 ? " row was" : " rows were") +
                  " read from the worksheet \"" + sheet.name + "\" (rows " + std::to_string(kFirstRow) + " to " +
                  std::to_string(row - 1) + "): " + std::to_string(out.rows.size()) +
                  (out.rows.size() == 1 ? " target." : " targets.");
    if (!leftOut.empty())
        out.message +=
            "\nRows without a number in column N (tolerance) or O (charge) were left out: " + leftOut + ".";
    if (out.rows.empty())
        out.status = -1; // every row was left out: nothing was imported
    return out;
}

HdxImport ImportHdxTargetWorkbook(const std::string& path) {
    workbook::Sheet sheet;
    HdxImport out;
    if (workbook::ReadWorkbookWorksheet(path, 0, sheet, out.message) != 0) {
        out.status = -1;
        return out;
    }
    std::error_code ec;
    const std::uintmax_t fileBytes = std::filesystem::file_size(path, ec);
    return ReadHdxTargetRows(sheet, workbook::ReadBudget::ForFile(ec ? 0 : fileBytes));
}

HdxTarget HdxTargetFromRow(double minMz, double maxMz, int charge, double error, const std::string& label) {
    HdxTarget t;
    t.minMz = minMz;
    t.maxMz = maxMz;
    t.minCharge = t.maxCharge = charge;
    t.tolerance = error;
    t.nTerm.reset();
    t.cTerm.reset();
    t.label = label;
    return t;
}
