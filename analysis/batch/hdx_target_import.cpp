#include "analysis/batch/hdx_target_import.h"

#include "platform/text/printf_text.h"
#include "platform/workbook/workbook_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <variant>

namespace {

constexpr int kColG = 6, kColL = 11, kColM = 12, kColN = 13, kColO = 14;
constexpr std::size_t kFirstRow = 3;
// The rows left out that the message names; the rest are counted.
constexpr std::size_t kLeftOutNamed = 10;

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

// "12.5 MiB", "0.1 MiB"
std::string mebibytes(std::size_t bytes) {
    return text::printfString("%.1f MiB", std::max(0.1, double(bytes) / (1 << 20)));
}

const workbook::SharedText& blankLabel() {
    static const workbook::SharedText blank = std::make_shared<const std::string>(" ");
    return blank;
}

// An entry of a list as the window keeps it: its label, its value (a number or a text) and its
// check mark.
constexpr std::size_t kListEntryBytes = sizeof(std::string) + sizeof(std::variant<int, double, std::string>) + 8;
// A row is an entry in each of the six temporary lists and one in the target list.
constexpr std::size_t kEntriesPerRow = 7;
// A target line's text without its label: the padded values ahead of it.
constexpr std::size_t kTargetLineBytes = 200;

// What a text of `bytes` takes beyond its entry: nothing while it fits in the string itself,
// else its characters and their terminator in a block of the allocator's (16-byte steps, with
// the block's own header).
std::size_t heldText(std::size_t bytes) {
    if (bytes < sizeof(std::string))
        return 0;
    return (bytes + 1 + 8 + 15) / 16 * 16;
}

} // namespace

const std::string& HdxImportRow::label() const {
    return sequence ? *sequence : *blankLabel();
}

std::size_t HdxTargetListRowBytes(std::size_t labelBytes) {
    // The label is the text and the value of its temporary entry; the target line, label
    // included, is the text and the value of its target entry. The lists' views keep nothing
    // of their own per row. The numbers' texts are short enough to stay in their entries.
    return kEntriesPerRow * kListEntryBytes + 2 * heldText(labelBytes) + 2 * heldText(kTargetLineBytes + labelBytes);
}

workbook::ReadBudget HdxTargetListBudget(std::size_t heldBytes) {
    workbook::ReadBudget budget(kHdxTargetListBytes);
    budget.take(heldBytes);
    return budget;
}

HdxImport ReadHdxTargetRows(const workbook::Sheet& sheet, workbook::ReadBudget budget) {
    HdxImport out;
    const std::size_t held = budget.used(); // earlier imports
    std::string leftOut; // the first rows left out
    std::size_t leftOutRows = 0;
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
            if (++leftOutRows <= kLeftOutNamed)
                leftOut += (leftOut.empty() ? "" : ", ") + std::to_string(row);
            continue;
        }
        r.error = error;
        r.errorText = text::printfString("%f", error);
        r.charge = static_cast<int>(charge); // the integer part: 2.7 is charge 2
        r.chargeText = std::to_string(r.charge);
        const workbook::Cell& g = sheet.at(row, kColG);
        r.sequence = g.kind == workbook::Cell::Kind::Text && !g.text().empty() ? g.sharedText() : blankLabel();
        if (!budget.take(HdxTargetListRowBytes(r.label().size()))) {
            out.status = -1;
            out.rows.clear();
            const std::string limit = std::to_string(budget.limit() >> 20) + " MiB";
            out.message =
                "The worksheet \"" + sheet.name + "\" cannot be imported: " +
                (held == 0 ? "the labels of its rows (column G) would take more than " + limit +
                                 " of memory in the target list (at row " + std::to_string(row) + ")."
                           : "the target list holds " + mebibytes(held) +
                                 " of earlier imports, and with the labels of this worksheet's rows "
                                 "(column G) it would take more than " +
                                 limit + " of memory (at row " + std::to_string(row) + ").");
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
    if (leftOutRows > 0) {
        out.message += "\nRows without a number in column N (tolerance) or O (charge) were left out: " + leftOut;
        if (leftOutRows > kLeftOutNamed)
            out.message += " and " + std::to_string(leftOutRows - kLeftOutNamed) + " more (" +
                           std::to_string(leftOutRows) + " rows in all)";
        out.message += ".";
    }
    if (out.rows.empty())
        out.status = -1; // every row was left out: nothing was imported
    return out;
}

HdxImport ImportHdxTargetWorkbook(const std::string& path, std::size_t heldBytes) {
    workbook::Sheet sheet;
    HdxImport out;
    if (workbook::ReadWorkbookWorksheet(path, 0, sheet, out.message) != 0) {
        out.status = -1;
        return out;
    }
    return ReadHdxTargetRows(sheet, HdxTargetListBudget(heldBytes));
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
