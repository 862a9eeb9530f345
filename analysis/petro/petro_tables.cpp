/*
 * Builds the Processed, Class and DBE tables from the ProcessedPeak rows, and the C distribution
 * from the Processed table's column positions. ProcessClassData and ProcessDBENumData expect the
 * rows sorted so that each family (equal group_iso_sum) is contiguous. Both finish with
 * InsertDividersClassData on their class column, so a divider appears above each later row that
 * carries class text. ProcessCarbonNumData therefore has to be given a table laid out by
 * ProcessedTable.
 */
#include "analysis/petro/petro_tables.h"

#include <array>

namespace {

constexpr const char* kNoFormulaClass = ",";
constexpr int kProcessedColumnCount = 29;
constexpr int kDbeColumnCount = 14;
constexpr int kIsotopeGroups = 3;
constexpr double kSeriesFirstLimit = 1e-05;
constexpr double kBlackBoldLimit = 1e-08;
constexpr int kGroupStartHeight = 45;

void black(PetroRow& row, int column) {
    row.look(column).black = true;
}

} // namespace

PetroTable ProcessedTable(const std::vector<ProcessedPeak>& rows) {
    PetroTable table(kProcessedColumnCount);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ProcessedPeak& p = rows[i];
        PetroRow& r = table.append();
        r.at(1) = p.index;
        r.at(2) = p.mz;
        r.at(3) = p.abundance;
        r.at(4) = p.rel_abundance;
        r.at(5) = p.rp;
        r.at(6) = p.kendrick_mass;
        r.at(7) = p.nominal_km; // "Nom Kendrick"
        r.at(8) = p.odd;
        r.at(9) = p.z_star; // "Nom Z"
        r.at(10) = p.kmd;
        r.at(11) = p.series;
        r.at(12) = p.dbe;
        r.at(13) = p.dbe_sum;
        r.at(14) = p.group_sum;
        r.at(15) = p.class_text;
        for (int k = 0; k < 12; ++k)
            r.at(16 + k) = p.counts[static_cast<std::size_t>(k)];
        r.at(28) = p.ppm_error;
        r.at(29) = p.group_iso_sum;
        // DBE Sum is nonzero only on the first row of a series run, so only those rows can turn
        // bold.
        if (p.dbe_sum > kBlackBoldLimit)
            r.look(13) = {true, true};
        // The first row is never tall; any later row is tall when its series or its odd/even flag
        // differs from the row above.
        if (i > 0 && (p.series != rows[i - 1].series || p.odd != rows[i - 1].odd))
            r.height = kGroupStartHeight;
    }
    return table;
}

PetroTable ProcessClassData(const std::vector<ProcessedPeak>& rows) {
    PetroTable table(2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A family boundary is seen only as a change in group_iso_sum, which is why the rows must
        // arrive sorted.
        const bool newFamily = i == 0 || rows[i].group_iso_sum != rows[i - 1].group_iso_sum;
        // Only the first row of each family is listed. After the very first row, a family led by a
        // no-formula class (",") gets no row; the very first row is kept whatever its class.
        if (!newFamily || (i > 0 && rows[i].class_text == kNoFormulaClass))
            continue;
        PetroRow& r = table.append();
        r.at(1) = rows[i].class_text;
        r.at(2) = rows[i].group_sum;
    }
    InsertDividersClassData(table, 1);
    return table;
}

PetroTable ProcessDBENumData(const std::vector<ProcessedPeak>& rows) {
    PetroTable table(kDbeColumnCount);
    if (rows.empty())
        return table;

    // The family's first DBE row (none when the family's first class has no formula).
    int familyRow = -1;
    // Writes a family's head row (its first DBE, series share, class share, class and family
    // share) and remembers its index, where the isotope groups' class columns will go.
    auto familyStart = [&](const ProcessedPeak& p) {
        PetroRow& r = table.append();
        r.at(1) = p.dbe;
        r.at(2) = p.dbe_sum;
        r.at(3) = p.group_sum;
        r.at(4) = p.class_text;
        r.at(14) = p.group_iso_sum;
        black(r, 3);
        black(r, 4);
        black(r, 14);
        familyRow = static_cast<int>(table.rows.size()) - 1;
    };

    const ProcessedPeak& first = rows.front();
    // v, d, s and cm hold the current family share, the last DBE and dbe_sum written as a row, and
    // the class of the previous row.
    double v = first.group_iso_sum, d = first.dbe, s = first.dbe_sum;
    std::string cm = first.class_text;
    // g numbers the isotope groups of the family, with 0 for its first class. groupDbe[g] holds
    // the DBE last written into group g's column, so a repeated DBE is written once.
    int g = 0;
    std::array<double, kIsotopeGroups + 1> groupDbe{-1, -1, -1, -1};
    // The first family always gets a head row, even when its class is ",".
    familyStart(first);

    for (std::size_t i = 1; i < rows.size(); ++i) {
        const ProcessedPeak& p = rows[i];
        const double x = p.group_iso_sum, e = p.dbe, u = p.dbe_sum;
        const std::string& c = p.class_text;
        // A change of family share starts a new family. When the first class has no formula,
        // familyRow stays -1 and the family's isotope rows are skipped.
        if (x != v) {
            v = x;
            s = u;
            d = e;
            cm = c;
            g = 0;
            groupDbe.fill(-1);
            familyRow = -1;
            if (c != kNoFormulaClass)
                familyStart(p);
            continue;
        }
        if (g == 0 && c == cm) {
            // Another series of the family's first class: one DBE row per series.
            if ((u != s || e != d) && u > kSeriesFirstLimit) {
                s = u;
                d = e;
                if (c != kNoFormulaClass) {
                    PetroRow& r = table.append();
                    r.at(1) = e;
                    r.at(2) = u;
                }
            }
            continue;
        }
        // An isotope class of the family.
        const bool newGroup = c != cm;
        if (newGroup)
            ++g;
        cm = c;
        if (c == kNoFormulaClass || familyRow < 0 || g > kIsotopeGroups)
            continue; // the table has room for three isotope groups
        const std::size_t gi = static_cast<std::size_t>(g);
        bool found = false, twice = false;
        // Searches the family's DBE rows below the head, newest first, for the isotope row's DBE;
        // the head row itself is not searched.
        for (int r = static_cast<int>(table.rows.size()) - 1; r > familyRow; --r) {
            PetroRow& row = table.rows[static_cast<std::size_t>(r)];
            const double* dbe = std::get_if<double>(&row.at(1));
            if (!dbe || *dbe != e)
                continue;
            // For a new group, the search continues past the first match only to learn whether
            // that DBE occurs twice.
            if (found) {
                twice = true;
                break;
            }
            found = true;
            if (groupDbe[gi] != e) {
                // Group g's share goes to column 3g + 2, and its class share and text go to
                // columns 3g + 3 and 3g + 4 of the head row. Group 1 uses 5, 6, 7 and group 3 uses
                // 11, 12, 13, the last set that fits before column 14.
                row.at(3 * g + 2) = u;
                black(row, 3 * g + 2);
                groupDbe[gi] = e;
            }
            if (!newGroup)
                break;
        }
        // The group's class share and text go on the head row only when its DBE was not found
        // twice.
        if (newGroup && !twice) {
            PetroRow& head = table.rows[static_cast<std::size_t>(familyRow)];
            head.at(3 * g + 3) = p.group_sum;
            black(head, 3 * g + 3);
            head.at(3 * g + 4) = c;
        }
    }
    // Column 4 holds class text only on head rows, so a divider lands above each family head after
    // the first.
    InsertDividersClassData(table, 4);
    return table;
}

PetroTable ProcessCarbonNumData(const PetroTable& processed) {
    // C column -> Processed column; column 8 stays empty.
    static constexpr int source[20] = {1,  2,  4,  12, 13, 14, 15, 0,  16, 17,
                                       18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    // Processed columns 22 and 23 hold counts slots 6 and 7.
    constexpr int kCarbon13 = 22, kSulfur34 = 23;
    PetroTable table(20);
    for (const PetroRow& p : processed.rows) {
        // A row is kept only when both cells hold the int 0. A cell holding any other alternative
        // compares unequal to PetroCell(0), and the row is dropped.
        if (p.divider || p.at(kCarbon13) != PetroCell(0) || p.at(kSulfur34) != PetroCell(0))
            continue;
        PetroRow& r = table.append();
        for (int column = 1; column <= 20; ++column)
            if (source[column - 1] > 0)
                r.at(column) = p.at(source[column - 1]);
    }
    return table;
}
