/*
 * Builds the Processed rows from the Kendrick arrays in four steps: copy, sum per class, derive
 * shares, sort. AddUpProcessed gives each class's summed abundance and the grand total.
 * MergeSumstoProcessed folds each isotope class into the class whose name matches its parent's,
 * which DeisotopeGroupName2 finds through BuildFormula, and writes three shares on every row.
 * ProcessedCompare then sorts the rows so that each family's rows sit together.
 */
#include "analysis/petro/processed_model.h"

#include "analysis/formula/formula_text.h"
#include "analysis/formula/kendrick_mass.h"

#include <algorithm>

namespace {

constexpr const char* kNoFormulaClass = ",";
constexpr const char* kNoHitClass = "No Hit";

double Share(double abundance, double total) {
    // With no abundance at all every share is 0 rather than undefined.
    return total != 0 ? abundance / total : 0.0;
}

} // namespace

std::vector<ProcessedPeak> CopytoProcessed2(const KendrickArrays& arrays) {
    std::vector<ProcessedPeak> rows;
    rows.reserve(arrays.odd.size() + arrays.even.size());
    // Odd peaks come first. Since index restarts at 0 in each array, it is unique only within one
    // parity.
    for (const bool odd : {true, false}) {
        const std::vector<KendrickPeak>& peaks = arrays.array(odd);
        for (std::size_t i = 0; i < peaks.size(); ++i) {
            const KendrickPeak& p = peaks[i];
            ProcessedPeak r;
            r.index = static_cast<int32_t>(i);
            r.mz = p.mz;
            r.abundance = p.abundance;
            r.rel_abundance = p.rel_abundance;
            r.rp = p.rp;
            // Kendrick mass is recomputed from m/z, and the nominal value is its nearest integer.
            r.kendrick_mass = KendrickMass(p.mz);
            r.nominal_km = NearestInteger(r.kendrick_mass);
            r.odd = odd ? 1 : 0;
            r.z_star = p.z_star;
            r.kmd = p.kmd;
            r.series = p.series;
            r.dbe = p.dbe;
            r.class_text = p.class_text;
            // A peak without atom counts gets all-zero counts.
            r.counts = p.counts.value_or(ElementCounts{});
            r.ppm_error = p.ppm_error;
            rows.push_back(std::move(r));
        }
    }
    return rows;
}

std::vector<std::string> GetElementList(const std::vector<ProcessedPeak>& rows) {
    std::vector<std::string> names;
    for (const ProcessedPeak& r : rows) {
        if (r.class_text == kNoHitClass)
            continue;
        // The linear search keeps first-appearance order; the "," no-formula class is listed like
        // any other.
        if (std::find(names.begin(), names.end(), r.class_text) == names.end())
            names.push_back(r.class_text);
    }
    return names;
}

std::vector<ClassSum> AddUpProcessed(const std::vector<ProcessedPeak>& rows, double& total) {
    std::vector<ClassSum> classes;
    for (std::string& name : GetElementList(rows))
        classes.push_back({0.0, std::move(name)});
    total = 0;
    for (const ProcessedPeak& r : rows) {
        auto it = std::find_if(classes.begin(), classes.end(),
                               [&](const ClassSum& c) { return c.name == r.class_text; });
        // Rows of an unlisted class (No Hit) add only to the total, so the class shares need not
        // sum to 1.
        if (it != classes.end())
            it->abundance += r.abundance;
        total += r.abundance;
    }
    return classes;
}

bool IsIsotopeClass(const std::string& classText, const UserSymbols& symbols) {
    for (std::size_t k = 0; k < 2; ++k) {
        const std::string& symbol = symbols[k].empty() ? std::string("??") : symbols[k];
        if (classText.find(symbol) != std::string::npos)
            return true;
    }
    return false;
}

FormulaCandidate FillinFormula2(const ProcessedPeak& row, const UserSymbols& symbols) {
    FormulaCandidate f;
    // Every range of the candidate collapses to the single count.
    auto fill = [](ElementRange& e, int n) { e.count = e.max = e.min = e.best = n; };
    fill(f.H(), row.counts[kHydrogen]);
    fill(f.C(), row.counts[kCarbon]);
    // Relies on the slots from kNitrogen to kPhosphorus being consecutive in counts.
    for (int slot = kNitrogen; slot <= kPhosphorus; ++slot)
        fill(f.hetero(slot), row.counts[static_cast<std::size_t>(slot)]);
    for (std::size_t k = 0; k < 6; ++k) {
        UserElement& u = f.user[k];
        u.count = u.max = u.min = u.best = row.counts[kUser1 + k];
        u.symbol = symbols[k];
        // Only the first three user elements are enabled.
        u.enabled = k < 3 ? 1 : 0;
    }
    f.dbe = f.calc_mass = f.best_mass = 0;
    f.best_score = f.score = 10.0;
    return f;
}

std::string DeisotopeGroupName2(const std::string& classText, const std::vector<ProcessedPeak>& rows,
                                const UserSymbols& symbols) {
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const ProcessedPeak& r) { return r.class_text == classText; });
    // Without a row of that class, the name is returned with one leading "," removed; a lone ","
    // stays as it is.
    if (it == rows.end())
        return classText.size() > 1 && classText[0] == ',' ? classText.substr(1) : classText;
    FormulaCandidate f = FillinFormula2(*it, symbols);
    // The first user element's count is added to carbon and the second's best to sulfur. Both are
    // then cleared so that BuildFormula writes the parent, whose name comes back through its third
    // argument.
    f.C().count += f.user[0].best;
    f.hetero(kSulfur).best += f.user[1].best;
    f.user[0].best = 0;
    f.user[1].best = 0;
    std::string formula, parent;
    BuildFormula(formula, f, parent);
    return parent;
}

void MergeSumstoProcessed(const std::vector<ClassSum>& classes, double total,
                          std::vector<ProcessedPeak>& rows, const UserSymbols& symbols) {
    // M: each class's family total; an isotope class takes its parent's name in M once it has
    // been folded into the parent.
    std::vector<ClassSum> family = classes;
    const std::size_t k = classes.size();
    // The name each class folds back to: its parent's for an isotope class, else its own.
    std::vector<std::string> folded(k);
    // The "," prefix is put back on the parent name so that it compares with the class names.
    for (std::size_t b = 0; b < k; ++b)
        folded[b] = IsIsotopeClass(classes[b].name, symbols)
                        ? "," + DeisotopeGroupName2(classes[b].name, rows, symbols)
                        : classes[b].name;
    for (std::size_t a = 0; a < k; ++a) {
        for (std::size_t b = 0; b < k; ++b) {
            // Skips no-formula classes and any b already named like a, which covers b == a and
            // isotope classes already folded into a.
            if (classes[b].name == kNoFormulaClass || family[b].name == family[a].name)
                continue;
            const std::string& t = folded[b];
            // Example: parent a has 10 and isotope b has 2, and b's fold matches a. family[a]
            // becomes 12, and family[b] takes a's name.
            if (t == family[a].name) {
                family[a].abundance += classes[b].abundance;
                family[b].name = t;
            }
        }
    }
    // Each pair of entries sharing a name takes the larger of the two, so a family's isotope
    // entries take the parent's total: 12 and 2 both become 12.
    for (std::size_t j = 0; j < k; ++j) {
        for (std::size_t l = j + 1; l < k; ++l) {
            if (family[j].name == family[l].name) {
                const double larger = std::max(family[j].abundance, family[l].abundance);
                family[j].abundance = family[l].abundance = larger;
            }
        }
    }

    // Series runs: consecutive rows of one series within one array; a run never continues from
    // the last odd row into the first even row.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i;
        double sum = 0;
        // The odd test keeps a run from crossing from the odd rows into the even rows. Runs follow
        // array order, so this has to run before the sort.
        while (end < rows.size() && rows[end].series == rows[i].series && rows[end].odd == rows[i].odd)
            sum += rows[end++].abundance;
        for (std::size_t j = i; j < end; ++j)
            rows[j].dbe_sum = 0;
        // Example: run abundances 3 and 1 with a total of 100 give dbe_sum 0.04 on the first row
        // and 0 on the second.
        rows[i].dbe_sum = Share(sum, total);
        i = end;
    }

    for (ProcessedPeak& r : rows) {
        auto it = std::find_if(classes.begin(), classes.end(),
                               [&](const ClassSum& c) { return c.name == r.class_text; });
        if (r.class_text == kNoFormulaClass || it == classes.end()) {
            // No formula (or the unlisted "No Hit"): the row's own share.
            r.group_sum = r.group_iso_sum = Share(r.abundance, total);
            continue;
        }
        const std::size_t j = static_cast<std::size_t>(it - classes.begin());
        // group_sum uses the class's own sum; group_iso_sum uses the family total, which is the
        // same for all of a family's classes.
        r.group_sum = Share(classes[j].abundance, total);
        r.group_iso_sum = Share(family[j].abundance, total);
    }
}

// std::sort leaves rows that are equal on all four keys in no particular order.
bool ProcessedCompare(const ProcessedPeak& a, const ProcessedPeak& b) {
    if (a.group_iso_sum != b.group_iso_sum)
        return a.group_iso_sum > b.group_iso_sum;
    if (a.group_sum != b.group_sum)
        return a.group_sum > b.group_sum;
    if (a.dbe != b.dbe)
        return a.dbe < b.dbe;
    return a.mz < b.mz;
}

std::vector<ProcessedPeak> ProcessPetrolData2(const KendrickArrays& arrays, const UserSymbols& symbols) {
    // The steps depend on one another in order: the shares need the class sums and total, and the
    // series runs need array order, so sorting comes last.
    std::vector<ProcessedPeak> rows = CopytoProcessed2(arrays);
    double total = 0;
    const std::vector<ClassSum> classes = AddUpProcessed(rows, total);
    MergeSumstoProcessed(classes, total, rows, symbols);
    std::sort(rows.begin(), rows.end(), ProcessedCompare);
    return rows;
}
