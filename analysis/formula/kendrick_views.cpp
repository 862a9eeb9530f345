/*
 * Turns the Kendrick arrays into two views: list rows, whose text carries column escapes, and
 * table rows, whose cells are indexed by kKendrickTableHeadings. Both walk the odd array first and
 * then the even one, and each entry row keeps its parity and array index. display_formula and
 * display_error fill the formula and error columns of rows already built. They look entries up by
 * those kept indices, so the rows must come from the same arrays in their current order.
 */
#include "analysis/formula/kendrick_views.h"

#include "analysis/formula/kendrick_mass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

// Column i of this table is cells[i] of a KendrickTableRow; the Number column is cells[0] and the
// ppm Error column is cells[15].
const std::array<const char*, kKendrickTableColumns> kKendrickTableHeadings = {
    "Number", "m/z",   "Relative Abundance", "RP",                "Kendrick Mass", "Nom Kendrick",
    "Odd/Even", "Nom Z", "KMD",              "Group Fit",         "DBE",           "Class",
    "Molecular Formula", "Peaklist Num",     "S/N",               "ppm Error"};

namespace {

std::string EntryLabel(const KendrickPeak& p, int number, bool odd, int precision) {
    char buffer[512];
    // Only the m/z column uses the caller's precision, limited to 0 to 15 digits; the other
    // decimals are fixed at four.
    const int d = std::clamp(precision, 0, 15);
    const double km = KendrickMass(p.mz);
    const int n = std::snprintf(buffer, sizeof buffer,
                                "\033p18c%i\033p80c%.*f\033p145c%.4f\033p220c%.4f\033p280c%i\033p325c%i\033p370c%i"
                                "\033p422c%i\033p465c%i",
                                number, d, p.mz, p.rel_abundance, km, NearestInteger(km), odd ? 1 : 0, p.z_star,
                                p.kmd, p.series);
    // snprintf returns the length it wanted. The clamp keeps a truncated text inside the buffer
    // and turns an error result into an empty string.
    return std::string(buffer, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

const KendrickPeak& EntryOf(const KendrickArrays& arrays, bool odd, int index) {
    return arrays.array(odd)[static_cast<std::size_t>(index)];
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

std::vector<KendrickListRow> KendrickListRows(const KendrickArrays& arrays, int precision) {
    std::vector<KendrickListRow> rows;
    // previous carries over from the odd to the even array. If the series differ, a blank row
    // follows the asterisk row as well.
    const KendrickPeak* previous = nullptr;
    for (const bool odd : {true, false}) {
        const std::vector<KendrickPeak>& a = arrays.array(odd);
        if (!odd && !arrays.odd.empty()) {
            rows.push_back({KendrickListRow::Kind::Asterisks, std::string(107, '*'), 0, false, -1});
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (previous != nullptr && previous->series != a[i].series) {
                // A blank row has array index -1 and takes the peak-list row of the entry above
                // it.
                rows.push_back({KendrickListRow::Kind::Blank, "", previous->peak_index, false, -1});
            }
            // The Number column counts from 1 within each array, not across the whole list.
            rows.push_back({KendrickListRow::Kind::Entry, EntryLabel(a[i], static_cast<int>(i) + 1, odd, precision),
                            a[i].peak_index, odd, static_cast<int>(i)});
            previous = &a[i];
        }
    }
    return rows;
}

std::vector<KendrickTableRow> KendrickTableRows(const KendrickArrays& arrays) {
    std::vector<KendrickTableRow> rows;
    for (const bool odd : {true, false}) {
        const std::vector<KendrickPeak>& a = arrays.array(odd);
        for (std::size_t i = 0; i < a.size(); ++i) {
            const KendrickPeak& p = a[i];
            KendrickTableRow row;
            row.odd = odd;
            row.index = static_cast<int>(i);
            const double km = KendrickMass(p.mz);
            row.cells[0].value = static_cast<int>(i) + 1;
            row.cells[1].value = p.mz;
            row.cells[2].value = p.rel_abundance;
            row.cells[3].value = p.rp;
            row.cells[4].value = km;
            row.cells[5].value = NearestInteger(km);
            row.cells[6].value = odd ? 1 : 0;
            row.cells[7].value = p.z_star;
            row.cells[8].value = p.kmd;
            row.cells[9].value = p.series;
            row.cells[13].value = p.peak_index + 1;
            row.cells[14].value = static_cast<double>(p.sn);
            // The divider goes in before the first even row. Because i is 0 there, that row never
            // also gets the taller series-break height.
            if (!odd && i == 0 && !arrays.odd.empty()) {
                KendrickTableRow divider;
                divider.divider = true;
                divider.height = 25;
                rows.push_back(divider);
            } else if (i > 0 && a[i - 1].series != p.series) {
                row.height = 55;
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

void display_formula(std::vector<KendrickListRow>& list, std::vector<KendrickTableRow>& table,
                     const KendrickArrays& arrays) {
    for (KendrickListRow& row : list) {
        if (row.kind != KendrickListRow::Kind::Entry) {
            continue;
        }
        const std::vector<KendrickPeak>& a = arrays.array(row.odd);
        const int i = row.index;
        // Only the first row of each series shows the formula.
        const bool firstOfSeries = i == 0 || a[static_cast<std::size_t>(i - 1)].series != a[static_cast<std::size_t>(i)].series;
        if (!firstOfSeries) {
            continue;
        }
        // Cutting off an earlier formula column first means a repeated call replaces the text
        // instead of appending a second copy.
        const std::size_t cut = row.label.find("\033p500l");
        if (cut != std::string::npos) {
            row.label.resize(cut);
        }
        row.label += "\033p500l" + a[static_cast<std::size_t>(i)].formula;
        row.value = 555;
    }
    for (KendrickTableRow& row : table) {
        if (row.divider) {
            continue;
        }
        const KendrickPeak& p = EntryOf(arrays, row.odd, row.index);
        row.cells[10].value = p.dbe;
        row.cells[11].value = p.class_text;
        row.cells[12].value = p.formula;
    }
}

void display_error(std::vector<KendrickTableRow>& table, const KendrickArrays& arrays, double massAccuracy) {
    for (KendrickTableRow& row : table) {
        if (row.divider) {
            continue;
        }
        const std::vector<KendrickPeak>& a = arrays.array(row.odd);
        const KendrickPeak& p = a[static_cast<std::size_t>(row.index)];
        // Isotope peaks (hits -1) count as hits here. Entries with no formula show NaN and an
        // empty formula instead of stale values.
        const bool hit = p.hits != 0;
        row.cells[10].value = hit ? p.dbe : kNaN;
        row.cells[12].value = hit ? p.formula : std::string();
        row.cells[15].value = hit ? p.ppm_error : kNaN;
        // An error outside ±massAccuracy is shown in dark red bold. A NaN error fails both
        // comparisons and stays plain.
        row.cells[15].style =
            hit && !std::isnan(p.ppm_error) && (p.ppm_error > massAccuracy || p.ppm_error < -massAccuracy)
                ? CellStyle::DarkRedBold
                : CellStyle::Plain;
        row.cells[12].style = CellStyle::Plain;
        if (row.index > 0) {
            const KendrickPeak& before = a[static_cast<std::size_t>(row.index - 1)];
            // Marks a bridged gap within a series. For example, one CH2 step of 14.02 floors to 14
            // and stays plain, while two steps (28.03) floor to 28 and turn red.
            if (before.series == p.series && std::floor(p.mz - before.mz) > 14.0) {
                row.cells[12].style = CellStyle::RedBold;
            }
        }
    }
}
